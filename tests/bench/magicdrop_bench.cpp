// The magic-drop engine without drawing: the computer player's planning time
// for one throw (with and without a chain mission, which looks a move
// further), and engine frames per second with the computer playing board 0.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "app/app_globals.h"
#include "match/game_main_ui.h"
#include "match/match_globals.h"
#include "puzzles/magicdrop/magicdrop.h"
#include "puzzles/registry.h"

namespace {

void SetUpRules(int missionKind, int aiInterval) {
  if (!g_MainGameUICtrl) g_MainGameUICtrl = new CGameMainUI();
  memset(&g_MainGameUICtrl->stage, 0, sizeof(g_MainGameUICtrl->stage));
  g_MainGameUICtrl->stage.puzzleType = kPuzzleMagicDrop;
  // A mission out of reach: play goes on.
  g_MainGameUICtrl->stage.missionKind[0] = static_cast<int16_t>(missionKind);
  g_MainGameUICtrl->stage.missionA[0] = missionKind == 3 ? 1 : 30000;
  g_MainGameUICtrl->stage.missionB[0] = 30000;
  g_MainGameUICtrl->stage.aiLevel = 3;
  g_MainGameUICtrl->stage.aiInterval = static_cast<int16_t>(aiInterval);
  g_MainGameUICtrl->winner = -1;
  g_SelectGameMode = kModeStage;
  g_SelectStage = 50;
  g_Proc = nullptr;
}

// A mid-game well: six to nine rows of colours hanging from the top.
void BuildWell(CMagicDrop& m) {
  memset(m.board, 0, sizeof m.board);
  for (int c = 0; c < kMagicCols; c++)
    for (int r = 0; r <= 5 + (c * 5) % 4; r++) m.board[r][c] = (r * 3 + c * 7 + r * c) % 5 + 1;
}

void BM_MagicDropPlanPerThrow(benchmark::State& state) {
  srand(7);
  SetUpRules(static_cast<int>(state.range(0)), 3);
  CMagicDrop m;
  m.boardIndex = 1;
  m.isComputer = true;
  m.Init();
  BuildWell(m);
  m.engineState = kMagicPlay;
  for (auto _ : state) {
    m.handCount = 0;
    m.MakeAIInfo();
    benchmark::DoNotOptimize(m.aiPlan.throwColumn);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MagicDropPlanPerThrow)->Arg(2)->Arg(3)->ArgName("missionKind");

void BM_MagicDropComputerFrames(benchmark::State& state) {
  srand(11);
  SetUpRules(2, static_cast<int>(state.range(0)));
  CMagicDrop m;
  m.boardIndex = 0;
  m.isComputer = true;
  m.Init();
  g_MainGameUICtrl->Destroy();
  int64_t games = 0;
  for (auto _ : state) {
    g_ProcTimer = (g_ProcTimer + 1) & 0xffff;
    m.Process();
    if (m.engineState == kMagicGameOver || m.engineState == kMagicMissionMet) {
      games++;
      g_MainGameUICtrl->winner = -1;
      m.Init();
      g_MainGameUICtrl->Destroy();
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["games"] = static_cast<double>(games);
}
BENCHMARK(BM_MagicDropComputerFrames)->Arg(1)->Arg(3)->ArgName("aiInterval");

}  // namespace
