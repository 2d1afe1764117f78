// Interface globals: the option bytes and the on-screen control layout.
// Defined once in ui_globals.cpp.
#pragma once
#include <cstdint>

constexpr int kGameOptions = 4;
constexpr int kControlLayoutEntries = 120;  // [orientation][puzzle type - 1][button]
constexpr int kControlButtons = 10;         // buttons per puzzle type
constexpr int kControlPuzzleTypes = 6;
constexpr int kControlsPerOrientation = kControlPuzzleTypes * kControlButtons;

extern uint8_t g_GameOption[kGameOptions];  // 0 music, 1 effects, 2 hand, 3 gestures
extern int16_t g_ControlMoveInfoX[kControlLayoutEntries];
extern int16_t g_ControlMoveInfoY[kControlLayoutEntries];
extern int16_t g_ControlSizeInfoX[kControlLayoutEntries];
extern int16_t g_ControlSizeInfoY[kControlLayoutEntries];
