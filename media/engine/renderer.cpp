// The batching renderer: sprites, labels and primitives append vertices to
// one fixed buffer, and a draw call goes to the device only when texture,
// program, uniforms, blend or scissor change, the buffer fills, or the frame
// ends. Also the design-resolution policies and the registry of GPU objects.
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

struct ScissorBox {
  bool on = false;
  int x = 0, y = 0, w = 0, h = 0;
  bool operator!=(const ScissorBox& o) const {
    return on != o.on || (on && (x != o.x || y != o.y || w != o.w || h != o.h));
  }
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

  // The pending batch and the state it was added under. Blend and scissor
  // flush on change, so they always describe the pending vertices.
  Vertex verts[kBatchVertices];
  int count = 0;
  uint32_t texture = 0;
  ShaderProgram* program = nullptr;
  bool premultiplied = false;
  ScissorBox scissor;

  FrameStats current, last;
  std::vector<Texture*> textures;
  std::vector<ShaderProgram*> programs;
  ShaderProgram* defaultProgram = nullptr;
  ShaderProgram* solidProgram = nullptr;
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

void Append(const Vertex& v) { S().verts[S().count++] = v; }

}  // namespace

// --- Registry -------------------------------------------------------------

namespace internal {

void RegisterTexture(Texture* t) { S().textures.push_back(t); }

void UnregisterTexture(Texture* t) {
  State& s = S();
  if (s.count > 0 && t->Handle() != 0 && s.texture == t->Handle()) Renderer::Flush();
  auto it = std::find(s.textures.begin(), s.textures.end(), t);
  if (it != s.textures.end()) {
    *it = s.textures.back();
    s.textures.pop_back();
  }
}

void RegisterProgram(ShaderProgram* p) { S().programs.push_back(p); }

ShaderProgram* BuiltinProgram(bool textured) {
  return textured ? S().defaultProgram : S().solidProgram;
}

}  // namespace internal

// --- Life cycle ---------------------------------------------------------

void Renderer::Init(RenderDevice* device) {
  if (S().device) Shutdown();
  State& s = S();
  s.device = device;
  s.count = 0;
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
                  {&s.solidProgram, kSolidVS, kSolidFS}};
  for (const Builtin& b : builtins) {
    if (!*b.slot) {
      *b.slot = new ShaderProgram();
      internal::RegisterProgram(*b.slot);
    }
    ShaderProgram* p = *b.slot;
    p->uniforms_.clear();
    p->locations_.clear();
    p->handle_ = device->CreateProgram(b.vs, b.fs);
    if (!p->handle_) Log("the built-in shader program did not link");
  }
}

void Renderer::Shutdown() {
  State& s = S();
  if (!s.device) return;
  s.count = 0;  // the pending batch dies with the device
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
  s.count = 0;  // anything queued outside a frame would be cleared anyway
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
  if (!s.device || s.count == 0 || !s.program) {
    s.count = 0;
    return;
  }
  RenderDevice* d = s.device;
  ShaderProgram* p = s.program;
  d->UseProgram(p->handle_, s.mvp);
  for (const ShaderProgram::Uniform& u : p->uniforms_) {
    if (u.isInt)
      d->SetUniformInt(p->handle_, u.loc, u.i);
    else
      d->SetUniform4f(p->handle_, u.loc, u.f);
  }
  d->BindTexture(s.texture);
  d->SetBlend(s.premultiplied);
  d->SetScissor(s.scissor.on, s.scissor.x, s.scissor.y, s.scissor.w, s.scissor.h);
  d->DrawTriangles(s.verts, s.count);
  s.current.drawCalls++;
  s.current.vertices += s.count;
  s.count = 0;
}

FrameStats Renderer::LastFrameStats() { return S().last; }
FrameStats Renderer::CurrentStats() { return S().current; }

// --- Appending --------------------------------------------------------------

void Renderer::AddQuad(Texture* tex, ShaderProgram* prog, const Vertex quad[4]) {
  State& s = S();
  if (!s.device || !quad) return;
  const uint32_t handle = tex ? tex->handle_ : 0;
  if (tex && !handle) return;  // texture from a device that is gone
  ShaderProgram* p = Resolve(prog, tex != nullptr);
  if (!p) return;
  if (s.count > 0 && (handle != s.texture || p != s.program)) Flush();
  if (s.count + 6 > kBatchVertices) Flush();
  s.texture = handle;
  s.program = p;
  Append(quad[0]), Append(quad[1]), Append(quad[2]);
  Append(quad[0]), Append(quad[2]), Append(quad[3]);
  s.current.quads++;
}

void Renderer::AddTriangles(const Vertex* v, int n, ShaderProgram* prog) {
  State& s = S();
  if (!s.device || !v || n < 3) return;
  ShaderProgram* p = Resolve(prog, false);
  if (!p) return;
  if (s.count > 0 && (s.texture != 0 || p != s.program)) Flush();
  s.texture = 0;
  s.program = p;
  n -= n % 3;
  while (n > 0) {
    int room = (kBatchVertices - s.count) / 3 * 3;
    if (room == 0) {
      Flush();
      s.texture = 0;
      s.program = p;
      continue;
    }
    const int take = std::min(room, n);
    std::copy(v, v + take, s.verts + s.count);
    s.count += take;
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
  if (box != s.scissor) {
    Flush();
    s.scissor = box;
  }
}

void Renderer::SetBlendPremultiplied(bool on) {
  if (on == S().premultiplied) return;
  Flush();
  S().premultiplied = on;
}

void Renderer::BeforeUniformChange(ShaderProgram* p) {
  if (S().count > 0 && S().program == p) Flush();
}

bool Renderer::ReadPixels(std::vector<uint8_t>* rgba, int* w, int* h) {
  if (!S().device || !rgba) return false;
  Flush();
  const int fw = int(FrameW()), fh = int(FrameH());
  if (w) *w = fw;
  if (h) *h = fh;
  return S().device->ReadPixels(fw, fh, rgba);
}

}  // namespace engine
