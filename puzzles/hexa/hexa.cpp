// The hexa-columns rules: the queue of three-jewel columns, moves, colour
// cycling, soft and hard drop, the magic piece, runs in four directions with
// durable, fixed and transparent blocks and target cells, scoring and
// combos, gravity after clears, attacks and transparent drops, chain
// blocks, continue and game over. One state machine advanced once a frame.
#include "puzzles/hexa/hexa.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "profile/profile.h"
#include "util/frame_values.h"
#include "util/util.h"

namespace {

constexpr int kSpawnX = 3, kSpawnY = 1;
constexpr int kLastRow = kHexaRows - 1;
constexpr int kShakeFrames = 20;
constexpr int kRepeatDelay = 15;  // frames a held move waits before repeating
constexpr int kComboCountSlots = 50;
constexpr int kClearCountSlots = 20;
constexpr int kFallStep = 19;     // units a falling block moves per frame
constexpr int kClearLife = 28;
constexpr int kTrailLife = 19;
constexpr int kMaxDurability = 999;

// Bonus per cleared cell by the combo length before the clear.
constexpr int32_t kComboScore[24] = {0,   8,   16,  32,  64,  96,  128, 160,
                                     192, 224, 256, 288, 320, 352, 384, 416,
                                     448, 480, 512, 544, 576, 608, 640, 672};

// Orthogonal neighbours: up, right, down, left.
constexpr int EDGE_CHECKX[4] = {0, 1, 0, -1};
constexpr int EDGE_CHECKY[4] = {-1, 0, 1, 0};
// Run directions: down, right, down-right, down-left (row step, column step).
constexpr int kRunDir[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};

bool Inside(int r, int c) { return r >= 0 && r < kHexaRows && c >= 0 && c < kHexaCols; }

}  // namespace

CHexa::CHexa() { puzzleType = kHexaType; }

// ---------------------------------------------------------------------------
// Set-up

void CHexa::SetScreenInfo() { PlaceBoard(PickPlace(kWellBoardPlaces)); }

void CHexa::NewColors(int32_t* piece) {
  for (int i = 0; i < kHexaPiece; i++) piece[i] = rand() % colorCount + 1;
}

void CHexa::PlaceStageCells() {
  PlaceEachStageCell([this](const _STAGECELL& cell) {
    const int r = cell.row + kHexaHiddenRows, c = cell.column;
    // A stage file is outside input: cells off the visible well or with a
    // code this rule set has no use for are skipped, never written out of
    // bounds; a negative extra would make a block that never breaks.
    if (c < 0 || c >= kHexaCols || r < kHexaHiddenRows || r > kLastRow) return;
    if (cell.kind == kHexaTargetKind) {
      targetFlag[r][c] = 1;
      return;
    }
    if (cell.kind < 1 || cell.kind > kHexaClear) return;
    board[r][c] = cell.kind;
    durability[r][c] = std::max<int>(0, cell.extra);
    fixedFlag[r][c] = 1;
    stageBlock[r][c] = 1;
  });
}

void CHexa::Init() {
  RulesResetTimer();
  const _STAGEDATA* st = RulesStage();
  colorCount = st && st->missionKind[0] == 6 ? kHexaVersusColors : kHexaColors;

  // Everything is cleared and the stage placed before the match rules'
  // start values and the first piece: that piece's AddDrop then counts,
  // and its plan sees the stage's blocks.
  engineState = kHexaPlay;
  stateTimer = 0;
  fallTimer = 0;
  StartAtRest();
  ZeroFill(values, board, durability, clearMark, settled, crackTimer, reinforceTimer, fixedFlag,
           stageBlock, targetFlag, effect, clearKind);
  effectActive = false;
  for (int i = 0; i < kHexaQueue; i++) NewColors(nextBlock[i]);

  PlaceStageCells();
  if (boardIndex == 0) RulesOpen(1);
  SetScreenInfo();
  RulesStartValue();
  MakeMoveBlock();
}

// ---------------------------------------------------------------------------
// The falling piece

bool CHexa::RowZeroUsed() const {
  for (int c = 0; c < kHexaCols; c++)
    if (board[0][c] >= 1) return true;
  return false;
}

void CHexa::MakeMoveBlock() {
  memcpy(moveBlock, nextBlock[0], sizeof(moveBlock));
  for (int i = 0; i < kHexaQueue - 1; i++) memcpy(nextBlock[i], nextBlock[i + 1], sizeof(nextBlock[i]));
  NewColors(nextBlock[kHexaQueue - 1]);
  moveX = kSpawnX;
  moveY = kSpawnY;
  fallTimer = 0;
  aiCyclesDone = 0;
  for (int r = 0; r < kHexaRows; r++)
    for (int c = 0; c < kHexaCols; c++)
      if (clearMark[r][c] == kHexaMarkClear) clearMark[r][c] = 0;
  bool blocked = false;
  for (int r = 0; r < kHexaPiece; r++) blocked |= board[r][kSpawnX] >= 1;
  if (blocked) {
    GetBottomPos(moveX);
    SetGameOver();
    return;
  }
  // A stack right under the spawn: the piece starts a row higher, so it
  // lands at once and loses its top block in the dead row.
  if (board[kSpawnY + 2][kSpawnX] >= 1) moveY = 0;
  GetBottomPos(moveX);
  RulesAddDrop();
  if (engineState != kHexaPlay) return;
  if (RowZeroUsed()) {
    SetGameOver();
    return;
  }
  if (isComputer) MakeAIInfo();
}

int CHexa::CheckBottom(int column, int row, const int32_t* piece, const Grid grid) {
  if (column < 0 || column >= kHexaCols || row < 0) return -1;
  auto empty = [&](int r) { return r <= kLastRow && grid[r][column] < 1; };
  for (int c = row; c <= kLastRow; c++) {
    const bool down = (piece[0] < 1 || (c <= kLastRow - 1 && empty(c + 1))) &&
                      (piece[1] < 1 || (c < kLastRow - 1 && empty(c + 2))) &&
                      (piece[2] < 1 || (c < kLastRow - 2 && empty(c + 3)));
    if (!down) return c;
  }
  return -1;
}

void CHexa::GetBottomPos(int column) {
  int row = CheckBottom(column, moveY, moveBlock, board);
  bottomX = row < 0 ? -1 : column;
  bottomY = row;
}

int CHexa::GetBottomPosY(int column) const {
  if (column < 0 || column >= kHexaCols) return 0;
  for (int r = 0; r < kHexaRows; r++)
    if (board[r][column] >= 1) return r;
  return kHexaRows;
}

int CHexa::CheckMoveLeft(int column, int row) const {
  // A real test: the computer player lists the columns it can reach with it.
  const int c = column - 1;
  if (c < 0) return 0;
  for (int i = 0; i < kHexaPiece; i++)
    if (Inside(row + i, c) && board[row + i][c] >= 1) return 0;
  return 1;
}

int CHexa::CheckMoveRight(int column, int row) const {
  const int c = column + 1;
  if (c >= kHexaCols) return 0;
  for (int i = 0; i < kHexaPiece; i++)
    if (Inside(row + i, c) && board[row + i][c] >= 1) return 0;
  return 1;
}

int CHexa::SetMoveBlock(int command) {
  switch (command) {
    case kHexaCmdLeft:
    case kHexaCmdRight: {
      const bool left = command == kHexaCmdLeft;
      if (!(left ? CheckMoveLeft(moveX, moveY) : CheckMoveRight(moveX, moveY))) return 0;
      moveX += left ? -1 : 1;
      GetBottomPos(moveX);
      return 1;
    }
    case kHexaCmdCycle: {
      const int32_t top = moveBlock[0];
      moveBlock[0] = moveBlock[1];
      moveBlock[1] = moveBlock[2];
      moveBlock[2] = top;
      return 1;
    }
    case kHexaCmdHardDrop: {
      GetBottomPos(moveX);
      if (bottomY < moveY) return 0;
      values.score() += 2 * (bottomY - moveY);
      moveY = bottomY;
      CreateEffect(kHexaFxDropTrail, moveX, bottomY - 2, 0, 0, 0, 0);
      fallTimer = RulesSpeed();
      return 1;
    }
    case kHexaCmdMagic: {
      int32_t* next = nextBlock[0];
      // A second item before the magic piece comes in would be spent for nothing.
      if (g_HexaItemCnt <= 0 || (next[0] == kHexaMagic && next[1] == kHexaMagic && next[2] == kHexaMagic))
        return 0;
      SpendItem(kItemHexa);
      next[0] = next[1] = next[2] = kHexaMagic;
      return 1;
    }
    default:
      return 0;
  }
}

// ---------------------------------------------------------------------------
// One frame

void CHexa::ProcessBoard() { StepArmourTimers(board, crackTimer, reinforceTimer, kCrackWaits); }

void CHexa::SoftDrop() {
  if (keyDown) HurrySoftDrop(fallTimer);
}

void CHexa::Process() {
  StepShake(kShakeFrames);
  ProcessBoard();
  switch (engineState) {
    case kHexaClearPause:
      if (++stateTimer >= FIXFRAME / 2) {
        stateTimer = 0;
        if (SetRefill()) engineState = kHexaRefill;
        else AfterChain();
      }
      break;
    case kHexaPlay:
      if (isComputer) ProcessAI();
      if (engineState != kHexaPlay) break;
      SoftDrop();
      ProcessMoveBlock();
      if (engineState == kHexaPlay) {
        GetBottomPos(moveX);
        RepeatHeldMoves(kRepeatDelay, kRepeatSoundMoved);
      }
      break;
    default:
      break;
  }
  ProcessEffect();
  if (effectActive) return;
  if (engineState == kHexaAttack) {
    FreeFallEffects();
    dropAmount = 0;
    if (RowZeroUsed()) {
      SetGameOver();
    } else {
      engineState = kHexaPlay;
      MakeMoveBlock();
    }
  } else if (engineState == kHexaRefill) {
    FreeFallEffects();
    stateTimer = 0;
    const int result = CheckDestory(-1);
    if (result & 0xffff) {
      Score(result & 0xffff, result >> 16, true);
      engineState = kHexaClearPause;
      PlayBoardSound(3);
    } else {
      AfterChain();
    }
  }
}

// The chain of a piece is over: the missions are asked once, then the next
// piece comes in.
void CHexa::AfterChain() {
  if (RulesMissionMet()) {
    engineState = kHexaMissionMet;
    return;
  }
  engineState = kHexaPlay;
  MakeMoveBlock();
}

void CHexa::ProcessMoveBlock() {
  if (++fallTimer < RulesSpeed()) return;
  bool rest = moveY + kHexaPiece - 1 >= kLastRow;
  for (int i = 0; i < kHexaPiece && !rest; i++)
    rest = Inside(moveY + i + 1, moveX) && board[moveY + i + 1][moveX] >= 1;
  if (!rest) {
    moveY++;
  } else {
    Land();
  }
  fallTimer = 0;
}

void CHexa::Land() {
  NoteMoveLanded();
  bool magicPiece = false;
  for (int i = 0; i < kHexaPiece; i++) {
    const int r = moveY + i;
    magicPiece |= moveBlock[i] == kHexaMagic;
    // The dead row keeps nothing: a block landing there is lost.
    if (r < 1 || r > kLastRow) continue;
    ClearCell(r, moveX);
    board[r][moveX] = moveBlock[i];
  }
  const int below = moveY + kHexaPiece;
  const int magic = magicPiece && below <= kLastRow ? board[below][moveX] : -1;
  const int result = CheckDestory(magic);
  const int marked = result & 0xffff;
  if (marked == 0) {
    values.combo() = 0;
    // A quiet landing changes the score too (drop points) and counts as a
    // piece for the level-ups: the missions are asked here as well.
    if (RulesMissionMet()) {
      engineState = kHexaMissionMet;
      return;
    }
    if (!SetAttack(true)) {
      engineState = kHexaPlay;
      MakeMoveBlock();
    }
    return;
  }
  Score(marked, result >> 16, false);
  engineState = kHexaClearPause;
  stateTimer = 0;
  PlayBoardSound(3);
  SetAttack(false);
}

void CHexa::ClearCell(int r, int c) {
  ZeroCell(r, c, board, durability, clearMark, crackTimer, reinforceTimer, fixedFlag, stageBlock);
}

// A block falls with everything it carries; left behind, its durability
// would arm whatever lands in the emptied cell next.
void CHexa::MoveCell(int from, int to, int c) {
  CopyCell(from, c, to, c, board, durability, crackTimer, reinforceTimer, stageBlock);
  fixedFlag[to][c] = 0;
  ClearCell(from, c);
}

int CHexa::CheckDestory(int magic) {
  memset(clearKind, 0, sizeof(clearKind));
  memset(clearMark, 0, sizeof(clearMark));
  bool visited[4][kHexaRows][kHexaCols] = {};
  int lines = 0;
  // Tallied once when a cell is first marked: a cell in two runs (a cross,
  // or a run cell of the magic colour) is one cleared block.
  auto mark = [&](int r, int c, int code) {
    if (clearMark[r][c] == kHexaMarkClear) return;
    clearMark[r][c] = kHexaMarkClear;
    if (code == kHexaMagic) return;
    values.Add(kGvColorCount + code, 1);
    if (code >= 0 && code < kHexaKinds) clearKind[code] = true;
  };
  for (int r = 0; r < kHexaRows; r++)
    for (int c = 0; c < kHexaCols; c++) {
      const int code = board[r][c];
      if (code < 1 || code == kHexaClear) continue;
      for (int d = 0; d < 4; d++) {
        if (visited[d][r][c]) continue;
        int len = 1;
        while (Inside(r + kRunDir[d][0] * len, c + kRunDir[d][1] * len) &&
               board[r + kRunDir[d][0] * len][c + kRunDir[d][1] * len] == code)
          len++;
        if (len < 3) continue;
        for (int k = 0; k < len; k++) {
          const int rr = r + kRunDir[d][0] * k, cc = c + kRunDir[d][1] * k;
          visited[d][rr][cc] = true;
          mark(rr, cc, code);
        }
        lines++;
      }
    }
  if (magic >= 1)
    for (int r = 0; r < kHexaRows; r++)
      for (int c = 0; c < kHexaCols; c++)
        if (board[r][c] == magic) mark(r, c, magic);

  int marked = 0, destroyed = 0;
  for (int r = 0; r < kHexaRows; r++)
    for (int c = 0; c < kHexaCols; c++) {
      if (clearMark[r][c] != kHexaMarkClear) continue;
      for (int e = 0; e < 4; e++) {
        const int nr = r + EDGE_CHECKY[e], nc = c + EDGE_CHECKX[e];
        // A marked transparent block is handled as a marked cell in its turn.
        if (!Inside(nr, nc) || board[nr][nc] != kHexaClear || clearMark[nr][nc] == kHexaMarkClear)
          continue;
        values.Add(kGvColorCount + kHexaClear, 1);
        clearKind[kHexaClear] = true;
        CreateEffect(kHexaFxClear, nc, nr, kHexaClear, 0, 0, 0);
        ClearCell(nr, nc);
      }
      if (targetFlag[r][c]) {
        targetFlag[r][c] = 0;
        values.Add(kGvColorCount + kHexaTargetKind, 1);
        shakeCnt = 1;
        CreateEffect(kHexaFxClear, c, r, kHexaFxTarget, 0, 0, 0);
      }
      marked++;
      // Durability at 0 or below breaks: a negative value would never
      // count down to 0 and make a block that no clear removes.
      if (durability[r][c] <= 0) {
        CreateEffect(kHexaFxClear, c, r, board[r][c], 0, 0, 0);
        ClearCell(r, c);
        destroyed++;
      } else {
        crackTimer[r][c] = 1;
        if (--durability[r][c] == 0) CreateEffect(kHexaFxClear, c, r, kHexaFxArmour, 0, 0, 0);
      }
    }
  // A magic piece can break more than the table has sizes for; those count
  // in its last entry instead of running into the colour tallies.
  if (destroyed > 0) values.Add(kGvClearCount + std::min(destroyed, kClearCountSlots - 1), 1);
  return marked | (lines << 16);
}

void CHexa::Score(int marked, int lines, bool cascade) {
  const int k = values.combo();
  int kinds = 0;
  for (int code = 1; code < kHexaKinds; code++) kinds += clearKind[code];
  const int bonus = k < 1 ? 0 : kComboScore[std::min(k, 23)];
  values.score() += marked * (bonus + kinds) * 10;
  if (k < kComboCountSlots) {
    values.Add(kGvComboCount + k, 1);
    if (k >= 2) values.Add(kGvComboCount + 1, 1);
  } else {
    values.Add(kGvComboCount + kComboCountSlots - 1, 1);
  }
  int& attack = values.attackPending();
  if (k >= 1) {
    RulesEffect(9, APP_WC, APP_HC, k, 0, 0, 0);
    if (cascade || k >= 2) attack++;
  }
  if (lines > 1) {
    RulesEffect(8, APP_WC, APP_HC, lines, 0, 0, 0);
    attack++;
  }
  values.combo() = k + 1;
}

bool CHexa::SetRefill() {
  bool moved[kHexaRows][kHexaCols] = {};
  bool any = false;
  for (int c = 0; c < kHexaCols; c++)
    for (int r = kLastRow; r >= 1; r--) {
      if (board[r][c] >= 1) continue;
      for (int s = r - 1; s >= 0; s--) {
        if (board[s][c] < 1) continue;
        if (fixedFlag[s][c]) break;  // nothing falls past a fixed block
        const int code = board[s][c], dur = durability[s][c];
        MoveCell(s, r, c);
        clearMark[r][c] = kHexaMarkArrived;
        moved[r][c] = true;
        CreateEffect(kHexaFxFall, c, s * kHexaCell, r * kHexaCell, code, dur, 0);
        any = true;
        break;
      }
    }
  if (any)
    for (int r = 0; r < kHexaRows; r++)
      for (int c = 0; c < kHexaCols; c++) settled[r][c] = moved[r][c] ? 0 : board[r][c];
  return any;
}

void CHexa::FreeFallEffects() {
  for (int i = 0; i < kEngineEffectSlots; i++)
    if (effect[i][0] == kHexaFxFall) effect[i][0] = 0;
}

// ---------------------------------------------------------------------------
// Attacks, transparent drops and chain blocks

bool CHexa::SetAttack(bool landed) {
  if (landed) stateTimer = 0;
  return SettleAttack(landed, kHexaAttack);
}

void CHexa::DemageCtrl() {
  const int amount = std::clamp<int>(dropAmount, 0, kHexaRows * kHexaCols);
  const int rows = amount / kHexaCols, singles = amount % kHexaCols;
  int perm[kHexaCols];
  for (int i = 0; i < kHexaCols; i++) perm[i] = i;
  SwapShuffle(perm, kHexaCols, kSwapShuffles);
  memcpy(settled, board, sizeof(settled));
  auto drop = [this](int c, int above) {
    const int top = GetBottomPosY(c);
    if (top <= 0) return;  // a column full to the dead row takes nothing
    const int r = top - 1;
    ClearCell(r, c);
    board[r][c] = kHexaClear;
    clearMark[r][c] = kHexaMarkArrived;
    CreateEffect(kHexaFxFall, c, (kHexaFirstDrawnRow - above) * kHexaCell, r * kHexaCell, kHexaClear, 0, 0);
  };
  for (int i = 0; i < rows; i++)
    for (int c = 0; c < kHexaCols; c++) drop(c, i);
  for (int k = 0; k < singles; k++) drop(perm[k], rows);
}

void CHexa::MakeChainBlock(int count, int amount) {
  if (count < 1) return;
  amount = std::max(0, amount);
  int cand[kHexaRows * kHexaCols];
  // An empty board has nothing to harden (and nothing to draw from).
  const int n = ListFilledCells(&board[0][0], kHexaRows, kHexaCols, cand);
  TakeRandomCells(cand, n, kHexaCols, count, [&](int r, int c) {
    durability[r][c] = std::min(kMaxDurability, std::max(0, durability[r][c]) + amount);
    reinforceTimer[r][c] = 1;
  });
}

// ---------------------------------------------------------------------------
// Game over and continue

void CHexa::SetGameOver() {
  stateTimer = 0;
  EndBoard(kHexaGameOver);
}

int CHexa::SetContinue() {
  // Only a board that is over can continue; anywhere else it would wipe the
  // player's stack in the middle of play.
  if (engineState != kHexaGameOver) return 0;
  ClearLooseBlocks(board, stageBlock, durability, kHexaFxClear, [this](int r, int c) { ClearCell(r, c); });
  // The durable blocks that stay are pulled down at once, and whatever still
  // stands in the spawn rows goes too, so the first new piece cannot end the
  // game again.
  for (int c = 0; c < kHexaCols; c++)
    for (int r = kLastRow; r >= 1; r--) {
      if (board[r][c] >= 1) continue;
      for (int s = r - 1; s >= 0; s--) {
        if (board[s][c] < 1) continue;
        if (!fixedFlag[s][c]) MoveCell(s, r, c);
        break;
      }
    }
  ClearTopRows(board, kSpawnY + 2, kHexaFxClear, [this](int r, int c) { ClearCell(r, c); });
  FreeFallEffects();
  // Damage that was waiting would drop on the first landing and could end
  // the game again at once; the gauge is told it is gone.
  return ContinueInPlay(kHexaPlay, stateTimer, [this] { MakeMoveBlock(); });
}

// ---------------------------------------------------------------------------
// Messages and effects

void CHexa::OnAction(int kind) {
  if (kind == kHexaCmdMagic) {
    if (engineState != kHexaGameOver && engineState != kHexaMissionMet) SetMoveBlock(kind);
    return;
  }
  // Outside play the piece has landed: a move or a drop would act on a
  // piece that is no longer there (and hand out drop points).
  // SetMoveBlock passes over the actions that are not piece commands.
  if (engineState != kHexaPlay) return;
  RestartRepeatOnStep(kind);
  SetMoveBlock(kind);
}

int CHexa::ProcessStepEffects() {
  int active = 0;
  for (int i = 0; i < kEngineEffectSlots; i++) {
    int* e = effect[i];
    switch (e[0]) {
      case kHexaFxClear:
        active++;
        if (e[1] > kClearLife) e[0] = 0;
        else e[1]++;
        break;
      case kHexaFxDropTrail:
        active++;
        if (e[1] > kTrailLife) e[0] = 0;
        else e[1]++;
        break;
      case kHexaFxFall:
        if (e[4] < e[5]) {
          e[4] = std::min(e[4] + kFallStep, e[5]);
          active++;
        }
        break;
      default:
        break;
    }
  }
  return active;
}

void CHexa::ProcessEffect() {
  effectActive = ProcessStepEffects() > 0;
  // The end sweep runs here because this is the step the match keeps calling
  // while its windows are open and the piece no longer moves.
  StepEndSweep(kHexaRows, 4, [this] { return FirstFilledRow(&board[0][0], kHexaRows, kHexaCols); });
}
