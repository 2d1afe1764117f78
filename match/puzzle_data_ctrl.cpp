// Stage files: a little-endian record count, then the records; see
// puzzle_data_ctrl.h for the bounds kept against a short or lying file.
#include "match/puzzle_data_ctrl.h"

#include <cstring>
#include <new>

#include "puzzles/registry.h"
#include "util/data_file_ctrl.h"

CPuzzleDataCtrl* g_PuzzleDataCtrl = nullptr;

CPuzzleDataCtrl::CPuzzleDataCtrl() = default;

static int16_t Short(DataFileCtrl& f) { return static_cast<int16_t>(f.ReadShort()); }

// Whether records of `puzzleType` carry the special-block event block.
static bool CarriesEvents(int puzzleType) {
  const PuzzleRuleSet* r = FindRuleSet(puzzleType);
  return r && r->stageEvents;
}

static void ReadRecord(DataFileCtrl& f, _STAGEDATA* s) {
  s->puzzleType = Short(f);
  s->stageNo = Short(f);
  s->stageSubNo = Short(f);
  s->timeLimit = Short(f);
  // The file keeps each mission slot together; memory keeps each field.
  for (int i = 0; i < 2; ++i) {
    s->missionKind[i] = Short(f);
    s->missionA[i] = Short(f);
    s->missionB[i] = Short(f);
  }
  s->fallInterval = Short(f);
  s->speedUpPeriod = Short(f);
  s->speedUpStep = Short(f);
  s->speedUpFloor = Short(f);
  for (int i = 0; i < 2; ++i) {
    s->starKind[i] = Short(f);
    s->starReserved[i] = Short(f);
    s->starReserved[i + 2] = Short(f);
  }
  for (int i = 0; i < 6; ++i) {
    s->reservedA[i] = Short(f);
    s->reservedB[i] = Short(f);
  }
  int16_t* tail[] = {&s->aiLevel,    &s->aiInterval, &s->attackFirst, &s->attackPeriod,
                     &s->attackMin,  &s->attackMax,  &s->riseFirst,   &s->risePeriod,
                     &s->riseMin,    &s->riseMax,    &s->riseParam,   &s->engineParam};
  for (int16_t* p : tail) *p = Short(f);

  int32_t count = f.ReadInt();
  // The count is not trusted: never more cells than the bytes left can hold.
  const uint64_t left = f.Size() - f.Position();
  const uint64_t fits = left / kStageCellBytes;
  if (count < 0) count = 0;
  if (static_cast<uint64_t>(count) > fits) count = static_cast<int32_t>(fits);
  s->cellCount = 0;
  s->cells = nullptr;
  if (count > 0) {
    s->cells = new (std::nothrow) _STAGECELL[count];
    if (!s->cells) {
      count = 0;
    }
    for (int i = 0; i < count; ++i) {
      // Column and row are 16-bit in the file; only the low byte is kept.
      s->cells[i].column = static_cast<int8_t>(f.ReadShort() & 0xff);
      s->cells[i].row = static_cast<int8_t>(f.ReadShort() & 0xff);
      s->cells[i].kind = static_cast<int8_t>(f.ReadByte());
      s->cells[i].extra = static_cast<int8_t>(f.ReadByte());
    }
    s->cellCount = count;
  }
  if (CarriesEvents(s->puzzleType)) {
    for (int i = 0; i < kStageEvents; ++i) {
      s->eventFirst[i] = Short(f);
      s->eventPeriod[i] = Short(f);
      s->eventMin[i] = Short(f);
      s->eventMax[i] = Short(f);
    }
  }
}

int CPuzzleDataCtrl::LoadPuzzleData(_STAGEDATA* table, DataFileCtrl& f) {
  if (!table) return 0;
  for (int i = 0; i < kMaxStageRecords; ++i) {
    FreePuzzleData(&table[i]);
    memset(&table[i], 0, sizeof table[i]);
  }
  if (f.Size() == 0) return 0;
  int32_t n = f.ReadInt();
  if (n < 0) n = 0;
  if (n > kMaxStageRecords) n = kMaxStageRecords;
  int stored = 0;
  for (; stored < n; ++stored) {
    // A record cut short loads with zero fields, but a count that promises
    // records the file never starts does not fill the table with empty stages.
    if (f.Position() >= f.Size()) break;
    ReadRecord(f, &table[stored]);
  }
  return stored;
}

int CPuzzleDataCtrl::LoadPuzzleData(_STAGEDATA* table, const char* path) {
  DataFileCtrl f;
  if (!path || !f.Open(path)) {
    if (table)
      for (int i = 0; i < kMaxStageRecords; ++i) {
        FreePuzzleData(&table[i]);
        memset(&table[i], 0, sizeof table[i]);
      }
    return 0;
  }
  int n = LoadPuzzleData(table, f);
  f.Close();
  return n;
}

void CPuzzleDataCtrl::CopyData(_STAGEDATA* dst, const _STAGEDATA* src) {
  if (!dst || !src || dst == src) return;
  memset(dst, 0, sizeof *dst);
  _STAGEDATA copy = *src;
  copy.cells = nullptr;
  copy.cellCount = 0;
  if (!CarriesEvents(src->puzzleType)) {
    memset(copy.eventFirst, 0, sizeof copy.eventFirst);
    memset(copy.eventPeriod, 0, sizeof copy.eventPeriod);
    memset(copy.eventMin, 0, sizeof copy.eventMin);
    memset(copy.eventMax, 0, sizeof copy.eventMax);
  }
  if (src->cellCount > 0 && src->cells) {
    copy.cells = new (std::nothrow) _STAGECELL[src->cellCount];
    if (copy.cells) {
      memcpy(copy.cells, src->cells, sizeof(_STAGECELL) * src->cellCount);
      copy.cellCount = src->cellCount;
    }
  }
  *dst = copy;
}

void CPuzzleDataCtrl::FreePuzzleData(_STAGEDATA* p) {
  if (!p) return;
  delete[] p->cells;
  p->cells = nullptr;
  // A count left behind would let an engine read cells that are gone.
  p->cellCount = 0;
}
