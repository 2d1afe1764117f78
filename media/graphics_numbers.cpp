// Graphics: number images (rows of digit frames from a sheet) and the
// untextured primitives: filled rectangles, the full-screen dim, the outline
// and the tiled nine-piece box. Digits and box pieces go through the sprite
// members of graphics.cpp.
#include <cstdlib>

#include "util/frame_values.h"
#include "media/graphics.h"

namespace {

// A 64-bit value has at most 19 digits here, so only zero fill can reach this limit. It also sizes
// both digit arrays in DrawDigits.
constexpr int kMaxDigits = 40;  // zero fill beyond this is cut

// How the digits of a number member are drawn.
enum DigitKind {
  kDigitsBlt,      // SpriteBlt, whole pixels
  kDigitsAlpha,    // SpriteBlt2 with alpha
  kDigitsScaled,   // SpriteBlt3 with colour arguments, pivot not scaled
  kDigitsTinted,   // the same with the colour multiply
  kDigitsNumber,   // DrawNumber: SpriteBlt3, pivot scaled, negatives kept
};

}  // namespace

// Arguments are narrowed to 16 bits, so they must fit that range. Calling again with the same
// number replaces its definition.
void Graphics::CreateNumber(int number, int sheet, int digitFrame, int advance, int extra1,
                            int extra2) {
  if (number < 0 || number >= kNumberDefs) return;
  numberDefs[number] = {static_cast<int16_t>(sheet), static_cast<int16_t>(digitFrame),
                        static_cast<int16_t>(advance), static_cast<int16_t>(extra1),
                        static_cast<int16_t>(extra2)};
}

void Graphics::SetFillZeroNumber(int digits) { zeroFillDigits = digits; }
int Graphics::GetFrontNumberPos() { return frontNumberPos; }
int Graphics::GetBackNumberPos() { return backNumberPos; }

// Splits the value into digits, measures the whole row to find its left edge for the alignment,
// then draws from left to right. Measuring has to come first because centred and right-aligned
// rows depend on the total width.
void Graphics::DrawDigits(int number, long long value, float x, float y, int align, int kind,
                          int alpha, int cflags, int c, float sx, float sy, const int* rgb) {
  // The fill is taken and cleared before the range check, so that a rejected number cannot leave
  // it behind for the next draw.
  const int fill = zeroFillDigits;
  zeroFillDigits = 0;
  if (number < 0 || number >= kNumberDefs) return;
  const _NUMBERDEF def = numberDefs[number];
  // Numbers 1 and 6 show a negative as 0, except through DrawNumber: -5 gives 0 there and 5 with
  // DrawNumber.
  if (kind != kDigitsNumber && (number == 1 || number == 6) && value < 0) value = 0;
  // 1001 and 1002 act as 1 (centred) and 2 (right). Anything else, 1000 included, ends up
  // left-aligned.
  if (align > 1000) align -= 1000;

  // There is no minus frame, so a negative value shows its digits only.
  unsigned long long magnitude =
      value < 0 ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  // Holds the digits lowest first: 305 is stored as 5, 0, 3. The magnitude is unsigned so that the
  // lowest long long, which has no positive counterpart, still splits correctly.
  char rev[kMaxDigits];
  int n = 0;
  // The body runs before the test so that 0 still yields one digit.
  do {
    rev[n++] = static_cast<char>(magnitude % 10);
    magnitude /= 10;
  } while (magnitude && n < kMaxDigits);
  // Zeros appended here become leading ones because the array is read backwards: 7 with a fill of
  // 3 is stored as 7, 0, 0 and drawn as 007. A fill of zero or less adds nothing.
  const int wanted = fill < kMaxDigits ? fill : kMaxDigits;
  while (n < wanted) rev[n++] = 0;

  const bool scaled = kind == kDigitsScaled || kind == kDigitsTinted || kind == kDigitsNumber;
  // The unscaled kinds step by full frame pixels whatever sx holds.
  const float step = scaled ? sx : 1.0f;
  int advance[kMaxDigits];
  int total = 0;
  for (int i = 0; i < n; ++i) {
    const int d = rev[n - 1 - i];
    // The width is looked up per digit, so a narrow 1 takes less room than an 8 if their frames
    // differ.
    advance[i] = def.advance != -1 ? def.advance : GetSpriteSizeX(def.sheet, def.digitFrame + d);
    total += advance[i];
  }
  // Three digits with an advance of 20 give a total of 60, and a width of 30 at a scale of 0.5.
  const float width = total * step;
  float start = x;
  // Unscaled rows halve the total as an integer, so a total of 45 moves the start by 22 and keeps
  // a whole x whole; a scaled row would move by 22.5.
  if (align == 1) start = scaled ? x - width / 2 : x - total / 2;
  else if (align == 2) start = x - width;

  float pen = 0;
  for (int i = 0; i < n; ++i) {
    const int frame = def.digitFrame + rev[n - 1 - i];
    float offset = 0;
    // With per-frame widths the frame's centre x is added to the pen; with a fixed advance the
    // digit is placed at the pen itself.
    if (def.advance == -1) {
      offset = static_cast<float>(GetSpriteCenterX(def.sheet, frame));
      // A centre of 10 at a scale of 0.5 adds 5 for DrawNumber, while the other scaled kinds add
      // the full 10.
      if (kind == kDigitsNumber) offset *= sx;
    }
    const float dx = start + pen + offset;
    switch (kind) {
      case kDigitsBlt: SpriteBlt(def.sheet, frame, dx, y, 0); break;
      case kDigitsAlpha: SpriteBlt2(def.sheet, frame, dx, y, alpha, 0, 0, 0); break;
      case kDigitsTinted:
        SpriteBlt3(def.sheet, frame, dx, y, sx, sy, alpha, cflags, c, rgb[0], rgb[1], rgb[2], 0);
        break;
      // Serves both kDigitsScaled and kDigitsNumber, which differ only in the offset above and the
      // clamp of negatives.
      default: SpriteBlt3(def.sheet, frame, dx, y, sx, sy, alpha, cflags, c, 0); break;
    }
    pen += advance[i] * step;
  }
  // Right-aligned at x = 100 with a width of 30, the front is 70 and the back 100.
  frontNumberPos = static_cast<int>(start);
  backNumberPos = static_cast<int>(start + width);
}

void Graphics::DrawImageNumber(int number, long long value, float x, float y, int align) {
  DrawDigits(number, value, x, y, align, kDigitsBlt, 255, 0, 0, 1, 1, nullptr);
}

void Graphics::DrawImageNumber(int number, long long value, float x, float y, int align,
                               int alpha) {
  DrawDigits(number, value, x, y, align, kDigitsAlpha, alpha, 0, 0, 1, 1, nullptr);
}

void Graphics::DrawImageNumber(int number, long long value, float x, float y, int alpha,
                               int cflags, int c, float sx, float sy, int align) {
  DrawDigits(number, value, x, y, align, kDigitsScaled, alpha, cflags, c, sx, sy, nullptr);
}

void Graphics::DrawImageNumber(int number, long long value, float x, float y, int alpha,
                               int cflags, int c, float scale, int align, int red, int green,
                               int blue) {
  // The array only has to live until DrawDigits returns, as the digits are drawn within that call.
  const int rgb[3] = {red, green, blue};
  DrawDigits(number, value, x, y, align, kDigitsTinted, alpha, cflags, c, scale, scale, rgb);
}

void Graphics::DrawNumber(int number, int value, float x, float y, int alpha, int cflags, int c,
                          float scale, int align) {
  DrawDigits(number, value, x, y, align, kDigitsNumber, alpha, cflags, c, scale, scale, nullptr);
}

namespace {

// Clamps before the cast, which alone would wrap 300 round to 44.
uint8_t Byte(int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

// Logical rectangle (top-left, y down, margins already added) to the
// engine's bottom-left corners.
void SolidRect(int x, int y, int w, int h, engine::Color4B c) {
  // Flips y: a rectangle at y = 10 with height 20 covers APP_HEIGHT - 30 to APP_HEIGHT - 10 in
  // engine coordinates.
  const float top = static_cast<float>(APP_HEIGHT - y);
  engine::DrawSolidRect({static_cast<float>(x), top - h}, {static_cast<float>(x + w), top}, c);
}

}  // namespace

void Graphics::FillRect(int x, int y, int w, int h, int r, int g, int b, int a) {
  SolidRect(x + marginX, y + marginY, w, h, {Byte(r), Byte(g), Byte(b), Byte(a)});
}

void Graphics::FillRectAlpha(int x, int y, int w, int h, int r, int g, int b, int a) {
  const float alpha = Byte(a) / 255.0f;
  // Each part is scaled and cut to a whole number: red 200 at alpha 128 becomes 100. Alpha itself
  // is passed on unscaled.
  const engine::Color4B c{static_cast<uint8_t>(Byte(r) * alpha), static_cast<uint8_t>(Byte(g) * alpha),
                          static_cast<uint8_t>(Byte(b) * alpha), Byte(a)};
  // Only an exact match counts as full screen; a rectangle one pixel smaller takes the ordinary
  // path with the margins added.
  if (x == 0 && y == 0 && w == APP_WIDTH && h == APP_HEIGHT) {
    // The dim covers the letterbox bands too, whichever way the screen is.
    const int mx = std::abs(2 * marginX), my = std::abs(2 * marginY);
    // A y of -my puts the top at APP_HEIGHT + my, and the added height brings the bottom back to
    // 0. With marginY at 40 or -40 the dim is 80 taller than the design.
    SolidRect(0, -my, APP_WIDTH + mx, APP_HEIGHT + my, c);
    return;
  }
  SolidRect(x + marginX, y + marginY, w, h, c);
}

void Graphics::DrawRect(int x, int y, int w, int h, int r, int g, int b) {
  const float left = static_cast<float>(x + marginX);
  const float top = static_cast<float>(APP_HEIGHT - (y + marginY));
  const engine::Vec2 pts[4] = {{left, top}, {left + w, top}, {left + w, top - h}, {left, top - h}};
  engine::DrawColor4B(Byte(r), Byte(g), Byte(b), 255);
  // The width is engine state, so it is put back to 1 after the outline; otherwise later lines
  // would come out 2 wide.
  engine::SetLineWidth(2);
  engine::DrawPoly(pts, 4, true);
  engine::SetLineWidth(1);
}

// Keeps the pieces at their own size: whole tiles run from the top left, the last column and row
// are anchored to the far edges, and the leftover gap before them is filled with cropped middle
// pieces.
void Graphics::DrawBox(int sheet, int firstFrame, int x, int y, int w, int h, int tileW,
                       int tileH) {
  // Guards the divisions below.
  if (tileW <= 0 || tileH <= 0) return;
  const int rows = h / tileH, cols = w / tileW;
  // A box smaller than one tile in either direction draws nothing.
  if (rows <= 0 || cols <= 0) return;
  // With w = 100 and tileW = 30, three columns fit and 10 pixels remain.
  const int remW = w - cols * tileW, remH = h - rows * tileH;
  // Piece of row kind rk (0 top, 1 middle, 2 bottom) and column kind ck.
  auto piece = [firstFrame](int rk, int ck) { return firstFrame + rk * 3 + ck; };
  // Draws the top-left cw by ch part of a frame at full alpha, with no colour effect or flip.
  auto crop = [this, sheet](int frame, int px, int py, int cw, int ch) {
    SpriteBlt4(sheet, frame, static_cast<float>(px), static_cast<float>(py), 0, 0, cw, ch, 255, 0,
               0, 0);
  };
  // Where the leftover strip starts: for w = 100 and tileW = 30 it covers x + 60 to x + 70,
  // leaving exactly one tile up to x + w.
  const int rightX = x + (cols - 1) * tileW;

  for (int r = 0; r < rows; ++r) {
    const int yr = y + r * tileH;
    // A single row counts as the top row, not the bottom.
    const bool bottom = r == rows - 1 && rows > 1;
    const int rk = r == 0 ? 0 : bottom ? 2 : 1;
    // For h = 100 and tileH = 30 the gap is 10 high and starts at y + 60, while the bottom row is
    // anchored at y + 100.
    if (bottom && remH > 0) {
      // Fill the gap above the bottom row with middle-row pieces cut to it.
      for (int c = 0; c < cols; ++c) {
        const bool right = c == cols - 1 && cols > 1;
        if (c == 0) {
          crop(piece(1, 0), x, yr, tileW, remH);
        } else if (!right) {
          crop(piece(1, 1), x + c * tileW, yr, tileW, remH);
        } else {
          // This corner of the gap is cut in both directions, to remW by remH.
          if (remW > 0) crop(piece(1, 1), rightX, yr, remW, remH);
          crop(piece(1, 2), x + w, yr, tileW, remH);
        }
      }
    }
    // The bottom row is placed by the box's lower edge, the others by the top of their cell.
    const float py = static_cast<float>(bottom ? y + h : yr);
    for (int c = 0; c < cols; ++c) {
      const bool right = c == cols - 1 && cols > 1;
      if (c == 0) {
        SpriteBlt(sheet, piece(rk, 0), static_cast<float>(x), py, 0);
      } else if (!right) {
        SpriteBlt(sheet, piece(rk, 1), static_cast<float>(x + c * tileW), py, 0);
      } else {
        // Fills the leftover width with this row's own middle piece, so the top and bottom borders
        // run on unbroken to the right corner.
        if (remW > 0) crop(piece(rk, 1), rightX, static_cast<int>(py), remW, tileH);
        SpriteBlt(sheet, piece(rk, 2), static_cast<float>(x + w), py, 0);
      }
    }
  }
}
