// The magic-drop computer player: the plan it picks on set boards (a clear
// when one exists, the chain over a plain clear, a run already in one
// column, a one-pull move when nothing clears), how it walks, and that it
// keeps playing: throw after throw, and a row of its own when it has
// nothing to do.
#include "tests/puzzles/magicdrop_fixture.h"

namespace {

class MagicDropAiTest : public MagicDropTest {
 protected:
  void StartAi(CMagicDrop& m, int level = 3) {
    Start(m, 1, true);
    ui->stage.aiLevel = static_cast<int16_t>(level);
    ui->stage.aiInterval = 1;
  }
  // Frames with the think tick on every frame.
  static void Think(CMagicDrop& m, int frames) {
    for (int f = 0; f < frames; f++) {
      g_ProcTimer = (g_ProcTimer + 1) & 0xffff;
      m.Process();
    }
  }
};

TEST_F(MagicDropAiTest, PlansTheClearWhenOneExists) {
  CMagicDrop m;
  StartAi(m);
  Column(m, 0, "24");
  Column(m, 1, "31");
  Column(m, 2, "5");
  Column(m, 3, "42");
  Column(m, 4, "21");
  Column(m, 5, "35");
  Column(m, 6, "341");
  m.MakeAIInfo();
  EXPECT_EQ(m.aiPlan.colour, 1);
  EXPECT_GE(m.aiPlan.cleared, 3);
  EXPECT_EQ(m.aiPlan.pullCount, 2);
  EXPECT_EQ(m.aiState, kAiWalkToPull);
  Think(m, 200);
  EXPECT_EQ(Count(m, 1), 0) << "it carried the plan out";
  EXPECT_GE(m.values.v[kGvColorCount + 1], 3);
}

TEST_F(MagicDropAiTest, PrefersTheThrowThatChains) {
  CMagicDrop m;
  StartAi(m);
  // Throwing the 2s into column 1 chains (the 1 in column 0 rises under two
  // more); throwing the 4s into column 5 only clears.
  Column(m, 0, "1121");
  Column(m, 1, "332");
  Column(m, 2, "52");
  Column(m, 3, "32");
  Column(m, 4, "54");
  Column(m, 5, "344");
  Column(m, 6, "54");
  m.playerColumn = 5;
  m.MakeAIInfo();
  EXPECT_EQ(m.aiPlan.colour, 2);
  EXPECT_EQ(m.aiPlan.throwColumn, 1);
  EXPECT_EQ(m.aiPlan.chains, 1);
  Think(m, 300);
  EXPECT_EQ(m.values.v[kGvComboCount + 1], 1);
}

TEST_F(MagicDropAiTest, ARunAlreadyInOneColumnIsPulledAndThrownBack) {
  CMagicDrop m;
  StartAi(m);
  Column(m, 0, "3111");  // three 1s at the bottom of one column
  Column(m, 1, "2");
  Column(m, 2, "3");
  Column(m, 3, "4");
  Column(m, 4, "5");
  Column(m, 5, "2");
  Column(m, 6, "3");
  m.MakeAIInfo();
  EXPECT_EQ(m.aiPlan.colour, 1);
  ASSERT_EQ(m.aiPlan.pullCount, 1) << "a plan with nothing to pull would repeat for ever";
  EXPECT_EQ(m.aiPlan.pulls[0], 0);
  Think(m, 200);
  EXPECT_EQ(Count(m, 1), 0);
}

TEST_F(MagicDropAiTest, WithoutAClearItMovesOneRun) {
  CMagicDrop m;
  StartAi(m);
  // Five columns end in five colours, two are empty: nothing clears.
  Column(m, 0, "1");
  Column(m, 1, "2");
  Column(m, 2, "3");
  Column(m, 3, "4");
  Column(m, 4, "5");
  m.MakeAIInfo();
  EXPECT_EQ(m.aiPlan.cleared, 0);
  EXPECT_EQ(m.aiPlan.pullCount, 1);
  EXPECT_NE(m.aiPlan.pulls[0], m.aiPlan.throwColumn);
  EXPECT_EQ(m.aiState, kAiWalkToPull);
}

TEST_F(MagicDropAiTest, WalksRoundTheEdgeWhenThatIsShorter) {
  struct Case {
    int level, from, target, next;
  };
  for (Case c : {Case{2, 0, 5, 6}, Case{1, 0, 5, 1}, Case{3, 1, 4, 2}, Case{3, 6, 1, 0}}) {
    CMagicDrop m;
    StartAi(m, c.level);
    m.playerColumn = c.from;
    m.aiPlan = {};
    m.aiPlan.throwColumn = c.target;
    m.handColour = 1, m.handCount = 1;
    m.aiState = kAiWalkToThrow;
    Think(m, 1);
    EXPECT_EQ(m.playerColumn, c.next) << "level " << c.level << " from " << c.from;
  }
  // No steps while damage rows drop.
  CMagicDrop m;
  StartAi(m);
  m.playerColumn = 0;
  m.aiPlan.throwColumn = 3;
  m.handColour = 1, m.handCount = 1;
  m.aiState = kAiWalkToThrow;
  m.engineState = kMagicDamage;
  m.dropAmount = 5;
  Think(m, 3);
  EXPECT_EQ(m.playerColumn, 0);
}

TEST_F(MagicDropAiTest, WithNothingToDoItPushesARowWhileThatIsSafe) {
  for (int level : {1, 2}) {
    CMagicDrop m;
    StartAi(m, level);
    m.MakeAIInfo();  // an empty well: nothing to pull
    EXPECT_EQ(m.aiState, kAiIdle);
    EXPECT_EQ(m.RowHasBlock(0), level > 1) << level;
  }
  // Never in the middle of a damage drop.
  CMagicDrop m;
  StartAi(m, 3);
  m.engineState = kMagicDamage;
  m.MakeAIInfo();
  EXPECT_FALSE(m.RowHasBlock(0));
}

TEST_F(MagicDropAiTest, KeepsThrowingAfterEachThrowSettles) {
  CMagicDrop m;
  StartAi(m);
  srand(5);
  for (int r = 1; r <= 6; r++)
    for (int c = 0; c < kMagicCols; c++) m.board[r][c] = rand() % 5 + 1;
  int throws = 0;
  for (int f = 0; f < 3000; f++) {
    const bool flying = m.ShotFlying();
    Think(m, 1);
    throws += !flying && m.ShotFlying();
  }
  EXPECT_GE(throws, 10);
  EXPECT_NE(m.engineState, kMagicGameOver);
}

}  // namespace
