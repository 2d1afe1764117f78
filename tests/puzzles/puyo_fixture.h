// Shared set-up for the chain-pair tests: the rule-set fixture on a
// chain-pair stage, and helpers that build boards from text, place the pair
// directly and run the engine until the pair has settled.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "puzzles/puyo/puyo.h"
#include "tests/puzzles/rule_set_fixture.h"

class PuyoTest : public RuleSetTest {
 protected:
  void SetUp() override { UseStage(kPuzzlePuyo); }

  // A fresh board (player's or computer's) on an empty well, past its
  // first frame (which makes the first pair's plan and piece count).
  static void Start(CPuyo& p, int board = 0, bool computer = false) {
    p.boardIndex = board;
    p.isComputer = computer;
    p.Init();
    p.dropPending = false;
  }

  // Rows of cell codes, bottom row last, sitting on the floor of the well:
  // '.' empty, '1'..'7' codes. Nothing else on the board changes.
  static void Rows(CPuyo& p, std::initializer_list<const char*> rows) {
    int r = kPuyoRows - static_cast<int>(rows.size());
    for (const char* row : rows) {
      for (int c = 0; c < kPuyoCols && row[c]; c++) p.board[r][c] = row[c] == '.' ? 0 : row[c] - '0';
      r++;
    }
  }

  // The falling pair in `state` at (x, y) with its two colours.
  static void Pair(CPuyo& p, int state, int x, int y, int pivot, int child) {
    p.pivotColor = pivot;
    p.childColor = child;
    p.moveState = state;
    CPuyo::Layout(state, pivot, child, p.moveBlock);
    p.moveX = x;
    p.moveY = y;
    p.fallTimer = 0;
    p.GetBottomPos(x);
  }

  // Frames until the board wants a new pair (or is over or won).
  static int RunUntilPlay(CPuyo& p, int limit = 2000) {
    for (int f = 1; f <= limit; f++) {
      p.Process();
      if (p.engineState == kPuyoPlay || p.engineState == kPuyoGameOver ||
          p.engineState == kPuyoMissionMet)
        return f;
    }
    return -1;
  }

  // Hard drop, then the frames until the next pair.
  static int DropAndSettle(CPuyo& p) {
    p.SendMess(0, kPuyoCmdHardDrop, 0, 0);
    return RunUntilPlay(p);
  }

  static int Count(const CPuyo& p, int code) {
    int n = 0;
    for (int r = 0; r < kPuyoRows; r++)
      for (int c = 0; c < kPuyoCols; c++) n += p.board[r][c] == code;
    return n;
  }

  static std::string Column(const CPuyo& p, int c) {
    std::string s;
    for (int r = 0; r < kPuyoRows; r++) s += p.board[r][c] ? char('0' + p.board[r][c]) : '.';
    return s;
  }
};
