// The host API: start-up, the frame, input, the orientation switch, the
// background and foreground transitions and finishing, over MainFrame and
// the process switch.
#include "app/application.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/app_globals.h"
#include "app/main_frame.h"
#include "app/process.h"
#include "app/stats_overlay.h"
#include "bridge/jni_ctrl.h"
#include "match/game.h"
#include "match/match_globals.h"
#include "match/match_setup.h"
#include "match/replay.h"
#include "title/title.h"
#include "ui/replay_bar.h"
#include "util/frame_values.h"
#include "media/engine/engine.h"
#include "media/graphics.h"
#include "media/sound.h"
#include "util/trace.h"
#include "util/util.h"

float g_FrameInterval = 1.0f / 30;

namespace {

std::function<void()> s_overlay;
std::function<bool(const AppNextProcess&)> s_switchGate;
bool s_inputHeld = false;
// Fingers that went down while input was held: the rest of their touch is
// dropped too. Fingers already down finish normally, so no control stays pressed.
std::vector<int> s_heldTouches;

// A replay's own inputs pass; the host's do not reach the replayed match.
bool s_feeding = false;
// A watched replay keeps the host's inputs from its match until the title
// is back, its end included.
bool HostInputBlocked() { return (ReplayPlaying() || ReplayWatched()) && !s_feeding; }
// The replay screen is up: an armed replay's match runs (or has stopped at
// its last recorded frame) and its bar takes the host's inputs.
bool ReplayScreenUp() { return ReplayArmed() && g_ProcState == kProcGame && CGame::Current(); }

void Note(uint8_t kind, int id = 0, float x = 0, float y = 0) {
  ReplayEvent e;
  e.kind = kind;
  e.id = id;
  e.x = x;
  e.y = y;
  ReplayNoteInput(e);
}

int s_clockFps = 0;  // 0: the wall clock
int64_t s_clockStart = 0;
long long s_clockFrame0 = 0;

constexpr int kMaxSurfaceSide = CJniCtrl::kMaxScreenSide;

bool SurfaceSizeOk(int w, int h) {
  return w >= 1 && h >= 1 && w <= kMaxSurfaceSide && h <= kMaxSurfaceSide;
}

void BarTouch(void (MainFrame::*handler)(const FrameTouch*, int), int id, float x, float y);

void Touch(void (MainFrame::*handler)(const FrameTouch*, int), int id, float x, float y) {
  if (g_MainFrame && ReplayScreenUp() && !s_feeding && std::isfinite(x) && std::isfinite(y)) {
    BarTouch(handler, id, x, y);
    return;
  }
  if (!g_MainFrame || HostInputBlocked()) return;
  // A host may hand over any float: a point that is not a number is dropped
  // and the rest is held to the screen, so turning it into logical pixels
  // stays defined.
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  const engine::Vec2 design = engine::Renderer::GetDesignSize();
  x = std::min(std::max(x, 0.0f), std::max(design.x, 0.0f));
  y = std::min(std::max(y, 0.0f), std::max(design.y, 0.0f));
  auto held = std::find(s_heldTouches.begin(), s_heldTouches.end(), id);
  if (handler == &MainFrame::TouchesBegan) {
    if (held != s_heldTouches.end()) s_heldTouches.erase(held);
    if (s_inputHeld) {
      if (s_heldTouches.size() < 32) s_heldTouches.push_back(id);
      return;
    }
  } else if (held != s_heldTouches.end()) {
    if (handler == &MainFrame::TouchesEnded) s_heldTouches.erase(held);
    return;
  }
  FrameTouch t{id, x, y};
  const uint8_t kind = handler == &MainFrame::TouchesBegan  ? kReplayTouchBegan
                       : handler == &MainFrame::TouchesMoved ? kReplayTouchMoved
                                                             : kReplayTouchEnded;
  Note(kind, id, x, y);
  (g_MainFrame->*handler)(&t, 1);
}

// Surface pixels (origin top left) to the engine's design coordinates
// (origin bottom left), as the window host does for the mouse.
void SurfaceToTouch(float px, float py, float* x, float* y) {
  const engine::Vec2 frame = engine::Renderer::GetFrameSize();
  const engine::Vec2 design = engine::Renderer::GetDesignSize();
  *x = *y = 0;
  if (frame.x <= 0 || frame.y <= 0) return;
  // Held to the surface first, so a huge one cannot scale to infinity.
  if (std::isfinite(px)) px = std::min(std::max(px, 0.0f), frame.x);
  if (std::isfinite(py)) py = std::min(std::max(py, 0.0f), frame.y);
  *x = px * design.x / frame.x;
  *y = (frame.y - py) * design.y / frame.y;
}

void RunHostEvent(const HostEvent& e) {
  float x = 0, y = 0;
  switch (e.kind) {
    case kHostTouchBegan:
    case kHostTouchMoved:
    case kHostTouchEnded:
      SurfaceToTouch(e.x, e.y, &x, &y);
      if (e.kind == kHostTouchBegan) AppTouchBegan(e.a, x, y);
      else if (e.kind == kHostTouchMoved) AppTouchMoved(e.a, x, y);
      else AppTouchEnded(e.a, x, y);
      break;
    case kHostBackKey: AppBackKey(); break;
    case kHostFinish: AppFinish(); break;
    case kHostOrientation:
      if (SurfaceSizeOk(e.a, e.b)) AppResize(e.a, e.b);
      break;
    case kHostBackground: AppDidEnterBackground(); break;
    case kHostForeground: AppWillEnterForeground(); break;
    case kHostDialogMess: break;  // the host's dialogs need no answer
    default:
      // The bridge's own callbacks; before start-up there is nothing to touch.
      if (!g_JniCtrl) break;
      if (e.kind == kHostSetPause) g_JniCtrl->OnSetPause();
      else if (e.kind == kHostStartAD) g_JniCtrl->OnStartAD();
      else if (e.kind == kHostEndAD) g_JniCtrl->OnEndAD();
      else if (e.kind == kHostConnectError) g_JniCtrl->OnConnectError();
      else if (e.kind == kHostSetLoadBanner) g_JniCtrl->OnSetLoadBanner(e.a);
      else if (e.kind == kHostUploadAchieve) g_JniCtrl->OnUploadAchieve(e.a);
      break;
  }
}

// The replayed match's inputs due at its current frame, through the same
// entry points a host uses.
void FeedReplay() {
  ReplayEvent e;
  s_feeding = true;
  while (NextReplayInput(&e)) {
    switch (e.kind) {
      case kReplayTouchBegan: AppTouchBegan(e.id, e.x, e.y); break;
      case kReplayTouchMoved: AppTouchMoved(e.id, e.x, e.y); break;
      case kReplayTouchEnded: AppTouchEnded(e.id, e.x, e.y); break;
      case kReplayBack: AppBackKey(); break;
      case kReplayKey: AppKey(e.key.c_str(), e.down); break;
      // A watched replay plays on the surface the game has now: the host's
      // resizes reach it, the recorded ones do not.
      case kReplayResize:
        if (!ReplayWatched()) AppResize(static_cast<int>(e.x), static_cast<int>(e.y));
        break;
      case kReplayBackground: AppDidEnterBackground(); break;
      case kReplayForeground: AppWillEnterForeground(); break;
      case kReplayFocusLost: AppFocusLost(); break;
      default: break;
    }
  }
  s_feeding = false;
}

// The replay screen: held (paused, or just rebuilt at a move), its speed,
// and a move to rebuild once the replayed match runs.
bool s_replayHeld = false;
int s_replaySpeed = 1;
int s_replaySeek = -1;
// The frame timer's step that ends a frame is owed by a headless one, so
// the timer the computer players read stays as in the recorded match.
bool s_tickOwed = false;
constexpr int kProcTimerWrap = 65535;  // as the frame loop wraps it

void TickOwed() {
  if (s_tickOwed && ++g_ProcTimer > kProcTimerWrap) g_ProcTimer = 0;
  s_tickOwed = false;
}

void ReplayFrameStep() {
  TickOwed();
  FeedReplay();
  if (!g_bPause && g_Proc) g_Proc->Process();
  s_tickOwed = true;
}

void SeekMove(int n) {
  s_tickOwed = true;  // the restarted match is owed the step its creation frame ends with
  SeekReplayMove(n);
  s_replayHeld = true;
}

CReplayBar s_bar;
bool s_barUp = false;
int s_endFrames = 0;  // frames a watched replay has stood at its end
// A watched replay that has ended stands this long before the title comes back.
constexpr int kEndHoldFrames = 120;
constexpr int kNoticeFrames = 240;
constexpr int kMatchFps = 60;

void ReplayKeyDown(const char* name);

void ShareNow() {
  std::string where;
  const std::string& path = ReplayFilePlayed();
  if (path.empty()) where = "This replay has no file to share";
  else ShareReplay(path, &where);
  s_bar.Notice(where, kNoticeFrames);
}

void LeaveReplayScreen() {
  if (ReplayWatched()) LeaveWatchedReplay();
  else AppFinish();  // the command line's replay: the viewer closes
}

void BarPress(int button) {
  switch (button) {
    case kReplayBarBack: LeaveReplayScreen(); break;
    case kReplayBarStepBack: ReplayKeyDown("Left"); break;
    case kReplayBarPause: ReplayKeyDown("P"); break;
    case kReplayBarSpeed1: ReplayKeyDown("1"); break;
    case kReplayBarSpeed2: ReplayKeyDown("2"); break;
    case kReplayBarSpeed4: ReplayKeyDown("4"); break;
    case kReplayBarStepForward: ReplayKeyDown("Right"); break;
    case kReplayBarShare:
      if (ReplaySharingAvailable()) ShareNow();
      break;
    default: break;
  }
}

void BarTouch(void (MainFrame::*handler)(const FrameTouch*, int), int id, float x, float y) {
  // Engine coordinates to logical pixels, as the frame hands touches on.
  const int lx = static_cast<int>(x - (g_Grp ? g_Grp->marginX : 0));
  const int ly = static_cast<int>(APP_HEIGHT - (y + (g_Grp ? g_Grp->marginY : 0)));
  const bool share = ReplaySharingAvailable();
  if (handler == &MainFrame::TouchesBegan) s_bar.TouchDown(id, lx, ly, share);
  else if (handler == &MainFrame::TouchesEnded) BarPress(s_bar.TouchUp(id, lx, ly, share));
}

void ReplayKeyDown(const char* name) {
  const std::string k = name;
  if (k == "P") {
    s_replayHeld = !s_replayHeld;
  } else if (k == "1" || k == "2" || k == "4") {
    s_replaySpeed = k[0] - '0';
  } else if (k == "Left" || k == "Right") {
    const bool held = s_replayHeld;
    SeekMove(ReplayMovesLanded() + (k == "Left" ? -1 : 1));
    s_replayHeld = held;
    s_endFrames = 0;
  } else {
    bool taken = false;
    const int pressed = s_bar.Key(name, ReplaySharingAvailable(), &taken);
    if (pressed != kReplayBarNone) BarPress(pressed);
  }
}

// Once a frame before the match's step: a new replay screen starts afresh,
// and a watched replay that has stood at its end hands back to the title.
void ReplayScreenFrame() {
  const bool up = ReplayScreenUp();
  if (up && !s_barUp) {
    s_bar.Reset();
    s_endFrames = 0;
    if (ReplayWatched()) {
      s_replaySpeed = 1;
      s_replayHeld = false;
    }
  }
  s_barUp = up;
  s_bar.Tick();
  if (!up) return;
  if (ReplayWatched() && ReplayPlaybackOver() && NextState == -1) {
    if (++s_endFrames >= kEndHoldFrames) LeaveWatchedReplay();
  } else {
    s_endFrames = 0;
  }
}

void DrawReplayBar() {
  if (!ReplayScreenUp()) {
    // A refusal said outside the replay screen.
    if (s_bar.HasNotice()) {
      s_bar.Layout(g_bLandsCape, APP_WIDTH, APP_HEIGHT, ReplaySharingAvailable());
      s_bar.DrawNotice();
    }
    return;
  }
  ReplayBarState st;
  st.move = ReplayMovesLanded();
  st.frames = ReplayMatchFrames();
  st.fps = kMatchFps;
  st.speed = s_replayHeld ? 0 : s_replaySpeed;
  st.share = ReplaySharingAvailable();
  st.over = ReplayPlaybackOver();
  s_bar.Layout(g_bLandsCape, APP_WIDTH, APP_HEIGHT, ReplaySharingAvailable());
  s_bar.Draw(st);
}

}  // namespace

void AppPostHostEvent(HostEventKind kind, int a, int b, float x, float y) {
  HostEvent e;
  e.kind = kind;
  e.a = a;
  e.b = b;
  e.x = x;
  e.y = y;
  HostEvents().Post(e);
}

void AppSetOverlay(std::function<void()> draw) { s_overlay = std::move(draw); }

void AppHoldInput(bool hold) { s_inputHeld = hold; }

void AppSetSwitchGate(std::function<bool(const AppNextProcess&)> ready) {
  s_switchGate = std::move(ready);
  bool (*gate)(int) = nullptr;
  if (s_switchGate)
    gate = [](int state) {
      AppNextProcess next;
      if (state == kProcGame) {
        const MatchSetup& m = PendingMatchSetup();
        next.match = true;
        next.type = m.type;
        next.oppType = m.oppType;
      }
      return s_switchGate(next);
    };
  MainFrame::SetSwitchGate(gate);
}

bool AppStart(int width, int height) {
  if (!engine::Renderer::Ready()) return false;
  engine::Renderer::SetFrameSize(width, height);  // ignores sizes <= 0
  if (g_bLandsCape)
    engine::Renderer::SetDesignResolution(1280, 720, engine::ResolutionPolicy::kFixedHeight);
  else
    engine::Renderer::SetDesignResolution(720, 1280, engine::ResolutionPolicy::kFixedWidth);
  g_FrameInterval = 1.0f / 30;
  // The replay screen's steps run the frame loop's own step headless.
  SetReplayFrameStep(ReplayFrameStep);
  return MainFrame::create() != nullptr;
}

void AppFrame(const std::function<void()>& drawn) {
  // Step 0: what the host's threads asked for since the last frame.
  for (const HostEvent& e : HostEvents().Take()) RunHostEvent(e);
  // What `drawn` reads back must be on the target, which a skipped frame on
  // a window that keeps nothing would not leave there.
  if (drawn) engine::Renderer::PresentNextFrame();
  ReplayScreenFrame();
  if (s_replaySeek >= 0 && ReplayPlaying() && g_ProcState == kProcGame && NextState == -1) {
    SeekMove(s_replaySeek);
    s_replaySeek = -1;
  }
  // A watched replay past its recording stands still: what the match would
  // do next without the player's inputs is nobody's match.
  const bool held = (ReplayPlaying() && s_replayHeld) ||
                    (ReplayWatched() && ReplayScreenUp() && ReplayPlaybackOver());
  const int procTimer = g_ProcTimer;
  const bool pause = g_bPause;
  if (held) {
    // Drawn as it stands: no inputs, no match step, the timer kept.
    g_bPause = true;
  } else {
    TickOwed();
    for (int i = 1; ReplayPlaying() && i < s_replaySpeed; ++i) {
      ReplayFrameStep();
      TickOwed();
    }
    FeedReplay();
  }
  engine::Renderer::BeginFrame();
  if (g_MainFrame) g_MainFrame->draw();
  if (held) {
    g_bPause = pause;
    g_ProcTimer = procTimer;
  }
  if (g_MainFrame) DrawReplayBar();
  if (g_MainFrame && s_overlay) s_overlay();
  engine::Renderer::EndFrame();
  if (drawn) {
    // The loop has already counted this frame; what `drawn` traces belongs
    // to the frame it sees.
    --g_TraceFrame;
    drawn();
    ++g_TraceFrame;
  }
  if (s_clockFps > 0) {
    // Whole milliseconds from the start, so 1000/60 does not drift.
    int64_t target = s_clockStart + ((g_TraceFrame - s_clockFrame0) * int64_t(1000)) / s_clockFps;
    int64_t now = CUtil::_TimeGetTime();
    if (target > now) CUtil::AdvanceClock(target - now);
  }
}

void AppTouchBegan(int id, float x, float y) { Touch(&MainFrame::TouchesBegan, id, x, y); }
void AppTouchMoved(int id, float x, float y) { Touch(&MainFrame::TouchesMoved, id, x, y); }
void AppTouchEnded(int id, float x, float y) { Touch(&MainFrame::TouchesEnded, id, x, y); }

void AppBackKey() {
  if (ReplayScreenUp() && !s_feeding) {
    LeaveReplayScreen();
    return;
  }
  if (HostInputBlocked()) return;
  if (!g_ExitSet && g_Proc && !s_inputHeld) {
    Note(kReplayBack);
    g_Proc->BackKey();
  }
}

void AppKey(const char* name, bool down) {
  // The replay screen's own keys; the host's others do not reach the match.
  if (name && ReplayScreenUp() && !s_feeding) {
    if (down) ReplayKeyDown(name);
    return;
  }
  // Key releases still pass, so a key held into the hold is let go.
  if (!name || (s_inputHeld && down) || HostInputBlocked()) return;
  if (g_ProcState == kProcTitle) {
    TitleKeyEvent(name, down);
    return;
  }
  ReplayEvent e;
  e.kind = kReplayKey;
  e.key = name;
  e.down = down;
  ReplayNoteInput(e);
  GameKeyEvent(name, down);
}

void AppResize(int width, int height) {
  if (HostInputBlocked() && !ReplayWatched()) return;
  if (width > 0 && height > 0) {
    Note(kReplayResize, 0, static_cast<float>(width), static_cast<float>(height));
    ReplayNoteSurface(width, height);
  }
  ChangeMode(width, height);
}

void AppDidEnterBackground() {
  if (!HostInputBlocked()) Note(kReplayBackground);
  if (ReplayScreenUp() && !s_feeding) {
    // The replayed match pauses only where its recording did; the replay
    // itself is held instead.
    s_replayHeld = true;
  } else if (g_ProcState == kProcGame && g_Proc) {
    g_Proc->SendMess(kMsgBackground, 0, 0, 0);  // the match pauses
  }
  if (g_Sound) g_Sound->PauseMusic();
  if (g_Util) g_Util->SetPause();
  else g_bPause = true;
}

void AppSetStats(bool on) { g_StatsOverlay.SetEnabled(on); }

void AppFocusLost() {
  if (HostInputBlocked()) return;
  Note(kReplayFocusLost);
  if (g_ProcState == kProcGame && g_Proc) g_Proc->SendMess(kMsgBackground, 0, 0, 0);  // the match pauses
}

void AppWillEnterForeground() {
  if (!HostInputBlocked()) Note(kReplayForeground);
  if (g_Util) g_Util->SetResume();
  else g_bPause = false;
  if (g_ProcState == kProcTitle && g_Proc) g_Proc->SendMess(kMsgHostReturn, 7, 0, 0);
}

void AppFinish() { g_ExitSet = true; }

bool AppExitRequested() { return g_ExitSet; }

long long AppFrameCount() { return g_TraceFrame; }

bool AppLandscape() { return g_bLandsCape; }

void AppLogicalToTouch(int x, int y, float* ex, float* ey) {
  int mx = g_Grp ? g_Grp->marginX : 0;
  int my = g_Grp ? g_Grp->marginY : 0;
  *ex = static_cast<float>(x + mx);
  *ey = static_cast<float>(APP_HEIGHT - y - my);
}

void AppUseSimulatedClock(int fps) {
  s_clockFps = fps > 0 ? fps : 0;
  CUtil::UseSimulatedClock(s_clockFps > 0);
  s_clockStart = CUtil::_TimeGetTime();
  s_clockFrame0 = g_TraceFrame;
}

int AppArmMatchStart(const AppMatchStart& start, std::string* error) {
  // The match indexes its tables with these; a host other than the command
  // line may pass anything.
  if (start.type < 1 || start.type > kPuzzleTypes || start.oppType < 1 ||
      start.oppType > kPuzzleTypes) {
    *error = "no such rule set";
    return 2;
  }
  if (start.level < 1 || start.level > kVersusLevels) {
    *error = "the level must be 1.." + std::to_string(kVersusLevels);
    return 2;
  }
  MatchStartRequest r;
  r.mode = start.mode;
  r.type = start.type;
  r.oppType = start.oppType;
  r.level = start.level;
  r.stage = start.stage;
  r.chapterType = start.chapterType;
  r.twoPlayers = start.twoPlayers;
  int rc = CheckMatchStart(r, error);
  if (rc != 0) return rc;
  ArmMatchStart(r);
  return 0;
}

void AppSetAutoPlay(bool on, int level) {
  SetAutoPlayBoard(on ? (level >= 1 && level <= kMaxComputerLevel ? level : kComputerStageLevel)
                      : kBoardPlayer);
}

void AppSetSecondAutoPlay(bool on, int level) {
  SetAutoPlayBoard1(on ? (level >= 1 && level <= kVersusLevels ? level : kComputerStageLevel) : kBoardPlayer);
}

int AppArmReplay(const std::string& path, std::string* error, int* surfaceW, int* surfaceH) {
  Replay r;
  if (LoadReplayFile(path, &r, error) != 0) return 2;
  if (ArmReplay(r, error, path) != 0) return 2;
  SetReplayFrameStep(ReplayFrameStep);
  if (surfaceW) *surfaceW = r.surfaceW;
  if (surfaceH) *surfaceH = r.surfaceH;
  return 0;
}

// A watched replay's end is the game's to handle (the title comes back),
// not a reason for the host to stop.
bool AppReplayOver() { return ReplayPlaybackOver() && !ReplayWatched(); }

bool AppPlayReplay(const std::string& path, std::string* error) {
  std::string why;
  if (!g_MainFrame || g_ProcState == kProcLogo) why = "the game has not started yet";
  else if (ReplayArmed()) why = "a replay is playing already";
  else if (WatchReplayFile(path, &why) == 0) return true;
  if (error) *error = why;
  char what[400];
  TraceEscape(("replay " + why).c_str(), what, sizeof what);
  Trace("error", "\"what\": \"%s\"", what);
  // Said on the screen too: the player dropped or chose the file.
  s_bar.Notice("This replay cannot be played: " + why, kNoticeFrames);
  return false;
}

void AppSetReplayShare(AppReplayShareFn share) { SetReplayShare(share); }

std::string AppReplayShareName(const std::string& path, long long when) {
  Replay r;
  std::string why;
  if (LoadReplayFile(path, &r, &why) != 0) return "";
  return ReplayShareName(r, when);
}

size_t AppMaxReplayBytes() { return kMaxReplayBytes; }

void AppSeekReplayMove(int move) {
  SetReplayFrameStep(ReplayFrameStep);
  s_replaySeek = move >= 0 ? move : -1;
}

int AppReplayMove() { return ReplayMovesLanded(); }

int AppReplaySpeed() { return ReplayPlaying() && s_replayHeld ? 0 : s_replaySpeed; }

void AppEnd() {
  // A match still running when the host stops keeps its recording.
  if (g_ProcState == kProcGame && CGame::Current() && !ReplayPlaying())
    ReplayMatchEnds(CGame::Current()->ReplayResultNow());
}
