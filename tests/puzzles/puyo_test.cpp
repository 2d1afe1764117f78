// Chain-pair rules: groups and scoring, chains, the landing split, turns and
// the double turn, the big-block item, transparent, durable, fixed blocks and
// target cells, attacks and the transparent drop, game over, continue, and
// the mended faults (the game-over buttons, spawning over blocks, commands
// outside play, stage input, the order of Init).
#include "tests/puzzles/puyo_fixture.h"

#include <algorithm>

namespace {

int Clears(const CPuyo& p, int size) { return p.values.v[kGvClearCount + size]; }
int Chains(const CPuyo& p, int n) { return p.values.v[kGvComboCount + n]; }

// One check on a prepared board: what it clears and scores.
TEST_F(PuyoTest, GroupsClearAndScore) {
  struct Case {
    const char* name;
    std::initializer_list<const char*> rows;
    int combo;     // chain steps before this one
    int result;    // CheckDestroy's answer
    int left;      // blocks on the board afterwards
    int size;      // clearCount slot of the groups (0 = none)
    int groups;
    int score;
  };
  const Case cases[] = {
      {"an L of four clears", {"1.....", "1.....", "11...."}, 0, 1, 0, 4, 1, 40},
      {"three never clear", {"111..."}, 0, 0, 3, 0, 0, 0},
      {"diagonal contact is no join", {".1....", "1.1...", ".1...."}, 0, 0, 4, 0, 0, 0},
      {"a group of five adds a group bonus", {"11111."}, 0, 1, 0, 5, 1, 5 * 2 * 10},
      {"a group of twelve", {"111111", "111111"}, 0, 1, 0, 12, 1, 12 * 9 * 10},
      {"two colours at once add a kind bonus", {"1122..", "1122.."}, 0, 1, 0, 4, 2, 8 * 3 * 10},
      {"the second chain step scores chain power", {"1111.."}, 1, 1, 0, 4, 1, 4 * 8 * 10},
      {"chain power stops growing at step 24", {"1111.."}, 55, 1, 0, 4, 1, 4 * 672 * 10},
  };
  for (const Case& c : cases) {
    CPuyo p;
    Start(p);
    Rows(p, c.rows);
    p.values.combo() = c.combo;
    EXPECT_EQ(p.CheckDestroy(), c.result) << c.name;
    EXPECT_EQ(Count(p, 1) + Count(p, 2), c.left) << c.name;
    if (c.size) EXPECT_EQ(Clears(p, c.size), c.groups) << c.name;
    EXPECT_EQ(p.values.score(), c.score) << c.name;
  }
}

TEST_F(PuyoTest, ChainCountersByStep) {
  struct Case {
    int combo, slot;
  };
  for (Case c : {Case{1, 1}, Case{2, 2}, Case{49, 49}, Case{55, 49}}) {
    CPuyo p;
    Start(p);
    Rows(p, {"1111.."});
    p.values.combo() = c.combo;
    ASSERT_EQ(p.CheckDestroy(), 1);
    EXPECT_EQ(Chains(p, c.slot), 1) << c.combo;
    EXPECT_EQ(Chains(p, 1), 1) << "every step after the first counts in slot 1; combo " << c.combo;
    EXPECT_EQ(p.values.attackPending(), 1) << c.combo;
    EXPECT_EQ(p.values.combo(), c.combo + 1);
  }
  // The first step of a chain only starts the count.
  CPuyo p;
  Start(p);
  Rows(p, {"1111.."});
  ASSERT_EQ(p.CheckDestroy(), 1);
  EXPECT_EQ(p.values.combo(), 1);
  EXPECT_EQ(p.values.attackPending(), 0);
  for (int i = 0; i < 50; i++) EXPECT_EQ(Chains(p, i), 0);
}

// A pair completes a group of six; the block it leaves hanging falls onto a
// row of three and clears as the second step.
TEST_F(PuyoTest, TwoStepChainThroughProcess) {
  CPuyo p;
  Start(p);
  Rows(p, {"2.....", "111...", "2221.."});
  Pair(p, kPuyoPairUp, 2, 0, 1, 1);
  const int frames = DropAndSettle(p);
  ASSERT_GT(frames, 0);
  EXPECT_EQ(Clears(p, 6), 1);
  EXPECT_EQ(Clears(p, 4), 1);
  EXPECT_EQ(Chains(p, 1), 1);
  // 6 cells with a group bonus of 3, then 4 with chain power 8, and the
  // 13 rows of the hard drop.
  EXPECT_EQ(p.values.score(), 6 * 3 * 10 + 4 * 8 * 10 + 13);
  // The last clear left nothing to fall: the next pair goes on counting.
  EXPECT_EQ(p.values.combo(), 2);
  EXPECT_EQ(Count(p, 1) + Count(p, 2), 0);
}

TEST_F(PuyoTest, HorizontalPairSplitsOverAHole) {
  CPuyo p;
  Start(p);
  Rows(p, {"..3...", "..4...", "..5..."});
  Pair(p, kPuyoPairRight, 1, 0, 1, 2);
  p.SendMess(0, kPuyoCmdHardDrop, 0, 0);
  p.Process();
  ASSERT_EQ(p.engineState, kPuyoSettle);
  EXPECT_EQ(p.board[12][2], 1) << "the pivot rests on the stack";
  EXPECT_EQ(p.board[15][3], 2) << "the child falls on by itself";
  EXPECT_EQ(p.clearMark[15][3], kPuyoMarkFalling);
  EXPECT_EQ(p.clearMark[12][2], kPuyoMarkSquash);
  // The check waits for the falling block and both squashes.
  const int frames = RunUntilPlay(p);
  EXPECT_GE(frames, 10);
  for (int r = 0; r < kPuyoRows; r++)
    for (int c = 0; c < kPuyoCols; c++) EXPECT_EQ(p.clearMark[r][c], 0) << r << "," << c;
}

// Turns against walls and stacks take the kick of the state they leave.
TEST_F(PuyoTest, TurnKicksByOldState) {
  struct Case {
    const char* name;
    int state, x, y;
    std::initializer_list<const char*> rows;
    int wantState, wantX, wantY;
  };
  const Case cases[] = {
      {"up at the right wall steps left", kPuyoPairUp, 4, 5, {}, kPuyoPairRight, 3, 5},
      {"down at the left wall steps right", kPuyoPairDown, -1, 5, {}, kPuyoPairLeft, 0, 5},
      {"right on the floor steps up", kPuyoPairRight, 1, 14, {}, kPuyoPairDown, 1, 13},
      {"right over a block near the top climbs to row -1", kPuyoPairRight, 1, 0,
       {"..1...", "..2...", "..3...", "..4...", "..5...", "..6...", "..1...", "..2...", "..3...",
        "..4...", "..5...", "..6...", "..1...", "..2..."},
       kPuyoPairDown, 1, -1},
      {"free turns stay in place", kPuyoPairUp, 1, 5, {}, kPuyoPairRight, 1, 5},
  };
  for (const Case& c : cases) {
    CPuyo p;
    Start(p);
    Rows(p, c.rows);
    Pair(p, c.state, c.x, c.y, 1, 2);
    p.SendMess(0, kPuyoCmdTurn, 0, 0);
    EXPECT_EQ(p.moveState, c.wantState) << c.name;
    EXPECT_EQ(p.moveX, c.wantX) << c.name;
    EXPECT_EQ(p.moveY, c.wantY) << c.name;
  }
  // A pair turned up to row -1 still lands inside the grid.
  CPuyo p;
  Start(p);
  Rows(p, cases[3].rows);
  Pair(p, kPuyoPairRight, 1, 0, 5, 6);
  p.SendMess(0, kPuyoCmdTurn, 0, 0);
  ASSERT_EQ(p.moveY, -1);
  p.SendMess(0, kPuyoCmdHardDrop, 0, 0);
  p.Process();
  EXPECT_EQ(p.board[0][2], 5);
  EXPECT_EQ(p.board[1][2], 6);
}

// A vertical pair wedged in a one-column gap flips with two quick turns.
TEST_F(PuyoTest, DoubleTurnFlipsAWedgedPair) {
  const std::initializer_list<const char*> gap = {
      ".1.2..", ".2.1..", ".1.2..", ".2.1..", ".1.2..", ".2.1..", ".1.2..",
      ".2.1..", ".1.2..", ".2.1..", ".1.2..", ".2.1..", ".1.2.."};
  struct Case {
    const char* name;
    int y;         // pair grid top
    int waitFrames;
    int wantState, wantY;
  };
  const Case cases[] = {
      {"in mid-air", 4, 0, kPuyoPairDown, 4},
      {"resting on the floor it moves up a row", 14, 0, kPuyoPairDown, 13},
      {"after the window closed nothing turns", 4, kPuyoQuickTurnFrames, kPuyoPairUp, 4},
  };
  for (const Case& c : cases) {
    CPuyo p;
    Start(p);
    ui->fallFrames[0] = 10000;  // the pair hangs where it is put
    Rows(p, gap);
    Pair(p, kPuyoPairUp, 1, c.y, 3, 4);
    p.SendMess(0, kPuyoCmdTurn, 0, 0);
    EXPECT_EQ(p.moveState, kPuyoPairUp) << c.name;
    EXPECT_EQ(p.quickTurn, kPuyoQuickTurnFrames) << c.name;
    for (int f = 0; f < c.waitFrames; f++) p.Process();
    p.SendMess(0, kPuyoCmdTurn, 0, 0);
    EXPECT_EQ(p.moveState, c.wantState) << c.name;
    EXPECT_EQ(p.moveY, c.wantY) << c.name;
    if (c.wantState == kPuyoPairDown) {
      EXPECT_EQ(p.quickTurn, 0) << c.name;
      EXPECT_EQ(p.turnTarget, 180) << c.name;
      EXPECT_EQ(p.board[c.wantY + 2][2], 0);
    }
  }
  // The quick turn shows its banner.
  bool banner = false;
  for (const _EFFECTDATA& e : ui->effect) banner |= e.kind == 10 && e.target == 6;
  EXPECT_TRUE(banner);
}

TEST_F(PuyoTest, TurnAnglesStayInRangeAndCatchUp) {
  CPuyo p;
  Start(p);
  ui->fallFrames[0] = 10000;
  Pair(p, kPuyoPairUp, 1, 5, 1, 2);
  for (int i = 0; i < 7; i++) p.SendMess(0, kPuyoCmdTurn, 0, 0);
  EXPECT_EQ(p.moveState, 3);
  EXPECT_EQ(p.turnTarget, 270);
  for (int f = 0; f < 30; f++) {
    p.Process();
    EXPECT_GE(p.turnAngle, 0);
    EXPECT_LT(p.turnAngle, 360);
  }
  EXPECT_EQ(p.turnAngle, p.turnTarget);
}

TEST_F(PuyoTest, BigBlockItem) {
  const int saved = g_PuyoItemCnt;
  g_PuyoItemCnt = 2;
  CPuyo p;
  Start(p);
  p.SendMess(0, kPuyoCmdItem, 0, 0);
  p.SendMess(0, kPuyoCmdItem, 0, 0);
  EXPECT_TRUE(p.bigPending);
  EXPECT_EQ(g_PuyoItemCnt, 1) << "one big block at a time";
  const int second[2] = {p.nextPair[1][0], p.nextPair[1][1]};
  p.MakeMoveBlock();
  EXPECT_EQ(p.moveState, kPuyoPairBig);
  EXPECT_FALSE(p.bigPending);
  for (int i = 0; i < 2; i++)
    for (int j = 0; j < 2; j++) EXPECT_EQ(p.moveBlock[i][j], 1);
  EXPECT_EQ(p.nextPair[0][0], second[0]) << "the pair it replaced is skipped";
  EXPECT_EQ(p.nextPair[0][1], second[1]);
  // Turning cycles its colour.
  for (int want : {2, 3, 4, 5, 6, 1}) {
    p.SendMess(0, kPuyoCmdTurn, 0, 0);
    EXPECT_EQ(p.moveBlock[1][1], want);
  }
  // Over uneven ground each of its blocks settles on its own.
  Rows(p, {".3....", ".4...."});
  p.SendMess(0, kPuyoCmdHardDrop, 0, 0);
  p.Process();
  EXPECT_EQ(Column(p, 1).substr(12), "1134");
  EXPECT_EQ(Column(p, 2).substr(12), "..11");
  // Refused on a board that is over: the item would wait for no pair.
  p.SetGameOver();
  p.SendMess(0, kPuyoCmdItem, 0, 0);
  EXPECT_EQ(g_PuyoItemCnt, 1);
  EXPECT_FALSE(p.bigPending);
  g_PuyoItemCnt = saved;
}

TEST_F(PuyoTest, TransparentBlocksNextToAClear) {
  CPuyo p;
  Start(p);
  Rows(p, {"7...7.", "1111.."});
  ASSERT_EQ(p.CheckDestroy(), 1);
  EXPECT_EQ(p.board[14][0], 0) << "orthogonally next to the group";
  EXPECT_EQ(p.board[14][4], kPuyoClear) << "diagonal contact is not enough";
  EXPECT_EQ(p.values.v[kGvColorCount + kPuyoClear], 1);
  // 4 cells (the transparent block is not one) with the kind bonus of two codes.
  EXPECT_EQ(p.values.score(), 4 * 3 * 10);

  // A durable transparent block touching two cleared cells wears one point.
  CPuyo q;
  Start(q);
  Rows(q, {"17....", "111..."});
  q.durability[14][1] = 2;
  ASSERT_EQ(q.CheckDestroy(), 1);
  EXPECT_EQ(q.board[14][1], kPuyoClear);
  EXPECT_EQ(q.durability[14][1], 1);
}

TEST_F(PuyoTest, DurableBlocksInAGroup) {
  CPuyo p;
  Start(p);
  Rows(p, {"1111.."});
  p.durability[15][0] = 2;
  ASSERT_EQ(p.CheckDestroy(), 1);
  EXPECT_EQ(p.board[15][0], 1);
  EXPECT_EQ(p.durability[15][0], 1);
  EXPECT_GT(p.crackTimer[15][0], 0);
  EXPECT_EQ(Clears(p, 4), 1);
  EXPECT_EQ(p.values.score(), 3 * 1 * 10);

  // A group that only wears down is no clear and no chain step.
  CPuyo q;
  Start(q);
  Rows(q, {"1111.."});
  for (int c = 0; c < 4; c++) q.durability[15][c] = 1;
  q.values.combo() = 3;
  EXPECT_EQ(q.CheckDestroy(), 0);
  EXPECT_EQ(Count(q, 1), 4);
  for (int c = 0; c < 4; c++) EXPECT_EQ(q.durability[15][c], 0);
  EXPECT_EQ(Clears(q, 4), 0);
  EXPECT_EQ(q.values.score(), 0);
  EXPECT_EQ(q.values.attackPending(), 0);
  // Worn through, the same group clears on the next check.
  EXPECT_EQ(q.CheckDestroy(), 1);
  EXPECT_EQ(Count(q, 1), 0);
}

TEST_F(PuyoTest, FixedBlocksHoldUpWhatIsAbove) {
  CPuyo p;
  Start(p);
  p.board[10][0] = 3;
  p.fixedFlag[10][0] = 1;
  p.board[9][0] = 4;
  p.board[8][1] = 5;  // an ordinary column falls
  p.durability[8][1] = 2;
  EXPECT_TRUE(p.CheckRefill());
  EXPECT_EQ(p.board[10][0], 3);
  EXPECT_EQ(p.board[9][0], 4);
  EXPECT_EQ(p.board[15][0], 0);
  EXPECT_EQ(p.board[15][1], 5);
  EXPECT_EQ(p.durability[15][1], 2) << "durability travels with the block";
  EXPECT_EQ(p.durability[8][1], 0);
  EXPECT_EQ(p.clearMark[15][1], kPuyoMarkFalling);
}

TEST_F(PuyoTest, StageCellsAreBoundedAndTargetsCount) {
  _STAGECELL cells[] = {
      {0, 13, 1, 0},   // bottom row, colour 1
      {1, 13, 1, 3},   // durable
      {2, 13, kPuyoTarget, 0},
      {3, 12, kPuyoClear, -4},  // negative extra: no durability
      {-1, 5, 1, 0},  {6, 5, 1, 0},  {0, -3, 1, 0}, {0, 14, 1, 0},  // off the grid
      {4, 10, 0, 0},  {4, 11, 9, 0}, {4, 12, -5, 0},               // unknown kinds
  };
  ui->stage.cells = cells;
  ui->stage.cellCount = sizeof cells / sizeof cells[0];
  CPuyo p;
  Start(p);
  EXPECT_EQ(p.board[15][0], 1);
  EXPECT_TRUE(p.fixedFlag[15][0] && p.stageBlock[15][0]);
  EXPECT_EQ(p.durability[15][1], 3);
  EXPECT_EQ(p.board[15][2], 0);
  EXPECT_TRUE(p.targetFlag[15][2]);
  EXPECT_EQ(p.board[14][3], kPuyoClear);
  EXPECT_EQ(p.durability[14][3], 0);
  EXPECT_EQ(Count(p, 1), 2);
  for (int r = 0; r < kPuyoRows; r++) EXPECT_EQ(p.board[r][4], 0);

  // A group over the target cell clears it: counted once, with its kind
  // in the bonus.
  p.durability[15][1] = 0;
  p.board[15][2] = 1;
  p.board[14][0] = 1;
  ASSERT_EQ(p.CheckDestroy(), 1);
  EXPECT_EQ(p.values.v[kGvSpecialCount], 1);
  EXPECT_FALSE(p.targetFlag[15][2]);
  EXPECT_EQ(p.values.score(), 4 * 3 * 10);
}

TEST_F(PuyoTest, DamageDropsTransparentBlocksSpreadOverTheColumns) {
  CPuyo p;
  Start(p);
  for (int r = 0; r < kPuyoRows; r++) p.board[r][5] = r % 2 ? 3 : 4;  // full to the top
  p.SendMess(9, 0, 9, 1);
  EXPECT_EQ(p.values.damagePending(), 9);
  p.SendMess(9, 0, 1, 0);  // an own attack used as a shield
  EXPECT_EQ(p.values.damagePending(), 8);
  ASSERT_GE(recorder.Count(10), 2);
  EXPECT_EQ(recorder.sent.back().a, 9);
  EXPECT_EQ(recorder.sent.back().b, 8);

  Pair(p, kPuyoPairRight, 0, 0, 1, 2);
  p.SendMess(0, kPuyoCmdHardDrop, 0, 0);
  int frames = 0;
  while (p.engineState != kPuyoDrop && frames++ < 200) p.Process();
  ASSERT_EQ(p.engineState, kPuyoDrop);
  EXPECT_EQ(p.values.damagePending(), 0);
  EXPECT_EQ(p.shakeCnt, 1);
  // 8 = one row and two singles; the full column takes none.
  int total = Count(p, kPuyoClear);
  EXPECT_GE(total, 5);
  EXPECT_LE(total, 7);
  for (int c = 0; c < 5; c++) {
    int n = 0;
    for (int r = 0; r < kPuyoRows; r++) n += p.board[r][c] == kPuyoClear;
    EXPECT_GE(n, 1) << c;
    EXPECT_LE(n, 2) << c;
  }
  EXPECT_GT(RunUntilPlay(p), 0);
  EXPECT_EQ(p.engineState, kPuyoPlay);
}

// Mended: the grey sweep gives the game-over window its buttons.
TEST_F(PuyoTest, GameOverSweepShowsTheButtons) {
  CPuyo p;
  Start(p);
  for (int r = 2; r < kPuyoRows; r++) p.board[r][2] = r % 2 ? 3 : 4;
  Pair(p, kPuyoPairRight, 3, 5, 1, 2);
  p.SendMess(0, kPuyoCmdHardDrop, 0, 0);
  RunUntilPlay(p);
  ASSERT_EQ(p.engineState, kPuyoGameOver);
  EXPECT_EQ(ui->winner, 1);
  EXPECT_EQ(ui->GetState(), kWindowGameOver);
  EXPECT_FALSE(ui->HasButton(20));
  for (int f = 0; f < 100 && !ui->gameOverShown; f++) p.ProcessEffect();
  EXPECT_TRUE(ui->gameOverShown);
  EXPECT_TRUE(ui->HasButton(17) && ui->HasButton(18) && ui->HasButton(20));
  ui->Destroy();
  ui->winner = -1;
}

// Mended: a new pair is never made over blocks.
TEST_F(PuyoTest, NoPairIsMadeOverBlocks) {
  struct Case {
    const char* name;
    int row, col;
    bool big;
  };
  for (Case c : {Case{"the pivot's cell", 1, 2, false}, Case{"the child's cell", 0, 2, false},
                 Case{"the top visible row", 2, 2, false}, Case{"under the big block", 1, 1, true}}) {
    CPuyo p;
    Start(p);
    p.board[c.row][c.col] = 3;
    p.bigPending = c.big;
    p.MakeMoveBlock();
    EXPECT_EQ(p.engineState, kPuyoGameOver) << c.name;
    EXPECT_EQ(p.board[c.row][c.col], 3) << c.name;
    ui->Destroy();
    ui->winner = -1;
  }
  // Beside the spawn an ordinary pair still comes.
  CPuyo p;
  Start(p);
  p.board[1][1] = 3;
  p.MakeMoveBlock();
  EXPECT_EQ(p.engineState, kPuyoPlay);
}

// Mended: a landed pair takes no more commands (no free drop points).
TEST_F(PuyoTest, CommandsOnlyMoveAFallingPair) {
  CPuyo p;
  Start(p);
  Pair(p, kPuyoPairUp, 1, 0, 1, 2);
  p.SendMess(0, kPuyoCmdHardDrop, 0, 0);
  p.Process();
  ASSERT_EQ(p.engineState, kPuyoSettle);
  const int score = p.values.score(), x = p.moveX, y = p.moveY;
  for (int k : {kPuyoCmdLeft, kPuyoCmdRight, kPuyoCmdTurn, kPuyoCmdHardDrop}) p.SendMess(0, k, 0, 0);
  EXPECT_EQ(p.values.score(), score);
  EXPECT_EQ(p.moveX, x);
  EXPECT_EQ(p.moveY, y);
  int trails = 0;
  for (const auto& e : p.effect) trails += e[0] == kPuyoFxTrail;
  EXPECT_EQ(trails, 1) << "only the real drop's trail";
}

TEST_F(PuyoTest, SoftDropOneRowPerTwoFrames) {
  CPuyo p;
  Start(p);
  Pair(p, kPuyoPairUp, 1, 0, 1, 2);
  p.keyDown = true;
  for (int f = 0; f < 20; f++) p.Process();
  EXPECT_EQ(p.moveY, 10);
  EXPECT_EQ(p.values.score(), 10);
}

// Mended: the first pair's piece count waits for the first frame, after the
// counters were reset, so a stage attack comes at the piece it names.
TEST_F(PuyoTest, FirstAttackComesAtTheNamedPiece) {
  ui->stage.attackFirst = 5;
  ui->stage.attackPeriod = 8;
  ui->stage.attackMin = 2;
  CPuyo p;
  p.values.combo() = 7;  // leftovers of a last match
  p.Init();
  EXPECT_EQ(p.values.combo(), 0);
  EXPECT_EQ(recorder.Count(9), 0) << "nothing is sent while the match is built";
  p.Process();
  EXPECT_EQ(ui->attackCount[0], 1);
  for (int piece = 2; piece <= 13; piece++) {
    p.MakeMoveBlock();
    const bool attack = piece == 5 || piece == 13;
    EXPECT_EQ(recorder.Count(9), (piece >= 5) + (piece >= 13)) << "piece " << piece << attack;
  }
}

TEST_F(PuyoTest, ContinueKeepsDurableAndStageBlocks) {
  CPuyo p;
  Start(p);
  Rows(p, {"1.....", "2.....", "3.....", "4....."});
  p.durability[12][0] = 2;  // durable, not a stage block: stays and comes down
  p.board[15][5] = 5;
  p.stageBlock[15][5] = p.fixedFlag[15][5] = 1;
  for (int r = 0; r < 3; r++) p.board[r][2] = 6;
  p.durability[0][2] = 1;  // durable but in the spawn column
  p.values.damagePending() = 4;
  p.values.combo() = 3;
  p.SetGameOver();
  ASSERT_EQ(ui->winner, 1);
  recorder.sent.clear();
  p.SendMess(15, 0, 0, 0);
  EXPECT_EQ(p.engineState, kPuyoPlay);
  EXPECT_EQ(ui->winner, -1);
  EXPECT_EQ(Column(p, 0), "...............1");
  EXPECT_EQ(p.durability[15][0], 2);
  EXPECT_EQ(p.board[15][5], 5);
  for (int r = 0; r < 3; r++) EXPECT_EQ(p.board[r][2], 0) << "the new pair has room";
  EXPECT_EQ(p.values.damagePending(), 0);
  EXPECT_EQ(p.values.combo(), 0);
  ASSERT_EQ(recorder.Count(10), 1);
  // A continue in the middle of play changes nothing.
  p.board[15][3] = 2;
  p.SendMess(15, 0, 0, 0);
  EXPECT_EQ(p.board[15][3], 2);
}

TEST_F(PuyoTest, ChainBlocksReinforceOccupiedCells) {
  CPuyo p;
  Start(p);
  p.MakeChainBlock(5, 2);  // an empty board: nothing to reinforce
  int total = 0;
  for (auto& row : p.durability)
    for (int d : row) total += d;
  EXPECT_EQ(total, 0);
  Rows(p, {"12...."});
  p.SendMess(11, 0, 5, 2);  // more than there are
  EXPECT_EQ(p.durability[15][0], 2);
  EXPECT_EQ(p.durability[15][1], 2);
  EXPECT_GT(p.reinforceTimer[15][0], 0);
  p.MakeChainBlock(2, -3);
  EXPECT_EQ(p.durability[15][0], 2);
}

}  // namespace
