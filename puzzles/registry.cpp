// The rows of the rule-set registry. Only this file includes the engines'
// headers; everything else reaches a rule set through its row.
#include "puzzles/registry.h"

#include "media/sheets.h"

#include "puzzles/doctor/doctor.h"
#include "puzzles/eighteight/eighteight.h"
#include "puzzles/hexa/hexa.h"
#include "puzzles/magicdrop/magicdrop.h"
#include "puzzles/puyo/puyo.h"
#include "puzzles/tetris/tetris.h"

// Each engine names its own type (it cannot include the registry).
static_assert(kTetrisType == kPuzzleTetris && kPuyoType == kPuzzlePuyo && kHexaType == kPuzzleHexa &&
                  kMagicDropType == kPuzzleMagicDrop && kEightEightType == kPuzzleEightEight &&
                  kDoctorType == kPuzzleDoctor,
              "an engine's type differs from its registry row");

namespace {

template <class T>
CPuzzleProcess* Make() {
  return new T();
}

// The tetromino well: stage rows start in the hidden rows above it.
bool TetrisPlacesCell(const _STAGECELL& c) {
  const int row = c.row + kTetrisHiddenRows;
  return c.column >= 0 && c.column < kTetrisCols && row >= 0 && row < kTetrisRows;
}

// The 8x8 board: pieces 1..20 and the stone kind, anywhere on the board.
bool EightPlacesCell(const _STAGECELL& c) {
  return c.column >= 0 && c.column < kEightCols && c.row >= 0 && c.row < kEightRows && c.kind >= 1 &&
         c.kind <= kEightShapes;
}

// The hexa well: stage rows start below its hidden rows; row 0 of a stage
// is the top visible row.
bool HexaPlacesCell(const _STAGECELL& c) {
  const int row = c.row + kHexaHiddenRows;
  return c.column >= 0 && c.column < kHexaCols && row >= kHexaHiddenRows && row < kHexaRows;
}

// The chain-pair well: stage rows start two rows down, in the hidden rows.
bool PuyoPlacesCell(const _STAGECELL& c) {
  const int row = c.row + kPuyoHiddenRows;
  return c.column >= 0 && c.column < kPuyoCols && row >= 0 && row < kPuyoRows;
}

constexpr int kHudSheet = 11;  // "main_2": its frame 0 frames the common well
constexpr int kDropBackSheet = 38, kEightBackSheet = 37, kDoctorBackSheet = 57;

// Frames per fall step by speed level (each rule set's formula at FIXFRAME
// 60, in single precision and truncated). The 8x8 pieces and the capsules
// do not fall by the clock: their table is the fastest step throughout.
constexpr SpeedTable kTetrisSpeed = {15, {72, 67, 62, 57, 52, 48, 43, 38, 33, 28, 24, 19, 14, 8, 6}};
constexpr SpeedTable kPuyoSpeed = {15, {120, 113, 107, 100, 94, 88, 81, 75, 68, 62, 55, 49, 43, 36, 30}};
constexpr SpeedTable kHexaSpeed = {15, {108, 102, 96, 91, 85, 79, 74, 68, 63, 57, 51, 46, 40, 35, 29}};
// Magic drop stops at level 10 (330 frames).
constexpr SpeedTable kMagicSpeed = {10, {600, 570, 540, 510, 480, 450, 420, 390, 360, 330}};
constexpr SpeedTable kNoFallSpeed = {15, {6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6}};

// Stage-mode level-ups count moves; classic speed-ups count progress steps.
constexpr LevelUpRule kStageUpCommon = {8, 16, 21}, kStageUpQuick = {8, 11, 11}, kStageUpHexa = {8, 11, 17};
constexpr LevelUpRule kClassicUpCommon = {8, 10, 12}, kClassicUpSlow = {8, 29, 29},
                      kClassicUpHexa = {8, 9, kNoLevelUp};
// A competent player's pace for the classic ramp: the strongest choices at
// six actions a second (about 47 tetrominoes or 40 pairs a minute). Left at
// 0, the falling rule sets' computers would act less than twice a second.
constexpr ClassicComputer kClassicCompetent = {3, 10};

// Gestures: the falling rule sets pull down to drop and tap to rotate; a tap
// in the hold box holds (or takes the rule set's action) first.
constexpr GestureRules kTetrisGestures = {false, kNoControl, kNoControl, kActionHold, kActionRotateBack, kActionRotate};
constexpr GestureRules kFallingGestures = {false, kNoControl, kNoControl, kAction6, kActionRotate, kActionRotate};
// Magic drop pulls blocks down and throws them back up.
constexpr GestureRules kMagicGestures = {false, kActionHardDrop, kAction7, kNoControl, kActionRotate, kActionRotate};
constexpr GestureRules kDraggedGestures = {true, kNoControl, kNoControl, kNoControl, kNoControl, kNoControl};

// The framed wells sit at an offset in their board's area: board 0, board 1,
// board 1 small beside a wide board.
bool FramedWell(int board, bool land, bool compact, const float (&dx)[3], const float (&portraitY)[3],
                const float (&landscapeY)[3], float* x, float* y) {
  if (board != 0 && board != 1) return false;
  const int i = board == 0 ? 0 : compact ? 2 : 1;
  *x += dx[i];
  *y += land ? landscapeY[i] : portraitY[i];
  return true;
}

bool CommonWell(int board, bool land, bool compact, float* x, float* y, float*) {
  return FramedWell(board, land, compact, {142, 152, 154}, {110, 144, 142}, {120, 140, 140}, x, y);
}

bool DoctorWell(int board, bool land, bool compact, float* x, float* y, float*) {
  return FramedWell(board, land, compact, {182, 182, 182}, {160, 160, 160}, {190, 190, 190}, x, y);
}

// The magic-drop wells have places of their own (the engine's layout):
// [landscape][board] = scale, left, top.
bool MagicWell(int board, bool land, bool compact, float* x, float* y, float* scale) {
  if (board != 0 && board != 1) return false;
  static const float kDropWell[2][2][3] = {{{1.0f, 138, 129}, {0.35f, 562, 600}},
                                           {{0.8f, 461, 18}, {0.48f, 1014, 28}}};
  static const float kDropCompact[3] = {0.26f, 582, 100};
  const float* l = compact ? kDropCompact : kDropWell[land ? 1 : 0][board];
  *scale = l[0], *x = l[1], *y = l[2];
  return true;
}

// The board's own layout (the engine's SetScreenInfo): right of the mission
// column in portrait, between the panels in landscape. An 8x8 opponent
// frames itself.
bool EightWell(int board, bool land, bool, float* x, float* y, float* scale) {
  if (board != 0) return false;
  *scale = land ? 0.72f : 0.8f;
  *x = land ? 448 : 166;
  *y = land ? 26 : 330;
  return true;
}

}  // namespace

// Each rule set's tip page and colour icon (puzzles/<rule>/<rule>_tips.cpp).
void DrawTetrisTip(int kind);
void DrawPuyoTip(int kind);
void DrawHexaTip(int kind);
void DrawMagicTip(int kind);
void DrawEightTip(int kind);
void DrawDoctorTip(int kind);
void DrawTetrisColour(int colour, float x, float y, float scale);
void DrawPuyoColour(int colour, float x, float y, float scale);
void DrawHexaColour(int colour, float x, float y, float scale);
void DrawMagicColour(int colour, float x, float y, float scale);
void DrawEightColour(int colour, float x, float y, float scale);
void DrawDoctorColour(int colour, float x, float y, float scale);

namespace {

constexpr int kBuiltInRows = 6;

// One spare row at the end takes a test's rule set.
PuzzleRuleSet ruleSets[kBuiltInRows + 1] = {
    // type, name, create, computer, column px, cell px, blocks, well sheet, grid,
    // own sheets, stage file, special kind, its mission, placed cells, clear unit,
    // stages made in code, modes,
    // speed, classic speed, stage level-up, classic speed-up, classic ladder,
    // start fall, versus fall, stage events, control set, versus-off control,
    // gestures, items, wide board, well, tip, colour icon, special frame, full text,
    // soft drop acts, versus think intervals, versus handicap, classic computer.
    // The handicaps (strength, mistakes, reaction, slower %, per level) were
    // tuned with build/balance on the equal-level pairings (both boards at one
    // level, 20 seeds a cell) and checked against the reference. At levels
    // 1..3 the given strength and interval leave only mistakes and reaction:
    // a strength-1 magic-drop or hexa player dies on its own even without
    // mistakes, so they make none (magic drop reacts at once at EASY); the
    // tetromino player's random placements wreck its stack, so it makes few;
    // a random 8x8 placement strands pieces soon, so its mistakes stay low
    // and it waits instead; a capsule player survives even random placements
    // (three colours clear by chance), so it gives away the most: every
    // placement a mistake at EASY and long waits while its capsule falls.
    // The tetromino EXPERT keeps up better one strength lower and twice as
    // quick.
    {kPuzzleTetris, "tetris", &Make<CTetris>, true, 40, 40, "b_tetris", kHudSheet, 0, {},
     "map/tetris_1.stg", 8, 7, &TetrisPlacesCell, "line", 0, kAllModes,
     &kTetrisSpeed, &kTetrisSpeed, kStageUpCommon, kClassicUpCommon, kLadderTetromino,
     0, 0, false, 1, kNoControl,
     kTetrisGestures, {}, false, &CommonWell, &DrawTetrisTip, &DrawTetrisColour, -1, nullptr,
     false, {}, {{0, -30, 0, 0}, {0, -3, -15, 0}, {0, -4, -4, 0}, {-1, 0, 0, -50}}, kClassicCompetent},
    {kPuzzlePuyo, "puyo", &Make<CPuyo>, true, 66, 66, "b_puyo", kHudSheet, -1, {}, "map/puyo_1.stg",
     kPuyoTarget, 4, &PuyoPlacesCell, "block", 0, kAllModes,
     &kPuyoSpeed, &kPuyoSpeed, kStageUpQuick, kClassicUpSlow, kLadderPairs,
     0, 0, false, 2, kNoControl,
     kFallingGestures, {{kRuleItemPairs, 17}, {}}, false, &CommonWell, &DrawPuyoTip, &DrawPuyoColour, 52, nullptr,
     false, {}, {{0, 25, 0, 0}, {0, 35, 0, 0}, {0, 10, -4, 0}, {0, 0, 0, 100}}, kClassicCompetent},
    {kPuzzleHexa, "hexa", &Make<CHexa>, true, 57, 57, "b_hexa", kHudSheet, 1, {}, "map/hexa_1.stg",
     kHexaTargetKind, 4, &HexaPlacesCell, "block", 0, kAllModes,
     &kHexaSpeed, &kHexaSpeed, kStageUpHexa, kClassicUpHexa, kLadderHexa,
     0, 0, false, 3, kNoControl,
     kFallingGestures, {{kRuleItemHexa, 17}, {}}, false, &CommonWell, &DrawHexaTip, &DrawHexaColour, 51, nullptr,
     false, {}, {{0, -50, 0, 0}, {0, -15, -15, 0}, {0, -4, -4, 0}, {0, 0, 0, -60}}, kClassicCompetent},
    {kPuzzleMagicDrop, "magicdrop", &Make<CMagicDrop>, true, 57, 57, "b_magic", kDropBackSheet, -1,
     {{kDropBackSheet, "bg_drop"}, {39, "magic_arrow"}}, "map/magic_1.stg", 11, 4, nullptr, "block", 0, kAllModes,
     &kMagicSpeed, &kMagicSpeed, kStageUpQuick, kClassicUpSlow, kLadderMagical,
     540, 270, true, 4, kNoControl,
     kMagicGestures, {}, false, &MagicWell, &DrawMagicTip, &DrawMagicColour, -1, nullptr,
     true, {20, 20, 16}, {{0, -45, -60, 0}, {0, -15, -15, 0}, {0, 14, -4, 0}, {0, 25, 0, 0}}, kClassicCompetent},
    // The 8x8 pieces are dragged and its items sit on the buttons; the turn
    // item (control 4) is off in versus play.
    {kPuzzleEightEight, "eighteight", &Make<CEightEight>, true, 40, 80, "b_8x8", kEightBackSheet, 2,
     {{kEightBackSheet, "bg_8x8"}, {}}, "map/88_1.stg", 0, 0, &EightPlacesCell, "line", 0, kAllModes,
     &kNoFallSpeed, &kTetrisSpeed, kStageUpCommon, kClassicUpCommon, kLadderTetromino,
     0, 0, false, 5, kActionRotate,
     kDraggedGestures, {{kRuleItemPieces, 116}, {kRuleItemHammer, 117}}, true, &EightWell, &DrawEightTip,
     &DrawEightColour, -1, "No piece fits any more.", false, {},
     {{0, -25, 120, 0}, {0, 0, 90, 0}, {0, 5, 0, 0}, {}}, kClassicCompetent},
    // Capsules draw from the start-up sheets 55 and 56 (reloaded here), not
    // from a block-sheet pair: slot 11 + 2 x 6 would be board 1's tetrominoes.
    // Its stages are made in code from the bottle's tables, so no stage file.
    {kPuzzleDoctor, "doctor", &Make<CDoctor>, true, 45, 45, nullptr, kDoctorBackSheet, -1,
     {{kSheetDoctorBlocks, "b_doctor"}, {kSheetDoctor, "doctor"}}, nullptr, 0, 0, nullptr, "block", kDoctorStages,
     RuleSetMode(kGameModeStage) | RuleSetMode(kGameModeVersus),
     &kNoFallSpeed, &kTetrisSpeed, kStageUpCommon, kClassicUpCommon, kLadderNone,
     0, 0, false, 6, kNoControl,
     kFallingGestures, {{kRuleItemHammer, 17}, {}}, false, &DoctorWell, &DrawDoctorTip, &DrawDoctorColour, -1,
     "The bottle is full.", false, {}, {{0, 50, 800, 0}, {0, 70, 240, 0}, {0, 58, 60, 0}, {0, 25, 20, 0}}, {}},
    {},
};
int ruleSetCount = kBuiltInRows;

}  // namespace

const PuzzleRuleSet* FindRuleSet(int type) {
  for (int i = 0; i < ruleSetCount; ++i)
    if (ruleSets[i].type == type) return &ruleSets[i];
  return nullptr;
}

const PuzzleRuleSet* RuleSets(int* count) {
  if (count) *count = ruleSetCount;
  return ruleSets;
}

CPuzzleProcess* CreatePuzzleEngine(int type) {
  const PuzzleRuleSet* r = FindRuleSet(type);
  return r && r->create ? r->create() : nullptr;
}

bool RuleSetOffers(int type, int mode) {
  const PuzzleRuleSet* r = FindRuleSet(type);
  return r && mode >= 0 && mode < 32 && (r->modes & RuleSetMode(mode)) != 0;
}

int RuleSetsOffered(int mode, int* out, int cap) {
  int n = 0;
  for (int i = 0; i < ruleSetCount && n < cap; ++i)
    if (RuleSetOffers(ruleSets[i].type, mode)) out[n++] = ruleSets[i].type;
  return n;
}

bool RegisterRuleSetForTest(const PuzzleRuleSet* row) {
  if (!row) {
    ruleSets[kBuiltInRows] = {};
    ruleSetCount = kBuiltInRows;
    return true;
  }
  if (ruleSetCount > kBuiltInRows || row->type <= ruleSets[kBuiltInRows - 1].type) return false;
  ruleSets[kBuiltInRows] = *row;
  ruleSetCount = kBuiltInRows + 1;
  return true;
}

bool IsRuleSetPlayable(int type) {
  const PuzzleRuleSet* r = FindRuleSet(type);
  return r && r->create;
}
