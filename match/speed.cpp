// Fall speed, stage events and classic levels of CGameMainUI: the per-board
// intervals from the rule sets' speed tables (their registry rows), the timed
// events a stage throws at the boards (attacks, rising rows and special
// blocks through g_Proc), stage-mode level-ups and classic mode's ladder.
#include <cstdlib>
#include <cstring>

#include "app/process.h"
#include "util/frame_values.h"
#include "util/trace.h"
#include "match/game_main_ui.h"
#include "media/sound.h"
#include "puzzles/registry.h"

namespace {

constexpr int kFastestFall = 6;
constexpr int kCommonStartFall = 45;
// A stage of a type outside the registry steps up as the falling rule sets do.
constexpr LevelUpRule kDefaultStageUp = {8, 16, 21}, kDefaultClassicUp = {8, 10, 12};

// Classic level tables, entries 1..100 as (kind, a, b).
constexpr _CLASSICLEVEL kTetrominoLevels[kClassicFinalLevel] = {
    {1, 1, 6}, {1, 1, 7}, {1, 1, 8}, {1, 1, 9}, {1, 1, 10}, {1, 1, 11}, {1, 1, 12}, {1, 1, 13},
    {1, 1, 14}, {3, 1, 5}, {3, 1, 6}, {3, 1, 7}, {3, 1, 8}, {3, 1, 9}, {3, 1, 10}, {1, 2, 5},
    {1, 2, 6}, {1, 2, 7}, {1, 2, 8}, {1, 2, 9}, {1, 2, 10}, {1, 2, 11}, {1, 2, 12}, {1, 2, 13},
    {1, 2, 14}, {3, 2, 5}, {3, 2, 6}, {3, 2, 7}, {3, 2, 8}, {3, 2, 9}, {3, 2, 10}, {1, 3, 5},
    {1, 3, 6}, {1, 3, 7}, {1, 3, 8}, {1, 3, 9}, {1, 3, 10}, {1, 3, 11}, {1, 3, 12}, {1, 3, 13},
    {1, 3, 14}, {3, 3, 5}, {3, 3, 6}, {3, 3, 7}, {3, 3, 8}, {3, 3, 9}, {3, 3, 10}, {1, 4, 5},
    {1, 4, 6}, {1, 4, 7}, {1, 4, 8}, {1, 4, 9}, {1, 4, 10}, {1, 4, 11}, {1, 4, 12}, {1, 4, 13},
    {1, 4, 14}, {3, 2, 11}, {3, 2, 12}, {3, 2, 13}, {3, 2, 14}, {3, 2, 15}, {3, 2, 16},
    {3, 2, 17}, {1, 3, 15}, {1, 3, 16}, {1, 3, 17}, {1, 3, 18}, {1, 3, 19}, {1, 3, 20},
    {1, 3, 21}, {1, 3, 22}, {1, 3, 23}, {1, 3, 24}, {3, 3, 11}, {3, 3, 12}, {3, 3, 13},
    {3, 3, 14}, {3, 3, 15}, {3, 3, 16}, {3, 3, 17}, {1, 4, 15}, {1, 4, 16}, {1, 4, 17},
    {1, 4, 18}, {1, 4, 19}, {1, 4, 20}, {1, 4, 21}, {1, 4, 22}, {1, 4, 23}, {1, 4, 24},
    {3, 4, 4}, {3, 4, 5}, {3, 4, 6}, {3, 4, 7}, {3, 4, 8}, {3, 4, 9}, {3, 4, 10}, {3, 4, 11},
    {12, 0, 100},
};

// Shared by the puyo, hexa and magic drop ladders. Row {4, 2, 11} at level 3 asks for 11 in colour
// slot 2, and row {3, 1, 2} at level 2 asks for 2 in combo slot 1.
constexpr _CLASSICLEVEL kColourLevels[kClassicFinalLevel] = {
    {4, 1, 10}, {3, 1, 2}, {4, 2, 11}, {3, 1, 3}, {4, 3, 12}, {3, 1, 4}, {4, 4, 13}, {3, 1, 5},
    {4, 5, 14}, {3, 1, 6}, {4, 6, 15}, {3, 2, 2}, {4, 1, 16}, {3, 2, 3}, {4, 2, 17}, {3, 2, 4},
    {4, 3, 18}, {3, 2, 5}, {4, 4, 19}, {3, 2, 6}, {4, 5, 20}, {3, 2, 2}, {4, 6, 21}, {3, 3, 3},
    {4, 1, 22}, {3, 3, 4}, {4, 2, 23}, {3, 3, 5}, {4, 3, 24}, {3, 3, 6}, {4, 4, 25}, {3, 3, 2},
    {4, 5, 26}, {3, 3, 3}, {4, 6, 27}, {3, 4, 4}, {4, 1, 28}, {3, 4, 5}, {4, 2, 29}, {3, 4, 6},
    {4, 3, 30}, {3, 4, 2}, {4, 4, 31}, {3, 4, 3}, {4, 5, 32}, {3, 4, 4}, {4, 6, 33}, {3, 5, 5},
    {4, 1, 50}, {3, 5, 6}, {4, 2, 60}, {3, 6, 10}, {4, 3, 70}, {3, 6, 20}, {4, 4, 80},
    {3, 6, 30}, {4, 5, 90}, {3, 6, 40}, {4, 6, 100}, {3, 6, 50}, {4, 1, 110}, {3, 7, 10},
    {4, 2, 120}, {3, 7, 20}, {4, 3, 130}, {3, 7, 30}, {4, 4, 140}, {3, 7, 40}, {4, 5, 150},
    {3, 7, 50}, {4, 6, 160}, {3, 8, 10}, {4, 1, 170}, {3, 8, 20}, {4, 2, 180}, {3, 8, 30},
    {4, 3, 190}, {3, 8, 40}, {4, 4, 200}, {3, 8, 50}, {4, 5, 210}, {3, 9, 10}, {4, 6, 220},
    {3, 9, 20}, {4, 1, 230}, {3, 9, 30}, {4, 2, 240}, {3, 9, 40}, {4, 3, 250}, {3, 9, 50},
    {4, 4, 260}, {3, 10, 10}, {4, 5, 270}, {3, 10, 20}, {4, 6, 280}, {3, 10, 30}, {4, 1, 290},
    {3, 10, 40}, {4, 2, 300}, {12, 0, 100},
};

const SpeedTable* StageSpeed(int puzzleType) {
  const PuzzleRuleSet* r = FindRuleSet(puzzleType);
  return r ? r->speed : nullptr;
}

const SpeedTable* ClassicSpeed(int puzzleType) {
  const PuzzleRuleSet* r = FindRuleSet(puzzleType);
  return r ? r->classicSpeed : nullptr;
}

int MaxLevel(const SpeedTable* t) { return t ? t->levels : kMaxSpeedLevels; }

bool LevelsUp(const LevelUpRule& rule, int level, int counted) {
  return counted >= (level < rule.level ? rule.below : rule.atOrAbove);
}

int StartFall(int puzzleType) {
  const PuzzleRuleSet* r = FindRuleSet(puzzleType);
  return r ? r->startFall : 0;
}

int VersusFall(int puzzleType) {
  const PuzzleRuleSet* r = FindRuleSet(puzzleType);
  return r ? r->versusFall : 0;
}

int FramesAt(const SpeedTable* t, int level) {
  if (!t || t->levels < 1 || t->levels > kMaxSpeedLevels) return kFastestFall;
  const int l = level < 1 ? 1 : level > t->levels ? t->levels : level;
  return t->frames[l - 1];
}

// The amount of a timed event: lo, plus a random part below hi - lo.
int RandomAmount(int lo, int hi) { return hi - lo >= 1 ? lo + rand() % (hi - lo) : lo; }

// Without g_Proc the message is dropped, but AddDrop still rewinds its counter, so a missed event
// is not sent later.
void Send(int msg, int board, int a, int b) {
  if (g_Proc) g_Proc->SendMess(msg, board, a, b);
}

}  // namespace

int CGameMainUI::LevelSpeed(int puzzleType, int level) { return FramesAt(StageSpeed(puzzleType), level); }

int CGameMainUI::GetStageModeSpeed(int base, int extra) {
  return LevelSpeed(stage.puzzleType, base + extra);
}

void CGameMainUI::SetStartValue() {
  speedUpCount[0] = speedUpCount[1] = 0;
  stageMoves = 0;
  stageLevelUp = 0;
  if (g_SelectGameMode == kModeStage) {
    stage.fallInterval = static_cast<int16_t>(GetStageModeSpeed(g_SelectStage / 10 + 1, 0));
  } else if (stage.fallInterval == 0) {
    // In versus the player's rule set is the record's too; its own start
    // would make the player's magic drop rise at half the opponent's pace,
    // so versus play takes the versus fall for both boards.
    const int own = g_SelectGameMode == kModeVersus ? 0 : StartFall(stage.puzzleType);
    const int picked = g_SelectGameMode == kModeVersus ? VersusFall(g_UserSelectPuzzleIdx + 1) : 0;
    stage.fallInterval = static_cast<int16_t>(own ? own : picked ? picked : kCommonStartFall);
  }
  fallFrames[0] = fallFrames[1] = stage.fallInterval;
  if (isVersusStage() && StartFall(g_PuzzleIdx[1])) fallFrames[1] = StartFall(g_PuzzleIdx[1]);
  if (g_SelectGameMode == kModeVersus && VersusFall(g_OppSelectPuzzleIdx + 1))
    fallFrames[1] = VersusFall(g_OppSelectPuzzleIdx + 1);
  riseFirstPending = attackFirstPending = true;
  memset(attackCount, 0, sizeof attackCount);
  memset(riseCount, 0, sizeof riseCount);
  memset(eventCount, 0, sizeof eventCount);
  stage.timeLimit = 0;
  starResult = 0;
}

int CGameMainUI::GetSpeed(int board) {
  int frames;
  if (g_SelectGameMode == kModeStage) {
    frames = GetStageModeSpeed(g_SelectStage / 10 + 1, stageLevelUp);
  } else if (g_SelectGameMode == kModeClassic) {
    frames = FramesAt(ClassicSpeed(g_SelectGameType), classicSpeedLevel);
  } else {
    frames = fallFrames[board == 1 ? 1 : 0];
  }
  // A stage file's speed-up step can drive the interval to 0 or below,
  // which the engines would divide by or never reach.
  return frames < 1 ? 1 : frames;
}

// Story mode thins the drops by AI level: level 1 or lower passes when g_ProcTimer is a multiple
// of 5, level 2 when it is a multiple of 3, and higher levels always pass.
bool CGameMainUI::isDropTime() {
  if (g_SelectGameMode != kModeStory) return true;
  if (stage.aiLevel <= 1) return g_ProcTimer % 5 == 0;
  if (stage.aiLevel == 2) return g_ProcTimer % 3 == 0;
  return true;
}

void CGameMainUI::AddDrop(int board) {
  if (board != 0 && board != 1) return;
  const _STAGEDATA& s = stage;
  if (s.speedUpPeriod >= 1 && ++speedUpCount[board] >= s.speedUpPeriod) {
    speedUpCount[board] = 0;
    fallFrames[board] -= s.speedUpStep;
    // Below the floor the step value itself is taken, not the floor.
    if (fallFrames[board] < s.speedUpFloor) fallFrames[board] = s.speedUpStep;
  }
  if (s.attackFirst >= 1) {
    const int n = ++attackCount[board];
    if ((attackFirstPending && n == s.attackFirst) || n == s.attackFirst + s.attackPeriod) {
      const int amount =
          s.attackMax > s.attackMin ? RandomAmount(s.attackMin, s.attackMax) : s.attackMin;
      Send(kMatchAttack, board, amount, board == 0 ? 1 : 0);
      attackCount[board] = s.attackFirst;
      attackFirstPending = false;
    }
  }
  if (s.riseFirst >= 1) {
    const int n = ++riseCount[board];
    if ((riseFirstPending && n == s.riseFirst) || n == s.riseFirst + s.risePeriod) {
      int amount;
      if (s.riseMin > 0 && s.riseMax < 1) amount = s.riseMin;
      else if (s.riseMin == 0) amount = s.riseMax;
      else amount = RandomAmount(s.riseMin, s.riseMax);
      Send(kMatchRiseRows, board, amount, s.riseParam);
      riseCount[board] = s.riseFirst;
      riseFirstPending = false;
    }
  }
  for (int i = 0; i < kStageEvents; ++i) {
    if (s.eventFirst[i] < 1) continue;
    if (++eventCount[board][i] != s.eventFirst[i] + s.eventPeriod[i]) continue;
    int value = s.eventMin[i];
    if (s.eventMax[i] != 0 && s.eventMax[i] != s.eventMin[i]) {
      value = s.eventMax[i] - s.eventMin[i] >= 1 ? RandomAmount(s.eventMin[i], s.eventMax[i]) : 0;
    }
    Send(kMatchSpecialBlock, board, value, i);
    eventCount[board][i] = s.eventFirst[i];
  }
}

void CGameMainUI::StageLevelProc() {
  const int n = stageMoves++;
  const int level = g_SelectStage / 10 + 1 + stageLevelUp;
  const PuzzleRuleSet* r = FindRuleSet(stage.puzzleType);
  if (!LevelsUp(r ? r->stageLevelUp : kDefaultStageUp, level, n)) return;
  const int max = MaxLevel(StageSpeed(stage.puzzleType));
  stageLevelUp = stageLevelUp + 1 < max ? stageLevelUp + 1 : max;
  stageMoves = 0;
}

void CGameMainUI::InitLevel(int puzzleType) {
  classicLevel = 1;
  classicProgress = 0;
  classicLastProgress = 0;
  classicProgressSteps = 0;
  classicSpeedLevel = 1;
  memset(classicTable, 0, sizeof classicTable);
  // By the row's ladder (kLadder*).
  static void (CGameMainUI::*const kFill[])() = {nullptr, &CGameMainUI::SetClassicMode_TetrisLevel,
                                                 &CGameMainUI::SetClassicMode_PuyoLevel,
                                                 &CGameMainUI::SetClassicMode_HexaLevel,
                                                 &CGameMainUI::SetClassicMode_MagicalLevel};
  const PuzzleRuleSet* r = FindRuleSet(puzzleType);
  // A computer on board 0 (a run's --autoplay) plays the classic stage's
  // settings; with none it would act at its engine's slowest default.
  if (r) {
    stage.aiLevel = static_cast<int16_t>(r->classicComputer.aiLevel);
    stage.aiInterval = static_cast<int16_t>(r->classicComputer.aiInterval);
  }
  const int ladder = r ? r->classicLadder : kLadderNone;
  if (ladder > kLadderNone && ladder < static_cast<int>(sizeof kFill / sizeof kFill[0])) (this->*kFill[ladder])();
  ConvertMissionFiled();
}

void CGameMainUI::SetClassicMode_TetrisLevel() {
  // Copying from index 1 lets classicLevel index the table directly.
  memcpy(&classicTable[1], kTetrominoLevels, sizeof kTetrominoLevels);
}
void CGameMainUI::SetClassicMode_PuyoLevel() {
  memcpy(&classicTable[1], kColourLevels, sizeof kColourLevels);
}
void CGameMainUI::SetClassicMode_HexaLevel() { SetClassicMode_PuyoLevel(); }
void CGameMainUI::SetClassicMode_MagicalLevel() {
  // The replacement below works on the copy, leaving kColourLevels intact for puyo and hexa. Level
  // 11, {4, 6, 15}, becomes {4, 1, 15}.
  SetClassicMode_PuyoLevel();
  // Magic drop has five colours; its code 6 is an item that no classic row
  // brings, so a level asking for colour 6 would stop the ladder for good.
  for (_CLASSICLEVEL& e : classicTable)
    if (e.kind == 4 && e.a == 6) e.a = 1;
}

// Publishes the current level as mission slot 1 of the stage, where the mission windows read it.
// It has to be called after each change of classicLevel.
void CGameMainUI::ConvertMissionFiled() {
  const int level = classicLevel < 0 ? 0 : classicLevel > kClassicFinalLevel ? kClassicFinalLevel
                                                                             : classicLevel;
  const _CLASSICLEVEL& e = classicTable[level];
  stage.missionKind[1] = static_cast<int16_t>(e.kind);
  // Other kinds leave the previous A and B values in place, so readers must check missionKind
  // first.
  if (e.kind == 1 || e.kind == 3 || e.kind == 4) {
    stage.missionA[1] = static_cast<int16_t>(e.a);
    stage.missionB[1] = static_cast<int16_t>(e.b);
  }
}

void CGameMainUI::ClassicLevelProc(_GAMEVALUE* v) {
  const int level = classicLevel < 1 ? 1 : classicLevel > kClassicFinalLevel ? kClassicFinalLevel
                                                                            : classicLevel;
  const _CLASSICLEVEL& e = classicTable[level];
  const int levelBefore = classicLevel, speedBefore = classicSpeedLevel;
  bool measured = true;
  switch (e.kind) {
    case 1: classicProgress = e.a >= 0 && e.a < 20 ? v->Get(kGvClearCount + e.a) : 0; break;
    case 3: classicProgress = e.a >= 0 && e.a < 50 ? v->Get(kGvComboCount + e.a) : 0; break;
    case 4: classicProgress = e.a >= 0 && e.a < 12 ? v->Get(kGvColorCount + e.a) : 0; break;
    default: measured = false; break;
  }
  if (measured && classicProgress >= e.b && classicLevel < kClassicFinalLevel) {
    // The next level counts from zero: clear, colour, special and spin
    // tallies (40 slots from clearCount[0]) and the combo tallies.
    memset(&v->v[kGvComboCount], 0, 50 * sizeof(int32_t));
    memset(&v->v[kGvClearCount], 0, 40 * sizeof(int32_t));
    classicProgress = 0;
    CreateEffect(kEffectLevelUp, APP_WC, APP_HC, 0, classicLevel + 1, 0, 0, 0);
    classicLevel++;
    if (g_Sound) g_Sound->Play(12, false);
    ConvertMissionFiled();
  }
  if (classicProgress != classicLastProgress) {
    const int n = classicProgressSteps++;
    const PuzzleRuleSet* r = FindRuleSet(g_SelectGameType);
    if (LevelsUp(r ? r->classicLevelUp : kDefaultClassicUp, classicSpeedLevel, n)) {
      const int max = MaxLevel(ClassicSpeed(g_SelectGameType));
      classicSpeedLevel = classicSpeedLevel + 1 < max ? classicSpeedLevel + 1 : max;
      classicProgressSteps = 0;
    }
  }
  classicLastProgress = classicProgress;
  // Traced so that the classic ramp can be measured over many runs.
  if (classicLevel != levelBefore || classicSpeedLevel != speedBefore)
    Trace("level", "\"board\": 0, \"level\": %d, \"speed\": %d", classicLevel, classicSpeedLevel);
}
