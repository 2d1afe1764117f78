// Graphics: construction, the sheet store with its ".ani" reader, the frame
// queries, the screen margins and every sprite-drawing member. Each draw sets
// the pre-created frame sprite's properties, renders it at once and puts the
// node back; number images and primitives are in graphics_numbers.cpp.
#include "media/graphics.h"

#include <cstdio>
#include <cstdlib>

#include "util/frame_values.h"
#include "util/data_file_ctrl.h"

namespace {

constexpr int kNameMax = 240;

// Colour-effect modes of the fragment stage.
constexpr int kColorNeutral = 0;
constexpr int kColorGrey = 1;
constexpr int kColorTint = 3;

const char* const kColorVS =
    "attribute vec4 a_position;\n"
    "attribute vec2 a_texCoord;\n"
    "uniform mat4 u_mvp;\n"
    "varying vec2 v_texCoord;\n"
    "void main() {\n"
    "  gl_Position = u_mvp * a_position;\n"
    "  v_texCoord = a_texCoord;\n"
    "}\n";

// Opacity and vertex colour are ignored on purpose: the alpha argument acts
// only through the tint alpha. This program holds the colour state; what
// draws is one of the programs below made for each mode, which give the same
// pixels with less work per fragment.
const char* const kColorFS =
    "precision mediump float;\n"
    "uniform sampler2D u_texture;\n"
    "uniform vec4 uniColor;\n"
    "uniform int colorType;\n"
    "varying vec2 v_texCoord;\n"
    "void main() {\n"
    "  vec4 t = texture2D(u_texture, v_texCoord);\n"
    "  if (t.r == 0.0 && t.g == 0.0 && t.b == 0.0) {\n"
    "    gl_FragColor = t;\n"  // black outlines are never recoloured
    "  } else if (colorType == 1) {\n"
    "    float g = (t.r + t.g + t.b) / 3.0;\n"
    "    gl_FragColor = vec4(g, g, g, t.a);\n"
    "  } else if (colorType == 3) {\n"
    "    float a = uniColor.a;\n"
    "    gl_FragColor = clamp(vec4(t.rgb * a + uniColor.rgb * a, t.a * a), 0.0, 1.0);\n"
    "  } else {\n"
    "    gl_FragColor = t;\n"
    "  }\n"
    "}\n";

// Grey mode alone. Pure black stays black without a test: its mean is 0.
const char* const kGreyFS =
    "precision mediump float;\n"
    "uniform sampler2D u_texture;\n"
    "varying vec2 v_texCoord;\n"
    "void main() {\n"
    "  vec4 t = texture2D(u_texture, v_texCoord);\n"
    "  float g = (t.r + t.g + t.b) / 3.0;\n"
    "  gl_FragColor = vec4(g, g, g, t.a);\n"
    "}\n";

// Tint mode alone. No clamp: a colour buffer of bytes clamps the fragment
// to 0..1 before blending anyway, and the clamp costs a software
// rasteriser dearly. This one is for frames without pure black texels.
const char* const kTintFS =
    "precision mediump float;\n"
    "uniform sampler2D u_texture;\n"
    "uniform vec4 uniColor;\n"
    "varying vec2 v_texCoord;\n"
    "void main() {\n"
    "  vec4 t = texture2D(u_texture, v_texCoord);\n"
    "  float a = uniColor.a;\n"
    "  gl_FragColor = vec4(t.rgb * a + uniColor.rgb * a, t.a * a);\n"
    "}\n";

// Tint mode where the frame has pure black texels, which stay as they are.
const char* const kTintBlackFS =
    "precision mediump float;\n"
    "uniform sampler2D u_texture;\n"
    "uniform vec4 uniColor;\n"
    "varying vec2 v_texCoord;\n"
    "void main() {\n"
    "  vec4 t = texture2D(u_texture, v_texCoord);\n"
    "  float a = uniColor.a;\n"
    "  vec4 c = vec4(t.rgb * a + uniColor.rgb * a, t.a * a);\n"
    "  gl_FragColor = (t.r == 0.0 && t.g == 0.0 && t.b == 0.0) ? t : c;\n"
    "}\n";

uint8_t ClampByte(int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

float Trunc(float v) { return static_cast<float>(static_cast<int>(v)); }

}  // namespace

Graphics::Graphics() {
  EnsureColorProgram();
  // The reference image only tells the engine's default camera eye; without
  // it the eye stays at the engine's own default for new nodes (0, 0, 0).
  refSprite = LoadImage("born");
  if (refSprite) refSprite->GetCameraEye(&eyeX, &eyeY, &eyeZ);
}

Graphics::~Graphics() {
  for (int i = 0; i < kSheetSlots; ++i) UnloadSprite(i);
  UnloadImage(refSprite);
  refSprite = nullptr;
}

bool Graphics::EnsureColorProgram() {
  if (colorProgram) return true;
  // Built once; before the renderer exists there is nothing to build it on,
  // so the first coloured draw after start-up tries again.
  if (colorProgramTried || !engine::Renderer::Ready()) return false;
  colorProgramTried = true;
  engine::ShaderProgram* p = engine::ShaderProgram::Create(kColorVS, kColorFS);
  if (!p || !p->Valid()) return false;
  colorProgram = p;
  colorTypeLoc = p->GetUniformLocation("colorType");
  colorLoc = p->GetUniformLocation("uniColor");
  // The programs that draw each mode; without one, the colour program does.
  auto make = [](const char* fs, int mode, bool keepsOpacity) -> engine::ShaderProgram* {
    engine::ShaderProgram* q = engine::ShaderProgram::Create(kColorVS, fs);
    if (!q || !q->Valid()) return nullptr;
    q->SetKeepsOpacity(keepsOpacity);
    // The mode it draws, under the colour program's name, for whoever reads
    // the draws back (the shaders have no such uniform: GL ignores it).
    q->SetUniformInt(q->GetUniformLocation("colorType"), mode);
    return q;
  };
  greyProgram = make(kGreyFS, kColorGrey, true);
  tintProgram = make(kTintFS, kColorTint, false);
  tintBlackProgram = make(kTintBlackFS, kColorTint, false);
  tintLoc = tintProgram ? tintProgram->GetUniformLocation("uniColor") : -1;
  tintBlackLoc = tintBlackProgram ? tintBlackProgram->GetUniformLocation("uniColor") : -1;
  NeutralColor();
  return true;
}

// Draws a node. One that carries the colour program is drawn by the program
// made for the program's current mode, with the node's opacity and colour
// set aside for the draw, since the colour program ignores both: the
// neutral state by the renderer's own textured program, grey and tint by
// theirs. The node keeps the colour program, as the members leave it.
void Graphics::RenderNode(engine::Sprite* s) {
  // A sheet parked for want of use gets its pixels back before it draws.
  if (engine::Texture* t = s->GetTexture()) t->Use();
  if (!colorProgram || s->GetShaderProgram() != colorProgram) {
    s->Render();
    return;
  }
  engine::ShaderProgram* use = nullptr;
  if (colorMode == kColorGrey) {
    use = greyProgram;
  } else if (colorMode == kColorTint) {
    const engine::Rect r = s->GetTextureRect();
    const bool black = !s->GetTexture() || s->GetTexture()->HasBlackIn(r);
    use = black ? tintBlackProgram : tintProgram;
    const int loc = black ? tintBlackLoc : tintLoc;
    if (use) use->SetUniform4f(loc, tint[0], tint[1], tint[2], tint[3]);
  }
  if (colorMode != kColorNeutral && !use) {
    s->Render();  // no program for the mode: the colour program draws it
    return;
  }
  const uint8_t opacity = s->GetOpacity();
  uint8_t r, g, b;
  s->GetColor(&r, &g, &b);
  s->SetShaderProgram(use);
  s->SetOpacity(255);
  s->SetColor(255, 255, 255);
  s->Render();
  s->SetShaderProgram(colorProgram);
  s->SetOpacity(opacity);
  s->SetColor(r, g, b);
}

void Graphics::GetEye(float* x, float* y, float* z) const {
  if (x) *x = eyeX;
  if (y) *y = eyeY;
  if (z) *z = eyeZ;
}

// --- Image store -------------------------------------------------------

engine::Sprite* Graphics::LoadImage(const char* name) {
  if (!name) return nullptr;
  char path[kNameMax + 8];
  if (std::snprintf(path, sizeof path, "%s.png", name) >= static_cast<int>(sizeof path))
    return nullptr;
  return engine::Sprite::CreateFromFile(path);  // null when the file is missing
}

void Graphics::UnloadImage(engine::Sprite* sprite) {
  if (sprite) sprite->Release();
}

int Graphics::LoadSprite(int slot, const char* name) { return LoadSheet(slot, name, name, true); }

int Graphics::LoadSprite(int slot, const char* imageName, const char* tableName) {
  return LoadSheet(slot, imageName, tableName, false);
}

int Graphics::LoadSheet(int slot, const char* imageName, const char* tableName, bool clip) {
  if (slot < 0 || slot >= kSheetSlots || !imageName || !tableName) return 0;
  _SHEETSLOT& s = sheets[slot];
  // The old sheet's texture lives until the new one is made: loading the same
  // image again then takes it as it is instead of decoding it once more.
  struct Keep {
    engine::Texture* t;
    ~Keep() {
      if (t) t->Release();
    }
  } keep{s.sheet};
  if (keep.t) keep.t->Retain();
  UnloadSprite(slot);

  char path[kNameMax + 8];
  if (std::snprintf(path, sizeof path, "%s.ani", tableName) >= static_cast<int>(sizeof path))
    return 0;
  DataFileCtrl file;
  if (!file.OpenReverseEndian(path)) return 0;
  const int count = static_cast<int16_t>(file.ReadShort());
  if (count <= 0) return 0;

  s.frames = new _FRAMEDATA[count]();
  s.frameCount = static_cast<int16_t>(count);
  engine::Texture* tex = nullptr;
  if (std::snprintf(path, sizeof path, "%s.png", imageName) < static_cast<int>(sizeof path))
    tex = engine::Texture::CreateFromFile(path);
  s.sheet = tex;
  const int imgW = tex ? tex->Width() : 0;
  const int imgH = tex ? tex->Height() : 0;

  for (int i = 0; i < count; ++i) {
    _FRAMEDATA& f = s.frames[i];
    const int flags = file.ReadByte();
    f.x = static_cast<int16_t>(file.ReadShort());
    f.y = static_cast<int16_t>(file.ReadShort());
    f.width = static_cast<int16_t>(file.ReadShort());
    f.height = static_cast<int16_t>(file.ReadShort());
    f.pivotX = static_cast<int16_t>(file.ReadShort());
    f.pivotY = static_cast<int16_t>(file.ReadShort());
    if (flags & 0x01) {
      f.rotateX = static_cast<int16_t>(file.ReadShort());
      f.rotateY = static_cast<int16_t>(file.ReadShort());
      f.rotateExtra[0] = static_cast<int16_t>(file.ReadShort());
      f.rotateExtra[1] = static_cast<int16_t>(file.ReadShort());
    }
    if (flags & 0x10)
      for (int16_t& v : f.extra) v = static_cast<int16_t>(file.ReadShort());
    if (clip && tex) {
      if (f.x + f.width > imgW) f.width = static_cast<int16_t>(imgW - f.x);
      if (f.y + f.height > imgH) f.height = static_cast<int16_t>(imgH - f.y);
    }
    // A frame that starts past the image edge would clip to a negative size;
    // it becomes an empty frame that draws nothing.
    if (f.width < 0) f.width = 0;
    if (f.height < 0) f.height = 0;
    if (tex && f.width > 0 && f.height > 0) {
      engine::Rect r{static_cast<float>(f.x), static_cast<float>(f.y),
                     static_cast<float>(f.width), static_cast<float>(f.height)};
      f.sprite = engine::Sprite::CreateWithTexture(tex, r);
    }
  }
  // Without its image the slot keeps its frame table (so it unloads and
  // reloads normally) but has no sprites, so it draws nothing.
  return tex ? 1 : 0;
}

void Graphics::UnloadSprite(int slot) {
  if (slot < 0 || slot >= kSheetSlots) return;
  _SHEETSLOT& s = sheets[slot];
  if (s.frames) {
    for (int i = 0; i < s.frameCount; ++i)
      if (s.frames[i].sprite) s.frames[i].sprite->Release();
    delete[] s.frames;
    s.frames = nullptr;
  }
  s.frameCount = 0;
  if (s.sheet) s.sheet->Release();
  s.sheet = nullptr;
}

int Graphics::GetFrameCount(int slot) {
  return slot >= 0 && slot < kSheetSlots ? sheets[slot].frameCount : 0;
}

const _FRAMEDATA* Graphics::GetFrame(int slot, int frame) {
  if (slot < 0 || slot >= kSheetSlots) return nullptr;
  const _SHEETSLOT& s = sheets[slot];
  if (!s.frames || frame < 0 || frame >= s.frameCount) return nullptr;
  return &s.frames[frame];
}

_FRAMEDATA* Graphics::DrawableFrame(int slot, int frame) {
  const _FRAMEDATA* f = GetFrame(slot, frame);
  return f && f->sprite ? const_cast<_FRAMEDATA*>(f) : nullptr;
}

int Graphics::GetSpriteSizeX(int slot, int frame) {
  const _FRAMEDATA* f = DrawableFrame(slot, frame);
  return f ? f->width : 0;
}

int Graphics::GetSpriteSizeY(int slot, int frame) {
  const _FRAMEDATA* f = DrawableFrame(slot, frame);
  return f ? f->height : 0;
}

int Graphics::GetSpriteCenterX(int slot, int frame) {
  const _FRAMEDATA* f = DrawableFrame(slot, frame);
  return f ? f->pivotX : 0;
}

int Graphics::GetSpriteCenterY(int slot, int frame) {
  const _FRAMEDATA* f = DrawableFrame(slot, frame);
  return f ? f->pivotY : 0;
}

GPoint Graphics::GetSpritePos(int slot, int frame, int x, int y) {
  const _FRAMEDATA* f = DrawableFrame(slot, frame);
  if (!f) return {0, 0};
  return {static_cast<float>(x - f->pivotX + f->width / 2),
          static_cast<float>(y - f->pivotY + f->height / 2)};
}

void Graphics::SetScreenRate() {
  if (g_FitMode) {
    marginX = marginY = 0;
    g_ScreenMergyBase = 0;
    return;
  }
  const int64_t a = g_bLandsCape ? g_SCreenCY : g_ScreenCX;
  const int64_t b = g_bLandsCape ? g_ScreenCX : g_SCreenCY;
  // A size the host has not reported properly would divide by zero; the
  // last good margins stay.
  if (a <= 0 || b <= 0 || APP_WIDTH <= 0 || APP_HEIGHT <= 0) return;
  marginX = marginY = 0;
  // Exact rational form of (W / A) x (B - A x H / W) x -0.5 (and the landscape
  // twin), so a whole margin is not lost to rounding before the truncation.
  if (a < b) {
    marginY = static_cast<int>(-(APP_WIDTH * b - a * APP_HEIGHT) / (2 * a));
    g_ScreenMergyBase = std::abs(marginY);
  } else {
    marginX = static_cast<int>((APP_HEIGHT * a - b * APP_WIDTH) / (2 * b));
    g_ScreenMergyBase = std::abs(marginX);
  }
}

// --- Drawing helpers -----------------------------------------------------

void Graphics::PrepareSprite(engine::Sprite* s) { s->SetCameraEye(eyeX, eyeY, eyeZ); }

// (ax, ay): anchor as fractions of the node from its top-left corner;
// (x, y): logical screen point (margins added), y down.
void Graphics::Place(engine::Sprite* s, float ax, float ay, float x, float y) {
  s->SetAnchor(ax, 1.0f - ay);
  s->SetPosition(x, static_cast<float>(APP_HEIGHT) - y);
}

void Graphics::ResetNode(engine::Sprite* s) {
  s->SetFlipX(false);
  s->SetFlipY(false);
  s->SetRotation(0);
  s->SetScale(1.0f);
}

bool Graphics::ApplyColor(engine::Sprite* s, int alpha, int cflags, int c) {
  if (cflags == 0 || !EnsureColorProgram()) return false;
  s->SetShaderProgram(colorProgram);
  const float a = ClampByte(alpha) / 255.0f;
  if (cflags & 0x1000) {
    colorProgram->SetUniformInt(colorTypeLoc, kColorGrey);
    colorMode = kColorGrey;
    return true;
  }
  const float v = c / 255.0f;
  const float r = (cflags & 0x001) ? v : 0.0f;
  const float g = (cflags & 0x010) ? v : 0.0f;
  const float b = (cflags & 0x100) ? v : 0.0f;
  if (r != 0 || g != 0 || b != 0) {
    colorProgram->SetUniformInt(colorTypeLoc, kColorTint);
    colorProgram->SetUniform4f(colorLoc, r, g, b, a);
    colorMode = kColorTint;
    tint[0] = r, tint[1] = g, tint[2] = b, tint[3] = a;
  } else {
    colorProgram->SetUniformInt(colorTypeLoc, kColorNeutral);
    colorMode = kColorNeutral;
  }
  return true;
}

void Graphics::NeutralColor() {
  if (!colorProgram) return;
  colorProgram->SetUniformInt(colorTypeLoc, kColorNeutral);
  colorProgram->SetUniform4f(colorLoc, 0, 0, 0, 1);
  colorMode = kColorNeutral;
}

namespace {

// Rotation centre of a frame as fractions of its size from the top-left.
void RotationCentre(const _FRAMEDATA& f, float w, float h, bool allowOverride, int pivotX,
                    int pivotY, float* ax, float* ay) {
  if (allowOverride && pivotX != kNoPivot && pivotY != kNoPivot) {
    *ax = (f.pivotX - pivotX) / w;
    *ay = (f.pivotY - pivotY) / h;
  } else {
    *ax = (f.pivotX + f.rotateX) / w;
    *ay = (f.pivotY + f.rotateY) / h;
  }
}

}  // namespace

// --- Sprite members -------------------------------------------------------

void Graphics::SpriteBlt(int slot, int frame, float x, float y, int flip) {
  _FRAMEDATA* f = DrawableFrame(slot, frame);
  if (!f) return;
  engine::Sprite* s = f->sprite;
  const float X = x + marginX, Y = y + marginY;
  const float w = f->width, h = f->height, px = f->pivotX, py = f->pivotY;
  const bool fx = (flip & 0x01) != 0, fy = (flip & 0x10) != 0;
  if (fx && rotateAngle != 0) rotateAngle = 360 - rotateAngle;
  PrepareSprite(s);
  s->SetFlipX(fx);
  s->SetFlipY(fy);
  if (rotateAngle == 0) {
    Place(s, 0, 0, fx ? X - (w - px) : X - px, Y - py);
  } else {
    float ax, ay;
    RotationCentre(*f, w, h, true, rotatePivotX, rotatePivotY, &ax, &ay);
    Place(s, fx ? 1.0f - ax : ax, ay, X - px + w * ax, Y - py + h * ay - 1);
    s->SetRotation(static_cast<float>(rotateAngle));
  }
  s->SetOpacity(255);
  RenderNode(s);
  ResetNode(s);
  rotateAngle = 0;
  rotatePivotX = rotatePivotY = kNoPivot;
}

void Graphics::SpriteBlt(int slot, int frame, float x, float y, int red, int green, int blue) {
  _FRAMEDATA* f = DrawableFrame(slot, frame);
  if (!f) return;
  engine::Sprite* s = f->sprite;
  const float X = x + marginX, Y = y + marginY;
  const float w = f->width, h = f->height, px = f->pivotX, py = f->pivotY;
  PrepareSprite(s);
  if (rotateAngle == 0) {
    Place(s, 0, 0, X - px, Y - py);
  } else {
    float ax, ay;
    RotationCentre(*f, w, h, true, rotatePivotX, rotatePivotY, &ax, &ay);
    Place(s, ax, ay, X - px + w * ax, Y - py + h * ay - 1);
    s->SetRotation(static_cast<float>(rotateAngle));
  }
  s->SetColor(ClampByte(red), ClampByte(green), ClampByte(blue));
  RenderNode(s);
  s->SetColor(255, 255, 255);
  ResetNode(s);
  rotateAngle = 0;
  rotatePivotX = rotatePivotY = kNoPivot;
}

void Graphics::SpriteBlt2(int slot, int frame, float x, float y, int alpha, int cflags, int c,
                          int flip) {
  _FRAMEDATA* f = DrawableFrame(slot, frame);
  if (!f) return;
  engine::Sprite* s = f->sprite;
  const float X = Trunc(x) + marginX, Y = Trunc(y) + marginY;
  const float w = f->width, h = f->height, px = f->pivotX, py = f->pivotY;
  const bool fx = (flip & 0x01) != 0, fy = (flip & 0x10) != 0;
  PrepareSprite(s);
  s->SetFlipX(fx);
  s->SetFlipY(fy);
  if (rotateAngle == 0) {
    Place(s, 0, 0, fx ? X - (w - px) : X - px, Y - py);
  } else {
    float ax, ay;
    RotationCentre(*f, w, h, false, 0, 0, &ax, &ay);
    Place(s, fx ? 1.0f - ax : ax, ay, Trunc(X - px + w * ax), Trunc(Y - py + h * ay - 1));
    s->SetRotation(static_cast<float>(rotateAngle));
  }
  engine::ShaderProgram* previous = s->GetShaderProgram();
  const bool colored = ApplyColor(s, alpha, cflags, c);
  if (!colored) s->SetOpacity(ClampByte(alpha));
  RenderNode(s);
  if (colored) {
    NeutralColor();
    s->SetShaderProgram(previous);
  }
  s->SetOpacity(255);
  ResetNode(s);
  rotateAngle = 0;
}

void Graphics::SpriteBlt3(int slot, int frame, float x, float y, float sx, float sy) {
  _FRAMEDATA* f = DrawableFrame(slot, frame);
  if (!f) return;
  engine::Sprite* s = f->sprite;
  const float X = x + marginX, Y = y + marginY;
  const float w = f->width, h = f->height, px = f->pivotX, py = f->pivotY;
  PrepareSprite(s);
  if (rotateAngle == 0) {
    Place(s, 0, 0, X - px - (w * sx - w) / 2, Y - py - (h * sy - h) / 2);
  } else {
    float ax, ay;
    RotationCentre(*f, w, h, true, rotatePivotX, rotatePivotY, &ax, &ay);
    Place(s, ax, ay, X - px + ax * w * sx + sx - ax - (w * sx - w) / 2,
          Y - py + ay * h * sy - 1 - ay - (h * sy - h) / 2);
    s->SetRotation(static_cast<float>(rotateAngle));
  }
  s->SetScaleX(sx);
  s->SetScaleY(sy);
  s->SetOpacity(255);
  RenderNode(s);
  ResetNode(s);
  rotateAngle = 0;  // the pivots stay for the next draw that honours them
}

// The two colour forms of SpriteBlt3; rgb is null for the form without the
// colour multiply. Always anchored at the frame's rotation centre.
void Graphics::ColorBlt3(int slot, int frame, float x, float y, float sx, float sy, int alpha,
                         int cflags, int c, const int* rgb, int flip) {
  _FRAMEDATA* f = DrawableFrame(slot, frame);
  if (!f) return;
  engine::Sprite* s = f->sprite;
  const float X = x + marginX, Y = y + marginY;
  const float w = f->width, h = f->height, px = f->pivotX, py = f->pivotY;
  const bool fx = (flip & 0x01) != 0, fy = (flip & 0x10) != 0;
  float ax, ay;
  RotationCentre(*f, w, h, false, 0, 0, &ax, &ay);
  PrepareSprite(s);
  s->SetFlipX(fx);
  s->SetFlipY(fy);
  // Mirroring the anchor keeps the rotation centre on the same texel.
  Place(s, fx ? 1.0f - ax : ax, ay, X - px + ax * w * sx + sx - ax - (w * sx - w) / 2,
        Y - py + ay * h * sy - 1 - ay - (h * sy - h) / 2);
  s->SetRotation(static_cast<float>(rotateAngle));
  s->SetScaleX(sx);
  s->SetScaleY(sy);
  const bool colored = ApplyColor(s, alpha, cflags, c);
  if (!rgb || !colored) s->SetOpacity(ClampByte(alpha));
  if (rgb) s->SetColor(ClampByte(rgb[0]), ClampByte(rgb[1]), ClampByte(rgb[2]));
  RenderNode(s);
  if (colored) NeutralColor();  // the program stays on the sprite
  if (rgb) s->SetColor(255, 255, 255);
  ResetNode(s);
  rotateAngle = 0;
}

void Graphics::SpriteBlt3(int slot, int frame, float x, float y, float sx, float sy, int alpha,
                          int cflags, int c, int flip) {
  if (sx < 0 || sy < 0 || alpha < 0 || alpha > 255) return;
  ColorBlt3(slot, frame, x, y, sx, sy, alpha, cflags, c, nullptr, flip);
}

void Graphics::SpriteBlt3(int slot, int frame, float x, float y, float sx, float sy, int alpha,
                          int cflags, int c, int red, int green, int blue, int flip) {
  const int rgb[3] = {red, green, blue};
  ColorBlt3(slot, frame, x, y, sx, sy, alpha, cflags, c, rgb, flip);
}

void Graphics::SpriteBltSize(int slot, int frame, float x, float y, float sx, float sy) {
  _FRAMEDATA* f = DrawableFrame(slot, frame);
  if (!f) return;
  engine::Sprite* s = f->sprite;
  PrepareSprite(s);
  Place(s, 0, 0, x + marginX - f->pivotX, y + marginY - f->pivotY);
  s->SetRotation(static_cast<float>(rotateAngle));
  s->SetScaleX(sx);
  s->SetScaleY(sy);
  s->SetOpacity(255);
  RenderNode(s);
  ResetNode(s);
  rotateAngle = 0;
}

void Graphics::SpriteBltSize(int slot, int frame, float x, float y, float sx, float sy, int alpha,
                             int cflags, int c) {
  _FRAMEDATA* f = DrawableFrame(slot, frame);
  if (!f) return;
  engine::Sprite* s = f->sprite;
  PrepareSprite(s);
  Place(s, 0, 0, x + marginX - f->pivotX, y + marginY - f->pivotY);
  s->SetRotation(static_cast<float>(rotateAngle));
  s->SetScaleX(sx);
  s->SetScaleY(sy);
  const bool colored = ApplyColor(s, alpha, cflags, c);
  if (!colored) s->SetOpacity(ClampByte(alpha));
  RenderNode(s);
  if (colored) NeutralColor();
  ResetNode(s);
  rotateAngle = 0;
}

namespace {

// The crop clipped to the frame, so a crop never shows a neighbouring frame
// of the sheet. False when nothing of the frame is left.
bool ClipCrop(const _FRAMEDATA& f, int cropX, int cropY, int cropW, int cropH, int* x0, int* y0,
              int* x1, int* y1) {
  *x0 = cropX < 0 ? 0 : cropX;
  *y0 = cropY < 0 ? 0 : cropY;
  *x1 = cropX + cropW > f.width ? f.width : cropX + cropW;
  *y1 = cropY + cropH > f.height ? f.height : cropY + cropH;
  return *x1 > *x0 && *y1 > *y0;
}

engine::Rect FrameRect(const _FRAMEDATA& f) {
  return {static_cast<float>(f.x), static_cast<float>(f.y), static_cast<float>(f.width),
          static_cast<float>(f.height)};
}

}  // namespace

void Graphics::SpriteBlt4(int slot, int frame, float x, float y, int cropX, int cropY, int cropW,
                          int cropH, int alpha, int cflags, int c, int flip) {
  _FRAMEDATA* f = DrawableFrame(slot, frame);
  if (!f || cropW < 0) return;
  engine::Sprite* s = f->sprite;
  int x0, y0, x1, y1;
  if (ClipCrop(*f, cropX, cropY, cropW, cropH, &x0, &y0, &x1, &y1)) {
    s->SetTextureRect({static_cast<float>(f->x + x0), static_cast<float>(f->y + y0),
                       static_cast<float>(x1 - x0), static_cast<float>(y1 - y0)});
    PrepareSprite(s);
    s->SetFlipX((flip & 0x01) != 0);
    s->SetFlipY((flip & 0x10) != 0);
    Place(s, 0, 0, x + marginX - f->pivotX + (x0 - cropX), y + marginY - f->pivotY + (y0 - cropY));
    const bool colored = ApplyColor(s, alpha, cflags, c);
    if (!colored) s->SetOpacity(ClampByte(alpha));
    RenderNode(s);
    if (colored) NeutralColor();
    s->SetTextureRect(FrameRect(*f));
    s->SetOpacity(255);
    ResetNode(s);
  }
  rotateAngle = 0;
}

void Graphics::SpriteBlt4(int slot, int frame, float x, float y, int cropX, int cropY, int cropW,
                          int cropH, int alpha, int cflags, int c, float sx, float sy) {
  _FRAMEDATA* f = DrawableFrame(slot, frame);
  if (!f || cropW < 0) return;
  engine::Sprite* s = f->sprite;
  int x0, y0, x1, y1;
  if (ClipCrop(*f, cropX, cropY, cropW, cropH, &x0, &y0, &x1, &y1)) {
    // The part is placed like a frame of its own size with the frame's hot
    // spot and rotation centre.
    const float w = static_cast<float>(x1 - x0), h = static_cast<float>(y1 - y0);
    const float X = x + marginX + (x0 - cropX), Y = y + marginY + (y0 - cropY);
    const float px = f->pivotX, py = f->pivotY;
    float ax, ay;
    RotationCentre(*f, w, h, false, 0, 0, &ax, &ay);
    s->SetTextureRect({static_cast<float>(f->x + x0), static_cast<float>(f->y + y0), w, h});
    PrepareSprite(s);
    Place(s, ax, ay, Trunc(X - px + ax * w * sx + sx - ax - (w * sx - w) / 2),
          Trunc(Y - py + ay * h * sy - 1 - ay - (h * sy - h) / 2));
    s->SetRotation(static_cast<float>(rotateAngle));
    s->SetScaleX(sx);
    s->SetScaleY(sy);
    const bool colored = ApplyColor(s, alpha, cflags, c);
    if (alpha != 255) s->SetOpacity(ClampByte(alpha));
    RenderNode(s);
    if (colored) NeutralColor();
    s->SetTextureRect(FrameRect(*f));
    ResetNode(s);
  }
  rotateAngle = 0;
}

namespace {

// Anchor (fractions from the top-left) for the nine alignment codes.
bool AlignAnchor(int align, float* ax, float* ay) {
  if (align < 0 || align > 8) return false;
  *ax = (align % 3) * 0.5f;
  *ay = (align / 3) * 0.5f;
  return true;
}

}  // namespace

void Graphics::DrawAligned(engine::Sprite* image, float x, float y, int align) {
  float ax, ay;
  if (AlignAnchor(align, &ax, &ay)) image->SetAnchor(ax, 1.0f - ay);
  image->SetPosition(x + marginX, static_cast<float>(APP_HEIGHT) - (y + marginY));
}

void Graphics::DrawImage(engine::Sprite* image, float x, float y, int flip, int align) {
  if (!image) return;
  PrepareSprite(image);
  DrawAligned(image, x, y, align);
  image->SetFlipX((flip & 0x01) != 0);
  image->SetFlipY((flip & 0x10) != 0);
  image->SetRotation(0);
  image->SetScale(1.0f);
  RenderNode(image);
  ResetNode(image);
}

void Graphics::DrawImage3(engine::Sprite* image, float x, float y, float sx, float sy, int alpha,
                          int cflags, int c, int flip, int align) {
  if (!image) return;
  PrepareSprite(image);
  DrawAligned(image, x, y, align);
  image->SetFlipX((flip & 0x01) != 0);
  image->SetFlipY((flip & 0x10) != 0);
  image->SetRotation(static_cast<float>(rotateAngle));
  image->SetScaleX(sx);
  image->SetScaleY(sy);
  const bool colored = ApplyColor(image, alpha, cflags, c);
  if (!colored) image->SetOpacity(ClampByte(alpha));
  RenderNode(image);
  if (colored) NeutralColor();
  image->SetOpacity(255);
  ResetNode(image);  // rotateAngle itself stays set for the next draw
}

void Graphics::SetView(float scale, float dx, float dy) {
  // In design pixels the y axis points up from the bottom and the margins
  // shift both: the same map written for those axes.
  const float H = static_cast<float>(APP_HEIGHT);
  engine::Renderer::SetView(scale, dx + marginX * (1 - scale), (1 - scale) * (H - marginY) - dy);
}

void Graphics::EndView() { engine::Renderer::SetView(1, 0, 0); }

void Graphics::SetClip(int x, int y, int w, int h) {
  engine::ScissorOn(x + marginX, APP_HEIGHT - (y + h + marginY), w, h);
}

void Graphics::EndClip() { engine::ScissorOff(); }
