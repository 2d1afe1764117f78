// Experience per mode and stage, the level-50 cap, level rewards (their
// order, and a jump over many levels that would overflow the list) and the
// achievement goals with the banner they start.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "match/game_main_ui.h"
#include "tests/match/rules_fixture.h"

namespace {

using RewardsTest = RulesTest;

std::vector<std::pair<int, int>> Entries(const CGameMainUI* ui, int from) {
  std::vector<std::pair<int, int>> out;
  for (int i = from; i < ui->rewardCount; ++i) out.push_back({ui->rewardKind[i], ui->rewardAmount[i]});
  return out;
}

TEST_F(RewardsTest, ExperienceByModeAndStage) {
  const struct {
    const char* name;
    int mode, type, stage, gain;
    int achievement;  // completed by the clear, 0 none
  } cases[] = {
      {"story stage 37 repeats every ten", kModeStory, 1, 37, 220, 0},
      {"story stage 50 reads index 9", kModeStory, 1, 50, 280, 18},
      {"story stage 60 reads its own entry", kModeStory, 1, 60, 5800, 0},
      {"story stage 300 reads the last entry", kModeStory, 1, 300, 10000, 21},
      {"stage 1", kModeStage, 1, 1, 100, 0},
      {"stage 50 of hexa", kModeStage, kPuzzleHexa, 50, 3800, 29},
      {"stage 10 of tetris", kModeStage, kPuzzleTetris, 10, 280, 22},
      {"stage 95 uses the last entry", kModeStage, 1, 95, 10000, 0},
      {"stage 0 stays inside the table", kModeStage, 1, 0, 100, 0},
      {"versus win", kModeVersus, 1, 3, 500, 37},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g_UserLv = 50;  // no level rewards in the way
    g_UserExp = 0;
    g_SelectGameType = c.type;
    EXPECT_FALSE(ui->AddExp(c.mode, c.stage));
    EXPECT_EQ(g_UserExp, c.gain);
    EXPECT_EQ(ui->rewardCount, 1);
    EXPECT_EQ(ui->rewardKind[0], 1);
    EXPECT_EQ(ui->rewardAmount[0], c.gain);
    EXPECT_FLOAT_EQ(ui->expStep, c.gain / 60.0f);
    if (c.achievement) {
      EXPECT_EQ(g_AchieveState[c.achievement], 100);
    }
  }
  EXPECT_EQ(g_AchieveState[38], 1);  // one versus win counted of ten
}

TEST_F(RewardsTest, LastLevelCapsTheExperienceAndPaysFiveHundredGems) {
  g_UserLv = 49;
  g_UserExp = 33795000;
  g_Gem = 0;
  EXPECT_TRUE(ui->AddExp(kModeStage, 95));
  EXPECT_EQ(g_UserLv, 50);
  EXPECT_EQ(g_UserExp, 33800000);
  EXPECT_EQ(Entries(ui, 1), (std::vector<std::pair<int, int>>{{7, 500}}));
  EXPECT_EQ(g_AchieveState[6], 100);
  ui->FlushRewards();
  EXPECT_EQ(g_Gem, 500);
  // Level 50 never rises again, nor keeps experience past its threshold.
  EXPECT_FALSE(ui->AddExp(kModeStage, 95));
  EXPECT_EQ(g_UserLv, 50);
  EXPECT_EQ(g_UserExp, 33800000);
  ui->FlushRewards();
  EXPECT_EQ(g_Gem, 500);
}

TEST_F(RewardsTest, LevelRewardsInTheirOrder) {
  using R = std::vector<std::pair<int, int>>;
  const struct {
    int level;
    R rewards;
  } cases[] = {
      {1, {}},
      {2, {{3, 1}}},
      {5, {{8, 1}}},
      {9, {{3, 1}, {2, 1}}},
      {20, {{5, 4}, {7, 50}}},
      {29, {{3, 1}, {2, 1}, {5, 1}, {6, 1}, {7, 20}}},
      {40, {{7, 400}}},
      {45, {{3, 2}, {2, 2}, {5, 3}, {6, 3}, {7, 50}}},
      {50, {{7, 500}}},
      {51, {}},
      {-7, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    ui->rewardCount = 1;
    ui->GetItemReward(c.level);
    EXPECT_EQ(Entries(ui, 1), c.rewards);
  }
}

TEST_F(RewardsTest, AJumpOverManyLevelsLosesNoReward) {
  // Level 1 to 16 in one clear: more rewards than the list has entries.
  g_UserLv = 1;
  g_UserExp = 0;
  g_Gem = 0;
  g_PuyoItemCnt = g_HexaItemCnt = 0;
  memset(g_EightItemCnt, 0, sizeof g_EightItemCnt);
  g_UserExp = 11000;
  ui->AddExp(kModeStage, 3);  // + 140: 11140, level 15
  ASSERT_EQ(g_UserLv, 15);
  EXPECT_LE(ui->rewardCount, kRewardEntries);
  ui->FlushRewards();
  // Levels 2 to 15 together.
  EXPECT_EQ(g_PuyoItemCnt, 1 + 1 + 2);
  EXPECT_EQ(g_HexaItemCnt, 1 + 1 + 2);
  EXPECT_EQ(g_EightItemCnt[1], 2 + 2 + 4);
  EXPECT_EQ(g_EightItemCnt[2], 1);
  EXPECT_EQ(g_Gem, 10 + 10 + 20 + 20 + 30);
  EXPECT_EQ(g_SkinBuyInfo[1], 1);
}

// The stage-mode achievements of each rule set name it as the menus do.
TEST_F(RewardsTest, StageAchievementsNameTheRuleSetAsTheGameDoes) {
  const struct {
    int type;
    const char* name;
  } cases[] = {{1, "TETRO"}, {2, "PAIRS"}, {3, "HEXA"}, {4, "MAGIC"}, {5, "8x8"}};
  for (const auto& c : cases)
    for (int k = 19; k <= 21; k++) {
      const std::string title = g_AchieveTitle[3 * c.type + k - 1];
      EXPECT_NE(title.find(c.name), std::string::npos) << title;
      EXPECT_NE(title.back(), ' ') << title;
    }
}

TEST_F(RewardsTest, AchievementGoals) {
  const struct {
    int index, goal;
  } cases[] = {{7, 10}, {8, 50}, {9, 100}, {15, 2}, {16, 3}, {17, 4}, {38, 10}, {39, 100}, {14, 1},
               {24, 1}, {42, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    g_AchievePopupIdx = 0;
    for (int i = 1; i < c.goal; ++i) ui->AchieveSet(c.index);
    EXPECT_EQ(g_AchieveState[c.index], c.goal - 1);
    EXPECT_EQ(g_AchievePopupIdx, 0);
    g_AchievePopupProcCnt = 33;
    ui->AchieveSet(c.index);
    EXPECT_EQ(g_AchieveState[c.index], 100);
    EXPECT_EQ(g_AchievePopupIdx, c.index);
    EXPECT_EQ(g_AchievePopupProcCnt, 0);
    // Done stays done, without a second banner.
    g_AchievePopupIdx = 0;
    ui->AchieveSet(c.index);
    EXPECT_EQ(g_AchieveState[c.index], 100);
    EXPECT_EQ(g_AchievePopupIdx, 0);
  }
  // 10 only counts: its hundredth step completes it without a banner.
  for (int i = 0; i < 99; ++i) ui->AchieveSet(10);
  EXPECT_EQ(g_AchieveState[10], 99);
  ui->AchieveSet(10);
  EXPECT_EQ(g_AchieveState[10], 100);
  EXPECT_EQ(g_AchievePopupIdx, 0);
  // Indexes outside the table are ignored.
  for (int bad : {-1, 50, 5000}) ui->AchieveSet(bad);
}

}  // namespace
