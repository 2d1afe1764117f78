// The browser's keys, gamepad buttons and page points in the game's terms.
#include "platform/web/web_input.h"

#include <cstring>

#include "platform/host/gamepad.h"

namespace {

struct KeyRow {
  const char* dom;
  const char* sdl;
};

// DOM key values whose SDL name differs (letters and digits are mapped
// below). The game reads the keys the desktop host sends.
constexpr KeyRow kKeys[] = {
    {"ArrowLeft", "Left"},   {"ArrowRight", "Right"}, {"ArrowUp", "Up"},
    {"ArrowDown", "Down"},   {" ", "Space"},          {"Spacebar", "Space"},
    {"Enter", "Return"},     {"Backspace", "Backspace"},
};

// Single letters and digits keep their SDL names: upper-case letters, digits.
const char* const kLetters[26] = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                  "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                  "S", "T", "U", "V", "W", "X", "Y", "Z"};
const char* const kDigits[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

}  // namespace

WebKey MapDomKey(const char* domKey) {
  WebKey k;
  if (!domKey || !*domKey) return k;
  if (std::strcmp(domKey, "Escape") == 0 || std::strcmp(domKey, "Esc") == 0) {
    k.kind = WebKey::kBack;
    return k;
  }
  if (domKey[1] == '\0') {
    const char c = domKey[0];
    if (c >= 'a' && c <= 'z') k.name = kLetters[c - 'a'];
    else if (c >= 'A' && c <= 'Z') k.name = kLetters[c - 'A'];
    else if (c >= '0' && c <= '9') k.name = kDigits[c - '0'];
  }
  for (const KeyRow& row : kKeys)
    if (!k.name && std::strcmp(domKey, row.dom) == 0) k.name = row.sdl;
  if (k.name) k.kind = WebKey::kKey;
  return k;
}

WebKey MapGamepadButton(int button) { return MapGamepadButtonFor(0, button); }

WebKey MapGamepadButtonFor(int pad, int button) {
  WebKey k;
  // The browser's standard layout onto the desktop's pad buttons, whose keys
  // the shared pad mapping gives (the second pad: player 2's letters).
  int b = -1;
  switch (button) {
    case 0: b = kPadA; break;
    case 1: b = kPadB; break;
    case 2: b = kPadX; break;
    case 3: b = kPadY; break;
    case 4: b = kPadLeftShoulder; break;
    case 5: b = kPadRightShoulder; break;
    case 9: b = kPadStart; break;
    case 12: b = kPadUp; break;
    case 13: b = kPadDown; break;
    case 14: b = kPadLeft; break;
    case 15: b = kPadRight; break;
    case kWebGamepadBack:
      if (pad >= 0 && pad < kPadSlots) k.kind = WebKey::kBack;
      return k;
    default: return k;
  }
  k.name = PadButtonKeyFor(pad, b);
  if (k.name) k.kind = WebKey::kKey;
  return k;
}

void WebPointToTouch(const Letterbox& surface, float designW, float designH, float px, float py,
                     float* x, float* y) {
  *x = *y = 0;
  if (surface.w <= 0 || surface.h <= 0) return;
  *x = px * designW / surface.w;
  *y = (surface.h - py) * designH / surface.h;
}

std::vector<std::string> SplitPageWords(const char* all) {
  std::vector<std::string> words;
  if (!all) return words;
  std::string cur;
  for (const char* p = all;; ++p) {
    if (*p == '\n' || *p == '\0') {
      if (!cur.empty()) words.push_back(cur);
      cur.clear();
      if (*p == '\0') break;
    } else {
      cur += *p;
    }
  }
  return words;
}
