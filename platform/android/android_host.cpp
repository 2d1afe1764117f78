// The Android host's surface step; the rest of its callbacks map one to one
// onto the host API.
#include "platform/android/android_host.h"

#include "app/application.h"
#include "media/engine/engine.h"

bool AndroidSurfaceCreated(int width, int height) {
  static bool started = false;
  // A re-created context needs a GL restore, not a second start.
  if (started) return true;
  engine::Renderer::Init(engine::CreateGles2Device());
  engine::SetAudio(engine::CreateSilentAudio());
  started = AppStart(width, height);
  return started;
}
