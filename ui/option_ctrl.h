// COptionCtrl: the options window (music, effects, hand layout, control
// type) and its control-layout editor, in which the player moves, resizes and
// tries out the match buttons of each rule set and saves them into the layout
// tables. The title and the match open it, forward touches and keys, run and
// draw it; while it is open every control event of every control set comes to
// its SendMess (CUICtrl::ExeEvent). option_ctrl.cpp holds the page and the
// events, option_editor.cpp the editor.
#pragma once

#include "ui/key_focus.h"
#include "ui/ui_ctrl.h"
#include "ui/ui_globals.h"

// Control ids of the window's set.
enum {
  kOptMusic = 56,
  kOptEffects = 57,
  kOptHandLeft = 58,   // hand layout 0
  kOptHandRight = 59,  // hand layout 1
  kOptButtons = 60,    // control type 0
  kOptGestures = 61,   // control type 1
  kOptEditor = 62,
  kOptClose = 63,
  kOptEditorClose = 64,
  kOptVibration = 67,  // the vibration switch (drawn, no sheet frame)
  kOptMove = 65,
  kOptResize = 66,
  kOptReset = 69,
  kOptTryOut = 70,
  kOptSave = 71,
};

// Popup ids of the hand question; the owner process answers them with
// SetHand(0) and SetHand(1).
constexpr int kOptPopupHandLeft = 2;
constexpr int kOptPopupHandRight = 3;

// Editor modes.
enum { kEditMove = 0, kEditResize = 1, kEditTryOut = 2 };

constexpr int kEditMaxSize = 300;  // largest extra hit size, each axis
constexpr int kEditKeyStep = 10;   // pixels a key moves or grows the grabbed button
constexpr int kSavedNoticeFrames = 120;  // two seconds

// What the window asks of the layers above it. Unset hooks do nothing.
enum { kOptSaveOptions = 0, kOptSaveLayout = 1 };
struct _OPTIONHOOKS {
  void (*save)(int what) = nullptr;  // kOptSaveOptions: the option bytes; kOptSaveLayout: the layout file
};

class COptionCtrl {
 public:
  COptionCtrl();
  void SetHooks(const _OPTIONHOOKS& hooks) { this->hooks = hooks; }

  // Opens the window: 0 from the title, the match's puzzle type in a match.
  // The working layout is read from the layout tables.
  void Create(int puzzleIndex);
  bool isWindow() const { return open; }
  bool isEditor() const { return editRule != 0; }
  bool InMatch() const { return matchPuzzle >= 1; }
  void Destroy();
  void Process();
  void Draw();
  // The page buttons (and the editor's when it is open); again after an
  // orientation change.
  void CreateOptionButton();
  void SetImage();
  // Message 0: control events (kind = control id).
  int SendMess(int code, int id, int a, int b);
  void SetControlMenuButton();
  void CreateTestCtrl();
  // The hand layout: every working position goes back to its default, and so
  // does the saved layout.
  void SetHand(int hand);
  void TouchIn(int x, int y);
  void TouchMove(int x, int y);
  void TouchOut(int x, int y);
  // The back key: closes the editor, else the window.
  void BackKey();
  // Desktop keys and gamepad buttons by SDL key name: arrows (and Space,
  // which the gamepad's up sends) move the focus, Return or X (the
  // gamepad's A) presses the focused button; a grabbed layout button moves
  // or grows with the arrows. True when the key was used.
  bool KeyDown(const char* name);

  // Working layout, [orientation][puzzle type - 1][slot]: places relative to
  // (APP_WC, APP_HC) without the landscape mirror, and extra hit sizes.
  int workX[2][kControlPuzzleTypes][kControlButtons] = {};
  int workY[2][kControlPuzzleTypes][kControlButtons] = {};
  int sizeX[2][kControlPuzzleTypes][kControlButtons] = {};
  int sizeY[2][kControlPuzzleTypes][kControlButtons] = {};
  int editRule = 0;  // 0 editor closed, else the rule set edited
  int editMode = kEditMove;
  int selected = 0;  // slot of the selected button
  int lastX = -1000, lastY = -1000;  // last touch point, -1000 none
  int matchPuzzle = 0;
  CKeyFocus keyFocus;  // into FocusList
  bool grabbed = false;  // the focused layout button follows the arrows
  int savedNotice = 0;   // frames left of the editor's "Layout saved" notice
  CUICtrl ctrl;

  // Editor geometry, for touches, drawing and tests: the absolute centre of
  // button `slot` of the edited rule set in the current orientation, and its
  // hit rectangle (grown by the working size in resize mode).
  void ButtonCentre(int slot, int* x, int* y) const;
  void ButtonRect(int slot, int* x, int* y, int* w, int* h) const;
  // The vibration switch's rectangle on the page.
  void VibrationRect(int* x, int* y, int* w, int* h) const;
  // Rule set (1..6) of the tab under (x, y), 0 for none.
  static int TabAt(int x, int y);

 private:
  void LoadWorking();
  void StoreWorking();
  void ResetWorking(int puzzleType, int orientation, bool positions, bool sizes);
  void ClampWorking(int orientation, int puzzleType, int slot);
  void DestroyTestCtrl();
  void DestroyEditorControls();
  void OpenEditor();
  void CloseEditor();
  void SelectRule(int rule);
  void SetMode(int mode);
  void Close();
  void Save(int what);
  void EnsureSheets();
  int ButtonAt(int x, int y) const;
  void DrawPage();
  void DrawEditor();
  void DrawTabs();
  void DrawFocus();
  int FocusList(int* items, int max) const;
  void Activate(int item);
  void Nudge(int dx, int dy);

  _OPTIONHOOKS hooks;
  bool open = false;
  bool loadedBack = false;   // "back" was loaded by the editor
  int loadedBoardSheet = 0;  // 37 or 38 when the editor loaded it, else 0
};

extern COptionCtrl* g_OptionCtrl;
