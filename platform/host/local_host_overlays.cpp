// What the local host draws over the game's frame: the reward-video
// stand-in (a full-screen countdown), a toast near the bottom edge, and the
// game service's achievements or leaderboard panel. The panel is
// non-modal: the game under it keeps its input.
#include <cinttypes>
#include <cstdio>

#include "media/font.h"
#include "media/graphics.h"
#include "platform/host/local_host_services.h"
#include "util/frame_values.h"

namespace {

void Text(const char* s, int x, int y, int size, int align, int r, int g, int b, int a = 255) {
  g_Font->SetSize(size);
  g_Font->DrawText(s, static_cast<float>(x), static_cast<float>(y), align, r, g, b, a);
}

void DrawVideo(int left) {
  // A video has the whole screen: nothing of the paused game shows through.
  g_Grp->FillRectAlpha(0, 0, APP_WIDTH, APP_HEIGHT, 8, 10, 24, 255);
  const int seconds = (left + FIXFRAME - 1) / FIXFRAME;
  char n[16];
  std::snprintf(n, sizeof n, "%d", seconds);
  const int pw = 600, ph = 460, px = APP_WC - pw / 2, py = APP_HC - ph / 2;
  g_Grp->FillRectAlpha(px, py, pw, ph, 30, 38, 78, 255);
  g_Grp->FillRectAlpha(px, py, pw, 8, 255, 214, 64, 255);
  Text("REWARD VIDEO", APP_WC, py + 80, 44, 1, 255, 214, 64);
  Text(n, APP_WC, py + 270, 150, 1, 255, 255, 255);
  Text("Your reward comes when the countdown ends", APP_WC, py + 340, 24, 1, 200, 210, 230);
  const int w = 480, x = APP_WC - w / 2, y = py + 385;
  const int done = w - w * left / LocalHostServices::kVideoFrames;
  g_Grp->FillRectAlpha(x, y, w, 14, 70, 80, 130, 255);
  g_Grp->FillRectAlpha(x, y, done, 14, 255, 214, 64, 255);
}

void DrawToast(const std::string& toast) {
  const int w = APP_WIDTH - 120, h = 64, x = 60, y = APP_HEIGHT - 180;
  g_Grp->FillRectAlpha(x, y, w, h, 20, 20, 28, 235);
  Text(toast.c_str(), APP_WC, y + 44, 26, 1, 255, 255, 255);
}

void DrawAchievements(const LocalGameService& s) {
  // One column in portrait, two side by side in landscape.
  const int columns = APP_WIDTH > APP_HEIGHT ? 2 : 1;
  const int rows = (LocalGameService::Count() + columns - 1) / columns;
  const int line = 24, top = 90;
  const int h = top + rows * line + 20;
  const int y0 = (APP_HEIGHT - h) / 2, x0 = 30, w = APP_WIDTH - 60;
  g_Grp->FillRectAlpha(x0, y0, w, h, 16, 22, 44, 245);
  g_Grp->FillRectAlpha(x0, y0, w, 6, 255, 214, 64, 255);
  char head[64];
  std::snprintf(head, sizeof head, "ACHIEVEMENTS  %d / %d", s.UnlockedCount(), LocalGameService::Count());
  Text(head, APP_WC, y0 + 48, 30, 1, 255, 214, 64);
  Text("local game service", APP_WC, y0 + 74, 18, 1, 170, 180, 210);
  const int colW = w / columns;
  int k = 0;
  for (int i = 1; i < LocalGameService::kSlots; ++i) {
    if (!LocalGameService::Exists(i)) continue;
    const int col = k / rows, row = k % rows;
    ++k;
    const int x = x0 + col * colW + 20, y = y0 + top + (row + 1) * line;
    const bool done = s.Unlocked(i);
    char steps[24];
    std::snprintf(steps, sizeof steps, "%d/%d", s.Steps(i), LocalGameService::Goal(i));
    // Unlocked in gold, in progress in white, untouched dimmed.
    const int r = done ? 255 : s.Steps(i) > 0 ? 235 : 140;
    const int g = done ? 214 : s.Steps(i) > 0 ? 235 : 150;
    const int b = done ? 64 : s.Steps(i) > 0 ? 235 : 170;
    Text(done ? "*" : "-", x, y, 18, 0, r, g, b);
    Text(LocalGameService::Title(i), x + 18, y, 18, 0, r, g, b);
    Text(steps, x + colW - 40, y, 18, 2, r, g, b);
  }
}

void DrawLeaderboard(const LocalGameService& s) {
  const int w = APP_WIDTH - 120, h = 220, x = 60, y = APP_HC - h / 2;
  g_Grp->FillRectAlpha(x, y, w, h, 16, 22, 44, 245);
  g_Grp->FillRectAlpha(x, y, w, 6, 255, 214, 64, 255);
  Text("LEADERBOARD", APP_WC, y + 52, 32, 1, 255, 214, 64);
  Text("experience, local game service", APP_WC, y + 80, 18, 1, 170, 180, 210);
  char best[48];
  std::snprintf(best, sizeof best, "%" PRId64, s.Best());
  Text("1.  You", x + 40, y + 150, 30, 0, 255, 255, 255);
  Text(best, x + w - 40, y + 150, 30, 2, 255, 255, 255);
}

}  // namespace

void LocalHostServices::DrawOverlays() const {
  if (!g_Grp || !g_Font) return;
  if (panelLeft_ > 0) {
    if (panel_ == kPanelAchievements) DrawAchievements(service_);
    else if (panel_ == kPanelLeaderboard) DrawLeaderboard(service_);
  }
  if (!toast_.empty()) DrawToast(toast_);
  // The video covers everything, as a real one would.
  if (videoState_ == kVideoPlaying) DrawVideo(videoLeft_);
}
