// The --script format: "FRAME verb args", '#' comments, blank lines allowed.
#include "platform/host/script.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "media/engine/engine.h"
#include "platform/host/gamepad.h"

// Reads a script into a list of events ordered by frame, all or nothing. LoadScript fetches the
// file with a size limit and hands the text to ParseScript, which cuts each line into words,
// checks them by verb and appends one event, or two for a tap. Numbers go through ToLong, which
// refuses empty words, trailing characters and values out of range. The first bad line empties the
// list and ends the parse; LoadScript then puts the path before the message.
static bool ToLong(const std::string& s, long lo, long hi, long* out) {
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long v = strtol(s.c_str(), &end, 10);
  if (errno || *end || v < lo || v > hi) return false;
  *out = v;
  return true;
}

bool ParseScript(const std::string& text, std::vector<ScriptEvent>* out, std::string* error) {
  out->clear();
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  // Clears the events already collected, so a caller cannot run the first half of a bad script.
  // lineNo counts blank and comment lines too and so matches an editor's.
  auto fail = [&](const std::string& why) {
    *error = "line " + std::to_string(lineNo) + ": " + why;
    out->clear();
    return false;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    // The cut comes before the split into words, so '#' ends the line anywhere, even inside a file
    // name. Names cannot hold spaces either.
    size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.empty()) continue;
    ScriptEvent e;
    long v;
    if (!ToLong(w[0], 0, 1000000000L, &v)) return fail("'" + w[0] + "' is not a frame number");
    e.frame = v;
    if (w.size() < 2) return fail("an event is missing after the frame");
    const std::string& verb = w[1];
    // Logical coordinates may reach a little past the screen (drags that
    // leave it); anything beyond this is a typo.
    auto coords = [&](size_t at, int* x, int* y) {
      long a, b;
      if (!ToLong(w[at], -10000, 10000, &a) || !ToLong(w[at + 1], -10000, 10000, &b)) return false;
      *x = static_cast<int>(a);
      *y = static_cast<int>(b);
      return true;
    };
    if (verb == "tap") {
      if (w.size() != 4 || !coords(2, &e.x, &e.y)) return fail("tap needs X Y");
      e.kind = ScriptEvent::kDown;
      out->push_back(e);
      e.kind = ScriptEvent::kUp;
      // "10 tap 5 5" becomes a down on frame 10 and an up on frame 11, with the same point and
      // touch id 0.
      e.frame += 1;
      out->push_back(e);
      continue;
    } else if (verb == "down" || verb == "move" || verb == "up") {
      if ((w.size() != 4 && w.size() != 5) || !coords(2, &e.x, &e.y))
        return fail(verb + " needs X Y [ID]");
      if (w.size() == 5) {
        if (!ToLong(w[4], 0, 1000, &v)) return fail("touch id must be 0..1000");
        e.id = static_cast<int>(v);
      }
      e.kind = verb == "down" ? ScriptEvent::kDown
               : verb == "move" ? ScriptEvent::kMove
                                : ScriptEvent::kUp;
    } else if (verb == "back") {
      if (w.size() != 2) return fail("back takes no arguments");
      e.kind = ScriptEvent::kBack;
    } else if (verb == "key") {
      if (w.size() != 4 || (w[3] != "down" && w[3] != "up")) return fail("key needs NAME down|up");
      e.kind = ScriptEvent::kKey;
      e.name = w[2];
      e.down = w[3] == "down";
    } else if (verb == "pad") {
      // "pad BUTTON down|up" is pad 0's; "pad N BUTTON down|up" names the pad.
      size_t at = 2;
      if (w.size() == 5) {
        // "pad 1 a down" has five words: the pad is w[2], and at moves to 3 so that the button and
        // its state are read one word later.
        if (!ToLong(w[2], 0, kPadSlots - 1, &v)) return fail("pad number must be 0 or 1, not '" + w[2] + "'");
        e.id = static_cast<int>(v);
        at = 3;
      }
      // A wrong word count yields -1, which also keeps the next test from reading past the end of
      // w.
      const int button = w.size() == 4 || w.size() == 5 ? PadButtonByName(w[at].c_str()) : -1;
      if (button < 0 || (w[at + 1] != "down" && w[at + 1] != "up"))
        return fail("pad needs [N] BUTTON down|up (a b x y back start leftshoulder rightshoulder dpup dpdown dpleft dpright)");
      e.kind = ScriptEvent::kPad;
      e.x = button;
      e.down = w[at + 1] == "down";
    } else if (verb == "resize") {
      long a, b;
      if (w.size() != 4 || !ToLong(w[2], 1, 16384, &a) || !ToLong(w[3], 1, 16384, &b))
        return fail("resize needs W H, each 1..16384");
      e.kind = ScriptEvent::kResize;
      e.x = static_cast<int>(a);
      e.y = static_cast<int>(b);
    } else if (verb == "screenshot") {
      // The length test must come first, since size() - 4 would wrap on a shorter name. Only
      // lower-case ".png" passes here, while the --screenshot option takes either case.
      if (w.size() != 3 || w[2].size() < 5 ||
          w[2].compare(w[2].size() - 4, 4, ".png") != 0)
        return fail("screenshot needs FILE.png");
      e.kind = ScriptEvent::kScreenshot;
      e.name = w[2];
    } else {
      return fail("unknown event '" + verb + "'");
    }
    out->push_back(e);
  }
  // Lines may come in any frame order, and a tap's up can precede events of an earlier frame. The
  // sort has to be stable: a down and a move on one frame must stay in file order.
  std::stable_sort(out->begin(), out->end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
  return true;
}

bool LoadScript(const std::string& path, std::vector<ScriptEvent>* out, std::string* error) {
  // A directory opens like a file and reads as empty: a script with no
  // events, silently. Only a regular file of sane size is taken.
  constexpr size_t kMaxScript = size_t(16) << 20;
  // The whole limit is allocated up front as the read buffer; longer reports a file that does not
  // fit.
  std::string text(kMaxScript, '\0');
  size_t size = 0;
  bool longer = false;
  std::string why = "no such file";
  const engine::ReadStatus rs = engine::ReadFileUpTo(path, reinterpret_cast<uint8_t*>(&text[0]), text.size(),
                                                     &size, &longer, &why);
  if (rs != engine::ReadStatus::kRead || longer) {
    *error = "cannot read the script '" + path + "': " + (longer ? std::string("larger than 16 MiB") : why);
    return false;
  }
  // Drops the unused zero bytes, which the parser would otherwise take as script text.
  text.resize(size);
  if (!ParseScript(text, out, error)) {
    *error = path + ": " + *error;
    return false;
  }
  return true;
}
