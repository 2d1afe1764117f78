// The capsule engine without drawing: the computer player's planning time
// for one capsule on a mid-game bottle (the whole plan, and the part of it
// weighed in one frame), and engine frames per second with the computer
// playing board 0 through whole stages.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "app/app_globals.h"
#include "match/game_main_ui.h"
#include "match/match_globals.h"
#include "puzzles/doctor/doctor.h"

namespace {

void SetUpRules(int stage) {
  if (!g_MainGameUICtrl) g_MainGameUICtrl = new CGameMainUI();
  g_MainGameUICtrl->winner = -1;
  g_SelectGameMode = 0;
  g_SelectStage = stage;
  g_Proc = nullptr;
}

// A bottle half full of capsule halves in four colours over the stage's
// viruses, with gaps under some of them to tuck into.
void BuildBottle(CDoctor& d) {
  for (int r = 8; r < kDoctorRows; r++)
    for (int c = 0; c < kDoctorCols; c++) {
      _DOCTORCELL& e = d.board[r][c];
      if (e.code != kDocEmpty || (r * 5 + c * 3) % 7 == 0) continue;
      e.code = (r + 2 * c) % 4 + 1;
      e.kind = kDocKindCapsule;
      e.row = r;
      e.column = c;
    }
}

void StartOnBottle(CDoctor& d, int stage) {
  srand(7);
  SetUpRules(stage);
  d.boardIndex = 1;
  d.isComputer = true;
  d.Init();
  BuildBottle(d);
  for (int i = 0; i < kDoctorThrowFrames; i++) d.Process();  // the first capsule lands in the neck
}

void BM_DoctorPlanPerCapsule(benchmark::State& state) {
  CDoctor d;
  StartOnBottle(d, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    d.moveBlock.live = true;
    d.gliding = false;
    d.MakeAIInfo();
    while (!d.StepAIPlan()) {
    }
    benchmark::DoNotOptimize(d.aiColumn);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DoctorPlanPerCapsule)->Arg(1)->Arg(55)->Arg(95)->ArgName("stage");

// What one frame of planning costs: each iteration is one frame's part of a
// plan (a new plan starts when the last is ready). The mean over all parts
// would hide a heavy one, so the mean of each part of the plan is kept and
// the heaviest reported.
void BM_DoctorPlanPerFrame(benchmark::State& state) {
  CDoctor d;
  StartOnBottle(d, static_cast<int>(state.range(0)));
  constexpr int kParts = 64;
  double partTime[kParts] = {};
  int64_t partCount[kParts] = {};
  int64_t plans = 0, frames = 0;
  int part = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    if (d.aiPlanned || !d.aiSearching) {
      d.moveBlock.live = true;
      d.gliding = false;
      d.MakeAIInfo();
      plans++;
      part = 0;
    } else {
      d.StepAIPlan();
    }
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    if (part < kParts) partTime[part] += us, partCount[part]++;
    part++;
    frames++;
    benchmark::DoNotOptimize(d.aiColumn);
  }
  double heaviest = 0;
  for (int i = 0; i < kParts; i++)
    if (partCount[i] > 0) heaviest = std::max(heaviest, partTime[i] / partCount[i]);
  state.SetItemsProcessed(state.iterations());
  state.counters["frames_per_plan"] = plans ? static_cast<double>(frames) / plans : 0;
  state.counters["heaviest_frame_us"] = heaviest;
}
BENCHMARK(BM_DoctorPlanPerFrame)->Arg(1)->Arg(55)->Arg(95)->ArgName("stage");

void BM_DoctorComputerFrames(benchmark::State& state) {
  srand(11);
  SetUpRules(static_cast<int>(state.range(0)));
  CDoctor d;
  d.boardIndex = 0;
  d.isComputer = true;
  d.Init();
  int64_t games = 0;
  for (auto _ : state) {
    g_ProcTimer = (g_ProcTimer + 1) & 0xffff;
    d.Process();
    d.ProcessEffect();
    if (d.engineState == kDoctorCleared || d.engineState == kDoctorGameOver) {
      games++;
      g_MainGameUICtrl->winner = -1;
      d.Init();
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["games"] = static_cast<double>(games);
}
BENCHMARK(BM_DoctorComputerFrames)->Arg(18)->Arg(95)->ArgName("stage");

}  // namespace
