// The chain-pair engine without drawing: the computer player's planning time
// for one pair, and engine frames per second with the computer playing
// board 0.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "app/app_globals.h"
#include "match/game_main_ui.h"
#include "match/match_globals.h"
#include "puzzles/puyo/puyo.h"
#include "puzzles/registry.h"

namespace {

void SetUpRules(int aiLevel, int aiInterval) {
  if (!g_MainGameUICtrl) g_MainGameUICtrl = new CGameMainUI();
  memset(&g_MainGameUICtrl->stage, 0, sizeof(g_MainGameUICtrl->stage));
  g_MainGameUICtrl->stage.puzzleType = kPuzzlePuyo;
  g_MainGameUICtrl->stage.missionKind[0] = 2;  // a score out of reach: play goes on
  g_MainGameUICtrl->stage.missionA[0] = 30000;
  g_MainGameUICtrl->stage.fallInterval = 20;
  g_MainGameUICtrl->stage.aiLevel = aiLevel;
  g_MainGameUICtrl->stage.aiInterval = aiInterval;
  g_MainGameUICtrl->winner = -1;
  g_SelectGameMode = 0;
  g_Proc = nullptr;
}

// A mid-game well: ragged stacks of mixed colours, some threes to complete,
// a few transparent blocks.
void BuildStack(CPuyo& p) {
  static const char* kRows[] = {
      "1.....", "12..3.", "123.34", "2237.4", "7311.5", "5546.6", "6154.1", "1233.5",
  };
  for (int i = 0; i < 8; i++)
    for (int c = 0; c < kPuyoCols; c++)
      p.board[8 + i][c] = kRows[i][c] == '.' ? 0 : kRows[i][c] - '0';
}

void BM_PuyoPlanPerPair(benchmark::State& state) {
  srand(7);
  SetUpRules(static_cast<int>(state.range(0)), 10);
  CPuyo p;
  p.boardIndex = 1;
  p.isComputer = true;
  p.Init();
  BuildStack(p);
  int n = 0;
  for (auto _ : state) {
    p.pivotColor = n % kPuyoColors + 1;
    p.childColor = (n * 5 + 2) % kPuyoColors + 1;
    p.moveState = n % 4;
    CPuyo::Layout(p.moveState, p.pivotColor, p.childColor, p.moveBlock);
    p.moveX = 1;
    p.moveY = 2;
    p.MakeAIInfo();
    benchmark::DoNotOptimize(p.aiTargetX);
    n++;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PuyoPlanPerPair)->Arg(0)->Arg(2)->Arg(3)->ArgName("aiLevel");

void BM_PuyoComputerFrames(benchmark::State& state) {
  srand(11);
  SetUpRules(3, static_cast<int>(state.range(0)));
  CPuyo p;
  p.boardIndex = 0;
  p.isComputer = true;
  p.Init();
  int64_t games = 0;
  for (auto _ : state) {
    g_ProcTimer = (g_ProcTimer + 1) & 0xffff;
    p.Process();
    if (p.engineState == kPuyoGameOver || p.engineState == kPuyoMissionMet) {
      games++;
      g_MainGameUICtrl->winner = -1;
      p.Init();
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["games"] = static_cast<double>(games);
}
BENCHMARK(BM_PuyoComputerFrames)->Arg(2)->Arg(10)->ArgName("aiInterval");

}  // namespace
