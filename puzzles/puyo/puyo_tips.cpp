// The chain pairs on the mission popup: the tip page's demonstration and
// text for each mission kind, and the colour icon of a colour mission. The
// registry row hands both to the match.
#include "match/stage_data.h"
#include "media/graphics.h"
#include "media/sheets.h"
#include "puzzles/puyo/puyo.h"
#include "ui/tip_page.h"
#include "util/frame_values.h"

namespace {

const char* PuyoTipText(int kind) {
  switch (kind) {
    case 6: return "ATTACK:Combos";
    case 7: return "Insert a color block and clear it,\r\nthe transparent block disappears together.";
  }
  return CommonTipText(kind, false);
}

}  // namespace

void DrawPuyoTip(int kind) {
  const float wc = static_cast<float>(APP_WC), hc = static_cast<float>(APP_HC);
  TipLines(PuyoTipText(kind), wc, hc + (kind == 6 ? 240 : 140), 28, 0, 0, 0);
  if (kind == 6) return;
  // A pair drops its red block beside three reds; the four blink and
  // vanish (with the transparent block on them for the transparent-block
  // tip), and the pair's other block falls into the gap. 120-frame loop on
  // a 6 x 5 well of the sheet's 66 x 57 cells.
  static const int kCells[5][6] = {
      {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {1, 0, 3, 3, 0, 4}, {1, 1, 2, 3, 4, 4}};
  const int slot = BlockSheetSlot(kPuyoType, 0);
  const float s = 0.75f, w = 66 * s, h = 57 * s;
  const float left = wc - 3 * w, top = hc - 60 - 2.5f * h;
  const int t = g_ProcTimer % 120;
  g_Grp->FillRectAlpha(static_cast<int>(left) - 6, static_cast<int>(top) - 6, static_cast<int>(6 * w) + 12,
                       static_cast<int>(5 * h) + 12, 40, 40, 80, 200);
  const bool gone = t >= 80;
  const int blink = t >= 50 && t < 80 && t / 5 % 2 ? 90 : 255;
  auto cell = [&](int frame, float col, float row, int alpha) {
    g_Grp->SpriteBltSize(slot, frame, left + col * w, top + row * h, s, s, alpha, 0, 0);
  };
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 6; ++c) {
      const int f = kCells[r][c];
      if (f <= 0) continue;
      const bool red = f == 1;
      if (red && gone) continue;
      cell(f - 1, static_cast<float>(c), static_cast<float>(r), red ? blink : 255);
    }
  // The pair: red pivot landing at row 3, green child above it.
  const float fall = t < 50 ? -1.5f + 4.5f * t / 50.0f : 3.0f;
  if (!gone) {
    cell(0, 1, fall, t >= 50 ? blink : 255);
    cell(1, 1, fall - 1, 255);
  } else {
    const float drop = t < 100 ? 2.0f + 2.0f * (t - 80) / 20.0f : 4.0f;
    cell(1, 1, drop, 255);
  }
  if (kind == 7 && !gone)
    g_Grp->SpriteBltSize(kSheetMain, 52, left, top + 2 * h, w / 40, h / 40, blink, 0, 0);
}

void DrawPuyoColour(int colour, float x, float y, float scale) {
  // The transparent block and the target cell are HUD frames.
  if (colour == 7 || colour == 8) DrawFrameAt(kSheetMain, colour == 7 ? 52 : 114, x - 26, y - 26, 1.3f);
  else if (colour >= 1) DrawFrameAt(BlockSheetSlot(kPuyoType, 0), colour - 1, x - 26, y - 26, scale);
}
