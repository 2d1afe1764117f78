// CMagicDrop: the magic-drop rule set (kMagicDropType): the player pulls the
// lowest run of a colour out of a column of a 7-column well and throws it back
// up. It meets the match only through the contract (match/puzzle_process.h).
// Rules in magicdrop.cpp; magicdrop_ai, _draw and _tips.cpp beside it.
#pragma once
#include <cstdint>

#include "match/puzzle_process.h"

// This rule set's type number (its registry row).
constexpr int kMagicDropType = 4;

constexpr int kMagicRows = 15;  // row 0 is the entry row above the well
constexpr int kMagicCols = 7;
constexpr int kMagicLastRow = kMagicRows - 1;  // a block resting here ends the game
constexpr int kMagicCell = 57;
constexpr int kMagicColours = 5;
constexpr int kMagicStageRows = 1024;
constexpr int kMagicDeferred = 8;  // throws waiting for a running clear
constexpr int kMagicAiCandidates = 40;
constexpr int kMagicMaxArmour = 9;

// Cell codes.
enum {
  kMagicEmpty = 0,        // 1..5: colours
  kMagicWipe = 6,         // item: every block of the cleared colour goes too
  kMagicPaint = 7,        // item: it and every other one take the cleared colour
  kMagicLock = 8,         // item: breaks when a throw lands below it
  kMagicRowBomb = 9,      // item: clears its row
  kMagicColumnBomb = 10,  // item: clears its column
  kMagicSpecial = 11,     // stage block: breaks when a neighbour clears
  kMagicCodes = 12,
};

// Engine states.
enum {
  kMagicPlay = 0,
  kMagicPushed = 2,     // a row was just pushed
  kMagicMissionMet = 5,
  kMagicGameOver = 6,
  kMagicOpening = 8,    // the start board slides in
  kMagicDamage = 12,    // damage rows dropping
};

// Cell states.
enum {
  kCellIdle = 0,
  kCellClearing = 2,  // empties after kMagicClearFrames
  kCellBumped = 4,    // a throw landed below it
  kCellShaken = 6,    // the run below it was pulled
  kCellRising = 7,    // moves up one row after kMagicRiseFrames
};
constexpr int kMagicClearFrames = 20;
constexpr int kMagicBumpFrames = 10;
constexpr int kMagicRiseFrames = 3;

// Control actions of message 0.
enum {
  kMagicLeft = 0,
  kMagicRight = 1,
  kMagicPull = 2,
  kMagicPushNow = 3,    // only with row 13 empty
  kMagicPushAlways = 6,
  kMagicThrow = 7,
};

// Effect kinds kept in the engine's own slots.
enum {
  kMagicFxClear = 1,      // v1: the cleared code, or kMagicFxArmour for broken armour
  kMagicFxRowSweep = 15,  // v1: the row
  kMagicFxColumnSweep = 16,
};
constexpr int kMagicFxArmour = 100;

// The computer player's plan states.
enum {
  kAiWalkToPull = 0,
  kAiPulling = 1,
  kAiWalkToThrow = 2,
  kAiThrown = 3,
  kAiReplan = 4,
  kAiIdle = 100,  // nothing to do: plan again after the next pushed row
};

// A throw that landed on a possible match while a clear was running.
struct _MAGICDEFER {
  int column, row, overflow, colour;
};

// Where the last throw landed and what it did: result 1 on a possible
// match, 3 without one; brokeLock when it broke a code-8 item above it.
struct _MAGICLANDING {
  int column, row, overflow, colour, result;
  bool brokeLock;
};

// One plan the computer player weighs: the blocks it clears, the chains
// that follow, where it throws, where it pulls from and how deep the
// deepest column is afterwards (lower is safer).
struct _MAGICAIPLAN {
  int colour;
  int cleared, chains, specials;
  int cracks;      // armour the throw takes off
  int locks;       // locks above the landing that break
  bool unblocked;  // the throw column's bottom could not be pulled before, and can after
  int firstClear;  // blocks the throw itself clears, before any chain
  int colourHits;  // blocks of the thrown colour among them
  int throwColumn;
  int pulls[kMagicCols];
  int pullCount;
  int deepest;
};

class CMagicDrop : public CPuzzleProcess {
 public:
  CMagicDrop();

  void Init() override;
  void Process() override;
  void Draw() override;
  int SendMess(int msg, int kind, int a, int b) override { return DispatchMessage(msg, kind, a, b); }
  void ProcessEffect() override;
  void OnAction(int kind) override;
  // Keys: up (and Space, Return) throws, down pulls, C pushes a row; the
  // arrows sideways are declined and move as the buttons do.
  int OnCursorKey(int key) override;
  void OnRiseRows(int rows, int amount) override;
  void OnSpecialBlock(int value, int slot) override;
  void OnContinue() override { SetContinue(); }
  void OnOrientation() override { SetScreenInfo(); }
  int OnRepeatStep(int dir) override;

  // Rules (magicdrop.cpp).
  void SetScreenInfo();
  void LoadStageMap();
  void MakeStartBoard();
  void MakeNewLineBoard();
  // Pull from `column` into the hand; returns the hand colour (0 = empty).
  int CheckDrop(int column);
  // Throw the hand up into `column`; false when nothing was thrown.
  bool CheckShoot(int column);
  // 0 nothing happened, 1 a throw landed on a possible match, 3 a throw
  // landed without one.
  int ProcessMoveBlock();
  // Clears the vertical run through (row, column) and everything joined to
  // it; true when any block started clearing.
  bool CheckDestroy(int column, int row, int overflow, int colour);
  // One frame of the cells: clearing, rising, chains; true when a chain
  // cleared this frame.
  bool ProcessBoard();
  // Sends the attack built up and starts dropping the damage received.
  void SetAttack();
  void MakeChainBlock(int count, int amount);
  void MakeMagicalItem(int slot, int count);
  void SetGameOver();
  int SetContinue();
  // The landing row of a throw into `column`: one below its lowest block of
  // rows 1..14 (1 for an empty column, 15 when row 14 is taken).
  int LandingRow(int column) const;
  int CountEmptyBelow(int column) const;
  bool RowHasBlock(int row) const;
  // No cell clearing or rising and no chain waiting to be checked.
  bool BoardSettled() const;
  bool ShotFlying() const { return shotCount > 0; }
  bool Pulling() const { return pullCount > 0; }
  // Whether a control action may run now.
  bool ActionsAllowed() const;

  // Computer player (magicdrop_ai.cpp).
  void MakeAIInfo();
  void ProcessAI();
  // Scores throwing colour `colour` into `throwColumn` after pulling its
  // lowest runs of that colour from `pulls` (the hand counts too); false
  // when the plan cannot be carried out.
  bool AI_CheckGetFire(int colour, int throwColumn, const int* pulls, int pullCount,
                       _MAGICAIPLAN* out) const;
  // The board as the planner sees it (armoured and moving cells marked).
  void ScratchGrid(int32_t grid[kMagicRows][kMagicCols]) const;
  // On a scratch grid: cells cleared by a run through (row, column) of
  // `colour` with `overflow` more below the grid, the cleared cells emptied.
  // `counts` (may be null) gathers the cleared cells by code.
  static int AI_CheckDestroy(int32_t grid[kMagicRows][kMagicCols], int column, int row,
                             int overflow, int colour, int counts[kMagicCodes]);
  // Lets the blocks of a scratch grid rise into the gaps and clears what
  // lines up where they meet the blocks above; the number cleared, 0 when none.
  static int AI_CheckCombo(int32_t grid[kMagicRows][kMagicCols], int counts[kMagicCodes]);

  // Drawing (magicdrop_draw.cpp).
  // Top left of the well (at boardScale), where the match display puts the
  // frame; the shake moves it sideways.
  void WellOrigin(float* x, float* y) const;
  float CellX(int col) const;
  float CellY(int row) const;
  void DrawBoard();
  void DrawPlayer();
  void DrawEffect();

  // Board.
  int32_t board[kMagicRows][kMagicCols] = {};
  int32_t armour[kMagicRows][kMagicCols] = {};
  int32_t cellState[kMagicRows][kMagicCols] = {};
  int32_t cellTimer[kMagicRows][kMagicCols] = {};
  int32_t chainTag[kMagicRows][kMagicCols] = {};
  int32_t crackTimer[kMagicRows][kMagicCols] = {};
  int32_t reinforceTimer[kMagicRows][kMagicCols] = {};
  int chainTagCounter = 1;

  // The stage's rows, fed from its bottom row up.
  int8_t stageMap[kMagicStageRows][kMagicCols] = {};
  int8_t stageArmour[kMagicStageRows][kMagicCols] = {};
  int stageRows = 0, nextStageRow = 0;
  int startRows = 3;

  // The player, the hand, the pull on its way down and the shot on its way up.
  int playerColumn = 3;
  int handColour = 0, handCount = 0;
  int pullColour = 0, pullCount = 0, pullColumn = 0;
  float pullY = 0;
  int shotColour = 0, shotCount = 0, shotColumn = 0;
  float shotY = 0;
  int throwTimer = 0;  // frames the throwing pose is still shown

  // Clear sequence: 0 idle, 1 running, 2 running with throws waiting.
  int deferFlag = 0;
  _MAGICDEFER deferred[kMagicDeferred] = {};
  int deferredCount = 0;

  _MAGICLANDING landing = {};
  uint8_t newlyCleared[kMagicRows][kMagicCols] = {};  // marked by the current check
  bool soundPending = false;

  int pushTimer = 0;
  int stateTimer = 0;
  int checkCount[kMagicCodes] = {};  // cells of each code cleared by the current check

  // Computer player's plan.
  _MAGICAIPLAN aiPlan = {};
  int aiState = kAiReplan;
  int aiStep = 0;
  int aiLastFrom = -2, aiLastTo = -2;  // the last move that cleared nothing

  // Grey end sweep while the match has decided against this board: it climbs
  // one row per 4 frames from the bottom; at the top it shows the game-over
  // buttons.
  int EndSweepRow() const { return kMagicRows - endTimer / 4; }

 private:
  void ResetCell(int r, int c);
  void MoveCell(int fromR, int fromC, int toR, int toC);
  void AutoRepeat();
  void StepCells(bool emptied[kMagicCols]);
  void StartRising(const bool emptied[kMagicCols]);
  bool CheckChains();
  void Settle();
  void Land();
  void ClearMember(int r, int c, bool* any);
  void StartClearSequence();
  int RandomColour() const;
  bool PushAllowed() const;
  void AiStepToward(int target);
};
