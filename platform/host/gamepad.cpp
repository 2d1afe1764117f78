// The pad's buttons onto the game's keys: d-pad moves and drops, A/B rotate
// (A also presses in the menus), X/Y the rule-set actions, the shoulders
// hold, Start pauses and Back is the back key.
#include "platform/host/gamepad.h"

#include <cstdio>
#include <cstring>

#include "app/application.h"

namespace {
struct PadName {
  const char* name;
  const char* key;
};
// By PadButton; names as SDL's game-controller database spells them. X and
// Y send U and I, the same actions as A and S, whose letters are player 2's
// in a two-player match.
const PadName kPad[kPadButtons] = {
    {"a", "X"},    {"b", "Z"},     {"x", "U"},         {"y", "I"},
    {"back", nullptr}, {"start", "P"}, {"leftshoulder", "C"}, {"rightshoulder", "C"},
    {"dpup", "Space"}, {"dpdown", "Down"}, {"dpleft", "Left"}, {"dpright", "Right"},
};
// The second pad: player 2's letter keys for the same actions.
const char* const kSecondPad[kPadButtons] = {
    "E", "Q", "G", "T", nullptr, "P", "R", "R", "F", "S", "A", "D",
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

const char* PadButtonKeyFor(int pad, int button) {
  if (button < 0 || button >= kPadButtons) return nullptr;
  if (pad == 0) return kPad[button].key;
  return pad == 1 ? kSecondPad[button] : nullptr;
}

void PadButtonEventFor(int pad, int button, bool down) {
  if (pad < 0 || pad >= kPadSlots || button < 0 || button >= kPadButtons) return;
  if (button == kPadBack) {
    if (down) AppBackKey();  // either player's back key
    return;
  }
  if (const char* key = PadButtonKeyFor(pad, button)) AppKey(key, down);
}

int CPadSlots::SlotOf(int instance) const {
  for (int s = 0; s < kPadSlots; ++s)
    if (slots_[s].connected && slots_[s].instance == instance) return s;
  return -1;
}

int CPadSlots::Press(int instance, const char* identity) {
  const int known = SlotOf(instance);
  if (known >= 0) return known;
  const char* id = identity ? identity : "";
  int pick = -1;
  // A pad back from being unplugged takes its own slot.
  for (int s = 0; s < kPadSlots && pick < 0; ++s)
    if (slots_[s].used && !slots_[s].connected && std::strcmp(slots_[s].identity, id) == 0) pick = s;
  for (int s = 0; s < kPadSlots && pick < 0; ++s)
    if (!slots_[s].used) pick = s;
  // No slot was ever free: a waiting one goes to the pad that asks.
  for (int s = 0; s < kPadSlots && pick < 0; ++s)
    if (!slots_[s].connected) pick = s;
  if (pick < 0) return -1;
  Slot& slot = slots_[pick];
  slot.used = slot.connected = true;
  slot.instance = instance;
  std::snprintf(slot.identity, sizeof slot.identity, "%s", id);
  return pick;
}

void CPadSlots::Removed(int instance) {
  const int s = SlotOf(instance);
  if (s >= 0) slots_[s].connected = false;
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
