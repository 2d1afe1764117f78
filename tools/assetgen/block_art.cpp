// block_art.cpp: the five block sheets with their five skins each, and the
// capsule-and-virus sheets.
#include <cmath>
#include <string>

#include "art.h"

namespace art {

namespace {
// Turns frame numbers into block, virus and capsule pictures through one painter per sheet.
// RegisterBlockArt hands these painters to the registry, wrapped with a skin for the five skinned
// sheets and bare for the two capsule sheets. When a callback runs, the painter picks a colour and
// shape from the cell's index and draws with small helpers or the framework's block functions. The
// painters share constant tables and keep no changing state, which suits the worker threads.
// Within a frame, the cairo context carries path and source colour from call to call, so the order
// of path, colour and fill matters.
constexpr double kPi = 3.14159265358979323846;

// Piece codes 1..7 (I, T, J, L, O, Z, S) in the usual piece colours; each
// colour keeps its own symbol.
const int kTetrisColor[7] = {4, 6, 5, 1, 2, 0, 3};
// Chain-pair and 8x8 colour order.
const int kPuyoColor[6] = {0, 3, 5, 2, 6, 4};

// A link bar from the cell centre towards one side (0 up, 1 right, 2 down, 3 left).
void Link(cairo_t* cr, const Cell& c, int dir, Skin skin) {
  // The bar is 28% of the shorter side thick, 11.2 in a 40 x 40 cell. Each case runs it from the
  // centre to 4 units past the edge; the frame's clip cuts off most of the rounded end, so bars of
  // neighbouring cells meet at nearly full width.
  double cx = c.w / 2.0, cy = c.h / 2.0, t = std::min(c.w, c.h) * 0.28;
  Rgba col = skin == Skin::Neon ? Hex(0xE8E0FF) : WithAlpha(pal::kWhite, 0.75);
  switch (dir) {
    case 0: RoundRectPath(cr, cx - t / 2, -4, t, cy + 4, t / 2); break;
    case 1: RoundRectPath(cr, cx, cy - t / 2, c.w - cx + 4, t, t / 2); break;
    case 2: RoundRectPath(cr, cx - t / 2, cy, t, c.h - cy + 4, t / 2); break;
    default: RoundRectPath(cr, -4, cy - t / 2, cx + 4, t, t / 2); break;
  }
  SetColor(cr, col);
  cairo_fill(cr);
}

// The cell width is used as the block's side, so frames are expected to be square. The modulo
// makes frame 7 repeat frame 0, which takes colour 4.
void DrawTetris(cairo_t* cr, const Cell& c, Skin skin) { Block(cr, 0, 0, c.w, kTetrisColor[c.index % 7], skin); }

// Frames 0 to 5 are the coloured balls, and the higher handled numbers are overlays drawn without
// a ball beneath them. Numbers with no case, such as 6 to 29, draw nothing and leave the frame
// transparent.
void DrawPuyo(cairo_t* cr, const Cell& c, Skin skin) {
  double cx = c.w / 2.0, cy = c.h / 2.0, r = std::min(c.w, c.h) / 2.0 - 1;
  if (c.index < 6) {
    BallBlock(cr, cx, cy, r, kPuyoColor[c.index], skin);
    return;
  }
  switch (c.index) {
    case 30:  // ring around a free block
      cairo_arc(cr, cx, cy, r - 2, 0, 2 * kPi);
      SetColor(cr, WithAlpha(pal::kWhite, 0.8));
      cairo_set_line_width(cr, 3);
      cairo_stroke(cr);
      break;
    case 31:  // squash: flattened highlight at the bottom
      // The circle is built under the squashed scale, and the scale is undone before filling.
      // Cairo keeps the path across the restore, so the ellipse survives: in a 40 x 40 cell it is
      // about 17 wide and 6 high from its centre, which lies 10 above the bottom.
      cairo_save(cr);
      cairo_translate(cr, cx, c.h - 10);
      cairo_scale(cr, 1.0, 0.35);
      cairo_arc(cr, 0, 0, r * 0.9, 0, 2 * kPi);
      cairo_restore(cr);
      SetColor(cr, WithAlpha(pal::kInk, 0.25));
      cairo_fill(cr);
      break;
    case 34: case 35: case 36: case 37:
      // Frames 34 to 37 become directions 0 to 3, so 36 draws the downward bar. Reordering these
      // frames would point links at the wrong neighbour.
      Link(cr, c, c.index - 34, skin);
      break;
    case 38: {  // big block: a large glossy ring spanning 2 x 2 cells
      RoundRectPath(cr, 4, 4, c.w - 8, c.h - 8, 40);
      SetColor(cr, WithAlpha(pal::kWhite, 0.25));
      // The preserved path lets the same rounded outline take the translucent fill first and the
      // stronger border after it.
      cairo_fill_preserve(cr);
      SetColor(cr, WithAlpha(pal::kWhite, 0.9));
      cairo_set_line_width(cr, 5);
      cairo_stroke(cr);
      StarShape(cr, c.w / 2.0, c.h / 2.0, 22, pal::kYellow, Darken(pal::kYellow, 0.4), 2);
      break;
    }
    case 39:
      cairo_arc(cr, cx, cy, r - 1, 0, 2 * kPi);
      SetColor(cr, WithAlpha(pal::kWhite, 0.55));
      cairo_fill(cr);
      break;
    default:
      break;  // spare frames stay clear
  }
}

// The radius comes from the width alone. Frames 0 to 7 are coloured jewels, 8 and 9 the two
// specials, and any later frame falls through to the target picture.
void DrawHexa(cairo_t* cr, const Cell& c, Skin skin) {
  double cx = c.w / 2.0, cy = c.h / 2.0, r = c.w / 2.0 - 1;
  if (c.index < 8) {
    HexBlock(cr, cx, cy, r, c.index, skin);
    return;
  }
  if (c.index == 8) {  // transparent
    HexagonPath(cr, cx, cy, r * 0.95, true);
    SetColor(cr, WithAlpha(pal::kWhite, 0.35));
    cairo_fill_preserve(cr);
    SetColor(cr, WithAlpha(pal::kWhite, 0.9));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  } else if (c.index == 9) {  // magic: rainbow jewel
    for (int i = 0; i < 6; ++i) {
      cairo_move_to(cr, cx, cy);
      // Each wedge covers 60 degrees, starting at twelve o'clock and going clockwise. The move to
      // the centre makes cairo join it to the start of the arc, and closing the path adds the
      // other straight side; without it the result would be a thin arc segment.
      cairo_arc(cr, cx, cy, r * 0.9, -kPi / 2 + i * kPi / 3, -kPi / 2 + (i + 1) * kPi / 3);
      cairo_close_path(cr);
      SetColor(cr, BlockColor(i));
      cairo_fill(cr);
    }
    StarShape(cr, cx, cy, r * 0.4, pal::kWhite, pal::kInk, 1.5);
  } else {  // target
    HexagonPath(cr, cx, cy, r * 0.95, true);
    SetColor(cr, pal::kNight);
    cairo_fill(cr);
    DrawIcon(cr, Icon::Flag, cx, cy, r * 1.1, pal::kYellow);
  }
}

// Codes 1 to 5 are looked up in the local colour table, so frame 2 (code 3) is block colour 3. The
// later codes pass Symbol::None where they draw their own icon over the base block; codes past 10
// share the brown cross block.
void DrawMagic(cairo_t* cr, const Cell& c, Skin skin) {
  // Frame = cell code - 1: colours 1-5, then the items and the special block.
  const int colors[5] = {0, 5, 3, 2, 6};
  if (c.index < 5) {
    Block(cr, 0, 0, c.w, colors[c.index], skin);
    return;
  }
  switch (c.index + 1) {
    case 6: {  // colour wipe: rainbow block with a star, like the hexa magic jewel
      BlockWith(cr, 0, 0, c.w, pal::kWhite, Symbol::None, skin);
      const double cx = c.w / 2.0, cy = c.h / 2.0, r = c.w * 0.34;
      for (int k = 0; k < 6; ++k) {
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, r, -kPi / 2 + k * kPi / 3, -kPi / 2 + (k + 1) * kPi / 3);
        cairo_close_path(cr);
        SetColor(cr, BlockColor(k));
        cairo_fill(cr);
      }
      StarShape(cr, cx, cy, r * 0.55, pal::kWhite, pal::kInk, 1.5);
      break;
    }
    case 7:
      BlockWith(cr, 0, 0, c.w, pal::kMagenta, Symbol::None, skin);
      DrawIcon(cr, Icon::Cycle, c.w / 2.0, c.h / 2.0, c.w * 0.6, pal::kWhite);
      break;
    case 8:
      BlockWith(cr, 0, 0, c.w, pal::kGrey, Symbol::None, skin);
      DrawIcon(cr, Icon::Lock, c.w / 2.0, c.h / 2.0, c.w * 0.55, skin == Skin::Neon ? pal::kSilver : pal::kInk);
      break;
    case 9: case 10: {  // row / column bomb: a bomb with arrows along its line
      BlockWith(cr, 0, 0, c.w, pal::kOrange, Symbol::None, skin);
      // Distances are given for a 57-wide cell and scaled by u. There the arrow tips sit 23 from
      // the centre and their bases 15, just outside the bomb icon's box, whose half width is
      // 14.25.
      const double cx = c.w / 2.0, cy = c.h / 2.0, u = c.w / 57.0;
      cairo_save(cr);
      cairo_translate(cr, cx, cy);
      // Only the arrows turn for code 10. The restore below comes before the bomb is drawn, so the
      // bomb stays upright in both frames.
      if (c.index + 1 == 10) cairo_rotate(cr, kPi / 2);
      for (int sd = -1; sd <= 1; sd += 2) {
        cairo_move_to(cr, sd * 23 * u, 0);
        cairo_line_to(cr, sd * 15 * u, -7 * u);
        cairo_line_to(cr, sd * 15 * u, 7 * u);
        cairo_close_path(cr);
      }
      SetColor(cr, pal::kWhite);
      cairo_fill(cr);
      cairo_restore(cr);
      DrawIcon(cr, Icon::Bomb, cx, cy + 1, c.w * 0.5, skin == Skin::Neon ? pal::kWhite : pal::kInk);
      break;
    }
    default:
      BlockWith(cr, 0, 0, c.w, pal::kBrown, Symbol::Cross, skin);
      break;
  }
}

// Frames 0 to 8 use their own number as block colour. Anything from 9 up is the grey stone, whose
// second crack starts at the bend of the first so that the two form a fork.
void Draw8x8(cairo_t* cr, const Cell& c, Skin skin) {
  if (c.index < 9) {
    Block(cr, 0, 0, c.w, c.index == 8 ? 8 : (c.index + 0) % 8, skin);
    return;
  }
  BlockWith(cr, 0, 0, c.w, Hex(0x8A8499), Symbol::None, skin);
  // stone cracks
  cairo_move_to(cr, c.w * 0.3, c.h * 0.2);
  cairo_line_to(cr, c.w * 0.45, c.h * 0.45);
  cairo_line_to(cr, c.w * 0.35, c.h * 0.7);
  cairo_move_to(cr, c.w * 0.45, c.h * 0.45);
  cairo_line_to(cr, c.w * 0.7, c.h * 0.55);
  SetColor(cr, WithAlpha(pal::kInk, 0.6));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

// ---------------------------------------------------------------- capsules

const Rgba& DocColor(int i) {
  // Holds pointers to the palette entries rather than copies, so the colours are read when a frame
  // is drawn. The double modulo also wraps negative numbers: -1 gives 5, the orange entry.
  static const Rgba* k[6] = {&pal::kRed, &pal::kYellow, &pal::kBlue, &pal::kGreen, &pal::kPurple, &pal::kOrange};
  return *k[((i % 6) + 6) % 6];
}
// Indexed by the same 0 to 5 as DocColor but without wrapping in Virus and CapsuleHalf, so their
// callers must pass a colour in that range.
const int kDocSymbol[6] = {0, 2, 5, 3, 6, 1};  // symbol of block colour index

// Layers go from back to front: eight knobs, dark rim, gradient body, face, symbol. Pose 1 turns
// the knobs by half their spacing and tilts the mouth, giving a second animation frame. The knobs
// reach 1.13 r from the centre, so r must stay below about 0.44 of the cell to avoid clipping.
void Virus(cairo_t* cr, double cx, double cy, double r, int col, int pose) {
  Rgba c = DocColor(col);
  for (int i = 0; i < 8; ++i) {
    double a = i * kPi / 4 + (pose ? kPi / 8 : 0);
    // Starts a separate sub-path; otherwise cairo would draw a line from the previous knob to this
    // one and the fill would include the area between them.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx + r * 0.95 * std::cos(a), cy + r * 0.95 * std::sin(a), r * 0.18, 0, 2 * kPi);
  }
  SetColor(cr, Darken(c, 0.2));
  cairo_fill(cr);
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r * 0.8, 0, 2 * kPi);
  SetColor(cr, Darken(c, 0.4));
  cairo_fill(cr);
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy - 1, r * 0.72, 0, 2 * kPi);
  FillVertical(cr, cy - r, cy + r, Lighten(c, 0.35), c);
  // angry little face
  for (int s = -1; s <= 1; s += 2) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx + s * r * 0.28, cy - r * 0.05, r * 0.17, 0, 2 * kPi);
    SetColor(cr, pal::kWhite);
    cairo_fill(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx + s * r * 0.26, cy - r * 0.02, r * 0.08, 0, 2 * kPi);
    SetColor(cr, pal::kInk);
    cairo_fill(cr);
    cairo_move_to(cr, cx + s * r * 0.48, cy - r * 0.3);
    cairo_line_to(cr, cx + s * r * 0.12, cy - r * 0.18);
    cairo_set_line_width(cr, r * 0.09);
    cairo_stroke(cr);
  }
  // The mouth sets no colour of its own and relies on the ink left by the eye loop.
  cairo_move_to(cr, cx - r * 0.25, cy + r * 0.35 - (pose ? r * 0.05 : 0));
  cairo_line_to(cr, cx + r * 0.25, cy + r * 0.35 + (pose ? r * 0.05 : 0));
  cairo_set_line_width(cr, r * 0.08);
  cairo_stroke(cr);
  // colour symbol on the forehead for colour-blind play
  SymbolPath(cr, BlockSymbol(kDocSymbol[col]), cx, cy - r * 0.5, r * 0.32);
  SetColor(cr, WithAlpha(pal::kWhite, 0.9));
  cairo_fill(cr);
}

// Half a capsule: rounded on the far end, flat where it joins its partner.
void CapsuleHalf(cairo_t* cr, double s, int col, int dir) {
  Rgba c = DocColor(col);
  double m = 3, r = (s - 2 * m) / 2;
  cairo_save(cr);
  cairo_translate(cr, s / 2, s / 2);
  cairo_rotate(cr, dir * kPi / 2);  // 0: round end left
  cairo_new_sub_path(cr);
  if (dir < 0) {
    cairo_arc(cr, 0, 0, r, 0, 2 * kPi);
  } else {
    // The arc's centre works out to 0, the cell's middle: for s = 40 it is -20 + 3 + 17. The flat
    // side runs right to the cell edge, so two halves in adjoining cells touch.
    cairo_arc(cr, -s / 2 + m + r, 0, r, kPi / 2, 3 * kPi / 2);
    cairo_line_to(cr, s / 2, -r);
    cairo_line_to(cr, s / 2, r);
    cairo_close_path(cr);
  }
  cairo_restore(cr);
  cairo_save(cr);
  SetColor(cr, Darken(c, 0.35));
  cairo_fill_preserve(cr);
  cairo_restore(cr);
  cairo_new_path(cr);
  cairo_save(cr);
  cairo_translate(cr, s / 2, s / 2);
  cairo_rotate(cr, dir * kPi / 2);
  if (dir < 0) cairo_arc(cr, 0, 0, r - 3, 0, 2 * kPi);
  else {
    cairo_arc(cr, -s / 2 + m + r, 0, r - 3, kPi / 2, 3 * kPi / 2);
    cairo_line_to(cr, s / 2 - 1, -r + 3);
    cairo_line_to(cr, s / 2 - 1, r - 3);
    cairo_close_path(cr);
  }
  // The rotation is undone before the gradient and symbol are painted, so the light stays at the
  // top and the symbol upright whichever way the half points.
  cairo_restore(cr);
  FillVertical(cr, 0, s, Lighten(c, 0.4), c);
  SymbolPath(cr, BlockSymbol(kDocSymbol[col]), s / 2, s / 2, s * 0.38);
  SetColor(cr, WithAlpha(Lighten(c, 0.8), 0.95));
  cairo_fill(cr);
  cairo_new_sub_path(cr);
  cairo_arc(cr, s * 0.33, s * 0.3, s * 0.06, 0, 2 * kPi);
  SetColor(cr, WithAlpha(pal::kWhite, 0.8));
  cairo_fill(cr);
}

// Frames 0 to 2 are viruses in the first three colours; from 3 on they are square blocks, with
// colour and symbol both wrapping after six.
void DrawBDoctor(cairo_t* cr, const Cell& c) {
  if (c.index < 3) Virus(cr, c.w / 2.0, c.h / 2.0, c.w * 0.42, c.index, 0);
  else BlockWith(cr, 0, 0, c.w, DocColor(c.index - 3), BlockSymbol(kDocSymbol[(c.index - 3) % 6]));
}

void DrawDoctor(cairo_t* cr, const Cell& c) {
  const int i = c.index;
  const double s = c.w;
  if (i <= 1 || i == 60) {
    RoundRectPath(cr, 4, 4, c.w - 8, c.h - 8, c.w * 0.2);
    SetColor(cr, pal::kNightSoft);
    cairo_fill(cr);
    Virus(cr, c.w * 0.35, c.h * 0.62, c.w * 0.22, 0, 0);
    Virus(cr, c.w * 0.68, c.h * 0.7, c.w * 0.16, 2, 1);
    cairo_save(cr);
    cairo_translate(cr, c.w * 0.6, c.h * 0.32);
    cairo_rotate(cr, -0.6);
    cairo_scale(cr, c.w / 150.0, c.w / 150.0);
    // Centres the 90 x 45 capsule on the rotated origin. The second half is then moved one cell of
    // 45 along, facing the other way, so the flat sides meet.
    cairo_translate(cr, -45, -22);
    CapsuleHalf(cr, 45, 1, 0);
    cairo_translate(cr, 45, 0);
    CapsuleHalf(cr, 45, 0, 2);
    cairo_restore(cr);
  } else if (i < 26) {
    const int dirs[4] = {0, 2, 1, 3};  // round end: left, right, up, down
    // Six colours per direction: frame 15 gives 13, so colour 1 and group 2, which is dir 1, a
    // yellow half with its round end up.
    CapsuleHalf(cr, s, (i - 2) % 6, dirs[(i - 2) / 6]);
  } else if (i < 32) {
    CapsuleHalf(cr, s, i - 26, -1);
  } else if (i < 44) {
    // The first six frames are pose 0 and the next six pose 1; frame 39 is colour 1 in pose 1.
    Virus(cr, s / 2, s / 2, s * 0.4, (i - 32) % 6, (i - 32) / 6);
  } else if (i < 50) {
    cairo_arc(cr, s / 2, s / 2, s * 0.47, 0, 2 * kPi);
    SetColor(cr, WithAlpha(pal::kWhite, 0.5));
    cairo_fill(cr);
    Virus(cr, s / 2, s / 2, s * 0.36, i - 44, 1);
  } else if (i == 50) {
    BlockWith(cr, 0, 0, s, Hex(0x8A8499), Symbol::None);
    cairo_move_to(cr, s * 0.3, s * 0.25);
    cairo_line_to(cr, s * 0.5, s * 0.5);
    cairo_line_to(cr, s * 0.4, s * 0.75);
    SetColor(cr, WithAlpha(pal::kInk, 0.6));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  } else if (i == 51) {
    DrawIcon(cr, Icon::Bomb, s / 2, s / 2 + 2, s * 0.9, pal::kInk);
  } else if (i < 55) {
    int n = i - 51;
    for (int k = 0; k < n; ++k) {
      // Centres a row of one to three stars: with n = 3 the offsets are -12, 0 and 12, with n = 2
      // they are -6 and 6.
      double x = s / 2 + (k - (n - 1) / 2.0) * 12;
      StarShape(cr, x, s - 8, 6, pal::kYellow, pal::kInk, 1);
    }
  } else if (i < 59) {
    // pop: flash, ring, sparkles flying out, last glints; kept inside the cell
    const int step = i - 55;
    const double t = step / 3.0, cx = s / 2, cy = s / 2;
    if (step == 0) {
      cairo_arc(cr, cx, cy, s * 0.3, 0, 2 * kPi);
      SetColor(cr, WithAlpha(pal::kWhite, 0.95));
      cairo_fill(cr);
    }
    if (step < 3) {
      cairo_arc(cr, cx, cy, s * (0.2 + 0.12 * step), 0, 2 * kPi);
      SetColor(cr, WithAlpha(Lighten(pal::kYellow, 0.5), 0.95 - 0.3 * step));
      cairo_set_line_width(cr, 5 - step * 1.5);
      cairo_stroke(cr);
    }
    for (int k = 0; k < 8; ++k) {
      double a = k * kPi / 4 + step * 0.2, d = s * (0.14 + 0.11 * step);
      // From step 0 to 3 the sparkles move from 0.14 to 0.47 of the cell away from the centre and
      // shrink from 5.5 to 2.2, still larger than the inner radius of 1.8. They gather in one
      // path, filled once after the loop.
      StarPath(cr, cx + d * std::cos(a), cy + d * std::sin(a), 5.5 * (1 - t * 0.6), 1.8, 4);
    }
    SetColor(cr, WithAlpha(pal::kWhite, 1 - t * 0.55));
    cairo_fill(cr);
  } else {
    Panel(cr, 4, 4, c.w - 8, c.h - 8, 18, pal::kCream, pal::kInkSoft, 3, 4);
    Text(cr, "NEXT", c.w / 2.0, 18, 16, pal::kInkSoft);
  }
}

}  // namespace

void RegisterBlockArt(Registry& reg) {
  struct Base {
    const char* name;
    void (*draw)(cairo_t*, const Cell&, Skin);
  };
  const Base bases[5] = {{"b_tetris", DrawTetris}, {"b_puyo", DrawPuyo}, {"b_hexa", DrawHexa},
                         {"b_magic", DrawMagic}, {"b_8x8", Draw8x8}};
  for (const Base& b : bases) {
    // The function pointer and skin are captured by value, so a stored callback does not depend on
    // the loop variables.
    auto fn = b.draw;
    reg.SheetFromInventory(b.name, [fn](cairo_t* cr, const Cell& c) { fn(cr, c, Skin::Candy); });
    for (int k = 1; k <= 5; ++k) {
      // The number picks both the enum value and the name suffix, so k = 1 pairs Skin::Glossy with
      // "b_tetris_01". Renumbering the enum would put looks under the wrong names.
      Skin skin = Skin(k);
      reg.SkinOf(std::string(b.name) + "_0" + std::to_string(k), b.name,
                 [fn, skin](cairo_t* cr, const Cell& c) { fn(cr, c, skin); });
    }
  }
  reg.SheetFromInventory("b_doctor", DrawBDoctor);
  reg.SheetFromInventory("doctor", DrawDoctor);
}

}  // namespace art
