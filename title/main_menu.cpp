// The title's start animation, main menu (its controls, sparkles and user
// panel), the exit dialog and the daily reward window. The shop and options
// scenes are in shop_scene.cpp.
#include <cstdio>
#include <cstdlib>

#include "bridge/jni_ctrl.h"
#include "util/frame_values.h"
#include "util/trace.h"
#include "match/match_globals.h"
#include "media/font.h"
#include "media/graphics.h"
#include "media/sound.h"
#include "media/sheets.h"
#include "save/file_manager.h"
#include "title/title.h"
#include "title/title_globals.h"
#include "util/util.h"

namespace {

// Main menu controls: id, rest and pressed frame of sheet 4, landscape place
// relative to the centre. In portrait every control sits at the centre and
// its frame's pivot puts it in place.
struct MenuButton {
  int id, frame, pressed, dx, dy;
};
const MenuButton kMenuButtons[] = {
    {24, 1, 9, -240, 220},  {25, 2, 10, 240, 80},   {26, 3, 11, -240, 95},
    {27, 4, 12, 240, -45},  {28, 37, 37, -160, -450}, {29, 38, 38, -160, -450},
    {30, 16, 16, 160, -450}, {31, 15, 15, 160, -450}, {32, 14, 14, 550, -80},
};

void MenuButtonPos(const MenuButton& b, float* x, float* y) {
  *x = static_cast<float>(APP_WC + (g_bLandsCape ? b.dx : 0));
  *y = static_cast<float>(APP_HC + (g_bLandsCape ? b.dy : 0));
}

// Daily reward cells from the window centre, days 1..7.
const int kRewardCell[7][2] = {{-225, -90}, {-75, -90}, {75, -90}, {225, -90},
                               {-225, 90},  {-75, 90},  {150, 90}};

int LogoY() { return g_bLandsCape ? 150 : 255; }

}  // namespace

// ---- Start animation and main menu states --------------------------------

void CTitle::ProcStart() {
  ++timer;
  bgAlpha = bgAlpha + 10 > 255 ? 255 : bgAlpha + 10;
  logoScale = logoScale - 0.1f < 1 ? 1 : logoScale - 0.1f;
  if (timer < kStartFrames) return;
  if (g_SelectPlayer == -1) {
    PlayTitleMusic();
    SetState(kTitlePartner);
  } else {
    SetState(kTitleMenuIn);
  }
}

void CTitle::ProcMainMenuIn() {
  if (++timer < kMenuInFrames) return;
  CreateMainMenuButton();
  PlayTitleMusic();
  SetState(kTitleMenu);
}

void CTitle::ProcMainMenu() {
  ++timer;
  if (timer % kSparklePeriod == 0) anim[rand() % 4] = kSparkleFrames;
  for (int i = 0; i < 4; ++i)
    if (anim[i] > 0) --anim[i];
}

void CTitle::CreateMainMenuButton() {
  for (const MenuButton& b : kMenuButtons) {
    float x, y;
    MenuButtonPos(b, &x, &y);
    controls.Create(kUIKindButton, b.id, x, y, 0, 0);
    const int frames[2] = {b.frame, b.pressed};
    controls.SetImage(b.id, kSheetHome, frames, 2);
  }
}

void CTitle::DestroyMainMenuButton() {
  for (const MenuButton& b : kMenuButtons) controls.Destroy(b.id);
}

void CTitle::OnMainMenuControl(int id) {
  if (state != kTitleMenu) return;
  // A different mode forgets the puzzle type of the last one.
  auto pickMode = [](int mode) {
    if (g_SelectGameMode != mode) g_SelectGameType = 0;
  };
  switch (id) {
    case 24:
      pickMode(kModeStory);
      DestroyMainMenuButton();
      EnterStoryMode();
      SetState(kTitleToStory);
      anim[5] = 0;
      break;
    case 25:
      pickMode(kModeStage);
      menuMode = 2;
      g_SelectGameMode = kModeStage;
      DestroyMainMenuButton();
      SetState(kTitleToStageMenu);
      anim[5] = 0;
      break;
    case 26:
      pickMode(kModeClassic);
      menuMode = 3;
      g_SelectGameMode = kModeClassic;
      DestroyMainMenuButton();
      SetState(kTitleToClassic);
      anim[5] = 0;
      break;
    case 27: CreateLevel(); break;
    case 28: ReportAchievements(); break;
    case 29:
      if (g_JniCtrl) {
        g_JniCtrl->UpdateLeaderBoard();
        g_JniCtrl->Insert(CJniCtrl::kWait, 0, 0);
        g_JniCtrl->ShowLeaderBoard();
      }
      break;
    case 30:
      menuMode = 5;
      DestroyMainMenuButton();
      CreateShopButton();
      SetState(kTitleShop);
      break;
    case 31: OpenOptions(); break;
    case 32:
      if (g_JniCtrl) g_JniCtrl->OpenSite(StoreUrl());
      break;
    default: break;
  }
}

void CTitle::ReportAchievements() {
  if (!g_JniCtrl) return;
  // Incremental achievements report the steps made since the last upload.
  static const int kIncremental[] = {7, 8, 9, 10, 38, 39};
  for (int i = 0; i < kAchievements; ++i) {
    const int st = g_AchieveState[i];
    if (st < 1 || st > 100) continue;
    bool incremental = false;
    for (int k : kIncremental) incremental |= k == i;
    if (incremental) {
      const int steps = st - g_AchieveUpLoadCnt[i];
      if (steps > 0) g_JniCtrl->UpdateAchieve(i, steps);
    } else if (st == 100) {
      // The others count steps too (a second puzzle of three): only a
      // finished one is reported as unlocked.
      g_JniCtrl->UpdateAchieve(i, -1);
    }
  }
  g_JniCtrl->ShowAchieve();
}

void CTitle::DrawUserInfo() {
  if (!g_Grp || !g_Font) return;
  char text[48];
  // Plate left edge and centre line; the plate frames lay out the sockets.
  const bool small = g_bLandsCape;
  const int w = small ? 330 : 460, cx = small ? 180 : APP_WC, cy = small ? 50 : 62;
  const int left = cx - w / 2;
  g_Grp->SpriteBlt(kSheetLevel, small ? 5 : 4, cx, cy, 0);
  g_Font->SetSize(22);
  std::snprintf(text, sizeof text, "Lv %d", g_UserLv);
  g_Font->DrawText(text, left + (small ? 40 : 50), cy + 8, 1, 255, 255, 255, 255);
  if (!small) {
    const int fill = LevelProgress(g_UserLv, g_UserExp, 240);
    g_Grp->SpriteBlt(kSheetLevel, 6, left + 102, cy - 50 + 58, 0);
    if (fill > 0) g_Grp->SpriteBlt4(kSheetLevel, 7, left + 102, cy - 50 + 58, 0, 0, fill, 24, 255, 0, 0, 0);
  }
  std::snprintf(text, sizeof text, "%lld", static_cast<long long>(g_Gem));
  g_Font->DrawText(text, left + (small ? 216 : 392), cy + 8, 0, 255, 255, 255, 255);
}

void CTitle::DrawMainMenuScene(float dx, float dy) {
  if (!g_Grp) return;
  g_Grp->SpriteBlt(kSheetHome, 0, APP_WC + dx, LogoY() + dy, 0);
  float inY = 0;
  if (state == kTitleMenuIn) inY = (kMenuInFrames - timer) * (APP_HEIGHT / 2.0f) / kMenuInFrames;
  const bool live = state == kTitleMenu;
  if (live) {
    controls.Draw();
  } else {
    for (const MenuButton& b : kMenuButtons) {
      float x, y;
      MenuButtonPos(b, &x, &y);
      g_Grp->SpriteBlt(kSheetHome, b.frame, x + dx, y + dy + inY, 0);
    }
  }
  // Sparkles over the four mode buttons.
  for (int i = 0; i < 4; ++i) {
    if (anim[i] <= 0 || state != kTitleMenu) continue;
    float x, y;
    MenuButtonPos(kMenuButtons[i], &x, &y);
    const int t = kSparkleFrames - anim[i];
    const int alpha = t < kSparkleFrames / 2 ? t * 16 : (kSparkleFrames - t) * 16;
    g_Grp->SpriteBlt2(kSheetHome, 5 + i, x, y, alpha > 255 ? 255 : alpha, 0, 0, 0);
  }
  if (live && dx == 0 && dy == 0) DrawUserInfo();
}

// ---- Exit dialog -------------------------------------------------------------

void CTitle::SetExitGame() {
  exitShown = true;
  if (g_JniCtrl) g_JniCtrl->SetAdmobBanner(6);
  // All three at one point: their frames lay the row out, centred 100 px
  // left of it. The same x in both orientations keeps the row on the
  // board's centre line (200 px right in landscape would push it off).
  struct {
    int id, frame;
  } const kButtons[] = {{72, 2}, {73, 4}, {33, 3}};
  const float x = APP_WC + 100, y = APP_HC + (g_bLandsCape ? 160 : 150);
  for (const auto& b : kButtons) {
    overlay.Create(kUIKindButton, b.id, x, y, 0, 0);
    overlay.SetImage(b.id, kSheetPop0, b.frame);
  }
}

void CTitle::DestroyExitGame() {
  exitShown = false;
  overlay.Destroy(72);
  overlay.Destroy(73);
  overlay.Destroy(33);
  if (g_JniCtrl) g_JniCtrl->SetAdmobBanner(1);
}

void CTitle::DrawExitGame() {
  if (!g_Grp) return;
  g_Grp->FillRectAlpha(0, 0, APP_WIDTH, APP_HEIGHT, 0, 0, 0, 175);
  g_Grp->SpriteBlt(kSheetPop0, 0, APP_WC, APP_HC, 0);
  g_Grp->SpriteBlt(kSheetPop0, 1, APP_WC, APP_HC, 0);
  for (int id : {72, 73, 33}) overlay.Draw(id, 1);
}

// ---- Daily reward ------------------------------------------------------------

void CTitle::CreateReward() {
  rewardShown = true;
  // Both frames carry their places on the window.
  overlay.Create(kUIKindButton, 79, APP_WC - 20, APP_HC - 40, 0, 0);
  overlay.SetImage(79, kSheetPop, 9);
  overlay.Create(kUIKindButton, 80, APP_WC, APP_HC, 0, 0);
  overlay.SetImage(80, kSheetDaily, 9);
}

void CTitle::DestroyReward() {
  rewardShown = false;
  overlay.Destroy(79);
  overlay.Destroy(80);
}

void CTitle::DrawReward() {
  if (!g_Grp) return;
  g_Grp->FillRectAlpha(0, 0, APP_WIDTH, APP_HEIGHT, 0, 0, 0, 175);
  g_Grp->SpriteBlt(kSheetDaily, 0, APP_WC, APP_HC, 0);
  for (int d = 1; d <= 7; ++d) {
    const int x = APP_WC + kRewardCell[d - 1][0];
    int y = APP_HC + kRewardCell[d - 1][1];
    if (d <= g_CurDay) y -= 10;
    if (d == g_CurDay) {
      g_Grp->SpriteBlt(kSheetDaily, d == 7 ? 14 : 10, x, y, 0);
      const bool on = !g_Util || g_Util->GetDelay(2, 15, false) == 0;
      g_Grp->SpriteBlt2(kSheetDaily, d, x, y, on ? 255 : 170, 0, 0, 0);
      g_Grp->SpriteBlt(kSheetDaily, 11, x, y - 90, 0);
    } else {
      g_Grp->SpriteBlt(kSheetDaily, d, x, y, 0);
    }
    // The cells show the gems as a picture only; the count says what a day pays.
    if (g_Font) {
      char count[16];
      std::snprintf(count, sizeof count, "x%d", static_cast<int>(g_RewardCnt[d - 1]));
      g_Font->SetSize(26);
      g_Font->DrawText(count, x, y + 60, 1, 60, 90, 160, 255);
    }
    if (d < g_CurDay) g_Grp->SpriteBlt(kSheetDaily, 8, x + 40, y + 50, 0);
  }
  for (int id : {79, 80}) overlay.Draw(id, 1);
}
