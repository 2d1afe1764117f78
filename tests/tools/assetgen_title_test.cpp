// The title art as the title screens place it: main-menu frames whose pivots
// carry their places must land on screen and apart in both orientations, the
// versus level labels must sit on their buttons, and the story map background
// must repeat without a seam.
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

}  // namespace
