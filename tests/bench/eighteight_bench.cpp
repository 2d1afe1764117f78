// The 8x8 placement engine without drawing: the computer player's planning
// time for the offered pieces on a half-full board, and engine frames per
// second with the computer playing board 0.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "app/app_globals.h"
#include "match/game_main_ui.h"
#include "match/match_globals.h"
#include "puzzles/eighteight/eighteight.h"
#include "puzzles/registry.h"

namespace {

void SetUpRules(int mode, int stage, int aiInterval) {
  if (!g_MainGameUICtrl) g_MainGameUICtrl = new CGameMainUI();
  memset(&g_MainGameUICtrl->stage, 0, sizeof(g_MainGameUICtrl->stage));
  g_MainGameUICtrl->stage.puzzleType = kPuzzleEightEight;
  g_MainGameUICtrl->stage.missionKind[0] = 1;  // lines of 19 at once: play goes on
  g_MainGameUICtrl->stage.missionA[0] = 19;
  g_MainGameUICtrl->stage.missionB[0] = 1;
  g_MainGameUICtrl->stage.aiLevel = 3;
  g_MainGameUICtrl->stage.aiInterval = aiInterval;
  g_MainGameUICtrl->winner = -1;
  g_SelectGameMode = mode;
  g_SelectStage = stage;
  g_Proc = nullptr;
}

// A board with `fill` sevenths of its cells taken in ragged groups (0: empty,
// the widest search).
void BuildBoard(CEightEight& e, int fill) {
  for (int r = 0; r < kEightRows; ++r)
    for (int c = 0; c < kEightCols; ++c) e.board[r][c] = (r * 5 + c * 3) % 7 < fill ? 1 + (r + c) % 8 : 0;
}

// Three offered pieces, turning allowed (stage mode) or not (versus), on an
// empty, a quarter-full and a half-full board.
void BM_EightPlanThreePieces(benchmark::State& state) {
  srand(7);
  const bool versus = state.range(0) != 0;
  SetUpRules(versus ? kModeVersus : kModeStage, 95, 2);
  CEightEight e;
  e.boardIndex = 0;
  e.isComputer = true;
  e.Init();
  BuildBoard(e, static_cast<int>(state.range(1)));
  int id = 1;
  for (auto _ : state) {
    for (int s = 0; s < kEightSlots; ++s) {
      e.slotPiece[s] = id;
      e.slotTurn[s] = id % kEightTurns;
      id = id % kEightShapes + 1;
    }
    benchmark::DoNotOptimize(e.MakeAIInfo());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EightPlanThreePieces)
    ->ArgsProduct({{0, 1}, {0, 2, 3}})
    ->ArgNames({"versus", "fill"});

void BM_EightComputerFrames(benchmark::State& state) {
  srand(11);
  SetUpRules(kModeStage, 95, static_cast<int>(state.range(0)));
  CEightEight e;
  e.boardIndex = 0;
  e.isComputer = true;
  e.Init();
  int64_t games = 0;
  for (auto _ : state) {
    g_ProcTimer = (g_ProcTimer + 1) & 0xffff;
    e.Process();
    if (e.engineState == kEightGameOver || e.engineState == kEightMissionMet) {
      games++;
      g_MainGameUICtrl->winner = -1;
      e.Init();
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["games"] = static_cast<double>(games);
}
BENCHMARK(BM_EightComputerFrames)->Arg(1)->Arg(6)->ArgName("aiInterval");

}  // namespace
