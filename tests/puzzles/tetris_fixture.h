// Shared set-up for the falling-tetromino tests: the rule-set fixture on a
// tetromino stage, and helpers that build boards and place pieces directly.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "puzzles/tetris/tetris.h"
#include "tests/puzzles/rule_set_fixture.h"

using TetrisMessage = EngineMessage;
using TetrisRecorder = EngineRecorder;

class TetrisTest : public RuleSetTest {
 protected:
  void SetUp() override { UseStage(kPuzzleTetris); }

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
};
