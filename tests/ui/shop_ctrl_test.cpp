// CShopCtrl over a fresh player record on the started game: purchases and their
// checks (too few gems, exactly enough, owned, not sold, confirmed twice),
// the skin achievements, items and the fifth row, press, fire and cancel of
// rows and cells, drags over the list, the clip, tabs in landscape, the
// modal popups through the frame's touch routing, and the keys.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/application.h"
#include "app/main_frame.h"
#include "app/process.h"
#include "profile/profile.h"
#include "save/file_manager.h"
#include "tests/support/headless.h"
#include "ui/popup_ctrl.h"
#include "ui/shop_ctrl.h"
#include "util/frame_values.h"

namespace {

// The record's parts the shop changes, and what it saves and asks for.
struct Account {
  struct Items {
    int32_t& operator[](int row) {
      int32_t* const slots[kShopItems] = {&g_HexaItemCnt, &g_PuyoItemCnt, &g_EightItemCnt[1],
                                          &g_EightItemCnt[2]};
      return *slots[row];
    }
  };
  int64_t& gem = g_Gem;
  uint8_t (&owned)[kSkinBuyInfoSize] = g_SkinBuyInfo;
  Items items;
  int saves = 0;
  int videos = 0;
  std::vector<int> achieved;
};
Account* g_account = nullptr;

void CountSave(RecordFile file, const PlayerRecord&) {
  if (file == kRecordItems) ++g_account->saves;
}

// The title's part: touches to the shop, popup clicks to the popup layer,
// confirmations to the purchases.
class Owner : public testsupport::NullProcess {
 public:
  void TouchIn(int x, int y, int) override { shop->TouchIn(x, y); }
  void TouchMove(int x, int y, int) override { shop->TouchMove(x, y); }
  void TouchOut(int x, int y, int) override { shop->TouchOut(x, y); }
  int SendMess(int code, int a, int b, int) override {
    if (code == 0 && a >= kPopupYesCtrl && a < kPopupYesCtrl + 20) g_PopupCtrl->Excute(a - kPopupYesCtrl);
    if (code == 1) {
      g_PopupCtrl->Destroy(a);
      if (a == kShopPopupSkin) bought += shop->ExecuteBuy(b);
      if (a == kShopPopupItem) bought += shop->ExecuteBuyItem(b);
    }
    return 1;
  }
  CShopCtrl* shop = nullptr;
  int bought = 0;
};

class ShopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::StartGameOnce("/tmp/sixfold_shop_test_XXXXXX");
    ASSERT_FALSE(HasFatalFailure());
    ChangeMode(720, 1280);
    while (g_PopupCtrl->isPopCtrl()) g_PopupCtrl->Destroy();
    record = g_Profile;
    ResetRecord();
    g_account = &account;
    RecordSaver counting;
    counting.save = CountSave;
    SetRecordSaver(counting);
    _SHOPACCOUNT a;
    a.achieve = [](int i) { g_account->achieved.push_back(i); };
    a.playVideo = [] { ++g_account->videos; };
    shop.SetAccount(a);
    shop.Create();
    owner.shop = &shop;
    saved = g_Proc;
    g_Proc = &owner;
  }
  void TearDown() override {
    while (g_PopupCtrl->isPopCtrl()) g_PopupCtrl->Destroy();
    g_Proc = saved;
    ChangeMode(720, 1280);
    InstallRecordSaver();
    g_Profile = record;
  }
  // A tap as the host delivers it: the frame offers it to the popups first.
  void Tap(int x, int y) {
    float ex, ey;
    AppLogicalToTouch(x, y, &ex, &ey);
    AppTouchBegan(1, ex, ey);
    AppTouchEnded(1, ex, ey);
  }
  const _POPUPDATA* Top() const { return g_PopupCtrl->GetPopup(g_PopupCtrl->GetPopupCount() - 1); }
  // Centre of the touch row of skin cell `cell` at scroll 0 (portrait).
  static void CellPoint(int cell, int* x, int* y) {
    const int rule = cell / 6, row = (cell % 6) / 3, col = cell % 3;
    *x = 169 + 186 * col;
    *y = (row ? 1051 : 820) + 526 * rule + 31;
  }

  PlayerRecord record;
  Account account;
  CShopCtrl shop;
  Owner owner;
  IProcess* saved = nullptr;
};

TEST_F(ShopTest, SkinPurchaseChecksInOrder) {
  shop.SetTab(kShopTabSkins);
  struct Case {
    const char* what;
    int cell;
    int64_t gems;
    int popupId;  // 0 = none
    const char* text;
  } const cases[] = {
      {"owned skin 0 is chosen", 0, 0, 0, nullptr},
      {"skin 1 is not sold", 1, 999, kShopPopupNotice, "Not available yet"},
      {"too few gems", 2, 49, kShopPopupNotice, "Not enough Gem"},
      {"exactly the price asks, naming it", 2, 50, kShopPopupSkin, "buy a skin for 50 Gem"},
      {"a dearer one asks", 6 + 5, 150, kShopPopupSkin, "buy a skin for 150 Gem"},
  };
  for (const Case& c : cases) {
    while (g_PopupCtrl->isPopCtrl()) g_PopupCtrl->Destroy();
    account.gem = c.gems;
    const int saves = account.saves;
    shop.EvtSkin(c.cell / 6, c.cell % 6);
    if (!c.popupId) {
      EXPECT_FALSE(g_PopupCtrl->isPopCtrl()) << c.what;
      EXPECT_EQ(account.saves, saves + 1) << c.what;
      continue;
    }
    ASSERT_TRUE(g_PopupCtrl->isPopCtrl()) << c.what;
    EXPECT_EQ(Top()->id, c.popupId) << c.what;
    EXPECT_NE(std::strstr(Top()->message, c.text), nullptr) << c.what;
    if (c.popupId == kShopPopupSkin) EXPECT_EQ(Top()->value, c.cell) << c.what;
    // A notice has one button, and it reads OK, not YES.
    if (c.popupId == kShopPopupNotice) {
      int sheet, frame;
      g_PopupCtrl->Controls().GetImage(kPopupYesCtrl + g_PopupCtrl->GetPopupCount() - 1, &sheet, &frame);
      EXPECT_EQ(Top()->type, kPopupOk) << c.what;
      EXPECT_EQ(frame, kPopupOkFrame) << c.what;
    }
    EXPECT_EQ(account.gem, c.gems) << c.what;  // asking costs nothing
  }
}

TEST_F(ShopTest, ExecuteBuyRechecksAndAwardsTheSkinAchievements) {
  account.gem = 50;
  EXPECT_EQ(shop.ExecuteBuy(2), 1);
  EXPECT_EQ(account.gem, 0);
  EXPECT_EQ(account.owned[2], 1);
  EXPECT_EQ(g_SelectSkin[0], 2) << "a skin bought is put on";
  EXPECT_GE(account.saves, 1);
  EXPECT_EQ(account.achieved, std::vector<int>{40});
  // Confirmed again, or with too few gems, or for a skin not sold: nothing.
  account.gem = 1000;
  EXPECT_EQ(shop.ExecuteBuy(2), 0);
  EXPECT_EQ(shop.ExecuteBuy(1), 0);
  EXPECT_EQ(shop.ExecuteBuy(-1), 0);
  EXPECT_EQ(shop.ExecuteBuy(30), 0);
  account.gem = 99;
  EXPECT_EQ(shop.ExecuteBuy(3), 0);
  EXPECT_EQ(account.gem, 99);
  // The last missing skin of a rule set (skin 1 came from a level reward).
  account.gem = 10000;
  account.owned[1] = 1;
  for (int s : {3, 4}) shop.ExecuteBuy(s);
  account.achieved.clear();
  shop.ExecuteBuy(5);
  EXPECT_EQ(account.achieved, (std::vector<int>{40, 41}));
  // And the last of all thirty.
  for (int r = 1; r < kShopRuleSets; ++r) account.owned[kShopSkinRow * r + 1] = 1;
  for (int cell = 6; cell < 29; ++cell) shop.ExecuteBuy(cell);
  account.achieved.clear();
  shop.ExecuteBuy(29);
  EXPECT_EQ(account.achieved, (std::vector<int>{40, 41, 42}));
}

TEST_F(ShopTest, TheWholeSkinCardTakesATap) {
  shop.SetTab(kShopTabSkins);
  account.gem = 60;
  int x, y;
  CellPoint(2, &x, &y);
  // The preview near the card's top, well above its price strip.
  shop.TouchIn(x, y - 150);
  EXPECT_EQ(shop.rowState[2], kRowPressed);
  shop.TouchOut(x, y - 150);
  ASSERT_TRUE(g_PopupCtrl->isPopCtrl());
  EXPECT_EQ(Top()->value, 2);
  // Between two cards' rows, and beside the columns, nothing.
  EXPECT_EQ(shop.CellAt(x, 1051 - 150), -1);
  EXPECT_EQ(shop.CellAt(262, y - 100), -1);
  ChangeMode(1280, 720);
  shop.SetController();
  EXPECT_EQ(shop.CellAt(700, 364 - 150), 0);
}

TEST_F(ShopTest, TheItemListScrollsToItsFifthRow) {
  for (bool land : {false, true}) {
    ChangeMode(land ? 1280 : 720, land ? 720 : 1280);
    shop.SetTab(kShopTabItems);
    const int x = land ? 1036 : 506, fifth = land ? 703 + 31 : 1190 + 31;
    const int listBottom = land ? 690 : 1190;
    EXPECT_EQ(shop.ItemRowAt(x, fifth), -1) << land;  // clipped at first
    shop.TouchIn(x, 900 - 400 * land);
    for (int k = 1; k <= 20; ++k) shop.TouchMove(x, 900 - 400 * land - 10 * k);
    shop.TouchOut(x, 700 - 400 * land);
    for (int f = 0; f < 120; ++f) shop.Process();
    const int pos = static_cast<int>(shop.ScrollPos());
    EXPECT_LE(fifth + 32 + pos, listBottom) << land << " the fifth row shows whole";
    EXPECT_EQ(shop.ItemRowAt(x, fifth + pos), 4) << land;
  }
}

TEST_F(ShopTest, ItemsAddTheirQuantityAndTheFifthRowSellsNothing) {
  shop.SetTab(kShopTabItems);
  account.gem = 40;
  EXPECT_EQ(shop.ExecuteBuyItem(3), 1);
  EXPECT_EQ(account.items[3], 10);
  EXPECT_EQ(account.gem, 10);
  EXPECT_EQ(shop.ExecuteBuyItem(3), 0);  // 30 needed
  EXPECT_EQ(shop.ExecuteBuyItem(0), 1);
  EXPECT_EQ(account.items[0], 3);
  EXPECT_EQ(account.gem, 0);
  EXPECT_EQ(shop.ExecuteBuyItem(4), 0);
  // A tap on the fifth row's tag opens nothing.
  account.gem = 100;
  Tap(506, 1220);
  EXPECT_FALSE(g_PopupCtrl->isPopCtrl());
  Tap(506, 677);  // the first row
  ASSERT_TRUE(g_PopupCtrl->isPopCtrl());
  EXPECT_EQ(Top()->id, kShopPopupItem);
  EXPECT_EQ(Top()->value, 0);
}

TEST_F(ShopTest, ADoubleTapAndADoubleConfirmBuyOnce) {
  shop.SetTab(kShopTabSkins);
  account.gem = 60;
  int x, y;
  CellPoint(2, &x, &y);
  Tap(x, y);
  Tap(x, y);  // lands on the open popup, not on the shop
  CellPoint(3, &x, &y);
  Tap(x, y);
  EXPECT_EQ(g_PopupCtrl->GetPopupCount(), 1);
  const int value = Top()->value;
  EXPECT_EQ(value, 2);
  owner.SendMess(1, kShopPopupSkin, value, 0);
  owner.SendMess(1, kShopPopupSkin, value, 0);
  EXPECT_EQ(owner.bought, 1);
  EXPECT_EQ(account.gem, 10);
}

TEST_F(ShopTest, RowsPressFireAndSpringBack) {
  shop.SetTab(kShopTabGems);
  shop.TouchIn(500, 683);
  EXPECT_EQ(shop.rowState[0], kRowPressed);
  for (int i = 0; i < 5; ++i) shop.Process();
  EXPECT_EQ(shop.pressCount[0], 3);
  shop.TouchOut(500, 683);
  EXPECT_EQ(shop.rowState[0], kRowFired);
  EXPECT_EQ(account.videos, 1);
  for (int i = 0; i < 3; ++i) shop.Process();
  EXPECT_EQ(shop.rowState[0], kRowIdle);
  // Sliding off the row cancels it.
  shop.TouchIn(500, 683);
  shop.TouchMove(500, 800);
  EXPECT_EQ(shop.rowState[0], kRowCancelled);
  shop.TouchOut(500, 683);
  EXPECT_EQ(account.videos, 1);
}

TEST_F(ShopTest, ADragOverTheSkinsScrollsAndBuysNothing) {
  shop.SetTab(kShopTabSkins);
  account.gem = 1000;
  int x, y;
  CellPoint(2, &x, &y);
  shop.TouchIn(x, y);
  for (int k = 1; k <= 10; ++k) shop.TouchMove(x, y - 20 * k);
  shop.TouchOut(x, y - 200);
  EXPECT_FALSE(g_PopupCtrl->isPopCtrl());
  EXPECT_LT(shop.ScrollPos(), -100);
  EXPECT_EQ(shop.rowState[2], kRowCancelled);
  EXPECT_EQ(account.owned[2], 0);
}

TEST_F(ShopTest, OnlyTheVisibleListCanBeHit) {
  shop.SetTab(kShopTabSkins);
  int x, y;
  CellPoint(0, &x, &y);
  EXPECT_EQ(shop.CellAt(x, y), 0);
  // Below the window the table would name rule set 1's cells.
  EXPECT_EQ(shop.CellAt(170, 1350), -1);
  // Scrolled, a cell is found at its moved place.
  shop.ctrl.SetSlingPos(kShopScroll, kUIAxisY, -526);
  CellPoint(6, &x, &y);
  EXPECT_EQ(shop.CellAt(x, y - 526), 6);
  EXPECT_EQ(shop.CellAt(x, y - 526 - 600), -1);
}

TEST_F(ShopTest, LandscapeTabsAndRows) {
  ChangeMode(1280, 720);
  shop.SetController();
  struct Case {
    int x, y, tab;
  } const tabs[] = {{1232, 200, 0}, {1232, 400, 1}, {1232, 600, 2}, {1100, 400, -1}};
  for (const Case& c : tabs) EXPECT_EQ(CShopCtrl::TabAt(c.x, c.y), c.tab) << c.x << "," << c.y;
  shop.TouchIn(1232, 600);
  EXPECT_EQ(shop.tab, kShopTabItems);
  EXPECT_EQ(shop.ItemRowAt(1036, 190), 0);
  EXPECT_EQ(shop.ItemRowAt(1036, 600), 3);
  shop.SetTab(kShopTabSkins);
  EXPECT_EQ(shop.CellAt(700, 364), 0);
  EXPECT_EQ(shop.CellAt(1071, 595), 5);
}

TEST_F(ShopTest, KeysWalkTabsCellsAndClose) {
  account.gem = 500;
  EXPECT_TRUE(shop.KeyDown("Right"));
  EXPECT_TRUE(shop.KeyDown("Right"));  // the skins tab
  shop.KeyDown("Return");
  EXPECT_EQ(shop.tab, kShopTabSkins);
  // Down to the 8x8 set's last cell: the list follows the focus.
  for (int i = 0; i < 2 + 29; ++i) shop.KeyDown("Down");
  EXPECT_LT(shop.ScrollPos(), -1500);
  shop.KeyDown("X");
  ASSERT_TRUE(g_PopupCtrl->isPopCtrl());
  EXPECT_EQ(Top()->value, 29);
  g_PopupCtrl->Destroy();
  shop.KeyDown("Down");  // the close button
  shop.KeyDown("Return");
  EXPECT_EQ(shop.keyFocus.index, 33);
}

}  // namespace
