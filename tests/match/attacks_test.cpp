// The effect table, attack orb flights and landing, the damage gauge and the
// damage cut-in.
#include "match/game_main_ui.h"
#include "tests/match/rules_fixture.h"
#include "title/title_globals.h"

namespace {

// Checks the match UI's effect table, damage gauge and cut-in by stepping them one frame per call
// and reading their public state. Attack orbs go from CreateEffect into paths in g_MoveNode,
// ProcessEffect walks them, and a landing shows up as message 9 in the list that Sent returns. The
// fixture pins APP_WC and APP_HC, because the expected pixel positions depend on them, and puts
// the old values back after each test.
class AttacksTest : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    savedWc = APP_WC;
    savedHc = APP_HC;
    APP_WC = 360;
    APP_HC = 640;
  }
  void TearDown() override {
    APP_WC = savedWc;
    APP_HC = savedHc;
    RulesTest::TearDown();
  }
  int savedWc = 0, savedHc = 0;
};

TEST_F(AttacksTest, TableTakesTheFirstFreeRecordUntilFull) {
  EXPECT_EQ(ui->CreateEffect(0, 0, 0, 0, 0, 0, 0, 0), -1);
  for (int i = 0; i < kEffectRecords; ++i) {
    ASSERT_EQ(ui->CreateEffect(kEffectComboText, 1, 2, 0, 3, 0, 0, 0), i);
  }
  // The refused orb must not deliver its damage either, hence the check that no message 9 went
  // out.
  EXPECT_EQ(ui->CreateEffect(kEffectAttack, 0, 0, 1, 5, 0, 0, 0), -1);
  EXPECT_TRUE(Sent(9).empty());
  // Text effects last one second.
  for (int f = 0; f < FIXFRAME - 1; ++f) ui->ProcessEffect();
  EXPECT_EQ(ui->effect[0].kind, kEffectComboText);
  ui->ProcessEffect();
  EXPECT_EQ(ui->effect[0].kind, 0);
  EXPECT_EQ(ui->CreateEffect(kEffectLevelUp, 0, 0, 0, 0, 0, 0, 0), 0);
}

struct OrbCase {
  const char* name;
  bool landscape;
  int playerType, source, target, amount;
  int sx, sy, ex, ey;
};

TEST_F(AttacksTest, OrbFlightEnds) {
  // In portrait the player's orb starts higher as the attack grows: amount 5 gives a height of 522
  // * 5 / 20 = 130, so y = 640 - 130 + 142 = 652, while amount 40 is capped at 522 and gives y =
  // 260. The landing point on the opponent's board depends on board 0's rule set: type 5 moves it
  // from (610, 566) to (568, 82).
  const OrbCase cases[] = {
      {"portrait, player to opponent", false, 1, 0, 1, 5, 100, 640 - 130 + 142, 610, 566},
      {"portrait, height capped at 522", false, 1, 0, 1, 40, 100, 640 - 522 + 142, 610, 566},
      {"portrait, shield on own board", false, 1, 0, 0, 5, 100, 652, 140, 70},
      {"portrait, to an 8x8 opponent", false, 5, 0, 1, 5, 100, 652, 568, 82},
      {"portrait, opponent to player", false, 1, 1, 0, 5, 610, 566, 140, 70},
      {"portrait, opponent shield", false, 1, 1, 1, 5, 610, 566, 610, 566},
      {"landscape, player to opponent", true, 1, 0, 1, 0, 150, 962, 746, 300},
      {"landscape, opponent to player", true, 1, 1, 0, 5, 610, 566, 482, 20},
      {"landscape, opponent shield", true, 1, 1, 1, 5, 610, 566, 746, 300},
  };
  for (const OrbCase& c : cases) {
    SCOPED_TRACE(c.name);
    g_bLandsCape = c.landscape;
    g_PuzzleIdx[0] = c.playerType;
    ui->InitEffect();
    const int slot = ui->CreateEffect(kEffectAttack, 0, 0, c.target, c.amount, 0, 0, c.source);
    ASSERT_GE(slot, 0);
    const _EFFECTDATA& e = ui->effect[slot];
    EXPECT_EQ(e.pathLength, 40);
    EXPECT_EQ(e.x, c.sx);
    EXPECT_EQ(e.y, c.sy);
    const Point2D* path = g_MoveNode[e.path];
    EXPECT_NEAR(path[0].x, c.sx, 0.01);
    EXPECT_NEAR(path[0].y, c.sy, 0.01);
    EXPECT_NEAR(path[39].x, c.ex, 0.01);
    EXPECT_NEAR(path[39].y, c.ey, 0.01);
  }
}

TEST_F(AttacksTest, OrbFollowsItsPathThenLands) {
  const int slot = ui->CreateEffect(kEffectAttack, 0, 0, 1, 5, 0, 0, 0);
  const _EFFECTDATA& e = ui->effect[slot];
  const Point2D* path = g_MoveNode[e.path];
  // A path has 40 points and creation already stands on point 0, so 39 calls reach the last point
  // and the 40th lands.
  for (int step = 1; step <= 39; ++step) {
    ui->ProcessEffect();
    ASSERT_EQ(e.step, step);
    EXPECT_EQ(e.x, static_cast<int>(path[step].x));
    EXPECT_EQ(e.y, static_cast<int>(path[step].y));
  }
  EXPECT_EQ(e.frames, 39);
  EXPECT_TRUE(Sent(9).empty());
  ui->ProcessEffect();
  // The message carries the target board, the amount and the source board, in that order.
  EXPECT_EQ(Sent(9), (std::vector<SentMess>{{9, 1, 5, 0}}));
  EXPECT_EQ(e.kind, 0);
  ui->ProcessEffect();
  EXPECT_EQ(Sent(9).size(), 1u);
}

TEST_F(AttacksTest, ShieldOrbLandsOnItsOwnBoard) {
  // The engine cancels damage when the source is the receiving board.
  ui->CreateEffect(kEffectAttack, 0, 0, 0, 5, 0, 0, 0);
  for (int f = 0; f < 40; ++f) ui->ProcessEffect();
  EXPECT_EQ(Sent(9), (std::vector<SentMess>{{9, 0, 5, 0}}));
}

TEST_F(AttacksTest, TenPathSlotsCycle) {
  g_MoveNodeSlot = 0;
  // No frame is processed here, so all twelve orbs of this test stay live and the effect table
  // needs at least that many records.
  for (int i = 0; i < 11; ++i) {
    const int slot = ui->CreateEffect(kEffectAttack, 0, 0, 1, i + 1, 0, 0, 0);
    EXPECT_EQ(ui->effect[slot].path, i % kMovePathSlots);
  }
  EXPECT_EQ(g_MoveNodeSlot, 1);
  g_MoveNodeSlot = 77;  // out of range: starts again at slot 0
  const int slot = ui->CreateEffect(kEffectAttack, 0, 0, 1, 1, 0, 0, 0);
  EXPECT_EQ(ui->effect[slot].path, 0);
}

// Runs the gauge until it rests (or a frame budget runs out).
int RunGauge(CGameMainUI* ui, int board, std::vector<int>* states) {
  int frames = 0;
  states->push_back(ui->gaugeState[board]);
  // A gauge that never rests ends the loop at 500 frames; its list then lacks the closing 0 and
  // the caller's comparison fails.
  while (ui->gaugeState[board] != 0 && frames < 500) {
    ui->DemageBlockProc();
    ++frames;
    if (states->back() != ui->gaugeState[board]) {
      states->push_back(ui->gaugeState[board]);
    }
  }
  return frames;
}

TEST_F(AttacksTest, DamageGaugeGathersAndSpreads) {
  // State 2 spreads the icons and state 1 gathers them. Spread icons stand 72 px apart, so three
  // of them put the last at 140 + 72 * 2 = 284; gathered ones all share x = 140.
  const struct {
    const char* name;
    int board, from, to;
    std::vector<int> states;  // visited, from the start state
    float lastX;              // icon to - 1 at rest
  } cases[] = {
      {"new damage spreads", 0, 0, 3, {2, 0}, 140 + 72 * 2},
      {"more damage gathers, then spreads", 0, 3, 5, {1, 2, 0}, 140 + 72 * 4},
      {"six or more only gathers", 0, 6, 6, {1, 0}, 140},
      {"seven: spreads, then gathers", 0, 7, 9, {2, 1, 0}, 140},
      {"opponent board spreads slowly", 1, 0, 2, {2, 0}, 552 + 0.35f * 72},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui->DemageValueInit();
    ui->SetDemageValue(c.board, c.from, c.to);
    EXPECT_EQ(ui->gaugeTo[c.board], c.to < 6 ? c.to : 6);
    std::vector<int> states;
    RunGauge(ui, c.board, &states);
    EXPECT_EQ(states, c.states);
    EXPECT_FLOAT_EQ(ui->gaugeX[c.board][ui->gaugeTo[c.board] - 1], c.lastX);
  }
  // 30 px a frame on the player's board, 10.5 on the opponent's.
  ui->SetDemageValue(0, 0, 2);
  // One frame leaves the second icon at 170, still short of its rest at 212, so this measures
  // speed and not the end position.
  ui->DemageBlockProc();
  EXPECT_FLOAT_EQ(ui->gaugeX[0][1], 140 + 30);
  ui->SetDemageValue(1, 0, 2);
  ui->DemageBlockProc();
  EXPECT_FLOAT_EQ(ui->gaugeX[1][1], 552 + 10.5f);
  ui->SetDemageValue(2, 0, 2);  // no such board
}

TEST_F(AttacksTest, CutInShowsTheAttacker) {
  g_SelectPlayer = 2;
  g_OppSelectPlayer = 4;
  ui->SetDemageAction(0);
  ui->SetDemageAction(1);
  EXPECT_EQ(ui->effect[0].kind, kEffectCutIn);
  // A hit on board 0 shows the opponent's character and a hit on board 1 the player's.
  EXPECT_EQ(ui->effect[0].target, 4);
  EXPECT_EQ(ui->effect[0].amount, 1);
  EXPECT_EQ(ui->effect[1].target, 2);
  EXPECT_EQ(ui->effect[1].amount, 0);
  g_SelectPlayer = -1;
  g_OppSelectPlayer = -1;
}

}  // namespace
