// CDoctor: the capsule-and-virus rule set (kDoctorType), stage and versus:
// capsules thrown into a 7 x 16 bottle until every virus is gone. It meets the
// match only through the contract (match/puzzle_process.h). Rules in
// doctor.cpp; doctor_ai, _draw and _tips.cpp beside it.
#pragma once
#include <cstdint>

#include "match/puzzle_process.h"
#include "util/util.h"

// This rule set's type number (its registry row).
constexpr int kDoctorType = 6;

constexpr int kDoctorRows = 16;
constexpr int kDoctorCols = 7;
constexpr int kDoctorStages = 100;
constexpr int kDoctorVirusRow = 7;     // viruses and stones fill rows 7..15
constexpr int kDoctorSpawnRow = 3;     // spawned viruses land in rows 3..15
constexpr int kDoctorThrowFrames = 30;
constexpr int kDoctorCell = 45;
constexpr int kDoctorMaxSpawn = kDoctorRows * kDoctorCols;
constexpr int kDoctorAiStates = 4 * kDoctorRows * kDoctorCols;  // orientation x pivot cell
constexpr int kDoctorAiPlan = 64;
constexpr int kDoctorAiDeep = 40;     // landings weighed again with the next capsule
constexpr int kDoctorMission = 10;     // "clear the viruses": destroyed against the total
// Versus: a clear of this many cells at once is worth an attack point, and
// each chain step after the first as many as kDoctorAttackPerChain times its
// number; a point of damage falls as kDoctorHalvesPerPoint single capsule
// halves into the top row, at most kDoctorMaxGarbage a capsule (the rest
// waits). A row of halves a point: at three the bottle never filled in a
// ten-minute match against any rule set.
constexpr int kDoctorAttackCells = 5;
constexpr int kDoctorAttackPerChain = 1;
constexpr int kDoctorHalvesPerPoint = kDoctorCols;
constexpr int kDoctorMaxGarbage = kDoctorCols;

// Cell codes; a code's value modulo 10 is its colour for matching.
enum {
  kDocEmpty = 0,          // 1..6: a capsule half or a plain virus
  kDocStone = 9,
  kDocSpawnBase = 10,     // 11..16: spawning virus of colour code - 10
  kDocBomb = 9999,
};

// Cell kinds and phases.
enum { kDocKindCapsule = 1, kDocKindStage = 2 };
enum { kDocPhaseRest = 0, kDocPhaseFall = 2, kDocPhaseDestroy = 4 };

// Engine states.
enum {
  kDoctorPlay = 0,
  kDoctorDestroy = 1,
  kDoctorSettle = 3,
  kDoctorSpawn = 4,
  kDoctorCleared = 5,
  kDoctorGameOver = 6,
};

// Capsule commands (SetMoveBlock) and the control actions of kPuzzleAction.
enum {
  kDocCmdLeft = 0,
  kDocCmdRight = 1,
  kDocCmdHardDrop = 2,
  kDocCmdTurn = 4,
  kDocCmdBomb = 6,
};

// Thrower motions of g_AniMation.
enum { kJokerIdle = 0, kJokerGesture = 1, kJokerThrow = 2 };

// The stage tables, [g_SelectStage - 1].
extern const uint8_t stageInfo_1Block[kDoctorStages];
extern const uint8_t stageInfo_2Block[kDoctorStages];
extern const uint8_t stageInfo_3Block[kDoctorStages];
extern const uint8_t stageInfo_4Block[kDoctorStages];
extern const uint8_t stageinfo_obstacle[kDoctorStages];
extern const uint8_t stageinfo_obstacle2[kDoctorStages];
extern const uint8_t stageMonsterRace[kDoctorStages];
extern const uint8_t stageBlockRace[kDoctorStages];
// Capsule patterns: [orientation][grid row * 3 + column], 1 = half 1, 2 =
// half 2 (the pivot, always in the centre).
extern const uint8_t g_DoctorPattern[4][9];

struct _DOCTORCELL {
  int32_t code;
  int32_t phase;
  int32_t phaseTimer;
  int32_t column, row;
  float x, y;         // drawing position in bottle units (46 + 45 c, 146 + 45 r)
  int32_t kind;       // 0 empty, 1 capsule half, 2 placed by the stage
  int32_t link;       // shared by the two halves of a capsule, 0 = single
  int32_t hits;       // destroys a virus still absorbs
  int32_t shown;      // strength drawn on the virus
  int32_t countdown;  // spawning viruses: capsules until the next spawn
};

// A capsule: half 1 (index 0) turns around half 2 (index 1, the pivot). A
// bomb is a capsule with only its pivot.
struct _DOCTORCAPSULE {
  int32_t code[2];
  int32_t row[2], col[2];
  float y[2];          // drawn Y of each half while falling
  int32_t orientation;
  int32_t link;
  bool bomb;
  bool live;           // in the bottle and falling
};

// A virus flying from a spawning virus to its new cell.
struct _DOCTORSPAWN {
  int32_t fromRow, fromCol, toRow, toCol;
  float x, y;
  int32_t colour;
};

// One landing place the computer player weighs: the capsule's orientation
// and pivot cell, the search node it was reached by, and its value.
struct _DOCTORAICAND {
  int orientation, row, column;
  int node;
  int value;
};

// A landing weighed again with the next capsule: its value, its gains and
// the bottle the next capsule's best drop leaves (the search's scratch cells).
struct _DOCTORAIDEEP {
  int candidate, value, gains;
  int8_t after[kDoctorRows][kDoctorCols][4];
};

// One step of the computer's plan: a command given when the capsule's pivot
// is (or glides into) `row`.
struct _DOCTORAISTEP {
  int command, row;
};

class CDoctor : public CPuzzleProcess {
 public:
  CDoctor();

  void Init() override;
  void Process() override;
  void Draw() override;
  int SendMess(int msg, int kind, int a, int b) override { return DispatchMessage(msg, kind, a, b); }
  void ProcessEffect() override;
  void OnAction(int kind) override;
  void OnContinue() override { VideoContinueGame(); }
  void OnOrientation() override;
  int OnRepeatStep(int dir) override { return SetMoveBlock(dir == 0 ? kDocCmdLeft : kDocCmdRight); }

  // Rules (doctor.cpp).
  void InitValue();
  void MakeMonsterBlock(int count);
  void MakeNextBlock(int orientation);
  void MakeMoveBlock();
  void SetThrowState();
  int SetMoveBlock(int command);
  int CheckReach();
  bool CollisionCheck() const;  // true when the capsule can descend a row
  int CheckDestroy(int afterFall);
  bool ProcessDestroy();
  void CheckDropBoard();
  bool ProcessReach();
  bool CheckAttack();
  // Attack points of a clear of `cells` at chain step `chainStep` (0 = the first).
  static int AttackPoints(int cells, int chainStep);
  void NextCapsule();
  void OnDamageTaken() override;
  void ProcessMoveBlock();
  int VideoContinueGame();
  void SetBomb();
  void SetGameClear();
  void SetGameOver();
  static float GetPosFromNormalX(int column) { return 46.0f + kDoctorCell * column; }
  static float GetPosFromNormalY(int row) { return 146.0f + kDoctorCell * row; }
  // The stage this engine plays, 1..100.
  int StageNo() const;
  // The stage's capsule colours: how many, and colour k of them (0-based).
  int CapsuleColours() const;
  int CapsuleColour(int k) const;
  // Colour a cell code matches with: 1..6, or 0 for empty cells, stones
  // and the bomb.
  static int Colour(int code);
  bool Occupied(int row, int col) const;
  // A sideways step or a turn of `cap` against this board, tested in the
  // row below while `glide` is set; false (and `cap` unchanged) if refused.
  bool MoveCapsule(_DOCTORCAPSULE* cap, int dx, bool glide) const;
  bool TurnCapsule(_DOCTORCAPSULE* cap, bool glide) const;

  // Computer player (doctor_ai.cpp). A plan is weighed over a few frames,
  // a bounded number of landings each: MakeAIInfo starts one and weighs the
  // first part, StepAIPlan the next; aiPlanned is set once it is ready.
  void MakeAIInfo();
  bool StepAIPlan();
  int ProcessAI();
  // Every landing place the capsule reaches from where it is by turning,
  // sliding and falling (under overhangs too), valued; returns the count
  // written to `out` (room for kDoctorAiStates). `parent` and `command`
  // receive the search tree (kDoctorAiStates entries each) when not null.
  int EnumerateAI(_DOCTORAICAND* out, int* parent = nullptr, int* command = nullptr) const;

  // Drawing (doctor_draw.cpp).
  void WellOrigin(float* x, float* y, float* scale) const;
  float CellX(float bottleX) const;
  float CellY(float bottleY) const;
  void DrawBoardBlock();
  void DrawBoardBlock_Land() { DrawBoardBlock(); }
  void DrawMoveBlock();
  void DrawMoveBlock_Land() { DrawMoveBlock(); }
  void DrawNextBlock();
  void DrawThrow();
  void DrawSpawn();
  void DrawBombFlash();

  _DOCTORCELL board[kDoctorRows][kDoctorCols] = {};
  _DOCTORCAPSULE moveBlock = {};
  _DOCTORCAPSULE nextBlock = {};
  int capsuleCount = 0;  // link identifiers

  // Thrower.
  bool throwing = false;
  int throwFrame = 0;
  int throwOffset = 0;
  Point2D throwPath[kDoctorThrowFrames] = {};
  int jokerX = 620, jokerY = 220;
  int jokerMotion = kJokerIdle;
  bool jokerPlayed = false;  // the current motion has run through once
  int idleTimer = 0;

  float fallInterval = 132;
  int fallTimer = 0;
  bool gliding = false;
  int virusTotal = 0;
  int virusDestroyed = 0;
  _DOCTORSPAWN spawn[kDoctorMaxSpawn] = {};
  int spawnCount = 0;
  int bombFlash = 0;  // frames of the bomb flash, 0 = none
  int bombRow = 0, bombCol = 0;
  int clearTally[7] = {};  // colours of the cells of the last check

  // Computer player's plan.
  _DOCTORAISTEP aiPlan[kDoctorAiPlan] = {};
  _DOCTORAICAND aiCand[kDoctorAiStates] = {};  // the last search: landings and tree
  int aiParent[kDoctorAiStates] = {}, aiCommand[kDoctorAiStates] = {};
  int aiPlanLength = 0, aiPlanStep = 0;
  int aiOrientation = 0, aiRow = 0, aiColumn = 3;  // where the plan lands
  bool aiPlanned = false;
  int aiTimer = 0;
  // The plan being weighed: the capsule it started from, the landings
  // found, and how far the look-ahead has come.
  bool aiSearching = false;
  int aiSearchFrom = -1;
  int aiCandCount = 0, aiOrder[kDoctorAiStates] = {};
  _DOCTORAIDEEP aiDeep[kDoctorAiDeep] = {};
  int aiDeepCount = 0, aiDeepDone = 0, aiThirdCount = 0, aiThirdDone = 0;
  int aiBest = 0, aiBestValue = 0;

  // Grey end sweep after a game over; reaching the top shows the buttons.
  int EndSweepRow() const { return kDoctorRows - endTimer / 3; }

 private:
  void StepThrower();
  void StepThrow();
  void StartJoker(int motion);
  void ComputeThrowPath();
  void AfterReach(int result);
  bool GlideStep();
  bool Land();
  void PlaceHalf(int row, int col, int code, int link);
  int Turn();
  int Move(int dx);
  void ProcessSpawn();
  void FixLinks();
  void ClearCell(int row, int col);
  void StepEndSweep();
  void Score(int n);
};
