// DataFileCtrl: byte orders, zero-filled reads past the end, nothing open,
// and opening real files through the engine's asset reader.
#include "util/data_file_ctrl.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "media/engine/engine.h"

namespace {

DataFileCtrl FromBytes(std::vector<uint8_t> bytes, bool bigEndian) {
  DataFileCtrl f;
  EXPECT_EQ(f.OpenFromMemory(bytes.data(), bytes.size(), bigEndian), 1);
  return f;
}

TEST(DataFileCtrl, ByteOrders) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool bigEndian;
    int shortValue, intValue;  // the first value read either way
  };
  const Case cases[] = {
      {"little-endian", {0x01, 0x02, 0x03, 0x04}, false, 0x0201, 0x04030201},
      {"big-endian", {0x01, 0x02, 0x03, 0x04}, true, 0x0102, 0x01020304},
      {"high bits little-endian", {0xFF, 0xFE, 0xFF, 0xFF}, false, 0xFEFF, -257},
      {"high bits big-endian", {0x80, 0x00, 0x00, 0x00}, true, 0x8000, INT32_MIN},
  };
  for (const Case& c : cases) {
    DataFileCtrl s = FromBytes(c.bytes, c.bigEndian);
    EXPECT_EQ(s.ReadShort(), c.shortValue) << c.name;
    EXPECT_EQ(s.Position(), 2u) << c.name;
    DataFileCtrl i = FromBytes(c.bytes, c.bigEndian);
    EXPECT_EQ(i.ReadInt(), c.intValue) << c.name;
    EXPECT_EQ(i.Position(), 4u) << c.name;
  }
  // Shorts come back unsigned; a caller storing one as signed 16-bit sees -257.
  DataFileCtrl f = FromBytes({0xFF, 0xFE}, false);
  const int v = f.ReadShort();
  EXPECT_EQ(v, 0xFEFF);
  EXPECT_EQ(static_cast<int16_t>(v), -257);
}

TEST(DataFileCtrl, MixedReadsAdvanceInOrder) {
  DataFileCtrl f = FromBytes({0x7F, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xAB}, false);
  EXPECT_EQ(f.Size(), 8u);
  EXPECT_EQ(f.ReadByte(), 0x7F);
  EXPECT_EQ(f.ReadShort(), 0x1234);
  EXPECT_EQ(f.ReadInt(), 0x12345678);
  EXPECT_EQ(f.ReadByte(), 0xAB);
  EXPECT_EQ(f.Position(), 8u);
}

TEST(DataFileCtrl, ReadsPastTheEndGiveZeros) {
  struct Case {
    const char* name;
    bool bigEndian;
    int first, second;
  };
  // Three bytes read with three shorts: the whole first value, the third byte
  // with a zero in place of the missing one, then nothing.
  const Case cases[] = {{"little-endian", false, 0x2211, 0x0033},
                        {"big-endian", true, 0x1122, 0x3300}};
  for (const Case& c : cases) {
    DataFileCtrl f = FromBytes({0x11, 0x22, 0x33}, c.bigEndian);
    EXPECT_EQ(f.ReadShort(), c.first) << c.name;
    EXPECT_EQ(f.ReadShort(), c.second) << c.name;
    EXPECT_EQ(f.Position(), 3u) << c.name;
    EXPECT_EQ(f.ReadShort(), 0) << c.name;
    EXPECT_EQ(f.Position(), 3u) << c.name;
  }

  DataFileCtrl f = FromBytes({0x01, 0x02, 0x03}, true);
  EXPECT_EQ(f.ReadInt(), 0x01020300);
  EXPECT_EQ(f.Position(), 3u);
  // A file that claims far more values than it holds: every read stays put.
  for (int i = 0; i < 1000; ++i) {
    EXPECT_EQ(f.ReadInt(), 0);
    EXPECT_EQ(f.ReadByte(), 0);
  }
  EXPECT_EQ(f.Position(), 3u);
}

TEST(DataFileCtrl, NothingOpen) {
  DataFileCtrl f;
  EXPECT_EQ(f.Size(), 0u);
  EXPECT_EQ(f.ReadByte(), 0);
  EXPECT_EQ(f.ReadShort(), 0);
  EXPECT_EQ(f.ReadInt(), 0);
  EXPECT_EQ(f.Position(), 0u);

  EXPECT_EQ(f.OpenFromMemory(nullptr, 4, false), 0);
  const uint8_t one = 9;
  EXPECT_EQ(f.OpenFromMemory(&one, 0, false), 0);
  EXPECT_EQ(f.Size(), 0u);

  f = FromBytes({1, 2, 3, 4}, false);
  f.ReadShort();
  f.Close();
  EXPECT_EQ(f.Size(), 0u);
  EXPECT_EQ(f.Position(), 0u);
  EXPECT_EQ(f.ReadInt(), 0);
  f.Close();  // twice is harmless
}

// An asset root in a fresh temporary directory with a few files.
class DataFileCtrlAssets : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/sixfold_dfc_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    Write("two.bin", {0x01, 0x02});
    Write("empty.bin", {});
    oldRoot_ = engine::AssetRoot();
    engine::SetAssetRoot(dir_);
  }
  void TearDown() override {
    engine::SetAssetRoot(oldRoot_);
    for (const char* n : {"two.bin", "empty.bin"}) std::remove((dir_ + "/" + n).c_str());
    std::remove(dir_.c_str());
  }
  void Write(const char* name, const std::vector<uint8_t>& bytes) {
    FILE* fp = fopen((dir_ + "/" + name).c_str(), "wb");
    ASSERT_NE(fp, nullptr);
    if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), fp);
    fclose(fp);
  }
  std::string dir_, oldRoot_;
};

TEST_F(DataFileCtrlAssets, OpensInBothByteOrders) {
  DataFileCtrl f;
  ASSERT_EQ(f.Open("two.bin"), 1);
  EXPECT_EQ(f.Size(), 2u);
  EXPECT_EQ(f.Position(), 0u);
  EXPECT_EQ(f.ReadShort(), 0x0201);

  ASSERT_EQ(f.OpenReverseEndian("two.bin"), 1);
  EXPECT_EQ(f.Position(), 0u);
  EXPECT_EQ(f.ReadShort(), 0x0102);
}

TEST_F(DataFileCtrlAssets, MissingOrEmptyFilesOpenNothing) {
  DataFileCtrl f;
  ASSERT_EQ(f.Open("two.bin"), 1);
  // A failed open drops what was open before rather than reading stale data.
  EXPECT_EQ(f.Open("absent.bin"), 0);
  EXPECT_EQ(f.Size(), 0u);
  EXPECT_EQ(f.ReadShort(), 0);
  EXPECT_EQ(f.OpenReverseEndian("absent.bin"), 0);
  EXPECT_EQ(f.Open("empty.bin"), 0);
  EXPECT_EQ(f.Size(), 0u);
  EXPECT_EQ(f.Open(nullptr), 0);
}

}  // namespace
