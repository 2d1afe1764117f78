// Sprites: a texture rectangle with node properties, turned into quads of
// the frame queue when rendered. A big rectangle is cut along the texture's
// cell classes into pieces: wholly transparent parts are not drawn, opaque
// parts go without blending, the rest as before. Every piece samples the
// texels the whole quad would have at the same spots, so the pixels stay.
#include <algorithm>
#include <cmath>

#include "media/engine/engine.h"

namespace engine {
namespace {

// Below these sizes (texels) a part is not worth a quad of its own: a
// software rasteriser pays for each triangle.
constexpr int kMinCutTexels = 32 * 32;
constexpr int kMinOpaqueTexels = 32 * 32;
constexpr int kMinEmptyTexels = 16 * 16;
constexpr int kMaxPieces = 48;

enum : uint8_t { kEmpty = 0, kMixed = 1, kOpaque = 2 };

struct Block {
  int x0, y0, x1, y1;
  uint8_t kind;
};

// Greedy rectangles over a grid of kinds: runs along each row, and a run
// that repeats one of the row above exactly grows that rectangle downwards.
void Merge(const std::vector<uint8_t>& grid, int gw, int gh, std::vector<Block>& open,
           std::vector<Block>* out) {
  out->clear();
  open.clear();
  static std::vector<bool> grown;  // render thread only
  for (int y = 0; y <= gh; ++y) {
    const size_t before = open.size();
    grown.assign(before, false);
    if (y < gh) {
      for (int x = 0; x < gw;) {
        const uint8_t k = grid[size_t(y) * gw + x];
        int e = x + 1;
        while (e < gw && grid[size_t(y) * gw + e] == k) ++e;
        bool found = false;
        for (size_t i = 0; i < before && !found; ++i)
          if (!grown[i] && open[i].x0 == x && open[i].x1 == e && open[i].kind == k)
            grown[i] = found = true;
        if (!found) open.push_back({x, y, e, 0, k});
        x = e;
      }
    }
    size_t kept = 0;
    for (size_t i = 0; i < open.size(); ++i) {
      if (i >= before || grown[i]) {
        open[kept++] = open[i];
      } else {
        Block b = open[i];
        b.y1 = y;
        out->push_back(b);
      }
    }
    open.resize(kept);
  }
}

}  // namespace

Sprite* Sprite::CreateFromFile(const char* path) {
  Texture* tex = Texture::CreateFromFile(path);
  if (!tex) return nullptr;
  Sprite* s = CreateWithTexture(tex, {0, 0, float(tex->Width()), float(tex->Height())});
  tex->Release();  // the sprite holds the only reference now
  return s;
}

Sprite* Sprite::CreateWithTexture(Texture* tex, const Rect& rect) {
  if (!tex) return nullptr;
  Sprite* s = new Sprite();
  tex->Retain();
  s->tex_ = tex;
  s->rect_ = rect;
  s->base_.rect = rect;  // cut at the first render
  return s;
}

void Sprite::Retain() { ++refs_; }

void Sprite::Release() {
  if (--refs_ <= 0) delete this;
}

Sprite::~Sprite() {
  if (tex_) tex_->Release();
}

void Sprite::GetCameraEye(float* x, float* y, float* z) const {
  if (x) *x = eye_[0];
  if (y) *y = eye_[1];
  if (z) *z = eye_[2];
}

// The pieces of rectangle r, from the texture's cells; kept for the
// sprite's own rectangle and for the last other one (crops).
const Sprite::Piece* Sprite::PiecesFor(const Rect& r, int* count) {
  auto same = [](const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
  };
  PieceCache* cache = same(base_.rect, r) ? &base_ : &other_;
  // Cut again once the texture's cells are there (a texture loaded ahead
  // gets them with its pixels).
  if (!cache->ready || !same(cache->rect, r) || cache->cells != tex_->Cells()) {
    cache->rect = r;
    cache->ready = true;
    cache->cells = tex_->Cells();
    Cut(r, &cache->pieces);
  }
  *count = int(cache->pieces.size());
  return cache->pieces.data();
}

void Sprite::Cut(const Rect& r, std::vector<Piece>* out) {
  out->clear();
  const int w = int(r.w), h = int(r.h), rx = int(r.x), ry = int(r.y);
  const uint8_t* cells = tex_->Cells();
  const bool whole = float(w) == r.w && float(h) == r.h && float(rx) == r.x && float(ry) == r.y;
  if (!cells || !whole || w <= 0 || h <= 0 || rx < 0 || ry < 0 || rx + w > tex_->Width() ||
      ry + h > tex_->Height() || w > 32767 || h > 32767) {
    out->push_back({0, 0, int16_t(std::clamp(w, 0, 32767)), int16_t(std::clamp(h, 0, 32767)), false});
    return;
  }
  // The cells the rectangle touches, each cut to it: a cell's class holds
  // for any part of it.
  const int cw = tex_->CellsWide();
  const int gx0 = rx / kCellSize, gy0 = ry / kCellSize;
  const int gw = (rx + w - 1) / kCellSize - gx0 + 1, gh = (ry + h - 1) / kCellSize - gy0 + 1;
  static std::vector<uint8_t> grid;  // render thread only; grows once
  static std::vector<Block> open, blocks;
  grid.resize(size_t(gw) * gh);
  bool anyVisible = false, allOpaque = true;
  for (int y = 0; y < gh; ++y)
    for (int x = 0; x < gw; ++x) {
      const uint8_t c = cells[size_t(gy0 + y) * cw + gx0 + x];
      const uint8_t k = !(c & kCellVisible) ? kEmpty : (c & kCellOpaque) ? kOpaque : kMixed;
      grid[size_t(y) * gw + x] = k;
      anyVisible = anyVisible || k != kEmpty;
      allOpaque = allOpaque && k == kOpaque;
    }
  if (!anyVisible) return;  // nothing that shows
  if (allOpaque || w * h < kMinCutTexels) {
    out->push_back({0, 0, int16_t(w), int16_t(h), allOpaque});
    return;
  }
  // Grid cell edges in texels of the rectangle.
  auto tx = [&](int gx) { return std::clamp((gx0 + gx) * kCellSize - rx, 0, w); };
  auto ty = [&](int gy) { return std::clamp((gy0 + gy) * kCellSize - ry, 0, h); };
  // Parts too small to pay for a quad of their own join the mixed kind.
  Merge(grid, gw, gh, open, &blocks);
  for (const Block& b : blocks) {
    const int area = (tx(b.x1) - tx(b.x0)) * (ty(b.y1) - ty(b.y0));
    if ((b.kind == kOpaque && area < kMinOpaqueTexels) || (b.kind == kEmpty && area < kMinEmptyTexels))
      for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) grid[size_t(y) * gw + x] = kMixed;
  }
  Merge(grid, gw, gh, open, &blocks);
  int shown = 0, x0 = gw, y0 = gh, x1 = 0, y1 = 0;
  for (const Block& b : blocks) {
    if (b.kind == kEmpty) continue;
    ++shown;
    x0 = std::min(x0, b.x0), y0 = std::min(y0, b.y0);
    x1 = std::max(x1, b.x1), y1 = std::max(y1, b.y1);
  }
  if (shown > kMaxPieces) {
    // Too intricate: one quad over what shows.
    out->push_back({int16_t(tx(x0)), int16_t(ty(y0)), int16_t(tx(x1)), int16_t(ty(y1)), false});
    return;
  }
  for (const Block& b : blocks)
    if (b.kind != kEmpty)
      out->push_back({int16_t(tx(b.x0)), int16_t(ty(b.y0)), int16_t(tx(b.x1)), int16_t(ty(b.y1)),
                      b.kind == kOpaque});
}

void Sprite::Render() {
  if (!tex_ || !Renderer::Ready()) return;
  const float w = rect_.w, h = rect_.h;
  if (!(w > 0) || !(h > 0) || tex_->Width() <= 0 || tex_->Height() <= 0) return;
  int pieceCount = 0;
  const Piece* pieces = PiecesFor(rect_, &pieceCount);
  // Scaled, turned or off the pixel grid, a piece's texture coordinates
  // could come out of the interpolation a rounding step off the whole
  // quad's: such a sprite is drawn whole (or not at all, when nothing of it
  // shows).
  Piece whole;
  if (pieceCount > 1 || (pieceCount == 1 && (pieces[0].x0 != 0 || pieces[0].y0 != 0 ||
                                             pieces[0].x1 != int(w) || pieces[0].y1 != int(h)))) {
    const float x0 = x_ - ax_ * w, y0 = y_ - ay_ * h;
    const bool onGrid = x0 == std::floor(x0) && y0 == std::floor(y0) &&
                        Renderer::ContentScaleFactor() == 1 &&
                        Renderer::GetDesignSize().x == Renderer::GetFrameSize().x;
    if (rot_ != 0 || sx_ != 1 || sy_ != 1 || !onGrid) {
      whole = {0, 0, int16_t(std::min(w, 32767.0f)), int16_t(std::min(h, 32767.0f)), false};
      pieces = &whole;
      pieceCount = 1;
    }
  }

  // Corners about the anchor, scaled, then turned clockwise on screen
  // (y points up, so clockwise is the negative mathematical sense).
  const float rad = rot_ * 3.14159265358979f / 180.0f;
  const float c = rot_ == 0 ? 1.0f : std::cos(rad), s = rot_ == 0 ? 0.0f : std::sin(rad);
  const float left = -ax_ * w * sx_, right = (1 - ax_) * w * sx_;
  const float bottom = -ay_ * h * sy_, top = (1 - ay_) * h * sy_;
  const float texW = float(tex_->Width()), texH = float(tex_->Height());
  // Texel column tx of the rectangle to node x, row ty (from the top) to
  // node y; the rectangle's own edges give exactly the whole quad's corners,
  // and a cut shared by two pieces gives both the same numbers.
  auto nodeX = [&](int tx) {
    const float a = flipX_ ? right : left, b = flipX_ ? left : right;
    return tx == 0 ? a : float(tx) == w ? b : a + (b - a) * (float(tx) / w);
  };
  auto nodeY = [&](int ty) {
    const float a = flipY_ ? bottom : top, b = flipY_ ? top : bottom;
    return ty == 0 ? a : float(ty) == h ? b : a + (b - a) * (float(ty) / h);
  };
  auto texU = [&](int tx) { return float(tx) == w ? (rect_.x + w) / texW : (rect_.x + float(tx)) / texW; };
  auto texV = [&](int ty) { return float(ty) == h ? (rect_.y + h) / texH : (rect_.y + float(ty)) / texH; };

  for (int i = 0; i < pieceCount; ++i) {
    const Piece& p = pieces[i];
    // Node corners bl, br, tr, tl and the texel edges they show.
    const int colL = flipX_ ? p.x1 : p.x0, colR = flipX_ ? p.x0 : p.x1;
    const int rowB = flipY_ ? p.y0 : p.y1, rowT = flipY_ ? p.y1 : p.y0;
    const int cols[4] = {colL, colR, colR, colL};
    const int rows[4] = {rowB, rowB, rowT, rowT};
    Vertex q[4];
    for (int k = 0; k < 4; ++k) {
      const float cx = nodeX(cols[k]), cy = nodeY(rows[k]);
      q[k].x = x_ + cx * c + cy * s;
      q[k].y = y_ - cx * s + cy * c;
      q[k].u = texU(cols[k]);
      q[k].v = texV(rows[k]);
      q[k].r = r_, q[k].g = g_, q[k].b = b_, q[k].a = opacity_;
    }
    Renderer::AddQuad(tex_, program_, q, p.opaque);
  }
}

}  // namespace engine
