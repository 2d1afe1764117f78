// The player's option bytes (music, effects, hand, gestures). Media reads the
// two sound switches, the match and the options screen the rest. They are
// part of the player's record (profile/profile.h), which defines them.
#pragma once
#include <cstdint>

constexpr int kGameOptions = 4;

extern uint8_t (&g_GameOption)[kGameOptions];  // 0 music, 1 effects, 2 hand, 3 gestures
