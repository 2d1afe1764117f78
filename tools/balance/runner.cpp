// fork/exec of the game with a wall-time watch; an interrupt kills the runs
// this tool started and removes their directories.
#include "runner.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

namespace balance {

namespace {

// Runs the jobs as child processes, at most `parallel` at once, from a single polling loop.
// RunJobs starts a child through Spawn and files it in a map by pid; while no child has exited, it
// checks deadlines and lets SawResult follow each trace. A child that is killed stays in the map
// until waitpid reports it, and only then are its stderr and trace read and its directory removed.
// The interrupt flag is the one piece of state shared with the signal handler: it stops new starts
// and has the loop kill what is still running.
volatile sig_atomic_t s_interrupted = 0;
// Just sets a flag, since little else may be done inside a signal handler; the loop in RunJobs
// does the killing and the cleanup.
void OnInterrupt(int) { s_interrupted = 1; }

// A clear or a win is followed by its "result" line (the stars); a run is
// stopped once that is written, or this long after the window when it never
// comes. A loaded machine can hold the game back for tens of milliseconds.
constexpr auto kResultGrace = std::chrono::seconds(2);

// One live child, kept in the map of RunJobs under its pid. `killed` and `stopped` both mean that
// SIGKILL was sent; which one is set decides how the exit is reported.
struct Running {
  size_t job;
  std::string dir;
  std::chrono::steady_clock::time_point deadline;
  bool killed = false;
  bool stopped = false;  // killed after its result, on purpose
  // Incremental reading of the trace, for the result window.
  long offset = 0;
  std::string partial;
  bool ended = false;      // a result window was written
  bool complete = false;   // and so was everything the tables read of it
  bool stars = false;      // a "result" line was written
  std::chrono::steady_clock::time_point endSeen;
};

// Reads what the run added to its trace since the last look; true once a
// result window and, after a clear or a win, its stars have been written.
bool SawResult(Running& run) {
  if (run.complete) return true;
  FILE* f = fopen((run.dir + "/trace.jsonl").c_str(), "rb");
  // The game may not have created its trace yet, so this means "not so far" and the next poll
  // tries again.
  if (!f) return false;
  if (fseek(f, run.offset, SEEK_SET) == 0) {
    char buf[8192];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) {
      // Advancing by the bytes read lets the next poll resume here instead of rereading the whole
      // trace.
      run.offset += static_cast<long>(n);
      run.partial.append(buf, n);
    }
  }
  fclose(f);
  size_t start = 0, nl;
  TraceEvent e;
  while ((nl = run.partial.find('\n', start)) != std::string::npos) {
    const std::string line = run.partial.substr(start, nl - start);
    start = nl + 1;
    const bool window = line.find("\"window\"") != std::string::npos;
    // A cheap text test that spares most other events the full parse; the parsed event name still
    // decides below.
    if (!window && line.find("\"result\"") == std::string::npos) continue;
    if (!ParseTraceLine(line, &e)) continue;
    if (e.Text("event") == "result") {
      run.stars = true;
      continue;
    }
    const long long type = e.Number("type");
    // The first result window counts; a later one must not restart the grace period by moving
    // endSeen.
    if (run.ended || e.Text("event") != "window") continue;
    if (type == kClearWindow || type == kWinWindow || type == kGameOverWindow || type == kLoseWindow) {
      run.ended = true;
      run.endSeen = std::chrono::steady_clock::now();
      // Losses write no stars.
      if (type == kGameOverWindow || type == kLoseWindow) run.stars = true;
    }
  }
  // Drops the finished lines and keeps an unfinished tail, so a line caught half-written is parsed
  // once its newline arrives.
  run.partial.erase(0, start);
  run.complete = run.ended && run.stars;
  return run.complete;
}

std::string FirstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  if (line.size() > 300) line.resize(300);
  return line;
}

// Returns the child's pid, or -1 when fork fails. Stdout is discarded and stderr goes to errPath,
// where RunJobs later finds the message.
pid_t Spawn(const std::string& game, const std::vector<std::string>& args, const std::string& errPath) {
  // Built before the fork, so the child needs no allocation between fork and execv. The pointers
  // borrow from game and args, which outlive the call.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(game.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid != 0) return pid;
  const int out = open("/dev/null", O_WRONLY);
  const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out >= 0) dup2(out, 1);
  if (err >= 0) dup2(err, 2);
  execv(game.c_str(), argv.data());
  // Reached only if execv fails. _exit skips the parent's exit handlers and buffered output, and
  // code 127 is then reported as kFailed.
  _exit(127);
}

}  // namespace

bool RunJobs(const std::vector<Job>& jobs, const RunOptions& options,
             std::vector<JobResult>* results, std::string* error) {
  results->assign(jobs.size(), JobResult());
  if (access(options.game.c_str(), X_OK) != 0) {
    *error = "no game binary at " + options.game + " (give --game)";
    return false;
  }
  const char* tmp = getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/balance.XXXXXX";
  // mkdtemp writes the final name over the X characters, so it needs a writable, null-terminated
  // copy.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data())) {
    *error = "cannot make a temporary directory from " + pattern;
    return false;
  }
  const std::string root = buffer.data();
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  struct sigaction oldInt {}, oldTerm {};
  sigaction(SIGINT, &action, &oldInt);
  sigaction(SIGTERM, &action, &oldTerm);

  const int parallel = options.parallel < 1 ? 1 : options.parallel;
  std::map<pid_t, Running> running;
  size_t next = 0, done = 0;
  // After an interrupt nothing new starts, but the loop goes on until each child has been killed
  // and reaped; otherwise the root could be removed under a live run.
  while ((next < jobs.size() && !s_interrupted) || !running.empty()) {
    while (!s_interrupted && next < jobs.size() && static_cast<int>(running.size()) < parallel) {
      const std::string dir = root + "/run" + std::to_string(next);
      std::error_code ec;
      std::filesystem::create_directories(dir + "/data", ec);
      std::vector<std::string> args = {"--headless", "--data-dir", dir + "/data", "--trace",
                                       dir + "/trace.jsonl"};
      if (!options.assets.empty()) args.insert(args.end(), {"--assets", options.assets});
      args.insert(args.end(), jobs[next].args.begin(), jobs[next].args.end());
      const pid_t pid = Spawn(options.game, args, dir + "/err.txt");
      // The result keeps its default kFailed exit and gets a message; counting it as done lets the
      // remaining jobs go on.
      if (pid < 0) {
        (*results)[next].message = "fork failed";
        ++next;
        ++done;
        continue;
      }
      Running& run = running[pid];
      run.job = next;
      run.dir = dir;
      run.deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.timeoutSeconds);
      ++next;
    }
    int status = 0;
    const pid_t pid = waitpid(-1, &status, WNOHANG);
    // No child has exited, so this pass checks the live ones and then sleeps 5 ms. After a reap
    // the sleep is skipped, so a free slot is refilled at once.
    if (pid <= 0) {
      const auto now = std::chrono::steady_clock::now();
      for (auto& [child, run] : running) {
        if (run.killed || run.stopped) continue;
        // Tested before the result, so a run past its deadline counts as timed out even if its
        // result has just been written.
        if (now > run.deadline || s_interrupted) {
          kill(child, SIGKILL);
          run.killed = true;
        } else if (options.stopAtResult && (SawResult(run) || (run.ended && now - run.endSeen > kResultGrace))) {
          kill(child, SIGKILL);
          run.stopped = true;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    auto it = running.find(pid);
    if (it == running.end()) continue;
    // A copy, because erase destroys the entry. The pid has to leave the map, as the system may
    // give it to a later child.
    const Running run = it->second;
    running.erase(it);
    JobResult& r = (*results)[run.job];
    // Must come before the status tests: a stopped run died from SIGKILL and would otherwise be
    // reported as a failure.
    if (run.stopped) {
      r.exit = Exit::kNormal;
      r.code = 0;
    } else if (run.killed) {
      r.exit = Exit::kTimedOut;
      r.code = SIGKILL;
    } else if (WIFEXITED(status)) {
      r.code = WEXITSTATUS(status);
      r.exit = r.code == 0 ? Exit::kNormal : r.code == 2 ? Exit::kRefused : Exit::kFailed;
    } else {
      r.exit = Exit::kFailed;
      r.code = WIFSIGNALED(status) ? WTERMSIG(status) : -1;
    }
    // Both files have to be read before the directory is removed below. The summary comes from the
    // whole trace, independent of what SawResult has read.
    r.message = FirstLine(run.dir + "/err.txt");
    r.summary = SummariseTraceFile(run.dir + "/trace.jsonl");
    if (!options.keep) {
      std::error_code ec;
      std::filesystem::remove_all(run.dir, ec);
    }
    ++done;
    if (options.progress) fprintf(stderr, "\r%zu/%zu runs", done, jobs.size());
  }
  if (options.progress) fprintf(stderr, "\n");
  // Puts back the caller's handlers once no child is left to clean up.
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGTERM, &oldTerm, nullptr);
  if (options.keep) {
    fprintf(stderr, "run directories kept in %s\n", root.c_str());
  } else {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  if (s_interrupted) {
    *error = "interrupted";
    return false;
  }
  return true;
}

}  // namespace balance
