// CGameMainUI: the match rules singleton (g_MainGameUICtrl): missions, speed,
// attacks, rewards, the display and the windows, one file each (missions.cpp,
// speed.cpp, attacks.cpp, rewards.cpp, display.cpp, windows.cpp). CGame calls
// it directly; engines only through the contract's Rules* helpers.
#pragma once
#include <cstdint>

#include "app/process.h"
#include "util/frame_values.h"
#include "match/match_globals.h"
#include "match/stage_data.h"
#include "ui/key_focus.h"
#include "ui/ui_ctrl.h"

constexpr int kAchieveTitleSize = 80;
constexpr int kEffectRecords = 200;
constexpr int kClassicTableEntries = 110;  // entry 0 unused, 1..100 levels
constexpr int kClassicFinalLevel = 100;
constexpr int kGaugeIcons = 10;
constexpr int kGaugeMaxIcons = 6;
constexpr int kRewardEntries = 10;
constexpr int kMissionSlots = 2;
constexpr int kBackDecorations = 11;  // frames 0..10 of the decoration sheet
constexpr int kReadyFrames = 85;
constexpr int kGoFrames = 61;
constexpr int kRewardShowFrames = 2 * FIXFRAME;
// Result sequence steps, held in windowTimer while they run.
constexpr int kResultExpFrame = 30;
constexpr int kResultRewardFrame = 31;
constexpr int kResultButtonsFrame = 32;
constexpr int kResultEndFrame = 101;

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

  // ---- Experience, rewards and achievements (rewards.cpp) ----
  // Experience for a finished stage; true when the level rose.
  bool AddExp(int mode, int stage);
  void GetItemReward(int level);
  void AchieveSet(int index);
  // Applies reward entry `index` of the last AddExp (entry 0, the
  // experience, is already counted).
  void ApplyReward(int index);
  // Applies every entry not yet applied and saves: a result sequence cut
  // short (the player left through the pause menu) still pays in full.
  void FlushRewards();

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
  bool HasButton(int id) const { return windowCtrl.GetSlotIndex(id) >= 0; }
  // Keys on the open window's buttons (start first on the mission popup);
  // true when taken. The owner draws the frame while the window is on top.
  bool KeyDown(const char* name);
  void DrawKeyFocus() const;
  // Tip page of the mission popup: the demonstration and text for a kind.
  void DrawTipPopup(int puzzleType, int kind);
  // The mission kind shown on tip page `page` (a special-colour mission
  // counts as kind 7).
  int TipKind(int page) const;
  // The mission popup's title: "STAGE 2-3" for a chapter lesson of the story.
  void MissionStageTitle(char* out, size_t size) const;

  // ---- Display around the boards (display.cpp) ----
  // Block sheets of a rule set for a board (slots 11 + 2 x type + 10 x board).
  void LoadBlockImage(int puzzleType, int skin, bool reload, int board);
  // Effects on top of the boards (banners, orbs, cut-ins).
  void DrawEffect();
  // Everything around the boards, drawn before them: background, frames,
  // portraits, items, missions, score, clock and gauges; `opponent` may be
  // null.
  void Draw(_GAMEVALUE* player, _GAMEVALUE* opponent);
  void DrawBackGround();
  void DrawMissionBoard(_GAMEVALUE* v);   // portrait
  void DrawMissionBoard2(_GAMEVALUE* v);  // landscape
  // `sideBoard`: the board whose plate it is side by side (-1 otherwise).
  void DrawVsMissionBoard(_GAMEVALUE* player, _GAMEVALUE* opponent, int sideBoard = -1);
  void DrawAttackCount(_GAMEVALUE* player, _GAMEVALUE* opponent);
  // The user panel of the menus: level, experience bar and gems.
  void DrawUserInfo(int dx, int dy);
  void DrawUserInfoSmall(int dx, int dy);
  // Well rectangle of `board` playing `puzzleType` (top left and scale);
  // false for a board this display does not frame.
  static bool WellRect(int puzzleType, int board, float* x, float* y, float* scale);
  // Boards side by side (SideBySideBoards): each board's landscape layout
  // is drawn through a view into its half of the screen, at one scale for
  // both. The view of `board` (false when the boards are not side by side);
  // BeginSideView sets it on g_Grp, EndSideView takes it off.
  static bool SideView(int board, float* scale, float* dx, float* dy);
  static void BeginSideView(int board, float shiftY = 0);
  // A point of the screen in `board`'s own layout pixels (what its engine
  // takes for a touch) side by side; unchanged otherwise.
  static void SideToLayout(int board, float x, float y, float* lx, float* ly);
  static void EndSideView();
  // The panels of `board` side by side, in screen pixels: its board (well,
  // queue, hold), counters, mission, damage gauge, items (when `type` shows
  // any) and portrait. Returns how many were written (at most `cap`).
  struct SidePanel {
    const char* name;
    float x, y, w, h;
  };
  static int SideBySidePanels(int board, int type, SidePanel* out, int cap);
  // Where an attack orb of `h` pixels' worth leaves board `source` and
  // lands on board `target` side by side, in screen pixels; false when the
  // boards are not side by side.
  static bool SideOrbEnds(int source, int target, int h, int* sx, int* sy, int* ex, int* ey);
  // The first `len` px of a tl-pivot bar frame `h` px high, scaled, with
  // its top left at (x, y); nothing for a length of 0.
  static void DrawBar(int slot, int frame, float x, float y, int len, int h, float sx, float sy,
                      int alpha = 255);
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
  int32_t rewardApplied = 0;  // entries below this one are paid

  // Experience bar: the value shown, the level shown, and the experience
  // added to shownExp per frame while the bar fills.
  float shownExp = 0;
  int shownLevel = 1;
  float expStep = 0;

  // Result sequence: frames the current reward entry has been shown, and
  // whether the level-up sound of each step was played.
  int32_t rewardTimer = 0;
  int32_t shownScore = 0;  // the player's score as last drawn
  bool gaugeSoundOn = false;

  // Background decorations: the frame clock of the drifting layers, and per
  // popping layer its wait, its age while shown and where it shows.
  int32_t backFrame = 0;
  int32_t decoWait[kBackDecorations] = {};
  int32_t decoAge[kBackDecorations] = {};
  float decoX[kBackDecorations] = {}, decoY[kBackDecorations] = {};

  // The window's buttons (ids 11 to 20). A click sends control message 0
  // with the id to g_Proc.
  CUICtrl windowCtrl;
  CKeyFocus keyFocus;  // over the window's buttons
  void AddButton(int id, int x, int y);
  void RemoveButtons(int firstId, int lastId);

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
  void ResultProc();
  void ResultButtons();
  void SendEventLog();
  void DrawResult();
  void DrawGameOver();
  void DrawMissionPopup();
  void DrawMissionSlot(int slot, _GAMEVALUE* v, float x, float y, bool withBar);
  void DrawPortraits();
  void DrawItems(int board = 0);
  // One board's panels side by side, under its view; the gauge and the
  // attack bar of one board.
  void DrawSideBoard(int board, _GAMEVALUE* v, _GAMEVALUE* other);
  void DrawSideGauge(int board, const _GAMEVALUE* v);
  void DrawAttackBar(const _GAMEVALUE* v, bool wide);
  void DrawScore(_GAMEVALUE* v);
  char starText[64] = {};
  int lastMetMask[2] = {-1, -1};  // mission trace: slots met per board
};

extern CGameMainUI* g_MainGameUICtrl;

// Banner texts of the achievements, entry index - 1; unused indexes are empty.
extern const char g_AchieveTitle[kAchievements][kAchieveTitleSize];
