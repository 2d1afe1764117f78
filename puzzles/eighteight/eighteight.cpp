// The 8x8 placement rules: the shape table, the two bags and the three
// offered pieces, placing a piece, full rows and columns with armour, scores
// and combos, attacks received as armour and stones, the items, game over and
// continue. One state machine advanced once a frame.
#include "puzzles/eighteight/eighteight.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "profile/profile.h"
#include "util/frame_values.h"
#include "util/game_options.h"
#include "ui/control_layout.h"
#include "util/util.h"

const int32_t g_EightScoreTable[5] = {0, 100, 300, 500, 800};

namespace {

// Orientation 0 of every shape, rows top to bottom.
struct ShapeRows {
  const char* rows[kEightMask];
};
constexpr ShapeRows kShapeRows[kEightShapes] = {
    {{"#"}},                          // 1
    {{"##"}},                         // 2
    {{"###"}},                        // 3
    {{".#", "##"}},                   // 4
    {{"####"}},                       // 5
    {{"##", "##"}},                   // 6
    {{"#####"}},                      // 7
    {{"..#", "..#", "###"}},          // 8
    {{"###", "###", "###"}},          // 9
    {{".#.", "###"}},                 // 10
    {{"###", "#.#"}},                 // 11
    {{"##.", ".##"}},                 // 12
    {{"###", ".#.", ".#."}},          // 13
    {{".#.", "###", ".#."}},          // 14
    {{"#..", "###", "..#"}},          // 15
    {{"#.#", "###", "#.#"}},          // 16
    {{"#.#", "###", ".#."}},          // 17
    {{"..#.", "####", ".#.."}},       // 18
    {{"##", "#.", "#."}},             // 19
    {{".#.", "#.#"}},                 // 20
};

// The size comes from the cells, so a shape's lift and snap always match
// what is drawn (piece 20 is three wide and two high).
constexpr _EIGHTSHAPE FromRows(const ShapeRows& s) {
  _EIGHTSHAPE out{};
  for (int r = 0; r < kEightMask && s.rows[r]; ++r)
    for (int c = 0; c < kEightMask && s.rows[r][c]; ++c)
      if (s.rows[r][c] == '#') {
        out.mask[r * kEightMask + c] = 1;
        if (c + 1 > out.width) out.width = c + 1;
        out.height = r + 1;
      }
  return out;
}

constexpr _EIGHTSHAPE TurnCw(const _EIGHTSHAPE& s) {
  _EIGHTSHAPE out{};
  out.width = s.height;
  out.height = s.width;
  for (int r = 0; r < out.height; ++r)
    for (int c = 0; c < out.width; ++c)
      out.mask[r * kEightMask + c] = s.mask[(s.height - 1 - c) * kEightMask + r];
  return out;
}

struct ShapeTable {
  _EIGHTSHAPE s[kEightShapes][kEightTurns];
};
constexpr ShapeTable BuildShapes() {
  ShapeTable t{};
  for (int i = 0; i < kEightShapes; ++i) {
    t.s[i][0] = FromRows(kShapeRows[i]);
    for (int k = 1; k < kEightTurns; ++k) t.s[i][k] = TurnCw(t.s[i][k - 1]);
  }
  return t;
}
constexpr ShapeTable kShapes = BuildShapes();
constexpr _EIGHTSHAPE kNoShape = {};

constexpr int kPlacedFrames = 20;
constexpr int kClearFrames = 20;
constexpr int kHitFrames = 12;
constexpr int kShakeFrames = 20;
constexpr int kMaxArmour = 9;
constexpr int kComboBonusMax = 1000;
constexpr int kComboCountSlots = 50;
constexpr int kClearCountSlots = 20;
constexpr int kStoneColour = 10;  // colorCount index of stones

// Board layouts: the scale and the top left of the cell grid. The player's
// board sits right of the mission column in portrait and between the score
// panel and the opponent in landscape; the computer's boards sit where the
// other rule sets put theirs.
constexpr BoardPlaces kPlaces = {
    {0.72f, 448, 26}, {0.42f, 968, 40}, {0.8f, 166, 330}, {0.24f, 552, 612}, {0.2f, 566, 140}};

// The offered pieces of the player's board: a band under the board in
// portrait; in landscape a column left of the board, or a row in the bottom
// right corner when the buttons stand on the left.
constexpr int kPortraitSlotTop = 862, kPortraitSlotHeight = 250;
constexpr int kLandColumnLeft = 262, kLandColumnTop = 24, kLandColumnWidth = 154, kLandColumnStep = 226;
constexpr int kLandRowTop = 522, kLandRowHeight = 188, kLandRowWidth = 133, kLandRowRight = 16;

int ColourIndex(int code) { return code == kEightStone ? kStoneColour : (code - 1) % 8 + 1; }

void Shuffle(int* list, int n) {
  // A list of one or none has nothing to swap (and rand() % 0 would trap).
  if (n < 2) return;
  SwapShuffle(list, n, kSwapShuffles);
}

}  // namespace

const _EIGHTSHAPE& EightShape(int id, int turn) {
  if (id < 1 || id > kEightShapes || turn < 0 || turn >= kEightTurns) return kNoShape;
  return kShapes.s[id - 1][turn];
}

CEightEight::CEightEight() { puzzleType = kEightEightType; }

// ---------------------------------------------------------------------------
// Set-up

int CEightEight::AllowedIds(int mode, int stage, int* ids) {
  int n = 0;
  for (int id = 1; id <= 10; ++id) ids[n++] = id;
  // Stage mode adds a shape every ten stages; the last ten offer them all.
  static const int kAdded[] = {12, 20, 19, 13, 14, 15, 17, 18};
  if (mode == kGameModeStory) {
    ids[n++] = 12;
    ids[n++] = 20;
  } else if (mode == kGameModeStage && stage >= 91) {
    for (int id = 11; id <= kEightShapes; ++id) ids[n++] = id;
  } else if (mode == kGameModeStage && stage >= 11) {
    const int extra = std::min((stage - 1) / 10, static_cast<int>(sizeof kAdded / sizeof kAdded[0]));
    for (int i = 0; i < extra; ++i) ids[n++] = kAdded[i];
  }
  return n;
}

void CEightEight::MakeRandTable(int bag) {
  if (bag < 0 || bag > 1) return;
  randSize = AllowedIds(RulesGameMode(), RulesSelectedStage(), randTable[bag]);
  Shuffle(randTable[bag], randSize);
}

void CEightEight::MakeNextBlock() {
  for (int s = 0; s < kEightSlots; ++s) {
    int id = randSize > 0 ? randTable[randBag][randPos] : 1;
    if (++randPos >= randSize) {
      // The bag just emptied is refilled now; the other one is already shuffled.
      MakeRandTable(randBag);
      randPos = 0;
      randBag ^= 1;
    }
    slotPiece[s] = id;
    slotTurn[s] = rand() % kEightTurns;
  }
}

void CEightEight::SetScreenInfo() {
  const BoardPlace& l = PickPlace(kPlaces);
  PlaceBoard(l);
  const int side = static_cast<int>(kEightCols * Pitch());
  for (int s = 0; s < kEightSlots; ++s) {
    int* r = slotRect[s];
    if (!FullLayout()) {
      r[2] = r[3] = side / 3;
      r[0] = l.x + s * r[2];
      r[1] = l.y + side + 4;
    } else if (!g_bLandsCape) {
      r[2] = side / 3;
      r[3] = kPortraitSlotHeight;
      r[0] = l.x + s * r[2];
      r[1] = kPortraitSlotTop;
    } else if (g_GameOption[2] != 0) {
      // Right-handed, the buttons take the bottom right: the pieces stand
      // in a column beside the board.
      r[0] = kLandColumnLeft;
      r[1] = kLandColumnTop + s * kLandColumnStep;
      r[2] = kLandColumnWidth;
      r[3] = kLandColumnStep;
    } else {
      // Left-handed they take the bottom left, under that column.
      r[0] = APP_WIDTH - kLandRowRight - (kEightSlots - s) * kLandRowWidth;
      r[1] = kLandRowTop;
      r[2] = kLandRowWidth;
      r[3] = kLandRowHeight;
    }
  }
}

void CEightEight::PlaceStageCells() {
  PlaceEachStageCell([this](const _STAGECELL& c) {
    // A stage file is outside input: cells off the board or with a kind that
    // is neither a piece nor a stone are skipped.
    if (c.column < 0 || c.column >= kEightCols || c.row < 0 || c.row >= kEightRows) return;
    if (c.kind < 1 || c.kind > kEightShapes) return;
    const int a = std::clamp<int>(c.extra, 0, kMaxArmour);
    board[c.row][c.column] = c.kind == kEightStageStone ? kEightStone : c.kind;
    armour[c.row][c.column] = a;
    stageMark[c.row][c.column] = static_cast<uint8_t>(a + 1);
  });
}

void CEightEight::Init() {
  MakeRandTable(0);
  MakeRandTable(1);
  randBag = 0;
  randPos = 0;
  ZeroFill(effect, board, armour, stageMark, cellState, cellTimer, fadeCode, crackTimer,
           reinforceTimer);
  MakeNextBlock();
  engineState = kEightWait;
  stateTimer = 0;
  slideOffset = 0;
  StartAtRest();
  memset(&values, 0, sizeof(values));
  PlaceStageCells();
  if (boardIndex == 0) RulesOpen(1);
  SetScreenInfo();
  hammerMode = false;
  itemSlot = 0;
  CancelDrag();
  aiPhase = 0;
  RulesStartValue();
  if (boardIndex == 1) RulesSetVersusAi();
}

// ---------------------------------------------------------------------------
// Placing

int CEightEight::CheckFit(int id, int turn, int row, int col) const {
  const _EIGHTSHAPE& s = EightShape(id, turn);
  if (s.width == 0) return kFitOutside;
  bool overlap = false;
  for (int i = 0; i < s.height; ++i)
    for (int j = 0; j < s.width; ++j) {
      if (!s.mask[i * kEightMask + j]) continue;
      const int r = row + i, c = col + j;
      if (r < 0 || r >= kEightRows || c < 0 || c >= kEightCols) return kFitOutside;
      if (board[r][c] != 0) overlap = true;
    }
  return overlap ? kFitOverlap : kFitOk;
}

bool CEightEight::PieceFitsAnywhere(int id, int turn) const {
  const _EIGHTSHAPE& s = EightShape(id, turn);
  for (int r = 0; r + s.height <= kEightRows; ++r)
    for (int c = 0; c + s.width <= kEightCols; ++c)
      if (CheckFit(id, turn, r, c) == kFitOk) return true;
  return false;
}

bool CEightEight::CheckGameOver() const {
  // Only the orientations on offer count: turning is the player's move.
  for (int s = 0; s < kEightSlots; ++s)
    if (slotPiece[s] >= 1 && PieceFitsAnywhere(slotPiece[s], slotTurn[s])) return false;
  return true;
}

bool CEightEight::AllUsed() const {
  for (int s = 0; s < kEightSlots; ++s)
    if (slotPiece[s] >= 1) return false;
  return true;
}

int CEightEight::BoardSetCheck() {
  if (dragSlot < 0 || dragSlot >= kEightSlots || slotPiece[dragSlot] < 1) return 0;
  const int id = slotPiece[dragSlot], turn = slotTurn[dragSlot];
  if (CheckFit(id, turn, targetRow, targetCol) != kFitOk) return 0;
  const _EIGHTSHAPE& s = EightShape(id, turn);
  int placed = 0;
  for (int i = 0; i < s.height; ++i)
    for (int j = 0; j < s.width; ++j) {
      if (!s.mask[i * kEightMask + j]) continue;
      const int r = targetRow + i, c = targetCol + j;
      board[r][c] = id;
      armour[r][c] = 0;
      stageMark[r][c] = 0;
      fadeCode[r][c] = 0;
      cellState[r][c] = kCellPlaced;
      cellTimer[r][c] = 0;
      ++placed;
    }
  slotPiece[dragSlot] = -1;
  NoteMoveLanded();
  values.score() += placed;
  engineState = kEightPlaced;
  stateTimer = 0;
  PlayBoardSound(4);
  CancelDrag();
  return 1;
}

void CEightEight::ClearCellTo(int r, int c, int code) {
  fadeCode[r][c] = code;
  board[r][c] = 0;
  armour[r][c] = 0;
  stageMark[r][c] = 0;
  cellState[r][c] = kEightCellClearing;
  cellTimer[r][c] = 0;
  crackTimer[r][c] = 0;
}

int CEightEight::DestroyCheck() {
  bool fullRow[kEightRows], fullCol[kEightCols];
  int lines = 0;
  for (int c = 0; c < kEightCols; ++c) {
    fullCol[c] = true;
    for (int r = 0; r < kEightRows && fullCol[c]; ++r) fullCol[c] = board[r][c] != 0;
    lines += fullCol[c];
  }
  for (int r = 0; r < kEightRows; ++r) {
    fullRow[r] = true;
    for (int c = 0; c < kEightCols && fullRow[r]; ++c) fullRow[r] = board[r][c] != 0;
    lines += fullRow[r];
  }
  // Every line is handled on its own, columns first: a crossing cell is hit
  // twice (armour 1 there breaks and clears, and it counts twice).
  bool clear[kEightRows][kEightCols] = {};
  clearedCells = 0;
  auto hit = [&](int r, int c) {
    if (armour[r][c] > 0) {
      crackTimer[r][c] = 1;
      if (--armour[r][c] == 0) CreateEffect(kEightFxClear, c, r, kEightFxArmourBroken, 0, 0, 0);
      return;
    }
    values.Add(kGvColorCount + ColourIndex(board[r][c]), 1);
    clear[r][c] = true;
    ++clearedCells;
  };
  for (int c = 0; c < kEightCols; ++c)
    if (fullCol[c])
      for (int r = 0; r < kEightRows; ++r) hit(r, c);
  for (int r = 0; r < kEightRows; ++r)
    if (fullRow[r])
      for (int c = 0; c < kEightCols; ++c) hit(r, c);
  for (int r = 0; r < kEightRows; ++r)
    for (int c = 0; c < kEightCols; ++c)
      if (clear[r][c]) {
        CreateEffect(kEightFxClear, c, r, board[r][c], 0, 0, 0);
        ClearCellTo(r, c, board[r][c]);
      }

  values.Add(kGvClearCount + std::min(lines, kClearCountSlots - 1), 1);
  if (lines >= 1) PlayBoardSound(3);
  if (lines >= 2) values.Add(kGvClearCount + 1, lines);
  if (lines >= 3) values.Add(kGvClearCount + 2, std::max(1, lines / 2));
  if (lines >= 4) values.Add(kGvClearCount + 3, 1);

  // Five lines and more (a 3x3 piece can finish six) keep climbing past the
  // four-line values instead of reading past the tables.
  static const int kLineAttack[5] = {0, 0, 1, 2, 4};
  int& attack = values.attackPending();
  attack += lines <= 4 ? kLineAttack[lines] : kLineAttack[4] + 2 * (lines - 4);
  if (lines >= 2) RulesEffect(8, APP_WC, APP_HC, lines, 0, 0, 0);
  int points = lines <= 4 ? g_EightScoreTable[lines] : g_EightScoreTable[4] + 400 * (lines - 4);
  if (lines >= 1) {
    // A placement without lines ends the run (the caller resets combo); only
    // clears count in the combo tallies.
    const int k = values.combo();
    if (k >= 1) {
      RulesEffect(9, APP_WC, APP_HC, k, 0, 0, 0);
      attack += std::min(k / 2, 5);
      points += std::min(50 * k, kComboBonusMax);
    }
    values.Add(kGvComboCount + std::min(k, kComboCountSlots - 1), 1);
    values.combo() = k + 1;
  }
  values.score() += points + 8 * clearedCells;
  clearedCells = 0;
  return lines;
}

// ---------------------------------------------------------------------------
// One frame

void CEightEight::ProcessBoard() {
  for (int r = 0; r < kEightRows; ++r)
    for (int c = 0; c < kEightCols; ++c) {
      int& st = cellState[r][c];
      if (st != kEightCellIdle) {
        const int t = ++cellTimer[r][c];
        if ((st == kCellPlaced && t >= kPlacedFrames) || (st == kCellHit && t >= kHitFrames)) {
          st = kEightCellIdle;
        } else if (st == kEightCellClearing && t >= kClearFrames) {
          st = kEightCellIdle;
          fadeCode[r][c] = 0;
        }
      }
      StepCrack(crackTimer[r][c], board[r][c] != 0);
      StepReinforce(reinforceTimer[r][c]);
    }
}

void CEightEight::StartSlideIn() {
  MakeNextBlock();
  slideOffset = -APP_WIDTH;
  engineState = kEightSlideIn;
  stateTimer = 0;
}

void CEightEight::EndOfPlacement() {
  // The mission comes first: a placement that wins must not also lose
  // because no piece fits afterwards.
  if (RulesMissionMet()) {
    engineState = kEightMissionMet;
    return;
  }
  RulesAddDrop();
  if (AllUsed()) StartSlideIn();
  else if (CheckGameOver()) SetGameOver();
  else engineState = kEightWait;
}

void CEightEight::Process() {
  // A finger drag that missed frames (the pause menu, a window) lost its
  // release to them: the piece goes back rather than waiting for that finger.
  if (dragSlot >= 0 && !keyDrag && ((g_ProcTimer - lastProcessFrame) & 0xffff) > 1) CancelDrag();
  lastProcessFrame = g_ProcTimer;
  StepShake(kShakeFrames);
  ProcessEffect();
  ProcessBoard();
  switch (engineState) {
    case kEightWait:
      if (isComputer) ProcessAI();
      break;
    case kEightPlaced:
      if (++stateTimer < kPlacedFrames) break;
      stateTimer = 0;
      if (DestroyCheck() >= 1) {
        engineState = kEightClearing;
        SetAttack(false);
      } else {
        values.combo() = 0;
        if (!SetAttack(true)) EndOfPlacement();
      }
      break;
    case kEightClearing:
      if (++stateTimer < kClearFrames) break;
      stateTimer = 0;
      EndOfPlacement();
      break;
    case kEightSlideIn:
      slideOffset += g_bLandsCape ? 60 : 30;
      if (slideOffset < 0) break;
      slideOffset = 0;
      if (CheckGameOver()) SetGameOver();
      else engineState = kEightWait;
      break;
    case kEightAttack: {
      bool landing = false;
      for (int r = 0; r < kEightRows; ++r)
        for (int c = 0; c < kEightCols; ++c) landing |= cellState[r][c] == kCellHit;
      if (landing) break;
      dropAmount = 0;
      // The placement that took the damage still counts as one.
      EndOfPlacement();
      break;
    }
    default:
      break;
  }
}

// ---------------------------------------------------------------------------
// Attacks and stage events

bool CEightEight::SetAttack(bool send) { return SettleAttack(send, kEightAttack); }

void CEightEight::DemageCtrl() {
  int occupied[kEightRows * kEightCols], empty[kEightRows * kEightCols];
  int no = 0, ne = 0;
  for (int r = 0; r < kEightRows; ++r)
    for (int c = 0; c < kEightCols; ++c) {
      if (board[r][c] != 0) occupied[no++] = r * kEightCols + c;
      else empty[ne++] = r * kEightCols + c;
    }
  Shuffle(occupied, no);
  Shuffle(empty, ne);
  // Stage and story damage hit one cell a point, versus damage more.
  const int perPoint = RulesVersusMode() ? kEightVersusCellsPerPoint : 1;
  int left = std::clamp(dropAmount, 0, kEightRows * kEightCols) * perPoint;
  // Damage armours what is there first; the rest becomes stones.
  for (int i = 0; i < no && left > 0; ++i, --left) {
    const int r = occupied[i] / kEightCols, c = occupied[i] % kEightCols;
    armour[r][c] = std::min(armour[r][c] + 1, kMaxArmour);
    cellState[r][c] = kCellHit;
    cellTimer[r][c] = 0;
  }
  for (int i = 0; i < ne && left > 0; ++i, --left) {
    const int r = empty[i] / kEightCols, c = empty[i] % kEightCols;
    board[r][c] = kEightStone;
    armour[r][c] = 0;
    stageMark[r][c] = 0;
    fadeCode[r][c] = 0;
    cellState[r][c] = kCellHit;
    cellTimer[r][c] = 0;
  }
}

void CEightEight::MakeChainBlock(int count, int amount) {
  if (count < 1 || amount < 1) return;
  int occupied[kEightRows * kEightCols];
  int n = 0;
  for (int r = 0; r < kEightRows; ++r)
    for (int c = 0; c < kEightCols; ++c)
      if (board[r][c] != 0) occupied[n++] = r * kEightCols + c;
  // An empty board (every line just cleared) has nothing to reinforce.
  if (n == 0) return;
  Shuffle(occupied, n);
  for (int i = 0; i < std::min(count, n); ++i) {
    const int r = occupied[i] / kEightCols, c = occupied[i] % kEightCols;
    armour[r][c] = std::min(armour[r][c] + amount, kMaxArmour);
    reinforceTimer[r][c] = 1;
  }
}

// ---------------------------------------------------------------------------
// Items

bool CEightEight::Waiting() const {
  return engineState == kEightWait && dragSlot < 0 && !hammerMode && !isComputer;
}

void CEightEight::TurnPieces() {
  for (int s = 0; s < kEightSlots; ++s) slotTurn[s] = (slotTurn[s] + 1) % kEightTurns;
  if (dragSlot >= 0) CheckMoveBlockInfo();
}

bool CEightEight::UseItem(int slot) {
  // Items act only between placements: mid-placement a replace would skip
  // that placement's checks, and mid-drag it would swap the piece in hand.
  if (slot < kItemTurn || slot > kItemHammer || !Waiting() || g_EightItemCnt[slot] < 1) return false;
  SpendItem(static_cast<ItemId>(kItemEightTurn + slot));
  const int cx = static_cast<int>(CellX(kEightCols / 2)), cy = static_cast<int>(CellY(kEightRows / 2));
  switch (slot) {
    case kItemTurn:
      TurnPieces();
      CreateEffect(kEightFxTurn, cx, cy, 0, 0, 0, 0);
      break;
    case kItemReplace:
      CreateEffect(kEightFxReplace, cx, cy, 0, 0, 0, 0);
      StartSlideIn();
      break;
    default:
      hammerMode = true;
      hammerRow = hammerCol = kEightRows / 2 - 1;
      break;
  }
  return true;
}

void CEightEight::HammerStrike(int row, int col) {
  // The 2x2 area is moved inside the board, and only blocks are struck.
  const int r0 = std::clamp(row, 0, kEightRows - 2), c0 = std::clamp(col, 0, kEightCols - 2);
  bool broke = false;
  for (int r = r0; r < r0 + 2; ++r)
    for (int c = c0; c < c0 + 2; ++c) {
      CreateEffect(kEightFxHammer, c, r, r == r0 && c == c0, 0, 0, 0);
      if (board[r][c] == 0) continue;
      broke = true;
      if (armour[r][c] > 0) {
        crackTimer[r][c] = 1;
        if (--armour[r][c] == 0) CreateEffect(kEightFxClear, c, r, kEightFxArmourBroken, 0, 0, 0);
        continue;
      }
      values.Add(kGvColorCount + ColourIndex(board[r][c]), 1);
      CreateEffect(kEightFxClear, c, r, board[r][c], 0, 0, 0);
      ClearCellTo(r, c, board[r][c]);
    }
  hammerMode = false;
  shakeCnt = 1;
  if (broke) PlayBoardSound(3);
  // Cleared colours count at once: a colour mission the hammer finishes is won now.
  if (RulesMissionMet()) engineState = kEightMissionMet;
}

// ---------------------------------------------------------------------------
// Game over and continue

void CEightEight::SetGameOver() {
  engineState = kEightGameOver;
  stateTimer = 0;
  CancelDrag();
  hammerMode = false;
  RulesGameOver();
}

int CEightEight::SetContinue() {
  if (engineState != kEightGameOver) return 0;
  for (int r = 0; r < kEightRows; ++r)
    for (int c = 0; c < kEightCols; ++c) {
      if (board[r][c] == 0) continue;
      if (stageMark[r][c] == 0) {
        CreateEffect(kEightFxClear, c, r, board[r][c], 0, 0, 0);
        ClearCellTo(r, c, board[r][c]);
      } else {
        armour[r][c] = stageMark[r][c] - 1;
        reinforceTimer[r][c] = 1;
      }
    }
  values.combo() = 0;
  shakeCnt = 0;
  boardOffsetX = shakeBaseX;
  endTimer = 0;
  endSweepDone = false;
  aiPhase = 0;
  RulesContinue();
  StartSlideIn();
  RulesResetTimer();
  return 1;
}

// ---------------------------------------------------------------------------
// Messages and effects

void CEightEight::OnAction(int kind) {
  switch (kind) {
    case kCtrlRotate:
      if (engineState == kEightWait && !hammerMode) TurnPieces();
      break;
    case kCtrlAction6:
      UseItem(itemSlot);
      break;
    case kCtrl88Replace:
      UseItem(kItemReplace);
      break;
    case kCtrl88Hammer:
      UseItem(kItemHammer);
      break;
    default:
      break;
  }
}

void CEightEight::OnOrientation() {
  // The finger's place means another cell now: the piece goes back.
  CancelDrag();
  SetScreenInfo();
}

int CEightEight::OnCursorKey(int key) {
  // Taken whatever the state, so the keys never fall through to the
  // falling-piece controls.
  KeyPress(key);
  return 1;
}

void CEightEight::ProcessEffect() {
  for (int i = 0; i < kEngineEffectSlots; ++i) {
    int* e = effect[i];
    if (e[0] == 0) continue;
    const int life = e[0] == kEightFxClear ? FIXFRAME / 2 : FIXFRAME;
    if (++e[1] >= life) e[0] = 0;
  }
  // The end sweep runs here because this is the step the match keeps calling
  // while its windows are open.
  StepEndSweep(kEightRows, 4, [this] { return FirstFilledRow(&board[0][0], kEightRows, kEightCols); });
}
