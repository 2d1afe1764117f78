// Stage records and per-board counters shared by the match, its rules and
// every puzzle engine: _STAGEDATA (one stage of a ".stg" file) and _GAMEVALUE
// (a board's 100 counters, read as named groups).
#pragma once
#include <cstdint>

constexpr int kMaxStageRecords = 400;
constexpr int kStageEvents = 5;
constexpr int kGameValues = 100;

// A pre-placed cell: column, row, the rule set's cell code, a per-cell value.
struct _STAGECELL {
  int8_t column, row, kind, extra;
};

struct _STAGEDATA {
  int16_t puzzleType;
  int16_t stageNo;
  int16_t stageSubNo;
  int16_t timeLimit;
  int16_t missionKind[2];
  int16_t missionA[2];
  int16_t missionB[2];
  int16_t fallInterval;
  int16_t speedUpPeriod;
  int16_t speedUpStep;
  int16_t speedUpFloor;
  int16_t starKind[2];
  int16_t starReserved[4];
  int16_t reservedA[6];
  int16_t reservedB[6];
  int16_t aiLevel;
  int16_t aiInterval;
  int16_t attackFirst;
  int16_t attackPeriod;
  int16_t attackMin;
  int16_t attackMax;
  int16_t riseFirst;
  int16_t risePeriod;
  int16_t riseMin;
  int16_t riseMax;
  int16_t riseParam;
  int16_t engineParam;
  int32_t cellCount;
  _STAGECELL* cells;  // owned, cellCount entries
  int16_t eventFirst[kStageEvents];
  int16_t eventPeriod[kStageEvents];
  int16_t eventMin[kStageEvents];
  int16_t eventMax[kStageEvents];
};

// First slots of the counter groups in _GAMEVALUE::v. An index past the end
// of a group lands in the next one on purpose (cell codes 8..11 are tallied
// after colorCount).
enum {
  kGvScore = 0,
  kGvCombo = 1,
  kGvClearCount = 2,     // 20 slots
  kGvColorCount = 22,    // 8 slots (codes 0..7)
  kGvSpecialCount = 30,  // code 8
  kGvSpinCount = 31,     // 17 slots; 31 is also code 9
  kGvComboCount = 48,    // 50 slots; 97 also counts longer combos
  kGvAttackPending = 98,
  kGvDamagePending = 99,
};

struct _GAMEVALUE {
  int32_t v[kGameValues];
  int32_t& score() { return v[kGvScore]; }
  int32_t& combo() { return v[kGvCombo]; }
  int32_t& attackPending() { return v[kGvAttackPending]; }
  int32_t& damagePending() { return v[kGvDamagePending]; }
  // Bounded access for indexes that come from stage files.
  int32_t Get(int index) const { return index >= 0 && index < kGameValues ? v[index] : 0; }
  void Add(int index, int32_t amount) {
    if (index >= 0 && index < kGameValues) v[index] += amount;
  }
};
