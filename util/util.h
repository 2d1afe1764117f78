// CUtil: the game clock, the pause switch, the frame-step functions behind
// every blink and step animation, the local date, motion paths and the
// ";"-separated list-data format. One instance, g_Util, created by the frame.
// Reads the frame globals g_ProcTimer and g_bPause (app/app_globals.h).
#pragma once
#include <cstdint>
#include <ctime>

// Local date and time; year counts from 1900 and keeps only its low 8 bits.
struct _TIMERDATA {
  uint8_t year, month, day, hour, minute, second;
};

struct Point2D {
  float x, y;
};

// `items` holds `count` zero-terminated fields of up to 39 bytes each;
// allocated by ParseListData, released with CUtil::FreeListData.
struct _LISTDATA {
  int count;
  char (*items)[40];
};

class CUtil {
 public:
  // Wall-clock milliseconds, or the simulated clock while it is on.
  static int64_t _TimeGetTime();
  // Headless runs: a clock that only moves when the frame loop advances it.
  // Switching it on starts it at kSimulatedClockStart.
  static void UseSimulatedClock(bool on);
  static void AdvanceClock(int64_t ms);  // negative steps are ignored
  static constexpr int64_t kSimulatedClockStart = 1704067200000;  // 2024-01-01 UTC
  // Fixed date for GetDate (tests, scripted runs); null = the real local date.
  static void SetDateOverride(const _TIMERDATA* d);
  // The local date of a given time, as GetDate reports it.
  static void DateFromTime(time_t t, _TIMERDATA* out);

  void SetPause();
  void SetResume();
  // Animation step for the current frame (g_ProcTimer) or for a caller's own
  // counter; 0 when count, step or count x step is not positive.
  int GetDelay(int count, int step, bool pingpong);
  int GetFrame(int time, int count, int step, bool pingpong);
  void GetDate(_TIMERDATA* out);
  int _absI(int v);

  // Paths. `out` must hold the points produced: n for the Bezier curves,
  // 360 / stepDegrees for PointCycle, PointMoveMaxPoints for PointMove.
  void ComputeBezier(Point2D* control, int n, Point2D* out, int* heading);
  void ComputeBezier3P(Point2D* control, int n, Point2D* out);
  void PointMove(Point2D* out, int x0, int y0, int x1, int y1, int step, int* count);
  void PointMove(Point2D* out, int* reserved, int x0, int y0, int x1, int y1, int step,
                 int* count);
  void PointCycle(Point2D* out, int cx, int cy, int px, int py, int stepDegrees, int* count,
                  float* heading);
  // Upper bound of the points either PointMove form writes for these arguments.
  static int PointMoveMaxPoints(int x0, int y0, int x1, int y1, int step);
  // PointMove that writes at most `capacity` points (the walk still stops at
  // the end); returns the count. withEnd = the seven-argument form.
  static int PointMoveBounded(Point2D* out, int capacity, int x0, int y0, int x1, int y1,
                              int step, bool withEnd);

  // length -1 = the whole zero-terminated text. Overwrites *list without
  // releasing what it held: call FreeListData first when reusing a record.
  void ParseListData(_LISTDATA* list, const char* text, int length);
  static void FreeListData(_LISTDATA* list);
};

extern CUtil* g_Util;
