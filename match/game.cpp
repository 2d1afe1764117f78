// The match process: construction by mode, the frame work, messages and
// control actions, pause, continue and the stage advance. Controls, touches,
// gestures and keys are in game_controls.cpp; the command line's match start
// in game_start.cpp.
#include "match/game.h"

#include <cstdio>
#include <cstring>

#include "app/process.h"
#include "util/frame_values.h"
#include "util/trace.h"
#include "match/game_main_ui.h"
#include "match/match_globals.h"
#include "match/puzzle_data_ctrl.h"
#include "media/font.h"
#include "media/graphics.h"
#include "media/sound.h"
#include "media/sheets.h"
#include "bridge/host_services.h"
#include "bridge/jni_ctrl.h"
#include "puzzles/registry.h"
#include "save/file_manager.h"
#include "ui/option_ctrl.h"
#include "ui/popup_ctrl.h"
#include "ui/ui_ctrl.h"
#include "ui/ui_globals.h"

bool g_AutoPlay = false;

namespace {

CGame::EngineFactory s_engineFactory = nullptr;
CGame* s_current = nullptr;

constexpr int kBannerHide = 0, kBannerShow = 1, kBannerPause = 6;
constexpr int kMusic = 0;
constexpr int kAutoStartFrames = 30;  // the start window has opened before the tap

// Versus difficulty: (aiLevel, aiInterval) for levels 1..3, and the interval
// against the magic-drop rule set, which thinks in shorter steps.
const int kPvpAi[3][2] = {{1, 40}, {1, 30}, {2, 25}};
const int kPvpMagicInterval[3] = {20, 20, 16};

CGameMainUI* Rules() { return g_MainGameUICtrl; }

void PlaySound(int slot, bool loop) {
  if (g_Sound) g_Sound->Play(slot, loop);
}

void Banner(int value) {
  if (g_JniCtrl) g_JniCtrl->SetAdmobBanner(value);
  else if (Host()) Host()->SetAdMob(value);
}

// A full-screen ad between matches when one is loaded and due.
void CheckFullBanner() {
  if (g_JniCtrl) g_JniCtrl->CheckFullBanner();
}

bool OptionsOpen() { return g_OptionCtrl && g_OptionCtrl->isWindow(); }

void SaveForOptions(int what) {
  if (!g_FileManager) return;
  if (what == kOptSaveLayout) g_FileManager->SaveControlData();
  else g_FileManager->SaveItem();
}

}  // namespace

void ApplySpecialBlockCount(_STAGEDATA* s) {
  if (!s) return;
  const PuzzleRuleSet* rules = FindRuleSet(s->puzzleType);
  const int kind = rules ? rules->specialKind : 0;
  if (kind == 0) return;
  int count = 0;
  for (int i = 0; s->cells && i < s->cellCount; ++i)
    if (s->cells[i].kind == kind && (!rules->placesCell || rules->placesCell(s->cells[i]))) ++count;
  for (int slot = 0; slot < 2; ++slot) {
    if (rules->specialMission == 7 && s->missionKind[slot] == 7)
      s->missionA[slot] = static_cast<int16_t>(count);
    if (rules->specialMission == 4 && s->missionKind[slot] == 4 && s->missionA[slot] == kind)
      s->missionB[slot] = static_cast<int16_t>(count);
  }
}

void CGame::SetEngineFactory(EngineFactory factory) { s_engineFactory = factory; }

CPuzzleProcess* CGame::CreateEngine(int puzzleType) {
  if (s_engineFactory) return s_engineFactory(puzzleType);
  return CreatePuzzleEngine(puzzleType);  // null for a rule set not built yet
}

void CGame::ShowBanner() {
  Banner(g_ScreenMergyBase >= 60 && !g_bLandsCape ? kBannerShow : kBannerHide);
}

void CGame::LoadStage(int, int index) {
  CGameMainUI* rules = Rules();
  if (!rules || !g_PuzzleDataCtrl) return;
  g_PuzzleDataCtrl->FreePuzzleData(&rules->stage);
  if (index < 0 || index >= g_LoadMapCnt || index >= kMaxStageRecords) {
    // No such stage in the loaded file: an empty stage of the chosen rule
    // set rather than a read past the table.
    Trace("error", "\"what\": \"stage %d is not in the loaded stage file (%d stages)\"",
          index + 1, g_LoadMapCnt);
    memset(&rules->stage, 0, sizeof rules->stage);
    rules->stage.puzzleType = static_cast<int16_t>(g_SelectGameType);
    rules->stage.stageNo = static_cast<int16_t>(index + 1);
    return;
  }
  g_PuzzleDataCtrl->CopyData(&rules->stage, &g_LoadMapData[index]);
  ApplySpecialBlockCount(&rules->stage);
}

CGame* CGame::Current() { return s_current; }

CGame::CGame() {
  s_current = this;
  ShowBanner();
  controls = new CUICtrl();
  CGameMainUI* rules = Rules();
  if (rules) {
    if (g_SelectGameType != kPuzzleDoctor) {
      if (g_SelectGameMode == kModeClassic) {
        if (g_PuzzleDataCtrl) g_PuzzleDataCtrl->FreePuzzleData(&rules->stage);
        memset(&rules->stage, 0, sizeof rules->stage);
        rules->stage.puzzleType = static_cast<int16_t>(g_SelectGameType);
        rules->InitLevel(g_SelectGameType);
      } else {
        LoadStage(0, g_SelectStage - 1);
        if (g_SelectGameMode == kModeStory) g_OppSelectPlayer = (g_SelectStage / 5) % 5;
      }
    }
    rules->Init();
    rules->winner = -1;
  }
  _STAGEDATA empty = {};
  _STAGEDATA& st = rules ? rules->stage : empty;

  if (g_SelectGameMode == kModeClassic) {
    g_PuzzleIdx[0] = g_SelectGameType;
    g_PuzzleIdx[1] = -1;
  } else if (g_SelectGameMode == kModeVersus) {
    g_PuzzleIdx[0] = g_UserSelectPuzzleIdx + 1;
    g_PuzzleIdx[1] = g_OppSelectPuzzleIdx + 1;
    st.puzzleType = static_cast<int16_t>(g_PuzzleIdx[0]);
    if (g_SelectStage != 10) {
      st.missionKind[1] = st.missionKind[0];
      st.missionA[1] = st.missionA[0];
      st.missionB[1] = st.missionB[0];
    }
    st.missionKind[0] = 6;
  } else {
    g_PuzzleIdx[0] = g_SelectGameType == kPuzzleDoctor ? int{kPuzzleDoctor} : st.puzzleType;
    // The capsule rule set writes its own stage later: the record here is
    // the last match's, and a versus mark in it must not bring an opponent.
    g_PuzzleIdx[1] = g_SelectGameType != kPuzzleDoctor && st.missionKind[0] == 6 ? st.missionA[0] : -1;
  }
  // A stage file names the opponent's rule set; one outside 1..6 gets no board.
  if (g_PuzzleIdx[1] < 1 || g_PuzzleIdx[1] > kPuzzleTypes) g_PuzzleIdx[1] = -1;
  // A record without a known rule set gets the notice, not an empty match.
  if (g_PuzzleIdx[0] < 1 || g_PuzzleIdx[0] > kPuzzleTypes) unavailable = true;
  Trace("match", "\"mode\": %d, \"type\": %d, \"stage\": %d", g_SelectGameMode, g_PuzzleIdx[0],
        g_SelectStage);

  g_GameTimer = 0;
  if (rules) rules->DemageValueInit();

  for (int b = 0; b < 2; ++b) {
    if (g_PuzzleIdx[b] < 1) continue;
    CPuzzleProcess* p = CreateEngine(g_PuzzleIdx[b]);
    if (!p) {
      // A versus match without the opponent's engine could never be won.
      unavailable = true;
      continue;
    }
    p->puzzleType = g_PuzzleIdx[b];
    p->boardIndex = b;
    // --autoplay hands board 0 to the rule set's own computer player.
    p->isComputer = b == 1 || g_AutoPlay;
    p->compactLayout = b == 1 && g_PuzzleIdx[0] == kPuzzleEightEight;
    puzzle[b] = p;
    p->Init();
  }
  if (unavailable) {
    // Without the player's engine there is no match to open a window for.
    if (rules) rules->Destroy();
    const int missing = puzzle[0] ? g_PuzzleIdx[1] : g_PuzzleIdx[0];
    Trace("error", "\"what\": \"rule set %d is not available yet\"", missing);
  }

  if (g_Grp) {
    for (int t = 1; t <= kPuzzleTypes; ++t) {
      if (g_PuzzleIdx[0] != t && g_PuzzleIdx[1] != t) continue;
      for (int b = 0; b < 2; ++b)
        if (g_PuzzleIdx[b] == t && rules) rules->LoadBlockImage(t, g_SelectSkin[t - 1], true, b);
      if (const PuzzleRuleSet* r = FindRuleSet(t))
        for (const PuzzleSheet& sheet : r->sheets)
          if (sheet.name) g_Grp->LoadSprite(sheet.slot, sheet.name);
    }
    if (g_Image[kImageBack]) g_Grp->UnloadImage(g_Image[kImageBack]);
    g_Image[kImageBack] = g_Grp->LoadImage("back");
    g_Grp->LoadSprite(kSheetGrid, "grid");
    g_Grp->LoadSprite(kSheetPop, "pop");
    g_Grp->LoadSprite(kSheetObject, "object1");
    g_Grp->LoadSprite(kSheetBackObj, "backobj");
  }
  if (rules) rules->InitEffect();

  if (g_Sound) {
    g_Sound->Stop(kMusic);
    if (g_SoundLoadPt < 0 || g_SoundLoadPt > 5) g_SoundLoadPt = g_SoundLoadPt < 0 ? 0 : 5;
    char name[40];
    snprintf(name, sizeof name, "0_ingamebg_%d", g_SoundLoadPt + 1);
    g_Sound->Load(kMusic, name);
  }
  if (g_OppSelectPlayer >= 0 && g_Grp) {
    char name[20];
    snprintf(name, sizeof name, "chara%d", g_OppSelectPlayer + 1);
    if (g_Image[kImageOpponent]) g_Grp->UnloadImage(g_Image[kImageOpponent]);
    g_Image[kImageOpponent] = g_Grp->LoadImage(name);
  }

  // The versus difficulty comes last on purpose: it overrides whatever the
  // computer board set for itself in its Init, so the three levels differ.
  if (g_SelectGameMode == kModeVersus && rules && g_PvpLevel >= 1 && g_PvpLevel <= 3) {
    const int l = g_PvpLevel - 1;
    rules->stage.aiLevel = static_cast<int16_t>(kPvpAi[l][0]);
    rules->stage.aiInterval = static_cast<int16_t>(
        g_PuzzleIdx[1] == kPuzzleMagicDrop ? kPvpMagicInterval[l] : kPvpAi[l][1]);
  }
  created = true;
}

CGame::~CGame() {
  if (s_current == this) s_current = nullptr;
  for (CPuzzleProcess*& p : puzzle) {
    delete p;
    p = nullptr;
  }
  delete controls;
  controls = nullptr;
}

void CGame::Init() {
  paused = false;
  g_MoveNodeSlot = 0;
  SetController();
  dragDir = -1;
  dragSteps = 0;
  softDrop = false;
  hardDropDone = false;
  touchId[0] = touchId[1] = -1;
  touchMoved[0] = touchMoved[1] = -1;
  g_bVideoContinue = 1;
}

void CGame::Free() {
  for (CPuzzleProcess* p : puzzle)
    if (p) p->Free();
  delete controls;
  controls = nullptr;
}

void CGame::TraceEngines() {
  for (int b = 0; b < 2; ++b) {
    if (!puzzle[b] || puzzle[b]->engineState == lastEngineState[b]) continue;
    lastEngineState[b] = puzzle[b]->engineState;
    Trace("engine", "\"board\": %d, \"state\": %d", b, lastEngineState[b]);
  }
}

void CGame::Process() {
  CGameMainUI* rules = Rules();
  // The match waits under the options window.
  if (OptionsOpen()) {
    g_OptionCtrl->Process();
    return;
  }
  KeyStateCheck();
  if (videoPending > 0 && --videoPending == 0) SendMess(7, 0, 0, 0);
  if (!paused && !unavailable) {
    if (rules) rules->DemageBlockProc();
    if (rules && rules->isWindow()) {
      rules->ProcessPopUP();
      for (CPuzzleProcess* p : puzzle)
        if (p) p->ProcessEffect();
      // --autoplay answers the mission window as a player's tap would.
      if (g_AutoPlay && rules->GetState() == kWindowMission) {
        if (++autoStartTimer >= kAutoStartFrames) {
          autoStartTimer = 0;
          SendMess(0, kCtrlStart, 0, 0);
        }
      }
    } else {
      if (GestureMode()) DragControl();
      if (puzzle[0]) puzzle[0]->Process();
      if (puzzle[1]) puzzle[1]->Process();
      ++g_GameTimer;
    }
    TraceEngines();
  }
  if (!paused && rules) rules->ProcessEffect();
  if (controls) controls->Process();
}

void CGame::Draw() {
  if (g_PopupCtrl) g_PopupCtrl->brightBehind = false;
  CGameMainUI* rules = Rules();
  // A plain background under the match display, which draws the rest.
  if (g_Grp) {
    g_Grp->FillRect(0, 0, APP_WIDTH, APP_HEIGHT, 40, 48, 96, 255);
    if (engine::Sprite* back = g_Image[kImageBack]) {
      // Scaled to cover the screen in either orientation.
      const engine::Vec2 size = back->GetContentSize();
      float scale = 1.0f;
      if (size.x > 0 && size.y > 0) {
        const float sx = APP_WIDTH / size.x, sy = APP_HEIGHT / size.y;
        scale = sx > sy ? sx : sy;
      }
      g_Grp->DrawImage3(back, static_cast<float>(APP_WC), static_cast<float>(APP_HC), scale, scale,
                        255, 0, 0, 0, 4);
    }
  }
  if (unavailable) {
    if (g_Font) {
      g_Font->SetSize(32);
      g_Font->DrawText("This rule set is not available yet.", APP_WC, APP_HC - 30, 1, 255, 255,
                       255, 255);
      g_Font->SetSize(24);
      g_Font->DrawText("Press back to return to the title.", APP_WC, APP_HC + 20, 1, 220, 220,
                       240, 255);
    }
    return;
  }
  if (rules && puzzle[0]) rules->Draw(&puzzle[0]->values, puzzle[1] ? &puzzle[1]->values : nullptr);
  if (OptionsOpen()) {
    g_OptionCtrl->Draw();
    return;
  }
  const bool p5 = g_PuzzleIdx[0] == kPuzzleEightEight;
  // The player's board goes over the opponent's: so does the 8x8 piece the
  // player carries across the screen.
  if (puzzle[1]) puzzle[1]->Draw();
  if (puzzle[0]) puzzle[0]->Draw();
  if (controls) {
    int n = 0;
    const int* ids = GetShownButtons(g_PuzzleIdx[0], &n);
    if (!GestureMode() || p5)
      for (int i = 0; i < n; ++i) controls->Draw(ids[i], 1.0f);
    const float s = g_ScreenMergyBase >= 60 && !g_bLandsCape ? 0.85f : 1.0f;
    controls->Draw(kCtrlPause, s);
    controls->Draw(kCtrlOption, s);
  }
  if (rules) {
    rules->DrawEffect();
    if (rules->isWindow()) rules->DrawPopUP();
  }
  if (paused) DrawPause();
}

// ---------------------------------------------------------------------------
// Pause

void CGame::CreatePause() {
  paused = true;
  Banner(kBannerPause);
  if (controls) {
    const float y = static_cast<float>(APP_HC + 220 + (g_bLandsCape ? 0 : 10));
    const int ids[3] = {kCtrlTitle, kCtrlRetry, kCtrlResume};
    const int frames[3] = {10, 12, 49};
    for (int i = 0; i < 3; ++i) {
      controls->Create(kUIKindButton, ids[i], static_cast<float>(APP_WC - 200 + 200 * i), y, 0, 0);
      controls->SetImage(ids[i], kSheetPop, frames[i]);
    }
  }
  if (g_Sound) g_Sound->Stop(kMusic);
}

void CGame::DestroyPause() {
  paused = false;
  ShowBanner();
  if (controls)
    for (int id : {kCtrlTitle, kCtrlRetry, kCtrlResume}) controls->Destroy(id);
  if (!(Rules() && Rules()->isWindow())) PlaySound(kMusic, true);
}

void CGame::DrawPause() {
  if (!g_Grp) return;
  g_Grp->FillRectAlpha(0, 0, APP_WIDTH, APP_HEIGHT, 0, 0, 0, 175);
  const float cx = static_cast<float>(APP_WC);
  g_Grp->SpriteBlt(kSheetPop, 63, cx, static_cast<float>(APP_HC - 40), 0);
  CGameMainUI* rules = Rules();
  if (rules) {
    int row = 0;
    char previous[64] = "";
    for (int stars = 3; stars >= 1; --stars) {
      const char* text = rules->MakeStarValue(stars);
      // A story versus stage names its one condition ("win") once, not twice.
      if (g_SelectGameMode == kModeStory && text && strcmp(text, previous) == 0) continue;
      snprintf(previous, sizeof previous, "%s", text ? text : "");
      const int y = APP_HC - 75 + 58 * row;  // below the panel's title band
      for (int i = 0; i < 3; ++i)
        g_Grp->SpriteBlt2(kSheetPop, 50, cx - 220 + 50 * i, static_cast<float>(y),
                          i < stars ? 255 : 70, 0, 0, 0);
      if (g_Font && text) {
        g_Font->SetSize(22);
        g_Font->DrawText(text, cx - 80, static_cast<float>(y), 0, 70, 40, 20, 255);
      }
      ++row;
    }
    if (g_SelectGameMode != kModeVersus) {
      const float y = static_cast<float>(APP_HC - 280);
      g_Grp->SpriteBlt(kSheetPop, 82, cx, y, 0);
      const int shown = g_SelectGameMode == kModeStory ? g_ShowStoryStage : rules->stage.stageNo;
      if (g_Font) {
        // The panel carries its "STAGE" label on the left.
        char text[16];
        snprintf(text, sizeof text, "%d", shown);
        g_Font->SetSize(36);
        g_Font->DrawText(text, cx + 75, y + 18, 1, 255, 255, 255, 255);
      }
    }
  }
  if (controls)
    for (int id : {kCtrlTitle, kCtrlRetry, kCtrlResume}) controls->Draw(id, 1.0f);
}

// ---------------------------------------------------------------------------
// Continue, leaving and the next stage

void CGame::pvpContinueCheck() {
  CGameMainUI* rules = Rules();
  if (!rules || !rules->isRaceStage() || !puzzle[1]) return;
  int64_t info = rules->GetMissionPvpInfo(1, &puzzle[1]->values);
  const int v = static_cast<int32_t>(info & 0xffffffff);
  const int t = static_cast<int32_t>(info >> 32);
  int back = v - (t < 10 ? 1 : t / 10);
  if (back < 0) back = 0;
  rules->SetMissionPvpInfo(1, &puzzle[1]->values, back);
}

void CGame::Continue() {
  CGameMainUI* rules = Rules();
  if (rules && g_SelectGameMode == kModeClassic) rules->SetClassicContinue();
  pvpContinueCheck();
  // A continue must leave the match undecided: with the winner still set
  // the end sweep would run on and the game-over window would reopen.
  if (rules) rules->ResetEndState();
  if (puzzle[0]) puzzle[0]->SendMess(15, 0, 0, 0);
  if (!(rules && rules->isWindow())) PlaySound(kMusic, true);
}

void CGame::RequestRewardVideo() {
  // The host plays the video and its end (endAD) arrives as message 7.
  // Without a host the end comes on the next frame.
  if (g_JniCtrl && Host()) {
    g_JniCtrl->AdCtrl(0);
    return;
  }
  Trace("host", "\"call\": \"AdCtrl\", \"arg\": %d", 0);
  videoPending = 1;
}

void CGame::AdvanceStage() {
  if (g_SelectGameMode == kModeStory) {
    if (g_SelectStage >= 50) {
      ++g_SelectStage;
      g_ShowStoryStage = g_SelectStage;
    } else {
      if (g_ShowStoryStage == 50) {
        g_SelectStage = 51;
      } else {
        int chapter = g_ShowStoryStage / 10;
        if (chapter < 0) chapter = 0;
        if (chapter >= kStoryChapters) chapter = kStoryChapters - 1;
        g_SelectStage = (g_SelectStage % 10) + 10 * g_StoryModePuzzleSet[chapter] - 9;
        if (g_SelectStage < 1) g_SelectStage = 1;
      }
      ++g_ShowStoryStage;
    }
  } else if (g_SelectGameMode == kModeStage) {
    ++g_SelectStage;
  }
}

void CGame::LeaveMatch(int nextProcess) {
  CGameMainUI* rules = Rules();
  if (rules) {
    rules->DestroyResultButton();
    rules->Destroy();
    if (g_PuzzleDataCtrl) g_PuzzleDataCtrl->FreePuzzleData(&rules->stage);
  }
  SetProcess(nextProcess);
}

void CGame::ControlAction(int kind) {
  CGameMainUI* rules = Rules();
  switch (kind) {
    case kCtrlLeft:
    case kCtrlRight:
    case kCtrlRotate:
    case kCtrlRotateBack:
      PlaySound(4, false);
      if (puzzle[0]) puzzle[0]->SendMess(0, kind, 0, 0);
      break;
    case kCtrlHardDrop:
      PlaySound(5, false);
      if (puzzle[0]) puzzle[0]->SendMess(0, kind, 0, 0);
      break;
    case kCtrlSoftDrop:
      if (g_PuzzleIdx[0] == kPuzzleMagicDrop) {
        PlaySound(4, false);
        if (puzzle[0]) puzzle[0]->SendMess(0, kind, 0, 0);
      }
      break;
    case kCtrlAction6:
      PlaySound(7, false);
      if (puzzle[0]) puzzle[0]->SendMess(0, kind, 0, 0);
      break;
    case kCtrlAction7:
    case kCtrlHold:
    case kCtrl88Replace:
    case kCtrl88Hammer:
      if (puzzle[0]) puzzle[0]->SendMess(0, kind, 0, 0);
      break;
    case kCtrlStart:
    case kCtrlStartAlt:
      if (rules) rules->Create(kWindowReady, 0);
      break;
    case kCtrlTipOpen:
      if (rules) rules->CreateTip();
      break;
    case kCtrlTipClose:
      if (rules) rules->DestroyTip();
      break;
    case kCtrlTipPage0:
    case kCtrlTipPage1:
      if (rules) rules->tipPage = kind - kCtrlTipPage0;
      g_ProcTimer = 0;
      break;
    case kCtrlTitle:
      LeaveMatch(kProcTitle);
      CheckFullBanner();
      break;
    case kCtrlRetry:
      LeaveMatch(kProcGame);
      CheckFullBanner();
      break;
    case kCtrlNext:
      if (g_SelectGameMode == kModeVersus) {
        if (rules) rules->Destroy();
        g_ReturnVS = 1;
        SetProcess(kProcTitle);
      } else {
        AdvanceStage();
        LeaveMatch(kProcGame);
        CheckFullBanner();
      }
      break;
    case kCtrlContinue:
      // Classic mode continues like the other solo modes (video first, then
      // gems); Continue marks it used, so the next game over offers only
      // title and retry.
      if (g_SelectGameMode == kModeVersus) {
        if (rules) rules->Destroy();
        g_ReturnVS = 1;
        SetProcess(kProcTitle);
      } else if (g_bVideoContinue) {
        RequestRewardVideo();
      } else if (SpendGems(kContinueGems)) {
        Continue();
      }
      break;
    case kCtrlResume:
      DestroyPause();
      break;
    case kCtrlPause:
      CreatePause();
      break;
    case kCtrlOption:
      if (g_OptionCtrl && !OptionsOpen()) {
        g_OptionCtrl->SetHooks({SaveForOptions});
        g_OptionCtrl->Create(g_PuzzleIdx[0]);
      }
      break;
    default:
      break;
  }
}

int CGame::SendMess(int code, int kind, int a, int b) {
  CGameMainUI* rules = Rules();
  switch (code) {
    case 0:
      ControlAction(kind);
      return 0;
    case 1:
      // The options' hand-layout question.
      if (kind == kOptPopupHandRight || kind == kOptPopupHandLeft) {
        if (g_OptionCtrl) g_OptionCtrl->SetHand(kind == kOptPopupHandRight ? 1 : 0);
        else g_GameOption[2] = kind == kOptPopupHandRight ? 1 : 0;
      }
      if (kind >= 1 && kind <= 3) {
        if (g_PopupCtrl) g_PopupCtrl->Destroy();
        SetController();
      }
      return 0;
    case 2:
    {
      // The bridge's one-shot flag keeps a planned trip to the background
      // (an ad, a video) from pausing the match; it is spent either way.
      const bool suppressed = g_JniCtrl && g_JniCtrl->suppressPause;
      if (g_JniCtrl) g_JniCtrl->suppressPause = 0;
      if (!suppressed && !paused) CreatePause();
      return 0;
    }
    case 7:
      if (paused) DestroyPause();
      g_bVideoContinue = 0;
      Continue();
      return 0;
    case 8:
      return controls ? controls->GetState(kind) : -1;
    case 9:
    case 11:
    case 12:
      if (kind >= 0 && kind <= 1 && puzzle[kind]) return puzzle[kind]->SendMess(code, kind, a, b);
      return 0;
    case 10:
      if (rules) rules->SetDemageValue(kind, a, b);
      return 0;
    case 14:
      if (a == 0) {
        dragDir = -1;
        dragSteps = 0;
      } else if (kind == 1) {
        if (--dragSteps <= 0) dragDir = -1;
      } else if (kind == 0) {
        if (++dragSteps >= 0) dragDir = -1;
      }
      return 0;
    case 16:
      SetController();
      return 0;
    case 18:
      if (OptionsOpen()) g_OptionCtrl->CreateOptionButton();
      if (rules && rules->isWindow()) rules->LandScapeCtrl();
      for (CPuzzleProcess* p : puzzle)
        if (p) p->SendMess(18, 0, 0, 0);
      SetController();
      ShowBanner();
      return 0;
    case 19:
      if (puzzle[0] && g_PuzzleIdx[0] >= 1) {
        g_ClassicScore = puzzle[0]->values.score();
        return static_cast<int>(g_ClassicScore);
      }
      return 0;
    case 21:
      if (rules && puzzle[0]) {
        rules->SetStar(&puzzle[0]->values);
        rules->Create(kWindowWin, 1);
      }
      return 0;
    default:
      return 0;
  }
}

int CGame::BackKey() {
  CGameMainUI* rules = Rules();
  if (unavailable) {
    SetProcess(kProcTitle);
    return 1;
  }
  if (g_PopupCtrl && g_PopupCtrl->isPopCtrl()) {
    g_PopupCtrl->Destroy();
  } else if (paused) {
    DestroyPause();
  } else if (OptionsOpen()) {
    g_OptionCtrl->BackKey();
  } else if (!(rules && rules->isWindow())) {
    CreatePause();
  } else if (rules->GetState() == kWindowMission) {
    SendMess(0, kCtrlStart, 0, 0);
  }
  return 1;
}
