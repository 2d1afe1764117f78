// A GLES2 context without a window: EGL on Mesa's surfaceless platform, no
// surface at all, rendering into a framebuffer object. Screenshots in
// headless runs and the pixel tests use it.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstring>

#include "media/engine/engine.h"

#ifndef EGL_PLATFORM_SURFACELESS_MESA
#define EGL_PLATFORM_SURFACELESS_MESA 0x31DD
#endif

namespace engine {
namespace {

bool HasExtension(const char* list, const char* name) {
  if (!list) return false;
  const size_t n = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n)
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}

constexpr int kMaxSide = OffscreenContext::kMaxSide;

}  // namespace

bool OffscreenContext::Create(int w, int h) {
  Destroy();
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return false;
  const char* clientExt = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!HasExtension(clientExt, "EGL_MESA_platform_surfaceless")) return false;

  EGLDisplay dpy = EGL_NO_DISPLAY;
  auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay)
    dpy = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (dpy == EGL_NO_DISPLAY) return false;
  EGLint major = 0, minor = 0;
  if (!eglInitialize(dpy, &major, &minor)) return false;
  // The display is left initialised on failure and at Destroy: it is shared
  // by every context of the process, and terminating it would kill them.
  if (!HasExtension(eglQueryString(dpy, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) return false;
  if (!eglBindAPI(EGL_OPENGL_ES_API)) return false;

  const EGLint attrs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, EGL_DONT_CARE,
                          EGL_NONE};
  EGLConfig config = nullptr;
  EGLint n = 0;
  if (!eglChooseConfig(dpy, attrs, &config, 1, &n) || n < 1) return false;
  const EGLint ctxAttrs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  EGLContext ctx = eglCreateContext(dpy, config, EGL_NO_CONTEXT, ctxAttrs);
  if (ctx == EGL_NO_CONTEXT) return false;
  if (!eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx)) {
    eglDestroyContext(dpy, ctx);
    return false;
  }
  display_ = dpy;
  context_ = ctx;
  if (!Allocate(w, h)) {
    Destroy();
    return false;
  }
  return true;
}

// (Re)creates the colour target. BGRA first where the driver takes it as a
// render target: it is the software rasteriser's own layout, where opaque
// and untextured draws are several times cheaper than into RGBA; then an
// RGBA8 renderbuffer, else an RGBA texture, which GLES2 always allows.
// The channel order changes no value; read-back converts to RGBA.
bool OffscreenContext::Allocate(int w, int h) {
  if (!fbo_) glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  auto drop = [this] {
    if (!colour_) return;
    if (colourIsTexture_) {
      glDeleteTextures(1, &colour_);
    } else {
      glDeleteRenderbuffers(1, &colour_);
    }
    colour_ = 0;
  };
  auto texture = [&](GLenum format) {
    colourIsTexture_ = true;
    glGenTextures(1, &colour_);
    glBindTexture(GL_TEXTURE_2D, colour_);
    glTexImage2D(GL_TEXTURE_2D, 0, format, w, h, 0, format, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  };
  drop();
  bool ok = false;
  if (HasExtension(ext, "GL_EXT_texture_format_BGRA8888")) {
    ok = texture(GL_BGRA_EXT);
    if (!ok) drop();
  }
  if (!ok && HasExtension(ext, "GL_OES_rgb8_rgba8")) {
    colourIsTexture_ = false;
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!ok) drop();
  }
  if (!ok) ok = texture(GL_RGBA);
  if (!ok) return false;
  width_ = w;
  height_ = h;
  glViewport(0, 0, w, h);
  return true;
}

bool OffscreenContext::Resize(int w, int h) {
  if (!context_ || w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return false;
  if (w == width_ && h == height_) return true;
  if (!MakeCurrent()) return false;
  const int oldW = width_, oldH = height_;
  if (Allocate(w, h)) return true;
  Allocate(oldW, oldH);  // keep a usable target
  return false;
}

bool OffscreenContext::MakeCurrent() {
  if (!context_) return false;
  if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  return true;
}

void OffscreenContext::Destroy() {
  if (!context_) return;
  if (eglGetCurrentContext() == context_ ||
      eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
    if (colour_) {
      if (colourIsTexture_) {
        glDeleteTextures(1, &colour_);
      } else {
        glDeleteRenderbuffers(1, &colour_);
      }
    }
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
  }
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(display_, context_);
  context_ = nullptr;
  display_ = nullptr;
  fbo_ = colour_ = 0;
  width_ = height_ = 0;
}

bool OffscreenContext::ReadPixels(std::vector<uint8_t>* rgba) {
  if (!rgba || !MakeCurrent()) return false;
  const size_t row = size_t(width_) * 4;
  rgba->assign(row * size_t(height_), 0);
  glFinish();
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba->data());
  if (glGetError() != GL_NO_ERROR) {
    rgba->clear();
    return false;
  }
  std::vector<uint8_t> tmp(row);
  for (int y = 0; y < height_ / 2; ++y) {
    uint8_t* a = rgba->data() + size_t(y) * row;
    uint8_t* b = rgba->data() + size_t(height_ - 1 - y) * row;
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
  return true;
}

}  // namespace engine
