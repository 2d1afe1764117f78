// The desktop host's services: the video stand-in and its answers, which
// store addresses may be opened, the local sign-in, and the local game
// service's file (steps capped at their goals, bad lines dropped).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/application.h"
#include "bridge/host_events.h"
#include "platform/host/local_game_service.h"
#include "platform/host/local_host_services.h"
#include "tests/support/headless.h"

using ::testing::ElementsAre;

namespace {

// The tests drive a LocalHostServices through its calls and Tick(), then check its state and what
// it posted to the process-wide HostEvents() queue. Taking the events empties that queue, so a
// check sees just what was posted since the one before. The fixture clears the queue around each
// test and gives the host its own temporary directory. The tests of saved progress open a separate
// LocalGameService on that directory, so they judge the file and not the host's memory.
std::vector<int> Kinds() {
  std::vector<int> kinds;
  for (const HostEvent& e : HostEvents().Take()) kinds.push_back(e.kind);
  return kinds;
}

class LocalHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HostEvents().Clear();
    dir = testsupport::MakeTempDir("/tmp/sixfold_local_host_XXXXXX");
    ASSERT_FALSE(dir.empty());
    // A failed assertion above leaves SetUp at once, so the host is never given an empty path.
    host.SetDataDir(dir);
  }
  void TearDown() override {
    HostEvents().Clear();
    AppHoldInput(false);
    testsupport::RemoveTempDir(dir);
  }
  std::string dir;
  LocalHostServices host;
};

TEST_F(LocalHostTest, TheVideoStartsOnTheNextFrameAndAlwaysEnds) {
  host.PlayRewardVideo();
  EXPECT_TRUE(Kinds().empty());  // nothing from inside the call
  host.Tick();
  EXPECT_THAT(Kinds(), ElementsAre(kHostStartAD));
  host.PlayRewardVideo();  // a second press while it plays is the same video
  // The tick that started the video does not count towards its length. After kVideoFrames - 1 more
  // it still runs, and the next one ends it; the second press neither restarts the countdown nor
  // queues another start.
  for (int i = 0; i < LocalHostServices::kVideoFrames - 1; ++i) host.Tick();
  EXPECT_TRUE(host.VideoRunning());
  EXPECT_TRUE(Kinds().empty());
  host.Tick();
  EXPECT_THAT(Kinds(), ElementsAre(kHostEndAD));
  EXPECT_FALSE(host.VideoRunning());
}

TEST_F(LocalHostTest, TheCountdownWaitsWhileTheWindowIsMinimised) {
  host.PlayRewardVideo();
  host.Tick();
  host.SetMinimised(true);
  // Twice the video's length: it would have ended here if minimised ticks counted.
  for (int i = 0; i < LocalHostServices::kVideoFrames * 2; ++i) host.Tick();
  EXPECT_TRUE(host.VideoRunning());
  host.SetMinimised(false);
  for (int i = 0; i < LocalHostServices::kVideoFrames; ++i) host.Tick();
  EXPECT_FALSE(host.VideoRunning());
  EXPECT_THAT(Kinds(), ElementsAre(kHostStartAD, kHostEndAD));
}

TEST_F(LocalHostTest, OnlyPlainHttpsAddressesAreOpened) {
  struct Case {
    const char* url;
    bool allowed;
  } cases[] = {
      {"https://play.google.com/store/apps/developer?id=Sixfold", true},
      {"http://example.org/", false},
      {"HTTPS://example.org/", false},
      {"https://", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"--help", false},
      {"https://example.org/a b", false},
      {"https://example.org/\n--x", false},
      {"https://example.org/;rm -rf ~", false},
      {"", false},
  };
  // The scheme must match in lower case with something after it, and a space, line break or
  // semicolon refuses the whole address.
  for (const Case& c : cases) EXPECT_EQ(LocalHostServices::SiteAllowed(c.url), c.allowed) << c.url;
  // Headless: recorded, not spawned.
  const std::string ok = cases[0].url;
  host.OpenSite(ok.data(), static_cast<int>(ok.size()));
  host.OpenSite("http://x", 8);
  EXPECT_THAT(host.OpenedSites(), ElementsAre(ok));
  EXPECT_EQ(host.RefusedSites(), 1);
}

TEST_F(LocalHostTest, SignInAnswersAtOnceOnlineOrOffline) {
  EXPECT_EQ(host.ReadyGoogle(), 1);
  host.SetServiceEnabled(false);
  EXPECT_EQ(host.ReadyGoogle(), 0);
  host.GoogleConnect();
  // The error is queued inside GoogleConnect itself, with no Tick needed. A successful connect
  // below posts nothing, so ReadyGoogle is the way to learn of it.
  EXPECT_THAT(Kinds(), ElementsAre(kHostConnectError));
  host.SetServiceEnabled(true);
  host.GoogleConnect();
  EXPECT_EQ(host.ReadyGoogle(), 1);
  EXPECT_TRUE(Kinds().empty());
}

TEST_F(LocalHostTest, UpdatesAreConfirmedAndKeptAcrossRuns) {
  host.SendUpdateAchieve(7, 91);  // a finished counter reports all its steps at once
  host.SendUpdateAchieve(8, 3);
  // Steps add up across reports: 3 + 2 gives the 5 read back below, short of the goal, so 8 stays
  // locked.
  host.SendUpdateAchieve(8, 2);
  // A count of -1 unlocks the achievement outright.
  host.SendUpdateAchieve(2, -1);
  host.SendUpdateAchieve(12, -1);  // no such achievement: still confirmed
  host.SendUpdateLeaderBoard(500);
  // A lower score leaves the best at 500.
  host.SendUpdateLeaderBoard(200);
  std::vector<int> indexes;
  for (const HostEvent& e : HostEvents().Take())
    if (e.kind == kHostUploadAchieve) indexes.push_back(e.a);
  EXPECT_THAT(indexes, ElementsAre(7, 8, 8, 2, 12));

  LocalGameService again;
  // The host is still alive here, so each update must reach the disk without waiting for a
  // shutdown.
  again.Open(dir);
  EXPECT_EQ(again.Steps(7), 10);
  EXPECT_TRUE(again.Unlocked(7));
  EXPECT_EQ(again.Steps(8), 5);
  EXPECT_FALSE(again.Unlocked(8));
  EXPECT_TRUE(again.Unlocked(2));
  EXPECT_EQ(again.Best(), 500);
  // These are 7, whose 91 steps were capped at 10, and 2; the confirmed 12 adds nothing.
  EXPECT_EQ(again.UnlockedCount(), 2);
  host.SendShowAchievement();
  EXPECT_EQ(host.ShownPanel(), LocalHostServices::kPanelAchievements);
  for (int i = 0; i < LocalHostServices::kPanelFrames; ++i) host.Tick();
  EXPECT_EQ(host.ShownPanel(), LocalHostServices::kPanelNone);
}

TEST_F(LocalHostTest, ABadServiceFileLoadsWhatItCanAndNoMore) {
  {
    // The inner block closes the stream, so the text is on disk before Open reads it.
    std::ofstream f(dir + "/" + LocalGameService::kFileName);
    f << "sixfold-game-service 1\n"
         "a 7 4\n"
         "a 8 999\n"        // capped at the goal
         "a 60 1\n"         // no such slot
         "a -3 1\n"
         "a 9 -8\n"
         "best -40\n"
         "garbage line\n"
         "a 38 2";          // no line end
  }
  LocalGameService s;
  s.Open(dir);
  EXPECT_EQ(s.Steps(7), 4);
  EXPECT_EQ(s.Steps(8), 50);
  EXPECT_EQ(s.Steps(9), 0);
  EXPECT_EQ(s.Steps(38), 2);
  EXPECT_EQ(s.Best(), 0);
  // Someone else's file is not read at all.
  {
    // Opening the stream truncates the file, so the header line is gone and a well-formed step
    // line alone is not enough.
    std::ofstream f(dir + "/" + LocalGameService::kFileName);
    f << "a 7 4\n";
  }
  s.Open(dir);
  // The same object held 4 steps before, so Open also drops what an earlier load left.
  EXPECT_EQ(s.Steps(7), 0);
}

TEST(LocalGameService, TheAchievementsAreTheTitledSlots) {
  EXPECT_EQ(LocalGameService::Count(), 39);
  // The valid indexes have a gap at 11 to 13, so Count() is no upper bound for an index.
  for (int bad : {-1, 0, 11, 12, 13, 43, 49, 50, 9999}) EXPECT_FALSE(LocalGameService::Exists(bad));
  EXPECT_STREQ(LocalGameService::Title(1), "Start of Levelup!");
}

}  // namespace
