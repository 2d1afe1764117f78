// The falling-tetromino rules: bags and queue, hold, moves and SRS kicks,
// spin detection, gravity and lock, line clears with durable and stage
// blocks, scoring and combos, attacks with offset, rising garbage, chain
// blocks, continue and game over. One state machine advanced once a frame.
#include "puzzles/tetris/tetris.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "util/frame_values.h"
#include "media/sound.h"
#include "util/util.h"

const uint8_t g_TetrisBlockShape[kTetrisTypes][4][16] = {
    {  // I
        {0, 0, 0, 0,  1, 1, 1, 1,  0, 0, 0, 0,  0, 0, 0, 0},
        {0, 0, 1, 0,  0, 0, 1, 0,  0, 0, 1, 0,  0, 0, 1, 0},
        {0, 0, 0, 0,  0, 0, 0, 0,  1, 1, 1, 1,  0, 0, 0, 0},
        {0, 1, 0, 0,  0, 1, 0, 0,  0, 1, 0, 0,  0, 1, 0, 0},
    },
    {  // T
        {0, 1, 0, 0,  1, 1, 1, 0,  0, 0, 0, 0,  0, 0, 0, 0},
        {0, 1, 0, 0,  0, 1, 1, 0,  0, 1, 0, 0,  0, 0, 0, 0},
        {0, 0, 0, 0,  1, 1, 1, 0,  0, 1, 0, 0,  0, 0, 0, 0},
        {0, 1, 0, 0,  1, 1, 0, 0,  0, 1, 0, 0,  0, 0, 0, 0},
    },
    {  // J
        {1, 0, 0, 0,  1, 1, 1, 0,  0, 0, 0, 0,  0, 0, 0, 0},
        {0, 1, 1, 0,  0, 1, 0, 0,  0, 1, 0, 0,  0, 0, 0, 0},
        {0, 0, 0, 0,  1, 1, 1, 0,  0, 0, 1, 0,  0, 0, 0, 0},
        {0, 1, 0, 0,  0, 1, 0, 0,  1, 1, 0, 0,  0, 0, 0, 0},
    },
    {  // L
        {0, 0, 1, 0,  1, 1, 1, 0,  0, 0, 0, 0,  0, 0, 0, 0},
        {0, 1, 0, 0,  0, 1, 0, 0,  0, 1, 1, 0,  0, 0, 0, 0},
        {0, 0, 0, 0,  1, 1, 1, 0,  1, 0, 0, 0,  0, 0, 0, 0},
        {1, 1, 0, 0,  0, 1, 0, 0,  0, 1, 0, 0,  0, 0, 0, 0},
    },
    {  // O
        {0, 1, 1, 0,  0, 1, 1, 0,  0, 0, 0, 0,  0, 0, 0, 0},
        {0, 1, 1, 0,  0, 1, 1, 0,  0, 0, 0, 0,  0, 0, 0, 0},
        {0, 1, 1, 0,  0, 1, 1, 0,  0, 0, 0, 0,  0, 0, 0, 0},
        {0, 1, 1, 0,  0, 1, 1, 0,  0, 0, 0, 0,  0, 0, 0, 0},
    },
    {  // Z
        {1, 1, 0, 0,  0, 1, 1, 0,  0, 0, 0, 0,  0, 0, 0, 0},
        {0, 0, 1, 0,  0, 1, 1, 0,  0, 1, 0, 0,  0, 0, 0, 0},
        {0, 0, 0, 0,  1, 1, 0, 0,  0, 1, 1, 0,  0, 0, 0, 0},
        {0, 1, 0, 0,  1, 1, 0, 0,  1, 0, 0, 0,  0, 0, 0, 0},
    },
    {  // S
        {0, 1, 1, 0,  1, 1, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0},
        {0, 1, 0, 0,  0, 1, 1, 0,  0, 0, 1, 0,  0, 0, 0, 0},
        {0, 0, 0, 0,  0, 1, 1, 0,  1, 1, 0, 0,  0, 0, 0, 0},
        {1, 0, 0, 0,  1, 1, 0, 0,  0, 1, 0, 0,  0, 0, 0, 0},
    },
};

const int32_t g_TetrisKickTable[2][2][4][kTetrisKickTests][2] = {
    {   // I
        {   // clockwise
            {{0, 0}, {-2, 0}, {1, 0}, {-2, -1}, {1, 2}},
            {{0, 0}, {-1, 0}, {2, 0}, {-1, 2}, {2, -1}},
            {{0, 0}, {2, 0}, {-1, 0}, {2, 1}, {-1, -2}},
            {{0, 0}, {1, 0}, {-2, 0}, {1, -2}, {-2, 1}},
        },
        {   // counter-clockwise
            {{0, 0}, {-1, 0}, {2, 0}, {-1, 2}, {2, -1}},
            {{0, 0}, {2, 0}, {-1, 0}, {2, 1}, {-1, -2}},
            {{0, 0}, {1, 0}, {-2, 0}, {1, -2}, {-2, 1}},
            {{0, 0}, {-2, 0}, {1, 0}, {-2, -1}, {1, 2}},
        },
    },
    {   // every other type
        {   // clockwise
            {{0, 0}, {-1, 0}, {-1, 1}, {0, -2}, {-1, -2}},
            {{0, 0}, {1, 0}, {1, -1}, {0, 2}, {1, 2}},
            {{0, 0}, {1, 0}, {1, 1}, {0, -2}, {1, -2}},
            {{0, 0}, {-1, 0}, {-1, -1}, {0, 2}, {-1, 2}},
        },
        {   // counter-clockwise
            {{0, 0}, {1, 0}, {1, 1}, {0, -2}, {1, -2}},
            {{0, 0}, {1, 0}, {1, -1}, {0, 2}, {1, 2}},
            {{0, 0}, {-1, 0}, {-1, 1}, {0, -2}, {-1, -2}},
            {{0, 0}, {-1, 0}, {-1, -1}, {0, 2}, {-1, 2}},
        },
    },
};

const int32_t g_TetrisScoreTable[5] = {0, 100, 300, 500, 800};

namespace {

constexpr int kSpawnX = 3, kSpawnY = 3;
constexpr int kShakeFrames = 20;
constexpr int kRepeatDelay = 15;     // frames a held move waits before repeating
constexpr int kMaxRise = kTetrisRows;
constexpr int kComboBonusMax = 1000;
constexpr int kComboCountSlots = 50;
constexpr int kSpinLastLock = 16;    // spinCount[16]: the last lock cleared rows

bool Occupied(const int32_t grid[kTetrisRows][kTetrisCols], int r, int c) {
  return r >= 0 && r < kTetrisRows && c >= 0 && c < kTetrisCols && grid[r][c] >= 1;
}

}  // namespace

CTetris::CTetris() { puzzleType = kTetrisType; }

// ---------------------------------------------------------------------------
// Set-up

void CTetris::MakeRandTable(int bag) {
  if (bag < 0 || bag > 1) return;
  for (int i = 0; i < kTetrisTypes; i++) randTable[bag][i] = i + 1;
  SwapShuffle(randTable[bag], kTetrisTypes, kSwapShuffles);
}

void CTetris::GetNextBlock(int index) {
  int t = randTable[randBag][randPos];
  if (index == -1) {
    for (int i = 0; i < kTetrisQueue - 1; i++) nextBlock[i] = nextBlock[i + 1];
    nextBlock[kTetrisQueue - 1] = t;
  } else if (index >= 0 && index < kTetrisQueue) {
    nextBlock[index] = t;
  }
  if (++randPos >= kTetrisTypes) {
    // The bag just emptied is refilled now; the other one is already shuffled.
    MakeRandTable(randBag);
    randPos = 0;
    randBag ^= 1;
  }
}

void CTetris::SetScreenInfo() { PlaceBoard(PickPlace(kWellBoardPlaces)); }

void CTetris::PlaceStageCells() {
  PlaceEachStageCell([this](const _STAGECELL& c) {
    int r = c.row + kTetrisHiddenRows;
    // A stage file is outside input: cells off the grid or with a code this
    // rule set has no block for are skipped instead of written out of bounds.
    if (c.column < 0 || c.column >= kTetrisCols || r < 0 || r >= kTetrisRows) return;
    if (c.kind < 1 || c.kind > kCellGarbage) return;
    board[r][c.column] = c.kind;
    durability[r][c.column] = std::max<int>(0, c.extra);
    stageBlock[r][c.column] = 1;
  });
}

void CTetris::Init() {
  RulesResetTimer();
  aiHoldDelay = 0;
  MakeRandTable(0);
  MakeRandTable(1);
  randBag = 0;
  randPos = 0;
  for (int i = 0; i < kTetrisQueue; i++) GetNextBlock(i);

  engineState = kTetrisPlay;
  StartAtRest();
  ZeroFill(values, board, durability, crackTimer, reinforceTimer, fixedFlag, stageBlock, effect);
  holdBlock = 0;
  holdUsed = false;
  stateTimer = 0;
  spinFlag = 0;
  landed = false;

  PlaceStageCells();
  if (boardIndex == 0) RulesOpen(1);
  SetScreenInfo();
  RulesStartValue();
  MakeMoveBlock();
  if (boardIndex == 1) RulesSetVersusAi();
}

// ---------------------------------------------------------------------------
// The falling piece

bool CTetris::Fits(const uint8_t* shape, int x, int y) const {
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++) {
      if (!shape[i * 4 + j]) continue;
      int r = y + i, c = x + j;
      if (r < 0 || r >= kTetrisRows || c < 0 || c >= kTetrisCols) return false;
      if (board[r][c] >= 1) return false;
    }
  return true;
}

bool CTetris::IsResting() const {
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++) {
      if (!moveBlock[i * 4 + j]) continue;
      int r = moveY + i, c = moveX + j;
      if (r >= kTetrisRows - 1 || Occupied(board, r + 1, c)) return true;
    }
  return false;
}

void CTetris::GetBottomPos(int column) {
  bottomX = column;
  bottomY = moveY;
  for (int y = moveY; y < kTetrisRows; y++) {
    for (int i = 0; i < 4; i++)
      for (int j = 0; j < 4; j++) {
        if (!moveBlock[i * 4 + j]) continue;
        int r = y + i, c = column + j;
        if (r >= kTetrisRows - 1 || Occupied(board, r + 1, c)) {
          bottomY = y;
          return;
        }
      }
  }
}

void CTetris::MakeMoveBlock() {
  moveType = nextBlock[0];
  if (moveType < 1 || moveType > kTetrisTypes) moveType = 1;
  GetNextBlock(-1);
  moveX = kSpawnX;
  moveY = kSpawnY;
  moveState = 0;
  memcpy(moveBlock, g_TetrisBlockShape[moveType - 1][0], sizeof(moveBlock));
  RulesAddDrop();
  fallTimer = 0;
  holdUsed = false;

  bool over = false;
  bool moved = false;
  for (int k = 0; k < 16 && !moved && !over; k++) {
    if (!moveBlock[k]) continue;
    int r = moveY + k / 4, c = moveX + k % 4;
    if (board[r][c] >= 1) {
      if (r == kSpawnY) over = true;
      else moveY = kSpawnY - 1;
      moved = true;
    }
  }
  // Lifting the piece one row can still leave it inside blocks of row 3;
  // locking it there would overwrite them, so that spawn ends the game too.
  if (!over && moved && !Fits(moveBlock, moveX, moveY)) over = true;
  if (!over) {
    for (int r = 0; r < kSpawnY && !over; r++)
      for (int c = 0; c < kTetrisCols; c++)
        if (board[r][c] >= 1) {
          over = true;
          break;
        }
  }
  if (over) SetGameOver();
  else MakeAIInfo();
  spinFlag = 0;
  GetBottomPos(moveX);
  landed = false;
}

int CTetris::SetMoveBlock(int command) {
  // A piece is only in play in state 0; in the other states the current
  // piece is already locked (or not yet made), and moving it would score a
  // drop or change a hold for a piece the player cannot see.
  if (engineState != kTetrisPlay) return 0;
  switch (command) {
    case kCmdLeft:
    case kCmdRight: {
      int dx = command == kCmdLeft ? -1 : 1;
      if (!Fits(moveBlock, moveX + dx, moveY)) return 0;
      moveX += dx;
      GetBottomPos(moveX);
      return 1;
    }
    case kCmdHardDrop: {
      GetBottomPos(moveX);
      int from = moveY;
      moveY = bottomY;
      for (int j = 0; j < 4; j++) {
        int lowest = -1;
        for (int i = 0; i < 4; i++)
          if (moveBlock[i * 4 + j]) lowest = i;
        if (lowest >= 0) CreateEffect(kFxDropTrail, moveX + j, moveY + lowest - 1, 0, 0, 0, 0);
      }
      values.score() += 2 * (moveY - from);
      fallTimer = RulesSpeed();
      return 1;
    }
    case kCmdRotateCw:
    case kCmdRotateCcw:
      moveState = SetRotateBlock(moveState, command == kCmdRotateCw ? 0 : 1);
      GetBottomPos(moveX);
      return 1;
    case kCmdHold:
      if (holdUsed) return 1;
      if (holdBlock >= 1) {
        if (!SwitchHoldBlock()) return 0;
      } else {
        holdBlock = moveType;
        MakeMoveBlock();
      }
      holdUsed = true;
      return 1;
    default:
      return 1;
  }
}

int CTetris::SwitchHoldBlock() {
  int incoming = holdBlock;
  if (incoming < 1 || incoming > kTetrisTypes) return 0;
  const uint8_t* shape = g_TetrisBlockShape[incoming - 1][0];
  // The stored piece comes back at the spawn point; on a high stack that can
  // be inside blocks, so it takes the row above or the hold is refused.
  int y = kSpawnY;
  if (!Fits(shape, kSpawnX, y)) {
    y = kSpawnY - 1;
    if (!Fits(shape, kSpawnX, y)) return 0;
  }
  holdBlock = moveType;
  moveType = incoming;
  moveX = kSpawnX;
  moveY = y;
  moveState = 0;
  memcpy(moveBlock, shape, sizeof(moveBlock));
  fallTimer = 0;
  // A spin of the piece just stored must not count for the one coming in.
  spinFlag = 0;
  landed = false;
  GetBottomPos(moveX);
  return 1;
}

int CTetris::SetRotateBlock(int state, int direction) {
  if (moveType < 1 || moveType > kTetrisTypes || state < 0 || state > 3) return state;
  int next = direction == 0 ? (state + 1) % 4 : (state + 3) % 4;
  const uint8_t* shape = g_TetrisBlockShape[moveType - 1][next];
  const int32_t(*kicks)[2] = g_TetrisKickTable[moveType == 1 ? 0 : 1][direction ? 1 : 0][state];
  for (int t = 0; t < kTetrisKickTests; t++) {
    int nx = moveX + kicks[t][0];
    int ny = moveY - kicks[t][1];
    if (!Fits(shape, nx, ny)) continue;
    moveX = nx;
    moveY = ny;
    spinFlag = 0;
    if (moveType == 2) {
      int corners = 0;
      const int cr[4][2] = {{ny, nx}, {ny, nx + 2}, {ny + 2, nx}, {ny + 2, nx + 2}};
      for (const auto& p : cr) {
        bool outside = p[0] < 0 || p[0] >= kTetrisRows || p[1] < 0 || p[1] >= kTetrisCols;
        if (outside || board[p[0]][p[1]] >= 1) corners++;
      }
      if (corners >= 3) {
        if (next == 2) spinFlag = 2;
        else if (next == 1 || next == 3) spinFlag = 1;
        else if (ny + 2 >= kTetrisRows || Occupied(board, ny + 2, nx + 1)) spinFlag = 1;
      }
    }
    memcpy(moveBlock, shape, sizeof(moveBlock));
    return next;
  }
  return state;
}

// ---------------------------------------------------------------------------
// One frame

void CTetris::ProcessBoard() {
  for (int r = kSpawnY; r < kTetrisRows; r++)
    for (int c = 0; c < kTetrisCols; c++) {
      StepCrack(crackTimer[r][c], board[r][c] >= 1);
      StepReinforce(reinforceTimer[r][c]);
    }
}

void CTetris::SoftDrop() {
  if (!keyDown) {
    landed = false;
    return;
  }
  if (landed) return;
  if (!isComputer && IsResting()) {
    landed = true;
    const int speed = RulesSpeed();
    // Pressing down on a resting piece hurries its lock; it never delays it,
    // or tapping down would hold a piece in place for ever.
    fallTimer = std::max(fallTimer, (speed - 2) / 2);
    return;
  }
  HurrySoftDrop(fallTimer);
}

void CTetris::Process() {
  StepShake(kShakeFrames);
  switch (engineState) {
    case kTetrisRise:
      ProcessRise();
      break;
    case kTetrisClearPause:
      if (stateTimer++ >= FIXFRAME / 2) {
        stateTimer = 0;
        MakeRefillMove();
        if (RulesMissionMet()) {
          engineState = kTetrisMissionMet;
        } else {
          engineState = kTetrisPlay;
          MakeMoveBlock();
        }
      }
      break;
    case kTetrisPlay:
      if (isComputer) ProcessAI();
      // A hold made by the computer can end the game with the new piece.
      if (engineState != kTetrisPlay) break;
      ProcessBoard();
      SoftDrop();
      ProcessMoveBlock();
      if (engineState == kTetrisPlay) {
        GetBottomPos(moveX);
        RepeatHeldMoves(kRepeatDelay, kRepeatSoundAlways);
      }
      break;
    default:
      break;
  }
  ProcessEffect();
}

void CTetris::ProcessMoveBlock() {
  bool rest = IsResting();
  if (++fallTimer < RulesSpeed()) return;
  if (!rest) moveY++;
  else Lock();
  fallTimer = 0;
}

void CTetris::Lock() {
  NoteMoveLanded();
  int lowest = moveY;
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++) {
      if (!moveBlock[i * 4 + j]) continue;
      int r = moveY + i, c = moveX + j;
      if (r < 0 || r >= kTetrisRows || c < 0 || c >= kTetrisCols) continue;
      board[r][c] = moveType;
      lowest = std::max(lowest, r);
    }
  int lines = CheckDestory(lowest);
  if (lines >= 1) {
    engineState = kTetrisClearPause;
    stateTimer = 0;
    PlayBoardSound(3);
    Score(lines);
  } else {
    values.combo() = 0;
    if (!SetAttack(true)) {
      stateTimer = 0;
      MakeMoveBlock();
    }
    values.v[kGvSpinCount + kSpinLastLock] = 0;
  }
}

void CTetris::ClearCell(int r, int c) { ZeroCell(r, c, board, durability, fixedFlag, stageBlock); }

int CTetris::CheckDestory(int lastRow) {
  lastRow = std::min(lastRow, kTetrisRows - 1);
  int cleared = 0;
  for (int r = 0; r <= lastRow; r++) {
    bool full = true;
    for (int c = 0; c < kTetrisCols && full; c++) full = board[r][c] != 0;
    if (!full) continue;
    bool durable = false;
    for (int c = 0; c < kTetrisCols; c++) {
      if (durability[r][c] > 0) {
        durable = true;
        crackTimer[r][c] = 1;
        if (--durability[r][c] == 0) CreateEffect(kFxClear, c, r, kFxCoverBroken, 0, 0, 0);
        continue;
      }
      int code = board[r][c];
      CreateEffect(kFxClear, c, r, code, 0, 0, 0);
      // Codes 8 and 9 are tallied in the slots after colorCount on purpose.
      if (code >= 1 && code <= kCellGarbage) values.Add(kGvColorCount + code, 1);
      ClearCell(r, c);
    }
    if (!durable) cleared++;
  }
  return cleared;
}

void CTetris::Score(int lines) {
  int k = values.combo();
  values.Add(kGvClearCount + lines, 1);
  if (lines >= 2) values.Add(kGvClearCount + 1, lines);
  if (lines >= 3) values.Add(kGvClearCount + 2, std::max(1, lines / 2));
  if (lines == 4) values.Add(kGvClearCount + 3, 1);

  static const int kLineAttack[5] = {0, 0, 1, 2, 4};
  int& attack = values.attackPending();
  attack += kLineAttack[std::min(lines, 4)];
  if (lines >= 2) RulesEffect(8, APP_WC, APP_HC, lines, 0, 0, 0);

  values.score() += g_TetrisScoreTable[std::min(lines, 4)];
  if (k >= 1) values.score() += std::min(50 * k, kComboBonusMax);
  values.Add(kGvComboCount + std::min(k, kComboCountSlots - 1), 1);
  if (k >= 2) {
    attack += std::min(k / 2, 5);
    RulesEffect(9, APP_WC, APP_HC, k, 0, 0, 0);
  } else if (k == 1) {
    RulesEffect(9, APP_WC, APP_HC, 1, 0, 0, 0);
  }
  values.combo() = k + 1;
  values.v[kGvSpinCount + kSpinLastLock] = 1;

  if (spinFlag == 1 || spinFlag == 2) {
    if (lines == 1 && spinFlag == 1) {
      RulesEffect(10, APP_WC, APP_HC, 1, 0, 0, 0);
      attack += 2;
    } else {
      RulesEffect(10, APP_WC, APP_HC, lines + 1, 0, 0, 0);
      values.Add(kGvSpinCount + lines, 1);
      if (lines >= 2) values.Add(kGvSpinCount + 1, 1);
      attack += lines + 1;
    }
  }
  SetAttack(false);
}

void CTetris::MakeRefillMove() {
  for (int r = kTetrisRows - 1; r >= 1; r--) {
    bool empty = true;
    for (int c = 0; c < kTetrisCols && empty; c++) empty = board[r][c] == 0;
    if (!empty) continue;
    for (int s = r - 1; s >= 0; s--) {
      bool fixedRow = false, any = false;
      for (int c = 0; c < kTetrisCols; c++) {
        fixedRow |= fixedFlag[s][c] != 0;
        any |= board[s][c] != 0;
      }
      if (fixedRow) break;
      if (!any) continue;
      for (int c = 0; c < kTetrisCols; c++) {
        board[r][c] = board[s][c];
        durability[r][c] = durability[s][c];
        stageBlock[r][c] = stageBlock[s][c];
        ClearCell(s, c);
      }
      break;
    }
  }
}

// ---------------------------------------------------------------------------
// Attacks, garbage and stage events

bool CTetris::SetAttack(bool send) {
  if (send) stateTimer = 0;
  // Damage waits in dropAmount; ProcessRise raises it on the next frame.
  return SettleAttack(send, kTetrisRise);
}

void CTetris::ProcessRise() {
  int n = dropAmount;
  if (n > kMaxRise) n = dropAmount = kMaxRise;
  if (n < 0) n = 0;
  for (int step = 0; step < n; step++) {
    for (int r = 0; r < kTetrisRows - 1; r++)
      for (int c = 0; c < kTetrisCols; c++) {
        board[r][c] = board[r + 1][c];
        durability[r][c] = durability[r + 1][c];
        stageBlock[r][c] = stageBlock[r + 1][c];
        fixedFlag[r][c] = fixedFlag[r + 1][c];
        crackTimer[r][c] = crackTimer[r + 1][c];
        reinforceTimer[r][c] = reinforceTimer[r + 1][c];
      }
  }
  for (int k = 0; k < n; k++) {
    int r = kTetrisRows - 1 - k;
    int hole = rand() % kTetrisCols;
    for (int c = 0; c < kTetrisCols; c++) {
      board[r][c] = c == hole ? 0 : kCellGarbage;
      durability[r][c] = 0;
      stageBlock[r][c] = 0;
      fixedFlag[r][c] = 0;
      crackTimer[r][c] = 0;
      reinforceTimer[r][c] = 0;
    }
  }
  dropAmount = 0;
  for (int r = 0; r < kSpawnY; r++)
    for (int c = 0; c < kTetrisCols; c++)
      if (board[r][c] >= 1) {
        SetGameOver();
        return;
      }
  MakeMoveBlock();
  if (engineState == kTetrisRise) engineState = kTetrisPlay;
}

void CTetris::MakeChainBlock(int count, int amount) {
  if (count < 1 || amount < 0) return;
  static_assert(kTetrisRows * kTetrisCols < 256 * 256, "cell index fits");
  int cand[kTetrisRows * kTetrisCols];
  int n = 0;
  // Cells under the falling piece are left alone: a block appearing inside
  // the piece would be overwritten when it locks.
  auto underPiece = [this](int r, int c) {
    if (engineState != kTetrisPlay) return false;
    int i = r - moveY, j = c - moveX;
    return i >= 0 && i < 4 && j >= 0 && j < 4 && moveBlock[i * 4 + j];
  };
  if (amount > 0) {
    n = ListFilledCells(&board[0][0], kTetrisRows, kTetrisCols, cand);
  } else {
    int top = kTetrisRows - 1;
    for (int r = 0; r < kTetrisRows; r++) {
      bool any = false;
      for (int c = 0; c < kTetrisCols; c++) any |= board[r][c] != 0;
      if (any) {
        top = r;
        break;
      }
    }
    for (int r = std::max(top, 5); r < kTetrisRows; r++) {
      int empty = 0;
      for (int c = 0; c < kTetrisCols; c++) empty += board[r][c] == 0;
      if (empty < 3) continue;
      for (int c = 0; c < kTetrisCols; c++)
        if (board[r][c] == 0 && !underPiece(r, c)) cand[n++] = r * kTetrisCols + c;
    }
  }
  if (n == 0) return;
  TakeRandomCells(cand, n, kTetrisCols, count, [&](int r, int c) {
    if (amount > 0) durability[r][c] += amount;
    else board[r][c] = kCellGarbage;
    reinforceTimer[r][c] = 1;
  });
  if (engineState == kTetrisPlay) GetBottomPos(moveX);
}

// ---------------------------------------------------------------------------
// Game over and continue

void CTetris::SetGameOver() {
  stateTimer = 0;
  EndBoard(kTetrisGameOver);
}

void CTetris::ClearSpawnArea() {
  ClearTopRows(board, kTetrisHiddenRows, kFxClear, [this](int r, int c) {
    // Counted as cleared, so a "clear every special block" mission stays
    // reachable after the continue took one away.
    const int code = board[r][c];
    if (code <= kCellGarbage) values.Add(kGvColorCount + code, 1);
    ClearCell(r, c);
  });
}

int CTetris::SetContinue() {
  // Only a board that is over can continue; anywhere else it would drop the
  // player's stack in the middle of play.
  if (engineState != kTetrisGameOver) return 0;
  ClearLooseBlocks(board, stageBlock, durability, kFxClear, [this](int r, int c) { ClearCell(r, c); });
  // Stage and durable blocks stay; pull them down, and clear what still sits
  // in the spawn rows, so the first new piece cannot end the game again.
  MakeRefillMove();
  ClearSpawnArea();
  // Garbage that was waiting would rise on the first lock and could end the
  // game again at once; the gauge is told it is gone.
  return ContinueInPlay(kTetrisPlay, stateTimer, [this] { MakeMoveBlock(); });
}

// ---------------------------------------------------------------------------
// Messages and effects

// Every action is a piece command; SetMoveBlock passes over the others.
void CTetris::OnAction(int kind) {
  RestartRepeatOnStep(kind);
  SetMoveBlock(kind);
}

void CTetris::ProcessEffect() {
  bool active = false;
  for (int i = 0; i < kEngineEffectSlots; i++) {
    int* e = effect[i];
    if (e[0] == kFxDropTrail) {
      if (e[1] > 18) e[0] = 0;
      else e[1]++;
    } else if (e[0] == kFxClear) {
      active = true;
      if (e[1] > 27) e[0] = 0;
      else e[1]++;
    }
  }
  clearEffectActive = active;
  // The end sweep runs here because this is the step the match keeps calling
  // while its windows are open and the piece no longer moves.
  StepEndSweep(kTetrisRows, 4, [this] { return FirstFilledRow(&board[0][0], kTetrisRows, kTetrisCols); });
}
