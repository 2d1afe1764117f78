// Shared set-up for the magic-drop tests: the rule-set fixture on a
// magic-drop stage, and helpers that build columns from strings and run
// frames until the board settles.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "puzzles/magicdrop/magicdrop.h"
#include "tests/puzzles/rule_set_fixture.h"

class MagicDropTest : public RuleSetTest {
 protected:
  void SetUp() override { UseStage(kPuzzleMagicDrop); }

  // A board in play (past the opening slide) on an empty well, with the
  // mission window closed and no row pushed on a timer.
  void Start(CMagicDrop& m, int board = 0, bool computer = false) {
    m.boardIndex = board;
    m.isComputer = computer;
    m.Init();
    Clear(m);
    m.engineState = kMagicPlay;
    m.stateTimer = 0;
    ui->Destroy();
    ui->fallFrames[0] = ui->fallFrames[1] = kNoPush;
  }
  static constexpr int kNoPush = 1000000;

  static void Clear(CMagicDrop& m) {
    memset(m.board, 0, sizeof m.board);
    memset(m.armour, 0, sizeof m.armour);
    memset(m.cellState, 0, sizeof m.cellState);
    memset(m.cellTimer, 0, sizeof m.cellTimer);
    memset(m.chainTag, 0, sizeof m.chainTag);
  }

  // Column `c` from row 1 down: one character a cell, '.' empty, '1'..'9'
  // codes, 'A' 10, 'B' 11.
  static void Column(CMagicDrop& m, int c, const std::string& cells) {
    for (int r = 1; r < kMagicRows; r++) m.board[r][c] = 0;
    for (size_t i = 0; i < cells.size() && i + 1 < kMagicRows; i++) {
      const char ch = cells[i];
      m.board[i + 1][c] = ch == '.' ? 0 : ch >= 'A' ? 10 + (ch - 'A') : ch - '0';
    }
  }

  // Column `c` from row 1 down as a string, the way Column takes it.
  static std::string ColumnText(const CMagicDrop& m, int c) {
    std::string s;
    int last = 0;
    for (int r = 1; r < kMagicRows; r++)
      if (m.board[r][c] != 0) last = r;
    for (int r = 1; r <= last; r++) {
      const int v = m.board[r][c];
      s += v == 0 ? '.' : v >= 10 ? static_cast<char>('A' + v - 10) : static_cast<char>('0' + v);
    }
    return s;
  }

  // Frames until nothing clears, rises or flies any more (bounded).
  static int RunUntilSettled(CMagicDrop& m, int limit = 600) {
    for (int f = 0; f < limit; f++) {
      m.Process();
      if (!m.ShotFlying() && !m.Pulling() && m.deferFlag == 0 && m.BoardSettled()) return f;
    }
    return limit;
  }

  // Holds `count` blocks of `colour` in the hand and throws them into `column`.
  static void Throw(CMagicDrop& m, int column, int colour, int count) {
    m.handColour = colour;
    m.handCount = count;
    m.playerColumn = column;
    m.SendMess(0, kMagicThrow, 0, 0);
  }

  static int Count(const CMagicDrop& m, int code) {
    int n = 0;
    for (int r = 0; r < kMagicRows; r++)
      for (int c = 0; c < kMagicCols; c++) n += m.board[r][c] == code;
    return n;
  }
};
