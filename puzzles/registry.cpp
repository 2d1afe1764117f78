// The rows of the rule-set registry. Only this file includes the engines'
// headers; everything else reaches a rule set through its row.
#include "puzzles/registry.h"

#include "puzzles/doctor/doctor.h"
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

constexpr int kHudSheet = 42;  // the common well frame
constexpr int kDropBackSheet = 38, kEightBackSheet = 37, kDoctorBackSheet = 57;

const PuzzleRuleSet kRuleSets[] = {
    // type, name, create, computer, column px, cell px, blocks, well sheet, grid,
    // own sheets, stage file, special kind, its mission, placed cells
    {kPuzzleTetris, "tetris", &Make<CTetris>, true, 40, 40, "b_tetris", kHudSheet, 0, {},
     "map/tetris_1.stg", 8, 7, &TetrisPlacesCell},
    {kPuzzlePuyo, "puyo", nullptr, true, 66, 66, "b_puyo", kHudSheet, -1, {}, "map/puyo_1.stg", 8,
     4, nullptr},
    {kPuzzleHexa, "hexa", nullptr, true, 57, 57, "b_hexa", kHudSheet, 1, {}, "map/hexa_1.stg", 10,
     4, nullptr},
    {kPuzzleMagicDrop, "magicdrop", nullptr, true, 57, 57, "b_magic", kDropBackSheet, -1,
     {{kDropBackSheet, "bg_drop"}, {39, "magic_arrow"}}, "map/magic_1.stg", 11, 4, nullptr},
    {kPuzzleEightEight, "eighteight", nullptr, true, 40, 80, "b_8x8", kEightBackSheet, 2,
     {{kEightBackSheet, "bg_8x8"}, {}}, "map/88_1.stg", 0, 0, nullptr},
    // Capsules draw from the start-up sheets 55 and 56 (reloaded here), not
    // from a block-sheet pair: slot 11 + 2 x 6 would be board 1's tetrominoes.
    {kPuzzleDoctor, "doctor", &Make<CDoctor>, true, 45, 45, nullptr, kDoctorBackSheet, -1,
     {{55, "b_doctor"}, {56, "doctor"}}, nullptr, 0, 0, nullptr},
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

bool IsRuleSetPlayable(int type) {
  const PuzzleRuleSet* r = FindRuleSet(type);
  return r && r->create;
}
