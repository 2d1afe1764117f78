// Definitions of the match-side progress globals with their first-run values.
#include "match/match_globals.h"

#include <cstring>

// Storage for player progress and for the choice of the match being played, shared as plain
// globals by the menus, the match and the save code. Most values start at zero, and a static
// initialiser further down then runs both reset functions, so the first stages are open and the
// first skins owned before main begins. That initialiser has to stay below the arrays it fills.
// SetBestScore and GetLevelExp keep scores and levels within their bounds.
uint8_t g_ClearAdventureStage[kAdventureStages] = {};
int16_t g_ClearAdventureScore[kAdventureStages] = {};
uint8_t g_ClearStageModeStage[kStageModeStages] = {};
int16_t g_ClearStageModeScore[kStageModeStages] = {};
int64_t g_ClassicHigheScore[kClassicScores] = {};

int32_t g_HexaItemCnt = 0;
int32_t g_PuyoItemCnt = 0;
int32_t g_EightItemCnt[3] = {};
uint8_t g_SkinBuyInfo[kSkinBuyInfoSize] = {};
uint8_t g_SelectSkin[kSelectSkins] = {};
int64_t g_Gem = 0;
uint8_t g_GetGame[kGetGameSize] = {};

int32_t g_UserLv = 1;
int32_t g_UserExp = 0;
uint8_t g_AchieveState[kAchievements] = {};
uint8_t g_AchieveUpLoadCnt[kAchievements] = {};

// Indexed by the level itself, so entry 0 is only a filler and level 1 reads 100.
const int32_t g_LevelExp[kLevelExpSize] = {
    0,       100,     300,     600,      1000,     1500,     2100,     2800,     3600,     4500,
    5500,    6500,    7500,    8500,     10000,    12000,    14000,    16000,    18500,    21000,
    26000,   33500,   43500,   56000,    71000,    90000,    110000,   135000,   165000,   200000,
    250000,  300000,  375000,  475000,   600000,   750000,   950000,   1200000,  1500000,  2000000,
    3000000, 4500000, 6500000, 9000000,  12000000, 15500000, 19500000, 24000000, 28800000, 33800000};

// 100..500 by 20 (indexes 0..20), 550..1000 by 50, 1100..2000 by 100, 2200..10000 by 200.
const int32_t g_LevelExpAddValue[kLevelExpAddSize] = {
    100, 120, 140, 160, 180, 200, 220, 240, 260, 280,
    300, 320, 340, 360, 380, 400, 420, 440, 460, 480,
    500, 550, 600, 650, 700, 750, 800, 850, 900, 950,
    1000, 1100, 1200, 1300, 1400, 1500, 1600, 1700, 1800, 1900,
    2000, 2200, 2400, 2600, 2800, 3000, 3200, 3400, 3600, 3800,
    4000, 4200, 4400, 4600, 4800, 5000, 5200, 5400, 5600, 5800,
    6000, 6200, 6400, 6600, 6800, 7000, 7200, 7400, 7600, 7800,
    8000, 8200, 8400, 8600, 8800, 9000, 9200, 9400, 9600, 9800,
    10000,
};

int32_t g_FirstStart = 0;
int32_t g_UserSelectPuzzleIdx = 0;

// Index 0 stays locked because stages count from 1. With blocks of 200 entries, the loop opens
// indexes 1, 201, 401, 601 and 801. Classic high scores and the achievement upload counts keep
// their values.
void ResetClearRecords() {
  memset(g_ClearAdventureStage, 0, sizeof g_ClearAdventureStage);
  memset(g_ClearAdventureScore, 0, sizeof g_ClearAdventureScore);
  memset(g_ClearStageModeStage, 0, sizeof g_ClearStageModeStage);
  memset(g_ClearStageModeScore, 0, sizeof g_ClearStageModeScore);
  g_ClearAdventureStage[1] = 1;
  for (int p = 0; p < 5; ++p) g_ClearStageModeStage[p * kStageModeBlock + 1] = 1;
  memset(g_AchieveState, 0, sizeof g_AchieveState);
}

void ResetSkinRecords() {
  memset(g_SkinBuyInfo, 0, sizeof g_SkinBuyInfo);
  // Each puzzle type has a record of 12 bytes, so skin 0 of the five types lies at bytes 0, 12,
  // 24, 36 and 48.
  for (int r = 0; r < 5; ++r) g_SkinBuyInfo[r * kSkinRecordSize] = 1;
  memset(g_SelectSkin, 0, sizeof g_SelectSkin);
}

// A negative level reads entry 0, and level 50 reads entry 49, which is 33800000.
int32_t GetLevelExp(int level) {
  if (level < 0) level = 0;
  if (level >= kLevelExpSize) level = kLevelExpSize - 1;
  return g_LevelExp[level];
}

void SetBestScore(int16_t* slot, int64_t score) {
  // Capping must come before the cast: 40000 would become -25536 as a 16-bit value, but is stored
  // as 32767. An equal or lower score leaves the slot alone.
  if (score > kBestScoreMax) score = kBestScoreMax;
  if (score > *slot) *slot = static_cast<int16_t>(score);
}

// The arrays above start zero; the open first stages and the owned first
// skins are the same first-run values the frame sets again at start-up.
static const bool s_firstRunRecords = (ResetClearRecords(), ResetSkinRecords(), true);

int32_t g_SelectGameMode = 0;
int32_t g_SelectGameType = 1;
int32_t g_SelectStage = 1;
int32_t g_ShowStoryStage = 1;
int32_t g_OppSelectPuzzleIdx = 0;
int32_t g_OppSelectPlayer = -1;
int32_t g_PvpLevel = 1;
int32_t g_PuzzleIdx[2] = {-1, -1};
int32_t g_GameTimer = 0;
int32_t g_bVideoContinue = 1;
int64_t g_ClassicScore = 0;
int32_t g_ReturnVS = 0;
int32_t g_SoundLoadPt = 0;
int32_t g_PassShowMission = 0;
_STAGEDATA g_LoadMapData[kMaxStageRecords] = {};
// Stage n is record n - 1, so a stage number must be checked against 1 to this count before it
// indexes g_LoadMapData.
int32_t g_LoadMapCnt = 0;
Point2D g_MoveNode[kMovePathSlots][kMovePathPoints] = {};
int32_t g_MoveNodeSlot = 0;

int32_t g_SelectPlayer = -1;
int32_t g_StoryModeStep = 0;
// StoryRecord uses this to turn a position up to 50 into a record: position 23 is chapter index 2,
// and with puzzle type 5 it plays record 43.
uint8_t g_StoryModePuzzleSet[kStoryChapters] = {};
int32_t g_PopNewPuzzle = 0;
int32_t g_TitleLoadedMap = 0;
