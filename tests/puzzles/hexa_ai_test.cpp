// Hexa-columns computer player: the placement evaluation, the candidates it
// can reach, the choice by level, and the steering that cycles, moves and
// drops the piece.
#include <set>

#include "tests/puzzles/hexa_fixture.h"

namespace {

class HexaAiTest : public HexaTest {
 protected:
  // A computer board (board 1) at `level`, thinking every frame.
  void StartComputer(CHexa& h, int level) {
    ui->stage.aiLevel = static_cast<int16_t>(level);
    ui->stage.aiInterval = 1;
    Start(h, 1, true);
  }
  // Frames until the piece lands (the board leaves play or a new piece
  // comes in), at most n.
  static void PlayPiece(CHexa& h, int n = 600) {
    const int empty = Count(h, 0);
    for (int i = 0; i < n && h.engineState == kHexaPlay && Count(h, 0) == empty; i++) {
      g_ProcTimer++;
      h.Process();
    }
  }
};

TEST_F(HexaAiTest, EvaluationScoresEveryRunFromEveryCell) {
  struct Case {
    const char* name;
    std::initializer_list<const char*> rows;  // bottom up
    int score, passes;
  } cases[] = {
      {"nothing in a line", {"1212121"}, 0, 0},
      {"a run of three", {"111"}, 3, 1},
      {"a run of four counts 4 + 3", {"1111"}, 7, 1},
      {"a run of five counts 5 + 4 + 3", {"11111"}, 12, 1},
      {"a cross of two runs", {"111", ".1", ".1"}, 6, 1},
      {"glass starts no run", {"999"}, 0, 0},
  };
  for (const Case& c : cases) {
    CHexa h;
    Start(h);
    Floor(h, c.rows);
    int passes = -1, free = -1;
    EXPECT_EQ(CHexa::CheckLineClearInfo(h.board, nullptr, &passes, &free), c.score) << c.name;
    EXPECT_EQ(passes, c.passes) << c.name;
  }
}

TEST_F(HexaAiTest, FreeHeightIsTheTallestSettledStack) {
  CHexa::Grid g = {};
  uint8_t fixed[kHexaRows][kHexaCols] = {};
  int passes, free;
  CHexa::CheckLineClearInfo(g, fixed, &passes, &free);
  EXPECT_EQ(free, 16) << "an empty well";
  for (int r = 10; r < kHexaRows; r++) g[r][2] = r % 2 + 1;
  CHexa::CheckLineClearInfo(g, fixed, &passes, &free);
  EXPECT_EQ(free, 9);
  // A hole under a fixed block is not an empty column: the stack on it counts.
  g[6][5] = 3;
  fixed[6][5] = 1;
  g[5][5] = 4;
  CHexa::CheckLineClearInfo(g, fixed, &passes, &free);
  EXPECT_EQ(free, 4);
  // A loose block over a hole would fall: it counts where it would land.
  CHexa::Grid loose = {};
  loose[5][0] = 4;
  CHexa::CheckLineClearInfo(loose, fixed, &passes, &free);
  EXPECT_EQ(free, 15);
  for (int r = 0; r < kHexaRows; r++) loose[r][0] = r % 2 + 1;
  CHexa::CheckLineClearInfo(loose, fixed, &passes, &free);
  EXPECT_EQ(free, 0) << "a full column";
}

TEST_F(HexaAiTest, CandidatesStopAtWallsAndBlockedColumns) {
  CHexa h;
  StartComputer(h, 3);
  Piece(h, 1, 2, 3, 0, 4);
  h.board[6][1] = 5;  // beside the piece's bottom block
  _HEXAAICAND cand[kHexaAiCandidates];
  int n = h.EnumerateAI(cand);
  ASSERT_EQ(n, 3) << "the three colour orders in the piece's own column";
  for (int i = 0; i < n; i++) EXPECT_EQ(cand[i].column, 0);
  h.board[6][1] = 0;
  h.board[6][4] = 5;
  n = h.EnumerateAI(cand);
  std::set<int> cols;
  for (int i = 0; i < n; i++) cols.insert(cand[i].column);
  EXPECT_EQ(cols, (std::set<int>{0, 1, 2, 3}));
  Piece(h, 1, 2, 3, 6, 4);
  n = h.EnumerateAI(cand);
  cols.clear();
  for (int i = 0; i < n; i++) cols.insert(cand[i].column);
  EXPECT_EQ(cols, (std::set<int>{5, 6}));
}

TEST_F(HexaAiTest, ChoosesAClearingPlacementAndSteersItThere) {
  for (int level : {0, 1, 2, 3}) {
    for (unsigned seed : {1u, 2u, 3u}) {
      srand(seed);
      g_GameTimer = 0;
      CHexa h;
      StartComputer(h, level);
      // Two 2s in column 0: only a 2 at the piece's bottom completes the run,
      // so the piece must cycle once.
      h.board[16][0] = 2;
      h.board[15][0] = 2;
      Piece(h, 2, 5, 6, 3);
      h.MakeAIInfo();
      SCOPED_TRACE(testing::Message() << "level " << level << " seed " << seed);
      EXPECT_EQ(h.aiTargetX, 0);
      // Levels 1 and 2 may turn the piece wrong even this early.
      if (level == 1 || level == 2) continue;
      EXPECT_EQ(h.aiCycles, 1);
      PlayPiece(h);
      EXPECT_EQ(h.values.v[kGvColorCount + 2], 3);
    }
  }
}

// The player's board, played by the computer, goes for the target cell
// whatever the stage's strength; the opponent at level 0 takes any clear,
// and so does the player's board at a level the match chose for it.
TEST_F(HexaAiTest, CarefulLevelGoesForTheTargets) {
  std::set<int> opponentColumns, chosenColumns;
  for (unsigned seed = 1; seed <= 12; seed++) {
    for (int board : {0, 1, 2}) {
      srand(seed);
      ui->stage.aiLevel = 0;
      ui->stage.aiInterval = 1;
      CHexa h;
      Start(h, board == 2 ? 0 : board, true);
      if (board == 2) h.aiLevel = 0;
      // A 4 completes a level run on the left or on the right; only the
      // right one has a target under it.
      Floor(h, {"44...44"});
      h.targetFlag[16][5] = 1;
      Piece(h, 1, 3, 4, 3);
      h.MakeAIInfo();
      ASSERT_TRUE(h.aiTargetX == 2 || h.aiTargetX == 4) << "a clearing column";
      if (board == 0) EXPECT_EQ(h.aiTargetX, 4) << "seed " << seed;
      else (board == 1 ? opponentColumns : chosenColumns).insert(h.aiTargetX);
    }
  }
  EXPECT_EQ(opponentColumns.size(), 2u) << "level 0 picks among clears at random";
  EXPECT_EQ(chosenColumns.size(), 2u) << "a chosen level 0 on the player's board too";
}

TEST_F(HexaAiTest, EqualPlacesAreChosenAtRandom) {
  std::set<int> columns;
  for (unsigned seed = 1; seed <= 20; seed++) {
    srand(seed);
    CHexa h;
    StartComputer(h, 3);
    Piece(h, 1, 2, 3, 3);
    h.MakeAIInfo();
    columns.insert(h.aiTargetX);
  }
  EXPECT_GE(columns.size(), 3u);
}

// Late in a match the weaker levels turn the piece wrong; the count they
// want stays in 0..2 and the steering reaches it, so the piece still moves
// and drops instead of cycling until it lands.
TEST_F(HexaAiTest, WrongTurnsStillEndInADrop) {
  for (int level : {1, 2}) {
    for (unsigned seed = 1; seed <= 30; seed++) {
      srand(seed);
      g_GameTimer = 600 * FIXFRAME;  // ten minutes in: a wrong turn most times
      CHexa h;
      StartComputer(h, level);
      Piece(h, 1, 2, 3, 3);
      h.MakeAIInfo();
      ASSERT_GE(h.aiCycles, 0);
      ASSERT_LE(h.aiCycles, 2);
      for (int f = 0; f < 10 && !h.keyDown; f++) {
        g_ProcTimer++;
        h.ProcessAI();
      }
      EXPECT_TRUE(h.keyDown) << "level " << level << " seed " << seed;
      EXPECT_EQ(h.moveX, h.aiTargetX);
    }
  }
  g_GameTimer = 0;
}

// A blocked step plans again from the piece's place: it keeps its row and
// counts its cycles afresh from the colours it shows now.
TEST_F(HexaAiTest, BlockedStepPlansAgainFromWhereThePieceIs) {
  srand(4);
  CHexa h;
  StartComputer(h, 3);
  h.board[16][6] = 2;
  h.board[15][6] = 2;
  Piece(h, 5, 6, 2, 3, 6);
  h.MakeAIInfo();
  ASSERT_EQ(h.aiTargetX, 6);
  h.board[7][5] = 4;  // the way to column 6 closes
  h.aiCyclesDone = h.aiCycles = 0;
  int replanned = 0;
  for (int f = 0; f < 5 && !replanned; f++) {
    g_ProcTimer++;
    replanned = h.ProcessAI() == 0;
  }
  ASSERT_TRUE(replanned);
  EXPECT_EQ(h.moveY, 6) << "no jump back to the top";
  EXPECT_LE(h.aiTargetX, 4);
  EXPECT_EQ(h.aiCyclesDone, 0);
}

}  // namespace
