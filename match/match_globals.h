// Match-side player progress: clear records, best scores, items, skins, gems,
// unlocked puzzles, level, experience and achievements. The save manager
// (save/file_manager) writes and reads them; defined once in match_globals.cpp
// with their first-run values.
#pragma once
#include <cstdint>

#include "match/stage_data.h"
#include "util/util.h"

constexpr int kAdventureStages = 400;     // story positions, 1-based
constexpr int kStageModeStages = 2000;    // (puzzle type - 1) x 200 + stage
constexpr int kStageModeBlock = 200;      // stage-mode entries per puzzle type
constexpr int kClassicScores = 6;
constexpr int kPuzzleTypes = 6;
constexpr int kSkinRecords = 10;
constexpr int kSkinRecordSize = 12;
constexpr int kSkinBuyInfoSize = kSkinRecords * kSkinRecordSize;
constexpr int kSelectSkins = 10;
constexpr int kSkinsPerPuzzle = 6;        // skin index 0..5
constexpr int kGetGameSize = 8;           // index = puzzle type
constexpr int kAchievements = 50;
constexpr int kMaxUserLv = 50;
constexpr int kLevelExpSize = 50;
constexpr int kLevelExpAddSize = 81;
constexpr int kMaxStageState = 5;         // 0 locked, 1 open, 2 + stars (0..3)
constexpr int16_t kBestScoreMax = 32767;  // best scores are 16-bit in the file

// Clear records: state bytes (0 locked, 1 open, 2 + stars) and best scores.
extern uint8_t g_ClearAdventureStage[kAdventureStages];
extern int16_t g_ClearAdventureScore[kAdventureStages];
extern uint8_t g_ClearStageModeStage[kStageModeStages];
extern int16_t g_ClearStageModeScore[kStageModeStages];
extern int64_t g_ClassicHigheScore[kClassicScores];

// Items, skins and currency.
extern int32_t g_HexaItemCnt;
extern int32_t g_PuyoItemCnt;
extern int32_t g_EightItemCnt[3];
extern uint8_t g_SkinBuyInfo[kSkinBuyInfoSize];  // [puzzle type - 1][skin], 1 = owned
extern uint8_t g_SelectSkin[kSelectSkins];       // chosen skin per puzzle type - 1
extern int64_t g_Gem;
extern uint8_t g_GetGame[kGetGameSize];          // 1 = puzzle type unlocked

// Level, experience and achievements.
extern int32_t g_UserLv;   // 1..50
extern int32_t g_UserExp;  // total experience
extern uint8_t g_AchieveState[kAchievements];      // 0, 1..99 progress, 100 done, 101 uploaded
extern uint8_t g_AchieveUpLoadCnt[kAchievements];  // progress already reported
extern const int32_t g_LevelExp[kLevelExpSize];          // experience to leave level L
extern const int32_t g_LevelExpAddValue[kLevelExpAddSize];  // experience per stage index

extern int32_t g_FirstStart;            // 1 when no save data was found
extern int32_t g_UserSelectPuzzleIdx;   // the player's puzzle, 0-based

// First-run clear records, set at start-up before the save is loaded: all
// zero, then the first stage of the story and of the first five puzzles
// open; achievements cleared.
void ResetClearRecords();
// First-run skins, set before the items are loaded: skin 0 owned for puzzle
// types 1..5, no skin chosen.
void ResetSkinRecords();
// Experience needed to leave `level`; the table has no entry past level 49,
// so higher levels read the last one instead of past the array.
int32_t GetLevelExp(int level);
// Keeps the better of the stored best score and `score`, saturated to the
// 16-bit field so a score above 32767 does not wrap into a small one.
void SetBestScore(int16_t* slot, int64_t score);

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

// Partner and story progress: written by the title's menus and the match's
// results, saved with the rest.
constexpr int kPartners = 5;         // partner 0..4 owns puzzle type p + 1
constexpr int kStoryChapters = 5;
constexpr int kMaxStoryModeStep = 5;

extern int32_t g_SelectPlayer;                        // partner 0..4, -1 = none yet
extern int32_t g_StoryModeStep;                       // 0..5
extern uint8_t g_StoryModePuzzleSet[kStoryChapters];  // chapter puzzle type, 0 = not chosen

// Story position whose clear opened a chapter that needs a puzzle choice
// (0 = none); the match sets it, the title's story map offers the puzzles.
extern int32_t g_PopNewPuzzle;
// Which stage file g_LoadMapData holds: 0 none, 1..6 a stage-mode puzzle
// type, 100 the story map, 101 the versus stages.
constexpr int kMapStory = 100;
constexpr int kMapVersus = 101;
extern int32_t g_TitleLoadedMap;
