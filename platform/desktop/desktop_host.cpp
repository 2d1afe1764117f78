// The desktop host: SDL2 window, GLES2 context, vsync plus frame pacing,
// letterboxing, input; and the headless host on the same runner.
#include "platform/desktop/desktop_host.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <string>

#include "app/app_globals.h"
#include "app/main_frame.h"
#include "app/process.h"
#include "util/trace.h"
#include "media/engine/engine.h"
#include "platform/desktop/options.h"
#include "platform/headless/host_runner.h"

namespace {

constexpr int kLogicalLong = 1280, kLogicalShort = 720;

Letterbox s_box = {0, 0, 720, 1280};
int s_windowW = 720, s_windowH = 1280;

void PrintMissed(const HostRunner& runner) {
  for (const auto& f : runner.MissedScreenshots())
    fprintf(stderr, "sixfold: the run ended before the frame of screenshot %s\n", f.c_str());
}

int RunHeadless(const HostOptions& o, HostRunner& runner) {
  int w = o.width > 0 ? o.width : (o.landscape ? kLogicalLong : kLogicalShort);
  int h = o.height > 0 ? o.height : (o.landscape ? kLogicalShort : kLogicalLong);
  engine::OffscreenContext offscreen;
  if (runner.WantsPixels()) {
    // Real GL for the whole run, so every texture lives on the GPU.
    if (!offscreen.Create(w, h)) {
      fprintf(stderr, "sixfold: no offscreen GL (EGL surfaceless) for screenshots\n");
      return 1;
    }
    engine::Renderer::Init(engine::CreateGles2Device());
    // The offscreen target follows the surface, or a turn would draw a
    // landscape frame into a portrait target.
    runner.onScriptResize = [&offscreen, &runner](int rw, int rh) {
      if (offscreen.Resize(rw, rh)) runner.Resize(rw, rh);
    };
  } else {
    engine::Renderer::Init(engine::CreateNullDevice());
  }
  engine::SetAudio(engine::CreateSilentAudio());
  if (!runner.Start(w, h)) {
    fprintf(stderr, "sixfold: the game could not start\n");
    return 1;
  }
  // With the wall clock the frames are paced like the window's; the
  // simulated clock needs no waiting.
  using Clock = std::chrono::steady_clock;
  const auto period = std::chrono::nanoseconds(1000000000LL / o.fps);
  auto next = Clock::now() + period;
  while (!runner.Done() && !g_ExitSet) {
    runner.Frame();
    if (!o.realTime) continue;
    auto now = Clock::now();
    if (now < next) std::this_thread::sleep_until(next);
    next = now > next + 5 * period ? now + period : next + period;
  }
  PrintMissed(runner);
  return 0;
}

// The GLES2 device drawing into the letterboxed part of the window: the
// renderer sees a frame of the letterbox's size; viewport, scissor and
// read-back are moved by the letterbox's offset.
class LetterboxDevice : public engine::RenderDevice {
 public:
  explicit LetterboxDevice(engine::RenderDevice* inner) : inner_(inner) {}
  ~LetterboxDevice() override { delete inner_; }
  bool IsNull() const override { return false; }
  uint32_t CreateTexture(int w, int h, const uint8_t* rgba) override {
    return inner_->CreateTexture(w, h, rgba);
  }
  void DestroyTexture(uint32_t h) override { inner_->DestroyTexture(h); }
  uint32_t CreateProgram(const char* vs, const char* fs) override {
    return inner_->CreateProgram(vs, fs);
  }
  void DestroyProgram(uint32_t h) override { inner_->DestroyProgram(h); }
  int GetUniformLocation(uint32_t p, const char* n) override {
    return inner_->GetUniformLocation(p, n);
  }
  void BeginFrame(int fbW, int fbH, engine::Color4B clear) override {
    inner_->BeginFrame(fbW, fbH, clear);  // clears the whole window: black bars
    glViewport(s_box.x, GlY(), fbW, fbH);
  }
  void EndFrame() override { inner_->EndFrame(); }
  void UseProgram(uint32_t p, const float* mvp) override { inner_->UseProgram(p, mvp); }
  void SetUniformInt(uint32_t p, int loc, int v) override { inner_->SetUniformInt(p, loc, v); }
  void SetUniform4f(uint32_t p, int loc, const float* v) override {
    inner_->SetUniform4f(p, loc, v);
  }
  void BindTexture(uint32_t h) override { inner_->BindTexture(h); }
  void SetBlend(bool pm) override { inner_->SetBlend(pm); }
  void SetBlendEnabled(bool on) override { inner_->SetBlendEnabled(on); }
  void SetTextureFilter(bool nearest) override { inner_->SetTextureFilter(nearest); }
  bool KeepFrames(bool on) override { return inner_->KeepFrames(on); }
  bool FrameKept() const override { return inner_->FrameKept(); }
  void ClearRect(int x, int y, int w, int h, engine::Color4B c) override {
    inner_->ClearRect(x + s_box.x, y + GlY(), w, h, c);
  }
  void SetScissor(bool on, int x, int y, int w, int h) override {
    inner_->SetScissor(on, x + s_box.x, y + GlY(), w, h);
  }
  void SetLineWidth(float w) override { inner_->SetLineWidth(w); }
  void DrawTriangles(const engine::Vertex* v, int n) override { inner_->DrawTriangles(v, n); }
  void DrawLines(const engine::Vertex* v, int n, bool loop) override {
    inner_->DrawLines(v, n, loop);
  }
  // The back buffer's letterboxed area, before the swap.
  bool ReadPixels(int w, int h, std::vector<uint8_t>* out) override {
    if (!out || w <= 0 || h <= 0) return false;
    glFinish();
    const size_t row = size_t(w) * 4;
    std::vector<uint8_t> up(row * size_t(h));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(s_box.x, GlY(), w, h, GL_RGBA, GL_UNSIGNED_BYTE, up.data());
    if (glGetError() != GL_NO_ERROR) return false;
    out->resize(up.size());
    for (int y = 0; y < h; ++y)  // GL rows run bottom up
      std::copy(up.begin() + row * (h - 1 - y), up.begin() + row * (h - y), out->begin() + row * y);
    return true;
  }

 private:
  static int GlY() { return s_windowH - (s_box.y + s_box.h); }
  engine::RenderDevice* inner_;
};

// Window pixels to the engine's touch coordinates through the letterbox.
FrameTouch WindowToTouch(int id, float px, float py) {
  engine::Vec2 design = engine::Renderer::GetDesignSize();
  FrameTouch t{id, 0, 0};
  if (s_box.w <= 0 || s_box.h <= 0) return t;
  t.x = (px - s_box.x) * design.x / s_box.w;
  t.y = (s_box.h - (py - s_box.y)) * design.y / s_box.h;
  return t;
}

void ApplyLetterbox(SDL_Window* window, HostRunner& runner) {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window, &w, &h);
  if (w <= 0 || h <= 0) return;  // minimised
  s_windowW = w;
  s_windowH = h;
  Letterbox box = ComputeLetterbox(w, h);
  if (box.w <= 0 || box.h <= 0) return;
  s_box = box;
  runner.Resize(box.w, box.h);
}

// Mouse positions come in window points; the drawable may be larger (HiDPI).
void PointToPixel(SDL_Window* window, int x, int y, float* px, float* py) {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window, &ww, &wh);
  *px = ww > 0 ? x * float(s_windowW) / ww : x;
  *py = wh > 0 ? y * float(s_windowH) / wh : y;
}

// Gamepad buttons as the keys they stand for, so both reach the match the
// same way: d-pad moves and drops, A/B rotate, X/Y the rule-set actions,
// the shoulders hold, Start pauses (Back is the back key).
const char* GamepadKey(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "Left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "Right";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "Down";
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return "Space";
    case SDL_CONTROLLER_BUTTON_A: return "X";
    case SDL_CONTROLLER_BUTTON_B: return "Z";
    case SDL_CONTROLLER_BUTTON_X: return "A";
    case SDL_CONTROLLER_BUTTON_Y: return "S";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "C";
    case SDL_CONTROLLER_BUTTON_START: return "P";
    default: return nullptr;
  }
}

int RunWindow(const HostOptions& o, HostRunner& runner) {
  // Mesa under X only gives a GLES2 context through EGL.
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    fprintf(stderr,
            "sixfold: no display (%s).\n"
            "Run with --headless, or under xvfb-run.\n",
            SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  int w = o.width, h = o.height;
  if (w <= 0 || h <= 0) {
    // The logical size, shrunk to fit the desktop.
    int lw = o.landscape ? kLogicalLong : kLogicalShort;
    int lh = o.landscape ? kLogicalShort : kLogicalLong;
    SDL_Rect usable;
    float scale = 1.0f;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
      float sx = 0.9f * usable.w / lw, sy = 0.9f * usable.h / lh;
      scale = sx < sy ? sx : sy;
      if (scale > 1.0f) scale = 1.0f;
    }
    w = int(lw * scale);
    h = int(lh * scale);
  }
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window = SDL_CreateWindow("Sixfold", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        w, h, flags);
  if (!window) {
    fprintf(stderr, "sixfold: cannot open a window: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  SDL_GLContext gl = SDL_GL_CreateContext(window);
  if (!gl) {
    fprintf(stderr, "sixfold: no OpenGL ES 2.0 context: %s\n", SDL_GetError());
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 1;
  }
  SDL_GL_MakeCurrent(window, gl);
  SDL_GL_SetSwapInterval(1);  // vsync: no tearing

  engine::RenderDevice* inner = engine::CreateGles2Device();
  if (!inner) {
    fprintf(stderr, "sixfold: the GLES2 renderer could not start\n");
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 1;
  }
  engine::Renderer::Init(new LetterboxDevice(inner));
  engine::AudioBackend* audio = engine::CreateMixerAudio();
  engine::SetAudio(audio ? audio : engine::CreateSilentAudio());

  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(window, &dw, &dh);
  s_windowW = dw > 0 ? dw : w;
  s_windowH = dh > 0 ? dh : h;
  s_box = ComputeLetterbox(s_windowW, s_windowH);
  if (!runner.Start(s_box.w, s_box.h)) {
    fprintf(stderr, "sixfold: the game could not start\n");
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 1;
  }
  runner.onScriptResize = [window](int rw, int rh) { SDL_SetWindowSize(window, rw, rh); };
  // Gamepads are optional: without the subsystem the keyboard still plays.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_IsGameController(i)) SDL_GameControllerOpen(i);
  const Uint64 freq = SDL_GetPerformanceFrequency();
  const Uint64 period = freq / Uint64(o.fps);
  Uint64 next = SDL_GetPerformanceCounter() + period;
  bool mouseDown = false;
  bool quit = false;
  while (!quit && !runner.Done() && !g_ExitSet) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
      switch (ev.type) {
        case SDL_QUIT:
          quit = true;
          break;
        case SDL_WINDOWEVENT:
          if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) ApplyLetterbox(window, runner);
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: {
          if (ev.type == SDL_MOUSEMOTION ? ev.motion.which == SDL_TOUCH_MOUSEID
                                         : ev.button.which == SDL_TOUCH_MOUSEID)
            break;  // the finger events below carry these
          if (ev.type != SDL_MOUSEMOTION && ev.button.button != SDL_BUTTON_LEFT) break;
          if (ev.type == SDL_MOUSEMOTION && !mouseDown) break;
          float px, py;
          int mx = ev.type == SDL_MOUSEMOTION ? ev.motion.x : ev.button.x;
          int my = ev.type == SDL_MOUSEMOTION ? ev.motion.y : ev.button.y;
          PointToPixel(window, mx, my, &px, &py);
          FrameTouch t = WindowToTouch(0, px, py);
          if (!g_MainFrame) break;
          if (ev.type == SDL_MOUSEBUTTONDOWN) {
            mouseDown = true;
            g_MainFrame->TouchesBegan(&t, 1);
          } else if (ev.type == SDL_MOUSEBUTTONUP) {
            mouseDown = false;
            g_MainFrame->TouchesEnded(&t, 1);
          } else {
            g_MainFrame->TouchesMoved(&t, 1);
          }
          break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
          if (!g_MainFrame) break;
          // Finger positions are 0..1 of the window.
          FrameTouch t = WindowToTouch(int(ev.tfinger.fingerId & 0x7fffffff),
                                       ev.tfinger.x * s_windowW, ev.tfinger.y * s_windowH);
          if (ev.type == SDL_FINGERDOWN) g_MainFrame->TouchesBegan(&t, 1);
          else if (ev.type == SDL_FINGERUP) g_MainFrame->TouchesEnded(&t, 1);
          else g_MainFrame->TouchesMoved(&t, 1);
          break;
        }
        case SDL_CONTROLLERDEVICEADDED:
          if (SDL_IsGameController(ev.cdevice.which)) SDL_GameControllerOpen(ev.cdevice.which);
          break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
          const bool down = ev.type == SDL_CONTROLLERBUTTONDOWN;
          if (ev.cbutton.button == SDL_CONTROLLER_BUTTON_BACK) {
            if (down && !g_ExitSet && g_Proc) g_Proc->BackKey();
            break;
          }
          if (const char* key = GamepadKey(ev.cbutton.button)) SendKey(key, down);
          break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
          if (ev.key.keysym.sym == SDLK_ESCAPE) {
            if (ev.type == SDL_KEYDOWN && !ev.key.repeat && !g_ExitSet && g_Proc) g_Proc->BackKey();
            break;
          }
          if (!ev.key.repeat) SendKey(SDL_GetKeyName(ev.key.keysym.sym), ev.type == SDL_KEYDOWN);
          break;
        default:
          break;
      }
    }
    if (quit) break;

    runner.Frame();
    SDL_GL_SwapWindow(window);

    // Vsync alone would run at the display's rate; the game counts 60
    // frames a second (or --fps), so wait out the rest of the frame.
    Uint64 now = SDL_GetPerformanceCounter();
    if (now < next) {
      Uint32 ms = Uint32((next - now) * 1000 / freq);
      if (ms > 0) SDL_Delay(ms);
      next += period;
    } else if (now - next > period * 5) {
      next = now + period;  // far behind (a stall): do not race to catch up
    } else {
      next += period;
    }
  }
  PrintMissed(runner);
  engine::Renderer::Shutdown();
  SDL_GL_DeleteContext(gl);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

}  // namespace

Letterbox ComputeLetterbox(int windowW, int windowH) {
  if (windowW <= 0 || windowH <= 0) return {0, 0, 0, 0};
  bool landscape = windowW > windowH;
  int aw = landscape ? kLogicalLong : kLogicalShort;
  int ah = landscape ? kLogicalShort : kLogicalLong;
  Letterbox b;
  // Width-limited or height-limited, in integers (64-bit against overflow).
  if (int64_t(windowW) * ah <= int64_t(windowH) * aw) {
    b.w = windowW;
    b.h = int(int64_t(windowW) * ah / aw);
  } else {
    b.h = windowH;
    b.w = int(int64_t(windowH) * aw / ah);
  }
  if (b.w < 1) b.w = 1;
  if (b.h < 1) b.h = 1;
  b.x = (windowW - b.w) / 2;
  b.y = (windowH - b.h) / 2;
  return b;
}

int RunDesktop(int argc, char** argv) {
  HostOptions o;
  std::string error;
  if (ParseCommandLine(argc, argv, &o, &error) != 0) {
    fprintf(stderr, "sixfold: %s\n", error.c_str());
    return 2;
  }
  if (o.help) {
    fputs(UsageText(), stdout);
    return 0;
  }
  if (o.version) {
    printf("sixfold %s\n", SIXFOLD_VERSION);
    return 0;
  }
  HostRunner runner;
  int rc = runner.Prepare(o, &error);
  if (rc != 0) {
    fprintf(stderr, "sixfold: %s\n", error.c_str());
    return rc;
  }
  return o.headless ? RunHeadless(o, runner) : RunWindow(o, runner);
}
