// menu_art.cpp: puzzle icons, the versus/offer parts, the options window,
// achievement medals and the popup boards.
#include <cmath>
#include <string>

#include "art.h"

namespace art {

namespace {
// Paints the sprites of the menus and popup windows with cairo. As in the match art, each Draw
// function turns a cell's index into one picture, and most leave an unknown index blank.
// LabelButton gives the text buttons a common look, and PuzzleIcon composes its small boards from
// the shared block shapes. RegisterMenuArt connects the functions to their sheet names.
constexpr double kPi = 3.14159265358979323846;

// The dimmed flag is passed on to the button look. DrawOption uses it to draw a second, subdued
// version of a button with the same icon and text.
void LabelButton(cairo_t* cr, const Cell& c, Rgba base, Icon icon, const std::string& label, bool dimmed = false) {
  ButtonLook b;
  b.base = base;
  b.hasIcon = true;
  b.icon = icon;
  b.label = label;
  b.dimmed = dimmed;
  Button(cr, 2, 2, c.w - 4, c.h - 4, b);
}

// Puzzle icons: a tile showing a tiny board of that rule set.
void PuzzleIcon(cairo_t* cr, double x, double y, double s, int type) {
  // Types 0 to 4 have their own colour and picture. Any other value gets mint here and the default
  // case below, so the two must stay in step.
  Rgba back = type == 0 ? pal::kSky : type == 1 ? pal::kGreen : type == 2 ? pal::kCyan
            : type == 3 ? pal::kPurple : type == 4 ? pal::kOrange : pal::kMint;
  Panel(cr, x + 3, y + 3, s - 6, s - 6, s * 0.22, back, Darken(back, 0.35), 3, 3);
  // Positions are multiples of u, a sixth of the tile, so the picture scales with s. With s = 96,
  // u is 16 and the drawing starts 14.4 inside the tile.
  double u = s / 6.0, ox = x + u * 0.9, oy = y + u * 0.9;
  switch (type) {
    case 0:  // T piece over a row
      // Three blocks side by side and one under the middle form the T. The row below starts at 3.1
      // * u, which leaves a gap of 0.6 * u under the stem.
      for (int k = 0; k < 3; ++k) Block(cr, ox + u * (k + 0.5), oy + u * 0.5, u, 6);
      Block(cr, ox + u * 1.5, oy + u * 1.5, u, 6);
      for (int k = 0; k < 4; ++k) Block(cr, ox + u * k, oy + u * 3.1, u, k == 1 ? 4 : 2);
      break;
    case 1:
      // The first two balls share colour 0 and sit one above the other; the other two have colours
      // of their own.
      BallBlock(cr, ox + u * 1.0, oy + u * 1.0, u * 0.62, 0);
      BallBlock(cr, ox + u * 1.0, oy + u * 2.2, u * 0.62, 0);
      BallBlock(cr, ox + u * 2.4, oy + u * 3.2, u * 0.62, 3);
      BallBlock(cr, ox + u * 3.4, oy + u * 2.4, u * 0.62, 5);
      break;
    case 2:
      // Three hexagons in one column, 1.2 * u apart, with the colours 0, 2 and 4.
      for (int k = 0; k < 3; ++k) HexBlock(cr, ox + u * 2.1, oy + u * (0.7 + k * 1.2), u * 0.62, k * 2);
      break;
    case 3:
      for (int k = 0; k < 4; ++k) Block(cr, ox + u * k, oy, u, k % 2 ? 3 : 5);
      DrawIcon(cr, Icon::Up, ox + u * 2, oy + u * 2.6, u * 1.6, pal::kWhite);
      break;
    case 4: {
      // 4 x 4 grid with an L piece and a square placed, one row about to clear
      double g = u * 1.05, gx = x + s / 2 - g * 2, gy = y + s / 2 - g * 2;
      // The grid of 4 * g is centred in the tile, and this backing reaches 3 past it on each side.
      RoundRectPath(cr, gx - 3, gy - 3, g * 4 + 6, g * 4 + 6, 5);
      SetColor(cr, WithAlpha(Darken(back, 0.45), 0.55));
      cairo_fill(cr);
      // 0 marks an empty cell; any other number is a block colour plus 1, so 7 draws colour 6. The
      // bottom row is the full one.
      static const int kCells[4][4] = {{0, 0, 7, 7}, {5, 0, 7, 7}, {5, 0, 0, 0}, {5, 5, 2, 2}};
      for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k) {
          if (kCells[r][k]) {
            Block(cr, gx + g * k, gy + g * r, g, kCells[r][k] - 1);
          } else {
            cairo_arc(cr, gx + g * (k + 0.5), gy + g * (r + 0.5), g * 0.09, 0, 2 * kPi);
            SetColor(cr, WithAlpha(pal::kWhite, 0.5));
            cairo_fill(cr);
          }
        }
      break;
    }
    default: {
      // a capsule over a grinning virus
      double cx = x + s / 2, cy = y + s / 2;
      // Moves the origin to the capsule's centre and tilts the axes, so the capsule can be drawn
      // as if it lay flat. A negative angle turns it anticlockwise on screen.
      cairo_save(cr);
      cairo_translate(cr, cx - u * 0.2, cy - u * 1.0);
      cairo_rotate(cr, -0.5);
      // Each half draws the whole capsule but clips it to one side of x = 0. The inner save and
      // restore are needed because clips only ever shrink: without them the right half would be
      // cut to nothing by the left half's clip.
      for (int h = 0; h < 2; ++h) {
        cairo_save(cr);
        cairo_rectangle(cr, h ? 0 : -u * 2, -u, u * 2, u * 2);
        cairo_clip(cr);
        RoundRectPath(cr, -u * 1.5, -u * 0.6, u * 3, u * 1.2, u * 0.6);
        Rgba col = h ? pal::kYellow : pal::kRed;
        FillVertical(cr, -u * 0.6, u * 0.6, Lighten(col, 0.35), col);
        cairo_restore(cr);
      }
      RoundRectPath(cr, -u * 1.5, -u * 0.6, u * 3, u * 1.2, u * 0.6);
      SetColor(cr, Darken(pal::kRed, 0.45));
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
      RoundRectPath(cr, -u * 1.2, -u * 0.42, u * 1.0, u * 0.22, u * 0.11);
      SetColor(cr, WithAlpha(pal::kWhite, 0.7));
      cairo_fill(cr);
      // Ends the tilt, so the virus below stands upright in tile coordinates.
      cairo_restore(cr);
      double vx = cx + u * 0.3, vy = cy + u * 1.15, vr = u * 1.05;
      // The spikes reach 1.25 * vr, and their inner corners at 0.95 * vr disappear under the face
      // of radius vr.
      StarPath(cr, vx, vy, vr * 1.25, vr * 0.95, 9);
      SetColor(cr, Darken(pal::kLime, 0.35));
      cairo_fill(cr);
      cairo_arc(cr, vx, vy, vr, 0, 2 * kPi);
      FillVertical(cr, vy - vr, vy + vr, Lighten(pal::kLime, 0.3), pal::kLime);
      for (int sd = -1; sd <= 1; sd += 2) {
        cairo_arc(cr, vx + sd * vr * 0.38, vy - vr * 0.15, vr * 0.24, 0, 2 * kPi);
        SetColor(cr, pal::kWhite);
        cairo_fill(cr);
        // The pupils sit slightly closer to the middle and lower than the whites, so the eyes look
        // inward and down.
        cairo_arc(cr, vx + sd * vr * 0.34, vy - vr * 0.1, vr * 0.12, 0, 2 * kPi);
        SetColor(cr, pal::kInk);
        cairo_fill(cr);
      }
      // With y pointing down, angles between 0 and pi lie in the lower half, so this arc curves
      // into a grin.
      cairo_arc(cr, vx, vy + vr * 0.25, vr * 0.35, 0.15 * kPi, 0.85 * kPi);
      SetColor(cr, pal::kInk);
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
      break;
    }
  }
}

// The remainder keeps the type within 0 to 5: index 6 shows the same icon as index 0. Only the
// width is used, so the cell should be square.
void DrawPzicon(cairo_t* cr, const Cell& c) { PuzzleIcon(cr, 0, 0, c.w, c.index % 6); }

// Index 1 is the offer board, 15 its ribbon, and 4 to 13 are the digits 0 to 9. Other indexes stay
// blank.
void DrawPvp(cairo_t* cr, const Cell& c) {
  if (c.index == 1) {
    Panel(cr, 8, 8, c.w - 16, c.h - 16, 36, pal::kCream, pal::kGold, 5, 8);
    Text(cr, "CHOOSE YOUR NEW PUZZLE", c.w / 2.0, 40, 24, pal::kInk);
  } else if (c.index == 15) {
    Ribbon(cr, 0, 4, c.w, c.h - 8, pal::kPink, "NEW PUZZLE!", 30);
  } else if (c.index >= 4 && c.index <= 13) {
    Digit(cr, std::to_string(c.index - 4), c.w, c.h, pal::kYellow, Darken(pal::kRed, 0.35), 6);
  }
}

// Most choices have a bright and a dimmed picture under separate indexes, such as 9 and 23 for
// LEFT. A new text or icon must be changed in both, or the button would change its wording when it
// switches.
void DrawOption(cairo_t* cr, const Cell& c) {
  const int i = c.index;
  switch (i) {
    case 0: TitledPanel(cr, 10, 10, c.w - 20, c.h - 20, 40, pal::kCream, pal::kInfo, 100, ""); return;
    case 1: Ribbon(cr, 0, 4, c.w, c.h - 8, pal::kInfo, "OPTIONS", 34); return;
    case 2: LabelButton(cr, c, pal::kGood, Icon::Music, "MUSIC ON"); return;
    case 3: LabelButton(cr, c, pal::kGrey, Icon::Music, "MUSIC OFF", true); return;
    case 4: LabelButton(cr, c, pal::kGood, Icon::Speaker, "SOUND ON"); return;
    case 5: LabelButton(cr, c, pal::kGrey, Icon::Mute, "SOUND OFF", true); return;
    case 9: LabelButton(cr, c, pal::kOrange, Icon::Hand, "LEFT"); return;
    case 23: LabelButton(cr, c, pal::kOrange, Icon::Hand, "LEFT", true); return;
    case 10: LabelButton(cr, c, pal::kOrange, Icon::Hand, "RIGHT"); return;
    case 24: LabelButton(cr, c, pal::kOrange, Icon::Hand, "RIGHT", true); return;
    case 12: LabelButton(cr, c, pal::kPurple, Icon::Play, "BUTTONS"); return;
    case 25: LabelButton(cr, c, pal::kPurple, Icon::Play, "BUTTONS", true); return;
    case 13: LabelButton(cr, c, pal::kPurple, Icon::Move, "GESTURES"); return;
    case 26: LabelButton(cr, c, pal::kPurple, Icon::Move, "GESTURES", true); return;
    case 14: LabelButton(cr, c, pal::kInfo, Icon::Gear, "EDIT LAYOUT"); return;
    case 15: LabelButton(cr, c, pal::kInfo, Icon::Move, "MOVE"); return;
    case 27: LabelButton(cr, c, pal::kInfo, Icon::Move, "MOVE", true); return;
    case 16: LabelButton(cr, c, pal::kInfo, Icon::Resize, "SIZE"); return;
    case 28: LabelButton(cr, c, pal::kInfo, Icon::Resize, "SIZE", true); return;
    case 17: LabelButton(cr, c, pal::kInfo, Icon::Play, "TRY"); return;
    case 29: LabelButton(cr, c, pal::kInfo, Icon::Play, "TRY", true); return;
    case 18: LabelButton(cr, c, pal::kGood, Icon::Save, "SAVE"); return;
    case 19: LabelButton(cr, c, pal::kBad, Icon::Retry, "RESET"); return;
    // These two share one round look and differ in the number: 20 shows 1 and 21 shows 2.
    case 20: case 21: {
      ButtonLook b;
      b.base = pal::kInfo;
      b.round = true;
      b.label = i == 20 ? "1" : "2";
      Button(cr, 2, 2, c.w - 4, c.h - 4, b);
      return;
    }
    default: return;
  }
}

void DrawAchieve(cairo_t* cr, const Cell& c) {
  // This list and the one for the icons belong together by position: entry 2 is the gold medal
  // with the trophy. The remainder by 5 used below must match their length.
  const Rgba metal[5] = {pal::kBronze, pal::kSilver, pal::kGold, pal::kPink, pal::kCyan};
  const Icon icons[5] = {Icon::Star, Icon::Versus, Icon::Trophy, Icon::Crown, Icon::Flag};
  // The medal sits 6 below the middle to leave room for the ribbon tails above it.
  double cx = c.w / 2.0, cy = c.h / 2.0 + 6;
  // ribbon tails
  for (int s = -1; s <= 1; s += 2) {
    // s mirrors the tail to the other side. Both are painted before the medal, which then covers
    // their crossing lower ends.
    cairo_move_to(cr, cx + s * 6, cy - 10);
    cairo_line_to(cr, cx + s * 26, 4);
    cairo_line_to(cr, cx + s * 12, 4);
    cairo_line_to(cr, cx - s * 4, cy - 20);
    cairo_close_path(cr);
    SetColor(cr, s < 0 ? pal::kRed : pal::kInfo);
    cairo_fill(cr);
  }
  Rgba m = metal[c.index % 5];
  // The disc of radius 30 is painted over this star of 38 and 32, so only its darker, jagged edge
  // stays visible.
  StarPath(cr, cx, cy, 38, 32, 16);
  SetColor(cr, Darken(m, 0.35));
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, 30, 0, 2 * kPi);
  FillVertical(cr, cy - 30, cy + 30, Lighten(m, 0.4), m);
  DrawIcon(cr, icons[c.index % 5], cx, cy, 34, Darken(m, 0.5));
}

void DrawPop0(cairo_t* cr, const Cell& c) {
  switch (c.index) {
    case 0: Panel(cr, 8, 8, c.w - 16, c.h - 16, 40, pal::kCream, pal::kPink, 6, 8); return;
    // The whole message is a single picture: ribbon, text and two partners placed 60 to either
    // side of the middle.
    case 1:
      Ribbon(cr, 0, 6, c.w, 98, pal::kPink, "LEAVE THE GAME?", 36);
      Text(cr, "Your progress is saved.", c.w / 2.0, 150, 28, pal::kInkSoft);
      Partner(cr, 0, c.w / 2.0 - 60, 214, 64, Mood::Surprised);
      Partner(cr, 2, c.w / 2.0 + 60, 214, 64, Mood::Hurt);
      return;
    case 2: LabelButton(cr, c, pal::kBad, Icon::Close, "LEAVE"); return;
    case 3: LabelButton(cr, c, pal::kPurple, Icon::Cart, "STORE"); return;
    case 4: LabelButton(cr, c, pal::kGood, Icon::Heart, "STAY"); return;
    case 5:
      Panel(cr, 6, 6, c.w - 12, c.h - 12, 30, pal::kNight, pal::kGold, 4, 4);
      Text(cr, "ACHIEVEMENT!", 150, 40, 26, pal::kGold, Align::Left, pal::kInk, 2);
      DrawIcon(cr, Icon::Trophy, 70, c.h / 2.0, 64, pal::kGold);
      return;
    case 6: LabelButton(cr, c, pal::kGood, Icon::Check, "YES"); return;
    case 7: LabelButton(cr, c, pal::kBad, Icon::Close, "NO"); return;
    case 8: {
      // The bubble ends 30 above the cell's lower edge. The tail starts at 34, so the two overlap
      // by 4 and no gap shows between them.
      Panel(cr, 6, 6, c.w - 12, c.h - 36, 34, pal::kWhite, pal::kInkSoft, 4, 4);
      cairo_move_to(cr, 90, c.h - 34);
      cairo_line_to(cr, 70, c.h - 4);
      cairo_line_to(cr, 130, c.h - 34);
      cairo_close_path(cr);
      SetColor(cr, pal::kInkSoft);
      cairo_fill(cr);
      return;
    }
    case 9: {
      // frame around board 0 (drawn at the same point): open where the board
      // sits, so the drawing order does not matter
      Panel(cr, 4, 4, c.w - 8, c.h - 8, 44, pal::kPaper, pal::kInfo, 5, 6);
      cairo_save(cr);
      // CLEAR makes the covered pixels transparent whatever the colour is. It stays inside save
      // and restore, since any later drawing under it would erase as well.
      cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
      // The hole of 632 by 380 is centred on the cell's own reference point, px and py, not on the
      // middle of the cell, so it moves along when that point changes.
      RoundRectPath(cr, c.px - 316, c.py - 190, 632, 380, 30);
      cairo_fill(cr);
      cairo_restore(cr);
      // The title bar comes after the hole has been cut, so it cannot be erased. Its text centre
      // of 39 is 14 plus half the bar's height.
      RoundRectPath(cr, 30, 14, c.w - 60, 50, 25);
      SetColor(cr, pal::kInfo);
      cairo_fill(cr);
      Text(cr, "HOW TO PLAY", c.w / 2.0, 39, 28, pal::kWhite, Align::Center, Darken(pal::kInfo, 0.4), 2);
      return;
    }
    case 10: LabelButton(cr, c, pal::kGood, Icon::Check, "OK"); return;
    default: return;
  }
}

}  // namespace

// Hands each local Draw function to the registry; a further sheet needs its own line here.
void RegisterMenuArt(Registry& reg) {
  reg.SheetFromInventory("pzicon", DrawPzicon);
  reg.SheetFromInventory("pvp", DrawPvp);
  reg.SheetFromInventory("option", DrawOption);
  reg.SheetFromInventory("achieve", DrawAchieve);
  reg.SheetFromInventory("pop0", DrawPop0);
}

}  // namespace art
