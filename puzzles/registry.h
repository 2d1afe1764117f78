// The rule-set registry: the type numbers (kPuzzle*) and one row per rule set
// with all the match, the title and the tests know of it. Only registry.cpp
// includes the engines, and checks each engine's own type against the enum.
// A new rule set is its directory under puzzles/, a row here and its stages.
#pragma once

#include <climits>

#include "match/puzzle_process.h"
#include "match/stage_data.h"

// Puzzle types (rule sets); per-type tables are indexed by type - 1.
enum {
  kPuzzleTetris = 1,
  kPuzzlePuyo = 2,
  kPuzzleHexa = 3,
  kPuzzleMagicDrop = 4,
  kPuzzleEightEight = 5,
  kPuzzleDoctor = 6,
};

constexpr int kMaxSpeedLevels = 15;

// Frames per fall step by speed level 1..levels.
struct SpeedTable {
  int levels;
  int frames[kMaxSpeedLevels];
};

// When a level counter steps up: after `below` counted moves while the level
// is under `level`, after `atOrAbove` from there on (kNoLevelUp: never).
constexpr int kNoLevelUp = INT_MAX;
struct LevelUpRule {
  int level, below, atOrAbove;
};

// What a rule set's computer gives or takes at a versus level, on top
// of the level's own settings, so that two rule sets at one level meet on
// even terms: strength steps (bounded 0..3), deliberate mistakes (percent
// points), reaction (frames), think interval (percent slower). Strength and
// interval count at EXPERT only: levels 1..3 keep the given ones.
struct VersusHandicap {
  int strength, mistakePercent, reactionFrames, slowerPercent;
};

// The computer's strength and think interval (frames per action) on board 0
// of a classic match when the run names no level: the classic stage is made
// in code and carries none.
struct ClassicComputer {
  int aiLevel, aiInterval;
};

// The classic ladder a rule set climbs (CGameMainUI::InitLevel fills it).
enum ClassicLadder {
  kLadderNone = 0,
  kLadderTetromino,
  kLadderPairs,
  kLadderHexa,
  kLadderMagical,
};

// Items whose counters the match display shows.
enum RuleSetItem {
  kRuleItemNone = 0,
  kRuleItemPairs,   // g_PuyoItemCnt
  kRuleItemHexa,    // g_HexaItemCnt
  kRuleItemPieces,  // g_EightItemCnt[1]
  kRuleItemHammer,  // g_EightItemCnt[2]
};
struct ShownItem {
  int item;   // kRuleItem*
  int frame;  // its icon on the main sheet
};

// The engine actions (kPuzzleAction kinds) a row names; they are the match's
// control ids of the same buttons (ui/control_layout.h).
enum RuleSetAction {
  kActionHardDrop = 2,
  kActionRotate = 4,
  kActionRotateBack = 5,
  kAction6 = 6,
  kAction7 = 7,
  kActionHold = 8,
};

// What the finger does in gesture control. A pull is measured from where the
// finger was last; kNoControl sends nothing.
constexpr int kNoControl = -1;
struct GestureRules {
  bool dragged;  // the pieces are dragged on the board: buttons stay, the engine gets the touches
  int pullDown;  // control sent per short pull down; kNoControl = hold soft drop, flick hard drop
  int pullUp;    // control sent per short push up
  int holdTap;   // control a tap in the hold box sends first
  int tapLeft, tapRight;  // control a tap sends on each half of the screen
};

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
  // Speed: the fall table of stage, story and versus play and of classic
  // play, when the stage-mode and classic speed levels step up, and the
  // start intervals of a stage without one (0 = the common 45 frames).
  const SpeedTable* speed;
  const SpeedTable* classicSpeed;
  LevelUpRule stageLevelUp;
  LevelUpRule classicLevelUp;
  int classicLadder;              // kLadder*
  int startFall;                  // any mode
  int versusFall;                 // versus, when the player or the opponent picked it
  bool stageEvents;               // its stage records carry the special-block event block
  int controlSet;                 // the button list and saved layout it uses (ui/control_layout.h)
  int versusOffControl;           // a control of its set that versus play disables, or kNoControl
  GestureRules gesture;
  ShownItem items[2];             // item counters beside the board (kRuleItemNone = none)
  // Board 0 fills the middle of the screen: the opponent's board, portrait
  // and damage icons move aside and the attack gauge is a column of marks.
  bool wideBoard;
  // Where the well's frame goes for `board` (0 player, 1 opponent; `compact`
  // = small beside a wide board). On entry *x, *y and *scale hold the
  // board's area (origin and scale); on return the frame's top left and
  // scale. False = no frame.
  bool (*wellRect)(int board, bool landscape, bool compact, float* x, float* y, float* scale);
  // The mission popup's tip page for mission kind `kind` (after the panel).
  void (*drawTip)(int kind);
  // A mission icon of colour `colour` centred on (x, y); `scale` brings a
  // cell of its block sheet to the icon's size. Null = none.
  void (*drawColour)(int colour, float x, float y, float scale);
  int specialFrame;               // main-sheet frame of its special block, -1 = the blinking one
  const char* fullText;           // the game-over line, null = "The well is full."
  bool softDropActs;              // the soft-drop button is also an action for the engine
  int versusAiInterval[3];        // its computer's think interval at versus levels 1..3, 0 = the common one
  VersusHandicap versusHandicap[4];  // its computer's handicap at versus levels 1..4
  ClassicComputer classicComputer;  // classic play's computer without a level ({} = the engine's default)
};

// Bits of PuzzleRuleSet::modes.
constexpr unsigned RuleSetMode(int mode) { return 1u << mode; }
constexpr unsigned kAllModes = RuleSetMode(1) | RuleSetMode(2) | RuleSetMode(3) | RuleSetMode(4);
// Whether the rule set of `type` is offered in game mode `mode` (kMode*).
bool RuleSetOffers(int type, int mode);

// Rule sets offered in game mode `mode`, in type order: up to `cap` types
// into `out`; returns how many.
int RuleSetsOffered(int mode, int* out, int cap);

// The row of `type`, or null for a type outside the table.
const PuzzleRuleSet* FindRuleSet(int type);
// Every row in type order; *count gets their number.
const PuzzleRuleSet* RuleSets(int* count);
// A new engine of `type`, or null when the rule set is missing or not built.
CPuzzleProcess* CreatePuzzleEngine(int type);
// Whether the rule set can be played (its engine exists).
bool IsRuleSetPlayable(int type);

// Tests add one row of their own (a type after the last) and take it away
// with null. False when the row is refused (type taken or not after the last).
bool RegisterRuleSetForTest(const PuzzleRuleSet* row);
