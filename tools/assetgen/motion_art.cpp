// motion_art.cpp: the thrower of the capsule rule set ("joker" cut-out
// parts) and its three motions ("joker_s0", "joker_s1", "joker_throw").
#include <cmath>
#include <cstdint>
#include <vector>

#include "art.h"

namespace art {

namespace {
constexpr double kPi = 3.14159265358979323846;
// kSuit colours the body, the arms and the left half of the hat, and kTrim the diamonds, the feet
// and the right half, so a change here recolours the whole figure in one go.
const Rgba kSuit = pal::kMagenta, kTrim = pal::kLime;

void Eye(cairo_t* cr, double x, double y, bool open) {
  if (open) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // The unit scale turns the radius 8 circle into an ellipse of 6.4 by 8.8. It is undone before
    // the highlight is traced, because that circle is placed in cell coordinates.
    cairo_scale(cr, 0.8, 1.1);
    cairo_arc(cr, 0, 0, 8, 0, 2 * kPi);
    cairo_restore(cr);
    SetColor(cr, pal::kInk);
    cairo_fill(cr);
    cairo_arc(cr, x - 2.5, y - 3, 3, 0, 2 * kPi);
    SetColor(cr, pal::kWhite);
    cairo_fill(cr);
  } else {
    // With y pointing down, the angles from 1.1 pi to 1.9 pi pass over the top of the circle, so a
    // closed eye is an upward arch whose peak lies at y - 5.
    cairo_arc(cr, x, y + 2, 7, kPi * 1.1, kPi * 1.9);
    SetColor(cr, pal::kInk);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
}

// The cell index picks the body part, and Pose refers to the same indices, so renumbering a case
// here also means changing the sprite numbers there. Circles and rounded boxes are traced anew for
// each fill or stroke, except where a preserving fill keeps the path for the outline.
void DrawJoker(cairo_t* cr, const Cell& c) {
  const double w = c.w, h = c.h;
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  switch (c.index) {
    case 0: {  // round body with a diamond pattern and a ruff
      cairo_arc(cr, w / 2, h * 0.55, 48, 0, 2 * kPi);
      FillVertical(cr, h * 0.1, h, Lighten(kSuit, 0.3), kSuit);
      // The diamonds sit 30 apart and are 30 wide, so their side tips touch. The outer ones are
      // centred 60 from the middle, beyond the body radius of 48, and the clip cuts them to the
      // circle. Restoring afterwards lets the outline and the ruff paint past that edge.
      cairo_save(cr);
      cairo_arc(cr, w / 2, h * 0.55, 48, 0, 2 * kPi);
      cairo_clip(cr);
      for (int k = -2; k <= 2; ++k) {
        double x = w / 2 + k * 30;
        cairo_move_to(cr, x, h * 0.3);
        cairo_line_to(cr, x + 15, h * 0.55);
        cairo_line_to(cr, x, h * 0.8);
        cairo_line_to(cr, x - 15, h * 0.55);
        cairo_close_path(cr);
      }
      SetColor(cr, WithAlpha(kTrim, 0.6));
      cairo_fill(cr);
      cairo_restore(cr);
      cairo_arc(cr, w / 2, h * 0.55, 48, 0, 2 * kPi);
      SetColor(cr, Darken(kSuit, 0.4));
      cairo_set_line_width(cr, 3);
      cairo_stroke(cr);
      for (int k = 0; k < 7; ++k) {
        cairo_arc(cr, w / 2 - 36 + k * 12, h * 0.14, 9, 0, 2 * kPi);
        SetColor(cr, pal::kWhite);
        cairo_fill_preserve(cr);
        SetColor(cr, pal::kGrey);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
      }
      return;
    }
    // The three heads share everything but the expression: index 2 closes the eyes and index 3
    // swaps the smile for an open mouth.
    case 1: case 2: case 3: {  // head
      double cx = w / 2, cy = h * 0.5;
      cairo_arc(cr, cx, cy, 52, 0, 2 * kPi);
      FillVertical(cr, cy - 52, cy + 52, Hex(0xFFF1E0), Hex(0xFFD9B8));
      cairo_arc(cr, cx, cy, 52, 0, 2 * kPi);
      SetColor(cr, Hex(0xC58A62));
      cairo_set_line_width(cr, 3);
      cairo_stroke(cr);
      // painted star and diamond around the eyes
      StarPath(cr, cx - 20, cy - 4, 16, 7, 4);
      SetColor(cr, WithAlpha(pal::kCyan, 0.7));
      cairo_fill(cr);
      StarPath(cr, cx + 20, cy - 4, 16, 7, 4);
      SetColor(cr, WithAlpha(pal::kPink, 0.7));
      cairo_fill(cr);
      Eye(cr, cx - 20, cy - 4, c.index != 2);
      Eye(cr, cx + 20, cy - 4, c.index != 2);
      cairo_arc(cr, cx, cy + 12, 8, 0, 2 * kPi);
      SetColor(cr, pal::kRed);
      cairo_fill(cr);
      if (c.index == 3) {
        cairo_move_to(cr, cx - 22, cy + 24);
        cairo_curve_to(cr, cx - 12, cy + 48, cx + 12, cy + 48, cx + 22, cy + 24);
        cairo_close_path(cr);
        SetColor(cr, Hex(0x8C2A4A));
        cairo_fill(cr);
      } else {
        cairo_arc(cr, cx, cy + 18, 16, kPi * 0.2, kPi * 0.8);
        SetColor(cr, pal::kInk);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
      }
      return;
    }
    case 4: {  // two-pointed jester hat with bells
      for (int s = -1; s <= 1; s += 2) {
        cairo_move_to(cr, w / 2, h - 6);
        cairo_curve_to(cr, w / 2 + s * 10, h * 0.4, w / 2 + s * 30, h * 0.2, w / 2 + s * 48, h * 0.18);
        cairo_curve_to(cr, w / 2 + s * 40, h * 0.45, w / 2 + s * 44, h * 0.7, w / 2 + s * 50, h - 6);
        cairo_close_path(cr);
        FillVertical(cr, 0, h, Lighten(s < 0 ? kSuit : kTrim, 0.2), s < 0 ? kSuit : kTrim);
        cairo_arc(cr, w / 2 + s * 48, h * 0.18, 8, 0, 2 * kPi);
        SetColor(cr, pal::kYellow);
        cairo_fill(cr);
      }
      RoundRectPath(cr, 4, h - 16, w - 8, 14, 7);
      SetColor(cr, pal::kYellow);
      cairo_fill(cr);
      return;
    }
    // The arm hangs straight down when its angle is 0, which is the direction Pose assumes when it
    // works out where the hand is. Index 6 differs from 5 only in the larger glove, radius 13
    // instead of 11.
    case 5: case 6: {  // arm from the shoulder (top) down to a glove
      RoundRectPath(cr, w / 2 - 9, 0, 18, h - 18, 9);
      FillVertical(cr, 0, h, Lighten(kSuit, 0.2), Darken(kSuit, 0.1));
      cairo_arc(cr, w / 2, h - 14, c.index == 6 ? 13 : 11, 0, 2 * kPi);
      SetColor(cr, pal::kWhite);
      cairo_fill_preserve(cr);
      SetColor(cr, pal::kGrey);
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
      return;
    }
    case 7: {
      cairo_save(cr);
      cairo_translate(cr, w / 2, h / 2);
      cairo_scale(cr, 1.6, 1.0);
      cairo_arc(cr, 0, 0, 15, 0, 2 * kPi);
      cairo_restore(cr);
      SetColor(cr, kTrim);
      cairo_fill(cr);
      return;
    }
    default: {  // capsule in hand: a red and yellow capsule
      RoundRectPath(cr, 4, 4, w - 8, h - 8, (h - 8) / 2);
      SetColor(cr, pal::kRed);
      cairo_fill(cr);
      // The whole capsule is already red at this point. The same shape is filled again in yellow
      // through a clip on the right half, so both colours share one outline and meet at w / 2.
      cairo_save(cr);
      cairo_rectangle(cr, w / 2, 0, w / 2, h);
      cairo_clip(cr);
      RoundRectPath(cr, 4, 4, w - 8, h - 8, (h - 8) / 2);
      SetColor(cr, pal::kYellow);
      cairo_fill(cr);
      cairo_restore(cr);
      RoundRectPath(cr, 10, 8, w - 20, 6, 3);
      SetColor(cr, WithAlpha(pal::kWhite, 0.6));
      cairo_fill(cr);
      return;
    }
  }
}

// ---------------------------------------------------------------- motions

struct Part {
  // sprite is a cell index of the joker sheet, x and y are offsets from the motion position, and
  // angle is in degrees. Pose leaves both scale fields at 0, and MotBytes writes them out as they
  // are.
  int sprite, x, y, angle;
  int scaleX = 0, scaleY = 0;
};
struct Key {
  std::vector<Part> parts;
  int duration;
  int dx = 0, dy = 0;
};

// Appends the low 16 bits of v, low byte first, with negative numbers in two's complement: -6
// becomes FA FF. Values outside the signed 16-bit range lose their upper bits.
void Put16(std::vector<unsigned char>& b, int v) {
  uint16_t u = uint16_t(int16_t(v));
  b.push_back(u & 0xff);
  b.push_back(u >> 8);
}

// One action starting at block 0, frames in order; little-endian, fields in
// the order the reader takes them.
std::vector<unsigned char> MotBytes(const std::vector<Key>& keys) {
  std::vector<unsigned char> b;
  Put16(b, 1);                     // actions
  Put16(b, 0);                     // start block
  Put16(b, int(keys.size()) - 1);  // last frame
  for (const Key& k : keys) {
    Put16(b, int(k.parts.size()));
    // The sprite number of a part is stored ahead of its record, and the slot after the last
    // record holds dx. A frame without parts still needs that slot, so dx is written here at once.
    // It takes 14 bytes in all, against 420 for a frame of seven parts.
    if (k.parts.empty()) Put16(b, k.dx);
    for (size_t p = 0; p < k.parts.size(); ++p) {
      const Part& part = k.parts[p];
      if (p == 0) Put16(b, part.sprite);
      Put16(b, part.x);
      Put16(b, part.y);
      Put16(b, 0);  // pivot x: the frame's own
      Put16(b, 0);  // pivot y
      Put16(b, part.angle);
      Put16(b, 0);  // hidden
      Put16(b, 0);  // list count
      Put16(b, 0);
      Put16(b, 0);  // reserved
      Put16(b, part.scaleX);
      Put16(b, part.scaleY);
      Put16(b, 0);  // fade
      for (int i = 0; i < 4; ++i) b.push_back(0);  // reserved 32-bit
      for (int i = 0; i < 14; ++i) Put16(b, 0);    // last one is the second hide switch
      // Closes the 58 byte part record with the sprite of the next part, or with dx after the last
      // one. For sprites 5, 7, 7 the first record ends in 7, which is why only part 0 writes its
      // own sprite above.
      Put16(b, p + 1 < k.parts.size() ? k.parts[p + 1].sprite : k.dx);
    }
    Put16(b, k.dy);
    Put16(b, 0);
    Put16(b, 0);
    Put16(b, 0);
    Put16(b, k.duration);
  }
  return b;
}

// The figure: back arm, feet, body, head, hat, front arm, optional capsule.
// Positions are relative to the motion position (the figure's middle).
std::vector<Part> Pose(int bob, int head, int backArm, int frontArm, int frontFrame, bool capsule, int lean = 0) {
  std::vector<Part> v;
  // List order is paint order in Thrower, so the back arm goes in first and ends up behind the
  // body. A positive bob lowers the figure, but the two feet ignore it and stay planted.
  v.push_back({5, -46, -6 + bob, backArm});
  v.push_back({7, -24, 66, 0});
  v.push_back({7, 24, 66, 0});
  v.push_back({0, 0, 62 + bob, lean});
  v.push_back({head, 0, -10 + bob, lean});
  v.push_back({4, 0, -96 + bob, lean});
  v.push_back({frontFrame, 46, -6 + bob, frontArm});
  if (capsule) {
    // The hand is 56 below the shoulder at angle 0, and turning that offset by the arm angle gives
    // the capsule position. With frontArm 40 and bob 2 the offset is (-36, 43), which puts the
    // capsule at (10, 39).
    double a = frontArm * kPi / 180;
    int hx = 46 + int(std::lround(-std::sin(a) * 56)), hy = -6 + bob + int(std::lround(std::cos(a) * 56));
    v.push_back({8, hx, hy, frontArm});
  }
  return v;
}

// The body sinks by up to 3 and comes back while the arms swing slightly outwards. The lowest key
// uses head 2 with closed eyes and lasts 3 instead of 8, so it reads as a blink.
std::vector<Key> Idle() {
  return {{Pose(0, 1, 10, -10, 5, false), 8},
          {Pose(2, 1, 12, -12, 5, false), 8},
          {Pose(3, 2, 14, -14, 5, false), 3},
          {Pose(2, 1, 12, -12, 5, false), 8}};
}

std::vector<Key> Gesture() {
  return {{Pose(4, 1, 10, -10, 5, false), 3},
          {Pose(-10, 3, 20, -150, 6, false), 4},
          {Pose(-16, 3, 24, -170, 6, false), 4},
          {Pose(-10, 3, 20, -130, 6, false), 4},
          {Pose(-16, 3, 24, -170, 6, false), 4},
          {Pose(0, 1, 10, -10, 5, false), 4}};
}

// The first two keys hold the capsule and lean one way. From the third key on the lean is
// reversed, the arm is up and the capsule is no longer part of the figure, so that key is the
// moment of release.
std::vector<Key> Throw() {
  return {{Pose(2, 1, 10, 40, 5, true, -6), 3},
          {Pose(4, 1, 0, 80, 5, true, -10), 4},
          {Pose(-6, 3, -20, -160, 6, false, 8), 4},
          {Pose(-2, 3, -10, -120, 6, false, 6), 5},
          {Pose(0, 1, 10, -30, 5, false), 6}};
}

}  // namespace

void Thrower(cairo_t* cr, const std::vector<InvFrame>& parts, double cx, double cy, double size) {
  // the pose spans y -181 (hat tip) to +92 (feet) around the motion position
  const double s = size / 273.0;
  // This is the second key of Gesture, repeated as a still picture. The 44 added to y below moves
  // the middle of the span, about -44, onto cy.
  for (const Part& part : Pose(-10, 3, 20, -150, 6, false)) {
    if (part.sprite < 0 || part.sprite >= int(parts.size())) continue;
    const InvFrame& f = parts[part.sprite];
    Cell cell;
    cell.index = part.sprite;
    cell.w = f.w; cell.h = f.h; cell.px = f.px; cell.py = f.py;
    cairo_save(cr);
    // The calls apply to the drawing in reverse: the pivot is moved to the origin, the part is
    // turned and scaled around it, and then it is placed. In another order the arms would not turn
    // about their shoulders. The clip comes last so that it is measured in the part's own cell.
    cairo_translate(cr, cx + part.x * s, cy + (part.y + 44) * s);
    cairo_scale(cr, s, s);
    cairo_rotate(cr, part.angle * kPi / 180);
    cairo_translate(cr, -f.px, -f.py);
    cairo_rectangle(cr, 0, 0, f.w, f.h);
    cairo_clip(cr);
    DrawJoker(cr, cell);
    cairo_restore(cr);
  }
}

void RegisterMotionArt(Registry& reg) {
  reg.SheetFromInventory("joker", DrawJoker);
  reg.File("joker_s0.mot", [] { return MotBytes(Idle()); });
  reg.File("joker_s1.mot", [] { return MotBytes(Gesture()); });
  reg.File("joker_throw.mot", [] { return MotBytes(Throw()); });
}

}  // namespace art
