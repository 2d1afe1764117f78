// Match windows: the start sequence (mission popup, ready, go, play), the
// tip pages, the result sequence with its rewards and buttons by mode, the
// game-over buttons and the re-layout on an orientation change. Buttons are
// real controls over the real window sheet, so touches hit what is drawn.
#include <string>

#include "app/app_globals.h"
#include "match/game_main_ui.h"
#include "tests/match/rules_fixture.h"
#include "tests/media/media_fixture.h"
#include "title/title_globals.h"

namespace {

class WindowsTest : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    device = new mediatest::RecordingDevice();
    engine::Renderer::Init(device);
    mediatest::SetScreen(false, 720, 1280, true);
    engine::SetAssetRoot(SIXFOLD_ASSETS);
    savedGrp = g_Grp;
    g_Grp = new Graphics();
    ASSERT_EQ(g_Grp->LoadSprite(42, "pop"), 1);
    ASSERT_EQ(g_Grp->LoadSprite(47, "option"), 1);
    savedState = g_ProcState;
    g_ProcState = kProcGame;
    g_PopNewPuzzle = 0;
    g_StoryModeStep = 0;
  }
  void TearDown() override {
    g_ProcState = savedState;
    delete g_Grp;
    g_Grp = savedGrp;
    engine::Renderer::Shutdown();
    mediatest::SetScreen(false, 720, 1280, false);
    RulesTest::TearDown();
  }
  // A tap on control `id` at its position, then the frames its release
  // animation takes; true when the click reached g_Proc.
  bool Tap(int id) {
    // The middle of the button's picture: badges are drawn off their
    // position by their pivot.
    const Point2D p = ui->windowCtrl.GetPos(id);
    int sheet, frame;
    ui->windowCtrl.GetImage(id, &sheet, &frame);
    const int x = static_cast<int>(p.x) - g_Grp->GetSpriteCenterX(sheet, frame) +
                  g_Grp->GetSpriteSizeX(sheet, frame) / 2;
    const int y = static_cast<int>(p.y) - g_Grp->GetSpriteCenterY(sheet, frame) +
                  g_Grp->GetSpriteSizeY(sheet, frame) / 2;
    const size_t before = proc.sent.size();
    ui->TouchIn(x, y);
    ui->TouchOut(x, y);
    for (int i = 0; i < 10; ++i) ui->ProcessPopUP();
    for (size_t i = before; i < proc.sent.size(); ++i)
      if (proc.sent[i] == SentMess{0, id, kUIEventClicked, 0}) return true;
    return false;
  }
  // Runs the result sequence until its buttons are up (or a bound).
  int RunToButtons() {
    int frames = 0;
    while (!ui->HasButton(17) && frames < 5000) ui->ProcessPopUP(), ++frames;
    return frames;
  }
  Graphics* savedGrp = nullptr;
  int savedState = 0;
  mediatest::RecordingDevice* device = nullptr;
};

TEST_F(WindowsTest, MissionPopupThenReadyThenGoThenPlay) {
  ui->Create(kWindowMission, 0);
  ASSERT_EQ(ui->GetState(), kWindowMission);
  for (int id : {11, 12, 13}) EXPECT_TRUE(ui->HasButton(id)) << id;
  const Point2D start = ui->windowCtrl.GetPos(12);
  EXPECT_EQ(start.x, APP_WC);
  EXPECT_EQ(start.y, APP_HC + 380);
  // The start button reaches the match as control 12.
  EXPECT_TRUE(Tap(12));
  EXPECT_EQ(ui->GetState(), kWindowMission);  // the match answers it, not the window
  // A touch anywhere else starts the ready banner at once.
  EXPECT_EQ(ui->TouchIn(700, 5), 1);
  EXPECT_EQ(ui->GetState(), kWindowReady);
  for (int id : {11, 12, 13}) EXPECT_FALSE(ui->HasButton(id)) << id;
  for (int i = 0; i < 84; ++i) ui->ProcessPopUP();
  EXPECT_EQ(ui->GetState(), kWindowReady);
  ui->ProcessPopUP();
  EXPECT_EQ(ui->GetState(), kWindowGo);
  for (int i = 0; i < 60; ++i) ui->ProcessPopUP();
  EXPECT_EQ(ui->GetState(), kWindowGo);
  EXPECT_FALSE(ui->isStartGame());
  ui->ProcessPopUP();
  EXPECT_FALSE(ui->isWindow());
  EXPECT_TRUE(ui->isStartGame());
  // Touches during ready and go belong to the match.
  ui->Create(kWindowReady, 0);
  EXPECT_EQ(ui->TouchIn(300, 300), 0);
}

TEST_F(WindowsTest, ModesThatSkipTheMissionPopup) {
  const struct {
    const char* name;
    int mode;
    bool pass;
    int window;
  } cases[] = {
      {"stage", kModeStage, false, kWindowMission},
      {"story", kModeStory, false, kWindowMission},
      {"versus", kModeVersus, false, kWindowReady},
      {"classic", kModeClassic, false, kWindowReady},
      {"passed once", kModeStage, true, kWindowReady},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g_SelectGameMode = c.mode;
    g_PassShowMission = c.pass;
    ui->classicLevel = 7;
    ui->Create(kWindowMission, 0);
    EXPECT_EQ(ui->GetState(), c.window);
    EXPECT_EQ(g_PassShowMission, 0);
    if (c.mode == kModeClassic) {
      EXPECT_EQ(ui->classicLevel, 1);
    }
  }
  // Outside a match (the story map) a stray touch keeps the popup.
  g_SelectGameMode = kModeStory;
  g_ProcState = kProcTitle;
  ui->Create(kWindowMission, 0);
  ui->TouchIn(700, 5);
  EXPECT_EQ(ui->GetState(), kWindowMission);
}

TEST_F(WindowsTest, MissionPopupNamesTheChapterLessonOfAStoryStage) {
  // Story records carry the block of the puzzle a chapter plays (no=p); the
  // title reads as the map's chapter and lesson.
  const struct {
    int mode, position, record, no, sub;
    const char* title;
  } cases[] = {
      {kModeStory, 2, 2, 1, 2, "STAGE 1-2"},
      {kModeStory, 13, 33, 4, 3, "STAGE 2-3"},
      {kModeStory, 35, 15, 2, 5, "STAGE 4-5"},
      {kModeStory, 50, 10, 1, 10, "STAGE 5-10"},
      {kModeStory, 51, 51, 0, 0, "STAGE 51"},
      {kModeStage, 0, 12, 12, 0, "STAGE 12"},
  };
  for (const auto& c : cases) {
    g_SelectGameMode = c.mode;
    g_ShowStoryStage = c.position;
    g_SelectStage = c.record;
    ui->stage.stageNo = static_cast<int16_t>(c.no);
    ui->stage.stageSubNo = static_cast<int16_t>(c.sub);
    char title[48];
    ui->MissionStageTitle(title, sizeof title);
    EXPECT_STREQ(title, c.title) << "position " << c.position;
  }
}

TEST_F(WindowsTest, TipPagesAndTheirControls) {
  const struct {
    const char* name;
    int type, kind0, a0, kind1, a1;
    int pages;
  } cases[] = {
      {"one mission", kPuzzleTetris, 1, 1, 0, 0, 1},
      {"two kinds", kPuzzleTetris, 1, 2, 2, 500, 2},
      {"same kind twice", kPuzzleTetris, 1, 2, 1, 3, 1},
      {"hexa target cells are kind 7", kPuzzleHexa, 7, 5, 4, 10, 1},
      {"hexa colour 8 is a plain colour", kPuzzleHexa, 7, 5, 4, 8, 2},
      {"chain-pair special colour", kPuzzlePuyo, 7, 5, 4, 8, 1},
      {"plain colour differs from 7", kPuzzleHexa, 7, 5, 4, 2, 2},
      {"magic special colour", kPuzzleMagicDrop, 4, 11, 7, 3, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui->stage.puzzleType = static_cast<int16_t>(c.type);
    Mission(0, c.kind0, c.a0, 1);
    Mission(1, c.kind1, c.a1, 1);
    ui->Create(kWindowMission, 0);
    EXPECT_EQ(ui->tipPages, c.pages);
    ui->CreateTip();
    EXPECT_TRUE(ui->tipShown);
    EXPECT_TRUE(ui->HasButton(14));
    EXPECT_EQ(ui->HasButton(15), c.pages == 2);
    EXPECT_EQ(ui->HasButton(16), c.pages == 2);
    if (c.pages == 2) {
      // "1" (frame 20, on the left) opens the first page, "2" the second.
      int sheet, frame;
      ui->windowCtrl.GetImage(15, &sheet, &frame);
      EXPECT_EQ(frame, 20);
      EXPECT_LT(ui->windowCtrl.GetPos(15).x, ui->windowCtrl.GetPos(16).x);
    }
    // While the tip is up a stray touch does not start play.
    ui->TouchIn(700, 5);
    ui->TouchOut(700, 5);
    EXPECT_EQ(ui->GetState(), kWindowMission);
    EXPECT_TRUE(Tap(14));
    ui->DestroyTip();
    EXPECT_FALSE(ui->HasButton(14) || ui->HasButton(15) || ui->HasButton(16));
  }
  // Versus missions are tip-less in versus mode: the popup is skipped.
  g_SelectGameMode = kModeVersus;
  ui->Create(kWindowMission, 0);
  EXPECT_EQ(ui->tipPages, 1);
}

TEST_F(WindowsTest, ResultShowsExperienceThenEachRewardThenButtons) {
  // Level 8 to 9 and on to 10: rewards of 9 are two entries, of 10 one.
  g_UserLv = 8;
  g_UserExp = GetLevelExp(8) - 10;
  g_SelectStage = 31;  // 1000 experience: past levels 9 and 10
  const int puyo = g_PuyoItemCnt, hexa = g_HexaItemCnt;
  const int64_t gems = g_Gem;
  ui->Create(kWindowClear, 0);
  ASSERT_TRUE(ui->AddExp(kModeStage, 31));
  ASSERT_EQ(g_UserLv, 10);
  ASSERT_EQ(ui->rewardCount, 4);
  // Banner first, then the bar fills for one second; nothing is paid yet.
  for (int i = 0; i < 30; ++i) ui->ProcessPopUP();
  EXPECT_EQ(ui->windowTimer, kResultExpFrame);
  EXPECT_EQ(ui->shownLevel, 8);
  for (int i = 0; i < 30; ++i) ui->ProcessPopUP();
  EXPECT_EQ(ui->windowTimer, kResultExpFrame);
  EXPECT_LT(ui->shownExp, g_UserExp);
  EXPECT_EQ(g_PuyoItemCnt, puyo);
  for (int i = 0; i < 30; ++i) ui->ProcessPopUP();
  EXPECT_EQ(ui->shownLevel, 10);
  EXPECT_EQ(ui->shownExp, static_cast<float>(g_UserExp));
  EXPECT_EQ(ui->windowTimer, kResultRewardFrame);
  // One entry every two seconds, in order.
  ui->ProcessPopUP();
  EXPECT_EQ(g_PuyoItemCnt, puyo + 1);
  EXPECT_EQ(g_HexaItemCnt, hexa);
  for (int i = 0; i < kRewardShowFrames; ++i) ui->ProcessPopUP();
  EXPECT_EQ(g_HexaItemCnt, hexa + 1);
  EXPECT_EQ(g_Gem, gems);
  for (int i = 0; i < kRewardShowFrames; ++i) ui->ProcessPopUP();
  EXPECT_EQ(g_Gem, gems + 20);
  EXPECT_FALSE(ui->HasButton(17));
  RunToButtons();
  EXPECT_EQ(ui->windowTimer, kResultButtonsFrame + 1);
  // Nothing is paid twice, and the timer stops at the end.
  for (int i = 0; i < 200; ++i) ui->ProcessPopUP();
  EXPECT_EQ(ui->windowTimer, kResultEndFrame);
  EXPECT_EQ(g_PuyoItemCnt, puyo + 1);
  EXPECT_EQ(g_Gem, gems + 20);
}

TEST_F(WindowsTest, ResultClosedEarlyStillPaysEveryReward) {
  g_UserLv = 49;
  g_UserExp = 33795000;
  g_Gem = 0;
  ui->Create(kWindowClear, 0);
  EXPECT_TRUE(ui->AddExp(kModeStage, 95));
  for (int i = 0; i < 10; ++i) ui->ProcessPopUP();
  ui->Destroy();  // the player left through the pause menu
  EXPECT_EQ(g_Gem, 500);
  ui->Init();  // the next match pays nothing more
  ui->Create(kWindowClear, 0);
  RunToButtons();
  EXPECT_EQ(g_Gem, 500);
}

TEST_F(WindowsTest, ResultButtonsByModeAndStage) {
  const struct {
    const char* name;
    int mode, stage, window;
    bool retry, next;
    int nextFrame;
  } cases[] = {
      {"stage 5", kModeStage, 5, kWindowClear, true, true, 48},
      {"stage 100 is the last", kModeStage, 100, kWindowClear, true, false, 0},
      {"story 300 is the last", kModeStory, 300, kWindowClear, true, false, 0},
      {"story 12", kModeStory, 12, kWindowClear, true, true, 48},
      {"versus win", kModeVersus, 3, kWindowWin, true, true, 79},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g_SelectGameMode = c.mode;
    g_SelectStage = c.stage;
    g_ShowStoryStage = c.stage;
    ui->Init();
    ui->Create(c.window, 0);
    ui->AddExp(c.mode, c.stage);
    RunToButtons();
    EXPECT_TRUE(ui->HasButton(17));
    EXPECT_EQ(ui->HasButton(18), c.retry);
    EXPECT_EQ(ui->HasButton(19), c.next);
    EXPECT_FALSE(ui->HasButton(20));
    if (c.next) {
      int sheet, frame;
      ui->windowCtrl.GetImage(19, &sheet, &frame);
      EXPECT_EQ(frame, c.nextFrame);
      // Three buttons 180 apart around the centre.
      EXPECT_EQ(ui->windowCtrl.GetPos(17).x, APP_WC - 180);
      EXPECT_EQ(ui->windowCtrl.GetPos(19).x, APP_WC + 180);
      EXPECT_EQ(ui->windowCtrl.GetPos(19).y, APP_HC + 220);
    } else {
      EXPECT_EQ(ui->windowCtrl.GetPos(17).x, APP_WC - 90);
    }
    EXPECT_TRUE(Tap(17));
  }
}

TEST_F(WindowsTest, StoryClearThatOpensANewPuzzleOffersOnlyTitle) {
  g_SelectGameMode = kModeStory;
  g_SelectStage = g_ShowStoryStage = 10;
  g_ClearAdventureStage[11] = 1;
  uint8_t saved[kGetGameSize];
  memcpy(saved, g_GetGame, sizeof saved);
  memset(g_GetGame, 0, sizeof g_GetGame);
  g_GetGame[1] = 1;
  ui->Create(kWindowClear, 0);
  ui->AddExp(kModeStory, 10);
  RunToButtons();
  EXPECT_EQ(g_PopNewPuzzle, 10);
  EXPECT_TRUE(ui->HasButton(17));
  EXPECT_FALSE(ui->HasButton(18) || ui->HasButton(19));
  EXPECT_EQ(ui->windowCtrl.GetPos(17).x, APP_WC);
  // Story stage 50 moves the story on.
  g_PopNewPuzzle = 0;
  g_SelectStage = g_ShowStoryStage = 50;
  ui->Init();
  ui->Create(kWindowClear, 0);
  ui->AddExp(kModeStory, 50);
  RunToButtons();
  EXPECT_EQ(g_StoryModeStep, 5);
  EXPECT_EQ(g_PopNewPuzzle, 0);
  // Chapter ends follow the story position, not the record the chapter's
  // puzzle picked: position 20 on 8x8 plays record 50, position 50 on the
  // tetrominoes record 10.
  const struct {
    int record, position;
    int newPuzzle, step;
  } cases[] = {{50, 20, 20, 0}, {10, 50, 0, 5}};
  for (const auto& c : cases) {
    g_PopNewPuzzle = 0;
    g_StoryModeStep = 0;
    g_ClearAdventureStage[c.position + 1] = 1;
    g_SelectStage = c.record;
    g_ShowStoryStage = c.position;
    ui->Init();
    ui->Create(kWindowClear, 0);
    ui->AddExp(kModeStory, c.record);
    RunToButtons();
    EXPECT_EQ(g_PopNewPuzzle, c.newPuzzle) << "position " << c.position;
    EXPECT_EQ(g_StoryModeStep, c.step) << "position " << c.position;
  }
  memcpy(g_GetGame, saved, sizeof saved);
}

TEST_F(WindowsTest, GameOverButtonsAndContinue) {
  g_bVideoContinue = 0;
  ui->SetGameOverBoard(0);
  ASSERT_EQ(ui->GetState(), kWindowGameOver);
  ui->SetGameover();
  for (int id : {17, 18, 20}) EXPECT_TRUE(ui->HasButton(id)) << id;
  // One row: title, retry, continue.
  const int xs[] = {APP_WC - 180, APP_WC, APP_WC + 180};
  const int ids[] = {17, 18, 20};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(ui->windowCtrl.GetPos(ids[i]).x, xs[i]) << ids[i];
    EXPECT_EQ(ui->windowCtrl.GetPos(ids[i]).y, APP_HC + 220) << ids[i];
  }
  int sheet, frame;
  ui->windowCtrl.GetImage(20, &sheet, &frame);
  EXPECT_EQ(frame, 67);
  EXPECT_TRUE(Tap(20));
}

TEST_F(WindowsTest, OrientationChangeRelaysTheOpenWindow) {
  ui->Create(kWindowMission, 0);
  mediatest::SetScreen(true, 720, 1280, true);
  ui->LandScapeCtrl();
  EXPECT_EQ(ui->windowCtrl.GetPos(12).x, APP_WC + 480);
  EXPECT_EQ(ui->windowCtrl.GetPos(12).y, APP_HC + 250);
  EXPECT_EQ(ui->windowCtrl.GetPos(11).x, APP_WC);
  EXPECT_TRUE(Tap(12));
  // Result buttons follow the new centre too.
  ui->Create(kWindowClear, 0);
  RunToButtons();
  mediatest::SetScreen(false, 720, 1280, true);
  ui->LandScapeCtrl();
  EXPECT_EQ(ui->windowCtrl.GetPos(18).x, APP_WC);
  EXPECT_EQ(ui->windowCtrl.GetPos(18).y, APP_HC + 220);
}

}  // namespace
