// Interface globals: the on-screen control layout and the option bytes are
// part of the player's record (profile/profile.h), which defines them.
#pragma once
#include <cstdint>

#include "profile/profile.h"
#include "util/game_options.h"
