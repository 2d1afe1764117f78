// The capsule engine without drawing: the computer player's planning time
// for one capsule on a mid-game bottle, and engine frames per second with the
// computer playing board 0 through whole stages.
#include <benchmark/benchmark.h>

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

void BM_DoctorPlanPerCapsule(benchmark::State& state) {
  srand(7);
  SetUpRules(static_cast<int>(state.range(0)));
  CDoctor d;
  d.boardIndex = 1;
  d.isComputer = true;
  d.Init();
  BuildBottle(d);
  for (int i = 0; i < kDoctorThrowFrames; i++) d.Process();  // the first capsule lands in the neck
  for (auto _ : state) {
    d.moveBlock.live = true;
    d.gliding = false;
    d.MakeAIInfo();
    benchmark::DoNotOptimize(d.aiColumn);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DoctorPlanPerCapsule)->Arg(1)->Arg(55)->Arg(95)->ArgName("stage");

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
