// The falling-tetromino computer player: what it plans on small boards and
// how it steers the piece there.
#include "tests/puzzles/tetris_fixture.h"

namespace {

// Checks the computer player in two halves: what MakeAIInfo plans for a piece on a prepared board,
// and how ProcessAI turns and shifts the piece towards that plan. Planning tests read the
// aiTarget, tuck and hold fields; steering tests set a plan by hand or let the engine run frame by
// frame. The level and think interval live in the shared stage, so they are set after Start and
// before the call that reads them. Steering also depends on the global g_ProcTimer, which each
// such test sets first.
class TetrisAiTest : public TetrisTest {
 protected:
  void Plan(CTetris& t, int type, int level) {
    ui->stage.aiLevel = level;
    Place(t, type, 0, 3, 3);
    t.MakeAIInfo();
  }
  // Runs a computer board frame by frame until its piece leaves play.
  int PlayUntilLock(CTetris& t, int maxFrames) {
    // Returns the index of the frame in which the piece left play, or -1 if it never did, so
    // callers test for >= 0. The timer has to advance here, because ProcessAI acts only on its
    // ticks.
    for (int f = 0; f < maxFrames; f++) {
      g_ProcTimer++;
      t.Process();
      if (t.engineState != kTetrisPlay) return f;
    }
    return -1;
  }
};

TEST_F(TetrisAiTest, ChoosesAClearingPlacementWhenOneExists) {
  struct Case {
    const char* name;
    int type;
    void (*build)(CTetris&);
  } cases[] = {
      {"I into a four-deep well", 1,
       [](CTetris& t) {
         for (int r = 20; r < 24; r++) Row(t, r, {9});
       }},
      {"O into a two-wide gap", 5,
       [](CTetris& t) {
         Row(t, 22, {4, 5});
         Row(t, 23, {4, 5});
       }},
      {"T into its slot", 2,
       [](CTetris& t) {
         Row(t, 22, {3, 4, 5});
         Row(t, 23, {4});
       }},
      {"I flat on a row open at one side", 1,
       [](CTetris& t) { Row(t, 23, {0, 1, 2, 3}); }},
  };
  for (const Case& c : cases)
    for (int level : {0, 1, 2, 3}) {
      CTetris t;
      Start(t);
      c.build(t);
      Plan(t, c.type, level);
      SCOPED_TRACE(testing::Message() << c.name << " level " << level);
      // Play the plan out: the planned state and column, dropped.
      Place(t, c.type, t.aiTargetState, t.aiTargetX, 3);
      // Place has just recomputed bottomY for the planned state and column, so equality means a
      // straight drop reaches the planned row.
      EXPECT_EQ(t.bottomY, t.aiTargetY);
      DropAndLock(t);
      EXPECT_EQ(t.engineState, kTetrisClearPause);
    }
}

TEST_F(TetrisAiTest, EmptyBoardLevelZeroLaysTheIFlatOnTheFloor) {
  for (int i = 0; i < 10; i++) {
    CTetris t;
    Start(t);
    Plan(t, 1, 0);
    EXPECT_TRUE(t.aiTargetState == 0 || t.aiTargetState == 2) << t.aiTargetState;
    int lowest = t.aiTargetY + (t.aiTargetState == 0 ? 1 : 2);
    EXPECT_EQ(lowest, kTetrisRows - 1);
  }
}

TEST_F(TetrisAiTest, TuckUnderAnOverhangWinsFromLevelTwo) {
  auto build = [](CTetris& t) {
    Row(t, 22, {0, 1, 2, 3});
    Row(t, 23, {0, 1, 2, 3});
    t.board[21][0] = t.board[21][1] = kCellGarbage;  // the roof
  };
  for (int level : {1, 2}) {
    for (int i = 0; i < 5; i++) {
      CTetris t;
      Start(t);
      build(t);
      // The O can drop straight into columns 2 and 3, but reaches columns 0 and 1 only by sliding
      // left beneath the roof.
      Plan(t, 5, level);
      bool tuck = t.aiTuckLeft || t.aiTuckRight;
      EXPECT_EQ(tuck, level >= 2) << "level " << level;
    }
  }
}

TEST_F(TetrisAiTest, LevelThreeHoldsForAPieceThatClears) {
  CTetris t;
  Start(t);
  for (int r = 20; r < 24; r++) Row(t, r, {9});
  t.nextBlock[0] = 1;
  t.aiHoldDelay = 0;
  Plan(t, 5, 3);
  EXPECT_EQ(t.aiHoldDelay, 1) << "an O cannot clear, the I behind it can";
  // Cleared again so that a 1 left by the previous plan can't pass for this one's answer.
  t.aiHoldDelay = 0;
  Plan(t, 5, 2);
  EXPECT_EQ(t.aiHoldDelay, 0) << "below level 3 no hold is weighed";
  // A stored piece is what a hold brings, not the queue.
  t.holdBlock = 5;
  Plan(t, 5, 3);
  EXPECT_EQ(t.aiHoldDelay, 0);
}

TEST_F(TetrisAiTest, TurnsTheShortWayFromLevelOne) {
  struct Case {
    int level, from, target, after;
  } cases[] = {
      {1, 0, 3, 3},  // one counter-clockwise turn
      {0, 0, 3, 1},  // level 0 only turns clockwise
      {1, 3, 0, 0},
      {1, 1, 0, 0},
  };
  for (const Case& c : cases) {
    CTetris t;
    Start(t, 1, true);
    ui->stage.aiLevel = c.level;
    ui->stage.aiInterval = 10;
    Place(t, 2, c.from, 3, 8);
    t.aiTargetState = c.target;
    // The piece is already in its target column, so turning is all that remains to be done.
    t.aiTargetX = 3;
    t.aiHoldDelay = 0;
    g_ProcTimer = 20;
    t.ProcessAI();
    EXPECT_EQ(t.moveState, c.after) << "level " << c.level << " from " << c.from;
    // Off a think tick nothing happens.
    g_ProcTimer = 21;
    int state = t.moveState;
    t.ProcessAI();
    EXPECT_EQ(t.moveState, state);
  }
}

TEST_F(TetrisAiTest, SteersThePieceIntoTheWellAndClears) {
  for (int interval : {0, 10}) {
    CTetris t;
    Start(t, 1, true);
    ui->stage.aiLevel = 1;
    ui->stage.aiInterval = interval;
    for (int r = 20; r < 24; r++) Row(t, r, {0});
    Place(t, 1, 0, 3, 3);
    t.MakeAIInfo();
    g_ProcTimer = 0;
    ASSERT_GE(PlayUntilLock(t, 5000), 0) << "interval " << interval;
    EXPECT_EQ(t.engineState, kTetrisClearPause);
    EXPECT_EQ(t.values.v[kGvClearCount + 4], 1);
  }
}

TEST_F(TetrisAiTest, BlockedStepPlansAgainFromWhereThePieceIs) {
  CTetris t;
  Start(t, 1, true);
  ui->stage.aiLevel = 1;
  ui->stage.aiInterval = 10;
  Place(t, 5, 0, 3, 8);
  for (int r = 8; r < 10; r++) t.board[r][6] = kCellGarbage;  // wall right of the O
  Row(t, 22, {0, 1});
  Row(t, 23, {0, 1});  // the placement worth taking is at the left wall
  t.aiTargetState = 0;
  t.aiTargetX = 7;
  t.aiHoldDelay = 0;
  g_ProcTimer = 10;
  t.ProcessAI();
  EXPECT_EQ(t.moveX, 3);
  // The O fills grid columns 1 and 2, so x = -1 puts it in board columns 0 and 1, the gap at the
  // left wall.
  EXPECT_EQ(t.aiTargetX, -1) << "the plan was rebuilt";
}

}  // namespace
