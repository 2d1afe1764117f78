// CUICtrl touches: the three touch forms (every control, one control by id,
// one control by id and touch id for multi-touch), button hit tests and the
// press / slide-off / release steps. Sling drags are in ui_ctrl_scroll.cpp.
#include <algorithm>

#include "media/graphics.h"
#include "media/sound.h"
#include "ui/ui_ctrl.h"

namespace {

constexpr int kPressSound = 1;

// The match's own buttons (ids 12 to 16) press silently in the id forms.
bool SilentInIdForms(int id) { return id >= 12 && id <= 16; }

}  // namespace

bool CUICtrl::Takes(const _UICTRLSLOT& s, Form form) const {
  if (s.kind == kUIKindFree || !s.shown || !s.enabled) return false;
  return form == kFormTouch ? s.multi >= 0 : s.multi < 1;
}

// Strictly inside the current frame's sprite rectangle placed at the
// control (hot spot on (x, y) plus the merge offset), grown by margin x
// (w, h) on each side, and inside the click area when one is set.
bool CUICtrl::HitButton(const _UICTRLSLOT& s, int x, int y, float margin) const {
  const int frame = s.frames[s.state == kUIStatePressed ? 1 : 0];
  float sw = 0, sh = 0, cx = 0, cy = 0;
  if (g_Grp && s.sheet >= 0 && s.frameCount > 0) {
    sw = static_cast<float>(g_Grp->GetSpriteSizeX(s.sheet, frame));
    sh = static_cast<float>(g_Grp->GetSpriteSizeY(s.sheet, frame));
    cx = static_cast<float>(g_Grp->GetSpriteCenterX(s.sheet, frame));
    cy = static_cast<float>(g_Grp->GetSpriteCenterY(s.sheet, frame));
    sw *= s.size, sh *= s.size, cx *= s.size, cy *= s.size;
  }
  const float left = s.x - cx + s.mergeX - s.w * margin;
  const float top = s.y - cy + s.mergeY - s.h * margin;
  const float right = s.x - cx + s.mergeX + sw + s.w * margin;
  const float bottom = s.y - cy + s.mergeY + sh + s.h * margin;
  if (!(x > left && x < right && y > top && y < bottom)) return false;
  const int* a = s.clickArea;
  const bool hasArea = !(a[0] == -1 && a[1] == -1 && a[2] == -1 && a[3] == -1);
  if (hasArea && !(x > a[0] && x < a[0] + a[2] && y > a[1] && y < a[1] + a[3])) return false;
  return true;
}

bool CUICtrl::isAreaIn(int id, int x, int y) const {
  const _UICTRLSLOT* s = Find(id);
  if (!s || s->sheet < 0 || s->frameCount == 0 || !g_Grp) return false;
  const int frame = s->frames[s->state == kUIStatePressed ? 1 : 0];
  const float left = s->x - g_Grp->GetSpriteCenterX(s->sheet, frame) + s->mergeX;
  const float top = s->y - g_Grp->GetSpriteCenterY(s->sheet, frame) + s->mergeY;
  return x > left && x < left + g_Grp->GetSpriteSizeX(s->sheet, frame) && y > top &&
         y < top + g_Grp->GetSpriteSizeY(s->sheet, frame);
}

int CUICtrl::ButtonTouch(_UICTRLSLOT& s, Phase phase, int x, int y, Form form, int touch) {
  // The plain form tests with the full margins, the id forms with half.
  const float margin = form == kFormAll ? 1.0f : 0.5f;
  switch (phase) {
    case kPhaseIn:
      if (s.state != kUIStateIdle || !HitButton(s, x, y, margin)) return 0;
      if (form == kFormTouch) {
        if (s.touchOwner != -1) return 0;
        s.touchOwner = touch;
      }
      s.state = kUIStatePressed;
      s.scale = 1;
      s.pressFrames = 0;
      if (g_Sound && !(form != kFormAll && SilentInIdForms(s.id))) g_Sound->Play(kPressSound, false);
      return 1;
    case kPhaseMove:
      if (s.state != kUIStatePressed) return 0;
      // Only the finger that pressed a multi-touch button can slide off it;
      // another finger moving elsewhere leaves it held.
      if (form == kFormTouch && s.touchOwner != touch) return 0;
      if (!HitButton(s, x, y, margin)) {
        s.state = kUIStateCancelled;
        s.touchOwner = -1;
      }
      return 0;
    case kPhaseOut:
      if (s.state != kUIStatePressed) return 0;
      if (form == kFormTouch && s.touchOwner != touch) return 0;
      s.state = HitButton(s, x, y, margin) ? kUIStateReleasedIn : kUIStateCancelled;
      s.touchOwner = -1;
      return 1;
  }
  return 0;
}

int CUICtrl::TouchSlot(int slot, Phase phase, int x, int y, Form form, int touch) {
  _UICTRLSLOT& s = slots[slot];
  if (!Takes(s, form)) return 0;
  if (s.kind == kUIKindButton) return ButtonTouch(s, phase, x, y, form, touch);
  if (s.kind == kUIKindSling) return SlingTouch(s, phase, x, y, form, touch);
  return 0;
}

int CUICtrl::TouchById(int id, Phase phase, int x, int y, Form form, int touch) {
  const int slot = GetSlotIndex(id);
  return slot < 0 ? 0 : TouchSlot(slot, phase, x, y, form, touch);
}

int CUICtrl::TouchIn(int x, int y) {
  int taken = 0;
  for (int i = 0; i < kUICtrlSlots; ++i) taken |= TouchSlot(i, kPhaseIn, x, y, kFormAll, -1);
  return taken;
}

int CUICtrl::TouchMove(int x, int y) {
  int taken = 0;
  for (int i = 0; i < kUICtrlSlots; ++i) taken |= TouchSlot(i, kPhaseMove, x, y, kFormAll, -1);
  return taken;
}

int CUICtrl::TouchOut(int x, int y) {
  int taken = 0;
  for (int i = 0; i < kUICtrlSlots; ++i) taken |= TouchSlot(i, kPhaseOut, x, y, kFormAll, -1);
  return taken;
}

int CUICtrl::TouchIn(int id, int x, int y) { return TouchById(id, kPhaseIn, x, y, kFormId, -1); }
int CUICtrl::TouchMove(int id, int x, int y) {
  return TouchById(id, kPhaseMove, x, y, kFormId, -1);
}
int CUICtrl::TouchOut(int id, int x, int y) { return TouchById(id, kPhaseOut, x, y, kFormId, -1); }

int CUICtrl::TouchIn(int id, int x, int y, int touch) {
  return TouchById(id, kPhaseIn, x, y, kFormTouch, touch);
}
int CUICtrl::TouchMove(int id, int x, int y, int touch) {
  return TouchById(id, kPhaseMove, x, y, kFormTouch, touch);
}
int CUICtrl::TouchOut(int id, int x, int y, int touch) {
  return TouchById(id, kPhaseOut, x, y, kFormTouch, touch);
}
