// balance: plays matrices of versus matches, stage runs and classic games with
// the headless game binary on many seeds in parallel and prints tables (win
// and clear rates with 95% intervals, median lengths, attacks sent, the
// classic ramp). Shares no code with the game: only its command line and
// its trace.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "outcome.h"
#include "runner.h"
#include "stats.h"
#include "table.h"

using namespace balance;

namespace {

// Turns one command line into a batch of game runs and the results into tables. main fills an
// Options and hands it to Versus, Stages or Classic, which build a list of jobs and, beside it, a
// list of keys in the same order, so that result i belongs to key i. RunJobs gets the whole batch
// at once, and the tables are built after it returns. Classify judges each result, Cell adds up
// the runs of one table entry and Notes collects why runs failed or were refused. The exit code is
// 0, or 1 if the batch could not be run, or 2 for a bad command line.
const char kUsage[] =
    "Usage: balance COMMAND [options]\n"
    "\n"
    "Commands\n"
    "  versus   --players L --opponents L --levels L [--player-level N] [--stage S]\n"
    "           [--two-players]\n"
    "           every (player rule set, opponent rule set, level) cell: the player's\n"
    "           win rate over decided matches with its 95% interval, undecided and\n"
    "           failed runs, median match length, attack points sent per minute;\n"
    "           then the win rate by level per opponent and the pairing matrices;\n"
    "           --two-players plays each match again as a two-player match with\n"
    "           a computer standing in for player 2 at the same level, and shows\n"
    "           both win rates and the seeds that ended alike\n"
    "  stages   --types L --stages L [--level N] [--per-stage]\n"
    "           per block of ten stages: clear rate with its interval, median\n"
    "           seconds from GO to the clear, the stars\n"
    "  classic  --types L [--shown K]\n"
    "           median seconds from GO to each level and speed change, the level\n"
    "           and speed reached, whether both went up one step at a time\n"
    "\n"
    "Lists are numbers and ranges: 1..6, 1-100, 1,3,5. Defaults: players,\n"
    "opponents and types 1..6 (classic 1..5), levels 1..3, stages 1..100.\n"
    "\n"
    "Options\n"
    "  --seeds N          seeds per cell (default 20), seeds B..B+N-1\n"
    "  --seed-base B      first seed (default 1)\n"
    "  --frames F         frames per run (default 36000, classic 10800)\n"
    "  --player-level N   board 0's computer level, passed as --autoplay=N\n"
    "  --level N          the same for stages and classic\n"
    "  -j, --jobs N       runs in parallel (default: the core count)\n"
    "  --timeout S        wall seconds per run before it is killed (default 300)\n"
    "  --csv              print the tables as CSV\n"
    "  --runs             add the raw per-run rows\n"
    "  --game PATH        the sixfold binary (default: next to this tool)\n"
    "  --assets DIR       passed to the game\n"
    "  --keep             keep the run directories\n"
    "  --full             run every game to its frame limit (by default a run\n"
    "                     is stopped once its result window is traced)\n"
    "  --quiet            no progress line on stderr\n";

struct Options {
  std::string command;
  std::vector<int> players, opponents, levels, types, stages;
  // Some defaults mean "not given": frames = -1 is replaced once the command is known, playerLevel
  // = 0 passes --autoplay without a level, and stage = 0 leaves the stage out of the start string.
  int seeds = 20, seedBase = 1, frames = -1, playerLevel = 0, stage = 0, shown = 5;
  bool perStage = false, csv = false, runs = false, quiet = false;
  bool twoPlayers = false;  // versus: each match again through the two-player path
  RunOptions run;
};

// Finds the directory of the running binary through /proc, which exists on Linux, and falls back
// to the current directory. For a binary in the root directory the result is empty, which still
// works because the caller appends "/sixfold".
std::string SelfDir() {
  char path[4096];
  // readlink does not terminate the string it writes, so one byte of the buffer is held back for
  // the '\0' set below.
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  path[n] = '\0';
  std::string s = path;
  const size_t slash = s.rfind('/');
  return slash == std::string::npos ? "." : s.substr(0, slash);
}

// Reuses the list parser for a single number. Commas, dots and minus signs are turned away first,
// because a text like "3..3" or "5-5" could otherwise pass as a list with one entry. *out is
// written on success alone.
bool ParseInt(const std::string& text, int lo, int hi, int* out) {
  std::vector<int> v;
  std::string error;
  if (text.find_first_of(",.-") != std::string::npos) return false;
  if (!ParseList(text, lo, hi, &v, &error) || v.size() != 1) return false;
  *out = v[0];
  return true;
}

// Works in two passes: the loop keeps the list options as text, and they are parsed after it, so a
// repeated option simply replaces the earlier text. All five lists are checked whatever the
// command, so a bad --types stops a versus run too. On false, *error holds the message.
bool ParseOptions(int argc, char** argv, Options* o, std::string* error) {
  if (argc < 2) {
    *error = "no command";
    return false;
  }
  o->command = argv[1];
  if (o->command != "versus" && o->command != "stages" && o->command != "classic") {
    *error = "unknown command '" + o->command + "'";
    return false;
  }
  o->run.parallel = static_cast<int>(std::thread::hardware_concurrency());
  // hardware_concurrency may return 0 when the core count is unknown, and at least one run must be
  // allowed at a time.
  if (o->run.parallel < 1) o->run.parallel = 1;
  o->run.timeoutSeconds = 300;
  const std::string all = "1..6";
  // The command has to be known by now, because the default for types depends on it.
  std::string players = all, opponents = all, levels = "1..3", types = o->command == "classic" ? "1..5" : all,
              stages = "1..100";
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    // -j8 as make has it.
    if (a.size() > 2 && a.compare(0, 2, "-j") == 0) {
      // The length test lets a bare "-j" through to the option chain below, where its number is
      // the next argument.
      if (!ParseInt(a.substr(2), 1, 1024, &o->run.parallel)) {
        *error = "-j: '" + a.substr(2) + "' is not a number from 1 to 1024";
        return false;
      }
      continue;
    }
    // Moves i on to the value, so the loop does not read it again as an option. The next word is
    // taken as it stands, even if it starts with a dash.
    auto value = [&](std::string* v) {
      if (i + 1 >= argc) {
        *error = a + " needs a value";
        return false;
      }
      *v = argv[++i];
      return true;
    };
    // Builds on value: the word is fetched first, then checked against the range. "--stage 500"
    // fails here, as the limit is 400, and the message names the option, the text and both bounds.
    auto number = [&](int lo, int hi, int* v) {
      std::string text;
      if (!value(&text)) return false;
      if (!ParseInt(text, lo, hi, v)) {
        *error = a + ": '" + text + "' is not a number from " + std::to_string(lo) + " to " +
                 std::to_string(hi);
        return false;
      }
      return true;
    };
    bool ok = true;
    // The plain switches leave ok true; the options with a value set it from the two helpers,
    // which have already written *error when they return false.
    if (a == "--players") ok = value(&players);
    else if (a == "--opponents") ok = value(&opponents);
    else if (a == "--levels") ok = value(&levels);
    else if (a == "--types") ok = value(&types);
    else if (a == "--stages") ok = value(&stages);
    else if (a == "--seeds") ok = number(1, 100000, &o->seeds);
    else if (a == "--seed-base") ok = number(0, 1000000000, &o->seedBase);
    else if (a == "--frames") ok = number(1, 100000000, &o->frames);
    else if (a == "--player-level" || a == "--level") ok = number(1, 99, &o->playerLevel);
    else if (a == "--stage") ok = number(1, 400, &o->stage);
    else if (a == "--shown") ok = number(1, 100, &o->shown);
    else if (a == "-j" || a == "--jobs") ok = number(1, 1024, &o->run.parallel);
    else if (a == "--timeout") ok = number(1, 86400, &o->run.timeoutSeconds);
    else if (a == "--game") ok = value(&o->run.game);
    else if (a == "--assets") ok = value(&o->run.assets);
    else if (a == "--per-stage") o->perStage = true;
    else if (a == "--two-players") o->twoPlayers = true;
    else if (a == "--csv") o->csv = true;
    else if (a == "--runs") o->runs = true;
    else if (a == "--keep") o->run.keep = true;
    else if (a == "--quiet") o->quiet = true;
    else if (a == "--full") o->run.stopAtResult = false;
    else {
      *error = "unknown option '" + a + "'";
      return false;
    }
    if (!ok) return false;
  }
  // Wide bounds on purpose: the game decides which rule sets, levels and
  // stages it plays, and the tables report what it refuses.
  auto list = [&](const char* name, const std::string& text, int hi, std::vector<int>* out) {
    std::string why;
    if (ParseList(text, 1, hi, out, &why)) return true;
    *error = std::string(name) + ": " + why;
    return false;
  };
  // The || stops at the first list that fails, so *error describes that one and is not overwritten
  // by a later list.
  if (!list("--players", players, 9, &o->players) || !list("--opponents", opponents, 9, &o->opponents) ||
      !list("--levels", levels, 9, &o->levels) || !list("--types", types, 9, &o->types) ||
      !list("--stages", stages, 400, &o->stages))
    return false;
  // --frames accepts nothing below 1, so a negative count can only be the untouched default.
  if (o->frames < 0) o->frames = o->command == "classic" ? 10800 : 36000;
  if (o->run.game.empty()) o->run.game = SelfDir() + "/sixfold";
  // The progress line is for a person watching. With stderr sent to a file or a pipe, isatty(2) is
  // 0 and it stays off even without --quiet.
  o->run.progress = !o->quiet && isatty(2);
  return true;
}

// The arguments shared by all commands; each caller puts its own --start in front. Given the same
// seed, frame limit and level, two jobs differ only in what that start string asks for.
std::vector<std::string> CommonArgs(const Options& o, int seed) {
  return {"--seed", std::to_string(seed), "--frames", std::to_string(o.frames),
          o.playerLevel ? "--autoplay=" + std::to_string(o.playerLevel) : "--autoplay"};
}

// A dash stands for "no runs to judge", which a 0 would hide. 3 of 4 gives 75.
std::string Percent(int part, int whole) {
  return whole > 0 ? NumberText(100.0 * part / whole, 0) : "-";
}

// The runs of one table cell.
struct Cell {
  // Add raises runs once per result and then one of the other five, so runs = won + lost +
  // undecided + failed + refused.
  int runs = 0, won = 0, lost = 0, undecided = 0, failed = 0, refused = 0;
  // Indexed by the star count itself; slot 0 stays unused.
  int stars[4] = {0, 0, 0, 0};
  std::vector<double> seconds;  // of decided runs (versus) or clears (stages)
  // Playing time of the runs that were really played, the divisor for both attack rates.
  double minutes = 0;
  long long sent[2] = {0, 0};
  std::string why;  // the first reason a run failed or was refused

  // secondsOfWinsOnly decides which times enter the median: Stages passes true to get the time to
  // a clear, Versus and Classic pass false to get the length of any run that has one.
  void Add(const JobResult& r, bool secondsOfWinsOnly) {
    const RunFigures f = Classify(r);
    ++runs;
    switch (f.outcome) {
      case Outcome::kWon: ++won; break;
      case Outcome::kLost: ++lost; break;
      case Outcome::kUndecided: ++undecided; break;
      case Outcome::kFailed: ++failed; break;
      case Outcome::kRefused: ++refused; break;
    }
    if (!f.why.empty() && why.empty()) why = f.why;
    // A failed or refused run is counted but gives no time, minutes or attack points. Letting it
    // through would mix figures of a broken run into the medians and rates.
    if (f.outcome == Outcome::kFailed || f.outcome == Outcome::kRefused) return;
    if (f.outcome == Outcome::kWon && f.stars >= 1 && f.stars <= 3) ++stars[f.stars];
    // Negative seconds mean the run has no result time, so it is left out of the median instead of
    // pulling it down.
    if (f.seconds >= 0 && (!secondsOfWinsOnly || f.outcome == Outcome::kWon)) seconds.push_back(f.seconds);
    minutes += f.playMinutes;
    sent[0] += r.summary.attackSent[0];
    sent[1] += r.summary.attackSent[1];
  }
  int decided() const { return won + lost; }
  // The base for clear rates. It differs from decided() by the undecided runs and from runs by the
  // failed and refused ones.
  int played() const { return won + lost + undecided; }
  // The word replaces the rate when the game turned down all runs of the cell. A cell without runs
  // reads the same, since 0 == 0.
  std::string Rate(int part, int whole) const { return refused == runs ? "refused" : RateText(part, whole); }
  // Total points over total minutes, so long runs weigh more. 30 points in 2 minutes and 10 in 3
  // give 40 / 5 = 8 a minute, not the 9.2 that averaging the two rates would give.
  std::string PerMinute(int side) const { return minutes > 0 ? NumberText(sent[side] / minutes, 1) : "-"; }
};

// Reasons for failed and refused runs: each reason once, with how many runs
// and cells it cost and the first cell it came from.
struct Notes {
  struct Reason {
    int runs = 0, cells = 0;
    std::string first;
  };
  // Keeps the reasons in the order they first came up; the map alone would sort them by text.
  std::vector<std::string> order;
  std::map<std::string, Reason> reasons;
  void Add(const std::string& where, const Cell& c) {
    if (c.failed == 0 && c.refused == 0) return;
    // A cell remembers one reason, its first, so all its failed and refused runs are booked under
    // that text. If any were refused, the prefix says refused.
    const std::string key = std::string(c.refused ? "refused by the game: " : "failed: ") + c.why;
    // The comma puts both actions under the if: a new reason joins the order and keeps the first
    // cell it came from. Two cells with 20 refused runs each and the same text end up as 40 runs
    // in 2 cells.
    if (!reasons.count(key)) order.push_back(key), reasons[key].first = where;
    Reason& r = reasons[key];
    r.runs += c.failed + c.refused;
    ++r.cells;
  }
};
// An empty table prints nothing at all, not even its title, so callers need not check. The blank
// line afterwards separates it from the next table.
void Print(const Options& o, const Table& t) {
  if (t.Empty()) return;
  fputs((o.csv ? t.Csv() : t.Text()).c_str(), stdout);
  fputs("\n", stdout);
}

// In CSV mode each note starts with "# " so that a reader of the tables can tell it from data, and
// the heading is dropped.
void PrintNotes(const Options& o, const Notes& n) {
  if (n.order.empty()) return;
  if (!o.csv) puts("Notes");
  for (const std::string& key : n.order) {
    const Notes::Reason& r = n.reasons.at(key);
    printf("%s%d run(s) in %d cell(s), first %s, %s\n", o.csv ? "# " : "  ", r.runs, r.cells, r.first.c_str(),
           key.c_str());
  }
  if (!o.csv) puts("");
}

// Appends seven fields to the key fields. Their order must match the raw.Columns lists in Versus
// and Stages; Classic builds its own rows because it shows levels and speeds instead.
void RawRow(Table* raw, const std::vector<std::string>& key, int seed, const JobResult& r) {
  const RunFigures f = Classify(r);
  std::vector<std::string> row = key;
  row.push_back(std::to_string(seed));
  row.push_back(OutcomeName(f.outcome));
  row.push_back(f.seconds >= 0 ? NumberText(f.seconds, 2) : "");
  row.push_back(f.stars >= 0 ? std::to_string(f.stars) : "");
  row.push_back(std::to_string(r.summary.attackSent[0]));
  row.push_back(std::to_string(r.summary.attackSent[1]));
  row.push_back(f.why);
  raw->Row(row);
}

// False means the batch as a whole could not be run. A single run that goes wrong does not end up
// here but as a failed outcome in its result.
bool Run(const Options& o, const std::vector<Job>& jobs, std::vector<JobResult>* results) {
  std::string error;
  if (!RunJobs(jobs, o.run, results, &error)) {
    fprintf(stderr, "balance: %s\n", error.c_str());
    return false;
  }
  return true;
}

// Plays the whole grid of player, opponent, level and seed, then reads the same results several
// ways: per cell, pooled by opponent and level, and pooled by level. With the default lists and 20
// seeds that is 6 * 6 * 3 * 20 = 2160 runs, and --two-players doubles it.
int Versus(const Options& o) {
  struct Key {
    int player, opponent, level, seed;
  };
  std::vector<Key> keys;
  std::vector<Job> jobs;
  // Each cell uses the same seeds, so two cells differ by their rule sets and level and not by the
  // draw of seeds.
  for (int p : o.players)
    for (int q : o.opponents)
      for (int l : o.levels)
        for (int s = 0; s < o.seeds; ++s) {
          // Player 2 against opponent 5 at level 3 becomes "versus,2,5,3"; with --stage 40 the
          // line below makes it "versus,2,5,3,40".
          std::string start = "versus," + std::to_string(p) + "," + std::to_string(q) + "," + std::to_string(l);
          if (o.stage) start += "," + std::to_string(o.stage);
          Job j;
          j.args = {"--start", start};
          for (const std::string& a : CommonArgs(o, o.seedBase + s)) j.args.push_back(a);
          jobs.push_back(j);
          // Must stay paired with the push to jobs above: the results carry no rule set or level
          // here, and keys[i] is what tells which cell they belong to.
          keys.push_back({p, q, l, o.seedBase + s});
        }
  // The same matches through the two-player path: board 1 taken by the
  // computer standing in for player 2 at the versus level's settings.
  std::vector<Job> twoJobs;
  if (o.twoPlayers)
    for (size_t i = 0; i < jobs.size(); ++i) {
      const Key& k = keys[i];
      std::string start = "versus2," + std::to_string(k.player) + "," + std::to_string(k.opponent) + "," +
                          std::to_string(k.level);
      if (o.stage) start += "," + std::to_string(o.stage);
      Job j;
      j.args = {"--start", start, "--autoplay1"};
      for (const std::string& a : CommonArgs(o, k.seed)) j.args.push_back(a);
      // Pushed in the order of jobs, so that twoJobs[i] has the same rule sets, level and seed as
      // jobs[i]. The comparison further down relies on that.
      twoJobs.push_back(j);
    }
  std::vector<Job> all = jobs;
  // Both halves go out as one batch, so the parallel slots stay busy across them. The results are
  // cut apart again at jobs.size(); without --two-players the second part is empty.
  all.insert(all.end(), twoJobs.begin(), twoJobs.end());
  std::vector<JobResult> allResults;
  if (!Run(o, all, &allResults)) return 1;
  const std::vector<JobResult> results(allResults.begin(), allResults.begin() + static_cast<long>(jobs.size()));
  const std::vector<JobResult> twoResults(allResults.begin() + static_cast<long>(jobs.size()), allResults.end());

  std::map<std::tuple<int, int, int>, Cell> cells;
  std::map<std::pair<int, int>, Cell> byOpponent;  // (opponent, level), over all players
  std::map<int, Cell> byLevel;
  Table raw("Runs");
  raw.Columns({"player", "opponent", "level", "seed", "outcome", "seconds", "stars", "sent P", "sent O", "why"});
  for (size_t i = 0; i < jobs.size(); ++i) {
    const Key& k = keys[i];
    // Every result is added to three cells, one per grouping. The pooled rates therefore come from
    // summed counts, so a cell with few decided matches weighs less than it would in an average of
    // percentages.
    cells[{k.player, k.opponent, k.level}].Add(results[i], false);
    byOpponent[{k.opponent, k.level}].Add(results[i], false);
    byLevel[k.level].Add(results[i], false);
    RawRow(&raw, {std::to_string(k.player), std::to_string(k.opponent), std::to_string(k.level)}, k.seed,
           results[i]);
  }
  Notes notes;
  Table t("Versus: the player's board (P) against the computer (O), " + std::to_string(o.seeds) +
          " seed(s) a cell; win rate over decided matches");
  t.Columns({"player", "opp", "level", "games", "P wins [95%]", "undecided", "not run", "median s",
             "P atk/min", "O atk/min"});
  for (const auto& [key, c] : cells) {
    const auto [p, q, l] = key;
    // Comes before the skip below, since a cell that was refused outright gets no row and would
    // otherwise leave no trace in the notes.
    notes.Add("versus," + std::to_string(p) + "," + std::to_string(q) + "," + std::to_string(l), c);
    // Cells the game refused outright are in the notes and the matrices.
    if (c.refused == c.runs) continue;
    t.Row({std::to_string(p), std::to_string(q), std::to_string(l), std::to_string(c.played()),
           c.Rate(c.won, c.decided()), std::to_string(c.undecided), std::to_string(c.failed + c.refused),
           NumberText(Median(c.seconds), 1), c.PerMinute(0), c.PerMinute(1)});
  }
  Print(o, t);

  // Win rate by level per opponent rule set, with the drop from each level to
  // the next (the figure a difficulty ladder is judged by).
  Table ladder("Player win rate by opponent rule set and level (all player rule sets pooled)");
  std::vector<std::string> cols = {"opponent"};
  for (int l : o.levels) cols.push_back("L" + std::to_string(l));
  for (size_t i = 1; i < o.levels.size(); ++i)
    cols.push_back("L" + std::to_string(o.levels[i - 1]) + "-L" + std::to_string(o.levels[i]));
  ladder.Columns(cols);
  // cellAt is auto because the callers pass lambdas of different types: one looks up an opponent's
  // cell, the other the pooled cell for the level.
  auto ladderRow = [&](const std::string& name, auto cellAt) {
    std::vector<std::string> row = {name};
    std::vector<double> rate;
    for (int l : o.levels) {
      const Cell& c = cellAt(l);
      row.push_back(c.Rate(c.won, c.decided()));
      // A level without a decided match has no rate. NAN carries through the subtraction, so the
      // drops on both sides of it have no value either, where a 0 would show up as a huge drop.
      rate.push_back(c.decided() ? 100.0 * c.won / c.decided() : NAN);
    }
    // Earlier level minus later one: rates of 70, 55 and 60 give drops of 15 and -5, and the
    // negative figure says that the later level was won more often.
    for (size_t i = 1; i < rate.size(); ++i) row.push_back(NumberText(rate[i - 1] - rate[i], 0));
    ladder.Row(row);
  };
  // The return type is spelled out so that the lambda hands back a reference; left to deduction it
  // would copy the Cell with its vector of times.
  for (int q : o.opponents) ladderRow(std::to_string(q), [&](int l) -> const Cell& { return byOpponent[{q, l}]; });
  ladderRow("all", [&](int l) -> const Cell& { return byLevel[l]; });
  // With one level and one opponent the ladder would only repeat figures pooled from the first
  // table.
  if (o.levels.size() > 1 || o.opponents.size() > 1) Print(o, ladder);

  // Pairing matrices: rows the player's rule set, columns the opponent's.
  if (o.players.size() > 1 || o.opponents.size() > 1) {
    for (int l : o.levels) {
      Table m("Pairings at level " + std::to_string(l) + ": player win % (decided matches)");
      std::vector<std::string> head = {"player \\ opp"};
      for (int q : o.opponents) head.push_back(std::to_string(q));
      m.Columns(head);
      for (int p : o.players) {
        std::vector<std::string> row = {std::to_string(p)};
        for (int q : o.opponents) {
          const Cell& c = cells[{p, q, l}];
          // Shows the rate with its base in brackets: "75 (8)" is 75 percent of 8 decided matches,
          // and "- (0)" means that none was decided.
          row.push_back(c.refused == c.runs ? "refused"
                                            : Percent(c.won, c.decided()) + " (" + std::to_string(c.decided()) + ")");
        }
        m.Row(row);
      }
      Print(o, m);
    }
  }
  if (o.twoPlayers) {
    // Both paths side by side, and how many seeds ended alike: the same
    // outcome after the same time to the frame.
    struct Pair {
      // one holds the matches against the computer, two the same seeds through the other path. The
      // two-player results enter this table alone, not the raw rows or the notes.
      Cell one, two;
      int same = 0;
    };
    std::map<std::tuple<int, int, int>, Pair> pairs;
    for (size_t i = 0; i < jobs.size(); ++i) {
      const Key& k = keys[i];
      Pair& pr = pairs[{k.player, k.opponent, k.level}];
      pr.one.Add(results[i], false);
      pr.two.Add(twoResults[i], false);
      const RunFigures a = Classify(results[i]), b = Classify(twoResults[i]);
      // The times are compared with no tolerance, so a single frame of difference counts as a
      // different result. Runs without a win or loss can match as well, as their outcomes are
      // compared like the others.
      if (a.outcome == b.outcome && a.seconds == b.seconds && a.stars == b.stars) ++pr.same;
    }
    Table same("Against the computer and through the two-player path (a computer standing in for player 2 "
               "at the same level), " + std::to_string(o.seeds) + " seed(s) a cell");
    same.Columns({"player", "opp", "level", "P wins vs computer", "P wins two players", "undecided", "same result"});
    for (const auto& [key, pr] : pairs) {
      const auto [p, q, l] = key;
      same.Row({std::to_string(p), std::to_string(q), std::to_string(l), pr.one.Rate(pr.one.won, pr.one.decided()),
                pr.two.Rate(pr.two.won, pr.two.decided()),
                std::to_string(pr.one.undecided) + " / " + std::to_string(pr.two.undecided),
                std::to_string(pr.same) + " / " + std::to_string(pr.one.runs)});
    }
    Print(o, same);
  }
  if (o.runs) Print(o, raw);
  // Failed and refused runs are reported as notes and do not change the exit code, so a script has
  // to read the output to notice them.
  PrintNotes(o, notes);
  return 0;
}

// Runs every stage of every type on all seeds and groups the results by single stage and by block
// of ten. The blocks feed the main table, the notes and the two curves; the single stages are
// printed with --per-stage.
int Stages(const Options& o) {
  struct Key {
    int type, stage, seed;
  };
  std::vector<Key> keys;
  std::vector<Job> jobs;
  for (int t : o.types)
    for (int st : o.stages)
      for (int s = 0; s < o.seeds; ++s) {
        Job j;
        j.args = {"--start", "stage," + std::to_string(t) + "," + std::to_string(st)};
        for (const std::string& a : CommonArgs(o, o.seedBase + s)) j.args.push_back(a);
        jobs.push_back(j);
        keys.push_back({t, st, o.seedBase + s});
      }
  std::vector<JobResult> results;
  if (!Run(o, jobs, &results)) return 1;

  std::map<std::pair<int, int>, Cell> perStage, perBlock;  // block = (stage - 1) / 10
  Table raw("Runs");
  raw.Columns({"type", "stage", "seed", "outcome", "seconds", "stars", "sent P", "sent O", "why"});
  for (size_t i = 0; i < jobs.size(); ++i) {
    const Key& k = keys[i];
    perStage[{k.type, k.stage}].Add(results[i], true);
    // Taking 1 off first puts stage 10 in block 0 and stage 11 in block 1; blockName turns these
    // back into "1-10" and "11-20".
    perBlock[{k.type, (k.stage - 1) / 10}].Add(results[i], true);
    RawRow(&raw, {std::to_string(k.type), std::to_string(k.stage)}, k.seed, results[i]);
  }
  const std::string who = o.playerLevel ? "level " + std::to_string(o.playerLevel) : "the default computer player";
  auto blockName = [](int b) { return std::to_string(10 * b + 1) + "-" + std::to_string(10 * b + 10); };
  Notes notes;
  // The rate is taken over played(), not decided() as in Versus, so an undecided run counts as not
  // cleared. With 12 won, 4 lost and 4 undecided this gives 60 percent, where the decided runs
  // alone would give 75.
  auto row = [](const std::string& name, const Cell& c) {
    return std::vector<std::string>{name, std::to_string(c.played()), c.Rate(c.won, c.played()),
                                    NumberText(Median(c.seconds), 1), std::to_string(c.stars[3]),
                                    std::to_string(c.stars[2]), std::to_string(c.stars[1]),
                                    std::to_string(c.lost), std::to_string(c.undecided),
                                    std::to_string(c.failed + c.refused)};
  };
  // The order has to match the ten values that row returns, for both the block table and the
  // single-stage table.
  const std::vector<std::string> columns = {"stages", "runs", "cleared [95%]", "median s", "3*", "2*", "1*",
                                            "lost", "undecided", "not run"};
  for (int t : o.types) {
    Table b("Stages of rule set " + std::to_string(t) + " by block, " + who + ", " + std::to_string(o.seeds) +
            " seed(s) a stage; median seconds from GO to the clear");
    b.Columns(columns);
    for (const auto& [key, c] : perBlock)
      if (key.first == t) {
        b.Row(row(blockName(key.second), c));
        // Notes are taken from the blocks alone. Adding the single stages as well would count each
        // failed run twice.
        notes.Add("stage," + std::to_string(t) + " block " + blockName(key.second), c);
      }
    Print(o, b);
    if (o.perStage) {
      Table s("Stages of rule set " + std::to_string(t) + ", each");
      std::vector<std::string> c2 = columns;
      c2[0] = "stage";
      s.Columns(c2);
      for (const auto& [key, c] : perStage)
        if (key.first == t) s.Row(row(std::to_string(key.second), c));
      Print(o, s);
    }
  }
  // One line per rule set: the clear-rate curve and the time curve.
  std::set<int> blocks;
  // The set sorts the blocks and drops repeats. A block appears as soon as one of its stages was
  // asked for, so "--stages 5,12" gives columns 1-10 and 11-20 that rest on one stage each.
  for (int st : o.stages) blocks.insert((st - 1) / 10);
  if (o.types.size() > 1 || blocks.size() > 1) {
    Table curve("Clear rate % by block of stages, " + who);
    Table time("Median seconds to clear by block of stages, " + who);
    std::vector<std::string> head = {"type"};
    for (int b : blocks) head.push_back(blockName(b));
    curve.Columns(head);
    time.Columns(head);
    for (int t : o.types) {
      std::vector<std::string> r1 = {std::to_string(t)}, r2 = r1;
      for (int b : blocks) {
        // Each type plays the same stages, so the entry for (t, b) is already there and [] does
        // not add an empty one.
        const Cell& c = perBlock[{t, b}];
        r1.push_back(c.refused == c.runs ? "refused" : Percent(c.won, c.played()));
        r2.push_back(NumberText(Median(c.seconds), 0));
      }
      curve.Row(r1);
      time.Row(r2);
    }
    Print(o, curve);
    Print(o, time);
  }
  if (o.runs) Print(o, raw);
  PrintNotes(o, notes);
  return 0;
}

// Follows how level and speed rise during a run: it replays the traced changes of each run, notes
// when each value was reached, and prints medians per type.
int Classic(const Options& o) {
  std::vector<std::pair<int, int>> keys;  // (type, seed)
  std::vector<Job> jobs;
  for (int t : o.types)
    for (int s = 0; s < o.seeds; ++s) {
      Job j;
      j.args = {"--start", "classic," + std::to_string(t)};
      for (const std::string& a : CommonArgs(o, o.seedBase + s)) j.args.push_back(a);
      jobs.push_back(j);
      keys.push_back({t, o.seedBase + s});
    }
  std::vector<JobResult> results;
  if (!Run(o, jobs, &results)) return 1;

  struct Ramp {
    Cell cell;
    // Keyed by the level or speed reached, with one entry per rise to it, so the vectors get
    // shorter for values that few runs get to.
    std::map<int, std::vector<double>> levelAt, speedAt;  // seconds from GO to reaching it
    // levelReached and speedReached get one value per played run, overAt one per lost run.
    std::vector<double> levelReached, speedReached, overAt;
    int inOrder = 0;
  };
  std::map<int, Ramp> ramps;
  Table raw("Runs");
  raw.Columns({"type", "seed", "outcome", "seconds", "level", "speed", "level changes (s:level/speed)"});
  for (size_t i = 0; i < jobs.size(); ++i) {
    const int t = keys[i].first;
    const JobResult& r = results[i];
    Ramp& ramp = ramps[t];
    ramp.cell.Add(r, false);
    const RunFigures f = Classify(r);
    // Such a run is already counted in ramp.cell and still gets a raw row with its reason, but it
    // must not reach the code below, which would record level 1 and speed 1 for it.
    if (f.outcome == Outcome::kFailed || f.outcome == Outcome::kRefused) {
      raw.Row({std::to_string(t), std::to_string(keys[i].second), OutcomeName(f.outcome), "", "", "", f.why});
      continue;
    }
    const RunSummary& s = r.summary;
    // Runs are taken to start at level 1 and speed 1, so the first traced change is measured
    // against these.
    int level = 1, speed = 1;
    bool ordered = true;
    std::string changes;
    for (const LevelChange& c : s.levels) {
      // The cast comes before the division so that fractions of a second survive.
      const double at = double(c.frame - s.goFrame) / kFramesPerSecond;
      if (c.level != level) {
        // One entry may change the level, the speed or both, and each is checked by itself. Going
        // 1, 2, 4 clears ordered at the jump and records times for 2 and 4 but none for 3; a drop
        // clears it too and records no time.
        ordered = ordered && c.level == level + 1;
        if (c.level > level) ramp.levelAt[c.level].push_back(at);
        // Follows drops as well, so what goes into levelReached is the level at the end of the
        // trace, not the highest one seen.
        level = c.level;
      }
      if (c.speed != speed) {
        ordered = ordered && c.speed == speed + 1;
        if (c.speed > speed) ramp.speedAt[c.speed].push_back(at);
        speed = c.speed;
      }
      // A change to level 2 at speed 1, 32 seconds after GO, is written as "32:2/1".
      changes += (changes.empty() ? "" : " ") + NumberText(at, 0) + ":" + std::to_string(c.level) + "/" +
                 std::to_string(c.speed);
    }
    // The bool adds 1 for a run whose steps were all single and upward; a run without any change
    // counts as in order.
    ramp.inOrder += ordered;
    ramp.levelReached.push_back(level);
    ramp.speedReached.push_back(speed);
    if (f.outcome == Outcome::kLost) ramp.overAt.push_back(f.seconds);
    raw.Row({std::to_string(t), std::to_string(keys[i].second), OutcomeName(f.outcome),
             f.seconds >= 0 ? NumberText(f.seconds, 1) : "", std::to_string(level), std::to_string(speed), changes});
  }
  Table t("Classic ramp, " + std::to_string(o.seeds) + " seed(s), " + std::to_string(o.frames) +
          " frames; median seconds from GO to reach each level / speed (runs that reached it)");
  std::vector<std::string> head = {"type", "runs", "game over", "median over s", "level", "speed", "in order"};
  // Starts at 2 because level 1 is where runs begin. The default of 5 gives the columns 2 to 6,
  // first for the level and then for the speed.
  for (int k = 2; k <= o.shown + 1; ++k) head.push_back("level " + std::to_string(k));
  for (int k = 2; k <= o.shown + 1; ++k) head.push_back("speed " + std::to_string(k));
  t.Columns(head);
  Notes notes;
  for (int type : o.types) {
    Ramp& ramp = ramps[type];
    const Cell& c = ramp.cell;
    if (c.refused == c.runs) {
      // Fills just the first three columns, as there is no ramp to show for a type the game turned
      // down.
      t.Row({std::to_string(type), std::to_string(c.runs), "refused"});
      notes.Add("classic," + std::to_string(type), c);
      continue;
    }
    std::vector<std::string> row = {std::to_string(type), std::to_string(c.played()), std::to_string(c.lost),
                                    NumberText(Median(ramp.overAt), 0), NumberText(Median(ramp.levelReached), 1),
                                    NumberText(Median(ramp.speedReached), 1),
                                    std::to_string(ramp.inOrder) + "/" + std::to_string(c.played())};
    // The number in brackets matters for reading the medians: each covers only the runs that got
    // that far, so a high level reached by a few fast runs can look earlier than a lower one
    // reached by all.
    auto at = [&](const std::vector<double>& v) {
      return v.empty() ? std::string("-") : NumberText(Median(v), 0) + " (" + std::to_string(v.size()) + ")";
    };
    // [] creates an empty vector for a level that no run reached, which at prints as a dash. That
    // is also why ramp is not const.
    for (int k = 2; k <= o.shown + 1; ++k) row.push_back(at(ramp.levelAt[k]));
    for (int k = 2; k <= o.shown + 1; ++k) row.push_back(at(ramp.speedAt[k]));
    t.Row(row);
    notes.Add("classic," + std::to_string(type), c);
  }
  Print(o, t);
  if (o.runs) Print(o, raw);
  PrintNotes(o, notes);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Help is handled before the options, since ParseOptions would reject these words as unknown
  // commands. It goes to stdout with exit code 0, unlike a usage error.
  if (argc >= 2 && (!strcmp(argv[1], "--help") || !strcmp(argv[1], "-h") || !strcmp(argv[1], "help"))) {
    fputs(kUsage, stdout);
    return 0;
  }
  Options o;
  std::string error;
  if (!ParseOptions(argc, argv, &o, &error)) {
    fprintf(stderr, "balance: %s (see balance --help)\n", error.c_str());
    return 2;
  }
  // A steady clock is not moved by changes to the system time, so the wall time stays right over a
  // long batch.
  const auto start = std::chrono::steady_clock::now();
  int rc = 0;
  if (o.command == "versus") rc = Versus(o);
  else if (o.command == "stages") rc = Stages(o);
  else rc = Classic(o);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Left out in CSV mode, where this sentence would end up among the tables, and after a batch
  // that could not be run.
  if (rc == 0 && !o.csv)
    printf("%s: %d seed(s) from %d, %d frames a run, %d in parallel, %.0f s wall time\n", o.command.c_str(),
           o.seeds, o.seedBase, o.frames, o.run.parallel, wall);
  return rc;
}
