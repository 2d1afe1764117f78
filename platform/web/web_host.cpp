// The browser host: a WebGL canvas filling the page, the browser's main loop
// paced to the game's frame rate, touch (several fingers), mouse, keyboard
// and gamepads, turns of the phone, the saves (and the recorded replays) in
// IndexedDB (web_pre.js, web_library.js), Web Audio (web_audio.cpp), replays
// offered as downloads and opened from a dropped or picked file, and
// vibration where the browser has it.
#include <GLES2/gl2.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/application.h"
#include "media/engine/engine.h"
#include "platform/host/gamepad.h"
#include "platform/host/host_runner.h"
#include "platform/host/letterbox.h"
#include "platform/host/options.h"
#include "platform/web/web_audio.h"
#include "platform/web/web_input.h"

extern "C" {
// web_library.js
void sixfold_web_page_size(int* w, int* h);
void sixfold_web_place_canvas(double x, double y, double w, double h);
char* sixfold_web_query_args();
void sixfold_web_started();
void sixfold_web_ended();
void sixfold_web_fail(const char* why);
void sixfold_web_notice(const char* why);
int sixfold_web_packs_ready(const char* names);
void sixfold_web_packs_release();
void sixfold_web_download(const unsigned char* data, int size, const char* name);
void sixfold_web_vibrate(const int* ms, int count);
}

namespace {

constexpr const char* kCanvas = "#canvas";

HostRunner* s_runner = nullptr;
Letterbox s_surface = {0, 0, 720, 1280};  // device pixels of the page
double s_dpr = 1;                          // device pixels per CSS pixel
double s_period = 1000.0 / 60, s_next = 0;  // frame pacing, ms
bool s_started = false, s_ended = false, s_mouseDown = false;
// Game frames since the player last touched, clicked, typed or pressed a
// pad button: after a while of nothing two frames of three are held (the
// game still steps every frame; ambient motion shows at 20 a second), so an
// idle title or a watched computer costs a third of the drawing and
// compositing on a phone; any input shows every frame again.
long s_framesRun = 0, s_lastInput = 0;
constexpr long kActingFrames = 120;
constexpr long kIdleStep = 3;
bool s_pad[4][kWebGamepadButtons] = {};
CPadSlots s_padSlots;  // boards in the order the pads first press

// Lays the canvas over the part of the page the game draws in, the 9:16
// (16:9) letterbox every host draws in, and tells the game the new size: a
// resize of the window or a turn of the phone. (On phones taller than 2:1
// the game would take the whole page, but leaves its margins unpainted.)
void FitCanvas() {
  int cssW = 0, cssH = 0;
  sixfold_web_page_size(&cssW, &cssH);
  s_dpr = emscripten_get_device_pixel_ratio();
  if (!(s_dpr > 0)) s_dpr = 1;
  const int pw = int(cssW * s_dpr + 0.5), ph = int(cssH * s_dpr + 0.5);
  const Letterbox box = ComputeLetterbox(pw, ph);
  if (box.w <= 0 || box.h <= 0) return;
  s_surface = box;
  emscripten_set_canvas_element_size(kCanvas, box.w, box.h);
  sixfold_web_place_canvas(box.x / s_dpr, box.y / s_dpr, box.w / s_dpr, box.h / s_dpr);
  if (s_runner && s_started) s_runner->Resize(box.w, box.h);
}

// A point of the page (CSS pixels) as a touch in the engine's coordinates.
void PageToTouch(double cx, double cy, float* x, float* y) {
  const engine::Vec2 design = engine::Renderer::GetDesignSize();
  WebPointToTouch(s_surface, design.x, design.y, float(cx * s_dpr - s_surface.x),
                  float(cy * s_dpr - s_surface.y), x, y);
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void*) {
  FitCanvas();
  return EM_FALSE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
  if (!s_started) return EM_TRUE;
  s_lastInput = s_framesRun;
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    // The mouse is finger 0; a finger's number is its browser id + 1.
    const int id = int((t.identifier & 0x3fffffff) + 1);
    float x, y;
    PageToTouch(double(t.clientX), double(t.clientY), &x, &y);
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) AppTouchBegan(id, x, y);
    else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) AppTouchMoved(id, x, y);
    else AppTouchEnded(id, x, y);  // end and cancel
  }
  return EM_TRUE;  // no scrolling, zooming or emulated mouse events
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
  if (!s_started) return EM_FALSE;
  if (type != EMSCRIPTEN_EVENT_MOUSEMOVE && e->button != 0) return EM_FALSE;
  // Moves and releases count only after a press on the canvas.
  if (type != EMSCRIPTEN_EVENT_MOUSEDOWN && !s_mouseDown) return EM_FALSE;
  s_lastInput = s_framesRun;
  float x, y;
  PageToTouch(double(e->clientX), double(e->clientY), &x, &y);
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
    s_mouseDown = true;
    AppTouchBegan(0, x, y);
  } else if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
    s_mouseDown = false;
    AppTouchEnded(0, x, y);
  } else {
    AppTouchMoved(0, x, y);
  }
  return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void*) {
  if (!s_started || e->ctrlKey || e->metaKey || e->altKey) return EM_FALSE;
  const WebKey k = MapDomKey(e->key);
  if (k.kind == WebKey::kNone) return EM_FALSE;  // the browser's own keys
  const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
  s_lastInput = s_framesRun;
  if (!e->repeat) {
    if (k.kind == WebKey::kBack) {
      if (down) AppBackKey();
    } else {
      AppKey(k.name, down);
    }
  }
  return EM_TRUE;  // arrows and space must not scroll the page
}

// Pads are polled once a frame; a button's change is a key's press or release.
void PollGamepads() {
  if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
  const int n = emscripten_get_num_gamepads();
  for (int i = 0; i < n && i < 4; ++i) {
    EmscriptenGamepadEvent pad;
    if (emscripten_get_gamepad_status(i, &pad) != EMSCRIPTEN_RESULT_SUCCESS || !pad.connected) {
      s_padSlots.Removed(i);
      continue;
    }
    for (int b = 0; b < kWebGamepadButtons && b < pad.numButtons; ++b) {
      const bool down = pad.digitalButton[b] != 0;
      if (down == s_pad[i][b]) continue;
      s_pad[i][b] = down;
      s_lastInput = s_framesRun;
      const int slot = down ? s_padSlots.Press(i, pad.id) : s_padSlots.SlotOf(i);
      const WebKey k = MapGamepadButtonFor(slot, b);
      if (k.kind == WebKey::kBack && down) AppBackKey();
      else if (k.kind == WebKey::kKey) AppKey(k.name, down);
    }
  }
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  if (!s_started) return EM_FALSE;
  // A hidden page is a trip to the background; a reward countdown waits too.
  if (e->hidden) {
    AppDidEnterBackground();
    if (s_runner) s_runner->SetMinimised(true);
  } else {
    if (s_runner) s_runner->SetMinimised(false);
    AppWillEnterForeground();
  }
  return EM_FALSE;
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void*) {
  if (s_started) AppFocusLost();  // switching away pauses a match
  return EM_FALSE;
}

// The asset packs a screen needs (platform/web/pack_assets.mjs names them):
// what the logo loads for every screen, the title's, and for a match its
// common sheets and those of its rule sets.
bool PacksReady(const AppNextProcess& next) {
  std::string names = "shared\ntitle\n";
  if (next.match) {
    names += "match\n";
    for (int type : {next.type, next.oppType})
      if (type >= 1 && type <= 9) names += "rules-" + std::to_string(type) + "\n";
  }
  return sixfold_web_packs_ready(names.c_str()) != 0;
}

// A switch waits for its packs under the page's loading bar; the first that
// goes (to the title, or a match from the address) lets the rest come.
bool SwitchGate(const AppNextProcess& next) {
  if (!PacksReady(next)) return false;
  static bool released = false;
  if (!released) {
    released = true;
    sixfold_web_packs_release();
  }
  return true;
}

// One tick of the browser's animation frame: as many game frames as the
// time asks for (none on a display faster than the game, at most two to
// catch up), so the game counts its frames a second on any display.
void Tick() {
  if (s_ended) return;
  const double now = emscripten_get_now();
  if (now + 2 < s_next) return;
  if (now - s_next > 5 * s_period) s_next = now;  // far behind (a hidden tab): no race
  // On its second frame the logo loads the sheets every later screen uses:
  // the game waits (the logo stays on the canvas) until their pack is in.
  static bool sharedHere = false;
  for (int n = 0; n < 2 && now + 2 >= s_next; ++n) {
    if (AppFrameCount() >= 1 && !sharedHere && !(sharedHere = sixfold_web_packs_ready("shared") != 0)) {
      s_next = now;
      break;
    }
    PollGamepads();
    if (s_framesRun - s_lastInput > kActingFrames && s_framesRun % kIdleStep != 0)
      engine::Renderer::HoldNextFrame();
    ++s_framesRun;
    s_runner->Frame();
    s_next += s_period;
    if (s_runner->Done()) {
      s_ended = true;
      emscripten_cancel_main_loop();
      sixfold_web_ended();
      return;
    }
  }
  static bool shown = false;
  if (!shown) {
    shown = true;
    sixfold_web_started();
  }
}

// The page's address may carry a few of the command line's options.
std::vector<std::string> QueryWords() {
  char* all = sixfold_web_query_args();
  std::vector<std::string> words = SplitPageWords(all);
  free(all);
  return words;
}

// What the page says over the title when the address asked for something
// it did not get; the options' "--" means nothing on a page.
void Notice(const char* what, const std::string& why) {
  const std::string reason = why.compare(0, 2, "--") == 0 ? why.substr(2) : why;
  sixfold_web_notice((std::string(what) + " (" + reason + "); here is the title.").c_str());
}

// ---- replays ----------------------------------------------------------------

// The file's name as the download offers it: the recording's own name (the
// game makes those, letters, digits and dashes) after "sixfold-".
std::string DownloadName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  bool plain = !base.empty() && base.size() <= 64;
  for (char c : base) plain &= (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
  return "sixfold-" + (plain ? base : std::string("replay.rpl"));
}

// A replay handed to the player: its bytes, read from the file system, as a
// download of the page.
bool WebShareReplay(const std::string& path, std::string* where) {
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) {
    if (where) *where = "The replay file is gone";
    return false;
  }
  const size_t cap = AppMaxReplayBytes();
  std::vector<unsigned char> bytes(cap + 1);
  const size_t n = fread(bytes.data(), 1, bytes.size(), f);
  fclose(f);
  if (n == 0 || n > cap) {
    if (where) *where = n ? "The replay file is too large" : "The replay file is empty";
    return false;
  }
  sixfold_web_download(bytes.data(), int(n), DownloadName(path).c_str());
  if (where) *where = "Downloaded";
  return true;
}

// A file the player dropped on the page or picked comes in here, bounded by
// the largest replay the game reads; it is written under a name of ours
// (never the file's own) and handed to the game.
std::vector<unsigned char> s_opened;
std::string s_openAnswer;
std::string s_openedPath;
int s_openedCount = 0;

// The vibration, where the browser has one (the page checks).
void WebVibrate(int /*board*/, const int* ms, int count) { sixfold_web_vibrate(ms, count); }

}  // namespace

// The page's file reader asks for room for `size` bytes, then opens them.
extern "C" EMSCRIPTEN_KEEPALIVE unsigned char* sixfold_web_replay_buffer(int size) {
  if (size <= 0 || size_t(size) > AppMaxReplayBytes()) return nullptr;
  s_opened.assign(size_t(size), 0);
  return s_opened.data();
}
extern "C" EMSCRIPTEN_KEEPALIVE double sixfold_web_max_replay_bytes() {
  return double(AppMaxReplayBytes());
}
// Plays the bytes given to the buffer: "" when the replay plays, else the
// message for the page.
extern "C" EMSCRIPTEN_KEEPALIVE const char* sixfold_web_open_replay(int size) {
  s_openAnswer.clear();
  if (!s_started || s_ended) {
    s_openAnswer = "The game is not running";
  } else if (size <= 0 || size_t(size) != s_opened.size()) {
    s_openAnswer = "The replay file could not be read";
  } else {
    char name[48];
    snprintf(name, sizeof name, "/tmp/opened-replay-%d.rpl", ++s_openedCount);
    FILE* f = fopen(name, "wb");
    const bool written = f && fwrite(s_opened.data(), 1, s_opened.size(), f) == s_opened.size();
    if (f) fclose(f);
    s_opened.clear();
    s_opened.shrink_to_fit();
    if (!written) {
      s_openAnswer = "The replay file could not be kept";
    } else {
      // Only the newest opened file is kept; the game has read the one before.
      if (!s_openedPath.empty()) remove(s_openedPath.c_str());
      s_openedPath = name;
      std::string error;
      if (!AppPlayReplay(name, &error)) s_openAnswer = error.empty() ? "This replay cannot be played" : error;
    }
  }
  return s_openAnswer.c_str();
}
// Offers the recording at `path` as a download, as the game's own share
// does: 1 when offered.
extern "C" EMSCRIPTEN_KEEPALIVE int sixfold_web_share_replay(const char* path) {
  return path && WebShareReplay(path, nullptr) ? 1 : 0;
}

// The browser's back button on a phone, and the test's frame counter.
extern "C" EMSCRIPTEN_KEEPALIVE void sixfold_web_back() {
  if (s_started && !s_ended) AppBackKey();
}
extern "C" EMSCRIPTEN_KEEPALIVE double sixfold_web_frame_count() {
  return double(AppFrameCount());
}
// Where a logical point (the scripts' coordinates, y down) is on the page, in
// CSS pixels: axis 0 for x, 1 for y. Tests tap through the menus with it.
extern "C" EMSCRIPTEN_KEEPALIVE double sixfold_web_logical_to_page(int x, int y, int axis) {
  float ex = 0, ey = 0;
  AppLogicalToTouch(x, y, &ex, &ey);
  const engine::Vec2 design = engine::Renderer::GetDesignSize();
  if (design.x <= 0 || design.y <= 0) return 0;
  if (axis == 0) return (s_surface.x + ex * s_surface.w / design.x) / s_dpr;
  return (s_surface.y + s_surface.h - ey * s_surface.h / design.y) / s_dpr;
}

int main() {
  std::vector<std::string> words = QueryWords();
  std::vector<const char*> argv = {"sixfold"};
  for (const auto& w : words) argv.push_back(w.c_str());
  HostOptions options;
  std::string error;
  if (ParseCommandLine(int(argv.size()), argv.data(), &options, &error) != 0) {
    fprintf(stderr, "sixfold: %s\n", error.c_str());
    Notice("The address was not taken", error);
    options = HostOptions();  // a bad address plays as a plain one
  }
  options.assets = "/assets";
  options.dataDir = "/data";
  static HostRunner runner;
  int prepared = runner.Prepare(options, &error);
  if (prepared != 0 && options.start.mode != 0) {
    // A start that parses but names no match (a stage past the rule set's
    // last) plays the title too, and the player is told why.
    fprintf(stderr, "sixfold: %s\n", error.c_str());
    Notice("The address's match cannot start", error);
    options.start = StartOption();
    options.autoplay = false;
    prepared = runner.Prepare(options, &error);
  }
  if (prepared != 0) {
    fprintf(stderr, "sixfold: %s\n", error.c_str());
    sixfold_web_fail(error.c_str());
    return 1;
  }
  s_runner = &runner;

  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.alpha = EM_FALSE;
  attrs.depth = EM_FALSE;
  attrs.stencil = EM_FALSE;
  attrs.antialias = EM_FALSE;
  // The canvas keeps its pixels between frames, so a frame redraws only
  // what changed (the renderer's kept frames) and one that draws nothing
  // leaves the page nothing to composite.
  attrs.preserveDrawingBuffer = EM_TRUE;
  attrs.majorVersion = 1;
  attrs.minorVersion = 0;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl = emscripten_webgl_create_context(kCanvas, &attrs);
  if (gl <= 0 || emscripten_webgl_make_context_current(gl) != EMSCRIPTEN_RESULT_SUCCESS) {
    sixfold_web_fail("This browser cannot show WebGL, which Sixfold draws with.");
    return 1;
  }
  FitCanvas();
  engine::RenderDevice* device = engine::CreateGles2Device();
  if (!device) {
    sixfold_web_fail("The WebGL renderer could not start.");
    return 1;
  }
  engine::Renderer::Init(device);
  engine::SetAudio(CreateWebAudio());
  AppSetSwitchGate(SwitchGate);
  AppSetReplayShare(WebShareReplay);
  SetHostVibrate(WebVibrate);
  if (!runner.Start(s_surface.w, s_surface.h)) {
    sixfold_web_fail("The game could not start.");
    return 1;
  }
  s_started = true;

  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnResize);
  emscripten_set_touchstart_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
  emscripten_set_touchmove_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
  emscripten_set_touchend_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
  // The press on the canvas, the drag and the release anywhere on the page.
  emscripten_set_mousedown_callback(kCanvas, nullptr, EM_FALSE, OnMouse);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnKey);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnBlur);

  s_period = 1000.0 / (options.fps > 0 ? options.fps : 60);
  s_next = emscripten_get_now();
  emscripten_set_main_loop(Tick, 0, 1);  // the browser's animation frames
  return 0;
}
