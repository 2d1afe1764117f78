// What the save and font checks cost: the table checks of the shipped font
// (once per start), one atomic save of the items file, and a stage clear's
// group (journal, two files, the journal's removal), on the build's disk.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "media/engine/engine.h"
#include "media/engine/engine_internal.h"
#include "save/file_manager.h"

namespace {

void BM_CheckShippedFont(benchmark::State& state) {
  std::vector<uint8_t> font;
  if (!engine::ReadAsset(SIXFOLD_ASSETS "/fonts/DejaVuSans.ttf", &font)) {
    state.SkipWithError("no font");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(engine::internal::CheckTrueType(font.data(), font.size(), nullptr));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(font.size()));
}
BENCHMARK(BM_CheckShippedFont)->Unit(benchmark::kMillisecond);

struct ScratchSaves {
  ScratchSaves() {
    char tmpl[] = "/tmp/sixfold_bench_saves_XXXXXX";
    dir = mkdtemp(tmpl) ? tmpl : "";
    fm.SetDirectory(dir);
  }
  ~ScratchSaves() { std::filesystem::remove_all(dir); }
  std::string dir;
  CFileManager fm;
};

void BM_SaveItemAtomically(benchmark::State& state) {
  ScratchSaves s;
  for (auto _ : state) s.fm.SaveItem();
}
BENCHMARK(BM_SaveItemAtomically)->Unit(benchmark::kMillisecond);

void BM_StageClearGroup(benchmark::State& state) {
  ScratchSaves s;
  for (auto _ : state) {
    s.fm.BeginGroup();
    s.fm.SaveItem();
    s.fm.SaveData();
    s.fm.EndGroup();
  }
}
BENCHMARK(BM_StageClearGroup)->Unit(benchmark::kMillisecond);

}  // namespace
