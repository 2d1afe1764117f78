// CJniCtrl's side of the host's callbacks. They arrive through the host-event
// queue and run here on the frame's thread, between frames. What they mean
// for the player (a reward paid, an upload confirmed) is the policy's.
#include "bridge/host_services.h"
#include "bridge/jni_ctrl.h"

#include "util/trace.h"
#include "util/util.h"

namespace {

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
  // The game never stays paused behind a video, asked for or not.
  Resume();
  const bool requested = videoRequested;
  videoRequested = false;
  if (Policy().videoEnded) Policy().videoEnded(requested, g_AdType);
  // An end with no video asked for pays nothing: it would hand out a free
  // continue or gems.
  if (!requested) {
    Trace("error", "\"what\": \"endAD without a reward video\"");
    return;
  }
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
  if (index < 1 || index >= kAchieveSlots) return;
  if (Policy().achievementUploaded) Policy().achievementUploaded(index);
}
