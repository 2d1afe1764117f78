// The font file's checks before stb_truetype sees it. stb_truetype reads
// offsets, counts and glyph data as they stand, with no bounds of its own, so
// every read it can make while measuring and rasterising is tried here first
// on bounded reads: the table directory, the tables it finds by tag, the
// character map it picks (every code point of it), each glyph's outline and
// the components of composite glyphs.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "media/engine/engine_internal.h"

namespace engine {
namespace internal {
namespace {

constexpr int kMaxCompositeDepth = 8;
constexpr long kMaxGlyphVertices = 1 << 16;
constexpr long kMaxCoordinate = 32767;

struct Span {
  size_t at = 0, size = 0;  // in the file
};

class Font {
 public:
  Font(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool Check(std::string* why) {
    why_ = why;
    const bool ok = Directory() && Head() && Metrics() && Glyphs() && CharacterMap();
    return ok;
  }

 private:
  bool Fail(const char* what) {
    if (why_) *why_ = what;
    return false;
  }
  bool In(const Span& s, size_t at, size_t n) const { return at <= s.size && n <= s.size - at; }
  uint16_t U16(size_t at) const { return static_cast<uint16_t>(data_[at] << 8 | data_[at + 1]); }
  int16_t S16(size_t at) const { return static_cast<int16_t>(U16(at)); }
  uint32_t U32(size_t at) const { return static_cast<uint32_t>(U16(at)) << 16 | U16(at + 2); }

  // The first directory record with the tag, as stb_truetype takes it.
  bool Table(const char* tag, Span* out) {
    for (size_t i = 0; i < numTables_; ++i) {
      const size_t rec = 12 + 16 * i;
      if (std::memcmp(data_ + rec, tag, 4) != 0) continue;
      const uint64_t at = U32(rec + 8), length = U32(rec + 12);
      // Offset 0 reads as "no such table" to stb_truetype (a glyph table
      // there would turn it to the CFF reader).
      if (at < 12 + 16 * numTables_ || at + length > size_) return false;
      out->at = static_cast<size_t>(at);
      out->size = static_cast<size_t>(length);
      return true;
    }
    return false;
  }

  bool Directory() {
    if (size_ < 12) return Fail("too short for a font");
    const uint32_t version = U32(0);
    // Single TrueType-outline fonts only: no collections, no CFF.
    if (version != 0x00010000 && std::memcmp(data_, "true", 4) != 0)
      return Fail("not a TrueType font");
    numTables_ = U16(4);
    if (12 + 16 * numTables_ > size_) return Fail("table directory past the end");
    const char* tags[] = {"cmap", "head", "hhea", "hmtx", "maxp", "loca", "glyf"};
    Span* spans[] = {&cmap_, &head_, &hhea_, &hmtx_, &maxp_, &loca_, &glyf_};
    for (int i = 0; i < 7; ++i)
      if (!Table(tags[i], spans[i])) return Fail("a required table is missing or past the end");
    return true;
  }

  bool Head() {
    if (head_.size < 54 || maxp_.size < 6 || hhea_.size < 36) return Fail("head, maxp or hhea too short");
    const int unitsPerEm = U16(head_.at + 18);
    if (unitsPerEm < 16 || unitsPerEm > 16384) return Fail("units per em out of range");
    locaFormat_ = U16(head_.at + 50);
    if (locaFormat_ > 1) return Fail("unknown glyph location format");
    numGlyphs_ = U16(maxp_.at + 4);
    if (numGlyphs_ < 1) return Fail("no glyphs");
    return true;
  }

  bool Metrics() {
    const size_t longs = U16(hhea_.at + 34);
    if (longs < 1 || longs > numGlyphs_) return Fail("horizontal metrics count out of range");
    if (hmtx_.size < 4 * longs + 2 * (numGlyphs_ - longs)) return Fail("horizontal metrics too short");
    // Read as signed, a width past 32767 would measure text backwards.
    for (size_t i = 0; i < longs; ++i)
      if (S16(hmtx_.at + 4 * i) < 0) return Fail("advance width out of range");
    if (S16(hhea_.at + 4) <= S16(hhea_.at + 6)) return Fail("ascent not above descent");
    return true;
  }

  // Glyph i's bytes in the file; false when the locations are out of order
  // or past the glyph table.
  bool GlyphSpan(size_t i, Span* out) const {
    uint64_t a, b;
    if (locaFormat_ == 0) {
      a = uint64_t{U16(loca_.at + 2 * i)} * 2;
      b = uint64_t{U16(loca_.at + 2 * i + 2)} * 2;
    } else {
      a = U32(loca_.at + 4 * i);
      b = U32(loca_.at + 4 * i + 4);
    }
    if (a > b || b > glyf_.size) return false;
    out->at = glyf_.at + static_cast<size_t>(a);
    out->size = static_cast<size_t>(b - a);
    return true;
  }

  bool Glyphs() {
    if (loca_.size < (numGlyphs_ + 1) * (locaFormat_ ? 4 : 2)) return Fail("glyph locations too short");
    info_.assign(numGlyphs_, GlyphInfo());
    for (size_t i = 0; i < numGlyphs_; ++i) {
      Span g;
      if (!GlyphSpan(i, &g)) return Fail("glyph location out of order or past the glyph table");
      if (!Outline(g, &info_[i])) return false;
    }
    for (size_t i = 0; i < numGlyphs_; ++i)
      if (!Expand(i, 0)) return false;
    return true;
  }

  struct Component {
    size_t glyph;
    double scaleX, scaleY;  // the largest stretch of each axis
    long dx, dy;
  };
  struct GlyphInfo {
    long vertices = 0;  // stb_truetype's vertex count, composites expanded
    long extent = 0;    // largest |coordinate|, composites expanded
    int height = 0;     // composites on the longest chain below
    std::vector<Component> parts;
    int state = 0;  // 0 not expanded, 1 being expanded, 2 done
  };

  bool Outline(const Span& g, GlyphInfo* info) {
    if (g.size == 0) return true;  // no outline
    if (g.size < 10) return Fail("glyph header cut short");
    const int contours = S16(g.at);
    if (contours > 0) return Simple(g, contours, info);
    if (contours < 0) return Composite(g, info);
    return true;
  }

  bool Simple(const Span& g, int contours, GlyphInfo* info) {
    Span s{g.at, g.size};
    size_t at = 10;
    if (!In(s, at, 2 * size_t(contours) + 2)) return Fail("glyph contours past its end");
    long last = -1;
    std::vector<long> ends(contours);
    for (int c = 0; c < contours; ++c) {
      const long end = U16(g.at + at + 2 * c);
      if (end <= last) return Fail("glyph contour ends out of order");
      ends[c] = last = end;
    }
    at += 2 * contours;
    const size_t instructions = U16(g.at + at);
    at += 2 + instructions;
    if (!In(s, at, 0)) return Fail("glyph instructions past its end");
    const size_t points = static_cast<size_t>(last) + 1;
    std::vector<uint8_t> flags(points);
    for (size_t i = 0, repeat = 0; i < points; ++i) {
      if (repeat == 0) {
        if (!In(s, at, 1)) return Fail("glyph flags past its end");
        flags[i] = data_[g.at + at++];
        if (flags[i] & 8) {
          if (!In(s, at, 1)) return Fail("glyph flags past its end");
          repeat = data_[g.at + at++];
        }
      } else {
        flags[i] = flags[i - 1];
        --repeat;
      }
    }
    long extent = 0;
    for (int axis = 0; axis < 2; ++axis) {
      const uint8_t shortBit = axis ? 4 : 2, sameBit = axis ? 32 : 16;
      int32_t v = 0;
      for (size_t i = 0; i < points; ++i) {
        if (flags[i] & shortBit) {
          if (!In(s, at, 1)) return Fail("glyph coordinates past its end");
          const int d = data_[g.at + at++];
          v += (flags[i] & sameBit) ? d : -d;
        } else if (!(flags[i] & sameBit)) {
          if (!In(s, at, 2)) return Fail("glyph coordinates past its end");
          v += S16(g.at + at);
          at += 2;
        }
        const long c = std::labs(static_cast<int16_t>(v));  // stb_truetype keeps 16 bits
        if (c > extent) extent = c;
      }
    }
    // A contour that starts off the curve makes stb_truetype read the point
    // after it; for a one-point contour that is past the last point.
    for (int c = 0; c < contours; ++c) {
      const long first = c ? ends[c - 1] + 1 : 0;
      if (first == ends[c] && !(flags[first] & 1)) return Fail("glyph contour of one point off the curve");
    }
    info->vertices = static_cast<long>(points) + 2L * contours;
    info->extent = extent;
    info->state = 2;
    return true;
  }

  bool Composite(const Span& g, GlyphInfo* info) {
    Span s{g.at, g.size};
    size_t at = 10;
    for (bool more = true; more;) {
      if (!In(s, at, 4)) return Fail("glyph component past its end");
      const uint16_t flags = U16(g.at + at);
      Component part;
      part.glyph = U16(g.at + at + 2);
      at += 4;
      // Point matching instead of offsets is not supported by the rasteriser.
      if (!(flags & 2)) return Fail("glyph component placed by points");
      if (flags & 1) {
        if (!In(s, at, 4)) return Fail("glyph component past its end");
        part.dx = S16(g.at + at), part.dy = S16(g.at + at + 2);
        at += 4;
      } else {
        if (!In(s, at, 2)) return Fail("glyph component past its end");
        part.dx = static_cast<int8_t>(data_[g.at + at]), part.dy = static_cast<int8_t>(data_[g.at + at + 1]);
        at += 2;
      }
      double m[4] = {1, 0, 0, 1};
      if (flags & 8) {
        if (!In(s, at, 2)) return Fail("glyph component past its end");
        m[0] = m[3] = S16(g.at + at) / 16384.0;
        at += 2;
      } else if (flags & 64) {
        if (!In(s, at, 4)) return Fail("glyph component past its end");
        m[0] = S16(g.at + at) / 16384.0, m[3] = S16(g.at + at + 2) / 16384.0;
        at += 4;
      } else if (flags & 128) {
        if (!In(s, at, 8)) return Fail("glyph component past its end");
        for (int k = 0; k < 4; ++k) m[k] = S16(g.at + at + 2 * k) / 16384.0;
        at += 8;
      }
      // stb_truetype maps (x, y) to (sx (m0 x + m2 y + dx), sy (m1 x + m3 y + dy)).
      const double sx = std::sqrt(m[0] * m[0] + m[1] * m[1]);
      const double sy = std::sqrt(m[2] * m[2] + m[3] * m[3]);
      part.scaleX = sx * (std::fabs(m[0]) + std::fabs(m[2]));
      part.scaleY = sy * (std::fabs(m[1]) + std::fabs(m[3]));
      part.dx = static_cast<long>(std::ceil(sx * std::labs(part.dx)));
      part.dy = static_cast<long>(std::ceil(sy * std::labs(part.dy)));
      info->parts.push_back(part);
      more = flags & 32;
    }
    return true;
  }

  // Expands a composite's components: no cycles, a bounded depth and vertex
  // count, and every coordinate still a 16-bit one after the transforms.
  bool Expand(size_t i, int depth) {
    GlyphInfo& info = info_[i];
    if (info.state == 2) return true;
    if (info.state == 1) return Fail("composite glyph contains itself");
    if (depth > kMaxCompositeDepth) return Fail("composite glyphs nested too deep");
    info.state = 1;
    long vertices = 0, extent = 0;
    int height = 0;
    for (const Component& part : info.parts) {
      if (part.glyph >= numGlyphs_) continue;  // drawn as nothing
      if (!Expand(part.glyph, depth + 1)) return false;
      const GlyphInfo& child = info_[part.glyph];
      height = std::max(height, child.height + 1);
      if (height > kMaxCompositeDepth) return Fail("composite glyphs nested too deep");
      vertices += child.vertices;
      const double ex = part.scaleX * child.extent + part.dx;
      const double ey = part.scaleY * child.extent + part.dy;
      if (vertices > kMaxGlyphVertices) return Fail("composite glyph too large");
      if (ex > kMaxCoordinate || ey > kMaxCoordinate) return Fail("composite glyph outside the coordinate range");
      extent = std::max(extent, static_cast<long>(std::ceil(std::max(ex, ey))));
    }
    info.vertices = vertices;
    info.extent = extent;
    info.height = height;
    info.state = 2;
    return true;
  }

  // The subtable stb_truetype picks (the last Unicode one), then every code
  // point it can be asked for, each mapped to an existing glyph.
  bool CharacterMap() {
    if (cmap_.size < 4) return Fail("character map too short");
    const size_t records = U16(cmap_.at + 2);
    if (!In(cmap_, 4, 8 * records)) return Fail("character map records past its end");
    size_t chosen = 0;
    bool found = false;
    for (size_t r = 0; r < records; ++r) {
      const size_t rec = cmap_.at + 4 + 8 * r;
      const uint16_t platform = U16(rec), encoding = U16(rec + 2);
      if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) {
        chosen = U32(rec + 4);
        found = true;
      }
    }
    if (!found) return Fail("no Unicode character map");
    if (!In(cmap_, chosen, 2)) return Fail("character map subtable past the end");
    sub_ = {cmap_.at + chosen, cmap_.size - chosen};
    switch (U16(sub_.at)) {
      case 0: return ByteMap();
      case 4: return SegmentMap();
      case 6: return TrimmedMap();
      case 12:
      case 13: return GroupMap(U16(sub_.at) == 12);
    }
    return Fail("unsupported character map format");
  }

  bool Glyph(long g) { return g >= 0 && static_cast<size_t>(g) < numGlyphs_; }

  bool ByteMap() {
    if (!In(sub_, 0, 4)) return Fail("character map subtable past the end");
    const size_t bytes = U16(sub_.at + 2);
    if (bytes > 6 && !In(sub_, 6, bytes - 6)) return Fail("character map subtable past the end");
    for (size_t c = 6; c < bytes; ++c)
      if (!Glyph(data_[sub_.at + c])) return Fail("character mapped to no glyph");
    return true;
  }

  bool TrimmedMap() {
    if (!In(sub_, 0, 10)) return Fail("character map subtable past the end");
    const size_t count = U16(sub_.at + 8);
    if (!In(sub_, 10, 2 * count)) return Fail("character map subtable past the end");
    for (size_t c = 0; c < count; ++c)
      if (!Glyph(U16(sub_.at + 10 + 2 * c))) return Fail("character mapped to no glyph");
    return true;
  }

  bool GroupMap(bool ranges) {
    if (!In(sub_, 0, 16)) return Fail("character map subtable past the end");
    const uint64_t groups = U32(sub_.at + 12);
    if (groups > sub_.size / 12 || !In(sub_, 16, static_cast<size_t>(groups) * 12))
      return Fail("character map groups past the end");
    for (size_t i = 0; i < groups; ++i) {
      const size_t at = sub_.at + 16 + 12 * i;
      const uint64_t first = U32(at), last = U32(at + 4), glyph = U32(at + 8);
      if (first > last) return Fail("character map group out of order");
      const uint64_t top = ranges ? glyph + (last - first) : glyph;
      if (top >= numGlyphs_) return Fail("character mapped to no glyph");
    }
    return true;
  }

  // stb_truetype's binary search over the segments, on bounded reads. Its
  // path only changes where a code point passes a value it reads, and every
  // value it can read lies at an even distance from the end codes: searching
  // for each such value of the subtable and the one after it tries every
  // path, so every read it can make.
  // A segment then maps its code points by a delta or through the glyph
  // array, which must stay inside the subtable and name existing glyphs.
  bool SegmentMap() {
    if (!In(sub_, 0, 14)) return Fail("character map subtable past the end");
    const size_t segments = U16(sub_.at + 6) >> 1;
    if (segments == 0 || !In(sub_, 14, 8 * segments + 2)) return Fail("character map segments past the end");
    const size_t end = sub_.at + sub_.size;
    auto read = [&](size_t at, uint16_t* v) {
      if (at < sub_.at || at + 2 > end) return false;
      *v = U16(at);
      return true;
    };
    const size_t endCount = sub_.at + 14;
    const size_t starts = endCount + 2 * segments + 2, deltas = starts + 2 * segments,
                 offsets = deltas + 2 * segments;
    std::vector<uint32_t> probes = {0};
    for (size_t at = endCount; at + 2 <= end; at += 2) {
      probes.push_back(U16(at));
      probes.push_back(U16(at) + 1u);
    }
    std::sort(probes.begin(), probes.end());
    probes.erase(std::unique(probes.begin(), probes.end()), probes.end());
    std::vector<size_t> items;
    for (uint32_t cp : probes) {
      if (cp > 0xFFFF) break;
      uint16_t searchRange = U16(sub_.at + 8) >> 1;
      uint16_t entrySelector = U16(sub_.at + 10);
      const uint16_t rangeShift = U16(sub_.at + 12) >> 1;
      size_t search = endCount;
      uint16_t v;
      if (!read(search + rangeShift * 2u, &v)) return Fail("character map search past the end");
      if (cp >= v) search += rangeShift * 2u;
      search -= 2;
      // More steps than 16 can only walk off the table.
      if (entrySelector > 16) return Fail("character map search out of range");
      while (entrySelector) {
        searchRange >>= 1;
        if (!read(search + searchRange * 2u, &v)) return Fail("character map search past the end");
        if (cp > v) search += searchRange * 2u;
        --entrySelector;
      }
      items.push_back(((search + 2 - endCount) >> 1) & 0xFFFF);
    }
    // The segments the search ends on, which a hostile header can put past
    // the last one, into the other arrays.
    std::sort(items.begin(), items.end());
    items.erase(std::unique(items.begin(), items.end()), items.end());
    for (size_t i : items) {
      uint16_t first, last, offset, delta;
      if (!read(starts + 2 * i, &first) || !read(endCount + 2 * i, &last) ||
          !read(offsets + 2 * i, &offset) || !read(deltas + 2 * i, &delta))
        return Fail("character map search past the end");
      if (first > last) continue;  // maps nothing
      if (offset == 0) {
        // (c + delta) mod 65536 over the segment: one run, unless it wraps
        // past 65535, which is no glyph.
        const uint32_t lo = (first + delta) & 0xFFFFu, hi = (last + delta) & 0xFFFFu;
        if (hi < lo || !Glyph(hi)) return Fail("character mapped to no glyph");
        continue;
      }
      const size_t array = offsets + 2 * i + offset;
      if (!In(sub_, array - sub_.at, 2 * (last - first + 1))) return Fail("character map glyph past the end");
      for (uint32_t c = 0; c <= uint32_t(last - first); ++c)
        if (!Glyph(U16(array + 2 * c))) return Fail("character mapped to no glyph");
    }
    return true;
  }

  const uint8_t* data_;
  size_t size_;
  std::string* why_ = nullptr;
  size_t numTables_ = 0, numGlyphs_ = 0;
  int locaFormat_ = 0;
  Span cmap_, head_, hhea_, hmtx_, maxp_, loca_, glyf_, sub_;
  std::vector<GlyphInfo> info_;
};

}  // namespace

bool CheckTrueType(const uint8_t* data, size_t size, std::string* why) {
  if (!data || size == 0) {
    if (why) *why = "empty";
    return false;
  }
  return Font(data, size).Check(why);
}

}  // namespace internal
}  // namespace engine
