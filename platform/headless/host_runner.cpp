// The part of the host that the window and headless modes share.
#include "platform/headless/host_runner.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "app/app_globals.h"
#include "app/application.h"
#include "app/main_frame.h"
#include "app/process.h"
#include "app/stats_overlay.h"
#include "util/trace.h"
#include "match/game.h"
#include "media/engine/engine.h"
#include "media/graphics.h"
#include "util/util.h"

// Carries one run of the game from parsed options to its last frame, whichever host drives it.
// Prepare settles directories, script, trace, clock and host services, Start brings the app up at
// a surface size, and then Frame is called until Done. Each Frame applies the script events that
// are due, draws, takes screenshots and moves the simulated clock. The script, the end of the run
// and that clock all follow g_TraceFrame, so changing when it counts shifts all three.
static KeyHook s_keyHook = nullptr;

void SetKeyHook(KeyHook hook) { s_keyHook = hook; }

// A key sent before a hook is set is dropped.
void SendKey(const char* name, bool down) {
  if (s_keyHook) s_keyHook(name, down);
}

// Width first, each number closed by a semicolon: a 720 by 1280 surface gives "720;1280;". Start
// and Resize keep the two values current.
std::string LocalHostServices::PhoneSize() {
  return std::to_string(surfaceW) + ";" + std::to_string(surfaceH) + ";";
}

void LocalHostServices::SetAdMob(int code) {
  // No advertising on the desktop: the request is only recorded.
  Trace("host", "\"call\": \"SetAdMob\", \"arg\": %d", code);
}

HostRunner::~HostRunner() {
  if (traceFile_) {
    TraceOpen(nullptr);
    traceFile_ = nullptr;
  }
  // host_ is a member, so its pointer must not stay registered after this object. Services that
  // someone else has registered since are left in place.
  if (Host() == &host_) SetHostServices(nullptr);
}

// stat follows symbolic links, so a link to a directory counts as one.
static bool IsDir(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// mkdir -p
static bool MakeDirs(const std::string& path) {
  // Grows the path one component at a time: "a/b/c" tries "a", "a/b", then "a/b/c". A leading
  // slash yields an empty piece, which is skipped. EEXIST is tolerated in case the directory
  // appeared in between; if a plain file has the name, the final IsDir still refuses it.
  if (path.empty()) return false;
  std::string cur;
  size_t i = 0;
  while (i <= path.size()) {
    size_t slash = path.find('/', i);
    if (slash == std::string::npos) slash = path.size();
    cur = path.substr(0, slash);
    if (!cur.empty() && !IsDir(cur) && mkdir(cur.c_str(), 0755) != 0 && errno != EEXIST)
      return false;
    i = slash + 1;
  }
  return IsDir(path);
}

static std::string BinaryDir() {
  char buf[PATH_MAX];
  // readlink writes no terminator, so one byte is held back for it.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  buf[n] = 0;
  std::string p(buf);
  size_t slash = p.rfind('/');
  return slash == std::string::npos ? "." : p.substr(0, slash);
}

int HostRunner::Prepare(const HostOptions& options, std::string* error) {
  options_ = options;

  std::string assets = options.assets;
  // Without --assets, the folder beside the executable wins over the built-in default.
  if (assets.empty()) {
    assets = BinaryDir() + "/assets";
    if (!IsDir(assets)) assets = SIXFOLD_DEFAULT_ASSETS;
  } else if (!IsDir(assets)) {
    *error = "--assets: '" + assets + "' is not a directory";
    return 2;
  }
  engine::SetAssetRoot(assets);

  std::string data = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
  if (!MakeDirs(data)) {
    *error = "cannot create the data directory '" + data + "'";
    // 2 blames a path given on the command line, 1 a default location that could not be made.
    return options.dataDir.empty() ? 1 : 2;
  }
  engine::SetWritablePath(data);

  if (!options.script.empty() && !LoadScript(options.script, &script_, error)) return 2;

  if (options.trace) {
    if (options.traceFile.empty()) {
      TraceOpen(stdout);
    } else {
      traceFile_ = fopen(options.traceFile.c_str(), "w");
      if (!traceFile_) {
        *error = "--trace: cannot write '" + options.traceFile + "'";
        return 2;
      }
      TraceOpen(traceFile_);
    }
  }

  // Without a seed, srand is not called here.
  if (options.seedSet) srand(options.seed);
  g_StatsOverlay.SetEnabled(options.stats);

  // The keyboard and gamepad drive the match's controls.
  SetKeyHook(GameKeyEvent);
  g_AutoPlay = options.autoplay;
  // Mode 0 means no direct start was asked for; other modes are armed only after the check accepts
  // them.
  if (options.start.mode != 0) {
    MatchStartRequest r;
    r.mode = options.start.mode;
    r.type = options.start.type;
    r.oppType = options.start.oppType;
    r.level = options.start.level;
    r.stage = options.start.stage;
    std::string why;
    if (CheckMatchStart(r, &why) != 0) {
      *error = "--start: " + why;
      return 2;
    }
    ArmMatchStart(r);
  }

  simulatedClock_ = options.headless && !options.realTime;
  CUtil::UseSimulatedClock(simulatedClock_);
  // Read after the clock is chosen, because Frame computes its targets from this value on the same
  // clock.
  clockStart_ = CUtil::_TimeGetTime();
  // Runs parallel to options_.screenshots: flag i belongs to entry i.
  shotTaken_.assign(options.screenshots.size(), false);
  SetHostServices(&host_);
  return 0;
}

bool HostRunner::Start(int w, int h) {
  // Stored before AppStart, so PhoneSize already answers with this size during start-up. A size
  // that is not positive keeps the one host_ has.
  if (w > 0 && h > 0) {
    host_.surfaceW = w;
    host_.surfaceH = h;
  }
  if (!AppStart(host_.surfaceW, host_.surfaceH)) return false;
  // Start-up sets the portrait design; the real surface may be landscape.
  ChangeMode(host_.surfaceW, host_.surfaceH);
  Trace("start", "\"mode\": \"%s\", \"width\": %d, \"height\": %d, \"headless\": %s",
        g_bLandsCape ? "landscape" : "portrait", host_.surfaceW, host_.surfaceH,
        options_.headless ? "true" : "false");
  return true;
}

void HostRunner::Resize(int w, int h) {
  if (w <= 0 || h <= 0) return;  // minimised: keep the last good size
  host_.surfaceW = w;
  host_.surfaceH = h;
  ChangeMode(w, h);
}

long HostRunner::FrameIndex() const { return static_cast<long>(g_TraceFrame); }

// A negative limit means no limit. With a limit of 3 the run ends once the counter reads 3.
bool HostRunner::Done() const { return options_.frames >= 0 && FrameIndex() >= options_.frames; }

// Depends on the script, so it is meaningful only after Prepare has loaded it.
bool HostRunner::WantsPixels() const {
  if (!options_.screenshots.empty()) return true;
  for (const auto& e : script_)
    if (e.kind == ScriptEvent::kScreenshot) return true;
  return false;
}

// Covers screenshots from the options, not those in the script. A flag says the frame was reached;
// a failed write is reported by TakeScreenshot.
std::vector<std::string> HostRunner::MissedScreenshots() const {
  std::vector<std::string> missed;
  for (size_t i = 0; i < options_.screenshots.size(); ++i)
    if (!shotTaken_[i]) missed.push_back(options_.screenshots[i].file);
  return missed;
}

void HostRunner::LogicalToEngine(int x, int y, float* ex, float* ey) {
  // Margins shift both axes and y is flipped to run upwards. With APP_HEIGHT 1280 and margins 10
  // and 20, (100, 200) becomes (110, 1060).
  int mx = g_Grp ? g_Grp->marginX : 0;
  int my = g_Grp ? g_Grp->marginY : 0;
  *ex = static_cast<float>(x + mx);
  *ey = static_cast<float>(APP_HEIGHT - y - my);
}

void HostRunner::ApplyEvent(const ScriptEvent& e) {
  // Frame has already moved past the event, so one that arrives without a main frame is lost, not
  // delayed.
  if (!g_MainFrame) return;
  FrameTouch t{e.id, 0, 0};
  switch (e.kind) {
    case ScriptEvent::kDown:
    case ScriptEvent::kMove:
    case ScriptEvent::kUp:
      LogicalToEngine(e.x, e.y, &t.x, &t.y);
      if (e.kind == ScriptEvent::kDown) g_MainFrame->TouchesBegan(&t, 1);
      else if (e.kind == ScriptEvent::kMove) g_MainFrame->TouchesMoved(&t, 1);
      else g_MainFrame->TouchesEnded(&t, 1);
      break;
    case ScriptEvent::kBack:
      if (!g_ExitSet && g_Proc) g_Proc->BackKey();
      break;
    case ScriptEvent::kKey:
      SendKey(e.name.c_str(), e.down);
      break;
    case ScriptEvent::kResize:
      // A host that must change its window or offscreen target along with the surface sets the
      // callback; otherwise only the game is resized.
      if (onScriptResize) onScriptResize(e.x, e.y);
      else Resize(e.x, e.y);
      break;
    case ScriptEvent::kScreenshot:
      break;  // after the frame is drawn
  }
}

void HostRunner::TakeScreenshot(const std::string& file) {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  bool ok = engine::Renderer::ReadPixels(&rgba, &w, &h);
  if (!ok || w <= 0 || h <= 0 || !engine::WritePng(file.c_str(), w, h, rgba.data())) {
    char what[600];
    // The path lands inside a quoted trace field, hence the escaping.
    TraceEscape(("screenshot " + file).c_str(), what, sizeof what);
    Trace("error", "\"what\": \"%s\"", what);
    fprintf(stderr, "sixfold: could not write the screenshot %s\n", file.c_str());
    return;
  }
  char name[600];
  TraceEscape(file.c_str(), name, sizeof name);
  Trace("screenshot", "\"file\": \"%s\", \"width\": %d, \"height\": %d", name, w, h);
}

void HostRunner::Frame() {
  long frame = FrameIndex();
  std::vector<std::string> shots;
  // Events are taken in list order, so one for a later frame holds back those behind it. The
  // comparison with <= still applies events whose frame has passed.
  while (nextEvent_ < script_.size() && script_[nextEvent_].frame <= frame) {
    const ScriptEvent& e = script_[nextEvent_++];
    // Held back until the frame is drawn, while input takes effect before drawing.
    if (e.kind == ScriptEvent::kScreenshot) shots.push_back(e.name);
    else ApplyEvent(e);
  }
  for (size_t i = 0; i < options_.screenshots.size(); ++i)
    if (options_.screenshots[i].frame == frame) {
      shots.push_back(options_.screenshots[i].file);
      shotTaken_[i] = true;
    }

  engine::Renderer::BeginFrame();
  if (g_MainFrame) g_MainFrame->draw();
  engine::Renderer::EndFrame();
  // The loop has already counted this frame; its shots are traced under it.
  --g_TraceFrame;
  for (const auto& f : shots) TakeScreenshot(f);
  // Puts the count back before the clock step below and Done read it.
  ++g_TraceFrame;

  if (simulatedClock_) {
    // Whole milliseconds from the start, so 1000/60 does not drift.
    int64_t target = clockStart_ + (FrameIndex() * int64_t(1000)) / options_.fps;
    // At 60 fps the targets after frames 1, 2 and 3 are 16, 33 and 50 ms from the start. The clock
    // only moves forward: if it is already at or past the target, it stays.
    int64_t now = CUtil::_TimeGetTime();
    if (target > now) CUtil::AdvanceClock(target - now);
  }
}
