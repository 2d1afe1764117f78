// Font: one-line text (DrawText, one re-used label) and ten text lists laid
// out per character with "<R>" breaks and wrapping, drawn whole or typewriter
// style. Reached through g_Font. All labels are created by the constructor.
#pragma once
#include "media/engine/engine.h"

constexpr int kTextLists = 10;
constexpr int kTextListChars = 400;
constexpr int kTextMaxBytes = 1023;

class Font {
 public:
  Font();
  ~Font();
  void SetSize(int size);
  void DrawText(const char* text, float x, float y, int align, int r, int g, int b, int alpha);
  void CreateTextFiledList(int list, const char* text, int maxWidth, int r, int g, int b, int size,
                           int alpha);
  void DrawTextFiledList(int list, int x, int y, int align);
  void DrawTextFiledListSize(int list, int x, int y, int n, int align);
  int GetTextFiledListCount(int list) const;
  // Offset of character i of a list from the list's origin (engine y, so 0 or
  // negative for later lines); false when there is no such character.
  bool GetTextFiledListChar(int list, int i, int* x, int* y) const;
  // The label DrawText re-uses (its text, size and anchor after the last call).
  const engine::Label* LineLabel() const { return lineLabel_; }

 private:
  struct TextChar {
    engine::Label* label;
    int x, y;
  };
  struct TextList {
    int count;
    TextChar chars[kTextListChars];
  };

  int textSize_ = 16;
  engine::Label* lineLabel_ = nullptr;
  TextList lists_[kTextLists];
  char buffer_[kTextMaxBytes + 1];
};

extern Font* g_Font;

// Drops the cached glyph atlases of the labels without touching the render
// device; call when the device is replaced (the old textures went with it).
void ResetGlyphAtlases();
