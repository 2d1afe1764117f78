// Drawing of a falling-tetromino board: the well with its blocks, covers and
// the grey end sweep, the falling piece and its landing preview, the clear
// and drop effects, the next queue and the hold slot. Immediate mode through
// g_Grp; positions follow the board layout set by SetScreenInfo.
#include <algorithm>

#include "util/frame_values.h"
#include "media/graphics.h"
#include "media/sheets.h"
#include "puzzles/tetris/tetris.h"
#include "util/util.h"

namespace {

constexpr int kCell = 40;
// The next box, full size in portrait and scaled down elsewhere. Inside it,
// in full-size units from its top left: the first piece bigger under the
// label, the rest in a column below, all centred on the box.
constexpr float kNextBoxW = 140;
// Middle of the hold box's area, under its 28-unit label band.
constexpr float kHoldAreaX = 56, kHoldAreaY = 72;
constexpr float kNextFirstTop = 44, kNextFirstScale = 0.7f;
constexpr float kNextTop = 54, kNextStep = 106, kNextScale = 0.5f;
// The opponent's landscape next box (offsets from the screen centre) and
// the hold box under it.
constexpr float kNext2X = 289, kNext2Y = -332, kNext2Scale = 0.45f;
constexpr float kHold2Top = -128, kHold2Box = 0.45f, kHold2Scale = 0.252f;

int Delay(int count, int step) { return g_Util ? g_Util->GetDelay(count, step, false) : 0; }

// The block image of a cell code on a board's sheets; false for empty cells.
bool BlockFrame(int board, int code, int* slot, int* frame) {
  if (code >= 1 && code <= kTetrisTypes) {
    *slot = BlockSheetSlot(kTetrisType, board);
    *frame = code - 1;
  } else if (code == kCellGarbage) {
    *slot = kSheetMain;
    *frame = kMainGarbage;
  } else if (code == kCellSpecial) {
    *slot = kSheetMain;
    *frame = kMainSpecial + Delay(4, 6);
  } else {
    return false;
  }
  return true;
}

// A piece's spawn shape with its grid's top-left at (x, y).
void DrawPiece(int board, int type, float x, float y, float scale) {
  if (type < 1 || type > kTetrisTypes) return;
  const uint8_t* shape = g_TetrisBlockShape[type - 1][0];
  for (int k = 0; k < 16; k++)
    if (shape[k])
      g_Grp->SpriteBltSize(board * 10 + 13, type - 1, x + kCell * scale * (k % 4),
                           y + kCell * scale * (k / 4), scale, scale);
}

// A small preview piece nudged so that I and O sit centred like the
// three-wide pieces (their spawn shapes start one half cell further right).
void DrawPieceCentred(int board, int type, float x, float y, float scale) {
  const float cell = kCell * scale;
  if (type == 1) x -= cell / 2, y -= cell * 0.4f;
  else if (type == 5) x -= cell / 2;
  DrawPiece(board, type, x, y, scale);
}

// The hold box at scale k with the middle of its area under the label on
// (cx, cy), the centre of a spawn-shaped piece. Placed here rather than by
// its pivot, which only fits the full-size portrait slot.
void DrawHoldBox(float cx, float cy, float k) {
  const _FRAMEDATA* f = g_Grp->GetFrame(kSheetMain, kMainHoldBox);
  if (!f) return;
  g_Grp->SpriteBltSize(kSheetMain, kMainHoldBox, cx - kHoldAreaX * k + f->pivotX,
                       cy - kHoldAreaY * k + f->pivotY, k, k);
}

// The next box with its top left at (x, y), scaled by k, and the queue in it.
void DrawNextQueue(int board, const int* queue, float x, float y, float k) {
  if (const _FRAMEDATA* f = g_Grp->GetFrame(kSheetMain, kMainNextBox))
    g_Grp->SpriteBltSize(kSheetMain, kMainNextBox, x + f->pivotX, y + f->pivotY, k, k);
  const float cx = x + kNextBoxW / 2 * k;
  for (int i = 0; i < kTetrisQueue; i++) {
    const float scale = (i == 0 ? kNextFirstScale : kNextScale) * k;
    const float top = y + (i == 0 ? kNextFirstTop : kNextTop + kNextStep * i) * k;
    DrawPieceCentred(board, queue[i], cx - 1.5f * kCell * scale, top, scale);
  }
}

// Centre of a spawn-shaped piece drawn with its grid at (x, y).
float PieceCentreX(float x, float scale) { return x + 1.5f * kCell * scale; }
float PieceCentreY(float y, float scale) { return y + kCell * scale; }

}  // namespace

// Cells sit in the well as on the full-size portrait board: 2 units in from
// its left edge, the 20 visible rows ending 2 units above its bottom edge.
// Taking the offsets from the well keeps the smaller boards on their frame
// and grid lines at any scale.
float CTetris::CellX(int col) const { return WellCellX(-2, kCell, col); }
float CTetris::CellY(int row) const { return WellCellY(20, kCell, row - kTetrisHiddenRows); }

void CTetris::Draw() {
  if (!g_Grp) return;
  DrawSharedWell(
      kTetrisPlay, CellY(kTetrisHiddenRows), 802, [this] { DrawBoard(); },
      [this] {
        DrawBottomBlock();
        DrawMoveBlock();
      },
      [this] { DrawEffect(); });
  if (FullLayout()) {
    DrawNextBlock();
    DrawHoldBlock();
  } else if (g_bLandsCape) {
    DrawNextBlock2();
    DrawHoldBlock2();
  }
}

void CTetris::DrawBoard() {
  const float s = boardScale;
  const bool ending = RulesEndState();
  const int greyFrom = EndSweepRow();
  for (int r = kTetrisFirstDrawnRow; r < kTetrisRows; r++) {
    const float cy = CellY(r);
    const int cflags = ending && r >= greyFrom ? kBlitGrey : 0;
    for (int c = 0; c < kTetrisCols; c++) {
      int slot, frame;
      if (!BlockFrame(boardIndex, board[r][c], &slot, &frame)) continue;
      const float cx = CellX(c);
      g_Grp->SpriteBltSize(slot, frame, cx, cy, s, s, 255, cflags, 0);
      const int d = durability[r][c];
      if (d <= 0) continue;
      // Covers: shaken while cracking, fading in and shrinking into place
      // while being reinforced.
      const int crack = crackTimer[r][c], rein = reinforceTimer[r][c];
      const float sx = cx + (crack > 0 ? (crack % 6) - 3 : 0);
      const int alpha = rein > 0 ? std::min(255, 10 * rein) : 255;
      g_Grp->SpriteBltSize(kSheetObject, kObjectCover, sx, cy, s, s, alpha, cflags, 0);
      if (d > 1) g_Grp->SpriteBltSize(kSheetObject, kObjectCover2, sx, cy, s, s, alpha, cflags, 0);
      if (rein == 0) {
        g_Grp->SpriteBltSize(kSheetObject, kObjectCoverShine, sx, cy, s, s, 255, cflags, 0);
      } else if (rein > 20) {
        float big = std::max(s, 2.5f * s - 0.05f * (rein - 20));
        float off = kCell * (big - s) / 2;  // grow about the cell's centre
        g_Grp->SpriteBltSize(kSheetObject, kObjectCoverShine, sx - off, cy - off, big, big, alpha,
                             cflags, 0);
      }
      if (d > 2 && rein == 0)
        g_Grp->SpriteBltSize(kSheetMain, kMainDigit0 + std::min(d, 9), cx, cy, s, s, 255, cflags, 0);
    }
  }
}

void CTetris::DrawMoveBlock() {
  const float s = boardScale;
  for (int k = 0; k < 16; k++) {
    if (!moveBlock[k]) continue;
    int r = moveY + k / 4, c = moveX + k % 4;
    if (r < kTetrisFirstDrawnRow) continue;
    g_Grp->SpriteBltSize(boardIndex * 10 + 13, moveType - 1, CellX(c), CellY(r), s, s);
  }
}

void CTetris::DrawBottomBlock() {
  const float s = boardScale;
  for (int k = 0; k < 16; k++) {
    if (!moveBlock[k]) continue;
    int r = bottomY + k / 4, c = bottomX + k % 4;
    if (r < kTetrisFirstDrawnRow) continue;
    g_Grp->SpriteBltSize(boardIndex * 10 + 13, moveType - 1, CellX(c), CellY(r), s, s, 50, 0, 0);
  }
}

void CTetris::DrawEffect() {
  const float s = boardScale;
  for (int i = 0; i < kEngineEffectSlots; i++) {
    const int* e = effect[i];
    if (e[0] != kFxClear && e[0] != kFxDropTrail) continue;
    const int n = e[1];
    const float cx = CellX(e[3]);
    const float cy = CellY(e[4]);
    if (e[0] == kFxDropTrail) {
      int img = kImageTrail + std::min(n / 2, 9);
      // Hung by its top centre over the cell's centre, whatever the art's width.
      if (g_Image[img])
        g_Grp->DrawImage3(g_Image[img], cx + kCell * s / 2, cy - 270 * s, s, s, 255, 0, 0, 0, 1);
      continue;
    }
    const int code = e[5];
    if (n < 10) {
      const int fade = std::max(0, 255 - 5 * n);
      if (code >= 1 && code <= kTetrisTypes) {
        g_Grp->SpriteBltSize(boardIndex * 10 + 14, code - 1, cx, cy, s, s, 255, kBlitTint, 20 * n);
      } else if (code == kCellGarbage) {
        g_Grp->SpriteBltSize(kSheetMain, kMainGarbage, cx, cy, s, s, 255, kBlitTint, 20 * n);
      } else if (code == kCellSpecial) {
        float big = s * (1 + 0.02f * n);
        float off = kCell * (big - s) / 2;
        g_Grp->SpriteBltSize(kSheetMain, kMainSpecialFx + Delay(5, 6), cx - off, cy - off, big, big,
                             fade, 0, 0);
      } else if (code == kFxCoverBroken) {
        g_Grp->SpriteBltSize(kSheetObject, kObjectCoverShine, cx, cy + n, s, s, fade, 0, 0);
      }
    } else if (n < 30) {
      int img = kImageBurst + (n - 10) / 2;
      if (img < kImageCount && g_Image[img])
        g_Grp->DrawImage3(g_Image[img], cx + 20 * s, cy + 20 * s, s, s, 255, 0, 0, 0, 4);
    }
  }
}

void CTetris::DrawNextBlock() {
  if (g_bLandsCape) DrawNextQueue(boardIndex, nextBlock, APP_WC + 160, APP_HC - 342, 0.8f);
  else DrawNextQueue(boardIndex, nextBlock, APP_WC + 206, APP_HC - 540, 1.0f);
}

void CTetris::DrawHoldBlock() {
  const bool land = g_bLandsCape;
  const float scale = land ? 0.4f : 0.5f;
  float x = land ? APP_WC - 258 : APP_WC - 322;
  float y = land ? APP_HC - 304 : APP_HC - 490;
  // The box shows where a hold goes even while it is empty; it scales with
  // the held piece.
  DrawHoldBox(PieceCentreX(x, scale), PieceCentreY(y, scale), land ? 0.75f : 1.0f);
  if (holdBlock < 1) return;
  if (holdBlock == 1 || holdBlock == 5) x -= 10;
  if (holdBlock == 1) y -= 8;
  DrawPiece(boardIndex, holdBlock, x, y, scale);
}

// The opponent's small queue and hold beside its board in landscape. The
// hold goes under the queue: right of the queue it would cover the corner
// of the opponent's frame.
void CTetris::DrawNextBlock2() {
  DrawNextQueue(boardIndex, nextBlock, APP_WC + kNext2X, APP_HC + kNext2Y, kNext2Scale);
}

void CTetris::DrawHoldBlock2() {
  const float cx = APP_WC + kNext2X + kNextBoxW / 2 * kNext2Scale;
  const float cy = APP_HC + kHold2Top + kHoldAreaY * kHold2Box;
  DrawHoldBox(cx, cy, kHold2Box);
  const float cell = kCell * kHold2Scale;
  DrawPieceCentred(boardIndex, holdBlock, cx - 1.5f * cell, cy - cell, kHold2Scale);
}
