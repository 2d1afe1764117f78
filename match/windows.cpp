// Match windows of CGameMainUI: the mission popup with its tip pages, the
// ready and go banners, the clear and versus-win results with their reward
// sequence, and the game-over and lose windows. Buttons live in the window's
// own control set and reach g_Proc as control message 0.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/process.h"
#include "util/frame_values.h"
#include "util/trace.h"
#include "match/match_globals.h"
#include "match/game_main_ui.h"
#include "media/font.h"
#include "media/graphics.h"
#include "media/sound.h"
#include "media/sheets.h"
#include "save/file_manager.h"
#include "util/util.h"

extern CFileManager* g_FileManager;

namespace {

constexpr int kRibbonPopFrames = 12;
constexpr int kLastStageModeStage = 100;
constexpr int kLastStoryStage = 300;
constexpr int kGaugeSound = 15;

void PlaySound(int slot, bool loop) {
  if (g_Sound) g_Sound->Play(slot, loop);
}

void StopSound(int slot) {
  if (g_Sound) g_Sound->Stop(slot);
}

void Text(const char* text, float x, float y, int size, int r, int g, int b, int align = 1,
          int alpha = 255) {
  if (!g_Font || !text || !text[0]) return;
  g_Font->SetSize(size);
  g_Font->DrawText(text, x, y, align, r, g, b, alpha);
}

// Multi-line text ("\r\n" breaks), centred lines from `y` down.
void TextLines(const char* text, float x, float y, int size, int r, int g, int b) {
  char line[160];
  int n = 0;
  for (const char* p = text;; ++p) {
    if (*p == '\r') continue;
    if (*p == '\n' || *p == 0) {
      line[n] = 0;
      Text(line, x, y, size, r, g, b);
      y += size * 1.35f;
      n = 0;
      if (*p == 0) break;
      continue;
    }
    if (n < static_cast<int>(sizeof line) - 1) line[n++] = *p;
  }
}

int Delay(int count, int step) { return g_Util ? g_Util->GetDelay(count, step, false) : 0; }

// Image frame of a result or game-over button.
int ButtonFrame(int id) {
  switch (id) {
    case 11: return 9;
    case 12: return 81;
    case 13: return 80;
    case 14: return 9;
    case 17: return 10;
    case 18: return 12;
    // In versus both lead back to a new roulette: "AGAIN", not "GO!".
    case 19: return g_SelectGameMode == kModeVersus ? 79 : 48;
    case 20:
      if (g_SelectGameMode == kModeVersus) return 79;
      return g_bVideoContinue ? 11 : 67;
  }
  return 9;
}

bool LastStage() {
  return (g_SelectGameMode == kModeStage && g_SelectStage >= kLastStageModeStage) ||
         (g_SelectGameMode == kModeStory && g_SelectStage >= kLastStoryStage);
}

}  // namespace

// ---------------------------------------------------------------------------
// Buttons

void CGameMainUI::AddButton(int id, int x, int y) {
  int sheet = kSheetPop;
  if (id == 15 || id == 16) sheet = kSheetOption;
  windowCtrl.Create(kUIKindButton, id, static_cast<float>(x), static_cast<float>(y), 0, 0);
  // Page buttons: 15 opens the first page, so it wears the "1" (frame 20,
  // the panel's lower left corner) and 16 the "2".
  if (id == 15) windowCtrl.SetImage(id, sheet, 20);
  else if (id == 16) windowCtrl.SetImage(id, sheet, 21);
  else windowCtrl.SetImage(id, sheet, ButtonFrame(id));
}

void CGameMainUI::RemoveButtons(int firstId, int lastId) {
  for (int id = firstId; id <= lastId; ++id) windowCtrl.Destroy(id);
}

// Positions follow from which buttons exist, so an orientation change only
// has to run this again.
void CGameMainUI::WindowLayout() {
  const float wc = static_cast<float>(APP_WC), hc = static_cast<float>(APP_HC);
  // Result, game-over and lose buttons: one row 180 apart, centred: three
  // at -180, 0, +180, two at -90, +90.
  int results = 0;
  for (int id = 17; id <= 20; ++id) results += HasButton(id);
  float x = wc - (results - 1) * 90.0f;
  for (int id = 17; id <= 20; ++id) {
    if (!HasButton(id)) continue;
    windowCtrl.SetPos(id, x, hc + 220);
    x += 180;
  }
  windowCtrl.SetPos(11, wc, hc);
  windowCtrl.SetPos(13, wc, hc);
  windowCtrl.SetPos(12, g_bLandsCape ? wc + 480 : wc, g_bLandsCape ? hc + 250 : hc + 380);
  windowCtrl.SetPos(14, wc, hc + 25);
  // The page buttons' pivots put them on the tip panel's lower corners.
  windowCtrl.SetPos(15, wc - 15, hc + 700);
  windowCtrl.SetPos(16, wc + 40, hc + 700);
}

void CGameMainUI::LandScapeCtrl() { WindowLayout(); }

// ---------------------------------------------------------------------------
// Opening and closing

void CGameMainUI::SendEventLog() {
  const int kind = g_SelectGameMode == kModeStage ? 1000 + g_SelectGameType : g_SelectGameMode;
  // Outside story play the story position means nothing: the stage's own
  // number is reported there.
  int number = stage.stageNo;
  if (g_SelectGameMode == kModeStory && g_ShowStoryStage >= 1) number = g_ShowStoryStage;
  char text[16];
  snprintf(text, sizeof text, "%d", number);
  Trace("host", "\"call\": \"EventLog\", \"arg\": %d, \"text\": \"%s\"", kind, text);
}

int CGameMainUI::TipKind(int page) const {
  const int slot = page == 1 ? 1 : 0;
  const int kind = stage.missionKind[slot];
  if (kind != 4) return kind;
  const int a = stage.missionA[slot];
  const bool special = (stage.puzzleType == kPuzzlePuyo && a == 8) ||
                       (stage.puzzleType == kPuzzleHexa && a == 10) ||
                       (stage.puzzleType == kPuzzleMagicDrop && a == 11);
  return special ? 7 : kind;
}

void CGameMainUI::Create(int type, int value) {
  if (type < kWindowNone || type > kWindowLose) return;
  RemoveButtons(11, 16);
  tipShown = false;
  newRecord = false;
  if (type == kWindowMission) {
    if (g_SelectGameMode == kModeClassic) {
      classicLevel = 1;
      ConvertMissionFiled();
      type = kWindowReady;
    } else if (g_SelectGameMode == kModeVersus || g_PassShowMission) {
      g_PassShowMission = 0;
      type = kWindowReady;
    }
  }
  if (gaugeSoundOn) StopSound(kGaugeSound);
  gaugeSoundOn = false;
  windowType = type;
  windowTimer = 0;
  windowValue = value;
  rewardTimer = 0;
  Trace("window", "\"type\": %d", type);
  switch (type) {
    case kWindowMission: {
      if (g_ProcState == kProcGame) PlaySound(6, false);
      const bool story = g_SelectGameMode == kModeStory || g_SelectGameMode == kModeStage;
      tipPages = story && stage.missionKind[1] != 0 && TipKind(1) != TipKind(0) ? 2 : 1;
      tipPage = 0;
      AddButton(11, 0, 0);
      AddButton(12, 0, 0);
      AddButton(13, 0, 0);
      break;
    }
    case kWindowReady: PlaySound(10, false); break;
    case kWindowGo: PlaySound(11, false); break;
    case kWindowClear:
    case kWindowWin:
      StopSound(0);
      PlaySound(8, false);
      SendEventLog();
      g_SoundLoadPt = (g_SoundLoadPt + 1) % 5;
      break;
    case kWindowGameOver:
    case kWindowLose:
      StopSound(0);
      PlaySound(9, false);
      if (g_SelectGameMode == kModeClassic && g_Proc) {
        const int64_t score = g_Proc->SendMess(19, 0, 0, 0);
        if (RecordClassicBest(kModeClassic - 1, score)) newRecord = true;
      }
      break;
  }
  WindowLayout();
}

void CGameMainUI::Destroy() {
  // A result closed early still pays its rewards.
  if (windowType == kWindowClear || windowType == kWindowWin) FlushRewards();
  if (gaugeSoundOn) StopSound(kGaugeSound);
  gaugeSoundOn = false;
  windowType = kWindowNone;
  windowTimer = 0;
  RemoveButtons(11, 16);
  tipShown = false;
}

void CGameMainUI::DestroyResultButton() { RemoveButtons(17, 20); }

void CGameMainUI::CreateTip() {
  tipShown = true;
  g_ProcTimer = 0;
  // The tip panel lives on the menus' popup sheet; a match started straight
  // from the command line has not loaded it yet.
  if (g_Grp && g_Grp->GetFrameCount(kSheetPop0) == 0) g_Grp->LoadSprite(kSheetPop0, "pop0");
  for (int id = 11; id <= 13; ++id) windowCtrl.SetShow(id, false);
  AddButton(14, 0, 0);
  if (tipPages == 2) {
    AddButton(15, 0, 0);
    AddButton(16, 0, 0);
  }
  WindowLayout();
}

void CGameMainUI::DestroyTip() {
  tipShown = false;
  RemoveButtons(14, 16);
  for (int id = 11; id <= 13; ++id) windowCtrl.SetShow(id, true);
}

// ---------------------------------------------------------------------------
// Frame work

void CGameMainUI::ResultButtons() {
  RemoveButtons(17, 20);
  bool onlyTitle = resultButtonsOnlyTitle;
  if (g_SelectGameMode == kModeStory) {
    // Chapters end at story positions, not at the stage-file record the
    // chapter's puzzle selected (a chapter on 8x8 plays record 50 at its
    // tenth stage).
    const int s = g_ShowStoryStage;
    const int next = g_ShowStoryStage + 1;
    const bool nextOpen = next >= 1 && next < kAdventureStages && g_ClearAdventureStage[next] >= 1;
    bool allOwned = true;
    for (int t = kPuzzleTetris; t <= kPuzzleEightEight; ++t) allOwned &= g_GetGame[t] != 0;
    if ((s == 10 || s == 20 || s == 30 || s == 40) && nextOpen && !allOwned) {
      g_PopNewPuzzle = s;
      onlyTitle = true;
    }
    if (s == 50) {
      SetStoryStep(kMaxStoryModeStep);
    }
  }
  resultButtonsOnlyTitle = onlyTitle;
  AddButton(17, 0, 0);
  if (!onlyTitle) {
    AddButton(18, 0, 0);
    if (!LastStage()) AddButton(19, 0, 0);
  }
  WindowLayout();
  if (onlyTitle) windowCtrl.SetPos(17, static_cast<float>(APP_WC), static_cast<float>(APP_HC + 220));
}

// One step of the result sequence; windowTimer holds at 30 while the
// experience bar fills and at 31 while the level rewards are shown.
void CGameMainUI::ResultProc() {
  if (windowTimer < kResultExpFrame) {
    ++windowTimer;
    if (windowTimer == kResultExpFrame - 1 && rewardShown == 0 && rewardCount > 0) {
      PlaySound(kGaugeSound, true);
      gaugeSoundOn = true;
    }
    return;
  }
  if (windowTimer == kResultExpFrame) {
    if (rewardShown == 0 && rewardCount > 0) {
      const float target = static_cast<float>(g_UserExp);
      shownExp += expStep > 0 ? expStep : target - shownExp;
      // Float steps can fall a hair short of the total: the bar fills in
      // exactly one second.
      if (shownExp > target || target - shownExp < expStep * 0.5f) shownExp = target;
      while (shownLevel < g_UserLv && shownExp >= GetLevelExp(shownLevel)) {
        ++shownLevel;
        PlaySound(12, false);
      }
      if (shownExp < target) return;
      shownLevel = g_UserLv;
      rewardShown = 1;
    }
    if (gaugeSoundOn) StopSound(kGaugeSound);
    gaugeSoundOn = false;
    rewardTimer = 0;
    windowTimer = rewardShown < rewardCount ? kResultRewardFrame : kResultButtonsFrame;
    return;
  }
  if (windowTimer == kResultRewardFrame) {
    if (rewardShown >= rewardCount) {
      windowTimer = kResultButtonsFrame;
      return;
    }
    if (rewardTimer == 0 && rewardApplied <= rewardShown) {
      ApplyReward(rewardShown);
      rewardApplied = rewardShown + 1;
      PlaySound(25, false);
    }
    if (++rewardTimer < kRewardShowFrames) return;
    rewardTimer = 0;
    if (++rewardShown >= rewardCount) {
      if (g_FileManager) g_FileManager->SaveItem();
      windowTimer = kResultButtonsFrame;
    }
    return;
  }
  if (windowTimer == kResultButtonsFrame) ResultButtons();
  if (windowTimer < kResultEndFrame) ++windowTimer;
}

void CGameMainUI::ProcessPopUP() {
  if (!isWindow()) return;
  switch (windowType) {
    case kWindowReady:
      if (++windowTimer >= kReadyFrames) Create(kWindowGo, 0);
      break;
    case kWindowGo:
      if (++windowTimer >= kGoFrames) {
        Destroy();
        PlaySound(0, true);
      }
      break;
    case kWindowClear:
    case kWindowWin:
      ResultProc();
      break;
    default:
      // The game-over timer is set by SetGameover; it only counts on.
      if (windowTimer < 10000) ++windowTimer;
      break;
  }
  // Last: a click may close this window or open another.
  windowCtrl.Process();
}

int CGameMainUI::TouchIn(int x, int y) {
  if (!isWindow()) return 0;
  if (windowType == kWindowMission) {
    if (tipShown) {
      for (int id = 14; id <= 16; ++id) windowCtrl.TouchIn(id, x, y);
      return 1;
    }
    if (windowCtrl.TouchIn(x, y)) return 1;
    // A touch anywhere else on the mission popup starts play.
    if (g_ProcState == kProcGame) Create(kWindowReady, 0);
    return 1;
  }
  if (windowType >= kWindowClear) return windowCtrl.TouchIn(x, y);
  return 0;
}

int CGameMainUI::TouchMove(int x, int y) {
  if (windowType != kWindowMission && windowType < kWindowClear) return 0;
  return windowCtrl.TouchMove(x, y);
}

int CGameMainUI::TouchOut(int x, int y) {
  if (windowType != kWindowMission && windowType < kWindowClear) return 0;
  return windowCtrl.TouchOut(x, y);
}

// ---------------------------------------------------------------------------
// Drawing

void CGameMainUI::DrawPopUP() {
  if (!isWindow() || !g_Grp) return;
  const float wc = static_cast<float>(APP_WC), hc = static_cast<float>(APP_HC);
  switch (windowType) {
    case kWindowReady: {
      // Slides in from the left over ten frames, then breathes.
      const float t = windowTimer < 10 ? windowTimer / 10.0f : 1.0f;
      const float x = wc - (1 - t) * (APP_WIDTH / 2 + 240);
      const float s = 1.0f + 0.03f * (Delay(20, 1) > 9 ? 20 - Delay(20, 1) : Delay(20, 1)) / 10;
      g_Grp->SpriteBlt3(kSheetPop, 0, x, hc, s, s, 255, 0, 0, 0);
      break;
    }
    case kWindowGo: {
      // Pops from large to its size, and fades over the last twenty frames.
      const float s = windowTimer < 8 ? 2.0f - windowTimer / 8.0f : 1.0f;
      const int alpha = windowTimer > kGoFrames - 20 ? (kGoFrames - windowTimer) * 255 / 20 : 255;
      g_Grp->SpriteBlt3(kSheetPop, 1, wc, hc, s, s, alpha, 0, 0, 0);
      break;
    }
    case kWindowMission:
      g_Grp->FillRectAlpha(0, 0, APP_WIDTH, APP_HEIGHT, 0, 0, 0, 150);
      DrawMissionPopup();
      break;
    case kWindowClear:
    case kWindowWin:
      g_Grp->FillRectAlpha(0, 0, APP_WIDTH, APP_HEIGHT, 0, 0, 0, 150);
      DrawResult();
      break;
    case kWindowGameOver:
    case kWindowLose:
      g_Grp->FillRectAlpha(0, 0, APP_WIDTH, APP_HEIGHT, 0, 0, 0, 150);
      DrawGameOver();
      break;
  }
  windowCtrl.Draw();
}

void CGameMainUI::DrawMissionPopup() {
  const float wc = static_cast<float>(APP_WC), hc = static_cast<float>(APP_HC);
  if (tipShown) {
    const int page = tipPage == 1 && tipPages == 2 ? 1 : 0;
    DrawTipPopup(stage.puzzleType, TipKind(page));
    if (tipPages == 2) {
      char line[16];
      snprintf(line, sizeof line, "%d / %d", page + 1, tipPages);
      Text(line, wc, hc + 250, 28, 60, 50, 90);
    }
    return;
  }
  g_Grp->SpriteBlt(kSheetPop, 6, wc, hc, 0);
  char line[48];
  const int shown = g_SelectGameMode == kModeStory && g_ShowStoryStage >= 1 ? g_ShowStoryStage
                                                                           : stage.stageNo;
  if (stage.stageSubNo != 0) snprintf(line, sizeof line, "STAGE %d-%d", shown, stage.stageSubNo);
  else snprintf(line, sizeof line, "STAGE %d", shown);
  Text(line, wc, hc - 150, 40, 60, 50, 110);
  int missions = 0;
  for (int slot = 0; slot < kMissionSlots; ++slot) missions += stage.missionKind[slot] != 0;
  // Two missions share the room above the star rows in shorter boxes, and
  // the star rows move down a little, so nothing overlaps.
  const bool two = missions > 1;
  const int boxH = two ? 84 : 110;
  const float firstY = two ? hc - 88 : hc - 70, step = two ? 92.0f : 130.0f;
  int row = 0;
  for (int slot = 0; slot < kMissionSlots; ++slot) {
    if (stage.missionKind[slot] == 0) continue;
    const float y = firstY + step * row;
    g_Grp->FillRectAlpha(static_cast<int>(wc) - 270, static_cast<int>(y) - boxH / 2, 540, boxH, 255,
                         230, 200, 255);
    DrawMissionSlot(slot, nullptr, wc - 200, y, false);
    ++row;
  }
  // Star conditions under the missions.
  for (int star = 3; star >= 1; --star) {
    const float y = hc + (two ? 200 : 190) - 38 * (star - 1);
    for (int i = 0; i < star; ++i) g_Grp->SpriteBlt3(kSheetPop, 50, wc - 230 + 30 * i, y, 0.5f, 0.5f);
    Text(MakeStarValue(star), wc - 120, y + 10, 22, 90, 60, 40, 0);
  }
  // Over the story map only the start button starts the stage.
  if (g_ProcState == kProcGame)
    Text("Touch to start", wc, hc + 262, 22, 120, 110, 150, 1, 120 + Delay(30, 4) * 15);
}

void CGameMainUI::DrawResult() {
  const float wc = static_cast<float>(APP_WC), hc = static_cast<float>(APP_HC);
  g_Grp->SpriteBlt(kSheetPop, 7, wc, hc, 0);
  // The ribbon pops onto the panel's title strip in place (a drop would
  // pass over the "RESULT" header) and bobs there.
  const int t = windowTimer < kRibbonPopFrames ? windowTimer : kRibbonPopFrames;
  const float bob = (Delay(40, 2) > 9 ? 20 - Delay(40, 2) : Delay(40, 2)) * 0.5f;
  const float rs = 1.0f + 0.35f * (kRibbonPopFrames - t) / kRibbonPopFrames;
  g_Grp->SpriteBlt3(kSheetPop, windowType == kWindowWin ? 3 : 5, wc, hc - 272 + bob, rs, rs,
                    t * 255 / kRibbonPopFrames, 0, 0, 0);
  // Stars: each lights with a small pop in turn.
  for (int i = 0; i < 3; ++i) {
    const bool lit = i < starResult;
    const int since = windowTimer - 8 * i;
    const float s = lit && since >= 0 && since < 8 ? 1.6f - since * 0.075f : 1.0f;
    g_Grp->SpriteBlt3(kSheetPop, 50, wc - 90 + 90 * i, hc - 160, s, s, lit ? 255 : 60, 0, 0, 0);
  }
  for (int star = 3; star >= 1; --star) {
    const float y = hc - 96 + 30 * (3 - star);
    g_Grp->SpriteBlt3(kSheetPop, 50, wc - 230, y - 8, 0.4f, 0.4f, starResult >= star ? 255 : 60,
                      0, 0, 0);
    Text(MakeStarValue(star), wc - 205, y, 22, 90, 60, 40, 0);
  }
  // Score.
  Text("SCORE", wc - 250, hc + 14, 24, 110, 80, 120, 0);
  g_Grp->SetFillZeroNumber(6);
  g_Grp->DrawImageNumber(7, shownScore, wc + 250, hc - 2, 2);
  // Experience bar with the level shown.
  char line[48];
  snprintf(line, sizeof line, "Lv %d", shownLevel);
  Text(line, wc - 250, hc + 66, 26, 60, 90, 160, 0);
  const int lo = shownLevel > 1 ? GetLevelExp(shownLevel - 1) : 0;
  const int hi = GetLevelExp(shownLevel);
  int len = 0;
  if (shownLevel >= kMaxUserLv) len = 122;
  else if (hi > lo) len = static_cast<int>((shownExp - lo) * 122 / (hi - lo));
  len = len < 0 ? 0 : len > 122 ? 122 : len;
  const int bx = static_cast<int>(wc) - 150, bty = static_cast<int>(hc) + 42;
  g_Grp->FillRectAlpha(bx - 4, bty - 4, 122 * 3 + 8, 29 + 8, 60, 50, 90, 200);
  DrawBar(kSheetMain, 5, static_cast<float>(bx), static_cast<float>(bty), len, 21, 3.0f, 1.4f);
  snprintf(line, sizeof line, "EXP +%d", rewardCount > 0 ? rewardAmount[0] : 0);
  Text(line, wc + 250, hc + 104, 22, 90, 60, 40, 2);
  // The level reward being shown.
  const float ry = hc + 140;
  if (windowTimer == kResultRewardFrame && rewardShown >= 1 && rewardShown < rewardCount) {
    const int kind = rewardKind[rewardShown], n = rewardAmount[rewardShown];
    const float pop = rewardTimer < 10 ? 0.5f + rewardTimer * 0.05f : 1.0f;
    // The rule sets by the names the menus give them.
    static const char* const kNames[] = {"", "EXP", "HEXA item", "PAIRS item", "8x8 item",
                                         "8x8 hammer", "8x8 turn", "GEM", "New skins!"};
    g_Grp->FillRectAlpha(static_cast<int>(wc) - 220, static_cast<int>(ry) - 26, 440, 52, 255, 210,
                         120, 230);
    if (kind == 7) g_Grp->SpriteBlt3(kSheetBackObj, 8, wc - 170, ry, 0.6f * pop, 0.6f * pop, 255, 0, 0, 0);
    else if (kind >= 2 && kind <= 6)
      g_Grp->SpriteBlt3(kSheetPzIcon, kind == 2 ? 2 : kind == 3 ? 1 : 4, wc - 170, ry, 0.42f * pop, 0.42f * pop,
                        255, 0, 0, 0);
    else g_Grp->SpriteBlt3(kSheetPop, 50, wc - 170, ry, 0.7f * pop, 0.7f * pop, 255, 0, 0, 0);
    if (kind == 8) snprintf(line, sizeof line, "%s", kNames[8]);
    else snprintf(line, sizeof line, "%s  x %d", kind >= 0 && kind <= 8 ? kNames[kind] : "", n);
    Text(line, wc + 20, ry + 11, 28, 120, 60, 20);
  } else if (rewardCount > 1 && shownLevel >= g_UserLv && windowTimer >= kResultExpFrame) {
    snprintf(line, sizeof line, "LEVEL UP!  Lv %d", shownLevel);
    Text(line, wc, ry + 11, 28, 220, 100, 40);
  }
}

void CGameMainUI::DrawGameOver() {
  const float wc = static_cast<float>(APP_WC), hc = static_cast<float>(APP_HC);
  g_Grp->SpriteBlt(kSheetPop, 8, wc, hc, 0);
  // The ribbon pops onto the panel's title strip in place.
  const int t = windowTimer < kRibbonPopFrames ? windowTimer : kRibbonPopFrames;
  const float rs = 1.0f + 0.35f * (kRibbonPopFrames - t) / kRibbonPopFrames;
  // On the panel's header, as the result's ribbon sits on the taller panel.
  g_Grp->SpriteBlt3(kSheetPop, windowType == kWindowLose ? 4 : 2, wc, hc - 232, rs, rs,
                    t * 255 / kRibbonPopFrames, 0, 0, 0);
  if (g_SelectGameMode == kModeClassic) {
    Text("SCORE", wc - 240, hc - 76, 26, 110, 80, 120, 0);
    g_Grp->SetFillZeroNumber(6);
    g_Grp->DrawImageNumber(7, g_ClassicScore, wc + 240, hc - 88, 2);
    Text("BEST", wc - 240, hc - 20, 26, 110, 80, 120, 0);
    g_Grp->SetFillZeroNumber(6);
    g_Grp->DrawImageNumber(7, g_ClassicHigheScore[kModeClassic - 1], wc + 240, hc - 32, 2);
    if (newRecord) {
      const float pop = 1.0f + 0.06f * (Delay(20, 2) > 4 ? 10 - Delay(20, 2) : Delay(20, 2)) / 5;
      // Below the header band, above the scores.
      g_Grp->SpriteBlt3(kSheetPop, 50, wc - 120, hc - 140, 0.6f * pop, 0.6f * pop, 255, 0, 0, 0);
      Text("NEW RECORD!", wc - 90, hc - 130, 28, 230, 80, 60, 0);
    }
  } else if (g_SelectGameMode == kModeVersus) {
    Text(windowType == kWindowLose ? "Your opponent held out longer." : "", wc, hc - 50, 28, 90, 60, 80);
  } else {
    const char* over = g_PuzzleIdx[0] == kPuzzleEightEight ? "No piece fits any more."
                       : g_PuzzleIdx[0] == kPuzzleDoctor   ? "The bottle is full."
                                                           : "The well is full.";
    Text(windowType == kWindowLose ? "Your opponent was faster." : over, wc, hc - 70, 28, 90, 60, 80);
    if (HasButton(20))
      Text(g_bVideoContinue ? "Watch a video to continue" : "Continue for 10 gems", wc, hc - 20, 24,
           120, 90, 110);
  }
}

// ---------------------------------------------------------------------------
// Tips

void CGameMainUI::DrawTipPopup(int puzzleType, int kind) {
  if (!g_Grp) return;
  const float wc = static_cast<float>(APP_WC), hc = static_cast<float>(APP_HC);
  g_Grp->SpriteBlt(kSheetPop0, 0, wc, hc, 0);
  g_Grp->SpriteBlt(kSheetPop0, 9, wc, hc, 0);
  if (kind == 6) {
    g_Grp->SpriteBlt3(kSheetPop, 45, wc, hc - 60, 2.0f, 2.0f, 255, 0, 0, 0);
    TextLines("Survive longer than your opponent.\r\nIf you have a mission,\r\nthe person who succeeds "
              "first is the winner.",
              wc, hc + 140, 28, 0, 0, 0);
  }
  switch (puzzleType) {
    case kPuzzleTetris: DrawTetrisTip(kind); break;
    case kPuzzlePuyo: DrawPuyoTip(kind); break;
    case kPuzzleHexa: DrawHexaTip(kind); break;
    case kPuzzleMagicDrop: DrawMagicTip(kind); break;
    case kPuzzleEightEight: Draw88Tip(kind); break;
    case kPuzzleDoctor:
      for (int i = 0; i < 3; ++i)
        g_Grp->SpriteBlt3(kSheetDoctorBlocks, i, wc - 90 + 90 * i, hc - 60 + (Delay(20, 5) == i ? -8 : 0), 1.5f, 1.5f,
                          255, 0, 0, 0);
      Text("Clear the Virus of the specified color as shown. ", wc, hc + 140, 28, 0, 0, 0);
      break;
  }
}

namespace {

// A small animated board of `cols` x `rows` cells of block sheet `slot`:
// `cells` holds frame + 1 per cell (0 empty); rows listed in `clearing` blink
// and vanish on the second half of a 120-frame loop. `art` is the width of
// the sheet's frames.
void DrawTipBoard(int slot, int cellSize, int cols, int rows, const int* cells, int clearMask,
                  float art = 40.0f) {
  const int t = g_ProcTimer % 120;
  const float left = APP_WC - cols * cellSize / 2.0f;
  const float top = APP_HC - 60 - rows * cellSize / 2.0f;
  g_Grp->FillRectAlpha(static_cast<int>(left) - 6, static_cast<int>(top) - 6, cols * cellSize + 12,
                       rows * cellSize + 12, 40, 40, 80, 200);
  const float s = cellSize / art;
  for (int r = 0; r < rows; ++r) {
    const bool clearing = (clearMask >> r) & 1;
    if (clearing && t >= 90) continue;
    const int alpha = clearing && t >= 60 ? (t / 5 % 2 ? 255 : 90) : 255;
    for (int c = 0; c < cols; ++c) {
      const int f = cells[r * cols + c];
      if (f <= 0) continue;
      g_Grp->SpriteBltSize(slot, f - 1, left + c * cellSize, top + r * cellSize, s, s, alpha, 0, 0);
    }
  }
}

}  // namespace

void CGameMainUI::DrawTetrisTip(int kind) {
  const float wc = static_cast<float>(APP_WC), hc = static_cast<float>(APP_HC);
  // A six-wide well: two full rows that clear, one colour row, and a piece
  // sliding into the gap.
  static const int kCells[] = {
      0, 0, 0, 0, 0, 0,  //
      0, 0, 0, 0, 0, 0,  //
      3, 0, 0, 0, 2, 2,  //
      1, 1, 4, 0, 5, 5,  //
      1, 6, 6, 0, 7, 7,  //
  };
  if (kind == 6) {
    Text("ATTACK:More 2 lines Clear or combos", wc, hc + 240, 28, 0, 0, 0);
    return;
  }
  DrawTipBoard(13, 40, 6, 5, kCells, kind == 1 || kind == 3 ? 0x18 : 0x10);
  const int t = g_ProcTimer % 120;
  const float drop = t < 60 ? -80 + t * 2.0f : 40;
  if (t < 90) {
    for (int i = 0; i < 3; ++i)
      g_Grp->SpriteBltSize(13, 2, wc + 0, hc - 160 + drop + 40 * i + 40, 1, 1, 255, 0, 0);
  }
  const char* text = "";
  switch (kind) {
    case 1: text = "Clear the specified number of lines at once "; break;
    case 2: text = "Play the game and increase it to the \r\nspecified score. "; break;
    case 3: text = "Clear specified number of lines continuously "; break;
    case 4: text = "Clear the block of the specified color as shown. "; break;
    case 7:
      text = "Clear the lines that hold\r\nthe special blocks. ";
      g_Grp->SpriteBltSize(kSheetMain, 63 + Delay(4, 6), wc - 28, hc - 145, 1.4f, 1.4f, 255, 0, 0);
      break;
    case 8:
      text = "Put a block by rotating in last\r\nin a specific direction";
      g_Grp->SpriteBlt3(kSheetPop, 34 + Delay(4, 30), wc, hc + 80, 0.8f, 0.8f, 255, 0, 0, 0);
      break;
  }
  TextLines(text, wc, hc + 140, 28, 0, 0, 0);
}

// The chain-pair and hexa tips explain their missions in the same words.
static const char* PairsHexaTipText(int kind) {
  switch (kind) {
    case 1: return "Clear the specified number of blocks at once ";
    case 2: return "Play the game and increase it to the \r\nspecified score. ";
    case 3: return "Clear specified number of lines continuously ";
    case 4: return "Clear the block of the specified color as shown. ";
    case 6: return "ATTACK:Combos";
    case 7: return "Insert a color block and clear it,\r\nthe transparent block disappears together.";
  }
  return "";
}

void CGameMainUI::DrawPuyoTip(int kind) {
  const float wc = static_cast<float>(APP_WC), hc = static_cast<float>(APP_HC);
  TextLines(PairsHexaTipText(kind), wc, hc + (kind == 6 ? 240 : 140), 28, 0, 0, 0);
  if (kind == 6) return;
  // A pair drops its red block beside three reds; the four blink and
  // vanish (with the transparent block on them for the transparent-block
  // tip), and the pair's other block falls into the gap. 120-frame loop on
  // a 6 x 5 well of the sheet's 66 x 57 cells.
  static const int kCells[5][6] = {
      {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {1, 0, 3, 3, 0, 4}, {1, 1, 2, 3, 4, 4}};
  const float s = 0.75f, w = 66 * s, h = 57 * s;
  const float left = wc - 3 * w, top = hc - 60 - 2.5f * h;
  const int t = g_ProcTimer % 120;
  g_Grp->FillRectAlpha(static_cast<int>(left) - 6, static_cast<int>(top) - 6, static_cast<int>(6 * w) + 12,
                       static_cast<int>(5 * h) + 12, 40, 40, 80, 200);
  const bool gone = t >= 80;
  const int blink = t >= 50 && t < 80 && t / 5 % 2 ? 90 : 255;
  auto cell = [&](int frame, float col, float row, int alpha) {
    g_Grp->SpriteBltSize(15, frame, left + col * w, top + row * h, s, s, alpha, 0, 0);
  };
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 6; ++c) {
      const int f = kCells[r][c];
      if (f <= 0) continue;
      const bool red = f == 1;
      if (red && gone) continue;
      cell(f - 1, static_cast<float>(c), static_cast<float>(r), red ? blink : 255);
    }
  // The pair: red pivot landing at row 3, green child above it.
  const float fall = t < 50 ? -1.5f + 4.5f * t / 50.0f : 3.0f;
  if (!gone) {
    cell(0, 1, fall, t >= 50 ? blink : 255);
    cell(1, 1, fall - 1, 255);
  } else {
    const float drop = t < 100 ? 2.0f + 2.0f * (t - 80) / 20.0f : 4.0f;
    cell(1, 1, drop, 255);
  }
  if (kind == 7 && !gone)
    g_Grp->SpriteBltSize(kSheetMain, 52, left, top + 2 * h, w / 40, h / 40, blink, 0, 0);
}

void CGameMainUI::DrawHexaTip(int kind) {
  const float wc = static_cast<float>(APP_WC), hc = static_cast<float>(APP_HC);
  if (kind != 6) {
    // A five-wide well on a 120-frame loop: a column falls into the gap, its
    // bottom jewel completes a level run of three, the run flashes and goes
    // and the jewels above drop; the special-cell page adds a target cell
    // under the landing jewel and glass beside the run.
    constexpr int kCols = 5, kRows = 5, kBlocks = BlockSheetSlot(kPuzzleHexa, 0);
    constexpr float kCell = 57;
    static const int kCells[kRows * kCols] = {
        0, 0, 0, 0, 0,  //
        0, 0, 0, 0, 0,  //
        0, 0, 0, 0, 0,  //
        4, 9, 0, 0, 5,  //
        1, 1, 0, 2, 5,  //
    };
    static const int kPiece[3] = {3, 6, 1};
    const int t = g_ProcTimer % 120;
    const bool gone = t >= 84;
    const bool flash = t >= 48 && !gone && t / 6 % 2;
    const float left = wc - kCols * kCell / 2, top = hc - 60 - kRows * kCell / 2;
    const float hud = kCell / 40;  // the HUD sheet's cell frames are 40 wide
    g_Grp->FillRectAlpha(static_cast<int>(left) - 6, static_cast<int>(top) - 6,
                         static_cast<int>(kCols * kCell) + 12, static_cast<int>(kRows * kCell) + 12,
                         40, 40, 80, 200);
    g_Grp->SetClip(static_cast<int>(left), static_cast<int>(top), static_cast<int>(kCols * kCell),
                   static_cast<int>(kRows * kCell));
    auto cell = [&](int code, int c, int r, int alpha) {
      const float x = left + c * kCell, y = top + r * kCell;
      if (code == 9) g_Grp->SpriteBltSize(kSheetMain, 51, x, y, hud, hud, alpha, 0, 0);
      else g_Grp->SpriteBltSize(kBlocks, code - 1, x, y, 1, 1, alpha, 0, 0);
    };
    const bool special = kind == 7;
    if (special && !gone)
      g_Grp->SpriteBltSize(kSheetMain, 113, left + 2 * kCell, top + 4 * kCell, hud, hud, 255, 0, 0);
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c) {
        const int code = kCells[r * kCols + c];
        if (code == 0 || (code == 9 && !special)) continue;
        const bool inRun = (r == 4 && c < 2) || (r == 3 && c == 1);
        if (gone && inRun) continue;
        // The 4 over the run falls into its place once the run is gone.
        cell(code, c, gone && r == 3 && c == 0 ? 4 : r, inRun && flash ? 90 : 255);
      }
    const int pieceTop = gone || t >= 48 ? 2 : t / 16 - 1;
    for (int i = 0; i < 3; ++i) {
      if (gone && i == 2) continue;
      cell(kPiece[i], 2, pieceTop + i + (gone ? 1 : 0), i == 2 && flash ? 90 : 255);
    }
    g_Grp->EndClip();
  }
  TextLines(PairsHexaTipText(kind), wc, hc + (kind == 6 ? 240 : 140), 28, 0, 0, 0);
}

void CGameMainUI::DrawMagicTip(int kind) {
  const float wc = static_cast<float>(APP_WC), hc = static_cast<float>(APP_HC);
  if (kind != 6) {
    // A small well with the blocks hanging from the top: the player throws
    // a red up under the two reds of the middle column and the three clear;
    // on the special-block page the special block beside them goes too.
    constexpr int kCols = 5, kRows = 5, kSpecial = 11;
    static const int kCells[3][kCols] = {{4, 2, 3, 5, 1}, {2, kSpecial, 1, 3, 4}, {5, 3, 1, 0, 2}};
    const float cell = 46, s = cell / 57;
    const float left = wc - kCols * cell / 2, top = hc - 70 - kRows * cell / 2;
    const int t = g_ProcTimer % 120;
    g_Grp->FillRectAlpha(static_cast<int>(left) - 6, static_cast<int>(top) - 6,
                         static_cast<int>(kCols * cell) + 12, static_cast<int>(kRows * cell) + 12,
                         40, 40, 80, 200);
    const int slot = BlockSheetSlot(kPuzzleMagicDrop, 0);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < kCols; ++c) {
        int code = kCells[r][c];
        if (code == kSpecial && kind != 7) code = 5;
        if (code == 0) continue;
        const bool clears = (c == 2 && r >= 1) || (code == kSpecial && c == 1);
        if (clears && t >= 90) continue;
        const int alpha = clears && t >= 60 ? (t / 5 % 2 ? 255 : 90) : 255;
        g_Grp->SpriteBltSize(slot, code - 1, left + c * cell, top + r * cell, s, s, alpha, 0, 0);
      }
    // The thrown red: held by the player, then flying up into row 3.
    const float heldY = top + 4 * cell, landY = top + 3 * cell;
    if (t < 90) {
      const float y = t < 40 ? heldY : t < 55 ? heldY - (t - 40) * cell / 15 : landY;
      const int alpha = t >= 60 ? (t / 5 % 2 ? 255 : 90) : 255;
      g_Grp->SpriteBltSize(slot, 0, left + 2 * cell, y, s * (t < 40 ? 0.7f : 1), s * (t < 40 ? 0.7f : 1),
                           alpha, 0, 0);
    }
    g_Grp->SpriteBltSize(kSheetMain, t < 40 ? 30 : t < 60 ? 31 : 28, left + 2.5f * cell,
                         top + kRows * cell + 2, 0.5f, 0.5f, 255, 0, 0);
  }
  const char* text = "";
  switch (kind) {
    case 1: text = "Clear the specified number of blocks at once "; break;
    case 2: text = "Play the game and increase it to the \r\nspecified score. "; break;
    case 3: text = "Clear specified number of lines continuously "; break;
    case 4: text = "Clear the block of the specified color as shown. "; break;
    case 6: text = "ATTACK:More 7blocks clear in once or Combos"; break;
    case 7: text = "Special blocks disappear\r\nwhen around block cleared."; break;
  }
  TextLines(text, wc, hc + (kind == 6 ? 240 : 140), 28, 0, 0, 0);
}

void CGameMainUI::Draw88Tip(int kind) {
  const float wc = static_cast<float>(APP_WC), hc = static_cast<float>(APP_HC);
  // A 6x5 corner of the board: an upright domino is carried up into the gap
  // and finishes two rows at once.
  static const int kCells[] = {
      0, 0, 0, 0, 0, 0,  //
      0, 2, 0, 0, 5, 0,  //
      4, 4, 7, 7, 7, 0,  //
      1, 1, 1, 1, 1, 0,  //
      0, 4, 0, 3, 3, 6,  //
  };
  constexpr int kCell = 40;
  if (kind != 6) {
    DrawTipBoard(21, kCell, 6, 5, kCells, 0x0C, 80.0f);
    const int t = g_ProcTimer % 120;
    const float left = wc - 3 * kCell, top = hc - 60 - 2.5f * kCell;
    // Rows 2 and 3 of column 5; it rises from below the board, then sits.
    const float to = top + 2 * kCell, from = top + 7 * kCell;
    const float y = t < 60 ? from + (to - from) * t / 60.0f : to;
    const float k = kCell / 80.0f;
    for (int i = 0; i < 2 && t < 90; ++i)
      g_Grp->SpriteBltSize(21, 3, left + 5 * kCell, y + i * kCell, k, k, t < 60 ? 220 : 255, 0, 0);
  }
  const char* text = "";
  switch (kind) {
    case 1: text = "Clear the specified number of lines at once "; break;
    case 2: text = "Play the game and increase it to the \r\nspecified score. "; break;
    case 3: text = "Clear specified number of lines continuously "; break;
    case 4: text = "Clear the block of the specified color as shown. "; break;
    case 6: text = "ATTACK:Clear More 2lines or combos"; break;
  }
  TextLines(text, wc, hc + (kind == 6 ? 240 : 140), 28, 0, 0, 0);
}
