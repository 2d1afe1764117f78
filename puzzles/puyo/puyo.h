// CPuyo: the chain-pair rule set (kPuyoType): pairs fall into a six-column
// well, four joined blocks of a colour vanish, what falls may chain. It meets
// the match only through the contract (match/puzzle_process.h). Rules in
// puyo.cpp, computer in puyo_ai.cpp, drawing puyo_draw.cpp, tips puyo_tips.cpp.
#pragma once
#include <cstdint>

#include "match/puzzle_process.h"

// This rule set's type number (its registry row).
constexpr int kPuyoType = 2;

constexpr int kPuyoRows = 16;  // rows 0 and 1 lie above the visible well
constexpr int kPuyoCols = 6;
constexpr int kPuyoHiddenRows = 2;
constexpr int kPuyoColors = 6;
constexpr int kPuyoCellW = 66, kPuyoCellH = 57;  // one cell at scale 1
constexpr int kPuyoSpawnColumn = 2;
constexpr int kPuyoQuickTurnFrames = 20;
constexpr int kPuyoAiCandidates = 24;
constexpr int kPuyoChainTable = 24;

// Cell codes of the colour grid; 1..6 are the colours.
enum {
  kPuyoEmpty = 0,
  kPuyoClear = 7,   // transparent block: dropped by attacks, never part of a group
  kPuyoTarget = 8,  // stage cell kind: marks a target cell, holds no block
};

// Engine states.
enum {
  kPuyoPlay = 0,
  kPuyoClearing = 1,  // clear animation
  kPuyoSettle = 3,    // blocks settling, then a chain check
  kPuyoMissionMet = 5,
  kPuyoGameOver = 6,
  kPuyoDrop = 12,     // transparent blocks falling
};

// Pair states: where the child sits around the pivot; 5 = the big block.
enum {
  kPuyoPairUp = 0,
  kPuyoPairRight = 1,
  kPuyoPairDown = 2,
  kPuyoPairLeft = 3,
  kPuyoPairBig = 5,
};

// Clear-mark grid values.
enum {
  kPuyoMarkNone = 0,
  kPuyoMarkFalling = 1,  // arrived by a fall whose effect still moves
  kPuyoMarkCleared = 2,
  kPuyoMarkSquash = 4,
  kPuyoMarkScanned = 5,
  kPuyoMarkHit = 10,     // transparent block hit by the current check
};

// Pair commands (SetMoveBlock) and the control actions of message 0.
enum {
  kPuyoCmdLeft = 0,
  kPuyoCmdRight = 1,
  kPuyoCmdHardDrop = 2,
  kPuyoCmdTurn = 4,
  kPuyoCmdItem = 6,
};

// Effect kinds kept in the engine's own slots.
enum {
  kPuyoFxClear = 1,    // value: the cleared code, 9 for a target cell, 100 for a broken cover
  kPuyoFxFall = 2,     // a block falling to its cell
  kPuyoFxTrail = 17,   // hard-drop trail
};
constexpr int kPuyoFxTargetValue = 9;
constexpr int kPuyoFxCoverBroken = 100;

// Turn kicks by the state before a clockwise turn: (columns, rows) added.
extern const int32_t g_PuyoTurnKick[4][2];

using PuyoGrid = int32_t[kPuyoRows][kPuyoCols];

// Where the two blocks of a pair come to rest; column -1 = not found.
struct _PUYOLANDING {
  int color[2], column[2], row[2];
};

// One placement the computer player considers.
struct _PUYOAICAND {
  int state;         // the layout it lands in (0..3)
  int x;             // X of the pair grid
  _PUYOLANDING land;
  int cleared;       // cells the placement clears at once
  int groups;        // groups of four or more it clears
  int peakRow;       // free row of the tallest column after the clear (-1: a full column)
  int joins;         // same-colour adjacencies the flood fills count
};

class CPuyo : public CPuzzleProcess {
 public:
  CPuyo();

  void Init() override;
  void Process() override;
  void Draw() override;
  int SendMess(int msg, int kind, int a, int b) override { return DispatchMessage(msg, kind, a, b); }
  void ProcessEffect() override;
  void OnAction(int kind) override;
  // An attack always lands on this engine's own board.
  void OnAttack(int, int amount, int from) override { ReceiveAttack(boardIndex, amount, from); }
  void OnRiseRows(int rows, int amount) override { MakeChainBlock(rows, amount); }
  void OnContinue() override { SetContinue(); }
  void OnOrientation() override { SetScreenInfo(); }
  int OnRepeatStep(int dir) override { return SetMoveBlock(dir == 0 ? kPuyoCmdLeft : kPuyoCmdRight); }

  // Rules (puyo.cpp).
  void SetScreenInfo();
  void MakeMoveBlock();
  void ProcessMoveBlock();
  void GetBottomPos(int column);  // the landing preview
  int GetBottomPosY(int column) const;  // first occupied row from the top, 16 when empty
  int SetMoveBlock(int command, int direction = 0);
  int SetRotateBlock(int state, int direction);
  int CheckDestroy();
  bool CheckRefill(bool animate = true);
  bool SetAttack(bool send);
  void DemageCtrl();
  void OnDamageTaken() override { DemageCtrl(); }
  void MakeChainBlock(int count, int amount);
  int SetContinue();
  void SetGameOver();
  bool ProcessBoard();   // squash timers; true when nothing was squashing
  void ProcessBoard2();  // crack and reinforce timers
  void ProcessTurnOver() { values.combo() = 0; }
  // The pair's blocks written into `grid` where they would come to rest.
  static _PUYOLANDING DropPair(const int32_t pair[3][3], int x, int y, const PuyoGrid grid);
  // Whether a layout fits at (x, y): every block on an empty cell inside the grid.
  static bool PairFits(const int32_t pair[3][3], int x, int y, const PuyoGrid grid);
  // The 3 x 3 layout of state 0..3 with the two colours.
  static void Layout(int state, int pivot, int child, int32_t out[3][3]);
  bool SpawnBlocked() const;
  bool TopBlocked() const;  // a block in rows 0 to 2 of the spawn column

  // Computer player (puyo_ai.cpp).
  void MakeAIInfo();
  int ProcessAI();
  // The turn test on a given grid: the kicked position of a clockwise turn
  // from `fromState` (0 when the turn fails).
  int CheckRotate(int x, int y, const PuyoGrid grid, int fromState, int* outX, int* outY) const;
  int CheckDoubleTurn(int x, int y, const PuyoGrid grid, int fromState, int* outX, int* outY) const;
  _PUYOLANDING CheckBottom(int x, int y, int state, const PuyoGrid grid) const;
  int CheckMoveLeft(int x, int y, int state, const PuyoGrid grid) const;
  int CheckMoveRight(int x, int y, int state, const PuyoGrid grid) const;
  static int CheckLineClearInfo(PuyoGrid grid, int* groups, int* peakRow, int* joins);
  // Enumerates every placement reachable from the falling pair; the count.
  int EnumerateAI(_PUYOAICAND* out) const;

  // Drawing (puyo_draw.cpp).
  void WellOrigin(int* x, int* y) const { SharedWellOrigin(x, y); }
  float CellX(int col) const;
  float CellY(int row) const;
  void DrawBoard();
  void DrawMoveBlock();
  void DrawBottomBlock();
  void DrawFalling();
  void DrawEffect();
  void DrawNextBlock();
  void DrawNextBlock2();

  // Board.
  int32_t board[kPuyoRows][kPuyoCols] = {};
  int32_t durability[kPuyoRows][kPuyoCols] = {};
  int32_t clearMark[kPuyoRows][kPuyoCols] = {};
  int32_t squashTimer[kPuyoRows][kPuyoCols] = {};
  int32_t crackTimer[kPuyoRows][kPuyoCols] = {};
  int32_t reinforceTimer[kPuyoRows][kPuyoCols] = {};
  uint8_t fixedFlag[kPuyoRows][kPuyoCols] = {};
  uint8_t stageBlock[kPuyoRows][kPuyoCols] = {};
  uint8_t targetFlag[kPuyoRows][kPuyoCols] = {};

  // Falling pair: its 3 x 3 grid, X (left column) and Y (top row), its
  // state, and the two colours.
  int32_t moveBlock[3][3] = {};
  int moveX = 1, moveY = 0, moveState = 0;
  int pivotColor = 1, childColor = 1;
  int nextPair[2][2] = {};  // [slot][0 pivot, 1 child]
  bool bigPending = false;

  // Turning: displayed and target angle (0..359), double-turn window.
  int turnAngle = 0, turnTarget = 0, turnDir = 0;
  int quickTurn = 0;

  int fallTimer = 0;
  int stateTimer = 0;
  // Landing preview: up to four blocks.
  int previewCount = 0;
  int previewRow[4] = {}, previewCol[4] = {}, previewCode[4] = {};
  int clearTally[10] = {};
  bool effectActive = false;  // a fall or clear effect ran in the last ProcessEffect
  bool dropPending = false;   // the first pair's plan and AddDrop wait for the first frame

  // Computer player's plan: the layout and column to reach.
  int aiTargetState = 0, aiTargetX = 1;
  int aiTurnsDone = 0;

  // Grey end sweep while the match has decided against this board: it climbs
  // one row per 4 frames; reaching the stack shows the game-over buttons.
  int EndSweepRow() const { return kPuyoRows - endTimer / 4; }

 private:
  void PlaceStageCells();
  void StartPair();
  void SoftDrop();
  void Land();
  void StepTurnAngle();
  void ClearCell(int r, int c);
  void HitBlock(int r, int c);  // a durable block loses a point
  void ClearSpawnArea();
  int DropRow() const;  // Y where the pair would rest as a whole
};
