// Fuzzes the default font's load and use: the checks of its tables, then
// measuring and rasterising text with whatever they let through. The first
// byte picks how the rest is used: a whole font file, or one part (a simple
// glyph, a composite glyph, the character map subtable, a table, or byte
// patches) of a small good font, so that deep parts are reached at once.
#include <sys/stat.h>

#include <string>

#include "media/engine/engine_internal.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/tiny_font.h"

namespace {

tinyfont::Bytes FontFrom(const uint8_t* data, size_t size) {
  const uint8_t mode = size ? data[0] % 6 : 0;
  const tinyfont::Bytes rest(data + (size ? 1 : 0), data + size);
  if (mode == 0) return rest;
  tinyfont::Font f;
  switch (mode) {
    case 1: f.glyphs[1] = rest; break;
    case 2: f.glyphs[3] = rest; break;
    case 3: {
      tinyfont::Bytes& cmap = f.tables["cmap"];
      cmap.resize(12);
      cmap.insert(cmap.end(), rest.begin(), rest.end());
      break;
    }
    case 4: {
      const char* tags[] = {"head", "hhea", "maxp", "hmtx"};
      if (rest.empty()) break;
      f.tables[tags[rest[0] % 4]].assign(rest.begin() + 1, rest.end());
      break;
    }
    default: {
      tinyfont::Bytes font = f.Build();
      for (size_t i = 0; i + 2 < rest.size(); i += 3)
        font[(rest[i] << 8 | rest[i + 1]) % font.size()] = rest[i + 2];
      return font;
    }
  }
  return f.Build();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string root = [] {
    fuzz::StartRenderer();
    engine::SetLogEnabled(false);
    const std::string r = fuzz::ScratchDir() + "/fontroot";
    mkdir(r.c_str(), 0755);
    mkdir((r + "/fonts").c_str(), 0755);
    engine::SetAssetRoot(r);
    return r;
  }();
  static unsigned round = 0;
  if (size > 1 << 20) return 0;
  const tinyfont::Bytes font = FontFrom(data, size);
  fuzz::WriteFile(root + "/fonts/DejaVuSans.ttf", font.data(), font.size());
  engine::internal::ReloadDefaultFont();

  // A fresh atlas size each round: glyphs cached from an earlier font would
  // skip the rasteriser, and the cache evicts (and frees) the old sizes.
  const float small = static_cast<float>(4 + 2 * (round % 40)), large = small + 1;
  ++round;
  std::string text = "ABC \xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
  for (size_t i = 1; i < size && i < 24; ++i)
    if (data[i]) text += static_cast<char>(data[i]);
  engine::Renderer::BeginFrame();
  engine::Label* label = engine::Label::Create();
  for (float px : {small, large}) {
    label->SetFontSize(px);
    label->SetString(text.c_str());
    const engine::Vec2 box = label->GetContentSize();
    if (!(box.x >= 0) || !(box.y >= 0)) abort();  // NaN or negative
    label->Render();
  }
  delete label;
  engine::Renderer::EndFrame();
  return 0;
}
