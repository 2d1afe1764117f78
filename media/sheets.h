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

// Frames of the main sheet (kSheetMain) that the boards draw.
enum {
  kMainHoldBox = 14,
  kMainNextBox = 15,
  kMainGarbage = 50,
  kMainGlass = 51,           // the clear jewel
  kMainSpecialFx = 62,       // the glow of a special block going
  kMainSpecial = 63,         // the special block, four blinking steps
  kMainDigit0 = 69,          // digits 0..9: a block's strength left
  kMainTarget = 113,         // an empty target cell
  kMainTargetCovered = 114,  // a target cell under a block
};

// Frames of the object sheet (kSheetObject): a block's cover or armour at
// two strengths, and the shine of a new one.
enum {
  kObjectCover = 0,
  kObjectCover2 = 1,
  kObjectCoverShine = 2,
  kObjectCrack = 3,
  kObjectCrack2 = 4,
  kObjectArmour = 5,
};

// Colour flags of a blit (Graphics' cflags): greyed out, and tinted toward
// the colour value given with it.
enum {
  kBlitGrey = 0x1000,
  kBlitTint = 0x111,
};

// Single-image slots (g_Image).
enum {
  kImageLogo = 2,
  kImageBack = 7,       // the match background
  kImagePartner = 9,
  kImageOpponent = 10,
  kImageCutIn = 11,     // + character
  kImageTrail = 19,     // a drop trail, ten steps
  kImageBurst = 30,     // a block bursting, steps from here
};
