// HostRunner: what the desktop window and the headless host share: files,
// seed and trace set-up, the command line's match start, start-up, one frame
// of the game with scripted input and screenshots, and the simulated clock.
// It reaches the game only through the host API (app/application.h).
#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/host/local_host_services.h"
#include "platform/host/options.h"
#include "platform/host/script.h"

class HostRunner {
 public:
  HostRunner() = default;
  ~HostRunner();
  HostRunner(const HostRunner&) = delete;
  HostRunner& operator=(const HostRunner&) = delete;

  // Asset root, data directory, seed, trace, script, match start. 0 on
  // success, else the exit code (2 for bad values) with a message in *error.
  int Prepare(const HostOptions& options, std::string* error);
  // Starts the game on a surface of w x h pixels (after the renderer is up).
  bool Start(int w, int h);
  // A new surface size: an orientation change.
  void Resize(int w, int h);
  // The window was minimised or restored: the background and foreground
  // transitions, and the host's video countdown waits meanwhile.
  void SetMinimised(bool minimised);
  // One frame: scripted events of this frame, draw, screenshots, clock.
  // A window host swaps after it returns, so screenshots see the back buffer.
  void Frame();
  // Frames run so far.
  long FrameIndex() const;
  // --frames reached, or the game asked to quit.
  bool Done() const;
  // Screenshots that were asked for but whose frame never came.
  std::vector<std::string> MissedScreenshots() const;
  bool WantsPixels() const;
  // A --replay run takes the orientation its match was recorded in.
  void ReplayShape(HostOptions* o) const;  // any screenshot asked for (needs real GL)

  // Window hosts move the window instead; the default resizes the surface.
  std::function<void(int, int)> onScriptResize;

  // The whole picture a screenshot shows when the game is letterboxed in a
  // larger surface (0 x 0: the game's own surface).
  void SetPictureSize(int w, int h) { pictureW_ = w, pictureH_ = h; }

  int surfaceW() const { return host_.surfaceW; }
  const LocalHostServices& services() const { return host_; }
  int surfaceH() const { return host_.surfaceH; }

 private:
  void ApplyEvent(const ScriptEvent& e);
  void TakeScreenshot(const std::string& file);

  HostOptions options_;
  LocalHostServices host_;
  std::vector<ScriptEvent> script_;
  size_t nextEvent_ = 0;
  std::vector<bool> shotTaken_;
  FILE* traceFile_ = nullptr;
  int pictureW_ = 0, pictureH_ = 0;
  bool minimised_ = false;
  int replayW_ = 0, replayH_ = 0;
};
