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

const PuzzleRuleSet kRuleSets[] = {
    // type, name, create, computer, column px, cell px, blocks, well sheet, grid,
    // own sheets, stage file, special kind, its mission, placed cells, clear unit,
    // stages made in code, modes, compact opponent, buttons in gestures, soft drop
    // acts, versus think intervals
    {kPuzzleTetris, "tetris", &Make<CTetris>, true, 40, 40, "b_tetris", kHudSheet, 0, {},
     "map/tetris_1.stg", 8, 7, &TetrisPlacesCell, "line", 0, kAllModes, false, false, false, {}},
    {kPuzzlePuyo, "puyo", &Make<CPuyo>, true, 66, 66, "b_puyo", kHudSheet, -1, {}, "map/puyo_1.stg",
     kPuyoTarget, 4, &PuyoPlacesCell, "block", 0, kAllModes, false, false, false, {}},
    {kPuzzleHexa, "hexa", &Make<CHexa>, true, 57, 57, "b_hexa", kHudSheet, 1, {}, "map/hexa_1.stg",
     kHexaTargetKind, 4, &HexaPlacesCell, "block", 0, kAllModes, false, false, false, {}},
    {kPuzzleMagicDrop, "magicdrop", &Make<CMagicDrop>, true, 57, 57, "b_magic", kDropBackSheet, -1,
     {{kDropBackSheet, "bg_drop"}, {39, "magic_arrow"}}, "map/magic_1.stg", 11, 4, nullptr, "block", 0, kAllModes,
     false, false, true, {20, 20, 16}},
    {kPuzzleEightEight, "eighteight", &Make<CEightEight>, true, 40, 80, "b_8x8", kEightBackSheet, 2,
     {{kEightBackSheet, "bg_8x8"}, {}}, "map/88_1.stg", 0, 0, &EightPlacesCell, "line", 0, kAllModes, true, true, false, {}},
    // Capsules draw from the start-up sheets 55 and 56 (reloaded here), not
    // from a block-sheet pair: slot 11 + 2 x 6 would be board 1's tetrominoes.
    // Its stages are made in code from the bottle's tables, so no stage file.
    {kPuzzleDoctor, "doctor", &Make<CDoctor>, true, 45, 45, nullptr, kDoctorBackSheet, -1,
     {{kSheetDoctorBlocks, "b_doctor"}, {kSheetDoctor, "doctor"}}, nullptr, 0, 0, nullptr, "block", kDoctorStages,
     RuleSetMode(2), false, false, false, {}},
};
constexpr int kRuleSetCount = sizeof kRuleSets / sizeof kRuleSets[0];

}  // namespace

const PuzzleRuleSet* FindRuleSet(int type) {
  for (const PuzzleRuleSet& r : kRuleSets)
    if (r.type == type) return &r;
  return nullptr;
}

const PuzzleRuleSet* RuleSets(int* count) {
  if (count) *count = kRuleSetCount;
  return kRuleSets;
}

CPuzzleProcess* CreatePuzzleEngine(int type) {
  const PuzzleRuleSet* r = FindRuleSet(type);
  return r && r->create ? r->create() : nullptr;
}

bool RuleSetOffers(int type, int mode) {
  const PuzzleRuleSet* r = FindRuleSet(type);
  return r && mode >= 0 && mode < 32 && (r->modes & RuleSetMode(mode)) != 0;
}

bool IsRuleSetPlayable(int type) {
  const PuzzleRuleSet* r = FindRuleSet(type);
  return r && r->create;
}
