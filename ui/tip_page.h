// Drawing steps shared by the rule sets' tip pages and mission icons: text
// and multi-line text, a small animated demonstration board, a frame placed
// by its pivot, and the mission texts every rule set words alike.
#pragma once

// One line of text, align 0 left, 1 centre, 2 right.
void TipText(const char* text, float x, float y, int size, int r, int g, int b, int align = 1,
             int alpha = 255);
// Centred lines ("\r\n" breaks) from `y` down.
void TipLines(const char* text, float x, float y, int size, int r, int g, int b);
// The frame counter's step `count` of `step` frames (g_Util's GetDelay).
int TipDelay(int count, int step);
// A tl-pivot frame scaled so that its pivot lands on (x, y).
void DrawFrameAt(int slot, int frame, float x, float y, float s, int alpha = 255);
// A small board of `cols` x `rows` cells of sheet `slot` above the tip text:
// `cells` holds frame + 1 per cell (0 empty); rows set in `clearMask` blink
// and vanish on the second half of a 120-frame loop. `art` is the width of
// the sheet's frames.
void DrawTipBoard(int slot, int cellSize, int cols, int rows, const int* cells, int clearMask,
                  float art = 40.0f);
// The texts of mission kinds 1 to 4 ("" for others); kind 1 counts lines or
// blocks.
const char* CommonTipText(int kind, bool lines);
