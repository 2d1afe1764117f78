// The letterbox every host draws the game in: the largest rectangle of the
// logical screen's aspect inside the surface, so a surface of another shape
// gets bars instead of a stretched picture.
#pragma once
#include <cstdint>
#include <vector>

// The largest rectangle of the logical screen's aspect (9:16 or 16:9,
// following the surface's shape) centred in it; y counts from the top.
struct Letterbox {
  int x, y, w, h;
};
Letterbox ComputeLetterbox(int surfaceW, int surfaceH);

// Puts a picture of the letterbox's size (RGBA, rows top first) into a black
// picture of the whole surface.
std::vector<uint8_t> PadToSurface(const std::vector<uint8_t>& box, const Letterbox& b,
                                  int surfaceW, int surfaceH);
