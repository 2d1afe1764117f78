// Fuzzes the ".stg" stage loader: the input is a stage file, read from memory
// and from the asset root into one table (the second load must release the
// first one's cells), then every stored record is copied and freed the way
// a match start does.
#include <cstring>

#include "match/puzzle_data_ctrl.h"
#include "tests/fuzz/fuzz_support.h"
#include "util/data_file_ctrl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static _STAGEDATA* table = [] {
    fuzz::UseScratchAssets();
    return new _STAGEDATA[kMaxStageRecords]();
  }();
  CPuzzleDataCtrl ctrl;
  DataFileCtrl mem;
  mem.OpenFromMemory(data, size, false);
  const int fromMemory = ctrl.LoadPuzzleData(table, mem);
  fuzz::WriteFile(fuzz::ScratchDir() + "/stage.stg", data, size);
  const int fromFile = ctrl.LoadPuzzleData(table, "stage.stg");
  if (fromMemory != fromFile || fromFile < 0 || fromFile > kMaxStageRecords) abort();

  for (int i = 0; i < kMaxStageRecords; ++i) {
    const _STAGEDATA& s = table[i];
    if (i >= fromFile && (s.cells || s.cellCount)) abort();  // stale stage past the count
    if (s.cellCount < 0 || (s.cellCount > 0) != (s.cells != nullptr)) abort();
    // No more cells than the file has bytes for.
    if (static_cast<uint64_t>(s.cellCount) * kStageCellBytes > size) abort();
    _STAGEDATA current;
    memset(&current, 0, sizeof current);
    ctrl.CopyData(&current, &s);
    if (current.cellCount != s.cellCount ||
        (s.cellCount && memcmp(current.cells, s.cells, sizeof(_STAGECELL) * s.cellCount) != 0))
      abort();
    ctrl.FreePuzzleData(&current);
  }
  ctrl.LoadPuzzleData(table, "missing.stg");  // releases everything again
  for (int i = 0; i < kMaxStageRecords; ++i)
    if (table[i].cells) abort();
  return 0;
}
