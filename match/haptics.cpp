// The vibration patterns, the player's switch and the hand-over to the host.
#include "match/haptics.h"

#include <algorithm>

#include "bridge/host_services.h"
#include "match/replay.h"
#include "profile/profile.h"
#include "util/trace.h"

namespace {
constexpr int kClearMs = 18;
// Step 2 lasts 24 ms and step 3 lasts 30; step 8 reaches the 60 ms cap (24 + 6 * 6), and later
// steps stay there.
constexpr int kChainMs = 24, kChainStepMs = 6, kChainMaxMs = 60;
constexpr int kDamagePulseMs = 25, kDamageGapMs = 45;
constexpr int kGameOverMs = 160;
// Clears per board since its last landed move; the count chooses between the clear and the chain
// pattern.
int s_clearsSinceMove[kHapticBoards] = {};
constexpr const char* kNames[kHapticKinds] = {"clear", "chain", "damage", "gameover"};
}  // namespace

HapticPattern HapticPatternFor(HapticKind kind, int strength) {
  HapticPattern p;
  switch (kind) {
    case kHapticClear:
      p.count = 1;
      p.ms[0] = kClearMs;
      break;
    case kHapticChain: {
      // A little longer each step, up to a cap: a long chain is still a tap.
      const int step = std::clamp(strength, 2, 100) - 2;
      p.count = 1;
      p.ms[0] = std::min(kChainMs + kChainStepMs * step, kChainMaxMs);
      break;
    }
    case kHapticDamage:
      // On, off, on: 25 + 45 + 25 = 95 ms, within kHapticMaxMs.
      p.count = 3;
      p.ms[0] = kDamagePulseMs;
      p.ms[1] = kDamageGapMs;
      p.ms[2] = kDamagePulseMs;
      break;
    case kHapticGameOver:
      p.count = 1;
      p.ms[0] = kGameOverMs;
      break;
    // An unknown kind keeps count 0, an empty pattern.
    default:
      break;
  }
  return p;
}

const char* HapticName(HapticKind kind) {
  return kind >= 0 && kind < kHapticKinds ? kNames[kind] : "none";
}

void Haptic(HapticKind kind, int strength, int board) {
  // With the switch off, the trace line is skipped too.
  if (kind < 0 || kind >= kHapticKinds || !g_Profile.settings.vibration) return;
  Trace("haptic", "\"kind\": \"%s\", \"board\": %d, \"strength\": %d", HapticName(kind), board,
        strength);
  // Comes after the trace, so a watched replay still logs its haptics but does not reach the host.
  if (ReplayPlaying()) return;
  const HapticPattern p = HapticPatternFor(kind, strength);
  if (HostServices* host = Host()) host->Vibrate(board, p.ms, p.count);
}

void HapticMoveLanded(int board) {
  if (board >= 0 && board < kHapticBoards) s_clearsSinceMove[board] = 0;
}

void HapticBoardCleared(int board) {
  if (board < 0 || board >= kHapticBoards) return;
  int& n = s_clearsSinceMove[board];
  // Stops at 100, the same bound the chain pattern clamps to, so the counter cannot overflow.
  if (n < 100) ++n;
  if (n == 1) Haptic(kHapticClear, 1, board);
  else Haptic(kHapticChain, n, board);
}
