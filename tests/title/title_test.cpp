// The title process without a renderer: its state machine and frame counts,
// the back-key order, the daily reward, the hit boxes, story stage choice,
// stage-grid taps and the versus stage draw and puzzle fit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/app_globals.h"
#include "app/main_frame.h"
#include "match/game_main_ui.h"
#include "match/match_globals.h"
#include "match/match_setup.h"
#include "puzzles/registry.h"
#include "media/engine/engine.h"
#include "media/sound.h"
#include "ui/ui_globals.h"
#include "save/file_manager.h"
#include "title/title.h"
#include "title/title_globals.h"
#include "title/title_rules.h"
#include "ui/popup_ctrl.h"

namespace {

void Portrait() {
  g_bLandsCape = false;
  APP_WIDTH = 720, APP_HEIGHT = 1280, APP_WC = 360, APP_HC = 640;
}

void Landscape() {
  g_bLandsCape = true;
  APP_WIDTH = 1280, APP_HEIGHT = 720, APP_WC = 640, APP_HC = 360;
}

void ResetProgress() {
  ResetClearRecords();
  std::memset(g_GetGame, 0, sizeof g_GetGame);
  std::memset(g_StoryModePuzzleSet, 0, sizeof g_StoryModePuzzleSet);
  g_StoryModeStep = 0;
  g_SelectPlayer = 0;
  g_UserSelectPuzzleIdx = 0;
  g_GetGame[1] = 1;
  g_StoryModePuzzleSet[0] = 1;
  g_SelectGameMode = 0;
  g_SelectGameType = 0;
  g_SelectStage = 0;
  g_ReturnVS = 0;
  g_PopNewPuzzle = 0;
  g_Gem = 0;
  g_CurDay = 0;
  g_ExitSet = false;
  g_TitleLoadedMap = 0;
  g_LoadMapCnt = 0;
  NextState = -1;
}

// A title as the frame runs it: it is g_Proc, so its controls' events reach it.
class TitleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Portrait();
    ResetProgress();
    title = new CTitle();
    g_Proc = title;
  }
  void TearDown() override {
    g_Proc = nullptr;
    delete title;
    NextState = -1;
    g_ExitSet = false;
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) title->Process();
  }
  // Runs until the state changes; the frames it took.
  int FramesToLeave(int limit = 2000) {
    const int from = title->state;
    for (int n = 1; n <= limit; ++n) {
      title->Process();
      if (title->state != from) return n;
    }
    return -1;
  }
  void Click(int id) { title->SendMess(0, id, 2, 0); }
  // Runs until `target` is reached; false when it never comes.
  bool RunUntil(int target, int limit = 5000) {
    for (int n = 0; n < limit && title->state != target; ++n) title->Process();
    return title->state == target;
  }
  void ToMainMenu() {
    title->Init();
    while (title->state != kTitleMenu) title->Process();
  }
  CTitle* title = nullptr;
};

TEST_F(TitleTest, StartAnimationLeadsToPartnerChoiceOnFirstRunAndToTheMenuOtherwise) {
  g_SelectPlayer = -1;
  title->Init();
  EXPECT_EQ(title->state, kTitleStart);
  EXPECT_EQ(FramesToLeave(), kStartFrames);
  EXPECT_EQ(title->state, kTitlePartner);
  EXPECT_FLOAT_EQ(title->logoScale, 1.0f);
  EXPECT_EQ(title->bgAlpha, 255);

  g_SelectPlayer = 2;
  title->Init();
  EXPECT_EQ(FramesToLeave(), kStartFrames);
  EXPECT_EQ(title->state, kTitleMenuIn);
  EXPECT_EQ(FramesToLeave(), kMenuInFrames);
  EXPECT_EQ(title->state, kTitleMenu);
  EXPECT_GE(title->controls.GetSlotIndex(24), 0);
}

// Each row: a control pressed in `from`, the state it leads to, the frames
// that state runs, and where it ends.
TEST_F(TitleTest, MenuTransitionsTakeTheirFrameCounts) {
  struct Step {
    const char* what;
    int control, via, frames, to;
  };
  const Step steps[] = {
      {"stage mode", 25, kTitleToStageMenu, kSlideWait + kSlideSteps, kTitleStageMenu},
      {"stage list", 34, kTitleToStageList, kSceneWait + kGridSlideSteps, kTitleStageList},
      {"list back", 50, kTitleStageListBack, kGridSlideSteps, kTitleStageMenu},
      {"stage menu back", 40, kTitleStageMenuBack, kSlideSteps, kTitleMenu},
      {"classic", 26, kTitleToClassic, kSceneWait + kSlideSteps, kTitleClassic},
      {"classic back", 46, kTitleClassicBack, kSlideSteps, kTitleMenu},
      {"story", 24, kTitleToStory, kSceneWait + kSlideSteps, kTitleStory},
      {"story back", 48, kTitleStoryBack, kSlideSteps, kTitleMenu},
      {"versus level", 27, kTitleMenu, 0, kTitleMenu},
      {"versus", 74, kTitleToVersus, kSceneWait + kSlideSteps, kTitleVersus},
      {"versus back", 51, kTitleVersusBack, kSlideSteps, kTitleMenu},
  };
  ToMainMenu();
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    Click(s.control);
    EXPECT_EQ(title->state, s.via);
    if (s.frames == 0) continue;
    EXPECT_EQ(FramesToLeave(), s.frames);
    EXPECT_EQ(title->state, s.to);
  }
  // Every return to the main menu rebuilt its buttons and reset the menu mode.
  EXPECT_EQ(title->menuMode, 0);
  EXPECT_GE(title->controls.GetSlotIndex(27), 0);
  EXPECT_LT(title->controls.GetSlotIndex(51), 0);
}

TEST_F(TitleTest, ReturningFromAMatchReopensTheModeJustPlayed) {
  struct Case {
    int mode, type, returnVS, state;
  };
  const Case cases[] = {
      {kModeStory, 1, 0, kTitleStory},      {kModeStage, 1, 0, kTitleStageList},
      {kModeClassic, 1, 0, kTitleClassic},  {kModeVersus, 0, 1, kTitleVersus},
      {kModeVersus, 0, 0, kTitleStart},     {0, 0, 0, kTitleStart},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode * 10 + c.returnVS);
    delete title;
    title = new CTitle();
    g_Proc = title;
    g_SelectGameMode = c.mode, g_SelectGameType = c.type, g_ReturnVS = c.returnVS;
    title->Init();
    EXPECT_EQ(title->state, c.state);
    EXPECT_EQ(g_ReturnVS, 0);
  }
}

TEST_F(TitleTest, BackKeyClosesTheTopmostThingFirst) {
  ToMainMenu();
  // Main menu: the exit dialog opens, a second back closes it.
  title->BackKey();
  EXPECT_TRUE(title->exitShown);
  title->BackKey();
  EXPECT_FALSE(title->exitShown);
  EXPECT_EQ(title->state, kTitleMenu);

  // A dialog goes before the difficulty buttons, which go before the menu.
  Click(27);
  title->dialogs.OpenSpeech(1, "hello");
  title->BackKey();
  EXPECT_FALSE(title->dialogs.IsOpen());
  EXPECT_TRUE(title->levelSelectShown);
  title->BackKey();
  EXPECT_FALSE(title->levelSelectShown);
  EXPECT_FALSE(title->exitShown);

  // In a menu the back key is that menu's back button.
  struct Case {
    int control, rest, back;
  };
  const Case cases[] = {{25, kTitleStageMenu, kTitleStageMenuBack},
                        {26, kTitleClassic, kTitleClassicBack},
                        {24, kTitleStory, kTitleStoryBack}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    Click(c.control);
    while (title->state != c.rest) title->Process();
    EXPECT_EQ(title->BackKey(), 1);
    EXPECT_EQ(title->state, c.back);
    while (title->state != kTitleMenu) title->Process();
  }
}

TEST_F(TitleTest, OrientationChangeLaysTheShownControlsOutAgain) {
  ToMainMenu();
  title->BackKey();  // exit dialog open as well
  Landscape();
  title->SendMess(18, 0, 0, 0);
  Point2D story = title->controls.GetPos(24), versus = title->controls.GetPos(27);
  EXPECT_FLOAT_EQ(story.x, 400);
  EXPECT_FLOAT_EQ(story.y, 580);
  EXPECT_FLOAT_EQ(versus.x, 880);
  EXPECT_FLOAT_EQ(versus.y, 315);
  Point2D leave = title->overlay.GetPos(72);
  EXPECT_FLOAT_EQ(leave.x, 740);
  EXPECT_FLOAT_EQ(leave.y, 520);
  Portrait();
  title->SendMess(18, 0, 0, 0);
  story = title->controls.GetPos(24);
  EXPECT_FLOAT_EQ(story.x, 360);
  EXPECT_FLOAT_EQ(story.y, 640);
}

TEST_F(TitleTest, AnOrientationChangeDuringTheStorySlideMovesTheMapBackButton) {
  ToMainMenu();
  Click(24);
  title->Process();
  ASSERT_EQ(title->state, kTitleToStory);
  Landscape();
  title->SendMess(18, 0, 0, 0);
  ASSERT_TRUE(RunUntil(kTitleStory));
  const Point2D back = title->controls.GetPos(48);
  EXPECT_FLOAT_EQ(back.x, 1220);  // (APP_WC + 580, APP_HC - 200)
  EXPECT_FLOAT_EQ(back.y, 160);
  EXPECT_GE(title->StoryScroll(), -kStoryScrollMaxLandscape);
}

// Turning the screen on the story map keeps the player's node in view.
TEST_F(TitleTest, TurningTheStoryMapKeepsThePlayersNodeOnScreen) {
  ToMainMenu();
  Click(24);
  ASSERT_TRUE(RunUntil(kTitleStory));
  const int last = g_FileManager ? g_FileManager->GetLastPlayStage(1, 0) : 1;
  for (bool land : {true, false}) {
    if (land) Landscape();
    else Portrait();
    title->SendMess(18, 0, 0, 0);
    const int y = StoryNodeY(last - 1, title->StoryScroll());
    EXPECT_GT(y, 0) << "landscape " << land;
    EXPECT_LT(y, APP_HEIGHT) << "landscape " << land;
  }
}

// A story stage opens the match rules' mission popup over the map: close
// closes it, start starts the match at its ready.
TEST_F(TitleTest, StoryStagesOpenTheMissionPopupOverTheMap) {
  if (!g_MainGameUICtrl) g_MainGameUICtrl = new CGameMainUI();
  ToMainMenu();
  Click(24);
  ASSERT_TRUE(RunUntil(kTitleStory));
  g_ClearAdventureStage[1] = 1;
  g_TitleLoadedMap = kMapStory;  // the story file's first record, as loaded
  g_LoadMapCnt = 1;
  g_LoadMapData[0] = {};
  g_LoadMapData[0].puzzleType = kPuzzleTetris;
  g_LoadMapData[0].missionKind[0] = 2;
  g_LoadMapData[0].missionA[0] = 100;
  title->SelectStoryStage(1);
  ASSERT_EQ(g_MainGameUICtrl->GetState(), kWindowMission);
  EXPECT_FALSE(title->dialogs.IsOpen());
  title->SendMess(0, 13, kUIEventClicked, 0);  // the tip, then back
  EXPECT_TRUE(g_MainGameUICtrl->tipShown);
  title->BackKey();
  EXPECT_FALSE(g_MainGameUICtrl->tipShown);
  title->SendMess(0, 11, kUIEventClicked, 0);
  EXPECT_FALSE(g_MainGameUICtrl->isWindow());
  EXPECT_EQ(NextState, -1);
  title->SelectStoryStage(1);
  title->SendMess(0, 12, kUIEventClicked, 0);
  EXPECT_FALSE(g_MainGameUICtrl->isWindow());
  EXPECT_EQ(NextState, kProcGame);
  EXPECT_EQ(g_PassShowMission, 1);
  NextState = -1;
  g_PassShowMission = 0;
}

TEST_F(TitleTest, KeysReachEveryMenuAndPressWhatATapPresses) {
  if (!g_MainGameUICtrl) g_MainGameUICtrl = new CGameMainUI();
  auto keys = [this](std::initializer_list<const char*> names) {
    for (const char* n : names) title->KeyDown(n);
  };
  ToMainMenu();
  // The exit dialog takes the keys from the menu; its first button stays.
  title->BackKey();
  keys({"Return"});
  EXPECT_FALSE(title->exitShown);
  EXPECT_EQ(title->state, kTitleMenu);
  // Versus: the fourth menu button opens the levels, the second level starts
  // the roulette, and its back button (the last item) leaves it.
  keys({"Right", "Right", "Right", "Right", "Return"});
  ASSERT_TRUE(title->levelSelectShown);
  keys({"Right", "Right", "Return"});
  EXPECT_EQ(g_PvpLevel, 2);
  ASSERT_TRUE(RunUntil(kTitleVersus));
  keys({"Left", "Return"});
  EXPECT_EQ(title->state, kTitleVersusBack);
  ASSERT_TRUE(RunUntil(kTitleMenu));
  // Stage mode: the sixth rule set, then the grid opens on its stage 1.
  g_ClearStageModeStage[kStageModeBlock * 5 + 1] = 1;
  keys({"Right", "Right", "Return"});
  ASSERT_TRUE(RunUntil(kTitleStageMenu));
  keys({"Right", "Right", "Right", "Right", "Right", "Right", "Return"});
  ASSERT_TRUE(RunUntil(kTitleStageList));
  EXPECT_EQ(title->stagePuzzle, 6);
  keys({"Return"});
  EXPECT_EQ(NextState, kProcGame);
  EXPECT_EQ(PendingMatchSetup().type, 6);
  EXPECT_EQ(PendingMatchSetup().stage, 1);
  NextState = -1;
  // Classic: its back button is the last item.
  title->BackKey();
  ASSERT_TRUE(RunUntil(kTitleStageMenu));
  title->BackKey();
  ASSERT_TRUE(RunUntil(kTitleMenu));
  keys({"Right", "Right", "Right", "Return"});
  ASSERT_TRUE(RunUntil(kTitleClassic));
  keys({"Left", "Return"});
  EXPECT_EQ(title->state, kTitleClassicBack);
  ASSERT_TRUE(RunUntil(kTitleMenu));
  // The story map: a press on the stage last played opens its mission
  // popup, whose first button starts it.
  g_ClearAdventureStage[1] = 1;
  keys({"Right", "Return"});
  ASSERT_TRUE(RunUntil(kTitleStory));
  g_TitleLoadedMap = kMapStory;
  g_LoadMapCnt = 1;
  g_LoadMapData[0] = {};
  g_LoadMapData[0].puzzleType = kPuzzleTetris;
  g_LoadMapData[0].missionKind[0] = 2;
  keys({"Return"});
  ASSERT_TRUE(g_MainGameUICtrl->isWindow());
  keys({"Return"});
  EXPECT_FALSE(g_MainGameUICtrl->isWindow());
  EXPECT_EQ(NextState, kProcGame);
  NextState = -1;
  g_PassShowMission = 0;
}

TEST_F(TitleTest, DialogsAndTheDailyRewardTakeTheKeysBeforeTheMenu) {
  ToMainMenu();
  title->CreateReward();
  title->KeyDown("Return");  // its close badge, not the story button
  EXPECT_FALSE(title->rewardShown);
  EXPECT_EQ(title->state, kTitleMenu);
  // A yes/no board: Right moves to no, which closes it unanswered.
  title->dialogs.OpenBoard(7, "sure?", true);
  title->KeyDown("Right");
  title->KeyDown("Right");
  title->KeyDown("Return");
  EXPECT_FALSE(title->dialogs.IsOpen());
  EXPECT_EQ(title->state, kTitleMenu);
  // A speech box: the first press shows the text, the second closes it.
  title->dialogs.OpenSpeech(1, "hello");
  title->KeyDown("Return");
  EXPECT_TRUE(title->dialogs.IsOpen());
  title->KeyDown("Return");
  EXPECT_FALSE(title->dialogs.IsOpen());
  EXPECT_EQ(title->state, kTitleMenu);
}

TEST_F(TitleTest, LeavingFromTheExitDialogAsksTheHostToQuit) {
  ToMainMenu();
  title->BackKey();
  Click(73);
  EXPECT_FALSE(title->exitShown);
  EXPECT_FALSE(g_ExitSet);
  title->BackKey();
  Click(72);
  EXPECT_TRUE(g_ExitSet);
}

TEST_F(TitleTest, MissingRuleSetsAndLockedStagesAnswerWithAToast) {
  ToMainMenu();
  Click(25);
  while (title->state != kTitleStageMenu) title->Process();
  // A rule set without its engine (if any is left) says so and stays.
  for (int type = 1; type <= 6; ++type) {
    if (IsPuzzleAvailable(type)) continue;
    title->notice = nullptr;
    Click(33 + type);
    EXPECT_EQ(title->state, kTitleStageMenu) << type;
    EXPECT_NE(title->notice, nullptr) << type;
  }
  // A locked stage of the grid and a locked story node toast alike.
  title->stagePuzzle = 1;
  title->notice = nullptr;
  g_ClearStageModeStage[kStageModeBlock * 0 + 50] = 0;
  title->SelectStageModeStage(50);
  ASSERT_NE(title->notice, nullptr);
  const std::string stageToast = title->notice;
  title->notice = nullptr;
  g_ClearAdventureStage[200] = 0;
  title->SelectStoryStage(200);
  ASSERT_NE(title->notice, nullptr);
  EXPECT_EQ(stageToast, title->notice);
  Click(40);
  while (title->state != kTitleMenu) title->Process();
  Click(26);
  while (title->state != kTitleClassic) title->Process();
  Click(41);
  EXPECT_EQ(NextState, kProcGame);
  EXPECT_EQ(g_SelectGameMode, kModeClassic);
  EXPECT_EQ(g_SelectGameType, 1);
}

TEST_F(TitleTest, PartnerScreenOpensOnOneLineWithGoLitAndCommitsOnConfirmation) {
  g_SelectPlayer = -1;
  std::memset(g_GetGame, 0, sizeof g_GetGame);
  std::memset(g_StoryModePuzzleSet, 0, sizeof g_StoryModePuzzleSet);
  title->Init();
  while (title->state != kTitlePartner) title->Process();
  Run(kPartnerInFrames);
  // No box to tap through: the first partner stands picked and GO is live.
  EXPECT_FALSE(title->dialogs.IsOpen());
  EXPECT_EQ(title->partnerChoice, 0);
  EXPECT_TRUE(title->controls.GetEnable(53));
  // The whole welcome stays behind the "?", and reading it keeps the pick.
  title->partnerChoice = 1;
  Click(81);
  ASSERT_EQ(title->dialogs.Count(), 4);
  EXPECT_STREQ(title->dialogs.TopText(), "Welcome!<R>Please select a character!");
  // Each box: the first touch finishes the text, the second dismisses it.
  for (int i = 0; i < 8; ++i) title->TouchIn(10, 10, 0), title->TouchOut(10, 10, 0);
  EXPECT_FALSE(title->dialogs.IsOpen());
  EXPECT_EQ(title->partnerChoice, 1);
  title->partnerChoice = 0;

  title->TouchIn(600, 700, 0);  // right of the centred second row: no change
  EXPECT_EQ(title->partnerChoice, 0);
  // Partner 3 brings the magic-drop rule set: taken once its engine exists,
  // before that refused with a notice, so a new player cannot end up with
  // nothing playable.
  title->TouchIn(200, 700, 0);
  title->TouchOut(200, 700, 0);
  if (IsRuleSetPlayable(kPuzzleMagicDrop)) {
    EXPECT_EQ(title->partnerChoice, 3);
  } else {
    EXPECT_EQ(title->partnerChoice, 0);
    EXPECT_STREQ(title->notice, "This puzzle is coming soon");
    title->partnerChoice = 3;
  }
  title->Process();
  EXPECT_TRUE(title->controls.GetEnable(53));
  Click(53);
  ASSERT_TRUE(title->dialogs.IsOpen());
  EXPECT_EQ(title->dialogs.TopId(), 7);
  title->SendMess(1, 7, 0, 0);
  EXPECT_STREQ(title->dialogs.TopText(), "Thank You! Let's go!");
  title->SendMess(1, 8, 0, 0);
  EXPECT_EQ(title->state, kTitleMenu);
  EXPECT_EQ(g_SelectPlayer, 3);
  EXPECT_EQ(g_UserSelectPuzzleIdx, 3);
  EXPECT_EQ(g_GetGame[4], 1);
  EXPECT_EQ(g_StoryModePuzzleSet[0], 4);
}

TEST_F(TitleTest, PartnerConfirmationGoesThroughThePopupLayer) {
  CPopupCtrl popups;
  g_PopupCtrl = &popups;
  g_SelectPlayer = -1;
  title->Init();
  while (title->state != kTitlePartner) title->Process();
  Run(kPartnerInFrames);
  EXPECT_EQ(popups.GetPopupCount(), 0);
  EXPECT_EQ(title->partnerChoice, 0);
  title->TouchIn(400, 700, 0);  // partner 4: chosen only once puzzle 5 can be played
  title->TouchOut(400, 700, 0);
  EXPECT_EQ(title->partnerChoice, IsPuzzleAvailable(5) ? 4 : 0);
  title->partnerChoice = 4;
  Click(53);
  ASSERT_EQ(popups.GetPopupCount(), 1);
  EXPECT_EQ(popups.GetPopup(0)->id, 7);
  Click(9000);  // the yes button of popup 0, relayed to the layer
  ASSERT_EQ(popups.GetPopupCount(), 1);
  EXPECT_EQ(popups.GetPopup(0)->id, 8);
  popups.touchIn(10, 10);
  EXPECT_FALSE(popups.isPopCtrl());
  EXPECT_EQ(title->state, kTitleMenu);
  EXPECT_EQ(g_SelectPlayer, 4);
  g_PopupCtrl = nullptr;
}

TEST(TitleRules, PartnerBoxesInBothOrientations) {
  struct Case {
    bool landscape;
    int x, y, partner;
  };
  const Case cases[] = {
      {true, 61, 191, 0},   {true, 60, 300, -1},   {true, 276, 469, 0},  {true, 277, 300, -1},
      {true, 295, 300, 1},  {true, 600, 300, 2},   {true, 800, 300, 3},  {true, 1212, 300, 4},
      {true, 1100, 470, -1}, {true, 1100, 190, -1}, {false, 15, 222, 0}, {false, 14, 300, -1},
      {false, 300, 400, 1}, {false, 500, 400, 2},  {false, 300, 501, -1}, {false, 300, 526, -1},
      {false, 300, 831, -1},
      // The portrait second row is centred under the first: 131..351, 365..585.
      {false, 100, 700, -1}, {false, 131, 700, -1}, {false, 132, 552, 3}, {false, 351, 700, -1},
      {false, 300, 700, 3},  {false, 366, 830, 4},  {false, 584, 700, 4}, {false, 585, 700, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PartnerAt(c.x, c.y, c.landscape), c.partner)
        << (c.landscape ? "landscape " : "portrait ") << c.x << "," << c.y;
  // Both portrait rows share one centre line.
  auto centre = [](int p) {
    int left, top, w, h;
    EXPECT_TRUE(PartnerBox(p, false, &left, &top, &w, &h));
    return left + w / 2.0f;
  };
  EXPECT_FLOAT_EQ((centre(0) + centre(2)) / 2, (centre(3) + centre(4)) / 2);
  int left, top, w, h;
  EXPECT_FALSE(PartnerBox(5, false, &left, &top, &w, &h));
  EXPECT_FALSE(PartnerBox(-1, true, &left, &top, &w, &h));
}

TEST(TitleRules, StoryStageChoiceFollowsTheChapterPuzzles) {
  std::memset(g_StoryModePuzzleSet, 0, sizeof g_StoryModePuzzleSet);
  g_StoryModePuzzleSet[0] = 2;
  struct Case {
    int t, kind, record;
  };
  // Chapter 1 has no puzzle yet.
  const Case before[] = {{1, kStoryPickStage, 11}, {10, kStoryPickStage, 20},
                         {11, kStoryPickOffer, 0}, {15, kStoryPickOffer, 0},
                         {51, kStoryPickStage, 51}, {300, kStoryPickStage, 300},
                         {0, kStoryPickNone, 0},   {301, kStoryPickNone, 0}};
  for (const Case& c : before) {
    const StoryPick p = PickStoryStage(c.t);
    EXPECT_EQ(p.kind, c.kind) << c.t;
    EXPECT_EQ(p.selectStage, c.record) << c.t;
  }
  g_StoryModePuzzleSet[1] = 3;
  for (int t = 11; t <= 20; ++t) EXPECT_EQ(PickStoryStage(t).selectStage, 10 + t) << t;
  EXPECT_EQ(PickStoryStage(51).selectStage, 51);
  EXPECT_EQ(PickStoryStage(15).showStage, 15);
  // A chapter puzzle outside 1..5 (a damaged save) selects nothing.
  g_StoryModePuzzleSet[2] = 9;
  EXPECT_EQ(PickStoryStage(21).kind, kStoryPickNone);
}

TEST_F(TitleTest, StoryStageElevenWithoutAPuzzleOpensTheOfferAndAPickUnlocksIt) {
  if (!g_MainGameUICtrl) g_MainGameUICtrl = new CGameMainUI();
  ToMainMenu();
  Click(24);
  while (title->state != kTitleStory) title->Process();
  g_ClearAdventureStage[11] = 1;
  title->SelectStoryStage(11);
  ASSERT_TRUE(title->offerShown);
  EXPECT_EQ(title->offerCount, 4);  // types 2..5; type 1 is the partner's
  EXPECT_EQ(title->offerList[0], 2);
  EXPECT_TRUE(title->dialogs.IsOpen());
  // A locked stage does nothing at all.
  title->offerShown = false;
  title->dialogs.CloseAll();
  title->SelectStoryStage(12);
  EXPECT_FALSE(title->offerShown);
  EXPECT_FALSE(title->dialogs.IsOpen());

  // The flight of a picked icon ends in the unlock.
  title->SelectStoryStage(11);
  title->dialogs.CloseAll();
  title->offerAnim = 1000;
  title->offerPicked = 1;  // type 3
  title->offerMoving = true;
  Run(10);
  EXPECT_FALSE(title->offerShown);
  EXPECT_EQ(g_StoryModePuzzleSet[1], 3);
  EXPECT_EQ(g_StoryModeStep, 1);
  EXPECT_EQ(g_GetGame[3], 1);
  // The first new puzzle completes achievement 14 (with its banner); 15 to
  // 17 count towards two, three and four.
  EXPECT_EQ(g_AchieveState[14], 100);
  EXPECT_EQ(g_AchievePopupIdx, 14);
  EXPECT_EQ(g_AchieveState[15], 1);
}

TEST(TitleRules, StoryNodesAndTheirTapBoxes) {
  const float scroll = -kStoryScrollMaxPortrait;
  for (int i : {0, 1, 7, 8, 150}) {
    const int x = StoryNodeX(i, 360), y = StoryNodeY(i, scroll);
    EXPECT_EQ(StoryNodeAt(x, y, scroll, 360), i) << i;
  }
  EXPECT_EQ(StoryNodeX(3, 360), 360 + 222);
  EXPECT_EQ(StoryNodeX(7, 360), 360 + 222 - 448);
  EXPECT_EQ(StoryNodeAt(StoryNodeX(0, 360) + 60, StoryNodeY(0, scroll), scroll, 360), -1);
  // The first stage is on screen when it is the newest; the scroll stays in range.
  EXPECT_FLOAT_EQ(StoryScrollStart(1, 640, false), -kStoryScrollMaxPortrait);
  EXPECT_FLOAT_EQ(StoryScrollStart(300, 640, false), 0);
  EXPECT_FLOAT_EQ(StoryScrollStart(100, 640, false), 640 + 7500 - 22935);
}

TEST(TitleRules, StageGridTapsMapToStages) {
  struct Case {
    bool landscape;
    int x, y;
    float scroll;
    int stage;
  };
  const Case cases[] = {
      {false, 71, 296, 0, 1},      {false, 70, 296, 0, 0},      {false, 187, 296, 0, 2},
      {false, 639, 994, 0, 30},    {false, 640, 400, 0, 0},     {false, 71, 296, -118, 6},
      {false, 639, 994, -1652, 100}, {false, 360, 995, 0, 0},    {true, 351, 130, 0, 1},
      {true, 929, 682, 0, 25},     {true, 350, 130, 0, 0},      {true, 351, 130, -1770, 76},
      {true, 640, 130, 0, 3},  // the middle column sits on the screen's centre line
  };
  for (const Case& c : cases)
    EXPECT_EQ(StageGridAt(c.x, c.y, c.scroll, c.landscape), c.stage)
        << (c.landscape ? "landscape " : "portrait ") << c.x << "," << c.y << " @" << c.scroll;
  EXPECT_FLOAT_EQ(StageGridScrollStart(1, false), 0);
  EXPECT_FLOAT_EQ(StageGridScrollStart(12, false), -236);
  EXPECT_FLOAT_EQ(StageGridScrollStart(100, false), -kGridScrollMaxPortrait);
}

TEST_F(TitleTest, StageGridTakesOnlyShortTapsOnOpenStages) {
  ToMainMenu();
  Click(25);
  while (title->state != kTitleStageMenu) title->Process();
  Click(34);
  while (title->state != kTitleStageList) title->Process();
  title->controls.SetSlingPos(49, kUIAxisY, 0);
  // The stage file counts as loaded, so only the tap rules decide.
  g_TitleLoadedMap = 1;
  g_LoadMapCnt = 100;
  auto tap = [&](int x0, int y0, int x1, int y1) {
    title->TouchIn(x0, y0, 0);
    title->TouchMove(x1, y1, 0);
    title->TouchOut(x1, y1, 0);
  };
  tap(200, 350, 200, 350);  // stage 2: locked
  EXPECT_EQ(NextState, -1);
  tap(100, 350, 105, 350);  // stage 1, dragged 5 px
  EXPECT_EQ(NextState, -1);
  tap(100, 350, 104, 346);  // stage 1, within 4 px
  EXPECT_EQ(NextState, kProcGame);
  EXPECT_EQ(g_SelectGameMode, kModeStage);
  EXPECT_EQ(g_SelectGameType, 1);
  EXPECT_EQ(g_SelectStage, 1);
  EXPECT_EQ(g_ShowStoryStage, 0);
}

TEST(TitleRules, VersusStageDrawFollowsTheUnlockedPuzzles) {
  struct Case {
    const char* what;
    uint8_t game[kGetGameSize];
    int count;
    int stages[10];
  };
  const Case cases[] = {
      {"only 2", {0, 0, 1, 0, 0, 0}, 7, {1, 2, 3, 4, 8, 9, 10}},
      {"only 1", {0, 1, 0, 0, 0, 0}, 8, {1, 2, 3, 4, 5, 6, 7, 10}},
      {"only 5", {0, 0, 0, 0, 0, 1}, 8, {1, 2, 3, 4, 5, 6, 7, 10}},
      {"1 and 3", {0, 1, 0, 1, 0, 0}, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"only 6", {0, 0, 0, 0, 0, 0, 1}, 7, {1, 2, 3, 4, 8, 9, 10}},
  };
  for (const Case& c : cases) {
    int out[10] = {};
    ASSERT_EQ(VersusCandidates(c.game, out), c.count) << c.what;
    for (int i = 0; i < c.count; ++i) EXPECT_EQ(out[i], c.stages[i]) << c.what << " #" << i;
  }
}

TEST(TitleRules, VersusPuzzleFitsStagesFiveToNine) {
  struct Case {
    const char* what;
    int stage, puzzle;
    uint8_t game[kGetGameSize];
    int fitted;
  };
  const Case cases[] = {
      {"stage 5 takes 1", 5, 2, {0, 1, 0, 1, 0, 0}, 0},
      {"stage 6 takes 5 without 1", 6, 1, {0, 0, 1, 0, 0, 1}, 4},
      {"stage 7 keeps a fitting 5", 7, 4, {0, 1, 0, 0, 0, 1}, 4},
      {"stage 7 without 1 or 5 keeps it", 7, 1, {0, 0, 1, 0, 0, 0}, 1},
      {"stage 8 takes the first colour puzzle", 8, 0, {0, 1, 0, 1, 1, 0}, 2},
      {"stage 9 from 5", 9, 4, {0, 0, 1, 0, 0, 1}, 1},
      {"stage 8 without colour puzzles keeps it", 8, 0, {0, 1, 0, 0, 0, 1}, 0},
      {"stage 4 keeps anything", 4, 3, {0, 1, 0, 0, 1, 0}, 3},
  };
  for (const Case& c : cases) EXPECT_EQ(FitVersusPuzzle(c.stage, c.puzzle, c.game), c.fitted) << c.what;

  const uint8_t all[kGetGameSize] = {0, 1, 1, 1, 1, 1};
  EXPECT_TRUE(VersusPuzzleAllowed(5, 0, all));
  EXPECT_FALSE(VersusPuzzleAllowed(5, 1, all));
  EXPECT_TRUE(VersusPuzzleAllowed(8, 3, all));
  EXPECT_FALSE(VersusPuzzleAllowed(9, 4, all));
  const uint8_t one[kGetGameSize] = {0, 1};
  EXPECT_FALSE(VersusPuzzleAllowed(1, 2, one));  // locked
  // The capsules have nothing to unlock and may be picked where any rule
  // set may; the row has an icon for each of the six.
  EXPECT_TRUE(VersusPuzzleAllowed(1, kPuzzleDoctor - 1, one));
  EXPECT_FALSE(VersusPuzzleAllowed(6, kPuzzleDoctor - 1, all));
  EXPECT_FALSE(VersusPuzzleAllowed(1, kVersusPuzzles, all));
  for (bool land : {false, true})
    for (int i = 0; i < kVersusPuzzles; ++i) {
      int x, y, w, h;
      ASSERT_TRUE(VersusIconBox(i, land, &x, &y, &w, &h));
      EXPECT_EQ(VersusIconAt(x + w / 2, y + h / 2, land), i);
      EXPECT_LE(x + w, land ? 1280 : 720);
    }
  for (int r : {0, 1, 2, 7}) {
    EXPECT_EQ(VersusOpponentPuzzle(6, r), 0);
    EXPECT_GE(VersusOpponentPuzzle(8, r), 1);
    EXPECT_LE(VersusOpponentPuzzle(9, r), 3);
  }
}

TEST_F(TitleTest, VersusRouletteDrawsTheOpponentAndStartsAfterTheCountdown) {
  ToMainMenu();
  g_LoadMapCnt = 10;
  g_TitleLoadedMap = kMapVersus;
  Click(27);
  Click(75);
  EXPECT_EQ(g_PvpLevel, 2);
  EXPECT_FALSE(title->levelSelectShown);
  EXPECT_EQ(g_SelectGameMode, kModeVersus);
  EXPECT_GE(g_SelectStage, 1);
  EXPECT_LE(g_SelectStage, 10);
  EXPECT_NE(g_SelectStage, 8);  // only puzzle 1 is unlocked
  EXPECT_NE(g_SelectStage, 9);
  while (title->state != kTitleVersus) title->Process();
  Run(399);
  EXPECT_GE(title->anim[13], 0);
  EXPECT_EQ(NextState, -1);
  Run(FIXFRAME * 11 + kVersusCountdownStart - 399);
  EXPECT_EQ(NextState, kProcGame);
  EXPECT_EQ(g_UserSelectPuzzleIdx, 0);
  EXPECT_EQ(g_OppSelectPuzzleIdx, title->anim[13]);
}

// "2 PLAYERS": player 2 picks board 1's rule set in the scene, by their keys
// or a tap on their puzzle; the draw stops on that pick and the match starts
// with two players. A level chosen again is the computer's match.
TEST_F(TitleTest, TwoPlayersPickBoardOnesRuleSetAndStartATwoPlayerMatch) {
  for (int t = 1; t <= 5; ++t) g_GetGame[t] = 1;
  ToMainMenu();
  g_LoadMapCnt = 10;
  g_TitleLoadedMap = kMapVersus;
  Click(27);
  Click(kVersusTwoPlayersButton);
  EXPECT_FALSE(title->levelSelectShown);
  EXPECT_TRUE(VersusTwoPlayers());
  EXPECT_EQ(g_PvpLevel, kTwoPlayerLevel);
  ASSERT_TRUE(RunUntil(kTitleVersus));
  EXPECT_FALSE(title->SecondPlayerKey("Left"));  // player 1's keys stay the menu's
  Run(400);
  const int drawn = title->anim[13];
  EXPECT_EQ(drawn, SecondVersusPuzzle());
  EXPECT_TRUE(VersusPuzzleAllowed(g_SelectStage, drawn, g_GetGame));
  EXPECT_TRUE(title->SecondPlayerKey("D"));
  int allowed = 0;
  for (int i = 0; i < kVersusPuzzles; ++i) allowed += VersusPuzzleAllowed(g_SelectStage, i, g_GetGame);
  if (allowed > 1) EXPECT_NE(title->anim[13], drawn);
  EXPECT_TRUE(VersusPuzzleAllowed(g_SelectStage, title->anim[13], g_GetGame));
  EXPECT_TRUE(title->SecondPlayerKey("A"));
  EXPECT_EQ(title->anim[13], drawn);  // and back
  int x, y, w, h;
  SecondVersusIconBox(false, &x, &y, &w, &h);
  title->TouchIn(x + w / 2, y + h / 2, 0);
  EXPECT_EQ(title->anim[13], SecondVersusPuzzle());
  const int picked = title->anim[13];
  Run(FIXFRAME * 11 + kVersusCountdownStart);
  EXPECT_EQ(NextState, kProcGame);
  EXPECT_TRUE(PendingMatchSetup().twoPlayers);
  EXPECT_EQ(PendingMatchSetup().oppType, picked + 1);
  EXPECT_EQ(PendingMatchSetup().level, kTwoPlayerLevel);

  // Against the computer again.
  NextState = -1;
  delete title;
  title = new CTitle();
  g_Proc = title;
  ToMainMenu();
  Click(27);
  Click(76);
  EXPECT_FALSE(VersusTwoPlayers());
  ASSERT_TRUE(RunUntil(kTitleVersus));
  EXPECT_FALSE(title->SecondPlayerKey("D"));
}

// On a touch-only host in portrait "2 PLAYERS" asks for a sideways screen
// and leaves the level list up; a key heard (a keyboard, a pad) or a
// sideways screen lets it start.
TEST_F(TitleTest, TwoPlayersInPortraitNeedKeysOrASidewaysScreen) {
  struct Case {
    bool landscape, keys, starts;
  } cases[] = {{false, false, false}, {false, true, true}, {true, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.landscape ? "landscape" : "portrait") + (c.keys ? " keys" : " touch"));
    delete title;
    title = new CTitle();
    g_Proc = title;
    if (c.landscape) Landscape();
    SetKeysAtHand(c.keys);
    ToMainMenu();
    Click(27);
    Click(kVersusTwoPlayersButton);
    EXPECT_EQ(VersusTwoPlayers(), c.starts);
    EXPECT_EQ(title->levelSelectShown, !c.starts);
    EXPECT_EQ(title->notice != nullptr && std::string(title->notice) == "Turn the screen sideways for two players",
              !c.starts);
    Portrait();
  }
  SetKeysAtHand(false);
  TitleKeyEvent("Down", true);
  EXPECT_TRUE(KeysAtHand());
  TitleKeyEvent("Down", false);
}

// Player 2's keys (their pad) step the menus' focus as player 1's do; in
// the versus scene their sideways keys still step their own pick.
TEST_F(TitleTest, PlayerTwosKeysStepTheMenusFocus) {
  const int savedState = g_ProcState;
  g_ProcState = kProcTitle;  // the host's key hook reaches the title
  ToMainMenu();
  TitleKeyEvent("Down", true);
  TitleKeyEvent("Down", true);
  const int byArrows = title->sceneFocus.index;
  ASSERT_GE(byArrows, 0);
  delete title;
  title = new CTitle();
  g_Proc = title;
  ToMainMenu();
  TitleKeyEvent("S", true);
  TitleKeyEvent("S", true);
  EXPECT_EQ(title->sceneFocus.index, byArrows);
  // "F" presses what the focus is on, as Return does.
  TitleKeyEvent("F", true);
  EXPECT_NE(title->state, kTitleMenu);
  g_ProcState = savedState;
}

TEST_F(TitleTest, AnUnplayableVersusDrawWaitsBeforeTheCountdownUntilThePlayerSwitches) {
  // Only one puzzle unlocked, and its engine is not built: the draw cannot
  // be played, so no countdown may run out into nothing.
  int unbuilt = 0;
  for (int type : {5, 4, 3, 2})
    if (!unbuilt && !IsPuzzleAvailable(type)) unbuilt = type;
  if (!unbuilt) GTEST_SKIP() << "every rule set the versus menu offers can be played";
  g_GetGame[1] = 0;
  g_GetGame[unbuilt] = 1;
  g_SelectPlayer = g_UserSelectPuzzleIdx = unbuilt - 1;
  ToMainMenu();
  g_LoadMapCnt = 10;
  g_TitleLoadedMap = kMapVersus;
  Click(27);
  Click(74);
  ASSERT_TRUE(RunUntil(kTitleVersus));
  EXPECT_EQ(title->vsPuzzle, unbuilt - 1);
  Run(FIXFRAME * 11 + kVersusCountdownStart + 100);
  EXPECT_EQ(NextState, -1);
  EXPECT_EQ(title->subTimer, kVersusCountdownStart - 1);  // held: no number shown
  EXPECT_FALSE(title->controls.GetEnable(52));
  EXPECT_STREQ(title->notice, "This match needs a puzzle that is coming soon");
  // Puzzle 1 becomes available; tapping its icon starts the countdown.
  g_GetGame[1] = 1;
  title->TouchIn(129, 1114, 0);
  title->TouchOut(129, 1114, 0);
  EXPECT_EQ(title->vsPuzzle, 0);
  Run(FIXFRAME * 11);
  EXPECT_EQ(NextState, -1);
  Run(2);
  EXPECT_EQ(NextState, kProcGame);
  EXPECT_EQ(g_UserSelectPuzzleIdx, 0);
}

// The title against the silent audio backend, with the generated sounds.
class TitleSoundTest : public TitleTest {
 protected:
  void SetUp() override {
    oldRoot = engine::AssetRoot();
    engine::SetAssetRoot(SIXFOLD_ASSETS);
    engine::SetAudio(engine::CreateSilentAudio());
    g_GameOption[0] = g_GameOption[1] = 1;
    g_Sound = &sound;
    sound.Load(1, "1_click");
    TitleTest::SetUp();  // the title loads its music into slot 0
  }
  void TearDown() override {
    TitleTest::TearDown();
    g_Sound = nullptr;
    engine::SetAssetRoot(oldRoot);
  }
  bool Clicked() {
    const int id = sound.GetEffectId(1);
    const bool changed = id != lastClick;
    lastClick = id;
    return changed;
  }
  Sound sound;
  std::string oldRoot;
  int lastClick = -1;
};

TEST_F(TitleSoundTest, TitleMusicLoopsFromTheTitleAndTapsClick) {
  ASSERT_NE(std::string(sound.GetPath(1)), "") << "generated sounds missing";
  const std::string music = sound.GetPath(0);
  const std::string tail = "/sound/0_title.mp3";
  ASSERT_GE(music.size(), tail.size());
  EXPECT_EQ(music.substr(music.size() - tail.size()), tail);
  ToMainMenu();
  EXPECT_TRUE(engine::Audio()->IsMusicPlaying());
  Clicked();

  // Buttons click on their own press (the control set's job); these taps
  // are the title's own hit tests.
  Click(24);
  ASSERT_TRUE(RunUntil(kTitleStory));
  // A story node or a grid cell is no button, yet a tap on an open one clicks
  // too; a locked one stays silent.
  title->SelectStoryStage(2);
  EXPECT_FALSE(Clicked());
  title->SelectStoryStage(1);
  EXPECT_TRUE(Clicked());
  title->dialogs.CloseAll();
  title->BackKey();
  ASSERT_TRUE(RunUntil(kTitleMenu));
  Click(25);
  ASSERT_TRUE(RunUntil(kTitleStageMenu));
  Click(34);
  ASSERT_TRUE(RunUntil(kTitleStageList));
  title->controls.SetSlingPos(49, kUIAxisY, 0);
  g_TitleLoadedMap = 1;
  g_LoadMapCnt = 100;
  Clicked();
  title->TouchIn(200, 350, 0), title->TouchOut(200, 350, 0);  // stage 2, locked
  EXPECT_FALSE(Clicked());
  title->TouchIn(100, 350, 0), title->TouchOut(100, 350, 0);  // stage 1
  EXPECT_TRUE(Clicked());
  EXPECT_EQ(NextState, kProcGame);
}

class DailyRewardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/sixfold_title_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    files.SetDirectory(dir);
    g_FileManager = &files;
    g_CurDay = 0;
    g_Gem = 0;
  }
  void TearDown() override {
    g_FileManager = nullptr;
    files.SetToday(-1, 0);
    std::filesystem::remove_all(dir);
  }
  CFileManager files;
  std::string dir;
};

TEST_F(DailyRewardTest, OncePerCalendarDayAndDaySevenWrapsToOne) {
  files.SetToday(2, 10);
  EXPECT_TRUE(GrantDailyReward());
  EXPECT_EQ(g_CurDay, 1);
  EXPECT_EQ(g_Gem, 2);
  EXPECT_FALSE(GrantDailyReward());  // the same day again
  EXPECT_EQ(g_Gem, 2);
  const int expected[] = {2, 5, 5, 8, 8, 10, 2};
  int64_t gems = 2;
  for (int d = 0; d < 7; ++d) {
    files.SetToday(2, 11 + d);
    EXPECT_TRUE(GrantDailyReward());
    gems += expected[d];
    EXPECT_EQ(g_Gem, gems) << d;
  }
  EXPECT_EQ(g_CurDay, 1);  // day 7 was followed by day 1
  // The same day of another month is another day.
  files.SetToday(3, 17);
  EXPECT_TRUE(GrantDailyReward());
  EXPECT_EQ(g_CurDay, 2);
}

TEST_F(DailyRewardTest, TheTitleOpensTheRewardWindowAndMessageSevenClosesIt) {
  Portrait();
  ResetProgress();
  files.SetToday(5, 1);
  CTitle t;
  g_Proc = &t;
  t.Init();
  EXPECT_TRUE(t.rewardShown);
  EXPECT_EQ(g_Gem, 2);
  while (t.state != kTitleMenu) t.Process();
  t.SendMess(7, 0, 0, 0);  // a reward video ended while the window is open
  EXPECT_FALSE(t.rewardShown);
  EXPECT_EQ(g_Gem, 2);
  t.SendMess(7, 0, 0, 0);  // later videos pay one gem
  EXPECT_EQ(g_Gem, 3);
  g_Proc = nullptr;
}

}  // namespace
