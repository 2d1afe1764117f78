// The two-player landscape layout: for every pairing of rule sets each
// board's panels stay inside its half, clear of the pause row and of the
// buttons' band, and clear of each other; both boards share one scale.
#include <gtest/gtest.h>

#include <string>

#include "match/game_main_ui.h"
#include "match/match_globals.h"
#include "match/puzzle_process.h"
#include "puzzles/registry.h"
#include "util/frame_values.h"

namespace {

using Panel = CGameMainUI::SidePanel;

constexpr float kPauseRowBottom = 104;  // the pause and option buttons end there
constexpr float kButtonBand = 170;      // kept for each half's buttons at the bottom

bool Overlap(const Panel& a, const Panel& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class SideLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = {g_bLandsCape, APP_WIDTH, APP_HEIGHT, APP_WC, APP_HC, g_PuzzleIdx[0], g_PuzzleIdx[1]};
    g_bLandsCape = true;
    APP_WIDTH = 1280, APP_HEIGHT = 720, APP_WC = 640, APP_HC = 360;
    SetSideBySideBoards(true);
  }
  void TearDown() override {
    SetSideBySideBoards(false);
    g_bLandsCape = saved.land;
    APP_WIDTH = saved.w, APP_HEIGHT = saved.h, APP_WC = saved.wc, APP_HC = saved.hc;
    g_PuzzleIdx[0] = saved.p0, g_PuzzleIdx[1] = saved.p1;
  }
  struct {
    bool land;
    int w, h, wc, hc, p0, p1;
  } saved{};
};

TEST_F(SideLayoutTest, EveryPairingKeepsEachBoardsPanelsApartInsideItsHalf) {
  for (int a = kPuzzleTetris; a <= kPuzzleDoctor; ++a) {
    for (int b = kPuzzleTetris; b <= kPuzzleDoctor; ++b) {
      g_PuzzleIdx[0] = a, g_PuzzleIdx[1] = b;
      float scales[2] = {};
      for (int board = 0; board < 2; ++board) {
        const std::string at = "pairing " + std::to_string(a) + "-" + std::to_string(b) + " board " +
                               std::to_string(board);
        const int type = g_PuzzleIdx[board];
        Panel p[8];
        const int n = CGameMainUI::SideBySidePanels(board, type, p, 8);
        ASSERT_GE(n, 5) << at;
        const float left = board * APP_WIDTH / 2.0f, right = left + APP_WIDTH / 2.0f;
        for (int i = 0; i < n; ++i) {
          EXPECT_GE(p[i].x, left) << at << " " << p[i].name;
          EXPECT_LE(p[i].x + p[i].w, right) << at << " " << p[i].name;
          EXPECT_GE(p[i].y, kPauseRowBottom) << at << " " << p[i].name;
          EXPECT_LE(p[i].y + p[i].h, APP_HEIGHT - kButtonBand) << at << " " << p[i].name;
          for (int j = 0; j < i; ++j) EXPECT_FALSE(Overlap(p[i], p[j])) << at << " " << p[i].name << "/" << p[j].name;
        }
        // The well's frame starts inside the board's panel once the view
        // maps it: the opponent keeps the player's place, not its small one.
        float s, dx, dy, wx, wy, ws;
        ASSERT_TRUE(CGameMainUI::SideView(board, &s, &dx, &dy)) << at;
        scales[board] = s;
        if (CGameMainUI::WellRect(type, board, &wx, &wy, &ws)) {
          const float x = wx * s + dx, y = wy * s + dy;
          EXPECT_GE(x, p[0].x) << at;
          EXPECT_LT(x, p[0].x + p[0].w) << at;
          EXPECT_GE(y, p[0].y - 1) << at;
          EXPECT_LT(y, p[0].y + p[0].h) << at;
          float w0x, w0y, w0s;
          ASSERT_TRUE(CGameMainUI::WellRect(type, 0, &w0x, &w0y, &w0s)) << at;
          EXPECT_EQ(ws, w0s) << at;
        }
      }
      EXPECT_EQ(scales[0], scales[1]);
    }
  }
}

TEST_F(SideLayoutTest, TouchesMapBackToTheBoardsOwnLayout) {
  // A touch on a panel lands on that panel in the layout the engine draws
  // (an 8x8 piece dragged from its slot on either half).
  for (int board = 0; board < 2; ++board) {
    Panel p[8];
    ASSERT_GE(CGameMainUI::SideBySidePanels(board, kPuzzleEightEight, p, 8), 1);
    float lx, ly;
    CGameMainUI::SideToLayout(board, p[0].x + 1, p[0].y + p[0].h - 1, &lx, &ly);
    float s, dx, dy;
    ASSERT_TRUE(CGameMainUI::SideView(board, &s, &dx, &dy));
    EXPECT_NEAR(lx * s + dx, p[0].x + 1, 1e-3) << board;
    EXPECT_NEAR(ly * s + dy, p[0].y + p[0].h - 1, 1e-3) << board;
    EXPECT_LT(lx, APP_WIDTH / 2.0f) << board;  // inside the layout's own left part
  }
  SetSideBySideBoards(false);
  float lx, ly;
  CGameMainUI::SideToLayout(1, 900, 300, &lx, &ly);
  EXPECT_EQ(lx, 900);
  EXPECT_EQ(ly, 300);
}

TEST_F(SideLayoutTest, OnlyTwoPlayersInLandscapeGoSideBySide) {
  g_PuzzleIdx[0] = kPuzzleTetris, g_PuzzleIdx[1] = kPuzzlePuyo;
  float s, dx, dy;
  EXPECT_TRUE(CGameMainUI::SideView(1, &s, &dx, &dy));
  // Portrait keeps the small opponent board.
  g_bLandsCape = false;
  EXPECT_FALSE(SideBySideBoards());
  EXPECT_FALSE(CGameMainUI::SideView(1, &s, &dx, &dy));
  Panel p[8];
  EXPECT_EQ(CGameMainUI::SideBySidePanels(0, kPuzzleTetris, p, 8), 0);
  // Against the computer the opponent keeps its own smaller place.
  g_bLandsCape = true;
  SetSideBySideBoards(false);
  float x0, y0, s0, x1, y1, s1;
  ASSERT_TRUE(CGameMainUI::WellRect(kPuzzlePuyo, 0, &x0, &y0, &s0));
  ASSERT_TRUE(CGameMainUI::WellRect(kPuzzlePuyo, 1, &x1, &y1, &s1));
  EXPECT_LT(s1, s0);
  EXPECT_GT(x1, x0);
}

}  // namespace
