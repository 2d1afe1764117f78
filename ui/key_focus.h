// Key focus over a screen's items, shared by every screen that takes keys:
// the arrows, Tab and Space (which the gamepad's up sends) step through the
// owner's list, Return, Enter or X (the gamepad's A) presses the focused
// item. The owner keeps the list; only the topmost owner draws its frame.
#pragma once

class CUICtrl;

enum FocusKey { kFocusKeyNone = 0, kFocusKeyNext, kFocusKeyPrev, kFocusKeyPress };

// What a key name does to a focus list.
FocusKey FocusKeyOf(const char* name);
bool KeyNamed(const char* name, const char* key);

struct CKeyFocus {
  int index = -1;  // into the owner's list; -1 before the first key

  void Reset() { index = -1; }
  // Steps over a list of `count` items or picks the item to press. Returns
  // what the key did; on a press *pressed is the item's place (the first
  // item when nothing had the focus). A list of none takes no key.
  FocusKey Handle(const char* name, int count, int* pressed);
  // Puts the focus on place `at` (clamped), as a screen that opens on a
  // chosen item does.
  void Set(int at, int count);
  // The focused place, -1 when none or outside a list of `count`.
  int Current(int count) const { return index >= 0 && index < count ? index : -1; }
};

// The frame around a focused rectangle (x, y top left), `pad` px outside it.
void DrawFocusFrame(int x, int y, int w, int h, int pad = 4, bool grabbed = false);
// A button's drawn rectangle from its image frame and pivot; false when the
// control or its frame is missing.
bool ControlRect(const CUICtrl& ctrl, int id, int* x, int* y, int* w, int* h);
// The frame around button `id` of `ctrl`.
void DrawControlFocus(const CUICtrl& ctrl, int id, bool grabbed = false);
// Focus over plain buttons: the shown ones of `ids`, pressed as a tap's
// click would fire them. True when the key was taken.
bool FocusButtons(CKeyFocus& focus, CUICtrl& ctrl, const int* ids, int count, const char* name);
// The frame of FocusButtons' focused button.
void DrawButtonsFocus(const CKeyFocus& focus, const CUICtrl& ctrl, const int* ids, int count);
