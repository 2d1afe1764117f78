// The batching renderer: sprites, labels and primitives append to one frame
// queue; a run of draws under the same texture, program, uniforms, blend and
// scissor becomes one draw call. The queue goes to the device at the end of
// the frame, so that draws a later opaque quad hides completely (and draws
// off the screen) are left out, and opaque draws go without blending. Also
// the design-resolution policies and the registry of GPU objects.
#include <algorithm>
#include <cmath>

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

  // What the next draws are added under.
  bool premultiplied = false;
  ScissorBox scissor;

  FrameStats current, last;
  std::vector<Texture*> textures;
  std::vector<ShaderProgram*> programs;
  ShaderProgram* defaultProgram = nullptr;
  ShaderProgram* solidProgram = nullptr;
  ShaderProgram* plainProgram = nullptr;
};

State& S() {
  static State* s = new State();  // never destroyed: textures may die at exit
  return *s;
}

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
  if (bx0 >= cx0 && bx1 <= cx1 && by0 >= cy0 && by1 <= cy1) return finish(xs[0], ys[0], m);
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

bool SameState(const DrawState& d, uint32_t texture, ShaderProgram* p) {
  const State& s = S();
  return d.texture == texture && d.program == p && d.epoch == p->Epoch() &&
         d.premultiplied == s.premultiplied && !(d.scissor != s.scissor);
}

// The state for the next draw, a new one when anything differs. A big
// opaque draw starts a run without blending; anything not opaque ends it.
int StateFor(uint32_t texture, ShaderProgram* p, bool opaque, double area, bool white) {
  State& s = S();
  const bool wantNoBlend = opaque && area >= kOpaqueSplitPixels;
  if (s.stateCount > 0) {
    DrawState& d = s.states[s.stateCount - 1];
    const bool lastIsOurs = s.itemCount > 0 && s.items[s.itemCount - 1].state == s.stateCount - 1;
    if (lastIsOurs && SameState(d, texture, p) && !(d.blend && wantNoBlend) &&
        !(!d.blend && !opaque)) {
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
  d.uniFirst = s.uniformCount;
  d.uniCount = int(p->Uniforms().size());
  for (const ShaderProgram::Uniform& u : p->Uniforms()) s.uniforms[s.uniformCount++] = u;
  return s.stateCount++;
}

void AddCover(const Footprint& f, int item) {
  State& s = S();
  if (f.area < kCoverPixels || !f.rect) return;
  Cover c{f.x0 + 1, f.y0 + 1, f.x1 - 1, f.y1 - 1, item};
  if (s.coverCount < kMaxCovers) {
    s.covers[s.coverCount++] = c;
    return;
  }
  // Full: the smallest makes room (covers stay in the order they came).
  int smallest = 0;
  auto size = [](const Cover& k) { return double(k.x1 - k.x0) * (k.y1 - k.y0); };
  for (int i = 1; i < s.coverCount; ++i)
    if (size(s.covers[i]) < size(s.covers[smallest])) smallest = i;
  if (size(s.covers[smallest]) >= size(c)) return;
  for (int i = smallest; i + 1 < s.coverCount; ++i) s.covers[i] = s.covers[i + 1];
  s.covers[s.coverCount - 1] = c;
}

// Queues one draw of `n` vertices (already expanded to triangles).
void Queue(const Vertex* v, int n, uint32_t texture, ShaderProgram* p, const Footprint& f,
           bool opaque) {
  State& s = S();
  bool white = true;
  for (int i = 0; i < n && white; ++i)
    white = v[i].r == 255 && v[i].g == 255 && v[i].b == 255 && v[i].a == 255;
  if (s.count + n > kFrameVertices || s.itemCount == kMaxItems) Renderer::Flush();
  const int state = StateFor(texture, p, opaque, f.area, white);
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

void Apply(const DrawState& d) {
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
  dev->SetBlend(d.premultiplied);
  dev->SetBlendEnabled(d.blend);
  dev->SetScissor(d.scissor.on, d.scissor.x, d.scissor.y, d.scissor.w, d.scissor.h);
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

}  // namespace

// --- Registry -------------------------------------------------------------

namespace internal {

void RegisterTexture(Texture* t) { S().textures.push_back(t); }

void UnregisterTexture(Texture* t) {
  State& s = S();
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
  Recompute();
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
  S().frameW = w, S().frameH = h;
  Recompute();
}

Vec2 Renderer::GetFrameSize() { return {FrameW(), FrameH()}; }

void Renderer::SetDesignResolution(float w, float h, ResolutionPolicy p) {
  if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h)) return;
  Flush();
  S().baseW = w, S().baseH = h, S().policy = p;
  Recompute();
}

Vec2 Renderer::GetDesignSize() { return {S().designW, S().designH}; }
float Renderer::ContentScaleFactor() { return S().scaleY; }
Rect Renderer::Viewport() { return {0, 0, FrameW(), FrameH()}; }
void Renderer::SetClearColor(Color4B c) { S().clear = c; }

// --- Frame ----------------------------------------------------------------

void Renderer::BeginFrame() {
  State& s = S();
  ClearQueue();  // anything queued outside a frame would be cleared anyway
  s.current = FrameStats();
  s.scissor = ScissorBox();  // an unpaired clip must not leak into the next frame
  s.premultiplied = false;
  if (s.device) s.device->BeginFrame(int(FrameW()), int(FrameH()), s.clear);
}

void Renderer::EndFrame() {
  Flush();
  if (S().device) S().device->EndFrame();
  S().last = S().current;
}

void Renderer::Flush() {
  State& s = S();
  if (!s.device || s.itemCount == 0) {
    ClearQueue();
    return;
  }
  Cull();
  int i = 0;
  while (i < s.itemCount) {
    const int st = s.items[i].state;
    int end = i;
    bool gaps = false;
    while (end < s.itemCount && s.items[end].state == st) gaps |= s.items[end++].dead;
    const DrawState& d = s.states[st];
    bool applied = false;
    auto submit = [&](const Vertex* v, int n) {
      if (n <= 0) return;
      if (!applied) Apply(d), applied = true;
      for (int at = 0; at < n; at += kBatchVertices) Draw(v + at, std::min(kBatchVertices, n - at));
    };
    for (int k = i; k < end; ++k) {
      if (s.items[k].dead) continue;
      s.current.pixels += s.items[k].area;
      if (d.blend) s.current.blendedPixels += s.items[k].area;
    }
    if (!gaps) {
      // The run's vertices lie back to back in the queue.
      submit(s.verts + s.items[i].first, s.items[end - 1].first + s.items[end - 1].count -
                                             s.items[i].first);
    } else {
      int used = 0;
      for (int k = i; k < end; ++k) {
        const Item& it = s.items[k];
        if (it.dead) continue;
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
  ClearQueue();
}

FrameStats Renderer::LastFrameStats() { return S().last; }
FrameStats Renderer::CurrentStats() { return S().current; }

// --- Appending --------------------------------------------------------------

void Renderer::AddQuad(Texture* tex, ShaderProgram* prog, const Vertex quad[4], bool opaqueTexels) {
  State& s = S();
  if (!s.device || !quad) return;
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
  Queue(v, 6, handle, p, f, opaqueTexels && solid && p->KeepsOpacity());
}

void Renderer::AddTriangles(const Vertex* v, int n, ShaderProgram* prog) {
  State& s = S();
  if (!s.device || !v || n < 3) return;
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
