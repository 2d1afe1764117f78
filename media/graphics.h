// Graphics: the image store (110 sheet slots with ".ani" frame tables, single
// images), every sprite-drawing member with the one-shot rotation state and the
// colour-effect program, number images and primitives. Reached through g_Grp;
// draws through the engine layer (media/engine).
#pragma once
#include <cstdint>

#include "media/engine/engine.h"

// Slots run from 0 to 109; the count sizes the sheets table.
constexpr int kSheetSlots = 110;
// CreateNumber and DrawDigits ignore a number outside 0 to 11.
constexpr int kNumberDefs = 12;
constexpr int kImageCount = 40;
constexpr int kNoPivot = 1779;  // "no rotation pivot override"

struct Point2D;

// One frame of a sheet: rectangle, hot spot, rotation centre, spare values.
struct _FRAMEDATA {
  int16_t x, y, width, height;
  int16_t pivotX, pivotY;
  int16_t rotateX, rotateY;
  int16_t rotateExtra[2];
  int16_t extra[4];
  int16_t spare[2];
  engine::Sprite* sprite;
};

// Slots start zero-filled, so one that has not been loaded has a frame count of 0 and null
// pointers.
struct _SHEETSLOT {
  int16_t frameCount;
  _FRAMEDATA* frames;
  engine::Texture* sheet;
};

// Describes how one number image finds its digits: digit d is frame digitFrame + d of the sheet,
// so the ten digits must lie in a row from 0 to 9. An advance of -1 takes the width of each
// digit's own frame; other values are a fixed step per digit.
struct _NUMBERDEF {
  int16_t sheet, digitFrame, advance, extra1, extra2;
};

struct GPoint {
  float x, y;
};

class Graphics {
 public:
  Graphics();
  ~Graphics();

  // Image store
  engine::Sprite* LoadImage(const char* name);
  void UnloadImage(engine::Sprite* sprite);
  int LoadSprite(int slot, const char* name);
  int LoadSprite(int slot, const char* imageName, const char* tableName);
  void UnloadSprite(int slot);
  int GetSpriteSizeX(int slot, int frame);
  int GetSpriteSizeY(int slot, int frame);
  int GetSpriteCenterX(int slot, int frame);
  int GetSpriteCenterY(int slot, int frame);
  GPoint GetSpritePos(int slot, int frame, int x, int y);
  int GetFrameCount(int slot);
  const _FRAMEDATA* GetFrame(int slot, int frame);
  void SetScreenRate();
  // The reference camera eye every draw resets the drawn node to.
  void GetEye(float* x, float* y, float* z) const;
  // Can be null, as the field starts out that way, so callers must check before use.
  engine::ShaderProgram* GetColorProgram() const { return colorProgram; }

  // Sprite drawing
  void SpriteBlt(int slot, int frame, float x, float y, int flip);
  void SpriteBlt(int slot, int frame, float x, float y, int red, int green, int blue);
  void SpriteBlt2(int slot, int frame, float x, float y, int alpha, int cflags, int c, int flip);
  void SpriteBlt3(int slot, int frame, float x, float y, float sx, float sy);
  void SpriteBlt3(int slot, int frame, float x, float y, float sx, float sy, int alpha, int cflags,
                  int c, int flip);
  void SpriteBlt3(int slot, int frame, float x, float y, float sx, float sy, int alpha, int cflags,
                  int c, int red, int green, int blue, int flip);
  void SpriteBltSize(int slot, int frame, float x, float y, float sx, float sy);
  void SpriteBltSize(int slot, int frame, float x, float y, float sx, float sy, int alpha,
                     int cflags, int c);
  void SpriteBlt4(int slot, int frame, float x, float y, int cropX, int cropY, int cropW,
                  int cropH, int alpha, int cflags, int c, int flip);
  void SpriteBlt4(int slot, int frame, float x, float y, int cropX, int cropY, int cropW,
                  int cropH, int alpha, int cflags, int c, float sx, float sy);
  void DrawImage(engine::Sprite* image, float x, float y, int flip, int align);
  void DrawImage3(engine::Sprite* image, float x, float y, float sx, float sy, int alpha,
                  int cflags, int c, int flip, int align);
  void SetClip(int x, int y, int w, int h);
  void EndClip();
  // Until EndView, everything drawn at (x, y) lands at (x * scale + dx,
  // y * scale + dy), sizes and clips scaled alike: a whole layout drawn into
  // a part of the screen.
  void SetView(float scale, float dx, float dy);
  void EndView();

  // Numbers and primitives
  void CreateNumber(int number, int sheet, int digitFrame, int advance, int extra1, int extra2);
  // Sets the least number of digits for the next number draw only: with 3, the value 5 shows as
  // 005. A longer value is not cut.
  void SetFillZeroNumber(int digits);
  // Left edge of the last number drawn, cut to a whole pixel, so that a caller can place something
  // beside it. A draw with an invalid number leaves the old value.
  int GetFrontNumberPos();
  // Right edge of the same number, taken after scaling.
  int GetBackNumberPos();
  // The overloads are told apart by argument count alone, and align moves: it is fifth here and in
  // the alpha form, while the scaled forms take alpha fifth and align after the scale. Swapping
  // the two still compiles.
  void DrawImageNumber(int number, long long value, float x, float y, int align);
  void DrawImageNumber(int number, long long value, float x, float y, int align, int alpha);
  void DrawImageNumber(int number, long long value, float x, float y, int alpha, int cflags, int c,
                       float sx, float sy, int align);
  void DrawImageNumber(int number, long long value, float x, float y, int alpha, int cflags, int c,
                       float scale, int align, int red, int green, int blue);
  // Shares the digit code with DrawImageNumber but differs in two ways: the digit's centre offset
  // follows the scale, and numbers 1 and 6 do not turn negatives into 0.
  void DrawNumber(int number, int value, float x, float y, int alpha, int cflags, int c,
                  float scale, int align);
  // Takes a top-left corner with y down and adds the margins. Colour parts outside 0 to 255 are
  // clamped, and the colour is passed on without being multiplied by alpha.
  void FillRect(int x, int y, int w, int h, int r, int g, int b, int a);
  // Multiplies the colour by alpha first. A rectangle of exactly the whole logical screen is
  // widened over the margins instead of shifted by them.
  void FillRectAlpha(int x, int y, int w, int h, int r, int g, int b, int a);
  void DrawRect(int x, int y, int w, int h, int r, int g, int b);
  // Needs nine consecutive frames from firstFrame, row by row: top left, top middle, top right,
  // then the middle and bottom rows.
  void DrawBox(int sheet, int firstFrame, int x, int y, int w, int h, int tileW, int tileH);

  // One-shot rotation state and margins (public: callers set them before a draw).
  int rotateAngle = 0;
  int rotatePivotX = kNoPivot;
  int rotatePivotY = kNoPivot;
  // Read and cleared by DrawDigits at the start of each number draw.
  int zeroFillDigits = 0;
  int backNumberPos = 0, frontNumberPos = 0;
  // The primitives add these to their logical coordinates. The number and box code passes its
  // coordinates to the sprite members without adding them.
  int marginX = 0, marginY = 0;

 private:
  int LoadSheet(int slot, const char* imageName, const char* tableName, bool clip);
  _FRAMEDATA* DrawableFrame(int slot, int frame);
  void PrepareSprite(engine::Sprite* s);
  void Place(engine::Sprite* s, float ax, float ay, float x, float y);
  void ResetNode(engine::Sprite* s);
  bool EnsureColorProgram();
  bool ApplyColor(engine::Sprite* s, int alpha, int cflags, int c);
  void NeutralColor();
  void RenderNode(engine::Sprite* s);
  void ColorBlt3(int slot, int frame, float x, float y, float sx, float sy, int alpha, int cflags,
                 int c, const int* rgb, int flip);
  void DrawAligned(engine::Sprite* image, float x, float y, int align);
  // Common body of the number members. The kind picks the sprite call and the scaling rules; rgb
  // is read only for the tinted kind and may be null for the others.
  void DrawDigits(int number, long long value, float x, float y, int align, int kind, int alpha,
                  int cflags, int c, float sx, float sy, const int* rgb);

  engine::ShaderProgram* colorProgram = nullptr;
  bool colorProgramTried = false;
  int colorTypeLoc = -1, colorLoc = -1;
  // The programs that draw the colour program's modes, and that state.
  engine::ShaderProgram* greyProgram = nullptr;
  engine::ShaderProgram* tintProgram = nullptr;
  engine::ShaderProgram* tintBlackProgram = nullptr;
  int tintLoc = -1, tintBlackLoc = -1;
  int colorMode = 0;
  float tint[4] = {0, 0, 0, 1};
  _SHEETSLOT sheets[kSheetSlots] = {};
  // An entry that CreateNumber has not filled is all zero, which means sheet 0, first digit frame
  // 0 and a step of 0, so its digits would land on top of each other.
  _NUMBERDEF numberDefs[kNumberDefs] = {};
  engine::Sprite* refSprite = nullptr;
  float eyeX = 0, eyeY = 0, eyeZ = 0;
};

extern Graphics* g_Grp;
extern engine::Sprite* g_Image[kImageCount];
