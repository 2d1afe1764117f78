// Match windows of CGameMainUI, drawn plainly with panels and text: the
// mission popup, the ready and go banners, the clear and win results and the
// game-over and lose windows, with their buttons (control messages 0 to
// g_Proc), the tip flag, the effects on top of the boards and block sheets.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/app_globals.h"
#include "app/process.h"
#include "app/trace.h"
#include "match/game_main_ui.h"
#include "media/font.h"
#include "media/graphics.h"
#include "media/sound.h"
#include "save/file_manager.h"

extern CFileManager* g_FileManager;

namespace {

constexpr int kReadyFrames = 85;
constexpr int kGoFrames = 61;
constexpr int kResultButtonsFrame = 32;
constexpr int kResultEndFrame = 101;
constexpr int kButtonW = 160, kButtonH = 70;
constexpr int kLastStageModeStage = 100;
constexpr int kLastStoryStage = 300;

void PlaySound(int slot, bool loop) {
  if (g_Sound) g_Sound->Play(slot, loop);
}

const char* ButtonLabel(int id) {
  switch (id) {
    case 11: return "Start";
    case 13: return "Tip";
    case 14: return "Close";
    case 15: return "<";
    case 16: return ">";
    case 17: return "Title";
    case 18: return "Retry";
    case 19: return g_SelectGameMode == kModeVersus ? "Versus" : "Next";
    case 20:
      if (g_SelectGameMode == kModeVersus) return "Versus";
      return g_bVideoContinue ? "Continue (video)" : "Continue (10 gems)";
  }
  return "";
}

// One line describing mission slot `slot` of `s`, empty for an empty slot.
void MissionText(const _STAGEDATA& s, int slot, char* out, int size) {
  const int a = s.missionA[slot], b = s.missionB[slot];
  switch (s.missionKind[slot]) {
    case 1: snprintf(out, size, "Clear %d at once, %d times", a, b); break;
    case 2: snprintf(out, size, "Reach %d points", a); break;
    case 3: snprintf(out, size, "Make a %d-combo %d times", a, b); break;
    case 4: snprintf(out, size, "Clear %d blocks of colour %d", b, a); break;
    case 6: snprintf(out, size, "Beat your opponent"); break;
    case 7: snprintf(out, size, "Clear %d special blocks", a); break;
    case 8: snprintf(out, size, "Place by rotating last (%d), %d times", a, b); break;
    case 10: snprintf(out, size, "Clear %d in total", a); break;
    case 12: snprintf(out, size, "Final level"); break;
    default: out[0] = 0; break;
  }
}

// A colour mission on the rule set's special colour counts as kind 7 when
// the tip decides whether the two slots need two pages.
int TipKind(const _STAGEDATA& s, int slot) {
  const int kind = s.missionKind[slot];
  if (kind != 4) return kind;
  const int a = s.missionA[slot];
  const bool special = ((s.puzzleType == kPuzzlePuyo || s.puzzleType == kPuzzleHexa) && a == 8) ||
                       (s.puzzleType == kPuzzleMagicDrop && a == 11);
  return special ? 7 : kind;
}

void Text(const char* text, int x, int y, int size, int r, int g, int b) {
  if (!g_Font) return;
  g_Font->SetSize(size);
  g_Font->DrawText(text, static_cast<float>(x), static_cast<float>(y), 1, r, g, b, 255);
}

}  // namespace

void CGameMainUI::AddButton(int id, int x, int y) {
  RemoveButtons(id, id);
  for (WindowButton& b : button) {
    if (b.id >= 0) continue;
    b = {id, x, y, kButtonW, kButtonH};
    return;
  }
}

void CGameMainUI::RemoveButtons(int firstId, int lastId) {
  for (WindowButton& b : button) {
    if (b.id >= firstId && b.id <= lastId) b.id = -1;
  }
  pressedButton = -1;
}

int CGameMainUI::FindButton(int x, int y) const {
  for (const WindowButton& b : button) {
    if (b.id < 0) continue;
    if (x >= b.x - b.w / 2 && x < b.x + b.w / 2 && y >= b.y - b.h / 2 && y < b.y + b.h / 2) {
      return b.id;
    }
  }
  return -1;
}

// Positions follow from which buttons exist, so an orientation change only
// has to run this again.
void CGameMainUI::WindowLayout() {
  int results = 0;
  for (const WindowButton& b : button) results += b.id >= 17 && b.id <= 20;
  // 180 apart, centred: three at -180, 0, +180, two at -90, +90.
  int x = APP_WC - (results - 1) * 90;
  for (int id = 17; id <= 20; ++id) {
    for (WindowButton& b : button) {
      if (b.id != id) continue;
      b.x = x;
      b.y = APP_HC + 220;
      x += 180;
    }
  }
  for (WindowButton& b : button) {
    switch (b.id) {
      case 11:
        b.x = g_bLandsCape ? APP_WC + 480 : APP_WC;
        b.y = g_bLandsCape ? APP_HC + 250 : APP_HC + 380;
        break;
      case 13: b.x = APP_WC, b.y = APP_HC + 150; break;
      case 14: b.x = APP_WC, b.y = APP_HC + 25; break;
      case 15: b.x = APP_WC + 100, b.y = APP_HC + 250; break;
      case 16: b.x = APP_WC - 100, b.y = APP_HC + 250; break;
    }
  }
}

void CGameMainUI::LandScapeCtrl() { WindowLayout(); }

void CGameMainUI::Create(int type, int value) {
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
  windowType = type;
  windowTimer = 0;
  windowValue = value;
  Trace("window", "\"type\": %d", type);
  switch (type) {
    case kWindowMission: {
      PlaySound(6, false);
      const bool story = g_SelectGameMode == kModeStory || g_SelectGameMode == kModeStage;
      tipPages = story && stage.missionKind[1] != 0 && TipKind(stage, 1) != TipKind(stage, 0) ? 2 : 1;
      tipPage = 0;
      AddButton(11, 0, 0);
      AddButton(13, 0, 0);
      break;
    }
    case kWindowReady: PlaySound(10, false); break;
    case kWindowGo: PlaySound(11, false); break;
    case kWindowClear:
    case kWindowWin:
      if (g_Sound) g_Sound->Stop(0);
      PlaySound(8, false);
      g_SoundLoadPt = (g_SoundLoadPt + 1) % 5;
      break;
    case kWindowGameOver:
    case kWindowLose:
      if (g_Sound) g_Sound->Stop(0);
      PlaySound(9, false);
      if (g_SelectGameMode == kModeClassic && g_Proc) {
        const int64_t score = g_Proc->SendMess(19, 0, 0, 0);
        int64_t& best = g_ClassicHigheScore[kModeClassic - 1];
        if (score > best) {
          best = score;
          newRecord = true;
          if (g_FileManager) g_FileManager->SaveData();
        }
      }
      break;
  }
  WindowLayout();
}

void CGameMainUI::Destroy() {
  windowType = kWindowNone;
  windowTimer = 0;
  RemoveButtons(11, 16);
  tipShown = false;
}

void CGameMainUI::DestroyResultButton() { RemoveButtons(17, 20); }

void CGameMainUI::CreateTip() {
  tipShown = true;
  g_ProcTimer = 0;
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
}

// The level rewards of the last AddExp, applied once (entry 0 is the
// experience itself, already counted) and saved.
void CGameMainUI::ApplyRewards() {
  if (rewardShown >= rewardCount) return;
  for (int i = 1; i < rewardCount && i < kRewardEntries; ++i) {
    const int n = rewardAmount[i];
    switch (rewardKind[i]) {
      case 2: g_HexaItemCnt += n; break;
      case 3: g_PuyoItemCnt += n; break;
      case 4: case 5: case 6: g_EightItemCnt[rewardKind[i] - 4] += n; break;
      case 7: g_Gem += n; break;
      case 8:
        for (int type = kPuzzleTetris; type <= kPuzzleEightEight; ++type) {
          g_SkinBuyInfo[(type - 1) * kSkinRecordSize + 1] = 1;
        }
        break;
    }
  }
  const bool any = rewardCount > 1;
  rewardShown = rewardCount;
  if (any && g_FileManager) g_FileManager->SaveItem();
}

void CGameMainUI::ProcessPopUP() {
  if (!isWindow()) return;
  ++windowTimer;
  switch (windowType) {
    case kWindowReady:
      if (windowTimer >= kReadyFrames) Create(kWindowGo, 0);
      break;
    case kWindowGo:
      if (windowTimer >= kGoFrames) {
        Destroy();
        PlaySound(0, true);
      }
      break;
    case kWindowClear:
    case kWindowWin:
      if (shownExp < g_UserExp) {
        shownExp += expStep > 0 ? expStep : g_UserExp - shownExp;
        if (shownExp > g_UserExp) shownExp = static_cast<float>(g_UserExp);
        while (shownLevel < g_UserLv && shownExp >= GetLevelExp(shownLevel)) ++shownLevel;
      }
      if (windowTimer == kResultButtonsFrame) {
        ApplyRewards();
        const bool last = (g_SelectGameMode == kModeStage && g_SelectStage >= kLastStageModeStage) ||
                          (g_SelectGameMode == kModeStory && g_SelectStage >= kLastStoryStage);
        AddButton(17, 0, 0);
        AddButton(18, 0, 0);
        if (!last && !resultButtonsOnlyTitle) AddButton(19, 0, 0);
        WindowLayout();
      }
      if (windowTimer > kResultEndFrame) windowTimer = kResultEndFrame;
      break;
  }
}

int CGameMainUI::TouchIn(int x, int y) {
  if (!isWindow()) return 0;
  const int id = FindButton(x, y);
  if (windowType == kWindowMission) {
    if (tipShown) {
      if (id >= 14 && id <= 16) pressedButton = id;
      return 1;
    }
    if (id >= 0) {
      pressedButton = id;
      return 1;
    }
    // A touch anywhere else on the mission popup starts play.
    Create(kWindowReady, 0);
    return 1;
  }
  if (windowType >= kWindowClear && id >= 0) {
    pressedButton = id;
    return 1;
  }
  return 0;
}

int CGameMainUI::TouchMove(int x, int y) {
  if (pressedButton < 0) return 0;
  // Sliding off a button cancels it.
  if (FindButton(x, y) != pressedButton) pressedButton = -1;
  return 1;
}

int CGameMainUI::TouchOut(int x, int y) {
  if (pressedButton < 0) return 0;
  const int id = pressedButton;
  pressedButton = -1;
  if (FindButton(x, y) == id && g_Proc) g_Proc->SendMess(0, id, 0, 0);
  return 1;
}

void CGameMainUI::LoadBlockImage(int puzzleType, int skin, bool reload, int board) {
  static const char* const kBlockNames[] = {"b_tetris", "b_puyo", "b_hexa", "b_magic", "b_8x8"};
  if (puzzleType < kPuzzleTetris || puzzleType > kPuzzleEightEight || (board != 0 && board != 1)) {
    return;
  }
  (void)reload;  // the sheet is loaded afresh either way
  if (board == 1) skin = rand() % kSkinsPerPuzzle;
  if (skin < 0 || skin >= kSkinsPerPuzzle) skin = 0;
  const char* base = kBlockNames[puzzleType - 1];
  char name[32];
  if (skin == 0) snprintf(name, sizeof name, "%s", base);
  else snprintf(name, sizeof name, "%s_0%d", base, skin);
  if (g_Grp) g_Grp->LoadSprite(11 + 2 * puzzleType + 10 * board, name, base);
}

void CGameMainUI::DrawEffect() {
  if (!g_Grp) return;
  for (const _EFFECTDATA& e : effect) {
    switch (e.kind) {
      case kEffectAttack: {
        const int r = 14 + (e.frames % 8);
        g_Grp->FillRect(e.x - r, e.y - r, 2 * r, 2 * r, 255, 120 + (e.frames * 10) % 120, 40, 230);
        break;
      }
      case kEffectLevelUp: {
        char t[32];
        snprintf(t, sizeof t, "LEVEL %d", e.amount);
        Text(t, APP_WC, APP_HC - 200 - (e.step < 20 ? e.step * 10 : 200), 48, 255, 220, 40);
        break;
      }
      case kEffectCutIn:
        Text("ATTACK!", e.amount == 1 ? APP_WC - 150 : APP_WC + 150, APP_HC - 300, 40, 255, 60, 60);
        break;
    }
  }
}

void CGameMainUI::Draw(_GAMEVALUE* player, _GAMEVALUE* opponent) {
  if (!g_Grp || !player) return;
  char line[96];
  const int left = g_bLandsCape ? 40 : 20;
  int y = g_bLandsCape ? 40 : 30;
  if (!isRaceStage()) {
    const int secs = g_GameTimer / FIXFRAME;
    snprintf(line, sizeof line, "SCORE %06d  %02d:%02d:%02d", player->score(), secs / 3600 % 100,
             secs / 60 % 60, secs % 60);
    if (g_Font) g_Font->SetSize(28);
    if (g_Font) g_Font->DrawText(line, static_cast<float>(left), static_cast<float>(y), 0, 255, 255, 255, 255);
    y += 36;
  }
  for (int slot = 0; slot < kMissionSlots; ++slot) {
    const int kind = stage.missionKind[slot];
    if (kind == 0 && g_SelectGameMode != kModeClassic) continue;
    if (kind == 6) continue;
    char what[64];
    MissionText(stage, slot, what, sizeof what);
    const int64_t info = GetMissionPlayDisplayInfo(slot, player);
    const int bar = static_cast<int>(info >> 32);
    if (kind == 0) snprintf(line, sizeof line, "LEVEL %d", classicLevel);
    else snprintf(line, sizeof line, "%s: %d%s", what, static_cast<int32_t>(info),
                  GetMissionState(player, slot) ? " OK" : "");
    if (g_Font) g_Font->DrawText(line, static_cast<float>(left), static_cast<float>(y), 0, 255, 255, 255, 255);
    g_Grp->FillRect(left, y + 32, 122, 8, 60, 60, 60, 255);
    g_Grp->FillRect(left, y + 32, bar, 8, 80, 220, 80, 255);
    y += 48;
    if (opponent && isRaceStage()) {
      snprintf(line, sizeof line, "CPU: %d", static_cast<int32_t>(GetMissionPvpInfo(slot, opponent)));
      if (g_Font) g_Font->DrawText(line, static_cast<float>(left), static_cast<float>(y), 0, 255, 200, 200, 255);
      y += 36;
    }
  }
  // Pending damage of each board, one square an icon of the gauge.
  for (int board = 0; board < 2; ++board) {
    const _GAMEVALUE* v = board == 0 ? player : opponent;
    if (!v) continue;
    const int pending = v->v[kGvDamagePending];
    const int icons = pending > kGaugeMaxIcons ? 1 : pending;
    for (int k = 0; k < icons && k < kGaugeIcons; ++k) {
      g_Grp->FillRect(static_cast<int>(gaugeX[board][k]) - 12, g_bLandsCape ? 8 : 58, 24, 24, 220, 40, 40, 255);
    }
    if (pending > kGaugeMaxIcons && g_Font) {
      snprintf(line, sizeof line, "x%d", pending);
      g_Font->DrawText(line, gaugeX[board][0] + 16, g_bLandsCape ? 8.0f : 58.0f, 0, 255, 80, 80, 255);
    }
  }
}

void CGameMainUI::DrawPopUP() {
  if (!isWindow() || !g_Grp) return;
  char line[96];
  const int wc = APP_WC, hc = APP_HC;
  switch (windowType) {
    case kWindowReady:
      Text("READY", wc, hc, 72, 255, 255, 255);
      return;
    case kWindowGo:
      Text("GO!", wc, hc, 96, 255, 230, 60);
      return;
  }
  g_Grp->FillRectAlpha(0, 0, APP_WIDTH, APP_HEIGHT, 0, 0, 0, 150);
  g_Grp->FillRect(wc - 300, hc - 280, 600, 560, 245, 245, 250, 255);
  g_Grp->DrawRect(wc - 300, hc - 280, 600, 560, 40, 40, 90);
  switch (windowType) {
    case kWindowMission: {
      if (stage.stageSubNo != 0) snprintf(line, sizeof line, "STAGE %d-%d", stage.stageNo, stage.stageSubNo);
      else snprintf(line, sizeof line, "STAGE %d", stage.stageNo);
      Text(line, wc, hc - 220, 44, 30, 30, 80);
      int y = hc - 120;
      for (int slot = 0; slot < kMissionSlots; ++slot) {
        MissionText(stage, slot, line, sizeof line);
        if (!line[0]) continue;
        Text(line, wc, y, 30, 0, 0, 0);
        y += 60;
      }
      if (tipShown) {
        snprintf(line, sizeof line, "Tip page %d/%d", tipPage + 1, tipPages);
        Text(line, wc, hc + 100, 28, 0, 0, 0);
      }
      break;
    }
    case kWindowClear:
    case kWindowWin: {
      Text(windowType == kWindowWin ? "YOU WIN" : "STAGE CLEAR", wc, hc - 220, 48, 30, 120, 30);
      for (int star = 3; star >= 1; --star) {
        snprintf(line, sizeof line, "%s %s", starResult >= star ? "*" : "-", MakeStarValue(star));
        Text(line, wc, hc - 150 + (3 - star) * 45, 28, 0, 0, 0);
      }
      snprintf(line, sizeof line, "EXP +%d  LV %d", rewardCount > 0 ? rewardAmount[0] : 0, shownLevel);
      Text(line, wc, hc + 20, 30, 0, 0, 0);
      break;
    }
    case kWindowGameOver:
    case kWindowLose:
      Text(windowType == kWindowLose ? "YOU LOSE" : "GAME OVER", wc, hc - 220, 48, 150, 30, 30);
      if (g_SelectGameMode == kModeClassic) {
        snprintf(line, sizeof line, "SCORE %lld", static_cast<long long>(g_ClassicScore));
        Text(line, wc, hc - 120, 32, 0, 0, 0);
        snprintf(line, sizeof line, "BEST %lld%s",
                 static_cast<long long>(g_ClassicHigheScore[kModeClassic - 1]),
                 newRecord ? "  NEW RECORD" : "");
        Text(line, wc, hc - 60, 32, 0, 0, 0);
      }
      break;
  }
  for (const WindowButton& b : button) {
    if (b.id < 0) continue;
    const bool down = b.id == pressedButton;
    g_Grp->FillRect(b.x - b.w / 2, b.y - b.h / 2, b.w, b.h, down ? 90 : 60, down ? 140 : 100, 220, 255);
    const char* label = ButtonLabel(b.id);
    Text(label, b.x, b.y + 10, strlen(label) > 9 ? 20 : 28, 255, 255, 255);
  }
}
