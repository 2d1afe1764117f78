// Shared set-up for the falling-tetromino tests: a match rules object with a
// plain stage, a process that records what the engine reports, and helpers
// that build boards and place pieces directly.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "app/app_globals.h"
#include "app/process.h"
#include "match/game_main_ui.h"
#include "match/match_globals.h"
#include "puzzles/tetris/tetris.h"
#include "tests/support/headless.h"

struct TetrisMessage {
  int msg, kind, a, b;
};

class TetrisRecorder : public testsupport::NullProcess {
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
  std::vector<TetrisMessage> sent;
};

class TetrisTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!g_MainGameUICtrl) g_MainGameUICtrl = new CGameMainUI();
    ui = g_MainGameUICtrl;
    memset(&ui->stage, 0, sizeof(ui->stage));
    ui->stage.puzzleType = kPuzzleTetris;
    ui->stage.missionKind[0] = 2;  // a score no test reaches: play goes on
    ui->stage.missionA[0] = 30000;
    ui->stage.fallInterval = 20;
    ui->winner = -1;
    savedMode = g_SelectGameMode;
    g_SelectGameMode = 0;
    savedProc = g_Proc;
    g_Proc = &recorder;
    savedLandscape = g_bLandsCape;
    g_bLandsCape = false;
    srand(1);
  }
  void TearDown() override {
    g_Proc = savedProc;
    g_SelectGameMode = savedMode;
    g_bLandsCape = savedLandscape;
    ui->stage.cells = nullptr;
    ui->stage.cellCount = 0;
  }

  // A fresh player board (or computer board) on an empty well.
  void Start(CTetris& t, int board = 0, bool computer = false) {
    t.boardIndex = board;
    t.isComputer = computer;
    t.Init();
  }

  static void Place(CTetris& t, int type, int state, int x, int y) {
    t.moveType = type;
    t.moveState = state;
    memcpy(t.moveBlock, g_TetrisBlockShape[type - 1][state], 16);
    t.moveX = x;
    t.moveY = y;
    t.GetBottomPos(x);
  }

  // Fills row r with garbage except the listed columns.
  static void Row(CTetris& t, int r, std::initializer_list<int> holes = {}, int code = kCellGarbage) {
    for (int c = 0; c < kTetrisCols; c++) t.board[r][c] = code;
    for (int c : holes) t.board[r][c] = 0;
  }

  // Hard drop, then the frame that locks the piece.
  static void DropAndLock(CTetris& t) {
    t.SendMess(0, kCmdHardDrop, 0, 0);
    t.Process();
  }

  static int Filled(const CTetris& t, int r) {
    int n = 0;
    for (int c = 0; c < kTetrisCols; c++) n += t.board[r][c] != 0;
    return n;
  }

  CGameMainUI* ui = nullptr;
  TetrisRecorder recorder;
  IProcess* savedProc = nullptr;
  int savedMode = 0;
  bool savedLandscape = false;
};
