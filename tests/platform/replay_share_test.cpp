// The desktop's replay sharing: which folder, and a copy that is whole or
// not there at all, under a free name.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "match/match_globals.h"
#include "match/replay.h"
#include "media/engine/engine.h"
#include "platform/desktop/replay_share.h"

namespace {

// Follows a replay from a file in a scratch directory to its shared copy: first the choice of
// folder, then the copy itself, then the installed hook that does both and names the file. Scratch
// directories carry the process id and end in a slash, so paths are made by adding a name. Success
// and failure both report through the same string, which starts with "Saved to" or "Cannot". The
// hook test also changes the environment and the engine's writable path, which it puts back at its
// end.
std::string Scratch(const char* name) {
  const std::string dir = testing::TempDir() + "/share_" + name + "_" + std::to_string(getpid());
  mkdir(dir.c_str(), 0755);
  return dir + "/";
}

std::string Read(const std::string& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// caller goes on.
void Write(const std::string& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

TEST(ReplayShare, TheFolderIsTheDocumentsOnesWhenThereIsOne) {
  const std::string home = Scratch("home"), bare = Scratch("bare");
  mkdir((home + "Documents").c_str(), 0755);
  struct Case {
    const char* what;
    const char* documents;
    std::string home;
    std::string want;
  };
  // The choices in falling order: an absolute documents folder, the home's Documents if that
  // directory exists, then shared/ under the data directory. Only the first home was given a
  // Documents; an empty home is passed as null.
  const Case cases[] = {
      {"the documents folder asked for", "/srv/docs", home, "/srv/docs/Sixfold replays/"},
      {"a relative documents folder is not one", "docs", home, home + "Documents/Sixfold replays/"},
      {"the home's Documents", nullptr, home, home + "Documents/Sixfold replays/"},
      {"a home without one", "", bare, "/data/shared/"},
      {"no home", nullptr, "", "/data/shared/"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReplayShareFolder(c.documents, c.home.empty() ? nullptr : c.home.c_str(), "/data"), c.want)
        << c.what;
}

TEST(ReplayShare, ACopyIsWholeUnderAFreeNameAndSaysWhere) {
  const std::string dir = Scratch("copy");
  // The length is given because the text holds a zero byte, at which a plain C string would end; a
  // copy made as text would lose the rest.
  const std::string bytes("SXRP\x03 a replay\0 with a zero", 26);
  Write(dir + "in.rpl", bytes);
  const std::string folder = dir + "out/nested/";
  std::string where;
  ASSERT_TRUE(CopyReplayTo(dir + "in.rpl", folder, "Sixfold tetris stage 3.rpl", &where)) << where;
  EXPECT_EQ(where, "Saved to " + folder + "Sixfold tetris stage 3.rpl");
  EXPECT_EQ(Read(folder + "Sixfold tetris stage 3.rpl"), bytes);
  // Shared again: the first stays, the second takes the next name.
  ASSERT_TRUE(CopyReplayTo(dir + "in.rpl", folder, "Sixfold tetris stage 3.rpl", &where)) << where;
  EXPECT_EQ(where, "Saved to " + folder + "Sixfold tetris stage 3 2.rpl");
  EXPECT_EQ(Read(folder + "Sixfold tetris stage 3 2.rpl"), bytes);
}

TEST(ReplayShare, WhatCannotBeWrittenSaysWhyAndLeavesNothing) {
  const std::string dir = Scratch("fail");
  Write(dir + "in.rpl", "SXRP");
  Write(dir + "afile", "x");
  struct Case {
    const char* what;
    std::string from, folder, name;
  };
  // The bad name would climb from out/ to escaped.rpl in the scratch directory, which is where the
  // check below looks for it.
  const Case cases[] = {
      {"a folder under a plain file", dir + "in.rpl", dir + "afile/sub/", "r.rpl"},
      {"a name with a path in it", dir + "in.rpl", dir + "out/", "../escaped.rpl"},
      {"no name", dir + "in.rpl", dir + "out/", ""},
      {"no such replay", dir + "missing.rpl", dir + "out/", "r.rpl"},
  };
  for (const Case& c : cases) {
    std::string where;
    EXPECT_FALSE(CopyReplayTo(c.from, c.folder, c.name, &where)) << c.what;
    EXPECT_EQ(where.rfind("Cannot", 0), 0u) << c.what << ": " << where;
  }
  struct stat st;
  EXPECT_NE(stat((dir + "escaped.rpl").c_str(), &st), 0);
  // A missing source must not leave an empty r.rpl behind.
  EXPECT_NE(stat((dir + "out/r.rpl").c_str(), &st), 0);
}

// The installed hook end to end: a readable name in the home's Documents,
// and the data directory's shared/ when that folder cannot be written.
TEST(ReplayShare, TheHookNamesTheFileAndFallsBackToTheDataDirectory) {
  const std::string home = Scratch("hook_home"), data = Scratch("hook_data");
  mkdir((home + "Documents").c_str(), 0755);
  Replay r;
  r.version = SIXFOLD_VERSION;
  r.ruleSets = CurrentRuleSetNames();
  r.setup.mode = kModeStage, r.setup.type = 1, r.setup.stage = 4;
  std::string why;
  ASSERT_TRUE(WriteReplayFile(data + "recent-000001.rpl", r, &why)) << why;
  const std::string keepData = engine::WritablePath();
  const char* keepHome = getenv("HOME");
  // Kept as a copy, since the setenv below may invalidate the pointer.
  const std::string oldHome = keepHome ? keepHome : "";
  const char* keepDocs = getenv("XDG_DOCUMENTS_DIR");
  const std::string oldDocs = keepDocs ? keepDocs : "";
  engine::SetWritablePath(data);
  setenv("HOME", home.c_str(), 1);
  // Without this the machine's own documents folder would win over the scratch home.
  unsetenv("XDG_DOCUMENTS_DIR");

  std::string where;
  EXPECT_TRUE(DesktopShareReplay(data + "recent-000001.rpl", &where)) << where;
  const std::string folder = home + "Documents/Sixfold replays/";
  // Only the start is compared, as the name goes on after the stage number.
  EXPECT_EQ(where.rfind("Saved to " + folder + "Sixfold " + r.ruleSets[0] + " stage 4 ", 0), 0u) << where;
  // The shared folder taken by a plain file: the data directory's instead.
  const std::string taken = home + "Documents/Sixfold replays";
  // This removes the first copy too. A plain file at the name keeps the folder from being made,
  // even for root, whom missing write permission would not stop.
  std::filesystem::remove_all(taken);
  Write(taken, "not a folder");
  EXPECT_TRUE(DesktopShareReplay(data + "recent-000001.rpl", &where)) << where;
  EXPECT_EQ(where.rfind("Saved to " + data + "shared/Sixfold ", 0), 0u) << where;
  // Not a replay: nothing to name, nothing written.
  Write(data + "junk.rpl", "junk");
  EXPECT_FALSE(DesktopShareReplay(data + "junk.rpl", &where));
  EXPECT_EQ(where.rfind("Cannot", 0), 0u) << where;

  engine::SetWritablePath(keepData);
  if (keepHome) setenv("HOME", oldHome.c_str(), 1);
  else unsetenv("HOME");
  // Needs no else: the variable was unset above and stays so if it had no value before.
  if (keepDocs) setenv("XDG_DOCUMENTS_DIR", oldDocs.c_str(), 1);
}

}  // namespace
