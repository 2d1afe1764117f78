// Fuzzes Font::CreateTextFiledList with arbitrary bytes (invalid UTF-8, "<R>"
// breaks, texts past the byte and character limits), then draws the list
// whole and typewriter style through the glyph atlas on a null device.
#include <vector>

#include "media/font.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Font* font = [] {
    fuzz::UseScratchAssets();
    fuzz::StartRenderer();
    return new Font();
  }();
  if (size < 3 || size > 8192) return 0;
  const int list = data[0] % (kTextLists + 2) - 1;  // one out of range each side
  const int width = (data[1] - 16) * 8;             // negative widths too
  const int textSize = data[2] % 90;
  std::vector<char> text(data + 3, data + size);
  text.push_back('\0');
  font->CreateTextFiledList(list, text.data(), width, 255, 255, 255, textSize, 255);
  const int count = font->GetTextFiledListCount(list);
  if (count < 0 || count > kTextListChars) abort();
  engine::Renderer::BeginFrame();
  font->DrawTextFiledList(list, 100, 200, data[1] % 10);
  font->DrawTextFiledListSize(list, 100, 200, data[2], 0);
  font->DrawText(text.data(), 10, 20, data[1] % 3, 0, 0, 0, 255);
  engine::Renderer::EndFrame();
  return 0;
}
