// Definitions of the frame and screen values with their start values.
#include "util/frame_values.h"

int g_ProcTimer = 0;
int64_t g_TickTime = 0;
bool g_bPause = false;
bool g_bLandsCape = false;
int APP_WIDTH = 720, APP_HEIGHT = 1280;
int APP_WC = 360, APP_HC = 640;
bool g_FitMode = false;
int g_ScreenCX = 720, g_SCreenCY = 1280;
int g_ScreenMergyBase = 0;
int g_AchievePopupIdx = 0;
int g_AchievePopupProcCnt = 0;
