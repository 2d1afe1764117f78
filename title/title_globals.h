// Title-side saved values: the partner, story progress and the daily reward.
// The save manager (save/file_manager) writes and reads them; defined once in
// title_globals.cpp with their first-run values.
#pragma once
#include <cstdint>

constexpr int kPartners = 5;         // partner 0..4 owns puzzle type p + 1
constexpr int kStoryChapters = 5;
constexpr int kMaxStoryModeStep = 5;
constexpr int kRewardDays = 7;

extern int32_t g_SelectPlayer;                        // partner 0..4, -1 = none yet
extern int32_t g_StoryModeStep;                       // 0..5
extern uint8_t g_StoryModePuzzleSet[kStoryChapters];  // chapter puzzle type, 0 = not chosen
extern int32_t g_CurDay;                              // reward day last granted, 1..7 (0 before the first)
extern const int32_t g_RewardCnt[kRewardDays];        // gems for reward days 1..7

// Gems for reward day `day` (1..7); 0 for a day outside the table.
int32_t GetRewardGem(int day);
// The reward day after `day`: 1..7, after 7 (or an unset day) back to 1.
int32_t NextRewardDay(int day);

// Story position whose clear opened a chapter that needs a puzzle choice
// (0 = none); the match sets it, the title's story map offers the puzzles.
extern int32_t g_PopNewPuzzle;
// Which stage file g_LoadMapData holds: 0 none, 1..6 a stage-mode puzzle
// type, 100 the story map, 101 the versus stages.
constexpr int kMapStory = 100;
constexpr int kMapVersus = 101;
extern int32_t g_TitleLoadedMap;
