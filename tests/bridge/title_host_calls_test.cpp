// The title's buttons as host calls: AWARDS reports only what is done or has
// new steps, RANKING submits and shows the board, the store buttons open the
// store address, WATCH starts the daily video, and the back key frees a
// sign-in the host keeps waiting on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "match/match_globals.h"
#include "tests/bridge/bridge_fixture.h"
#include "title/title.h"
#include "title/title_globals.h"

using ::testing::ElementsAre;

namespace bridgetest {
namespace {

class TitleCallsTest : public BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    memcpy(state_, g_AchieveState, sizeof state_);
    memcpy(sent_, g_AchieveUpLoadCnt, sizeof sent_);
    memset(g_AchieveState, 0, sizeof g_AchieveState);
    memset(g_AchieveUpLoadCnt, 0, sizeof g_AchieveUpLoadCnt);
    title = new CTitle();
    ReplaceProcessNow(title, kProcTitle);
    title->state = kTitleMenu;
    host.calls.clear();
  }
  void TearDown() override {
    memcpy(g_AchieveState, state_, sizeof state_);
    memcpy(g_AchieveUpLoadCnt, sent_, sizeof sent_);
    BridgeTest::TearDown();
  }
  CTitle* title = nullptr;

 private:
  uint8_t state_[kAchievements], sent_[kAchievements];
};

TEST_F(TitleCallsTest, AwardsReportsFinishedOnesAndNewStepsOnly) {
  g_AchieveState[2] = 100;   // done: unlocked
  g_AchieveState[15] = 1;    // one of two steps: not unlocked yet
  g_AchieveState[16] = 100;  // done after its steps
  g_AchieveState[8] = 7;     // counting, 4 of them sent before
  g_AchieveUpLoadCnt[8] = 4;
  g_AchieveState[9] = 3;     // nothing new
  g_AchieveUpLoadCnt[9] = 3;
  g_AchieveState[7] = 100;   // a finished counter sends its remaining steps
  g_AchieveUpLoadCnt[7] = 9;
  g_AchieveState[4] = 101;   // uploaded
  title->OnMainMenuControl(28);
  RunQueue(400);
  EXPECT_THAT(host.calls, ElementsAre("SendUpdateAchieve 2 -1", "SendUpdateAchieve 7 91",
                                      "SendUpdateAchieve 8 3", "SendUpdateAchieve 16 -1",
                                      "SendShowAchievement"));
}

TEST_F(TitleCallsTest, RankingSubmitsTheExperienceThenShowsTheBoard) {
  const int32_t exp = g_UserExp;
  g_UserExp = 4321;
  title->OnMainMenuControl(29);
  EXPECT_GT(RunQueue(400), CJniCtrl::kWaitFrames);
  EXPECT_THAT(host.calls, ElementsAre("SendUpdateLeaderBoard 4321", "SendShowLeaderBoard"));
  g_UserExp = exp;
}

TEST_F(TitleCallsTest, StoreButtonsOpenTheStoreAddress) {
  title->OnMainMenuControl(32);
  title->SendMess(0, 33, kUIEventClicked, 0);
  EXPECT_THAT(host.calls,
              ElementsAre(std::string("OpenSite ") + StoreUrl(), std::string("OpenSite ") + StoreUrl()));
}

TEST_F(TitleCallsTest, WatchStartsTheDailyVideo) {
  title->SendMess(0, 80, kUIEventClicked, 0);
  EXPECT_THAT(host.calls, ElementsAre("PlayRewardVideo"));
  EXPECT_EQ(g_AdType, kAdTypeDaily);
}

TEST_F(TitleCallsTest, TheBackKeyFreesAHungSignIn) {
  host.ready = 0;
  title->OnMainMenuControl(29);
  RunQueue(5);
  ASSERT_TRUE(g_JniCtrl->SignInPending());
  title->BackKey();
  EXPECT_EQ(g_JniCtrl->GetPendingCount(), 0);
  EXPECT_FALSE(title->exitShown);  // the key went to the sign-in, not the exit dialog
  title->BackKey();
  EXPECT_TRUE(title->exitShown);
}

}  // namespace
}  // namespace bridgetest
