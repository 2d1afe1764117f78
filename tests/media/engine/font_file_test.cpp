// The default font's load: a good font draws, and a missing, empty, cut or
// hostile one is refused by the table checks (with a reason) before
// stb_truetype reads it, leaving labels without text instead of a crash.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "media/engine/engine_internal.h"
#include "media/font.h"
#include "tests/fuzz/tiny_font.h"
#include "tests/media/engine/engine_fixture.h"
#include "tests/support/headless.h"
#include "util/trace.h"

namespace {

using tinyfont::Bytes;

// Gives each test a temporary asset root of its own, where Load puts the font file under the
// default font's name.
class FontFileTest : public enginetest::NullRendererTest {
 protected:
  void SetUp() override {
    NullRendererTest::SetUp();
    oldRoot = engine::AssetRoot();
    root = testsupport::MakeTempDir("/tmp/sixfold_font_XXXXXX");
    ASSERT_FALSE(root.empty());
    ASSERT_EQ(mkdir((root + "/fonts").c_str(), 0755), 0);
    engine::SetAssetRoot(root);
    engine::SetLogEnabled(false);
  }
  void TearDown() override {
    engine::SetLogEnabled(true);
    // The old root comes back before the reload, so that later tests do not get their font from
    // the temporary directory. The renderer is shut down last, after the atlases are reset.
    engine::SetAssetRoot(oldRoot);
    engine::internal::ReloadDefaultFont();
    ResetGlyphAtlases();
    testsupport::RemoveTempDir(root);
    NullRendererTest::TearDown();
  }

  // Installs `font` as the default font and draws "ABC" with it; returns
  // whether the font loaded, and the measured width in *width.
  bool Load(const Bytes& font, float* width = nullptr, std::string* why = nullptr) {
    FILE* f = std::fopen((root + "/fonts/DejaVuSans.ttf").c_str(), "wb");
    if (!f) return false;
    // An empty vector's data() may be null, so nothing is written and the file stays empty.
    if (!font.empty()) std::fwrite(font.data(), 1, font.size(), f);
    std::fclose(f);
    // Both the font and the glyphs drawn from it outlast a label. Without these two calls a case
    // could pass or fail on the font of the case before.
    engine::internal::ReloadDefaultFont();
    ResetGlyphAtlases();
    engine::Label* label = engine::Label::Create();
    label->SetFontSize(40);
    // After "ABC" and a space come a two-byte and a three-byte UTF-8 character, é and €.
    label->SetString("ABC \xC3\xA9\xE2\x82\xAC");
    label->Render();
    if (width) *width = label->GetContentSize().x;
    delete label;
    // Asked after the label has rendered, so the answer is about the file just written. `why`
    // receives the reason for a refusal.
    return engine::DefaultFontReady(why);
  }

  std::string root, oldRoot;
};

TEST_F(FontFileTest, GoodFontsLoadAndMeasure) {
  float width = 0;
  EXPECT_TRUE(Load(tinyfont::Font().Build(), &width));
  EXPECT_GT(width, 40.0f);

  tinyfont::Font shortLoca;  // 16-bit glyph locations
  shortLoca.locaFormat = 0;
  // The head table's own format field has to agree with the format the builder writes, so both are
  // set.
  tinyfont::Put16(shortLoca.tables["head"], 50, 0);
  EXPECT_TRUE(Load(shortLoca.Build()));

  std::vector<uint8_t> dejavu;
  // Has to be an absolute path, since the asset root is now the temporary directory.
  ASSERT_TRUE(engine::ReadAsset(SIXFOLD_ASSETS "/fonts/DejaVuSans.ttf", &dejavu));
  EXPECT_TRUE(Load(dejavu, &width));
  EXPECT_GT(width, 40.0f);
}

TEST_F(FontFileTest, DamagedOrHostileFontsAreRefusedBeforeUse) {
  using Edit = std::function<void(tinyfont::Font&)>;
  // `reason` is a part of the message expected, which shows that the intended check refused the
  // font and not some other one.
  struct Case {
    const char* what;
    Edit edit;
    const char* reason;
  };
  // Returns an edit that writes a 16-bit value at byte `at` of a table. It captures by copy
  // because it runs later, from the loop over the cases.
  auto table = [](const char* tag, size_t at, int v) {
    return [=](tinyfont::Font& f) { tinyfont::Put16(f.tables[tag], at, v); };
  };
  auto glyph = [](int i, Bytes g) { return [=](tinyfont::Font& f) { f.glyphs[i] = g; }; };
  Bytes square = tinyfont::Font().glyphs[1];
  // Three bytes short, so the outline runs out before all its points are read.
  Bytes cutSquare(square.begin(), square.end() - 3);
  Bytes manyPoints = square;
  tinyfont::Put16(manyPoints, 10, 400);  // the contour claims 401 points
  // The third number of a point is its on-curve flag; this glyph's only point has it at 0.
  Bytes offCurveDot = tinyfont::SimpleGlyph({{10, 10, 0}});
  Bytes backwards = tinyfont::SimpleGlyph({{0, 0, 1}, {1, 1, 1}, {2, 0, 1}});
  backwards[1] = 2;  // two contours ending at 2 and then 0
  backwards.insert(backwards.begin() + 12, {0, 0});
  // The offsets follow the TrueType table layouts: in head, 18 is the units per em and 50 the
  // location format, and in maxp, 4 is the glyph count. The cmap subtable starts at 12, so 20 is
  // the search range 8 bytes into it.
  const Case cases[] = {
      {"units per em of zero", table("head", 18, 0), "units per em"},
      {"unknown location format", table("head", 50, 7), "location format"},
      {"no glyphs", table("maxp", 4, 0), "no glyphs"},
      {"more glyphs than locations", table("maxp", 4, 40), "too short"},
      {"no horizontal metrics", table("hhea", 34, 0), "metrics count"},
      {"character map subtable past the end", [](tinyfont::Font& f) { tinyfont::Put16(f.tables["cmap"], 10, 9000); },
       "subtable past the end"},
      {"character map format 2", table("cmap", 12, 2), "unsupported"},
      {"search range walking off the map", table("cmap", 20, 0x4000), "search"},
      {"range offset pointing outside", table("cmap", 40, 0x7000), "past the end"},
      {"delta mapping past the glyphs", table("cmap", 34, 0x2000), "no glyph"},
      {"no Unicode subtable", table("cmap", 4, 1), "no Unicode"},
      // A range shift that ends the search past the last segment, where
      // the other arrays and the words after them pass for one.
      {"search ending past the last segment",
       [](tinyfont::Font& f) {
         Bytes& c = f.tables["cmap"];
         // Byte 24 is the range shift, 12 bytes into the subtable. It counts bytes, so 8 skips
         // four 16-bit entries.
         tinyfont::Put16(c, 24, 8);
         c.insert(c.end(), {0, 0, 0, 0, 0x70, 0});
       },
       "glyph past the end"},
      {"glyph cut short", glyph(1, cutSquare), "past its end"},
      {"contour claiming more points than the glyph holds", glyph(1, manyPoints), "past its end"},
      {"contour ends out of order", glyph(2, backwards), "out of order"},
      {"one point off the curve", glyph(2, offCurveDot), "off the curve"},
      {"composite holding itself", glyph(3, tinyfont::CompositeGlyph(3, 0, 0)), "itself"},
      {"composite moved out of range", glyph(3, tinyfont::CompositeGlyph(1, 32000, 0)), "coordinate range"},
      {"composite placed by points", [](tinyfont::Font& f) { f.glyphs[3][11] = 1; }, "by points"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new font for each case, so that edits do not add up.
    tinyfont::Font f;
    c.edit(f);
    // Starts at -1, so that 0 below shows the label was measured and came out empty.
    float width = -1;
    std::string why;
    EXPECT_FALSE(Load(f.Build(), &width, &why));
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    EXPECT_EQ(width, 0.0f);
  }

  // Composites nested deeper than the rasteriser should follow.
  tinyfont::Font deep;
  // Each new glyph holds the one before it: size() - 1 is taken before the push, so it names the
  // last glyph so far. Twelve rounds make a chain twelve deep.
  for (int i = 0; i < 12; ++i) deep.glyphs.push_back(tinyfont::CompositeGlyph(static_cast<int>(deep.glyphs.size()) - 1, 1, 1));
  const int n = static_cast<int>(deep.glyphs.size());
  // The glyph count, the metrics count and the metrics, four bytes each, must match the longer
  // list. Otherwise the font would be refused for its tables before its depth mattered.
  tinyfont::Put16(deep.tables["maxp"], 4, n);
  tinyfont::Put16(deep.tables["hhea"], 34, n);
  deep.tables["hmtx"].assign(4 * n, 0);
  std::string why;
  EXPECT_FALSE(Load(deep.Build(), nullptr, &why));
  EXPECT_NE(why.find("too deep"), std::string::npos) << why;
}

TEST_F(FontFileTest, EmptyCutAndForeignFilesGiveNoTextAndAnErrorTrace) {
  std::vector<uint8_t> dejavu;
  ASSERT_TRUE(engine::ReadAsset(SIXFOLD_ASSETS "/fonts/DejaVuSans.ttf", &dejavu));
  const Bytes tiny = tinyfont::Font().Build();
  // No bytes, a bare version number, 5000 bytes of one letter, an "OTTO" header and a "ttcf"
  // collection header.
  std::vector<Bytes> files = {{}, {0, 1, 0, 0}, Bytes(5000, 0x41), {'O', 'T', 'T', 'O', 0, 0, 0, 0, 0, 0, 0, 0},
                              {'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 12}};
  // Cuts after 1, 8, 15 and so on bytes, so they fall inside the directory and the tables alike;
  // the whole font is not among them.
  for (size_t cut = 1; cut < tiny.size(); cut += 7) files.emplace_back(tiny.begin(), tiny.begin() + cut);
  // One to seven eighths of the real font. The last of these stays installed for the trace check
  // below.
  for (int k = 1; k < 8; ++k) files.emplace_back(dejavu.begin(), dejavu.begin() + dejavu.size() * k / 8);
  for (const Bytes& file : files) {
    SCOPED_TRACE(file.size());
    float width = -1;
    EXPECT_FALSE(Load(file, &width));
    EXPECT_EQ(width, 0.0f);
  }

  // The game's text layer says so in the trace and draws nothing.
  FILE* trace = tmpfile();
  ASSERT_NE(trace, nullptr);
  TraceOpen(trace);
  Font* font = new Font();
  font->DrawText(const_cast<char*>("no text, no crash"), 100, 100, 0, 255, 255, 255, 255);
  delete font;
  std::string text(4096, '\0');
  // rewind also writes out what is buffered, which a stream needs between writing and reading.
  rewind(trace);
  text.resize(fread(&text[0], 1, text.size(), trace));
  TraceOpen(nullptr);
  // The match ends after the file name, leaving the reason that follows it open.
  EXPECT_NE(text.find("\"event\": \"error\", \"what\": \"font: fonts/DejaVuSans.ttf: "), std::string::npos)
      << text;
  // Covers the whole test, as every label rendered by Load went into the same frame.
  EXPECT_EQ(DrawCalls(), 0);
}

}  // namespace
