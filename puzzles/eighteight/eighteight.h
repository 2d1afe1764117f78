// CEightEight: the 8x8 placement rule set (kEightEightType): offered pieces
// dragged onto the board, full rows and columns clear. It meets the match only
// through the contract (match/puzzle_process.h). Rules in eighteight.cpp;
// eighteight_input, _ai, _draw and _tips.cpp beside it.
#pragma once
#include <cstdint>

#include "match/puzzle_process.h"

// This rule set's type number (its registry row).
constexpr int kEightEightType = 5;

constexpr int kEightRows = 8;
constexpr int kEightCols = 8;
constexpr int kEightShapes = 20;
constexpr int kEightTurns = 4;
constexpr int kEightMask = 5;  // masks are 5 x 5, aligned to the top left
constexpr int kEightSlots = 3;
constexpr int kEightStone = 99;
// A point of versus damage hits this many cells: the board has no well to
// fill, and one cell a point hardly pressed it against the falling rule sets.
constexpr int kEightVersusCellsPerPoint = 3;
constexpr int kEightStageStone = 10;  // stage cell kind that places a stone
constexpr int kEightCell = 81;        // cell pitch of the board art at scale 1

// Engine states.
enum {
  kEightWait = 0,
  kEightClearing = 1,
  kEightSlideIn = 2,
  kEightPlaced = 3,
  kEightMissionMet = 5,
  kEightGameOver = 6,
  kEightAttack = 12,
};

// Cell states.
enum {
  kEightCellIdle = 0,
  kCellPlaced = 1,    // just placed, 20 frames
  kEightCellClearing = 2,  // emptied; its old code fades out for 20 frames
  kCellHit = 8,       // hit by an attack, 12 frames
};

// Fit results of a piece over the board.
enum {
  kFitOk = 0,
  kFitOutside = 1,
  kFitOverlap = 2,
};

// Item slots of g_EightItemCnt.
enum {
  kItemTurn = 0,
  kItemReplace = 1,
  kItemHammer = 2,
};

// Effect kinds kept in the engine's own slots.
enum {
  kEightFxClear = 1,    // value: the cleared code, or 100 for broken armour
  kEightFxTurn = 12,
  kEightFxReplace = 13,
  kEightFxHammer = 14,
};
constexpr int kEightFxArmourBroken = 100;

// One shape in one orientation: its cells (1 = filled) and size.
struct _EIGHTSHAPE {
  uint8_t mask[kEightMask * kEightMask];
  int width, height;
};

// Piece `id` (1..20) in orientation `turn` (0..3); orientation k + 1 is k
// turned a quarter clockwise. An id or turn outside the table gets an empty
// shape.
const _EIGHTSHAPE& EightShape(int id, int turn);
// Points by lines cleared at once, 0 to 4.
extern const int32_t g_EightScoreTable[5];

// A placement the computer player plans: the slot, the quarter turns of all
// offered pieces first, and the top-left cell.
struct _EIGHTAIMOVE {
  int slot, turns, row, col;
};

class CEightEight : public CPuzzleProcess {
 public:
  CEightEight();

  void Init() override;
  void Process() override;
  void Draw() override;
  int SendMess(int msg, int kind, int a, int b) override { return DispatchMessage(msg, kind, a, b); }
  void TouchIn(int x, int y, int id) override;
  void TouchOut(int x, int y, int id) override;
  void TouchMove(int x, int y, int id) override;
  void ProcessEffect() override;
  void OnAction(int kind) override;
  void OnRiseRows(int rows, int amount) override { MakeChainBlock(rows, amount); }
  void OnContinue() override { SetContinue(); }
  void OnOrientation() override;
  int OnCursorKey(int key) override;

  // Rules (eighteight.cpp).
  void MakeRandTable(int bag);
  void MakeNextBlock();
  void SetScreenInfo();
  void ProcessMoveBlock() {}
  void ProcessTurnOver() { values.combo() = 0; }
  // Whether piece `id` in orientation `turn` fits with its top left at
  // (row, col): a fit result.
  int CheckFit(int id, int turn, int row, int col) const;
  bool PieceFitsAnywhere(int id, int turn) const;
  bool CheckGameOver() const;
  // Writes the dragged piece at its target; 1 when it was placed.
  int BoardSetCheck();
  int DestroyCheck();
  bool SetAttack(bool send);
  void DemageCtrl();
  void OnDamageTaken() override {
    stateTimer = 0;
    DemageCtrl();
  }
  void MakeChainBlock(int count, int amount);
  void TurnPieces();
  bool UseItem(int slot);
  void HammerStrike(int row, int col);
  int SetContinue();
  void SetGameOver();
  void ProcessBoard();
  bool AllUsed() const;
  // The ids a bag holds in game mode `mode` at stage `stage`, written to
  // `ids` (room for 20); returns how many.
  static int AllowedIds(int mode, int stage, int* ids);

  // Touches and keys (eighteight_input.cpp).
  void CheckMoveBlockInfo();
  // The board cell under a screen point; false off the board.
  bool CellAt(int x, int y, int* row, int* col) const;
  void KeyPress(int key);
  void CancelDrag();

  // Computer player (eighteight_ai.cpp).
  // Plans the placements of the offered pieces; false when none fits.
  bool MakeAIInfo();
  void ProcessAI();

  // Drawing (eighteight_draw.cpp).
  // The block image of a cell code: piece colours by code mod 8, stones their own.
  static int BlockFrame(int code);
  float CellX(int col) const { return boardOffsetX + kEightCell * boardScale * col; }
  float CellY(int row) const { return boardOffsetY + kEightCell * boardScale * row; }
  float Pitch() const { return kEightCell * boardScale; }
  void DrawBoard();
  void DrawSlots();
  void DrawMoveBlock();
  void DrawHammer();
  void DrawEffect();
  int EndSweepRow() const { return kEightRows - endTimer / 4; }

  // Board.
  int32_t board[kEightRows][kEightCols] = {};
  int32_t armour[kEightRows][kEightCols] = {};
  uint8_t stageMark[kEightRows][kEightCols] = {};  // stage armour + 1; 0 = not a stage block
  int32_t cellState[kEightRows][kEightCols] = {};
  int32_t cellTimer[kEightRows][kEightCols] = {};
  int32_t fadeCode[kEightRows][kEightCols] = {};  // the code a clearing cell shows
  int32_t crackTimer[kEightRows][kEightCols] = {};
  int32_t reinforceTimer[kEightRows][kEightCols] = {};

  // Bags and the offered pieces (id, or -1 once placed).
  int randTable[2][kEightShapes] = {};
  int randBag = 0, randPos = 0, randSize = 0;
  int slotPiece[kEightSlots] = {-1, -1, -1};
  int slotTurn[kEightSlots] = {};
  int slotRect[kEightSlots][4] = {};  // x, y, width, height

  // The piece being dragged (slot -1 = none): its centre, the touch that
  // moves it, the target cell of its top left and the fit there.
  int dragSlot = -1;
  int dragId = -1;
  bool keyDrag = false;  // moved by the keys rather than a finger
  float pieceX = 0, pieceY = 0;
  int lastTouchX = 0, lastTouchY = 0;
  int lastProcessFrame = 0;  // g_ProcTimer at the last Process
  int targetRow = 0, targetCol = 0;
  int fitResult = kFitOutside;

  int stateTimer = 0;
  int slideOffset = 0;
  int clearedCells = 0;
  int itemSlot = 0;  // the item the kCtrlAction6 button uses
  bool hammerMode = false;
  int hammerRow = 3, hammerCol = 3;

  // Computer player: its plan for the offered pieces (the first move is
  // carried out, then it plans again) and the step of carrying it.
  _EIGHTAIMOVE aiPlan[kEightSlots] = {};
  int aiPlanCount = 0;
  int aiPhase = 0;  // 0 plan, 1 turn, 2 lift, 3 carry
  float aiTargetX = 0, aiTargetY = 0;


 private:
  void PlaceStageCells();
  void EndOfPlacement();
  void StartSlideIn();
  void ClearCellTo(int r, int c, int code);
  bool Waiting() const;
};
