// The balance tool's figures and readers: the Wilson interval and the median
// against known values, the trace reading of each event kind a table uses,
// how a run is classified, the number lists of its command line, and the
// runner's handling of refused, crashed, hung and finished runs (with a
// stand-in for the game).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tools/balance/outcome.h"
#include "tools/balance/runner.h"
#include "tools/balance/stats.h"
#include "tools/balance/table.h"
#include "tools/balance/trace_reader.h"

namespace {

using namespace balance;

TEST(BalanceStats, WilsonIntervalMatchesKnownValues) {
  struct Case {
    int k, n;
    double low, high;
  } cases[] = {
      {0, 0, 0.0, 1.0},          // no trials: nothing known
      {0, 10, 0.0, 0.2775},      // never: the upper bound still leaves room
      {10, 10, 0.7225, 1.0},     // always: the lower bound is not 100%
      {5, 10, 0.2366, 0.7634},
      {50, 100, 0.4038, 0.5962},
      {1, 20, 0.0089, 0.2361},
      {12, 10, 0.7225, 1.0},     // more successes than trials is clamped
  };
  for (const Case& c : cases) {
    const Interval ci = Wilson(c.k, c.n);
    EXPECT_NEAR(ci.low, c.low, 5e-4) << c.k << "/" << c.n;
    EXPECT_NEAR(ci.high, c.high, 5e-4) << c.k << "/" << c.n;
  }
  EXPECT_EQ(RateText(5, 10), "50% [24-76]");
  EXPECT_EQ(RateText(0, 0), "-");
}

TEST(BalanceStats, MedianOfOddEvenAndEmpty) {
  struct Case {
    std::vector<double> v;
    double median;
  } cases[] = {
      {{3}, 3}, {{4, 1}, 2.5}, {{5, 1, 3}, 3}, {{4, 1, 3, 2}, 2.5}, {{7, 7, 1, 7}, 7}, {{9, 1, 8, 2, 7, 3}, 5},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(Median(c.v), c.median);
  EXPECT_TRUE(std::isnan(Median({})));
  EXPECT_EQ(NumberText(Median({}), 1), "-");
}

TEST(BalanceTrace, ParsesFlatObjectsAndRejectsDamagedLines) {
  struct Case {
    const char* line;
    bool ok;
    const char* key;
    const char* value;
  } cases[] = {
      {R"({"frame": 91, "event": "window", "type": 3})", true, "type", "3"},
      {R"({"frame": 5, "event": "attack", "from": 0, "to": 1, "amount": 4})", true, "amount", "4"},
      {R"({"frame": 1, "event": "result", "stars": 2, "score": 55, "exp": 7, "levelup": false})", true,
       "levelup", "false"},
      {R"({"frame": 1, "event": "error", "what": "a \"quoted\", comma, } brace"})", true, "what",
       R"(a "quoted", comma, } brace)"},
      {R"({"frame": 1, "event": "level", "board": 0, "level": 2, "speed": -1})", true, "speed", "-1"},
      {R"({"frame": 12, "event": "window", "ty)", false, "", ""},          // cut off mid-line
      {R"({"frame": 12, "event": "window"} junk)", false, "", ""},          // trailing bytes
      {R"({"frame": 12, "type": 3})", false, "", ""},                      // no event
      {R"({"frame": 12, "event": "x", "n": {"a": 1}})", false, "", ""},    // nesting is not ours
      {R"({"frame": 1x, "event": "x"})", false, "", ""},                   // not a number
      {"", false, "", ""},
  };
  for (const Case& c : cases) {
    TraceEvent e;
    EXPECT_EQ(ParseTraceLine(c.line, &e), c.ok) << c.line;
    if (c.ok) {
      EXPECT_EQ(e.Text(c.key), c.value) << c.line;
    }
  }
}

// A versus match as the game traces it, ending with a line cut off by the
// kill after the result.
const char kVersusTrace[] =
    R"({"frame": 0, "event": "start", "mode": "portrait"})" "\n"
    R"({"frame": 182, "event": "match", "mode": 4, "type": 1, "stage": 1})" "\n"
    R"({"frame": 182, "event": "window", "type": 2})" "\n"
    R"({"frame": 267, "event": "window", "type": 3})" "\n"
    R"({"frame": 400, "event": "attack", "from": 0, "to": 1, "amount": 3})" "\n"
    R"({"frame": 410, "event": "attack", "from": 1, "to": 1, "amount": 2})" "\n"
    R"({"frame": 500, "event": "attack", "from": 1, "to": 0, "amount": 5})" "\n"
    R"({"frame": 600, "event": "attack", "from": 0, "to": 1, "amount": 1})" "\n"
    R"({"frame": 700, "event": "error", "what": "first"})" "\n"
    R"({"frame": 701, "event": "error", "what": "second"})" "\n"
    R"({"frame": 867, "event": "window", "type": 6})" "\n"
    R"({"frame": 867, "event": "result", "stars": 3, "score": 10, "exp": 1, "levelup": false})" "\n"
    R"({"frame": 880, "event": "attack", "from": 1, "to": 0, "amount": 9})" "\n"
    R"({"frame": 900, "event": "window", "type": 7})" "\n"
    R"({"frame": 950, "event": "wind)";

TEST(BalanceTrace, SummarisesAVersusMatch) {
  const RunSummary s = SummariseTrace(kVersusTrace);
  EXPECT_TRUE(s.matchStarted);
  EXPECT_EQ(s.goFrame, 267);
  EXPECT_EQ(s.endWindow, kWinWindow);  // the first result window decides
  EXPECT_EQ(s.endFrame, 867);
  EXPECT_EQ(s.stars, 3);
  EXPECT_EQ(s.attackSent[0], 4);
  EXPECT_EQ(s.attackSent[1], 5);  // the orb landing after the result is left out
  EXPECT_EQ(s.attackOrbs[0], 2);
  EXPECT_EQ(s.attackCancelled[1], 2);
  EXPECT_EQ(s.errors, 2);
  EXPECT_EQ(s.firstError, "first");
  EXPECT_EQ(s.lastFrame, 900);
}

TEST(BalanceTrace, SummarisesClassicLevelChanges) {
  const RunSummary s = SummariseTrace(
      R"({"frame": 182, "event": "match", "mode": 3, "type": 1, "stage": 1})" "\n"
      R"({"frame": 267, "event": "window", "type": 3})" "\n"
      R"({"frame": 900, "event": "level", "board": 0, "level": 2, "speed": 1})" "\n"
      R"({"frame": 1200, "event": "level", "board": 0, "level": 2, "speed": 2})" "\n");
  ASSERT_EQ(s.levels.size(), 2u);
  EXPECT_EQ(s.levels[0].frame, 900);
  EXPECT_EQ(s.levels[0].level, 2);
  EXPECT_EQ(s.levels[1].speed, 2);
  EXPECT_EQ(s.endWindow, 0);
}

TEST(BalanceOutcome, ClassifiesRuns) {
  auto run = [](Exit exit, int go, int window, int end, const char* message = "") {
    JobResult r;
    r.exit = exit;
    r.message = message;
    r.summary.matchStarted = go >= 0;
    r.summary.goFrame = go;
    r.summary.endWindow = window;
    r.summary.endFrame = end;
    r.summary.lastFrame = end > 0 ? end : 3867;
    return r;
  };
  struct Case {
    const char* name;
    JobResult r;
    Outcome outcome;
    double seconds;
  } cases[] = {
      {"cleared", run(Exit::kNormal, 267, kClearWindow, 867), Outcome::kWon, 10},
      {"won", run(Exit::kNormal, 267, kWinWindow, 3867), Outcome::kWon, 60},
      {"game over", run(Exit::kNormal, 267, kGameOverWindow, 567), Outcome::kLost, 5},
      {"lost", run(Exit::kNormal, 267, kLoseWindow, 567), Outcome::kLost, 5},
      {"frame limit", run(Exit::kNormal, 267, 0, -1), Outcome::kUndecided, -1},
      {"no match", run(Exit::kNormal, -1, 0, -1), Outcome::kFailed, -1},
      {"refused", run(Exit::kRefused, -1, 0, -1, "sixfold: bad"), Outcome::kRefused, -1},
      {"crashed", run(Exit::kFailed, 267, 0, -1), Outcome::kFailed, -1},
      {"hung", run(Exit::kTimedOut, 267, kWinWindow, 900), Outcome::kFailed, -1},
  };
  for (const Case& c : cases) {
    const RunFigures f = Classify(c.r);
    EXPECT_EQ(f.outcome, c.outcome) << c.name;
    EXPECT_DOUBLE_EQ(f.seconds, c.seconds) << c.name;
  }
  EXPECT_EQ(Classify(cases[6].r).why, "sixfold: bad");
  EXPECT_NEAR(Classify(cases[4].r).playMinutes, 1.0, 1e-9);  // undecided play still counts for rates
}

TEST(BalanceOptions, ParsesListsAndRanges) {
  struct Case {
    const char* text;
    bool ok;
    std::vector<int> values;
  } cases[] = {
      {"1..6", true, {1, 2, 3, 4, 5, 6}},
      {"1-3,5", true, {1, 2, 3, 5}},
      {"4", true, {4}},
      {"3..3", true, {3}},
      {"3..1", false, {}},  // falling range
      {"a", false, {}},
      {"", false, {}},
      {"1,,2", false, {}},
      {"0..2", false, {}},  // below the bound
      {"1..10", false, {}}, // above it
      {"-1", false, {}},
      {"1..99999999999", false, {}},
  };
  for (const Case& c : cases) {
    std::vector<int> v;
    std::string error;
    EXPECT_EQ(ParseList(c.text, 1, 9, &v, &error), c.ok) << c.text;
    if (c.ok) EXPECT_EQ(v, c.values) << c.text;
    else EXPECT_FALSE(error.empty()) << c.text;
  }
  std::vector<int> v;
  std::string error;
  EXPECT_FALSE(ParseList("1..400", 1, 400, &v, &error, 100));  // bounded length
}

TEST(BalanceTable, AlignsTextAndQuotesCsv) {
  Table t("Title");
  t.Columns({"name", "value"});
  t.Row({"a", "1"});
  t.Row({"longer", "a, \"b\""});
  EXPECT_EQ(t.Text(), "Title\nname     value\n--------------\na            1\nlonger  a, \"b\"\n");
  EXPECT_EQ(t.Csv(), "# Title\nname,value\na,1\nlonger,\"a, \"\"b\"\"\"\n");
}

// A stand-in for the game: the runner puts --trace FILE at $4 $5 and the
// job's own arguments from $6.
const char kFakeGame[] =
    "#!/bin/sh\n"
    "case \"$6\" in\n"
    "  refuse) echo 'sixfold: not that' >&2; exit 2 ;;\n"
    "  crash) kill -SEGV $$ ;;\n"
    "  hang) exec sleep 30 ;;\n"
    "  result)\n"
    "    printf '{\"frame\": 1, \"event\": \"match\"}\\n{\"frame\": 2, \"event\": \"window\", \"type\": 3}\\n' > \"$5\"\n"
    "    printf '{\"frame\": 62, \"event\": \"window\", \"type\": 4}\\n' >> \"$5\"\n"
    // The stars of a clear come after its window, here held back as a
    // loaded machine can.
    "    sleep 0.5\n"
    "    printf '{\"frame\": 62, \"event\": \"result\", \"stars\": 2}\\n' >> \"$5\"\n"
    "    exec sleep 30 ;;\n"
    "esac\n";

TEST(BalanceRunner, ReportsRefusedCrashedHungAndStoppedRuns) {
  char dir[] = "/tmp/balance_test.XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string game = std::string(dir) + "/game";
  {
    std::ofstream out(game);
    out << kFakeGame;
  }
  chmod(game.c_str(), 0755);
  RunOptions options;
  options.game = game;
  options.parallel = 4;
  options.timeoutSeconds = 5;
  std::vector<Job> jobs = {{{"refuse"}}, {{"crash"}}, {{"hang"}}, {{"result"}}};
  std::vector<JobResult> results;
  std::string error;
  ASSERT_TRUE(RunJobs(jobs, options, &results, &error)) << error;
  ASSERT_EQ(results.size(), 4u);
  EXPECT_EQ(results[0].exit, Exit::kRefused);
  EXPECT_EQ(results[0].message, "sixfold: not that");
  EXPECT_EQ(results[1].exit, Exit::kFailed);
  EXPECT_EQ(results[2].exit, Exit::kTimedOut);
  // Stopped after its result, long before the wall-time limit would have
  // killed it: a finished run, with its trace read.
  EXPECT_EQ(results[3].exit, Exit::kNormal);
  EXPECT_EQ(Classify(results[3]).outcome, Outcome::kWon);
  EXPECT_DOUBLE_EQ(Classify(results[3]).seconds, 1.0);
  EXPECT_EQ(results[3].summary.stars, 2);
  options.game = std::string(dir) + "/missing";
  EXPECT_FALSE(RunJobs(jobs, options, &results, &error));
  EXPECT_NE(error.find("no game binary"), std::string::npos);
  unlink(game.c_str());
  rmdir(dir);
}

}  // namespace
