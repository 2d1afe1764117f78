// match_art.cpp: the match HUD sheet (main_2), windows and banners (pop),
// grid overlays, background decorations, block covers, cut-in name plates
// and the board frames of the other rule sets.
#include <cmath>
#include <string>

#include "art.h"

namespace art {

namespace {
// Paints the sprites of the match screen with cairo. Each Draw function serves one sheet: it gets
// a cell, reads the cell's index and paints that one picture in coordinates counted from the
// cell's top left corner. Small helpers hold the looks that several pictures share.
// RegisterMatchArt at the end hands the Draw functions to the registry under their sheet names. No
// function here keeps data between calls, so what can carry over from one drawing step to the next
// is the state of the cairo context: path, clip, dash, line cap and transform.
constexpr double kPi = 3.14159265358979323846;

// Control button: set 1 round candy buttons, set 2 rounded squares in a
// second colour so the two hand layouts are easy to tell apart.
void ControlButton(cairo_t* cr, const Cell& c, Icon icon, Rgba base, bool set2, const char* label = "") {
  ButtonLook b;
  b.base = base;
  b.hasIcon = true;
  b.icon = icon;
  b.round = !set2;
  // The margin of 6 on each side makes these buttons smaller than their cell; the popup buttons
  // further down use 2.
  Button(cr, 6, 6, c.w - 12, c.h - 12, b);
  // An empty label, the default, draws no text. The test reads the first character, so label must
  // not be null. The text goes over the finished button, 26 above the cell's lower edge.
  if (*label) Text(cr, label, c.w / 2.0, c.h - 26, 15, pal::kWhite, Align::Center, Darken(b.base, 0.5), 2);
}

// Draws outward from the well, so the caller must leave room around it: the panel reaches 16 past
// each side. The callers here pass 20 for x and y, which makes the panel start at 4. The order
// matters, since panel, dark edge and well each cover the middle of the one before.
void BoardFrame(cairo_t* cr, double x, double y, double w, double h, Rgba rim) {
  // frame around a well at (x, y, w, h) in frame coordinates
  Panel(cr, x - 16, y - 16, w + 32, h + 32, 26, rim, Darken(rim, 0.35), 4, 6);
  // This fill is 3 larger than the well on every side, so a thin dark edge remains once the well
  // is painted over it.
  RoundRectPath(cr, x - 3, y - 3, w + 6, h + 6, 10);
  SetColor(cr, Darken(rim, 0.4));
  cairo_fill(cr);
  RoundRectPath(cr, x, y, w, h, 8);
  // At 0.82 alpha the well lets some of the dark fill beneath show through, so a change to that
  // fill also shifts the tint of the well.
  FillVertical(cr, y, y + h, WithAlpha(Hex(0x2B2155), 0.82), WithAlpha(Hex(0x3D2E70), 0.82));
  // The low bit of i picks right or left, and i / 2 picks bottom or top: i = 2 gives the lower
  // left corner at x - 2, y + h + 2. The stars come last so that they lie on the rim.
  for (int i = 0; i < 4; ++i) {
    double cx = i % 2 ? x + w + 2 : x - 2, cy = i / 2 ? y + h + 2 : y - 2;
    StarShape(cr, cx, cy, 11, pal::kYellow, Darken(pal::kYellow, 0.45), 1.5);
  }
}

// The disc is 0.68 of the cell wide and translucent: it gives the white digit contrast while what
// lies under it still shows through.
void DurabilityDigit(cairo_t* cr, const Cell& c, int d) {
  cairo_arc(cr, c.w / 2.0, c.h / 2.0, c.w * 0.34, 0, 2 * kPi);
  SetColor(cr, WithAlpha(pal::kInk, 0.55));
  cairo_fill(cr);
  Text(cr, std::to_string(d), c.w / 2.0, c.h / 2.0, c.h * 0.5, pal::kWhite, Align::Center, pal::kInk, 2);
}

// Heights are offsets up from foot, which lies 4 above the cell's lower edge, and pose runs from 0
// to 3. The arms come first so that the body hides their inner ends; head, hat, star and, for two
// poses, blocks follow. The highest block of pose 2 starts at foot - 106, so the cell has to be at
// least 110 high.
void MagicPlayer(cairo_t* cr, const Cell& c, int pose) {
  double cx = c.w / 2.0, foot = c.h - 4;
  // little wizard seen from behind, arms by pose
  for (int s = -1; s <= 1; s += 2) {
    // The hands set the poses apart: 40 above the feet in pose 0, 30 in pose 1 and 62 in poses 2
    // and 3. Pose 3 also holds them closer in, 22 instead of 28 from the middle.
    double ay = pose == 0 ? foot - 40 : pose == 1 ? foot - 30 : foot - 62;
    double ax = cx + s * (pose == 3 ? 22 : 28);
    cairo_move_to(cr, cx + s * 14, foot - 44);
    cairo_line_to(cr, ax, ay);
    SetColor(cr, Darken(pal::kPurple, 0.3));
    cairo_set_line_width(cr, 9);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // The stroke has emptied the path, so this arc starts a fresh one and no line joins it to the
    // arm.
    cairo_arc(cr, ax, ay, 7, 0, 2 * kPi);
    SetColor(cr, Hex(0xFFE0C2));
    cairo_fill(cr);
  }
  cairo_arc(cr, cx, foot - 28, 24, 0, 2 * kPi);
  FillVertical(cr, foot - 52, foot, Lighten(pal::kPurple, 0.3), pal::kPurple);
  cairo_arc(cr, cx, foot - 58, 16, 0, 2 * kPi);
  SetColor(cr, Hex(0xFFE0C2));
  cairo_fill(cr);
  cairo_move_to(cr, cx - 22, foot - 62);
  cairo_line_to(cr, cx + 4, foot - 100);
  cairo_line_to(cr, cx + 22, foot - 62);
  cairo_close_path(cr);
  FillVertical(cr, foot - 100, foot - 60, Lighten(pal::kIndigo, 0.2), pal::kIndigo);
  StarShape(cr, cx + 2, foot - 76, 6, pal::kYellow, Darken(pal::kYellow, 0.4), 1);
  if (pose == 2 || pose == 1) {
    // The second block sits 14 higher and covers the upper half of the first. In pose 2 they start
    // at foot - 92 and foot - 106, over the hat. In pose 1 subtracting -30 moves them down to foot
    // - 62 and foot - 76, over the face.
    for (int k = 0; k < 2; ++k) Block(cr, cx - 14 + k * 0, foot - 92 - k * 14 - (pose == 1 ? -30 : 0), 28, 0);
  }
}

// A dark box with its label on a tab across the top edge (hold slot, next queue).
void SlotBox(cairo_t* cr, const Cell& c, const char* label) {
  Panel(cr, 4, 4, c.w - 8, c.h - 8, 18, WithAlpha(pal::kNight, 0.85), pal::kSky, 3, 4);
  // The tab is 24 high from y 4, so the label's centre at y 16 is the middle of the tab.
  RoundRectPath(cr, 18, 4, c.w - 36, 24, 12);
  SetColor(cr, pal::kSky);
  cairo_fill(cr);
  Text(cr, label, c.w / 2.0, 16, 16, pal::kNight);
}

// The index alone picks the picture. Each case leaves with return, so only an index without a case
// reaches the digit ranges at the end. Those ranges overlap no case label; a new case within 33 to
// 42, 69 to 78 or 83 to 92 would replace a digit.
void DrawMain2(cairo_t* cr, const Cell& c) {
  const int i = c.index;
  const Rgba move = pal::kInfo, drop = pal::kOrange, rot = pal::kGreen, act = pal::kPink;
  switch (i) {
    case 0: BoardFrame(cr, 20, 20, 400, 822, pal::kSky); return;
    // The corner radius is half the height, which turns the bar into a full pill. The pale strip
    // near the top is the shine and must follow the body fill.
    case 5: {
      RoundRectPath(cr, 0, 0, c.w, c.h, c.h / 2.0);
      FillVertical(cr, 0, c.h, Lighten(pal::kLime, 0.3), pal::kGreen);
      RoundRectPath(cr, 4, 3, c.w - 8, 6, 3);
      SetColor(cr, WithAlpha(pal::kWhite, 0.45));
      cairo_fill(cr);
      return;
    }
    case 7: case 97: {
      ButtonLook b;
      b.base = i == 7 ? pal::kPink : pal::kInfo;
      b.hasIcon = true;
      b.icon = i == 7 ? Icon::Pause : Icon::Gear;
      b.round = true;
      Button(cr, 2, 2, c.w - 4, c.h - 4, b);
      return;
    }
    case 8: case 98: ControlButton(cr, c, Icon::Left, move, i == 98); return;
    case 9: case 99: ControlButton(cr, c, Icon::Right, move, i == 99); return;
    case 10: case 100: ControlButton(cr, c, Icon::SoftDrop, drop, i == 100); return;
    // From here down to THROW, set 1 lies below 100 and set 2 above it, so i > 100 chooses the
    // shape: 12 and 45 come out round, 101 and 107 squared.
    case 12: case 45: case 101: case 107: ControlButton(cr, c, Icon::HardDrop, drop, i > 100); return;
    case 13: case 44: case 102: case 105: ControlButton(cr, c, Icon::RotateCw, rot, i > 100); return;
    case 43: case 103: ControlButton(cr, c, Icon::RotateCcw, pal::kMint, i > 100); return;
    case 16: case 108: ControlButton(cr, c, Icon::Cycle, rot, i > 100, "CYCLE"); return;
    case 17: case 106: ControlButton(cr, c, Icon::Bomb, act, i > 100, "ITEM"); return;
    case 46: case 104: ControlButton(cr, c, Icon::Hold, act, i > 100, "HOLD"); return;
    case 32: case 109: ControlButton(cr, c, Icon::Throw, act, i > 100, "THROW"); return;
    // Both sets of this group lie above 100, so the border moves to 118: 116, 117 and 118 are set
    // 1, while 119, 120 and 121 are set 2.
    case 116: case 120: ControlButton(cr, c, Icon::Swap, act, i > 118, "NEW"); return;
    case 117: case 119: ControlButton(cr, c, Icon::Hammer, drop, i > 118); return;
    case 118: case 121: ControlButton(cr, c, Icon::RotateCw, rot, i > 118, "TURN"); return;
    case 122: case 123: ControlButton(cr, c, Icon::Pull, drop, i == 123, "PULL"); return;
    case 14: SlotBox(cr, c, "HOLD"); return;
    case 15:
      SlotBox(cr, c, "NEXT");
      // The first piece is drawn bigger: a faint rule sets it apart from the rest.
      cairo_rectangle(cr, 22, 129, c.w - 44, 2);
      SetColor(cr, WithAlpha(pal::kSky, 0.35));
      cairo_fill(cr);
      return;
    // Indexes 28 to 31 become poses 0 to 3, the range that MagicPlayer tells apart.
    case 28: case 29: case 30: case 31: MagicPlayer(cr, c, i - 28); return;
    case 48: {
      RoundRectPath(cr, 0, 0, c.w, c.h, c.w / 2.0);
      FillVertical(cr, 0, c.h, pal::kRed, pal::kOrange);
      // The bars gather in one path, one every 26 from y 20 until the cell ends, and a single fill
      // after the loop paints them.
      for (int y = 20; y < c.h; y += 26) {
        cairo_rectangle(cr, 3, y, c.w - 6, 3);
      }
      SetColor(cr, WithAlpha(pal::kWhite, 0.35));
      cairo_fill(cr);
      return;
    }
    case 50: BlockWith(cr, 0, 0, c.w, pal::kGrey, Symbol::Cross); return;
    case 51: case 52:
      RoundRectPath(cr, 2, 2, c.w - 4, c.h - 4, 9);
      SetColor(cr, WithAlpha(pal::kWhite, 0.35));
      // Preserve keeps the path for the stroke that follows. A plain fill would empty it and the
      // border would be missing.
      cairo_fill_preserve(cr);
      SetColor(cr, WithAlpha(pal::kWhite, 0.9));
      cairo_set_line_width(cr, 2.5);
      cairo_stroke(cr);
      StarPath(cr, 13, 12, 5, 2, 4);
      SetColor(cr, pal::kWhite);
      cairo_fill(cr);
      return;
    case 55:
      // Six wedges of 60 degrees, one for each of the block colours 0 to 5. Starting at the centre
      // makes the arc join it with a straight line, and closing the path adds the other side.
      // Angles grow clockwise because y points down: k = 1 covers 60 to 120 degrees, at the
      // bottom.
      for (int k = 0; k < 6; ++k) {
        cairo_move_to(cr, c.w / 2.0, c.h / 2.0);
        cairo_arc(cr, c.w / 2.0, c.h / 2.0, c.w * 0.47, k * kPi / 3, (k + 1) * kPi / 3);
        cairo_close_path(cr);
        SetColor(cr, BlockColor(k));
        cairo_fill(cr);
      }
      StarShape(cr, c.w / 2.0, c.h / 2.0, 9, pal::kWhite, pal::kInk, 1.2);
      return;
    case 62: case 63: case 64: case 65: case 66: {
      // rainbow special block: the symbol turns through the steps
      double t = (i - 62) / 4.0;
      // t takes the values 0, 0.25, 0.5, 0.75 and 1 for the indexes 62 to 66.
      BlockWith(cr, 0, 0, c.w, Mix(pal::kMagenta, pal::kYellow, t), Symbol::None);
      cairo_save(cr);
      cairo_translate(cr, c.w / 2.0, c.h / 2.0);
      // At t = 1 the turn is 72 degrees. It goes around the cell's centre because the origin was
      // moved there first, which is also why the star is drawn at 0, 0. The restore undoes both
      // steps.
      cairo_rotate(cr, t * kPi / 2.5);
      // The radius is 12 on even indexes and 14 on odd ones, a small pulse over the steps.
      StarShape(cr, 0, 0, 12 + (i % 2) * 2, pal::kWhite, Darken(pal::kMagenta, 0.3), 1.5);
      cairo_restore(cr);
      return;
    }
    case 96: {
      cairo_pattern_t* p = cairo_pattern_create_radial(c.w / 2.0, c.h / 2.0, 2, c.w / 2.0, c.h / 2.0, c.w / 2.0);
      cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
      cairo_pattern_add_color_stop_rgba(p, 0.4, 1, 0.5, 0.8, 0.95);
      // Alpha reaches 0 at the outer radius, which is also the edge of the disc filled below, so
      // the glow ends without a visible border.
      cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.3, 0.5, 0);
      cairo_arc(cr, c.w / 2.0, c.h / 2.0, c.w / 2.0, 0, 2 * kPi);
      cairo_set_source(cr, p);
      cairo_fill(cr);
      // After set_source the context holds its own reference to the pattern. This call gives back
      // the one from create, which would otherwise leak.
      cairo_pattern_destroy(p);
      StarPath(cr, c.w / 2.0, c.h / 2.0, 12, 5, 4);
      SetColor(cr, pal::kWhite);
      cairo_fill(cr);
      return;
    }
    case 113:
      RoundRectPath(cr, 3, 3, c.w - 6, c.h - 6, 8);
      {
        // Cairo copies the dash list, so the array may go out of scope before the stroke.
        const double dash[2] = {6, 4};
        cairo_set_dash(cr, dash, 2, 0);
      }
      SetColor(cr, pal::kYellow);
      cairo_set_line_width(cr, 3);
      cairo_stroke(cr);
      // The dash is context state: left in place, it would break up later strokes too.
      cairo_set_dash(cr, nullptr, 0, 0);
      return;
    case 114:
      RoundRectPath(cr, 2, 2, c.w - 4, c.h - 4, 8);
      SetColor(cr, WithAlpha(pal::kYellow, 0.55));
      cairo_fill(cr);
      DrawIcon(cr, Icon::Flag, c.w / 2.0, c.h / 2.0, 26, pal::kWhite);
      return;
    default: break;
  }
  // The digit is the distance from the start of its range, so index 37 prints 4. The three ranges
  // differ only in their start and in colour or helper.
  if (i >= 33 && i <= 42) { Digit(cr, std::to_string(i - 33), c.w, c.h, pal::kWhite, pal::kInk); return; }
  if (i >= 83 && i <= 92) { Digit(cr, std::to_string(i - 83), c.w, c.h, pal::kYellow, pal::kInk); return; }
  if (i >= 69 && i <= 78) { DurabilityDigit(cr, c, i - 69); return; }
  // spare frames stay transparent
}

// ---------------------------------------------------------------- pop

void BigBanner(cairo_t* cr, const Cell& c, const std::string& text, Rgba col) {
  // The ribbon leaves 20 free above and below. The star, centred at y 22 with radius 18, spans 4
  // to 40 and so overlaps the ribbon's upper edge.
  Ribbon(cr, 6, 20, c.w - 12, c.h - 40, col, text, c.h * 0.36);
  StarShape(cr, c.w / 2.0, 22, 18, pal::kYellow, Darken(pal::kYellow, 0.45), 2);
}

// The ready and go banners: a glossy candy pill with a dark rim, a soft
// shadow, a star at each end and outlined gold-on-white lettering.
void TextBanner(cairo_t* cr, const Cell& c, const std::string& text, Rgba col) {
  // The box is smaller than the cell because other parts reach past it: the rim by 5 on every
  // side, the shadow by 7 downward. That is why 22 stay free at the bottom against 18 at the top.
  const double x = 22, y = 18, w = c.w - 44, h = c.h - 40, r = h / 2.0;
  RoundRectPath(cr, x + 3, y + 7, w, h, r);  // shadow
  SetColor(cr, WithAlpha(pal::kShadow, 0.35));
  cairo_fill(cr);
  // Box and radius both grow by 5, which keeps the rim equally wide around the round ends.
  RoundRectPath(cr, x - 5, y - 5, w + 10, h + 10, r + 5);  // rim
  SetColor(cr, Darken(col, 0.45));
  cairo_fill(cr);
  RoundRectPath(cr, x, y, w, h, r);  // body
  FillVertical(cr, y, y + h, Lighten(col, 0.35), Darken(col, 0.12));
  RoundRectPath(cr, x + r * 0.5, y + 6, w - r, h * 0.36, h * 0.18);  // gloss
  SetColor(cr, WithAlpha(pal::kWhite, 0.35));
  cairo_fill(cr);
  for (double sx : {x + r * 0.55, x + w - r * 0.55})
    StarShape(cr, sx, y + h / 2.0, h * 0.22, pal::kGold, pal::kGoldDark, 2.5);
  // The text may take w - 2.4 * r, which leaves 1.2 * r at each end for the stars. With h = 100
  // and r = 50 a star is centred 27.5 from the end with radius 22 and stops at 49.5, while the
  // text begins no earlier than 60. The cell must be clearly wider than high, or no width remains.
  TextFit(cr, text, c.w / 2.0, c.h / 2.0 + 2, h * 0.62, w - 2.4 * r, pal::kWhite, Align::Center,
          Darken(col, 0.55), 5);
}

// Sets the label and leaves the round flag at its default, where RoundButton below sets the flag
// and has no label.
void PopButton(cairo_t* cr, const Cell& c, Rgba base, Icon icon, const std::string& label) {
  ButtonLook b;
  b.base = base;
  b.hasIcon = true;
  b.icon = icon;
  b.label = label;
  Button(cr, 2, 2, c.w - 4, c.h - 4, b);
}

void RoundButton(cairo_t* cr, const Cell& c, Rgba base, Icon icon) {
  ButtonLook b;
  b.base = base;
  b.hasIcon = true;
  b.icon = icon;
  b.round = true;
  Button(cr, 2, 2, c.w - 4, c.h - 4, b);
}

// Two discs make the badge look raised. In a cell of 100 by 100 the dark one spans 3 to 97 from
// top to bottom and the lighter one 3 to 93, so the dark colour shows as a lip of 4 at the lower
// edge.
void MissionIcon(cairo_t* cr, const Cell& c, Icon icon, Rgba col) {
  cairo_arc(cr, c.w / 2.0, c.h / 2.0, c.w / 2.0 - 3, 0, 2 * kPi);
  SetColor(cr, Darken(col, 0.3));
  cairo_fill(cr);
  cairo_arc(cr, c.w / 2.0, c.h / 2.0 - 2, c.w / 2.0 - 5, 0, 2 * kPi);
  FillVertical(cr, 0, c.h, Lighten(col, 0.3), col);
  DrawIcon(cr, icon, c.w / 2.0, c.h / 2.0 - 1, c.w * 0.56, pal::kWhite);
}

// Works like DrawMain2: a case per picture, then digit ranges for what is left. The case labels
// are not in numeric order, so search for a number before adding it. An index between the ranges
// without a case, such as 23, paints nothing.
void DrawPop(cairo_t* cr, const Cell& c) {
  const int i = c.index;
  switch (i) {
    case 0: TextBanner(cr, c, "READY?", pal::kInfo); return;
    case 1: TextBanner(cr, c, "GO!", pal::kGood); return;
    case 2: BigBanner(cr, c, "GAME OVER", pal::kGrey); return;
    case 3: BigBanner(cr, c, "YOU WIN!", pal::kGold); return;
    case 4: BigBanner(cr, c, "YOU LOSE", pal::kIndigo); return;
    case 5: BigBanner(cr, c, "STAGE CLEAR!", pal::kPink); return;
    case 6: TitledPanel(cr, 10, 10, c.w - 20, c.h - 20, 36, pal::kCream, pal::kInfo, 90, "MISSION"); return;
    case 7: TitledPanel(cr, 10, 10, c.w - 20, c.h - 20, 36, pal::kCream, pal::kPink, 90, "RESULT"); return;
    case 8: TitledPanel(cr, 10, 10, c.w - 20, c.h - 20, 36, pal::kCream, pal::kNightSoft, 80, "SCORE"); return;
    case 9: {
      // white ring first so the badge stands out on any window rim
      cairo_arc(cr, c.w / 2.0, c.h / 2.0, c.w / 2.0 - 1, 0, 2 * kPi);
      SetColor(cr, pal::kWhite);
      cairo_fill(cr);
      ButtonLook b;
      b.base = pal::kBad;
      b.hasIcon = true;
      b.icon = Icon::Close;
      b.round = true;
      // The button starts 6 inside the cell and the disc under it only 1, which leaves about 5 of
      // white around the button.
      Button(cr, 6, 6, c.w - 12, c.h - 12, b);
      return;
    }
    case 10: PopButton(cr, c, pal::kInfo, Icon::Home, "TITLE"); return;
    case 11: PopButton(cr, c, pal::kPurple, Icon::Video, "CONTINUE"); return;
    case 12: PopButton(cr, c, pal::kOrange, Icon::Retry, "RETRY"); return;
    case 34: TextBanner(cr, c, "SPIN!", pal::kPurple); return;
    case 35: TextBanner(cr, c, "SPIN SINGLE", pal::kPurple); return;
    case 36: TextBanner(cr, c, "SPIN DOUBLE", pal::kMagenta); return;
    case 37: TextBanner(cr, c, "SPIN TRIPLE", pal::kRed); return;
    case 38: BigBanner(cr, c, "QUAD CLEAR!", pal::kOrange); return;
    case 39: TextBanner(cr, c, "QUICK TURN", pal::kGreen); return;
    // Aligned left from x 6, so the word begins at the same place however wide the cell is. LINES
    // below does the same.
    case 40: Text(cr, "COMBO", 6, c.h / 2.0, 40, pal::kYellow, Align::Left, pal::kInk, 4); return;
    case 41: Text(cr, "LINES", 6, c.h / 2.0, 40, pal::kSky, Align::Left, pal::kInk, 4); return;
    case 42: MissionIcon(cr, c, Icon::Lines, pal::kInfo); return;
    case 43: MissionIcon(cr, c, Icon::Score, pal::kOrange); return;
    case 45: MissionIcon(cr, c, Icon::Versus, pal::kRed); return;
    case 48: PopButton(cr, c, pal::kGood, Icon::Next, "NEXT"); return;
    case 49: PopButton(cr, c, pal::kGood, Icon::Play, "GO!"); return;
    case 79: PopButton(cr, c, pal::kGood, Icon::Cycle, "AGAIN"); return;
    case 50: StarShape(cr, c.w / 2.0, c.h / 2.0, c.w / 2.0 - 4, pal::kGold, pal::kGoldDark, 2.5); return;
    case 63: TitledPanel(cr, 6, 6, c.w - 12, c.h - 12, 30, pal::kCream, pal::kNightSoft, 64, "PAUSE"); return;
    case 65: RoundButton(cr, c, pal::kBad, Icon::Back); return;
    case 66:
      // The radius is 3 less than half the width and the stroke is 3 wide, so the ring's outer
      // edge stays 1.5 inside the cell and is not cut off.
      cairo_arc(cr, c.w / 2.0, c.h / 2.0, c.w / 2.0 - 3, 0, 2 * kPi);
      SetColor(cr, pal::kGood);
      cairo_fill_preserve(cr);
      SetColor(cr, pal::kWhite);
      cairo_set_line_width(cr, 3);
      cairo_stroke(cr);
      DrawIcon(cr, Icon::Check, c.w / 2.0, c.h / 2.0, c.w * 0.6, pal::kWhite);
      return;
    case 67: PopButton(cr, c, pal::kCyan, Icon::Gem, "CONTINUE"); return;
    case 71: BigBanner(cr, c, "LEVEL UP!", pal::kGreen); return;
    case 73: Gauge(cr, 0, 0, c.w, c.h, 0, pal::kGreen, WithAlpha(pal::kNight, 0.75)); return;
    case 74:
      RoundRectPath(cr, 2, 2, c.w - 4, c.h - 4, (c.h - 4) / 2.0);
      FillVertical(cr, 0, c.h, Lighten(pal::kLime, 0.3), pal::kGreen);
      return;
    case 78: MissionIcon(cr, c, Icon::RotateCw, pal::kPurple); return;
    case 80: case 83: RoundButton(cr, c, pal::kYellow, Icon::Question); return;
    case 81: PopButton(cr, c, pal::kGood, Icon::Play, "START"); return;
    case 84: PopButton(cr, c, pal::kInfo, Icon::Question, "CONTROLS"); return;
    case 85: PopButton(cr, c, pal::kPurple, Icon::Versus, "2 PLAYERS"); return;
    case 86: PopButton(cr, c, pal::kMagenta, Icon::Play, "REPLAY"); return;
    case 87: RoundButton(cr, c, pal::kPurple, Icon::Play); return;
    case 82: {
      Panel(cr, 4, 4, c.w - 8, c.h - 8, 24, pal::kNightSoft, pal::kSky, 3, 4);
      Text(cr, "STAGE", 24, c.h / 2.0, 26, pal::kWhite, Align::Left, pal::kNight, 2);
      return;
    }
    default: break;
  }
  // Three digit styles, each counted from the start of its own range: 15, 26 and 54 all print 2.
  if (i >= 13 && i <= 22) { Digit(cr, std::to_string(i - 13), c.w, c.h, pal::kWhite, pal::kInk); return; }
  if (i >= 24 && i <= 33) { Digit(cr, std::to_string(i - 24), c.w, c.h, pal::kYellow, Darken(pal::kOrange, 0.5), 5); return; }
  if (i >= 52 && i <= 61) { Digit(cr, std::to_string(i - 52), c.w, c.h, pal::kInk, pal::kWhite, 2.5); return; }
}

// ---------------------------------------------------------------- others

void GridLines(cairo_t* cr, double w, double h, double cw, double ch) {
  SetColor(cr, WithAlpha(pal::kWhite, 0.12));
  cairo_set_line_width(cr, 1.5);
  // Skips both outer edges: with w = 400 and cw = 40 the lines run from 40 to 360, as 400 is not
  // below 399. The step must be above zero here and in the next loop, or the loop would not end.
  for (double x = cw; x < w - 1; x += cw) { cairo_move_to(cr, x, 0); cairo_line_to(cr, x, h); }
  // Rows are counted from the bottom, so a height that is no multiple of ch leaves its partial row
  // at the top. With h = 822 and ch = 40 the last line is at y = 22.
  for (double y = h - ch; y > 1; y -= ch) { cairo_move_to(cr, 0, y); cairo_line_to(cr, w, y); }
  // One stroke for all lines, so the translucent white does not get brighter where they cross.
  cairo_stroke(cr);
}

// Index 0 has square cells of 40, index 1 cells of 57, and any other index gets the 8 by 8 tiles.
// Those have a pitch of 81, the same as the well in DrawBg8x8, so the two must change together.
void DrawGrid(cairo_t* cr, const Cell& c) {
  if (c.index == 0) GridLines(cr, c.w, c.h, 40, 40);
  else if (c.index == 1) GridLines(cr, c.w, c.h, 57, 57);
  else {
    for (int r = 0; r < 8; ++r)
      for (int k = 0; k < 8; ++k) {
        // Each tile is 75 wide with 3 free on either side, which makes a gap of 6 between
        // neighbours.
        RoundRectPath(cr, k * 81 + 3, r * 81 + 3, 75, 75, 12);
        SetColor(cr, WithAlpha(pal::kWhite, (r + k) % 2 ? 0.10 : 0.16));
        cairo_fill(cr);
      }
  }
}

void Cloud(cairo_t* cr, double cx, double cy, double w, double h) {
  // Each row holds an x offset as a share of w, a y offset as a share of h, and a radius that is
  // scaled by h alone. With h = 50 the middle puff has a radius of 0.36 * 50 * 1.3 = 23.4.
  const double parts[5][3] = {{-0.3, 0.1, 0.28}, {0, -0.1, 0.36}, {0.3, 0.08, 0.28}, {-0.1, 0.2, 0.3}, {0.15, 0.2, 0.3}};
  for (auto& p : parts) {
    // Without a new sub path cairo would draw a line from the end of one circle to the start of
    // the next.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx + p[0] * w, cy + p[1] * h, p[2] * h * 1.3, 0, 2 * kPi);
  }
  SetColor(cr, WithAlpha(pal::kWhite, 0.85));
  // All circles are filled at once, so the overlaps do not turn more opaque than the rest.
  cairo_fill(cr);
}

void DrawBackObj(cairo_t* cr, const Cell& c) {
  double cx = c.w / 2.0, cy = c.h / 2.0;
  switch (c.index) {
    case 0: case 1: Cloud(cr, cx, cy, c.w * 0.9, c.h * 0.55); break;
    case 2: StarPath(cr, cx, cy, c.w * 0.45, c.w * 0.12, 4); SetColor(cr, WithAlpha(pal::kWhite, 0.9)); cairo_fill(cr); break;
    case 3: {
      // The wrapper ends come first. Their tips lie 16 from the centre and disappear under the
      // ball of radius 20 drawn next.
      for (int s = -1; s <= 1; s += 2) {
        cairo_move_to(cr, cx + s * 16, cy);
        cairo_line_to(cr, cx + s * 36, cy - 14);
        cairo_line_to(cr, cx + s * 36, cy + 14);
        cairo_close_path(cr);
      }
      SetColor(cr, pal::kPink);
      cairo_fill(cr);
      cairo_arc(cr, cx, cy, 20, 0, 2 * kPi);
      FillVertical(cr, cy - 20, cy + 20, Lighten(pal::kPink, 0.4), pal::kMagenta);
      break;
    }
    case 4:
      cairo_rectangle(cr, cx - 3, cy, 6, c.h / 2.0 - 2);
      SetColor(cr, pal::kWhite);
      cairo_fill(cr);
      cairo_arc(cr, cx, cy - 8, 22, 0, 2 * kPi);
      SetColor(cr, pal::kYellow);
      cairo_fill(cr);
      cairo_set_line_width(cr, 5);
      SetColor(cr, pal::kRed);
      // The first line_to acts as a move_to because the fill before it emptied the path. The
      // radius grows by 1.3 per radian and ends near 20, within the disc's radius of 22.
      for (double a = 0; a < 5 * kPi; a += 0.3) cairo_line_to(cr, cx + a * 1.3 * std::cos(a), cy - 8 + a * 1.3 * std::sin(a));
      cairo_stroke(cr);
      break;
    case 5:
      // Fixed positions: the lower blocks start at x 8 and 44 and overlap by 4. The upper one
      // comes last and covers their top edges.
      Block(cr, 8, 38, 40, 0);
      Block(cr, 44, 38, 40, 4);
      Block(cr, 26, 4, 40, 2);
      break;
    case 6: HeartPath(cr, cx, cy, c.w * 0.8); SetColor(cr, WithAlpha(pal::kPink, 0.9)); cairo_fill(cr); break;
    case 7:
      cairo_arc(cr, cx, cy, c.w * 0.4, 0, 2 * kPi);
      SetColor(cr, WithAlpha(pal::kWhite, 0.5));
      cairo_set_line_width(cr, 8);
      cairo_stroke(cr);
      break;
    case 8: GemIcon(cr, cx, cy, c.w * 0.8, pal::kMint); break;
    case 9:
      for (int s = 0; s < 2; ++s) {
        double bx = cx - 20 + s * 40;
        cairo_move_to(cr, bx, cy + 4);
        cairo_line_to(cr, cx, c.h - 2);
        SetColor(cr, WithAlpha(pal::kWhite, 0.8));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        cairo_save(cr);
        cairo_translate(cr, bx, cy - 8);
        cairo_scale(cr, 0.85, 1.0);
        cairo_arc(cr, 0, 0, 16, 0, 2 * kPi);
        // The path already has its squeezed shape, so the scale can be dropped before the fill.
        cairo_restore(cr);
        SetColor(cr, s ? pal::kCyan : pal::kOrange);
        cairo_fill(cr);
      }
      break;
    default:
      // An index without its own case still gets a picture here, a plain yellow disc.
      cairo_arc(cr, cx, cy, c.w * 0.3, 0, 2 * kPi);
      SetColor(cr, pal::kYellow);
      cairo_fill(cr);
      break;
  }
}

// Durable-block covers. Layer 0 is a glass plate with steel corners, layer 1
// adds crossed steel straps (so a stack of two reads as "tougher"), layer 2
// is the bright flash while a cover is rebuilt or breaks. The block's colour
// and symbol must stay visible through all of them.
void Cover(cairo_t* cr, const Cell& c, int layer) {
  const double w = c.w, h = c.h;
  // Layer 1 returns after the straps and the middle rivet. It paints no plate of its own, so it
  // has to be laid over layer 0 for the full look.
  if (layer == 1) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int d = 0; d < 2; ++d) {
      // d = 0 runs from the top left to the bottom right, d = 1 along the other diagonal. Each
      // strap is finished before the next, so the second crosses over the first.
      double x0 = d ? w - 6 : 6, x1 = d ? 6 : w - 6;
      cairo_move_to(cr, x0, 6);
      cairo_line_to(cr, x1, h - 6);
      SetColor(cr, Hex(0x4A4F63));
      cairo_set_line_width(cr, 9);
      // The same line is stroked three times from wide to narrow: 9 for the dark edge, 5.5 for the
      // steel, 1.5 for the shine. The reverse order would hide the narrow ones.
      cairo_stroke_preserve(cr);
      SetColor(cr, Hex(0xC9CFDE));
      cairo_set_line_width(cr, 5.5);
      cairo_stroke_preserve(cr);
      SetColor(cr, WithAlpha(pal::kWhite, 0.8));
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
    }
    // Sets the cap back to cairo's default, so later lines do not get round ends.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_arc(cr, w / 2, h / 2, 4.5, 0, 2 * kPi);
    SetColor(cr, Hex(0x4A4F63));
    cairo_fill(cr);
    cairo_arc(cr, w / 2 - 0.8, h / 2 - 0.8, 2.5, 0, 2 * kPi);
    SetColor(cr, Hex(0xE6EAF2));
    cairo_fill(cr);
    return;
  }
  RoundRectPath(cr, 2, 2, w - 4, h - 4, 7);
  // Layer 2 is more than twice as opaque as layer 0, 0.6 against 0.28.
  SetColor(cr, layer == 2 ? WithAlpha(Hex(0xCFF4FF), 0.6) : WithAlpha(Hex(0xDDEBFF), 0.28));
  cairo_fill_preserve(cr);
  SetColor(cr, WithAlpha(pal::kWhite, layer == 2 ? 1.0 : 0.9));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  RoundRectPath(cr, 4.5, 4.5, w - 9, h - 9, 5);
  SetColor(cr, WithAlpha(Hex(0x5A6684), 0.55));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // glass glints
  cairo_save(cr);
  RoundRectPath(cr, 2, 2, w - 4, h - 4, 7);
  // The clip trims the glints to the rounded plate. The restore below has to come before the
  // brackets, which start at 1 and would lose their outer edge to the clip.
  cairo_clip(cr);
  for (int k = 0; k < 2; ++k) {
    // Each glint is a slanted band across the top left corner: the first meets the edges from 6 to
    // 12, the second from 16 to 19.
    double o = k ? 16 : 6, t = k ? 3 : 6;
    cairo_move_to(cr, o, 2);
    cairo_line_to(cr, o + t, 2);
    cairo_line_to(cr, 2, o + t);
    cairo_line_to(cr, 2, o);
    cairo_close_path(cr);
  }
  SetColor(cr, WithAlpha(pal::kWhite, 0.7));
  cairo_fill(cr);
  cairo_restore(cr);
  // steel corner brackets with a rivet each
  for (int k = 0; k < 4; ++k) {
    // One L shape serves four corners: x and y give the corner, sx and sy point inward. k = 1 is
    // the top right, with x = w - 1 and sx = -1, so its arm of 12 runs left.
    double sx = k % 2 ? -1 : 1, sy = k / 2 ? -1 : 1;
    double x = k % 2 ? w - 1 : 1, y = k / 2 ? h - 1 : 1;
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + sx * 12, y);
    cairo_line_to(cr, x + sx * 12, y + sy * 4);
    cairo_line_to(cr, x + sx * 4, y + sy * 4);
    cairo_line_to(cr, x + sx * 4, y + sy * 12);
    cairo_line_to(cr, x, y + sy * 12);
    cairo_close_path(cr);
    SetColor(cr, layer == 2 ? pal::kWhite : Hex(0xB8BFD0));
    cairo_fill_preserve(cr);
    SetColor(cr, Hex(0x4A4F63));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_arc(cr, x + sx * 4.5, y + sy * 4.5, 1.6, 0, 2 * kPi);
    SetColor(cr, Hex(0x4A4F63));
    cairo_fill(cr);
  }
  if (layer == 2) StarShape(cr, w * 0.72, h * 0.3, 6, pal::kWhite, WithAlpha(pal::kSky, 0.8), 1);
}

// Layers 0 and 1 are damage lines, layer 2 a hexagon flash that returns early. The lines are
// shares of the width in both directions, so the cell should be square.
void Crack(cairo_t* cr, const Cell& c, int layer) {
  if (layer == 2) {
    HexagonPath(cr, c.w / 2.0, c.h / 2.0, c.w / 2.0 - 3, true);
    SetColor(cr, WithAlpha(pal::kSky, 0.45));
    cairo_fill_preserve(cr);
    SetColor(cr, pal::kWhite);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    return;
  }
  double s = c.w;
  SetColor(cr, WithAlpha(pal::kInk, 0.75));
  cairo_set_line_width(cr, 2.5);
  cairo_move_to(cr, s * 0.2, s * 0.15);
  cairo_line_to(cr, s * 0.45, s * 0.45);
  cairo_line_to(cr, s * 0.35, s * 0.7);
  cairo_line_to(cr, s * 0.5, s * 0.9);
  // Goes back to a corner of the first crack, so that the branch grows out of it.
  cairo_move_to(cr, s * 0.45, s * 0.45);
  cairo_line_to(cr, s * 0.8, s * 0.35);
  // Layer 1 keeps every line of layer 0 and adds more, so damage appears to grow when one picture
  // replaces the other. A single stroke at the end keeps the joints from getting darker.
  if (layer == 1) {
    cairo_move_to(cr, s * 0.8, s * 0.7);
    cairo_line_to(cr, s * 0.6, s * 0.6);
    cairo_line_to(cr, s * 0.65, s * 0.2);
    cairo_move_to(cr, s * 0.6, s * 0.6);
    cairo_line_to(cr, s * 0.2, s * 0.75);
  }
  cairo_stroke(cr);
}

// Three runs share the sheet: 0 to 2 are covers, 3 to 5 cracks with layers 0 to 2, and from 15 on
// numbers. Indexes 6 to 14 stay blank. The numbers have no upper limit, so index 25 would print
// 10.
void DrawObject1(cairo_t* cr, const Cell& c) {
  if (c.index <= 2) Cover(cr, c, c.index);
  else if (c.index <= 5) Crack(cr, c, c.index - 3);
  else if (c.index >= 15) Digit(cr, std::to_string(c.index - 15), c.w, c.h, pal::kWhite, pal::kNight);
}

// The first five cells are name plates for partners 0 to 4, and the cells from 5 on are round
// portraits that count partners from 0 again: index 7 shows partner 2.
void DrawAttack(cairo_t* cr, const Cell& c) {
  if (c.index < 5) {
    Rgba col = PartnerColor(c.index);
    RoundRectPath(cr, 4, 6, c.w - 8, c.h - 12, (c.h - 12) / 2.0);
    SetColor(cr, Darken(col, 0.4));
    cairo_fill(cr);
    // The bright pill ends 4 above the dark one, which leaves a dark lip along the bottom.
    RoundRectPath(cr, 4, 4, c.w - 8, c.h - 14, (c.h - 14) / 2.0);
    FillVertical(cr, 4, c.h - 10, Lighten(col, 0.3), col);
    // The name moves 14 to the right to make room for the star at the left end.
    Text(cr, PartnerName(c.index), c.w / 2.0 + 14, c.h / 2.0 - 3, 34, pal::kWhite, Align::Center, Darken(col, 0.55), 3);
    StarShape(cr, 34, c.h / 2.0 - 3, 16, pal::kYellow, Darken(pal::kYellow, 0.45), 2);
  } else {
    int who = c.index - 5;
    cairo_arc(cr, c.w / 2.0, c.h / 2.0, c.w / 2.0 - 4, 0, 2 * kPi);
    SetColor(cr, pal::kWhite);
    cairo_fill_preserve(cr);
    SetColor(cr, PartnerColor(who));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cairo_save(cr);
    // The ring covers radii from half the width less 6.5 to less 1.5. Clipping at less 7 keeps the
    // portrait from painting over it, and the restore lifts the clip.
    cairo_arc(cr, c.w / 2.0, c.h / 2.0, c.w / 2.0 - 7, 0, 2 * kPi);
    cairo_clip(cr);
    Partner(cr, who, c.w / 2.0, c.h / 2.0 + 8, c.w * 0.78, Mood::Happy);
    cairo_restore(cr);
  }
}

// Faint cell checker inside a well so players can count cells.
void CellChecker(cairo_t* cr, double x, double y, int cols, int rows, double cw, double ch, double inset) {
  // Even sums of row and column get the brighter tile, starting with the top left one. The inset
  // is taken off on both sides, so a cell of 81 with inset 3 gives a tile of 75.
  for (int r = 0; r < rows; ++r)
    for (int k = 0; k < cols; ++k) {
      RoundRectPath(cr, x + k * cw + inset, y + r * ch + inset, cw - 2 * inset, ch - 2 * inset, cw * 0.14);
      SetColor(cr, WithAlpha(pal::kWhite, (r + k) % 2 ? 0.05 : 0.1));
      cairo_fill(cr);
    }
}

void DrawBg8x8(cairo_t* cr, const Cell& c) {
  Panel(cr, 0, 0, c.w, c.h, 30, pal::kPink, Darken(pal::kPink, 0.35), 4, 0);
  // The well has a fixed size, 8 * 81 = 648, while the panel and stars follow the cell. A cell of
  // 680 by 680 gives an even border of 16.
  RoundRectPath(cr, 16, 16, 648, 648, 16);
  SetColor(cr, WithAlpha(Hex(0x2B2155), 0.85));
  cairo_fill(cr);
  CellChecker(cr, 16, 16, 8, 8, 81, 81, 3);
  for (int i = 0; i < 4; ++i) {
    double cx = i % 2 ? c.w - 8 : 8, cy = i / 2 ? c.h - 8 : 8;
    StarShape(cr, cx, cy, 11, pal::kYellow, Darken(pal::kYellow, 0.45), 1.5);
  }
}

void DrawBgDrop(cairo_t* cr, const Cell& c) {
  BoardFrame(cr, 20, 20, 403, 855, pal::kPurple);
  // column lanes: the player aims at columns
  for (int k = 0; k < 7; ++k) {
    // Seven lanes of 57.14 make 400, centred in the well of 403 by the offset of 1.5. Each lane is
    // drawn 3 narrower to leave a gap.
    cairo_rectangle(cr, 21.5 + k * 57.14, 20, 57.14 - 3, 855);
    SetColor(cr, WithAlpha(pal::kWhite, k % 2 ? 0.04 : 0.09));
    cairo_fill(cr);
  }
}
// The well is exactly 7 by 16 cells of 45, so its size and the checker must change together. The
// neck is centred at 20 + 157.5 and painted last, over the upper rim of the frame.
void DrawDoctorBg(cairo_t* cr, const Cell& c) {
  BoardFrame(cr, 20, 20, 315, 720, pal::kMint);
  CellChecker(cr, 20, 20, 7, 16, 45, 45, 2);
  // bottle neck at the top
  RoundRectPath(cr, 20 + 315 / 2.0 - 60, 0, 120, 14, 6);
  SetColor(cr, Darken(pal::kMint, 0.3));
  cairo_fill(cr);
}

// Aim beam: a soft light column with chevrons climbing to a bold head.
void DrawMagicArrow(cairo_t* cr, const Cell& c) {
  const double cx = c.w / 2.0;
  RoundRectPath(cr, cx - 14, 30, 28, c.h - 30, 14);
  // The beam is strongest at the top, with alpha 0.45, and almost gone at the bottom with 0.05.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, c.h);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.95, 0.6, 0.45);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.05);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (int k = 0; k < 5; ++k) {
    // The chevrons start at 62, 94, 126, 158 and 190 and fade from 0.85 to 0.25 on the way down,
    // so the cell should be a little over 200 high.
    double y = 62 + k * 32;
    cairo_move_to(cr, cx - 13, y + 10);
    cairo_line_to(cr, cx, y);
    cairo_line_to(cr, cx + 13, y + 10);
    SetColor(cr, WithAlpha(pal::kWhite, 0.85 - k * 0.15));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
  }
  // The head is painted after the beam and hides its rounded upper end.
  cairo_move_to(cr, cx, 3);
  cairo_line_to(cr, cx + 25, 34);
  cairo_line_to(cr, cx + 9, 34);
  cairo_line_to(cr, cx + 9, 48);
  cairo_line_to(cr, cx - 9, 48);
  cairo_line_to(cr, cx - 9, 34);
  cairo_line_to(cr, cx - 25, 34);
  cairo_close_path(cr);
  FillVertical(cr, 3, 48, Lighten(pal::kYellow, 0.4), pal::kOrange);
  // The same seven points again, this time for the outline. Both lists must stay equal, or the
  // border would leave the fill.
  cairo_move_to(cr, cx, 3);
  cairo_line_to(cr, cx + 25, 34);
  cairo_line_to(cr, cx + 9, 34);
  cairo_line_to(cr, cx + 9, 48);
  cairo_line_to(cr, cx - 9, 48);
  cairo_line_to(cr, cx - 9, 34);
  cairo_line_to(cr, cx - 25, 34);
  cairo_close_path(cr);
  SetColor(cr, Darken(pal::kOrange, 0.45));
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

// Bomb blast in 8 steps: white flash, fireball, shock ring, then smoke puffs
// and sparks. Colours stay saturated while they fade (alpha only), so the
// late steps do not turn muddy over the board.
void DrawBombEffect(cairo_t* cr, const Cell& c) {
  const int step = c.index;
  // t goes from 0 at step 0 to 1 at step 7. R stays 4 inside the cell, which gives the outermost
  // strokes some room.
  const double t = step / 7.0, cx = c.w / 2.0, cy = c.h / 2.0, R = c.w / 2.0 - 4;
  // smoke puffs from step 3 on, drifting out and up
  if (step >= 3) {
    // u is 0 at step 3 and 1 at step 7. By then a puff's distance of 0.7 R and radius of 0.3 R add
    // up to R, and its alpha has reached 0, so the last step shows sparks alone.
    double u = (step - 3) / 4.0;
    for (int k = 0; k < 7; ++k) {
      double a = k * 2 * kPi / 7 + 0.4, d = R * (0.35 + 0.35 * u);
      double r = R * (0.2 + 0.1 * u);
      cairo_arc(cr, cx + d * std::cos(a), cy + d * std::sin(a) - 6 * u, r, 0, 2 * kPi);
      SetColor(cr, WithAlpha(Hex(0xE9E3F5), 0.85 * (1 - u)));
      cairo_fill(cr);
    }
  }
  // fireball: spiky orange, yellow core, shrinking after step 2
  if (step <= 5) {
    // Grows through 0.45, 0.65 and 0.85, then shrinks through 0.7, 0.55 and 0.4. Both formulas
    // give 0.85 at step 2, so the size does not jump there.
    double grow = step <= 2 ? 0.45 + 0.2 * step : 0.85 - 0.15 * (step - 2);
    double a = step <= 2 ? 1.0 : 1.0 - 0.22 * (step - 2);
    StarPath(cr, cx, cy, R * grow, R * grow * 0.72, 12);
    SetColor(cr, WithAlpha(pal::kRed, a));
    cairo_fill(cr);
    StarPath(cr, cx, cy, R * grow * 0.85, R * grow * 0.6, 10);
    SetColor(cr, WithAlpha(pal::kOrange, a));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, R * grow * 0.5, 0, 2 * kPi);
    SetColor(cr, WithAlpha(pal::kYellow, a));
    cairo_fill(cr);
  }
  if (step <= 2) {
    // The flash widens a little from step to step while its alpha drops through 0.95, 0.65 and
    // 0.35.
    cairo_arc(cr, cx, cy, R * (0.3 + 0.05 * step), 0, 2 * kPi);
    SetColor(cr, WithAlpha(pal::kWhite, 0.95 - 0.3 * step));
    cairo_fill(cr);
  }
  // shock ring
  if (step >= 1 && step <= 5) {
    // The ring widens from 0.6 R to R while its line thins from 6 to 2. The limit of step 5 keeps
    // it inside the cell.
    cairo_arc(cr, cx, cy, R * (0.5 + 0.1 * step), 0, 2 * kPi);
    SetColor(cr, WithAlpha(pal::kWhite, 0.9 - 0.15 * step));
    cairo_set_line_width(cr, 7 - step);
    cairo_stroke(cr);
  }
  // sparks flying out
  if (step >= 1) {
    for (int k = 0; k < 10; ++k) {
      // Ten sparks 36 degrees apart move out from about 0.52 R at step 1 to 0.95 R at step 7,
      // shrinking to half size on the way.
      double a = k * kPi / 5 + 0.2, d = R * (0.45 + 0.5 * t);
      StarShape(cr, cx + d * std::cos(a), cy + d * std::sin(a), 6 * (1 - t * 0.5), WithAlpha(pal::kYellow, 1 - t * 0.6),
                WithAlpha(pal::kOrange, 1 - t * 0.6), 1);
    }
  }
}

}  // namespace

// The Draw functions are local to this source file, so this is where they are handed out. Each
// name must go with the function whose index numbers belong to that sheet.
void RegisterMatchArt(Registry& reg) {
  reg.SheetFromInventory("main_2", DrawMain2);
  reg.SheetFromInventory("pop", DrawPop);
  reg.SheetFromInventory("grid", DrawGrid);
  reg.SheetFromInventory("backobj", DrawBackObj);
  reg.SheetFromInventory("object1", DrawObject1);
  reg.SheetFromInventory("attack", DrawAttack);
  reg.SheetFromInventory("bg_8x8", DrawBg8x8);
  reg.SheetFromInventory("bg_drop", DrawBgDrop);
  reg.SheetFromInventory("doctorbg", DrawDoctorBg);
  reg.SheetFromInventory("magic_arrow", DrawMagicArrow);
  reg.SheetFromInventory("bombeffect", DrawBombEffect);
}

}  // namespace art
