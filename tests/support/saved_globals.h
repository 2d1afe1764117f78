// The player's record back to its first-run values, with the start-up values
// read from it, for the save tests and the save-file fuzzer.
#pragma once
#include <cstdint>

#include "match/match_globals.h"
#include "profile/profile.h"

// As the frame has them before it loads the saves.
inline void ResetSavedGlobals() {
  ResetRecord();
  g_FirstStart = 0;
  g_UserSelectPuzzleIdx = 0;
}
