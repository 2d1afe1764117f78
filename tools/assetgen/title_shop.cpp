// title_shop.cpp: the shop window ("shop": panels, tabs, skin cells, item
// cards, tags and its two digit sets), the skin previews ("skinlist") and the
// daily reward window ("daily", with its digit set).
#include <algorithm>
#include <cmath>

#include "title_art.h"

namespace title {

using namespace art;

namespace {

// Paints three sprite sheets one cell at a time. RegisterShopSheets ties a draw function to each
// sheet name, and that function gets a cairo context and a Cell whose index picks the picture and
// whose w and h give the box to fill. DrawShop and DrawDaily first peel off runs of indices that
// share a painter, such as digits, tabs or day cells, then switch over the single frames and end
// in PlaceholderFrame. Nothing is remembered between cells, so they can be drawn in any order.
// Within a cell order matters, since later shapes cover earlier ones.
const Rgba kShopInk = Hex(0x7A2E6B);

// Paints a dark body and then a gradient face that is 4 units shorter, so a strip of the body
// stays visible as the tab's thickness: along the bottom for a horizontal tab, along the right
// side for a vertical one.
void Tab(cairo_t* cr, const Cell& c, const char* label, Icon icon, bool selected, bool vertical) {
  Rgba base = selected ? pal::kPink : Hex(0xE9DDF5);
  Rgba ink = selected ? pal::kWhite : pal::kInkSoft;
  double w = c.w, h = c.h;
  if (vertical) {
    RoundRectPath(cr, 2, 2, w - 6, h - 4, 18);
  } else {
    RoundRectPath(cr, 2, 2, w - 4, h - 6, 18);
  }
  SetColor(cr, Darken(base, 0.3));
  cairo_fill(cr);
  if (vertical) RoundRectPath(cr, 2, 2, w - 10, h - 4, 18);
  else RoundRectPath(cr, 2, 2, w - 4, h - 10, 18);
  FillVertical(cr, 2, h - 2, Lighten(base, 0.35), base);
  if (vertical) {
    DrawIcon(cr, icon, w / 2 - 3, 28, 30, ink);
    // The label is drawn at the origin of a moved and turned coordinate system, so it reads from
    // top to bottom and its width limit comes from h, not w. Without the restore, whatever is
    // drawn next would be turned as well.
    cairo_save(cr);
    cairo_translate(cr, w / 2 - 3, h / 2 + 16);
    cairo_rotate(cr, kPi / 2);
    TextFit(cr, label, 0, 0, 24, h - 70, ink, Align::Center,
            selected ? Darken(base, 0.45) : Rgba{0, 0, 0, 0}, selected ? 2.5 : 0);
    cairo_restore(cr);
  } else {
    DrawIcon(cr, icon, 34, h / 2 - 3, 30, ink);
    // The centre works out to w / 2 + 21, which keeps the label off the icon. A tab 200 wide
    // centres its text at 121 with a limit of 120, so it stays between 61 and 181.
    TextFit(cr, label, 34 + (w - 34) / 2 + 4, h / 2 - 3, 26, w - 80, ink, Align::Center,
            selected ? Darken(base, 0.45) : Rgba{0, 0, 0, 0}, selected ? 2.5 : 0);
  }
}

// Offsets and sizes are fractions of s around (cx, cy), so a picture scales as a whole; the small
// shift of the hammer's shadow is the exception. Item 4 has no case of its own and gets the two
// gems of the default.
void ItemPicture(cairo_t* cr, int item, double cx, double cy, double s) {
  switch (item) {
    case 0: {  // hexa magic piece: a rainbow jewel with a star
      HexBlock(cr, cx, cy, s * 0.42, 6);
      StarShape(cr, cx, cy, s * 0.2, pal::kYellow, Darken(pal::kGoldDark, 0.2), 2);
      break;
    }
    case 1:  // big 2 x 2 ball
      BallBlock(cr, cx, cy, s * 0.44, 7);
      Twinkle(cr, cx + s * 0.28, cy - s * 0.3, s * 0.14, pal::kWhite);
      break;
    case 2:  // new pieces: three small shapes with a swap arrow
      // The offsets step by the block side, 0.3 of s, so that neighbours touch. With s = 70 a side
      // is 21, and the first two blocks start at cx - 31.5 and cx - 10.5.
      Block(cr, cx - s * 0.45, cy - s * 0.1, s * 0.3, 3);
      Block(cr, cx - s * 0.15, cy - s * 0.1, s * 0.3, 3);
      Block(cr, cx + s * 0.15, cy - s * 0.4, s * 0.3, 5);
      Block(cr, cx + s * 0.15, cy - s * 0.1, s * 0.3, 5);
      DrawIcon(cr, Icon::Cycle, cx, cy + s * 0.32, s * 0.32, pal::kInk);
      break;
    case 3:
      // The translucent copy has to come first; drawn after the orange hammer it would dull it
      // instead of showing as a shadow behind it.
      DrawIcon(cr, Icon::Hammer, cx + 2, cy + 3, s * 0.85, WithAlpha(pal::kShadow, 0.7));
      DrawIcon(cr, Icon::Hammer, cx, cy, s * 0.85, pal::kOrange);
      break;
    default:
      GemIcon(cr, cx - s * 0.18, cy + s * 0.05, s * 0.5);
      GemIcon(cr, cx + s * 0.2, cy - s * 0.1, s * 0.45, pal::kPink);
      break;
  }
}

// item indexes both text tables unchecked, so it must be 0 to 4. DrawShop guarantees that by
// passing frames 9 to 13 less 9.
void ItemCard(cairo_t* cr, const Cell& c, int item) {
  static const char* kName[5] = {"MAGIC JEWEL", "BIG BALL", "NEW PIECES", "HAMMER", "GEM BAG"};
  static const char* kHint[5] = {"HEXA: clears one colour", "PAIRS: a 2x2 ball", "8x8: swap the offer",
                                 "8x8: break a 2x2 area", "coming soon"};
  bool soon = item == 4;
  Panel(cr, 6, 4, c.w - 12, c.h - 16, 24, soon ? Hex(0xEDE8F3) : pal::kWhite, Hex(0xE2CFF0), 3, 5);
  // Item 0 takes puzzle colour 2, item 1 colour 1, items 2 and 3 share colour 4. These are the
  // same numbers SkinHeader passes to PuzzleColor, so the discs follow the header colours. Item 4
  // is grey whatever the lookup says.
  Disc(cr, 62, c.h / 2 - 6, 42, soon ? pal::kGrey : Lighten(PuzzleColor(item == 0 ? 2 : item == 1 ? 1 : 4), 0.3), 3);
  ItemPicture(cr, item, 62, c.h / 2 - 6, 70);
  Text(cr, kName[item], 118, 36, 26, soon ? pal::kInkSoft : kShopInk, Align::Left);
  Text(cr, kHint[item], 118, 66, 17, pal::kInkSoft, Align::Left);
}

// A corner radius of half the height turns both rectangles into pills. Every shade derives from
// the one rule colour, so a change to PuzzleColor carries through to the edge, the face and the
// text outline.
void SkinHeader(cairo_t* cr, const Cell& c, int rule) {
  Rgba col = PuzzleColor(rule);
  RoundRectPath(cr, 4, 6, c.w - 8, c.h - 8, (c.h - 8) / 2);
  SetColor(cr, Darken(col, 0.3));
  cairo_fill(cr);
  RoundRectPath(cr, 4, 2, c.w - 8, c.h - 10, (c.h - 10) / 2);
  FillVertical(cr, 2, c.h - 8, Lighten(col, 0.35), col);
  PuzzleGlyph(cr, rule, 44, c.h / 2 - 3, 40);
  Text(cr, std::string(PuzzleName(rule)) + " SKINS", c.w / 2, c.h / 2 - 3, 28, pal::kWhite, Align::Center,
       Darken(col, 0.5), 3);
}

void SkinCell(cairo_t* cr, const Cell& c, bool chosen) {
  // The glow goes under the panel, which hides its middle and leaves just the rim. Its radius of
  // 0.62 of the width is more than half the cell, so it reaches past the panel's sides.
  if (chosen) Glow(cr, c.w / 2, c.h / 2, c.w * 0.62, WithAlpha(pal::kYellow, 0.7));
  Panel(cr, 8, 8, c.w - 16, c.h - 20, 22, chosen ? Hex(0xFFF6CC) : pal::kWhite,
        chosen ? pal::kGoldDark : Hex(0xD9C6EE), chosen ? 6 : 4, 6);
  // the preview sits in the upper well, the tag or label on the lower strip
  RoundRectPath(cr, 20, 20, c.w - 40, 124, 16);
  // The gradient ends at 144 because the well starts at 20 and is 124 high. Neither figure follows
  // c.h, so a change to the well has to be made in both lines.
  FillVertical(cr, 20, 144, chosen ? Hex(0xFFE9A6) : Hex(0xF1E8FB), chosen ? Hex(0xFFD877) : Hex(0xE3D5F6));
  if (chosen) DrawIcon(cr, Icon::Check, c.w - 30, 30, 30, pal::kGood);
}

void PriceTag(cairo_t* cr, const Cell& c) {
  Tag(cr, 2, 4, c.w - 4, c.h - 6, pal::kGold, "", 10);
  GemIcon(cr, 30, c.h / 2, 30);
  // This pale pill is left empty. It runs from 52, just right of the gem, to w - 14: in a cell 160
  // wide that is 52 to 146.
  RoundRectPath(cr, 52, 12, c.w - 66, c.h - 26, (c.h - 26) / 2);
  SetColor(cr, WithAlpha(pal::kWhite, 0.65));
  cairo_fill(cr);
}

void DrawShop(cairo_t* cr, const Cell& c) {
  int i = c.index;
  if (i >= 33 && i <= 42) return DigitCell(cr, c, i - 33, pal::kWhite, kShopInk);
  if (i >= 46 && i <= 55) return DigitCell(cr, c, i - 46, pal::kYellow, pal::kInk);
  if (i >= 3 && i <= 7) return SkinHeader(cr, c, i - 3);
  if (i >= 9 && i <= 13) return ItemCard(cr, c, i - 9);
  static const char* kTabs[3] = {"GEMS", "SKINS", "ITEMS"};
  static const Icon kTabIcons[3] = {Icon::Gem, Icon::Star, Icon::Bomb};
  // Two runs of three frames: 14 to 16 are the plain tabs, 17 to 19 the selected ones. Frame 18
  // gives (18 - 14) % 3 = 1 and i >= 17, so it is SKINS, selected.
  if (i >= 14 && i <= 19) return Tab(cr, c, kTabs[(i - 14) % 3], kTabIcons[(i - 14) % 3], i >= 17, false);
  if (i >= 29 && i <= 31) return Tab(cr, c, kTabs[i - 29], kTabIcons[i - 29], false, true);
  if (i == 32 || i == 44 || i == 45) {
    // The selected vertical tabs do not have adjacent frame numbers: 32 maps to tab 0, 44 to 1 and
    // 45 to 2.
    int t = i == 32 ? 0 : i - 43;
    return Tab(cr, c, kTabs[t], kTabIcons[t], true, true);
  }
  switch (i) {
    case 0:
    case 1: {
      TitledPanel(cr, 8, 8, c.w - 16, c.h - 22, 36, pal::kCream, pal::kPink, 92, "");
      Ribbon(cr, c.w / 2 - 150, 14, 300, 76, pal::kMagenta, "SHOP", 44);
      DrawIcon(cr, Icon::Cart, 60, 50, 44, pal::kWhite);
      break;
    }
    case 2:
      Tag(cr, 2, 4, c.w - 4, c.h - 6, pal::kNightSoft, "", 10);
      GemIcon(cr, 34, c.h / 2, 40);
      DrawIcon(cr, Icon::Play, c.w - 24, c.h / 2 - 1, 18, WithAlpha(pal::kWhite, 0.4));
      break;
    case 8:
      RoundRectPath(cr, 6, 6, c.w - 12, c.h - 16, 14);
      SetColor(cr, Darken(pal::kBlue, 0.35));
      cairo_fill(cr);
      RoundRectPath(cr, 6, 4, c.w - 12, c.h - 18, 14);
      FillVertical(cr, 4, c.h - 14, Lighten(pal::kBlue, 0.3), pal::kBlue);
      // The face spans 4 to h - 14, so its middle is h / 2 - 5. Centring on h / 2 would place the
      // icon too low, because the darker edge below the face is part of the cell.
      DrawIcon(cr, Icon::Video, c.w / 2, c.h / 2 - 5, 48, pal::kWhite);
      break;
    case 20:
      // The video icon (frame 8) sits at the left end and the WATCH button
      // over the right half; the words and the gem go between them.
      Panel(cr, 6, 6, c.w - 12, c.h - 18, 26, pal::kWhite, Hex(0xD9C6EE), 4, 6);
      Text(cr, "FREE GEM", 124, 44, 28, kShopInk, Align::Left);
      GemIcon(cr, 312, 40, 30);
      // Small enough to end clear of the WATCH button.
      Text(cr, "watch a video, get 1", 124, 82, 15, pal::kInkSoft, Align::Left);
      break;
    case 21: Tag(cr, 2, 4, c.w - 4, c.h - 6, pal::kGrey, "SOON", 24); break;
    case 22: Tag(cr, 2, 4, c.w - 4, c.h - 6, pal::kBlue, "OWNED", 24); break;
    case 23: Tag(cr, 2, 4, c.w - 4, c.h - 6, pal::kGood, "IN USE", 24); break;
    case 24: SkinCell(cr, c, false); break;
    case 25: SkinCell(cr, c, true); break;
    case 26:
      Tag(cr, 2, 2, c.w - 4, c.h - 2, pal::kNightSoft, "", 10);
      Text(cr, "HAVE", 34, c.h / 2 - 1, 16, pal::kWhite, Align::Center);
      break;
    case 27:
      Text(cr, "x", c.w / 2, c.h / 2, 30, pal::kWhite, Align::Center, kShopInk, 3);
      break;
    case 28: {
      ButtonLook look;
      look.base = pal::kGood;
      look.hasIcon = true;
      look.icon = Icon::Video;
      look.label = "WATCH";
      Button(cr, 0, 0, c.w, c.h, look);
      break;
    }
    case 43: PriceTag(cr, c); break;
    // The ranges above and these cases together cover frames 0 to 55, so this catches an index
    // past the end, for instance when the sheet gains a frame before its picture is written here.
    default: PlaceholderFrame(cr, c); break;
  }
}

void DrawSkinList(cairo_t* cr, const Cell& c) {
  // Cell 0 shows the skin with enum value 1, so value 0 gets no preview, and the cells must keep
  // the order of the enum.
  const Skin skin = static_cast<Skin>(c.index + 1);
  RoundRectPath(cr, 2, 2, c.w - 4, c.h - 4, 16);
  // For skins other than Neon the fill is fully transparent and adds no colour, but cairo_fill
  // still uses up the path. If the fill were skipped, the rounded rectangle would remain in the
  // path that Block starts from.
  SetColor(cr, skin == Skin::Neon ? pal::kNight : WithAlpha(pal::kWhite, 0.0));
  cairo_fill(cr);
  const int cols[4] = {0, 5, 3, 2};
  double s = 42, x0 = c.w / 2 - s, y0 = c.h / 2 - s;
  // k % 2 is the column and k / 2 the row, so the four blocks form a square of 84 centred in the
  // cell. cols holds colour numbers, not columns.
  for (int k = 0; k < 4; ++k) Block(cr, x0 + (k % 2) * s, y0 + (k / 2) * s, s, cols[k], skin);
}

// ---------------------------------------------------------------- daily

const int kDayGems[7] = {2, 2, 5, 5, 8, 8, 10};

// day counts from 1 and must not exceed 7, since day - 1 indexes the gem table. Day 7 takes the
// gold colours and the chest.
void DayCell(cairo_t* cr, const Cell& c, int day) {
  bool big = day == 7;
  Rgba top = big ? pal::kGold : pal::kSky;
  Panel(cr, 4, 4, c.w - 8, c.h - 14, 20, pal::kWhite, Darken(top, 0.3), 4, 5);
  // The header band is a plain rectangle, so it is clipped to the panel's rounded inside to keep
  // the top corners round. A cairo clip can only shrink; the restore is what lets the text and
  // gems draw outside it again.
  cairo_save(cr);
  RoundRectPath(cr, 8, 8, c.w - 16, c.h - 22, 16);
  cairo_clip(cr);
  cairo_rectangle(cr, 0, 0, c.w, 40);
  FillVertical(cr, 0, 40, Lighten(top, 0.2), top);
  cairo_restore(cr);
  Text(cr, "DAY " + std::to_string(day), c.w / 2, 25, 22, pal::kWhite, Align::Center, Darken(top, 0.45), 2.5);
  // a pile that grows with the day's gems; the count is drawn under it
  int n = std::min(kDayGems[day - 1], big ? 7 : 4);
  double cx = c.w / 2, cy = 82;
  if (big) {
    // treasure chest
    RoundRectPath(cr, cx - 52, cy - 14, 104, 50, 8);
    SetColor(cr, Darken(pal::kBrown, 0.3));
    cairo_fill(cr);
    RoundRectPath(cr, cx - 49, cy - 12, 98, 45, 7);
    FillVertical(cr, cy - 12, cy + 34, Lighten(pal::kBrown, 0.3), pal::kBrown);
    cairo_rectangle(cr, cx - 49, cy + 2, 98, 7);
    SetColor(cr, pal::kGold);
    cairo_fill(cr);
    // Day 7 has 10 gems but n is capped at 7: steps of 16 from cx - 48 end at cx + 48, and every
    // second gem sits 8 higher. They follow the chest so that they lie in front of it.
    for (int k = 0; k < n; ++k)
      GemIcon(cr, cx - 48 + k * 16, cy - 20 - (k % 2) * 8, 26, k % 2 ? pal::kPink : pal::kCyan);
    Twinkle(cr, cx + 70, cy - 24, 12, pal::kWhite);
    Twinkle(cr, cx - 76, cy + 4, 9, pal::kWhite);
  } else {
    const double pos[4][2] = {{0, 6}, {-18, 12}, {18, 12}, {0, -10}};
    // Counting down draws gem 0 last, in front of the others. The cap of 4 matches the rows of
    // pos: days with 2 gems show 2, days with 5 or 8 show 4.
    for (int k = n - 1; k >= 0; --k) GemIcon(cr, cx + pos[k][0], cy + pos[k][1], 34);
  }
}

void DrawDaily(cairo_t* cr, const Cell& c) {
  int i = c.index;
  if (i >= 17 && i <= 26) return DigitCell(cr, c, i - 17, pal::kWhite, Hex(0x1F5F9E));
  if (i >= 1 && i <= 7) return DayCell(cr, c, i);
  switch (i) {
    case 0:
      TitledPanel(cr, 8, 8, c.w - 16, c.h - 22, 40, pal::kCream, pal::kBlue, 100, "");
      Ribbon(cr, c.w / 2 - 210, 18, 420, 80, pal::kOrange, "DAILY REWARD", 38);
      break;
    case 8:
      Disc(cr, c.w / 2, c.h / 2, c.w / 2 - 6, pal::kGood, 4);
      DrawIcon(cr, Icon::Check, c.w / 2, c.h / 2, c.w * 0.5, pal::kWhite);
      break;
    case 9: {
      ButtonLook look;
      look.base = pal::kGood;
      look.hasIcon = true;
      look.icon = Icon::Video;
      look.label = "WATCH";
      Button(cr, 0, 0, c.w, c.h, look);
      break;
    }
    case 10:
    case 14:
      RoundRectPath(cr, 4, 4, c.w - 8, c.h - 8, 26);
      SetColor(cr, WithAlpha(pal::kYellow, 0.85));
      cairo_set_line_width(cr, 8);
      cairo_stroke(cr);
      // The second outline runs along the cell's own edge, so half of its width of 3 falls outside
      // and 1.5 remains visible. The middle of the frame is left unpainted.
      RoundRectPath(cr, 0, 0, c.w, c.h, 30);
      SetColor(cr, WithAlpha(pal::kWhite, 0.5));
      cairo_set_line_width(cr, 3);
      cairo_stroke(cr);
      break;
    case 11: Tag(cr, 2, 2, c.w - 4, c.h - 2, pal::kRed, "TODAY", 20); break;
    case 12: GemIcon(cr, c.w / 2, c.h / 2, 36); break;
    case 13: Text(cr, "x", 12, c.h / 2, 26, pal::kWhite, Align::Center, Hex(0x1F5F9E), 3); break;
    case 15: Ribbon(cr, 0, 2, c.w, 46, pal::kPink, "COME BACK TOMORROW!", 22); break;
    case 16: Twinkle(cr, c.w / 2, c.h / 2, c.w / 2 - 2, pal::kWhite); break;
    default: PlaceholderFrame(cr, c); break;
  }
}

}  // namespace

// The names are the keys by which the inventory is looked up, and the frame numbers used in the
// three draw functions have to agree with the cells listed there.
void RegisterShopSheets(Registry& reg) {
  reg.SheetFromInventory("shop", DrawShop);
  reg.SheetFromInventory("skinlist", DrawSkinList);
  reg.SheetFromInventory("daily", DrawDaily);
}

}  // namespace title
