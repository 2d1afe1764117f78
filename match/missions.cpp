// Missions, stars and clear records of CGameMainUI: the mission tests on a
// board's counters, the end of a match through missions or game overs, the
// star rating and the clear records it writes (kept and saved by the profile).
#include <cstdio>

#include "app/process.h"
#include "util/frame_values.h"
#include "util/trace.h"
#include "match/game_main_ui.h"
#include "match/puzzle_process.h"
#include "profile/profile.h"

namespace {

constexpr int kBarLength = 122;

// Largest counter index each indexed mission kind may read; a stage file is
// outside input, so a parameter past it reads as an empty counter.
struct MissionIndex {
  int kind, first, last;
};
constexpr MissionIndex kMissionIndex[] = {
    {1, kGvClearCount, 19},
    {3, kGvComboCount, 49},
    {4, kGvColorCount, 11},  // codes 8..11 read the slots after colorCount
    {8, kGvSpinCount, 16},
};

// Slot of the counter mission kind `kind` reads with parameter a; -1 when
// the kind reads no counter or a is out of its range.
int CounterSlot(int kind, int a) {
  switch (kind) {
    case 2: return kGvScore;
    case 7: return kGvSpecialCount;
    case 10: return kGvClearCount;
  }
  for (const MissionIndex& m : kMissionIndex) {
    if (m.kind == kind) return a >= 0 && a <= m.last ? m.first + a : -1;
  }
  return -1;
}

// Kinds whose target is a (the others with a counter use b).
bool TargetIsA(int kind) { return kind == 2 || kind == 7 || kind == 10; }

int64_t Pack(int32_t low, int32_t high) {
  return static_cast<int64_t>(static_cast<uint32_t>(low)) | (static_cast<int64_t>(high) << 32);
}

// Kinds tested on a counter (kinds 5, 6, 9 and unknown ones never are).
bool Measured(int kind) {
  switch (kind) {
    case 1: case 2: case 3: case 4: case 7: case 8: case 10: return true;
  }
  return false;
}

}  // namespace

int CGameMainUI::MissionValue(int slot, _GAMEVALUE* v) const {
  if (!v || slot < 0 || slot >= kMissionSlots) return 0;
  return v->Get(CounterSlot(stage.missionKind[slot], stage.missionA[slot]));
}

int CGameMainUI::MissionTarget(int slot) const {
  if (slot < 0 || slot >= kMissionSlots) return 0;
  return TargetIsA(stage.missionKind[slot]) ? stage.missionA[slot] : stage.missionB[slot];
}

bool CGameMainUI::MissionMet(int slot, _GAMEVALUE* v) const {
  if (slot < 0 || slot >= kMissionSlots) return false;
  const int kind = stage.missionKind[slot];
  if (kind == 0) return true;
  // A parameter past its counter group reads an empty counter (Get of -1).
  return v && Measured(kind) && MissionValue(slot, v) >= MissionTarget(slot);
}

bool CGameMainUI::GetMissionState(_GAMEVALUE* v, int slot) {
  if (slot == 0 && isRaceStage()) return false;
  return MissionMet(slot, v);
}

int64_t CGameMainUI::GetMissionPlayDisplayInfo(int slot, _GAMEVALUE* v) {
  if (slot < 0 || slot >= kMissionSlots) return 0;
  const int kind = stage.missionKind[slot];
  if (kind == 0 && g_SelectGameMode == kModeClassic) {
    return Pack(classicLevel, classicLevel * kBarLength / kClassicFinalLevel);
  }
  if (!Measured(kind)) return 0;
  const int cur = MissionValue(slot, v);
  const int target = MissionTarget(slot);
  int bar = 0;
  if (target > 0) {
    const int64_t len = static_cast<int64_t>(cur) * kBarLength / target;
    bar = len < 0 ? 0 : len > kBarLength ? kBarLength : static_cast<int>(len);
  }
  return Pack(cur, bar);
}

int64_t CGameMainUI::GetMissionPvpInfo(int slot, _GAMEVALUE* v) {
  if (slot < 0 || slot >= kMissionSlots) return 0;
  const int kind = stage.missionKind[slot];
  if (kind == 0 && g_SelectGameMode == kModeClassic) return Pack(classicLevel, kClassicFinalLevel);
  switch (kind) {
    case 1: case 2: case 3: case 4: case 7: case 8:
      return Pack(MissionValue(slot, v), MissionTarget(slot));
  }
  return 0;
}

void CGameMainUI::SetMissionPvpInfo(int slot, _GAMEVALUE* v, int value) {
  if (!v || slot < 0 || slot >= kMissionSlots) return;
  const int kind = stage.missionKind[slot];
  if (kind < 1 || kind > 7 || kind == 5 || kind == 6) return;
  const int at = CounterSlot(kind, stage.missionA[slot]);
  if (at >= 0) v->v[at] = value;
}

int CGameMainUI::CheckMissionState(_GAMEVALUE* v, int boardIndex) {
  if (!v) return 0;
  if (g_SelectGameMode == kModeStage) StageLevelProc();
  if (g_SelectGameMode == kModeClassic) {
    if (boardIndex == 0) ClassicLevelProc(v);
    return 0;
  }
  const bool race = isRaceStage();
  const bool met0 = race || MissionMet(0, v);
  const bool met1 = MissionMet(1, v);
  const int board = boardIndex == 1 ? 1 : 0;
  const int mask = (met0 ? 1 : 0) | (met1 ? 2 : 0);
  if (mask != lastMetMask[board]) {
    lastMetMask[board] = mask;
    Trace("mission", "\"board\": %d, \"met\": %d", board, mask);
  }
  if (!met0 || !met1) return 0;
  // A decided match is not decided again: a second call after the clear
  // would award the experience twice and reopen the window.
  if (winner != -1) return 0;
  if (race && board == 1) {
    Create(kWindowLose, 0);
    winner = 1;
    return 1;
  }
  Create(race ? kWindowWin : kWindowClear, 0);
  winner = 0;
  // The experience and the clear record reach the disk together or not at all.
  BeginRecordChange();
  expGained = AddExp(g_SelectGameMode, g_SelectStage);
  if (board == 0) SetStar(v);
  EndRecordChange();
  return 1;
}

bool CGameMainUI::GetEndState(int boardIndex) { return winner != -1 && winner != boardIndex; }

void CGameMainUI::SetGameOverBoard(int boardIndex) {
  if (winner != -1) return;
  winner = boardIndex == 0 ? 1 : 0;
  if (isVersusStage()) {
    if (boardIndex == 1) {
      expGained = AddExp(g_SelectGameMode, g_SelectStage);
      if (g_Proc) g_Proc->SendMess(kMatchOpponentOut, 0, 0, 0);
    } else {
      Create(kWindowLose, 0);
    }
  } else {
    Create(kWindowGameOver, 0);
  }
}

void CGameMainUI::SetGameover() {
  if (gameOverShown) return;
  RemoveButtons(17, 20);
  AddButton(17, 0, 0);
  AddButton(18, 0, 0);
  if (!(g_SelectGameMode == kModeClassic && continueUsed)) AddButton(20, 0, 0);
  WindowLayout();
  windowTimer = 200;
  gameOverShown = true;
}

void CGameMainUI::ResetEndState() {
  // Left decided, the engine's end sweep would run on and SetGameover would
  // reopen the game-over window right after the continue.
  winner = -1;
  gameOverShown = false;
  lastMetMask[0] = lastMetMask[1] = -1;
  DestroyResultButton();
  if (windowType == kWindowGameOver || windowType == kWindowLose) Destroy();
}

void CGameMainUI::StarLimits(int* three, int* two) const {
  *three = *two = -1;
  const int s = g_SelectStage;
  if (g_SelectGameMode == kModeStage) {
    const int k = (s < 44 ? s : 44) / 5;
    *three = 15 * k + 60;
    *two = 20 * k + 90;
  } else if (g_SelectGameMode == kModeStory) {
    const int base = s > 49 ? (s - 10) / 5 : (s > 1 && s % 5 == 0) ? 30 : 1;
    const int k = (base < 44 ? base : 44) / 5;
    *three = 20 * k + 60;
    *two = 25 * k + 90;
  }
}

int CGameMainUI::GetStar(_GAMEVALUE* v) {
  (void)v;
  const int t = g_GameTimer / FIXFRAME;
  if (g_SelectGameMode == kModeVersus) return t < 120 ? 3 : t < 160 ? 2 : 1;
  if (g_SelectGameMode == kModeStory &&
      (stage.missionKind[0] == 6 || stage.missionKind[1] == 6)) {
    return 3;
  }
  int three, two;
  StarLimits(&three, &two);
  if (three < 0) return 1;
  return t < three ? 3 : t < two ? 2 : 1;
}

static void TimeText(char* out, int size, int seconds) {
  if (seconds < 60) {
    snprintf(out, size, "Clear In %dSeconds", seconds);
  } else {
    snprintf(out, size, "Clear In %dMin %dSec", seconds / 60, seconds % 60);
  }
}

const char* CGameMainUI::MakeStarValue(int star) {
  starText[0] = 0;
  const int size = sizeof starText;
  if (star == 1) {
    snprintf(starText, size, "Clear Game");
    return starText;
  }
  if (star != 2 && star != 3) return starText;
  if (g_SelectGameMode == kModeVersus) {
    if (star == 2) snprintf(starText, size, "Clear In %dMin %dSec", 2, 30);
    else snprintf(starText, size, "Clear In %dMin", 2);
    return starText;
  }
  if (g_SelectGameMode == kModeStory || g_SelectGameMode == kModeStage) {
    int three, two;
    StarLimits(&three, &two);
    const bool vs = g_SelectGameMode == kModeStory
                        ? stage.missionKind[0] == 6 || stage.missionKind[1] == 6
                        : stage.missionKind[1] == 6;
    if (vs) snprintf(starText, size, "Win against your opponent.");
    else TimeText(starText, size, star == 3 ? three : two);
  }
  const int slot = star == 3 ? 0 : 1;
  const int a = stage.missionA[slot], b = stage.missionB[slot];
  switch (stage.starKind[slot]) {
    case 1: snprintf(starText, size, "Break %dLine %d", a, b); break;
    case 2: snprintf(starText, size, "Get %dScore", a); break;
    case 3: snprintf(starText, size, "%dCOMBO %dtimes", a, b); break;
    case 9: TimeText(starText, size, a); break;
  }
  return starText;
}

void CGameMainUI::SetStar(_GAMEVALUE* v) {
  const int stars = GetStar(v);
  starResult = stars;
  const int state = stars + 2;
  const int64_t score = v ? v->score() : 0;
  const int s = g_SelectStage;
  // The clear's save waits for the result's trace.
  BeginRecordChange();
  if (g_SelectGameMode == kModeStage) {
    const int type = g_SelectGameType;
    // Stage 0 and stages past the block would write into another rule set's
    // records.
    if (type >= 1 && type <= kStageModeStages / kStageModeBlock && s >= 1 &&
        s < kStageModeBlock) {
      const int base = (type - 1) * kStageModeBlock;
      const int loaded = g_LoadMapCnt < kStageModeBlock - 1 ? g_LoadMapCnt : kStageModeBlock - 1;
      RecordStageClear(base + s, base + loaded, state, score, g_LoadMapCnt >= s);
    }
  } else if (g_SelectGameMode == kModeStory) {
    const int i = g_ShowStoryStage;
    if (i >= 1 && i < kAdventureStages) {
      const int loaded = g_LoadMapCnt < kAdventureStages - 1 ? g_LoadMapCnt : kAdventureStages - 1;
      RecordStoryClear(i, loaded, state, score, g_LoadMapCnt >= s);
    }
  }
  // expGained only says whether the level rose; the trace reports the
  // experience itself, the first entry of the reward list.
  const int exp = rewardCount > 0 && rewardKind[0] == 1 ? rewardAmount[0] : 0;
  Trace("result", "\"stars\": %d, \"score\": %lld, \"exp\": %d, \"levelup\": %s", stars,
        static_cast<long long>(score), exp, expGained ? "true" : "false");
  // Saved after the result's trace, and in every mode, record or not.
  SaveRecord(kRecordClears);
  EndRecordChange();
}
