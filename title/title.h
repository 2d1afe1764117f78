// CTitle: the title process (state 2). One integer state machine runs the
// start animation, partner choice, main menu and the mode menus as slide-in
// scenes; title.cpp holds the frame work, main_menu.cpp the main menu, exit
// dialog and daily reward, story_menu.cpp partner choice and the story map,
// mode_menus.cpp the stage, classic and versus menus.
#pragma once
#include "app/process.h"
#include "title/title_dialogs.h"
#include "ui/key_focus.h"
#include "ui/ui_ctrl.h"

struct MatchSetup;

namespace engine {
class Sprite;
}

constexpr int kTitleParticles = 200;
constexpr int kTitleAnims = 14;
constexpr int kMapEffects = 12;

// Title states.
enum {
  kTitleStart = 0,
  kTitlePartner = 1,
  kTitleMenuIn = 2,
  kTitleMenu = 3,
  kTitleToStageMenu = 4,
  kTitleStageMenu = 5,
  kTitleStageMenuBack = 6,
  kTitleToStageList = 7,
  kTitleStageList = 8,
  kTitleStageListBack = 9,
  kTitleToClassic = 10,
  kTitleClassic = 11,
  kTitleClassicBack = 12,
  kTitleShop = 14,
  kTitleToStory = 16,
  kTitleStory = 17,
  kTitleStoryBack = 18,
  kTitleToVersus = 19,
  kTitleVersus = 20,
  kTitleVersusBack = 21,
};

// Frame counts of the transitions.
constexpr int kStartFrames = 45;
constexpr int kMenuInFrames = 31;
constexpr int kSlideWait = 31;       // main menu to stage menu
constexpr int kSceneWait = 30;       // the other slide-ins
constexpr int kSlideSteps = 20;
constexpr int kGridSlideSteps = 40;
constexpr int kPartnerInFrames = 30;
constexpr int kSparklePeriod = 80;
constexpr int kSparkleFrames = 30;
constexpr int kVersusCountdownStart = 800;

struct _TITLEPARTICLE {
  int kind;  // 0 free, 1..3
  float x, y;
  int speed;  // 1..10
};

struct _MAPEFFECT {
  int frame;  // -1 free
  int kind;   // storyobj frame
  float x, y;  // map coordinates (scroll added when drawn)
};

class CTitle : public IProcess {
 public:
  CTitle();
  ~CTitle() override;
  void Draw() override;
  void Process() override;
  void Init() override;
  void Free() override;
  int BackKey() override;
  void TouchIn(int x, int y, int id) override;
  void TouchOut(int x, int y, int id) override;
  void TouchMove(int x, int y, int id) override;
  int SendMess(int code, int a, int b, int c) override;

  // Main menu, exit dialog and daily reward (main_menu.cpp).
  void CreateMainMenuButton();
  void DestroyMainMenuButton();
  void SetExitGame();
  void DestroyExitGame();
  void CreateReward();
  void DestroyReward();
  void DrawExitGame();
  void DrawReward();
  void DrawMainMenuScene(float dx, float dy);
  void DrawUserInfo();
  void ProcStart();
  void ProcMainMenuIn();
  void ProcMainMenu();
  // Shop and options (shop_scene.cpp).
  void ProcShop();
  void CreateShopButton();  // opens the shop window
  void CloseShop();
  void DrawShop();
  void OpenOptions();
  bool OptionsOpen() const;
  // Keys and gamepad (title_keys.cpp): the topmost dialog, window or scene
  // takes them; its items take the focus and a press acts as a tap.
  bool KeyDown(const char* name);
  void DrawKeyFocus();
  int FocusOwner() const;  // what takes keys now (kFocus*), kFocusNobody in a slide
  int FocusItems(struct TitleFocusItem* items, int max) const;
  bool FocusRect(const struct TitleFocusItem& item, int* x, int* y, int* w, int* h) const;
  void PressFocusItem(const struct TitleFocusItem& item);
  void ShowFocusItem(const struct TitleFocusItem& item);  // scrolls it into view
  void SyncFocus();  // each frame: a new scene or window starts without focus
  void OnMainMenuControl(int id);
  void ReportAchievements();

  // Partner choice and story mode (story_menu.cpp).
  void ProcSelectPartner();
  void DrawSelectPartner(float dx);
  void CreatePartnerButton();
  void OpenWelcomeText();  // the whole welcome, behind the partner screen's "?"
  void CommitPartner();
  void PickPartner(int p);  // a tap or key on partner card p
  void EnterStoryMode();
  void CrateStoryModeScroll();
  void DestroyStoryModeScroll();
  void ProcSelectStoryMode();
  void ProcStoryMode();
  void ProcBackStoryMode();
  void DrawStoryMode(float dy);
  void DrawStoryScene(float dy);
  void DrawStoryObject(float scroll, float dy);
  void CreateMapEffect();
  void ProcessMapEffect();
  void DrawMapEffect(float scroll, float dy);
  void SelectStoryStage(int t);
  void StartStoryStage();
  // The mission popup opened over the story map.
  bool MissionWindowOpen() const;
  // A short toast line low on the screen, for two seconds.
  void ShowNotice(const char* text);
  void CloseMissionWindow();
  void OpenPuzzleOffer();
  void ProcPuzzleOffer();
  void DrawPuzzleOffer();
  int OfferTouch(int x, int y);
  int PickOffer(int j);  // 1 when offer card j took the tap or key
  void OfferBox(int j, int* left, int* top, int* w, int* h) const;
  float StoryScroll() const;

  // Stage, classic and versus menus (mode_menus.cpp).
  void CreateStageModeMenuButton();
  void DestroyStageModeMenuButton();
  void CreateStageModeMenuScroll();
  void DestroyStageModeMenuScroll();
  void CreateClassicMenuButton();
  void DestroyClassicMenuButton();
  void CreateLevel();
  void DestroyLevel();
  void CreateVersusButton();
  void DestroyVersusButton();
  void ProcSelectMainMenu();
  void ProcStageMenu();
  void ProcBackMainMenu();
  void ProcSelectStageModeStage();
  void ProcStageModeStage();
  void ProcBackStageModeMenu();
  void ProcSelectClassic();
  void ProcClassic();
  void ProcBackClassic();
  void ProcSelectVSMode();
  void ProcVSMode();
  void ProcBackVSMode();
  void DrawStageModeMenuScene(float dx);
  void DrawStageModeSelectScene(float dx);
  void DrawClassicScene(float dx);
  void DrawVSModeScene(float dx);
  void DrawLevelSelect();
  void DrawMission(int x, int y);
  void SelectStageModeStage(int stage);
  // A cleared stage's kept best replay: the badge on its grid cell (false
  // when none is kept; the rectangle may be null), a tap on it, watching it.
  bool StageReplayBadge(int stage, int* x, int* y, int* w, int* h) const;
  bool StageReplayBadgeAt(int stage, int x, int y) const;
  void WatchStageReplay(int stage);
  void EnterVersus(bool fromMatch);
  void StartVersus();
  bool VersusStartAllowed() const;
  void PickVersusPuzzle(int i);  // a tap or key on versus icon i
  // Two players: player 2's pick steps by `step`; their keys in the scene
  // (true when the key was theirs).
  void StepSecondPuzzle(int step);
  bool SecondPlayerKey(const char* name);
  void OnModeControl(int id);

  // Shared helpers.
  void SetState(int next);
  void NextMusicVariant();
  // Hands the match to start to the match process.
  void StartMatch(const MatchSetup& setup);
  void PlayTitleMusic();
  // Whether the file in g_LoadMapData is `key` (1..6 stage types, 100
  // story, 101 versus); loads it otherwise. False when it has no records.
  bool EnsureMap(int key);

  CUICtrl controls;  // the scene's buttons and scroll areas
  CUICtrl overlay;   // exit dialog, daily reward and versus levels, drawn over a veil
  CTitleDialogs dialogs;
  bool exitShown = false;
  int state = kTitleStart;
  int timer = 0;
  int subTimer = 0;
  int anim[kTitleAnims] = {};
  int menuMode = 0;
  int stagePuzzle = 1;
  int partnerChoice = -1;
  int touchDownX = -1000, touchDownY = -1000;
  int vsPuzzle = 0;
  bool levelSelectShown = false;
  bool rewardShown = false;
  _TITLEPARTICLE particles[kTitleParticles] = {};

  // Start animation.
  int bgAlpha = 0;
  float logoScale = 3;

  // New-puzzle offer.
  int offerList[5] = {};
  int offerCount = 0;
  bool offerShown = false;
  int offerAnim = 0;
  int offerPicked = -1;
  bool offerMoving = false;
  int offerStep = 0;

  // Versus roulette faces shown while it cycles.
  int rouletteChar = 0, roulettePuzzle = 0;
  int rouletteWait = 0;

  _MAPEFFECT mapEffect[kMapEffects] = {};
  engine::Sprite* storyBg = nullptr;
  int frame = 0;  // Process calls since Init, the particle clock
  const char* notice = nullptr;  // short line shown over a menu ("coming soon")
  int noticeTimer = 0;
  int videoPending = 0;  // frames until a shop video reports its end
  CKeyFocus sceneFocus;    // over FocusItems of the scene sceneOwner
  CKeyFocus overlayFocus;  // over those of the window overlayOwner
  int sceneOwner = -1, overlayOwner = -1;
};

// The host exit hook: the exit dialog's "leave" sets g_ExitSet, which the
// desktop and headless loops read to end the program.
void TitleRequestQuit();
// The host's key hook while the title runs. Player 2's keys (their pad)
// step the menus' focus as player 1's do.
void TitleKeyEvent(const char* name, bool down);
// A keyboard or a pad is at hand: from the start on the desktop, after the
// first key the title hears on a touch host. Two players in portrait need
// one (on touch only there is no room for both players' buttons).
bool KeysAtHand();
void SetKeysAtHand(bool on);
