// The title's shop and options: opened from the main menu, answered through
// the title's popup messages, saved through the real save files. The option
// switches and a bought skin survive a restart (the files read back).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/process.h"
#include "match/match_globals.h"
#include "save/file_manager.h"
#include "tests/support/headless.h"
#include "tests/support/saved_globals.h"
#include "title/title.h"
#include "ui/option_ctrl.h"
#include "ui/popup_ctrl.h"
#include "ui/shop_ctrl.h"
#include "util/frame_values.h"

namespace {

class TitleWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_bLandsCape = false;
    APP_WIDTH = 720, APP_HEIGHT = 1280, APP_WC = 360, APP_HC = 640;
    dir = testsupport::MakeTempDir("/tmp/sixfold_title_windows_XXXXXX");
    ASSERT_FALSE(dir.empty());
    ResetSavedGlobals();
    g_SelectPlayer = 0;
    saved = {g_FileManager, g_PopupCtrl, g_OptionCtrl, g_ShopCtrl, g_Proc, g_ProcState};
    g_FileManager = new CFileManager();
    g_FileManager->SetDirectory(dir);
    g_PopupCtrl = new CPopupCtrl();
    g_OptionCtrl = new COptionCtrl();
    g_ShopCtrl = new CShopCtrl();
    title = new CTitle();
    g_Proc = title;
    g_ProcState = kProcTitle;
    title->Init();
    while (title->state != kTitleMenu) title->Process();
    if (title->rewardShown) title->DestroyReward();
    g_Gem = 0;
  }
  void TearDown() override {
    g_Proc = saved.proc;
    g_ProcState = saved.state;
    delete title;
    delete g_ShopCtrl;
    delete g_OptionCtrl;
    delete g_PopupCtrl;
    delete g_FileManager;
    g_FileManager = saved.files;
    g_PopupCtrl = saved.popups;
    g_OptionCtrl = saved.options;
    g_ShopCtrl = saved.shop;
    NextState = -1;
    testsupport::RemoveTempDir(dir);
  }
  void Click(int id) { title->SendMess(0, id, kUIEventClicked, 0); }
  // An event of the window's own buttons.
  void OptionClick(int id) { g_OptionCtrl->SendMess(0, id, kUIEventClicked, 0); }
  // What a popup's yes button sends to its owner.
  void Yes() {
    const _POPUPDATA* p = g_PopupCtrl->GetPopup(g_PopupCtrl->GetPopupCount() - 1);
    ASSERT_NE(p, nullptr);
    title->SendMess(1, p->id, p->value, 0);
  }

  struct {
    CFileManager* files;
    CPopupCtrl* popups;
    COptionCtrl* options;
    CShopCtrl* shop;
    IProcess* proc;
    int state;
  } saved{};
  std::string dir;
  CTitle* title = nullptr;
};

TEST_F(TitleWindowsTest, OptionSwitchesPersistAcrossARestart) {
  Click(31);
  ASSERT_TRUE(g_OptionCtrl->isWindow());
  OptionClick(kOptMusic);
  OptionClick(kOptGestures);
  OptionClick(kOptHandLeft);
  ASSERT_TRUE(g_PopupCtrl->isPopCtrl());
  Yes();
  EXPECT_FALSE(g_PopupCtrl->isPopCtrl());
  title->BackKey();  // closes the window, which saves
  EXPECT_FALSE(g_OptionCtrl->isWindow());
  std::memset(g_GameOption, 9, sizeof g_GameOption);
  g_FileManager->LoadItem();
  EXPECT_EQ(g_GameOption[0], 0);
  EXPECT_EQ(g_GameOption[1], 1);
  EXPECT_EQ(g_GameOption[2], 0);
  EXPECT_EQ(g_GameOption[3], 1);
}

TEST_F(TitleWindowsTest, ASkinBoughtWithGemsIsOwnedAfterARestart) {
  Click(30);
  ASSERT_EQ(title->state, kTitleShop);
  ASSERT_TRUE(g_ShopCtrl->isWindow());
  // A free gem from the video row: the end is reported the next frame.
  title->TouchIn(500, 683, 0);
  title->TouchOut(500, 683, 0);
  title->Process();
  EXPECT_EQ(g_Gem, 1);
  g_Gem = 50;
  title->TouchIn(360, 554, 0);  // the skins tab
  title->TouchOut(360, 554, 0);
  title->TouchIn(540, 851, 0);  // tetrominoes, skin 2, 50 gems
  title->TouchOut(540, 851, 0);
  ASSERT_TRUE(g_PopupCtrl->isPopCtrl());
  Yes();
  EXPECT_FALSE(g_PopupCtrl->isPopCtrl());
  EXPECT_EQ(g_Gem, 0);
  // Chosen with a second tap, as the next match will load it.
  title->TouchIn(540, 851, 0);
  title->TouchOut(540, 851, 0);
  EXPECT_EQ(g_SelectSkin[0], 2);
  Click(kShopClose);
  EXPECT_EQ(title->state, kTitleMenu);
  EXPECT_FALSE(g_ShopCtrl->isWindow());
  ResetSkinRecords();
  g_Gem = 77;
  g_FileManager->LoadItem();
  EXPECT_EQ(g_SkinBuyInfo[2], 1);
  EXPECT_EQ(g_SelectSkin[0], 2);
  EXPECT_EQ(g_Gem, 0);
}

TEST_F(TitleWindowsTest, KeysOpenTheShopAndTheOptionsFromTheMenu) {
  for (int i = 0; i < 7; ++i) TitleKeyEvent("Right", true);  // the shop button
  TitleKeyEvent("Return", true);
  EXPECT_EQ(title->state, kTitleShop);
  title->BackKey();
  EXPECT_EQ(title->state, kTitleMenu);
  TitleKeyEvent("Right", true);  // on to the options button
  TitleKeyEvent("Return", true);
  EXPECT_TRUE(g_OptionCtrl->isWindow());
  TitleKeyEvent("Right", true);
  TitleKeyEvent("Return", true);  // music
  EXPECT_EQ(g_GameOption[0], 0);
}

}  // namespace
