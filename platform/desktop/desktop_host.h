// The sixfold host: command line, then either an SDL2 window with a GLES2
// context or a headless run (null renderer, or offscreen GL for screenshots).
#pragma once

// The whole program; returns the exit code (0 done, 1 failure, 2 bad usage).
int RunDesktop(int argc, char** argv);

// The largest rectangle of the logical screen's aspect (9:16 or 16:9,
// following the window's shape) centred in a window; y counts from the top.
struct Letterbox {
  int x, y, w, h;
};
Letterbox ComputeLetterbox(int windowW, int windowH);
