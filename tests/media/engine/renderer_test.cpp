// The batching renderer: what joins one draw call and what splits it, the
// design-resolution policies and the scissor conversion.
#include <cmath>
#include <functional>

#include "tests/media/engine/engine_fixture.h"

namespace {

using engine::Renderer;
using engine::ResolutionPolicy;
using enginetest::NullRendererTest;

using BatchingTest = NullRendererTest;

// Eight sprites, each showing its own 32-pixel column of the 256-wide sheet, are moved and
// rendered again and again. One sprite can therefore stand in the batch many times, and each
// Render must store the corners as they are at that moment. With texture, program and blending
// unchanged, nothing but a full buffer should cut the batch, so 1000 quads of 6 vertices reach the
// device as 6000 vertices in at most 5 calls.
TEST_F(BatchingTest, ThousandSpritesOfOneSheetStayWithinFiveDrawCalls) {
  engine::Texture* sheet = Sheet(256, 256);
  std::vector<engine::Sprite*> sprites;
  for (int i = 0; i < 8; ++i)
    sprites.push_back(engine::Sprite::CreateWithTexture(sheet, {float(i * 32), 0, 32, 32}));
  for (int i = 0; i < 1000; ++i) {
    engine::Sprite* s = sprites[i % sprites.size()];
    s->SetPosition(float(i % 720), float(i % 1280));
    s->SetRotation(float(i));
    s->Render();
  }
  Renderer::EndFrame();
  // Read after EndFrame, because these are the figures of the last finished frame.
  const engine::FrameStats st = Renderer::LastFrameStats();
  EXPECT_EQ(st.quads, 1000);
  EXPECT_LE(st.drawCalls, 5);
  EXPECT_EQ(device->VertexCount(), 6000);
  for (engine::Sprite* s : sprites) s->Release();
  sheet->Release();
}

// Between two sprites of the same sheet, each of these must end the batch
// (two draw calls) or must not (one).
TEST_F(BatchingTest, StateChangesSplitTheBatchAndRedundantOnesDoNot) {
  engine::Texture* sheet = Sheet();
  engine::Texture* other = Sheet();
  engine::ShaderProgram* tinted = engine::ShaderProgram::Create("vs", "fs");
  ASSERT_TRUE(tinted && tinted->Valid());
  // The starting tint is red, so the first change to green in the table below is a real one.
  const int loc = tinted->GetUniformLocation("u_tint");
  tinted->SetUniform4f(loc, 1, 0, 0, 1);
  engine::Sprite* a = engine::Sprite::CreateWithTexture(sheet, {0, 0, 16, 16});
  engine::Sprite* b = engine::Sprite::CreateWithTexture(other, {0, 0, 16, 16});

  struct Case {
    const char* name;
    std::function<void()> first, between, second;
    int drawCalls;
  };
  // The first draw leaves the program alone, while drawTintedA sets the tinted one on the same
  // sprite and leaves it there, which is why the loop resets it for each case.
  auto drawA = [&] { a->Render(); };
  auto drawTintedA = [&] {
    a->SetShaderProgram(tinted);
    a->Render();
  };
  // The order of the rows matters, since uniforms, scissor and blending carry over from one case
  // to the next. "redundant uniform" expects one call only because the row before it already set
  // green. "same scissor again" and "scissor off" both need the box that "scissor on" left active.
  // A new row that changes state belongs where the rows after it still start from what they
  // assume.
  const Case cases[] = {
      {"same sheet", drawA, [] {}, drawA, 1},
      {"texture change", drawA, [] {}, [&] { b->Render(); }, 2},
      {"program change", drawA, [] {}, drawTintedA, 2},
      {"uniform change", drawTintedA, [&] { tinted->SetUniform4f(loc, 0, 1, 0, 1); }, drawTintedA, 2},
      {"redundant uniform", drawTintedA, [&] { tinted->SetUniform4f(loc, 0, 1, 0, 1); }, drawTintedA, 1},
      {"uniform of an idle program", drawA, [&] { tinted->SetUniform4f(loc, 0, 0, 1, 1); }, drawA, 1},
      {"scissor on", drawA, [] { engine::ScissorOn(0, 0, 100, 100); }, drawA, 2},
      {"same scissor again", drawA, [] { engine::ScissorOn(0, 0, 100, 100); }, drawA, 1},
      {"scissor off", drawA, [] { engine::ScissorOff(); }, drawA, 2},
      {"blend change", drawA, [] { Renderer::SetBlendPremultiplied(true); }, drawA, 2},
      {"primitive after sprite", drawA, [] {},
       [] { engine::DrawSolidRect({0, 0}, {10, 10}, {255, 0, 0, 255}); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    a->SetShaderProgram(nullptr);
    // A first round is drawn and flushed before counting, so that quads pending under the state of
    // the previous case are not charged to this one. After it the count covers just first, between
    // and second: one call if they joined, two if the batch was split.
    c.first();
    Renderer::Flush();
    const int before = device->DrawCalls();
    c.first();
    c.between();
    c.second();
    EXPECT_EQ(DrawCalls() - before, c.drawCalls);
  }
  a->Release();
  b->Release();
  sheet->Release();
  other->Release();
}

TEST_F(BatchingTest, FullBufferFlushesAndLosesNothing) {
  engine::Texture* sheet = Sheet();
  engine::Sprite* s = engine::Sprite::CreateWithTexture(sheet, {0, 0, 8, 8});
  // Two full batches and ten quads more, whatever the capacity is. With room for 600 vertices, for
  // example, this gives 600 / 6 * 2 + 10 = 210 quads, drawn as 100, 100 and 10, hence the three
  // calls expected below. The vertex count then shows that no quad was dropped or drawn twice at a
  // flush.
  const int quads = engine::kBatchVertices / 6 * 2 + 10;
  for (int i = 0; i < quads; ++i) s->Render();
  Renderer::EndFrame();
  EXPECT_EQ(Renderer::LastFrameStats().drawCalls, 3);
  EXPECT_EQ(device->VertexCount(), quads * 6);
  s->Release();
  sheet->Release();
}

// Colour travels in the vertices, so rectangles, polygons and outlines of three different colours
// can share a batch. Passing true to DrawPoly closes the outline, which makes four segments of the
// four points instead of three. One round adds 6 + 6 + 24 = 36 vertices, and the hundred rounds
// 3600, which must fit into one batch for the single call to hold.
TEST_F(BatchingTest, PrimitivesBatchTogether) {
  engine::DrawColor4B(0, 255, 0, 255);
  engine::SetLineWidth(2);
  const engine::Vec2 box[4] = {{10, 10}, {50, 10}, {50, 50}, {10, 50}};
  for (int i = 0; i < 100; ++i) {
    engine::DrawSolidRect({float(i), 0}, {float(i + 5), 5}, {255, 0, 0, 128});
    engine::DrawSolidPoly(box, 4, {0, 0, 255, 255});
    engine::DrawPoly(box, 4, true);
  }
  EXPECT_EQ(DrawCalls(), 1);
  // Rectangle and polygon: 2 triangles each; the outline: 4 segment quads.
  EXPECT_EQ(device->VertexCount(), 100 * (6 + 6 + 24));
  EXPECT_EQ(device->Draws()[0].texture, 0u);
}

TEST_F(BatchingTest, ReleasedTextureIsDrawnBeforeItGoes) {
  engine::Texture* sheet = Sheet();
  // Kept as a number now, because the sheet pointer is no longer usable once the sprite has
  // dropped the last reference.
  const uint32_t handle = sheet->Handle();
  engine::Sprite* s = engine::Sprite::CreateWithTexture(sheet, {0, 0, 8, 8});
  sheet->Release();  // the sprite still holds it
  s->Render();
  EXPECT_EQ(device->LiveTextures(), 1);
  s->Release();      // last reference: the pending quad must not outlive it
  EXPECT_EQ(device->LiveTextures(), 0);
  ASSERT_EQ(DrawCalls(), 1);
  EXPECT_EQ(device->Draws()[0].texture, handle);
}

TEST_F(BatchingTest, ObjectsOfAShutDownDeviceDrawNothing) {
  engine::Texture* sheet = Sheet();
  engine::Sprite* s = engine::Sprite::CreateWithTexture(sheet, {0, 0, 8, 8});
  // Taken before the shutdown, to be compared with what Default() returns under the second device.
  engine::ShaderProgram* builtin = engine::ShaderProgram::Default();
  Renderer::Shutdown();
  s->Render();  // no device: nothing, no crash
  // The fixture's pointer has to follow the new device, as the checks below read their counts
  // through it. The sprite and sheet still belong to the first device, so rendering them here must
  // add no draw, and releasing them afterwards must still work.
  device = new engine::NullRenderDevice(true);
  Renderer::Init(device);
  Renderer::BeginFrame();
  s->Render();
  EXPECT_EQ(DrawCalls(), 0);
  EXPECT_EQ(engine::ShaderProgram::Default(), builtin);  // relinked, same object
  EXPECT_TRUE(builtin->Valid());
  s->Release();
  sheet->Release();
}

// --- Design resolution -------------------------------------------------

using ResolutionTest = NullRendererTest;

TEST_F(ResolutionTest, PoliciesGiveDesignSizeAndScale) {
  struct Case {
    ResolutionPolicy policy;
    float baseW, baseH;
    int frameW, frameH;
    float designW, designH, scale;
  };
  // Fixed height takes the scale from the heights and lets the width follow: 1080 / 720 = 1.5 and
  // 2160 / 1.5 = 1440. Fixed width does the reverse: 1080 / 720 = 1.5 and 2160 / 1.5 = 1440 for
  // the height. Exact fit keeps the base size even when the axes disagree: the second row has 2160
  // / 1280 = 1.6875 across and 1.5 up, and reports 1.5.
  const Case cases[] = {
      {ResolutionPolicy::kExactFit, 1280, 720, 1920, 1080, 1280, 720, 1.5f},
      {ResolutionPolicy::kExactFit, 1280, 720, 2160, 1080, 1280, 720, 1.5f},
      {ResolutionPolicy::kFixedHeight, 1280, 720, 2160, 1080, 1440, 720, 1.5f},
      {ResolutionPolicy::kFixedHeight, 1280, 720, 1080, 1080, 720, 720, 1.5f},
      {ResolutionPolicy::kFixedWidth, 720, 1280, 1080, 2160, 720, 1440, 1.5f},
      {ResolutionPolicy::kFixedWidth, 720, 1280, 360, 640, 720, 1280, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frameW << "x" << c.frameH << " policy "
                                    << static_cast<int>(c.policy));
    Renderer::SetFrameSize(c.frameW, c.frameH);
    Renderer::SetDesignResolution(c.baseW, c.baseH, c.policy);
    EXPECT_FLOAT_EQ(Renderer::GetDesignSize().x, c.designW);
    EXPECT_FLOAT_EQ(Renderer::GetDesignSize().y, c.designH);
    EXPECT_FLOAT_EQ(Renderer::ContentScaleFactor(), c.scale);
    const engine::Rect vp = Renderer::Viewport();
    EXPECT_EQ(vp.x, 0);
    EXPECT_EQ(vp.w, c.frameW);
    EXPECT_EQ(vp.h, c.frameH);
  }
}

TEST_F(ResolutionTest, ProjectionMapsTheDesignRectangleOntoTheFrame) {
  Renderer::SetFrameSize(2160, 1080);
  Renderer::SetDesignResolution(1280, 720, ResolutionPolicy::kFixedHeight);
  engine::DrawSolidRect({0, 0}, {1440, 720}, {255, 255, 255, 255});
  ASSERT_EQ(DrawCalls(), 1);
  const float* m = device->LastMvp();
  for (const engine::Vertex& v : device->Vertices()) {
    // The matrix is stored column by column, so x uses elements 0, 4 and 12, and y uses 1, 5 and
    // 13. Across the 1440 units, x = 0 must land on -1 and x = 1440 on 1.
    const float nx = m[0] * v.x + m[4] * v.y + m[12];
    const float ny = m[1] * v.x + m[5] * v.y + m[13];
    EXPECT_FLOAT_EQ(std::fabs(nx), 1.0f);  // every corner on the frame's edge
    EXPECT_FLOAT_EQ(std::fabs(ny), 1.0f);
    EXPECT_EQ(nx < 0, v.x == 0);
    EXPECT_EQ(ny < 0, v.y == 0);  // origin bottom left
  }
}

TEST_F(ResolutionTest, NonPositiveFrameSizesKeepTheLastGoodOne) {
  Renderer::SetFrameSize(2160, 1080);
  Renderer::SetDesignResolution(1280, 720, ResolutionPolicy::kFixedHeight);
  const int bad[][2] = {{0, 0}, {0, 1080}, {2160, 0}, {-5, 100}, {100, -1}, {-1, -1}};
  for (const auto& b : bad) {
    Renderer::SetFrameSize(b[0], b[1]);
    // Switching to the other policy and back forces the design size to be worked out again from
    // the stored frame size. A bad size that had been kept would show in the width or the scale,
    // even if it did no harm when it was set.
    Renderer::SetDesignResolution(1280, 720, ResolutionPolicy::kFixedWidth);
    Renderer::SetDesignResolution(1280, 720, ResolutionPolicy::kFixedHeight);
    EXPECT_EQ(Renderer::GetFrameSize().x, 2160);
    EXPECT_EQ(Renderer::GetFrameSize().y, 1080);
    EXPECT_FLOAT_EQ(Renderer::GetDesignSize().x, 1440);
    EXPECT_FLOAT_EQ(Renderer::ContentScaleFactor(), 1.5f);
  }
  Renderer::SetDesignResolution(0, 720, ResolutionPolicy::kExactFit);  // ignored too
  EXPECT_FLOAT_EQ(Renderer::GetDesignSize().x, 1440);
}

TEST_F(ResolutionTest, ScissorIsConvertedToFramePixels) {
  Renderer::SetFrameSize(2160, 1080);
  Renderer::SetDesignResolution(1280, 720, ResolutionPolicy::kFixedHeight);
  engine::Texture* sheet = Sheet();
  engine::Sprite* s = engine::Sprite::CreateWithTexture(sheet, {0, 0, 8, 8});
  s->SetPosition(150, 80);  // inside the box
  // At a scale of 1080 / 720 = 1.5 the box becomes 151.5, 75, 301.5, 150. Position and size are
  // each truncated on their own, so the right edge lies at 151 + 301 = 452, not at (101 + 201) *
  // 1.5 = 453. The y value is scaled without being flipped.
  engine::ScissorOn(101, 50, 201, 100);
  s->Render();
  engine::ScissorOff();
  s->Render();
  ASSERT_EQ(DrawCalls(), 2);
  const auto& d = device->Draws();
  EXPECT_TRUE(d[0].scissor);
  EXPECT_EQ(d[0].sx, 151);  // 151.5 truncated
  EXPECT_EQ(d[0].sy, 75);
  EXPECT_EQ(d[0].sw, 301);
  EXPECT_EQ(d[0].sh, 150);
  EXPECT_FALSE(d[1].scissor);
  s->Release();
  sheet->Release();
}

TEST_F(ResolutionTest, UnpairedScissorEndsWithTheFrame) {
  engine::Texture* sheet = Sheet();
  engine::Sprite* s = engine::Sprite::CreateWithTexture(sheet, {0, 0, 8, 8});
  engine::ScissorOn(0, 0, 10, 10);
  s->Render();
  Renderer::EndFrame();
  // Recorded draws start afresh with the frame, so the one call checked below is that of the
  // second frame, which must not inherit the box.
  Renderer::BeginFrame();
  s->Render();
  ASSERT_EQ(DrawCalls(), 1);
  EXPECT_FALSE(device->Draws()[0].scissor);
  s->Release();
  sheet->Release();
}

}  // namespace
