// CGame: the match process (state 4). It builds the puzzle engines of one
// match (board 0 the player, board 1 the computer in versus play), loads the
// stage, lays out the on-screen controls, turns buttons, gestures and keys
// into engine actions, runs the pause menu and relays messages between the
// engines and the match rules (g_MainGameUICtrl).
#pragma once
#include <string>

#include "app/process.h"
#include "match/puzzle_process.h"
#include "match/stage_data.h"
#include "ui/control_layout.h"

class CUICtrl;

constexpr int kContinueGems = 10;

class CGame : public IProcess {
 public:
  CGame();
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

  // Desktop keys and gamepad buttons by SDL key name ("Left", "Space", "Z");
  // they drive the same control actions as the buttons.
  void KeyDown(const char* name);
  void KeyUp(const char* name);

  // Engines by puzzle type; tests install fakes. Null restores the default,
  // the rule-set registry (rule sets not built yet get no engine).
  using EngineFactory = CPuzzleProcess* (*)(int puzzleType);
  static void SetEngineFactory(EngineFactory factory);
  static CPuzzleProcess* CreateEngine(int puzzleType);
  // The match object alive now, null between matches.
  static CGame* Current();

  bool paused = false;
  CUICtrl* controls = nullptr;
  CPuzzleProcess* puzzle[2] = {nullptr, nullptr};
  int touchStart[2][2] = {};
  int touchLast[2][2] = {};
  int touchId[2] = {-1, -1};
  int touchMoved[2] = {-1, -1};
  int dragDir = -1;
  int dragSteps = 0;
  bool softDrop = false;
  bool hardDropDone = false;

  // Held keys of controls 0, 1 and 3 (keyboard and gamepad).
  bool keyHeld[3] = {};
  // The player's rule set has no engine yet: the match shows a notice.
  bool unavailable = false;
  // A reward video was asked for and its end is still to be reported.
  int videoPending = 0;
  // Frames the start window has been open while the computer plays board 0.
  int autoStartTimer = 0;

 private:
  void ControlAction(int kind);
  void Continue();
  void AdvanceStage();
  void LeaveMatch(int nextProcess);
  void ShowBanner();
  bool GestureMode() const;
  bool ButtonHeld(int id) const;
  void SendAction(int kind);
  void GestureTouchIn(int x, int y, int id);
  void GestureTouchMove(int x, int y, int id);
  void GestureTouchOut(int x, int y, int id);
  void RequestRewardVideo();
  void TraceEngines();
  int lastEngineState[2] = {-1, -1};
  bool created = false;
};

// Counts the cells of `stage` that the rule set's engine will place as its
// special kind, and writes the count into the missions that clear them all.
void ApplySpecialBlockCount(_STAGEDATA* stage);

// The command line's match: the globals the title would set, and the stage
// file loaded. 0 when it can start, 2 with a message in *error.
struct MatchStartRequest {
  int mode = 0;  // kMode*
  int type = 1, oppType = 1, level = 1, stage = 1;
  int chapterType = 0;  // story: the chapter's rule set when none is chosen, 0 = tetrominoes
};
int CheckMatchStart(const MatchStartRequest& request, std::string* error);
// Arms the request: the process switch after the logo starts this match
// instead of the title. Done once; later switches are the normal ones.
void ArmMatchStart(const MatchStartRequest& request);
// Sets the match globals and loads the stage file now (the armed request
// does this after start-up, when the save has been read).
int ApplyMatchStart(const MatchStartRequest& request, std::string* error);

// --autoplay: the computer plays board 0 and answers the start window.
extern bool g_AutoPlay;
// The host's key hook: keys go to the match while one runs.
void GameKeyEvent(const char* name, bool down);
