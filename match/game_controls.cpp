// The match's controls: the button lists and their layout, touch routing,
// the gesture control and the desktop keys. All of them end in the same
// control actions (message 0 of CGame::SendMess).
#include <cstring>

#include "util/frame_values.h"
#include "match/game.h"
#include "match/game_main_ui.h"
#include "match/match_globals.h"
#include "puzzles/registry.h"
#include "ui/control_layout.h"
#include "ui/key_focus.h"
#include "ui/option_ctrl.h"
#include "ui/popup_ctrl.h"
#include "ui/ui_ctrl.h"
#include "ui/ui_globals.h"

namespace {

constexpr int kMoveSound = 4, kDropSound = 5, kActionSound = 7;

// The registry names the buttons' actions by the same numbers.
static_assert(kActionHardDrop == kCtrlHardDrop && kActionRotate == kCtrlRotate &&
                  kActionRotateBack == kCtrlRotateBack && kAction6 == kCtrlAction6 &&
                  kAction7 == kCtrlAction7 && kActionHold == kCtrlHold,
              "registry actions and control ids differ");

// A type outside the registry: no buttons, taps rotate.
constexpr GestureRules kPlainGestures = {false, kNoControl, kNoControl, kNoControl, kCtrlRotate, kCtrlRotate};
constexpr int kPlainColumnWidth = 40;

const PuzzleRuleSet* PlayerRules() { return FindRuleSet(g_PuzzleIdx[0]); }

// The player's button list and layout entry (ui/control_layout.h).
int PlayerControlSet() {
  const PuzzleRuleSet* r = PlayerRules();
  return r ? r->controlSet : 0;
}

const GestureRules& PlayerGestures() {
  const PuzzleRuleSet* r = PlayerRules();
  return r ? r->gesture : kPlainGestures;
}

}  // namespace

bool CGame::GestureMode() const { return g_GameOption[3] != 0; }

void CGame::SetController() {
  if (!controls) return;
  const PuzzleRuleSet* rules = PlayerRules();
  const int set = PlayerControlSet();
  const bool dragged = PlayerGestures().dragged;
  int count = 0;
  const _GAMEBUTTON* list = GetGameButtons(set, &count);
  for (int i = 0; i < count; ++i) controls->Destroy(list[i].id);
  // Pieces dragged on the board keep their buttons in gesture mode; with one
  // finger on the board the buttons need no multi-touch.
  if (!GestureMode() || dragged) {
    for (int i = 0; i < count; ++i) {
      int x, y;
      GetButtonPos(set, i, &x, &y);
      const int at = ControlLayoutIndex(set, i);
      const int id = list[i].id;
      controls->Create(kUIKindButton, id, static_cast<float>(APP_WC + x),
                       static_cast<float>(APP_HC + y), g_ControlSizeInfoX[at],
                       g_ControlSizeInfoY[at]);
      controls->SetImage(id, kControlButtonSheet, GetButtonFrame(set, i));
      controls->SetAttr(id, kUIAttrFireOnPress);
      if (!dragged) controls->SetMulty(id, 1);
    }
  }
  float ox, oy, px, py;
  GetOptionButtonPos(&ox, &oy);
  GetPauseButtonPos(&px, &py);
  controls->Create(kUIKindButton, kCtrlOption, ox, oy, 0, 0);
  controls->SetImage(kCtrlOption, kControlButtonSheet, kOptionButtonFrame);
  controls->Create(kUIKindButton, kCtrlPause, px, py, 0, 0);
  controls->SetImage(kCtrlPause, kControlButtonSheet, kPauseButtonFrame);
  if (g_SelectGameMode == kModeVersus) {
    controls->SetEnable(kCtrlAction6, false);
    if (rules && rules->versusOffControl != kNoControl) controls->SetEnable(rules->versusOffControl, false);
  }
  if (paused) CreatePause();
}

bool CGame::ButtonHeld(int id) const {
  return controls && controls->GetState(id) == kUIStatePressed;
}

void CGame::KeyStateCheck() {
  CPuzzleProcess* p = puzzle[0];
  // The computer player steers its own keys.
  if (!p || p->isComputer) return;
  p->keyDown = ButtonHeld(kCtrlSoftDrop) || keyHeld[2];
  p->keyLeft = ButtonHeld(kCtrlLeft) || keyHeld[0];
  p->keyRight = ButtonHeld(kCtrlRight) || keyHeld[1];
}

void CGame::DragControl() {
  CPuzzleProcess* p = puzzle[0];
  if (!p || p->isComputer) return;
  p->keyLeft = dragDir == 0 || keyHeld[0];
  p->keyRight = dragDir == 1 || keyHeld[1];
  p->keyDown = softDrop || keyHeld[2];
}

// ---------------------------------------------------------------------------
// Touches

int CGame::GuideSet() const { return PlayerControlSet(); }

void CGame::TouchIn(int x, int y, int id) {
  if (!controls || guideOpen) return;  // the page closes when the finger lifts
  if (g_OptionCtrl && g_OptionCtrl->isWindow()) {
    g_OptionCtrl->TouchIn(x, y);
    return;
  }
  if (paused) {
    for (int b : kPauseButtons) controls->TouchIn(b, x, y);
    return;
  }
  CGameMainUI* rules = g_MainGameUICtrl;
  const bool window = rules && rules->isWindow();
  if (window && rules->TouchIn(x, y)) return;
  bool taken = false;
  if (PlayerGestures().dragged) {
    int count = 0;
    const _GAMEBUTTON* list = GetGameButtons(PlayerControlSet(), &count);
    for (int i = 0; i < count; ++i)
      if (!taken && controls->TouchIn(list[i].id, x, y)) taken = true;
    if (!taken && puzzle[0]) puzzle[0]->TouchIn(x, y, id);
  } else {
    if (!GestureMode() && !window)
      for (int b = kCtrlLeft; b <= kCtrlHold && !taken; ++b)
        if (controls->TouchIn(b, x, y, id)) taken = true;
    if (!taken && puzzle[0]) puzzle[0]->TouchIn(x, y, id);
  }
  bool corner = controls->TouchIn(kCtrlPause, x, y) | controls->TouchIn(kCtrlOption, x, y);
  if (GestureMode() && !corner && !window) GestureTouchIn(x, y, id);
}

void CGame::TouchMove(int x, int y, int id) {
  if (!controls || guideOpen) return;
  if (g_OptionCtrl && g_OptionCtrl->isWindow()) {
    g_OptionCtrl->TouchMove(x, y);
    return;
  }
  if (paused) {
    for (int b : kPauseButtons) controls->TouchMove(b, x, y);
    return;
  }
  CGameMainUI* rules = g_MainGameUICtrl;
  if (rules && rules->isWindow() && rules->TouchMove(x, y)) return;
  if (PlayerGestures().dragged) {
    bool taken = false;
    int count = 0;
    const _GAMEBUTTON* list = GetGameButtons(PlayerControlSet(), &count);
    for (int i = 0; i < count; ++i)
      if (!taken && controls->TouchMove(list[i].id, x, y)) taken = true;
    if (!taken && puzzle[0]) puzzle[0]->TouchMove(x, y, id);
  } else if (GestureMode()) {
    GestureTouchMove(x, y, id);
  } else {
    for (int b = kCtrlLeft; b <= kCtrlHold; ++b) controls->TouchMove(b, x, y, id);
  }
  controls->TouchMove(kCtrlPause, x, y);
  controls->TouchMove(kCtrlOption, x, y);
}

void CGame::TouchOut(int x, int y, int id) {
  if (!controls) return;
  if (guideOpen) {
    CloseGuide();
    return;
  }
  if (g_OptionCtrl && g_OptionCtrl->isWindow()) {
    g_OptionCtrl->TouchOut(x, y);
    return;
  }
  if (paused) {
    for (int b : kPauseButtons) controls->TouchOut(b, x, y);
    return;
  }
  CGameMainUI* rules = g_MainGameUICtrl;
  if (rules && rules->isWindow() && rules->TouchOut(x, y)) return;
  if (PlayerGestures().dragged) {
    bool taken = false;
    int count = 0;
    const _GAMEBUTTON* list = GetGameButtons(PlayerControlSet(), &count);
    for (int i = 0; i < count; ++i)
      if (!taken && controls->TouchOut(list[i].id, x, y)) taken = true;
    if (!taken && puzzle[0]) puzzle[0]->TouchOut(x, y, id);
    if (GestureMode()) GestureTouchOut(x, y, id);
  } else if (GestureMode()) {
    GestureTouchOut(x, y, id);
  } else {
    for (int b = kCtrlLeft; b <= kCtrlHold; ++b) controls->TouchOut(b, x, y, id);
  }
  controls->TouchOut(kCtrlPause, x, y);
  controls->TouchOut(kCtrlOption, x, y);
}

// ---------------------------------------------------------------------------
// Gestures: drag sideways to move column by column, pull down to soft-drop,
// flick far down to hard-drop, tap to rotate (in the hold box: hold too).

void CGame::GestureTouchIn(int x, int y, int id) {
  for (int i = 0; i < 2; ++i) {
    if (touchId[i] != -1) continue;
    touchId[i] = id;
    touchStart[i][0] = touchLast[i][0] = x;
    touchStart[i][1] = touchLast[i][1] = y;
    touchMoved[i] = 0;
    return;
  }
}

void CGame::GestureTouchMove(int x, int y, int id) {
  const GestureRules& g = PlayerGestures();
  for (int i = 0; i < 2; ++i) {
    if (touchId[i] != id || id == -1) continue;
    if (g.dragged) return;
    const PuzzleRuleSet* rules = PlayerRules();
    const int width = rules ? rules->columnWidth : kPlainColumnWidth;
    const int n = (x - touchLast[i][0]) / width;
    if (n != 0) {
      touchMoved[i] = 1;
      dragDir = n > 0 ? 1 : 0;
      dragSteps += n;
      touchLast[i][0] = x;
    }
    if (hardDropDone) return;
    const int d = y - touchLast[i][1];
    if (g.pullDown != kNoControl) {
      if (d >= 41) {
        SendAction(g.pullDown);
        touchLast[i][1] = y;
      } else if (d <= -41 && g.pullUp != kNoControl) {
        SendAction(g.pullUp);
        touchLast[i][1] = y;
      }
      return;
    }
    if (d >= 201) {
      SendAction(kCtrlHardDrop);
      touchLast[i][1] = y;
      hardDropDone = true;
      softDrop = false;
    } else if (d >= 41) {
      softDrop = true;
      touchMoved[i] = 1;
    } else {
      softDrop = false;
    }
    return;
  }
}

void CGame::GestureTouchOut(int x, int y, int id) {
  const GestureRules& g = PlayerGestures();
  for (int i = 0; i < 2; ++i) {
    if (touchId[i] != id || id == -1) continue;
    if (touchMoved[i] == 0) {
      const int dx = x - touchStart[i][0], dy = y - touchStart[i][1];
      const bool still = dx >= -4 && dx <= 4 && dy >= -4 && dy <= 4;
      const bool inHold = g_bLandsCape ? (x >= 377 && x <= 449 && y >= 44 && y <= 134)
                                       : (x >= 29 && x <= 119 && y >= 130 && y <= 233);
      if (still && inHold && g.holdTap != kNoControl) SendAction(g.holdTap);
      const int tap = x < APP_WC ? g.tapLeft : g.tapRight;
      if (tap != kNoControl) SendAction(tap);
    } else {
      dragDir = -1;
      dragSteps = 0;
    }
    touchId[i] = -1;
    touchMoved[i] = -1;
    softDrop = false;
    hardDropDone = false;
    return;
  }
}

void CGame::SendAction(int kind) { SendMess(kMsgControl, kind, 0, 0); }

// ---------------------------------------------------------------------------
// Keys: the same actions as the buttons; held keys are held buttons, and the
// rule set repeats them at its own pace.

namespace {

struct KeyBinding {
  const char* name;
  int control;
  int held;  // index into keyHeld, -1 = a press only
};

const KeyBinding kKeys[] = {
    {"Left", kCtrlLeft, 0},      {"Right", kCtrlRight, 1},    {"Down", kCtrlSoftDrop, 2},
    {"Space", kCtrlHardDrop, -1}, {"Z", kCtrlRotateBack, -1}, {"X", kCtrlRotate, -1},
    {"C", kCtrlHold, -1},        {"A", kCtrlAction6, -1},     {"S", kCtrlAction7, -1},
    {"P", kCtrlPause, -1},       {"O", kCtrlOption, -1},
};

const KeyBinding* FindKey(const char* name) {
  if (!name) return nullptr;
  for (const KeyBinding& k : kKeys)
    if (strcasecmp(k.name, name) == 0) return &k;
  return nullptr;
}

// Keys a rule set that carries its pieces with a cursor takes first (as
// kMsgCursorKey): the arrows step the piece, Space or Enter places it, C and
// Z pick another. Other rule sets decline them and get the bindings above.
struct CursorBinding {
  const char* name;
  int key;
};
const CursorBinding kCursorKeys[] = {
    {"Left", kCursorLeft},   {"Right", kCursorRight}, {"Up", kCursorUp},   {"Down", kCursorDown},
    {"Space", kCursorPlace}, {"Return", kCursorPlace}, {"C", kCursorNext}, {"Z", kCursorPrev},
};

int FindCursorKey(const char* name) {
  if (!name) return -1;
  for (const CursorBinding& k : kCursorKeys)
    if (strcasecmp(k.name, name) == 0) return k.key;
  return -1;
}


bool Offers(const _GAMEBUTTON* list, int count, int control) {
  for (int i = 0; i < count; ++i)
    if (list[i].id == control) return true;
  return false;
}

}  // namespace

void CGame::KeyDown(const char* name) {
  // The topmost thing takes the key: a popup, the options, the pause menu,
  // the open window; play only below them all.
  if (g_PopupCtrl && g_PopupCtrl->KeyDown(name)) return;
  if (g_OptionCtrl && g_OptionCtrl->isWindow()) {
    g_OptionCtrl->KeyDown(name);
    return;
  }
  if (guideOpen) {
    CloseGuide();
    return;
  }
  CGameMainUI* rules = g_MainGameUICtrl;
  const bool window = rules && rules->isWindow();
  const KeyBinding* bound = FindKey(name);
  if (paused && controls && !(bound && bound->control == kCtrlPause)) {
    FocusButtons(pauseFocus, *controls, kPauseButtons, kPauseButtonCount, name);
    return;
  }
  // Space starts from the mission window as Return does (it drops in play).
  if (window && !paused && rules->GetState() == kWindowMission && !rules->tipShown &&
      KeyNamed(name, "Space")) {
    SendMess(kMsgControl, kCtrlStart, 0, 0);
    return;
  }
  if (window && !paused && rules->KeyDown(name)) return;
  const int cursorKey = FindCursorKey(name);
  if (cursorKey >= 0 && !unavailable && !paused && !window && puzzle[0] &&
      puzzle[0]->SendMess(kMsgCursorKey, cursorKey, 0, 0))
    return;
  const KeyBinding* k = FindKey(name);
  if (!k || unavailable) return;
  if (k->control == kCtrlPause) {
    if (window) return;
    SendMess(kMsgControl, paused ? kCtrlResume : kCtrlPause, 0, 0);
    return;
  }
  if (k->control == kCtrlOption) {
    if (!window && !paused) SendMess(kMsgControl, kCtrlOption, 0, 0);
    return;
  }
  if (paused || window || !puzzle[0]) return;
  int count = 0;
  const _GAMEBUTTON* list = GetGameButtons(PlayerControlSet(), &count);
  int control = k->control;
  // A and S are the rule set's own actions: the 8x8 set has its two items there.
  if (control == kCtrlAction6 && !Offers(list, count, control)) control = kCtrl88Replace;
  else if (control == kCtrlAction7 && !Offers(list, count, control)) control = kCtrl88Hammer;
  if (!Offers(list, count, control)) return;  // a control this rule set has no button for
  if (controls && !controls->GetEnable(control) && controls->GetSlotIndex(control) >= 0) return;
  if (k->held >= 0) {
    if (keyHeld[k->held]) return;
    keyHeld[k->held] = true;
  }
  SendMess(kMsgControl, control, 0, 0);
}

void CGame::KeyUp(const char* name) {
  const KeyBinding* k = FindKey(name);
  if (k && k->held >= 0) keyHeld[k->held] = false;
}

void CGame::DrawKeyFocus() {
  // Only the topmost owner shows its frame: a popup or the options draw
  // their own, over everything of the match.
  if ((g_PopupCtrl && g_PopupCtrl->isPopCtrl()) || (g_OptionCtrl && g_OptionCtrl->isWindow())) return;
  if (paused) {
    if (controls) DrawButtonsFocus(pauseFocus, *controls, kPauseButtons, kPauseButtonCount);
  } else if (g_MainGameUICtrl) {
    g_MainGameUICtrl->DrawKeyFocus();
  }
}
