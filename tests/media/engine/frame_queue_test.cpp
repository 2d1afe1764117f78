// The frame queue on the null device: what a later opaque draw hides is left
// out, opaque draws go without blending, sprites are cut along transparent
// and opaque cells, and on a target that keeps its frames only the parts
// that changed are cleared and drawn again; a frame whose draws are all the
// last frame's is not drawn or ended at all.
#include <functional>

#include "tests/media/engine/engine_fixture.h"

namespace {

using engine::Renderer;
using enginetest::NullRendererTest;

// A w x h sheet: `alpha(x, y)` per texel, colour grey.
engine::Texture* SheetOf(int w, int h, const std::function<uint8_t(int, int)>& alpha) {
  std::vector<uint8_t> px(size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &px[(size_t(y) * w + x) * 4];
      p[0] = p[1] = p[2] = 120;
      p[3] = alpha(x, y);
    }
  return engine::Texture::CreateFromPixels(w, h, px.data());
}

engine::Sprite* At(engine::Texture* t, engine::Rect r, float x, float y) {
  engine::Sprite* s = engine::Sprite::CreateWithTexture(t, r);
  s->SetAnchor(0, 0);
  s->SetPosition(x, y);
  return s;
}

using FrameQueueTest = NullRendererTest;

TEST_F(FrameQueueTest, WhatALaterOpaqueRectangleHidesIsLeftOut) {
  engine::Texture* opaque = Sheet(720, 1280);
  engine::Texture* glass = SheetOf(64, 64, [](int, int) { return 128; });
  engine::Sprite* back = At(opaque, {0, 0, 720, 1280}, 0, 0);
  engine::Sprite* panel = At(opaque, {0, 0, 300, 200}, 100, 100);
  engine::Sprite* small = At(glass, {0, 0, 64, 64}, 150, 150);
  struct Case {
    const char* name;
    std::function<void()> draw;
    int drawn, culled;
  };
  const Case cases[] = {
      {"a full-screen back hides what came before",
       [&] { small->Render(), panel->Render(), back->Render(); }, 1, 2},
      {"nothing hides what comes after it", [&] { back->Render(), small->Render(); }, 2, 0},
      {"an opaque panel hides what lies inside it", [&] { small->Render(), panel->Render(); }, 1, 1},
      {"a translucent sprite hides nothing",
       [&] { panel->Render(), small->SetPosition(0, 0), small->Render(), small->SetPosition(150, 150); },
       2, 0},
      {"below full opacity the back hides nothing",
       [&] { small->Render(), back->SetOpacity(254), back->Render(), back->SetOpacity(255); }, 2, 0},
      {"in a clip the back hides only the clip",
       [&] {
         small->Render();
         panel->SetPosition(400, 700);
         panel->Render();
         engine::ScissorOn(0, 0, 360, 640);
         back->Render();
         engine::ScissorOff();
         panel->SetPosition(100, 100);
       },
       2, 1},
      {"off the frame and invisible: not drawn",
       [&] {
         small->SetPosition(-100, -100), small->Render();
         small->SetPosition(150, 150), small->SetOpacity(0), small->Render(), small->SetOpacity(255);
       },
       0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Renderer::BeginFrame();
    c.draw();
    Renderer::EndFrame();
    EXPECT_EQ(device->VertexCount() / 6, c.drawn);
    EXPECT_EQ(Renderer::LastFrameStats().culled, c.culled);
  }
  for (engine::Sprite* s : {back, panel, small}) s->Release();
  opaque->Release();
  glass->Release();
}

TEST_F(FrameQueueTest, BigOpaqueDrawsGoWithoutBlendingAndSmallOnesJoinTheRun) {
  engine::Texture* sheet = SheetOf(256, 256, [](int x, int) { return x < 128 ? 255 : 100; });
  engine::Sprite* opaque = At(sheet, {0, 0, 112, 128}, 0, 0);  // clear of the soft half
  engine::Sprite* tiny = At(sheet, {0, 0, 16, 16}, 300, 300);
  engine::Sprite* glass = At(sheet, {128, 0, 128, 128}, 400, 400);
  opaque->Render();
  glass->Render();
  tiny->Render();  // opaque, too small to end the blended run
  ASSERT_EQ(DrawCalls(), 2);
  EXPECT_FALSE(device->Draws()[0].blend);
  EXPECT_TRUE(device->Draws()[1].blend);
  EXPECT_EQ(device->Draws()[1].count, 12);
  for (engine::Sprite* s : {opaque, tiny, glass}) s->Release();
  sheet->Release();
}

TEST_F(FrameQueueTest, SpritesAreCutAlongTransparentAndOpaqueCells) {
  // 256 x 256: a transparent margin of 64 around an opaque centre, with a
  // soft ring of 8 texels at the centre's edge.
  auto alpha = [](int x, int y) -> uint8_t {
    const int d = std::min(std::min(x, 255 - x), std::min(y, 255 - y));
    return d < 64 ? 0 : d < 72 ? 128 : 255;
  };
  engine::Texture* sheet = SheetOf(256, 256, alpha);
  engine::Sprite* s = At(sheet, {0, 0, 256, 256}, 100, 100);
  s->Render();
  Renderer::EndFrame();
  const auto& v = device->Vertices();
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const engine::Vertex& p : v) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  // Nothing of the margin beyond the texels linear filtering reaches.
  EXPECT_GE(x0, 100 + 56);
  EXPECT_LE(x1, 100 + 200);
  EXPECT_GE(y0, 100 + 56);
  EXPECT_LE(y1, 100 + 200);
  bool anyOpaqueRun = false;
  for (const auto& d : device->Draws()) anyOpaqueRun = anyOpaqueRun || !d.blend;
  EXPECT_TRUE(anyOpaqueRun);
  EXPECT_GT(Renderer::LastFrameStats().quads, 1);

  // Scaled, the sprite is one quad of its whole rectangle.
  Renderer::BeginFrame();
  s->SetScale(1.5f);
  s->Render();
  Renderer::EndFrame();
  EXPECT_EQ(device->VertexCount(), 6);
  EXPECT_EQ(Renderer::LastFrameStats().quads, 1);

  // Wholly transparent: nothing at all.
  Renderer::BeginFrame();
  s->SetScale(1);
  s->SetTextureRect({0, 0, 48, 48});
  s->Render();
  Renderer::EndFrame();
  EXPECT_EQ(device->VertexCount(), 0);
  s->Release();
  sheet->Release();
}

// A target that keeps its frames.
class KeptFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device = new engine::NullRenderDevice(true, true);
    Renderer::Init(device);
    Renderer::SetDesignResolution(720, 1280, engine::ResolutionPolicy::kExactFit);
    Renderer::SetFrameSize(720, 1280);
    sheet = SheetOf(64, 64, [](int, int) { return 200; });
    a = At(sheet, {0, 0, 64, 64}, 100, 100);
    b = At(sheet, {0, 0, 64, 64}, 500, 900);
  }
  void TearDown() override {
    a->Release();
    b->Release();
    sheet->Release();
    Renderer::Shutdown();
  }
  void Frame() {
    Renderer::BeginFrame();
    a->Render();
    b->Render();
    Renderer::EndFrame();
  }
  long long Cleared() const {
    long long n = 0;
    for (const auto& c : device->Clears()) n += (long long)c.w * c.h;
    return n;
  }
  engine::NullRenderDevice* device = nullptr;
  engine::Texture* sheet = nullptr;
  engine::Sprite *a = nullptr, *b = nullptr;
};

TEST_F(KeptFrameTest, OnlyWhatChangedIsClearedAndDrawnAgain) {
  Frame();
  EXPECT_EQ(Cleared(), 720LL * 1280);  // the first frame is drawn whole
  EXPECT_EQ(device->VertexCount(), 12);

  Frame();  // nothing changed
  EXPECT_TRUE(device->Clears().empty());
  EXPECT_EQ(device->DrawCalls(), 0);

  a->SetPosition(110, 100);  // moves: its old and new place, nothing else
  Frame();
  ASSERT_EQ(device->Clears().size(), 1u);
  const auto c = device->Clears()[0];
  EXPECT_LE(c.x, 100);
  EXPECT_GE(c.x + c.w, 174);
  EXPECT_LE(c.w * c.h, 80 * 70);
  EXPECT_EQ(device->VertexCount(), 6);  // b lies elsewhere
  ASSERT_EQ(device->Draws().size(), 1u);
  EXPECT_TRUE(device->Draws()[0].scissor);  // drawn within the cleared part

  b->SetOpacity(100);  // same place, other pixels
  Frame();
  EXPECT_EQ(device->VertexCount(), 6);
  EXPECT_FALSE(device->Clears().empty());
}

// The parts a host copies to the screen are the parts cleared and drawn.
TEST_F(KeptFrameTest, TheFramesPartsAreWhatWasRedrawn) {
  engine::FramePart parts[engine::kMaxFrameParts];
  auto same = [&](const char* what) {
    SCOPED_TRACE(what);
    const int n = Renderer::LastFrameParts(parts, engine::kMaxFrameParts);
    ASSERT_EQ(size_t(n), device->Clears().size());
    for (int i = 0; i < n; ++i) {
      const auto& c = device->Clears()[i];
      EXPECT_EQ(parts[i].x, c.x);
      EXPECT_EQ(parts[i].y, c.y);
      EXPECT_EQ(parts[i].w, c.w);
      EXPECT_EQ(parts[i].h, c.h);
    }
  };
  Frame();
  same("the first frame, whole");
  Frame();
  same("unchanged: none");
  a->SetPosition(110, 100);
  b->SetPosition(500, 910);
  Frame();
  EXPECT_EQ(Renderer::LastFrameParts(parts, engine::kMaxFrameParts), 2);
  same("two moved far apart");
  EXPECT_EQ(Renderer::LastFrameParts(parts, 1), 1);  // no more than asked
}

// A held frame draws nothing; the next one draws all that changed since the
// frame on show, not since the held one (which never reached the screen).
TEST_F(KeptFrameTest, AHeldFrameLeavesItsChangesToTheNextOne) {
  Frame();
  a->SetPosition(110, 100);
  Renderer::HoldNextFrame();
  Frame();
  EXPECT_EQ(Renderer::LastFrameStats().skipped, 1);
  EXPECT_EQ(Renderer::LastFrameStats().held, 1);
  EXPECT_TRUE(device->Clears().empty());
  EXPECT_EQ(device->DrawCalls(), 0);

  a->SetPosition(120, 100);
  Frame();
  ASSERT_EQ(device->Clears().size(), 1u);
  const auto c = device->Clears()[0];
  EXPECT_LE(c.x, 100);  // where a was on show, not where it was held
  EXPECT_GE(c.x + c.w, 184);
  EXPECT_EQ(Renderer::LastFrameStats().held, 0);

  struct Case {
    const char* name;
    std::function<void()> before;
  };
  const Case cases[] = {
      {"the host asks for the frame", [] { Renderer::PresentNextFrame(); }},
      {"the last frame no longer tells", [] { Renderer::SetClearColor({1, 2, 3, 255}); }},
  };
  float x = 130;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    a->SetPosition(x += 10, 100);  // a change a hold would keep back
    k.before();
    Renderer::HoldNextFrame();
    Frame();
    EXPECT_EQ(Renderer::LastFrameStats().skipped, 0);
    EXPECT_FALSE(device->Clears().empty());
  }
  Renderer::HoldNextFrame();
  Frame();
  Frame();  // a hold lasts one frame
  EXPECT_TRUE(device->Clears().empty());
  EXPECT_EQ(Renderer::LastFrameStats().skipped, 1);
  EXPECT_EQ(Renderer::LastFrameStats().held, 0);
}

TEST_F(KeptFrameTest, WholeFramesWhenTheLastOneNoLongerTells) {
  struct Case {
    const char* name;
    std::function<void()> between;
  };
  const Case cases[] = {
      {"partial redraw off", [] { Renderer::SetPartialRedraw(false); }},
      {"another frame size", [] { Renderer::SetFrameSize(720, 1000); }},
      {"another clear colour", [] { Renderer::SetClearColor({1, 2, 3, 255}); }},
      {"a texture went (its name comes back)", [] { engine::Texture::CreateFromPixels(1, 1, (const uint8_t*)"abcd")->Release(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Frame();
    Frame();
    ASSERT_TRUE(device->Clears().empty());
    c.between();
    Frame();
    EXPECT_EQ(device->Clears().size(), 1u);
    EXPECT_EQ(device->VertexCount(), 12);
    Renderer::SetPartialRedraw(true);
    Renderer::SetFrameSize(720, 1280);
  }
}

// Keeping frames or not, a frame that repeats the last one goes nowhere;
// anything that changes its pixels, or loses the last one's, draws it.
class UnchangedFrameTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    device = new engine::NullRenderDevice(true, GetParam());
    Renderer::Init(device);
    Renderer::SetDesignResolution(720, 1280, engine::ResolutionPolicy::kExactFit);
    Renderer::SetFrameSize(720, 1280);
    sheet = SheetOf(64, 64, [](int, int) { return 200; });
    for (int i = 0; i < 3; ++i) sprites.push_back(At(sheet, {0, 0, 64, 64}, 100.0f + 200 * i, 300));
  }
  void TearDown() override {
    for (engine::Sprite* s : sprites) s->Release();
    sheet->Release();
    Renderer::Shutdown();
  }
  // True when the frame reached the device: drawn and ended.
  bool Frame(int count = 3) {
    const int ended = device->FramesEnded();
    Renderer::BeginFrame();
    for (int i = 0; i < count; ++i) sprites[i]->Render();
    Renderer::EndFrame();
    const bool drawn = device->FramesEnded() > ended;
    EXPECT_EQ(Renderer::LastFrameStats().skipped, drawn ? 0 : 1);
    if (!drawn) EXPECT_EQ(Renderer::LastFrameStats().drawCalls, 0);
    return drawn;
  }
  engine::NullRenderDevice* device = nullptr;
  engine::Texture* sheet = nullptr;
  std::vector<engine::Sprite*> sprites;
};

TEST_P(UnchangedFrameTest, TheSameDrawsAreNotDrawnAgainAndAnyChangeIs) {
  EXPECT_TRUE(Frame());
  EXPECT_FALSE(Frame());
  EXPECT_FALSE(Frame());  // still the one on show
  struct Case {
    const char* name;
    std::function<void()> before, after;
    int count;
  };
  engine::Sprite* s = sprites[1];
  const Case cases[] = {
      {"one sprite moved", [&] { s->SetPosition(310, 300); }, [&] { s->SetPosition(300, 300); }, 3},
      {"one sprite fainter", [&] { s->SetOpacity(100); }, [&] { s->SetOpacity(255); }, 3},
      {"one sprite tinted", [&] { s->SetColor(255, 0, 0); }, [&] { s->SetColor(255, 255, 255); }, 3},
      {"one sprite fewer", [] {}, [] {}, 2},
      {"the same sprites in another order", [&] { std::swap(sprites[0], sprites[2]); },
       [&] { std::swap(sprites[0], sprites[2]); }, 3},
      {"another frame size", [] { Renderer::SetFrameSize(720, 1000); },
       [] { Renderer::SetFrameSize(720, 1280); }, 3},
      {"another clear colour", [] { Renderer::SetClearColor({1, 2, 3, 255}); },
       [] { Renderer::SetClearColor({0, 0, 0, 255}); }, 3},
      {"a texture went (its name comes back)",
       [] { engine::Texture::CreateFromPixels(1, 1, (const uint8_t*)"abcd")->Release(); }, [] {}, 3},
      {"the host asks for it", [] { Renderer::PresentNextFrame(); }, [] {}, 3},
      {"partial redraw off", [] { Renderer::SetPartialRedraw(false); },
       [] { Renderer::SetPartialRedraw(true); }, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.before();
    EXPECT_TRUE(Frame(c.count));
    c.after();
    Frame();  // back to the three as they were (drawn, or not if nothing changed back)
    EXPECT_FALSE(Frame());
  }
}

TEST_P(UnchangedFrameTest, AFrameSentInPartsIsDrawnWhole) {
  EXPECT_TRUE(Frame());
  // A read-back (or a full queue) sends what is queued before the frame ends.
  const int ended = device->FramesEnded();
  Renderer::BeginFrame();
  for (engine::Sprite* s : sprites) s->Render();
  Renderer::Flush();
  Renderer::EndFrame();
  EXPECT_EQ(device->FramesEnded(), ended + 1);
  EXPECT_EQ(Renderer::LastFrameStats().skipped, 0);
  EXPECT_FALSE(Frame());
}

INSTANTIATE_TEST_SUITE_P(KeptOrNot, UnchangedFrameTest, ::testing::Bool());

}  // namespace
