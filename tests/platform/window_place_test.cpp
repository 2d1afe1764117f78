// Where the desktop window opens (the command line against the saved place)
// and what its size really is after a fullscreen switch.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/desktop/desktop_files.h"
#include "platform/host/options.h"
#include "tests/support/headless.h"

namespace {

WindowPlace Place(int w, int h, bool fs = false) {
  WindowPlace p;
  p.w = w, p.h = h, p.fullscreen = fs;
  return p;
}

// The ask exactly as the desktop host builds it from the command line.
WindowAsk AskOf(std::vector<const char*> args) {
  args.insert(args.begin(), "sixfold");
  HostOptions o;
  std::string err;
  EXPECT_EQ(ParseCommandLine(static_cast<int>(args.size()), args.data(), &o, &err), 0) << err;
  WindowAsk a;
  a.portrait = o.portrait, a.landscape = o.landscape, a.fullscreen = o.fullscreen;
  a.w = o.width, a.h = o.height;
  return a;
}

TEST(WindowStart, TheCommandLineWinsOverTheSavedPlace) {
  struct Case {
    std::vector<const char*> args;
    WindowPlace saved, want;
  } cases[] = {
      {{}, Place(1280, 720), Place(1280, 720)},
      {{}, Place(600, 1000, true), Place(600, 1000, true)},
      {{}, Place(0, 0), Place(720, 1280)},
      {{"--portrait"}, Place(1280, 720), Place(720, 1280)},
      {{"--portrait"}, Place(600, 1000), Place(600, 1000)},
      {{"--portrait"}, Place(600, 1000, true), Place(600, 1000)},
      {{"--landscape"}, Place(600, 1000), Place(1280, 720)},
      {{"--landscape"}, Place(1000, 600, true), Place(1000, 600)},
      {{"--size", "800x600"}, Place(600, 1000, true), Place(800, 600)},
      {{"--size", "500x900"}, Place(1280, 720), Place(500, 900)},
      {{"--fullscreen"}, Place(1280, 720), Place(1280, 720, true)},
      {{"--fullscreen"}, Place(0, 0), Place(720, 1280, true)},
      {{"--landscape", "--fullscreen"}, Place(600, 1000), Place(1280, 720, true)},
  };
  for (const Case& c : cases) {
    std::string name;
    for (const char* a : c.args) name += std::string(a) + " ";
    SCOPED_TRACE(name + "saved " + std::to_string(c.saved.w) + "x" + std::to_string(c.saved.h));
    const WindowPlace got = StartWindowPlace(AskOf(c.args), c.saved, 0, 0);
    EXPECT_EQ(got.w, c.want.w);
    EXPECT_EQ(got.h, c.want.h);
    EXPECT_EQ(got.fullscreen, c.want.fullscreen);
  }
}

TEST(WindowStart, ASavedLandscapeFileGivesWayToPortrait) {
  const std::string dir = testsupport::MakeTempDir("/tmp/sixfold_window_XXXXXX");
  ASSERT_FALSE(dir.empty());
  std::ofstream(dir + "/window") << "1280 720 0\n";
  const WindowPlace got = StartWindowPlace(AskOf({"--portrait"}), LoadWindowPlace(dir), 1920, 1080);
  EXPECT_LT(got.w, got.h);
  EXPECT_FALSE(got.fullscreen);
  testsupport::RemoveTempDir(dir);
}

TEST(WindowStart, TheDefaultSizeShrinksToTheDesktopKeepingItsShape) {
  // 0.9 of a 1080-line desktop's height for a portrait window.
  WindowPlace got = StartWindowPlace(AskOf({}), WindowPlace(), 1920, 1080);
  EXPECT_EQ(got.h, 972);
  EXPECT_EQ(got.w, 546);
  // A large desktop never grows it past the logical size.
  got = StartWindowPlace(AskOf({"--landscape"}), WindowPlace(), 7680, 4320);
  EXPECT_EQ(got.w, 1280);
  EXPECT_EQ(got.h, 720);
}

TEST(WindowSettle, TheRealSizeWinsOverTheOneSdlReports) {
  struct Case {
    bool flag;
    int reportedW, reportedH, realW, realH;
    WindowPlace want;
  } cases[] = {
      // No window manager: the switch reported, nothing done.
      {true, 1920, 1080, 720, 1280, Place(720, 1280, false)},
      {true, 1920, 1080, 1920, 1080, Place(1920, 1080, true)},
      {false, 720, 1280, 720, 1280, Place(720, 1280, false)},
      // Leaving fullscreen without a window manager: SDL keeps the screen's size.
      {false, 1920, 1080, 720, 1280, Place(720, 1280, false)},
      // The real size unknown: SDL's word stands.
      {true, 1920, 1080, 0, 0, Place(1920, 1080, true)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.reportedW) + "x" + std::to_string(c.reportedH) + " real " +
                 std::to_string(c.realW) + "x" + std::to_string(c.realH));
    const WindowPlace got = SettledWindow(c.flag, c.reportedW, c.reportedH, c.realW, c.realH);
    EXPECT_EQ(got.w, c.want.w);
    EXPECT_EQ(got.h, c.want.h);
    EXPECT_EQ(got.fullscreen, c.want.fullscreen);
  }
}

}  // namespace
