// Command-line parsing for the desktop and headless host.
#include "platform/host/options.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

// Turns the argument list into a HostOptions, or into a message and the code 2 at the first bad
// word. ParseCommandLine walks the words once and checks each value on the spot through the small
// parsers above it, then weighs options against each other after the loop, so a conflict is found
// in whichever order they were given. Nothing is printed or opened here; the message goes back to
// the caller. The usage text is written by hand, so a range or an option changed in the parser has
// to be changed in the text too.
static const char kUsage[] =
    "Usage: sixfold [options]\n"
    "\n"
    "Window\n"
    "  --portrait            portrait window (the default)\n"
    "  --landscape           landscape window\n"
    "  --size WxH            surface size in pixels; also sets the orientation\n"
    "  --fullscreen          fullscreen window\n"
    "\n"
    "Files\n"
    "  --data-dir DIR        save files (default $XDG_DATA_HOME/sixfold or\n"
    "                        ~/.local/share/sixfold; created when missing)\n"
    "  --assets DIR          asset root (default: assets/ next to the binary)\n"
    "\n"
    "Running\n"
    "  --headless            no window, no sound; the clock advances one frame\n"
    "                        time per frame unless --real-time\n"
    "  --real-time           headless runs use the wall clock\n"
    "  --fps N               frames per second (default 60; 30 is the classic pace)\n"
    "  --frames N            stop after N frames and exit 0\n"
    "  --script FILE         scripted input, one event a line:\n"
    "                          FRAME tap X Y          (down on FRAME, up on FRAME+1)\n"
    "                          FRAME down X Y [ID]    FRAME move X Y [ID]\n"
    "                          FRAME up X Y [ID]      FRAME back\n"
    "                          FRAME key NAME down|up FRAME resize W H\n"
    "                          FRAME pad [N] BUTTON down|up  (pad N 0 or 1, 0 when\n"
    "                          left out; a b x y back start dpup dpdown dpleft\n"
    "                          dpright leftshoulder rightshoulder)\n"
    "                          FRAME screenshot FILE.png\n"
    "                        coordinates are logical pixels; '#' starts a comment\n"
    "  --screenshot FRAME:FILE.png\n"
    "                        write that frame to a PNG (repeatable; offscreen GL\n"
    "                        when headless)\n"
    "  --seed N              seed the random numbers once at start\n"
    "  --trace [FILE]        JSON lines of game events to stdout or FILE\n"
    "  --stats               frame time, CPU, draw calls, quads and fill on the\n"
    "                        screen, and once a second in the trace\n"
    "\n"
    "Matches\n"
    "  --start stage,TYPE,STAGE\n"
    "                        start a stage-mode match after the logo: rule set\n"
    "                        TYPE (1 tetrominoes, 2 pairs, 3 hexa, 4 magic drop,\n"
    "                        5 8x8, 6 capsules), stage 1..100 (each rule set has\n"
    "                        100; a stage file may hold up to 400)\n"
    "  --start classic,TYPE  an endless classic match (TYPE 1..5)\n"
    "  --start versus,TYPE,OPPTYPE,LEVEL[,STAGE]\n"
    "                        a versus match: your rule set, the opponent's,\n"
    "                        difficulty 1..4, versus stage 1..10 (default 1)\n"
    "  --start versus2,TYPE,OPPTYPE[,LEVEL[,STAGE]]\n"
    "                        two players on this machine: board 1 is the second\n"
    "                        player's (keys A/D/S/W/F/Q/E/R/G/T or the second\n"
    "                        gamepad); LEVEL (default 2) sets the stage settings\n"
    "  --start story,STAGE[,TYPE]  story position 1..300; TYPE plays its chapter\n"
    "                        with that rule set when none is chosen yet\n"
    "  --replay FILE         play a recorded match (the data directory's replays/\n"
    "                        keeps the last 20 and the best of each stage);\n"
    "                        the run ends with the match; in a window P pauses,\n"
    "                        1, 2, 4 set the speed, Left/Right step a move\n"
    "  --replay-move K       start the replay held where board 0's K-th move\n"
    "                        landed (rebuilt from the start without drawing)\n"
    "  --autoplay[=N]        the computer plays board 0 and answers the start\n"
    "                        window, so a run plays from start to result; N 1..3\n"
    "                        sets its level (as the versus levels), without N it\n"
    "                        plays with the stage's own settings\n"
    "  --autoplay1[=N]       a two-player match's board 1 is played by the\n"
    "                        computer: N 1..4 its level, without N the match's\n"
    "                        versus level (as the computer opponent)\n"
    "\n"
    "Keys in a match: Left/Right move, Down soft drop, Space hard drop,\n"
    "Z / X rotate, C hold, A / S rule-set actions, P pause, Escape back;\n"
    "Enter starts play from the mission window. A gamepad's d-pad and\n"
    "buttons map onto the same keys (X and Y send U and I, as A and S).\n"
    "Two players (versus2): player 2 on A/D move, S soft drop, W/F drop,\n"
    "Q/E turn, R hold, G/T actions, or the second gamepad; player 1 keeps\n"
    "the arrows, Space, Z/X/C and takes J/K/L, U/I for A and S.\n"
    "\n"
    "  --help                this text\n"
    "  --version             the version\n";

const char* UsageText() { return kUsage; }

std::string DefaultDataDir() {
  // The XDG rules ignore a relative XDG_DATA_HOME; a relative or missing
  // HOME falls back to the account's home, never to the current directory.
  const char* xdg = getenv("XDG_DATA_HOME");
  // An empty variable fails the '/' test as a relative one does, so both fall through to HOME.
  // With XDG_DATA_HOME=/x the result is /x/sixfold.
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/sixfold";
  const char* home = getenv("HOME");
  if (!home || home[0] != '/') {
    // getpwuid gives null when the account has no entry, hence the check before pw_dir. Its result
    // lives in storage the C library reuses, so home is valid only until the copy into the string
    // below.
    const struct passwd* pw = getpwuid(getuid());
    home = pw && pw->pw_dir && pw->pw_dir[0] == '/' ? pw->pw_dir : nullptr;
  }
  return home ? std::string(home) + "/.local/share/sixfold" : std::string();
}

// A whole decimal number in [lo, hi].
// long long: a seed up to 2^32 - 1 must fit where long has 32 bits (wasm32).
static bool ParseLong(const char* s, long long lo, long long hi, long long* out) {
  if (!s || !*s) return false;
  // strtoll sets errno on overflow but does not clear it on success, so an old error would
  // otherwise refuse a good number.
  errno = 0;
  char* end = nullptr;
  long long v = strtoll(s, &end, 10);
  // *end catches trailing characters: "12a" stops at the 'a' and is refused instead of read as 12.
  // *out is written only after every test has passed, so a failed parse leaves the caller's value
  // as it was.
  if (errno || *end || end == s || v < lo || v > hi) return false;
  *out = v;
  return true;
}

// Cuts at the first 'x', or the first 'X' when there is no small one: "720x1280" gives "720" and
// "1280". A second separator, as in "1x2x3", leaves "2x3" for the height, which ParseLong refuses.
// Both sides are parsed before either is stored, so width and height change together or not at
// all.
static bool ParseSize(const char* s, int* w, int* h) {
  const char* x = strchr(s, 'x');
  if (!x) x = strchr(s, 'X');
  if (!x) return false;
  std::string ws(s, x - s);
  long long a, b;
  if (!ParseLong(ws.c_str(), 1, 16384, &a) || !ParseLong(x + 1, 1, 16384, &b)) return false;
  *w = static_cast<int>(a);
  *h = static_cast<int>(b);
  return true;
}

static bool EndsWithPng(const std::string& f) {
  // Five characters are the least that leave something before the extension, so a bare ".png" is
  // refused. The test also keeps size() - 4 from wrapping below zero.
  if (f.size() < 5) return false;
  std::string ext = f.substr(f.size() - 4);
  // tolower is undefined for negative values other than EOF, and a char of a UTF-8 name can be
  // negative; the cast to unsigned char prevents that.
  for (char& c : ext) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return ext == ".png";
}

// Splits "a,b,c" at the commas.
static std::vector<std::string> SplitCommas(const std::string& s) {
  // The result has at least one element, even for an empty string, which is why ParseStart may
  // read f[0] unasked. Empty fields are kept: "versus,1,,2" gives four, and the empty one is later
  // refused as a number.
  std::vector<std::string> out;
  size_t at = 0;
  for (;;) {
    size_t comma = s.find(',', at);
    out.push_back(s.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  return out;
}

// "--start" values; false with the reason in *why.
static bool ParseStart(const std::string& value, StartOption* st, std::string* why) {
  // Each mode checks the number of fields first and the numbers second, because num indexes f
  // without a bounds check. The mode and some defaults are stored before the numbers are parsed,
  // so after a failure *st is partly filled and must not be used.
  std::vector<std::string> f = SplitCommas(value);
  const std::string& mode = f[0];
  long long v;
  // Parses field i into *out, or names the field, its range and the offending text in *why. The
  // calls are chained with &&, so the first bad field is the one reported and later ones are not
  // looked at.
  auto num = [&](size_t i, long lo, long hi, const char* what, int* out) {
    if (!ParseLong(f[i].c_str(), lo, hi, &v)) {
      *why = std::string(what) + " must be a number from " + std::to_string(lo) + " to " +
             std::to_string(hi) + ", not '" + f[i] + "'";
      return false;
    }
    *out = static_cast<int>(v);
    return true;
  };
  if (mode == "stage") {
    // The comma operator stores the message and then yields false as the return value; the other
    // modes use the same form.
    if (f.size() != 3) return *why = "stage needs stage,TYPE,STAGE", false;
    st->mode = 2;
    // 400 is the outer bound of a stage file, not the length of the chosen rule set's. A stage
    // past the last one still parses here and is refused when the host prepares the match.
    return num(1, 1, 6, "TYPE", &st->type) && num(2, 1, 400, "STAGE", &st->stage);
  }
  if (mode == "classic") {
    if (f.size() != 2) return *why = "classic needs classic,TYPE", false;
    st->mode = 3;
    return num(1, 1, 5, "TYPE", &st->type);
  }
  if (mode == "versus") {
    if (f.size() != 4 && f.size() != 5)
      return *why = "versus needs versus,TYPE,OPPTYPE,LEVEL[,STAGE]", false;
    st->mode = 4;
    st->stage = 1;
    // "versus,1,3,2" has four fields: type 1, oppType 3, level 2, and stage keeps the 1 set above.
    // With a fifth field the stage is parsed over that default.
    return num(1, 1, 6, "TYPE", &st->type) && num(2, 1, 6, "OPPTYPE", &st->oppType) &&
           num(3, 1, 4, "LEVEL", &st->level) &&
           (f.size() == 4 || num(4, 1, 10, "STAGE", &st->stage));
  }
  if (mode == "versus2") {
    if (f.size() < 3 || f.size() > 5)
      return *why = "versus2 needs versus2,TYPE,OPPTYPE[,LEVEL[,STAGE]]", false;
    // Same mode number as versus; twoPlayers is what tells the two apart.
    st->mode = 4;
    st->twoPlayers = true;
    st->level = 2;  // the stage settings of NORMAL; no computer reads them
    st->stage = 1;
    // Each optional field is parsed only if it is there: "versus2,1,2" keeps level 2 and stage 1,
    // "versus2,1,2,4" changes the level alone. A stage cannot be given without a level before it.
    return num(1, 1, 6, "TYPE", &st->type) && num(2, 1, 6, "OPPTYPE", &st->oppType) &&
           (f.size() < 4 || num(3, 1, 4, "LEVEL", &st->level)) &&
           (f.size() < 5 || num(4, 1, 10, "STAGE", &st->stage));
  }
  if (mode == "story") {
    if (f.size() != 2 && f.size() != 3) return *why = "story needs story,STAGE[,TYPE]", false;
    st->mode = 1;
    // The rule set goes to chapterType, not type, since it counts only when the chapter has none
    // chosen yet.
    return num(1, 1, 300, "STAGE", &st->stage) &&
           (f.size() == 2 || num(2, 1, 5, "TYPE", &st->chapterType));
  }
  *why = "the mode must be stage, classic, versus, versus2 or story, not '" + mode + "'";
  return false;
}

int ParseCommandLine(int argc, const char* const* argv, HostOptions* o, std::string* error) {
  *o = HostOptions();
  // On failure *o keeps whatever was parsed before the bad word. A caller that wants to carry on
  // regardless has to start from a fresh HostOptions, as the browser host does.
  auto fail = [&](const std::string& msg) {
    *error = msg;
    return 2;
  };
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
    // Hands out the following word and steps over it, so the loop does not read it again as an
    // option. It returns null at the end of the line. The word is taken as it stands, even when it
    // begins with '-'.
    auto need = [&](const char* what) -> const char* {
      if (!next) return nullptr;
      ++i;
      return next;
    };
    long long v;
    if (arg == "--help" || arg == "-h") {
      // Only a flag: the loop goes on, so a bad word after --help still ends in code 2.
      o->help = true;
    } else if (arg == "--version") {
      o->version = true;
    } else if (arg == "--portrait") {
      o->portrait = true;
    } else if (arg == "--landscape") {
      o->landscape = true;
    } else if (arg == "--fullscreen") {
      o->fullscreen = true;
    } else if (arg == "--headless") {
      o->headless = true;
    } else if (arg == "--real-time") {
      o->realTime = true;
    } else if (arg == "--size") {
      const char* s = need("WxH");
      if (!s || !ParseSize(s, &o->width, &o->height))
        return fail("--size needs WxH with both sides 1..16384, for example 720x1280");
    } else if (arg == "--data-dir") {
      const char* s = need("DIR");
      if (!s || !*s) return fail("--data-dir needs a directory");
      o->dataDir = s;
    } else if (arg == "--assets") {
      const char* s = need("DIR");
      if (!s || !*s) return fail("--assets needs a directory");
      o->assets = s;
    } else if (arg == "--frames") {
      const char* s = need("N");
      // 0 is a real limit here; "no limit" is the default of -1, which cannot be typed. The upper
      // bound fits a 32-bit long, so the cast below loses nothing.
      if (!s || !ParseLong(s, 0, 1000000000L, &v))
        return fail("--frames needs a whole number of frames, 0 or more");
      o->frames = static_cast<long>(v);
    } else if (arg == "--fps") {
      const char* s = need("N");
      if (!s || !ParseLong(s, 1, 1000, &v)) return fail("--fps needs a number from 1 to 1000");
      o->fps = static_cast<int>(v);
    } else if (arg == "--script") {
      const char* s = need("FILE");
      if (!s || !*s) return fail("--script needs a file");
      o->script = s;
    } else if (arg == "--replay") {
      const char* s = need("FILE");
      if (!s || !*s) return fail("--replay needs a file");
      o->replay = s;
    } else if (arg == "--replay-move") {
      const char* s = need("K");
      if (!s || !ParseLong(s, 0, 1000000, &v)) return fail("--replay-move needs a move number from 0");
      o->replayMove = static_cast<int>(v);
    } else if (arg == "--screenshot") {
      const char* s = need("FRAME:FILE.png");
      // The first colon splits the value, so the file name may contain more of them. "5:out.png"
      // gives frame 5 and "out.png". Without a value colon stays null, and the test below stops
      // before it uses colon + 1.
      const char* colon = s ? strchr(s, ':') : nullptr;
      std::string frame = colon ? std::string(s, colon - s) : "";
      if (!colon || !ParseLong(frame.c_str(), 0, 1000000000L, &v) || !EndsWithPng(colon + 1))
        return fail("--screenshot needs FRAME:FILE.png, for example 5:out.png");
      o->screenshots.push_back({static_cast<long>(v), colon + 1});
    } else if (arg == "--seed") {
      const char* s = need("N");
      if (!s || !ParseLong(s, 0, 4294967295LL, &v))
        return fail("--seed needs a whole number from 0 to 4294967295");
      // Kept apart from the value because 0 is a valid seed, so seed == 0 cannot mean "none
      // given".
      o->seedSet = true;
      o->seed = static_cast<unsigned>(v);
    } else if (arg == "--start") {
      const char* s = need("MODE,...");
      // This text is seen only when --start is the last word; every failure inside ParseStart
      // replaces it.
      std::string why = "a value is missing";
      if (!s || !ParseStart(s, &o->start, &why))
        return fail("--start: " + why + " (see --help)");
    } else if (arg == "--autoplay") {
      // The level stays 0, which stands for the stage's own settings. The forms with "=N" are
      // matched further down by their prefix.
      o->autoplay = true;
    } else if (arg == "--autoplay1") {
      o->autoplay1 = true;
    } else if (arg.rfind("--autoplay1=", 0) == 0) {
      // The prefix test includes the '=', so "--autoplay1=3" cannot match "--autoplay=". An empty
      // N is refused by ParseLong. The substr index in the message is the length of the prefix and
      // must change with it.
      if (!ParseLong(arg.c_str() + strlen("--autoplay1="), 1, 4, &v))
        return fail("--autoplay1=N needs a level from 1 to 4, not '" + arg.substr(12) + "'");
      o->autoplay1 = true;
      o->autoplay1Level = static_cast<int>(v);
    } else if (arg.rfind("--autoplay=", 0) == 0) {
      if (!ParseLong(arg.c_str() + strlen("--autoplay="), 1, 3, &v))
        return fail("--autoplay=N needs a level from 1 to 3, not '" + arg.substr(11) + "'");
      o->autoplay = true;
      o->autoplayLevel = static_cast<int>(v);
    } else if (arg == "--stats") {
      o->stats = true;
    } else if (arg == "--trace") {
      o->trace = true;
      // The file is optional: a following word that is not an option.
      if (next && next[0] != '-') {
        // need() is not used, because a missing file is no error here: traceFile stays empty,
        // which means stdout. In "--trace --stats" the second word begins with '-' and is left for
        // the next turn of the loop.
        o->traceFile = next;
        ++i;
      }
    } else {
      return fail("unknown option '" + arg + "' (see --help)");
    }
  }
  if (!o->replay.empty() && (o->start.mode != 0 || o->autoplay || !o->script.empty()))
    return fail("--replay brings its own match and inputs: no --start, --autoplay or --script with it");
  // replayMove is -1 unless given, so move 0 counts as asked for.
  if (o->replayMove >= 0 && o->replay.empty()) return fail("--replay-move steps a --replay FILE");
  // Held at the move, a headless replay never ends by itself.
  if (o->replayMove >= 0 && o->headless && o->frames < 0)
    return fail("--replay-move in a headless run needs --frames");
  if (o->portrait && o->landscape) return fail("--portrait and --landscape exclude each other");
  // width is above 0 only when --size was given, and then height is too.
  if (o->width > 0) {
    // A square is not wide, so 500x500 counts as portrait and is refused together with
    // --landscape.
    bool wide = o->width > o->height;
    if ((o->portrait && wide) || (o->landscape && !wide))
      return fail("--size " + std::to_string(o->width) + "x" + std::to_string(o->height) +
                  " does not match the orientation asked for");
    // From here on a given size has exactly one orientation flag set. Without --size both may be
    // false, which leaves the portrait default to the host.
    o->landscape = wide;
    o->portrait = !wide;
  }
  return 0;
}
