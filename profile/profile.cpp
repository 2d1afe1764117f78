// The player's record and its operations. Every change that the player must
// not lose is saved by the operation that made it, through the installed
// saver, at the moment it is made.
#include "profile/profile.h"

#include <cstring>

// Keeps one in-memory record that the rest of the game reads either directly or through reference
// names bound to its fields. A typical operation checks its arguments, changes the record and then
// calls SaveRecord, which hands the record to the installed callbacks. Level rewards take a
// detour: they wait in a separate table of debts, are added to the copy that gets saved, and reach
// the live record only when paid. During a replay saving is off, and both the record and the debts
// are put back from a snapshot at the end.
PlayerRecord g_Profile;

// These names are aliases, not copies: a write through one changes g_Profile at once but saves
// nothing. They stay valid when the whole record is assigned, as a reset or the end of a replay
// does, because the object itself never moves.
uint8_t (&g_ClearAdventureStage)[kAdventureStages] = g_Profile.clears.storyState;
int16_t (&g_ClearAdventureScore)[kAdventureStages] = g_Profile.clears.storyScore;
uint8_t (&g_ClearStageModeStage)[kStageModeStages] = g_Profile.clears.stageState;
int16_t (&g_ClearStageModeScore)[kStageModeStages] = g_Profile.clears.stageScore;
int64_t (&g_ClassicHigheScore)[kClassicScores] = g_Profile.clears.classicBest;
int32_t& g_HexaItemCnt = g_Profile.items.hexa;
int32_t& g_PuyoItemCnt = g_Profile.items.pairs;
int32_t (&g_EightItemCnt)[kEightItems] = g_Profile.items.eight;
uint8_t (&g_SkinBuyInfo)[kSkinBuyInfoSize] = g_Profile.skins.owned;
uint8_t (&g_SelectSkin)[kSelectSkins] = g_Profile.skins.chosen;
int64_t& g_Gem = g_Profile.gems;
uint8_t (&g_GetGame)[kGetGameSize] = g_Profile.story.unlocked;
int32_t& g_SelectPlayer = g_Profile.story.partner;
int32_t& g_StoryModeStep = g_Profile.story.step;
uint8_t (&g_StoryModePuzzleSet)[kStoryChapters] = g_Profile.story.chapterPuzzle;
int32_t& g_UserLv = g_Profile.level.level;
int32_t& g_UserExp = g_Profile.level.exp;
uint8_t (&g_AchieveState)[kAchievements] = g_Profile.achievements.state;
uint8_t (&g_AchieveUpLoadCnt)[kAchievements] = g_Profile.achievements.uploaded;
int32_t& g_CurDay = g_Profile.reward.day;
uint8_t (&g_GameOption)[kGameOptions] = g_Profile.settings.options;
int16_t (&g_ControlMoveInfoX)[kControlLayoutEntries] = g_Profile.settings.moveX;
int16_t (&g_ControlMoveInfoY)[kControlLayoutEntries] = g_Profile.settings.moveY;
int16_t (&g_ControlSizeInfoX)[kControlLayoutEntries] = g_Profile.settings.sizeX;
int16_t (&g_ControlSizeInfoY)[kControlLayoutEntries] = g_Profile.settings.sizeY;

// Running totals, not amounts per level: entry n is the experience at which level n ends. Entry 1
// is 100 and entry 2 is 300, so level 2 spans 100 to 299. Entries must keep rising for the level
// loop and the progress bar to work.
const int32_t g_LevelExp[kLevelExpSize] = {
    0,       100,     300,     600,      1000,     1500,     2100,     2800,     3600,     4500,
    5500,    6500,    7500,    8500,     10000,    12000,    14000,    16000,    18500,    21000,
    26000,   33500,   43500,   56000,    71000,    90000,    110000,   135000,   165000,   200000,
    250000,  300000,  375000,  475000,   600000,   750000,   950000,   1200000,  1500000,  2000000,
    3000000, 4500000, 6500000, 9000000,  12000000, 15500000, 19500000, 24000000, 28800000, 33800000};

// Gems by reward day, counted from 1, so day 3 pays entry 2, which is 5.
const int32_t g_RewardCnt[kRewardDays] = {2, 2, 5, 5, 8, 8, 10};

namespace {

// Its callbacks may be unset. Until a saver is installed, saves do nothing and a grouped change
// counts as stored.
RecordSaver s_saver;

// Level rewards earned and not yet paid, by reward kind (2..8).
constexpr int kRewardKinds = 9;
// Indexed directly by kind, so slots 0 and 1 stay unused.
int64_t s_owed[kRewardKinds] = {};

// While a replay plays, nothing is saved and the record as it was comes
// back at its end: the replayed match's gains are not the player's.
bool s_heldForReplay = false;
PlayerRecord s_beforeReplay;
int64_t s_owedBeforeReplay[kRewardKinds] = {};

constexpr int kFirstOpenPuzzles = 5;
constexpr int kRewardSkin = 1;  // the skin a level reward hands out

// Takes the record as a parameter and gives null for an unknown item, which callers treat as "do
// nothing" or "refuse".
int32_t* ItemSlot(PlayerRecord* r, ItemId item) {
  switch (item) {
    case kItemHexa: return &r->items.hexa;
    case kItemPairs: return &r->items.pairs;
    case kItemEightTurn: return &r->items.eight[0];
    case kItemEightNew: return &r->items.eight[1];
    case kItemEightHammer: return &r->items.eight[2];
    default: return nullptr;
  }
}

uint8_t* SkinSlot(int type, int skin) {
  if (type < 1 || type > kSkinRecords || skin < 0 || skin >= kSkinRecordSize) return nullptr;
  // Types count from 1 and skins from 0: type 2, skin 1 lands one full block plus 1 into the flat
  // array.
  return &g_Profile.skins.owned[(type - 1) * kSkinRecordSize + skin];
}

// A clear record of one table: see RecordStoryClear.
void RecordClear(uint8_t* states, int16_t* scores, int size, int index, int last, int state,
                 int64_t score, bool openNext) {
  if (index < 0 || index >= size) return;
  if (last >= size) last = size - 1;
  // Only a rise in state is written, so replaying a stage with a poorer result never lowers it,
  // nor opens another stage.
  if (states[index] < state) {
    states[index] = static_cast<uint8_t>(state);
    if (openNext) {
      for (int j = index + 1; j <= last; ++j) {
        // Finds the first stage after this one that is below 2 and opens it. If stages 4 and 5
        // stand at 2 and 1 after a clear of 3, the search stops at 5, which is already open, and 6
        // stays shut.
        if (states[j] < 2) {
          states[j] = 1;
          break;
        }
      }
    }
  }
  // The score is judged apart from the state, so a better score counts even when the state did not
  // rise.
  SetBestScore(&scores[index], score);
  SaveRecord(kRecordClears);
}

}  // namespace

// ---- saving ----------------------------------------------------------------

void SetRecordSaver(const RecordSaver& saver) { s_saver = saver; }

void HoldRecordForReplay(bool on) {
  // A second "on" must not take a new snapshot, since that would keep the replay's gains as the
  // player's own.
  if (on == s_heldForReplay) return;
  if (on) {
    s_beforeReplay = g_Profile;
    memcpy(s_owedBeforeReplay, s_owed, sizeof s_owed);
  } else {
    g_Profile = s_beforeReplay;
    // The debts go back together with the record; restoring only one would lose rewards or pay
    // them twice.
    memcpy(s_owed, s_owedBeforeReplay, sizeof s_owed);
  }
  s_heldForReplay = on;
}

bool RecordHeldForReplay() { return s_heldForReplay; }

void RecordForFile(RecordFile file, PlayerRecord* out) {
  *out = g_Profile;
  // Only the items file carries the debts, as if already paid, so quitting before the payout does
  // not lose them. With 10 gems and 5 owed, the copy says 15 while the live record still says 10.
  if (file != kRecordItems) return;
  for (int kind = 2; kind < kRewardKinds; ++kind) {
    if (s_owed[kind] > 0) ApplyRewardTo(out, kind, static_cast<int>(s_owed[kind]));
  }
}

void SaveRecord(RecordFile file) {
  // A save asked for during a replay is dropped, not postponed.
  if (!s_saver.save || s_heldForReplay) return;
  // Copied for the items only: the owed rewards are added to the copy.
  bool owed = false;
  for (int64_t n : s_owed) owed |= n > 0;
  if (file != kRecordItems || !owed) {
    s_saver.save(file, g_Profile);
    return;
  }
  // One shared buffer: the next save with rewards owed overwrites it, so a saver must not keep the
  // reference for later use.
  static PlayerRecord paid;
  RecordForFile(file, &paid);
  s_saver.save(file, paid);
}

void BeginRecordChange() {
  if (s_saver.beginChange) s_saver.beginChange();
}

// Without a callback the change counts as stored, so ClaimRewardDay still succeeds in memory.
bool EndRecordChange(bool whole) { return s_saver.endChange ? s_saver.endChange(whole) : true; }

// ---- first-run values ------------------------------------------------------

void ResetClearRecords(PlayerRecord* r) {
  PlayerRecord::Clears& c = r->clears;
  memset(c.storyState, 0, sizeof c.storyState);
  memset(c.storyScore, 0, sizeof c.storyScore);
  memset(c.stageState, 0, sizeof c.stageState);
  memset(c.stageScore, 0, sizeof c.stageScore);
  // Slot 1 is the first story stage, open from the start; slot 0 stays 0.
  c.storyState[1] = 1;
  // Stage records lie in blocks of kStageModeBlock per puzzle, and slot 1 of each of the first
  // five blocks starts open.
  for (int p = 0; p < kFirstOpenPuzzles; ++p) c.stageState[p * kStageModeBlock + 1] = 1;
  memset(r->achievements.state, 0, sizeof r->achievements.state);
}

void ResetSkinRecords(PlayerRecord* r) {
  memset(r->skins.owned, 0, sizeof r->skins.owned);
  // Skin 0 of the first five puzzles is owned from the start, which matches the zeroed choices
  // below.
  for (int t = 0; t < kFirstOpenPuzzles; ++t) r->skins.owned[t * kSkinRecordSize] = 1;
  memset(r->skins.chosen, 0, sizeof r->skins.chosen);
}

void ResetRecord(PlayerRecord* r) {
  *r = PlayerRecord();
  ResetClearRecords(r);
  ResetSkinRecords(r);
  // Debts belong to the live record, so resetting some other copy must leave them alone.
  if (r == &g_Profile) memset(s_owed, 0, sizeof s_owed);
}

void OpenSixthPuzzle() {
  // Block index 5 counts from 0, hence the sixth puzzle.
  uint8_t& first = g_Profile.clears.stageState[5 * kStageModeBlock + 1];
  // Written only when still shut, so an already cleared stage keeps its higher state.
  if (first == 0) first = 1;
}

// The record starts as a first run; the frame sets it again before loading.
static const bool s_firstRun = (ResetRecord(), true);

// ---- gems, items, skins ----------------------------------------------------

void AddGems(int64_t n) {
  g_Profile.gems += n;
  SaveRecord(kRecordItems);
}

bool SpendGems(int64_t n) {
  // A negative amount would add gems, so it is refused like a price that is too high.
  if (n < 0 || g_Profile.gems < n) return false;
  g_Profile.gems -= n;
  SaveRecord(kRecordItems);
  return true;
}

void AddItem(ItemId item, int n) {
  int32_t* slot = ItemSlot(&g_Profile, item);
  if (!slot) return;
  *slot += n;
  SaveRecord(kRecordItems);
}

bool SpendItem(ItemId item, int n) {
  int32_t* slot = ItemSlot(&g_Profile, item);
  if (!slot || n < 0 || *slot < n) return false;
  *slot -= n;
  SaveRecord(kRecordItems);
  return true;
}

int32_t ItemCount(ItemId item) {
  const int32_t* slot = ItemSlot(&g_Profile, item);
  return slot ? *slot : 0;
}

bool ControlsSeen(int set) {
  // An unknown set reads as seen, which also makes MarkControlsSeen return before it indexes the
  // array.
  if (set < 1 || set > kControlPuzzleTypes) return true;
  return g_Profile.settings.controlsSeen[set - 1] != 0;
}

void MarkControlsSeen(int set) {
  if (ControlsSeen(set)) return;
  g_Profile.settings.controlsSeen[set - 1] = 1;
  SaveRecord(kRecordControls);
}

void GrantSkin(int type, int skin) {
  uint8_t* slot = SkinSlot(type, skin);
  if (!slot) return;
  *slot = 1;
  SaveRecord(kRecordItems);
}

void ChooseSkin(int type, int skin) {
  if (type < 1 || type > kSelectSkins || skin < 0 || skin >= kSkinsPerPuzzle) return;
  g_Profile.skins.chosen[type - 1] = static_cast<uint8_t>(skin);
  SaveRecord(kRecordItems);
}

bool SkinOwned(int type, int skin) {
  const uint8_t* slot = SkinSlot(type, skin);
  return slot && *slot != 0;
}

bool BuySkin(int type, int skin, int64_t price) {
  uint8_t* slot = SkinSlot(type, skin);
  // A skin already owned is refused, so it cannot be charged twice.
  if (!slot || *slot || price < 0 || g_Profile.gems < price) return false;
  g_Profile.gems -= price;
  *slot = 1;
  SaveRecord(kRecordItems);
  return true;
}

bool BuyItem(ItemId item, int count, int64_t price) {
  int32_t* slot = ItemSlot(&g_Profile, item);
  if (!slot || price < 0 || g_Profile.gems < price) return false;
  // Both gems and items change before the single save, so no save holds the payment without the
  // goods.
  g_Profile.gems -= price;
  *slot += count;
  SaveRecord(kRecordItems);
  return true;
}

void ApplyRewardTo(PlayerRecord* r, int kind, int amount) {
  switch (kind) {
    case 2: r->items.hexa += amount; break;
    case 3: r->items.pairs += amount; break;
    // Kinds 4, 5 and 6 map to eight[0], eight[1] and eight[2].
    case 4: case 5: case 6: r->items.eight[kind - 4] += amount; break;
    case 7: r->gems += amount; break;
    case 8:
      // A skin is a flag, so the amount is ignored and a repeat changes nothing.
      for (int t = 0; t < kFirstOpenPuzzles; ++t) r->skins.owned[t * kSkinRecordSize + kRewardSkin] = 1;
      break;
  }
}

void OweReward(int kind, int amount) {
  if (kind < 2 || kind >= kRewardKinds || amount <= 0) return;
  // Amounts add up, 3 and then 2 making 5, but kind 8 stays at 1. Nothing is saved here; the next
  // save of the items includes the debt.
  s_owed[kind] = kind == 8 ? 1 : s_owed[kind] + amount;
}

void PayReward(int kind, int amount) {
  if (kind >= 2 && kind < kRewardKinds) {
    // The debt shrinks by what is paid and the live record grows by the same amount, so the saved
    // total stays equal: 10 held and 5 owed become 15 and 0. Paying more than is owed stops the
    // debt at zero, yet the full amount is still given.
    s_owed[kind] = kind == 8 || s_owed[kind] < amount ? 0 : s_owed[kind] - amount;
  }
  ApplyRewardTo(&g_Profile, kind, amount);
}

// ---- clear records ---------------------------------------------------------

void SetBestScore(int16_t* slot, int64_t score) {
  // Capped while still 64 bits wide, because narrowing a score such as 40000 to 16 bits would turn
  // it negative.
  if (score > kBestScoreMax) score = kBestScoreMax;
  if (score > *slot) *slot = static_cast<int16_t>(score);
}

void RecordStoryClear(int index, int last, int state, int64_t score, bool openNext) {
  PlayerRecord::Clears& c = g_Profile.clears;
  RecordClear(c.storyState, c.storyScore, kAdventureStages, index, last, state, score, openNext);
}

void RecordStageClear(int index, int last, int state, int64_t score, bool openNext) {
  PlayerRecord::Clears& c = g_Profile.clears;
  RecordClear(c.stageState, c.stageScore, kStageModeStages, index, last, state, score, openNext);
}

bool RecordClassicBest(int slot, int64_t score) {
  // An equal score is not a new best and causes no save.
  if (slot < 0 || slot >= kClassicScores || score <= g_Profile.clears.classicBest[slot]) return false;
  g_Profile.clears.classicBest[slot] = score;
  SaveRecord(kRecordClears);
  return true;
}

// ---- level and experience --------------------------------------------------

int32_t GetLevelExp(int level) {
  if (level < 0) level = 0;
  if (level >= kLevelExpSize) level = kLevelExpSize - 1;
  return g_LevelExp[level];
}

int LevelProgress(int level, double exp, int length) {
  if (level < 1) level = 1;
  // The last level has no next threshold to measure against, so its bar is full.
  if (level >= kMaxUserLv) return length;
  const double lo = level > 1 ? GetLevelExp(level - 1) : 0, hi = GetLevelExp(level);
  if (hi <= lo) return 0;
  // At level 2 with 200 experience and length 50, this gives (200 - 100) * 50 / (300 - 100) = 25.
  const double len = (exp - lo) * length / (hi - lo);
  return len < 0 ? 0 : len > length ? length : static_cast<int>(len);
}

int AddExperience(int gain, LevelReached reached, void* context) {
  PlayerRecord::Level& l = g_Profile.level;
  const int before = l.level;
  l.exp += gain;
  // One gain can pass several levels. From level 1 with 0, a gain of 350 passes 100 and 300, calls
  // back with 2 and 3, and stops short of 600; the function then returns 1, the level before.
  while (l.level < kMaxUserLv && l.exp >= GetLevelExp(l.level)) {
    ++l.level;
    if (reached) reached(l.level, context);
  }
  // The last level keeps no experience past its own threshold.
  if (l.level >= kMaxUserLv && l.exp > g_LevelExp[kLevelExpSize - 1]) l.exp = g_LevelExp[kLevelExpSize - 1];
  // Saved after the callbacks, so rewards they owe through OweReward go into the same save as the
  // new level.
  SaveRecord(kRecordItems);
  return before;
}

// ---- achievements ----------------------------------------------------------

int AchieveGoal(int index) {
  // A goal must not exceed kAchieveDone, since AdvanceAchievement stops counting there.
  switch (index) {
    case 7: case 38: return 10;
    case 8: return 50;
    case 9: case 39: return 100;
    case 10: return 0;
    case 15: return 2;
    case 16: return 3;
    case 17: return 4;
    default: return 1;
  }
}

AchieveStep AdvanceAchievement(int index) {
  // A replay earns nothing: no banner, no upload.
  if (index < 0 || index >= kAchievements || s_heldForReplay) return kAchieveUnchanged;
  uint8_t& state = g_Profile.achievements.state[index];
  if (state >= kAchieveDone) return kAchieveUnchanged;
  // The state byte doubles as the counter until it reaches kAchieveDone. With a goal of 10, nine
  // calls only count, in memory and without a save, and the tenth jumps to done and saves.
  const int count = ++state;
  const int goal = AchieveGoal(index);
  if (goal == 0) {
    // Only counts; the count reaching 100 reads as done.
    if (count < kAchieveDone) return kAchieveCounted;
    SaveRecord(kRecordItems);
    return kAchieveCompletedQuietly;
  }
  if (count < goal) return kAchieveCounted;
  state = kAchieveDone;
  SaveRecord(kRecordItems);
  return kAchieveCompleted;
}

bool CompleteAchievement(int index) {
  if (index < 0 || index >= kAchievements || s_heldForReplay) return false;
  uint8_t& state = g_Profile.achievements.state[index];
  if (state >= kAchieveDone) return false;
  state = kAchieveDone;
  SaveRecord(kRecordItems);
  return true;
}

void MarkAchievementUploaded(int index) {
  if (index < 1 || index >= kAchievements) return;
  uint8_t& state = g_Profile.achievements.state[index];
  // Leaving kAchieveDone is what makes AchievementPending false, so the achievement is no longer
  // offered. A partial count is only noted as uploaded, and its state goes on counting.
  if (state == kAchieveDone) state = kAchieveUploaded;
  else if (state >= 1 && state < kAchieveDone) g_Profile.achievements.uploaded[index] = state;
  SaveRecord(kRecordItems);
}

bool AchievementPending(int index) {
  return index >= 0 && index < kAchievements && g_Profile.achievements.state[index] == kAchieveDone;
}

// ---- partner, story, reward day --------------------------------------------

void ChoosePartner(int partner) {
  if (partner < 0 || partner >= kPartners) return;
  PlayerRecord::Story& s = g_Profile.story;
  // Choosing a partner restarts the story at step 0, and the next UnlockStoryPuzzle fills chapter
  // 1.
  s.step = 0;
  s.partner = partner;
  // Partners count from 0 and puzzles from 1: partner 2 unlocks puzzle 3 and puts it in chapter 0.
  s.unlocked[partner + 1] = 1;
  s.chapterPuzzle[0] = static_cast<uint8_t>(partner + 1);
  SaveRecord(kRecordItems);
}

void UnlockStoryPuzzle(int type) {
  if (type < 1 || type >= kGetGameSize) return;
  PlayerRecord::Story& s = g_Profile.story;
  const int chapter = s.step + 1;
  // At step 0, type 4 goes into chapter 1 and the step becomes 1. Past the last chapter only the
  // unlocked flag is set.
  if (chapter >= 1 && chapter < kStoryChapters) {
    s.chapterPuzzle[chapter] = static_cast<uint8_t>(type);
    ++s.step;
  }
  s.unlocked[type] = 1;
}

void SetStoryStep(int step) {
  if (step < 0 || step > kMaxStoryModeStep) return;
  g_Profile.story.step = step;
  SaveRecord(kRecordItems);
}

int32_t GetRewardGem(int day) {
  if (day < 1 || day > kRewardDays) return 0;
  return g_RewardCnt[day - 1];
}

int32_t NextRewardDay(int day) {
  // Day 0, an invalid day and the last day all lead to day 1, so the rewards run in a cycle.
  if (day < 1 || day >= kRewardDays) return 1;
  return day + 1;
}

void SetRewardDay(int day) {
  if (day < 0 || day > kRewardDays) return;
  g_Profile.reward.day = day;
  SaveRecord(kRecordReward);
}

bool ClaimRewardDay() {
  // Kept to undo the change in memory if storing fails.
  const int32_t lastDay = g_Profile.reward.day;
  const int64_t gems = g_Profile.gems;
  // The date and the gems are stored as one: a crash between them neither
  // loses the gems nor pays them twice, and without the date stored the
  // reward is not given (it would be given again at every start).
  BeginRecordChange();
  SetRewardDay(NextRewardDay(lastDay));
  // Must follow SetRewardDay, because the amount is read from the new day: stored day 2 becomes 3
  // and pays 5 gems.
  AddGems(GetRewardGem(g_Profile.reward.day));
  if (!EndRecordChange(true)) {
    g_Profile.reward.day = lastDay;
    g_Profile.gems = gems;
    return false;
  }
  return true;
}
