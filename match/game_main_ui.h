// CGameMainUI: the match rules singleton. Missions, stars and clear records
// (missions.cpp), fall speed, stage events and classic levels (speed.cpp),
// effects, attack orbs and the damage gauge (attacks.cpp) and the match
// windows (windows.cpp). Engines and CGame reach it through g_MainGameUICtrl.
#pragma once
#include <cstdint>

#include "match/match_globals.h"
#include "match/stage_data.h"

constexpr int kAchieveTitleSize = 80;
constexpr int kEffectRecords = 200;
constexpr int kClassicTableEntries = 110;  // entry 0 unused, 1..100 levels
constexpr int kClassicFinalLevel = 100;
constexpr int kGaugeIcons = 10;
constexpr int kGaugeMaxIcons = 6;
constexpr int kRewardEntries = 10;
constexpr int kWindowButtons = 8;
constexpr int kMissionSlots = 2;

// Effect kinds of the match rules' table.
enum {
  kEffectClearText = 8,
  kEffectComboText = 9,
  kEffectSpecialText = 10,
  kEffectAttack = 11,
  kEffectLevelUp = 18,
  kEffectCutIn = 19,
};

// Window types of Create.
enum {
  kWindowNone = 0,
  kWindowMission = 1,
  kWindowReady = 2,
  kWindowGo = 3,
  kWindowClear = 4,
  kWindowGameOver = 5,
  kWindowWin = 6,
  kWindowLose = 7,
};

// One effect record; kind 0 = free.
struct _EFFECTDATA {
  int32_t kind, step, path, x, y, target, amount, pathLength, frames, source;
};

// A classic level: mission kind and its two parameters.
struct _CLASSICLEVEL {
  int32_t kind, a, b;
};

class CGameMainUI {
 public:
  CGameMainUI();

  // Match start (CGame construction): closes any window, clears the
  // outcome, the effects, the gauges and the tip.
  void Init();

  // ---- Missions, stars and clear records (missions.cpp) ----
  // After each move that changed `v`; 1 when the match was just won or lost
  // through missions. Also runs the stage and classic level bookkeeping.
  int CheckMissionState(_GAMEVALUE* v, int boardIndex);
  bool GetMissionState(_GAMEVALUE* v, int slot);
  // Low 32 bits: current value; high 32 bits: bar length 0..122.
  int64_t GetMissionPlayDisplayInfo(int slot, _GAMEVALUE* v);
  // Low 32 bits: current value; high 32 bits: target.
  int64_t GetMissionPvpInfo(int slot, _GAMEVALUE* v);
  void SetMissionPvpInfo(int slot, _GAMEVALUE* v, int value);
  // True when the match is decided and `boardIndex` is not the winner.
  bool GetEndState(int boardIndex);
  // The player's board is over: adds the game-over buttons (once).
  void SetGameover();
  // A continue: the match is undecided again and the end window is gone.
  void ResetEndState();
  // A board topped out: decides the match and opens the window for it.
  void SetGameOverBoard(int boardIndex);
  int GetStar(_GAMEVALUE* v);
  // Stars for `v`, written into the clear records and saved.
  void SetStar(_GAMEVALUE* v);
  // The condition text for `star` stars ("" for other values); the text
  // lives in this object until the next call.
  const char* MakeStarValue(int star);
  bool isVersusStage() const { return stage.missionKind[0] == 6; }
  bool isRaceStage() const { return stage.missionKind[0] == 6 && stage.missionKind[1] >= 1; }

  // ---- Speed, stage events and classic levels (speed.cpp) ----
  int GetStageModeSpeed(int base, int extra);
  // Each engine's Init: counters reset and the start interval fixed.
  void SetStartValue();
  int GetSpeed(int board);
  bool isDropTime();
  // One new piece (rule set 4: one new row) entered `board`.
  void AddDrop(int board);
  void InitLevel(int puzzleType);
  void SetClassicMode_TetrisLevel();
  void SetClassicMode_PuyoLevel();
  void SetClassicMode_HexaLevel();
  void SetClassicMode_MagicalLevel();
  // Copies the current classic level into mission slot 1.
  void ConvertMissionFiled();
  // Frames per fall step of a rule set at speed level L (no clamping of L
  // beyond the table's own).
  static int LevelSpeed(int puzzleType, int level);

  // ---- Effects, attacks and damage (attacks.cpp) ----
  // Takes the first free record; -1 when all are used.
  int CreateEffect(int kind, int x, int y, int target, int amount, int a, int b, int source);
  void SetAttackEffect(int slot);
  void ProcessEffect();
  void InitEffect();
  void SetDemageValue(int board, int from, int to);
  void DemageBlockProc();
  void DemageValueInit();
  void SetDemageAction(int board);

  // ---- Experience (rewards) ----
  // Experience for a finished stage; true when the level rose.
  bool AddExp(int mode, int stage);
  void GetItemReward(int level);
  void AchieveSet(int index);

  // ---- Windows (windows.cpp) ----
  void Create(int type, int value);
  void Destroy();
  bool isWindow() const { return windowType > 0; }
  int GetState() const { return windowType; }
  bool isStartGame() const { return windowType == 0 || windowType > 7; }
  void ProcessPopUP();
  void DrawPopUP();
  // Each returns 1 when the window took the touch.
  int TouchIn(int x, int y);
  int TouchMove(int x, int y);
  int TouchOut(int x, int y);
  void CreateTip();
  void DestroyTip();
  void DestroyResultButton();
  void LandScapeCtrl();
  // Block sheets of a rule set for a board (slots 11 + 2 x type + 10 x board).
  void LoadBlockImage(int puzzleType, int skin, bool reload, int board);
  // Effects on top of the boards (orbs, banners).
  void DrawEffect();
  // The plain match display around the boards: score, clock, mission
  // progress and pending damage; `opponent` may be null.
  void Draw(_GAMEVALUE* player, _GAMEVALUE* opponent);
  // Continue accounting for classic mode (control 20).
  void SetClassicContinue() { continueUsed = true; }

  // The current stage; engines read it, CGame fills it.
  _STAGEDATA stage = {};

  // Match outcome: -1 undecided, 0 the player, 1 the opponent.
  int32_t winner = -1;
  int32_t expGained = 0;
  int32_t starResult = 0;

  // Speed and events.
  int32_t speedUpCount[2] = {};
  int32_t fallFrames[2] = {};
  int32_t attackCount[2] = {};
  int32_t riseCount[2] = {};
  int32_t eventCount[2][kStageEvents] = {};
  bool riseFirstPending = true, attackFirstPending = true;
  int32_t stageMoves = 0;
  int32_t stageLevelUp = 0;
  int32_t classicLevel = 1;
  int32_t classicProgress = 0;
  int32_t classicLastProgress = 0;
  int32_t classicSpeedLevel = 1;
  int32_t classicProgressSteps = 0;
  _CLASSICLEVEL classicTable[kClassicTableEntries] = {};

  // Effects and damage gauges.
  _EFFECTDATA effect[kEffectRecords] = {};
  int32_t gaugeState[2] = {};
  int32_t gaugeFrom[2] = {};
  int32_t gaugeTo[2] = {};
  float gaugeX[2][kGaugeIcons] = {};

  // Windows.
  int32_t windowType = 0;
  int32_t windowTimer = 0;
  int32_t windowValue = 0;
  bool gameOverShown = false;
  bool newRecord = false;
  bool continueUsed = false;
  bool tipShown = false;
  int32_t tipPage = 0;  // the tip page flag (controls 15, 16)
  int32_t tipPages = 1;
  bool resultButtonsOnlyTitle = false;

  // Rewards of the last AddExp.
  int32_t rewardKind[kRewardEntries] = {};
  int32_t rewardAmount[kRewardEntries] = {};
  int32_t rewardCount = 0;
  int32_t rewardShown = 0;

  // Experience bar: the value shown, the level shown, and the experience
  // added to shownExp per frame while the bar fills.
  float shownExp = 0;
  int shownLevel = 1;
  float expStep = 0;

  // The window's buttons: control id and rectangle; id -1 = free. A touch
  // released on a button sends control message 0 with its id to g_Proc.
  struct WindowButton {
    int id, x, y, w, h;
  };
  WindowButton button[kWindowButtons];
  int pressedButton = -1;
  void AddButton(int id, int x, int y);
  void RemoveButtons(int firstId, int lastId);
  int FindButton(int x, int y) const;

 private:
  // Stage-mode and classic bookkeeping run before the missions are tested.
  void StageLevelProc();
  void ClassicLevelProc(_GAMEVALUE* v);
  // The counter a mission slot reads (bounded), and its target.
  int MissionValue(int slot, _GAMEVALUE* v) const;
  int MissionTarget(int slot) const;
  bool MissionMet(int slot, _GAMEVALUE* v) const;
  // Time limits of stars 3 and 2 in seconds, -1 outside story and stage play.
  void StarLimits(int* three, int* two) const;
  void WindowLayout();
  void ApplyRewards();
  char starText[64] = {};
  int lastMetMask[2] = {-1, -1};  // mission trace: slots met per board
};

extern CGameMainUI* g_MainGameUICtrl;

// Banner texts of the achievements, entry index - 1; unused indexes are empty.
extern const char g_AchieveTitle[kAchievements][kAchieveTitleSize];
