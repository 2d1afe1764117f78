// What the browser host makes of the page: its keys and gamepad buttons as
// the desktop's key names, and page points as touches. Plain C++ (no
// emscripten), so it is tested natively.
#pragma once

#include <string>
#include <vector>

#include "platform/host/letterbox.h"

// A DOM KeyboardEvent.key as the game sees it: the back key (Escape), a key
// by its SDL name ("Left", "Space", "Z", "Return"), or nothing for keys the
// game does not use (the browser keeps those: F5, F12, Tab...).
struct WebKey {
  enum Kind { kNone, kBack, kKey } kind = kNone;
  const char* name = nullptr;  // kKey: the SDL name
};
WebKey MapDomKey(const char* domKey);

// A button of a gamepad in the browser's standard layout, the way the
// desktop maps SDL's pads: d-pad moves and drops, A/B rotate, X/Y the rule
// set's actions, the shoulders hold, Start pauses, Back (Select) is back.
constexpr int kWebGamepadButtons = 17;
constexpr int kWebGamepadBack = 8;
WebKey MapGamepadButton(int button);
// The same for pad slot `pad` (0 or 1: the second pad plays board 1).
WebKey MapGamepadButtonFor(int pad, int button);

// A point of the drawn area (device pixels from its top left) as a touch in
// the engine's coordinates (design pixels, origin bottom left).
void WebPointToTouch(const Letterbox& surface, float designW, float designH, float px, float py,
                     float* x, float* y);

// The page's options as the page script hands them over (command-line words
// separated by newlines) split into words; empty words are dropped.
std::vector<std::string> SplitPageWords(const char* all);
