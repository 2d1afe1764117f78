// Parked textures, through real GL: a parked sheet draws the same pixels once
// its pixels are back (from its file, or from a decode asked for ahead), the
// idle sweep parks only large file textures that went undrawn, and a file
// gone or changed while parked leaves an empty texture, not a crash.
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "media/engine/engine.h"
#include "tests/support/headless.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include "stb_image_write.h"
#pragma GCC diagnostic pop

namespace {

using engine::Renderer;

class ParkingTest : public ::testing::Test {
 protected:
  static constexpr int kSize = 32;
  void SetUp() override {
    if (!gl.Create(kSize, kSize)) GTEST_SKIP() << "no EGL surfaceless GLES2 here";
    Renderer::Init(engine::CreateGles2Device());
    Renderer::SetFrameSize(kSize, kSize);
    Renderer::SetDesignResolution(kSize, kSize, engine::ResolutionPolicy::kExactFit);
    oldRoot = engine::AssetRoot();
    dir = testsupport::MakeTempDir("/tmp/sixfold_parking_XXXXXX");
    ASSERT_FALSE(dir.empty());
    engine::SetAssetRoot(dir);
  }
  void TearDown() override {
    if (!gl.Valid()) return;
    engine::ReleasePrefetched();
    engine::SetAssetRoot(oldRoot);
    testsupport::RemoveTempDir(dir);
    Renderer::Shutdown();
  }
  // Four coloured quadrants with a transparent one, so that a texture
  // restored from the wrong pixels or cut the wrong way shows.
  void Png(const std::string& name, int w, int h) {
    std::vector<uint8_t> px(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint8_t* p = &px[(size_t(y) * w + x) * 4];
        const int q = (y >= h / 2) * 2 + (x >= w / 2);
        const uint8_t colours[4][4] = {{250, 30, 30, 255}, {30, 200, 60, 255}, {20, 40, 230, 255},
                                       {0, 0, 0, 0}};
        for (int c = 0; c < 4; ++c) p[c] = colours[q][c];
      }
    ASSERT_TRUE(stbi_write_png((dir + "/" + name).c_str(), w, h, 4, px.data(), w * 4));
  }
  // One frame with the whole texture drawn over the whole frame, as the
  // image store draws: Use() first.
  std::vector<uint8_t> Draw(engine::Texture* t) {
    Renderer::SetClearColor({90, 90, 90, 255});
    Renderer::BeginFrame();
    t->Use();
    engine::Sprite* s =
        engine::Sprite::CreateWithTexture(t, {0, 0, float(t->Width()), float(t->Height())});
    s->SetAnchor(0, 0);
    s->SetPosition(0, 0);
    s->SetScaleX(float(kSize) / t->Width());
    s->SetScaleY(float(kSize) / t->Height());
    s->Render();
    s->Release();
    Renderer::EndFrame();
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(Renderer::ReadPixels(&px, &w, &h));
    return px;
  }

  engine::OffscreenContext gl;
  std::string oldRoot, dir;
};

TEST_F(ParkingTest, AParkedSheetDrawsTheSamePixelsOnceItsPixelsAreBack) {
  Png("sheet.png", 16, 16);
  engine::Texture* t = engine::Texture::CreateFromFile("sheet.png");
  ASSERT_NE(t, nullptr);
  const std::vector<uint8_t> before = Draw(t);
  ASSERT_FALSE(before.empty());
  ASSERT_NE(std::vector<uint8_t>(before.begin(), before.begin() + 4),
            std::vector<uint8_t>(before.end() - 4, before.end()))
      << "the sheet's quadrants should show";
  const size_t held = engine::FileTextureBytes();

  ASSERT_TRUE(t->Park());
  EXPECT_FALSE(t->Park());  // once is enough
  EXPECT_TRUE(t->Parked());
  EXPECT_EQ(t->Handle(), 0u);
  EXPECT_EQ(t->Width(), 16);  // frames cut from it keep their sizes
  EXPECT_EQ(engine::FileTextureBytes(), held - t->Bytes());
  EXPECT_EQ(engine::ParkedTextureCount(), 1);
  // A load of the file hands out the same texture, still parked: a scene
  // that loads a sheet it does not draw pays nothing for it.
  engine::Texture* again = engine::Texture::CreateFromFile("sheet.png");
  EXPECT_EQ(again, t);
  EXPECT_TRUE(t->Parked());

  EXPECT_EQ(Draw(t), before);
  EXPECT_FALSE(t->Parked());
  EXPECT_EQ(engine::FileTextureBytes(), held);
  again->Release();
  t->Release();
}

TEST_F(ParkingTest, ADecodeAskedForAheadRefillsAParkedSheetBeforeItsDraw) {
  Png("sheet.png", 16, 16);
  engine::Texture* t = engine::Texture::CreateFromFile("sheet.png");
  ASSERT_NE(t, nullptr);
  const std::vector<uint8_t> before = Draw(t);
  ASSERT_TRUE(t->Park());
  engine::PrefetchImages({"sheet.png"});
  engine::FinishPrefetched();
  EXPECT_FALSE(t->Parked());
  EXPECT_NE(t->Handle(), 0u);
  EXPECT_EQ(engine::ParkedTextureCount(), 0);
  EXPECT_EQ(Draw(t), before);
  // The decode refilled the parked one: no second texture is held for it.
  engine::ReleasePrefetched();
  EXPECT_NE(t->Handle(), 0u);
  t->Release();
}

TEST_F(ParkingTest, TheIdleSweepParksOnlyLargeFileTexturesLeftUndrawn) {
  Png("drawn.png", 64, 64);
  Png("idle.png", 64, 64);
  Png("small.png", 8, 8);
  engine::Texture* drawn = engine::Texture::CreateFromFile("drawn.png");
  engine::Texture* idle = engine::Texture::CreateFromFile("idle.png");
  engine::Texture* small = engine::Texture::CreateFromFile("small.png");
  std::vector<uint8_t> px(64 * 64 * 4, 255);
  engine::Texture* made = engine::Texture::CreateFromPixels(64, 64, px.data());
  ASSERT_TRUE(drawn && idle && small && made);
  const size_t minBytes = 64 * 64 * 4;
  // A load counts as a use: the first sweep only clears it; two idle sweeps
  // after that park.
  EXPECT_EQ(engine::ParkIdleTextures(2, minBytes), 0);
  drawn->Use();
  EXPECT_EQ(engine::ParkIdleTextures(2, minBytes), 0);
  drawn->Use();
  EXPECT_EQ(engine::ParkIdleTextures(2, minBytes), 1);
  EXPECT_TRUE(idle->Parked());
  EXPECT_FALSE(drawn->Parked());
  EXPECT_FALSE(small->Parked());  // under the size that is worth it
  EXPECT_FALSE(made->Parked());   // no file to bring it back from
  EXPECT_FALSE(made->Park());
  for (engine::Texture* t : {drawn, idle, small, made}) t->Release();
}

TEST_F(ParkingTest, AFileGoneOrChangedWhileParkedLeavesAnEmptyTexture) {
  struct Case {
    const char* what;
    bool remove;  // else rewritten at another size
  };
  for (const Case& c : {Case{"removed", true}, Case{"resized", false}}) {
    SCOPED_TRACE(c.what);
    Png("sheet.png", 16, 16);
    engine::Texture* t = engine::Texture::CreateFromFile("sheet.png");
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->Park());
    if (c.remove) ASSERT_EQ(unlink((dir + "/sheet.png").c_str()), 0);
    else Png("sheet.png", 8, 8);
    EXPECT_FALSE(t->Use());
    EXPECT_FALSE(t->Parked());  // not tried again on every draw
    EXPECT_EQ(t->Handle(), 0u);
    EXPECT_EQ(t->Width(), 16);  // the frames cut from it stay inside it
    Draw(t);                    // draws nothing, and nothing breaks
    t->Release();
  }
}

}  // namespace
