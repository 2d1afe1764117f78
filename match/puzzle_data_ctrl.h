// CPuzzleDataCtrl: loads ".stg" stage files into a stage table, copies one
// record into the current stage of a match and releases that copy's cells.
// A stage file is outside input: counts are cut to what the file holds.
#pragma once
#include "match/stage_data.h"

class DataFileCtrl;

constexpr int kStageRecordBytes = 92;  // a record without cells or events
constexpr int kStageCellBytes = 6;     // a cell in the file (4 in memory)
constexpr int kStageEventBytes = 40;   // the event block of a record whose rule set has stage events

class CPuzzleDataCtrl {
 public:
  CPuzzleDataCtrl();

  // Reads a stage file into `table`, which holds kMaxStageRecords entries,
  // and returns the number of records stored (0 when the file is missing).
  // Every entry of the table is released and zeroed first, so cells of an
  // earlier load are not leaked and no stale stage is left past the count.
  int LoadPuzzleData(_STAGEDATA* table, const char* path);
  // The same from an opened reader (tests build files in memory).
  int LoadPuzzleData(_STAGEDATA* table, DataFileCtrl& file);
  // dst becomes a copy of src with its own cells; events only for a rule
  // set whose records carry them.
  // dst's earlier cells are not released: callers free them first.
  void CopyData(_STAGEDATA* dst, const _STAGEDATA* src);
  // Releases the cells of p (cells null, cellCount 0).
  void FreePuzzleData(_STAGEDATA* p);
};

extern CPuzzleDataCtrl* g_PuzzleDataCtrl;
