// Start-up and the background/foreground transitions.
#include "app/application.h"

#include "app/app_globals.h"
#include "app/main_frame.h"
#include "app/process.h"
#include "media/engine/engine.h"
#include "media/sound.h"
#include "util/util.h"

float g_FrameInterval = 1.0f / 30;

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

void AppDidEnterBackground() {
  if (g_ProcState == kProcGame && g_Proc) g_Proc->SendMess(2, 0, 0, 0);  // the match pauses
  if (g_Sound) g_Sound->PauseMusic();
  if (g_Util) g_Util->SetPause();
  else g_bPause = true;
}

void AppWillEnterForeground() {
  if (g_Util) g_Util->SetResume();
  else g_bPause = false;
  if (g_ProcState == kProcTitle && g_Proc) g_Proc->SendMess(500, 7, 0, 0);
}
