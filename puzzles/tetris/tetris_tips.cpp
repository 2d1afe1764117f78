// The falling tetrominoes on the mission popup: the tip page's demonstration
// and text for each mission kind, and the colour icon of a colour mission.
// The registry row hands both to the match.
#include "match/stage_data.h"
#include "media/graphics.h"
#include "media/sheets.h"
#include "puzzles/tetris/tetris.h"
#include "ui/tip_page.h"
#include "util/frame_values.h"

void DrawTetrisTip(int kind) {
  const float wc = static_cast<float>(APP_WC), hc = static_cast<float>(APP_HC);
  // A six-wide well: two full rows that clear, one colour row, and a piece
  // sliding into the gap.
  static const int kCells[] = {
      0, 0, 0, 0, 0, 0,  //
      0, 0, 0, 0, 0, 0,  //
      3, 0, 0, 0, 2, 2,  //
      1, 1, 4, 0, 5, 5,  //
      1, 6, 6, 0, 7, 7,  //
  };
  if (kind == 6) {
    TipText("ATTACK:More 2 lines Clear or combos", wc, hc + 240, 28, 0, 0, 0);
    return;
  }
  const int slot = BlockSheetSlot(kTetrisType, 0);
  DrawTipBoard(slot, 40, 6, 5, kCells, kind == 1 || kind == 3 ? 0x18 : 0x10);
  const int t = g_ProcTimer % 120;
  const float drop = t < 60 ? -80 + t * 2.0f : 40;
  if (t < 90) {
    for (int i = 0; i < 3; ++i)
      g_Grp->SpriteBltSize(slot, 2, wc + 0, hc - 160 + drop + 40 * i + 40, 1, 1, 255, 0, 0);
  }
  const char* text = CommonTipText(kind, true);
  switch (kind) {
    case 7:
      text = "Clear the lines that hold\r\nthe special blocks. ";
      g_Grp->SpriteBltSize(kSheetMain, 63 + TipDelay(4, 6), wc - 28, hc - 145, 1.4f, 1.4f, 255, 0, 0);
      break;
    case 8:
      text = "Put a block by rotating in last\r\nin a specific direction";
      g_Grp->SpriteBlt3(kSheetPop, 34 + TipDelay(4, 30), wc, hc + 80, 0.8f, 0.8f, 255, 0, 0, 0);
      break;
  }
  TipLines(text, wc, hc + 140, 28, 0, 0, 0);
}

void DrawTetrisColour(int colour, float x, float y, float scale) {
  if (colour >= 1) DrawFrameAt(BlockSheetSlot(kTetrisType, 0), colour - 1, x - 26, y - 26, scale);
}
