// title_common.cpp: the title art's entry point and the helpers its files
// share (glows, rays, twinkles, icon tiles, tags, puzzle glyphs, digits).
#include <algorithm>
#include <cmath>

#include "title_art.h"

namespace title {

using namespace art;

// Out of range types are clamped instead of rejected, so -1 gives red and 9 gives pink. The sixth
// entry belongs to the capsule puzzle, and the order has to match PuzzleName and the cases of
// PuzzleGlyph.
Rgba PuzzleColor(int type0) {
  static const Rgba* kC[6] = {&pal::kRed, &pal::kGreen, &pal::kCyan, &pal::kPurple, &pal::kOrange, &pal::kPink};
  return *kC[std::clamp(type0, 0, 5)];
}

const char* PuzzleName(int type0) {
  static const char* kN[6] = {"TETRO", "PAIRS", "HEXA", "MAGIC", "8x8", "CAPSULES"};
  return kN[std::clamp(type0, 0, 5)];
}

// Both stops have the same colour and differ only in alpha, so the edge fades without turning
// grey. Starting a new path drops whatever the caller left behind, which would otherwise be filled
// with the glow.
void Glow(cairo_t* cr, double cx, double cy, double r, Rgba c) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, c.a);
  cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
  cairo_set_source(cr, p);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void Rays(cairo_t* cr, double cx, double cy, double r, int rays, Rgba c, double turn) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r * 0.05, cx, cy, r);
  cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, c.a);
  cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
  cairo_new_path(cr);
  for (int i = 0; i < rays; ++i) {
    // Each ray owns a slot of 2 pi / rays and fills its first half. With 20 rays a slot is 18
    // degrees, 9 of them painted. All wedges go into one path and share one fill.
    double a0 = turn + i * 2 * kPi / rays, a1 = a0 + kPi / rays;
    cairo_move_to(cr, cx, cy);
    cairo_arc(cr, cx, cy, r, a0, a1);
    cairo_close_path(cr);
  }
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void Twinkle(cairo_t* cr, double cx, double cy, double r, Rgba c) {
  if (r <= 0) return;
  Glow(cr, cx, cy, r * 0.9, WithAlpha(c, c.a * 0.45));
  cairo_new_path(cr);
  // The control points lie close to the centre, about 0.16 of the radius away, which pulls the
  // four sides inwards and leaves thin points. The halo and the white core scale with the alpha of
  // c, so the star fades as a whole.
  double k = r * 0.16;
  cairo_move_to(cr, cx, cy - r);
  cairo_curve_to(cr, cx + k * 0.3, cy - k, cx + k, cy - k * 0.3, cx + r, cy);
  cairo_curve_to(cr, cx + k, cy + k * 0.3, cx + k * 0.3, cy + k, cx, cy + r);
  cairo_curve_to(cr, cx - k * 0.3, cy + k, cx - k, cy + k * 0.3, cx - r, cy);
  cairo_curve_to(cr, cx - k, cy - k * 0.3, cx - k * 0.3, cy - k, cx, cy - r);
  cairo_close_path(cr);
  SetColor(cr, c);
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r * 0.14, 0, 2 * kPi);
  SetColor(cr, WithAlpha(pal::kWhite, c.a));
  cairo_fill(cr);
}

void Disc(cairo_t* cr, double cx, double cy, double r, Rgba c, double rim) {
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy + rim * 0.8, r, 0, 2 * kPi);
  SetColor(cr, WithAlpha(pal::kShadow, 0.5));
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  SetColor(cr, Darken(c, 0.35));
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r - rim, 0, 2 * kPi);
  FillVertical(cr, cy - r, cy + r, Lighten(c, 0.35), c);
  // The outer save holds the clip to the face and the inner one holds the squash. The inner one
  // ends before the fill, while the clip has to last until the highlight is painted, or it could
  // spill onto the rim.
  cairo_save(cr);
  cairo_arc(cr, cx, cy, r - rim, 0, 2 * kPi);
  cairo_clip(cr);
  cairo_new_path(cr);
  cairo_save(cr);
  cairo_translate(cr, cx, cy - r * 0.45);
  cairo_scale(cr, 1.0, 0.55);
  cairo_arc(cr, 0, 0, r * 0.7, 0, 2 * kPi);
  cairo_restore(cr);
  SetColor(cr, WithAlpha(pal::kWhite, 0.3));
  cairo_fill(cr);
  cairo_restore(cr);
}

void IconTile(cairo_t* cr, double x, double y, double w, double h, Rgba base, Icon icon, const std::string& label,
              bool pressed) {
  ButtonLook look;
  look.base = base;
  look.pressed = pressed;
  Button(cr, x, y, w, h, look);
  // Icon and label follow the button face when it goes down. For h = 100 the face starts at y + 2
  // and is 88 high, or pressed at y + 5 and 93 high, so the icon centre moves from y + 37.2 to y +
  // 42.2.
  double lip = pressed ? h * 0.03 : h * 0.08;
  double faceTop = y + 2 + (pressed ? lip : 0), faceH = h - lip - 4;
  Rgba rim = Darken(base, 0.45);
  double is = faceH * 0.5, iy = faceTop + faceH * 0.4;
  DrawIcon(cr, icon, x + w / 2, iy + 2, is, WithAlpha(rim, 0.55));
  DrawIcon(cr, icon, x + w / 2, iy, is, pal::kWhite);
  TextFit(cr, label, x + w / 2, faceTop + faceH * 0.8, faceH * 0.15, w - 16, pal::kWhite, Align::Center, rim, 2);
}

void Tag(cairo_t* cr, double x, double y, double w, double h, Rgba base, const std::string& text, double size,
         Rgba ink) {
  // The dark pill sits 3 lower and shows as a lip under the face, which is 4 shorter than h. Text
  // is therefore centred on the face and not on the full height. An empty text leaves a bare pill
  // on which callers draw their own content.
  RoundRectPath(cr, x, y + 3, w, h - 3, (h - 3) / 2);
  SetColor(cr, Darken(base, 0.35));
  cairo_fill(cr);
  RoundRectPath(cr, x, y, w, h - 4, (h - 4) / 2);
  FillVertical(cr, y, y + h - 4, Lighten(base, 0.3), base);
  RoundRectPath(cr, x + 1.5, y + 1.5, w - 3, h - 7, (h - 7) / 2);
  SetColor(cr, WithAlpha(pal::kWhite, 0.4));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  if (!text.empty())
    TextFit(cr, text, x + w / 2, y + (h - 4) / 2, size, w - h * 0.6, ink, Align::Center, Darken(base, 0.5),
            std::max(1.5, size * 0.09));
}

void PuzzleGlyph(cairo_t* cr, int type0, double cx, double cy, double s) {
  // One unit is a quarter of the box, so a row of three blocks takes up three quarters of the
  // width.
  double c = s / 4;
  switch (type0) {
    case 0: {  // a T tetromino
      const int cells[4][2] = {{0, 0}, {1, 0}, {2, 0}, {1, 1}};
      for (auto& p : cells) Block(cr, cx - 1.5 * c + p[0] * c, cy - c + p[1] * c, c, 6);
      break;
    }
    case 1:  // a linked pair of balls
      BallBlock(cr, cx - c * 0.55, cy + c * 0.35, c * 0.62, 3);
      BallBlock(cr, cx + c * 0.55, cy - c * 0.45, c * 0.62, 0);
      break;
    case 2:  // a column of three jewels
      for (int i = 0; i < 3; ++i) HexBlock(cr, cx, cy - c * 1.05 + i * c * 1.05, c * 0.55, (i * 2 + 1) % 7);
      break;
    case 3: {  // magic drop: a wand and a row of blocks
      for (int i = 0; i < 3; ++i) Block(cr, cx - 1.5 * c + i * c, cy - c * 1.2, c, 4 + i);
      StarShape(cr, cx, cy + c * 0.6, c * 0.7, pal::kYellow, Darken(pal::kYellow, 0.4), 1.5);
      break;
    }
    case 4:  // 8x8: a little grid
      for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
          if ((r + k) % 2 == 0 || r == 1) Block(cr, cx - 1.5 * c + k * c, cy - 1.5 * c + r * c, c, 2 + r);
      break;
    // Any type outside 0 to 4 ends here, so 5 is drawn as the capsule, and so is a negative value,
    // unlike in PuzzleColor, where it clamps to the first entry.
    default:  // capsule
      RoundRectPath(cr, cx - c * 1.4, cy - c * 0.5, c * 2.8, c, c * 0.5);
      SetColor(cr, pal::kPink);
      cairo_fill(cr);
      break;
  }
}

void DigitCell(cairo_t* cr, const Cell& c, int digit, Rgba fill, Rgba outline) {
  // Centred on the glyph's ink, not its advance, so a narrow "1" cell still
  // gets a full-height digit.
  std::string d(1, char('0' + std::clamp(digit, 0, 9)));
  double ow = std::max(2.0, c.h * 0.09), size = c.h * 1.0;
  cairo_save(cr);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, d.c_str(), &e);
  // The digit is measured at full size, shrunk by the tighter of the two ratios and measured
  // again. In a cell 20 wide and 40 high the outline is 3.6, leaving 12.8 for the ink, so ink 25.6
  // wide is halved. The factor stops at 1, so digits are never enlarged.
  double fitW = (c.w - 2 * ow - 1) / e.width, fitH = (c.h - 2 * ow - 1) / e.height;
  double k = std::min(1.0, std::min(fitW, fitH));
  size *= k;
  cairo_set_font_size(cr, size);
  cairo_text_extents(cr, d.c_str(), &e);
  // The bearings give the distance from the text origin to the ink box, and subtracting them
  // centres the visible ink.
  double x = (c.w - e.width) / 2 - e.x_bearing, y = (c.h - e.height) / 2 - e.y_bearing;
  cairo_new_path(cr);
  cairo_move_to(cr, x, y);
  cairo_text_path(cr, d.c_str());
  SetColor(cr, outline);
  // A stroke lies half inside the glyph, so it is twice as wide as the outline should be, and the
  // fill that follows covers the inner half.
  cairo_set_line_width(cr, ow * 2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  SetColor(cr, fill);
  cairo_fill(cr);
  // lighter top half for the candy look
  cairo_rectangle(cr, 0, 0, c.w, c.h * 0.46);
  // Clipping uses up the current path, so the glyph has to be traced again for the light layer.
  cairo_clip(cr);
  cairo_move_to(cr, x, y);
  cairo_text_path(cr, d.c_str());
  SetColor(cr, WithAlpha(Lighten(fill, 0.5), 0.55));
  cairo_fill(cr);
  cairo_restore(cr);
}

void Headline(cairo_t* cr, const std::string& s, double cx, double cy, double size, double maxW, Rgba fill,
              Rgba outline) {
  // a dark outer stroke under a white one reads on any background
  TextFit(cr, s, cx, cy + size * 0.06, size, maxW, Darken(outline, 0.2), Align::Center, Darken(outline, 0.2),
          size * 0.16);
  TextFit(cr, s, cx, cy, size, maxW, fill, Align::Center, pal::kWhite, size * 0.1);
}

}  // namespace title

namespace art {

void RegisterTitleArt(Registry& reg) {
  title::RegisterMenuSheets(reg);
  title::RegisterStorySheets(reg);
  title::RegisterShopSheets(reg);
}

}  // namespace art
