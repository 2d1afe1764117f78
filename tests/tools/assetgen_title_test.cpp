// The title art as the title screens place it: main-menu frames whose pivots
// carry their places must land on screen and apart in both orientations, the
// versus level labels must sit on their buttons, controls that share a draw
// point (exit dialog, options, editor menu) must spread out inside their
// panels, the shared close badge must sit on each window's corner, the
// story map background must repeat without a seam, the rule-set icons must
// keep to their menu rows and the match's next box must sit beside the board.
#include <gtest/gtest.h>

#define STBI_NO_STDIO
#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const std::string kAssets = SIXFOLD_ASSETS;

struct Pic { int w = 0, h = 0, px = 0, py = 0; };
struct Rect {
  int x0, y0, x1, y1;
  bool Inside(int W, int H) const { return x0 >= 0 && y0 >= 0 && x1 <= W && y1 <= H; }
  bool Overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  bool Contains(const Rect& o) const { return o.x0 >= x0 && o.y0 >= y0 && o.x1 <= x1 && o.y1 <= y1; }
};

std::vector<Pic> ReadTable(const std::string& name) {
  std::vector<Pic> out;
  FILE* f = std::fopen((kAssets + "/" + name + ".ani").c_str(), "rb");
  if (!f) return out;
  auto r16 = [&]() {
    int a = std::fgetc(f), b = std::fgetc(f);
    return (a < 0 || b < 0) ? 0 : int(short((a << 8) | b));
  };
  int count = r16();
  for (int i = 0; i < count; ++i) {
    int flags = std::fgetc(f);
    r16(), r16();  // position in the sheet
    Pic p;
    p.w = r16(), p.h = r16(), p.px = r16(), p.py = r16();
    for (int k = 0; k < ((flags & 1) ? 4 : 0) + ((flags & 0x10) ? 4 : 0); ++k) r16();
    out.push_back(p);
  }
  std::fclose(f);
  return out;
}

// Where a frame drawn with its hot spot at (x, y) covers the screen.
Rect Place(const Pic& p, int x, int y) { return {x - p.px, y - p.py, x - p.px + p.w, y - p.py + p.h}; }

struct Orientation {
  const char* name;
  int w, h;
};
const Orientation kPortrait{"portrait", 720, 1280}, kLandscape{"landscape", 1280, 720};

// Main-menu controls: rest frame, pressed frame (or -1) and the landscape
// position relative to the screen centre; portrait puts them all at the centre.
struct MenuControl { int id, frame, pressed, lx, ly; };
const MenuControl kMenu[] = {
    {24, 1, 9, -240, 220},  {25, 2, 10, 240, 80},   {26, 3, 11, -240, 95},  {27, 4, 12, 240, -45},
    {28, 37, -1, -160, -450}, {29, 38, -1, -160, -450}, {30, 16, -1, 160, -450}, {31, 15, -1, 160, -450},
    {32, 14, -1, 550, -80},
};

TEST(TitleArtLayout, MainMenuControlsLandOnScreenAndApartInBothOrientations) {
  std::vector<Pic> home = ReadTable("home");
  ASSERT_GE(home.size(), 66u);
  for (const Orientation& o : {kPortrait, kLandscape}) {
    bool land = o.w > o.h;
    std::vector<Rect> rects;
    for (const MenuControl& c : kMenu) {
      int x = o.w / 2 + (land ? c.lx : 0), y = o.h / 2 + (land ? c.ly : 0);
      Rect r = Place(home[c.frame], x, y);
      EXPECT_TRUE(r.Inside(o.w, o.h)) << o.name << ": control " << c.id << " leaves the screen";
      if (c.pressed >= 0) {
        Rect p = Place(home[c.pressed], x, y);
        EXPECT_TRUE(p.x0 == r.x0 && p.y0 == r.y0 && p.x1 == r.x1 && p.y1 == r.y1)
            << o.name << ": pressed frame of control " << c.id << " moves";
      }
      for (size_t k = 0; k < rects.size(); ++k)
        EXPECT_FALSE(r.Overlaps(rects[k])) << o.name << ": control " << c.id << " covers control " << kMenu[k].id;
      rects.push_back(r);
    }
  }
}

TEST(TitleArtLayout, VersusLevelLabelsSitOnTheirButtons) {
  std::vector<Pic> home = ReadTable("home"), level = ReadTable("level");
  ASSERT_GE(home.size(), 5u);
  ASSERT_GE(level.size(), 4u);
  for (const Orientation& o : {kPortrait, kLandscape}) {
    std::vector<Rect> buttons;
    for (int k = 0; k < 4; ++k) {
      int x = o.w / 2, y = o.h / 2 - 30 * k;  // controls 74..77
      Rect b = Place(home[k + 1], x, y), l = Place(level[k], x, y);
      EXPECT_TRUE(b.Inside(o.w, o.h)) << o.name << ": level button " << k;
      EXPECT_TRUE(b.Contains(l)) << o.name << ": label " << k << " spills off its button";
      for (const Rect& other : buttons) EXPECT_FALSE(b.Overlaps(other)) << o.name << ": level buttons overlap";
      buttons.push_back(b);
    }
  }
}

// Controls drawn at one point whose frames lay them out. Offsets are from the
// screen centre, portrait then landscape; alt is a frame that must cover the
// same place (the other state of the same control), or -1.
struct SharedPoint { int frame, alt, px, py, lx, ly; };
struct SharedGroup {
  const char* what;
  const char* sheet;
  const char* panelSheet;      // drawn at the centre, or nullptr
  int panelPortrait, panelLandscape;
  std::vector<SharedPoint> controls;
};

TEST(TitleArtLayout, ControlsSharingADrawPointSpreadInsideTheirPanel) {
  const SharedGroup groups[] = {
      {"exit dialog", "pop0", "pop0", 0, 0, {{2, -1, 0, 150, 200, 160}, {3, -1, 0, 150, 200, 160}, {4, -1, 0, 150, 200, 160}}},
      {"options", "option", "plate", 0, 1,
       {{2, 3, 0, 0, 20, 80}, {4, 5, 0, 0, 90, 80}, {9, 23, 0, 0, 0, -10}, {10, 24, 0, 0, 0, -10},
        {12, 25, 0, 0, 0, -10}, {13, 26, 0, 0, 0, -10}, {14, -1, 0, 0, 0, -10}}},
      {"editor menu", "option", nullptr, 0, 0,
       {{15, 27, 0, 0, 0, 260}, {16, 28, 0, 0, 0, 260}, {17, 29, 0, 0, 0, 260}, {19, -1, 0, 0, 0, 260},
        {18, -1, 0, 0, 0, 260}}},
  };
  for (const SharedGroup& g : groups) {
    std::vector<Pic> t = ReadTable(g.sheet);
    ASSERT_FALSE(t.empty()) << g.sheet;
    for (const Orientation& o : {kPortrait, kLandscape}) {
      SCOPED_TRACE(std::string(g.what) + ", " + o.name);
      const bool land = o.w > o.h;
      Rect panel{0, 0, o.w, o.h};
      if (g.panelSheet) {
        std::vector<Pic> pt = ReadTable(g.panelSheet);
        size_t f = land ? g.panelLandscape : g.panelPortrait;
        ASSERT_LT(f, pt.size());
        panel = Place(pt[f], o.w / 2, o.h / 2);
      }
      std::vector<Rect> placed;
      for (const SharedPoint& c : g.controls) {
        ASSERT_LT(size_t(c.frame), t.size());
        int x = o.w / 2 + (land ? c.lx : c.px), y = o.h / 2 + (land ? c.ly : c.py);
        Rect r = Place(t[c.frame], x, y);
        EXPECT_TRUE(r.Inside(o.w, o.h)) << "frame " << c.frame << " leaves the screen";
        EXPECT_TRUE(panel.Contains(r)) << "frame " << c.frame << " leaves its panel";
        if (c.alt >= 0) {
          ASSERT_LT(size_t(c.alt), t.size());
          Rect a = Place(t[c.alt], x, y);
          EXPECT_TRUE(a.x0 == r.x0 && a.y0 == r.y0 && a.x1 == r.x1 && a.y1 == r.y1) << "frame " << c.alt << " moves";
        }
        for (const Rect& other : placed) EXPECT_FALSE(r.Overlaps(other)) << "frame " << c.frame << " covers another";
        placed.push_back(r);
      }
    }
  }
}

// One close badge (sheet 42 frame 9) serves four windows, each drawing it at
// its own point; it must land on that window's top-right corner.
TEST(TitleArtLayout, CloseBadgeSitsOnEveryWindowsCorner) {
  std::vector<Pic> pop = ReadTable("pop");
  ASSERT_GT(pop.size(), 80u);
  struct Use { const char* window; int frame, bx, by; } const uses[] = {
      {"pop", 6, 0, 0}, {"pop0", 9, 0, 25}, {"plate2", 0, -80, 20}, {"daily", 0, -20, -40}};
  for (const Orientation& o : {kPortrait, kLandscape}) {
    for (const Use& u : uses) {
      SCOPED_TRACE(std::string(u.window) + ", " + o.name);
      std::vector<Pic> w = ReadTable(u.window);
      ASSERT_LT(size_t(u.frame), w.size());
      Rect win = Place(w[u.frame], o.w / 2, o.h / 2);
      Rect badge = Place(pop[9], o.w / 2 + u.bx, o.h / 2 + u.by);
      EXPECT_TRUE(badge.Inside(o.w, o.h));
      int cx = (badge.x0 + badge.x1) / 2, cy = (badge.y0 + badge.y1) / 2;
      EXPECT_LE(std::abs(cx - win.x1), 40) << "badge centre x " << cx << ", corner " << win.x1;
      EXPECT_LE(std::abs(cy - win.y0), 40) << "badge centre y " << cy << ", corner " << win.y0;
    }
    // the tip badge shares the mission popup's draw point and must not cover the close badge
    Rect close = Place(pop[9], o.w / 2, o.h / 2), tip = Place(pop[80], o.w / 2, o.h / 2);
    EXPECT_TRUE(tip.Inside(o.w, o.h)) << o.name;
    EXPECT_FALSE(tip.Overlaps(close)) << o.name;
  }
}

TEST(TitleArtLayout, StoryMapBackgroundRepeatsWithoutASeam) {
  int w = 0, h = 0, n = 0;
  std::ifstream f(kAssets + "/storybg.png", std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  unsigned char* px = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &n, 4);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(h, 2402);  // the map repeats every 2402 px, the image is one repeat
  // Mean channel difference between two rows: across the wrap it must be no
  // larger than between ordinary neighbouring rows, and far below unrelated rows.
  auto rowDiff = [&](int a, int b) {
    long sum = 0;
    for (int x = 0; x < w * 4; ++x) sum += std::abs(px[a * w * 4 + x] - px[b * w * 4 + x]);
    return double(sum) / (w * 4);
  };
  double seam = rowDiff(h - 1, 0);
  double neighbours = (rowDiff(0, 1) + rowDiff(h - 2, h - 1) + rowDiff(h / 2, h / 2 + 1)) / 3;
  double apart = rowDiff(0, h / 3);
  EXPECT_LT(seam, neighbours * 2 + 1.0);
  EXPECT_GT(apart, seam * 2);
  stbi_image_free(px);
}

// Stage and classic rule-set buttons are rows of one body, plate and icon
// drawn at the row's centre; the capsule row adds its picture. Neighbouring
// rows' icons must not run into each other at the row step of each menu.
struct MenuRows {
  const char* what;
  int step, rows, iconBase, capsuleFrame;  // capsuleFrame < 0: no capsule row
};

TEST(TitleArtLayout, RuleSetButtonIconsStayInTheirRows) {
  std::vector<Pic> icons = ReadTable("pzicon"), doctor = ReadTable("doctor");
  ASSERT_GE(icons.size(), 12u);
  ASSERT_GE(doctor.size(), 61u);
  const MenuRows menus[] = {
      {"portrait stage", 136, 6, 0, 0},
      {"portrait classic", 136, 5, 0, -1},
      {"landscape stage", 90, 6, 6, 60},
      {"landscape classic", 112, 5, 6, -1},
  };
  for (const MenuRows& m : menus) {
    std::vector<std::vector<Rect>> rows;
    for (int i = 0; i < m.rows; ++i) {
      const int y = 1000 + m.step * i;
      std::vector<Rect> row = {Place(icons[m.iconBase + i], 640, y)};
      if (i == 5 && m.capsuleFrame >= 0) row.push_back(Place(doctor[m.capsuleFrame], 640, y));
      if (!rows.empty()) {
        for (const Rect& r : row) {
          for (const Rect& above : rows.back())
            EXPECT_FALSE(r.Overlaps(above)) << m.what << ": row " << i << " runs into row " << i - 1;
        }
      }
      rows.push_back(row);
    }
  }
}

// The match HUD's next box, drawn at the screen centre in portrait: beside
// the board frame (drawn at the well's corner, 142,110), clear of the pause
// and option buttons, on screen, and wide enough for an I piece at the
// queue's first-slot size (4 cells of 28) inside its 7-unit rim.
TEST(MatchArtLayout, NextBoxSitsBesideTheBoardInPortrait) {
  std::vector<Pic> hud = ReadTable("main_2");
  ASSERT_GE(hud.size(), 98u);
  const Rect box = Place(hud[15], 360, 640);
  EXPECT_TRUE(box.Inside(720, 1280));
  EXPECT_FALSE(box.Overlaps(Place(hud[0], 142, 110))) << "next box covers the board frame";
  EXPECT_FALSE(box.Overlaps(Place(hud[7], 360, 640))) << "next box covers the pause button";
  EXPECT_FALSE(box.Overlaps(Place(hud[97], 360, 640))) << "next box covers the option button";
  EXPECT_FALSE(box.Overlaps(Place(hud[14], 360, 640))) << "next box covers the hold box";
  EXPECT_GE(box.x1 - box.x0 - 14, 4 * 28);
}

}  // namespace
