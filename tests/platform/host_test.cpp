// The host's command line, its dispatch to the window or headless loop, the
// script format and the letterbox.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/desktop/desktop_host.h"
#include "platform/host/host_main.h"
#include "platform/host/options.h"
#include "platform/host/gamepad.h"
#include "platform/host/script.h"

namespace {

// Exercises the host from its command line to its output: argument parsing, the choice of loop,
// the script format, pad buttons and boards, the letterbox and the data directory. Most tests call
// one function with a table of inputs and compare the results. HostMain is given two fake loops
// that record in globals what they were handed, and one test starts the real game binary through a
// shell and reads its exit code and stderr. Parse puts a program name in front of the arguments,
// as a real argv has one.
int Parse(std::vector<const char*> args, HostOptions* o, std::string* err) {
  args.insert(args.begin(), "sixfold");
  return ParseCommandLine(static_cast<int>(args.size()), args.data(), o, err);
}

TEST(CommandLine, DefaultsAreAPortraitWindowAtSixtyFrames) {
  HostOptions o;
  std::string err;
  ASSERT_EQ(Parse({}, &o, &err), 0);
  EXPECT_FALSE(o.landscape);
  EXPECT_FALSE(o.headless);
  EXPECT_EQ(o.fps, 60);
  EXPECT_EQ(o.frames, -1);
  EXPECT_FALSE(o.trace);
  EXPECT_FALSE(o.seedSet);
}

TEST(CommandLine, ValuesAreTakenAndSizeSetsTheOrientation) {
  HostOptions o;
  std::string err;
  ASSERT_EQ(Parse({"--headless", "--size", "2160x1080", "--frames", "100", "--screenshot",
                   "5:a.png", "--screenshot", "9:b.PNG", "--seed", "42", "--fps", "30",
                   "--trace", "t.jsonl", "--data-dir", "/tmp/d", "--real-time"},
                  &o, &err),
            0)
      << err;
  EXPECT_TRUE(o.landscape);
  EXPECT_EQ(o.width, 2160);
  EXPECT_EQ(o.height, 1080);
  EXPECT_EQ(o.frames, 100);
  ASSERT_EQ(o.screenshots.size(), 2u);
  EXPECT_EQ(o.screenshots[1].frame, 9);
  EXPECT_EQ(o.screenshots[1].file, "b.PNG");
  EXPECT_TRUE(o.seedSet);
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.fps, 30);
  EXPECT_EQ(o.traceFile, "t.jsonl");
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_TRUE(o.realTime);
}

TEST(CommandLine, AutoplayTakesAnOptionalLevel) {
  // Level 0 means that the switch came without a value; it cannot be asked for, as --autoplay=0 is
  // refused.
  const struct {
    const char* arg;
    int level;
  } cases[] = {{"--autoplay", 0}, {"--autoplay=2", 2}, {"--autoplay=3", 3}};
  for (const auto& c : cases) {
    HostOptions o;
    std::string err;
    ASSERT_EQ(Parse({c.arg}, &o, &err), 0) << c.arg << ": " << err;
    EXPECT_TRUE(o.autoplay) << c.arg;
    EXPECT_EQ(o.autoplayLevel, c.level) << c.arg;
  }
}

TEST(CommandLine, TwoPlayerStartAndBoard1Computer) {
  // The numbers after versus2 are type, oppType, level and stage, the last two optional. So
  // versus2,6,5,3,9 gives type 6, oppType 5, level 3 and stage 9, while versus2,1,4 stops after
  // oppType and falls back to level 2 and stage 1.
  const struct {
    std::vector<const char*> args;
    int type, oppType, level, stage, autoplay1Level;
    bool autoplay1;
  } cases[] = {
      {{"--start", "versus2,1,4"}, 1, 4, 2, 1, 0, false},  // NORMAL's stage settings by default
      {{"--start", "versus2,6,5,3,9", "--autoplay1"}, 6, 5, 3, 9, 0, true},
      {{"--start", "versus2,2,3,1", "--autoplay1=4"}, 2, 3, 1, 1, 4, true},
  };
  for (const auto& c : cases) {
    HostOptions o;
    std::string err;
    ASSERT_EQ(Parse(c.args, &o, &err), 0) << c.args[1] << ": " << err;
    EXPECT_TRUE(o.start.twoPlayers) << c.args[1];
    EXPECT_EQ(o.start.mode, 4);
    EXPECT_EQ(o.start.type, c.type);
    EXPECT_EQ(o.start.oppType, c.oppType);
    EXPECT_EQ(o.start.level, c.level);
    EXPECT_EQ(o.start.stage, c.stage);
    EXPECT_EQ(o.autoplay1, c.autoplay1);
    EXPECT_EQ(o.autoplay1Level, c.autoplay1Level);
  }
  HostOptions one;
  std::string err;
  ASSERT_EQ(Parse({"--start", "versus,1,2,3"}, &one, &err), 0) << err;
  EXPECT_FALSE(one.start.twoPlayers);
  // In order: no oppType, oppType 7, level 5, stage 11, and one number too many.
  for (const char* bad : {"versus2,1", "versus2,1,7", "versus2,1,2,5", "versus2,1,2,2,11", "versus2,1,2,2,3,4"}) {
    HostOptions o;
    EXPECT_EQ(Parse({"--start", bad}, &o, &err), 2) << bad;
    EXPECT_FALSE(err.empty()) << bad;
  }
  // The range is not that of --autoplay: 4 is taken here and refused there.
  for (const char* bad : {"--autoplay1=0", "--autoplay1=5", "--autoplay1=x"}) {
    HostOptions o;
    EXPECT_EQ(Parse({bad}, &o, &err), 2) << bad;
  }
}

TEST(CommandLine, TraceFileIsOptional) {
  HostOptions o;
  std::string err;
  // The word after --trace is not taken as the file name when it is a switch, so --headless still
  // counts.
  ASSERT_EQ(Parse({"--trace", "--headless"}, &o, &err), 0);
  EXPECT_TRUE(o.trace);
  EXPECT_TRUE(o.traceFile.empty());
  EXPECT_TRUE(o.headless);
  ASSERT_EQ(Parse({"--trace"}, &o, &err), 0);
  EXPECT_TRUE(o.trace);
}

TEST(CommandLine, BadValuesAreRejectedWithAMessage) {
  // Among the edges, 4294967296 is 2^32, one more than 32 bits hold; 5:.png has an extension but
  // no name; 720x1280 is portrait and so contradicts --landscape.
  const std::vector<std::vector<const char*>> cases = {
      {"--frames", "-1"},        {"--frames", "1e3"},    {"--frames"},
      {"--fps", "0"},            {"--fps", "1001"},      {"--size", "0x100"},
      {"--size", "100x"},        {"--size", "x100"},     {"--size", "99999x100"},
      {"--screenshot", "5"},     {"--screenshot", ":a.png"}, {"--screenshot", "5:.png"},
      {"--seed", "abc"},         {"--seed", "4294967296"},   {"--landscape", "--portrait"},
      {"--size", "720x1280", "--landscape"}, {"--data-dir", ""},  {"--what"},
      {"--autoplay=0"},          {"--autoplay=4"},       {"--autoplay=x"},
      {"--autoplay="},
  };
  for (const auto& c : cases) {
    HostOptions o;
    std::string err;
    EXPECT_EQ(Parse(c, &o, &err), 2) << c[0];
    EXPECT_FALSE(err.empty()) << c[0];
  }
}

// The loop that ran, and the options it was handed.
std::string g_ranLoop;
HostOptions g_ranWith;

int FakeWindow(const HostOptions& o, HostRunner&) {
  g_ranLoop = "window";
  g_ranWith = o;
  return 0;
}
// The unusual code 7 shows that HostMain hands back the loop's own result and not a fixed success
// or failure.
int FakeHeadless(const HostOptions& o, HostRunner&) {
  g_ranLoop = "headless";
  g_ranWith = o;
  return 7;
}

TEST(HostMain, HandsAPreparedRunToTheLoopOfItsMode) {
  char dir[] = "/tmp/sixfold_host_test_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  struct Case {
    std::vector<const char*> args;
    HostLoops loops;
    int rc;
    const char* ran;
  } cases[] = {
      {{"--frames", "3"}, {FakeWindow, FakeHeadless}, 0, "window"},
      {{"--headless", "--frames", "3"}, {FakeWindow, FakeHeadless}, 7, "headless"},
      {{"--headless"}, {FakeWindow, nullptr}, 2, ""},  // a build without that mode
      {{"--frames"}, {FakeWindow, FakeHeadless}, 2, ""},  // bad usage runs nothing
      {{"--version"}, {FakeWindow, FakeHeadless}, 0, ""},
  };
  for (Case& c : cases) {
    // The common options go first, so that in the case with a bare --frames that switch is the
    // last word and really lacks its value.
    std::vector<const char*> argv = {"sixfold", "--data-dir", dir, "--assets", SIXFOLD_ASSETS};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    g_ranLoop.clear();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int rc = HostMain(static_cast<int>(argv.size()), argv.data(), c.loops);
    // Ends the capture. googletest allows one stdout capture at a time, so the next pass could not
    // start its own otherwise.
    testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(rc, c.rc) << c.args[0] << ": " << err;
    EXPECT_EQ(g_ranLoop, c.ran) << c.args[0];
    // g_ranWith is not cleared between cases, so it says something about this one only if a loop
    // ran.
    if (*c.ran) {
      EXPECT_EQ(g_ranWith.frames, 3);
    }
  }
  rmdir(dir);
}

TEST(Script, EventsAreParsedAndSortedByFrame) {
  std::vector<ScriptEvent> ev;
  std::string err;
  // Six script lines give seven events, because the tap becomes a down at frame 5 and an up at
  // frame 6. The back is written first and comes out last, while events of one frame keep the
  // order of their lines: down before key at 5, resize before screenshot at 9.
  ASSERT_TRUE(ParseScript("# comment\n"
                          "\n"
                          "20 back\n"
                          "5 tap 100 200   # taps are a down and an up\n"
                          "5 key Space down\n"
                          "7 move 1 2 3\n"
                          "9 resize 1280 720\n"
                          "9 screenshot s.png\n",
                          &ev, &err))
      << err;
  ASSERT_EQ(ev.size(), 7u);
  EXPECT_EQ(ev[0].frame, 5);
  EXPECT_EQ(ev[0].kind, ScriptEvent::kDown);
  EXPECT_EQ(ev[0].x, 100);
  EXPECT_EQ(ev[0].y, 200);
  EXPECT_EQ(ev[1].kind, ScriptEvent::kKey);
  EXPECT_EQ(ev[1].name, "Space");
  EXPECT_TRUE(ev[1].down);
  EXPECT_EQ(ev[2].frame, 6);
  EXPECT_EQ(ev[2].kind, ScriptEvent::kUp);
  EXPECT_EQ(ev[3].kind, ScriptEvent::kMove);
  EXPECT_EQ(ev[3].id, 3);
  EXPECT_EQ(ev[4].kind, ScriptEvent::kResize);
  EXPECT_EQ(ev[4].x, 1280);
  EXPECT_EQ(ev[5].kind, ScriptEvent::kScreenshot);
  EXPECT_EQ(ev[6].kind, ScriptEvent::kBack);
}

TEST(Script, PadButtonsStandForTheDesktopPadsKeys) {
  std::vector<ScriptEvent> ev;
  std::string err;
  ASSERT_TRUE(ParseScript("3 pad dpup down\n4 pad a up\n5 pad back down\n", &ev, &err)) << err;
  ASSERT_EQ(ev.size(), 3u);
  EXPECT_EQ(ev[0].kind, ScriptEvent::kPad);
  EXPECT_EQ(ev[0].x, kPadUp);
  EXPECT_TRUE(ev[0].down);
  EXPECT_EQ(ev[1].x, kPadA);
  EXPECT_FALSE(ev[1].down);
  // The menus step with the d-pad and press with A; Back is the back key.
  const struct {
    const char* name;
    const char* key;
    const char* second;  // the second pad: player 2's letters
  } cases[] = {{"dpup", "Space", "F"}, {"dpdown", "Down", "S"}, {"dpleft", "Left", "A"},
               {"dpright", "Right", "D"}, {"a", "X", "E"}, {"b", "Z", "Q"}, {"x", "U", "G"},
               {"y", "I", "T"}, {"start", "P", "P"}, {"leftshoulder", "C", "R"},
               {"rightshoulder", "C", "R"}};
  for (const auto& c : cases) {
    EXPECT_STREQ(PadButtonKey(PadButtonByName(c.name)), c.key) << c.name;
    EXPECT_STREQ(PadButtonKeyFor(0, PadButtonByName(c.name)), c.key) << c.name;
    EXPECT_STREQ(PadButtonKeyFor(1, PadButtonByName(c.name)), c.second) << c.name;
  }
  // A null pointer means no key, so callers have to check for it: Back has none, and pad 2 is past
  // the two pads that have keys.
  EXPECT_EQ(PadButtonKeyFor(1, kPadBack), nullptr);
  EXPECT_EQ(PadButtonKeyFor(2, kPadA), nullptr);
  // "pad N ..." names the pad; the old form is pad 0's.
  ASSERT_TRUE(ParseScript("1 pad 1 x down\n2 pad 0 b up\n3 pad y down\n", &ev, &err)) << err;
  ASSERT_EQ(ev.size(), 3u);
  EXPECT_EQ(ev[0].id, 1);
  EXPECT_EQ(ev[0].x, kPadX);
  EXPECT_EQ(ev[1].id, 0);
  EXPECT_FALSE(ev[1].down);
  EXPECT_EQ(ev[2].id, 0);
  for (const char* bad : {"1 pad 2 a down\n", "1 pad -1 a down\n", "1 pad 1 z down\n", "1 pad 1 a\n",
                          "1 pad 1 a down extra\n"})
    EXPECT_FALSE(ParseScript(bad, &ev, &err)) << bad;
  EXPECT_EQ(PadButtonKey(kPadBack), nullptr);
  EXPECT_EQ(PadButtonByName("guide"), -1);
  EXPECT_EQ(PadButtonKey(-1), nullptr);
  EXPECT_EQ(PadButtonKey(kPadButtons), nullptr);
}

TEST(PadSlots, PadsTakeBoardsInTheOrderTheyPressAndKeepThemOverAReplug) {
  // Press takes a pad's instance id and its identity, and gives a board or -1. A replug brings a
  // new id but the same identity, which is how the board a removed pad left is found again.
  CPadSlots slots;
  EXPECT_EQ(slots.SlotOf(7), -1);
  EXPECT_EQ(slots.Press(7, "pad-b"), 0);  // the first to press plays board 0
  EXPECT_EQ(slots.Press(3, "pad-a"), 1);
  EXPECT_EQ(slots.Press(7, "pad-b"), 0);
  EXPECT_EQ(slots.Press(9, "pad-c"), -1);  // a third pad is not heard
  // Unplugged and back with a new instance id: its own board again, even
  // when the other pad pressed in between.
  slots.Removed(7);
  EXPECT_EQ(slots.SlotOf(7), -1);
  EXPECT_EQ(slots.Press(3, "pad-a"), 1);
  EXPECT_EQ(slots.Press(12, "pad-b"), 0);
  // Two pads of one model (the same identity) still get a board each.
  CPadSlots twins;
  EXPECT_EQ(twins.Press(1, "same"), 0);
  EXPECT_EQ(twins.Press(2, "same"), 1);
  twins.Removed(2);
  // Board 0 was taken under the same identity but is still held by id 1, so the returning pad has
  // to get the waiting board 1.
  EXPECT_EQ(twins.Press(5, "same"), 1);
  // No board free: a waiting one goes to the pad that asks.
  twins.Removed(1);
  EXPECT_EQ(twins.Press(8, "other"), 0);
  // Ids 8 and 5 now hold the boards, so the pad that once had board 0 gets none. A null identity
  // has to be accepted too.
  EXPECT_EQ(twins.Press(1, nullptr), -1);
}

TEST(Script, BadLinesNameTheirLine) {
  struct Case {
    const char* text;
    const char* line;
  } cases[] = {
      {"x tap 1 2\n", "line 1"},          {"1 tap 1\n", "line 1"},
      {"1 back\n2 fly\n", "line 2"},      {"1 down 1 2 -4\n", "line 1"},
      {"1 key A sideways\n", "line 1"},   {"1 resize 0 100\n", "line 1"},
      {"1 screenshot a.jpg\n", "line 1"}, {"1 back now\n", "line 1"},
      {"-3 back\n", "line 1"},            {"1\n", "line 1"},
      {"1 pad z down\n", "line 1"},       {"1 pad a sideways\n", "line 1"},
  };
  for (const Case& c : cases) {
    std::vector<ScriptEvent> ev;
    std::string err;
    EXPECT_FALSE(ParseScript(c.text, &ev, &err)) << c.text;
    EXPECT_EQ(err.find(c.line), 0u) << c.text << " -> " << err;
    EXPECT_TRUE(ev.empty());
  }
}

TEST(Letterbox, KeepsTheLogicalAspectCentred) {
  // The picture is 9:16, or 16:9 when the surface is wider than it is high; a square counts as
  // portrait. On 1280 x 1000 the full width gives a height of 720, and the 280 spare rows are
  // halved, so y = 140. On 1 x 1 the width would be 720 / 1280 of a pixel, which has to come out
  // as 1 and not 0.
  struct Case {
    int w, h;
    Letterbox box;
  } cases[] = {
      {720, 1280, {0, 0, 720, 1280}},    // exact
      {1280, 1280, {280, 0, 720, 1280}}, // square: portrait with side bars
      {1280, 720, {0, 0, 1280, 720}},
      {1280, 1000, {0, 140, 1280, 720}}, // landscape, bars top and bottom
      {1000, 1280, {140, 0, 720, 1280}},
      {1, 1, {0, 0, 1, 1}},              // never a zero-sized surface
  };
  for (const Case& c : cases) {
    Letterbox b = ComputeLetterbox(c.w, c.h);
    EXPECT_EQ(b.x, c.box.x) << c.w << "x" << c.h;
    EXPECT_EQ(b.y, c.box.y) << c.w << "x" << c.h;
    EXPECT_EQ(b.w, c.box.w) << c.w << "x" << c.h;
    EXPECT_EQ(b.h, c.box.h) << c.w << "x" << c.h;
  }
  Letterbox none = ComputeLetterbox(0, 0);
  EXPECT_EQ(none.w, 0);
  EXPECT_EQ(ComputeLetterbox(-4, 100).h, 0);
}

// A headless screenshot of a square surface: the game's picture in the
// middle, opaque black bars at the sides, nothing stretched.
TEST(Letterbox, ScreenshotsPadTheGameWithBars) {
  // Four rows at 16:9 make 7.1 columns, which become 7. The one spare column halves to 0 in whole
  // numbers, so the only bar is column 7, on the right.
  const Letterbox b = ComputeLetterbox(8, 4);  // landscape: 7 x 4 centred, x = 0
  // The alpha bytes are 200 as well, so a copied pixel can be told from a bar, whose alpha is 255.
  std::vector<uint8_t> game(size_t(b.w) * b.h * 4, 200);
  std::vector<uint8_t> out = PadToSurface(game, b, 8, 4);
  ASSERT_EQ(out.size(), 8u * 4 * 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) {
      const uint8_t* px = &out[(size_t(y) * 8 + x) * 4];
      const bool inside = x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h;
      EXPECT_EQ(px[0], inside ? 200 : 0) << x << "," << y;
      EXPECT_EQ(px[3], inside ? 200 : 255) << x << "," << y;
    }
  // A short picture leaves only bars rather than reading past it.
  std::vector<uint8_t> bars = PadToSurface({1, 2, 3}, b, 8, 4);
  // This pixel lies inside the box and is still black: the three bytes given are not copied in
  // part.
  EXPECT_EQ(bars[0], 0);
  EXPECT_EQ(bars[3], 255);
}

}  // namespace

namespace {

// Runs the game binary with `args`, stderr into *err; returns the exit code.
int RunGame(const std::string& args, std::string* err) {
  char tmpl[] = "/tmp/sixfold_host_err_XXXXXX";
  const int fd = mkstemp(tmpl);
  if (fd < 0) return -1;
  close(fd);
  // args is left unquoted so that the shell splits it into words. After 60 seconds timeout ends a
  // hung game and exits with 124, which matches none of the expected codes.
  const std::string cmd = "timeout 60 '" + std::string(SIXFOLD_BINARY) + "' " + args + " > /dev/null 2> " + tmpl;
  const int rc = std::system(cmd.c_str());
  std::ifstream in(tmpl);
  err->assign(std::istreambuf_iterator<char>(in), {});
  unlink(tmpl);
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

TEST(HostRun, FailuresOfTheRunsOwnFilesAreSaid) {
  const std::string data = "--data-dir /tmp/sixfold_host_data_" + std::to_string(getpid());
  struct Case {
    const char* what;
    std::string args;
    int rc;
    const char* said;
  };
  // /dev/full can be opened but fails writes with "no space left", so that run gets going and ends
  // with 1. The script and the screenshot size are refused with 2.
  const Case cases[] = {
      {"a directory as the script", "--headless --frames 2 --script /tmp", 2, "cannot read the script '/tmp': not a regular file"},
      {"a trace that cannot be written", "--headless --frames 5 --trace /dev/full", 1, "the trace cannot be written"},
      {"screenshots past the offscreen target", "--headless --frames 2 --size 9000x9000 --screenshot 1:/tmp/x.png", 2,
       "larger than the offscreen target"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string err;
    EXPECT_EQ(RunGame(data + " " + c.args, &err), c.rc);
    EXPECT_NE(err.find(c.said), std::string::npos) << err;
  }
  // 11 is the length of "--data-dir " with its space, which leaves the bare path.
  std::filesystem::remove_all(data.substr(11));
}

TEST(HostRun, DefaultDataDirectoryIsNeverRelative) {
  const struct passwd* pw = getpwuid(getuid());
  ASSERT_NE(pw, nullptr);
  const std::string account = std::string(pw->pw_dir) + "/.local/share/sixfold";
  struct Case {
    const char* xdg;   // null: unset
    const char* home;  // null: unset
    std::string dir;
  };
  // An absolute XDG_DATA_HOME wins, then an absolute HOME with .local/share added. An empty or
  // relative value counts as unset, and with neither left the home comes from the password
  // database, which does not depend on the environment.
  const Case cases[] = {
      {"/x/data", "/h", "/x/data/sixfold"},
      {"relative/data", "/h", "/h/.local/share/sixfold"},
      {"", "/h", "/h/.local/share/sixfold"},
      {nullptr, nullptr, account},
      {nullptr, "relative", account},
  };
  const char* savedXdg = getenv("XDG_DATA_HOME");
  const char* savedHome = getenv("HOME");
  // Copied before the loop, because setenv and unsetenv may invalidate what getenv returned.
  // Afterwards the old pointers only tell whether a variable was set, so that an unset one is not
  // restored as empty.
  const std::string xdg0 = savedXdg ? savedXdg : "", home0 = savedHome ? savedHome : "";
  for (const Case& c : cases) {
    c.xdg ? setenv("XDG_DATA_HOME", c.xdg, 1) : unsetenv("XDG_DATA_HOME");
    c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
    EXPECT_EQ(DefaultDataDir(), c.dir) << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
  }
  savedXdg ? setenv("XDG_DATA_HOME", xdg0.c_str(), 1) : unsetenv("XDG_DATA_HOME");
  savedHome ? setenv("HOME", home0.c_str(), 1) : unsetenv("HOME");
}

}  // namespace
