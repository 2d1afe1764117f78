// engine::Label over glyph atlases of the default font (DejaVu Sans from the
// assets, rasterised with stb_truetype). One atlas per pixel size, created on
// first use and kept; glyphs are added to it the first time they are drawn,
// so a string never gets a texture of its own. Sizes are design pixels.
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "media/engine/engine.h"
#include "media/engine/engine_internal.h"

// The one translation unit that holds the stb_truetype implementation.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_TRUETYPE_IMPLEMENTATION
#include "stb_truetype.h"
#pragma GCC diagnostic pop

namespace engine {
namespace {

constexpr const char* kFontAsset = "fonts/DejaVuSans.ttf";
constexpr int kAtlasWidth = 512;
constexpr int kAtlasMaxHeight = 2048;
constexpr int kMaxAtlases = 16;
constexpr int kMinPx = 1, kMaxPx = 256;

struct FontFace {
  std::vector<uint8_t> data;
  stbtt_fontinfo info;
  bool ok = false;
  std::string triedRoot;  // asset root of the last load attempt
  bool tried = false;
  std::string error;      // why the last attempt failed
  int ascent = 0, descent = 0;
};

FontFace& FaceStore() {
  static FontFace face;
  return face;
}

FontFace& Face() {
  FontFace& face = FaceStore();
  // Retried only when the asset root changes, not on every label.
  if (!face.ok && (!face.tried || face.triedRoot != AssetRoot())) {
    face.tried = true;
    face.triedRoot = AssetRoot();
    face.error.clear();
    // stb_truetype trusts every offset in the file: a cut or hostile font is
    // checked whole first, and without a good one there is no text.
    std::string why;
    if (!ReadAsset(kFontAsset, &face.data, true)) {
      face.error = std::string(kFontAsset) + ": missing or unreadable";
    } else if (!internal::CheckTrueType(face.data.data(), face.data.size(), &why)) {
      face.error = std::string(kFontAsset) + ": " + why;
    } else if (!stbtt_InitFont(&face.info, face.data.data(), 0)) {
      face.error = std::string(kFontAsset) + ": not a font stb_truetype can read";
    } else {
      int gap = 0;
      stbtt_GetFontVMetrics(&face.info, &face.ascent, &face.descent, &gap);
      face.ok = true;
    }
    if (!face.ok) {
      face.data.clear();
      Log("no text: %s", face.error.c_str());
    }
  }
  return face;
}

struct Glyph {
  bool ready = false;   // rasterised (or known to have no pixels)
  int w = 0, h = 0;     // bitmap size
  int xoff = 0, yoff = 0;  // bitmap top-left from the pen on the baseline (y down)
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  int ax = 0, ay = 0;   // position in the atlas
};

struct Atlas {
  int px = 0;
  float scale = 0;
  std::vector<uint8_t> coverage;  // kAtlasWidth x height, one byte a texel
  int height = 0;
  int shelfX = 1, shelfY = 1, shelfH = 0;
  Glyph ascii[128];
  std::unordered_map<uint32_t, Glyph> others;
  Texture* tex = nullptr;
  RenderDevice* device = nullptr;  // the device the texture lives on
  bool dirty = true;
  unsigned lastUse = 0;
  unsigned serial = 0;  // tells the atlases apart, also across deletions
};

struct AtlasCache {
  Atlas* atlases[kMaxAtlases] = {};
  unsigned clock = 0;
  unsigned serials = 0;
};

AtlasCache& Cache() {
  static AtlasCache cache;
  return cache;
}

int PixelSize(float size) {
  const int px = static_cast<int>(std::lround(size));
  return px < kMinPx ? kMinPx : px > kMaxPx ? kMaxPx : px;
}

float ScaleFor(int px) { return stbtt_ScaleForMappingEmToPixels(&Face().info, static_cast<float>(px)); }

// Next code point; an invalid byte stands for itself (Latin-1).
uint32_t NextCodePoint(const unsigned char*& s) {
  const unsigned char c = *s;
  int n = c >= 0xF0 && c <= 0xF4 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 && c < 0xE0 ? 1 : 0;
  if (c >= 0xF5) n = 0;
  uint32_t cp = n == 3 ? (c & 0x07u) : n == 2 ? (c & 0x0Fu) : n == 1 ? (c & 0x1Fu) : c;
  for (int i = 1; i <= n; ++i) {
    if ((s[i] & 0xC0) != 0x80) {
      ++s;
      return c;
    }
    cp = (cp << 6) | (s[i] & 0x3Fu);
  }
  s += n + 1;
  return cp;
}

float Advance(int px, uint32_t cp) {
  FontFace& f = Face();
  int adv = 0, lsb = 0;
  stbtt_GetCodepointHMetrics(&f.info, static_cast<int>(cp), &adv, &lsb);
  return adv * ScaleFor(px);
}

Atlas* AtlasFor(int px) {
  AtlasCache& c = Cache();
  ++c.clock;
  int freeSlot = -1, oldest = 0;
  for (int i = 0; i < kMaxAtlases; ++i) {
    Atlas* a = c.atlases[i];
    if (!a) {
      if (freeSlot < 0) freeSlot = i;
      continue;
    }
    if (a->px == px) {
      a->lastUse = c.clock;
      return a;
    }
    if (!c.atlases[oldest] || a->lastUse < c.atlases[oldest]->lastUse) oldest = i;
  }
  if (freeSlot < 0) {
    // Too many sizes in use: the least recently drawn one makes room.
    Renderer::Flush();
    Atlas* old = c.atlases[oldest];
    if (old->tex && old->device == Renderer::Device()) old->tex->Release();
    delete old;
    freeSlot = oldest;
  }
  Atlas* a = new Atlas();
  a->px = px;
  a->scale = ScaleFor(px);
  a->height = 64;
  a->coverage.assign(static_cast<size_t>(kAtlasWidth) * a->height, 0);
  a->lastUse = c.clock;
  a->serial = ++c.serials;
  c.atlases[freeSlot] = a;
  return a;
}

// Finds room for a w x h bitmap (one texel of padding), growing the atlas
// downwards. False when the atlas is full.
bool Pack(Atlas* a, int w, int h, int* x, int* y) {
  if (w + 2 > kAtlasWidth) return false;
  if (a->shelfX + w + 1 > kAtlasWidth) {
    a->shelfY += a->shelfH + 1;
    a->shelfX = 1;
    a->shelfH = 0;
  }
  while (a->shelfY + h + 1 > a->height) {
    if (a->height >= kAtlasMaxHeight) return false;
    a->height *= 2;
    a->coverage.resize(static_cast<size_t>(kAtlasWidth) * a->height, 0);
  }
  *x = a->shelfX;
  *y = a->shelfY;
  a->shelfX += w + 1;
  if (h > a->shelfH) a->shelfH = h;
  return true;
}

const Glyph& GlyphFor(Atlas* a, uint32_t cp) {
  Glyph& g = cp < 128 ? a->ascii[cp] : a->others[cp];
  if (g.ready) return g;
  g.ready = true;
  FontFace& f = Face();
  const int index = stbtt_FindGlyphIndex(&f.info, static_cast<int>(cp));
  int x0, y0, x1, y1;
  stbtt_GetGlyphBitmapBox(&f.info, index, a->scale, a->scale, &x0, &y0, &x1, &y1);
  const int w = x1 - x0, h = y1 - y0;
  int ax, ay;
  if (w <= 0 || h <= 0 || !Pack(a, w, h, &ax, &ay)) return g;  // blank, or no room
  stbtt_MakeGlyphBitmap(&f.info, &a->coverage[static_cast<size_t>(ay) * kAtlasWidth + ax], w, h,
                        kAtlasWidth, a->scale, a->scale, index);
  g.w = w;
  g.h = h;
  g.xoff = x0;
  g.yoff = y0;
  g.ax = ax;
  g.ay = ay;
  a->dirty = true;
  return g;
}

// Uploads the atlas when glyphs were added (or the device changed).
bool Upload(Atlas* a) {
  RenderDevice* device = Renderer::Device();
  if (a->tex && a->device != device) {
    a->tex = nullptr;  // went with the old device
    a->dirty = true;
  }
  if (!a->dirty && a->tex) return true;
  Renderer::Flush();  // queued quads still point at the old texture
  std::vector<uint8_t> rgba(static_cast<size_t>(kAtlasWidth) * a->height * 4);
  for (size_t i = 0, n = a->coverage.size(); i < n; ++i) {
    rgba[i * 4 + 0] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
    rgba[i * 4 + 3] = a->coverage[i];
  }
  Texture* tex = Texture::CreateFromPixels(kAtlasWidth, a->height, rgba.data(), false);
  if (!tex) return false;
  if (a->tex) a->tex->Release();
  a->tex = tex;
  a->device = device;
  a->dirty = false;
  return true;
}

// Strings laid out once: their width, and (for the atlas of their size) the
// glyphs' places on the pen line and in the atlas. Labels are re-used for
// many strings (one line label draws every DrawText), so the cache is shared
// and keyed by the text; a string drawn every frame costs one lookup.
struct Layout {
  std::string text;
  int px = 0;
  const void* face = nullptr;
  uint32_t hash = 0;
  unsigned fills = 0;  // times the slot was filled; labels remember it
  unsigned lastUse = 0;
  float width = 0;
  unsigned atlasSerial = 0;  // the runs below belong to this atlas
  struct Run {
    int x0, yoff, w, h, ax, ay;  // x0 from the left edge, whole pixels
  };
  std::vector<Run> runs;
};

constexpr int kLayouts = 256;

struct LayoutCache {
  Layout slots[kLayouts];
  unsigned clock = 0;
};

LayoutCache& Layouts() {
  static LayoutCache* c = new LayoutCache();
  return *c;
}

uint32_t HashText(const std::string& t, int px) {
  uint32_t h = 2166136261u ^ static_cast<uint32_t>(px);
  for (unsigned char ch : t) h = (h ^ ch) * 16777619u;
  return h;
}

Layout& LayoutFor(const std::string& text, int px, int* slot, unsigned* fills) {
  LayoutCache& c = Layouts();
  const void* face = Face().data.data();
  ++c.clock;
  auto fits = [&](const Layout& l, uint32_t h) {
    return l.hash == h && l.px == px && l.face == face && l.text == text;
  };
  if (*slot >= 0 && *slot < kLayouts && c.slots[*slot].fills == *fills) {
    Layout& l = c.slots[*slot];
    if (l.px == px && l.face == face && l.text == text) {
      l.lastUse = c.clock;
      return l;
    }
  }
  const uint32_t h = HashText(text, px);
  int oldest = 0;
  for (int i = 0; i < kLayouts; ++i) {
    Layout& l = c.slots[i];
    if (fits(l, h)) {
      l.lastUse = c.clock;
      *slot = i;
      *fills = l.fills;
      return l;
    }
    if (l.lastUse < c.slots[oldest].lastUse) oldest = i;
  }
  Layout& l = c.slots[oldest];
  l.text = text;  // keeps its storage when it is big enough
  l.px = px;
  l.face = face;
  l.hash = h;
  ++l.fills;
  l.lastUse = c.clock;
  l.atlasSerial = 0;
  l.runs.clear();
  l.width = 0;
  const unsigned char* s = reinterpret_cast<const unsigned char*>(l.text.c_str());
  while (*s) l.width += Advance(px, NextCodePoint(s));
  *slot = oldest;
  *fills = l.fills;
  return l;
}

// The glyph runs of a layout in atlas a, rasterising what is missing.
void Lay(Layout& l, Atlas* a) {
  if (l.atlasSerial == a->serial) return;
  l.runs.clear();
  float pen = 0;
  const unsigned char* s = reinterpret_cast<const unsigned char*>(l.text.c_str());
  while (*s) {
    const uint32_t cp = NextCodePoint(s);
    const Glyph& g = GlyphFor(a, cp);
    if (g.w > 0)
      l.runs.push_back({static_cast<int>(std::floor(pen + 0.5f)) + g.xoff, g.yoff, g.w, g.h, g.ax, g.ay});
    pen += Advance(a->px, cp);
  }
  l.atlasSerial = a->serial;
}

}  // namespace

bool DefaultFontReady(std::string* why) {
  const FontFace& face = Face();
  if (why) *why = face.error;
  return face.ok;
}

void internal::ReloadDefaultFont() {
  FontFace& face = FaceStore();
  face.ok = face.tried = false;
  face.data.clear();
}

Label* Label::Create() { return new Label(); }

Label::~Label() = default;

void Label::SetString(const char* utf8) {
  text_.assign(utf8 ? utf8 : "");
  Measure();
}

void Label::SetFontSize(float size) {
  if (size == fontSize_) return;
  fontSize_ = size;
  Measure();
}

void Label::Measure() {
  size_ = {0, 0};
  FontFace& f = Face();
  if (!f.ok || text_.empty()) return;
  const int px = PixelSize(fontSize_);
  const Layout& l = LayoutFor(text_, px, &slot_, &slotUse_);
  size_ = {l.width, (f.ascent - f.descent) * ScaleFor(px)};
}

void Label::Render() {
  if (text_.empty() || opacity_ == 0 || !Renderer::Ready()) return;
  FontFace& f = Face();
  if (!f.ok) return;
  Atlas* a = AtlasFor(PixelSize(fontSize_));
  Layout& l = LayoutFor(text_, a->px, &slot_, &slotUse_);
  // Rasterise first so one upload covers the whole string.
  Lay(l, a);
  if (!Upload(a)) return;

  const float left = std::floor(x_ - ax_ * size_.x + 0.5f);
  const float bottom = y_ - ay_ * size_.y;
  const float baseline = std::floor(bottom - f.descent * a->scale + 0.5f);
  const float invW = 1.0f / kAtlasWidth, invH = 1.0f / a->height;
  for (const Layout::Run& g : l.runs) {
    const float x0 = left + g.x0, x1 = x0 + g.w;
    const float y1 = baseline - g.yoff, y0 = y1 - g.h;  // engine y up
    const float u0 = g.ax * invW, u1 = (g.ax + g.w) * invW;
    const float v0 = g.ay * invH, v1 = (g.ay + g.h) * invH;
    const Vertex quad[4] = {{x0, y0, u0, v1, r_, g_, b_, opacity_},
                            {x1, y0, u1, v1, r_, g_, b_, opacity_},
                            {x1, y1, u1, v0, r_, g_, b_, opacity_},
                            {x0, y1, u0, v0, r_, g_, b_, opacity_}};
    Renderer::AddQuad(a->tex, ShaderProgram::Default(), quad);
  }
}

}  // namespace engine

void ResetGlyphAtlases() {
  engine::AtlasCache& c = engine::Cache();
  for (engine::Atlas*& a : c.atlases) {
    delete a;  // the textures are left to the device they were made on
    a = nullptr;
  }
}
