// CUtil path generators: stepped lines, Bezier samples with headings, circles.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "util/util.h"

namespace {

struct P {
  int x, y;
};

// A wrong count leaves this helper at once, so the loop cannot index past the end of want, but the
// calling test carries on with its next check.
void ExpectPoints(const Point2D* pts, int n, const std::vector<P>& want, const char* what) {
  ASSERT_EQ(n, static_cast<int>(want.size())) << what;
  for (int i = 0; i < n; ++i) {
    EXPECT_FLOAT_EQ(pts[i].x, static_cast<float>(want[i].x)) << what << " point " << i;
    EXPECT_FLOAT_EQ(pts[i].y, static_cast<float>(want[i].y)) << what << " point " << i;
  }
}

struct LineCase {
  const char* name;
  int x0, y0, x1, y1, step;
  std::vector<P> withEnd;  // the seven-argument form; the other drops an appended end
  // True when the walk stops short of the end, which is then added. With step 3 the expected walk
  // from 0 visits 3 and 7: a line to 10 needs its end appended, a line to 7 has already reached
  // it.
  bool endAppended;
};

TEST(CUtilPointMove, BothFormsOnStraightSteepAndDiagonalLines) {
  const LineCase cases[] = {
      {"horizontal, step 3", 0, 0, 10, 0, 3, {{0, 0}, {3, 0}, {7, 0}, {10, 0}}, true},
      {"backwards", 10, 0, 0, 0, 3, {{10, 0}, {7, 0}, {3, 0}, {0, 0}}, true},
      {"start equals end", 5, 5, 5, 5, 3, {{5, 5}}, false},
      {"steep line walks along y", 0, 0, 2, 6, 1, {{0, 0}, {0, 1}, {1, 3}, {2, 5}, {2, 6}}, true},
      {"diagonal walks along y", 0, 0, 4, -4, 1, {{0, 0}, {1, -1}, {3, -3}, {4, -4}}, true},
      {"last walked point is the end", 0, 0, 7, 0, 3, {{0, 0}, {3, 0}, {7, 0}}, false},
      {"step longer than the line", 0, 0, 2, 1, 5, {{0, 0}, {2, 1}}, true},
  };
  CUtil util;
  for (const LineCase& c : cases) {
    Point2D out[32];
    int count = -1;
    util.PointMove(out, c.x0, c.y0, c.x1, c.y1, c.step, &count);
    ExpectPoints(out, count, c.withEnd, c.name);

    int reserved = 0;
    count = -1;
    util.PointMove(out, &reserved, c.x0, c.y0, c.x1, c.y1, c.step, &count);
    // When start equals end, the single point was walked and not appended, so it stays and both
    // forms agree.
    std::vector<P> without = c.withEnd;
    if (c.endAppended) without.pop_back();
    ExpectPoints(out, count, without, c.name);
  }
}

TEST(CUtilPointMove, NeverWritesMoreThanTheBoundOrTheCapacity) {
  CUtil util;
  constexpr int kSlots = 64;
  // This lies far outside the -20..20 grid, so a slot still holding it was not written.
  const Point2D guard{-12345.f, -12345.f};
  for (int x1 = -20; x1 <= 20; x1 += 5) {
    for (int y1 = -20; y1 <= 20; y1 += 4) {
      for (int step : {-2, 0, 1, 2, 3, 7, 40}) {
        const int bound = CUtil::PointMoveMaxPoints(0, 0, x1, y1, step);
        // Must hold before the call: out has kSlots + 1 elements, which keeps out[bound] readable
        // even at a bound of 64.
        ASSERT_LE(bound, kSlots);
        Point2D out[kSlots + 1];
        for (Point2D& p : out) p = guard;
        int count = 0;
        util.PointMove(out, 0, 0, x1, y1, step, &count);
        EXPECT_LE(count, bound) << x1 << "," << y1 << " step " << step;
        EXPECT_EQ(out[bound].x, guard.x) << "wrote past the bound";
        // The end is expected exactly for each combination, even with steps of 0 and -2 or a
        // zero-length line, so count must be at least 1.
        EXPECT_FLOAT_EQ(out[count - 1].x, static_cast<float>(x1));
        EXPECT_FLOAT_EQ(out[count - 1].y, static_cast<float>(y1));
      }
    }
  }

  // A short array keeps the start and still ends at the end point.
  Point2D small[3] = {guard, guard, guard};
  EXPECT_EQ(CUtil::PointMoveBounded(small, 2, 0, 0, 10, 0, 1, true), 2);
  ExpectPoints(small, 2, {{0, 0}, {10, 0}}, "capacity 2");
  EXPECT_EQ(small[2].x, guard.x);
  EXPECT_EQ(CUtil::PointMoveBounded(small, 0, 0, 0, 10, 0, 1, true), 0);
  EXPECT_EQ(CUtil::PointMoveBounded(nullptr, 5, 0, 0, 10, 0, 1, true), 0);
  // Far-apart ends do not overflow the walk's arithmetic.
  EXPECT_GT(CUtil::PointMoveMaxPoints(INT_MIN, 0, INT_MAX, 0, 1), 0);
}

TEST(CUtilBezier, EndsMidpointsAndHeadings) {
  CUtil util;
  Point2D ctrl[4] = {{0, 0}, {10, 20}, {30, 20}, {40, 0}};
  Point2D out[5];
  int heading[5];

  // heading[i] is the angle from sample i + 1 back to sample i, here atan2(0, -40) = 180. The last
  // sample has no successor and repeats the heading before it.
  util.ComputeBezier(ctrl, 2, out, heading);
  ExpectPoints(out, 2, {{0, 0}, {40, 0}}, "two samples");
  EXPECT_EQ(heading[0], 180);  // points back towards the previous sample
  EXPECT_EQ(heading[1], heading[0]);

  util.ComputeBezier(ctrl, 3, out, heading);
  EXPECT_FLOAT_EQ(out[1].x, 20.f);  // (P0 + 3 P1 + 3 P2 + P3) / 8
  EXPECT_FLOAT_EQ(out[1].y, 15.f);
  EXPECT_FLOAT_EQ(out[2].x, 40.f);
  // Truncation must come before the shift: adding 360 first would give 216.87 and so 216.
  EXPECT_EQ(heading[0], 217);  // atan2(-15, -20) = -143.13: truncated, then + 360
  EXPECT_EQ(heading[1], 143);  // atan2(15, -20): 143.13 truncated
  EXPECT_EQ(heading[2], heading[1]);

  Point2D down[4] = {{0, 0}, {0, 3}, {0, 7}, {0, 10}};
  util.ComputeBezier(down, 2, out, heading);
  EXPECT_EQ(heading[0], 270);  // negative angles come out in 0..360

  Point2D ctrl3[3] = {{0, 0}, {10, 40}, {20, 0}};
  // The second sample is at t = 0.25: x = 0.375 * 10 + 0.0625 * 20 = 5 and y = 0.375 * 40 = 15.
  util.ComputeBezier3P(ctrl3, 5, out);
  ExpectPoints(out, 5, {{0, 0}, {5, 15}, {10, 20}, {15, 15}, {20, 0}}, "quadratic");
}

TEST(CUtilBezier, OneSampleAndNone) {
  CUtil util;
  Point2D ctrl[4] = {{3, 4}, {10, 20}, {30, 20}, {40, 0}};
  Point2D out[4] = {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}};
  int heading[4] = {-1, -1, -1, -1};
  util.ComputeBezier(ctrl, 1, out, heading);
  ExpectPoints(out, 1, {{3, 4}}, "one cubic sample");
  EXPECT_EQ(heading[0], 0);
  EXPECT_EQ(out[1].x, -1.f);

  out[0] = {-1, -1};
  util.ComputeBezier3P(ctrl, 1, out);
  ExpectPoints(out, 1, {{3, 4}}, "one quadratic sample");

  out[0] = {-1, -1};
  heading[0] = -1;
  util.ComputeBezier(ctrl, 0, out, heading);
  util.ComputeBezier(ctrl, -5, out, heading);
  util.ComputeBezier3P(ctrl, 0, out);
  // The markers must survive all three calls, since a count of 0 or less writes nothing.
  EXPECT_EQ(out[0].x, -1.f);
  EXPECT_EQ(heading[0], -1);
  util.ComputeBezier(ctrl, 4, out, nullptr);  // headings are optional
}

TEST(CUtilPointCycle, NearestPointFirstThenIncreasingAngle) {
  CUtil util;
  Point2D out[8];
  float heading[8];
  int count = -1;
  util.PointCycle(out, 100, 100, 100, 50, 90, &count, heading);
  // The radius is the distance from (100, 100) to (100, 50), and 360 / 90 gives four samples. The
  // nearest one is at 270 degrees, so the order wraps to 0 after it.
  ExpectPoints(out, count, {{100, 50}, {150, 100}, {100, 150}, {50, 100}}, "quarter steps");
  const float wantHeading[4] = {270.f, 0.f, 90.f, 180.f};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(heading[i], wantHeading[i], 0.01f) << i;

  // No sample falls on (px, py): the nearest one leads.
  util.PointCycle(out, 0, 0, 0, -31, 120, &count, nullptr);
  // At radius 31 the sample at 240 degrees is (-15.5, -26.85), truncated towards zero to (-15,
  // -26).
  ExpectPoints(out, count, {{-15, -26}, {31, 0}, {-15, 26}}, "third steps");

  // Two samples equally near (px, py): the earlier one leads.
  util.PointCycle(out, 0, 0, 0, -40, 180, &count, nullptr);
  ExpectPoints(out, count, {{40, 0}, {-40, 0}}, "tie");

  // The count is preset to -1 to show that a rejected step stores 0 and does not merely return.
  for (int bad : {0, -90, 361}) {
    count = -1;
    util.PointCycle(out, 0, 0, 10, 0, bad, &count, heading);
    EXPECT_EQ(count, 0) << bad;
  }
}

}  // namespace
