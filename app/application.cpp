// The host API: start-up, the frame, input, the orientation switch, the
// background and foreground transitions and finishing, over MainFrame and
// the process switch.
#include "app/application.h"

#include "app/app_globals.h"
#include "app/main_frame.h"
#include "app/process.h"
#include "match/game.h"
#include "match/match_globals.h"
#include "title/title.h"
#include "media/engine/engine.h"
#include "media/graphics.h"
#include "media/sound.h"
#include "util/trace.h"
#include "util/util.h"

float g_FrameInterval = 1.0f / 30;

namespace {

int s_clockFps = 0;  // 0: the wall clock
int64_t s_clockStart = 0;
long long s_clockFrame0 = 0;

void Touch(void (MainFrame::*handler)(const FrameTouch*, int), int id, float x, float y) {
  if (!g_MainFrame) return;
  FrameTouch t{id, x, y};
  (g_MainFrame->*handler)(&t, 1);
}

}  // namespace

bool AppStart(int width, int height) {
  if (!engine::Renderer::Ready()) return false;
  engine::Renderer::SetFrameSize(width, height);  // ignores sizes <= 0
  if (g_bLandsCape)
    engine::Renderer::SetDesignResolution(1280, 720, engine::ResolutionPolicy::kFixedHeight);
  else
    engine::Renderer::SetDesignResolution(720, 1280, engine::ResolutionPolicy::kFixedWidth);
  g_FrameInterval = 1.0f / 30;
  return MainFrame::create() != nullptr;
}

void AppFrame(const std::function<void()>& drawn) {
  engine::Renderer::BeginFrame();
  if (g_MainFrame) g_MainFrame->draw();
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
  if (!g_ExitSet && g_Proc) g_Proc->BackKey();
}

void AppKey(const char* name, bool down) {
  if (!name) return;
  if (g_ProcState == kProcTitle) TitleKeyEvent(name, down);
  else GameKeyEvent(name, down);
}

void AppResize(int width, int height) { ChangeMode(width, height); }

void AppDidEnterBackground() {
  if (g_ProcState == kProcGame && g_Proc) g_Proc->SendMess(2, 0, 0, 0);  // the match pauses
  if (g_Sound) g_Sound->PauseMusic();
  if (g_Util) g_Util->SetPause();
  else g_bPause = true;
}

void AppFocusLost() {
  if (g_ProcState == kProcGame && g_Proc) g_Proc->SendMess(2, 0, 0, 0);  // the match pauses
}

void AppWillEnterForeground() {
  if (g_Util) g_Util->SetResume();
  else g_bPause = false;
  if (g_ProcState == kProcTitle && g_Proc) g_Proc->SendMess(500, 7, 0, 0);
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
  if (start.level < 1 || start.level > 3) {
    *error = "the level must be 1..3";
    return 2;
  }
  MatchStartRequest r;
  r.mode = start.mode;
  r.type = start.type;
  r.oppType = start.oppType;
  r.level = start.level;
  r.stage = start.stage;
  r.chapterType = start.chapterType;
  int rc = CheckMatchStart(r, error);
  if (rc != 0) return rc;
  ArmMatchStart(r);
  return 0;
}

void AppSetAutoPlay(bool on) { g_AutoPlay = on; }
