// The magic drop on the mission popup: the tip page's demonstration and text
// for each mission kind, and the colour icon of a colour mission. The
// registry row hands both to the match.
#include "match/stage_data.h"
#include "media/graphics.h"
#include "media/sheets.h"
#include "puzzles/magicdrop/magicdrop.h"
#include "ui/tip_page.h"
#include "util/frame_values.h"

void DrawMagicTip(int kind) {
  const float wc = static_cast<float>(APP_WC), hc = static_cast<float>(APP_HC);
  if (kind != 6) {
    // A small well with the blocks hanging from the top: the player throws
    // a red up under the two reds of the middle column and the three clear;
    // on the special-block page the special block beside them goes too.
    constexpr int kCols = 5, kRows = 5, kSpecial = 11;
    static const int kCells[3][kCols] = {{4, 2, 3, 5, 1}, {2, kSpecial, 1, 3, 4}, {5, 3, 1, 0, 2}};
    const float cell = 46, s = cell / 57;
    const float left = wc - kCols * cell / 2, top = hc - 70 - kRows * cell / 2;
    const int t = g_ProcTimer % 120;
    g_Grp->FillRectAlpha(static_cast<int>(left) - 6, static_cast<int>(top) - 6,
                         static_cast<int>(kCols * cell) + 12, static_cast<int>(kRows * cell) + 12,
                         40, 40, 80, 200);
    const int slot = BlockSheetSlot(kMagicDropType, 0);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < kCols; ++c) {
        int code = kCells[r][c];
        if (code == kSpecial && kind != 7) code = 5;
        if (code == 0) continue;
        const bool clears = (c == 2 && r >= 1) || (code == kSpecial && c == 1);
        if (clears && t >= 90) continue;
        const int alpha = clears && t >= 60 ? (t / 5 % 2 ? 255 : 90) : 255;
        g_Grp->SpriteBltSize(slot, code - 1, left + c * cell, top + r * cell, s, s, alpha, 0, 0);
      }
    // The thrown red: held by the player, then flying up into row 3.
    const float heldY = top + 4 * cell, landY = top + 3 * cell;
    if (t < 90) {
      const float y = t < 40 ? heldY : t < 55 ? heldY - (t - 40) * cell / 15 : landY;
      const int alpha = t >= 60 ? (t / 5 % 2 ? 255 : 90) : 255;
      g_Grp->SpriteBltSize(slot, 0, left + 2 * cell, y, s * (t < 40 ? 0.7f : 1), s * (t < 40 ? 0.7f : 1),
                           alpha, 0, 0);
    }
    g_Grp->SpriteBltSize(kSheetMain, t < 40 ? 30 : t < 60 ? 31 : 28, left + 2.5f * cell,
                         top + kRows * cell + 2, 0.5f, 0.5f, 255, 0, 0);
  }
  const char* text = CommonTipText(kind, false);
  switch (kind) {
    case 6: text = "ATTACK:More 7blocks clear in once or Combos"; break;
    case 7: text = "Special blocks disappear\r\nwhen around block cleared."; break;
  }
  TipLines(text, wc, hc + (kind == 6 ? 240 : 140), 28, 0, 0, 0);
}

void DrawMagicColour(int colour, float x, float y, float scale) {
  if (colour >= 1) DrawFrameAt(BlockSheetSlot(kMagicDropType, 0), colour - 1, x - 26, y - 26, scale);
}
