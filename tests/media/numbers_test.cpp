// Number images and primitives: zero fill, alignment and ends, clamped
// definitions, fixed advances, the full-screen dim over letterbox margins
// and the nine-piece box with remainders.
#include <cmath>

#include "media/graphics.h"
#include "media_fixture.h"

namespace mediatest {
namespace {

constexpr int kDigits = 20;  // sheet slot of the digit frames
constexpr int kDigitW = 15;

class NumbersTest : public MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    // Digits 0..9 side by side, 15 x 20, hot spot 3 pixels in.
    std::vector<AniFrame> frames;
    for (int d = 0; d < 10; ++d) frames.push_back({0, d * kDigitW, 0, kDigitW, 20, 3, 0});
    LoadSheet(kDigits, "digits", 160, 32, frames);
  }
  // Digits shown by the quads drawn since the last call, left to right, with
  // their left edges.
  std::vector<std::pair<int, float>> Shown() {
    std::vector<std::pair<int, float>> out;
    for (auto& q : Drawn()) {
      Box b = Bounds(q);
      float u = 1;
      for (auto& v : q) u = std::min(u, v.u);
      out.push_back({static_cast<int>(std::lround(u * 160 / kDigitW)), b.x0});
    }
    return out;
  }
  static std::string Digits(const std::vector<std::pair<int, float>>& shown) {
    std::string s;
    for (auto& d : shown) s += static_cast<char>('0' + d.first);
    return s;
  }
};

TEST_F(NumbersTest, ZeroFillAppliesToTheNextDrawOnly) {
  g_Grp->CreateNumber(2, kDigits, 0, -1, -1, -1);
  g_Grp->SetFillZeroNumber(3);
  g_Grp->DrawImageNumber(2, 7, 100, 100, 0);
  EXPECT_EQ(Digits(Shown()), "007");
  g_Grp->DrawImageNumber(2, 7, 100, 100, 0);
  EXPECT_EQ(Digits(Shown()), "7");
  // Shorter fill than the value, and an absurd fill, stay bounded.
  g_Grp->SetFillZeroNumber(2);
  g_Grp->DrawImageNumber(2, 1234, 100, 100, 0);
  EXPECT_EQ(Digits(Shown()), "1234");
  g_Grp->SetFillZeroNumber(100000);
  g_Grp->DrawNumber(2, 5, 100, 100, 255, 0, 0, 1, 0);
  EXPECT_EQ(Shown().size(), 40u);
}

TEST_F(NumbersTest, AlignmentAndEnds) {
  g_Grp->CreateNumber(2, kDigits, 0, -1, -1, -1);
  // Width 45 centred on 100 starts at 78 in the whole-pixel member.
  g_Grp->DrawImageNumber(2, 123, 100, 50, 1);
  auto shown = Shown();
  ASSERT_EQ(Digits(shown), "123");
  EXPECT_FLOAT_EQ(shown[0].second, 78);
  EXPECT_FLOAT_EQ(shown[1].second, 93);
  EXPECT_FLOAT_EQ(shown[2].second, 108);
  EXPECT_EQ(g_Grp->GetFrontNumberPos(), 78);
  EXPECT_EQ(g_Grp->GetBackNumberPos(), 123);
  // Align values above 1000 count as align - 1000; 2 ends at x.
  g_Grp->DrawImageNumber(2, 123, 100, 50, 1002, 255);
  EXPECT_EQ(g_Grp->GetFrontNumberPos(), 55);
  EXPECT_EQ(g_Grp->GetBackNumberPos(), 100);
  Shown();
  // Scaled members scale the advances and the width.
  g_Grp->DrawImageNumber(2, 123, 300, 50, 255, 0, 0, 2.f, 2.f, 2);
  EXPECT_EQ(g_Grp->GetFrontNumberPos(), 210);
  EXPECT_EQ(g_Grp->GetBackNumberPos(), 300);
  EXPECT_EQ(Shown().size(), 3u);
  // A fixed advance spaces the hot spots evenly.
  g_Grp->CreateNumber(5, kDigits, 0, 36, -1, -1);
  g_Grp->DrawImageNumber(5, 908, 100, 50, 0);
  shown = Shown();
  ASSERT_EQ(Digits(shown), "908");
  EXPECT_FLOAT_EQ(shown[0].second, 97);
  EXPECT_FLOAT_EQ(shown[1].second, 133);
  EXPECT_FLOAT_EQ(shown[2].second, 169);
  EXPECT_EQ(g_Grp->GetBackNumberPos(), 208);
}

TEST_F(NumbersTest, NegativeValues) {
  for (int def : {1, 6}) {
    g_Grp->CreateNumber(def, kDigits, 0, -1, -1, -1);
    g_Grp->DrawImageNumber(def, -5, 100, 100, 0);
    EXPECT_EQ(Digits(Shown()), "0") << def;
    g_Grp->DrawImageNumber(def, -5, 100, 100, 255, 0, 0, 1.f, 0, 255, 255, 255);
    EXPECT_EQ(Digits(Shown()), "0") << def;
  }
  // DrawNumber does not clamp, and other definitions keep the digits; there
  // is no minus frame, so only the digits show.
  g_Grp->DrawNumber(1, -5, 100, 100, 255, 0, 0, 1, 0);
  EXPECT_EQ(Digits(Shown()), "5");
  g_Grp->CreateNumber(2, kDigits, 0, -1, -1, -1);
  g_Grp->DrawImageNumber(2, -45, 100, 100, 0);
  EXPECT_EQ(Digits(Shown()), "45");
  g_Grp->DrawImageNumber(2, INT64_MIN, 100, 100, 0);
  EXPECT_EQ(Digits(Shown()), "9223372036854775808");
  // Undefined or out-of-range definitions draw nothing.
  g_Grp->DrawImageNumber(12, 5, 100, 100, 0);
  g_Grp->DrawImageNumber(-1, 5, 100, 100, 0);
  g_Grp->DrawImageNumber(3, 5, 100, 100, 0);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(NumbersTest, FullScreenDimCoversTheLetterbox) {
  SetScreen(true, 1080, 2160, false);
  g_Grp->SetScreenRate();
  ASSERT_EQ(g_Grp->marginX, 80);
  g_Grp->FillRectAlpha(0, 0, APP_WIDTH, APP_HEIGHT, 200, 0, 0, 128);
  engine::Renderer::Flush();
  ASSERT_EQ(device->calls.size(), 1u);
  Box b = Bounds(device->calls[0].vertices);
  EXPECT_FLOAT_EQ(b.x0, 0);
  EXPECT_FLOAT_EQ(b.x1, 1440);
  EXPECT_FLOAT_EQ(b.y0, 0);
  EXPECT_FLOAT_EQ(b.y1, 720);
  EXPECT_EQ(device->calls[0].vertices[0].r, 100);  // premultiplied
  EXPECT_EQ(device->calls[0].vertices[0].a, 128);
  device->calls.clear();
  // Any other rectangle moves with the margins, colour as given.
  g_Grp->FillRect(10, 20, 30, 40, 200, 0, 0, 128);
  engine::Renderer::Flush();
  ASSERT_EQ(device->calls.size(), 1u);
  b = Bounds(device->calls[0].vertices);
  EXPECT_FLOAT_EQ(b.x0, 90);
  EXPECT_FLOAT_EQ(b.x1, 120);
  EXPECT_FLOAT_EQ(b.y0, 720 - 60);
  EXPECT_FLOAT_EQ(b.y1, 720 - 20);
  EXPECT_EQ(device->calls[0].vertices[0].r, 200);
  device->calls.clear();
  // Portrait letterbox: the dim reaches above and below the logical screen.
  SetScreen(false, 1080, 2160, false);
  g_Grp->SetScreenRate();
  g_Grp->FillRectAlpha(0, 0, APP_WIDTH, APP_HEIGHT, 0, 0, 0, 100);
  engine::Renderer::Flush();
  b = Bounds(device->calls[0].vertices);
  EXPECT_FLOAT_EQ(b.y0, 0);
  EXPECT_FLOAT_EQ(b.y1, 1440);
  EXPECT_FLOAT_EQ(b.x1, 720);
}

TEST_F(NumbersTest, BoxWithRemainders) {
  // Nine 20 x 20 pieces; right pieces have their hot spot on the right edge,
  // bottom pieces on the bottom edge.
  std::vector<AniFrame> pieces;
  for (int i = 0; i < 9; ++i)
    pieces.push_back({0, i * 20, 0, 20, 20, (i % 3 == 2) ? 20 : 0, (i / 3 == 2) ? 20 : 0});
  LoadSheet(30, "box", 180, 20, pieces);
  auto pieceOf = [](const std::vector<engine::Vertex>& q) {
    float u = 1;
    for (auto& v : q) u = std::min(u, v.u);
    return static_cast<int>(u * 180 / 20 + 0.01f);
  };
  g_Grp->DrawBox(30, 0, 100, 200, 3 * 20 + 10, 40, 20, 20);
  auto q = Drawn();
  ASSERT_EQ(q.size(), 8u);
  struct Want {
    int piece;
    float x0, y0, w;
  };
  const Want want[] = {{0, 100, 200, 20}, {1, 120, 200, 20}, {1, 140, 200, 10}, {2, 150, 200, 20},
                       {6, 100, 220, 20}, {7, 120, 220, 20}, {7, 140, 220, 10}, {8, 150, 220, 20}};
  for (size_t i = 0; i < q.size(); ++i) {
    Box b = Bounds(q[i]);
    EXPECT_EQ(pieceOf(q[i]), want[i].piece) << i;
    EXPECT_FLOAT_EQ(b.x0, want[i].x0) << i;
    EXPECT_FLOAT_EQ(APP_HEIGHT - b.y1, want[i].y0) << i;
    EXPECT_FLOAT_EQ(b.w(), want[i].w) << i;
  }
  // A height remainder fills the gap above the bottom row with middle-row
  // pieces cut to it: three rows of four pieces, one of them cut.
  g_Grp->DrawBox(30, 0, 100, 200, 70, 50, 20, 20);
  q = Drawn();
  ASSERT_EQ(q.size(), 12u);
  Box gap = Bounds(q[4]);
  EXPECT_EQ(pieceOf(q[4]), 3);
  EXPECT_FLOAT_EQ(APP_HEIGHT - gap.y1, 220);
  EXPECT_FLOAT_EQ(gap.h(), 10);
  EXPECT_FLOAT_EQ(APP_HEIGHT - Bounds(q[8]).y1, 230);
  // Degenerate sizes draw nothing.
  g_Grp->DrawBox(30, 0, 0, 0, 10, 40, 20, 20);
  g_Grp->DrawBox(30, 0, 0, 0, 40, 40, 0, 20);
  EXPECT_TRUE(Drawn().empty());
}

}  // namespace
}  // namespace mediatest
