// The record's hooks: the saver (save/) and the "saving has trouble" popup,
// shown at the moment the save manager reports it.
#include "app/record_hooks.h"

#include "media/graphics.h"
#include "save/file_manager.h"
#include "ui/popup_ctrl.h"
#include "util/frame_values.h"

namespace {

constexpr int kPopupBoardSheet = 50;

bool ShowSaveTrouble(const char* text) {
  if (!g_PopupCtrl) return false;
  // The popups' board; trouble at start-up comes before any process loads it.
  if (g_Grp && g_Grp->GetFrameCount(kPopupBoardSheet) == 0) g_Grp->LoadSprite(kPopupBoardSheet, "pop0");
  g_PopupCtrl->Create(kSaveTroublePopup, 0, text, "", kPopupOk, APP_WC, APP_HC, -1, -1, 80, 60, 100, 30, 0);
  return true;
}

}  // namespace

void InstallRecordHooks() {
  InstallRecordSaver();
  SetSaveTroubleHook(ShowSaveTrouble);
}
