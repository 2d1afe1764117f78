// One frame of the game loop headless (null renderer, simulated clock), on
// the logo and on the title screen.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include "app/app_globals.h"
#include "app/application.h"
#include "app/main_frame.h"
#include "app/process.h"
#include "media/engine/engine.h"
#include "util/util.h"

namespace {

void StartOnce() {
  static bool started = false;
  if (started) return;
  started = true;
  char dir[] = "/tmp/sixfold_bench_XXXXXX";
  if (!mkdtemp(dir)) abort();
  engine::SetAssetRoot(SIXFOLD_ASSETS);
  engine::SetWritablePath(dir);
  engine::SetAudio(engine::CreateSilentAudio());
  engine::Renderer::Init(engine::CreateNullDevice());
  CUtil::UseSimulatedClock(true);  // never advanced: the logo stays up
  if (!AppStart(720, 1280)) abort();
}

void RunFrame() {
  engine::Renderer::BeginFrame();
  g_MainFrame->draw();
  engine::Renderer::EndFrame();
}

void ReportStats(benchmark::State& state) {
  engine::FrameStats s = engine::Renderer::LastFrameStats();
  state.counters["quads"] = s.quads;
  state.counters["draw_calls"] = s.drawCalls;
}

void BM_FrameLogo(benchmark::State& state) {
  StartOnce();
  if (g_ProcState != kProcLogo) {
    ReplaceProcessNow(nullptr, kProcLogo);
    g_MainFrame->Initialize();
  }
  for (int i = 0; i < 3; ++i) RunFrame();  // past the loading frame
  for (auto _ : state) RunFrame();
  ReportStats(state);
}
BENCHMARK(BM_FrameLogo);

void BM_FrameTitle(benchmark::State& state) {
  StartOnce();
  if (g_ProcState != kProcTitle) {
    SetProcess(kProcTitle);
    RunFrame();
  }
  for (auto _ : state) RunFrame();
  ReportStats(state);
}
BENCHMARK(BM_FrameTitle);

}  // namespace
