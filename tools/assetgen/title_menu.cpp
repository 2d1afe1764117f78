// title_menu.cpp: the title background, the main menu sheet "home" (logo,
// mode buttons, icon buttons, mode-menu parts, story nodes and digits), the
// title decorations, the options and versus-level plates and the user panel.
// Frame sizes and pivots come from assets/inventory/title_sheets.inv.
#include <algorithm>
#include <cmath>

#include "title_art.h"

namespace title {

using namespace art;

namespace {

// ---------------------------------------------------------------- background

void Cloud(cairo_t* cr, double cx, double cy, double w, Rgba c) {
  // Each row is a puff's x offset, y offset and radius as fractions of w, so the cloud scales as a
  // whole. The outer puffs reach from -0.52 to 0.51 of w, making the cloud about w wide.
  const double puffs[6][3] = {{-0.32, 0.08, 0.2}, {-0.12, -0.08, 0.26}, {0.12, -0.12, 0.24},
                              {0.32, 0.05, 0.19}, {0.0, 0.12, 0.22},   {-0.2, 0.14, 0.16}};
  // The puffs go into one path and are filled once, so a translucent colour stays even where they
  // overlap. Filling them one at a time would show darker lenses at the overlaps.
  cairo_new_path(cr);
  for (auto& p : puffs) {
    // Without a new sub-path, cairo_arc would join the end of the last puff to the start of this
    // one with a straight line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx + p[0] * w, cy + p[1] * w, p[2] * w, 0, 2 * kPi);
  }
  SetColor(cr, c);
  cairo_fill(cr);
}

// Paints back to front: sky gradient, sunburst and glow, bokeh, clouds, candy blocks, hills.
// Positions mostly follow W and H, but cloud widths, block sizes and hill heights are fixed, so a
// different cell size changes the proportions.
void DrawTitleBack(cairo_t* cr, const Cell& c) {
  double W = c.w, H = c.h;
  cairo_rectangle(cr, 0, 0, W, H);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, H);
  cairo_pattern_add_color_stop_rgb(g, 0.0, 0.56, 0.84, 1.0);
  cairo_pattern_add_color_stop_rgb(g, 0.45, 0.80, 0.86, 1.0);
  cairo_pattern_add_color_stop_rgb(g, 0.75, 1.0, 0.84, 0.93);
  cairo_pattern_add_color_stop_rgb(g, 1.0, 1.0, 0.93, 0.84);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  // The context holds its own reference to the pattern from cairo_set_source, so this releases
  // only the local one.
  cairo_pattern_destroy(g);

  Rays(cr, W / 2, H * 0.36, W * 0.78, 20, WithAlpha(pal::kWhite, 0.22), 0.05);
  Glow(cr, W / 2, H * 0.36, W * 0.3, WithAlpha(pal::kWhite, 0.45));

  // One generator feeds both the bokeh and the blocks, in sequence. Adding, removing or reordering
  // a draw in the bokeh loop therefore moves every block that follows, even with the seed
  // unchanged.
  Rng rng(101);
  for (int i = 0; i < 26; ++i) {  // soft bokeh
    double x = rng.Range(0, W), y = rng.Range(0, H), r = rng.Range(20, 70);
    Glow(cr, x, y, r, WithAlpha(pal::kWhite, rng.Range(0.15, 0.35)));
  }
  // clouds along both visible bands
  const double clouds[7][3] = {{0.16, 0.30, 230}, {0.86, 0.27, 260}, {0.3, 0.58, 180}, {0.74, 0.64, 200},
                               {0.5, 0.1, 240},   {0.08, 0.78, 210}, {0.93, 0.84, 190}};
  // Columns are x and y as fractions of the cell and the width in drawing units. The bluish copy
  // goes down first, 8 lower, so only its bottom edge stands out as a shadow under the white
  // cloud.
  for (auto& k : clouds) {
    Cloud(cr, k[0] * W, k[1] * H + 8, k[2], WithAlpha(Hex(0xB8C8F0), 0.35));
    Cloud(cr, k[0] * W, k[1] * H, k[2], WithAlpha(pal::kWhite, 0.78));
  }
  // floating candy blocks, fainter near the centre where the menu sits
  for (int i = 0; i < 44; ++i) {
    double x = rng.Range(30, W - 30), y = rng.Range(30, H - 30), s = rng.Range(34, 78);
    // Distance from the centre, measured so that d is 1 on an ellipse with half-axes of 0.25 W and
    // 0.3 H.
    double d = std::hypot((x - W / 2) / (W * 0.25), (y - H / 2) / (H * 0.3));
    // Opacity grows with d and is clamped. At the centre, 0.25 + 0.45 * -0.6 gives -0.02, which
    // becomes 0.18; at d = 1 it is 0.43; from about d = 1.82 outwards it stays at 0.8.
    double a = std::clamp(0.25 + 0.45 * (d - 0.6), 0.18, 0.8);
    int kind = rng.Int(3);
    double turn = rng.Range(-0.5, 0.5);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, turn);
    // The block is drawn into a group first and then painted once at alpha a. Fading its separate
    // layers instead would let the lower ones show through the upper ones.
    cairo_push_group(cr);
    // Whichever shape is chosen, exactly one more number is drawn, for its colour. A block thus
    // uses the same count of random numbers whatever its kind, and changing the shape rule leaves
    // later blocks where they are.
    if (kind == 0) Block(cr, -s / 2, -s / 2, s, rng.Int(8));
    else if (kind == 1) BallBlock(cr, 0, 0, s * 0.45, rng.Int(8));
    else HexBlock(cr, 0, 0, s * 0.5, rng.Int(8));
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, a);
    cairo_restore(cr);
  }
  // candy hills at the foot (seen in portrait)
  const Rgba hills[3] = {Hex(0xFFB3D4), Hex(0x9BE8C8), Hex(0xFFE39A)};
  for (int k = 0; k < 3; ++k) {
    // The hills start at H - 150, H - 110 and H - 70, and each later one covers the foot of the
    // one before, which gives the depth.
    double base = H - 150 + k * 40;
    cairo_new_path(cr);
    cairo_move_to(cr, 0, H);
    // Traces the crest in steps of 8 from left to right, with 2 + k half waves across the width
    // and a phase shift per hill. The crest stays between base - 60 and base + 20, so the gradient
    // starting at base - 80 covers it. W must stay a double, or x / W would be an integer
    // division.
    for (int x = 0; x <= W; x += 8)
      cairo_line_to(cr, x, base - 40 * std::sin(x / W * kPi * (2 + k) + k * 1.3) - 20);
    cairo_line_to(cr, W, H);
    cairo_close_path(cr);
    FillVertical(cr, base - 80, H, Lighten(hills[k], 0.2), hills[k]);
  }
}

// ---------------------------------------------------------------- logo

void LetterPath(cairo_t* cr, const std::string& s, double x, double base, double size) {
  // Only adds the glyph outline to the path, with base as the baseline; the caller chooses whether
  // to stroke, fill or clip it. The font and size are set again here so that the outline doesn't
  // depend on earlier state.
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, size);
  cairo_move_to(cr, x, base);
  cairo_text_path(cr, s.c_str());
}

// Must select the same face, weight and size as LetterPath, or the logo's letters would be spaced
// for a different font. The advance is returned rather than the ink width, so it includes the
// space the font puts around a letter.
double LetterWidth(cairo_t* cr, const std::string& s, double size) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, s.c_str(), &e);
  return e.x_advance;
}

// Measures the word letter by letter to centre it, then draws each letter about its own middle so
// it can tilt and bob separately. The ribbon and twinkles come last, on top of the letters.
void DrawLogo(cairo_t* cr, const Cell& c) {
  const std::string word = "SIXFOLD";
  // One colour per letter, read as cols[i] without a bounds check, so a longer word needs more
  // entries here.
  const Rgba cols[7] = {pal::kRed, pal::kOrange, pal::kYellow, pal::kGreen, pal::kCyan, pal::kBlue, pal::kPurple};
  const double size = 118;
  double total = 0, gap = -2;
  for (char ch : word) total += LetterWidth(cr, std::string(1, ch), size) + gap;
  double x = (c.w - total) / 2, base = 138;
  Glow(cr, c.w / 2, 100, 250, WithAlpha(pal::kWhite, 0.5));
  // three passes: ink shadow, white outline, coloured letters
  for (int pass = 0; pass < 3; ++pass) {
    // Each pass starts again at x and covers the whole word before the next begins. Finishing one
    // letter at a time would let a neighbour's wide outline cover letters already coloured.
    double px = x;
    for (size_t i = 0; i < word.size(); ++i) {
      std::string ch(1, word[i]);
      double w = LetterWidth(cr, ch, size);
      // Even letters sit 5 lower and lean left, odd ones sit 7 higher and lean right, since y
      // grows downwards and positive angles turn clockwise.
      double bob = (i % 2 ? -7 : 5), turn = (i % 2 ? 0.05 : -0.05);
      cairo_save(cr);
      // Puts the origin 0.36 * 118, about 42.5, above the baseline, close to the middle of a
      // capital. LetterPath then places the baseline the same distance below the origin, so the
      // letter turns about its middle and not its foot.
      cairo_translate(cr, px + w / 2, base + bob - size * 0.36);
      cairo_rotate(cr, turn);
      cairo_new_path(cr);
      LetterPath(cr, ch, -w / 2, size * 0.36, size);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      if (pass == 0) {
        cairo_translate(cr, 0, 0);
        // A stroke is centred on the outline, so half its width shows outside. The ink reaches 15
        // beyond the letter and the white pass reaches 8, leaving a dark edge about 7 wide.
        cairo_set_line_width(cr, 30);
        SetColor(cr, pal::kInk);
        cairo_stroke(cr);
      } else if (pass == 1) {
        cairo_set_line_width(cr, 16);
        SetColor(cr, pal::kWhite);
        cairo_stroke(cr);
      } else {
        cairo_pattern_t* p = cairo_pattern_create_linear(0, -size * 0.4, 0, size * 0.4);
        Rgba t = Lighten(cols[i], 0.35), b = Darken(cols[i], 0.1);
        cairo_pattern_add_color_stop_rgb(p, 0, t.r, t.g, t.b);
        cairo_pattern_add_color_stop_rgb(p, 1, b.r, b.g, b.b);
        cairo_set_source(cr, p);
        // Keeps the path so that the thin dark edge can be stroked along the same outline.
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        SetColor(cr, Darken(cols[i], 0.35));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        // gloss on the top half
        cairo_save(cr);
        // The stroke above used up the path, so the letter is built again, this time as a clip.
        // The highlight rectangle runs from y = -59 to about -16.5, and only the part inside the
        // letter is painted.
        LetterPath(cr, ch, -w / 2, size * 0.36, size);
        cairo_clip(cr);
        cairo_rectangle(cr, -w, -size * 0.5, 2 * w, size * 0.36);
        SetColor(cr, WithAlpha(pal::kWhite, 0.3));
        cairo_fill(cr);
        cairo_restore(cr);
      }
      cairo_restore(cr);
      px += w + gap;
    }
  }
  Ribbon(cr, 150, 192, 300, 58, pal::kPink, "PUZZLE PARTY", 28);
  Twinkle(cr, 62, 40, 22, pal::kWhite);
  Twinkle(cr, 548, 188, 18, pal::kWhite);
  Twinkle(cr, 520, 30, 12, pal::kYellow);
}

// ---------------------------------------------------------------- main menu

struct Mode {
  Rgba color;
  Icon icon;
  const char* label;
};
// The order is shared. DrawHome maps cells 1 to 4 and 9 to 12 onto these entries, and DrawLevel
// borrows the colours for its four difficulty rows, so EASY is green and EXPERT is red. Reordering
// the modes recolours the levels too.
const Mode kModes[4] = {{pal::kGreen, Icon::Flag, "STORY"},
                        {pal::kBlue, Icon::Star, "STAGE"},
                        {pal::kOrange, Icon::Cycle, "CLASSIC"},
                        {pal::kRed, Icon::Versus, "VERSUS"}};

void DrawModeButton(cairo_t* cr, const Cell& c, int k, bool pressed) {
  const Mode& m = kModes[k];
  ButtonLook look;
  look.base = m.color;
  look.pressed = pressed;
  Button(cr, 0, 0, c.w, c.h, look);
  // The disc, icon, label and chevron share this centre line, so in the pressed frame they drop
  // together by 5.5.
  double faceCy = pressed ? 51.5 : 46;
  Disc(cr, 56, faceCy, 33, pal::kWhite, 3);
  DrawIcon(cr, m.icon, 56, faceCy, 40, m.color);
  Rgba rim = Darken(m.color, 0.45);
  TextFit(cr, m.label, 250, faceCy, 44, 300, pal::kWhite, Align::Center, rim, 4.5);
  // little chevron hint on the right end
  DrawIcon(cr, Icon::Next, c.w - 34, faceCy, 26, WithAlpha(pal::kWhite, 0.75));
}

// A transparent overlay with no button of its own, identical for the cells that use it. Two
// slanted light bands are clipped to a rounded button shape; the twinkles are drawn after the
// restore so that the clip doesn't cut them.
void DrawModeSparkle(cairo_t* cr, const Cell& c) {
  cairo_save(cr);
  RoundRectPath(cr, 2, 2, c.w - 4, 88, 28);
  cairo_clip(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, 150, 0);
  cairo_line_to(cr, 210, 0);
  cairo_line_to(cr, 160, c.h);
  cairo_line_to(cr, 100, c.h);
  cairo_close_path(cr);
  SetColor(cr, WithAlpha(pal::kWhite, 0.45));
  cairo_fill(cr);
  cairo_move_to(cr, 224, 0);
  cairo_line_to(cr, 244, 0);
  cairo_line_to(cr, 194, c.h);
  cairo_line_to(cr, 174, c.h);
  cairo_close_path(cr);
  SetColor(cr, WithAlpha(pal::kWhite, 0.3));
  cairo_fill(cr);
  cairo_restore(cr);
  Twinkle(cr, 392, 22, 16, pal::kWhite);
  Twinkle(cr, 110, 74, 11, pal::kWhite);
}

// Kind 0 is grey and locked, 1 is sky and 2 is gold. All kinds share one layout: a shadow 4 lower,
// a dark rim, a face set 5 inside it and a gloss strip on top.
void DrawStageCell(cairo_t* cr, const Cell& c, int kind) {
  Rgba base = kind == 0 ? pal::kGrey : kind == 1 ? pal::kSky : pal::kGold;
  double w = c.w, h = c.h;
  RoundRectPath(cr, 4, 8, w - 8, h - 10, 20);
  SetColor(cr, WithAlpha(pal::kShadow, 0.5));
  cairo_fill(cr);
  RoundRectPath(cr, 4, 4, w - 8, h - 10, 20);
  SetColor(cr, Darken(base, 0.35));
  cairo_fill(cr);
  RoundRectPath(cr, 9, 9, w - 18, h - 20, 15);
  // The sky kind fades from pure white to a pale tint, while the other two keep more of their base
  // colour towards the bottom.
  FillVertical(cr, 9, h - 11, kind == 1 ? pal::kWhite : Lighten(base, 0.45), Lighten(base, kind == 1 ? 0.35 : 0.05));
  RoundRectPath(cr, 14, 12, w - 28, (h - 20) * 0.36, 12);
  SetColor(cr, WithAlpha(pal::kWhite, 0.4));
  cairo_fill(cr);
  // A locked cell leaves its middle to the stage number, drawn dimmed over it
  // with the lock badge in a corner.
  if (kind == 2) {
    Glow(cr, w / 2, h / 2, 40, WithAlpha(pal::kWhite, 0.35));
  }
}

void DrawGridPanel(cairo_t* cr, const Cell& c) {
  Panel(cr, 8, 6, c.w - 16, c.h - 18, 34, pal::kCream, Darken(pal::kSky, 0.3), 6, 10);
  RoundRectPath(cr, 26, 24, c.w - 52, c.h - 54, 22);
  FillVertical(cr, 24, c.h - 30, Hex(0xE9F6FF), Hex(0xD6ECFF));
  RoundRectPath(cr, 26, 24, c.w - 52, c.h - 54, 22);
  SetColor(cr, WithAlpha(Darken(pal::kSky, 0.3), 0.5));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // Seeding from the cell index gives the two panel cells different star patterns: cell 22 seeds
  // with 157 and cell 23 with 164.
  Rng rng(c.index * 7 + 3);
  for (int i = 0; i < 18; ++i)
    Twinkle(cr, rng.Range(40, c.w - 40), rng.Range(40, c.h - 50), rng.Range(4, 8), WithAlpha(pal::kWhite, 0.8));
}

// Both states use the same outer and inner rectangles, so swapping the frames doesn't move the
// card. The inner window ends at h - 82, which leaves a plain strip below it.
void DrawPartnerCard(cairo_t* cr, const Cell& c, bool picked) {
  double w = c.w, h = c.h;
  // Drawn before the panel, so that only the part of the glow beyond the card's edge stays
  // visible.
  if (picked) Glow(cr, w / 2, h / 2, w * 0.7, WithAlpha(pal::kYellow, 0.8));
  Rgba border = picked ? pal::kGoldDark : Darken(pal::kSky, 0.35);
  Panel(cr, 10, 10, w - 20, h - 24, 26, picked ? Hex(0xFFF6C8) : pal::kCream, border, picked ? 7 : 5, 8);
  RoundRectPath(cr, 22, 22, w - 44, h - 104, 18);
  FillVertical(cr, 22, h - 82, picked ? Hex(0xFFE7A0) : Hex(0xDDF1FF), picked ? Hex(0xFFD36B) : Hex(0xBFE3FF));
  if (picked) {
    // The stars sit at -34, 0 and +34 from the middle, with the centre one raised by 6.
    for (int i = 0; i < 3; ++i) StarShape(cr, w / 2 - 34 + i * 34, 26 - (i == 1 ? 6 : 0), 13, pal::kGold,
                                          Darken(pal::kGold, 0.45), 2);
  }
}

void DrawVsEmblem(cairo_t* cr, const Cell& c) {
  double cx = c.w / 2, cy = c.h / 2;
  Rays(cr, cx, cy, 95, 14, WithAlpha(pal::kYellow, 0.8));
  // jagged burst
  cairo_new_path(cr);
  // Points every 15 degrees alternate between radius 70 and 44, giving 12 spikes. The stretch
  // makes the burst wider than it is tall: its tips reach 87.5 sideways but at most 66.5 up or
  // down.
  for (int i = 0; i < 24; ++i) {
    double a = i * kPi / 12, r = (i % 2) ? 44 : 70;
    double x = cx + r * std::cos(a) * 1.25, y = cy + r * std::sin(a) * 0.95;
    if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
  SetColor(cr, Darken(pal::kRed, 0.35));
  cairo_set_line_width(cr, 8);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The outline is stroked before the fill, which then covers its inner half, so 4 of the 8 remain
  // visible around the burst.
  cairo_stroke_preserve(cr);
  FillVertical(cr, cy - 70, cy + 70, pal::kOrange, pal::kRed);
  Headline(cr, "VS", cx, cy, 70, 150, pal::kYellow, pal::kInk);
}

void DrawRing(cairo_t* cr, const Cell& c) {
  // The radius comes from the width alone, so the cell has to be at least as tall as it is wide
  // for the ring to fit. The glow at r + 8 ends 2 short of the side edges.
  double cx = c.w / 2, cy = c.h / 2, r = c.w / 2 - 10;
  Glow(cr, cx, cy, r + 8, WithAlpha(pal::kWhite, 0.6));
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  SetColor(cr, Darken(pal::kIndigo, 0.2));
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r - 9, 0, 2 * kPi);
  FillVertical(cr, cy - r, cy + r, Lighten(pal::kIndigo, 0.25), pal::kNightSoft);
  for (int i = 0; i < 12; ++i) {
    double a = i * kPi / 6;
    cairo_new_path(cr);
    // The rim is 9 wide, so r - 4.5 runs along its middle. Dots 0, 3, 6 and 9 are yellow, at the
    // right, bottom, left and top.
    cairo_arc(cr, cx + (r - 4.5) * std::cos(a), cy + (r - 4.5) * std::sin(a), 3.2, 0, 2 * kPi);
    SetColor(cr, i % 3 == 0 ? pal::kYellow : pal::kWhite);
    cairo_fill(cr);
  }
}

// type0 runs from 0 to 5: cells 39 to 43 pass 0 to 4, and cell 66 passes 5 for the sixth hint.
void DrawPuzzlePlate(cairo_t* cr, const Cell& c, int type0) {
  static const char* kHint[6] = {"clear lines", "chain four",  "match three",
                                 "pull & throw", "fill rows", "cure viruses"};
  Rgba col = PuzzleColor(type0);
  double mid = c.w / 2, cy = c.h / 2;
  // name on a white tag left of the icon, hint right of it
  Tag(cr, 14, cy - 25, mid - 70, 52, pal::kWhite, "", 10);
  TextFit(cr, PuzzleName(type0), 14 + (mid - 70) / 2, cy - 2, 34, mid - 96, col, Align::Center, Darken(col, 0.45),
          2.5);
  TextFit(cr, kHint[type0], mid + 56 + (mid - 70) / 2, cy - 2, 24, mid - 80, pal::kWhite, Align::Center,
          pal::kInk, 3);
}

void DrawPuzzleBody(cairo_t* cr, const Cell& c, bool odd) {
  ButtonLook look;
  look.base = odd ? pal::kBlue : pal::kPink;
  Button(cr, 0, 0, c.w, c.h, look);
  double cx = c.w / 2, cy = 38;
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, 46, 0, 2 * kPi);
  SetColor(cr, Darken(look.base, 0.3));
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, 42, 0, 2 * kPi);
  FillVertical(cr, cy - 42, cy + 42, pal::kWhite, Lighten(look.base, 0.6));
}

// Cells 46 and 47 are the locked and open node; 48 to 50 are overlays holding one star each. The
// overlays are placed from the cell centre, like the node, so they line up when stacked on it.
void DrawStoryNode(cairo_t* cr, const Cell& c) {
  double cx = c.w / 2, cy = c.h / 2;
  if (c.index == 46 || c.index == 47) {
    bool open = c.index == 47;
    Rgba base = open ? pal::kPink : pal::kGrey;
    // a round candy platform with a light face; the number is drawn over it
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, cy + 10);
    cairo_scale(cr, 1.0, 0.72);
    cairo_arc(cr, 0, 0, 46, 0, 2 * kPi);
    // The path keeps its shape when the scale is undone, so the circle stays an ellipse of 46 by
    // about 33, flattened like a shadow on the ground.
    cairo_restore(cr);
    SetColor(cr, WithAlpha(pal::kShadow, 0.6));
    cairo_fill(cr);
    Disc(cr, cx, cy, 42, base, 5);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, 30, 0, 2 * kPi);
    FillVertical(cr, cy - 30, cy + 30, open ? pal::kWhite : Lighten(pal::kGrey, 0.5),
                 open ? Hex(0xFFE3F0) : Lighten(pal::kGrey, 0.25));
    if (!open) DrawIcon(cr, Icon::Lock, cx, cy + 2, 32, Darken(pal::kGrey, 0.3));
    else Twinkle(cr, cx - 26, cy - 28, 9, pal::kWhite);
    return;
  }
  int star = c.index - 48;  // 0, 1, 2
  // Offsets from the node's centre; the middle star hangs 6 lower, so the three follow the curve
  // of the disc.
  const double pos[3][2] = {{-28, 27}, {0, 33}, {28, 27}};
  if (star == 0) {  // the first star also rings the node in gold: cleared
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, 44, 0, 2 * kPi);
    SetColor(cr, pal::kGold);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
  }
  StarShape(cr, cx + pos[star][0], cy + pos[star][1], 13, pal::kGold, Darken(pal::kGoldDark, 0.3), 2.2);
}

// ---------------------------------------------------------------- sheets

void DrawHome(cairo_t* cr, const Cell& c) {
  // Runs of similar cells are picked out first and turned into a zero-based number; single cells
  // go to the switch. Cells 0 to 66 have a painter, and an index beyond that falls through to the
  // placeholder.
  int i = c.index;
  if (i == 0) return DrawLogo(cr, c);
  if (i >= 1 && i <= 4) return DrawModeButton(cr, c, i - 1, false);
  if (i >= 5 && i <= 8) return DrawModeSparkle(cr, c);
  // The pressed twin of a mode button is 8 cells after the normal one: cell 10 gives k = 1, the
  // pressed form of STAGE in cell 2.
  if (i >= 9 && i <= 12) return DrawModeButton(cr, c, i - 9, true);
  if (i >= 51 && i <= 60) return DigitCell(cr, c, i - 51, pal::kWhite, pal::kInk);
  if (i >= 61 && i <= 65) {
    // Painted first, so that the partner stands on top of its own shadow.
    Glow(cr, 50, 108, 30, WithAlpha(pal::kShadow, 0.5));
    Partner(cr, i - 61, 50, 62, 96, Mood::Happy);
    return;
  }
  if (i >= 39 && i <= 43) return DrawPuzzlePlate(cr, c, i - 39);
  if (i == 66) return DrawPuzzlePlate(cr, c, 5);
  if (i >= 46 && i <= 50) return DrawStoryNode(cr, c);
  switch (i) {
    case 13:
      Disc(cr, 28, 28, 24, pal::kRed, 3);
      Text(cr, "!", 28, 27, 32, pal::kWhite, Align::Center, Darken(pal::kRed, 0.4), 2);
      break;
    case 14: {
      ButtonLook look;
      look.base = pal::kMagenta;
      look.hasIcon = true;
      look.icon = Icon::Play;
      look.label = "MORE GAMES";
      Button(cr, 0, 0, c.w, c.h, look);
      break;
    }
    case 15: IconTile(cr, 0, 0, c.w, c.h, pal::kIndigo, Icon::Gear, "OPTIONS"); break;
    case 16: IconTile(cr, 0, 0, c.w, c.h, pal::kPink, Icon::Cart, "SHOP"); break;
    case 37: IconTile(cr, 0, 0, c.w, c.h, pal::kGoldDark, Icon::Trophy, "AWARDS"); break;
    case 38: IconTile(cr, 0, 0, c.w, c.h, pal::kPurple, Icon::Crown, "RANKING"); break;
    case 17: case 18: case 19: DrawStageCell(cr, c, i - 17); break;
    case 20: StarShape(cr, 16, 16, 13, pal::kGold, Darken(pal::kGoldDark, 0.3), 2); break;
    case 21: StarShape(cr, 16, 16, 13, Hex(0xD8D3E6), Hex(0x8E87A8), 2); break;
    case 22: case 23: DrawGridPanel(cr, c); break;
    case 24: Ribbon(cr, 0, 4, c.w, 76, pal::kBlue, "STAGE", 40); break;
    case 25: Ribbon(cr, 0, 4, c.w, 76, pal::kOrange, "CLASSIC", 40); break;
    case 26: Ribbon(cr, 0, 4, c.w, 76, pal::kRed, "VERSUS", 40); break;
    case 27: Ribbon(cr, 0, 4, c.w, 76, pal::kGreen, "STORY", 40); break;
    case 28: DrawVsEmblem(cr, c); break;
    case 29:
      Panel(cr, 6, 4, c.w - 12, c.h - 14, 20, pal::kPurple, Darken(pal::kPurple, 0.4), 4, 6);
      Headline(cr, "?", c.w / 2, c.h / 2 - 4, 56, 80, pal::kYellow, pal::kInk);
      break;
    case 30:
      Tag(cr, 0, 6, c.w, c.h - 8, pal::kPurple, "", 10);
      // A dark empty slot from 42% to 97% of the width; the crown and BEST fill the part to its
      // left.
      RoundRectPath(cr, c.w * 0.42, 14, c.w * 0.55, c.h - 30, (c.h - 30) / 2);
      SetColor(cr, WithAlpha(pal::kNight, 0.45));
      cairo_fill(cr);
      DrawIcon(cr, Icon::Crown, 34, c.h / 2 + 1, 34, pal::kYellow);
      Text(cr, "BEST", 96, c.h / 2 + 1, 26, pal::kWhite, Align::Center, Darken(pal::kPurple, 0.5), 2.5);
      break;
    case 31: Ribbon(cr, 0, 4, c.w, 76, pal::kPink, "CHOOSE YOUR PARTNER", 34); break;
    case 32: DrawPartnerCard(cr, c, false); break;
    case 33: DrawPartnerCard(cr, c, true); break;
    case 34:
      Disc(cr, 24, 24, 21, pal::kGrey, 3);
      DrawIcon(cr, Icon::Lock, 24, 24, 26, Darken(pal::kGrey, 0.5));
      break;
    case 35: DrawRing(cr, c); break;
    case 36: Tag(cr, 2, 2, c.w - 4, c.h - 4, pal::kRed, "NEW", 24); break;
    case 44: DrawPuzzleBody(cr, c, false); break;
    case 45: DrawPuzzleBody(cr, c, true); break;
    default: PlaceholderFrame(cr, c); break;
  }
}

void DrawTitleParts(cairo_t* cr, const Cell& c) {
  int i = c.index;
  double cx = c.w / 2, cy = c.h / 2;
  if (i == 0) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, 0.3);
    // The block spans -20 to 20 around the moved origin, so it turns about the cell centre.
    Block(cr, -20, -20, 40, 4);
    cairo_restore(cr);
  } else if (i == 1) {
    StarShape(cr, cx, cy, 22, pal::kYellow, Darken(pal::kYellow, 0.4), 2.5);
  } else if (i == 2) {
    HeartPath(cr, cx, cy + 2, 40);
    SetColor(cr, Darken(pal::kPink, 0.35));
    cairo_set_line_width(cr, 5);
    cairo_stroke_preserve(cr);
    FillVertical(cr, cy - 20, cy + 20, Lighten(pal::kPink, 0.35), pal::kPink);
    Twinkle(cr, cx - 8, cy - 6, 5, pal::kWhite);
  } else if (i >= 3 && i <= 10) {
    // grow over the first four steps, shine, then fade
    int k = i - 3;
    // Radius and opacity per animation step. The main star grows from 8 in cell 3 to its full 32
    // in cell 6, then shrinks to 9.6 in cell 10 while it fades.
    const double r[8] = {0.25, 0.5, 0.8, 1.0, 0.95, 0.75, 0.5, 0.3};
    const double a[8] = {0.6, 0.85, 1.0, 1.0, 0.9, 0.7, 0.45, 0.25};
    Twinkle(cr, cx, cy, 32 * r[k], WithAlpha(pal::kWhite, a[k]));
    // The small yellow companion appears only in the four brightest steps, cells 5 to 8.
    if (k >= 2 && k <= 5) Twinkle(cr, cx + 20, cy - 18, 8 * r[k], WithAlpha(pal::kYellow, a[k]));
  } else if (i == 11) {
    Rays(cr, cx, cy, c.w / 2, 16, WithAlpha(pal::kWhite, 0.55));
    Glow(cr, cx, cy, c.w * 0.3, WithAlpha(pal::kYellow, 0.45));
  } else if (i >= 12 && i <= 16) {
    // p serves both as partner and as puzzle type, so partner 0 is shown with puzzle 0. The
    // partner order and the puzzle order must stay in step.
    int p = i - 12;
    Rgba col = PartnerColor(p);
    // the puzzle this partner brings: its glyph in a white socket and its name
    Tag(cr, 2, 2, c.w - 4, c.h - 4, col, "", 10);
    cairo_new_path(cr);
    cairo_arc(cr, 28, c.h / 2 - 2, 21, 0, 2 * kPi);
    SetColor(cr, WithAlpha(pal::kWhite, 0.9));
    cairo_fill(cr);
    PuzzleGlyph(cr, p, 28, c.h / 2 - 2, 30);
    TextFit(cr, PuzzleName(p), 128, c.h / 2 - 2, 28, 150, pal::kWhite, Align::Center, Darken(col, 0.5), 2.5);
  } else {
    PlaceholderFrame(cr, c);
  }
}

void DrawPlate(cairo_t* cr, const Cell& c) {
  // Cells 0 and 1 are the large panels, differing in header size and in where the inner well
  // starts. Any higher index gets the same plain row plate, without a placeholder.
  if (c.index <= 1) {
    TitledPanel(cr, 8, 8, c.w - 16, c.h - 24, 36, pal::kCream, pal::kIndigo, c.index == 0 ? 110 : 96, "");
    // soft inner well where the settings sit
    double top = c.index == 0 ? 130 : 112;
    RoundRectPath(cr, 32, top, c.w - 64, c.h - top - 44, 24);
    FillVertical(cr, top, c.h - 44, Hex(0xF2ECFF), Hex(0xE4DAFF));
    return;
  }
  RoundRectPath(cr, 4, 8, c.w - 8, c.h - 12, 24);
  SetColor(cr, WithAlpha(pal::kShadow, 0.35));
  cairo_fill(cr);
  RoundRectPath(cr, 4, 4, c.w - 8, c.h - 12, 24);
  FillVertical(cr, 4, c.h - 8, pal::kWhite, Hex(0xF1EBFF));
}

void DrawPlate2(cairo_t* cr, const Cell& c) {
  if (c.index == 0) {
    TitledPanel(cr, 8, 8, c.w - 16, c.h - 22, 36, pal::kCream, pal::kRed, 84, "SELECT LEVEL");
    return;
  }
  Ribbon(cr, 0, 6, c.w, 84, pal::kIndigo, "OPTIONS", 42);
}

// Cells 0 to 3 are difficulty rows, 4 and 5 the large and small user panel, and 6 to 9 the
// separate pieces: gauge, bar, level badge and gem.
void DrawLevel(cairo_t* cr, const Cell& c) {
  int i = c.index;
  if (i <= 3) {
    static const char* kNames[4] = {"EASY", "NORMAL", "HARD", "EXPERT"};
    Rgba col = kModes[i].color;
    RoundRectPath(cr, 2, 2, c.w - 4, c.h - 4, 24);
    FillVertical(cr, 2, c.h - 2, Lighten(col, 0.55), Lighten(col, 0.2));
    RoundRectPath(cr, 2, 2, c.w - 4, c.h - 4, 24);
    SetColor(cr, Darken(col, 0.3));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    Text(cr, kNames[i], 150, c.h / 2, 40, pal::kWhite, Align::Center, Darken(col, 0.5), 4.5);
    for (int s = 0; s < 4; ++s) {
      // Level i lights i + 1 stars, so EASY shows one and EXPERT all four; the others stay as pale
      // outlines.
      bool on = s <= i;
      StarShape(cr, 282 + s * 32, c.h / 2, 13, on ? pal::kGold : Hex(0xFFFFFF, 0.6),
                on ? Darken(pal::kGoldDark, 0.3) : WithAlpha(Darken(col, 0.4), 0.7), 2);
    }
    return;
  }
  switch (i) {
    case 4: case 5: {
      bool big = i == 4;
      // h is the panel's height without the 14 kept free, and half of it rounds the ends into a
      // pill. The round socket and the gem slot are centred on cy, so they follow the pill if the
      // cell height changes.
      double h = c.h - 14, cy = 4 + h / 2;
      Panel(cr, 4, 4, c.w - 8, h, h / 2, WithAlpha(pal::kNightSoft, 0.92), WithAlpha(pal::kWhite, 0.9), 3, 6);
      double lx = big ? 50 : 40, gx = big ? 370 : 196;
      cairo_new_path(cr);
      cairo_arc(cr, lx, cy, h / 2 - 6, 0, 2 * kPi);
      SetColor(cr, WithAlpha(pal::kNight, 0.7));
      cairo_fill(cr);
      if (big) {
        Text(cr, "EXP", 104, 32, 16, pal::kSky, Align::Left);
        RoundRectPath(cr, 100, 56, 244, 28, 14);
        SetColor(cr, WithAlpha(pal::kNight, 0.7));
        cairo_fill(cr);
      }
      // The left edge is gx - 24 and the width is c.w - gx + 10, so the slot ends at c.w - 14
      // whatever gx is. Moving the gem changes only where the slot begins.
      RoundRectPath(cr, gx - 24, cy - (big ? 22 : 18), c.w - gx + 10, big ? 44 : 36, big ? 22 : 18);
      SetColor(cr, WithAlpha(pal::kNight, 0.7));
      cairo_fill(cr);
      GemIcon(cr, gx, cy, big ? 36 : 30);
      break;
    }
    case 6: Gauge(cr, 0, 0, c.w, c.h, 0, pal::kLime, Hex(0x2A1B47, 0.55)); break;
    case 7:
      RoundRectPath(cr, 2, 2, c.w - 4, c.h - 4, (c.h - 4) / 2);
      FillVertical(cr, 2, c.h - 2, Lighten(pal::kLime, 0.4), pal::kGreen);
      RoundRectPath(cr, 8, 4, c.w - 16, (c.h - 4) * 0.35, 4);
      SetColor(cr, WithAlpha(pal::kWhite, 0.4));
      cairo_fill(cr);
      break;
    case 8: {
      double cx = c.w / 2, cy = c.h / 2;
      // The gold star lies behind the disc, so only its points show. LV sits 15 above the centre,
      // which leaves the lower part of the disc free.
      StarPath(cr, cx, cy + 2, 38, 30, 10);
      SetColor(cr, pal::kGoldDark);
      cairo_fill(cr);
      Disc(cr, cx, cy, 30, pal::kGold, 3);
      Text(cr, "LV", cx, cy - 15, 16, pal::kWhite, Align::Center, pal::kGoldDark, 2);
      break;
    }
    case 9: GemIcon(cr, c.w / 2, c.h / 2, 40); break;
    default: PlaceholderFrame(cr, c); break;
  }
}

}  // namespace

// Ties each inventory sheet name to the painter that handles its cells. A painter chooses its
// picture by c.index, so renumbering the cells of a sheet means changing the matching tests in its
// painter.
void RegisterMenuSheets(Registry& reg) {
  reg.SheetFromInventory("titleback1", DrawTitleBack);
  reg.SheetFromInventory("home", DrawHome);
  reg.SheetFromInventory("titleparts", DrawTitleParts);
  reg.SheetFromInventory("plate", DrawPlate);
  reg.SheetFromInventory("plate2", DrawPlate2);
  reg.SheetFromInventory("level", DrawLevel);
}

}  // namespace title
