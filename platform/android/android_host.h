// The Android host's steps in plain C++ over the host API. The JNI exports
// of HostRenderer and HostActivity (jni_exports.cpp) forward to these; the
// host's callbacks are only queued here and run at the start of the next
// frame on the GL thread.
#pragma once
#include <string>

#include "bridge/host_events.h"

// HostRenderer.nativeSetDirs: the unpacked assets and the writable directory.
// Before nativeInit; later calls are ignored once the game runs.
void AndroidSetDirs(const std::string& assets, const std::string& data);
// HostRenderer.nativeInit: the GL surface was created. The first time the
// GLES2 device and audio are set up and the game starts; false when it
// cannot. A later call (the context was re-created) starts nothing again.
// A size outside 1..16384 starts at 720 x 1280.
bool AndroidSurfaceCreated(int width, int height);
// HostRenderer.nativeRender: one frame; false once the game is finishing
// (the host then finishes its activity).
bool AndroidFrame();
// Every other callback: queued for the next frame.
void AndroidPost(HostEventKind kind, int a = 0, int b = 0, float x = 0, float y = 0);

// Only a desktop JVM host (no GL surface of its own) uses these.
// An offscreen GLES2 target of w x h, current on the calling thread (created,
// or resized to follow an orientation change).
bool AndroidOffscreen(int width, int height);
// The last frame as a PNG.
bool AndroidScreenshot(const std::string& path);
// The game's clock follows the frames at `fps` (0: the wall clock).
void AndroidSimulatedClock(int fps);
