// CUtil path generators: sampled cubic and quadratic Bezier curves, stepped
// straight lines and points on a circle. Callers step through the arrays one
// point per frame, so the sampling is kept exactly as the effects expect.
#include <algorithm>
#include <climits>
#include <cmath>

#include "util/util.h"

namespace {

constexpr double kHeadingPi = 3.141592;  // headings use this shorter pi
constexpr double kCirclePi = 3.141592653589793;

// Sample parameters: s = 1 / (n - 1) rounded to float, t = s x i in float.
float SampleT(int i, int n) {
  const float s = static_cast<float>(1.0 / (n - 1));
  return s * static_cast<float>(i);
}

float Cubic(float p0, float p1, float p2, float p3, float t) {
  const float c = 3.0f * (p1 - p0);
  const float b = 3.0f * (p2 - p1) - c;
  const float a = p3 - p0 - c - b;
  return p0 + c * t + b * t * t + a * t * t * t;
}

float Quadratic(float p0, float p1, float p2, float t) {
  const float d = p1 - p0;
  return p0 + 2.0f * d * t + (p2 - p0 - 2.0f * d) * t * t;
}

int64_t Abs64(int64_t v) { return v < 0 ? -v : v; }

}  // namespace

void CUtil::ComputeBezier(Point2D* control, int n, Point2D* out, int* heading) {
  if (!control || !out || n <= 0) return;
  if (n == 1) {
    // A single sample has no direction of travel.
    out[0] = control[0];
    if (heading) heading[0] = 0;
    return;
  }
  for (int i = 0; i < n; ++i) {
    const float t = SampleT(i, n);
    out[i].x = Cubic(control[0].x, control[1].x, control[2].x, control[3].x, t);
    out[i].y = Cubic(control[0].y, control[1].y, control[2].y, control[3].y, t);
  }
  if (!heading) return;
  // Each heading points from a sample back to the one before it.
  for (int i = 1; i < n; ++i) {
    const double dy = static_cast<double>(out[i - 1].y) - out[i].y;
    const double dx = static_cast<double>(out[i - 1].x) - out[i].x;
    int h = static_cast<int>(std::atan2(dy, dx) * 180.0 / kHeadingPi);
    if (h < 0) h += 360;
    heading[i - 1] = h;
  }
  heading[n - 1] = heading[n - 2];
}

void CUtil::ComputeBezier3P(Point2D* control, int n, Point2D* out) {
  if (!control || !out || n <= 0) return;
  if (n == 1) {
    out[0] = control[0];
    return;
  }
  for (int i = 0; i < n; ++i) {
    const float t = SampleT(i, n);
    out[i].x = Quadratic(control[0].x, control[1].x, control[2].x, t);
    out[i].y = Quadratic(control[0].y, control[1].y, control[2].y, t);
  }
}

int CUtil::PointMoveMaxPoints(int x0, int y0, int x1, int y1, int step) {
  const int64_t major = std::max(Abs64(int64_t{x1} - x0), Abs64(int64_t{y1} - y0));
  const int64_t stride = step > 0 ? step : 1;
  // The start, one point per stride of the walk, and the appended end.
  const int64_t bound = 2 + major / stride;
  return bound > INT_MAX ? INT_MAX : static_cast<int>(bound);
}

int CUtil::PointMoveBounded(Point2D* out, int capacity, int x0, int y0, int x1, int y1,
                            int step, bool withEnd) {
  if (!out || capacity <= 0) return 0;
  int count = 0;
  out[count++] = Point2D{static_cast<float>(x0), static_cast<float>(y0)};

  // Walk in 64 bits so far-apart end points cannot overflow the error term.
  const int64_t dx = int64_t{x1} - x0, dy = int64_t{y1} - y0;
  const int64_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  const int64_t adx = Abs64(dx), ady = Abs64(dy);
  const bool alongX = adx > ady;  // equal spans walk along y
  int64_t major = alongX ? x0 : y0, minor = alongX ? y0 : x0;
  const int64_t majorEnd = alongX ? x1 : y1;
  const int64_t majorStep = alongX ? sx : sy, minorStep = alongX ? sy : sx;
  const int64_t dMajor = alongX ? adx : ady, dMinor = alongX ? ady : adx;

  int64_t e = 2 * dMinor - dMajor;
  int64_t sinceLast = 0;
  int64_t gap = step;  // the first point after `step` pixel steps, then `step` + 1
  while (major != majorEnd && count < capacity) {
    if (e >= 0) {
      minor += minorStep;
      e -= 2 * dMajor;
    }
    e += 2 * dMinor;
    major += majorStep;
    if (++sinceLast >= gap) {
      const int64_t x = alongX ? major : minor, y = alongX ? minor : major;
      out[count++] = Point2D{static_cast<float>(x), static_cast<float>(y)};
      sinceLast = 0;
      gap = int64_t{step} + 1;
    }
  }

  if (withEnd) {
    const Point2D end{static_cast<float>(x1), static_cast<float>(y1)};
    const Point2D& last = out[count - 1];
    if (last.x != end.x || last.y != end.y) {
      // A full array still ends where the caller asked: the end replaces the
      // last point rather than being written past the array.
      if (count < capacity)
        out[count++] = end;
      else
        out[count - 1] = end;
    }
  }
  return count;
}

void CUtil::PointMove(Point2D* out, int x0, int y0, int x1, int y1, int step, int* count) {
  const int n =
      PointMoveBounded(out, PointMoveMaxPoints(x0, y0, x1, y1, step), x0, y0, x1, y1, step, true);
  if (count) *count = n;
}

void CUtil::PointMove(Point2D* out, int* /*reserved*/, int x0, int y0, int x1, int y1, int step,
                      int* count) {
  const int n = PointMoveBounded(out, PointMoveMaxPoints(x0, y0, x1, y1, step), x0, y0, x1, y1,
                                 step, false);
  if (count) *count = n;
}

void CUtil::PointCycle(Point2D* out, int cx, int cy, int px, int py, int stepDegrees, int* count,
                       float* heading) {
  const int n = stepDegrees > 0 ? 360 / stepDegrees : 0;
  if (n < 1 || !out) {
    if (count) *count = 0;
    return;
  }
  const float dx = static_cast<float>(px - cx), dy = static_cast<float>(py - cy);
  const float r = std::sqrt(dx * dx + dy * dy);
  // The sample at 270 degrees past the base lies towards (px, py).
  const float base = static_cast<float>(std::atan2(dy, dx) * 180.0 / kCirclePi + 270.0);

  // Sample into `out`, find the point nearest (px, py), then rotate the array
  // in place so it starts there.
  int best = 0;
  int bestDist = 10000;
  for (int k = 0; k < n; ++k) {
    const float deg = base + static_cast<float>(k * stepDegrees);
    const double rad = deg * (kCirclePi / 180.0);
    out[k].x = static_cast<float>(cx - static_cast<int>(r * std::cos(rad)));
    out[k].y = static_cast<float>(cy - static_cast<int>(r * std::sin(rad)));
    const float ex = out[k].x - px, ey = out[k].y - py;
    const float dist = std::sqrt(ex * ex + ey * ey);
    if (dist < bestDist) {
      best = k;
      bestDist = static_cast<int>(dist);
    }
  }
  // Three reversals rotate left by `best` without a second buffer.
  auto reverse = [out](int lo, int hi) {
    for (; lo < hi; ++lo, --hi) {
      const Point2D t = out[lo];
      out[lo] = out[hi];
      out[hi] = t;
    }
  };
  reverse(0, best - 1);
  reverse(best, n - 1);
  reverse(0, n - 1);

  if (heading) {
    for (int j = 0; j < n; ++j) {
      float h = static_cast<float>(std::atan2(out[j].y - cy, out[j].x - cx) * 180.0 / kHeadingPi);
      if (h < 0) h += 360.0f;
      while (h > 360.0f) h -= 360.0f;
      heading[j] = h;
    }
  }
  if (count) *count = n;
}
