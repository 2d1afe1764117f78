// Shared set-up for the hexa-columns tests: the rule-set fixture on a hexa
// stage, and helpers that build boards from text and place pieces directly.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "puzzles/hexa/hexa.h"
#include "tests/puzzles/rule_set_fixture.h"

class HexaTest : public RuleSetTest {
 protected:
  void SetUp() override { UseStage(kPuzzleHexa); }

  // A fresh player board (or computer board) on an empty well.
  void Start(CHexa& h, int board = 0, bool computer = false) {
    h.boardIndex = board;
    h.isComputer = computer;
    h.Init();
  }

  // Rows of the well from the bottom up ('.' empty, '1'..'9' codes, 'M' a
  // magic block): Floor(h, {"1.2", "33"}) puts "1.2" on row 16 and "33" on
  // row 15, starting at column 0.
  static void Floor(CHexa& h, std::initializer_list<const char*> rows) {
    int r = kHexaRows - 1;
    for (const char* row : rows) {
      for (int c = 0; row[c] && c < kHexaCols; c++) {
        const char ch = row[c];
        h.board[r][c] = ch == '.' ? 0 : ch == 'M' ? kHexaMagic : ch - '0';
      }
      r--;
    }
  }

  // The falling piece: colours top to bottom in `column`, top at `row`.
  static void Piece(CHexa& h, int top, int mid, int bottom, int column, int row = 1) {
    h.moveBlock[0] = top;
    h.moveBlock[1] = mid;
    h.moveBlock[2] = bottom;
    h.moveX = column;
    h.moveY = row;
    h.GetBottomPos(column);
  }

  // Hard drop, then the frame that lands the piece.
  static void DropAndLand(CHexa& h) {
    h.SendMess(0, kHexaCmdHardDrop, 0, 0);
    h.Process();
  }

  // Frames until the board is back in play (or stops elsewhere), at most n.
  static void RunUntilPlay(CHexa& h, int n = 400) {
    for (int i = 0; i < n && h.engineState != kHexaPlay; i++) h.Process();
  }

  static int Count(const CHexa& h, int code) {
    int n = 0;
    for (int r = 0; r < kHexaRows; r++)
      for (int c = 0; c < kHexaCols; c++) n += h.board[r][c] == code;
    return n;
  }
};
