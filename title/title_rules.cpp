// Hit boxes, story and stage selection, the versus draw and the daily reward.
#include "title/title_rules.h"

#include <cmath>

#include "match/match_globals.h"
#include "save/file_manager.h"
#include "puzzles/registry.h"
#include "title/title_globals.h"

// Turns touch positions into cards, map nodes, grid cells and icons, and works out which stage or
// puzzle a choice leads to. Story picks and stage-mode locks read global progress tables, while
// the versus rules are handed the unlock table, which is indexed by puzzle type from 1 although
// versus puzzles count from 0. Between calls this code keeps just the two-player switch and player
// 2's pick, which the fit and step functions move onto a puzzle the stage allows.
bool IsPuzzleAvailable(int puzzleType) { return IsRuleSetPlayable(puzzleType); }

// On false the four outputs stay unwritten, so a caller must check the result or pass a p known to
// be in range.
bool PartnerBox(int p, bool landscape, int* left, int* top, int* w, int* h) {
  if (p < 0 || p >= kPartners) return false;
  if (landscape) {
    static const int kLeft[kPartners] = {60, 294, 528, 762, 996};
    *left = kLeft[p], *top = 190, *w = 217, *h = 280;
    return true;
  }
  // Three cards on the first row, two on the second; the short row sits
  // half a card pitch to the right so both rows share the screen's centre.
  static const int kLeft[kPartners] = {14, 248, 482, 131, 365};
  *left = kLeft[p], *top = p < 3 ? 221 : 551, *w = 220, *h = 280;
  return true;
}

int PartnerAt(int x, int y, bool landscape) {
  for (int p = 0; p < kPartners; ++p) {
    int left, top, w, h;
    PartnerBox(p, landscape, &left, &top, &w, &h);
    if (x > left && x < left + w && y > top && y < top + h) return p;
  }
  return -1;
}

int StoryNodeX(int i, int appWC) {
  // Neighbouring entries, including last to first, differ by one column of 112, so the path winds
  // without a jump when it repeats every eight nodes.
  static const int kColumn[8] = {-3, -2, -1, 0, -1, -2, -3, -4};
  // The second modulo keeps the index in 0..7 for a negative i too: -1 gives 7.
  return appWC + 222 + 112 * kColumn[((i % 8) + 8) % 8];
}

int StoryNodeY(int i, float scroll) {
  return static_cast<int>(scroll) - kStoryNodeStep * i + kStoryMapTop;
}

int StoryNodeAt(int x, int y, float scroll, int appWC) {
  for (int i = 0; i < kStoryStages; ++i) {
    const int top = static_cast<int>(scroll) + kStoryNodeTop - kStoryNodeStep * i;
    // Boxes are 104 high but only 75 apart, so neighbours share some heights; the x test separates
    // them, as their columns lie 112 apart.
    if (y < top || y > top + kStoryNodeBox) continue;
    const int cx = StoryNodeX(i, appWC);
    if (x >= cx - kStoryNodeBox / 2 && x <= cx + kStoryNodeBox / 2) return i;
  }
  return -1;
}

float StoryScrollStart(int lastStage, int appHC, bool landscape) {
  const float maxScroll = landscape ? kStoryScrollMaxLandscape : kStoryScrollMaxPortrait;
  // Puts the node of lastStage 10 above appHC. With appHC 360 and stage 100 the scroll is -15075,
  // and StoryNodeY(99) then gives 350.
  float s = static_cast<float>(appHC + kStoryNodeStep * lastStage - 22935);
  if (s < -maxScroll) s = -maxScroll;
  if (s > 0) s = 0;
  return s;
}

StoryPick PickStoryStage(int t) {
  StoryPick pick = {kStoryPickNone, 0, 0};
  if (t < 1 || t > kStoryStages) return pick;
  // From stage 51 on the record number equals the story position; the first fifty depend on the
  // puzzle chosen for their chapter.
  if (t >= 51) return {kStoryPickStage, t, t};
  const int chapter = (t - 1) / 10, n = (t - 1) % 10;
  const int puzzle = g_StoryModePuzzleSet[chapter];
  if (puzzle == 0) {
    // A later chapter without its puzzle offers one, even past its first
    // stage (a save can hold that); chapter 0 without a partner has no block.
    if (chapter > 0) return {kStoryPickOffer, 0, t};
    return pick;
  }
  if (puzzle > kPartners) return pick;  // no such ten-stage block in the file
  // Puzzle p owns records 10p - 9 to 10p. Stage 12 has n = 1, so with puzzle 3 it plays record 22
  // while 12 is still shown.
  return {kStoryPickStage, 10 * puzzle + n - 9, t};
}

int StageGridAt(int x, int y, float scroll, bool landscape) {
  int left, top, width;
  if (landscape) {
    left = kGridLeftLandscape, top = 129, width = 5;
    if (!(x > left && x <= left + 579 && y >= 130 && y <= 682)) return 0;
  } else {
    left = kGridLeftPortrait, top = 295, width = 5;
    if (!(x > left && x <= 639 && y >= 296 && y <= 994)) return 0;
  }
  const int col = (x - left) / kGridCellW;
  // Floor sends a point above the first row to -1, which is rejected below; a plain cast would
  // round it into row 0. Landscape y 300 at scroll -118 gives 289 / 118, row 2.
  const int row = static_cast<int>(std::floor((y - scroll - top) / kGridCellH));
  if (col < 0 || col >= width || row < 0) return 0;
  const int index = col + row * kGridColumns;
  return index >= 0 && index < kGridStages ? index + 1 : 0;
}

bool IsStageModeOpen(int puzzleType, int stage) {
  if (puzzleType < 1 || puzzleType > kPuzzleTypes || stage < 1 || stage > kGridStages) return false;
  // Each type has its own block and stage is added 1-based, so entry 0 of a block is not read
  // here.
  return g_ClearStageModeStage[(puzzleType - 1) * kStageModeBlock + stage] != 0;
}

float StageGridScrollStart(int lastStage, bool landscape) {
  const float maxScroll = landscape ? kGridScrollMaxLandscape : kGridScrollMaxPortrait;
  if (lastStage < 1) lastStage = 1;
  // Integer division drops the column: stage 23 is in row 4, giving -472. Stage 100 would give
  // -2242 and is held at the limit.
  float s = -static_cast<float>(((lastStage - 1) / kGridColumns) * kGridCellH);
  return s < -maxScroll ? -maxScroll : s;
}

const char* StageFileOf(int puzzleType) {
  const PuzzleRuleSet* rules = FindRuleSet(puzzleType);
  return rules ? rules->stageFile : nullptr;
}

int VersusCandidates(const uint8_t* g, int* out) {
  // Stages 5 to 7 are offered only with type 1 or 5 unlocked, and 8 and 9 only with type 2, 3 or
  // 4. These ranges recur in the fit, allowed and opponent functions, so change them together.
  const bool falling = g[1] || g[5];
  const bool colour = g[2] || g[3] || g[4];
  static const int kAll[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  static const int kFallingOnly[] = {1, 2, 3, 4, 5, 6, 7, 10};
  static const int kOthers[] = {1, 2, 3, 4, 8, 9, 10};
  // Also the list used when nothing is unlocked, so the draw is never empty.
  const int* list = kOthers;
  int n = 7;
  if (falling && colour) list = kAll, n = 10;
  else if (falling) list = kFallingOnly, n = 8;
  for (int i = 0; i < n; ++i) out[i] = list[i];
  return n;
}

int FitVersusPuzzle(int stage, int vsPuzzle, const uint8_t* g) {
  if (stage >= 5 && stage <= 7 && vsPuzzle != 0 && vsPuzzle != 4) {
    // Type 1 wins when both are unlocked; with neither, the pick is returned unchanged.
    if (g[1]) return 0;
    if (g[5]) return 4;
  }
  if ((stage == 8 || stage == 9) && (vsPuzzle == 0 || vsPuzzle == 4)) {
    // Puzzle i is type i + 1, hence the offset: with types 1 and 3 unlocked, puzzle 0 on stage 8
    // becomes 2.
    for (int i = 1; i <= 3; ++i)
      if (g[i + 1]) return i;
  }
  return vsPuzzle;
}

// A rule set that story play never offers has nothing to unlock.
static bool VersusOwned(int type, const uint8_t* g) {
  // The size test must come first, since it keeps a type beyond the unlock table from being read.
  return (type < kGetGameSize && g[type]) || !RuleSetOffers(type, kModeStory);
}

bool VersusPuzzleAllowed(int stage, int i, const uint8_t* g) {
  if (i < 0 || i >= kVersusPuzzles || !VersusOwned(i + 1, g)) return false;
  if (stage >= 5 && stage <= 7 && i != 0 && i != 4) return false;
  if ((stage == 8 || stage == 9) && (i < 1 || i > 3)) return false;
  return true;
}

// Takes no unlock table, so the opponent can draw a puzzle the player does not own.
int VersusOpponentPuzzle(int stage, int r) {
  if (r < 0) r = -r;
  if (stage >= 5 && stage <= 7) return 0;
  if (stage == 8 || stage == 9) return 1 + r % 3;
  return r % kVersusPuzzles;
}

bool VersusIconBox(int i, bool landscape, int* x, int* y, int* w, int* h) {
  if (i < 0 || i >= kVersusPuzzles) return false;
  // Six icons centred on the screen; portrait steps closer to fit its width.
  *x = landscape ? 305 + 120 * i : 53 + 104 * i;
  *y = landscape ? 572 : 1069;
  *w = 92;
  *h = landscape ? 95 : 91;
  return true;
}

int VersusIconAt(int x, int y, bool landscape) {
  for (int i = 0; i < kVersusPuzzles; ++i) {
    int l, t, w, h;
    VersusIconBox(i, landscape, &l, &t, &w, &h);
    // Edges count as hits here, unlike the partner cards; the gaps between icons keep two from
    // matching.
    if (x >= l && x <= l + w && y >= t && y <= t + h) return i;
  }
  return -1;
}

namespace {
bool s_versusTwoPlayers = false;
int s_secondPuzzle = 0;
}  // namespace

void SetVersusTwoPlayers(bool on) { s_versusTwoPlayers = on; }
bool VersusTwoPlayers() { return s_versusTwoPlayers; }
int SecondVersusPuzzle() { return s_secondPuzzle; }

int StepSecondVersusPuzzle(int stage, int step, const uint8_t* getGame) {
  // Stepping back adds kVersusPuzzles - 1, so the modulo never sees a negative number: 0 goes to
  // 5. Only the sign of step matters.
  const int dir = step < 0 ? kVersusPuzzles - 1 : 1;
  int p = s_secondPuzzle;
  // The last try returns to the starting puzzle, so the loop ends, and the pick stays put if
  // nothing is allowed.
  for (int n = 0; n < kVersusPuzzles; ++n) {
    p = (p + dir) % kVersusPuzzles;
    if (VersusPuzzleAllowed(stage, p, getGame)) {
      s_secondPuzzle = p;
      break;
    }
  }
  return s_secondPuzzle;
}

int FitSecondVersusPuzzle(int stage, const uint8_t* getGame) {
  // The range check comes first because the arithmetic below relies on a valid index.
  if (s_secondPuzzle < 0 || s_secondPuzzle >= kVersusPuzzles) s_secondPuzzle = 0;
  if (!VersusPuzzleAllowed(stage, s_secondPuzzle, getGame)) {
    // From the one before, so the step lands on the first allowed from here.
    s_secondPuzzle = (s_secondPuzzle + kVersusPuzzles - 1) % kVersusPuzzles;
    StepSecondVersusPuzzle(stage, 1, getGame);
  }
  return s_secondPuzzle;
}

void SecondVersusIconBox(bool landscape, int* x, int* y, int* w, int* h) {
  // The right-hand puzzle of the scene, drawn at (centre + side, the
  // portraits' row + 150).
  const int cx = landscape ? 640 + 420 : 360 + 220, cy = (landscape ? 300 : 470) + 150;
  *x = cx - 46;
  *y = cy - 46;
  *w = *h = 92;
}

bool SecondVersusIconAt(int x, int y, bool landscape) {
  int l, t, w, h;
  SecondVersusIconBox(landscape, &l, &t, &w, &h);
  return x >= l && x <= l + w && y >= t && y <= t + h;
}

bool GrantDailyReward() {
  // The null test guards the LoadReward call, and a true result from it ends here before any claim
  // is made.
  if (!g_FileManager || g_FileManager->LoadReward()) return false;
  return ClaimRewardDay();
}
