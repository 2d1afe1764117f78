// The command line's match (--start): loads the stage file the request
// names, builds its setup, and after the logo starts that match instead of
// the title. Also the host's key hook.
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

// The stage file of the request into g_LoadMapData; rule sets whose stages
// are made in code only count them.
void Load(const MatchStartRequest& r) {
  // A rule set without its engine starts to the match's "not available"
  // notice, whether or not its stage file exists yet.
  if (r.mode == kModeStage && !IsRuleSetPlayable(r.type)) {
    g_LoadMapCnt = 0;
    return;
  }
  const char* file = FileOf(r);
  if (!file) {
    const PuzzleRuleSet* rules = FindRuleSet(r.type);
    g_LoadMapCnt = r.mode == kModeStage && rules ? rules->builtInStages : 0;
    return;
  }
  CPuzzleDataCtrl local;
  CPuzzleDataCtrl* ctrl = g_PuzzleDataCtrl ? g_PuzzleDataCtrl : &local;
  g_LoadMapCnt = ctrl->LoadPuzzleData(g_LoadMapData, file);
}

// The match the command line asked for, started by the launcher after the
// logo's switch.
void StartRequestedMatch() {
  std::string error;
  MatchSetup setup;
  if (BuildMatchStart(s_request, &setup, &error) != 0) {
    Trace("error", "\"what\": \"--start: %s\"", error.c_str());
    fprintf(stderr, "sixfold: --start: %s\n", error.c_str());
    SetProcess(kProcTitle);
    return;
  }
  // The next music variant, as the title's menus choose one per start.
  g_SoundLoadPt = (g_SoundLoadPt + 1) % 5;
  StartMatch(setup);
}

IProcess* LaunchFactory(int state) {
  SetProcessFactory(nullptr);  // only the first switch is ours
  if (state == kProcTitle && s_armed) {
    s_armed = false;
    return NewMatchLauncher(&StartRequestedMatch);
  }
  return CreateProcessFor(state);
}

}  // namespace

int BuildMatchStart(const MatchStartRequest& r, MatchSetup* out, std::string* error) {
  if (r.mode < kModeStory || r.mode > kModeVersus) {
    *error = "no match mode";
    return 2;
  }
  Load(r);
  const StageTable stages = LoadedStages();
  MatchSetup setup;
  switch (r.mode) {
    case kModeStage: setup = StageSetup(r.type, r.stage, stages); break;
    case kModeClassic: setup = ClassicSetup(r.type); break;
    // The command line's opponent is the character of the opponent's rule set.
    // The capsules have no character of their own: a sixth one would be a
    // setup no replay could read back, so the characters wrap round.
    case kModeVersus:
      setup = VersusSetup(r.type, r.oppType, r.level, r.stage, (r.oppType - 1) % kPartners);
      setup.twoPlayers = r.twoPlayers;
      break;
    default: setup = StorySetup(r.stage, g_StoryModePuzzleSet, stages, r.chapterType); break;
  }
  const int rc = ValidateMatchSetup(setup, stages, error);
  if (rc != 0) {
    if (const char* file = FileOf(r)) *error += std::string(" (") + file + ")";
    return rc;
  }
  *out = setup;
  return 0;
}

int CheckMatchStart(const MatchStartRequest& r, std::string* error) {
  MatchSetup unused;
  return BuildMatchStart(r, &unused, error);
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
