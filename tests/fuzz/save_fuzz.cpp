// Fuzzes the save-file loaders and the journal: the first input byte picks
// the file, the rest is its contents. Whatever a load accepts must survive a save and a second
// load from first-run values unchanged, so a hostile file can never turn
// into a save the game itself rejects (and with it lost progress).
#include <cstring>
#include <string>
#include <vector>

#include "match/match_globals.h"
#include "save/file_manager.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/saved_globals.h"
#include "title/title_globals.h"
#include "ui/ui_globals.h"

namespace {

struct Span {
  void* at;
  size_t size;
};

const std::vector<Span>& SavedGlobals() {
  static const std::vector<Span> spans = {
      {g_ClearAdventureStage, sizeof g_ClearAdventureStage},
      {g_ClearAdventureScore, sizeof g_ClearAdventureScore},
      {g_ClearStageModeStage, sizeof g_ClearStageModeStage},
      {g_ClearStageModeScore, sizeof g_ClearStageModeScore},
      {g_ClassicHigheScore, sizeof g_ClassicHigheScore},
      {&g_HexaItemCnt, sizeof g_HexaItemCnt},
      {&g_PuyoItemCnt, sizeof g_PuyoItemCnt},
      {g_EightItemCnt, sizeof g_EightItemCnt},
      {g_SkinBuyInfo, sizeof g_SkinBuyInfo},
      {g_SelectSkin, sizeof g_SelectSkin},
      {&g_Gem, sizeof g_Gem},
      {&g_SelectPlayer, sizeof g_SelectPlayer},
      {g_GetGame, sizeof g_GetGame},
      {&g_StoryModeStep, sizeof g_StoryModeStep},
      {g_StoryModePuzzleSet, sizeof g_StoryModePuzzleSet},
      {g_GameOption, sizeof g_GameOption},
      {&g_UserLv, sizeof g_UserLv},
      {&g_UserExp, sizeof g_UserExp},
      {g_AchieveState, sizeof g_AchieveState},
      {g_AchieveUpLoadCnt, sizeof g_AchieveUpLoadCnt},
      {&g_CurDay, sizeof g_CurDay},
      {g_ControlMoveInfoX, sizeof g_ControlMoveInfoX},
      {g_ControlMoveInfoY, sizeof g_ControlMoveInfoY},
      {g_ControlSizeInfoX, sizeof g_ControlSizeInfoX},
      {g_ControlSizeInfoY, sizeof g_ControlSizeInfoY},
  };
  return spans;
}

std::vector<uint8_t> Snapshot() {
  std::vector<uint8_t> out;
  for (const Span& s : SavedGlobals()) {
    const uint8_t* p = static_cast<const uint8_t*>(s.at);
    out.insert(out.end(), p, p + s.size);
  }
  return out;
}

void RemoveAll(const std::string& dir) {
  for (const char* name : {kSaveDataFile, kSaveItemFile, kControlFile, kNewVersionFile, kRewardFile, kJournalFile})
    unlink((dir + "/" + name).c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    engine::SetLogEnabled(false);
    return true;
  }();
  (void)ready;
  if (size == 0 || size > 16384) return 0;
  const std::string& dir = fuzz::ScratchDir();
  RemoveAll(dir);
  ResetSavedGlobals();
  // A manager per input: a journal is read at a directory's first use.
  CFileManager fm;
  fm.SetDirectory(dir);
  fm.SetToday(4, 17);

  const int which = data[0] % 6;
  const char* names[] = {kSaveDataFile, kSaveItemFile, kControlFile, kControlFile, kRewardFile, kJournalFile};
  std::vector<uint8_t> bytes(data + 1, data + size);
  if (which == 5 && bytes.size() >= 9) {
    // The journal's closing FNV-1a sum made right, so its records get read.
    uint32_t h = 2166136261u;
    for (size_t i = 0; i + 4 < bytes.size(); ++i) h = (h ^ bytes[i]) * 16777619u;
    for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = static_cast<uint8_t>(h >> (8 * i));
  }
  fuzz::WriteFile(dir + "/" + names[which], bytes.data(), bytes.size());
  switch (which) {
    case 0: fm.LoadData(); break;
    case 1: fm.LoadItem(); break;
    case 2: fm.LoadControlData(); break;
    case 3: fm.LoadControlDataOld(); break;
    case 4: fm.LoadReward(); break;
    default:
      // A journal left by a crash is completed (or refused) before the loads.
      fm.LoadData();
      fm.LoadItem();
      fm.LoadControlData();
      fm.LoadReward();
      break;
  }
  for (int kind = 0; kind <= 3; ++kind)
    for (int type = -1; type <= 7; ++type) fm.GetLastPlayStage(kind, type);

  const std::vector<uint8_t> loaded = Snapshot();
  fm.SaveData();
  fm.SaveItem();
  fm.SaveControlData();
  if (g_CurDay >= 1) fm.SaveReward();
  ResetSavedGlobals();
  fm.LoadData();
  fm.LoadItem();
  fm.LoadControlData();
  fm.LoadReward();
  if (Snapshot() != loaded) abort();  // accepted once, refused after its own save
  return 0;
}
