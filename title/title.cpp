// CTitle frame work: construction and loads, the entry by the mode just
// played, the per-frame state dispatch, particles, drawing of the slides,
// the back key, touch routing and the title's messages.
#include "title/title.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/process.h"
#include "bridge/jni_ctrl.h"
#include "util/frame_values.h"
#include "util/trace.h"
#include "match/match_setup.h"
#include "match/game_main_ui.h"
#include "match/match_globals.h"
#include "match/puzzle_data_ctrl.h"
#include "media/font.h"
#include "media/graphics.h"
#include "media/sound.h"
#include "media/sheets.h"
#include "save/file_manager.h"
#include "title/title_globals.h"
#include "title/title_rules.h"
#include "ui/option_ctrl.h"
#include "ui/popup_ctrl.h"
#include "ui/shop_ctrl.h"

namespace {
// Counted in frames: every 50th call of Process may start one falling decoration.
constexpr int kParticlePeriod = 50;

struct SheetLoad {
  int slot;
  const char* name;
};
// Each row names its own slot, so rows can be reordered without changing where a sheet lands. Init
// loads them in this order.
const SheetLoad kTitleSheets[] = {
    {1, "titleback1"}, {4, "home"},    {5, "titleparts"}, {6, "plate"},    {7, "plate2"},
    {42, "pop"},       {10, "shop"},   {13, "b_tetris"},  {17, "b_hexa"},  {15, "b_puyo"},
    {21, "b_8x8"},     {19, "b_magic"}, {43, "object1"},  {12, "storyobj"}, {48, "skinlist"},
    {50, "pop0"},      {52, "level"},  {58, "daily"},     {56, "doctor"},
};
}  // namespace

// Only sets the flag and writes a trace record, so the caller carries on and finishes handling its
// message.
void TitleRequestQuit() {
  g_ExitSet = true;
  Trace("host", "\"call\": \"exit\", \"arg\": 0");
}

CTitle::CTitle() {
  if (g_JniCtrl) {
    g_JniCtrl->SetAdmobBanner(1);
    // A host that is signed in already costs no frame here.
    g_JniCtrl->SignIn();
  }
  // Provisional: Init chooses the state again from g_SelectGameMode.
  state = kTitleStart;
  if (g_Sound) g_Sound->Load(0, "0_title");
}

// Free may already have unloaded the background. It leaves the pointer null, so the image is not
// unloaded a second time here.
CTitle::~CTitle() {
  if (storyBg && g_Grp) g_Grp->UnloadImage(storyBg);
  storyBg = nullptr;
}

// Resets the counters first and then restores a menu, because the mode branches below write
// anim[5] and state over the cleared values.
void CTitle::Init() {
  if (g_Grp) {
    for (const SheetLoad& s : kTitleSheets) g_Grp->LoadSprite(s.slot, s.name);
    if (!storyBg) storyBg = g_Grp->LoadImage("storybg");
    // Versus countdown digits.
    g_Grp->CreateNumber(9, 9, 4, 60, -1, -1);
  }
  timer = subTimer = 0;
  std::memset(anim, 0, sizeof anim);
  // -1000 means that no touch is down; TouchOut tests for it before it accepts a tap.
  touchDownX = touchDownY = -1000;
  frame = 0;
  bgAlpha = 0;
  logoScale = 3;
  // A negative frame marks a free slot. CreateMapEffect fills only such slots, and zero would
  // already be a running effect.
  for (_MAPEFFECT& e : mapEffect) e.frame = -1;

  // Come back to the menu of the mode just played.
  switch (g_SelectGameMode) {
    case kModeStory:
      // Must come before OpenPuzzleOffer, because it clears offerShown and offerCount and would
      // wipe an offer that had just been opened.
      EnterStoryMode();
      // The map appears as if its slide had already run to the end.
      anim[5] = kSlideSteps;
      // Written directly, not through SetState: the timer is already zero, and the trace at the
      // end of Init reports the final state once.
      state = kTitleStory;
      if (g_PopNewPuzzle >= 1) {
        OpenPuzzleOffer();
        // The request is used up here, so the next return to the map does not open the offer
        // again.
        g_PopNewPuzzle = 0;
      }
      break;
    case kModeStage:
      menuMode = 2;
      // Puzzle types count from 1; a value outside 1 to kPuzzleTypes falls back to the first type.
      stagePuzzle = g_SelectGameType >= 1 && g_SelectGameType <= kPuzzleTypes ? g_SelectGameType : 1;
      CreateStageModeMenuScroll();
      anim[5] = kGridSlideSteps;
      state = kTitleStageList;
      break;
    case kModeClassic:
      menuMode = 3;
      CreateClassicMenuButton();
      anim[5] = kSlideSteps;
      state = kTitleClassic;
      break;
    case kModeVersus:
      // Versus goes back to its own menu only when g_ReturnVS asks for it, and the flag is cleared
      // on use. Otherwise the title begins at its start screen.
      if (g_ReturnVS) {
        EnterVersus(true);
        g_ReturnVS = 0;
        CreateVersusButton();
        anim[5] = kSlideSteps;
        state = kTitleVersus;
        break;
      }
      state = kTitleStart;
      break;
    default:
      state = kTitleStart;
      break;
  }
  // -1 stands for no choice yet; ProcSelectPartner turns it into 0 when it creates the buttons of
  // the partner screen.
  partnerChoice = -1;
  std::memset(particles, 0, sizeof particles);
  if (g_SelectGameMode >= kModeStory && g_SelectGameMode <= kModeVersus && state != kTitleStart)
    PlayTitleMusic();

  // The reward window can be created while the start screen still shows. Draw and RouteOf both
  // ignore it until state reaches kTitleMenu.
  if (GrantDailyReward()) CreateReward();
  Trace("title", "\"state\": %d", state);
}

void CTitle::Free() {
  controls.Initialze();
  overlay.Initialze();
  dialogs.CloseAll();
  if (storyBg && g_Grp) g_Grp->UnloadImage(storyBg);
  storyBg = nullptr;
}

// Restarts timer, which the state steps use for their waits and slide-ins. It leaves anim[5]
// alone, so code that starts a slide back must set that itself, as SendMess does for the story
// map.
void CTitle::SetState(int next) {
  state = next;
  timer = 0;
  Trace("title", "\"state\": %d", state);
}

void CTitle::PlayTitleMusic() {
  if (g_Sound) g_Sound->Play(0, true);
}

// Cycles through 0 to 4: 3 becomes 4, and 4 goes back to 0.
void CTitle::NextMusicVariant() { g_SoundLoadPt = (g_SoundLoadPt + 1) % 5; }

// The leading :: picks the free function; without it the method would call itself without end.
void CTitle::StartMatch(const MatchSetup& setup) { ::StartMatch(setup); }

// Stores only the pointer, so the text must outlive the notice, as string literals do. A new
// notice replaces the current one and restarts its time of 2 * FIXFRAME calls of Process.
void CTitle::ShowNotice(const char* text) {
  notice = text;
  noticeTimer = FIXFRAME * 2;
}

// Story, versus and the stage lists share the one buffer g_LoadMapData, and g_TitleLoadedMap tells
// whose stages it holds. Call this before reading the buffer and check the result; asking again
// for the loaded key costs no file read.
bool CTitle::EnsureMap(int key) {
  if (g_TitleLoadedMap == key && g_LoadMapCnt > 0) return true;
  const char* path = key == kMapStory    ? "map/story.stg"
                     : key == kMapVersus ? "map/vsmode.stg"
                                         : StageFileOf(key);
  // Cleared before the load, so that after a failure the buffer is not taken for the map it held
  // before.
  g_TitleLoadedMap = 0;
  if (!path || !g_PuzzleDataCtrl) {
    g_LoadMapCnt = 0;
    return false;
  }
  g_LoadMapCnt = g_PuzzleDataCtrl->LoadPuzzleData(g_LoadMapData, path);
  if (g_LoadMapCnt <= 0) {
    Trace("error", "\"what\": \"%s: no stages\"", path);
    return false;
  }
  g_TitleLoadedMap = key;
  return true;
}

void CTitle::Process() {
  // Unlike timer, this count runs on through state changes, so the rhythm of the decorations does
  // not restart with each screen.
  ++frame;
  SyncFocus();
  dialogs.Process();
  if (MissionWindowOpen()) g_MainGameUICtrl->ProcessPopUP();
  if (noticeTimer > 0 && --noticeTimer == 0) notice = nullptr;
  switch (state) {
    case kTitleStart: ProcStart(); break;
    case kTitlePartner: ProcSelectPartner(); break;
    case kTitleMenuIn: ProcMainMenuIn(); break;
    case kTitleMenu: ProcMainMenu(); break;
    case kTitleToStageMenu: ProcSelectMainMenu(); break;
    case kTitleStageMenu: ProcStageMenu(); break;
    case kTitleStageMenuBack: ProcBackMainMenu(); break;
    case kTitleToStageList: ProcSelectStageModeStage(); break;
    case kTitleStageList: ProcStageModeStage(); break;
    case kTitleStageListBack: ProcBackStageModeMenu(); break;
    case kTitleToClassic: ProcSelectClassic(); break;
    case kTitleClassic: ProcClassic(); break;
    case kTitleClassicBack: ProcBackClassic(); break;
    case kTitleShop: ProcShop(); break;
    case kTitleToStory: ProcSelectStoryMode(); break;
    case kTitleStory: ProcStoryMode(); break;
    case kTitleStoryBack: ProcBackStoryMode(); break;
    case kTitleToVersus: ProcSelectVSMode(); break;
    case kTitleVersus: ProcVSMode(); break;
    case kTitleVersusBack: ProcBackVSMode(); break;
    default: break;
  }
  // Runs after the state step, so controls created in that step are processed in the same frame.
  controls.Process();
  overlay.Process();
  if (OptionsOpen()) g_OptionCtrl->Process();

  // Falling decorations.
  if (frame % kParticlePeriod == 0) {
    for (_TITLEPARTICLE& p : particles) {
      // A kind of 0 marks a free slot. The first free one is taken and the loop ends; when all are
      // in use, nothing new starts.
      if (p.kind != 0) continue;
      p.kind = 1 + rand() % 3;
      // Snaps the start to columns 80 pixels apart. A width of 720 would give nine columns, from 0
      // to 640. The width must be at least 80, or the remainder would divide by zero.
      p.x = static_cast<float>((rand() % (APP_WIDTH / 80)) * 80);
      p.y = 0;
      p.speed = 1 + rand() % 10;
      break;
    }
  }
  for (_TITLEPARTICLE& p : particles) {
    if (p.kind == 0) continue;
    // A higher speed value means a shorter step: 1 moves 0.9 pixels a frame, 9 only 0.1. The same
    // step is used on both axes, so the path runs diagonally down and to the left.
    const float step = (10 - p.speed) * 0.1f;
    p.x -= step;
    p.y += step;
    // Brings a particle that drifted out on the left back in from beyond the right edge, at its
    // current height. With a width of 720, -351 becomes 869.
    if (p.x < -350) p.x += APP_WIDTH + 500;
    if (p.y > APP_HEIGHT + 50) p.kind = 0;
  }
}

void CTitle::Draw() {
  // Set ahead of the graphics check, so the popup control gets the value even when nothing can be
  // drawn.
  if (g_PopupCtrl) g_PopupCtrl->brightBehind = g_SelectGameMode == kModeStory;
  if (!g_Grp) return;
  // Pixels per slide step, chosen so that a full count in anim[5] moves a scene by exactly one
  // screen.
  const float slideW = static_cast<float>(APP_WIDTH) / kSlideSteps;
  const float gridW = static_cast<float>(APP_WIDTH) / kGridSlideSteps;
  const float slideH = static_cast<float>(APP_HEIGHT) / kSlideSteps;
  // The start screen and the story map paint their own full background.
  if (state != kTitleStart && state != kTitleStory) g_Grp->SpriteBlt(kSheetTitleBack, 0, APP_WC, APP_HC, 0);
  if (state != kTitleStory && state != kTitleStart)
    for (const _TITLEPARTICLE& p : particles)
      if (p.kind) g_Grp->SpriteBlt2(kSheetTitleParts, p.kind - 1, p.x, p.y, 160, 0, 0, 0);

  const float s = static_cast<float>(anim[5]);
  switch (state) {
    case kTitleStart:
      g_Grp->FillRect(0, 0, APP_WIDTH, APP_HEIGHT, 0, 0, 0, 255);
      g_Grp->SpriteBlt2(kSheetTitleBack, 0, APP_WC, APP_HC, bgAlpha, 0, 0, 0);
      g_Grp->SpriteBlt3(kSheetHome, 0, APP_WC, g_bLandsCape ? 150 : 255, logoScale, logoScale, bgAlpha, 0, 0,
                        0);
      break;
    case kTitlePartner: DrawSelectPartner(0); break;
    case kTitleMenuIn:
    case kTitleMenu: DrawMainMenuScene(0, 0); break;
    // The way in and the way back share one drawing, since it depends only on anim[5]. At 0 the
    // main menu fills the screen and the stage menu waits one width to the right; at kSlideSteps
    // they have changed places.
    case kTitleToStageMenu:
    case kTitleStageMenuBack:
      DrawMainMenuScene(-s * slideW, 0);
      DrawStageModeMenuScene(APP_WIDTH - s * slideW);
      break;
    case kTitleStageMenu: DrawStageModeMenuScene(0); break;
    case kTitleToStageList:
    case kTitleStageListBack:
      DrawStageModeMenuScene(-s * gridW);
      DrawStageModeSelectScene(APP_WIDTH - s * gridW);
      break;
    case kTitleStageList: DrawStageModeSelectScene(0); break;
    case kTitleToClassic:
    case kTitleClassicBack:
      DrawMainMenuScene(-s * slideW, 0);
      DrawClassicScene(APP_WIDTH - s * slideW);
      break;
    case kTitleClassic: DrawClassicScene(0); break;
    case kTitleShop:
      DrawMainMenuScene(0, 0);
      DrawShop();
      break;
    case kTitleToStory:
    case kTitleStoryBack:
      // This slide is vertical. Halfway through, the menu sits half a screen up and the map starts
      // half a screen down.
      DrawMainMenuScene(0, -s * slideH);
      DrawStoryMode(APP_HEIGHT - s * slideH);
      break;
    case kTitleStory: DrawStoryMode(0); break;
    case kTitleToVersus:
    case kTitleVersusBack:
      DrawMainMenuScene(-s * slideW, 0);
      DrawVSModeScene(APP_WIDTH - s * slideW);
      break;
    case kTitleVersus: DrawVSModeScene(0); break;
    default: break;
  }
  if (offerShown) DrawPuzzleOffer();
  if (MissionWindowOpen()) g_MainGameUICtrl->DrawPopUP();
  // A toast never lies across an open dialog.
  auto drawNotice = [&] {
    // The notice's time keeps running in Process while a dialog hides it, so it can run out
    // unseen.
    if (!notice || !g_Font || dialogs.IsOpen()) return;
    // Low on the screen, clear of the panels it comments on (on the portrait
    // partner screen below GO, which the usual place would cover; over the
    // level list below its "2 PLAYERS").
    const bool below = (state == kTitlePartner || levelSelectShown) && !g_bLandsCape;
    const int y = below ? (levelSelectShown ? 1140 : 1090) : APP_HEIGHT * 3 / 4;
    g_Grp->FillRectAlpha(0, y - 40, APP_WIDTH, 80, 0, 0, 0, 150);
    g_Font->SetSize(30);
    g_Font->DrawText(notice, APP_WC, y + 12, 1, 255, 255, 255, 255);
  };
  // Over the level list, which would dim it, when it answers the list.
  if (!levelSelectShown) drawNotice();
  if (levelSelectShown) {
    DrawLevelSelect();
    drawNotice();
  }
  if (exitShown) DrawExitGame();
  if (rewardShown && state >= kTitleMenu) DrawReward();
  if (OptionsOpen()) g_OptionCtrl->Draw();
  dialogs.Draw();
  DrawKeyFocus();
}

// Closes one layer for each press: the first matching branch wins, so the order of the tests
// decides what goes first. Only with no window open does the key leave the screen itself.
int CTitle::BackKey() {
  if (g_JniCtrl && g_JniCtrl->SignInPending()) {
    // The way out of a sign-in the host keeps waiting on.
    g_JniCtrl->InitGooglePlayGameService();
  } else if (exitShown) {
    DestroyExitGame();
  } else if (MissionWindowOpen()) {
    if (g_MainGameUICtrl->tipShown) g_MainGameUICtrl->DestroyTip();
    else CloseMissionWindow();
  } else if (dialogs.IsOpen()) {
    dialogs.Close();
  } else if (OptionsOpen()) {
    g_OptionCtrl->BackKey();
  } else if (levelSelectShown) {
    DestroyLevel();
  } else if (offerShown && !offerMoving) {
    // Closes the offer without unlocking a puzzle; that happens only in ProcPuzzleOffer, after a
    // card has been picked and has finished its flight.
    offerShown = false;
  } else {
    switch (state) {
      // Sends the click of the screen's own control, so key and button leave by the same path in
      // SendMess.
      case kTitleStageMenu: SendMess(kMsgControl, 40, kUIEventClicked, 0); break;
      case kTitleStageList: SendMess(kMsgControl, 50, kUIEventClicked, 0); break;
      case kTitleClassic: SendMess(kMsgControl, 46, kUIEventClicked, 0); break;
      case kTitleShop: SendMess(kMsgControl, 54, kUIEventClicked, 0); break;
      case kTitleStory: SendMess(kMsgControl, 48, kUIEventClicked, 0); break;
      case kTitleVersus: SendMess(kMsgControl, 51, kUIEventClicked, 0); break;
      case kTitleMenu:
        if (rewardShown) DestroyReward();
        else SetExitGame();
        break;
      default: break;
    }
  }
  return 1;
}

// Which controls take a touch now: 1 = the overlay's, 0 = the scene's,
// -1 = none (an animation runs).
static int RouteOf(const CTitle& t) {
  if (t.offerMoving) return -1;
  // The reward counts only in the states where Draw shows it; otherwise an unseen window would
  // swallow touches on the start and partner screens.
  if (t.exitShown || (t.rewardShown && t.state >= kTitleMenu) || t.levelSelectShown) return 1;
  return 0;
}

// Phase 0 is press, 1 is move and 2 is release. Every id of the chosen set gets the touch, even
// after one has taken it, and the results are combined.
static int OverlayTouch(CTitle& t, int phase, int x, int y) {
  static const int kExit[] = {72, 73, 33};
  static const int kReward[] = {79, 80};
  static const int kLevel[] = {74, 75, 76, 77, 78, kVersusTwoPlayersButton};
  const int* ids = kLevel;
  // n must match the length of the chosen array: 6 for the level list, 3 for the exit window, 2
  // for the reward.
  int n = 6;
  if (t.exitShown) ids = kExit, n = 3;
  else if (t.rewardShown && t.state >= kTitleMenu) ids = kReward, n = 2;
  int taken = 0;
  for (int i = 0; i < n; ++i) {
    if (phase == 0) taken |= t.overlay.TouchIn(ids[i], x, y);
    else if (phase == 1) taken |= t.overlay.TouchMove(ids[i], x, y);
    else taken |= t.overlay.TouchOut(ids[i], x, y);
  }
  return taken;
}

void CTitle::TouchIn(int x, int y, int id) {
  if (offerMoving) return;
  // Noted before a window can claim the touch, so that TouchOut can measure how far the finger
  // moved.
  touchDownX = x, touchDownY = y;
  // The three touch handlers ask the windows in the same order: mission popup, dialogs, options,
  // overlay. A changed order in one of them could send a press and its release to different
  // windows.
  if (MissionWindowOpen()) {
    g_MainGameUICtrl->TouchIn(x, y);
    return;
  }
  if (dialogs.IsOpen()) {
    dialogs.TouchIn(x, y);
    return;
  }
  if (OptionsOpen()) {
    g_OptionCtrl->TouchIn(x, y);
    return;
  }
  const int route = RouteOf(*this);
  if (route < 0) return;
  if (route == 1) {
    OverlayTouch(*this, 0, x, y);
    return;
  }
  if (offerShown) {
    OfferTouch(x, y);
    return;
  }
  if (state == kTitleShop) {
    if (g_ShopCtrl) g_ShopCtrl->TouchIn(x, y);
    return;
  }
  // A miss needs no test here, as PickPartner ignores a number outside the partners. The touch
  // still goes on to the controls below, which hold the GO button.
  if (state == kTitlePartner && timer >= kPartnerInFrames) PickPartner(PartnerAt(x, y, g_bLandsCape));
  if (state == kTitleVersus) PickVersusPuzzle(VersusIconAt(x, y, g_bLandsCape));
  if (state == kTitleVersus && VersusTwoPlayers() && SecondVersusIconAt(x, y, g_bLandsCape)) StepSecondPuzzle(1);
  controls.TouchIn(x, y);
}

void CTitle::TouchMove(int x, int y, int id) {
  if (MissionWindowOpen()) {
    g_MainGameUICtrl->TouchMove(x, y);
    return;
  }
  if (dialogs.IsOpen()) return;
  if (OptionsOpen()) {
    g_OptionCtrl->TouchMove(x, y);
    return;
  }
  const int route = RouteOf(*this);
  if (route < 0) return;
  if (route == 1) {
    OverlayTouch(*this, 1, x, y);
    return;
  }
  if (state == kTitleShop) {
    if (g_ShopCtrl) g_ShopCtrl->TouchMove(x, y);
    return;
  }
  controls.TouchMove(x, y);
}

void CTitle::TouchOut(int x, int y, int id) {
  // Copied and reset before the early returns, so a release taken by a window leaves no old start
  // point behind for a later tap.
  const int downX = touchDownX, downY = touchDownY;
  touchDownX = touchDownY = -1000;
  if (MissionWindowOpen()) {
    g_MainGameUICtrl->TouchOut(x, y);
    return;
  }
  if (dialogs.IsOpen()) {
    dialogs.TouchOut(x, y);
    return;
  }
  if (OptionsOpen()) {
    g_OptionCtrl->TouchOut(x, y);
    return;
  }
  const int route = RouteOf(*this);
  if (route < 0) return;
  if (route == 1) {
    OverlayTouch(*this, 2, x, y);
    return;
  }
  // The offer acts on the press in TouchIn; its release must not reach the map below and pick a
  // node.
  if (offerShown) return;
  if (state == kTitleShop) {
    if (g_ShopCtrl) g_ShopCtrl->TouchOut(x, y);
    return;
  }
  controls.TouchOut(x, y);
  // The distance is checked on each axis by itself. A longer move counts as scrolling, so dragging
  // the list or map does not open a stage.
  const bool tap = downX != -1000 && std::abs(x - downX) <= kTapSlop && std::abs(y - downY) <= kTapSlop;
  if (!tap) return;
  if (state == kTitleStageList) {
    const int stage = StageGridAt(x, y, controls.GetSlingPos(49, kUIAxisY), g_bLandsCape);
    // The replay badge is tested first, so a tap on it plays the replay and does not select the
    // stage.
    if (stage > 0 && StageReplayBadgeAt(stage, x, y)) WatchStageReplay(stage);
    else if (stage > 0) SelectStageModeStage(stage);
  } else if (state == kTitleStory) {
    // controls.TouchOut has already handled the back button; without this return the same tap
    // could also open a node lying under it.
    if (controls.isAreaIn(48, x, y)) return;
    const int i = StoryNodeAt(x, y, StoryScroll(), APP_WC);
    // Nodes count from 0 and stages from 1: node 0 opens stage 1.
    if (i >= 0) SelectStoryStage(i + 1);
  }
}

// Returns 1 for each message code it knows, even when the id or answer leads to no action, and 0
// for other codes.
int CTitle::SendMess(int code, int a, int b, int c) {
  switch (code) {
    case kMsgControl: {
      const int id = a;
      if (id >= 9000 && id <= 9019) {
        // Maps ids 9000 to 9019 onto popup entries 0 to 19, so 9003 runs entry 3.
        if (g_PopupCtrl) g_PopupCtrl->Excute(id - 9000);
        return 1;
      }
      // The mission popup over the story map (the match rules' window).
      if (id == 11) {
        CloseMissionWindow();
        return 1;
      }
      if (id == 12) {
        StartStoryStage();
        return 1;
      }
      if (id >= 13 && id <= 16 && g_MainGameUICtrl) {
        if (id == 13) g_MainGameUICtrl->CreateTip();
        else if (id == 14) g_MainGameUICtrl->DestroyTip();
        else g_MainGameUICtrl->tipPage = id - 15;
        g_ProcTimer = 0;
        return 1;
      }
      if (id >= 24 && id <= 32) OnMainMenuControl(id);
      else if (id == 81 && state == kTitlePartner) {
        OpenWelcomeText();
      } else if (id == 53) {
        if (partnerChoice == -1) dialogs.OpenSpeech(1, "Select your character,First!", 5);
        else dialogs.OpenBoard(7, "    Are you sure this puzzle?", true);
      } else if (id == 47 || id == 48) {
        // Id 47, the scroll area, ends here without effect. The back button works only once the
        // map is fully in, so it cannot interrupt a slide.
        if (id == 48 && state == kTitleStory) {
          // ProcBackStoryMode counts this down to 0, so it must start full for the whole slide to
          // be seen.
          anim[5] = kSlideSteps;
          SetState(kTitleStoryBack);
        }
      } else if (id == 72) {
        TitleRequestQuit();
      } else if (id == 73) {
        DestroyExitGame();
      } else if (id == 33) {
        if (g_JniCtrl) g_JniCtrl->OpenSite(StoreUrl());
      } else if (id == 79) {
        DestroyReward();
      } else if (id == 80) {
        if (g_JniCtrl) g_JniCtrl->AdCtrl(kAdTypeDaily);
      } else if (id == 54) {
        if (state == kTitleShop) CloseShop();
      } else {
        OnModeControl(id);
      }
      return 1;
    }
    // Here a is the id of the answered dialog, and b carries what the dialog was asked about, such
    // as the shop cell to buy.
    case kMsgPopupAnswer:
      switch (a) {
        case 1: dialogs.CloseId(1); break;  // a notice's OK
        case 2:
        case 3:
          // Dialog 3 sets hand 1 and dialog 2 sets hand 0.
          if (g_OptionCtrl) g_OptionCtrl->SetHand(a == 3 ? 1 : 0);
          dialogs.CloseId(a);
          break;
        case 4:
        case 5:
          // The popup carries the cell or item it asked about.
          dialogs.CloseId(a);
          if (g_ShopCtrl) {
            if (a == 4) g_ShopCtrl->ExecuteBuy(b);
            else g_ShopCtrl->ExecuteBuyItem(b);
          }
          break;
        case 6: partnerChoice = 0; break;
        case 7:
          dialogs.CloseAll();
          dialogs.OpenSpeech(8, "Thank You! Let's go!", 5 + (partnerChoice >= 0 ? partnerChoice : 0));
          break;
        case 8: CommitPartner(); break;
        case 12:
          dialogs.CloseId(12);
          StartStoryStage();
          break;
        default: break;
      }
      return 1;
    case kMsgVideoEnd:
      // The end of a video closes the reward window if that is showing; otherwise it pays one gem.
      // ProcShop sends this message itself when there is no host to play a video.
      if (rewardShown && state >= kTitleMenu) {
        DestroyReward();
      } else {
        AddGems(1);
      }
      return 1;
    // Positions depend on g_bLandsCape, so whatever is open is created again for the new layout.
    // The flag must already hold the new value when this message arrives.
    case kMsgOrientation:
      if (exitShown) SetExitGame();
      if (levelSelectShown) CreateLevel();
      if (rewardShown) CreateReward();
      switch (state) {
        case kTitlePartner:
          // Before this frame the buttons do not exist yet; ProcSelectPartner will create them in
          // the new layout.
          if (timer >= kPartnerInFrames - 1) CreatePartnerButton();
          break;
        case kTitleMenu: CreateMainMenuButton(); break;
        case kTitleStageMenu: CreateStageModeMenuButton(); break;
        case kTitleToStageList:
        case kTitleStageList: CreateStageModeMenuScroll(); break;
        case kTitleClassic: CreateClassicMenuButton(); break;
        case kTitleShop:
          if (g_ShopCtrl) g_ShopCtrl->Landscape();
          break;
        // The map's scroll and back button exist from the slide-in on.
        // A turned screen re-anchors the map on the player's node: the old
        // scroll would leave it (and stage 1) off the shorter screen.
        case kTitleToStory:
        case kTitleStory:
          // With the scroll area gone, CrateStoryModeScroll treats the map as fresh and works out
          // a new start; otherwise it would keep the old position.
          controls.Destroy(47);
          CrateStoryModeScroll();
          break;
        case kTitleVersus: CreateVersusButton(); break;
        default: break;
      }
      if (OptionsOpen()) g_OptionCtrl->CreateOptionButton();
      return 1;
    default:
      return 0;
  }
}
