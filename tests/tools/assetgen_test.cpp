// The generated art against the inventory: every sheet's frame table, the
// single images, the skins and the motions, plus the generator's own checks
// and its determinism.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <dirent.h>

namespace {

const std::string kAssets = SIXFOLD_ASSETS;
// <src>/tests/data -> <src>; <build>/assets -> <build>
const std::string kSource = std::string(SIXFOLD_TEST_DATA) + "/../..";
const std::string kInventory = kSource + "/assets/inventory";
const std::string kGenerator = kAssets + "/../tools/assetgen/assetgen";

struct Frame { int w, h, px, py; };
struct Inventory {
  std::map<std::string, std::vector<Frame>> sheets;
  std::map<std::string, std::pair<int, int>> images;
  std::map<std::string, int> skins;  // base -> skin count
  std::vector<std::string> motions;
};

// A small reader of the inventory format, independent of the generator's.
Inventory ReadInventory() {
  Inventory inv;
  std::vector<std::string> files;
  if (DIR* d = opendir(kInventory.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n.size() > 4 && n.substr(n.size() - 4) == ".inv") files.push_back(n);
    }
    closedir(d);
  }
  for (const auto& f : files) {
    std::ifstream in(kInventory + "/" + f);
    std::string line, sheet;
    while (std::getline(in, line)) {
      line = line.substr(0, line.find('#'));
      std::istringstream ls(line);
      std::string word;
      if (!(ls >> word)) continue;
      if (word == "sheet") { int slot; ls >> slot >> sheet; inv.sheets[sheet]; continue; }
      if (word == "image") {
        std::string name, size; int w = 0, h = 0;
        ls >> name >> size;
        std::sscanf(size.c_str(), "%dx%d", &w, &h);
        inv.images[name] = {w, h};
        continue;
      }
      if (word == "skins") { std::string base, s; ls >> base; int n = 0; while (ls >> s) ++n; inv.skins[base] = n; continue; }
      if (word == "motion") { int i; std::string name; ls >> i >> name; inv.motions.push_back(name); continue; }
      int first = 0, last = -1;
      if (std::sscanf(word.c_str(), "%d-%d", &first, &last) == 1) last = first;
      std::string size, pivot;
      ls >> size >> pivot;
      Frame fr{};
      std::sscanf(size.c_str(), "%dx%d", &fr.w, &fr.h);
      if (pivot == "c") { fr.px = fr.w / 2; fr.py = fr.h / 2; }
      else if (pivot == "tl") { fr.px = fr.py = 0; }
      else if (pivot == "bc") { fr.px = fr.w / 2; fr.py = fr.h; }
      else if (pivot == "tc") { fr.px = fr.w / 2; fr.py = 0; }
      else std::sscanf(pivot.c_str(), "%d,%d", &fr.px, &fr.py);
      for (int i = first; i <= last; ++i) inv.sheets[sheet].push_back(fr);
    }
  }
  return inv;
}

std::vector<unsigned char> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Width and height from a PNG's header chunk; 0, 0 when it is no PNG.
std::pair<int, int> PngSize(const std::string& path) {
  auto b = ReadFile(path);
  if (b.size() < 24 || b[1] != 'P' || b[2] != 'N' || b[3] != 'G') return {0, 0};
  auto be32 = [&](size_t o) { return int(b[o] << 24 | b[o + 1] << 16 | b[o + 2] << 8 | b[o + 3]); };
  return {be32(16), be32(20)};
}

struct AniFrame { int x, y, w, h, px, py; };
// The frame-table format: big-endian count, then 13/21/29-byte records.
bool ReadAni(const std::string& path, std::vector<AniFrame>* out) {
  auto b = ReadFile(path);
  if (b.size() < 2) return false;
  size_t p = 0;
  auto s16 = [&]() { int v = int16_t(b[p] << 8 | b[p + 1]); p += 2; return v; };
  int n = s16();
  for (int i = 0; i < n; ++i) {
    if (p + 13 > b.size()) return false;
    int flags = b[p++];
    AniFrame f;
    f.x = s16(); f.y = s16(); f.w = s16(); f.h = s16(); f.px = s16(); f.py = s16();
    if (flags & 0x01) p += 8;
    if (flags & 0x10) p += 8;
    out->push_back(f);
  }
  return p == b.size();
}

class AssetgenTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { inv_ = new Inventory(ReadInventory()); }
  static void TearDownTestSuite() { delete inv_; }
  static Inventory* inv_;
};
Inventory* AssetgenTest::inv_ = nullptr;

TEST_F(AssetgenTest, EverySheetFrameIsInItsTableAndInsideItsImage) {
  ASSERT_FALSE(inv_->sheets.empty());
  for (const auto& [name, frames] : inv_->sheets) {
    SCOPED_TRACE(name);
    std::vector<AniFrame> ani;
    ASSERT_TRUE(ReadAni(kAssets + "/" + name + ".ani", &ani));
    ASSERT_EQ(ani.size(), frames.size());
    auto [iw, ih] = PngSize(kAssets + "/" + name + ".png");
    ASSERT_GT(iw, 0);
    for (size_t i = 0; i < ani.size(); ++i) {
      SCOPED_TRACE(i);
      const AniFrame& a = ani[i];
      EXPECT_GT(a.w, 0);
      EXPECT_GT(a.h, 0);
      EXPECT_GE(a.x, 0);
      EXPECT_GE(a.y, 0);
      EXPECT_LE(a.x + a.w, iw);
      EXPECT_LE(a.y + a.h, ih);
      EXPECT_EQ(a.w, frames[i].w);
      EXPECT_EQ(a.h, frames[i].h);
      EXPECT_EQ(a.px, frames[i].px);
      EXPECT_EQ(a.py, frames[i].py);
    }
  }
}

TEST_F(AssetgenTest, SkinsMatchTheirBaseSheetAndImagesTheirSize) {
  ASSERT_EQ(inv_->skins.size(), 5u);
  for (const auto& [base, count] : inv_->skins) {
    auto want = PngSize(kAssets + "/" + base + ".png");
    ASSERT_GT(want.first, 0) << base;
    for (int k = 1; k <= count; ++k) {
      std::string name = base + "_0" + std::to_string(k);
      EXPECT_EQ(PngSize(kAssets + "/" + name + ".png"), want) << name;
    }
  }
  for (const auto& [name, size] : inv_->images) EXPECT_EQ(PngSize(kAssets + "/" + name + ".png"), size) << name;
}

// Walks a motion file in the reader's field order and checks every part
// names a frame of the thrower sheet.
TEST_F(AssetgenTest, MotionsParseToTheEndAndUseExistingFrames) {
  ASSERT_EQ(inv_->motions.size(), 3u);
  const size_t jokerFrames = inv_->sheets["joker"].size();
  ASSERT_GT(jokerFrames, 0u);
  for (const auto& name : inv_->motions) {
    SCOPED_TRACE(name);
    auto b = ReadFile(kAssets + "/" + name + ".mot");
    size_t p = 0;
    bool over = false;
    auto s16 = [&]() {
      if (p + 2 > b.size()) { over = true; return 0; }
      int v = int16_t(b[p] | b[p + 1] << 8);
      p += 2;
      return v;
    };
    int actions = s16();
    ASSERT_EQ(actions, 1);
    EXPECT_EQ(s16(), 0);  // starts at block 0, the only action played
    int last = s16();
    ASSERT_GE(last, 1);
    ASSERT_LT(last, 100);
    for (int f = 0; f <= last && !over; ++f) {
      int parts = s16();
      ASSERT_GE(parts, 1);
      ASSERT_LE(parts, 100);
      int sprite = s16();
      for (int k = 0; k < parts && !over; ++k) {
        EXPECT_GE(sprite, 0);
        EXPECT_LT(size_t(sprite), jokerFrames);
        for (int i = 0; i < 6; ++i) s16();  // x, y, pivot, angle, hidden
        int list = s16();
        ASSERT_LE(list, 20);
        for (int i = 0; i < list + 5; ++i) s16();  // list, reserved, scales, fade
        p += 4;
        for (int i = 0; i < 14; ++i) s16();
        sprite = s16();  // next part's sprite, or dx after the last
      }
      s16();  // dy
      for (int i = 0; i < 3; ++i) s16();
      EXPECT_GT(s16(), 0);  // duration
    }
    EXPECT_FALSE(over);
    EXPECT_EQ(p, b.size());
  }
}

int Shell(const std::string& cmd) { return std::system((cmd + " >/dev/null 2>&1").c_str()); }

TEST(AssetgenRun, SameBytesOnEveryRun) {
  const std::string a = testing::TempDir() + "/assetgen_a", b = testing::TempDir() + "/assetgen_b";
  const std::string only = " --only main_2,b_tetris,b_tetris_03,logo,joker_throw.mot";
  ASSERT_EQ(Shell(kGenerator + " --inventory " + kInventory + " --out " + a + only), 0);
  ASSERT_EQ(Shell(kGenerator + " --inventory " + kInventory + " --out " + b + " --jobs 1" + only), 0);
  for (const char* f : {"main_2.png", "main_2.ani", "b_tetris.png", "b_tetris_03.png", "logo.png", "joker_throw.mot"}) {
    auto x = ReadFile(a + "/" + f), y = ReadFile(b + "/" + f);
    EXPECT_FALSE(x.empty()) << f;
    EXPECT_EQ(x, y) << f;
  }
}

TEST(AssetgenRun, RefusesBrokenInventoryAndBadArguments) {
  const std::string out = testing::TempDir() + "/assetgen_bad";
  EXPECT_NE(Shell(kGenerator + " --inventory " + std::string(SIXFOLD_TEST_DATA) + "/assetgen/gap --out " + out), 0);
  EXPECT_NE(Shell(kGenerator + " --inventory /nonexistent --out " + out), 0);
  EXPECT_NE(Shell(kGenerator + " --out " + out), 0);
}

}  // namespace
