// The player's option bytes (music, effects, hand, gestures). Media reads the
// two sound switches, the match and the options screen the rest; the save
// manager stores them. Defined once in game_options.cpp.
#pragma once
#include <cstdint>

constexpr int kGameOptions = 4;

extern uint8_t g_GameOption[kGameOptions];  // 0 music, 1 effects, 2 hand, 3 gestures
