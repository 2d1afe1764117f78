// Replay files: what is written reads back the same, and every damaged,
// foreign or hostile file is refused with a message and changes nothing;
// the record held during a playback is neither saved nor kept.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "match/match_globals.h"
#include "match/replay.h"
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

  for (const Case& c : cases) {
    Replay out = Sample();
    out.seed = 77;
    std::string why;
    EXPECT_EQ(DecodeReplay(c.bytes.data(), c.bytes.size(), &out, &why), 2) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
    EXPECT_EQ(out.seed, 77u) << c.what << ": a refused file changed the replay";
  }
}

// Where the setup's two-player fields sit in Sample()'s bytes: after the
// header, the version, the rule set names and the ten one-byte fields of a
// one-player setup.
size_t TwoPlayerFieldsAt(const Replay& r) {
  size_t at = 5 + 1 + r.version.size() + 1;
  for (const std::string& n : r.ruleSets) at += 1 + n.size();
  return at + 10;
}

TEST(Replay, TwoPlayersAndBoard1ComeBackAndOlderFilesReadAsOnePlayer) {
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

  // The previous format, without the two fields, is one player's match.
  const Replay one = Sample();
  std::vector<uint8_t> old = EncodeReplay(one);
  const size_t at = TwoPlayerFieldsAt(one);
  ASSERT_EQ(old[at], 0);     // twoPlayers = 0
  ASSERT_EQ(old[at + 1], 1);  // board1 = -1, zigzag
  old.erase(old.begin() + at, old.begin() + at + 2);
  old[4] = 2;
  Replay older;
  older.setup.twoPlayers = true;
  ASSERT_EQ(DecodeReplay(old.data(), old.size(), &older, &why), 0) << why;
  EXPECT_FALSE(older.setup.twoPlayers);
  EXPECT_EQ(older.setup.board1, kBoardPlayer);
  EXPECT_EQ(older.setup.stage, 7);
  EXPECT_EQ(older.events.size(), one.events.size());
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
