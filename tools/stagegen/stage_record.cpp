// Byte layout of a stage file. The file orders the mission and star fields by
// slot while the record keeps them by field, hence the interleaving below.
#include "stage_record.h"

namespace stagegen {
namespace {

// Writes stage records as little-endian bytes. EncodeStageFile puts the record count first and
// then has EncodeRecord append each record to the same buffer through Put16 and Put32. There is no
// padding and no field tag, so a value's place is fixed only by the order of the calls, and moving
// one shifts everything after it. Put16 keeps the low 16 bits: 300 becomes 2C 01 and -1 becomes FF
// FF.
void Put16(std::vector<uint8_t>& out, int v) {
  uint16_t u = static_cast<uint16_t>(static_cast<int16_t>(v));
  out.push_back(static_cast<uint8_t>(u & 0xff));
  out.push_back(static_cast<uint8_t>(u >> 8));
}

void Put32(std::vector<uint8_t>& out, int v) {
  uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

void EncodeRecord(std::vector<uint8_t>& out, const StageRecord& r) {
  Put16(out, r.puzzleType);
  Put16(out, r.stageNo);
  Put16(out, r.stageSubNo);
  Put16(out, r.timeLimit);
  for (int s = 0; s < 2; ++s) {
    Put16(out, r.missionKind[s]);
    Put16(out, r.missionA[s]);
    Put16(out, r.missionB[s]);
  }
  Put16(out, r.fallInterval);
  Put16(out, r.speedUpPeriod);
  Put16(out, r.speedUpStep);
  Put16(out, r.speedUpFloor);
  for (int s = 0; s < 2; ++s) {
    Put16(out, r.starKind[s]);
    // Slot 0 takes reserved entries 0 and 2, slot 1 takes 1 and 3.
    Put16(out, r.starReserved[s]);
    Put16(out, r.starReserved[s + 2]);
  }
  for (int i = 0; i < 6; ++i) {
    Put16(out, r.reservedA[i]);
    Put16(out, r.reservedB[i]);
  }
  for (int v : {r.aiLevel, r.aiInterval, r.attackFirst, r.attackPeriod, r.attackMin,
                r.attackMax, r.riseFirst, r.risePeriod, r.riseMin, r.riseMax, r.riseParam,
                r.engineParam})
    Put16(out, v);
  Put32(out, static_cast<int>(r.cells.size()));
  for (const Cell& c : r.cells) {
    // Only the low byte of column and row is kept by the reader.
    Put16(out, c.column & 0xff);
    Put16(out, c.row & 0xff);
    out.push_back(static_cast<uint8_t>(static_cast<int8_t>(c.kind)));
    out.push_back(static_cast<uint8_t>(static_cast<int8_t>(c.extra)));
  }
  // Only puzzle type 4 carries the event block, so a reader must know the type before it can find
  // the next record.
  if (r.puzzleType == 4) {
    for (int i = 0; i < kEvents; ++i) {
      Put16(out, r.eventFirst[i]);
      Put16(out, r.eventPeriod[i]);
      Put16(out, r.eventMin[i]);
      Put16(out, r.eventMax[i]);
    }
  }
}

}  // namespace

size_t EncodedRecordSize(const StageRecord& r) {
  // 44 two-byte fields and the four-byte cell count make 92; the events add 5 * 4 * 2 = 40. Keep
  // this in step with EncodeRecord.
  return 92 + 6 * r.cells.size() + (r.puzzleType == 4 ? 40 : 0);
}

std::vector<uint8_t> EncodeStageFile(const std::vector<StageRecord>& records) {
  std::vector<uint8_t> out;
  Put32(out, static_cast<int>(records.size()));
  for (const StageRecord& r : records) EncodeRecord(out, r);
  return out;
}

}  // namespace stagegen
