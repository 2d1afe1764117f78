// The Android host's steps: directories, the surface start, the frame and
// the queued callbacks, plus the offscreen target a desktop JVM host renders
// into.
#include "platform/android/android_host.h"

#include <vector>

#include "app/application.h"
#include "media/engine/engine.h"

namespace {

bool s_started = false;
engine::OffscreenContext* s_offscreen = nullptr;

bool SizeOk(int w, int h) { return w >= 1 && h >= 1 && w <= 16384 && h <= 16384; }

}  // namespace

void AndroidSetDirs(const std::string& assets, const std::string& data) {
  if (s_started) return;
  if (!assets.empty()) engine::SetAssetRoot(assets);
  if (!data.empty()) engine::SetWritablePath(data);
}

bool AndroidSurfaceCreated(int width, int height) {
  // A re-created context needs a GL restore, not a second start.
  if (s_started) return true;
  if (!SizeOk(width, height)) width = 720, height = 1280;
  engine::Renderer::Init(engine::CreateGles2Device());
  engine::SetAudio(engine::CreateSilentAudio());
  s_started = AppStart(width, height);
  // Start-up lays out the portrait design; the surface may be landscape.
  if (s_started) AppResize(width, height);
  return s_started;
}

bool AndroidFrame() {
  if (!s_started) return true;
  AppFrame();
  return !AppExitRequested();
}

void AndroidPost(HostEventKind kind, int a, int b, float x, float y) {
  AppPostHostEvent(kind, a, b, x, y);
}

bool AndroidOffscreen(int width, int height) {
  if (!SizeOk(width, height)) return false;
  if (s_offscreen && s_offscreen->Valid())
    return s_offscreen->Resize(width, height) && s_offscreen->MakeCurrent();
  delete s_offscreen;
  s_offscreen = new engine::OffscreenContext();
  if (!s_offscreen->Create(width, height)) {
    delete s_offscreen;
    s_offscreen = nullptr;
    return false;
  }
  return true;
}

bool AndroidScreenshot(const std::string& path) {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!engine::Renderer::ReadPixels(&rgba, &w, &h) || w <= 0 || h <= 0) return false;
  return engine::WritePng(path.c_str(), w, h, rgba.data());
}

void AndroidSimulatedClock(int fps) { AppUseSimulatedClock(fps); }
