// Vibrations: the patterns stay short and bounded, the shared engine steps
// send a clear, chain steps, damage and the game over for the player's boards
// only, the switch silences them, and every rule set's own clears get there.
#include "match/haptics.h"

#include <string>
#include <vector>

#include "profile/profile.h"
#include "puzzles/registry.h"
#include "tests/bridge/bridge_fixture.h"
#include "tests/puzzles/rule_set_fixture.h"
#include "util/trace.h"
#include "tests/support/rule_sets.h"

namespace {

constexpr int kClearSound = 3;

std::string Call(int board, HapticKind kind, int strength) {
  const HapticPattern p = HapticPatternFor(kind, strength);
  std::string c = "Vibrate " + std::to_string(board);
  for (int i = 0; i < p.count; ++i) c += (i ? "," : " ") + std::to_string(p.ms[i]);
  return c;
}

int Total(const HapticPattern& p) {
  int t = 0;
  for (int i = 0; i < p.count; ++i) t += p.ms[i];
  return t;
}

TEST(HapticPatterns, ShortBoundedAndTellingTheKindsApart) {
  for (int kind = 0; kind < kHapticKinds; ++kind)
    for (int strength : {-5, 0, 1, 2, 3, 10, 100000}) {
      const HapticPattern p = HapticPatternFor(static_cast<HapticKind>(kind), strength);
      ASSERT_GE(p.count, 1);
      ASSERT_LE(p.count, kHapticMaxPulses);
      EXPECT_EQ(p.count % 2, 1) << "a pattern ends on a pulse, never open";
      for (int i = 0; i < p.count; ++i) EXPECT_GT(p.ms[i], 0);
      EXPECT_LE(Total(p), kHapticMaxMs) << HapticName(static_cast<HapticKind>(kind)) << " " << strength;
    }
  const HapticPattern clear = HapticPatternFor(kHapticClear, 1);
  EXPECT_GE(clear.ms[0], 15);
  EXPECT_LE(clear.ms[0], 20);
  // Each chain step a little longer than the one before, up to a cap.
  int last = clear.ms[0];
  for (int step = 2; step <= 6; ++step) {
    const int ms = HapticPatternFor(kHapticChain, step).ms[0];
    EXPECT_GT(ms, last) << "chain step " << step;
    last = ms;
  }
  EXPECT_EQ(HapticPatternFor(kHapticChain, 50).ms[0], HapticPatternFor(kHapticChain, 100000).ms[0]);
  EXPECT_EQ(HapticPatternFor(kHapticDamage, 1).count, 3) << "a double pulse";
  EXPECT_GT(HapticPatternFor(kHapticGameOver, 1).ms[0], HapticPatternFor(kHapticChain, 100).ms[0]);
}

// The shared steps with nothing of a rule set behind them.
class StubEngine : public CPuzzleProcess {
 public:
  void Init() override {}
  void Process() override {}
  void Draw() override {}
  int SendMess(int msg, int kind, int a, int b) override { return DispatchMessage(msg, kind, a, b); }
  void ProcessEffect() override {}
};

class HapticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetHostServices(&host);
    savedRules = g_MainGameUICtrl;
    g_MainGameUICtrl = nullptr;  // the steps' calls into the match rules are skipped
    g_Profile.settings.vibration = 1;
  }
  void TearDown() override {
    SetHostServices(nullptr);
    g_MainGameUICtrl = savedRules;
    g_Profile.settings.vibration = 1;
  }
  std::vector<std::string> Vibrations() const {
    std::vector<std::string> v;
    for (const auto& c : host.calls)
      if (c.compare(0, 8, "Vibrate ") == 0) v.push_back(c);
    return v;
  }
  bridgetest::RecordingHost host;
  CGameMainUI* savedRules = nullptr;
};

TEST_F(HapticsTest, ClearsChainStepsDamageAndGameOver) {
  StubEngine e;
  e.NoteMoveLanded();
  e.PlayBoardSound(kClearSound);  // the move's clear
  e.PlayBoardSound(kClearSound);  // what fell after it: chain steps
  e.PlayBoardSound(kClearSound);
  e.PlayBoardSound(kClearSound + 1);  // another sound: nothing
  e.NoteMoveLanded();
  e.PlayBoardSound(kClearSound);  // the next move's clear starts over
  EXPECT_FALSE(e.TakeDamage());   // nothing waiting: nothing felt
  e.values.damagePending() = 4;
  EXPECT_TRUE(e.TakeDamage());
  e.RulesGameOver();
  const std::vector<std::string> want = {
      Call(0, kHapticClear, 1), Call(0, kHapticChain, 2),  Call(0, kHapticChain, 3),
      Call(0, kHapticClear, 1), Call(0, kHapticDamage, 4), Call(0, kHapticGameOver, 1)};
  EXPECT_EQ(Vibrations(), want);
}

TEST_F(HapticsTest, OnlyThePlayersBoardsAndOnlyWithTheSwitchOn) {
  struct Case {
    const char* name;
    int board;
    bool computer;
    uint8_t vibration;
    bool felt;
  } const kCases[] = {
      {"the player's board", 0, false, 1, true},
      {"board 0 under autoplay", 0, true, 1, true},
      {"the computer opponent", 1, true, 1, false},
      {"a second player", 1, false, 1, true},
      {"the switch off", 0, false, 0, false},
  };
  for (const Case& c : kCases) {
    host.calls.clear();
    g_Profile.settings.vibration = c.vibration;
    StubEngine e;
    e.boardIndex = c.board;
    e.isComputer = c.computer;
    e.NoteMoveLanded();
    e.PlayBoardSound(kClearSound);
    e.values.damagePending() = 2;
    e.TakeDamage();
    e.RulesGameOver();
    EXPECT_EQ(Vibrations().size(), c.felt ? 3u : 0u) << c.name;
    if (c.felt) EXPECT_EQ(Vibrations()[0], Call(c.board, kHapticClear, 1)) << c.name;
  }
}

TEST_F(HapticsTest, TheTraceSeesWhatIsFeltAndNothingWhenOff) {
  FILE* f = tmpfile();
  ASSERT_NE(f, nullptr);
  TraceOpen(f);
  Haptic(kHapticChain, 3, 0);
  g_Profile.settings.vibration = 0;
  Haptic(kHapticGameOver, 1, 0);
  fflush(f);
  rewind(f);
  std::string text;
  char buf[256];
  while (fgets(buf, sizeof buf, f)) text += buf;
  TraceOpen(nullptr);  // closes f
  EXPECT_NE(text.find("\"event\": \"haptic\", \"kind\": \"chain\", \"board\": 0, \"strength\": 3"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("gameover"), std::string::npos) << text;
}

// Every rule set's clears come through the shared steps: its own computer
// plays board 0 for a while, and it clears (and is felt) well within it.
class HapticsByRuleSet : public RuleSetTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    testsupport::StartGameOnce("/tmp/sixfold_haptics_XXXXXX");
    ASSERT_FALSE(HasFatalFailure());
    UseStage(GetParam());
    ui->LoadBlockImage(GetParam(), 0, true, 0);
    SetHostServices(&host);
    g_Profile.settings.vibration = 1;
  }
  void TearDown() override {
    SetHostServices(nullptr);
    RuleSetTest::TearDown();
  }
  bridgetest::RecordingHost host;
};

TEST_P(HapticsByRuleSet, ItsClearsAreFelt) {
  CPuzzleProcess* p = CreatePuzzleEngine(GetParam());
  ASSERT_NE(p, nullptr);
  p->puzzleType = GetParam();
  p->boardIndex = 0;
  p->isComputer = true;
  p->Init();
  constexpr int kMaxFrames = 20000;
  int frame = 0;
  for (; frame < kMaxFrames && host.Count(Call(0, kHapticClear, 1)) == 0; ++frame) {
    p->Process();
    p->ProcessEffect();
  }
  EXPECT_GE(host.Count(Call(0, kHapticClear, 1)), 1) << "no clear felt in " << kMaxFrames << " frames";
  // The computer's own board would not be felt on board 1.
  EXPECT_EQ(host.Count(Call(1, kHapticClear, 1)), 0);
  p->Free();
  delete p;
}

INSTANTIATE_TEST_SUITE_P(EveryRuleSet, HapticsByRuleSet, ::testing::ValuesIn(PlayableTypes()),
                         RuleSetParamName);

}  // namespace
