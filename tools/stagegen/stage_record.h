// One stage record as the tool builds it, and the writer of the ".stg" file
// layout (little-endian, int32 record count first). The game reads these files;
// the tool keeps its own copy of the layout so it shares no code with it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace stagegen {

constexpr int kEvents = 5;

struct Cell {
  int column = 0, row = 0, kind = 0, extra = 0;
};

struct StageRecord {
  int puzzleType = 0, stageNo = 0, stageSubNo = 0, timeLimit = 0;
  int missionKind[2] = {}, missionA[2] = {}, missionB[2] = {};
  int fallInterval = 0, speedUpPeriod = 0, speedUpStep = 0, speedUpFloor = 0;
  int starKind[2] = {}, starReserved[4] = {};
  int reservedA[6] = {}, reservedB[6] = {};
  int aiLevel = 0, aiInterval = 0;
  int attackFirst = 0, attackPeriod = 0, attackMin = 0, attackMax = 0;
  int riseFirst = 0, risePeriod = 0, riseMin = 0, riseMax = 0, riseParam = 0;
  int engineParam = 0;
  std::vector<Cell> cells;
  int eventFirst[kEvents] = {}, eventPeriod[kEvents] = {}, eventMin[kEvents] = {},
      eventMax[kEvents] = {};
};

// Appends the file bytes of the whole table (count, then every record).
std::vector<uint8_t> EncodeStageFile(const std::vector<StageRecord>& records);

// Size in bytes of one encoded record: 92 + 6 per cell, + 40 for puzzle type 4.
size_t EncodedRecordSize(const StageRecord& r);

}  // namespace stagegen
