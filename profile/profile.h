// The player's record: clear records, items, skins, gems, partner and story
// progress, level, achievements, the reward day and the settings, as one
// struct in one instance (g_Profile), and the operations that change it.
// Each operation saves the file it touched at once through the saver that
// the save layer installs (this layer includes util only).
#pragma once
#include <cstdint>

#include "util/game_options.h"

constexpr int kAdventureStages = 400;     // story positions, 1-based
constexpr int kStageModeStages = 2000;    // (puzzle type - 1) x 200 + stage
constexpr int kStageModeBlock = 200;      // stage-mode entries per puzzle type
constexpr int kClassicScores = 6;
constexpr int kPuzzleTypes = 6;
constexpr int kSkinRecords = 10;
constexpr int kSkinRecordSize = 12;
constexpr int kSkinBuyInfoSize = kSkinRecords * kSkinRecordSize;
constexpr int kSelectSkins = 10;
constexpr int kSkinsPerPuzzle = 6;        // skin index 0..5
constexpr int kGetGameSize = 8;           // index = puzzle type
constexpr int kAchievements = 50;
constexpr int kMaxUserLv = 50;
constexpr int kLevelExpSize = 50;
constexpr int kMaxStageState = 5;         // 0 locked, 1 open, 2 + stars (0..3)
constexpr int16_t kBestScoreMax = 32767;  // best scores are 16-bit in the file
constexpr int kPartners = 5;              // partner 0..4 owns puzzle type p + 1
constexpr int kStoryChapters = 5;
constexpr int kMaxStoryModeStep = 5;
constexpr int kRewardDays = 7;
constexpr int kEightItems = 3;

constexpr int kControlLayoutEntries = 120;  // [orientation][puzzle type - 1][button]
constexpr int kControlButtons = 10;         // buttons per puzzle type
constexpr int kControlPuzzleTypes = 6;
constexpr int kControlsPerOrientation = kControlPuzzleTypes * kControlButtons;

// Achievement state bytes: 1..99 a progress count.
constexpr uint8_t kAchieveDone = 100;      // unlocked, not uploaded yet
constexpr uint8_t kAchieveUploaded = 101;  // unlocked and confirmed by the game service

struct PlayerRecord {
  struct Clears {
    uint8_t storyState[kAdventureStages] = {};  // 0 locked, 1 open, 2 + stars
    int16_t storyScore[kAdventureStages] = {};
    uint8_t stageState[kStageModeStages] = {};
    int16_t stageScore[kStageModeStages] = {};
    int64_t classicBest[kClassicScores] = {};
  } clears;
  struct Items {
    int32_t hexa = 0;
    int32_t pairs = 0;
    int32_t eight[kEightItems] = {};  // turn, new pieces, hammer (the capsules' bomb)
  } items;
  struct Skins {
    uint8_t owned[kSkinBuyInfoSize] = {};  // [puzzle type - 1][skin], 1 = owned
    uint8_t chosen[kSelectSkins] = {};     // per puzzle type - 1
  } skins;
  int64_t gems = 0;
  struct Story {
    int32_t partner = -1;                        // 0..4, -1 = none yet
    uint8_t unlocked[kGetGameSize] = {};         // by puzzle type, 1 = unlocked
    int32_t step = 0;                            // 0..5
    uint8_t chapterPuzzle[kStoryChapters] = {};  // 0 = not chosen
  } story;
  struct Level {
    int32_t level = 1;  // 1..50
    int32_t exp = 0;    // total experience
  } level;
  struct Achievements {
    uint8_t state[kAchievements] = {};     // 0, 1..99 progress, kAchieveDone, kAchieveUploaded
    uint8_t uploaded[kAchievements] = {};  // progress already reported
  } achievements;
  struct Reward {
    int32_t day = 0;  // reward day last granted, 1..7 (0 before the first)
  } reward;
  struct Settings {
    uint8_t options[kGameOptions] = {1, 1, 1, 0};  // music, effects, hand, gestures
    int16_t moveX[kControlLayoutEntries] = {};
    int16_t moveY[kControlLayoutEntries] = {};
    int16_t sizeX[kControlLayoutEntries] = {};
    int16_t sizeY[kControlLayoutEntries] = {};
    // By control set - 1: 1 once its controls page has been shown. Kept
    // with the layout, in the bytes after it.
    uint8_t controlsSeen[kControlPuzzleTypes] = {};
    // 1: short vibrations on clears, chains, attacks received and game over.
    uint8_t vibration = 1;
  } settings;
};

extern PlayerRecord g_Profile;

// ---- saving ----------------------------------------------------------------

// The files the record is kept in; every operation names the one it changed.
enum RecordFile { kRecordClears, kRecordItems, kRecordControls, kRecordReward };

// Installed by the layer that owns the files; with none, nothing is saved.
// A change (BeginRecordChange .. EndRecordChange) reaches the disk as one:
// `endChange(whole)` says whether all of it is stored.
struct RecordSaver {
  void (*save)(RecordFile file, const PlayerRecord& record) = nullptr;
  void (*beginChange)() = nullptr;
  bool (*endChange)(bool whole) = nullptr;
};
void SetRecordSaver(const RecordSaver& saver);

// While held (a replay plays) nothing is saved and achievements do not
// advance; releasing the hold puts the record back as it was when held.
void HoldRecordForReplay(bool on);
bool RecordHeldForReplay();

// Saves `file` as RecordForFile gives it.
void SaveRecord(RecordFile file);
// Changes inside nest; the outermost end stores them. `whole`: a file that
// cannot be saved leaves the whole change unsaved.
void BeginRecordChange();
bool EndRecordChange(bool whole = false);

// ---- first-run values ------------------------------------------------------

// The whole record as a first run has it.
void ResetRecord(PlayerRecord* r = &g_Profile);
// Clear records all locked, the first stage of the story and of the first
// five puzzles open, achievements cleared: set before the clears are loaded.
void ResetClearRecords(PlayerRecord* r = &g_Profile);
// Skin 0 owned for puzzle types 1..5, none chosen: set before the items load.
void ResetSkinRecords(PlayerRecord* r = &g_Profile);
// Saves older than the sixth puzzle get its first stage opened; no save.
void OpenSixthPuzzle();

// ---- gems, items, skins ----------------------------------------------------

enum ItemId {
  kItemHexa,        // the hexa's magic piece
  kItemPairs,       // the chain pairs' big pair
  kItemEightTurn,    // 8x8: turn a piece
  kItemEightNew,     // 8x8: new pieces
  kItemEightHammer,  // 8x8: the hammer, and the capsules' bomb
  kItemIds
};

void AddGems(int64_t n);
// False (nothing spent, nothing saved) when there are fewer than `n`.
bool SpendGems(int64_t n);
void AddItem(ItemId item, int n);
bool SpendItem(ItemId item, int n = 1);
int32_t ItemCount(ItemId item);
// Skin `skin` of puzzle type `type` (1..10) owned / chosen; out of range: no-op.
void GrantSkin(int type, int skin);
void ChooseSkin(int type, int skin);
bool SkinOwned(int type, int skin);

// Whether the controls page of control set `set` (1..6) was shown; marking
// it saves the layout file. Out of range: seen, and marking does nothing.
bool ControlsSeen(int set);
void MarkControlsSeen(int set);
// A skin bought: the price spent and the skin granted in one save; false
// (nothing changed) when it is owned already or the gems do not reach.
bool BuySkin(int type, int skin, int64_t price);
// Items bought the same way.
bool BuyItem(ItemId item, int count, int64_t price);

// Level rewards by kind: 2 hexa, 3 pairs, 4..6 the 8x8 items, 7 gems,
// 8 skin 1 of puzzle types 1..5. Changes `r` only (no save).
void ApplyRewardTo(PlayerRecord* r, int kind, int amount);
// A level reward earned and not yet shown: the items file counts it as paid
// from now on, so a game closed before the result window pays it loses
// nothing. No save of its own (the experience that earned it saves).
void OweReward(int kind, int amount);
// A reward shown and paid: from owed into the record. The file already
// holds it, so this saves nothing.
void PayReward(int kind, int amount);
// What `file` is written from: the record with the owed rewards paid.
void RecordForFile(RecordFile file, PlayerRecord* out);

// ---- clear records ---------------------------------------------------------

// A clear of state `state` (2 + stars) at story position or stage-mode index
// `index`: the state rises, the next playable entry up to `last` opens
// (`openNext`), the best score keeps the better one. Saves the clears.
void RecordStoryClear(int index, int last, int state, int64_t score, bool openNext);
void RecordStageClear(int index, int last, int state, int64_t score, bool openNext);
// Classic best score of slot `slot` (0..5); true (and saved) when beaten.
bool RecordClassicBest(int slot, int64_t score);
// Keeps the better of the stored best score and `score`, saturated to the
// 16-bit field so a score above 32767 does not wrap into a small one.
void SetBestScore(int16_t* slot, int64_t score);

// ---- level and experience --------------------------------------------------

extern const int32_t g_LevelExp[kLevelExpSize];  // experience to leave level L
// Experience needed to leave `level`; past level 49 the last entry.
int32_t GetLevelExp(int level);
// Length 0..`length` of an experience bar: `exp` between the threshold that
// entered `level` and the one that leaves it; full at the last level.
int LevelProgress(int level, double exp, int length);
// Adds experience and raises the level while it reaches the next threshold
// (level 50 is the last; there the experience stops at its threshold).
// `reached` hears of every new level in order (its achievement, its
// rewards) before the items are saved. Returns the level before.
using LevelReached = void (*)(int level, void* context);
int AddExperience(int gain, LevelReached reached = nullptr, void* context = nullptr);

// ---- achievements ----------------------------------------------------------

enum AchieveStep { kAchieveUnchanged, kAchieveCounted, kAchieveCompleted, kAchieveCompletedQuietly };
// Steps needed to complete achievement `index` (0 for 10, which only counts).
int AchieveGoal(int index);
// One step; completing one saves the items. 10 only counts, and reaching 100
// completes it quietly (no banner).
AchieveStep AdvanceAchievement(int index);
// Completes it at once unless done; true when it changed (saved).
bool CompleteAchievement(int index);
// The game service confirmed an upload: done becomes uploaded, a progress
// count is noted as reported. Saves the items, even when nothing changed.
void MarkAchievementUploaded(int index);
// Unlocked and not yet confirmed by the game service.
bool AchievementPending(int index);

// ---- partner, story, reward day --------------------------------------------

// The partner chosen at the first story start: its puzzle unlocked as
// chapter 1, the story from its start. Saves the items.
void ChoosePartner(int partner);
// A puzzle picked for the next chapter (when one is left) and unlocked; the
// caller saves (the unlock achievements follow in the same save).
void UnlockStoryPuzzle(int type);
// The story step; saves the items.
void SetStoryStep(int step);

extern const int32_t g_RewardCnt[kRewardDays];  // gems for reward days 1..7
// Gems for reward day `day` (1..7); 0 for a day outside the table.
int32_t GetRewardGem(int day);
// The reward day after `day`: 1..7, after 7 (or an unset day) back to 1.
int32_t NextRewardDay(int day);
// The reward day as granted; saves the reward file (today's date with it).
void SetRewardDay(int day);
// The next reward day with its gems, the reward file and the items stored
// as one; on failure nothing changes and false comes back.
bool ClaimRewardDay();

// ---- the given names, read where they always were --------------------------

extern uint8_t (&g_ClearAdventureStage)[kAdventureStages];
extern int16_t (&g_ClearAdventureScore)[kAdventureStages];
extern uint8_t (&g_ClearStageModeStage)[kStageModeStages];
extern int16_t (&g_ClearStageModeScore)[kStageModeStages];
extern int64_t (&g_ClassicHigheScore)[kClassicScores];
extern int32_t& g_HexaItemCnt;
extern int32_t& g_PuyoItemCnt;
extern int32_t (&g_EightItemCnt)[kEightItems];
extern uint8_t (&g_SkinBuyInfo)[kSkinBuyInfoSize];
extern uint8_t (&g_SelectSkin)[kSelectSkins];
extern int64_t& g_Gem;
extern uint8_t (&g_GetGame)[kGetGameSize];
extern int32_t& g_SelectPlayer;
extern int32_t& g_StoryModeStep;
extern uint8_t (&g_StoryModePuzzleSet)[kStoryChapters];
extern int32_t& g_UserLv;
extern int32_t& g_UserExp;
extern uint8_t (&g_AchieveState)[kAchievements];
extern uint8_t (&g_AchieveUpLoadCnt)[kAchievements];
extern int32_t& g_CurDay;
extern int16_t (&g_ControlMoveInfoX)[kControlLayoutEntries];
extern int16_t (&g_ControlMoveInfoY)[kControlLayoutEntries];
extern int16_t (&g_ControlSizeInfoX)[kControlLayoutEntries];
extern int16_t (&g_ControlSizeInfoY)[kControlLayoutEntries];
