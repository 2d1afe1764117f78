// The option bytes with their first-run values.
#include "util/game_options.h"

uint8_t g_GameOption[kGameOptions] = {1, 1, 1, 0};
