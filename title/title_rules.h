// Title rules that need no drawing: which rule sets can be started, the hit
// boxes of the partner cards, story nodes and the stage grid, story stage
// selection, the versus stage draw and puzzle fit, and the daily reward.
// CTitle calls these; the title tests pin them down without a renderer.
#pragma once
#include <cstdint>

// Story map geometry.
constexpr int kStoryStages = 300;
constexpr int kStoryDrawnStages = 307;  // nodes past 300 are drawn locked
constexpr int kStoryMapTop = 22850;
constexpr int kStoryNodeTop = 22796;
constexpr int kStoryNodeStep = 75;
constexpr int kStoryNodeBox = 104;
constexpr int kStoryScrollMaxLandscape = 22436;
constexpr int kStoryScrollMaxPortrait = 21936;
constexpr int kStoryBgRepeat = 2402;

// Stage grid geometry.
constexpr int kGridStages = 100;
constexpr int kGridColumns = 5;
constexpr int kGridCellW = 116;
constexpr int kGridCellH = 118;
// Left edges of the five columns' block: centred on the screen in both orientations.
constexpr int kGridLeftLandscape = 640 - kGridColumns * kGridCellW / 2;
constexpr int kGridLeftPortrait = 360 - kGridColumns * kGridCellW / 2;
constexpr int kGridScrollMaxLandscape = 1770;
constexpr int kGridScrollMaxPortrait = 1652;
constexpr int kTapSlop = 4;  // a release further than this from the press is a drag

constexpr int kVersusStages = 10;

// Whether a rule set's engine exists, so its buttons can start a match.
// Rule sets are added here as their engines land.
bool IsPuzzleAvailable(int puzzleType);

// Partner p's card box (left, top, width, height; touches are taken strictly
// inside it). False for p out of 0..4.
bool PartnerBox(int p, bool landscape, int* left, int* top, int* w, int* h);
// Partner card under (x, y): 0..4, or -1.
int PartnerAt(int x, int y, bool landscape);

// Story node i (0-based) on screen for map scroll `scroll`.
int StoryNodeX(int i, int appWC);
int StoryNodeY(int i, float scroll);
// The story stage index (0-based) whose node box holds (x, y), or -1.
int StoryNodeAt(int x, int y, float scroll, int appWC);
// Where the story scroll starts so that stage `lastStage` is on screen.
float StoryScrollStart(int lastStage, int appHC, bool landscape);

// What a tap on story stage t (1-based) does.
enum StoryPickKind { kStoryPickNone = 0, kStoryPickStage = 1, kStoryPickOffer = 2 };
struct StoryPick {
  int kind;
  int selectStage;  // record number in "map/story.stg" (1-based)
  int showStage;    // the story position shown, t
};
// Uses g_StoryModePuzzleSet; stages 1..300 only.
StoryPick PickStoryStage(int t);

// Stage-grid stage (1..100) under a released tap, or 0 (outside the grid).
int StageGridAt(int x, int y, float scroll, bool landscape);
// Whether stage-mode stage `stage` of `puzzleType` is open or cleared.
bool IsStageModeOpen(int puzzleType, int stage);
// Grid scroll that shows stage `lastStage`.
float StageGridScrollStart(int lastStage, bool landscape);
// Stage file of a puzzle type's stage mode ("map/tetris_1.stg"...); null for
// type 6 (its stages are built in) and for types out of range.
const char* StageFileOf(int puzzleType);

// Versus stage candidates for the unlocked puzzles `getGame` (index = type);
// writes up to 10 stage numbers into out and returns the count.
int VersusCandidates(const uint8_t* getGame, int* out);
// The player's versus puzzle (0-based) made to fit stage `stage`.
int FitVersusPuzzle(int stage, int vsPuzzle, const uint8_t* getGame);
// Whether the icon of puzzle i (0-based) may be picked on stage `stage`.
bool VersusPuzzleAllowed(int stage, int i, const uint8_t* getGame);
// The opponent's puzzle drawn at the end of the roulette, from r = rand().
int VersusOpponentPuzzle(int stage, int r);
// The versus row has an icon for every rule set, puzzle type i + 1.
constexpr int kVersusPuzzles = 6;
// The box of versus puzzle icon i (0-based); false for i out of range.
bool VersusIconBox(int i, bool landscape, int* x, int* y, int* w, int* h);
// Versus puzzle icon i under (x, y): 0..kVersusPuzzles - 1, or -1.
int VersusIconAt(int x, int y, bool landscape);

// Versus between two people on this machine: the levels' "2 PLAYERS"
// choice. Player 2 picks board 1's rule set in the versus scene (their
// keys step it, a tap on their puzzle icon takes the next one); the
// choice lasts until a level is chosen again.
constexpr int kVersusTwoPlayersButton = 85;
void SetVersusTwoPlayers(bool on);
bool VersusTwoPlayers();
// Player 2's puzzle, 0-based.
int SecondVersusPuzzle();
// Player 2's pick made to fit stage `stage` (the first allowed from it).
int FitSecondVersusPuzzle(int stage, const uint8_t* getGame);
// Steps player 2's pick by `step` (+1 or -1) over the puzzles the stage
// allows; the pick after the step.
int StepSecondVersusPuzzle(int stage, int step, const uint8_t* getGame);
// Player 2's puzzle icon, on the right of the scene, and whether (x, y)
// is on it.
void SecondVersusIconBox(bool landscape, int* x, int* y, int* w, int* h);
bool SecondVersusIconAt(int x, int y, bool landscape);

// Daily reward: when the rewards file does not carry today's date, advances
// g_CurDay, adds the day's gems, saves the rewards file and the items as one
// group and returns true; false (nothing granted) on the same day or when the
// date cannot be stored. Needs g_FileManager.
bool GrantDailyReward();
