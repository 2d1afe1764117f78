// Definitions of the title-side saved values with their first-run values.
#include "title/title_globals.h"

int32_t g_CurDay = 0;
const int32_t g_RewardCnt[kRewardDays] = {2, 2, 5, 5, 8, 8, 10};

int32_t GetRewardGem(int day) {
  if (day < 1 || day > kRewardDays) return 0;
  return g_RewardCnt[day - 1];
}

int32_t NextRewardDay(int day) {
  if (day < 1 || day >= kRewardDays) return 1;
  return day + 1;
}
