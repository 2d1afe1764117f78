// CTetris: the falling-tetromino rule set (kTetrisType), made through its
// registry row; it meets the match only through the contract
// (match/puzzle_process.h). Rules in tetris.cpp, computer player in
// tetris_ai.cpp, drawing in tetris_draw.cpp, mission tips in tetris_tips.cpp.
#pragma once
#include <cstdint>

#include "match/puzzle_process.h"

// This rule set's type number (its registry row).
constexpr int kTetrisType = 1;

constexpr int kTetrisRows = 24;     // rows 0..3 lie above the visible well
constexpr int kTetrisCols = 10;
constexpr int kTetrisHiddenRows = 4;
constexpr int kTetrisFirstDrawnRow = 3;  // row 3 peeks out above the well
constexpr int kTetrisTypes = 7;
constexpr int kTetrisQueue = 4;
constexpr int kTetrisKickTests = 5;
constexpr int kTetrisAiCandidates = 40;

// Cell codes of the colour grid.
enum {
  kCellEmpty = 0,     // 1..7: a locked block of that piece type
  kCellSpecial = 8,   // stage block counted by "clear the special blocks"
  kCellGarbage = 9,
  kCellAiPiece = 10,  // only in the computer player's scratch grid
};

// Engine states.
enum {
  kTetrisPlay = 0,
  kTetrisClearPause = 1,
  kTetrisMissionMet = 5,
  kTetrisGameOver = 6,
  kTetrisRise = 12,
};

// Piece commands (SetMoveBlock) and the control actions of kPuzzleAction.
enum {
  kCmdLeft = 0,
  kCmdRight = 1,
  kCmdHardDrop = 2,
  kCmdRotateCw = 4,
  kCmdRotateCcw = 5,
  kCmdHold = 8,
};

// Effect kinds kept in the engine's own slots.
enum {
  kFxClear = 1,      // value: the cleared cell code, or 100 for a broken cover
  kFxDropTrail = 17,
};
constexpr int kFxCoverBroken = 100;

// Shapes: [type - 1][state][row * 4 + column], 1 = filled.
extern const uint8_t g_TetrisBlockShape[kTetrisTypes][4][16];
// Wall kicks: [0 = I, 1 = others][0 = clockwise, 1 = counter-clockwise]
// [state before][test][dx, dy], dy counting upward.
extern const int32_t g_TetrisKickTable[2][2][4][kTetrisKickTests][2];
extern const int32_t g_TetrisScoreTable[5];

// One placement the computer player considers, with its measured features.
struct _TETRISAICAND {
  int state, x, y;
  int lines, depth, contacts, walls, gaps;
  int tuckLeft, tuckRight;
};

class CTetris : public CPuzzleProcess {
 public:
  CTetris();

  void Init() override;
  void Process() override;
  void Draw() override;
  int SendMess(int msg, int kind, int a, int b) override { return DispatchMessage(msg, kind, a, b); }
  void ProcessEffect() override;
  void OnAction(int kind) override;
  void OnRiseRows(int rows, int amount) override { MakeChainBlock(rows, amount); }
  void OnContinue() override { SetContinue(); }
  void OnOrientation() override { SetScreenInfo(); }
  int OnRepeatStep(int dir) override { return SetMoveBlock(dir == 0 ? kCmdLeft : kCmdRight); }

  // Rules (tetris.cpp).
  void MakeRandTable(int bag);
  void GetNextBlock(int index);
  void SetScreenInfo();
  void MakeMoveBlock();
  void ProcessMoveBlock();
  void GetBottomPos(int column);  // result in bottomX, bottomY
  int SetMoveBlock(int command);
  int SetRotateBlock(int state, int direction);
  int SwitchHoldBlock();
  int CheckDestory(int lastRow);
  void MakeRefillMove();
  bool SetAttack(bool send);
  void MakeChainBlock(int count, int amount);
  int SetContinue();
  void SetGameOver();
  void ProcessBoard();
  void ProcessTurnOver() { values.combo() = 0; }
  int CheckMission() { return 1; }
  bool IsResting() const;
  // Frames per one-row fall step of this board, as the match rules set it.
  int FallSpeed() { return RulesSpeed(); }
  bool Fits(const uint8_t* shape, int x, int y) const;

  // Computer player (tetris_ai.cpp).
  void MakeAIInfo();
  void MakeAIInfo2(int type);
  int ProcessAI();
  int CheckRotate(int x, int y, int type, const int32_t grid[kTetrisRows][kTetrisCols],
                  int fromState, int* outX, int* outY) const;
  static int CheckBottom(int x, int y, const uint8_t* shape,
                         const int32_t grid[kTetrisRows][kTetrisCols]);
  static int CheckMoveLeft(int x, int y, const uint8_t* shape,
                           const int32_t grid[kTetrisRows][kTetrisCols]);
  static int CheckMoveRight(int x, int y, const uint8_t* shape,
                            const int32_t grid[kTetrisRows][kTetrisCols]);
  static int CheckBottomLeftMove(int x, int y, const uint8_t* shape,
                                 const int32_t grid[kTetrisRows][kTetrisCols]);
  static int CheckBottomRightMove(int x, int y, const uint8_t* shape,
                                  const int32_t grid[kTetrisRows][kTetrisCols]);
  static int CheckLineClearInfo(const int32_t grid[kTetrisRows][kTetrisCols]);
  static int CheckHeightInfo(const int32_t grid[kTetrisRows][kTetrisCols]);
  static int CheckGetBlankInfo(const int32_t grid[kTetrisRows][kTetrisCols]);
  static int CheckGetEdgeInfo(const int32_t grid[kTetrisRows][kTetrisCols]);
  static int CheckGetBottomInfo(const int32_t grid[kTetrisRows][kTetrisCols]);

  // Drawing (tetris_draw.cpp).
  // Top-left of the well's clip, where the match display puts the frame.
  void WellOrigin(int* x, int* y) const { SharedWellOrigin(x, y); }
  // Screen position of a cell's top-left corner (row 4 is the top visible row).
  float CellX(int col) const;
  float CellY(int row) const;
  void DrawBoard();
  void DrawMoveBlock();
  void DrawBottomBlock();
  void DrawEffect();
  void DrawNextBlock();
  void DrawHoldBlock();
  void DrawNextBlock2();
  void DrawHoldBlock2();

  // Board.
  int32_t board[kTetrisRows][kTetrisCols] = {};
  int32_t durability[kTetrisRows][kTetrisCols] = {};
  int32_t crackTimer[kTetrisRows][kTetrisCols] = {};
  int32_t reinforceTimer[kTetrisRows][kTetrisCols] = {};
  uint8_t fixedFlag[kTetrisRows][kTetrisCols] = {};
  uint8_t stageBlock[kTetrisRows][kTetrisCols] = {};

  // Falling piece: its current shape, grid position (left and top edge),
  // type 1..7 and rotation state 0..3.
  uint8_t moveBlock[16] = {};
  int moveX = 3, moveY = 3, moveType = 1, moveState = 0;

  int randTable[2][kTetrisTypes] = {};
  int randBag = 0, randPos = 0;
  int nextBlock[kTetrisQueue] = {};
  int holdBlock = 0;
  bool holdUsed = false;

  int fallTimer = 0;
  int stateTimer = 0;
  int bottomX = 0, bottomY = 0;  // landing preview
  bool landed = false;
  int spinFlag = 0;              // 1 = T spun sideways or mini, 2 = flat T-spin

  // Computer player's plan.
  int aiTargetState = 0, aiTargetX = 3, aiTargetY = 0;
  int aiTuckLeft = 0, aiTuckRight = 0;
  int aiHoldDelay = 0;

  bool clearEffectActive = false;  // a clear effect ran in the last ProcessEffect
  // Grey end sweep while the match has decided against this board: it climbs
  // one row per 4 frames; reaching the stack shows the game-over buttons.
  int EndSweepRow() const { return kTetrisRows - endTimer / 4; }

 private:
  // Enumerates and measures every placement of `type` from the falling
  // piece's position; returns the count written to `out`.
  int EnumerateAI(int type, bool withTuck, _TETRISAICAND* out) const;
  void PlaceStageCells();
  void SoftDrop();
  void ProcessRise();
  void Lock();
  void Score(int lines);
  void ClearCell(int row, int col);
  void ClearSpawnArea();
};
