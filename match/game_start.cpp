// The command line's match (--start): checks the request against the stage
// files, and after the logo starts that match instead of the title, with the
// globals set as the title's menus would set them. Also the host's key hook.
#include <cstdio>
#include <string>

#include "app/process.h"
#include "util/frame_values.h"
#include "util/trace.h"
#include "match/game.h"
#include "match/match_globals.h"
#include "puzzles/registry.h"
#include "match/puzzle_data_ctrl.h"
#include "media/graphics.h"

namespace {

constexpr const char* kStoryFile = "map/story.stg";
constexpr const char* kVersusFile = "map/vsmode.stg";

MatchStartRequest s_request;
bool s_armed = false;

const char* FileOf(const MatchStartRequest& r) {
  switch (r.mode) {
    case kModeStage: {
      const PuzzleRuleSet* rules = FindRuleSet(r.type);
      return rules ? rules->stageFile : nullptr;
    }
    case kModeVersus: return kVersusFile;
    case kModeStory: return kStoryFile;
    default: return nullptr;
  }
}

// The story position `t` to its record, as the story map does; a chapter
// whose puzzle is not chosen yet plays `fallback` (the falling tetrominoes
// unless the command line names another).
int StoryRecord(int t, int fallback = 0) {
  if (t >= 51) return t;
  const int chapter = (t - 1) / 10, n = (t - 1) % 10;
  int type = g_StoryModePuzzleSet[chapter];
  if (type < 1 || type > kPuzzleTypes) type = fallback;
  if (type < 1 || type > kPuzzleTypes) type = kPuzzleTetris;
  return 10 * type + n - 9;
}

int Load(const MatchStartRequest& r, std::string* error) {
  // A rule set without its engine starts to the match's "not available"
  // notice, whether or not its stage file exists yet.
  if (r.mode == kModeStage && !IsRuleSetPlayable(r.type)) {
    g_LoadMapCnt = 0;
    return 0;
  }
  const char* file = FileOf(r);
  if (!file) {
    const PuzzleRuleSet* rules = r.mode == kModeStage ? FindRuleSet(r.type) : nullptr;
    g_LoadMapCnt = rules ? rules->builtInStages : 0;
    // Stages made in code are bounded like those of a file.
    if (r.mode == kModeStage && (r.stage < 1 || r.stage > g_LoadMapCnt)) {
      *error = "stage " + std::to_string(r.stage) + " is not a stage of rule set " +
               std::to_string(r.type) + " (it has " + std::to_string(g_LoadMapCnt) + " stages)";
      return 2;
    }
    return 0;
  }
  CPuzzleDataCtrl local;
  CPuzzleDataCtrl* ctrl = g_PuzzleDataCtrl ? g_PuzzleDataCtrl : &local;
  g_LoadMapCnt = ctrl->LoadPuzzleData(g_LoadMapData, file);
  const int record = r.mode == kModeStory ? StoryRecord(r.stage, r.chapterType) : r.stage;
  if (g_LoadMapCnt == 0) {
    *error = std::string("the stage file ") + file + " is missing or empty";
    return 2;
  }
  if (record < 1 || record > g_LoadMapCnt) {
    *error = "stage " + std::to_string(r.stage) + " is not in " + file + " (it has " +
             std::to_string(g_LoadMapCnt) + " stages)";
    return 2;
  }
  return 0;
}

// Stands in for the title for one frame: the logo's switch lands here, and
// the next frame switches to the match (a switch asked for inside Init would
// be overwritten by the switch that is still being carried out).
class CMatchLauncher : public IProcess {
 public:
  void Draw() override {
    if (g_Grp) g_Grp->FillRect(0, 0, APP_WIDTH, APP_HEIGHT, 0, 0, 0, 255);
  }
  void Process() override {
    if (started) return;
    started = true;
    std::string error;
    if (ApplyMatchStart(s_request, &error) != 0) {
      Trace("error", "\"what\": \"--start: %s\"", error.c_str());
      fprintf(stderr, "sixfold: --start: %s\n", error.c_str());
      SetProcess(kProcTitle);
      return;
    }
    SetProcess(kProcGame);
  }
  void Init() override {}
  void Free() override {}
  int BackKey() override { return 1; }
  void TouchIn(int, int, int) override {}
  void TouchOut(int, int, int) override {}
  void TouchMove(int, int, int) override {}
  int SendMess(int, int, int, int) override { return 0; }

 private:
  bool started = false;
};

IProcess* LaunchFactory(int state) {
  SetProcessFactory(nullptr);  // only the first switch is ours
  if (state == kProcTitle && s_armed) {
    s_armed = false;
    return new CMatchLauncher();
  }
  return CreateProcessFor(state);
}

}  // namespace

int CheckMatchStart(const MatchStartRequest& r, std::string* error) {
  if (r.mode < kModeStory || r.mode > kModeVersus) {
    *error = "no match mode";
    return 2;
  }
  return Load(r, error);
}

int ApplyMatchStart(const MatchStartRequest& r, std::string* error) {
  int rc = Load(r, error);
  if (rc != 0) return rc;
  g_SelectGameMode = r.mode;
  g_ShowStoryStage = 0;
  g_OppSelectPlayer = -1;
  g_SoundLoadPt = (g_SoundLoadPt + 1) % 5;
  switch (r.mode) {
    case kModeStage:
      g_SelectGameType = r.type;
      g_SelectStage = r.stage;
      break;
    case kModeClassic:
      g_SelectGameType = r.type;
      g_SelectStage = 1;
      break;
    case kModeVersus:
      g_PvpLevel = r.level;
      g_UserSelectPuzzleIdx = r.type - 1;
      g_OppSelectPuzzleIdx = r.oppType - 1;
      g_OppSelectPlayer = r.oppType - 1;
      g_SelectStage = r.stage;
      g_SelectGameType = r.type;
      break;
    case kModeStory:
      g_SelectStage = StoryRecord(r.stage, r.chapterType);
      g_ShowStoryStage = r.stage;
      g_SelectGameType = g_LoadMapData[g_SelectStage - 1].puzzleType;
      break;
  }
  return 0;
}

void ArmMatchStart(const MatchStartRequest& r) {
  s_request = r;
  s_armed = true;
  SetProcessFactory(LaunchFactory);
}

void GameKeyEvent(const char* name, bool down) {
  CGame* game = CGame::Current();
  if (g_ProcState != kProcGame || !game || g_Proc != game) return;
  if (down) game->KeyDown(name);
  else game->KeyUp(name);
}
