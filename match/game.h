// CGame: the match process (kProcGame). From its MatchSetup it makes the
// boards' engines through the registry (board 1 the opponent, when there is
// one), turns buttons, gestures and keys into engine actions, runs the pause
// menu and relays messages between the engines and the match rules.
#pragma once
#include <string>

#include "app/process.h"
#include "match/match_setup.h"
#include "match/puzzle_process.h"
#include "match/stage_data.h"
#include "ui/control_layout.h"
#include "ui/key_focus.h"

class CUICtrl;

constexpr int kContinueGems = 10;
// The pause menu's buttons, in focus order.
constexpr int kPauseButtons[] = {kCtrlResume, kCtrlRetry, kCtrlControls, kCtrlTitle};
constexpr int kPauseButtonCount = 4;
// Board 1's on-screen buttons in a two-player match: its control ids moved
// up by this much, so both boards' buttons live in one control set.
constexpr int kSecondBoardControls = 64;
// Touches followed at once in a two-player match (each remembers its half).
constexpr int kTouchHalves = 10;

class CGame : public IProcess {
 public:
  // The pending setup (StartMatch), as the process switch creates it.
  CGame();
  explicit CGame(const MatchSetup& setup);
  ~CGame() override;
  void Draw() override;
  void Process() override;
  void Init() override;
  void Free() override;
  int BackKey() override;
  void TouchIn(int x, int y, int id) override;
  void TouchOut(int x, int y, int id) override;
  void TouchMove(int x, int y, int id) override;
  int SendMess(int code, int a, int b, int c) override;

  // The first argument is ignored; `index` is the 0-based stage.
  void LoadStage(int unused, int index);
  void SetController();
  void CreatePause();
  void DestroyPause();
  void DrawPause();
  void KeyStateCheck();
  void DragControl();
  void pvpContinueCheck();
  // The score, stars and window a recording of this match ends with.
  struct ReplayResult ReplayResultNow();

  // Desktop keys and gamepad buttons by SDL key name ("Left", "Space", "Z");
  // they drive the same control actions as the buttons.
  void KeyDown(const char* name);
  void KeyUp(const char* name);
  // The key focus frame of the pause menu or the open window.
  void DrawKeyFocus();

  // Engines by puzzle type; tests install fakes. Null restores the default,
  // the rule-set registry (rule sets not built yet get no engine).
  using EngineFactory = CPuzzleProcess* (*)(int puzzleType);
  static void SetEngineFactory(EngineFactory factory);
  static CPuzzleProcess* CreateEngine(int puzzleType);
  // The match object alive now, null between matches.
  static CGame* Current();

  // What this match is; retry and next stage start from it.
  const MatchSetup setup;
  bool paused = false;
  CUICtrl* controls = nullptr;
  CPuzzleProcess* puzzle[2] = {nullptr, nullptr};
  // One board's held keys of controls 0, 1 and 3 (keyboard and gamepad) and
  // its gestures. Board 1 uses its own only in a two-player match.
  struct BoardInput {
    bool keyHeld[3] = {};
    int touchStart[2][2] = {};
    int touchLast[2][2] = {};
    int touchId[2] = {-1, -1};
    int touchMoved[2] = {-1, -1};
    int dragDir = -1;
    int dragSteps = 0;
    bool softDrop = false;
    bool hardDropDone = false;
  };
  BoardInput input[2];
  // A two-player result is counted once, however its window opens.
  bool winCounted = false;
  // The board whose engine runs its frame now: a drag step it reports
  // belongs to that board.
  int runningBoard = 0;
  // Two-player touches: which half (board) each finger began on.
  int touchHalfId[kTouchHalves] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  int touchHalfBoard[kTouchHalves] = {};
  // The board a touch belongs to: in a two-player landscape match the half
  // it began on (`begin` records it, a move or a lift follows it); board 0
  // otherwise.
  int TouchBoard(int x, int id, bool begin, bool end);
  // Whether board 1 takes a person's input.
  bool SecondPlayer() const;
  // A two-player landscape match: each half of the screen is its board's.
  bool TwoPlayerHalves() const;
  // Board `board`'s engine takes control action `kind` (the sounds and the
  // rule set's checks as board 0's own).
  void BoardAction(int board, int kind);
  // The player's rule set has no engine yet: the match shows a notice.
  bool unavailable = false;
  // A reward video was asked for and its end is still to be reported.
  int videoPending = 0;
  // The computer on board 0 answers the start window (a benchmark may hold
  // it back to measure the window).
  bool autoStart = false;
  // Frames the start window has been open while the computer plays board 0.
  int autoStartTimer = 0;
  // The focus went during the countdown into play: the pause opens when
  // play starts, not over the countdown.
  bool pauseAtPlay = false;
  CKeyFocus pauseFocus;  // over the pause menu's buttons
  // The controls page is open: over the first play of a rule set, or from
  // the pause menu. The match waits under it; a tap or a key closes it.
  bool guideOpen = false;
  bool guideChecked = false;  // the first-play check is made once a match
  bool FirstPlayGuide();  // opens the page at the first play of a rule set; true when it did
  void OpenGuide();
  void CloseGuide();
  int GuideSet() const;  // the player's control set

 private:
  // Construction, in order: the stage, the boards' rule sets, the engines,
  // the sheets, the music and portrait, the computers' levels.
  void SetupStage();
  void SetupBoards();
  void CreateBoards();
  void LoadSheets();
  void LoadMusic();
  void SetupComputerLevels();
  void ControlAction(int kind);
  void Continue();
  void AdvanceStage();
  void CloseMatch();
  void LeaveMatch(int nextProcess);
  void ShowBanner();
  bool GestureMode() const;
  bool ButtonHeld(int id) const;
  void SendAction(int kind);
  // A touch of board 1's half, by phase.
  enum { kTouchBegan, kTouchMoved, kTouchEnded, kTouchCornersOnly };
  void SecondBoardTouch(int phase, int x, int y, int id);
  // Board `board`'s engine takes a touch, read in its own layout.
  void EngineTouch(int board, int phase, int x, int y, int id);
  static void BoardLayoutPoint(int board, int x, int y, int* lx, int* ly);
  // One board's gesture state, board 0's or board 1's.
  BoardInput& Gestures(int board) { return input[board == 1 ? 1 : 0]; }
  void GestureTouchIn(int x, int y, int id, int board = 0);
  void GestureTouchMove(int x, int y, int id, int board = 0);
  void GestureTouchOut(int x, int y, int id, int board = 0);
  // Board `board`'s gesture or button action.
  void SendBoardAction(int board, int kind);
  void RequestRewardVideo();
  void TraceEngines();
  int lastEngineState[2] = {-1, -1};
  bool created = false;
};

// Counts the cells of `stage` that the rule set's engine will place as its
// special kind, and writes the count into the missions that clear them all.
void ApplySpecialBlockCount(_STAGEDATA* stage);

// The command line's match (--start), as it names it. The setup is built
// when the match starts, after the save is read (a story position's record
// depends on the chosen chapters).
struct MatchStartRequest {
  int mode = 0;  // kMode*
  int type = 1, oppType = 1, level = 1, stage = 1;
  int chapterType = 0;  // story: the chapter's rule set when none is chosen, 0 = tetrominoes
  bool twoPlayers = false;  // versus: board 1 is a second player's
};
// Loads the stage file the request needs and builds its setup: 0, or 2 with
// a message in *error (and *out untouched).
int BuildMatchStart(const MatchStartRequest& request, MatchSetup* out, std::string* error);
// The same check without keeping the setup.
int CheckMatchStart(const MatchStartRequest& request, std::string* error);
// Arms the request: the process switch after the logo starts this match
// instead of the title. Done once; later switches are the normal ones.
void ArmMatchStart(const MatchStartRequest& request);

// The host's key hook: keys go to the match while one runs.
void GameKeyEvent(const char* name, bool down);

// Two-player keys: the board a key name drives (0, 1, -1 either), -2 for a
// key neither player has; and the focus key player 2's key stands for over
// a window or a menu (the name itself when none).
int TwoPlayerKeyBoard(const char* name);
const char* TwoPlayerMenuKey(const char* name);

// Two-player matches won by each board this session (the result shows them;
// nothing of it is saved).
int TwoPlayerWins(int board);
void ResetTwoPlayerWins();
// Counts a decided two-player match once; -1 or a repeat is ignored.
void CountTwoPlayerWin(int board);
// Whether the match running now is a two-player one.
bool TwoPlayerMatchRunning();
