// The hexa columns on the mission popup: the tip page's demonstration and
// text for each mission kind, and the colour icon of a colour mission. The
// registry row hands both to the match.
#include "match/stage_data.h"
#include "media/graphics.h"
#include "media/sheets.h"
#include "puzzles/hexa/hexa.h"
#include "ui/tip_page.h"
#include "util/frame_values.h"

namespace {

const char* HexaTipText(int kind) {
  switch (kind) {
    case 6: return "ATTACK:Combos";
    case 7: return "Insert a color block and clear it,\r\nthe transparent block disappears together.";
  }
  return CommonTipText(kind, false);
}

}  // namespace

void DrawHexaTip(int kind) {
  const float wc = static_cast<float>(APP_WC), hc = static_cast<float>(APP_HC);
  if (kind != 6) {
    // A five-wide well on a 120-frame loop: a column falls into the gap, its
    // bottom jewel completes a level run of three, the run flashes and goes
    // and the jewels above drop; the special-cell page adds a target cell
    // under the landing jewel and glass beside the run.
    constexpr int kCols = 5, kRows = 5, kBlocks = BlockSheetSlot(kHexaType, 0);
    constexpr float kCell = 57;
    static const int kCells[kRows * kCols] = {
        0, 0, 0, 0, 0,  //
        0, 0, 0, 0, 0,  //
        0, 0, 0, 0, 0,  //
        4, 9, 0, 0, 5,  //
        1, 1, 0, 2, 5,  //
    };
    static const int kPiece[3] = {3, 6, 1};
    const int t = g_ProcTimer % 120;
    const bool gone = t >= 84;
    const bool flash = t >= 48 && !gone && t / 6 % 2;
    const float left = wc - kCols * kCell / 2, top = hc - 60 - kRows * kCell / 2;
    const float hud = kCell / 40;  // the HUD sheet's cell frames are 40 wide
    g_Grp->FillRectAlpha(static_cast<int>(left) - 6, static_cast<int>(top) - 6,
                         static_cast<int>(kCols * kCell) + 12, static_cast<int>(kRows * kCell) + 12,
                         40, 40, 80, 200);
    g_Grp->SetClip(static_cast<int>(left), static_cast<int>(top), static_cast<int>(kCols * kCell),
                   static_cast<int>(kRows * kCell));
    auto cell = [&](int code, int c, int r, int alpha) {
      const float x = left + c * kCell, y = top + r * kCell;
      if (code == 9) g_Grp->SpriteBltSize(kSheetMain, 51, x, y, hud, hud, alpha, 0, 0);
      else g_Grp->SpriteBltSize(kBlocks, code - 1, x, y, 1, 1, alpha, 0, 0);
    };
    const bool special = kind == 7;
    if (special && !gone)
      g_Grp->SpriteBltSize(kSheetMain, 113, left + 2 * kCell, top + 4 * kCell, hud, hud, 255, 0, 0);
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c) {
        const int code = kCells[r * kCols + c];
        if (code == 0 || (code == 9 && !special)) continue;
        const bool inRun = (r == 4 && c < 2) || (r == 3 && c == 1);
        if (gone && inRun) continue;
        // The 4 over the run falls into its place once the run is gone.
        cell(code, c, gone && r == 3 && c == 0 ? 4 : r, inRun && flash ? 90 : 255);
      }
    const int pieceTop = gone || t >= 48 ? 2 : t / 16 - 1;
    for (int i = 0; i < 3; ++i) {
      if (gone && i == 2) continue;
      cell(kPiece[i], 2, pieceTop + i + (gone ? 1 : 0), i == 2 && flash ? 90 : 255);
    }
    g_Grp->EndClip();
  }
  TipLines(HexaTipText(kind), wc, hc + (kind == 6 ? 240 : 140), 28, 0, 0, 0);
}

void DrawHexaColour(int colour, float x, float y, float scale) {
  // Glass and target cells are HUD frames, not jewels of the sheet.
  if (colour == 9 || colour == 10) DrawFrameAt(kSheetMain, colour == 9 ? 51 : 113, x - 26, y - 26, 52.0f / 40);
  else if (colour >= 1) DrawFrameAt(BlockSheetSlot(kHexaType, 0), colour - 1, x - 26, y - 26, scale);
}
