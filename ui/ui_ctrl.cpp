// CUICtrl slots: creation, removal, setters and getters by id, the per-frame
// procedures of buttons and message boxes, and event delivery. Touches live in
// ui_ctrl_touch.cpp, scrolling and motion in ui_ctrl_scroll.cpp, drawing in
// ui_ctrl_draw.cpp.
#include "ui/ui_ctrl.h"

#include <algorithm>
#include <cstring>

#include "app/process.h"
#include "util/frame_values.h"
#include "ui/option_ctrl.h"

namespace {

// Keeps controls in a fixed array of slots found by id, and a pool of scroll records that slings
// claim on creation and give back when freed. Process visits the slots once a frame and steps
// those shown and enabled; buttons and message boxes report through ExeEvent, which picks the
// receiver. Setters do nothing for an unknown id and getters return a fallback, so a caller may
// name a control that is already gone. A receiver can destroy or reuse slots while Process runs,
// so buttons and boxes send their event as their last step.
constexpr float kPressedScale = 0.92f;
// A full press takes two frames, 1 to 0.96 to 0.92, and the way back two more, so a click on
// release arrives in the second frame after it.
constexpr float kScaleStep = 0.04f;
// Absorbs the rounding of repeated float steps; without it a scale just short of its end would
// cost one more frame.
constexpr float kScaleEpsilon = 1e-4f;

// The options window takes every control event while it is open.
bool OptionWindowTakesEvent(int id, int event) {
  if (!g_OptionCtrl || !g_OptionCtrl->isWindow()) return false;
  g_OptionCtrl->SendMess(kMsgControl, id, event, 0);
  return true;
}

// An empty or negative count becomes 0, which the image setters take as a request to change
// nothing.
int ClampCount(int count) { return std::max(0, std::min(count, kUIImageFrames)); }

void ResetSlot(_UICTRLSLOT& s) {
  std::memset(&s, 0, sizeof s);
  s.size = 1;
  s.kind = kUIKindFree;
  s.id = -1;
  s.sling = -1;
  s.sheet = s.sheet2 = s.sheet3 = -1;
  s.clickArea[0] = s.clickArea[1] = s.clickArea[2] = s.clickArea[3] = -1;
  s.multi = -1;
  s.touchOwner = -1;
  s.scale = 1;
}

}  // namespace

CUICtrl::CUICtrl() { Initialze(); }

void CUICtrl::Initialze() {
  // Slots and scroll records are reset together, so no record stays claimed by a control that is
  // gone. No events are sent.
  for (_UICTRLSLOT& s : slots) ResetSlot(s);
  for (_SLINGDATA& r : slings) {
    std::memset(&r, 0, sizeof r);
    r.owner = -1;
    r.flingDir = -1;
    r.dragTouch = -1;
    r.target = kUISlingNoTarget;
  }
  std::memset(&move, 0, sizeof move);
  move.id = -1;
  move.finished = -1;
}

_UICTRLSLOT* CUICtrl::Find(int id) {
  for (_UICTRLSLOT& s : slots)
    if (s.kind != kUIKindFree && s.id == id) return &s;
  return nullptr;
}

const _UICTRLSLOT* CUICtrl::Find(int id) const {
  // Shares the search above; it writes nothing, so casting const away changes nothing.
  return const_cast<CUICtrl*>(this)->Find(id);
}

int CUICtrl::GetSlotIndex(int id) const {
  const _UICTRLSLOT* s = Find(id);
  return s ? static_cast<int>(s - slots) : -1;
}

int CUICtrl::Create(int kind, int id, float x, float y, float w, float h) {
  if (kind != kUIKindButton && kind != kUIKindMessageBox && kind != kUIKindSling) return 0;
  if (_UICTRLSLOT* s = Find(id)) {
    s->x = x, s->y = y;
    if (w != 0 && h != 0) s->w = w, s->h = h;
    return 1;
  }
  _UICTRLSLOT* s = nullptr;
  for (_UICTRLSLOT& c : slots)
    if (c.kind == kUIKindFree) {
      s = &c;
      break;
    }
  if (!s) return 0;
  int record = -1;
  if (kind == kUIKindSling) {
    for (int i = 0; i < kUISlingRecords && record < 0; ++i)
      if (slings[i].owner == -1) record = i;
    if (record < 0) return 0;
  }

  // Every field starts fresh: a reused slot must not inherit the multi-touch
  // flag, touch owner or overlays of the control that held it before.
  FreeSlot(*s);
  s->kind = kind;
  s->id = id;
  s->attr = kUIAttrFireOnRelease;
  s->shown = s->enabled = 1;
  s->x = x, s->y = y, s->w = w, s->h = h;
  s->scale = 1;
  s->size = 1;
  s->state = 0;
  s->boxW = s->boxH = kUIBoxStartSize;
  if (record >= 0) {
    _SLINGDATA& r = slings[record];
    std::memset(&r, 0, sizeof r);
    r.owner = id;
    r.flingDir = -1;
    r.dragTouch = -1;
    r.edge[0] = r.edge[1] = 12;
    r.accel = 20;
    r.reduce = 2;
    r.maxSpeed = 50;
    r.axis = kUIAxisY;
    r.target = kUISlingNoTarget;
    s->sling = record;
  }
  return 1;
}

// Back to a free slot with no images, number mode, click area or scroll record.
void CUICtrl::FreeSlot(_UICTRLSLOT& s) {
  // A sling's scroll record goes with it, or repeated open/close of a screen
  // would use up the ten records.
  if (s.sling >= 0 && s.sling < kUISlingRecords && slings[s.sling].owner == s.id)
    slings[s.sling].owner = -1;
  ResetSlot(s);
}

void CUICtrl::Destroy(int id) {
  // Sends no event; a press the control held is dropped with it.
  if (_UICTRLSLOT* s = Find(id)) FreeSlot(*s);
}

void CUICtrl::CancelPress(_UICTRLSLOT& s) {
  // Message boxes keep their opening and closing step in `state`, so it must not be reset for them
  // here.
  if (s.kind != kUIKindButton) return;
  s.state = kUIStateIdle;
  s.scale = 1;
  s.touchOwner = -1;
}

// --- Images -----------------------------------------------------------------

void CUICtrl::SetImage(int id, int sheet, int frame) { SetImage(id, sheet, &frame, 1); }

void CUICtrl::SetImage(int id, int sheet, const int* frames, int count) {
  _UICTRLSLOT* s = Find(id);
  if (!s || !frames || (count = ClampCount(count)) == 0) return;
  s->sheet = sheet;
  // Entries past `count` repeat the last frame, so the whole array is filled: {4, 5} is stored as
  // 4, 5, 5 and so on.
  for (int i = 0; i < kUIImageFrames; ++i) s->frames[i] = frames[std::min(i, count - 1)];
  s->frameCount = count;
}

void CUICtrl::SetSecondImage(int id, int sheet, int frame) {
  SetSecondImage(id, sheet, &frame, 1);
}

void CUICtrl::SetSecondImage(int id, int sheet, const int* frames, int count) {
  _UICTRLSLOT* s = Find(id);
  if (!s || !frames || (count = ClampCount(count)) == 0) return;
  s->sheet2 = sheet;
  for (int i = 0; i < kUIImageFrames; ++i) s->frames2[i] = frames[std::min(i, count - 1)];
  s->frameCount2 = count;
}

void CUICtrl::SetThirdImage(int id, int sheet, int frame) { SetThirdImage(id, sheet, &frame, 1); }

void CUICtrl::SetThirdImage(int id, int sheet, const int* frames, int count) {
  _UICTRLSLOT* s = Find(id);
  if (!s || !frames || (count = ClampCount(count)) == 0) return;
  s->sheet3 = sheet;
  for (int i = 0; i < kUIImageFrames; ++i) s->frames3[i] = frames[std::min(i, count - 1)];
  s->frameCount3 = count;
  // A number uses the same sheet3 and frames3 fields, so its mode must be switched off or the new
  // picture would still count as a number.
  s->numberMode = 0;
}

void CUICtrl::GetImage(int id, int* sheet, int* frame) const {
  const _UICTRLSLOT* s = Find(id);
  if (sheet) *sheet = s ? s->sheet : -1;
  if (frame) *frame = s && s->frameCount > 0 ? s->frames[0] : -1;
}

void CUICtrl::GetSecondImage(int id, int* sheet, int* frame) const {
  const _UICTRLSLOT* s = Find(id);
  if (sheet) *sheet = s ? s->sheet2 : -1;
  if (frame) *frame = s && s->frameCount2 > 0 ? s->frames2[0] : -1;
}

void CUICtrl::SetNumber(int id, int number, int value, int ox, int oy, int param) {
  _UICTRLSLOT* s = Find(id);
  if (!s) return;
  s->sheet3 = number;
  for (int32_t& f : s->frames3) f = value;
  s->frameCount3 = 1;
  s->numberX = ox, s->numberY = oy, s->numberParam = param;
  // -1 as `number` removes the number, mode and frame count both 0. kUINumberKeepOff as value
  // stores the rest but leaves the mode off.
  s->numberMode = (number != -1 && value != kUINumberKeepOff) ? 1 : 0;
  if (number == -1) s->frameCount3 = 0;
}

// --- Options ----------------------------------------------------------------

void CUICtrl::SetAttr(int id, int attr) {
  if (_UICTRLSLOT* s = Find(id)) s->attr = attr;
}

void CUICtrl::SetMulty(int id, int multi) {
  if (_UICTRLSLOT* s = Find(id)) s->multi = multi;
}

void CUICtrl::SetSize(int id, float size) {
  if (_UICTRLSLOT* s = Find(id)) s->size = size > 0 ? size : 1;
}

void CUICtrl::SetMergy(int id, int x, int y) {
  if (_UICTRLSLOT* s = Find(id)) s->mergeX = x, s->mergeY = y;
}

void CUICtrl::SetClickArea(int id, int x, int y, int w, int h) {
  if (_UICTRLSLOT* s = Find(id)) {
    s->clickArea[0] = x, s->clickArea[1] = y, s->clickArea[2] = w, s->clickArea[3] = h;
  }
}

void CUICtrl::SetPos(int id, float x, float y) {
  if (_UICTRLSLOT* s = Find(id)) s->x = x, s->y = y;
}

void CUICtrl::SetMove(int id, float x, float y) { SetPos(id, x, y); }

Point2D CUICtrl::GetPos(int id) const {
  const _UICTRLSLOT* s = Find(id);
  return s ? Point2D{s->x, s->y} : Point2D{-100, -100};
}

void CUICtrl::SetShow(int id, bool show) {
  _UICTRLSLOT* s = Find(id);
  if (!s) return;
  // A hidden control takes no touches, so a press it holds could never be
  // released: drop it (and its touch owner) with the control.
  if (!show && s->shown) CancelPress(*s);
  s->shown = show ? 1 : 0;
}

bool CUICtrl::GetShow(int id) const {
  const _UICTRLSLOT* s = Find(id);
  return s && s->shown;
}

void CUICtrl::SetEnable(int id, bool enable) {
  _UICTRLSLOT* s = Find(id);
  if (!s) return;
  s->enabled = enable ? 1 : 0;
  // Any call resets the state, even when `enable` does not change. For a button CancelPress also
  // restores the scale and lets go of the touch.
  s->state = 0;
  if (s->kind == kUIKindButton) CancelPress(*s);
}

bool CUICtrl::GetEnable(int id) const {
  const _UICTRLSLOT* s = Find(id);
  return s && s->enabled;
}

void CUICtrl::SetState(int id, int state) {
  if (_UICTRLSLOT* s = Find(id)) s->state = state;
}

int CUICtrl::GetState(int id) const {
  const _UICTRLSLOT* s = Find(id);
  return s ? s->state : -1;
}

float CUICtrl::GetSize(int id) const {
  const _UICTRLSLOT* s = Find(id);
  return s ? s->scale : 1.0f;
}

// --- Frame work -------------------------------------------------------------

void CUICtrl::ExeEvent(int id, int event) {
  if (OptionWindowTakesEvent(id, event)) return;
  if (g_Proc) g_Proc->SendMess(kMsgControl, id, event, 0);
}

void CUICtrl::Process() {
  ++frameCount;
  // Index loop: an event may create or destroy controls (even Initialze the
  // set) while this runs.
  for (int i = 0; i < kUICtrlSlots; ++i) {
    const _UICTRLSLOT& s = slots[i];
    // Hidden and disabled controls stand still, so a box hidden while closing keeps its slot until
    // it is shown again.
    if (s.kind == kUIKindFree || !s.shown || !s.enabled) continue;
    switch (s.kind) {
      case kUIKindSling: Sling_Proc(i); break;
      case kUIKindMessageBox: MessageBox_Proc(i); break;
      case kUIKindButton: Button_Proc(i); break;
      default: break;
    }
  }
  MovePointProcess();
}

void CUICtrl::Button_Proc(int slot) {
  _UICTRLSLOT& s = slots[slot];
  int fire = 0;
  if (s.state == kUIStatePressed) {
    // Fires in the first pressed frame; pressFrames goes up right after, so holding the button
    // does not fire again.
    if (s.attr == kUIAttrFireOnPress && s.pressFrames == 0) fire = 1;
    // Stops at 2^30, so a long hold cannot overflow the counter.
    if (s.pressFrames < 1 << 30) ++s.pressFrames;
    s.scale -= kScaleStep;
    if (s.scale < kPressedScale + kScaleEpsilon) s.scale = kPressedScale;
  } else if (s.state == kUIStateReleasedIn || s.state == kUIStateCancelled) {
    s.scale += kScaleStep;
    if (s.scale > 1 - kScaleEpsilon) {
      s.scale = 1;
      // Decided before the state goes back to idle, as it depends on that state. A cancelled press
      // springs back the same way but sends nothing.
      fire = s.state == kUIStateReleasedIn && s.attr != kUIAttrFireOnPress;
      s.state = kUIStateIdle;
    }
  }
  // Last: the receiver may destroy or reuse this slot.
  if (fire) ExeEvent(s.id, kUIEventClicked);
}

void CUICtrl::MessageBox_Proc(int slot) {
  _UICTRLSLOT& s = slots[slot];
  const int w = static_cast<int>(s.w), h = static_cast<int>(s.h);
  // An eighth of the target per frame, at least 1 so that a box under 8 units still moves: a width
  // of 461 grows by 57.
  const int stepW = std::max(1, w / 8), stepH = std::max(1, h / 8);
  if (s.state == kUIBoxOpening) {
    // Width first, then height; a target below the start size is taken at once.
    if (s.boxW != w) {
      s.boxW = s.boxW < w ? std::min(w, s.boxW + stepW) : w;
    } else if (s.boxH != h) {
      s.boxH = s.boxH < h ? std::min(h, s.boxH + stepH) : h;
    }
    if (s.boxW == w && s.boxH == h) {
      // Set before the event, so a receiver that starts closing the box is not overwritten.
      s.state = kUIBoxOpen;
      ExeEvent(s.id, kUIEventOpened);
    }
  } else if (s.state == kUIBoxClosing) {
    // The opening in reverse, height first and then width.
    if (s.boxH != kUIBoxStartSize) {
      s.boxH = s.boxH > kUIBoxStartSize ? std::max(kUIBoxStartSize, s.boxH - stepH)
                                        : kUIBoxStartSize;
    } else if (s.boxW != kUIBoxStartSize) {
      s.boxW = s.boxW > kUIBoxStartSize ? std::max(kUIBoxStartSize, s.boxW - stepW)
                                        : kUIBoxStartSize;
    }
    // The box frees its own slot at the end of closing and sends no event, so its id is unknown
    // from then on.
    if (s.boxW == kUIBoxStartSize && s.boxH == kUIBoxStartSize) FreeSlot(s);
  }
}
