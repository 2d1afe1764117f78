// Shared set-up for the tests of any rule set: a match rules object with a
// plain stage of the chosen type, and a process that records what the engine
// reports. A rule set's own fixture derives from it.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/process.h"
#include "match/game_main_ui.h"
#include "match/match_globals.h"
#include "puzzles/registry.h"
#include "tests/support/headless.h"
#include "util/frame_values.h"

struct EngineMessage {
  int msg, kind, a, b;
};

class EngineRecorder : public testsupport::NullProcess {
 public:
  int SendMess(int msg, int kind, int a, int b) override {
    sent.push_back({msg, kind, a, b});
    return 0;
  }
  int Count(int msg) const {
    int n = 0;
    for (const auto& m : sent) n += m.msg == msg;
    return n;
  }
  std::vector<EngineMessage> sent;
};

class RuleSetTest : public ::testing::Test {
 protected:
  // A stage of `type` whose only mission (a score no test reaches) keeps
  // play going.
  void UseStage(int type) {
    if (!g_MainGameUICtrl) g_MainGameUICtrl = new CGameMainUI();
    ui = g_MainGameUICtrl;
    memset(&ui->stage, 0, sizeof(ui->stage));
    ui->stage.puzzleType = static_cast<int16_t>(type);
    ui->stage.missionKind[0] = 2;
    ui->stage.missionA[0] = 30000;
    ui->stage.fallInterval = 20;
    ui->winner = -1;
    savedMode = g_SelectGameMode;
    g_SelectGameMode = 0;
    savedProc = g_Proc;
    g_Proc = &recorder;
    savedLandscape = g_bLandsCape;
    g_bLandsCape = false;
    savedIdx[0] = g_PuzzleIdx[0], savedIdx[1] = g_PuzzleIdx[1];
    g_PuzzleIdx[0] = type, g_PuzzleIdx[1] = -1;
    srand(1);
    restore = true;
  }
  void TearDown() override {
    if (!restore) return;
    g_Proc = savedProc;
    g_SelectGameMode = savedMode;
    g_bLandsCape = savedLandscape;
    g_PuzzleIdx[0] = savedIdx[0], g_PuzzleIdx[1] = savedIdx[1];
    ui->stage.cells = nullptr;
    ui->stage.cellCount = 0;
  }

  CGameMainUI* ui = nullptr;
  EngineRecorder recorder;
  IProcess* savedProc = nullptr;
  int savedMode = 0;
  bool savedLandscape = false;
  int savedIdx[2] = {};
  bool restore = false;
};
