// The generated stage files as the game's loader will meet them: each file is
// walked record by record with a reader of its own and checked for counts,
// exact lengths, grid bounds, counter indexes and the menu rules; the tool is
// checked for identical reruns and for refusing broken designs.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const std::string kMapDir = std::string(SIXFOLD_ASSETS) + "/map/";
const std::string kTool = std::string(SIXFOLD_ASSETS) + "/../tools/stagegen/stagegen";
// The designs as text (.stage), which the tool reads; the .stg files under kMapDir are the binary
// result of such a run.
const std::string kSources = std::string(SIXFOLD_TEST_DATA) + "/../../assets/stages";

// One pre-placed cell. Column and row hold 0 to 255 after Parse masks them, while kind and extra
// are signed bytes and can be negative.
struct Cell {
  int column, row, kind, extra;
};

// The part of a record these tests need. The two-element arrays hold one mission per slot, so
// kind[1], a[1] and b[1] belong together; a kind of 0 leaves the slot empty.
struct Record {
  int type, stageNo;
  int kind[2], a[2], b[2];
  int fallInterval;
  int attackFirst, attackPeriod, riseFirst, risePeriod;
  std::vector<Cell> cells;
};

// A file that cannot be opened gives an empty vector rather than an error, so callers check for
// emptiness themselves.
std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Walks the file; false (with the reason) when a record runs past the end or
// bytes are left over.
bool Parse(const std::vector<uint8_t>& b, std::vector<Record>& out, std::string& why) {
  // Shared by both readers below through capture by reference. Each successful read moves it on; a
  // failed one leaves both it and the target untouched.
  size_t pos = 0;
  // Little-endian and sign-extended: bytes FF FF give -1, not 65535.
  auto i16 = [&](int& v) {
    if (pos + 2 > b.size()) return false;
    v = static_cast<int16_t>(b[pos] | (b[pos + 1] << 8));
    pos += 2;
    return true;
  };
  // The top byte is widened to unsigned before the shift, because moving a set high bit into the
  // sign position of an int is not portable.
  auto i32 = [&](int& v) {
    if (pos + 4 > b.size()) return false;
    v = static_cast<int32_t>(b[pos] | (b[pos + 1] << 8) | (b[pos + 2] << 16) |
                             (uint32_t(b[pos + 3]) << 24));
    pos += 4;
    return true;
  };
  int n = 0;
  // The comma stores the reason and then returns false. The cap of 400 leaves room for the largest
  // expected file, 300 records, and stops a garbage count from driving the loop.
  if (!i32(n) || n < 0 || n > 400) return why = "bad record count", false;
  for (int r = 0; r < n; ++r) {
    Record rec{};
    // The fixed header is 44 shorts, 88 bytes. All of them are read, though few are kept, so that
    // pos ends exactly at the cell count. A record therefore takes 88 + 4 + 6 * cells bytes, plus
    // 40 for type 4.
    int h[44];
    for (int& v : h)
      if (!i16(v)) return why = "record " + std::to_string(r + 1) + " cut short", false;
    rec.type = h[0];
    rec.stageNo = h[1];
    // Each mission takes three shorts: slot 0 sits in h[4] to h[6] and slot 1 in h[7] to h[9],
    // which is why the fall interval follows at h[10].
    for (int s = 0; s < 2; ++s) rec.kind[s] = h[4 + 3 * s], rec.a[s] = h[5 + 3 * s], rec.b[s] = h[6 + 3 * s];
    rec.fallInterval = h[10];
    rec.attackFirst = h[34], rec.attackPeriod = h[35], rec.riseFirst = h[38], rec.risePeriod = h[39];
    int count = 0;
    // The sign is tested before the cast, since a negative count would turn into a huge size_t.
    // This one check covers all the cells, so the loop below can ignore the i16 results and index
    // b directly.
    if (!i32(count) || count < 0 || pos + size_t(count) * 6 > b.size())
      return why = "record " + std::to_string(r + 1) + " has a bad cell count", false;
    for (int c = 0; c < count; ++c) {
      int col = 0, row = 0;
      i16(col), i16(row);
      // Only the low byte of each coordinate counts, so a stored -1 becomes 255 and fails the grid
      // check. A kind byte of 0x80 or more turns negative and fails the kind > 0 check.
      Cell cell{col & 0xff, row & 0xff, static_cast<int8_t>(b[pos]), static_cast<int8_t>(b[pos + 1])};
      pos += 2;
      rec.cells.push_back(cell);
    }
    // The 40 event bytes are skipped without being decoded; leaving them would shift the start of
    // the next record.
    if (rec.type == 4) {
      if (pos + 40 > b.size()) return why = "type-4 record without its events", false;
      pos += 40;
    }
    // Records are appended, and those read before a failure stay in the vector, so a caller that
    // reuses it has to clear it first.
    out.push_back(rec);
  }
  if (pos != b.size()) return why = std::to_string(b.size() - pos) + " bytes after the last record", false;
  return true;
}

// Uses EXPECT because gtest's ASSERT macros need a void function. After a failed parse the caller
// still gets the records read so far, so tests that index the result check its size first.
std::vector<Record> Load(const std::string& name) {
  std::vector<Record> rs;
  std::string why;
  std::vector<uint8_t> bytes = ReadBytes(kMapDir + name);
  EXPECT_FALSE(bytes.empty()) << name << " missing";
  EXPECT_TRUE(Parse(bytes, rs, why)) << name << ": " << why;
  return rs;
}

// Grid of each rule set in stage-file coordinates.
struct Grid {
  int columns, rows;
};
// Indexed by record type minus one: type 1 is 10 by 20, type 5 is 8 by 8.
const Grid kGrids[] = {{10, 20}, {6, 14}, {7, 14}, {7, 64}, {8, 8}};

// Every mission index stays inside the 100 counters and inside its group.
void CheckMissions(const Record& r, const std::string& where) {
  for (int s = 0; s < 2; ++s) {
    int k = r.kind[s], a = r.a[s];
    // Kind 6 marks a versus stage, whose a value is an opponent type and not a counter index. It
    // is accepted in slot 0 only; in slot 1 it reaches the default case and fails.
    if (s == 0 && k == 6) continue;
    switch (k) {
      case 1: EXPECT_TRUE(a >= 0 && a <= 19) << where; break;
      case 3: EXPECT_TRUE(a >= 0 && a <= 49) << where; break;
      case 4: EXPECT_TRUE(a >= 0 && a <= 11) << where; break;
      case 8: EXPECT_TRUE(a >= 0 && a <= 16) << where; break;
      case 0: case 2: case 7: case 10: break;
      default: ADD_FAILURE() << where << ": mission kind " << k;
    }
  }
}

void CheckCells(const Record& r, const std::string& where) {
  // Types outside 1 to 5 have no entry in kGrids, so this return also keeps the index below in
  // range.
  if (r.type < 1 || r.type > 5) {
    EXPECT_TRUE(r.cells.empty()) << where;
    return;
  }
  const Grid& g = kGrids[r.type - 1];
  // No lower bound is needed, as Parse leaves column and row between 0 and 255.
  for (const Cell& c : r.cells)
    EXPECT_TRUE(c.column < g.columns && c.row < g.rows && c.kind > 0)
        << where << ": cell " << c.column << "," << c.row;
}

TEST(StageFiles, RecordCountsAndTypes) {
  struct Case {
    const char* file;
    size_t count;
  };
  for (Case c : {Case{"tetris_1.stg", 100}, Case{"magic_1.stg", 100}, Case{"story.stg", 300},
                 Case{"vsmode.stg", 10}}) {
    std::vector<Record> rs = Load(c.file);
    // Stops the whole test at the first file with a wrong count, leaving the files after it
    // unchecked.
    ASSERT_EQ(rs.size(), c.count) << c.file;
    for (size_t i = 0; i < rs.size(); ++i) {
      std::string where = std::string(c.file) + " record " + std::to_string(i + 1);
      EXPECT_TRUE(rs[i].type >= 1 && rs[i].type <= 5) << where;
      EXPECT_TRUE(rs[i].kind[0] != 0 || rs[i].kind[1] != 0) << where << " has no mission";
      CheckMissions(rs[i], where);
      CheckCells(rs[i], where);
    }
  }
}

TEST(StageFiles, TetrisStagesAreLeftClearable) {
  std::vector<Record> rs = Load("tetris_1.stg");
  for (size_t i = 0; i < rs.size(); ++i) {
    const Record& r = rs[i];
    std::string where = "stage " + std::to_string(i + 1);
    EXPECT_EQ(r.type, 1) << where;
    EXPECT_EQ(r.stageNo, int(i) + 1) << where;
    int fill[20] = {};
    int specials = 0;
    for (const Cell& c : r.cells) {
      // Cells land four rows lower; the top rows stay free for the spawn.
      EXPECT_GE(c.row, 6) << where;
      // The bound protects the array: CheckCells runs in another test, so a row past the grid can
      // still turn up here.
      if (c.row < 20) ++fill[c.row];
      specials += c.kind == 8;
    }
    // Ten cells would fill a row of the 10-wide grid, so nine is the most a row may hold.
    for (int row = 0; row < 20; ++row) EXPECT_LT(fill[row], 10) << where << " row " << row;
    for (int s = 0; s < 2; ++s)
      if (r.kind[s] == 7) {
        // Mission kind 7 needs something to clear: at least one pre-placed cell of kind 8.
        EXPECT_GT(specials, 0) << where << ": special mission without specials";
      }
    EXPECT_FALSE(r.kind[0] == 6) << where;
  }
}

TEST(StageFiles, StoryBlocksAndVersusStages) {
  std::vector<Record> rs = Load("story.stg");
  ASSERT_EQ(rs.size(), 300u);
  // The first 50 records come in blocks of ten per type: records 1 to 10 are type 1, 11 to 20 type
  // 2, and 41 to 50 type 5.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(rs[i].type, i / 10 + 1) << "story record " << i + 1;
  int versus = 0;
  for (const Record& r : rs) {
    if (r.kind[0] != 6) continue;
    ++versus;
    EXPECT_TRUE(r.a[0] >= 1 && r.a[0] <= 4) << "opponent type " << r.a[0];
  }
  EXPECT_GE(versus, 10) << "the campaign needs versus stages";

  std::vector<Record> vs = Load("vsmode.stg");
  ASSERT_EQ(vs.size(), 10u);
  for (size_t i = 0; i < vs.size(); ++i) {
    int no = int(i) + 1;
    EXPECT_EQ(vs[i].kind[0], 6) << "versus stage " << no;
    EXPECT_TRUE(vs[i].a[0] >= 1 && vs[i].a[0] <= 4) << "versus stage " << no;
    // The menu forces a line puzzle on 5-7 and a colour puzzle on 8-9.
    if (no >= 5 && no <= 7) {
      EXPECT_TRUE(vs[i].type == 1 || vs[i].type == 5) << no;
    }
    if (no >= 8 && no <= 9) {
      EXPECT_TRUE(vs[i].type >= 2 && vs[i].type <= 4) << no;
    }
    // Stages any puzzle may play keep the puzzle's own default speed.
    if (no <= 4 || no >= 8) {
      EXPECT_EQ(vs[i].fallInterval, 0) << no;
    }
  }
}

TEST(StageFiles, ReaderRejectsTruncatedAndPaddedFiles) {
  std::vector<uint8_t> bytes = ReadBytes(kMapDir + "story.stg");
  ASSERT_GT(bytes.size(), 100u);
  std::vector<Record> rs;
  std::string why;
  // One missing byte is enough, because Parse checks the length of every part before using it. The
  // size assertion above keeps end() - 1 valid.
  std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 1);
  EXPECT_FALSE(Parse(cut, rs, why));
  rs.clear();
  std::vector<uint8_t> padded = bytes;
  // All records still parse here; the extra byte is caught only by the final comparison of pos
  // with the file size.
  padded.push_back(0);
  EXPECT_FALSE(Parse(padded, rs, why));
}

// Drops stderr and returns the raw status, 0 for success. In a chain joined by && the redirection
// applies to the last command only.
int Shell(const std::string& cmd) { return std::system((cmd + " 2>/dev/null").c_str()); }

TEST(Stagegen, RerunsGiveIdenticalFiles) {
  if (!std::ifstream(kTool).good()) GTEST_SKIP() << "no stagegen binary at " << kTool;
  std::string base = ::testing::TempDir() + "stagegen_rerun_";
  for (const char* run : {"a", "b"})
    ASSERT_EQ(Shell("'" + kTool + "' '" + kSources + "' '" + base + run + "'"), 0);
  for (const char* f : {"tetris_1.stg", "puyo_1.stg", "hexa_1.stg", "magic_1.stg", "88_1.stg",
                        "story.stg", "vsmode.stg"}) {
    std::vector<uint8_t> a = ReadBytes(base + "a/map/" + f), b = ReadBytes(base + "b/map/" + f);
    EXPECT_FALSE(a.empty()) << f;
    EXPECT_EQ(a, b) << f;
    // Two equal reruns could still both differ from the installed files, so the result is also
    // held against the build's own output.
    EXPECT_EQ(a, ReadBytes(kMapDir + f)) << f << " differs from the build's copy";
  }
}

TEST(Stagegen, RefusesBrokenDesigns) {
  if (!std::ifstream(kTool).good()) GTEST_SKIP() << "no stagegen binary at " << kTool;
  // For example, cell=4,17,1 leaves (4,18) and (4,19) empty beneath it while a kind 8 cell sits at
  // (0,19); the expected message names the upper gap, (4,18).
  struct Case {
    const char* name;
    const char* text;    // replaces tetris.stage
    const char* reason;  // what the tool must name on stderr
  };
  // Every text holds one record, so a design that passes the record checks
  // still fails the file's count: the reason tells which rule refused it.
  const Case kCases[] = {
      {"full pre-placed row", "1 type=1 lines=1,3 cell=0,19,1 cell=1,19,1 cell=2,19,1 cell=3,19,1 "
                              "cell=4,19,1 cell=5,19,1 cell=6,19,1 cell=7,19,1 cell=8,19,1 cell=9,19,1\n",
       "row 19 is full"},
      {"cell off the grid", "1 type=1 lines=1,3 cell=10,19,1\n", "off the grid"},
      {"full pre-placed 8x8 column", "board b\n1\n1\n1\n1\n1\n1\n1\n1\nend\n1 type=5 lines=1,3 board=b\n",
       "column 0 is full"},
      {"8x8 cell off the board", "1 type=5 lines=1,3 cell=8,0,1\n", "off the grid"},
      {"cell in the spawn area", "1 type=1 lines=1,3 cell=0,2,1\n", "too close to the spawn"},
      {"line index past its group", "1 type=1 lines=20,1\n", "line-clear index"},
      {"combo index past its group", "1 type=1 combo=50,1\n", "combo index"},
      {"mission kind foreign to the rule set", "1 type=1 color=1,5\n", "does not fit"},
      {"special mission without specials", "1 type=1 special\n", "without special cells"},
      {"special block beside a gap under a filled cell",
       "board b\n.1........\n8.88888...\nend\n1 type=1 special board=b\n", "covered gap at (1,19)"},
      {"special block under a covered gap two rows down",
       "1 type=1 lines=1,3 cell=4,17,1 cell=0,19,8\n", "covered gap at (4,18)"},
      {"special blocks on open rows pass the record checks",
       "board b\n88........\n88.888....\nend\n1 type=1 special board=b\n", "needs 100 stages"},
      {"covered gaps without specials pass the record checks",
       "board b\n1111111...\n11.....1..\nend\n1 type=1 lines=1,3 board=b\n", "needs 100 stages"},
      {"three missions", "1 type=1 lines=1,1 lines=1,2 score=100\n", "more than two missions"},
      {"records out of order", "2 type=1 lines=1,3\n", "out of order"},
      {"unknown key", "1 type=1 lines=1,3 colour=2\n", "unknown key"},
      {"too few stages", "1 type=1 lines=1,3\n", "needs 100 stages"},
      {"unterminated board", "board b\n1.........\n", "has no 'end'"},
      {"hole above a block in a magic-drop board", "board b\n1.1\n111\nend\n1 type=4 color=1,3 board=b\n",
       "hole above a block in column 1"},
      {"magic-drop start rows past the well", "1 type=4 color=1,3 engine=11\n", "start rows"},
  };
  std::string dir = ::testing::TempDir() + "stagegen_bad";
  std::string out = ::testing::TempDir() + "stagegen_bad_out";
  std::string err = ::testing::TempDir() + "stagegen_bad_err.txt";
  // The other two designs are copied unchanged, so tetris.stage is the only input that differs
  // between cases.
  ASSERT_EQ(Shell("mkdir -p '" + dir + "' && cp '" + kSources + "/story.stage' '" + kSources +
                "/vsmode.stage' '" + dir + "/'"),
            0);
  for (const Case& c : kCases) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // tool starts. Truncation removes the previous case's design.
    std::ofstream(dir + "/tetris.stage", std::ios::trunc) << c.text;
    // Calls std::system directly because Shell would throw away the stderr text that is searched
    // below. A non-zero exit alone would not show which rule refused the design.
    EXPECT_NE(std::system(("'" + kTool + "' '" + dir + "' '" + out + "' 2>'" + err + "'").c_str()), 0)
        << c.name;
    std::ifstream in(err);
    std::string message((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(message.find(c.reason), std::string::npos) << c.name << ": " << message;
  }
  EXPECT_NE(Shell("'" + kTool + "'"), 0) << "missing arguments";
}

}  // namespace
