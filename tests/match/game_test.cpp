// The match process with recording engines: construction by mode, control
// actions and messages, continue, the stage advance, button layout,
// gestures, keys, pause and button touches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/app_globals.h"
#include "app/application.h"
#include "app/main_frame.h"
#include "match/game.h"
#include "profile/profile.h"
#include "match/game_main_ui.h"
#include "match/match_globals.h"
#include "match/match_setup.h"
#include "match/puzzle_data_ctrl.h"
#include "media/engine/engine.h"
#include "media/graphics.h"
#include "bridge/jni_ctrl.h"
#include "puzzles/registry.h"
#include "tests/support/headless.h"
#include "title/title_globals.h"
#include "ui/ui_ctrl.h"
#include "ui/ui_globals.h"
#include "util/util.h"

namespace {

// Runs CGame against FakeEngine boards that record what reaches them, so the tests see routing,
// paging between modes and button layout without real rules. The fixture resets the shared match
// globals, installs the engine factory and fills a table of twelve stages; Make then builds a
// match from whatever the test has set in those globals. Input goes in through SendMess, touches
// and keys, and some of it takes effect only at the next Process. A test that builds several
// matches must free, delete and null each one before the next Make; TearDown handles the last.
struct Mess {
  int msg, kind, a, b;
};

class FakeEngine : public CPuzzleProcess {
 public:
  void Init() override {
    ++inits;
    // A computer board sets its own defaults, as a real engine does; the
    // versus difficulty must win over them.
    if (boardIndex == 1 && g_MainGameUICtrl) {
      g_MainGameUICtrl->stage.aiLevel = 3;
      g_MainGameUICtrl->stage.aiInterval = 10;
    }
  }
  void Process() override { ++processed; }
  void Draw() override {}
  void Free() override {}
  int SendMess(int msg, int kind, int a, int b) override {
    sent.push_back({msg, kind, a, b});
    return 0;
  }
  void TouchIn(int x, int y, int) override {
    ++touches;
    touchAt = {x, y};
  }
  void TouchOut(int x, int y, int) override { touchAt = {x, y}; }
  void TouchMove(int x, int y, int) override { touchAt = {x, y}; }
  void ProcessEffect() override {}
  std::vector<int> Actions() const {
    std::vector<int> out;
    for (const Mess& m : sent)
      if (m.msg == 0) out.push_back(m.kind);
    return out;
  }
  int Count(int msg) const {
    int n = 0;
    for (const Mess& m : sent) n += m.msg == msg;
    return n;
  }
  std::vector<Mess> sent;
  int inits = 0, processed = 0, touches = 0;
  std::pair<int, int> touchAt{-1, -1};  // the last touch, as the engine read it
};

// Only rule sets 1, 3 and 5 exist in these tests; 2 stands for one not built.
CPuzzleProcess* MakeFakeEngine(int type) {
  // The null return is how a test gets a rule set without an engine.
  return type == 2 ? nullptr : new FakeEngine();
}

void StartOnce() {
  static bool started = false;
  if (started) return;
  // Set before the start itself, so a failed start is not tried again by the next test.
  started = true;
  testsupport::StartGameOnce("/tmp/sixfold_game_test_XXXXXX");
  // A fatal assertion inside StartGameOnce only returns from that function, so the failure has to
  // be asked for before the sprite is loaded.
  if (::testing::Test::HasFatalFailure()) return;
  g_Grp->LoadSprite(11, "main_2");
}

_STAGECELL g_cells[8];
const uint8_t kThrees[kStoryChapters] = {3, 3, 3, 3, 3};
const uint8_t kFives[kStoryChapters] = {5, 2, 0, 0, 0};

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartOnce();
    ChangeMode(720, 1280);
    CGame::SetEngineFactory(MakeFakeEngine);
    SetAutoPlayBoard(kBoardPlayer);
    memset(g_StoryModePuzzleSet, 0, sizeof g_StoryModePuzzleSet);
    g_Gem = 0;
    memset(g_GameOption, 0, sizeof g_GameOption);
    g_GameOption[2] = 1;
    for (int16_t* t : {g_ControlMoveInfoX, g_ControlMoveInfoY, g_ControlSizeInfoX, g_ControlSizeInfoY})
      memset(t, 0, sizeof(int16_t) * kControlLayoutEntries);
    g_ScreenMergyBase = 0;
    // Play starts at once: the controls pages count as shown (one test clears them).
    memset(g_Profile.settings.controlsSeen, 1, sizeof g_Profile.settings.controlsSeen);
    for (auto& s : g_LoadMapData) g_PuzzleDataCtrl->FreePuzzleData(&s);
    memset(g_LoadMapData, 0, sizeof g_LoadMapData);
    g_LoadMapCnt = 12;
    for (int i = 0; i < 12; ++i) {
      g_LoadMapData[i].puzzleType = 1;
      g_LoadMapData[i].stageNo = static_cast<int16_t>(i + 1);
      g_LoadMapData[i].missionKind[0] = 1;
      g_LoadMapData[i].missionA[0] = 1;
      g_LoadMapData[i].missionB[0] = 5;
      g_LoadMapData[i].missionKind[1] = 2;
      g_LoadMapData[i].missionB[1] = 900;
    }
    savedProc = g_Proc;
  }
  void TearDown() override {
    if (game) {
      game->Free();
      delete game;
    }
    g_Proc = savedProc;
    NextState = -1;
    CGame::SetEngineFactory(nullptr);
    SetAutoPlayBoard(kBoardPlayer);
    memset(g_StoryModePuzzleSet, 0, sizeof g_StoryModePuzzleSet);
  }
  // A stage-mode match of the falling tetrominoes on the fixture's table.
  static MatchSetup Stage(int stage = 1) { return StageSetup(kPuzzleTetris, stage, LoadedStages()); }
  CGame* Make(const MatchSetup& setup = Stage()) {
    game = new CGame(setup);
    g_Proc = game;
    game->Init();
    return game;
  }
  void Drop() {
    game->Free();
    delete game;
    game = nullptr;
  }
  FakeEngine* Board(int b) { return static_cast<FakeEngine*>(game->puzzle[b]); }
  // 60 story records: the chapter blocks (records 1..50, ten per rule set
  // 1..5), then the magic drop.
  static void UseStoryTable() {
    g_LoadMapCnt = 60;
    for (int r = 1; r <= 60; ++r) {
      _STAGEDATA& d = g_LoadMapData[r - 1];
      d.puzzleType = static_cast<int16_t>(r <= 50 ? (r - 1) / 10 + 1 : 4);
      d.stageNo = static_cast<int16_t>(r);
      d.missionKind[0] = 1;
      d.missionA[0] = 1;
      d.missionB[0] = 5;
      d.missionKind[1] = 2;
      d.missionB[1] = 900;
    }
  }
  CGameMainUI* Rules() { return g_MainGameUICtrl; }

  CGame* game = nullptr;
  IProcess* savedProc = nullptr;
};

TEST_F(GameTest, ConstructionByMode) {
  struct Case {
    const char* name;
    int mode, type, stage, user, opp, level;
    int board0, board1;  // expected g_PuzzleIdx
    int kind0, kind1;    // expected mission kinds
    int aiLevel, aiInterval;
  };
  const Case cases[] = {
      {"stage", kModeStage, 1, 3, 0, 0, 1, 1, -1, 1, 2, 0, 0},
      {"classic", kModeClassic, 3, 1, 0, 0, 1, 3, -1, -1, -1, -1, -1},
      {"versus keeps slot 0 in slot 1", kModeVersus, 1, 3, 0, 2, 1, 1, 3, 6, 1, 1, 40},
      {"versus stage 10 keeps slot 1", kModeVersus, 1, 10, 0, 0, 2, 1, 1, 6, 2, 1, 30},
      {"versus hard", kModeVersus, 1, 2, 0, 0, 3, 1, 1, 6, 1, 2, 25},
      {"versus hard against magic drop", kModeVersus, 1, 2, 0, 3, 3, 1, 4, 6, 1, 2, 16},
      {"versus easy against magic drop", kModeVersus, 1, 2, 0, 3, 1, 1, 4, 6, 1, 1, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make(c.mode == kModeVersus    ? VersusSetup(c.user + 1, c.opp + 1, c.level, c.stage, -1)
         : c.mode == kModeClassic ? ClassicSetup(c.type)
                                  : StageSetup(c.type, c.stage, LoadedStages()));
    EXPECT_EQ(g_PuzzleIdx[0], c.board0);
    EXPECT_EQ(g_PuzzleIdx[1], c.board1);
    ASSERT_NE(game->puzzle[0], nullptr);
    EXPECT_EQ(Board(0)->inits, 1);
    EXPECT_FALSE(Board(0)->isComputer);
    EXPECT_EQ(Board(0)->boardIndex, 0);
    EXPECT_EQ(game->puzzle[1] != nullptr, c.board1 > 0);
    if (game->puzzle[1]) {
      EXPECT_TRUE(Board(1)->isComputer);
      EXPECT_EQ(Board(1)->boardIndex, 1);
      EXPECT_FALSE(Board(1)->compactLayout);
    }
    if (c.kind0 >= 0) {
      EXPECT_EQ(Rules()->stage.missionKind[0], c.kind0);
      EXPECT_EQ(Rules()->stage.missionKind[1], c.kind1);
    } else {
      EXPECT_EQ(Rules()->stage.puzzleType, c.type);
    }
    if (c.mode == kModeVersus) {
      EXPECT_EQ(Rules()->stage.aiLevel, c.aiLevel);
      EXPECT_EQ(Rules()->stage.aiInterval, c.aiInterval);
      EXPECT_EQ(Rules()->stage.puzzleType, c.board0);
    }
    EXPECT_EQ(Rules()->winner, -1);
    game->Free();
    delete game;
    game = nullptr;
  }
}

TEST_F(GameTest, AutoplayGivesBoardZeroToTheComputerAnd8x8MakesTheOpponentSmall) {
  MatchSetup s = VersusSetup(5, 1, 1, 1, -1);
  s.board0 = kComputerStageLevel;
  Make(s);
  EXPECT_TRUE(Board(0)->isComputer);
  EXPECT_TRUE(Board(1)->compactLayout);
}

TEST_F(GameTest, AMissingRuleSetShowsANoticeAndBackLeaves) {
  Make(ClassicSetup(2));
  EXPECT_TRUE(game->unavailable);
  EXPECT_EQ(game->puzzle[0], nullptr);
  game->Process();
  game->Draw();
  game->SendMess(0, kCtrlHardDrop, 0, 0);
  game->KeyDown("Space");
  game->BackKey();
  EXPECT_EQ(NextState, kProcTitle);
  game->Free();
  delete game;
  game = nullptr;
  // A stage record naming no known rule set.
  g_LoadMapData[0].puzzleType = 0;
  Make();
  EXPECT_TRUE(game->unavailable);
  game->Free();
  delete game;
  game = nullptr;
  // An opponent whose rule set is missing: no match that could never be won.
  Make(VersusSetup(1, 2, 1, 1, -1));
  EXPECT_TRUE(game->unavailable);
  const int before = Board(0)->processed;
  game->Process();
  EXPECT_EQ(Board(0)->processed, before);
}

TEST_F(GameTest, LoadStageCountsSpecialBlocksTheEngineWillPlace) {
  _STAGEDATA& s = g_LoadMapData[4];
  s.missionKind[0] = 7;
  s.missionA[0] = 99;
  s.missionKind[1] = 7;
  const _STAGECELL cells[] = {
      {0, 19, 8, 0}, {9, 0, 8, 0}, {3, -4, 8, 0},  // inside, also in the hidden rows
      {10, 5, 8, 0}, {-1, 5, 8, 0}, {2, 20, 8, 0},  // off the grid: skipped
      {4, 10, 3, 0}, {5, 11, 9, 0},                  // other kinds
  };
  memcpy(g_cells, cells, sizeof cells);
  s.cells = g_cells;
  s.cellCount = 8;
  Make(Stage(5));
  s.cells = nullptr;  // the table does not own the fixture
  s.cellCount = 0;
  EXPECT_EQ(Rules()->stage.missionA[0], 3);
  EXPECT_EQ(Rules()->stage.missionA[1], 3);
  EXPECT_EQ(Rules()->stage.cellCount, 8);
  EXPECT_NE(Rules()->stage.cells, g_cells);

  // Colour missions of the other rule sets take the count as their target.
  _STAGEDATA hexa = {};
  hexa.puzzleType = 3;
  hexa.missionKind[1] = 4;
  hexa.missionA[1] = 10;
  _STAGECELL h[] = {{0, 0, 10, 0}, {1, 0, 10, 0}, {2, 0, 8, 0}};
  hexa.cells = h;
  hexa.cellCount = 3;
  ApplySpecialBlockCount(&hexa);
  EXPECT_EQ(hexa.missionB[1], 2);
}

TEST_F(GameTest, AStageOutsideTheFileGivesAnEmptyStage) {
  for (int stage : {0, 13, 401, -7}) {
    SCOPED_TRACE(stage);
    Make(Stage(stage));
    EXPECT_EQ(Rules()->stage.puzzleType, kPuzzleTetris);
    EXPECT_EQ(Rules()->stage.missionKind[0], 0);
    EXPECT_EQ(Rules()->stage.cells, nullptr);
    game->Free();
    delete game;
    game = nullptr;
  }
}

TEST_F(GameTest, ControlActionsReachThePlayersEngine) {
  struct Case {
    int type, kind;
    bool forwarded;
  };
  const Case cases[] = {
      {1, 0, true}, {1, 1, true}, {1, 2, true}, {1, 3, false}, {1, 4, true}, {1, 5, true},
      {1, 6, true}, {1, 7, true}, {1, 8, true}, {1, 9, true},  {1, 10, true}, {3, 3, false},
      {4, 3, true}, {1, 12, false}, {1, 40, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " kind " << c.kind);
    Make(ClassicSetup(c.type));
    game->SendMess(0, c.kind, 0, 0);
    EXPECT_EQ(Board(0)->Actions(), c.forwarded ? std::vector<int>{c.kind} : std::vector<int>{});
    game->Free();
    delete game;
    game = nullptr;
  }
}

TEST_F(GameTest, MessagesAreRelayedOrIgnored) {
  Make(VersusSetup(1, 1, 1, 1, -1));
  game->SendMess(9, 1, 4, 0);
  game->SendMess(11, 0, 2, 7);
  game->SendMess(12, 1, 3, 4);
  game->SendMess(9, 2, 4, 0);   // no board 2
  game->SendMess(9, -1, 4, 0);
  EXPECT_EQ(Board(0)->Count(11), 1);
  EXPECT_EQ(Board(1)->Count(9), 1);
  EXPECT_EQ(Board(1)->Count(12), 1);
  EXPECT_EQ(Board(1)->sent[0].a, 4);
  EXPECT_EQ(game->SendMess(77, 0, 0, 0), 0);

  Board(0)->values.score() = 4321;
  EXPECT_EQ(game->SendMess(19, 0, 0, 0), 4321);
  EXPECT_EQ(g_ClassicScore, 4321);

  // Column steps of a drag: right steps count down, left ones up.
  game->input[0].dragDir = 1;
  game->input[0].dragSteps = 2;
  game->SendMess(14, 1, 1, 0);
  EXPECT_EQ(game->input[0].dragDir, 1);
  game->SendMess(14, 1, 1, 0);
  EXPECT_EQ(game->input[0].dragDir, -1);
  game->input[0].dragDir = 0;
  game->input[0].dragSteps = -1;
  game->SendMess(14, 0, 1, 0);
  EXPECT_EQ(game->input[0].dragDir, -1);
  game->input[0].dragDir = 1;
  game->input[0].dragSteps = 5;
  game->SendMess(14, 1, 0, 0);
  EXPECT_EQ(game->input[0].dragSteps, 0);
  EXPECT_EQ(game->input[0].dragDir, -1);

  // The frame's trip to the background pauses, unless the bridge asked not to.
  Rules()->Destroy();
  g_JniCtrl->suppressPause = 1;
  game->SendMess(2, 0, 0, 0);
  EXPECT_FALSE(game->paused);
  EXPECT_EQ(g_JniCtrl->suppressPause, 0);
  game->SendMess(2, 0, 0, 0);
  EXPECT_TRUE(game->paused);

  // An opponent that topped out: the win window.
  game->SendMess(21, 0, 0, 0);
  EXPECT_EQ(Rules()->GetState(), kWindowWin);
}

TEST_F(GameTest, FirstContinueByVideoThenByGems) {
  Make();
  Rules()->winner = 1;
  g_Gem = 25;
  // The first continue is free but resumes the board only in the next Process, so message 15 must
  // not have arrived yet.
  game->SendMess(0, kCtrlContinue, 0, 0);
  EXPECT_EQ(Board(0)->Count(15), 0);  // waits for the video's end
  game->Process();
  EXPECT_EQ(Board(0)->Count(15), 1);
  EXPECT_EQ(g_bVideoContinue, 0);
  EXPECT_EQ(g_Gem, 25);
  EXPECT_EQ(Rules()->winner, -1);

  Rules()->winner = 1;
  game->SendMess(0, kCtrlContinue, 0, 0);
  EXPECT_EQ(Board(0)->Count(15), 2);
  // Later continues cost 10 gems and resume at once: 25 - 10 = 15.
  EXPECT_EQ(g_Gem, 15);
  EXPECT_EQ(Rules()->winner, -1);

  // One gem short of the price: nothing is sent and nothing is taken, even after another frame.
  g_Gem = 9;
  game->SendMess(0, kCtrlContinue, 0, 0);
  game->Process();
  EXPECT_EQ(Board(0)->Count(15), 2);
  EXPECT_EQ(g_Gem, 9);
}

// Classic mode continues once, paid like the others; the game over after it
// offers only title and retry.
TEST_F(GameTest, ClassicContinueResumesOnceThenOnlyTitleAndRetry) {
  Make(ClassicSetup(kPuzzleTetris));
  g_bVideoContinue = 0;
  g_Gem = 12;
  Rules()->winner = 1;
  Rules()->SetGameover();
  EXPECT_TRUE(Rules()->HasButton(kCtrlContinue));
  game->SendMess(0, kCtrlContinue, 0, 0);
  EXPECT_EQ(Board(0)->Count(15), 1) << "the board resumes";
  EXPECT_EQ(g_Gem, 2);
  EXPECT_EQ(Rules()->winner, -1);
  Rules()->winner = 1;
  Rules()->SetGameover();
  EXPECT_TRUE(Rules()->HasButton(kCtrlTitle));
  EXPECT_TRUE(Rules()->HasButton(kCtrlRetry));
  EXPECT_FALSE(Rules()->HasButton(kCtrlContinue));
}

TEST_F(GameTest, ARaceContinueSetsTheOpponentBack) {
  g_LoadMapData[0].missionKind[0] = 6;
  g_LoadMapData[0].missionA[0] = 1;
  g_LoadMapData[0].missionKind[1] = 2;
  g_LoadMapData[0].missionB[1] = 500;
  g_StoryModePuzzleSet[0] = 1;
  Make(StorySetup(1, g_StoryModePuzzleSet, LoadedStages()));
  ASSERT_NE(game->puzzle[1], nullptr);
  ASSERT_TRUE(Rules()->isRaceStage());
  Rules()->SetMissionPvpInfo(1, &Board(1)->values, 200);
  const int64_t before = Rules()->GetMissionPvpInfo(1, &Board(1)->values);
  const int t = static_cast<int>(before >> 32);
  const int v = static_cast<int>(before & 0xffffffff);
  game->pvpContinueCheck();
  const int after = static_cast<int>(Rules()->GetMissionPvpInfo(1, &Board(1)->values) & 0xffffffff);
  EXPECT_EQ(after, std::max(0, v - (t < 10 ? 1 : t / 10)));
}

TEST_F(GameTest, NextStageAdvancesByMode) {
  UseStoryTable();
  struct Case {
    const char* name;
    MatchSetup from;
    int chapterPuzzle[kStoryChapters];
    int nextStage, nextShown;
  };
  const Case cases[] = {
      {"stage mode", Stage(7), {}, 8, 0},
      {"story past 50", StorySetup(57, nullptr, LoadedStages()), {}, 58, 58},
      {"story 50 goes to 51", StorySetup(50, kThrees, LoadedStages()), {3, 3, 3, 3, 3}, 51, 51},
      {"story chapter block", StorySetup(13, kThrees, LoadedStages()), {3, 3, 3, 3, 3}, 24, 14},
      {"story chapter 0 with puzzle 1", StorySetup(4, nullptr, LoadedStages()), {1, 1, 1, 1, 1}, 5, 5},
      // Record 50 ends chapter 0 for the fifth rule set; the next position
      // is the first of chapter 1, not the first past the chapters.
      {"story across a chapter", StorySetup(10, kFives, LoadedStages()), {5, 2, 0, 0, 0}, 11, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int k = 0; k < kStoryChapters; ++k) g_StoryModePuzzleSet[k] = static_cast<uint8_t>(c.chapterPuzzle[k]);
    MatchSetup from = c.from;
    from.board0 = kComputerStageLevel;
    Make(from);
    NextState = -1;
    game->SendMess(0, kCtrlNext, 0, 0);
    const MatchSetup& next = PendingMatchSetup();
    EXPECT_EQ(next.mode, from.mode);
    EXPECT_EQ(next.stage, c.nextStage);
    EXPECT_EQ(next.storyPosition, c.nextShown);
    EXPECT_EQ(next.board0, kComputerStageLevel) << "who plays board 0 stays";
    EXPECT_EQ(g_SelectStage, c.nextStage);
    EXPECT_EQ(g_ShowStoryStage, c.nextShown);
    EXPECT_EQ(NextState, kProcGame);
    EXPECT_EQ(Rules()->stage.cells, nullptr);
    Drop();
  }
  // Past the file's last stage there is no next one: back to the title.
  Make(StageSetup(kPuzzleTetris, 60, LoadedStages()));
  NextState = -1;
  game->SendMess(0, kCtrlNext, 0, 0);
  EXPECT_EQ(NextState, kProcTitle);
  Drop();
  Make(VersusSetup(1, 1, 1, 1, -1));
  game->SendMess(0, kCtrlNext, 0, 0);
  EXPECT_EQ(g_ReturnVS, 1);
  EXPECT_EQ(NextState, kProcTitle);
  g_ReturnVS = 0;
}

TEST_F(GameTest, ButtonLayoutFollowsOrientationHandAndMargins) {
  struct Case {
    const char* name;
    bool landscape;
    int hand, margin, offsetX, slot;
    int x, y;
  };
  // Slot 0 is "left" (-290, 430); slot 2 is "hard drop" (220, 565).
  const Case cases[] = {
      {"portrait", false, 1, 0, 0, 0, -290, 430},
      {"portrait margin lowers", false, 1, 30, 0, 0, -290, 460},
      {"portrait saved offset", false, 1, 0, 25, 0, -265, 430},
      {"portrait left hand", false, 0, 0, 0, 0, 290, 430},
      {"portrait hard drop", false, 1, 0, 0, 2, 220, 565},
      {"landscape", true, 1, 0, 0, 0, -570, 150},
      {"landscape edge shift", true, 1, 40, 0, 0, -610, 150},
      {"landscape outer edge shift", true, 1, 40, 0, 2, 540, 285},
      {"landscape left hand", true, 0, 40, 0, 0, 610, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_bLandsCape = c.landscape;
    g_GameOption[2] = static_cast<uint8_t>(c.hand);
    g_ScreenMergyBase = c.margin;
    // Saved offsets for landscape start at entry 60 of the same table.
    g_ControlMoveInfoX[(c.landscape ? 60 : 0) + c.slot] = static_cast<int16_t>(c.offsetX);
    int x, y;
    GetButtonPos(kPuzzleTetris, c.slot, &x, &y);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    g_ControlMoveInfoX[(c.landscape ? 60 : 0) + c.slot] = 0;
  }
  // Both start at 1 so that a result of 0 proves that GetButtonPos wrote it.
  int x = 1, y = 1;
  GetButtonPos(9, 0, &x, &y);  // no such rule set
  EXPECT_EQ(x, 0);
  GetButtonPos(kPuzzleTetris, 7, &x, &y);  // past the list
  EXPECT_EQ(y, 0);
  g_bLandsCape = false;
  g_ScreenMergyBase = 0;
}

TEST_F(GameTest, SetControllerMakesTheRuleSetsButtons) {
  Make(VersusSetup(1, 1, 1, 1, -1));
  CUICtrl* c = game->controls;
  for (int id : {0, 1, 2, 3, 4, 5, 8, 22, 31}) EXPECT_GE(c->GetSlotIndex(id), 0) << id;
  EXPECT_LT(c->GetSlotIndex(6), 0);
  int sheet, frame;
  c->GetImage(2, &sheet, &frame);
  EXPECT_EQ(frame, 45);
  const Point2D p = c->GetPos(0);
  EXPECT_EQ(p.x, APP_WC - 290);
  EXPECT_EQ(p.y, APP_HC + 430);
  // Gesture control: no move buttons, the corner buttons stay.
  g_GameOption[3] = 1;
  game->SendMess(16, 0, 0, 0);
  EXPECT_LT(c->GetSlotIndex(0), 0);
  EXPECT_GE(c->GetSlotIndex(22), 0);
  // Left hand: image set 2.
  g_GameOption[3] = 0;
  g_GameOption[2] = 0;
  game->SendMess(16, 0, 0, 0);
  c->GetImage(2, &sheet, &frame);
  EXPECT_EQ(frame, 101);
}

TEST_F(GameTest, PressingAButtonActsAndHoldsItsKey) {
  Make();
  const Point2D left = game->controls->GetPos(kCtrlLeft);
  // The last argument is the finger's id, which later ties the release to the button that this
  // finger holds.
  game->TouchIn(static_cast<int>(left.x), static_cast<int>(left.y), 3);
  game->Process();  // fire-on-press buttons fire in the control set's frame
  EXPECT_EQ(Board(0)->Actions(), std::vector<int>{kCtrlLeft});
  EXPECT_TRUE(Board(0)->keyLeft);
  // A second finger on soft drop while the first holds left.
  const Point2D down = game->controls->GetPos(kCtrlSoftDrop);
  game->TouchIn(static_cast<int>(down.x), static_cast<int>(down.y), 4);
  game->Process();
  game->Process();
  EXPECT_TRUE(Board(0)->keyDown);
  EXPECT_TRUE(Board(0)->keyLeft);
  game->TouchOut(static_cast<int>(left.x), static_cast<int>(left.y), 3);
  game->Process();
  game->Process();
  EXPECT_FALSE(Board(0)->keyLeft);
  EXPECT_TRUE(Board(0)->keyDown);
  // A touch away from the buttons goes to the engine.
  game->TouchIn(360, 300, 5);
  // A count of exactly 1 also shows that the two button presses above were kept from the engine.
  EXPECT_EQ(Board(0)->touches, 1);
}

TEST_F(GameTest, GesturesMoveDropAndRotate) {
  g_GameOption[3] = 1;
  Make();
  // Two columns to the right.
  game->TouchIn(300, 600, 1);
  game->TouchMove(385, 600, 1);
  EXPECT_EQ(game->input[0].dragDir, 1);
  EXPECT_EQ(game->input[0].dragSteps, 2);
  game->Process();
  EXPECT_TRUE(Board(0)->keyRight);
  // Pulled down: soft drop; far down: one hard drop per touch.
  game->TouchMove(385, 700, 1);
  EXPECT_TRUE(game->input[0].softDrop);
  game->TouchMove(385, 900, 1);
  game->TouchMove(385, 1200, 1);
  EXPECT_EQ(Board(0)->Actions(), std::vector<int>{kCtrlHardDrop});
  game->TouchOut(385, 1200, 1);
  EXPECT_EQ(game->input[0].dragDir, -1);
  EXPECT_FALSE(game->input[0].softDrop);
  EXPECT_EQ(game->input[0].touchId[0], -1);
  Board(0)->sent.clear();

  // Taps: the right half rotates one way, the left the other, the hold box
  // holds and rotates.
  struct Tap {
    int x, y;
    std::vector<int> actions;
  };
  const Tap taps[] = {
      {500, 600, {kCtrlRotate}},
      {200, 600, {kCtrlRotateBack}},
      {60, 180, {kCtrlHold, kCtrlRotateBack}},
  };
  for (const Tap& t : taps) {
    Board(0)->sent.clear();
    game->TouchIn(t.x, t.y, 2);
    game->TouchOut(t.x + 3, t.y - 2, 2);
    EXPECT_EQ(Board(0)->Actions(), t.actions) << t.x << "," << t.y;
  }
  // A small wobble that moves no column is still a tap.
  Board(0)->sent.clear();
  game->TouchIn(500, 600, 2);
  game->TouchMove(530, 620, 2);
  game->TouchOut(530, 620, 2);
  EXPECT_EQ(Board(0)->Actions(), std::vector<int>{kCtrlRotate});
}

TEST_F(GameTest, KeysDriveTheSameActions) {
  Make();
  game->KeyDown("Left");
  game->KeyDown("Left");  // a held key does not fire again
  game->Process();
  EXPECT_TRUE(Board(0)->keyLeft);
  game->KeyUp("Left");
  game->Process();
  EXPECT_FALSE(Board(0)->keyLeft);
  game->KeyDown("Down");  // soft drop is held, not sent: rule set 1 has no action 3
  game->Process();
  EXPECT_TRUE(Board(0)->keyDown);
  game->KeyUp("Down");
  for (const char* k : {"Space", "z", "X", "C", "A", "S", "Q"}) {
    game->KeyDown(k);
    game->KeyUp(k);
  }
  // Left appears once despite two key-downs, and the lower-case z works like a capital.
  const std::vector<int> expected = {kCtrlLeft, kCtrlHardDrop, kCtrlRotateBack, kCtrlRotate, kCtrlHold};
  EXPECT_EQ(Board(0)->Actions(), expected);  // A and S have no button in this rule set

  // P pauses and resumes; keys do nothing while paused.
  game->KeyDown("P");
  EXPECT_TRUE(game->paused);
  game->KeyDown("Space");
  EXPECT_EQ(Board(0)->Actions(), expected);
  game->KeyDown("P");
  EXPECT_FALSE(game->paused);

  // With the mission window open, Enter starts play and moves are refused.
  Rules()->Create(kWindowMission, 0);
  // Refused because the mission window takes the keys; the list of actions must stay as it was.
  game->KeyDown("Right");
  EXPECT_EQ(Board(0)->Actions(), expected);
  game->KeyDown("Return");
  EXPECT_EQ(Rules()->GetState(), kWindowReady);
}

// The first play of a rule set opens on its controls page and waits under
// it; a key or a tap closes it, it is remembered, and the pause menu opens
// it again. A computer playing the player's board gets no page.
TEST_F(GameTest, TheFirstPlayOpensTheControlsPageOnce) {
  memset(g_Profile.settings.controlsSeen, 0, sizeof g_Profile.settings.controlsSeen);
  Make();
  Rules()->Destroy();
  game->Process();
  ASSERT_TRUE(game->guideOpen);
  EXPECT_TRUE(ControlsSeen(kPuzzleTetris));
  EXPECT_FALSE(ControlsSeen(kPuzzleMagicDrop));
  const int before = Board(0)->processed;
  for (int f = 0; f < 30; ++f) game->Process();
  EXPECT_EQ(Board(0)->processed, before) << "the match waits under the page";
  game->KeyDown("Space");
  EXPECT_FALSE(game->guideOpen);
  EXPECT_TRUE(Board(0)->Actions().empty()) << "the closing key does not play";
  game->Process();
  EXPECT_GT(Board(0)->processed, before);

  // Seen: the next match starts straight away.
  Drop();
  Make();
  Rules()->Destroy();
  game->Process();
  EXPECT_FALSE(game->guideOpen);

  // From the pause menu: its CONTROLS button, then a tap back to the menu.
  game->KeyDown("P");
  ASSERT_TRUE(game->paused);
  for (int i = 0; i < 3; ++i) game->KeyDown("Down");  // resume, retry, controls
  game->KeyDown("Return");
  ASSERT_TRUE(game->guideOpen);
  game->TouchIn(100, 100, 1);
  game->TouchOut(100, 100, 1);
  EXPECT_FALSE(game->guideOpen);
  EXPECT_TRUE(game->paused);
  game->BackKey();
  EXPECT_FALSE(game->paused);

  // A computer on board 0 plays on.
  memset(g_Profile.settings.controlsSeen, 0, sizeof g_Profile.settings.controlsSeen);
  Drop();
  MatchSetup computer = Stage();
  computer.board0 = kComputerStageLevel;
  Make(computer);
  Rules()->Destroy();
  game->Process();
  EXPECT_FALSE(game->guideOpen);
  EXPECT_FALSE(ControlsSeen(kPuzzleTetris));
}

TEST_F(GameTest, PauseAndBackKey) {
  Make();
  // Closes any open window first, since Back on the mission window starts play instead of pausing.
  Rules()->Destroy();
  game->BackKey();
  EXPECT_TRUE(game->paused);
  for (int id : {kCtrlTitle, kCtrlRetry, kCtrlResume}) EXPECT_GE(game->controls->GetSlotIndex(id), 0);
  // While paused the engines stand still and only the pause buttons take touches.
  const int before = Board(0)->processed;
  game->Process();
  EXPECT_EQ(Board(0)->processed, before);
  const Point2D left = game->controls->GetPos(kCtrlLeft);
  // The left button's place is touched during the pause, and no action may reach the engine.
  game->TouchIn(static_cast<int>(left.x), static_cast<int>(left.y), 1);
  game->Process();
  EXPECT_TRUE(Board(0)->Actions().empty());
  game->BackKey();
  EXPECT_FALSE(game->paused);
  EXPECT_LT(game->controls->GetSlotIndex(kCtrlResume), 0);
  // Back on the mission window starts play like its start button.
  Rules()->Create(kWindowMission, 0);
  game->BackKey();
  EXPECT_EQ(Rules()->GetState(), kWindowReady);
  EXPECT_FALSE(game->paused);
  // Leaving releases the stage's cells and asks for the title.
  game->SendMess(0, kCtrlTitle, 0, 0);
  EXPECT_EQ(NextState, kProcTitle);
  // A later request replaces the earlier one in NextState, so both can be checked on a single
  // match.
  game->SendMess(0, kCtrlRetry, 0, 0);
  EXPECT_EQ(NextState, kProcGame);
}

TEST_F(GameTest, FocusLostBeforePlayWaitsForTheMissionPopupAndTheCountdown) {
  Make();
  Rules()->Create(kWindowMission, 0);
  // On the popup nothing happens: it stays, no pause is drawn over it.
  game->SendMess(kMsgBackground, 0, 0, 0);
  EXPECT_FALSE(game->paused);
  EXPECT_LT(game->controls->GetSlotIndex(kCtrlResume), 0);
  EXPECT_EQ(Rules()->GetState(), kWindowMission);
  game->Process();
  EXPECT_EQ(Rules()->GetState(), kWindowMission);
  // Started, then lost during the countdown: the pause opens as play starts
  // and the engines have not moved under it.
  game->KeyDown("Return");
  ASSERT_EQ(Rules()->GetState(), kWindowReady);
  game->SendMess(kMsgBackground, 0, 0, 0);
  EXPECT_FALSE(game->paused);
  for (int i = 0; i < 600 && Rules()->isWindow(); ++i) game->Process();
  ASSERT_FALSE(Rules()->isWindow());
  const int before = Board(0)->processed;
  game->Process();
  EXPECT_TRUE(game->paused);
  EXPECT_EQ(Board(0)->processed, before);
  // Resumed, play goes on; a later loss pauses at once.
  game->SendMess(0, kCtrlResume, 0, 0);
  game->Process();
  EXPECT_GT(Board(0)->processed, before);
  game->SendMess(kMsgBackground, 0, 0, 0);
  EXPECT_TRUE(game->paused);
}

TEST_F(GameTest, KeysWorkTheMissionPopupAndThePauseMenu) {
  Make();
  Rules()->Create(kWindowMission, 0);
  // Start, then the tip: the second Right is on it, Return opens it; the
  // tip's first button closes it again. Play stays put meanwhile.
  game->KeyDown("Right");
  game->KeyDown("Right");
  game->KeyDown("Return");
  ASSERT_TRUE(Rules()->tipShown);
  game->KeyDown("Return");
  EXPECT_FALSE(Rules()->tipShown);
  EXPECT_EQ(Rules()->GetState(), kWindowMission);
  EXPECT_TRUE(Board(0)->Actions().empty());
  game->KeyDown("Return");
  EXPECT_EQ(Rules()->GetState(), kWindowReady);
  // The pause menu: resume first, then retry, then title; X presses too.
  Rules()->Destroy();
  game->KeyDown("P");
  ASSERT_TRUE(game->paused);
  game->KeyDown("Return");
  EXPECT_FALSE(game->paused);
  game->KeyDown("P");
  game->KeyDown("Down");
  game->KeyDown("Down");
  game->KeyDown("X");
  EXPECT_EQ(NextState, kProcGame);  // retry
  EXPECT_TRUE(Board(0)->Actions().empty());
}

TEST_F(GameTest, AutoplayAnswersTheMissionWindow) {
  MatchSetup s = Stage();
  s.board0 = kComputerStageLevel;
  Make(s);
  Rules()->Create(kWindowMission, 0);
  for (int i = 0; i < 60 && Rules()->GetState() == kWindowMission; ++i) game->Process();
  EXPECT_EQ(Rules()->GetState(), kWindowReady);
}

}  // namespace

namespace {

// Each kind of setup, the fields it gets from its few inputs, and the match
// it starts.
TEST_F(GameTest, SetupsOfEachKindStartTheirMatch) {
  UseStoryTable();
  // Record 23 (chapter 1 played with the hexa columns) names an opponent.
  g_LoadMapData[22].missionKind[0] = 6;
  g_LoadMapData[22].missionA[0] = 3;
  const StageTable table = LoadedStages();
  struct Case {
    const char* name;
    MatchSetup setup;
    int type, oppType, stage, position, opponent;
    int board1;     // g_PuzzleIdx[1] of the match
    int stageNo;    // the stage record the match holds, 0 = none read
    int kind0, kind1;
    int aiLevel;    // versus: the opponent's level, -1 = not checked
  };
  const Case cases[] = {
      {"stage", StageSetup(1, 7, table), 1, 0, 7, 0, -1, -1, 7, 1, 2, -1},
      {"classic", ClassicSetup(3), 3, 0, 1, 0, -1, -1, 0, 0, -1, -1},
      {"versus", VersusSetup(1, 3, 2, 4, 2), 1, 3, 4, 0, 2, 3, 4, 6, 1, 1},
      {"versus stage 10 keeps its slot 1", VersusSetup(1, 1, 3, 10, 0), 1, 1, 10, 0, 0, 1, 10, 6, 2, 2},
      {"story chapter record", StorySetup(13, kThrees, table), 3, 3, 23, 13, 4, 3, 23, 6, 2, -1},
      {"story past the chapters", StorySetup(57, kThrees, table), 4, 0, 57, 57, 1, -1, 57, 1, 2, -1},
      {"story chapter not chosen", StorySetup(25, nullptr, table, 5), 5, 0, 45, 25, 4, -1, 45, 1, 2, -1},
      {"retry", RetrySetup(VersusSetup(1, 3, 2, 4, 2)), 1, 3, 4, 0, 2, 3, 4, 6, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MatchSetup& s = c.setup;
    std::string error;
    EXPECT_EQ(ValidateMatchSetup(s, table, &error), 0) << error;
    EXPECT_EQ(s.type, c.type);
    EXPECT_EQ(s.oppType, c.oppType);
    EXPECT_EQ(s.stage, c.stage);
    EXPECT_EQ(s.storyPosition, c.position);
    EXPECT_EQ(s.opponent, c.opponent);
    EXPECT_EQ(s.board0, kBoardPlayer);
    Make(s);
    EXPECT_EQ(game->setup.stage, c.stage);
    EXPECT_EQ(g_PuzzleIdx[0], c.type);
    EXPECT_EQ(g_PuzzleIdx[1], c.board1);
    EXPECT_EQ(game->puzzle[1] != nullptr, c.board1 > 0);
    ASSERT_NE(game->puzzle[0], nullptr);
    EXPECT_FALSE(Board(0)->isComputer);
    if (c.stageNo > 0) {
      EXPECT_EQ(Rules()->stage.stageNo, c.stageNo);
    }
    if (c.kind1 >= 0) {
      EXPECT_EQ(Rules()->stage.missionKind[1], c.kind1);
    }
    EXPECT_EQ(Rules()->stage.missionKind[0], c.kind0);
    if (c.aiLevel >= 0) {
      EXPECT_EQ(Rules()->stage.aiLevel, c.aiLevel);
    }
    // What the match rules still read comes from the setup.
    EXPECT_EQ(g_SelectGameMode, s.mode);
    EXPECT_EQ(g_SelectStage, c.stage);
    EXPECT_EQ(g_ShowStoryStage, c.position);
    EXPECT_EQ(g_OppSelectPlayer, c.opponent);
    // Retry starts the same match again.
    NextState = -1;
    game->SendMess(0, kCtrlRetry, 0, 0);
    EXPECT_EQ(NextState, kProcGame);
    EXPECT_EQ(PendingMatchSetup().stage, c.stage);
    EXPECT_EQ(PendingMatchSetup().storyPosition, c.position);
    EXPECT_EQ(PendingMatchSetup().oppType, c.oppType);
    Drop();
  }
}

TEST_F(GameTest, BadSetupsAreRefusedWithAReason) {
  const StageTable table = LoadedStages();  // 12 records
  MatchSetup tooGood = Stage(1);
  tooGood.board0 = 4;
  const struct {
    const char* name;
    MatchSetup setup;
    StageTable stages;
    const char* reason;
  } cases[] = {
      {"no mode", MatchSetup(), table, "no match mode"},
      {"no such rule set", ClassicSetup(9), table, "no such rule set"},
      {"another rule set's record", StageSetup(3, 1, table), table, "a record of rule set 1"},
      {"classic capsules", ClassicSetup(6), table, "not offered"},
      {"stage 0", Stage(0), table, "not in the stage file"},
      {"past the file", Stage(13), table, "not in the stage file"},
      {"no stage file", Stage(1), StageTable(), "missing or empty"},
      {"past the stages made in code", StageSetup(6, 101, table), table, "not a stage of rule set 6"},
      {"no such opponent", VersusSetup(1, 9, 1, 1, 0), table, "opponent"},
      {"versus level 5", VersusSetup(1, 1, 5, 1, 0), table, "level"},
      {"versus stage 11", VersusSetup(1, 1, 1, 11, 0), table, "versus stage"},
      {"story position 301", StorySetup(301, nullptr, table), table, "story position"},
      {"computer level 4", tooGood, table, "computer's level"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_EQ(ValidateMatchSetup(c.setup, c.stages, &error), 2);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

// A computer at a chosen level on board 0 thinks at that level's pace; the
// stage's settings stay with the opponent, and without a level with it too.
TEST_F(GameTest, BoardZerosComputerPlaysAtItsLevel) {
  const struct {
    const char* name;
    int type, board0;
    int level, interval;  // what board 0's computer reads
  } cases[] = {
      // (the 8x8 has no EXPERT handicap of strength or pace)
      {"the reference player: HARD's strength and pace", 5, kComputerStageLevel, 2, 25},
      {"level 1", 1, 1, 1, 40},
      {"level 2", 1, 2, 1, 30},
      {"level 3", 1, 3, 2, 25},
      {"level 3 on the magic drop", 4, 3, 2, 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MatchSetup s = VersusSetup(c.type, 1, 3, 2, 0);
    s.board0 = c.board0;
    Make(s);
    EXPECT_TRUE(Board(0)->isComputer);
    EXPECT_EQ(Board(0)->RulesAiLevel(), c.level);
    EXPECT_EQ(Board(0)->RulesAiInterval(), c.interval);
    EXPECT_EQ(Board(1)->RulesAiLevel(), 2);
    EXPECT_EQ(Board(1)->RulesAiInterval(), 25);
    Drop();
  }
  // Where the given table leaves two levels equal (the magic drop's EASY and
  // NORMAL) the mistakes and the delay tell them apart; EXPERT is its own.
  for (int type = kPuzzleTetris; type <= kPuzzleDoctor; ++type) {
    SCOPED_TRACE(type);
    for (int level = 1; level < kVersusLevels; ++level) {
      const ComputerSettings a = VersusComputer(level, type), b = VersusComputer(level + 1, type);
      EXPECT_TRUE(a.aiLevel < b.aiLevel || a.aiInterval > b.aiInterval || a.mistakePercent > b.mistakePercent)
          << "level " << level;
      // A level up may pay for a stronger player with more mistakes or a
      // slower reaction, never be weaker in both.
      if (b.aiLevel == a.aiLevel) {
        EXPECT_GE(a.mistakePercent, b.mistakePercent) << "level " << level;
        EXPECT_GE(a.reactionFrames, b.reactionFrames) << "level " << level;
      }
      // The given levels keep the given strength and the rule set's interval.
      const PuzzleRuleSet* row = FindRuleSet(type);
      const int given[kMaxComputerLevel][2] = {{1, 40}, {1, 30}, {2, 25}};
      EXPECT_EQ(a.aiLevel, given[level - 1][0]) << "level " << level;
      EXPECT_EQ(a.aiInterval, row->versusAiInterval[level - 1] > 0 ? row->versusAiInterval[level - 1]
                                                                   : given[level - 1][1])
          << "level " << level;
    }
    EXPECT_GE(VersusComputer(kVersusLevels, type).aiInterval, 1);
    EXPECT_EQ(VersusComputer(99, type).aiInterval, VersusComputer(kVersusLevels, type).aiInterval);
  }
  // The run's --autoplay=2 reaches a match the title starts.
  SetAutoPlayBoard(2);
  StartMatch(Stage(3));
  EXPECT_EQ(PendingMatchSetup().board0, 2);
  game = new CGame();
  g_Proc = game;
  game->Init();
  EXPECT_TRUE(Board(0)->isComputer);
  EXPECT_EQ(Board(0)->RulesAiInterval(), 30);
  EXPECT_EQ(Rules()->stage.stageNo, 3);
}

// Two players: every rule set's engine, so any pairing can be played.
CPuzzleProcess* MakeAnyFakeEngine(int) { return new FakeEngine(); }

MatchSetup TwoPlayers(int type, int oppType) {
  MatchSetup s = VersusSetup(type, oppType, kTwoPlayerLevel, 2, 0);
  s.twoPlayers = true;
  return s;
}

const char* const kPlayer1Keys[] = {"Left", "Right", "Down", "Space", "Z", "X", "C", "J", "K", "L", "U", "I"};
const char* const kPlayer2Keys[] = {"A", "D", "S", "W", "F", "Q", "E", "R", "G", "T"};

// What a board's player can do in versus: every button of its rule set but
// the item and the control versus turns off.
std::vector<int> VersusControls(int type) {
  const PuzzleRuleSet* r = FindRuleSet(type);
  int count = 0;
  const _GAMEBUTTON* list = GetGameButtons(r->controlSet, &count);
  std::vector<int> out;
  for (int i = 0; i < count; ++i)
    if (list[i].id != kCtrlAction6 && list[i].id != r->versusOffControl) out.push_back(list[i].id);
  return out;
}

// A rule set whose stages are made in code starts each match on a clean
// record: a versus match moves its missions, and a second match (a retry,
// a replay rebuilt) must not move them again into a race.
TEST_F(GameTest, AStageMadeInCodeStartsEveryMatchClean) {
  CGame::SetEngineFactory(MakeAnyFakeEngine);
  const MatchSetup v = VersusSetup(kPuzzleDoctor, kPuzzlePuyo, 2, 2, 0);
  Make(v);
  const bool race = Rules()->isRaceStage();
  const int slot1 = Rules()->stage.missionKind[1];
  Drop();
  Make(v);
  EXPECT_EQ(Rules()->isRaceStage(), race);
  EXPECT_EQ(Rules()->stage.missionKind[1], slot1);
  EXPECT_EQ(Rules()->stage.missionKind[0], kVersusMission);
  Drop();
}

// Each player's keys reach every control of their board's rule set, in
// every pairing, and never the other board.
TEST_F(GameTest, TwoPlayerKeysReachEveryControlOfTheirOwnBoardOnly) {
  CGame::SetEngineFactory(MakeAnyFakeEngine);
  const int pairs[][2] = {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 1}};
  for (const auto& pr : pairs) {
    SCOPED_TRACE(std::to_string(pr[0]) + " v " + std::to_string(pr[1]));
    Make(TwoPlayers(pr[0], pr[1]));
    Rules()->Destroy();
    ASSERT_FALSE(Board(1)->isComputer);
    const char* const* keys[2] = {kPlayer1Keys, kPlayer2Keys};
    const size_t counts[2] = {std::size(kPlayer1Keys), std::size(kPlayer2Keys)};
    for (int b = 0; b < 2; ++b) {
      Board(0)->sent.clear();
      Board(1)->sent.clear();
      bool softHeld = false;
      for (size_t i = 0; i < counts[b]; ++i) {
        game->KeyDown(keys[b][i]);
        game->Process();
        softHeld |= Board(b)->keyDown;
        EXPECT_FALSE(Board(1 - b)->keyDown || Board(1 - b)->keyLeft || Board(1 - b)->keyRight) << keys[b][i];
        game->KeyUp(keys[b][i]);
        game->Process();
      }
      EXPECT_TRUE(Board(1 - b)->Actions().empty()) << "player " << b + 1 << "'s keys reached the other board";
      const std::vector<int> got = Board(b)->Actions();
      const PuzzleRuleSet* r = FindRuleSet(pr[b]);
      for (int control : VersusControls(pr[b])) {
        // A soft drop that is only held shows as the held key.
        if (control == kCtrlSoftDrop && !r->softDropActs) {
          EXPECT_TRUE(softHeld) << "player " << b + 1;
          continue;
        }
        EXPECT_NE(std::find(got.begin(), got.end(), control), got.end())
            << "player " << b + 1 << " cannot reach control " << control;
      }
      EXPECT_EQ(std::find(got.begin(), got.end(), kCtrlAction6), got.end()) << "no item in versus";
    }
    Drop();
  }
}

// Side by side in landscape, each board's buttons sit in its own half, in
// the band under the boards, at a size that keeps them apart.
TEST_F(GameTest, TwoPlayerButtonsKeepToTheirHalfsBand) {
  CGame::SetEngineFactory(MakeAnyFakeEngine);
  const int saved[4] = {APP_WIDTH, APP_HEIGHT, APP_WC, APP_HC};
  g_bLandsCape = true;
  APP_WIDTH = 1280, APP_HEIGHT = 720, APP_WC = 640, APP_HC = 360;
  const int pairs[][2] = {{1, 2}, {4, 5}, {6, 3}};
  for (const auto& pr : pairs) {
    SCOPED_TRACE(std::to_string(pr[0]) + " v " + std::to_string(pr[1]));
    Make(TwoPlayers(pr[0], pr[1]));
    for (int b = 0; b < 2; ++b) {
      int count = 0;
      const _GAMEBUTTON* list = GetGameButtons(FindRuleSet(pr[b])->controlSet, &count);
      ASSERT_GT(count, 0);
      for (int i = 0; i < count; ++i) {
        const int id = list[i].id + (b == 1 ? kSecondBoardControls : 0);
        const Point2D at = game->controls->GetPos(id);
        EXPECT_GE(at.x, b * APP_WIDTH / 2) << "board " << b << " control " << id;
        EXPECT_LT(at.x, (b + 1) * APP_WIDTH / 2) << "board " << b << " control " << id;
        EXPECT_GT(at.y, APP_HEIGHT - 170) << "board " << b << " control " << id;
      }
    }
    Drop();
  }
  g_bLandsCape = false;
  APP_WIDTH = saved[0], APP_HEIGHT = saved[1], APP_WC = saved[2], APP_HC = saved[3];
}

TEST_F(GameTest, TwoPlayerHeldKeysAndPauseBelongToEachPlayer) {
  Make(TwoPlayers(1, 3));
  Rules()->Destroy();
  game->KeyDown("A");
  game->Process();
  EXPECT_TRUE(Board(1)->keyLeft);
  EXPECT_FALSE(Board(0)->keyLeft);
  game->KeyDown("Left");
  game->KeyUp("A");  // player 2 lets go: player 1's key stays held
  game->Process();
  EXPECT_TRUE(Board(0)->keyLeft);
  EXPECT_FALSE(Board(1)->keyLeft);
  // Board 1's repeat steps leave board 0's drag alone.
  game->input[0].dragDir = 1;
  game->input[0].dragSteps = 2;
  game->runningBoard = 1;
  game->SendMess(kMatchDragStep, 1, 0, 0);
  game->runningBoard = 0;
  EXPECT_EQ(game->input[0].dragDir, 1);
  EXPECT_EQ(game->input[0].dragSteps, 2);
  // Either player pauses, and player 2's keys step the pause menu.
  Board(1)->sent.clear();
  game->KeyDown("P");
  EXPECT_TRUE(game->paused);
  game->KeyDown("S");  // Down: the focus onto resume
  EXPECT_EQ(game->pauseFocus.Current(kPauseButtonCount), 0);
  game->KeyDown("S");  // to retry
  EXPECT_EQ(game->pauseFocus.Current(kPauseButtonCount), 1);
  game->KeyDown("W");  // Up: back to resume
  game->KeyDown("E");  // Return: resume
  EXPECT_FALSE(game->paused);
  EXPECT_TRUE(Board(1)->Actions().empty());
  // One player: the letters are player 1's again.
  Drop();
  Make(VersusSetup(1, 3, 2, 2, 0));
  Rules()->Destroy();
  EXPECT_TRUE(Board(1)->isComputer);
  game->KeyDown("A");
  game->KeyDown("Q");
  game->KeyDown("Z");
  EXPECT_EQ(Board(0)->Actions(), std::vector<int>{kCtrlRotateBack});
  EXPECT_TRUE(Board(1)->Actions().empty());
}

// In landscape each half of the screen is one board's: its buttons there,
// and a finger stays with the half it came down on.
TEST_F(GameTest, TwoPlayerTouchHalvesNeverCross) {
  ChangeMode(1280, 720);
  Make(TwoPlayers(1, 3));
  Rules()->Destroy();
  const Point2D left0 = game->controls->GetPos(kCtrlLeft);
  const Point2D left1 = game->controls->GetPos(kCtrlLeft + kSecondBoardControls);
  EXPECT_LT(left0.x, 640);
  EXPECT_GE(left1.x, 640);
  game->TouchIn(static_cast<int>(left1.x), static_cast<int>(left1.y), 3);
  game->Process();
  EXPECT_EQ(Board(1)->Actions(), std::vector<int>{kCtrlLeft});
  EXPECT_TRUE(Board(1)->keyLeft);
  EXPECT_TRUE(Board(0)->Actions().empty());
  game->TouchOut(static_cast<int>(left1.x), static_cast<int>(left1.y), 3);
  game->Process();
  EXPECT_FALSE(Board(1)->keyLeft);
  // A finger from the left half dragged over board 1's buttons presses none.
  Board(1)->sent.clear();
  game->TouchIn(200, 400, 4);
  game->TouchMove(static_cast<int>(left1.x), static_cast<int>(left1.y), 4);
  game->Process();
  game->TouchOut(static_cast<int>(left1.x), static_cast<int>(left1.y), 4);
  game->Process();
  EXPECT_TRUE(Board(1)->Actions().empty());
  EXPECT_FALSE(Board(1)->keyLeft);
  // And one from the right half never reaches board 0's engine.
  const int before = Board(0)->touches;
  game->TouchIn(900, 300, 5);
  game->TouchOut(900, 300, 5);
  EXPECT_EQ(Board(0)->touches, before);
  ChangeMode(720, 1280);
}

// A piece carried by a finger (the 8x8 board) goes to the engine of the
// half the finger is on, read in that board's own full-size layout.
TEST_F(GameTest, TwoPlayerDraggedPiecesReachEachHalfsEngineInItsLayout) {
  ChangeMode(1280, 720);
  CGame::SetEngineFactory(MakeAnyFakeEngine);
  for (const auto& pr : {std::pair<int, int>{5, 5}, {1, 5}, {5, 1}}) {
    SCOPED_TRACE(std::to_string(pr.first) + " vs " + std::to_string(pr.second));
    Make(TwoPlayers(pr.first, pr.second));
    Rules()->Destroy();
    for (int board = 0; board < 2; ++board) {
      const bool dragged = (board == 0 ? pr.first : pr.second) == 5;
      float s, dx, dy;
      ASSERT_TRUE(CGameMainUI::SideView(board, &s, &dx, &dy));
      // The layout's point (400, 300) as drawn in the half.
      const int x = static_cast<int>(dx + 400 * s + 0.5f), y = static_cast<int>(dy + 300 * s + 0.5f);
      Board(0)->touchAt = Board(1)->touchAt = {-1, -1};
      game->TouchIn(x, y, 7);
      game->TouchMove(x, y, 7);
      game->TouchOut(x, y, 7);
      const auto at = Board(board)->touchAt;
      if (dragged) {
        EXPECT_NEAR(at.first, 400, 2);
        EXPECT_NEAR(at.second, 300, 2);
      } else if (board == 1) {
        EXPECT_EQ(at.first, -1);  // board 1 takes only its buttons
      }
      EXPECT_EQ(Board(1 - board)->touchAt.first, -1) << "crossed from board " << board;
    }
  }
  ChangeMode(720, 1280);
}

// In gesture mode each half takes its board's gestures, read at the
// side-by-side scale: a pull of 30 pixels on the screen is 50 in the
// board's layout, past the 41 a pull needs.
TEST_F(GameTest, TwoPlayerGesturesDriveTheBoardOfTheirHalf) {
  ChangeMode(1280, 720);
  g_GameOption[3] = 1;
  CGame::SetEngineFactory(MakeAnyFakeEngine);
  Make(TwoPlayers(4, 1));  // board 0 pulls in the magic drop, board 1 drags and flicks
  Rules()->Destroy();
  EXPECT_LT(game->controls->GetSlotIndex(kCtrlLeft + kSecondBoardControls), 0) << "board 1 kept its buttons";
  game->TouchIn(300, 300, 1);
  game->TouchMove(300, 330, 1);
  EXPECT_EQ(Board(0)->Actions(), std::vector<int>{kCtrlHardDrop});  // the magic drop's pull
  game->TouchOut(300, 330, 1);
  EXPECT_TRUE(Board(1)->Actions().empty());
  Board(0)->sent.clear();

  // Board 1: two columns right, then a flick down; a tap turns.
  const int column = FindRuleSet(1)->columnWidth;
  const int x = 900, y = 250, right = x + (5 * column * 3 / 2 + 4) / 5;  // 2.5 columns at 0.6
  game->TouchIn(x, y, 2);
  game->TouchMove(right, y, 2);
  EXPECT_EQ(game->input[1].dragDir, 1);
  EXPECT_EQ(game->input[1].dragSteps, 2);
  EXPECT_EQ(game->input[0].dragDir, -1);
  game->Process();
  EXPECT_TRUE(Board(1)->keyRight);
  EXPECT_FALSE(Board(0)->keyRight);
  game->TouchMove(right, y + 150, 2);
  game->TouchOut(right, y + 150, 2);
  EXPECT_EQ(Board(1)->Actions(), std::vector<int>{kCtrlHardDrop});
  EXPECT_EQ(game->input[1].dragDir, -1);
  Board(1)->sent.clear();
  game->TouchIn(x, y, 3);
  game->TouchOut(x, y, 3);
  EXPECT_EQ(Board(1)->Actions().size(), 1u);
  EXPECT_TRUE(Board(0)->Actions().empty());
  g_GameOption[3] = 0;
  ChangeMode(720, 1280);
}

// A decided two-player match names its winner, counts it for the session
// and gives no experience, gems nor achievements.
TEST_F(GameTest, TwoPlayerResultNamesTheWinnerAndWritesNothing) {
  ResetTwoPlayerWins();
  const int32_t exp = g_UserExp;
  const int64_t gems = g_Gem;
  const PlayerRecord::Achievements before = g_Profile.achievements;
  Make(TwoPlayers(1, 3));
  Rules()->Destroy();
  Rules()->SetGameOverBoard(1);  // board 1 tops out: player 1 wins
  EXPECT_EQ(Rules()->GetState(), kWindowWin);
  Rules()->Create(kWindowWin, 1);  // a window opened again counts once
  EXPECT_EQ(TwoPlayerWins(0), 1);
  EXPECT_EQ(TwoPlayerWins(1), 0);
  EXPECT_EQ(g_UserExp, exp);
  EXPECT_EQ(g_Gem, gems);
  EXPECT_EQ(memcmp(&before, &g_Profile.achievements, sizeof before), 0);
  EXPECT_EQ(Rules()->rewardCount, 0);
  Drop();
  Make(TwoPlayers(3, 1));
  Rules()->Destroy();
  Rules()->SetGameOverBoard(0);
  EXPECT_EQ(Rules()->GetState(), kWindowLose);
  EXPECT_EQ(TwoPlayerWins(1), 1);
  EXPECT_EQ(g_UserExp, exp);
  Drop();
  // The same end against the computer gives its experience.
  Make(VersusSetup(1, 3, 2, 2, 0));
  Rules()->Destroy();
  Rules()->SetGameOverBoard(1);
  EXPECT_GT(g_UserExp, exp);
  EXPECT_EQ(TwoPlayerWins(0), 1);
}

TEST_F(GameTest, ComputersStandInForEitherPlayer) {
  MatchSetup s = TwoPlayers(1, 3);
  s.board1 = kComputerStageLevel;  // as the versus level's opponent
  Make(s);
  EXPECT_TRUE(Board(1)->isComputer);
  EXPECT_EQ(Board(1)->RulesAiLevel(), VersusComputer(kTwoPlayerLevel, 3).aiLevel);
  EXPECT_EQ(Board(1)->RulesAiInterval(), VersusComputer(kTwoPlayerLevel, 3).aiInterval);
  Drop();
  s.board1 = 4;
  Make(s);
  EXPECT_EQ(Board(1)->RulesAiInterval(), VersusComputer(4, 3).aiInterval);
  Drop();
  // --autoplay1 reaches two-player matches only.
  SetAutoPlayBoard1(3);
  StartMatch(TwoPlayers(1, 3));
  EXPECT_EQ(PendingMatchSetup().board1, 3);
  StartMatch(VersusSetup(1, 3, 2, 2, 0));
  EXPECT_EQ(PendingMatchSetup().board1, kBoardPlayer);
  SetAutoPlayBoard1(kBoardPlayer);
  std::string why;
  MatchSetup stage = Stage();
  stage.twoPlayers = true;
  EXPECT_EQ(ValidateMatchSetup(stage, LoadedStages(), &why), 2);
  s.board1 = 7;
  EXPECT_EQ(ValidateMatchSetup(s, LoadedStages(), &why), 2);
}


// Level 1 on board 0 outside versus is the new player's stand-in, careless
// and slow to start; the other levels there play cleanly, and versus keeps
// its own level 1.
TEST_F(GameTest, NewPlayersStandInPlaysStagesAtLevelOne) {
  const struct {
    const char* name;
    MatchSetup setup;
    int board0;
    ComputerSettings want;
  } cases[] = {
      {"stage, level 1", Stage(2), 1, NewPlayerComputer(kPuzzleTetris)},
      {"story, level 1", StorySetup(1, nullptr, LoadedStages()), 1, NewPlayerComputer(kPuzzleTetris)},
      {"stage, level 2", Stage(2), 2, {VersusComputer(2, kPuzzleTetris).aiLevel, VersusComputer(2, kPuzzleTetris).aiInterval, 0, 0}},
      {"versus, level 1", VersusSetup(kPuzzleTetris, 1, 3, 2, 0), 1, VersusComputer(1, kPuzzleTetris)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MatchSetup s = c.setup;
    s.board0 = c.board0;
    Make(s);
    EXPECT_EQ(Board(0)->RulesAiLevel(), c.want.aiLevel);
    EXPECT_EQ(Board(0)->RulesAiInterval(), c.want.aiInterval);
    EXPECT_EQ(Board(0)->aiMistake, c.want.mistakePercent);
    EXPECT_EQ(Board(0)->aiReaction, c.want.reactionFrames);
    Drop();
  }
  // Every rule set's stand-in is weaker than a clean level 1 somewhere.
  for (int type = kPuzzleTetris; type <= kPuzzleDoctor; ++type) {
    SCOPED_TRACE(type);
    const ComputerSettings s = NewPlayerComputer(type);
    EXPECT_EQ(s.aiLevel, 1);
    EXPECT_GE(s.aiInterval, 1);
    EXPECT_TRUE(s.mistakePercent > 0 || s.reactionFrames > 0);
  }
}

TEST_F(GameTest, CommandLineStartBuildsTheSetup) {
  struct Case {
    const char* name;
    MatchStartRequest r;
    int rc;
    int mode, type, stage, shown;
  };
  memset(g_StoryModePuzzleSet, 0, sizeof g_StoryModePuzzleSet);
  g_StoryModePuzzleSet[1] = 1;
  const Case cases[] = {
      {"stage", {kModeStage, 1, 1, 1, 5}, 0, kModeStage, 1, 5, 0},
      {"classic", {kModeClassic, 3, 1, 1, 1}, 0, kModeClassic, 3, 1, 0},
      {"versus", {kModeVersus, 1, 4, 2, 7}, 0, kModeVersus, 1, 7, 0},
      {"story chapter block", {kModeStory, 1, 1, 1, 13}, 0, kModeStory, 1, 3, 13},
      {"story unchosen chapter", {kModeStory, 1, 1, 1, 25}, 0, kModeStory, 1, 5, 25},
      {"story map", {kModeStory, 1, 1, 1, 60}, 0, kModeStory, 1, 60, 60},
      {"stage past the file", {kModeStage, 1, 1, 1, 150}, 2, 0, 0, 0, 0},
      {"no mode", {0, 1, 1, 1, 1}, 2, 0, 0, 0, 0},
      // Built or not, a rule set's first stage starts (to the match's
      // notice when its engine is missing).
      {"second rule set", {kModeStage, 2, 1, 1, 1}, 0, kModeStage, 2, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    MatchSetup setup;
    ASSERT_EQ(BuildMatchStart(c.r, &setup, &error), c.rc) << error;
    if (c.rc != 0) {
      EXPECT_FALSE(error.empty());
      EXPECT_EQ(setup.mode, 0) << "a refused start leaves the setup alone";
      continue;
    }
    EXPECT_EQ(setup.mode, c.mode);
    EXPECT_EQ(setup.type, c.type);
    EXPECT_EQ(setup.stage, c.stage);
    EXPECT_EQ(setup.storyPosition, c.shown);
    if (c.mode == kModeVersus) {
      EXPECT_EQ(setup.oppType, 4);
      EXPECT_EQ(setup.level, 2);
      EXPECT_EQ(setup.opponent, 3);
    }
  }
  // Against the capsules (no character of their own) and with two players:
  // a setup a replay can hold, the two players kept.
  {
    MatchStartRequest r = {kModeVersus, 1, kPuzzleDoctor, 2, 1};
    r.twoPlayers = true;
    MatchSetup setup;
    std::string error;
    ASSERT_EQ(BuildMatchStart(r, &setup, &error), 0) << error;
    EXPECT_TRUE(setup.twoPlayers);
    EXPECT_GE(setup.opponent, 0);
    EXPECT_LT(setup.opponent, kPartners);
  }
  // A rule set whose stage file is not built yet, while one is left.
  for (int t = 1; t <= kPuzzleTypes; ++t) {
    const MatchStartRequest r = {kModeStage, t, 1, 1, 1};
    std::string error;
    if (CheckMatchStart(r, &error) == 0 || error.find("missing") == std::string::npos) continue;
    SCOPED_TRACE("stage file missing");
    MatchSetup setup;
    EXPECT_EQ(BuildMatchStart(r, &setup, &error), 2);
    EXPECT_EQ(setup.mode, 0);
    break;
  }
  memset(g_StoryModePuzzleSet, 0, sizeof g_StoryModePuzzleSet);
}

}  // namespace
