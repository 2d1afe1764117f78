// The host API as hosts use it: touches from logical pixels and back, the
// back key and finishing, the frame's read-back hook and the simulated clock,
// a rejected match start and a refused replay.
#include <gmock/gmock.h>

#include <fstream>
#include <limits>

#include "app/application.h"
#include "match/match_setup.h"
#include "media/graphics.h"
#include "tests/app/frame_fixture.h"
#include "util/trace.h"

using ::testing::ElementsAre;

// A script's logical point goes out to engine coordinates and comes back to
// the same logical point, with or without margins.
TEST_F(FrameTest, LogicalTouchesReachTheProcessWhereTheyWereMeant) {
  struct Case {
    int w, h;  // surface
    int x, y;
  } cases[] = {
      {720, 1280, 100, 200},   // no margins
      {2160, 1080, 0, 719},    // landscape with side margins
      {1080, 2160, 719, 0},    // portrait with top and bottom margins
      {2160, 1080, -30, 360},  // a drag that left the screen
  };
  for (const Case& c : cases) {
    AppResize(c.w, c.h);
    g_FakeLog.Clear();
    float ex, ey;
    AppLogicalToTouch(c.x, c.y, &ex, &ey);
    AppTouchBegan(4, ex, ey);
    AppTouchMoved(4, ex, ey);
    AppTouchEnded(4, ex, ey);
    const std::string at = std::to_string(c.x) + "," + std::to_string(c.y) + " #4";
    EXPECT_THAT(Calls(), ElementsAre("p0.TouchIn " + at, "p0.TouchMove " + at, "p0.TouchOut " + at))
        << c.w << "x" << c.h;
  }
  AppResize(720, 1280);
}

// What a host hands over is any float: points that are not numbers never
// reach the game, and the rest arrive held to the screen's edges.
TEST_F(FrameTest, HostileTouchPointsAreDroppedOrHeldToTheScreen) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  struct Case {
    float x, y;
    const char* arrives;  // nullptr: dropped
  } cases[] = {
      {nan, nan, nullptr},          {nan, 100, nullptr},   {100, inf, nullptr},
      {-inf, 100, nullptr},         {1e30f, -1e30f, "720,1280"},
      {-1e30f, 1e30f, "0,0"},       {-5, 1285, "0,0"},      {360, 640, "360,640"},
  };
  for (const Case& c : cases) {
    g_FakeLog.Clear();
    AppTouchBegan(3, c.x, c.y);
    AppTouchMoved(3, c.x, c.y);
    AppTouchEnded(3, c.x, c.y);
    if (!c.arrives) {
      EXPECT_TRUE(Calls().empty()) << c.x << "," << c.y;
      continue;
    }
    const std::string at = std::string(c.arrives) + " #3";
    EXPECT_THAT(Calls(), ElementsAre("p0.TouchIn " + at, "p0.TouchMove " + at, "p0.TouchOut " + at))
        << c.x << "," << c.y;
  }
  // The same through the host's event queue, in surface pixels.
  g_FakeLog.Clear();
  AppPostHostEvent(kHostTouchBegan, 5, 0, nan, 10);
  AppPostHostEvent(kHostTouchBegan, 6, 0, 3e38f, -3e38f);
  AppFrame();
  EXPECT_THAT(Calls(), ElementsAre("p0.TouchIn 720,0 #6", "p0.Process", "p0.Draw"));
}

TEST_F(FrameTest, BackKeyStopsReachingTheGameOnceFinishing) {
  AppBackKey();
  EXPECT_FALSE(AppExitRequested());
  AppFinish();
  EXPECT_TRUE(AppExitRequested());
  AppBackKey();
  EXPECT_THAT(Calls(), ElementsAre("p0.BackKey"));
}

TEST_F(FrameTest, TheGamesQuitIsTheHostsExit) {
  g_ExitSet = true;  // what the exit dialog's "leave" does
  EXPECT_TRUE(AppExitRequested());
  AppBackKey();
  EXPECT_TRUE(Calls().empty());
}

// Screenshots are taken inside the frame's hook and traced under the frame
// they show; the count moves on after the hook.
TEST_F(FrameTest, FrameHookSeesTheFrameItWasDrawnIn) {
  const long long before = AppFrameCount();
  long long seen = -1;
  std::vector<std::string> callsAtHook;
  AppFrame([&] {
    seen = AppFrameCount();
    callsAtHook = Calls();
  });
  EXPECT_EQ(seen, before);
  EXPECT_EQ(AppFrameCount(), before + 1);
  EXPECT_THAT(callsAtHook, ElementsAre("p0.Process", "p0.Draw"));
  AppFrame();
  EXPECT_EQ(AppFrameCount(), before + 2);
}

// At 60 frames a second the clock lands on whole milliseconds from the
// start (16, 33, 50...), so a long run does not drift.
TEST_F(FrameTest, SimulatedClockFollowsTheFramesWithoutDrift) {
  AppUseSimulatedClock(60);
  const int64_t start = CUtil::_TimeGetTime();
  struct Step {
    int frames;
    int64_t elapsed;
  } steps[] = {{1, 16}, {1, 33}, {1, 50}, {57, 1000}, {3540, 60000}};
  for (const Step& s : steps) {
    for (int i = 0; i < s.frames; ++i) AppFrame();
    EXPECT_EQ(CUtil::_TimeGetTime() - start, s.elapsed);
  }
  AppUseSimulatedClock(0);
  const int64_t wall = CUtil::_TimeGetTime();
  AppFrame();
  EXPECT_GE(CUtil::_TimeGetTime(), wall);  // the wall clock again
  EXPECT_GT(wall, start + 60000);
  CUtil::UseSimulatedClock(true);  // as the fixture's game runs
}

// --autoplay and --autoplay=N as the host hands them on: who plays board 0
// in the matches of the run.
TEST_F(FrameTest, AutoplayChoosesWhoPlaysBoardZero) {
  const struct {
    bool on;
    int level, board0;
  } cases[] = {{true, 0, kComputerStageLevel}, {true, 2, 2}, {true, 9, kComputerStageLevel},
               {false, 2, kBoardPlayer}};
  for (const auto& c : cases) {
    AppSetAutoPlay(c.on, c.level);
    EXPECT_EQ(AutoPlayBoard(), c.board0) << c.on << "," << c.level;
  }
  AppSetAutoPlay(false);
}

TEST_F(FrameTest, RejectedMatchStartLeavesTheProcessSwitchAlone) {
  struct Case {
    AppMatchStart start;
  } cases[] = {
      {{0, 1, 1, 1, 1}},    // no mode
      {{2, 9, 1, 1, 1}},    // no such rule set
      {{4, 1, 0, 1, 1}},    // nor such an opponent
      {{4, 1, 1, 7, 1}},    // no such level
      {{2, 1, 1, 1, 0}},    // stage 0
      {{2, 1, 1, 1, 101}},  // past the stage file
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(AppArmMatchStart(c.start, &error), 2) << c.start.mode << "," << c.start.type;
    EXPECT_FALSE(error.empty());
  }
  current->requests = {2};
  AppFrame();
  EXPECT_THAT(Calls(), ElementsAre("p0.Process", "p0.Draw", "p0.Free", "create 2", "p0.delete",
                                   "p2.Init"));
}

// A replay a host hands over (a file dropped on the page) that cannot play
// is refused with a message and the game goes on as it was: no switch, no
// replay armed, the host's keys and back key still the game's.
TEST_F(FrameTest, ARefusedReplayLeavesTheRunningGameAlone) {
  std::string error;
  EXPECT_FALSE(AppPlayReplay("/no/such/replay.rpl", &error));
  EXPECT_FALSE(error.empty()) << "refused before the title is up";
  FakeProcess* title = new FakeProcess("p2");
  ReplaceProcessNow(title, kProcTitle);
  const std::string junk = testing::TempDir() + "/junk.rpl";
  { std::ofstream(junk) << "SXRP\x03 not really"; }
  for (const std::string& path : {std::string("/no/such/replay.rpl"), junk}) {
    error.clear();
    EXPECT_FALSE(AppPlayReplay(path, &error)) << path;
    EXPECT_FALSE(error.empty()) << path;
  }
  g_FakeLog.Clear();
  AppBackKey();
  title->requests = {4};
  AppFrame();
  EXPECT_THAT(Calls(), ElementsAre("p2.BackKey", "p2.Process", "p2.Draw", "p2.Free", "create 4",
                                   "p2.delete", "p4.Init"));
}
