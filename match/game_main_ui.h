// CGameMainUI: the match rules singleton (missions, speed, attacks, rewards,
// the in-game display). Created once at start-up; the rules come with the
// match work. For now it holds the experience bar's display values, which
// start-up seeds from the save.
#pragma once
#include "match/match_globals.h"

constexpr int kAchieveTitleSize = 80;

class CGameMainUI {
 public:
  CGameMainUI();

  // Experience bar: the value shown, the level shown, and the experience
  // added to shownExp per frame while the bar fills.
  float shownExp = 0;
  int shownLevel = 1;
  float expStep = 0;
};

extern CGameMainUI* g_MainGameUICtrl;

// Banner texts of the achievements, entry index - 1; unused indexes are empty.
extern const char g_AchieveTitle[kAchievements][kAchieveTitleSize];
