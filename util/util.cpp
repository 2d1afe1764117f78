// CUtil: clock, pause switch, frame-step functions, dates and list data.
// The path generators live in util/paths.cpp.
#include "util/util.h"

#include <chrono>
#include <cstring>
#include <new>

#include "util/frame_values.h"

CUtil* g_Util = nullptr;

namespace {

bool g_simulatedClockOn = false;
int64_t g_simulatedClockMs = CUtil::kSimulatedClockStart;
bool g_dateOverrideOn = false;
_TIMERDATA g_dateOverride = {};

// Remainder in 0..m-1 also for a negative counter, so a caller's own counter
// that starts below zero still steps through the same sequence.
int64_t FloorMod(int64_t t, int64_t m) {
  int64_t r = t % m;
  return r < 0 ? r + m : r;
}

int StepValue(int64_t t, int count, int step, bool pingpong) {
  // No caller passes an empty period; answer 0 instead of dividing by zero.
  if (count <= 0 || step <= 0) return 0;
  const int64_t period = static_cast<int64_t>(count) * step;
  const int64_t a = FloorMod(t, period) / step;
  if (!pingpong) return static_cast<int>(a);
  const int64_t e = FloorMod(t, 2 * period) / step;
  return static_cast<int>(e <= a ? e : 2 * static_cast<int64_t>(count) - e);
}

}  // namespace

int64_t CUtil::_TimeGetTime() {
  if (g_simulatedClockOn) return g_simulatedClockMs;
  using namespace std::chrono;
  const int64_t us =
      duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
  // Whole seconds x 1000 plus the truncated milliseconds of the fraction.
  return (us / 1000000) * 1000 + (us % 1000000) / 1000;
}

void CUtil::UseSimulatedClock(bool on) {
  if (on && !g_simulatedClockOn) g_simulatedClockMs = kSimulatedClockStart;
  g_simulatedClockOn = on;
}

void CUtil::AdvanceClock(int64_t ms) {
  if (ms > 0) g_simulatedClockMs += ms;
}

void CUtil::SetDateOverride(const _TIMERDATA* d) {
  g_dateOverrideOn = d != nullptr;
  if (d) g_dateOverride = *d;
}

void CUtil::DateFromTime(time_t t, _TIMERDATA* out) {
  if (!out) return;
  struct tm local;
  if (!localtime_r(&t, &local)) {
    *out = _TIMERDATA{};
    return;
  }
  out->year = static_cast<uint8_t>(local.tm_year);
  out->month = static_cast<uint8_t>(local.tm_mon);
  out->day = static_cast<uint8_t>(local.tm_mday);
  out->hour = static_cast<uint8_t>(local.tm_hour);
  out->minute = static_cast<uint8_t>(local.tm_min);
  out->second = static_cast<uint8_t>(local.tm_sec);
}

void CUtil::SetPause() { g_bPause = true; }
void CUtil::SetResume() { g_bPause = false; }

int CUtil::GetDelay(int count, int step, bool pingpong) {
  return StepValue(g_ProcTimer, count, step, pingpong);
}

int CUtil::GetFrame(int time, int count, int step, bool pingpong) {
  return StepValue(time, count, step, pingpong);
}

void CUtil::GetDate(_TIMERDATA* out) {
  if (!out) return;
  if (g_dateOverrideOn) {
    *out = g_dateOverride;
    return;
  }
  DateFromTime(time(nullptr), out);
}

int CUtil::_absI(int v) {
  // -INT_MIN does not exist; give the largest int instead of overflowing.
  if (v == INT32_MIN) return INT32_MAX;
  return v < 0 ? -v : v;
}

void CUtil::ParseListData(_LISTDATA* list, const char* text, int length) {
  if (!list) return;
  list->count = 0;
  list->items = nullptr;
  if (!text) return;
  if (length == -1) length = static_cast<int>(strnlen(text, INT32_MAX));
  if (length <= 0) return;

  int fields = 0;
  for (int i = 0; i < length; ++i)
    if (text[i] == ';') ++fields;
  if (fields == 0) return;
  list->items = new (std::nothrow) char[fields][40];
  if (!list->items) return;

  int start = 0;
  for (int i = 0; i < length; ++i) {
    if (text[i] != ';') continue;
    char* item = list->items[list->count];
    memset(item, 0, 40);
    // An item holds 39 bytes and its terminator; longer fields keep their head.
    int n = i - start;
    if (n > 39) n = 39;
    memcpy(item, text + start, n);
    ++list->count;
    start = i + 1;
  }
}

void CUtil::FreeListData(_LISTDATA* list) {
  if (!list) return;
  delete[] list->items;
  list->items = nullptr;
  list->count = 0;
}
