// The replay bar: layout, drawing (the game's fill and font), touches and
// the key focus over its buttons.
#include "ui/replay_bar.h"

#include <cstdio>

#include "media/font.h"
#include "media/graphics.h"

namespace {

constexpr int kPortraitStripH = 112;
constexpr int kLandscapeStripW = 448, kLandscapeStripH = 112;
constexpr int kButtonH = 56;
constexpr int kGap = 6;

const char* const kLabels[kReplayBarButtons] = {"BACK", "<", "PAUSE", "1x", "2x", "4x", ">", "SHARE"};

// Does nothing without a font or for null or empty text, so callers need no checks of their own.
// SetSize runs before each DrawText, so no label depends on the size an earlier one left behind.
void Text(const char* s, float x, float y, int size, int r, int g, int b, int align, int a = 255) {
  if (!g_Font || !s || !s[0]) return;
  g_Font->SetSize(size);
  g_Font->DrawText(s, x, y, align, r, g, b, a);
}

}  // namespace

// Without share, the index of the share button doubles as the count of the buttons before it. Its
// rectangle is not set here in that case, so ButtonAt and Draw have to skip that index.
ReplayBarLayout LayOutReplayBar(bool landscape, int w, int h, bool share) {
  ReplayBarLayout l;
  if (landscape) l.strip = {0, h - kLandscapeStripH, kLandscapeStripW < w ? kLandscapeStripW : w, kLandscapeStripH};
  else l.strip = {0, h - kPortraitStripH, w, kPortraitStripH};
  // One row of equal buttons under the status line.
  const int count = share ? kReplayBarButtons : kReplayBarShare;
  // One gap stands before each button and one after the last. Eight buttons in a strip 448 wide
  // get (448 - 54) / 8 = 49 pixels, and the 2 left over stay at the right edge.
  const int bw = (l.strip.w - kGap * (count + 1)) / count;
  const int by = l.strip.y + l.strip.h - kButtonH - kGap;
  for (int i = 0; i < count; ++i)
    l.button[i] = {l.strip.x + kGap + i * (bw + kGap), by, bw, kButtonH};
  return l;
}

std::string ReplayBarStatus(int move, uint32_t frames, int fps) {
  // A rate of zero or less gives 0:00 instead of a division by zero. At 60 fps, 4530 frames are 75
  // seconds, shown as 1:15; minutes run on past 59.
  const uint32_t s = fps > 0 ? frames / static_cast<uint32_t>(fps) : 0;
  char line[64];
  snprintf(line, sizeof line, "MOVE %d  %u:%02u", move, s / 60, s % 60);
  return line;
}

void CReplayBar::Reset() {
  focus_.Reset();
  downButton_ = kReplayBarNone;
  downTouch_ = -1;
  notice_.clear();
  noticeFrames_ = 0;
}

void CReplayBar::Layout(bool landscape, int w, int h, bool share) {
  layout_ = LayOutReplayBar(landscape, w, h, share);
}

int CReplayBar::ButtonAt(int x, int y, bool share) const {
  for (int i = 0; i < kReplayBarButtons; ++i)
    if ((i != kReplayBarShare || share) && layout_.button[i].Contains(x, y)) return i;
  return kReplayBarNone;
}

// Takes a touch anywhere on the strip, even between buttons, where the remembered button is none.
// Layout must have run first, since the hit tests read its rectangles.
bool CReplayBar::TouchDown(int id, int x, int y, bool share) {
  if (!layout_.strip.Contains(x, y)) return false;
  downButton_ = ButtonAt(x, y, share);
  downTouch_ = id;
  return true;
}

int CReplayBar::TouchUp(int id, int x, int y, bool share) {
  if (id != downTouch_) return kReplayBarNone;
  const int was = downButton_;
  downButton_ = kReplayBarNone;
  downTouch_ = -1;
  // A press counts only when the finger lifts over the button it went down on; sliding off cancels
  // it.
  return was != kReplayBarNone && ButtonAt(x, y, share) == was ? was : kReplayBarNone;
}

// A key that only moves the focus sets taken but still returns none, so the caller has to look at
// both results.
int CReplayBar::Key(const char* name, bool share, bool* taken) {
  *taken = false;
  // Left and Right step by move on the replay screen; they do not move the focus.
  if (!name || KeyNamed(name, "Left") || KeyNamed(name, "Right")) return kReplayBarNone;
  const int count = share ? kReplayBarButtons : kReplayBarShare;
  int pressed = -1;
  const FocusKey k = focus_.Handle(name, count, &pressed);
  if (k == kFocusKeyNone) return kReplayBarNone;
  *taken = true;
  return k == kFocusKeyPress ? pressed : kReplayBarNone;
}

void CReplayBar::Notice(const std::string& text, int frames) {
  notice_ = text;
  noticeFrames_ = frames;
}

void CReplayBar::Tick() {
  // Notice("x", 2) is cleared on the second tick. A notice given zero frames is not counted down
  // and stays until it is replaced or Reset.
  if (noticeFrames_ > 0 && --noticeFrames_ == 0) notice_.clear();
}

void CReplayBar::Draw(const ReplayBarState& st) const {
  if (!g_Grp) return;
  const ReplayBarRect& s = layout_.strip;
  g_Grp->FillRectAlpha(s.x, s.y, s.w, s.h, 30, 24, 60, 238);
  g_Grp->FillRectAlpha(s.x, s.y, s.w, 3, 255, 150, 200, 255);
  const int textY = s.y + 38;
  Text("REPLAY", static_cast<float>(s.x + 14), static_cast<float>(textY), 26, 255, 170, 210, 0);
  const std::string status = st.over ? ReplayBarStatus(st.move, st.frames, st.fps) + "  END"
                                     : ReplayBarStatus(st.move, st.frames, st.fps);
  Text(status.c_str(), static_cast<float>(s.x + s.w - 14), static_cast<float>(textY), 24, 255, 255, 255, 2);
  const int count = st.share ? kReplayBarButtons : kReplayBarShare;
  // Speeds other than 0, 2 and 4 light the 1x button.
  const int speedOn = st.speed == 0 ? kReplayBarPause
                      : st.speed == 2 ? kReplayBarSpeed2
                      : st.speed == 4 ? kReplayBarSpeed4
                                      : kReplayBarSpeed1;
  for (int i = 0; i < count; ++i) {
    const ReplayBarRect& b = layout_.button[i];
    const bool on = i == speedOn;
    const bool down = i == downButton_;
    if (on) g_Grp->FillRectAlpha(b.x, b.y, b.w, b.h, 255, 120, 180, 255);
    else g_Grp->FillRectAlpha(b.x, b.y, b.w, b.h, 90, 80, 150, down ? 255 : 230);
    const char* label = i == kReplayBarPause && st.speed == 0 ? "PLAY" : kLabels[i];
    // Buttons 49 wide get the 15-point label, those 83 wide the 22-point one.
    const int size = b.w >= 72 ? 22 : 15;
    Text(label, b.x + b.w / 2.0f, b.y + b.h / 2.0f + size / 2.0f, size, 255, 255, 255, 1);
  }
  const int f = focus_.Current(count);
  if (f >= 0) {
    const ReplayBarRect& b = layout_.button[f];
    DrawFocusFrame(b.x, b.y, b.w, b.h, 3);
  }
  DrawNotice();
}

void CReplayBar::DrawNotice() const {
  if (notice_.empty() || !g_Grp) return;
  const ReplayBarRect& s = layout_.strip;
  // The box ends 4 pixels above the strip, so a notice leaves the status and buttons uncovered.
  g_Grp->FillRectAlpha(s.x, s.y - 48, s.w, 44, 30, 24, 60, 220);
  Text(notice_.c_str(), s.x + s.w / 2.0f, static_cast<float>(s.y - 14), s.w >= 600 ? 20 : 14, 255, 255, 255, 1);
}
