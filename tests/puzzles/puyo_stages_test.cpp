// The shipped chain-pair stage file read by the game itself: a hundred
// stages of rule set 2, each of which the engine starts on as designed (the
// board's cells inside the well, nothing that clears before the first pair,
// every target cell counted by the mission that asks for them).
#include "tests/puzzles/puyo_fixture.h"

#include <memory>

#include "match/game.h"
#include "match/puzzle_data_ctrl.h"

namespace {

// The game (and its asset root) starts before the stage is set up: starting
// it makes the match rules afresh.
class PuyoStagesTest : public PuyoTest {
 protected:
  void SetUp() override {
    testsupport::StartGameOnce("/tmp/sixfold_puyo_stages_XXXXXX");
    ASSERT_FALSE(HasFatalFailure());
    PuyoTest::SetUp();
  }
};

TEST_F(PuyoStagesTest, ShippedStagesStartAsDesigned) {
  CPuzzleDataCtrl ctrl;
  std::unique_ptr<_STAGEDATA[]> table(new _STAGEDATA[kMaxStageRecords]());
  ASSERT_EQ(ctrl.LoadPuzzleData(table.get(), "map/puyo_1.stg"), 100);
  for (int i = 0; i < 100; i++) {
    SCOPED_TRACE("stage " + std::to_string(i + 1));
    _STAGEDATA& st = table[i];
    EXPECT_EQ(st.puzzleType, kPuzzlePuyo);
    EXPECT_EQ(st.stageNo, i + 1);
    ctrl.CopyData(&ui->stage, &st);
    ApplySpecialBlockCount(&ui->stage);
    CPuyo p;
    Start(p);
    EXPECT_EQ(p.engineState, kPuyoPlay);
    int targets = 0, blocks = 0;
    for (int r = 0; r < kPuyoRows; r++)
      for (int c = 0; c < kPuyoCols; c++) {
        targets += p.targetFlag[r][c];
        blocks += p.board[r][c] != 0;
      }
    EXPECT_EQ(targets + blocks, ui->stage.cellCount) << "every cell lands in the well";
    for (int s = 0; s < 2; s++)
      if (ui->stage.missionKind[s] == 4 && ui->stage.missionA[s] == kPuyoTarget) {
        EXPECT_GT(targets, 0);
        EXPECT_EQ(ui->stage.missionB[s], targets);
      }
    EXPECT_EQ(p.CheckDestroy(), 0) << "nothing clears before the first pair";
    ctrl.FreePuzzleData(&ui->stage);
  }
  for (int i = 0; i < kMaxStageRecords; i++) ctrl.FreePuzzleData(&table[i]);
}

}  // namespace
