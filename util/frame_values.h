// Frame and screen values every layer reads: the frame rate the game counts
// in, the frame counter, pause, the logical screen size and orientation, and
// the achievement banner state. The frame (app/) writes them; touched only on
// the game's thread; defined once in frame_values.cpp.
#pragma once
#include <cstdint>

constexpr int FIXFRAME = 60;  // frames the game counts as one second

extern int g_ProcTimer;        // 0..65535, wraps
extern int64_t g_TickTime;     // wall-clock ms at the start of the frame
extern bool g_bPause;
extern bool g_bLandsCape;
extern int APP_WIDTH, APP_HEIGHT;
extern int APP_WC, APP_HC;
extern bool g_FitMode;
extern int g_ScreenCX, g_SCreenCY;   // physical short side, long side
extern int g_ScreenMergyBase;
extern int g_AchievePopupIdx;
extern int g_AchievePopupProcCnt;
