// The pad's buttons onto the game's keys: d-pad moves and drops, A/B rotate
// (A also presses in the menus), X/Y the rule-set actions, the shoulders
// hold, Start pauses and Back is the back key.
#include "platform/host/gamepad.h"

#include <cstring>

#include "app/application.h"

namespace {
struct PadName {
  const char* name;
  const char* key;
};
// By PadButton; names as SDL's game-controller database spells them.
const PadName kPad[kPadButtons] = {
    {"a", "X"},    {"b", "Z"},     {"x", "A"},         {"y", "S"},
    {"back", nullptr}, {"start", "P"}, {"leftshoulder", "C"}, {"rightshoulder", "C"},
    {"dpup", "Space"}, {"dpdown", "Down"}, {"dpleft", "Left"}, {"dpright", "Right"},
};
}  // namespace

int PadButtonByName(const char* name) {
  if (!name) return -1;
  for (int b = 0; b < kPadButtons; ++b)
    if (std::strcmp(kPad[b].name, name) == 0) return b;
  return -1;
}

const char* PadButtonKey(int button) { return button >= 0 && button < kPadButtons ? kPad[button].key : nullptr; }

void PadButtonEvent(int button, bool down) {
  if (button == kPadBack) {
    if (down) AppBackKey();
    return;
  }
  if (const char* key = PadButtonKey(button)) AppKey(key, down);
}
