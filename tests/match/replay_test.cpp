// Replay files: what is written reads back the same, and every damaged,
// foreign or hostile file is refused with a message and changes nothing;
// the record held during a playback is neither saved nor kept.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <ctime>
#include <fstream>

#include "app/process.h"
#include "match/match_globals.h"
#include "match/replay.h"
#include "media/engine/engine.h"
#include "profile/profile.h"

namespace {

Replay Sample() {
  Replay r;
  r.version = SIXFOLD_VERSION;
  r.ruleSets = CurrentRuleSetNames();
  r.setup.mode = kModeStage;
  r.setup.type = 2;
  r.setup.stage = 7;
  r.seed = 4000000000u;
  r.surfaceW = 720, r.surfaceH = 1280;
  r.procTimer = 65000;
  r.profile.level = 7, r.profile.exp = 5400;
  r.profile.skins[2] = 4;
  r.profile.items[kItemPairs] = 3;
  r.profile.gems = 25;
  r.profile.moveX[5] = -40;
  r.profile.controlsSeen = false;  // the page opened over this match
  r.result.score = 1234;
  r.result.stars = 2;
  r.result.frames = 900;
  ReplayEvent e;
  e.kind = kReplayTouchBegan, e.frame = 10, e.id = 1, e.x = 100, e.y = 200.375f;
  r.events.push_back(e);
  e.kind = kReplayTouchEnded, e.frame = 12;
  r.events.push_back(e);
  ReplayEvent k;
  k.kind = kReplayKey, k.frame = 40, k.key = "Left", k.down = true;
  r.events.push_back(k);
  k.frame = 44, k.down = false;
  r.events.push_back(k);
  ReplayEvent z;
  z.kind = kReplayResize, z.frame = 500, z.x = 1280, z.y = 720;
  r.events.push_back(z);
  return r;
}

TEST(Replay, WhatIsWrittenReadsBackTheSame) {
  const Replay r = Sample();
  const std::vector<uint8_t> bytes = EncodeReplay(r);
  Replay back;
  std::string why;
  ASSERT_EQ(DecodeReplay(bytes.data(), bytes.size(), &back, &why), 0) << why;
  EXPECT_EQ(EncodeReplay(back), bytes);
  EXPECT_EQ(back.seed, r.seed);
  EXPECT_EQ(back.setup.stage, 7);
  EXPECT_EQ(back.profile.moveX[5], -40);
  EXPECT_FALSE(back.profile.controlsSeen);
  EXPECT_EQ(back.procTimer, 65000);
  EXPECT_EQ(back.profile.level, 7);
  EXPECT_EQ(back.profile.skins[2], 4);
  ASSERT_EQ(back.events.size(), r.events.size());
  EXPECT_EQ(back.events[1].y, 200.375f);  // a fraction of a pixel kept exactly
  EXPECT_EQ(back.events[3].key, "Left");  // a repeated key by its index
  EXPECT_EQ(back.events[4].frame, 500u);
  EXPECT_EQ(CheckReplayFits(back, &why), 0) << why;
}

TEST(Replay, ForeignAndDamagedFilesAreRefusedWithAMessage) {
  const std::vector<uint8_t> good = EncodeReplay(Sample());
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}});
  cases.push_back({"another file", {'P', 'N', 'G', 0, 1, 2}});
  std::vector<uint8_t> format = good;
  format[4] = 9;
  cases.push_back({"unknown format", format});
  for (size_t cut : {size_t(6), good.size() / 2, good.size() - 1})
    cases.push_back({"truncated", std::vector<uint8_t>(good.begin(), good.begin() + cut)});
  std::vector<uint8_t> trailing = good;
  trailing.push_back(0);
  cases.push_back({"trailing bytes", trailing});
  // A hostile count: a million inputs promised by a few bytes.
  Replay liar = Sample();
  liar.events.clear();
  std::vector<uint8_t> counted = EncodeReplay(liar);
  counted.back() = 0xff;
  counted.insert(counted.end(), {0xff, 0x7f});
  cases.push_back({"event count past the file", counted});
  Replay late = Sample();
  late.events.back().frame = late.result.frames + 1;
  cases.push_back({"input after the end", EncodeReplay(late)});
  Replay badKind = Sample();
  badKind.events[0].kind = 99;
  cases.push_back({"unknown input", EncodeReplay(badKind)});
  Replay badMode = Sample();
  badMode.setup.mode = 9;
  cases.push_back({"no such mode", EncodeReplay(badMode)});
  Replay badBoard1 = Sample();
  badBoard1.setup.board1 = 9;
  cases.push_back({"no such player on board 1", EncodeReplay(badBoard1)});
  Replay badLevel = Sample();
  badLevel.profile.level = 0;
  cases.push_back({"no such level", EncodeReplay(badLevel)});
  Replay badSkin = Sample();
  badSkin.profile.skins[0] = 200;
  cases.push_back({"no such skin", EncodeReplay(badSkin)});

  for (const Case& c : cases) {
    Replay out = Sample();
    out.seed = 77;
    std::string why;
    EXPECT_EQ(DecodeReplay(c.bytes.data(), c.bytes.size(), &out, &why), 2) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
    EXPECT_EQ(out.seed, 77u) << c.what << ": a refused file changed the replay";
  }
}

TEST(Replay, TwoPlayersAndBoard1ComeBackAndOlderFormatsAreRefused) {
  Replay two = Sample();
  two.setup.mode = kModeVersus, two.setup.oppType = 4, two.setup.level = 2, two.setup.stage = 1;
  two.setup.twoPlayers = true;
  two.setup.board1 = 3;
  const std::vector<uint8_t> bytes = EncodeReplay(two);
  Replay back;
  std::string why;
  ASSERT_EQ(DecodeReplay(bytes.data(), bytes.size(), &back, &why), 0) << why;
  EXPECT_TRUE(back.setup.twoPlayers);
  EXPECT_EQ(back.setup.board1, 3);
  // Board 1's keys are recorded as keys like board 0's: player 2's letters.
  Replay keys = Sample();
  ReplayEvent k;
  k.kind = kReplayKey, k.frame = 50, k.key = "D", k.down = true;
  keys.events.push_back(k);
  const std::vector<uint8_t> kb = EncodeReplay(keys);
  ASSERT_EQ(DecodeReplay(kb.data(), kb.size(), &back, &why), 0) << why;
  EXPECT_EQ(back.events.back().key, "D");

  // The previous format cannot play back in step (it lacks the frame
  // timer and the two-player fields): refused, and nothing is changed.
  const Replay one = Sample();
  std::vector<uint8_t> old = EncodeReplay(one);
  old[4] = 2;
  Replay older;
  older.setup.stage = 99;
  EXPECT_EQ(DecodeReplay(old.data(), old.size(), &older, &why), 2);
  EXPECT_NE(why.find("older version"), std::string::npos) << why;
  EXPECT_EQ(older.setup.stage, 99);
}

TEST(Replay, AnotherVersionOrRuleSetListDoesNotFit) {
  std::string why;
  Replay old = Sample();
  old.version = "0.0.1";
  EXPECT_EQ(CheckReplayFits(old, &why), 2);
  EXPECT_NE(why.find("0.0.1"), std::string::npos) << why;
  Replay fewer = Sample();
  fewer.ruleSets.pop_back();
  why.clear();
  EXPECT_EQ(CheckReplayFits(fewer, &why), 2);
  EXPECT_NE(why.find("rule sets"), std::string::npos) << why;
  Replay renamed = Sample();
  renamed.ruleSets[0] = "blocks";
  EXPECT_EQ(CheckReplayFits(renamed, &why), 2);
}

// The shared name is built from what the file says, so it must stay a plain
// file name whatever the file says.
TEST(Replay, AShareNameIsReadableAndHasNoPathParts) {
  const long long kJan5 = 1799137800;  // 2027-01-05 08:30 UTC
  struct Case {
    const char* what;
    int mode, type, stage;
    const char* ruleName;  // "" keeps the running build's
    const char* want;
  };
  const Case cases[] = {
      {"a stage", kModeStage, 1, 12, "", "Sixfold tetris stage 12 2027-01-05 0830.rpl"},
      {"classic", kModeClassic, 2, 0, "", "Sixfold puyo classic 2027-01-05 0830.rpl"},
      {"a hostile rule set name", kModeVersus, 1, 0, "../../etc/Pass wd", "Sixfold etcpasswd versus 2027-01-05 0830.rpl"},
      {"a rule set past the list", kModeStage, 40, 3, "", "Sixfold rules 40 stage 3 2027-01-05 0830.rpl"},
      {"nothing printable", kModeStage, 1, 2, "//..", "Sixfold rules 1 stage 2 2027-01-05 0830.rpl"},
  };
  for (const Case& c : cases) {
    Replay r = Sample();
    r.setup.mode = c.mode, r.setup.type = c.type, r.setup.stage = c.stage;
    if (c.ruleName[0]) r.ruleSets[0] = c.ruleName;
    EXPECT_EQ(ReplayShareName(r, kJan5), c.want) << c.what;
  }
}

std::string ScratchDir(const char* name) {
  const std::string dir = testing::TempDir() + "/replay_" + name + "_" + std::to_string(getpid());
  mkdir(dir.c_str(), 0755);
  return dir;
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& b) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()),
                                               static_cast<std::streamsize>(b.size()));
}

// A replay the player asks to watch that cannot play leaves everything as
// it was: nothing armed, no switch asked for, the process factory untouched.
TEST(Replay, WatchingARefusedFileChangesNothing) {
  const std::string dir = ScratchDir("watch");
  Replay old = Sample();
  old.version = "0.0.1";
  WriteBytes(dir + "/old.rpl", EncodeReplay(old));
  std::vector<uint8_t> cut = EncodeReplay(Sample());
  cut.resize(cut.size() / 2);
  WriteBytes(dir + "/cut.rpl", cut);
  mkdir((dir + "/adir.rpl").c_str(), 0755);
  for (const char* name : {"missing.rpl", "old.rpl", "cut.rpl", "adir.rpl"}) {
    NextState = -1;
    std::string why;
    EXPECT_EQ(WatchReplayFile(dir + "/" + name, &why), 2) << name;
    EXPECT_FALSE(why.empty()) << name;
    EXPECT_FALSE(ReplayArmed()) << name;
    EXPECT_FALSE(ReplayWatched()) << name;
    EXPECT_EQ(NextState, -1) << name;
  }
  EXPECT_EQ(ReplayFilePlayed(), "");
  // REPLAY with no match recording: refused alike.
  std::string why;
  EXPECT_EQ(WatchMatchJustPlayed(ReplayResult(), &why), 2);
  EXPECT_FALSE(why.empty());
}

// The stage grid learns which cells have a best replay from one listing;
// names that only look alike do not count.
TEST(Replay, TheGridFindsTheKeptBestReplaysOfItsRuleSet) {
  const std::string data = ScratchDir("grid");
  const std::string keep = engine::WritablePath();
  engine::SetWritablePath(data);
  ASSERT_TRUE(engine::MakeDirs(ReplayDirectory()));
  for (const char* n : {"best-stage-2-007.rpl", "best-stage-2-100.rpl", "best-stage-2-101.rpl",
                        "best-stage-3-001.rpl", "best-stage-2-0x1.rpl", "best-stage-2-008.rpl.tmp",
                        "best-stage-2-000.rpl", "best-stage-12-009.rpl"})
    WriteBytes(ReplayDirectory() + n, {1});
  EXPECT_EQ(BestStageReplayPath(2, 7), ReplayDirectory() + "best-stage-2-007.rpl");
  bool kept[101];
  BestStageReplaysKept(2, kept, 100);
  for (int s = 0; s <= 100; ++s) EXPECT_EQ(kept[s], s == 7 || s == 100) << "stage " << s;
  BestStageReplaysKept(4, kept, 100);  // none of its own
  for (int s = 0; s <= 100; ++s) EXPECT_FALSE(kept[s]);
  engine::SetWritablePath(keep);
}

int s_saves = 0;
void CountSave(RecordFile, const PlayerRecord&) { ++s_saves; }

TEST(Replay, AHeldRecordSavesNothingAndComesBackAsItWas) {
  RecordSaver saver;
  saver.save = CountSave;
  SetRecordSaver(saver);
  ResetRecord();
  g_Profile.gems = 30;
  s_saves = 0;
  HoldRecordForReplay(true);
  // What a replayed match does to the record.
  AddGems(500);
  EXPECT_TRUE(SpendGems(10));
  AddItem(kItemHexa, 4);
  RecordStageClear(3, 10, 5, 999, true);
  RecordClassicBest(0, 123456);
  AddExperience(5000);
  EXPECT_EQ(AdvanceAchievement(1), kAchieveUnchanged);
  EXPECT_FALSE(CompleteAchievement(2));
  EXPECT_EQ(s_saves, 0);
  HoldRecordForReplay(false);
  EXPECT_EQ(g_Profile.gems, 30);
  EXPECT_EQ(g_Profile.items.hexa, 0);
  EXPECT_EQ(g_Profile.clears.stageState[3], 0);
  EXPECT_EQ(g_Profile.clears.classicBest[0], 0);
  EXPECT_EQ(g_Profile.level.exp, 0);
  EXPECT_EQ(g_Profile.achievements.state[2], 0);
  AddGems(1);  // saves again once released
  EXPECT_EQ(s_saves, 1);
  SetRecordSaver(RecordSaver());
  ResetRecord();
}

}  // namespace
