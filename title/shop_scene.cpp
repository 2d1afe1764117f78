// The title's shop scene and options window: the shop opened over the main
// menu with the achievements bound to it, the reward video it asks for, the
// options window with its saves, and the keyboard and gamepad route through
// them (and through the main menu's buttons).
#include <cstring>
#include <strings.h>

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

constexpr int kVideoFrames = 1;  // without a host the end comes at once

void Achieve(int index) {
  if (g_MainGameUICtrl) g_MainGameUICtrl->AchieveSet(index);
}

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

bool Named(const char* name, const char* key) { return name && strcasecmp(name, key) == 0; }

// Main menu buttons in the order the keyboard walks them.
const int kMenuOrder[] = {24, 25, 26, 27, 28, 29, 30, 31, 32};
constexpr int kMenuCount = sizeof kMenuOrder / sizeof kMenuOrder[0];

}  // namespace

void CTitle::CreateShopButton() {
  if (!g_ShopCtrl) return;
  g_ShopCtrl->SetAccount(PlayerAccount());
  if (g_ShopCtrl->isWindow()) g_ShopCtrl->SetController();
  else g_ShopCtrl->Create();
}

void CTitle::CloseShop() {
  if (g_ShopCtrl) g_ShopCtrl->Destroy();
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

bool CTitle::KeyDown(const char* name) {
  if (OptionsOpen()) return g_OptionCtrl->KeyDown(name);
  if (dialogs.IsOpen() || exitShown || rewardShown || levelSelectShown) return false;
  if (state == kTitleShop) return g_ShopCtrl && g_ShopCtrl->KeyDown(name);
  if (state != kTitleMenu) return false;
  const bool next = Named(name, "Right") || Named(name, "Down") || Named(name, "Tab");
  const bool prev = Named(name, "Left") || Named(name, "Up") || Named(name, "Space");
  if (next || prev) {
    if (menuFocus < 0) menuFocus = next ? 0 : kMenuCount - 1;
    else menuFocus = (menuFocus + (next ? 1 : kMenuCount - 1)) % kMenuCount;
    return true;
  }
  if ((Named(name, "Return") || Named(name, "Enter") || Named(name, "X")) && menuFocus >= 0) {
    if (g_Sound) g_Sound->Play(1, false);
    SendMess(kMsgControl, kMenuOrder[menuFocus], kUIEventClicked, 0);
    return true;
  }
  return false;
}

void CTitle::DrawKeyFocus() {
  if (menuFocus < 0 || state != kTitleMenu || OptionsOpen() || !g_Grp) return;
  const int id = kMenuOrder[menuFocus];
  int sheet, frame;
  controls.GetImage(id, &sheet, &frame);
  const _FRAMEDATA* f = sheet >= 0 ? g_Grp->GetFrame(sheet, frame) : nullptr;
  if (!f) return;
  const Point2D p = controls.GetPos(id);
  const int x = static_cast<int>(p.x) - f->pivotX, y = static_cast<int>(p.y) - f->pivotY;
  for (int k = 0; k < 3; ++k)
    g_Grp->DrawRect(x - 4 - k, y - 4 - k, f->width + 8 + 2 * k, f->height + 8 + 2 * k, 255, 220, 40);
}

void TitleKeyEvent(const char* name, bool down) {
  CTitle* t = Current();
  if (t && down) t->KeyDown(name);
}
