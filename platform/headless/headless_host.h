// The headless host: no window and no sound. The null renderer, or real GL
// offscreen (EGL surfaceless) when a screenshot is asked for; frames run as
// fast as they can on the simulated clock, or paced with --real-time.
#pragma once

#include "platform/host/host_runner.h"
#include "platform/host/options.h"

// Runs a prepared runner to --frames or the game's exit; the exit code.
int RunHeadless(const HostOptions& options, HostRunner& runner);
