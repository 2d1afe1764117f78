// The game's save flows end to end: a stage clear (experience, level
// rewards, clear record) and the daily reward (date and gems), including a
// kill at every flush step of each and a reward file that cannot be written.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "match/game_main_ui.h"
#include "media/engine/engine.h"
#include "puzzles/registry.h"
#include "tests/save/save_fixture.h"
#include "title/title_rules.h"

namespace {

// Stage 1 of the first rule set with no missions: the first check clears it.
// 90 experience before it, so its 100 raise the level to 2, whose reward is
// one chain-pair item.
constexpr int kExpBefore = 90;
constexpr int kStateIndex = 1;  // g_ClearStageModeStage of that stage

class FlowTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    fm.SetToday(4, 20);
    g_FileManager = &fm;
    savedProc = g_Proc;
    g_Proc = &proc;
  }
  void TearDown() override {
    engine::SetFlushHook(nullptr);
    g_FileManager = nullptr;
    g_Proc = savedProc;
    SaveTest::TearDown();
  }

  // A new run of the game on the same directory: the start-up loads.
  void Restart(CFileManager& next) {
    next.SetDirectory(dir);
    next.SetToday(4, 20);
    ResetSavedGlobals();
    next.LoadData();
    next.LoadItem();
    g_FileManager = &next;
  }

  static void ClearStage(CGameMainUI& ui) {
    g_SelectGameMode = kModeStage;
    g_SelectGameType = kPuzzleTetris;
    g_SelectStage = 1;
    g_LoadMapCnt = 100;
    g_PuzzleIdx[0] = kPuzzleTetris;
    g_PuzzleIdx[1] = -1;
    ui.stage = {};
    ui.stage.puzzleType = kPuzzleTetris;
    ui.Init();
    _GAMEVALUE values = {};
    values.score() = 500;
    ui.CheckMissionState(&values, 0);
  }

  testsupport::NullProcess proc;
  IProcess* savedProc = nullptr;
};

TEST_F(FlowTest, StageClearSavesTheExperienceWithoutALevelUp) {
  g_UserLv = 5;
  g_UserExp = 1000;  // level 5 lasts up to 1500
  CGameMainUI ui;
  ClearStage(ui);
  ASSERT_EQ(g_UserLv, 5);
  const int exp = g_UserExp;
  ASSERT_GT(exp, 1000);

  // Quitting from the result window (the exit dialog says the progress is
  // saved): the next run finds the experience.
  CFileManager next;
  Restart(next);
  EXPECT_EQ(g_UserExp, exp);
  EXPECT_GE(g_ClearStageModeStage[kStateIndex], 2);
}

TEST_F(FlowTest, LevelRewardsAreSavedBeforeTheResultWindowPaysThem) {
  g_UserExp = kExpBefore;
  CGameMainUI ui;
  ClearStage(ui);
  ASSERT_EQ(g_UserLv, 2);
  EXPECT_EQ(g_PuyoItemCnt, 0);  // the window has not shown the reward yet

  CFileManager next;
  Restart(next);
  EXPECT_EQ(g_UserLv, 2);
  EXPECT_EQ(g_PuyoItemCnt, 1);

  // The window paying it later does not pay it twice.
  g_FileManager = &fm;
  ResetSavedGlobals();
  fm.LoadItem();
  g_PuyoItemCnt = 0;  // as in memory before the window's turn
  ui.FlushRewards();
  EXPECT_EQ(g_PuyoItemCnt, 1);
  CFileManager third;
  Restart(third);
  EXPECT_EQ(g_PuyoItemCnt, 1);
}

TEST_F(FlowTest, DailyRewardIsNotGrantedWhenItsDateCannotBeStored) {
  g_Gem = 30;
  fm.SaveItem();
  ASSERT_EQ(mkdir(Path(kRewardFile).c_str(), 0755), 0);
  const auto items = Bytes(kSaveItemFile);
  for (int start = 0; start < 3; ++start) {
    SCOPED_TRACE(start);
    CFileManager run;
    Restart(run);
    EXPECT_FALSE(GrantDailyReward());
    EXPECT_EQ(g_Gem, 30);
    EXPECT_EQ(g_CurDay, 0);
    EXPECT_EQ(Bytes(kSaveItemFile), items);
  }
}

// Puts a directory where the rewards file is about to be renamed into place.
void BlockTheRewardFile(engine::FlushStep step, const char* path) {
  const std::string p = path;
  if (step == engine::FlushStep::kRename && p.size() > 8 && p.compare(p.size() - 8, 8, "/rewards") == 0)
    mkdir(path, 0755);
}

TEST_F(FlowTest, DailyRewardStoredOnlyInTheJournalIsNotGrantedTwice) {
  g_Gem = 30;
  fm.SaveItem();
  CFileManager first;
  Restart(first);
  // The rewards file turns unwritable after it was read (as an immutable
  // file would): the date stays in the journal.
  engine::SetFlushHook(BlockTheRewardFile);
  EXPECT_TRUE(GrantDailyReward());
  engine::SetFlushHook(nullptr);
  EXPECT_EQ(g_Gem, 32);
  EXPECT_TRUE(Exists(kJournalFile));

  for (int start = 0; start < 2; ++start) {
    CFileManager run;
    Restart(run);
    EXPECT_EQ(g_Gem, 32);
    EXPECT_FALSE(GrantDailyReward());
    EXPECT_EQ(g_Gem, 32);
  }
  // Once the file can be written the journal is completed and goes.
  ASSERT_EQ(rmdir(Path(kRewardFile).c_str()), 0);
  CFileManager fixed;
  Restart(fixed);
  EXPECT_FALSE(Exists(kJournalFile));
  EXPECT_EQ(Bytes(kRewardFile), (std::vector<uint8_t>{4, 20, 1, 0, 0, 0}));
  EXPECT_FALSE(GrantDailyReward());
}

// ---- a kill at every flush step -----------------------------------------------

int g_steps = 0;
int g_killAt = -1;
void CountOrKill(engine::FlushStep, const char*) {
  if (g_steps++ == g_killAt) raise(SIGKILL);
}

// What the player holds on disk after a run, read by a fresh start.
struct Progress {
  int64_t gems;
  int32_t curDay, exp, level, puyoItems;
  int state;
  bool rewardToday;
  bool operator==(const Progress& o) const {
    return gems == o.gems && curDay == o.curDay && exp == o.exp && level == o.level &&
           puyoItems == o.puyoItems && state == o.state && rewardToday == o.rewardToday;
  }
};

std::ostream& operator<<(std::ostream& os, const Progress& p) {
  return os << "gems " << p.gems << ", day " << p.curDay << ", exp " << p.exp << ", level "
            << p.level << ", items " << p.puyoItems << ", stage " << p.state
            << (p.rewardToday ? ", reward today" : "");
}

TEST_F(FlowTest, AKillAtAnyFlushStepLosesNoRewardAndPaysNoneTwice) {
  struct Flow {
    const char* name;
    std::function<void()> run;
  };
  const Flow flows[] = {
      {"daily reward", [] { GrantDailyReward(); }},
      {"stage clear with a level-up", [] {
         CGameMainUI ui;
         ClearStage(ui);
       }},
  };
  const std::vector<int> sizes = {kSaveDataSize, kSaveItemSize, kControlSize, kNewVersionSize,
                                  kRewardSize};
  const char* names[] = {kSaveDataFile, kSaveItemFile, kControlFile, kNewVersionFile, kRewardFile};
  int kills = 0;
  for (const Flow& flow : flows) {
    SCOPED_TRACE(flow.name);
    // The saves of the run before: 30 gems, day 3 yesterday, 90 experience.
    auto baseline = [&] {
      for (const char* n : names) std::remove(Path(n).c_str());
      std::remove(Path(kJournalFile).c_str());
      ResetSavedGlobals();
      g_Gem = 30;
      g_CurDay = 3;
      g_UserExp = kExpBefore;
      CFileManager before;
      before.SetDirectory(dir);
      before.SetToday(4, 19);
      before.SaveData();
      before.SaveItem();
      before.SaveReward();
    };
    auto progress = [&] {
      CFileManager next;
      Restart(next);
      const bool today = next.LoadReward();
      g_FileManager = &fm;
      return Progress{g_Gem, g_CurDay, g_UserExp, g_UserLv, g_PuyoItemCnt,
                      g_ClearStageModeStage[kStateIndex], today};
    };
    baseline();
    const Progress old = progress();
    // One whole run counts the steps and gives the progress it ends with.
    g_steps = 0;
    g_killAt = -1;
    engine::SetFlushHook(CountOrKill);
    Restart(fm);
    flow.run();
    engine::SetFlushHook(nullptr);
    const int steps = g_steps;
    ASSERT_GT(steps, 0);
    const Progress done = progress();
    ASSERT_FALSE(done == old);

    for (int k = 0; k < steps; ++k) {
      SCOPED_TRACE(testing::Message() << "killed at step " << k);
      baseline();
      pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        CFileManager child;
        Restart(child);
        g_steps = 0;
        g_killAt = k;
        engine::SetFlushHook(CountOrKill);
        flow.run();
        _exit(0);
      }
      int status = 0;
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
      ++kills;
      for (size_t f = 0; f < sizes.size(); ++f) {
        if (Exists(names[f])) {
          EXPECT_EQ(Bytes(names[f]).size(), static_cast<size_t>(sizes[f])) << names[f];
        }
      }
      // The next start finishes what the journal holds, then grants the
      // reward if it still is due: the player ends with exactly one payment.
      if (std::string(flow.name) == "daily reward") {
        CFileManager next;
        Restart(next);
        GrantDailyReward();
        EXPECT_EQ(progress(), done);
      } else {
        const Progress after = progress();
        EXPECT_TRUE(after == old || after == done) << after;
      }
    }
  }
  RecordProperty("kills", kills);
}

}  // namespace
