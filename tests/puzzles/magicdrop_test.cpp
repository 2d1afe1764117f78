// The magic-drop rules: pulling and throwing, clears with their flood, items
// and special blocks, chains, pushes and damage rows, the stage map, game
// over and continue, and the mended faults (grids that move with a push,
// throws that wait for a running clear, damage that adds up, bounded
// shuffles and cells).
#include <vector>

#include "match/game_main_ui.h"
#include "tests/puzzles/magicdrop_fixture.h"

namespace {

// Frames until the shot has landed.
void Fly(CMagicDrop& m) {
  for (int f = 0; f < 30 && m.ShotFlying(); f++) m.Process();
}

int Rows(const CMagicDrop& m) {
  int n = 0;
  for (int r = 0; r < kMagicRows; r++) n += m.RowHasBlock(r);
  return n;
}

}  // namespace

TEST_F(MagicDropTest, PullTakesTheBottomRunOfOneColour) {
  CMagicDrop m;
  Start(m);
  Column(m, 2, "3112");
  m.playerColumn = 2;
  m.SendMess(0, kMagicPull, 0, 0);
  EXPECT_EQ(m.handColour, 2);
  EXPECT_TRUE(m.Pulling());
  EXPECT_EQ(m.cellState[3][2], kCellShaken) << "the blocks above a pulled run shake";
  m.SendMess(0, kMagicLeft, 0, 0);  // refused while the pull flies down
  EXPECT_EQ(m.playerColumn, 2);
  RunUntilSettled(m);
  EXPECT_EQ(m.handCount, 1);
  EXPECT_EQ(ColumnText(m, 2), "311");
  // The hand holds a 2; the bottom is now a 1: nothing comes.
  m.SendMess(0, kMagicPull, 0, 0);
  EXPECT_FALSE(m.Pulling());
  EXPECT_EQ(m.handCount, 1);
  EXPECT_EQ(ColumnText(m, 2), "311");
  // With the same colour at the bottom, the run joins the hand.
  Column(m, 4, "122");
  m.playerColumn = 4;
  m.SendMess(0, kMagicPull, 0, 0);
  RunUntilSettled(m);
  EXPECT_EQ(m.handCount, 3);
  EXPECT_EQ(ColumnText(m, 4), "1");
}

// Keys: down pulls and up throws (Space and Return throw too), C pushes a
// row; the sideways arrows are left to the move buttons' bindings.
TEST_F(MagicDropTest, DownPullsAndUpThrows) {
  CMagicDrop m;
  Start(m);
  Column(m, 2, "3112");
  m.playerColumn = 2;
  EXPECT_EQ(m.SendMess(kPuzzleCursorKey, kCursorDown, 0, 0), 1);
  EXPECT_TRUE(m.Pulling());
  RunUntilSettled(m);
  EXPECT_EQ(m.handCount, 1);
  for (int key : {kCursorUp, kCursorPlace}) {
    m.handColour = 2, m.handCount = 1;
    EXPECT_EQ(m.SendMess(kPuzzleCursorKey, key, 0, 0), 1) << key;
    EXPECT_TRUE(m.ShotFlying()) << key;
    EXPECT_EQ(m.handCount, 0) << key;
    RunUntilSettled(m);
  }
  EXPECT_EQ(m.SendMess(kPuzzleCursorKey, kCursorLeft, 0, 0), 0);
  EXPECT_EQ(m.SendMess(kPuzzleCursorKey, kCursorRight, 0, 0), 0);
  EXPECT_EQ(m.SendMess(kPuzzleCursorKey, kCursorPrev, 0, 0), 0);
  const int rows = Rows(m);
  EXPECT_EQ(m.SendMess(kPuzzleCursorKey, kCursorNext, 0, 0), 1);
  EXPECT_EQ(Rows(m), rows + 1);
}

TEST_F(MagicDropTest, ItemsSpecialsArmourAndMovingCellsStopThePull) {
  struct Case {
    const char* name;
    char bottom;
    int armour, state;
  };
  const Case kCases[] = {
      {"wipe", '6', 0, kCellIdle},        {"paint", '7', 0, kCellIdle},
      {"lock", '8', 0, kCellIdle},        {"row bomb", '9', 0, kCellIdle},
      {"column bomb", 'A', 0, kCellIdle}, {"special", 'B', 0, kCellIdle},
      {"armour", '1', 1, kCellIdle},      {"clearing", '1', 0, kCellClearing},
      {"rising", '1', 0, kCellRising},
  };
  for (const Case& c : kCases) {
    CMagicDrop m;
    Start(m);
    Column(m, 0, std::string("11") + c.bottom);
    m.armour[3][0] = c.armour;
    m.cellState[3][0] = c.state;
    m.playerColumn = 0;
    m.SendMess(0, kMagicPull, 0, 0);
    EXPECT_FALSE(m.Pulling()) << c.name;
    EXPECT_EQ(m.handColour, 0) << c.name;
    EXPECT_EQ(m.board[3][0], c.bottom >= 'A' ? 10 + c.bottom - 'A' : c.bottom - '0') << c.name;
  }
}

TEST_F(MagicDropTest, ThrowUnderTheSameColourClearsAndScores) {
  CMagicDrop m;
  Start(m);
  Column(m, 1, "51");
  Throw(m, 1, 1, 2);
  EXPECT_EQ(m.handCount, 0);
  RunUntilSettled(m);
  EXPECT_EQ(ColumnText(m, 1), "5");
  EXPECT_EQ(m.values.v[kGvColorCount + 1], 3);
  EXPECT_EQ(m.values.v[kGvClearCount + 3], 1);
  EXPECT_EQ(m.values.score(), 30);  // 3 blocks, one colour: multiplier 1
  // A throw with an empty hand does nothing.
  m.SendMess(0, kMagicThrow, 0, 0);
  EXPECT_FALSE(m.ShotFlying());
}

TEST_F(MagicDropTest, OverflowBlocksMakeTheRunButOnlyCellsOnTheBoardCount) {
  // The column ends in two 1s one row above the bottom row: three 1s thrown
  // put one in row 14 and two past it, a run of five of which three are cells.
  CMagicDrop m;
  Start(m);
  Column(m, 2, "3434343434311");
  Throw(m, 2, 1, 3);
  RunUntilSettled(m);
  EXPECT_EQ(ColumnText(m, 2), "34343434343");
  EXPECT_EQ(m.values.v[kGvColorCount + 1], 3);
  EXPECT_EQ(m.values.v[kGvClearCount + 3], 1);
  EXPECT_EQ(m.values.v[kGvClearCount + 5], 0);
  EXPECT_EQ(m.values.score(), 30);
  EXPECT_NE(m.engineState, kMagicGameOver);
}

TEST_F(MagicDropTest, AThrowThatReachesTheBottomRowWithoutAMatchEndsTheGame) {
  struct Case {
    int colour, count;
    bool over;
  };
  // The column reaches row 12 and ends in two 2s.
  for (Case c : {Case{1, 2, true}, Case{2, 1, false}, Case{1, 1, false}, Case{2, 2, false}}) {
    CMagicDrop m;
    Start(m);
    Column(m, 3, "343434343422");
    Throw(m, 3, c.colour, c.count);
    Fly(m);
    EXPECT_EQ(m.engineState == kMagicGameOver, c.over) << c.colour << " x" << c.count;
  }
}

TEST_F(MagicDropTest, BlocksRisingIntoAGapChain) {
  CMagicDrop m;
  Start(m);
  // The 2 thrown under column 1 floods into column 0's 2; the 1 below it
  // rises under two more 1s.
  Column(m, 0, "1121");
  Column(m, 1, "332");
  Throw(m, 1, 2, 2);
  RunUntilSettled(m);
  EXPECT_EQ(ColumnText(m, 0), "");
  EXPECT_EQ(ColumnText(m, 1), "33");
  EXPECT_EQ(m.values.combo(), 1);
  EXPECT_EQ(m.values.v[kGvComboCount + 1], 1);
  EXPECT_EQ(m.values.v[kGvClearCount + 4], 1);
  EXPECT_EQ(m.values.v[kGvClearCount + 3], 1);
  EXPECT_EQ(m.values.score(), 70);
  // The next throw starts a new chain count.
  Column(m, 5, "44");
  Throw(m, 5, 4, 1);
  RunUntilSettled(m);
  EXPECT_EQ(m.values.combo(), 0);
}

TEST_F(MagicDropTest, SpecialBlocksBreakBesideAClearOnly) {
  for (int armour : {0, 1}) {
    CMagicDrop m;
    Start(m);
    Column(m, 0, "B");
    Column(m, 1, "1");
    Column(m, 3, "B");
    m.armour[1][0] = armour;
    Throw(m, 1, 1, 2);
    RunUntilSettled(m);
    EXPECT_EQ(m.board[1][0], armour ? kMagicSpecial : 0) << "armour " << armour;
    EXPECT_EQ(m.armour[1][0], 0);
    EXPECT_EQ(m.board[1][3], kMagicSpecial) << "two columns away it stays";
    EXPECT_EQ(m.values.v[kGvColorCount + kMagicSpecial], armour ? 0 : 1);
  }
}

TEST_F(MagicDropTest, BombsSweepTheirLinesAndSetEachOtherOff) {
  CMagicDrop m;
  Start(m);
  for (int c = 0; c < kMagicCols; c++) Column(m, c, "234");
  Column(m, 2, "91");   // a row bomb above the red the throw lines up with
  m.board[1][5] = kMagicColumnBomb;
  Throw(m, 2, 1, 2);
  Fly(m);
  m.Process();
  for (int c = 0; c < kMagicCols; c++) EXPECT_EQ(m.cellState[1][c], kCellClearing) << "row 1, col " << c;
  for (int r = 1; r <= 3; r++) EXPECT_EQ(m.cellState[r][5], kCellClearing) << "column 5, row " << r;
  EXPECT_EQ(m.cellState[2][4], kCellIdle);
  EXPECT_EQ(m.values.v[kGvColorCount + kMagicRowBomb], 1);
  EXPECT_EQ(m.values.v[kGvColorCount + kMagicColumnBomb], 1);
  int effects = 0;
  for (const auto& e : m.effect) effects += e[0] == kMagicFxRowSweep || e[0] == kMagicFxColumnSweep;
  EXPECT_EQ(effects, 2);
}

TEST_F(MagicDropTest, WipeClearsTheColourAndPaintJoinsIt) {
  {
    CMagicDrop m;
    Start(m);
    Column(m, 2, "61");
    Column(m, 4, "213");
    Column(m, 6, "1");
    Throw(m, 2, 1, 2);
    RunUntilSettled(m);
    EXPECT_EQ(Count(m, 1), 0);
    EXPECT_EQ(Count(m, kMagicWipe), 0);
    EXPECT_EQ(ColumnText(m, 4), "23") << "the 3 rose into the gap";
    EXPECT_EQ(m.values.v[kGvColorCount + 1], 5);
    EXPECT_EQ(m.values.v[kGvColorCount + kMagicWipe], 1);
  }
  {
    CMagicDrop m;
    Start(m);
    Column(m, 2, "71");
    Column(m, 5, "37");
    Throw(m, 2, 1, 2);
    RunUntilSettled(m);
    // The paint pots are painted, not cleared.
    EXPECT_EQ(Count(m, kMagicPaint), 0);
    EXPECT_EQ(ColumnText(m, 2), "1");
    EXPECT_EQ(ColumnText(m, 5), "31");
    EXPECT_EQ(m.values.v[kGvColorCount + kMagicPaint], 0);
  }
}

TEST_F(MagicDropTest, LocksBreakWhenAThrowLandsBelowThem) {
  CMagicDrop m;
  Start(m);
  Column(m, 4, "28");
  Throw(m, 4, 3, 1);
  RunUntilSettled(m);
  EXPECT_EQ(ColumnText(m, 4), "23") << "the thrown 3 rose into the lock's place";
  EXPECT_EQ(m.values.v[kGvColorCount + kMagicLock], 1);
}

TEST_F(MagicDropTest, PushControls) {
  CMagicDrop m;
  Start(m);
  Column(m, 0, "1212121212121");  // down to row 13
  m.SendMess(0, kMagicPushNow, 0, 0);
  EXPECT_EQ(Rows(m), 13) << "row 13 taken: no push";
  Column(m, 0, "121212121212");
  m.pushTimer = 50;
  m.SendMess(0, kMagicPushNow, 0, 0);
  EXPECT_EQ(m.engineState, kMagicPushed);
  EXPECT_TRUE(m.RowHasBlock(0));
  EXPECT_TRUE(m.RowHasBlock(kMagicLastRow - 1));
  EXPECT_EQ(m.pushTimer, 0);
  // While damage drops, neither push is taken.
  m.engineState = kMagicDamage;
  m.SendMess(0, kMagicPushAlways, 0, 0);
  m.SendMess(0, kMagicPushNow, 0, 0);
  EXPECT_FALSE(m.RowHasBlock(kMagicLastRow));
  // Row 13 taken: only the unconditional push goes.
  m.engineState = kMagicPlay;
  m.SendMess(0, kMagicPushNow, 0, 0);
  EXPECT_FALSE(m.RowHasBlock(kMagicLastRow));
  m.SendMess(0, kMagicPushAlways, 0, 0);
  EXPECT_TRUE(m.RowHasBlock(kMagicLastRow));
  // A push with row 14 taken ends the game once the row settles.
  for (int f = 0; f < 8; f++) m.Process();
  EXPECT_EQ(m.engineState, kMagicGameOver);
}

TEST_F(MagicDropTest, TheTimerPushesRowsOnlyWhenThePlayersHandsAreFree) {
  CMagicDrop m;
  Start(m);
  ui->fallFrames[0] = 10;
  for (int f = 0; f < 10; f++) m.Process();
  EXPECT_EQ(Rows(m), 1);
  // A shot in flight holds the timer.
  Column(m, 3, "2");
  m.pushTimer = 9;
  Throw(m, 3, 4, 1);
  m.Process();
  EXPECT_EQ(m.pushTimer, 9);
}

TEST_F(MagicDropTest, MovesWrapAndRepeatWhileHeld) {
  CMagicDrop m;
  Start(m);
  m.playerColumn = 0;
  m.SendMess(0, kMagicLeft, 0, 0);
  EXPECT_EQ(m.playerColumn, 6);
  m.SendMess(0, kMagicRight, 0, 0);
  EXPECT_EQ(m.playerColumn, 0);
  // Held: the first repeat 16 frames after the press, then every second.
  m.SendMess(0, kMagicRight, 0, 0);
  m.keyRight = true;
  std::vector<int> moves;
  for (int f = 1; f <= 20; f++) {
    const int before = m.playerColumn;
    m.Process();
    if (m.playerColumn != before) moves.push_back(f);
  }
  EXPECT_EQ(moves, (std::vector<int>{16, 18, 20}));
  EXPECT_EQ(recorder.Count(14), 3);
  // While damage drops neither direction moves.
  m.keyRight = false;
  m.engineState = kMagicDamage;
  const int at = m.playerColumn;
  m.SendMess(0, kMagicLeft, 0, 0);
  m.SendMess(0, kMagicRight, 0, 0);
  EXPECT_EQ(m.playerColumn, at);
}

TEST_F(MagicDropTest, APushMovesEveryCellGridAndTheWaitingThrows) {
  CMagicDrop m;
  Start(m);
  m.board[5][2] = 1;
  m.armour[5][2] = 2;
  m.chainTag[5][2] = 3;
  m.crackTimer[5][2] = 4;
  m.reinforceTimer[5][2] = 7;
  m.cellState[5][2] = kCellRising;
  m.deferred[0] = {2, 6, 1, 1};
  m.deferredCount = 1;
  m.MakeNewLineBoard();
  EXPECT_EQ(m.board[6][2], 1);
  EXPECT_EQ(m.armour[6][2], 2);
  EXPECT_EQ(m.chainTag[6][2], 3);
  EXPECT_EQ(m.crackTimer[6][2], 4);
  EXPECT_EQ(m.reinforceTimer[6][2], 7);
  EXPECT_EQ(m.cellState[6][2], kCellRising);
  EXPECT_EQ(m.chainTag[5][2], 0);
  EXPECT_EQ(m.deferred[0].row, 7);
  for (int c = 0; c < kMagicCols; c++) EXPECT_GE(m.board[0][c], 1);
}

TEST_F(MagicDropTest, ThrowsLandingDuringAClearWaitWithTheirOverflow) {
  CMagicDrop m;
  Start(m);
  // A clear is running elsewhere.
  m.board[1][6] = 4;
  m.cellState[1][6] = kCellClearing;
  m.deferFlag = 1;
  // Both columns end one row above the bottom row in a single 1: each throw
  // of two puts one block in row 14 and one past it.
  Column(m, 0, "3232323232321");
  Column(m, 3, "2323232323231");
  Throw(m, 0, 1, 2);
  Fly(m);
  EXPECT_EQ(m.deferFlag, 2);
  Throw(m, 3, 1, 2);
  Fly(m);
  EXPECT_EQ(m.deferredCount, 2);
  EXPECT_EQ(m.deferred[0].overflow, 1);
  RunUntilSettled(m);
  EXPECT_EQ(ColumnText(m, 0), "323232323232");
  EXPECT_EQ(ColumnText(m, 3), "232323232323");
  EXPECT_EQ(m.values.v[kGvColorCount + 1], 4) << "two cells a column; the overflow is not counted";
  EXPECT_NE(m.engineState, kMagicGameOver);
}

TEST_F(MagicDropTest, DamagePushesOneRowPerPointAndAddsUpWhileDropping) {
  CMagicDrop m;
  Start(m);
  m.SendMess(9, 0, 2, 1);
  ASSERT_EQ(recorder.Count(10), 1);
  m.Process();
  EXPECT_EQ(m.engineState, kMagicDamage);
  EXPECT_EQ(Rows(m), 1) << "the first row at once";
  m.SendMess(9, 0, 3, 1);  // more arrives while the rows drop
  for (int f = 0; f < 60; f++) m.Process();
  EXPECT_EQ(Rows(m), 5);
  EXPECT_EQ(m.engineState, kMagicPlay);
  EXPECT_EQ(m.values.damagePending(), 0);
  // An own attack used as a shield lowers the damage, never below zero.
  m.SendMess(9, 0, 4, 0);
  EXPECT_EQ(m.values.damagePending(), 0);
}

TEST_F(MagicDropTest, AGameOverDuringADamageDropStands) {
  CMagicDrop m;
  Start(m);
  for (int c = 0; c < kMagicCols; c++) Column(m, c, "121212121212");
  m.SendMess(9, 0, 5, 1);
  for (int f = 0; f < 80; f++) m.Process();
  EXPECT_EQ(m.engineState, kMagicGameOver);
  EXPECT_EQ(ui->winner, 1);
}

TEST_F(MagicDropTest, AWonBoardTakesNoDamageRows) {
  CMagicDrop m;
  Start(m);
  m.engineState = kMagicMissionMet;
  m.SendMess(9, 0, 3, 1);
  for (int f = 0; f < 20; f++) m.Process();
  EXPECT_EQ(Rows(m), 0);
  EXPECT_EQ(m.engineState, kMagicMissionMet);
  // Nor does it move or throw.
  m.handColour = 1, m.handCount = 1;
  m.SendMess(0, kMagicThrow, 0, 0);
  EXPECT_FALSE(m.ShotFlying());
}

TEST_F(MagicDropTest, StageEventsOnEmptyOrOutOfRangeInputsDoNothing) {
  CMagicDrop m;
  Start(m);
  // Empty rows: nothing to harden or to turn into items.
  m.SendMess(11, 0, 3, 1);
  m.SendMess(12, 0, 3, 0);
  EXPECT_EQ(Count(m, kMagicWipe), 0);
  // Items only on colours of the entry row, never on empty cells.
  m.board[0][1] = 2;
  m.board[0][4] = kMagicSpecial;
  m.SendMess(12, 0, 5, 3);
  EXPECT_EQ(m.board[0][1], kMagicRowBomb);
  EXPECT_EQ(m.board[0][4], kMagicSpecial);
  EXPECT_EQ(Count(m, kMagicRowBomb), 1);
  for (int slot : {-1, 5, 100}) m.SendMess(12, 0, 5, slot);
  m.board[0][2] = 3;
  m.SendMess(12, 0, -4, 0);
  EXPECT_EQ(m.board[0][2], 3);
  // Armour goes on the top row's blocks, at least one point each.
  Column(m, 3, "1");
  m.SendMess(11, 0, 9, 0);
  EXPECT_EQ(m.armour[1][3], 1);
  EXPECT_EQ(m.reinforceTimer[1][3], 1);
  m.SendMess(11, 0, 9, 50);
  EXPECT_EQ(m.armour[1][3], kMagicMaxArmour);
}

TEST_F(MagicDropTest, StageRowsFeedFromThePicturesBottomAndBadCellsAreSkipped) {
  // Entry rows 0..2 of the picture; the bottom one (2) comes in first.
  std::vector<_STAGECELL> cells = {
      {0, 2, 1, 0}, {1, 2, 1, 2}, {0, 1, 2, 0}, {0, 0, 3, 0},
      {7, 1, 4, 0}, {-1, 1, 4, 0}, {2, -3, 4, 0}, {3, 1, 0, 0}, {4, 1, 12, 0}, {5, 1, 9, 99},
  };
  ui->stage.cells = cells.data();
  ui->stage.cellCount = static_cast<int>(cells.size());
  ui->stage.engineParam = 1;  // rows 1 and 0 at the start
  CMagicDrop m;
  m.Init();
  EXPECT_EQ(m.stageRows, 3);
  EXPECT_EQ(m.board[1][0], 1);
  EXPECT_EQ(m.board[1][1], 1);
  EXPECT_EQ(m.armour[1][1], 2);
  EXPECT_EQ(m.board[0][0], 2);
  EXPECT_EQ(m.board[0][5], kMagicRowBomb);
  EXPECT_EQ(m.armour[0][5], kMagicMaxArmour);
  EXPECT_EQ(m.board[0][3], 0) << "a cell of kind 0 leaves its place empty";
  EXPECT_EQ(m.board[0][4], 0) << "an unknown kind is skipped";
  m.MakeNewLineBoard();
  EXPECT_EQ(m.board[0][0], 3);
  EXPECT_EQ(m.board[1][0], 2);
  EXPECT_EQ(m.nextStageRow, 3);
  // Past the picture the rows are random colours.
  m.MakeNewLineBoard();
  for (int c = 0; c < kMagicCols; c++) EXPECT_TRUE(m.board[0][c] >= 1 && m.board[0][c] <= 5);
}

TEST_F(MagicDropTest, OpeningSlideThenPlay) {
  ui->stage.engineParam = 0;  // the default of three start rows
  CMagicDrop m;
  m.Init();
  EXPECT_EQ(m.startRows, 3);
  EXPECT_EQ(Rows(m), 4);
  EXPECT_EQ(m.engineState, kMagicOpening);
  m.SendMess(0, kMagicRight, 0, 0);
  EXPECT_EQ(m.playerColumn, 3) << "no moves while the board slides in";
  int frames = 0;
  while (m.engineState == kMagicOpening && frames < 100) m.Process(), frames++;
  EXPECT_EQ(frames, 19);  // 9 units a frame over 3 rows of 57
  ui->stage.engineParam = 40;  // far too many rows: bounded
  CMagicDrop big;
  big.Init();
  EXPECT_FALSE(big.RowHasBlock(kMagicLastRow));
  EXPECT_FALSE(big.RowHasBlock(kMagicLastRow - 1));
}

TEST_F(MagicDropTest, ContinueClearsBelowTheStartRowsAndKeepsTheMissionReachable) {
  CMagicDrop m;
  Start(m);
  for (int c = 0; c < kMagicCols; c++) Column(m, c, "1212121212121");
  m.board[8][2] = kMagicSpecial;
  m.armour[6][4] = 1;
  m.SendMess(15, 0, 0, 0);
  EXPECT_EQ(m.engineState, kMagicPlay) << "only a board that is over continues";
  EXPECT_EQ(m.cellState[8][2], kCellIdle);
  m.SetGameOver();
  m.values.damagePending() = 4;
  m.SendMess(15, 0, 0, 0);
  EXPECT_EQ(m.engineState, kMagicPlay);
  EXPECT_EQ(m.values.damagePending(), 0);
  EXPECT_EQ(m.values.v[kGvColorCount + kMagicSpecial], 1);
  RunUntilSettled(m);
  for (int c = 0; c < kMagicCols; c++) {
    // Rows 1..3 stay; the armoured block rose up to them.
    EXPECT_EQ(ColumnText(m, c), c == 4 ? "1212" : "121") << c;
  }
  EXPECT_EQ(ui->winner, -1);
}

TEST_F(MagicDropTest, EndSweepClimbsThenShowsTheButtons) {
  CMagicDrop m;
  Start(m);
  Column(m, 0, "1");
  m.SetGameOver();
  EXPECT_EQ(ui->winner, 1);
  int frames = 0;
  while (!m.endSweepDone && frames < 200) m.ProcessEffect(), frames++;
  EXPECT_EQ(frames, 56);
  EXPECT_TRUE(ui->gameOverShown);
}

TEST_F(MagicDropTest, TheWellSitsInTheFrameTheMatchDraws) {
  // Board 2 stands for the compact opponent beside an 8x8 player.
  for (bool land : {false, true})
    for (int board : {0, 1, 2}) {
      g_bLandsCape = land;
      const bool compact = board == 2;
      CMagicDrop m;
      m.boardIndex = compact ? 1 : board;
      m.compactLayout = compact;
      m.Init();
      float ex, ey, rx, ry, rs;
      m.WellOrigin(&ex, &ey);
      g_PuzzleIdx[0] = compact ? kPuzzleEightEight : kPuzzleMagicDrop;
      ASSERT_TRUE(CGameMainUI::WellRect(kPuzzleMagicDrop, m.boardIndex, &rx, &ry, &rs));
      EXPECT_FLOAT_EQ(ex, rx) << land << board;
      EXPECT_FLOAT_EQ(ey, ry) << land << board;
      EXPECT_FLOAT_EQ(m.boardScale, rs) << land << board;
      // Row 1 starts two units below the well's top edge.
      EXPECT_NEAR(m.CellY(1), ey + 2 * rs, 0.01f);
    }
  g_PuzzleIdx[0] = kPuzzleMagicDrop;
}

TEST_F(MagicDropTest, ClassicLevelsAskOnlyForColoursThatExist) {
  ui->InitLevel(kPuzzleMagicDrop);
  int colourLevels = 0;
  for (int level = 1; level <= kClassicFinalLevel; level++) {
    const _CLASSICLEVEL& e = ui->classicTable[level];
    if (e.kind != 4) continue;
    colourLevels++;
    EXPECT_TRUE(e.a >= 1 && e.a <= kMagicColours) << "level " << level;
  }
  EXPECT_EQ(colourLevels, 50);
}
