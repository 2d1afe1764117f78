// The host bridge: screen size, full-screen ad pacing and the request queue.
#include "bridge/jni_ctrl.h"

#include <algorithm>
#include <cstdlib>

#include "media/engine/engine.h"
#include "media/graphics.h"
#include "bridge/host_services.h"
#include "util/util.h"

CJniCtrl* g_JniCtrl = nullptr;

static HostServices* s_host = nullptr;

void SetHostServices(HostServices* host) { s_host = host; }
HostServices* Host() { return s_host; }

CJniCtrl::CJniCtrl() = default;

void CJniCtrl::GetPhoneScreenInfo() {
  if (s_host && g_Util) {
    std::string text = s_host->PhoneSize();
    _LISTDATA list = {0, nullptr};
    g_Util->ParseListData(&list, text.c_str(), static_cast<int>(text.size()));
    if (list.count >= 2) {
      int w = atoi(list.items[0]);
      int h = atoi(list.items[1]);
      // A zero or negative size would divide by zero in the margin code.
      if (w > 0 && h > 0) {
        g_ScreenCX = std::min(w, h);
        g_SCreenCY = std::max(w, h);
      }
    }
    CUtil::FreeListData(&list);
  }
  if (g_Grp) g_Grp->SetScreenRate();
}

int CJniCtrl::Process() {
  // The requests themselves are carried out by the host-bridge work; while
  // any is queued the game holds still.
  return requestCount > 0 ? 1 : 0;
}

void CJniCtrl::CheckLoadFullBanner() {
  if (fullAdLoaded) return;
  if (++loadRetryTimer >= kLoadRetryFrames) {
    loadRetryTimer = 0;
    if (s_host) s_host->SetAdMob(4);
  }
}

void CJniCtrl::CountFullAdCooldown() {
  if (fullAdCooldown < kFullAdCooldown) ++fullAdCooldown;
}
