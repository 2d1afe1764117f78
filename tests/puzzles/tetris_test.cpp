// Falling-tetromino rules: bags, hold, kicks, spins, scoring, durable rows,
// garbage, game over, refused moves outside play, continue and stage input.
#include "tests/puzzles/tetris_fixture.h"

#include <algorithm>
#include <set>

namespace {

// Every group of seven consecutive pieces is one of each type, across bags.
TEST_F(TetrisTest, EachBagIsAPermutationOfTheSevenTypes) {
  for (unsigned seed : {1u, 7u, 42u, 2024u}) {
    srand(seed);
    CTetris t;
    Start(t);
    std::vector<int> pieces = {t.moveType};
    for (int i = 1; i < 35; i++) {
      t.MakeMoveBlock();
      pieces.push_back(t.moveType);
    }
    for (int bag = 0; bag < 5; bag++) {
      std::set<int> types(pieces.begin() + bag * 7, pieces.begin() + bag * 7 + 7);
      EXPECT_EQ(types.size(), 7u) << "seed " << seed << " bag " << bag;
      EXPECT_EQ(*types.begin(), 1);
      EXPECT_EQ(*types.rbegin(), 7);
    }
    // The queue always shows the next four pieces in order.
    int queued[4];
    memcpy(queued, t.nextBlock, sizeof(queued));
    for (int i = 0; i < 4; i++) {
      t.MakeMoveBlock();
      EXPECT_EQ(t.moveType, queued[i]);
    }
  }
}

TEST_F(TetrisTest, HoldRules) {
  CTetris t;
  Start(t);
  // Empty slot: the piece is stored and the queue advances.
  int first = t.moveType, n0 = t.nextBlock[0], n1 = t.nextBlock[1];
  EXPECT_EQ(t.SetMoveBlock(kCmdHold), 1);
  EXPECT_EQ(t.holdBlock, first);
  EXPECT_EQ(t.moveType, n0);
  EXPECT_EQ(t.nextBlock[0], n1);
  EXPECT_TRUE(t.holdUsed);
  // Once per piece.
  t.SetMoveBlock(kCmdHold);
  EXPECT_EQ(t.moveType, n0);
  EXPECT_EQ(t.holdBlock, first);
  // The next piece may hold again: a swap, which leaves the queue alone.
  t.MakeMoveBlock();
  int current = t.moveType, q0 = t.nextBlock[0];
  t.SendMess(0, kCmdLeft, 0, 0);
  t.spinFlag = 2;
  t.SendMess(0, kCmdHold, 0, 0);
  EXPECT_EQ(t.moveType, first);
  EXPECT_EQ(t.holdBlock, current);
  EXPECT_EQ(t.nextBlock[0], q0);
  EXPECT_EQ(t.moveX, 3);
  EXPECT_EQ(t.moveY, 3);
  EXPECT_EQ(t.moveState, 0);
  EXPECT_EQ(t.spinFlag, 0) << "a stored piece's spin does not carry over";
}

TEST_F(TetrisTest, HoldSwapIntoBlockedSpawnIsRefused) {
  CTetris t;
  Start(t);
  t.SetMoveBlock(kCmdHold);
  t.MakeMoveBlock();
  int current = t.moveType, held = t.holdBlock;
  // Rows 3 and 4 full around the spawn: no row for the stored piece; the
  // falling one is moved out of the way first.
  Place(t, current, 0, 3, 10);
  for (int r = 2; r <= 5; r++) Row(t, r, {0});
  EXPECT_EQ(t.SetMoveBlock(kCmdHold), 0);
  EXPECT_EQ(t.moveType, current);
  EXPECT_EQ(t.holdBlock, held);
  EXPECT_FALSE(t.holdUsed);
}

// Offsets (dx, dy up) of the rotation tests, typed in from the rules.
const int kKicksI[2][4][5][2] = {
    {{{0, 0}, {-2, 0}, {1, 0}, {-2, -1}, {1, 2}}, {{0, 0}, {-1, 0}, {2, 0}, {-1, 2}, {2, -1}},
     {{0, 0}, {2, 0}, {-1, 0}, {2, 1}, {-1, -2}}, {{0, 0}, {1, 0}, {-2, 0}, {1, -2}, {-2, 1}}},
    {{{0, 0}, {-1, 0}, {2, 0}, {-1, 2}, {2, -1}}, {{0, 0}, {2, 0}, {-1, 0}, {2, 1}, {-1, -2}},
     {{0, 0}, {1, 0}, {-2, 0}, {1, -2}, {-2, 1}}, {{0, 0}, {-2, 0}, {1, 0}, {-2, -1}, {1, 2}}}};
const int kKicksOther[2][4][5][2] = {
    {{{0, 0}, {-1, 0}, {-1, 1}, {0, -2}, {-1, -2}}, {{0, 0}, {1, 0}, {1, -1}, {0, 2}, {1, 2}},
     {{0, 0}, {1, 0}, {1, 1}, {0, -2}, {1, -2}}, {{0, 0}, {-1, 0}, {-1, -1}, {0, 2}, {-1, 2}}},
    {{{0, 0}, {1, 0}, {1, 1}, {0, -2}, {1, -2}}, {{0, 0}, {1, 0}, {1, -1}, {0, 2}, {1, 2}},
     {{0, 0}, {-1, 0}, {-1, 1}, {0, -2}, {-1, -2}}, {{0, 0}, {-1, 0}, {-1, -1}, {0, 2}, {-1, 2}}}};

// For every type, direction, start state and test: the well is full except
// the piece and the cells of the new state under that test's offset, so the
// rotation must land exactly there (or on an earlier test that fits too).
TEST_F(TetrisTest, RotationKicksFollowTheTables) {
  const int x0 = 3, y0 = 10;
  for (int type : {1, 2, 3, 6, 5}) {
    for (int dir = 0; dir < 2; dir++)
      for (int from = 0; from < 4; from++)
        for (int test = 0; test < 5; test++) {
          CTetris t;
          Start(t);
          int to = dir == 0 ? (from + 1) % 4 : (from + 3) % 4;
          const int(*kicks)[2] = type == 1 ? kKicksI[dir][from] : kKicksOther[dir][from];
          bool freeCell[kTetrisRows][kTetrisCols] = {};
          auto mark = [&](int state, int x, int y) {
            for (int k = 0; k < 16; k++)
              if (g_TetrisBlockShape[type - 1][state][k]) freeCell[y + k / 4][x + k % 4] = true;
          };
          mark(from, x0, y0);
          mark(to, x0 + kicks[test][0], y0 - kicks[test][1]);
          for (int r = 0; r < kTetrisRows; r++)
            for (int c = 0; c < kTetrisCols; c++) t.board[r][c] = freeCell[r][c] ? 0 : kCellGarbage;
          int expect = test;
          for (int j = 0; j < test && expect == test; j++) {
            bool fits = true;
            for (int k = 0; k < 16; k++)
              if (g_TetrisBlockShape[type - 1][to][k] &&
                  !freeCell[y0 - kicks[j][1] + k / 4][x0 + kicks[j][0] + k % 4])
                fits = false;
            if (fits) expect = j;
          }
          Place(t, type, from, x0, y0);
          t.SendMess(0, dir == 0 ? kCmdRotateCw : kCmdRotateCcw, 0, 0);
          SCOPED_TRACE(testing::Message() << "type " << type << " dir " << dir << " from " << from
                                          << " test " << test);
          EXPECT_EQ(t.moveState, to);
          EXPECT_EQ(t.moveX, x0 + kicks[expect][0]);
          EXPECT_EQ(t.moveY, y0 - kicks[expect][1]);
          EXPECT_EQ(memcmp(t.moveBlock, g_TetrisBlockShape[type - 1][to], 16), 0);
        }
  }
}

TEST_F(TetrisTest, RotationWithEveryTestBlockedChangesNothing) {
  for (int type : {1, 2}) {
    CTetris t;
    Start(t);
    for (int r = 0; r < kTetrisRows; r++) Row(t, r);
    for (int k = 0; k < 16; k++)
      if (g_TetrisBlockShape[type - 1][0][k]) t.board[10 + k / 4][3 + k % 4] = 0;
    Place(t, type, 0, 3, 10);
    t.SendMess(0, kCmdRotateCw, 0, 0);
    EXPECT_EQ(t.moveState, 0);
    EXPECT_EQ(t.moveX, 3);
    EXPECT_EQ(t.moveY, 10);
  }
}

TEST_F(TetrisTest, SpinFlags) {
  // Corners of the T's 3x3 box: 1 top-left, 2 top-right, 4 bottom-left, 8 bottom-right.
  struct Case {
    const char* name;
    int type, from, dir, corners;
    bool underFlat;  // cell below the middle of a T pointing up
    int flag;
  } cases[] = {
      {"flat T with three corners", 2, 1, 0, 1 | 4 | 8, false, 2},
      {"flat T with four corners", 2, 3, 1, 15, false, 2},
      {"sideways T with three corners", 2, 0, 0, 1 | 2 | 4, false, 1},
      {"sideways T the other way", 2, 2, 0, 2 | 4 | 8, false, 1},
      {"T with two corners", 2, 1, 0, 4 | 8, false, 0},
      {"upright T with three corners", 2, 1, 1, 1 | 2 | 8, false, 0},
      {"not a T", 3, 1, 0, 1 | 2 | 4, false, 0},
  };
  for (const Case& c : cases) {
    CTetris t;
    Start(t);
    const int x = 3, y = 12;
    const int pos[4][2] = {{y, x}, {y, x + 2}, {y + 2, x}, {y + 2, x + 2}};
    for (int k = 0; k < 4; k++)
      if (c.corners & (1 << k)) t.board[pos[k][0]][pos[k][1]] = kCellGarbage;
    Place(t, c.type, c.from, x, y);
    t.SendMess(0, c.dir == 0 ? kCmdRotateCw : kCmdRotateCcw, 0, 0);
    ASSERT_EQ(t.moveX, x) << c.name;
    ASSERT_EQ(t.moveY, y) << c.name;
    EXPECT_EQ(t.spinFlag, c.flag) << c.name;
    // Sliding keeps the flag; the next piece clears it.
    t.SendMess(0, kCmdLeft, 0, 0);
    EXPECT_EQ(t.spinFlag, c.flag) << c.name;
    t.MakeMoveBlock();
    EXPECT_EQ(t.spinFlag, 0) << c.name;
  }
}

TEST_F(TetrisTest, ScoringExamples) {
  struct Case {
    const char* name;
    int lines, combo, spin;
    int score, attack;
    int spinOne, spinLines;  // spinCount[1] and spinCount[lines] afterwards
  } cases[] = {
      {"single", 1, 0, 0, 100, 0, 0, 0},
      {"double", 2, 0, 0, 300, 1, 0, 0},
      {"triple", 3, 0, 0, 500, 2, 0, 0},
      {"four rows on the third clearing lock", 4, 2, 0, 900, 5, 0, 0},
      {"second clearing lock: combo shown, no attack", 1, 1, 0, 150, 0, 0, 0},
      {"long combo bonus is capped", 1, 30, 0, 1100, 5, 0, 0},
      {"flat T-spin single", 1, 0, 2, 100, 2, 1, 1},
      {"sideways T-spin single", 1, 0, 1, 100, 2, 0, 0},
      {"T-spin double", 2, 0, 2, 300, 1 + 3, 1, 1},
  };
  for (const Case& c : cases) {
    CTetris t;
    Start(t);
    for (int r = kTetrisRows - c.lines; r < kTetrisRows; r++) Row(t, r, {4});
    if (c.spin) {
      // A T pointing down: its stem fills column 4 of row 23, its flat side
      // lies in row 22 (opened there for a double).
      if (c.lines == 2) t.board[22][3] = t.board[22][5] = 0;
      Place(t, 2, 2, 3, 10);
    } else {
      Place(t, 1, 1, 2, 5);  // a vertical I in column 4
    }
    t.values.combo() = c.combo;
    t.spinFlag = c.spin;
    int before = t.values.score() + 2 * (t.bottomY - t.moveY);  // less the drop points
    DropAndLock(t);
    SCOPED_TRACE(c.name);
    ASSERT_EQ(t.engineState, kTetrisClearPause);
    EXPECT_EQ(t.values.score() - before, c.score);
    EXPECT_EQ(t.values.attackPending(), c.attack);
    EXPECT_EQ(t.values.combo(), c.combo + 1);
    EXPECT_EQ(t.values.v[kGvClearCount + c.lines], 1);
    EXPECT_EQ(t.values.v[kGvComboCount + std::min(c.combo, 49)], 1);
    EXPECT_EQ(t.values.v[kGvSpinCount + 16], 1);
    EXPECT_EQ(t.values.v[kGvSpinCount + 1], c.spinOne);
    EXPECT_EQ(t.values.v[kGvSpinCount + c.lines], c.spinLines);
  }
}

TEST_F(TetrisTest, ClearTalliesByCodeAndSize) {
  CTetris t;
  Start(t);
  for (int r = 20; r < 24; r++) Row(t, r, {9}, 3);
  t.board[23][0] = kCellSpecial;
  Place(t, 1, 1, 7, 5);
  DropAndLock(t);
  EXPECT_EQ(t.values.v[kGvClearCount + 4], 1);
  EXPECT_EQ(t.values.v[kGvClearCount + 1], 4);
  EXPECT_EQ(t.values.v[kGvClearCount + 2], 2);
  EXPECT_EQ(t.values.v[kGvClearCount + 3], 1);
  EXPECT_EQ(t.values.v[kGvColorCount + 3], 35);
  EXPECT_EQ(t.values.v[kGvColorCount + 1], 4);  // the I itself
  EXPECT_EQ(t.values.v[kGvSpecialCount], 1);
  // The pause lasts 31 frames, then the rows above drop and a piece comes.
  for (int f = 0; f < 30; f++) t.Process();
  EXPECT_EQ(t.engineState, kTetrisClearPause);
  t.Process();
  EXPECT_EQ(t.engineState, kTetrisPlay);
}

TEST_F(TetrisTest, DurableBlocksSurviveFullRows) {
  for (int d : {1, 2, 3}) {
    CTetris t;
    Start(t);
    Row(t, 23);
    Row(t, 22, {0, 1});
    t.durability[23][5] = d;
    t.stageBlock[23][5] = 1;
    EXPECT_EQ(t.CheckDestory(23), 0) << "a row with a durable block is not counted";
    EXPECT_EQ(Filled(t, 23), 1);
    EXPECT_EQ(t.board[23][5], kCellGarbage);
    EXPECT_EQ(t.durability[23][5], d - 1);
    EXPECT_EQ(t.crackTimer[23][5], 1);
    bool coverBroke = false;
    for (auto& e : t.effect) coverBroke |= e[0] == kFxClear && e[5] == kFxCoverBroken;
    EXPECT_EQ(coverBroke, d == 1);
    // The emptied cells do not pull the rows above down.
    t.MakeRefillMove();
    EXPECT_EQ(Filled(t, 22), 8);
    EXPECT_EQ(t.board[23][5], kCellGarbage);
    EXPECT_EQ(t.stageBlock[23][5], 1);
  }
}

TEST_F(TetrisTest, RefillDropsRowsIntoEmptyOnes) {
  CTetris t;
  Start(t);
  Row(t, 10, {0});
  t.durability[10][3] = 2;
  t.stageBlock[10][3] = 1;
  Row(t, 12, {1});
  t.MakeRefillMove();
  EXPECT_EQ(Filled(t, 23), 9);
  EXPECT_EQ(t.board[23][1], 0);
  EXPECT_EQ(Filled(t, 22), 9);
  EXPECT_EQ(t.durability[22][3], 2);
  EXPECT_EQ(t.stageBlock[22][3], 1);
  EXPECT_EQ(Filled(t, 10) + Filled(t, 12), 0);
}

TEST_F(TetrisTest, HardDropScoresTwoPerRowAndLocksNextFrame) {
  CTetris t;
  Start(t);
  // An O has its lowest cells in grid row 1: on two full rows it rests at Y = 20.
  Row(t, 23, {0});
  Row(t, 22, {0});
  Place(t, 5, 0, 3, 3);
  int before = t.values.score();
  t.SendMess(0, kCmdHardDrop, 0, 0);
  EXPECT_EQ(t.moveY, 20);
  EXPECT_EQ(t.values.score() - before, 34);
  t.Process();
  EXPECT_EQ(t.board[20][4], 5);
  EXPECT_EQ(t.board[21][5], 5);
}

TEST_F(TetrisTest, SoftDrop) {
  CTetris t;
  Start(t);
  int speed = t.FallSpeed();
  ASSERT_GT(speed, 4);
  // Held down: one row every second frame, one point per row.
  int y = t.moveY, score = t.values.score();
  t.keyDown = true;
  for (int f = 0; f < 10; f++) t.Process();
  EXPECT_EQ(t.moveY - y, 5);
  EXPECT_EQ(t.values.score() - score, 5);
  // Resting: the lock is hurried once, never delayed by pressing again.
  Place(t, 5, 0, 3, 22);
  t.landed = false;
  t.fallTimer = 0;
  t.Process();
  EXPECT_TRUE(t.landed);
  EXPECT_EQ(t.fallTimer, (speed - 2) / 2 + 1);
  t.keyDown = false;
  t.Process();
  t.keyDown = true;
  int timer = t.fallTimer;
  t.Process();
  EXPECT_EQ(t.fallTimer, timer + 1) << "pressing again must not restart the lock delay";
}

TEST_F(TetrisTest, AutoRepeatStartsAfterSixteenFramesThenEverySecond) {
  CTetris t;
  Start(t);
  Place(t, 5, 0, 8, 5);  // at the right wall: repeats are reported as blocked
  t.fallTimer = -1000;   // keep it from falling out of the frame count
  t.SendMess(0, kCmdLeft, 0, 0);
  EXPECT_EQ(t.moveX, 7);
  t.keyLeft = true;
  std::vector<int> moves;
  for (int f = 1; f <= 22; f++) {
    int x = t.moveX;
    t.Process();
    if (t.moveX != x) moves.push_back(f);
  }
  EXPECT_EQ(moves, (std::vector<int>{16, 18, 20, 22}));
  EXPECT_EQ(recorder.Count(14), 4);
}

TEST_F(TetrisTest, PieceCommandsAreRefusedOutsidePlay) {
  for (int state : {kTetrisClearPause, kTetrisMissionMet, kTetrisGameOver, kTetrisRise}) {
    for (int cmd : {kCmdLeft, kCmdRight, kCmdHardDrop, kCmdRotateCw, kCmdRotateCcw, kCmdHold}) {
      CTetris t;
      Start(t);
      Place(t, 2, 0, 3, 5);
      t.engineState = state;
      int score = t.values.score(), hold = t.holdBlock, next = t.nextBlock[0];
      EXPECT_EQ(t.SetMoveBlock(cmd), 0) << "state " << state << " command " << cmd;
      t.SendMess(0, cmd, 0, 0);
      EXPECT_EQ(t.moveX, 3);
      EXPECT_EQ(t.moveY, 5);
      EXPECT_EQ(t.moveState, 0);
      EXPECT_EQ(t.values.score(), score) << "no drop points for a piece out of play";
      EXPECT_EQ(t.holdBlock, hold);
      EXPECT_EQ(t.nextBlock[0], next);
    }
  }
}

TEST_F(TetrisTest, LockWithPendingDamageStartsTheRise) {
  CTetris t;
  Start(t);
  t.values.damagePending() = 3;
  t.values.attackPending() = 2;  // outside versus an attack is dropped
  Place(t, 5, 0, 3, 3);
  DropAndLock(t);
  EXPECT_EQ(t.engineState, kTetrisRise);
  EXPECT_EQ(t.dropAmount, 3);
  EXPECT_EQ(t.values.damagePending(), 0);
  EXPECT_EQ(t.values.attackPending(), 0);
  EXPECT_EQ(t.shakeCnt, 1);
  EXPECT_EQ(t.SetMoveBlock(kCmdHold), 0) << "no hold during the rise";
  t.Process();
  EXPECT_EQ(t.engineState, kTetrisPlay);
  EXPECT_EQ(t.board[20][4], 5) << "the locked O rose three rows";
}

TEST_F(TetrisTest, GarbageRise) {
  struct Case {
    const char* name;
    int stackTop, amount;
    bool over;
  } cases[] = {
      {"three rows", 18, 3, false},
      {"the stack reaches row 5", 12, 7, false},
      {"pushed into the hidden rows", 12, 10, true},
      {"more than the well is cut to 24", 23, 40, true},
  };
  for (const Case& c : cases) {
    CTetris t;
    Start(t);
    for (int r = c.stackTop; r < kTetrisRows; r++) Row(t, r, {r % 10}, 4);
    t.durability[23][(23 + 1) % 10] = 2;
    t.dropAmount = c.amount;
    t.engineState = kTetrisRise;
    t.Process();
    SCOPED_TRACE(c.name);
    int n = std::min(c.amount, kTetrisRows);
    EXPECT_EQ(t.engineState, c.over ? kTetrisGameOver : kTetrisPlay);
    EXPECT_EQ(t.dropAmount, 0);
    for (int k = 0; k < n; k++) {
      EXPECT_EQ(Filled(t, kTetrisRows - 1 - k), 9) << "garbage row " << k;
      for (int col = 0; col < kTetrisCols; col++) {
        int code = t.board[kTetrisRows - 1 - k][col];
        EXPECT_TRUE(code == 0 || code == kCellGarbage);
      }
    }
    if (!c.over) {
      // The old bottom row sits n rows higher with its own hole and cover.
      int r = kTetrisRows - 1 - n;
      EXPECT_EQ(t.board[r][3], 0);
      EXPECT_EQ(t.board[r][0], 4);
      EXPECT_EQ(t.durability[r][4], 2);
      EXPECT_EQ(t.durability[23][4], 0);
    }
  }
}

TEST_F(TetrisTest, GameOverPaths) {
  // Spawn cell taken in row 3.
  {
    CTetris t;
    Start(t);
    for (int c = 0; c < kTetrisCols; c++) t.board[3][c] = kCellGarbage;
    t.MakeMoveBlock();
    EXPECT_EQ(t.engineState, kTetrisGameOver);
    EXPECT_EQ(ui->winner, 1) << "the player's board lost";
  }
  // Spawn cell taken only in row 4: the piece starts one row higher.
  {
    CTetris t;
    Start(t);
    Row(t, 4, {});
    for (int r = 5; r < kTetrisRows; r++) Row(t, r, {0});
    t.MakeMoveBlock();
    EXPECT_EQ(t.engineState, kTetrisPlay);
    EXPECT_EQ(t.moveY, 2);
  }
  // Lifted, the piece would still sit inside a block of row 3.
  {
    CTetris t;
    Start(t);
    for (int c = 0; c < kTetrisCols; c++) t.board[4][c] = kCellGarbage;
    for (int c : {0, 1, 2, 3, 5, 6, 7, 8, 9}) t.board[3][c] = kCellGarbage;
    t.nextBlock[0] = 1;  // I: its cells are all in grid row 1 (board row 4)
    t.board[3][3] = 0;
    t.MakeMoveBlock();
    EXPECT_EQ(t.engineState, kTetrisGameOver);
  }
  // A block in rows 0 to 2 when the next piece comes.
  {
    CTetris t;
    Start(t, 1, true);
    ui->winner = -1;
    t.board[1][9] = kCellGarbage;
    t.MakeMoveBlock();
    EXPECT_EQ(t.engineState, kTetrisGameOver);
    EXPECT_EQ(ui->winner, 0) << "the computer's board lost";
  }
}

// After a top-out the well greys from the bottom, a row per 4 frames; when
// the grey reaches the stack the game-over buttons come, and a continue
// stops the sweep.
TEST_F(TetrisTest, EndSweepReachesTheStackThenShowsTheButtons) {
  CTetris t;
  Start(t);
  ui->gameOverShown = false;
  for (int r = 20; r < kTetrisRows; r++) Row(t, r, {0}, 3);
  for (int c = 0; c < kTetrisCols; c++) t.board[3][c] = kCellGarbage;
  t.MakeMoveBlock();
  ASSERT_EQ(t.engineState, kTetrisGameOver);
  for (int c = 0; c < kTetrisCols; c++) t.board[3][c] = 0;  // the stack tops at row 20 now
  for (int f = 0; f < 15; f++) t.ProcessEffect();
  EXPECT_FALSE(ui->gameOverShown);
  EXPECT_EQ(t.EndSweepRow(), 21);
  t.ProcessEffect();
  EXPECT_TRUE(ui->gameOverShown);
  t.SetContinue();
  t.ProcessEffect();
  EXPECT_EQ(t.endTimer, 0);
  EXPECT_FALSE(ui->gameOverShown);
}

TEST_F(TetrisTest, DamageMessagesAndOffset) {
  CTetris t;
  Start(t);
  t.SendMess(9, 0, 5, 1);
  EXPECT_EQ(t.values.damagePending(), 5);
  ASSERT_FALSE(recorder.sent.empty());
  EXPECT_EQ(recorder.sent.back().msg, 10);
  EXPECT_EQ(recorder.sent.back().a, 0 + 0);
  EXPECT_EQ(recorder.sent.back().b, 5);
  // A clear worth 3 with 5 pending: all 3 go to the own board's shield.
  Row(t, 22, {4});
  Row(t, 23, {4});
  t.values.combo() = 0;
  Place(t, 1, 1, 2, 5);
  t.board[21][4] = 0;
  Row(t, 21, {4});
  DropAndLock(t);  // three rows: 2 attack points
  EXPECT_EQ(t.values.attackPending(), 0);
  // The own attack arriving lowers the damage.
  t.SendMess(9, 0, 2, 0);
  EXPECT_EQ(t.values.damagePending(), 3);
  t.SendMess(9, 0, 9, 0);
  EXPECT_EQ(t.values.damagePending(), 0);
}

TEST_F(TetrisTest, ContinueAfterGameOver) {
  CTetris t;
  Start(t);
  EXPECT_EQ(t.SetContinue(), 0) << "no continue while playing";
  for (int r = 0; r < kTetrisRows; r++) Row(t, r, {r % 10}, 2);
  // A stage block with a cover at the bottom, and one pushed into row 1.
  t.stageBlock[23][0] = 1;
  t.durability[23][0] = 2;
  t.stageBlock[1][0] = 1;
  t.values.damagePending() = 4;
  t.MakeMoveBlock();
  ASSERT_EQ(t.engineState, kTetrisGameOver);
  EXPECT_EQ(t.SetContinue(), 1);
  EXPECT_EQ(t.engineState, kTetrisPlay);
  EXPECT_EQ(ui->winner, -1);
  EXPECT_EQ(t.board[23][0], 2);
  EXPECT_EQ(t.durability[23][0], 2);
  for (int r = 0; r <= 4; r++) EXPECT_EQ(Filled(t, r), 0) << "spawn rows free, row " << r;
  EXPECT_EQ(t.values.damagePending(), 0);
  // Play goes on: the next pieces do not end the game again.
  for (int i = 0; i < 3; i++) {
    DropAndLock(t);
    EXPECT_EQ(t.engineState, kTetrisPlay);
  }
}

TEST_F(TetrisTest, ChainBlocks) {
  CTetris t;
  Start(t);
  Row(t, 23, {0, 1, 2});
  Row(t, 22, {0});
  // Garbage goes into rows with at least three holes, never past the count.
  t.MakeChainBlock(2, 0);
  EXPECT_EQ(Filled(t, 23), 9);
  EXPECT_EQ(Filled(t, 22), 9);
  t.MakeChainBlock(50, 0);
  EXPECT_EQ(Filled(t, 23), 9) << "a row with fewer than three holes gets none";
  // Durability goes onto occupied cells, each with its reinforce animation.
  t.MakeChainBlock(3, 2);
  int covered = 0;
  for (int r = 0; r < kTetrisRows; r++)
    for (int c = 0; c < kTetrisCols; c++)
      if (t.durability[r][c]) {
        covered++;
        EXPECT_EQ(t.durability[r][c], 2);
        EXPECT_GE(t.board[r][c], 1);
        EXPECT_EQ(t.reinforceTimer[r][c], 1);
      }
  EXPECT_EQ(covered, 3);
  // Bad counts change nothing.
  t.MakeChainBlock(-1, 0);
  t.MakeChainBlock(5, -3);
  EXPECT_EQ(Filled(t, 23) + Filled(t, 22), 18);
}

TEST_F(TetrisTest, StageCellsOnTheGridArePlacedOthersSkipped) {
  _STAGECELL cells[] = {
      {0, 19, 8, 0},    // bottom-left special block
      {9, 18, 3, 2},    // a colour block with a cover of 2
      {-1, 19, 8, 0},   // left of the well
      {10, 19, 8, 0},   // right of the well
      {4, 20, 8, 0},    // below the well
      {4, -5, 8, 0},    // above the hidden rows
      {5, 19, 0, 0},    // no block
      {6, 19, 42, 0},   // no such code
  };
  ui->stage.cells = cells;
  ui->stage.cellCount = 8;
  CTetris t;
  Start(t);
  EXPECT_EQ(t.board[23][0], kCellSpecial);
  EXPECT_EQ(t.stageBlock[23][0], 1);
  EXPECT_EQ(t.board[22][9], 3);
  EXPECT_EQ(t.durability[22][9], 2);
  int blocks = 0;
  for (int r = 0; r < kTetrisRows; r++) blocks += Filled(t, r);
  EXPECT_EQ(blocks, 2);
}

TEST_F(TetrisTest, LayoutByOrientationAndBoard) {
  struct Case {
    bool landscape;
    int board;
    bool compact;
    float scale;
    int x, y;
  } cases[] = {
      {true, 0, false, 0.8f, 320, -94},  {true, 1, false, 0.48f, 862, -106},
      {true, 1, true, 0.48f, 862, -106}, {false, 0, false, 1.0f, 0, 0},
      {false, 1, false, 0.35f, 412, 468}, {false, 1, true, 0.25f, 430, -34},
  };
  for (const Case& c : cases) {
    CTetris t;
    t.boardIndex = c.board;
    t.compactLayout = c.compact;
    g_bLandsCape = c.landscape;
    t.SendMess(18, 0, 0, 0);
    EXPECT_FLOAT_EQ(t.boardScale, c.scale);
    EXPECT_EQ(t.boardOffsetX, c.x);
    EXPECT_EQ(t.boardOffsetY, c.y);
    // The full-size portrait board keeps its cell origin; every board draws
    // its ten columns and twenty visible rows inside the well it clips to
    // (the frame is drawn there), with the same small margin at any scale.
    int wx, wy;
    t.WellOrigin(&wx, &wy);
    const float s = c.scale, cell = 40 * s;
    if (!c.landscape && c.board == 0) {
      EXPECT_FLOAT_EQ(t.CellX(0), 140.0f);
      EXPECT_FLOAT_EQ(t.CellY(4), 130.0f);
    }
    EXPECT_NEAR(t.CellX(0), wx - 2 * s, 0.01f) << c.landscape << c.board << c.compact;
    EXPECT_NEAR(t.CellX(9) + cell, wx + 400 * s - 2 * s, 0.01f);
    EXPECT_NEAR(t.CellY(4), wy + 20 * s, 0.01f);
    EXPECT_NEAR(t.CellY(23) + cell, wy + 822 * s - 2 * s, 0.01f);
    EXPECT_NEAR(t.CellY(3), t.CellY(4) - cell, 0.01f);
    // The match draws the frame at that well (a compact board is the one
    // beside an 8x8 player).
    g_PuzzleIdx[0] = c.compact ? kPuzzleEightEight : kPuzzleTetris;
    float fx, fy, fs;
    ASSERT_TRUE(CGameMainUI::WellRect(kPuzzleTetris, c.board, &fx, &fy, &fs));
    EXPECT_NEAR(fx, wx, 0.5f) << c.landscape << c.board << c.compact;
    EXPECT_NEAR(fy, wy, 0.5f) << c.landscape << c.board << c.compact;
    EXPECT_FLOAT_EQ(fs, s);
  }
  g_PuzzleIdx[0] = kPuzzleTetris;
}

}  // namespace
