// Missions, stars, clear records, match ends and the minimal match windows.
#include <cstring>
#include <string>

#include "match/game_main_ui.h"
#include "tests/match/rules_fixture.h"

namespace {

using MissionsTest = RulesTest;

// Checks how a match is judged and what the result leaves behind in stars, scores and unlock
// records. The tests set globals and the fixture's counters, call the ui object, then read back
// its state and the record arrays. GetMissionState judges one slot, CheckMissionState turns the
// slots into a result for one board, and SetStar stores the outcome. A standing result blocks
// further ones until Init or ResetEndState clears it.
struct MissionCase {
  const char* name;
  int kind, a, b;
  int slot;   // counter written
  int value;  // its value
  bool met;
};

// Kinds 1, 3, 4 and 8 use a as an index inside a counter group and b as the target, while kinds 2,
// 7 and 10 compare one fixed counter with a. Reaching the target is enough: a score of 1000 meets
// 1000 and 999 does not.
TEST_F(MissionsTest, EveryKindTestsItsCounter) {
  const MissionCase cases[] = {
      {"empty slot", 0, 0, 0, 0, 0, true},
      {"lines at once reached", 1, 2, 3, kGvClearCount + 2, 3, true},
      {"lines at once short", 1, 2, 3, kGvClearCount + 2, 2, false},
      {"score reached", 2, 1000, 0, kGvScore, 1000, true},
      {"score short", 2, 1000, 0, kGvScore, 999, false},
      {"combo", 3, 2, 1, kGvComboCount + 2, 1, true},
      {"colour", 4, 3, 5, kGvColorCount + 3, 5, true},
      {"colour code 8 reads the slot after the group", 4, 8, 5, kGvSpecialCount, 5, true},
      {"colour code 11 is the last allowed", 4, 11, 2, kGvColorCount + 11, 2, true},
      {"special blocks", 7, 4, 0, kGvSpecialCount, 4, true},
      {"spin", 8, 1, 2, kGvSpinCount + 1, 2, true},
      {"total", 10, 5, 0, kGvClearCount, 5, true},
      {"kind 5 never", 5, 0, 0, kGvScore, 1 << 30, false},
      {"kind 9 never", 9, 0, 0, kGvScore, 1 << 30, false},
      {"versus kind never by the test", 6, 1, 0, kGvScore, 1 << 30, false},
  };
  for (const MissionCase& c : cases) {
    SCOPED_TRACE(c.name);
    values = {};
    values.v[c.slot] = c.value;
    Mission(0, 0, 0, 0);
    Mission(1, c.kind, c.a, c.b);
    EXPECT_EQ(ui->GetMissionState(&values, 1), c.met);
  }
}

TEST_F(MissionsTest, HostileIndexesStayInsideTheCounters) {
  // Every counter is full, so an index that escaped its group would be met.
  const int cases[][2] = {{1, 20}, {1, 500}, {1, -1}, {3, 50}, {3, -300},
                          {4, 12}, {4, 32000}, {8, 17}, {8, -32768}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c[0] << " a " << c[1]);
    for (int& x : values.v) x = 1000000;
    Mission(0, 0, 0, 0);
    Mission(1, c[0], c[1], 1);
    EXPECT_FALSE(ui->GetMissionState(&values, 1));
    EXPECT_EQ(ui->GetMissionPlayDisplayInfo(1, &values), 0);
    EXPECT_EQ(static_cast<int32_t>(ui->GetMissionPvpInfo(1, &values)), 0);
    // The value 7 differs from the fill of 1000000, so a write through a bad index shows up in the
    // loop below.
    ui->SetMissionPvpInfo(1, &values, 7);
    for (int x : values.v) ASSERT_EQ(x, 1000000);
    EXPECT_EQ(ui->CheckMissionState(&values, 0), 0);
  }
}

// The 64-bit result packs the shown value in the low half and the bar length in the high half. A
// full bar is 122, so 100 of 200 gives 100 * 122 / 200 = 61, and values past either end stop at
// 122 or 0.
TEST_F(MissionsTest, DisplayBarIsClampedAndClassicShowsTheLevel) {
  Mission(1, 2, 200, 0);
  values.score() = 100;
  int64_t info = ui->GetMissionPlayDisplayInfo(1, &values);
  EXPECT_EQ(static_cast<int32_t>(info), 100);
  EXPECT_EQ(info >> 32, 61);
  values.score() = 5000;
  EXPECT_EQ(ui->GetMissionPlayDisplayInfo(1, &values) >> 32, 122);
  values.score() = -50;
  EXPECT_EQ(ui->GetMissionPlayDisplayInfo(1, &values) >> 32, 0);
  // A target of 0 must give an empty bar rather than a division by zero.
  Mission(1, 2, 0, 0);
  EXPECT_EQ(ui->GetMissionPlayDisplayInfo(1, &values) >> 32, 0);

  g_SelectGameMode = kModeClassic;
  ui->classicLevel = 50;
  info = ui->GetMissionPlayDisplayInfo(0, &values);
  EXPECT_EQ(static_cast<int32_t>(info), 50);
  EXPECT_EQ(info >> 32, 61);
  EXPECT_EQ(ui->GetMissionPvpInfo(0, &values) >> 32, 100);
}

TEST_F(MissionsTest, PvpInfoWritesTheCounterTheKindReads) {
  Mission(1, 3, 2, 9);
  ui->SetMissionPvpInfo(1, &values, 4);
  EXPECT_EQ(values.v[kGvComboCount + 2], 4);
  const int64_t info = ui->GetMissionPvpInfo(1, &values);
  EXPECT_EQ(static_cast<int32_t>(info), 4);
  EXPECT_EQ(info >> 32, 9);
  Mission(1, 8, 1, 9);  // spins are left alone
  ui->SetMissionPvpInfo(1, &values, 4);
  EXPECT_EQ(values.v[kGvSpinCount + 1], 0);
}

// This test sets no mission, and empty slots count as met, so the first check ends the match. At
// 70 seconds stage 3 earns two stars, and the record stores 2 + 2 = 4.
TEST_F(MissionsTest, EmptyStageClearsOnFirstCheckOnce) {
  g_SelectStage = 3;
  g_GameTimer = 70 * FIXFRAME;
  values.score() = 1234;
  EXPECT_EQ(ui->CheckMissionState(&values, 0), 1);
  EXPECT_EQ(ui->GetState(), kWindowClear);
  EXPECT_EQ(ui->winner, 0);
  EXPECT_EQ(ui->starResult, 2);
  EXPECT_EQ(g_ClearStageModeStage[3], 4);
  EXPECT_EQ(g_ClearStageModeScore[3], 1234);
  EXPECT_GT(g_UserExp, 0);
  const int exp = g_UserExp;
  // A decided match is not decided again.
  EXPECT_EQ(ui->CheckMissionState(&values, 0), 0);
  EXPECT_EQ(g_UserExp, exp);
}

// Kind 6 in slot 0 turns slot 1 into a goal both boards race for, and the second argument of
// CheckMissionState names the board being judged. When board 1 gets there first, the player on
// board 0 loses and gains neither stars nor experience.
TEST_F(MissionsTest, VersusRaceFirstBoardToMeetSlotOneWins) {
  Mission(0, 6, kPuzzleTetris, 0);
  Mission(1, 2, 100, 0);
  values.score() = 100;
  EXPECT_FALSE(ui->GetMissionState(&values, 0));  // the race slot never reports met
  EXPECT_EQ(ui->CheckMissionState(&values, 1), 1);
  EXPECT_EQ(ui->GetState(), kWindowLose);
  EXPECT_EQ(ui->winner, 1);
  EXPECT_TRUE(ui->GetEndState(0));
  EXPECT_FALSE(ui->GetEndState(1));
  EXPECT_EQ(g_ClearStageModeStage[1], 1);  // no stars written
  EXPECT_EQ(g_UserExp, 0);

  ui->Init();
  EXPECT_EQ(ui->CheckMissionState(&values, 0), 1);
  EXPECT_EQ(ui->GetState(), kWindowWin);
  EXPECT_EQ(ui->winner, 0);
  EXPECT_EQ(g_ClearStageModeStage[1], 2 + ui->starResult);
}

// With no goal in slot 1 there is nothing to race for, so even a huge score decides nothing.
// SetGameOverBoard takes the board that lost, which makes the other one the winner.
TEST_F(MissionsTest, VersusWithoutRaceIsDecidedByGameOvers) {
  Mission(0, 6, kPuzzleTetris, 0);
  values.score() = 1 << 20;
  EXPECT_EQ(ui->CheckMissionState(&values, 0), 0);

  ui->SetGameOverBoard(1);
  EXPECT_EQ(ui->winner, 0);
  EXPECT_GT(ui->expGained, 0);
  ASSERT_EQ(Sent(21).size(), 1u);
  ui->SetGameOverBoard(0);  // already decided
  EXPECT_EQ(ui->winner, 0);

  ui->Init();
  ui->SetGameOverBoard(0);
  EXPECT_EQ(ui->winner, 1);
  EXPECT_EQ(ui->GetState(), kWindowLose);
}

struct StarCase {
  const char* name;
  int mode, stage, seconds, stars;
};

// A limit has to be beaten, not just met: on stage 3, 59 seconds earns three stars, 70 earns two
// and 90 earns one.
TEST_F(MissionsTest, StarsFollowTheTimeLimits) {
  const StarCase cases[] = {
      {"stage 3 at 70 s: k 0", kModeStage, 3, 70, 2},
      {"stage 3 under a minute", kModeStage, 3, 59, 3},
      {"stage 3 at 90 s", kModeStage, 3, 90, 1},
      {"stage 44: k 8, three under 180", kModeStage, 44, 179, 3},
      {"stage 44: two under 250", kModeStage, 44, 249, 2},
      {"stage 100 uses stage 44's limits", kModeStage, 100, 249, 2},
      {"story 5 uses base 30", kModeStory, 5, 179, 3},
      {"story 7 uses base 1", kModeStory, 7, 60, 2},
      {"story 60: base 10, k 2", kModeStory, 60, 99, 3},
      {"versus three under 2 min", kModeVersus, 1, 119, 3},
      {"versus two under 2 min 40", kModeVersus, 1, 159, 2},
      {"versus one after", kModeVersus, 1, 160, 1},
  };
  for (const StarCase& c : cases) {
    SCOPED_TRACE(c.name);
    g_SelectGameMode = c.mode;
    g_SelectStage = c.stage;
    g_GameTimer = c.seconds * FIXFRAME;
    EXPECT_EQ(ui->GetStar(&values), c.stars);
  }
  g_SelectGameMode = kModeStory;
  g_SelectStage = 7;
  g_GameTimer = 1000 * FIXFRAME;
  Mission(1, 6, 0, 0);
  EXPECT_EQ(ui->GetStar(&values), 3);  // story versus stages always give three
}

// The argument is the star count: with a star kind set, text 3 reads starKind[0] and mission slot
// 0, text 2 reads starKind[1] and slot 1. On this stage a star kind of 0 gives the time limits
// instead.
TEST_F(MissionsTest, StarTexts) {
  g_SelectStage = 3;
  EXPECT_STREQ(ui->MakeStarValue(1), "Clear Game");
  EXPECT_STREQ(ui->MakeStarValue(3), "Clear In 1Min 0Sec");
  EXPECT_STREQ(ui->MakeStarValue(2), "Clear In 1Min 30Sec");
  EXPECT_STREQ(ui->MakeStarValue(4), "");
  EXPECT_STREQ(ui->MakeStarValue(0), "");
  ui->stage.starKind[0] = 2;
  Mission(0, 2, 5000, 0);
  EXPECT_STREQ(ui->MakeStarValue(3), "Get 5000Score");
  // The star kind picks the wording and the slot supplies the number, so the a of 45 becomes
  // seconds although the slot's own kind is 1.
  ui->stage.starKind[1] = 9;
  Mission(1, 1, 45, 0);
  EXPECT_STREQ(ui->MakeStarValue(2), "Clear In 45Seconds");
  ui->stage.starKind[1] = 3;
  Mission(1, 3, 4, 2);
  EXPECT_STREQ(ui->MakeStarValue(2), "4COMBO 2times");
  ui->stage.starKind[0] = ui->stage.starKind[1] = 0;
  Mission(1, 6, 0, 0);
  EXPECT_STREQ(ui->MakeStarValue(3), "Win against your opponent.");
  g_SelectGameMode = kModeVersus;
  EXPECT_STREQ(ui->MakeStarValue(3), "Clear In 2Min");
  EXPECT_STREQ(ui->MakeStarValue(2), "Clear In 2Min 30Sec");
}

// A stage record holds 0 while closed, 1 once open and 2 plus the stars once cleared. At 30
// seconds stage 3 earns three stars and stores 5; stage 4 keeps its 3, and the opening moves on to
// stage 5.
TEST_F(MissionsTest, ClearRecordsKeepTheBestAndOpenTheNextStage) {
  g_SelectStage = 3;
  g_ClearStageModeStage[4] = 3;  // stage 4 already cleared: stage 5 opens
  g_GameTimer = 30 * FIXFRAME;
  values.score() = 500;
  ui->SetStar(&values);
  EXPECT_EQ(g_ClearStageModeStage[3], 5);
  EXPECT_EQ(g_ClearStageModeStage[4], 3);
  EXPECT_EQ(g_ClearStageModeStage[5], 1);
  EXPECT_EQ(g_ClearStageModeStage[6], 0);

  // Fewer stars keep the state; a higher score still counts, saturated.
  g_GameTimer = 500 * FIXFRAME;
  values.score() = 40000;
  ui->SetStar(&values);
  EXPECT_EQ(ui->starResult, 1);
  EXPECT_EQ(g_ClearStageModeStage[3], 5);
  EXPECT_EQ(g_ClearStageModeScore[3], kBestScoreMax);

  // The next stage opens only within the loaded stages.
  g_SelectGameType = kPuzzlePuyo;
  // Puyo records start at kStageModeBlock. The timer is still at 500 seconds, so one star stores
  // 3, and with 10 stages loaded there is no stage 11 to open.
  g_SelectStage = 10;
  g_LoadMapCnt = 10;
  ui->SetStar(&values);
  EXPECT_EQ(g_ClearStageModeStage[kStageModeBlock + 10], 3);
  EXPECT_EQ(g_ClearStageModeStage[kStageModeBlock + 11], 0);

  g_SelectGameMode = kModeStory;
  g_ShowStoryStage = 12;
  g_SelectStage = 2;
  g_LoadMapCnt = 300;
  ui->SetStar(&values);
  EXPECT_EQ(g_ClearAdventureStage[12], 3);
  EXPECT_EQ(g_ClearAdventureStage[13], 1);
}

// Comparing the whole arrays with earlier copies also catches a bad index that lands in another
// puzzle type's block.
TEST_F(MissionsTest, OutOfRangeStageWritesNoRecord) {
  uint8_t stages[kStageModeStages];
  uint8_t story[kAdventureStages];
  memcpy(stages, g_ClearStageModeStage, sizeof stages);
  memcpy(story, g_ClearAdventureStage, sizeof story);
  values.score() = 100;
  const int bad[][2] = {{kPuzzleTetris, 0}, {kPuzzleTetris, 200}, {0, 5}, {11, 5}, {1, -4}};
  for (const auto& b : bad) {
    g_SelectGameType = b[0];
    g_SelectStage = b[1];
    ui->SetStar(&values);
  }
  g_SelectGameMode = kModeStory;
  for (int s : {0, 400, -1}) {
    g_ShowStoryStage = s;
    ui->SetStar(&values);
  }
  EXPECT_EQ(memcmp(stages, g_ClearStageModeStage, sizeof stages), 0);
  EXPECT_EQ(memcmp(story, g_ClearAdventureStage, sizeof story), 0);
}

bool HasButton(const CGameMainUI* ui, int id) { return ui->HasButton(id); }

// The order matters: SetGameOverBoard decides the match, SetGameover then fills in the buttons and
// the timer, and ResetEndState undoes the decision and closes the window. A winner of -1 means
// undecided, since 0 is a valid board.
TEST_F(MissionsTest, ContinueResetsTheEndState) {
  ui->SetGameOverBoard(0);
  EXPECT_EQ(ui->GetState(), kWindowGameOver);
  EXPECT_TRUE(ui->GetEndState(0));
  ui->SetGameover();
  EXPECT_TRUE(HasButton(ui, 17) && HasButton(ui, 18) && HasButton(ui, 20));
  EXPECT_EQ(ui->windowTimer, 200);

  ui->ResetEndState();
  EXPECT_EQ(ui->winner, -1);
  EXPECT_FALSE(ui->GetEndState(0));
  EXPECT_FALSE(ui->isWindow());
  EXPECT_FALSE(HasButton(ui, 20));
  // The next game over is a new one: its window and buttons come again.
  ui->SetGameOverBoard(0);
  ui->SetGameover();
  EXPECT_EQ(ui->GetState(), kWindowGameOver);
  EXPECT_TRUE(HasButton(ui, 20));
}

// Creating the game over window is what compares the score with the stored best: 900 leaves 1000
// in place, while 1500 replaces it and sets newRecord.
TEST_F(MissionsTest, ClassicGameOverKeepsTheHighScore) {
  g_SelectGameMode = kModeClassic;
  g_ClassicHigheScore[kModeClassic - 1] = 1000;
  proc.classicScore = 900;
  ui->Create(kWindowGameOver, 0);
  EXPECT_FALSE(ui->newRecord);
  EXPECT_EQ(g_ClassicHigheScore[kModeClassic - 1], 1000);
  proc.classicScore = 1500;
  ui->Create(kWindowGameOver, 0);
  EXPECT_TRUE(ui->newRecord);
  EXPECT_EQ(g_ClassicHigheScore[kModeClassic - 1], 1500);
  // After the classic continue only title and retry remain.
  ui->SetClassicContinue();
  ui->SetGameover();
  EXPECT_TRUE(HasButton(ui, 17) && HasButton(ui, 18));
  EXPECT_FALSE(HasButton(ui, 20));
}

}  // namespace
