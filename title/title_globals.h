// Title-side globals. The daily reward's day and gems are part of the
// player's record (profile/profile.h: g_CurDay, g_RewardCnt, GetRewardGem,
// NextRewardDay); this header brings them with the match's globals.
#pragma once
#include <cstdint>

#include "match/match_globals.h"
#include "profile/profile.h"
