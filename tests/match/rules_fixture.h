// Fixture for the match rules tests: a fresh CGameMainUI, the match globals
// reset to a stage-mode match, and g_Proc replaced by a process that records
// the messages sent to it.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/app_globals.h"
#include "app/process.h"
#include "match/game_main_ui.h"
#include "puzzles/registry.h"
#include "tests/support/headless.h"

// Each test gets its own fixture object: SetUp installs the recorder and prepares the globals
// before it calls Init on the new UI, and TearDown undoes the pointer swap. Calls made through
// g_Proc then append to one list, which tests read whole or filtered by message code.
struct SentMess {
  int msg, kind, a, b;
  bool operator==(const SentMess& o) const {
    return msg == o.msg && kind == o.kind && a == o.a && b == o.b;
  }
};

class RecordingProcess : public testsupport::NullProcess {
 public:
  int BackKey() override { return 1; }
  int SendMess(int msg, int kind, int a, int b) override {
    sent.push_back({msg, kind, a, b});
    // Message 19 is the one whose answer a test can choose, by setting classicScore first; the
    // others get 0.
    return msg == 19 ? classicScore : 0;
  }
  std::vector<SentMess> sent;
  int classicScore = 0;
};

class RulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedProc = g_Proc;
    g_Proc = &proc;
    ui = new CGameMainUI();
    g_SelectGameMode = kModeStage;
    g_SelectGameType = kPuzzleTetris;
    g_SelectStage = 1;
    g_ShowStoryStage = 1;
    g_LoadMapCnt = 100;
    g_GameTimer = 0;
    g_ProcTimer = 0;
    g_PuzzleIdx[0] = kPuzzleTetris;
    g_PuzzleIdx[1] = -1;
    g_UserSelectPuzzleIdx = 0;
    g_OppSelectPuzzleIdx = 0;
    g_UserLv = 1;
    g_UserExp = 0;
    g_MoveNodeSlot = 0;
    g_bLandsCape = false;
    g_PassShowMission = 0;
    ResetClearRecords();
    memset(g_ClearStageModeScore, 0, sizeof g_ClearStageModeScore);
    memset(g_ClearAdventureScore, 0, sizeof g_ClearAdventureScore);
    memset(g_AchieveState, 0, sizeof g_AchieveState);
    ui->stage = {};
    ui->stage.puzzleType = kPuzzleTetris;
    ui->Init();
    values = {};
  }
  void TearDown() override {
    // The recorder is a member and dies with the fixture, so g_Proc must stop pointing at it here.
    delete ui;
    g_Proc = savedProc;
  }
  // Messages of code `msg` sent so far.
  std::vector<SentMess> Sent(int msg) const {
    // Returns copies in sending order, so the result outlives a later proc.sent.clear().
    std::vector<SentMess> out;
    for (const SentMess& m : proc.sent) {
      if (m.msg == msg) out.push_back(m);
    }
    return out;
  }
  // The slot is not range-checked and values are narrowed to 16 bits; Mission(0, 6, 4, 0)
  // overwrites slot 0 and leaves the other slots alone.
  void Mission(int slot, int kind, int a, int b) {
    ui->stage.missionKind[slot] = static_cast<int16_t>(kind);
    ui->stage.missionA[slot] = static_cast<int16_t>(a);
    ui->stage.missionB[slot] = static_cast<int16_t>(b);
  }

  RecordingProcess proc;
  IProcess* savedProc = nullptr;
  CGameMainUI* ui = nullptr;
  _GAMEVALUE values = {};
};
