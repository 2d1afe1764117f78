// A rule set that exists only in this file: a small engine and its registry
// row, type 7. With the row registered, the registry, the title's offers and
// the match (speed, classic ladder, buttons, gestures, keys, display, tip
// pages) take it with no other edit.
#include <gtest/gtest.h>

#include "profile/profile.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/main_frame.h"
#include "match/game.h"
#include "match/match_setup.h"
#include "match/game_main_ui.h"
#include "match/match_globals.h"
#include "match/puzzle_data_ctrl.h"
#include "media/sheets.h"
#include "puzzles/registry.h"
#include "tests/support/headless.h"
#include "title/title.h"
#include "ui/control_layout.h"
#include "ui/ui_globals.h"
#include "util/frame_values.h"

namespace {

constexpr int kTallyType = 7;

// What the row's drawing functions were asked for.
std::vector<int> g_tipKinds, g_colours;
int g_wellCalls = 0;

// One "piece" every fall step: it scores, counts a move for the missions
// and remembers the fall speed the match gave it.
class CTally : public CPuzzleProcess {
 public:
  void Init() override {
    RulesStartValue();
    if (boardIndex == 0) RulesOpen(kWindowMission);
  }
  void Process() override {
    if (RulesWindowOpen()) return;
    const int speed = RulesSpeed();
    if (speeds.empty() || speeds.back() != speed) speeds.push_back(speed);
    if (++frames % speed != 0) return;
    values.score() += 10;
    RulesAddDrop();
    RulesMissionMet();
  }
  void Draw() override { ++draws; }
  void Free() override {}
  int SendMess(int msg, int kind, int, int) override {
    if (msg == kPuzzleAction) actions.push_back(kind);
    return 0;
  }
  void TouchIn(int, int, int) override {}
  void TouchOut(int, int, int) override {}
  void TouchMove(int, int, int) override {}
  void ProcessEffect() override {}

  std::vector<int> speeds, actions;
  int frames = 0, draws = 0;
};

CPuzzleProcess* MakeTally() { return new CTally(); }

bool TallyWell(int board, bool, bool, float* x, float* y, float*) {
  ++g_wellCalls;
  *x += 150, *y += 120;
  return board == 0;
}
void TallyTip(int kind) { g_tipKinds.push_back(kind); }
void TallyColour(int colour, float, float, float) { g_colours.push_back(colour); }

constexpr SpeedTable kTallySpeed = {3, {90, 60, 30}};

// Borrows the tetromino buttons (control set 1) and pulls like magic drop.
const PuzzleRuleSet kTallyRow = {
    kTallyType, "tally", &MakeTally, true, 50, 40, nullptr, kSheetMain, -1, {}, "map/tally.stg", 0, 0,
    nullptr, "row", 0, kAllModes,
    &kTallySpeed, &kTallySpeed, {8, 2, 2}, {8, 1, 1}, kLadderTetromino, 0, 0, false, 1, kNoControl,
    {false, kCtrlHardDrop, kCtrlAction7, kCtrlAction6, kCtrlRotateBack, kCtrlRotate},
    {{kRuleItemHexa, 17}, {}}, false, &TallyWell, &TallyTip, &TallyColour, -1, "The tally is full."};

class AddingRuleSet : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::StartGameOnce("/tmp/sixfold_adding_rule_set_XXXXXX");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(RegisterRuleSetForTest(&kTallyRow));
    g_tipKinds.clear(), g_colours.clear(), g_wellCalls = 0;
    savedProc = g_Proc;
    g_bLandsCape = false;
    ChangeMode(720, 1280);
    CGame::SetEngineFactory(nullptr);
    SetAutoPlayBoard(kBoardPlayer);
    memset(g_GameOption, 0, sizeof g_GameOption);
    g_GameOption[2] = 1;
    g_OppSelectPlayer = -1;
    g_ShowStoryStage = 0;
    // Play starts at once: the controls pages count as shown.
    memset(g_Profile.settings.controlsSeen, 1, sizeof g_Profile.settings.controlsSeen);
    for (auto& s : g_LoadMapData) g_PuzzleDataCtrl->FreePuzzleData(&s);
    memset(g_LoadMapData, 0, sizeof g_LoadMapData);
  }
  void TearDown() override {
    if (game) {
      game->Free();
      delete game;
    }
    g_Proc = savedProc;
    RegisterRuleSetForTest(nullptr);
  }
  // A stage-mode match on a stage of the new rule set: a colour mission and
  // a line mission, so the popup has two tip pages.
  void StartStage() {
    g_LoadMapCnt = 3;
    _STAGEDATA& s = g_LoadMapData[0];
    s.puzzleType = kTallyType;
    s.stageNo = 1;
    s.missionKind[0] = 4, s.missionA[0] = 2, s.missionB[0] = 500;
    s.missionKind[1] = 1, s.missionA[1] = 4, s.missionB[1] = 500;
    Start(StageSetup(kTallyType, 1, LoadedStages()));
  }
  void Start(const MatchSetup& setup) {
    PublishMatchSetup(setup);
    game = new CGame(setup);
    g_Proc = game;
    game->Init();
  }
  CTally* Engine() { return game ? static_cast<CTally*>(game->puzzle[0]) : nullptr; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine::Renderer::BeginFrame();
      game->Process();
      game->Draw();
      engine::Renderer::EndFrame();
    }
  }
  void PlayUntilStarted() {
    game->SendMess(kMsgControl, kCtrlStart, 0, 0);
    for (int i = 0; i < 400 && g_MainGameUICtrl->isWindow(); ++i) Frames(1);
    ASSERT_FALSE(g_MainGameUICtrl->isWindow());
  }

  CGame* game = nullptr;
  IProcess* savedProc = nullptr;
};

TEST_F(AddingRuleSet, TheRegistryTakesTheRowAndGivesItBack) {
  int n = 0;
  const PuzzleRuleSet* rows = RuleSets(&n);
  ASSERT_EQ(n, kPuzzleTypes + 1);
  EXPECT_EQ(rows[n - 1].type, kTallyType);
  EXPECT_EQ(FindRuleSet(kTallyType), &rows[n - 1]);
  EXPECT_TRUE(IsRuleSetPlayable(kTallyType));
  CPuzzleProcess* p = CreatePuzzleEngine(kTallyType);
  EXPECT_NE(p, nullptr);
  delete p;
  for (int mode : {kModeStory, kModeStage, kModeClassic, kModeVersus}) {
    int types[8];
    const int count = RuleSetsOffered(mode, types, 8);
    EXPECT_TRUE(std::find(types, types + count, kTallyType) != types + count) << mode;
  }
  // One test row at a time, and only after the last type.
  EXPECT_FALSE(RegisterRuleSetForTest(&kTallyRow));
  RegisterRuleSetForTest(nullptr);
  EXPECT_EQ(FindRuleSet(kTallyType), nullptr);
  RuleSets(&n);
  EXPECT_EQ(n, kPuzzleTypes);
  PuzzleRuleSet early = kTallyRow;
  early.type = 3;
  EXPECT_FALSE(RegisterRuleSetForTest(&early));
}

TEST_F(AddingRuleSet, StoryPlayOffersItOnceTheOthersAreOwned) {
  if (!g_MainGameUICtrl) g_MainGameUICtrl = new CGameMainUI();
  uint8_t saved[kGetGameSize];
  memcpy(saved, g_GetGame, sizeof saved);
  for (int t = 1; t < kGetGameSize; ++t) g_GetGame[t] = t != kTallyType;
  CTitle title;
  title.OpenPuzzleOffer();
  EXPECT_EQ(title.offerCount, 1);
  EXPECT_EQ(title.offerList[0], kTallyType);
  memcpy(g_GetGame, saved, sizeof saved);
}

TEST_F(AddingRuleSet, AStageMatchRunsOnItsSpeedTableAndDrawsItsPages) {
  StartStage();
  ASSERT_NE(Engine(), nullptr);
  EXPECT_FALSE(game->unavailable);
  EXPECT_EQ(Engine()->puzzleType, kTallyType);
  CGameMainUI* rules = g_MainGameUICtrl;
  ASSERT_EQ(rules->GetState(), kWindowMission);
  EXPECT_EQ(rules->tipPages, 2);
  Frames(1);
  EXPECT_GT(g_wellCalls, 0);
  EXPECT_TRUE(std::count(g_colours.begin(), g_colours.end(), 2) > 0);  // the colour mission's icon
  game->SendMess(kMsgControl, kCtrlTipOpen, 0, 0);
  Frames(1);
  game->SendMess(kMsgControl, kCtrlTipPage1, 0, 0);
  Frames(1);
  EXPECT_EQ(g_tipKinds, (std::vector<int>{4, 1}));
  game->SendMess(kMsgControl, kCtrlTipClose, 0, 0);
  PlayUntilStarted();
  // Two moves a level, three levels: 90, 60, then 30 frames a step.
  Frames(600);
  EXPECT_EQ(Engine()->speeds, (std::vector<int>{90, 60, 30}));
  EXPECT_GT(Engine()->draws, 0);
  EXPECT_GT(Engine()->values.score(), 0);
}

TEST_F(AddingRuleSet, ClassicPlayClimbsTheLadderItNames) {
  Start(ClassicSetup(kTallyType));
  ASSERT_NE(Engine(), nullptr);
  const _STAGEDATA& st = g_MainGameUICtrl->stage;
  EXPECT_EQ(st.missionKind[1], 1);  // the tetromino ladder's first level: six single lines
  EXPECT_EQ(st.missionB[1], 6);
  PlayUntilStarted();
  Frames(100);
  ASSERT_FALSE(Engine()->speeds.empty());
  EXPECT_EQ(Engine()->speeds.front(), 90);
}

TEST_F(AddingRuleSet, ItsButtonsGesturesAndKeysSendItsActions) {
  StartStage();
  PlayUntilStarted();
  // The borrowed button list: the hold button exists, the 8x8 items do not.
  EXPECT_GE(game->SendMess(kMatchControlState, kCtrlHold, 0, 0), 0);
  EXPECT_EQ(game->SendMess(kMatchControlState, kCtrl88Replace, 0, 0), -1);
  game->KeyDown("C");
  game->KeyUp("C");
  g_GameOption[3] = 1;  // gesture control
  game->SetController();
  // Pull down, push back up, lift where it started: a tap on the right half.
  game->TouchIn(400, 600, 1);
  game->TouchMove(400, 660, 1);
  game->TouchMove(400, 600, 1);
  game->TouchOut(400, 600, 1);
  // A tap in the hold box: its action, then a tap on the left half.
  game->TouchIn(60, 180, 2);
  game->TouchOut(60, 180, 2);
  Frames(1);
  EXPECT_EQ(Engine()->actions, (std::vector<int>{kCtrlHold, kCtrlHardDrop, kCtrlAction7, kCtrlRotate,
                                                 kCtrlAction6, kCtrlRotateBack}));
}

}  // namespace
