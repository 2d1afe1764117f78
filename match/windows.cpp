// Match windows of CGameMainUI: the mission popup with its tip pages (each
// rule set draws its own through its registry row), the ready and go
// banners, the clear and versus-win results with their reward sequence, and
// the game-over and lose windows. Buttons live in the window's own control
// set and reach g_Proc as control message 0.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/process.h"
#include "util/frame_values.h"
#include "util/trace.h"
#include "match/match_globals.h"
#include "match/game.h"
#include "match/game_main_ui.h"
#include "match/replay.h"
#include "media/font.h"
#include "media/graphics.h"
#include "media/sound.h"
#include "media/sheets.h"
#include "puzzles/registry.h"
#include "save/file_manager.h"
#include "ui/control_layout.h"
#include "ui/tip_page.h"
#include "util/util.h"

extern CFileManager* g_FileManager;

namespace {

constexpr int kRibbonPopFrames = 12;
constexpr int kLastStageModeStage = 100;
constexpr int kLastStoryStage = 300;
constexpr int kStoryChapterStages = 10;  // lessons of a story chapter
constexpr int kGaugeSound = 15;
constexpr int kReplayButtonFrame = 86;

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

int Delay(int count, int step) { return g_Util ? g_Util->GetDelay(count, step, false) : 0; }

// A two-player result: who won, each board's score and the wins of this
// session, on the result panel whichever board held out.
void DrawTwoPlayerResult(int winner, int ribbonTimer) {
  const float wc = static_cast<float>(APP_WC), hc = static_cast<float>(APP_HC);
  g_Grp->SpriteBlt(kSheetPop, 7, wc, hc, 0);
  const int t = ribbonTimer < kRibbonPopFrames ? ribbonTimer : kRibbonPopFrames;
  const float rs = 1.0f + 0.35f * (kRibbonPopFrames - t) / kRibbonPopFrames;
  g_Grp->SpriteBlt3(kSheetPop, 3, wc, hc - 272, rs, rs, 255, 0, 0, 0);
  Text(winner == 1 ? "PLAYER 2 WINS" : "PLAYER 1 WINS", wc, hc - 140, 44, 230, 90, 60);
  const CGame* game = CGame::Current();
  char line[64];
  for (int b = 0; b < 2; ++b) {
    const long long score = game && game->puzzle[b] ? static_cast<long long>(game->puzzle[b]->values.score()) : 0;
    snprintf(line, sizeof line, "PLAYER %d   %lld", b + 1, score);
    Text(line, wc, hc - 60 + 50 * b, 28, b == winner ? 200 : 90, 60, b == winner ? 40 : 80);
  }
  snprintf(line, sizeof line, "WINS  %d - %d", TwoPlayerWins(0), TwoPlayerWins(1));
  Text(line, wc, hc + 70, 30, 60, 90, 160);
}

// Image frame of a result or game-over button.
int ButtonFrame(int id) {
  switch (id) {
    case 11: return 9;
    case 12: return 81;
    case 13: return 80;
    case 14: return 9;
    case 17: return 10;
    case 18: return 12;
    case kCtrlReplay: return kReplayButtonFrame;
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
  // REPLAY comes with the result row whenever the match has a recording (or
  // is one: a replayed window has the same buttons, so its recorded keys and
  // taps land where they did). Below the panel in portrait, beside it in
  // landscape, where the row has no room for a fourth.
  if (results == 0 || !(ReplayInProgress() || ReplayBeingPlayed())) {
    windowCtrl.Destroy(kCtrlReplay);
  } else {
    if (!HasButton(kCtrlReplay)) AddButton(kCtrlReplay, 0, 0);
    if (g_bLandsCape) windowCtrl.SetPos(kCtrlReplay, wc + 430, hc + 220);
    else windowCtrl.SetPos(kCtrlReplay, wc, hc + 380);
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

void CGameMainUI::MissionStageTitle(char* out, size_t size) const {
  const int t = g_ShowStoryStage;
  if (g_SelectGameMode == kModeStory && t >= 1) {
    // The chapter lessons read as chapter-lesson of the map, whichever
    // puzzle's block of records the chapter plays; the campaign by position.
    if (t <= kStoryChapters * kStoryChapterStages) {
      snprintf(out, size, "STAGE %d-%d", (t - 1) / kStoryChapterStages + 1, (t - 1) % kStoryChapterStages + 1);
    } else if (stage.stageSubNo != 0) {
      snprintf(out, size, "STAGE %d-%d", t, stage.stageSubNo);
    } else {
      snprintf(out, size, "STAGE %d", t);
    }
    return;
  }
  if (stage.stageSubNo != 0) snprintf(out, size, "STAGE %d-%d", stage.stageNo, stage.stageSubNo);
  else snprintf(out, size, "STAGE %d", stage.stageNo);
}

int CGameMainUI::TipKind(int page) const {
  const int slot = page == 1 ? 1 : 0;
  const int kind = stage.missionKind[slot];
  if (kind != 4) return kind;
  // A colour mission on the rule set's special cells reads as the special one.
  const PuzzleRuleSet* r = FindRuleSet(stage.puzzleType);
  const bool special = r && r->specialMission == 4 && stage.missionA[slot] == r->specialKind;
  return special ? 7 : kind;
}

void CGameMainUI::Create(int type, int value) {
  if (type < kWindowNone || type > kWindowLose) return;
  RemoveButtons(11, 16);
  keyFocus.Reset();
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
      if (type == kWindowWin) CountTwoPlayerWin(0);
      SendEventLog();
      g_SoundLoadPt = (g_SoundLoadPt + 1) % 5;
      break;
    case kWindowGameOver:
    case kWindowLose:
      StopSound(0);
      PlaySound(9, false);
      if (type == kWindowLose) CountTwoPlayerWin(1);
      if (g_SelectGameMode == kModeClassic && g_Proc) {
        const int64_t score = g_Proc->SendMess(kMatchClassicScore, 0, 0, 0);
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

void CGameMainUI::DestroyResultButton() {
  RemoveButtons(17, 20);
  windowCtrl.Destroy(kCtrlReplay);
}

void CGameMainUI::CreateTip() {
  tipShown = true;
  keyFocus.Reset();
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
  keyFocus.Reset();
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
    int offered[kGetGameSize];
    const int n = RuleSetsOffered(kModeStory, offered, kGetGameSize);
    bool allOwned = true;
    for (int i = 0; i < n; ++i) allOwned &= offered[i] < kGetGameSize && g_GetGame[offered[i]] != 0;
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
// Keys

namespace {
// Every window button in focus order; the hidden and missing ones drop out
// (the mission buttons under the tip, the result row until it is up).
const int kWindowKeyOrder[] = {12, 13, 11, 14, 15, 16, 19, 18, 17, 20, kCtrlReplay};
constexpr int kWindowKeys = static_cast<int>(sizeof kWindowKeyOrder / sizeof kWindowKeyOrder[0]);
}  // namespace

bool CGameMainUI::KeyDown(const char* name) {
  if (!isWindow()) return false;
  return FocusButtons(keyFocus, windowCtrl, kWindowKeyOrder, kWindowKeys, name);
}

void CGameMainUI::DrawKeyFocus() const {
  if (isWindow()) DrawButtonsFocus(keyFocus, windowCtrl, kWindowKeyOrder, kWindowKeys);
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
      if (TwoPlayerMatchRunning()) DrawTwoPlayerResult(0, windowTimer);
      else DrawResult();
      break;
    case kWindowGameOver:
    case kWindowLose:
      g_Grp->FillRectAlpha(0, 0, APP_WIDTH, APP_HEIGHT, 0, 0, 0, 150);
      if (TwoPlayerMatchRunning() && windowType == kWindowLose) DrawTwoPlayerResult(1, windowTimer);
      else DrawGameOver();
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
  MissionStageTitle(line, sizeof line);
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
  // pass over the "RESULT" header) and bobs there; it is opaque from its
  // first frame, as a fade-in would let the header show through.
  const int t = windowTimer < kRibbonPopFrames ? windowTimer : kRibbonPopFrames;
  const float bob = (Delay(40, 2) > 9 ? 20 - Delay(40, 2) : Delay(40, 2)) * 0.5f;
  const float rs = 1.0f + 0.35f * (kRibbonPopFrames - t) / kRibbonPopFrames;
  g_Grp->SpriteBlt3(kSheetPop, windowType == kWindowWin ? 3 : 5, wc, hc - 272 + bob, rs, rs, 255, 0,
                    0, 0);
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
  const int len = LevelProgress(shownLevel, shownExp, 122);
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
    const PuzzleRuleSet* r = FindRuleSet(g_PuzzleIdx[0]);
    const char* over = r && r->fullText ? r->fullText : "The well is full.";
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
    TipLines("Survive longer than your opponent.\r\nIf you have a mission,\r\nthe person who succeeds "
              "first is the winner.",
              wc, hc + 140, 28, 0, 0, 0);
  }
  const PuzzleRuleSet* r = FindRuleSet(puzzleType);
  if (r && r->drawTip) r->drawTip(kind);
}
