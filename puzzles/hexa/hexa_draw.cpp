// Drawing of a hexa-columns board: the well with its jewels, armour, target
// cells and the grey end sweep, blocks falling after a clear or an attack,
// the falling column and its landing preview, the clear and drop effects,
// the white flash of a shake and the next queue. Immediate mode through
// g_Grp; positions follow the board layout set by SetScreenInfo.
#include <algorithm>

#include "media/graphics.h"
#include "media/sheets.h"
#include "puzzles/hexa/hexa.h"
#include "util/frame_values.h"
#include "util/util.h"

namespace {

constexpr int kFrameMagic = 55;
constexpr int kFlashClear = 8, kFlashMagic = 9, kFlashTarget = 10;  // on the flash sheet
constexpr int kBurstFrames = 9;       // images 30..38 are loaded
constexpr float kCell = kHexaCell;
constexpr float kHudCell = 40;        // the HUD sheet's cell frames
// The next box (full size in portrait): the first piece under its label,
// the other three in a column below, all centred on the box.
constexpr float kNextBoxW = 140;
constexpr float kNextFirstTop = 40, kNextFirstScale = 0.55f;
constexpr float kNextTop = 142, kNextStep = 96, kNextScale = 0.5f;
// The opponent's landscape next box, from the screen centre.
constexpr float kNext2X = 289, kNext2Y = -332, kNext2Scale = 0.45f;

int Delay(int count, int step) { return g_Util ? g_Util->GetDelay(count, step, true) : 0; }

// One block of `code` with its top left at (x, y), `s` the board scale.
void DrawBlock(int board, int code, float x, float y, float s, int alpha, int cflags) {
  if (code >= 1 && code <= kHexaVersusColors) {
    g_Grp->SpriteBltSize(board * 10 + 17, code - 1, x, y, s, s, alpha, cflags, 0);
  } else if (code == kHexaClear || code == kHexaMagic) {
    const float k = s * kCell / kHudCell;
    g_Grp->SpriteBltSize(kSheetMain, code == kHexaClear ? kMainGlass : kFrameMagic, x, y, k, k, alpha,
                         cflags, 0);
  }
}

// Cracks, the reinforce flash and the count of a durable block.
void DrawArmour(float x, float y, float s, int d, int crack, int rein, int cflags) {
  if (d <= 0) return;
  const float sx = x + (crack > 0 ? (crack % 6) - 3 : 0);
  g_Grp->SpriteBltSize(kSheetObject, kObjectCrack, sx, y, s, s, 255, cflags, 0);
  if (d > 1) g_Grp->SpriteBltSize(kSheetObject, kObjectCrack2, sx, y, s, s, 255, cflags, 0);
  if (rein > 0) {
    const float big = rein > 20 ? std::max(s, 2.5f * s - 0.05f * (rein - 20)) : 2.5f * s;
    const float off = kCell * (big - s) / 2;  // grows about the cell's centre
    g_Grp->SpriteBltSize(kSheetObject, kObjectArmour, x - off, y - off, big, big, std::min(255, 10 * rein),
                         cflags, 0);
  } else if (d > 2) {
    // The digit frames stop at 9; past them lie unrelated frames.
    const float k = s * kCell / kHudCell;
    g_Grp->SpriteBltSize(kSheetMain, kMainDigit0 + std::min(d, 9), x, y, k, k, 255, cflags, 0);
  }
}

// A piece of three blocks standing on (x, y) at scale `s`.
void DrawPiece(int board, const int32_t* piece, float x, float y, float s) {
  for (int i = 0; i < kHexaPiece; i++) DrawBlock(board, piece[i], x, y + kCell * s * i, s, 255, 0);
}

// The next box with its top left at (x, y), scaled by k, and the queue in it.
void DrawNextQueue(int board, const int32_t (*queue)[kHexaPiece], float x, float y, float k) {
  if (const _FRAMEDATA* f = g_Grp->GetFrame(kSheetMain, kMainNextBox))
    g_Grp->SpriteBltSize(kSheetMain, kMainNextBox, x + f->pivotX, y + f->pivotY, k, k);
  const float cx = x + kNextBoxW / 2 * k;
  for (int i = 0; i < kHexaQueue; i++) {
    const float s = (i == 0 ? kNextFirstScale : kNextScale) * k;
    const float top = y + (i == 0 ? kNextFirstTop : kNextTop + kNextStep * (i - 1)) * k;
    DrawPiece(board, queue[i], cx - kCell * s / 2, top, s);
  }
}

}  // namespace

// The seven columns fill the well from its left edge; the fourteen visible
// rows end 4 units above its bottom, the row above them peeks in at the top.
float CHexa::CellX(int col) const { return WellCellX(0, kCell, col); }
float CHexa::CellY(int row) const { return WellCellY(20, kCell, row - kHexaHiddenRows); }

void CHexa::Draw() {
  if (!g_Grp) return;
  const float s = boardScale;
  auto cells = [this, s] {
    DrawBoard();
    // Blocks on their way down after a clear or an attack.
    for (const auto& e : effect) {
      if (e[0] != kHexaFxFall) continue;
      const float x = CellX(e[3]);
      const float y = CellY(0) + e[4] * s;
      DrawBlock(boardIndex, e[6], x, y, s, 255, 0);
      DrawArmour(x, y, s, e[7], 0, 0, 0);
    }
  };
  auto piece = [this] {
    DrawBottomBlock();
    DrawMoveBlock();
  };
  DrawSharedWell(kHexaPlay, CellY(kHexaHiddenRows), 798, cells, piece, [this] { DrawEffect(); });
  if (FullLayout()) DrawNextBlock();
  else if (g_bLandsCape) DrawNextBlock2();
}

void CHexa::DrawBoard() {
  const float s = boardScale;
  const bool ending = RulesEndState();
  const int greyFrom = EndSweepRow();
  // While blocks fall into place the board shows what stayed put; the
  // falling ones are drawn by their effects.
  const bool falling = engineState == kHexaRefill || engineState == kHexaAttack;
  const Grid& grid = falling ? settled : board;
  const float targetPulse = 1 + 0.01f * Delay(10, 3);
  const int coveredAlpha = 50 + 5 * Delay(40, 1);
  const float hud = s * kCell / kHudCell;
  for (int r = kHexaFirstDrawnRow; r < kHexaRows; r++) {
    const float y = CellY(r);
    const int cflags = ending && r >= greyFrom ? kBlitGrey : 0;
    for (int c = 0; c < kHexaCols; c++) {
      const float x = CellX(c);
      const int code = grid[r][c];
      if (code < 1) {
        if (targetFlag[r][c]) {
          const float k = hud * targetPulse;
          const float off = kCell * s * (targetPulse - 1) / 2;
          g_Grp->SpriteBltSize(kSheetMain, kMainTarget, x - off, y - off, k, k, 255, cflags, 0);
        }
        continue;
      }
      DrawBlock(boardIndex, code, x, y, s, 255, cflags);
      if (!falling || clearMark[r][c] != kHexaMarkArrived)
        DrawArmour(x, y, s, durability[r][c], crackTimer[r][c], reinforceTimer[r][c], cflags);
      if (targetFlag[r][c])
        g_Grp->SpriteBltSize(kSheetMain, kMainTargetCovered, x, y, hud, hud, coveredAlpha, cflags, 0);
    }
  }
}

void CHexa::DrawMoveBlock() {
  const float s = boardScale;
  for (int i = 0; i < kHexaPiece; i++) {
    const int r = moveY + i;
    if (r < kHexaFirstDrawnRow) continue;
    DrawBlock(boardIndex, moveBlock[i], CellX(moveX), CellY(r), s, 255, 0);
  }
}

void CHexa::DrawBottomBlock() {
  if (bottomX < 0) return;
  const float s = boardScale;
  for (int i = 0; i < kHexaPiece; i++) {
    const int r = bottomY + i;
    if (r < kHexaFirstDrawnRow) continue;
    DrawBlock(boardIndex, moveBlock[i], CellX(bottomX), CellY(r), s, 50, 0);
  }
}

void CHexa::DrawEffect() {
  const float s = boardScale;
  const int flash = boardIndex * 10 + 18;
  for (const auto& e : effect) {
    const int n = e[1];
    if (e[0] == kHexaFxDropTrail) {
      const int img = kImageTrail + std::min(n / 2, 9);
      // Hung by its top centre so that its foot reaches the piece's top.
      if (g_Image[img])
        g_Grp->DrawImage3(g_Image[img], CellX(e[3]) + kCell * s / 2, CellY(e[4] + 2) - 270 * s, s, s, 255,
                          0, 0, 0, 1);
      continue;
    }
    if (e[0] != kHexaFxClear) continue;
    const float x = CellX(e[3]), y = CellY(e[4]);
    const int code = e[5];
    if (code == kHexaFxArmour) {
      g_Grp->SpriteBltSize(kSheetObject, kObjectArmour, x, y + n, s, s, std::max(0, 255 - 5 * n), 0, 0);
      continue;
    }
    if (n < 10) {
      int frame = -1;
      if (code >= 1 && code <= kHexaVersusColors) frame = code - 1;
      else if (code == kHexaClear) frame = kFlashClear;
      else if (code == kHexaMagic) frame = kFlashMagic;
      else if (code == kHexaFxTarget) frame = kFlashTarget;
      if (frame >= 0) g_Grp->SpriteBltSize(flash, frame, x, y, s, s, 255, kBlitTint, 20 * n);
    } else {
      const int img = kImageBurst + std::min((n - 10) / 2, kBurstFrames - 1);
      if (g_Image[img])
        g_Grp->DrawImage3(g_Image[img], x + kCell * s / 2, y + kCell * s / 2, s, s, 255, 0, 0, 0, 4);
    }
  }
}

void CHexa::DrawNextBlock() {
  if (g_bLandsCape) DrawNextQueue(boardIndex, nextBlock, APP_WC + 160, APP_HC - 342, 0.8f);
  else DrawNextQueue(boardIndex, nextBlock, APP_WC + 206, APP_HC - 540, 1.0f);
}

void CHexa::DrawNextBlock2() {
  DrawNextQueue(boardIndex, nextBlock, APP_WC + kNext2X, APP_HC + kNext2Y, kNext2Scale);
}
