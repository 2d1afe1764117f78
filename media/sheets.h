// The named home of every sprite-sheet and image slot the game draws from:
// which generated sheet (or image) each slot holds. Slots are fixed by the
// asset tables; code names them here instead of repeating numbers.
#pragma once

// Sprite-sheet slots (Graphics::LoadSprite), with the sheet each one holds.
enum {
  kSheetLoading = 0,      // "loading"
  kSheetTitleBack = 1,    // "titleback1"
  kSheetHome = 4,         // "home": menus, buttons, locks
  kSheetTitleParts = 5,   // "titleparts"
  kSheetPlate = 6,        // "plate"
  kSheetPlate2 = 7,       // "plate2"
  kSheetSelect = 8,       // "select"
  kSheetPvp = 9,          // "pvp"
  kSheetShop = 10,        // "shop"
  kSheetMain = 11,        // "main_2": controls, match frames, HUD
  kSheetStoryObj = 12,    // "storyobj"
  kSheetBlocksFirst = 13, // block sheets: 11 + 2 x type (+ 1 flash copy), board 1 at + 10
  kSheetEightBack = 37,   // "bg_8x8"
  kSheetDropBack = 38,    // "bg_drop"
  kSheetMagicArrow = 39,  // "magic_arrow"
  kSheetGrid = 40,        // "grid"
  kSheetBackObj = 41,     // "backobj"
  kSheetPop = 42,         // "pop": windows, stars, mission icons
  kSheetObject = 43,      // "object1"
  kSheetPzIcon = 44,      // "pzicon"
  kSheetOption = 47,      // "option"
  kSheetSkinList = 48,    // "skinlist"
  kSheetAchieve = 49,     // "achieve"
  kSheetPop0 = 50,        // "pop0": dialog boards
  kSheetAttack = 51,      // "attack": attack orbs and portraits
  kSheetLevel = 52,       // "level"
  kSheetBombEffect = 53,  // "bombeffect"
  kSheetDoctorBlocks = 55,// "b_doctor"
  kSheetDoctor = 56,      // "doctor"
  kSheetDoctorBack = 57,  // "doctorbg"
  kSheetDaily = 58,       // "daily"
  kSheetJoker = 59,       // "joker" (motion sprites: sheet = sprite / 1000 + 59)
};

// Block sheet slot of rule set `type` on `board` (the flash copy is + 1).
constexpr int BlockSheetSlot(int type, int board) { return 11 + 2 * type + 10 * board; }

// Single-image slots (g_Image).
enum {
  kImageLogo = 2,
  kImageBack = 7,       // the match background
  kImagePartner = 9,
  kImageOpponent = 10,
  kImageCutIn = 11,     // + character
};
