// Presenting a frame by copying its changed parts into the window, for a
// software rasteriser: its swap sends the whole window to the X server each
// frame, while the frame is drawn into memory that a read-back only copies.
#pragma once
#include <SDL.h>

#include <vector>

#include "media/engine/engine.h"

// How the desktop window presents: "swap" (the GL swap), "copy" (frames
// drawn offscreen, the changed parts copied into the window), or "auto"
// (copy on a software rasteriser, swap on a GPU). SIXFOLD_PRESENT in the
// environment chooses; auto when unset or unknown.
enum class PresentMode { kSwap, kCopy, kAuto };
PresentMode PresentModeFromEnv(const char* value);
// Whether a GL_RENDERER string names a software rasteriser.
bool SoftwareRenderer(const char* renderer);

class WindowCopy {
 public:
  ~WindowCopy();
  // Binds a framebuffer of the window's size for the frames to be drawn
  // into; false (nothing bound) when the driver or the window cannot.
  bool Start(SDL_Window* window, int w, int h);
  // A new window size: a new target (the frame is drawn whole again).
  bool Resize(int w, int h);
  // Copies the parts of the frame that changed (frame pixels, origin bottom
  // left, moved by the letterbox's left and bottom offset) into the window;
  // everything when the window lost what it showed.
  void Present(const engine::FramePart* parts, int count, int offsetX, int offsetY);
  void CopyWholeNext() { whole_ = true; }
  // Pixels where the window's image differs from the frame (colour only):
  // 0 unless a changed part was missed. -1 when either cannot be read.
  long StalePixels();

 private:
  bool Allocate(int w, int h);
  SDL_Window* window_ = nullptr;
  unsigned fbo_ = 0, colour_ = 0;
  bool bgra_ = false;  // the target and the read-back in the window's byte order
  int w_ = 0, h_ = 0;
  bool whole_ = true;
  std::vector<uint8_t> rows_;
  std::vector<SDL_Rect> rects_;
};
