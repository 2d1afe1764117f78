// Graphics: the ".ani" reader (record sizes, clipping, bad tables), frame
// queries, screen margins, and the placement and after-draw rules of the
// sprite members, checked on the vertices that reach the render device.
#include "media/graphics.h"

#include <cmath>

#include "media_fixture.h"

namespace mediatest {
namespace {

using GraphicsTest = MediaTest;

TEST_F(GraphicsTest, AniRecordSizeFollowsTheFlags) {
  struct Case {
    int flags;
    bool rotation, extra;
  };
  const Case cases[] = {{0x00, false, false}, {0x01, true, false}, {0x10, false, true},
                        {0x11, true, true},   {0xEE, false, false}};
  for (const Case& c : cases) {
    // The second record only reads right if the first had the right length.
    LoadSheet(3, "flags", 128, 64,
              {{c.flags, 1, 2, 30, 20, 4, 5, 6, 7}, {0x00, 40, 8, 16, 12, 3, 2}});
    const _FRAMEDATA* f0 = g_Grp->GetFrame(3, 0);
    const _FRAMEDATA* f1 = g_Grp->GetFrame(3, 1);
    ASSERT_NE(f1, nullptr) << c.flags;
    EXPECT_EQ(g_Grp->GetFrameCount(3), 2);
    EXPECT_EQ(f0->rotateX, c.rotation ? 6 : 0) << c.flags;
    EXPECT_EQ(f0->rotateY, c.rotation ? 7 : 0) << c.flags;
    EXPECT_EQ(f0->extra[0], c.extra ? 91 : 0) << c.flags;
    EXPECT_EQ(f0->extra[3], c.extra ? 94 : 0) << c.flags;
    EXPECT_EQ(f1->x, 40) << c.flags;
    EXPECT_EQ(f1->y, 8) << c.flags;
    EXPECT_EQ(f1->width, 16) << c.flags;
    EXPECT_EQ(f1->pivotY, 2) << c.flags;
  }
}

TEST_F(GraphicsTest, FramesAreClippedToTheImage) {
  LoadSheet(4, "clip", 100, 50,
            {{0, 90, 0, 30, 10, 0, 0},     // past the right edge
             {0, 0, 45, 10, 30, 0, 0},     // past the bottom edge
             {0, 120, 0, 10, 10, 0, 0},    // starts past the image
             {0, 10, 10, 20, 20, 0, 0}});  // inside
  EXPECT_EQ(g_Grp->GetSpriteSizeX(4, 0), 10);
  EXPECT_EQ(g_Grp->GetSpriteSizeY(4, 1), 5);
  EXPECT_EQ(g_Grp->GetFrame(4, 2)->width, 0);
  EXPECT_EQ(g_Grp->GetFrame(4, 2)->sprite, nullptr);
  EXPECT_EQ(g_Grp->GetSpriteSizeX(4, 3), 20);
  g_Grp->SpriteBlt(4, 2, 10, 10, 0);
  EXPECT_TRUE(Drawn().empty());
  g_Grp->SpriteBlt(4, 0, 200, 300, 0);
  Box b = DrawnBox();
  EXPECT_FLOAT_EQ(b.w(), 10);

  // The skin form shares a table and does not clip.
  assets->WriteSolidPng("skin.png", 100, 50);
  ASSERT_EQ(g_Grp->LoadSprite(5, "skin", "clip"), 1);
  EXPECT_EQ(g_Grp->GetSpriteSizeX(5, 0), 30);
  EXPECT_EQ(g_Grp->GetSpriteSizeY(5, 1), 30);
}

TEST_F(GraphicsTest, FrameQueriesRejectFramesOutsideTheTable) {
  LoadSheet(6, "q", 64, 64, {{0, 0, 0, 41, 21, 10, 4}, {0, 0, 30, 8, 8, 0, 0}});
  EXPECT_EQ(g_Grp->GetSpriteCenterX(6, 0), 10);
  EXPECT_EQ(g_Grp->GetSpriteCenterY(6, 0), 4);
  GPoint p = g_Grp->GetSpritePos(6, 0, 100, 100);
  EXPECT_EQ(p.x, 100 - 10 + 20);  // halves truncated
  EXPECT_EQ(p.y, 100 - 4 + 10);
  for (int frame : {2, -1, 1000}) {
    EXPECT_EQ(g_Grp->GetSpriteSizeX(6, frame), 0) << frame;
    EXPECT_EQ(g_Grp->GetSpriteSizeY(6, frame), 0) << frame;
    EXPECT_EQ(g_Grp->GetSpriteCenterX(6, frame), 0) << frame;
    EXPECT_EQ(g_Grp->GetSpritePos(6, frame, 5, 5).x, 0) << frame;
    g_Grp->SpriteBlt(6, frame, 100, 100, 0);
    g_Grp->SpriteBlt3(6, frame, 100, 100, 1, 1, 255, 0x111, 40, 0);
  }
  for (int slot : {-1, kSheetSlots, 5000}) {
    EXPECT_EQ(g_Grp->GetSpriteSizeX(slot, 0), 0);
    g_Grp->SpriteBlt(slot, 0, 1, 1, 0);
    g_Grp->UnloadSprite(slot);
    EXPECT_EQ(g_Grp->LoadSprite(slot, "q"), 0);
  }
  EXPECT_TRUE(Drawn().empty());
}

TEST_F(GraphicsTest, BadTablesLeaveTheSlotSafe) {
  // Missing table.
  EXPECT_EQ(g_Grp->LoadSprite(7, "absent"), 0);
  EXPECT_EQ(g_Grp->GetFrameCount(7), 0);
  EXPECT_EQ(g_Grp->LoadSprite(7, "absent", "absent"), 0);
  // Zero and negative frame counts.
  assets->WriteSolidPng("zero.png", 8, 8);
  assets->Write("zero.ani", {0x00, 0x00});
  EXPECT_EQ(g_Grp->LoadSprite(7, "zero"), 0);
  assets->Write("zero.ani", {0xFF, 0xFE});
  EXPECT_EQ(g_Grp->LoadSprite(7, "zero"), 0);
  EXPECT_EQ(g_Grp->GetFrameCount(7), 0);
  // Truncated: the missing record reads as zeros.
  std::vector<uint8_t> cut = AniBytes({{0, 1, 2, 5, 6, 0, 0}, {0, 3, 3, 4, 4, 0, 0}});
  cut.resize(cut.size() - 9);
  assets->Write("cut.ani", cut);
  assets->WriteSolidPng("cut.png", 16, 16);
  EXPECT_EQ(g_Grp->LoadSprite(7, "cut"), 1);
  EXPECT_EQ(g_Grp->GetFrameCount(7), 2);
  EXPECT_EQ(g_Grp->GetFrame(7, 1)->x, 3);
  EXPECT_EQ(g_Grp->GetFrame(7, 1)->width, 0);
  // Table without its image: frames known, nothing drawn, unload works.
  assets->Write("noimage.ani", AniBytes({{0, 0, 0, 8, 8, 0, 0}}));
  EXPECT_EQ(g_Grp->LoadSprite(8, "noimage"), 0);
  EXPECT_EQ(g_Grp->GetFrameCount(8), 1);
  EXPECT_EQ(g_Grp->GetSpriteSizeX(8, 0), 0);
  g_Grp->SpriteBlt(8, 0, 10, 10, 0);
  g_Grp->SpriteBlt4(8, 0, 10, 10, 0, 0, 4, 4, 255, 0, 0, 0);
  EXPECT_TRUE(Drawn().empty());
  g_Grp->UnloadSprite(8);
  EXPECT_EQ(g_Grp->GetFrameCount(8), 0);
  // A missing single image is null, and null is ignored.
  EXPECT_EQ(g_Grp->LoadImage("absent"), nullptr);
  g_Grp->UnloadImage(nullptr);
  g_Grp->DrawImage(nullptr, 1, 1, 0, 0);
}

TEST_F(GraphicsTest, ReloadingASlotReleasesTheFirstSheet) {
  const size_t before = device->live.size();
  LoadSheet(9, "one", 32, 32, {{0, 0, 0, 8, 8, 0, 0}});
  EXPECT_EQ(device->live.size(), before + 1);
  LoadSheet(9, "two", 32, 32, {{0, 0, 0, 8, 8, 0, 0}, {0, 8, 0, 8, 8, 0, 0}});
  EXPECT_EQ(device->live.size(), before + 1);
  g_Grp->UnloadSprite(9);
  EXPECT_EQ(device->live.size(), before);
  g_Grp->UnloadSprite(9);  // empty slot: left alone
}

TEST_F(GraphicsTest, ScreenMargins) {
  struct Case {
    const char* name;
    bool landscape;
    int shortSide, longSide;
    bool fit;
    int marginX, marginY;
  };
  const Case cases[] = {
      {"fit mode", true, 1080, 1920, true, 0, 0},
      {"wide landscape", true, 1080, 2160, false, 80, 0},
      {"tall portrait", false, 1080, 2160, false, 0, -80},
      {"exact 16:9", true, 720, 1280, false, 0, 0},
  };
  for (const Case& c : cases) {
    SetScreen(c.landscape, c.shortSide, c.longSide, c.fit);
    g_Grp->SetScreenRate();
    EXPECT_EQ(g_Grp->marginX, c.marginX) << c.name;
    EXPECT_EQ(g_Grp->marginY, c.marginY) << c.name;
    EXPECT_EQ(g_ScreenMergyBase, std::abs(c.marginX + c.marginY)) << c.name;
  }
  // A screen size of zero or below keeps the last good margins.
  SetScreen(false, 1080, 2160, false);
  g_Grp->SetScreenRate();
  for (int bad : {0, -5}) {
    g_ScreenCX = bad;
    g_Grp->SetScreenRate();
    EXPECT_EQ(g_Grp->marginY, -80);
    EXPECT_EQ(g_ScreenMergyBase, 80);
  }
}

TEST_F(GraphicsTest, HotSpotAndHorizontalFlip) {
  LoadSheet(10, "hs", 64, 64, {{0, 0, 0, 40, 20, 10, 5}});
  g_Grp->SpriteBlt(10, 0, 100, 200, 0);
  Box b = DrawnBox();
  EXPECT_FLOAT_EQ(b.x0, 90);
  EXPECT_FLOAT_EQ(b.y0, 195);
  EXPECT_FLOAT_EQ(b.w(), 40);
  EXPECT_FLOAT_EQ(b.h(), 20);
  g_Grp->SpriteBlt(10, 0, 100, 200, 0x01);
  b = DrawnBox();
  EXPECT_FLOAT_EQ(b.x0, 70);
  EXPECT_FLOAT_EQ(b.y0, 195);
  // Margins move every draw.
  g_Grp->marginX = 30;
  g_Grp->marginY = -7;
  g_Grp->SpriteBlt(10, 0, 100, 200, 0);
  b = DrawnBox();
  EXPECT_FLOAT_EQ(b.x0, 120);
  EXPECT_FLOAT_EQ(b.y0, 188);
}

TEST_F(GraphicsTest, ViewScalesAndMovesEveryDrawUntilEnded) {
  LoadSheet(10, "hs", 64, 64, {{0, 0, 0, 40, 20, 10, 5}});
  struct Case {
    const char* name;
    int marginX, marginY;
  } cases[] = {{"no margins", 0, 0}, {"with margins", 30, -7}};
  for (const Case& c : cases) {
    g_Grp->marginX = c.marginX, g_Grp->marginY = c.marginY;
    g_Grp->SetView(0.5f, 300, 110);
    g_Grp->SpriteBlt(10, 0, 100, 200, 0);
    Box b = DrawnBox();
    // The frame's corner (90, 195) lands at (90, 195) * 0.5 + (300, 110),
    // and the margins still shift the result.
    EXPECT_FLOAT_EQ(b.x0, 345 + c.marginX) << c.name;
    EXPECT_FLOAT_EQ(b.y0, 207.5f + c.marginY) << c.name;
    EXPECT_FLOAT_EQ(b.w(), 20) << c.name;
    EXPECT_FLOAT_EQ(b.h(), 10) << c.name;
    // Untextured fills go the same way.
    g_Grp->FillRect(100, 200, 40, 20, 255, 255, 255, 255);
    b = DrawnBox();
    EXPECT_FLOAT_EQ(b.x0, 350 + c.marginX) << c.name;
    EXPECT_FLOAT_EQ(b.y0, 210 + c.marginY) << c.name;
    EXPECT_FLOAT_EQ(b.w(), 20) << c.name;
    // So do clips: the device's box is in frame pixels from the bottom.
    g_Grp->SetClip(100, 200, 40, 20);
    g_Grp->SpriteBlt(10, 0, 100, 200, 0);
    Drawn();
    g_Grp->EndClip();
    EXPECT_TRUE(device->scissorOn) << c.name;
    EXPECT_EQ(device->scissor[0], 350 + c.marginX) << c.name;
    EXPECT_EQ(device->scissor[1], 1280 - 220 - c.marginY) << c.name;
    EXPECT_EQ(device->scissor[2], 20) << c.name;
    EXPECT_EQ(device->scissor[3], 10) << c.name;
    g_Grp->EndView();
    g_Grp->SpriteBlt(10, 0, 100, 200, 0);
    b = DrawnBox();
    EXPECT_FLOAT_EQ(b.x0, 90 + c.marginX) << c.name;
    EXPECT_FLOAT_EQ(b.w(), 40) << c.name;
  }
}

// Direction (engine coordinates) from the texel corner (u0, v1) to (u1, v1)
// of a drawn quad: the picture's bottom edge, left to right.
engine::Vec2 BottomEdge(const std::vector<engine::Vertex>& q) {
  const engine::Vertex *a = &q[0], *b = &q[0];
  float umin = 1e9f, umax = -1e9f, vmax = -1e9f;
  for (const auto& v : q) umin = std::min(umin, v.u), umax = std::max(umax, v.u), vmax = std::max(vmax, v.v);
  for (const auto& v : q) {
    if (v.u == umin && v.v == vmax) a = &v;
    if (v.u == umax && v.v == vmax) b = &v;
  }
  return {b->x - a->x, b->y - a->y};
}

TEST_F(GraphicsTest, FlipMirrorsTheRotation) {
  LoadSheet(11, "rot", 64, 64, {{0, 0, 0, 40, 20, 20, 10}});
  // Clockwise 90: the bottom edge points down the screen (engine -y).
  g_Grp->rotateAngle = 90;
  g_Grp->SpriteBlt(11, 0, 300, 300, 0);
  auto q = Drawn();
  ASSERT_EQ(q.size(), 1u);
  engine::Vec2 e = BottomEdge(q[0]);
  EXPECT_NEAR(e.x, 0, 0.01);
  EXPECT_NEAR(e.y, -40, 0.01);
  // Flipped, 90 becomes 270: the mirrored bottom edge (right to left) turned
  // counter-clockwise by 90 also points down.
  g_Grp->rotateAngle = 90;
  g_Grp->SpriteBlt(11, 0, 300, 300, 0x01);
  q = Drawn();
  ASSERT_EQ(q.size(), 1u);
  e = BottomEdge(q[0]);
  EXPECT_NEAR(e.x, 0, 0.01);
  EXPECT_NEAR(e.y, -40, 0.01);
  // Rotated about the frame's centre (hot spot + rotation offset 0): the
  // rotated box stays centred on the hot spot, a pixel higher.
  Box b = Bounds(q[0]);
  EXPECT_NEAR((b.x0 + b.x1) / 2, 300, 0.01);
  EXPECT_NEAR(APP_HEIGHT - (b.y0 + b.y1) / 2, 299, 0.01);
  EXPECT_EQ(g_Grp->rotateAngle, 0);
}

TEST_F(GraphicsTest, CentredScaling) {
  LoadSheet(12, "sc", 64, 64, {{0, 0, 0, 40, 20, 0, 0}});
  g_Grp->SpriteBlt3(12, 0, 100, 100, 2, 2);
  Box b = DrawnBox();
  EXPECT_FLOAT_EQ(b.x0, 80);
  EXPECT_FLOAT_EQ(b.x1, 160);
  EXPECT_FLOAT_EQ(b.y0, 90);
  EXPECT_FLOAT_EQ(b.y1, 130);
  // The colour form grows about the same centre (less the sub-pixel offsets).
  g_Grp->SpriteBlt3(12, 0, 100, 100, 2, 2, 255, 0, 0, 0);
  b = DrawnBox();
  EXPECT_NEAR(b.x0, 82, 0.01);
  EXPECT_NEAR(b.y0, 89, 0.01);
  EXPECT_FLOAT_EQ(b.w(), 80);
  // Negative scale or alpha outside 0..255: nothing.
  g_Grp->SpriteBlt3(12, 0, 100, 100, -1, 1, 255, 0, 0, 0);
  g_Grp->SpriteBlt3(12, 0, 100, 100, 1, 1, 256, 0, 0, 0);
  g_Grp->SpriteBlt3(12, 0, 100, 100, 1, 1, -1, 0, 0, 0);
  EXPECT_TRUE(Drawn().empty());
  // Top-left scaling keeps the corner.
  g_Grp->SpriteBltSize(12, 0, 100, 100, 2, 3);
  b = DrawnBox();
  EXPECT_FLOAT_EQ(b.x0, 100);
  EXPECT_FLOAT_EQ(b.y0, 100);
  EXPECT_FLOAT_EQ(b.w(), 80);
  EXPECT_FLOAT_EQ(b.h(), 60);
}

TEST_F(GraphicsTest, CroppingShowsPartOfTheFrameOnly) {
  LoadSheet(13, "crop", 128, 64, {{0, 0, 0, 30, 30, 0, 0}, {0, 40, 10, 40, 20, 8, 6}});
  g_Grp->SpriteBlt4(13, 1, 100, 100, 5, 4, 10, 8, 255, 0, 0, 0);
  auto q = Drawn();
  ASSERT_EQ(q.size(), 1u);
  Box b = Bounds(q[0]);
  EXPECT_FLOAT_EQ(b.x0, 92);
  EXPECT_FLOAT_EQ(APP_HEIGHT - b.y1, 94);
  EXPECT_FLOAT_EQ(b.w(), 10);
  EXPECT_FLOAT_EQ(b.h(), 8);
  float u0 = 1, u1 = 0;
  for (const auto& v : q[0]) u0 = std::min(u0, v.u), u1 = std::max(u1, v.u);
  EXPECT_NEAR(u0 * 128, 45, 0.01);
  EXPECT_NEAR(u1 * 128, 55, 0.01);
  // A crop never reaches into the neighbouring frame.
  g_Grp->SpriteBlt4(13, 1, 100, 100, 30, 0, 20, 40, 255, 0, 0, 0);
  b = DrawnBox();
  EXPECT_FLOAT_EQ(b.w(), 10);
  EXPECT_FLOAT_EQ(b.h(), 20);
  // Negative width: nothing, and the rotation stays set.
  g_Grp->rotateAngle = 45;
  g_Grp->SpriteBlt4(13, 1, 100, 100, 0, 0, -1, 8, 255, 0, 0, 0);
  EXPECT_TRUE(Drawn().empty());
  EXPECT_EQ(g_Grp->rotateAngle, 45);
  g_Grp->rotateAngle = 0;
  // Afterwards the sprite shows its whole frame again.
  g_Grp->SpriteBlt(13, 1, 100, 100, 0);
  b = DrawnBox();
  EXPECT_FLOAT_EQ(b.w(), 40);
  EXPECT_FLOAT_EQ(b.h(), 20);
}

TEST_F(GraphicsTest, EachMemberClearsItsOwnShareOfTheOneShotState) {
  LoadSheet(14, "st", 64, 64, {{0, 0, 0, 20, 20, 10, 10}});
  engine::Sprite* image = g_Grp->LoadImage("st");
  ASSERT_NE(image, nullptr);
  struct Case {
    const char* name;
    void (*draw)(engine::Sprite*);
    bool angleCleared, pivotsCleared;
  };
  const Case cases[] = {
      {"SpriteBlt", [](engine::Sprite*) { g_Grp->SpriteBlt(14, 0, 50, 50, 0); }, true, true},
      {"SpriteBlt rgb", [](engine::Sprite*) { g_Grp->SpriteBlt(14, 0, 50, 50, 9, 9, 9); }, true, true},
      {"SpriteBlt2", [](engine::Sprite*) { g_Grp->SpriteBlt2(14, 0, 50, 50, 99, 0, 0, 0); }, true, false},
      {"SpriteBlt3", [](engine::Sprite*) { g_Grp->SpriteBlt3(14, 0, 50, 50, 1, 1); }, true, false},
      {"SpriteBlt3 colour",
       [](engine::Sprite*) { g_Grp->SpriteBlt3(14, 0, 50, 50, 1, 1, 255, 0, 0, 0); }, true, false},
      {"SpriteBlt3 rgb",
       [](engine::Sprite*) { g_Grp->SpriteBlt3(14, 0, 50, 50, 1, 1, 255, 0, 0, 1, 2, 3, 0); }, true,
       false},
      {"SpriteBltSize", [](engine::Sprite*) { g_Grp->SpriteBltSize(14, 0, 50, 50, 1, 1); }, true, false},
      {"SpriteBlt4",
       [](engine::Sprite*) { g_Grp->SpriteBlt4(14, 0, 50, 50, 0, 0, 5, 5, 255, 0, 0, 0); }, true,
       false},
      {"SpriteBlt4 scaled",
       [](engine::Sprite*) { g_Grp->SpriteBlt4(14, 0, 50, 50, 0, 0, 5, 5, 255, 0, 0, 1.f, 1.f); },
       true, false},
      {"DrawImage3",
       [](engine::Sprite* im) { g_Grp->DrawImage3(im, 50, 50, 1, 1, 255, 0, 0, 0, 4); }, false,
       false},
  };
  for (const Case& c : cases) {
    g_Grp->rotateAngle = 30;
    g_Grp->rotatePivotX = 2;
    g_Grp->rotatePivotY = 3;
    c.draw(image);
    EXPECT_EQ(Drawn().size(), 1u) << c.name;
    EXPECT_EQ(g_Grp->rotateAngle, c.angleCleared ? 0 : 30) << c.name;
    EXPECT_EQ(g_Grp->rotatePivotX, c.pivotsCleared ? kNoPivot : 2) << c.name;
    EXPECT_EQ(g_Grp->rotatePivotY, c.pivotsCleared ? kNoPivot : 3) << c.name;
  }
  g_Grp->UnloadImage(image);
}

TEST_F(GraphicsTest, NodePropertiesAreRestoredAfterADraw) {
  LoadSheet(15, "np", 64, 64, {{0, 0, 0, 20, 20, 0, 0}});
  engine::Sprite* s = g_Grp->GetFrame(15, 0)->sprite;
  engine::ShaderProgram* base = s->GetShaderProgram();
  // SpriteBlt2 puts the previous program back; the other colour members
  // leave the colour program on the sprite.
  g_Grp->SpriteBlt2(15, 0, 10, 10, 128, 0x111, 50, 0x11);
  EXPECT_EQ(s->GetShaderProgram(), base);
  // Colour multiplies go back to white; the drawn vertices carry them.
  g_Grp->SpriteBlt(15, 0, 10, 10, 10, 20, 30);
  g_Grp->SpriteBlt(15, 0, 10, 10, 0);
  auto q = Drawn();
  ASSERT_EQ(q.size(), 3u);
  EXPECT_EQ(q[1][0].r, 10);
  EXPECT_EQ(q[1][0].b, 30);
  EXPECT_EQ(q[2][0].r, 255);
  EXPECT_EQ(q[2][0].a, 255);
  g_Grp->SpriteBlt3(15, 0, 10, 10, 1, 1, 128, 0x1000, 0, 0);
  EXPECT_EQ(s->GetShaderProgram(), g_Grp->GetColorProgram());
  Drawn();
  // SpriteBlt2 without colour flags draws at the alpha, then back to opaque.
  s->SetShaderProgram(base);
  g_Grp->SpriteBlt2(15, 0, 10, 10, 77, 0, 0, 0);
  g_Grp->SpriteBlt(15, 0, 10, 10, 0);
  q = Drawn();
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q[0][0].a, 77);
  EXPECT_EQ(q[1][0].a, 255);
  // SpriteBlt2 truncates positions.
  g_Grp->SpriteBlt2(15, 0, 10.75f, 20.5f, 255, 0, 0, 0);
  Box b = DrawnBox();
  EXPECT_FLOAT_EQ(b.x0, 10);
  EXPECT_FLOAT_EQ(b.y0, 20);
}

// Each mode of the colour program is drawn by a program of its own (the
// neutral state by the renderer's textured one), tint with the tint colour.
TEST_F(GraphicsTest, ColourFlagsSelectTheProgramMode) {
  LoadSheet(16, "cf", 64, 64, {{0, 0, 0, 20, 20, 0, 0}});
  const uint32_t plain = engine::ShaderProgram::Plain()->Handle();
  const uint32_t textured = engine::ShaderProgram::Default()->Handle();
  struct Case {
    const char* name;
    int alpha, cflags, c;
    int type;  // 0 neutral, 1 grey, 3 tint
    float r, g, b, a;
  };
  const Case cases[] = {
      {"tint all", 128, 0x111, -80, 3, -80 / 255.f, -80 / 255.f, -80 / 255.f, 128 / 255.f},
      {"tint red only", 255, 0x001, 255, 3, 1, 0, 0, 1},
      {"unused bits", 255, 0x10111, 255, 3, 1, 1, 1, 1},
      {"grey whatever the alpha", 40, 0x1000, 0, 1, 0, 0, 0, 1},
      {"grey wins over tint", 255, 0x1111, 200, 1, 0, 0, 0, 1},
      {"zero tint leaves texels", 255, 0x111, 0, 0, 0, 0, 0, 1},
  };
  uint32_t grey = 0, tint = 0;
  for (const Case& c : cases) {
    g_Grp->SpriteBlt3(16, 0, 50, 50, 1, 1, c.alpha, c.cflags, c.c, 0);
    g_Grp->SpriteBlt3(16, 0, 50, 50, 1, 1, 255, 0, 0, 0);  // same program, neutral again
    engine::Renderer::Flush();
    // A mode that equals the neutral state shares one draw call with it.
    ASSERT_EQ(device->calls.size(), c.type == 0 ? 1u : 2u) << c.name;
    const DrawCall& d = device->calls[0];
    const DrawCall& after = device->calls.back();
    // The neutral state ignores opacity and colour: the texel as it is.
    EXPECT_TRUE(after.program == plain || after.program == textured) << c.name;
    EXPECT_EQ(after.vertices[0].a, 255) << c.name;
    EXPECT_NE(d.program, g_Grp->GetColorProgram()->Handle()) << c.name;
    if (c.type == 1) {
      EXPECT_TRUE(grey == 0 || grey == d.program) << c.name;
      grey = d.program;
      EXPECT_TRUE(device->Vec4At(d, "uniColor").empty()) << c.name;
    }
    if (c.type == 3) {
      EXPECT_TRUE(tint == 0 || tint == d.program) << c.name;
      tint = d.program;
      const std::vector<float> v = device->Vec4At(d, "uniColor");
      ASSERT_EQ(v.size(), 4u) << c.name;
      EXPECT_NEAR(v[0], c.r, 1e-5) << c.name;
      EXPECT_NEAR(v[1], c.g, 1e-5) << c.name;
      EXPECT_NEAR(v[2], c.b, 1e-5) << c.name;
      EXPECT_NEAR(v[3], c.a, 1e-5) << c.name;
    }
    device->calls.clear();
  }
  EXPECT_NE(grey, 0u);
  EXPECT_NE(tint, 0u);
  EXPECT_NE(grey, tint);
}

TEST_F(GraphicsTest, ImagesAnchorByAlignmentCode) {
  assets->WriteSolidPng("img.png", 40, 20);
  engine::Sprite* im = g_Grp->LoadImage("img");
  ASSERT_NE(im, nullptr);
  struct Case {
    int align;
    float x0, y0;
  };
  const Case cases[] = {{0, 100, 100}, {1, 80, 100}, {2, 60, 100}, {4, 80, 90}, {8, 60, 80}};
  for (const Case& c : cases) {
    g_Grp->DrawImage(im, 100, 100, 0, c.align);
    Box b = DrawnBox();
    EXPECT_FLOAT_EQ(b.x0, c.x0) << c.align;
    EXPECT_FLOAT_EQ(b.y0, c.y0) << c.align;
  }
  // Any other code keeps the last anchor (bottom right here).
  g_Grp->DrawImage(im, 100, 100, 0, 9);
  EXPECT_FLOAT_EQ(DrawnBox().x0, 60);
  // DrawImage3 scales about the anchor and keeps rotateAngle.
  g_Grp->DrawImage3(im, 100, 100, 2, 2, 255, 0, 0, 0, 4);
  Box b = DrawnBox();
  EXPECT_FLOAT_EQ(b.x0, 60);
  EXPECT_FLOAT_EQ(b.w(), 80);
  g_Grp->UnloadImage(im);
}

TEST_F(GraphicsTest, ClipRectangleInEngineCoordinates) {
  LoadSheet(17, "cl", 16, 16, {{0, 0, 0, 16, 16, 0, 0}});
  g_Grp->marginX = 10;
  g_Grp->SetClip(20, 30, 100, 50);
  g_Grp->SpriteBlt(17, 0, 40, 40, 0);
  engine::Renderer::Flush();
  EXPECT_TRUE(device->scissorOn);
  EXPECT_EQ(device->scissor[0], 30);
  EXPECT_EQ(device->scissor[1], 1280 - 80);
  EXPECT_EQ(device->scissor[2], 100);
  EXPECT_EQ(device->scissor[3], 50);
  g_Grp->EndClip();
  g_Grp->SpriteBlt(17, 0, 40, 40, 0);
  engine::Renderer::Flush();
  EXPECT_FALSE(device->scissorOn);
}

}  // namespace
}  // namespace mediatest
