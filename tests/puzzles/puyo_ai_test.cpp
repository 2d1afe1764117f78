// The chain-pair computer player: think ticks, the examination of a
// placement, the filters by level, the miss branch and the wrong turn, and
// the mended faults (full columns, unreachable columns, a plan made from a
// turned pair lands where it was examined).
#include "tests/puzzles/puyo_fixture.h"

#include <set>

#include "util/frame_values.h"

namespace {

class PuyoAiTest : public PuyoTest {
 protected:
  void SetUp() override {
    PuyoTest::SetUp();
    savedTimer = g_GameTimer;
    savedProcTimer = g_ProcTimer;
  }
  void TearDown() override {
    g_GameTimer = savedTimer;
    g_ProcTimer = savedProcTimer;
    PuyoTest::TearDown();
  }
  void Level(int level, int interval = 2) {
    ui->stage.aiLevel = static_cast<int16_t>(level);
    ui->stage.aiInterval = static_cast<int16_t>(interval);
  }
  // The candidate the plan picked (its layout may be turned the wrong way).
  static const _PUYOAICAND* Picked(const CPuyo& p, const _PUYOAICAND* cand, int n) {
    for (int i = 0; i < n; i++)
      if (cand[i].x == p.aiTargetX && cand[i].state == p.aiTargetState) return &cand[i];
    return nullptr;
  }
  int savedTimer = 0, savedProcTimer = 0;
};

TEST_F(PuyoAiTest, ActsOnlyOnThinkTicks) {
  for (int interval : {10, 0}) {
    Level(3, interval);
    CPuyo p;
    Start(p, 1, true);
    ui->fallFrames[1] = 100000;
    Pair(p, kPuyoPairUp, 1, 2, 1, 2);
    p.aiTargetState = kPuyoPairUp;
    p.aiTargetX = 4;
    const int think = interval ? interval : 50;
    std::vector<int> acted;
    for (int t = 1; t <= 200; t++) {
      g_ProcTimer = t;
      const int x = p.moveX;
      const bool down = p.keyDown;
      p.ProcessAI();
      if (p.moveX != x || p.keyDown != down) acted.push_back(t);
    }
    ASSERT_EQ(acted.size(), 4u) << interval;  // three steps, then the soft drop
    for (int t : acted) EXPECT_EQ(t % think, 0) << interval;
  }
}

TEST_F(PuyoAiTest, ExaminesOnlyWhatThePlacementCompletes) {
  PuyoGrid g = {};
  // A group of four beside a transparent block: cleared, the transparent
  // block goes with it.
  g[15][0] = g[15][1] = g[15][2] = g[14][0] = 1;
  g[14][1] = kPuyoClear;
  g[13][5] = 2;
  int groups, peak, joins;
  EXPECT_EQ(CPuyo::CheckLineClearInfo(g, &groups, &peak, &joins), 4);
  EXPECT_EQ(groups, 1);
  EXPECT_EQ(g[14][1], 0);
  EXPECT_EQ(peak, 12);
  EXPECT_EQ(joins, 3);

  // The group the clear would let fall together is not seen: only the
  // four the placement completes count.
  PuyoGrid h = {};
  h[15][0] = h[15][1] = h[15][2] = 3;
  for (int r = 12; r < kPuyoRows; r++) h[r][3] = 4;
  h[11][3] = 3;
  EXPECT_EQ(CPuyo::CheckLineClearInfo(h, &groups, &peak, &joins), 4);
  EXPECT_EQ(groups, 1);
  EXPECT_EQ(h[15][0], 3);

  // A small group counts its joins from each of its cells.
  PuyoGrid small = {};
  small[15][0] = small[15][1] = small[15][2] = 3;
  EXPECT_EQ(CPuyo::CheckLineClearInfo(small, &groups, &peak, &joins), 0);
  EXPECT_EQ(joins, 3 * 2);

  // A column full to the top is the worst stack there is.
  PuyoGrid full = {};
  for (int r = 0; r < kPuyoRows; r++) full[r][4] = r % 2 ? 5 : 6;
  CPuyo::CheckLineClearInfo(full, &groups, &peak, &joins);
  EXPECT_EQ(peak, -1);
  PuyoGrid allFull;
  for (int r = 0; r < kPuyoRows; r++)
    for (int c = 0; c < kPuyoCols; c++) allFull[r][c] = (r + c) % 2 ? 5 : 6;
  CPuyo::CheckLineClearInfo(allFull, &groups, &peak, &joins);
  EXPECT_EQ(peak, -1);
}

TEST_F(PuyoAiTest, SlidesOnlyAsFarAsTheWalls) {
  CPuyo p;
  Start(p);
  for (int r = 0; r < kPuyoRows; r++) p.board[r][4] = r % 2 ? 3 : 4;
  Pair(p, kPuyoPairUp, 1, 0, 1, 2);
  _PUYOAICAND cand[kPuyoAiCandidates];
  const int n = p.EnumerateAI(cand);
  ASSERT_GT(n, 0);
  for (int i = 0; i < n; i++)
    for (int k = 0; k < 2; k++) EXPECT_LT(cand[i].land.column[k], 4) << i;
  // Every layout of every reachable column once.
  std::set<std::pair<int, int>> seen;
  for (int i = 0; i < n; i++) EXPECT_TRUE(seen.insert({cand[i].state, cand[i].x}).second);
}

TEST_F(PuyoAiTest, TakesAClearAndPrefersFlatPairsWhenBuilding) {
  Level(3);
  for (unsigned seed = 1; seed <= 40; seed++) {
    srand(seed);
    CPuyo p;
    Start(p, 1, true);
    Rows(p, {"1.....", "1.....", "1....."});
    Pair(p, kPuyoPairUp, 1, 0, 1, 2);
    _PUYOAICAND cand[kPuyoAiCandidates];
    const int n = p.EnumerateAI(cand);
    p.MakeAIInfo();
    const _PUYOAICAND* pick = Picked(p, cand, n);
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(pick->cleared, 4) << seed;

    // Nothing clears on an empty well: the blocks go side by side.
    CPuyo q;
    Start(q, 1, true);
    Pair(q, kPuyoPairUp, 1, 0, 1, 2);
    q.MakeAIInfo();
    EXPECT_TRUE(q.aiTargetState == kPuyoPairRight || q.aiTargetState == kPuyoPairLeft) << seed;
  }
}

// With a chain running the weaker levels pass up a clear on 5 x combo + 20
// of the hundred draws; the strongest never does.
TEST_F(PuyoAiTest, MissBranchByLevelAndCombo) {
  for (int level : {2, 3}) {
    Level(level);
    int misses = 0;
    for (unsigned seed = 1; seed <= 300; seed++) {
      srand(seed);
      const int d = rand() % 100;
      srand(seed);
      CPuyo p;
      Start(p, 1, true);
      Rows(p, {"1.....", "1.....", "1....."});
      Pair(p, kPuyoPairUp, 1, 0, 1, 2);
      p.values.combo() = 2;
      srand(seed);
      p.MakeAIInfo();
      // Every clearing place puts the pivot in column 0 or 1 (X 0 or less).
      const bool missed = p.aiTargetX >= 1;
      misses += missed;
      EXPECT_EQ(missed, level == 2 && d < 30) << "level " << level << " seed " << seed;
    }
    if (level == 3) EXPECT_EQ(misses, 0);
    else EXPECT_GT(misses, 0);
  }
}

// The plans at level 1 and 2 are made with the same draws as at level 3;
// only the last draw turns the pair round, more often as the match runs.
TEST_F(PuyoAiTest, WrongTurnsGrowWithMatchTime) {
  struct Case {
    int level, seconds, percent;
  };
  for (Case c : {Case{1, 600, 90}, Case{2, 600, 70}, Case{1, 0, 30}, Case{0, 600, 0}}) {
    int flipped = 0;
    const int runs = 1000;
    for (int seed = 1; seed <= runs; seed++) {
      CPuyo p;
      Level(3);
      Start(p, 1, true);
      Rows(p, {"3....4", "12..56"});
      Pair(p, kPuyoPairUp, 1, 0, 1, 2);
      g_GameTimer = c.seconds * FIXFRAME;  // Init restarted the clock
      srand(seed);
      p.MakeAIInfo();
      const int straight = p.aiTargetState, x = p.aiTargetX;
      Level(c.level);
      srand(seed);
      p.MakeAIInfo();
      ASSERT_EQ(p.aiTargetX, x);
      if (p.aiTargetState == (straight + 2) % 4) flipped++;
      else ASSERT_EQ(p.aiTargetState, straight);
    }
    EXPECT_NEAR(flipped * 100.0 / runs, c.percent, 4.0) << "level " << c.level << " at "
                                                          << c.seconds << " s";
  }
}

// A pair in a one-column gap cannot turn once, but the double turn flips it:
// the plan lists the flipped layout and the steering makes both presses in
// the double-turn window, so the child lands on its colour and clears.
TEST_F(PuyoAiTest, FlipsAPairInAOneColumnGapByTheDoubleTurn) {
  Level(3, 2);
  for (unsigned seed = 1; seed <= 10; seed++) {
    srand(seed);
    CPuyo p;
    Start(p, 1, true);
    ui->fallFrames[1] = 100000;
    for (int r = 2; r < kPuyoRows; r++) p.board[r][1] = p.board[r][3] = r % 2 ? 3 : 4;
    for (int r = kPuyoRows - 3; r < kPuyoRows; r++) p.board[r][2] = 2;
    Pair(p, kPuyoPairUp, 1, 3, 1, 2);
    _PUYOAICAND cand[kPuyoAiCandidates];
    const int n = p.EnumerateAI(cand);
    std::set<int> layouts;
    for (int i = 0; i < n; i++) layouts.insert(cand[i].state);
    EXPECT_EQ(layouts, (std::set<int>{kPuyoPairUp, kPuyoPairDown})) << seed;
    p.MakeAIInfo();
    ASSERT_EQ(p.aiTargetState, kPuyoPairDown) << seed;
    for (int f = 0; f < 400 && p.engineState == kPuyoPlay; f++) {
      g_ProcTimer = f;
      p.Process();
    }
    RunUntilPlay(p);
    EXPECT_EQ(Count(p, 2), 0) << "the four 2s cleared, seed " << seed;
    EXPECT_EQ(Column(p, 2).find('1') != std::string::npos, true) << seed;
  }
}

// A plan made while the pair is turned lands the pair where it was examined.
TEST_F(PuyoAiTest, PlanFromATurnedPairLandsAsExamined) {
  Level(3, 2);
  for (int state = 0; state < 4; state++)
    for (unsigned seed = 1; seed <= 10; seed++) {
      srand(seed);
      CPuyo p;
      Start(p, 1, true);
      Rows(p, {"2...3.", "21.33.", "211436"});
      Pair(p, state, 1, 3, 1 + seed % 6, 1 + (seed * 7) % 6);
      _PUYOAICAND cand[kPuyoAiCandidates];
      const int n = p.EnumerateAI(cand);
      p.MakeAIInfo();
      const _PUYOAICAND* pick = Picked(p, cand, n);
      ASSERT_NE(pick, nullptr) << state << " " << seed;
      const _PUYOAICAND want = *pick;
      for (int f = 0; f < 400 && p.engineState == kPuyoPlay; f++) {
        g_ProcTimer = f;
        p.Process();
      }
      ASSERT_NE(p.engineState, kPuyoPlay);
      for (int k = 0; k < 2; k++)
        EXPECT_NE(p.board[want.land.row[k]][want.land.column[k]], 0)
            << "state " << state << " seed " << seed << " block " << k;
    }
}

}  // namespace
