// COptionCtrl on the started game (null renderer, the build's sheets): the
// page switches and their images, the hand question and its reset, the
// editor's working copy and save into the layout tables, clamping, reset,
// tabs in and out of a match, try-out buttons, the "back" image, event
// routing while open, and the keyboard. A saved layout is also followed
// through "controlt_t1" into the next match's buttons.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/main_frame.h"
#include "app/process.h"
#include "match/game.h"
#include "match/match_globals.h"
#include "media/graphics.h"
#include "media/sheets.h"
#include "profile/profile.h"
#include "save/file_manager.h"
#include "tests/support/headless.h"
#include "ui/control_layout.h"
#include "ui/option_ctrl.h"
#include "ui/popup_ctrl.h"
#include "ui/ui_ctrl.h"
#include "ui/ui_globals.h"
#include "util/frame_values.h"

namespace {

struct Mess {
  int code, a, b;
};

// The owner: records messages and answers the hand question as the title
// and the match do.
class Owner : public testsupport::NullProcess {
 public:
  int SendMess(int code, int a, int b, int) override {
    sent.push_back({code, a, b});
    if (code == 1 && (a == kOptPopupHandLeft || a == kOptPopupHandRight)) {
      g_OptionCtrl->SetHand(a == kOptPopupHandRight ? 1 : 0);
      if (g_PopupCtrl) g_PopupCtrl->Destroy(a);
    }
    return 1;
  }
  int Count(int code) const {
    int n = 0;
    for (const Mess& m : sent) n += m.code == code;
    return n;
  }
  std::vector<Mess> sent;
};

int g_saves[2];
void CountSave(int what) { ++g_saves[what]; }

class OptionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::StartGameOnce("/tmp/sixfold_option_test_XXXXXX");
    ASSERT_FALSE(HasFatalFailure());
    // No frame has run, so the logo has not loaded the shared sheets yet.
    if (g_Grp->GetFrameCount(kSheetMain) <= 0) g_Grp->LoadSprite(kSheetMain, "main_2");
    if (g_Grp->GetFrameCount(kSheetOption) <= 0) g_Grp->LoadSprite(kSheetOption, "option");
    ChangeMode(720, 1280);
    g_ScreenMergyBase = 0;
    const uint8_t defaults[kGameOptions] = {1, 1, 1, 0};
    std::memcpy(g_GameOption, defaults, sizeof g_GameOption);
    for (int16_t* t : {g_ControlMoveInfoX, g_ControlMoveInfoY, g_ControlSizeInfoX, g_ControlSizeInfoY})
      std::memset(t, 0, sizeof(int16_t) * kControlLayoutEntries);
    while (g_PopupCtrl->isPopCtrl()) g_PopupCtrl->Destroy();
    g_saves[0] = g_saves[1] = 0;
    saved = g_Proc;
    savedState = g_ProcState;
    g_Proc = &owner;
    g_ProcState = kProcTitle;
    g_OptionCtrl->Destroy();
    g_OptionCtrl->SetHooks({CountSave});
  }
  void TearDown() override {
    g_OptionCtrl->Destroy();
    g_OptionCtrl->SetHooks({});
    while (g_PopupCtrl->isPopCtrl()) g_PopupCtrl->Destroy();
    g_Proc = saved;
    g_ProcState = savedState;
    ChangeMode(720, 1280);
  }
  COptionCtrl& O() { return *g_OptionCtrl; }
  void Click(int id) { O().SendMess(0, id, kUIEventClicked, 0); }
  int Frame(int id) {
    int sheet, frame;
    O().ctrl.GetImage(id, &sheet, &frame);
    return frame;
  }
  void Drag(int x0, int y0, int x1, int y1) {
    O().TouchIn(x0, y0);
    O().TouchMove((x0 + x1) / 2, (y0 + y1) / 2);
    O().TouchMove(x1, y1);
    O().TouchOut(x1, y1);
  }
  void OpenEditor(int puzzle = 0) {
    O().Create(puzzle);
    Click(kOptEditor);
    ASSERT_TRUE(O().isEditor());
  }
  Owner owner;
  IProcess* saved = nullptr;
  int savedState = 0;
};

TEST_F(OptionTest, PageSwitchesChangeTheirBytesAndImages) {
  O().Create(0);
  struct Case {
    const char* what;
    int id, byte, value, frameId, frame;
  } const cases[] = {
      {"music off", kOptMusic, 0, 0, kOptMusic, 3},
      {"music on", kOptMusic, 0, 1, kOptMusic, 2},
      {"effects off", kOptEffects, 1, 0, kOptEffects, 5},
      {"gestures", kOptGestures, 3, 1, kOptGestures, 13},
      {"buttons, gestures plain", kOptButtons, 3, 0, kOptGestures, 26},
      {"buttons selected", kOptButtons, 3, 0, kOptButtons, 12},
  };
  for (const Case& c : cases) {
    Click(c.id);
    EXPECT_EQ(g_GameOption[c.byte], c.value) << c.what;
    EXPECT_EQ(Frame(c.frameId), c.frame) << c.what;
  }
  // Hand 1 shows the right hand selected.
  EXPECT_EQ(Frame(kOptHandLeft), 23);
  EXPECT_EQ(Frame(kOptHandRight), 10);
  // Closing saves the options once and removes every window control.
  Click(kOptClose);
  EXPECT_FALSE(O().isWindow());
  EXPECT_EQ(g_saves[kOptSaveOptions], 1);
  for (int id = kOptMusic; id <= kOptSave; ++id) EXPECT_LT(O().ctrl.GetSlotIndex(id), 0) << id;
  // Outside a match nobody is told to re-lay buttons.
  EXPECT_EQ(owner.Count(16), 0);
}

// The vibration switch is a drawn button: a tap inside it flips the switch,
// one beside it does not, in both orientations; closing saves it with the
// other options.
TEST_F(OptionTest, VibrationSwitchTapsFlipItAndClosingSavesIt) {
  for (bool landscape : {false, true}) {
    SCOPED_TRACE(landscape);
    ChangeMode(landscape ? 1280 : 720, landscape ? 720 : 1280);
    g_Profile.settings.vibration = 1;
    g_saves[kOptSaveOptions] = 0;
    O().Create(0);
    int x, y, w, h;
    O().VibrationRect(&x, &y, &w, &h);
    ASSERT_GT(w, 0);
    ASSERT_GE(x, 0);
    ASSERT_LE(x + w, APP_WIDTH);
    // Clear of the other page buttons.
    for (int id = kOptMusic; id <= kOptEditor; ++id)
      EXPECT_FALSE(O().ctrl.isAreaIn(id, x + w / 2, y + h / 2)) << id;
    O().TouchIn(x + w / 2, y + h / 2);
    O().TouchOut(x + w / 2, y + h / 2);
    O().Process();
    EXPECT_EQ(g_Profile.settings.vibration, 0);
    O().TouchIn(x + w / 2, y + h + 40);
    O().TouchOut(x + w / 2, y + h + 40);
    O().Process();
    EXPECT_EQ(g_Profile.settings.vibration, 0) << "a tap below it";
    Click(kOptVibration);
    EXPECT_EQ(g_Profile.settings.vibration, 1);
    Click(kOptVibration);
    Click(kOptClose);
    EXPECT_EQ(g_saves[kOptSaveOptions], 1);
    EXPECT_EQ(g_Profile.settings.vibration, 0);
  }
  g_Profile.settings.vibration = 1;
}

TEST_F(OptionTest, ChangingHandsAsksThenMirrorsAndResetsTheLayout) {
  g_ControlMoveInfoX[ControlLayoutIndexFor(1, 0, false)] = 40;
  g_ControlMoveInfoY[ControlLayoutIndexFor(3, 2, true)] = -25;
  g_ControlSizeInfoX[ControlLayoutIndexFor(1, 0, false)] = 30;
  O().Create(0);
  // The hand already in use asks nothing.
  Click(kOptHandRight);
  EXPECT_FALSE(g_PopupCtrl->isPopCtrl());
  Click(kOptHandLeft);
  ASSERT_TRUE(g_PopupCtrl->isPopCtrl());
  const _POPUPDATA* p = g_PopupCtrl->GetPopup(0);
  EXPECT_EQ(p->id, kOptPopupHandLeft);
  EXPECT_EQ(p->value, 0);
  EXPECT_EQ(p->type, kPopupYesNo);
  // Yes: the popup's button event reaches the window, which relays it.
  O().SendMess(0, kPopupYesCtrl, kUIEventClicked, 0);
  EXPECT_FALSE(g_PopupCtrl->isPopCtrl());
  EXPECT_EQ(g_GameOption[2], 0);
  for (int i = 0; i < kControlLayoutEntries; ++i) {
    ASSERT_EQ(g_ControlMoveInfoX[i], 0) << i;
    ASSERT_EQ(g_ControlMoveInfoY[i], 0) << i;
  }
  EXPECT_EQ(g_ControlSizeInfoX[ControlLayoutIndexFor(1, 0, false)], 30);  // sizes stay
  EXPECT_GE(g_saves[kOptSaveLayout], 1);
  // The working copy now holds the mirrored defaults.
  int dx, dy;
  GetDefaultButtonPos(1, 0, false, &dx, &dy);
  EXPECT_EQ(O().workX[0][0][0], dx);
  EXPECT_GT(dx, 0);  // move left sits on the right for the left hand
  EXPECT_EQ(Frame(kOptHandLeft), 9);
  EXPECT_EQ(Frame(kOptHandRight), 24);
}

TEST_F(OptionTest, SaveStoresOffsetsBySlotWithoutTheLandscapeShift) {
  ChangeMode(1280, 720);
  OpenEditor();
  Click(kOptMove);
  // Rule set 5's id 9 is its slot 1.
  O().TouchIn(840, 60);  // the 8x8 tab in landscape
  O().TouchOut(840, 60);
  ASSERT_EQ(O().editRule, 5);
  int x, y;
  O().ButtonCentre(1, &x, &y);
  Drag(x, y, x + 30, y - 20);
  EXPECT_EQ(O().selected, 1);
  Click(kOptSave);
  const int at = 60 + 4 * 10 + 1;
  EXPECT_EQ(at, ControlLayoutIndexFor(5, 1, true));
  EXPECT_EQ(g_ControlMoveInfoX[at], 30);
  EXPECT_EQ(g_ControlMoveInfoY[at], -20);
  EXPECT_EQ(g_saves[kOptSaveLayout], 1);
  EXPECT_EQ(owner.Count(16), 1);
  // The editor says so for two seconds, then the notice goes.
  EXPECT_EQ(O().savedNotice, kSavedNoticeFrames);
  for (int f = 0; f < kSavedNoticeFrames; ++f) O().Process();
  EXPECT_EQ(O().savedNotice, 0);
  // Nothing else moved, in either orientation.
  for (int i = 0; i < kControlLayoutEntries; ++i) {
    if (i != at) ASSERT_EQ(g_ControlMoveInfoX[i] | g_ControlMoveInfoY[i], 0) << i;
  }
  // The match's place rule agrees with what the editor drew.
  int mx, my;
  GetButtonPos(5, 1, &mx, &my);
  EXPECT_EQ(APP_WC + mx, x + 30);
  EXPECT_EQ(APP_HC + my, y - 20);
}

TEST_F(OptionTest, ClosingTheEditorWithoutSavingKeepsTheLayout) {
  OpenEditor();
  int x, y;
  O().ButtonCentre(0, &x, &y);
  Drag(x, y, x + 50, y - 50);
  Click(kOptEditorClose);
  EXPECT_FALSE(O().isEditor());
  for (int i = 0; i < kControlLayoutEntries; ++i) ASSERT_EQ(g_ControlMoveInfoX[i], 0) << i;
  // Reopened, the editor starts again from the saved layout.
  Click(kOptEditor);
  int x2, y2;
  O().ButtonCentre(0, &x2, &y2);
  EXPECT_EQ(x2, x);
  EXPECT_EQ(y2, y);
}

TEST_F(OptionTest, SizesAndPlacesStayInBounds) {
  OpenEditor();
  Click(kOptResize);
  int x, y;
  O().ButtonCentre(3, &x, &y);
  // Shrinking below nothing would invert the hit rectangle.
  Drag(x, y, x - 200, y - 200);
  EXPECT_EQ(O().sizeX[0][0][3], 0);
  EXPECT_EQ(O().sizeY[0][0][3], 0);
  for (int i = 0; i < 20; ++i) Drag(x, y, x + 100, y + 100);
  EXPECT_EQ(O().sizeX[0][0][3], kEditMaxSize);
  Click(kOptMove);
  for (int i = 0; i < 40; ++i) {
    O().ButtonCentre(3, &x, &y);
    Drag(x, y, x + 3000, y + 3000);
  }
  O().ButtonCentre(3, &x, &y);
  EXPECT_EQ(x, APP_WIDTH);
  EXPECT_EQ(y, APP_HEIGHT);
  Click(kOptSave);
  const int at = ControlLayoutIndexFor(1, 3, false);
  EXPECT_EQ(g_ControlSizeInfoX[at], kEditMaxSize);
  int dx, dy;
  GetDefaultButtonPos(1, 3, false, &dx, &dy);
  EXPECT_EQ(g_ControlMoveInfoX[at], APP_WIDTH - APP_WC - dx);
}

TEST_F(OptionTest, ResetInMoveModeTouchesOnlyTheCurrentRuleSetAndOrientation) {
  g_ControlMoveInfoX[ControlLayoutIndexFor(1, 0, false)] = 11;
  g_ControlMoveInfoX[ControlLayoutIndexFor(1, 0, true)] = 12;
  g_ControlMoveInfoX[ControlLayoutIndexFor(2, 0, false)] = 13;
  g_ControlSizeInfoX[ControlLayoutIndexFor(1, 0, false)] = 14;
  OpenEditor();
  Click(kOptReset);
  Click(kOptSave);
  EXPECT_EQ(g_ControlMoveInfoX[ControlLayoutIndexFor(1, 0, false)], 0);
  EXPECT_EQ(g_ControlMoveInfoX[ControlLayoutIndexFor(1, 0, true)], 12);
  EXPECT_EQ(g_ControlMoveInfoX[ControlLayoutIndexFor(2, 0, false)], 13);
  EXPECT_EQ(g_ControlSizeInfoX[ControlLayoutIndexFor(1, 0, false)], 14);
  Click(kOptResize);
  Click(kOptReset);
  Click(kOptSave);
  EXPECT_EQ(g_ControlSizeInfoX[ControlLayoutIndexFor(1, 0, false)], 0);
}

TEST_F(OptionTest, TabsSwapBoardSheetsOnlyOutsideAMatch) {
  OpenEditor();
  EXPECT_EQ(O().editRule, 1);
  O().TouchIn(370, 60);  // rule set 4
  O().TouchOut(370, 60);
  EXPECT_EQ(O().editRule, 4);
  EXPECT_GT(g_Grp->GetFrameCount(kSheetDropBack), 0);
  O().TouchIn(470, 60);  // rule set 5: the drop field goes, the 8x8 board comes
  O().TouchOut(470, 60);
  EXPECT_EQ(O().editRule, 5);
  EXPECT_EQ(g_Grp->GetFrameCount(kSheetDropBack), 0);
  EXPECT_GT(g_Grp->GetFrameCount(kSheetEightBack), 0);
  Click(kOptClose);
  EXPECT_EQ(g_Grp->GetFrameCount(kSheetEightBack), 0);

  // In a magic-drop match the bar is not there: its sheets stay.
  ASSERT_EQ(g_Grp->LoadSprite(kSheetDropBack, "bg_drop"), 1);
  g_ProcState = kProcGame;
  OpenEditor(4);
  EXPECT_EQ(O().editRule, 4);
  O().TouchIn(470, 60);
  O().TouchOut(470, 60);
  EXPECT_EQ(O().editRule, 4);
  Click(kOptEditorClose);
  Click(kOptClose);
  EXPECT_GT(g_Grp->GetFrameCount(kSheetDropBack), 0);
  EXPECT_EQ(owner.Count(16), 1);  // closing in a match re-lays its buttons
  g_Grp->UnloadSprite(kSheetDropBack);
}

TEST_F(OptionTest, TryOutBuildsTheRuleSetsButtonsAndLeavesNoneBehind) {
  OpenEditor();
  Click(kOptTryOut);
  int count = 0;
  const _GAMEBUTTON* list = GetGameButtons(1, &count);
  for (int s = 0; s < count; ++s) EXPECT_GE(O().ctrl.GetSlotIndex(list[s].id), 0) << s;
  O().TouchIn(470, 60);  // the 8x8 tab: 4, 9 and 10 only
  O().TouchOut(470, 60);
  for (int id = 0; id <= 10; ++id)
    EXPECT_EQ(O().ctrl.GetSlotIndex(id) >= 0, id == 4 || id == 9 || id == 10) << id;
  // A try-out button works like the match's: pressed by a touch on it.
  int x, y;
  O().ButtonCentre(1, &x, &y);
  O().TouchIn(x, y);
  EXPECT_EQ(O().ctrl.GetState(9), kUIStatePressed);
  O().TouchOut(x, y);
  Click(kOptMove);
  for (int id = 0; id <= 10; ++id) EXPECT_LT(O().ctrl.GetSlotIndex(id), 0) << id;
  Click(kOptTryOut);
  Click(kOptEditorClose);
  for (int id = 0; id <= 10; ++id) EXPECT_LT(O().ctrl.GetSlotIndex(id), 0) << id;
}

TEST_F(OptionTest, TheBackImageIsLoadedOnceAndReleasedOutsideAMatch) {
  if (g_Image[kImageBack]) g_Grp->UnloadImage(g_Image[kImageBack]);
  g_Image[kImageBack] = nullptr;
  OpenEditor();
  engine::Sprite* back = g_Image[kImageBack];
  ASSERT_NE(back, nullptr);
  Click(kOptEditorClose);
  EXPECT_EQ(g_Image[kImageBack], nullptr);
  // In a match the match's own copy is used and kept.
  g_Image[kImageBack] = g_Grp->LoadImage("back");
  engine::Sprite* match = g_Image[kImageBack];
  g_ProcState = kProcGame;
  OpenEditor(1);
  EXPECT_EQ(g_Image[kImageBack], match);
  Click(kOptEditorClose);
  EXPECT_EQ(g_Image[kImageBack], match);
}

TEST_F(OptionTest, EventsOfEverySetGoToTheOpenWindow) {
  CUICtrl other;
  O().Create(0);
  other.ExeEvent(kOptEffects, kUIEventClicked);
  EXPECT_EQ(g_GameOption[1], 0);
  EXPECT_EQ(owner.Count(0), 0);
  Click(kOptClose);
  other.ExeEvent(kOptEffects, kUIEventClicked);
  EXPECT_EQ(g_GameOption[1], 0);
  EXPECT_EQ(owner.Count(0), 1);
}

TEST_F(OptionTest, KeysReachEveryButton) {
  O().Create(0);
  std::vector<int> seen;
  for (int i = 0; i < 9; ++i) {
    ASSERT_TRUE(O().KeyDown("Right"));
    seen.push_back(O().keyFocus.index);  // the page buttons, vibration after the sounds
  }
  EXPECT_EQ(seen.front(), 0);
  EXPECT_EQ(seen.back(), 8);
  O().KeyDown("Right");
  EXPECT_EQ(O().keyFocus.index, 0);  // wraps
  O().KeyDown("Left");
  O().KeyDown("Return");  // Left from the first is the close button
  EXPECT_FALSE(O().isWindow());
  O().Create(0);
  O().KeyDown("Right");
  O().KeyDown("Right");      // effects
  O().KeyDown("Return");
  EXPECT_EQ(g_GameOption[1], 0);
  O().KeyDown("Right");      // vibration
  O().KeyDown("Return");
  EXPECT_EQ(g_Profile.settings.vibration, 0);
  // Into the editor and a button moved by the arrows.
  for (int i = 0; i < 5; ++i) O().KeyDown("Right");  // the editor button
  O().KeyDown("X");
  ASSERT_TRUE(O().isEditor());
  const int before = O().workX[0][0][0];
  // Menu (6) and tabs (6) come first, then the layout buttons.
  for (int i = 0; i < 13; ++i) O().KeyDown("Down");
  EXPECT_EQ(O().selected, 0);
  O().KeyDown("Return");
  EXPECT_TRUE(O().grabbed);
  O().KeyDown("Right");
  O().KeyDown("Right");
  EXPECT_EQ(O().workX[0][0][0], before + 2 * kEditKeyStep);
  O().BackKey();  // lets go of the button first
  EXPECT_TRUE(O().isEditor());
  O().BackKey();
  EXPECT_FALSE(O().isEditor());
  O().BackKey();
  EXPECT_FALSE(O().isWindow());
}

// The whole road: a button moved and saved in a match's options, the file
// written, the tables wiped as by a restart and read back, and the next
// match's button at the new place.
TEST_F(OptionTest, ASavedLayoutMovesTheButtonInTheNextMatchAfterARestart) {
  g_LoadMapCnt = 0;
  g_ProcState = kProcGame;
  const MatchSetup setup = StageSetup(1, 1, LoadedStages());
  CGame* game = new CGame(setup);
  g_Proc = game;
  game->Init();
  const Point2D before = game->controls->GetPos(kCtrlLeft);
  game->SendMess(0, kCtrlOption, 0, 0);
  ASSERT_TRUE(O().isWindow());
  EXPECT_EQ(O().matchPuzzle, 1);
  // The match stands still under the window.
  const int timer = g_GameTimer;
  game->Process();
  EXPECT_EQ(g_GameTimer, timer);
  O().SendMess(0, kOptEditor, kUIEventClicked, 0);
  int x, y;
  O().ButtonCentre(0, &x, &y);
  EXPECT_EQ(x, static_cast<int>(before.x));
  Drag(x, y, x + 40, y - 60);
  O().SendMess(0, kOptSave, kUIEventClicked, 0);
  O().SendMess(0, kOptEditorClose, kUIEventClicked, 0);
  O().SendMess(0, kOptClose, kUIEventClicked, 0);
  // Message 16 re-laid the match's buttons at once.
  Point2D now = game->controls->GetPos(kCtrlLeft);
  EXPECT_EQ(now.x, before.x + 40);
  EXPECT_EQ(now.y, before.y - 60);
  game->Free();
  delete game;

  for (int16_t* t : {g_ControlMoveInfoX, g_ControlMoveInfoY, g_ControlSizeInfoX, g_ControlSizeInfoY})
    std::memset(t, 0, sizeof(int16_t) * kControlLayoutEntries);
  ASSERT_TRUE(g_FileManager->LoadControlData());
  game = new CGame(setup);
  g_Proc = game;
  game->Init();
  now = game->controls->GetPos(kCtrlLeft);
  EXPECT_EQ(now.x, before.x + 40);
  EXPECT_EQ(now.y, before.y - 60);
  game->Free();
  delete game;
  g_Proc = &owner;
}

}  // namespace
