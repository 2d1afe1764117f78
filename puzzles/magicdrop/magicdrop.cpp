// The magic-drop rules: the stage map and the rows pushed in from the top,
// pulling the lowest run of a column into the hand and throwing it back up,
// vertical runs with their flood fill, magical items and special blocks,
// blocks rising into the gaps with chains, attacks and damage rows, game
// over and continue. One state machine advanced once a frame.
#include "puzzles/magicdrop/magicdrop.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "util/frame_values.h"
#include "util/util.h"

namespace {

constexpr int kPushFrames = 6;       // a pushed row settles, one damage row drops
constexpr int kShakeFrames = 20;
constexpr int kRepeatDelay = 15;     // frames a held move waits; then it repeats every second frame
constexpr int kOpeningStep = 9;      // units the start board slides in per frame
constexpr int kComboCountSlots = 50;
constexpr int kMaxDrop = kMagicRows;  // more damage rows than this end the game anyway
constexpr int kClearCountSlots = 20;
constexpr int kAttackClear = 7;      // blocks cleared at once that earn an attack point
// Board units: a cell (row, column) sits at (140 + 57 column, 74 + 57 row).
constexpr int kBoardLeft = 140, kBoardTop = 74;
constexpr int kShotStart = kBoardTop + kMagicCell * kMagicRows;  // the bottom edge of row 14
constexpr float kHandY = 872;  // pulled blocks reach the player here

// Bonus by combo length (entry 0 unused): 0, 8, 16, 32, 64, 96, then +32.
constexpr int kComboScore[24] = {0,   8,   16,  32,  64,  96,  128, 160, 192, 224, 256, 288,
                                 320, 352, 384, 416, 448, 480, 512, 544, 576, 608, 640, 672};
// Multiplier by the number of colours cleared at once.
constexpr int kColourBonus[kMagicColours + 1] = {0, 0, 3, 6, 12, 24};

constexpr int EDGE_CHECKX[4] = {0, 1, 0, -1};
constexpr int EDGE_CHECKY[4] = {-1, 0, 1, 0};

// The well's top left sits 138 x 129 board units from the board origin.
constexpr int kWellLeft = 138, kWellTop = 129;
// Each place is the top left of the 403 x 855 well at that scale.
constexpr BoardPlaces kPlaces = {
    {0.8f, 461, 18}, {0.48f, 1014, 28}, {1.0f, kWellLeft, kWellTop}, {0.35f, 562, 600}, {0.26f, 582, 100}};

bool InGrid(int r, int c) { return r >= 0 && r < kMagicRows && c >= 0 && c < kMagicCols; }
bool IsColour(int code) { return code >= 1 && code <= kMagicColours; }

}  // namespace

CMagicDrop::CMagicDrop() { puzzleType = kMagicDropType; }

// ---------------------------------------------------------------------------
// Set-up

int CMagicDrop::RandomColour() const { return rand() % kMagicColours + 1; }

void CMagicDrop::SetScreenInfo() {
  const BoardPlace& l = PickPlace(kPlaces);
  boardScale = l.scale;
  boardOffsetX = static_cast<int>(l.x - kWellLeft * l.scale);
  boardOffsetY = static_cast<int>(l.y - kWellTop * l.scale);
  shakeBaseX = boardOffsetX;
}

void CMagicDrop::WellOrigin(float* x, float* y) const {
  // From the table rather than the offsets, which are whole pixels.
  const BoardPlace& l = PickPlace(kPlaces);
  *x = l.x + static_cast<float>(boardOffsetX - shakeBaseX);
  *y = static_cast<float>(l.y);
}

float CMagicDrop::CellX(int col) const {
  float x, y;
  WellOrigin(&x, &y);
  return x + boardScale * (kBoardLeft - kWellLeft + kMagicCell * col);
}

float CMagicDrop::CellY(int row) const {
  float x, y;
  WellOrigin(&x, &y);
  return y + boardScale * (kBoardTop - kWellTop + kMagicCell * row);
}

void CMagicDrop::LoadStageMap() {
  memset(stageMap, 0, sizeof stageMap);
  memset(stageArmour, 0, sizeof stageArmour);
  stageRows = 0;
  nextStageRow = 0;
  const _STAGEDATA* st = RulesStage();
  if (!st || !st->cells || st->cellCount <= 0) return;
  // A stage file is outside input: cells off the seven columns, with a code
  // this rule set has no block for, or a negative row are skipped instead of
  // written past a stage row.
  auto valid = [](const _STAGECELL& c) {
    return c.column >= 0 && c.column < kMagicCols && c.row >= 0 && c.row < kMagicStageRows &&
           c.kind >= 1 && c.kind <= kMagicSpecial;
  };
  int top = -1;
  for (int i = 0; i < st->cellCount; i++)
    if (valid(st->cells[i])) top = std::max<int>(top, st->cells[i].row);
  if (top < 0) return;
  stageRows = top + 1;
  for (int i = 0; i < st->cellCount; i++) {
    const _STAGECELL& c = st->cells[i];
    if (!valid(c)) continue;
    // The picture's bottom row feeds first.
    stageMap[top - c.row][c.column] = c.kind;
    stageArmour[top - c.row][c.column] = static_cast<int8_t>(std::clamp<int>(c.extra, 0, kMagicMaxArmour));
  }
}

void CMagicDrop::MakeStartBoard() {
  for (int r = startRows; r >= 0; r--) {
    bool fromStage = false;
    if (nextStageRow < stageRows) {
      const int s = nextStageRow++;
      for (int c = 0; c < kMagicCols; c++) fromStage |= stageMap[s][c] != 0;
      if (fromStage)
        for (int c = 0; c < kMagicCols; c++) {
          board[r][c] = stageMap[s][c];
          armour[r][c] = stageArmour[s][c];
        }
    }
    if (!fromStage)
      for (int c = 0; c < kMagicCols; c++) {
        board[r][c] = RandomColour();
        armour[r][c] = 0;
      }
  }
}

void CMagicDrop::Init() {
  RulesResetTimer();
  memset(effect, 0, sizeof effect);
  memset(board, 0, sizeof board);
  memset(armour, 0, sizeof armour);
  memset(cellState, 0, sizeof cellState);
  memset(cellTimer, 0, sizeof cellTimer);
  memset(chainTag, 0, sizeof chainTag);
  memset(crackTimer, 0, sizeof crackTimer);
  memset(reinforceTimer, 0, sizeof reinforceTimer);
  memset(&values, 0, sizeof values);
  memset(deferred, 0, sizeof deferred);
  memset(checkCount, 0, sizeof checkCount);
  deferredCount = 0;
  deferFlag = 0;
  chainTagCounter = 1;
  playerColumn = 3;
  handColour = handCount = 0;
  pullColour = pullCount = 0;
  shotColour = shotCount = 0;
  throwTimer = 0;
  pushTimer = 0;
  StartAtRest();
  soundPending = false;
  aiState = kAiReplan;
  aiStep = 0;
  memset(&aiPlan, 0, sizeof aiPlan);

  const _STAGEDATA* st = RulesStage();
  startRows = st && st->engineParam > 0 ? st->engineParam : 3;
  // Rows 0..startRows are filled; the bottom row must stay free.
  startRows = std::min(startRows, kMagicLastRow - 2);
  LoadStageMap();
  MakeStartBoard();

  engineState = kMagicOpening;
  stateTimer = 0;
  if (boardIndex == 0) RulesOpen(1);
  SetScreenInfo();
  RulesStartValue();
}

// ---------------------------------------------------------------------------
// Cells

void CMagicDrop::ResetCell(int r, int c) {
  ZeroCell(r, c, board, armour, cellTimer, chainTag, crackTimer, reinforceTimer);
  cellState[r][c] = kCellIdle;
}

void CMagicDrop::MoveCell(int fr, int fc, int tr, int tc) {
  CopyCell(fr, fc, tr, tc, board, armour, cellState, cellTimer, chainTag, crackTimer, reinforceTimer);
  ResetCell(fr, fc);
}

bool CMagicDrop::RowHasBlock(int row) const {
  if (row < 0 || row >= kMagicRows) return false;
  for (int c = 0; c < kMagicCols; c++)
    if (board[row][c] != 0) return true;
  return false;
}

int CMagicDrop::LandingRow(int column) const {
  if (column < 0 || column >= kMagicCols) return 1;
  for (int r = kMagicLastRow; r >= 1; r--)
    if (board[r][column] != 0) return r + 1;
  return 1;
}

int CMagicDrop::CountEmptyBelow(int column) const {
  return kMagicRows - LandingRow(column);
}

bool CMagicDrop::BoardSettled() const {
  for (int r = 0; r < kMagicRows; r++)
    for (int c = 0; c < kMagicCols; c++)
      if (cellState[r][c] == kCellClearing || cellState[r][c] == kCellRising || chainTag[r][c] != 0)
        return false;
  return true;
}

bool CMagicDrop::ActionsAllowed() const {
  return engineState != kMagicOpening && engineState != kMagicMissionMet &&
         engineState != kMagicGameOver && !Pulling();
}

// A push in the middle of a damage drop would end the drop (the push state
// takes over), so only the drop itself pushes then.
bool CMagicDrop::PushAllowed() const {
  return engineState == kMagicPlay || engineState == kMagicPushed;
}

// ---------------------------------------------------------------------------
// Pushing rows

void CMagicDrop::MakeNewLineBoard() {
  pushTimer = 0;
  // Every per-cell grid moves with the blocks: chain tags, timers and the
  // waiting throws would otherwise point one row above their blocks.
  for (int r = kMagicLastRow; r >= 1; r--)
    for (int c = 0; c < kMagicCols; c++) MoveCell(r - 1, c, r, c);
  for (int i = 0; i < deferredCount; i++) deferred[i].row++;
  bool fromStage = false;
  if (nextStageRow < stageRows) {
    const int s = nextStageRow++;
    for (int c = 0; c < kMagicCols; c++) {
      board[0][c] = stageMap[s][c];
      armour[0][c] = stageArmour[s][c];
      fromStage |= stageMap[s][c] != 0;
    }
  }
  // An empty stage row stands for seven random colours, as it does on the
  // start board: a hole across the top would only wait for the next clear.
  if (!fromStage)
    for (int c = 0; c < kMagicCols; c++) {
      board[0][c] = RandomColour();
      armour[0][c] = 0;
    }
  if (engineState != kMagicDamage) {
    engineState = kMagicPushed;
    stateTimer = 0;
  }
  RulesAddDrop();
}

// ---------------------------------------------------------------------------
// Pull and throw

int CMagicDrop::CheckDrop(int column) {
  if (column < 0 || column >= kMagicCols) return handColour;
  if (ShotFlying() && shotColumn == column && (handCount == 0 || handColour == shotColour)) {
    // Caught on its way up: the blocks come back down into the hand.
    pullColour = shotColour;
    pullCount = shotCount;
    pullColumn = column;
    pullY = shotY + kMagicCell * (shotCount - 1);
    handColour = shotColour;
    shotCount = 0;
    return handColour;
  }
  for (int r = kMagicLastRow; r >= 1; r--) {
    const int code = board[r][column];
    if (code == kMagicEmpty) continue;
    const int st = cellState[r][column];
    // Blocks on the move, armoured blocks, items and special blocks stop
    // the pull; only plain colours come into the hand.
    if (st == kCellClearing || st == kCellRising || armour[r][column] > 0 || !IsColour(code))
      return handColour;
    if (handCount > 0 && code != handColour) return handColour;
    int n = 0, rr = r;
    while (rr >= 1 && board[rr][column] == code && armour[rr][column] == 0 &&
           cellState[rr][column] != kCellClearing && cellState[rr][column] != kCellRising) {
      ResetCell(rr, column);
      n++;
      rr--;
    }
    if (rr >= 1 && board[rr][column] != 0)
      for (int s = rr; s >= 1 && board[s][column] != 0; s--)
        if (cellState[s][column] == kCellIdle || cellState[s][column] == kCellBumped) {
          cellState[s][column] = kCellShaken;
          cellTimer[s][column] = 0;
        }
    pullColour = code;
    pullCount = n;
    pullColumn = column;
    pullY = static_cast<float>(kBoardTop + kMagicCell * r);
    handColour = code;
    return handColour;
  }
  return handColour;
}

bool CMagicDrop::CheckShoot(int column) {
  if (handCount <= 0 || ShotFlying() || column < 0 || column >= kMagicCols) return false;
  shotColour = handColour;
  shotCount = handCount;
  shotColumn = column;
  const int k = std::min(handCount, CountEmptyBelow(column));
  shotY = static_cast<float>(kShotStart - kMagicCell * k);
  handColour = handCount = 0;
  throwTimer = 8;
  return true;
}

int CMagicDrop::ProcessMoveBlock() {
  int result = 0;
  if (Pulling()) {
    pullY += kMagicCell;
    if (pullY >= kHandY) {
      handCount += pullCount;
      pullCount = 0;
    }
  }
  if (throwTimer > 0) throwTimer--;
  if (ShotFlying()) {
    // The column can change under the shot (pushes, rising blocks), so the
    // landing row is looked up on every step.
    const int land = LandingRow(shotColumn);
    shotY -= kMagicCell;
    if (shotY <= kBoardTop + kMagicCell * land) {
      Land();
      result = landing.result;
    }
  }
  return result;
}

void CMagicDrop::Land() {
  NoteMoveLanded();  // a throw; a pull only fills the hand
  const int col = shotColumn, colour = shotColour, n = shotCount;
  const int row = LandingRow(col);
  shotCount = 0;
  landing = {col, row, 0, colour, 0, false};
  int m = 0;
  for (int r = row - 1; r >= 1 && board[r][col] == colour && cellState[r][col] != kCellClearing; r--)
    m++;
  const bool match = m + n >= 3;
  int overflow = 0;
  for (int i = 0; i < n; i++) {
    const int r = row + i;
    if (r > kMagicLastRow) {
      overflow++;
      continue;
    }
    ResetCell(r, col);
    board[r][col] = colour;
  }
  landing.overflow = overflow;
  if (!match && row + n - 1 > kMagicLastRow - 1) {
    SetGameOver();
    return;
  }
  for (int r = row - 1; r >= 1; r--) {
    if (board[r][col] == 0) continue;
    int& st = cellState[r][col];
    if (st == kCellClearing || st == kCellRising) continue;
    if (board[r][col] == kMagicLock) {
      st = kCellClearing;
      cellTimer[r][col] = 0;
      values.Add(kGvColorCount + kMagicLock, 1);
      CreateEffect(kMagicFxClear, col, r, kMagicLock, 0, 0, 0);
      landing.brokeLock = true;
    } else {
      st = kCellBumped;
      cellTimer[r][col] = 0;
    }
  }
  landing.result = match ? 1 : 3;
}

// ---------------------------------------------------------------------------
// Clearing

void CMagicDrop::StartClearSequence() {
  if (deferFlag == 0) deferFlag = 1;
}

void CMagicDrop::ClearMember(int r, int c, bool* any) {
  if (!InGrid(r, c) || r < 1 || board[r][c] == 0) return;
  if (cellState[r][c] == kCellClearing) return;  // already counted by an earlier check
  if (armour[r][c] > 0) {
    crackTimer[r][c] = 1;
    if (--armour[r][c] == 0) CreateEffect(kMagicFxClear, c, r, kMagicFxArmour, 0, 0, 0);
    return;
  }
  cellState[r][c] = kCellClearing;
  cellTimer[r][c] = 0;
  chainTag[r][c] = 0;
  newlyCleared[r][c] = 1;
  CreateEffect(kMagicFxClear, c, r, board[r][c], 0, 0, 0);
  *any = true;
}

bool CMagicDrop::CheckDestroy(int column, int row, int overflow, int colour) {
  if (column < 0 || column >= kMagicCols || row < 1 || row > kMagicRows) return false;
  overflow = std::max(0, overflow);
  auto free = [this](int r, int c) {
    return cellState[r][c] != kCellClearing && cellState[r][c] != kCellRising;
  };
  if (colour == 0) {
    if (row > kMagicLastRow || !free(row, column)) return false;
    colour = board[row][column];
  }
  if (!IsColour(colour)) return false;

  // The vertical run through the cell, the blocks past the bottom row included.
  int count = overflow, top = -1;
  for (int r = row; r <= kMagicLastRow && board[r][column] == colour && free(r, column); r++) {
    if (top < 0) top = r;
    count++;
  }
  if (top == row || row > kMagicLastRow)
    for (int r = row - 1; r >= 1 && board[r][column] == colour && free(r, column); r--) {
      top = r;
      count++;
    }
  if (count < 3) return false;

  memset(newlyCleared, 0, sizeof newlyCleared);
  memset(checkCount, 0, sizeof checkCount);
  bool any = false;

  // Flood fill of the run's colour from its top.
  if (top >= 1) {
    int stack[kMagicRows * kMagicCols][2];
    bool seen[kMagicRows][kMagicCols] = {};
    int n = 0;
    stack[n][0] = top, stack[n][1] = column, n++;
    seen[top][column] = true;
    while (n > 0) {
      n--;
      const int r = stack[n][0], c = stack[n][1];
      ClearMember(r, c, &any);
      for (int d = 0; d < 4; d++) {
        const int nr = r + EDGE_CHECKY[d], nc = c + EDGE_CHECKX[d];
        if (!InGrid(nr, nc) || nr < 1 || seen[nr][nc]) continue;
        if (board[nr][nc] != colour || !free(nr, nc)) continue;
        seen[nr][nc] = true;
        stack[n][0] = nr, stack[n][1] = nc, n++;
      }
    }
  }

  // An item directly above the run, inside the well.
  const int above = top - 1;
  if (top >= 2 && free(above, column)) {
    const int item = board[above][column];
    if (item == kMagicWipe) {
      ClearMember(above, column, &any);
      for (int r = 1; r < kMagicRows; r++)
        for (int c = 0; c < kMagicCols; c++)
          if (board[r][c] == colour && free(r, c)) ClearMember(r, c, &any);
    } else if (item == kMagicPaint) {
      // The item is painted, not cleared: it and its kind join the colour.
      for (int r = 1; r < kMagicRows; r++)
        for (int c = 0; c < kMagicCols; c++)
          if (board[r][c] == kMagicPaint && free(r, c)) board[r][c] = colour;
    } else if (item == kMagicRowBomb || item == kMagicColumnBomb) {
      bool rows[kMagicRows] = {}, cols[kMagicCols] = {};
      if (item == kMagicRowBomb) rows[above] = true;
      else cols[column] = true;
      // Row bombs in a swept column and column bombs in a swept row add
      // their own lines, until no new line is added.
      for (bool grew = true; grew;) {
        grew = false;
        for (int r = 1; r < kMagicRows; r++)
          for (int c = 0; c < kMagicCols; c++) {
            if (!free(r, c)) continue;
            if (rows[r] && board[r][c] == kMagicColumnBomb && !cols[c]) cols[c] = grew = true;
            if (cols[c] && board[r][c] == kMagicRowBomb && !rows[r]) rows[r] = grew = true;
          }
      }
      for (int r = 1; r < kMagicRows; r++)
        if (rows[r]) CreateEffect(kMagicFxRowSweep, 0, r, 0, 0, 0, 0);
      for (int c = 0; c < kMagicCols; c++)
        if (cols[c]) CreateEffect(kMagicFxColumnSweep, c, 0, 0, 0, 0, 0);
      for (int r = 1; r < kMagicRows; r++)
        for (int c = 0; c < kMagicCols; c++)
          if (rows[r] || cols[c]) ClearMember(r, c, &any);
    }
  }

  // Counting: only the cells this check marked, so a cell still clearing
  // from an earlier check is not counted twice; each special block next to
  // them is hit once.
  bool hit[kMagicRows][kMagicCols] = {};
  uint8_t source[kMagicRows][kMagicCols];
  int specials = 0;
  for (int r = 1; r < kMagicRows; r++)
    for (int c = 0; c < kMagicCols; c++) {
      if (!newlyCleared[r][c]) continue;
      const int code = board[r][c];
      if (code == kMagicSpecial) {
        specials++;  // swept away by a bomb
        continue;
      }
      if (code >= 0 && code < kMagicCodes) checkCount[code]++;
    }
  // A special block broken by a hit does not hit its own neighbours.
  memcpy(source, newlyCleared, sizeof source);
  for (int r = 1; r < kMagicRows; r++)
    for (int c = 0; c < kMagicCols; c++) {
      if (!source[r][c]) continue;
      for (int d = 0; d < 4; d++) {
        const int nr = r + EDGE_CHECKY[d], nc = c + EDGE_CHECKX[d];
        if (!InGrid(nr, nc) || nr < 1 || hit[nr][nc]) continue;
        if (board[nr][nc] != kMagicSpecial || !free(nr, nc)) continue;
        hit[nr][nc] = true;
        const bool armoured = armour[nr][nc] > 0;  // then it only loses one
        ClearMember(nr, nc, &any);
        if (!armoured) specials++;
      }
    }
  // Overflow blocks only complete the run: they never reached the board, so
  // they are not counted as cleared cells.
  values.Add(kGvColorCount + kMagicSpecial, specials);

  int cleared = 0, distinct = 0, multiplier = 0;
  for (int code = 1; code < kMagicSpecial; code++) {
    cleared += checkCount[code];
    values.Add(kGvColorCount + code, checkCount[code]);
    if (IsColour(code) && checkCount[code] > 0) {
      distinct++;
      if (checkCount[code] >= 5) multiplier += std::min(checkCount[code] - 3, 10);
    }
  }
  multiplier += kColourBonus[distinct];
  const int k = values.combo();
  if (k > 0) multiplier += kComboScore[std::min(k, 23)];
  multiplier = std::clamp(multiplier, 1, 999);
  if (cleared > 0) {
    values.score() += cleared * multiplier * 10;
    values.Add(kGvClearCount + std::min(cleared, kClearCountSlots - 1), 1);
    if (cleared >= kAttackClear) {
      values.attackPending()++;
      // The banner shows the blocks cleared at once, the number the tip asks for.
      RulesEffect(8, APP_WC, APP_HC, cleared, 0, 0, 0);
    }
  }
  if (any) {
    StartClearSequence();
    soundPending = true;
  }
  return any;
}

// ---------------------------------------------------------------------------
// One frame of the cells

void CMagicDrop::StepCells(bool emptied[kMagicCols]) {
  // Top down, so a block rising into the row above never lands on a block
  // that has not moved yet this frame.
  for (int r = 0; r < kMagicRows; r++)
    for (int c = 0; c < kMagicCols; c++) {
      StepReinforce(reinforceTimer[r][c]);
      if (board[r][c] == 0) {
        cellState[r][c] = kCellIdle;
        crackTimer[r][c] = 0;
        continue;
      }
      StepCrack(crackTimer[r][c], true);
      switch (cellState[r][c]) {
        case kCellClearing:
          if (++cellTimer[r][c] >= kMagicClearFrames) {
            ResetCell(r, c);
            emptied[c] = true;
          }
          break;
        case kCellBumped:
        case kCellShaken:
          if (++cellTimer[r][c] >= kMagicBumpFrames) {
            cellState[r][c] = kCellIdle;
            cellTimer[r][c] = 0;
          }
          break;
        case kCellRising:
          if (++cellTimer[r][c] < kMagicRiseFrames) break;
          if (r - 1 >= 1 && board[r - 1][c] == 0) {
            MoveCell(r, c, r - 1, c);
            for (int i = 0; i < deferredCount; i++)
              if (deferred[i].column == c && deferred[i].row == r) deferred[i].row = r - 1;
            // Keep rising while the cell above is free or rising itself, so
            // a group moves as one.
            const bool go = r - 2 >= 1 && (board[r - 2][c] == 0 || cellState[r - 2][c] == kCellRising);
            cellState[r - 1][c] = go ? kCellRising : kCellIdle;
            cellTimer[r - 1][c] = 0;
          } else {
            const bool go = r - 1 >= 1 && cellState[r - 1][c] == kCellRising;
            cellState[r][c] = go ? kCellRising : kCellIdle;
            cellTimer[r][c] = 0;
          }
          break;
        default:
          break;
      }
    }
}

void CMagicDrop::StartRising(const bool emptied[kMagicCols]) {
  for (int c = 0; c < kMagicCols; c++) {
    if (!emptied[c]) continue;
    for (int r = 1; r < kMagicLastRow; r++) {
      if (board[r][c] != 0) continue;
      // The blocks under this gap, down to the next gap or moving cell,
      // rise as one group with one tag.
      int s = r + 1;
      bool tagged = false;
      while (s <= kMagicLastRow && board[s][c] != 0 && cellState[s][c] != kCellClearing &&
             cellState[s][c] != kCellRising) {
        cellState[s][c] = kCellRising;
        cellTimer[s][c] = 0;
        chainTag[s][c] = chainTagCounter;
        tagged = true;
        s++;
      }
      if (tagged) chainTagCounter++;
      r = s - 1;
    }
  }
}

bool CMagicDrop::CheckChains() {
  int tops[kMagicRows * kMagicCols][2];
  int n = 0;
  for (int r = 1; r < kMagicRows; r++)
    for (int c = 0; c < kMagicCols; c++) {
      if (cellState[r][c] == kCellRising) return false;
      const int t = chainTag[r][c];
      if (t != 0 && (r == 1 || chainTag[r - 1][c] != t)) tops[n][0] = r, tops[n][1] = c, n++;
    }
  if (n == 0) return false;
  memset(chainTag, 0, sizeof chainTag);
  chainTagCounter = 1;
  bool chained = false;
  for (int i = 0; i < n; i++)
    if (CheckDestroy(tops[i][1], tops[i][0], 0, 0)) chained = true;
  if (!chained) return false;
  int& combo = values.combo();
  combo++;
  values.attackPending()++;
  RulesEffect(9, APP_WC, APP_HC, combo, 0, 0, 0);
  values.Add(kGvComboCount + std::min(combo, kComboCountSlots - 1), 1);
  return true;
}

void CMagicDrop::Settle() {
  while (deferredCount > 0) {
    const _MAGICDEFER d = deferred[0];
    for (int i = 1; i < deferredCount; i++) deferred[i - 1] = deferred[i];
    deferredCount--;
    values.combo() = 0;
    if (CheckDestroy(d.column, d.row, d.overflow, d.colour)) {
      deferFlag = deferredCount > 0 ? 2 : 1;
      SetAttack();
      return;
    }
  }
  deferFlag = 0;
  if (engineState == kMagicGameOver) return;
  if (RulesMissionMet()) {
    // A won board takes no more damage rows.
    engineState = kMagicMissionMet;
    return;
  }
  SetAttack();
}

bool CMagicDrop::ProcessBoard() {
  bool emptied[kMagicCols] = {};
  StepCells(emptied);
  StartRising(emptied);
  const bool chain = CheckChains();
  if (deferFlag != 0 && BoardSettled()) Settle();
  return chain;
}

// ---------------------------------------------------------------------------
// Attacks, damage and stage events

// Sends what this board built up and drops what it received: each damage
// point pushes one row, the first at once.
void CMagicDrop::SetAttack() {
  if (engineState == kMagicOpening || engineState == kMagicMissionMet ||
      engineState == kMagicGameOver)
    return;
  SendAttack();
  int& damage = values.damagePending();
  if (damage <= 0) return;
  if (engineState == kMagicDamage) {
    // Rows still to drop stay; the new damage comes after them.
    dropAmount = std::min(dropAmount + damage, kMaxDrop);
    damage = 0;
    return;
  }
  TakeDamage();
  dropAmount = std::min(dropAmount, kMaxDrop);
  engineState = kMagicDamage;
  stateTimer = 0;
  MakeNewLineBoard();
  RulesDamageAction();
}

void CMagicDrop::MakeChainBlock(int count, int amount) {
  if (count < 1) return;
  const int add = std::max(1, amount);
  int cand[kMagicCols], n = 0;
  for (int c = 0; c < kMagicCols; c++)
    if (board[1][c] != 0 && cellState[1][c] != kCellClearing) cand[n++] = c;
  if (n == 0) return;
  if (n > 1)
    for (int i = 0; i < kSwapShuffles; i++) std::swap(cand[rand() % n], cand[rand() % n]);
  for (int i = 0; i < std::min(count, n); i++) {
    const int c = cand[i];
    armour[1][c] = std::min(armour[1][c] + add, kMagicMaxArmour);
    reinforceTimer[1][c] = 1;
  }
}

void CMagicDrop::MakeMagicalItem(int slot, int count) {
  if (slot < 0 || slot >= kStageEvents || count < 1) return;
  int cand[kMagicCols], n = 0;
  // Only colour blocks turn into items; an empty cell stays empty.
  for (int c = 0; c < kMagicCols; c++)
    if (IsColour(board[0][c]) && cellState[0][c] != kCellClearing) cand[n++] = c;
  if (n == 0) return;
  if (n > 1)
    for (int i = 0; i < kSwapShuffles; i++) std::swap(cand[rand() % n], cand[rand() % n]);
  for (int i = 0; i < std::min(count, n); i++) {
    board[0][cand[i]] = kMagicWipe + slot;
    armour[0][cand[i]] = 0;
  }
}

// ---------------------------------------------------------------------------
// Game over and continue

void CMagicDrop::SetGameOver() {
  if (engineState == kMagicGameOver) return;
  engineState = kMagicGameOver;
  stateTimer = 0;
  keyLeft = keyRight = keyDown = false;
  RulesGameOver();
}

int CMagicDrop::SetContinue() {
  // Only a board that is over can continue.
  if (engineState != kMagicGameOver) return 0;
  bool any = false;
  for (int r = startRows + 1; r < kMagicRows; r++)
    for (int c = 0; c < kMagicCols; c++) {
      const int code = board[r][c];
      if (code == 0 || cellState[r][c] == kCellClearing) continue;
      // Armour keeps a block, except in the last rows, where it would end the
      // game again with the first push.
      if (armour[r][c] > 0 && r < kMagicLastRow - 2) continue;
      // A special block taken away here still counts, so a mission to clear
      // them all stays within reach.
      if (code == kMagicSpecial) values.Add(kGvColorCount + kMagicSpecial, 1);
      armour[r][c] = 0;
      cellState[r][c] = kCellClearing;
      cellTimer[r][c] = 0;
      chainTag[r][c] = 0;
      CreateEffect(kMagicFxClear, c, r, code, 0, 0, 0);
      any = true;
    }
  deferredCount = 0;
  deferFlag = any ? 1 : 0;
  shotCount = 0;
  if (Pulling()) {
    handCount += pullCount;
    pullCount = 0;
  }
  pushTimer = 0;
  return ContinueBoard([this] {
    engineState = kMagicPlay;
    stateTimer = 0;
    aiState = kAiReplan;
  });
}

// ---------------------------------------------------------------------------
// One frame

void CMagicDrop::AutoRepeat() {
  if (!ActionsAllowed() || engineState == kMagicDamage) return;
  RepeatHeldMoves(kRepeatDelay, kRepeatSoundAlways);
}

int CMagicDrop::OnRepeatStep(int dir) {
  playerColumn = (playerColumn + (dir == 0 ? kMagicCols - 1 : 1)) % kMagicCols;
  return 1;
}

void CMagicDrop::Process() {
  if (isComputer && engineState != kMagicOpening) ProcessAI();
  StepShake(kShakeFrames);
  switch (engineState) {
    case kMagicPushed:
      if (++stateTimer >= kPushFrames) {
        stateTimer = 0;
        engineState = kMagicPlay;
        if (RowHasBlock(kMagicLastRow)) SetGameOver();
        else if (isComputer && aiState == kAiIdle) aiState = kAiReplan;
      }
      break;
    case kMagicDamage:
      if (++stateTimer >= kPushFrames) {
        stateTimer = 0;
        // The game over stands: the drop does not go on over it.
        if (RowHasBlock(kMagicLastRow)) {
          SetGameOver();
          break;
        }
        if (dropAmount-- > 1) {
          MakeNewLineBoard();
          RulesDamageAction();
        } else {
          engineState = kMagicPlay;
          dropAmount = 0;
        }
      }
      break;
    case kMagicOpening:
      stateTimer += kOpeningStep;
      if (stateTimer < startRows * kMagicCell) {
        ProcessBoard();
        ProcessEffect();
        return;
      }
      engineState = kMagicPlay;
      stateTimer = 0;
      break;
    default:
      break;
  }
  if (engineState == kMagicGameOver || engineState == kMagicMissionMet) {
    ProcessEffect();
    return;
  }

  const int result = ProcessMoveBlock();
  if (result == 1) {
    if (deferFlag != 0) {
      // A clear is running: the throw is checked once the board settles.
      if (deferredCount < kMagicDeferred) deferred[deferredCount++] = {landing.column, landing.row, landing.overflow, landing.colour};
      deferFlag = 2;
    } else {
      values.combo() = 0;
      if (!CheckDestroy(landing.column, landing.row, landing.overflow, landing.colour)) SetAttack();
    }
  } else if (result == 3) {
    if (deferFlag == 0) values.combo() = 0;
    SetAttack();
  } else if (engineState != kMagicPushed && (!RulesWindowOpen() || RulesWindowState() > 3)) {
    pushTimer++;
  }
  if (result != 0 && landing.brokeLock) StartClearSequence();
  AutoRepeat();
  ProcessBoard();
  if (soundPending) {
    PlayBoardSound(3);
    soundPending = false;
  }
  ProcessEffect();
  if (RulesWindowOpen() && RulesWindowState() < 4) return;
  if (values.damagePending() > 0) SetAttack();
  if (engineState == kMagicGameOver || engineState == kMagicDamage ||
      engineState == kMagicMissionMet)
    return;
  if (pushTimer >= RulesSpeed()) MakeNewLineBoard();
}

// ---------------------------------------------------------------------------
// Messages and effects

void CMagicDrop::OnAction(int kind) {
  if (!ActionsAllowed()) return;
  switch (kind) {
    case kMagicLeft:
    case kMagicRight:
      if (engineState == kMagicDamage) return;
      keyRepeat = 0;
      playerColumn = (playerColumn + (kind == kMagicLeft ? kMagicCols - 1 : 1)) % kMagicCols;
      break;
    case kMagicPull:
      CheckDrop(playerColumn);
      break;
    case kMagicPushNow:
      if (PushAllowed() && !RowHasBlock(kMagicLastRow - 1)) MakeNewLineBoard();
      break;
    case kMagicPushAlways:
      if (PushAllowed()) MakeNewLineBoard();
      break;
    case kMagicThrow:
      if (engineState != kMagicDamage && !ShotFlying()) CheckShoot(playerColumn);
      break;
    default:
      break;
  }
}

int CMagicDrop::OnCursorKey(int key) {
  switch (key) {
    case kCursorUp:
    case kCursorPlace: OnAction(kMagicThrow); return 1;
    case kCursorDown: OnAction(kMagicPull); return 1;
    case kCursorNext: OnAction(kMagicPushNow); return 1;
    default: return 0;
  }
}

void CMagicDrop::OnRiseRows(int rows, int amount) {
  if (engineState != kMagicGameOver && engineState != kMagicMissionMet) MakeChainBlock(rows, amount);
}

void CMagicDrop::OnSpecialBlock(int value, int slot) {
  if (engineState != kMagicGameOver && engineState != kMagicMissionMet) MakeMagicalItem(slot, value);
}

void CMagicDrop::ProcessEffect() {
  for (int i = 0; i < kEngineEffectSlots; i++) {
    int* e = effect[i];
    switch (e[0]) {
      case kMagicFxRowSweep:
      case kMagicFxColumnSweep:
        if (++e[1] >= FIXFRAME / 2) e[0] = 0;
        break;
      case kMagicFxClear:
        if (e[1] > 27) e[0] = 0;
        else e[1]++;
        break;
      default:
        break;
    }
  }
  // The end sweep runs here because this is the step the match keeps calling
  // while its windows are open and the board no longer moves; it ends at the
  // top row.
  StepEndSweep(kMagicRows, 4, [] { return 1; });
}
