// The host-callback queue and its drain at the start of a frame: posts from
// many threads, the bound, callbacks that arrive during their own drain,
// bad surface sizes, the back key, and input held under a video.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "app/app_globals.h"
#include "app/application.h"
#include "bridge/host_events.h"
#include "tests/bridge/bridge_fixture.h"

using ::testing::ElementsAre;

namespace bridgetest {
namespace {

// Each event carries its thread in a and its sequence number in b. Order between threads is left
// open, so only the order within one thread is checked.
TEST(HostEventQueue, PostsFromManyThreadsArriveWholeAndInOrderPerThread) {
  CHostEventQueue q;
  constexpr int kThreads = 4, kEach = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&q, t] {
      for (int i = 0; i < kEach; ++i) {
        HostEvent e;
        e.kind = kHostUploadAchieve;
        e.a = t;
        e.b = i;
        q.Post(e);
      }
    });
  // Joining first means every Post has returned, so a single Take must hold all 800 events.
  for (auto& th : threads) th.join();
  std::vector<HostEvent> all = q.Take();
  ASSERT_EQ(all.size(), size_t(kThreads * kEach));
  int next[kThreads] = {};
  // Each thread's first event must have b = 0, the next 1, and so on to 199. Together with the
  // size check, this rules out losses and duplicates.
  for (const HostEvent& e : all) EXPECT_EQ(e.b, next[e.a]++);
  EXPECT_TRUE(q.Take().empty());
}

TEST(HostEventQueue, AFloodIsCutAtTheBoundAndCounted) {
  CHostEventQueue q;
  for (size_t i = 0; i < CHostEventQueue::kMaxEvents + 10; ++i) q.Post(HostEvent());
  EXPECT_EQ(q.Take().size(), CHostEventQueue::kMaxEvents);
  EXPECT_EQ(q.Dropped(), 10u);
  // Take has emptied the queue, so there is room again and a new post is accepted.
  EXPECT_TRUE(q.Post(HostEvent()));
}

TEST_F(BridgeTest, CallbacksRunAtTheStartOfTheNextFrame) {
  AppPostHostEvent(kHostBackKey);
  AppPostHostEvent(kHostDialogMess, 4);
  EXPECT_EQ(proc->backKeys, 0);  // nothing happens on the host's thread
  AppFrame();
  EXPECT_EQ(proc->backKeys, 1);
  // A second frame with no new posts shows that the drain consumed the events and does not replay
  // them.
  AppFrame();
  EXPECT_EQ(proc->backKeys, 1);
}

TEST_F(BridgeTest, ABackKeyWhileFinishingIsDropped) {
  AppPostHostEvent(kHostFinish);
  AppPostHostEvent(kHostBackKey);
  AppFrame();
  EXPECT_TRUE(AppExitRequested());
  EXPECT_EQ(proc->backKeys, 0);
  // The exit flag is a global that the fixture's TearDown does not reset, so it is cleared here to
  // keep the request from reaching later tests.
  g_ExitSet = false;
}

TEST_F(BridgeTest, PauseAndAVideosStartHoldTheGameUntilItsEnd) {
  AppPostHostEvent(kHostSetPause);
  AppFrame();
  EXPECT_TRUE(g_bPause);
  // Cleared by hand so that the next check sees the pause set by the video's start, not the one
  // left from kHostSetPause.
  g_bPause = false;
  AppPostHostEvent(kHostStartAD);
  AppFrame();
  EXPECT_TRUE(g_bPause);
  AppPostHostEvent(kHostEndAD);
  AppFrame();
  EXPECT_FALSE(g_bPause);
}

TEST_F(BridgeTest, SurfaceSizesOutsideTheScreenRangeAreDropped) {
  ChangeMode(720, 1280);
  // Drops anything recorded while the size was being set, so the list checked at the end covers
  // only the host's events.
  proc->messages.clear();
  for (auto size : {std::pair<int, int>{0, 0}, {1280, 0}, {-1, 720}, {100000, 5}, {5, 20000}}) {
    AppPostHostEvent(kHostOrientation, size.first, size.second);
    AppFrame();
    EXPECT_EQ(APP_WIDTH, 720) << size.first << "x" << size.second;
  }
  AppPostHostEvent(kHostOrientation, 1280, 720);
  AppFrame();
  EXPECT_EQ(APP_WIDTH, 1280);
  // Exactly one message 18: the accepted size sent it, and the five rejected sizes sent nothing.
  EXPECT_THAT(proc->messages, ElementsAre(18));
  ChangeMode(720, 1280);
}

// Writes each touch as one line of text, such as "in 100,200 #2", so a single list checks kind,
// position, finger and order together.
class TouchProcess : public RecordingProcess {
 public:
  std::vector<std::string> touches;
  void TouchIn(int x, int y, int id) override { touches.push_back("in " + Where(x, y, id)); }
  void TouchOut(int x, int y, int id) override { touches.push_back("out " + Where(x, y, id)); }
  void TouchMove(int x, int y, int id) override { touches.push_back("move " + Where(x, y, id)); }
  static std::string Where(int x, int y, int id) {
    return std::to_string(x) + "," + std::to_string(y) + " #" + std::to_string(id);
  }
};

TEST_F(BridgeTest, HostTouchesComeInSurfacePixelsFromTheTopLeft) {
  ChangeMode(720, 1280);
  auto* t = new TouchProcess();
  // From here the fixture's proc is no longer the installed process, so the checks must go through
  // t.
  ReplaceProcessNow(t, kProcTitle);
  AppPostHostEvent(kHostTouchBegan, 2, 0, 100, 200);
  AppPostHostEvent(kHostTouchMoved, 2, 0, 110, 210);
  AppPostHostEvent(kHostTouchEnded, 2, 0, 120, 220);
  AppFrame();
  EXPECT_THAT(t->touches, ElementsAre("in 100,200 #2", "move 110,210 #2", "out 120,220 #2"));
}

// Under a video no new touch or key reaches the game; what was already down
// still comes up, so no control stays pressed.
TEST_F(BridgeTest, HeldInputDropsNewTouchesButLetsOldOnesFinish) {
  ChangeMode(720, 1280);
  auto* t = new TouchProcess();
  ReplaceProcessNow(t, kProcTitle);
  float x, y;
  // Turns the game position 50,60 into the touch coordinates that AppTouchBegan takes, so the
  // recorded touches read 50,60 again.
  AppLogicalToTouch(50, 60, &x, &y);
  AppTouchBegan(1, x, y);
  AppHoldInput(true);
  // Finger 2 goes down during the hold, so its start, move and end are all dropped. Finger 1 was
  // down before it, so its end still gets through.
  AppTouchBegan(2, x, y);
  AppTouchMoved(2, x, y);
  AppTouchEnded(2, x, y);
  AppTouchEnded(1, x, y);
  AppBackKey();
  AppHoldInput(false);
  AppTouchMoved(2, x, y);  // past its end, id 2 is an ordinary finger again
  AppTouchBegan(3, x, y);
  EXPECT_THAT(t->touches, ElementsAre("in 50,60 #1", "out 50,60 #1", "move 50,60 #2", "in 50,60 #3"));
  EXPECT_EQ(t->backKeys, 0);
}

}  // namespace
}  // namespace bridgetest
