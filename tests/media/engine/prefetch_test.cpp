// Decoding ahead and one texture per image file: a load of an image decoded
// ahead makes no decode of its own, a load made while its decode is under
// way (uploads deferred) gets an empty texture that the upload fills, what
// nobody loaded is let go, and two loads of one file share one texture.
#include <unistd.h>

#include <string>

#include "tests/media/engine/engine_fixture.h"
#include "tests/support/fifo_trap.h"
#include "tests/support/headless.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include "stb_image_write.h"
#pragma GCC diagnostic pop

namespace {

using enginetest::NullRendererTest;

class PrefetchTest : public NullRendererTest {
 protected:
  void SetUp() override {
    NullRendererTest::SetUp();
    oldRoot = engine::AssetRoot();
    dir = testsupport::MakeTempDir("/tmp/sixfold_prefetch_XXXXXX");
    ASSERT_FALSE(dir.empty());
    engine::SetAssetRoot(dir);
  }
  void TearDown() override {
    engine::ReleasePrefetched();
    engine::SetAssetRoot(oldRoot);
    testsupport::RemoveTempDir(dir);
    NullRendererTest::TearDown();
  }
  // A w x h image of one colour.
  void Png(const std::string& name, int w, int h) {
    std::vector<uint8_t> px(size_t(w) * h * 4, 200);
    ASSERT_TRUE(stbi_write_png((dir + "/" + name).c_str(), w, h, 4, px.data(), w * 4));
  }
  std::string oldRoot, dir;
};

TEST_F(PrefetchTest, ImagesDecodedAheadAreUploadedHeldAndTakenByTheirLoad) {
  Png("a.png", 64, 32);
  Png("b.png", 16, 16);
  engine::PrefetchImages({"a.png", "b.png", "missing.png"});
  engine::FinishPrefetched();
  const int live = device->LiveTextures();
  EXPECT_EQ(live, 2);  // held, waiting for their loads; the missing one made none
  engine::Texture* a = engine::Texture::CreateFromFile("a.png");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(device->LiveTextures(), live);  // the held one, not a new one
  EXPECT_EQ(a->Width(), 64);
  EXPECT_NE(a->Handle(), 0u);
  EXPECT_EQ(engine::Texture::CreateFromFile("missing.png"), nullptr);
  // b was never loaded: it goes; a stays with its load.
  engine::ReleasePrefetched();
  EXPECT_EQ(device->LiveTextures(), live - 1);
  a->Release();
  EXPECT_EQ(device->LiveTextures(), live - 2);
}

TEST_F(PrefetchTest, TwoLoadsOfOneFileShareOneTextureUntilTheLastGoes) {
  Png("s.png", 32, 32);
  engine::Texture* a = engine::Texture::CreateFromFile("s.png");
  engine::Texture* b = engine::Texture::CreateFromFile("s.png");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(device->LiveTextures(), 1);
  a->Release();
  EXPECT_EQ(device->LiveTextures(), 1);
  b->Release();
  EXPECT_EQ(device->LiveTextures(), 0);
  // Another asset root is another file, even under the same name.
  const std::string other = testsupport::MakeTempDir("/tmp/sixfold_prefetch_XXXXXX");
  std::vector<uint8_t> px(8 * 8 * 4, 50);
  ASSERT_TRUE(stbi_write_png((other + "/s.png").c_str(), 8, 8, 4, px.data(), 32));
  engine::Texture* first = engine::Texture::CreateFromFile("s.png");
  engine::SetAssetRoot(other);
  engine::Texture* second = engine::Texture::CreateFromFile("s.png");
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(second->Width(), 8);
  first->Release();
  second->Release();
  engine::SetAssetRoot(dir);
  testsupport::RemoveTempDir(other);
}

TEST_F(PrefetchTest, ADeferredLoadGetsAnEmptyTextureThatTheUploadFills) {
  // Big enough that its decode is still under way when the load comes; if
  // it is done already, the load takes it whole, which is right too.
  Png("big.png", 2048, 2048);
  engine::PrefetchImages({"big.png"});
  engine::DeferUploads(true);
  engine::Texture* t = engine::Texture::CreateFromFile("big.png");
  engine::DeferUploads(false);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Width(), 2048);  // the size is known from the start
  EXPECT_EQ(t->Height(), 2048);
  engine::Sprite* s = engine::Sprite::CreateWithTexture(t, {0, 0, 64, 64});
  s->SetPosition(100, 100);
  if (t->Handle() == 0) {
    s->Render();  // empty: draws nothing
    EXPECT_EQ(DrawCalls(), 0);
  }
  engine::FinishPrefetched();
  EXPECT_NE(t->Handle(), 0u);
  s->Render();
  EXPECT_EQ(DrawCalls(), 1);
  s->Release();
  t->Release();
}

TEST_F(PrefetchTest, AFifoInPlaceOfAnImageIsRefusedWithoutBlocking) {
  // The two big decodes keep the workers busy, so the load finds the FIFO's
  // job waiting and reads its size from the file itself.
  Png("big1.png", 2048, 2048);
  Png("big2.png", 2048, 2048);
  bool fired = false;
  {
    testsupport::FifoTrap trap(dir + "/pipe.png");
    ASSERT_TRUE(trap.Made());
    engine::PrefetchImages({"big1.png", "big2.png", "pipe.png"});
    engine::DeferUploads(true);
    engine::Texture* t = engine::Texture::CreateFromFile("pipe.png");
    engine::DeferUploads(false);
    EXPECT_EQ(t, nullptr);
    engine::FinishPrefetched();
    fired = trap.Fired();
  }
  EXPECT_FALSE(fired) << "blocked on the FIFO";
}

}  // namespace
