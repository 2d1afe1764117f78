// The 8x8 placement rules: shapes and bags, dragging and dropping, lines and
// their scores, the game-over test, attacks, items, stage cells and continue,
// with the mended faults (floor snapping, the hammer's reach, items without
// stock or mid-placement, five lines and more, a win that also loses).
#include <algorithm>
#include <set>

#include "match/match_globals.h"
#include "tests/puzzles/eighteight_fixture.h"
#include "util/game_options.h"

namespace {

int CellCount(const _EIGHTSHAPE& s) {
  int n = 0;
  for (uint8_t m : s.mask) n += m != 0;
  return n;
}

// ---------------------------------------------------------------------------
// Shapes and bags

TEST(EightShapes, TurnsKeepTheCellsSwapTheSizeAndComeRound) {
  // Width x height of orientation 0; piece 20 is the only one the cells
  // make three by two where a size list would say three by three.
  const int kSize[kEightShapes][2] = {{1, 1}, {2, 1}, {3, 1}, {2, 2}, {4, 1}, {2, 2}, {5, 1},
                                      {3, 3}, {3, 3}, {3, 2}, {3, 2}, {3, 2}, {3, 3}, {3, 3},
                                      {3, 3}, {3, 3}, {3, 3}, {4, 3}, {2, 3}, {3, 2}};
  for (int id = 1; id <= kEightShapes; ++id) {
    const _EIGHTSHAPE& s0 = EightShape(id, 0);
    EXPECT_EQ(s0.width, kSize[id - 1][0]) << id;
    EXPECT_EQ(s0.height, kSize[id - 1][1]) << id;
    for (int t = 1; t < kEightTurns; ++t) {
      const _EIGHTSHAPE& s = EightShape(id, t);
      EXPECT_EQ(CellCount(s), CellCount(s0)) << id << " turn " << t;
      EXPECT_EQ(s.width, t % 2 ? s0.height : s0.width) << id << " turn " << t;
      // Aligned to the top left: row 0 and column 0 both hold a cell.
      bool row0 = false, col0 = false;
      for (int k = 0; k < kEightMask; ++k) row0 |= s.mask[k] != 0, col0 |= s.mask[k * kEightMask] != 0;
      EXPECT_TRUE(row0 && col0) << id << " turn " << t;
    }
  }
  // A quarter turn is clockwise: the bar stands up, the corner moves round.
  EXPECT_EQ(EightShape(3, 1).height, 3);
  const _EIGHTSHAPE& corner = EightShape(4, 1);  // ".#/##" turned: "#./##"
  EXPECT_EQ(corner.mask[0], 1);
  EXPECT_EQ(corner.mask[1], 0);
  EXPECT_EQ(EightShape(0, 0).width, 0);
  EXPECT_EQ(EightShape(21, 0).width, 0);
  EXPECT_EQ(EightShape(1, 4).width, 0);
}

TEST(EightShapes, BagsOfferTheShapesOfTheModeAndStage) {
  struct Case {
    int mode, stage;
    std::set<int> extra;  // beyond 1..10
  };
  const Case kCases[] = {
      {kModeClassic, 1, {}},
      {kModeVersus, 50, {}},
      {kModeStory, 30, {12, 20}},
      {kModeStage, 10, {}},
      {kModeStage, 11, {12}},
      {kModeStage, 35, {12, 20, 19}},
      {kModeStage, 90, {12, 20, 19, 13, 14, 15, 17, 18}},
      {kModeStage, 91, {11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
  };
  for (const Case& c : kCases) {
    int ids[kEightShapes];
    const int n = CEightEight::AllowedIds(c.mode, c.stage, ids);
    std::set<int> got(ids, ids + n);
    std::set<int> want = c.extra;
    for (int id = 1; id <= 10; ++id) want.insert(id);
    EXPECT_EQ(got, want) << "mode " << c.mode << " stage " << c.stage;
    EXPECT_EQ(static_cast<int>(got.size()), n) << "no id twice";
  }
}

TEST_F(EightTest, BagsDealEveryAllowedShapeBeforeRepeating) {
  CEightEight e;
  Start(e);
  std::multiset<int> dealt;
  for (int s = 0; s < kEightSlots; ++s) dealt.insert(e.slotPiece[s]);
  for (int round = 0; round < 2; ++round) {
    e.MakeNextBlock();
    for (int s = 0; s < kEightSlots; ++s) dealt.insert(e.slotPiece[s]);
  }
  // Nine pieces from a ten-shape bag: nine different shapes.
  EXPECT_EQ(std::set<int>(dealt.begin(), dealt.end()).size(), 9u);
  for (int s = 0; s < kEightSlots; ++s) EXPECT_TRUE(e.slotTurn[s] >= 0 && e.slotTurn[s] < 4);
}

// ---------------------------------------------------------------------------
// Dragging

TEST_F(EightTest, DroppedPieceLandsOnTheNearestCellsOrGoesBack) {
  // A 2x2 square lifted from its slot, carried over the board and let go.
  for (bool blocked : {false, true}) {
    CEightEight e;
    Start(e);
    SetBoard(e, {});
    if (blocked) e.board[3][3] = 5;
    Offer(e, 6, 1, 1);
    int x, y;
    SlotCentre(e, 0, &x, &y);
    e.TouchIn(x, y, 0);
    ASSERT_EQ(e.dragSlot, 0);
    // Carry its centre onto the corner between cells (3,3) and (4,4).
    const int tx = static_cast<int>(e.CellX(4)), ty = static_cast<int>(e.CellY(4));
    const int mx = x + tx - static_cast<int>(e.pieceX), my = y + ty - static_cast<int>(e.pieceY);
    e.TouchMove(mx, my, 0);
    EXPECT_EQ(e.targetRow, 3);
    EXPECT_EQ(e.targetCol, 3);
    EXPECT_EQ(e.fitResult, blocked ? kFitOverlap : kFitOk);
    e.TouchOut(mx, my, 0);
    EXPECT_EQ(e.dragSlot, -1);
    if (blocked) {
      EXPECT_EQ(e.slotPiece[0], 6) << "back in its slot";
      EXPECT_EQ(e.engineState, kEightWait);
    } else {
      EXPECT_EQ(e.slotPiece[0], -1);
      EXPECT_EQ(e.board[3][3], 6);
      EXPECT_EQ(e.board[4][4], 6);
      EXPECT_EQ(e.values.score(), 4) << "one point a cell";
      EXPECT_EQ(e.engineState, kEightPlaced);
    }
  }
}

TEST_F(EightTest, PieceOffTheLeftOrTopEdgeStaysOff) {
  CEightEight e;
  Start(e);
  SetBoard(e, {});
  Offer(e, 3, -1, -1);  // a bar three wide
  e.dragSlot = 0;
  const float pitch = e.Pitch();
  // Its left end 0.6 cells left of the board: the nearest column is -1.
  e.pieceX = e.shakeBaseX - 0.6f * pitch + 1.5f * pitch;
  e.pieceY = e.CellY(2) + 0.5f * pitch;
  e.CheckMoveBlockInfo();
  EXPECT_EQ(e.targetCol, -1);
  EXPECT_EQ(e.fitResult, kFitOutside);
  // 0.4 cells off snaps onto column 0.
  e.pieceX = e.shakeBaseX - 0.4f * pitch + 1.5f * pitch;
  e.CheckMoveBlockInfo();
  EXPECT_EQ(e.targetCol, 0);
  EXPECT_EQ(e.fitResult, kFitOk);
  e.pieceY = e.boardOffsetY - 0.6f * pitch + 0.5f * pitch;
  e.CheckMoveBlockInfo();
  EXPECT_EQ(e.targetRow, -1);
  EXPECT_EQ(e.fitResult, kFitOutside);
}

TEST_F(EightTest, SecondFingerDoesNotTakeThePiece) {
  CEightEight e;
  Start(e);
  Offer(e, 1, 2, 3);
  int x0, y0, x1, y1;
  SlotCentre(e, 0, &x0, &y0);
  SlotCentre(e, 1, &x1, &y1);
  e.TouchIn(x0, y0, 3);
  e.TouchIn(x1, y1, 4);
  EXPECT_EQ(e.dragSlot, 0);
  e.TouchOut(x1, y1, 4);
  EXPECT_EQ(e.dragSlot, 0) << "the other finger's release leaves the drag alone";
}

TEST_F(EightTest, DragCutOffByThePauseGoesBackToItsSlot) {
  CEightEight e;
  Start(e);
  Offer(e, 1, 2, 3);
  int x, y;
  SlotCentre(e, 1, &x, &y);
  g_ProcTimer = 100;
  e.Process();
  e.TouchIn(x, y, 7);
  g_ProcTimer = 101;
  e.Process();
  EXPECT_EQ(e.dragSlot, 1) << "a frame later the finger still holds it";
  g_ProcTimer = 400;  // frames went by without the board (paused); the release went elsewhere
  e.Process();
  EXPECT_EQ(e.dragSlot, -1);
  EXPECT_EQ(e.slotPiece[1], 2);
  e.TouchIn(x, y, 8);
  EXPECT_EQ(e.dragSlot, 1) << "another finger may take it now";
}

TEST_F(EightTest, KeysLiftStepWrapAndPlace) {
  CEightEight e;
  Start(e);
  SetBoard(e, {});
  Offer(e, 2, -1, 3);  // a domino and a bar
  e.KeyPress(kCursorRight);  // the first key only lifts
  ASSERT_EQ(e.dragSlot, 0);
  EXPECT_EQ(e.targetRow, 3);
  EXPECT_EQ(e.targetCol, 3);
  // The match sends the keys as a message; the engine says it took them.
  EXPECT_EQ(e.SendMess(kMsgCursorKey, kCursorNext, 0, 0), 1);
  EXPECT_EQ(e.dragSlot, 2) << "slot 1 is empty";
  for (int i = 0; i < 3; ++i) e.KeyPress(kCursorRight);
  EXPECT_EQ(e.targetCol, 0) << "columns 0..5 for a bar of three: 6 wraps to 0";
  e.KeyPress(kCursorUp);
  e.KeyPress(kCursorUp);
  e.KeyPress(kCursorUp);
  e.KeyPress(kCursorUp);
  EXPECT_EQ(e.targetRow, 7);
  e.KeyPress(kCursorPlace);
  EXPECT_EQ(e.board[7][0], 3);
  EXPECT_EQ(e.board[7][2], 3);
  EXPECT_EQ(e.engineState, kEightPlaced);
}

// ---------------------------------------------------------------------------
// Lines

TEST_F(EightTest, RowAndColumnFromOnePieceScoreTwoLinesCountingTheCrossTwice) {
  CEightEight e;
  Start(e);
  Offer(e, 1, -1, -1);
  SetBoard(e, {"#######.", ".......#", ".......#", ".......#", ".......#", ".......#", ".......#",
               ".......#"});
  ASSERT_TRUE(Drop(e, 0, 0, 7));
  const int before = e.values.score();
  EXPECT_EQ(e.DestroyCheck(), 2);
  EXPECT_EQ(Filled(e), 0);
  // 300 for two lines and 8 a cleared cell, the crossing counted twice.
  EXPECT_EQ(e.values.score() - before, 300 + 8 * 16);
  EXPECT_EQ(e.values.v[kGvClearCount + 2], 1);
  EXPECT_EQ(e.values.v[kGvClearCount + 1], 2);
  EXPECT_EQ(e.values.v[kGvColorCount + 1], 16);
  EXPECT_EQ(e.values.attackPending(), 1);
}

TEST_F(EightTest, LineScoresAttacksAndTalliesByCount) {
  struct Case {
    int lines, points, attack;
    int tally1, tally2, tally3;  // clearCount[1], [2], [3] after one clear
  };
  // Five and six lines (a 3x3 piece can finish six) climb past four.
  const Case kCases[] = {
      {1, 100, 0, 1, 0, 0}, {2, 300, 1, 2, 1, 0}, {3, 500, 2, 3, 1, 1},
      {4, 800, 4, 4, 2, 1}, {5, 1200, 6, 5, 2, 1}, {6, 1600, 8, 6, 3, 1},
  };
  for (const Case& c : kCases) {
    CEightEight e;
    Start(e);
    SetBoard(e, {});
    // Full rows 0.. and full columns from 0 where needed, built directly.
    const int rows = std::min(c.lines, 3), cols = c.lines - rows;
    for (int r = 0; r < rows; ++r)
      for (int col = 0; col < kEightCols; ++col) e.board[r][col] = 2;
    for (int col = 0; col < cols; ++col)
      for (int r = 0; r < kEightRows; ++r) e.board[r][col] = 2;
    const int cells = rows * kEightCols + cols * kEightRows;  // crossings twice
    ASSERT_EQ(e.DestroyCheck(), c.lines);
    EXPECT_EQ(e.values.score(), c.points + 8 * cells) << c.lines;
    EXPECT_EQ(e.values.attackPending(), c.attack) << c.lines;
    if (c.lines >= 4) {
      EXPECT_EQ(e.values.v[kGvClearCount + c.lines], 1) << c.lines;
    }
    EXPECT_EQ(e.values.v[kGvClearCount + 1], c.tally1) << c.lines;
    EXPECT_EQ(e.values.v[kGvClearCount + 2], c.tally2) << c.lines;
    EXPECT_EQ(e.values.v[kGvClearCount + 3], c.tally3) << c.lines;
    EXPECT_EQ(e.values.v[kGvColorCount + 2], cells) << c.lines;
  }
}

TEST_F(EightTest, CombosGrowOnClearsAndEndOnAPlacementWithout) {
  CEightEight e;
  Start(e);
  auto clearRow = [&](int r) {
    for (int c = 0; c < kEightCols; ++c) e.board[r][c] = 3;
    return e.DestroyCheck();
  };
  SetBoard(e, {});
  clearRow(0);
  EXPECT_EQ(e.values.combo(), 1);
  EXPECT_EQ(e.values.v[kGvComboCount + 0], 1);
  const int before = e.values.score();
  clearRow(1);
  EXPECT_EQ(e.values.combo(), 2);
  EXPECT_EQ(e.values.v[kGvComboCount + 1], 1);
  EXPECT_EQ(e.values.score() - before, 100 + 50 + 8 * 8) << "combo bonus 50 a step";
  // A placement without lines through the state machine: combo back to 0,
  // and the combo tallies are left alone.
  Offer(e, 1, 1, -1);
  ASSERT_TRUE(Drop(e, 0, 5, 5));
  Settle(e);
  EXPECT_EQ(e.values.combo(), 0);
  EXPECT_EQ(e.values.v[kGvComboCount + 2], 0);
  EXPECT_EQ(e.values.v[kGvClearCount + 0], 1) << "a placement without lines counts in clearCount[0]";
}

TEST_F(EightTest, ArmourTakesClearsAndBreaksAtACrossing) {
  CEightEight e;
  Start(e);
  SetBoard(e, {"########", "#.......", "#.......", "#.......", "#.......", "#.......", "#.......",
               "#......."});
  e.armour[0][0] = 1;  // the crossing of row 0 and column 0
  e.armour[0][5] = 2;  // only in row 0
  EXPECT_EQ(e.DestroyCheck(), 2);
  EXPECT_EQ(e.board[0][0], 0) << "armour 1 at a crossing breaks and clears";
  EXPECT_EQ(e.board[0][5], 1);
  EXPECT_EQ(e.armour[0][5], 1);
  EXPECT_EQ(Filled(e), 1);
  EXPECT_EQ(e.values.v[kGvColorCount + 1], 14) << "the armoured crossing counts once";
}

// ---------------------------------------------------------------------------
// The flow of a placement, game over and missions

TEST_F(EightTest, ThirdPieceBringsThreeNewOnesAndGameOverWaitsForTheSlide) {
  CEightEight e;
  Start(e);
  // A gap on the diagonal of every row and column, and one more.
  SetBoard(e, {".#######", "#.######", "##.#####", "###.####", "####.###", "#####.##", "######.#",
               ".######."});
  Offer(e, -1, -1, 1);
  ASSERT_TRUE(Drop(e, 2, 7, 0));
  // No line: the third piece brings three new ones.
  for (int f = 0; f < 25 && e.engineState == kEightPlaced; ++f) e.Process();
  EXPECT_EQ(e.engineState, kEightSlideIn);
  for (int s = 0; s < kEightSlots; ++s) EXPECT_GE(e.slotPiece[s], 1);
  // Make sure nothing of the new set fits, then let the slide end.
  for (int s = 0; s < kEightSlots; ++s) e.slotPiece[s] = 9;
  Settle(e, 200);
  EXPECT_EQ(e.engineState, kEightGameOver);
  EXPECT_EQ(ui->winner, 1);
}

TEST_F(EightTest, GameOverIgnoresOrientationsNotOnOffer) {
  CEightEight e;
  Start(e);
  // Only a vertical gap of three is free.
  SetBoard(e, {"####.###", "####.###", "####.###", "########", "########", "########", "########",
               "########"});
  Offer(e, 3, -1, -1, 0);  // a flat bar of three
  EXPECT_TRUE(e.CheckGameOver());
  e.SendMess(0, 4, 0, 0);  // the turn button: the bar stands up
  EXPECT_FALSE(e.CheckGameOver());
}

TEST_F(EightTest, PlacementThatMeetsTheMissionWinsEvenWithNothingLeftToFit) {
  ui->stage.missionKind[0] = 2;
  ui->stage.missionA[0] = 3;  // a score of 3
  g_SelectGameMode = kModeStage;
  CEightEight e;
  Start(e);
  SetBoard(e, {"#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#", "#.#.#.#.",
               ".#.#.#.."});
  Offer(e, 3, 9, -1, 1);  // the bar placed upright would not fit either
  e.slotPiece[0] = 1;
  ASSERT_TRUE(Drop(e, 0, 7, 7));
  e.values.score() = 3;
  Settle(e);
  EXPECT_EQ(e.engineState, kEightMissionMet);
  EXPECT_EQ(ui->winner, 0);
  EXPECT_EQ(ui->GetState(), kWindowClear);
}

// ---------------------------------------------------------------------------
// Attacks and stage events

TEST_F(EightTest, DamageArmoursBlocksFirstThenDropsStones) {
  struct Case {
    const char* name;
    int blocks, damage, armoured, stones;
    int mode = 0;  // the fixture's: no versus
  };
  const Case kCases[] = {
      {"three on two blocks", 2, 3, 2, 1},
      {"on an empty board", 0, 4, 0, 4},
      {"more than the board holds", 62, 70, 62, 2},
      {"on a full board", 64, 5, 5, 0},
      {"versus: each point hits more cells", 2, 3, 2, 3 * kEightVersusCellsPerPoint - 2, kModeVersus},
      {"versus: no more than the board holds", 0, 30, 0, kEightRows * kEightCols, kModeVersus},
  };
  for (const Case& c : kCases) {
    g_SelectGameMode = c.mode;
    CEightEight e;
    Start(e);
    SetBoard(e, {});
    for (int i = 0; i < c.blocks; ++i) e.board[i / 8][i % 8] = 4;
    e.values.damagePending() = c.damage;
    EXPECT_TRUE(e.SetAttack(true)) << c.name;
    EXPECT_EQ(e.engineState, kEightAttack) << c.name;
    int armoured = 0, stones = 0;
    for (int r = 0; r < kEightRows; ++r)
      for (int col = 0; col < kEightCols; ++col) {
        armoured += e.armour[r][col] > 0;
        stones += e.board[r][col] == kEightStone;
      }
    EXPECT_EQ(armoured, c.armoured) << c.name;
    EXPECT_EQ(stones, c.stones) << c.name;
    EXPECT_EQ(e.values.damagePending(), 0) << c.name;
  }
  g_SelectGameMode = 0;
  // Without damage waiting nothing drops and the board goes on.
  CEightEight quiet;
  Start(quiet);
  EXPECT_FALSE(quiet.SetAttack(true));
  EXPECT_EQ(quiet.engineState, kEightWait);
}

TEST_F(EightTest, AttackMessagesAddOrShieldAndReportTheGauge) {
  CEightEight e;
  Start(e);
  e.SendMess(9, 0, 5, 1);
  EXPECT_EQ(e.values.damagePending(), 5);
  e.SendMess(9, 0, 3, 0);  // an own attack used as a shield
  EXPECT_EQ(e.values.damagePending(), 2);
  e.SendMess(9, 0, 9, 0);
  EXPECT_EQ(e.values.damagePending(), 0);
  ASSERT_EQ(recorder.Count(10), 3);
  EXPECT_EQ(recorder.sent.back().a, 2);
  EXPECT_EQ(recorder.sent.back().b, 0);
}

TEST_F(EightTest, ReinforcingAnEmptyBoardDoesNothing) {
  CEightEight e;
  Start(e);
  SetBoard(e, {});
  e.SendMess(11, 0, 5, 2);
  EXPECT_EQ(Filled(e), 0);
  e.board[2][2] = 3;
  e.SendMess(11, 0, 5, 2);
  EXPECT_EQ(e.armour[2][2], 2);
  EXPECT_GT(e.reinforceTimer[2][2], 0);
}

TEST_F(EightTest, StageCellsOutsideTheBoardOrOfUnknownKindAreSkipped) {
  _STAGECELL cells[] = {{0, 0, 3, 0},  {7, 7, 10, 2}, {8, 0, 1, 0},  {-1, 3, 1, 0},
                        {2, 9, 1, 0},  {3, 3, 0, 0},  {4, 4, 21, 0}, {5, 5, 20, 100}};
  ui->stage.cells = cells;
  ui->stage.cellCount = sizeof cells / sizeof cells[0];
  CEightEight e;
  Start(e);
  EXPECT_EQ(Filled(e), 3);
  EXPECT_EQ(e.board[0][0], 3);
  EXPECT_EQ(e.board[7][7], kEightStone) << "kind 10 is a stone";
  EXPECT_EQ(e.armour[7][7], 2);
  EXPECT_EQ(e.stageMark[7][7], 3);
  EXPECT_EQ(e.armour[5][5], 9) << "armour bounded";
}

// ---------------------------------------------------------------------------
// Items

TEST_F(EightTest, ItemsNeedStockAndAWaitingBoard) {
  const int saved[3] = {g_EightItemCnt[0], g_EightItemCnt[1], g_EightItemCnt[2]};
  CEightEight e;
  Start(e);
  Offer(e, 1, 2, 3, 0);
  g_EightItemCnt[0] = g_EightItemCnt[1] = g_EightItemCnt[2] = 0;
  for (int kind : {6, 9, 10}) e.SendMess(0, kind, 0, 0);
  EXPECT_FALSE(e.hammerMode);
  EXPECT_EQ(e.engineState, kEightWait);
  EXPECT_EQ(g_EightItemCnt[0], 0) << "never below zero";
  // With stock, but mid-placement or mid-drag: refused.
  g_EightItemCnt[1] = g_EightItemCnt[2] = 2;
  e.engineState = kEightPlaced;
  e.SendMess(0, 9, 0, 0);
  e.engineState = kEightWait;
  e.dragSlot = 0;
  e.SendMess(0, 10, 0, 0);
  e.dragSlot = -1;
  EXPECT_EQ(g_EightItemCnt[1], 2);
  EXPECT_EQ(g_EightItemCnt[2], 2);
  // Between placements they work, once each.
  e.SendMess(0, 9, 0, 0);
  EXPECT_EQ(g_EightItemCnt[1], 1);
  EXPECT_EQ(e.engineState, kEightSlideIn);
  Settle(e);
  e.SendMess(0, 10, 0, 0);
  e.SendMess(0, 10, 0, 0);
  EXPECT_TRUE(e.hammerMode);
  EXPECT_EQ(g_EightItemCnt[2], 1) << "a raised hammer is not paid twice";
  // Item slot 0 through kind 6 turns the pieces.
  g_EightItemCnt[0] = 1;
  e.hammerMode = false;
  const int turn = e.slotTurn[0];
  e.SendMess(0, 6, 0, 0);
  EXPECT_EQ(e.slotTurn[0], (turn + 1) % 4);
  EXPECT_EQ(g_EightItemCnt[0], 0);
  for (int i = 0; i < 3; ++i) g_EightItemCnt[i] = saved[i];
}

TEST_F(EightTest, HammerStaysOnTheBoardAndStrikesOnlyBlocks) {
  CEightEight e;
  Start(e);
  SetBoard(e, {"........", "........", "........", "........", "........", "........", "......#2",
               "......3A"});
  e.armour[7][6] = 1;
  e.hammerMode = true;
  e.HammerStrike(7, 7);  // the corner: the area moves in to rows and columns 6..7
  EXPECT_FALSE(e.hammerMode);
  EXPECT_EQ(e.board[6][6], 0);
  EXPECT_EQ(e.board[6][7], 0);
  EXPECT_EQ(e.board[7][7], 0) << "the stone breaks too";
  EXPECT_EQ(e.board[7][6], 3) << "armour takes the blow";
  EXPECT_EQ(e.armour[7][6], 0);
  EXPECT_EQ(e.values.v[kGvColorCount + 10], 1);
  EXPECT_EQ(e.values.v[kGvColorCount + 0], 0) << "no empty cell counted";
  int tallied = 0;
  for (int i = 0; i <= 11; ++i) tallied += e.values.v[kGvColorCount + i];
  EXPECT_EQ(tallied, 3);
}

TEST_F(EightTest, HammerAimsWithTheFingerAndStrikesOnRelease) {
  CEightEight e;
  Start(e);
  SetBoard(e, {});
  e.board[2][3] = 5;
  e.hammerMode = true;
  const int x = static_cast<int>(e.CellX(3) + 5), y = static_cast<int>(e.CellY(2) + 5);
  e.TouchIn(x, y, 0);
  EXPECT_EQ(e.hammerRow, 2);
  EXPECT_EQ(e.hammerCol, 3);
  e.TouchOut(-50, -50, 0);  // released off the board: still raised
  EXPECT_TRUE(e.hammerMode);
  e.TouchOut(x, y, 0);
  EXPECT_FALSE(e.hammerMode);
  EXPECT_EQ(e.board[2][3], 0);
}

// ---------------------------------------------------------------------------
// Continue and drawing

TEST_F(EightTest, ContinueClearsAllButStageBlocksAndRestoresTheirArmour) {
  _STAGECELL cells[] = {{1, 1, 4, 2}};
  ui->stage.cells = cells;
  ui->stage.cellCount = 1;
  CEightEight e;
  Start(e);
  e.armour[1][1] = 0;  // its armour was knocked off
  e.board[5][5] = 2;
  e.board[6][6] = kEightStone;
  EXPECT_EQ(e.SetContinue(), 0) << "only a board that is over continues";
  e.SetGameOver();
  ASSERT_EQ(e.engineState, kEightGameOver);
  EXPECT_EQ(e.SetContinue(), 1);
  EXPECT_EQ(Filled(e), 1);
  EXPECT_EQ(e.armour[1][1], 2);
  EXPECT_EQ(e.engineState, kEightSlideIn);
  EXPECT_EQ(ui->winner, -1);
}

TEST(EightDrawing, StonesHaveTheirOwnImage) {
  EXPECT_EQ(CEightEight::BlockFrame(kEightStone), 9);
  for (int code = 1; code <= kEightShapes; ++code) EXPECT_EQ(CEightEight::BlockFrame(code), code % 8);
}

}  // namespace
