// The desktop host: an SDL2 window with a GLES2 context, the game drawn in
// the largest letterbox of the logical screen's aspect; mouse, touch,
// keyboard and gamepad input; SDL2_mixer sound when there is a device.
#pragma once

#include "platform/host/host_runner.h"
#include "platform/host/letterbox.h"
#include "platform/host/options.h"

// Opens the window and runs a prepared runner until the window closes,
// --frames is reached or the game quits; the exit code (1 when no window).
int RunWindow(const HostOptions& options, HostRunner& runner);

