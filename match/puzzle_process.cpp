// The calls every engine makes into the match rules (g_MainGameUICtrl), the
// match globals and the match process (g_Proc), kept in one place so the
// engines stay testable on their own and no rule set repeats them.
#include "match/puzzle_process.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "app/process.h"
#include "match/game_main_ui.h"
#include "match/haptics.h"
#include "match/match_globals.h"
#include "match/puzzle_data_ctrl.h"
#include "media/graphics.h"
#include "media/sound.h"
#include "save/file_manager.h"
#include "util/frame_values.h"
#include "util/trace.h"
#include "util/util.h"

// Carries traffic between a puzzle board and the match around it, and holds the attack, shake and
// placement steps that boards share. Attacks travel through two counters in `values`: a clear's
// pending attack is offset against pending damage until the piece lands, then sent, and only then
// does the board take its own damage. Taking damage fills dropAmount and starts shakeCnt, which
// drives both the shake and the hit flash. The Rules calls read or change the current match, and
// fall back to a fixed answer or do nothing when no rules object exists.
static_assert(int{kGameModeStory} == int{kModeStory} && int{kGameModeStage} == int{kModeStage} &&
                  int{kGameModeClassic} == int{kModeClassic} &&
                  int{kGameModeVersus} == int{kModeVersus},
              "the engines' mode names are the match's");

namespace {
constexpr int kNoRulesSpeed = 45;  // only without a match rules object
constexpr int kSoundMove = 4;      // the effect sound of a sideways step
constexpr int kAttackEffect = 11;  // the match effect that shows an attack on a board
constexpr int kSoundClear = 3;     // every engine's clear sound, once per clear or chain step
CGameMainUI* Rules() { return g_MainGameUICtrl; }
// Vibrations are for the boards people play: board 0 (also under autoplay,
// which shows it as the player's) and any other board not run by the computer.
bool FeltBy(const CPuzzleProcess& p) { return p.boardIndex == 0 || !p.isComputer; }
}  // namespace

// Only the cursor key passes its handler's result back; the other messages, unknown ones included,
// return 0.
int CPuzzleProcess::DispatchMessage(int msg, int kind, int a, int b) {
  switch (msg) {
    case kPuzzleAction:
      OnAction(kind);
      return 0;
    case kPuzzleAttack:
      OnAttack(kind, a, b);
      return 0;
    case kPuzzleRiseRows:
      OnRiseRows(a, b);
      return 0;
    case kPuzzleSpecialBlock:
      OnSpecialBlock(a, b);
      return 0;
    case kPuzzleContinue:
      OnContinue();
      return 0;
    case kPuzzleOrientation:
      OnOrientation();
      return 0;
    case kPuzzleCursorKey:
      return OnCursorKey(kind);
    default:
      return 0;
  }
}

void CPuzzleProcess::NoteMoveLanded() {
  ++movesLanded;
  HapticMoveLanded(boardIndex);
  Trace("move", "\"board\": %d, \"count\": %d", boardIndex, movesLanded);
}

// shakeCnt is 0 at rest and 1 when a shake starts. With frames = 10, nine calls count it from 1 to
// 10, and the ninth also restores the offset and returns it to 0. Each offset is computed from
// shakeBaseX, not from the last offset, so the board cannot drift.
void CPuzzleProcess::StepShake(int frames) {
  if (shakeCnt < 1) return;
  if (shakeCnt < frames) {
    shakeCnt++;
    const int f = g_Util ? g_Util->GetFrame(shakeCnt, 3, 1, true) : 1;
    boardOffsetX = shakeBaseX + static_cast<int>(boardScale * 2 * (f - 1));
    if (shakeCnt < frames) return;
  }
  boardOffsetX = shakeBaseX;
  shakeCnt = 0;
}

void CPuzzleProcess::RepeatHeldMoves(int delay, RepeatSound sound) {
  const bool held[2] = {keyLeft, keyRight};
  for (int dir = 0; dir < 2; dir++) {
    if (!held[dir]) continue;
    // Both directions share one counter. With delay = 10 the first ten held checks only count and
    // the next one steps; resetting to delay - 1 then makes one check wait and the following one
    // step again.
    if (keyRepeat++ < delay) continue;
    keyRepeat = delay - 1;
    if (sound == kRepeatSoundAlways) PlayBoardSound(kSoundMove);
    const int moved = OnRepeatStep(dir);
    if (sound == kRepeatSoundMoved && moved) PlayBoardSound(kSoundMove);
    Report(kMatchDragStep, dir, moved, 0);
  }
}

int CPuzzleProcess::CreateEffect(int kind, int x, int y, int v1, int v2, int v3, int v4) {
  return AddEngineEffect(effect, kind, x, y, v1, v2, v3, v4);
}

// An attack of 5 against damage of 3 leaves 2 to send. The effect is given the full 5, so it has
// to be created before the subtraction. The pending damage is not written here; ReceiveAttack
// lowers it when `from` equals `kind`.
void CPuzzleProcess::OffsetAttack() {
  int& attack = values.attackPending();
  const int damage = values.damagePending();
  if (damage >= 1 && attack >= 1) {
    RulesEffect(kAttackEffect, 0, 0, boardIndex, attack, 0, 0);
    attack = std::max(0, attack - damage);
  }
}

void CPuzzleProcess::SendAttack() {
  int& attack = values.attackPending();
  if (attack >= 1 && RulesVersusStage())
    RulesEffect(kAttackEffect, 0, 0, boardIndex == 0 ? 1 : 0, attack, 0, 0);
  // Cleared outside versus too, so an attack with no opponent does not pile up.
  attack = 0;
}

// Moves the pending damage into dropAmount, so one amount is taken once. Setting shakeCnt to 1 is
// what lets StepShake and DrawHitFlash run.
bool CPuzzleProcess::TakeDamage() {
  int& damage = values.damagePending();
  if (damage < 1) return false;
  dropAmount = damage;
  damage = 0;
  shakeCnt = 1;
  if (FeltBy(*this)) Haptic(kHapticDamage, dropAmount, boardIndex);
  return true;
}

void CPuzzleProcess::EndBoard(int overState) {
  engineState = overState;
  keyDown = false;
  RulesGameOver();
}

// Returns true only when the board took damage and its state became damageState, so the caller can
// tell that its normal next step is replaced. The state is set before OnDamageTaken, which
// therefore sees the new one.
bool CPuzzleProcess::SettleAttack(bool landed, int damageState) {
  if (!landed) {
    OffsetAttack();
    return false;
  }
  SendAttack();
  if (!TakeDamage()) return false;
  engineState = damageState;
  OnDamageTaken();
  RulesDamageAction();
  return true;
}

// Reports the old amount with a new amount of 0, the same message ReceiveAttack sends, and stays
// silent if nothing was pending.
void CPuzzleProcess::ClearPendingDamage() {
  const int old = values.damagePending();
  values.damagePending() = 0;
  dropAmount = 0;
  if (old != 0) Report(kMatchDamage, boardIndex, old, 0);
}

// Input flags and the repeat counter are cleared so a key held at the game over does not carry on
// moving pieces. The match's own end state is reset last, by RulesContinue.
void CPuzzleProcess::ResumeAfterGameOver() {
  ClearPendingDamage();
  values.combo() = 0;
  shakeCnt = 0;
  boardOffsetX = shakeBaseX;
  keyDown = keyLeft = keyRight = false;
  keyRepeat = 0;
  RulesContinue();
}

namespace {
bool sideBySide = false;
}  // namespace

void SetSideBySideBoards(bool twoPlayers) { sideBySide = twoPlayers; }
// The choice outlasts a rotation: in portrait this is false while SideBySideChosen still reports
// it.
bool SideBySideBoards() { return sideBySide && g_bLandsCape; }
bool SideBySideChosen() { return sideBySide; }

const BoardPlace& CPuzzleProcess::PickPlace(const BoardPlaces& p) const {
  if (g_bLandsCape) return FullLayout() ? p.landscapeUser : p.landscapeComputer;
  if (boardIndex == 0) return p.portraitUser;
  return compactLayout ? p.portraitCompact : p.portraitComputer;
}

// shakeBaseX must follow every new x, or the next StepShake would pull the board back to its
// former place.
void CPuzzleProcess::PlaceBoard(const BoardPlace& place) {
  boardScale = place.scale;
  boardOffsetX = place.x;
  boardOffsetY = place.y;
  shakeBaseX = place.x;
}

// Pair with EndWellClip. The origin is written even without graphics; the 400 by 822 size is
// scaled and cut to whole pixels.
void CPuzzleProcess::ClipSharedWell(int* x, int* y) const {
  SharedWellOrigin(x, y);
  if (g_Grp) g_Grp->SetClip(*x, *y, (int)(400 * boardScale), (int)(822 * boardScale));
}

void CPuzzleProcess::EndWellClip() const {
  if (g_Grp) g_Grp->EndClip();
}

// Inset and pitch are in unscaled units: at scale 0.5, inset 10, pitch 40 and column 3 give the
// well's x + 5 + 60.
float CPuzzleProcess::WellCellX(float inset, float pitch, int col) const {
  int wx, wy;
  SharedWellOrigin(&wx, &wy);
  return wx + inset * boardScale + pitch * boardScale * col;
}

float CPuzzleProcess::WellCellY(float inset, float pitch, int rows) const {
  int wx, wy;
  SharedWellOrigin(&wx, &wy);
  return wy + inset * boardScale + pitch * boardScale * rows;
}

// Fades with shakeCnt, so it ends when the shake does. A compact portrait board gets no flash.
void CPuzzleProcess::DrawHitFlash(int x, int y, int w, int h) const {
  if (!g_Grp || shakeCnt < 1 || (compactLayout && !g_bLandsCape)) return;
  const int alpha = g_Util ? g_Util->GetFrame(shakeCnt, 5, 1, true) * 10 : 0;
  g_Grp->FillRectAlpha(x, y, w, h, 255, 255, 255, alpha);
}

// The margins are added unscaled. As they start from boardOffsetX, the well and its cells move
// with a shake.
void CPuzzleProcess::SharedWellOrigin(int* wx, int* wy) const {
  const int x = boardOffsetX, y = boardOffsetY;
  if (FullLayout()) {
    *wx = x + 142;
    *wy = y + (g_bLandsCape ? 120 : 110);
  } else if (compactLayout && !g_bLandsCape) {
    *wx = x + 154;
    *wy = y + 142;
  } else {
    *wx = x + 152;
    *wy = y + (g_bLandsCape ? 140 : 144);
  }
}

void CPuzzleProcess::Report(int msg, int kind, int a, int b) {
  if (g_Proc) g_Proc->SendMess(msg, kind, a, b);
}

const _STAGEDATA* CPuzzleProcess::RulesStage() { return Rules() ? &Rules()->stage : nullptr; }

// A negative aiLevel means the board has no setting of its own and takes the stage's; 0 is a real
// setting. RulesAiInterval works alike.
int CPuzzleProcess::RulesAiLevel() {
  if (aiLevel >= 0) return aiLevel;
  return Rules() ? Rules()->stage.aiLevel : 0;
}
int CPuzzleProcess::RulesAiInterval() {
  if (aiInterval >= 0) return aiInterval;
  return Rules() ? Rules()->stage.aiInterval : 0;
}
bool CPuzzleProcess::RulesVersusStage() { return Rules() && Rules()->isVersusStage(); }
int CPuzzleProcess::RulesGameMode() const { return g_SelectGameMode; }
int CPuzzleProcess::RulesSelectedStage() const { return g_SelectStage; }
int CPuzzleProcess::RulesGameTimer() const { return g_GameTimer; }
bool CPuzzleProcess::RulesWellRect(float* x, float* y, float* scale) const {
  return CGameMainUI::WellRect(puzzleType, boardIndex, x, y, scale);
}
void CPuzzleProcess::RulesResetTimer() { g_GameTimer = 0; }

// A mistake chance of 25 hits on remainders 0 to 24. At 0 no random number is drawn.
bool CPuzzleProcess::RulesAiMistake() { return aiMistake > 0 && rand() % 100 < aiMistake; }

// Writes to the shared current stage, so it reaches just the boards whose own aiLevel or
// aiInterval is negative.
void CPuzzleProcess::RulesSetVersusAi() {
  if (Rules() && g_SelectGameMode == kModeVersus) {
    Rules()->stage.aiLevel = 3;
    Rules()->stage.aiInterval = 10;
  }
}

bool CPuzzleProcess::RulesWindowOpen() { return Rules() && Rules()->isWindow(); }
int CPuzzleProcess::RulesWindowState() { return Rules() ? Rules()->GetState() : 0; }

int CPuzzleProcess::RulesSpeed() { return Rules() ? Rules()->GetSpeed(boardIndex) : kNoRulesSpeed; }
// At speed 45 a timer of 10 jumps to 43 and scores one point; from 43 on a call changes nothing,
// so holding the key does not add points each frame. The drop-time check applies to computers
// alone.
void CPuzzleProcess::HurrySoftDrop(int& fallTimer) {
  if (isComputer && !RulesDropTime()) return;
  const int speed = RulesSpeed();
  if (fallTimer < speed - 2) {
    fallTimer = speed - 2;
    values.score() += 1;
  }
}
bool CPuzzleProcess::RulesDropTime() { return !Rules() || Rules()->isDropTime(); }
void CPuzzleProcess::RulesAddDrop() {
  if (Rules()) Rules()->AddDrop(boardIndex);
}
// Not a plain query: meeting the missions decides the match, opens the result window and may award
// experience. It is true once, as a decided match answers false.
bool CPuzzleProcess::RulesMissionMet() {
  return Rules() && Rules()->CheckMissionState(&values, boardIndex);
}
void CPuzzleProcess::RulesEffect(int kind, int x, int y, int v1, int v2, int v3, int v4) {
  if (Rules()) Rules()->CreateEffect(kind, x, y, v1, v2, v3, v4, boardIndex);
}
void CPuzzleProcess::RulesDamageAction() {
  if (Rules()) Rules()->SetDemageAction(boardIndex);
}
void CPuzzleProcess::RulesOpen(int window) {
  if (Rules()) Rules()->Create(window, 0);
}
void CPuzzleProcess::RulesStartValue() {
  if (Rules()) Rules()->SetStartValue();
}
void CPuzzleProcess::RulesGameOver() {
  if (FeltBy(*this)) Haptic(kHapticGameOver, 1, boardIndex);
  if (Rules()) Rules()->SetGameOverBoard(boardIndex);
}
void CPuzzleProcess::RulesContinue() {
  if (!Rules()) return;
  // Rule sets count from 1 and the skin table from 0, so type 3 reads entry 2; a type outside the
  // table uses skin 0.
  const int skin = puzzleType >= 1 && puzzleType <= kSelectSkins ? g_SelectSkin[puzzleType - 1] : 0;
  Rules()->LoadBlockImage(puzzleType, skin, true, 0);
  if (isComputer) Rules()->LoadBlockImage(puzzleType, skin, true, 1);
  Rules()->DestroyResultButton();
  Rules()->Destroy();
  Rules()->ResetEndState();
}
bool CPuzzleProcess::RulesEndState() { return Rules() && Rules()->GetEndState(boardIndex); }
void CPuzzleProcess::RulesShowGameover() {
  if (Rules()) Rules()->SetGameover();
}
void CPuzzleProcess::RulesSaveItems() {
  if (g_FileManager) g_FileManager->SaveItem();
}
// When `from` equals `kind` the amount lowers the damage, stopping at 0: 5 minus 8 gives 0.
// Otherwise it adds, up to kMaxPendingDamage. Negative amounts count as 0 either way, and the
// amount is clamped before the addition so the sum cannot overflow.
void CPuzzleProcess::ReceiveAttack(int kind, int amount, int from) {
  int& damage = values.damagePending();
  const int old = damage;
  // Bounded: the amount comes from stage files and other boards.
  if (from == kind) damage = std::max(0, damage - std::max(0, amount));
  else damage = std::min(kMaxPendingDamage, damage + std::clamp(amount, 0, kMaxPendingDamage));
  Report(kMatchDamage, kind, old, damage);
}

// A slot is free while its first field is 0, so `kind` must not be 0. Returns the slot used, or -1
// with the effect dropped when the table is full.
int AddEngineEffect(int (*table)[kEffectFields], int kind, int x, int y, int v1, int v2, int v3,
                    int v4) {
  for (int i = 0; i < kEngineEffectSlots; ++i) {
    int* e = table[i];
    if (e[0] != 0) continue;
    e[0] = kind;
    e[1] = e[2] = 0;
    e[3] = x, e[4] = y;
    e[5] = v1, e[6] = v2, e[7] = v3, e[8] = v4;
    e[9] = 0;
    return i;
  }
  return -1;
}

// n must be at least 1, because the remainder by 0 is undefined. Swapping keeps every entry, and
// few swaps leave the list partly in order.
void SwapShuffle(int* list, int n, int swaps) {
  for (int i = 0; i < swaps; i++) {
    const int a = rand() % n;
    const int b = rand() % n;
    std::swap(list[a], list[b]);
  }
}

// `out` needs room for rows * cols entries. It receives row-major indexes: with 10 columns, row 2,
// column 3 is 23. Zero and negative cells count as empty.
int ListFilledCells(const int32_t* cells, int rows, int cols, int* out) {
  int n = 0;
  for (int i = 0; i < rows * cols; i++)
    if (cells[i] >= 1) out[n++] = i;
  return n;
}

int FirstFilledRow(const int32_t* cells, int rows, int cols) {
  for (int r = 0; r < rows; r++)
    for (int c = 0; c < cols; c++)
      if (cells[r * cols + c] >= 1) return r;
  // An empty board gives `rows`, one past the last row.
  return rows;
}

void CPuzzleProcess::PlayBoardSound(int slot) {
  // Comes before the board 0 test, so a second person's board is felt though its sounds are not
  // played.
  if (slot == kSoundClear && FeltBy(*this)) HapticBoardCleared(boardIndex);
  if (boardIndex == 0 && g_Sound) g_Sound->Play(slot, false);
}
void CPuzzleProcess::RulesMakeStage(int stageNo, int missionKind, int missionA) {
  if (!Rules()) return;
  _STAGEDATA& st = Rules()->stage;
  // The cells of whatever stage was there before are released, not lost.
  CPuzzleDataCtrl().FreePuzzleData(&st);
  // Mission slot 1 becomes kind 0, which counts as met, so slot 0 alone decides the stage.
  memset(&st, 0, sizeof st);
  st.puzzleType = static_cast<int16_t>(puzzleType);
  st.stageNo = static_cast<int16_t>(stageNo);
  st.missionKind[0] = static_cast<int16_t>(missionKind);
  st.missionA[0] = static_cast<int16_t>(missionA);
}
// The target is stored in 16 bits; 40000 is kept as 32767 instead of wrapping to a negative number
// that any counter would reach.
void CPuzzleProcess::RulesSetMissionTarget(int slot, int missionA) {
  if (Rules() && slot >= 0 && slot < kMissionSlots)
    Rules()->stage.missionA[slot] = static_cast<int16_t>(std::min(missionA, 32767));
}
