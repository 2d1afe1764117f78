// The program of a host with a command line: parse it, answer --help and
// --version, prepare the runner, then hand over to the window or headless
// loop. The executable names its loops; neither loop knows the other.
#pragma once

#include "platform/host/host_runner.h"
#include "platform/host/options.h"

// A host's run from a prepared runner to the end; returns the exit code.
using HostLoop = int (*)(const HostOptions& options, HostRunner& runner);

struct HostLoops {
  HostLoop window = nullptr;    // null: this build has no window
  HostLoop headless = nullptr;  // null: this build has no headless run
};

// The whole program; returns the exit code (0 done, 1 failure, 2 bad usage).
int HostMain(int argc, const char* const* argv, const HostLoops& loops);

// Reports the screenshots whose frame never came, one line each on stderr.
void PrintMissedScreenshots(const HostRunner& runner);
