// Every saved global back to its first-run value, for the save tests and the
// save-file fuzzer.
#pragma once
#include <cstdint>
#include <cstring>

#include "match/match_globals.h"
#include "title/title_globals.h"
#include "ui/ui_globals.h"

// As the frame sets them before it loads the saves.
inline void ResetSavedGlobals() {
  ResetClearRecords();
  memset(g_ClassicHigheScore, 0, sizeof g_ClassicHigheScore);
  g_HexaItemCnt = g_PuyoItemCnt = 0;
  memset(g_EightItemCnt, 0, sizeof g_EightItemCnt);
  ResetSkinRecords();
  g_Gem = 0;
  g_SelectPlayer = -1;
  memset(g_GetGame, 0, sizeof g_GetGame);
  g_StoryModeStep = 0;
  memset(g_StoryModePuzzleSet, 0, sizeof g_StoryModePuzzleSet);
  const uint8_t options[kGameOptions] = {1, 1, 1, 0};
  memcpy(g_GameOption, options, sizeof g_GameOption);
  g_UserLv = 1;
  g_UserExp = 0;
  memset(g_AchieveUpLoadCnt, 0, sizeof g_AchieveUpLoadCnt);
  g_CurDay = 0;
  g_FirstStart = 0;
  g_UserSelectPuzzleIdx = 0;
  for (int16_t* a : {g_ControlMoveInfoX, g_ControlMoveInfoY, g_ControlSizeInfoX, g_ControlSizeInfoY})
    memset(a, 0, sizeof(int16_t) * kControlLayoutEntries);
}
