// Definitions of the interface globals with their first-run values.
#include "ui/ui_globals.h"

int16_t g_ControlMoveInfoX[kControlLayoutEntries] = {};
int16_t g_ControlMoveInfoY[kControlLayoutEntries] = {};
int16_t g_ControlSizeInfoX[kControlLayoutEntries] = {};
int16_t g_ControlSizeInfoY[kControlLayoutEntries] = {};
