// art.h: the art generator's shared framework.
//
// Every picture the game shows is drawn here with cairo, at the game's logical
// scale (screen 720 x 1280 / 1280 x 720, block cell 40 x 40). An art file
// draws the frames of its sheets and registers them; the framework packs each
// sheet into one image and writes "<name>.png" + "<name>.ani" into the asset
// directory and a contact sheet (every frame boxed, numbered, pivot marked)
// into the review directory. Single images are written as "<name>.png" only.
//
// Sizes and pivots live in the inventory (assets/inventory/*.inv); a frame
// registered with width 0 takes its size and pivot from there, so an art file
// usually only says what each frame looks like:
//
//   void RegisterTitleArt(art::Registry& reg) {
//     reg.SheetFromInventory("home", [](cairo_t* cr, const art::Cell& c) {
//       switch (c.index) {
//         case 0: art::Text(cr, "SIXFOLD", c.w / 2, c.h / 2, 64, art::pal::kWhite); break;
//         ...
//       }
//     });
//     reg.ImageFromInventory("storybg", [](cairo_t* cr, const art::Cell& c) { ... });
//   }
//
// Callbacks may run on worker threads (one sheet per thread): keep them free
// of shared mutable state. Needs cairo (with its FreeType font backend) and the
// DejaVu fonts.
#pragma once

#include <cairo.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace art {

// ---------------------------------------------------------------- colours

struct Rgba {
  double r = 0, g = 0, b = 0, a = 1;
};

Rgba Hex(unsigned rgb, double alpha = 1.0);     // 0xRRGGBB
Rgba Mix(Rgba a, Rgba b, double t);             // t = 0 gives a, 1 gives b
Rgba Lighten(Rgba c, double t);                 // towards white
Rgba Darken(Rgba c, double t);                  // towards black
Rgba WithAlpha(Rgba c, double a);
void SetColor(cairo_t* cr, Rgba c);

// The one candy palette of the game.
namespace pal {
extern const Rgba kWhite, kInk, kInkSoft, kShadow;
extern const Rgba kCream, kPaper, kNight, kNightSoft;
extern const Rgba kPink, kRed, kOrange, kYellow, kLime, kGreen, kMint, kCyan,
    kSky, kBlue, kIndigo, kPurple, kMagenta, kBrown, kGrey;
extern const Rgba kGold, kGoldDark, kSilver, kBronze;
extern const Rgba kGood, kBad, kInfo;  // button colours: go / stop / neutral
}  // namespace pal

// Block colours 0..9: every colour has a fixed inner symbol so boards read
// without colour vision. Index wraps.
Rgba BlockColor(int index);
enum class Symbol { Circle, Triangle, Square, Diamond, Star, Cross, Heart, Ring, Moon, Drop, None };
Symbol BlockSymbol(int index);

// ---------------------------------------------------------------- shapes

void RoundRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points = 5);
void HexagonPath(cairo_t* cr, double cx, double cy, double r, bool pointyTop = false);
void HeartPath(cairo_t* cr, double cx, double cy, double size);
void SymbolPath(cairo_t* cr, Symbol s, double cx, double cy, double size);

// Vertical two-colour gradient fill of the current path (preserves nothing).
void FillVertical(cairo_t* cr, double y0, double y1, Rgba top, Rgba bottom);

// Rounded panel with a soft drop shadow below it; border 0 = none.
void Panel(cairo_t* cr, double x, double y, double w, double h, double radius,
           Rgba fill, Rgba border, double borderWidth = 4, double shadow = 8);
// Panel with a coloured title strip across its top (height strip).
void TitledPanel(cairo_t* cr, double x, double y, double w, double h, double radius,
                 Rgba body, Rgba strip, double stripHeight, const std::string& title);

// Block looks. Skin 0 is the base candy look; 1..5 are the shop skins
// ("<sheet>_01".."<sheet>_05").
enum class Skin { Candy = 0, Glossy = 1, Pastel = 2, Neon = 3, Wood = 4, Pixel = 5 };
// One block filling the square (x, y, s, s): light top edge, darker rim,
// highlight and the colour's inner symbol.
void Block(cairo_t* cr, double x, double y, double s, int colorIndex, Skin skin = Skin::Candy);
// Same look with any base colour and symbol (special blocks).
void BlockWith(cairo_t* cr, double x, double y, double s, Rgba base, Symbol sym, Skin skin = Skin::Candy);
// Round block (chain pairs) and hexagon jewel (hexa columns), centred.
void BallBlock(cairo_t* cr, double cx, double cy, double r, int colorIndex, Skin skin = Skin::Candy);
void HexBlock(cairo_t* cr, double cx, double cy, double r, int colorIndex, Skin skin = Skin::Candy);
void GemIcon(cairo_t* cr, double cx, double cy, double size, Rgba c = pal::kCyan);

// ---------------------------------------------------------------- icons

enum class Icon {
  Left, Right, Up, Down,          // plain arrows
  SoftDrop, HardDrop,             // one / two chevrons down
  RotateCw, RotateCcw,            // rotation arcs
  Hold,                           // hold box
  Pause, Play, Gear, Close, Check, Retry, Home, Next, Back,
  Star, Music, Speaker, Mute, Hand, Move, Resize, Save, Gem, Lock,
  Bomb, Cart, Trophy, Video, Swap, Throw, Pull, Hammer, Trash, Lines,
  Score, Clock, Versus, Question, Heart, Crown, Flag, Cycle, Fire,
};
// Icon centred at (cx, cy) inside a box of the given size, in colour c.
void DrawIcon(cairo_t* cr, Icon icon, double cx, double cy, double size, Rgba c);

// ---------------------------------------------------------------- text

enum class Align { Left, Center, Right };
// DejaVu Sans Bold; (x, y) is the anchor of the line's visual centre line.
// outlineWidth 0 = no outline.
void Text(cairo_t* cr, const std::string& s, double x, double y, double size, Rgba fill,
          Align align = Align::Center, Rgba outline = {0, 0, 0, 0}, double outlineWidth = 0);
// Shrinks the size until the text fits maxWidth, then draws it.
void TextFit(cairo_t* cr, const std::string& s, double x, double y, double size, double maxWidth,
             Rgba fill, Align align = Align::Center, Rgba outline = {0, 0, 0, 0},
             double outlineWidth = 0);
double TextWidth(cairo_t* cr, const std::string& s, double size);
// One outlined bold digit (or any short string) centred in the box (w, h).
void Digit(cairo_t* cr, const std::string& d, double w, double h, Rgba fill, Rgba outline,
           double outlineWidth = 0);

// ---------------------------------------------------------------- widgets

// Candy button filling (x, y, w, h): rounded, light top, darker bottom lip.
// Icon and label are optional (hasIcon false / label empty); with both, the
// icon sits left of the label.
struct ButtonLook {
  Rgba base = pal::kInfo;
  bool hasIcon = false;
  Icon icon = Icon::Play;
  std::string label;
  bool pressed = false;   // pressed: lip flattened, darker
  bool dimmed = false;    // unselected / disabled
  bool round = false;     // circle instead of rounded rectangle
};
void Button(cairo_t* cr, double x, double y, double w, double h, const ButtonLook& look);
// Banner ribbon with text (results, combos).
void Ribbon(cairo_t* cr, double x, double y, double w, double h, Rgba c, const std::string& text,
            double textSize);
void StarShape(cairo_t* cr, double cx, double cy, double r, Rgba fill, Rgba outline, double outlineWidth = 3);
// Horizontal gauge (x, y, w, h) filled to part 0..1.
void Gauge(cairo_t* cr, double x, double y, double w, double h, double part, Rgba fill, Rgba back);

// ---------------------------------------------------------------- characters

// The five partners (0..4; partner p brings puzzle type p + 1), each a round
// mascot with its own shape and colour, and the thrower of the capsule rule
// set. Drawn centred at (cx, cy) with body height about size.
enum class Mood { Happy, Calm, Surprised, Hurt, Wink };
void Partner(cairo_t* cr, int who, double cx, double cy, double size, Mood mood = Mood::Happy);
Rgba PartnerColor(int who);
const char* PartnerName(int who);

// ---------------------------------------------------------------- registry

// What a draw callback gets: the frame's number, its size and its pivot. The
// cairo context's origin is the frame's top-left corner, clipped to (w, h).
struct Cell {
  int index = 0;
  int w = 0, h = 0;
  int px = 0, py = 0;
  std::string what;  // the inventory's description of the frame
};
using Draw = std::function<void(cairo_t* cr, const Cell& cell)>;

struct Frame {
  int w = 0, h = 0;   // 0 = take size and pivot from the inventory
  int px = 0, py = 0;
  Draw draw;
};

// One inventory entry (see assets/inventory/README.md for the file format).
struct InvFrame {
  int w = 0, h = 0, px = 0, py = 0;
  std::string what;
};
struct InvSheet {
  int slot = -1;
  std::string name;
  std::vector<InvFrame> frames;  // index = frame number
  std::string file;              // inventory file it came from
};
struct InvImage {
  std::string name;
  int w = 0, h = 0;
  std::string what;
  std::string file;
};
struct InvSkins {
  std::string base;  // base sheet whose frame table the skins share
  std::vector<std::string> styles;  // skin 1..n
};
struct InvMotion {
  int index = 0;
  std::string name;
  std::string what;
};
struct Inventory {
  std::map<std::string, InvSheet> sheets;
  std::map<std::string, InvImage> images;
  std::vector<InvSkins> skins;
  std::vector<InvMotion> motions;
  std::vector<std::string> errors;  // parse errors, "file:line: message"
};
// Reads every "*.inv" file of the directory (sorted by name).
Inventory LoadInventory(const std::string& dir);

class Registry {
 public:
  explicit Registry(const Inventory* inv) : inv_(inv) {}

  // A sheet, frames in frame-number order.
  void Sheet(const std::string& name, std::vector<Frame> frames);
  // A sheet laid out by the inventory, one painter for all of its frames.
  void SheetFromInventory(const std::string& name, Draw draw);
  // A single image ("<name>.png", no frame table).
  void Image(const std::string& name, int w, int h, Draw draw);
  void ImageFromInventory(const std::string& name, Draw draw);
  // A sheet image drawn over the frame table of another sheet (block skins):
  // writes "<name>.png" only, packed exactly like the base sheet.
  void SkinOf(const std::string& name, const std::string& base, Draw draw);
  // A binary file written as is (motions).
  void File(const std::string& name, std::function<std::vector<unsigned char>()> make);

  const Inventory& inventory() const { return *inv_; }
  const InvSheet* FindSheet(const std::string& name) const;

  struct SheetJob {
    std::string name;
    std::vector<Frame> frames;
    std::string skinBase;  // non-empty: png only, layout of that sheet
    bool single = false;   // single image
  };
  struct FileJob {
    std::string name;
    std::function<std::vector<unsigned char>()> make;
  };
  std::vector<SheetJob> sheets;
  std::vector<FileJob> files;
  std::vector<std::string> errors;

 private:
  const Inventory* inv_;
};

// The thrower assembled from its cut-out parts (the "joker" sheet's frames,
// sizes and pivots from the inventory) in its waving pose; (cx, cy) is the
// figure's middle, size its height from hat tip to feet.
void Thrower(cairo_t* cr, const std::vector<InvFrame>& parts, double cx, double cy, double size);

// Art entry points: each art file registers its sheets here.
void RegisterCoreArt(Registry& reg);     // loading, logo, born, back, effects, windows
void RegisterMatchArt(Registry& reg);    // main_2, pop, grid, backobj, object1, attack...
void RegisterBlockArt(Registry& reg);    // block sheets and their skins, capsule sheets
void RegisterMenuArt(Registry& reg);     // pvp, pzicon, option, achieve, pop0...
void RegisterMotionArt(Registry& reg);   // joker and its motions
void RegisterTitleArt(Registry& reg);    // title and menu sheets (title_*.cpp)

// Fallback painter for inventory frames nobody draws: a neutral tile with
// the frame number, so the game still shows something sensible.
void PlaceholderFrame(cairo_t* cr, const Cell& cell);

}  // namespace art
