// The rule-set registry: one row per rule set with what the match, the title
// and the tests need to know of it without including its engine. Adding a rule
// set means its own directory under puzzles/, one row in registry.cpp and its
// stage sources.
#pragma once

#include "match/puzzle_process.h"
#include "match/stage_data.h"

// A sprite sheet a rule set loads into a fixed slot when a match uses it.
struct PuzzleSheet {
  int slot;
  const char* name;  // null = unused entry
};

struct PuzzleRuleSet {
  int type;                       // puzzle type 1..6 (kPuzzle*)
  const char* name;               // short name for traces and tests
  CPuzzleProcess* (*create)();    // a new engine; null while the rule set is not built
  bool hasComputer;               // the engine plays itself when isComputer is set
  int columnWidth;                // pixels a finger moves for one column step
  int cellSize;                   // width of one cell of its block sheet, in pixels
  const char* blockSheet;         // base name of the block sheets ("b_tetris"), null = none
  int wellSheet;                  // sheet slot whose frame 0 frames the well
  int gridFrame;                  // frame of the grid sheet over the well, -1 = none
  PuzzleSheet sheets[2];          // its own sheets besides the blocks
  const char* stageFile;          // stage-mode stage file, null = stages made in code
  // Stage cells: the kind the "clear the special blocks" missions count (0 =
  // none), the mission kind that counts them (7 takes the count as its target;
  // 4 when its colour is that kind, as its amount), and whether the engine
  // places a cell at all (null = every cell).
  int specialKind;
  int specialMission;
  bool (*placesCell)(const _STAGECELL& cell);
  // New fields go last, so that a row written before them still reads.
  const char* clearUnit;          // what one clear removes, singular ("line"); null = "block"
  int builtInStages;              // stages made in code when there is no stage file
  unsigned modes;                 // the game modes that offer it: a bit (1 << kMode*) each
  bool compactOpponent;           // beside this board the opponent's is drawn small
  bool buttonsInGestures;         // its buttons stay under gesture control (pieces are dragged)
  bool softDropActs;              // the soft-drop button is also an action for the engine
  int versusAiInterval[3];        // its computer's think interval at versus levels 1..3, 0 = the common one
};

// Bits of PuzzleRuleSet::modes.
constexpr unsigned RuleSetMode(int mode) { return 1u << mode; }
constexpr unsigned kAllModes = RuleSetMode(1) | RuleSetMode(2) | RuleSetMode(3) | RuleSetMode(4);
// Whether the rule set of `type` is offered in game mode `mode` (kMode*).
bool RuleSetOffers(int type, int mode);

// The row of `type`, or null for a type outside the table.
const PuzzleRuleSet* FindRuleSet(int type);
// Every row in type order; *count gets their number.
const PuzzleRuleSet* RuleSets(int* count);
// A new engine of `type`, or null when the rule set is missing or not built.
CPuzzleProcess* CreatePuzzleEngine(int type);
// Whether the rule set can be played (its engine exists).
bool IsRuleSetPlayable(int type);
