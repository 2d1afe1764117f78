// Drawing of a chain-pair board: the well with its linked blocks, squash,
// covers, target cells and the grey end sweep; the falling pair with its
// pulsing pivot and the child orbiting while it turns, the landing preview;
// falling blocks, clear and drop effects, the shake flash and the next queue.
// Immediate mode through g_Grp; positions follow SetScreenInfo's layout.
#include <algorithm>
#include <cmath>

#include "media/graphics.h"
#include "media/sheets.h"
#include "puzzles/puyo/puyo.h"
#include "util/frame_values.h"
#include "util/util.h"

namespace {

constexpr int kFrameClear = 52;           // transparent block
constexpr int kFrameUnlinked = 30, kFrameSquash = 31, kFrameLink = 34, kFrameBig = 38,
              kFramePivot = 39;
constexpr int kImageBurstLast = 38;  // the explosion has nine loaded steps
constexpr float kHudCell = 40;  // the HUD sheet's cell frames are 40 x 40
constexpr float kW = kPuyoCellW, kH = kPuyoCellH;
// The next box (full size in portrait), and inside it, in full-size units
// from its top left, the two queued pairs under the label.
constexpr float kNextBoxW = 140;
constexpr float kNextFirstTop = 52, kNextFirstScale = 0.7f;
constexpr float kNextSecondTop = 190, kNextSecondScale = 0.6f;
// The opponent's landscape next box (offsets from the screen centre).
constexpr float kNext2X = 289, kNext2Y = -332, kNext2Scale = 0.45f;

int Delay(int count, int step, bool pingpong = false) {
  return g_Util ? g_Util->GetDelay(count, step, pingpong) : 0;
}

int BlockSlot(int board) { return board * 10 + 15; }

// A 40 x 40 HUD frame stretched over one cell.
void HudCell(int slot, int frame, float x, float y, float s, float sy, int alpha, int flags, int c) {
  g_Grp->SpriteBltSize(slot, frame, x, y, s * kW / kHudCell, sy * kH / kHudCell, alpha, flags, c);
}

// A 40 x 40 HUD frame at the cell's height, centred across its width.
void HudMark(int slot, int frame, float x, float y, float s, float k, int alpha, int flags) {
  const float size = s * k * kH / kHudCell;
  const float w = kHudCell * size, h = kHudCell * size;
  g_Grp->SpriteBltSize(slot, frame, x + (kW * s - w) / 2, y + (kH * s - h) / 2, size, size, alpha,
                       flags, 0);
}

// A pair standing upright with its pivot's top left at (x, y).
void DrawQueuedPair(int board, int pivot, int child, float x, float y, float scale) {
  if (pivot >= 1 && pivot <= kPuyoColors)
    g_Grp->SpriteBltSize(BlockSlot(board), pivot - 1, x, y, scale, scale);
  if (child >= 1 && child <= kPuyoColors)
    g_Grp->SpriteBltSize(BlockSlot(board), child - 1, x, y - kH * scale, scale, scale);
}

// The next box with its top left at (x, y), scaled by k, and the queue in
// it; while a big block waits the first slot shows it.
void DrawQueue(int board, const int next[2][2], bool big, float x, float y, float k) {
  if (const _FRAMEDATA* f = g_Grp->GetFrame(kSheetMain, kMainNextBox))
    g_Grp->SpriteBltSize(kSheetMain, kMainNextBox, x + f->pivotX, y + f->pivotY, k, k);
  const float cx = x + kNextBoxW / 2 * k;
  const float s1 = kNextFirstScale * k, s2 = kNextSecondScale * k;
  const float top1 = y + kNextFirstTop * k, top2 = y + kNextSecondTop * k;
  if (big) {
    const float s = 0.5f * k;
    g_Grp->SpriteBltSize(BlockSlot(board), 0, cx - kW * s, top1, 2 * s, 2 * s);
    g_Grp->SpriteBltSize(BlockSlot(board), kFrameBig, cx - kW * s, top1, s, s);
  } else {
    DrawQueuedPair(board, next[0][0], next[0][1], cx - kW * s1 / 2, top1 + kH * s1, s1);
  }
  const int* second = big ? next[0] : next[1];
  DrawQueuedPair(board, second[0], second[1], cx - kW * s2 / 2, top2 + kH * s2, s2);
}

}  // namespace

// The 396 x 798 cells sit in the 400 x 822 well 2 units in from its left and
// bottom edges; the 22 units above them show the bottom of hidden row 1, so a
// new pair peeks in before it falls into view.
float CPuyo::CellX(int col) const { return WellCellX(2, kW, col); }
float CPuyo::CellY(int row) const { return WellCellY(22, kH, row - kPuyoHiddenRows); }

void CPuyo::Draw() {
  if (!g_Grp) return;
  // The falling blocks go with the cells: there are none while a pair is
  // in play, so the pair never hides behind them.
  auto cells = [this] {
    DrawBoard();
    DrawFalling();
  };
  auto pair = [this] {
    DrawBottomBlock();
    DrawMoveBlock();
  };
  DrawSharedWell(kPuyoPlay, CellY(kPuyoHiddenRows), 802, cells, pair, [this] { DrawEffect(); });
  if (FullLayout()) DrawNextBlock();
  else if (g_bLandsCape) DrawNextBlock2();
}

void CPuyo::DrawBoard() {
  const float s = boardScale;
  const bool ending = RulesEndState();
  const int greyFrom = EndSweepRow();
  const float pulse = 1 + 0.01f * Delay(10, 3, true);
  const int covered = 50 + 5 * Delay(40, 1, true);
  for (int r = 1; r < kPuyoRows; r++) {
    const float cy = CellY(r);
    const int flags = ending && r >= greyFrom ? kBlitGrey : 0;
    for (int c = 0; c < kPuyoCols; c++) {
      const float cx = CellX(c);
      const int code = board[r][c];
      if (targetFlag[r][c] && code < 1) HudMark(kSheetMain, kMainTarget, cx, cy, s, pulse, 255, flags);
      // A block still falling is drawn by its effect.
      if (code < 1 || clearMark[r][c] == kPuyoMarkFalling) continue;
      // A landed block squashes towards its bottom edge and springs back.
      float sy = s, y = cy;
      const bool squash = clearMark[r][c] == kPuyoMarkSquash;
      if (squash) {
        const int t = squashTimer[r][c];
        const float f = t <= 4 ? 1 - 0.02f * t : 0.9f + 0.02f * (t - 5);
        sy = s * f;
        y = cy + kH * (s - sy);
      }
      if (code == kPuyoClear) {
        HudCell(kSheetMain, kFrameClear, cx, y, s, sy, 255, flags, 0);
      } else if (code >= 1 && code <= kPuyoColors) {
        const int slot = BlockSlot(boardIndex);
        g_Grp->SpriteBltSize(slot, code - 1, cx, y, s, sy, 255, flags, 0);
        // Links towards each resting neighbour of the same colour; a block
        // with none shows its ring.
        int links = 0;
        for (int e = 0; e < 4; e++) {
          static const int dx[4] = {0, 1, 0, -1}, dy[4] = {-1, 0, 1, 0};
          const int nr = r + dy[e], nc = c + dx[e];
          if (nr < 1 || nr >= kPuyoRows || nc < 0 || nc >= kPuyoCols) continue;
          if (board[nr][nc] != code || clearMark[nr][nc] == kPuyoMarkFalling) continue;
          g_Grp->SpriteBltSize(slot, kFrameLink + e, cx, y, s, sy, 255, flags, 0);
          links++;
        }
        if (links == 0) g_Grp->SpriteBltSize(slot, kFrameUnlinked, cx, y, s, sy, 255, flags, 0);
        if (squash) g_Grp->SpriteBltSize(slot, kFrameSquash, cx, y, s, sy, 255, flags, 0);
      }
      if (targetFlag[r][c]) HudMark(kSheetMain, kMainTargetCovered, cx, y, s, 1, covered, flags);
      const int d = durability[r][c];
      if (d <= 0) continue;
      // Covers: shaken while cracking, fading in and shrinking into place
      // while being reinforced.
      const int crack = crackTimer[r][c], rein = reinforceTimer[r][c];
      const float sx = cx + (crack > 0 ? (crack % 6) - 3 : 0);
      const int alpha = rein > 0 ? std::min(255, 10 * rein) : 255;
      HudCell(kSheetObject, kObjectCover, sx, y, s, sy, alpha, flags, 0);
      if (d > 1) HudCell(kSheetObject, kObjectCover2, sx, y, s, sy, alpha, flags, 0);
      if (rein == 0) {
        HudCell(kSheetObject, kObjectCoverShine, sx, y, s, sy, 255, flags, 0);
      } else if (rein > 20) {
        const float big = std::max(s, 2.5f * s - 0.05f * (rein - 20));
        const float ox = kW * (big - s) / 2, oy = kH * (big - s) / 2;  // grow about the centre
        HudCell(kSheetObject, kObjectCoverShine, sx - ox, y - oy, big, big, alpha, flags, 0);
      }
      // Digits exist for 0 to 9: higher counts show 9 rather than whatever
      // frames follow the digits.
      if (d > 2 && rein == 0) HudMark(kSheetMain, kMainDigit0 + std::min(d, 9), cx, y, s, 1, 255, flags);
    }
  }
}

void CPuyo::DrawMoveBlock() {
  const float s = boardScale;
  const int slot = BlockSlot(boardIndex);
  // Past half its fall step a pair that can still fall shows half a row lower.
  float dy = 0;
  if (fallTimer * 2 > RulesSpeed() && DropRow() > moveY) dy = kH * s / 2;
  if (moveState == kPuyoPairBig) {
    const int color = moveBlock[0][0];
    const float x = CellX(moveX), y = CellY(moveY) + dy;
    if (color >= 1 && color <= kPuyoColors) g_Grp->SpriteBltSize(slot, color - 1, x, y, 2 * s, 2 * s);
    g_Grp->SpriteBltSize(slot, kFrameBig, x, y, s, s);
    return;
  }
  const float px = CellX(moveX + 1), py = CellY(moveY + 1) + dy;
  if (pivotColor >= 1 && pivotColor <= kPuyoColors) {
    g_Grp->SpriteBltSize(slot, pivotColor - 1, px, py, s, s);
    // The highlight pulses in strength and, faintly, in alpha, so the
    // pivot keeps its colour readable.
    const int pulse = Delay(10, 1, true);
    g_Grp->SpriteBltSize(slot, kFramePivot, px, py, s, s, 60 + 10 * pulse, kBlitTint, 50 + 5 * pulse);
    g_Grp->SpriteBltSize(slot, kFrameUnlinked, px, py, s, s);
  }
  if (childColor < 1 || childColor > kPuyoColors) return;
  float cx, cy;
  if (turnAngle == turnTarget) {
    int ci = 0, cj = 1;
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++)
        if (moveBlock[i][j] && !(i == 1 && j == 1)) ci = i, cj = j;
    cx = CellX(moveX + cj);
    cy = CellY(moveY + ci) + dy;
  } else {
    // While turning the child goes round the pivot, clockwise from above.
    const float a = turnAngle * 3.14159265f / 180.0f;
    cx = px + kW * s * std::sin(a);
    cy = py - kH * s * std::cos(a);
  }
  g_Grp->SpriteBltSize(slot, childColor - 1, cx, cy, s, s);
}

void CPuyo::DrawBottomBlock() {
  const float s = boardScale;
  for (int k = 0; k < previewCount; k++) {
    const int code = previewCode[k];
    if (code < 1 || code > kPuyoColors) continue;
    g_Grp->SpriteBltSize(BlockSlot(boardIndex), code - 1, CellX(previewCol[k]), CellY(previewRow[k]),
                         s, s, 50, 0, 0);
  }
}

void CPuyo::DrawFalling() {
  const float s = boardScale;
  for (int i = 0; i < kEngineEffectSlots; i++) {
    const int* e = effect[i];
    if (e[0] != kPuyoFxFall) continue;
    const int code = e[5];
    const float x = CellX(e[3]);
    const float y = CellY(0) + e[6] * s;
    if (code == kPuyoClear) HudCell(kSheetMain, kFrameClear, x, y, s, s, 255, 0, 0);
    else if (code >= 1 && code <= kPuyoColors)
      g_Grp->SpriteBltSize(BlockSlot(boardIndex), code - 1, x, y, s, s);
  }
}

void CPuyo::DrawEffect() {
  const float s = boardScale;
  for (int i = 0; i < kEngineEffectSlots; i++) {
    const int* e = effect[i];
    if (e[0] != kPuyoFxClear && e[0] != kPuyoFxTrail) continue;
    const int n = e[1];
    const float cx = CellX(e[3]);
    const float cy = CellY(e[4]);
    if (cy < CellY(kPuyoHiddenRows) - kH * s / 2) continue;  // above the well
    if (e[0] == kPuyoFxTrail) {
      const int img = kImageTrail + std::min(n / 2, 9);
      // Hung by its top centre over the cell's centre.
      if (g_Image[img])
        g_Grp->DrawImage3(g_Image[img], cx + kW * s / 2, cy - 270 * s, s, s, 255, 0, 0, 0, 1);
      continue;
    }
    const int code = e[5];
    if (n < 10) {
      const int fade = std::max(0, 255 - 5 * n);
      if (code >= 1 && code <= kPuyoColors) {
        g_Grp->SpriteBltSize(BlockSlot(boardIndex) + 1, code - 1, cx, cy, s, s, 255, kBlitTint, 20 * n);
      } else if (code == kPuyoClear) {
        HudCell(kSheetMain, kFrameClear, cx, cy, s, s, 255, kBlitTint, 20 * n);
      } else if (code == kPuyoFxTargetValue) {
        HudMark(kSheetMain, kMainSpecialFx, cx, cy, s, 1 + 0.04f * n, fade, 0);
      } else if (code == kPuyoFxCoverBroken) {
        HudCell(kSheetObject, kObjectCoverShine, cx, cy + n, s, s, fade, 0, 0);
      }
    } else if (n < 30 && code != kPuyoFxCoverBroken) {
      const int img = std::min(kImageBurst + (n - 10) / 2, kImageBurstLast);
      if (img < kImageCount && g_Image[img])
        g_Grp->DrawImage3(g_Image[img], cx + kW * s / 2, cy + kH * s / 2, s, s, 255, 0, 0, 0, 4);
    }
  }
}

void CPuyo::DrawNextBlock() {
  if (g_bLandsCape) DrawQueue(boardIndex, nextPair, bigPending, APP_WC + 160, APP_HC - 342, 0.8f);
  else DrawQueue(boardIndex, nextPair, bigPending, APP_WC + 206, APP_HC - 540, 1.0f);
}

// The opponent's small queue beside its board in landscape.
void CPuyo::DrawNextBlock2() {
  DrawQueue(boardIndex, nextPair, false, APP_WC + kNext2X, APP_HC + kNext2Y, kNext2Scale);
}
