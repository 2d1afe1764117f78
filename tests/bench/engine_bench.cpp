// 1000 sprites of one sheet per frame through the batching renderer: on the
// null device (the batching itself) and on GLES2 offscreen (llvmpipe here).
// Each frame repeats the last, so partial redraw is off: every frame is
// drawn whole, as when all of it changes.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "media/engine/engine.h"

namespace {

// Measures how fast the renderer turns overlapping, turned and scaled sprites into draw calls.
// Each benchmark hands a device to SetUpRenderer, builds a Scene, times its Frame method and then
// lets Report read the figures of the last frame. The order matters at both ends: the renderer
// must be up before the Scene makes its texture, and the Scene must be gone before Shutdown.
constexpr int kSprites = 1000;

struct Scene {
  engine::Texture* sheet = nullptr;
  std::vector<engine::Sprite*> sprites;

  bool Build() {
    std::vector<uint8_t> px(256 * 256 * 4);
    for (size_t i = 0; i < px.size(); ++i) px[i] = uint8_t(i * 13);
    sheet = engine::Texture::CreateFromPixels(256, 256, px.data());
    if (!sheet) return false;
    // Cuts the sheet into a 4 x 4 grid of 64-pixel cells, row by row: sprite 5 starts at x 64, y
    // 64.
    for (int i = 0; i < 16; ++i)
      sprites.push_back(
          engine::Sprite::CreateWithTexture(sheet, {float(i % 4 * 64), float(i / 4 * 64), 64, 64}));
    return true;
  }
  void Frame() {
    engine::Renderer::BeginFrame();
    // Each value depends on i alone, so all frames are alike and the last one's counters stand for
    // the rest. Sprite 100 uses cell 4 at 700, 20 with scale 0.75 and opacity 228.
    for (int i = 0; i < kSprites; ++i) {
      engine::Sprite* s = sprites[i % sprites.size()];
      s->SetPosition(float(i * 7 % 720), float(i * 13 % 1280));
      s->SetRotation(float(i % 360));
      s->SetScale(0.5f + (i % 3) * 0.25f);
      s->SetOpacity(uint8_t(128 + i % 128));
      s->Render();
    }
    engine::Renderer::EndFrame();
  }
  // The sheet is still null when its creation failed, hence the check.
  ~Scene() {
    for (engine::Sprite* s : sprites) s->Release();
    if (sheet) sheet->Release();
  }
};

void Report(benchmark::State& state) {
  const engine::FrameStats s = engine::Renderer::LastFrameStats();
  state.counters["draw_calls"] = s.drawCalls;
  state.counters["quads"] = s.quads;
  // Counts sprites, not frames, so the items per second are sprites per second.
  state.SetItemsProcessed(state.iterations() * kSprites);
}

void SetUpRenderer(engine::RenderDevice* device) {
  engine::Renderer::Init(device);
  engine::Renderer::SetPartialRedraw(false);
  engine::Renderer::SetFrameSize(720, 1280);
  engine::Renderer::SetDesignResolution(720, 1280, engine::ResolutionPolicy::kExactFit);
}

void BM_Sprites1000_Null(benchmark::State& state) {
  SetUpRenderer(engine::CreateNullDevice());
  {
    Scene scene;
    if (!scene.Build()) {
      state.SkipWithError("no texture");
      return;
    }
    for (auto _ : state) scene.Frame();
    Report(state);
  }
  engine::Renderer::Shutdown();
  engine::Renderer::SetPartialRedraw(true);
}
BENCHMARK(BM_Sprites1000_Null);

void BM_Sprites1000_Gles2Offscreen(benchmark::State& state) {
  engine::OffscreenContext gl;
  if (!gl.Create(720, 1280)) {
    state.SkipWithError("no EGL surfaceless GLES2");
    return;
  }
  SetUpRenderer(engine::CreateGles2Device());
  {
    Scene scene;
    if (!scene.Build()) {
      state.SkipWithError("no texture");
    } else {
      for (auto _ : state) {
        scene.Frame();
        glFinish();  // count the GPU's work, not only the submission
      }
      Report(state);
    }
  }
  engine::Renderer::Shutdown();  // while the context still exists
  engine::Renderer::SetPartialRedraw(true);
}
BENCHMARK(BM_Sprites1000_Gles2Offscreen)->Unit(benchmark::kMillisecond);

}  // namespace
