// The part of the host that the window and headless modes share.
#include "platform/host/host_runner.h"

#include "platform/host/gamepad.h"
#include "platform/host/letterbox.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "app/application.h"
#include "media/engine/engine.h"
#include "util/trace.h"

// Carries a run from its options to its last frame, for a loop that drives it from outside.
// Prepare has to come first, since it sets the files, trace, script, match and clock, registers
// host_ with the game and sizes shotTaken_. Start then brings the game up, and each Frame ticks
// the host, applies the script events that are due, and draws. Screenshots from the command line
// and from the script meet in one list per frame and are read back inside the draw call. The
// destructor undoes the registrations that point into this object.
HostRunner::~HostRunner() {
  if (traceFile_) {
    TraceOpen(nullptr);
    traceFile_ = nullptr;
  }
  // The overlay callback holds this object's address, so it goes together with the services. If
  // another host has been registered since, both are left alone.
  if (Host() == &host_) {
    SetHostServices(nullptr);
    AppSetOverlay(nullptr);
  }
}

static bool IsDir(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Takes the directory from the running executable's link, so the current directory does not
// matter: /usr/bin/sixfold gives /usr/bin. readlink adds no terminator, hence the byte kept free
// for it.
static std::string BinaryDir() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  buf[n] = 0;
  std::string p(buf);
  size_t slash = p.rfind('/');
  return slash == std::string::npos ? "." : p.substr(0, slash);
}

// Stops at the first failure, and steps already done stay done. The order matters: the trace opens
// before the replay is armed, so that a replay error can be traced too.
int HostRunner::Prepare(const HostOptions& options, std::string* error) {
  options_ = options;

  std::string assets = options.assets;
  if (assets.empty()) {
    // Next to the binary (the build tree), then the installed layout
    // (<prefix>/bin and <prefix>/share/sixfold), then the build's own.
    assets = BinaryDir() + "/assets";
    if (!IsDir(assets)) assets = BinaryDir() + "/../share/sixfold/assets";
    if (!IsDir(assets)) assets = SIXFOLD_DEFAULT_ASSETS;
  } else if (!IsDir(assets)) {
    *error = "--assets: '" + assets + "' is not a directory";
    return 2;
  }
  engine::SetAssetRoot(assets);

  std::string data = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
  if (data.empty()) {
    *error = "no home directory for the save files: set HOME or give --data-dir";
    return 1;
  }
  if (!engine::MakeDirs(data)) {
    *error = "cannot create the data directory '" + data + "'";
    // A default directory that cannot be made is a failure of the run (1); one named on the
    // command line is a bad value (2).
    return options.dataDir.empty() ? 1 : 2;
  }
  engine::SetWritablePath(data);

  if (!options.script.empty() && !LoadScript(options.script, &script_, error)) return 2;

  if (options.trace) {
    if (options.traceFile.empty()) {
      // traceFile_ stays null here, so the destructor leaves a trace on stdout alone.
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

  if (options.seedSet) srand(options.seed);
  AppSetStats(options.stats);

  AppSetAutoPlay(options.autoplay, options.autoplayLevel);
  AppSetSecondAutoPlay(options.autoplay1, options.autoplay1Level);
  // Mode 0 means that no match start was asked for.
  if (options.start.mode != 0) {
    AppMatchStart m;
    m.mode = options.start.mode;
    m.type = options.start.type;
    m.oppType = options.start.oppType;
    m.level = options.start.level;
    m.stage = options.start.stage;
    m.chapterType = options.start.chapterType;
    m.twoPlayers = options.start.twoPlayers;
    std::string why;
    if (AppArmMatchStart(m, &why) != 0) {
      *error = "--start: " + why;
      return 2;
    }
  }

  if (!options.replay.empty()) {
    std::string why;
    // Also fills replayW_ and replayH_, which ReplayShape reads later.
    if (AppArmReplay(options.replay, &why, &replayW_, &replayH_) != 0) {
      char what[600];
      TraceEscape(("--replay " + options.replay + ": " + why).c_str(), what, sizeof what);
      Trace("error", "\"what\": \"%s\"", what);
      *error = "--replay: " + options.replay + ": " + why;
      return 2;
    }
    AppSeekReplayMove(options.replayMove);
  }

  // Only a headless run without real time gets the simulated clock, at the chosen fps; the others
  // pass 0.
  AppUseSimulatedClock(options.headless && !options.realTime ? options.fps : 0);
  // One flag per command-line screenshot, under the same index as options_.screenshots.
  shotTaken_.assign(options.screenshots.size(), false);
  host_.SetDataDir(data);
  // Plays a phone with no network: every sign-in fails with connectError.
  const char* service = getenv("SIXFOLD_GAME_SERVICE");
  if (service && std::string(service) == "offline") host_.SetServiceEnabled(false);
  // A headless run (tests, tools) records store pages instead of opening them.
  host_.openSites = !options.headless;
  SetHostServices(&host_);
  AppSetOverlay([this] { host_.DrawOverlays(); });
  return 0;
}

// A width or height of zero or less keeps the size host_ already has.
bool HostRunner::Start(int w, int h) {
  if (w > 0 && h > 0) {
    host_.surfaceW = w;
    host_.surfaceH = h;
  }
  if (!AppStart(host_.surfaceW, host_.surfaceH)) return false;
  // Start-up sets the portrait design; the real surface may be landscape.
  AppResize(host_.surfaceW, host_.surfaceH);
  char assets[600];
  TraceEscape(engine::AssetRoot().c_str(), assets, sizeof assets);
  Trace("start", "\"mode\": \"%s\", \"width\": %d, \"height\": %d, \"headless\": %s, \"assets\": \"%s\"",
        AppLandscape() ? "landscape" : "portrait", host_.surfaceW, host_.surfaceH,
        options_.headless ? "true" : "false", assets);
  return true;
}

void HostRunner::Resize(int w, int h) {
  if (w <= 0 || h <= 0) return;  // minimised: keep the last good size
  host_.surfaceW = w;
  host_.surfaceH = h;
  AppResize(w, h);
}

long HostRunner::FrameIndex() const { return static_cast<long>(AppFrameCount()); }

// A negative frame limit means none. With a limit of 0 the run is done before its first frame.
bool HostRunner::Done() const {
  return AppExitRequested() || AppReplayOver() || (options_.frames >= 0 && FrameIndex() >= options_.frames);
}

// Needs Prepare to have armed the replay; without one the sizes are 0 and the options stay as they
// are. A 1280 x 720 recording gives landscape, a square one portrait.
void HostRunner::ReplayShape(HostOptions* o) const {
  // The recorded orientation, unless the command line chose one.
  if (replayW_ <= 0 || replayH_ <= 0 || o->portrait || o->landscape || o->width > 0) return;
  o->landscape = replayW_ > replayH_;
  o->portrait = !o->landscape;
}

bool HostRunner::WantsPixels() const {
  if (!options_.screenshots.empty()) return true;
  for (const auto& e : script_)
    if (e.kind == ScriptEvent::kScreenshot) return true;
  return false;
}

// Covers the command line's screenshots only; those of the script are not tracked.
std::vector<std::string> HostRunner::MissedScreenshots() const {
  std::vector<std::string> missed;
  for (size_t i = 0; i < options_.screenshots.size(); ++i)
    if (!shotTaken_[i]) missed.push_back(options_.screenshots[i].file);
  return missed;
}

void HostRunner::ApplyEvent(const ScriptEvent& e) {
  float x = 0, y = 0;
  switch (e.kind) {
    case ScriptEvent::kDown:
    case ScriptEvent::kMove:
    case ScriptEvent::kUp:
      // Through the engine's coordinates, as a real touch would come.
      AppLogicalToTouch(e.x, e.y, &x, &y);
      if (e.kind == ScriptEvent::kDown) AppTouchBegan(e.id, x, y);
      else if (e.kind == ScriptEvent::kMove) AppTouchMoved(e.id, x, y);
      else AppTouchEnded(e.id, x, y);
      break;
    case ScriptEvent::kBack:
      AppBackKey();
      break;
    case ScriptEvent::kKey:
      AppKey(e.name.c_str(), e.down);
      break;
    case ScriptEvent::kPad:
      PadButtonEventFor(e.id, e.x, e.down);  // the mapping the desktop's real pads go through
      break;
    case ScriptEvent::kResize:
      // With a callback set, the surface is not resized here: the window host does its own resize.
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
  if (ok && pictureW_ > 0 && pictureH_ > 0 && (pictureW_ != w || pictureH_ != h)) {
    // Bars are added only if the pixels read are exactly the letterbox of the picture. For a 1920
    // x 1200 picture the 16:9 box is 1920 x 1080, so a 1920 x 1080 read grows to 1920 x 1200; a
    // read of another size is written as it is.
    const Letterbox box = ComputeLetterbox(pictureW_, pictureH_);
    if (box.w == w && box.h == h) {
      rgba = PadToSurface(rgba, box, pictureW_, pictureH_);
      w = pictureW_, h = pictureH_;
    }
  }
  if (!ok || w <= 0 || h <= 0 || !engine::WritePng(file.c_str(), w, h, rgba.data())) {
    char what[600];
    TraceEscape(("screenshot " + file).c_str(), what, sizeof what);
    Trace("error", "\"what\": \"%s\"", what);
    fprintf(stderr, "sixfold: could not write the screenshot %s\n", file.c_str());
    return;
  }
  char name[600];
  TraceEscape(file.c_str(), name, sizeof name);
  Trace("screenshot", "\"file\": \"%s\", \"width\": %d, \"height\": %d", name, w, h);
}

void HostRunner::SetMinimised(bool minimised) {
  // A window also "restores" from maximised: only a real return counts.
  if (minimised == minimised_) return;
  minimised_ = minimised;
  host_.SetMinimised(minimised);
  if (minimised) AppDidEnterBackground();
  else AppWillEnterForeground();
}

void HostRunner::Frame() {
  // The host's answers of the last frame (a video's start or end) go in first.
  host_.Tick();
  long frame = FrameIndex();
  std::vector<std::string> shots;
  // Takes events in list order and stops at the first one still ahead, so the script must be
  // sorted by frame. An event whose frame has already passed is applied now, not dropped.
  while (nextEvent_ < script_.size() && script_[nextEvent_].frame <= frame) {
    const ScriptEvent& e = script_[nextEvent_++];
    if (e.kind == ScriptEvent::kScreenshot) shots.push_back(e.name);
    else ApplyEvent(e);
  }
  // Unlike script events, these need the exact frame.
  for (size_t i = 0; i < options_.screenshots.size(); ++i)
    if (options_.screenshots[i].frame == frame) {
      shots.push_back(options_.screenshots[i].file);
      // Marks that the frame came, not that the file was written; TakeScreenshot reports a failed
      // write itself.
      shotTaken_[i] = true;
    }

  if (shots.empty()) {
    AppFrame();
    return;
  }
  // The callback refers to the local list, so it must run before Frame returns.
  AppFrame([this, &shots] {
    for (const auto& f : shots) TakeScreenshot(f);
  });
}
