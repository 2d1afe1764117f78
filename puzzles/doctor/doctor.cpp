// The capsule-and-virus rules: stage set-up from the built-in tables, the
// thrower and the capsule's flight, the falling capsule with glide, soft and
// hard drop and turns with kicks, landing, runs of four, strong viruses,
// stones, support and gravity, spawning viruses, the bomb item, scoring,
// winning, game over and continue. One state machine advanced once a frame.
#include "puzzles/doctor/doctor.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "profile/profile.h"
#include "media/animation.h"
#include "media/graphics.h"
#include "util/frame_values.h"

// clang-format off
const uint8_t stageInfo_1Block[kDoctorStages] = {
    2, 4, 6, 8, 10, 0, 4, 6, 8, 10, 2, 4, 6, 8, 10, 0, 4, 6, 8, 10,
    4, 2, 4, 6, 8, 3, 4, 4, 4, 4, 4, 2, 4, 6, 8, 3, 4, 4, 4, 4,
    2, 0, 6, 0, 4, 0, 0, 0, 0, 0, 2, 0, 6, 0, 4, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,
    0, 0, 4, 5, 6, 0, 0, 4, 5, 6, 0, 0, 4, 5, 6, 0, 0, 4, 5, 6};
const uint8_t stageInfo_2Block[kDoctorStages] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,
    2, 2, 2, 2, 0, 2, 4, 6, 8, 2, 3, 3, 3, 3, 1, 3, 6, 7, 8, 2,
    4, 0, 4, 4, 4, 2, 4, 6, 8, 0, 4, 0, 4, 4, 4, 2, 4, 6, 8, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    4, 0, 0, 0, 0, 0, 4, 0, 0, 0, 4, 0, 0, 0, 0, 0, 4, 0, 0, 0};
const uint8_t stageInfo_3Block[kDoctorStages] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,
    2, 2, 2, 4, 4, 0, 2, 2, 2, 2, 2, 2, 2, 4, 4, 0, 2, 2, 2, 2,
    0, 6, 8, 10, 12, 0, 0, 0, 0, 0, 0, 6, 8, 10, 12, 0, 0, 0, 0, 0,
    4, 0, 0, 0, 0, 4, 0, 0, 0, 0, 4, 0, 0, 0, 0, 4, 0, 0, 0, 0};
const uint8_t stageInfo_4Block[kDoctorStages] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    2, 4, 6, 8, 10, 1, 2, 3, 4, 5, 2, 4, 6, 8, 10, 1, 2, 3, 4, 5};
const uint8_t stageinfo_obstacle[kDoctorStages] = {
    0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0,
    3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 3, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    2, 0, 0, 0, 0, 5, 6, 7, 8, 9, 2, 0, 0, 0, 0, 5, 6, 7, 8, 9,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const uint8_t stageinfo_obstacle2[kDoctorStages] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0,
    15, 0, 0, 0, 0, 10, 9, 8, 7, 6, 15, 0, 0, 0, 0, 10, 9, 8, 7, 6,
    0, 0, 0, 0, 0, 10, 9, 8, 7, 6, 0, 0, 0, 0, 0, 10, 9, 8, 7, 6};
const uint8_t stageMonsterRace[kDoctorStages] = {
    1, 1, 2, 2, 1, 2, 2, 2, 2, 3, 2, 2, 3, 3, 2, 3, 3, 3, 3, 4,
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5};
const uint8_t stageBlockRace[kDoctorStages] = {
    2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4,
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5};

const uint8_t g_DoctorPattern[4][9] = {
    {0, 1, 0,  0, 2, 0,  0, 0, 0},  // half 1 on top
    {0, 0, 0,  0, 2, 1,  0, 0, 0},  // half 1 right
    {0, 0, 0,  0, 2, 0,  0, 1, 0},  // half 1 below
    {0, 0, 0,  1, 2, 0,  0, 0, 0},  // half 1 left
};
// clang-format on

namespace {

constexpr int kGlideStep = 11;
constexpr int kFallStep = 16;
constexpr int kFlightStep = 8;
constexpr int kDestroyFrames = FIXFRAME / 2;
constexpr int kBombFlashFrames = 28;
constexpr int kSpawnCountdown = 5;
constexpr int kShuffleSwaps = 1000;
constexpr int kRepeatDelay = 15;
constexpr int kIdleSteps = 20, kIdleStep = 10;
constexpr int kPortraitJokerX = 620, kJokerYPortrait = 220;
constexpr int kLandJokerShift = 240, kJokerYLand = 205;  // lower than 160: the hat stays on the screen
constexpr int kComboCountSlots = 50;
constexpr int kSoundBomb = 2, kSoundClear = 3, kSoundMove = 4;
// Chain power by chain step, only read.
constexpr int kComboScoreTable[24] = {0,   8,   16,  32,  64,  96,  128, 160, 192, 224, 256, 288,
                                      320, 352, 384, 416, 448, 480, 512, 544, 576, 608, 640, 672};
constexpr int kObj9X[9] = {-1, 0, 1, -1, 0, 1, -1, 0, 1};
constexpr int kObj9Y[9] = {-1, -1, -1, 0, 0, 0, 1, 1, 1};

// Offset of half 1 from the pivot for each orientation, from the pattern.
void HalfOffset(int orientation, int* dr, int* dc) {
  const int o = orientation & 3;
  for (int k = 0; k < 9; k++)
    if (g_DoctorPattern[o][k] == 1) {
      *dr = k / 3 - 1;
      *dc = k % 3 - 1;
      return;
    }
  *dr = -1, *dc = 0;
}

bool Inside(int r, int c) { return r >= 0 && r < kDoctorRows && c >= 0 && c < kDoctorCols; }

CUtil* Util() {
  static CUtil local;
  return g_Util ? g_Util : &local;
}

}  // namespace

CDoctor::CDoctor() { puzzleType = kDoctorType; }

int CDoctor::StageNo() const { return std::clamp<int>(RulesSelectedStage(), 1, kDoctorStages); }

int CDoctor::Colour(int code) {
  if (code >= 1 && code <= 6) return code;
  if (code > kDocSpawnBase && code <= kDocSpawnBase + 6) return code - kDocSpawnBase;
  return 0;  // empty, stone and bomb never match
}

bool CDoctor::Occupied(int row, int col) const {
  return Inside(row, col) && board[row][col].code != kDocEmpty;
}

// ---------------------------------------------------------------------------
// Set-up

void CDoctor::Init() {
  InitValue();
  if (boardIndex == 0) RulesOpen(1);
}

void CDoctor::InitValue() {
  const int stage = StageNo();
  const int group = std::min((stage - 1) / 5, 3);
  // In whole frames: 2.2 - 0.2a seconds in floating point lands a hair
  // above 108 for group 2 and would cost that group a frame per row.
  fallInterval = static_cast<float>(FIXFRAME * (22 - 2 * group) / 10);
  engineState = kDoctorPlay;
  fallTimer = 0;
  gliding = false;

  memset(&values, 0, sizeof values);
  memset(board, 0, sizeof board);
  for (int r = 0; r < kDoctorRows; r++)
    for (int c = 0; c < kDoctorCols; c++) ClearCell(r, c);
  moveBlock = {};
  nextBlock = {};
  capsuleCount = 0;
  spawnCount = 0;
  bombFlash = 0;
  virusDestroyed = 0;
  endTimer = 0;
  endSweepDone = false;
  aiPlanned = false;
  aiTimer = 0;
  dropAmount = 0;

  const int i = stage - 1;
  virusTotal = stageInfo_1Block[i] + stageInfo_2Block[i] + stageInfo_3Block[i] +
               stageInfo_4Block[i] + stageinfo_obstacle[i];
  // A versus match keeps its own record; the bottle only borrows its viruses.
  if (boardIndex == 0 && !RulesVersusMode()) RulesMakeStage(stage, kDoctorMission, virusTotal);
  RulesStartValue();

  MakeMonsterBlock(virusTotal);
  // The first capsule is made and thrown like every other one (making a
  // falling capsule here too would only be replaced by the throw).
  MakeNextBlock(-1);

  keyDown = keyLeft = keyRight = false;
  keyRepeat = 0;
  throwing = false;
  throwFrame = 0;
  throwOffset = 0;
  idleTimer = (rand() % kIdleSteps) * kIdleStep;
  jokerX = g_bLandsCape ? kPortraitJokerX + kLandJokerShift : kPortraitJokerX;
  jokerY = g_bLandsCape ? kJokerYLand : kJokerYPortrait;
  boardScale = g_bLandsCape ? 0.8f : 1.0f;
  StartJoker(kJokerIdle);
  SetThrowState();
}

void CDoctor::ClearCell(int r, int c) {
  _DOCTORCELL& e = board[r][c];
  e = {};
  e.row = r;
  e.column = c;
  e.x = GetPosFromNormalX(c);
  e.y = GetPosFromNormalY(r);
}

void CDoctor::MakeMonsterBlock(int count) {
  const int stage = StageNo(), i = stage - 1;
  constexpr int kCells = (kDoctorRows - kDoctorVirusRow) * kDoctorCols;
  int list[kCells];
  for (int e = 0; e < kCells; e++) list[e] = e;
  for (int s = 0; s < kShuffleSwaps; s++) {
    // Separate statements: the draws must come in this order.
    int band = rand() % (kDoctorRows - kDoctorVirusRow);
    int col = rand() % kDoctorCols;
    const int a = band * kDoctorCols + col;
    band = rand() % (kDoctorRows - kDoctorVirusRow);
    col = rand() % kDoctorCols;
    const int b = band * kDoctorCols + col;
    std::swap(list[a], list[b]);
  }
  const int strengths[4] = {stageInfo_1Block[i], stageInfo_2Block[i], stageInfo_3Block[i],
                            stageInfo_4Block[i]};
  const int race = std::max<int>(1, stageMonsterRace[i]);
  const int total = std::min(kCells, std::max(0, count) + stageinfo_obstacle2[i]);
  int at = 0;
  auto place = [&](int code, int strength, int countdown) {
    if (at >= total) return;
    const int e = list[at++];
    const int r = e / kDoctorCols + kDoctorVirusRow, c = e % kDoctorCols;
    ClearCell(r, c);
    _DOCTORCELL& cell = board[r][c];
    cell.code = code;
    cell.kind = kDocKindStage;
    cell.hits = cell.shown = strength;
    cell.countdown = countdown;
  };
  auto colour = [&]() { return (stage + rand() % race) % 6 + 1; };
  for (int s = 0; s < 4; s++)
    for (int k = 0; k < strengths[s]; k++) place(colour(), s, 0);
  for (int k = 0; k < stageinfo_obstacle[i]; k++) place(colour() + kDocSpawnBase, 0, kSpawnCountdown);
  for (int k = 0; k < stageinfo_obstacle2[i]; k++) place(kDocStone, 0, 0);
}

void CDoctor::MakeNextBlock(int orientation) {
  (void)rand();
  const int kinds = CapsuleColours();
  nextBlock = {};
  nextBlock.orientation = orientation < 0 ? 0 : orientation & 3;
  nextBlock.link = ++capsuleCount;
  for (int h = 0; h < 2; h++) nextBlock.code[h] = CapsuleColour(rand() % kinds);
}

int CDoctor::CapsuleColours() const { return std::max<int>(1, stageBlockRace[StageNo() - 1]); }

int CDoctor::CapsuleColour(int k) const { return (StageNo() + k) % 6 + 1; }

void CDoctor::MakeMoveBlock() {
  moveBlock = nextBlock;
  const int pivotRow = 2 - throwOffset, pivotCol = 3;
  int dr, dc;
  HalfOffset(moveBlock.orientation, &dr, &dc);
  moveBlock.row[1] = pivotRow;
  moveBlock.col[1] = pivotCol;
  moveBlock.row[0] = pivotRow + dr;
  moveBlock.col[0] = pivotCol + dc;
  for (int h = 0; h < 2; h++) moveBlock.y[h] = GetPosFromNormalY(moveBlock.row[h]);
  moveBlock.live = true;
  fallTimer = 0;
  gliding = false;
  MakeNextBlock(-1);
  // A capsule entering over an occupied cell would overwrite it when it
  // lands; the bottle is full instead.
  for (int h = moveBlock.bomb ? 1 : 0; h < 2; h++) {
    if (!Inside(moveBlock.row[h], moveBlock.col[h]) || Occupied(moveBlock.row[h], moveBlock.col[h])) {
      moveBlock.live = false;
      SetGameOver();
      return;
    }
  }
  aiPlanned = false;
  // A versus stage's timed attacks count capsules like the other boards' pieces.
  if (RulesVersusMode()) RulesAddDrop();
  if (isComputer) MakeAIInfo();
}

// ---------------------------------------------------------------------------
// The thrower

void CDoctor::StartJoker(int motion) {
  jokerMotion = motion;
  jokerPlayed = false;
  if (boardIndex == 0 && g_AniMation) g_AniMation->StartAni(motion, jokerX, jokerY);
}

void CDoctor::SetThrowState() {
  jokerX = g_bLandsCape ? kPortraitJokerX + kLandJokerShift : kPortraitJokerX;
  jokerY = g_bLandsCape ? kJokerYLand : kJokerYPortrait;
  StartJoker(kJokerThrow);
  throwing = true;
  throwFrame = 0;
  throwOffset = 0;
  if (Occupied(2, 2) || Occupied(2, 3)) throwOffset = 1;
  if (Occupied(1, 2) || Occupied(1, 3)) throwOffset = 2;
  ComputeThrowPath();
}

// From the thrower's hand to the two cells the capsule enters, over an arc
// that stays on the screen, so the capsule lands where it is drawn.
void CDoctor::ComputeThrowPath() {
  float wx, wy, s;
  WellOrigin(&wx, &wy, &s);
  const int row = 2 - throwOffset;
  Point2D ctrl[3];
  ctrl[0] = {static_cast<float>(jokerX - 30), static_cast<float>(jokerY - 60)};
  ctrl[2] = {wx + s * (2.5f * kDoctorCell + kDoctorCell / 2.0f),
             wy + s * (row * kDoctorCell + kDoctorCell / 2.0f)};
  const float top = std::min(ctrl[0].y, ctrl[2].y);
  ctrl[1] = {(ctrl[0].x + ctrl[2].x) / 2, std::max(40.0f, top - 140)};
  Util()->ComputeBezier3P(ctrl, kDoctorThrowFrames, throwPath);
}

void CDoctor::StepThrow() {
  ++throwFrame;
  if (throwFrame % 4 == 0 && throwFrame < kDoctorThrowFrames && !nextBlock.bomb)
    nextBlock.orientation = (nextBlock.orientation + 1) & 3;
  if (throwFrame < kDoctorThrowFrames) return;
  throwing = false;
  throwFrame = 0;
  MakeMoveBlock();
}

void CDoctor::StepThrower() {
  const bool animated = boardIndex == 0 && g_AniMation;
  if (!animated || g_AniMation->Process() == 1) jokerPlayed = true;
  if (jokerMotion == kJokerIdle) {
    if (--idleTimer <= 0) StartJoker(kJokerGesture);
    return;
  }
  // A gesture or a throw that has played once hands back to the idle loop
  // (a throw only once its capsule has landed in the bottle).
  if (jokerPlayed && !throwing) {
    StartJoker(kJokerIdle);
    idleTimer = (rand() % kIdleSteps) * kIdleStep;
  }
}

// ---------------------------------------------------------------------------
// One frame

void CDoctor::Process() {
  if (bombFlash > 0 && ++bombFlash > kBombFlashFrames) bombFlash = 0;
  // Held moves repeat twice a frame, before and after the step; only a step
  // actually taken is heard.
  RepeatHeldMoves(kRepeatDelay, kRepeatSoundMoved);
  StepThrower();
  if (throwing) {
    if (engineState == kDoctorPlay) StepThrow();
  } else {
    switch (engineState) {
      case kDoctorPlay:
        if (isComputer) ProcessAI();
        ProcessMoveBlock();
        break;
      case kDoctorDestroy:
        if (ProcessDestroy()) {
          CheckDropBoard();
          engineState = kDoctorSettle;
        }
        break;
      case kDoctorSettle:
        if (!ProcessReach()) break;
        if (CheckDestroy(1) == 2) {
          engineState = kDoctorDestroy;
        } else if (virusDestroyed >= virusTotal && !RulesVersusMode()) {
          // In versus the bottle plays on: the match ends when one side is full.
          SetGameClear();
        } else {
          engineState = kDoctorPlay;
          NextCapsule();
        }
        break;
      case kDoctorSpawn:
        ProcessSpawn();
        break;
      default:
        break;
    }
  }
  RepeatHeldMoves(kRepeatDelay, kRepeatSoundMoved);
}

bool CDoctor::GlideStep() {
  bool ended = false;
  for (int h = moveBlock.bomb ? 1 : 0; h < 2; h++) {
    moveBlock.y[h] += kGlideStep;
    const float next = GetPosFromNormalY(moveBlock.row[h] + 1);
    if (moveBlock.y[h] >= next) {
      moveBlock.row[h]++;
      moveBlock.y[h] = next;
      ended = true;
    }
  }
  if (ended) gliding = false;
  return ended;
}

void CDoctor::ProcessMoveBlock() {
  if (!moveBlock.live) return;
  if (keyDown) {
    fallTimer = 0;
    values.score() += 1;
    int r = CheckReach();
    if (r != 0) {
      AfterReach(r);
      return;
    }
    if (GlideStep()) {
      r = CheckReach();
      if (r != 0) AfterReach(r);
    }
    return;
  }
  if (gliding) {
    if (GlideStep()) fallTimer = 0;
    return;
  }
  if (++fallTimer < fallInterval) return;
  fallTimer = 0;
  const int r = CheckReach();
  if (r != 0) AfterReach(r);
}

bool CDoctor::CollisionCheck() const {
  for (int h = moveBlock.bomb ? 1 : 0; h < 2; h++) {
    const int r = moveBlock.row[h], c = moveBlock.col[h];
    if (r >= kDoctorRows - 1 || Occupied(r + 1, c)) return false;
  }
  return true;
}

int CDoctor::CheckReach() {
  if (!moveBlock.live) return 0;
  if (CollisionCheck()) {
    gliding = true;
    return 0;
  }
  gliding = false;
  return Land() ? 2 : 1;
}

void CDoctor::PlaceHalf(int row, int col, int code, int link) {
  ClearCell(row, col);
  _DOCTORCELL& e = board[row][col];
  e.code = code;
  e.kind = kDocKindCapsule;
  e.link = link;
}

// True when something enters the destroy phase.
bool CDoctor::Land() {
  NoteMoveLanded();
  _DOCTORCAPSULE c = moveBlock;
  moveBlock.live = false;
  if (c.bomb) {
    const int r0 = c.row[1], c0 = c.col[1];
    for (int k = 0; k < 9; k++) {
      const int r = r0 + kObj9Y[k], col = c0 + kObj9X[k];
      // The square is cut at the bottle's walls and floor.
      if (!Occupied(r, col)) continue;
      board[r][col].phase = kDocPhaseDestroy;
      board[r][col].phaseTimer = 0;
    }
    bombFlash = 1;
    bombRow = r0;
    bombCol = c0;
    PlayBoardSound(kSoundBomb);
    return true;
  }
  for (int h = 0; h < 2; h++) {
    if (!Inside(c.row[h], c.col[h]) || Occupied(c.row[h], c.col[h])) {
      // Never reached by the moves' own tests; a capsule that would land on
      // a cell ends the game rather than overwrite it.
      SetGameOver();
      return false;
    }
  }
  for (int h = 0; h < 2; h++) PlaceHalf(c.row[h], c.col[h], c.code[h], c.link);
  return CheckDestroy(0) == 2;
}

void CDoctor::AfterReach(int result) {
  if (engineState != kDoctorPlay) return;  // the landing ended the game
  if (result == 2) {
    engineState = kDoctorDestroy;
    return;
  }
  if ((Occupied(1, 2) && Occupied(1, 3)) || (Occupied(0, 2) && Occupied(0, 3))) {
    SetGameOver();
    return;
  }
  NextCapsule();
}

// The attack goes out and waiting damage comes down as capsule halves
// before the viruses spawn and the next capsule is thrown.
void CDoctor::NextCapsule() {
  if (SettleAttack(true, kDoctorSettle)) return;
  if (!CheckAttack()) SetThrowState();
}

void CDoctor::OnDamageTaken() {
  int cols[kDoctorCols];
  int n = 0;
  for (int c = 0; c < kDoctorCols; c++)
    if (!Occupied(0, c)) cols[n++] = c;
  const int want = std::min(dropAmount, kMaxPendingDamage) * kDoctorHalvesPerPoint;
  const int halves = std::min({want, n, kDoctorMaxGarbage});
  // What the top row cannot take now waits for the next capsule, in whole
  // points: rounding the rest up made a point that found one top cell
  // taken come back whole after every capsule.
  values.damagePending() += (want - halves) / kDoctorHalvesPerPoint;
  TakeRandomCells(cols, n, kDoctorCols, halves, [this](int, int c) {
    PlaceHalf(0, c, CapsuleColour(rand() % CapsuleColours()), 0);
    board[0][c].phase = kDocPhaseFall;
    board[0][c].y = GetPosFromNormalY(0);
  });
  dropAmount = 0;
  if (halves > 0) CheckDropBoard();
}

// ---------------------------------------------------------------------------
// Commands

int CDoctor::Move(int dx) { return MoveCapsule(&moveBlock, dx, gliding) ? 1 : 0; }

int CDoctor::Turn() { return TurnCapsule(&moveBlock, gliding) ? 1 : 0; }

bool CDoctor::MoveCapsule(_DOCTORCAPSULE* cap, int dx, bool glide) const {
  const int lift = glide ? 1 : 0;
  for (int h = cap->bomb ? 1 : 0; h < 2; h++) {
    const int r = cap->row[h] + lift, c = cap->col[h] + dx;
    if (c < 0 || c >= kDoctorCols || r >= kDoctorRows || Occupied(r, c)) return false;
  }
  for (int h = 0; h < 2; h++) cap->col[h] += dx;
  return true;
}

bool CDoctor::TurnCapsule(_DOCTORCAPSULE* cap, bool glide) const {
  if (cap->bomb) return false;
  // While gliding the capsule is tested in the row it glides into.
  const int lift = glide ? 1 : 0;
  const int o = (cap->orientation + 1) & 3;
  int dr, dc;
  HalfOffset(o, &dr, &dc);
  int row[2] = {cap->row[1] + dr, cap->row[1]};
  int col[2] = {cap->col[1] + dc, cap->col[1]};
  // A half below the floor, or above the top of the bottle, undoes the turn.
  for (int h = 0; h < 2; h++)
    if (row[h] + lift >= kDoctorRows || row[h] < 0) return false;
  // Past a wall: shifted back inside.
  const int lo = std::min(col[0], col[1]), hi = std::max(col[0], col[1]);
  const int shift = lo < 0 ? -lo : hi >= kDoctorCols ? kDoctorCols - 1 - hi : 0;
  col[0] += shift;
  col[1] += shift;
  auto fits = [&](int dx) {
    for (int h = 0; h < 2; h++) {
      const int c = col[h] + dx;
      if (c < 0 || c >= kDoctorCols || Occupied(row[h] + lift, c)) return false;
    }
    return true;
  };
  int dx = 0;
  if (!fits(0)) {
    // Only a lying capsule steps aside, by one column: away from the cell it
    // turned onto when both cells there are free, else the other way.
    if (row[0] != row[1]) return false;
    const int blocked = Occupied(row[0] + lift, col[0]) ? 0 : 1;
    const int away = col[blocked] > col[1 - blocked] ? -1 : 1;
    if (fits(away)) dx = away;
    else if (fits(-away)) dx = -away;
    else return false;
  }
  cap->orientation = o;
  for (int h = 0; h < 2; h++) {
    cap->row[h] = row[h];
    cap->col[h] = col[h] + dx;
  }
  // Half 1 keeps in step with the pivot's glide.
  cap->y[0] = cap->y[1] + kDoctorCell * dr;
  return true;
}

int CDoctor::SetMoveBlock(int command) {
  // The capsule is only in the player's hands while it falls: during a
  // throw, a destroy, a settle or a spawn there is none, and moving the last
  // record would score the cleared cells again.
  if (engineState != kDoctorPlay || throwing || !moveBlock.live) {
    return command == kDocCmdBomb ? (SetBomb(), 1) : 0;
  }
  switch (command) {
    case kDocCmdLeft:
    case kDocCmdRight:
      return Move(command == kDocCmdLeft ? -1 : 1);
    case kDocCmdHardDrop: {
      // A glide under way is finished first: its row was tested free.
      if (gliding) {
        for (int h = moveBlock.bomb ? 1 : 0; h < 2; h++) moveBlock.row[h]++;
        gliding = false;
      }
      int rows = 0;
      while (CollisionCheck()) {
        for (int h = moveBlock.bomb ? 1 : 0; h < 2; h++) moveBlock.row[h]++;
        rows++;
      }
      for (int h = 0; h < 2; h++) moveBlock.y[h] = GetPosFromNormalY(moveBlock.row[h]);
      values.score() += rows;
      fallTimer = static_cast<int>(fallInterval);
      AfterReach(CheckReach());
      return 1;
    }
    case kDocCmdTurn:
      return Turn();
    case kDocCmdBomb:
      SetBomb();
      return 1;
    default:
      return 0;
  }
}

void CDoctor::SetBomb() {
  if (engineState == kDoctorGameOver || engineState == kDoctorCleared) return;
  // One bomb at a time: a second press would spend an item for nothing.
  if (nextBlock.bomb || g_EightItemCnt[2] < 1) return;
  const int link = nextBlock.link;
  nextBlock = {};
  nextBlock.link = link;
  nextBlock.bomb = true;
  nextBlock.code[1] = kDocBomb;
  SpendItem(kItemEightHammer);
}

// ---------------------------------------------------------------------------
// Runs, destroying, support and gravity

int CDoctor::AttackPoints(int cells, int chainStep) {
  return (cells >= kDoctorAttackCells ? 1 : 0) + chainStep * kDoctorAttackPerChain;
}

void CDoctor::Score(int n) {
  int g = 0, h = 0;
  for (int colour = 1; colour <= 6; colour++) {
    if (clearTally[colour] >= 5) g += std::min(clearTally[colour] - 3, 10);
    if (clearTally[colour] > 0) h++;
  }
  const int kindBonus = h == 2 ? 3 : h == 3 ? 6 : h == 4 ? 12 : h == 5 ? 24 : 0;
  const int k = values.combo();
  const int p = k >= 1 ? kComboScoreTable[std::min(k, 23)] : 0;
  values.score() += n * std::clamp(g + kindBonus + p, 1, 999) * 10;
  // Only a versus board builds an attack; a stage has no one to send it to.
  if (RulesVersusStage()) values.attackPending() += AttackPoints(n, k);
  if (k == 0) {
    values.combo() = 1;
    return;
  }
  if (k >= 2) values.Add(kGvComboCount + std::min(k, kComboCountSlots - 1), 1);
  values.Add(kGvComboCount + 1, 1);
  RulesEffect(9, APP_WC, APP_HC, k, 0, 0, 0);
  values.combo() = k + 1;
}

int CDoctor::CheckDestroy(int afterFall) {
  bool mark[kDoctorRows][kDoctorCols] = {};
  auto scan = [&](int lines, int len, auto at) {
    for (int l = 0; l < lines; l++) {
      int start = 0;
      while (start < len) {
        const int colour = Colour(at(l, start)->code);
        int end = start + 1;
        while (end < len && colour != 0 && Colour(at(l, end)->code) == colour) end++;
        if (colour != 0 && end - start >= 4) {
          bool capsule = false;
          for (int i = start; i < end; i++) capsule |= at(l, i)->kind == kDocKindCapsule;
          // Viruses alone never clear: a capsule half has to be part of it.
          if (capsule)
            for (int i = start; i < end; i++) mark[at(l, i)->row][at(l, i)->column] = true;
        }
        start = end;
      }
    }
  };
  scan(kDoctorRows, kDoctorCols, [this](int r, int c) { return &board[r][c]; });
  scan(kDoctorCols, kDoctorRows, [this](int c, int r) { return &board[r][c]; });

  memset(clearTally, 0, sizeof clearTally);
  bool stone[kDoctorRows][kDoctorCols] = {};
  int n = 0;
  for (int r = 0; r < kDoctorRows; r++)
    for (int c = 0; c < kDoctorCols; c++) {
      if (!mark[r][c]) continue;
      n++;
      clearTally[Colour(board[r][c].code)]++;
      // Stones to the right of, below and to the left of a cleared cell break.
      const int nb[3][2] = {{r, c + 1}, {r + 1, c}, {r, c - 1}};
      for (const auto& p : nb)
        if (Inside(p[0], p[1]) && board[p[0]][p[1]].code == kDocStone) stone[p[0]][p[1]] = true;
    }
  for (int r = 0; r < kDoctorRows; r++)
    for (int c = 0; c < kDoctorCols; c++) {
      if (stone[r][c] && !mark[r][c]) {
        mark[r][c] = true;
        n++;
      }
      if (!mark[r][c]) continue;
      board[r][c].phase = kDocPhaseDestroy;
      board[r][c].phaseTimer = 0;
    }
  FixLinks();
  moveBlock.live = false;
  if (n == 0) {
    // The chain is over, after a landing or after the last fall alike: the
    // next capsule's first run must not be paid as a later chain step.
    values.combo() = 0;
    (void)afterFall;
    return 1;
  }
  PlayBoardSound(kSoundClear);
  Score(n);
  OffsetAttack();
  return 2;
}

void CDoctor::FixLinks() {
  for (int r = 0; r < kDoctorRows; r++)
    for (int c = 0; c < kDoctorCols; c++) {
      _DOCTORCELL& e = board[r][c];
      if (e.link == 0) continue;
      bool partner = false;
      const int nb[4][2] = {{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}};
      for (const auto& p : nb)
        partner |= Inside(p[0], p[1]) && board[p[0]][p[1]].link == e.link &&
                   board[p[0]][p[1]].code != kDocEmpty;
      if (!partner) e.link = 0;
    }
}

bool CDoctor::ProcessDestroy() {
  bool waiting = false;
  for (int r = 0; r < kDoctorRows; r++)
    for (int c = 0; c < kDoctorCols; c++) {
      _DOCTORCELL& e = board[r][c];
      if (e.phase != kDocPhaseDestroy) continue;
      if (++e.phaseTimer < kDestroyFrames) waiting = true;
    }
  if (waiting) return false;
  for (int r = 0; r < kDoctorRows; r++)
    for (int c = 0; c < kDoctorCols; c++) {
      _DOCTORCELL& e = board[r][c];
      if (e.phase != kDocPhaseDestroy) continue;
      if (e.hits > 0) {
        // A strong virus takes the hit and stays where it is.
        e.hits--;
        e.shown = e.hits;
        e.phase = kDocPhaseRest;
        e.phaseTimer = 0;
        continue;
      }
      if (e.kind == kDocKindStage && e.code != kDocStone) {
        virusDestroyed++;
        values.v[kGvClearCount] = virusDestroyed;
      }
      ClearCell(r, c);
    }
  FixLinks();
  return true;
}

void CDoctor::CheckDropBoard() {
  bool held[kDoctorRows][kDoctorCols] = {};
  // Repeated until nothing changes: a half held only by its partner beside
  // it is found whichever side of the pair the partner is on.
  for (bool changed = true; changed;) {
    changed = false;
    for (int r = kDoctorRows - 1; r >= 0; r--)
      for (int c = 0; c < kDoctorCols; c++) {
        const _DOCTORCELL& e = board[r][c];
        if (e.code == kDocEmpty || held[r][c]) continue;
        // Stage cells never fall, wherever they were placed.
        bool ok = e.kind == kDocKindStage || r == kDoctorRows - 1 || held[r + 1][c];
        for (int dc = -1; dc <= 1 && !ok; dc += 2) {
          const int pc = c + dc;
          ok = e.link != 0 && pc >= 0 && pc < kDoctorCols && board[r][pc].link == e.link &&
               held[r][pc];
        }
        if (ok) held[r][c] = changed = true;
      }
  }
  for (int r = 0; r < kDoctorRows; r++)
    for (int c = 0; c < kDoctorCols; c++) {
      _DOCTORCELL& e = board[r][c];
      if (e.code == kDocEmpty) continue;
      e.phase = held[r][c] ? kDocPhaseRest : kDocPhaseFall;
    }
}

bool CDoctor::ProcessReach() {
  // Falling cells first find their resting rows, from the bottom up, a
  // linked pair side by side by the shorter of its two falls; then they are
  // drawn moving down to them.
  bool moving = false;
  for (int r = kDoctorRows - 2; r >= 0; r--)
    for (int c = 0; c < kDoctorCols; c++) {
      _DOCTORCELL& e = board[r][c];
      if (e.code == kDocEmpty || e.phase != kDocPhaseFall || e.y != GetPosFromNormalY(r)) continue;
      int cols[2] = {c, -1};
      if (e.link != 0 && c + 1 < kDoctorCols && board[r][c + 1].link == e.link) cols[1] = c + 1;
      else if (e.link != 0 && c > 0 && board[r][c - 1].link == e.link) continue;  // done with c - 1
      int drop = kDoctorRows;
      for (int k : cols) {
        if (k < 0) continue;
        int d = 0;
        while (r + d + 1 < kDoctorRows && board[r + d + 1][k].code == kDocEmpty) d++;
        drop = std::min(drop, d);
      }
      for (int k : cols) {
        if (k < 0) continue;
        if (drop == 0) {
          board[r][k].phase = kDocPhaseRest;
          continue;
        }
        const _DOCTORCELL moved = board[r][k];
        ClearCell(r, k);
        board[r + drop][k] = moved;
        board[r + drop][k].row = r + drop;
      }
    }
  for (int r = 0; r < kDoctorRows; r++)
    for (int c = 0; c < kDoctorCols; c++) {
      _DOCTORCELL& e = board[r][c];
      if (e.code == kDocEmpty || e.phase != kDocPhaseFall) continue;
      const float rest = GetPosFromNormalY(r);
      e.y = std::min(rest, e.y + kFallStep);
      if (e.y >= rest) e.phase = kDocPhaseRest;
      else moving = true;
    }
  return !moving;
}

// ---------------------------------------------------------------------------
// Spawning viruses

bool CDoctor::CheckAttack() {
  int sources[kDoctorMaxSpawn][2];
  int n = 0;
  for (int r = 0; r < kDoctorRows; r++)
    for (int c = 0; c < kDoctorCols; c++) {
      _DOCTORCELL& e = board[r][c];
      if (e.code <= kDocSpawnBase || e.code > kDocSpawnBase + 6) continue;
      if (e.countdown-- <= 1) sources[n][0] = r, sources[n][1] = c, n++;
    }
  int empty[kDoctorMaxSpawn];
  int m = 0;
  for (int r = kDoctorSpawnRow; r < kDoctorRows; r++)
    for (int c = 0; c < kDoctorCols; c++)
      if (board[r][c].code == kDocEmpty) empty[m++] = r * kDoctorCols + c;
  if (n == 0 || m == 0) return false;
  for (int s = 0; s < kShuffleSwaps; s++) {
    const int a = rand() % m;
    const int b = rand() % m;
    std::swap(empty[a], empty[b]);
  }
  spawnCount = std::min(n, m);
  for (int i = 0; i < spawnCount; i++) {
    _DOCTORSPAWN& s = spawn[i];
    s.fromRow = sources[i][0];
    s.fromCol = sources[i][1];
    s.toRow = empty[i] / kDoctorCols;
    s.toCol = empty[i] % kDoctorCols;
    s.x = GetPosFromNormalX(s.fromCol);
    s.y = GetPosFromNormalY(s.fromRow);
    s.colour = Colour(board[s.fromRow][s.fromCol].code);
  }
  engineState = kDoctorSpawn;
  return true;
}

void CDoctor::ProcessSpawn() {
  bool flying = false;
  for (int i = 0; i < spawnCount; i++) {
    _DOCTORSPAWN& s = spawn[i];
    const float tx = GetPosFromNormalX(s.toCol), ty = GetPosFromNormalY(s.toRow);
    s.x += std::clamp(tx - s.x, -static_cast<float>(kFlightStep), static_cast<float>(kFlightStep));
    s.y += std::clamp(ty - s.y, -static_cast<float>(kFlightStep), static_cast<float>(kFlightStep));
    flying |= s.x != tx || s.y != ty;
  }
  if (flying) return;
  for (int i = 0; i < spawnCount; i++) {
    const _DOCTORSPAWN& s = spawn[i];
    ClearCell(s.toRow, s.toCol);
    _DOCTORCELL& e = board[s.toRow][s.toCol];
    e.code = s.colour;
    e.kind = kDocKindStage;
    virusTotal++;
  }
  spawnCount = 0;
  if (boardIndex == 0) RulesSetMissionTarget(0, virusTotal);
  for (int r = 0; r < kDoctorRows; r++)
    for (int c = 0; c < kDoctorCols; c++) {
      _DOCTORCELL& e = board[r][c];
      if (Colour(e.code) != 0 && e.code > kDocSpawnBase && e.countdown < 1) e.countdown = kSpawnCountdown;
    }
  engineState = kDoctorPlay;
  SetThrowState();
}

// ---------------------------------------------------------------------------
// Winning, game over and continue

void CDoctor::SetGameClear() {
  engineState = kDoctorCleared;
  keyDown = false;
  // The match rules see the virus mission met and open the clear window,
  // award the experience and the stars.
  RulesMissionMet();
}

void CDoctor::SetGameOver() {
  engineState = kDoctorGameOver;
  throwing = false;
  moveBlock.live = false;
  keyDown = false;
  endTimer = 0;
  endSweepDone = false;
  RulesGameOver();
}

int CDoctor::VideoContinueGame() {
  // Only a bottle that is over can continue.
  if (engineState != kDoctorGameOver) return 0;
  for (int r = 0; r <= 9; r++)
    for (int c = 0; c < kDoctorCols; c++) {
      _DOCTORCELL& e = board[r][c];
      if (e.code == kDocEmpty || e.kind == kDocKindStage) continue;
      e.phase = kDocPhaseDestroy;
      e.phaseTimer = 0;
      e.hits = 0;
      e.link = 0;
    }
  FixLinks();
  // The capsule and virus sheets, as start-up loads them.
  if (g_Grp) {
    g_Grp->LoadSprite(56, "doctor");
    g_Grp->LoadSprite(55, "b_doctor");
  }
  throwing = false;
  throwFrame = 0;
  moveBlock.live = false;
  keyDown = keyLeft = keyRight = false;
  keyRepeat = 0;
  values.combo() = 0;
  endTimer = 0;
  endSweepDone = false;
  RulesContinue();
  engineState = kDoctorDestroy;
  RulesResetTimer();
  StartJoker(kJokerIdle);
  return 1;
}

// ---------------------------------------------------------------------------
// Messages and effects

// The bomb aside, every action is a capsule command; SetMoveBlock passes
// over the others.
void CDoctor::OnAction(int kind) {
  if (kind == kDocCmdBomb) {
    SetBomb();
    return;
  }
  RestartRepeatOnStep(kind);
  SetMoveBlock(kind);
}

void CDoctor::OnOrientation() {
  jokerX = g_bLandsCape ? kPortraitJokerX + kLandJokerShift : kPortraitJokerX;
  jokerY = g_bLandsCape ? kJokerYLand : kJokerYPortrait;
  boardScale = g_bLandsCape ? 0.8f : 1.0f;
  StartJoker(jokerMotion);
  if (throwing) ComputeThrowPath();
}

void CDoctor::ProcessEffect() { StepEndSweep(); }

// Runs from ProcessEffect because that is the step the match keeps calling
// while the game-over window is open.
void CDoctor::StepEndSweep() {
  if (engineState != kDoctorGameOver || !RulesEndState()) {
    endTimer = 0;
    endSweepDone = false;
    return;
  }
  if (endSweepDone) return;
  if (EndSweepRow() > 0) {
    endTimer++;
    return;
  }
  endSweepDone = true;
  if (boardIndex == 0) RulesShowGameover();
}
