// The match rules singleton: construction, match start, experience with the
// level rewards and achievements, and the achievement titles. The rules
// themselves are split by concern (missions, speed, attacks, windows).
#include "match/game_main_ui.h"

#include <cstring>

#include "app/app_globals.h"
#include "save/file_manager.h"

extern CFileManager* g_FileManager;

CGameMainUI* g_MainGameUICtrl = nullptr;

const char g_AchieveTitle[kAchievements][kAchieveTitleSize] = {
    "Start of Levelup!",  // 1
    "No more beginner..",  // 2
    "Fall into the Puzzle",  // 3
    "Become an expert",  // 4
    "master of puzzles",  // 5
    "God of Puzzles",  // 6
    "Free gem acquisition",  // 7
    "The pleasure of getting GEM for free ",  // 8
    "master of AD",  // 9
    "God of AD",  // 10
    "",  // 11
    "",  // 12
    "",  // 13
    "Another puzzle",  // 14
    "Third puzzle",  // 15
    "Almost collected puzzle",  // 16
    "Complete the puzzle collection",  // 17
    "start of real adventuremode",  // 18
    "I'm not afraid of any puzzles.",  // 19
    "I'm good at it.",  // 20
    "Adventure Mode Conquer",  // 21
    "Escape at Tetris beginner ",  // 22
    "get used to Tetris",  // 23
    "become a Tetris master",  // 24
    "Escape at Puyo beginner ",  // 25
    "get used to Puyo",  // 26
    "become a Puyo master",  // 27
    "Escape at Hexa beginner ",  // 28
    "get used to Hexa",  // 29
    "become a Hexa master",  // 30
    "Escape at MagicalDrop beginner ",  // 31
    "get used to MagicalDrop",  // 32
    "become a MagicalDrop master",  // 33
    "Escape at 8X8 beginner ",  // 34
    "get used to 8X8",  // 35
    "become a 8X8 master",  // 36
    "Appear in battle",  // 37
    "The vanguard of battle",  // 38
    "God of battle",  // 39
    "The way of Collector",  // 40
    "Complete one",  // 41
    "God of Collection",  // 42
    "",  // 43
    "",  // 44
    "",  // 45
    "",  // 46
    "",  // 47
    "",  // 48
    "",  // 49
    "",  // 50
};

CGameMainUI::CGameMainUI() {
  for (WindowButton& b : button) b.id = -1;
}

void CGameMainUI::Init() {
  windowType = kWindowNone;
  windowTimer = 0;
  windowValue = 0;
  for (WindowButton& b : button) b.id = -1;
  pressedButton = -1;
  gameOverShown = newRecord = continueUsed = tipShown = false;
  resultButtonsOnlyTitle = false;
  tipPage = 0;
  tipPages = 1;
  winner = -1;
  expGained = 0;
  starResult = 0;
  lastMetMask[0] = lastMetMask[1] = -1;
  InitEffect();
  DemageValueInit();
}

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

// Completes achievement `index` (state 100, banner, items saved) unless done.
void AchieveComplete(int index, bool banner) {
  if (index < 0 || index >= kAchievements || g_AchieveState[index] >= 100) return;
  g_AchieveState[index] = 100;
  if (banner) {
    g_AchievePopupIdx = index;
    g_AchievePopupProcCnt = 0;
  }
  if (g_FileManager) g_FileManager->SaveItem();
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
      if (count >= 100 && g_FileManager) g_FileManager->SaveItem();
      return;
  }
  if (count >= goal) AchieveComplete(index, true);
}

void CGameMainUI::GetItemReward(int level) {
  const LevelReward* r = level >= 41 && level <= 49 ? &kHighLevelReward : nullptr;
  for (const LevelReward& e : kLevelRewards) {
    if (e.level == level) r = &e;
  }
  if (!r) return;
  for (const auto& p : r->pairs) {
    if (p[0] == 0 || rewardCount >= kRewardEntries) break;
    rewardKind[rewardCount] = p[0];
    rewardAmount[rewardCount] = p[1];
    ++rewardCount;
  }
}

bool CGameMainUI::AddExp(int mode, int stageNo) {
  shownExp = static_cast<float>(g_UserExp);
  shownLevel = g_UserLv;
  rewardCount = 1;
  rewardShown = 0;
  int gain;
  if (mode == kModeVersus) {
    gain = kExpVersusWin;
    AchieveComplete(37, true);
    AchieveSet(38);
    AchieveSet(39);
  } else if (mode == kModeStage) {
    const int t = 3 * g_SelectGameType;
    if (stageNo == 100) gain = StageExp(80), AchieveSet(t + 21);
    else if (stageNo == 50) gain = StageExp(49), AchieveSet(t + 20);
    else if (stageNo == 10) gain = StageExp(9), AchieveSet(t + 19);
    else gain = StageExp(stageNo - 1);
  } else if (mode == kModeStory) {
    if (stageNo == 50) AchieveComplete(18, true);
    if (stageNo == 100) AchieveComplete(19, true);
    if (stageNo == 200) AchieveComplete(20, true);
    if (stageNo == 300) AchieveComplete(21, true);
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
      if (la[0] == g_UserLv) AchieveComplete(la[1], true);
    }
    GetItemReward(g_UserLv);
  }
  // The last level keeps no experience past its own threshold.
  if (g_UserLv >= kMaxUserLv && g_UserExp > g_LevelExp[kLevelExpSize - 1]) {
    g_UserExp = g_LevelExp[kLevelExpSize - 1];
  }
  return g_UserLv > startLevel;
}
