/*
 * Gives the renderer an offscreen framebuffer to draw into, then reads finished pixels back with
 * glReadPixels and writes them into SDL's window surface. Start must succeed first, with the GL
 * context current, and it leaves the framebuffer bound. Present and StalePixels read whichever
 * framebuffer is bound, so that binding has to hold when they run. Start and Resize both go
 * through Allocate, which marks the next Present as a full copy because a new texture holds no
 * earlier frame.
 */
#include "platform/desktop/window_copy.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cstring>

namespace {

// Matches whole words in the space-separated list, so a longer extension that merely begins with
// the name does not count; the search then goes on past that partial hit.
bool HasExtension(const char* list, const char* name) {
  if (!list) return false;
  const size_t n = std::strlen(name);
  for (const char* p = std::strstr(list, name); p; p = std::strstr(p + n, name))
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == 0)) return true;
  return false;
}

}  // namespace

PresentMode PresentModeFromEnv(const char* value) {
  if (value && std::strcmp(value, "swap") == 0) return PresentMode::kSwap;
  if (value && std::strcmp(value, "copy") == 0) return PresentMode::kCopy;
  return PresentMode::kAuto;
}

// Searches for substrings because drivers add details such as versions around the name. A null
// string counts as no software rasteriser.
bool SoftwareRenderer(const char* renderer) {
  if (!renderer) return false;
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "SwiftShader"})
    if (std::strstr(renderer, name)) return true;
  return false;
}

// The GL context must still be current here. Zero names are skipped, which covers an object that
// never started.
WindowCopy::~WindowCopy() {
  if (colour_) glDeleteTextures(1, &colour_);
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
}

bool WindowCopy::Start(SDL_Window* window, int w, int h) {
  window_ = window;
  const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  // The rasteriser's own layout is also the window's (XRGB in memory as
  // B, G, R, X): drawing is cheaper and the read-back a plain copy.
  bgra_ = HasExtension(ext, "GL_EXT_texture_format_BGRA8888") &&
          HasExtension(ext, "GL_EXT_read_format_bgra");
  // The surface is asked for first, so a window without one costs no GL objects. On failure the
  // default framebuffer is bound again, leaving the caller free to draw to the window as usual.
  if (!SDL_GetWindowSurface(window) || !Allocate(w, h)) {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    fbo_ = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return false;
  }
  return true;
}

bool WindowCopy::Resize(int w, int h) {
  if (w == w_ && h == h_) return true;
  return Allocate(w, h);
}

// Replaces the colour texture, or on failure keeps the old one attached with w_ and h_ unchanged,
// so a refused resize leaves the previous target usable.
bool WindowCopy::Allocate(int w, int h) {
  if (w <= 0 || h <= 0) return false;
  if (!fbo_) glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  // The new texture is made before the old one goes, so its name differs:
  // the renderer tells a lost frame by its target's name and size.
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  const GLenum format = bgra_ ? GL_BGRA_EXT : GL_RGBA;
  // GLES2 wants the internal format and the pixel format to be the same, hence one variable for
  // both.
  glTexImage2D(GL_TEXTURE_2D, 0, format, w, h, 0, format, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t, 0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    glDeleteTextures(1, &t);
    if (colour_) glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    return false;
  }
  if (colour_) glDeleteTextures(1, &colour_);
  colour_ = t;
  w_ = w, h_ = h;
  whole_ = true;
  return true;
}

void WindowCopy::Present(const engine::FramePart* parts, int count, int offsetX, int offsetY) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);  // anew after a resize
  if (!surface || !fbo_) return;
  engine::FramePart all = {0, 0, w_, h_};
  // The substitute part is already in target coordinates and includes the bars, so the letterbox
  // offset must not be added again.
  if (whole_) parts = &all, count = 1, offsetX = offsetY = 0;
  rects_.clear();
  // The read-back's bytes in memory order; the window's formats are words.
  const Uint32 from = bgra_ ? SDL_PIXELFORMAT_BGRA32 : SDL_PIXELFORMAT_RGBA32;
  const bool same = bgra_ && SDL_BYTEORDER == SDL_LIL_ENDIAN &&
                    (surface->format->format == SDL_PIXELFORMAT_RGB888 ||
                     surface->format->format == SDL_PIXELFORMAT_ARGB8888);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  for (int i = 0; i < count; ++i) {
    // Clipped to both the target and the window's surface.
    const int x0 = std::max(0, parts[i].x + offsetX), y0 = std::max(0, parts[i].y + offsetY);
    const int x1 = std::min({w_, surface->w, parts[i].x + offsetX + parts[i].w});
    const int y1 = std::min(h_, parts[i].y + offsetY + parts[i].h);
    // Flips the part to top-down rows. With h_ 100, a part from y 10 to 30 becomes rows 70 to 90;
    // on a surface only 80 high, bottom is 80 and the read starts at GL row 20.
    const int top = std::max(0, h_ - y1), bottom = std::min(surface->h, h_ - y0);
    if (x1 <= x0 || bottom <= top) continue;
    const int pw = x1 - x0, ph = bottom - top;
    const size_t row = size_t(pw) * 4;
    rows_.resize(row * size_t(ph));
    glReadPixels(x0, h_ - bottom, pw, ph, bgra_ ? GL_BGRA_EXT : GL_RGBA, GL_UNSIGNED_BYTE,
                 rows_.data());
    // GL rows run bottom up, the window's top down.
    for (int y = 0; y < ph; ++y) {
      const uint8_t* src = rows_.data() + row * size_t(ph - 1 - y);
      uint8_t* dst = static_cast<uint8_t*>(surface->pixels) + size_t(top + y) * surface->pitch +
                     size_t(x0) * surface->format->BytesPerPixel;
      // Rows are converted singly because the vertical flip rules out one call for the block. The
      // plain copy is valid only where both sides hold B, G, R and a fourth byte in memory.
      if (same) std::memcpy(dst, src, row);
      else SDL_ConvertPixels(pw, 1, from, src, int(row), surface->format->format, dst, surface->pitch);
    }
    rects_.push_back({x0, top, pw, ph});
  }
  if (!rects_.empty()) SDL_UpdateWindowSurfaceRects(window_, rects_.data(), int(rects_.size()));
  // Cleared only here, so an early return for a missing surface still leaves the full copy owed.
  whole_ = false;
}

// Meant for after a Present and before the next drawing, while the target still holds the frame
// shown. A larger surface is accepted, but its extra area is not compared.
long WindowCopy::StalePixels() {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface || !fbo_ || surface->w < w_ || surface->h < h_ ||
      surface->format->BytesPerPixel != 4)
    return -1;
  std::vector<uint8_t> frame(size_t(w_) * h_ * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, w_, h_, bgra_ ? GL_BGRA_EXT : GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
  // An error still pending from earlier GL calls also ends up here as -1.
  if (glGetError() != GL_NO_ERROR) return -1;
  long stale = 0;
  for (int y = 0; y < h_; ++y) {
    const uint8_t* f = frame.data() + size_t(h_ - 1 - y) * w_ * 4;
    const uint8_t* row = static_cast<const uint8_t*>(surface->pixels) + size_t(y) * surface->pitch;
    for (int x = 0; x < w_; ++x, f += 4) {
      Uint8 r, g, b;
      SDL_GetRGB(reinterpret_cast<const Uint32*>(row)[x], surface->format, &r, &g, &b);
      // Green is the second byte in either layout; only red and blue trade places.
      const Uint8 fr = bgra_ ? f[2] : f[0], fb = bgra_ ? f[0] : f[2];
      if (r != fr || g != f[1] || b != fb) ++stale;
    }
  }
  return stale;
}
