// Experience, level rewards and achievements of CGameMainUI: the gain of a
// cleared stage or a won versus match, the rewards every new level hands
// out (kept as a list the result window shows and applies one by one) and
// the achievement steps that start the frame's banner.
#include <cstring>

#include "util/frame_values.h"
#include "match/game_main_ui.h"
#include "save/file_manager.h"

extern CFileManager* g_FileManager;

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

// Saves the items as they stand once the level rewards still waiting in the
// result window are paid. The window pays them one by one as it shows them,
// but a game closed before the last one must not lose any.
void SaveItemsPaid(CGameMainUI* ui) {
  if (!g_FileManager) return;
  const int32_t hexa = g_HexaItemCnt, puyo = g_PuyoItemCnt;
  int32_t eight[3];
  memcpy(eight, g_EightItemCnt, sizeof eight);
  const int64_t gems = g_Gem;
  uint8_t skins[kSkinBuyInfoSize];
  memcpy(skins, g_SkinBuyInfo, sizeof skins);
  const int first = ui->rewardApplied < 1 ? 1 : ui->rewardApplied;
  for (int i = first; i < ui->rewardCount && i < kRewardEntries; ++i) ui->ApplyReward(i);
  g_FileManager->SaveItem();
  g_HexaItemCnt = hexa;
  g_PuyoItemCnt = puyo;
  memcpy(g_EightItemCnt, eight, sizeof eight);
  g_Gem = gems;
  memcpy(g_SkinBuyInfo, skins, sizeof skins);
}

// Completes achievement `index` (state 100, banner, items saved) unless done.
void Complete(CGameMainUI* ui, int index, bool banner) {
  g_AchieveState[index] = 100;
  if (banner) {
    g_AchievePopupIdx = index;
    g_AchievePopupProcCnt = 0;
  }
  SaveItemsPaid(ui);
}

void AchieveComplete(CGameMainUI* ui, int index, bool banner) {
  if (index < 0 || index >= kAchievements || g_AchieveState[index] >= 100) return;
  Complete(ui, index, banner);
}

}  // namespace

void CGameMainUI::AchieveSet(int index) {
  if (index < 0 || index >= kAchievements || g_AchieveState[index] >= 100) return;
  const int count = ++g_AchieveState[index];
  int goal = 1;
  switch (index) {
    case 7: case 38: goal = 10; break;
    case 8: goal = 50; break;
    case 9: case 39: goal = 100; break;
    case 15: goal = 2; break;
    case 16: goal = 3; break;
    case 17: goal = 4; break;
    case 10:
      // Only counts; reaching 100 completes it without a banner.
      if (count >= 100) SaveItemsPaid(this);
      return;
  }
  // A goal of 100 is reached by the count itself, which already reads as
  // done: completed directly so that the banner and the save still come.
  if (count >= goal) Complete(this, index, true);
}

void CGameMainUI::GetItemReward(int level) {
  const LevelReward* r = level >= 41 && level <= 49 ? &kHighLevelReward : nullptr;
  for (const LevelReward& e : kLevelRewards) {
    if (e.level == level) r = &e;
  }
  if (!r) return;
  for (const auto& p : r->pairs) {
    if (p[0] == 0) break;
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
  shownExp = static_cast<float>(g_UserExp);
  shownLevel = g_UserLv;
  rewardCount = 1;
  rewardShown = 0;
  rewardApplied = 1;
  int gain;
  if (mode == kModeVersus) {
    gain = kExpVersusWin;
    AchieveComplete(this, 37, true);
    AchieveSet(38);
    AchieveSet(39);
  } else if (mode == kModeStage) {
    const int t = 3 * g_SelectGameType;
    if (stageNo == 100) gain = StageExp(80), AchieveSet(t + 21);
    else if (stageNo == 50) gain = StageExp(49), AchieveSet(t + 20);
    else if (stageNo == 10) gain = StageExp(9), AchieveSet(t + 19);
    else gain = StageExp(stageNo - 1);
  } else if (mode == kModeStory) {
    if (stageNo == 50) AchieveComplete(this, 18, true);
    if (stageNo == 100) AchieveComplete(this, 19, true);
    if (stageNo == 200) AchieveComplete(this, 20, true);
    if (stageNo == 300) AchieveComplete(this, 21, true);
    gain = StageExp(stageNo <= 50 ? (stageNo - 1) % 10 : stageNo - 1);
  } else {
    gain = StageExp(stageNo - 1);
  }
  rewardKind[0] = 1;
  rewardAmount[0] = gain;
  g_UserExp += gain;
  expStep = static_cast<float>(gain) / FIXFRAME;
  static const int kLevelAchievements[][2] = {{2, 1}, {10, 2}, {20, 3}, {30, 4}, {40, 5}, {50, 6}};
  const int startLevel = g_UserLv;
  while (g_UserLv < kMaxUserLv && g_UserExp >= GetLevelExp(g_UserLv)) {
    ++g_UserLv;
    for (const auto& la : kLevelAchievements) {
      if (la[0] == g_UserLv) AchieveComplete(this, la[1], true);
    }
    GetItemReward(g_UserLv);
  }
  // The last level keeps no experience past its own threshold.
  if (g_UserLv >= kMaxUserLv && g_UserExp > g_LevelExp[kLevelExpSize - 1]) {
    g_UserExp = g_LevelExp[kLevelExpSize - 1];
  }
  // The experience is saved now, with the level rewards it brought.
  SaveItemsPaid(this);
  return g_UserLv > startLevel;
}

void CGameMainUI::ApplyReward(int index) {
  if (index < 1 || index >= rewardCount || index >= kRewardEntries) return;
  const int n = rewardAmount[index];
  switch (rewardKind[index]) {
    case 2: g_HexaItemCnt += n; break;
    case 3: g_PuyoItemCnt += n; break;
    case 4: case 5: case 6: g_EightItemCnt[rewardKind[index] - 4] += n; break;
    case 7: g_Gem += n; break;
    case 8:
      for (int type = kPuzzleTetris; type <= kPuzzleEightEight; ++type) {
        g_SkinBuyInfo[(type - 1) * kSkinRecordSize + 1] = 1;
      }
      break;
  }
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
  if (g_FileManager) g_FileManager->SaveItem();
}
