// Stage mode (rule-set buttons and the 100-stage grid), classic mode and
// versus mode (difficulty buttons, stage draw, roulette and countdown): the
// scenes of title states 4 to 12 and 19 to 21 and their hand-over to a match.
#include <cstdio>
#include <cstdlib>

#include "util/frame_values.h"
#include "util/trace.h"
#include "match/game.h"
#include "match/game_main_ui.h"
#include "match/match_globals.h"
#include "match/match_setup.h"
#include "match/puzzle_data_ctrl.h"
#include "match/replay.h"
#include "media/font.h"
#include "media/graphics.h"
#include "media/sound.h"
#include "media/sheets.h"
#include "save/file_manager.h"
#include "title/title.h"
#include "title/title_globals.h"
#include "title/title_rules.h"
#include "ui/key_focus.h"
#include "util/util.h"

namespace {
constexpr int kGreyMode = 0x1000;
constexpr int kTintMode = 0x111;  // colour program: add c to every channel
constexpr int kCountdownAdvance = 60;  // digit advance of the countdown number
constexpr int kStageButtons = 6;
constexpr int kClassicButtons = 5;
constexpr int kLockedNumberAlpha = 90;
constexpr int kTwoPlayersFrame = 85;  // the "2 PLAYERS" button of the pop sheet
constexpr int kReplayBadgeFrame = 87;
constexpr int kReplayBadgeSide = 44;
// Which stages of the grid's rule set have a best replay kept: read when
// the grid opens, so drawing it lists no directory.
bool s_bestKept[kGridStages + 1] = {};

float MenuButtonY(int i, bool classic) {
  if (g_bLandsCape) return static_cast<float>(APP_HC - 177 + (classic ? 112 : 90) * i);
  return static_cast<float>(APP_HC - 280 + 136 * i);
}

float BackX() { return static_cast<float>(APP_WC + (g_bLandsCape ? 370 : 270)); }
float BackY() { return static_cast<float>(APP_HC + (g_bLandsCape ? -200 : -380)); }

// Landscape rows are closer than the full-size icons are tall: there the
// buttons take the small icon set and capsule picture.
int IconFrame(int i) { return g_bLandsCape ? i + 6 : i; }
// Name plate of rule set i (0-based) on the home sheet.
int PlateFrame(int i) { return i < 5 ? 39 + i : 66; }

// A puzzle button's three images: body, plate, icon.
void PuzzleButtonImages(CUICtrl& c, int id, int i) {
  c.SetImage(id, kSheetHome, 44 + i % 2);
  c.SetSecondImage(id, kSheetHome, PlateFrame(i));
  c.SetThirdImage(id, 44, IconFrame(i));
}

// The same, drawn without a control (slides). Only the body fades when
// disabled, as the control draws it, so nothing changes when the slide ends.
void DrawPuzzleButton(int i, float x, float y, bool enabled) {
  g_Grp->SpriteBlt2(kSheetHome, 44 + i % 2, x, y, enabled ? 255 : 50, 0, 0, 0);
  g_Grp->SpriteBlt(kSheetHome, PlateFrame(i), x, y, 0);
  g_Grp->SpriteBlt(kSheetPzIcon, IconFrame(i), x, y, 0);
}

// A lock on the buttons of rule sets that cannot be played yet.
void DrawLocks(int count, bool classic, float dx) {
  for (int i = 0; i < count; ++i)
    if (!IsPuzzleAvailable(i + 1)) g_Grp->SpriteBlt(kSheetHome, 34, APP_WC + 226 + dx, MenuButtonY(i, classic) - 30, 0);
}

void GridArea(int* x, int* y, int* w, int* h) {
  if (g_bLandsCape) *x = APP_WC - 300, *y = 100, *w = 600, *h = APP_HEIGHT - 130;
  else *x = 70, *y = 296, *w = APP_WIDTH - 140, *h = 710;
}
}  // namespace

// ---- Stage mode --------------------------------------------------------------

void CTitle::CreateStageModeMenuButton() {
  for (int i = 0; i < kStageButtons; ++i) {
    const int id = 34 + i;
    controls.Create(kUIKindButton, id, APP_WC, MenuButtonY(i, false), 0, 0);
    // Enabled even while its rule set is missing: a tap answers with a toast.
    PuzzleButtonImages(controls, id, i);
  }
  controls.Create(kUIKindButton, 40, BackX(), BackY(), 0, 0);
  controls.SetImage(40, kSheetPop, 65);
}

void CTitle::DestroyStageModeMenuButton() {
  for (int id = 34; id <= 40; ++id) controls.Destroy(id);
}

void CTitle::CreateStageModeMenuScroll() {
  int x, y, w, h;
  GridArea(&x, &y, &w, &h);
  const float maxScroll = g_bLandsCape ? kGridScrollMaxLandscape : kGridScrollMaxPortrait;
  const bool fresh = controls.GetSlotIndex(49) < 0;
  const float keep = fresh ? 0 : controls.GetSlingPos(49, kUIAxisY);
  controls.Create(kUIKindButton, 50, BackX(), APP_HC + (g_bLandsCape ? -200 : -400), 0, 0);
  controls.SetImage(50, kSheetPop, 65);
  controls.Create(kUIKindSling, 49, x, y, w, h);
  controls.SetSlingDir(49, kUIAxisY);
  controls.SetSlingMin(49, kUIAxisY, 0);
  controls.SetSlingMax(49, kUIAxisY, maxScroll);
  const int last = g_FileManager ? g_FileManager->GetLastPlayStage(2, stagePuzzle) : 1;
  float start = fresh ? StageGridScrollStart(last, g_bLandsCape) : keep;
  BestStageReplaysKept(stagePuzzle, s_bestKept, kGridStages);
  if (start < -maxScroll) start = -maxScroll;
  controls.SetSlingPos(49, kUIAxisY, start);
}

void CTitle::DestroyStageModeMenuScroll() {
  controls.Destroy(49);
  controls.Destroy(50);
}

void CTitle::ProcSelectMainMenu() {
  if (timer < kSlideWait) {
    ++timer;
    return;
  }
  if (++anim[5] < kSlideSteps) return;
  anim[5] = kSlideSteps;
  CreateStageModeMenuButton();
  SetState(kTitleStageMenu);
}

void CTitle::ProcStageMenu() { ++timer; }

void CTitle::ProcBackMainMenu() {
  if (--anim[5] > 0) return;
  anim[5] = 0;
  menuMode = 0;
  CreateMainMenuButton();
  SetState(kTitleMenu);
}

void CTitle::ProcSelectStageModeStage() {
  if (timer < kSceneWait) {
    ++timer;
    return;
  }
  if (++anim[5] < kGridSlideSteps) return;
  anim[5] = kGridSlideSteps;
  SetState(kTitleStageList);
}

void CTitle::ProcStageModeStage() { ++timer; }

void CTitle::ProcBackStageModeMenu() {
  if (--anim[5] > 0) return;
  anim[5] = 0;
  DestroyStageModeMenuScroll();
  CreateStageModeMenuButton();
  SetState(kTitleStageMenu);
}

void CTitle::SelectStageModeStage(int stage) {
  if (stage < 1 || stage > kGridStages) return;
  if (!IsStageModeOpen(stagePuzzle, stage) || !IsPuzzleAvailable(stagePuzzle)) {
    // Locked entries answer alike in every menu.
    ShowNotice("This stage is locked");
    return;
  }
  // The grid is a scroll area, not buttons: the click is played here.
  if (g_Sound) g_Sound->Play(1, false);
  if (stagePuzzle == 6) {
    g_LoadMapCnt = kGridStages;  // built-in stages, no file
    g_TitleLoadedMap = 6;
  } else if (!EnsureMap(stagePuzzle) || stage > g_LoadMapCnt) {
    ShowNotice("This stage is not available");
    return;
  }
  NextMusicVariant();
  StartMatch(StageSetup(stagePuzzle, stage, LoadedStages()));
}

bool CTitle::StageReplayBadge(int stage, int* x, int* y, int* w, int* h) const {
  if (stage < 1 || stage > kGridStages || !s_bestKept[stage]) return false;
  if (g_ClearStageModeStage[(stagePuzzle - 1) * kStageModeBlock + stage] < 2) return false;
  if (!x) return true;
  // The cell's top right corner, where the grid draws it.
  const int col = (stage - 1) % kGridColumns, row = (stage - 1) / kGridColumns;
  const int left = g_bLandsCape ? kGridLeftLandscape : kGridLeftPortrait, top = g_bLandsCape ? 130 : 296;
  const float scroll = controls.GetSlotIndex(49) >= 0 ? controls.GetSlingPos(49, kUIAxisY) : 0;
  *x = left + kGridCellW * (col + 1) - kReplayBadgeSide - 4;
  *y = top + static_cast<int>(scroll) + kGridCellH * row + 4;
  *w = *h = kReplayBadgeSide;
  return true;
}

bool CTitle::StageReplayBadgeAt(int stage, int x, int y) const {
  int bx, by, bw, bh;
  // A finger is larger than the badge: a little slack around it.
  return StageReplayBadge(stage, &bx, &by, &bw, &bh) && x >= bx - 8 && x < bx + bw + 8 && y >= by - 8 &&
         y < by + bh + 8;
}

void CTitle::WatchStageReplay(int stage) {
  if (stage < 1 || stage > kGridStages || !IsPuzzleAvailable(stagePuzzle)) return;
  std::string why;
  if (g_Sound) g_Sound->Play(1, false);
  if (WatchReplayFile(BestStageReplayPath(stagePuzzle, stage), &why) != 0) {
    Trace("error", "\"what\": \"replay of stage %d: %s\"", stage, why.c_str());
    ShowNotice("This replay cannot be played");
  }
}

void CTitle::DrawStageModeMenuScene(float dx) {
  if (!g_Grp) return;
  g_Grp->SpriteBlt(kSheetHome, 24, APP_WC + dx, g_bLandsCape ? 60 : 200, 0);
  if (state == kTitleStageMenu && dx == 0) {
    controls.Draw();
  } else {
    for (int i = 0; i < kStageButtons; ++i)
      DrawPuzzleButton(i, APP_WC + dx, MenuButtonY(i, false), IsPuzzleAvailable(i + 1));
    g_Grp->SpriteBlt(kSheetPop, 65, BackX() + dx, BackY(), 0);
  }
  DrawLocks(kStageButtons, false, dx);
}

void CTitle::DrawStageModeSelectScene(float dx) {
  if (!g_Grp) return;
  int ax, ay, aw, ah;
  GridArea(&ax, &ay, &aw, &ah);
  if (g_bLandsCape) g_Grp->SpriteBlt(kSheetHome, 23, 640 + dx, 395, 0);
  else g_Grp->SpriteBlt(kSheetHome, 22, 360 + dx, 651, 0);
  const float scroll = controls.GetSlotIndex(49) >= 0 ? controls.GetSlingPos(49, kUIAxisY) : 0;
  // Cells start where the tap rule counts them from.
  const int left = g_bLandsCape ? kGridLeftLandscape : kGridLeftPortrait, top = g_bLandsCape ? 130 : 296;
  g_Grp->SetClip(ax + static_cast<int>(dx), ay, aw, ah);
  for (int s = 1; s <= kGridStages; ++s) {
    const int col = (s - 1) % kGridColumns, row = (s - 1) / kGridColumns;
    const float x = left + kGridCellW * col + kGridCellW / 2.0f + dx;
    const float y = top + scroll + kGridCellH * row + kGridCellH / 2.0f;
    if (y < ay - 70 || y > ay + ah + 70) continue;
    const int st = g_ClearStageModeStage[(stagePuzzle - 1) * kStageModeBlock + s];
    g_Grp->SpriteBlt(kSheetHome, st == 0 ? 17 : st == 1 ? 18 : 19, x, y, 0);
    if (st == 0) {
      // The number stays readable under the lock, dimmed, so the player can
      // tell how far away a locked stage is.
      g_Grp->DrawImageNumber(5, s, x, y - 12, 1, kLockedNumberAlpha);
      g_Grp->SpriteBlt3(kSheetHome, 34, x + 30, y + 28, 0.7f, 0.7f);
      continue;
    }
    g_Grp->DrawImageNumber(5, s, x, y - 12, 1);
    if (st >= 2)
      for (int k = 0; k < 3; ++k) g_Grp->SpriteBlt(kSheetHome, k < st - 2 ? 20 : 21, x - 32 + 32 * k, y + 32, 0);
    int bx, by, bw, bh;
    if (StageReplayBadge(s, &bx, &by, &bw, &bh))
      g_Grp->SpriteBlt(kSheetPop, kReplayBadgeFrame, bx + bw / 2 + dx, by + bh / 2, 0);
  }
  g_Grp->EndClip();
  // Header: the rule set's plate with its icon in the plate's middle socket
  // (the plate alone leaves a hole between name and hint).
  const float headY = g_bLandsCape ? 55.0f : 240.0f;
  if (stagePuzzle >= 1 && stagePuzzle <= kPuzzleTypes)
    g_Grp->SpriteBlt(kSheetHome, PlateFrame(stagePuzzle - 1), APP_WC + dx, headY, 0);
  if (stagePuzzle >= 1 && stagePuzzle <= kPuzzleTypes)
    g_Grp->SpriteBlt3(kSheetPzIcon, stagePuzzle - 1, APP_WC + dx, headY, 0.7f, 0.7f);
  if (state == kTitleStageList && dx == 0) controls.Draw();
  else g_Grp->SpriteBlt(kSheetPop, 65, BackX() + dx, APP_HC + (g_bLandsCape ? -200 : -400), 0);
}

// ---- Classic mode --------------------------------------------------------------

void CTitle::CreateClassicMenuButton() {
  for (int i = 0; i < kClassicButtons; ++i) {
    const int id = 41 + i;
    controls.Create(kUIKindButton, id, APP_WC, MenuButtonY(i, true), 0, 0);
    PuzzleButtonImages(controls, id, i);
  }
  controls.Create(kUIKindButton, 46, BackX(), BackY(), 0, 0);
  controls.SetImage(46, kSheetPop, 65);
}

void CTitle::DestroyClassicMenuButton() {
  for (int id = 41; id <= 46; ++id) controls.Destroy(id);
}

void CTitle::ProcSelectClassic() {
  if (timer < kSceneWait) {
    ++timer;
    return;
  }
  if (++anim[5] < kSlideSteps) return;
  anim[5] = kSlideSteps;
  CreateClassicMenuButton();
  SetState(kTitleClassic);
}

void CTitle::ProcClassic() { ++timer; }

void CTitle::ProcBackClassic() {
  if (--anim[5] > 0) return;
  anim[5] = 0;
  menuMode = 0;
  CreateMainMenuButton();
  SetState(kTitleMenu);
}

void CTitle::DrawClassicScene(float dx) {
  if (!g_Grp) return;
  g_Grp->SpriteBlt(kSheetHome, 25, APP_WC + dx, g_bLandsCape ? 60 : 200, 0);
  if (state == kTitleClassic && dx == 0) {
    controls.Draw();
  } else {
    for (int i = 0; i < kClassicButtons; ++i)
      DrawPuzzleButton(i, APP_WC + dx, MenuButtonY(i, true), IsPuzzleAvailable(i + 1));
    g_Grp->SpriteBlt(kSheetPop, 65, BackX() + dx, BackY(), 0);
  }
  DrawLocks(kClassicButtons, true, dx);
}

// ---- Versus mode ----------------------------------------------------------------

void CTitle::CreateLevel() {
  levelSelectShown = true;
  for (int k = 0; k < 4; ++k) {
    const int id = 74 + k;
    overlay.Create(kUIKindButton, id, APP_WC, APP_HC - 30 * k, 0, 0);
    overlay.SetImage(id, kSheetHome, 1 + k);
    overlay.SetSecondImage(id, 52, k);
  }
  overlay.Create(kUIKindButton, 78, APP_WC - 80, APP_HC + 20, 0, 0);
  overlay.SetImage(78, kSheetPop, 9);
  // Two people on this machine: under the panel in portrait, beside its
  // last level in landscape.
  overlay.Create(kUIKindButton, kVersusTwoPlayersButton, APP_WC + (g_bLandsCape ? 470 : 0),
                 APP_HC + (g_bLandsCape ? 235 : 380), 0, 0);
  overlay.SetImage(kVersusTwoPlayersButton, kSheetPop, kTwoPlayersFrame);
}

void CTitle::DestroyLevel() {
  levelSelectShown = false;
  for (int id = 74; id <= 78; ++id) overlay.Destroy(id);
  overlay.Destroy(kVersusTwoPlayersButton);
}

void CTitle::DrawLevelSelect() {
  if (!g_Grp) return;
  g_Grp->FillRectAlpha(0, 0, APP_WIDTH, APP_HEIGHT, 0, 0, 0, 175);
  g_Grp->SpriteBlt(kSheetPlate2, 0, APP_WC, APP_HC, 0);
  for (int id = 74; id <= 78; ++id) overlay.Draw(id, 1);
  overlay.Draw(kVersusTwoPlayersButton, 1);
}

void CTitle::CreateVersusButton() {
  controls.Create(kUIKindButton, 51, APP_WC + (g_bLandsCape ? 580 : 300),
                  APP_HC + (g_bLandsCape ? -300 : -460), 0, 0);
  controls.SetImage(51, kSheetPop, 65);
  controls.Create(kUIKindButton, 52, APP_WC + (g_bLandsCape ? 450 : 0), APP_HC + 220, 0, 0);
  controls.SetImage(52, kSheetPop, 49);
  controls.SetEnable(52, false);
}

void CTitle::DestroyVersusButton() {
  controls.Destroy(51);
  controls.Destroy(52);
}

void CTitle::EnterVersus(bool fromMatch) {
  menuMode = 4;
  g_SelectGameMode = kModeVersus;
  vsPuzzle = fromMatch ? g_SelectPlayer : g_UserSelectPuzzleIdx;
  if (vsPuzzle < 0 || vsPuzzle >= kVersusPuzzles) vsPuzzle = 0;
  anim[12] = rand() % kPartners;
  anim[13] = -1;
  subTimer = 0;
  rouletteChar = roulettePuzzle = rouletteWait = 0;
  EnsureMap(kMapVersus);
  int candidates[kVersusStages];
  const int n = VersusCandidates(g_GetGame, candidates);
  g_SelectStage = candidates[rand() % n];
  vsPuzzle = FitVersusPuzzle(g_SelectStage, vsPuzzle, g_GetGame);
  if (VersusTwoPlayers()) FitSecondVersusPuzzle(g_SelectStage, g_GetGame);
  if (g_SelectStage <= g_LoadMapCnt && g_MainGameUICtrl && g_PuzzleDataCtrl) {
    g_PuzzleDataCtrl->FreePuzzleData(&g_MainGameUICtrl->stage);
    g_PuzzleDataCtrl->CopyData(&g_MainGameUICtrl->stage, &g_LoadMapData[g_SelectStage - 1]);
  }
  Trace("versus", "\"stage\": %d, \"puzzle\": %d", g_SelectStage, vsPuzzle);
}

void CTitle::PickVersusPuzzle(int i) {
  if (i < 0 || !VersusPuzzleAllowed(g_SelectStage, i, g_GetGame)) return;
  vsPuzzle = i;
  if (g_Sound) g_Sound->Play(1, false);
}

bool CTitle::VersusStartAllowed() const {
  return anim[13] >= 0 && IsPuzzleAvailable(vsPuzzle + 1) && IsPuzzleAvailable(anim[13] + 1) &&
         g_SelectStage >= 1 && g_SelectStage <= g_LoadMapCnt;
}

void CTitle::StartVersus() {
  if (!VersusStartAllowed()) return;
  NextMusicVariant();
  MatchSetup setup = VersusSetup(vsPuzzle + 1, anim[13] + 1, g_PvpLevel, g_SelectStage, anim[12]);
  setup.twoPlayers = VersusTwoPlayers();
  StartMatch(setup);
}

void CTitle::StepSecondPuzzle(int step) {
  if (!VersusTwoPlayers() || state != kTitleVersus) return;
  const int p = StepSecondVersusPuzzle(g_SelectStage, step, g_GetGame);
  // Before the draw ends the roulette still runs; the pick shows when it stops.
  if (anim[13] >= 0) anim[13] = p;
  if (g_Sound) g_Sound->Play(1, false);
}

bool CTitle::SecondPlayerKey(const char* name) {
  if (!VersusTwoPlayers() || state != kTitleVersus) return false;
  switch (TwoPlayerKeyBoard(name)) {
    case 1: break;
    default: return false;
  }
  if (KeyNamed(name, "A")) StepSecondPuzzle(-1);
  else if (KeyNamed(name, "D")) StepSecondPuzzle(1);
  // Player 2's others step the scene's focus (their pad can start the match).
  else return false;
  return true;
}

void CTitle::ProcSelectVSMode() {
  if (timer < kSceneWait) {
    ++timer;
    return;
  }
  if (++anim[5] < kSlideSteps) return;
  anim[5] = kSlideSteps;
  CreateVersusButton();
  SetState(kTitleVersus);
}

void CTitle::ProcVSMode() {
  constexpr int kEnd = FIXFRAME * 11 + kVersusCountdownStart;
  // A draw that cannot be played yet waits before the countdown (until the
  // player picks a playable puzzle): counting down to a match that never
  // starts left the player stuck on a 0.
  if (subTimer >= kVersusCountdownStart - 1 && !VersusStartAllowed()) {
    subTimer = kVersusCountdownStart - 1;
    notice = "This match needs a puzzle that is coming soon";
    noticeTimer = 2;
  } else if (subTimer < kEnd) {
    ++subTimer;
  }
  // The faces cycle slower and slower as the draw nears its end.
  if (subTimer < 400 && ++rouletteWait >= (subTimer % 200) / 10 + 2) {
    rouletteWait = 0;
    if (subTimer < 200) rouletteChar = (rouletteChar + 1) % kPartners;
    else roulettePuzzle = (roulettePuzzle + 1) % kVersusPuzzles;
  }
  if (subTimer == 199) anim[12] = rand() % kPartners;
  if (subTimer == 399) {
    anim[13] = VersusOpponentPuzzle(g_SelectStage, rand());
    // With two players the draw stops on player 2's own pick (the random
    // number is still drawn, so the rest of the draw stays the same).
    if (VersusTwoPlayers()) anim[13] = FitSecondVersusPuzzle(g_SelectStage, g_GetGame);
    // Until more engines exist an unplayable draw falls back to the
    // falling tetrominoes where the stage allows them.
    if (!IsPuzzleAvailable(anim[13] + 1) && !(g_SelectStage == 8 || g_SelectStage == 9))
      anim[13] = 0;
  }
  const bool canStart = subTimer > 400 && VersusStartAllowed();
  if (controls.GetEnable(52) != canStart) controls.SetEnable(52, canStart);
  if (subTimer == 401 && !VersusStartAllowed()) {
    notice = "This match needs a puzzle that is coming soon";
    noticeTimer = FIXFRAME * 3;
  }
  if (subTimer >= kEnd) StartVersus();
}

void CTitle::ProcBackVSMode() {
  if (--anim[5] > 0) return;
  anim[5] = 0;
  DestroyVersusButton();
  menuMode = 0;
  CreateMainMenuButton();
  SetState(kTitleMenu);
}

void CTitle::DrawMission(int x, int y) {
  if (!g_Font || !g_MainGameUICtrl) return;
  const _STAGEDATA& st = g_MainGameUICtrl->stage;
  char text[80];
  switch (st.missionKind[0] == 6 ? st.missionKind[1] : -1) {
    case 0: std::snprintf(text, sizeof text, "Fill up your rival's board!"); break;
    case 1: std::snprintf(text, sizeof text, "Race: clear %d lines first!", st.missionB[1]); break;
    case 2: std::snprintf(text, sizeof text, "Race: score %d first!", st.missionA[1]); break;
    default: std::snprintf(text, sizeof text, "Beat your rival!"); break;
  }
  // A mission board like the match's: a framed cream plate with the stage
  // on a header strip, the mission's icon and its line.
  const int left = x - 280, top = y - 74, w = 560, h = 112;  // clear of GO below
  g_Grp->FillRectAlpha(left + 4, top + 6, w, h, 30, 20, 60, 90);     // shadow
  g_Grp->FillRectAlpha(left - 4, top - 4, w + 8, h + 8, 90, 60, 130, 255);  // rim
  g_Grp->FillRectAlpha(left, top, w, h, 255, 248, 236, 255);           // body
  g_Grp->FillRectAlpha(left, top, w, 40, 240, 120, 150, 255);          // header strip
  g_Grp->FillRectAlpha(left, top, w, 4, 255, 255, 255, 90);            // top light
  char head[32];
  std::snprintf(head, sizeof head, "STAGE %d", g_SelectStage);
  g_Font->SetSize(26);
  g_Font->DrawText(head, x, top + 30, 1, 255, 255, 255, 255);
  const int kind = st.missionKind[0] == 6 ? st.missionKind[1] : -1;
  const int icon = kind == 1 ? 42 : kind == 2 ? 43 : 45;  // lines, score, versus
  g_Grp->SpriteBlt3(kSheetPop, icon, left + 56, top + 76, 0.8f, 0.8f, 255, 0, 0, 0);
  g_Font->SetSize(26);
  g_Font->DrawText(text, x + 30, top + 86, 1, 70, 50, 90, 255);
}

void CTitle::DrawVSModeScene(float dx) {
  if (!g_Grp) return;
  const bool land = g_bLandsCape;
  g_Grp->SpriteBlt(kSheetHome, 26, APP_WC + dx, land ? 60 : 200, 0);
  const float cy = land ? 300.0f : 470.0f;
  const float side = land ? 420.0f : 220.0f;
  const int me = g_SelectPlayer >= 0 && g_SelectPlayer < kPartners ? g_SelectPlayer : 0;
  g_Grp->SpriteBlt(kSheetSelect, me + 1, APP_WC - side + dx, cy, 0);
  const int opp = subTimer < 200 ? rouletteChar : anim[12];
  g_Grp->SpriteBlt(kSheetSelect, opp + 1, APP_WC + side + dx, cy, 0);
  g_Grp->SpriteBlt(kSheetHome, 28, APP_WC + dx, cy, 0);
  g_Grp->SpriteBlt3(kSheetPzIcon, vsPuzzle, APP_WC - side + dx, cy + 150, 0.8f, 0.8f);
  if (subTimer < 200) g_Grp->SpriteBlt(kSheetHome, 29, APP_WC + side + dx, cy + 150, 0);
  else if (anim[13] < 0) g_Grp->SpriteBlt3(kSheetPzIcon, roulettePuzzle, APP_WC + side + dx, cy + 150, 0.8f, 0.8f);
  else g_Grp->SpriteBlt3(kSheetPzIcon, anim[13], APP_WC + side + dx, cy + 150, 0.8f, 0.8f);
  DrawMission(static_cast<int>(APP_WC + dx), land ? 520 : 760);
  if (VersusTwoPlayers() && g_Font) {
    // Who is who, and how player 2 picks: their keys or a tap on their puzzle.
    g_Font->SetSize(28);
    g_Font->DrawText("PLAYER 1", APP_WC - side + dx, cy - 150, 1, 90, 50, 130, 255);
    g_Font->DrawText("PLAYER 2", APP_WC + side + dx, cy - 150, 1, 90, 50, 130, 255);
    g_Font->SetSize(20);
    g_Font->DrawText("A / D or tap your puzzle", APP_WC + side + dx, cy - 120, 1, 90, 50, 130, 255);
  }

  // The row of the player's puzzles; the ones the stage forbids are greyed.
  for (int i = 0; i < kVersusPuzzles; ++i) {
    int l, t, w, h;
    VersusIconBox(i, land, &l, &t, &w, &h);
    const float x = l + w / 2.0f + dx, y = t + h / 2.0f;
    const bool ok = VersusPuzzleAllowed(g_SelectStage, i, g_GetGame);
    // The chosen puzzle gets a round halo: its own icon, larger and lit
    // to white, behind it.
    if (i == vsPuzzle)
      g_Grp->SpriteBlt3(kSheetPzIcon, i, x, y, 1.25f, 1.25f, 230, kTintMode, 255, 0);
    g_Grp->SpriteBlt2(kSheetPzIcon, i, x, y, ok ? 255 : 200, ok ? 0 : kGreyMode, 0, 0);
  }

  // Countdown: one number a second, zooming in and fading in.
  if (subTimer >= kVersusCountdownStart) {
    const int t = subTimer - kVersusCountdownStart;
    const int n = 10 - t / FIXFRAME;
    if (n >= 0) {
      const float k = static_cast<float>(t % FIXFRAME) / FIXFRAME;
      float scale = 2.5f - 1.5f * k * 3;
      if (scale < 1) scale = 1;
      int alpha = static_cast<int>(255 * k * 3);
      if (alpha > 255) alpha = 255;
      g_Grp->SpriteBlt(kSheetHome, 35, APP_WC + dx, cy, 0);
      // The digits are drawn about their centres while the centring counts
      // whole advances: half an advance to the right keeps the zoom on the
      // badge's centre.
      g_Grp->DrawImageNumber(9, n, APP_WC + dx + kCountdownAdvance * scale / 2, cy, alpha, 0, 0, scale,
                             scale, 1);
    }
  }
  if (state == kTitleVersus && dx == 0) controls.Draw();
}

// ---- Control messages of the mode menus ------------------------------------------

void CTitle::OnModeControl(int id) {
  if (id >= 34 && id <= 39 && state == kTitleStageMenu) {
    if (!IsPuzzleAvailable(id - 33)) {
      ShowNotice("This puzzle is coming soon");
      return;
    }
    stagePuzzle = id - 33;
    DestroyStageModeMenuButton();
    CreateStageModeMenuScroll();
    anim[5] = 0;
    SetState(kTitleToStageList);
  } else if (id == 40 && state == kTitleStageMenu) {
    DestroyStageModeMenuButton();
    anim[5] = kSlideSteps;
    SetState(kTitleStageMenuBack);
  } else if (id == 50 && state == kTitleStageList) {
    anim[5] = kGridSlideSteps;
    SetState(kTitleStageListBack);
  } else if (id >= 41 && id <= 45 && state == kTitleClassic) {
    if (!IsPuzzleAvailable(id - 40)) {
      ShowNotice("This puzzle is coming soon");
      return;
    }
    NextMusicVariant();
    StartMatch(ClassicSetup(id - 40));
  } else if (id == 46 && state == kTitleClassic) {
    DestroyClassicMenuButton();
    anim[5] = kSlideSteps;
    SetState(kTitleClassicBack);
  } else if (id == kVersusTwoPlayersButton && levelSelectShown && !g_bLandsCape && !KeysAtHand()) {
    // Touch only: two players' buttons need the halves of a sideways screen.
    ShowNotice("Turn the screen sideways for two players");
  } else if (((id >= 74 && id <= 77) || id == kVersusTwoPlayersButton) && levelSelectShown) {
    // "2 PLAYERS" keeps NORMAL's stage settings; no computer reads them.
    SetVersusTwoPlayers(id == kVersusTwoPlayersButton);
    g_PvpLevel = id == kVersusTwoPlayersButton ? kTwoPlayerLevel : id - 73;
    DestroyLevel();
    if (g_SelectGameMode != kModeVersus) g_SelectGameType = 0;
    DestroyMainMenuButton();
    EnterVersus(false);
    anim[5] = 0;
    SetState(kTitleToVersus);
  } else if (id == 78) {
    DestroyLevel();
  } else if (id == 51 && state == kTitleVersus) {
    g_SelectGameMode = 0;
    controls.SetEnable(52, false);
    anim[5] = kSlideSteps;
    SetState(kTitleVersusBack);
  } else if (id == 52 && state == kTitleVersus && subTimer > 400) {
    StartVersus();
  }
}
