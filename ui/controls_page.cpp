// The controls pages' texts by control set and the panel that shows them.
#include "ui/controls_page.h"

#include <algorithm>
#include <cstdio>

#include "media/font.h"
#include "media/graphics.h"
#include "profile/profile.h"
#include "ui/control_layout.h"
#include "util/frame_values.h"

namespace {

// Holds the help text for the six control sets and draws one set as a centred, fading panel.
// DrawControlsPage fetches the set's page, adds up the panel height from the entries in use, then
// paints the backdrop, the button grid and the two text blocks from top to bottom. Pictures come
// from the control layout tables by control id, so they follow the hand option, while the wording
// lives here. Rows must stay in control set order, since set 1 reads row 0.
const ControlsPage kPages[kControlPuzzleTypes] = {
    {"TETRO",
     {{kCtrlLeft, "move left"}, {kCtrlRight, "move right"}, {kCtrlSoftDrop, "soft drop"},
      {kCtrlHardDrop, "drop"}, {kCtrlRotate, "rotate right"}, {kCtrlRotateBack, "rotate left"},
      {kCtrlHold, "hold"}},
     {"drag sideways: move", "pull down: soft drop, flick: drop", "tap a half: rotate that way",
      "tap the HOLD box: hold"},
     {"Left / Right: move   Down: soft drop", "Space: drop   Z / X: rotate", "C: hold   P: pause"}},
    {"PAIRS",
     {{kCtrlLeft, "move left"}, {kCtrlRight, "move right"}, {kCtrlSoftDrop, "soft drop"},
      {kCtrlHardDrop, "drop"}, {kCtrlRotate, "turn the pair"}, {kCtrlAction6, "item"}},
     {"drag sideways: move", "pull down: soft drop, flick: drop", "tap: turn the pair",
      "tap the item box: item"},
     {"Left / Right: move   Down: soft drop", "Space: drop   X: turn", "A: item   P: pause"}},
    {"HEXA",
     {{kCtrlLeft, "move left"}, {kCtrlRight, "move right"}, {kCtrlSoftDrop, "soft drop"},
      {kCtrlHardDrop, "drop"}, {kCtrlRotate, "cycle colours"}, {kCtrlAction6, "magic piece"}},
     {"drag sideways: move", "pull down: soft drop, flick: drop", "tap: cycle the colours",
      "tap the item box: magic piece"},
     {"Left / Right: move   Down: soft drop", "Space: drop   X: cycle", "A: magic piece   P: pause"}},
    {"MAGIC",
     {{kCtrlLeft, "move left"}, {kCtrlRight, "move right"}, {kCtrlHardDrop, "pull blocks down"},
      {kCtrlAction7, "throw them up"}, {kCtrlSoftDrop, "push a new row"}},
     {"drag sideways: move", "pull down: pull blocks", "push up: throw them"},
     {"Left / Right: move", "Down: pull   Up / Space: throw", "C: push a row   P: pause"}},
    {"8x8",
     {{kCtrlRotate, "turn the pieces"}, {kCtrl88Replace, "new pieces"}, {kCtrl88Hammer, "hammer a cell"}},
     {"drag a piece onto the board", "full rows and columns clear"},
     {"arrows: carry a piece   Space: place", "C / Z: another piece   X: turn",
      "A: new pieces   S: hammer"},
     true},
    {"CAPSULES",
     {{kCtrlLeft, "move left"}, {kCtrlRight, "move right"}, {kCtrlSoftDrop, "soft drop"},
      {kCtrlHardDrop, "drop"}, {kCtrlRotate, "turn the capsule"}, {kCtrlAction6, "bomb"}},
     {"drag sideways: move", "pull down: soft drop, flick: drop", "tap: turn the capsule",
      "tap the item box: bomb"},
     {"Left / Right: move   Down: soft drop", "Space: drop   X: turn", "A: bomb   P: pause"}},
};

constexpr int kPanelW = 640;
constexpr float kIconScale = 0.40f;  // 130 px button frames to about 52 px
constexpr int kRowH = 56, kLineH = 27, kHeadH = 30, kBlockGap = 10;
constexpr int kTop = 96, kFoot = 44;  // the title band above the buttons, the close line below

// Counts leading non-null entries. The bound is tested before the pointer, so a completely filled
// list is not read past its end.
int Count(const char* const* lines) {
  int n = 0;
  while (n < kControlsPageLines && lines[n]) ++n;
  return n;
}

// The frame a button of `set` shows, -1 when the set has no such button.
int FrameOf(int set, int control) {
  // An unknown set leaves count at 0 and the loop never runs, so the null list is not touched.
  int count = 0;
  const _GAMEBUTTON* list = GetGameButtons(set, &count);
  // GetButtonFrame wants the list position, not the control id: in set 4, kCtrlAction7 has id 7
  // but sits in slot 4.
  for (int slot = 0; slot < count; ++slot)
    if (list[slot].id == control) return GetButtonFrame(set, slot);
  return -1;
}

void Line(const char* text, float x, float y, int size, int r, int g, int b, int align, int alpha) {
  if (!g_Font || !text) return;
  // The font object is shared, so the size is set before each draw rather than relying on the last
  // caller's.
  g_Font->SetSize(size);
  g_Font->DrawText(text, x, y, align, r, g, b, alpha);
}

}  // namespace

const ControlsPage* GetControlsPage(int set) {
  if (set < 1 || set > kControlPuzzleTypes) return nullptr;
  return &kPages[set - 1];
}

void DrawControlsPage(int set, int alpha, bool closeHint) {
  const ControlsPage* page = GetControlsPage(set);
  if (!page || !g_Grp || alpha <= 0) return;
  // Capping at 255 keeps the scaled opacities below from exceeding their design values.
  alpha = std::min(alpha, 255);
  int n = 0;
  while (n < kControlsPageButtons && page->buttons[n].what) ++n;
  // Rounds up so an odd last button still gets a row: 7 buttons take 4 rows, 5 take 3.
  const int rows = (n + 1) / 2;
  // Must add up the same steps the drawing below takes, or the text drifts out of the panel. The
  // first set has 4 rows and 4 + 3 text lines: 96 + 224 + 80 + 189 + 44 = 633.
  const int height = kTop + kRowH * rows + 2 * (kHeadH + kBlockGap) +
                     kLineH * (Count(page->gestures) + Count(page->keys)) + kFoot;
  const int left = APP_WC - kPanelW / 2, top = APP_HC - height / 2;
  // Scales a layer's own opacity by the fade, so at alpha 128 a(230) gives 115.
  const auto a = [alpha](int v) { return v * alpha / 255; };
  g_Grp->FillRectAlpha(left - 4, top - 4, kPanelW + 8, height + 8, 255, 255, 255, a(230));
  g_Grp->FillRectAlpha(left, top, kPanelW, height, 40, 36, 80, a(235));
  g_Grp->FillRectAlpha(left, top, kPanelW, 60, 90, 70, 170, a(255));
  char title[48];
  snprintf(title, sizeof title, "%s CONTROLS", page->title);
  Line(title, APP_WC, top + 40, 32, 255, 255, 255, 1, alpha);

  // Buttons in two columns, each with its own picture.
  for (int i = 0; i < n; ++i) {
    const ControlsPageButton& b = page->buttons[i];
    // Even indexes go left and odd ones right; i = 5 lands in the right column, two rows down, at
    // top + 208.
    const float x = left + 50 + 310 * (i % 2), y = top + kTop + kRowH * (i / 2);
    const int frame = FrameOf(set, b.control);
    // A control missing from the set's button list loses its picture but keeps its label.
    if (frame >= 0)
      g_Grp->SpriteBlt3(kControlButtonSheet, frame, x, y, kIconScale, kIconScale, alpha, 0, 0, 0);
    Line(b.what, x + 38, y + 8, 23, 255, 255, 255, 0, alpha);
  }
  float y = top + kTop + kRowH * rows - 10;
  const struct {
    const char* head;
    const char* const* lines;
  } blocks[2] = {{page->touchAlways ? "ON THE BOARD" : "GESTURES (control type in the options)", page->gestures},
                 {"KEYS", page->keys}};
  for (const auto& block : blocks) {
    Line(block.head, left + 24, y, 21, 255, 214, 90, 0, alpha);
    y += kHeadH;
    for (int i = 0; i < Count(block.lines); ++i, y += kLineH)
      Line(block.lines[i], left + 40, y, 21, 230, 230, 245, 0, alpha);
    // Heading and gap are spent even when a block has no lines, matching the doubled term in the
    // height.
    y += kBlockGap;
  }
  // The foot is reserved whether or not the hint shows, so the panel keeps its size.
  if (closeHint) Line("Tap or press a key to close", APP_WC, top + height - 16, 21, 200, 200, 230, 1, alpha);
}
