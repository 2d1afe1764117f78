// The options window: opening and closing, the page buttons and their images,
// the control events (popup buttons included) and the page's drawing and keys.
// The layout editor's working copy, touches and drawing are in
// option_editor.cpp.
#include "ui/option_ctrl.h"

#include <cstring>
#include <strings.h>

#include "app/process.h"
#include "bridge/host_services.h"
#include "media/font.h"
#include "media/graphics.h"
#include "media/sheets.h"
#include "media/sound.h"
#include "profile/profile.h"
#include "ui/control_layout.h"
#include "ui/popup_ctrl.h"
#include "util/frame_values.h"
#include "util/trace.h"

// Runs the options window as a small state machine: closed, page, or editor with its move, resize
// and try-out modes. Touches and keys end in the same place, since Activate and BackKey turn a key
// press into the click message that SendMess handles. SendMess changes g_GameOption or the editor
// state and then calls SetImage, so the buttons show the new values. Layout edits stay in a
// working copy until the save button stores them, while the option bytes change at once and are
// saved by Close. Create must run first, because SendMess, KeyDown and Draw do nothing while the
// window is closed.
COptionCtrl* g_OptionCtrl = nullptr;

namespace {

constexpr int kCloseFrame = 65;  // on the "pop" sheet
constexpr int kClickSound = 1;
constexpr int kMusic = 0;
constexpr int kBannerHide = 0, kBannerShow = 1;
constexpr int kDimAlpha = 175;

const char kHandQuestion[] = "The setting will be initialized when changing hands.Continue?";

// The vibration switch: a drawn button in the page's free row under the
// sound switches (portrait) or beside the layout editor's button (landscape).
constexpr int kVibrationW = 300, kVibrationH = 64, kVibrationPortraitY = -110;
constexpr int kVibrationLandscapeW = 220, kVibrationLandscapeX = 275, kVibrationLandscapeY = 170;
constexpr int kVibrationTextSize = 30, kVibrationLandscapeTextSize = 26;


}  // namespace

COptionCtrl::COptionCtrl() = default;

// With no save hook set, the request is dropped and the settings last only in memory.
void COptionCtrl::Save(int what) {
  if (hooks.save) hooks.save(what);
}

void COptionCtrl::EnsureSheets() {
  if (!g_Grp) return;
  // The panel and the popup boards come with the title; a match started
  // straight from the command line has not loaded them.
  struct {
    int slot;
    const char* name;
  } const kNeeded[] = {{kSheetPlate, "plate"},   {kSheetPlate2, "plate2"}, {kSheetOption, "option"},
                       {kSheetPop, "pop"},       {kSheetPop0, "pop0"},     {kSheetPzIcon, "pzicon"}};
  for (const auto& s : kNeeded)
    if (g_Grp->GetFrameCount(s.slot) <= 0) g_Grp->LoadSprite(s.slot, s.name);
}

void COptionCtrl::Create(int puzzleIndex) {
  if (open) return;
  open = true;
  matchPuzzle = puzzleIndex >= 1 && puzzleIndex <= kControlPuzzleTypes ? puzzleIndex : 0;
  editRule = 0;
  editMode = kEditMove;
  selected = 0;
  lastX = lastY = -1000;
  keyFocus.Reset();
  grabbed = false;
  LoadWorking();
  ctrl.Initialze();
  EnsureSheets();
  CreateOptionButton();
  SetImage();
  Trace("options", "\"open\": 1, \"match\": %d", matchPuzzle);
}

void COptionCtrl::Destroy() {
  open = false;
  editRule = 0;
  lastX = lastY = -1000;
  ctrl.Initialze();
}

void COptionCtrl::Process() {
  if (open) ctrl.Process();
  if (savedNotice > 0) --savedNotice;
}

void COptionCtrl::CreateOptionButton() {
  if (!open) return;
  const float wc = static_cast<float>(APP_WC), hc = static_cast<float>(APP_HC);
  if (!g_bLandsCape) {
    // The frames carry their offsets from the centre.
    for (int id = kOptMusic; id <= kOptEditor; ++id) ctrl.Create(kUIKindButton, id, wc, hc, 0, 0);
    ctrl.Create(kUIKindButton, kOptClose, wc + 300, hc - 380, 0, 0);
  } else {
    // The two switches line up with the columns of the rows below them.
    ctrl.Create(kUIKindButton, kOptMusic, wc + 8, hc + 80, 0, 0);
    ctrl.Create(kUIKindButton, kOptEffects, wc + 12, hc + 80, 0, 0);
    for (int id = kOptHandLeft; id <= kOptEditor; ++id) ctrl.Create(kUIKindButton, id, wc, hc - 10, 0, 0);
    ctrl.Create(kUIKindButton, kOptClose, wc + 370, hc - 200, 0, 0);
  }
  // Without a sheet frame the button's hit box is its half sizes around it.
  int vx, vy, vw, vh;
  VibrationRect(&vx, &vy, &vw, &vh);
  ctrl.Create(kUIKindButton, kOptVibration, vx + vw / 2.0f, vy + vh / 2.0f, vw / 2.0f, vh / 2.0f);
  if (isEditor()) {
    SetControlMenuButton();
    if (editMode == kEditTryOut) CreateTestCtrl();
  }
  SetImage();
}

void COptionCtrl::VibrationRect(int* x, int* y, int* w, int* h) const {
  *w = g_bLandsCape ? kVibrationLandscapeW : kVibrationW;
  *h = kVibrationH;
  *x = APP_WC + (g_bLandsCape ? kVibrationLandscapeX : 0) - *w / 2;
  *y = APP_HC + (g_bLandsCape ? kVibrationLandscapeY : kVibrationPortraitY) - kVibrationH / 2;
}

// In each either-or pair the option in use gets the lower frame and the other one the higher. With
// g_GameOption[2] = 1, left shows 23 and right shows 10; with 0 they show 9 and 24. The editor
// modes follow the same pattern, 15 to 17 in use and 27 to 29 not.
void COptionCtrl::SetImage() {
  const bool music = g_GameOption[0] != 0, effects = g_GameOption[1] != 0;
  const bool right = g_GameOption[2] != 0, gestures = g_GameOption[3] != 0;
  ctrl.SetImage(kOptMusic, kSheetOption, music ? 2 : 3);
  ctrl.SetImage(kOptEffects, kSheetOption, effects ? 4 : 5);
  ctrl.SetImage(kOptHandLeft, kSheetOption, right ? 23 : 9);
  ctrl.SetImage(kOptHandRight, kSheetOption, right ? 10 : 24);
  ctrl.SetImage(kOptButtons, kSheetOption, gestures ? 25 : 12);
  ctrl.SetImage(kOptGestures, kSheetOption, gestures ? 13 : 26);
  ctrl.SetImage(kOptEditor, kSheetOption, 14);
  ctrl.SetImage(kOptClose, kSheetPop, kCloseFrame);
  if (!isEditor()) return;
  ctrl.SetImage(kOptMove, kSheetOption, editMode == kEditMove ? 15 : 27);
  ctrl.SetImage(kOptResize, kSheetOption, editMode == kEditResize ? 16 : 28);
  ctrl.SetImage(kOptTryOut, kSheetOption, editMode == kEditTryOut ? 17 : 29);
  ctrl.SetImage(kOptReset, kSheetOption, 19);
  ctrl.SetImage(kOptSave, kSheetOption, 18);
  ctrl.SetImage(kOptEditorClose, kSheetPop, kCloseFrame);
}

void COptionCtrl::Close() {
  if (isEditor()) CloseEditor();
  for (int id = kOptMusic; id <= kOptSave; ++id) ctrl.Destroy(id);
  DestroyTestCtrl();
  Save(kOptSaveOptions);
  open = false;
  keyFocus.Reset();
  Trace("options", "\"open\": 0");
  if (InMatch() && g_Proc) g_Proc->SendMess(kMsgLayoutChanged, 0, 0, 0);
}

void COptionCtrl::OpenEditor() {
  // Moves left unsaved by an earlier visit are gone: start from the saved layout.
  LoadWorking();
  editRule = InMatch() ? matchPuzzle : 1;
  editMode = kEditMove;
  selected = 0;
  lastX = lastY = -1000;
  keyFocus.Reset();
  grabbed = false;
  if (Host()) Host()->SetAdMob(kBannerHide);
  // The match keeps its own copy in the slot; loading over it would leak it.
  if (g_Grp && !g_Image[kImageBack]) {
    g_Image[kImageBack] = g_Grp->LoadImage("back");
    loadedBack = g_Image[kImageBack] != nullptr;
  }
  SelectRule(editRule);
  SetControlMenuButton();
}

void COptionCtrl::CloseEditor() {
  DestroyTestCtrl();
  DestroyEditorControls();
  editMode = kEditMove;
  editRule = 0;
  grabbed = false;
  keyFocus.Reset();
  lastX = lastY = -1000;
  if (InMatch()) return;
  if (Host()) Host()->SetAdMob(kBannerShow);
  if (g_Grp) {
    if (loadedBack && g_Image[kImageBack]) {
      g_Grp->UnloadImage(g_Image[kImageBack]);
      g_Image[kImageBack] = nullptr;
    }
    if (loadedBoardSheet) g_Grp->UnloadSprite(loadedBoardSheet);
  }
  loadedBack = false;
  loadedBoardSheet = 0;
}

int COptionCtrl::SendMess(int code, int id, int a, int /*b*/) {
  if (code != kMsgControl || !open) return 0;
  if (a == kUIEventOpened) return 0;  // message boxes opening under the window
  if (id >= kPopupYesCtrl && id < kPopupYesCtrl + 2 * kPopupNoButton) {
    if (g_PopupCtrl) g_PopupCtrl->Excute(id - kPopupYesCtrl);
    SetImage();
    return 1;
  }
  switch (id) {
    case kOptMusic:
      g_GameOption[0] = g_GameOption[0] ? 0 : 1;
      // The byte goes first: the sound refuses the music slot while it is off.
      if (g_Sound) {
        if (g_GameOption[0]) g_Sound->Play(kMusic, true);
        else g_Sound->Stop(kMusic);
      }
      break;
    case kOptEffects:
      g_GameOption[1] = g_GameOption[1] ? 0 : 1;
      break;
    case kOptVibration:
      g_Profile.settings.vibration = g_Profile.settings.vibration ? 0 : 1;
      break;
    case kOptHandLeft:
    case kOptHandRight: {
      const int hand = id == kOptHandRight ? 1 : 0;
      // Choosing the hand already in use would only wipe the layout.
      if (g_GameOption[2] == hand || !g_PopupCtrl) break;
      g_PopupCtrl->Create(hand ? kOptPopupHandRight : kOptPopupHandLeft, 0, kHandQuestion, "",
                          kPopupYesNo, APP_WC, APP_HC, 600, 100, 80, 60, 100, 32, hand);
      break;
    }
    case kOptButtons:
    case kOptGestures:
      g_GameOption[3] = id == kOptGestures ? 1 : 0;
      break;
    case kOptEditor:
      if (!isEditor()) OpenEditor();
      break;
    case kOptClose:
      Close();
      return 1;
    case kOptEditorClose:
      if (isEditor()) CloseEditor();
      break;
    case kOptMove:
      SetMode(kEditMove);
      break;
    case kOptResize:
      SetMode(kEditResize);
      break;
    case kOptTryOut:
      SetMode(kEditTryOut);
      break;
    case kOptReset:
      if (!isEditor()) break;
      ResetWorking(editRule, g_bLandsCape ? 1 : 0, editMode != kEditResize,
                   editMode != kEditMove);
      if (editMode == kEditTryOut) CreateTestCtrl();
      break;
    case kOptSave:
      if (!isEditor()) break;
      StoreWorking();
      Save(kOptSaveLayout);
      // The layout looks the same before and after: say that it was kept.
      savedNotice = kSavedNoticeFrames;
      if (g_Proc) g_Proc->SendMess(kMsgLayoutChanged, 0, 0, 0);
      break;
    default:
      return 0;  // try-out buttons and other sets' controls
  }
  SetImage();
  return 1;
}

void COptionCtrl::SetMode(int mode) {
  if (!isEditor()) return;
  // Try-out controls exist only in that mode, so leaving it removes them and entering it builds
  // them from the current working layout.
  if (editMode == kEditTryOut && mode != kEditTryOut) DestroyTestCtrl();
  editMode = mode;
  grabbed = false;
  lastX = lastY = -1000;
  if (mode == kEditTryOut) CreateTestCtrl();
}

// Default X places change sign with the hand, so old offsets would push the wrong way. In
// portrait, a button at -290 with offset 40 sits at -250, nearer the centre; after the change it
// would sit at 290 + 40 = 330, further out. It also works with the window closed, which is why the
// last steps test open.
void COptionCtrl::SetHand(int hand) {
  g_GameOption[2] = hand ? 1 : 0;
  // A layout saved for the other hand would land on the mirrored places,
  // so it goes with the working one; the sizes stay.
  std::memset(g_ControlMoveInfoX, 0, sizeof g_ControlMoveInfoX);
  std::memset(g_ControlMoveInfoY, 0, sizeof g_ControlMoveInfoY);
  // Covers both orientations of every rule set, not just the one being edited.
  for (int o = 0; o < 2; ++o)
    for (int t = 1; t <= kControlPuzzleTypes; ++t) ResetWorking(t, o, true, false);
  Save(kOptSaveLayout);
  Save(kOptSaveOptions);
  if (open && isEditor() && editMode == kEditTryOut) CreateTestCtrl();
  if (open) SetImage();
}

void COptionCtrl::BackKey() {
  if (!open) return;
  if (grabbed) {
    grabbed = false;
    return;
  }
  SendMess(kMsgControl, isEditor() ? kOptEditorClose : kOptClose, kUIEventClicked, 0);
}

// ---------------------------------------------------------------------------
// Drawing of the page

void COptionCtrl::Draw() {
  if (!open || !g_Grp) return;
  if (isEditor()) DrawEditor();
  else DrawPage();
  DrawFocus();
}

void COptionCtrl::DrawPage() {
  g_Grp->FillRectAlpha(0, 0, APP_WIDTH, APP_HEIGHT, 0, 0, 0, kDimAlpha);
  const float wc = static_cast<float>(APP_WC), hc = static_cast<float>(APP_HC);
  if (g_bLandsCape) {
    g_Grp->SpriteBlt(kSheetPlate, 1, wc, hc, 0);
    g_Grp->SpriteBlt(kSheetPlate2, 1, wc, hc - 255, 0);
  } else {
    g_Grp->SpriteBlt(kSheetPlate, 0, wc, hc, 0);
    g_Grp->SpriteBlt(kSheetPlate2, 1, wc, hc - 420, 0);
  }
  for (int id = kOptMusic; id <= kOptClose; ++id) ctrl.Draw(id, 1.0f);
  int x, y, w, h;
  VibrationRect(&x, &y, &w, &h);
  const bool on = g_Profile.settings.vibration != 0;
  const bool pressed = ctrl.GetState(kOptVibration) == kUIStatePressed;
  // The sound switches' colours: green on, grey off; darker while pressed.
  const int shade = pressed ? 40 : 0;
  if (on) g_Grp->FillRect(x, y, w, h, 70 - shade / 2, 190 - shade, 110 - shade, 255);
  else g_Grp->FillRect(x, y, w, h, 150 - shade, 150 - shade, 165 - shade, 255);
  g_Grp->DrawRect(x, y, w, h, 255, 255, 255);
  if (g_Font) {
    const int size = g_bLandsCape ? kVibrationLandscapeTextSize : kVibrationTextSize;
    g_Font->SetSize(size);
    // The text's y is its baseline.
    g_Font->DrawText(on ? "VIBRATION ON" : "VIBRATION OFF", static_cast<float>(x + w / 2),
                     static_cast<float>(y + (h + size) / 2 - 2), 1, 255, 255, 255, 255);
  }
}

// ---------------------------------------------------------------------------
// Keys

int COptionCtrl::FocusList(int* items, int max) const {
  int n = 0;
  auto add = [&](int v) {
    if (n < max) items[n++] = v;
  };
  if (!isEditor()) {
    // The vibration switch after the sound switches; close stays last.
    for (int id = kOptMusic; id <= kOptClose; ++id) {
      add(id);
      if (id == kOptEffects) add(kOptVibration);
    }
    return n;
  }
  for (int id : {kOptMove, kOptResize, kOptTryOut, kOptReset, kOptSave, kOptEditorClose}) add(id);
  // Tabs are 1000 + rule set, layout buttons 2000 + slot.
  if (!InMatch())
    for (int t = 1; t <= kControlPuzzleTypes; ++t) add(1000 + t);
  if (editMode != kEditTryOut) {
    int count = 0;
    GetGameButtons(editRule, &count);
    for (int s = 0; s < count; ++s) add(2000 + s);
  }
  return n;
}

void COptionCtrl::Activate(int item) {
  if (g_Sound) g_Sound->Play(kClickSound, false);
  if (item >= 2000) {
    selected = item - 2000;
    grabbed = !grabbed;
  } else if (item >= 1000) {
    SelectRule(item - 1000);
  } else {
    const int id = item;
    SendMess(kMsgControl, id, kUIEventClicked, 0);
  }
}

void COptionCtrl::Nudge(int dx, int dy) {
  const int o = g_bLandsCape ? 1 : 0, t = editRule - 1;
  // With no rule set being edited, t is -1 and would index before the arrays.
  if (t < 0 || selected < 0 || selected >= kControlButtons) return;
  if (editMode == kEditResize) {
    sizeX[o][t][selected] += dx;
    sizeY[o][t][selected] += dy;
  } else {
    workX[o][t][selected] += dx;
    workY[o][t][selected] += dy;
  }
  // Clamping follows each step, so repeated key presses can't carry a button past the limits.
  ClampWorking(o, editRule, selected);
}

bool COptionCtrl::KeyDown(const char* name) {
  if (!open || !name) return false;
  if (grabbed) {
    const int s = kEditKeyStep;
    if (KeyNamed(name, "Left")) Nudge(-s, 0);
    else if (KeyNamed(name, "Right")) Nudge(s, 0);
    else if (KeyNamed(name, "Up") || KeyNamed(name, "Space")) Nudge(0, -s);
    else if (KeyNamed(name, "Down")) Nudge(0, s);
    else if (KeyNamed(name, "Return") || KeyNamed(name, "Enter") || KeyNamed(name, "X")) grabbed = false;
    else return false;
    return true;
  }
  int items[32];
  const int n = FocusList(items, 32);
  int at = -1;
  const FocusKey k = keyFocus.Handle(name, n, &at);
  if (k == kFocusKeyNone) return false;
  if (k != kFocusKeyPress) {
    if (items[keyFocus.index] >= 2000) selected = items[keyFocus.index] - 2000;
    return true;
  }
  Activate(items[at]);
  // The list changes when the editor opens or closes: keep a valid focus.
  const int m = FocusList(items, 32);
  if (keyFocus.index >= m) keyFocus.Set(0, m);
  return true;
}

void COptionCtrl::DrawFocus() {
  int items[32];
  const int n = FocusList(items, 32);
  const int at = keyFocus.Current(n);
  if (at < 0) return;
  const int item = items[at];
  int x = 0, y = 0, w = 0, h = 0;
  if (item >= 2000) {
    ButtonRect(item - 2000, &x, &y, &w, &h);
  } else if (item >= 1000) {
    const int t = item - 1000 - 1;
    x = g_bLandsCape ? 231 + 140 * t : 32 + 98 * t;
    y = g_bLandsCape ? 11 : 18;
    w = 98, h = 102;
  } else if (item == kOptVibration) {
    VibrationRect(&x, &y, &w, &h);
  } else if (!ControlRect(ctrl, item, &x, &y, &w, &h)) {
    return;
  }
  DrawFocusFrame(x, y, w, h, 4, grabbed);
}
