// The GLES2 render device, on whatever context is current (SDL window,
// Android surface, offscreen EGL). Vertices stream through one buffer
// object; state is cached so repeated flushes cost no redundant GL calls.
// It keeps frames where the target does: a framebuffer object always, a
// window when its EGL surface preserves the back buffer across swaps, a
// browser canvas made to preserve its drawing buffer.
#include <EGL/egl.h>
#include <GLES2/gl2.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include <cstddef>
#include <vector>

#include "media/engine/engine.h"

namespace engine {
namespace {

constexpr GLuint kPosition = 0, kColor = 1, kTexCoord = 2;

GLuint Compile(GLenum kind, const char* src) {
  GLuint s = glCreateShader(kind);
  if (!s) return 0;
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[512] = {0};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log("%s shader did not compile: %s", kind == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

class Gles2Device : public RenderDevice {
 public:
  Gles2Device() {
    glGenBuffers(1, &vbo_);
    GLint max = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max);
    maxTexture_ = max > 0 ? max : 2048;
  }
  ~Gles2Device() override {
    if (vbo_) glDeleteBuffers(1, &vbo_);
  }

  bool IsNull() const override { return false; }

  uint32_t CreateTexture(int w, int h, const uint8_t* rgba) override {
    if (w <= 0 || h <= 0 || !rgba || w > maxTexture_ || h > maxTexture_) {
      Log("texture of %d x %d refused", w, h);
      return 0;
    }
    GLuint t = 0;
    glGenTextures(1, &t);
    if (!t) return 0;
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Clamp and no mipmaps: the only choice that works for any size in GLES2.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glBindTexture(GL_TEXTURE_2D, boundTexture_);
    return t;
  }

  void DestroyTexture(uint32_t handle) override {
    if (!handle) return;
    if (boundTexture_ == handle) boundTexture_ = 0;
    for (size_t i = 0; i < filters_.size(); ++i)
      if (filters_[i].first == handle) {
        filters_[i] = filters_.back();
        filters_.pop_back();
        break;
      }
    GLuint t = handle;
    glDeleteTextures(1, &t);
  }

  uint32_t CreateProgram(const char* vs, const char* fs) override {
    GLuint v = Compile(GL_VERTEX_SHADER, vs), f = Compile(GL_FRAGMENT_SHADER, fs);
    if (!v || !f) {
      if (v) glDeleteShader(v);
      if (f) glDeleteShader(f);
      return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glBindAttribLocation(p, kPosition, "a_position");
    glBindAttribLocation(p, kColor, "a_color");
    glBindAttribLocation(p, kTexCoord, "a_texCoord");
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
      char log[512] = {0};
      glGetProgramInfoLog(p, sizeof log, nullptr, log);
      Log("shader program did not link: %s", log);
      glDeleteProgram(p);
      return 0;
    }
    mvpLoc_.push_back({p, glGetUniformLocation(p, "u_mvp")});
    return p;
  }

  void DestroyProgram(uint32_t handle) override {
    if (!handle) return;
    if (program_ == handle) program_ = 0;
    for (size_t i = 0; i < mvpLoc_.size(); ++i)
      if (mvpLoc_[i].program == handle) {
        mvpLoc_[i] = mvpLoc_.back();
        mvpLoc_.pop_back();
        break;
      }
    glDeleteProgram(handle);
  }

  int GetUniformLocation(uint32_t program, const char* name) override {
    return program && name ? glGetUniformLocation(program, name) : -1;
  }

  void BeginFrame(int fbW, int fbH, Color4B clear) override {
    // Someone else may have touched the context between frames: forget
    // the cache and set everything once.
    program_ = 0;
    boundTexture_ = 0;
    blendKnown_ = false;
    blendOn_ = true;
    scissorOn_ = false;
    glViewport(0, 0, fbW, fbH);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    if (keep_) {
      // The whole surface is cleared only when its pixels are lost (it is
      // new or has another size), so a window's borders are black again.
      const Target now = CurrentTarget(fbW, fbH);
      kept_ = now == target_;
      target_ = now;
      if (!kept_) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
      }
    } else {
      glClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, clear.a / 255.0f);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
  }

  bool KeepFrames(bool on) override {
    keep_ = false;
    target_ = Target();
    if (!on) return false;
    GLint fb = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fb);
    keep_ = fb != 0 || PreserveWindow();
    return keep_;
  }

  bool FrameKept() const override { return keep_ && kept_; }

  void ClearRect(int x, int y, int w, int h, Color4B c) override {
    if (w <= 0 || h <= 0) return;
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    scissorOn_ = true;  // the next SetScissor puts it right
  }

  // Hands the frame to the GPU. An offscreen context has no swap, and a
  // software rasteriser would otherwise pile up every frame's commands until
  // the next read-back.
  void EndFrame() override {
    // A window's swap flushes on its own; a second flush would make the
    // rasteriser's threads meet twice a frame for nothing.
    GLint fb = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fb);
    if (fb != 0) glFlush();
  }

  void UseProgram(uint32_t program, const float* mvp) override {
    if (program != program_) {
      glUseProgram(program);
      program_ = program;
    }
    for (const MvpLoc& m : mvpLoc_)
      if (m.program == program && m.loc >= 0) glUniformMatrix4fv(m.loc, 1, GL_FALSE, mvp);
  }

  void SetUniformInt(uint32_t, int loc, int v) override { glUniform1i(loc, v); }
  void SetUniform4f(uint32_t, int loc, const float* v) override { glUniform4fv(loc, 1, v); }

  void BindTexture(uint32_t handle) override {
    if (handle == boundTexture_) return;
    glBindTexture(GL_TEXTURE_2D, handle);
    boundTexture_ = handle;
  }

  void SetTextureFilter(bool nearest) override {
    if (!boundTexture_) return;
    // Each texture keeps its own setting; linear until told otherwise.
    bool* now = nullptr;
    for (auto& f : filters_)
      if (f.first == boundTexture_) now = &f.second;
    if (!now) {
      if (!nearest) return;
      filters_.push_back({boundTexture_, false});
      now = &filters_.back().second;
    }
    if (*now == nearest) return;
    const GLint mode = nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mode);
    *now = nearest;
  }

  void SetBlend(bool premultiplied) override {
    if (blendKnown_ && premultiplied == premultiplied_) return;
    // Destination alpha accumulates as coverage so screenshots come out
    // opaque where the frame is covered.
    glBlendFuncSeparate(premultiplied ? GL_ONE : GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                        GL_ONE_MINUS_SRC_ALPHA);
    premultiplied_ = premultiplied;
    blendKnown_ = true;
  }

  void SetBlendEnabled(bool on) override {
    if (on == blendOn_) return;
    if (on) {
      glEnable(GL_BLEND);
    } else {
      glDisable(GL_BLEND);
    }
    blendOn_ = on;
  }

  void SetScissor(bool on, int x, int y, int w, int h) override {
    if (on) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(x, y, w < 0 ? 0 : w, h < 0 ? 0 : h);
    } else if (scissorOn_) {
      glDisable(GL_SCISSOR_TEST);
    }
    scissorOn_ = on;
  }

  void SetLineWidth(float w) override { glLineWidth(w > 0 ? w : 1); }

  void DrawTriangles(const Vertex* v, int count) override {
    if (!v || count <= 0) return;
    Upload(v, count);
    glDrawArrays(GL_TRIANGLES, 0, count);
  }

  void DrawLines(const Vertex* v, int count, bool loop) override {
    if (!v || count < 2) return;
    Upload(v, count);
    glDrawArrays(loop ? GL_LINE_LOOP : GL_LINE_STRIP, 0, count);
  }

  bool ReadPixels(int w, int h, std::vector<uint8_t>* out) override {
    if (!out || w <= 0 || h <= 0) return false;
    glFinish();
    const size_t row = size_t(w) * 4;
    out->assign(row * size_t(h), 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out->data());
    if (glGetError() != GL_NO_ERROR) {
      out->clear();
      return false;
    }
    // GL reads bottom row first; callers want rows top first.
    std::vector<uint8_t> tmp(row);
    for (int y = 0; y < h / 2; ++y) {
      uint8_t* a = out->data() + size_t(y) * row;
      uint8_t* b = out->data() + size_t(h - 1 - y) * row;
      std::copy(a, a + row, tmp.data());
      std::copy(b, b + row, a);
      std::copy(tmp.data(), tmp.data() + row, b);
    }
    return true;
  }

 private:
  void Upload(const Vertex* v, int count) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Orphan the previous contents so the driver need not wait for them.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sizeof(Vertex)) * count, v, GL_STREAM_DRAW);
    const GLsizei stride = sizeof(Vertex);
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, u)));
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, r)));
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kTexCoord);
    glEnableVertexAttribArray(kColor);
  }

  // What the frame is drawn into; a change means the old pixels are gone.
  struct Target {
    GLint framebuffer = -1, attachment = 0;
    EGLint surfaceW = 0, surfaceH = 0;
    int w = 0, h = 0;
    bool operator==(const Target& o) const {
      return framebuffer == o.framebuffer && attachment == o.attachment &&
             surfaceW == o.surfaceW && surfaceH == o.surfaceH && w == o.w && h == o.h;
    }
  };
  static Target CurrentTarget(int w, int h) {
    Target t;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &t.framebuffer);
    if (t.framebuffer != 0) {
      glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                            GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &t.attachment);
    } else {
#ifdef __EMSCRIPTEN__
      // The canvas's drawing buffer: a new size (a turn of the phone) is a
      // cleared buffer.
      int cw = 0, ch = 0;
      if (emscripten_webgl_get_drawing_buffer_size(emscripten_webgl_get_current_context(), &cw,
                                                   &ch) != EMSCRIPTEN_RESULT_SUCCESS)
        t.framebuffer = -2;
      t.surfaceW = cw, t.surfaceH = ch;
#else
      EGLDisplay dpy = eglGetCurrentDisplay();
      EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
      if (dpy == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE ||
          !eglQuerySurface(dpy, surface, EGL_WIDTH, &t.surfaceW) ||
          !eglQuerySurface(dpy, surface, EGL_HEIGHT, &t.surfaceH))
        t.framebuffer = -2;  // unknown: never equal to the last
#endif
    }
    t.w = w, t.h = h;
    return t;
  }
  // Asks the current window surface to keep its back buffer across swaps,
  // where its configuration allows; true when it does.
  static bool PreserveWindow() {
#ifdef __EMSCRIPTEN__
    // A WebGL canvas keeps its pixels when its context was made with
    // preserveDrawingBuffer (the web host asks for it).
    EmscriptenWebGLContextAttributes attrs;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_get_current_context();
    return ctx > 0 && emscripten_webgl_get_context_attributes(ctx, &attrs) == EMSCRIPTEN_RESULT_SUCCESS &&
           attrs.preserveDrawingBuffer;
#else
    EGLDisplay dpy = eglGetCurrentDisplay();
    EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    if (dpy == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE) return false;
    EGLint behaviour = 0;
    if (eglQuerySurface(dpy, surface, EGL_SWAP_BEHAVIOR, &behaviour) &&
        behaviour == EGL_BUFFER_PRESERVED)
      return true;
    EGLint id = 0, types = 0, n = 0;
    EGLConfig config = nullptr;
    if (!eglQuerySurface(dpy, surface, EGL_CONFIG_ID, &id)) return false;
    EGLint byId[] = {EGL_CONFIG_ID, id, EGL_NONE};
    if (!eglChooseConfig(dpy, byId, &config, 1, &n) || n < 1 ||
        !eglGetConfigAttrib(dpy, config, EGL_SURFACE_TYPE, &types) ||
        !(types & EGL_SWAP_BEHAVIOR_PRESERVED_BIT))
      return false;
    return eglSurfaceAttrib(dpy, surface, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED) &&
           eglQuerySurface(dpy, surface, EGL_SWAP_BEHAVIOR, &behaviour) &&
           behaviour == EGL_BUFFER_PRESERVED;
#endif
  }

  struct MvpLoc {
    GLuint program;
    GLint loc;
  };
  GLuint vbo_ = 0;
  GLint maxTexture_ = 2048;
  std::vector<MvpLoc> mvpLoc_;
  uint32_t program_ = 0, boundTexture_ = 0;
  bool premultiplied_ = false, blendKnown_ = false, blendOn_ = true, scissorOn_ = false;
  bool keep_ = false, kept_ = false;
  Target target_;
  std::vector<std::pair<uint32_t, bool>> filters_;  // textures not at linear, once set
};

}  // namespace

RenderDevice* CreateGles2Device() { return new Gles2Device(); }

}  // namespace engine
