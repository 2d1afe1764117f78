// The hosts' own files in the data directory (the local game service's
// progress, the window's place, the gamepad mappings): a FIFO where a file
// should be is refused at once, and a link planted at an old temporary name
// is never written through.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/desktop/desktop_files.h"
#include "platform/host/local_game_service.h"
#include "tests/support/fifo_trap.h"
#include "tests/support/headless.h"

namespace {

// Checks how the saved progress, the window placement and the pad mappings behave when something
// other than a regular file sits at a name they use. The tests share a fixture that makes a fresh
// scratch directory with a bystander file in it and removes it afterwards. They plant a FIFO, a
// symbolic link or damaged text, run a save or a load, and look at what is on disk. Saved values
// are read back through a new object or a fresh load, so that the answer comes from the file and
// not from memory.
class HostFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testsupport::MakeTempDir("/tmp/sixfold_hostfiles_XXXXXX");
    ASSERT_FALSE(dir.empty());
    // Paths are built as dir + name, so the slash has to be there. The assertion comes first
    // because an empty dir plus a slash would be the root directory.
    dir += "/";
    outside = dir + "outside.txt";
    std::ofstream(outside) << "the player's own file\n";
  }
  void TearDown() override { testsupport::RemoveTempDir(dir); }

  static std::string Read(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // lstat looks at the name itself, so a link to a regular file does not count as regular here;
  // stat would follow it.
  bool IsRegular(const std::string& name) const {
    struct stat st;
    return lstat((dir + name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
  }
  // Names in the directory holding ".tmp": temporary files left behind.
  int Temporaries() const {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir))
      n += e.path().filename().string().find(".tmp") != std::string::npos;
    return n;
  }
  // Gives the lowest index from 1 up that Exists accepts, or 0 when there is none.
  static int AnAchievement() {
    for (int i = 1; i < LocalGameService::kSlots; i++)
      if (LocalGameService::Exists(i)) return i;
    return 0;
  }

  std::string dir, outside;
};

TEST_F(HostFilesTest, GameServiceRefusesAFifoForItsFileOrItsOldTemporary) {
  const int index = AnAchievement();
  ASSERT_GT(index, 0);
  for (const char* name : {"game_service.txt", "game_service.txt.tmp"}) {
    SCOPED_TRACE(name);
    bool fired = false;
    {
      testsupport::FifoTrap trap(dir + name);
      ASSERT_TRUE(trap.Made());
      LocalGameService s;
      s.Open(dir);  // start-up
      EXPECT_EQ(s.UnlockedCount(), 0);
      EXPECT_TRUE(s.Update(index, -1));  // the first achievement saves
      EXPECT_TRUE(s.LastSaveOk());
      // Read while the trap still exists; it is gone after the closing brace.
      fired = trap.Fired();
    }
    EXPECT_FALSE(fired) << "blocked on the FIFO";
    LocalGameService again;
    again.Open(dir);
    EXPECT_TRUE(again.Unlocked(index));
    // The next pass expects nothing unlocked at start-up, so the file saved in this one has to go.
    std::filesystem::remove(dir + "game_service.txt");
  }
}

TEST_F(HostFilesTest, GameServiceNeverWritesThroughALinkAtItsOldTemporary) {
  ASSERT_EQ(symlink(outside.c_str(), (dir + "game_service.txt.tmp").c_str()), 0);
  LocalGameService s;
  s.Open(dir);
  s.Submit(1234);
  EXPECT_TRUE(s.LastSaveOk());
  EXPECT_EQ(Read(outside), "the player's own file\n");
  EXPECT_TRUE(IsRegular("game_service.txt"));
  EXPECT_EQ(Temporaries(), 0);
  LocalGameService again;
  again.Open(dir);
  EXPECT_EQ(again.Best(), 1234);
}

TEST_F(HostFilesTest, WindowPlaceNeverWritesThroughALinkAndRefusesAFifo) {
  ASSERT_EQ(symlink(outside.c_str(), (dir + "window.tmp").c_str()), 0);
  WindowPlace p;
  p.w = 800, p.h = 600;
  EXPECT_TRUE(SaveWindowPlace(dir, p));
  EXPECT_EQ(Read(outside), "the player's own file\n");
  EXPECT_TRUE(IsRegular("window"));
  EXPECT_EQ(Temporaries(), 0);
  const WindowPlace back = LoadWindowPlace(dir);
  EXPECT_EQ(back.w, 800);
  EXPECT_EQ(back.h, 600);
  EXPECT_FALSE(back.fullscreen);

  bool fired = false;
  {
    testsupport::FifoTrap trap(dir + "window");
    EXPECT_EQ(LoadWindowPlace(dir).w, 0);
    fired = trap.Fired();
  }
  EXPECT_FALSE(fired) << "blocked on the FIFO";
}

TEST_F(HostFilesTest, WindowPlaceOutOfRangeOrDamagedIsNone) {
  // "800 600" lacks its third number, 80 is refused as a width and 99999 as a height.
  for (const char* text : {"", "800", "800 600", "80 600 0", "800 99999 0", "x y z", "\x01\x02\x03"}) {
    SCOPED_TRACE(text);
    std::ofstream(dir + "window") << text;
    EXPECT_EQ(LoadWindowPlace(dir).w, 0);
  }
}

TEST_F(HostFilesTest, PadMappingsComeFromARegularFileOnly) {
  std::ofstream(dir + "gamecontrollerdb.txt")
      << "03000000de2800000112000001000000,Test Pad,a:b0,b:b1,x:b2,y:b3,platform:Linux,\n";
  // One mapping line gives 1; a FIFO or an absent file gives -1.
  EXPECT_EQ(AddPadMappings(dir), 1);
  bool fired = false;
  {
    testsupport::FifoTrap trap(dir + "gamecontrollerdb.txt");
    EXPECT_EQ(AddPadMappings(dir), -1);
    fired = trap.Fired();
  }
  EXPECT_FALSE(fired) << "blocked on the FIFO";
  EXPECT_EQ(AddPadMappings(dir + "absent/"), -1);
}

}  // namespace
