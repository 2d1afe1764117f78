// Title-side saved values: the daily reward. The save manager
// (save/file_manager) writes and reads them; defined once in
// title_globals.cpp with their first-run values. The partner and story
// progress, which the match reads too, live in match/match_globals.h.
#pragma once
#include <cstdint>

#include "match/match_globals.h"

constexpr int kRewardDays = 7;

extern int32_t g_CurDay;                              // reward day last granted, 1..7 (0 before the first)
extern const int32_t g_RewardCnt[kRewardDays];        // gems for reward days 1..7

// Gems for reward day `day` (1..7); 0 for a day outside the table.
int32_t GetRewardGem(int day);
// The reward day after `day`: 1..7, after 7 (or an unset day) back to 1.
int32_t NextRewardDay(int day);
