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
#include "match/match_setup.h"
#include "match/puzzle_data_ctrl.h"
#include "match/replay.h"
#include "media/font.h"
#include "media/graphics.h"
#include "media/sound.h"
#include "media/sheets.h"
#include "bridge/host_services.h"
#include "bridge/jni_ctrl.h"
#include "puzzles/registry.h"
#include "save/file_manager.h"
#include "profile/profile.h"
#include "ui/controls_page.h"
#include "ui/option_ctrl.h"
#include "ui/popup_ctrl.h"
#include "ui/ui_ctrl.h"
#include "ui/ui_globals.h"

namespace {

CGame::EngineFactory s_engineFactory = nullptr;
CGame* s_current = nullptr;

constexpr int kBannerHide = 0, kBannerShow = 1, kBannerPause = 6;
constexpr int kMusic = 0;
constexpr int kAutoStartFrames = 30;  // the start window has opened before the tap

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

// The match's relayed codes to the engine's codes of the same meaning.
int ToEngine(int code) {
  switch (code) {
    case kMatchAttack: return kPuzzleAttack;
    case kMatchRiseRows: return kPuzzleRiseRows;
    default: return kPuzzleSpecialBlock;
  }
}

bool StagesMadeInCode(int type) {
  const PuzzleRuleSet* row = FindRuleSet(type);
  return row && !row->stageFile && row->builtInStages > 0;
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
    rules->stage.puzzleType = static_cast<int16_t>(setup.type);
    rules->stage.stageNo = static_cast<int16_t>(index + 1);
    return;
  }
  g_PuzzleDataCtrl->CopyData(&rules->stage, &g_LoadMapData[index]);
  ApplySpecialBlockCount(&rules->stage);
}

CGame* CGame::Current() { return s_current; }

CGame::CGame() : CGame(PendingMatchSetup()) {}

CGame::CGame(const MatchSetup& from) : setup(from), autoStart(from.board0 != kBoardPlayer) {
  s_current = this;
  // Before anything draws a random number: the match's seed is set here.
  ReplayMatchBegins(setup);
  // The match rules and the engines still read the match from these.
  PublishMatchSetup(setup);
  SetSideBySideBoards(setup.mode == kModeVersus && setup.twoPlayers);
  ShowBanner();
  controls = new CUICtrl();
  SetupStage();
  SetupBoards();
  g_GameTimer = 0;
  if (Rules()) Rules()->DemageValueInit();
  CreateBoards();
  LoadSheets();
  LoadMusic();
  SetupComputerLevels();
  created = true;
}

void CGame::SetupStage() {
  CGameMainUI* rules = Rules();
  if (!rules) return;
  // A rule set that makes its stages in code writes its own stage in Init,
  // on a clean record: what the last match left there (a versus match's
  // moved missions) must not reach this one.
  if (StagesMadeInCode(setup.type)) {
    if (g_PuzzleDataCtrl) g_PuzzleDataCtrl->FreePuzzleData(&rules->stage);
    memset(&rules->stage, 0, sizeof rules->stage);
    rules->stage.puzzleType = static_cast<int16_t>(setup.type);
  } else {
    if (setup.mode == kModeClassic) {
      if (g_PuzzleDataCtrl) g_PuzzleDataCtrl->FreePuzzleData(&rules->stage);
      memset(&rules->stage, 0, sizeof rules->stage);
      rules->stage.puzzleType = static_cast<int16_t>(setup.type);
      rules->InitLevel(setup.type);
    } else {
      LoadStage(0, setup.stage - 1);
    }
  }
  rules->Init();
  rules->winner = -1;
}

void CGame::SetupBoards() {
  g_PuzzleIdx[0] = setup.type;
  g_PuzzleIdx[1] = setup.oppType >= 1 ? setup.oppType : -1;
  if (setup.mode == kModeVersus && Rules()) {
    _STAGEDATA& st = Rules()->stage;
    st.puzzleType = static_cast<int16_t>(setup.type);
    if (setup.moveMissionToSlot1) {
      st.missionKind[1] = st.missionKind[0];
      st.missionA[1] = st.missionA[0];
      st.missionB[1] = st.missionB[0];
    }
    st.missionKind[0] = kVersusMission;
  }
  // A setup built elsewhere may name a rule set outside the table: no board.
  if (!FindRuleSet(g_PuzzleIdx[1])) g_PuzzleIdx[1] = -1;
  // A record without a known rule set gets the notice, not an empty match.
  if (!FindRuleSet(g_PuzzleIdx[0])) unavailable = true;
  // So does a stage-mode record of another rule set: its missions and cells
  // are not this engine's, and its clear would count for the wrong table.
  if (setup.mode == kModeStage && !StagesMadeInCode(setup.type) && Rules() &&
      Rules()->stage.puzzleType != setup.type) {
    Trace("error", "\"what\": \"stage %d of rule set %d is a record of rule set %d\"", setup.stage,
          setup.type, Rules()->stage.puzzleType);
    unavailable = true;
  }
  Trace("match", "\"mode\": %d, \"type\": %d, \"stage\": %d", setup.mode, g_PuzzleIdx[0],
        setup.stage);
  if (setup.twoPlayers)
    Trace("players", "\"count\": 2, \"board1\": \"%s\", \"type1\": %d",
          setup.board1 == kBoardPlayer ? "person" : "computer", g_PuzzleIdx[1]);
}

void CGame::CreateBoards() {
  const PuzzleRuleSet* own = FindRuleSet(g_PuzzleIdx[0]);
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
    // With two players board 1 is a person's unless a computer stands in.
    p->isComputer = b == 1 ? !(setup.twoPlayers && setup.board1 == kBoardPlayer)
                           : setup.board0 != kBoardPlayer;
    p->compactLayout = b == 1 && own && own->wideBoard;
    puzzle[b] = p;
    p->Init();
  }
  if (unavailable) {
    // Without the player's engine there is no match to open a window for.
    if (Rules()) Rules()->Destroy();
    const int missing = puzzle[0] ? g_PuzzleIdx[1] : g_PuzzleIdx[0];
    Trace("error", "\"what\": \"rule set %d is not available yet\"", missing);
  }
}

void CGame::LoadSheets() {
  CGameMainUI* rules = Rules();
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
}

constexpr int kCharacterImages = 5;  // chara1..chara5, one per rule set with a character

void CGame::LoadMusic() {
  if (g_Sound) {
    g_Sound->Stop(kMusic);
    if (g_SoundLoadPt < 0 || g_SoundLoadPt > 5) g_SoundLoadPt = g_SoundLoadPt < 0 ? 0 : 5;
    char name[40];
    snprintf(name, sizeof name, "0_ingamebg_%d", g_SoundLoadPt + 1);
    g_Sound->Load(kMusic, name);
  }
  if (setup.opponent >= 0 && g_Grp) {
    char name[20];
    snprintf(name, sizeof name, "chara%d", setup.opponent + 1);
    if (g_Image[kImageOpponent]) g_Grp->UnloadImage(g_Image[kImageOpponent]);
    g_Image[kImageOpponent] = g_Grp->LoadImage(name);
  }
  // Two players: board 0's player has the partner of the rule set it plays
  // beside its board, as board 1 has its character.
  if (g_Grp && g_Image[kImagePartner]) {
    g_Grp->UnloadImage(g_Image[kImagePartner]);
    g_Image[kImagePartner] = nullptr;
  }
  if (g_Grp && SideBySideChosen() && setup.type >= 1 && setup.type <= kCharacterImages) {
    char name[20];
    snprintf(name, sizeof name, "chara%d", setup.type);
    g_Image[kImagePartner] = g_Grp->LoadImage(name);
  }
}

// A computer board takes `s`; the stage's strength stays the opponent's.
static void ApplyComputer(CPuzzleProcess* p, const ComputerSettings& s) {
  if (!p) return;
  p->aiLevel = s.aiLevel;
  p->aiInterval = s.aiInterval;
  p->aiMistake = s.mistakePercent;
  p->aiReaction = s.reactionFrames;
}

void CGame::SetupComputerLevels() {
  // The versus difficulty comes last on purpose: it overrides whatever the
  // computer board set for itself in its Init, so the levels differ.
  CGameMainUI* rules = Rules();
  if (setup.mode == kModeVersus && rules && setup.level >= 1 && setup.level <= kVersusLevels) {
    const ComputerSettings s = VersusComputer(setup.level, g_PuzzleIdx[1]);
    rules->stage.aiLevel = static_cast<int16_t>(s.aiLevel);
    rules->stage.aiInterval = static_cast<int16_t>(s.aiInterval);
    // A computer standing in for player 2 plays at its own level when it
    // has one, else as the versus level's opponent.
    const bool own = setup.twoPlayers && setup.board1 >= 1;
    if (!setup.twoPlayers || setup.board1 != kBoardPlayer)
      ApplyComputer(puzzle[1], own ? VersusComputer(setup.board1, g_PuzzleIdx[1]) : s);
    // The computer on the player's board without a level is the reference
    // player, the same against every level.
    if (setup.board0 == kComputerStageLevel) ApplyComputer(puzzle[0], ReferenceComputer(g_PuzzleIdx[0]));
  }
  // Board 0's computer at a chosen level plays by its own settings; its
  // mistakes and delay belong to versus play, except that level 1 in stage
  // and story play is the new player's stand-in.
  if (puzzle[0] && setup.board0 >= 1 && setup.board0 <= kMaxComputerLevel) {
    const bool standIn = setup.board0 == 1 && (setup.mode == kModeStage || setup.mode == kModeStory);
    ComputerSettings s = standIn ? NewPlayerComputer(g_PuzzleIdx[0]) : VersusComputer(setup.board0, g_PuzzleIdx[0]);
    if (setup.mode != kModeVersus && !standIn) s.mistakePercent = s.reactionFrames = 0;
    ApplyComputer(puzzle[0], s);
  }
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
  pauseAtPlay = false;
  g_MoveNodeSlot = 0;
  SetController();
  input[0] = input[1] = BoardInput();
  g_bVideoContinue = 1;
}

void CGame::Free() {
  ReplayMatchEnds(ReplayResultNow());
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

ReplayResult CGame::ReplayResultNow() {
  ReplayResult r;
  CGameMainUI* rules = Rules();
  if (puzzle[0]) r.score = puzzle[0]->values.score();
  if (rules) {
    r.window = rules->isWindow() ? rules->GetState() : 0;
    r.winner = rules->winner;
    r.stars = rules->starResult >= 0 && rules->starResult <= 3 ? rules->starResult : 0;
  }
  return r;
}

void CGame::Process() {
  ReplayMatchFrame();
  CGameMainUI* rules = Rules();
  // The match waits under the options window.
  if (OptionsOpen()) {
    g_OptionCtrl->Process();
    return;
  }
  KeyStateCheck();
  if (videoPending > 0 && --videoPending == 0) SendMess(kMsgVideoEnd, 0, 0, 0);
  if (guideOpen) {
    if (controls) controls->Process();
    return;
  }
  if (!paused && !unavailable) {
    if (rules) rules->DemageBlockProc();
    if (rules && rules->isWindow()) {
      rules->ProcessPopUP();
      for (CPuzzleProcess* p : puzzle)
        if (p) p->ProcessEffect();
      // The computer on board 0 answers the mission window as a player's tap would.
      if (autoStart && rules->GetState() == kWindowMission) {
        if (++autoStartTimer >= kAutoStartFrames) {
          autoStartTimer = 0;
          SendMess(kMsgControl, kCtrlStart, 0, 0);
        }
      }
    } else if (pauseAtPlay) {
      pauseAtPlay = false;
      CreatePause();
    } else if (FirstPlayGuide()) {
      // The match waits under the page from its first frame of play.
    } else {
      if (GestureMode()) DragControl();
      if (puzzle[0]) puzzle[0]->Process();
      runningBoard = 1;
      if (puzzle[1]) puzzle[1]->Process();
      runningBoard = 0;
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
  const PuzzleRuleSet* own = FindRuleSet(g_PuzzleIdx[0]);
  const bool buttonsStay = own && own->gesture.dragged;
  // The player's board goes over the opponent's: so does the 8x8 piece the
  // player carries across the screen.
  for (int b = 1; b >= 0; --b) {
    if (!puzzle[b]) continue;
    CGameMainUI::BeginSideView(b);
    puzzle[b]->Draw();
    CGameMainUI::EndSideView();
  }
  if (controls) {
    int n = 0;
    const int* ids = GetShownButtons(g_PuzzleIdx[0], &n);
    if (!GestureMode() || buttonsStay)
      for (int i = 0; i < n; ++i) controls->Draw(ids[i], 1.0f);
    // Board 1's buttons on its half (a two-player landscape match).
    int n1 = 0;
    const PuzzleRuleSet* other = FindRuleSet(g_PuzzleIdx[1]);
    const int* ids1 = other ? GetShownButtons(other->controlSet, &n1) : nullptr;
    for (int i = 0; i < n1; ++i)
      if (controls->GetSlotIndex(ids1[i] + kSecondBoardControls) >= 0)
        controls->Draw(ids1[i] + kSecondBoardControls, 1.0f);
    const float s = g_ScreenMergyBase >= 60 && !g_bLandsCape ? 0.85f : 1.0f;
    controls->Draw(kCtrlPause, s);
    controls->Draw(kCtrlOption, s);
  }
  if (rules) {
    rules->DrawEffect();
    if (rules->isWindow()) rules->DrawPopUP();
  }
  if (paused) DrawPause();
  if (guideOpen) {
    g_Grp->FillRectAlpha(0, 0, APP_WIDTH, APP_HEIGHT, 0, 0, 0, 120);
    DrawControlsPage(GuideSet(), 255, true);
    return;  // the page owns the keys: no focus frame under it
  }
  DrawKeyFocus();
}

bool CGame::FirstPlayGuide() {
  if (guideChecked) return false;
  guideChecked = true;
  // The first play of a rule set opens on its controls, once; a computer
  // playing the player's board needs no page.
  // With two players one board's page would hold up both: CONTROLS in the
  // pause menu opens it.
  if (autoStart || setup.twoPlayers || !puzzle[0] || ControlsSeen(GuideSet())) return false;
  MarkControlsSeen(GuideSet());
  OpenGuide();
  return true;
}

void CGame::OpenGuide() {
  guideOpen = true;
  Trace("guide", "\"open\": 1, \"set\": %d", GuideSet());
}

void CGame::CloseGuide() {
  if (!guideOpen) return;
  guideOpen = false;
  Trace("guide", "\"open\": 0");
}

// ---------------------------------------------------------------------------
// Pause

void CGame::CreatePause() {
  paused = true;
  pauseFocus.Reset();
  Banner(kBannerPause);
  if (controls) {
    const float y = static_cast<float>(APP_HC + 220 + (g_bLandsCape ? 0 : 10));
    const int ids[3] = {kCtrlTitle, kCtrlRetry, kCtrlResume};
    const int frames[3] = {10, 12, 49};
    for (int i = 0; i < 3; ++i) {
      controls->Create(kUIKindButton, ids[i], static_cast<float>(APP_WC - 200 + 200 * i), y, 0, 0);
      controls->SetImage(ids[i], kSheetPop, frames[i]);
    }
    // Under the row, clear of the panel and of the screen's foot.
    controls->Create(kUIKindButton, kCtrlControls, static_cast<float>(APP_WC),
                     static_cast<float>(APP_HC + (g_bLandsCape ? 306 : 330)), 0, 0);
    controls->SetImage(kCtrlControls, kSheetPop, kControlsButtonFrame);
  }
  if (g_Sound) g_Sound->Stop(kMusic);
}

void CGame::DestroyPause() {
  paused = false;
  ShowBanner();
  CloseGuide();
  if (controls)
    for (int id : kPauseButtons) controls->Destroy(id);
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
      if (setup.mode == kModeStory && text && strcmp(text, previous) == 0) continue;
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
    if (setup.mode != kModeVersus) {
      const float y = static_cast<float>(APP_HC - 280);
      g_Grp->SpriteBlt(kSheetPop, 82, cx, y, 0);
      const int shown = setup.mode == kModeStory ? setup.storyPosition : rules->stage.stageNo;
      if (g_Font) {
        // The panel carries its "STAGE" label on the left.
        char text[16];
        snprintf(text, sizeof text, "%d", shown);
        g_Font->SetSize(36);
        g_Font->DrawText(text, cx + 75, y + 18, 1, 255, 255, 255, 255);
      }
    }
  }
  if (controls && !guideOpen)
    for (int id : kPauseButtons) controls->Draw(id, 1.0f);
}

// ---------------------------------------------------------------------------
// Two players

namespace {
int s_twoPlayerWins[2] = {};
}  // namespace

int TwoPlayerWins(int board) { return board == 0 || board == 1 ? s_twoPlayerWins[board] : 0; }

void ResetTwoPlayerWins() { s_twoPlayerWins[0] = s_twoPlayerWins[1] = 0; }

bool TwoPlayerMatchRunning() {
  const CGame* game = CGame::Current();
  return game && game->setup.twoPlayers;
}

void CountTwoPlayerWin(int board) {
  CGame* game = CGame::Current();
  if (!game || !game->setup.twoPlayers || game->winCounted || (board != 0 && board != 1)) return;
  game->winCounted = true;
  ++s_twoPlayerWins[board];
  Trace("players", "\"winner\": %d, \"wins\": [%d, %d]", board, s_twoPlayerWins[0], s_twoPlayerWins[1]);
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
  if (rules && setup.mode == kModeClassic) rules->SetClassicContinue();
  pvpContinueCheck();
  // A continue must leave the match undecided: with the winner still set
  // the end sweep would run on and the game-over window would reopen.
  if (rules) rules->ResetEndState();
  if (puzzle[0]) puzzle[0]->SendMess(kPuzzleContinue, 0, 0, 0);
  if (!(rules && rules->isWindow())) PlaySound(kMusic, true);
}

void CGame::RequestRewardVideo() {
  // The host plays the video and its end (endAD) arrives as kMsgVideoEnd.
  // Without a host the end comes on the next frame.
  if (g_JniCtrl && Host()) {
    g_JniCtrl->AdCtrl(0);
    return;
  }
  Trace("host", "\"call\": \"AdCtrl\", \"arg\": %d", 0);
  videoPending = 1;
}

void CGame::AdvanceStage() {
  const MatchSetup next = NextStageSetup(setup, g_StoryModePuzzleSet, LoadedStages());
  std::string error;
  if (ValidateMatchSetup(next, LoadedStages(), &error) != 0) {
    // Past the last stage of the file there is nothing to play: the title
    // rather than an empty match.
    Trace("error", "\"what\": \"no next stage: %s\"", error.c_str());
    LeaveMatch(kProcTitle);
    return;
  }
  CloseMatch();
  StartMatch(next);
}

void CGame::CloseMatch() {
  CGameMainUI* rules = Rules();
  if (!rules) return;
  rules->DestroyResultButton();
  rules->Destroy();
  if (g_PuzzleDataCtrl) g_PuzzleDataCtrl->FreePuzzleData(&rules->stage);
}

void CGame::LeaveMatch(int nextProcess) {
  CloseMatch();
  SetProcess(nextProcess);
}

void CGame::BoardAction(int board, int kind) {
  CPuzzleProcess* p = puzzle[board == 1 ? 1 : 0];
  if (!p) return;
  if (!p->isComputer && setup.twoPlayers) Trace("control", "\"board\": %d, \"control\": %d", board, kind);
  auto toEngine = [&] { p->SendMess(kPuzzleAction, kind, 0, 0); };
  switch (kind) {
    case kCtrlLeft:
    case kCtrlRight:
    case kCtrlRotate:
    case kCtrlRotateBack:
      PlaySound(4, false);
      toEngine();
      break;
    case kCtrlHardDrop:
      PlaySound(5, false);
      toEngine();
      break;
    case kCtrlSoftDrop:
      if (const PuzzleRuleSet* own = FindRuleSet(g_PuzzleIdx[board == 1 ? 1 : 0]); own && own->softDropActs) {
        PlaySound(4, false);
        toEngine();
      }
      break;
    case kCtrlAction6:
      PlaySound(7, false);
      toEngine();
      break;
    case kCtrlAction7:
    case kCtrlHold:
    case kCtrl88Replace:
    case kCtrl88Hammer:
      toEngine();
      break;
    default:
      break;
  }
}

void CGame::ControlAction(int kind) {
  CGameMainUI* rules = Rules();
  // Board 1's buttons in a two-player match.
  if (kind >= kSecondBoardControls && kind <= kSecondBoardControls + kCtrl88Hammer) {
    if (SecondPlayer()) BoardAction(1, kind - kSecondBoardControls);
    return;
  }
  switch (kind) {
    case kCtrlLeft:
    case kCtrlRight:
    case kCtrlRotate:
    case kCtrlRotateBack:
    case kCtrlHardDrop:
    case kCtrlSoftDrop:
    case kCtrlAction6:
    case kCtrlAction7:
    case kCtrlHold:
    case kCtrl88Replace:
    case kCtrl88Hammer:
      BoardAction(0, kind);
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
      CloseMatch();
      StartMatch(RetrySetup(setup));
      CheckFullBanner();
      break;
    case kCtrlNext:
      if (setup.mode == kModeVersus) {
        if (rules) rules->Destroy();
        g_ReturnVS = 1;
        SetProcess(kProcTitle);
      } else {
        AdvanceStage();
        CheckFullBanner();
      }
      break;
    case kCtrlContinue:
      // Classic mode continues like the other solo modes (video first, then
      // gems); Continue marks it used, so the next game over offers only
      // title and retry.
      if (setup.mode == kModeVersus) {
        if (rules) rules->Destroy();
        g_ReturnVS = 1;
        SetProcess(kProcTitle);
      } else if (g_bVideoContinue) {
        RequestRewardVideo();
      } else if (SpendGems(kContinueGems)) {
        Continue();
      }
      break;
    case kCtrlReplay:
      // A replayed window's own REPLAY does nothing: the replay is playing.
      if (!ReplayBeingPlayed() && ReplayInProgress()) {
        // The result as the window shows it, before closing the match
        // flushes its rewards.
        const ReplayResult result = ReplayResultNow();
        CloseMatch();
        std::string why;
        if (WatchMatchJustPlayed(result, &why) != 0) {
          Trace("error", "\"what\": \"replay: %s\"", why.c_str());
          SetProcess(kProcTitle);
        }
      }
      break;
    case kCtrlResume:
      DestroyPause();
      break;
    case kCtrlControls:
      if (paused) OpenGuide();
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
    case kMsgControl:
      ControlAction(kind);
      return 0;
    case kMsgPopupAnswer:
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
    case kMsgBackground: {
      // The bridge's one-shot flag keeps a planned trip to the background
      // (an ad, a video) from pausing the match; it is spent either way.
      const bool suppressed = g_JniCtrl && g_JniCtrl->suppressPause;
      if (g_JniCtrl) g_JniCtrl->suppressPause = 0;
      if (suppressed || paused) return 0;
      // The mission popup waits for the player anyway; a pause over it would
      // resume into it. The countdown opens the pause once play starts.
      if (rules && rules->isWindow()) {
        const int w = rules->GetState();
        if (w == kWindowMission) return 0;
        if (w == kWindowReady || w == kWindowGo) {
          pauseAtPlay = true;
          return 0;
        }
      }
      CreatePause();
      return 0;
    }
    case kMsgVideoEnd:
      if (paused) DestroyPause();
      g_bVideoContinue = 0;
      Continue();
      return 0;
    case kMatchControlState:
      return controls ? controls->GetState(kind) : -1;
    case kMatchAttack:
    case kMatchRiseRows:
    case kMatchSpecialBlock:
      if (kind >= 0 && kind <= 1 && puzzle[kind]) return puzzle[kind]->SendMess(ToEngine(code), kind, a, b);
      return 0;
    case kMatchDamage:
      if (rules) rules->SetDemageValue(kind, a, b);
      return 0;
    case kMatchDragStep:
    {
      // Each board's repeat steps count down its own drag.
      BoardInput& g = Gestures(runningBoard);
      if (a == 0) {
        g.dragDir = -1;
        g.dragSteps = 0;
      } else if (kind == 1) {
        if (--g.dragSteps <= 0) g.dragDir = -1;
      } else if (kind == 0) {
        if (++g.dragSteps >= 0) g.dragDir = -1;
      }
      return 0;
    }
    case kMsgLayoutChanged:
      SetController();
      return 0;
    case kMsgOrientation:
      if (OptionsOpen()) g_OptionCtrl->CreateOptionButton();
      if (rules && rules->isWindow()) rules->LandScapeCtrl();
      for (CPuzzleProcess* p : puzzle)
        if (p) p->SendMess(kPuzzleOrientation, 0, 0, 0);
      SetController();
      ShowBanner();
      return 0;
    case kMatchClassicScore:
      if (puzzle[0] && g_PuzzleIdx[0] >= 1) {
        g_ClassicScore = puzzle[0]->values.score();
        return static_cast<int>(g_ClassicScore);
      }
      return 0;
    case kMatchOpponentOut:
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
  } else if (guideOpen) {
    CloseGuide();
  } else if (paused) {
    DestroyPause();
  } else if (OptionsOpen()) {
    g_OptionCtrl->BackKey();
  } else if (!(rules && rules->isWindow())) {
    CreatePause();
  } else if (rules->GetState() == kWindowMission) {
    SendMess(kMsgControl, kCtrlStart, 0, 0);
  }
  return 1;
}
