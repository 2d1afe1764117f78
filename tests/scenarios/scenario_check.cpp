// Runs the sixfold binary headless and checks what it leaves behind: the
// trace's JSON lines, screenshot PNGs and exit codes.
// Usage: sixfold_scenario_check CHECK SIXFOLD ASSETS WORKDIR
#include <sys/stat.h>
#include <sys/wait.h>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

static std::string g_bin, g_assets, g_work;
static int g_failures = 0;

#define CHECK(cond, ...)                                      \
  do {                                                        \
    if (!(cond)) {                                            \
      fprintf(stderr, "FAILED %s:%d: %s: ", __FILE__, __LINE__, #cond); \
      fprintf(stderr, __VA_ARGS__);                           \
      fputc('\n', stderr);                                    \
      ++g_failures;                                           \
    }                                                         \
  } while (0)

// Runs sixfold with `args`, stdout and stderr into files; the exit code, or
// -1 when it did not exit normally (a crash).
static int Run(const std::vector<std::string>& args, const std::string& out,
               const std::string& err) {
  pid_t pid = fork();
  if (pid == 0) {
    int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (o >= 0) dup2(o, 1);
    if (e >= 0) dup2(e, 2);
    if (chdir(g_work.c_str()) != 0) _exit(127);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(g_bin.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(g_bin.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

static std::string ReadFile(const std::string& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// A minimal JSON reader for one flat object of strings, numbers and
// booleans (what the trace writes). False when the line is not such an object.
struct JsonObject {
  std::map<std::string, std::string> strings;
  std::map<std::string, double> numbers;
  std::map<std::string, bool> bools;
};

static void SkipWs(const char*& p) {
  while (*p == ' ' || *p == '\t') ++p;
}

static bool ParseString(const char*& p, std::string* out) {
  if (*p != '"') return false;
  ++p;
  out->clear();
  while (*p && *p != '"') {
    if (*p == '\\') {
      ++p;
      if (*p == 'u') {
        for (int i = 0; i < 4; ++i)
          if (!isxdigit(static_cast<unsigned char>(*++p))) return false;
        out->push_back('?');
      } else if (strchr("\"\\/bfnrt", *p) && *p) {
        out->push_back(*p);
      } else {
        return false;
      }
      ++p;
    } else if (static_cast<unsigned char>(*p) < 0x20) {
      return false;
    } else {
      out->push_back(*p++);
    }
  }
  if (*p != '"') return false;
  ++p;
  return true;
}

static bool ParseJsonObject(const std::string& line, JsonObject* obj) {
  const char* p = line.c_str();
  SkipWs(p);
  if (*p++ != '{') return false;
  SkipWs(p);
  if (*p == '}') return !*(p + 1);
  for (;;) {
    SkipWs(p);
    std::string key;
    if (!ParseString(p, &key)) return false;
    SkipWs(p);
    if (*p++ != ':') return false;
    SkipWs(p);
    if (*p == '"') {
      std::string v;
      if (!ParseString(p, &v)) return false;
      obj->strings[key] = v;
    } else if (!strncmp(p, "true", 4) || !strncmp(p, "false", 5)) {
      bool t = *p == 't';
      obj->bools[key] = t;
      p += t ? 4 : 5;
    } else {
      char* end = nullptr;
      double d = strtod(p, &end);
      if (end == p) return false;
      obj->numbers[key] = d;
      p = end;
    }
    SkipWs(p);
    if (*p == ',') {
      ++p;
      continue;
    }
    if (*p != '}') return false;
    ++p;
    SkipWs(p);
    return *p == 0;
  }
}

// Every line of the trace must be an object with "frame" and "event".
static std::vector<JsonObject> ReadTrace(const std::string& path) {
  std::vector<JsonObject> events;
  std::istringstream in(ReadFile(path));
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    JsonObject obj;
    bool ok = ParseJsonObject(line, &obj);
    CHECK(ok, "trace line %d is not a JSON object: %s", n, line.c_str());
    if (!ok) continue;
    CHECK(obj.numbers.count("frame"), "line %d has no frame", n);
    CHECK(obj.strings.count("event"), "line %d has no event", n);
    events.push_back(obj);
  }
  return events;
}

static std::vector<const JsonObject*> Events(const std::vector<JsonObject>& all,
                                             const char* name) {
  std::vector<const JsonObject*> out;
  for (const auto& e : all)
    if (e.strings.count("event") && e.strings.at("event") == name) out.push_back(&e);
  return out;
}

static std::string Work(const std::string& name) { return g_work + "/" + name; }

static std::vector<std::string> Headless(std::vector<std::string> more) {
  std::vector<std::string> args = {"--headless", "--data-dir", Work("data"), "--assets", g_assets};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

static void CheckTrace() {
  int rc = Run(Headless({"--frames", "120", "--trace"}), Work("out.txt"), Work("err.txt"));
  CHECK(rc == 0, "exit code %d; stderr: %s", rc, ReadFile(Work("err.txt")).c_str());
  auto events = ReadTrace(Work("out.txt"));
  auto start = Events(events, "start");
  CHECK(start.size() == 1, "%zu start events", start.size());
  if (!start.empty()) {
    CHECK(start[0]->strings.count("mode") && start[0]->strings.at("mode") == "portrait", "mode");
    CHECK(start[0]->numbers.count("width") && start[0]->numbers.at("width") == 720, "width");
    CHECK(start[0]->numbers.count("height") && start[0]->numbers.at("height") == 1280, "height");
    CHECK(start[0]->numbers.at("frame") == 0, "start frame");
  }
  // Two seconds: the logo is still showing.
  CHECK(Events(events, "process").empty(), "no switch within 120 frames");
  CHECK(Events(events, "error").empty(), "error events in the trace");
  double last = -1;
  for (const auto& e : events) {
    double f = e.numbers.count("frame") ? e.numbers.at("frame") : -1;
    CHECK(f >= last && f < 120, "frame %g out of order or past the run", f);
    last = f;
  }
}

static void CheckProcessSwitch() {
  // To a file this time, landscape.
  int rc = Run(Headless({"--landscape", "--frames", "240", "--trace", Work("trace.jsonl")}),
               Work("out.txt"), Work("err.txt"));
  CHECK(rc == 0, "exit code %d; stderr: %s", rc, ReadFile(Work("err.txt")).c_str());
  auto events = ReadTrace(Work("trace.jsonl"));
  auto start = Events(events, "start");
  CHECK(start.size() == 1 && start[0]->strings.at("mode") == "landscape", "landscape start");
  auto sw = Events(events, "process");
  CHECK(sw.size() == 1, "%zu process events", sw.size());
  if (sw.size() == 1) {
    CHECK(sw[0]->numbers.at("from") == 0 && sw[0]->numbers.at("to") == 2, "logo to title");
    // Three seconds of 1000/60 ms frames, counted from start-up.
    double f = sw[0]->numbers.at("frame");
    CHECK(f >= 180 && f <= 190, "switch at frame %g", f);
  }
}

struct Png {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
};

static bool LoadPng(const std::string& path, Png* png) {
  std::string bytes = ReadFile(path);
  if (bytes.size() < 8 || memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8) != 0) return false;
  int n = 0;
  unsigned char* px =
      stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                            static_cast<int>(bytes.size()), &png->w, &png->h, &n, 4);
  if (!px) return false;
  png->rgba.assign(px, px + size_t(png->w) * png->h * 4);
  stbi_image_free(px);
  return true;
}

static double DarkShare(const Png& png) {
  size_t dark = 0, total = size_t(png.w) * png.h;
  for (size_t i = 0; i < total; ++i) {
    const uint8_t* p = &png.rgba[i * 4];
    if (p[0] < 16 && p[1] < 16 && p[2] < 16) ++dark;
  }
  return total ? double(dark) / total : 0;
}

static bool Exists(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0;
}

static void CheckScreenshot() {
  int rc = Run(Headless({"--screenshot", "5:out.png", "--frames", "6"}), Work("out.txt"),
               Work("err.txt"));
  CHECK(rc == 0, "exit code %d; stderr: %s", rc, ReadFile(Work("err.txt")).c_str());
  Png png;
  bool ok = LoadPng(Work("out.png"), &png);
  CHECK(ok, "out.png is not a readable PNG");
  if (!ok) return;
  CHECK(png.w == 720 && png.h == 1280, "size %dx%d", png.w, png.h);
  double dark = DarkShare(png);
  // The logo is drawn on black.
  CHECK(dark > 0.5, "only %.1f%% of the pixels are black", dark * 100);
  if (Exists(g_assets + "/logo.png"))
    CHECK(dark < 0.995, "the logo does not show (%.2f%% black)", dark * 100);
}

static void CheckScript() {
  {
    std::ofstream s(Work("input.txt"));
    s << "# a tap, the back key, a turn to landscape and a screenshot\n"
         "10 tap 100 200\n"
         "12 down 50 60 2\n"
         "13 move 70 80 2\n"
         "14 up 70 80 2\n"
         "15 key Left down\n"
         "16 key Left up\n"
         "20 back\n"
         "30 resize 1280 720\n"
         "40 screenshot shot.png\n";
  }
  int rc = Run(Headless({"--script", "input.txt", "--frames", "45", "--trace"}), Work("out.txt"),
               Work("err.txt"));
  CHECK(rc == 0, "exit code %d; stderr: %s", rc, ReadFile(Work("err.txt")).c_str());
  auto events = ReadTrace(Work("out.txt"));
  bool turned = false;
  for (const JsonObject* e : Events(events, "mode"))
    if (e->numbers.at("frame") == 30 && e->bools.count("landscape") && e->bools.at("landscape"))
      turned = true;
  CHECK(turned, "no landscape mode event on frame 30");
  Png png;
  bool ok = LoadPng(Work("shot.png"), &png);
  CHECK(ok, "the script's screenshot is missing");
  if (ok) {
    CHECK(png.w == 1280 && png.h == 720, "landscape shot is %dx%d", png.w, png.h);
    // Still the logo on black, over the whole landscape frame: a frame only
    // partly redrawn after the turn leaves its far corners unpainted.
    CHECK(DarkShare(png) > 0.6, "only %.1f%% black after the turn", DarkShare(png) * 100);
    const int corners[4][2] = {{2, 2}, {png.w - 3, 2}, {2, png.h - 3}, {png.w - 3, png.h - 3}};
    for (const auto& c : corners) {
      const uint8_t* p = &png.rgba[(size_t(c[1]) * png.w + c[0]) * 4];
      CHECK(p[0] < 16 && p[1] < 16 && p[2] < 16, "corner (%d, %d) is not black after the turn",
            c[0], c[1]);
    }
  }
  bool shotEvent = false;
  for (const JsonObject* e : Events(events, "screenshot"))
    if (e->numbers.at("frame") == 40) shotEvent = true;
  CHECK(shotEvent, "no screenshot event on frame 40");

  // A bad script line is a usage error that names the line.
  {
    std::ofstream s(Work("bad.txt"));
    s << "1 tap 10 10\n2 jump 3\n";
  }
  rc = Run(Headless({"--script", "bad.txt", "--frames", "5"}), Work("out.txt"), Work("err.txt"));
  CHECK(rc == 2, "bad script: exit code %d", rc);
  CHECK(ReadFile(Work("err.txt")).find("line 2") != std::string::npos, "no line number: %s",
        ReadFile(Work("err.txt")).c_str());
}

static void CheckBadArgs() {
  const std::vector<std::vector<std::string>> cases = {
      {"--frames", "-1"},
      {"--frames", "abc"},
      {"--frames"},
      {"--fps", "0"},
      {"--fps", "60x"},
      {"--size", "0x0"},
      {"--size", "720"},
      {"--size", "-720x1280"},
      {"--screenshot", "5"},
      {"--screenshot", "x:out.png"},
      {"--screenshot", "5:out.jpg"},
      {"--screenshot", "-1:out.png"},
      {"--seed", "-3"},
      {"--portrait", "--landscape"},
      {"--size", "1280x720", "--portrait"},
      {"--script", "/nonexistent/script.txt"},
      {"--assets", "/nonexistent/assets"},
      {"--bogus"},
      {"--start"},
      {"--start", "stage,1"},
      {"--start", "stage,7,1"},
      {"--start", "stage,1,0"},
      {"--start", "stage,1,x"},
      {"--start", "stage,1,101"},  // the stage file has 100 stages
      {"--start", "classic,6"},
      {"--start", "versus,1,1,5"},  // levels 1..4
      {"--start", "versus,1,1,1,11"},
      {"--start", "story,0"},
      {"--start", "race,1"},
  };
  for (const auto& c : cases) {
    // "--frames 1" first, so that a case wrongly accepted still ends.
    std::vector<std::string> args = {"--headless", "--data-dir", Work("data"), "--frames", "1"};
    args.insert(args.end(), c.begin(), c.end());
    int rc = Run(args, Work("out.txt"), Work("err.txt"));
    std::string joined;
    for (const auto& a : c) joined += a + " ";
    std::string err = ReadFile(Work("err.txt"));
    CHECK(rc == 2, "'%s' exit code %d", joined.c_str(), rc);
    CHECK(err.find("sixfold: ") == 0, "'%s' gave no message: %s", joined.c_str(), err.c_str());
  }
}

static void CheckHelp() {
  int rc = Run({"--help"}, Work("out.txt"), Work("err.txt"));
  std::string out = ReadFile(Work("out.txt"));
  CHECK(rc == 0, "--help exit code %d", rc);
  for (const char* opt : {"--portrait", "--landscape", "--size", "--fullscreen", "--data-dir",
                          "--assets", "--headless", "--real-time", "--frames", "--script",
                          "--screenshot", "--seed", "--trace", "--fps", "--version", "--start",
                          "--autoplay"})
    CHECK(out.find(opt) != std::string::npos, "--help does not mention %s", opt);
  rc = Run({"--version"}, Work("out.txt"), Work("err.txt"));
  CHECK(rc == 0 && ReadFile(Work("out.txt")).find("sixfold ") == 0, "--version");
}

// ---- Matches --------------------------------------------------------------

static int Num(const JsonObject* e, const char* key) {
  return e && e->numbers.count(key) ? static_cast<int>(e->numbers.at(key)) : -1;
}

// A stage-mode match played by the computer from the mission window to a
// cleared stage, and the clear in the save file.
static void CheckMatchStage() {
  int rc = Run(Headless({"--start", "stage,1,1", "--autoplay", "--seed", "1", "--frames", "20000",
                         "--trace", Work("trace.jsonl")}),
               Work("out.txt"), Work("err.txt"));
  CHECK(rc == 0, "exit code %d; stderr: %s", rc, ReadFile(Work("err.txt")).c_str());
  auto events = ReadTrace(Work("trace.jsonl"));
  auto match = Events(events, "match");
  CHECK(match.size() == 1, "%zu match events", match.size());
  if (!match.empty()) {
    CHECK(Num(match[0], "mode") == 2 && Num(match[0], "type") == 1 && Num(match[0], "stage") == 1,
          "match mode %d type %d stage %d", Num(match[0], "mode"), Num(match[0], "type"),
          Num(match[0], "stage"));
  }
  bool mission = false;
  for (const JsonObject* w : Events(events, "window")) mission = mission || Num(w, "type") == 1;
  CHECK(mission, "the mission window never opened");
  CHECK(!Events(events, "engine").empty(), "no engine state events");
  auto result = Events(events, "result");
  CHECK(result.size() == 1, "%zu result events (the stage was not cleared)", result.size());
  if (!result.empty()) CHECK(Num(result[0], "stars") >= 1, "cleared with %d stars", Num(result[0], "stars"));
  CHECK(Events(events, "error").empty(), "error events in the trace");
  // pvspt_f: 400 story states, 400 story scores, then the stage-mode states.
  std::string save = ReadFile(Work("data/pvspt_f"));
  CHECK(save.size() == 7248, "pvspt_f is %zu bytes", save.size());
  if (save.size() == 7248) {
    const int state = static_cast<uint8_t>(save[1200 + 1]);
    const int next = static_cast<uint8_t>(save[1200 + 2]);
    CHECK(state >= 3, "stage 1 state %d, not cleared with a star", state);
    CHECK(next >= 1, "stage 2 not opened (state %d)", next);
  }
}

// A versus match against the computer ends in a win or lose window.
static void CheckMatchVersus() {
  int rc = Run(Headless({"--start", "versus,1,1,1", "--autoplay", "--seed", "2", "--frames",
                         "60000", "--trace", Work("trace.jsonl")}),
               Work("out.txt"), Work("err.txt"));
  CHECK(rc == 0, "exit code %d; stderr: %s", rc, ReadFile(Work("err.txt")).c_str());
  auto events = ReadTrace(Work("trace.jsonl"));
  auto match = Events(events, "match");
  CHECK(match.size() == 1 && Num(match[0], "mode") == 4, "no versus match event");
  int end = 0;
  for (const JsonObject* w : Events(events, "window"))
    if (Num(w, "type") == 6 || Num(w, "type") == 7) end = Num(w, "type");
  CHECK(end != 0, "the versus match reached neither the win nor the lose window");
  std::vector<int> boards;
  for (const JsonObject* e : Events(events, "engine")) boards.push_back(Num(e, "board"));
  bool both = false;
  for (int b : boards) both = both || b == 1;
  CHECK(both, "the computer's board never changed state");
}

// The game binary with its output discarded, for runs checked by their trace.
static pid_t SpawnQuiet(const std::vector<std::string>& args) {
  pid_t pid = fork();
  if (pid == 0) {
    int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) dup2(devnull, 1), dup2(devnull, 2);
    std::vector<char*> argv = {const_cast<char*>(g_bin.c_str())};
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(g_bin.c_str(), argv.data());
    _exit(127);
  }
  return pid;
}

static long ParallelJobs() {
  long jobs = sysconf(_SC_NPROCESSORS_ONLN);
  return jobs < 1 ? 1 : jobs > 16 ? 16 : jobs;
}


// What the binary itself says of rule set `type`: how many stage-mode stages
// it has (0 when it has none), and whether a match of it can start at all
// (its engine exists). Asked through --start, so the checks follow the
// game's own rule-set table.
static int StageCount(int type) {
  const std::string err = Work("probe_stages.err");
  const int rc = Run({"--headless", "--data-dir", Work("probe_data"), "--assets", g_assets,
                      "--start", "stage," + std::to_string(type) + ",400", "--frames", "1"},
                     Work("probe_stages.out"), err);
  if (rc == 0) return 400;  // the most a stage file holds
  const std::string text = ReadFile(err);
  const size_t at = text.find("(it has ");
  return at == std::string::npos ? 0 : atoi(text.c_str() + at + 8);
}

static bool Playable(int type, const std::string& start) {
  const std::string trace = Work("probe_play_" + std::to_string(type) + ".jsonl");
  const int rc = Run({"--headless", "--data-dir", Work("probe_data"), "--assets", g_assets,
                      "--start", start, "--frames", "400", "--trace", trace},
                     Work("probe_play.out"), Work("probe_play.err"));
  if (rc != 0) return false;
  const std::vector<JsonObject> events = ReadTrace(trace);
  for (const JsonObject* e : Events(events, "error"))
    if (e->strings.count("what") && e->strings.at("what").find("not available") != std::string::npos)
      return false;
  return true;
}

// Exit code ctest reads as "skipped": the rule set has no engine yet.
constexpr int kSkipped = 77;

// Every stage of rule set `type`, played by the computer within a frame
// budget; names the stages it cannot clear. Runs the stages in parallel.
// A game is seeded by its stage number. Where random events decide a game,
// sound play still loses some seeds, so a stage lost on its own seed is
// played again on further seeds: one clearing game proves it clearable.
constexpr int kSeedsPerStage = 3;
constexpr int kSeedStep = 1000;

// The capsule stages with eight and nine spawning viruses are races that
// sound play loses more often than it wins: every fifth capsule each spawner
// sends a virus to a random empty cell of rows 3 to 15, most of them in the
// upper bottle, where a floating virus clears only by a run reaching up into
// the entry rows; a few waves wall the spawners below off. The computer
// clears 79 in about one game of three and 80 in one of five, so they are
// given more seeds.
constexpr int kRaceSeeds = 24;
static int SeedsFor(int type, int stage) {
  return type == 6 && (stage == 79 || stage == 80) ? kRaceSeeds : kSeedsPerStage;
}

static int CheckStages(int type) {
  if (!Playable(type, "stage," + std::to_string(type) + ",1")) {
    printf("stage check: rule set %d cannot be played yet; skipped\n", type);
    return kSkipped;
  }
  const int kStages = StageCount(type);
  CHECK(kStages >= 1, "rule set %d has no stages", type);
  const char* env = getenv("SIXFOLD_STAGE_FRAMES");
  const std::string budget = env && *env ? env : "36000";  // ten minutes of play
  const long jobs = ParallelJobs();
  std::vector<int> failed;
  std::vector<int> clearFrame(kStages + 1, -1), tries(kStages + 1, 0);
  std::vector<int> queue;
  for (int st = kStages; st >= 1; --st) queue.push_back(st);
  int running = 0;
  std::map<pid_t, int> stageOf;
  while (!queue.empty() || running > 0) {
    while (running < jobs && !queue.empty()) {
      const int st = queue.back();
      queue.pop_back();
      const int seed = st + kSeedStep * tries[st]++;
      const std::string tag = std::to_string(st) + "_" + std::to_string(seed);
      std::vector<std::string> args = {"--headless", "--data-dir", Work("data_" + tag),
                                       "--assets", g_assets, "--start",
                                       "stage," + std::to_string(type) + "," + std::to_string(st),
                                       "--autoplay", "--seed", std::to_string(seed), "--frames", budget,
                                       "--trace", Work("trace_" + std::to_string(st) + ".jsonl")};
      pid_t pid = SpawnQuiet(args);
      stageOf[pid] = st;
      ++running;
    }
    int status = 0;
    pid_t done = wait(&status);
    if (done <= 0) break;
    --running;
    const int st = stageOf[done];
    const int seed = st + kSeedStep * (tries[st] - 1);
    const bool exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    auto events = ReadTrace(Work("trace_" + std::to_string(st) + ".jsonl"));
    auto result = Events(events, "result");
    if (exited && !result.empty()) {
      clearFrame[st] = Num(result[0], "frame");
      if (tries[st] > 1) printf("stage %d: cleared on seed %d\n", st, seed);
      continue;
    }
    int over = -1;
    for (const JsonObject* w : Events(events, "window"))
      if (Num(w, "type") == 5 && over < 0) over = Num(w, "frame");
    if (!exited)
      printf("stage %d, seed %d: the run failed (status %d)\n", st, seed, status);
    else if (over >= 0)
      printf("stage %d, seed %d: game over at frame %d\n", st, seed, over);
    else
      printf("stage %d, seed %d: not cleared within %s frames\n", st, seed, budget.c_str());
    // A run that crashed is a fault, not a lost game: no second seed.
    if (exited && tries[st] < SeedsFor(type, st)) queue.push_back(st);
    else failed.push_back(st);
  }
  std::sort(failed.begin(), failed.end());
  std::string list;
  for (int st : failed) list += " " + std::to_string(st);
  int slowest = 0, at = 0, replayed = 0;
  for (int st = 1; st <= kStages; ++st) {
    if (clearFrame[st] > slowest) slowest = clearFrame[st], at = st;
    replayed += tries[st] > 1 && clearFrame[st] >= 0;
  }
  printf("stage check %d: %d of %d stages cleared within %s frames (%d on a further seed); slowest stage %d at frame %d\n",
         type, kStages - static_cast<int>(failed.size()), kStages, budget.c_str(), replayed, at, slowest);
  CHECK(failed.empty(), "the computer player cannot clear stage(s)%s", list.c_str());
  return 0;
}

// Story records of rule set `type`, read from the story file: record number,
// whether it is a versus stage, and the opponent's rule set.
struct StoryRecord {
  int no;
  bool versus;
  int opponent;
};

static std::vector<StoryRecord> StoryRecords(const std::string& path, int want) {
  std::string b = ReadFile(path);
  std::vector<StoryRecord> out;
  size_t pos = 0;
  auto i16 = [&](size_t at) { return static_cast<int16_t>(uint8_t(b[at]) | (uint8_t(b[at + 1]) << 8)); };
  auto i32 = [&](size_t at) {
    return static_cast<int32_t>(uint8_t(b[at]) | (uint8_t(b[at + 1]) << 8) | (uint8_t(b[at + 2]) << 16) |
                                (uint32_t(uint8_t(b[at + 3])) << 24));
  };
  if (b.size() < 4) return out;
  const int count = i32(0);
  pos = 4;
  for (int r = 1; r <= count && r <= 400; ++r) {
    if (pos + 92 > b.size()) break;
    const int type = i16(pos), kind = i16(pos + 8), opponent = i16(pos + 10);
    const int cells = i32(pos + 88);
    if (cells < 0 || cells > 1000) break;
    pos += 92 + size_t(cells) * 6 + (type == 4 ? 40 : 0);
    if (type != want) continue;
    out.push_back({r, kind == 6, kind == 6 ? opponent : 0});
  }
  return out;
}

// The --start argument that plays story record `no`: records past the
// chapters are story positions themselves; chapter records are played in the
// first chapter with their rule set chosen for it.
static std::string StoryStart(int no) {
  if (no >= 51) return "story," + std::to_string(no);
  const int type = (no - 1) / 10 + 1, n = (no - 1) % 10;
  std::string start = "story," + std::to_string(n + 1);
  if (type != 1) start += "," + std::to_string(type);
  return start;
}

// Every story record of rule set `type` played by the computer with its
// record number as the seed. Solo stages must be cleared; on a versus stage
// both boards are computer players, so the match must only end, in a win or
// a lose window. Versus records against a rule set without an engine yet
// cannot start and are left out.
static int CheckStory(int type) {
  const char* env = getenv("SIXFOLD_STORY_FRAMES");
  const std::string budget = env && *env ? env : "36000";
  std::vector<StoryRecord> all = StoryRecords(g_assets + "/map/story.stg", type);
  if (all.empty()) {
    printf("story check: rule set %d has no story records; skipped\n", type);
    return kSkipped;
  }
  if (!Playable(type, "stage," + std::to_string(type) + ",1")) {
    printf("story check: rule set %d cannot be played yet; skipped\n", type);
    return kSkipped;
  }
  std::map<int, bool> playable = {{type, true}};
  std::vector<StoryRecord> records;
  for (const StoryRecord& r : all) {
    if (r.versus && !playable.count(r.opponent))
      playable[r.opponent] = Playable(r.opponent, "stage," + std::to_string(r.opponent) + ",1");
    if (!r.versus || playable[r.opponent]) records.push_back(r);
  }
  const long jobs = ParallelJobs();
  std::vector<int> failed;
  // A record lost on its own seed is played again on further seeds, as a
  // stage is: one passing game proves it passable.
  struct Attempt {
    StoryRecord rec;
    int seed;
  };
  std::vector<Attempt> queue;
  for (const StoryRecord& r : records) queue.push_back({r, 0});
  std::map<pid_t, Attempt> attemptOf;
  size_t next = 0;
  int running = 0, slowest = 0, at = 0, further = 0;
  while (next < queue.size() || running > 0) {
    while (running < jobs && next < queue.size()) {
      const Attempt a = queue[next++];
      const std::string tag = std::to_string(a.rec.no) + "_" + std::to_string(a.seed);
      std::vector<std::string> args = {"--headless", "--data-dir", Work("story_data_" + tag),
                                       "--assets", g_assets, "--start", StoryStart(a.rec.no),
                                       "--autoplay", "--seed",
                                       std::to_string(a.rec.no + a.seed * kSeedStep), "--frames",
                                       budget, "--trace", Work("story_" + tag + ".jsonl")};
      pid_t pid = SpawnQuiet(args);
      attemptOf[pid] = a;
      ++running;
    }
    int status = 0;
    pid_t done = wait(&status);
    if (done <= 0) break;
    --running;
    const Attempt attempt = attemptOf[done];
    const StoryRecord rec = attempt.rec;
    const bool exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    auto events = ReadTrace(Work("story_" + std::to_string(rec.no) + "_" +
                                 std::to_string(attempt.seed) + ".jsonl"));
    // The first outcome counts: after it the story moves on to later records.
    int cleared = -1, lost = -1;
    for (const JsonObject* e : Events(events, "result"))
      if (Num(e, "stars") >= 1) {
        cleared = Num(e, "frame");
        break;
      }
    for (const JsonObject* w : Events(events, "window"))
      if (Num(w, "type") == 5 || Num(w, "type") == 7) {
        lost = Num(w, "frame");
        break;
      }
    const bool won = cleared >= 0 && (lost < 0 || cleared <= lost);
    const int end = won ? cleared : lost;
    if (exited && (won || (rec.versus && lost >= 0))) {
      if (end > slowest) slowest = end, at = rec.no;
      if (attempt.seed > 0) ++further;
      continue;
    }
    // A crash is not a lost seed: it fails at once.
    if (exited && attempt.seed + 1 < kSeedsPerStage) {
      queue.push_back({rec, attempt.seed + 1});
      continue;
    }
    failed.push_back(rec.no);
    if (!exited)
      printf("story %d: the run failed (status %d)\n", rec.no, status);
    else if (lost >= 0)
      printf("story %d: lost at frame %d\n", rec.no, lost);
    else
      printf("story %d: no outcome within %s frames\n", rec.no, budget.c_str());
  }
  std::sort(failed.begin(), failed.end());
  std::string list;
  for (int no : failed) list += " " + std::to_string(no);
  printf("story check %d: %zu of %zu records passed within %s frames (%d on a further seed); slowest record %d at frame %d\n",
         type, records.size() - failed.size(), records.size(), budget.c_str(), further, at, slowest);
  CHECK(failed.empty(), "the computer player fails story record(s)%s", list.c_str());
  return 0;
}

// Versus between rule set `type` and the falling tetrominoes, both ways
// round, each played by the computer on both boards: each match ends in a win
// or lose window and sees attacks land.
static int CheckVersusPair(int type) {
  if (!Playable(type, "stage," + std::to_string(type) + ",1")) {
    printf("versus check: rule set %d cannot be played yet; skipped\n", type);
    return kSkipped;
  }
  // Rule sets the versus menu does not offer are refused by --start.
  if (Run(Headless({"--start", "versus," + std::to_string(type) + ",1,1", "--frames", "1"}),
          Work("out.txt"), Work("err.txt")) != 0) {
    printf("versus check: rule set %d has no versus play; skipped\n", type);
    return kSkipped;
  }
  const int pairs[2][2] = {{type, 1}, {1, type}};
  // A strong board can win its race before any attack lands: the attack path
  // is proved by one of a few seeds, the end windows by every one.
  constexpr int kVersusSeeds = 3;
  for (const auto& p : pairs) {
    const std::string tag = std::to_string(p[0]) + "_" + std::to_string(p[1]);
    bool landed = false;
    for (int seed = 3; seed < 3 + kVersusSeeds && !landed; ++seed) {
      const std::string trace = Work("versus_" + tag + "_" + std::to_string(seed) + ".jsonl");
      const int rc = Run(Headless({"--start", "versus," + std::to_string(p[0]) + "," +
                                       std::to_string(p[1]) + ",2",
                                   "--autoplay", "--seed", std::to_string(seed), "--frames", "60000",
                                   "--trace", trace}),
                         Work("out.txt"), Work("err.txt"));
      CHECK(rc == 0, "versus %s: exit code %d; stderr: %s", tag.c_str(), rc,
            ReadFile(Work("err.txt")).c_str());
      auto events = ReadTrace(trace);
      int end = 0;
      for (const JsonObject* w : Events(events, "window"))
        if (!end && (Num(w, "type") == 6 || Num(w, "type") == 7)) end = Num(w, "type");
      CHECK(end != 0, "versus %s (seed %d) reached neither the win nor the lose window", tag.c_str(),
            seed);
      for (const JsonObject* a : Events(events, "attack"))
        if (Num(a, "to") == 0 || Num(a, "to") == 1) landed = true;
      CHECK(Events(events, "error").empty(), "versus %s: error events in the trace", tag.c_str());
    }
    CHECK(landed, "versus %s: no attack landed on any of %d seeds", tag.c_str(), kVersusSeeds);
  }
  return 0;
}

// A two-mission stage played to its result: the mission popup opens, both
// missions are met and the stage is cleared.
static void CheckTwoMissions() {
  const int rc = Run(Headless({"--start", "stage,1,20", "--autoplay", "--seed", "20", "--frames",
                               "20000", "--trace", Work("trace.jsonl")}),
                     Work("out.txt"), Work("err.txt"));
  CHECK(rc == 0, "exit code %d; stderr: %s", rc, ReadFile(Work("err.txt")).c_str());
  auto events = ReadTrace(Work("trace.jsonl"));
  bool popup = false;
  for (const JsonObject* w : Events(events, "window")) popup = popup || Num(w, "type") == 1;
  CHECK(popup, "the mission popup never opened");
  // "met" is a mask of the mission slots.
  bool both = false;
  for (const JsonObject* m : Events(events, "mission"))
    both = both || (Num(m, "board") == 0 && (Num(m, "met") & 3) == 3);
  CHECK(both, "the two missions were never met together");
  auto result = Events(events, "result");
  CHECK(result.size() == 1 && Num(result[0], "stars") >= 1, "stage 20 was not cleared");
}

// Classic play topped out, continued from the game-over window through the
// reward video, played on and topped out again.
static void CheckClassicContinue() {
  // A fresh data directory each time: the controls page of a first play opens
  // over the board and waits for a tap, which both runs give it.
  const std::string data = Work("data");
  std::filesystem::remove_all(data);
  const std::string close = Work("close_page.txt");
  {
    std::ofstream f(close);
    f << "340 tap 360 640\n";
  }
  // The same run untouched first: the tap comes a little after its game over.
  Run(Headless({"--start", "classic,1", "--seed", "1", "--frames", "20000", "--script", close,
                "--trace", Work("probe.jsonl")}),
      Work("out.txt"), Work("err.txt"));
  std::filesystem::remove_all(data);
  int tap = 9005;
  // Kept in a name: the events point into it.
  const auto probe = ReadTrace(Work("probe.jsonl"));
  for (const JsonObject* w : Events(probe, "window"))
    if (Num(w, "type") == 5) {
      tap = Num(w, "frame") + 150;  // the continue row is up by then
      break;
    }
  const std::string script = Work("continue.txt");
  {
    std::ofstream f(script);
    f << "340 tap 360 640\n";
    f << tap << " tap 540 860\n";  // the continue button of the game-over row
  }
  const int rc = Run(Headless({"--start", "classic,1", "--seed", "1", "--frames", "20000",
                               "--script", script, "--trace", Work("trace.jsonl")}),
                     Work("out.txt"), Work("err.txt"));
  CHECK(rc == 0, "exit code %d; stderr: %s", rc, ReadFile(Work("err.txt")).c_str());
  auto events = ReadTrace(Work("trace.jsonl"));
  std::vector<int> overs;
  for (const JsonObject* w : Events(events, "window"))
    if (Num(w, "type") == 5) overs.push_back(Num(w, "frame"));
  CHECK(!overs.empty() && overs[0] < tap, "no game over before the tap");
  bool video = false;
  for (const JsonObject* h : Events(events, "host"))
    video = video || (h->strings.count("call") && h->strings.at("call") == "AdCtrl");
  CHECK(video, "the continue never asked for the reward video");
  bool resumed = false;
  for (const JsonObject* e : Events(events, "engine"))
    resumed = resumed || (Num(e, "frame") > tap && Num(e, "board") == 0 && Num(e, "state") == 0);
  CHECK(resumed, "the board never resumed after the continue");
  CHECK(overs.size() >= 2, "the continued game never ended (%zu game overs)", overs.size());
}

// The last match's own events from its start on, each with its frame
// counted from the match event: what a replay of it must reproduce.
static std::vector<std::string> MatchEvents(const std::vector<JsonObject>& all) {
  static const char* const kKinds[] = {"match", "window", "engine", "mission", "result", "error"};
  std::vector<std::string> out;
  long start = -1;
  for (const JsonObject& e : all) {
    const std::string kind = e.strings.count("event") ? e.strings.at("event") : "";
    if (kind == "match") {
      start = static_cast<long>(e.numbers.at("frame"));
      out.clear();
    }
    if (start < 0 || std::find(std::begin(kKinds), std::end(kKinds), kind) == std::end(kKinds))
      continue;
    std::string line = std::to_string(static_cast<long>(e.numbers.at("frame")) - start) + " " + kind;
    for (const auto& n : e.numbers)
      if (n.first != "frame") line += " " + n.first + "=" + std::to_string(n.second);
    out.push_back(line);
  }
  return out;
}

// The newest recording in a data directory's replays/.
static std::string NewestReplay(const std::string& data) {
  std::string newest;
  if (DIR* d = opendir((data + "/replays").c_str())) {
    while (dirent* e = readdir(d)) {
      const std::string n = e->d_name;
      if (n.rfind("recent-", 0) == 0 && n > newest) newest = n;
    }
    closedir(d);
  }
  return newest.empty() ? "" : data + "/replays/" + newest;
}

// Two screenshots of a replay agree above its bar: the bar itself says
// whether the replay is held, which a rebuilt move is and a playthrough is not.
static bool SameAboveReplayBar(const std::string& a, const std::string& b) {
  Png pa, pb;
  if (!LoadPng(a, &pa) || !LoadPng(b, &pb) || pa.w != pb.w || pa.h != pb.h) return false;
  constexpr int kBarRows = 112;  // the bar's strip in logical pixels
  const int logicalH = pa.w > pa.h ? 720 : 1280;
  const int rows = pa.h - (kBarRows * pa.h + logicalH - 1) / logicalH;
  return memcmp(pa.rgba.data(), pb.rgba.data(), size_t(rows) * pa.w * 4) == 0;
}

// A replay rebuilt at board 0's middle move (--replay-move) shows the same
// picture as playing it through to the frame where that move landed.
static void CheckSeekOf(const std::string& name, const std::string& file,
                        const std::vector<JsonObject>& played) {
  std::vector<long> landed;  // frame of each of board 0's moves
  for (const JsonObject* e : Events(played, "move"))
    if (Num(e, "board") == 0) landed.push_back(static_cast<long>(Num(e, "frame")));
  CHECK(!landed.empty(), "%s: the playback traced no move of board 0", name.c_str());
  if (landed.empty()) return;
  const size_t k = (landed.size() + 1) / 2;
  const std::string at = std::to_string(landed[k - 1]), until = std::to_string(landed[k - 1] + 2);
  const std::string through = Work(name + "_through.png"), seek = Work(name + "_seek.png");
  int rc = Run({"--headless", "--data-dir", Work(name + "_through_data"), "--assets", g_assets,
                "--replay", file, "--frames", until, "--screenshot", at + ":" + through},
               Work("out.txt"), Work("err.txt"));
  CHECK(rc == 0, "%s: playthrough exit code %d", name.c_str(), rc);
  rc = Run({"--headless", "--data-dir", Work(name + "_seek_data"), "--assets", g_assets, "--replay",
            file, "--replay-move", std::to_string(k), "--frames", until, "--screenshot", at + ":" + seek,
            "--trace", Work(name + "_seek.jsonl")},
           Work("out.txt"), Work("err.txt"));
  CHECK(rc == 0, "%s: seek exit code %d", name.c_str(), rc);
  CHECK(SameAboveReplayBar(through, seek), "%s: move %zu rebuilt at frame %s differs from the playthrough",
        name.c_str(), k, at.c_str());
}

// A match recorded through the binary and played back from its file: the
// same events at the same match frames, nothing saved by the playback.
static void CheckReplayOf(const std::string& name, const std::vector<std::string>& args) {
  const std::string data = Work(name + "_data"), again = Work(name + "_replay_data");
  std::vector<std::string> rec = {"--headless", "--data-dir", data, "--assets", g_assets,
                                  "--trace", Work(name + "_rec.jsonl")};
  rec.insert(rec.end(), args.begin(), args.end());
  int rc = Run(rec, Work("out.txt"), Work("err.txt"));
  CHECK(rc == 0, "%s: recording exit code %d: %s", name.c_str(), rc, ReadFile(Work("err.txt")).c_str());
  const std::string file = NewestReplay(data);
  CHECK(!file.empty(), "%s: no replay kept", name.c_str());
  if (file.empty()) return;
  rc = Run({"--headless", "--data-dir", again, "--assets", g_assets, "--replay", file, "--frames",
            "200000", "--trace", Work(name + "_play.jsonl")},
           Work("out.txt"), Work("err.txt"));
  CHECK(rc == 0, "%s: playback exit code %d: %s", name.c_str(), rc, ReadFile(Work("err.txt")).c_str());
  const auto recorded = ReadTrace(Work(name + "_rec.jsonl"));
  const auto played = ReadTrace(Work(name + "_play.jsonl"));
  const auto a = MatchEvents(recorded), b = MatchEvents(played);
  CHECK(a.size() > 3, "%s: the recorded match traced %zu events", name.c_str(), a.size());
  size_t same = 0;
  while (same < a.size() && same < b.size() && a[same] == b[same]) ++same;
  CHECK(same == a.size() && same == b.size(), "%s: the playback differs at event %zu: '%s' / '%s'",
        name.c_str(), same, same < a.size() ? a[same].c_str() : "(end)",
        same < b.size() ? b[same].c_str() : "(end)");
  CHECK(Events(played, "save").size() <= 1 && !Exists(again + "/pvspt_f") && !Exists(again + "/pvitemt_f"),
        "%s: the playback saved the record", name.c_str());
  CHECK(!Exists(again + "/replays"), "%s: the playback recorded itself", name.c_str());
  CheckSeekOf(name, file, played);
}

// Each match's own events in a trace, as MatchEvents gives the last one's.
static std::vector<std::vector<std::string>> EachMatchEvents(const std::vector<JsonObject>& all) {
  std::vector<std::vector<std::string>> out;
  std::vector<JsonObject> one;
  for (const JsonObject& e : all) {
    if (e.strings.count("event") && e.strings.at("event") == "match" && !one.empty()) {
      if (auto m = MatchEvents(one); !m.empty()) out.push_back(m);
      one.clear();
    }
    one.push_back(e);
  }
  if (auto m = MatchEvents(one); !m.empty()) out.push_back(m);
  return out;
}

// Frames of the trace's replay events that carry "watched": `what`.
static std::vector<long> WatchedAt(const std::vector<JsonObject>& all, const char* what) {
  std::vector<long> at;
  for (const JsonObject* e : Events(all, "replay"))
    if (e->strings.count("watched") && e->strings.at("watched") == what)
      at.push_back(static_cast<long>(e->numbers.at("frame")));
  return at;
}

// The replay screen through the real binary: a computer-played stage match;
// REPLAY in its result window plays it again to the same events, and the
// title comes back; the stage grid's badge on the cleared stage plays its
// best replay, where the bar's PAUSE, > and < step by move and 4x runs it
// out. Nothing is saved while a replay plays, the record after watching from
// the grid is the record before, and stepping back and forward again shows
// the picture the step forward showed.
static void CheckReplayScreen() {
  // Portrait: REPLAY below the result panel, the daily reward's close badge
  // on the title's first visit, the badge on stage 1's cell, then the bar
  // (seven buttons without sharing: BACK < PAUSE 1x 2x 4x >, 102 apart).
  const char* kRecord = "1100 tap 360 1020\n2300 tap 652 323\n";
  const char* kWatch = "2400 tap 160 322\n2650 tap 258 1246\n2660 tap 666 1246\n";
  const char* kStepBack = "2670 tap 156 1246\n2680 tap 666 1246\n";
  const char* kRunOut = "2700 tap 258 1246\n2710 tap 564 1246\n";
  auto run = [](const std::string& name, const std::string& script, const char* frames, bool trace) {
    std::filesystem::remove_all(Work(name + "_data"));  // every run starts from a first start
    { std::ofstream(Work(name + ".txt")) << script; }
    std::vector<std::string> args = {"--headless", "--data-dir", Work(name + "_data"), "--assets", g_assets,
                                     "--start", "stage,1,1", "--autoplay", "--seed", "5",
                                     "--script", Work(name + ".txt"), "--frames", frames,
                                     "--screenshot", "2690:" + Work(name + ".png")};
    if (trace) args.insert(args.end(), {"--trace", Work(name + ".jsonl")});
    const int rc = Run(args, Work("out.txt"), Work("err.txt"));
    CHECK(rc == 0, "%s: exit code %d: %s", name.c_str(), rc, ReadFile(Work("err.txt")).c_str());
  };
  run("screen", std::string(kRecord) + kWatch + kRunOut, "3700", true);
  run("screen_before", kRecord, "2390", false);
  run("screen_stepped", std::string(kRecord) + kWatch + kStepBack, "2695", false);

  const auto trace = ReadTrace(Work("screen.jsonl"));
  const auto starts = WatchedAt(trace, "start"), overs = WatchedAt(trace, "over");
  CHECK(starts.size() == 2 && overs.size() == 2, "%zu replays started, %zu ended (2 each expected)",
        starts.size(), overs.size());
  const auto matches = EachMatchEvents(trace);
  CHECK(matches.size() >= 3, "%zu matches traced", matches.size());
  if (matches.size() >= 3) {
    const auto &a = matches[0], &b = matches[1];
    size_t same = 0;
    while (same < a.size() && same < b.size() && a[same] == b[same]) ++same;
    CHECK(same == a.size() && same == b.size(), "the replay watched from the result window differs at event %zu: '%s' / '%s'",
          same, same < a.size() ? a[same].c_str() : "(end)", same < b.size() ? b[same].c_str() : "(end)");
  }
  for (size_t i = 0; i < starts.size() && i < overs.size(); ++i) {
    for (const JsonObject* e : Events(trace, "save")) {
      const long f = static_cast<long>(e->numbers.at("frame"));
      CHECK(f < starts[i] || f >= overs[i], "a save at frame %ld while replay %zu played", f, i + 1);
    }
    bool title = false;
    for (const JsonObject* e : Events(trace, "process"))
      title = title || (static_cast<long>(e->numbers.at("frame")) == overs[i] && Num(e, "to") == 2);
    CHECK(title, "the title did not come back when replay %zu ended", i + 1);
  }
  int seeks = 0;
  for (const JsonObject* e : Events(trace, "replay")) seeks += e->numbers.count("seek") ? 1 : 0;
  CHECK(seeks == 1, "the bar's > made %d seeks", seeks);
  // Watched from the grid: the record's files as they were before.
  const char* kFiles[] = {"pvspt_f", "pvitemt_f", "rewards", "newver"};
  for (const char* f : kFiles) {
    const std::string before = ReadFile(Work("screen_before_data/") + f), after = ReadFile(Work("screen_data/") + f);
    CHECK(before == after, "%s changed while the grid's replay played", f);
  }
  CHECK(SameAboveReplayBar(Work("screen.png"), Work("screen_stepped.png")) &&
            ReadFile(Work("screen.png")) == ReadFile(Work("screen_stepped.png")),
        "stepping back a move and forward again shows another picture");

  // Landscape: REPLAY beside the panel; Back leaves the replay at once.
  { std::ofstream(Work("screen_land.txt")) << "1100 tap 1070 580\n1300 back\n"; }
  std::filesystem::remove_all(Work("screen_land_data"));
  int rc = Run({"--headless", "--landscape", "--data-dir", Work("screen_land_data"), "--assets", g_assets,
                "--start", "stage,1,1", "--autoplay", "--seed", "5", "--script", Work("screen_land.txt"),
                "--frames", "1400", "--trace", Work("screen_land.jsonl")},
               Work("out.txt"), Work("err.txt"));
  CHECK(rc == 0, "landscape: exit code %d", rc);
  const auto land = ReadTrace(Work("screen_land.jsonl"));
  const auto ls = WatchedAt(land, "start"), lo = WatchedAt(land, "over");
  CHECK(ls.size() == 1 && lo.size() == 1 && lo[0] == 1300, "landscape: Back did not end the replay at once");
}

static int CheckReplays(int type) {
  if (!Playable(type, "stage," + std::to_string(type) + ",1")) return kSkipped;
  const std::string t = std::to_string(type);
  CheckReplayOf("stage", {"--start", "stage," + t + ",1", "--autoplay", "--seed", "5", "--frames", "5000"});
  if (type <= 5)
    CheckReplayOf("classic", {"--start", "classic," + t, "--autoplay", "--seed", "6", "--frames", "4000"});
  // Every rule set plays versus; the capsules have no classic mode.
  CheckReplayOf("versus", {"--start", "versus," + t + "," + std::to_string(type % 5 + 1) + ",2",
                           "--autoplay", "--seed", "7", "--frames", "6000"});
  // A player's match: the start window and the play by keys.
  {
    std::ofstream f(Work("keys.txt"));
    f << "60 key Return down\n61 key Return up\n";
    const char* keys[] = {"Left", "Right", "Space", "Z", "Down", "X", "A", "S"};
    for (int i = 0; i < 60; ++i)
      f << 200 + i * 41 << " key " << keys[i % 8] << " down\n" << 203 + i * 41 << " key " << keys[i % 8] << " up\n";
  }
  CheckReplayOf("keys", {"--start", "stage," + t + ",1", "--script", Work("keys.txt"), "--seed", "8", "--frames", "3000"});
  return 0;
}

int main(int argc, char** argv) {
  if (argc != 5) {
    fprintf(stderr, "usage: %s CHECK SIXFOLD ASSETS WORKDIR\n", argv[0]);
    return 2;
  }
  std::string check = argv[1];
  g_bin = argv[2];
  g_assets = argv[3];
  g_work = argv[4];
  mkdir(g_work.c_str(), 0755);
  if (check == "trace") CheckTrace();
  else if (check == "process_switch") CheckProcessSwitch();
  else if (check == "screenshot") CheckScreenshot();
  else if (check == "script") CheckScript();
  else if (check == "bad_args") CheckBadArgs();
  else if (check == "help") CheckHelp();
  else if (check == "match_stage") CheckMatchStage();
  else if (check == "match_versus") CheckMatchVersus();
  else if (check == "two_missions") CheckTwoMissions();
  else if (check == "classic_continue") CheckClassicContinue();
  else if (check == "replay_screen") CheckReplayScreen();
  else if (check.rfind("replay_check_", 0) == 0) {
    if (CheckReplays(atoi(check.c_str() + 13)) == kSkipped && g_failures == 0) return kSkipped;
  } else if (check.rfind("stage_check_", 0) == 0) {
    if (CheckStages(atoi(check.c_str() + 12)) == kSkipped && g_failures == 0) return kSkipped;
  } else if (check.rfind("versus_check_", 0) == 0) {
    if (CheckVersusPair(atoi(check.c_str() + 13)) == kSkipped && g_failures == 0) return kSkipped;
  } else if (check.rfind("story_check_", 0) == 0) {
    if (CheckStory(atoi(check.c_str() + 12)) == kSkipped && g_failures == 0) return kSkipped;
  }
  else {
    fprintf(stderr, "unknown check %s\n", check.c_str());
    return 2;
  }
  if (g_failures) fprintf(stderr, "%d check(s) failed\n", g_failures);
  return g_failures ? 1 : 0;
}
