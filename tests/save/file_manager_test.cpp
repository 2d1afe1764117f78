// The save files: byte layouts, round trips, first run, the earlier control
// layout, the daily-reward date, damaged files and failed writes.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

#include "tests/save/save_fixture.h"
#include "ui/popup_ctrl.h"

namespace {

// The frame's start-up steps that touch the save files, in their order.
void StartUp(CFileManager& fm) {
  // Every start begins from the defaults, so a field that a missing, short or damaged file doesn't
  // supply keeps its default and not a value left over from an earlier step of the test.
  ResetSavedGlobals();
  if (!fm.LoadData()) g_FirstStart = 1;
  // Entry 1001 is stage 1 of puzzle type 6: (6 - 1) * 200 + 1. It is opened after the load, so a
  // clear-record file that holds 0 there still leaves that type with a stage to play. A nonzero
  // state is kept.
  if (g_ClearStageModeStage[1001] == 0) g_ClearStageModeStage[1001] = 1;
  ResetSkinRecords();
  fm.LoadItem();
  // Inside this list the arrays decay to pointers, so the byte count is spelled out from the entry
  // count; sizeof(a) would give the size of a pointer. Clearing comes before either loader,
  // because both fill these arrays.
  for (int16_t* a : {g_ControlMoveInfoX, g_ControlMoveInfoY, g_ControlSizeInfoX, g_ControlSizeInfoY})
    memset(a, 0, sizeof(int16_t) * kControlLayoutEntries);
  bool loaded;
  // The marker picks the loader, but each loader must cope with either file format, as the tests
  // of the layout's size show. Without a marker it is written after the old loader has run, so the
  // next start takes the first branch.
  if (fm.LoadNewVerSion()) {
    loaded = fm.LoadControlData();
  } else {
    loaded = fm.LoadControlDataOld();
    fm.SaveNewVersion();
  }
  // Entries are indexed o * 60 + p * 10 + b, so 2 and 62 are the same button of the first group in
  // the two halves of the array. A layout that was loaded keeps its own widths, even where they
  // are 0.
  if (!loaded) g_ControlSizeInfoX[2] = g_ControlSizeInfoX[62] = 100;
}

// Distinct valid values in every saved field, derived from `seed`.
void FillAll(int seed) {
  for (int i = 0; i < kAdventureStages; ++i) {
    g_ClearAdventureStage[i] = static_cast<uint8_t>((seed + i) % 6);
    // The sum stays within int16_t for the seeds used: seed 250 and i = 399 give 7750 + 30723 -
    // 20000 = 18473, and seed 1 with i = 0 gives -19969, so negative scores are covered too.
    g_ClearAdventureScore[i] = static_cast<int16_t>(seed * 31 + i * 77 - 20000);
  }
  for (int i = 0; i < kStageModeStages; ++i) {
    g_ClearStageModeStage[i] = static_cast<uint8_t>((seed + 2 * i) % 6);
    // The sum leaves the int16_t range for high stages: with seed 1 and i = 1131 it is -32786 and
    // is stored as 32750. That does no harm, since Snapshot reads the stored value and not this
    // formula.
    g_ClearStageModeScore[i] = static_cast<int16_t>(seed * 13 - i * 29);
  }
  // The seed sits above bit 32, so a save or load that handled only the low half of the 64-bit
  // score would change the value.
  for (int i = 0; i < kClassicScores; ++i) g_ClassicHigheScore[i] = (int64_t{seed} << 40) + i * 1000003;
  g_HexaItemCnt = seed + 1;
  g_PuyoItemCnt = seed + 2;
  for (int i = 0; i < 3; ++i) g_EightItemCnt[i] = seed * 10 + i;
  // The vibration switch's byte is left 0 here, because a load never puts a skin value in it; a 1
  // would make the round trip differ. The switch itself is filled through g_Profile below.
  for (int i = 0; i < kSkinBuyInfoSize; ++i)
    g_SkinBuyInfo[i] = i == kVibrationOffByte ? 0 : static_cast<uint8_t>((seed + i) % 2);
  g_Profile.settings.vibration = static_cast<uint8_t>(seed % 2);
  for (int i = 0; i < kSelectSkins; ++i) g_SelectSkin[i] = static_cast<uint8_t>((seed + i) % 6);
  // As with the classic scores, the seed lies above the low 32 bits. Seed 4 gives (4 << 33) + 7,
  // the sum the vibration test looks for.
  g_Gem = (int64_t{seed} << 33) + 7;
  g_SelectPlayer = seed % 5;
  for (int i = 0; i < kGetGameSize; ++i) g_GetGame[i] = static_cast<uint8_t>((seed + i) % 2);
  g_StoryModeStep = seed % 6;
  for (int i = 0; i < kStoryChapters; ++i) g_StoryModePuzzleSet[i] = static_cast<uint8_t>((seed + i) % 7);
  for (int i = 0; i < kGameOptions; ++i) g_GameOption[i] = static_cast<uint8_t>((seed + i) % 2);
  // The modulo keeps the level within the 1 to 50 that a load accepts: seed 250 gives 1, seed 4
  // gives 5. The other moduli in this function serve the same end, since an out-of-range value
  // would come back as its default and fail the comparison.
  g_UserLv = seed % 50 + 1;
  g_UserExp = seed * 1001;
  for (int i = 0; i < kAchievements; ++i) {
    g_AchieveState[i] = static_cast<uint8_t>((seed + i * 3) % 102);
    g_AchieveUpLoadCnt[i] = static_cast<uint8_t>((seed + i) % 100);
  }
  for (int i = 0; i < kControlLayoutEntries; ++i) {
    // Gives -1280 to 1280. The next line gives 0 down to -1280 and the two sizes run from 0 to
    // 300, so the four arrays hold different patterns and a mix-up between them shows.
    g_ControlMoveInfoX[i] = static_cast<int16_t>((seed + i * 7) % 2561 - 1280);
    g_ControlMoveInfoY[i] = static_cast<int16_t>(-((seed + i) % 1281));
    g_ControlSizeInfoX[i] = static_cast<int16_t>((seed * 3 + i) % 301);
    g_ControlSizeInfoY[i] = static_cast<int16_t>((i * 100 + seed) % 301);
  }
  g_CurDay = seed % 7 + 1;
}

// Taking the array by reference keeps its length N, so a copy covers the whole array without a
// separate count. Widening to int64_t lets byte, 16-bit and 64-bit fields share one list type.
template <typename T, size_t N>
std::vector<int64_t> Vec(const T (&a)[N]) {
  return std::vector<int64_t>(a, a + N);
}

// Every saved value, in one comparable list per global.
std::vector<std::vector<int64_t>> Snapshot() {
  // The order of this list matters to callers that index it: full[0] is the story stage states,
  // full[1] their scores and full[9][0] the gems. Put new values at the end, or adjust those
  // indexes.
  return {Vec(g_ClearAdventureStage), Vec(g_ClearAdventureScore), Vec(g_ClearStageModeStage),
          Vec(g_ClearStageModeScore), Vec(g_ClassicHigheScore), {g_HexaItemCnt, g_PuyoItemCnt},
          Vec(g_EightItemCnt), Vec(g_SkinBuyInfo), Vec(g_SelectSkin), {g_Gem, g_SelectPlayer},
          Vec(g_GetGame), {g_StoryModeStep}, Vec(g_StoryModePuzzleSet), Vec(g_GameOption),
          {g_UserLv, g_UserExp}, Vec(g_AchieveState), Vec(g_AchieveUpLoadCnt),
          Vec(g_ControlMoveInfoX), Vec(g_ControlMoveInfoY), Vec(g_ControlSizeInfoX),
          Vec(g_ControlSizeInfoY), {g_CurDay}, {g_Profile.settings.vibration}};
}

}  // namespace

TEST_F(SaveTest, FilesHaveTheirSizesAndLittleEndianValuesAtKnownOffsets) {
  struct Case {
    const char* what;
    // Changes one global after the reset; an empty body checks the default itself, such as -1 for
    // no partner.
    std::function<void()> set;
    std::function<void(CFileManager&)> save;
    const char* file;
    size_t size;
    // Where the bytes start in the file. In the clear records, 400 states and 400 two-byte scores
    // end at 1200, 2000 states at 3200 and 2000 two-byte scores at 7200, where the eight-byte
    // classic scores begin.
    size_t offset;
    std::vector<uint8_t> bytes;
  };
  auto saveData = [](CFileManager& f) { f.SaveData(); };
  auto saveItem = [](CFileManager& f) { f.SaveItem(); };
  auto saveControl = [](CFileManager& f) { f.SaveControlData(); };
  // Offsets are written as numbers, or as section start plus entry offset, and not computed from
  // the saving code, so a moved or resized field fails here. For example, 480 + 124 is the start
  // of the x sizes (two arrays of 120 two-byte entries) plus entry 62, and -300 is 0xFED4, stored
  // as D4 FE.
  const Case cases[] = {
      {"adventure score 5", [] { g_ClearAdventureScore[5] = 0x1234; }, saveData, kSaveDataFile, 7248, 410, {0x34, 0x12}},
      {"stage-mode state 1001", [] { g_ClearStageModeStage[1001] = 3; }, saveData, kSaveDataFile, 7248, 1200 + 1001, {3}},
      {"stage-mode score 1999", [] { g_ClearStageModeScore[1999] = -2; }, saveData, kSaveDataFile, 7248, 3200 + 3998, {0xFE, 0xFF}},
      {"classic score 2", [] { g_ClassicHigheScore[2] = 0x0102030405060708; }, saveData, kSaveDataFile, 7248, 7216,
       {8, 7, 6, 5, 4, 3, 2, 1}},
      {"gems", [] { g_Gem = 300; }, saveItem, kSaveItemFile, 291, 150, {0x2C, 0x01, 0, 0, 0, 0, 0, 0}},
      {"eight items 2", [] { g_EightItemCnt[2] = 0x11223344; }, saveItem, kSaveItemFile, 291, 16, {0x44, 0x33, 0x22, 0x11}},
      {"no partner", [] {}, saveItem, kSaveItemFile, 291, 158, {0xFF, 0xFF, 0xFF, 0xFF}},
      {"options", [] {}, saveItem, kSaveItemFile, 291, 179, {1, 1, 1, 0}},
      {"user level", [] { g_UserLv = 7; }, saveItem, kSaveItemFile, 291, 183, {7, 0, 0, 0}},
      {"last upload count", [] { g_AchieveUpLoadCnt[49] = 9; }, saveItem, kSaveItemFile, 291, 290, {9}},
      {"size x of landscape hard drop", [] { g_ControlSizeInfoX[62] = -300; }, saveControl, kControlFile, 966, 480 + 124,
       {0xD4, 0xFE}},
      {"last size y", [] { g_ControlSizeInfoY[119] = 0x0A0B; }, saveControl, kControlFile, 966, 958, {0x0B, 0x0A}},
      {"magic drop's controls page seen", [] { g_Profile.settings.controlsSeen[3] = 1; }, saveControl, kControlFile,
       966, 963, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetSavedGlobals();
    c.set();
    c.save(fm);
    std::vector<uint8_t> bytes = Bytes(c.file);
    // This has to be an ASSERT: the slice below would run past the end of a file that came out too
    // short.
    ASSERT_EQ(bytes.size(), c.size);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + c.offset, bytes.begin() + c.offset + c.bytes.size()), c.bytes);
  }

  fm.SaveNewVersion();
  EXPECT_EQ(Bytes(kNewVersionFile), (std::vector<uint8_t>{1, 0, 0, 0}));
  g_CurDay = 2;
  // The month counts from 0, as in struct tm. The file holds month and day in one byte each,
  // followed by g_CurDay as four bytes, low byte first.
  fm.SetToday(2, 9);  // 9 March
  fm.SaveReward();
  EXPECT_EQ(Bytes(kRewardFile), (std::vector<uint8_t>{2, 9, 2, 0, 0, 0}));
}

TEST_F(SaveTest, EveryFieldSurvivesASaveAndALoad) {
  // Seed 1 has vibration on and seeds 4 and 250 have it off, so both states make the trip. Seed
  // 250 also pushes the sums past 255 before the modulo, for example 250 + 49 * 3 = 397.
  for (int seed : {1, 4, 250}) {
    SCOPED_TRACE(seed);
    FillAll(seed);
    const auto before = Snapshot();
    // The day is set for the whole round, because LoadReward returns true only if the stored month
    // and day match the current ones.
    fm.SetToday(5, 20);
    fm.SaveData();
    fm.SaveItem();
    fm.SaveControlData();
    fm.SaveReward();
    fm.SaveNewVersion();
    EXPECT_TRUE(fm.LastSaveOk());

    // Wipes the globals between save and load, so the comparison at the end can only succeed with
    // values that came from the files.
    ResetSavedGlobals();
    EXPECT_TRUE(fm.LoadData());
    fm.LoadItem();
    EXPECT_TRUE(fm.LoadNewVerSion());
    EXPECT_TRUE(fm.LoadControlData());
    EXPECT_TRUE(fm.LoadReward());
    EXPECT_EQ(Snapshot(), before);
  }
}

// The vibration switch sits in a skin byte no rule set has, so the items
// file keeps its size and layout: an older file loads with vibration on, and
// an older build finds nothing new in the file (it reads that byte as a skin
// it never shows and writes it back as it was).
TEST_F(SaveTest, VibrationSwitchKeepsTheItemsFileReadableBothWays) {
  // The three item counts take 4 + 4 + 12 = 20 bytes, and the skin bytes follow, so the switch
  // lies at 20 plus its index among the skins. It is stored inverted: 0 means on, 1 means off.
  constexpr size_t kAt = 4 + 4 + 3 * 4 + kVibrationOffByte;  // after the item counts
  FillAll(4);
  g_Profile.settings.vibration = 1;
  fm.SaveItem();
  const std::vector<uint8_t> on = Bytes(kSaveItemFile);
  g_Profile.settings.vibration = 0;
  fm.SaveItem();
  const std::vector<uint8_t> off = Bytes(kSaveItemFile);
  ASSERT_EQ(on.size(), size_t(kSaveItemSize));
  ASSERT_EQ(off.size(), size_t(kSaveItemSize));
  EXPECT_EQ(on[kAt], 0) << "what every older file holds there";
  EXPECT_EQ(off[kAt], 1);
  std::vector<uint8_t> rest = off;
  // Puts the one expected difference back, so comparing the two whole files proves that no other
  // byte moved.
  rest[kAt] = on[kAt];
  EXPECT_EQ(rest, on) << "only the switch's byte differs";

  struct Case {
    const char* name;
    uint8_t byte;
    uint8_t vibration;
    bool error;
  } const kCases[] = {
      {"an older file", 0, 1, false},
      {"switched off", 1, 0, false},
      {"a damaged byte", 7, 1, true},
  };
  for (const Case& c : kCases) {
    std::vector<uint8_t> file = on;
    file[kAt] = c.byte;
    WriteBytes(kSaveItemFile, file);
    ResetSavedGlobals();
    // For bytes 0 and 1 the switch starts at the opposite of the expected value, so a load that
    // left it alone would fail. For byte 7 it starts at the expected 1: there the check is that a
    // damaged byte doesn't switch vibration off.
    g_Profile.settings.vibration = c.byte == 7 ? 1 : 1 - c.vibration;  // the load must set it
    StartTrace();
    fm.LoadItem();
    EXPECT_EQ(g_Profile.settings.vibration, c.vibration) << c.name;
    EXPECT_EQ(TraceText().find("\"event\": \"error\"") != std::string::npos, c.error) << c.name;
    EXPECT_EQ(g_Gem, (int64_t{4} << 33) + 7) << c.name << ": the rest still loads";
    EXPECT_EQ(g_SkinBuyInfo[kVibrationOffByte], 0) << c.name << ": no skin is read from it";
    StopTrace();
  }
}

TEST_F(SaveTest, FirstRunWithNoFilesKeepsDefaultsWritesTheMarkerAndWidensHardDrop) {
  StartUp(fm);
  EXPECT_EQ(g_FirstStart, 1);
  EXPECT_EQ(g_SelectPlayer, -1);
  EXPECT_EQ(g_UserLv, 1);
  EXPECT_EQ(g_ClearAdventureStage[1], 1);
  // The stage-mode array has 200 entries per puzzle type, and stage 1 of type p + 1 is at p * 200
  // + 1. For p = 5 that is entry 1001, the one StartUp opens by itself if it is 0.
  for (int p = 0; p < 6; ++p) EXPECT_EQ(g_ClearStageModeStage[p * 200 + 1], 1) << p;
  EXPECT_EQ(g_SkinBuyInfo[48], 1);
  EXPECT_EQ(g_SkinBuyInfo[60], 0);
  EXPECT_EQ(g_ControlSizeInfoX[2], 100);
  EXPECT_EQ(g_ControlSizeInfoX[62], 100);
  EXPECT_EQ(Bytes(kNewVersionFile), (std::vector<uint8_t>{1, 0, 0, 0}));
  // The default layout lives in memory only; a start without a layout file writes the marker but
  // no layout.
  EXPECT_FALSE(Exists(kControlFile));
  EXPECT_FALSE(fm.LoadReward());

  // The second start finds the marker and still no layout: same defaults.
  StartUp(fm);
  // Nothing has saved the clear records yet, so LoadData fails again and this still counts as a
  // first start, marker or not.
  EXPECT_EQ(g_FirstStart, 1);
  EXPECT_EQ(g_ControlSizeInfoX[2], 100);
}

// Old file: entry [o][p][b] of array k holds a value of v = 100 o + 10 p + b
// that tells the four arrays apart and stays in the layout's bounds.
static int OldLayoutValue(int k, int o, int p, int b) {
  // v runs from 0 to 149, since p stops at 4 in the old file. The four arrays then hold 0 to 149,
  // -150 to -1, 1 to 150 and 150 to 299. For o = 1, p = 2, b = 3 that is 123, -124, 124 and 176.
  const int v = 100 * o + 10 * p + b;
  const int values[] = {v, -v - 1, v + 1, 299 - v};
  return values[k];
}

// Builds the old file: four arrays one after the other, each with 2 * 5 * 10 two-byte entries, 800
// bytes in all. Entry 73, for example, splits into o = 73 / 50 = 1, p = 23 / 10 = 2 and b = 3.
static std::vector<uint8_t> OldLayoutFile() {
  std::vector<uint8_t> bytes;
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i < 100; ++i) {
      int16_t v = static_cast<int16_t>(OldLayoutValue(k, i / 50, i % 50 / 10, i % 10));
      bytes.push_back(static_cast<uint8_t>(v));
      bytes.push_back(static_cast<uint8_t>(v >> 8));
    }
  return bytes;
}

// The current layout has six groups of ten per half where the old one had five, so the second half
// shifts: old entry 73 must land at 1 * 60 + 2 * 10 + 3 = 83. The sixth group has no old
// counterpart and stays 0. Entry 2 of the x sizes must hold the file's 3 and not the default 100.
static void ExpectConvertedLayout() {
  const int16_t* arrays[] = {g_ControlMoveInfoX, g_ControlMoveInfoY, g_ControlSizeInfoX, g_ControlSizeInfoY};
  for (int k = 0; k < 4; ++k)
    for (int o = 0; o < 2; ++o)
      for (int p = 0; p < 6; ++p)
        for (int b = 0; b < 10; ++b) {
          int expected = p < 5 ? OldLayoutValue(k, o, p, b) : 0;
          ASSERT_EQ(arrays[k][o * 60 + p * 10 + b], expected) << k << " " << o << " " << p << " " << b;
        }
}

TEST_F(SaveTest, EarlierLayoutIsConvertedOnceAndWrittenInTheCurrentFormat) {
  ASSERT_EQ(OldLayoutFile().size(), 800u);
  WriteBytes(kControlFile, OldLayoutFile());
  StartUp(fm);
  ExpectConvertedLayout();
  EXPECT_TRUE(Exists(kNewVersionFile));
  EXPECT_EQ(Bytes(kControlFile).size(), static_cast<size_t>(kControlSize));

  // The next start goes through the marker and reads the rewritten file.
  StartUp(fm);
  ExpectConvertedLayout();
}

TEST_F(SaveTest, LayoutFormatIsToldBySizeNotByTheMarker) {
  // A marker next to a file still in the earlier format (left so by the
  // previous conversion) must not scramble the layout.
  fm.SaveNewVersion();
  WriteBytes(kControlFile, OldLayoutFile());
  // The marker sends StartUp to LoadControlData, which therefore has to recognise the 800-byte
  // file and convert it too.
  StartUp(fm);
  ExpectConvertedLayout();
  EXPECT_EQ(Bytes(kControlFile).size(), static_cast<size_t>(kControlSize));

  // A current-format file without a marker is read as it is.
  std::filesystem::remove(Path(kNewVersionFile));
  // Now the old loader meets a file in the current format; treating it as the old one would put
  // entries in the wrong places.
  StartUp(fm);
  ExpectConvertedLayout();
  EXPECT_TRUE(Exists(kNewVersionFile));

  // Any other size counts as missing: default layout, file untouched.
  for (size_t size : {0u, 1u, 799u, 801u, 959u, 961u, 965u, 967u, 4000u}) {
    SCOPED_TRACE(size);
    WriteBytes(kControlFile, std::vector<uint8_t>(size, 0x55));
    StartUp(fm);
    EXPECT_EQ(g_ControlMoveInfoX[0], 0);
    // StartUp sets this width only if the loader returned false, so the 100 shows that the file
    // was turned down as a whole and not read in part.
    EXPECT_EQ(g_ControlSizeInfoX[2], 100);
    EXPECT_EQ(g_ControlSizeInfoX[62], 100);
    EXPECT_EQ(Bytes(kControlFile).size(), size);
  }
}

// The layout file grew by the controls pages seen: a file written before
// keeps its layout, starts with no page seen, and is written back whole.
TEST_F(SaveTest, ALayoutFileWithoutThePagesSeenStillLoads) {
  std::vector<uint8_t> before(kControlLayoutSize, 0);
  before[0] = 25;             // moveX[0] = 25, little-endian
  before[2 * 120 * 2 + 4] = 7;  // sizeX[2] = 7
  WriteBytes(kControlFile, before);
  g_Profile.settings.controlsSeen[3] = 1;  // not what the file says
  StartUp(fm);
  EXPECT_EQ(g_ControlMoveInfoX[0], 25);
  EXPECT_EQ(g_ControlSizeInfoX[2], 7);
  // Ids count from 1 while controlsSeen counts from 0, so id 4 is controlsSeen[3] and its byte in
  // the file is kControlLayoutSize + 3.
  for (int set = 1; set <= kControlPuzzleTypes; ++set) EXPECT_FALSE(ControlsSeen(set)) << set;
  std::vector<uint8_t> now = Bytes(kControlFile);
  ASSERT_EQ(now.size(), static_cast<size_t>(kControlSize));
  // The first 960 bytes must be unchanged after the rewrite; only the bytes for the pages seen are
  // added behind them.
  EXPECT_TRUE(std::equal(before.begin(), before.end(), now.begin()));

  // Marking a page saves it, and the next start reads it back.
  CFileManager* const savedManager = g_FileManager;
  g_FileManager = &fm;
  MarkControlsSeen(4);
  g_FileManager = savedManager;
  EXPECT_EQ(Bytes(kControlFile)[kControlLayoutSize + 3], 1);
  // Cleared in memory, so the flag can only come back from the file.
  g_Profile.settings.controlsSeen[3] = 0;
  StartUp(fm);
  EXPECT_TRUE(ControlsSeen(4));
  EXPECT_FALSE(ControlsSeen(1));
  EXPECT_EQ(g_ControlMoveInfoX[0], 25);

  // A seen byte that is not a flag keeps the default; ids out of range read as seen.
  now = Bytes(kControlFile);
  // This is the byte of id 2. The byte of id 4, set earlier, must still load: one bad flag doesn't
  // spoil its neighbours.
  now[kControlLayoutSize + 1] = 9;
  WriteBytes(kControlFile, now);
  StartUp(fm);
  EXPECT_FALSE(ControlsSeen(2));
  EXPECT_TRUE(ControlsSeen(4));
  EXPECT_TRUE(ControlsSeen(0));
  EXPECT_TRUE(ControlsSeen(7));
}

TEST_F(SaveTest, DailyRewardComparesMonthAndDayOnly) {
  g_CurDay = 5;
  fm.SetToday(11, 31);  // 31 December, any year
  fm.SaveReward();
  // Set to a value that was not saved, so the 5 below must come from the file.
  g_CurDay = 0;
  EXPECT_TRUE(fm.LoadReward());
  EXPECT_EQ(g_CurDay, 5);

  struct Case {
    int month, day;
    // Whether LoadReward should take the file, saved on month 11 and day 31, as today's. The false
    // rows change the day, the month or both.
    bool today;
  } cases[] = {{11, 31, true}, {11, 30, false}, {10, 31, false}, {0, 31, false}, {0, 1, false}};
  for (const Case& c : cases) {
    fm.SetToday(c.month, c.day);
    EXPECT_EQ(fm.LoadReward(), c.today) << c.month << "/" << c.day;
    EXPECT_EQ(g_CurDay, 5);
  }

  // The local clock is used when no day is fixed.
  fm.SetToday(-1, 0);
  time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  fm.SaveReward();
  EXPECT_EQ(Bytes(kRewardFile)[0], local.tm_mon);
  EXPECT_EQ(Bytes(kRewardFile)[1], local.tm_mday);
  EXPECT_TRUE(fm.LoadReward());
}

TEST_F(SaveTest, DamagedRewardFileIsNotTodayAndKeepsTheRewardDay) {
  // The set day equals the date in all the files but the one with month 12, so a false result
  // there comes from the reward day or the length and not from the date.
  fm.SetToday(2, 9);
  const std::vector<uint8_t> files[] = {
      {2, 9, 0, 0, 0, 0},        // day 0 would read g_RewardCnt[-1]
      {2, 9, 8, 0, 0, 0},        // day 8 past the table
      {2, 9, 0xFF, 0xFF, 0xFF, 0xFF},
      {12, 9, 2, 0, 0, 0},       // month out of range
      {2, 9, 2, 0},              // short
      {2, 9, 2, 0, 0, 0, 0},     // long
  };
  for (const auto& bytes : files) {
    // None of the files holds a 3, so a load that stored its value before checking it would be
    // noticed.
    g_CurDay = 3;
    WriteBytes(kRewardFile, bytes);
    EXPECT_FALSE(fm.LoadReward());
    EXPECT_EQ(g_CurDay, 3);
  }
  // The table is read for days 1 to 7 and gives 0 on either side. The next day after 7 wraps to 1,
  // and 0, before any reward, leads to 1 as well.
  EXPECT_EQ(GetRewardGem(0), 0);
  EXPECT_EQ(GetRewardGem(7), 10);
  EXPECT_EQ(GetRewardGem(8), 0);
  EXPECT_EQ(NextRewardDay(0), 1);
  EXPECT_EQ(NextRewardDay(7), 1);
  EXPECT_EQ(NextRewardDay(3), 4);
}

TEST_F(SaveTest, ShorterFilesFillOnlyTheWholeFieldsTheyHold) {
  FillAll(3);
  fm.SaveData();
  fm.SaveItem();
  const auto full = Snapshot();
  std::vector<uint8_t> data = Bytes(kSaveDataFile);
  std::vector<uint8_t> item = Bytes(kSaveItemFile);
  // 400 states plus five two-byte scores make 410 bytes; the 411th is half of score 5.
  data.resize(411);  // scores 0..4 and one byte of score 5
  // The partner's four bytes start at 158, so three of them are left.
  item.resize(161);  // through the gems and three bytes of the partner
  WriteBytes(kSaveDataFile, data);
  WriteBytes(kSaveItemFile, item);

  ResetSavedGlobals();
  StartTrace();
  // A short file still counts as loaded, so StartUp would not take it for a first start; the cut
  // is reported through the trace.
  EXPECT_TRUE(fm.LoadData());
  fm.LoadItem();
  EXPECT_NE(TraceText().find("\"event\": \"error\""), std::string::npos);
  EXPECT_EQ(g_ClearAdventureStage[399], full[0][399]);
  EXPECT_EQ(g_ClearAdventureScore[4], full[1][4]);
  // Half a score must not be used: the field keeps its default instead of taking one byte of the
  // saved value.
  EXPECT_EQ(g_ClearAdventureScore[5], 0);
  EXPECT_EQ(g_ClearStageModeStage[1], 1);
  EXPECT_EQ(g_ClassicHigheScore[0], 0);
  EXPECT_EQ(g_Gem, full[9][0]);
  EXPECT_EQ(g_SelectPlayer, -1);
  EXPECT_EQ(g_UserLv, 1);
  EXPECT_EQ(g_GameOption[0], 1);
}

TEST_F(SaveTest, GarbledAndOversizedFilesLoadOnlyInRangeValues) {
  // A set seed makes each run produce the same garbage with the same library, so a failure can be
  // repeated.
  srand(7);
  for (int round = 0; round < 20; ++round) {
    // Files are at least full size, so every field is read from random bytes, and up to 299 or 49
    // surplus bytes must be ignored.
    std::vector<uint8_t> data(kSaveDataSize + rand() % 300), item(kSaveItemSize + rand() % 50);
    for (auto& b : data) b = static_cast<uint8_t>(rand());
    for (auto& b : item) b = static_cast<uint8_t>(rand());
    WriteBytes(kSaveDataFile, data);
    WriteBytes(kSaveItemFile, item);
    ResetSavedGlobals();
    EXPECT_TRUE(fm.LoadData());
    fm.LoadItem();
    for (uint8_t s : g_ClearAdventureStage) ASSERT_LE(s, 5);
    for (uint8_t s : g_ClearStageModeStage) ASSERT_LE(s, 5);
    for (uint8_t s : g_SelectSkin) ASSERT_LE(s, 5);
    for (uint8_t c : g_StoryModePuzzleSet) ASSERT_LE(c, 6);
    for (uint8_t o : g_GameOption) ASSERT_LE(o, 1);
    for (uint8_t a : g_AchieveState) ASSERT_LE(a, 101);
    // -1 stands for no partner and is valid, so the range is -1 to 4 and not 0 to 4.
    ASSERT_GE(g_SelectPlayer, -1);
    ASSERT_LE(g_SelectPlayer, 4);
    ASSERT_GE(g_StoryModeStep, 0);
    ASSERT_LE(g_StoryModeStep, 5);
    ASSERT_GE(g_UserLv, 1);
    ASSERT_LE(g_UserLv, 50);
    ASSERT_GE(g_UserExp, 0);
  }
}

TEST_F(SaveTest, OutOfRangeValuesFallBackToTheirDefaults) {
  struct Case {
    const char* what;
    const char* file;
    size_t offset;
    std::vector<uint8_t> bytes;
    std::function<int64_t()> value;
    int64_t fallback;
  };
  // Each row lists the bytes to plant, low byte first: FB FF FF FF is -5, and FE FF FF 7F is
  // 2147483646, one below the limit. Several fallbacks are not 0: story stage 1 goes back to 1,
  // the partner to -1 and the level to 1, so clearing a bad field to 0 would fail.
  const Case cases[] = {
      {"story stage state", kSaveDataFile, 1, {6}, [] { return g_ClearAdventureStage[1]; }, 1},
      {"stage-mode state", kSaveDataFile, 1200 + 7, {0xFF}, [] { return g_ClearStageModeStage[7]; }, 0},
      {"selected skin", kSaveItemFile, 140, {6}, [] { return g_SelectSkin[0]; }, 0},
      {"partner above", kSaveItemFile, 158, {5, 0, 0, 0}, [] { return g_SelectPlayer; }, -1},
      {"partner below", kSaveItemFile, 158, {0xFE, 0xFF, 0xFF, 0xFF}, [] { return g_SelectPlayer; }, -1},
      {"partner far above", kSaveItemFile, 158, {9, 0, 0, 0}, [] { return g_SelectPlayer; }, -1},
      {"story step", kSaveItemFile, 170, {6, 0, 0, 0}, [] { return g_StoryModeStep; }, 0},
      {"chapter puzzle", kSaveItemFile, 176, {7}, [] { return g_StoryModePuzzleSet[2]; }, 0},
      {"option byte", kSaveItemFile, 180, {2}, [] { return g_GameOption[1]; }, 1},
      {"level zero", kSaveItemFile, 183, {0, 0, 0, 0}, [] { return g_UserLv; }, 1},
      {"level 51", kSaveItemFile, 183, {51, 0, 0, 0}, [] { return g_UserLv; }, 1},
      {"negative experience", kSaveItemFile, 187, {0xFB, 0xFF, 0xFF, 0xFF}, [] { return g_UserExp; }, 0},
      // Counters the next reward adds to: a value at the type's limit would overflow.
      {"experience at the limit", kSaveItemFile, 187, {0xFF, 0xFF, 0xFF, 0x7F}, [] { return g_UserExp; }, 0},
      {"gems at the limit", kSaveItemFile, 150, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, [] { return g_Gem; }, 0},
      {"negative gems", kSaveItemFile, 150, {0xF6, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, [] { return g_Gem; }, 0},
      {"hexa items at the limit", kSaveItemFile, 0, {0xFF, 0xFF, 0xFF, 0x7F}, [] { return g_HexaItemCnt; }, 0},
      {"negative chain-pair items", kSaveItemFile, 4, {0xFF, 0xFF, 0xFF, 0xFF}, [] { return g_PuyoItemCnt; }, 0},
      {"8x8 items at the limit", kSaveItemFile, 16, {0xFE, 0xFF, 0xFF, 0x7F}, [] { return g_EightItemCnt[2]; }, 0},
      {"achievement state", kSaveItemFile, 194, {200}, [] { return g_AchieveState[3]; }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetSavedGlobals();
    // The files are first written with defaults and then patched in one field, so everything else
    // is valid and the traced error can only concern the planted bytes.
    fm.SaveData();
    fm.SaveItem();
    std::vector<uint8_t> bytes = Bytes(c.file);
    std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + c.offset);
    WriteBytes(c.file, bytes);
    StartTrace();
    EXPECT_TRUE(fm.LoadData());
    fm.LoadItem();
    EXPECT_EQ(c.value(), c.fallback);
    EXPECT_NE(TraceText().find("out of range"), std::string::npos);
    StopTrace();
  }
}

TEST_F(SaveTest, BestScoreSaturatesAt32767) {
  // 40000 doesn't fit the stored 16 bits; a plain cast would turn it into -25536, and the next
  // real score would then beat it.
  SetBestScore(&g_ClearStageModeScore[201], 40000);
  SetBestScore(&g_ClearAdventureScore[3], 1234);
  SetBestScore(&g_ClearAdventureScore[3], 900);  // a lower score keeps the best
  EXPECT_EQ(g_ClearStageModeScore[201], 32767);
  EXPECT_EQ(g_ClearAdventureScore[3], 1234);
  // The low 32 bits of this value are all 0, so narrowing it to int before the comparison would
  // lose the score.
  SetBestScore(&g_ClearAdventureScore[3], int64_t{1} << 40);
  EXPECT_EQ(g_ClearAdventureScore[3], 32767);

  fm.SaveData();
  std::vector<uint8_t> bytes = Bytes(kSaveDataFile);
  // Entry 201 is 402 bytes into the stage-mode scores, which start at 3200. 32767 is 0x7FFF, so FF
  // comes first.
  EXPECT_EQ(bytes[3200 + 402], 0xFF);
  EXPECT_EQ(bytes[3200 + 403], 0x7F);
  ResetSavedGlobals();
  ASSERT_TRUE(fm.LoadData());
  EXPECT_EQ(g_ClearStageModeScore[201], 32767);
}

TEST_F(SaveTest, LevelExperienceReadStaysInsideTheTable) {
  EXPECT_EQ(GetLevelExp(1), 100);
  EXPECT_EQ(GetLevelExp(49), 33800000);
  // Level 50 passes the load's check, so it must be readable here: it gets the value of level 49.
  // A level below the table gives 0.
  EXPECT_EQ(GetLevelExp(50), 33800000);
  EXPECT_EQ(GetLevelExp(-3), 0);
  EXPECT_EQ(g_LevelExpAddValue[49], 3800);
  EXPECT_EQ(g_LevelExpAddValue[80], 10000);
}

TEST_F(SaveTest, FailedWriteKeepsTheOldFileAndIsTraced) {
  g_Gem = 11;
  g_ClearAdventureScore[0] = 5;
  fm.SaveItem();
  fm.SaveData();
  const auto oldItem = Bytes(kSaveItemFile);
  const auto oldData = Bytes(kSaveDataFile);

  // A file size limit below the save's size makes the write itself fail,
  // for root too.
  g_Gem = 99;
  StartTrace();
  {
    // The limit holds for this block only. 100 bytes is less than the 291 of the items file, so
    // the write stops partway, and the save after the block works again.
    FileSizeLimit limit(100);
    fm.SaveItem();
  }
  EXPECT_FALSE(fm.LastSaveOk());
  EXPECT_EQ(Bytes(kSaveItemFile), oldItem);
  EXPECT_NE(TraceText().find("\"event\": \"error\""), std::string::npos);
  // A failed save must not leave a save event as well, or the trace would claim progress that
  // never reached the disk.
  EXPECT_EQ(TraceText().find("\"event\": \"save\""), std::string::npos);

  // The next save of another file goes through and is traced.
  fm.SaveData();
  EXPECT_TRUE(fm.LastSaveOk());
  EXPECT_NE(TraceText().find("{\"frame\": 0, \"event\": \"save\", \"file\": \"pvspt_f\"}"), std::string::npos);

  // A read-only directory (not enforced for root).
  if (geteuid() != 0) {
    chmod(dir.c_str(), 0555);
    // The 77 exists in memory only. After the failed save, loading must bring back the 5 that was
    // last written.
    g_ClearAdventureScore[0] = 77;
    fm.SaveData();
    EXPECT_FALSE(fm.LastSaveOk());
    chmod(dir.c_str(), 0755);
    ASSERT_TRUE(fm.LoadData());
    EXPECT_EQ(g_ClearAdventureScore[0], 5);
  }

  // A directory that cannot exist (its parent is a file).
  CFileManager nowhere;
  nowhere.SetDirectory(Path(kSaveDataFile) + "/sub");
  nowhere.SaveData();
  EXPECT_FALSE(nowhere.LastSaveOk());
  EXPECT_EQ(Bytes(kSaveDataFile).size(), oldData.size());
}

TEST_F(SaveTest, HostileFileKindsLoadAsMissing) {
  ASSERT_EQ(mkdir(Path(kSaveDataFile).c_str(), 0755), 0);
  ASSERT_EQ(mkfifo(Path(kSaveItemFile).c_str(), 0644), 0);
  StartTrace();
  EXPECT_FALSE(fm.LoadData());
  // Opening a FIFO for reading normally waits until someone opens it for writing, and here nobody
  // does, so a plain open would hang the test.
  fm.LoadItem();  // must not block on the FIFO
  EXPECT_EQ(g_SelectPlayer, -1);
  EXPECT_NE(TraceText().find("not a regular file"), std::string::npos);
}

TEST_F(SaveTest, MissingDirectoryIsCreatedOnSave) {
  fm.SetDirectory(dir + "/a/b");
  fm.SaveNewVersion();
  EXPECT_TRUE(fm.LastSaveOk());
  EXPECT_TRUE(fm.LoadNewVerSion());
  EXPECT_TRUE(std::filesystem::exists(dir + "/a/b/newver"));
}

TEST_F(SaveTest, LastPlayStage) {
  struct Case {
    const char* what;
    std::function<void()> set;
    int kind, puzzleType, expected;
  };
  // Story stages count from 1 to 300 and stage mode from 1 to 100 per puzzle type, with stage n of
  // type t at (t - 1) * 200 + n; 400 + 57 is stage 57 of type 3. The highest stage in state 1 is
  // expected, or 0 if there is none. Stage 300 also counts in state 2, though 299 is in state 1.
  // The reset opens the first stages, so rows that want none open overwrite them.
  const Case cases[] = {
      {"story, nothing open", [] { g_ClearAdventureStage[1] = 0; }, 1, 0, 0},
      {"story, first open", [] {}, 1, 0, 1},
      {"story, highest open", [] { g_ClearAdventureStage[1] = 4; g_ClearAdventureStage[37] = 1; g_ClearAdventureStage[12] = 1; }, 1, 0, 37},
      {"story, last cleared", [] { g_ClearAdventureStage[300] = 2; g_ClearAdventureStage[299] = 1; }, 1, 0, 300},
      {"story, last open", [] { g_ClearAdventureStage[300] = 1; }, 1, 0, 300},
      {"story, past 300 ignored", [] { g_ClearAdventureStage[301] = 1; g_ClearAdventureStage[1] = 3; }, 1, 0, 0},
      {"stage, puzzle 3", [] { g_ClearStageModeStage[400 + 57] = 1; }, 2, 3, 57},
      {"stage, first of puzzle 6", [] { g_ClearStageModeStage[1001] = 1; }, 2, 6, 1},
      {"stage, past 100 ignored", [] { g_ClearStageModeStage[1] = 2; g_ClearStageModeStage[101] = 1; }, 2, 1, 0},
      {"stage, bad puzzle type", [] {}, 2, 7, 0},
      {"stage, puzzle type 0", [] {}, 2, 0, 0},
      {"other kind", [] {}, 3, 1, 0},
  };
  for (const Case& c : cases) {
    ResetSavedGlobals();
    c.set();
    EXPECT_EQ(fm.GetLastPlayStage(c.kind, c.puzzleType), c.expected) << c.what;
  }
}

// Runs `body` in a child process, as an unprivileged user when the tests run
// as root (root reads every file); the child's exit code comes back.
static int InChildWithoutPrivileges(const std::string& dir, const std::function<int()>& body) {
  const bool root = geteuid() == 0;
  // The directory has to admit the unprivileged user, or the child would fail on the directory and
  // not on the file under test. It is closed again after the wait.
  if (root) chmod(dir.c_str(), 0777);
  pid_t pid = fork();
  if (pid == 0) {
    // The group goes first: once setuid has given up root, the process may no longer change its
    // group. 100 tells a failed switch apart from the body's own codes.
    if (root && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
    // _exit skips the exit handlers and stream flushes inherited from the test program, so the
    // child doesn't print the parent's buffered output again. Test failures recorded in the child
    // would be lost to the parent, so the outcome travels as the exit code.
    _exit(body());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (root) chmod(dir.c_str(), 0700);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
}

TEST_F(SaveTest, FileThatCannotBeReadIsNeverSavedOver) {
  g_Gem = 500;
  g_UserLv = 9;
  fm.SaveItem();
  const auto progress = Bytes(kSaveItemFile);

  // Permission denied: the load finds nothing, the saves that follow must
  // not replace the 500 gems with the defaults.
  ASSERT_EQ(chmod(Path(kSaveItemFile).c_str(), 0), 0);
  const int rc = InChildWithoutPrivileges(dir, [this] {
    // A new manager stands for a new start of the game. It has to try the load first, because that
    // is when it learns that the file exists but can't be read.
    CFileManager run;
    run.SetDirectory(dir);
    ResetSavedGlobals();
    run.LoadItem();
    // Exit code 1 means the load took something or didn't mark the file as kept; 2, below, means
    // the save claimed success; 0 is the wanted result.
    if (g_Gem != 0 || !run.Kept(kSaveItemFile)) return 1;
    g_Gem = 7;
    run.SaveItem();
    return run.LastSaveOk() ? 2 : 0;
  });
  EXPECT_EQ(rc, 0);
  // The test itself needs read access again to compare the bytes.
  chmod(Path(kSaveItemFile).c_str(), 0644);
  EXPECT_EQ(Bytes(kSaveItemFile), progress);

  // Something else in the file's place (a FIFO here) is kept too, and the
  // player hears of it on stderr.
  ASSERT_EQ(mkfifo(Path(kSaveDataFile).c_str(), 0644), 0);
  CFileManager run;
  run.SetDirectory(dir);
  StartTrace();
  testing::internal::CaptureStderr();
  EXPECT_FALSE(run.LoadData());
  run.SaveData();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("cannot read pvspt_f: not a regular file"), std::string::npos) << err;
  EXPECT_NE(TraceText().find("pvspt_f is kept: not saved"), std::string::npos);
  struct stat st;
  // lstat looks at the entry itself without following or opening it, so the check can't block on
  // the FIFO.
  ASSERT_EQ(lstat(Path(kSaveDataFile).c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  // Other files save as usual.
  run.SaveItem();
  EXPECT_TRUE(run.LastSaveOk());
}

TEST_F(SaveTest, LinkPlantedAtTheTemporaryNameIsNeitherFollowedNorKept) {
  const std::string victim = dir + "/victim";
  WriteBytes("victim", {'k', 'e', 'e', 'p'});
  // A save that opened this plain name for writing would go through the link and overwrite the
  // victim's four bytes.
  ASSERT_EQ(symlink(victim.c_str(), Path("pvitemt_f.tmp").c_str()), 0);
  g_Gem = 12;
  fm.SaveItem();
  EXPECT_TRUE(fm.LastSaveOk());
  EXPECT_EQ(Bytes("victim"), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
  struct stat st;
  ASSERT_EQ(lstat(Path(kSaveItemFile).c_str(), &st), 0);
  // lstat would report a link here, so this shows that the save put a real file in place and
  // didn't rename the link to the final name.
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_size, kSaveItemSize);
  EXPECT_FALSE(std::filesystem::is_symlink(Path("pvitemt_f.tmp")));  // removed at the start
}

TEST_F(SaveTest, StaleTemporaryFilesGoAtTheStartAndLiveOnesStay) {
  pid_t gone = fork();
  if (gone == 0) _exit(0);
  // Waiting reaps the child. Until then its pid would still exist as a zombie, and the owner of
  // the dead file would look alive.
  waitpid(gone, nullptr, 0);
  const std::string dead = "pvspt_f.tmp-" + std::to_string(gone) + "-0000abcd";
  const std::string live = "pvspt_f.tmp-1-0000abcd";  // pid 1 always runs
  // It has the right shape and a dead pid, but its name doesn't begin with a save file's, so the
  // clean-up must leave it alone.
  const std::string foreign = "notes.tmp-" + std::to_string(gone) + "-0000abcd";
  for (const std::string& n : {dead, live, foreign}) WriteBytes(n.c_str(), {1});
  EXPECT_FALSE(fm.LoadData());
  EXPECT_FALSE(Exists(dead.c_str()));
  EXPECT_TRUE(Exists(live.c_str()));
  EXPECT_TRUE(Exists(foreign.c_str()));
}

TEST_F(SaveTest, TwoGamesOnOneDirectoryDoNotSpoilEachOthersSaves) {
  constexpr int kSaves = 300;
  pid_t pids[2];
  for (int c = 0; c < 2; ++c) {
    pids[c] = fork();
    ASSERT_GE(pids[c], 0);
    if (pids[c] == 0) {
      CFileManager run;
      run.SetDirectory(dir);
      int failed = 0;
      for (int i = 0; i < kSaves; ++i) {
        // The hundred-thousands tell which process wrote the value, and the rest counts its saves:
        // 100000 to 100299 and 200000 to 200299.
        g_Gem = (c + 1) * 100000 + i;
        run.SaveItem();
        failed += !run.LastSaveOk();
      }
      _exit(failed ? 1 : 0);
    }
  }
  for (pid_t pid : pids) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
  }
  ASSERT_EQ(Bytes(kSaveItemFile).size(), static_cast<size_t>(kSaveItemSize));
  fm.LoadItem();
  // Which process finishes last is open, but the file then holds that process's final save, so the
  // remainder is 299 either way. Another remainder would mean that an older save had replaced a
  // newer one.
  EXPECT_EQ(g_Gem % 100000, kSaves - 1);
  // The processes shared a directory for 600 saves; every temporary file must have been renamed or
  // removed.
  for (const auto& e : std::filesystem::directory_iterator(dir))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

TEST_F(SaveTest, ControlLayoutIsBoundedOnLoad) {
  struct Case {
    const char* what;
    // array selects from the list below: 0 and 1 are the x and y moves, 2 and 3 the x and y sizes.
    int array, index, value;
    bool taken;
  };
  const Case cases[] = {
      {"move at the limit", 0, 5, kControlMoveLimit, true},
      {"move past the limit", 0, 5, kControlMoveLimit + 1, false},
      {"move below the limit", 1, 119, -kControlMoveLimit - 1, false},
      {"largest size", 2, 2, kControlSizeLimit, true},
      {"size past the limit", 2, 62, kControlSizeLimit + 1, false},
      {"negative size", 3, 0, -1, false},
  };
  int16_t* const arrays[] = {g_ControlMoveInfoX, g_ControlMoveInfoY, g_ControlSizeInfoX, g_ControlSizeInfoY};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetSavedGlobals();
    arrays[c.array][c.index] = static_cast<int16_t>(c.value);
    // Saving writes the value as it is; the bounds are applied by the load, and the trace starts
    // after the save, so the out-of-range report below comes from the load.
    fm.SaveControlData();
    ResetSavedGlobals();
    StartTrace();
    EXPECT_TRUE(fm.LoadControlData());
    EXPECT_EQ(arrays[c.array][c.index], c.taken ? c.value : 0);
    EXPECT_EQ(TraceText().find("out of range") != std::string::npos, !c.taken);
    StopTrace();
  }

  // Random layouts of both sizes load only values inside the bounds.
  srand(11);
  for (int round = 0; round < 20; ++round) {
    // Even rounds use the old size and odd ones the current size, so the conversion path is
    // checked for bounds too.
    std::vector<uint8_t> bytes(round % 2 ? kControlSize : kControlOldSize);
    for (auto& b : bytes) b = static_cast<uint8_t>(rand());
    WriteBytes(kControlFile, bytes);
    ResetSavedGlobals();
    ASSERT_TRUE(fm.LoadControlData());
    for (int i = 0; i < kControlLayoutEntries; ++i) {
      // std::abs works on the value promoted to int, so even -32768 gives 32768 and is caught.
      ASSERT_LE(std::abs(g_ControlMoveInfoX[i]), kControlMoveLimit);
      ASSERT_LE(std::abs(g_ControlMoveInfoY[i]), kControlMoveLimit);
      ASSERT_GE(g_ControlSizeInfoX[i], 0);
      ASSERT_LE(g_ControlSizeInfoX[i], kControlSizeLimit);
      ASSERT_GE(g_ControlSizeInfoY[i], 0);
      ASSERT_LE(g_ControlSizeInfoY[i], kControlSizeLimit);
    }
  }
}

TEST_F(SaveTest, VersionMarkerIsWrittenOnceAtTheFirstStart) {
  StartTrace();
  StartUp(fm);
  const std::string trace = TraceText();
  size_t writes = 0;
  // Counts every trace entry that names the marker; continuing at at + 1 keeps find from returning
  // the same match forever.
  for (size_t at = trace.find("\"file\": \"newver\""); at != std::string::npos;
       at = trace.find("\"file\": \"newver\"", at + 1))
    ++writes;
  EXPECT_EQ(writes, 1u);
  EXPECT_EQ(Bytes(kNewVersionFile), (std::vector<uint8_t>{1, 0, 0, 0}));
}

TEST_F(SaveTest, TroubleGoesToStderrAndOnePopupPerRun) {
  CPopupCtrl popups;
  CPopupCtrl* const saved = g_PopupCtrl;
  g_PopupCtrl = &popups;
  struct Case {
    const char* what;
    std::function<void()> cause;
    const char* printed;
  };
  const Case cases[] = {
      {"a failed write", [this] { FileSizeLimit limit(100); fm.SaveItem(); }, "cannot write pvitemt_f"},
      {"an empty clear-record file",
       [this] {
         WriteBytes(kSaveDataFile, {});
         EXPECT_FALSE(fm.LoadData());
       },
       "pvspt_f is empty"},
      {"a damaged reward file",
       [this] {
         WriteBytes(kRewardFile, {1, 2, 3});
         EXPECT_FALSE(fm.LoadReward());
       },
       "rewards: not 6 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::internal::CaptureStderr();
    c.cause();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(c.printed), std::string::npos) << err;
    ASSERT_EQ(popups.GetPopupCount(), 1);  // the first trouble's popup, and only it
    EXPECT_EQ(popups.GetPopup(0)->id, kSaveTroublePopup);
    // The <R> is part of the message text itself, so the search has to include it.
    EXPECT_NE(std::string(popups.GetPopup(0)->message).find("could not<R>be saved"), std::string::npos);
  }
  // popups is local to this test, so the global must stop pointing at it before it goes out of
  // scope.
  g_PopupCtrl = saved;
}

TEST_F(SaveTest, GroupOfSavesIsCompletedFromTheJournalAfterAFailure) {
  // The item file's write fails after the journal is down (a directory
  // appears in its place): the group stands in the journal.
  g_Gem = 40;
  g_ClearAdventureScore[0] = 9;
  // A regular file can't be renamed over a directory, so the items can't reach their final name
  // while the clear records still can.
  ASSERT_EQ(mkdir(Path(kSaveItemFile).c_str(), 0755), 0);
  fm.BeginGroup();
  fm.SaveData();
  fm.SaveItem();
  // True although one file was not written: once the journal is down, the group as a whole can no
  // longer be lost.
  EXPECT_TRUE(fm.EndGroup());
  EXPECT_TRUE(Exists(kJournalFile));
  EXPECT_EQ(Bytes(kSaveDataFile).size(), static_cast<size_t>(kSaveDataSize));
  // This run and the next read the journal's items.
  for (int start = 0; start < 2; ++start) {
    CFileManager run;
    run.SetDirectory(dir);
    ResetSavedGlobals();
    EXPECT_TRUE(run.LoadData());
    run.LoadItem();
    EXPECT_EQ(g_Gem, 40);
    EXPECT_EQ(g_ClearAdventureScore[0], 9);
  }
  // A start that can write the file completes the group and drops the journal.
  ASSERT_EQ(rmdir(Path(kSaveItemFile).c_str()), 0);
  CFileManager fixed;
  fixed.SetDirectory(dir);
  ResetSavedGlobals();
  // Loading the items alone is enough to trigger the completion; the clear records needn't be
  // loaded first.
  fixed.LoadItem();
  EXPECT_EQ(g_Gem, 40);
  EXPECT_FALSE(Exists(kJournalFile));
  EXPECT_EQ(Bytes(kSaveItemFile).size(), static_cast<size_t>(kSaveItemSize));
}

TEST_F(SaveTest, DamagedJournalIsReportedAndChangesNothing) {
  g_Gem = 5;
  fm.SaveItem();
  const auto items = Bytes(kSaveItemFile);
  // A journal holding 999 gems with one byte changed, and plain garbage.
  std::vector<uint8_t> journal;
  {
    const std::string other = dir + "/other";
    CFileManager source;
    source.SetDirectory(other);
    ASSERT_EQ(mkdir(other.c_str(), 0755), 0);
    // The same trick as in the previous test: the blocked items file makes source leave its
    // journal behind to be copied. It works in its own directory so that the 5 gems in dir stay as
    // they are.
    ASSERT_EQ(mkdir((other + "/" + kSaveItemFile).c_str(), 0755), 0);
    g_Gem = 999;
    source.BeginGroup();
    source.SaveData();
    source.SaveItem();
    source.EndGroup();
    std::ifstream in(other + "/" + kJournalFile, std::ios::binary);
    journal.assign(std::istreambuf_iterator<char>(in), {});
    // The clear records reached their file; the items wait in the journal.
    ASSERT_EQ(journal.size(), static_cast<size_t>(4 + 1 + 3 + kSaveItemSize + 4));
  }
  std::vector<uint8_t> flipped = journal;
  // One changed bit keeps the length right, so the damage has to be noticed from the content.
  flipped[20] ^= 1;
  for (const auto& bytes : {flipped, std::vector<uint8_t>(100, 0x53)}) {
    WriteBytes(kJournalFile, bytes);
    CFileManager run;
    run.SetDirectory(dir);
    ResetSavedGlobals();
    StartTrace();
    run.LoadItem();
    EXPECT_EQ(g_Gem, 5);
    EXPECT_NE(TraceText().find("journal: damaged"), std::string::npos);
    StopTrace();
    EXPECT_FALSE(Exists(kJournalFile));
    // With the journal rejected, the items file must be byte for byte the one with 5 gems; no part
    // of the 999 may have been applied.
    EXPECT_EQ(Bytes(kSaveItemFile), items);
  }
}
