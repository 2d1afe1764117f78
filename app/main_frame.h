// MainFrame: start-up (the singletons in their fixed order, the first loads),
// the per-frame loop, touch routing into logical coordinates, the process
// switch and the orientation switch. All of its state is in the frame globals
// (app/app_globals.h); it runs on the game thread only.
#pragma once

#include "app/process.h"

// One touch as the engine reports it: design pixels, origin bottom left.
struct FrameTouch {
  int id;
  float x, y;
};

class MainFrame {
 public:
  // Creates the frame and runs Initialize; null if the frame cannot run
  // (no renderer).
  static MainFrame* create();

  // Start-up steps: singletons, shared loads, save data, the logo process.
  // Singletons that already exist are kept, so a second call is harmless.
  void Initialize();

  // The per-frame loop: process, draw, popups, busy overlay, banner, the
  // pending process switch, the frame counter.
  void draw();

  void TouchesBegan(const FrameTouch* touches, int count);
  void TouchesMoved(const FrameTouch* touches, int count);
  void TouchesEnded(const FrameTouch* touches, int count);

  // Which object a process switch creates for a state; null keeps the
  // current object. Tests install fakes here; null restores the default.
  static void SetProcessFactory(ProcessFactory factory);
  static IProcess* CreateProcess(int state);

  // Asked before each process switch: false holds the switch for this
  // frame (a host whose files arrive late has not got the next process's
  // yet). Null: switches never wait.
  static void SetSwitchGate(bool (*gate)(int state));
};

extern MainFrame* g_MainFrame;

// Orientation switch for a new surface size in pixels. Sizes that are not
// positive are ignored (the last good size stays).
void ChangeMode(int width, int height);

// Achievement banner rules, for frame k of the banner and achievement n.
int AchieveBannerX(int k);
int AchieveIconFrame(int n);

// Replaces the current process with `proc` at once (no Free/Init calls) and
// deletes the old one; for tests and benchmarks that need a known process.
void ReplaceProcessNow(IProcess* proc, int state);
