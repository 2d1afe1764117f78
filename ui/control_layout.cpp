// The control layout tables and the place rules built on them.
#include "ui/control_layout.h"

#include "ui/ui_globals.h"
#include "util/frame_values.h"

namespace {

// Buttons per control set: id, frame of image set 1 (hand option on), of set 2.
const _GAMEBUTTON kButtons[kControlPuzzleTypes][kMaxButtonsPerType] = {
    {{0, 8, 98}, {1, 9, 99}, {2, 45, 101}, {3, 10, 100}, {4, 44, 102}, {5, 43, 103}, {8, 46, 104}},
    {{0, 8, 98}, {1, 9, 99}, {2, 12, 107}, {3, 10, 100}, {4, 13, 105}, {6, 17, 106}},
    {{0, 8, 98}, {1, 9, 99}, {2, 12, 107}, {3, 10, 100}, {4, 16, 108}, {6, 17, 106}},
    {{0, 8, 98}, {1, 9, 99}, {2, 122, 123}, {3, 10, 100}, {7, 32, 109}},  // magic drop: 2 pulls
    {{4, 118, 121}, {9, 116, 120}, {10, 117, 119}},
    {{0, 8, 98}, {1, 9, 99}, {2, 12, 107}, {3, 10, 100}, {4, 13, 105}, {6, 17, 106}},
};
const int kButtonCount[kControlPuzzleTypes] = {7, 6, 6, 5, 3, 6};

// Drawing order of the visible buttons.
const int kShown[kControlPuzzleTypes][kMaxButtonsPerType] = {
    {0, 1, 2, 3, 4, 5, 8}, {0, 1, 2, 3, 4, 6}, {0, 1, 2, 3, 4, 6},
    {0, 1, 2, 7, 3},       {9, 10, 4},         {0, 1, 2, 3, 4, 6},
};

// Landscape mirror X by list position (hand option on); Y is -280 for all.
const int kMirrorX[kControlPuzzleTypes][kMaxButtonsPerType] = {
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
const int kDefaultX[kControlPuzzleTypes][kMaxButtonsPerType] = {
    {-290, -150, 220, -220, 290, 150, -80},
    {-290, -150, 220, -220, 290, 150},
    {-290, -150, 220, -220, 290, 150},
    {-290, -150, 220, -220, 290},
    {-200, 0, 200},
    {-290, -150, 220, -220, 290, 150},
};
const int kDefaultY[kControlPuzzleTypes][kMaxButtonsPerType] = {
    {430, 430, 565, 565, 430, 430, 565},
    {430, 430, 565, 565, 430, 430},
    {430, 430, 565, 565, 430, 430},
    {430, 430, 565, 565, 430},
    {560, 560, 560},
    {430, 430, 565, 565, 430, 430},
};

bool ValidType(int t) { return t >= 1 && t <= kControlPuzzleTypes; }
bool ValidSlot(int t, int slot) { return ValidType(t) && slot >= 0 && slot < kButtonCount[t - 1]; }
bool RightHanded() { return g_GameOption[2] != 0; }

}  // namespace

const _GAMEBUTTON* GetGameButtons(int controlSet, int* count) {
  if (!ValidType(controlSet)) {
    if (count) *count = 0;
    return nullptr;
  }
  if (count) *count = kButtonCount[controlSet - 1];
  return kButtons[controlSet - 1];
}

const int* GetShownButtons(int controlSet, int* count) {
  if (!ValidType(controlSet)) {
    if (count) *count = 0;
    return nullptr;
  }
  if (count) *count = kButtonCount[controlSet - 1];
  return kShown[controlSet - 1];
}

int GetButtonFrame(int controlSet, int slot) {
  if (!ValidSlot(controlSet, slot)) return -1;
  const _GAMEBUTTON& b = kButtons[controlSet - 1][slot];
  return RightHanded() ? b.frame1 : b.frame2;
}

int ControlLayoutIndexFor(int controlSet, int slot, bool landscape) {
  if (!ValidSlot(controlSet, slot)) return -1;
  return (landscape ? kControlsPerOrientation : 0) + (controlSet - 1) * kControlButtons + slot;
}

int ControlLayoutIndex(int controlSet, int slot) {
  return ControlLayoutIndexFor(controlSet, slot, g_bLandsCape);
}

namespace {

int EdgeShiftX(int id, bool landscape) {
  if (!landscape) return 0;
  bool inner = id == kCtrlLeft || id == kCtrlRight || id == kCtrlSoftDrop || id == kCtrlHold;
  int x = inner ? -g_ScreenMergyBase : g_ScreenMergyBase;
  return RightHanded() ? x : -x;
}

int EdgeShiftY(bool landscape) { return landscape ? 0 : g_ScreenMergyBase; }

}  // namespace

int GetScreenButtonSetX(int id) { return EdgeShiftX(id, g_bLandsCape); }

int GetScreenButtonSetY(int id) { return EdgeShiftY(g_bLandsCape); }

void GetDefaultButtonPos(int controlSet, int slot, bool landscape, int* x, int* y) {
  *x = *y = 0;
  if (!ValidSlot(controlSet, slot)) return;
  const int t = controlSet - 1;
  const int hand = RightHanded() ? 1 : -1;
  *x = hand * kDefaultX[t][slot] + EdgeShiftX(kButtons[t][slot].id, landscape);
  *y = kDefaultY[t][slot] + EdgeShiftY(landscape);
}

void GetLandscapeShift(int controlSet, int slot, bool landscape, int* x, int* y) {
  *x = *y = 0;
  if (!landscape || !ValidSlot(controlSet, slot)) return;
  *x = (RightHanded() ? 1 : -1) * kMirrorX[controlSet - 1][slot];
  *y = kMirrorY;
}

void GetButtonPos(int controlSet, int slot, int* x, int* y) {
  *x = *y = 0;
  if (!ValidSlot(controlSet, slot)) return;
  int dx, dy, mx, my;
  GetDefaultButtonPos(controlSet, slot, g_bLandsCape, &dx, &dy);
  GetLandscapeShift(controlSet, slot, g_bLandsCape, &mx, &my);
  const int at = ControlLayoutIndex(controlSet, slot);
  *x = dx + g_ControlMoveInfoX[at] + mx;
  *y = dy + g_ControlMoveInfoY[at] + my;
}

void GetOptionButtonPos(float* x, float* y) {
  if (g_bLandsCape) {
    *x = static_cast<float>(APP_WC - 666), *y = static_cast<float>(APP_HC + 300);
  } else {
    *x = static_cast<float>(APP_WC);
    *y = static_cast<float>(APP_HC + (g_ScreenMergyBase >= 60 ? 10 : 0));
  }
}

void GetPauseButtonPos(float* x, float* y) {
  if (g_bLandsCape) {
    *x = static_cast<float>(APP_WC - 860), *y = static_cast<float>(APP_HC + 300);
  } else {
    GetOptionButtonPos(x, y);
  }
}
