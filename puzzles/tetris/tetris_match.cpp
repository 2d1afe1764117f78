// Every call the falling-tetromino engine makes into the match rules
// (g_MainGameUICtrl), the match globals and the match process (g_Proc),
// kept in one place so the rules stay testable on their own.
#include "puzzles/tetris/tetris.h"

#include "app/process.h"
#include "util/frame_values.h"
#include "match/game_main_ui.h"
#include "match/match_globals.h"

namespace {
constexpr int kNoRulesSpeed = 45;  // only without a match rules object
CGameMainUI* Rules() { return g_MainGameUICtrl; }
}  // namespace

void CTetris::Report(int msg, int kind, int a, int b) {
  if (g_Proc) g_Proc->SendMess(msg, kind, a, b);
}

const _STAGEDATA* CTetris::RulesStage() { return Rules() ? &Rules()->stage : nullptr; }

int CTetris::RulesAiLevel() { return Rules() ? Rules()->stage.aiLevel : 0; }
int CTetris::RulesAiInterval() { return Rules() ? Rules()->stage.aiInterval : 0; }
bool CTetris::RulesVersusStage() { return Rules() && Rules()->isVersusStage(); }
int CTetris::RulesGameMode() { return g_SelectGameMode; }
void CTetris::RulesResetTimer() { g_GameTimer = 0; }

void CTetris::RulesSetVersusAi() {
  // The match sets the versus difficulty after the boards are made, which
  // overrides these defaults.
  if (Rules() && g_SelectGameMode == kModeVersus) {
    Rules()->stage.aiLevel = 3;
    Rules()->stage.aiInterval = 10;
  }
}

bool CTetris::RulesWindowOpen() { return Rules() && Rules()->isWindow(); }
int CTetris::RulesWindowState() { return Rules() ? Rules()->GetState() : 0; }

int CTetris::RulesSpeed() { return Rules() ? Rules()->GetSpeed(boardIndex) : kNoRulesSpeed; }
bool CTetris::RulesDropTime() { return !Rules() || Rules()->isDropTime(); }
void CTetris::RulesAddDrop() {
  if (Rules()) Rules()->AddDrop(boardIndex);
}
bool CTetris::RulesMissionMet() { return Rules() && Rules()->CheckMissionState(&values, boardIndex); }
void CTetris::RulesEffect(int kind, int x, int y, int v1, int v2, int v3, int v4) {
  if (Rules()) Rules()->CreateEffect(kind, x, y, v1, v2, v3, v4, boardIndex);
}
void CTetris::RulesDamageAction() {
  if (Rules()) Rules()->SetDemageAction(boardIndex);
}
void CTetris::RulesOpen(int window) {
  if (Rules()) Rules()->Create(window, 0);
}
void CTetris::RulesStartValue() {
  if (Rules()) Rules()->SetStartValue();
}
void CTetris::RulesGameOver() {
  if (Rules()) Rules()->SetGameOverBoard(boardIndex);
}
void CTetris::RulesContinue() {
  if (!Rules()) return;
  Rules()->LoadBlockImage(kPuzzleTetris, g_SelectSkin[0], true, 0);
  if (isComputer) Rules()->LoadBlockImage(kPuzzleTetris, g_SelectSkin[0], true, 1);
  Rules()->DestroyResultButton();
  Rules()->Destroy();
  Rules()->ResetEndState();
}
bool CTetris::RulesEndState() { return Rules() && Rules()->GetEndState(boardIndex); }
void CTetris::RulesShowGameover() {
  if (Rules()) Rules()->SetGameover();
}
