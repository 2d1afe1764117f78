// The match's globals: the match being played, the stage cache and the
// per-match values, defined once in match_globals.cpp. The player's record
// (clears, items, gems, level, achievements, partner and story) is the
// profile's; its given names come with profile/profile.h.
#pragma once
#include <cstdint>

#include "match/stage_data.h"
#include "profile/profile.h"
#include "util/util.h"

constexpr int kLevelExpAddSize = 81;

extern const int32_t g_LevelExpAddValue[kLevelExpAddSize];  // experience per stage index

extern int32_t g_FirstStart;            // 1 when no save data was found
extern int32_t g_UserSelectPuzzleIdx;   // the player's puzzle, 0-based (starts as the partner)

// The match being played. The match process reads its MatchSetup
// (match/match_setup.h); these are written from it when a match starts, for
// the match rules, the engines and the title's menus, which still read them
// (the menus also keep their own state here between matches).
enum {
  kModeStory = 1,
  kModeStage = 2,
  kModeClassic = 3,
  kModeVersus = 4,
};
constexpr int kMovePathSlots = 10;     // attack flight paths in use at once
constexpr int kMovePathPoints = 1000;  // points per path slot

extern int32_t g_SelectGameMode;      // kMode*, 0 before any choice
extern int32_t g_SelectGameType;      // puzzle type of stage and classic play
extern int32_t g_SelectStage;         // 1-based
extern int32_t g_ShowStoryStage;      // story position 1..400
extern int32_t g_OppSelectPuzzleIdx;  // versus: opponent's puzzle, 0-based
extern int32_t g_OppSelectPlayer;     // opponent character, -1 = none
extern int32_t g_PvpLevel;            // versus difficulty 1..3
extern int32_t g_PuzzleIdx[2];        // puzzle type of board 0 and 1, -1 = no board
extern int32_t g_GameTimer;           // match frames
extern int32_t g_bVideoContinue;      // 1 = the next continue is paid by a reward video
extern int64_t g_ClassicScore;        // the last classic match's score
extern int32_t g_ReturnVS;            // 1 = the title reopens the versus menu
extern int32_t g_SoundLoadPt;         // in-game music choice 0..4
extern int32_t g_PassShowMission;     // 1 = skip the next mission popup
extern _STAGEDATA g_LoadMapData[kMaxStageRecords];
extern int32_t g_LoadMapCnt;          // records of the last loaded stage file
extern Point2D g_MoveNode[kMovePathSlots][kMovePathPoints];
extern int32_t g_MoveNodeSlot;        // next path slot, cycling 0..9

// Story position whose clear opened a chapter that needs a puzzle choice
// (0 = none); the match sets it, the title's story map offers the puzzles.
extern int32_t g_PopNewPuzzle;
// Which stage file g_LoadMapData holds: 0 none, 1..6 a stage-mode puzzle
// type, 100 the story map, 101 the versus stages.
constexpr int kMapStory = 100;
constexpr int kMapVersus = 101;
extern int32_t g_TitleLoadedMap;
