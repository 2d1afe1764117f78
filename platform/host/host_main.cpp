// The command-line program shared by the hosts that have one.
#include "platform/host/host_main.h"

#include <cstdio>
#include <string>

#include "app/application.h"
#include "util/trace.h"

int HostMain(int argc, const char* const* argv, const HostLoops& loops) {
  HostOptions o;
  std::string error;
  if (ParseCommandLine(argc, argv, &o, &error) != 0) {
    fprintf(stderr, "sixfold: %s\n", error.c_str());
    return 2;
  }
  if (o.help) {
    fputs(UsageText(), stdout);
    return 0;
  }
  if (o.version) {
    printf("sixfold %s\n", SIXFOLD_VERSION);
    return 0;
  }
  HostLoop loop = o.headless ? loops.headless : loops.window;
  if (!loop) {
    fprintf(stderr, "sixfold: this build has no %s mode\n", o.headless ? "headless" : "window");
    return 2;
  }
  HostRunner runner;
  int rc = runner.Prepare(o, &error);
  if (rc != 0) {
    fprintf(stderr, "sixfold: %s\n", error.c_str());
    return rc;
  }
  HostOptions shaped = o;
  runner.ReplayShape(&shaped);
  rc = loop(shaped, runner);
  AppEnd();
  // A trace that could not be written fails the run, so a tool reading it
  // does not take a silent, empty trace for success.
  return rc == 0 && TraceWriteFailed() ? 1 : rc;
}

void PrintMissedScreenshots(const HostRunner& runner) {
  for (const auto& f : runner.MissedScreenshots())
    fprintf(stderr, "sixfold: the run ended before the frame of screenshot %s\n", f.c_str());
}
