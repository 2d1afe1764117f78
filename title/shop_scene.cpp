// The title's shop scene and options window: the shop opened over the main
// menu with the achievements bound to it, the reward video it asks for, the
// options window with its saves.
#include <cstring>

#include "app/process.h"
#include "bridge/host_services.h"
#include "bridge/jni_ctrl.h"
#include "match/game_main_ui.h"
#include "match/match_globals.h"
#include "media/graphics.h"
#include "media/sheets.h"
#include "media/sound.h"
#include "title/title.h"
#include "ui/option_ctrl.h"
#include "ui/shop_ctrl.h"
#include "util/frame_values.h"
#include "util/trace.h"

namespace {

// Binds the player's global counters and a few callbacks to the shop window, and steps, draws and
// closes that window for the title. A video request goes to the host; without one, it sets a
// countdown on the title that ProcShop runs down to the same message 7. Key presses enter through
// TitleKeyEvent and go to the topmost layer: options, then shop, then the main menu, where they
// move a focus index that DrawKeyFocus outlines.
constexpr int kVideoFrames = 1;  // without a host the end comes at once

void Achieve(int index) {
  if (g_MainGameUICtrl) g_MainGameUICtrl->AchieveSet(index);
}

// Null unless the title is the running process, so callers must test the result.
CTitle* Current() { return g_ProcState == kProcTitle ? dynamic_cast<CTitle*>(g_Proc) : nullptr; }

void PlayShopVideo() {
  // The host's video ends with message 7 (a free gem).
  if (g_JniCtrl && Host()) g_JniCtrl->AdCtrl(0);
  else if (CTitle* t = Current()) t->videoPending = kVideoFrames;
}

void SaveForOptions(int what) { SaveRecord(what == kOptSaveLayout ? kRecordControls : kRecordItems); }

_SHOPACCOUNT PlayerAccount() {
  _SHOPACCOUNT a;
  a.achieve = Achieve;
  a.playVideo = PlayShopVideo;
  return a;
}

}  // namespace

void CTitle::CreateShopButton() {
  if (!g_ShopCtrl) return;
  // The account is bound before Create, and bound again even when the window is already up.
  g_ShopCtrl->SetAccount(PlayerAccount());
  if (g_ShopCtrl->isWindow()) g_ShopCtrl->SetController();
  else g_ShopCtrl->Create();
}

void CTitle::CloseShop() {
  if (g_ShopCtrl) g_ShopCtrl->Destroy();
  // Drops a countdown still running, so a later visit to the shop cannot deliver it.
  videoPending = 0;
  menuMode = 0;
  CreateMainMenuButton();
  SetState(kTitleMenu);
}

void CTitle::ProcShop() {
  ++timer;
  if (g_ShopCtrl) g_ShopCtrl->Process();
  if (videoPending > 0 && --videoPending == 0) SendMess(kMsgVideoEnd, 0, 0, 0);
}

void CTitle::DrawShop() {
  if (g_ShopCtrl) g_ShopCtrl->Draw(0, 0);
}

void CTitle::OpenOptions() {
  if (!g_OptionCtrl || g_OptionCtrl->isWindow()) return;
  g_OptionCtrl->SetHooks({SaveForOptions});
  g_OptionCtrl->Create(0);
}

bool CTitle::OptionsOpen() const { return g_OptionCtrl && g_OptionCtrl->isWindow(); }
