// The hexa-columns engine without drawing: the computer player's planning
// time for one piece, and engine frames per second with the computer
// playing board 0.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "app/app_globals.h"
#include "match/game_main_ui.h"
#include "match/match_globals.h"
#include "puzzles/hexa/hexa.h"
#include "puzzles/registry.h"

namespace {

// The controller is created once and kept for later benchmarks, so its stage settings are wiped
// here before new ones go in. Both benchmarks call this before the engine's Init.
void SetUpRules(int aiLevel, int aiInterval) {
  if (!g_MainGameUICtrl) g_MainGameUICtrl = new CGameMainUI();
  memset(&g_MainGameUICtrl->stage, 0, sizeof(g_MainGameUICtrl->stage));
  g_MainGameUICtrl->stage.puzzleType = kPuzzleHexa;
  g_MainGameUICtrl->stage.missionKind[0] = 1;  // clear 19 at once: play goes on
  g_MainGameUICtrl->stage.missionA[0] = 19;
  g_MainGameUICtrl->stage.missionB[0] = 1;
  g_MainGameUICtrl->stage.fallInterval = 20;
  g_MainGameUICtrl->stage.aiLevel = aiLevel;
  g_MainGameUICtrl->stage.aiInterval = aiInterval;
  g_MainGameUICtrl->winner = -1;
  g_SelectGameMode = 0;
  g_Proc = nullptr;
}

// A mid-game well: ten rows of jewels without a run, ragged on top.
void BuildStack(CHexa& h) {
  // Even rows use colours 1 to 3 and odd rows 4 to 6, so touching cells always differ. Row 7
  // starts 5, 6, 4 and row 8 starts 3, 1, 2.
  for (int r = 7; r < kHexaRows; r++)
    for (int c = 0; c < kHexaCols; c++)
      h.board[r][c] = (r + c) % 3 + 1 + 3 * (r % 2);
  for (int c = 0; c < kHexaCols; c += 2) h.board[7][c] = 0;
}

void BM_HexaPlanPerPiece(benchmark::State& state) {
  srand(7);
  SetUpRules(static_cast<int>(state.range(0)), 10);
  CHexa h;
  h.boardIndex = 1;
  h.isComputer = true;
  h.Init();
  BuildStack(h);
  int k = 0;
  for (auto _ : state) {
    // k is read as three base-6 digits, lowest first, so 216 iterations cover every triple of
    // colours 1 to 6. k = 100 gives 5, 5, 3.
    h.moveBlock[0] = k % 6 + 1;
    h.moveBlock[1] = (k / 6) % 6 + 1;
    h.moveBlock[2] = (k / 36) % 6 + 1;
    // Each plan starts from the same cell, whatever the last one left behind.
    h.moveX = 3;
    h.moveY = 1;
    h.MakeAIInfo();
    benchmark::DoNotOptimize(h.aiTargetX);
    k = (k + 1) % 216;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HexaPlanPerPiece)->Arg(0)->Arg(2)->Arg(3)->ArgName("aiLevel");

void BM_HexaComputerFrames(benchmark::State& state) {
  srand(11);
  SetUpRules(3, static_cast<int>(state.range(0)));
  CHexa h;
  h.boardIndex = 0;
  h.isComputer = true;
  h.Init();
  int64_t games = 0;
  for (auto _ : state) {
    // The benchmark advances the frame timer itself; it wraps from 65535 to 0.
    g_ProcTimer = (g_ProcTimer + 1) & 0xffff;
    h.Process();
    if (h.engineState == kHexaGameOver || h.engineState == kHexaMissionMet) {
      // A finished game restarts inside the timed loop, so Init's cost is part of the measured
      // time.
      games++;
      g_MainGameUICtrl->winner = -1;
      h.Init();
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["games"] = static_cast<double>(games);
}
BENCHMARK(BM_HexaComputerFrames)->Arg(2)->Arg(10)->ArgName("aiInterval");

}  // namespace
