// Replays: a match as its setup, the random seed it started from, what of the
// player's record it reads, and every input it received by match frame. The
// match calls the recorder at its start, each frame and its end; the host
// API notes the inputs; playback feeds them back at the same match frames.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "match/match_setup.h"
#include "profile/profile.h"

enum ReplayEventKind : uint8_t {
  kReplayTouchBegan = 1,
  kReplayTouchMoved,
  kReplayTouchEnded,
  kReplayBack,
  kReplayKey,
  kReplayResize,      // x, y: the surface size in pixels
  kReplayBackground,
  kReplayForeground,
  kReplayFocusLost,
  kReplayEventKinds
};

struct ReplayEvent {
  uint32_t frame = 0;  // match frames run before it came
  uint8_t kind = 0;
  int id = 0;          // touch id
  float x = 0, y = 0;  // touches: design pixels; resize: pixels
  bool down = false;   // keys
  std::string key;     // key name
};

// What of the player's record the match reads while it plays: items to use,
// gems to continue with, the options, the control layout of board 0's rule
// set (both orientations) and whether its controls page was seen.
constexpr int kReplayLayoutEntries = 2 * kControlButtons;
struct ReplayProfile {
  int32_t items[kItemIds] = {};
  int64_t gems = 0;
  uint8_t options[kGameOptions] = {};
  int16_t moveX[kReplayLayoutEntries] = {}, moveY[kReplayLayoutEntries] = {};
  int16_t sizeX[kReplayLayoutEntries] = {}, sizeY[kReplayLayoutEntries] = {};
  // Whether board 0's controls page had been seen: unseen, it opens over the
  // first play and the match waits for it.
  bool controlsSeen = true;
  // The level and experience the result window counts on from, and the
  // block skins the boards are drawn with.
  int32_t level = 1, exp = 0;
  uint8_t skins[kSelectSkins] = {};
};

struct ReplayResult {
  int64_t score = 0;
  int stars = 0;       // the result window's stars, 0 when not cleared
  int winner = -1;     // the match rules' winner, -1 undecided
  int window = 0;      // the window open at the end, 0 none
  uint32_t frames = 0; // match frames played
};

struct Replay {
  std::string version;                 // the game's version that recorded it
  std::vector<std::string> ruleSets;   // rule set names by type, 1 up
  MatchSetup setup;
  uint32_t seed = 0;
  int surfaceW = 0, surfaceH = 0;      // the surface the match started on
  // The frame timer the match started on: the computer players think on its
  // multiples, so a replay started at any other moment plays the same.
  int procTimer = 0;
  ReplayProfile profile;
  ReplayResult result;
  std::vector<ReplayEvent> events;
};

// Bounds a reader holds any file to.
constexpr size_t kMaxReplayBytes = size_t(4) << 20;
constexpr size_t kMaxReplayEvents = 1000000;
constexpr int kRecentReplays = 20;

std::vector<uint8_t> EncodeReplay(const Replay& replay);
// 0, or 2 with a message in *error and *out left as it was.
int DecodeReplay(const uint8_t* data, size_t size, Replay* out, std::string* error);
// Whether this build can play it: the same version and rule set list, a setup
// in range. 0, or 2 with a message.
int CheckReplayFits(const Replay& replay, std::string* error);
// Reads, decodes and checks a file: 0, or 2 with a message.
int LoadReplayFile(const std::string& path, Replay* out, std::string* error);
bool WriteReplayFile(const std::string& path, const Replay& replay, std::string* why);
// The running build's version and rule set list, as a recording names them.
std::vector<std::string> CurrentRuleSetNames();

// ---- the match's hooks -----------------------------------------------------

// At the match's construction: seeds rand() from a recorded value (playback)
// or a fresh one it records (any other match).
void ReplayMatchBegins(const MatchSetup& setup);
// Once per match frame, before the match's work.
void ReplayMatchFrame();
// The match is left (or the host ends mid-match): the recording is kept, a
// playback is over.
void ReplayMatchEnds(const ReplayResult& result);
// An input the match received (the host API calls this).
void ReplayNoteInput(const ReplayEvent& e);
// The surface size the host API last set.
void ReplayNoteSurface(int w, int h);
// The recording in progress, null when none.
const Replay* ReplayInProgress();

// ---- playback --------------------------------------------------------------

// Arms `replay` to be played after the logo in place of the title: its stage
// file is loaded, its setup checked. 0, or 2 with a message.
// `path`, when given, is the file it came from (what SHARE hands over).
int ArmReplay(const Replay& replay, std::string* error, const std::string& path = "");
bool ReplayPlaying();
// A replay was armed: this run plays it and records nothing.
bool ReplayArmed();
// The next recorded input due at the current match frame; false when none.
bool NextReplayInput(ReplayEvent* out);
// The replayed match ended or reached its last recorded frame.
bool ReplayPlaybackOver();
// The replay armed or playing, null when none.
const Replay* ReplayBeingPlayed();
// Starts the armed replay's match again from its first frame (stepping back).
void RestartReplayMatch();
// Match frames played so far in the current match.
uint32_t ReplayMatchFrames();

// ---- stepping by move ----------------------------------------------------

// Board 0's moves landed so far in the current match; 0 without one.
int ReplayMovesLanded();
// One match frame without drawing, as the frame loop runs it (the frame
// timer, the replay's inputs due, the match's step); the app installs it.
void SetReplayFrameStep(void (*step)());
// Rebuilds the replayed match as it stood when board 0's n-th move landed:
// the match starts again and runs its recorded frames headless until the
// count reaches n or the recording ends. Step forward is n + 1, back n - 1.
// Answers the move reached, -1 when no replay plays.
int SeekReplayMove(int n);

// Where the recordings go: <data>/replays/.
std::string ReplayDirectory();
// The best replay kept of a stage (it may not exist).
std::string BestStageReplayPath(int type, int stage);
// Whether a best replay of every stage 1..count of rule set `type` is kept,
// into kept[stage] (one listing of the directory, not a file per stage).
void BestStageReplaysKept(int type, bool* kept, int count);

// ---- watching from a running game ------------------------------------------

// The current screen gives way to `replay`'s match, played from the file's
// inputs with the record held; when it ends, or LeaveWatchedReplay is
// called, the title comes back. Checked first: 0, or 2 with a message and
// nothing changed.
int WatchReplay(const Replay& replay, std::string* error, const std::string& path = "");
int WatchReplayFile(const std::string& path, std::string* error);
// REPLAY in a result or game-over window: the match being played is kept
// as its recording now and watched. 0, or 2 with a message.
int WatchMatchJustPlayed(const ReplayResult& result, std::string* error);
// The file of the replay armed or playing, "" when none or not known.
const std::string& ReplayFilePlayed();
// A replay watched from a running game (not the command line's) is armed.
bool ReplayWatched();
// Back on the replay screen: the title comes back at the frame's end.
void LeaveWatchedReplay();
// A readable file name for a replay to hand to the player ("Sixfold
// tetrominoes stage 12 2027-01-05 0930.rpl"): only letters, digits, spaces,
// dashes and a dot, whatever the file holds; `when` is a Unix time.
std::string ReplayShareName(const Replay& replay, long long when);

// ---- sharing ---------------------------------------------------------------

// How this platform hands a replay file to the player: the desktop copies it
// where the player can find and send it, the browser offers it as a
// download. True when done; `where` gets the line the screen shows (the
// path written, or "Downloaded"), or why it failed.
using ReplayShareFn = bool (*)(const std::string& path, std::string* where);
// Installed by the host at start; null leaves sharing unavailable.
void SetReplayShare(ReplayShareFn share);
bool ReplaySharingAvailable();
bool ShareReplay(const std::string& path, std::string* where);
