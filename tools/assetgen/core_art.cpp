// core_art.cpp: the loading spinner, the logo, the reference image, the
// match background, the drop-trail and explosion animations and the
// damage cut-in windows.
#include <cmath>
#include <string>

#include "art.h"

namespace art {

namespace {
constexpr double kPi = 3.14159265358979323846;

// Deterministic scatter for decorations (no rand(): output must not change).
double Hash01(int i, int salt) {
  // Both products are unsigned, so large inputs wrap round instead of overflowing, and one pair
  // (i, salt) gives the same value in every run.
  unsigned h = unsigned(i) * 2654435761u ^ unsigned(salt) * 40503u;
  h ^= h >> 13; h *= 0x5bd1e995u; h ^= h >> 15;
  // Dividing 24 bits by 2^24 gives 0 up to 16777215 / 16777216, so a scaled result stays just
  // below its limit.
  return (h & 0xffffff) / double(0x1000000);
}

void DrawLoading(cairo_t* cr, const Cell& c) {
  // a ring of candy dots, growing around the circle, so a turn reads at once
  const double cx = c.w / 2.0, cy = c.h / 2.0;
  for (int i = 0; i < 12; ++i) {
    // Dot 0 sits at the top, a quarter turn before angle 0. Cairo's y axis points down, so growing
    // angles run clockwise: dot 3 is at the right, dot 6 at the bottom.
    double a = -kPi / 2 + i * kPi / 6;
    double r = 4 + i * 0.7;
    // cairo_arc joins itself to an existing current point with a line; a fresh sub-path rules that
    // stray line out.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx + 34 * std::cos(a), cy + 34 * std::sin(a), r + 2, 0, 2 * kPi);
    SetColor(cr, WithAlpha(pal::kInk, 0.5));
    cairo_fill(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx + 34 * std::cos(a), cy + 34 * std::sin(a), r, 0, 2 * kPi);
    // Opacity climbs from 0.35 at dot 0 to 0.35 + 0.65 = 1 at dot 11. Dots 8 to 11 take colours 0
    // to 3 again.
    SetColor(cr, WithAlpha(BlockColor(i % 8), 0.35 + 0.65 * i / 11.0));
    cairo_fill(cr);
  }
  StarShape(cr, cx, cy, 14, pal::kYellow, Darken(pal::kYellow, 0.45), 2);
}

void DrawLogo(cairo_t* cr, const Cell& c) {
  // six blocks in a row, one per rule set, under the name
  const char* letters = "SIXFOLD";
  double x = 18, s = 54;
  // The bound is the number of letters in the string. Tiles stand 57 pixels apart, so the last one
  // starts at 18 + 6 * 57 = 360 and ends at 414; odd ones hang 8 pixels lower.
  for (int i = 0; i < 7; ++i) {
    BlockWith(cr, x + i * (s + 3), 18 + (i % 2) * 8, s, BlockColor(i), Symbol::None);
    Text(cr, std::string(1, letters[i]), x + i * (s + 3) + s / 2, 18 + (i % 2) * 8 + s / 2 + 1, 38, pal::kWhite,
         Align::Center, Darken(BlockColor(i), 0.5), 3);
  }
  RoundRectPath(cr, 40, 100, c.w - 80, 56, 28);
  SetColor(cr, pal::kNight);
  cairo_fill(cr);
  Text(cr, "PUZZLE PARTY", c.w / 2.0, 128, 30, pal::kYellow, Align::Center, Darken(pal::kOrange, 0.4), 2);
  StarShape(cr, 32, 128, 16, pal::kPink, Darken(pal::kPink, 0.4), 2);
  StarShape(cr, c.w - 32, 128, 16, pal::kCyan, Darken(pal::kCyan, 0.4), 2);
}

void DrawBorn(cairo_t* cr, const Cell& c) {
  cairo_rectangle(cr, 0, 0, c.w, c.h);
  SetColor(cr, pal::kWhite);
  cairo_fill(cr);
}

// The match background: a soft candy sky, quiet in the middle where the
// boards sit so the blocks stay readable.
void DrawBack(cairo_t* cr, const Cell& c) {
  cairo_rectangle(cr, 0, 0, c.w, c.h);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, c.h);
  Rgba a = Hex(0x7FC8FF), b = Hex(0xB9A8FF), d = Hex(0xFFC2E0);
  cairo_pattern_add_color_stop_rgb(p, 0, a.r, a.g, a.b);
  cairo_pattern_add_color_stop_rgb(p, 0.55, b.r, b.g, b.b);
  cairo_pattern_add_color_stop_rgb(p, 1, d.r, d.g, d.b);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  // The context took its own reference in cairo_set_source, so this one must be dropped or the
  // pattern leaks.
  cairo_pattern_destroy(p);
  // diagonal candy stripes, very faint
  cairo_save(cr);
  cairo_rotate(cr, -0.5);
  // The turn is about the top left corner, so the stripes start far outside the picture, from x =
  // -2400 to 3156 before rotation, to reach its corners.
  for (int i = -30; i < 40; ++i) {
    cairo_rectangle(cr, i * 80, -400, 36, 3000);
  }
  SetColor(cr, WithAlpha(pal::kWhite, 0.07));
  cairo_fill(cr);
  cairo_restore(cr);
  // polka dots
  for (int i = 0; i < 90; ++i) {
    double x = Hash01(i, 1) * c.w, y = Hash01(i, 2) * c.h, r = 4 + Hash01(i, 3) * 14;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    SetColor(cr, WithAlpha(pal::kWhite, 0.08 + 0.1 * Hash01(i, 4)));
    cairo_fill(cr);
  }
  // rolling candy hills at the bottom
  for (int layer = 0; layer < 3; ++layer) {
    // The base lines lie 160, 105 and 50 pixels above the bottom, so each later hill is lower and
    // overlaps the one painted before.
    double base = c.h - 160 + layer * 55;
    cairo_move_to(cr, 0, c.h);
    for (int x = 0; x <= c.w; x += 8)
      cairo_line_to(cr, x, base + 26 * std::sin(x * 0.012 + layer * 1.7) + 12 * std::sin(x * 0.031 + layer));
    cairo_line_to(cr, c.w, c.h);
    cairo_close_path(cr);
    Rgba hill = layer == 0 ? Hex(0xFFB3D6) : layer == 1 ? Hex(0xFF94C4) : Hex(0xF478B0);
    SetColor(cr, WithAlpha(hill, 0.85));
    cairo_fill(cr);
  }
  // a few sparkles high up
  for (int i = 0; i < 14; ++i) {
    double x = Hash01(i, 7) * c.w, y = Hash01(i, 8) * c.h * 0.8, r = 5 + Hash01(i, 9) * 8;
    StarPath(cr, x, y, r, r * 0.35, 4);
    SetColor(cr, WithAlpha(pal::kWhite, 0.5));
    cairo_fill(cr);
  }
}

// Drop trail: a light streak above the dropped block that fades upward and
// thins out over the ten steps.
void DrawTrail(cairo_t* cr, const Cell& c, int step) {
  // The divisor is the last step, so step 0 gives t = 0 and step 9 gives exactly 1, where the core
  // and the sparkles have faded to nothing.
  double t = step / 9.0;
  double w = c.w * (0.9 - 0.55 * t), x = (c.w - w) / 2;
  // The top sinks from 10 to 70 percent of the height while the foot stays at c.h - 30, so the
  // streak shortens towards the block.
  double top = c.h * (0.1 + 0.6 * t);
  cairo_rectangle(cr, x, top, w, c.h - 30 - top);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, c.h - 30);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.85 * (1 - t * 0.8));
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_rectangle(cr, x + w * 0.3, top + 20, w * 0.4, c.h - 50 - top);
  SetColor(cr, WithAlpha(Hex(0xFFF6B0), 0.6 * (1 - t)));
  cairo_fill(cr);
  for (int i = 0; i < 5; ++i) {
    // Offsetting by step * 5 hands each step its own five hash inputs, 5 to 9 for step 1, so the
    // sparkles jump about between frames.
    double sx = x + w * Hash01(i + step * 5, 11), sy = top + (c.h - top - 40) * Hash01(i + step * 5, 12);
    StarPath(cr, sx, sy, 5 * (1 - t * 0.5), 2, 4);
    SetColor(cr, WithAlpha(pal::kWhite, 0.9 * (1 - t)));
    cairo_fill(cr);
  }
}

// Explosion: a flash, a ring of candy shards flying out, then sparkles.
void DrawBlast(cairo_t* cr, const Cell& c, int step) {
  double t = step / 9.0, cx = c.w / 2.0, cy = c.h / 2.0;
  if (step < 4) {
    double r = 12 + step * 12;
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 0.93, 0.5, 0.8);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.6, 0.3, 0);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }
  double ring = 14 + t * 44;
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, ring, 0, 2 * kPi);
  SetColor(cr, WithAlpha(pal::kWhite, 0.7 * (1 - t)));
  cairo_set_line_width(cr, 6 * (1 - t) + 1);
  cairo_stroke(cr);
  for (int i = 0; i < 10; ++i) {
    double a = i * kPi / 5 + 0.3, d = 10 + t * 46, s = 10 * (1 - t * 0.7);
    // The t * t term lets the shards sag as they fly, by about 3 pixels at step 5 and by 10 at the
    // last step.
    double x = cx + d * std::cos(a), y = cy + d * std::sin(a) + t * t * 10;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, a + t * 3);
    RoundRectPath(cr, -s / 2, -s / 2, s, s, s * 0.25);
    // Cairo keeps path points already transformed, so the square stays turned after the restore
    // and is filled without the rotation lingering for the next shard.
    cairo_restore(cr);
    SetColor(cr, WithAlpha(BlockColor(i), 1 - t * 0.85));
    cairo_fill(cr);
  }
  if (step >= 3)
    for (int i = 0; i < 6; ++i) {
      double a = i * kPi / 3, d = 20 + t * 34;
      StarPath(cr, cx + d * std::cos(a), cy + d * std::sin(a), 7 * (1 - t) + 2, 2, 4);
      SetColor(cr, WithAlpha(pal::kYellow, 1 - t));
      cairo_fill(cr);
    }
}

// Damage cut-in: the attacker bursting in on a speed-lined banner.
void DrawWind(cairo_t* cr, const Cell& c, int who, const std::vector<InvFrame>& joker) {
  // who selects the attacker: 0 to 4 a partner, 5 the joker, 6 the danger banner with no
  // character.
  Rgba col = who < 5 ? PartnerColor(who) : who == 5 ? pal::kMagenta : pal::kRed;
  double top = 40, h = c.h - 80;
  cairo_move_to(cr, 0, top + 20);
  cairo_line_to(cr, c.w, top);
  cairo_line_to(cr, c.w, top + h - 20);
  cairo_line_to(cr, 0, top + h);
  cairo_close_path(cr);
  SetColor(cr, Darken(col, 0.45));
  cairo_fill(cr);
  cairo_move_to(cr, 0, top + 30);
  cairo_line_to(cr, c.w, top + 10);
  cairo_line_to(cr, c.w, top + h - 30);
  cairo_line_to(cr, 0, top + h - 10);
  cairo_close_path(cr);
  FillVertical(cr, top, top + h, Lighten(col, 0.25), col);
  for (int i = 0; i < 18; ++i) {
    // Adding who to the salts gives each window its own lines; the bases are 10 apart and who ends
    // at 6, so the three ranges do not meet.
    double y = top + 30 + Hash01(i, who + 20) * (h - 60), len = 80 + Hash01(i, who + 30) * 260;
    double x = Hash01(i, who + 40) * c.w;
    RoundRectPath(cr, x, y, len, 5, 2.5);
    SetColor(cr, WithAlpha(pal::kWhite, 0.35));
    cairo_fill(cr);
  }
  if (who == 6) {
    for (int i = 0; i < 2; ++i) {
      double x = i ? c.w - 95 : 95;
      cairo_move_to(cr, x, c.h / 2 - 70);
      cairo_line_to(cr, x + 70, c.h / 2 + 55);
      cairo_line_to(cr, x - 70, c.h / 2 + 55);
      cairo_close_path(cr);
      SetColor(cr, pal::kYellow);
      cairo_fill(cr);
      Text(cr, "!", x, c.h / 2 + 10, 80, pal::kInk);
    }
    Text(cr, "DANGER", c.w / 2.0, c.h / 2.0, 70, pal::kWhite, Align::Center, pal::kInk, 5);
    return;
  }
  // burst behind the character
  StarPath(cr, 200, c.h / 2.0, 150, 95, 12);
  SetColor(cr, WithAlpha(pal::kYellow, 0.85));
  cairo_fill(cr);
  if (who < 5) {
    Partner(cr, who, 200, c.h / 2.0 + 5, 200, Mood::Wink);
  } else {
    Thrower(cr, joker, 200, c.h / 2.0, 270);
  }
  Text(cr, "ATTACK!", 480, c.h / 2.0 - 8, 76, pal::kWhite, Align::Center, Darken(col, 0.6), 6);
  Text(cr, who < 5 ? PartnerName(who) : "JOKER", 480, c.h / 2.0 + 62, 36, pal::kYellow, Align::Center,
       Darken(col, 0.6), 3);
}

// The application icon: six candy blocks, one per rule set, on a rounded
// tile; drawn from the cell's size so every icon size is sharp.
void DrawAppIcon(cairo_t* cr, const Cell& c) {
  const double s = c.w, m = s * 0.04, r = s * 0.22;
  RoundRectPath(cr, m, m, s - 2 * m, s - 2 * m, r);
  FillVertical(cr, m, s - m, Hex(0xff8fc8), Hex(0x7b5cff));
  RoundRectPath(cr, m, m, s - 2 * m, s - 2 * m, r);
  SetColor(cr, WithAlpha(pal::kWhite, 0.55));
  cairo_set_line_width(cr, s * 0.025);
  cairo_stroke(cr);
  const double b = s * 0.26, gap = s * 0.035;
  // Three blocks and two gaps take 0.85 of the side, which leaves 0.075 on either side; two rows
  // take 0.555 and leave 0.2225 above and below.
  const double x0 = (s - 3 * b - 2 * gap) / 2, y0 = (s - 2 * b - gap) / 2;
  for (int i = 0; i < 6; ++i)
    Block(cr, x0 + (i % 3) * (b + gap), y0 + (i / 3) * (b + gap), b, i);
}

}  // namespace

// Only queues drawing callbacks; they run later from RunSheet. A name that the inventory lacks
// becomes an error in the registry, and main then stops before drawing.
void RegisterCoreArt(Registry& reg) {
  for (int n : {16, 32, 48, 64, 128, 256, 512})
    reg.ImageFromInventory("icons/sixfold_" + std::to_string(n), DrawAppIcon);
  reg.SheetFromInventory("loading", DrawLoading);
  reg.ImageFromInventory("logo", DrawLogo);
  reg.ImageFromInventory("born", DrawBorn);
  reg.ImageFromInventory("back", DrawBack);
  for (int i = 1; i <= 10; ++i) {
    // The file names count from 1 and the steps from 0. i is captured by value because the
    // callback outlives this loop.
    reg.ImageFromInventory("eff/eff_1_" + std::to_string(i), [i](cairo_t* cr, const Cell& c) { DrawTrail(cr, c, i - 1); });
    reg.ImageFromInventory("eff/eff3_" + std::to_string(i), [i](cairo_t* cr, const Cell& c) { DrawBlast(cr, c, i - 1); });
  }
  std::vector<InvFrame> joker;
  // If the inventory has no joker sheet, the frame list stays empty and the windows are still
  // registered.
  if (const InvSheet* j = reg.FindSheet("joker")) joker = j->frames;
  for (int i = 1; i <= 7; ++i)
    reg.ImageFromInventory("wind0" + std::to_string(i),
                           [i, joker](cairo_t* cr, const Cell& c) { DrawWind(cr, c, i - 1, joker); });
}

}  // namespace art
