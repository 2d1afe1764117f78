// CUICtrl drawing: buttons in their press, idle, disabled and locked looks
// with their overlays and numbers, and message boxes as nine-piece boxes.
// Slings draw nothing themselves; their screens draw at GetSlingPos.
#include "media/graphics.h"
#include "ui/ui_ctrl.h"

namespace {

constexpr int kGreyMode = 0x1000;
constexpr int kDarkenMode = 0x10111;
constexpr int kDarkenValue = -80;
constexpr int kDisabledAlpha = 50;
constexpr int kLockedDrop = 6;

// Locked icons that sit 6 units lower than their button.
bool LockedDropsLower(int id) { return id == 48 || id == 49 || id == 53; }
// Buttons that show disabled as darkened rather than faded.
bool DarkensWhenDisabled(int id) { return id >= 28 && id <= 32; }

// The cheapest member that draws a frame this way.
void Blit(int sheet, int frame, float x, float y, float scale, int alpha = 255, int cflags = 0,
          int c = 0) {
  if (!g_Grp || sheet < 0) return;
  if (scale == 1.0f) {
    if (alpha == 255 && cflags == 0)
      g_Grp->SpriteBlt(sheet, frame, x, y, 0);
    else
      g_Grp->SpriteBlt2(sheet, frame, x, y, alpha, cflags, c, 0);
  } else if (alpha == 255 && cflags == 0) {
    g_Grp->SpriteBlt3(sheet, frame, x, y, scale, scale);
  } else {
    g_Grp->SpriteBlt3(sheet, frame, x, y, scale, scale, alpha, cflags, c, 0);
  }
}

// Second image, then the number (number mode) or the third image, all at
// (x, y) without the merge offset.
void DrawOverlays(const _UICTRLSLOT& s, float scale) {
  if (!g_Grp) return;
  const int pick = s.state == kUIStatePressed ? 1 : 0;
  if (s.sheet2 >= 0 && s.frameCount2 > 0) Blit(s.sheet2, s.frames2[pick], s.x, s.y, scale);
  if (s.numberMode) {
    if (scale == 1.0f)
      g_Grp->DrawImageNumber(s.sheet3, s.frames3[0], s.x + s.numberX, s.y + s.numberY,
                             s.numberParam);
    else
      g_Grp->DrawImageNumber(s.sheet3, s.frames3[0], s.x + s.numberX * scale,
                             s.y + s.numberY * scale, 255, 0, 0, scale, scale, s.numberParam);
  } else if (s.sheet3 >= 0 && s.frameCount3 > 0) {
    Blit(s.sheet3, s.frames3[pick], s.x, s.y, scale);
  }
}

}  // namespace

void CUICtrl::DrawSlot(const _UICTRLSLOT& s, float extra) {
  if (s.kind == kUIKindMessageBox) {
    if (g_Grp && s.sheet >= 0 && s.frameCount > 0)
      g_Grp->DrawBox(s.sheet, s.frames[0], static_cast<int>(s.x) - s.boxW / 2,
                     static_cast<int>(s.y) - s.boxH / 2, s.boxW, s.boxH, kUIBoxTile, kUIBoxTile);
    return;
  }
  if (s.kind != kUIKindButton || s.sheet < 0 || s.frameCount == 0) return;

  const float x = s.x + s.mergeX, y = s.y + s.mergeY;
  extra *= s.size;
  const float pressScale = s.scale * extra;
  if (s.sheet2 == kUILockedSheet) {
    Blit(s.sheet, s.frames[0], x, y + (LockedDropsLower(s.id) ? kLockedDrop : 0), pressScale, 255,
         kGreyMode, 0);
    return;
  }
  switch (s.state) {
    case kUIStatePressed:
    case kUIStateReleasedIn:
    case kUIStateCancelled:
      Blit(s.sheet, s.frames[s.state == kUIStatePressed ? 1 : 0], x, y, pressScale);
      DrawOverlays(s, pressScale);
      return;
    default:
      break;
  }
  if (s.enabled) {
    Blit(s.sheet, s.frames[0], x, y, extra);
  } else if (DarkensWhenDisabled(s.id)) {
    Blit(s.sheet, s.frames[0], x, y, extra, 255, kDarkenMode, kDarkenValue);
  } else {
    Blit(s.sheet, s.frames[0], x, y, extra, kDisabledAlpha);
  }
  // A disabled control in number mode still shows its number: the third
  // image's frame then holds the value, not a frame to draw.
  DrawOverlays(s, extra);
}

void CUICtrl::Draw() {
  for (const _UICTRLSLOT& s : slots)
    if (s.kind != kUIKindFree && s.shown) DrawSlot(s, 1.0f);
}

void CUICtrl::Draw(int id, float scale) {
  const _UICTRLSLOT* s = Find(id);
  if (s && s->shown) DrawSlot(*s, scale);
}

void CUICtrl::MessageBox_Draw(int id) {
  const _UICTRLSLOT* s = Find(id);
  if (s && s->shown && s->kind == kUIKindMessageBox) DrawSlot(*s, 1.0f);
}
