// CJniCtrl's side of the host's callbacks. They arrive through the host-event
// queue and run here on the frame's thread, between frames, so they may touch
// the game's state, save, and message the current process.
#include "bridge/host_services.h"
#include "bridge/jni_ctrl.h"

#include "app/process.h"
#include "match/game_main_ui.h"
#include "match/match_globals.h"
#include "save/file_manager.h"
#include "title/title_globals.h"
#include "util/trace.h"
#include "util/util.h"

extern CFileManager* g_FileManager;

namespace {

// The achievements a watched video advances.
constexpr int kVideoAchievements[] = {7, 8, 9, 10};

void Pause() {
  if (g_Util) g_Util->SetPause();
  else g_bPause = true;
}

void Resume() {
  if (g_Util) g_Util->SetResume();
  else g_bPause = false;
}

void TraceCallback(const char* name, int arg) {
  Trace("host", "\"callback\": \"%s\", \"arg\": %d", name, arg);
}

}  // namespace

void CJniCtrl::OnSetPause() {
  TraceCallback("setpause", 0);
  Pause();
}

void CJniCtrl::OnStartAD() {
  TraceCallback("startAD", 0);
  Pause();
}

void CJniCtrl::OnEndAD() {
  TraceCallback("endAD", g_AdType);
  if (g_FileManager) g_FileManager->SaveData();
  // The game never stays paused behind a video, asked for or not.
  Resume();
  // An end with no video asked for pays nothing: it would hand out a free
  // continue or gems.
  if (!videoRequested) {
    Trace("error", "\"what\": \"endAD without a reward video\"");
    return;
  }
  videoRequested = false;
  if (g_MainGameUICtrl)
    for (int index : kVideoAchievements) g_MainGameUICtrl->AchieveSet(index);
  // The reward day comes from a file: outside 1..7 there is no bonus to add.
  if (g_AdType == kAdTypeDaily && g_CurDay >= 1 && g_CurDay <= kRewardDays) {
    if (g_FileManager) g_FileManager->SaveReward();
    g_Gem += g_RewardCnt[g_CurDay - 1];
    if (g_FileManager) g_FileManager->SaveItem();
  }
  if (g_Proc) g_Proc->SendMess(7, 0, 0, 0);
  g_AdType = 0;
}

void CJniCtrl::OnConnectError() {
  TraceCallback("connectError", 0);
  ShowToast("Please Check Network...");
  ClearQueue();
}

void CJniCtrl::OnSetLoadBanner(int flag) {
  TraceCallback("SetLoadBanner", flag);
  fullAdLoaded = flag != 0;
  if (fullAdLoaded) return;
  // A host that fails at once inside the reload would answer again at once:
  // one reload a retry period, the load timer covers the rest.
  if (reloadCooldown > 0) return;
  reloadCooldown = kLoadRetryFrames;
  loadRetryTimer = 0;
  Trace("host", "\"call\": \"SetAdMob\", \"arg\": 5");
  if (Host()) Host()->SetAdMob(5);
}

void CJniCtrl::OnUploadAchieve(int index) {
  TraceCallback("UploadAchieve", index);
  // The index comes from the host.
  if (index < 1 || index >= kAchievements) return;
  uint8_t& state = g_AchieveState[index];
  if (state == 100) state = 101;
  else if (state >= 1 && state < 100) g_AchieveUpLoadCnt[index] = state;
  if (g_FileManager) g_FileManager->SaveItem();
}
