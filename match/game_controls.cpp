// The match's controls: the button lists and their layout, touch routing,
// the gesture control and the desktop keys. All of them end in the same
// control actions (message 0 of CGame::SendMess).
#include <cmath>
#include <cstring>

#include "util/frame_values.h"
#include "util/trace.h"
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

// Board `board`'s button list (board 1's rule set in a two-player match).
int BoardControlSet(int board) {
  const PuzzleRuleSet* r = FindRuleSet(g_PuzzleIdx[board == 1 ? 1 : 0]);
  return r ? r->controlSet : 0;
}

const GestureRules& PlayerGestures() {
  const PuzzleRuleSet* r = PlayerRules();
  return r ? r->gesture : kPlainGestures;
}

const PuzzleRuleSet* BoardRules(int board) { return FindRuleSet(g_PuzzleIdx[board == 1 ? 1 : 0]); }

const GestureRules& BoardGestures(int board) {
  const PuzzleRuleSet* r = BoardRules(board);
  return r ? r->gesture : kPlainGestures;
}

}  // namespace

// Option 3 switches between two input paths: zero gives on-screen buttons, any other value gives
// gestures. Touch routing asks again on every event.
bool CGame::GestureMode() const { return g_GameOption[3] != 0; }

namespace {

// Two players side by side: each board's buttons keep the one-player
// landscape arrangement, shrunk into the band under its half's board (the
// boards end above it), so neither half's buttons cover a board or reach
// the other half.
constexpr float kHalfBandScale = 0.5f;
constexpr float kHalfBandBottom = 8;  // from the screen's lower edge

void HalfBandPlace(int board, float* x, float* y) {
  const float screenH = static_cast<float>(2 * APP_HC);
  *x = board * static_cast<float>(APP_WC) + *x * kHalfBandScale;
  *y = screenH - kHalfBandBottom - (screenH - *y) * kHalfBandScale;
}

}  // namespace

void CGame::SetController() {
  if (!controls) return;
  const PuzzleRuleSet* rules = PlayerRules();
  const int set = PlayerControlSet();
  const bool dragged = PlayerGestures().dragged;
  int count = 0;
  const _GAMEBUTTON* list = GetGameButtons(set, &count);
  for (int i = 0; i < count; ++i) controls->Destroy(list[i].id);
  // Each half has its board's buttons even while a computer plays one.
  const bool halves = TwoPlayerHalves();
  // Pieces dragged on the board keep their buttons in gesture mode; with one
  // finger on the board the buttons need no multi-touch.
  if (!GestureMode() || dragged) {
    for (int i = 0; i < count; ++i) {
      int x, y;
      GetButtonPos(set, i, &x, &y);
      const int at = ControlLayoutIndex(set, i);
      const int id = list[i].id;
      float bx = static_cast<float>(APP_WC + x), by = static_cast<float>(APP_HC + y);
      // With two players board 0's buttons keep to the left half's band.
      if (halves) HalfBandPlace(0, &bx, &by);
      controls->Create(kUIKindButton, id, bx, by, g_ControlSizeInfoX[at], g_ControlSizeInfoY[at]);
      if (halves) controls->SetSize(id, kHalfBandScale);
      controls->SetImage(id, kControlButtonSheet, GetButtonFrame(set, i));
      controls->SetAttr(id, kUIAttrFireOnPress);
      if (!dragged) controls->SetMulty(id, 1);
    }
  }
  int count1 = 0;
  const _GAMEBUTTON* list1 = GetGameButtons(BoardControlSet(1), &count1);
  for (int i = 0; i < count1; ++i) controls->Destroy(list1[i].id + kSecondBoardControls);
  // In gesture mode board 1's half takes gestures as board 0's does.
  if (halves && (!GestureMode() || BoardGestures(1).dragged)) {
    // Each board's buttons on its own half: the one-player places squeezed
    // into the left half for board 0 and into the right half for board 1.
    const int set1 = BoardControlSet(1);
    for (int i = 0; i < count1; ++i) {
      int x, y;
      GetButtonPos(set1, i, &x, &y);
      const int at = ControlLayoutIndex(set1, i);
      const int id = list1[i].id + kSecondBoardControls;
      float bx = static_cast<float>(APP_WC + x), by = static_cast<float>(APP_HC + y);
      HalfBandPlace(1, &bx, &by);
      controls->Create(kUIKindButton, id, bx, by, g_ControlSizeInfoX[at], g_ControlSizeInfoY[at]);
      controls->SetSize(id, kHalfBandScale);
      controls->SetImage(id, kControlButtonSheet, GetButtonFrame(set1, i));
      controls->SetAttr(id, kUIAttrFireOnPress);
      controls->SetMulty(id, 1);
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
    const PuzzleRuleSet* rules1 = FindRuleSet(g_PuzzleIdx[1]);
    if (controls->GetSlotIndex(kCtrlAction6 + kSecondBoardControls) >= 0)
      controls->SetEnable(kCtrlAction6 + kSecondBoardControls, false);
    if (rules1 && rules1->versusOffControl != kNoControl &&
        controls->GetSlotIndex(rules1->versusOffControl + kSecondBoardControls) >= 0)
      controls->SetEnable(rules1->versusOffControl + kSecondBoardControls, false);
  }
  if (paused) CreatePause();
}

// A missing control set counts as nothing held, so callers need no null test of their own.
bool CGame::ButtonHeld(int id) const {
  return controls && controls->GetState(id) == kUIStatePressed;
}

void CGame::KeyStateCheck() {
  if (SecondPlayer() && puzzle[1]) {
    CPuzzleProcess* q = puzzle[1];
    const int k = kSecondBoardControls;
    // Its gestures' drag and soft drop too (none outside gesture mode).
    q->keyDown = ButtonHeld(kCtrlSoftDrop + k) || input[1].keyHeld[2] || input[1].softDrop;
    q->keyLeft = ButtonHeld(kCtrlLeft + k) || input[1].keyHeld[0] || input[1].dragDir == 0;
    q->keyRight = ButtonHeld(kCtrlRight + k) || input[1].keyHeld[1] || input[1].dragDir == 1;
  }
  CPuzzleProcess* p = puzzle[0];
  // The computer player steers its own keys.
  if (!p || p->isComputer) return;
  const BoardInput& in = input[0];
  p->keyDown = ButtonHeld(kCtrlSoftDrop) || in.keyHeld[2];
  p->keyLeft = ButtonHeld(kCtrlLeft) || in.keyHeld[0];
  p->keyRight = ButtonHeld(kCtrlRight) || in.keyHeld[1];
}

bool CGame::TwoPlayerHalves() const { return setup.twoPlayers && g_bLandsCape && puzzle[1]; }

bool CGame::SecondPlayer() const {
  return setup.twoPlayers && setup.board1 == kBoardPlayer && puzzle[1] && !puzzle[1]->isComputer;
}

int CGame::TouchBoard(int x, int id, bool begin, bool end) {
  if (!TwoPlayerHalves()) return 0;
  int at = -1;
  for (int i = 0; i < kTouchHalves; ++i)
    if (touchHalfId[i] == id) at = i;
  if (begin) {
    // A finger is the half's it came down on until it lifts, wherever it goes.
    if (at < 0)
      for (int i = 0; i < kTouchHalves && at < 0; ++i)
        if (touchHalfId[i] == -1) at = i;
    const int board = x < APP_WC ? 0 : 1;
    if (at < 0) return board;  // more fingers than followed: by where it is
    touchHalfId[at] = id;
    touchHalfBoard[at] = board;
  }
  if (at < 0) return x < APP_WC ? 0 : 1;
  const int board = touchHalfBoard[at];
  if (end) touchHalfId[at] = -1;
  return board;
}

void CGame::DragControl() {
  CPuzzleProcess* p = puzzle[0];
  if (!p || p->isComputer) return;
  const BoardInput& in = input[0];
  p->keyLeft = in.dragDir == 0 || in.keyHeld[0];
  p->keyRight = in.dragDir == 1 || in.keyHeld[1];
  p->keyDown = in.softDrop || in.keyHeld[2];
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
  if (TouchBoard(x, id, true, false) == 1) {
    SecondBoardTouch(window ? kTouchCornersOnly : kTouchBegan, x, y, id);
    return;
  }
  if (PlayerGestures().dragged) {
    int count = 0;
    const _GAMEBUTTON* list = GetGameButtons(PlayerControlSet(), &count);
    for (int i = 0; i < count; ++i)
      if (!taken && controls->TouchIn(list[i].id, x, y)) taken = true;
    if (!taken) EngineTouch(0, kTouchBegan, x, y, id);
  } else {
    if (!GestureMode() && !window)
      for (int b = kCtrlLeft; b <= kCtrlHold && !taken; ++b)
        if (controls->TouchIn(b, x, y, id)) taken = true;
    if (!taken) EngineTouch(0, kTouchBegan, x, y, id);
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
  if (TouchBoard(x, id, false, false) == 1) {
    SecondBoardTouch(kTouchMoved, x, y, id);
    return;
  }
  if (PlayerGestures().dragged) {
    bool taken = false;
    int count = 0;
    const _GAMEBUTTON* list = GetGameButtons(PlayerControlSet(), &count);
    for (int i = 0; i < count; ++i)
      if (!taken && controls->TouchMove(list[i].id, x, y)) taken = true;
    if (!taken) EngineTouch(0, kTouchMoved, x, y, id);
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
  const int board = TouchBoard(x, id, false, true);
  if (rules && rules->isWindow() && rules->TouchOut(x, y)) return;
  if (board == 1) {
    SecondBoardTouch(kTouchEnded, x, y, id);
    return;
  }
  if (PlayerGestures().dragged) {
    bool taken = false;
    int count = 0;
    const _GAMEBUTTON* list = GetGameButtons(PlayerControlSet(), &count);
    for (int i = 0; i < count; ++i)
      if (!taken && controls->TouchOut(list[i].id, x, y)) taken = true;
    if (!taken) EngineTouch(0, kTouchEnded, x, y, id);
    if (GestureMode()) GestureTouchOut(x, y, id);
  } else if (GestureMode()) {
    GestureTouchOut(x, y, id);
  } else {
    for (int b = kCtrlLeft; b <= kCtrlHold; ++b) controls->TouchOut(b, x, y, id);
  }
  controls->TouchOut(kCtrlPause, x, y);
  controls->TouchOut(kCtrlOption, x, y);
}

void CGame::BoardLayoutPoint(int board, int x, int y, int* lx, int* ly) {
  // Side by side each board is drawn scaled into its half: its engine and
  // its gestures read a touch in the board's own full-size layout, so the
  // gestures' distances and places stay those of one player.
  float fx, fy;
  CGameMainUI::SideToLayout(board, static_cast<float>(x), static_cast<float>(y), &fx, &fy);
  *lx = static_cast<int>(std::floor(fx));
  *ly = static_cast<int>(std::floor(fy));
}

void CGame::EngineTouch(int board, int phase, int x, int y, int id) {
  CPuzzleProcess* p = puzzle[board == 1 ? 1 : 0];
  if (!p) return;
  int ex, ey;
  BoardLayoutPoint(board, x, y, &ex, &ey);
  if (phase == kTouchBegan) p->TouchIn(ex, ey, id);
  else if (phase == kTouchMoved) p->TouchMove(ex, ey, id);
  else if (phase == kTouchEnded) p->TouchOut(ex, ey, id);
}

void CGame::SecondBoardTouch(int phase, int x, int y, int id) {
  // The right half is board 1's: its buttons only, never board 0's; the
  // corner buttons are either player's.
  int count = 0;
  const _GAMEBUTTON* list = GetGameButtons(BoardControlSet(1), &count);
  const int last = phase == kTouchCornersOnly ? 0 : count;
  bool taken = false;
  for (int i = 0; i < last && !(phase == kTouchBegan && taken); ++i) {
    const int b = list[i].id + kSecondBoardControls;
    taken |= (phase == kTouchBegan ? controls->TouchIn(b, x, y, id)
              : phase == kTouchMoved ? controls->TouchMove(b, x, y, id)
                                     : controls->TouchOut(b, x, y, id)) != 0;
  }
  // Pieces carried by a finger (the 8x8 board) go to board 1's engine.
  const bool dragged = BoardGestures(1).dragged;
  if (phase != kTouchCornersOnly && !(phase == kTouchBegan && taken) && dragged) EngineTouch(1, phase, x, y, id);
  bool corner = false;
  for (int b : {kCtrlPause, kCtrlOption}) {
    if (phase == kTouchMoved) controls->TouchMove(b, x, y);
    else if (phase == kTouchEnded) controls->TouchOut(b, x, y);
    else corner |= controls->TouchIn(b, x, y) != 0;
  }
  // Gestures on board 1's half, as board 0's on its own.
  if (!GestureMode()) return;
  if (phase == kTouchBegan && !corner) GestureTouchIn(x, y, id, 1);
  else if (phase == kTouchMoved) GestureTouchMove(x, y, id, 1);
  else if (phase == kTouchEnded) GestureTouchOut(x, y, id, 1);
}

// ---------------------------------------------------------------------------
// Gestures: drag sideways to move column by column, pull down to soft-drop,
// flick far down to hard-drop, tap to rotate (in the hold box: hold too).

void CGame::SendBoardAction(int board, int kind) {
  SendAction(board == 1 ? kind + kSecondBoardControls : kind);
}

void CGame::GestureTouchIn(int sx, int sy, int id, int board) {
  BoardInput& t = Gestures(board);
  int x, y;
  BoardLayoutPoint(board, sx, sy, &x, &y);
  for (int i = 0; i < 2; ++i) {
    if (t.touchId[i] != -1) continue;
    t.touchId[i] = id;
    t.touchStart[i][0] = t.touchLast[i][0] = x;
    t.touchStart[i][1] = t.touchLast[i][1] = y;
    t.touchMoved[i] = 0;
    return;
  }
}

void CGame::GestureTouchMove(int sx, int sy, int id, int board) {
  BoardInput& t = Gestures(board);
  int x, y;
  BoardLayoutPoint(board, sx, sy, &x, &y);
  const GestureRules& g = BoardGestures(board);
  for (int i = 0; i < 2; ++i) {
    if (t.touchId[i] != id || id == -1) continue;
    if (g.dragged) return;
    const PuzzleRuleSet* rules = BoardRules(board);
    const int width = rules ? rules->columnWidth : kPlainColumnWidth;
    const int n = (x - t.touchLast[i][0]) / width;
    if (n != 0) {
      t.touchMoved[i] = 1;
      t.dragDir = n > 0 ? 1 : 0;
      t.dragSteps += n;
      t.touchLast[i][0] = x;
    }
    if (t.hardDropDone) return;
    const int d = y - t.touchLast[i][1];
    if (g.pullDown != kNoControl) {
      if (d >= 41) {
        SendBoardAction(board, g.pullDown);
        t.touchLast[i][1] = y;
      } else if (d <= -41 && g.pullUp != kNoControl) {
        SendBoardAction(board, g.pullUp);
        t.touchLast[i][1] = y;
      }
      return;
    }
    if (d >= 201) {
      SendBoardAction(board, kCtrlHardDrop);
      t.touchLast[i][1] = y;
      t.hardDropDone = true;
      t.softDrop = false;
    } else if (d >= 41) {
      t.softDrop = true;
      t.touchMoved[i] = 1;
    } else {
      t.softDrop = false;
    }
    return;
  }
}

void CGame::GestureTouchOut(int sx, int sy, int id, int board) {
  BoardInput& t = Gestures(board);
  int x, y;
  BoardLayoutPoint(board, sx, sy, &x, &y);
  const GestureRules& g = BoardGestures(board);
  for (int i = 0; i < 2; ++i) {
    if (t.touchId[i] != id || id == -1) continue;
    if (t.touchMoved[i] == 0) {
      const int dx = x - t.touchStart[i][0], dy = y - t.touchStart[i][1];
      const bool still = dx >= -4 && dx <= 4 && dy >= -4 && dy <= 4;
      const bool inHold = g_bLandsCape ? (x >= 377 && x <= 449 && y >= 44 && y <= 134)
                                       : (x >= 29 && x <= 119 && y >= 130 && y <= 233);
      if (still && inHold && g.holdTap != kNoControl) SendBoardAction(board, g.holdTap);
      const int tap = x < APP_WC ? g.tapLeft : g.tapRight;
      if (tap != kNoControl) SendBoardAction(board, tap);
    } else {
      t.dragDir = -1;
      t.dragSteps = 0;
    }
    t.touchId[i] = -1;
    t.touchMoved[i] = -1;
    t.softDrop = false;
    t.hardDropDone = false;
    return;
  }
}

void CGame::SendAction(int kind) { SendMess(kMsgControl, kind, 0, 0); }

// ---------------------------------------------------------------------------
// Keys: the same actions as the buttons; held keys are held buttons, and the
// rule set repeats them at its own pace.

namespace {

constexpr int kNoCursor = -1;
constexpr int kEitherBoard = -1;

// A key: the board it drives, the controls it tries in order (the first the
// rule set has a button for), the held slot, and the step a rule set that
// carries its pieces with a cursor takes first (as kMsgCursorKey; the
// others decline it and get the controls).
struct KeyBinding {
  const char* name;
  int board;
  int controls[3];
  int held;  // index into the held keys, -1 = a press only
  int cursor;
};

constexpr int kNone = kNoControl;

// One player: arrows, Down, Space, Z / X turn, C hold, A and S the rule set's
// actions (the 8x8 set has its two items there); U and I are the same two
// actions (the gamepad's X and Y send them, so a pad never plays the letters
// player 2 owns).
const KeyBinding kSoloKeys[] = {
    {"Left", 0, {kCtrlLeft, kNone, kNone}, 0, kCursorLeft},
    {"Right", 0, {kCtrlRight, kNone, kNone}, 1, kCursorRight},
    {"Up", 0, {kNone, kNone, kNone}, -1, kCursorUp},
    {"Down", 0, {kCtrlSoftDrop, kNone, kNone}, 2, kCursorDown},
    {"Space", 0, {kCtrlHardDrop, kNone, kNone}, -1, kCursorPlace},
    {"Return", 0, {kNone, kNone, kNone}, -1, kCursorPlace},
    {"Z", 0, {kCtrlRotateBack, kNone, kNone}, -1, kCursorPrev},
    {"X", 0, {kCtrlRotate, kNone, kNone}, -1, kNoCursor},
    {"C", 0, {kCtrlHold, kNone, kNone}, -1, kCursorNext},
    {"A", 0, {kCtrlAction6, kCtrl88Replace, kNone}, -1, kNoCursor},
    {"S", 0, {kCtrlAction7, kCtrl88Hammer, kNone}, -1, kNoCursor},
    {"U", 0, {kCtrlAction6, kCtrl88Replace, kNone}, -1, kNoCursor},
    {"I", 0, {kCtrlAction7, kCtrl88Hammer, kNone}, -1, kNoCursor},
    {"P", kEitherBoard, {kCtrlPause, kNone, kNone}, -1, kNoCursor},
    {"O", kEitherBoard, {kCtrlOption, kNone, kNone}, -1, kNoCursor},
};

// Two players on one keyboard. Player 1 keeps the arrows, Space, Return and
// Z / X / C (the first pad sends these), and takes J / K / L and U / I on the
// right hand in place of A and S, which are player 2's. Player 2 plays the
// letters on the left: A / D move, S soft drop, W and F drop, Q / E turn, R
// holds (or uses the item), G and T are the rule set's actions; for the
// cursor rule sets W A S D carry, F places, Q / R pick another piece.
const KeyBinding kDuoKeys[] = {
    {"Left", 0, {kCtrlLeft, kNone, kNone}, 0, kCursorLeft},
    {"Right", 0, {kCtrlRight, kNone, kNone}, 1, kCursorRight},
    {"Up", 0, {kNone, kNone, kNone}, -1, kCursorUp},
    {"Down", 0, {kCtrlSoftDrop, kNone, kNone}, 2, kCursorDown},
    {"Space", 0, {kCtrlHardDrop, kNone, kNone}, -1, kCursorPlace},
    {"Return", 0, {kNone, kNone, kNone}, -1, kCursorPlace},
    {"Z", 0, {kCtrlRotateBack, kNone, kNone}, -1, kCursorPrev},
    {"X", 0, {kCtrlRotate, kNone, kNone}, -1, kNoCursor},
    {"C", 0, {kCtrlHold, kNone, kNone}, -1, kCursorNext},
    {"J", 0, {kCtrlRotateBack, kNone, kNone}, -1, kCursorPrev},
    {"K", 0, {kCtrlRotate, kNone, kNone}, -1, kNoCursor},
    {"L", 0, {kCtrlHold, kCtrlAction6, kNone}, -1, kCursorNext},
    {"U", 0, {kCtrlAction6, kCtrl88Replace, kNone}, -1, kNoCursor},
    {"I", 0, {kCtrlAction7, kCtrl88Hammer, kNone}, -1, kNoCursor},
    {"A", 1, {kCtrlLeft, kNone, kNone}, 0, kCursorLeft},
    {"D", 1, {kCtrlRight, kNone, kNone}, 1, kCursorRight},
    {"S", 1, {kCtrlSoftDrop, kNone, kNone}, 2, kCursorDown},
    {"W", 1, {kCtrlHardDrop, kNone, kNone}, -1, kCursorUp},
    {"F", 1, {kCtrlHardDrop, kNone, kNone}, -1, kCursorPlace},
    {"Q", 1, {kCtrlRotateBack, kNone, kNone}, -1, kCursorPrev},
    {"E", 1, {kCtrlRotate, kNone, kNone}, -1, kNoCursor},
    {"R", 1, {kCtrlHold, kCtrlAction6, kNone}, -1, kCursorNext},
    {"G", 1, {kCtrlAction6, kCtrl88Replace, kNone}, -1, kNoCursor},
    {"T", 1, {kCtrlAction7, kCtrl88Hammer, kNone}, -1, kNoCursor},
    {"P", kEitherBoard, {kCtrlPause, kNone, kNone}, -1, kNoCursor},
    {"O", kEitherBoard, {kCtrlOption, kNone, kNone}, -1, kNoCursor},
};

// Player 2's keys in a window, the pause menu or a popup: the focus keys
// they stand for, so either player can answer.
struct KeyAlias {
  const char* name;
  const char* as;
};
const KeyAlias kSecondMenuKeys[] = {
    {"A", "Left"}, {"D", "Right"}, {"W", "Up"}, {"S", "Down"}, {"E", "Return"}, {"F", "Return"},
};

template <size_t N>
const KeyBinding* FindIn(const KeyBinding (&table)[N], const char* name) {
  if (!name) return nullptr;
  for (const KeyBinding& k : table)
    if (strcasecmp(k.name, name) == 0) return &k;
  return nullptr;
}

bool Offers(const _GAMEBUTTON* list, int count, int control) {
  for (int i = 0; i < count; ++i)
    if (list[i].id == control) return true;
  return false;
}

}  // namespace

const char* TwoPlayerMenuKey(const char* name) {
  if (!name) return name;
  for (const KeyAlias& a : kSecondMenuKeys)
    if (strcasecmp(a.name, name) == 0) return a.as;
  return name;
}

int TwoPlayerKeyBoard(const char* name) {
  const KeyBinding* k = FindIn(kDuoKeys, name);
  return k ? k->board : -2;
}

void CGame::KeyDown(const char* key) {
  const bool duo = SecondPlayer();
  const KeyBinding* k = duo ? FindIn(kDuoKeys, key) : FindIn(kSoloKeys, key);
  // Over the match (a popup, the options, the pause menu, a window) player
  // 2's keys step the focus as player 1's do.
  const char* name = duo && k && k->board == 1 ? TwoPlayerMenuKey(key) : key;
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
  const bool pauseKey = k && k->controls[0] == kCtrlPause;
  if (paused && controls && !pauseKey) {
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
  if (!k || unavailable) return;
  const int board = k->board == 1 ? 1 : 0;
  CPuzzleProcess* p = puzzle[board];
  if (k->cursor != kNoCursor && !paused && !window && p && p->SendMess(kMsgCursorKey, k->cursor, 0, 0)) {
    if (setup.twoPlayers) Trace("control", "\"board\": %d, \"cursor\": %d", board, k->cursor);
    return;
  }
  if (pauseKey) {
    if (window) return;
    SendMess(kMsgControl, paused ? kCtrlResume : kCtrlPause, 0, 0);
    return;
  }
  if (k->controls[0] == kCtrlOption) {
    if (!window && !paused) SendMess(kMsgControl, kCtrlOption, 0, 0);
    return;
  }
  if (paused || window || !p) return;
  int count = 0;
  const _GAMEBUTTON* list = GetGameButtons(BoardControlSet(board), &count);
  int control = kNone;
  for (int c : k->controls)
    if (control == kNone && c != kNone && Offers(list, count, c)) control = c;
  if (control == kNone) return;  // a control this rule set has no button for
  const int button = board == 1 ? control + kSecondBoardControls : control;
  if (controls && !controls->GetEnable(button) && controls->GetSlotIndex(button) >= 0) return;
  // Board 1 without buttons (portrait) keeps the versus rule of the
  // buttons: no item, nor the control its rule set turns off.
  if (board == 1 && g_SelectGameMode == kModeVersus && (!controls || controls->GetSlotIndex(button) < 0)) {
    const PuzzleRuleSet* r = FindRuleSet(g_PuzzleIdx[1]);
    if (control == kCtrlAction6 || (r && control == r->versusOffControl)) return;
  }
  bool* held = input[board == 1 ? 1 : 0].keyHeld;
  if (k->held >= 0) {
    if (held[k->held]) return;
    held[k->held] = true;
  }
  if (board == 1) BoardAction(1, control);
  else SendMess(kMsgControl, control, 0, 0);
}

void CGame::KeyUp(const char* name) {
  const KeyBinding* k = SecondPlayer() ? FindIn(kDuoKeys, name) : FindIn(kSoloKeys, name);
  if (!k || k->held < 0) return;
  if (k->board == 1) input[1].keyHeld[k->held] = false;
  else input[0].keyHeld[k->held] = false;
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
