// The replay screen's bar: a strip over the replayed match with its name,
// the move and time reached and the buttons that drive it (back, step back,
// pause, 1x/2x/4x, step forward, share). It lays out, draws and answers
// touches and keys; what a button does is the caller's (app/).
#pragma once
#include <cstdint>
#include <string>

#include "ui/key_focus.h"

enum ReplayBarButton {
  kReplayBarNone = -1,
  kReplayBarBack = 0,
  kReplayBarStepBack,
  kReplayBarPause,
  kReplayBarSpeed1,
  kReplayBarSpeed2,
  kReplayBarSpeed4,
  kReplayBarStepForward,
  kReplayBarShare,
  kReplayBarButtons
};

struct ReplayBarRect {
  int x = 0, y = 0, w = 0, h = 0;  // logical pixels, top left
  bool Contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// What the bar shows.
struct ReplayBarState {
  int move = 0;
  uint32_t frames = 0;  // match frames played
  int fps = 60;         // match frames a second, for the time shown
  int speed = 1;        // 0 paused
  bool share = false;   // SHARE is offered
  bool over = false;    // the recording has ended
};

// Where the strip and its buttons go on a screen of w x h logical pixels:
// along the bottom edge in portrait (over the match's own buttons, which a
// replay does not use), in the bottom left corner beside the board in
// landscape.
struct ReplayBarLayout {
  ReplayBarRect strip;
  ReplayBarRect button[kReplayBarButtons];  // SHARE's is empty without sharing
};
// Without sharing the row holds one button less.
ReplayBarLayout LayOutReplayBar(bool landscape, int w, int h, bool share);

// "MOVE 12  0:34" as the bar writes it.
std::string ReplayBarStatus(int move, uint32_t frames, int fps);

class CReplayBar {
 public:
  // Back to its first state for a new replay.
  void Reset();
  void Layout(bool landscape, int w, int h, bool share);
  const ReplayBarLayout& GetLayout() const { return layout_; }
  // The button at (x, y), kReplayBarNone outside them (SHARE counts only
  // when offered).
  int ButtonAt(int x, int y, bool share) const;
  // A touch: true when the bar took it. A press is a touch that goes down
  // and comes up on the same button; TouchUp answers it.
  bool TouchDown(int id, int x, int y, bool share);
  int TouchUp(int id, int x, int y, bool share);
  // A key that moves the focus over the buttons or presses the focused one
  // (Up, Down, Tab, Space step; Return, Enter, X press): the button
  // pressed, or kReplayBarNone. *taken says whether the key was the bar's.
  int Key(const char* name, bool share, bool* taken);
  void Draw(const ReplayBarState& state) const;
  // A line the bar shows above itself for a while ("Saved to ...").
  void Notice(const std::string& text, int frames);
  bool HasNotice() const { return !notice_.empty(); }
  void DrawNotice() const;
  void Tick();

 private:
  ReplayBarLayout layout_;
  CKeyFocus focus_;
  int downButton_ = kReplayBarNone, downTouch_ = -1;
  std::string notice_;
  int noticeFrames_ = 0;
};
