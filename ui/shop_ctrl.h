// CShopCtrl: the title's shop window. Three tabs: gems (a reward video), skins
// (five rule sets by six block skins) and items for the match, paid with gems.
// Rows and cells are touch areas with their own press states; a purchase asks
// through a yes/no popup that the title answers with ExecuteBuy or
// ExecuteBuyItem. Purchases change the player's record through the profile's
// operations; what lies above the shop (achievements, the reward video)
// reaches it through _SHOPACCOUNT, which the title fills in.
#pragma once
#include <cstdint>

#include "profile/profile.h"
#include "ui/key_focus.h"
#include "ui/ui_ctrl.h"

constexpr int kShopRuleSets = 5;
constexpr int kShopSkins = 6;
constexpr int kShopSkinRow = kSkinRecordSize;  // owned flags per rule set in the record
constexpr int kShopItems = 4;
constexpr int kShopItemRows = 5;  // the fifth row is shown (the list scrolls to it) and sells nothing
constexpr int kShopRows = 30;
constexpr int kShopSkinScroll = 2104;
constexpr int kShopTapSlop = 4;  // a finger moved further scrolls instead of pressing

// Control ids of the window's set.
constexpr int kShopClose = 54;
constexpr int kShopScroll = 55;

// Tabs.
enum { kShopTabGems = 0, kShopTabSkins = 1, kShopTabItems = 2 };

// Popup ids: 1 a notice, 4 buy the skin cell in the popup's value, 5 buy
// the item in its value.
constexpr int kShopPopupNotice = 1;
constexpr int kShopPopupSkin = 4;
constexpr int kShopPopupItem = 5;

// Row states.
enum { kRowIdle = 0, kRowPressed = 1, kRowFired = 2, kRowCancelled = 3 };

extern const int g_SkinCost[kShopSkins];          // gems; skin 1 is not sold
extern const int g_ShopItemBuyCost[kShopItems];   // gems
extern const int g_ShopItemBuyCnt[kShopItems];    // quantity bought
extern const ItemId g_ShopItemId[kShopItems];     // the item each row sells

struct _SHOPACCOUNT {
  void (*achieve)(int index) = nullptr;
  void (*playVideo)() = nullptr;    // a reward video; its end is the host's to report
};

class CShopCtrl {
 public:
  CShopCtrl();
  void SetAccount(const _SHOPACCOUNT& a) { account = a; }

  void Create();
  void Destroy();
  bool isWindow() const { return open; }
  void InitValue();
  void SetTab(int tab);
  void SetController();
  void Process();
  void TouchIn(int x, int y);
  void TouchMove(int x, int y);
  void TouchOut(int x, int y);
  void Draw(float dx, float dy);
  // Purchase events of a fired cell or row.
  void EvtSkin(int ruleSet, int skin);
  void EvtItem(int item);
  // The confirmed purchases, by the cell (6 x rule set + skin) or item the
  // popup carried. Each checks again that the purchase still stands (in
  // range, not owned, enough gems) and returns 1 when it was made.
  int ExecuteBuy(int cell);
  int ExecuteBuyItem(int item);
  // Desktop keys (see COptionCtrl::KeyDown); true when used.
  bool KeyDown(const char* name);
  // Re-lays the controls after an orientation change.
  void Landscape() { if (open) SetController(); }

  // Hit tests in screen units: the cell (0..29) or item row (0..4) under
  // (x, y) at the current scroll, -1 for none; the tab under it, -1 none.
  int CellAt(int x, int y) const;
  int ItemRowAt(int x, int y) const;
  static int TabAt(int x, int y);
  static bool VideoAt(int x, int y);
  float ScrollPos() const;
  bool Owned(int ruleSet, int skin) const;
  int64_t Gems() const { return g_Gem; }

  int tab = kShopTabGems;
  int rowState[kShopRows] = {};
  int pressCount[kShopRows] = {};
  int selected = -1;  // pressed row or cell, -1 none
  CKeyFocus keyFocus;  // into FocusList
  CUICtrl ctrl;

 private:
  int RowAt(int x, int y) const;  // the current tab's row or cell
  void Fire(int row);
  void Notice(const char* text);
  void Ask(int id, const char* format, int price, int value);
  int FocusList(int* items, int max) const;
  void Activate(int item);
  void ScrollTo(int cell);
  void DrawGems(float dx, float dy);
  void DrawSkins(float dx, float dy);
  void DrawItems(float dx, float dy);
  void DrawFocus(float dx, float dy, bool inList);

  _SHOPACCOUNT account;
  bool open = false;
  int pressX = -1000, pressY = -1000;
};

extern CShopCtrl* g_ShopCtrl;
