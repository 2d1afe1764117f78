// The 8x8 board on the mission popup: the tip page's demonstration and text
// for each mission kind, and the colour icon of a colour mission. The
// registry row hands both to the match.
#include "match/stage_data.h"
#include "media/graphics.h"
#include "media/sheets.h"
#include "puzzles/eighteight/eighteight.h"
#include "ui/tip_page.h"
#include "util/frame_values.h"

void DrawEightTip(int kind) {
  const float wc = static_cast<float>(APP_WC), hc = static_cast<float>(APP_HC);
  // A 6x5 corner of the board: an upright domino is carried up into the gap
  // and finishes two rows at once.
  static const int kCells[] = {
      0, 0, 0, 0, 0, 0,  //
      0, 2, 0, 0, 5, 0,  //
      4, 4, 7, 7, 7, 0,  //
      1, 1, 1, 1, 1, 0,  //
      0, 4, 0, 3, 3, 6,  //
  };
  constexpr int kCell = 40;
  const int slot = BlockSheetSlot(kEightEightType, 0);
  if (kind != 6) {
    DrawTipBoard(slot, kCell, 6, 5, kCells, 0x0C, 80.0f);
    const int t = g_ProcTimer % 120;
    const float left = wc - 3 * kCell, top = hc - 60 - 2.5f * kCell;
    // Rows 2 and 3 of column 5; it rises from below the board, then sits.
    const float to = top + 2 * kCell, from = top + 7 * kCell;
    const float y = t < 60 ? from + (to - from) * t / 60.0f : to;
    const float k = kCell / 80.0f;
    for (int i = 0; i < 2 && t < 90; ++i)
      g_Grp->SpriteBltSize(slot, 3, left + 5 * kCell, y + i * kCell, k, k, t < 60 ? 220 : 255, 0, 0);
  }
  const char* text = kind == 6 ? "ATTACK:Clear More 2lines or combos" : CommonTipText(kind, true);
  TipLines(text, wc, hc + (kind == 6 ? 240 : 140), 28, 0, 0, 0);
}

void DrawEightColour(int colour, float x, float y, float scale) {
  // The blocks show colour code mod 8, counted as colours 1 to 8 (10: stones).
  if (colour >= 1)
    DrawFrameAt(BlockSheetSlot(kEightEightType, 0), colour == 10 ? 9 : colour % 8, x - 26, y - 26, scale);
}
