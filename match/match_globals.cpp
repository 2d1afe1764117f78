// Definitions of the match's globals with their first-run values.
#include "match/match_globals.h"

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
// 0-based, unlike g_SelectGameType: PublishMatchSetup stores a versus rule set 3 as 2 here and as
// 3 there.
int32_t g_UserSelectPuzzleIdx = 0;

int32_t g_SelectGameMode = 0;
int32_t g_SelectGameType = 1;
int32_t g_SelectStage = 1;
int32_t g_ShowStoryStage = 1;
int32_t g_OppSelectPuzzleIdx = 0;
int32_t g_OppSelectPlayer = -1;
// PublishMatchSetup writes this for versus only, so other matches leave the last level in place.
int32_t g_PvpLevel = 1;
int32_t g_PuzzleIdx[2] = {-1, -1};
int32_t g_GameTimer = 0;
int32_t g_bVideoContinue = 1;
int64_t g_ClassicScore = 0;
int32_t g_ReturnVS = 0;
// StartRequestedMatch steps this modulo 5 before its match, so 0 becomes 1 and 4 wraps to 0.
int32_t g_SoundLoadPt = 0;
int32_t g_PassShowMission = 0;
_STAGEDATA g_LoadMapData[kMaxStageRecords] = {};
// Bounds the lookups in g_LoadMapData, where stage n is record n - 1; at 0, setups that need a
// record fail validation.
int32_t g_LoadMapCnt = 0;
Point2D g_MoveNode[kMovePathSlots][kMovePathPoints] = {};
int32_t g_MoveNodeSlot = 0;

int32_t g_PopNewPuzzle = 0;
int32_t g_TitleLoadedMap = 0;
