// Font: DrawText places the one line label and renders it at once; a text
// list is laid out once into per-character labels (explicit "<R>" breaks,
// wrapping after the character that crosses the width) and then drawn whole
// or up to n characters. Labels come from the engine layer (glyph atlas).
#include "media/font.h"

#include <cstring>
#include <string>

#include "util/frame_values.h"
#include "util/trace.h"
#include "media/graphics.h"

namespace {

void Margins(int* mx, int* my) {
  *mx = g_Grp ? g_Grp->marginX : 0;
  *my = g_Grp ? g_Grp->marginY : 0;
}

// Copies at most kTextMaxBytes bytes, never cutting a UTF-8 sequence in two.
void CopyCut(const char* text, char* out) {
  size_t n = text ? std::strlen(text) : 0;
  if (n > static_cast<size_t>(kTextMaxBytes)) {
    n = kTextMaxBytes;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  }
  if (n) std::memcpy(out, text, n);
  out[n] = '\0';
}

bool IsTail(unsigned char c) { return c >= 0x80 && c <= 0xBF; }

// Anchor for the nine alignment codes, in the engine's bottom-left terms.
bool AlignAnchor(int align, float* ax, float* ay) {
  if (align < 0 || align > 8) return false;
  *ax = (align % 3) * 0.5f;
  *ay = 1.0f - (align / 3) * 0.5f;
  return true;
}

}  // namespace

Font::Font() {
  // Without a usable font the game runs on without text; the trace says why.
  std::string why;
  if (!engine::DefaultFontReady(&why)) {
    char what[512];
    TraceEscape(("font: " + why).c_str(), what, sizeof what);
    Trace("error", "\"what\": \"%s\"", what);
  }
  lineLabel_ = engine::Label::Create();
  // Grow the line label's text storage once, so DrawText never allocates.
  std::memset(buffer_, 'x', kTextMaxBytes);
  buffer_[kTextMaxBytes] = '\0';
  lineLabel_->SetString(buffer_);
  lineLabel_->SetString("");
  buffer_[0] = '\0';
  for (TextList& list : lists_) {
    list.count = 0;
    for (TextChar& ch : list.chars) {
      ch.label = engine::Label::Create();
      ch.label->SetAnchor(0, 0);
      ch.x = ch.y = 0;
    }
  }
}

Font::~Font() {
  delete lineLabel_;
  for (TextList& list : lists_)
    for (TextChar& ch : list.chars) delete ch.label;
}

void Font::SetSize(int size) { textSize_ = size; }

void Font::DrawText(const char* text, float x, float y, int align, int r, int g, int b, int alpha) {
  if (!text) return;
  int mx, my;
  Margins(&mx, &my);
  const float ey = static_cast<float>(APP_HEIGHT) - (y + my);
  if (ey < -50 || ey > APP_HEIGHT + 50) return;
  CopyCut(text, buffer_);
  engine::Label* l = lineLabel_;
  l->SetString(buffer_);
  l->SetColor(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
  l->SetFontSize(static_cast<float>(textSize_));
  l->SetOpacity(static_cast<uint8_t>(alpha < 0 ? 0 : alpha > 255 ? 255 : alpha));
  l->SetAnchor(align == 1 ? 0.5f : align == 2 ? 1.0f : 0.0f, 0.0f);
  l->SetPosition(x + mx, ey);
  l->Render();
}

void Font::CreateTextFiledList(int list, const char* text, int maxWidth, int r, int g, int b,
                               int size, int alpha) {
  if (list < 0 || list >= kTextLists) return;
  TextList& tl = lists_[list];
  tl.count = 0;
  CopyCut(text, buffer_);
  const unsigned char* s = reinterpret_cast<const unsigned char*>(buffer_);
  const size_t len = std::strlen(buffer_);
  int penX = 0, penY = 0, lineH = 0;
  size_t i = 0;
  // Characters past the 400th are dropped; a "<" that does not open "<R>"
  // is an ordinary character.
  while (i < len && tl.count < kTextListChars) {
    if (s[i] == '<' && i + 2 < len && s[i + 1] == 'R' && s[i + 2] == '>') {
      penX = 0;
      penY = penY - lineH - 2;
      lineH = 0;
      i += 3;
      continue;
    }
    size_t n = 1;
    if (s[i] >= 0xE0 && s[i] <= 0xEF && i + 2 < len && IsTail(s[i + 1]) && IsTail(s[i + 2])) n = 3;
    char ch[4] = {};
    std::memcpy(ch, s + i, n);
    i += n;

    TextChar& tc = tl.chars[tl.count++];
    engine::Label* l = tc.label;
    l->SetColor(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
    l->SetOpacity(255);  // list characters are drawn opaque
    l->SetFontSize(static_cast<float>(size));
    l->SetString(ch);
    l->SetAnchor(0, 0);
    const engine::Vec2 box = l->GetContentSize();
    tc.x = penX;
    tc.y = penY;
    const int h = static_cast<int>(box.y);
    const int candidate = h > lineH ? h : lineH;
    const int newX = static_cast<int>(penX + box.x);
    if (newX <= maxWidth) {
      penX = newX;
      lineH = candidate;
    } else {
      penX = 0;
      penY -= candidate;
      lineH = 0;
    }
  }
}

void Font::DrawTextFiledList(int list, int x, int y, int align) {
  DrawTextFiledListSize(list, x, y, kTextListChars, align);
}

void Font::DrawTextFiledListSize(int list, int x, int y, int n, int align) {
  if (list < 0 || list >= kTextLists || n <= 0) return;
  TextList& tl = lists_[list];
  const int count = n < tl.count ? n : tl.count;
  int mx, my;
  Margins(&mx, &my);
  float ax, ay;
  const bool anchored = AlignAnchor(align, &ax, &ay);
  const float ox = static_cast<float>(x + mx);
  const float oy = static_cast<float>(APP_HEIGHT - (y + my));
  for (int i = 0; i < count; ++i) {
    TextChar& tc = tl.chars[i];
    if (anchored) tc.label->SetAnchor(ax, ay);
    tc.label->SetPosition(ox + tc.x, oy + tc.y);
    tc.label->Render();
  }
}

int Font::GetTextFiledListCount(int list) const {
  return list >= 0 && list < kTextLists ? lists_[list].count : 0;
}

bool Font::GetTextFiledListChar(int list, int i, int* x, int* y) const {
  if (list < 0 || list >= kTextLists || i < 0 || i >= lists_[list].count) return false;
  if (x) *x = lists_[list].chars[i].x;
  if (y) *y = lists_[list].chars[i].y;
  return true;
}
