// Font: the text-list layout (wrap at the width, "<R>" breaks, UTF-8
// characters, limits), the typewriter draw, DrawText's visibility and
// anchors, and the glyph atlas being shared by every string of a size.
#include "media/font.h"

#include <string>

#include "media_fixture.h"

namespace mediatest {
namespace {

class FontTest : public MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    font = new Font();
  }
  void TearDown() override {
    delete font;
    MediaTest::TearDown();
  }
  // Measured width and height of one character at a size.
  static engine::Vec2 Measure(const char* ch, int size) {
    engine::Label* l = engine::Label::Create();
    l->SetFontSize(static_cast<float>(size));
    l->SetString(ch);
    engine::Vec2 v = l->GetContentSize();
    delete l;
    return v;
  }
  // Pen x after the characters of `text`, truncated per character as the
  // layout does.
  static int PenAfter(const std::string& text, int size) {
    int pen = 0;
    for (char c : text) pen = static_cast<int>(pen + Measure(std::string(1, c).c_str(), size).x);
    return pen;
  }
  Font* font = nullptr;
};

TEST_F(FontTest, WrapsAfterTheCharacterThatCrossesTheWidth) {
  const int size = 24;
  const int exact = PenAfter("ABCDE", size);
  const int lineH = static_cast<int>(Measure("A", size).y);
  ASSERT_GT(exact, 40);
  ASSERT_GT(lineH, 10);
  struct Case {
    const char* name;
    int maxWidth;
    int firstOnLine2;  // index of the first character of the second line
  };
  const Case cases[] = {{"exact width stays on one line", exact, 6},
                        {"one pixel less wraps after E", exact - 1, 5}};
  for (const Case& c : cases) {
    font->CreateTextFiledList(0, "ABCDEFG", c.maxWidth, 0, 0, 0, size, 255);
    ASSERT_EQ(font->GetTextFiledListCount(0), 7) << c.name;
    for (int i = 0; i < 7; ++i) {
      int x, y;
      ASSERT_TRUE(font->GetTextFiledListChar(0, i, &x, &y));
      EXPECT_EQ(y, i < c.firstOnLine2 ? 0 : -lineH) << c.name << " char " << i;
      if (i == c.firstOnLine2) {
        EXPECT_EQ(x, 0) << c.name;
      }
    }
    int x;
    font->GetTextFiledListChar(0, c.firstOnLine2 - 1, &x, nullptr);
    EXPECT_EQ(x, PenAfter(std::string("ABCDEFG").substr(0, c.firstOnLine2 - 1), size)) << c.name;
  }
}

TEST_F(FontTest, LineBreaks) {
  const int lineH = static_cast<int>(Measure("A", 20).y);
  font->CreateTextFiledList(1, "A<R><R>B<R>C", 1000, 0, 0, 0, 20, 255);
  ASSERT_EQ(font->GetTextFiledListCount(1), 3);
  int x, y;
  font->GetTextFiledListChar(1, 1, &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, -lineH - 2 - 2);  // the second break adds only its 2 pixels
  font->GetTextFiledListChar(1, 2, &x, &y);
  EXPECT_EQ(y, -lineH - 4 - lineH - 2);
  // A "<" that does not open a break is a character; so is a cut-off "<R".
  font->CreateTextFiledList(1, "a<b<R", 1000, 0, 0, 0, 20, 255);
  EXPECT_EQ(font->GetTextFiledListCount(1), 5);
  font->GetTextFiledListChar(1, 4, &x, &y);
  EXPECT_EQ(y, 0);
}

TEST_F(FontTest, CharactersAndLimits) {
  struct Case {
    const char* name;
    std::string text;
    int count;
  };
  const Case cases[] = {
      {"three-byte characters count once", "\xEA\xB0\x80\xEB\x82\x98-\xEB\x8B\xA4", 4},
      {"a broken sequence is bytes", "\xE0\x41\x42", 3},
      {"a sequence cut at the end is bytes", "ab\xEA\xB0", 4},
      {"400 characters at most", std::string(500, 'x'), 400},
      {"empty", "", 0},
  };
  for (const Case& c : cases) {
    font->CreateTextFiledList(2, c.text.c_str(), 300, 0, 0, 0, 16, 255);
    EXPECT_EQ(font->GetTextFiledListCount(2), c.count) << c.name;
  }
  font->CreateTextFiledList(2, nullptr, 300, 0, 0, 0, 16, 255);
  EXPECT_EQ(font->GetTextFiledListCount(2), 0);
  for (int list : {-1, kTextLists}) {
    font->CreateTextFiledList(list, "abc", 300, 0, 0, 0, 16, 255);
    font->DrawTextFiledList(list, 0, 0, 6);
    EXPECT_EQ(font->GetTextFiledListCount(list), 0);
  }
  // DrawText keeps at most 1023 bytes, cut on a character boundary.
  std::string longText(1022, 'a');
  longText += "\xEA\xB0\x80zzzz";
  font->SetSize(16);
  font->DrawText(longText.c_str(), 10, 100, 0, 0, 0, 0, 255);
  const float w = font->LineLabel()->GetContentSize().x;
  EXPECT_NEAR(w, 1022 * Measure("a", 16).x, 0.5);
}

TEST_F(FontTest, TypewriterDrawsTheFirstNCharacters) {
  font->CreateTextFiledList(3, "ABC", 500, 255, 255, 255, 24, 255);
  Drawn();
  struct Case {
    int n;
    size_t quads;
  };
  for (const Case& c : {Case{0, 0}, Case{-3, 0}, Case{2, 2}, Case{3, 3}, Case{99, 3}}) {
    font->DrawTextFiledListSize(3, 100, 200, c.n, 6);
    EXPECT_EQ(Drawn().size(), c.quads) << c.n;
  }
  font->DrawTextFiledList(3, 100, 200, 6);
  auto q = Drawn();
  ASSERT_EQ(q.size(), 3u);
  // Bottom-left anchored at (100, 200): the glyphs sit above that corner.
  Box b = Bounds(q[0]);
  EXPECT_NEAR(b.x0, 100, 4);
  EXPECT_GT(b.y0, APP_HEIGHT - 200);
  EXPECT_LT(b.y1, APP_HEIGHT - 200 + 30);
}

TEST_F(FontTest, DrawTextVisibilityAndAnchors) {
  font->SetSize(24);
  // Engine y more than 50 beyond the screen: nothing.
  font->DrawText("Hi", 100, -60, 0, 0, 0, 0, 255);
  font->DrawText("Hi", 100, APP_HEIGHT + 60, 0, 0, 0, 0, 255);
  EXPECT_TRUE(Drawn().empty());
  // Up to 50 beyond: the label is placed and rendered (its glyphs, off the
  // frame, are then left out by the renderer).
  const int before = engine::Renderer::CurrentStats().quads;
  font->DrawText("Hi", 100, -50, 0, 0, 0, 0, 255);
  EXPECT_EQ(engine::Renderer::CurrentStats().quads - before, 2);
  Drawn();
  struct Case {
    int align;
    float left, right;  // expected ends of the text relative to x
  };
  const float w = font->LineLabel()->GetContentSize().x;
  for (const Case& c : {Case{0, 0, w}, Case{1, -w / 2, w / 2}, Case{2, -w, 0}, Case{7, 0, w}}) {
    font->DrawText("Hi", 300, 400, c.align, 10, 20, 30, 200);
    auto q = Drawn();
    ASSERT_EQ(q.size(), 2u);
    const float x0 = Bounds(q[0]).x0, x1 = Bounds(q[1]).x1;
    EXPECT_NEAR(x0, 300 + c.left, 4) << c.align;
    EXPECT_NEAR(x1, 300 + c.right, 4) << c.align;
    EXPECT_NEAR(Bounds(q[0]).y0, APP_HEIGHT - 400, 8) << c.align;
    EXPECT_EQ(q[0][0].r, 10);
    EXPECT_EQ(q[0][0].a, 200);
  }
}

TEST_F(FontTest, OneAtlasPerSizeSharedByAllStrings) {
  font->SetSize(20);
  font->DrawText("Hello world", 10, 100, 0, 0, 0, 0, 255);
  Drawn();
  const int textures = device->texturesCreated;
  for (int i = 0; i < 20; ++i) {
    font->DrawText(i % 2 ? "world" : "Hello", 10, 100 + i, 0, 0, 0, 0, 255);
    font->DrawText("low Hello", 300, 300, 1, 0, 0, 0, 255);
  }
  auto q = Drawn();
  EXPECT_EQ(device->texturesCreated, textures);
  EXPECT_EQ(q.size(), 20u * 5 + 20u * 8);
  // All glyph quads of one size come from one texture, so one draw call.
  engine::Renderer::Flush();
  font->DrawText("Hello", 10, 100, 0, 0, 0, 0, 255);
  font->DrawText("world", 10, 200, 0, 0, 0, 0, 255);
  engine::Renderer::Flush();
  EXPECT_EQ(device->calls.size(), 1u);
}

}  // namespace
}  // namespace mediatest
