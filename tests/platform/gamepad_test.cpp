// The hosts' vibration: the game's patterns reach the vibration the host
// installed (through its host services), and a pad's one rumble stands for a
// pattern: as long as it, on the motor that tells the kind apart, bounded.
#include "platform/host/gamepad.h"

#include <gtest/gtest.h>

#include <vector>

#include "match/haptics.h"
#include "platform/host/local_host_services.h"

namespace {

std::vector<std::vector<int>> s_played;
void Record(int board, const int* ms, int count) {
  std::vector<int> v = {board};
  v.insert(v.end(), ms, ms + count);
  s_played.push_back(v);
}

PadRumble RumbleOf(HapticKind kind, int strength) {
  const HapticPattern p = HapticPatternFor(kind, strength);
  return PadRumbleFor(p.ms, p.count);
}

TEST(HostVibration, ReachesTheInstalledVibrationOnlyWhenThereIsOne) {
  LocalHostServices host;
  const int pattern[] = {25, 45, 25};
  s_played.clear();
  host.Vibrate(0, pattern, 3);  // nothing installed: nothing, no crash
  SetHostVibrate(Record);
  host.Vibrate(1, pattern, 3);
  host.Vibrate(0, pattern, 0);        // an empty pattern is not played
  host.Vibrate(0, nullptr, 3);
  const int longer[12] = {10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10};
  host.Vibrate(0, longer, 12);        // cut to what a host takes
  SetHostVibrate(nullptr);
  host.Vibrate(0, pattern, 3);
  ASSERT_EQ(s_played.size(), 2u);
  EXPECT_EQ(s_played[0], (std::vector<int>{1, 25, 45, 25}));
  EXPECT_LE(s_played[1].size(), 9u);
}

TEST(PadRumble, OneRumbleForAPatternOnTheMotorOfItsKind) {
  const PadRumble clear = RumbleOf(kHapticClear, 1);
  EXPECT_EQ(clear.ms, unsigned(HapticPatternFor(kHapticClear, 1).ms[0]));
  EXPECT_GT(clear.high, 0);
  EXPECT_EQ(clear.low, 0);
  const PadRumble chain = RumbleOf(kHapticChain, 4);
  EXPECT_GT(chain.ms, clear.ms);
  EXPECT_GT(chain.high, clear.high) << "a longer pulse is felt harder";
  // The double pulse (an attack received): its whole length, on the heavy motor.
  const PadRumble damage = RumbleOf(kHapticDamage, 3);
  EXPECT_EQ(damage.ms, unsigned(25 + 45 + 25));
  EXPECT_GT(damage.low, 0);
  EXPECT_EQ(damage.high, 0);
  EXPECT_EQ(RumbleOf(kHapticGameOver, 1).high, 65535);

  const int hostile[] = {-50, 100000, -1, 100000};
  const PadRumble bounded = PadRumbleFor(hostile, 4);
  EXPECT_LE(bounded.ms, 400u);
  EXPECT_EQ(PadRumbleFor(hostile, 0).ms, 0u);
  EXPECT_EQ(PadRumbleFor(nullptr, 3).ms, 0u);
}

}  // namespace
