// A small TrueType font built in memory for the font loader's tests and its
// fuzz target: ".notdef", a square on 'A', a curved triangle on 'B' and a
// composite of the square on 'C', with the tables the loader reads. Each
// table is a byte string that a test may change before Build.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tinyfont {

using Bytes = std::vector<uint8_t>;

inline void U16(Bytes& b, int v) {
  b.push_back(static_cast<uint8_t>(v >> 8));
  b.push_back(static_cast<uint8_t>(v));
}
inline void U32(Bytes& b, uint32_t v) {
  U16(b, static_cast<int>(v >> 16));
  U16(b, static_cast<int>(v & 0xFFFF));
}
inline void Put16(Bytes& b, size_t at, int v) {
  b[at] = static_cast<uint8_t>(v >> 8);
  b[at + 1] = static_cast<uint8_t>(v);
}

// A simple glyph of one contour through `points` (x, y, on-curve), with
// 16-bit coordinates.
inline Bytes SimpleGlyph(const std::vector<std::array<int, 3>>& points) {
  Bytes g;
  int x0 = 32767, y0 = 32767, x1 = -32768, y1 = -32768;
  for (const auto& p : points) {
    x0 = std::min(x0, p[0]), y0 = std::min(y0, p[1]);
    x1 = std::max(x1, p[0]), y1 = std::max(y1, p[1]);
  }
  U16(g, 1);
  U16(g, x0), U16(g, y0), U16(g, x1), U16(g, y1);
  U16(g, static_cast<int>(points.size()) - 1);  // end point of the contour
  U16(g, 0);                                    // no instructions
  for (const auto& p : points) g.push_back(p[2] ? 1 : 0);
  int last = 0;
  for (const auto& p : points) U16(g, p[0] - last), last = p[0];
  last = 0;
  for (const auto& p : points) U16(g, p[1] - last), last = p[1];
  return g;
}

// A composite of glyph `index` moved by (dx, dy).
inline Bytes CompositeGlyph(int index, int dx, int dy) {
  Bytes g;
  U16(g, 0xFFFF);  // -1 contours
  U16(g, dx), U16(g, dy), U16(g, 1000 + dx), U16(g, 1400 + dy);
  U16(g, 0x0003);  // 16-bit x and y offsets
  U16(g, index);
  U16(g, dx), U16(g, dy);
  return g;
}

struct Font {
  std::vector<Bytes> glyphs;
  std::map<std::string, Bytes> tables;  // all but loca and glyf, which Build makes
  int locaFormat = 1;

  Font() {
    glyphs.push_back({});
    glyphs.push_back(SimpleGlyph({{100, 0, 1}, {900, 0, 1}, {900, 1400, 1}, {100, 1400, 1}}));
    glyphs.push_back(SimpleGlyph({{0, 0, 1}, {500, 1600, 0}, {1000, 0, 1}, {500, 300, 0}}));
    glyphs.push_back(CompositeGlyph(1, 50, -200));
    const int n = static_cast<int>(glyphs.size());

    Bytes head;
    U32(head, 0x00010000), U32(head, 0), U32(head, 0), U32(head, 0x5F0F3CF5);
    U16(head, 0), U16(head, 2048);  // flags, units per em
    for (int i = 0; i < 16; ++i) head.push_back(0);  // dates
    U16(head, -300), U16(head, -300), U16(head, 1100), U16(head, 1700);
    U16(head, 0), U16(head, 8), U16(head, 2), U16(head, locaFormat), U16(head, 0);
    tables["head"] = head;

    Bytes hhea;
    U32(hhea, 0x00010000);
    U16(hhea, 1900), U16(hhea, -500), U16(hhea, 0);  // ascent, descent, gap
    for (int i = 0; i < 12; ++i) U16(hhea, 0);
    U16(hhea, n);  // long metrics: one per glyph
    tables["hhea"] = hhea;

    Bytes maxp;
    U32(maxp, 0x00005000);
    U16(maxp, n);
    tables["maxp"] = maxp;

    Bytes hmtx;
    for (int i = 0; i < n; ++i) U16(hmtx, 1100), U16(hmtx, 0);
    tables["hmtx"] = hmtx;

    // Format 4: 'A'..'C' onto glyphs 1..3, and the closing 0xFFFF segment.
    Bytes sub;
    U16(sub, 4), U16(sub, 0), U16(sub, 0);  // format, length (set below), language
    U16(sub, 4), U16(sub, 4), U16(sub, 1), U16(sub, 0);  // 2 segments: search values
    U16(sub, 'C'), U16(sub, 0xFFFF), U16(sub, 0);        // end codes, pad
    U16(sub, 'A'), U16(sub, 0xFFFF);                     // start codes
    U16(sub, 1 - 'A'), U16(sub, 1);                      // deltas
    U16(sub, 0), U16(sub, 0);                            // range offsets
    Put16(sub, 2, static_cast<int>(sub.size()));
    Bytes cmap;
    U16(cmap, 0), U16(cmap, 1);
    U16(cmap, 3), U16(cmap, 1), U32(cmap, 12);  // Windows, Unicode BMP
    cmap.insert(cmap.end(), sub.begin(), sub.end());
    tables["cmap"] = cmap;
  }

  Bytes Build() const {
    std::map<std::string, Bytes> all = tables;
    Bytes loca, glyf;
    for (const Bytes& g : glyphs) {
      locaFormat ? U32(loca, static_cast<uint32_t>(glyf.size())) : U16(loca, static_cast<int>(glyf.size() / 2));
      glyf.insert(glyf.end(), g.begin(), g.end());
      if (glyf.size() % 2) glyf.push_back(0);
    }
    locaFormat ? U32(loca, static_cast<uint32_t>(glyf.size())) : U16(loca, static_cast<int>(glyf.size() / 2));
    all["loca"] = loca;
    all["glyf"] = glyf;

    Bytes out;
    U32(out, 0x00010000);
    U16(out, static_cast<int>(all.size()));
    U16(out, 0), U16(out, 0), U16(out, 0);
    size_t offset = 12 + 16 * all.size();
    for (const auto& t : all) {
      for (char c : t.first) out.push_back(static_cast<uint8_t>(c));
      U32(out, 0);
      U32(out, static_cast<uint32_t>(offset));
      U32(out, static_cast<uint32_t>(t.second.size()));
      offset += (t.second.size() + 3) & ~size_t(3);
    }
    for (const auto& t : all) {
      out.insert(out.end(), t.second.begin(), t.second.end());
      while (out.size() % 4) out.push_back(0);
    }
    return out;
  }
};

}  // namespace tinyfont
