// CUtil clock, pause, frame-step functions, dates and the list-data format.
#include "util/util.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/app_globals.h"

namespace {

struct StepCase {
  const char* name;
  int count, step;
  bool pingpong;
  std::vector<int> expected;  // values for frames 0, 1, 2, ...
};

// Expands pairs of value and length into one entry per frame: {{0, 2}, {1, 2}} becomes 0, 0, 1, 1.
// The pair holds the value first, while insert takes the length first.
std::vector<int> Repeat(std::initializer_list<std::pair<int, int>> runs) {
  std::vector<int> v;
  for (auto [value, times] : runs) v.insert(v.end(), times, value);
  return v;
}

// GetDelay reads g_ProcTimer and GetFrame takes the time as an argument, so one table checks both.
// A plain cycle lasts count * step frames, 3 * 5 = 15. Pingpong also shows count itself and lasts
// twice as long: 0, 1, 2, 3, 2, 1 at 5 frames each is 30.
TEST(CUtilStep, SequencesForTheFrameCounterAndACallersCounter) {
  const StepCase cases[] = {
      {"plain steps every 5 frames, then repeats", 3, 5, false,
       Repeat({{0, 5}, {1, 5}, {2, 5}, {0, 5}})},
      {"pingpong reaches count and comes back", 3, 5, true,
       Repeat({{0, 5}, {1, 5}, {2, 5}, {3, 5}, {2, 5}, {1, 5}, {0, 5}})},
      {"pingpong with step 1", 10, 1, true,
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1}},
      {"single value", 1, 4, false, Repeat({{0, 9}})},
      {"single value pingpong toggles 0/1", 1, 2, true, Repeat({{0, 2}, {1, 2}, {0, 2}})},
  };
  CUtil util;
  for (const StepCase& c : cases) {
    for (size_t t = 0; t < c.expected.size(); ++t) {
      g_ProcTimer = static_cast<int>(t);
      EXPECT_EQ(util.GetDelay(c.count, c.step, c.pingpong), c.expected[t]) << c.name << " frame " << t;
      EXPECT_EQ(util.GetFrame(static_cast<int>(t), c.count, c.step, c.pingpong), c.expected[t])
          << c.name << " time " << t;
    }
  }
  // The counter is global, so it is put back for the tests that run later in the same process.
  g_ProcTimer = 0;
}

TEST(CUtilStep, BusyIndicatorAndCounterWrap) {
  CUtil util;
  g_ProcTimer = 35;
  EXPECT_EQ(util.GetDelay(36, 1, false) * 10, 350);
  g_ProcTimer = 36;
  EXPECT_EQ(util.GetDelay(36, 1, false) * 10, 0);
  // 65536 is a multiple of 2: the sequence carries on smoothly across the wrap.
  g_ProcTimer = 65535;
  EXPECT_EQ(util.GetDelay(2, 1, false), 1);
  // 65536 is not a multiple of 3: 65535 and 0 both give 0, the known jump.
  EXPECT_EQ(util.GetDelay(3, 1, false), 0);
  g_ProcTimer = 65534;
  EXPECT_EQ(util.GetDelay(3, 1, false), 2);
  g_ProcTimer = 0;
}

TEST(CUtilStep, EmptyPeriodsAndUnusualCounters) {
  CUtil util;
  // Pairs of count and step. The last one has a product of 2^31, which does not fit an int, and
  // must still give 0.
  const int bad[][2] = {{0, 5}, {3, 0}, {0, 0}, {-3, 5}, {3, -5}, {INT_MIN, -1}};
  for (auto& b : bad) {
    for (int t : {0, 1, 7, 65535}) {
      g_ProcTimer = t;
      EXPECT_EQ(util.GetDelay(b[0], b[1], false), 0) << b[0] << "x" << b[1];
      EXPECT_EQ(util.GetDelay(b[0], b[1], true), 0) << b[0] << "x" << b[1];
      EXPECT_EQ(util.GetFrame(t, b[0], b[1], true), 0) << b[0] << "x" << b[1];
    }
  }
  for (bool pp : {false, true}) EXPECT_EQ(util.GetFrame(0, 7, 3, pp), 0);
  // A counter below zero continues the same cycle backwards.
  EXPECT_EQ(util.GetFrame(-1, 3, 5, false), 2);
  // With pingpong it is frame 29 of 30: 29 / 5 = 5, on the way back, so 2 * 3 - 5 = 1.
  EXPECT_EQ(util.GetFrame(-1, 3, 5, true), 1);
  // A period larger than int does not overflow.
  EXPECT_EQ(util.GetFrame(INT_MAX, 65536, 65536, false), INT_MAX / 65536);
  g_ProcTimer = 0;
}

TEST(CUtil, PauseSwitchAndAbs) {
  CUtil util;
  util.SetPause();
  EXPECT_TRUE(g_bPause);
  util.SetResume();
  EXPECT_FALSE(g_bPause);

  // The magnitude of INT_MIN has no int value, so INT_MAX is expected in its place.
  const int abs[][2] = {{0, 0}, {5, 5}, {-5, 5}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}};
  for (auto& a : abs) EXPECT_EQ(util._absI(a[0]), a[1]) << a[0];
}

TEST(CUtil, SimulatedClockMovesOnlyWhenAdvanced) {
  CUtil::UseSimulatedClock(true);
  // Holds only if the clock was off or had not been advanced before this test, because switching
  // it on again keeps its time.
  EXPECT_EQ(CUtil::_TimeGetTime(), CUtil::kSimulatedClockStart);
  CUtil::AdvanceClock(16);
  CUtil::AdvanceClock(17);
  CUtil::AdvanceClock(-1000);  // a clock never runs backwards
  EXPECT_EQ(CUtil::_TimeGetTime(), CUtil::kSimulatedClockStart + 33);
  CUtil::UseSimulatedClock(true);  // already on: keeps its time
  EXPECT_EQ(CUtil::_TimeGetTime(), CUtil::kSimulatedClockStart + 33);

  // The clock mode is static and outlives this test's objects, so it must be switched off before
  // other tests read real time.
  CUtil::UseSimulatedClock(false);
  const int64_t wall = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
  EXPECT_NEAR(static_cast<double>(CUtil::_TimeGetTime()), static_cast<double>(wall), 2000.0);
}

// Runs a block with the process time zone set to UTC.
class UtcZone {
 public:
  UtcZone() {
    const char* tz = getenv("TZ");
    had_ = tz != nullptr;
    // The text is copied before setenv runs, because changing the variable can invalidate the
    // pointer getenv returned.
    if (had_) old_ = tz;
    setenv("TZ", "UTC", 1);
    tzset();
  }
  ~UtcZone() {
    // An unset TZ and an empty one can mean different zones, so had_ records which it was. tzset
    // then makes the C library reread the variable.
    if (had_)
      setenv("TZ", old_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  bool had_ = false;
  std::string old_;
};

TEST(CUtilDate, FieldsFromATimeAndFromTheOverride) {
  CUtil util;
  {
    UtcZone utc;
    _TIMERDATA d;
    CUtil::DateFromTime(1709993107, &d);  // 2024-03-09 14:05:07 UTC
    // Years count from 1900 and months from 0, so 124 and 2 mean March 2024, while days count from
    // 1.
    const uint8_t want[6] = {124, 2, 9, 14, 5, 7};
    EXPECT_EQ(memcmp(&d, want, 6), 0);
    EXPECT_EQ(sizeof(_TIMERDATA), 6u);

    CUtil::DateFromTime(5869584000, &d);  // 2156-01-01: year 256 keeps its low byte
    EXPECT_EQ(d.year, 0);
    EXPECT_EQ(d.month, 0);
    EXPECT_EQ(d.day, 1);
  }

  // Second 60 must come back as it is: an override is handed out without being normalised. The
  // struct stays in scope until the override is removed below.
  const _TIMERDATA fixed = {99, 11, 31, 23, 59, 60};
  CUtil::SetDateOverride(&fixed);
  _TIMERDATA got = {};
  util.GetDate(&got);
  EXPECT_EQ(memcmp(&got, &fixed, 6), 0);

  CUtil::SetDateOverride(nullptr);
  _TIMERDATA now, expect;
  util.GetDate(&now);
  CUtil::DateFromTime(time(nullptr), &expect);
  // The two times are read one after the other, so the finer fields could differ and are not
  // compared.
  EXPECT_EQ(now.year, expect.year);
  EXPECT_EQ(now.month, expect.month);
  EXPECT_GE(now.year, 124);
  util.GetDate(nullptr);  // no crash
}

struct ListCase {
  const char* name;
  const char* text;
  int length;
  std::vector<std::string> items;
};

TEST(CUtilListData, Fields) {
  const std::string long50(50, 'x');
  // A named string, because the table keeps only its c_str() pointer and the text must outlive the
  // loop.
  const std::string long50Text = long50 + ";7;";
  // This array has no terminator, so its row must pass the length 4 and not -1.
  const char withZero[] = {'a', '\0', 'b', ';'};
  const ListCase cases[] = {
      {"two fields", "1080;2160;", -1, {"1080", "2160"}},
      {"bytes after the last separator are dropped", "1080;2160", -1, {"1080"}},
      {"two empty fields", ";;", -1, {"", ""}},
      {"empty text", "", -1, {}},
      {"no separator", "1080", -1, {}},
      {"explicit length cuts the text", "1080;2160;", 5, {"1080"}},
      {"length zero", "1080;", 0, {}},
      {"negative length other than -1", "1080;", -7, {}},
      {"spaces and line breaks belong to fields", " a \n;\r\n;", -1, {" a \n", "\r\n"}},
      {"long field keeps its first 39 bytes", long50Text.c_str(), -1,
       {long50.substr(0, 39), "7"}},
      {"a zero byte inside an explicit length ends the item text", withZero, 4, {"a"}},
      {"no text", nullptr, -1, {}},
  };
  CUtil util;
  for (const ListCase& c : cases) {
    _LISTDATA list;
    util.ParseListData(&list, c.text, c.length);
    // Stops the test on a wrong count before the loop can index past either list.
    ASSERT_EQ(list.count, static_cast<int>(c.items.size())) << c.name;
    EXPECT_EQ(list.items == nullptr, c.items.empty()) << c.name;
    for (int i = 0; i < list.count; ++i) {
      EXPECT_EQ(std::string(list.items[i]), c.items[i]) << c.name << " item " << i;
      // Byte 39 is the terminator even for the 50-byte field, which is why 39 bytes of text
      // remain.
      EXPECT_EQ(list.items[i][39], '\0') << c.name;
    }
    CUtil::FreeListData(&list);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.items, nullptr);
  }
  // Neither null call has a result to compare: returning normally is the check.
  CUtil::FreeListData(nullptr);
  util.ParseListData(nullptr, "1;", -1);
}

}  // namespace
