// The contract's shared steps on a bare engine that only records its hooks:
// the message dispatch, the repeat of a held move, the shake, the armour
// timers and the cell sweeps. The steps the rule sets build on them
// (attacks, continues, the end sweep) are pinned by each rule set's own tests.
#include <algorithm>
#include <string>
#include <vector>

#include "match/puzzle_process.h"
#include "tests/puzzles/rule_set_fixture.h"

namespace {

class CHookRecorder : public CPuzzleProcess {
 public:
  void Init() override {}
  void Process() override {}
  void Draw() override {}
  int SendMess(int msg, int kind, int a, int b) override { return DispatchMessage(msg, kind, a, b); }
  void ProcessEffect() override {}

  void OnAction(int kind) override { Log("action", kind, 0, 0); }
  void OnAttack(int kind, int amount, int from) override { Log("attack", kind, amount, from); }
  void OnRiseRows(int rows, int amount) override { Log("rise", rows, amount, 0); }
  void OnSpecialBlock(int value, int slot) override { Log("special", value, slot, 0); }
  void OnContinue() override { Log("continue", 0, 0, 0); }
  void OnOrientation() override { Log("orientation", 0, 0, 0); }
  int OnCursorKey(int key) override {
    Log("cursor", key, 0, 0);
    return cursorAnswer;
  }
  int OnRepeatStep(int dir) override {
    Log("step", dir, 0, 0);
    return stepMoves;
  }

  void Log(const char* hook, int x, int y, int z) {
    calls.push_back(std::string(hook) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                    std::to_string(z));
  }
  std::vector<std::string> calls;
  int cursorAnswer = 1;
  int stepMoves = 1;
};

class PuzzleProcessSteps : public RuleSetTest {
 protected:
  void SetUp() override { UseStage(kPuzzleTetris); }
  CHookRecorder e;
};

TEST_F(PuzzleProcessSteps, DispatchRoutesEachMessageToItsHookWithItsArguments) {
  struct Case {
    int msg, kind, a, b;
    const char* call;
    int answer;
  };
  const Case cases[] = {
      {kPuzzleAction, 4, 7, 8, "action 4 0 0", 0},
      {kPuzzleAttack, 1, 5, 0, "attack 1 5 0", 0},
      {kPuzzleRiseRows, 9, 2, 3, "rise 2 3 0", 0},
      {kPuzzleSpecialBlock, 9, 6, 4, "special 6 4 0", 0},
      {kPuzzleContinue, 3, 3, 3, "continue 0 0 0", 0},
      {kPuzzleOrientation, 3, 3, 3, "orientation 0 0 0", 0},
      {kPuzzleCursorKey, kCursorNext, 0, 0, "cursor 5 0 0", 1},
  };
  for (const Case& c : cases) {
    e.calls.clear();
    EXPECT_EQ(e.SendMess(c.msg, c.kind, c.a, c.b), c.answer) << c.call;
    ASSERT_EQ(e.calls.size(), 1u) << c.call;
    EXPECT_EQ(e.calls[0], c.call);
  }
}

TEST_F(PuzzleProcessSteps, DispatchAnswersZeroAndCallsNothingForCodesItDoesNotTake) {
  // The match's own codes and stray values never reach an engine's hooks.
  for (int msg : {-1, 1, 8, 10, 13, 14, 19, 21, 999}) EXPECT_EQ(e.SendMess(msg, 1, 2, 3), 0) << msg;
  EXPECT_TRUE(e.calls.empty());
  // An engine without cursor keys leaves them to the falling-piece controls.
  e.cursorAnswer = 0;
  EXPECT_EQ(e.SendMess(kPuzzleCursorKey, kCursorLeft, 0, 0), 0);
}

TEST_F(PuzzleProcessSteps, HeldMoveRepeatsAfterTheDelayThenEverySecondFrameAndReportsEachStep) {
  e.keyLeft = true;
  std::vector<int> stepFrames;
  for (int frame = 1; frame <= 22; ++frame) {
    const size_t before = e.calls.size();
    e.RepeatHeldMoves(15, kRepeatSilent);
    if (e.calls.size() > before) stepFrames.push_back(frame);
  }
  EXPECT_EQ(stepFrames, (std::vector<int>{16, 18, 20, 22}));
  ASSERT_EQ(recorder.Count(kMatchDragStep), 4);
  EXPECT_EQ(recorder.sent.back().kind, 0);  // the left key
  EXPECT_EQ(recorder.sent.back().a, 1);     // the piece moved

  // A step that hits a wall is still reported, as not moved.
  e.stepMoves = 0;
  e.keyLeft = false;
  e.keyRight = true;
  e.RepeatHeldMoves(15, kRepeatSoundMoved);
  e.RepeatHeldMoves(15, kRepeatSoundMoved);
  EXPECT_EQ(e.calls.back(), "step 1 0 0");
  EXPECT_EQ(recorder.sent.back().kind, 1);
  EXPECT_EQ(recorder.sent.back().a, 0);
}

TEST_F(PuzzleProcessSteps, ShakeSwingsTheBoardAndComesBackToRest) {
  e.shakeBaseX = 100;
  e.boardOffsetX = 100;
  e.boardScale = 0.5f;
  e.shakeCnt = 1;
  for (int frame = 0; frame < 30; ++frame) {
    e.StepShake(20);
    EXPECT_LE(std::abs(e.boardOffsetX - 100), 2) << frame;
  }
  EXPECT_EQ(e.shakeCnt, 0);
  EXPECT_EQ(e.boardOffsetX, 100);
}

TEST_F(PuzzleProcessSteps, ArmourTimersRunOutAndACrackOnAnEmptiedCellStopsOrWaitsByRule) {
  for (CrackOnEmpty rule : {kCrackStops, kCrackWaits}) {
    // A cracked block, a cracked cell just emptied, a reinforced block.
    int32_t board[1][3] = {{1, 0, 1}}, crack[1][3] = {{1, 5, 0}}, reinforce[1][3] = {{0, 0, 1}};
    StepArmourTimers(board, crack, reinforce, rule);
    EXPECT_EQ(crack[0][0], 2) << rule;
    EXPECT_EQ(crack[0][1], rule == kCrackStops ? 0 : 5) << rule;
    EXPECT_EQ(reinforce[0][2], 2) << rule;
    for (int f = 0; f < kReinforceFrames; f++) StepArmourTimers(board, crack, reinforce, rule);
    EXPECT_EQ(crack[0][0], 0) << rule;
    EXPECT_EQ(reinforce[0][2], 0) << rule;
  }
}

TEST_F(PuzzleProcessSteps, RandomCellsAreDistinctCandidatesAndNeverMoreThanThereAre) {
  int32_t grid[3][4] = {{0, 1, 0, 0}, {1, 0, 0, 1}, {0, 0, 0, 0}};
  int cand[12];
  const int n = ListFilledCells(&grid[0][0], 3, 4, cand);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(cand[0], 1);
  EXPECT_EQ(cand[2], 7);
  for (int count : {0, 2, 3, 10}) {
    std::vector<int> taken;
    e.TakeRandomCells(cand, n, 4, count, [&](int r, int c) { taken.push_back(r * 4 + c); });
    ASSERT_EQ(static_cast<int>(taken.size()), std::min(count, n)) << count;
    for (int cell : taken) EXPECT_EQ(grid[cell / 4][cell % 4], 1) << count;
    std::sort(taken.begin(), taken.end());
    EXPECT_EQ(std::unique(taken.begin(), taken.end()), taken.end()) << count;
  }
  int none = 0;
  e.TakeRandomCells(cand, 0, 4, 5, [&](int, int) { none++; });
  EXPECT_EQ(none, 0);
}

TEST_F(PuzzleProcessSteps, TopRowSweepClearsOnlyBlocksAndStaysInsideTheGrid) {
  int32_t board[2][2] = {{3, 0}, {0, 4}};
  std::vector<int> cleared;
  // A last row past the grid's end stops at the grid.
  e.ClearTopRows(board, 5, 7, [&](int r, int c) {
    cleared.push_back(r * 2 + c);
    board[r][c] = 0;
  });
  EXPECT_EQ(cleared, (std::vector<int>{0, 3}));
  int effects = 0;
  for (const auto& fx : e.effect) effects += fx[0] == 7;
  EXPECT_EQ(effects, 2);
}

}  // namespace
