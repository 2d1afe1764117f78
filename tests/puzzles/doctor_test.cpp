// Capsule-and-virus rules: stage set-up from the tables, the throw, fall
// timing, turns and moves, runs, strong viruses, stones, support, spawning,
// the bomb, scoring, winning, game over and continue, and the faults mended
// on the way (stone runs, moves outside play, the bomb's reach, turns above
// the bottle, spawning onto cells, floating strong viruses, partner support,
// bombs spent twice, the continue's sheets, a stale opponent, the buttons).
#include "tests/puzzles/doctor_fixture.h"

#include <set>

#include "match/game.h"
#include "media/graphics.h"
#include "tests/support/headless.h"

namespace {

struct StageCase {
  int stage;
  int plain, strength1, strength2, strength3, spawners, stones, virusColours;
  int fallInterval;
};

TEST_F(DoctorTest, StagesAreBuiltFromTheTables) {
  const StageCase cases[] = {
      {1, 2, 0, 0, 0, 0, 0, 1, 132},   {6, 0, 0, 0, 0, 3, 0, 2, 120},
      {11, 2, 2, 0, 0, 0, 0, 2, 108},  {16, 0, 2, 0, 0, 3, 0, 3, 96},
      {21, 4, 2, 0, 0, 3, 5, 3, 96},   {61, 0, 0, 0, 0, 2, 15, 3, 96},
      {95, 6, 0, 0, 10, 0, 0, 5, 96},  {100, 6, 0, 0, 5, 0, 6, 5, 96},
  };
  for (const StageCase& k : cases) {
    srand(k.stage);
    CDoctor d;
    Start(d, k.stage);
    int plain = 0, strength[4] = {}, spawners = 0, stones = 0;
    std::set<int> colours;
    for (int r = 0; r < kDoctorRows; r++)
      for (int c = 0; c < kDoctorCols; c++) {
        const _DOCTORCELL& e = d.board[r][c];
        if (e.code == kDocEmpty) continue;
        EXPECT_GE(r, kDoctorVirusRow) << "stage " << k.stage;
        EXPECT_EQ(e.kind, kDocKindStage);
        if (e.code == kDocStone) {
          stones++;
          continue;
        }
        colours.insert(CDoctor::Colour(e.code));
        if (e.code > kDocSpawnBase) {
          spawners++;
          EXPECT_EQ(e.countdown, 5);
        } else if (e.hits == 0) {
          plain++;
        } else {
          strength[e.hits]++;
          EXPECT_EQ(e.shown, e.hits);
        }
      }
    EXPECT_EQ(plain, k.plain) << "stage " << k.stage;
    EXPECT_EQ(strength[1], k.strength1) << "stage " << k.stage;
    EXPECT_EQ(strength[2], k.strength2) << "stage " << k.stage;
    EXPECT_EQ(strength[3], k.strength3) << "stage " << k.stage;
    EXPECT_EQ(spawners, k.spawners) << "stage " << k.stage;
    EXPECT_EQ(stones, k.stones) << "stage " << k.stage;
    // Colours come from the stage's own run of the six.
    for (int colour : colours) {
      const int offset = (colour - 1 - k.stage % 6 + 12) % 6;
      EXPECT_LT(offset, k.virusColours) << "stage " << k.stage << " colour " << colour;
    }
    EXPECT_EQ(d.fallInterval, k.fallInterval) << "stage " << k.stage;
    const int total = k.plain + k.strength1 + k.strength2 + k.strength3 + k.spawners;
    EXPECT_EQ(d.virusTotal, total);
    // The engine writes the stage the match rules show and judge.
    EXPECT_EQ(ui->stage.puzzleType, kPuzzleDoctor);
    EXPECT_EQ(ui->stage.stageNo, k.stage);
    EXPECT_EQ(ui->stage.missionKind[0], kDoctorMission);
    EXPECT_EQ(ui->stage.missionA[0], total);
    EXPECT_EQ(ui->stage.missionKind[1], 0);
  }
}

TEST_F(DoctorTest, StageNumbersOutsideTheTablesAreBounded) {
  for (int stage : {0, -7, 101, 40000}) {
    CDoctor d;
    Start(d, stage);
    const int expected = stage < 1 ? 1 : 100;
    EXPECT_EQ(d.StageNo(), expected);
    EXPECT_EQ(ui->stage.stageNo, expected);
    EXPECT_TRUE(Throw(d));
  }
}

TEST_F(DoctorTest, TheThrowLandsTheCapsuleLyingInTheNeck) {
  CDoctor d;
  Start(d, 1);
  EXPECT_TRUE(d.throwing);
  EXPECT_FALSE(d.moveBlock.live);
  const int colours[2] = {d.nextBlock.code[0], d.nextBlock.code[1]};
  for (int f = 1; f < kDoctorThrowFrames; f++) d.Process();
  EXPECT_TRUE(d.throwing) << "the flight takes " << kDoctorThrowFrames << " frames";
  d.Process();
  ASSERT_TRUE(d.moveBlock.live);
  // Thrown upright, turned every fourth frame: it arrives lying, half 1 left.
  EXPECT_EQ(d.moveBlock.orientation, 3);
  EXPECT_EQ(d.moveBlock.row[0], 2);
  EXPECT_EQ(d.moveBlock.col[0], 2);
  EXPECT_EQ(d.moveBlock.row[1], 2);
  EXPECT_EQ(d.moveBlock.col[1], 3);
  EXPECT_EQ(d.moveBlock.code[0], colours[0]);
  EXPECT_EQ(d.moveBlock.code[1], colours[1]);
  // Capsule colours follow the stage's run too.
  for (int h = 0; h < 2; h++) EXPECT_LT((colours[h] - 1 - 1 + 12) % 6, stageBlockRace[0]);
}

TEST_F(DoctorTest, AFullNeckThrowsHigher) {
  const struct {
    int row, col, entry;
  } cases[] = {{2, 2, 1}, {2, 3, 1}, {1, 3, 0}, {1, 2, 0}};
  for (const auto& k : cases) {
    CDoctor d;
    Start(d, 1);
    Empty(d);
    Virus(d, k.row, k.col, 1);
    d.SetThrowState();
    ASSERT_TRUE(Throw(d));
    ASSERT_TRUE(d.moveBlock.live) << k.row << "," << k.col;
    EXPECT_EQ(d.moveBlock.row[1], k.entry) << k.row << "," << k.col;
  }
}

TEST_F(DoctorTest, RowsTakeTheFallIntervalPlusAGlide) {
  CDoctor d;
  Start(d, 1);
  Empty(d);
  Capsule(d, 3, 2, 3, 1, 2);
  int frames = 0;
  while (d.moveBlock.row[1] == 2 && frames < 500) d.Process(), frames++;
  EXPECT_EQ(frames, 137);
  // Held down: a row every five frames, a point every frame.
  d.keyDown = true;
  const int score = d.values.score();
  for (int f = 0; f < 10; f++) d.Process();
  EXPECT_EQ(d.moveBlock.row[1], 5);
  EXPECT_EQ(d.values.score(), score + 10);
  // Down to the floor and landed, still a point a frame.
  EXPECT_TRUE(RunUntil(d, [&] { return !d.moveBlock.live; }, 200));
  EXPECT_EQ(d.board[15][3].code, 2);
  EXPECT_EQ(d.board[15][2].code, 1);
}

TEST_F(DoctorTest, HardDropLandsAtOnceAndScoresTheRows) {
  CDoctor d;
  Start(d, 1);
  Empty(d);
  Virus(d, 12, 3, 4);
  Capsule(d, 0, 3, 3, 1, 2);  // upright over the virus
  d.gliding = true;           // a glide under way is finished first
  EXPECT_EQ(d.SetMoveBlock(kDocCmdHardDrop), 1);
  EXPECT_FALSE(d.moveBlock.live);
  EXPECT_EQ(d.board[11][3].code, 2);
  EXPECT_EQ(d.board[10][3].code, 1);
  EXPECT_EQ(d.board[10][3].link, d.board[11][3].link);
  EXPECT_EQ(d.values.score(), 7);  // rows 4..11
}

struct TurnCase {
  const char* what;
  int orientation, row, col;
  int blockRow, blockCol;  // -1 = none
  int block2Row, block2Col;
  bool turned;
  int pivotRow, pivotCol, halfRow, halfCol;
};

TEST_F(DoctorTest, TurnsWithWallShiftKickAndUndo) {
  const TurnCase cases[] = {
      {"free: half 1 to the right", 0, 5, 3, -1, -1, -1, -1, true, 5, 3, 5, 4},
      {"upright onto a cell: undone", 3, 5, 3, 4, 3, -1, -1, false, 5, 3, 5, 2},
      {"lying onto a cell: one step away", 0, 5, 3, 5, 4, -1, -1, true, 5, 2, 5, 3},
      {"lying, both sides taken: undone", 0, 5, 3, 5, 4, 5, 2, false, 5, 3, 4, 3},
      {"past the right wall: shifted in", 0, 5, 6, -1, -1, -1, -1, true, 5, 5, 5, 6},
      {"past the left wall: shifted in", 2, 5, 0, -1, -1, -1, -1, true, 5, 1, 5, 0},
      {"above the bottle: undone", 3, 0, 3, -1, -1, -1, -1, false, 0, 3, 0, 2},
      {"below the floor: undone", 1, 15, 3, -1, -1, -1, -1, false, 15, 3, 15, 4},
  };
  for (const TurnCase& k : cases) {
    CDoctor d;
    Start(d, 1);
    Empty(d);
    if (k.blockRow >= 0) Virus(d, k.blockRow, k.blockCol, 5);
    if (k.block2Row >= 0) Virus(d, k.block2Row, k.block2Col, 5);
    Capsule(d, k.orientation, k.row, k.col, 1, 2);
    EXPECT_EQ(d.SetMoveBlock(kDocCmdTurn), k.turned ? 1 : 0) << k.what;
    EXPECT_EQ(d.moveBlock.orientation, k.turned ? (k.orientation + 1) % 4 : k.orientation) << k.what;
    EXPECT_EQ(d.moveBlock.row[1], k.pivotRow) << k.what;
    EXPECT_EQ(d.moveBlock.col[1], k.pivotCol) << k.what;
    EXPECT_EQ(d.moveBlock.row[0], k.halfRow) << k.what;
    EXPECT_EQ(d.moveBlock.col[0], k.halfCol) << k.what;
    EXPECT_EQ(d.moveBlock.code[0], 1) << k.what;
  }
}

TEST_F(DoctorTest, MovesStopAtWallsAndCells) {
  CDoctor d;
  Start(d, 1);
  Empty(d);
  Capsule(d, 3, 5, 1, 1, 2);  // halves in columns 0 and 1
  EXPECT_EQ(d.SetMoveBlock(kDocCmdLeft), 0);
  Virus(d, 5, 3, 4);
  EXPECT_EQ(d.SetMoveBlock(kDocCmdRight), 1);
  EXPECT_EQ(d.SetMoveBlock(kDocCmdRight), 0);
  EXPECT_EQ(d.moveBlock.col[1], 2);
  // While gliding, the row below is what counts.
  Virus(d, 6, 1, 4);
  d.gliding = true;
  EXPECT_EQ(d.SetMoveBlock(kDocCmdLeft), 0);
}

// Nothing is moved, dropped or scored while no capsule is in the player's
// hands: a drop in the destroy phase used to land the cleared record again.
TEST_F(DoctorTest, CommandsOutsidePlayAreRefused) {
  for (int state : {int{kDoctorDestroy}, int{kDoctorSettle}, int{kDoctorSpawn}, int{kDoctorCleared},
                    int{kDoctorGameOver}, -1}) {
    CDoctor d;
    Start(d, 1);
    Empty(d);
    Capsule(d, 3, 5, 3, 1, 2);
    if (state < 0) d.throwing = true;
    else d.engineState = state;
    const _DOCTORCAPSULE before = d.moveBlock;
    for (int cmd : {kDocCmdLeft, kDocCmdRight, kDocCmdHardDrop, kDocCmdTurn})
      EXPECT_EQ(d.SetMoveBlock(cmd), 0) << "state " << state << " command " << cmd;
    EXPECT_EQ(d.moveBlock.col[1], before.col[1]);
    EXPECT_EQ(d.moveBlock.orientation, before.orientation);
    EXPECT_EQ(d.values.score(), 0);
    for (int r = 0; r < kDoctorRows; r++)
      for (int c = 0; c < kDoctorCols; c++) EXPECT_EQ(d.board[r][c].code, 0);
  }
}

TEST_F(DoctorTest, VirusesAloneNeverClearACapsuleHalfDoes) {
  CDoctor d;
  Start(d, 1);
  Empty(d);
  for (int c = 0; c < 4; c++) Virus(d, 15, c, 3);
  EXPECT_EQ(d.CheckDestroy(0), 1);
  EXPECT_EQ(d.board[15][0].phase, kDocPhaseRest);
  // A half extending the row takes all five.
  Capsule(d, 0, 15, 4, 6, 3);
  d.SetMoveBlock(kDocCmdHardDrop);
  ASSERT_EQ(d.engineState, kDoctorDestroy);
  EXPECT_TRUE(RunUntil(d, [&] { return d.engineState != kDoctorDestroy; }));
  for (int c = 0; c < 5; c++) EXPECT_EQ(d.board[15][c].code, 0) << c;
  EXPECT_EQ(d.virusDestroyed, 4);
  EXPECT_EQ(d.values.v[kGvClearCount], 4);
  // Its partner above lost its link and falls on its own.
  EXPECT_TRUE(RunUntil(d, [&] { return d.board[15][4].code == 6; }));
  EXPECT_EQ(d.board[15][4].link, 0);
}

TEST_F(DoctorTest, AStrongVirusTakesAHitPerRun) {
  CDoctor d;
  Start(d, 1);
  Empty(d);
  Virus(d, 15, 0, 2, 2);
  for (int round = 0; round < 3; round++) {
    for (int r = 12; r <= 14; r++) Half(d, r, 0, 2);
    ASSERT_EQ(d.CheckDestroy(0), 2) << round;
    d.engineState = kDoctorDestroy;
    ASSERT_TRUE(RunUntil(d, [&] { return d.engineState == kDoctorSettle || d.engineState == kDoctorPlay; }));
    if (round < 2) {
      EXPECT_EQ(d.board[15][0].code, 2) << round;
      EXPECT_EQ(d.board[15][0].hits, 1 - round);
      EXPECT_EQ(d.board[15][0].shown, 1 - round);
      EXPECT_EQ(d.virusDestroyed, 0);
    } else {
      EXPECT_EQ(d.board[15][0].code, 0);
      EXPECT_EQ(d.virusDestroyed, 1);
    }
    d.engineState = kDoctorPlay;
  }
}

// A strong virus in mid-air used to stay in the destroy phase and lose a
// second hit without being in a run.
TEST_F(DoctorTest, AFloatingStrongVirusKeepsItsPlace) {
  CDoctor d;
  Start(d, 1);
  Empty(d);
  Virus(d, 9, 3, 4, 1);
  for (int c = 0; c < 3; c++) Half(d, 9, c, 4, 0);
  Virus(d, 10, 0, 1);
  Virus(d, 10, 1, 1);
  Virus(d, 10, 2, 1);
  ASSERT_EQ(d.CheckDestroy(0), 2);
  d.engineState = kDoctorDestroy;
  ASSERT_TRUE(RunUntil(d, [&] { return d.engineState != kDoctorDestroy; }));
  EXPECT_EQ(d.board[9][3].phase, kDocPhaseRest);
  EXPECT_EQ(d.board[9][3].hits, 0);
  ASSERT_TRUE(RunUntil(d, [&] { return d.engineState != kDoctorSettle; }));
  EXPECT_EQ(d.board[9][3].code, 4) << "it never falls and takes no second hit";
  EXPECT_EQ(d.board[9][3].hits, 0);
}

TEST_F(DoctorTest, StonesNeverMatchAndBreakBesideAndUnderARun) {
  CDoctor d;
  Start(d, 1);
  Empty(d);
  // Four stones in a row with a capsule half on them: no run.
  for (int c = 0; c < 4; c++) Put(d, 15, c, kDocStone, kDocKindStage);
  Half(d, 14, 0, 1);
  Half(d, 14, 1, 1);
  EXPECT_EQ(d.CheckDestroy(0), 1);
  // A run in row 13 over stones in row 14: the stones under it and beside
  // it break, the one above it stays.
  Empty(d);
  for (int c = 1; c <= 4; c++) Half(d, 13, c, 2);
  Put(d, 14, 2, kDocStone, kDocKindStage);   // under
  Put(d, 13, 0, kDocStone, kDocKindStage);   // left
  Put(d, 13, 5, kDocStone, kDocKindStage);   // right
  Put(d, 12, 3, kDocStone, kDocKindStage);   // above
  Put(d, 14, 6, kDocStone, kDocKindStage);   // elsewhere
  EXPECT_EQ(d.CheckDestroy(0), 2);
  EXPECT_EQ(d.board[14][2].phase, kDocPhaseDestroy);
  EXPECT_EQ(d.board[13][0].phase, kDocPhaseDestroy);
  EXPECT_EQ(d.board[13][5].phase, kDocPhaseDestroy);
  EXPECT_EQ(d.board[12][3].phase, kDocPhaseRest);
  EXPECT_EQ(d.board[14][6].phase, kDocPhaseRest);
  // Stones are not viruses: none counts as destroyed.
  d.engineState = kDoctorDestroy;
  ASSERT_TRUE(RunUntil(d, [&] { return d.engineState != kDoctorDestroy; }));
  EXPECT_EQ(d.virusDestroyed, 0);
  EXPECT_EQ(d.board[14][2].code, 0);
}

TEST_F(DoctorTest, SupportAndFalling) {
  struct {
    const char* what;
    int supportCol;  // column under the pair that holds it, -1 = none
  } cases[] = {{"held on the left", 2}, {"held on the right", 3}, {"held by nothing", -1}};
  for (const auto& k : cases) {
    CDoctor d;
    Start(d, 1);
    Empty(d);
    Half(d, 10, 2, 1, 7);
    Half(d, 10, 3, 2, 7);
    if (k.supportCol >= 0) Virus(d, 11, k.supportCol, 5);
    Half(d, 5, 5, 4);  // a lone half high up
    d.CheckDropBoard();
    d.engineState = kDoctorSettle;
    ASSERT_TRUE(RunUntil(d, [&] { return d.engineState != kDoctorSettle; }));
    const int row = k.supportCol >= 0 ? 10 : 15;
    // Linked halves stay together, whichever half has the support.
    EXPECT_EQ(d.board[row][2].code, 1) << k.what;
    EXPECT_EQ(d.board[row][3].code, 2) << k.what;
    EXPECT_EQ(d.board[row][2].link, 7) << k.what;
    EXPECT_EQ(d.board[15][5].code, 4) << k.what;
  }
}

TEST_F(DoctorTest, SpawningVirusesSpawnEveryFifthCapsule) {
  CDoctor d;
  Start(d, 1);
  Empty(d);
  Put(d, 15, 0, 1 + kDocSpawnBase, kDocKindStage);
  d.virusTotal = 1;
  for (int i = 0; i < 4; i++) EXPECT_FALSE(d.CheckAttack()) << i;
  EXPECT_TRUE(d.CheckAttack());
  EXPECT_EQ(d.engineState, kDoctorSpawn);
  ASSERT_TRUE(RunUntil(d, [&] { return d.engineState != kDoctorSpawn; }));
  EXPECT_EQ(d.engineState, kDoctorPlay);
  EXPECT_TRUE(d.throwing) << "the next capsule comes after the flight";
  EXPECT_EQ(d.virusTotal, 2);
  EXPECT_EQ(ui->stage.missionA[0], 2);
  EXPECT_EQ(d.board[15][0].countdown, 5);
  int spawned = 0;
  for (int r = 0; r < kDoctorRows; r++)
    for (int c = 0; c < kDoctorCols; c++)
      if (d.board[r][c].code == 1) {
        spawned++;
        EXPECT_GE(r, kDoctorSpawnRow);
        EXPECT_EQ(d.board[r][c].kind, kDocKindStage);
      }
  EXPECT_EQ(spawned, 1);
  // A full bottle spawns nothing and keeps the spawn due.
  Empty(d);
  for (int r = kDoctorSpawnRow; r < kDoctorRows; r++)
    for (int c = 0; c < kDoctorCols; c++) Put(d, r, c, kDocStone, kDocKindStage);
  Put(d, 15, 0, 1 + kDocSpawnBase, kDocKindStage);
  d.board[15][0].countdown = 1;
  EXPECT_FALSE(d.CheckAttack());
  EXPECT_LE(d.board[15][0].countdown, 0);
}

TEST_F(DoctorTest, ScoresFollowTheChain) {
  CDoctor d;
  Start(d, 1);
  Empty(d);
  for (int c = 0; c < 4; c++) Half(d, 15, c, 1);
  ASSERT_EQ(d.CheckDestroy(0), 2);
  EXPECT_EQ(d.values.score(), 4 * 1 * 10);  // no bonus: at least 1
  EXPECT_EQ(d.values.combo(), 1);
  Empty(d);
  for (int c = 0; c < 4; c++) Half(d, 15, c, 1);
  for (int r = 11; r < 15; r++) Half(d, r, 6, 2);
  ASSERT_EQ(d.CheckDestroy(1), 2);
  // Second step: chain power 8, two colours (kind bonus 3), eight cells.
  EXPECT_EQ(d.values.score(), 40 + 8 * (8 + 3) * 10);
  EXPECT_EQ(d.values.combo(), 2);
  EXPECT_EQ(d.values.v[kGvComboCount + 1], 1);
  // The chain ends: the next capsule's first run is a first step again.
  Empty(d);
  EXPECT_EQ(d.CheckDestroy(1), 1);
  EXPECT_EQ(d.values.combo(), 0);
}

TEST_F(DoctorTest, ClearingTheLastVirusWinsTheStage) {
  g_SelectGameMode = kModeStage;
  CDoctor d;
  Start(d, 1);
  Empty(d);
  Virus(d, 15, 0, 2);
  Half(d, 14, 0, 2);
  Half(d, 13, 0, 2);
  d.virusTotal = 1;
  ui->stage.missionA[0] = 1;
  Capsule(d, 0, 5, 0, 2, 2);
  d.SetMoveBlock(kDocCmdHardDrop);
  ASSERT_TRUE(RunUntil(d, [&] { return d.engineState == kDoctorCleared; }));
  EXPECT_EQ(ui->GetState(), kWindowClear);
  EXPECT_EQ(ui->winner, 0);
}

// Versus: clears of five cells and chain steps build the attack, which goes
// out when the capsule has settled; waiting damage falls as single halves
// into the top row, what the row cannot take waits; the last virus does not
// end the match.
TEST_F(DoctorTest, AVersusBottleSendsClearsAndTakesDamageAsHalves) {
  g_SelectGameMode = kModeVersus;
  ui->stage.missionKind[0] = 6;
  CDoctor d;
  Start(d, 1);
  Empty(d);
  for (int c = 0; c < 4; c++) Half(d, 15, c, 1);
  ASSERT_EQ(d.CheckDestroy(0), 2);
  EXPECT_EQ(d.values.attackPending(), 0);  // a run of four alone sends nothing
  Empty(d);
  for (int c = 0; c < 5; c++) Half(d, 15, c, 1);
  ASSERT_EQ(d.CheckDestroy(1), 2);  // five cells, at the second chain step
  EXPECT_EQ(d.values.attackPending(), 1 + kDoctorAttackPerChain);

  Empty(d);
  d.values.attackPending() = 0;
  d.values.damagePending() = 5;  // a row of seven halves now, the rest waits
  Half(d, 0, 6, 3);              // one top cell taken
  Virus(d, 15, 0, 2);
  d.virusTotal = 1;
  d.virusDestroyed = 1;
  d.NextCapsule();
  int top = 0;
  for (int c = 0; c < kDoctorCols; c++) top += d.board[0][c].code != kDocEmpty;
  EXPECT_EQ(top, kDoctorCols);
  EXPECT_EQ(d.engineState, kDoctorSettle);
  EXPECT_EQ(d.values.damagePending(), (5 * kDoctorHalvesPerPoint - (kDoctorCols - 1)) / kDoctorHalvesPerPoint);
  ASSERT_TRUE(RunUntil(d, [&] { return d.engineState != kDoctorSettle; }));
  EXPECT_NE(d.engineState, kDoctorCleared);

  // One point that finds a top cell taken falls short by a half and is
  // spent: it does not come back whole after every capsule.
  Empty(d);
  d.values.damagePending() = 1;
  Half(d, 0, 6, 3);
  Virus(d, 15, 0, 2);
  d.NextCapsule();
  EXPECT_EQ(d.values.damagePending(), 0);
  g_SelectGameMode = kModeStage;
}

TEST_F(DoctorTest, TheBombClearsItsSquareInsideTheBottle) {
  g_EightItemCnt[2] = 2;
  CDoctor d;
  Start(d, 1);
  ASSERT_TRUE(Throw(d));
  d.SendMess(0, kDocCmdBomb, 0, 0);
  d.SendMess(0, kDocCmdBomb, 0, 0);
  EXPECT_TRUE(d.nextBlock.bomb);
  EXPECT_EQ(g_EightItemCnt[2], 1) << "a second press spends nothing";
  Empty(d);
  // In the corner: the square is cut at the wall and the floor.
  Virus(d, 15, 5, 1, 1);
  Virus(d, 14, 5, 2);
  Put(d, 13, 5, kDocStone, kDocKindStage);  // above the square
  Virus(d, 15, 4, 3);                       // left of it
  d.moveBlock = d.nextBlock;
  d.moveBlock.row[1] = 5;
  d.moveBlock.col[1] = 6;
  d.moveBlock.live = true;
  d.SetMoveBlock(kDocCmdHardDrop);
  ASSERT_EQ(d.engineState, kDoctorDestroy);
  EXPECT_EQ(d.bombRow, 15);
  EXPECT_EQ(d.bombCol, 6);
  EXPECT_GT(d.bombFlash, 0);
  ASSERT_TRUE(RunUntil(d, [&] { return d.engineState != kDoctorDestroy; }));
  EXPECT_EQ(d.board[15][5].code, 1) << "a strong virus takes one hit";
  EXPECT_EQ(d.board[15][5].hits, 0);
  EXPECT_EQ(d.board[14][5].code, 0);
  EXPECT_EQ(d.board[13][5].code, kDocStone);
  EXPECT_EQ(d.board[15][4].code, 3);
  EXPECT_EQ(d.board[15][6].code, 0) << "the bomb itself is not left behind";
  EXPECT_EQ(d.virusDestroyed, 1);
  // No stock, or a game that is over: no bomb.
  g_EightItemCnt[2] = 0;
  d.nextBlock.bomb = false;
  d.SendMess(0, kDocCmdBomb, 0, 0);
  EXPECT_FALSE(d.nextBlock.bomb);
  g_EightItemCnt[2] = 3;
  d.engineState = kDoctorGameOver;
  d.SendMess(0, kDocCmdBomb, 0, 0);
  EXPECT_FALSE(d.nextBlock.bomb);
  EXPECT_EQ(g_EightItemCnt[2], 3);
}

// A capsule entering over a cell of the neck used to land there and
// overwrite it; the bottle is full instead.
TEST_F(DoctorTest, ACapsuleThatCannotEnterEndsTheGame) {
  CDoctor d;
  Start(d, 1);
  Empty(d);
  Half(d, 0, 2, 5);
  Half(d, 1, 3, 4);
  d.SetThrowState();
  ASSERT_TRUE(RunUntil(d, [&] { return d.engineState == kDoctorGameOver; }, 100));
  EXPECT_EQ(d.board[0][2].code, 5);
  EXPECT_EQ(d.board[0][3].code, 0);
  EXPECT_FALSE(d.moveBlock.live);
  EXPECT_EQ(ui->GetState(), kWindowGameOver);
}

TEST_F(DoctorTest, GameOverShowsItsButtonsAndContinueClearsTheTop) {
  g_SelectGameMode = kModeStage;
  CDoctor d;
  Start(d, 1);
  Empty(d);
  for (int r = 2; r < kDoctorRows; r++) Half(d, r, 2, 1 + r % 2 * 2);
  for (int r = 3; r < kDoctorRows; r++) Half(d, r, 3, 2 + r % 2 * 2);
  Virus(d, 12, 5, 6);
  d.virusTotal = 1;
  Capsule(d, 3, 1, 3, 5, 6);  // lands on row 1 over both neck columns
  d.SetMoveBlock(kDocCmdHardDrop);
  ASSERT_EQ(d.engineState, kDoctorGameOver);
  EXPECT_EQ(ui->GetState(), kWindowGameOver);
  // The buttons come once the grey sweep has reached the top.
  EXPECT_FALSE(ui->HasButton(17));
  for (int f = 0; f < 100; f++) d.ProcessEffect();
  EXPECT_TRUE(ui->HasButton(17));
  EXPECT_TRUE(ui->HasButton(18));
  EXPECT_TRUE(ui->HasButton(20));
  // Continue: capsule halves of rows 0 to 9 go, the rest and the virus stay.
  ui->ResetEndState();
  d.SendMess(15, 0, 0, 0);
  EXPECT_EQ(d.engineState, kDoctorDestroy);
  EXPECT_FALSE(ui->isWindow());
  ASSERT_TRUE(RunUntil(d, [&] { return d.moveBlock.live; }));
  for (int r = 0; r <= 9; r++) EXPECT_EQ(d.board[r][2].code, 0) << r;
  int left = 0;
  for (int r = 10; r < kDoctorRows; r++) left += d.board[r][2].code != 0;
  EXPECT_EQ(left, 6);
  EXPECT_EQ(d.board[12][5].code, 6);
  // Continue means nothing outside a game over.
  EXPECT_EQ(d.VideoContinueGame(), 0);
}

// The continue used to reload the chain-pair blocks into the virus sheet.
// The game itself started once (sheets, the match), before the fixture puts
// its recorder in as the current process.
class DoctorGameTest : public DoctorTest {
 protected:
  void SetUp() override {
    testsupport::StartGameOnce("/tmp/sixfold_doctor_XXXXXX");
    ASSERT_FALSE(HasFatalFailure());
    DoctorTest::SetUp();
  }
};

TEST_F(DoctorGameTest, ContinueReloadsTheVirusSheets) {
  ASSERT_NE(g_Grp, nullptr);
  const int virusFrames = g_Grp->GetFrameCount(55);
  ASSERT_GT(virusFrames, 0);
  g_Grp->LoadSprite(55, "b_puyo");
  ASSERT_NE(g_Grp->GetFrameCount(55), virusFrames);
  CDoctor d;
  Start(d, 1);
  d.SetGameOver();
  ui->ResetEndState();
  d.SendMess(15, 0, 0, 0);
  EXPECT_EQ(g_Grp->GetFrameCount(55), virusFrames);
}

// A capsule stage after a versus match: the match rules still hold the
// versus record when the match is built, and used to give it an opponent.
TEST_F(DoctorGameTest, AStaleVersusRecordBringsNoOpponent) {
  ui->stage.missionKind[0] = 6;
  ui->stage.missionA[0] = kPuzzleTetris;
  IProcess* saved = g_Proc;
  // The capsules are made directly: their registry row opens once all their
  // stages pass the stage check.
  CGame::SetEngineFactory([](int type) -> CPuzzleProcess* {
    return type == kPuzzleDoctor ? new CDoctor() : nullptr;
  });
  CGame* game = new CGame(StageSetup(kPuzzleDoctor, 3, LoadedStages()));
  g_Proc = game;
  game->Init();
  CGame::SetEngineFactory(nullptr);
  EXPECT_EQ(g_PuzzleIdx[1], -1);
  EXPECT_EQ(game->puzzle[1], nullptr);
  ASSERT_NE(game->puzzle[0], nullptr);
  EXPECT_EQ(ui->stage.missionKind[0], kDoctorMission);
  EXPECT_EQ(ui->stage.stageNo, 3);
  game->Free();
  delete game;
  g_Proc = saved;
}

}  // namespace
