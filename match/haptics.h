// Short vibrations for what the player feels on their own board: a clear, a
// chain step, an attack received and the game over. The shared engine steps
// call Haptic; it is traced ("haptic") and handed to the host (Vibrate),
// which plays it where the device can: a phone's motor, a pad's rumble.
#pragma once

enum HapticKind { kHapticClear, kHapticChain, kHapticDamage, kHapticGameOver, kHapticKinds };

// Milliseconds on, off, on...: bounded, never continuous.
constexpr int kHapticMaxPulses = 4;
constexpr int kHapticMaxMs = 200;  // the longest a whole pattern lasts
struct HapticPattern {
  int count = 0;
  int ms[kHapticMaxPulses] = {};
};
// The pattern of `kind`; `strength` is the chain step (2 up) for a chain,
// ignored for the others.
HapticPattern HapticPatternFor(HapticKind kind, int strength);
const char* HapticName(HapticKind kind);

// One vibration for board `board`, when the player's switch is on: traced,
// and played by the host unless a replay is being watched (its rebuilds run
// many frames at once).
void Haptic(HapticKind kind, int strength, int board = 0);

// A board's clears are counted from its last move landed: the first is a
// clear, each further one a chain step (its number the strength).
constexpr int kHapticBoards = 8;
void HapticMoveLanded(int board);
void HapticBoardCleared(int board);
