// One busy game frame through Graphics and Font: 500 SpriteBlt, 50 coloured
// SpriteBlt3, 20 DrawText lines and one 200-character text list, on the
// null device and on GLES2 offscreen, drawn whole every time (partial redraw
// off: each frame repeats the last, which would otherwise not be drawn). Reports draw calls and quads per frame
// and the heap allocations made while drawing (expected: none). The global
// operator new of the bench binary counts into g_BenchHeapAllocations.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "app/app_globals.h"
#include "media/engine/engine.h"
#include "media/font.h"
#include "media/graphics.h"

std::atomic<long> g_BenchHeapAllocations{0};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// A request for zero bytes asks malloc for one, because malloc(0) may return null and would look
// like a failure here. The array form calls this one, so each allocation counts once.
void* operator new(std::size_t n) {
  g_BenchHeapAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
// Memory comes from malloc above, so every delete form has to end in free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

constexpr int kSheet = 13;

// A scratch asset folder with one 4 x 4 sheet of 32 x 32 frames and the
// build's fonts linked in.
struct BenchAssets {
  // Stays empty until mkdtemp succeeds; the destructor removes the folder only when this is set,
  // also after a Make that failed halfway.
  std::string dir;
  bool Make() {
    char tmpl[] = "/tmp/sixfold_bench_XXXXXX";
    if (!mkdtemp(tmpl)) return false;
    dir = tmpl;
    // The fonts are linked, not copied, so removing the scratch folder later deletes the link and
    // leaves the real fonts alone.
    const std::string link = "ln -s '" + std::string(SIXFOLD_ASSETS) + "/fonts' '" + dir + "/fonts'";
    if (std::system(link.c_str()) != 0) return false;
    std::vector<uint8_t> px(128 * 128 * 4);
    // Every fourth byte, the alpha, is 255, so the sheet is opaque; the other bytes wrap modulo
    // 256.
    for (size_t i = 0; i < px.size(); ++i) px[i] = (i % 4 == 3) ? 255 : uint8_t(i * 7);
    if (!engine::WritePng((dir + "/bench.png").c_str(), 128, 128, px.data())) return false;
    // Two bytes hold 16, high byte first, matching the 16 records that follow. A record is 1 + 12
    // + 8 = 21 bytes, so the file has 338.
    std::vector<uint8_t> ani = {0, 16};
    for (int f = 0; f < 16; ++f) {
      // Frame 5 starts at x = 32, y = 32: column 5 % 4 = 1, row 5 / 4 = 1.
      const int v[6] = {f % 4 * 32, f / 4 * 32, 32, 32, 16, 16};
      ani.push_back(0x01);
      for (int x : v) ani.push_back(uint8_t(x >> 8)), ani.push_back(uint8_t(x));
      for (int i = 0; i < 8; ++i) ani.push_back(0);
    }
    FILE* fp = std::fopen((dir + "/bench.ani").c_str(), "wb");
    if (!fp) return false;
    std::fwrite(ani.data(), 1, ani.size(), fp);
    std::fclose(fp);
    engine::SetAssetRoot(dir);
    return true;
  }
  ~BenchAssets() {
    if (!dir.empty() && std::system(("rm -rf '" + dir + "'").c_str()) != 0) {}
  }
};

struct MediaScene {
  BenchAssets assets;
  Font* font = nullptr;
  // Formatted once in Build, so that Frame only draws and string formatting stays out of the
  // timing.
  char lines[20][48];

  // Needs an initialised renderer. It stops at the first failure, and the destructor copes with a
  // half-built scene because deleting a null pointer does nothing.
  bool Build() {
    APP_WIDTH = 720, APP_HEIGHT = 1280, APP_WC = 360, APP_HC = 640;
    if (!assets.Make()) return false;
    ResetGlyphAtlases();
    g_Grp = new Graphics();
    if (g_Grp->LoadSprite(kSheet, "bench") != 1) return false;
    font = new Font();
    for (int i = 0; i < 20; ++i) std::snprintf(lines[i], sizeof lines[i], "Score %07d  Stage %d", i * 1234, i);
    std::string text;
    while (text.size() < 200) text += "Clear lines to fill the gauge! <R>";
    // The 34-character phrase is added six times, giving 204; the cut to 200 drops just the last
    // space and marker.
    text.resize(200);
    font->CreateTextFiledList(0, text.c_str(), 600, 30, 30, 30, 24, 255);
    return true;
  }
  void Frame() {
    engine::Renderer::BeginFrame();
    for (int i = 0; i < 500; ++i) {
      // The angle stays set on g_Grp until changed, so 25 sprites in a row share it. Sprites 375
      // to 399 use 375 % 360 = 15.
      if (i % 25 == 0) g_Grp->rotateAngle = i % 360;
      g_Grp->SpriteBlt(kSheet, i % 16, float(i * 7 % 720), float(i * 13 % 1280), i % 3 == 0 ? 0x01 : 0);
    }
    for (int i = 0; i < 50; ++i)
      g_Grp->SpriteBlt3(kSheet, i % 16, float(i * 14 % 720), float(i * 25 % 1280), 1.25f, 1.25f,
                        200, i % 2 ? 0x111 : 0x1000, -40 + i, 0);
    font->SetSize(24);
    for (int i = 0; i < 20; ++i) font->DrawText(lines[i], 40, 60 + i * 40, i % 3, 20, 20, 20, 255);
    font->DrawTextFiledList(0, 40, 1000, 6);
    engine::Renderer::EndFrame();
  }
  // The assets member is destroyed after this body, so the scratch folder outlives the font and
  // the graphics object.
  ~MediaScene() {
    delete font;
    delete g_Grp;
    g_Grp = nullptr;
    ResetGlyphAtlases();
  }
};

// The caller initialises the renderer and this function shuts it down. The inner block makes the
// scene release its objects before Shutdown.
void Run(benchmark::State& state) {
  engine::Renderer::SetPartialRedraw(false);
  engine::Renderer::SetFrameSize(720, 1280);
  engine::Renderer::SetDesignResolution(720, 1280, engine::ResolutionPolicy::kExactFit);
  {
    MediaScene scene;
    if (!scene.Build()) {
      state.SkipWithError("cannot build the scene (assets or fonts missing)");
    } else {
      // Drawn outside the timed loop; as each frame draws the same text, later frames need no new
      // glyphs.
      scene.Frame();  // first frame rasterises the glyphs
      long allocs = 0;
      for (auto _ : state) {
        // Only the counter's growth across Frame is added, which leaves out allocations made by
        // the benchmark library between frames.
        const long before = g_BenchHeapAllocations.load();
        scene.Frame();
        allocs += g_BenchHeapAllocations.load() - before;
      }
      const engine::FrameStats s = engine::Renderer::LastFrameStats();
      state.counters["draw_calls"] = s.drawCalls;
      state.counters["quads"] = s.quads;
      state.counters["heap_allocs_per_frame"] =
          state.iterations() ? double(allocs) / double(state.iterations()) : 0;
    }
  }
  engine::Renderer::Shutdown();
  // The setting outlasts this run, so it is switched back on for whatever runs next in the same
  // binary.
  engine::Renderer::SetPartialRedraw(true);
}

void BM_MediaFrame_Null(benchmark::State& state) {
  engine::Renderer::Init(engine::CreateNullDevice());
  Run(state);
}
BENCHMARK(BM_MediaFrame_Null)->Unit(benchmark::kMicrosecond);

void BM_MediaFrame_Gles2Offscreen(benchmark::State& state) {
  // Declared before Run is called, so the context still exists when Run shuts the renderer down.
  // If creation fails, the return comes before Init and there is nothing to shut down.
  engine::OffscreenContext gl;
  if (!gl.Create(720, 1280)) {
    state.SkipWithError("no EGL surfaceless GLES2 here");
    return;
  }
  engine::Renderer::Init(engine::CreateGles2Device());
  Run(state);
}
BENCHMARK(BM_MediaFrame_Gles2Offscreen)->Unit(benchmark::kMillisecond);

}  // namespace
