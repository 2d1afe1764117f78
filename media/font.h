// Font: one-line text (DrawText, one re-used label) and ten text lists laid
// out per character with "<R>" breaks and wrapping, drawn whole or typewriter
// style. Reached through g_Font.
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
  // (private layout state is the media work's)
};

extern Font* g_Font;
