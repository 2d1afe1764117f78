// The shared key focus: key names to steps and presses, the focus frame and
// focus over a list of buttons of a control set.
#include "ui/key_focus.h"

#include <strings.h>

#include "media/graphics.h"
#include "media/sound.h"
#include "ui/ui_ctrl.h"

namespace {
constexpr int kClickSound = 1;
// Size of the local arrays that Pressable fills. It stops at this many, so a longer list cannot
// write past them.
constexpr int kMaxButtons = 32;

// The buttons of `ids` a player can see and press now.
int Pressable(const CUICtrl& ctrl, const int* ids, int count, int* out) {
  // The result keeps the order of `ids` but closes the gaps: with the second of four hidden, place
  // 1 is the third id. A focus index therefore counts pressable buttons, not entries of `ids`.
  int n = 0;
  for (int i = 0; i < count && n < kMaxButtons; ++i)
    if (ctrl.GetSlotIndex(ids[i]) >= 0 && ctrl.GetShow(ids[i]) && ctrl.GetEnable(ids[i])) out[n++] = ids[i];
  return n;
}
}  // namespace

bool KeyNamed(const char* name, const char* key) { return name && strcasecmp(name, key) == 0; }

FocusKey FocusKeyOf(const char* name) {
  if (KeyNamed(name, "Right") || KeyNamed(name, "Down") || KeyNamed(name, "Tab")) return kFocusKeyNext;
  if (KeyNamed(name, "Left") || KeyNamed(name, "Up") || KeyNamed(name, "Space")) return kFocusKeyPrev;
  if (KeyNamed(name, "Return") || KeyNamed(name, "Enter") || KeyNamed(name, "X")) return kFocusKeyPress;
  return kFocusKeyNone;
}

FocusKey CKeyFocus::Handle(const char* name, int count, int* pressed) {
  const FocusKey k = FocusKeyOf(name);
  // An empty list must leave here, since the step below takes a remainder by `count`.
  if (k == kFocusKeyNone || count <= 0) return kFocusKeyNone;
  if (k == kFocusKeyPress) {
    // The list may have shrunk since the last key, so a stale index presses the first item.
    if (index < 0 || index >= count) index = 0;
    if (pressed) *pressed = index;
    return k;
  }
  // Stepping back adds count - 1 so the sum never goes negative: in a list of 5, place 0 goes to
  // (0 + 4) % 5 = 4.
  const bool next = k == kFocusKeyNext;
  if (index < 0 || index >= count) index = next ? 0 : count - 1;
  else index = (index + (next ? 1 : count - 1)) % count;
  return k;
}

void CKeyFocus::Set(int at, int count) {
  if (count <= 0) {
    index = -1;
    return;
  }
  index = at < 0 ? 0 : at >= count ? count - 1 : at;
}

void DrawFocusFrame(int x, int y, int w, int h, int pad, bool grabbed) {
  if (!g_Grp) return;
  const int b = grabbed ? 80 : 40;
  // Three nested outlines make one thick frame growing outwards: with pad 4 and width 100 they are
  // 108, 110 and 112 wide.
  for (int k = 0; k < 3; ++k)
    g_Grp->DrawRect(x - pad - k, y - pad - k, w + 2 * (pad + k), h + 2 * (pad + k), 255, 220, b);
}

bool ControlRect(const CUICtrl& ctrl, int id, int* x, int* y, int* w, int* h) {
  if (!g_Grp || ctrl.GetSlotIndex(id) < 0) return false;
  int sheet, frame;
  ctrl.GetImage(id, &sheet, &frame);
  const _FRAMEDATA* f = sheet >= 0 ? g_Grp->GetFrame(sheet, frame) : nullptr;
  if (!f) return false;
  // The control's position is where the frame's pivot lands, so the top left corner is the
  // position less the pivot.
  const Point2D p = ctrl.GetPos(id);
  *x = static_cast<int>(p.x) - f->pivotX;
  *y = static_cast<int>(p.y) - f->pivotY;
  *w = f->width, *h = f->height;
  return true;
}

void DrawControlFocus(const CUICtrl& ctrl, int id, bool grabbed) {
  int x, y, w, h;
  if (ControlRect(ctrl, id, &x, &y, &w, &h)) DrawFocusFrame(x, y, w, h, 4, grabbed);
}

bool FocusButtons(CKeyFocus& focus, CUICtrl& ctrl, const int* ids, int count, const char* name) {
  int live[kMaxButtons];
  const int n = Pressable(ctrl, ids, count, live);
  int at = -1;
  const FocusKey k = focus.Handle(name, n, &at);
  if (k == kFocusKeyNone) return false;
  if (k == kFocusKeyPress) {
    if (g_Sound) g_Sound->Play(kClickSound, false);
    ctrl.ExeEvent(live[at], kUIEventClicked);
  }
  return true;
}

void DrawButtonsFocus(const CKeyFocus& focus, const CUICtrl& ctrl, const int* ids, int count) {
  int live[kMaxButtons];
  // The same filter as in FocusButtons, so the index means the same button in both.
  const int n = Pressable(ctrl, ids, count, live);
  const int at = focus.Current(n);
  if (at >= 0) DrawControlFocus(ctrl, live[at]);
}
