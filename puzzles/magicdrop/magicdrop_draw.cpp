// Drawing of a magic-drop board: the well with its hanging blocks, armour
// and the grey end sweep, the player under its column with the aim beam, the
// hand, the pull on its way down and the shot on its way up, then the clear
// and sweep effects and the shake flash. Immediate mode through g_Grp;
// positions follow the board layout set by SetScreenInfo.
#include <algorithm>

#include "util/frame_values.h"
#include "media/graphics.h"
#include "media/sheets.h"
#include "puzzles/magicdrop/magicdrop.h"
#include "util/util.h"

namespace {

constexpr int kFramePlayer = 28;  // standing, pulling, holding, throwing
constexpr int kSmallDigits = 1;  // number definition of the small digits
constexpr float kWellW = 403, kWellH = 855;
constexpr float kDigitCell = 40;  // the digit frames are cell-sized for 40-unit cells
constexpr float kPlayerScale = 0.75f;

int Delay(int count, int step) { return g_Util ? g_Util->GetDelay(count, step, false) : 0; }

int BlockSlot(int board) { return board * 10 + 19; }

}  // namespace

void CMagicDrop::Draw() {
  if (!g_Grp) return;
  const float s = boardScale;
  float wx, wy;
  WellOrigin(&wx, &wy);
  g_Grp->SetClip(static_cast<int>(wx), static_cast<int>(wy), static_cast<int>(kWellW * s),
                 static_cast<int>(kWellH * s));
  DrawBoard();
  if (engineState != kMagicOpening) DrawPlayer();
  g_Grp->EndClip();
  DrawEffect();
  if (shakeCnt >= 1) {
    const int alpha = g_Util ? g_Util->GetFrame(shakeCnt, 5, 1, true) * 10 : 0;
    g_Grp->FillRectAlpha(static_cast<int>(wx), static_cast<int>(wy), static_cast<int>(kWellW * s),
                         static_cast<int>(kWellH * s), 255, 255, 255, alpha);
  }
}

void CMagicDrop::DrawBoard() {
  const float s = boardScale;
  const bool ending = RulesEndState();
  const int greyFrom = EndSweepRow();
  // The start board slides down into place while the opening runs.
  const float slide = engineState == kMagicOpening
                          ? -s * std::max(0, startRows * kMagicCell - stateTimer)
                          : 0.0f;
  const int slot = BlockSlot(boardIndex);
  for (int r = 0; r < kMagicRows; r++) {
    const int cflags = ending && r >= greyFrom ? kBlitGrey : 0;
    for (int c = 0; c < kMagicCols; c++) {
      const int code = board[r][c];
      if (code < 1 || code >= kMagicCodes) continue;
      float x = CellX(c), y = CellY(r) + slide;
      const int st = cellState[r][c], t = cellTimer[r][c];
      if (st == kCellClearing) {
        // A flash, then the burst effect takes over the cell.
        if (t < 12)
          g_Grp->SpriteBltSize(slot + 1, code - 1, x, y, s, s, 255, kBlitTint, std::min(255, 20 * t));
        continue;
      }
      if (st == kCellRising) y -= s * kMagicCell * t / kMagicRiseFrames;
      else if (st == kCellBumped) y -= s * 4 * (kMagicBumpFrames - t) / kMagicBumpFrames;
      else if (st == kCellShaken) x += s * ((t % 4) - 2);
      g_Grp->SpriteBltSize(slot, code - 1, x, y, s, s, 255, cflags, 0);
      const int a = armour[r][c];
      if (a <= 0 && reinforceTimer[r][c] == 0) continue;
      const int crack = crackTimer[r][c], rein = reinforceTimer[r][c];
      const float sx = x + (crack > 0 ? s * ((crack % 6) - 3) : 0);
      if (a > 0) {
        g_Grp->SpriteBltSize(kSheetObject, kObjectCrack, sx, y, s, s, 255, cflags, 0);
        if (a > 1) g_Grp->SpriteBltSize(kSheetObject, kObjectCrack2, sx, y, s, s, 255, cflags, 0);
      }
      if (rein > 0) {
        // Fades in and shrinks into place about the cell's centre.
        const float big = rein > 20 ? std::max(s, 2.5f * s - 0.05f * (rein - 20)) : s;
        const float off = kMagicCell * (big - s) / 2;
        g_Grp->SpriteBltSize(kSheetObject, kObjectArmour, sx - off, y - off, big, big,
                             std::min(255, 10 * rein), 0, 0);
      } else if (a > 2) {
        const float off = s * (kMagicCell - kDigitCell) / 2;
        g_Grp->SpriteBltSize(kSheetMain, kMainDigit0 + std::min(a, 9), x + off, y + off, s, s, 255,
                             cflags, 0);
      }
    }
  }
}

void CMagicDrop::DrawPlayer() {
  const float s = boardScale;
  float wx, wy;
  WellOrigin(&wx, &wy);
  const int slot = BlockSlot(boardIndex);
  const float cx = CellX(playerColumn) + s * kMagicCell / 2;
  const float feet = wy + s * (kWellH - 4);
  const float head = feet - s * kPlayerScale * 104;

  // The aim beam up the column the player stands under.
  g_Grp->SpriteBltSize(kSheetMagicArrow, 0, cx, head, s, s, 70 + Delay(10, 4) * 6, 0, 0);

  int pose = 0;
  if (throwTimer > 0) pose = 3;
  else if (Pulling()) pose = 1;
  else if (handCount > 0) pose = 2;
  g_Grp->SpriteBltSize(kSheetMain, kFramePlayer + pose, cx, feet, s * kPlayerScale,
                       s * kPlayerScale, 255, 0, 0);

  // The hand: one block over the head and how many it holds.
  if (handCount > 0 && handColour >= 1 && handColour <= kMagicColours) {
    const float hs = s * 0.6f;
    const float hx = cx - hs * kMagicCell / 2, hy = head - hs * kMagicCell + s * 6;
    g_Grp->SpriteBltSize(slot, handColour - 1, hx, hy, hs, hs, 255, 0, 0);
    if (handCount > 1)
      g_Grp->DrawImageNumber(kSmallDigits, handCount, cx + hs * kMagicCell / 2 + s * 4,
                             hy + hs * kMagicCell / 2 - s * 12, 255, 0, 0, s * 0.5f, s * 0.5f, 0);
  }

  // Blocks on their way down into the hand (pullY is the lowest of them).
  if (Pulling() && pullColour >= 1 && pullColour <= kMagicColours) {
    const float x = CellX(pullColumn);
    for (int i = 0; i < pullCount; i++) {
      const float y = wy + s * (pullY - 129 - kMagicCell * i);
      g_Grp->SpriteBltSize(slot, pullColour - 1, x, y, s, s, 200, 0, 0);
    }
  }
  // The shot on its way up (shotY is the top of the stack).
  if (ShotFlying() && shotColour >= 1 && shotColour <= kMagicColours) {
    const float x = CellX(shotColumn);
    for (int i = 0; i < shotCount; i++) {
      const float y = wy + s * (shotY - 129 + kMagicCell * i);
      g_Grp->SpriteBltSize(slot, shotColour - 1, x, y, s, s, 255, 0, 0);
    }
  }
}

void CMagicDrop::DrawEffect() {
  const float s = boardScale;
  float wx, wy;
  WellOrigin(&wx, &wy);
  for (int i = 0; i < kEngineEffectSlots; i++) {
    const int* e = effect[i];
    const int n = e[1];
    switch (e[0]) {
      case kMagicFxClear: {
        const float x = CellX(e[3]), y = CellY(e[4]);
        if (e[5] == kMagicFxArmour) {
          const int fade = std::max(0, 255 - 9 * n);
          g_Grp->SpriteBltSize(kSheetObject, kObjectArmour, x, y + s * n, s, s, fade, 0, 0);
        } else if (n >= 10) {
          const int img = kImageBurst + (n - 10) / 2;
          if (img < kImageCount && g_Image[img])
            g_Grp->DrawImage3(g_Image[img], x + s * kMagicCell / 2, y + s * kMagicCell / 2, s, s,
                              255, 0, 0, 0, 4);
        }
        break;
      }
      case kMagicFxRowSweep: {
        const int alpha = std::max(0, 200 - n * 200 / (FIXFRAME / 2));
        g_Grp->FillRectAlpha(static_cast<int>(wx), static_cast<int>(CellY(e[4])),
                             static_cast<int>(kWellW * s), static_cast<int>(kMagicCell * s), 255,
                             250, 200, alpha);
        break;
      }
      case kMagicFxColumnSweep: {
        const int alpha = std::max(0, 200 - n * 200 / (FIXFRAME / 2));
        g_Grp->FillRectAlpha(static_cast<int>(CellX(e[3])), static_cast<int>(wy),
                             static_cast<int>(kMagicCell * s), static_cast<int>(kWellH * s), 255,
                             250, 200, alpha);
        break;
      }
      default:
        break;
    }
  }
}
