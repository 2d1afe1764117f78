// CUICtrl: button firing in both modes, the three touch forms and multi-touch,
// message boxes, slings, the motion record, unknown ids, full tables and the
// drawing looks. Most cases run without g_Grp, where a button's hit rectangle
// is its margins alone; the drawing cases load a small sheet.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/app_globals.h"
#include "app/process.h"
#include "media/graphics.h"
#include "media/sound.h"
#include "tests/media/media_fixture.h"
#include "tests/support/headless.h"
#include "ui/ui_ctrl.h"

namespace {

// SendMess's (code, a, b, c) land here in order, so each name is one place off: for a control
// event code is 0, kind holds the control id and a holds the event.
struct Message {
  int code, kind, a, b;
};

class FakeProcess : public testsupport::NullProcess {
 public:
  // The message is recorded before the hook runs, so Count sees it even if the hook destroys the
  // control or clears the whole table. The hook gets no c.
  int SendMess(int code, int a, int b, int c) override {
    messages.push_back({code, a, b, c});
    if (onMessage) onMessage(code, a, b);
    return 1;
  }
  // Counts only code 0 messages, the ones controls send, and adds each true comparison as 1.
  int Count(int id, int event) const {
    int n = 0;
    for (const Message& m : messages) n += m.code == 0 && m.kind == id && m.a == event;
    return n;
  }
  std::vector<Message> messages;
  // Empty unless a test sets it. It runs inside ui.Process(), which lets a test change the control
  // table in the middle of a frame.
  std::function<void(int, int, int)> onMessage;
};

// g_Proc is a fake; no graphics or sound, so a button's hit rectangle is
// (x - w, y - h) .. (x + w, y + h) in the plain forms and half that in the id forms.
class UICtrlTest : public ::testing::Test {
 protected:
  // The globals are saved because proc lives inside the fixture: left in place, g_Proc would point
  // at a destroyed object once the test ends.
  void SetUp() override {
    savedProc = g_Proc, savedGrp = g_Grp, savedSound = g_Sound;
    g_Proc = &proc, g_Grp = nullptr, g_Sound = nullptr;
  }
  void TearDown() override { g_Proc = savedProc, g_Grp = savedGrp, g_Sound = savedSound; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) ui.Process();
  }
  // A button at (100, 100) with 40-unit margins.
  void Button(int id, int attr = kUIAttrFireOnRelease) {
    // A failed ASSERT here leaves only this helper and the test carries on. With these margins the
    // plain forms accept 60 to 140 on each axis and the id forms 80 to 120, edges excluded.
    ASSERT_EQ(ui.Create(kUIKindButton, id, 100, 100, 40, 40), 1);
    ui.SetAttr(id, attr);
  }

  CUICtrl ui;
  FakeProcess proc;
  IProcess* savedProc = nullptr;
  Graphics* savedGrp = nullptr;
  Sound* savedSound = nullptr;
};

// The press shrinks the button to 0.92 and holds it there. The release only marks the state; the
// click is sent from a later Process, by which time the size is back to 1.
TEST_F(UICtrlTest, ReleaseInsideFiresOnceAfterTheButtonGrowsBack) {
  Button(3);
  EXPECT_EQ(ui.TouchIn(100, 100), 1);
  EXPECT_EQ(ui.GetState(3), kUIStatePressed);
  Frames(10);
  EXPECT_TRUE(proc.messages.empty()) << "held, not fired";
  EXPECT_FLOAT_EQ(ui.GetSize(3), 0.92f);
  // The release point differs from the press point but is still within 60..140, which is what
  // decides between a click and a cancel.
  EXPECT_EQ(ui.TouchOut(110, 90), 1);
  EXPECT_EQ(ui.GetState(3), kUIStateReleasedIn);
  Frames(10);
  ASSERT_EQ(proc.messages.size(), 1u);
  const Message m = proc.messages[0];
  EXPECT_EQ(m.code, 0);
  EXPECT_EQ(m.kind, 3);
  EXPECT_EQ(m.a, kUIEventClicked);
  EXPECT_EQ(ui.GetState(3), kUIStateIdle);
  EXPECT_FLOAT_EQ(ui.GetSize(3), 1.0f);
}

// The lower edge is at 140, so 139 keeps the press and 141 drops it. Once dropped, the press is
// gone for good: returning to the centre leaves the button idle and the final TouchOut finds
// nothing to release, hence 0.
TEST_F(UICtrlTest, SlidingOffCancelsAndSlidingBackDoesNotRepress) {
  Button(3);
  ui.TouchIn(100, 100);
  Frames(2);
  ui.TouchMove(100, 139);  // still inside the margin
  EXPECT_EQ(ui.GetState(3), kUIStatePressed);
  ui.TouchMove(100, 141);
  EXPECT_EQ(ui.GetState(3), kUIStateCancelled);
  Frames(5);
  ui.TouchMove(100, 100);
  EXPECT_EQ(ui.GetState(3), kUIStateIdle);
  EXPECT_EQ(ui.TouchOut(100, 100), 0);
  Frames(5);
  EXPECT_TRUE(proc.messages.empty());
  // Releasing outside without a move cancels too.
  ui.TouchIn(100, 100);
  // 300 is far outside 60..140, so the release itself has to do the cancelling.
  ui.TouchOut(300, 300);
  Frames(5);
  EXPECT_TRUE(proc.messages.empty());
}

// The touch only arms the button and the next Process sends the click. Holding for 20 frames must
// not repeat it, and the release must not add a second one.
TEST_F(UICtrlTest, FireOnPressFiresOnTheFirstFrameAndNeverOnRelease) {
  Button(4, kUIAttrFireOnPress);
  ui.TouchIn(100, 100);
  EXPECT_TRUE(proc.messages.empty()) << "fires in Process, not in the touch";
  Frames(1);
  EXPECT_EQ(proc.Count(4, kUIEventClicked), 1);
  Frames(20);
  ui.TouchOut(100, 100);
  Frames(20);
  EXPECT_EQ(proc.messages.size(), 1u);
  // A second press fires again.
  ui.TouchIn(100, 100);
  Frames(1);
  EXPECT_EQ(proc.Count(4, kUIEventClicked), 2);
}

// The edges do not count as inside: 60 misses the plain form (100 - 40) and 120 misses the id form
// (100 + 40 / 2), while 61 and 119 hit.
TEST_F(UICtrlTest, HitRectangleByFormIsStrictAndHonoursTheClickArea) {
  struct Case {
    const char* name;
    int x, y;
    bool plain, byId;
  } cases[] = {
      {"centre", 100, 100, true, true},
      {"just inside the full margin", 61, 100, true, false},
      {"on the full margin", 60, 100, false, false},
      {"just inside the half margin", 119, 119, true, true},
      {"on the half margin", 120, 100, true, false},
  };
  // Every form gets a newly created button, because a press left by the form before would affect
  // the next answer.
  for (const Case& c : cases) {
    Button(3);
    EXPECT_EQ(ui.TouchIn(c.x, c.y), c.plain ? 1 : 0) << c.name;
    ui.Destroy(3);
    Button(3);
    EXPECT_EQ(ui.TouchIn(3, c.x, c.y), c.byId ? 1 : 0) << c.name;
    ui.Destroy(3);
    Button(3);
    // The form with a touch number does not reach a control at its starting multi value, so 0 is
    // set to open it; 0 leaves the other forms working too.
    ui.SetMulty(3, 0);
    EXPECT_EQ(ui.TouchIn(3, c.x, c.y, 0), c.byId ? 1 : 0) << c.name;
    ui.Destroy(3);
  }
  Button(3);
  // The arguments are x, y, width and height, so the area is 100..200 by 0..200. A touch must be
  // in both this area and the margins, which leaves x between 100 and 140.
  ui.SetClickArea(3, 100, 0, 100, 200);  // only the right half of the button
  EXPECT_EQ(ui.TouchIn(90, 100), 0);
  EXPECT_EQ(ui.TouchIn(110, 100), 1);
}

// A value of -1 shuts out the form with a touch number, 0 admits all three forms, and a positive
// value admits only the form with a touch number.
TEST_F(UICtrlTest, MultiValueDecidesWhichFormsReachAControl) {
  struct Case {
    int multi;
    bool plain, byId, byTouch;
  } cases[] = {{-1, true, true, false}, {0, true, true, true}, {1, false, false, true},
               {3, false, false, true}};
  for (const Case& c : cases) {
    for (int form = 0; form < 3; ++form) {
      // Clearing the table drops the press and multi value of the previous round, so each form is
      // tried on an idle control.
      ui.Initialze();
      Button(5);
      ui.SetMulty(5, c.multi);
      // Touch number 7 equals none of the multi values in the table, which shows that the multi
      // value is a mode and not the number of the finger to accept.
      const int taken = form == 0 ? ui.TouchIn(100, 100)
                        : form == 1 ? ui.TouchIn(5, 100, 100)
                                    : ui.TouchIn(5, 100, 100, 7);
      const bool want = form == 0 ? c.plain : form == 1 ? c.byId : c.byTouch;
      EXPECT_EQ(taken, want ? 1 : 0) << "multi " << c.multi << " form " << form;
    }
  }
}

TEST_F(UICtrlTest, HiddenAndDisabledControlsTakeNoTouchAndDropTheirPress) {
  Button(3);
  ui.SetShow(3, false);
  EXPECT_EQ(ui.TouchIn(100, 100), 0);
  ui.SetShow(3, true);
  ui.SetEnable(3, false);
  EXPECT_EQ(ui.TouchIn(3, 100, 100), 0);
  ui.SetEnable(3, true);

  // Hiding a held multi-touch button frees its finger: shown again, it
  // presses for a new touch.
  ui.SetMulty(3, 1);
  // Touch 0 now owns the button. Unless hiding gave it up, touch 1 below would be refused, as it
  // is for a held button in the two-finger test.
  ASSERT_EQ(ui.TouchIn(3, 100, 100, 0), 1);
  ui.SetShow(3, false);
  ui.SetShow(3, true);
  EXPECT_EQ(ui.GetState(3), kUIStateIdle);
  EXPECT_EQ(ui.TouchIn(3, 100, 100, 1), 1);
  // The button fires on release, so neither the press dropped by hiding nor the new one still held
  // may send anything.
  Frames(5);
  EXPECT_TRUE(proc.messages.empty());
}

TEST_F(UICtrlTest, TwoFingersHoldTwoMultiTouchButtons) {
  // Two match buttons side by side, fire on press, multi-touch.
  for (int id : {1, 2}) {
    // The id forms halve the margin of 80, so the buttons take 60..140 and 260..340 in x and
    // cannot be confused.
    ASSERT_EQ(ui.Create(kUIKindButton, id, id == 1 ? 100.0f : 300.0f, 100, 80, 80), 1);
    ui.SetAttr(id, kUIAttrFireOnPress);
    ui.SetMulty(id, 1);
  }
  EXPECT_EQ(ui.TouchIn(1, 100, 100, 0), 1);
  EXPECT_EQ(ui.TouchIn(2, 300, 100, 1), 1);
  Frames(1);
  EXPECT_EQ(proc.Count(1, kUIEventClicked), 1);
  EXPECT_EQ(proc.Count(2, kUIEventClicked), 1);

  // Finger 1 can neither press nor release nor cancel button 1.
  EXPECT_EQ(ui.TouchIn(1, 100, 100, 1), 0);
  // The point is well outside button 1, so the same move from finger 0 would cancel the press.
  // From finger 1 it must be ignored.
  EXPECT_EQ(ui.TouchMove(1, 500, 500, 1), 0);
  EXPECT_EQ(ui.TouchOut(1, 100, 100, 1), 0);
  EXPECT_EQ(ui.GetState(1), kUIStatePressed);
  // Nor can the plain forms reach them.
  EXPECT_EQ(ui.TouchOut(100, 100), 0);
  EXPECT_EQ(ui.GetState(1), kUIStatePressed);
  Frames(10);
  EXPECT_EQ(ui.GetState(1), kUIStatePressed);
  EXPECT_EQ(ui.GetState(2), kUIStatePressed);

  // Finger 0 lets go of button 1; button 2 stays held.
  EXPECT_EQ(ui.TouchOut(1, 100, 100, 0), 1);
  Frames(5);
  EXPECT_EQ(ui.GetState(1), kUIStateIdle);
  EXPECT_EQ(ui.GetState(2), kUIStatePressed);
  // Finger 1 slides off button 2, which frees it for another finger.
  ui.TouchMove(2, 500, 100, 1);
  EXPECT_EQ(ui.GetState(2), kUIStateCancelled);
  // The cancelled state needs some frames to return to idle before finger 4 can press.
  Frames(5);
  EXPECT_EQ(ui.TouchIn(2, 300, 100, 4), 1);
  Frames(1);
  // Button 1 stays at one click although it was released inside, since it fires on press. Button 2
  // reaches two through finger 4.
  EXPECT_EQ(proc.Count(1, kUIEventClicked), 1);
  EXPECT_EQ(proc.Count(2, kUIEventClicked), 2);
}

TEST_F(UICtrlTest, RecreatingAnIdMovesItAndKeepsItsImages) {
  Button(3);
  ui.SetImage(3, 5, 7);
  ui.SetSecondImage(3, 6, 8);
  // Create on an existing id succeeds and moves the control. Zero sizes mean keep the margins, so
  // the left edge becomes 200 - 40 = 160 and the touch at 161 below hits.
  EXPECT_EQ(ui.Create(kUIKindButton, 3, 200, 300, 0, 0), 1);
  Point2D p = ui.GetPos(3);
  EXPECT_EQ(p.x, 200);
  EXPECT_EQ(p.y, 300);
  int sheet, frame;
  ui.GetImage(3, &sheet, &frame);
  EXPECT_EQ(sheet, 5);
  EXPECT_EQ(frame, 7);
  ui.GetSecondImage(3, &sheet, &frame);
  EXPECT_EQ(sheet, 6);
  EXPECT_EQ(frame, 8);
  EXPECT_EQ(ui.TouchIn(161, 300), 1) << "the 40-unit margin stays";
  // Both sizes non-zero replace the margins.
  ui.Destroy(3);
  Button(3);
  // The new margins of 10 give 90..110. The touch at 120 would still hit under the old 60..140.
  ui.Create(kUIKindButton, 3, 100, 100, 10, 10);
  EXPECT_EQ(ui.TouchIn(120, 100), 0);
}

// Only control 1 exists. Setters on id 9 must do nothing, getters must return their fixed
// not-found values, and control 1 must still work at the end.
TEST_F(UICtrlTest, UnknownIdsAreIgnoredWithSentinels) {
  Button(1);
  const int frames[2] = {1, 2};
  const int tx[1] = {5}, ty[1] = {5}, st[1] = {1};
  ui.SetImage(9, 1, 1);
  ui.SetImage(9, 1, frames, 2);
  ui.SetSecondImage(9, 1, 1);
  ui.SetThirdImage(9, 1, frames, 2);
  ui.SetAttr(9, 1);
  ui.SetMulty(9, 1);
  ui.SetMergy(9, 5, 5);
  ui.SetNumber(9, 1, 5, 0, 0, 0);
  ui.SetClickArea(9, 0, 0, 1, 1);
  ui.SetPos(9, 1, 1);
  ui.SetShow(9, false);
  ui.SetEnable(9, false);
  ui.SetState(9, 1);
  ui.SetSlingMax(9, 1, 100);
  ui.SetSlingPos(9, 1, 100);
  ui.SetSlingNextPos(9, 10, 1);
  ui.SetSlingMax(1, 1, 100);  // a button has no scroll record
  ui.ReMovePoint(9, 0, 0, tx, ty, st, 1);
  ui.DestroyMovePoint(9);
  ui.Destroy(9);
  EXPECT_EQ(ui.GetSlotIndex(9), -1);
  EXPECT_EQ(ui.GetState(9), -1);
  EXPECT_EQ(ui.GetPos(9).x, -100);
  EXPECT_EQ(ui.GetPos(9).y, -100);
  EXPECT_EQ(ui.GetSize(9), 1.0f);
  EXPECT_FALSE(ui.GetShow(9));
  EXPECT_FALSE(ui.isAreaIn(9, 100, 100));
  EXPECT_EQ(ui.GetSlingPos(9, 1), -1000);
  EXPECT_EQ(ui.GetSlingPos(1, 1), -1000);
  EXPECT_EQ(ui.GetMovePoint(9).x, -1000);
  EXPECT_EQ(ui.GetMoveState(9), -1);
  // Starting from 0 proves that the getter writes -1 to both outputs for an unknown id instead of
  // leaving them alone.
  int sheet = 0, frame = 0;
  ui.GetSecondImage(9, &sheet, &frame);
  EXPECT_EQ(sheet, -1);
  EXPECT_EQ(frame, -1);
  EXPECT_EQ(ui.TouchIn(9, 100, 100), 0);
  EXPECT_EQ(ui.TouchOut(9, 100, 100, 0), 0);
  EXPECT_EQ(ui.Create(7, 10, 0, 0, 1, 1), 0) << "no such kind";
  // Control 1 is untouched.
  EXPECT_EQ(ui.GetState(1), kUIStateIdle);
  EXPECT_TRUE(ui.GetShow(1));
  EXPECT_EQ(ui.TouchIn(100, 100), 1);
}

// Slots are filled in order, so id 1000 + n sits in slot n. Destroying 1005 opens slot 5, and the
// next new id must land there.
TEST_F(UICtrlTest, FullTablesRefuseCreationUntilASlotIsFreed) {
  for (int id = 0; id < kUICtrlSlots; ++id)
    ASSERT_EQ(ui.Create(kUIKindButton, 1000 + id, 0, 0, 1, 1), 1);
  EXPECT_EQ(ui.Create(kUIKindButton, 5000, 0, 0, 1, 1), 0);
  EXPECT_EQ(ui.GetSlotIndex(5000), -1);
  EXPECT_EQ(ui.Create(kUIKindButton, 1010, 50, 50, 0, 0), 1) << "an existing id still moves";
  EXPECT_EQ(ui.GetPos(1010).x, 50);
  ui.Destroy(1005);
  EXPECT_EQ(ui.Create(kUIKindButton, 5000, 0, 0, 1, 1), 1);
  EXPECT_EQ(ui.GetSlotIndex(5000), 5);

  // Ten scroll records; destroying a sling gives its record back, so a
  // screen can open and close its scroll area any number of times.
  ui.Initialze();
  for (int id = 0; id < kUISlingRecords; ++id)
    ASSERT_EQ(ui.Create(kUIKindSling, id, 0, 0, 100, 100), 1);
  EXPECT_EQ(ui.Create(kUIKindSling, 50, 0, 0, 100, 100), 0);
  EXPECT_EQ(ui.GetSlotIndex(50), -1) << "no slot taken without a record";
  // The sling table is full at this point, so a single record not given back would make the very
  // next Create fail. The extra rounds also show that the position restarts at 0.
  for (int round = 0; round < 3 * kUISlingRecords; ++round) {
    ui.Destroy(3);
    ASSERT_EQ(ui.Create(kUIKindSling, 3, 0, 0, 100, 100), 1) << round;
    EXPECT_EQ(ui.GetSlingPos(3, 1), 0);
  }
}

// Here the slot is freed by Process at the end of closing and not by Destroy, and that path must
// also leave nothing behind for the next control.
TEST_F(UICtrlTest, ASlotFreedByAClosingBoxStartsFresh) {
  ASSERT_EQ(ui.Create(kUIKindMessageBox, 3, 100, 100, 120, 120), 1);
  ui.SetMulty(3, 1);
  ui.SetSecondImage(3, 6, 8);
  ui.SetNumber(3, 2, 77, 0, 0, 0);
  Frames(1);
  // Boxes grow from 120 by 120, so a box of exactly that size has nothing to shrink and one
  // closing frame frees its slot.
  ui.SetState(3, kUIBoxClosing);
  Frames(1);
  ASSERT_EQ(ui.GetSlotIndex(3), -1);
  Button(4);  // takes the same slot
  ASSERT_EQ(ui.GetSlotIndex(4), 0);
  EXPECT_EQ(ui.TouchIn(100, 100), 1) << "multi-touch flag not inherited";
  int sheet, frame;
  ui.GetSecondImage(4, &sheet, &frame);
  EXPECT_EQ(sheet, -1);
}

// Both buttons lie on the same spot, so one plain touch presses both. The receiver then changes
// the table while Process is walking it, and each button must still fire exactly once.
TEST_F(UICtrlTest, EventReceiverMayDestroyAndCreateControls) {
  Button(3, kUIAttrFireOnPress);
  ui.Create(kUIKindButton, 4, 100, 100, 40, 40);
  ui.SetAttr(4, kUIAttrFireOnPress);
  // The middle argument is the control id. The sender destroys itself and a new control, which was
  // never touched, may take its slot during the same frame.
  proc.onMessage = [this](int, int id, int) {
    ui.Destroy(id);
    ui.Create(kUIKindButton, 100 + id, 0, 0, 1, 1);
  };
  ui.TouchIn(100, 100);
  Frames(3);
  EXPECT_EQ(proc.Count(3, kUIEventClicked), 1);
  EXPECT_EQ(proc.Count(4, kUIEventClicked), 1);
  EXPECT_EQ(ui.GetSlotIndex(3), -1);
  EXPECT_NE(ui.GetSlotIndex(103), -1);
  // A harsher case: the whole table is cleared from inside the event, and the second frame must
  // then run without finding the old button.
  proc.onMessage = [this](int, int, int) { ui.Initialze(); };
  Button(5, kUIAttrFireOnPress);
  ui.TouchIn(100, 100);
  Frames(2);
  EXPECT_EQ(proc.Count(5, kUIEventClicked), 1);
  EXPECT_EQ(ui.GetSlotIndex(5), -1);
}

// --- Slings -------------------------------------------------------------------

class SlingTest : public UICtrlTest {
 protected:
  static constexpr int kId = 55;
  // A 600 x 600 area whose content scrolls `max` units along `axis`.
  void Area(int axis, float max) {
    // Scrolling moves the content towards negative positions, so the range at rest runs from 0
    // down to -max.
    ASSERT_EQ(ui.Create(kUIKindSling, kId, 0, 0, 600, 600), 1);
    ui.SetSlingDir(kId, axis);
    ui.SetSlingMax(kId, axis, max);
  }
  // A drag along the axis through the given coordinates, released at once.
  void Flick(int axis, std::vector<int> path) {
    // Turns a coordinate along the axis into a point, with the other coordinate held at 300, the
    // middle of the area.
    auto pt = [axis](int v, int* x, int* y) { *x = axis ? 300 : v, *y = axis ? v : 300; };
    int x, y;
    pt(path[0], &x, &y);
    ASSERT_EQ(ui.TouchIn(x, y), 1);
    for (size_t i = 1; i < path.size(); ++i) {
      pt(path[i], &x, &y);
      ui.TouchMove(x, y);
    }
    // x and y still hold the last point of the path, so the finger lifts where it stopped.
    EXPECT_EQ(ui.TouchOut(x, y), 1);
  }
  float Pos(int axis) { return ui.GetSlingPos(kId, axis); }
};

// The drag gives -100 - 10 = -110. The speeds then run 50, 48, 46 down to 2, which add up to 650
// over 25 frames, so 42 frames are enough and -760 stays short of the bound at -1000.
TEST_F(SlingTest, FlingGlidesSlowsDownAndStops) {
  for (int axis : {kUIAxisX, kUIAxisY}) {
    ui.Initialze();
    Area(axis, 1000);
    Flick(axis, {500, 400, 390});
    EXPECT_EQ(Pos(axis), -110) << "the drag follows the finger";
    // Last step 10 x acceleration 20, capped at 50; slows by 2 a frame.
    Frames(1);
    EXPECT_EQ(Pos(axis), -160);
    Frames(1);
    EXPECT_EQ(Pos(axis), -208);
    Frames(40);
    EXPECT_EQ(Pos(axis), -110 - 650);
    EXPECT_EQ(Pos(1 - axis), 0) << "the other axis never moves";
  }
}

// From -110 the glide passes -160, -208, -254 and -298; the next step of 42 would overshoot, so it
// ends on -300. The return drag reaches -230, and steps of 50, 48, 46, 44 and 42 bring it to 0,
// where the remaining speed must be dropped.
TEST_F(SlingTest, FlingStopsOnTheBound) {
  Area(kUIAxisY, 300);
  Flick(kUIAxisY, {500, 400, 390});
  Frames(60);
  EXPECT_EQ(Pos(kUIAxisY), -300);
  // And back towards the start, past 0.
  Flick(kUIAxisY, {100, 150, 170});
  Frames(60);
  EXPECT_EQ(Pos(kUIAxisY), 0);
}

TEST_F(SlingTest, DragPastTheEdgeIsHeldToTheAllowanceAndPulledBack) {
  Area(kUIAxisY, 500);
  ASSERT_EQ(ui.TouchIn(300, 100), 1);
  // The finger moves 100 units the wrong way from position 0, but the content follows for only 12.
  ui.TouchMove(300, 200);
  EXPECT_EQ(Pos(kUIAxisY), 12) << "edge allowance";
  Frames(5);
  EXPECT_EQ(Pos(kUIAxisY), 12) << "held while the finger is down";
  ui.TouchOut(300, 200);  // long after the last move: no fling
  Frames(10);
  EXPECT_EQ(Pos(kUIAxisY), 0);
  // The far end, with a wider allowance.
  ui.SetSlingEdgeSet(kId, 1, 40);
  ui.TouchIn(300, 500);
  // A drag of -600 would pass the far end at -500, so it is held at -500 - 40 = -540.
  ui.TouchMove(300, -100);  // the drag goes on off the area
  EXPECT_EQ(Pos(kUIAxisY), -540);
  // These frames separate the last move from the release, so that letting go pulls the content
  // back without a fling.
  Frames(3);
  ui.TouchOut(300, -100);
  Frames(10);
  EXPECT_EQ(Pos(kUIAxisY), -500);
}

TEST_F(SlingTest, TouchesOutsideTheAreaAndAnimatedScroll) {
  Area(kUIAxisY, 1000);
  EXPECT_EQ(ui.TouchIn(700, 300), 0);
  EXPECT_EQ(ui.TouchMove(700, 100), 0);
  EXPECT_EQ(Pos(kUIAxisY), 0);
  // The position comes before the axis here, the reverse of SetSlingPos. The scroll runs at 50 a
  // frame: eight frames reach -400 and the ninth covers only the 20 left, without overshoot.
  ui.SetSlingNextPos(kId, -420, 1);
  Frames(8);
  EXPECT_EQ(Pos(kUIAxisY), -400);
  Frames(1);
  EXPECT_EQ(Pos(kUIAxisY), -420);
  Frames(5);
  EXPECT_EQ(Pos(kUIAxisY), -420);
  ui.SetSlingPos(kId, 1, -50);
  EXPECT_EQ(Pos(kUIAxisY), -50);
}

// --- Motion record --------------------------------------------------------------

TEST_F(UICtrlTest, MotionReachesItsLastPointAndMovesTheControl) {
  Button(7);
  const int tx[2] = {100, 100}, ty[2] = {0, 50}, st[2] = {9, 4};
  ui.CreateMovePoint(7, 0, 0, tx, ty, st, 2);
  EXPECT_EQ(ui.GetMoveState(7), 0);
  ui.CreateMovePoint(8, 0, 0, tx, ty, st, 2);
  EXPECT_EQ(ui.GetMoveState(8), -1) << "the record is busy";
  Point2D last = ui.GetMovePoint(7);
  int frames = 0;
  // The frame limit keeps a motion that never finishes from hanging the test.
  while (ui.GetMoveState(7) == 0 && frames < 500) {
    ui.Process();
    ++frames;
    const Point2D p = ui.GetMovePoint(7);
    EXPECT_TRUE(p.x != last.x || p.y != last.y) << "no frame stands still, frame " << frames;
    // The path goes right to (100, 0) and then down to (100, 50), so neither coordinate may ever
    // decrease.
    EXPECT_TRUE(p.x >= last.x && p.y >= last.y);
    last = p;
  }
  EXPECT_EQ(ui.GetMoveState(7), 1);
  EXPECT_EQ(last.x, 100);
  EXPECT_EQ(last.y, 50);
  EXPECT_EQ(ui.GetPos(7).x, 100);
  EXPECT_EQ(ui.GetPos(7).y, 50);
  EXPECT_LT(frames, 30);

  // Finished: the same id is not restarted by Create, only by ReMovePoint.
  ui.CreateMovePoint(7, 0, 0, tx, ty, st, 2);
  EXPECT_EQ(ui.GetMoveState(7), 1);
  ui.ReMovePoint(7, 0, 0, tx, ty, st, 2);
  EXPECT_EQ(ui.GetMoveState(7), 0);
  Frames(100);
  EXPECT_EQ(ui.GetMoveState(7), 1);
  // A finished record can be taken by another id.
  ui.CreateMovePoint(8, 5, 5, tx, ty, st, 1);
  EXPECT_EQ(ui.GetMoveState(8), 0);
  EXPECT_EQ(ui.GetMoveState(7), -1);
  ui.DestroyMovePoint(8);
  EXPECT_EQ(ui.GetMovePoint(8).x, -1000);
}

TEST_F(UICtrlTest, MotionKeepsWithinItsTablesForBadInput) {
  // More points than the record holds, step 0 over a long way, and
  // a far-off target: the path stays bounded and still ends on a target.
  std::vector<int> tx(100), ty(100), st(100, 0);
  // Since y equals the index, the final y tells which point the path ended on. The x values swing
  // between the extremes to make every leg long.
  for (int i = 0; i < 100; ++i) tx[i] = (i % 2) ? 5000 : -5000, ty[i] = i;
  ui.CreateMovePoint(1, 0, 0, tx.data(), ty.data(), st.data(), 100);
  int frames = 0;
  while (ui.GetMoveState(1) == 0 && frames < 200000) ui.Process(), ++frames;
  EXPECT_EQ(ui.GetMoveState(1), 1);
  // Points beyond kUIMovePoints are dropped, so the last one kept is the end of the path.
  EXPECT_EQ(ui.GetMovePoint(1).x, tx[kUIMovePoints - 1]);
  EXPECT_EQ(ui.GetMovePoint(1).y, ty[kUIMovePoints - 1]);
  // No points at all finishes at once where it started.
  ui.DestroyMovePoint(1);
  // With a count of 0 the null arrays must not be read, and the state is finished before any
  // Process call.
  ui.CreateMovePoint(2, 30, 40, nullptr, nullptr, nullptr, 0);
  EXPECT_EQ(ui.GetMoveState(2), 1);
  EXPECT_EQ(ui.GetMovePoint(2).x, 30);
}

// --- With a sheet ----------------------------------------------------------------

class UICtrlDrawTest : public mediatest::MediaTest {
 protected:
  static constexpr int kSheet = 30, kBoxSheet = 31, kDigitSheet = 32;
  // The base set-up comes first because loading sheets and creating the number style need the
  // graphics object.
  void SetUp() override {
    MediaTest::SetUp();
    savedProc = g_Proc, savedSound = g_Sound;
    g_Proc = &proc, g_Sound = nullptr;
    // Frame 0 at rest and frame 1 pressed: 80 x 40, hot spot in the middle.
    LoadSheet(kSheet, "button", 160, 40, {{0, 0, 0, 80, 40, 40, 20}, {0, 80, 0, 80, 40, 40, 20}});
    // Nine 59 x 59 pieces; the right column's hot spot on its right edge,
    // the bottom row's on its bottom edge.
    std::vector<mediatest::AniFrame> box;
    // Pieces are stored row by row, so piece r * 3 + c is at column c, row r.
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) box.push_back({0, c * 59, r * 59, 59, 59, c == 2 ? 59 : 0,
                                                 r == 2 ? 59 : 0});
    LoadSheet(kBoxSheet, "box", 177, 177, box);
    std::vector<mediatest::AniFrame> digits;
    for (int d = 0; d < 10; ++d) digits.push_back({0, d * 10, 0, 10, 20, 0, 0});
    LoadSheet(kDigitSheet, "digits", 100, 20, digits);
    // Registers the digit sheet as number style 2, the style the number test passes to SetNumber.
    g_Grp->CreateNumber(2, kDigitSheet, 0, -1, -1, -1);
    // Discards whatever set-up drew, so the first test sees only its own quads.
    Drawn();
  }
  void TearDown() override {
    g_Proc = savedProc, g_Sound = savedSound;
    MediaTest::TearDown();
  }
  // Logical bounds of everything drawn since the last call.
  mediatest::Box DrawnBounds(size_t* quads = nullptr) {
    auto q = Drawn();
    if (quads) *quads = q.size();
    // The box starts inside out so that the first quad sets all four sides. If nothing was drawn
    // it stays that way, and the quad count tells.
    mediatest::Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (auto& quad : q) {
      mediatest::Box o = mediatest::Bounds(quad);
      b.x0 = std::min(b.x0, o.x0), b.x1 = std::max(b.x1, o.x1);
      // Drawn quads have y growing upwards while control positions grow downwards, so a quad's y1
      // becomes its logical top.
      b.y0 = std::min(b.y0, APP_HEIGHT - o.y1), b.y1 = std::max(b.y1, APP_HEIGHT - o.y0);
    }
    return b;
  }

  CUICtrl ui;
  FakeProcess proc;
  IProcess* savedProc = nullptr;
  Sound* savedSound = nullptr;
};

// The sprite ends up at 280..360 by 280..320. The plain form adds 10 on each side (270..370 by
// 270..330), the id form adds 5 (275..365 by 275..325) and isAreaIn adds nothing; edges are
// outside in all three.
TEST_F(UICtrlDrawTest, HitTestUsesTheSpriteMergeOffsetAndMargins) {
  // Sprite 260..340 x 280..320 at (300, 300), shifted 20 right, margins 10.
  ui.Create(kUIKindButton, 1, 300, 300, 10, 10);
  ui.SetImage(1, kSheet, 0);
  ui.SetMergy(1, 20, 0);
  struct Case {
    int x, y;
    bool plain, byId, area;
  } cases[] = {
      {271, 300, true, false, false}, {270, 300, false, false, false},
      {276, 300, true, true, false},  {281, 300, true, true, true},
      {359, 319, true, true, true},   {360, 300, true, true, false},
      {300, 329, true, false, false}, {300, 331, false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ui.isAreaIn(1, c.x, c.y), c.area) << c.x << "," << c.y;
    EXPECT_EQ(ui.TouchIn(c.x, c.y), c.plain ? 1 : 0) << c.x << "," << c.y;
    // Releasing outside cancels the press, and the frames that follow return the button to idle
    // before the next form is tried.
    ui.TouchOut(-1, -1);
    ui.Process(), ui.Process(), ui.Process();
    EXPECT_EQ(ui.TouchIn(1, c.x, c.y), c.byId ? 1 : 0) << c.x << "," << c.y;
    ui.TouchOut(-1, -1);
    ui.Process(), ui.Process(), ui.Process();
  }
}

TEST_F(UICtrlDrawTest, ButtonLooks) {
  struct Case {
    const char* name;
    int id;
    bool enabled, locked;
    int alpha, colorType;
    float top;  // logical y of the drawn frame's top edge
  } cases[] = {
      {"idle", 5, true, false, 255, -999, 280},
      {"disabled fades", 5, false, false, 50, -999, 280},
      {"disabled 28..32 darkens", 29, false, false, 255, 3, 280},
      {"locked in grey", 5, true, true, 255, 1, 280},
      {"locked 48 sits lower", 48, true, true, 255, 1, 286},
  };
  for (const Case& c : cases) {
    ui.Initialze();
    ui.Create(kUIKindButton, c.id, 300, 300, 0, 0);
    ui.SetImage(c.id, kSheet, 0);
    // The lock is not a flag of its own: a second image from kUILockedSheet is what makes the
    // button draw as locked.
    if (c.locked) ui.SetSecondImage(c.id, kUILockedSheet, 0);
    ui.SetEnable(c.id, c.enabled);
    ui.Draw();
    // Drawing is batched, so the calls must be flushed before they can be inspected on the device.
    engine::Renderer::Flush();
    ASSERT_EQ(device->calls.size(), 1u) << c.name;
    const mediatest::DrawCall& d = device->calls[0];
    ASSERT_EQ(d.vertices.size(), 6u) << c.name;
    const int type = device->IntAt(d, "colorType");
    // The table writes -999 for no colour effect, which reaches the shader as type 0.
    EXPECT_EQ(type == 0 ? -999 : type, c.colorType) << c.name;
    if (c.colorType == -999) {
      EXPECT_EQ(d.vertices[0].a, c.alpha) << c.name;
    }
    if (c.colorType == 3) {
      EXPECT_NEAR(device->Vec4At(d, "uniColor")[0], -80 / 255.0f, 1e-4) << c.name;
    }
    // This comes last because it takes the drawn quads away, leaving the next case to find exactly
    // one call. The usual top is 300 minus the hot spot's 20.
    EXPECT_FLOAT_EQ(DrawnBounds().y0, c.top) << c.name;
  }
}

TEST_F(UICtrlDrawTest, PressedButtonShrinksAndShowsThePressedFrame) {
  const int frames[2] = {0, 1};
  ui.Create(kUIKindButton, 1, 300, 300, 0, 0);
  ui.SetImage(1, kSheet, frames, 2);
  // The margins are 0, so the hit comes from the sprite's own rectangle.
  ui.TouchIn(300, 300);
  ui.Process(), ui.Process(), ui.Process();
  ui.Draw();
  auto q = Drawn();
  ASSERT_EQ(q.size(), 1u);
  mediatest::Box b = mediatest::Bounds(q[0]);
  EXPECT_NEAR(b.w(), 80 * 0.92f, 0.01);
  EXPECT_NEAR((b.x0 + b.x1) / 2, 300, 0.01) << "shrinks about its centre";
  float u = 1;
  for (auto& v : q[0]) u = std::min(u, v.u);
  // The pressed frame starts at pixel 80 of a sheet 160 wide, so its smallest u is 0.5.
  EXPECT_NEAR(u, 0.5f, 1e-4) << "pressed frame";
}

TEST_F(UICtrlDrawTest, NumberModeDrawsTheValueEvenWhenDisabled) {
  ui.Create(kUIKindButton, 1, 300, 300, 0, 0);
  ui.SetImage(1, kSheet, 0);
  // The digits start at 300 + 10 and four of them at 10 wide end at 350, beyond the button's own
  // right edge at 340, so the bounds check measures the digits.
  ui.SetNumber(1, 2, 1234, 10, 5, 0);
  for (bool enabled : {true, false}) {
    ui.SetEnable(1, enabled);
    ui.Draw();
    size_t quads = 0;
    mediatest::Box b = DrawnBounds(&quads);
    EXPECT_EQ(quads, 5u) << "button and four digits, enabled " << enabled;
    EXPECT_FLOAT_EQ(b.x1, 350) << "digits end at 310 + 40";
  }
  // This value switches the number off, leaving only the button's quad.
  ui.SetNumber(1, 2, kUINumberKeepOff, 0, 0, 0);
  ui.Draw();
  size_t quads = 0;
  DrawnBounds(&quads);
  EXPECT_EQ(quads, 1u);
}

TEST_F(UICtrlDrawTest, MessageBoxGrowsWidthThenHeightAndOpensOnce) {
  ui.Create(kUIKindMessageBox, 40, 360, 640, 600, 400);
  ui.SetImage(40, kBoxSheet, 0);
  std::vector<std::pair<float, float>> sizes;
  for (int f = 0; f < 30; ++f) {
    // Drawing before Process makes sizes[f] the size after f frames, with sizes[0] the starting
    // size.
    ui.Draw();
    mediatest::Box b = DrawnBounds();
    sizes.push_back({b.w(), b.h()});
    ui.Process();
    if (f < 12) {
      EXPECT_EQ(proc.messages.size(), 0u) << "frame " << f;
    }
  }
  EXPECT_EQ(sizes[0], std::make_pair(120.0f, 120.0f));
  // 120 + 3 * 75 = 345. The seventh step would give 645 and is cut to 600, and only then does the
  // height start, at 50 a frame. It is full after 13 frames, so no opened message may come in the
  // first 12.
  EXPECT_EQ(sizes[3], std::make_pair(345.0f, 120.0f)) << "width grows by w / 8 first";
  EXPECT_EQ(sizes[7], std::make_pair(600.0f, 120.0f));
  EXPECT_EQ(sizes[8], std::make_pair(600.0f, 170.0f)) << "then the height by h / 8";
  EXPECT_EQ(sizes[29], std::make_pair(600.0f, 400.0f));
  ASSERT_EQ(proc.messages.size(), 1u);
  EXPECT_EQ(proc.Count(40, kUIEventOpened), 1);
  EXPECT_EQ(ui.GetState(40), kUIBoxOpen);

  // Closing shrinks the height first, then frees the slot, silently.
  ui.SetState(40, kUIBoxClosing);
  ui.Process();
  ui.Draw();
  mediatest::Box b = DrawnBounds();
  EXPECT_EQ(b.w(), 600);
  EXPECT_EQ(b.h(), 350);
  // The limit stops the loop if the slot is never freed. The message count afterwards must still
  // be the one from opening.
  for (int f = 0; f < 30 && ui.GetSlotIndex(40) != -1; ++f) ui.Process();
  EXPECT_EQ(ui.GetSlotIndex(40), -1);
  EXPECT_EQ(proc.messages.size(), 1u);
}

}  // namespace
