// Shared set-up for the 8x8 placement tests: the rule-set fixture on an 8x8
// stage, and helpers that build boards, offer chosen pieces and run frames.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "puzzles/eighteight/eighteight.h"
#include "tests/puzzles/rule_set_fixture.h"

class EightTest : public RuleSetTest {
 protected:
  void SetUp() override { UseStage(kPuzzleEightEight); }

  void Start(CEightEight& e, int board = 0, bool computer = false) {
    e.boardIndex = board;
    e.isComputer = computer;
    e.Init();
    ui->Destroy();  // the mission popup the player's board opens: play starts
  }

  // Rows top to bottom: '.' empty, '#' a block of code 1, 'A' a stone,
  // digits 1-9 blocks of that code.
  static void SetBoard(CEightEight& e, std::initializer_list<const char*> rows) {
    memset(e.board, 0, sizeof e.board);
    memset(e.armour, 0, sizeof e.armour);
    memset(e.cellState, 0, sizeof e.cellState);
    int r = 0;
    for (const char* row : rows) {
      for (int c = 0; c < kEightCols && row[c]; ++c) {
        const char ch = row[c];
        e.board[r][c] = ch == '.' ? 0 : ch == '#' ? 1 : ch == 'A' ? kEightStone : ch - '0';
      }
      ++r;
    }
  }

  static void Offer(CEightEight& e, int a, int b = -1, int c = -1, int turn = 0) {
    e.slotPiece[0] = a, e.slotPiece[1] = b, e.slotPiece[2] = c;
    for (int& t : e.slotTurn) t = turn;
  }

  // Drops the piece of `slot` with its top left on (row, col), the way the
  // keys do it; returns whether it was placed.
  static bool Drop(CEightEight& e, int slot, int row, int col) {
    e.dragSlot = slot;
    e.keyDrag = true;
    e.targetRow = row;
    e.targetCol = col;
    return e.BoardSetCheck() == 1;
  }

  // Frames until the engine waits for the next piece again (or stops).
  static void Settle(CEightEight& e, int limit = 400) {
    for (int f = 0; f < limit; ++f) {
      g_ProcTimer = (g_ProcTimer + 1) & 0xffff;
      e.Process();
      if (e.engineState == kEightWait || e.engineState == kEightGameOver ||
          e.engineState == kEightMissionMet)
        return;
    }
  }

  // Screen point at the centre of a slot's rectangle.
  static void SlotCentre(const CEightEight& e, int slot, int* x, int* y) {
    *x = e.slotRect[slot][0] + e.slotRect[slot][2] / 2;
    *y = e.slotRect[slot][1] + e.slotRect[slot][3] / 2;
  }

  static int Filled(const CEightEight& e) {
    int n = 0;
    for (const auto& row : e.board)
      for (int v : row) n += v != 0;
    return n;
  }
};
