// The control-layout editor of the options window: the working copy of the
// layout tables (defaults added, the landscape mirror never stored), the
// rule-set tabs, the move, resize and try-out modes, reset and save, and its
// drawing with the grey unselected buttons and the size frames.
#include <algorithm>
#include <climits>
#include <cmath>

#include "app/process.h"
#include "media/font.h"
#include "media/graphics.h"
#include "media/sheets.h"
#include "ui/control_layout.h"
#include "ui/option_ctrl.h"
#include "util/frame_values.h"

namespace {

// Creating, destroying, drawing and touching the menu all walk this list. The close button is last
// and gets a place of its own.
constexpr int kMenuIds[] = {kOptMove, kOptResize, kOptTryOut, kOptReset, kOptSave, kOptEditorClose};
constexpr int kGreyMode = 0x1000;
constexpr int kPulseMode = 0x111;
constexpr int kButtonFallback = 130;  // button frames are 130 x 130

// Tab bar: rule sets 1..6 left to right.
constexpr int kTabPortraitY0 = 18, kTabPortraitY1 = 120;
// First and last x of each tab, both inside it. COptionCtrl::DrawFocus computes the same left
// edges as 32 + 98 * t, and 231 + 140 * t in landscape, so a change here must be made there too.
constexpr int kTabPortraitX[6][2] = {{32, 127}, {130, 225}, {228, 323},
                                     {326, 421}, {424, 519}, {522, 617}};
constexpr int kTabLandY0 = 11, kTabLandY1 = 113;
constexpr int kTabLandX[6][2] = {{231, 329}, {371, 469}, {511, 609},
                                 {651, 749}, {791, 889}, {931, 1029}};

// Logical screen of an orientation (0 portrait, 1 landscape).
int ScreenW(int o) { return o ? 1280 : 720; }
int ScreenH(int o) { return o ? 720 : 1280; }

// Limits to the 16-bit range of the layout tables, where a plain cast would wrap: 40000 becomes
// 32767.
int16_t Saturate16(int v) { return static_cast<int16_t>(std::max(-32768, std::min(32767, v))); }

// Where each control set's board frame sits in the match (board 0), so that
// the editor shows the buttons over the board they will cover.
struct BoardPlace {
  int sheet;
  float x, y, scale;
};
BoardPlace BoardOf(int set) {
  const bool land = g_bLandsCape;
  // Landscape shrinks the board and moves its origin: set 1 sits at (142, 110) at scale 1 in
  // portrait and at (462, 26) at scale 0.8 in landscape.
  const float s = land ? 0.8f : 1.0f, ox = land ? 320.0f : 0.0f, oy = land ? -94.0f : 0.0f;
  const float e = land ? 0.9f : 1.0f;  // the 8x8 board's own scale
  // Sheet -1 tells DrawEditor that there is no board to draw.
  if (set < 1 || set > kControlPuzzleTypes) return {-1, 0, 0, 1};
  const BoardPlace places[kControlPuzzleTypes] = {
      {kSheetMain, ox + 142, oy + (land ? 120 : 110), s},
      {kSheetMain, ox + 140, oy + 110, s},
      {kSheetMain, ox + 142, oy + (land ? 120 : 110), s},
      {kSheetDropBack, ox + 138, land ? 46.0f : 129.0f, s},
      {kSheetEightBack, APP_WC - 324 * e, APP_HC - 324 * e + (land ? 0 : -60), e},
      {kSheetDoctorBack, ox + 182, oy + (land ? 190 : 160), s},
  };
  return places[set - 1];
}

// The tab icon of control set t: the puzzle icons, the capsules' own icon.
void TabIcon(int t, int* sheet, int* frame) {
  static const int kTabSheet[kControlPuzzleTypes] = {kSheetPzIcon, kSheetPzIcon, kSheetPzIcon,
                                                     kSheetPzIcon, kSheetPzIcon, kSheetDoctor};
  static const int kTabFrame[kControlPuzzleTypes] = {0, 1, 2, 3, 4, 1};
  // The outputs stay unset for a set out of range, so callers must pass 1..kControlPuzzleTypes.
  if (t < 1 || t > kControlPuzzleTypes) return;
  *sheet = kTabSheet[t - 1], *frame = kTabFrame[t - 1];
}

}  // namespace

// ---------------------------------------------------------------------------
// The working copy

void COptionCtrl::ResetWorking(int type, int o, bool positions, bool sizes) {
  if (type < 1 || type > kControlPuzzleTypes || o < 0 || o > 1) return;
  const int t = type - 1;
  int count = 0;
  GetGameButtons(type, &count);
  // Runs over every slot, not just those the set uses, so that unused ones hold 0. Positions and
  // sizes reset separately because the editor's reset in move mode keeps the sizes, and in resize
  // mode keeps the places.
  for (int s = 0; s < kControlButtons; ++s) {
    int dx = 0, dy = 0;
    if (s < count) GetDefaultButtonPos(type, s, o == 1, &dx, &dy);
    if (positions) workX[o][t][s] = dx, workY[o][t][s] = dy;
    if (sizes) sizeX[o][t][s] = sizeY[o][t][s] = 0;
  }
}

void COptionCtrl::LoadWorking() {
  for (int o = 0; o < 2; ++o)
    for (int type = 1; type <= kControlPuzzleTypes; ++type) {
      // The defaults must be in place first, because the saved moves are added to them below. A
      // default x of -200 with a saved move of 30 works as -170.
      ResetWorking(type, o, true, true);
      int count = 0;
      GetGameButtons(type, &count);
      for (int s = 0; s < count; ++s) {
        // The tables are flat and shared by all sets and both orientations. StoreWorking must use
        // the same index, or a saved layout would come back on other buttons.
        const int at = ControlLayoutIndexFor(type, s, o == 1);
        const int t = type - 1;
        workX[o][t][s] += g_ControlMoveInfoX[at];
        workY[o][t][s] += g_ControlMoveInfoY[at];
        sizeX[o][t][s] = g_ControlSizeInfoX[at];
        sizeY[o][t][s] = g_ControlSizeInfoY[at];
        // A layout file from elsewhere may hold anything.
        ClampWorking(o, type, s);
      }
    }
}

void COptionCtrl::ClampWorking(int o, int type, int s) {
  if (type < 1 || type > kControlPuzzleTypes || s < 0 || s >= kControlButtons) return;
  const int t = type - 1;
  // A negative size would invert the hit rectangle and make the button
  // unpressable; an unbounded one would wrap in the 16-bit file.
  sizeX[o][t][s] = std::max(0, std::min(kEditMaxSize, sizeX[o][t][s]));
  // Sizes end up in 0..300: -20 becomes 0 and 450 becomes 300.
  sizeY[o][t][s] = std::max(0, std::min(kEditMaxSize, sizeY[o][t][s]));
  // The centre stays on the screen, so a button can always be found again.
  int mx, my;
  GetLandscapeShift(type, s, o == 1, &mx, &my);
  // Taken from orientation `o`, not from APP_WC and APP_HC, because loading and storing go through
  // both orientations whichever one is on screen.
  const int wc = ScreenW(o) / 2, hc = ScreenH(o) / 2;
  // The drawn centre is half the screen plus the working place plus the shift, so the shift comes
  // off both limits. In landscape wc is 640, and a shift of 100 allows -740..540, which puts the
  // centre at 0..1280.
  workX[o][t][s] = std::max(-wc - mx, std::min(wc - mx, workX[o][t][s]));
  workY[o][t][s] = std::max(-hc - my, std::min(hc - my, workY[o][t][s]));
}

void COptionCtrl::StoreWorking() {
  for (int o = 0; o < 2; ++o)
    for (int type = 1; type <= kControlPuzzleTypes; ++type) {
      int count = 0;
      GetGameButtons(type, &count);
      const int t = type - 1;
      for (int s = 0; s < count; ++s) {
        ClampWorking(o, type, s);
        int dx, dy;
        // The tables hold the distance from the default, so the default that LoadWorking added
        // comes off again: -170 with a default of -200 is stored as 30. An untouched button stores
        // 0.
        GetDefaultButtonPos(type, s, o == 1, &dx, &dy);
        const int at = ControlLayoutIndexFor(type, s, o == 1);
        g_ControlMoveInfoX[at] = Saturate16(workX[o][t][s] - dx);
        g_ControlMoveInfoY[at] = Saturate16(workY[o][t][s] - dy);
        g_ControlSizeInfoX[at] = Saturate16(sizeX[o][t][s]);
        g_ControlSizeInfoY[at] = Saturate16(sizeY[o][t][s]);
      }
    }
}

// ---------------------------------------------------------------------------
// Editor controls

void COptionCtrl::SetControlMenuButton() {
  const float wc = static_cast<float>(APP_WC), hc = static_cast<float>(APP_HC);
  // In landscape the bottom row of match buttons sits near APP_HC + 280, so
  // the menu goes to the top, below the tabs, where it covers only the well.
  const float my = g_bLandsCape ? hc - 180 : hc;
  // These buttons share one point because their frames carry their own offsets. The close button
  // has a different frame and is placed separately below.
  for (int id : kMenuIds) {
    if (id == kOptEditorClose) continue;
    ctrl.Create(kUIKindButton, id, wc, my, 0, 0);
  }
  if (g_bLandsCape) ctrl.Create(kUIKindButton, kOptEditorClose, wc + 580, hc - 290, 0, 0);
  else ctrl.Create(kUIKindButton, kOptEditorClose, wc + 300, hc - 564, 0, 0);
  // SetImage skips the editor's buttons while editRule is 0, so editRule must be set before this
  // method runs.
  SetImage();
}

void COptionCtrl::DestroyEditorControls() {
  for (int id : kMenuIds) ctrl.Destroy(id);
}

void COptionCtrl::DestroyTestCtrl() {
  // Ids 0..10 cover every rule set's buttons (the 8x8 set uses 9 and 10).
  for (int id = kCtrlLeft; id <= kCtrl88Hammer; ++id) ctrl.Destroy(id);
}

void COptionCtrl::CreateTestCtrl() {
  // Clearing first lets this run again after a reset, a turn of the screen or a change of rule
  // set, and removes ids that the previous set had and this one lacks.
  DestroyTestCtrl();
  if (!isEditor()) return;
  int count = 0;
  const _GAMEBUTTON* list = GetGameButtons(editRule, &count);
  const int o = g_bLandsCape ? 1 : 0, t = editRule - 1;
  for (int s = 0; s < count; ++s) {
    int x, y;
    // The controls are made at the places the working copy has now. Later changes to it show in
    // try-out mode only after this runs again.
    ButtonCentre(s, &x, &y);
    const int id = list[s].id;
    // The hit margins the match gives the button.
    ctrl.Create(kUIKindButton, id, static_cast<float>(x), static_cast<float>(y),
                static_cast<float>(sizeX[o][t][s]), static_cast<float>(sizeY[o][t][s]));
    ctrl.SetImage(id, kControlButtonSheet, GetButtonFrame(editRule, s));
    ctrl.SetAttr(id, kUIAttrFireOnPress);
  }
}

void COptionCtrl::SelectRule(int rule) {
  if (rule < 1 || rule > kControlPuzzleTypes) return;
  // Set before the calls below, since CreateTestCtrl builds the buttons of editRule. The slot and
  // the touch point go back to their start because they referred to the previous set's buttons.
  editRule = rule;
  selected = 0;
  grabbed = false;
  lastX = lastY = -1000;
  // In a match the board sheets belong to the match and stay as they are.
  if (!InMatch() && g_Grp) {
    // The editor holds at most one board sheet of its own, so the previous one goes before another
    // is loaded.
    if (loadedBoardSheet) g_Grp->UnloadSprite(loadedBoardSheet);
    loadedBoardSheet = 0;
    // Noted only when the load succeeds, so that CloseEditor and the next tab unload just what was
    // loaded here.
    if (rule == 4 && g_Grp->LoadSprite(kSheetDropBack, "bg_drop")) loadedBoardSheet = kSheetDropBack;
    if (rule == 5 && g_Grp->LoadSprite(kSheetEightBack, "bg_8x8")) loadedBoardSheet = kSheetEightBack;
  }
  if (editMode == kEditTryOut) CreateTestCtrl();
  else DestroyTestCtrl();
}

// ---------------------------------------------------------------------------
// Geometry

void COptionCtrl::ButtonCentre(int slot, int* x, int* y) const {
  *x = *y = -1000;
  // With the editor closed or a bad slot the result stays at (-1000, -1000), off the screen.
  if (!isEditor() || slot < 0 || slot >= kControlButtons) return;
  const int o = g_bLandsCape ? 1 : 0, t = editRule - 1;
  int mx, my;
  // The landscape shift is added on the way out and never written into the working copy, so drags
  // and key steps can change the stored place directly.
  GetLandscapeShift(editRule, slot, o == 1, &mx, &my);
  *x = APP_WC + workX[o][t][slot] + mx;
  *y = APP_HC + workY[o][t][slot] + my;
}

void COptionCtrl::ButtonRect(int slot, int* x, int* y, int* w, int* h) const {
  int cx, cy;
  ButtonCentre(slot, &cx, &cy);
  const int frame = GetButtonFrame(editRule, slot);
  int bw = g_Grp ? g_Grp->GetSpriteSizeX(kControlButtonSheet, frame) : 0;
  int bh = g_Grp ? g_Grp->GetSpriteSizeY(kControlButtonSheet, frame) : 0;
  // Without the sheet the buttons can still be hit and framed at the fallback size.
  if (bw <= 0 || bh <= 0) bw = bh = kButtonFallback;
  // The extra size is spread around the centre, half on each side: a 130 px button with 40 extra
  // is 170 wide, and at centre 300 its left edge goes from 235 to 215. In the other modes the
  // plain frame size counts.
  if (editMode == kEditResize) {
    const int o = g_bLandsCape ? 1 : 0, t = editRule - 1;
    bw += sizeX[o][t][slot];
    bh += sizeY[o][t][slot];
  }
  *x = cx - bw / 2, *y = cy - bh / 2, *w = bw, *h = bh;
}

int COptionCtrl::TabAt(int x, int y) {
  const bool land = g_bLandsCape;
  const int y0 = land ? kTabLandY0 : kTabPortraitY0, y1 = land ? kTabLandY1 : kTabPortraitY1;
  if (y < y0 || y > y1) return 0;
  for (int t = 0; t < kControlPuzzleTypes; ++t) {
    // Both ends belong to the tab, and the gaps between tabs give 0: in portrait x 127 is tab 1,
    // 128 is none and 130 is tab 2.
    const int* r = land ? kTabLandX[t] : kTabPortraitX[t];
    if (x >= r[0] && x <= r[1]) return t + 1;
  }
  return 0;
}

int COptionCtrl::ButtonAt(int x, int y) const {
  int count = 0;
  GetGameButtons(editRule, &count);
  for (int s = 0; s < count; ++s) {
    int bx, by, bw, bh;
    ButtonRect(s, &bx, &by, &bw, &bh);
    // The edges themselves do not count as a hit. Where buttons overlap, the lowest slot wins.
    if (x > bx && x < bx + bw && y > by && y < by + bh) return s;
  }
  return -1;
}

// ---------------------------------------------------------------------------
// Touches

void COptionCtrl::TouchIn(int x, int y) {
  if (!open) return;
  if (!isEditor()) {
    ctrl.TouchIn(x, y);
    return;
  }
  // The menu is asked before the tabs and the layout buttons, so a button dragged under it cannot
  // block saving or closing.
  for (int id : kMenuIds)
    if (ctrl.TouchIn(id, x, y)) return;
  // The tab bar is drawn outside a match only, and only there may it swap
  // the board sheets.
  if (!InMatch()) {
    const int tab = TabAt(x, y);
    if (tab >= 1) {
      // A tap on the current tab is used up but changes nothing, which keeps the selected button.
      if (tab != editRule) SelectRule(tab);
      return;
    }
  }
  int count = 0;
  const _GAMEBUTTON* list = GetGameButtons(editRule, &count);
  if (editMode == kEditTryOut) {
    // There is no stop at the first hit: each button of the set is offered the touch.
    for (int s = 0; s < count; ++s) ctrl.TouchIn(list[s].id, x, y);
    return;
  }
  // A miss keeps the selected button but leaves lastX at -1000, so a drag begun on empty ground
  // moves nothing.
  const int hit = ButtonAt(x, y);
  if (hit >= 0) {
    selected = hit;
    lastX = x, lastY = y;
  }
}

void COptionCtrl::TouchMove(int x, int y) {
  if (!open) return;
  if (isEditor()) {
    if (editMode == kEditTryOut) {
      int count = 0;
      const _GAMEBUTTON* list = GetGameButtons(editRule, &count);
      for (int s = 0; s < count; ++s) ctrl.TouchMove(list[s].id, x, y);
    } else if (lastX != -1000) {
      const int o = g_bLandsCape ? 1 : 0, t = editRule - 1;
      // Each move adds the step since the last point, not since the start of the drag. In resize
      // mode, dragging right or down grows the button.
      const int dx = x - lastX, dy = y - lastY;
      if (editMode == kEditMove) {
        workX[o][t][selected] += dx;
        workY[o][t][selected] += dy;
      } else {
        sizeX[o][t][selected] += dx;
        sizeY[o][t][selected] += dy;
      }
      // Clamped at every step, so travel beyond a limit is dropped: a size of 295 dragged by 10
      // stops at 300, and 10 back gives 290 at once.
      ClampWorking(o, editRule, selected);
    }
  }
  ctrl.TouchMove(x, y);
  // Only a running drag follows the finger. Storing the point without this test would start a drag
  // that TouchIn never began.
  if (lastX != -1000) lastX = x, lastY = y;
}

void COptionCtrl::TouchOut(int x, int y) {
  if (!open) return;
  if (isEditor() && editMode == kEditTryOut) {
    int count = 0;
    const _GAMEBUTTON* list = GetGameButtons(editRule, &count);
    for (int s = 0; s < count; ++s) ctrl.TouchOut(list[s].id, x, y);
  }
  ctrl.TouchOut(x, y);
  // Ends the drag. With the old point kept, the next move would still pull the selected button.
  lastX = lastY = -1000;
}

// ---------------------------------------------------------------------------
// Drawing

void COptionCtrl::DrawTabs() {
  const bool land = g_bLandsCape;
  const int y0 = land ? kTabLandY0 : kTabPortraitY0, y1 = land ? kTabLandY1 : kTabPortraitY1;
  // Swings between 30 and 150, one cycle taking about 42 counts of g_ProcTimer.
  const int pulse = 90 + static_cast<int>(60 * std::sin(g_ProcTimer * 0.15));
  for (int t = 1; t <= kControlPuzzleTypes; ++t) {
    const int* r = land ? kTabLandX[t - 1] : kTabPortraitX[t - 1];
    const float cx = (r[0] + r[1]) / 2.0f, cy = (y0 + y1) / 2.0f;
    int sheet, frame;
    TabIcon(t, &sheet, &frame);
    if (t == editRule) g_Grp->SpriteBlt2(sheet, frame, cx, cy, 255, kPulseMode, pulse, 0);
    else g_Grp->SpriteBlt2(sheet, frame, cx, cy, 170, 0, 0, 0);
  }
}

void COptionCtrl::DrawEditor() {
  if (engine::Sprite* back = g_Image[kImageBack]) {
    const engine::Vec2 size = back->GetContentSize();
    // The larger ratio makes the picture cover the whole screen, with the excess running over the
    // edges: 640 x 960 on 720 x 1280 gives 1.125 and 1.33, so 1.33 is used. A picture without a
    // size keeps scale 1 and avoids a division by zero.
    float scale = 1.0f;
    if (size.x > 0 && size.y > 0)
      scale = std::max(APP_WIDTH / size.x, APP_HEIGHT / size.y);
    g_Grp->DrawImage3(back, static_cast<float>(APP_WC), static_cast<float>(APP_HC), scale, scale, 255,
                      0, 0, 0, 4);
  } else {
    g_Grp->FillRect(0, 0, APP_WIDTH, APP_HEIGHT, 40, 48, 96, 255);
  }
  const BoardPlace board = BoardOf(editRule);
  if (const _FRAMEDATA* f = board.sheet >= 0 ? g_Grp->GetFrame(board.sheet, 0) : nullptr) {
    const float s = board.scale;
    // The offset makes up for the pivot when the board is scaled and vanishes at scale 1: a pivot
    // of 100 at scale 0.8 moves the board by 20.
    g_Grp->SpriteBltSize(board.sheet, 0, board.x + f->pivotX * (1 - s), board.y + f->pivotY * (1 - s), s,
                         s, 255, 0, 0);
  }
  int count = 0;
  const _GAMEBUTTON* list = GetGameButtons(editRule, &count);
  if (editMode == kEditTryOut) {
    for (int s = 0; s < count; ++s) ctrl.Draw(list[s].id, 1.0f);
  } else {
    for (int s = 0; s < count; ++s) {
      int x, y;
      ButtonCentre(s, &x, &y);
      const int frame = GetButtonFrame(editRule, s);
      if (s == selected) g_Grp->SpriteBlt(kControlButtonSheet, frame, x, y, 0);
      else g_Grp->SpriteBlt2(kControlButtonSheet, frame, x, y, 255, kGreyMode, 0, 0);
      if (editMode == kEditResize) {
        int rx, ry, rw, rh;
        ButtonRect(s, &rx, &ry, &rw, &rh);
        const int c = s == selected ? 255 : 160;
        g_Grp->DrawRect(rx, ry, rw, rh, c, c, 0);
        // A second outline one pixel further in makes the frame two pixels thick.
        g_Grp->DrawRect(rx + 1, ry + 1, rw - 2, rh - 2, c, c, 0);
      }
    }
  }
  // The same condition as in TouchIn, so tabs that are not drawn cannot be tapped.
  if (!InMatch()) DrawTabs();
  // Drawn after the layout buttons, matching TouchIn, where the menu also comes first.
  for (int id : kMenuIds) ctrl.Draw(id, 1.0f);
  if (savedNotice > 0 && g_Font) {
    // Above the save button, fading over its last half second.
    const Point2D at = ctrl.GetPos(kOptSave);
    // Process counts savedNotice down from 120. The text stays at 255 until 30 frames are left,
    // then fades: 15 frames give 127.
    const int alpha = std::min(255, savedNotice * 255 / 30);
    const int x = static_cast<int>(at.x), y = static_cast<int>(at.y) - 96;
    g_Grp->FillRectAlpha(x - 110, y - 24, 220, 48, 30, 30, 60, alpha * 200 / 255);
    g_Font->SetSize(28);
    g_Font->DrawText("Layout saved", static_cast<float>(x), static_cast<float>(y), 1, 255, 255, 255, alpha);
  }
}
