// The desktop host: an SDL2 window with a GLES2 context, vsync plus frame
// pacing, letterboxing, mouse, touch, keyboard and gamepad input.
#include "platform/desktop/desktop_host.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/application.h"
#include "media/engine/engine.h"
#include "platform/desktop/desktop_files.h"
#include "platform/desktop/replay_share.h"
#include "platform/desktop/window_copy.h"
#include "platform/host/gamepad.h"
#include "platform/host/host_main.h"
#include "util/trace.h"

namespace {

// A window manager carries out a fullscreen switch a little later; without
// one nothing ever happens. The real size is watched this long after a change.
constexpr int kSettleFrames = 90;

Letterbox s_box = {0, 0, 720, 1280};
int s_windowW = 720, s_windowH = 1280;
WindowCopy* s_copy = nullptr;  // frames copied into the window, not swapped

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
void WindowToTouch(float px, float py, float* x, float* y) {
  engine::Vec2 design = engine::Renderer::GetDesignSize();
  *x = *y = 0;
  if (s_box.w <= 0 || s_box.h <= 0) return;
  *x = (px - s_box.x) * design.x / s_box.w;
  *y = (s_box.h - (py - s_box.y)) * design.y / s_box.h;
}

bool IsFullscreen(SDL_Window* window) {
  return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

// The drawable as the server has it: SDL's size is the one it asked for.
void RealDrawableSize(int* w, int* h) {
  EGLint ew = 0, eh = 0;
  EGLDisplay d = eglGetCurrentDisplay();
  EGLSurface s = eglGetCurrentSurface(EGL_DRAW);
  if (d == EGL_NO_DISPLAY || s == EGL_NO_SURFACE || !eglQuerySurface(d, s, EGL_WIDTH, &ew) ||
      !eglQuerySurface(d, s, EGL_HEIGHT, &eh))
    ew = eh = 0;
  *w = ew, *h = eh;
}

WindowPlace Settled(SDL_Window* window) {
  int dw = 0, dh = 0, rw = 0, rh = 0;
  SDL_GL_GetDrawableSize(window, &dw, &dh);
  RealDrawableSize(&rw, &rh);
  return SettledWindow(IsFullscreen(window), dw, dh, rw, rh);
}

void RememberWindowPlace(SDL_Window* window) {
  const WindowPlace now = Settled(window);
  const bool fs = now.fullscreen;
  int w = 0, h = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window, &w, &h);
  SDL_GL_GetDrawableSize(window, &dw, &dh);
  // A size SDL only believes in is never saved; X11 has no point scale.
  if (now.w != dw || now.h != dh) w = now.w, h = now.h;
  if (fs || w < kMinWindow || h < kMinWindow) {
    // The windowed size is the one to come back to; keep the stored one.
    const WindowPlace old = LoadWindowPlace(engine::WritablePath());
    if (old.w > 0) w = old.w, h = old.h;
  }
  if (w < kMinWindow || h < kMinWindow) return;
  WindowPlace place;
  place.w = w, place.h = h, place.fullscreen = fs;
  SaveWindowPlace(engine::WritablePath(), place);
}

void ToggleFullscreen(SDL_Window* window) {
  SDL_SetWindowFullscreen(window, IsFullscreen(window) ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void ApplyLetterbox(SDL_Window* window, HostRunner& runner) {
  const WindowPlace now = Settled(window);
  const int w = now.w, h = now.h;
  if (w <= 0 || h <= 0) return;  // minimised
  if (w == s_windowW && h == s_windowH) return;
  s_windowW = w;
  s_windowH = h;
  if (s_copy) s_copy->Resize(w, h);
  Letterbox box = ComputeLetterbox(w, h);
  if (box.w <= 0 || box.h <= 0) return;
  s_box = box;
  runner.Resize(box.w, box.h);
}

// A fullscreen switch nothing carried out: back to the window as it is, so
// SDL's size, the mouse and what is saved agree with it again.
void DropRefusedFullscreen(SDL_Window* window) {
  const WindowPlace now = Settled(window);
  if (!IsFullscreen(window) || now.fullscreen) return;
  Trace("fullscreen", "\"refused\": 1, \"w\": %d, \"h\": %d", now.w, now.h);
  SDL_SetWindowFullscreen(window, 0);
  SDL_SetWindowSize(window, now.w, now.h);
}

// Mouse positions come in window points; the drawable may be larger (HiDPI).
// SDL's own ratio, so a size it only believes in scales nothing.
void PointToPixel(SDL_Window* window, int x, int y, float* px, float* py) {
  int ww = 1, wh = 1, dw = 1, dh = 1;
  SDL_GetWindowSize(window, &ww, &wh);
  SDL_GL_GetDrawableSize(window, &dw, &dh);
  *px = ww > 0 && dw > 0 ? x * float(dw) / ww : x;
  *py = wh > 0 && dh > 0 ? y * float(dh) / wh : y;
}

// The pads' boards, in the order they first press a button.
CPadSlots s_padSlots;

// What knows a pad again after it is unplugged: its GUID and, where the
// device reports one, its serial.
std::string PadIdentity(SDL_JoystickID instance) {
  SDL_GameController* pad = SDL_GameControllerFromInstanceID(instance);
  if (!pad) return std::string();
  char guid[40] = {};
  SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(SDL_GameControllerGetJoystick(pad)), guid, sizeof guid);
  const char* serial = SDL_GameControllerGetSerial(pad);
  return std::string(guid) + "/" + (serial ? serial : "");
}

// What counts as the player acting: while they do, every frame is shown.
bool IsInput(Uint32 type) {
  switch (type) {
    case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: case SDL_MOUSEMOTION:
    case SDL_FINGERDOWN: case SDL_FINGERUP: case SDL_FINGERMOTION:
    case SDL_KEYDOWN: case SDL_KEYUP:
    case SDL_CONTROLLERBUTTONDOWN: case SDL_CONTROLLERBUTTONUP: case SDL_CONTROLLERAXISMOTION:
      return true;
    default:
      return false;
  }
}

// Frames shown a second while nothing is touched (SIXFOLD_IDLE_FPS; the
// game still steps at its full rate): idle screens and the computer's play
// cost that much less to draw and present. 0 or the game's rate: all.
int IdleStep(int fps) {
  const char* v = getenv("SIXFOLD_IDLE_FPS");
  const int idle = v && *v ? atoi(v) : 30;
  return idle > 0 && idle < fps ? (fps + idle / 2) / idle : 1;
}
// Every frame is shown this long after the last input.
constexpr int kActingFrames = 120;

// SDL's pad buttons as the shared host's, which map them onto keys.
int PadButtonOf(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return kPadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return kPadRight;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return kPadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return kPadUp;
    case SDL_CONTROLLER_BUTTON_A: return kPadA;
    case SDL_CONTROLLER_BUTTON_B: return kPadB;
    case SDL_CONTROLLER_BUTTON_X: return kPadX;
    case SDL_CONTROLLER_BUTTON_Y: return kPadY;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return kPadLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return kPadRightShoulder;
    case SDL_CONTROLLER_BUTTON_START: return kPadStart;
    case SDL_CONTROLLER_BUTTON_BACK: return kPadBack;
    default: return -1;
  }
}

// The game's vibrations as a rumble of the pads that are open (a pad
// without motors ignores it).
// A board's vibration goes to the pad playing it; a pad that has not
// pressed a button yet counts as the first player's.
void RumblePads(int board, const int* ms, int count) {
  const PadRumble r = PadRumbleFor(ms, count);
  if (r.ms == 0) return;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
    const int slot = s_padSlots.SlotOf(id);
    if (slot != board && !(slot < 0 && board == 0)) continue;
    if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(id))
      SDL_GameControllerRumble(pad, r.low, r.high, r.ms);
  }
}

}  // namespace

int RunWindow(const HostOptions& o, HostRunner& runner) {
  AppSetReplayShare(DesktopShareReplay);
  // Mesa under X only gives a GLES2 context through EGL.
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  // A copied frame goes straight into the window's shared memory image, not
  // through another GL texture.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Mesa's software rasteriser starts a thread a core; a frame that changes
  // a little wakes them all for a few pixels each. Two measure cheaper here
  // (LP_NUM_THREADS set in the environment wins); a GPU driver ignores it.
  setenv("LP_NUM_THREADS", "2", 0);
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
  // Sprites are drawn in order with no depth test or stencil: a window
  // without those buffers keeps a few MB less in a software driver.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

  WindowAsk ask;
  ask.portrait = o.portrait, ask.landscape = o.landscape, ask.fullscreen = o.fullscreen;
  ask.w = o.width, ask.h = o.height;
  SDL_Rect usable = {0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
  const WindowPlace start =
      StartWindowPlace(ask, LoadWindowPlace(engine::WritablePath()), usable.w, usable.h);
  const int w = start.w, h = start.h;
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (start.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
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

  const WindowPlace real = Settled(window);
  s_windowW = real.w > 0 ? real.w : w;
  s_windowH = real.h > 0 ? real.h : h;
  s_box = ComputeLetterbox(s_windowW, s_windowH);
  // Bound before the renderer starts, which asks what it draws into.
  const PresentMode mode = PresentModeFromEnv(getenv("SIXFOLD_PRESENT"));
  if (mode == PresentMode::kCopy ||
      (mode == PresentMode::kAuto &&
       SoftwareRenderer(reinterpret_cast<const char*>(glGetString(GL_RENDERER))))) {
    s_copy = new WindowCopy();
    if (!s_copy->Start(window, s_windowW, s_windowH)) {
      delete s_copy;
      s_copy = nullptr;
    }
  }
  Trace("present", "\"mode\": \"%s\"", s_copy ? "copy" : "swap");

  engine::RenderDevice* inner = engine::CreateGles2Device();
  if (!inner) {
    fprintf(stderr, "sixfold: the GLES2 renderer could not start\n");
    delete s_copy;
    s_copy = nullptr;
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 1;
  }
  engine::Renderer::Init(new LetterboxDevice(inner));
  engine::AudioBackend* audio = engine::CreateMixerAudio();
  engine::SetAudio(audio ? audio : engine::CreateSilentAudio());
  if (!runner.Start(s_box.w, s_box.h)) {
    fprintf(stderr, "sixfold: the game could not start\n");
    delete s_copy;
    s_copy = nullptr;
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 1;
  }
  runner.onScriptResize = [window](int rw, int rh) { SDL_SetWindowSize(window, rw, rh); };
  // Gamepads are optional: without the subsystem the keyboard still plays.
  // SDL's own database maps the common pads; a player's own mappings (the
  // community "gamecontrollerdb.txt") may sit in the data directory.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    AddPadMappings(engine::WritablePath());
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_IsGameController(i)) SDL_GameControllerOpen(i);
    SetHostVibrate(RumblePads);
  }
  const Uint64 freq = SDL_GetPerformanceFrequency();
  const Uint64 period = freq / Uint64(o.fps);
  Uint64 next = SDL_GetPerformanceCounter() + period;
  bool mouseDown = false;
  bool quit = false;
  int settle = kSettleFrames;
  const int idleStep = IdleStep(o.fps);
  long frames = 0, lastInput = 0;
  while (!quit && !runner.Done()) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
      if (IsInput(ev.type)) lastInput = frames;
      switch (ev.type) {
        case SDL_QUIT:
          quit = true;
          break;
        case SDL_WINDOWEVENT:
          // What the window showed may be gone: the next frame is presented
          // even if nothing in it changed.
          if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
              ev.window.event == SDL_WINDOWEVENT_EXPOSED) {
            engine::Renderer::PresentNextFrame();
            if (s_copy) s_copy->CopyWholeNext();
          }
          if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            ApplyLetterbox(window, runner);
            settle = kSettleFrames;
          }
          // Switching away pauses a match; minimising is a trip to the
          // background (the music stops too).
          else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) AppFocusLost();
          else if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED) {
            AppDidEnterBackground();
            runner.SetMinimised(true);  // a reward countdown waits too
          } else if (ev.window.event == SDL_WINDOWEVENT_RESTORED) {
            runner.SetMinimised(false);
            AppWillEnterForeground();
          }
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: {
          SDL_ShowCursor(SDL_ENABLE);
          if (ev.type == SDL_MOUSEMOTION ? ev.motion.which == SDL_TOUCH_MOUSEID
                                         : ev.button.which == SDL_TOUCH_MOUSEID)
            break;  // the finger events below carry these
          if (ev.type != SDL_MOUSEMOTION && ev.button.button != SDL_BUTTON_LEFT) break;
          if (ev.type == SDL_MOUSEMOTION && !mouseDown) break;
          float px, py;
          int mx = ev.type == SDL_MOUSEMOTION ? ev.motion.x : ev.button.x;
          int my = ev.type == SDL_MOUSEMOTION ? ev.motion.y : ev.button.y;
          PointToPixel(window, mx, my, &px, &py);
          float tx, ty;
          WindowToTouch(px, py, &tx, &ty);
          if (ev.type == SDL_MOUSEBUTTONDOWN) {
            mouseDown = true;
            AppTouchBegan(0, tx, ty);
          } else if (ev.type == SDL_MOUSEBUTTONUP) {
            mouseDown = false;
            AppTouchEnded(0, tx, ty);
          } else {
            AppTouchMoved(0, tx, ty);
          }
          break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
          // Finger positions are 0..1 of the window.
          const int id = int(ev.tfinger.fingerId & 0x7fffffff);
          float tx, ty;
          WindowToTouch(ev.tfinger.x * s_windowW, ev.tfinger.y * s_windowH, &tx, &ty);
          if (ev.type == SDL_FINGERDOWN) AppTouchBegan(id, tx, ty);
          else if (ev.type == SDL_FINGERUP) AppTouchEnded(id, tx, ty);
          else AppTouchMoved(id, tx, ty);
          break;
        }
        case SDL_CONTROLLERDEVICEADDED:
          if (SDL_IsGameController(ev.cdevice.which)) SDL_GameControllerOpen(ev.cdevice.which);
          break;
        case SDL_CONTROLLERDEVICEREMOVED:
          s_padSlots.Removed(ev.cdevice.which);
          if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(ev.cdevice.which))
            SDL_GameControllerClose(pad);
          break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
          SDL_ShowCursor(SDL_DISABLE);  // playing with the pad: no pointer over the board
          const bool down = ev.type == SDL_CONTROLLERBUTTONDOWN;
          const int slot = down ? s_padSlots.Press(ev.cbutton.which, PadIdentity(ev.cbutton.which).c_str())
                                : s_padSlots.SlotOf(ev.cbutton.which);
          PadButtonEventFor(slot, PadButtonOf(ev.cbutton.button), down);
          break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
          if (ev.type == SDL_KEYDOWN) SDL_ShowCursor(SDL_DISABLE);
          if (ev.type == SDL_KEYDOWN && !ev.key.repeat &&
              (ev.key.keysym.sym == SDLK_F11 ||
               (ev.key.keysym.sym == SDLK_RETURN && (ev.key.keysym.mod & KMOD_ALT)))) {
            ToggleFullscreen(window);
            settle = kSettleFrames;
            break;
          }
          if (ev.key.keysym.sym == SDLK_F11) break;
          if (ev.key.keysym.sym == SDLK_ESCAPE) {
            if (ev.type == SDL_KEYDOWN && !ev.key.repeat) AppBackKey();
            break;
          }
          if (!ev.key.repeat) AppKey(SDL_GetKeyName(ev.key.keysym.sym), ev.type == SDL_KEYDOWN);
          break;
        default:
          break;
      }
    }
    if (quit) break;
    if (settle > 0) {
      ApplyLetterbox(window, runner);
      if (--settle == 0) DropRefusedFullscreen(window);
    }

    // Idle: the screen changes every idleStep-th frame; what changed in
    // between shows with it.
    if (idleStep > 1 && frames - lastInput > kActingFrames && frames % idleStep != 0)
      engine::Renderer::HoldNextFrame();
    ++frames;
    runner.Frame();
    // A frame whose draws were the last one's was not drawn: the window
    // still shows it, and a swap would only cost the copy.
    if (s_copy) {
      engine::FramePart parts[engine::kMaxFrameParts];
      const int n = engine::Renderer::LastFrameParts(parts, engine::kMaxFrameParts);
      s_copy->Present(parts, n, s_box.x, s_windowH - (s_box.y + s_box.h));
    } else if (!engine::Renderer::LastFrameStats().skipped) {
      SDL_GL_SwapWindow(window);
    }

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
  PrintMissedScreenshots(runner);
  // What the window shows against the frame: a missed part would leave
  // pixels behind. One read-back at exit, traced where a trace is kept.
  if (s_copy && o.trace)
    Trace("present", "\"mode\": \"copy\", \"stale_pixels\": %ld", s_copy->StalePixels());
  RememberWindowPlace(window);
  engine::Renderer::Shutdown();
  delete s_copy;
  s_copy = nullptr;
  SDL_GL_DeleteContext(gl);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
