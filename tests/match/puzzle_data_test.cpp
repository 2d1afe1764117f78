// Stage files built byte by byte: records with and without cells and events,
// short files and counts the file cannot back.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "match/puzzle_data_ctrl.h"
#include "util/data_file_ctrl.h"

namespace {

// Builds stage files in memory, little-endian byte by byte, and checks how LoadPuzzleData spreads
// them over a table of stages. Record appends one stage: 44 shorts, a cell count, the cells and,
// for type 4, 20 event shorts. Load hands the finished buffer to the loader, and TearDown releases
// the cell arrays. Records follow each other with no marker between them, so one field read at the
// wrong width shifts the stages after it.
struct Bytes {
  std::vector<uint8_t> b;
  void S16(int v) {
    b.push_back(v & 0xff);
    b.push_back((v >> 8) & 0xff);
  }
  void S32(int32_t v) {
    // The cast to unsigned keeps the shift well defined for negative counts: -5 is stored as fb ff
    // ff ff.
    for (int i = 0; i < 4; ++i) b.push_back((static_cast<uint32_t>(v) >> (8 * i)) & 0xff);
  }
  void U8(int v) { b.push_back(v & 0xff); }
};

struct Cell {
  int col, row, kind, extra;
};

// One record: the 44 shorts are 1000 + their position, except the first
// (the puzzle type) and the stage number.
void Record(Bytes& out, int type, int stageNo, const std::vector<Cell>& cells,
            int32_t declaredCells = -1, bool events = true) {
  out.S16(type);
  out.S16(stageNo);
  for (int i = 2; i < 44; ++i) out.S16(1000 + i);
  // A negative declaredCells means the real number of cells; zero or more is written as it stands,
  // which is how a file can promise cells it lacks.
  out.S32(declaredCells >= 0 ? declaredCells : static_cast<int32_t>(cells.size()));
  for (const Cell& c : cells) {
    out.S16(c.col);
    out.S16(c.row);
    out.U8(c.kind);
    out.U8(c.extra);
  }
  if (type == 4 && events)
    for (int i = 0; i < 20; ++i) out.S16(2000 + i);
}

class PuzzleDataTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (auto& s : table) ctrl.FreePuzzleData(&s);
  }
  int Load(const Bytes& bytes) {
    DataFileCtrl f;
    f.OpenFromMemory(bytes.b.data(), bytes.b.size(), false);
    return ctrl.LoadPuzzleData(table, f);
  }
  CPuzzleDataCtrl ctrl;
  // Zeroed entries hold null cell pointers, which TearDown needs because it frees the whole table,
  // loaded or not.
  _STAGEDATA table[kMaxStageRecords] = {};
};

// An expected value minus 1000 is the field's position in the header. reservedA and reservedB
// alternate from position 20, so reservedB[5] is 20 + 2 * 5 + 1 = 31.
TEST_F(PuzzleDataTest, FieldsLandInDeclaredOrderFromTheSlotOrderedFile) {
  Bytes f;
  f.S32(1);
  Record(f, 1, 7, {});
  ASSERT_EQ(Load(f), 1);
  const _STAGEDATA& s = table[0];
  EXPECT_EQ(s.puzzleType, 1);
  EXPECT_EQ(s.stageNo, 7);
  EXPECT_EQ(s.stageSubNo, 1002);
  EXPECT_EQ(s.timeLimit, 1003);
  // File: kind0 A0 B0 kind1 A1 B1.
  EXPECT_EQ(s.missionKind[0], 1004);
  EXPECT_EQ(s.missionA[0], 1005);
  EXPECT_EQ(s.missionB[0], 1006);
  EXPECT_EQ(s.missionKind[1], 1007);
  EXPECT_EQ(s.missionB[1], 1009);
  EXPECT_EQ(s.fallInterval, 1010);
  EXPECT_EQ(s.speedUpFloor, 1013);
  // Star slots: kind, reserved[i], reserved[i + 2].
  EXPECT_EQ(s.starKind[0], 1014);
  EXPECT_EQ(s.starReserved[0], 1015);
  EXPECT_EQ(s.starReserved[2], 1016);
  EXPECT_EQ(s.starKind[1], 1017);
  EXPECT_EQ(s.starReserved[1], 1018);
  EXPECT_EQ(s.starReserved[3], 1019);
  EXPECT_EQ(s.reservedA[0], 1020);
  EXPECT_EQ(s.reservedB[0], 1021);
  EXPECT_EQ(s.reservedB[5], 1031);
  EXPECT_EQ(s.aiLevel, 1032);
  EXPECT_EQ(s.aiInterval, 1033);
  EXPECT_EQ(s.attackFirst, 1034);
  EXPECT_EQ(s.riseParam, 1042);
  EXPECT_EQ(s.engineParam, 1043);
  EXPECT_EQ(s.cellCount, 0);
  EXPECT_EQ(s.cells, nullptr);
  EXPECT_EQ(s.eventFirst[0], 0);
}

// The records differ in size: 88 + 4 + 12 = 104 bytes, then 138 with one cell and the events, then
// 92 and 92. A misread length shows up as a wrong stage number further on.
TEST_F(PuzzleDataTest, CellsAndEventsKeepTheFollowingRecordAligned) {
  Bytes f;
  f.S32(4);
  Record(f, 1, 1, {{3, 20, 8, 0}, {0x1ff, 0x102, 9, 3}});  // 16-bit column and row
  Record(f, 4, 2, {{5, 6, 11, 2}});                        // 40 event bytes follow
  Record(f, 2, 3, {});                                     // no events: must not eat any
  Record(f, 1, 4, {});
  ASSERT_EQ(Load(f), 4);
  ASSERT_EQ(table[0].cellCount, 2);
  EXPECT_EQ(table[0].cells[0].column, 3);
  EXPECT_EQ(table[0].cells[0].row, 20);
  EXPECT_EQ(table[0].cells[0].kind, 8);
  EXPECT_EQ(table[0].cells[1].column, static_cast<int8_t>(0xff));  // low byte only
  EXPECT_EQ(table[0].cells[1].row, 2);
  EXPECT_EQ(table[0].cells[1].extra, 3);
  EXPECT_EQ(table[0].eventFirst[0], 0);
  ASSERT_EQ(table[1].cellCount, 1);
  EXPECT_EQ(table[1].cells[0].kind, 11);
  // Events are stored entry by entry: 2000 and 2001 open entry 0, and 2019 closes entry 4.
  EXPECT_EQ(table[1].eventFirst[0], 2000);
  EXPECT_EQ(table[1].eventPeriod[0], 2001);
  EXPECT_EQ(table[1].eventMax[4], 2019);
  EXPECT_EQ(table[2].stageNo, 3);
  EXPECT_EQ(table[2].eventFirst[0], 0);
  EXPECT_EQ(table[3].stageNo, 4);
  EXPECT_EQ(table[3].engineParam, 1043);
}

TEST_F(PuzzleDataTest, BadFilesGiveBoundedResults) {
  struct Case {
    const char* name;
    Bytes file;
    int records;
    int cellsOfLast;
  };
  std::vector<Case> cases;
  {
    Case c{"empty file", {}, 0, 0};
    cases.push_back(c);
  }
  {
    Case c{"negative record count", {}, 0, 0};
    c.file.S32(-5);
    Record(c.file, 1, 1, {});
    cases.push_back(c);
  }
  {
    // 1000 records promised, 400 present: the table holds 400.
    Case c{"count 1000", {}, 400, 0};
    c.file.S32(1000);
    // 450 records are written so that the table size, not the end of the data, stops the loader at
    // 400.
    for (int i = 0; i < 450; ++i) Record(c.file, 1, i + 1, {});
    cases.push_back(c);
  }
  {
    // Three records promised, one present: no empty stages after it.
    Case c{"count past the data", {}, 1, 0};
    c.file.S32(3);
    Record(c.file, 1, 1, {});
    cases.push_back(c);
  }
  {
    // 2 billion cells promised, 3 present (plus a stray byte).
    Case c{"hostile cell count", {}, 1, 3};
    c.file.S32(1);
    Record(c.file, 1, 1, {{1, 1, 1, 0}, {2, 2, 2, 0}, {3, 3, 3, 0}}, 0x7fffffff);
    c.file.U8(7);
    cases.push_back(c);
  }
  {
    Case c{"negative cell count", {}, 1, 0};
    c.file.S32(1);
    Record(c.file, 1, 1, {}, -1);
    // The count is the last thing in a record with no cells or events, so cutting four bytes and
    // appending -40 replaces it. Record itself cannot write a negative count.
    c.file.b.resize(c.file.b.size() - 4);
    c.file.S32(-40);
    cases.push_back(c);
  }
  {
    // The record stops inside its header: the rest reads as zero.
    Case c{"truncated record", {}, 1, 0};
    c.file.S32(1);
    Record(c.file, 1, 9, {});
    c.file.b.resize(4 + 30);
    cases.push_back(c);
  }
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    int n = Load(c.file);
    EXPECT_EQ(n, c.records);
    if (n > 0) {
      EXPECT_EQ(table[n - 1].cellCount, c.cellsOfLast);
      EXPECT_EQ(table[n - 1].cells != nullptr, c.cellsOfLast > 0);
    }
    // The cases share one table, so this also checks that stages left by an earlier, longer file
    // are cleared.
    for (int i = n; i < kMaxStageRecords; ++i) ASSERT_EQ(table[i].puzzleType, 0) << i;
  }
  // The truncated record keeps what was read and zeros the rest.
  Bytes t;
  t.S32(1);
  Record(t, 1, 9, {});
  t.b.resize(4 + 30);
  ASSERT_EQ(Load(t), 1);
  EXPECT_EQ(table[0].stageNo, 9);
  EXPECT_EQ(table[0].starKind[0], 1014);  // the last whole short before the cut
  EXPECT_EQ(table[0].starReserved[0], 0);
  EXPECT_EQ(table[0].aiLevel, 0);
}

// Entries beyond the new count must go too, cells included, and a file that cannot be opened
// empties the table as well.
TEST_F(PuzzleDataTest, AReloadReplacesEveryEntry) {
  Bytes a;
  a.S32(3);
  for (int i = 0; i < 3; ++i) Record(a, 1, i + 1, {{1, 1, 8, 0}});
  ASSERT_EQ(Load(a), 3);
  Bytes b;
  b.S32(1);
  Record(b, 2, 50, {});
  ASSERT_EQ(Load(b), 1);
  EXPECT_EQ(table[0].stageNo, 50);
  EXPECT_EQ(table[0].cells, nullptr);
  EXPECT_EQ(table[1].puzzleType, 0);
  EXPECT_EQ(table[1].cells, nullptr);
  EXPECT_EQ(ctrl.LoadPuzzleData(table, "map/no_such_file.stg"), 0);
  EXPECT_EQ(table[0].puzzleType, 0);
}

TEST_F(PuzzleDataTest, CopyOwnsItsCellsAndTakesEventsOnlyForType4) {
  for (int type : {1, 4}) {
    SCOPED_TRACE(type);
    _STAGEDATA src = {};
    src.puzzleType = static_cast<int16_t>(type);
    src.aiLevel = 3;
    src.eventFirst[2] = 9;
    _STAGECELL cells[2] = {{1, 2, 8, 0}, {3, 4, 5, 6}};
    src.cells = cells;
    src.cellCount = 2;
    _STAGEDATA dst;
    // The pattern exposes a checked field that CopyData leaves unset. It also makes the old cell
    // pointer garbage, so CopyData cannot release what dst held before; that stays with the
    // caller.
    memset(&dst, 0x5a, sizeof dst);
    ctrl.CopyData(&dst, &src);
    EXPECT_EQ(dst.aiLevel, 3);
    EXPECT_EQ(dst.eventFirst[2], type == 4 ? 9 : 0);
    ASSERT_EQ(dst.cellCount, 2);
    // src points at a local array, so sharing it would make the FreePuzzleData below release stack
    // memory.
    ASSERT_NE(dst.cells, cells);
    EXPECT_EQ(dst.cells[1].extra, 6);
    ctrl.FreePuzzleData(&dst);
    EXPECT_EQ(dst.cells, nullptr);
    EXPECT_EQ(dst.cellCount, 0);
    ctrl.FreePuzzleData(&dst);  // a second release is harmless
  }
  _STAGEDATA none = {}, dst = {};
  ctrl.CopyData(&dst, &none);
  EXPECT_EQ(dst.cells, nullptr);
  ctrl.FreePuzzleData(&dst);
}

}  // namespace
