// What a frame of each heavy scene costs on the software rasteriser: the
// game runs in this process on offscreen GLES2 (EGL surfaceless) and is
// walked through the title, the story map and three matches. At each scene,
// BM_SceneWhole draws the same frame again and again, whole (the game paused,
// partial redraw off): what a frame costs when all of it changes. Then
// BM_Scene plays on for two seconds of frames as a player sees them (partial
// redraw on, where only what changed is drawn again). Every frame ends with
// glFinish. llvmpipe is held to one thread (LP_NUM_THREADS=0, unless set
// already), so the process's CPU time per frame is what the machine pays.
//
// Counters per frame: cpu_ms (and max_ms, the dearest frame), draw_calls,
// quads, and the pixels filled as a share of the screen, all of it and the
// part drawn with blending on (a probe between the renderer and the GL
// device measures what reaches GL), and the share of the screen redrawn.
// SIXFOLD_BENCH_SHOTS=DIR writes each scene's frame to DIR/<scene>.png;
// SIXFOLD_BENCH_DUMP=1 lists each scene's draw calls.
// The scenes run in the order of the tour; each is reached once.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/app_globals.h"
#include "app/application.h"
#include "app/main_frame.h"
#include "app/process.h"
#include "match/game.h"
#include "match/match_globals.h"
#include "media/engine/engine.h"
#include "media/graphics.h"
#include "util/util.h"

namespace {

// Before any EGL display exists: the rasteriser reads it once.
const bool s_oneThread = [] {
  setenv("LP_NUM_THREADS", "0", 0);
  return true;
}();

double ProcessCpuMs() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec * 1e-6;
}

// Area of triangle (a, b, c) inside the box [0, w] x [0, h], in pixels.
double ClippedArea(const double* px, const double* py, double w, double h) {
  double xs[12], ys[12];
  int n = 3;
  for (int i = 0; i < 3; ++i) xs[i] = px[i], ys[i] = py[i];
  // Sutherland-Hodgman against the four sides.
  for (int side = 0; side < 4; ++side) {
    double ox[12], oy[12];
    int m = 0;
    auto inside = [&](double x, double y) {
      switch (side) {
        case 0: return x >= 0;
        case 1: return x <= w;
        case 2: return y >= 0;
        default: return y <= h;
      }
    };
    auto cut = [&](double ax, double ay, double bx, double by, double* cx, double* cy) {
      double t = 0;
      switch (side) {
        case 0: t = (0 - ax) / (bx - ax); break;
        case 1: t = (w - ax) / (bx - ax); break;
        case 2: t = (0 - ay) / (by - ay); break;
        default: t = (h - ay) / (by - ay); break;
      }
      *cx = ax + (bx - ax) * t;
      *cy = ay + (by - ay) * t;
    };
    for (int i = 0; i < n; ++i) {
      const int j = (i + 1) % n;
      const bool in1 = inside(xs[i], ys[i]), in2 = inside(xs[j], ys[j]);
      if (in1) ox[m] = xs[i], oy[m] = ys[i], ++m;
      if (in1 != in2) {
        cut(xs[i], ys[i], xs[j], ys[j], &ox[m], &oy[m]);
        ++m;
      }
    }
    n = m;
    for (int i = 0; i < n; ++i) xs[i] = ox[i], ys[i] = oy[i];
    if (n < 3) return 0;
  }
  double a = 0;
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    a += xs[i] * ys[j] - xs[j] * ys[i];
  }
  return std::fabs(a) * 0.5;
}

// Passes everything to the GL device and measures what it draws.
class ProbeDevice : public engine::RenderDevice {
 public:
  explicit ProbeDevice(engine::RenderDevice* inner) : inner_(inner) {}
  ~ProbeDevice() override { delete inner_; }
  bool IsNull() const override { return inner_->IsNull(); }
  uint32_t CreateTexture(int w, int h, const uint8_t* rgba) override {
    const uint32_t t = inner_->CreateTexture(w, h, rgba);
    sizes_.push_back({t, w, h});
    return t;
  }
  void DestroyTexture(uint32_t h) override { inner_->DestroyTexture(h); }
  uint32_t CreateProgram(const char* vs, const char* fs) override {
    return inner_->CreateProgram(vs, fs);
  }
  void DestroyProgram(uint32_t h) override { inner_->DestroyProgram(h); }
  int GetUniformLocation(uint32_t p, const char* n) override {
    return inner_->GetUniformLocation(p, n);
  }
  void BeginFrame(int w, int h, engine::Color4B clear) override {
    fbW_ = w, fbH_ = h;
    frameFill_ = frameBlended_ = 0;
    draws_ = 0;
    inner_->BeginFrame(w, h, clear);
  }
  void EndFrame() override {
    fill = frameFill_ / (double(fbW_) * fbH_);
    blendedFill = frameBlended_ / (double(fbW_) * fbH_);
    drawCalls = draws_;
    inner_->EndFrame();
  }
  void UseProgram(uint32_t p, const float* mvp) override {
    prog_ = p;
    std::copy(mvp, mvp + 16, mvp_);
    inner_->UseProgram(p, mvp);
  }
  void SetUniformInt(uint32_t p, int loc, int v) override { inner_->SetUniformInt(p, loc, v); }
  void SetUniform4f(uint32_t p, int loc, const float* v) override {
    inner_->SetUniform4f(p, loc, v);
  }
  void BindTexture(uint32_t h) override {
    tex_ = h;
    inner_->BindTexture(h);
  }
  void SetBlend(bool premultiplied) override { inner_->SetBlend(premultiplied); }
  void SetBlendEnabled(bool on) override { inner_->SetBlendEnabled(on); }
  void SetTextureFilter(bool nearest) override { inner_->SetTextureFilter(nearest); }
  void SetScissor(bool on, int x, int y, int w, int h) override {
    scissor_ = on, sx_ = x, sy_ = y, sw_ = w, sh_ = h;
    inner_->SetScissor(on, x, y, w, h);
  }
  void SetLineWidth(float w) override { inner_->SetLineWidth(w); }
  void DrawTriangles(const engine::Vertex* v, int n) override {
    ++draws_;
    double area = 0;
    for (int i = 0; i + 2 < n; i += 3) {
      double px[3], py[3];
      for (int k = 0; k < 3; ++k) {
        const engine::Vertex& p = v[i + k];
        px[k] = (mvp_[0] * p.x + mvp_[12] + 1) * 0.5 * fbW_;
        py[k] = (mvp_[5] * p.y + mvp_[13] + 1) * 0.5 * fbH_;
        if (scissor_) px[k] -= sx_, py[k] -= sy_;
      }
      area += scissor_ ? ClippedArea(px, py, std::max(0, sw_), std::max(0, sh_))
                       : ClippedArea(px, py, fbW_, fbH_);
    }
    frameFill_ += area;
    double spent = 0, again = 0;
    if (dump) {
      glFinish();
      const double t0 = ProcessCpuMs();
      inner_->DrawTriangles(v, n);
      glFinish();
      spent = ProcessCpuMs() - t0;
      const double t1 = ProcessCpuMs();
      inner_->DrawTriangles(v, n);
      glFinish();
      again = ProcessCpuMs() - t1;
    }
    if (dump) {
      int tw = 0, th = 0;
      for (const auto& z : sizes_)
        if (z.t == tex_) tw = z.w, th = z.h;
      std::printf("  draw prog %u tex %u (%dx%d) blend %d scissor %d verts %d fill %.3f  %.2f ms (%.2f)\n",
                  prog_, tex_, tw, th, Blended(), scissor_, n, area / (double(fbW_) * fbH_), spent, again);
      if (Blended()) frameBlended_ += area;
      return;
    }
    if (Blended()) frameBlended_ += area;
    inner_->DrawTriangles(v, n);
  }
  void DrawLines(const engine::Vertex* v, int n, bool loop) override {
    ++draws_;
    inner_->DrawLines(v, n, loop);
  }
  bool ReadPixels(int w, int h, std::vector<uint8_t>* out) override {
    return inner_->ReadPixels(w, h, out);
  }
  bool KeepFrames(bool on) override { return inner_->KeepFrames(on); }
  bool FrameKept() const override { return inner_->FrameKept(); }
  void ClearRect(int x, int y, int w, int h, engine::Color4B c) override {
    inner_->ClearRect(x, y, w, h, c);
  }

  double fill = 0, blendedFill = 0;
  int drawCalls = 0;
  bool dump = false;

 private:
  bool Blended() const {
    GLboolean on = GL_FALSE;
    glGetBooleanv(GL_BLEND, &on);
    return on == GL_TRUE;
  }
  engine::RenderDevice* inner_;
  struct Size {
    uint32_t t;
    int w, h;
  };
  std::vector<Size> sizes_;
  uint32_t tex_ = 0, prog_ = 0;
  float mvp_[16] = {};
  int fbW_ = 1, fbH_ = 1;
  bool scissor_ = false;
  int sx_ = 0, sy_ = 0, sw_ = 0, sh_ = 0;
  double frameFill_ = 0, frameBlended_ = 0;
  int draws_ = 0;
};

constexpr int kW = 720, kH = 1280, kFps = 60;

struct Game {
  engine::OffscreenContext gl;
  ProbeDevice* probe = nullptr;
  bool ok = false;
  long frame = 0;
  int64_t clockStart = 0;

  bool Start() {
    char dir[] = "/tmp/sixfold_scene_bench_XXXXXX";
    if (!mkdtemp(dir) || !gl.Create(kW, kH)) return false;
    engine::SetAssetRoot(SIXFOLD_ASSETS);
    engine::SetWritablePath(dir);
    engine::SetAudio(engine::CreateSilentAudio());
    probe = new ProbeDevice(engine::CreateGles2Device());
    engine::Renderer::Init(probe);
    CUtil::UseSimulatedClock(true);
    clockStart = CUtil::_TimeGetTime();
    srand(7);
    if (!AppStart(kW, kH)) return false;
    ChangeMode(kW, kH);
    ok = true;
    return true;
  }

  // One frame of the loop as the headless host runs it. Walking frames draw
  // into a 1 x 1 viewport: the game's state moves on, the rasteriser rests.
  void Step(int taps = 0, int tx = 0, int ty = 0) {
    if (taps) Touch(tx, ty, true);
    engine::Renderer::BeginFrame();
    g_MainFrame->draw();
    engine::Renderer::EndFrame();
    glFlush();
    if (taps) Touch(tx, ty, false);
    ++frame;
    const int64_t target = clockStart + frame * 1000 / kFps;
    const int64_t now = CUtil::_TimeGetTime();
    if (target > now) CUtil::AdvanceClock(target - now);
  }
  void Run(int frames) {
    engine::Renderer::SetFrameSize(1, 1);
    for (int i = 0; i < frames; ++i) Step();
    engine::Renderer::SetFrameSize(kW, kH);
  }
  void Tap(int x, int y, int waitAfter) {
    engine::Renderer::SetFrameSize(1, 1);
    Step(1, x, y);
    engine::Renderer::SetFrameSize(kW, kH);
    Run(waitAfter);
  }
  static void Touch(int x, int y, bool down) {
    FrameTouch t{0, float(x + g_Grp->marginX), float(APP_HEIGHT - y - g_Grp->marginY)};
    if (down) g_MainFrame->TouchesBegan(&t, 1);
    else g_MainFrame->TouchesEnded(&t, 1);
  }
  bool StartMatch(int mode, int type, int oppType, int level, int stage) {
    MatchStartRequest r;
    r.mode = mode, r.type = type, r.oppType = oppType, r.level = level, r.stage = stage;
    std::string error;
    MatchSetup setup;
    if (BuildMatchStart(r, &setup, &error) != 0) return false;
    setup.board0 = kComputerStageLevel;
    ::StartMatch(setup);
    return true;
  }

  // One frame of play, drawn as the player sees it.
  void Play() {
    Step();
    glFinish();
  }
  // The scene as it stands, drawn again: no game step, the same picture.
  void Redraw() {
    g_bPause = true;
    engine::Renderer::BeginFrame();
    g_MainFrame->draw();
    engine::Renderer::EndFrame();
    glFinish();
    g_bPause = false;
  }
  void Shot(const char* name) {
    engine::Renderer::SetPartialRedraw(false);
    struct Restore {
      ~Restore() { engine::Renderer::SetPartialRedraw(true); }
    } restore;
    if (getenv("SIXFOLD_BENCH_DUMP")) {
      std::printf("scene %s\n", name);
      probe->dump = true;
      Redraw();
      probe->dump = false;
    }
    const char* dir = getenv("SIXFOLD_BENCH_SHOTS");
    if (!dir) return;
    Redraw();
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    if (engine::Renderer::ReadPixels(&px, &w, &h))
      engine::WritePng((std::string(dir) + "/" + name + ".png").c_str(), w, h, px.data());
  }
};

Game& TheGame() {
  static Game* g = new Game();  // lives to the end: the engine's objects do
  return *g;
}

// The tour: each step brings the game from the previous scene to the next.
struct Scene {
  const char* name;
  bool (*reach)(Game&);
  bool waitForTap;  // played without the computer answering the start window
};

const Scene kScenes[] = {
    {"title",
     [](Game& g) {
       // First run: speech boxes, partner 0, GO, yes, thank-you, daily reward.
       g.Run(270);
       for (int i = 0; i < 8; ++i) g.Tap(360, 1100, 9);
       g.Run(10);
       g.Tap(124, 361, 19);
       g.Tap(360, 940, 29);
       g.Tap(240, 760, 19);
       g.Tap(360, 1100, 9);
       g.Tap(360, 1100, 29);
       g.Tap(690, 325, 69);
       return g_ProcState == kProcTitle;
     },
     false},
    {"story_map",
     [](Game& g) {
       g.Tap(360, 540, 80);
       return g_ProcState == kProcTitle;
     },
     false},
    {"mission_popup",
     [](Game& g) {
       if (!g.StartMatch(kModeStage, 1, 1, 1, 12)) return false;
       g.Run(20);
       return g_ProcState == kProcGame;
     },
     true},
    {"stage_effects",
     [](Game& g) {
       g.Run(277);
       return g_ProcState == kProcGame;
     },
     false},
    {"result",
     [](Game& g) {
       g.Run(1000);
       return g_ProcState == kProcGame;
     },
     false},
    {"versus",
     [](Game& g) {
       if (!g.StartMatch(kModeVersus, 1, 1, 3, 1)) return false;
       g.Run(600);
       return g_ProcState == kProcGame;
     },
     false},
};
constexpr int kSceneCount = sizeof kScenes / sizeof kScenes[0];

int s_reached = -1;  // last scene the tour has reached
bool s_failed = false;

bool Reach(int scene) {
  Game& g = TheGame();
  if (!g.ok && (s_failed || !g.Start())) {
    s_failed = true;
    return false;
  }
  while (s_reached < scene) {
    ++s_reached;
    if (!kScenes[s_reached].reach(g)) {
      s_failed = true;
      return false;
    }
    g.Shot(kScenes[s_reached].name);
  }
  return s_reached == scene;
}

void Report(benchmark::State& state, double cpu, double worst) {
  const engine::FrameStats s = engine::Renderer::LastFrameStats();
  const double n = state.iterations() ? double(state.iterations()) : 1;
  const double screen = double(kW) * kH;
  Game& g = TheGame();
  state.counters["cpu_ms"] = cpu / n;
  state.counters["max_ms"] = worst;
  state.counters["draw_calls"] = g.probe->drawCalls;
  state.counters["quads"] = s.quads;
  state.counters["fill"] = g.probe->fill;
  state.counters["fill_blended"] = g.probe->blendedFill;
  state.counters["redrawn"] = s.redrawn / screen;
}

void BM_SceneWhole(benchmark::State& state, int scene) {
  if (!Reach(scene)) {
    state.SkipWithError("the tour could not reach this scene (no EGL, or the game went elsewhere)");
    return;
  }
  Game& g = TheGame();
  engine::Renderer::SetPartialRedraw(false);
  g.Redraw();  // glyphs and first uses out of the way
  double cpu = 0, worst = 0;
  for (auto _ : state) {
    const double t0 = ProcessCpuMs();
    g.Redraw();
    const double t = ProcessCpuMs() - t0;
    cpu += t, worst = std::max(worst, t);
  }
  Report(state, cpu, worst);
  engine::Renderer::SetPartialRedraw(true);
}

void BM_Scene(benchmark::State& state, int scene) {
  if (!Reach(scene)) {
    state.SkipWithError("the tour could not reach this scene (no EGL, or the game went elsewhere)");
    return;
  }
  Game& g = TheGame();
  CGame* match = CGame::Current();
  const bool autoplay = match && match->autoStart;
  if (match && kScenes[scene].waitForTap) match->autoStart = false;
  double cpu = 0, worst = 0;
  for (auto _ : state) {
    const double t0 = ProcessCpuMs();
    g.Play();
    const double t = ProcessCpuMs() - t0;
    cpu += t, worst = std::max(worst, t);
  }
  Report(state, cpu, worst);
  if (match && CGame::Current() == match) match->autoStart = autoplay;
}

constexpr int kPlayedFrames = 2 * kFps;

const bool s_registered = [] {
  for (int i = 0; i < kSceneCount; ++i) {
    benchmark::RegisterBenchmark((std::string("BM_SceneWhole/") + kScenes[i].name).c_str(),
                                 BM_SceneWhole, i)
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime()
        ->UseRealTime()
        ->Iterations(30);
    benchmark::RegisterBenchmark((std::string("BM_Scene/") + kScenes[i].name).c_str(), BM_Scene, i)
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime()
        ->UseRealTime()
        ->Iterations(kPlayedFrames);
  }
  return true;
}();

}  // namespace
