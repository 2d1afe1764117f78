// Interface globals: the on-screen control layout (and, through
// util/game_options.h, the option bytes).
// Defined once in ui_globals.cpp.
#pragma once
#include <cstdint>

#include "util/game_options.h"

constexpr int kControlLayoutEntries = 120;  // [orientation][puzzle type - 1][button]
constexpr int kControlButtons = 10;         // buttons per puzzle type
constexpr int kControlPuzzleTypes = 6;
constexpr int kControlsPerOrientation = kControlPuzzleTypes * kControlButtons;

extern int16_t g_ControlMoveInfoX[kControlLayoutEntries];
extern int16_t g_ControlMoveInfoY[kControlLayoutEntries];
extern int16_t g_ControlSizeInfoX[kControlLayoutEntries];
extern int16_t g_ControlSizeInfoY[kControlLayoutEntries];
