// Letterbox arithmetic shared by the window and the headless host.
#include "platform/host/letterbox.h"

#include <cstring>

namespace {
// Fits the logical screen into a surface, and places a picture of that fitted size back into a
// full one with black bars. ComputeLetterbox yields the box that PadToSurface takes as the
// picture's size and position.
constexpr int kLogicalLong = 1280, kLogicalShort = 720;
}  // namespace

Letterbox ComputeLetterbox(int surfaceW, int surfaceH) {
  if (surfaceW <= 0 || surfaceH <= 0) return {0, 0, 0, 0};
  bool landscape = surfaceW > surfaceH;
  int aw = landscape ? kLogicalLong : kLogicalShort;
  int ah = landscape ? kLogicalShort : kLogicalLong;
  Letterbox b;
  // Width-limited or height-limited, in integers (64-bit against overflow).
  if (int64_t(surfaceW) * ah <= int64_t(surfaceH) * aw) {
    // For 1080 x 2400 the width limits: the height becomes 1080 * 1280 / 720 = 1920, with bars of
    // 240 rows.
    b.w = surfaceW;
    b.h = int(int64_t(surfaceW) * ah / aw);
  } else {
    b.h = surfaceH;
    b.w = int(int64_t(surfaceH) * aw / ah);
  }
  // Division can round a side to 0: a 1 x 1 surface gives width 720 / 1280 = 0.
  if (b.w < 1) b.w = 1;
  if (b.h < 1) b.h = 1;
  b.x = (surfaceW - b.w) / 2;
  b.y = (surfaceH - b.h) / 2;
  return b;
}

std::vector<uint8_t> PadToSurface(const std::vector<uint8_t>& box, const Letterbox& b,
                                  int surfaceW, int surfaceH) {
  std::vector<uint8_t> out(size_t(surfaceW) * surfaceH * 4, 0);
  for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;  // opaque black bars
  if (box.size() < size_t(b.w) * b.h * 4) return out;
  for (int y = 0; y < b.h; ++y) {
    const int ty = b.y + y;
    if (ty < 0 || ty >= surfaceH) continue;
    // Clips columns outside the surface, keeping the copy within both buffers' rows.
    const int x0 = b.x < 0 ? -b.x : 0;
    const int x1 = b.x + b.w > surfaceW ? surfaceW - b.x : b.w;
    if (x1 <= x0) continue;
    memcpy(&out[(size_t(ty) * surfaceW + b.x + x0) * 4], &box[(size_t(y) * b.w + x0) * 4],
           size_t(x1 - x0) * 4);
  }
  return out;
}
