// Real GL through the offscreen context: a coloured rectangle, a textured
// quad (orientation of the image) and a uniform changed between two batches
// of one program, read back and checked pixel by pixel.
#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

#include "media/engine/engine.h"

namespace {

using engine::Renderer;

struct Px {
  int r, g, b, a;
};

class OffscreenTest : public ::testing::Test {
 protected:
  static constexpr int kSize = 64;
  void SetUp() override {
    if (!gl.Create(kSize, kSize)) GTEST_SKIP() << "no EGL surfaceless GLES2 here";
    Renderer::Init(engine::CreateGles2Device());
    Renderer::SetFrameSize(kSize, kSize);
    Renderer::SetDesignResolution(kSize, kSize, engine::ResolutionPolicy::kExactFit);
    Renderer::SetClearColor({0, 0, 0, 255});
    Renderer::BeginFrame();
  }
  void TearDown() override {
    if (gl.Valid()) Renderer::Shutdown();
  }
  // Reads the frame; rows top first.
  void Read() {
    Renderer::EndFrame();
    int w = 0, h = 0;
    ASSERT_TRUE(Renderer::ReadPixels(&pixels, &w, &h));
    ASSERT_EQ(w, kSize);
    ASSERT_EQ(h, kSize);
  }
  Px At(int col, int row) const {
    const uint8_t* p = &pixels[(size_t(row) * kSize + col) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  void ExpectNear(int col, int row, Px want, int tol = 12) const {
    const Px got = At(col, row);
    EXPECT_TRUE(std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol &&
                std::abs(got.b - want.b) <= tol && std::abs(got.a - want.a) <= tol)
        << "at " << col << "," << row << ": " << got.r << " " << got.g << " " << got.b << " "
        << got.a << ", want " << want.r << " " << want.g << " " << want.b << " " << want.a;
  }

  engine::OffscreenContext gl;
  std::vector<uint8_t> pixels;
};

TEST_F(OffscreenTest, ColouredAndTexturedQuadsLandWhereTheyShould) {
  // Red square in the bottom-left quarter (engine origin bottom left).
  engine::DrawSolidRect({0, 0}, {32, 32}, {255, 0, 0, 255});
  // A 2 x 2 image, rows top first: green, blue / white, yellow; scaled to
  // fill the top-right quarter.
  const uint8_t img[16] = {0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 0, 255};
  engine::Texture* tex = engine::Texture::CreateFromPixels(2, 2, img);
  ASSERT_NE(tex, nullptr);
  engine::Sprite* s = engine::Sprite::CreateWithTexture(tex, {0, 0, 2, 2});
  s->SetAnchor(0, 0);
  s->SetPosition(32, 32);
  s->SetScale(16);
  s->Render();
  // Half-transparent white over the black bottom-right quarter: straight alpha.
  engine::DrawSolidRect({32, 0}, {64, 32}, {255, 255, 255, 128});
  Read();

  ExpectNear(16, 48, {255, 0, 0, 255});   // bottom left: red
  ExpectNear(16, 16, {0, 0, 0, 255});     // top left: clear colour
  ExpectNear(36, 4, {0, 255, 0, 255});    // the image's top-left texel at the top
  ExpectNear(60, 4, {0, 0, 255, 255});
  ExpectNear(36, 28, {255, 255, 255, 255});
  ExpectNear(60, 28, {255, 255, 0, 255});
  ExpectNear(48, 48, {128, 128, 128, 255}, 3);
  s->Release();
  tex->Release();
}

TEST_F(OffscreenTest, EachBatchDrawsWithTheUniformsItWasAddedUnder) {
  engine::ShaderProgram* p = engine::ShaderProgram::Create(
      "attribute vec4 a_position;\n"
      "uniform mat4 u_mvp;\n"
      "void main() { gl_Position = u_mvp * a_position; }\n",
      "precision mediump float;\n"
      "uniform vec4 u_tint;\n"
      "void main() { gl_FragColor = u_tint; }\n");
  ASSERT_TRUE(p && p->Valid());
  const int loc = p->GetUniformLocation("u_tint");
  ASSERT_GE(loc, 0);
  auto half = [&](float x0) {
    const engine::Vertex v[6] = {{x0, 0, 0, 0, 0, 0, 0, 0},      {x0 + 32, 0, 0, 0, 0, 0, 0, 0},
                                 {x0 + 32, 64, 0, 0, 0, 0, 0, 0}, {x0, 0, 0, 0, 0, 0, 0, 0},
                                 {x0 + 32, 64, 0, 0, 0, 0, 0, 0}, {x0, 64, 0, 0, 0, 0, 0, 0}};
    Renderer::AddTriangles(v, 6, p);
  };
  p->SetUniform4f(loc, 0, 0, 1, 1);
  half(0);
  p->SetUniform4f(loc, 1, 1, 0, 1);
  half(32);
  Read();
  EXPECT_EQ(Renderer::LastFrameStats().drawCalls, 2);
  ExpectNear(16, 32, {0, 0, 255, 255}, 0);
  ExpectNear(48, 32, {255, 255, 0, 255}, 0);
}

TEST_F(OffscreenTest, BrokenShaderGivesAnInvalidProgramAndDrawsFallBack) {
  engine::SetLogEnabled(false);
  engine::ShaderProgram* p = engine::ShaderProgram::Create("not glsl", "neither");
  engine::SetLogEnabled(true);
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->Valid());
  EXPECT_EQ(p->GetUniformLocation("u_tint"), -1);
  const engine::Vertex v[3] = {
      {0, 0, 0, 0, 255, 0, 255, 255}, {64, 0, 0, 0, 255, 0, 255, 255}, {0, 64, 0, 0, 255, 0, 255, 255}};
  Renderer::AddTriangles(v, 3, p);  // the solid program instead
  Read();
  ExpectNear(4, 60, {255, 0, 255, 255}, 0);
}

TEST_F(OffscreenTest, ResizeKeepsRenderingAtTheNewSize) {
  ASSERT_TRUE(gl.Resize(32, 16));
  EXPECT_FALSE(gl.Resize(0, 16));
  EXPECT_EQ(gl.Width(), 32);
  Renderer::SetFrameSize(32, 16);
  Renderer::BeginFrame();
  engine::DrawSolidRect({0, 0}, {64, 32}, {0, 255, 0, 255});  // design is 64 x 64, exact fit
  Renderer::EndFrame();
  std::vector<uint8_t> px;
  ASSERT_TRUE(gl.ReadPixels(&px));
  ASSERT_EQ(px.size(), 32u * 16 * 4);
  EXPECT_EQ(px[(15 * 32 + 31) * 4 + 1], 255);  // bottom-right pixel green
  EXPECT_EQ(px[1], 0);                         // top half untouched
}

}  // namespace

// Frames drawn in parts on a kept target come out as the same frames drawn
// whole: sprites that move, appear, vanish, change order, opacity, colour
// and clip, over a textured back, each frame compared pixel for pixel.
TEST(KeptFrames, PartialRedrawGivesTheSamePixelsAsAWholeOne) {
  constexpr int kW = 160, kH = 120;
  engine::OffscreenContext gl;
  if (!gl.Create(kW, kH)) GTEST_SKIP() << "no EGL surfaceless GLES2 here";
  Renderer::Init(engine::CreateGles2Device());
  Renderer::SetFrameSize(kW, kH);
  Renderer::SetDesignResolution(kW, kH, engine::ResolutionPolicy::kExactFit);
  Renderer::SetClearColor({10, 20, 30, 255});
  // A sheet with an opaque back, soft round spots and pure black texels.
  constexpr int kT = 256;
  std::vector<uint8_t> px(size_t(kT) * kT * 4);
  for (int y = 0; y < kT; ++y)
    for (int x = 0; x < kT; ++x) {
      uint8_t* p = &px[(size_t(y) * kT + x) * 4];
      const bool back = y < 128;
      const int dx = x % 64 - 32, dy = y % 64 - 32, d2 = dx * dx + dy * dy;
      p[0] = uint8_t(x * 3), p[1] = uint8_t(y * 5), p[2] = uint8_t((x ^ y) & 0xff);
      p[3] = back ? 255 : d2 < 400 ? 255 : d2 < 900 ? uint8_t(255 - (d2 - 400) / 2) : 0;
      if (!back && (x + y) % 17 == 0) p[0] = p[1] = p[2] = 0;
    }
  engine::Texture* tex = engine::Texture::CreateFromPixels(kT, kT, px.data());
  ASSERT_NE(tex, nullptr);
  engine::Sprite* back = engine::Sprite::CreateWithTexture(tex, {0, 0, float(kW), float(kH)});
  std::vector<engine::Sprite*> spots;
  for (int i = 0; i < 6; ++i)
    spots.push_back(engine::Sprite::CreateWithTexture(tex, {float(64 * (i % 4)), 128, 64, 64}));
  back->SetAnchor(0, 0);

  unsigned seed = 12345;
  auto rnd = [&](int n) {
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 16) % unsigned(n));
  };
  struct Spot {
    float x, y;
    int order, opacity;
    bool shown, clipped;
  };
  std::vector<Spot> state(spots.size());
  for (size_t i = 0; i < state.size(); ++i)
    state[i] = {float(rnd(kW)), float(rnd(kH)), int(i), 255, true, false};
  auto draw = [&] {
    Renderer::BeginFrame();
    back->Render();
    std::vector<size_t> order(state.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return state[a].order < state[b].order; });
    for (size_t i : order) {
      const Spot& s = state[i];
      if (!s.shown) continue;
      if (s.clipped) engine::ScissorOn(20, 10, 90, 70);
      spots[i]->SetPosition(s.x, s.y);
      spots[i]->SetOpacity(uint8_t(s.opacity));
      spots[i]->Render();
      if (s.clipped) engine::ScissorOff();
    }
    Renderer::EndFrame();
    std::vector<uint8_t> out;
    int w = 0, h = 0;
    EXPECT_TRUE(Renderer::ReadPixels(&out, &w, &h));
    return out;
  };
  draw();
  for (int frame = 0; frame < 40; ++frame) {
    Spot& s = state[size_t(rnd(int(state.size())))];
    switch (rnd(6)) {
      case 0: s.x += float(rnd(21) - 10), s.y += float(rnd(21) - 10); break;
      case 1: s.shown = !s.shown; break;
      case 2: s.order = rnd(12); break;
      case 3: s.opacity = 128 + rnd(128); break;
      case 4: s.clipped = !s.clipped; break;
      default: break;  // a frame with nothing new
    }
    const std::vector<uint8_t> parts = draw();
    Renderer::SetPartialRedraw(false);
    const std::vector<uint8_t> whole = draw();
    Renderer::SetPartialRedraw(true);
    ASSERT_EQ(parts.size(), whole.size());
    size_t off = 0;
    for (size_t i = 0; i < parts.size(); ++i) off += parts[i] != whole[i];
    EXPECT_EQ(off, 0u) << "frame " << frame;
  }
  back->Release();
  for (engine::Sprite* s : spots) s->Release();
  tex->Release();
  Renderer::Shutdown();
}
