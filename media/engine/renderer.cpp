// The batching renderer: sprites, labels and primitives append to one frame
// queue; a run of draws under the same texture, program, uniforms, blend and
// scissor becomes one draw call. The queue goes to the device at the end of
// the frame, so that draws a later opaque quad hides completely (and draws
// off the screen) are left out, and opaque draws go without blending. On a
// device that keeps its frames, only the parts of the frame whose draws
// differ from the last frame's are cleared and drawn again. Also the
// design-resolution policies and the registry of GPU objects.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "media/engine/engine.h"
#include "media/engine/engine_internal.h"

namespace engine {
namespace {

const char* const kDefaultVS =
    "attribute vec4 a_position;\n"
    "attribute vec4 a_color;\n"
    "attribute vec2 a_texCoord;\n"
    "uniform mat4 u_mvp;\n"
    "varying vec4 v_color;\n"
    "varying vec2 v_texCoord;\n"
    "void main() {\n"
    "  gl_Position = u_mvp * a_position;\n"
    "  v_color = a_color;\n"
    "  v_texCoord = a_texCoord;\n"
    "}\n";

const char* const kDefaultFS =
    "precision mediump float;\n"
    "uniform sampler2D u_texture;\n"
    "varying vec4 v_color;\n"
    "varying vec2 v_texCoord;\n"
    "void main() {\n"
    "  gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;\n"
    "}\n";

const char* const kPlainVS =
    "attribute vec4 a_position;\n"
    "attribute vec2 a_texCoord;\n"
    "uniform mat4 u_mvp;\n"
    "varying vec2 v_texCoord;\n"
    "void main() {\n"
    "  gl_Position = u_mvp * a_position;\n"
    "  v_texCoord = a_texCoord;\n"
    "}\n";

const char* const kPlainFS =
    "precision mediump float;\n"
    "uniform sampler2D u_texture;\n"
    "varying vec2 v_texCoord;\n"
    "void main() {\n"
    "  gl_FragColor = texture2D(u_texture, v_texCoord);\n"
    "}\n";

const char* const kSolidVS =
    "attribute vec4 a_position;\n"
    "attribute vec4 a_color;\n"
    "uniform mat4 u_mvp;\n"
    "varying vec4 v_color;\n"
    "void main() {\n"
    "  gl_Position = u_mvp * a_position;\n"
    "  v_color = a_color;\n"
    "}\n";

const char* const kSolidFS =
    "precision mediump float;\n"
    "varying vec4 v_color;\n"
    "void main() {\n"
    "  gl_FragColor = v_color;\n"
    "}\n";

// Opaque draws at least this big (frame pixels) get a draw call of their own
// without blending; smaller ones join the draw call they meet, since a
// software rasteriser pays more for a call than it saves on a few pixels.
constexpr double kOpaqueSplitPixels = 64 * 64;
// Opaque rectangles at least this big hide what was drawn under them.
constexpr double kCoverPixels = 128 * 128;
constexpr int kMaxCovers = 16;
constexpr int kMaxItems = kFrameVertices / 6;
constexpr int kMaxStates = 4096;
constexpr int kMaxUniforms = 4096;
constexpr int kMaxDamage = kMaxFrameParts;
// A draw that moved is searched this far ahead in the other frame's list.
constexpr int kMatchWindow = 32;
// Past this share of the frame, one whole redraw is cheaper than parts.
constexpr double kWholeRedrawShare = 0.6;

struct ScissorBox {
  bool on = false;
  int x = 0, y = 0, w = 0, h = 0;
  bool operator!=(const ScissorBox& o) const {
    return on != o.on || (on && (x != o.x || y != o.y || w != o.w || h != o.h));
  }
};

// The state a run of queued draws was added under, uniforms copied.
struct DrawState {
  uint32_t texture = 0;
  ShaderProgram* program = nullptr;
  unsigned epoch = 0;
  int uniFirst = 0, uniCount = 0;
  bool premultiplied = false;
  bool blend = true;
  bool white = true;  // every vertex white and opaque: the plain program will do
  bool nearest = false;  // texel for pixel: nearest sampling gives the same
  ScissorBox scissor;
};

// One quad or one batch of primitives: its vertices and where it lands.
struct Item {
  int first = 0, count = 0, state = 0;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // frame pixels, clipped
  double area = 0;
  bool dead = false;
};

struct Cover {
  float x0, y0, x1, y1;  // frame pixels, shrunk by one against edge rules
  int item;
};

// A drawn item as the next frame compares it: what it draws, and where.
struct Sign {
  uint64_t hash;
  float x0, y0, x1, y1;
};

struct Box {
  int x0, y0, x1, y1;  // frame pixels, end exclusive
  long long Area() const { return (long long)(x1 - x0) * (y1 - y0); }
};

struct State {
  RenderDevice* device = nullptr;

  // Geometry. A frame size of 0 means "not told yet": the design size is
  // used as the frame, so nothing divides by zero before the host reports.
  int frameW = 0, frameH = 0;
  float baseW = 720, baseH = 1280;
  ResolutionPolicy policy = ResolutionPolicy::kExactFit;
  float designW = 720, designH = 1280, scaleX = 1, scaleY = 1;
  float mvp[16] = {};
  Color4B clear{0, 0, 0, 255};
  // The view every draw passes through (design pixels): scale, then shift.
  float viewScale = 1, viewX = 0, viewY = 0;
  bool viewOn = false;

  // The frame queue (fixed: nothing is allocated while drawing).
  Vertex verts[kFrameVertices];
  int count = 0;
  Item items[kMaxItems];
  int itemCount = 0;
  DrawState states[kMaxStates];
  int stateCount = 0;
  ShaderProgram::Uniform uniforms[kMaxUniforms];
  int uniformCount = 0;
  Cover covers[kMaxCovers];
  int coverCount = 0;
  Vertex staging[kBatchVertices];

  // Kept frames: this frame's drawn items so far, and the last frame's.
  bool keeping = false;      // the device keeps its frames
  bool partial = true;       // SetPartialRedraw
  bool drawnWhole = false;   // this frame was cleared whole (it is drawn whole)
  Sign signs[kMaxItems * 2];
  int signCount = 0;
  bool signsLost = false;    // too many to keep: the next frame draws whole
  Sign lastSigns[kMaxItems * 2];
  int lastSignCount = 0;
  bool lastValid = false;
  Box damage[kMaxDamage];
  int damageCount = 0;

  // Unchanged frames: a frame whose draws are all the last presented
  // frame's is neither drawn nor presented.
  bool deviceBegun = false;  // the device's BeginFrame ran this frame
  bool submitted = false;    // part of this frame went to the device already
  bool presentNext = false;  // PresentNextFrame
  bool holdNext = false;     // HoldNextFrame

  // What the next draws are added under.
  bool premultiplied = false;
  ScissorBox scissor;

  FrameStats current, last;
  Box lastParts[kMaxDamage];  // LastFrameParts
  int lastPartCount = 0;
  std::vector<Texture*> textures;
  std::vector<ShaderProgram*> programs;
  ShaderProgram* defaultProgram = nullptr;
  ShaderProgram* solidProgram = nullptr;
  ShaderProgram* plainProgram = nullptr;
};

// Made when the program starts and never destroyed (textures may die at
// exit); a plain pointer, so that the many calls a frame cost one load.
// Default-initialised: the queues' arrays are read only up to their counts,
// and left unwritten their megabytes cost no memory.
State* const g_state = new State;
inline State& S() { return *g_state; }

float FrameW() { return S().frameW > 0 ? float(S().frameW) : S().baseW; }
float FrameH() { return S().frameH > 0 ? float(S().frameH) : S().baseH; }

void Recompute() {
  State& s = S();
  const float fw = FrameW(), fh = FrameH();
  switch (s.policy) {
    case ResolutionPolicy::kExactFit:
      s.designW = s.baseW, s.designH = s.baseH;
      s.scaleX = fw / s.baseW, s.scaleY = fh / s.baseH;
      break;
    case ResolutionPolicy::kFixedHeight:
      s.designH = s.baseH, s.designW = fw * s.baseH / fh;
      s.scaleX = s.scaleY = fh / s.baseH;
      break;
    case ResolutionPolicy::kFixedWidth:
      s.designW = s.baseW, s.designH = fh * s.baseW / fw;
      s.scaleX = s.scaleY = fw / s.baseW;
      break;
  }
  // Orthographic, design pixels with the origin bottom left; column major.
  std::fill(s.mvp, s.mvp + 16, 0.0f);
  s.mvp[0] = 2.0f / s.designW;
  s.mvp[5] = 2.0f / s.designH;
  s.mvp[10] = -1.0f;
  s.mvp[12] = -1.0f;
  s.mvp[13] = -1.0f;
  s.mvp[15] = 1.0f;
}

ShaderProgram* Resolve(ShaderProgram* p, bool textured) {
  if (p && p->Valid()) return p;
  ShaderProgram* fallback = textured ? S().defaultProgram : S().solidProgram;
  return fallback && fallback->Valid() ? fallback : nullptr;
}

// Where a polygon (design pixels) lands on the frame: its area and bounds
// inside the clip (the scissor box, or the whole frame). False when none of
// it is inside.
struct Footprint {
  double area = 0;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool rect = false;  // an axis-aligned rectangle, clipped or not
};

bool Measure(const Vertex* v, int n, Footprint* out) {
  State& s = S();
  float cx0 = 0, cy0 = 0, cx1 = FrameW(), cy1 = FrameH();
  if (s.scissor.on) {
    cx0 = std::max(cx0, float(s.scissor.x));
    cy0 = std::max(cy0, float(s.scissor.y));
    cx1 = std::min(cx1, float(s.scissor.x + s.scissor.w));
    cy1 = std::min(cy1, float(s.scissor.y + s.scissor.h));
  }
  if (cx1 <= cx0 || cy1 <= cy0) return false;
  float xs[2][12], ys[2][12];
  int m = std::min(n, 8);
  for (int i = 0; i < m; ++i) xs[0][i] = v[i].x * s.scaleX, ys[0][i] = v[i].y * s.scaleY;
  float bx0 = xs[0][0], bx1 = bx0, by0 = ys[0][0], by1 = by0;
  for (int i = 1; i < m; ++i) {
    bx0 = std::min(bx0, xs[0][i]), bx1 = std::max(bx1, xs[0][i]);
    by0 = std::min(by0, ys[0][i]), by1 = std::max(by1, ys[0][i]);
  }
  if (bx1 <= cx0 || bx0 >= cx1 || by1 <= cy0 || by0 >= cy1) return false;
  auto finish = [&](const float* px, const float* py, int k) {
    double a = 0;
    out->x0 = out->x1 = px[0];
    out->y0 = out->y1 = py[0];
    for (int i = 0; i < k; ++i) {
      const int j = i + 1 == k ? 0 : i + 1;
      a += double(px[i]) * py[j] - double(px[j]) * py[i];
      out->x0 = std::min(out->x0, px[i]), out->x1 = std::max(out->x1, px[i]);
      out->y0 = std::min(out->y0, py[i]), out->y1 = std::max(out->y1, py[i]);
    }
    out->area = std::fabs(a) * 0.5;
    const double box = double(out->x1 - out->x0) * (out->y1 - out->y0);
    out->rect = box > 0 && out->area >= box * (1 - 1e-5);
    return out->area > 0;
  };
  // Most draws lie inside the clip: nothing to cut.
  if (bx0 >= cx0 && bx1 <= cx1 && by0 >= cy0 && by1 <= cy1) {
    // An unturned quad (bl, br, tr, tl) is its own bounds.
    if (n == 4 && xs[0][0] == xs[0][3] && xs[0][1] == xs[0][2] && ys[0][0] == ys[0][1] &&
        ys[0][2] == ys[0][3]) {
      out->x0 = bx0, out->x1 = bx1, out->y0 = by0, out->y1 = by1;
      out->area = double(bx1 - bx0) * (by1 - by0);
      out->rect = true;
      return out->area > 0;
    }
    return finish(xs[0], ys[0], m);
  }
  // Sutherland-Hodgman against the four sides; a quad stays within 8 points.
  int cur = 0;
  for (int side = 0; side < 4; ++side) {
    const float* px = xs[cur];
    const float* py = ys[cur];
    float* ox = xs[cur ^ 1];
    float* oy = ys[cur ^ 1];
    int k = 0;
    auto dist = [&](float x, float y) {
      switch (side) {
        case 0: return x - cx0;
        case 1: return cx1 - x;
        case 2: return y - cy0;
        default: return cy1 - y;
      }
    };
    for (int i = 0; i < m; ++i) {
      const int j = (i + 1) % m;
      const float di = dist(px[i], py[i]), dj = dist(px[j], py[j]);
      if (di >= 0) ox[k] = px[i], oy[k] = py[i], ++k;
      if ((di >= 0) != (dj >= 0)) {
        const float t = di / (di - dj);
        ox[k] = px[i] + (px[j] - px[i]) * t;
        oy[k] = py[i] + (py[j] - py[i]) * t;
        ++k;
      }
    }
    m = k;
    cur ^= 1;
    if (m < 3) return false;
  }
  return finish(xs[cur], ys[cur], m);
}

bool SameState(const DrawState& d, uint32_t texture, ShaderProgram* p, bool nearest) {
  const State& s = S();
  return d.texture == texture && d.program == p && d.epoch == p->Epoch() &&
         d.premultiplied == s.premultiplied && !(d.scissor != s.scissor) &&
         (nearest || !d.nearest);
}

// The state for the next draw, a new one when anything differs. A big
// opaque draw starts a run without blending; anything not opaque ends it.
// Likewise a big draw of texels one to a pixel starts a run with nearest
// sampling, which ends at the first draw that is not so; small ones join
// the run they meet (linear sampling is right for them too).
int StateFor(uint32_t texture, ShaderProgram* p, bool opaque, double area, bool white,
             bool nearest) {
  State& s = S();
  const bool wantNoBlend = opaque && area >= kOpaqueSplitPixels;
  const bool wantNearest = nearest && area >= kOpaqueSplitPixels;
  if (s.stateCount > 0) {
    DrawState& d = s.states[s.stateCount - 1];
    const bool lastIsOurs = s.itemCount > 0 && s.items[s.itemCount - 1].state == s.stateCount - 1;
    if (lastIsOurs && SameState(d, texture, p, nearest) && !(d.blend && wantNoBlend) &&
        !(!d.blend && !opaque) && !(!d.nearest && wantNearest)) {
      d.white = d.white && white;
      return s.stateCount - 1;
    }
  }
  if (s.stateCount == kMaxStates || s.uniformCount + int(p->Uniforms().size()) > kMaxUniforms)
    Renderer::Flush();
  DrawState& d = s.states[s.stateCount];
  d.texture = texture;
  d.program = p;
  d.epoch = p->Epoch();
  d.premultiplied = s.premultiplied;
  d.scissor = s.scissor;
  d.blend = !wantNoBlend;
  d.white = white;
  d.nearest = wantNearest;
  d.uniFirst = s.uniformCount;
  d.uniCount = int(p->Uniforms().size());
  for (const ShaderProgram::Uniform& u : p->Uniforms()) s.uniforms[s.uniformCount++] = u;
  return s.stateCount++;
}

void AddCover(const Footprint& f, int item) {
  State& s = S();
  if (f.area < kCoverPixels || !f.rect) return;
  // Shrunk by a pixel against the edge rules, except where the frame ends:
  // nothing lies beyond that.
  const float inf = 1e30f;
  Cover c{f.x0 <= 0 ? -inf : f.x0 + 1, f.y0 <= 0 ? -inf : f.y0 + 1,
          f.x1 >= FrameW() ? inf : f.x1 - 1, f.y1 >= FrameH() ? inf : f.y1 - 1, item};
  if (s.coverCount < kMaxCovers) {
    s.covers[s.coverCount++] = c;
    return;
  }
  // Full: the smallest makes room (covers stay in the order they came).
  int smallest = 0;
  auto size = [](const Cover& k) {
    return double(std::min(k.x1, FrameW()) - std::max(k.x0, 0.0f)) *
           (std::min(k.y1, FrameH()) - std::max(k.y0, 0.0f));
  };
  for (int i = 1; i < s.coverCount; ++i)
    if (size(s.covers[i]) < size(s.covers[smallest])) smallest = i;
  if (size(s.covers[smallest]) >= size(c)) return;
  for (int i = smallest; i + 1 < s.coverCount; ++i) s.covers[i] = s.covers[i + 1];
  s.covers[s.coverCount - 1] = c;
}

// Queues one draw of `n` vertices (already expanded to triangles).
void Queue(const Vertex* v, int n, uint32_t texture, ShaderProgram* p, const Footprint& f,
           bool opaque, bool nearest = false) {
  State& s = S();
  bool white = true;
  for (int i = 0; i < n && white; ++i)
    white = v[i].r == 255 && v[i].g == 255 && v[i].b == 255 && v[i].a == 255;
  if (s.count + n > kFrameVertices || s.itemCount == kMaxItems) Renderer::Flush();
  const int state = StateFor(texture, p, opaque, f.area, white, nearest);
  Item& it = s.items[s.itemCount];
  it.first = s.count;
  it.count = n;
  it.state = state;
  it.x0 = f.x0, it.y0 = f.y0, it.x1 = f.x1, it.y1 = f.y1;
  it.area = f.area;
  it.dead = false;
  std::copy(v, v + n, s.verts + s.count);
  s.count += n;
  if (opaque) AddCover(f, s.itemCount);
  ++s.itemCount;
}

// Marks what the covers hide: a draw whose footprint lies inside an opaque
// rectangle drawn after it.
void Cull() {
  State& s = S();
  for (int c = 0; c < s.coverCount; ++c) {
    const Cover& k = s.covers[c];
    for (int i = 0; i < k.item; ++i) {
      Item& it = s.items[i];
      if (!it.dead && it.x0 >= k.x0 && it.x1 <= k.x1 && it.y0 >= k.y0 && it.y1 <= k.y1) {
        it.dead = true;
        ++s.current.culled;
      }
    }
  }
}

void Apply(const DrawState& d, const Box* within) {
  State& s = S();
  RenderDevice* dev = s.device;
  ShaderProgram* p = d.program;
  uint32_t handle = p->Handle();
  // Texel times white is the texel: the cheaper program gives the same pixels.
  if (p == s.defaultProgram && d.white && s.plainProgram && s.plainProgram->Valid())
    handle = s.plainProgram->Handle();
  dev->UseProgram(handle, s.mvp);
  for (int i = 0; i < d.uniCount; ++i) {
    const ShaderProgram::Uniform& u = s.uniforms[d.uniFirst + i];
    if (u.isInt)
      dev->SetUniformInt(handle, u.loc, u.i);
    else
      dev->SetUniform4f(handle, u.loc, u.f);
  }
  dev->BindTexture(d.texture);
  if (d.texture) dev->SetTextureFilter(d.nearest);
  dev->SetBlend(d.premultiplied);
  dev->SetBlendEnabled(d.blend);
  if (!within) {
    dev->SetScissor(d.scissor.on, d.scissor.x, d.scissor.y, d.scissor.w, d.scissor.h);
    return;
  }
  // Redrawing a part: the draw's own box, cut to the part.
  Box b = *within;
  if (d.scissor.on) {
    b.x0 = std::max(b.x0, d.scissor.x), b.y0 = std::max(b.y0, d.scissor.y);
    b.x1 = std::min(b.x1, d.scissor.x + d.scissor.w), b.y1 = std::min(b.y1, d.scissor.y + d.scissor.h);
  }
  dev->SetScissor(true, b.x0, b.y0, std::max(0, b.x1 - b.x0), std::max(0, b.y1 - b.y0));
}

void Draw(const Vertex* v, int n) {
  State& s = S();
  s.device->DrawTriangles(v, n);
  s.current.drawCalls++;
  s.current.vertices += n;
}

void ClearQueue() {
  State& s = S();
  s.count = s.itemCount = s.stateCount = s.uniformCount = s.coverCount = 0;
}

// --- Kept frames ------------------------------------------------------------

uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h * 0xff51afd7ed558ccdull;
}

uint64_t HashBytes(uint64_t h, const void* p, size_t n) {
  const unsigned char* b = static_cast<const unsigned char*>(p);
  if (n >= 32) {
    // Four lanes, so that the multiplies need not wait for each other:
    // every frame signs all of its vertices.
    uint64_t l[4] = {h, h ^ 0x2545f4914f6cdd1dull, h ^ 0x9e3779b97f4a7c15ull, ~h};
    while (n >= 32) {
      uint64_t v[4];
      std::memcpy(v, b, 32);
      for (int i = 0; i < 4; ++i) l[i] = Mix(l[i], v[i]);
      b += 32, n -= 32;
    }
    h = Mix(Mix(Mix(l[0], l[1]), l[2]), l[3]);
  }
  while (n >= 8) {
    uint64_t v;
    std::memcpy(&v, b, 8);
    h = Mix(h, v);
    b += 8, n -= 8;
  }
  uint64_t v = 0;
  std::memcpy(&v, b, n);
  return Mix(h, v ^ n);
}

// Everything of a run's state that decides its pixels.
uint64_t HashState(const DrawState& d) {
  const State& s = S();
  uint64_t h = Mix(0x51ed270b2e4c7c3dull, d.texture);
  h = Mix(h, d.program->Handle());
  // Not the plain program choice: it draws the very pixels of the default.
  h = Mix(h, (d.blend ? 1u : 0u) | (d.premultiplied ? 2u : 0u) | (d.nearest ? 16u : 0u) |
                 (d.scissor.on ? 8u : 0u));
  if (d.scissor.on) {
    const int box[4] = {d.scissor.x, d.scissor.y, d.scissor.w, d.scissor.h};
    h = HashBytes(h, box, sizeof box);
  }
  for (int i = 0; i < d.uniCount; ++i) {
    const ShaderProgram::Uniform& u = s.uniforms[d.uniFirst + i];
    h = Mix(h, uint64_t(uint32_t(u.loc)) << 1 | (u.isInt ? 1 : 0));
    h = u.isInt ? Mix(h, uint32_t(u.i)) : HashBytes(h, u.f, sizeof u.f);
  }
  return h;
}

// Signs of the queued items that will be drawn, added to the frame's.
void SignQueued() {
  State& s = S();
  uint64_t stateHash = 0;
  int hashed = -1;
  for (int i = 0; i < s.itemCount; ++i) {
    const Item& it = s.items[i];
    if (it.dead) continue;
    if (s.signCount == kMaxItems * 2) {
      s.signsLost = true;
      return;
    }
    if (it.state != hashed) stateHash = HashState(s.states[it.state]), hashed = it.state;
    const uint64_t h = HashBytes(stateHash, s.verts + it.first, sizeof(Vertex) * it.count);
    s.signs[s.signCount++] = {h, it.x0, it.y0, it.x1, it.y1};
  }
}

void AddDamage(const Sign& g) {
  State& s = S();
  const int fw = int(FrameW()), fh = int(FrameH());
  // A pixel more each way: the footprint is exact, the rasteriser's edge
  // rules need not be.
  Box b{std::max(0, int(std::floor(g.x0)) - 1), std::max(0, int(std::floor(g.y0)) - 1),
        std::min(fw, int(std::ceil(g.x1)) + 1), std::min(fh, int(std::ceil(g.y1)) + 1)};
  if (b.x1 <= b.x0 || b.y1 <= b.y0) return;
  auto touch = [](const Box& a, const Box& c) {
    return a.x0 <= c.x1 && c.x0 <= a.x1 && a.y0 <= c.y1 && c.y0 <= a.y1;
  };
  auto overlap = [](const Box& a, const Box& c) {
    return a.x0 < c.x1 && c.x0 < a.x1 && a.y0 < c.y1 && c.y0 < a.y1;
  };
  auto join = [](Box& a, const Box& c) {
    a.x0 = std::min(a.x0, c.x0), a.y0 = std::min(a.y0, c.y0);
    a.x1 = std::max(a.x1, c.x1), a.y1 = std::max(a.y1, c.y1);
  };
  // Into a box where the two together cover little more than each alone
  // (so that two things far apart stay two parts), or the one it grows
  // least when all are taken.
  auto cheap = [&](const Box& a, const Box& c) {
    Box u = a;
    join(u, c);
    return touch(a, c) && u.Area() * 4 <= (a.Area() + c.Area()) * 5;
  };
  int into = -1;
  for (int i = 0; i < s.damageCount && into < 0; ++i)
    if (cheap(s.damage[i], b)) into = i;
  if (into < 0 && s.damageCount < kMaxDamage) {
    s.damage[s.damageCount++] = b;
    return;
  }
  if (into < 0) {
    long long best = -1;
    for (int i = 0; i < s.damageCount; ++i) {
      Box u = s.damage[i];
      join(u, b);
      const long long grow = u.Area() - s.damage[i].Area();
      if (best < 0 || grow < best) best = grow, into = i;
    }
  }
  join(s.damage[into], b);
  // The grown box may now overlap others: those fold in (parts must not
  // overlap, or a pixel would be drawn twice over).
  for (bool again = true; again;) {
    again = false;
    for (int i = 0; i < s.damageCount; ++i)
      if (i != into && overlap(s.damage[i], s.damage[into])) {
        join(s.damage[into], s.damage[i]);
        s.damage[i] = s.damage[--s.damageCount];
        if (into == s.damageCount) into = i;
        again = true;
        break;
      }
  }
}

// The parts of the frame where this frame's drawn items and the last
// frame's differ: items not found, in order, in the other list. A pixel
// outside every part is covered by the same items in the same order in
// both frames, so it keeps its value.
void FindDamage() {
  State& s = S();
  s.damageCount = 0;
  const Sign* a = s.signs;
  const Sign* b = s.lastSigns;
  const int na = s.signCount, nb = s.lastSignCount;
  int i = 0, j = 0;
  while (i < na && j < nb) {
    if (a[i].hash == b[j].hash) {
      ++i, ++j;
      continue;
    }
    int inB = -1, inA = -1;  // where each is found further on in the other
    for (int k = j + 1; k < nb && k <= j + kMatchWindow && inB < 0; ++k)
      if (b[k].hash == a[i].hash) inB = k;
    for (int k = i + 1; k < na && k <= i + kMatchWindow && inA < 0; ++k)
      if (a[k].hash == b[j].hash) inA = k;
    if (inB >= 0 && (inA < 0 || inB - j <= inA - i)) {
      while (j < inB) AddDamage(b[j++]);  // gone from this frame
    } else if (inA >= 0) {
      while (i < inA) AddDamage(a[i++]);  // new in this frame
    } else {
      AddDamage(a[i++]);
      AddDamage(b[j++]);
    }
  }
  while (i < na) AddDamage(a[i++]);
  while (j < nb) AddDamage(b[j++]);
}

// Draws the queued items, all of them or those that reach into `within`.
void Emit(const Box* within) {
  State& s = S();
  auto reaches = [&](const Item& it) {
    return !it.dead && (!within || (it.x0 < within->x1 && it.x1 > within->x0 &&
                                    it.y0 < within->y1 && it.y1 > within->y0));
  };
  int i = 0;
  while (i < s.itemCount) {
    const int st = s.items[i].state;
    int end = i;
    bool gaps = false;
    while (end < s.itemCount && s.items[end].state == st) gaps |= !reaches(s.items[end++]);
    const DrawState& d = s.states[st];
    bool applied = false;
    auto submit = [&](const Vertex* v, int n) {
      if (n <= 0) return;
      if (!applied) Apply(d, within), applied = true;
      for (int at = 0; at < n; at += kBatchVertices) Draw(v + at, std::min(kBatchVertices, n - at));
    };
    for (int k = i; k < end; ++k) {
      const Item& it = s.items[k];
      if (!reaches(it)) continue;
      double area = it.area;
      if (within) {
        // The share of the footprint's box inside the part.
        const double bw = it.x1 - it.x0, bh = it.y1 - it.y0;
        const double iw = std::min<double>(it.x1, within->x1) - std::max<double>(it.x0, within->x0);
        const double ih = std::min<double>(it.y1, within->y1) - std::max<double>(it.y0, within->y0);
        area = bw > 0 && bh > 0 ? it.area * (iw * ih) / (bw * bh) : 0;
      }
      s.current.pixels += area;
      if (d.blend) s.current.blendedPixels += area;
    }
    if (!gaps) {
      // The run's vertices lie back to back in the queue.
      submit(s.verts + s.items[i].first,
             s.items[end - 1].first + s.items[end - 1].count - s.items[i].first);
    } else {
      int used = 0;
      for (int k = i; k < end; ++k) {
        const Item& it = s.items[k];
        if (!reaches(it)) continue;
        if (used + it.count > kBatchVertices) {
          submit(s.staging, used);
          used = 0;
        }
        std::copy(s.verts + it.first, s.verts + it.first + it.count, s.staging + used);
        used += it.count;
      }
      submit(s.staging, used);
    }
    i = end;
  }
}

// The device's part of beginning a frame, once a frame. A device that keeps
// its frames begins with the frame (it tells then whether the target still
// holds the last one); any other only once something is drawn, since it
// clears the target there, and a skipped frame must leave it as it is.
void BeginDevice() {
  State& s = S();
  if (s.deviceBegun || !s.device) return;
  s.device->BeginFrame(int(FrameW()), int(FrameH()), s.clear);
  s.deviceBegun = true;
}

// Whether the queued frame is the last one again, item for item, with
// nothing of it sent yet and the last frame still on show.
bool Unchanged() {
  const State& s = S();
  if (!s.partial || s.submitted || s.presentNext || !s.lastValid || s.signsLost ||
      s.signCount != s.lastSignCount || (s.keeping && !s.device->FrameKept()))
    return false;
  for (int i = 0; i < s.signCount; ++i)
    if (s.signs[i].hash != s.lastSigns[i].hash) return false;
  return true;
}

// Whether the frame may be held back: the frame on show stays the one the
// next frame is compared with, so it must still be there and known.
bool Holdable() {
  const State& s = S();
  return s.holdNext && s.partial && !s.submitted && !s.presentNext && s.lastValid &&
         (!s.keeping || s.device->FrameKept());
}

// Sends the queue to the device. At the end of a frame on a device that
// kept the last one, only the damaged parts are cleared and drawn.
void Submit(bool endOfFrame) {
  State& s = S();
  if (!s.device) {
    ClearQueue();
    return;
  }
  Cull();
  const bool signing = s.keeping || s.partial;
  if (signing) SignQueued();
  const bool unchanged = endOfFrame && Unchanged();
  if (unchanged || (endOfFrame && Holdable())) {
    // The target (or, on a device that keeps nothing, the screen) still
    // shows this very frame, or the one before it that stays on show; the
    // last drawn frame's signs stay the reference.
    s.current.skipped = 1;
    s.current.held = unchanged ? 0 : 1;
    s.signCount = 0;
    s.signsLost = false;
    ClearQueue();
    return;
  }
  BeginDevice();
  s.submitted = true;
  const int fw = int(FrameW()), fh = int(FrameH());
  if (!s.keeping) {
    Emit(nullptr);
  } else if (!endOfFrame || s.drawnWhole || !s.partial || !s.lastValid || s.signsLost ||
             !s.device->FrameKept()) {
    if (!s.drawnWhole) {
      s.device->ClearRect(0, 0, fw, fh, s.clear);
      s.drawnWhole = true;
      s.current.redrawn = double(fw) * fh;
    }
    Emit(nullptr);
  } else {
    FindDamage();
    long long area = 0;
    for (int i = 0; i < s.damageCount; ++i) area += s.damage[i].Area();
    if (area > kWholeRedrawShare * fw * fh) {
      s.damage[0] = {0, 0, fw, fh};
      s.damageCount = 1;
      area = (long long)fw * fh;
    }
    for (int i = 0; i < s.damageCount; ++i) {
      const Box& b = s.damage[i];
      s.device->ClearRect(b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0, s.clear);
      Emit(&s.damage[i]);
    }
    s.current.redrawn = double(area);
  }
  if (endOfFrame) {
    std::copy(s.signs, s.signs + s.signCount, s.lastSigns);
    s.lastSignCount = s.signCount;
    s.lastValid = signing && !s.signsLost;
    s.signCount = 0;
    s.signsLost = false;
  }
  ClearQueue();
}

// What was drawn no longer tells what is on the target.
void ForgetLastFrame() { S().lastValid = false; }

// Whether a quad (bl, br, tr, tl) shows its texels one to a frame pixel,
// unturned, with texel edges on pixel edges: then every pixel samples a
// texel's centre, where linear filtering gives that texel, and nearest
// sampling (cheaper on a software rasteriser) gives the same.
bool TexelForPixel(const Vertex* q, const Texture* tex) {
  const State& s = S();
  if (q[0].y != q[1].y || q[2].y != q[3].y || q[0].x != q[3].x || q[1].x != q[2].x) return false;
  if (q[0].u != q[3].u || q[1].u != q[2].u || q[0].v != q[1].v || q[2].v != q[3].v) return false;
  auto whole = [](double v) {
    const double r = double(int64_t(v < 0 ? v - 0.5 : v + 0.5));
    return std::fabs(v - r) < 1e-3;
  };
  const double x0 = double(q[0].x) * s.scaleX, x1 = double(q[1].x) * s.scaleX;
  const double y0 = double(q[0].y) * s.scaleY, y1 = double(q[2].y) * s.scaleY;
  const double tw = tex->Width(), th = tex->Height();
  const double u0 = double(q[0].u) * tw, u1 = double(q[1].u) * tw;
  const double v0 = double(q[0].v) * th, v1 = double(q[2].v) * th;
  return whole(x0) && whole(x1) && whole(y0) && whole(y1) && whole(u0) && whole(u1) &&
         whole(v0) && whole(v1) && std::fabs(std::fabs(x1 - x0) - std::fabs(u1 - u0)) < 1e-3 &&
         std::fabs(std::fabs(y1 - y0) - std::fabs(v1 - v0)) < 1e-3;
}

}  // namespace

// --- Registry -------------------------------------------------------------

namespace internal {

void RegisterTexture(Texture* t) { S().textures.push_back(t); }

void UnregisterTexture(Texture* t) {
  State& s = S();
  // GL hands the name out again: the last frame's draws with it no longer
  // tell what the target shows.
  if (t->Handle() != 0) ForgetLastFrame();
  if (t->Handle() != 0)
    for (int i = 0; i < s.stateCount; ++i)
      if (s.states[i].texture == t->Handle()) {
        Renderer::Flush();
        break;
      }
  auto it = std::find(s.textures.begin(), s.textures.end(), t);
  if (it != s.textures.end()) {
    *it = s.textures.back();
    s.textures.pop_back();
  }
}

void RegisterProgram(ShaderProgram* p) { S().programs.push_back(p); }

ShaderProgram* BuiltinProgram(int which) {
  switch (which) {
    case kBuiltinDefault: return S().defaultProgram;
    case kBuiltinSolid: return S().solidProgram;
    default: return S().plainProgram;
  }
}

}  // namespace internal

// --- Life cycle ---------------------------------------------------------

void Renderer::Init(RenderDevice* device) {
  if (S().device) Shutdown();
  State& s = S();
  s.device = device;
  ClearQueue();
  s.current = s.last = FrameStats();
  s.scissor = ScissorBox();
  s.premultiplied = false;
  s.lastValid = false;
  Recompute();
  s.keeping = device && device->KeepFrames(true);
  if (!device) return;
  // The built-in programs outlive a device: a new Init relinks them, so
  // pointers the game keeps to Default() and Solid() stay good.
  struct Builtin {
    ShaderProgram** slot;
    const char* vs;
    const char* fs;
  } builtins[] = {{&s.defaultProgram, kDefaultVS, kDefaultFS},
                  {&s.solidProgram, kSolidVS, kSolidFS},
                  {&s.plainProgram, kPlainVS, kPlainFS}};
  for (const Builtin& b : builtins) {
    if (!*b.slot) {
      *b.slot = new ShaderProgram();
      internal::RegisterProgram(*b.slot);
    }
    ShaderProgram* p = *b.slot;
    p->uniforms_.clear();
    p->locations_.clear();
    p->keepsOpacity_ = true;
    p->handle_ = device->CreateProgram(b.vs, b.fs);
    if (!p->handle_) Log("the built-in shader program did not link");
  }
}

void Renderer::Shutdown() {
  State& s = S();
  if (!s.device) return;
  ClearQueue();  // the queue dies with the device
  s.keeping = false;
  s.lastValid = false;
  for (Texture* t : s.textures) {
    if (t->handle_) s.device->DestroyTexture(t->handle_);
    t->handle_ = 0;
  }
  for (ShaderProgram* p : s.programs) {
    if (p->handle_) s.device->DestroyProgram(p->handle_);
    p->handle_ = 0;
    p->locations_.clear();
  }
  delete s.device;
  s.device = nullptr;
}

bool Renderer::Ready() { return S().device != nullptr; }
RenderDevice* Renderer::Device() { return S().device; }

// --- Geometry -------------------------------------------------------------

void Renderer::SetFrameSize(int w, int h) {
  if (w <= 0 || h <= 0) return;  // minimised or nonsense: keep the last good size
  if (w == S().frameW && h == S().frameH) return;
  Flush();
  ForgetLastFrame();
  S().frameW = w, S().frameH = h;
  Recompute();
}

Vec2 Renderer::GetFrameSize() { return {FrameW(), FrameH()}; }

void Renderer::SetDesignResolution(float w, float h, ResolutionPolicy p) {
  if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h)) return;
  Flush();
  ForgetLastFrame();
  S().baseW = w, S().baseH = h, S().policy = p;
  Recompute();
}

Vec2 Renderer::GetDesignSize() { return {S().designW, S().designH}; }
float Renderer::ContentScaleFactor() { return S().scaleY; }
Rect Renderer::Viewport() { return {0, 0, FrameW(), FrameH()}; }
void Renderer::SetClearColor(Color4B c) {
  State& s = S();
  if (c.r != s.clear.r || c.g != s.clear.g || c.b != s.clear.b || c.a != s.clear.a) ForgetLastFrame();
  s.clear = c;
}

// --- Frame ----------------------------------------------------------------

void Renderer::BeginFrame() {
  State& s = S();
  ClearQueue();  // anything queued outside a frame would be cleared anyway
  s.drawnWhole = false;
  s.signCount = 0;
  s.signsLost = false;
  s.current = FrameStats();
  s.scissor = ScissorBox();  // an unpaired clip must not leak into the next frame
  s.premultiplied = false;
  s.deviceBegun = s.submitted = false;
  if (s.keeping) BeginDevice();
}

void Renderer::EndFrame() {
  State& s = S();
  Submit(true);
  if (s.device && !s.current.skipped) s.device->EndFrame();
  s.presentNext = s.holdNext = false;
  s.last = s.current;
  // The damaged parts are what was drawn unless the frame was drawn whole.
  if (!s.device || s.current.skipped) {
    s.lastPartCount = 0;
  } else if (!s.keeping || s.drawnWhole) {
    s.lastParts[0] = {0, 0, int(FrameW()), int(FrameH())};
    s.lastPartCount = 1;
  } else {
    std::copy(s.damage, s.damage + s.damageCount, s.lastParts);
    s.lastPartCount = s.damageCount;
  }
}

int Renderer::LastFrameParts(FramePart* out, int max) {
  const State& s = S();
  const int n = std::min(std::max(max, 0), s.lastPartCount);
  for (int i = 0; i < n && out; ++i) {
    const Box& b = s.lastParts[i];
    out[i] = {b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0};
  }
  return out ? n : 0;
}

void Renderer::PresentNextFrame() { S().presentNext = true; }
void Renderer::HoldNextFrame() { S().holdNext = true; }

void Renderer::Flush() {
  if (S().itemCount > 0) Submit(false);
}

void Renderer::SetPartialRedraw(bool on) { S().partial = on; }

FrameStats Renderer::LastFrameStats() { return S().last; }
FrameStats Renderer::CurrentStats() { return S().current; }

// --- Appending --------------------------------------------------------------

namespace {
void ApplyView(Vertex* v, int n) {
  const State& s = S();
  for (int i = 0; i < n; ++i) v[i].x = v[i].x * s.viewScale + s.viewX, v[i].y = v[i].y * s.viewScale + s.viewY;
}
}  // namespace

void Renderer::SetView(float scale, float x, float y) {
  State& s = S();
  s.viewOn = scale != 1 || x != 0 || y != 0;
  s.viewScale = scale, s.viewX = x, s.viewY = y;
}

void Renderer::AddQuad(Texture* tex, ShaderProgram* prog, const Vertex quad[4], bool opaqueTexels) {
  State& s = S();
  if (!s.device || !quad) return;
  Vertex viewed[4];
  if (s.viewOn) {
    std::copy(quad, quad + 4, viewed);
    ApplyView(viewed, 4);
    quad = viewed;
  }
  const uint32_t handle = tex ? tex->handle_ : 0;
  if (tex && !handle) return;  // texture from a device that is gone
  ShaderProgram* p = Resolve(prog, tex != nullptr);
  if (!p) return;
  s.current.quads++;
  bool clear = true, solid = true;
  for (int i = 0; i < 4; ++i) clear = clear && quad[i].a == 0, solid = solid && quad[i].a == 255;
  // Straight alpha at zero opacity leaves every pixel as it was.
  Footprint f;
  if ((clear && p->KeepsOpacity() && !s.premultiplied) || !Measure(quad, 4, &f)) {
    s.current.culled++;
    return;
  }
  const Vertex v[6] = {quad[0], quad[1], quad[2], quad[0], quad[2], quad[3]};
  Queue(v, 6, handle, p, f, opaqueTexels && solid && p->KeepsOpacity(),
        tex && TexelForPixel(quad, tex));
}

void Renderer::AddTriangles(const Vertex* v, int n, ShaderProgram* prog) {
  State& s = S();
  if (!s.device || !v || n < 3) return;
  if (s.viewOn) {
    // Through the view in pieces of a fixed buffer: nothing is allocated
    // while drawing.
    constexpr int kPiece = 96;
    Vertex piece[kPiece];
    s.viewOn = false;
    for (n -= n % 3; n > 0;) {
      const int take = std::min(n, kPiece);
      std::copy(v, v + take, piece);
      ApplyView(piece, take);
      AddTriangles(piece, take, prog);
      v += take, n -= take;
    }
    s.viewOn = true;
    return;
  }
  ShaderProgram* p = Resolve(prog, false);
  if (!p) return;
  n -= n % 3;
  while (n > 0) {
    // Split where the queue or one draw call would overflow.
    if (s.count + 3 > kFrameVertices) Flush();
    const int take = std::min({n, (kFrameVertices - s.count) / 3 * 3, kBatchVertices});
    Footprint f, t;
    bool any = false, solid = true;
    double area = 0;
    for (int i = 0; i < take; i += 3) {
      for (int k = 0; k < 3; ++k) solid = solid && v[i + k].a == 255;
      if (!Measure(v + i, 3, &t)) continue;
      area += t.area;
      if (!any) f = t, any = true;
      f.x0 = std::min(f.x0, t.x0), f.y0 = std::min(f.y0, t.y0);
      f.x1 = std::max(f.x1, t.x1), f.y1 = std::max(f.y1, t.y1);
    }
    if (any) {
      // Two triangles exactly filling their bounds are a rectangle.
      const double box = double(f.x1 - f.x0) * (f.y1 - f.y0);
      f.rect = take == 6 && box > 0 && area >= box * (1 - 1e-5) && area <= box * (1 + 1e-5);
      f.area = area;
      Queue(v, take, 0, p, f, solid && p->KeepsOpacity());
    } else {
      s.current.culled++;
    }
    v += take;
    n -= take;
  }
}

void Renderer::SetScissor(bool on, int x, int y, int w, int h) {
  State& s = S();
  ScissorBox box;
  box.on = on;
  if (on && s.viewOn) {
    x = int(std::floor(x * s.viewScale + s.viewX)), y = int(std::floor(y * s.viewScale + s.viewY));
    w = int(std::ceil(w * s.viewScale)), h = int(std::ceil(h * s.viewScale));
  }
  if (on) {
    box.x = int(std::floor(x * s.scaleX));
    box.y = int(std::floor(y * s.scaleY));
    box.w = std::max(0, int(w * s.scaleX));
    box.h = std::max(0, int(h * s.scaleY));
  }
  s.scissor = box;  // a later draw under another box starts a new run
}

void Renderer::SetBlendPremultiplied(bool on) { S().premultiplied = on; }

bool Renderer::ReadPixels(std::vector<uint8_t>* rgba, int* w, int* h) {
  if (!S().device || !rgba) return false;
  Flush();
  const int fw = int(FrameW()), fh = int(FrameH());
  if (w) *w = fw;
  if (h) *h = fh;
  return S().device->ReadPixels(fw, fh, rgba);
}

}  // namespace engine
