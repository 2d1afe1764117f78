// MatchSetup: the value a match starts from. The title's menus, the command
// line, the result window's retry and next stage, and the tests build one
// with the functions below and hand it to StartMatch; the match process
// reads only this value for what the match is.
#pragma once
#include <cstdint>
#include <string>

#include "match/stage_data.h"

constexpr int kStoryPositions = 300;  // positions on the story map
constexpr int kVersusStageCount = 10;
constexpr int kVersusKeepsMissions = 10;  // the versus stage whose file keeps mission slot 1
constexpr int kMaxComputerLevel = 3;  // levels with settings of their own
// The title offers a fourth versus level: the opponent keeps the hardest
// settings its engine sets for itself.
constexpr int kVersusLevels = 4;
constexpr int kVersusMission = 6;  // mission kind of a versus slot: missionA names the opponent's rule set

// Who plays board 0 (MatchSetup::board0).
constexpr int kBoardPlayer = -1;        // the player
constexpr int kComputerStageLevel = 0;  // the computer, with the stage's own settings
// 1..kMaxComputerLevel: the computer at that level (as a versus opponent's).

struct MatchSetup {
  int mode = 0;            // kMode*, 0 = none
  int type = 0;            // board 0's rule set (puzzle type)
  int oppType = 0;         // board 1's rule set, 0 = no opponent
  int level = 0;           // versus difficulty 1..4, 0 outside versus
  int stage = 0;           // the stage record, 1-based (classic: 1)
  int storyPosition = 0;   // story: the map position 1..300; 0 elsewhere
  int opponent = -1;       // opponent character 0..4, -1 = none
  int board0 = kBoardPlayer;
  // Versus: board 1 is played by a second person on this machine instead of
  // the computer.
  bool twoPlayers = false;
  // Two players: who plays board 1 (kBoardPlayer, kComputerStageLevel for
  // the setup's versus level, or a level 1..kVersusLevels), so computers
  // can stand in for either player.
  int board1 = kBoardPlayer;
  // Versus: the file's mission slot 0 moves to slot 1 and slot 0 becomes
  // the versus mission (every versus stage but one).
  bool moveMissionToSlot1 = false;
  // Story: the rule set that plays a chapter whose puzzle is not chosen yet
  // (0 = the falling tetrominoes).
  int chapterType = 0;
};

// The loaded stage file, as the builders read it: `records` holds `count`.
struct StageTable {
  const _STAGEDATA* records = nullptr;
  int count = 0;
};
// g_LoadMapData with g_LoadMapCnt.
StageTable LoadedStages();

// Builders, one per kind of match. Stage and story read the record from
// `stages` for the opponent it names, story also for its rule set; a record
// outside the table gives an empty stage (ValidateMatchSetup refuses it).
MatchSetup StageSetup(int type, int stage, const StageTable& stages);
MatchSetup ClassicSetup(int type);
MatchSetup VersusSetup(int type, int oppType, int level, int stage, int opponent);
// `chapterTypes` is the player's chapter puzzles (g_StoryModePuzzleSet).
MatchSetup StorySetup(int position, const uint8_t* chapterTypes, const StageTable& stages,
                      int chapterType = 0);
// The match after `current` is cleared: the next stage, or the next story
// position; versus and classic have none (mode 0).
MatchSetup NextStageSetup(const MatchSetup& current, const uint8_t* chapterTypes,
                          const StageTable& stages);
// The same match again.
MatchSetup RetrySetup(const MatchSetup& current);

// The stage record a story position plays: positions past the chapters are
// their own record; a chapter position selects its ten-stage block by the
// chapter's puzzle, or by `fallback` (then the tetrominoes) when none is
// chosen yet.
int StoryRecord(int position, const uint8_t* chapterTypes, int fallback = 0);

// 0 when the setup describes a match that can start; 2 with a message in
// *error otherwise. `stages` bounds the stage (rule sets whose stages are
// made in code use their own count).
int ValidateMatchSetup(const MatchSetup& setup, const StageTable& stages, std::string* error);

// Stores `setup` as the pending match, writes the globals the match rules
// and the title still read, and asks for the match process: its
// construction reads the pending setup.
void StartMatch(const MatchSetup& setup);
// The setup the next match process reads (the last one started).
const MatchSetup& PendingMatchSetup();
// Writes the menu globals that other code reads for the match being played
// (g_SelectGameMode, g_SelectGameType, g_SelectStage, g_ShowStoryStage,
// g_OppSelectPlayer; in versus also g_UserSelectPuzzleIdx,
// g_OppSelectPuzzleIdx, g_PvpLevel).
void PublishMatchSetup(const MatchSetup& setup);

// A computer player's settings: its strength and think interval (the
// stage's aiLevel and aiInterval), the chance in percent of a deliberately
// worse placement per piece, and the frames it waits before a new plan's
// first step.
struct ComputerSettings {
  int aiLevel = 0, aiInterval = 0, mistakePercent = 0, reactionFrames = 0;
};
// The computer at versus level 1..kVersusLevels playing rule set `type`.
// Levels 1..3 keep the given (strength, interval) table with the rule set's
// own intervals; the mistakes and the reaction delay set them apart where
// that table leaves two levels equal. Level 4 (EXPERT) has settings of its
// own. The rule set's handicap for the level (its registry row) comes on
// top. A level out of range is taken as the nearest one.
ComputerSettings VersusComputer(int level, int type);
// The reference player a versus run's plain --autoplay puts on board 0:
// HARD's strength and pace, no mistakes, a slower reaction, with the rule
// set's EXPERT handicap.
ComputerSettings ReferenceComputer(int type);
// The stand-in for a new player that stage and story play put on board 0
// at --autoplay=1: level 1 strength, slow steps, a share of careless
// placements and a pause before each plan, per rule set. A rule set
// outside 1..6 gets the common row.
ComputerSettings NewPlayerComputer(int type);

class IProcess;
// A process that stands in for the title for one frame and then calls
// `start` once: a match asked for while a switch is being carried out would
// be overwritten by it, so the command line's match and a replay start from
// here.
IProcess* NewMatchLauncher(void (*start)());

// The run's choice of who plays board 0 in every match it starts
// (--autoplay): kBoardPlayer, kComputerStageLevel or a level 1..3.
void SetAutoPlayBoard(int board0);
int AutoPlayBoard();
// The same for board 1 of a two-player match (--autoplay1): kBoardPlayer,
// kComputerStageLevel or a level 1..kVersusLevels.
void SetAutoPlayBoard1(int board1);
int AutoPlayBoard1();
// The versus level a two-player match keeps for its stage settings (the
// speeds and the stage's computer values, which no computer reads there).
constexpr int kTwoPlayerLevel = 2;
