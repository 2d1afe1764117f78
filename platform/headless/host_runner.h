// HostRunner: what the desktop window and the headless host share: files,
// seed and trace set-up, start-up, one frame of the game with scripted input
// and screenshots, and the simulated clock.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bridge/host_services.h"
#include "platform/desktop/options.h"
#include "platform/headless/script.h"

// Key events (keyboard, gamepad, scripts) go here; the match controls hook
// in later. Names are SDL key names ("Left", "Space", "Z").
using KeyHook = void (*)(const char* name, bool down);
void SetKeyHook(KeyHook hook);
void SendKey(const char* name, bool down);

// Host services of the desktop and headless hosts: the surface size, ads
// traced instead of shown, the game service kept locally (signed in).
class LocalHostServices : public HostServices {
 public:
  int surfaceW = 720, surfaceH = 1280;
  std::string PhoneSize() override;
  void SetAdMob(int code) override;
  int ReadyGoogle() override { return 1; }
};

class HostRunner {
 public:
  HostRunner() = default;
  ~HostRunner();

  // Asset root, data directory, seed, trace, script. 0 on success, else the
  // exit code (2 for bad values) with a message in *error.
  int Prepare(const HostOptions& options, std::string* error);
  // Starts the game on a surface of w x h pixels (after the renderer is up).
  bool Start(int w, int h);
  // A new surface size: an orientation change.
  void Resize(int w, int h);
  // One frame: scripted events of this frame, draw, screenshots, clock.
  // A window host swaps after it returns, so screenshots see the back buffer.
  void Frame();
  // Frames run so far.
  long FrameIndex() const;
  bool Done() const;  // --frames reached
  // Screenshots that were asked for but whose frame never came.
  std::vector<std::string> MissedScreenshots() const;
  bool WantsPixels() const;  // any screenshot asked for (needs real GL)

  // Window hosts move the window instead; the default resizes the surface.
  std::function<void(int, int)> onScriptResize;

  // Logical pixels to the engine's touch coordinates (origin bottom left).
  static void LogicalToEngine(int x, int y, float* ex, float* ey);

  int surfaceW() const { return host_.surfaceW; }
  int surfaceH() const { return host_.surfaceH; }

 private:
  void ApplyEvent(const ScriptEvent& e);
  void TakeScreenshot(const std::string& file);

  HostOptions options_;
  LocalHostServices host_;
  std::vector<ScriptEvent> script_;
  size_t nextEvent_ = 0;
  std::vector<bool> shotTaken_;
  bool simulatedClock_ = false;
  int64_t clockStart_ = 0;
  FILE* traceFile_ = nullptr;
};
