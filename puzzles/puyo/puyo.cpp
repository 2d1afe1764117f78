// The chain-pair rules: the queue and the big-block item, moves and turns
// with their kicks and the double turn, gravity and the landing split,
// squash and settling, group clears by flood fill with durable, fixed and
// transparent blocks and target cells, chain scoring, refill, attacks and the
// transparent drop, chain blocks, continue and game over. One state machine
// advanced once a frame.
#include "puzzles/puyo/puyo.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "profile/profile.h"
#include "util/frame_values.h"
#include "util/util.h"

const int32_t g_PuyoTurnKick[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};

namespace {

// Chain power by chain step (index = steps before this one, capped at 23).
// Kept to this file: the hexa rules read a table of the same name.
const int32_t g_ComboScoreTable[kPuyoChainTable] = {
    0,   8,   16,  32,  64,  96,  128, 160, 192, 224, 256, 288,
    320, 352, 384, 416, 448, 480, 512, 544, 576, 608, 640, 672,
};

constexpr int kSpawnX = 1, kSpawnY = 0;
constexpr int kShakeFrames = 20;
constexpr int kRepeatDelay = 15;  // frames a held move waits before repeating
constexpr int kSquashFrames = 9;
constexpr int kFallStep = 19;     // units a falling block moves per frame
constexpr int kComboCountSlots = 50;
constexpr int kClearCountSlots = 20;
constexpr int kTopRows = 3;       // rows 0..2 of the spawn column end the game
constexpr int kCells = kPuyoRows * kPuyoCols;

// Neighbour order of every scan: up, right, down, left.
constexpr int EDGE_CHECKX[4] = {0, 1, 0, -1};
constexpr int EDGE_CHECKY[4] = {-1, 0, 1, 0};

bool Inside(int r, int c) { return r >= 0 && r < kPuyoRows && c >= 0 && c < kPuyoCols; }
bool IsColor(int code) { return code >= 1 && code <= kPuyoColors; }

}  // namespace

CPuyo::CPuyo() { puzzleType = kPuyoType; }

// ---------------------------------------------------------------------------
// Pair layouts and landing

void CPuyo::Layout(int state, int pivot, int child, int32_t out[3][3]) {
  memset(out, 0, sizeof(int32_t) * 9);
  out[1][1] = pivot;
  switch (state) {
    case kPuyoPairUp: out[0][1] = child; break;
    case kPuyoPairRight: out[1][2] = child; break;
    case kPuyoPairDown: out[2][1] = child; break;
    default: out[1][0] = child; break;
  }
}

bool CPuyo::PairFits(const int32_t pair[3][3], int x, int y, const PuyoGrid grid) {
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) {
      if (!pair[i][j]) continue;
      const int r = y + i, c = x + j;
      if (!Inside(r, c) || grid[r][c] != 0) return false;
    }
  return true;
}

namespace {

// Each block of a pair drops down its own column, lower blocks first so the
// upper ones stack on them; writes up to four rest cells in landing order.
int DropBlocks(const int32_t pair[3][3], int x, int y, const PuyoGrid grid, int* rows, int* cols,
               int* codes, int* fromRows) {
  int n = 0;
  // A cell is taken by the grid or by a block of this pair already dropped.
  auto taken = [&](int r, int c) {
    if (grid[r][c] != 0) return true;
    for (int k = 0; k < n; k++)
      if (rows[k] == r && cols[k] == c) return true;
    return false;
  };
  for (int j = 0; j < 3; j++) {
    const int c = x + j;
    for (int i = 2; i >= 0; i--) {
      if (!pair[i][j]) continue;
      const int r = y + i;
      if (!Inside(r, c) || taken(r, c)) continue;
      int m = r;
      while (m + 1 < kPuyoRows && !taken(m + 1, c)) m++;
      rows[n] = m;
      cols[n] = c;
      codes[n] = pair[i][j];
      if (fromRows) fromRows[n] = r;
      n++;
    }
  }
  return n;
}

}  // namespace

_PUYOLANDING CPuyo::DropPair(const int32_t pair[3][3], int x, int y, const PuyoGrid grid) {
  _PUYOLANDING l;
  int rows[4], cols[4], codes[4];
  const int n = DropBlocks(pair, x, y, grid, rows, cols, codes, nullptr);
  for (int k = 0; k < 2; k++) {
    const bool found = k < n;
    l.color[k] = found ? codes[k] : 0;
    l.column[k] = found ? cols[k] : -1;
    l.row[k] = found ? rows[k] : -1;
  }
  return l;
}

int CPuyo::DropRow() const {
  int y = moveY;
  for (; y < kPuyoRows; y++) {
    bool rest = false;
    for (int i = 0; i < 3 && !rest; i++)
      for (int j = 0; j < 3 && !rest; j++) {
        if (!moveBlock[i][j]) continue;
        const int r = y + i, c = moveX + j;
        if (r + 1 >= kPuyoRows) rest = true;
        else if (Inside(r + 1, c) && board[r + 1][c] >= 1) rest = true;
      }
    if (rest) break;
  }
  return std::min(y, kPuyoRows - 1);
}

void CPuyo::GetBottomPos(int column) {
  previewCount = DropBlocks(moveBlock, column, moveY, board, previewRow, previewCol, previewCode,
                            nullptr);
}

int CPuyo::GetBottomPosY(int column) const {
  if (column < 0 || column >= kPuyoCols) return 0;
  for (int r = 0; r < kPuyoRows; r++)
    if (board[r][column] >= 1) return r;
  return kPuyoRows;
}

bool CPuyo::TopBlocked() const {
  for (int r = 0; r < kTopRows; r++)
    if (board[r][kPuyoSpawnColumn] >= 1) return true;
  return false;
}

bool CPuyo::SpawnBlocked() const {
  if (TopBlocked()) return true;
  // The big block also covers the column left of the spawn column.
  if (bigPending)
    for (int r = 0; r < 2; r++)
      if (board[r][kPuyoSpawnColumn - 1] >= 1) return true;
  return false;
}

// ---------------------------------------------------------------------------
// Set-up

void CPuyo::SetScreenInfo() { PlaceBoard(PickPlace(kWellBoardPlaces)); }

void CPuyo::PlaceStageCells() {
  PlaceEachStageCell([this](const _STAGECELL& c) {
    const int r = c.row + kPuyoHiddenRows;
    // A stage file is outside input: cells off the grid or of a kind this
    // rule set has no block for are skipped instead of written out of bounds.
    if (!Inside(r, c.column)) return;
    if (c.kind == kPuyoTarget) {
      targetFlag[r][c.column] = 1;
      return;
    }
    if (c.kind < 1 || c.kind > kPuyoClear) return;
    board[r][c.column] = c.kind;
    durability[r][c.column] = std::max<int>(0, c.extra);
    fixedFlag[r][c.column] = 1;
    stageBlock[r][c.column] = 1;
  });
}

void CPuyo::Init() {
  RulesResetTimer();
  // Everything is cleared, the stage placed and the counters reset before
  // the first pair: its plan and its piece count must not read the last
  // match's leftovers.
  engineState = kPuyoPlay;
  StartAtRest();
  ZeroFill(values, board, durability, clearMark, squashTimer, crackTimer, reinforceTimer, fixedFlag,
           stageBlock, targetFlag, effect, clearTally);
  bigPending = false;
  stateTimer = 0;
  fallTimer = 0;
  quickTurn = 0;
  aiTurnsDone = 0;
  for (int s = 0; s < 2; s++)
    for (int k = 0; k < 2; k++) nextPair[s][k] = rand() % kPuyoColors + 1;

  PlaceStageCells();
  if (boardIndex == 0) RulesOpen(1);
  SetScreenInfo();
  RulesStartValue();
  dropPending = true;
  StartPair();
}

// ---------------------------------------------------------------------------
// The falling pair

void CPuyo::StartPair() {
  // State first: a spawn that fails leaves the board over, not in play.
  engineState = kPuyoPlay;
  stateTimer = 0;
  MakeMoveBlock();
}

void CPuyo::MakeMoveBlock() {
  // A pair made over blocks would be written over them when it lands.
  if (SpawnBlocked()) {
    memset(moveBlock, 0, sizeof(moveBlock));
    // During Init the match is still being built; the game over waits for
    // the first frame.
    if (!dropPending) SetGameOver();
    return;
  }
  pivotColor = nextPair[0][0];
  childColor = nextPair[0][1];
  nextPair[0][0] = nextPair[1][0];
  nextPair[0][1] = nextPair[1][1];
  nextPair[1][0] = rand() % kPuyoColors + 1;
  nextPair[1][1] = rand() % kPuyoColors + 1;
  moveState = kPuyoPairUp;
  Layout(kPuyoPairUp, pivotColor, childColor, moveBlock);
  turnDir = 0;
  turnAngle = turnTarget = 0;
  quickTurn = 0;
  if (bigPending) {
    // The pair taken from the queue is given up for the big block.
    memset(moveBlock, 0, sizeof(moveBlock));
    moveBlock[0][0] = moveBlock[0][1] = moveBlock[1][0] = moveBlock[1][1] = 1;
    moveState = kPuyoPairBig;
  }
  moveX = kSpawnX;
  moveY = kSpawnY;
  fallTimer = 0;
  GetBottomPos(moveX);
  if (!dropPending) {
    if (moveState != kPuyoPairBig) MakeAIInfo();
    RulesAddDrop();
  }
  bigPending = false;
  for (int r = 0; r < kPuyoRows; r++)
    for (int c = 0; c < kPuyoCols; c++)
      if (clearMark[r][c] == kPuyoMarkCleared) clearMark[r][c] = kPuyoMarkNone;
}

void CPuyo::StepTurnAngle() {
  if (turnAngle == turnTarget) return;
  // Both angles stay in 0..359 and the displayed one follows clockwise.
  const int ahead = (turnTarget - turnAngle + 360) % 360;
  turnAngle = ahead <= 15 ? turnTarget : (turnAngle + 15) % 360;
}

void CPuyo::ProcessMoveBlock() {
  StepTurnAngle();
  if (++fallTimer < RulesSpeed()) return;
  fallTimer = 0;
  if (DropRow() > moveY) moveY++;
  else Land();
}

void CPuyo::Land() {
  NoteMoveLanded();
  int rows[4], cols[4], codes[4], from[4];
  const int n = DropBlocks(moveBlock, moveX, moveY, board, rows, cols, codes, from);
  for (int k = 0; k < n; k++) {
    const int r = rows[k], c = cols[k];
    board[r][c] = codes[k];
    durability[r][c] = 0;
    squashTimer[r][c] = 0;
    if (r != from[k]) {
      clearMark[r][c] = kPuyoMarkFalling;
      CreateEffect(kPuyoFxFall, c, r, codes[k], from[k] * kPuyoCellH, r * kPuyoCellH, 0);
    } else {
      for (int m = r; m < kPuyoRows; m++) {
        if (board[m][c] < 1) continue;
        clearMark[m][c] = kPuyoMarkSquash;
        squashTimer[m][c] = 0;
      }
    }
  }
  memset(moveBlock, 0, sizeof(moveBlock));
  engineState = kPuyoSettle;
  stateTimer = 0;
  fallTimer = 0;
}

int CPuyo::SetRotateBlock(int state, int direction) {
  (void)direction;  // only the clockwise turn is ever asked for
  if (state < kPuyoPairUp || state > kPuyoPairLeft) return state;
  const bool quick = quickTurn > 0;
  const int next = (state + (quick ? 2 : 1)) % 4;
  int32_t lay[3][3];
  Layout(next, pivotColor, childColor, lay);
  // The place itself, then the kick of the old state; a flip also tries one
  // row up, or a pair resting in a one-column gap could never flip.
  const int tries[3][2] = {{moveX, moveY},
                           {moveX + g_PuyoTurnKick[state][0], moveY + g_PuyoTurnKick[state][1]},
                           {moveX, moveY - 1}};
  const int count = quick ? 3 : 2;
  for (int t = 0; t < count; t++) {
    if (!PairFits(lay, tries[t][0], tries[t][1], board)) continue;
    moveX = tries[t][0];
    moveY = tries[t][1];
    memcpy(moveBlock, lay, sizeof(moveBlock));
    moveState = next;
    turnDir = 0;
    turnTarget = (turnTarget + (quick ? 180 : 90)) % 360;
    if (quick && moveY >= 1) RulesEffect(10, APP_WC, APP_HC, 6, 0, 0, 0);
    quickTurn = 0;
    return next;
  }
  quickTurn = state == kPuyoPairUp || state == kPuyoPairDown ? kPuyoQuickTurnFrames : 0;
  return state;
}

int CPuyo::SetMoveBlock(int command, int direction) {
  // Only a pair in play takes commands: in the other states it has landed
  // and a move or drop would act on (and score for) an invisible pair.
  if (engineState != kPuyoPlay) return 0;
  switch (command) {
    case kPuyoCmdLeft:
    case kPuyoCmdRight: {
      const int dx = command == kPuyoCmdLeft ? -1 : 1;
      if (!PairFits(moveBlock, moveX + dx, moveY, board)) return 0;
      moveX += dx;
      GetBottomPos(moveX);
      return 1;
    }
    case kPuyoCmdHardDrop: {
      const int y = DropRow();
      for (int j = 0; j < 3; j++) {
        int lowest = -1;
        for (int i = 0; i < 3; i++)
          if (moveBlock[i][j]) lowest = i;
        if (lowest >= 0) CreateEffect(kPuyoFxTrail, moveX + j, y + lowest - 1, 0, 0, 0, 0);
      }
      values.score() += std::max(0, y - moveY);
      moveY = y;
      fallTimer = RulesSpeed();
      return 1;
    }
    case kPuyoCmdTurn:
      if (moveState == kPuyoPairBig) {
        const int color = moveBlock[0][0] % kPuyoColors + 1;
        moveBlock[0][0] = moveBlock[0][1] = moveBlock[1][0] = moveBlock[1][1] = color;
      } else {
        SetRotateBlock(moveState, direction);
      }
      GetBottomPos(moveX);
      return 1;
    default:
      return 1;
  }
}

// ---------------------------------------------------------------------------
// One frame

void CPuyo::ProcessBoard2() { StepArmourTimers(board, crackTimer, reinforceTimer, kCrackStops); }

bool CPuyo::ProcessBoard() {
  bool done = true;
  for (int r = 0; r < kPuyoRows; r++)
    for (int c = 0; c < kPuyoCols; c++) {
      if (clearMark[r][c] != kPuyoMarkSquash) continue;
      done = false;
      if (squashTimer[r][c] >= kSquashFrames) {
        clearMark[r][c] = kPuyoMarkNone;
        squashTimer[r][c] = 0;
      } else {
        squashTimer[r][c]++;
      }
    }
  return done;
}

void CPuyo::SoftDrop() {
  if (keyDown) HurrySoftDrop(fallTimer);
}

void CPuyo::Process() {
  if (dropPending && engineState == kPuyoPlay) {
    // The first pair's plan and piece count, held back from Init: the match
    // sets the computer's final level after every board's Init, and a stage
    // event must reach the match process, not the one it replaces.
    dropPending = false;
    if (SpawnBlocked()) {
      SetGameOver();
    } else {
      if (moveState != kPuyoPairBig) MakeAIInfo();
      RulesAddDrop();
    }
  }
  if (quickTurn > 0) quickTurn--;
  StepShake(kShakeFrames);
  ProcessBoard2();
  if (engineState == kPuyoPlay) {
    if (isComputer) ProcessAI();
    if (engineState == kPuyoPlay) {
      SoftDrop();
      ProcessMoveBlock();
      if (engineState == kPuyoPlay) {
        GetBottomPos(moveX);
        RepeatHeldMoves(kRepeatDelay, kRepeatSilent);
      }
    }
  }
  bool settled = true;
  if (engineState == kPuyoSettle || engineState == kPuyoDrop) settled = ProcessBoard();
  // Every state runs the effects: the clear animation waits on them.
  ProcessEffect();
  const bool active = effectActive;
  switch (engineState) {
    case kPuyoDrop:
      if (!settled || active) break;
      if (TopBlocked()) SetGameOver();
      else StartPair();
      break;
    case kPuyoSettle:
      if (!settled || active) break;
      stateTimer = 0;
      if (CheckDestroy()) {
        engineState = kPuyoClearing;
        PlayBoardSound(3);
        SetAttack(false);
      } else if (TopBlocked()) {
        SetGameOver();
      } else {
        values.combo() = 0;
        if (RulesMissionMet()) engineState = kPuyoMissionMet;
        else if (!SetAttack(true)) StartPair();
      }
      break;
    case kPuyoClearing:
      if (active) break;
      stateTimer = 0;
      if (CheckRefill()) engineState = kPuyoSettle;
      else if (RulesMissionMet()) engineState = kPuyoMissionMet;
      else StartPair();
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------
// Groups, chains and gravity

void CPuyo::ClearCell(int r, int c) {
  ZeroCell(r, c, board, durability, crackTimer, reinforceTimer, fixedFlag, stageBlock);
}

void CPuyo::HitBlock(int r, int c) {
  crackTimer[r][c] = 1;
  if (--durability[r][c] <= 0) {
    durability[r][c] = 0;
    CreateEffect(kPuyoFxClear, c, r, kPuyoFxCoverBroken, 0, 0, 0);
  }
}

int CPuyo::CheckDestroy() {
  memset(clearTally, 0, sizeof(clearTally));
  for (int r = 0; r < kPuyoRows; r++)
    for (int c = 0; c < kPuyoCols; c++)
      if (clearMark[r][c] == kPuyoMarkCleared || clearMark[r][c] == kPuyoMarkScanned)
        clearMark[r][c] = kPuyoMarkNone;

  // Breadth-first scan; a cell is marked when it is queued, so the queue
  // never holds a cell twice and fits the grid.
  int queue[kCells];
  for (int r0 = 0; r0 < kPuyoRows; r0++)
    for (int c0 = 0; c0 < kPuyoCols; c0++) {
      const int code = board[r0][c0];
      if (!IsColor(code) || clearMark[r0][c0] == kPuyoMarkCleared || clearMark[r0][c0] == kPuyoMarkScanned)
        continue;
      int head = 0, tail = 0;
      queue[tail++] = r0 * kPuyoCols + c0;
      clearMark[r0][c0] = kPuyoMarkScanned;
      while (head < tail) {
        const int r = queue[head] / kPuyoCols, c = queue[head] % kPuyoCols;
        head++;
        for (int e = 0; e < 4; e++) {
          const int nr = r + EDGE_CHECKY[e], nc = c + EDGE_CHECKX[e];
          if (!Inside(nr, nc) || board[nr][nc] != code) continue;
          if (clearMark[nr][nc] == kPuyoMarkScanned || clearMark[nr][nc] == kPuyoMarkCleared) continue;
          clearMark[nr][nc] = kPuyoMarkScanned;
          queue[tail++] = nr * kPuyoCols + nc;
        }
      }
      const int k = tail;
      if (k < 4) {
        for (int i = 0; i < k; i++) {
          clearMark[queue[i] / kPuyoCols][queue[i] % kPuyoCols] = kPuyoMarkNone;
          squashTimer[queue[i] / kPuyoCols][queue[i] % kPuyoCols] = 0;
        }
        continue;
      }
      int gone = 0;
      for (int i = 0; i < k; i++) {
        const int r = queue[i] / kPuyoCols, c = queue[i] % kPuyoCols;
        if (durability[r][c] > 0) {
          HitBlock(r, c);  // stays, keeping its scan mark until the next check
          continue;
        }
        clearMark[r][c] = kPuyoMarkCleared;
        squashTimer[r][c] = 0;
        values.Add(kGvColorCount + code, 1);
        clearTally[code]++;
        CreateEffect(kPuyoFxClear, c, r, code, 0, 0, 0);
        ClearCell(r, c);
        gone++;
      }
      // A group of durable blocks only wears down: counting it as a clear
      // would pay a "clear" (and a chain step) for every pair landed on it.
      if (gone > 0) values.Add(kGvClearCount + std::min(k, kClearCountSlots - 1), 1);
    }

  int n = 0;
  for (int r = 0; r < kPuyoRows; r++)
    for (int c = 0; c < kPuyoCols; c++) {
      if (clearMark[r][c] != kPuyoMarkCleared) continue;
      n++;
      for (int e = 0; e < 4; e++) {
        const int nr = r + EDGE_CHECKY[e], nc = c + EDGE_CHECKX[e];
        // A transparent block touching several cleared cells is hit once.
        if (!Inside(nr, nc) || board[nr][nc] != kPuyoClear || clearMark[nr][nc] == kPuyoMarkHit) continue;
        clearMark[nr][nc] = kPuyoMarkHit;
        squashTimer[nr][nc] = 0;
        if (durability[nr][nc] > 0) {
          HitBlock(nr, nc);
        } else {
          CreateEffect(kPuyoFxClear, nc, nr, kPuyoClear, 0, 0, 0);
          values.Add(kGvColorCount + kPuyoClear, 1);
          clearTally[kPuyoClear] = 1;
          ClearCell(nr, nc);
        }
      }
      if (targetFlag[r][c]) {
        values.Add(kGvSpecialCount, 1);
        clearTally[kPuyoTarget] = 1;
        CreateEffect(kPuyoFxClear, c, r, kPuyoFxTargetValue, 0, 0, 0);
        targetFlag[r][c] = 0;
      }
    }
  for (int r = 0; r < kPuyoRows; r++)
    for (int c = 0; c < kPuyoCols; c++)
      if (clearMark[r][c] == kPuyoMarkHit) clearMark[r][c] = board[r][c] ? kPuyoMarkNone : kPuyoMarkCleared;
  if (n == 0) return 0;

  const int k = values.combo();
  int group = 0, kinds = 0;
  for (int code = 1; code <= 9; code++) {
    if (clearTally[code] >= 5) group += std::min(clearTally[code] - 3, 10);
    if (clearTally[code] != 0) kinds++;
  }
  static const int kKindBonus[6] = {0, 0, 3, 6, 12, 24};
  const int kind = kinds <= 5 ? kKindBonus[kinds] : 0;
  const int power = k >= 1 ? g_ComboScoreTable[std::min(k, kPuyoChainTable - 1)] : 0;
  values.score() += n * std::clamp(group + kind + power, 1, 999) * 10;

  if (k == 0) {
    values.combo() = 1;
    return 1;
  }
  values.Add(kGvComboCount + std::min(k, kComboCountSlots - 1), 1);
  // comboCount[1] counts every chain step after the first.
  if (k != 1) values.Add(kGvComboCount + 1, 1);
  RulesEffect(9, APP_WC, APP_HC, k, 0, 0, 0);
  values.attackPending() += 1;
  values.combo() = k + 1;
  return 1;
}

bool CPuyo::CheckRefill(bool animate) {
  bool moved = false;
  for (int c = 0; c < kPuyoCols; c++)
    for (int r = kPuyoRows - 1; r >= 0; r--) {
      if (board[r][c] != 0) continue;
      for (int s = r - 1; s >= 0; s--) {
        if (fixedFlag[s][c]) break;  // a fixed block holds up what is above it
        if (board[s][c] == 0) continue;
        CopyCell(s, c, r, c, board, durability, stageBlock, crackTimer, reinforceTimer);
        ClearCell(s, c);
        clearMark[s][c] = kPuyoMarkNone;
        squashTimer[r][c] = 0;
        if (animate) {
          clearMark[r][c] = kPuyoMarkFalling;
          CreateEffect(kPuyoFxFall, c, r, board[r][c], s * kPuyoCellH, r * kPuyoCellH, 0);
        } else {
          clearMark[r][c] = kPuyoMarkNone;
        }
        moved = true;
        break;
      }
    }
  return moved;
}

// ---------------------------------------------------------------------------
// Attacks, transparent blocks and stage events

bool CPuyo::SetAttack(bool send) {
  if (send) stateTimer = 0;
  return SettleAttack(send, kPuyoDrop);
}

void CPuyo::DemageCtrl() {
  const int d = std::max(0, dropAmount);
  // More rows than the well holds fall on full columns and are lost anyway.
  const int rows = std::min(d / kPuyoCols, kPuyoRows);
  const int singles = d % kPuyoCols;
  int perm[kPuyoCols];
  for (int c = 0; c < kPuyoCols; c++) perm[c] = c;
  SwapShuffle(perm, kPuyoCols, kSwapShuffles);
  auto place = [this](int c, int i) {
    const int r = GetBottomPosY(c) - 1;
    if (r < 0) return;  // a column full to the top takes nothing
    ClearCell(r, c);
    board[r][c] = kPuyoClear;
    clearMark[r][c] = kPuyoMarkFalling;
    squashTimer[r][c] = 0;
    CreateEffect(kPuyoFxFall, c, r, kPuyoClear, (kPuyoHiddenRows - 1 - i) * kPuyoCellH,
                 r * kPuyoCellH, 0);
  };
  for (int i = 0; i < rows; i++)
    for (int c = 0; c < kPuyoCols; c++) place(c, i);
  for (int k = 0; k < singles; k++) place(perm[k], rows);
  dropAmount = 0;
}

void CPuyo::MakeChainBlock(int count, int amount) {
  if (count < 1 || amount < 1) return;
  int cand[kCells];
  const int n = ListFilledCells(&board[0][0], kPuyoRows, kPuyoCols, cand);
  TakeRandomCells(cand, n, kPuyoCols, count, [&](int r, int c) {
    durability[r][c] += amount;
    reinforceTimer[r][c] = 1;
  });
}

// ---------------------------------------------------------------------------
// Game over and continue

void CPuyo::SetGameOver() {
  stateTimer = 0;
  EndBoard(kPuyoGameOver);
}

void CPuyo::ClearSpawnArea() {
  ClearTopRows(board, kTopRows - 1, kPuyoFxClear, [this](int r, int c) { ClearCell(r, c); });
}

int CPuyo::SetContinue() {
  // Only a board that is over can continue; anywhere else it would wipe the
  // player's stack in the middle of play.
  if (engineState != kPuyoGameOver) return 0;
  ClearLooseBlocks(board, stageBlock, durability, kPuyoFxClear, [this](int r, int c) { ClearCell(r, c); });
  // The durable blocks that stay would float; they come down at once, and
  // whatever still sits in the top rows goes, so the new pair cannot end the
  // game again on its first frame.
  CheckRefill(false);
  ClearSpawnArea();
  memset(clearMark, 0, sizeof(clearMark));
  memset(squashTimer, 0, sizeof(squashTimer));
  // Blocks that were waiting would fall on the first landing and could end
  // the game again at once; the gauge is told they are gone.
  return ContinueBoard([this] { StartPair(); });
}

// ---------------------------------------------------------------------------
// Messages and effects

// The item aside, every action is a pair command; SetMoveBlock passes over
// the others.
void CPuyo::OnAction(int kind) {
  if (kind != kPuyoCmdItem) {
    RestartRepeatOnStep(kind);
    SetMoveBlock(kind);
    return;
  }
  // Refused once the board is over or won: the item would wait for a pair
  // that never comes.
  if (g_PuyoItemCnt > 0 && !bigPending && engineState != kPuyoGameOver && engineState != kPuyoMissionMet) {
    bigPending = true;
    SpendItem(kItemPairs);
  }
}

void CPuyo::ProcessEffect() {
  bool active = false;
  for (int i = 0; i < kEngineEffectSlots; i++) {
    int* e = effect[i];
    switch (e[0]) {
      case kPuyoFxTrail:
        if (e[1] >= 19) e[0] = 0;
        else e[1]++;
        break;
      case kPuyoFxFall: {
        // v2 = current y, v3 = target y, in board units (row x cell height).
        active = true;
        e[1]++;
        e[6] = std::min(e[6] + kFallStep, e[7]);
        if (e[6] < e[7]) break;
        const int c = e[3];
        if (c >= 0 && c < kPuyoCols)
          for (int r = std::max(0, e[4]); r < kPuyoRows; r++) {
            if (board[r][c] < 1) continue;
            clearMark[r][c] = kPuyoMarkSquash;
            squashTimer[r][c] = 0;
          }
        e[0] = 0;
        break;
      }
      case kPuyoFxClear:
        active = true;
        if (e[1] > 27) e[0] = 0;
        else e[1]++;
        break;
      default:
        break;
    }
  }
  effectActive = active;
  // The end sweep runs here because this is the step the match keeps calling
  // while its windows are open and the pair no longer moves. The game-over
  // window gets its buttons once the sweep has passed the stack.
  StepEndSweep(kPuyoRows, 4, [this] { return FirstFilledRow(&board[0][0], kPuyoRows, kPuyoCols); });
}
