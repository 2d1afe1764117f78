// Fall speed, stage-mode level-ups, the timed stage events and classic levels.
#include <vector>

#include "match/game_main_ui.h"
#include "tests/match/rules_fixture.h"

namespace {

using SpeedTest = RulesTest;

// Levels beyond a table's ends take the nearest entry: for kPuzzleTetris level 0 gives level 1's
// 72 frames and level 40 gives level 15's 6. kPuzzleMagicDrop stops earlier, with levels 10 and 15
// both at 330. The last three rows expect a flat 6 frames.
TEST_F(SpeedTest, LevelTablesAndTheirCaps) {
  const struct {
    int type, level, frames;
  } cases[] = {
      {kPuzzleTetris, 1, 72},      {kPuzzleTetris, 13, 14},    {kPuzzleTetris, 15, 6},
      {kPuzzleTetris, 40, 6},      {kPuzzleTetris, 0, 72},     {kPuzzlePuyo, 1, 120},
      {kPuzzlePuyo, 15, 30},       {kPuzzleHexa, 8, 68},       {kPuzzleHexa, 15, 29},
      {kPuzzleMagicDrop, 1, 600},  {kPuzzleMagicDrop, 10, 330}, {kPuzzleMagicDrop, 15, 330},
      {kPuzzleEightEight, 3, 6},   {kPuzzleDoctor, 1, 6},      {0, 1, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " level " << c.level);
    // The rule set is taken from the stage rather than passed in, so changing this field is enough
    // to switch tables.
    ui->stage.puzzleType = static_cast<int16_t>(c.type);
    EXPECT_EQ(ui->GetStageModeSpeed(c.level, 0), c.frames);
  }
}

TEST_F(SpeedTest, StageModeLevelsUpWithMoves) {
  g_SelectStage = 25;
  ui->SetStartValue();
  EXPECT_EQ(ui->stage.fallInterval, 62);
  EXPECT_EQ(ui->GetSpeed(0), 62);
  // In stage mode a call to CheckMissionState counts as one move. These sixteen leave the interval
  // at 62.
  for (int i = 0; i < 16; ++i) ui->CheckMissionState(&values, 0);
  EXPECT_EQ(ui->GetSpeed(0), 62);
  // The 17th call finds the 16 moves already counted and levels up: the interval drops from 62 to
  // 57 and stageMoves restarts at 0.
  ui->CheckMissionState(&values, 0);  // 16 moves counted before this one
  EXPECT_EQ(ui->GetSpeed(0), 57);
  EXPECT_EQ(ui->stageMoves, 0);

  // Rule set 4 stops at level 10 whatever the moves.
  ui->stage.puzzleType = kPuzzleMagicDrop;
  g_SelectStage = 1;
  ui->SetStartValue();
  // 360 moves on this rule set still end at level 10, whose 330 frames match the level 10 row of
  // the table test above.
  for (int i = 0; i < 12 * 30; ++i) ui->CheckMissionState(&values, 0);
  EXPECT_EQ(ui->stageLevelUp, 10);
  EXPECT_EQ(ui->GetSpeed(0), 330);
}

TEST_F(SpeedTest, StartIntervalOutsideStageMode) {
  const struct {
    const char* name;
    int mode, type, userIdx, oppIdx, opp, fall0, fall1;
  } cases[] = {
      {"default", kModeStory, kPuzzleTetris, 0, 0, -1, 45, 45},
      {"rule set 4", kModeStory, kPuzzleMagicDrop, 0, 0, -1, 540, 540},
      {"versus, player on rule set 4", kModeVersus, kPuzzleTetris, 3, 0, 1, 270, 270},
      {"versus, opponent on rule set 4", kModeVersus, kPuzzleTetris, 0, 3, 4, 45, 270},
      // A versus match's record carries the player's rule set: the player's
      // magic drop rises at the versus pace too, not at its stage start.
      {"versus, both on rule set 4", kModeVersus, kPuzzleMagicDrop, 3, 3, 4, 270, 270},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g_SelectGameMode = c.mode;
    g_UserSelectPuzzleIdx = c.userIdx;
    g_OppSelectPuzzleIdx = c.oppIdx;
    g_PuzzleIdx[1] = c.opp;
    ui->stage = {};
    ui->stage.puzzleType = static_cast<int16_t>(c.type);
    ui->stage.timeLimit = 99;
    if (c.opp > 0) Mission(0, 6, c.opp, 0);
    ui->SetStartValue();
    EXPECT_EQ(ui->GetSpeed(0), c.fall0);
    EXPECT_EQ(ui->GetSpeed(1), c.fall1);
    EXPECT_EQ(ui->stage.timeLimit, 0);
  }
  // A story versus stage whose opponent plays rule set 4.
  g_SelectGameMode = kModeStory;
  g_PuzzleIdx[1] = kPuzzleMagicDrop;
  ui->stage = {};
  Mission(0, 6, kPuzzleMagicDrop, 0);
  ui->SetStartValue();
  EXPECT_EQ(ui->GetSpeed(1), 540);
}

// When subtracting the step would pass below the floor, the interval becomes the step itself. On
// the tenth piece 24 - 5 = 19 is under the floor of 20, so the result is 5, neither 19 nor 20.
TEST_F(SpeedTest, SpeedUpBelowTheFloorTakesTheStep) {
  g_SelectGameMode = kModeStory;
  ui->stage.fallInterval = 24;
  ui->stage.speedUpPeriod = 10;
  ui->stage.speedUpStep = 5;
  ui->stage.speedUpFloor = 20;
  ui->SetStartValue();
  for (int i = 0; i < 9; ++i) ui->AddDrop(0);
  EXPECT_EQ(ui->GetSpeed(0), 24);
  ui->AddDrop(0);
  EXPECT_EQ(ui->GetSpeed(0), 5);
  EXPECT_EQ(ui->GetSpeed(1), 24);  // per board

  // A hostile step drives the interval to zero or below: still one frame.
  ui->stage.speedUpStep = -3;
  ui->stage.speedUpFloor = 100;
  // Ten more pieces complete another period. 5 - (-3) = 8 is under the floor of 100, so the step
  // of -3 would be taken, and the lower bound turns it into 1.
  for (int i = 0; i < 10; ++i) ui->AddDrop(0);
  EXPECT_EQ(ui->GetSpeed(0), 1);
  // Board numbers outside 0 and 1: the test just has to get past these two calls.
  ui->AddDrop(2);
  ui->AddDrop(-1);
}

// The 1-based pieces at which message `msg` was sent to `board`.
std::vector<int> FiringPieces(CGameMainUI* ui, RecordingProcess& proc, int board, int msg,
                              int pieces) {
  // Drops `pieces` pieces on `board` and lists the numbers of those that sent `msg`; a piece that
  // sent it twice would be listed twice. Callers check the board and the amounts through Sent().
  std::vector<int> at;
  for (int i = 1; i <= pieces; ++i) {
    // Messages from before this drop are skipped by starting at the old size, so each one is
    // credited to the piece that caused it.
    const size_t before = proc.sent.size();
    ui->AddDrop(board);
    for (size_t k = before; k < proc.sent.size(); ++k) {
      if (proc.sent[k].msg == msg) at.push_back(i);
    }
  }
  return at;
}

TEST_F(SpeedTest, TimedEventsFireOnTheirPieces) {
  g_SelectGameMode = kModeStory;
  ui->stage.attackFirst = 5;
  ui->stage.attackPeriod = 8;
  ui->stage.attackMin = 2;
  ui->stage.attackMax = 2;
  ui->SetStartValue();
  // The first attack comes on piece attackFirst and later ones attackPeriod apart: 5, 5 + 8 = 13,
  // 13 + 8 = 21. The next would be 29, past the 22 pieces dropped.
  EXPECT_EQ(FiringPieces(ui, proc, 0, 9, 22), (std::vector<int>{5, 13, 21}));
  // Equal minimum and maximum fix the amount at 2. The last field is the other side, 1 for an
  // attack on board 0.
  for (const SentMess& m : Sent(9)) EXPECT_EQ(m, (SentMess{9, 0, 2, 1}));

  // Sent() looks through the whole record, so it is emptied before another kind of event is tried.
  proc.sent.clear();
  ui->stage = {};
  ui->stage.riseFirst = 5;
  ui->stage.risePeriod = 8;
  ui->stage.riseMin = 3;
  ui->stage.riseParam = 7;
  ui->SetStartValue();
  EXPECT_EQ(FiringPieces(ui, proc, 1, 11, 22), (std::vector<int>{5, 13, 21}));
  // With riseMax left at 0 the amount is riseMin, 3. The last field passes on riseParam, 7.
  for (const SentMess& m : Sent(11)) EXPECT_EQ(m, (SentMess{11, 1, 3, 7}));

  proc.sent.clear();
  ui->stage = {};
  ui->stage.eventFirst[2] = 5;
  ui->stage.eventPeriod[2] = 8;
  ui->stage.eventMin[2] = 4;
  ui->SetStartValue();
  // These events wait one period more than attacks and rises do: with the same 5 and 8 nothing
  // fires on piece 5, and the first comes on 5 + 8 = 13.
  EXPECT_EQ(FiringPieces(ui, proc, 0, 12, 22), (std::vector<int>{13, 21}));
  // The last field is the index of the event slot, 2. An eventMax of 0 leaves the amount at
  // eventMin, 4.
  for (const SentMess& m : Sent(12)) EXPECT_EQ(m, (SentMess{12, 0, 4, 2}));
}

TEST_F(SpeedTest, EventAmountsStayInTheirRanges) {
  g_SelectGameMode = kModeStory;
  ui->stage.attackFirst = 1;
  ui->stage.attackPeriod = 1;
  ui->stage.attackMin = 2;
  ui->stage.attackMax = 5;
  ui->stage.riseFirst = 1;
  ui->stage.risePeriod = 1;
  ui->stage.riseMax = 4;  // riseMin 0: always the maximum
  ui->stage.eventFirst[0] = 1;
  ui->stage.eventPeriod[0] = 1;
  ui->stage.eventMin[0] = 5;
  ui->stage.eventMax[0] = 3;  // below the minimum: 0
  ui->SetStartValue();
  for (int i = 0; i < 50; ++i) ui->AddDrop(1);
  // First and period are both 1, so all 50 pieces send an attack.
  ASSERT_EQ(Sent(9).size(), 50u);
  for (const SentMess& m : Sent(9)) {
    EXPECT_GE(m.a, 2);
    // The maximum is exclusive: 2 to 5 yields 2, 3 or 4.
    EXPECT_LT(m.a, 5);
    EXPECT_EQ(m.b, 0);  // from the other side
  }
  for (const SentMess& m : Sent(11)) EXPECT_EQ(m.a, 4);
  for (const SentMess& m : Sent(12)) EXPECT_EQ(m.a, 0);
}

// Over 30 frames, levels 0 and 1 act on 6 (one in five), level 2 on 10 (one in three) and level 3
// on all of them.
TEST_F(SpeedTest, StoryOpponentIsPacedByItsLevel) {
  g_SelectGameMode = kModeStory;
  const struct {
    int aiLevel;
    int acting;  // frames acting out of 0..29
  } cases[] = {{0, 6}, {1, 6}, {2, 10}, {3, 30}};
  for (const auto& c : cases) {
    ui->stage.aiLevel = static_cast<int16_t>(c.aiLevel);
    int acting = 0;
    // The global timer is itself the loop variable because isDropTime reads the frame from it.
    for (g_ProcTimer = 0; g_ProcTimer < 30; ++g_ProcTimer) acting += ui->isDropTime();
    EXPECT_EQ(acting, c.acting) << "aiLevel " << c.aiLevel;
  }
  g_SelectGameMode = kModeStage;
  g_ProcTimer = 1;
  EXPECT_TRUE(ui->isDropTime());
}

TEST_F(SpeedTest, ClassicLevelsCountFromZeroAfterEachLevel) {
  g_SelectGameMode = kModeClassic;
  g_SelectGameType = kPuzzleTetris;
  ui->InitLevel(kPuzzleTetris);
  // InitLevel puts the goal of level 1 into mission slot 1, here kind 1 with a target of 6.
  EXPECT_EQ(ui->stage.missionKind[1], 1);
  EXPECT_EQ(ui->stage.missionB[1], 6);
  EXPECT_EQ(ui->classicTable[100].kind, 12);
  // One short of the target of 6. The combo count is filled as well, to show later that a level-up
  // also clears counters this goal did not need.
  values.v[kGvClearCount + 1] = 5;
  values.v[kGvComboCount + 3] = 9;
  EXPECT_EQ(ui->CheckMissionState(&values, 0), 0);
  EXPECT_EQ(ui->classicLevel, 1);
  values.v[kGvClearCount + 1] = 6;
  // Reaching 6 raises the level, loads the next target, 7, and zeroes the counters. The return
  // value stays 0, the same as for a call without a level-up.
  EXPECT_EQ(ui->CheckMissionState(&values, 0), 0);
  EXPECT_EQ(ui->classicLevel, 2);
  EXPECT_EQ(ui->stage.missionB[1], 7);
  EXPECT_EQ(values.v[kGvClearCount + 1], 0);
  EXPECT_EQ(values.v[kGvComboCount + 3], 0);
  bool banner = false;
  // The banner may sit in any effect slot, so they are all searched.
  for (const auto& e : ui->effect) banner |= e.kind == kEffectLevelUp;
  EXPECT_TRUE(banner);

  // The colour table for the colour rule sets, with the same final level.
  ui->InitLevel(kPuzzlePuyo);
  EXPECT_EQ(ui->stage.missionKind[1], 4);
  EXPECT_EQ(ui->stage.missionA[1], 1);
  EXPECT_EQ(ui->stage.missionB[1], 10);
  EXPECT_EQ(ui->classicTable[100].kind, 12);
  EXPECT_EQ(ui->classicTable[99].b, 300);

  // The final level is never measured and stays.
  ui->classicLevel = 100;
  // 1000 in every counter is well over the 300 asked at level 99, so a measured goal could be met;
  // level 100 has to stay regardless.
  for (int& x : values.v) x = 1000;
  ui->CheckMissionState(&values, 0);
  EXPECT_EQ(ui->classicLevel, 100);
}

TEST_F(SpeedTest, ClassicSpeedRisesWithProgress) {
  g_SelectGameMode = kModeClassic;
  g_SelectGameType = kPuzzleEightEight;  // rule set 1's speeds and steps
  ui->InitLevel(kPuzzleEightEight);
  // Classic mode starts this rule set at 72 frames, level 1 of the kPuzzleTetris table, and not at
  // the 6 that GetStageModeSpeed gives it.
  EXPECT_EQ(ui->GetSpeed(0), 72);
  for (int i = 1; i <= 5; ++i) {
    values.v[kGvClearCount + 1] = i;
    ui->CheckMissionState(&values, 0);
    ui->CheckMissionState(&values, 0);  // unchanged progress counts nothing
  }
  EXPECT_EQ(ui->classicSpeedLevel, 1);
  // Level-ups reset the progress to 0, which is itself a change.
  for (int i = 0; i < 20 && ui->classicSpeedLevel == 1; ++i) {
    values.v[kGvClearCount + 1] += 1;
    ui->CheckMissionState(&values, 0);
  }
  EXPECT_EQ(ui->classicSpeedLevel, 2);
  // One speed level takes five frames off: 72 - 5 = 67.
  EXPECT_EQ(ui->GetSpeed(0), 67);
}

// Progress changes each classic speed-up takes, from the first level on, and
// where the speed stops, by rule set: one step at a time, the slow colour
// rule sets after 29 changes, hexa never past level 8.
TEST_F(SpeedTest, ClassicSpeedUpsByRuleSet) {
  const struct {
    int type, first, fromEight, cap, capFrames;
  } cases[] = {
      {kPuzzleTetris, 11, 13, 15, 6},  {kPuzzlePuyo, 30, 30, 15, 30},      {kPuzzleHexa, 10, 0, 8, 68},
      {kPuzzleMagicDrop, 30, 30, 10, 330}, {kPuzzleEightEight, 11, 13, 15, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type);
    g_SelectGameMode = kModeClassic;
    g_SelectGameType = c.type;
    ui->InitLevel(c.type);
    values = {};
    // Changes of level 1's counter that stay below its target.
    const int slot = ui->stage.missionKind[1] == 1 ? kGvClearCount + 1 : kGvColorCount + 1;
    std::vector<int> steps;  // changes counted for each speed-up
    int changes = 0;
    for (int i = 0; i < 2000; ++i) {
      values.v[slot] = 1 + i % 2;
      const int before = ui->classicSpeedLevel;
      ui->CheckMissionState(&values, 0);
      ++changes;
      ASSERT_LE(ui->classicSpeedLevel, before + 1);
      if (ui->classicSpeedLevel != before) steps.push_back(changes), changes = 0;
    }
    EXPECT_EQ(ui->classicLevel, 1);
    ASSERT_EQ(static_cast<int>(steps.size()), c.cap - 1);
    EXPECT_EQ(steps.front(), c.first);
    if (c.fromEight) EXPECT_EQ(steps.back(), c.fromEight);
    EXPECT_EQ(ui->classicSpeedLevel, c.cap);
    EXPECT_EQ(ui->GetSpeed(0), c.capFrames);
  }
}

// The classic stage is made in code; a computer on board 0 must still get a
// pace from it, or the engines fall back to one action every 50 frames.
TEST_F(SpeedTest, ClassicStageGivesItsComputerAPace) {
  int types[8];
  const int n = RuleSetsOffered(kModeClassic, types, 8);
  ASSERT_GE(n, 5);
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(testing::Message() << "type " << types[i]);
    ui->stage = {};
    ui->InitLevel(types[i]);
    EXPECT_GT(ui->stage.aiInterval, 0);
    EXPECT_LT(ui->stage.aiInterval, 50);
    EXPECT_GE(ui->stage.aiLevel, 1);
  }
}

}  // namespace
