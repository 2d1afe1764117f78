// Experience, level rewards and achievements of CGameMainUI: the gain of a
// cleared stage or a won versus match, the rewards every new level hands
// out (kept as a list the result window shows and applies one by one) and
// the achievement steps that start the frame's banner. The record changes
// and saves through the profile's operations.
#include "match/game.h"
#include "match/game_main_ui.h"
#include "profile/profile.h"
#include "util/frame_values.h"

namespace {

constexpr int kExpVersusWin = 500;
constexpr int kLastExpIndex = kLevelExpAddSize - 1;

int StageExp(int index) {
  if (index < 0) index = 0;
  return g_LevelExpAddValue[index > kLastExpIndex ? kLastExpIndex : index];
}

// Level rewards as (kind, amount) pairs, up to five per level; kind 0 ends.
struct LevelReward {
  int level;
  int pairs[5][2];
};
constexpr LevelReward kLevelRewards[] = {
    {2, {{3, 1}}}, {3, {{2, 1}}}, {4, {{7, 10}}}, {5, {{8, 1}}}, {6, {{7, 10}}},
    {7, {{5, 2}}}, {8, {{6, 1}}}, {9, {{3, 1}, {2, 1}}}, {10, {{7, 20}}},
    {11, {{7, 20}, {5, 2}}}, {12, {{3, 2}}}, {13, {{2, 2}}}, {14, {{7, 30}}},
    {15, {{5, 4}}}, {16, {{6, 2}}}, {17, {{3, 2}, {2, 2}}}, {18, {{7, 30}, {5, 4}}},
    {19, {{6, 4}}}, {20, {{5, 4}, {7, 50}}}, {21, {{3, 2}, {7, 10}}}, {22, {{2, 2}, {7, 10}}},
    {23, {{7, 20}}}, {24, {{5, 4}, {7, 10}}}, {25, {{6, 2}, {7, 10}}},
    {26, {{3, 2}, {2, 2}, {7, 10}}}, {27, {{5, 4}, {7, 20}}}, {28, {{6, 4}, {7, 10}}},
    {29, {{3, 1}, {2, 1}, {5, 1}, {6, 1}, {7, 20}}}, {30, {{7, 100}}},
    {31, {{3, 2}, {2, 2}, {7, 20}}}, {32, {{5, 6}, {7, 20}}}, {33, {{6, 4}, {7, 20}}},
    {34, {{5, 6}, {7, 20}}}, {35, {{3, 2}, {7, 20}}}, {36, {{2, 2}, {7, 20}}},
    {37, {{7, 40}}}, {38, {{5, 4}, {7, 20}}}, {39, {{6, 2}, {7, 20}}}, {40, {{7, 400}}},
    {50, {{7, 500}}},
};
constexpr LevelReward kHighLevelReward = {41, {{3, 2}, {2, 2}, {5, 3}, {6, 3}, {7, 50}}};

void Banner(int index) {
  g_AchievePopupIdx = index;
  g_AchievePopupProcCnt = 0;
}

void AchieveComplete(int index) {
  if (CompleteAchievement(index)) Banner(index);
}

constexpr int kLevelAchievements[][2] = {{2, 1}, {10, 2}, {20, 3}, {30, 4}, {40, 5}, {50, 6}};

// Each new level: its achievement, then its rewards (owed until shown).
void OnLevelReached(int level, void* context) {
  for (const auto& la : kLevelAchievements) {
    if (la[0] == level) AchieveComplete(la[1]);
  }
  static_cast<CGameMainUI*>(context)->GetItemReward(level);
}

}  // namespace

void CGameMainUI::AchieveSet(int index) {
  if (AdvanceAchievement(index) == kAchieveCompleted) Banner(index);
}

void CGameMainUI::GetItemReward(int level) {
  const LevelReward* r = level >= 41 && level <= 49 ? &kHighLevelReward : nullptr;
  for (const LevelReward& e : kLevelRewards) {
    if (e.level == level) r = &e;
  }
  if (!r) return;
  for (const auto& p : r->pairs) {
    if (p[0] == 0) break;
    OweReward(p[0], p[1]);
    if (rewardCount < 0) rewardCount = 0;
    if (rewardCount < kRewardEntries) {
      rewardKind[rewardCount] = p[0];
      rewardAmount[rewardCount] = p[1];
      ++rewardCount;
      continue;
    }
    // A jump over many levels overflows the list: rather than drop a reward,
    // waiting entries of one kind are joined. Seven kinds fit in the list,
    // so after joining there is always room.
    const int first = rewardApplied > 1 ? rewardApplied : 1;
    int n = first;
    for (int i = first; i < rewardCount; ++i) {
      int j = first;
      while (j < n && rewardKind[j] != rewardKind[i]) ++j;
      if (j < n) {
        rewardAmount[j] = rewardKind[j] == 8 ? 1 : rewardAmount[j] + rewardAmount[i];
        continue;
      }
      rewardKind[n] = rewardKind[i];
      rewardAmount[n] = rewardAmount[i];
      ++n;
    }
    rewardCount = n;
    int j = first;
    while (j < rewardCount && rewardKind[j] != p[0]) ++j;
    if (j < rewardCount) {
      rewardAmount[j] = p[0] == 8 ? 1 : rewardAmount[j] + p[1];
    } else if (rewardCount < kRewardEntries) {
      rewardKind[rewardCount] = p[0];
      rewardAmount[rewardCount] = p[1];
      ++rewardCount;
    }
  }
}

bool CGameMainUI::AddExp(int mode, int stageNo) {
  // Rewards of an earlier result still waiting are paid before the list is
  // reused.
  FlushRewards();
  // Two people on one machine play for the screen: no experience, gems,
  // rewards nor achievements reach the record.
  if (TwoPlayerMatchRunning()) {
    rewardCount = rewardShown = 0;
    rewardApplied = 1;
    expStep = 0;
    return false;
  }
  shownExp = static_cast<float>(g_UserExp);
  shownLevel = g_UserLv;
  rewardCount = 1;
  rewardShown = 0;
  rewardApplied = 1;
  int gain;
  if (mode == kModeVersus) {
    gain = kExpVersusWin;
    AchieveComplete(37);
    AchieveSet(38);
    AchieveSet(39);
  } else if (mode == kModeStage) {
    const int t = 3 * g_SelectGameType;
    if (stageNo == 100) gain = StageExp(80), AchieveSet(t + 21);
    else if (stageNo == 50) gain = StageExp(49), AchieveSet(t + 20);
    else if (stageNo == 10) gain = StageExp(9), AchieveSet(t + 19);
    else gain = StageExp(stageNo - 1);
  } else if (mode == kModeStory) {
    if (stageNo == 50) AchieveComplete(18);
    if (stageNo == 100) AchieveComplete(19);
    if (stageNo == 200) AchieveComplete(20);
    if (stageNo == 300) AchieveComplete(21);
    gain = StageExp(stageNo <= 50 ? (stageNo - 1) % 10 : stageNo - 1);
  } else {
    gain = StageExp(stageNo - 1);
  }
  rewardKind[0] = 1;
  rewardAmount[0] = gain;
  expStep = static_cast<float>(gain) / FIXFRAME;
  // Saved now, with the level rewards it brought counted as paid.
  const int startLevel = AddExperience(gain, OnLevelReached, this);
  return g_UserLv > startLevel;
}

void CGameMainUI::ApplyReward(int index) {
  if (index < 1 || index >= rewardCount || index >= kRewardEntries) return;
  PayReward(rewardKind[index], rewardAmount[index]);
}

void CGameMainUI::FlushRewards() {
  if (rewardCount > kRewardEntries) rewardCount = kRewardEntries;
  if (rewardApplied < 1) rewardApplied = 1;
  if (rewardApplied >= rewardCount) {
    rewardShown = rewardCount;
    return;
  }
  for (int i = rewardApplied; i < rewardCount; ++i) ApplyReward(i);
  rewardApplied = rewardShown = rewardCount;
  shownExp = static_cast<float>(g_UserExp);
  shownLevel = g_UserLv;
  SaveRecord(kRecordItems);
}
