// The builders of MatchSetup with the game's rules for each kind of match,
// their check, and the pending setup that the match process reads when the
// process switch creates it.
#include "match/match_setup.h"

#include <algorithm>

#include "app/process.h"
#include "match/match_globals.h"
#include "puzzles/registry.h"
#include "util/frame_values.h"
#include "media/graphics.h"

namespace {

constexpr int kStoryChapterStages = 10;
constexpr int kStoryBlocks = 5;  // ten-record blocks at the file's start, rule sets 1..5
constexpr int kStoryOpponentStep = 5;  // the story opponent changes every five records

MatchSetup s_pending;
int s_autoPlayBoard = kBoardPlayer;
int s_autoPlayBoard1 = kBoardPlayer;

const _STAGEDATA* RecordOf(const StageTable& stages, int stage) {
  if (!stages.records || stage < 1 || stage > stages.count || stage > kMaxStageRecords) return nullptr;
  return &stages.records[stage - 1];
}

// The opponent the record names; a rule set outside the registry brings no
// board.
void TakeOpponent(MatchSetup* s, const _STAGEDATA* rec) {
  if (!rec) return;
  const int opp = rec->missionKind[0] == kVersusMission ? rec->missionA[0] : 0;
  s->oppType = FindRuleSet(opp) ? opp : 0;
}

// A story chapter with no rule set chosen plays the registry's first one.
int FirstRuleSetType() {
  int count = 0;
  const PuzzleRuleSet* rows = RuleSets(&count);
  return count > 0 ? rows[0].type : 0;
}

bool MadeInCode(int type) {
  const PuzzleRuleSet* r = FindRuleSet(type);
  return r && !r->stageFile && r->builtInStages > 0;
}

bool Fail(std::string* error, const std::string& what) {
  if (error) *error = what;
  return false;
}

std::string Num(int v) { return std::to_string(v); }

}  // namespace

StageTable LoadedStages() { return {g_LoadMapData, g_LoadMapCnt}; }

MatchSetup StageSetup(int type, int stage, const StageTable& stages) {
  MatchSetup s;
  s.mode = kModeStage;
  s.type = type;
  s.stage = stage;
  // Stages made in code have no record here: the table holds another file.
  if (!MadeInCode(type)) TakeOpponent(&s, RecordOf(stages, stage));
  return s;
}

MatchSetup ClassicSetup(int type) {
  MatchSetup s;
  s.mode = kModeClassic;
  s.type = type;
  s.stage = 1;
  return s;
}

MatchSetup VersusSetup(int type, int oppType, int level, int stage, int opponent) {
  MatchSetup s;
  s.mode = kModeVersus;
  s.type = type;
  s.oppType = oppType;
  s.level = level;
  s.stage = stage;
  s.opponent = opponent;
  s.moveMissionToSlot1 = stage != kVersusKeepsMissions;
  return s;
}

int StoryRecord(int position, const uint8_t* chapterTypes, int fallback) {
  if (position > kStoryChapters * kStoryChapterStages) return position;
  if (position < 1) return 0;
  const int chapter = (position - 1) / kStoryChapterStages;
  const int n = (position - 1) % kStoryChapterStages;
  int type = chapterTypes ? chapterTypes[chapter] : 0;
  if (type < 1 || type > kStoryBlocks) type = fallback;
  if (type < 1 || type > kStoryBlocks) type = FirstRuleSetType();
  return kStoryChapterStages * type + n - (kStoryChapterStages - 1);
}

MatchSetup StorySetup(int position, const uint8_t* chapterTypes, const StageTable& stages,
                      int chapterType) {
  MatchSetup s;
  s.mode = kModeStory;
  s.storyPosition = position;
  s.chapterType = chapterType;
  s.stage = StoryRecord(position, chapterTypes, chapterType);
  // The record says which rule set the position plays.
  const _STAGEDATA* rec = RecordOf(stages, s.stage);
  s.type = rec ? rec->puzzleType : chapterType >= 1 ? chapterType : FirstRuleSetType();
  TakeOpponent(&s, rec);
  s.opponent = (s.stage / kStoryOpponentStep) % kPartners;
  return s;
}

MatchSetup NextStageSetup(const MatchSetup& current, const uint8_t* chapterTypes,
                          const StageTable& stages) {
  MatchSetup next;
  if (current.mode == kModeStage) {
    next = StageSetup(current.type, current.stage + 1, stages);
  } else if (current.mode == kModeStory) {
    // A chapter's last stage is record 50 for the fifth rule set: the next
    // position is the one after it on the map, never a jump past the chapters.
    next = StorySetup(current.storyPosition + 1, chapterTypes, stages, current.chapterType);
  } else {
    return next;
  }
  next.board0 = current.board0;
  return next;
}

MatchSetup RetrySetup(const MatchSetup& current) { return current; }

int ValidateMatchSetup(const MatchSetup& s, const StageTable& stages, std::string* error) {
  auto check = [&]() -> bool {
    if (s.mode < kModeStory || s.mode > kModeVersus) return Fail(error, "no match mode");
    if (!FindRuleSet(s.type)) return Fail(error, "no such rule set (" + Num(s.type) + ")");
    if (s.mode != kModeStory && !RuleSetOffers(s.type, s.mode))
      return Fail(error, "rule set " + Num(s.type) + " is not offered in this mode");
    if (s.board0 < kBoardPlayer || s.board0 > kMaxComputerLevel)
      return Fail(error, "the computer's level must be 1.." + Num(kMaxComputerLevel));
    if (s.twoPlayers && s.mode != kModeVersus) return Fail(error, "two players play versus only");
    if (s.board1 < kBoardPlayer || s.board1 > kVersusLevels)
      return Fail(error, "board 1's computer level must be 1.." + Num(kVersusLevels));
    if (s.mode == kModeVersus) {
      if (!FindRuleSet(s.oppType) || !RuleSetOffers(s.oppType, kModeVersus))
        return Fail(error, "no such opponent rule set (" + Num(s.oppType) + ")");
      if (s.level < 1 || s.level > kVersusLevels)
        return Fail(error, "the level must be 1.." + Num(kVersusLevels));
      if (s.stage < 1 || s.stage > kVersusStageCount)
        return Fail(error, "versus stage " + Num(s.stage) + " is not 1.." + Num(kVersusStageCount));
    }
    if (s.mode == kModeStory && (s.storyPosition < 1 || s.storyPosition > kStoryPositions))
      return Fail(error, "story position " + Num(s.storyPosition) + " is not 1.." +
                             Num(kStoryPositions));
    if (s.mode == kModeClassic) return true;
    // A rule set without its engine starts to the match's notice.
    if (s.mode == kModeStage && !IsRuleSetPlayable(s.type)) return true;
    if (s.mode == kModeStage && MadeInCode(s.type)) {
      const int count = FindRuleSet(s.type)->builtInStages;
      if (s.stage < 1 || s.stage > count)
        return Fail(error, "stage " + Num(s.stage) + " is not a stage of rule set " + Num(s.type) +
                               " (it has " + Num(count) + " stages)");
      return true;
    }
    if (stages.count <= 0) return Fail(error, "the stage file is missing or empty");
    const _STAGEDATA* rec = RecordOf(stages, s.stage);
    if (!rec)
      return Fail(error, "stage " + Num(s.mode == kModeStory ? s.storyPosition : s.stage) +
                             " is not in the stage file (it has " + Num(stages.count) + " stages)");
    if (s.mode == kModeStage && rec->puzzleType != s.type)
      return Fail(error, "stage " + Num(s.stage) + " of rule set " + Num(s.type) +
                             " is a record of rule set " + Num(rec->puzzleType));
    return true;
  };
  return check() ? 0 : 2;
}

void PublishMatchSetup(const MatchSetup& s) {
  g_SelectGameMode = s.mode;
  g_SelectGameType = s.type;
  g_SelectStage = s.stage;
  g_ShowStoryStage = s.storyPosition;
  g_OppSelectPlayer = s.opponent;
  if (s.mode == kModeVersus) {
    g_UserSelectPuzzleIdx = s.type - 1;
    g_OppSelectPuzzleIdx = s.oppType - 1;
    g_PvpLevel = s.level;
  }
}

void StartMatch(const MatchSetup& setup) {
  s_pending = setup;
  // The run's --autoplay reaches matches the title starts too.
  if (s_pending.board0 == kBoardPlayer) s_pending.board0 = s_autoPlayBoard;
  if (s_pending.twoPlayers && s_pending.board1 == kBoardPlayer) s_pending.board1 = s_autoPlayBoard1;
  PublishMatchSetup(s_pending);
  SetProcess(kProcGame);
}

const MatchSetup& PendingMatchSetup() { return s_pending; }

namespace {

// Versus levels 1..4 (EASY, NORMAL, HARD, EXPERT), the whole ladder in one
// place: strength and think interval (levels 1..3 as given; a rule set's
// own intervals replace these), then what sets the levels apart where that
// leaves them close: the chance in percent of a deliberate worse placement
// and the frames a new plan waits. EXPERT has settings of its own.
// Measured against the reference below (build/balance versus, pooled over
// the six player rule sets) it wins about 82 / 86 / 56 / 17 % of the
// matches: the strength steps set NORMAL, HARD and EXPERT apart, but EASY
// is no easier than NORMAL once each rule set's EASY is made even with the
// others' (the magic-drop and hexa players die on their own at strength 1).
constexpr ComputerSettings kVersusLevelTable[kVersusLevels] = {
    {1, 40, 50, 60}, {1, 30, 15, 15}, {2, 25, 4, 4}, {3, 12, 0, 0}};
// The reference player a versus run measures every level against: HARD's
// strength and pace without its mistakes, three quarters of a second slower
// to react. At EXPERT's strength it beat EASY and NORMAL nine times in ten
// alike and HARD seven; at HARD's it beats EASY and NORMAL about four times
// in five, HARD half the time and EXPERT seldom.
constexpr ComputerSettings kReferenceComputer = {2, 25, 0, 45};

// A rule set's handicap on top of a level's settings.
ComputerSettings WithHandicap(ComputerSettings s, int l, const PuzzleRuleSet* row) {
  if (!row) return s;
  const VersusHandicap& h = row->versusHandicap[l];
  s.mistakePercent = std::clamp(s.mistakePercent + h.mistakePercent, 0, 100);
  s.reactionFrames = std::max(0, s.reactionFrames + h.reactionFrames);
  // The given levels keep their strength and interval.
  if (l < kMaxComputerLevel) return s;
  s.aiLevel = std::clamp(s.aiLevel + h.strength, 0, kMaxComputerLevel);
  s.aiInterval = std::max(1, s.aiInterval * (100 + h.slowerPercent) / 100);
  return s;
}

// HARD's interval of the rule set scales the given one: EXPERT's and the
// reference's pace follow the rule set's own.
int ScaledInterval(int interval, const PuzzleRuleSet* row) {
  const int hard = kMaxComputerLevel - 1;
  if (!row || row->versusAiInterval[hard] <= 0) return interval;
  return std::max(1, row->versusAiInterval[hard] * interval / kVersusLevelTable[hard].aiInterval);
}

// The ladder before any rule set's handicap.
ComputerSettings LevelComputer(int l, const PuzzleRuleSet* row) {
  ComputerSettings s = kVersusLevelTable[l];
  if (l < kMaxComputerLevel) {
    if (row && row->versusAiInterval[l] > 0) s.aiInterval = row->versusAiInterval[l];
  } else {
    s.aiInterval = ScaledInterval(s.aiInterval, row);
  }
  return s;
}

}  // namespace

ComputerSettings VersusComputer(int level, int type) {
  const PuzzleRuleSet* row = FindRuleSet(type);
  const int l = std::clamp(level, 1, kVersusLevels) - 1;
  return WithHandicap(LevelComputer(l, row), l, row);
}

ComputerSettings ReferenceComputer(int type) {
  const PuzzleRuleSet* row = FindRuleSet(type);
  ComputerSettings s = kReferenceComputer;
  s.aiInterval = ScaledInterval(s.aiInterval, row);
  return WithHandicap(s, kVersusLevels - 1, row);
}

namespace {

// A new player's stand-in per rule set 1..6 (the last row for any other):
// strength, think interval, careless placements in percent, frames of
// pause before a plan's first step. Measured with the balance tool's stage
// tables: the magic drop loses its stages to the rising rows, so its
// stand-in thinks at its versus pace and pauses instead of blundering (one
// careless pull in thirty already sinks its early stages); the 8x8 board
// has no clock, so only careless placements make its stand-in weaker.
constexpr ComputerSettings kNewPlayerTable[] = {
    {1, 40, 0, 4}, {1, 40, 0, 4}, {1, 40, 0, 4}, {1, 20, 0, 25}, {1, 40, 10, 15}, {1, 40, 2, 0},
    {1, 40, 5, 5}};
constexpr int kNewPlayerRows = static_cast<int>(sizeof kNewPlayerTable / sizeof kNewPlayerTable[0]);

}  // namespace

ComputerSettings NewPlayerComputer(int type) {
  return kNewPlayerTable[type >= 1 && type < kNewPlayerRows ? type - 1 : kNewPlayerRows - 1];
}

void SetAutoPlayBoard(int board0) {
  s_autoPlayBoard = board0 < kBoardPlayer || board0 > kMaxComputerLevel ? kBoardPlayer : board0;
}

int AutoPlayBoard() { return s_autoPlayBoard; }

void SetAutoPlayBoard1(int board1) {
  s_autoPlayBoard1 = board1 < kBoardPlayer || board1 > kVersusLevels ? kBoardPlayer : board1;
}

int AutoPlayBoard1() { return s_autoPlayBoard1; }

namespace {

class CMatchLauncher : public IProcess {
 public:
  explicit CMatchLauncher(void (*start)()) : start(start) {}
  void Draw() override {
    if (g_Grp) g_Grp->FillRect(0, 0, APP_WIDTH, APP_HEIGHT, 0, 0, 0, 255);
  }
  void Process() override {
    if (started) return;
    started = true;
    if (start) start();
  }
  void Init() override {}
  void Free() override {}
  int BackKey() override { return 1; }
  void TouchIn(int, int, int) override {}
  void TouchOut(int, int, int) override {}
  void TouchMove(int, int, int) override {}
  int SendMess(int, int, int, int) override { return 0; }

 private:
  void (*start)();
  bool started = false;
};

}  // namespace

IProcess* NewMatchLauncher(void (*start)()) { return new CMatchLauncher(start); }
