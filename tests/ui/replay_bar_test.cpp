// The replay bar: where its buttons go in both orientations, what a touch
// presses and what the keys reach.
#include <gtest/gtest.h>

#include "ui/replay_bar.h"

namespace {

TEST(ReplayBar, ButtonsSitInsideTheStripWithoutOverlapping) {
  struct Case {
    const char* what;
    bool landscape;
    int w, h;
    bool share;
  };
  const Case cases[] = {
      {"portrait", false, 720, 1280, true},      {"portrait, no sharing", false, 720, 1280, false},
      {"landscape", true, 1280, 720, true},      {"landscape, no sharing", true, 1280, 720, false},
      {"a wide landscape", true, 1600, 720, true},
  };
  for (const Case& c : cases) {
    const ReplayBarLayout l = LayOutReplayBar(c.landscape, c.w, c.h, c.share);
    EXPECT_EQ(l.strip.y + l.strip.h, c.h) << c.what << ": along the bottom edge";
    // Landscape keeps to the corner left of the board (which starts at 450).
    if (c.landscape) EXPECT_LE(l.strip.x + l.strip.w, 450) << c.what;
    const int count = c.share ? kReplayBarButtons : kReplayBarShare;
    for (int i = 0; i < count; ++i) {
      const ReplayBarRect& b = l.button[i];
      EXPECT_GE(b.w, 44) << c.what << " button " << i << ": too small to tap";
      EXPECT_TRUE(l.strip.Contains(b.x, b.y) && l.strip.Contains(b.x + b.w - 1, b.y + b.h - 1))
          << c.what << " button " << i;
      if (i > 0) EXPECT_GE(b.x, l.button[i - 1].x + l.button[i - 1].w) << c.what << " button " << i;
    }
    if (!c.share) EXPECT_EQ(l.button[kReplayBarShare].w, 0) << c.what;
  }
}

TEST(ReplayBar, APressIsADownAndUpOnTheSameButton) {
  CReplayBar bar;
  bar.Layout(false, 720, 1280, false);
  const ReplayBarLayout& l = bar.GetLayout();
  auto mid = [&](int b, int* x, int* y) {
    *x = l.button[b].x + l.button[b].w / 2, *y = l.button[b].y + l.button[b].h / 2;
  };
  int px, py, fx, fy;
  mid(kReplayBarPause, &px, &py);
  mid(kReplayBarStepForward, &fx, &fy);
  EXPECT_TRUE(bar.TouchDown(1, px, py, false));
  EXPECT_EQ(bar.TouchUp(1, px, py, false), kReplayBarPause);
  EXPECT_TRUE(bar.TouchDown(1, px, py, false));
  EXPECT_EQ(bar.TouchUp(1, fx, fy, false), kReplayBarNone) << "slid onto another button";
  EXPECT_TRUE(bar.TouchDown(2, fx, fy, false));
  EXPECT_EQ(bar.TouchUp(3, fx, fy, false), kReplayBarNone) << "another finger's lift";
  EXPECT_FALSE(bar.TouchDown(4, 360, 400, false)) << "over the board: not the bar's";
  // SHARE's place answers only where sharing is offered.
  bar.Layout(false, 720, 1280, true);
  mid(kReplayBarShare, &px, &py);
  EXPECT_EQ(bar.ButtonAt(px, py, true), kReplayBarShare);
  EXPECT_EQ(bar.ButtonAt(px, py, false), kReplayBarNone);
}

TEST(ReplayBar, KeysStepTheFocusAndLeaveLeftAndRightToTheSteps) {
  CReplayBar bar;
  bool taken = true;
  EXPECT_EQ(bar.Key("Left", false, &taken), kReplayBarNone);
  EXPECT_FALSE(taken);
  EXPECT_EQ(bar.Key("Right", false, &taken), kReplayBarNone);
  EXPECT_FALSE(taken);
  // Down (the pad's d-pad down) from nothing focused: the first button, then on.
  EXPECT_EQ(bar.Key("Down", false, &taken), kReplayBarNone);
  EXPECT_TRUE(taken);
  EXPECT_EQ(bar.Key("Down", false, &taken), kReplayBarNone);
  EXPECT_EQ(bar.Key("X", false, &taken), kReplayBarStepBack);  // the pad's A
  // Up from the first wraps to the last offered: SHARE only when offered.
  bar.Reset();
  bar.Key("Up", false, &taken);
  EXPECT_EQ(bar.Key("Return", false, &taken), kReplayBarStepForward);
  bar.Reset();
  bar.Key("Up", true, &taken);
  EXPECT_EQ(bar.Key("Return", true, &taken), kReplayBarShare);
  EXPECT_EQ(bar.Key("Q", true, &taken), kReplayBarNone);
  EXPECT_FALSE(taken);
}

TEST(ReplayBar, TheStatusLineCountsMovesAndMinutes) {
  EXPECT_EQ(ReplayBarStatus(12, 60 * 95, 60), "MOVE 12  1:35");
  EXPECT_EQ(ReplayBarStatus(0, 0, 60), "MOVE 0  0:00");
  EXPECT_EQ(ReplayBarStatus(3, 500, 0), "MOVE 3  0:00");  // no rate: no division by zero
}

}  // namespace
