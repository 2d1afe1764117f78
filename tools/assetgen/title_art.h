// title_art.h: drawing helpers shared by the title art files (title_*.cpp):
// the main menu, mode menus, story map, shop, options plates and daily reward.
// Builds on the framework in art.h; everything here is local to the title art.
#pragma once

#include <cstdint>
#include <string>

#include "art.h"

namespace title {

constexpr double kPi = 3.14159265358979323846;

// Small deterministic generator: the same seed always paints the same picture.
class Rng {
 public:
  explicit Rng(uint32_t seed) : s_(seed * 2654435761u + 0x9E3779B9u) {}
  uint32_t Next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
  }
  double Unit() { return (Next() & 0xFFFFFF) / double(0x1000000); }  // [0, 1)
  double Range(double a, double b) { return a + (b - a) * Unit(); }
  int Int(int n) { return n > 0 ? int(Next() % uint32_t(n)) : 0; }

 private:
  uint32_t s_;
};

// Colours of the five puzzle types (index = type - 1) and their short names.
art::Rgba PuzzleColor(int type0);
const char* PuzzleName(int type0);

// Soft radial glow (alpha fades to 0 at radius r).
void Glow(cairo_t* cr, double cx, double cy, double r, art::Rgba c);
// Sunburst of alternating wedges, fading out towards radius r.
void Rays(cairo_t* cr, double cx, double cy, double r, int rays, art::Rgba c, double turn = 0);
// Four-point twinkle star.
void Twinkle(cairo_t* cr, double cx, double cy, double r, art::Rgba c);
// A round coin-like disc with a light top and darker rim.
void Disc(cairo_t* cr, double cx, double cy, double r, art::Rgba c, double rim = 4);
// Rounded-square button with an icon and a small label under it.
void IconTile(cairo_t* cr, double x, double y, double w, double h, art::Rgba base, art::Icon icon,
              const std::string& label, bool pressed = false);
// Small pill-shaped tag with text (labels, prices, badges).
void Tag(cairo_t* cr, double x, double y, double w, double h, art::Rgba base, const std::string& text,
         double size, art::Rgba ink = art::pal::kWhite);
// Mini picture of a puzzle type (type0 = 0..4) fitting a box of size s.
void PuzzleGlyph(cairo_t* cr, int type0, double cx, double cy, double s);
// Outlined digit cell the way every number set of the title draws it.
void DigitCell(cairo_t* cr, const art::Cell& c, int digit, art::Rgba fill, art::Rgba outline);
// Text on a path of the cell centre line with a white outline (headers).
void Headline(cairo_t* cr, const std::string& s, double cx, double cy, double size, double maxW,
              art::Rgba fill, art::Rgba outline);

void RegisterMenuSheets(art::Registry& reg);   // titleback1, home, titleparts, plate, plate2, level
void RegisterStorySheets(art::Registry& reg);  // storyobj, storybg, select, chara1..5
void RegisterShopSheets(art::Registry& reg);   // shop, skinlist, daily

}  // namespace title
