// CPopupCtrl: stacking and which popup takes touches, the answers the owner
// gets (relayed or not), self-closing negative ids, speech boxes and their
// type-writer, the dim and its story-map exception, Destroy by id, the
// orientation relayout and bad input. Runs on the recording device with the
// game's own popup sheets; one case renders a popup over the title art on
// real GL for a look.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/app_globals.h"
#include "app/process.h"
#include "util/trace.h"
#include "match/match_globals.h"
#include "media/font.h"
#include "media/graphics.h"
#include "media/sound.h"
#include "tests/media/media_fixture.h"
#include "tests/support/headless.h"
#include "ui/how_to_ctrl.h"
#include "ui/popup_ctrl.h"

namespace {

// One recorded SendMess call, its four arguments in order. In a popup answer kind holds the popup
// id and a its value, so {1, 6, 22, 0} reads as popup 6 answered with value 22.
struct Message {
  int code, kind, a, b;
  bool operator==(const Message& o) const {
    return code == o.code && kind == o.kind && a == o.a && b == o.b;
  }
};

// Records messages; relays popup clicks to Excute as an owner should,
// unless `relay` is off.
class OwnerProcess : public testsupport::NullProcess {
 public:
  int SendMess(int code, int a, int b, int c) override {
    // Recorded before relaying, so the click stands ahead of whatever Excute sends back into this
    // method.
    messages.push_back({code, a, b, c});
    // Only clicks on control ids kPopupYesCtrl + 0 to + 19 are relayed, and Excute takes the
    // offset, not the control id.
    if (relay && code == 0 && a >= kPopupYesCtrl && a < kPopupYesCtrl + 20 && b == kUIEventClicked)
      popup->Excute(a - kPopupYesCtrl);
    return 1;
  }
  // Leaves out the button events that are recorded as well, so tests can compare the popup answers
  // alone.
  std::vector<Message> Answers() const {
    std::vector<Message> out;
    for (const Message& m : messages)
      if (m.code == kPopupAnswerMess) out.push_back(m);
    return out;
  }
  // Not owned. It must be set before a click is relayed, because SendMess calls through it.
  CPopupCtrl* popup = nullptr;
  bool relay = true;
  std::vector<Message> messages;
};

// Button centres of a popup anchored on the portrait screen centre.
constexpr int kYesX = 240, kNoX = 480, kOkX = 360, kButtonY = 764;

// Puts its own process, font and null sound into the globals and restores the earlier ones
// afterwards. The popup layer finds its owner through g_Proc, so a test changes owners by changing
// that pointer.
class PopupTest : public mediatest::MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    // The sheets are linked into the test's asset directory first, because LoadSprite below looks
    // them up by bare name.
    for (const char* f : {"pop0.png", "pop0.ani", "attack.png", "attack.ani"}) {
      const std::string cmd = "ln -s '" + std::string(SIXFOLD_ASSETS) + "/" + f + "' '" +
                              assets->Path(f) + "'";
      ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    ASSERT_EQ(g_Grp->LoadSprite(50, "pop0"), 1);
    ASSERT_EQ(g_Grp->LoadSprite(51, "attack"), 1);
    savedProc = g_Proc, savedSound = g_Sound, savedFont = g_Font;
    g_Font = new Font();
    g_Sound = nullptr;
    popup = new CPopupCtrl();
    owner.popup = popup;
    g_Proc = &owner;
    g_ProcState = kProcTitle;
    g_SelectGameMode = kModeStage;
    g_ProcTimer = 1;
  }
  void TearDown() override {
    // The popup layer goes first, while the font and the process it worked with are still in
    // place.
    delete popup;
    delete g_Font;
    g_Proc = savedProc, g_Sound = savedSound, g_Font = savedFont;
    g_SelectGameMode = 0;
    g_ProcState = 0;
    MediaTest::TearDown();
  }
  // One frame of the popup layer as the frame loop runs it.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      popup->Process();
      // Advanced after Process, so the first frame after SetUp sees timer 1. The mask keeps the
      // timer within 16 bits, 0xFFFF being followed by 0.
      g_ProcTimer = (g_ProcTimer + 1) & 0xFFFF;
    }
  }
  // A press and release at (x, y) with the frames a button needs to fire.
  void Tap(int x, int y) {
    popup->touchIn(x, y);
    Frames(3);
    popup->touchOut(x, y);
    // The release alone does not answer. The button springs back first and its click reaches the
    // owner during these frames, so answers are read after them.
    Frames(5);
  }
  // Opens a board on the current screen centre and returns Create's result, 1 when opened and 0
  // when refused. In portrait the centre is (360, 640), which puts the buttons at y = 640 + 124 =
  // 764, OK at x = 360, and yes and no 120 to either side.
  int OpenBoard(int id, int type, int value = 0, const char* text = "Continue?") {
    return popup->Create(id, 0, text, "", type, APP_WC, APP_HC, 600, 100, 0, 0, 0, 32, value);
  }

  // Created in SetUp and deleted in TearDown; owner.popup is a second pointer to the same object.
  CPopupCtrl* popup = nullptr;
  OwnerProcess owner;
  IProcess* savedProc = nullptr;
  Sound* savedSound = nullptr;
  Font* savedFont = nullptr;
};

TEST_F(PopupTest, OnlyTheTopPopupReactsAndClosingItHandsControlDown) {
  char path[] = "/tmp/sixfold_popup_trace_XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  TraceOpen(fdopen(fd, "w"));

  // Button ids follow the place in the stack, not the popup id: popup 5 gets place 0 and popup 6
  // place 1, so their first buttons are kPopupYesCtrl and kPopupYesCtrl + 1.
  ASSERT_EQ(OpenBoard(5, kPopupOk, 11), 1);
  ASSERT_EQ(OpenBoard(6, kPopupYesNo, 22), 1);
  EXPECT_TRUE(popup->isPopCtrl());
  EXPECT_EQ(popup->GetPopupCount(), 2);
  EXPECT_EQ(popup->GetCurPopupValue(), 22);

  // The lower popup's OK button lies between the top's yes and no: untouched.
  EXPECT_EQ(popup->touchIn(kOkX, kButtonY), 1) << "modal: taken even off the buttons";
  // An OK board's single button uses the yes id, so this is the lower popup's OK.
  EXPECT_EQ(popup->Controls().GetState(kPopupYesCtrl), kUIStateIdle);
  popup->touchOut(kOkX, kButtonY);
  Frames(5);
  EXPECT_TRUE(owner.Answers().empty());

  Tap(kYesX, kButtonY);
  EXPECT_EQ(owner.Answers(), (std::vector<Message>{{1, 6, 22, 0}}));
  EXPECT_EQ(popup->GetPopupCount(), 2) << "a non-negative id waits for its owner";

  // Without an id, Destroy closes the top popup. Both of its buttons must leave the control set,
  // where GetSlotIndex gives -1 for an absent control.
  popup->Destroy();
  EXPECT_EQ(popup->GetPopupCount(), 1);
  EXPECT_EQ(popup->Controls().GetSlotIndex(kPopupYesCtrl + 1), -1);
  EXPECT_EQ(popup->Controls().GetSlotIndex(kPopupNoCtrl + 1), -1);
  EXPECT_EQ(popup->GetCurPopupValue(), 11);
  Tap(kOkX, kButtonY);
  EXPECT_EQ(owner.Answers().back(), (Message{1, 5, 11, 0}));

  popup->Destroy();
  EXPECT_FALSE(popup->isPopCtrl());
  EXPECT_EQ(popup->GetCurPopupValue(), 0);
  EXPECT_EQ(popup->touchIn(kOkX, kButtonY), 0) << "closed: touches go to the process";

  // Tracing ends before the file is read back, since lines still in the stream's buffer would be
  // missing from the text.
  TraceOpen(nullptr);
  std::string trace;
  if (FILE* f = std::fopen(path, "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f)) trace += line;
    std::fclose(f);
  }
  std::remove(path);
  const char* order[] = {"\"id\": 5, \"open\": 1", "\"id\": 6, \"open\": 1",
                         "\"id\": 6, \"open\": 0", "\"id\": 5, \"open\": 0"};
  size_t at = 0;
  for (const char* want : order) {
    // Each search starts at the previous match, which is what checks the order. After a miss, at
    // is npos and the later searches fail too.
    at = trace.find(want, at);
    EXPECT_NE(at, std::string::npos) << want << " in order in\n" << trace;
  }
}

TEST_F(PopupTest, AnswersReachTheOwnerOnceWithTheirCodes) {
  struct Case {
    const char* name;
    int id, type, x;
    bool relay;
    std::vector<Message> answers;
    // Popups left open after the tap: 1 when a non-negative id was answered and waits for its
    // owner, 0 after a no or for a negative id.
    int openAfter;
  } cases[] = {
      {"yes", 4, kPopupYesNo, kYesX, true, {{1, 4, 9, 0}}, 1},
      {"no closes silently", 4, kPopupYesNo, kNoX, true, {}, 0},
      {"OK", 1, kPopupOk, kOkX, true, {{1, 1, 9, 0}}, 1},
      {"negative id closes itself on OK", -3, kPopupOk, kOkX, true, {{1, -3, 9, 0}}, 0},
      {"negative id closes itself on yes", -2, kPopupYesNo, kYesX, true, {{1, -2, 9, 0}}, 0},
      {"owner that does not relay still gets it", 4, kPopupYesNo, kYesX, false, {{1, 4, 9, 0}}, 1},
      {"no without a relay closes", 4, kPopupYesNo, kNoX, false, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    owner.messages.clear();
    owner.relay = c.relay;
    ASSERT_EQ(OpenBoard(c.id, c.type, 9), 1);
    Tap(c.x, kButtonY);
    EXPECT_EQ(owner.Answers(), c.answers);
    EXPECT_EQ(popup->GetPopupCount(), c.openAfter);
    // Further frames would bring out a late second answer from the same click.
    Frames(10);
    EXPECT_EQ(owner.Answers().size(), c.answers.size()) << "answered exactly once";
    while (popup->isPopCtrl()) popup->Destroy();
  }
}

TEST_F(PopupTest, AnAnswerMayOpenTheNextPopup) {
  // The owner answers a self-closing popup by opening another one: the new
  // popup must survive the answer.
  struct Chain : OwnerProcess {
    // Here a is the popup id. The new popup is created inside the answer call, while the popup
    // layer is still busy closing popup -1.
    int SendMess(int code, int a, int b, int c) override {
      OwnerProcess::SendMess(code, a, b, c);
      if (code == kPopupAnswerMess && a == -1)
        popup->Create(8, 0, "Done", "", kPopupOk, APP_WC, APP_HC, -1, -1, 0, 0, 0, 32, 0);
      return 1;
    }
  } chain;
  chain.popup = popup;
  g_Proc = &chain;
  ASSERT_EQ(OpenBoard(-1, kPopupOk), 1);
  Tap(kOkX, kButtonY);
  // Closing whatever is on top after the answer would remove popup 8 instead of popup -1 and fail
  // here.
  ASSERT_EQ(popup->GetPopupCount(), 1);
  EXPECT_EQ(popup->GetPopup(0)->id, 8);
  // Popup 8 ends up at place 0, the place popup -1 had, so clearing the old button must not take
  // the new one with it.
  EXPECT_NE(popup->Controls().GetSlotIndex(kPopupYesCtrl), -1);
  // chain is a local object, so g_Proc must stop pointing at it before it goes out of scope.
  g_Proc = &owner;
}

TEST_F(PopupTest, AClickAnswersItsOwnPopupEvenIfAnotherOpensMeanwhile) {
  // Both ways of answering are tried: through the owner's call to Excute, and by the popup layer
  // when the owner does not relay.
  for (bool relay : {true, false}) {
    SCOPED_TRACE(relay ? "relayed" : "not relayed");
    owner.messages.clear();
    owner.relay = relay;
    ASSERT_EQ(OpenBoard(5, kPopupOk, 1), 1);
    popup->touchIn(kOkX, kButtonY);
    Frames(3);
    popup->touchOut(kOkX, kButtonY);
    // A popup opens while the OK button springs back, before it fires.
    ASSERT_EQ(OpenBoard(-6, kPopupOk, 2), 1);
    Frames(5);
    // The click came from place 0, so the answer carries id 5 and value 1. Taking the top popup
    // instead would give -6 and 2.
    EXPECT_EQ(owner.Answers(), (std::vector<Message>{{1, 5, 1, 0}}));
    EXPECT_EQ(popup->GetPopupCount(), 2) << "the self-closing popup on top was not answered";
    while (popup->isPopCtrl()) popup->Destroy();
  }
}

TEST_F(PopupTest, SpeechBoxRevealsThenCompletesThenCloses) {
  ASSERT_EQ(popup->CreateDialogBox(12, "Welcome!<R>Please select a character!", 5, 1), 1);
  const int length = g_Font->GetTextFiledListCount(0);
  // The line break counts for nothing and spaces count: 8 for the first line and 26 for the second
  // make 34.
  ASSERT_EQ(length, 34);
  // For a speech box this value is the type-writer's progress, not a value given by the caller.
  EXPECT_EQ(popup->GetCurPopupValue(), 0);
  // Process sees timer values 1 to 50 here, ten of them multiples of five, hence ten characters.
  Frames(50);
  EXPECT_EQ(popup->GetCurPopupValue(), 10) << "one character every fifth frame";

  EXPECT_EQ(popup->touchIn(10, 10), 1);
  popup->touchOut(10, 10);
  // The first touch on an unfinished text only shows the rest: the box stays open and the owner
  // hears nothing yet.
  EXPECT_EQ(popup->GetCurPopupValue(), kPopupTypewriterEnd);
  EXPECT_TRUE(popup->isPopCtrl());
  EXPECT_TRUE(owner.Answers().empty());

  EXPECT_EQ(popup->touchIn(10, 10), 1);
  EXPECT_EQ(popup->touchOut(10, 10), 1) << "the closing touch's release stays here too";
  EXPECT_FALSE(popup->isPopCtrl());
  EXPECT_EQ(owner.Answers(), (std::vector<Message>{{1, 12, 0, 0}}));

  // A box read to the end closes on the first touch; id 1 closes quietly.
  ASSERT_EQ(popup->CreateDialogBox(1, "Hi", 6, 0), 1);
  // Fifteen frames in a row hold three fifth frames, enough for the two characters and for one
  // more step past the end.
  Frames(15);
  popup->touchIn(10, 10);
  EXPECT_FALSE(popup->isPopCtrl());
  // The one answer is still that of box 12 above.
  EXPECT_EQ(owner.Answers().size(), 1u);
}

TEST_F(PopupTest, DimCoversTheScreenExceptOnTheStoryTitle) {
  auto fullScreenQuads = [this] {
    int n = 0;
    for (const auto& q : Drawn()) {
      const mediatest::Box b = mediatest::Bounds(q);
      // The comparison adds 1 for a quad that reaches or passes all four screen edges, so the
      // box's smaller quads are not counted.
      n += b.x0 <= 0 && b.y0 <= 0 && b.x1 >= APP_WIDTH && b.y1 >= APP_HEIGHT;
    }
    return n;
  };
  popup->Draw();
  EXPECT_EQ(fullScreenQuads(), 0) << "nothing open, nothing drawn";
  ASSERT_EQ(popup->CreateDialogBox(3, "Hello", 5, 1), 1);
  for (bool bright : {true, false}) {
    popup->brightBehind = bright;
    popup->Draw();
    EXPECT_EQ(fullScreenQuads(), bright ? 0 : 1) << "bright behind " << bright;
  }
}

TEST_F(PopupTest, DestroyByIdClosesEveryMatchAndKeepsTheRestWorking) {
  ASSERT_EQ(OpenBoard(3, kPopupYesNo, 1, "first"), 1);
  ASSERT_EQ(OpenBoard(4, kPopupOk, 2, "second"), 1);
  ASSERT_EQ(OpenBoard(3, kPopupYesNo, 3, "third"), 1);
  // Ids 3, 4, 3 stand at places 0, 1, 2. Removing places 0 and 2 moves popup 4 from place 1 to 0,
  // and its button and text must be renumbered with it.
  popup->Destroy(3);
  ASSERT_EQ(popup->GetPopupCount(), 1);
  EXPECT_EQ(popup->GetPopup(0)->id, 4);
  // The survivor moved to the bottom place with its button and its text.
  const CUICtrl& ui = popup->Controls();
  EXPECT_NE(ui.GetSlotIndex(kPopupYesCtrl), -1);
  for (int id : {kPopupNoCtrl, kPopupYesCtrl + 1, kPopupYesCtrl + 2, kPopupNoCtrl + 2})
    EXPECT_EQ(ui.GetSlotIndex(id), -1) << id;
  // Text list 0 now holds "second", six characters, which shows that the text moved along with the
  // popup.
  EXPECT_EQ(g_Font->GetTextFiledListCount(0), 6);
  Tap(kOkX, kButtonY);
  EXPECT_EQ(owner.Answers(), (std::vector<Message>{{1, 4, 2, 0}}));
  popup->Destroy(99);
  EXPECT_EQ(popup->GetPopupCount(), 1) << "an unknown id closes nothing";
}

TEST_F(PopupTest, LinesBreakBetweenWords) {
  // Four-letter words: a line of whole words holds 5m - 1 characters (the
  // space at a break is the break). A word longer than a line still wraps.
  std::string words;
  while (words.size() + 5 <= 99) words += "abcd ";
  // Nineteen words with their spaces make 95 characters and this last word makes 99, exactly the
  // text limit, so nothing is cut off.
  words += "abcd";
  struct Case {
    std::string text;
    bool wholeWords;
  } cases[] = {{words, true}, {std::string(99, 'w'), false}};
  for (const Case& c : cases) {
    ASSERT_EQ(popup->Create(1, 0, c.text.c_str(), "", kPopupOk, APP_WC, APP_HC, 300, -1, 0, 0, 0,
                            32, 0), 1);
    std::vector<int> lines;
    // Must differ from the first character's y, so that the first pass pushes a line before
    // lines.back() is counted up.
    int lastY = 1;
    for (int i = 0; i < g_Font->GetTextFiledListCount(0); ++i) {
      int x, y;
      g_Font->GetTextFiledListChar(0, i, &x, &y);
      if (y != lastY) lines.push_back(0);
      lastY = y;
      ++lines.back();
    }
    ASSERT_GE(lines.size(), 3u) << "the text needs several lines";
    // Three words on a line give 14 characters, and 14 + 1 divides by 5; a split word would not.
    // The unbroken text has no space to drop at a break, so all 99 characters must remain.
    if (c.wholeWords)
      for (int n : lines) EXPECT_EQ((n + 1) % 5, 0) << "a line of " << n << " characters";
    else
      EXPECT_EQ(g_Font->GetTextFiledListCount(0), 99);
    popup->Destroy();
  }
}

TEST_F(PopupTest, LandscapeReanchorsEveryButtonOnTheNewCentre) {
  ASSERT_EQ(OpenBoard(2, kPopupYesNo), 1);
  ASSERT_EQ(OpenBoard(1, kPopupOk), 1);
  // The new screen size comes first, because Landscape takes no arguments and lays out around the
  // current centre, now (640, 360).
  mediatest::SetScreen(true, 720, 1280, true);
  popup->Landscape();
  const CUICtrl& ui = popup->Controls();
  EXPECT_FLOAT_EQ(ui.GetPos(kPopupYesCtrl).x, 640 - 120);
  EXPECT_FLOAT_EQ(ui.GetPos(kPopupNoCtrl).x, 640 + 120);
  EXPECT_FLOAT_EQ(ui.GetPos(kPopupYesCtrl + 1).x, 640);
  for (int id : {kPopupYesCtrl, kPopupNoCtrl, kPopupYesCtrl + 1})
    EXPECT_FLOAT_EQ(ui.GetPos(id).y, 360 + 124) << id;
  // This is the OK of popup 1 at place 1, the top one. The button of the popup beneath must have
  // moved as well, though it takes no touch.
  Tap(640, 360 + 124);
  EXPECT_EQ(owner.Answers().size(), 1u) << "the moved OK button answers";
}

TEST_F(PopupTest, BadInputIsBounded) {
  // Texts are cut to 99 bytes, never inside a character or a line break.
  struct Case {
    std::string text;
    // Length in bytes. A three-byte character after 98 letters would end at 101, so 98 remain; a
    // break after 97 would end at 100, so 97 remain; after 96 it ends at 99 and fits.
    size_t kept;
  } cases[] = {
      {std::string(150, 'a'), 99},
      {std::string(98, 'a') + "\xE3\x81\x82" + "tail", 98},
      {std::string(97, 'a') + "<R>more", 97},
      {std::string(96, 'a') + "<R>", 99},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(OpenBoard(1, kPopupOk, 0, c.text.c_str()), 1);
    EXPECT_EQ(std::strlen(popup->GetPopup(0)->message), c.kept) << c.text;
    popup->Destroy();
  }
  EXPECT_EQ(popup->CreateDialogBox(2, std::string(300, 'b').c_str(), 5, 1), 1);
  EXPECT_EQ(std::strlen(popup->GetPopup(0)->message), 99u);
  popup->Destroy();

  // An eleventh popup, a type that is no board, odd widths and null texts.
  EXPECT_EQ(popup->Create(1, 0, "x", "", 3, APP_WC, APP_HC, -1, -1, 0, 0, 0, 32, 0), 0);
  // An oversized width and null texts are accepted, and the popup still opens.
  EXPECT_EQ(popup->Create(1, 0, nullptr, nullptr, kPopupOk, APP_WC, APP_HC, 5000, -1, 0, 0, 0, 32,
                          0), 1);
  EXPECT_EQ(popup->Create(1, 0, "x", "", kPopupOk, APP_WC, APP_HC, -400, -1, 0, 0, 0, 32, 0), 1);
  // Two popups are open already, so counting from 2 fills the stack to exactly kPopupMax.
  for (int i = 2; i < kPopupMax; ++i) ASSERT_EQ(OpenBoard(i, kPopupYesNo), 1);
  EXPECT_EQ(OpenBoard(10, kPopupOk), 0);
  EXPECT_EQ(popup->GetPopupCount(), kPopupMax);
  // The refused popup must not leave a button behind.
  EXPECT_EQ(popup->Controls().GetSlotIndex(kPopupYesCtrl + kPopupMax), -1);

  // Excute for buttons that name no open popup does nothing.
  for (int b : {-1, 20, 1000}) popup->Excute(b);
  EXPECT_EQ(popup->GetPopupCount(), kPopupMax);
  EXPECT_TRUE(owner.Answers().empty());
  while (popup->isPopCtrl()) popup->Destroy();
  // With the stack empty, even offsets within the button range name no popup, and both forms of
  // Destroy must do nothing.
  popup->Excute(0);
  popup->Excute(10);
  popup->Destroy();
  popup->Destroy(5);
  EXPECT_TRUE(owner.Answers().empty());
  popup->Draw();
}

TEST_F(PopupTest, AFingerDownBeforeThePopupOpenedStaysWithTheProcess) {
  ASSERT_EQ(OpenBoard(1, kPopupOk), 1);
  // The popup's touchIn never took this finger, so 0 is returned and the process that saw the
  // press also gets the move and the release.
  EXPECT_EQ(popup->touchMove(kOkX, kButtonY), 0);
  EXPECT_EQ(popup->touchOut(kOkX, kButtonY), 0);
  EXPECT_EQ(popup->Controls().GetState(kPopupYesCtrl), kUIStateIdle);
}

TEST(HowToCtrlTest, ShellStaysClosedAndTakesNoTouch) {
  CHowToCtrl howTo;
  howTo.Create();
  howTo.Process();
  howTo.Draw();
  EXPECT_FALSE(howTo.isOpen());
  EXPECT_EQ(howTo.TouchIn(10, 10) + howTo.TouchMove(10, 10) + howTo.TouchOut(10, 10), 0);
}

// A look, not a check: a yes/no board over a second popup and the title art,
// a speech box and a board turned to landscape, rendered on real GL into the build directory
// (SIXFOLD_SCENE_DIR overrides where).
TEST(PopupScene, RendersOverTheTitle) {
  // Declared first so that the context outlives the renderer, which is shut down at the end of the
  // test while the context still exists.
  engine::OffscreenContext gl;
  if (!gl.Create(720, 1280)) GTEST_SKIP() << "no EGL surfaceless GLES2 here";
  const char* dir = std::getenv("SIXFOLD_SCENE_DIR");
  const std::string out = dir ? dir : std::string(SIXFOLD_ASSETS) + "/..";
  engine::SetAssetRoot(SIXFOLD_ASSETS);
  engine::Renderer::Init(engine::CreateGles2Device());
  engine::Renderer::SetFrameSize(720, 1280);
  engine::Renderer::SetDesignResolution(720, 1280, engine::ResolutionPolicy::kExactFit);
  mediatest::SetScreen(false, 720, 1280, true);
  // Glyph atlases filled through an earlier device are dropped before text is drawn with this one.
  ResetGlyphAtlases();
  g_Grp = new Graphics();
  g_Font = new Font();
  Sound* savedSound = g_Sound;
  g_Sound = nullptr;
  const struct {
    int slot;
    const char* name;
  } sheets[] = {{1, "titleback1"}, {4, "home"}, {44, "pzicon"}, {50, "pop0"}, {51, "attack"}};
  for (const auto& s : sheets) g_Grp->LoadSprite(s.slot, s.name);
  // Kept in a variable because shot holds it by reference: the landscape case assigns a new title
  // and shot then draws that one.
  std::function<void()> title = [] {
    g_Grp->SpriteBlt(1, 0, APP_WC, APP_HC, 0);
    g_Grp->SpriteBlt(4, 0, 360, 255, 0);
    for (int f = 1; f <= 4; ++f) g_Grp->SpriteBlt(4, f, APP_WC, APP_HC, 0);
  };
  // The title is drawn before the popups so that they cover it. A failed ASSERT leaves only this
  // lambda, and the test goes on with the next scene.
  auto shot = [&](CPopupCtrl& p, const char* name) {
    engine::Renderer::BeginFrame();
    title();
    p.Draw();
    engine::Renderer::EndFrame();
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(engine::Renderer::ReadPixels(&px, &w, &h));
    EXPECT_TRUE(engine::WritePng((out + "/" + name).c_str(), w, h, px.data()));
  };
  g_ProcState = kProcTitle;
  g_SelectGameMode = kModeStage;
  {
    // Each scene has its own block, so its popup layer is gone before the next scene and before
    // the font is deleted.
    CPopupCtrl p;
    p.Create(1, 0, "<R> <R>Not enough Gem to purchase", "", kPopupOk, APP_WC, APP_HC, 600, 100,
             0, 0, 0, 38, 0);
    p.Create(2, 0, "The setting will be initialized when changing hands.Continue?", "",
             kPopupYesNo, APP_WC, APP_HC, 600, 100, 60, 40, 90, 32, 0);
    shot(p, "popup_board.png");
  }
  {
    g_SelectGameMode = kModeStory;
    CPopupCtrl p;
    p.brightBehind = true;
    p.CreateDialogBox(3, "Welcome!<R>Please select a character! Each partner opens a rule set.",
                      5, 0);
    p.touchIn(10, 10);  // show it whole
    shot(p, "popup_speech.png");
  }
  {
    // Opened in portrait, then the screen turns.
    g_SelectGameMode = kModeStage;
    CPopupCtrl p;
    p.Create(4, 0, "<R> <R>Would you like to buy a skin?", "", kPopupYesNo, APP_WC, APP_HC, 600,
             100, 0, 0, 0, 38, 0);
    // The context, frame size, design resolution and screen globals all change before Landscape,
    // which moves the open board to the new centre.
    ASSERT_TRUE(gl.Resize(1280, 720));
    engine::Renderer::SetFrameSize(1280, 720);
    engine::Renderer::SetDesignResolution(1280, 720, engine::ResolutionPolicy::kExactFit);
    mediatest::SetScreen(true, 720, 1280, true);
    p.Landscape();
    title = [] {
      g_Grp->SpriteBlt(1, 0, APP_WC, APP_HC, 0);
      g_Grp->SpriteBlt(4, 0, 640, 150, 0);
    };
    shot(p, "popup_landscape.png");
  }
  g_ProcState = 0;
  g_SelectGameMode = 0;
  g_Sound = savedSound;
  delete g_Font;
  g_Font = nullptr;
  delete g_Grp;
  g_Grp = nullptr;
  // The atlases are dropped while the renderer is still running, so this comes before Shutdown.
  ResetGlyphAtlases();
  engine::Renderer::Shutdown();
  mediatest::SetScreen(false, 720, 1280, false);
}

}  // namespace

namespace {

TEST_F(PopupTest, KeysAnswerTheTopPopupAndNothingBelowIt) {
  // A yes/no board: Return on a fresh focus is yes, with the board's value.
  OpenBoard(4, kPopupYesNo, 17);
  EXPECT_TRUE(popup->KeyDown("Return"));
  EXPECT_EQ(owner.Answers(), (std::vector<Message>{{kPopupAnswerMess, 4, 17, 0}}));
  popup->Destroy();
  // The second item is no: it closes the board unanswered.
  OpenBoard(4, kPopupYesNo, 17);
  popup->KeyDown("Right");
  popup->KeyDown("Right");
  popup->KeyDown("X");
  EXPECT_FALSE(popup->isPopCtrl());
  EXPECT_EQ(owner.Answers().size(), 1u);
  // A speech box: the first press shows the text, the second closes it; a
  // key that is no press does nothing, yet is still the layer's.
  popup->CreateDialogBox(3, "Welcome to the puzzles!", 5, 1);
  EXPECT_TRUE(popup->KeyDown("Left"));
  popup->KeyDown("Return");
  EXPECT_TRUE(popup->isPopCtrl());
  popup->KeyDown("Return");
  EXPECT_FALSE(popup->isPopCtrl());
  EXPECT_EQ(owner.Answers().back(), (Message{kPopupAnswerMess, 3, 0, 0}));
  EXPECT_FALSE(popup->KeyDown("Return"));  // no popup: the key goes on
}

}  // namespace
