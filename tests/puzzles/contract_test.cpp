// The engine contract, checked on every rule set the registry can build: a
// new rule set runs here without edits. Each engine is started on a plain
// stage, fed the common messages and played for a while by its own computer
// player, drawn on the null renderer in both orientations.
#include <set>
#include <string>

#include "puzzles/registry.h"
#include "ui/control_layout.h"
#include "tests/puzzles/rule_set_fixture.h"
#include "tests/support/rule_sets.h"

namespace {

class EngineContract : public RuleSetTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    testsupport::StartGameOnce("/tmp/sixfold_contract_XXXXXX");
    ASSERT_FALSE(HasFatalFailure());
    UseStage(GetParam());
    ui->LoadBlockImage(GetParam(), 0, true, 0);
    ui->LoadBlockImage(GetParam(), 0, true, 1);
  }
  CPuzzleProcess* Make(int board, bool computer) {
    CPuzzleProcess* p = CreatePuzzleEngine(GetParam());
    if (!p) return nullptr;
    p->puzzleType = GetParam();
    p->boardIndex = board;
    p->isComputer = computer;
    p->Init();
    return p;
  }
  // Frames of play with drawing, the way the match runs a board.
  static void Run(CPuzzleProcess* p, int frames) {
    for (int f = 0; f < frames; ++f) {
      engine::Renderer::BeginFrame();
      p->Process();
      p->ProcessEffect();
      p->Draw();
      engine::Renderer::EndFrame();
    }
  }
};

TEST(RuleSetRegistry, RowsAreWholeAndInTypeOrder) {
  int n = 0;
  const PuzzleRuleSet* rows = RuleSets(&n);
  ASSERT_EQ(n, kPuzzleTypes);
  std::set<std::string> names;
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(rows[i].type, i + 1);
    EXPECT_EQ(FindRuleSet(i + 1), &rows[i]);
    ASSERT_NE(rows[i].name, nullptr);
    EXPECT_TRUE(names.insert(rows[i].name).second) << rows[i].name;
    EXPECT_GT(rows[i].columnWidth, 0);
    EXPECT_GT(rows[i].cellSize, 0);
    EXPECT_EQ(IsRuleSetPlayable(i + 1), rows[i].create != nullptr);
  }
  for (int bad : {0, -1, 7, 1000}) {
    EXPECT_EQ(FindRuleSet(bad), nullptr);
    EXPECT_EQ(CreatePuzzleEngine(bad), nullptr);
    EXPECT_FALSE(IsRuleSetPlayable(bad));
  }
}

bool IsControl(int id) { return id >= kCtrlLeft && id <= kCtrl88Hammer; }

TEST(RuleSetRegistry, EveryRowsTablesAreUsable) {
  int n = 0;
  const PuzzleRuleSet* rows = RuleSets(&n);
  for (int i = 0; i < n; ++i) {
    const PuzzleRuleSet& r = rows[i];
    SCOPED_TRACE(r.name);
    int count = 0;
    const _GAMEBUTTON* list = GetGameButtons(r.controlSet, &count);
    ASSERT_GT(count, 0);
    for (int b = 0; b < count; ++b) EXPECT_TRUE(IsControl(list[b].id)) << list[b].id;
    for (const SpeedTable* t : {r.speed, r.classicSpeed}) {
      ASSERT_NE(t, nullptr);
      ASSERT_GE(t->levels, 1);
      ASSERT_LE(t->levels, kMaxSpeedLevels);
      EXPECT_GT(t->frames[t->levels - 1], 0);
      // Each level is at least as fast as the one before.
      for (int l = 1; l < t->levels; ++l) EXPECT_LE(t->frames[l], t->frames[l - 1]) << l;
    }
    for (const LevelUpRule& u : {r.stageLevelUp, r.classicLevelUp}) {
      EXPECT_GT(u.below, 0);
      EXPECT_GT(u.atOrAbove, 0);
    }
    EXPECT_NE(r.modes, 0u);
    EXPECT_EQ(r.modes & ~kAllModes, 0u);
    if (r.modes & RuleSetMode(kModeClassic)) EXPECT_NE(r.classicLadder, kLadderNone);
    EXPECT_GE(r.classicLadder, kLadderNone);
    EXPECT_LE(r.classicLadder, kLadderMagical);
    // Stage mode needs stages from somewhere.
    if (r.modes & RuleSetMode(kModeStage)) EXPECT_TRUE(r.stageFile || r.builtInStages > 0);
    const GestureRules& g = r.gesture;
    for (int c : {g.pullDown, g.pullUp, g.holdTap, g.tapLeft, g.tapRight, r.versusOffControl})
      EXPECT_TRUE(c == kNoControl || IsControl(c)) << c;
    for (const ShownItem& item : r.items) {
      EXPECT_GE(item.item, kRuleItemNone);
      EXPECT_LE(item.item, kRuleItemHammer);
    }
    EXPECT_NE(r.wellRect, nullptr);
    EXPECT_NE(r.drawTip, nullptr);
    EXPECT_NE(r.drawColour, nullptr);
  }
}

TEST_P(EngineContract, StartsAndFreesOnBothBoards) {
  for (int board : {0, 1}) {
    CPuzzleProcess* p = Make(board, board == 1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->boardIndex, board);
    EXPECT_GT(p->boardScale, 0.0f);
    Run(p, 2);
    p->Free();
    delete p;
  }
}

TEST_P(EngineContract, CommonMessagesAreSafeInEveryState) {
  CPuzzleProcess* p = Make(0, false);
  ASSERT_NE(p, nullptr);
  for (int round = 0; round < 40; ++round) {
    for (int action = 0; action <= 10; ++action) p->SendMess(0, action, 0, 0);
    p->SendMess(9, 0, round % 5, 1);   // an attack arrives
    p->SendMess(9, 0, 2, 0);           // an own attack used as a shield
    p->SendMess(11, 0, 1, round % 3);  // rising rows
    p->SendMess(12, 0, 1, round % 5);  // a special-block event
    p->SendMess(18, 0, 0, 0);          // orientation changed
    p->SendMess(999, -5, -5, -5);      // unknown: ignored
    Run(p, 30);
    if (round % 10 == 9) p->SendMess(15, 0, 0, 0);  // continue after a game over
  }
  // Damage reports carry the receiving board.
  for (const EngineMessage& m : recorder.sent)
    if (m.msg == 10) {
      EXPECT_EQ(m.kind, 0);
    }
  p->Free();
  delete p;
}

TEST_P(EngineContract, ComputerPlaysThousandsOfFramesInBothOrientations) {
  for (bool land : {false, true}) {
    g_bLandsCape = land;
    CPuzzleProcess* p = Make(0, true);
    ASSERT_NE(p, nullptr);
    p->SendMess(18, 0, 0, 0);
    Run(p, 4000);
    EXPECT_GE(p->values.score(), 0) << "land " << land;
    p->Free();
    delete p;
  }
}

// A replay steps by this counter: it must move in every engine, never back,
// and at most once a frame.
TEST_P(EngineContract, ComputerLandsMovesAndCountsEachOnce) {
  CPuzzleProcess* p = Make(0, true);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->movesLanded, 0);
  int32_t last = 0;
  for (int f = 0; f < 4000; ++f) {
    Run(p, 1);
    ASSERT_GE(p->movesLanded, last) << "frame " << f;
    ASSERT_LE(p->movesLanded, last + 1) << "frame " << f;
    last = p->movesLanded;
  }
  EXPECT_GE(last, 3);
  p->Free();
  delete p;
}

TEST_P(EngineContract, HostileTouchesAreIgnored) {
  CPuzzleProcess* p = Make(0, false);
  ASSERT_NE(p, nullptr);
  const int coords[][2] = {{-100000, -100000}, {0, 0}, {360, 640}, {100000, 100000}, {719, 1279}};
  for (const auto& c : coords) {
    p->TouchIn(c[0], c[1], 0);
    p->TouchMove(c[0] + 57, c[1] - 300, 0);
    p->TouchOut(c[0], c[1], 0);
    Run(p, 3);
  }
  p->Free();
  delete p;
}

INSTANTIATE_TEST_SUITE_P(EveryRuleSet, EngineContract, ::testing::ValuesIn(PlayableTypes()),
                         RuleSetParamName);

}  // namespace
