// The tip pages' shared drawing steps; see tip_page.h.
#include "ui/tip_page.h"

#include "media/font.h"
#include "media/graphics.h"
#include "util/frame_values.h"
#include "util/util.h"

void TipText(const char* text, float x, float y, int size, int r, int g, int b, int align, int alpha) {
  if (!g_Font || !text || !text[0]) return;
  g_Font->SetSize(size);
  g_Font->DrawText(text, x, y, align, r, g, b, alpha);
}

void TipLines(const char* text, float x, float y, int size, int r, int g, int b) {
  char line[160];
  int n = 0;
  for (const char* p = text;; ++p) {
    if (*p == '\r') continue;
    if (*p == '\n' || *p == 0) {
      line[n] = 0;
      TipText(line, x, y, size, r, g, b);
      y += size * 1.35f;
      n = 0;
      if (*p == 0) break;
      continue;
    }
    if (n < static_cast<int>(sizeof line) - 1) line[n++] = *p;
  }
}

int TipDelay(int count, int step) { return g_Util ? g_Util->GetDelay(count, step, false) : 0; }

void DrawFrameAt(int slot, int frame, float x, float y, float s, int alpha) {
  if (!g_Grp) return;
  const _FRAMEDATA* f = g_Grp->GetFrame(slot, frame);
  if (!f) return;
  g_Grp->SpriteBltSize(slot, frame, x + f->pivotX * (1 - s), y + f->pivotY * (1 - s), s, s, alpha,
                       0, 0);
}

void DrawTipBoard(int slot, int cellSize, int cols, int rows, const int* cells, int clearMask,
                  float art) {
  if (!g_Grp) return;
  const int t = g_ProcTimer % 120;
  const float left = APP_WC - cols * cellSize / 2.0f;
  const float top = APP_HC - 60 - rows * cellSize / 2.0f;
  g_Grp->FillRectAlpha(static_cast<int>(left) - 6, static_cast<int>(top) - 6, cols * cellSize + 12,
                       rows * cellSize + 12, 40, 40, 80, 200);
  const float s = cellSize / art;
  for (int r = 0; r < rows; ++r) {
    const bool clearing = (clearMask >> r) & 1;
    if (clearing && t >= 90) continue;
    const int alpha = clearing && t >= 60 ? (t / 5 % 2 ? 255 : 90) : 255;
    for (int c = 0; c < cols; ++c) {
      const int f = cells[r * cols + c];
      if (f <= 0) continue;
      g_Grp->SpriteBltSize(slot, f - 1, left + c * cellSize, top + r * cellSize, s, s, alpha, 0, 0);
    }
  }
}

const char* CommonTipText(int kind, bool lines) {
  switch (kind) {
    case 1:
      return lines ? "Clear the specified number of lines at once "
                   : "Clear the specified number of blocks at once ";
    case 2: return "Play the game and increase it to the \r\nspecified score. ";
    case 3: return "Clear specified number of lines continuously ";
    case 4: return "Clear the block of the specified color as shown. ";
  }
  return "";
}
