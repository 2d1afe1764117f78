// Sprite quads: where the corners land and which texture coordinates and
// colours they carry, for anchor, flips, rotation and scale; and ownership.
#include <functional>

#include "tests/media/engine/engine_fixture.h"

namespace {

using enginetest::NullRendererTest;

// Expected place and texture coordinates of one corner of a quad; colours have a test of their
// own.
struct Corner {
  float x, y, u, v;
};

// Supplies a 64 x 32 sheet and a sprite showing part of it. The base SetUp runs first because the
// sheet needs the renderer, and both objects are released before the base TearDown.
class SpriteTest : public NullRendererTest {
 protected:
  void SetUp() override {
    NullRendererTest::SetUp();
    sheet = Sheet(64, 32);
    sprite = engine::Sprite::CreateWithTexture(sheet, {16, 8, 20, 10});
  }
  void TearDown() override {
    sprite->Release();
    sheet->Release();
    NullRendererTest::TearDown();
  }
  // The four corners bl, br, tr, tl of the one quad drawn.
  std::vector<engine::Vertex> Quad() {
    std::vector<engine::Vertex> q;
    // Two triangles make the quad, in the order bl, br, tr, bl, tr, tl, so vertices 3 and 4 repeat
    // corners and 5 is the top left. Anything other than one draw of six vertices gives an empty
    // result, so callers check for a size of 4 before indexing.
    if (DrawCalls() != 1 || device->Vertices().size() != 6) return q;
    const auto& v = device->Vertices();
    return {v[0], v[1], v[2], v[5]};
  }
  engine::Texture* sheet = nullptr;
  engine::Sprite* sprite = nullptr;
};

TEST_F(SpriteTest, CornersFollowAnchorFlipRotationAndScale) {
  // Texture rectangle (16, 8, 20 x 10) of a 64 x 32 sheet; v grows downward.
  const float uL = 16 / 64.f, uR = 36 / 64.f, vT = 8 / 32.f, vB = 18 / 32.f;
  struct Case {
    const char* name;
    std::function<void(engine::Sprite*)> set;
    Corner bl, br, tr, tl;
  };
  // Corners are named by their place in the unrotated sprite and keep that name when it turns. A
  // clockwise quarter turn takes an offset (dx, dy) from the anchor to (dy, -dx): the bottom right
  // at (20, 0) goes to (0, -20), so from (100, 200) it lands on (100, 180). Scaling by 2 about the
  // centre makes 20 x 10 into 40 x 20, reaching from 80 to 120 and from 190 to 210.
  const Case cases[] = {
      {"anchor bottom left", [](engine::Sprite* s) { s->SetAnchor(0, 0); },
       {100, 200, uL, vB}, {120, 200, uR, vB}, {120, 210, uR, vT}, {100, 210, uL, vT}},
      {"default anchor is the centre", [](engine::Sprite*) {},
       {90, 195, uL, vB}, {110, 195, uR, vB}, {110, 205, uR, vT}, {90, 205, uL, vT}},
      {"anchor top right", [](engine::Sprite* s) { s->SetAnchor(1, 1); },
       {80, 190, uL, vB}, {100, 190, uR, vB}, {100, 200, uR, vT}, {80, 200, uL, vT}},
      {"flip x swaps u only",
       [](engine::Sprite* s) { s->SetAnchor(0, 0), s->SetFlipX(true); },
       {100, 200, uR, vB}, {120, 200, uL, vB}, {120, 210, uL, vT}, {100, 210, uR, vT}},
      {"flip y swaps v only",
       [](engine::Sprite* s) { s->SetAnchor(0, 0), s->SetFlipY(true); },
       {100, 200, uL, vT}, {120, 200, uR, vT}, {120, 210, uR, vB}, {100, 210, uL, vB}},
      {"rotation 90 turns clockwise about the anchor",
       [](engine::Sprite* s) { s->SetAnchor(0, 0), s->SetRotation(90); },
       {100, 200, uL, vB}, {100, 180, uR, vB}, {110, 180, uR, vT}, {110, 200, uL, vT}},
      {"rotation 90 about the centre",
       [](engine::Sprite* s) { s->SetRotation(90); },
       {95, 210, uL, vB}, {95, 190, uR, vB}, {105, 190, uR, vT}, {105, 210, uL, vT}},
      {"scale about the centre", [](engine::Sprite* s) { s->SetScale(2); },
       {80, 190, uL, vB}, {120, 190, uR, vB}, {120, 210, uR, vT}, {80, 210, uL, vT}},
      {"scale x and y about the bottom left",
       [](engine::Sprite* s) { s->SetAnchor(0, 0), s->SetScaleX(0.5f), s->SetScaleY(3); },
       {100, 200, uL, vB}, {110, 200, uR, vB}, {110, 230, uR, vT}, {100, 230, uL, vT}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new sprite for each case, so that no anchor, flip or scale is left over from the one
    // before.
    engine::Sprite* s = engine::Sprite::CreateWithTexture(sheet, {16, 8, 20, 10});
    s->SetPosition(100, 200);
    c.set(s);
    // Starts the record of draws again; without it Quad() would find more than one call from the
    // second case on.
    engine::Renderer::BeginFrame();
    s->Render();
    const std::vector<engine::Vertex> q = Quad();
    ASSERT_EQ(q.size(), 4u);
    const Corner want[4] = {c.bl, c.br, c.tr, c.tl};
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      // Positions pass through rotation and get a tolerance, while texture coordinates are only
      // swapped, not rotated.
      EXPECT_NEAR(q[i].x, want[i].x, 1e-3);
      EXPECT_NEAR(q[i].y, want[i].y, 1e-3);
      EXPECT_FLOAT_EQ(q[i].u, want[i].u);
      EXPECT_FLOAT_EQ(q[i].v, want[i].v);
    }
    s->Release();
  }
}

// Opacity becomes the vertex alpha and leaves the colour as it was set: 10, 20, 30 stay whole at
// alpha 40 and are not multiplied by it.
TEST_F(SpriteTest, ColourAndOpacityGoToEveryVertex) {
  sprite->SetColor(10, 20, 30);
  sprite->SetOpacity(40);
  sprite->Render();
  const std::vector<engine::Vertex> q = Quad();
  ASSERT_EQ(q.size(), 4u);
  for (const engine::Vertex& v : q) {
    EXPECT_EQ(v.r, 10);
    EXPECT_EQ(v.g, 20);
    EXPECT_EQ(v.b, 30);
    EXPECT_EQ(v.a, 40);
  }
}

TEST_F(SpriteTest, ProgramDefaultsToTheTexturedOne) {
  sprite->SetPosition(100, 100);
  sprite->SetOpacity(200);
  sprite->Render();
  engine::ShaderProgram* custom = engine::ShaderProgram::Create("vs", "fs");
  sprite->SetShaderProgram(custom);
  sprite->Render();
  // The change of program splits the batch, which gives each render a record of its own to
  // compare.
  ASSERT_EQ(DrawCalls(), 2);
  EXPECT_EQ(device->Draws()[0].program, engine::ShaderProgram::Default()->Handle());
  EXPECT_EQ(device->Draws()[1].program, custom->Handle());
}

TEST_F(SpriteTest, EmptyRectangleOrNoTextureDrawsNothing) {
  EXPECT_EQ(engine::Sprite::CreateWithTexture(nullptr, {0, 0, 8, 8}), nullptr);
  // A width of zero is enough, even though the height is still 10.
  sprite->SetTextureRect({0, 0, 0, 10});
  sprite->Render();
  EXPECT_EQ(DrawCalls(), 0);
}

TEST_F(SpriteTest, SpritesShareTheirTextureUntilTheLastRelease) {
  engine::Texture* tex = Sheet();
  engine::Sprite* a = engine::Sprite::CreateWithTexture(tex, {0, 0, 8, 8});
  engine::Sprite* b = engine::Sprite::CreateWithTexture(tex, {8, 0, 8, 8});
  tex->Release();
  // Counted rather than assumed, since the fixture's own sheet is alive too. At this point only
  // the two sprites hold tex. The extra Retain means a needs both releases to go, which leaves b
  // as the last holder, and the count drops by one only when b goes.
  const int live = device->LiveTextures();
  a->Retain();
  a->Release();
  a->Release();
  EXPECT_EQ(device->LiveTextures(), live);
  b->Release();
  EXPECT_EQ(device->LiveTextures(), live - 1);
}

}  // namespace
