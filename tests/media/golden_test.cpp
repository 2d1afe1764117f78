// The colour-effect program on real GL (EGL surfaceless): tints, grey, black
// texels, the neutral state after a coloured draw and a clipped draw, each
// checked at chosen pixels and against a golden image with a tolerance per
// channel. A portrait and a landscape test scene are rendered too and
// written next to the build for a look (SIXFOLD_SCENE_DIR overrides where).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/app_globals.h"
#include "media/engine/engine.h"
#include "media/font.h"
#include "media/graphics.h"
#include "media_fixture.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include "stb_image.h"
#pragma GCC diagnostic pop

namespace mediatest {
namespace {

struct Px {
  int r, g, b, a;
};

constexpr int kTol = 8;

class GoldenTest : public ::testing::Test {
 protected:
  void Start(int w, int h) {
    if (!gl.Create(w, h)) GTEST_SKIP() << "no EGL surfaceless GLES2 here";
    engine::Renderer::Init(engine::CreateGles2Device());
    engine::Renderer::SetFrameSize(w, h);
    engine::Renderer::SetDesignResolution(static_cast<float>(w), static_cast<float>(h),
                                          engine::ResolutionPolicy::kExactFit);
    engine::Renderer::SetClearColor({30, 60, 90, 255});
    APP_WIDTH = w, APP_HEIGHT = h, APP_WC = w / 2, APP_HC = h / 2;
    g_FitMode = true;
    g_bLandsCape = w > h;
    ResetGlyphAtlases();
    g_Grp = new Graphics();
    width = w, height = h;
    engine::Renderer::BeginFrame();
  }
  void TearDown() override {
    if (!gl.Valid()) return;
    delete g_Grp;
    g_Grp = nullptr;
    ResetGlyphAtlases();
    engine::Renderer::Shutdown();
    SetScreen(false, 720, 1280, false);
  }
  void Read() {
    engine::Renderer::EndFrame();
    int w = 0, h = 0;
    ASSERT_TRUE(engine::Renderer::ReadPixels(&pixels, &w, &h));
    ASSERT_EQ(w, width);
    ASSERT_EQ(h, height);
  }
  Px At(int x, int y) const {
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  void ExpectPx(const char* what, int x, int y, Px want) const {
    const Px got = At(x, y);
    EXPECT_TRUE(std::abs(got.r - want.r) <= kTol && std::abs(got.g - want.g) <= kTol &&
                std::abs(got.b - want.b) <= kTol)
        << what << " at " << x << "," << y << ": " << got.r << " " << got.g << " " << got.b
        << ", want " << want.r << " " << want.g << " " << want.b;
  }
  // Compares with tests/data/media/<name>.png; SIXFOLD_UPDATE_GOLDEN=1
  // writes the golden instead.
  void CompareGolden(const std::string& name) {
    const std::string path = std::string(SIXFOLD_TEST_DATA) + "/media/" + name + ".png";
    if (std::getenv("SIXFOLD_UPDATE_GOLDEN")) {
      ASSERT_TRUE(engine::WritePng(path.c_str(), width, height, pixels.data()));
      return;
    }
    int w = 0, h = 0, n = 0;
    uint8_t* golden = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(golden, nullptr) << "missing golden " << path;
    ASSERT_EQ(w, width);
    ASSERT_EQ(h, height);
    int bad = 0, worst = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
      const int d = std::abs(int(pixels[i]) - int(golden[i]));
      worst = std::max(worst, d);
      if (d > kTol) ++bad;
    }
    stbi_image_free(golden);
    EXPECT_EQ(bad, 0) << name << ": " << bad << " channels off, worst by " << worst;
    if (bad) {
      const std::string out = std::string(SIXFOLD_ASSETS) + "/../" + name + "_actual.png";
      engine::WritePng(out.c_str(), width, height, pixels.data());
    }
  }
  engine::OffscreenContext gl;
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
};

TEST_F(GoldenTest, ColourEffects) {
  Start(128, 64);
  if (!gl.Valid()) return;
  ScratchAssets assets;
  // 16 x 16 frame: left half (200, 100, 50), right half pure black.
  assets.WritePng("fx.png", 16, 16, [](int x, int, uint8_t* p) {
    const bool black = x >= 8;
    p[0] = black ? 0 : 200, p[1] = black ? 0 : 100, p[2] = black ? 0 : 50, p[3] = 255;
  });
  assets.Write("fx.ani", AniBytes({{0, 0, 0, 16, 16, 0, 0}}));
  ASSERT_EQ(g_Grp->LoadSprite(0, "fx"), 1);

  // Colour members put the frame's top-left at (x + 1, y - 1) at scale 1.
  g_Grp->SpriteBlt3(0, 0, 4, 9, 1, 1, 255, 0x111, -80, 0);    // darker
  g_Grp->SpriteBlt3(0, 0, 24, 9, 1, 1, 255, 0x111, 255, 0);   // white
  g_Grp->SpriteBlt3(0, 0, 44, 9, 1, 1, 40, 0x1000, 0, 0);     // grey, alpha ignored
  g_Grp->SpriteBlt3(0, 0, 64, 9, 1, 1, 255, 0x111, 255, 0);   // coloured, then...
  g_Grp->SpriteBlt(0, 0, 65, 8, 0);                            // ...neutral over it
  g_Grp->SetClip(85, 8, 8, 16);
  g_Grp->SpriteBlt(0, 0, 85, 8, 0);                            // clipped to the left half
  g_Grp->EndClip();
  g_Grp->SpriteBlt3(0, 0, 104, 9, 1, 1, 128, 0x111, 255, 0);  // half tint alpha
  g_Grp->SpriteBlt2(0, 0, 5, 40, 255, 0x001, 55, 0);           // red only
  g_Grp->SpriteBlt2(0, 0, 45, 40, 255, 0, 0, 0x01);            // program restored, flipped
  Read();

  const Px background{30, 60, 90, 255}, black{0, 0, 0, 255};
  ExpectPx("tint -80", 8, 14, {120, 20, 0, 255});
  ExpectPx("tint -80 black", 16, 14, black);
  ExpectPx("tint 255", 28, 14, {255, 255, 255, 255});
  ExpectPx("tint 255 black", 36, 14, black);
  ExpectPx("grey", 48, 14, {117, 117, 117, 255});
  ExpectPx("grey black", 56, 14, black);
  ExpectPx("neutral", 68, 14, {200, 100, 50, 255});
  ExpectPx("neutral black", 76, 14, black);
  ExpectPx("clipped inside", 88, 14, {200, 100, 50, 255});
  ExpectPx("clipped outside", 97, 14, background);
  ExpectPx("red only", 8, 46, {255, 100, 50, 255});
  // Mirrored about the hot spot (x 29..44): black now on the left.
  ExpectPx("flipped neutral black", 32, 46, black);
  ExpectPx("flipped neutral colour", 40, 46, {200, 100, 50, 255});
  CompareGolden("colour_effects");
}

// The programs that draw each colour mode give the very pixels of the
// colour-effect program: every mode over a frame of colours, greys, pure
// black and soft edges, drawn once each way and compared to the byte.
TEST_F(GoldenTest, ModeProgramsDrawWhatTheColourProgramDraws) {
  Start(256, 64);
  if (!gl.Valid()) return;
  ScratchAssets assets;
  assets.WritePng("modes.png", 32, 32, [](int x, int y, uint8_t* p) {
    const bool black = (x + y) % 7 == 0;
    p[0] = black ? 0 : uint8_t(x * 8), p[1] = black ? 0 : uint8_t(y * 8);
    p[2] = black ? 0 : uint8_t((x * y) & 0xff), p[3] = uint8_t(std::min(255, (x + 1) * 24));
  });
  assets.Write("modes.ani", AniBytes({{0, 0, 0, 32, 32, 0, 0}}));
  ASSERT_EQ(g_Grp->LoadSprite(0, "modes"), 1);
  engine::Sprite* s = g_Grp->GetFrame(0, 0)->sprite;
  engine::ShaderProgram* colour = g_Grp->GetColorProgram();
  ASSERT_NE(colour, nullptr);
  const int typeLoc = colour->GetUniformLocation("colorType");
  const int tintLoc = colour->GetUniformLocation("uniColor");
  struct Case {
    int alpha, cflags, c, type;
  };
  const Case cases[] = {{255, 0x111, -80, 3}, {255, 0x111, 255, 3}, {128, 0x111, 90, 3},
                        {200, 0x011, -255, 3}, {40, 0x1000, 0, 1}, {255, 0x111, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cflags << " " << c.c << " " << c.alpha);
    engine::Renderer::BeginFrame();
    // Left: through Graphics. Right: the colour program itself, by hand.
    g_Grp->SpriteBlt3(0, 0, 40, 17, 1, 1, c.alpha, c.cflags, c.c, 0);
    const float v = c.c / 255.0f;
    colour->SetUniformInt(typeLoc, c.type);
    colour->SetUniform4f(tintLoc, c.cflags & 0x001 ? v : 0, c.cflags & 0x010 ? v : 0,
                         c.cflags & 0x100 ? v : 0, c.alpha / 255.0f);
    s->SetShaderProgram(colour);
    s->SetAnchor(0, 1);
    s->SetPosition(168, 64 - 16);
    s->Render();
    colour->SetUniformInt(typeLoc, 0);
    colour->SetUniform4f(tintLoc, 0, 0, 0, 1);
    Read();
    int off = 0, drawn = 0;
    for (int y = 16; y < 48; ++y)
      for (int x = 0; x < 32; ++x) {
        const Px p = At(41 + x, y);
        drawn += p.r != 30 || p.g != 60 || p.b != 90;  // not the clear colour
        for (int k = 0; k < 4; ++k) off += pixels[(size_t(y) * width + 41 + x) * 4 + k] !=
                                           pixels[(size_t(y) * width + 168 + x) * 4 + k];
      }
    EXPECT_EQ(off, 0);
    EXPECT_GT(drawn, 32 * 32 / 2);  // the copies are where they were asked for
  }
}

// One scene per orientation with sprites, flips, rotations, tints, grey,
// numbers, a box and wrapped text; written out to be looked at.
void DrawScene(Font* font) {
  g_Grp->FillRect(0, 0, APP_WIDTH, APP_HEIGHT, 235, 235, 245, 255);
  const int cx = APP_WC;
  g_Grp->SpriteBlt(1, 0, 60, 60, 0);
  g_Grp->SpriteBlt(1, 0, 200, 60, 0x01);
  g_Grp->SpriteBlt(1, 0, 340, 60, 0x10);
  g_Grp->rotateAngle = 30;
  g_Grp->SpriteBlt(1, 0, 520, 100, 0);
  g_Grp->rotateAngle = 30;
  g_Grp->SpriteBlt(1, 0, 640, 100, 0x01);
  g_Grp->SpriteBlt3(1, 0, 60, 220, 1, 1, 255, 0x111, -80, 0);
  g_Grp->SpriteBlt3(1, 0, 200, 220, 1, 1, 255, 0x111, 255, 0);
  g_Grp->SpriteBlt3(1, 0, 340, 220, 1, 1, 255, 0x1000, 0, 0);
  g_Grp->SpriteBlt3(1, 0, 480, 220, 1.5f, 1.5f, 160, 0x100, 200, 0);
  g_Grp->DrawBox(2, 0, 40, 360, 330, 170, 40, 40);
  g_Grp->SetFillZeroNumber(6);
  g_Grp->DrawImageNumber(1, 4521, cx, 600, 1);
  g_Grp->DrawNumber(1, 98765, cx, 680, 255, 0x111, -60, 1.5f, 1);
  g_Grp->DrawRect(400, 360, 260, 170, 200, 40, 40);
  g_Grp->FillRectAlpha(420, 380, 220, 130, 40, 120, 200, 120);
  // Text below the pictures in portrait, beside them in landscape.
  const int tx = g_bLandsCape ? 760 : 40, ty = g_bLandsCape ? 60 : 800;
  font->SetSize(28);
  font->DrawText("Sixfold text: left", tx, ty, 0, 20, 20, 20, 255);
  font->DrawText("centre", tx + 240, ty + 50, 1, 200, 30, 30, 255);
  font->DrawText("right", tx + 480, ty + 100, 2, 30, 30, 200, 255);
  font->CreateTextFiledList(0,
                            "Welcome!<R>Please select a character! This line is long enough "
                            "to wrap at the width.<R><R>\xE2\x86\x92 \xE2\x82\xAC 3-byte end",
                            300, 40, 40, 40, 24, 255);
  font->DrawTextFiledList(0, tx, ty + 160, 6);
}

TEST_F(GoldenTest, SceneInBothOrientations) {
  for (bool landscape : {false, true}) {
    Start(landscape ? 1280 : 720, landscape ? 720 : 1280);
    if (!gl.Valid()) return;
    ScratchAssets assets;
    // A mascot-ish frame: orange disc with a black outline and an eye on the
    // left, so flips and rotations show.
    assets.WritePng("thing.png", 96, 64, [](int x, int y, uint8_t* p) {
      const float dx = (x - 48) / 46.f, dy = (y - 32) / 30.f, r = dx * dx + dy * dy;
      const bool eye = (x - 30) * (x - 30) + (y - 24) * (y - 24) < 36;
      const bool in = r < 1, rim = r > 0.8f;
      p[0] = eye || rim ? 0 : 250, p[1] = eye || rim ? 0 : 150, p[2] = eye || rim ? 0 : 40;
      p[3] = in ? 255 : 0;
    });
    assets.Write("thing.ani", AniBytes({{0, 0, 0, 96, 64, 48, 32}}));
    ASSERT_EQ(g_Grp->LoadSprite(1, "thing"), 1);
    // Box pieces: 3 x 3 tiles of 40, darker rim, hot spots on right/bottom.
    assets.WritePng("boxp.png", 360, 40, [](int x, int y, uint8_t* p) {
      const int piece = x / 40, px = x % 40;
      const bool edge = (piece % 3 == 0 && px < 4) || (piece % 3 == 2 && px >= 36) ||
                        (piece / 3 == 0 && y < 4) || (piece / 3 == 2 && y >= 36);
      p[0] = edge ? 60 : 250, p[1] = edge ? 90 : 230, p[2] = edge ? 160 : 180, p[3] = 255;
    });
    std::vector<AniFrame> pieces;
    for (int i = 0; i < 9; ++i)
      pieces.push_back({0, i * 40, 0, 40, 40, (i % 3 == 2) ? 40 : 0, (i / 3 == 2) ? 40 : 0});
    assets.Write("boxp.ani", AniBytes(pieces));
    ASSERT_EQ(g_Grp->LoadSprite(2, "boxp"), 1);
    // Seven-segment digits 0..9, 30 x 44 each.
    assets.WritePng("digs.png", 300, 44, [](int x, int y, uint8_t* p) {
      static const int kSegs[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
      const int segs = kSegs[x / 30], px = x % 30;
      auto h = [&](int bit, int y0) { return (segs >> bit & 1) && px >= 6 && px < 24 && y >= y0 && y < y0 + 4; };
      auto v = [&](int bit, int x0, int y0) {
        return (segs >> bit & 1) && px >= x0 && px < x0 + 4 && y >= y0 && y < y0 + 17;
      };
      const bool on = h(0, 3) || v(1, 22, 5) || v(2, 22, 22) || h(3, 37) || v(4, 4, 22) ||
                      v(5, 4, 5) || h(6, 20);
      p[0] = on ? 30 : 0, p[1] = on ? 140 : 0, p[2] = on ? 60 : 0, p[3] = on ? 255 : 0;
    });
    std::vector<AniFrame> digits;
    for (int d = 0; d < 10; ++d) digits.push_back({0, d * 30, 0, 30, 44, 0, 22});
    assets.Write("digs.ani", AniBytes(digits));
    ASSERT_EQ(g_Grp->LoadSprite(3, "digs"), 1);
    g_Grp->CreateNumber(1, 3, 0, -1, -1, -1);
    engine::SetAssetRoot(SIXFOLD_ASSETS);
    Font* font = new Font();
    DrawScene(font);
    Read();
    const char* dirEnv = std::getenv("SIXFOLD_SCENE_DIR");
    const std::string dir = dirEnv ? dirEnv : std::string(SIXFOLD_ASSETS) + "/..";
    const std::string out = dir + (landscape ? "/media_scene_landscape.png" : "/media_scene_portrait.png");
    EXPECT_TRUE(engine::WritePng(out.c_str(), width, height, pixels.data()));
    // The plain sprite's orange body sits on its hot spot; the flipped copy
    // has its eye on the right.
    ExpectPx("plain body", 60, 60, {250, 150, 40, 255});
    ExpectPx("eye", 60 - 48 + 30, 60 - 32 + 24, {0, 0, 0, 255});
    ExpectPx("flipped eye", 200 + 48 - 30 - 1, 60 - 32 + 24, {0, 0, 0, 255});
    delete font;
    TearDown();
    gl.Destroy();
  }
}

}  // namespace
}  // namespace mediatest
