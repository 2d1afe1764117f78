// Definitions of the interface globals with their first-run values.
#include "ui/ui_globals.h"

uint8_t g_GameOption[kGameOptions] = {1, 1, 1, 0};
int16_t g_ControlMoveInfoX[kControlLayoutEntries] = {};
int16_t g_ControlMoveInfoY[kControlLayoutEntries] = {};
int16_t g_ControlSizeInfoX[kControlLayoutEntries] = {};
int16_t g_ControlSizeInfoY[kControlLayoutEntries] = {};
