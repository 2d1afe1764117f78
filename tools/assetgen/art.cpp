// art.cpp: palette, shapes, blocks, icons, text, widgets and the partner
// mascots shared by every art file.
#include "art.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {
constexpr double kPi = 3.14159265358979323846;
// Holds a share inside 0..1 for Gauge: -0.2 becomes 0 and 1.3 becomes 1. A NaN fails both
// comparisons and comes back unchanged.
double Clamp01(double v) { return v < 0 ? 0 : v > 1 ? 1 : v; }
}  // namespace

// ---------------------------------------------------------------- colours

Rgba Hex(unsigned rgb, double alpha) {
  // Takes eight bits per channel and divides by 255, because cairo wants channels from 0 to 1. For
  // 0xFF7EB6 that gives 1.0, 126/255 = 0.494 and 182/255 = 0.714. Bits above the low 24 are masked
  // away, so an alpha byte placed in the number has no effect; opacity comes from the second
  // argument.
  return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, alpha};
}
// Blends in a straight line per channel, alpha included: t = 0 gives a, t = 1 gives b. t is not
// clamped, so a value outside 0..1 runs past the two colours.
Rgba Mix(Rgba a, Rgba b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// The white takes over the alpha of c, so blending towards it changes the colour but not the
// opacity. A channel of 0.2 lightened by 0.5 becomes 0.2 + 0.8 * 0.5 = 0.6. Darken does the same
// with black.
Rgba Lighten(Rgba c, double t) { Rgba w{1, 1, 1, c.a}; return Mix(c, w, t); }
Rgba Darken(Rgba c, double t) { Rgba k{0, 0, 0, c.a}; return Mix(c, k, t); }
// Replaces the alpha rather than multiplying it: kShadow carries 0.35, but WithAlpha(kShadow,
// 0.09) is drawn at 0.09.
Rgba WithAlpha(Rgba c, double a) { c.a = a; return c; }
void SetColor(cairo_t* cr, Rgba c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

namespace pal {
// These colours are filled in by calls to Hex during static initialisation. C++ leaves the order
// between source files open, so a static object elsewhere that copies one while being initialised
// may read it before it has its value.
const Rgba kWhite = Hex(0xFFFFFF), kInk = Hex(0x3B2A5C), kInkSoft = Hex(0x6F5E93), kShadow = Hex(0x2A1B47, 0.35);
const Rgba kCream = Hex(0xFFF7EC), kPaper = Hex(0xFFEFD9), kNight = Hex(0x2E2357), kNightSoft = Hex(0x4A3C85);
const Rgba kPink = Hex(0xFF7EB6), kRed = Hex(0xFF4F64), kOrange = Hex(0xFF9A3C), kYellow = Hex(0xFFD43B),
           kLime = Hex(0xB6E33A), kGreen = Hex(0x4CCB6A), kMint = Hex(0x5EE2C0), kCyan = Hex(0x36CFF2),
           kSky = Hex(0x8AD8FF), kBlue = Hex(0x4C7DFF), kIndigo = Hex(0x6659E8), kPurple = Hex(0xA764F0),
           kMagenta = Hex(0xE85BD8), kBrown = Hex(0xB7794A), kGrey = Hex(0xB9B4CC);
const Rgba kGold = Hex(0xFFC933), kGoldDark = Hex(0xD58A12), kSilver = Hex(0xD6DCE8), kBronze = Hex(0xD98E56);
const Rgba kGood = Hex(0x3FCB73), kBad = Hex(0xFF5B6E), kInfo = Hex(0x4C9BFF);
}  // namespace pal

Rgba BlockColor(int index) {
  // The table holds addresses, not copies, so the colours are read at the moment of the call and
  // can't be captured before the palette is set.
  static const Rgba* kColors[10] = {&pal::kRed,  &pal::kOrange, &pal::kYellow,  &pal::kGreen, &pal::kCyan,
                                    &pal::kBlue, &pal::kPurple, &pal::kPink,    &pal::kLime,  &pal::kGrey};
  // The double remainder also wraps negative numbers, since % keeps the sign in C++: -1 gives (-1
  // + 10) % 10 = 9, the grey, and 10 gives 0 again.
  return *kColors[((index % 10) + 10) % 10];
}

// Wraps its index exactly as BlockColor does, so both tables must keep the same length and order;
// otherwise the fixed pairing of colour and symbol shifts.
Symbol BlockSymbol(int index) {
  static const Symbol kSyms[10] = {Symbol::Heart, Symbol::Triangle, Symbol::Star, Symbol::Diamond, Symbol::Drop,
                                   Symbol::Square, Symbol::Moon, Symbol::Circle, Symbol::Cross, Symbol::Ring};
  return kSyms[((index % 10) + 10) % 10];
}

// ---------------------------------------------------------------- shapes

void RoundRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
  // A corner can't be rounder than half the shorter side, or the arcs would overlap: a 40 x 20 box
  // asked for radius 30 gets 10 and becomes a pill. A negative radius becomes 0. Callers can
  // therefore pass a generous radius to get full round ends.
  r = std::max(0.0, std::min(r, std::min(w, h) / 2));
  // Without a new sub-path, cairo would draw a line from the last point to the first arc. With it,
  // several rectangles can be collected in one path and filled together, as the pause and hand
  // icons do.
  cairo_new_sub_path(cr);
  // The corners run clockwise on screen from the top right, because y grows downwards. The
  // straight sides are not drawn explicitly: cairo_arc joins the current point to the start of the
  // next arc.
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 1.5 * kPi);
  cairo_close_path(cr);
}

// Adds a path and paints nothing. Corners alternate between the outer and inner radius in steps of
// pi / points, starting straight up: five points give ten corners, 36 degrees apart.
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    double a = -kPi / 2 + i * kPi / points;
    double r = (i % 2) ? inner : outer;
    if (i == 0) cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    else cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

// r is the distance from centre to corner. With pointyTop the first corner is straight up, so the
// shape is 2 r high and about 1.73 r wide; without it, the first corner lies to the right and the
// two measures swap.
void HexagonPath(cairo_t* cr, double cx, double cy, double r, bool pointyTop) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < 6; ++i) {
    double a = i * kPi / 3 + (pointyTop ? -kPi / 2 : 0);
    if (i == 0) cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    else cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

// Two mirrored curves meet at the lower tip and at the notch. For s = 100 the tip is 42.5 below
// the centre and the notch 20 above it. Changing a control point on one side needs the same
// change, with the sign of x flipped, on the other.
void HeartPath(cairo_t* cr, double cx, double cy, double s) {
  double h = s / 2;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx, cy + h * 0.85);
  cairo_curve_to(cr, cx - h * 1.3, cy + h * 0.05, cx - h * 0.95, cy - h * 1.0, cx, cy - h * 0.4);
  cairo_curve_to(cr, cx + h * 0.95, cy - h * 1.0, cx + h * 1.3, cy + h * 0.05, cx, cy + h * 0.85);
  cairo_close_path(cr);
}

// Appends the outline to the current path and leaves painting to the caller, so one symbol can be
// filled, stroked or both. None adds nothing; callers rely on an empty path at that point, so
// their following fill or stroke then paints nothing.
void SymbolPath(cairo_t* cr, Symbol s, double cx, double cy, double size) {
  double h = size / 2;
  switch (s) {
    case Symbol::Circle:
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx, cy, h * 0.8, 0, 2 * kPi);
      break;
    case Symbol::Ring:
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx, cy, h * 0.85, 0, 2 * kPi);
      cairo_new_sub_path(cr);
      // The inner circle runs backwards, so under cairo's default winding rule the two directions
      // cancel (+1 - 1 = 0) and the middle stays open. Drawn forwards, it would fill in. When the
      // path is stroked instead, both circles show as lines.
      cairo_arc_negative(cr, cx, cy, h * 0.45, 2 * kPi, 0);
      break;
    case Symbol::Triangle:
      cairo_new_sub_path(cr);
      cairo_move_to(cr, cx, cy - h * 0.9);
      cairo_line_to(cr, cx + h * 0.95, cy + h * 0.75);
      cairo_line_to(cr, cx - h * 0.95, cy + h * 0.75);
      cairo_close_path(cr);
      break;
    case Symbol::Square:
      RoundRectPath(cr, cx - h * 0.72, cy - h * 0.72, h * 1.44, h * 1.44, h * 0.18);
      break;
    case Symbol::Diamond:
      cairo_new_sub_path(cr);
      cairo_move_to(cr, cx, cy - h);
      cairo_line_to(cr, cx + h * 0.75, cy);
      cairo_line_to(cr, cx, cy + h);
      cairo_line_to(cr, cx - h * 0.75, cy);
      cairo_close_path(cr);
      break;
    case Symbol::Star:
      // A five-pointed star reaches its full radius upwards but only about 0.81 of it downwards.
      // The small shift down makes it look centred in the block.
      StarPath(cr, cx, cy + h * 0.06, h, h * 0.45);
      break;
    case Symbol::Cross: {
      // t is half the thickness of a bar and l half its length. At size 100, h is 50, so the bars
      // are 32 thick and 85 long. The twelve corners are walked in order round the outside, which
      // leaves no inner lines when the shape is stroked.
      double t = h * 0.32, l = h * 0.85;
      cairo_new_sub_path(cr);
      cairo_move_to(cr, cx - t, cy - l);
      cairo_line_to(cr, cx + t, cy - l);
      cairo_line_to(cr, cx + t, cy - t);
      cairo_line_to(cr, cx + l, cy - t);
      cairo_line_to(cr, cx + l, cy + t);
      cairo_line_to(cr, cx + t, cy + t);
      cairo_line_to(cr, cx + t, cy + l);
      cairo_line_to(cr, cx - t, cy + l);
      cairo_line_to(cr, cx - t, cy + t);
      cairo_line_to(cr, cx - l, cy + t);
      cairo_line_to(cr, cx - l, cy - t);
      cairo_line_to(cr, cx - t, cy - t);
      cairo_close_path(cr);
      break;
    }
    case Symbol::Heart:
      HeartPath(cr, cx, cy + h * 0.1, size * 0.95);
      break;
    case Symbol::Moon:
      cairo_new_sub_path(cr);
      // The outer arc goes round the left side and leaves the right open. The second arc, moved
      // right and drawn backwards, forms the hollow edge on the way back; cairo adds the short
      // lines joining the ends.
      cairo_arc(cr, cx, cy, h * 0.85, 0.25 * kPi, 1.75 * kPi);
      cairo_arc_negative(cr, cx + h * 0.38, cy - h * 0.1, h * 0.62, 1.6 * kPi, 0.45 * kPi);
      cairo_close_path(cr);
      break;
    case Symbol::Drop:
      cairo_new_sub_path(cr);
      cairo_move_to(cr, cx, cy - h * 0.95);
      cairo_curve_to(cr, cx + h * 0.35, cy - h * 0.4, cx + h * 0.8, cy, cx + h * 0.8, cy + h * 0.3);
      // The curve before it ends at the right end of this half circle and the curve after it
      // starts at the left end, so the three pieces meet without a step. Moving the circle means
      // moving those ends too.
      cairo_arc(cr, cx, cy + h * 0.3, h * 0.8, 0, kPi);
      cairo_curve_to(cr, cx - h * 0.8, cy, cx - h * 0.35, cy - h * 0.4, cx, cy - h * 0.95);
      cairo_close_path(cr);
      break;
    case Symbol::None:
      break;
  }
}

// Fills the current path and clears it, so a caller that also wants an outline has to build the
// path again. y0 and y1 place the gradient, not the shape: parts beyond them take the nearest end
// colour. The gradient stays set as the source afterwards, so the next drawing needs its own
// colour.
void FillVertical(cairo_t* cr, double y0, double y1, Rgba top, Rgba bottom) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
  cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  // Drops just this function's reference; the context holds its own for as long as the pattern is
  // its source.
  cairo_pattern_destroy(p);
}

// d sets both spread and drop. With d = 10 the largest layer reaches 4 beyond the box at each side
// and 10 below it, so the caller needs that much room in its cell. Where the four layers and the
// last, denser one overlap, opacity builds up to about 0.44.
static void SoftShadow(cairo_t* cr, double x, double y, double w, double h, double r, double d) {
  // A few widening translucent layers read as a blur at game scale.
  for (int i = 4; i >= 1; --i) {
    double g = d * i / 4.0;
    RoundRectPath(cr, x - g * 0.4, y + d * 0.6 - g * 0.4, w + g * 0.8, h + g * 0.8, r + g * 0.4);
    SetColor(cr, WithAlpha(pal::kShadow, 0.09));
    cairo_fill(cr);
  }
  RoundRectPath(cr, x, y + d * 0.5, w, h, r);
  SetColor(cr, WithAlpha(pal::kShadow, 0.18));
  cairo_fill(cr);
}

void Panel(cairo_t* cr, double x, double y, double w, double h, double radius, Rgba fill, Rgba border,
           double borderWidth, double shadow) {
  if (shadow > 0) SoftShadow(cr, x, y, w, h, radius, shadow);
  // A border colour with alpha 0 switches the border off whatever its width, and the face then
  // fills the whole box.
  double b = border.a > 0 ? borderWidth : 0;
  if (b > 0) {
    // The border is a full box painted under the face, not a stroke. A translucent fill will
    // therefore show the border colour through it, not what lies behind the panel.
    RoundRectPath(cr, x, y, w, h, radius);
    SetColor(cr, border);
    cairo_fill(cr);
  }
  // The radius shrinks by the border width so the inner and outer corners share one centre: radius
  // 20 with a border of 5 gives 15 inside, and the rim keeps the same thickness round the corner.
  RoundRectPath(cr, x + b, y + b, w - 2 * b, h - 2 * b, std::max(0.0, radius - b));
  FillVertical(cr, y, y + h, Lighten(fill, 0.25), fill);
  // a thin light line under the top edge
  RoundRectPath(cr, x + b + 2, y + b + 2, w - 2 * b - 4, h - 2 * b - 4, std::max(0.0, radius - b - 2));
  cairo_set_line_width(cr, 2);
  SetColor(cr, WithAlpha(pal::kWhite, 0.35));
  cairo_stroke(cr);
}

void TitledPanel(cairo_t* cr, double x, double y, double w, double h, double radius, Rgba body, Rgba strip,
                 double stripHeight, const std::string& title) {
  // The frame colour is taken from the strip, and the width 5 given here is the 5 used for the
  // clip below; change them together or the strip will cover the frame or leave a gap.
  Panel(cr, x, y, w, h, radius, body, Darken(strip, 0.25), 5, 10);
  cairo_save(cr);
  RoundRectPath(cr, x + 5, y + 5, w - 10, h - 10, radius - 5);
  // The strip is a plain rectangle, so this clip rounds its upper corners to match the panel. A
  // clip can only be narrowed, not widened, which is why it sits between save and restore; the
  // title is drawn after it is lifted.
  cairo_clip(cr);
  cairo_rectangle(cr, x, y, w, stripHeight);
  FillVertical(cr, y, y + stripHeight, Lighten(strip, 0.2), strip);
  cairo_restore(cr);
  // The title size follows the strip: a strip 60 high asks for text of size 33 with an outline of
  // 4.2. The 40 taken from the width leaves 20 clear at each side before TextFit starts to shrink
  // the text.
  if (!title.empty())
    TextFit(cr, title, x + w / 2, y + stripHeight / 2 + 2, stripHeight * 0.55, w - 40, pal::kWhite, Align::Center,
            Darken(strip, 0.45), stripHeight * 0.07);
}

// ---------------------------------------------------------------- blocks

static void SymbolFill(cairo_t* cr, Symbol sym, double cx, double cy, double size, Rgba fill, Rgba shade) {
  // Draws the shade first, 6 percent of the size lower, then the symbol over it, so a thin darker
  // edge shows below. Swapping the two would hide the lower edge of the symbol instead.
  if (sym == Symbol::None) return;
  SymbolPath(cr, sym, cx, cy + size * 0.06, size);
  SetColor(cr, shade);
  cairo_fill(cr);
  SymbolPath(cr, sym, cx, cy, size);
  SetColor(cr, fill);
  cairo_fill(cr);
}

// A pixel-art block: drawn on a 16 x 16 grid without smoothing, then enlarged.
static void PixelBlock(cairo_t* cr, double x, double y, double s, Rgba base, Symbol sym) {
  // The small image has its own context, so the lack of smoothing doesn't spread to the caller.
  // One grid pixel becomes s / 16 units on the target: a block of 64 shows pixels of 4 x 4.
  const int n = 16;
  cairo_surface_t* small = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, n, n);
  cairo_t* c = cairo_create(small);
  cairo_set_antialias(c, CAIRO_ANTIALIAS_NONE);
  SetColor(c, Darken(base, 0.45));
  cairo_rectangle(c, 0, 0, n, n);
  cairo_fill(c);
  SetColor(c, base);
  cairo_rectangle(c, 1, 1, n - 2, n - 2);
  cairo_fill(c);
  SetColor(c, Lighten(base, 0.5));
  cairo_rectangle(c, 1, 1, n - 2, 1);
  cairo_rectangle(c, 1, 1, 1, n - 2);
  cairo_fill(c);
  // Painted after the light edges, so the two shared corners, top right and bottom left, take the
  // dark tone. The rectangles cover pixels 1 to 14, inside the one-pixel frame.
  SetColor(c, Darken(base, 0.2));
  cairo_rectangle(c, 1, n - 2, n - 2, 1);
  cairo_rectangle(c, n - 2, 1, 1, n - 2);
  cairo_fill(c);
  SymbolPath(c, sym, n / 2.0, n / 2.0, 9.0);
  SetColor(c, Lighten(base, 0.75));
  cairo_fill(c);
  cairo_destroy(c);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, s / n, s / n);
  cairo_set_source_surface(cr, small, 0, 0);
  // The filter belongs to the pattern made by the line before, so it has to be set after that and
  // before the fill. Nearest keeps hard pixel edges; a smoothing filter would blur the 16 steps
  // into each other.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_rectangle(cr, 0, 0, n, n);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_surface_destroy(small);
}

// x and y are the top left of the cell and s its side. Colour and symbol come in separately, so a
// caller can draw a plain block by passing Symbol::None. Some skins leave line width and line join
// changed on the context, so later strokes should set their own.
void BlockWith(cairo_t* cr, double x, double y, double s, Rgba base, Symbol sym, Skin skin) {
  const double m = s * 0.03;  // keeps neighbouring blocks apart
  // Everything below works on the reduced square: a cell of 100 becomes a block of 94 starting 3
  // in, with 6 between two neighbours. The fractions in the skins are shares of the 94.
  x += m; y += m; s -= 2 * m;
  const double r = s * 0.2;
  switch (skin) {
    case Skin::Candy: {
      RoundRectPath(cr, x, y, s, s, r);
      SetColor(cr, Darken(base, 0.3));
      cairo_fill(cr);
      // The face starts 5 percent down and ends at 89 percent, so more of the dark base shows
      // below than above, which makes the block look raised.
      RoundRectPath(cr, x + s * 0.06, y + s * 0.05, s * 0.88, s * 0.84, r * 0.8);
      FillVertical(cr, y, y + s, Lighten(base, 0.35), base);
      RoundRectPath(cr, x + s * 0.14, y + s * 0.08, s * 0.72, s * 0.12, s * 0.06);
      SetColor(cr, WithAlpha(pal::kWhite, 0.55));
      cairo_fill(cr);
      cairo_new_sub_path(cr);
      cairo_arc(cr, x + s * 0.24, y + s * 0.26, s * 0.06, 0, 2 * kPi);
      SetColor(cr, WithAlpha(pal::kWhite, 0.85));
      cairo_fill(cr);
      SymbolFill(cr, sym, x + s / 2, y + s * 0.52, s * 0.46, WithAlpha(Lighten(base, 0.8), 0.95),
                 WithAlpha(Darken(base, 0.45), 0.5));
      break;
    }
    case Skin::Glossy: {
      // glass jewel: deep gradient, bevel facets, big reflection
      RoundRectPath(cr, x, y, s, s, r * 0.6);
      SetColor(cr, Darken(base, 0.5));
      cairo_fill(cr);
      // The bright centre sits up and to the left of the outer circle's centre, as if lit from
      // there. The outer radius of 0.75 s exceeds the half diagonal of about 0.71 s, so the three
      // stops cover the whole face.
      cairo_pattern_t* p = cairo_pattern_create_radial(x + s * 0.35, y + s * 0.3, s * 0.05, x + s / 2, y + s / 2, s * 0.75);
      Rgba a = Lighten(base, 0.55), b = base, c = Darken(base, 0.35);
      cairo_pattern_add_color_stop_rgb(p, 0, a.r, a.g, a.b);
      cairo_pattern_add_color_stop_rgb(p, 0.5, b.r, b.g, b.b);
      cairo_pattern_add_color_stop_rgb(p, 1, c.r, c.g, c.b);
      RoundRectPath(cr, x + s * 0.05, y + s * 0.05, s * 0.9, s * 0.9, r * 0.5);
      cairo_set_source(cr, p);
      cairo_fill(cr);
      cairo_pattern_destroy(p);
      cairo_move_to(cr, x + s * 0.1, y + s * 0.1);
      cairo_line_to(cr, x + s * 0.9, y + s * 0.1);
      cairo_curve_to(cr, x + s * 0.6, y + s * 0.35, x + s * 0.35, y + s * 0.3, x + s * 0.1, y + s * 0.55);
      cairo_close_path(cr);
      SetColor(cr, WithAlpha(pal::kWhite, 0.45));
      cairo_fill(cr);
      SymbolPath(cr, sym, x + s / 2, y + s * 0.55, s * 0.4);
      SetColor(cr, WithAlpha(Darken(base, 0.55), 0.55));
      // Keeps the path so that the stroke below outlines the same symbol; a plain fill would clear
      // it and no light rim would appear.
      cairo_fill_preserve(cr);
      SetColor(cr, WithAlpha(pal::kWhite, 0.7));
      cairo_set_line_width(cr, s * 0.035);
      cairo_stroke(cr);
      cairo_new_sub_path(cr);
      cairo_arc(cr, x + s * 0.78, y + s * 0.78, s * 0.05, 0, 2 * kPi);
      SetColor(cr, WithAlpha(pal::kWhite, 0.6));
      cairo_fill(cr);
      break;
    }
    case Skin::Pastel: {
      Rgba soft = Lighten(base, 0.5);
      RoundRectPath(cr, x, y, s, s, s * 0.32);
      SetColor(cr, Lighten(base, 0.25));
      cairo_fill(cr);
      RoundRectPath(cr, x + s * 0.07, y + s * 0.07, s * 0.86, s * 0.86, s * 0.27);
      SetColor(cr, soft);
      cairo_fill(cr);
      for (int i = 0; i < 3; ++i) {
        cairo_new_sub_path(cr);
        // Places dots at 0.22, 0.50 and 0.78 of the width. The odd one is lifted by 0.7, so two
        // sit near the bottom (0.86) and the middle one near the top (0.16). They are one path,
        // filled once after the loop.
        cairo_arc(cr, x + s * (0.22 + 0.28 * i), y + s * 0.86 - (i % 2) * s * 0.7, s * 0.035, 0, 2 * kPi);
      }
      SetColor(cr, WithAlpha(pal::kWhite, 0.8));
      cairo_fill(cr);
      SymbolPath(cr, sym, x + s / 2, y + s / 2, s * 0.44);
      SetColor(cr, Mix(base, pal::kInk, 0.15));
      cairo_set_line_width(cr, s * 0.06);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_stroke(cr);
      break;
    }
    case Skin::Neon: {
      RoundRectPath(cr, x, y, s, s, r * 0.7);
      SetColor(cr, Hex(0x120C2A));
      cairo_fill(cr);
      Rgba glow = Lighten(base, 0.15);
      // Builds the glow from wide and faint to narrow and strong: widths 0.15, 0.10 and 0.05 of s
      // with opacities 0.16, 0.32 and 0.48. The light therefore fades away from the line, and the
      // bright line itself goes on top afterwards.
      for (int i = 3; i >= 1; --i) {
        RoundRectPath(cr, x + s * 0.12, y + s * 0.12, s * 0.76, s * 0.76, r * 0.5);
        SetColor(cr, WithAlpha(glow, 0.16 * (4 - i)));
        cairo_set_line_width(cr, s * 0.05 * i);
        cairo_stroke(cr);
      }
      RoundRectPath(cr, x + s * 0.12, y + s * 0.12, s * 0.76, s * 0.76, r * 0.5);
      SetColor(cr, Lighten(base, 0.6));
      cairo_set_line_width(cr, s * 0.04);
      cairo_stroke(cr);
      SymbolPath(cr, sym, x + s / 2, y + s / 2, s * 0.36);
      SetColor(cr, WithAlpha(glow, 0.45));
      cairo_set_line_width(cr, s * 0.09);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_stroke_preserve(cr);
      SetColor(cr, Lighten(base, 0.7));
      cairo_set_line_width(cr, s * 0.035);
      cairo_stroke(cr);
      break;
    }
    case Skin::Wood: {
      // A third of wood tone is mixed in, so the paint looks worn while the ten colours still
      // differ.
      Rgba wood = Hex(0xC98B55), paint = Mix(base, wood, 0.35);
      RoundRectPath(cr, x, y, s, s, s * 0.1);
      SetColor(cr, Hex(0x6B3E1F));
      cairo_fill(cr);
      RoundRectPath(cr, x + s * 0.06, y + s * 0.06, s * 0.88, s * 0.88, s * 0.07);
      FillVertical(cr, y, y + s, Lighten(paint, 0.15), Darken(paint, 0.1));
      cairo_save(cr);
      // The same outline is built a second time because FillVertical used up the first. As a clip
      // it cuts the grain lines, which run the full width of the block, to the inner board.
      RoundRectPath(cr, x + s * 0.06, y + s * 0.06, s * 0.88, s * 0.88, s * 0.07);
      cairo_clip(cr);
      cairo_set_line_width(cr, s * 0.025);
      SetColor(cr, WithAlpha(Hex(0x5A3316), 0.35));
      for (int i = 0; i < 5; ++i) {
        // The five lines lie at 0.15, 0.33, 0.51, 0.69 and 0.87 of the height. The first bend
        // alternates up and down by line, so the grain doesn't look like ruled lines.
        double yy = y + s * (0.15 + 0.18 * i);
        cairo_move_to(cr, x, yy);
        cairo_curve_to(cr, x + s * 0.3, yy + s * 0.05 * ((i % 2) ? 1 : -1), x + s * 0.6, yy - s * 0.04, x + s, yy + s * 0.03);
        cairo_stroke(cr);
      }
      cairo_restore(cr);
      // nail heads in the corners
      for (int i = 0; i < 4; ++i) {
        cairo_new_sub_path(cr);
        // The two lowest bits of i pick the corner: i % 2 chooses left or right and i / 2 top or
        // bottom, so 0 is top left, 1 top right, 2 bottom left and 3 bottom right.
        cairo_arc(cr, x + s * ((i % 2) ? 0.85 : 0.15), y + s * ((i / 2) ? 0.85 : 0.15), s * 0.035, 0, 2 * kPi);
      }
      SetColor(cr, Hex(0x4A2A12));
      cairo_fill(cr);
      SymbolPath(cr, sym, x + s / 2, y + s / 2, s * 0.42);
      SetColor(cr, WithAlpha(Hex(0x3D220E), 0.7));
      cairo_fill_preserve(cr);
      SetColor(cr, WithAlpha(Lighten(base, 0.6), 0.9));
      cairo_set_line_width(cr, s * 0.03);
      cairo_stroke(cr);
      break;
    }
    case Skin::Pixel:
      PixelBlock(cr, x, y, s, base, sym);
      break;
  }
}

// One index picks both colour and symbol, so a pair looks related in whatever skin is used: 4 is
// the cyan drop, and 14 is the same block again.
void Block(cairo_t* cr, double x, double y, double s, int colorIndex, Skin skin) {
  BlockWith(cr, x, y, s, BlockColor(colorIndex), BlockSymbol(colorIndex), skin);
}

// Takes the centre and radius, unlike Block with its corner and side. Pixel and Wood borrow the
// square block, Neon is drawn with lines, and both paths return early; the shaded ball below
// serves the remaining skins.
void BallBlock(cairo_t* cr, double cx, double cy, double r, int colorIndex, Skin skin) {
  Rgba base = BlockColor(colorIndex);
  Symbol sym = BlockSymbol(colorIndex);
  if (skin == Skin::Pixel || skin == Skin::Wood) {
    // these looks are square by nature; keep their character on a round cell
    cairo_save(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_clip(cr);
    // The square is slightly larger than the ball because BlockWith takes its margin off again:
    // 2.1 r less 3 percent at each side spans 0.987 r either way. The sliver left at the four
    // sides is covered by the ring drawn afterwards.
    BlockWith(cr, cx - r * 1.05, cy - r * 1.05, r * 2.1, base, sym, skin);
    cairo_restore(cr);
    cairo_new_sub_path(cr);
    // Drawn after the restore, since the clip would cut off the ring's outer edge. At radius r - 1
    // and width 2.5 it reaches from r - 2.25 to r + 0.25.
    cairo_arc(cr, cx, cy, r - 1, 0, 2 * kPi);
    SetColor(cr, skin == Skin::Wood ? Hex(0x6B3E1F) : Darken(base, 0.45));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    return;
  }
  if (skin == Skin::Neon) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r * 0.95, 0, 2 * kPi);
    SetColor(cr, Hex(0x120C2A));
    cairo_fill(cr);
    for (int i = 3; i >= 1; --i) {
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx, cy, r * 0.75, 0, 2 * kPi);
      SetColor(cr, WithAlpha(base, 0.16 * (4 - i)));
      cairo_set_line_width(cr, r * 0.1 * i);
      cairo_stroke(cr);
    }
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r * 0.75, 0, 2 * kPi);
    SetColor(cr, Lighten(base, 0.6));
    cairo_set_line_width(cr, r * 0.08);
    cairo_stroke(cr);
    SymbolPath(cr, sym, cx, cy, r * 0.8);
    SetColor(cr, Lighten(base, 0.65));
    cairo_set_line_width(cr, r * 0.07);
    cairo_stroke(cr);
    return;
  }
  bool pastel = skin == Skin::Pastel;
  Rgba b = pastel ? Lighten(base, 0.45) : base;
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r * 0.96, 0, 2 * kPi);
  SetColor(cr, pastel ? Lighten(base, 0.2) : Darken(base, 0.3));
  cairo_fill(cr);
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.35, r * 0.1, cx, cy, r * 0.9);
  // Glossy gets the stronger contrast, lighter in the middle and darker at the edge. The others
  // end in the plain tone b, which for Pastel has already been lightened.
  Rgba l = Lighten(b, skin == Skin::Glossy ? 0.7 : 0.4), d = skin == Skin::Glossy ? Darken(b, 0.25) : b;
  cairo_pattern_add_color_stop_rgb(p, 0, l.r, l.g, l.b);
  cairo_pattern_add_color_stop_rgb(p, 1, d.r, d.g, d.b);
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r * 0.84, 0, 2 * kPi);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_save(cr);
  cairo_translate(cr, cx - r * 0.32, cy - r * 0.48);
  cairo_scale(cr, 1.0, 0.55);
  cairo_arc(cr, 0, 0, r * 0.3, 0, 2 * kPi);
  // Restoring brings back the scale but not the path, which cairo doesn't save. The flattened
  // circle, 0.3 r by 0.165 r, therefore survives to be filled below. The same trick makes the
  // ellipses of buttons, eyes and mascots.
  cairo_restore(cr);
  SetColor(cr, WithAlpha(pal::kWhite, skin == Skin::Glossy ? 0.85 : 0.6));
  cairo_fill(cr);
  if (pastel) {
    SymbolPath(cr, sym, cx, cy + r * 0.05, r * 0.85);
    SetColor(cr, Mix(base, pal::kInk, 0.15));
    cairo_set_line_width(cr, r * 0.1);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  } else {
    SymbolFill(cr, sym, cx, cy + r * 0.08, r * 0.85, WithAlpha(Lighten(base, 0.8), 0.95),
               WithAlpha(Darken(base, 0.5), 0.45));
  }
}

// r runs from the centre to a corner of a hexagon standing on its point. Pixel and Neon have their
// own drawing and return early; Wood and Pastel share the shaded path below with small changes of
// tone and detail.
void HexBlock(cairo_t* cr, double cx, double cy, double r, int colorIndex, Skin skin) {
  Rgba base = BlockColor(colorIndex);
  Symbol sym = BlockSymbol(colorIndex);
  if (skin == Skin::Pixel) {
    cairo_save(cr);
    HexagonPath(cr, cx, cy, r, true);
    cairo_clip(cr);
    // The square block reaches 0.94 r to the left and right after its margin, past the hexagon's
    // flat sides at 0.866 r, so the clip and not the square forms those edges.
    BlockWith(cr, cx - r, cy - r, 2 * r, base, sym, skin);
    cairo_restore(cr);
    return;
  }
  if (skin == Skin::Neon) {
    HexagonPath(cr, cx, cy, r * 0.98, true);
    SetColor(cr, Hex(0x120C2A));
    cairo_fill(cr);
    for (int i = 3; i >= 1; --i) {
      HexagonPath(cr, cx, cy, r * 0.74, true);
      SetColor(cr, WithAlpha(base, 0.16 * (4 - i)));
      cairo_set_line_width(cr, r * 0.1 * i);
      cairo_stroke(cr);
    }
    HexagonPath(cr, cx, cy, r * 0.74, true);
    SetColor(cr, Lighten(base, 0.6));
    cairo_set_line_width(cr, r * 0.07);
    cairo_stroke(cr);
    SymbolPath(cr, sym, cx, cy, r * 0.7);
    SetColor(cr, Lighten(base, 0.65));
    cairo_set_line_width(cr, r * 0.07);
    cairo_stroke(cr);
    return;
  }
  bool wood = skin == Skin::Wood, pastel = skin == Skin::Pastel;
  // The face tone is settled once here: Pastel lightens, Wood mixes in the board colour, others
  // keep the base. The rim, gradient and facets that follow then need few special cases.
  Rgba b = pastel ? Lighten(base, 0.45) : wood ? Mix(base, Hex(0xC98B55), 0.35) : base;
  HexagonPath(cr, cx, cy, r * 0.98, true);
  SetColor(cr, wood ? Hex(0x6B3E1F) : pastel ? Lighten(base, 0.2) : Darken(base, 0.35));
  cairo_fill(cr);
  HexagonPath(cr, cx, cy, r * 0.84, true);
  FillVertical(cr, cy - r, cy + r, Lighten(b, 0.4), b);
  // facets: the upper two faces lighter, the lower darker
  if (!pastel) {
    cairo_move_to(cr, cx, cy - r * 0.84);
    // 0.727 and 0.42 are 0.84 times the cosine and sine of 30 degrees, so this point lies exactly
    // on a corner of the inner hexagon. If the 0.84 changes, these numbers must change with it or
    // the facet will leave its edge.
    cairo_line_to(cr, cx + r * 0.727, cy - r * 0.42);
    cairo_line_to(cr, cx + r * 0.4, cy - r * 0.2);
    cairo_line_to(cr, cx - r * 0.4, cy - r * 0.2);
    cairo_line_to(cr, cx - r * 0.727, cy - r * 0.42);
    cairo_close_path(cr);
    SetColor(cr, WithAlpha(pal::kWhite, skin == Skin::Glossy ? 0.5 : 0.3));
    cairo_fill(cr);
  }
  if (wood) {
    cairo_set_line_width(cr, r * 0.04);
    SetColor(cr, WithAlpha(Hex(0x5A3316), 0.35));
    // No clip is needed here, unlike on the square wood block: the lines stop at 0.6 r, inside the
    // inner hexagon even at the lowest one.
    for (int i = 0; i < 3; ++i) {
      double yy = cy - r * 0.1 + i * r * 0.28;
      cairo_move_to(cr, cx - r * 0.6, yy);
      cairo_curve_to(cr, cx - r * 0.2, yy + r * 0.06, cx + r * 0.2, yy - r * 0.06, cx + r * 0.6, yy);
      cairo_stroke(cr);
    }
  }
  if (pastel) {
    SymbolPath(cr, sym, cx, cy + r * 0.05, r * 0.75);
    SetColor(cr, Mix(base, pal::kInk, 0.15));
    cairo_set_line_width(cr, r * 0.1);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  } else {
    SymbolFill(cr, sym, cx, cy + r * 0.12, r * 0.75, WithAlpha(Lighten(base, 0.8), 0.95),
               WithAlpha(Darken(base, 0.5), 0.45));
  }
}

// Expects no unfinished path, since it starts with a plain move. It leaves round line joins on the
// context; DrawIcon undoes that with its own restore.
void GemIcon(cairo_t* cr, double cx, double cy, double size, Rgba c) {
  double h = size / 2;
  cairo_move_to(cr, cx - h * 0.9, cy - h * 0.3);
  cairo_line_to(cr, cx - h * 0.5, cy - h * 0.75);
  cairo_line_to(cr, cx + h * 0.5, cy - h * 0.75);
  cairo_line_to(cr, cx + h * 0.9, cy - h * 0.3);
  cairo_line_to(cr, cx, cy + h * 0.85);
  cairo_close_path(cr);
  SetColor(cr, Darken(c, 0.35));
  // The fill that follows covers the inner half of this stroke, so a gem of 40 gets a line of 3.2
  // of which 1.6 shows. The floor of 1.5 keeps tiny gems from losing their outline.
  cairo_set_line_width(cr, std::max(1.5, size * 0.08));
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  FillVertical(cr, cy - h, cy + h, Lighten(c, 0.35), c);
  cairo_move_to(cr, cx - h * 0.9, cy - h * 0.3);
  cairo_line_to(cr, cx + h * 0.9, cy - h * 0.3);
  // Two lines run from the upper edge to the bottom tip as one continuous stroke, which makes the
  // facets meet in a clean point.
  cairo_move_to(cr, cx - h * 0.3, cy - h * 0.3);
  cairo_line_to(cr, cx, cy + h * 0.85);
  cairo_line_to(cr, cx + h * 0.3, cy - h * 0.3);
  SetColor(cr, WithAlpha(Darken(c, 0.3), 0.6));
  cairo_set_line_width(cr, std::max(1.0, size * 0.04));
  cairo_stroke(cr);
  cairo_move_to(cr, cx - h * 0.5, cy - h * 0.3);
  cairo_line_to(cr, cx - h * 0.35, cy - h * 0.7);
  cairo_line_to(cr, cx - h * 0.05, cy - h * 0.7);
  cairo_line_to(cr, cx - h * 0.2, cy - h * 0.3);
  cairo_close_path(cr);
  SetColor(cr, WithAlpha(pal::kWhite, 0.7));
  cairo_fill(cr);
}

// ---------------------------------------------------------------- icons

static void ArrowPath(cairo_t* cr, double cx, double cy, double s, double angle) {
  // The arrow is described pointing right and then turned. Positive angles turn clockwise on
  // screen, so pi / 2 points down and -pi / 2 up. Moving before turning keeps it turning about its
  // own centre. Just the path is left behind, so several arrows can share one fill.
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  double h = s / 2;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, h * 0.85, 0);
  cairo_line_to(cr, h * 0.05, -h * 0.75);
  cairo_line_to(cr, h * 0.05, -h * 0.3);
  cairo_line_to(cr, -h * 0.8, -h * 0.3);
  cairo_line_to(cr, -h * 0.8, h * 0.3);
  cairo_line_to(cr, h * 0.05, h * 0.3);
  cairo_line_to(cr, h * 0.05, h * 0.75);
  cairo_close_path(cr);
  cairo_restore(cr);
}

// A V pointing down: w is half its width and t its thickness measured straight down, not across
// the arm. Its full height is 0.9 w + t.
static void ChevronPath(cairo_t* cr, double cx, double cy, double w, double t) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx - w, cy - w * 0.45);
  cairo_line_to(cr, cx, cy + w * 0.45);
  cairo_line_to(cr, cx + w, cy - w * 0.45);
  cairo_line_to(cr, cx + w, cy - w * 0.45 + t);
  cairo_line_to(cr, cx, cy + w * 0.45 + t);
  cairo_line_to(cr, cx - w, cy - w * 0.45 + t);
  cairo_close_path(cr);
}

// Rotation arrow: an arc over the top with a big head on the leading side,
// so clockwise (head on the right) and counter-clockwise (head on the left)
// are mirror images that read apart even at thumb size.
static void RotArc(cairo_t* cr, double cx, double cy, double s, bool cw, Rgba c) {
  const double r = s * 0.30, t = s * 0.13, oy = cy + s * 0.06;
  // clockwise: tail low on the left, over the top, head at the right
  const double tail = kPi * 0.80, head = kPi * 2.08;
  cairo_save(cr);
  cairo_translate(cr, cx, oy);
  // Flipping x after moving to the centre mirrors the arrow in place, and everything below is
  // drawn once for both directions. Before the move it would throw the arrow to the other side of
  // the canvas.
  if (!cw) cairo_scale(cr, -1, 1);
  cairo_set_line_width(cr, t);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_new_sub_path(cr);
  // The line stops short of the head angle, so its round cap stays hidden under the triangle
  // instead of sticking out past the tip.
  cairo_arc(cr, 0, 0, r, tail, head - 0.28);
  SetColor(cr, c);
  cairo_stroke(cr);
  double ex = r * std::cos(head - 0.36), ey = r * std::sin(head - 0.36);
  cairo_translate(cr, ex, ey);
  // Adding a quarter turn to the position on the circle gives the direction of travel there, so
  // the triangle points along the arc. Its tip lies 2.1 line widths ahead and its base half a
  // width behind.
  cairo_rotate(cr, head - 0.36 + kPi / 2);
  cairo_move_to(cr, t * 2.1, 0);
  cairo_line_to(cr, -t * 0.5, -t * 1.75);
  cairo_line_to(cr, -t * 0.5, t * 1.75);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

void DrawIcon(cairo_t* cr, Icon icon, double cx, double cy, double size, Rgba c) {
  const double s = size, h = size / 2;
  // Icons change the cap, join and fill rule freely; the restore at the end undoes that for the
  // caller. The path isn't covered by it, so each step has to end with a fill, a stroke or a
  // helper that does so.
  cairo_save(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  SetColor(cr, c);
  // Both helpers set the colour anew, since an earlier step may have left another source on the
  // context.
  auto fill = [&]() { SetColor(cr, c); cairo_fill(cr); };
  auto stroke = [&](double w) { SetColor(cr, c); cairo_set_line_width(cr, w); cairo_stroke(cr); };
  switch (icon) {
    case Icon::Left: ArrowPath(cr, cx, cy, s, kPi); fill(); break;
    case Icon::Right: ArrowPath(cr, cx, cy, s, 0); fill(); break;
    case Icon::Up: ArrowPath(cr, cx, cy, s, -kPi / 2); fill(); break;
    case Icon::Down: ArrowPath(cr, cx, cy, s, kPi / 2); fill(); break;
    case Icon::SoftDrop: ChevronPath(cr, cx, cy - s * 0.05, h * 0.75, s * 0.22); fill(); break;
    case Icon::HardDrop:
      ChevronPath(cr, cx, cy - s * 0.28, h * 0.7, s * 0.18);
      ChevronPath(cr, cx, cy + s * 0.02, h * 0.7, s * 0.18);
      fill();
      cairo_rectangle(cr, cx - h * 0.75, cy + s * 0.3, h * 1.5, s * 0.1);
      fill();
      break;
    case Icon::RotateCw: RotArc(cr, cx, cy, s, true, c); break;
    case Icon::RotateCcw: RotArc(cr, cx, cy, s, false, c); break;
    case Icon::Hold:
      RoundRectPath(cr, cx - h * 0.75, cy - h * 0.55, h * 1.5, h * 1.3, s * 0.08);
      stroke(s * 0.09);
      cairo_rectangle(cr, cx - h * 0.5, cy - h * 0.85, h, h * 0.3);
      fill();
      // Three small squares in a row and a fourth under the middle one form a T piece. The pitch
      // of 0.3 h against a width of 0.27 h leaves a thin gap between them.
      for (int i = 0; i < 3; ++i) cairo_rectangle(cr, cx - h * 0.45 + i * h * 0.3, cy - h * 0.05, h * 0.27, h * 0.27);
      cairo_rectangle(cr, cx - h * 0.15, cy + h * 0.25, h * 0.27, h * 0.27);
      fill();
      break;
    case Icon::Pause:
      RoundRectPath(cr, cx - h * 0.6, cy - h * 0.7, h * 0.4, h * 1.4, s * 0.05);
      RoundRectPath(cr, cx + h * 0.2, cy - h * 0.7, h * 0.4, h * 1.4, s * 0.05);
      fill();
      break;
    case Icon::Play:
      cairo_move_to(cr, cx - h * 0.5, cy - h * 0.75);
      cairo_line_to(cr, cx + h * 0.75, cy);
      cairo_line_to(cr, cx - h * 0.5, cy + h * 0.75);
      cairo_close_path(cr);
      fill();
      break;
    case Icon::Next:
      for (int i = 0; i < 2; ++i) {
        // The pitch equals the width of a triangle, 0.6 h, so the tip of the first touches the
        // back of the second at 0.05 h right of the centre.
        double ox = cx - h * 0.55 + i * h * 0.6;
        cairo_move_to(cr, ox, cy - h * 0.65);
        cairo_line_to(cr, ox + h * 0.6, cy);
        cairo_line_to(cr, ox, cy + h * 0.65);
        cairo_close_path(cr);
      }
      fill();
      break;
    case Icon::Back:
      cairo_move_to(cr, cx + h * 0.3, cy - h * 0.7);
      cairo_line_to(cr, cx - h * 0.4, cy);
      cairo_line_to(cr, cx + h * 0.3, cy + h * 0.7);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      stroke(s * 0.16);
      break;
    case Icon::Gear: {
      cairo_new_sub_path(cr);
      for (int i = 0; i < 16; ++i) {
        // Sixteen arcs of an eighth of pi each alternate between 0.85 h and 0.62 h, which gives
        // eight teeth. Cairo's joining lines between the arcs become the sides of the teeth.
        double a0 = i * kPi / 8, r = (i % 2) ? h * 0.62 : h * 0.85;
        cairo_arc(cr, cx, cy, r, a0 - kPi / 16, a0 + kPi / 16);
      }
      cairo_close_path(cr);
      cairo_new_sub_path(cr);
      cairo_arc_negative(cr, cx, cy, h * 0.28, 2 * kPi, 0);
      // With this rule the axle circle, lying inside the wheel, counts twice and is left open. The
      // rule is put back right after the fill so later fills behave as usual.
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
      fill();
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
      break;
    }
    case Icon::Close:
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_move_to(cr, cx - h * 0.55, cy - h * 0.55);
      cairo_line_to(cr, cx + h * 0.55, cy + h * 0.55);
      cairo_move_to(cr, cx + h * 0.55, cy - h * 0.55);
      cairo_line_to(cr, cx - h * 0.55, cy + h * 0.55);
      stroke(s * 0.17);
      break;
    case Icon::Check:
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_move_to(cr, cx - h * 0.65, cy);
      cairo_line_to(cr, cx - h * 0.15, cy + h * 0.5);
      cairo_line_to(cr, cx + h * 0.7, cy - h * 0.55);
      stroke(s * 0.17);
      break;
    // Same arrow as Cycle, one tenth larger.
    case Icon::Retry: RotArc(cr, cx, cy, s * 1.1, true, c); break;
    case Icon::Cycle:
      RotArc(cr, cx, cy, s, true, c);
      break;
    case Icon::Home:
      cairo_move_to(cr, cx, cy - h * 0.85);
      cairo_line_to(cr, cx + h * 0.85, cy - h * 0.05);
      cairo_line_to(cr, cx + h * 0.6, cy - h * 0.05);
      cairo_line_to(cr, cx + h * 0.6, cy + h * 0.75);
      cairo_line_to(cr, cx + h * 0.15, cy + h * 0.75);
      cairo_line_to(cr, cx + h * 0.15, cy + h * 0.25);
      cairo_line_to(cr, cx - h * 0.15, cy + h * 0.25);
      cairo_line_to(cr, cx - h * 0.15, cy + h * 0.75);
      cairo_line_to(cr, cx - h * 0.6, cy + h * 0.75);
      cairo_line_to(cr, cx - h * 0.6, cy - h * 0.05);
      cairo_line_to(cr, cx - h * 0.85, cy - h * 0.05);
      cairo_close_path(cr);
      fill();
      break;
    case Icon::Star: StarPath(cr, cx, cy + h * 0.05, h * 0.9, h * 0.42); fill(); break;
    case Icon::Heart: HeartPath(cr, cx, cy + h * 0.05, s * 0.85); fill(); break;
    case Icon::Music:
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx - h * 0.4, cy + h * 0.5, h * 0.25, 0, 2 * kPi);
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx + h * 0.45, cy + h * 0.35, h * 0.25, 0, 2 * kPi);
      fill();
      cairo_move_to(cr, cx - h * 0.18, cy + h * 0.5);
      cairo_line_to(cr, cx - h * 0.18, cy - h * 0.55);
      cairo_line_to(cr, cx + h * 0.67, cy - h * 0.75);
      cairo_line_to(cr, cx + h * 0.67, cy + h * 0.35);
      stroke(s * 0.09);
      cairo_move_to(cr, cx - h * 0.18, cy - h * 0.3);
      cairo_line_to(cr, cx + h * 0.67, cy - h * 0.5);
      stroke(s * 0.12);
      break;
    case Icon::Speaker:
    // Both icons share the speaker body; what differs is added after the fill: two sound waves
    // opening about 46 degrees either way, or a cross.
    case Icon::Mute:
      cairo_move_to(cr, cx - h * 0.8, cy - h * 0.3);
      cairo_line_to(cr, cx - h * 0.4, cy - h * 0.3);
      cairo_line_to(cr, cx + h * 0.05, cy - h * 0.75);
      cairo_line_to(cr, cx + h * 0.05, cy + h * 0.75);
      cairo_line_to(cr, cx - h * 0.4, cy + h * 0.3);
      cairo_line_to(cr, cx - h * 0.8, cy + h * 0.3);
      cairo_close_path(cr);
      fill();
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      if (icon == Icon::Speaker) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + h * 0.05, cy, h * 0.45, -0.8, 0.8);
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + h * 0.05, cy, h * 0.8, -0.8, 0.8);
        stroke(s * 0.08);
      } else {
        cairo_move_to(cr, cx + h * 0.3, cy - h * 0.35);
        cairo_line_to(cr, cx + h * 0.85, cy + h * 0.35);
        cairo_move_to(cr, cx + h * 0.85, cy - h * 0.35);
        cairo_line_to(cr, cx + h * 0.3, cy + h * 0.35);
        stroke(s * 0.1);
      }
      break;
    case Icon::Hand:
      // an open palm: four fingers and a thumb
      for (int i = 0; i < 4; ++i)
        RoundRectPath(cr, cx - h * 0.55 + i * h * 0.3, cy - h * (0.75 - (i == 0 || i == 3 ? 0.12 : 0)), h * 0.24,
                      h * 0.9, h * 0.12);
      // The fingers end at 0.15 h or a little lower and the palm begins at -0.1 h, so they
      // overlap. As one path they fill once, and a translucent colour doesn't get darker where
      // they meet.
      RoundRectPath(cr, cx - h * 0.6, cy - h * 0.1, h * 1.15, h * 0.85, h * 0.3);
      fill();
      cairo_save(cr);
      cairo_translate(cr, cx - h * 0.62, cy + h * 0.05);
      cairo_rotate(cr, -0.7);
      RoundRectPath(cr, -h * 0.12, -h * 0.5, h * 0.24, h * 0.6, h * 0.12);
      cairo_restore(cr);
      fill();
      break;
    case Icon::Move:
      // Each quarter turn gives both the place and the direction, so the arrows point away from
      // the centre. The two bars filled afterwards join them into a cross.
      for (int i = 0; i < 4; ++i) ArrowPath(cr, cx + h * 0.45 * std::cos(i * kPi / 2), cy + h * 0.45 * std::sin(i * kPi / 2), s * 0.5, i * kPi / 2);
      fill();
      cairo_rectangle(cr, cx - h * 0.1, cy - h * 0.5, h * 0.2, h);
      cairo_rectangle(cr, cx - h * 0.5, cy - h * 0.1, h, h * 0.2);
      fill();
      break;
    case Icon::Resize:
      ArrowPath(cr, cx + h * 0.35, cy - h * 0.35, s * 0.55, -kPi / 4);
      ArrowPath(cr, cx - h * 0.35, cy + h * 0.35, s * 0.55, kPi * 0.75);
      fill();
      cairo_move_to(cr, cx - h * 0.3, cy + h * 0.3);
      cairo_line_to(cr, cx + h * 0.3, cy - h * 0.3);
      stroke(s * 0.12);
      break;
    case Icon::Save:
      RoundRectPath(cr, cx - h * 0.75, cy - h * 0.75, h * 1.5, h * 1.5, s * 0.08);
      fill();
      SetColor(cr, WithAlpha(Darken(c, 0.5), 0.8));
      cairo_rectangle(cr, cx - h * 0.45, cy - h * 0.75, h * 0.9, h * 0.5);
      // Uses cairo_fill directly: the local fill helper would put the icon colour back and the
      // darker label and shutter would vanish into the body.
      cairo_fill(cr);
      cairo_rectangle(cr, cx - h * 0.5, cy + h * 0.1, h, h * 0.5);
      cairo_fill(cr);
      break;
    // Ignores the colour passed in and comes out cyan, so the dark offset copy that Button draws
    // under its icons is cyan here as well.
    case Icon::Gem: GemIcon(cr, cx, cy, s, pal::kCyan); break;
    case Icon::Lock:
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx, cy - h * 0.2, h * 0.42, kPi, 2 * kPi);
      stroke(s * 0.12);
      // The body goes on after the shackle and covers its two ends, which stop at the body's top
      // edge.
      RoundRectPath(cr, cx - h * 0.65, cy - h * 0.2, h * 1.3, h * 1.0, s * 0.08);
      fill();
      break;
    case Icon::Bomb:
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx - h * 0.1, cy + h * 0.15, h * 0.62, 0, 2 * kPi);
      fill();
      cairo_move_to(cr, cx + h * 0.3, cy - h * 0.35);
      cairo_curve_to(cr, cx + h * 0.5, cy - h * 0.7, cx + h * 0.7, cy - h * 0.5, cx + h * 0.75, cy - h * 0.8);
      stroke(s * 0.07);
      StarPath(cr, cx + h * 0.78, cy - h * 0.82, h * 0.25, h * 0.1, 6);
      SetColor(cr, pal::kYellow);
      cairo_fill(cr);
      break;
    case Icon::Cart:
      cairo_move_to(cr, cx - h * 0.9, cy - h * 0.6);
      cairo_line_to(cr, cx - h * 0.6, cy - h * 0.6);
      cairo_line_to(cr, cx - h * 0.35, cy + h * 0.3);
      cairo_line_to(cr, cx + h * 0.65, cy + h * 0.3);
      cairo_line_to(cr, cx + h * 0.85, cy - h * 0.35);
      cairo_line_to(cr, cx - h * 0.52, cy - h * 0.35);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      stroke(s * 0.1);
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx - h * 0.25, cy + h * 0.65, h * 0.15, 0, 2 * kPi);
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx + h * 0.5, cy + h * 0.65, h * 0.15, 0, 2 * kPi);
      fill();
      break;
    case Icon::Trophy:
      cairo_move_to(cr, cx - h * 0.55, cy - h * 0.75);
      cairo_line_to(cr, cx + h * 0.55, cy - h * 0.75);
      cairo_curve_to(cr, cx + h * 0.55, cy + h * 0.1, cx + h * 0.2, cy + h * 0.2, cx + h * 0.1, cy + h * 0.3);
      cairo_line_to(cr, cx + h * 0.1, cy + h * 0.5);
      cairo_line_to(cr, cx + h * 0.4, cy + h * 0.75);
      cairo_line_to(cr, cx - h * 0.4, cy + h * 0.75);
      cairo_line_to(cr, cx - h * 0.1, cy + h * 0.5);
      cairo_line_to(cr, cx - h * 0.1, cy + h * 0.3);
      cairo_curve_to(cr, cx - h * 0.2, cy + h * 0.2, cx - h * 0.55, cy + h * 0.1, cx - h * 0.55, cy - h * 0.75);
      cairo_close_path(cr);
      fill();
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx - h * 0.55, cy - h * 0.35, h * 0.28, kPi * 0.5, kPi * 1.5);
      cairo_new_sub_path(cr);
      // The left handle runs clockwise and this one backwards, so both start at the bottom and
      // bulge outwards from the cup.
      cairo_arc_negative(cr, cx + h * 0.55, cy - h * 0.35, h * 0.28, kPi * 0.5, -kPi * 0.5);
      stroke(s * 0.08);
      break;
    case Icon::Video:
      RoundRectPath(cr, cx - h * 0.85, cy - h * 0.5, h * 1.2, h, s * 0.08);
      fill();
      cairo_move_to(cr, cx + h * 0.4, cy - h * 0.1);
      cairo_line_to(cr, cx + h * 0.9, cy - h * 0.45);
      cairo_line_to(cr, cx + h * 0.9, cy + h * 0.45);
      cairo_line_to(cr, cx + h * 0.4, cy + h * 0.1);
      cairo_close_path(cr);
      fill();
      break;
    case Icon::Swap:
      ArrowPath(cr, cx + h * 0.1, cy - h * 0.35, s * 0.75, 0);
      ArrowPath(cr, cx - h * 0.1, cy + h * 0.35, s * 0.75, kPi);
      fill();
      break;
    case Icon::Throw:
      ArrowPath(cr, cx, cy - h * 0.15, s * 0.85, -kPi / 2);
      fill();
      cairo_rectangle(cr, cx - h * 0.75, cy + h * 0.55, h * 1.5, h * 0.2);
      fill();
      break;
    case Icon::Pull:
      ArrowPath(cr, cx, cy + h * 0.15, s * 0.85, kPi / 2);
      fill();
      cairo_rectangle(cr, cx - h * 0.75, cy - h * 0.75, h * 1.5, h * 0.2);
      fill();
      break;
    case Icon::Hammer:
      cairo_save(cr);
      cairo_translate(cr, cx, cy);
      // Handle and head are both described in the turned frame, so they tilt as one about the
      // icon's centre.
      cairo_rotate(cr, -0.6);
      RoundRectPath(cr, -h * 0.1, -h * 0.3, h * 0.2, h * 1.15, h * 0.08);
      RoundRectPath(cr, -h * 0.55, -h * 0.75, h * 1.1, h * 0.5, h * 0.1);
      cairo_restore(cr);
      fill();
      break;
    case Icon::Trash:
      RoundRectPath(cr, cx - h * 0.55, cy - h * 0.4, h * 1.1, h * 1.2, s * 0.06);
      fill();
      cairo_rectangle(cr, cx - h * 0.75, cy - h * 0.65, h * 1.5, h * 0.17);
      cairo_rectangle(cr, cx - h * 0.2, cy - h * 0.82, h * 0.4, h * 0.2);
      fill();
      break;
    case Icon::Lines:
      for (int i = 0; i < 3; ++i) RoundRectPath(cr, cx - h * 0.8, cy - h * 0.65 + i * h * 0.5, h * 1.6, h * 0.32, h * 0.08);
      fill();
      break;
    case Icon::Score:
      Text(cr, "P", cx, cy, s * 0.9, c);
      break;
    case Icon::Clock:
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx, cy, h * 0.78, 0, 2 * kPi);
      stroke(s * 0.1);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_move_to(cr, cx, cy - h * 0.5);
      cairo_line_to(cr, cx, cy);
      cairo_line_to(cr, cx + h * 0.35, cy + h * 0.2);
      stroke(s * 0.1);
      break;
    case Icon::Versus:
      Text(cr, "VS", cx, cy, s * 0.62, c);
      break;
    case Icon::Question:
      Text(cr, "?", cx, cy, s * 0.95, c);
      break;
    case Icon::Crown:
      cairo_move_to(cr, cx - h * 0.85, cy + h * 0.6);
      cairo_line_to(cr, cx - h * 0.85, cy - h * 0.45);
      cairo_line_to(cr, cx - h * 0.4, cy);
      cairo_line_to(cr, cx, cy - h * 0.7);
      cairo_line_to(cr, cx + h * 0.4, cy);
      cairo_line_to(cr, cx + h * 0.85, cy - h * 0.45);
      cairo_line_to(cr, cx + h * 0.85, cy + h * 0.6);
      cairo_close_path(cr);
      fill();
      break;
    case Icon::Flag:
      cairo_rectangle(cr, cx - h * 0.65, cy - h * 0.8, h * 0.14, h * 1.6);
      fill();
      cairo_move_to(cr, cx - h * 0.5, cy - h * 0.8);
      cairo_curve_to(cr, cx, cy - h * 1.0, cx + h * 0.2, cy - h * 0.5, cx + h * 0.8, cy - h * 0.7);
      cairo_line_to(cr, cx + h * 0.8, cy);
      cairo_curve_to(cr, cx + h * 0.2, cy + h * 0.2, cx, cy - h * 0.3, cx - h * 0.5, cy - h * 0.1);
      cairo_close_path(cr);
      fill();
      break;
    case Icon::Fire:
      cairo_move_to(cr, cx, cy - h * 0.9);
      cairo_curve_to(cr, cx + h * 0.2, cy - h * 0.4, cx + h * 0.8, cy - h * 0.1, cx + h * 0.7, cy + h * 0.35);
      cairo_arc(cr, cx, cy + h * 0.3, h * 0.7, 0, kPi);
      cairo_curve_to(cr, cx - h * 0.8, cy - h * 0.1, cx - h * 0.3, cy - h * 0.3, cx, cy - h * 0.9);
      cairo_close_path(cr);
      fill();
      break;
  }
  cairo_restore(cr);
}

// ---------------------------------------------------------------- text

static void UseFont(cairo_t* cr, double size) {
  // Font settings are part of the state that save and restore cover, so TextWidth and Text call
  // this between the two. Another face would also shift the vertical centring in Text, whose
  // factor is fitted to this one.
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, size);
  cairo_font_options_t* o = cairo_font_options_create();
  cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
  // With hinted metrics off, widths grow evenly with the size. TextFit depends on this: it
  // measures once and scales by the ratio without measuring again.
  cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr, o);
  cairo_font_options_destroy(o);
}

double TextWidth(cairo_t* cr, const std::string& s, double size) {
  cairo_save(cr);
  UseFont(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, s.c_str(), &e);
  cairo_restore(cr);
  // This is the advance, not the extent of the ink, so spaces at the ends count and an outline
  // isn't included.
  return e.x_advance;
}

void Text(cairo_t* cr, const std::string& s, double x, double y, double size, Rgba fill, Align align, Rgba outline,
          double outlineWidth) {
  if (s.empty()) return;
  cairo_save(cr);
  UseFont(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, s.c_str(), &e);
  double left = align == Align::Left ? x : align == Align::Right ? x - e.x_advance : x - e.x_advance / 2;
  // y is the middle of the capitals, not the baseline: at size 100 the baseline lies at y + 36.5
  // and capitals reach up to about y - 36.5. Letters with tails hang below that.
  double base = y + size * 0.365;  // half the cap height of DejaVu Sans Bold
  // Drops any path left over from the caller, which would otherwise be outlined and filled
  // together with the letters.
  cairo_new_path(cr);
  cairo_move_to(cr, left, base);
  cairo_text_path(cr, s.c_str());
  if (outlineWidth > 0 && outline.a > 0) {
    SetColor(cr, outline);
    // Doubled because a stroke lies half inside the letter, and that half is covered by the fill
    // after it. What remains visible outside is outlineWidth.
    cairo_set_line_width(cr, outlineWidth * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
  }
  SetColor(cr, fill);
  cairo_fill(cr);
  cairo_restore(cr);
}

void TextFit(cairo_t* cr, const std::string& s, double x, double y, double size, double maxWidth, Rgba fill,
             Align align, Rgba outline, double outlineWidth) {
  double w = TextWidth(cr, s, size);
  if (w > maxWidth && w > 0) {
    // Text is made smaller but not larger. A width of 200 in a space of 150 gives k = 0.75, so
    // size 40 becomes 30 and an outline of 4 becomes 3. Below k = 0.6 the outline stops following,
    // which keeps it visible on very small text.
    double k = maxWidth / w;
    size *= k;
    outlineWidth *= std::max(0.6, k);
  }
  Text(cr, s, x, y, size, fill, align, outline, outlineWidth);
}

void Digit(cairo_t* cr, const std::string& d, double w, double h, Rgba fill, Rgba outline, double outlineWidth) {
  // Zero or less means a standard outline of 8 percent of the height, at least 1.5: a digit cell
  // 50 high gets 4. It has to be known before fitting, because it takes its share of the width at
  // both sides.
  if (outlineWidth <= 0) outlineWidth = std::max(1.5, h * 0.08);
  double size = h * 1.02;
  double tw = TextWidth(cr, d, size);
  double maxW = w - 2 * outlineWidth;
  if (tw > maxW) size *= maxW / tw;
  // lighter top half for a candy feel
  cairo_save(cr);
  Text(cr, d, w / 2, h / 2, size, fill, Align::Center, outline, outlineWidth);
  // The digit is drawn twice at the same place: first whole, then in a lighter, translucent tone
  // limited to the upper 45 percent of the cell. The cell's corner is taken to be the origin, so
  // the caller moves the context there.
  cairo_rectangle(cr, 0, 0, w, h * 0.45);
  cairo_clip(cr);
  Text(cr, d, w / 2, h / 2, size, WithAlpha(Lighten(fill, 0.45), 0.6));
  cairo_restore(cr);
}

// ---------------------------------------------------------------- widgets

void Button(cairo_t* cr, double x, double y, double w, double h, const ButtonLook& look) {
  Rgba base = look.dimmed ? Mix(look.base, pal::kGrey, 0.65) : look.base;
  double lip = look.pressed ? h * 0.03 : h * 0.08;
  double r = look.round ? std::min(w, h) / 2 : std::min(h * 0.32, 28.0);
  // The face gives up the lip height and a margin of 2. At height 100 a raised button has a lip of
  // 8 and a face from 2 to 90; a pressed one has a lip of 3 and a face from 5 to 98, so it seems
  // to sink.
  double bx = x + 2, bw = w - 4, bh = h - lip - 4, by = y + (look.pressed ? lip : 0) + 2;
  if (look.pressed) base = Darken(base, 0.12);
  // Builds the outline for a given top and height; left edge and width stay fixed. Shadow, side,
  // face, clip and rim use it, so they agree in form. A round button is a unit circle stretched to
  // the box, so an oblong box gives an ellipse.
  auto shape = [&](double yy, double hh) {
    if (look.round) {
      cairo_new_sub_path(cr);
      cairo_save(cr);
      cairo_translate(cr, bx + bw / 2, yy + hh / 2);
      cairo_scale(cr, bw / 2, hh / 2);
      cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
      cairo_restore(cr);
    } else {
      RoundRectPath(cr, bx, yy, bw, hh, r);
    }
  };
  shape(y + lip + 2 + (look.pressed ? 0 : 0), h - lip - 4 + (look.pressed ? 0 : 0));
  shape(by + lip, bh);
  // Both outlines above are in one path and filled once, so the translucent shadow doesn't double
  // up where they overlap.
  SetColor(cr, WithAlpha(pal::kShadow, 0.45));
  cairo_fill(cr);
  // The darker side lies between shadow and face, slightly lower than the face. The painting order
  // from back to front is what makes the lip visible.
  shape(by + lip * 0.6, bh);
  SetColor(cr, Darken(base, 0.32));
  cairo_fill(cr);
  shape(by, bh);
  FillVertical(cr, by, by + bh, Lighten(base, 0.3), base);
  // gloss band and rim
  cairo_save(cr);
  shape(by, bh);
  // The gloss band is a plain rounded bar that can cross the curved edge of a round button; the
  // clip trims it to the face.
  cairo_clip(cr);
  RoundRectPath(cr, bx + bw * 0.08, by + bh * 0.07, bw * 0.84, bh * 0.36, r * 0.7);
  SetColor(cr, WithAlpha(pal::kWhite, 0.28));
  cairo_fill(cr);
  cairo_restore(cr);
  // Moved in by 1 at top and bottom so the stroke, 2 wide, stays on the face there.
  shape(by + 1, bh - 2);
  SetColor(cr, WithAlpha(Darken(base, 0.4), 0.8));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);

  double cy = by + bh / 2;
  Rgba ink = pal::kWhite, rim = Darken(base, 0.45);
  double iconSize = std::min(bh * 0.62, bw * 0.62);
  if (look.hasIcon && look.label.empty()) {
    // A dark copy 2 lower is drawn first and acts as the shadow of the white icon.
    DrawIcon(cr, look.icon, bx + bw / 2, cy + 2, iconSize, WithAlpha(rim, 0.55));
    DrawIcon(cr, look.icon, bx + bw / 2, cy, iconSize, ink);
  } else if (!look.label.empty()) {
    double ts = bh * 0.42, left = bx + bw * 0.08, right = bx + bw - bw * 0.08;
    if (look.hasIcon) {
      double is = std::min(bh * 0.56, bw * 0.3);
      double ix = bx + bw * 0.08 + is / 2;
      DrawIcon(cr, look.icon, ix, cy + 2, is, WithAlpha(rim, 0.55));
      DrawIcon(cr, look.icon, ix, cy, is, ink);
      // With an icon the text gets the rest of the row. On a face 200 x 60 the icon is 33.6 wide
      // and begins at 16, the text starts at 57.6 and ends at 184, and it is centred between those
      // two rather than on the button.
      left = ix + is / 2 + bw * 0.04;
    }
    TextFit(cr, look.label, (left + right) / 2, cy, ts, right - left, ink, Align::Center, rim, std::max(1.5, ts * 0.1));
  }
}

void Ribbon(cairo_t* cr, double x, double y, double w, double h, Rgba c, const std::string& text, double textSize) {
  double tail = h * 0.45;
  for (int side = 0; side < 2; ++side) {
    // The folded ends are drawn before the band, which starts one tail width in and hides the
    // inner part of them. At height 40 a tail is 18, an end piece 28.8 wide, and 10.8 of it is
    // covered. The ends also hang down to 1.1 h, below the given height.
    double ex = side ? x + w - tail * 1.6 : x;
    cairo_move_to(cr, ex, y + h * 0.25);
    cairo_line_to(cr, ex + tail * 1.6, y + h * 0.25);
    cairo_line_to(cr, ex + tail * 1.6, y + h * 1.1);
    cairo_line_to(cr, ex, y + h * 1.1);
    // The notch lies 0.7 of a tail in from the outer edge on both sides; the right end has to
    // count from its own left edge, hence 1.6 - 0.7.
    cairo_line_to(cr, ex + (side ? tail * 1.6 - tail * 0.7 : tail * 0.7), y + h * 0.68);
    cairo_close_path(cr);
    SetColor(cr, Darken(c, 0.3));
    cairo_fill(cr);
  }
  RoundRectPath(cr, x + tail, y, w - 2 * tail, h * 0.9, h * 0.15);
  SetColor(cr, Darken(c, 0.35));
  cairo_fill(cr);
  RoundRectPath(cr, x + tail, y, w - 2 * tail, h * 0.84, h * 0.15);
  FillVertical(cr, y, y + h, Lighten(c, 0.3), c);
  if (!text.empty())
    TextFit(cr, text, x + w / 2, y + h * 0.42, textSize, w - 2 * tail - 20, pal::kWhite, Align::Center, Darken(c, 0.5),
            textSize * 0.09);
}

void StarShape(cairo_t* cr, double cx, double cy, double r, Rgba fill, Rgba outline, double outlineWidth) {
  StarPath(cr, cx, cy + r * 0.05, r, r * 0.48);
  SetColor(cr, outline);
  cairo_set_line_width(cr, outlineWidth * 2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The stroke comes first and the gradient covers its inner half, so outlineWidth is what shows
  // outside the star. Preserving the path lets FillVertical fill the same star.
  cairo_stroke_preserve(cr);
  FillVertical(cr, cy - r, cy + r, Lighten(fill, 0.35), fill);
  StarPath(cr, cx - r * 0.12, cy - r * 0.12, r * 0.35, r * 0.17);
  SetColor(cr, WithAlpha(pal::kWhite, 0.55));
  cairo_fill(cr);
}

void Gauge(cairo_t* cr, double x, double y, double w, double h, double part, Rgba fill, Rgba back) {
  RoundRectPath(cr, x, y, w, h, h / 2);
  SetColor(cr, back);
  cairo_fill(cr);
  part = Clamp01(part);
  if (part > 0) {
    // The bar is at least as long as it is high, or its round ends would collapse. In a 200 x 24
    // gauge a part of 0.05 would be 9.8 long and is drawn as 20, so shares up to about 0.1 look
    // the same. Zero draws no bar.
    RoundRectPath(cr, x + 2, y + 2, std::max(h - 4, (w - 4) * part), h - 4, (h - 4) / 2);
    FillVertical(cr, y, y + h, Lighten(fill, 0.35), fill);
  }
}

// ---------------------------------------------------------------- characters

Rgba PartnerColor(int who) {
  static const Rgba* kC[5] = {&pal::kRed, &pal::kGreen, &pal::kCyan, &pal::kPurple, &pal::kOrange};
  // Wraps like BlockColor but by five. Order matters: this table, the names and the cases in
  // Partner describe the same figure by the same number.
  return *kC[((who % 5) + 5) % 5];
}

const char* PartnerName(int who) {
  static const char* kN[5] = {"TETRA", "PUFF", "HEXY", "MAGI", "CUBO"};
  // Returns a string literal, so the caller must neither change nor free it.
  return kN[((who % 5) + 5) % 5];
}

static void Face(cairo_t* cr, double cx, double cy, double s, Mood mood) {
  // s is the size of the whole figure, not of the face. The spacing of eyes, cheeks and mouth all
  // derives from it, and cy is the line the face hangs on, moved by Partner to suit each body.
  double ex = s * 0.17, ey = -s * 0.02, er = s * 0.085;
  for (int side = -1; side <= 1; side += 2) {
    double x = cx + side * ex, y = cy + ey;
    if (mood == Mood::Hurt || (mood == Mood::Wink && side == 1)) {
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      if (mood == Mood::Hurt) {
        cairo_move_to(cr, x - er, y - er * 0.8);
        cairo_line_to(cr, x + er * 0.6, y);
        cairo_line_to(cr, x - er, y + er * 0.8);
        if (side == 1) {
          // The left eye's shape was already laid down for this side as well; it is thrown away
          // here and replaced by its mirror image, so the two eyes read as > <.
          cairo_new_path(cr);
          cairo_move_to(cr, x + er, y - er * 0.8);
          cairo_line_to(cr, x - er * 0.6, y);
          cairo_line_to(cr, x + er, y + er * 0.8);
        }
      } else {
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y + er * 0.3, er, kPi * 1.1, kPi * 1.9);
      }
      SetColor(cr, pal::kInk);
      cairo_set_line_width(cr, s * 0.035);
      cairo_stroke(cr);
      // A closed eye is finished here, so the pupil and its light spot below are skipped for this
      // side. A wink does this to the right eye on screen and leaves the other open.
      continue;
    }
    double hr = mood == Mood::Surprised ? er * 1.2 : er;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, 0.85, 1.1);
    cairo_arc(cr, 0, 0, hr, 0, 2 * kPi);
    cairo_restore(cr);
    SetColor(cr, pal::kInk);
    cairo_fill(cr);
    cairo_new_sub_path(cr);
    // The light spot goes up and to the left in both eyes, not mirrored, since both are lit from
    // the same side.
    cairo_arc(cr, x - hr * 0.3, y - hr * 0.4, hr * 0.38, 0, 2 * kPi);
    SetColor(cr, pal::kWhite);
    cairo_fill(cr);
  }
  // cheeks
  for (int side = -1; side <= 1; side += 2) {
    cairo_save(cr);
    cairo_translate(cr, cx + side * s * 0.29, cy + s * 0.09);
    cairo_scale(cr, 1.4, 0.8);
    cairo_arc(cr, 0, 0, s * 0.045, 0, 2 * kPi);
    cairo_restore(cr);
    SetColor(cr, Hex(0xFF6FA0, 0.55));
    cairo_fill(cr);
  }
  double my = cy + s * 0.13;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  switch (mood) {
    case Mood::Happy:
    case Mood::Wink:
      cairo_move_to(cr, cx - s * 0.09, my - s * 0.01);
      cairo_curve_to(cr, cx - s * 0.05, my + s * 0.09, cx + s * 0.05, my + s * 0.09, cx + s * 0.09, my - s * 0.01);
      // Closing the curve adds the straight upper lip, which makes an open mouth that can be
      // filled and outlined.
      cairo_close_path(cr);
      SetColor(cr, Hex(0x8C2A4A));
      cairo_fill_preserve(cr);
      SetColor(cr, pal::kInk);
      cairo_set_line_width(cr, s * 0.025);
      cairo_stroke(cr);
      break;
    case Mood::Calm:
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx, my - s * 0.04, s * 0.06, kPi * 0.2, kPi * 0.8);
      SetColor(cr, pal::kInk);
      cairo_set_line_width(cr, s * 0.03);
      cairo_stroke(cr);
      break;
    case Mood::Surprised:
      cairo_new_sub_path(cr);
      cairo_save(cr);
      cairo_translate(cr, cx, my + s * 0.02);
      cairo_scale(cr, 0.8, 1.0);
      cairo_arc(cr, 0, 0, s * 0.05, 0, 2 * kPi);
      cairo_restore(cr);
      SetColor(cr, Hex(0x8C2A4A));
      cairo_fill(cr);
      break;
    case Mood::Hurt:
      cairo_move_to(cr, cx - s * 0.08, my + s * 0.03);
      cairo_line_to(cr, cx - s * 0.04, my);
      cairo_line_to(cr, cx, my + s * 0.03);
      cairo_line_to(cr, cx + s * 0.04, my);
      cairo_line_to(cr, cx + s * 0.08, my + s * 0.03);
      SetColor(cr, pal::kInk);
      cairo_set_line_width(cr, s * 0.025);
      cairo_stroke(cr);
      break;
  }
}

// Works like FillVertical but keeps the path, so the outline follows the same shape. The colour
// stops carry no alpha, so bodies come out opaque even for a translucent colour.
static void BodyFill(cairo_t* cr, double top, double bottom, Rgba c) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, bottom);
  Rgba l = Lighten(c, 0.35), d = Darken(c, 0.08);
  cairo_pattern_add_color_stop_rgb(p, 0, l.r, l.g, l.b);
  cairo_pattern_add_color_stop_rgb(p, 1, d.r, d.g, d.b);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  SetColor(cr, Darken(c, 0.4));
  // The line grows with the height of the part: a body 164 high gets about 4.1, while a foot 20
  // high would get 0.5 and is held at 2.
  cairo_set_line_width(cr, std::max(2.0, (bottom - top) * 0.025));
  cairo_stroke(cr);
}

void Partner(cairo_t* cr, int who, double cx, double cy, double size, Mood mood) {
  // Wrapped before the switch, so the default case stands for 4 alone. The figure is painted from
  // back to front: feet, body with its extras, arms, shine and finally the face.
  who = ((who % 5) + 5) % 5;
  const Rgba c = PartnerColor(who);
  const double s = size, h = s / 2;
  cairo_save(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // feet
  for (int side = -1; side <= 1; side += 2) {
    cairo_save(cr);
    cairo_translate(cr, cx + side * s * 0.18, cy + h * 0.88);
    cairo_scale(cr, 1.5, 0.8);
    cairo_arc(cr, 0, 0, s * 0.07, 0, 2 * kPi);
    cairo_restore(cr);
    BodyFill(cr, cy + h * 0.8, cy + h, Darken(c, 0.2));
  }
  double faceY = cy + s * 0.05;
  switch (who) {
    case 0: {  // Tetra: rounded square with two block ears
      for (int side = -1; side <= 1; side += 2) {
        // The ears go on before the body, which covers their lower ends: they reach down to about
        // -0.62 h and the body starts at -0.72 h.
        RoundRectPath(cr, cx + side * s * 0.26 - s * 0.09, cy - h * 0.98, s * 0.18, s * 0.18, s * 0.04);
        BodyFill(cr, cy - h, cy - h * 0.6, Lighten(c, 0.1));
      }
      RoundRectPath(cr, cx - h * 0.85, cy - h * 0.72, s * 0.85, s * 0.82, s * 0.2);
      BodyFill(cr, cy - h * 0.72, cy + h * 0.92, c);
      break;
    }
    case 1: {  // Puff: a soft drop with a curl on top
      cairo_move_to(cr, cx, cy - h * 0.95);
      cairo_curve_to(cr, cx + h * 0.35, cy - h * 0.65, cx + h * 0.9, cy - h * 0.2, cx + h * 0.9, cy + h * 0.3);
      cairo_curve_to(cr, cx + h * 0.9, cy + h * 0.8, cx + h * 0.5, cy + h * 0.92, cx, cy + h * 0.92);
      cairo_curve_to(cr, cx - h * 0.5, cy + h * 0.92, cx - h * 0.9, cy + h * 0.8, cx - h * 0.9, cy + h * 0.3);
      cairo_curve_to(cr, cx - h * 0.9, cy - h * 0.2, cx - h * 0.35, cy - h * 0.65, cx, cy - h * 0.95);
      cairo_close_path(cr);
      BodyFill(cr, cy - h, cy + h, c);
      cairo_new_sub_path(cr);
      // The circle's centre is one radius right of the tip, and the arc starts at its left end, so
      // the curl grows exactly out of the tip. It is left open and stroked.
      cairo_arc(cr, cx + s * 0.05, cy - h * 0.95, s * 0.05, kPi, kPi * 2.6);
      SetColor(cr, Darken(c, 0.4));
      cairo_set_line_width(cr, s * 0.025);
      cairo_stroke(cr);
      // The drop is widest low down, so the face moves down with it. The bodies with a hat or cap
      // lower theirs for the same reason.
      faceY = cy + s * 0.12;
      break;
    }
    case 2: {  // Hexy: a hexagon with a gem on the brow
      HexagonPath(cr, cx, cy + s * 0.02, h * 0.95, true);
      BodyFill(cr, cy - h, cy + h, c);
      GemIcon(cr, cx, cy - h * 0.55, s * 0.16, pal::kYellow);
      faceY = cy + s * 0.06;
      break;
    }
    case 3: {  // Magi: round body with a pointed hat and star
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx, cy + s * 0.1, h * 0.78, 0, 2 * kPi);
      BodyFill(cr, cy - h * 0.6, cy + h * 0.9, c);
      // The hat is painted over the finished body, hiding its top, and its brim bows downwards. It
      // has a fixed indigo that doesn't follow the partner colour.
      cairo_move_to(cr, cx - h * 0.7, cy - h * 0.2);
      cairo_curve_to(cr, cx - h * 0.3, cy - h * 0.45, cx - h * 0.1, cy - h * 0.9, cx + h * 0.35, cy - h * 1.02);
      cairo_curve_to(cr, cx + h * 0.2, cy - h * 0.7, cx + h * 0.5, cy - h * 0.4, cx + h * 0.7, cy - h * 0.2);
      cairo_curve_to(cr, cx + h * 0.3, cy - h * 0.05, cx - h * 0.3, cy - h * 0.05, cx - h * 0.7, cy - h * 0.2);
      cairo_close_path(cr);
      BodyFill(cr, cy - h, cy - h * 0.1, pal::kIndigo);
      StarShape(cr, cx + h * 0.02, cy - h * 0.45, s * 0.07, pal::kYellow, Darken(pal::kYellow, 0.4), 1.5);
      faceY = cy + s * 0.16;
      break;
    }
    default: {  // Cubo: round body wearing a 2 x 2 block cap
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx, cy + s * 0.08, h * 0.82, 0, 2 * kPi);
      BodyFill(cr, cy - h * 0.75, cy + h * 0.9, c);
      // Three blocks side by side, each 0.16 of the size, run from -0.24 to +0.24 and so sit
      // centred on the head. Their colours are 4, 5 and 6: cyan, blue and purple.
      for (int i = 0; i < 3; ++i) BlockWith(cr, cx - s * 0.24 + i * s * 0.16, cy - h * 0.92, s * 0.16, BlockColor(i + 4),
                                            Symbol::None);
      faceY = cy + s * 0.14;
      break;
    }
  }
  // little arms
  for (int side = -1; side <= 1; side += 2) {
    cairo_save(cr);
    cairo_translate(cr, cx + side * h * 0.9, cy + h * 0.35);
    // The sign of the angle follows the side, which tilts the arms as mirror images.
    cairo_rotate(cr, side * 0.5);
    cairo_scale(cr, 0.6, 1.0);
    cairo_arc(cr, 0, 0, s * 0.09, 0, 2 * kPi);
    cairo_restore(cr);
    BodyFill(cr, cy + h * 0.2, cy + h * 0.5, Darken(c, 0.05));
  }
  // belly shine
  cairo_save(cr);
  cairo_translate(cr, cx - h * 0.45, cy - h * 0.2);
  cairo_rotate(cr, -0.6);
  cairo_scale(cr, 0.5, 1.0);
  cairo_arc(cr, 0, 0, s * 0.07, 0, 2 * kPi);
  cairo_restore(cr);
  SetColor(cr, WithAlpha(pal::kWhite, 0.45));
  cairo_fill(cr);
  Face(cr, cx, faceY, s, mood);
  cairo_restore(cr);
}

// ---------------------------------------------------------------- fallback

void PlaceholderFrame(cairo_t* cr, const Cell& cell) {
  double r = std::min(cell.w, cell.h) * 0.15;
  // Set in by 1 so the line, 2 wide, lies wholly within the cell and doesn't spill into its
  // neighbour. Like Digit, it expects the cell's corner at the origin.
  RoundRectPath(cr, 1, 1, cell.w - 2, cell.h - 2, r);
  SetColor(cr, WithAlpha(pal::kNightSoft, 0.85));
  cairo_fill_preserve(cr);
  SetColor(cr, pal::kSky);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  double ts = std::min(cell.h * 0.4, cell.w * 0.3);
  // Below size 6 the number would be unreadable and is left out. A 16 x 16 cell gives min(6.4,
  // 4.8) = 4.8 and stays blank; a 32 x 32 cell gives 9.6 and shows its index.
  if (ts >= 6) Text(cr, std::to_string(cell.index), cell.w / 2.0, cell.h / 2.0, ts, pal::kWhite);
}

}  // namespace art
