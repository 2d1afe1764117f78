// The generated art against the inventory: every sheet's frame table, the
// single images, the skins and the motions, plus the generator's own checks
// and its determinism.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

namespace {

// The build defines SIXFOLD_ASSETS as a string literal naming the directory where the generated
// .png, .ani and .mot files lie.
const std::string kAssets = SIXFOLD_ASSETS;
// <src>/tests/data -> <src>; <build>/assets -> <build>
const std::string kSource = std::string(SIXFOLD_TEST_DATA) + "/../..";
const std::string kInventory = kSource + "/assets/inventory";
const std::string kGenerator = kAssets + "/../tools/assetgen/assetgen";

// Size of one frame and the pivot offset measured from its top left corner, in pixels.
struct Frame { int w, h, px, py; };
// The parsed inventory, used as the expected side of the comparisons below. The position in a
// sheet's vector serves as the frame number, so the order of insertion matters.
struct Inventory {
  std::map<std::string, std::vector<Frame>> sheets;
  std::map<int, std::string> slots;  // slot -> sheet
  std::map<std::string, std::pair<int, int>> images;
  std::map<std::string, int> skins;  // base -> skin count
  std::vector<std::string> motions;
};

// A small reader of the inventory format, independent of the generator's.
Inventory ReadInventory() {
  Inventory inv;
  std::vector<std::string> files;
  // A directory that can't be opened leaves the file list empty and so the inventory empty; the
  // tests assert on that instead of passing over nothing.
  if (DIR* d = opendir(kInventory.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n.size() > 4 && n.substr(n.size() - 4) == ".inv") files.push_back(n);
    }
    closedir(d);
  }
  for (const auto& f : files) {
    std::ifstream in(kInventory + "/" + f);
    // The current sheet name carries over from line to line but starts empty in each file, so
    // frame lines belong to the last sheet line above them in the same file.
    std::string line, sheet;
    while (std::getline(in, line)) {
      // Without a '#', find returns npos and substr keeps the whole line.
      line = line.substr(0, line.find('#'));
      std::istringstream ls(line);
      std::string word;
      if (!(ls >> word)) continue;
      // The bare map access creates the entry, so a sheet with no frame lines is still present and
      // still compared with its table.
      if (word == "sheet") { int slot = -1; ls >> slot >> sheet; inv.sheets[sheet]; inv.slots[slot] = sheet; continue; }
      if (word == "image") {
        std::string name, size; int w = 0, h = 0;
        ls >> name >> size;
        std::sscanf(size.c_str(), "%dx%d", &w, &h);
        inv.images[name] = {w, h};
        continue;
      }
      // Only the number of words after the base name is kept; the skin test builds the file names
      // from that count.
      if (word == "skins") { std::string base, s; ls >> base; int n = 0; while (ls >> s) ++n; inv.skins[base] = n; continue; }
      if (word == "motion") { int i; std::string name; ls >> i >> name; inv.motions.push_back(name); continue; }
      int first = 0, last = -1;
      // A range such as "4-7" converts two numbers and adds four equal frames. A single "5"
      // converts one, so last is set to 5 and one frame is added. A word that is no number
      // converts none, and last stays at -1, so the loop below adds nothing.
      if (std::sscanf(word.c_str(), "%d-%d", &first, &last) == 1) last = first;
      std::string size, pivot;
      ls >> size >> pivot;
      Frame fr{};
      std::sscanf(size.c_str(), "%dx%d", &fr.w, &fr.h);
      // Halves round down: a 15x9 frame gets pivot 7,4 for "c" and 7,9 for "bc". Words other than
      // these four are read as an explicit "x,y" pair.
      if (pivot == "c") { fr.px = fr.w / 2; fr.py = fr.h / 2; }
      else if (pivot == "tl") { fr.px = fr.py = 0; }
      else if (pivot == "bc") { fr.px = fr.w / 2; fr.py = fr.h; }
      else if (pivot == "tc") { fr.px = fr.w / 2; fr.py = 0; }
      else std::sscanf(pivot.c_str(), "%d,%d", &fr.px, &fr.py);
      // Frames are appended and the numbers on the line only give the count, so the lines of a
      // sheet have to run upwards from 0 without gaps for index and frame number to agree.
      for (int i = first; i <= last; ++i) inv.sheets[sheet].push_back(fr);
    }
  }
  return inv;
}

// A file that can't be opened yields an empty vector, the same as an empty file; callers tell by
// the size.
std::vector<unsigned char> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Width and height from a PNG's header chunk; 0, 0 when it is no PNG.
std::pair<int, int> PngSize(const std::string& path) {
  auto b = ReadFile(path);
  // Eight signature bytes, a four byte chunk length and the four byte chunk type come before the
  // width at offset 16 and the height at 20, so 24 bytes must be there before either is read.
  if (b.size() < 24 || b[1] != 'P' || b[2] != 'N' || b[3] != 'G') return {0, 0};
  auto be32 = [&](size_t o) { return int(b[o] << 24 | b[o + 1] << 16 | b[o + 2] << 8 | b[o + 3]); };
  return {be32(16), be32(20)};
}

// One record of a frame table: the rectangle inside the sheet image, then the pivot.
struct AniFrame { int x, y, w, h, px, py; };
// The frame-table format: big-endian count, then 13/21/29-byte records.
bool ReadAni(const std::string& path, std::vector<AniFrame>* out) {
  auto b = ReadFile(path);
  if (b.size() < 2) return false;
  size_t p = 0;
  // The cast to int16_t restores the sign, so the bytes FF FE read as -2 and not 65534.
  auto s16 = [&]() { int v = int16_t(b[p] << 8 | b[p + 1]); p += 2; return v; };
  int n = s16();
  for (int i = 0; i < n; ++i) {
    // Thirteen bytes are the flag byte and six 16-bit values, the part every record has, so the
    // reads below stay inside the buffer.
    if (p + 13 > b.size()) return false;
    int flags = b[p++];
    AniFrame f;
    f.x = s16(); f.y = s16(); f.w = s16(); f.h = s16(); f.px = s16(); f.py = s16();
    // Each of the two flag bits adds an eight byte block that is stepped over unread. A block
    // running past the end is caught by the size check of the next record or by the final
    // comparison.
    if (flags & 0x01) p += 8;
    if (flags & 0x10) p += 8;
    out->push_back(f);
  }
  // Bytes left over after the last record count as a failure too. On failure out may already hold
  // the records read so far.
  return p == b.size();
}

class AssetgenTest : public ::testing::Test {
 protected:
  // The inventory is read once and shared by all tests of this fixture, so they should treat it as
  // read-only.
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
    // This has to stop the test on a mismatch, because the loop below indexes both lists with the
    // same i.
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
      // The right and bottom edges are exclusive: a frame at x 0 with width 64 fits an image 64
      // wide.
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
  // The number of skin families is fixed here, so adding one to the inventory means changing this
  // line as well.
  ASSERT_EQ(inv_->skins.size(), 5u);
  for (const auto& [base, count] : inv_->skins) {
    auto want = PngSize(kAssets + "/" + base + ".png");
    ASSERT_GT(want.first, 0) << base;
    for (int k = 1; k <= count; ++k) {
      // For k = 3 this gives the base name followed by "_03"; the fixed zero makes two digits for
      // counts up to 9.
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
    // Motion files are little-endian, unlike the frame tables. A read past the end sets over and
    // returns 0 without moving p, so the loops can test the flag and stop.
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
    // last is the index of the final frame and is included, so a value of 1 means two frames.
    for (int f = 0; f <= last && !over; ++f) {
      int parts = s16();
      ASSERT_GE(parts, 1);
      ASSERT_LE(parts, 100);
      // The sprite of the first part stands ahead of the loop because each pass ends by reading
      // the following one. Two parts are laid out as sprite, body, sprite, body, dx.
      int sprite = s16();
      for (int k = 0; k < parts && !over; ++k) {
        EXPECT_GE(sprite, 0);
        EXPECT_LT(size_t(sprite), jokerFrames);
        for (int i = 0; i < 6; ++i) s16();  // x, y, pivot, angle, hidden
        int list = s16();
        ASSERT_LE(list, 20);
        // The list length changes the size of the part: with its sprite, a part takes 58 bytes for
        // an empty list and 64 for a list of three.
        for (int i = 0; i < list + 5; ++i) s16();  // list, reserved, scales, fade
        // This skip has no bounds check of its own; the s16 call right after it notices when p has
        // gone past the end.
        p += 4;
        for (int i = 0; i < 14; ++i) s16();
        sprite = s16();  // next part's sprite, or dx after the last
      }
      s16();  // dy
      for (int i = 0; i < 3; ++i) s16();
      EXPECT_GT(s16(), 0);  // duration
    }
    EXPECT_FALSE(over);
    // Ending exactly on the last byte shows that the field order and counts above match the file;
    // one wrong count would leave p elsewhere.
    EXPECT_EQ(p, b.size());
  }
}

// ---------------------------------------------------------------- code references

// What the game code draws and loads with literal sheet slots and frames.
struct CodeRefs {
  // where holds "path:line" of the call and is used in failure messages.
  struct Blt { std::string where; int slot, frame; };
  struct Load { std::string where; int slot; std::string name; };
  std::vector<Blt> blts;
  std::vector<Load> loads;
};

// The slot and frame names every file shares: the "kName = 11," items of
// the enums in media/sheets.h.
std::map<std::string, int> SharedSheetNames(const std::string& text) {
  std::map<std::string, int> names;
  // An item must start its line and end with a comma, so a second item on the same line is not
  // picked up.
  static const std::regex item(R"((?:^|\n)\s*(k\w+)\s*=\s*(-?(?:0x)?[0-9a-fA-F]+)\s*,)");
  for (std::sregex_iterator it(text.begin(), text.end(), item), end; it != end; ++it)
    names[(*it)[1]] = static_cast<int>(std::stol((*it)[2], nullptr, 0));
  return names;
}

// Scans one source text. Arguments count when they are integer literals,
// names of integer constants defined once in the same text ("constexpr int
// kSheet = 11, kFrame = 4;") or `shared` names; anything else (expressions,
// variables) is skipped, so the scan never guesses.
void ScanSource(const std::string& file, const std::string& text, CodeRefs* refs,
                const std::map<std::string, int>* shared = nullptr) {
  // Each line keeps its newline even when its comment is cut, so positions in this text still
  // count to the source line numbers.
  std::string code;  // without // comments
  {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
      size_t c = line.find("//");
      code += (c == std::string::npos ? line : line.substr(0, c)) + "\n";
    }
  }
  std::map<std::string, int> consts;
  // Scopes are not tracked, so two functions may define the same name with different values. Such
  // names are collected here and never resolved.
  std::set<std::string> ambiguous;
  static const std::regex decl(R"(constexpr\s+int\s+([^;]*);)");
  static const std::regex item(R"(^\s*(\w+)\s*=\s*(-?\d+)\s*$)");
  for (std::sregex_iterator it(code.begin(), code.end(), decl), end; it != end; ++it) {
    std::string list = (*it)[1];
    std::istringstream parts(list);
    std::string part;
    while (std::getline(parts, part, ',')) {
      std::smatch m;
      if (!std::regex_match(part, m, item)) continue;
      // emplace keeps the first value. A repeat with the same value stays usable; only a different
      // one makes the name ambiguous.
      auto [at, fresh] = consts.emplace(m[1], std::stoi(m[2]));
      if (!fresh && at->second != std::stoi(m[2])) ambiguous.insert(m[1]);
    }
  }
  auto value = [&](const std::string& arg, int* out) {
    if (std::regex_match(arg, std::regex(R"(\d+)"))) { *out = std::stoi(arg); return true; }
    auto it = consts.find(arg);
    if (it != consts.end()) {
      // An ambiguous name stops here and does not fall through to the shared names, which could
      // give it a value the code doesn't mean.
      if (ambiguous.count(arg)) return false;
      *out = it->second;
      return true;
    }
    if (!shared) return false;
    auto sh = shared->find(arg);
    if (sh == shared->end()) return false;
    *out = sh->second;
    return true;
  };
  auto lineOf = [&](size_t pos) { return file + ":" + std::to_string(1 + std::count(code.begin(), code.begin() + pos, '\n')); };
  // The name pattern also takes variants such as SpriteBlt3. Both arguments must be a single word
  // followed by a comma, so "63 + i" doesn't match; line breaks between arguments do.
  static const std::regex blt(R"(\bSpriteBlt\w*\s*\(\s*(\w+)\s*,\s*(\w+)\s*,)");
  for (std::sregex_iterator it(code.begin(), code.end(), blt), end; it != end; ++it) {
    int slot, frame;
    if (value((*it)[1], &slot) && value((*it)[2], &frame)) refs->blts.push_back({lineOf(it->position()), slot, frame});
  }
  // Only the two-argument form with a quoted name matches; a call with a third argument or a
  // variable name is passed over.
  static const std::regex load(R"(\bLoadSprite\s*\(\s*(\w+)\s*,\s*"([^"]*)\"\s*\))");
  for (std::sregex_iterator it(code.begin(), code.end(), load), end; it != end; ++it) {
    int slot;
    if (value((*it)[1], &slot)) refs->loads.push_back({lineOf(it->position()), slot, (*it)[2]});
  }
}

void ScanTree(const std::string& root, const std::string& rel, CodeRefs* refs,
              const std::map<std::string, int>* shared) {
  DIR* d = opendir((root + "/" + rel).c_str());
  if (!d) return;
  std::vector<std::string> names;
  while (dirent* e = readdir(d)) names.push_back(e->d_name);
  // The names are collected and the directory closed before descending, so the recursion doesn't
  // hold a handle open per level.
  closedir(d);
  for (const auto& n : names) {
    // Besides hidden files this drops "." and "..", without which the recursion would not end.
    if (n.empty() || n[0] == '.') continue;
    std::string path = rel + "/" + n;
    struct stat st;
    if (stat((root + "/" + path).c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) { ScanTree(root, path, refs, shared); continue; }
    bool source = n.size() > 4 && (n.substr(n.size() - 4) == ".cpp" || n.substr(n.size() - 2) == ".h");
    if (!source) continue;
    auto bytes = ReadFile(root + "/" + path);
    ScanSource(path, std::string(bytes.begin(), bytes.end()), refs, shared);
  }
}

TEST(AssetRefsScan, TakesLiteralsAndOneFileConstantsOnly) {
  CodeRefs r;
  ScanSource("x.cpp",
             "constexpr int kPop = 42, kClose = 9;\n"
             "constexpr int kTwice = 1;\nconstexpr int kTwice = 2;\n"
             "g->SpriteBlt(11, 44, x, y, 0);\n"
             "g->SpriteBlt3( kPop , kClose, x, y, 1, 1);\n"
             "g->SpriteBlt(kPop, 63 + i, x, y, 0);\n"       // expression: skipped
             "g->SpriteBlt2(slot, 5, x, y, a, 0, 0, 0);\n"  // variable: skipped
             "g->SpriteBlt(kTwice, 1, x, y, 0);\n"          // ambiguous: skipped
             "// g->SpriteBlt(99, 99, x, y, 0);\n"
             "g->LoadSprite(50, \"pop0\");\n"
             "g->LoadSprite(11 + 2 * t, name, base);\n",
             &r);
  ASSERT_EQ(r.blts.size(), 2u);
  EXPECT_EQ(r.blts[0].slot, 11);
  EXPECT_EQ(r.blts[0].frame, 44);
  EXPECT_EQ(r.blts[0].where, "x.cpp:4");
  EXPECT_EQ(r.blts[1].slot, 42);
  EXPECT_EQ(r.blts[1].frame, 9);
  ASSERT_EQ(r.loads.size(), 1u);
  EXPECT_EQ(r.loads[0].slot, 50);
  EXPECT_EQ(r.loads[0].name, "pop0");
}

// Every literal sheet load names a generated sheet of that slot, and every
// literal (slot, frame) the code draws exists, with a non-empty rectangle, in
// each sheet that can sit in that slot.
TEST_F(AssetgenTest, EveryLiteralSheetAndFrameTheCodeUsesIsGenerated) {
  CodeRefs refs;
  const auto sheets = ReadFile(std::string(kSource) + "/media/sheets.h");
  const auto shared = SharedSheetNames(std::string(sheets.begin(), sheets.end()));
  // Looks up one known name to show that the enum layout still fits the pattern; with an empty
  // map, calls using shared names would be skipped silently.
  ASSERT_TRUE(shared.count("kSheetMain"));
  // Only these directories are scanned, so calls in a new source directory are checked once it is
  // listed here.
  for (const char* dir : {"app", "media", "match", "puzzles", "ui", "title"}) ScanTree(kSource, dir, &refs, &shared);
  ASSERT_FALSE(refs.blts.empty());
  ASSERT_FALSE(refs.loads.empty());

  // Block sheets sit in pairs of slots per rule set and board: 13 + 2 k + 10 b
  // and the slot after it, all drawn with the base sheet's table.
  auto baseSlot = [](int slot) { return slot >= 13 && slot <= 32 ? 13 + ((slot - 13) % 10) / 2 * 2 : slot; };
  // A slot can hold different sheets at different times, so it maps to a set, and a drawn frame
  // must exist in all of them. The inventory fills it first, then the loads found in the code,
  // before the draws are checked.
  std::map<int, std::set<std::string>> inSlot;
  for (const auto& [slot, name] : inv_->slots) inSlot[slot].insert(name);
  for (const auto& l : refs.loads) {
    SCOPED_TRACE(l.where);
    ASSERT_TRUE(inv_->sheets.count(l.name)) << "sheet " << l.name << " is not in the inventory";
    // Slot 26 folds back to 15: 26 - 13 is 13, modulo 10 is 3, rounded down to even is 2, plus 13.
    auto at = inv_->slots.find(baseSlot(l.slot));
    EXPECT_TRUE(at != inv_->slots.end() && at->second == l.name)
        << l.name << " loaded into slot " << l.slot << ", the inventory puts it elsewhere";
    inSlot[l.slot].insert(l.name);
  }
  std::map<std::string, std::vector<AniFrame>> tables;
  for (const auto& b : refs.blts) {
    SCOPED_TRACE(b.where);
    auto slot = inSlot.find(b.slot);
    // The folded slot is tried only when nothing is recorded for the slot itself.
    if (slot == inSlot.end()) slot = inSlot.find(baseSlot(b.slot));
    ASSERT_TRUE(slot != inSlot.end()) << "slot " << b.slot << " is drawn but no sheet is loaded there";
    for (const auto& name : slot->second) {
      // Tables are read on first use and kept, as many calls draw from the same sheet.
      auto t = tables.find(name);
      if (t == tables.end()) {
        std::vector<AniFrame> ani;
        ASSERT_TRUE(ReadAni(kAssets + "/" + name + ".ani", &ani)) << name;
        t = tables.emplace(name, std::move(ani)).first;
      }
      ASSERT_GE(b.frame, 0);
      ASSERT_LT(size_t(b.frame), t->second.size()) << "slot " << b.slot << " (" << name << ") has no frame " << b.frame;
      EXPECT_GT(t->second[b.frame].w, 0) << name << " frame " << b.frame;
      EXPECT_GT(t->second[b.frame].h, 0) << name << " frame " << b.frame;
    }
  }
}

// Returns the raw status of std::system, which is good for comparing with 0 but is not the exit
// code itself. The command's output is discarded.
int Shell(const std::string& cmd) { return std::system((cmd + " >/dev/null 2>&1").c_str()); }

TEST(AssetgenRun, SameBytesOnEveryRun) {
  const std::string a = testing::TempDir() + "/assetgen_a", b = testing::TempDir() + "/assetgen_b";
  // Limits both runs to a few outputs that cover sheets, a skin, a single image and a motion.
  const std::string only = " --only main_2,b_tetris,b_tetris_03,logo,joker_throw.mot";
  ASSERT_EQ(Shell(kGenerator + " --inventory " + kInventory + " --out " + a + only), 0);
  // Only this run passes --jobs, so output that varied with that setting would show up as a
  // difference.
  ASSERT_EQ(Shell(kGenerator + " --inventory " + kInventory + " --out " + b + " --jobs 1" + only), 0);
  for (const char* f : {"main_2.png", "main_2.ani", "b_tetris.png", "b_tetris_03.png", "logo.png", "joker_throw.mot"}) {
    auto x = ReadFile(a + "/" + f), y = ReadFile(b + "/" + f);
    // Two missing files would compare equal, so the content has to be checked for being there
    // first.
    EXPECT_FALSE(x.empty()) << f;
    EXPECT_EQ(x, y) << f;
  }
}

TEST(AssetgenRun, RefusesBrokenInventoryAndBadArguments) {
  const std::string out = testing::TempDir() + "/assetgen_bad";
  // Three separate refusals: an inventory from the test data, an inventory path that doesn't
  // exist, and no inventory argument at all. Each must end with a non-zero status.
  EXPECT_NE(Shell(kGenerator + " --inventory " + std::string(SIXFOLD_TEST_DATA) + "/assetgen/gap --out " + out), 0);
  EXPECT_NE(Shell(kGenerator + " --inventory /nonexistent --out " + out), 0);
  EXPECT_NE(Shell(kGenerator + " --out " + out), 0);
}

}  // namespace
