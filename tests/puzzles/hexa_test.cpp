// Hexa-columns rules: queue and spawn, the landing scan, commands, runs in
// every direction, durable, transparent and target cells, the magic piece
// and item, scoring and combos, gravity, attack drops, chain blocks,
// missions after quiet landings, game over, continue and stage input.
#include "tests/puzzles/hexa_fixture.h"

#include <set>

namespace {

// Starts the queue from a fixed seed, then checks two separate things: that the head of the queue
// becomes the falling piece, and that the dealt colours cover exactly the range the stage allows.
TEST_F(HexaTest, QueueFeedsThePieceAndDealsTheBoardsColours) {
  srand(3);
  CHexa h;
  Start(h);
  // The queue has to be copied before MakeMoveBlock, because that call takes the head and shifts
  // the rest forward in place.
  int32_t queued[kHexaQueue][kHexaPiece];
  memcpy(queued, h.nextBlock, sizeof(queued));
  h.MakeMoveBlock();
  EXPECT_EQ(memcmp(h.moveBlock, queued[0], sizeof(h.moveBlock)), 0);
  // Only the three entries that move up are compared; whatever is dealt in behind them is random
  // and has no expected value.
  EXPECT_EQ(memcmp(h.nextBlock, queued[1], sizeof(queued[0]) * 3), 0);
  EXPECT_EQ(h.moveX, 3);
  EXPECT_EQ(h.moveY, 1);
  // Six colours, eight on a versus stage.
  for (int versus : {0, 1}) {
    // Must be set before Start, since the queue is already filled with colours during Init.
    ui->stage.missionKind[0] = versus ? 6 : 2;
    CHexa v;
    Start(v);
    std::set<int> seen;
    for (int i = 0; i < 300; i++) {
      v.MakeMoveBlock();
      // Keeps the board in play between draws: no piece lands here, only the dealt colours matter.
      v.engineState = kHexaPlay;
      seen.insert(v.moveBlock, v.moveBlock + kHexaPiece);
    }
    // A std::set is ordered, so its first and last entries are the lowest and highest code dealt.
    // Together with the size they prove that 1 to 6, or 1 to 8, turned up without gaps; 300 pieces
    // give 900 blocks, so a colour missing by chance is very unlikely.
    EXPECT_EQ(*seen.begin(), 1);
    EXPECT_EQ(*seen.rbegin(), versus ? 8 : 6);
    EXPECT_EQ(seen.size(), versus ? 8u : 6u);
  }
}

// Puts one block into an empty well and spawns a piece on it. A piece normally starts at row 1 in
// column 3 and covers rows 1 to 3, so a block at row 3 can be avoided by starting at row 0, while
// one at row 2 cannot. Row 0 ends the game from whichever column is tested, but column 2 at row 1
// does not matter.
TEST_F(HexaTest, SpawnAndGameOverRules) {
  struct Case {
    const char* name;
    int row, col;
    int state, moveY;
  } cases[] = {
      {"row 3 under the spawn: the piece starts a row higher", 3, 3, kHexaPlay, 0},
      {"a block in the spawn column's row 2", 2, 3, kHexaGameOver, 1},
      {"a block in the spawn column's row 0", 0, 3, kHexaGameOver, 1},
      {"any block in the dead row", 0, 6, kHexaGameOver, 1},
      {"a tall stack beside the spawn", 1, 2, kHexaPlay, 1},
  };
  for (const Case& c : cases) {
    CHexa h;
    Start(h);
    // Set to "no winner" for each case, as the stage outlives the board and an earlier game over
    // would leave its result behind.
    ui->winner = -1;
    h.board[c.row][c.col] = 4;
    h.MakeMoveBlock();
    EXPECT_EQ(h.engineState, c.state) << c.name;
    EXPECT_EQ(h.moveY, c.moveY) << c.name;
    // The board under test is board 0, so its game over makes board 1 the winner.
    EXPECT_EQ(ui->winner, c.state == kHexaGameOver ? 1 : -1) << c.name;
  }
}

// A piece landing with its top in the dead row loses that block; the next
// piece then finds the spawn column taken and the game ends.
TEST_F(HexaTest, PieceLandingInTheDeadRowLosesItsTopBlock) {
  CHexa h;
  Start(h);
  // Alternating codes fill the column from row 3 to the floor without forming a run, so the
  // landing below clears nothing.
  for (int r = 3; r < kHexaRows; r++) h.board[r][3] = r % 2 ? 1 : 2;
  h.MakeMoveBlock();
  ASSERT_EQ(h.moveY, 0);
  Piece(h, 5, 6, 5, 3, 0);
  // The piece covers rows 0 to 2 and already rests on row 3; the large timer makes the next frame
  // take a fall step, which lands it.
  h.fallTimer = 100;
  h.Process();
  EXPECT_EQ(h.board[0][3], 0);
  EXPECT_EQ(h.board[1][3], 6);
  EXPECT_EQ(h.board[2][3], 5);
  // The 5 left at row 2 of column 3 blocks the next spawn, so the same Process call that lands the
  // piece also ends the game.
  EXPECT_EQ(h.engineState, kHexaGameOver);
}

// CheckBottom returns the row of the piece's top cell at rest, not of its bottom block. With the
// floor at row 16, a full piece in an empty column therefore gives 14, and one over a block at row
// 10 gives 7, its bottom block being at row 9.
TEST_F(HexaTest, LandingScan) {
  CHexa::Grid g = {};
  const int32_t full[3] = {1, 2, 3};
  EXPECT_EQ(CHexa::CheckBottom(0, 1, full, g), 14) << "empty column: the bottom block on the floor";
  g[10][0] = 5;
  EXPECT_EQ(CHexa::CheckBottom(0, 1, full, g), 7);
  EXPECT_EQ(CHexa::CheckBottom(0, 7, full, g), 7) << "already resting";
  const int32_t topOnly[3] = {4, 0, 0}, bottomOnly[3] = {0, 0, 4}, none[3] = {0, 0, 0};
  // Empty cells of the piece take no part in the scan: a lone top block goes down to row 16
  // although the two empty cells under it are then below the floor. A lone bottom block stops the
  // piece at 14, since 14 + 2 is row 16.
  EXPECT_EQ(CHexa::CheckBottom(1, 1, topOnly, g), 16);
  EXPECT_EQ(CHexa::CheckBottom(1, 1, bottomOnly, g), 14);
  EXPECT_EQ(CHexa::CheckBottom(1, 1, none, g), -1) << "nothing stops an empty piece";
  // A column outside the well gives the same -1 as a piece that nothing stops, so a caller has to
  // test for it before using the row.
  EXPECT_EQ(CHexa::CheckBottom(-1, 1, full, g), -1);
  EXPECT_EQ(CHexa::CheckBottom(kHexaCols, 1, full, g), -1);
}

// Sideways moves test the three rows the piece covers, here 5 to 7, in the neighbouring column. A
// refused move returns 0 and an accepted one 1.
TEST_F(HexaTest, MovesCycleAndHardDrop) {
  CHexa h;
  Start(h);
  Piece(h, 1, 2, 3, 0, 5);
  EXPECT_EQ(h.SetMoveBlock(kHexaCmdLeft), 0) << "left wall";
  h.board[7][1] = 9;  // beside the bottom block
  EXPECT_EQ(h.SetMoveBlock(kHexaCmdRight), 0) << "blocked in row y + 2";
  h.board[7][1] = 0;
  h.board[8][1] = 9;  // below the piece's rows: no obstacle
  EXPECT_EQ(h.SetMoveBlock(kHexaCmdRight), 1);
  EXPECT_EQ(h.moveX, 1);
  // The block at row 8 stops the piece with its bottom block at row 7, so the landing row equals
  // the current row, 5.
  EXPECT_EQ(h.bottomY, 5) << "the preview follows the column";
  Piece(h, 1, 2, 3, 6, 5);
  EXPECT_EQ(h.SetMoveBlock(kHexaCmdRight), 0) << "right wall";
  // Cycle: top takes the middle, middle the bottom, bottom the top.
  EXPECT_EQ(h.SetMoveBlock(kHexaCmdCycle), 1);
  EXPECT_EQ(h.moveBlock[0], 2);
  EXPECT_EQ(h.moveBlock[1], 3);
  EXPECT_EQ(h.moveBlock[2], 1);
  // Hard drop: two points a row, a trail above the landing, lands next frame.
  Piece(h, 1, 2, 3, 4, 1);
  // Scores are compared as differences, so that points from earlier steps do not matter.
  const int score = h.values.score();
  EXPECT_EQ(h.SetMoveBlock(kHexaCmdHardDrop), 1);
  EXPECT_EQ(h.moveY, 14);
  // From row 1 to row 14 is 13 rows, at two points each 26.
  EXPECT_EQ(h.values.score() - score, 26);
  bool trail = false;
  // The trail entry is looked for in column 4 at row 12, two rows above the piece's top at 14.
  for (const auto& e : h.effect) trail |= e[0] == kHexaFxDropTrail && e[3] == 4 && e[4] == 12;
  EXPECT_TRUE(trail);
  // The hard drop only moves the piece; its blocks are written to the board by the next frame.
  h.Process();
  EXPECT_EQ(h.board[14][4], 1);
  EXPECT_EQ(h.board[16][4], 3);
}

// Sends each piece command in states where the last piece has already landed. Column, row, colour
// order and score must stay as they were, or a late key press would move or score a piece that is
// no longer falling.
TEST_F(HexaTest, PieceCommandsAreIgnoredOutsidePlay) {
  for (int state : {kHexaClearPause, kHexaRefill, kHexaMissionMet, kHexaGameOver, kHexaAttack}) {
    CHexa h;
    Start(h);
    Piece(h, 1, 2, 3, 3, 5);
    // The state is changed after the piece is placed, so the commands meet a complete piece and
    // can only be refused because of the state.
    h.engineState = state;
    const int score = h.values.score();
    for (int cmd : {kHexaCmdLeft, kHexaCmdRight, kHexaCmdCycle, kHexaCmdHardDrop}) h.SendMess(0, cmd, 0, 0);
    EXPECT_EQ(h.moveX, 3) << "state " << state;
    EXPECT_EQ(h.moveY, 5) << "state " << state;
    EXPECT_EQ(h.moveBlock[0], 1) << "state " << state;
    EXPECT_EQ(h.values.score(), score) << "no drop points for a piece that has landed";
    for (const auto& e : h.effect) EXPECT_NE(e[0], kHexaFxDropTrail);
  }
}

TEST_F(HexaTest, SoftDropFallsARowEverySecondFrame) {
  CHexa h;
  Start(h);
  const int y = h.moveY, score = h.values.score();
  h.keyDown = true;
  for (int f = 0; f < 10; f++) h.Process();
  // Ten frames at a row every second frame make five rows, and each row gives one point, half of
  // what a hard drop gives.
  EXPECT_EQ(h.moveY - y, 5);
  EXPECT_EQ(h.values.score() - score, 5);
}

TEST_F(HexaTest, AutoRepeatStartsSixteenFramesAfterThePressThenEverySecond) {
  CHexa h;
  Start(h);
  Piece(h, 1, 2, 3, 6, 2);
  h.fallTimer = -1000;  // keep it from falling out of the frame count
  // The press itself moves the piece at once, from column 6 to 5; the held key set afterwards is
  // what the repeat counts from.
  h.SendMess(0, kHexaCmdLeft, 0, 0);
  EXPECT_EQ(h.moveX, 5);
  h.keyLeft = true;
  std::vector<int> moves;
  for (int f = 1; f <= 22; f++) {
    const int x = h.moveX;
    h.Process();
    if (h.moveX != x) moves.push_back(f);
  }
  // The four repeats take the piece from column 5 to column 1, so the wall does not cut the
  // sequence short.
  EXPECT_EQ(moves, (std::vector<int>{16, 18, 20, 22}));
  // Message 14 goes out once for each repeated step; the first move, made by the command, is not
  // among the four.
  EXPECT_EQ(recorder.Count(14), 4);
}

// Lays a pattern on the floor and runs the matcher directly, without a landing. Cells and lines
// are counted apart: the cross has two runs of three but only five cells, because the shared one
// is marked once.
TEST_F(HexaTest, RunsInEveryDirection) {
  struct Case {
    const char* name;
    std::initializer_list<const char*> rows;  // bottom up
    int marked, lines, colour, tally;
  } cases[] = {
      {"upright", {"2", "2", "2"}, 3, 1, 2, 3},
      {"level", {"111"}, 3, 1, 1, 3},
      {"slanting down to the right", {"321", ".14", "1"}, 3, 1, 1, 3},
      {"slanting down to the left", {"123", "41", "..1"}, 3, 1, 1, 3},
      {"a run of five is one line", {"11111"}, 5, 1, 1, 5},
      {"a cross shares its middle cell", {"111", ".1", ".1"}, 5, 2, 1, 5},
      {"two in a line stay", {"11.", "22"}, 0, 0, 1, 0},
      {"glass never matches", {"999"}, 0, 0, 9, 0},
      {"magic blocks match each other", {"M", "M", "M"}, 3, 1, kHexaMagic, 0},
  };
  for (const Case& c : cases) {
    CHexa h;
    Start(h);
    Floor(h, c.rows);
    const int result = h.CheckDestory(-1);
    SCOPED_TRACE(c.name);
    // The result packs two counts into one integer: marked cells in the low 16 bits and lines in
    // the high 16, so the cross comes back as 5 + (2 << 16).
    EXPECT_EQ(result & 0xffff, c.marked);
    EXPECT_EQ(result >> 16, c.lines);
    EXPECT_EQ(h.values.v[kGvColorCount + c.colour], c.tally) << "each cleared jewel tallied once";
    // The clear-size table is indexed by the number of blocks destroyed. With nothing marked,
    // entry 0 must stay 0, so a check without a match is not counted as a clear.
    EXPECT_EQ(h.values.v[kGvClearCount + c.marked], c.marked > 0 ? 1 : 0);
  }
}

TEST_F(HexaTest, DurableTransparentAndTargetCells) {
  // Armour: the block stays, loses one point and cracks; at 0 the next clear
  // takes it. A negative value breaks like 0 instead of never.
  {
    CHexa h;
    Start(h);
    Floor(h, {"111"});
    h.durability[16][1] = 1;
    h.CheckDestory(-1);
    EXPECT_EQ(h.board[16][1], 1);
    EXPECT_EQ(h.durability[16][1], 0);
    EXPECT_EQ(h.crackTimer[16][1], 1);
    EXPECT_EQ(h.board[16][0], 0);
    // Three cells were marked but the armoured one stayed, so the clear counts under size 2.
    EXPECT_EQ(h.values.v[kGvClearCount + 2], 1) << "two blocks destroyed";
    bool broken = false;
    for (const auto& e : h.effect) broken |= e[0] == kHexaFxClear && e[5] == kHexaFxArmour;
    EXPECT_TRUE(broken) << "the armour's last point breaks with an effect";
    // Floor rewrites only the block codes. The 0 left in the middle cell's durability by the first
    // clear is still there, and that is what this second clear tests, next to the -1 set on its
    // neighbour.
    Floor(h, {"111"});
    h.durability[16][2] = -1;
    h.CheckDestory(-1);
    EXPECT_EQ(h.board[16][1], 0);
    EXPECT_EQ(h.board[16][2], 0);
  }
  // Glass beside a cleared jewel breaks; glass only touching a corner stays.
  {
    CHexa h;
    Start(h);
    Floor(h, {"111.", "9..9"});
    const int result = h.CheckDestory(-1);
    EXPECT_EQ(result & 0xffff, 3) << "broken glass is not a marked cell";
    // The glass at column 0 sits directly on a cleared 1. The one at column 3 touches the 1 at
    // column 2 only diagonally and stays.
    EXPECT_EQ(h.board[15][0], 0);
    EXPECT_EQ(h.board[15][3], kHexaClear);
    EXPECT_EQ(h.values.v[kGvColorCount + kHexaClear], 1);
    EXPECT_EQ(h.values.v[kGvClearCount + 3], 1) << "glass does not change the clear's size";
  }
  // A target under a cleared block is counted and removed, with a shake.
  {
    CHexa h;
    Start(h);
    Floor(h, {"111"});
    h.targetFlag[16][1] = 1;
    // This second target lies under an empty cell and shows that only targets under cleared blocks
    // go.
    h.targetFlag[16][4] = 1;
    h.CheckDestory(-1);
    EXPECT_EQ(h.targetFlag[16][1], 0);
    EXPECT_EQ(h.targetFlag[16][4], 1);
    EXPECT_EQ(h.values.v[kGvColorCount + kHexaTargetKind], 1);
    EXPECT_EQ(h.shakeCnt, 1);
  }
}

// A magic piece takes its colour from what it lands on. The marked count includes its own three
// blocks, so three 2s on the board make 6, while the colour tally shows only the 3. Glass taken
// this way does count towards the clear's size, unlike glass broken by a neighbour.
TEST_F(HexaTest, MagicPiece) {
  struct Case {
    const char* name;
    std::initializer_list<const char*> rows;
    int column;
    int marked, colour, tally;
  } cases[] = {
      {"on the floor it clears only itself", {}, 0, 3, 2, 0},
      {"on a stack it takes every block of the colour below", {"2.2.2.9"}, 0, 6, 2, 3},
      {"on glass it takes every glass", {"9.9.9.2"}, 0, 6, kHexaClear, 3},
  };
  for (const Case& c : cases) {
    CHexa h;
    Start(h);
    Floor(h, c.rows);
    Piece(h, kHexaMagic, kHexaMagic, kHexaMagic, c.column);
    const int score = h.values.score();
    DropAndLand(h);
    SCOPED_TRACE(c.name);
    EXPECT_EQ(h.engineState, kHexaClearPause);
    EXPECT_EQ(h.values.v[kGvColorCount + c.colour], c.tally);
    EXPECT_EQ(Count(h, kHexaMagic), 0);
    EXPECT_EQ(Count(h, c.colour), 0);
    EXPECT_EQ(h.values.v[kGvClearCount + c.marked], 1);
    // Magic blocks add no colour to the score: only the drop counts when
    // nothing else went.
    if (c.tally == 0) EXPECT_EQ(h.values.score() - score, 2 * (h.moveY - 1));
  }
}

// Past 19 destroyed blocks the clear counts in the last entry instead of
// running into the colour tallies.
TEST_F(HexaTest, HugeMagicClearStaysInItsCounter) {
  // Rows 5 to 16 are filled with 1 and 2 on odd rows, 3 and 4 on even ones, so no three neighbours
  // in any direction match.
  CHexa h;
  Start(h);
  for (int r = 5; r < kHexaRows; r++)
    for (int c = 0; c < kHexaCols; c++) h.board[r][c] = (r % 2 ? (c % 2 ? 2 : 1) : (c % 2 ? 4 : 3));
  ASSERT_EQ(h.CheckDestory(-1), 0) << "the pattern holds no run";
  Piece(h, kHexaMagic, kHexaMagic, kHexaMagic, 0);
  DropAndLand(h);
  // The six odd rows hold a 1 in four columns each, 24 in total. With the three magic blocks the
  // clear has 27 blocks, which is past the last entry, 19.
  EXPECT_EQ(h.values.v[kGvClearCount + 19], 1);
  for (int code = 4; code <= 8; code++) EXPECT_EQ(h.values.v[kGvColorCount + code], 0) << code;
  EXPECT_EQ(h.values.v[kGvColorCount + 1], 24) << "every 1 went, the colour under the piece";
}

TEST_F(HexaTest, MagicItem) {
  CHexa h;
  Start(h);
  // The item count is a global shared with other tests, so it is saved here and put back at the
  // end.
  const int saved = g_HexaItemCnt;
  g_HexaItemCnt = 0;
  int32_t next[kHexaPiece];
  memcpy(next, h.nextBlock[0], sizeof(next));
  h.SendMess(0, kHexaCmdMagic, 0, 0);
  // Without an item the command must leave the queue as it is; with one it turns the head of the
  // queue, not the falling piece, into magic blocks.
  EXPECT_EQ(memcmp(h.nextBlock[0], next, sizeof(next)), 0) << "no item: nothing changes";
  g_HexaItemCnt = 2;
  h.SendMess(0, kHexaCmdMagic, 0, 0);
  EXPECT_EQ(g_HexaItemCnt, 1);
  for (int i = 0; i < kHexaPiece; i++) EXPECT_EQ(h.nextBlock[0][i], kHexaMagic);
  h.SendMess(0, kHexaCmdMagic, 0, 0);
  EXPECT_EQ(g_HexaItemCnt, 1) << "a second item for the same magic piece is not spent";
  h.MakeMoveBlock();
  EXPECT_EQ(h.moveBlock[1], kHexaMagic);
  g_HexaItemCnt = saved;
}

// The expected points are blocks times a factor times ten: 3 × 1 × 10 = 30 for a first clear, 3 ×
// 9 × 10 = 270 at combo 1, 3 × 17 × 10 = 510 at combo 2. Two colours in two lines double the
// factor: 6 × 2 × 10 = 120.
TEST_F(HexaTest, ScoringAndCombos) {
  struct Case {
    const char* name;
    int combo;
    bool cascade;
    std::initializer_list<const char*> rows;
    int points, attack, comboOne, comboK;
  } cases[] = {
      {"first clear after a quiet landing", 0, false, {"111"}, 30, 0, 0, 1},
      {"second clearing landing: combo bonus, no attack", 1, false, {"111"}, 270, 0, 1, 1},
      {"third clearing landing attacks", 2, false, {"111"}, 510, 1, 1, 1},
      {"a cascade step attacks from the first", 1, true, {"111"}, 270, 1, 1, 1},
      {"two colours and two lines", 0, false, {"111", "222"}, 120, 1, 0, 1},
      {"the bonus table stops at 23", 40, false, {"111"}, 3 * 673 * 10, 1, 1, 1},
  };
  for (const Case& c : cases) {
    CHexa h;
    Start(h);
    Floor(h, c.rows);
    // The combo is the number of clears before this one and is set directly, so a case need not
    // play through them.
    h.values.combo() = c.combo;
    SCOPED_TRACE(c.name);
    if (c.cascade) {
      // In the refill state nothing is left to fall, so this frame goes on to look for runs, as it
      // does after blocks have dropped into place. No piece lands and no drop points arise.
      h.engineState = kHexaRefill;
      h.Process();
      EXPECT_EQ(h.values.score(), c.points);
    } else {
      // A piece that lands quietly on top of the runs would not clear: the
      // runs are on the board, so the piece lands beside them.
      Piece(h, 4, 5, 6, 6);
      // The distance must be read before the drop, as landing changes moveY. It is taken off again
      // at two points a row, leaving only the clear's points.
      const int rows = h.bottomY - h.moveY;
      DropAndLand(h);
      EXPECT_EQ(h.values.score() - 2 * rows, c.points);
    }
    EXPECT_EQ(h.engineState, kHexaClearPause);
    EXPECT_EQ(h.values.combo(), c.combo + 1) << "combos carry over";
    EXPECT_EQ(h.values.attackPending(), c.attack);
    EXPECT_EQ(h.values.v[kGvComboCount + 1], c.comboOne);
    // Entry 1 goes up for each case that continues a combo, whatever its length, and the entry for
    // the length itself goes up too: a combo of 2 counts in both 1 and 2. The limit of 49 keeps
    // the index inside the table.
    EXPECT_EQ(h.values.v[kGvComboCount + std::min(c.combo, 49)], c.comboK);
  }
}

TEST_F(HexaTest, ClearPauseLastsThirtyFramesThenBlocksFall) {
  CHexa h;
  Start(h);
  // The piece's 1 completes an upright run; its 6 and 4 fall after the pause.
  h.board[16][1] = 1;
  h.board[15][1] = 1;
  // The piece lands on rows 12 to 14, its 1 on top of the two at 15 and 16. Once these three are
  // gone, the 4 drops from 13 to 16 and the 6 from 12 to 15.
  Piece(h, 6, 4, 1, 1);
  DropAndLand(h);
  ASSERT_EQ(h.engineState, kHexaClearPause);
  for (int f = 1; f < 30; f++) {
    h.Process();
    ASSERT_EQ(h.engineState, kHexaClearPause) << "frame " << f;
  }
  h.Process();
  EXPECT_EQ(h.engineState, kHexaRefill);
  EXPECT_EQ(h.board[16][1], 4);
  EXPECT_EQ(h.board[15][1], 6);
  // The board already holds the blocks at their destination when the refill starts, while the
  // settled copy still shows the cell as empty.
  EXPECT_EQ(h.settled[16][1], 0) << "the settled board leaves out what falls";
  RunUntilPlay(h);
  EXPECT_EQ(h.engineState, kHexaPlay);
}

// Runs one gravity pass over two columns: a free fall to the floor, and a fall stopped by a fixed
// block. What belongs to a block, such as armour, crack timer and stage mark, has to travel with
// it.
TEST_F(HexaTest, GravityCarriesArmourAndStopsAtFixedBlocks) {
  CHexa h;
  Start(h);
  h.board[10][0] = 5;
  h.durability[10][0] = 2;
  h.crackTimer[10][0] = 7;
  h.board[14][1] = 3;
  h.fixedFlag[14][1] = 1;
  h.board[10][1] = 4;
  // The stage mark alone does not hold a block: without the fixed flag this one falls from row 10
  // to 13, and the mark moves along.
  h.stageBlock[10][1] = 1;
  EXPECT_TRUE(h.SetRefill());
  EXPECT_EQ(h.board[16][0], 5);
  EXPECT_EQ(h.durability[16][0], 2) << "armour falls with its block";
  EXPECT_EQ(h.crackTimer[16][0], 7);
  EXPECT_EQ(h.durability[10][0], 0) << "nothing left behind to arm the next block";
  EXPECT_EQ(h.board[14][1], 3) << "fixed blocks never fall";
  EXPECT_EQ(h.board[13][1], 4) << "and nothing falls past them";
  EXPECT_EQ(h.stageBlock[13][1], 1);
  EXPECT_EQ(h.clearMark[16][0], kHexaMarkArrived);
  // The return value tells whether anything moved, so a second pass over the settled board gives
  // false.
  EXPECT_FALSE(h.SetRefill()) << "settled";
}

// Damage falls as glass, one block per column for each full seven and the rest in single columns:
// 9 is a row of seven plus two. In fullColumn, 2 fills column 2 up to row 0, -2 fills column 0 up
// to row 1, and -1 fills none.
TEST_F(HexaTest, AttackDrops) {
  struct Case {
    const char* name;
    int damage, fullColumn;
    int glass, columns;
    bool over;
  } cases[] = {
      {"seven: one full row", 7, -1, 7, 7, false},
      {"nine: a row and two single blocks", 9, -1, 9, 7, false},
      {"a column full to the dead row takes nothing, and the game is over", 7, 2, 6, 6, true},
      {"a column full to row 1 tops out", 7, -2, 7, 7, true},
  };
  for (const Case& c : cases) {
    // The columns for the single blocks are drawn at random; the seed makes the run repeatable.
    srand(5);
    CHexa h;
    Start(h);
    ui->winner = -1;
    if (c.fullColumn == 2)
      for (int r = 0; r < kHexaRows; r++) h.board[r][2] = r % 2 ? 1 : 2;
    if (c.fullColumn == -2)
      for (int r = 1; r < kHexaRows; r++) h.board[r][0] = r % 2 ? 1 : 2;
    h.values.damagePending() = c.damage;
    EXPECT_TRUE(h.SetAttack(true));
    SCOPED_TRACE(c.name);
    EXPECT_EQ(h.engineState, kHexaAttack);
    EXPECT_EQ(h.values.damagePending(), 0);
    // The amount stays the full damage even when a full column refuses its block, as in the case
    // where seven points place only six.
    EXPECT_EQ(h.dropAmount, c.damage);
    EXPECT_EQ(Count(h, kHexaClear), c.glass);
    int columns = 0;
    for (int col = 0; col < kHexaCols; col++) {
      int n = 0;
      for (int r = 0; r < kHexaRows; r++) n += h.board[r][col] == kHexaClear;
      columns += n > 0;
      // One block from the full row and at most one single block on top: the two extra ones of the
      // nine must not share a column.
      EXPECT_LE(n, 2);
    }
    EXPECT_EQ(columns, c.columns);
    RunUntilPlay(h, 200);
    EXPECT_EQ(h.engineState, c.over ? kHexaGameOver : kHexaPlay);
  }
}

TEST_F(HexaTest, ChainBlocksHardenBlocksOnTheBoard) {
  CHexa h;
  Start(h);
  h.MakeChainBlock(3, 2);  // an empty board: nothing to harden, nothing to draw from
  Floor(h, {"12"});
  // Five are asked for but only two blocks exist. Both end at exactly 2, so a block is not
  // hardened twice by one call.
  h.MakeChainBlock(5, 2);
  EXPECT_EQ(h.durability[16][0], 2);
  EXPECT_EQ(h.durability[16][1], 2);
  EXPECT_EQ(h.reinforceTimer[16][0], 1);
  h.MakeChainBlock(1, -4);
  EXPECT_GE(h.durability[16][0], 2) << "a negative amount adds nothing";
  EXPECT_GE(h.durability[16][1], 2);
  h.SendMess(11, 0, 2, 1);
  // Which block is drawn is random, so only the sum is checked: 2 + 2 from before plus two more
  // makes 6. This also shows that the negative amount above took nothing off.
  EXPECT_EQ(h.durability[16][0] + h.durability[16][1], 6);
}

// A score reached with drop points on a landing that clears nothing ends
// the stage there instead of at some later clear.
TEST_F(HexaTest, QuietLandingAsksTheMissions) {
  // The drop from row 1 to 14 gives 26 points, enough for the 20 asked, and the piece's three
  // different colours clear nothing.
  ui->stage.missionA[0] = 20;
  CHexa h;
  Start(h);
  Piece(h, 1, 2, 3, 0);
  DropAndLand(h);
  EXPECT_EQ(h.engineState, kHexaMissionMet);
  EXPECT_EQ(ui->winner, 0);
}

TEST_F(HexaTest, PendingDamageDropsOnTheNextQuietLanding) {
  CHexa h;
  Start(h);
  h.SendMess(9, 0, 5, 1);
  EXPECT_EQ(h.values.damagePending(), 5);
  ASSERT_FALSE(recorder.sent.empty());
  EXPECT_EQ(recorder.sent.back().msg, 10);
  EXPECT_EQ(recorder.sent.back().a, 0);
  EXPECT_EQ(recorder.sent.back().b, 5);
  // The last argument tells the direction: with 1 the amount is added to the pending damage, with
  // 0 it is taken off, 5 - 2 = 3.
  h.SendMess(9, 0, 2, 0);  // an own attack used as a shield
  EXPECT_EQ(h.values.damagePending(), 3);
  h.SendMess(9, 0, -7, 1);
  EXPECT_EQ(h.values.damagePending(), 3) << "a negative amount adds nothing";
  {
    CHexa huge;
    Start(huge);
    huge.SendMess(9, 0, 2147483647, 1);
    // Adding the largest int twice would wrap to a negative number; the pending damage has to stay
    // positive and within 999.
    huge.SendMess(9, 0, 2147483647, 1);
    EXPECT_GT(huge.values.damagePending(), 0) << "no overflow";
    EXPECT_LE(huge.values.damagePending(), 999);
  }
  Piece(h, 1, 2, 3, 0);
  DropAndLand(h);
  EXPECT_EQ(h.engineState, kHexaAttack);
  EXPECT_EQ(h.shakeCnt, 1);
  EXPECT_EQ(Count(h, kHexaClear), 3);
}

TEST_F(HexaTest, ContinueAfterGameOver) {
  CHexa h;
  Start(h);
  EXPECT_EQ(h.SetContinue(), 0) << "no continue while playing";
  // Rows use the codes 1 to 3 and 4 to 6 in turn, so the well is full from row 1 down without
  // holding a run, and the spawn column is blocked.
  for (int r = 1; r < kHexaRows; r++)
    for (int c = 0; c < kHexaCols; c++) h.board[r][c] = (r + c) % 3 + 1 + 3 * (r % 2);
  h.durability[16][0] = 2;
  h.stageBlock[16][1] = 1;
  h.fixedFlag[16][1] = 1;
  h.durability[8][2] = 1;  // armour high up: it falls to the floor
  h.values.damagePending() = 4;
  const int stageCode = h.board[16][1];
  h.MakeMoveBlock();
  ASSERT_EQ(h.engineState, kHexaGameOver);
  EXPECT_EQ(h.SetContinue(), 1);
  EXPECT_EQ(h.engineState, kHexaPlay);
  EXPECT_EQ(ui->winner, -1);
  EXPECT_EQ(h.durability[16][0], 2);
  EXPECT_EQ(h.board[16][1], stageCode) << "stage blocks stay";
  EXPECT_EQ(h.durability[16][2], 1) << "the armoured block settled";
  EXPECT_EQ(h.values.damagePending(), 0);
  // Three blocks survive: the armoured one at column 0, the stage block at column 1 and the
  // armoured one that fell from row 8 to 16 in column 2. The other cells are empty.
  EXPECT_EQ(Count(h, 0), kHexaRows * kHexaCols - 3);
  // Three more pieces must land without another game over, which shows that the continued board is
  // really playable.
  for (int i = 0; i < 3; i++) {
    DropAndLand(h);
    RunUntilPlay(h);
    EXPECT_EQ(h.engineState, kHexaPlay);
  }
}

TEST_F(HexaTest, EndSweepReachesTheStackThenShowsTheButtons) {
  CHexa h;
  Start(h);
  ui->gameOverShown = false;
  Floor(h, {"1212121", "3434343"});
  // This block only serves to bring about the game over; it is taken out again so that the sweep
  // has to run down to the low stack.
  h.board[2][3] = 5;
  h.MakeMoveBlock();
  ASSERT_EQ(h.engineState, kHexaGameOver);
  h.board[2][3] = 0;  // the stack tops at row 15 now
  for (int f = 0; f < 7; f++) h.ProcessEffect();
  EXPECT_FALSE(ui->gameOverShown);
  // With the stack's top at row 15 the buttons appear on the eighth frame, not before.
  h.ProcessEffect();
  EXPECT_TRUE(ui->gameOverShown);
  h.SetContinue();
  // Continuing alone is not checked: the next effect frame must find the timer at 0 and the
  // buttons hidden.
  h.ProcessEffect();
  EXPECT_EQ(h.endTimer, 0);
  EXPECT_FALSE(ui->gameOverShown);
}

// Each cell gives column, visible row, code and armour. Visible row 0 is board row 3, so row 13
// becomes 16. Bad cells are skipped one by one without stopping those after them.
TEST_F(HexaTest, StageCellsOnTheWellArePlacedOthersSkipped) {
  _STAGECELL cells[] = {
      {0, 13, 3, 2},    // bottom left, armour 2
      {6, 0, 9, 0},     // glass in the top visible row
      {2, 13, 10, 0},   // a target cell
      {3, 12, 4, -5},   // a negative armour is none
      {-1, 5, 1, 0},    // off the left
      {7, 5, 1, 0},     // off the right
      {1, 14, 1, 0},    // below the floor
      {1, -1, 1, 0},    // in the hidden rows
      {4, 10, 0, 0},    // no block code
      {5, 10, 11, 0},   // a code this rule set has no block for
  };
  ui->stage.cells = cells;
  ui->stage.cellCount = sizeof cells / sizeof cells[0];
  CHexa h;
  Start(h);
  EXPECT_EQ(h.board[16][0], 3);
  EXPECT_EQ(h.durability[16][0], 2);
  EXPECT_TRUE(h.fixedFlag[16][0] && h.stageBlock[16][0]);
  EXPECT_EQ(h.board[3][6], kHexaClear);
  EXPECT_EQ(h.board[16][2], 0);
  // Code 10 sets a flag under the cell and leaves the board empty there, so it is not among the
  // three blocks counted below.
  EXPECT_EQ(h.targetFlag[16][2], 1);
  EXPECT_EQ(h.board[15][3], 4);
  EXPECT_EQ(h.durability[15][3], 0);
  int blocks = 0;
  for (int r = 0; r < kHexaRows; r++)
    for (int c = 0; c < kHexaCols; c++) blocks += h.board[r][c] != 0;
  EXPECT_EQ(blocks, 3);
}

// Everything is in place before the match rules start counting: the first
// piece's AddDrop already counts towards the stage's events.
TEST_F(HexaTest, FirstPieceCountsForTheStageEvents) {
  // All three values must be set before Start, because the first piece is dealt during Init and
  // its event has to find them.
  ui->stage.attackFirst = 1;
  ui->stage.attackPeriod = 5;
  ui->stage.attackMin = 2;
  CHexa h;
  Start(h);
  // Exactly one attack message with the minimum of 2 has gone out although no frame has run yet.
  ASSERT_EQ(recorder.Count(9), 1);
  EXPECT_EQ(recorder.sent.back().a, 2);
}

TEST_F(HexaTest, LayoutByOrientationAndBoard) {
  struct Case {
    bool land;
    int board;
    bool compact;
    float scale;
  } cases[] = {
      {false, 0, false, 1.0f}, {false, 1, false, 0.35f}, {false, 1, true, 0.25f},
      {true, 0, false, 0.8f},  {true, 1, false, 0.48f},  {true, 1, true, 0.48f},
  };
  for (const Case& c : cases) {
    g_bLandsCape = c.land;
    // A compact opponent is the one beside an 8x8 player.
    g_PuzzleIdx[0] = c.compact ? kPuzzleEightEight : kPuzzleHexa;
    CHexa h;
    // Has to be set before Start, as Init works out the scale from it. In portrait it shrinks the
    // opponent from 0.35 to 0.25; in landscape both layouts use 0.48.
    h.compactLayout = c.compact;
    Start(h, c.board, c.board == 1);
    EXPECT_FLOAT_EQ(h.boardScale, c.scale);
    // The cells fill the well the match frames at the same place.
    float x, y, s;
    // The match computes the well's frame on its own, so this catches a change made to only one of
    // the two layouts.
    ASSERT_TRUE(CGameMainUI::WellRect(kPuzzleHexa, c.board, &x, &y, &s));
    EXPECT_FLOAT_EQ(s, c.scale);
    EXPECT_NEAR(h.CellX(0), x, 1) << c.land << c.board << c.compact;
    // The first visible row begins 20 units below the well's top, scaled with the board: 7 at
    // scale 0.35.
    EXPECT_NEAR(h.CellY(kHexaHiddenRows), y + 20 * s, 1) << c.land << c.board << c.compact;
  }
  // The puzzle index is a global, so it is set back to the hexa stage for the tests that follow.
  g_PuzzleIdx[0] = kPuzzleHexa;
}

}  // namespace
