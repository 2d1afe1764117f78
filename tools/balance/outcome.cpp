// Run classification and number lists.
#include "outcome.h"

#include <cerrno>
#include <cstdlib>

namespace balance {

// Turns a finished run into the figures for the tables, and expands number lists into plain
// integers. Classify looks at the process exit first and at the trace summary only after a normal
// exit, so a crashed or killed run reports its reason even if its trace holds a result. ParseList
// splits its text at commas and passes both ends of each item to ReadInt, which accepts bare
// digits only.
RunFigures Classify(const JobResult& r) {
  RunFigures f;
  const RunSummary& s = r.summary;
  switch (r.exit) {
    case Exit::kRefused:
      f.outcome = Outcome::kRefused;
      f.why = r.message.empty() ? "exit code 2" : r.message;
      return f;
    case Exit::kTimedOut:
      f.why = "killed after the wall-time limit";
      return f;
    case Exit::kFailed:
      f.why = r.message.empty() ? "exit status " + std::to_string(r.code) : r.message;
      return f;
    case Exit::kNormal: break;
  }
  if (!s.matchStarted || s.goFrame < 0) {
    f.why = s.errors ? s.firstError : "no match started";
    return f;
  }
  f.stars = s.stars;
  // Without a result window the last traced frame is the end, so undecided runs still count as
  // play time. GO at frame 120 and an end at 7320 give 7200 / 3600 = 2 minutes.
  const int end = s.endWindow ? s.endFrame : s.lastFrame;
  f.playMinutes = end > s.goFrame ? (end - s.goFrame) / (60.0 * kFramesPerSecond) : 0;
  switch (s.endWindow) {
    case kClearWindow:
    case kWinWindow: f.outcome = Outcome::kWon; break;
    case kGameOverWindow:
    case kLoseWindow: f.outcome = Outcome::kLost; break;
    // Leaves seconds at -1.
    default: f.outcome = Outcome::kUndecided; return f;
  }
  f.seconds = s.endFrame > s.goFrame ? double(s.endFrame - s.goFrame) / kFramesPerSecond : 0;
  return f;
}

const char* OutcomeName(Outcome o) {
  switch (o) {
    case Outcome::kWon: return "won";
    case Outcome::kLost: return "lost";
    case Outcome::kUndecided: return "undecided";
    case Outcome::kFailed: return "failed";
    case Outcome::kRefused: return "refused";
  }
  return "?";
}

namespace {

bool ReadInt(const std::string& s, long* v) {
  // Nine digits stay below 10^9, so neither the strtol nor the later cast to int can overflow.
  if (s.empty() || s.size() > 9) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  *v = strtol(s.c_str(), nullptr, 10);
  return true;
}

}  // namespace

bool ParseList(const std::string& text, int lo, int hi, std::vector<int>* out, std::string* error,
               size_t maxCount) {
  out->clear();
  size_t start = 0;
  // With <=, empty text and a trailing comma each yield an empty item, which ReadInt rejects.
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    const std::string item = text.substr(start, comma - start);
    std::string a = item, b = item;
    size_t dash = item.find("..");
    size_t skip = 2;
    // "5" has no separator, so a and b stay equal and form a range of one; "-5" leaves a empty and
    // fails.
    if (dash == std::string::npos) dash = item.find('-'), skip = 1;
    if (dash != std::string::npos) a = item.substr(0, dash), b = item.substr(dash + skip);
    long from = 0, to = 0;
    if (!ReadInt(a, &from) || !ReadInt(b, &to) || from > to) {
      *error = "'" + item + "' is not a number or a rising range";
      return false;
    }
    if (from < lo || to > hi) {
      *error = "'" + item + "' is outside " + std::to_string(lo) + ".." + std::to_string(hi);
      return false;
    }
    // Tested before expanding, so a huge range is refused without being stored.
    if (static_cast<size_t>(to - from + 1) + out->size() > maxCount) {
      *error = "more than " + std::to_string(maxCount) + " values";
      return false;
    }
    for (long v = from; v <= to; ++v) out->push_back(static_cast<int>(v));
    start = comma + 1;
  }
  return true;
}

}  // namespace balance
