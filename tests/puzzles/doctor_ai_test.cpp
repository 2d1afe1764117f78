// The capsule computer player: it takes a virus when a landing can, slides
// under a floating virus to reach one, keeps off the neck, and its plan is
// always one the capsule can carry out.
#include "tests/puzzles/doctor_fixture.h"

namespace {

class DoctorAiTest : public DoctorTest {
 protected:
  // Plays the capsule in the bottle with the computer until it has landed
  // and everything it set off has settled.
  static void PlayOne(CDoctor& d) {
    RunUntil(d, [&] { return !d.moveBlock.live; }, 3000);
    RunUntil(d, [&] { return d.engineState == kDoctorPlay || d.engineState >= kDoctorCleared; }, 500);
  }
};

TEST_F(DoctorAiTest, ComputerTakesTheVirusALandingCanClear) {
  // A red virus with two red halves on it, elsewhere decoys of the other
  // colour; a red and blue capsule arrives. Every level sees it, the ones
  // that look less far ahead (1 and 2) too.
  for (int level : {-1, 1, 2}) {
    for (int column : {0, 4, 6}) {
      CDoctor d;
      Start(d, 1, true);
      d.aiLevel = level;
      Empty(d);
      Virus(d, 15, column, 1);
      Half(d, 14, column, 1);
      Half(d, 13, column, 1);
      Virus(d, 15, column == 0 ? 5 : 1, 2);
      Capsule(d, 3, 2, 3, 2, 1);
      d.MakeAIInfo();
      PlayOne(d);
      EXPECT_EQ(d.virusDestroyed, 1) << "level " << level << ", column " << column;
    }
  }
}

TEST_F(DoctorAiTest, ComputerSlidesUnderAFloatingVirus) {
  // Three yellow viruses in the bottom row; the fourth cell, column 3, lies
  // under a stone, so only a capsule slid in sideways along the floor
  // reaches it.
  CDoctor d;
  Start(d, 1, true);
  Empty(d);
  for (int c = 0; c < 3; c++) Virus(d, 15, c, 2);
  Put(d, 14, 3, kDocStone, kDocKindStage);
  Put(d, 14, 2, kDocStone, kDocKindStage);
  Capsule(d, 3, 2, 3, 2, 4);
  d.MakeAIInfo();
  PlayOne(d);
  EXPECT_EQ(d.virusDestroyed, 3);
}

TEST_F(DoctorAiTest, ComputerKeepsTheNeckFree) {
  // Every column but the neck is high; a capsule that clears nothing goes
  // beside the neck, not into it.
  CDoctor d;
  Start(d, 1, true);
  Empty(d);
  for (int c : {0, 1, 4, 5, 6})
    for (int r = 6; r < kDoctorRows; r++) Put(d, r, c, kDocStone, kDocKindStage);
  for (int r = 5; r < kDoctorRows; r++) {
    Put(d, r, 2, kDocStone, kDocKindStage);
    Put(d, r, 3, kDocStone, kDocKindStage);
  }
  Capsule(d, 3, 2, 3, 5, 6);
  d.MakeAIInfo();
  PlayOne(d);
  EXPECT_EQ(d.board[4][2].code, 0);
  EXPECT_EQ(d.board[4][3].code, 0);
  EXPECT_NE(d.engineState, kDoctorGameOver);
}

TEST_F(DoctorAiTest, ComputerPlansOnlyWhatTheCapsuleCanDo) {
  // Whole stages played by the computer: every plan step it makes is taken
  // by the engine, or planned again, and the bottle never breaks its rules.
  for (int stage : {3, 27, 48, 73, 99}) {
    srand(stage);
    CDoctor d;
    Start(d, stage, true);
    for (int f = 0; f < 6000 && d.engineState != kDoctorGameOver && d.engineState != kDoctorCleared; f++) {
      d.Process();
      d.ProcessEffect();
      if (d.moveBlock.live) {
        // Mid-glide the capsule is in the row it glides into.
        for (int h = d.moveBlock.bomb ? 1 : 0; h < 2; h++) {
          const int r = d.moveBlock.row[h] + (d.gliding ? 1 : 0), c = d.moveBlock.col[h];
          ASSERT_TRUE(r >= 0 && r < kDoctorRows && c >= 0 && c < kDoctorCols) << "stage " << stage;
          ASSERT_EQ(d.board[r][c].code, 0) << "stage " << stage << " frame " << f;
        }
      }
    }
    EXPECT_GT(d.values.score(), 0) << "stage " << stage;
  }
}

TEST_F(DoctorAiTest, SearchKeepsEveryCapsuleLinkInsideTheBottle) {
  // A bottle met in play on stage 6: a bomb in the neck, a yellow and blue
  // capsule next. The bomb's blast parts capsules; a half whose partner it
  // took must not keep a link to it, or the chain that follows looks below
  // the bottom row for that partner (a sanitizer build stops there).
  struct Entry {
    int r, c, code, kind, link;
  };
  static const Entry kBottle[] = {
      {3, 0, 3, 1, 8},  {3, 1, 1, 1, 8},  {3, 3, 3, 1, 9},  {3, 5, 3, 1, 6},  {4, 1, 1, 1, 7},
      {4, 2, 2, 1, 7},  {4, 3, 1, 1, 9},  {4, 5, 2, 1, 6},  {5, 2, 1, 1, 5},  {5, 3, 2, 1, 5},
      {5, 5, 3, 1, 3},  {5, 6, 2, 1, 3},  {6, 1, 2, 2, 0},  {6, 3, 2, 1, 1},  {6, 4, 1, 1, 1},
      {6, 5, 3, 1, 2},  {6, 6, 2, 1, 2},  {7, 0, 2, 2, 0},  {7, 3, 11, 2, 0}, {7, 6, 12, 2, 0},
      {12, 4, 12, 2, 0}, {14, 3, 1, 2, 0}, {14, 4, 1, 1, 4}, {15, 4, 3, 1, 4},
  };
  CDoctor d;
  Start(d, 6, true);
  Empty(d);
  for (const Entry& e : kBottle) Put(d, e.r, e.c, e.code, e.kind, e.link);
  Capsule(d, 0, 2, 3, 0, kDocBomb);
  d.moveBlock.bomb = true;
  d.nextBlock = d.moveBlock;
  d.nextBlock.bomb = false;
  d.nextBlock.code[0] = 2;
  d.nextBlock.code[1] = 3;
  d.MakeAIInfo();
  // The plan is weighed over a few frames.
  for (int i = 0; i < 16 && !d.aiPlanned; ++i) d.StepAIPlan();
  ASSERT_TRUE(d.aiPlanned);
  PlayOne(d);
  EXPECT_NE(d.engineState, kDoctorGameOver);
}

}  // namespace
