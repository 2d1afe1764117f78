// The frame loop, process switching, touch routing, the orientation switch
// and the achievement banner, driven with fake processes.
#include <gmock/gmock.h>

#include "app/app_globals.h"
#include "app/application.h"
#include "app/logo.h"
#include "app/main_frame.h"
#include "match/match_globals.h"
#include "match/match_setup.h"
#include "media/graphics.h"
#include "bridge/jni_ctrl.h"
#include "tests/app/frame_fixture.h"
#include "ui/ui_globals.h"

using ::testing::ElementsAre;

// The fake calls SetProcess from inside Process, so the request only waits in NextState while the
// frame goes on to draw. The order after that matters: the old process is freed, the new one is
// created while the old object still exists, the old one is deleted, and Init runs last.
TEST_F(FrameTest, SwitchRequestedInProcessHappensAfterThatFramesDraw) {
  current->requests = {2};
  RunFrame();
  EXPECT_THAT(Calls(), ElementsAre("p0.Process", "p0.Draw", "p0.Free", "create 2", "p0.delete",
                                   "p2.Init"));
  EXPECT_EQ(g_ProcState, 2);
  EXPECT_EQ(g_OldProcState, 0);
  // -1 means that no switch is pending. The second frame below confirms it: only Process and Draw
  // are logged, with no further create or Init.
  EXPECT_EQ(NextState, -1);

  g_FakeLog.Clear();
  RunFrame();
  EXPECT_THAT(Calls(), ElementsAre("p2.Process", "p2.Draw"));
}

TEST_F(FrameTest, TwoRequestsInOneFrameKeepTheLast) {
  // Both calls run in the same Process, 4 first and then 2. Only "create 2" is logged, so a
  // process for state 4 is never built.
  current->requests = {4, 2};
  RunFrame();
  EXPECT_THAT(Calls(), ElementsAre("p0.Process", "p0.Draw", "p0.Free", "create 2", "p0.delete",
                                   "p2.Init"));
  EXPECT_EQ(g_ProcState, 2);
  EXPECT_EQ(g_OldProcState, 0);  // the state current when the calls were made
}

TEST_F(FrameTest, SwitchToAStateWithoutAProcessKeepsTheObject) {
  // No factory entry: the same object is freed and initialised again.
  MainFrame::SetProcessFactory([](int) -> IProcess* { return nullptr; });
  current->requests = {7};
  RunFrame();
  EXPECT_THAT(Calls(), ElementsAre("p0.Process", "p0.Draw", "p0.Free", "p0.Init"));
  EXPECT_EQ(g_Proc, current);
  // The state number moves on even though the object stays, so g_ProcState alone does not tell
  // which kind of process is running.
  EXPECT_EQ(g_ProcState, 7);
}

TEST_F(FrameTest, ProcTimerWrapsAfter65535EvenWithoutAProcess) {
  struct Case {
    int before, after;
    bool withProcess;
  } cases[] = {{0, 1, true}, {65534, 65535, true}, {65535, 0, true}, {65535, 0, false}};
  for (const Case& c : cases) {
    // This case has to come last: replacing with nullptr deletes the fake, so later rows would
    // have no process and `current` no longer points to a live object.
    if (!c.withProcess) ReplaceProcessNow(nullptr, 0);
    g_ProcTimer = c.before;
    RunFrame();
    EXPECT_EQ(g_ProcTimer, c.after) << c.before;
  }
}

TEST_F(FrameTest, PauseStopsProcessAndBannerButNotDrawing) {
  g_bPause = true;
  g_AchievePopupIdx = 3;
  g_AchievePopupProcCnt = 10;
  RunFrame();
  EXPECT_THAT(Calls(), ElementsAre("p0.Draw"));
  EXPECT_EQ(g_AchievePopupProcCnt, 10);
  // SetUp put the timer at 0, so 1 shows that it counts paused frames too.
  EXPECT_EQ(g_ProcTimer, 1);
}

TEST_F(FrameTest, BusyBridgeFreezesTheProcess) {
  // A nonzero requestCount stands for a busy bridge. The process is still drawn but gets no
  // Process call, so its state stands still until the count is back at 0.
  g_JniCtrl->requestCount = 1;
  RunFrame();
  EXPECT_THAT(Calls(), ElementsAre("p0.Draw"));
}

TEST_F(FrameTest, BannerCountsFramesAndEndsAfterFrame159) {
  g_AchievePopupIdx = 7;
  // The first frame takes the count from 158 to 159 with the banner still up; the next one clears
  // both index and count. Counted from 0, a banner therefore lasts 160 frames.
  g_AchievePopupProcCnt = 158;
  RunFrame();
  EXPECT_EQ(g_AchievePopupIdx, 7);
  EXPECT_EQ(g_AchievePopupProcCnt, 159);
  RunFrame();
  EXPECT_EQ(g_AchievePopupIdx, 0);
  EXPECT_EQ(g_AchievePopupProcCnt, 0);
}

TEST_F(FrameTest, BannerWithAnIndexPastTheTitlesStillRuns) {
  g_AchievePopupIdx = 200;  // no such achievement: drawn without a title
  RunFrame();
  EXPECT_EQ(g_AchievePopupProcCnt, 1);
}

TEST(AchieveBanner, SlidesInHoldsAndSlidesOut) {
  // The position depends on the frame count and the screen's centre. With a centre of 360 the
  // banner starts at -140, rests at 360 from frame 20 to 120 and is at 1335 on frame 159, an
  // average of 25 pixels a frame both ways.
  APP_WC = 360;
  struct Case {
    int k, x;
  } cases[] = {{0, 360 - 500}, {20, 360}, {21, 360}, {119, 360}, {120, 360}, {159, 360 + 975}};
  for (const Case& c : cases) EXPECT_EQ(AchieveBannerX(c.k), c.x) << "k=" << c.k;
}

TEST(AchieveBanner, IconFollowsTheAchievementGroup) {
  // The rows sit on the edges of the groups, so a limit that is off by one shows: 6 gives frame 0
  // but 7 gives 2, and 36 gives 4 but 37 gives 3. Numbers outside the special groups, such as 12
  // and 50, give 4.
  struct Case {
    int n, frame;
  } cases[] = {{1, 0}, {6, 0}, {7, 2}, {10, 2}, {14, 4}, {36, 4}, {37, 3}, {39, 3},
               {40, 1}, {42, 1}, {43, 4}, {50, 4}, {12, 4}};
  for (const Case& c : cases) EXPECT_EQ(AchieveIconFrame(c.n), c.frame) << "n=" << c.n;
}

// Touches arrive in engine coordinates (origin bottom left) and reach the
// process in logical ones (origin top left) with the margins taken off.
TEST_F(FrameTest, TouchesAreConvertedWithTheMargins) {
  // The expected points follow x = ex - marginX and y = appHeight - ey - marginY. With a marginY
  // of -80, 1280 - 1360 + 80 gives 0. In the last row 49.5 - 80 is -30.5, which truncates to -30
  // where rounding down would give -31.
  struct Case {
    int appHeight, marginX, marginY;
    float ex, ey;
    std::string expect;
  } cases[] = {
      {1280, 0, 0, 100, 1280, "p0.TouchIn 100,0 #3"},
      {1280, 0, 0, 0, 0, "p0.TouchIn 0,1280 #3"},
      {720, 80, 0, 100, 700, "p0.TouchIn 20,20 #3"},       // landscape, side margins
      {1280, 0, -80, 10, 1360, "p0.TouchIn 10,0 #3"},      // portrait, top/bottom margins
      {1280, 0, 0, 10.7f, 1279.5f, "p0.TouchIn 10,0 #3"},  // truncated toward zero
      {720, 80, 0, 49.5f, 360, "p0.TouchIn -30,360 #3"},   // in the margin: negative x
  };
  for (const Case& c : cases) {
    APP_HEIGHT = c.appHeight;
    g_Grp->marginX = c.marginX;
    g_Grp->marginY = c.marginY;
    g_FakeLog.Clear();
    FrameTouch t{3, c.ex, c.ey};
    g_MainFrame->TouchesBegan(&t, 1);
    EXPECT_THAT(Calls(), ElementsAre(c.expect)) << c.ex << "," << c.ey;
  }
  g_Grp->marginX = g_Grp->marginY = 0;
  ChangeMode(720, 1280);
}

TEST_F(FrameTest, TouchSetsAreHandledOneByOneWithTheirIds) {
  // At a height of 1280 the points become y 10 and y 20. The ids 0 and 5 differ from the array
  // positions, so passing on the index instead of the id would fail.
  FrameTouch t[2] = {{0, 10, 1270}, {5, 20, 1260}};
  g_MainFrame->TouchesMoved(t, 2);
  g_MainFrame->TouchesEnded(t, 2);
  EXPECT_THAT(Calls(), ElementsAre("p0.TouchMove 10,10 #0", "p0.TouchMove 20,20 #5",
                                   "p0.TouchOut 10,10 #0", "p0.TouchOut 20,20 #5"));
}

TEST_F(FrameTest, BusyBridgeDropsOnlyNewTouches) {
  // A finger that went down before the bridge became busy still delivers its moves and its
  // release, so the process is not left holding a press that never ends.
  g_JniCtrl->requestCount = 2;
  FrameTouch t{1, 10, 1270};
  g_MainFrame->TouchesBegan(&t, 1);
  g_MainFrame->TouchesMoved(&t, 1);
  g_MainFrame->TouchesEnded(&t, 1);
  EXPECT_THAT(Calls(), ElementsAre("p0.TouchMove 10,10 #1", "p0.TouchOut 10,10 #1"));
}

TEST_F(FrameTest, PausedStillRoutesTouches) {
  g_bPause = true;
  FrameTouch t{1, 10, 1270};
  g_MainFrame->TouchesBegan(&t, 1);
  g_MainFrame->TouchesEnded(&t, 1);
  EXPECT_THAT(Calls(), ElementsAre("p0.TouchIn 10,10 #1", "p0.TouchOut 10,10 #1"));
}

TEST_F(FrameTest, TouchesWithoutAProcessAreIgnored) {
  ReplaceProcessNow(nullptr, 0);
  // Replacing the process logs "p0.delete", which would otherwise make the check for an empty log
  // fail.
  g_FakeLog.Clear();
  FrameTouch t{1, 10, 10};
  g_MainFrame->TouchesBegan(&t, 1);
  g_MainFrame->TouchesMoved(&t, 1);
  g_MainFrame->TouchesEnded(&t, 1);
  EXPECT_TRUE(Calls().empty());
}

TEST_F(FrameTest, ChangeModeSetsOrientationFitModeAndMargins) {
  // The margins are in logical pixels: 2160 x 1080 scales by 1080 / 720 = 1.5 to 1440 x 720, which
  // leaves 160 beyond 1280, or 80 a side. In portrait the same 80 is stored negative in marginY
  // but positive in g_ScreenMergyBase.
  struct Case {
    int w, h;
    bool landscape, fit;
    int appW, appH, marginX, marginY, mergyBase;
  } cases[] = {
      {1920, 1080, true, true, 1280, 720, 0, 0, 0},
      {2160, 1080, true, false, 1280, 720, 80, 0, 80},
      {1080, 1080, false, true, 720, 1280, 0, 0, 0},  // square counts as portrait
      {1080, 2160, false, false, 720, 1280, 0, -80, 80},
  };
  for (const Case& c : cases) {
    g_FakeLog.Clear();
    ChangeMode(c.w, c.h);
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_EQ(g_bLandsCape, c.landscape);
    EXPECT_EQ(g_FitMode, c.fit);
    EXPECT_EQ(APP_WIDTH, c.appW);
    EXPECT_EQ(APP_HEIGHT, c.appH);
    EXPECT_EQ(APP_WC, c.appW / 2);
    EXPECT_EQ(APP_HC, c.appH / 2);
    EXPECT_EQ(g_Grp->marginX, c.marginX);
    EXPECT_EQ(g_Grp->marginY, c.marginY);
    EXPECT_EQ(g_ScreenMergyBase, c.mergyBase);
    // The process is told of every accepted size, even when the orientation stays the same, as
    // between the first two rows.
    EXPECT_THAT(Calls(), ElementsAre("p0.SendMess 18 0"));
  }
}

TEST_F(FrameTest, ChangeModeIgnoresEmptyAndNegativeSizes) {
  // Landscape with margins differs from the layout SetUp leaves, so a bad size that got through
  // would change the values checked below.
  ChangeMode(2160, 1080);
  g_FakeLog.Clear();
  int sizes[][2] = {{0, 0}, {0, 1080}, {1080, 0}, {-5, 100}, {100, -5}, {-1, -1}};
  for (auto& s : sizes) {
    ChangeMode(s[0], s[1]);
    EXPECT_TRUE(g_bLandsCape);
    EXPECT_FALSE(g_FitMode);
    EXPECT_EQ(APP_WIDTH, 1280);
    EXPECT_EQ(g_Grp->marginX, 80);
    // For this 2160 x 1080 surface g_ScreenCX holds the height and g_SCreenCY the width.
    EXPECT_EQ(g_ScreenCX, 1080);
    EXPECT_EQ(g_SCreenCY, 2160);
  }
  EXPECT_TRUE(Calls().empty());
}

TEST_F(FrameTest, BackgroundPausesTheMatchAndForegroundWakesTheTitle) {
  // State 4 is a match and state 2 the title; the messages depend on this number, not on the
  // fake's name. The match gets message 2 and the title 500, and "game.delete" between them comes
  // from the replacement.
  ReplaceProcessNow(current = new FakeProcess("game"), 4);
  g_FakeLog.Clear();
  AppDidEnterBackground();
  EXPECT_TRUE(g_bPause);
  AppWillEnterForeground();
  EXPECT_FALSE(g_bPause);
  ReplaceProcessNow(current = new FakeProcess("title"), 2);
  AppDidEnterBackground();
  AppWillEnterForeground();
  EXPECT_THAT(Calls(), ElementsAre("game.SendMess 2 0", "game.delete", "title.SendMess 500 7"));
}

TEST_F(FrameTest, FirstRunStartUpInAnEmptyDataDirectory) {
  // Without the fakes' factory the game makes its own processes, which the CLogo check below
  // needs.
  MainFrame::SetProcessFactory(nullptr);
  g_MainFrame->Initialize();
  EXPECT_EQ(g_FirstStart, 1);
  EXPECT_EQ(g_ProcState, 0);
  EXPECT_EQ(NextState, -1);
  // SetUp also leaves a fake at state 0, so only the object's type proves that the logo was really
  // started.
  EXPECT_NE(dynamic_cast<CLogo*>(g_Proc), nullptr);
  EXPECT_EQ(g_ClearAdventureStage[1], 1);
  for (int type = 0; type < 6; ++type)
    EXPECT_EQ(g_ClearStageModeStage[type * 200 + 1], 1) << "puzzle " << type + 1;
  // No layout file: the two defaults the controls need.
  EXPECT_EQ(g_ControlSizeInfoX[2], 100);
  EXPECT_EQ(g_ControlSizeInfoX[62], 100);
  // An entry that stays 0 shows that the 100s go to chosen entries and not to the whole array.
  EXPECT_EQ(g_ControlSizeInfoX[3], 0);
  // The versus menu starts from the partner the items hold: none yet.
  EXPECT_EQ(g_UserSelectPuzzleIdx, -1);
}

// The fakes draw nothing, so whatever reaches the renderer is the frame's own.
TEST_F(FrameTest, BusyOverlayIsDrawnOutsideMatchesOnly) {
  struct Case {
    int state, requests;
    bool overlay;
  } cases[] = {{0, 0, false}, {0, 1, true}, {2, 1, true}, {4, 1, false}};
  for (const Case& c : cases) {
    ReplaceProcessNow(new FakeProcess("p"), c.state);
    g_JniCtrl->requestCount = c.requests;
    engine::Renderer::PresentNextFrame();  // drawn even when the same as the last
    RunFrame();
    EXPECT_EQ(engine::Renderer::LastFrameStats().vertices > 0, c.overlay)
        << "state " << c.state << " busy " << c.requests;
  }
  EXPECT_EQ(g_Grp->rotateAngle, 0);
}

// A host whose files come late holds a switch: the current process goes on
// until the gate opens, and the gate learns which rule sets the match needs.
TEST_F(FrameTest, SwitchGateHoldsTheSwitchUntilItOpens) {
  // The gate's lambda holds references to this test's locals, and a failed ASSERT returns early.
  // The destructor removes the gate on either path, so no later test calls into dead variables.
  struct Reset {
    ~Reset() { AppSetSwitchGate(nullptr); }
  } reset;
  bool open = false;
  std::vector<AppNextProcess> asked;
  AppSetSwitchGate([&](const AppNextProcess& next) {
    asked.push_back(next);
    return open;
  });
  MatchSetup setup;
  setup.mode = kModeVersus;
  setup.type = 3;
  setup.oppType = 5;
  StartMatch(setup);
  RunFrame();
  RunFrame();
  EXPECT_THAT(Calls(), ElementsAre("p0.Process", "p0.Draw", "p0.Process", "p0.Draw"));
  EXPECT_EQ(g_ProcState, 0);
  EXPECT_EQ(NextState, 4);
  // The gate is asked again on each frame while the switch waits, so two held frames give two
  // entries.
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_TRUE(asked[0].match);
  EXPECT_EQ(asked[0].type, 3);
  EXPECT_EQ(asked[0].oppType, 5);

  // The lambda reads this variable by reference, so the request still waiting in NextState goes
  // through on the next frame without a second StartMatch.
  open = true;
  g_FakeLog.Clear();
  RunFrame();
  EXPECT_THAT(Calls(), ElementsAre("p0.Process", "p0.Draw", "p0.Free", "create 4", "p0.delete",
                                   "p4.Init"));
  // A switch to a menu is asked about too, as no match.
  current = static_cast<FakeProcess*>(g_Proc);
  // The switch deleted p0, so `current` has to point to the new fake before its requests are set.
  current->requests = {2};
  RunFrame();
  EXPECT_FALSE(asked.back().match);
  EXPECT_EQ(g_ProcState, 2);
}
