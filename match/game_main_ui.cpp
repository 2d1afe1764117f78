// The match rules singleton; only the experience display and the
// achievement titles exist so far.
#include "match/game_main_ui.h"

CGameMainUI* g_MainGameUICtrl = nullptr;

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
    "Escape at Tetris beginner ",  // 22
    "get used to Tetris",  // 23
    "become a Tetris master",  // 24
    "Escape at Puyo beginner ",  // 25
    "get used to Puyo",  // 26
    "become a Puyo master",  // 27
    "Escape at Hexa beginner ",  // 28
    "get used to Hexa",  // 29
    "become a Hexa master",  // 30
    "Escape at MagicalDrop beginner ",  // 31
    "get used to MagicalDrop",  // 32
    "become a MagicalDrop master",  // 33
    "Escape at 8X8 beginner ",  // 34
    "get used to 8X8",  // 35
    "become a 8X8 master",  // 36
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

CGameMainUI::CGameMainUI() = default;
