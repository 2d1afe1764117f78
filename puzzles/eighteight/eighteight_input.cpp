// The player's hands on the 8x8 board: a finger lifts an offered piece from
// its slot, carries it above the board and drops it; the keys pick a piece
// and step it cell by cell. In hammer mode both aim the 2x2 strike instead.
#include <algorithm>
#include <cmath>

#include "puzzles/eighteight/eighteight.h"
#include "util/frame_values.h"

namespace {

// How far above the finger a lifted piece rides, so the finger does not
// hide where it goes.
constexpr float kLiftPortrait = 160, kLiftLandscape = 120;

bool InRect(const int* r, int x, int y) { return x >= r[0] && x < r[0] + r[2] && y >= r[1] && y < r[1] + r[3]; }

int Wrap(int v, int n) { return n <= 0 ? 0 : ((v % n) + n) % n; }

}  // namespace

void CEightEight::CancelDrag() {
  dragSlot = -1;
  dragId = -1;
  keyDrag = false;
  fitResult = kFitOutside;
}

bool CEightEight::CellAt(int x, int y, int* row, int* col) const {
  const float pitch = Pitch();
  const float c = std::floor((static_cast<float>(x) - shakeBaseX) / pitch);
  const float r = std::floor((static_cast<float>(y) - boardOffsetY) / pitch);
  if (r < 0 || r >= kEightRows || c < 0 || c >= kEightCols) return false;
  *row = static_cast<int>(r);
  *col = static_cast<int>(c);
  return true;
}

void CEightEight::CheckMoveBlockInfo() {
  if (dragSlot < 0) return;
  const _EIGHTSHAPE& s = EightShape(slotPiece[dragSlot], slotTurn[dragSlot]);
  const float pitch = Pitch(), half = pitch / 2;
  const float cornerX = pieceX - half * s.width, cornerY = pieceY - half * s.height;
  // The nearest cell, rounded down: a piece half a cell off the left or top
  // edge is off the board, not snapped onto it.
  // Far outside the board any cell is as good as another: clamped before
  // the conversion, so no float leaves the int range.
  const float col = std::floor((cornerX - shakeBaseX + half) / pitch);
  const float row = std::floor((cornerY - boardOffsetY + half) / pitch);
  targetCol = static_cast<int>(std::clamp(col, -100.0f, 100.0f));
  targetRow = static_cast<int>(std::clamp(row, -100.0f, 100.0f));
  fitResult = CheckFit(slotPiece[dragSlot], slotTurn[dragSlot], targetRow, targetCol);
}

void CEightEight::TouchIn(int x, int y, int id) {
  if (isComputer || RulesWindowOpen() || engineState != kEightWait) return;
  if (hammerMode) {
    int r, c;
    if (CellAt(x, y, &r, &c)) hammerRow = r, hammerCol = c;
    return;
  }
  // A second finger does not take the piece from the first.
  if (dragSlot >= 0 && !keyDrag && id != dragId) return;
  CancelDrag();
  for (int s = 0; s < kEightSlots; ++s) {
    if (slotPiece[s] < 1 || !InRect(slotRect[s], x, y)) continue;
    dragSlot = s;
    dragId = id;
    pieceX = slotRect[s][0] + slotRect[s][2] / 2.0f;
    pieceY = slotRect[s][1] + slotRect[s][3] / 2.0f - (g_bLandsCape ? kLiftLandscape : kLiftPortrait);
    lastTouchX = x;
    lastTouchY = y;
    PlayBoardSound(5);
    CheckMoveBlockInfo();
    return;
  }
}

void CEightEight::TouchMove(int x, int y, int id) {
  if (isComputer) return;
  if (hammerMode) {
    if (engineState == kEightWait) TouchIn(x, y, id);
    return;
  }
  if (dragSlot < 0 || keyDrag || id != dragId) return;
  // In floats: a hostile pair of points cannot overflow the difference.
  pieceX += static_cast<float>(x) - static_cast<float>(lastTouchX);
  pieceY += static_cast<float>(y) - static_cast<float>(lastTouchY);
  lastTouchX = x;
  lastTouchY = y;
  CheckMoveBlockInfo();
}

void CEightEight::TouchOut(int x, int y, int id) {
  if (isComputer) return;
  if (hammerMode) {
    if (engineState != kEightWait || RulesWindowOpen()) return;
    // Released off the board, the hammer stays raised.
    int r, c;
    if (CellAt(x, y, &r, &c)) HammerStrike(r, c);
    return;
  }
  if (dragSlot < 0 || keyDrag || id != dragId) return;
  TouchMove(x, y, id);
  // Outside the board or over a block the piece goes back to its slot.
  if (engineState != kEightWait || fitResult != kFitOk || !BoardSetCheck()) CancelDrag();
}

void CEightEight::KeyPress(int key) {
  if (isComputer || engineState != kEightWait || RulesWindowOpen()) return;
  if (hammerMode) {
    const int span = kEightRows - 1;  // anchors of the 2x2 area
    switch (key) {
      case kCursorLeft: hammerCol = Wrap(hammerCol - 1, span); break;
      case kCursorRight: hammerCol = Wrap(hammerCol + 1, span); break;
      case kCursorUp: hammerRow = Wrap(hammerRow - 1, span); break;
      case kCursorDown: hammerRow = Wrap(hammerRow + 1, span); break;
      case kCursorPlace: HammerStrike(hammerRow, hammerCol); break;
      default: break;
    }
    return;
  }
  if (dragSlot >= 0 && !keyDrag) return;  // a finger holds the piece
  const bool lifted = dragSlot >= 0;
  if (!lifted || key == kCursorNext || key == kCursorPrev) {
    // Pick the next (or previous) piece still on offer; the first key
    // only lifts one.
    const int step = key == kCursorPrev ? kEightSlots - 1 : 1;
    int s = lifted ? dragSlot : (key == kCursorPrev ? 0 : kEightSlots - 1);
    int found = -1;
    for (int i = 0; i < kEightSlots && found < 0; ++i) {
      s = (s + step) % kEightSlots;
      if (slotPiece[s] >= 1) found = s;
    }
    if (found < 0) return;
    if (!lifted) {
      targetRow = kEightRows / 2 - 1;
      targetCol = kEightCols / 2 - 1;
      PlayBoardSound(5);
    }
    dragSlot = found;
    keyDrag = true;
    key = -1;
  }
  const _EIGHTSHAPE& s = EightShape(slotPiece[dragSlot], slotTurn[dragSlot]);
  const int cols = kEightCols - s.width + 1, rows = kEightRows - s.height + 1;
  // Steps wrap round, so a pad without an up button still reaches every row.
  switch (key) {
    case kCursorLeft: targetCol--; break;
    case kCursorRight: targetCol++; break;
    case kCursorUp: targetRow--; break;
    case kCursorDown: targetRow++; break;
    case kCursorPlace:
      if (BoardSetCheck()) return;
      break;
    default: break;
  }
  targetCol = Wrap(targetCol, cols);
  targetRow = Wrap(targetRow, rows);
  const float pitch = Pitch();
  pieceX = shakeBaseX + pitch * (targetCol + s.width / 2.0f);
  pieceY = boardOffsetY + pitch * (targetRow + s.height / 2.0f);
  CheckMoveBlockInfo();
}
