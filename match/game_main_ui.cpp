// The match rules singleton: construction, match start and the achievement
// titles. The rules themselves are split by concern (missions, speed,
// attacks, rewards, display, windows).
#include "match/game_main_ui.h"

#include <cstring>

#include "util/frame_values.h"
#include "media/sound.h"
#include "save/file_manager.h"

// Holds the pointer through which the match code reaches its rules object, the achievement titles,
// and the code that gives that object its starting state. The constructor only staggers the
// background decorations, while Init clears what the last match left and can run again on the same
// object.
extern CFileManager* g_FileManager;

// Null until an object is assigned, so the touch and key handlers test it before use.
CGameMainUI* g_MainGameUICtrl = nullptr;

// Order matters: achievement 14 reads element 13, so the empty entries must stay to keep later
// titles in place.
const char g_AchieveTitle[kAchievements][kAchieveTitleSize] = {
    "Start of Levelup!",  // 1
    "No more beginner..",  // 2
    "Fall into the Puzzle",  // 3
    "Become an expert",  // 4
    "master of puzzles",  // 5
    "God of Puzzles",  // 6
    "Free gem acquisition",  // 7
    "The pleasure of getting GEM for free ",  // 8
    "master of AD",  // 9
    "God of AD",  // 10
    "",  // 11
    "",  // 12
    "",  // 13
    "Another puzzle",  // 14
    "Third puzzle",  // 15
    "Almost collected puzzle",  // 16
    "Complete the puzzle collection",  // 17
    "start of real adventuremode",  // 18
    "I'm not afraid of any puzzles.",  // 19
    "I'm good at it.",  // 20
    "Adventure Mode Conquer",  // 21
    "Escape at TETRO beginner",  // 22
    "get used to TETRO",  // 23
    "become a TETRO master",  // 24
    "Escape at PAIRS beginner",  // 25
    "get used to PAIRS",  // 26
    "become a PAIRS master",  // 27
    "Escape at HEXA beginner",  // 28
    "get used to HEXA",  // 29
    "become a HEXA master",  // 30
    "Escape at MAGIC beginner",  // 31
    "get used to MAGIC",  // 32
    "become a MAGIC master",  // 33
    "Escape at 8x8 beginner",  // 34
    "get used to 8x8",  // 35
    "become an 8x8 master",  // 36
    "Appear in battle",  // 37
    "The vanguard of battle",  // 38
    "God of battle",  // 39
    "The way of Collector",  // 40
    "Complete one",  // 41
    "God of Collection",  // 42
    "",  // 43
    "",  // 44
    "",  // 45
    "",  // 46
    "",  // 47
    "",  // 48
    "",  // 49
    "",  // 50
};

// The waits run from 40 for layer 0 to 410 (40 + 37 * 10) for layer 10.
CGameMainUI::CGameMainUI() {
  // The popping decorations start at different times.
  for (int i = 0; i < kBackDecorations; ++i) decoWait[i] = 40 + 37 * i;
}

void CGameMainUI::Init() {
  // Rewards of a result left before its sequence ended are paid now.
  FlushRewards();
  // With no window type set, isStartGame() is true until Create opens one.
  windowType = kWindowNone;
  // The result sequence keeps its step here, so a leftover value would resume it midway.
  windowTimer = 0;
  windowValue = 0;
  windowCtrl.Initialze();
  rewardTimer = 0;
  if (gaugeSoundOn && g_Sound) g_Sound->Stop(15);
  gaugeSoundOn = false;
  gameOverShown = newRecord = continueUsed = tipShown = false;
  resultButtonsOnlyTitle = false;
  tipPage = 0;
  tipPages = 1;
  // Zero would mean that the player has already won.
  winner = -1;
  expGained = 0;
  starResult = 0;
  // -1 matches no mask of met slots, which are 0 or more.
  lastMetMask[0] = lastMetMask[1] = -1;
  InitEffect();
  DemageValueInit();
}

