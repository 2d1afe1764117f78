// CHexa: the hexa-columns rule set (kHexaType): three-jewel columns fall into
// a 7-wide well, straight runs of three clear and cascade. It meets the match
// only through the contract (match/puzzle_process.h). Rules in hexa.cpp,
// computer in hexa_ai.cpp, drawing hexa_draw.cpp, tips hexa_tips.cpp.
#pragma once
#include <cstdint>

#include "match/puzzle_process.h"

// This rule set's type number (its registry row).
constexpr int kHexaType = 3;

constexpr int kHexaRows = 17;        // row 0 is dead, rows 1..2 lie above the well
constexpr int kHexaCols = 7;
constexpr int kHexaHiddenRows = 3;   // stage rows land this much lower
constexpr int kHexaFirstDrawnRow = 1;
constexpr int kHexaPiece = 3;        // blocks of a falling column, top first
constexpr int kHexaQueue = 4;
constexpr int kHexaColors = 6;       // 8 on versus stages
constexpr int kHexaVersusColors = 8;
constexpr int kHexaCell = 57;        // cell size at scale 1
constexpr int kHexaAiCandidates = kHexaCols * 3;
constexpr int kHexaKinds = 10;       // cleared-kind flags for codes 0..9

// Cell codes of the colour grid (1..8 are the colours).
enum {
  kHexaEmpty = 0,
  kHexaClear = 9,    // transparent: never matches, broken by a clear beside it
  kHexaMagic = 10,   // only in magic pieces; matches only other magic blocks
};
// Stage cell kind that marks a target cell instead of placing a block.
constexpr int kHexaTargetKind = 10;

// Engine states.
enum {
  kHexaPlay = 0,
  kHexaClearPause = 1,
  kHexaRefill = 2,
  kHexaMissionMet = 5,
  kHexaGameOver = 6,
  kHexaAttack = 12,
};

// Piece commands (SetMoveBlock) and the control actions of message 0.
enum {
  kHexaCmdLeft = 0,
  kHexaCmdRight = 1,
  kHexaCmdHardDrop = 2,
  kHexaCmdCycle = 4,
  kHexaCmdMagic = 6,
};

// Clear marks.
enum {
  kHexaMarkClear = 2,   // matched in the current check
  kHexaMarkArrived = 3, // moved by the last refill or attack drop
};

// Effect kinds kept in the engine's own slots.
enum {
  kHexaFxClear = 1,      // v1: the cleared code, 11 a target cell, 100 broken armour
  kHexaFxFall = 2,       // a block falling to its place after a clear or an attack
  kHexaFxDropTrail = 17,
};
constexpr int kHexaFxTarget = 11;
constexpr int kHexaFxArmour = 100;

// One placement the computer player considers.
struct _HEXAAICAND {
  int cycles, column, row;
  int score, passes, freeHeight;
  // Weighed by the careful level only: target cells and glass the clear
  // takes with it (and jewels it clears off buried targets), and the
  // same-colour neighbours the placed jewels get (more on target cells).
  int mission, pairs;
};

class CHexa : public CPuzzleProcess {
 public:
  using Grid = int32_t[kHexaRows][kHexaCols];

  CHexa();

  void Init() override;
  void Process() override;
  void Draw() override;
  int SendMess(int msg, int kind, int a, int b) override { return DispatchMessage(msg, kind, a, b); }
  void ProcessEffect() override;
  void OnAction(int kind) override;
  void OnRiseRows(int rows, int amount) override { MakeChainBlock(rows, amount); }
  void OnContinue() override { SetContinue(); }
  void OnOrientation() override { SetScreenInfo(); }
  int OnRepeatStep(int dir) override { return SetMoveBlock(dir == 0 ? kHexaCmdLeft : kHexaCmdRight); }

  // Rules (hexa.cpp).
  void SetScreenInfo();
  void MakeMoveBlock();
  void ProcessMoveBlock();
  int SetMoveBlock(int command);
  void GetBottomPos(int column);  // result in bottomX, bottomY
  int GetBottomPosY(int column) const;
  // Marks and clears the runs (and, with a magic code of 1 or more, every
  // block of that code); low 16 bits: marked cells, high 16 bits: lines.
  int CheckDestory(int magic);
  bool SetRefill();
  bool SetAttack(bool landed);
  void DemageCtrl();
  void OnDamageTaken() override { DemageCtrl(); }
  void MakeChainBlock(int count, int amount);
  int SetContinue();
  void SetGameOver();
  void ProcessBoard();
  int CheckMoveLeft(int column, int row) const;
  int CheckMoveRight(int column, int row) const;
  // The landing scan: the row where `piece` stops in `column` when it
  // falls from `row` on `grid`; -1 when it would pass the floor.
  static int CheckBottom(int column, int row, const int32_t* piece, const Grid grid);

  // Computer player (hexa_ai.cpp).
  void MakeAIInfo();
  int ProcessAI();
  // Run score of a scratch grid; *passes and *freeHeight as measured.
  // `fixed` (may be null) marks the blocks that never fall.
  // `firstMarks` (may be null) receives the cells the first pass matched.
  static int CheckLineClearInfo(Grid grid, const uint8_t (*fixed)[kHexaCols], int* passes,
                                int* freeHeight, bool (*firstMarks)[kHexaCols] = nullptr);
  int EnumerateAI(_HEXAAICAND* out) const;

  // Drawing (hexa_draw.cpp).
  void WellOrigin(int* x, int* y) const { SharedWellOrigin(x, y); }
  float CellX(int col) const;
  float CellY(int row) const;
  void DrawBoard();
  void DrawMoveBlock();
  void DrawBottomBlock();
  void DrawEffect();
  void DrawNextBlock();
  void DrawNextBlock2();

  // Board.
  int32_t board[kHexaRows][kHexaCols] = {};
  int32_t durability[kHexaRows][kHexaCols] = {};
  int32_t clearMark[kHexaRows][kHexaCols] = {};
  int32_t settled[kHexaRows][kHexaCols] = {};
  int32_t crackTimer[kHexaRows][kHexaCols] = {};
  int32_t reinforceTimer[kHexaRows][kHexaCols] = {};
  uint8_t fixedFlag[kHexaRows][kHexaCols] = {};
  uint8_t stageBlock[kHexaRows][kHexaCols] = {};
  uint8_t targetFlag[kHexaRows][kHexaCols] = {};

  // Falling piece: colours top to bottom, its column and the row of its top.
  int32_t moveBlock[kHexaPiece] = {};
  int moveX = 3, moveY = 1;
  int32_t nextBlock[kHexaQueue][kHexaPiece] = {};
  int colorCount = kHexaColors;

  int fallTimer = 0;
  int stateTimer = 0;
  int bottomX = -1, bottomY = -1;  // landing preview
  bool clearKind[kHexaKinds] = {};

  // Computer player's plan: cycles wanted (0..2), column, the rest of the
  // chosen candidate, and the cycles done on this piece.
  int aiCycles = 0, aiTargetX = 3, aiTargetY = 0;
  int aiScore = 0, aiPasses = 0, aiFreeHeight = 0;
  int aiCyclesDone = 0;

  bool effectActive = false;  // an effect ran in the last ProcessEffect
  // Grey end sweep while the match has decided against this board: it climbs
  // one row per 4 frames; reaching the stack shows the game-over buttons.
  int EndSweepRow() const { return kHexaRows - endTimer / 4; }

 private:
  void PlaceStageCells();
  void NewColors(int32_t* piece);
  void SoftDrop();
  void Land();
  void Score(int marked, int lines, bool cascade);
  void AfterChain();
  void ClearCell(int row, int col);
  void MoveCell(int fromRow, int toRow, int col);
  void FreeFallEffects();
  bool RowZeroUsed() const;
  int ProcessStepEffects();
};
