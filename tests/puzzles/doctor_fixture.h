// Shared set-up for the capsule tests: the rule-set fixture on a capsule
// stage, and helpers that build bottles, put capsules in play and run frames.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "puzzles/doctor/doctor.h"
#include "tests/puzzles/rule_set_fixture.h"

class DoctorTest : public RuleSetTest {
 protected:
  void SetUp() override {
    UseStage(kPuzzleDoctor);
    savedStage = g_SelectStage;
    savedItems = g_EightItemCnt[2];
  }
  void TearDown() override {
    g_SelectStage = savedStage;
    g_EightItemCnt[2] = savedItems;
    RuleSetTest::TearDown();
  }

  // A fresh bottle of `stage`, its first capsule still in the air.
  void Start(CDoctor& d, int stage = 1, bool computer = false) {
    g_SelectStage = stage;
    d.boardIndex = 0;
    d.isComputer = computer;
    d.Init();
    ui->Destroy();  // the mission window: play runs as after the start tap
  }

  // An empty bottle with no capsule anywhere: the cells a test writes are
  // all there is.
  static void Empty(CDoctor& d) {
    for (int r = 0; r < kDoctorRows; r++)
      for (int c = 0; c < kDoctorCols; c++) {
        d.board[r][c] = {};
        d.board[r][c].row = r;
        d.board[r][c].column = c;
        d.board[r][c].x = CDoctor::GetPosFromNormalX(c);
        d.board[r][c].y = CDoctor::GetPosFromNormalY(r);
      }
    d.moveBlock.live = false;
    d.throwing = false;
    d.engineState = kDoctorPlay;
    d.virusTotal = 99;  // no test wins by accident
    d.virusDestroyed = 0;
  }

  static void Put(CDoctor& d, int r, int c, int code, int kind, int link = 0, int hits = 0) {
    _DOCTORCELL& e = d.board[r][c];
    e.code = code;
    e.kind = kind;
    e.link = link;
    e.hits = e.shown = hits;
    e.countdown = code > kDocSpawnBase && code != kDocBomb ? 5 : 0;
  }
  static void Virus(CDoctor& d, int r, int c, int colour, int hits = 0) {
    Put(d, r, c, colour, kDocKindStage, 0, hits);
  }
  static void Half(CDoctor& d, int r, int c, int colour, int link = 0) {
    Put(d, r, c, colour, kDocKindCapsule, link);
  }

  // A falling capsule at rest: pivot (half 2) at (row, col), half 1 placed
  // by the orientation; codes are half 1's and half 2's.
  static void Capsule(CDoctor& d, int orientation, int row, int col, int code1, int code2) {
    static const int kDr[4] = {-1, 0, 1, 0}, kDc[4] = {0, 1, 0, -1};
    _DOCTORCAPSULE& m = d.moveBlock;
    m = {};
    m.orientation = orientation;
    m.row[1] = row;
    m.col[1] = col;
    m.row[0] = row + kDr[orientation];
    m.col[0] = col + kDc[orientation];
    m.code[0] = code1;
    m.code[1] = code2;
    m.link = 500;
    for (int h = 0; h < 2; h++) m.y[h] = CDoctor::GetPosFromNormalY(m.row[h]);
    m.live = true;
    d.gliding = false;
    d.fallTimer = 0;
    d.throwing = false;
    d.engineState = kDoctorPlay;
  }

  // Frames until `done` holds; false when it never did within `limit`.
  static bool RunUntil(CDoctor& d, const std::function<bool()>& done, int limit = 2000) {
    for (int f = 0; f < limit; f++) {
      if (done()) return true;
      d.Process();
      d.ProcessEffect();
    }
    return done();
  }
  static bool Throw(CDoctor& d) {
    return RunUntil(d, [&] { return d.moveBlock.live || d.engineState != kDoctorPlay; }, 200);
  }

  int savedStage = 1;
  int savedItems = 0;
};
