// The player's record through its operations: every part changed by its
// operation reaches its file and comes back whole into a fresh record; a
// spend or a purchase that cannot be paid changes and saves nothing; level
// rewards still owed are in the file and paid once.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "profile/profile.h"
#include "tests/save/save_fixture.h"

namespace {

// The saved parts of two records are equal.
void ExpectSameSaved(const PlayerRecord& a, const PlayerRecord& b, const char* what) {
  SCOPED_TRACE(what);
  // Compares raw bytes, so a field added to one of these structs is covered without an edit. Gems,
  // story, level and reward are compared field by field below, and a new field there has to be
  // added by hand.
  const auto same = [](const void* x, const void* y, size_t n) { return memcmp(x, y, n) == 0; };
  EXPECT_TRUE(same(&a.clears, &b.clears, sizeof a.clears));
  EXPECT_TRUE(same(&a.items, &b.items, sizeof a.items));
  EXPECT_TRUE(same(&a.skins, &b.skins, sizeof a.skins));
  EXPECT_EQ(a.gems, b.gems);
  EXPECT_EQ(a.story.partner, b.story.partner);
  EXPECT_EQ(a.story.step, b.story.step);
  EXPECT_TRUE(same(a.story.unlocked, b.story.unlocked, sizeof a.story.unlocked));
  EXPECT_TRUE(same(a.story.chapterPuzzle, b.story.chapterPuzzle, sizeof a.story.chapterPuzzle));
  EXPECT_EQ(a.level.level, b.level.level);
  EXPECT_EQ(a.level.exp, b.level.exp);
  EXPECT_TRUE(same(&a.achievements, &b.achievements, sizeof a.achievements));
  EXPECT_EQ(a.reward.day, b.reward.day);
  EXPECT_TRUE(same(&a.settings, &b.settings, sizeof a.settings));
}

// Points the global file manager at the fixture's own for the length of a test, because operations
// such as AddGems take no manager and the test still has to find what they wrote in dir.
class ProfileTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    fm.SetToday(6, 12);
    saved = g_FileManager;
    g_FileManager = &fm;
  }
  void TearDown() override {
    // Put back before the base class tears down, so the global no longer refers to the fixture's
    // manager by then.
    g_FileManager = saved;
    SaveTest::TearDown();
  }
  // What a new run reads from the files.
  PlayerRecord Reload() {
    // A second manager on the same directory shares no memory with fm, so a value can reach the
    // result only through the files.
    CFileManager next;
    next.SetDirectory(dir);
    // The same day as in SetUp, so the reload is not taken for a later day.
    next.SetToday(6, 12);
    PlayerRecord r;
    // The loads fill a record that already holds the reset values, not an uninitialised one.
    ResetRecord(&r);
    next.LoadData(&r);
    next.LoadItem(&r);
    next.LoadControlData(&r);
    next.LoadReward(&r);
    return r;
  }
  CFileManager* saved = nullptr;
};

TEST_F(ProfileTest, EveryPartChangedByItsOperationSurvivesARestart) {
  struct Case {
    const char* what;
    std::function<void()> change;
    std::function<bool(const PlayerRecord&)> changed;  // on the reloaded record
  };
  // Skins are indexed from puzzle 1: GrantSkin(3, 4) lands at owned[2 * kSkinRecordSize + 4] and
  // chosen[2], BuySkin(1, 2, 50) at owned[2], leaving 10 of 60 gems.
  const Case cases[] = {
      {"gems added", [] { AddGems(30); }, [](const PlayerRecord& r) { return r.gems == 30; }},
      {"gems spent", [] { AddGems(30), SpendGems(12); }, [](const PlayerRecord& r) { return r.gems == 18; }},
      {"items added and spent",
       [] { AddItem(kItemEightTurn, 2), AddItem(kItemPairs, 3), SpendItem(kItemPairs); },
       [](const PlayerRecord& r) { return r.items.eight[0] == 2 && r.items.pairs == 2; }},
      {"a skin granted and chosen", [] { GrantSkin(3, 4), ChooseSkin(3, 4); },
       [](const PlayerRecord& r) { return r.skins.owned[2 * kSkinRecordSize + 4] && r.skins.chosen[2] == 4; }},
      {"a skin bought", [] { AddGems(60), BuySkin(1, 2, 50); },
       [](const PlayerRecord& r) { return r.skins.owned[2] && r.gems == 10; }},
      {"items bought", [] { AddGems(10), BuyItem(kItemEightHammer, 10, 10); },
       [](const PlayerRecord& r) { return r.items.eight[2] == 10 && r.gems == 0; }},
      {"a stage clear opens the next stage",
       [] { RecordStageClear(kStageModeBlock + 1, kStageModeBlock + 100, 4, 1234, true); },
       [](const PlayerRecord& r) {
         // The third argument, 4, becomes the cleared stage's state, while the stage after it goes
         // to 1.
         return r.clears.stageState[kStageModeBlock + 1] == 4 && r.clears.stageState[kStageModeBlock + 2] == 1 &&
                r.clears.stageScore[kStageModeBlock + 1] == 1234;
       }},
      {"a story best score saturates", [] { RecordStoryClear(1, 300, 3, 40000, true); },
       [](const PlayerRecord& r) { return r.clears.storyScore[1] == kBestScoreMax && r.clears.storyState[2] == 1; }},
      {"a classic best", [] { RecordClassicBest(2, 99999); },
       [](const PlayerRecord& r) { return r.clears.classicBest[2] == 99999; }},
      {"experience raises the level", [] { AddExperience(350); },
       [](const PlayerRecord& r) { return r.level.level == 3 && r.level.exp == 350; }},
      {"achievements advanced, completed, uploaded",
       [] { AdvanceAchievement(15), AdvanceAchievement(15), CompleteAchievement(22), MarkAchievementUploaded(22); },
       [](const PlayerRecord& r) {
         return r.achievements.state[15] == kAchieveDone && r.achievements.state[22] == kAchieveUploaded;
       }},
      {"a progress upload is noted", [] { AdvanceAchievement(7), AdvanceAchievement(7), MarkAchievementUploaded(7); },
       [](const PlayerRecord& r) { return r.achievements.state[7] == 2 && r.achievements.uploaded[7] == 2; }},
      {"the partner and the story step", [] { ChoosePartner(2), SetStoryStep(5); },
       [](const PlayerRecord& r) {
         // Partner 2 unlocks puzzle 3, one above its own number, and that puzzle takes the first
         // chapter slot.
         return r.story.partner == 2 && r.story.unlocked[3] && r.story.chapterPuzzle[0] == 3 && r.story.step == 5;
       }},
      {"a story puzzle unlocked", [] { ChoosePartner(0), UnlockStoryPuzzle(5), SaveRecord(kRecordItems); },
       [](const PlayerRecord& r) { return r.story.chapterPuzzle[1] == 5 && r.story.unlocked[5] && r.story.step == 1; }},
      {"the reward day claimed", [] { SetRewardDay(6), ClaimRewardDay(); },
       [](const PlayerRecord& r) { return r.reward.day == 7 && r.gems == 10; }},
      {"the control layout", [] { g_ControlSizeInfoX[61] = 40, SaveRecord(kRecordControls); },
       [](const PlayerRecord& r) { return r.settings.sizeX[61] == 40; }},
  };
  for (const Case& c : cases) {
    // Without this a case could pass on values an earlier case had saved.
    for (const char* name : {kSaveDataFile, kSaveItemFile, kControlFile, kRewardFile}) std::remove(Path(name).c_str());
    ResetRecord();
    c.change();
    const PlayerRecord loaded = Reload();
    EXPECT_TRUE(c.changed(loaded)) << c.what;
    // Catches what the case's own check does not look at, such as a part changed in memory but
    // never written.
    ExpectSameSaved(loaded, g_Profile, c.what);
  }
}

TEST_F(ProfileTest, WhatCannotBePaidChangesAndSavesNothing) {
  struct Case {
    const char* what;
    std::function<bool()> attempt;
  };
  // Most cases leave one reason to refuse. With 5 gems, SpendGems(6) is one too many; the owned
  // skin costs 0 and the skin of puzzle 11 costs 1, so price cannot be what stops them.
  const Case cases[] = {
      {"gems beyond the balance", [] { return SpendGems(6); }},
      {"a negative spend", [] { return SpendGems(-5); }},
      {"an item not owned", [] { return SpendItem(kItemHexa); }},
      {"more items than owned", [] { return SpendItem(kItemEightNew, 3); }},
      {"an unknown item", [] { return SpendItem(kItemIds); }},
      {"a skin owned already", [] { return BuySkin(1, 0, 0); }},
      {"a skin too dear", [] { return BuySkin(2, 3, 100); }},
      {"a skin of no puzzle", [] { return BuySkin(11, 2, 1); }},
      {"items too dear", [] { return BuyItem(kItemHexa, 3, 10); }},
  };
  for (const Case& c : cases) {
    ResetRecord();
    // Set directly instead of through AddGems and AddItem, which would save and create the item
    // file that must not exist at the end.
    g_Gem = 5;
    g_EightItemCnt[1] = 2;
    const PlayerRecord before = g_Profile;
    StartTrace();
    EXPECT_FALSE(c.attempt()) << c.what;
    // A save that rewrote unchanged values would pass the record comparison, so the trace is
    // searched for file activity as well.
    EXPECT_EQ(TraceText().find("\"file\""), std::string::npos) << c.what;
    StopTrace();
    ExpectSameSaved(g_Profile, before, c.what);
  }
  EXPECT_FALSE(Exists(kSaveItemFile));
}

TEST_F(ProfileTest, OwedRewardsAreSavedAsPaidAndPaidOnce) {
  // Kind 7 owes 10 gems and kind 8 a skin, the one checked below at kSkinRecordSize + 1.
  OweReward(7, 10);
  OweReward(8, 1);
  // This save writes the 1 gem held plus the 10 owed, so the file says 11 while g_Gem stays at 1.
  AddGems(1);
  EXPECT_EQ(g_Gem, 1);  // not shown yet
  PlayerRecord loaded = Reload();
  EXPECT_EQ(loaded.gems, 11);
  EXPECT_EQ(loaded.skins.owned[kSkinRecordSize + 1], 1);

  // Paying moves the rewards into the live record and must also drop them from what is owed, or
  // the next save would write 21 gems.
  PayReward(7, 10);
  PayReward(8, 1);
  EXPECT_EQ(g_Gem, 11);
  SaveRecord(kRecordItems);
  loaded = Reload();
  EXPECT_EQ(loaded.gems, 11);  // not twice
  // Only now can file and live record match; while rewards were owed, the file was ahead.
  ExpectSameSaved(loaded, g_Profile, "all paid");
}

}  // namespace
