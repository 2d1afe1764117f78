// A child process saves in a loop and is killed with SIGKILL at random
// moments; after every kill each file on disk must be one whole save.
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "tests/save/save_fixture.h"

namespace {

constexpr int kKills = 300;

// Every field of the three files is derived from one generation number, so a
// file mixing two saves, or cut short, cannot match its own generation.
void FillGeneration(int64_t gen) {
  for (int i = 0; i < kAdventureStages; ++i) {
    g_ClearAdventureStage[i] = static_cast<uint8_t>((gen + i) % 6);
    g_ClearAdventureScore[i] = static_cast<int16_t>(gen * 3 + i);
  }
  for (int i = 0; i < kStageModeStages; ++i) {
    g_ClearStageModeStage[i] = static_cast<uint8_t>((gen + i) % 6);
    g_ClearStageModeScore[i] = static_cast<int16_t>(gen * 5 - i);
  }
  for (int i = 0; i < kClassicScores; ++i) g_ClassicHigheScore[i] = gen + i;
  g_HexaItemCnt = static_cast<int32_t>(gen);
  g_Gem = gen;
  for (int i = 0; i < kSelectSkins; ++i) g_SelectSkin[i] = static_cast<uint8_t>((gen + i) % 6);
  g_UserExp = static_cast<int32_t>(gen * 2);
  for (int i = 0; i < kAchievements; ++i) g_AchieveState[i] = static_cast<uint8_t>((gen + i) % 100);
  // The layout keeps to its bounds and names its generation modulo 1000.
  const int64_t low = gen % 1000;
  for (int i = 0; i < kControlLayoutEntries; ++i) {
    g_ControlMoveInfoX[i] = static_cast<int16_t>((low + i) % 1000);
    g_ControlSizeInfoY[i] = static_cast<int16_t>((low + 1000 - i) % 301);
  }
}

int64_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(b[at + i]) << (8 * i);
  if (bytes == 2) return static_cast<int16_t>(v);
  return static_cast<int64_t>(v);
}

}  // namespace

TEST_F(SaveTest, FilesStayWholeWhenTheSavingProcessIsKilled) {
  // Reference saves go to a subdirectory, removed with the test's directory.
  const std::string refDir = dir + "/ref";
  CFileManager ref;
  ref.SetDirectory(refDir);

  FillGeneration(0);
  fm.SaveData();
  fm.SaveItem();
  fm.SaveControlData();

  const unsigned seed = static_cast<unsigned>(time(nullptr));
  srand(seed);
  SCOPED_TRACE(testing::Message() << "seed " << seed);
  int midSave = 0;  // kills that left a temporary file: the save was cut
  int64_t lastGen = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    const int64_t base = int64_t{kill + 1} * 1000000;
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      for (int64_t gen = base;; ++gen) {
        FillGeneration(gen);
        fm.SaveData();
        fm.SaveItem();
        fm.SaveControlData();
      }
    }
    struct timespec wait = {0, (rand() % 4000) * 1000L};
    nanosleep(&wait, nullptr);
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));
    // A temporary file left behind means the save was cut; the next start
    // removes it (here, at once, so it is not counted again).
    bool cut = false;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
      if (e.path().filename().string().find(".tmp-") == std::string::npos) continue;
      cut = true;
      std::filesystem::remove(e.path());
    }
    midSave += cut;

    // Each file is exactly the save of the generation it names.
    const std::vector<uint8_t> data = Bytes(kSaveDataFile);
    const std::vector<uint8_t> item = Bytes(kSaveItemFile);
    const std::vector<uint8_t> control = Bytes(kControlFile);
    ASSERT_EQ(data.size(), static_cast<size_t>(kSaveDataSize)) << "kill " << kill;
    ASSERT_EQ(item.size(), static_cast<size_t>(kSaveItemSize)) << "kill " << kill;
    ASSERT_EQ(control.size(), static_cast<size_t>(kControlSize)) << "kill " << kill;
    const int64_t dataGen = Le(data, 7200, 8);
    FillGeneration(dataGen);
    ref.SaveData();
    FillGeneration(Le(item, 150, 8));
    ref.SaveItem();
    FillGeneration(Le(control, 0, 2));
    ref.SaveControlData();
    {
      std::ifstream d(refDir + "/" + kSaveDataFile, std::ios::binary), i(refDir + "/" + kSaveItemFile, std::ios::binary),
          c(refDir + "/" + kControlFile, std::ios::binary);
      ASSERT_EQ(data, std::vector<uint8_t>(std::istreambuf_iterator<char>(d), {})) << "kill " << kill;
      ASSERT_EQ(item, std::vector<uint8_t>(std::istreambuf_iterator<char>(i), {})) << "kill " << kill;
      ASSERT_EQ(control, std::vector<uint8_t>(std::istreambuf_iterator<char>(c), {})) << "kill " << kill;
    }
    // Saves never go backwards.
    ASSERT_GE(dataGen, lastGen);
    lastGen = dataGen;

    // And the game loads it.
    ResetSavedGlobals();
    ASSERT_TRUE(fm.LoadData());
    fm.LoadItem();
    ASSERT_TRUE(fm.LoadControlData());
    ASSERT_EQ(g_ClassicHigheScore[0], dataGen);
    ASSERT_EQ(g_Gem, Le(item, 150, 8));
  }
  RecordProperty("kills", kKills);
  RecordProperty("kills_mid_save", midSave);
  printf("survived %d kills, %d of them with a save under way\n", kKills, midSave);
}
