// The sixfold command line: parsing and the help text. Bad values are
// reported with a message and make the host exit with code 2.
#pragma once
#include <string>
#include <vector>

struct ScreenshotRequest {
  long frame;
  std::string file;
};

// --start: the match to begin after the logo instead of the title.
struct StartOption {
  int mode = 0;       // 0 none; else kModeStory, kModeStage, kModeClassic, kModeVersus
  int type = 1;       // puzzle type (versus: the player's)
  int oppType = 1;    // versus: the opponent's puzzle type
  int level = 1;      // versus difficulty 1..3
  int stage = 1;      // 1-based stage (story: the story position)
  int chapterType = 0;  // story: the chapter's rule set when none is chosen
  bool twoPlayers = false;  // versus2: board 1 is a second player's
};

struct HostOptions {
  bool portrait = false, landscape = false;
  int width = 0, height = 0;  // --size; 0 = default for the orientation
  bool fullscreen = false;
  std::string dataDir;  // empty = the default
  std::string assets;   // empty = the default
  bool headless = false;
  bool realTime = false;
  long frames = -1;  // -1 = until the window closes
  std::string script;
  std::string replay;  // --replay FILE: plays a recorded match
  int replayMove = -1;  // --replay-move K: starts it held at board 0's K-th move
  std::vector<ScreenshotRequest> screenshots;
  bool seedSet = false;
  unsigned seed = 0;
  bool trace = false;
  std::string traceFile;  // empty = stdout
  bool stats = false;     // --stats: frame figures on screen and in the trace
  int fps = 60;
  StartOption start;
  bool autoplay = false;
  int autoplayLevel = 0;  // --autoplay=N: the computer's level 1..3; 0 = the stage's
  bool autoplay1 = false;  // --autoplay1[=N]: a computer plays board 1 of a two-player match
  int autoplay1Level = 0;  // its level 1..4; 0 = the match's versus level
  bool help = false, version = false;
};

// 0 when the options are good; 2 with a message in *error otherwise.
int ParseCommandLine(int argc, const char* const* argv, HostOptions* out, std::string* error);
const char* UsageText();
// The data directory when --data-dir is not given: $XDG_DATA_HOME/sixfold,
// else ~/.local/share/sixfold; empty when there is no absolute home.
std::string DefaultDataDir();
