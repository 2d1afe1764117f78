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

// ---- vibration -------------------------------------------------------------

namespace {
HostVibrateFn s_vibrate = nullptr;
constexpr int kMaxPulses = 8;
constexpr unsigned kMaxRumbleMs = 400;
constexpr int kFullStrengthMs = 160;  // a pulse this long (the game over) is felt in full
}  // namespace

void SetHostVibrate(HostVibrateFn fn) { s_vibrate = fn; }

void HostVibrate(int board, const int* ms, int count) {
  if (s_vibrate && ms && count > 0) s_vibrate(board, ms, count < kMaxPulses ? count : kMaxPulses);
}

PadRumble PadRumbleFor(const int* ms, int count) {
  PadRumble r;
  if (!ms || count <= 0) return r;
  if (count > kMaxPulses) count = kMaxPulses;
  unsigned total = 0;
  int longest = 0;
  for (int i = 0; i < count; ++i) {
    const int v = ms[i] < 0 ? 0 : ms[i];
    total += static_cast<unsigned>(v);
    if (i % 2 == 0 && v > longest) longest = v;
  }
  r.ms = total < kMaxRumbleMs ? total : kMaxRumbleMs;
  if (r.ms == 0) return r;
  const int pulses = (count + 1) / 2;
  const int felt = longest < kFullStrengthMs ? longest : kFullStrengthMs;
  // A quarter at the least, so the shortest tap is still felt.
  const unsigned strength = 16384u + static_cast<unsigned>(49151 * felt / kFullStrengthMs);
  if (pulses >= 2) r.low = static_cast<unsigned short>(strength);
  else r.high = static_cast<unsigned short>(strength);
  return r;
}
