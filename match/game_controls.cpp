// The match's controls: the button lists and their layout, touch routing,
// the gesture control and the desktop keys. All of them end in the same
// control actions (message 0 of CGame::SendMess).
#include <cstring>

#include "util/frame_values.h"
#include "match/game.h"
#include "match/game_main_ui.h"
#include "match/match_globals.h"
#include "ui/ui_ctrl.h"
#include "ui/ui_globals.h"

namespace {

// Buttons per rule set: id, frame of image set 1 (hand option on), of set 2.
const _GAMEBUTTON kButtons[kPuzzleTypes][kMaxButtonsPerType] = {
    {{0, 8, 98}, {1, 9, 99}, {2, 45, 101}, {3, 10, 100}, {4, 44, 102}, {5, 43, 103}, {8, 46, 104}},
    {{0, 8, 98}, {1, 9, 99}, {2, 12, 107}, {3, 10, 100}, {4, 13, 105}, {6, 17, 106}},
    {{0, 8, 98}, {1, 9, 99}, {2, 12, 107}, {3, 10, 100}, {4, 16, 108}, {6, 17, 106}},
    {{0, 8, 98}, {1, 9, 99}, {2, 12, 107}, {3, 10, 100}, {7, 32, 109}},
    {{4, 118, 121}, {9, 116, 120}, {10, 117, 119}},
    {{0, 8, 98}, {1, 9, 99}, {2, 12, 107}, {3, 10, 100}, {4, 13, 105}, {6, 17, 106}},
};
const int kButtonCount[kPuzzleTypes] = {7, 6, 6, 5, 3, 6};

// Landscape mirror X by list position (hand option on); Y is -280 for all.
const int kMirrorX[kPuzzleTypes][kMaxButtonsPerType] = {
    {-280, -280, 280, -280, 280, 280, -280},
    {-280, -280, 280, -280, 280, 280},
    {-280, -280, 280, -280, 280, 280},
    {-280, -280, 280, -280, 280},
    {280, 280, 280},
    {-280, -280, 280, -280, 280, 280},
};
constexpr int kMirrorY = -280;

// Default places in portrait for the right-handed layout, relative to the
// screen centre: moves and soft drop under the left thumb, drops and
// rotations under the right, in the band below the well. The saved layout
// stores offsets from these; the landscape mirror moves the groups to the
// sides, and the left-handed layout swaps the sides.
const int kDefaultX[kPuzzleTypes][kMaxButtonsPerType] = {
    {-290, -150, 220, -220, 290, 150, -80},
    {-290, -150, 220, -220, 290, 150},
    {-290, -150, 220, -220, 290, 150},
    {-290, -150, 220, -220, 290},
    {-200, 0, 200},
    {-290, -150, 220, -220, 290, 150},
};
const int kDefaultY[kPuzzleTypes][kMaxButtonsPerType] = {
    {430, 430, 565, 565, 430, 430, 565},
    {430, 430, 565, 565, 430, 430},
    {430, 430, 565, 565, 430, 430},
    {430, 430, 565, 565, 430},
    {560, 560, 560},
    {430, 430, 565, 565, 430, 430},
};

constexpr int kButtonSheet = 11;
constexpr int kPauseFrame = 7;
constexpr int kOptionFrame = 97;
constexpr int kMoveSound = 4, kDropSound = 5, kActionSound = 7;

bool ValidType(int t) { return t >= 1 && t <= kPuzzleTypes; }

int LayoutIndex(int puzzleType, int slot) {
  return (g_bLandsCape ? kControlsPerOrientation : 0) + (puzzleType - 1) * kControlButtons + slot;
}

bool RightHanded() { return g_GameOption[2] != 0; }

}  // namespace

const _GAMEBUTTON* GetGameButtons(int puzzleType, int* count) {
  if (!ValidType(puzzleType)) {
    if (count) *count = 0;
    return nullptr;
  }
  if (count) *count = kButtonCount[puzzleType - 1];
  return kButtons[puzzleType - 1];
}

int GetScreenButtonSetX(int id) {
  if (!g_bLandsCape) return 0;
  bool inner = id == kCtrlLeft || id == kCtrlRight || id == kCtrlSoftDrop || id == kCtrlHold;
  int x = inner ? -g_ScreenMergyBase : g_ScreenMergyBase;
  return RightHanded() ? x : -x;
}

int GetScreenButtonSetY(int id) { return g_bLandsCape ? 0 : g_ScreenMergyBase; }

void GetButtonPos(int puzzleType, int slot, int* x, int* y) {
  *x = *y = 0;
  if (!ValidType(puzzleType) || slot < 0 || slot >= kButtonCount[puzzleType - 1]) return;
  const int t = puzzleType - 1;
  const int id = kButtons[t][slot].id;
  const int hand = RightHanded() ? 1 : -1;
  const int at = LayoutIndex(puzzleType, slot);
  *x = hand * kDefaultX[t][slot] + g_ControlMoveInfoX[at] + GetScreenButtonSetX(id);
  *y = kDefaultY[t][slot] + g_ControlMoveInfoY[at] + GetScreenButtonSetY(id);
  if (g_bLandsCape) {
    *x += hand * kMirrorX[t][slot];
    *y += kMirrorY;
  }
}

bool CGame::GestureMode() const { return g_GameOption[3] != 0; }

void CGame::SetController() {
  if (!controls) return;
  const int type = g_PuzzleIdx[0];
  int count = 0;
  const _GAMEBUTTON* list = GetGameButtons(type, &count);
  for (int i = 0; i < count; ++i) controls->Destroy(list[i].id);
  if (!GestureMode() || type == kPuzzleEightEight) {
    for (int i = 0; i < count; ++i) {
      int x, y;
      GetButtonPos(type, i, &x, &y);
      const int at = LayoutIndex(type, i);
      const int id = list[i].id;
      controls->Create(kUIKindButton, id, static_cast<float>(APP_WC + x),
                       static_cast<float>(APP_HC + y), g_ControlSizeInfoX[at],
                       g_ControlSizeInfoY[at]);
      controls->SetImage(id, kButtonSheet, RightHanded() ? list[i].frame1 : list[i].frame2);
      controls->SetAttr(id, kUIAttrFireOnPress);
      if (type != kPuzzleEightEight) controls->SetMulty(id, 1);
    }
  }
  float ox, oy, px, py;
  if (g_bLandsCape) {
    ox = static_cast<float>(APP_WC - 666), oy = static_cast<float>(APP_HC + 300);
    px = static_cast<float>(APP_WC - 860), py = oy;
  } else {
    ox = px = static_cast<float>(APP_WC);
    oy = py = static_cast<float>(APP_HC + (g_ScreenMergyBase >= 60 ? 10 : 0));
  }
  controls->Create(kUIKindButton, kCtrlOption, ox, oy, 0, 0);
  controls->SetImage(kCtrlOption, kButtonSheet, kOptionFrame);
  controls->Create(kUIKindButton, kCtrlPause, px, py, 0, 0);
  controls->SetImage(kCtrlPause, kButtonSheet, kPauseFrame);
  if (g_SelectGameMode == kModeVersus) {
    controls->SetEnable(kCtrlAction6, false);
    if (type == kPuzzleEightEight) controls->SetEnable(kCtrlRotate, false);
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

void CGame::TouchIn(int x, int y, int id) {
  if (!controls) return;
  if (paused) {
    for (int b : {kCtrlTitle, kCtrlRetry, kCtrlResume}) controls->TouchIn(b, x, y);
    return;
  }
  CGameMainUI* rules = g_MainGameUICtrl;
  const bool window = rules && rules->isWindow();
  if (window && rules->TouchIn(x, y)) return;
  const int type = g_PuzzleIdx[0];
  bool taken = false;
  if (type == kPuzzleEightEight) {
    for (int b : {kCtrlRotate, kCtrl88Replace, kCtrl88Hammer})
      if (!taken && controls->TouchIn(b, x, y)) taken = true;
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
  if (!controls) return;
  if (paused) {
    for (int b : {kCtrlTitle, kCtrlRetry, kCtrlResume}) controls->TouchMove(b, x, y);
    return;
  }
  CGameMainUI* rules = g_MainGameUICtrl;
  if (rules && rules->isWindow() && rules->TouchMove(x, y)) return;
  const int type = g_PuzzleIdx[0];
  if (type == kPuzzleEightEight) {
    bool taken = false;
    for (int b : {kCtrlRotate, kCtrl88Replace, kCtrl88Hammer})
      if (!taken && controls->TouchMove(b, x, y)) taken = true;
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
  if (paused) {
    for (int b : {kCtrlTitle, kCtrlRetry, kCtrlResume}) controls->TouchOut(b, x, y);
    return;
  }
  CGameMainUI* rules = g_MainGameUICtrl;
  if (rules && rules->isWindow() && rules->TouchOut(x, y)) return;
  const int type = g_PuzzleIdx[0];
  if (type == kPuzzleEightEight) {
    bool taken = false;
    for (int b : {kCtrlRotate, kCtrl88Replace, kCtrl88Hammer})
      if (!taken && controls->TouchOut(b, x, y)) taken = true;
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
  const int type = g_PuzzleIdx[0];
  for (int i = 0; i < 2; ++i) {
    if (touchId[i] != id || id == -1) continue;
    if (type == kPuzzleEightEight) return;
    const int width = type == kPuzzlePuyo ? 66 : (type == kPuzzleHexa || type == kPuzzleMagicDrop) ? 57 : 40;
    const int n = (x - touchLast[i][0]) / width;
    if (n != 0) {
      touchMoved[i] = 1;
      dragDir = n > 0 ? 1 : 0;
      dragSteps += n;
      touchLast[i][0] = x;
    }
    if (hardDropDone) return;
    const int d = y - touchLast[i][1];
    if (type == kPuzzleMagicDrop) {
      if (d >= 41) {
        SendAction(kCtrlHardDrop);
        touchLast[i][1] = y;
      } else if (d <= -41) {
        SendAction(kCtrlAction7);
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
  const int type = g_PuzzleIdx[0];
  for (int i = 0; i < 2; ++i) {
    if (touchId[i] != id || id == -1) continue;
    if (touchMoved[i] == 0) {
      const int dx = x - touchStart[i][0], dy = y - touchStart[i][1];
      const bool still = dx >= -4 && dx <= 4 && dy >= -4 && dy <= 4;
      const bool inHold = g_bLandsCape ? (x >= 377 && x <= 449 && y >= 44 && y <= 134)
                                       : (x >= 29 && x <= 119 && y >= 130 && y <= 233);
      if (still && inHold) {
        if (type == kPuzzleTetris) SendAction(kCtrlHold);
        else if (type == kPuzzlePuyo || type == kPuzzleHexa || type == kPuzzleDoctor)
          SendAction(kCtrlAction6);
      }
      if (type != kPuzzleEightEight)
        SendMess(0, type == kPuzzleTetris && x < APP_WC ? kCtrlRotateBack : kCtrlRotate, 0, 0);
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

void CGame::SendAction(int kind) { SendMess(0, kind, 0, 0); }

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
    {"P", kCtrlPause, -1},
};

const KeyBinding* FindKey(const char* name) {
  if (!name) return nullptr;
  for (const KeyBinding& k : kKeys)
    if (strcasecmp(k.name, name) == 0) return &k;
  return nullptr;
}

}  // namespace

void CGame::KeyDown(const char* name) {
  CGameMainUI* rules = g_MainGameUICtrl;
  const bool window = rules && rules->isWindow();
  const bool enter = name && (strcasecmp(name, "Return") == 0 || strcasecmp(name, "Enter") == 0);
  // The mission window waits for a tap on its start button; Enter or Space
  // does the same from the keyboard.
  if (window && rules->GetState() == kWindowMission && !paused &&
      (enter || (name && strcasecmp(name, "Space") == 0))) {
    SendMess(0, kCtrlStart, 0, 0);
    return;
  }
  const KeyBinding* k = FindKey(name);
  if (!k || unavailable) return;
  if (k->control == kCtrlPause) {
    if (window) return;
    SendMess(0, paused ? kCtrlResume : kCtrlPause, 0, 0);
    return;
  }
  if (paused || window || !puzzle[0]) return;
  const int type = g_PuzzleIdx[0];
  int count = 0;
  const _GAMEBUTTON* list = GetGameButtons(type, &count);
  bool offered = false;
  for (int i = 0; i < count; ++i) offered = offered || list[i].id == k->control;
  if (!offered) return;  // a control this rule set has no button for
  if (controls && !controls->GetEnable(k->control) && controls->GetSlotIndex(k->control) >= 0)
    return;
  if (k->held >= 0) {
    if (keyHeld[k->held]) return;
    keyHeld[k->held] = true;
  }
  SendMess(0, k->control, 0, 0);
}

void CGame::KeyUp(const char* name) {
  const KeyBinding* k = FindKey(name);
  if (k && k->held >= 0) keyHeld[k->held] = false;
}
