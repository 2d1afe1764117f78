// CJniCtrl against a recording host: the screen size, full-screen ad pacing
// and its load retry, text arguments, the game-service queue (sign-in,
// timeout, waits, achievement updates) and the callbacks' effects.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "bridge/jni_ctrl.h"
#include "match/match_globals.h"
#include "tests/bridge/bridge_fixture.h"
#include "app/application.h"
#include "title/title_globals.h"
#include "util/frame_values.h"

using ::testing::ElementsAre;

namespace bridgetest {
namespace {

TEST_F(BridgeTest, PhoneSizeIsCheckedBeforeItReachesTheMargins) {
  struct Case {
    const char* answer;
    int shortSide, longSide;
  } cases[] = {
      {"1080;2160;", 1080, 2160},
      {"2160;1080;", 1080, 2160},         // landscape device: short side first
      {"1080;2160;1440;junk", 1080, 2160},  // extra fields and a tail are ignored
      {"", 720, 1280},
      {"1080;", 720, 1280},               // one field
      {"0;2160;", 720, 1280},             // would divide by zero
      {"-5;2160;", 720, 1280},
      {"1080x;2160;", 720, 1280},         // not a number
      {"99999999999999999999;5;", 720, 1280},
      {"16385;1000;", 720, 1280},         // past any real screen
      {"16384;1000;", 1000, 16384},
      {"1080;2160", 720, 1280},           // the second field never closed
  };
  for (const Case& c : cases) {
    g_ScreenCX = g_SCreenCY = 1;
    host.phoneSize = c.answer;
    g_JniCtrl->GetPhoneScreenInfo();
    EXPECT_EQ(g_ScreenCX, c.shortSide) << "'" << c.answer << "'";
    EXPECT_EQ(g_SCreenCY, c.longSide) << "'" << c.answer << "'";
  }
  // A field longer than an item holds is cut, not written past it.
  host.phoneSize = std::string(300, '7') + ";1280;";
  g_JniCtrl->GetPhoneScreenInfo();
  EXPECT_EQ(g_ScreenCX, 720);
  ChangeMode(720, 1280);
}

TEST_F(BridgeTest, AFullScreenAdShowsAtMostOnceInThreeMinutes) {
  g_JniCtrl->fullAdLoaded = 1;
  g_JniCtrl->CheckFullBanner();
  EXPECT_THAT(host.calls, ElementsAre("SetAdMob 2"));
  EXPECT_EQ(g_JniCtrl->suppressPause, 1);
  // A second result soon after: nothing, even with an ad loaded again.
  g_JniCtrl->fullAdLoaded = 1;
  for (int i = 0; i < FIXFRAME * 60; ++i) g_JniCtrl->CountFullAdCooldown();
  g_JniCtrl->CheckFullBanner();
  EXPECT_EQ(host.Count("SetAdMob 2"), 1);
  for (int i = 0; i < FIXFRAME * 120; ++i) g_JniCtrl->CountFullAdCooldown();
  g_JniCtrl->CheckFullBanner();
  EXPECT_EQ(host.Count("SetAdMob 2"), 2);
}

TEST_F(BridgeTest, WithNoAdLoadedTheCooldownRestartsAndThePauseIsNotSuppressed) {
  g_JniCtrl->CheckFullBanner();
  EXPECT_TRUE(host.calls.empty());
  // A set flag would swallow the next real trip to the background.
  EXPECT_EQ(g_JniCtrl->suppressPause, 0);
  EXPECT_EQ(g_JniCtrl->fullAdCooldown, 0);
}

TEST_F(BridgeTest, LoadsAreAskedForEveryThirtySecondsUntilOneLoads) {
  for (int i = 0; i < CJniCtrl::kLoadRetryFrames * 2; ++i) g_JniCtrl->CheckLoadFullBanner();
  EXPECT_EQ(host.Count("SetAdMob 4"), 2);
  g_JniCtrl->OnSetLoadBanner(1);
  for (int i = 0; i < CJniCtrl::kLoadRetryFrames * 2; ++i) g_JniCtrl->CheckLoadFullBanner();
  EXPECT_EQ(host.Count("SetAdMob 4"), 2);
  EXPECT_EQ(g_JniCtrl->fullAdLoaded, 1);
}

TEST_F(BridgeTest, AFailedLoadIsRetriedOnceAPeriodEvenWhenTheHostFailsAtOnce) {
  // The host answers the reload with another failure from inside it.
  host.onReload = [] { AppPostHostEvent(kHostSetLoadBanner, 0); };
  AppPostHostEvent(kHostSetLoadBanner, 0);
  for (int frame = 0; frame < 10; ++frame) {
    AppFrame();
    g_JniCtrl->CheckLoadFullBanner();
  }
  EXPECT_EQ(host.Count("SetAdMob 5"), 1);
  EXPECT_EQ(g_JniCtrl->fullAdLoaded, 0);
  for (int i = 0; i < CJniCtrl::kLoadRetryFrames; ++i) g_JniCtrl->CheckLoadFullBanner();
  AppPostHostEvent(kHostSetLoadBanner, 0);
  AppFrame();
  EXPECT_EQ(host.Count("SetAdMob 5"), 2);
  host.onReload = nullptr;
  HostEvents().Clear();
}

TEST_F(BridgeTest, TextArgumentsAreTheCopiedBytesAndLongAddressesAreNotOpened) {
  const std::string longText(150, 'x');
  g_JniCtrl->ShowToast(longText.c_str());
  g_JniCtrl->SendEventLog(1001, "stage 12");
  const std::string fits = "https://" + std::string(91, 'a');  // 99 bytes
  EXPECT_TRUE(g_JniCtrl->OpenSite(fits.c_str()));
  EXPECT_FALSE(g_JniCtrl->OpenSite((fits + "b").c_str()));
  EXPECT_FALSE(g_JniCtrl->OpenSite(""));
  EXPECT_FALSE(g_JniCtrl->OpenSite(nullptr));
  EXPECT_THAT(host.calls, ElementsAre("ShowToast " + std::string(99, 'x'), "EventLog 1001 stage 12",
                                      "OpenSite " + fits));
}

TEST_F(BridgeTest, EveryRequestRunsAfterASignInAndFreezesTheFrameMeanwhile) {
  g_UserExp = 321;
  g_JniCtrl->UpdateLeaderBoard();
  g_JniCtrl->Insert(CJniCtrl::kWait, 0, 0);
  g_JniCtrl->ShowLeaderBoard();
  // One sign-in in front of all three.
  EXPECT_EQ(g_JniCtrl->GetPendingCount(), 4);
  EXPECT_EQ(g_JniCtrl->queue[0].type, CJniCtrl::kSignIn);
  const int busy = RunQueue(400);
  // Sign-in (signed in already), the score, three seconds, the board.
  EXPECT_NEAR(busy, 3 + CJniCtrl::kWaitFrames, 1);
  EXPECT_EQ(g_JniCtrl->GetPendingCount(), 0);
  EXPECT_THAT(host.calls, ElementsAre("SendUpdateLeaderBoard 321", "SendShowLeaderBoard"));
  g_UserExp = 0;
}

TEST_F(BridgeTest, ASignInTheHostNeverFinishesIsGivenUp) {
  host.ready = 0;
  g_JniCtrl->ShowLeaderBoard();
  RunQueue(CJniCtrl::kSignInTimeout - 10);
  EXPECT_EQ(g_JniCtrl->GetPendingCount(), 2);
  EXPECT_TRUE(g_JniCtrl->SignInPending());
  RunQueue(20);
  EXPECT_EQ(g_JniCtrl->GetPendingCount(), 0);
  EXPECT_EQ(host.Count("googleConnect"), 1);
  EXPECT_EQ(host.Count("ShowToast Please Check Network..."), 1);
  EXPECT_EQ(host.Count("SendShowLeaderBoard"), 0);
}

TEST_F(BridgeTest, ConnectErrorDropsTheQueueWithAToast) {
  host.ready = 0;
  g_JniCtrl->ShowLeaderBoard();
  RunQueue(3);
  AppPostHostEvent(kHostConnectError);
  AppFrame();
  EXPECT_EQ(g_JniCtrl->GetPendingCount(), 0);
  EXPECT_THAT(host.calls, ElementsAre("googleConnect", "ShowToast Please Check Network..."));
}

TEST_F(BridgeTest, SignInAloneOnlyWhenTheHostIsSignedOut) {
  g_JniCtrl->SignIn();
  EXPECT_EQ(g_JniCtrl->GetPendingCount(), 0);
  host.ready = 0;
  g_JniCtrl->SignIn();
  g_JniCtrl->SignIn();
  EXPECT_EQ(g_JniCtrl->GetPendingCount(), 1);
  g_JniCtrl->InitGooglePlayGameService();
  EXPECT_EQ(g_JniCtrl->GetPendingCount(), 0);
}

TEST_F(BridgeTest, WithoutAHostNothingIsQueuedAndNothingFreezes) {
  SetHostServices(nullptr);
  g_JniCtrl->ShowLeaderBoard();
  g_JniCtrl->UpdateAchieve(7, 3);
  g_JniCtrl->SignIn();
  EXPECT_EQ(g_JniCtrl->GetPendingCount(), 0);
  EXPECT_EQ(g_JniCtrl->Process(), 0);
}

// The title reports, then ShowAchieve adds every unlocked one: each index
// goes out once, and the screen itself always fits.
TEST_F(BridgeTest, AchievementUpdatesAreQueuedOnceAndLeaveRoomForTheScreen) {
  uint8_t saved[kAchievements];
  memcpy(saved, g_AchieveState, sizeof saved);
  for (int i = 0; i < kAchievements; ++i) g_AchieveState[i] = 100;
  for (int i = 0; i < kAchievements; ++i) g_JniCtrl->UpdateAchieve(i, -1);
  g_JniCtrl->UpdateAchieve(7, 5);  // a later value for a waiting index replaces it
  g_JniCtrl->ShowAchieve();
  const CJniCtrl& c = *g_JniCtrl;
  ASSERT_LE(c.requestCount, CJniCtrl::kQueueSize);
  EXPECT_EQ(c.queue[c.requestCount - 1].type, CJniCtrl::kShowAchieve);
  EXPECT_EQ(c.queue[c.requestCount - 2].type, CJniCtrl::kWait);
  int perIndex[kAchievements] = {};
  for (int i = 0; i < c.requestCount; ++i)
    if (c.queue[i].type == CJniCtrl::kUpdateAchieve) ++perIndex[c.queue[i].argument];
  for (int i = 0; i < kAchievements; ++i) EXPECT_LE(perIndex[i], 1) << "index " << i;
  RunQueue(400);
  EXPECT_EQ(host.Count("SendShowAchievement"), 1);
  EXPECT_EQ(host.Count("SendUpdateAchieve 7 5"), 1);
  memcpy(g_AchieveState, saved, sizeof saved);
}

TEST_F(BridgeTest, ShowAchieveWithNothingToUploadShowsAtOnce) {
  uint8_t saved[kAchievements];
  memcpy(saved, g_AchieveState, sizeof saved);
  memset(g_AchieveState, 0, sizeof g_AchieveState);
  g_AchieveState[3] = 101;  // uploaded already
  g_JniCtrl->ShowAchieve();
  EXPECT_EQ(RunQueue(10), 2);  // the sign-in and the screen, no wait
  EXPECT_THAT(host.calls, ElementsAre("SendShowAchievement"));
  memcpy(g_AchieveState, saved, sizeof saved);
}

TEST_F(BridgeTest, UploadConfirmationsAreBoundedAndMarkWhatWasSent) {
  uint8_t state[kAchievements], sent[kAchievements];
  memcpy(state, g_AchieveState, sizeof state);
  memcpy(sent, g_AchieveUpLoadCnt, sizeof sent);
  struct Case {
    int index, state, wantState, wantSent;
  } cases[] = {
      {5, 100, 101, 0},  // unlocked: now uploaded
      {7, 6, 6, 6},      // progress: the reported steps are remembered
      {9, 101, 101, 0},  // uploaded stays uploaded
      {12, 0, 0, 0},
  };
  for (const Case& c : cases) {
    g_AchieveState[c.index] = static_cast<uint8_t>(c.state);
    g_AchieveUpLoadCnt[c.index] = 0;
    g_JniCtrl->OnUploadAchieve(c.index);
    EXPECT_EQ(g_AchieveState[c.index], c.wantState) << c.index;
    EXPECT_EQ(g_AchieveUpLoadCnt[c.index], c.wantSent) << c.index;
  }
  // Indexes from the host outside the table change nothing.
  uint8_t before[kAchievements];
  memcpy(before, g_AchieveState, sizeof before);
  for (int bad : {-1, 0, kAchievements, 9999}) g_JniCtrl->OnUploadAchieve(bad);
  EXPECT_EQ(memcmp(before, g_AchieveState, sizeof before), 0);
  memcpy(g_AchieveState, state, sizeof state);
  memcpy(g_AchieveUpLoadCnt, sent, sizeof sent);
}

// The daily video pays the day's gems again; a bad saved day pays nothing;
// every video steps the four video achievements and tells the process.
TEST_F(BridgeTest, TheVideosEndPaysOutByItsPurpose) {
  uint8_t state[kAchievements];
  memcpy(state, g_AchieveState, sizeof state);
  const int64_t gems = g_Gem;
  const int32_t day = g_CurDay;
  struct Case {
    int adType, curDay;
    int64_t gain;
  } cases[] = {{kAdTypeDaily, 3, 5}, {kAdTypeDaily, 7, 10}, {kAdTypeDaily, 0, 0},
               {kAdTypeDaily, 9, 0}, {kAdTypeDaily, -4, 0}, {0, 3, 0}};
  for (const Case& c : cases) {
    g_Gem = 100;
    g_CurDay = c.curDay;
    g_AchieveState[7] = 0;
    proc->messages.clear();
    g_JniCtrl->AdCtrl(c.adType);
    g_bPause = true;  // as startAD left it
    g_JniCtrl->OnEndAD();
    EXPECT_EQ(g_Gem, 100 + c.gain) << "type " << c.adType << " day " << c.curDay;
    EXPECT_THAT(proc->messages, ElementsAre(7));
    EXPECT_FALSE(g_bPause);
    EXPECT_EQ(g_AchieveState[7], 1);
    EXPECT_EQ(g_AdType, 0);
  }
  EXPECT_EQ(host.Count("PlayRewardVideo"), 6);
  g_Gem = gems;
  g_CurDay = day;
  memcpy(g_AchieveState, state, sizeof state);
}

TEST_F(BridgeTest, AStaleDailyTypeDoesNotPayTheNextVideo) {
  const int64_t gems = g_Gem;
  const int32_t day = g_CurDay;
  g_CurDay = 2;
  g_Gem = 10;
  g_JniCtrl->AdCtrl(kAdTypeDaily);  // never ended
  g_JniCtrl->AdCtrl(0);              // the shop's
  g_JniCtrl->OnEndAD();
  EXPECT_EQ(g_Gem, 10);
  g_Gem = gems;
  g_CurDay = day;
}

TEST_F(BridgeTest, AnEndNobodyAskedForOnlyResumes) {
  g_bPause = true;
  g_JniCtrl->OnEndAD();
  EXPECT_FALSE(g_bPause);
  EXPECT_TRUE(proc->messages.empty());
  // Nor with no process at all (a callback during start-up).
  IProcess* keep = g_Proc;
  g_Proc = nullptr;
  g_JniCtrl->AdCtrl(0);
  g_JniCtrl->OnEndAD();
  g_Proc = keep;
}

}  // namespace
}  // namespace bridgetest
