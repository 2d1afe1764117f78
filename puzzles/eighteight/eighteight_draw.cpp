// Drawing of an 8x8 board: its blocks with armour, placing, clearing and
// attack animations and the grey end sweep; the offered pieces in their
// slots; the lifted piece over the board with its landing shadow and the
// lines it would finish; the hammer's aim; the engine's effects. Immediate
// mode through g_Grp; positions follow the layout set by SetScreenInfo.
#include <algorithm>
#include <cmath>

#include "media/graphics.h"
#include "media/sheets.h"
#include "puzzles/eighteight/eighteight.h"
#include "util/frame_values.h"
#include "util/util.h"

namespace {

constexpr int kFrameGrid = 2;
constexpr int kFrameStone = 9;
constexpr int kFrameReplace = 116, kFrameHammer = 117, kFrameTurn = 118;
constexpr int kFrameInset = 16;  // the board frame's pivot: its rim around the cells
constexpr float kBlockArt = 80;  // the block frames' size; cells are 81 apart
constexpr float kCrackArt = 57;
constexpr int kBurstImages = 10;

// Without g_Util the delay is 0, so glows that use it stay at their base alpha.
int Delay(int count, int step) { return g_Util ? g_Util->GetDelay(count, step, false) : 0; }

// The board's block sheet; the next slot holds a copy for tinted and grey
// draws, so their colour program never reaches the plain cells.
int BlockSlot(int board) { return board * 10 + 21; }
// Board 0 uses sheets 21 and 22, board 1 uses 31 and 32.
int TintSlot(int board) { return board * 10 + 22; }

}  // namespace

// Stone is tested first because the remainder would give it an ordinary block's frame. Other codes
// wrap, so code 8 shares frame 0.
int CEightEight::BlockFrame(int code) { return code == kEightStone ? kFrameStone : code % 8; }

void CEightEight::Draw() {
  if (!g_Grp) return;
  const float s = boardScale;
  // The match frames the player's board; the computer's board frames itself.
  if (!FullLayout()) {
    const float x = static_cast<float>(boardOffsetX), y = static_cast<float>(boardOffsetY);
    g_Grp->SpriteBltSize(kSheetEightBack, 0, x + kFrameInset * (1 - s), y + kFrameInset * (1 - s), s, s);
    g_Grp->SpriteBltSize(kSheetGrid, kFrameGrid, x, y, s, s, 200, 0, 0);
  }
  DrawBoard();
  DrawEffect();
  if (shakeCnt >= 1) {
    const int alpha = g_Util ? g_Util->GetFrame(shakeCnt, 5, 1, true) * 10 : 0;
    const int side = static_cast<int>(kEightCols * Pitch());
    g_Grp->FillRectAlpha(boardOffsetX, boardOffsetY, side, side, 255, 255, 255, alpha);
  }
  DrawSlots();
  DrawHammer();
  DrawMoveBlock();
}

void CEightEight::DrawBoard() {
  const float s = boardScale, pitch = Pitch();
  const float inset = (pitch - kBlockArt * s) / 2;
  const bool ending = RulesEndState();
  const int greyFrom = EndSweepRow();
  for (int r = 0; r < kEightRows; ++r) {
    const int cflags = ending && r >= greyFrom ? kBlitGrey : 0;
    for (int c = 0; c < kEightCols; ++c) {
      const float x = CellX(c) + inset, y = CellY(r) + inset;
      const int code = board[r][c], st = cellState[r][c], t = cellTimer[r][c];
      if (code == 0) {
        // A cleared block shrinks away, flashing white as it goes.
        if (st != kEightCellClearing || fadeCode[r][c] == 0) continue;
        const float k = s * std::max(0.0f, 1.0f - t / 20.0f);
        const float off = kBlockArt * (s - k) / 2;
        g_Grp->SpriteBltSize(TintSlot(boardIndex), BlockFrame(fadeCode[r][c]), x + off, y + off, k, k,
                             255, kBlitTint, std::min(255, 40 + 12 * t));
        continue;
      }
      float k = s;
      int tint = 0;
      if (st == kCellPlaced) {
        // A placed block settles from a little larger, bright at first.
        k = s * (1.0f + 0.12f * std::max(0, 10 - t) / 10.0f);
        tint = std::max(0, 120 - 12 * t);
      } else if (st == kCellHit) {
        tint = std::max(0, 220 - 18 * t);
      }
      const float off = kBlockArt * (s - k) / 2;
      if (cflags || tint > 0)
        g_Grp->SpriteBltSize(TintSlot(boardIndex), BlockFrame(code), x + off, y + off, k, k, 255,
                             cflags ? cflags : kBlitTint, tint);
      else
        g_Grp->SpriteBltSize(BlockSlot(boardIndex), BlockFrame(code), x + off, y + off, k, k);
      const int a = armour[r][c];
      if (a <= 0 && reinforceTimer[r][c] == 0) continue;
      // Armour: cracks over the block, shaken while a clear chips it; the
      // reinforce shine drops into place when armour is added.
      const float ks = s * kBlockArt / kCrackArt;
      const int crack = crackTimer[r][c], rein = reinforceTimer[r][c];
      const float sx = x + (crack > 0 ? (crack % 6) - 3 : 0);
      if (a >= 1) g_Grp->SpriteBltSize(kSheetObject, kObjectCrack, sx, y, ks, ks, 255, cflags, 0);
      if (a >= 2) g_Grp->SpriteBltSize(kSheetObject, kObjectCrack2, sx, y, ks, ks, 255, cflags, 0);
      if (rein > 0) {
        const float big = std::max(ks, 2.5f * ks - 0.05f * std::max(0, rein - 20));
        const float grow = kCrackArt * (big - ks) / 2;
        g_Grp->SpriteBltSize(kSheetObject, kObjectArmour, sx - grow, y - grow, big, big,
                             std::min(255, 10 * rein), 0, 0);
      } else if (a > 2) {
        g_Grp->SpriteBltSize(kSheetMain, kMainDigit0 + std::min(a, 9), x, y, s * 2, s * 2, 255, cflags, 0);
      }
    }
  }
}

void CEightEight::DrawSlots() {
  const bool play = engineState == kEightWait || engineState == kEightSlideIn;
  for (int slot = 0; slot < kEightSlots; ++slot) {
    const int* rect = slotRect[slot];
    if (FullLayout())
      g_Grp->FillRectAlpha(rect[0] + 6, rect[1] + 6, rect[2] - 12, rect[3] - 12, 40, 20, 70, 90);
    const int id = slotPiece[slot];
    if (id < 1 || slot == dragSlot) continue;
    const _EIGHTSHAPE& shape = EightShape(id, slotTurn[slot]);
    // Every slot draws its cells the same size, so the pieces compare at a glance.
    const float k = std::min(rect[2], rect[3]) * 0.9f / (kEightMask * kEightCell);
    const float pitch = kEightCell * k;
    const float left = rect[0] + rect[2] / 2.0f - shape.width * pitch / 2 + slideOffset;
    const float top = rect[1] + rect[3] / 2.0f - shape.height * pitch / 2;
    // A piece with no place left shows grey: turning is the way out.
    const bool stuck = play && engineState == kEightWait && !PieceFitsAnywhere(id, slotTurn[slot]);
    for (int i = 0; i < shape.height; ++i)
      for (int j = 0; j < shape.width; ++j)
        if (shape.mask[i * kEightMask + j])
          g_Grp->SpriteBltSize(stuck ? TintSlot(boardIndex) : BlockSlot(boardIndex), BlockFrame(id),
                               left + j * pitch, top + i * pitch, k, k, 255, stuck ? kBlitGrey : 0, 0);
  }
}

// Draws from what the input code left behind: pieceX and pieceY for the piece, targetRow,
// targetCol and fitResult for the shadow.
void CEightEight::DrawMoveBlock() {
  if (dragSlot < 0 || slotPiece[dragSlot] < 1) return;
  const int id = slotPiece[dragSlot];
  const _EIGHTSHAPE& shape = EightShape(id, slotTurn[dragSlot]);
  const float s = boardScale, pitch = Pitch();
  const float inset = (pitch - kBlockArt * s) / 2;
  // The writes into cell below have no bounds check. They rely on kFitOk meaning that every shape
  // cell lies on the board, so fitResult must belong to the current slot, turn and target.
  if (fitResult == kFitOk) {
    // The lines the piece would finish light up under its shadow.
    bool cell[kEightRows][kEightCols];
    // Works on a copy, so the preview never touches the real board.
    for (int r = 0; r < kEightRows; ++r)
      for (int c = 0; c < kEightCols; ++c) cell[r][c] = board[r][c] != 0;
    for (int i = 0; i < shape.height; ++i)
      for (int j = 0; j < shape.width; ++j)
        if (shape.mask[i * kEightMask + j]) cell[targetRow + i][targetCol + j] = true;
    const int glow = 60 + 6 * Delay(10, 3);
    const int side = static_cast<int>(kEightCols * pitch);
    for (int r = 0; r < kEightRows; ++r) {
      bool full = true;
      for (int c = 0; c < kEightCols; ++c) full &= cell[r][c];
      if (full)
        g_Grp->FillRectAlpha(boardOffsetX, static_cast<int>(CellY(r)), side, static_cast<int>(pitch), 255, 255,
                             255, glow);
    }
    // Columns are tested apart from rows, so where a full row and a full column cross, the glow is
    // laid twice.
    for (int c = 0; c < kEightCols; ++c) {
      bool full = true;
      for (int r = 0; r < kEightRows; ++r) full &= cell[r][c];
      if (full)
        g_Grp->FillRectAlpha(static_cast<int>(CellX(c)), boardOffsetY, static_cast<int>(pitch), side, 255, 255,
                             255, glow);
    }
    for (int i = 0; i < shape.height; ++i)
      for (int j = 0; j < shape.width; ++j)
        if (shape.mask[i * kEightMask + j])
          g_Grp->SpriteBltSize(BlockSlot(boardIndex), BlockFrame(id), CellX(targetCol + j) + inset,
                               CellY(targetRow + i) + inset, s, s, 90, 0, 0);
  }
  // pieceX and pieceY are the piece's centre, the same convention CheckMoveBlockInfo uses to find
  // the target. A piece three cells wide at pitch 81 starts 121.5 pixels to the left.
  const float left = pieceX - shape.width * pitch / 2, top = pieceY - shape.height * pitch / 2;
  for (int i = 0; i < shape.height; ++i)
    for (int j = 0; j < shape.width; ++j)
      if (shape.mask[i * kEightMask + j])
        g_Grp->SpriteBltSize(BlockSlot(boardIndex), BlockFrame(id), left + j * pitch + inset,
                             top + i * pitch + inset, s, s, 235, 0, 0);
}

void CEightEight::DrawHammer() {
  if (!hammerMode) return;
  const float pitch = Pitch();
  // The aimed cell is the top left of the 2x2 area. A touch can aim at the last row or column, so
  // the anchor is pulled back by one to keep the whole square on the board.
  const int r0 = std::clamp(hammerRow, 0, kEightRows - 2), c0 = std::clamp(hammerCol, 0, kEightCols - 2);
  const int x = static_cast<int>(CellX(c0)), y = static_cast<int>(CellY(r0)), w = static_cast<int>(2 * pitch);
  g_Grp->FillRectAlpha(x, y, w, w, 255, 240, 160, 70 + 8 * Delay(10, 3));
  // Bobs 6 pixels up and down, one cycle in about 31 ticks of g_ProcTimer.
  const float bob = 6.0f * std::sin(g_ProcTimer * 0.2f);
  g_Grp->SpriteBlt3(kSheetMain, kFrameHammer, x + w, y + bob, 0.6f, 0.6f, 255, 0, 0, 0);
}

void CEightEight::DrawEffect() {
  const float s = boardScale, pitch = Pitch();
  for (int i = 0; i < kEngineEffectSlots; ++i) {
    const int* e = effect[i];
    const int n = e[1];
    switch (e[0]) {
      case kEightFxClear: {
        const float cx = CellX(e[3]) + pitch / 2, cy = CellY(e[4]) + pitch / 2;
        if (e[5] == kEightFxArmourBroken) {
          const float ks = s * kBlockArt / kCrackArt;
          g_Grp->SpriteBltSize(kSheetObject, kObjectArmour, CellX(e[3]), CellY(e[4]) + n, ks, ks,
                               std::max(0, 255 - 8 * n), 0, 0);
          break;
        }
        const int img = kImageBurst + std::min(n / 3, kBurstImages - 1);
        if (img < kImageCount && g_Image[img])
          g_Grp->DrawImage3(g_Image[img], cx, cy, s, s, 255, 0, 0, 0, 4);
        break;
      }
      case kEightFxTurn:
      case kEightFxReplace: {
        const float k = 0.6f + 0.02f * n;
        const int alpha = std::max(0, 255 - 4 * n);
        g_Grp->SpriteBlt3(kSheetMain, e[0] == kEightFxTurn ? kFrameTurn : kFrameReplace,
                          static_cast<float>(e[3]), static_cast<float>(e[4]), k, k, alpha, 0, 0, 0);
        break;
      }
      case kEightFxHammer: {
        const float x = CellX(e[3]), y = CellY(e[4]);
        if (n < 12)
          g_Grp->FillRectAlpha(static_cast<int>(x), static_cast<int>(y), static_cast<int>(pitch),
                               static_cast<int>(pitch), 255, 255, 255, 200 - 15 * n);
        if (n < 20 && e[5]) {
          g_Grp->rotateAngle = -40 + 4 * n;
          g_Grp->SpriteBlt3(kSheetMain, kFrameHammer, x + pitch, y, 0.45f, 0.45f, 255 - 10 * n, 0, 0, 0);
        }
        break;
      }
      default:
        break;
    }
  }
}
