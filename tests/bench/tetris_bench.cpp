// The falling-tetromino engine without drawing: the computer player's
// planning time for one piece, and engine frames per second with the
// computer playing board 0.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "app/app_globals.h"
#include "match/game_main_ui.h"
#include "match/match_globals.h"
#include "puzzles/registry.h"
#include "puzzles/tetris/tetris.h"

namespace {

// Both benchmarks call this before CTetris::Init. The controller is created once and kept for
// later runs, so the stage is zeroed first and no setting carries over from the previous
// benchmark.
void SetUpRules(int aiLevel, int aiInterval) {
  if (!g_MainGameUICtrl) g_MainGameUICtrl = new CGameMainUI();
  memset(&g_MainGameUICtrl->stage, 0, sizeof(g_MainGameUICtrl->stage));
  g_MainGameUICtrl->stage.puzzleType = kPuzzleTetris;
  g_MainGameUICtrl->stage.missionKind[0] = 2;  // a score out of reach: play goes on
  g_MainGameUICtrl->stage.missionA[0] = 30000;
  g_MainGameUICtrl->stage.fallInterval = 20;
  g_MainGameUICtrl->stage.aiLevel = aiLevel;
  g_MainGameUICtrl->stage.aiInterval = aiInterval;
  g_MainGameUICtrl->winner = -1;
  g_SelectGameMode = 0;
  g_Proc = nullptr;
}

// A mid-game stack: ten ragged rows with holes and an overhang or two.
void BuildStack(CTetris& t) {
  // Each row steps the remainder by 3 per column, so one column in five stays empty and no row is
  // full: row 14 leaves column 4 open (98 + 12 = 110), row 15 column 0 (105).
  for (int r = 14; r < kTetrisRows; r++)
    for (int c = 0; c < kTetrisCols; c++) t.board[r][c] = (r * 7 + c * 3) % 5 ? 9 : 0;
  for (int c = 0; c < kTetrisCols; c++) t.board[13][c] = c % 3 == 0 ? 9 : 0;
}

void BM_TetrisPlanPerPiece(benchmark::State& state) {
  srand(7);
  SetUpRules(static_cast<int>(state.range(0)), 10);
  CTetris t;
  t.boardIndex = 1;
  t.isComputer = true;
  t.Init();
  // Stacked after Init, so nothing Init does to the board can disturb it.
  BuildStack(t);
  int type = 1;
  for (auto _ : state) {
    // Piece, position and hold flag are set again on each pass, so planning starts from the same
    // spot whatever the last call left there.
    t.moveType = type;
    t.moveState = 0;
    // Types count from 1, the shape table from 0.
    memcpy(t.moveBlock, g_TetrisBlockShape[type - 1][0], 16);
    t.moveX = 3;
    t.moveY = 3;
    t.holdUsed = false;
    t.MakeAIInfo();
    benchmark::DoNotOptimize(t.aiTargetX);
    // Cycles 1 to kTetrisTypes, then back to 1.
    type = type % kTetrisTypes + 1;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TetrisPlanPerPiece)->Arg(0)->Arg(2)->Arg(3)->ArgName("aiLevel");

void BM_TetrisComputerFrames(benchmark::State& state) {
  srand(11);
  SetUpRules(1, static_cast<int>(state.range(0)));
  CTetris t;
  t.boardIndex = 0;
  t.isComputer = true;
  t.Init();
  int64_t games = 0;
  for (auto _ : state) {
    g_ProcTimer = (g_ProcTimer + 1) & 0xffff;
    t.Process();
    // A finished game restarts inside the timed loop, so its Init is part of the measured time.
    if (t.engineState == kTetrisGameOver || t.engineState == kTetrisMissionMet) {
      games++;
      g_MainGameUICtrl->winner = -1;
      t.Init();
    }
  }
  // One item is one frame, so items per second reads as frames per second.
  state.SetItemsProcessed(state.iterations());
  state.counters["games"] = static_cast<double>(games);
}
BENCHMARK(BM_TetrisComputerFrames)->Arg(1)->Arg(10)->ArgName("aiInterval");

}  // namespace
