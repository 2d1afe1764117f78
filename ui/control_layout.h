// The match's on-screen control layout: button ids, the control sets (a
// button list with its images, default places and landscape mirror, and one
// entry of the saved layout tables each), and the screen-edge shifts. A rule
// set names the set it uses in its registry row; the match builds its buttons
// from it and the options editor moves them. The player's offsets are in the
// layout tables of ui_globals.h.
#pragma once

// Control ids of the match's control set.
enum {
  kCtrlLeft = 0,
  kCtrlRight = 1,
  kCtrlHardDrop = 2,
  kCtrlSoftDrop = 3,
  kCtrlRotate = 4,
  kCtrlRotateBack = 5,
  kCtrlAction6 = 6,
  kCtrlAction7 = 7,
  kCtrlHold = 8,
  kCtrl88Replace = 9,
  kCtrl88Hammer = 10,
  kCtrlStart = 11,
  kCtrlStartAlt = 12,
  kCtrlTipOpen = 13,
  kCtrlTipClose = 14,
  kCtrlTipPage0 = 15,
  kCtrlTipPage1 = 16,
  kCtrlTitle = 17,
  kCtrlRetry = 18,
  kCtrlNext = 19,
  kCtrlContinue = 20,
  kCtrlResume = 21,
  kCtrlPause = 22,
  kCtrlControls = 23,  // the pause menu's controls page
  kCtrlReplay = 24,    // REPLAY in the result and game-over windows
  kCtrlOption = 31,
};

constexpr int kMaxButtonsPerType = 7;
constexpr int kControlButtonSheet = 11;  // sheet of every control image
constexpr int kPauseButtonFrame = 7;
constexpr int kOptionButtonFrame = 97;

// One button of a rule set's list: control id and the frame of each image set.
struct _GAMEBUTTON {
  int id, frame1, frame2;
};
// The buttons of control set `controlSet` (1..6, one per rule set of the
// saved layout); *count gets their number (0 and null outside the table).
const _GAMEBUTTON* GetGameButtons(int controlSet, int* count);
// The control ids drawn for a control set, in drawing order.
const int* GetShownButtons(int controlSet, int* count);
// Image of button `slot` for the current hand (set 1 with the hand option on).
int GetButtonFrame(int controlSet, int slot);
// Index of button `slot` of `controlSet` in the layout tables for the
// current orientation; -1 outside the table.
int ControlLayoutIndex(int controlSet, int slot);

// Where button `slot` of `controlSet` goes, relative to (APP_WC, APP_HC):
// default place + saved offset + screen-edge shift + landscape mirror. Reads
// the layout tables, g_GameOption[2] and the frame values (orientation, margin).
void GetButtonPos(int controlSet, int slot, int* x, int* y);
// Screen-edge shift of control `id` for the current orientation and hand.
int GetScreenButtonSetX(int id);
int GetScreenButtonSetY(int id);

// The same pieces for a given orientation (false portrait, true landscape),
// for the layout editor, which keeps both orientations at once. The layout
// tables index both as orientation * 60 + (set - 1) * 10 + slot.
int ControlLayoutIndexFor(int controlSet, int slot, bool landscape);
// Default place of button `slot` (current hand): the place the saved offset
// counts from, screen-edge shift included, landscape mirror not.
void GetDefaultButtonPos(int controlSet, int slot, bool landscape, int* x, int* y);
// The landscape mirror of button `slot` (0, 0 in portrait).
void GetLandscapeShift(int controlSet, int slot, bool landscape, int* x, int* y);
// Absolute places of the option and pause buttons.
void GetOptionButtonPos(float* x, float* y);
void GetPauseButtonPos(float* x, float* y);
