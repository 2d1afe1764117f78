// title_story.cpp: the story map (background "storybg", decorations and map
// effects "storyobj"), the partner portraits of the versus scene and partner
// choice ("select") and the partner portraits of the match ("chara1".."chara5").
#include <algorithm>
#include <cmath>
#include <functional>

#include "title_art.h"

namespace title {

using namespace art;

namespace {

// ---------------------------------------------------------------- map pieces

void LollipopTree(cairo_t* cr, double cx, double foot, double s, Rgba c) {
  // The tree stands on foot and is measured in s. The stick reaches 0.62 s up, while the candy's
  // lower edge is at 0.52 s, so the disc hides the stick's end. Its top is at 1.12 s, which
  // callers must allow for.
  RoundRectPath(cr, cx - s * 0.05, foot - s * 0.62, s * 0.1, s * 0.62, s * 0.04);
  FillVertical(cr, foot - s * 0.62, foot, Hex(0xF4E6D6), Hex(0xD9BFA4));
  double ty = foot - s * 0.82, r = s * 0.3;
  Disc(cr, cx, ty, r, c, std::max(2.0, s * 0.03));
  // swirl
  cairo_new_path(cr);
  // A spiral of 61 points: t runs from 0 to 1, the angle to 5 pi, which is two and a half turns,
  // and the radius to 0.82 r, so the line ends inside the candy's rim.
  for (int k = 0; k <= 60; ++k) {
    double t = k / 60.0, a = t * 5 * kPi, rr = r * 0.82 * t;
    double x = cx + rr * std::cos(a), y = ty + rr * std::sin(a);
    if (k == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
  }
  SetColor(cr, WithAlpha(pal::kWhite, 0.75));
  // The floor of 2 keeps the swirl visible on small trees; it takes over when s is below about 57.
  cairo_set_line_width(cr, std::max(2.0, s * 0.035));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

void RoundTree(cairo_t* cr, double cx, double foot, double s, Rgba c) {
  RoundRectPath(cr, cx - s * 0.07, foot - s * 0.4, s * 0.14, s * 0.4, s * 0.05);
  FillVertical(cr, foot - s * 0.4, foot, Lighten(pal::kBrown, 0.2), pal::kBrown);
  // Each puff is x, y and radius as fractions of s, with y measured from the foot. The highest
  // reaches 1.02 s.
  const double puffs[4][3] = {{0, -0.72, 0.3}, {-0.2, -0.55, 0.22}, {0.2, -0.55, 0.22}, {0, -0.5, 0.24}};
  cairo_new_path(cr);
  for (auto& p : puffs) {
    // A new sub path for each circle stops cairo from joining one arc to the next with a line. All
    // the puffs go into one fill, so they merge into a single crown without inner seams.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx + p[0] * s, foot + p[1] * s + s * 0.04, p[2] * s, 0, 2 * kPi);
  }
  SetColor(cr, Darken(c, 0.35));
  cairo_fill(cr);
  // The same puffs again, 0.04 s higher than the dark ones, so the first pass remains as a shaded
  // lower rim.
  for (auto& p : puffs) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx + p[0] * s, foot + p[1] * s, p[2] * s, 0, 2 * kPi);
  }
  FillVertical(cr, foot - s, foot - s * 0.3, Lighten(c, 0.3), c);
  // candy dots on the crown
  const double dots[5][2] = {{-0.12, -0.78}, {0.1, -0.86}, {0.18, -0.62}, {-0.2, -0.58}, {0.0, -0.62}};
  for (auto& d : dots) {
    cairo_new_path(cr);
    cairo_arc(cr, cx + d[0] * s, foot + d[1] * s, s * 0.035, 0, 2 * kPi);
    SetColor(cr, WithAlpha(pal::kWhite, 0.85));
    cairo_fill(cr);
  }
}

// Five petals, the first pointing up because of the - kPi / 2, reach 1.05 r from the centre. Each
// is filled on its own and neighbours overlap, so a translucent colour looks denser where they
// meet. The centre ignores the alpha of c.
void Flower(cairo_t* cr, double cx, double cy, double r, Rgba c) {
  for (int k = 0; k < 5; ++k) {
    double a = k * 2 * kPi / 5 - kPi / 2;
    cairo_new_path(cr);
    cairo_arc(cr, cx + r * 0.6 * std::cos(a), cy + r * 0.6 * std::sin(a), r * 0.45, 0, 2 * kPi);
    SetColor(cr, c);
    cairo_fill(cr);
  }
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r * 0.35, 0, 2 * kPi);
  SetColor(cr, pal::kYellow);
  cairo_fill(cr);
}

void GrassTuft(cairo_t* cr, double cx, double foot, double s, Rgba c) {
  cairo_new_path(cr);
  cairo_move_to(cr, cx - s * 0.5, foot);
  cairo_curve_to(cr, cx - s * 0.4, foot - s * 0.5, cx - s * 0.3, foot - s * 0.6, cx - s * 0.25, foot - s * 0.9);
  cairo_curve_to(cr, cx - s * 0.1, foot - s * 0.5, cx - s * 0.05, foot - s * 0.45, cx, foot - s * 1.1);
  cairo_curve_to(cr, cx + s * 0.05, foot - s * 0.45, cx + s * 0.15, foot - s * 0.5, cx + s * 0.3, foot - s * 0.85);
  cairo_curve_to(cr, cx + s * 0.32, foot - s * 0.5, cx + s * 0.4, foot - s * 0.4, cx + s * 0.5, foot);
  cairo_close_path(cr);
  SetColor(cr, c);
  cairo_fill(cr);
}

void Rock(cairo_t* cr, double cx, double foot, double s) {
  cairo_new_path(cr);
  cairo_save(cr);
  // The circle is squashed to 0.62 of its height, giving a half height of 0.279 s; with the centre
  // at 0.28 s the rock just rests on foot. Path points are fixed when added, so restoring before
  // the fill keeps the ellipse and lets the gradient use plain coordinates.
  cairo_translate(cr, cx, foot - s * 0.28);
  cairo_scale(cr, 1.0, 0.62);
  cairo_arc(cr, 0, 0, s * 0.45, 0, 2 * kPi);
  cairo_restore(cr);
  SetColor(cr, Darken(pal::kGrey, 0.35));
  cairo_fill_preserve(cr);
  FillVertical(cr, foot - s * 0.6, foot, Lighten(pal::kGrey, 0.3), pal::kGrey);
}

// Built from back to front: wall, door, window, then the cap, which must follow the wall because
// it overlaps the wall's upper edge.
void MushroomHouse(cairo_t* cr, double cx, double foot, double s) {
  RoundRectPath(cr, cx - s * 0.26, foot - s * 0.5, s * 0.52, s * 0.5, s * 0.1);
  SetColor(cr, Darken(pal::kPaper, 0.3));
  cairo_fill(cr);
  RoundRectPath(cr, cx - s * 0.24, foot - s * 0.5, s * 0.48, s * 0.47, s * 0.1);
  FillVertical(cr, foot - s * 0.5, foot, pal::kCream, pal::kPaper);
  RoundRectPath(cr, cx - s * 0.08, foot - s * 0.26, s * 0.16, s * 0.24, s * 0.08);
  SetColor(cr, pal::kBrown);
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_arc(cr, cx + s * 0.14, foot - s * 0.32, s * 0.05, 0, 2 * kPi);
  SetColor(cr, pal::kSky);
  cairo_fill(cr);
  // cap
  cairo_new_path(cr);
  cairo_move_to(cr, cx - s * 0.48, foot - s * 0.46);
  // The control points lie at 1.02 s, but the curve itself peaks at 0.88 s. The second curve bends
  // the brim back to the start.
  cairo_curve_to(cr, cx - s * 0.46, foot - s * 1.02, cx + s * 0.46, foot - s * 1.02, cx + s * 0.48, foot - s * 0.46);
  cairo_curve_to(cr, cx + s * 0.2, foot - s * 0.4, cx - s * 0.2, foot - s * 0.4, cx - s * 0.48, foot - s * 0.46);
  cairo_close_path(cr);
  SetColor(cr, Darken(pal::kRed, 0.35));
  cairo_set_line_width(cr, 4);
  // The outline is stroked before the fill, which then covers its inner half, so about 2 of the 4
  // px show. The width is fixed and does not grow with s.
  cairo_stroke_preserve(cr);
  FillVertical(cr, foot - s, foot - s * 0.4, Lighten(pal::kRed, 0.25), pal::kRed);
  const double spots[4][3] = {{-0.25, -0.62, 0.07}, {0.05, -0.8, 0.08}, {0.28, -0.6, 0.06}, {-0.05, -0.58, 0.05}};
  for (auto& p : spots) {
    cairo_new_path(cr);
    cairo_arc(cr, cx + p[0] * s, foot + p[1] * s, p[2] * s, 0, 2 * kPi);
    SetColor(cr, pal::kWhite);
    cairo_fill(cr);
  }
}

// The order makes the depth: side towers, middle tower, front wall over their lower parts, then
// gate, windows and star.
void Castle(cairo_t* cr, double cx, double foot, double s) {
  Rgba wall = Hex(0xFFD1E6), dark = Darken(pal::kPink, 0.35);
  // Takes the tower's centre, width and the y where the roof starts. The roof rises 1.1 w above
  // that and the pole another 0.1 s, so the middle tower, the tallest, ends at 0.62 + 0.33 + 0.1 =
  // 1.05 s.
  auto tower = [&](double x, double w, double top, Rgba roof) {
    cairo_rectangle(cr, x - w / 2, top, w, foot - top);
    SetColor(cr, dark);
    cairo_fill(cr);
    // Inset by 3 px on both sides, leaving the dark rectangle visible as side outlines.
    cairo_rectangle(cr, x - w / 2 + 3, top, w - 6, foot - top);
    FillVertical(cr, top, foot, Lighten(wall, 0.4), wall);
    cairo_new_path(cr);
    cairo_move_to(cr, x - w * 0.62, top + 2);
    cairo_line_to(cr, x, top - w * 1.1);
    cairo_line_to(cr, x + w * 0.62, top + 2);
    cairo_close_path(cr);
    SetColor(cr, Darken(roof, 0.35));
    cairo_set_line_width(cr, 4);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    FillVertical(cr, top - w * 1.1, top, Lighten(roof, 0.3), roof);
    // flag
    cairo_move_to(cr, x, top - w * 1.1);
    cairo_line_to(cr, x, top - w * 1.1 - s * 0.1);
    SetColor(cr, pal::kInk);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_move_to(cr, x, top - w * 1.1 - s * 0.1);
    cairo_line_to(cr, x + s * 0.07, top - w * 1.1 - s * 0.075);
    cairo_line_to(cr, x, top - w * 1.1 - s * 0.05);
    cairo_close_path(cr);
    SetColor(cr, pal::kYellow);
    cairo_fill(cr);
  };
  tower(cx - s * 0.33, s * 0.2, foot - s * 0.5, pal::kPurple);
  tower(cx + s * 0.33, s * 0.2, foot - s * 0.5, pal::kPurple);
  tower(cx, s * 0.3, foot - s * 0.62, pal::kBlue);
  cairo_rectangle(cr, cx - s * 0.3, foot - s * 0.34, s * 0.6, s * 0.34);
  SetColor(cr, dark);
  cairo_fill(cr);
  cairo_rectangle(cr, cx - s * 0.28, foot - s * 0.32, s * 0.56, s * 0.32);
  FillVertical(cr, foot - s * 0.32, foot, Lighten(wall, 0.3), wall);
  cairo_new_path(cr);
  // From pi to 2 pi is the upper half of the circle, as y grows downwards. The two lines then
  // carry the arch from its ends to the ground.
  cairo_arc(cr, cx, foot - s * 0.12, s * 0.08, kPi, 2 * kPi);
  cairo_line_to(cr, cx + s * 0.08, foot);
  cairo_line_to(cr, cx - s * 0.08, foot);
  cairo_close_path(cr);
  SetColor(cr, pal::kBrown);
  cairo_fill(cr);
  // The step of 2 visits only -1 and 1, one window on each side tower's axis.
  for (int k = -1; k <= 1; k += 2) {
    RoundRectPath(cr, cx + k * s * 0.33 - s * 0.03, foot - s * 0.4, s * 0.06, s * 0.09, s * 0.03);
    SetColor(cr, pal::kSky);
    cairo_fill(cr);
  }
  StarShape(cr, cx, foot - s * 0.5, s * 0.06, pal::kGold, pal::kGoldDark, 2);
}

void Signpost(cairo_t* cr, double cx, double foot, double s) {
  RoundRectPath(cr, cx - s * 0.05, foot - s * 0.8, s * 0.1, s * 0.8, s * 0.03);
  FillVertical(cr, foot - s * 0.8, foot, Lighten(pal::kBrown, 0.25), pal::kBrown);
  cairo_new_path(cr);
  // The board is a rectangle from -0.4 s to 0.3 s with a point at 0.44 s. The icon's x of -0.05 s
  // is the middle of the rectangular part alone.
  cairo_move_to(cr, cx - s * 0.4, foot - s * 0.92);
  cairo_line_to(cr, cx + s * 0.3, foot - s * 0.92);
  cairo_line_to(cr, cx + s * 0.44, foot - s * 0.78);
  cairo_line_to(cr, cx + s * 0.3, foot - s * 0.64);
  cairo_line_to(cr, cx - s * 0.4, foot - s * 0.64);
  cairo_close_path(cr);
  SetColor(cr, Darken(pal::kBrown, 0.3));
  cairo_set_line_width(cr, 3);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  FillVertical(cr, foot - s * 0.92, foot - s * 0.64, Hex(0xF2C48D), Hex(0xD9A066));
  DrawIcon(cr, Icon::Up, cx - s * 0.05, foot - s * 0.78, s * 0.2, pal::kWhite);
}

void Gift(cairo_t* cr, double cx, double foot, double s) {
  RoundRectPath(cr, cx - s * 0.35, foot - s * 0.55, s * 0.7, s * 0.55, s * 0.06);
  SetColor(cr, Darken(pal::kCyan, 0.35));
  cairo_fill(cr);
  RoundRectPath(cr, cx - s * 0.33, foot - s * 0.55, s * 0.66, s * 0.52, s * 0.06);
  FillVertical(cr, foot - s * 0.55, foot, Lighten(pal::kCyan, 0.3), pal::kCyan);
  cairo_rectangle(cr, cx - s * 0.06, foot - s * 0.55, s * 0.12, s * 0.55);
  SetColor(cr, pal::kPink);
  cairo_fill(cr);
  // Two mirrored bow loops. Scaling is set last and so applies first: the circle is flattened,
  // then tilted, then moved. With angles of -0.5 and 0.5 both outer ends droop.
  for (int k = -1; k <= 1; k += 2) {
    cairo_save(cr);
    cairo_translate(cr, cx + k * s * 0.1, foot - s * 0.62);
    cairo_rotate(cr, k * 0.5);
    cairo_scale(cr, 1.0, 0.6);
    cairo_arc(cr, 0, 0, s * 0.12, 0, 2 * kPi);
    cairo_restore(cr);
    SetColor(cr, pal::kPink);
    cairo_fill(cr);
  }
}

void Cloud(cairo_t* cr, double cx, double cy, double w) {
  const double puffs[5][3] = {{-0.3, 0.05, 0.18}, {-0.1, -0.08, 0.24}, {0.14, -0.1, 0.22},
                              {0.32, 0.06, 0.16}, {0.0, 0.1, 0.22}};
  // Pass 0 lays a bluish copy 0.04 w lower, and pass 1 covers it with white, leaving a shaded
  // underside. The puffs span 0.96 w across.
  for (int pass = 0; pass < 2; ++pass) {
    cairo_new_path(cr);
    for (auto& p : puffs) {
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx + p[0] * w, cy + p[1] * w + (pass ? 0 : w * 0.04), p[2] * w, 0, 2 * kPi);
    }
    SetColor(cr, pass ? pal::kWhite : Hex(0xC9D3F2));
    cairo_fill(cr);
  }
}

// ---------------------------------------------------------------- map effects

void MapEffect(cairo_t* cr, const Cell& c) {
  // The radius comes from the width alone and leaves a 6 px margin at the sides. Frames 9..15 have
  // their own effect; any other index that arrives here gets a flower, not a placeholder.
  double cx = c.w / 2, cy = c.h / 2, r = c.w / 2 - 6;
  switch (c.index) {
    case 9:
      Rays(cr, cx, cy, r, 10, WithAlpha(pal::kYellow, 0.8));
      StarShape(cr, cx, cy, r * 0.45, pal::kYellow, Darken(pal::kGoldDark, 0.2), 3);
      break;
    case 10:
      // The same circle is stroked twice, 10 wide in white and then 4 wide in blue, so 3 px of
      // white remain on either side. The stroke clears the path, so the arc has to be added again.
      cairo_new_path(cr);
      cairo_arc(cr, cx, cy, r * 0.8, 0, 2 * kPi);
      SetColor(cr, WithAlpha(pal::kWhite, 0.9));
      cairo_set_line_width(cr, 10);
      cairo_stroke(cr);
      cairo_arc(cr, cx, cy, r * 0.8, 0, 2 * kPi);
      SetColor(cr, WithAlpha(pal::kSky, 0.8));
      cairo_set_line_width(cr, 4);
      cairo_stroke(cr);
      break;
    case 11:
      HeartPath(cr, cx, cy + 4, r * 1.2);
      SetColor(cr, Darken(pal::kPink, 0.3));
      cairo_set_line_width(cr, 6);
      cairo_stroke_preserve(cr);
      FillVertical(cr, cy - r, cy + r, Lighten(pal::kPink, 0.35), pal::kPink);
      Twinkle(cr, cx - r * 0.3, cy - r * 0.2, 9, pal::kWhite);
      break;
    case 12:
      cairo_new_path(cr);
      cairo_arc(cr, cx, cy, r * 0.7, 0, 2 * kPi);
      SetColor(cr, WithAlpha(pal::kSky, 0.35));
      // Keeping the path lets the rim follow the same circle as the translucent body; the small
      // highlight needs a fresh path.
      cairo_fill_preserve(cr);
      SetColor(cr, WithAlpha(pal::kWhite, 0.9));
      cairo_set_line_width(cr, 4);
      cairo_stroke(cr);
      cairo_new_path(cr);
      cairo_arc(cr, cx - r * 0.28, cy - r * 0.28, r * 0.16, 0, 2 * kPi);
      SetColor(cr, WithAlpha(pal::kWhite, 0.9));
      cairo_fill(cr);
      break;
    case 13: Twinkle(cr, cx, cy, r, pal::kWhite); break;
    case 14: {
      // A fixed seed repeats the same scatter on each run. The draws are consumed as angle,
      // distance and rotation, so adding or reordering one changes the confetti after it.
      Rng rng(77);
      for (int k = 0; k < 16; ++k) {
        double a = rng.Range(0, 2 * kPi), d = rng.Range(r * 0.2, r * 0.9);
        double x = cx + d * std::cos(a), y = cy + d * std::sin(a);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, rng.Range(0, kPi));
        RoundRectPath(cr, -7, -3.5, 14, 7, 2);
        // Sixteen pieces over eight colours use each colour exactly twice.
        SetColor(cr, BlockColor(k % 8));
        cairo_fill(cr);
        cairo_restore(cr);
      }
      break;
    }
    case 15:
      DrawIcon(cr, Icon::Music, cx + 2, cy + 3, r * 1.3, Darken(pal::kPurple, 0.4));
      DrawIcon(cr, Icon::Music, cx, cy, r * 1.3, pal::kPurple);
      break;
    default:
      Flower(cr, cx, cy, r * 0.7, pal::kPink);
      break;
  }
}

void DrawStoryObj(cairo_t* cr, const Cell& c) {
  // Standing pieces share this ground line, 4 px above the cell's edge. Their scale leaves
  // headroom for the real height: the lollipop at c.h * 0.84 rises 1.12 times that, about 0.94 of
  // the cell.
  double cx = c.w / 2, foot = c.h - 4;
  switch (c.index) {
    case 0: LollipopTree(cr, cx, foot, c.h * 0.84, pal::kPink); break;
    case 1: RoundTree(cr, cx, foot, c.h * 0.9, pal::kGreen); break;
    case 2: Cloud(cr, cx, c.h / 2 + 4, c.w * 0.78); break;
    case 3: MushroomHouse(cr, cx, foot, c.h * 0.9); break;
    case 4:
      // Grass first, so the blossoms lie over the blades.
      GrassTuft(cr, cx - 40, foot, 40, pal::kGreen);
      GrassTuft(cr, cx + 38, foot, 34, Darken(pal::kGreen, 0.1));
      Flower(cr, cx - 20, foot - 34, 14, pal::kPink);
      Flower(cr, cx + 18, foot - 26, 12, pal::kYellow);
      Flower(cr, cx + 46, foot - 42, 11, pal::kSky);
      break;
    case 5: Castle(cr, cx, foot, c.h * 0.88); break;
    case 6:
      Rock(cr, cx - 16, foot, 70);
      Rock(cr, cx + 26, foot, 44);
      GrassTuft(cr, cx + 46, foot, 24, pal::kGreen);
      break;
    case 7: Signpost(cr, cx - 4, foot, c.h * 0.78); break;
    case 8: Disc(cr, cx, cx, 11, pal::kWhite, 2.5); break;
    default: MapEffect(cr, c); break;
  }
}

// ---------------------------------------------------------------- background

void DrawStoryBg(cairo_t* cr, const Cell& c) {
  const double W = c.w, H = c.h;  // H is the repeat length
  // colour zones with the same colour at both ends, so the repeat is seamless
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, H);
  const struct { double at; unsigned rgb; } stops[] = {
      {0.0, 0xB9F0C8}, {0.22, 0xA8E8C0}, {0.34, 0xFFD9EA}, {0.52, 0xFFCFE3},
      {0.64, 0xD9D4FF}, {0.82, 0xCDEBFF}, {1.0, 0xB9F0C8}};
  for (auto& s : stops) {
    Rgba k = Hex(s.rgb);
    cairo_pattern_add_color_stop_rgb(g, s.at, k.r, k.g, k.b);
  }
  cairo_rectangle(cr, 0, 0, W, H);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  // The context holds its own reference to the source, so this gives up only the creator's.
  // Without it the pattern would leak.
  cairo_pattern_destroy(g);

  // Everything below is drawn three times, one repeat apart, so what crosses
  // the top or bottom edge continues on the other side.
  auto wrapped = [&](const std::function<void(double)>& draw) {
    // The callback gets the offsets -H, 0 and H and must add its offset to each y. A tree with its
    // foot at y = 30 has its crown cut at the top; the copy at H + 30 supplies that crown at the
    // bottom. Save and restore confine line width, cap and transforms to one copy, but not the
    // path.
    for (int k = -1; k <= 1; ++k) {
      cairo_save(cr);
      draw(k * H);
      cairo_restore(cr);
    }
  };
  // the stage column: a soft lighter band that sways gently (whole periods only)
  wrapped([&](double oy) {
    cairo_new_path(cr);
    const int steps = 120;
    for (int k = 0; k <= steps; ++k) {
      double y = oy + H * k / steps;
      // The sine makes two full periods over H, so the edge has the same x at k = 0 and k = 120
      // and the repeats join. Both edges use the same sway, which keeps the band 640 wide while it
      // shifts by up to 40 either way.
      double x = W / 2 - 320 + 40 * std::sin(2 * kPi * k / steps * 2);
      if (k == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
    }
    // Back up along the right edge, so that the outline closes without crossing itself.
    for (int k = steps; k >= 0; --k) {
      double y = oy + H * k / steps;
      double x = W / 2 + 320 + 40 * std::sin(2 * kPi * k / steps * 2);
      cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    SetColor(cr, WithAlpha(pal::kWhite, 0.32));
    cairo_fill(cr);
  });
  // a river crossing once per repeat, with a candy bridge in the column
  wrapped([&](double oy) {
    double y0 = oy + 1820;
    cairo_new_path(cr);
    // The upper bank runs left to right and the lower one returns, 68 px apart. Starting and
    // ending about 20 px outside the image keeps the short closing sides and their white stroke
    // out of sight.
    for (int x = -20; x <= W + 20; x += 10) {
      double y = y0 + 60 * std::sin(x / W * 2 * kPi);
      if (x == -20) cairo_move_to(cr, x, y - 34); else cairo_line_to(cr, x, y - 34);
    }
    for (int x = int(W) + 20; x >= -20; x -= 10) cairo_line_to(cr, x, y0 + 60 * std::sin(x / W * 2 * kPi) + 34);
    cairo_close_path(cr);
    SetColor(cr, Hex(0x7FC8F5));
    cairo_fill_preserve(cr);
    SetColor(cr, WithAlpha(pal::kWhite, 0.7));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    for (int k = 0; k < 9; ++k) {  // ripples
      // Each ripple follows the river's wave at its own x, alternately 8 px below and above the
      // middle. All nine are collected in one path and stroked together.
      double x = 90 + k * 150, y = y0 + 60 * std::sin(x / W * 2 * kPi) + (k % 2 ? 8 : -8);
      cairo_move_to(cr, x - 22, y);
      cairo_line_to(cr, x + 22, y);
    }
    SetColor(cr, WithAlpha(pal::kWhite, 0.6));
    cairo_set_line_width(cr, 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // The river's height at x = W / 2. The sine of pi is practically 0, so the bridge is centred
    // on y0; a change to the wave's formula must be repeated here.
    double by = y0 + 60 * std::sin(0.5 * 2 * kPi);
    RoundRectPath(cr, W / 2 - 330, by - 44, 660, 88, 20);
    SetColor(cr, Darken(Hex(0xF2C48D), 0.3));
    cairo_fill(cr);
    // The face is 4 px narrower at each side and 6 px shorter than the body, which leaves a dark
    // edge and a thicker lip below.
    RoundRectPath(cr, W / 2 - 326, by - 44, 652, 82, 18);
    FillVertical(cr, by - 44, by + 40, Hex(0xFFE2BD), Hex(0xF2C48D));
    // Thirteen plank joints, 50 px apart, from W / 2 - 300 to W / 2 + 300.
    for (int k = 0; k < 13; ++k) {
      cairo_move_to(cr, W / 2 - 300 + k * 50, by - 40);
      cairo_line_to(cr, W / 2 - 300 + k * 50, by + 36);
    }
    SetColor(cr, WithAlpha(Darken(Hex(0xF2C48D), 0.3), 0.5));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  });
  // the pond of the pink zone, left, and a lake of the blue zone, right
  wrapped([&](double oy) {
    // Centre x, centre y, horizontal and vertical radius. The piece filter further down repeats
    // these centres, so move both together.
    const double ponds[2][4] = {{200, 1050, 150, 80}, {1240, 1560, 170, 90}};
    for (auto& p : ponds) {
      cairo_new_path(cr);
      cairo_save(cr);
      cairo_translate(cr, p[0], oy + p[1]);
      cairo_scale(cr, p[2], p[3]);
      cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
      // The scale must be undone before the stroke. Otherwise the pen would be stretched with the
      // circle, by 150 and 80 for the first pond, instead of being an even 6 px.
      cairo_restore(cr);
      SetColor(cr, Hex(0x7FC8F5));
      cairo_fill_preserve(cr);
      SetColor(cr, WithAlpha(pal::kWhite, 0.8));
      cairo_set_line_width(cr, 6);
      cairo_stroke(cr);
    }
  });
  // scattered pieces: small ones everywhere, big ones only at the sides
  Rng rng(2402);
  // Kinds 0 to 2 are the small pieces (grass, flower, dot) and 3 to 6 the big ones (round tree,
  // lollipop, rock, gift). y is the foot of the standing pieces and the centre of the flowers and
  // dots.
  struct Piece { double x, y; int kind; double s; int col; };
  std::vector<Piece> pieces;
  for (int k = 0; k < 260; ++k) {
    // Braced initialisers are evaluated from left to right, so the random sequence follows the
    // field order. Reordering the fields would change the whole map.
    Piece p{rng.Range(20, W - 20), rng.Range(0, H), rng.Int(3), rng.Range(14, 26), rng.Int(8)};
    pieces.push_back(p);
  }
  for (int k = 0; k < 70; ++k) {
    // sides only: the stage nodes use x W/2 - 276 .. W/2 + 272
    double side = rng.Unit() < 0.5 ? rng.Range(60, W / 2 - 290) : rng.Range(W / 2 + 290, W - 60);
    // The repeats are weights: out of 20, eight are round trees, six lollipops, three rocks and
    // three gifts.
    const int kinds[20] = {3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 5, 5, 5, 6, 6, 6};
    Piece p{side, rng.Range(0, H), kinds[rng.Int(20)], rng.Range(60, 120), rng.Int(8)};
    // keep the ponds and river clear
    if (std::abs(p.y - 1820) < 140) continue;
    // Both ellipses are the pond radii plus 50 px. A piece at (300, 1100) gives hypot(0.5, 0.385),
    // about 0.63, which is below 1, so it is dropped. Rejection comes after all random draws, so
    // changing these zones leaves the other candidates where they were.
    if (std::hypot((p.x - 200) / 200, (p.y - 1050) / 130) < 1 || std::hypot((p.x - 1240) / 220, (p.y - 1560) / 140) < 1)
      continue;
    pieces.push_back(p);
  }
  // Sorted from top to bottom so that pieces lower on the map are painted over those behind them.
  // The stable sort keeps generation order for equal y.
  std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.y < b.y; });
  const Rgba treeCols[4] = {pal::kPink, pal::kOrange, pal::kPurple, pal::kRed};
  // Going through the offsets from -H to H keeps the painting order from top to bottom across the
  // copies as well, not just within one.
  wrapped([&](double oy) {
    for (const Piece& p : pieces) {
      double y = p.y + oy;
      // Skips copies that cannot be seen. The tallest piece is a lollipop with s = 120 * 1.3 =
      // 156, which rises about 175 px, so a margin of 200 loses nothing that reaches into the
      // image.
      if (y < -200 || y > H + 200) continue;
      // Inside the stage column the small pieces are toned down: grass is left out, flowers drop
      // to 0.35 alpha and dots to 0.45. The big kinds ignore this flag.
      bool column = std::abs(p.x - W / 2) < 330;
      switch (p.kind) {
        case 0:
          if (column) break;
          GrassTuft(cr, p.x, y, p.s, WithAlpha(Darken(pal::kGreen, 0.05), 0.7));
          break;
        case 1: Flower(cr, p.x, y, p.s * 0.45, WithAlpha(BlockColor(p.col), column ? 0.35 : 0.85)); break;
        case 2:
          cairo_new_path(cr);
          cairo_arc(cr, p.x, y, p.s * 0.18, 0, 2 * kPi);
          SetColor(cr, WithAlpha(pal::kWhite, column ? 0.45 : 0.7));
          cairo_fill(cr);
          break;
        case 3: RoundTree(cr, p.x, y, p.s * 1.3, p.col % 2 ? pal::kGreen : pal::kMint); break;
        // The colour number 0..7 is folded onto four crowns, so 5 gives index 1, orange.
        case 4: LollipopTree(cr, p.x, y, p.s * 1.3, treeCols[p.col % 4]); break;
        case 5: Rock(cr, p.x, y, p.s * 0.7); break;
        default: Gift(cr, p.x, y, p.s * 0.6); break;
      }
    }
  });
}

// ---------------------------------------------------------------- portraits

void Portrait(cairo_t* cr, double cx, double cy, double r, int who, Mood mood) {
  // A negative who stands for no partner: grey rim and a question mark. The guard also keeps
  // negative numbers away from PartnerColor and Partner.
  Rgba col = who < 0 ? pal::kGrey : PartnerColor(who);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy + 4, r, 0, 2 * kPi);
  SetColor(cr, WithAlpha(pal::kShadow, 0.6));
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  SetColor(cr, pal::kWhite);
  cairo_fill(cr);
  cairo_save(cr);
  // Clipping 7 px inside the white disc keeps that much of it as a rim and cuts the rays and the
  // figure to the circle. The save before it is needed, because a clip can only be widened again
  // by restoring.
  cairo_arc(cr, cx, cy, r - 7, 0, 2 * kPi);
  cairo_clip(cr);
  cairo_new_path(cr);
  cairo_rectangle(cr, cx - r, cy - r, 2 * r, 2 * r);
  // a light backdrop so the mascot's own colour stands out against it
  FillVertical(cr, cy - r, cy + r, pal::kCream, Lighten(col, 0.6));
  Rays(cr, cx, cy - r * 0.1, r * 1.2, 12, WithAlpha(Lighten(col, 0.45), 0.45));
  if (who >= 0) {
    Partner(cr, who, cx, cy + r * 0.12, r * 1.3, mood);
  } else {
    Headline(cr, "?", cx, cy, r * 1.0, r * 1.5, pal::kPurple, pal::kInk);
  }
  cairo_restore(cr);
  cairo_new_path(cr);
  // Drawn after the clip is lifted. A 3 px line at r - 3.5 covers r - 5 to r - 2, leaving 2 px of
  // white on each side of the ring.
  cairo_arc(cr, cx, cy, r - 3.5, 0, 2 * kPi);
  SetColor(cr, Darken(col, 0.3));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

void DrawSelect(cairo_t* cr, const Cell& c) {
  // Frame 0 becomes -1, the unknown portrait, which gets no name tag; frame 1 is partner 0.
  int who = c.index - 1;
  // Raised by 10 px to make room for the tag, which is drawn afterwards and overlaps the lower
  // part of the picture.
  Portrait(cr, c.w / 2, c.h / 2 - 10, c.w / 2 - 6, who, Mood::Happy);
  if (who >= 0) {
    Rgba col = PartnerColor(who);
    Tag(cr, 30, c.h - 44, c.w - 60, 40, col, PartnerName(who), 22);
  }
}

}  // namespace

void RegisterStorySheets(Registry& reg) {
  reg.SheetFromInventory("storyobj", DrawStoryObj);
  reg.ImageFromInventory("storybg", DrawStoryBg);
  reg.SheetFromInventory("select", DrawSelect);
  for (int p = 0; p < 5; ++p) {
    // p is captured by value, so each image keeps its own partner even if it is drawn after the
    // loop has ended. The names count from 1, the partners from 0.
    reg.ImageFromInventory("chara" + std::to_string(p + 1), [p](cairo_t* cr, const Cell& c) {
      // The shadow reaches 4 px below the disc, so moving the centre up by 2 balances the whole
      // picture in the cell.
      Portrait(cr, c.w / 2, c.h / 2 - 2, c.w / 2 - 6, p, Mood::Happy);
    });
  }
}

}  // namespace title
