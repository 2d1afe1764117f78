// Runs the headless game many times in parallel, each run in a fresh data
// directory under one temporary root (removed afterwards), bounded by a wall
// time per process, and hands back each run's exit and trace summary.
#pragma once
#include <string>
#include <vector>

#include "trace_reader.h"

namespace balance {

struct Job {
  std::vector<std::string> args;  // game arguments, without the headless, data and trace ones
};

// How a run ended, as the process saw it.
enum class Exit {
  kNormal,   // exit code 0
  kRefused,  // the game refused its command line (exit code 2)
  kFailed,   // another exit code, or a signal
  kTimedOut  // killed after the wall-time limit
};

struct JobResult {
  Exit exit = Exit::kFailed;
  int code = -1;          // exit code or signal number
  std::string message;    // the first line of the game's stderr
  RunSummary summary;
};

struct RunOptions {
  std::string game;          // the sixfold binary
  std::string assets;        // --assets, empty for the game's default
  int parallel = 1;
  int timeoutSeconds = 120;  // per process
  bool keep = false;         // keep the run directories (their path is printed)
  bool progress = false;     // a progress line on stderr
  // Stop a run shortly after its trace shows a result window: what follows
  // is the result screen idling to the frame limit, most of a run's cost.
  bool stopAtResult = true;
};

// Runs every job; results in job order. False (with `error`) when nothing
// could be run at all (no temporary directory, no binary).
bool RunJobs(const std::vector<Job>& jobs, const RunOptions& options,
             std::vector<JobResult>* results, std::string* error);

}  // namespace balance
