// The controls page of each control set: what every button, gesture and key
// does, drawn as one panel. The match shows it over the first play of a rule
// set and opens it from the pause menu; the tables are indexed by the
// registry row's control set (1..6), so no rule set is named here.
#pragma once

constexpr int kControlsPageButtons = 8;
constexpr int kControlsButtonFrame = 84;  // the pause menu's CONTROLS button on the pop sheet
constexpr int kControlsPageLines = 4;

struct ControlsPageButton {
  int control;       // control id of the set's button (ui/control_layout.h)
  const char* what;  // what it does, a few words
};

struct ControlsPage {
  const char* title;  // the rule set's name as the menus show it
  ControlsPageButton buttons[kControlsPageButtons];
  const char* gestures[kControlsPageLines];  // with gesture control on (null ends)
  const char* keys[kControlsPageLines];      // desktop keys (null ends)
  bool touchAlways = false;  // its pieces are dragged whatever the control type
};

// The page of control set `set`, null when out of range.
const ControlsPage* GetControlsPage(int set);
// Draws the page of `set` centred on the screen at `alpha` (0..255); a
// "tap to close" line when `closeHint`. Nothing for a set out of range.
void DrawControlsPage(int set, int alpha, bool closeHint);
