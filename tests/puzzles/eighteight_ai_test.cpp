// The 8x8 computer player: it clears when it can, finds the order that
// places every piece, turns only where turning is allowed, and plays a board
// on its own through the real state machine.
#include <set>

#include "match/match_globals.h"
#include "tests/puzzles/eighteight_fixture.h"

namespace {

TEST_F(EightTest, ComputerFinishesTheLineThatIsOpen) {
  CEightEight e;
  Start(e, 0, true);
  SetBoard(e, {"........", "........", "........", "........", "........", "........", "#...##..",
               "#######."});
  Offer(e, 1, -1, -1);
  ASSERT_TRUE(e.MakeAIInfo());
  EXPECT_EQ(e.aiPlan[0].row, 7);
  EXPECT_EQ(e.aiPlan[0].col, 7);
}

// A careless placement of a weak player lands anywhere the piece fits, not
// where it clears; a clean one still takes the line.
TEST_F(EightTest, CarelessPlacementIsAnyPlaceThatFits) {
  std::set<int> places;
  for (unsigned seed = 1; seed <= 20; ++seed) {
    srand(seed);
    CEightEight e;
    Start(e, 0, true);
    e.aiLevel = 1;
    e.aiMistake = 100;
    SetBoard(e, {"........", "........", "........", "........", "........", "........", "#...##..",
                 "#######."});
    Offer(e, 1, -1, -1);
    ASSERT_TRUE(e.MakeAIInfo());
    ASSERT_EQ(e.aiPlanCount, 1);
    const _EIGHTAIMOVE& m = e.aiPlan[0];
    EXPECT_EQ(e.board[m.row][m.col], 0) << "seed " << seed;
    places.insert(m.row * 8 + m.col);
  }
  EXPECT_GT(places.size(), 5u);
}

// A mistake is a random place that fits, not the same search cut short: a
// player who plans one piece at a time would otherwise lose nothing by it.
TEST_F(EightTest, ComputerMistakePutsThePieceAnywhereItFits) {
  CEightEight e;
  Start(e, 0, true);
  e.aiMistake = 100;
  srand(7);
  int elsewhere = 0;
  for (int i = 0; i < 20; ++i) {
    SetBoard(e, {"........", "........", "........", "........", "........", "........", "#...##..",
                 "#######."});
    Offer(e, 1, -1, -1);
    ASSERT_TRUE(e.MakeAIInfo());
    ASSERT_EQ(e.aiPlanCount, 1);
    const int r = e.aiPlan[0].row, c = e.aiPlan[0].col;
    ASSERT_TRUE(r >= 0 && r < kEightRows && c >= 0 && c < kEightCols);
    EXPECT_EQ(e.board[r][c], 0) << "a mistake still lands on an empty cell";
    elsewhere += r != 7 || c != 7;
  }
  EXPECT_GE(elsewhere, 15);
}

TEST_F(EightTest, ComputerOrdersThePiecesSoThatAllFit) {
  CEightEight e;
  Start(e, 0, true);
  // The 3x3 block has no room until the upright bar finishes rows 0 to 2.
  SetBoard(e, {".#######", ".#######", ".#######", "#######.", "######.#", "#######.", "######.#",
               "#######."});
  Offer(e, 9, 3, -1);
  e.slotTurn[1] = 1;
  g_SelectGameMode = kModeVersus;  // no turning: the bar must be used as it stands
  ASSERT_TRUE(e.MakeAIInfo());
  ASSERT_EQ(e.aiPlanCount, 2);
  EXPECT_EQ(e.aiPlan[0].slot, 1);
  EXPECT_EQ(e.aiPlan[0].row, 0);
  EXPECT_EQ(e.aiPlan[0].col, 0);
  EXPECT_EQ(e.aiPlan[1].slot, 0);
  EXPECT_EQ(e.aiPlan[0].turns, 0);
}

TEST_F(EightTest, ComputerTurnsOnlyWhereThePlayerMay) {
  // Only an upright gap of three is free; the bar lies flat.
  for (int mode : {kModeStage, kModeVersus}) {
    g_SelectGameMode = mode;
    CEightEight e;
    Start(e, 0, true);
    SetBoard(e, {"####.###", "####.###", "####.###", "#####.##", "########", "########", "######.#",
                 "##.#####"});
    Offer(e, 3, -1, -1, 0);
    const bool planned = e.MakeAIInfo();
    if (mode == kModeVersus) {
      EXPECT_FALSE(planned) << "no turn button in versus play";
    } else {
      ASSERT_TRUE(planned);
      EXPECT_EQ(e.aiPlan[0].turns % 2, 1);
      EXPECT_EQ(e.aiPlan[0].col, 4);
    }
  }
}

TEST_F(EightTest, ComputerPlaysABoardOnItsOwn) {
  ui->stage.aiInterval = 2;
  ui->stage.aiLevel = 3;
  CEightEight e;
  Start(e, 0, true);
  for (int f = 0; f < 3000 && e.engineState != kEightGameOver; ++f) {
    g_ProcTimer = (g_ProcTimer + 1) & 0xffff;
    e.Process();
  }
  EXPECT_NE(e.engineState, kEightGameOver);
  EXPECT_GE(e.values.v[kGvClearCount + 0], 20) << "placements";
  EXPECT_GE(e.values.v[kGvClearCount + 1], 10) << "lines";
  // Touches and keys of a player do not reach a computer board.
  const int before = e.values.v[kGvClearCount + 0];
  e.KeyPress(kCursorPlace);
  int x, y;
  SlotCentre(e, 0, &x, &y);
  e.TouchIn(x, y, 0);
  EXPECT_EQ(e.values.v[kGvClearCount + 0], before);
}

}  // namespace
