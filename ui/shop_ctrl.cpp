// The shop window: tabs, the row and cell press states, the flick-scrolled
// skin list, the purchase popups and the purchases themselves, its drawing
// in both orientations and its keys.
#include "ui/shop_ctrl.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

#include "media/graphics.h"
#include "media/sheets.h"
#include "media/sound.h"
#include "ui/popup_ctrl.h"
#include "util/frame_values.h"
#include "util/trace.h"

// Turns touches and keys in the shop window into popup questions, and confirmed answers into
// purchases, and draws the window for both orientations. A touch is matched to a tab, row or cell
// with the current scroll, held in selected and the press states, and on release goes through Fire
// to EvtSkin or EvtItem. Those choose an owned skin, show a notice or ask; nothing is paid until
// ExecuteBuy or ExecuteBuyItem is called with the value the popup carried. Keys take the same Fire
// path through a focus list. Create has to come first, since touches, keys, Process and Draw do
// nothing while the window is closed, and Process must keep running for press states to return to
// idle.
CShopCtrl* g_ShopCtrl = nullptr;

// Zero here does not mean free: skins 0 and 1 are turned away by their own tests in EvtSkin and
// ExecuteBuy.
const int g_SkinCost[kShopSkins] = {0, 0, 50, 100, 100, 150};
// This table and the next two share one row index, so their order must match. Row 3, for example,
// sells 10 of kItemEightHammer for 30 gems.
const int g_ShopItemBuyCost[kShopItems] = {10, 10, 10, 30};
const int g_ShopItemBuyCnt[kShopItems] = {3, 3, 10, 10};
const ItemId g_ShopItemId[kShopItems] = {kItemHexa, kItemPairs, kItemEightNew, kItemEightHammer};

namespace {

constexpr int kNotSoldSkin = 1;
constexpr int kBuySound = 24;
constexpr int kClickSound = 1;
constexpr int kCloseFrame = 65;
constexpr int kAchieveAnySkin = 40, kAchieveRuleSetSkins = 41, kAchieveAllSkins = 42;
// Ceiling of pressCount. The drawing shrinks a sprite by 2% per count, so a fully pressed row is
// drawn at 0.94 of its size.
constexpr int kPressFrames = 3;
constexpr int kGemNumber = 1, kPriceNumber = 8, kCountNumber = 10;
// Quantity drawn on the last item row, which has no entry in the buy tables.
constexpr int kFifthRowCount = 10;

const char kNotAvailable[] = "<R> <R>         Not available yet";
const char kNotEnough[] = "<R> <R>Not enough Gem to purchase";
// The question names the price, so the player knows what a yes costs.
const char kAskSkin[] = "<R> <R>Would you like to buy a skin for %d Gem?";
const char kAskItem[] = "<R> <R>Would you like to buy a Item for %d Gem?";

// Touch tables, portrait and landscape.
struct Span {
  // Both ends belong to the span, unlike the list rectangle, whose right and bottom edges are
  // excluded.
  int a, b;
};
bool In(int v, Span s) { return v >= s.a && v <= s.b; }

// The spans leave small gaps, so a touch at x 270 falls between the first two tabs and hits
// neither. Draw and DrawFocus place the tabs from these same numbers.
const Span kTabX[3] = {{91, 269}, {271, 449}, {451, 629}};
const Span kTabY = {524, 585};
const Span kTabLandX = {1201, 1263};
const Span kTabLandY[3] = {{137, 313}, {317, 493}, {497, 673}};

const Span kSkinCol[3] = {{93, 246}, {279, 432}, {465, 618}};
const Span kSkinColLand[3] = {{623, 776}, {809, 962}, {995, 1148}};
// Tops of the price strips of the first rule set's two rows. Rule set i adds kSkinRuleStep * i, so
// hit tests, drawing, scrolling and the focus frame stay aligned as long as they share these
// values.
constexpr int kSkinRow0 = 820, kSkinRow1 = 1051, kSkinRow0Land = 333, kSkinRow1Land = 564;
constexpr int kSkinRowH = 62, kSkinRuleStep = 526;
constexpr int kSkinCardAbove = 135;  // the card's top above its price strip: the whole card takes a tap

const Span kItemX = {429, 583}, kItemXLand = {959, 1113};
constexpr int kItemRow0 = 646, kItemRow0Land = 159, kItemRowStep = 136, kItemRowH = 63;
constexpr int kItemListMargin = 24;  // room below the last row when scrolled to the end

// Read afresh at each use, so touch areas and drawing follow a rotation at once. The close button
// and the scroll area keep their old place until SetController runs again.
bool Land() { return g_bLandsCape; }

// The clip and scroll area of a tab's list.
void ListRect(int* x, int* y, int* w, int* h) {
  // Landscape: below the window's title ribbon, above its bottom edge.
  if (Land()) *x = 600, *y = 140, *w = 580, *h = 550;
  else *x = APP_WC - 300, *y = APP_HC - 40, *w = 600, *h = 590;
}

// The window's centre line and the tab's content centre.
float ContentX() { return Land() ? 890.0f : static_cast<float>(APP_WC); }

// How far the item list scrolls: its last row sits below the clip.
int ItemScroll() {
  int x, y, w, h;
  ListRect(&x, &y, &w, &h);
  // Landscape, with numbers: the last row ends at 159 + 136 * 4 + 63 = 766, plus the margin 790,
  // while the clip ends at 140 + 550 = 690, so the list scrolls by 100. A list that fits gives
  // zero rather than a negative range.
  const int bottom = (Land() ? kItemRow0Land : kItemRow0) + kItemRowStep * (kShopItemRows - 1) + kItemRowH;
  return std::max(0, bottom + kItemListMargin - (y + h));
}


}  // namespace

CShopCtrl::CShopCtrl() = default;

// ---------------------------------------------------------------------------
// Life cycle

void CShopCtrl::InitValue() {
  open = false;
  tab = kShopTabGems;
  std::fill(std::begin(rowState), std::end(rowState), kRowIdle);
  std::fill(std::begin(pressCount), std::end(pressCount), 0);
  selected = -1;
  keyFocus.Reset();
  // Far off the screen, standing for no press.
  pressX = pressY = -1000;
  ctrl.Initialze();
}

void CShopCtrl::Create() {
  // Has to run before open is set, because it clears that flag. It also puts the window back on
  // the gem tab.
  InitValue();
  open = true;
  SetController();
  Trace("shop", "\"open\": 1");
}

void CShopCtrl::Destroy() {
  // Tab, row states and press counts are left as they are; the next Create resets them.
  open = false;
  ctrl.Destroy(kShopClose);
  ctrl.Destroy(kShopScroll);
  selected = -1;
  keyFocus.Reset();
  Trace("shop", "\"open\": 0");
}

void CShopCtrl::SetTab(int t) {
  // An unknown tab leaves the window unchanged. A valid one rebuilds the controls even if it is
  // already current, which also returns its list to the top.
  if (t < kShopTabGems || t > kShopTabItems) return;
  tab = t;
  SetController();
}

void CShopCtrl::SetController() {
  // On the window's top right corner, clear of the gem balance.
  const float cx = Land() ? 1238.0f : static_cast<float>(APP_WC + 290);
  const float cy = Land() ? 48.0f : static_cast<float>(APP_HC - 248);
  ctrl.Create(kUIKindButton, kShopClose, cx, cy, 0, 0);
  ctrl.SetImage(kShopClose, kSheetPop, kCloseFrame);
  // Removed first, so that coming from a scrolling tab to the gem tab leaves no scroll area
  // behind.
  ctrl.Destroy(kShopScroll);
  if (tab == kShopTabSkins || tab == kShopTabItems) {
    int x, y, w, h;
    ListRect(&x, &y, &w, &h);
    ctrl.Create(kUIKindSling, kShopScroll, static_cast<float>(x), static_cast<float>(y),
                static_cast<float>(w), static_cast<float>(h));
    ctrl.SetSlingDir(kShopScroll, kUIAxisY);
    ctrl.SetSlingMin(kShopScroll, kUIAxisY, 0);
    // The skin range of 2104 is four steps of 526, which brings the fifth rule set to where the
    // first one starts. Changing the rule set count or the step means changing kShopSkinScroll
    // too.
    ctrl.SetSlingMax(kShopScroll, kUIAxisY, tab == kShopTabSkins ? kShopSkinScroll : ItemScroll());
    ctrl.SetSlingAccelSpeed(kShopScroll, 20);
    ctrl.SetSlingPos(kShopScroll, kUIAxisY, 0);
  }
  // The same index means a different thing on each tab (index 2 is a skin cell or an item row), so
  // a press must not survive a tab change. A rotation comes through here as well and drops a press
  // in progress.
  std::fill(std::begin(rowState), std::end(rowState), kRowIdle);
  std::fill(std::begin(pressCount), std::end(pressCount), 0);
  selected = -1;
  pressX = pressY = -1000;
}

void CShopCtrl::Process() {
  if (!open) return;
  ctrl.Process();
  for (int i = 0; i < kShopRows; ++i) {
    // A held row counts up to kPressFrames and stays there. Once fired or cancelled it counts back
    // down to idle, so a quick tap that never counted up goes idle on the next call.
    if (rowState[i] == kRowPressed) {
      if (pressCount[i] < kPressFrames) ++pressCount[i];
    } else if (rowState[i] == kRowFired || rowState[i] == kRowCancelled) {
      if (--pressCount[i] <= 0) {
        pressCount[i] = 0;
        rowState[i] = kRowIdle;
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Hit tests

float CShopCtrl::ScrollPos() const {
  // Zero at the top of the list and negative further down. Drawing adds it and the hit tests
  // subtract it, so the two must use the same sign: at -526 the second rule set stands where the
  // first one was.
  const float p = ctrl.GetSlingPos(kShopScroll, kUIAxisY);
  return p == -1000 ? 0.0f : p;
}

int CShopCtrl::TabAt(int x, int y) {
  for (int t = 0; t < 3; ++t)
    if (Land() ? In(x, kTabLandX) && In(y, kTabLandY[t]) : In(x, kTabX[t]) && In(y, kTabY)) return t;
  return -1;
}

// DrawFocus repeats these two rectangles as plain numbers, so the focus frame has to be changed
// along with them.
bool CShopCtrl::VideoAt(int x, int y) {
  return Land() ? In(x, {931, 1129}) && In(y, {154, 238}) : In(x, {401, 599}) && In(y, {641, 725});
}

int CShopCtrl::CellAt(int x, int y) const {
  int lx, ly, lw, lh;
  ListRect(&lx, &ly, &lw, &lh);
  // What is clipped away cannot be touched.
  if (x < lx || x >= lx + lw || y < ly || y >= ly + lh) return -1;
  // Undoes the scroll, so the tables can be compared as if the list were at its top. In landscape
  // at scroll -526, a touch at (850, 333) gives 859, which is row 0 of rule set 1, and column 1,
  // so the cell is 6 * 1 + 3 * 0 + 1 = 7.
  const int sy = y - static_cast<int>(ScrollPos());
  const int r0 = Land() ? kSkinRow0Land : kSkinRow0, r1 = Land() ? kSkinRow1Land : kSkinRow1;
  for (int i = 0; i < kShopRuleSets; ++i)
    for (int row = 0; row < 2; ++row) {
      const int top = (row ? r1 : r0) + kSkinRuleStep * i;
      if (sy < top - kSkinCardAbove || sy > top + kSkinRowH) continue;
      for (int c = 0; c < 3; ++c)
        if (In(x, Land() ? kSkinColLand[c] : kSkinCol[c])) return 6 * i + 3 * row + c;
    }
  return -1;
}

int CShopCtrl::ItemRowAt(int x, int y) const {
  int lx, ly, lw, lh;
  ListRect(&lx, &ly, &lw, &lh);
  if (x < lx || x >= lx + lw || y < ly || y >= ly + lh) return -1;
  // Just the price column answers; the rest of the row is left to the scroll area.
  if (!In(x, Land() ? kItemXLand : kItemX)) return -1;
  const int sy = y - static_cast<int>(ScrollPos());
  const int r0 = Land() ? kItemRow0Land : kItemRow0;
  // Counts the fifth row too, so it can show a press; Fire ignores it.
  for (int r = 0; r < kShopItemRows; ++r)
    if (In(sy, {r0 + kItemRowStep * r, r0 + kItemRowStep * r + kItemRowH})) return r;
  return -1;
}

// The result indexes rowState and pressCount, and its meaning depends on the current tab.
int CShopCtrl::RowAt(int x, int y) const {
  switch (tab) {
    case kShopTabGems: return VideoAt(x, y) ? 0 : -1;
    case kShopTabSkins: return CellAt(x, y);
    default: return ItemRowAt(x, y);
  }
}

bool CShopCtrl::Owned(int ruleSet, int skin) const {
  // Rule sets count from 0 in the shop and from 1 in the profile calls, hence the + 1 below. Out
  // of range reads as not owned.
  if (ruleSet < 0 || ruleSet >= kShopRuleSets || skin < 0 || skin >= kShopSkins) return false;
  return SkinOwned(ruleSet + 1, skin);
}

// ---------------------------------------------------------------------------
// Touches

void CShopCtrl::TouchIn(int x, int y) {
  if (!open) return;
  const int t = TabAt(x, y);
  if (t >= 0) {
    // Tabs switch on the press, not the release. Touching the current tab does nothing, so its
    // list keeps its scroll position.
    if (t != tab) {
      if (g_Sound) g_Sound->Play(kClickSound, false);
      SetTab(t);
    }
    return;
  }
  const int row = RowAt(x, y);
  if (row >= 0) {
    rowState[row] = kRowPressed;
    pressCount[row] = 0;
    selected = row;
    pressX = x, pressY = y;
  }
  // Passed on whether or not a row was hit, since the close button and the scroll area live in
  // this control set.
  ctrl.TouchIn(x, y);
}

void CShopCtrl::TouchMove(int x, int y) {
  if (!open) return;
  ctrl.TouchMove(x, y);
  if (selected < 0) return;
  // A finger that moves is scrolling: the list follows it, so the cell
  // under it stays the same and the release would buy what it passed over.
  const bool moved = std::abs(x - pressX) > kShopTapSlop || std::abs(y - pressY) > kShopTapSlop;
  // Gem and item rows are cancelled by leaving the row, skin cells by distance: pressed at y 300,
  // a cell survives a move to 304 and is cancelled at 305.
  const bool off = tab != kShopTabSkins && RowAt(x, y) != selected;
  if ((tab == kShopTabSkins && moved) || off) {
    rowState[selected] = kRowCancelled;
    selected = -1;
  }
}

void CShopCtrl::TouchOut(int x, int y) {
  if (!open) return;
  ctrl.TouchOut(x, y);
  // Taken and cleared before the early returns, so no path leaves a stale press. A press that
  // TouchMove cancelled is already -1 here and fires nothing.
  const int was = selected;
  selected = -1;
  pressX = pressY = -1000;
  if (was < 0) return;
  // The release must land on the row that was pressed; otherwise the row just fades back.
  if (RowAt(x, y) != was) {
    rowState[was] = kRowCancelled;
    return;
  }
  rowState[was] = kRowFired;
  Fire(was);
}

// Common end of a touch release and a key press. For skins the cell number splits into rule set
// and skin, so cell 15 is rule set 2, skin 3.
void CShopCtrl::Fire(int row) {
  switch (tab) {
    case kShopTabGems:
      Trace("host", "\"call\": \"AdCtrl\", \"arg\": 0");
      if (account.playVideo) account.playVideo();
      break;
    case kShopTabSkins: EvtSkin(row / kShopSkins, row % kShopSkins); break;
    default:
      if (row < kShopItems) EvtItem(row);  // the fifth row sells nothing
      break;
  }
}

// ---------------------------------------------------------------------------
// Purchases

void CShopCtrl::Notice(const char* text) {
  if (g_PopupCtrl)
    g_PopupCtrl->Create(kShopPopupNotice, 0, text, "", kPopupOk, APP_WC, APP_HC, 600, 100, 80, 60, 100,
                        38, 0);
}

void CShopCtrl::Ask(int id, const char* format, int price, int value) {
  // Both question formats are under 60 characters, so the text fits with the longest int; a longer
  // format would be cut off.
  char text[96];
  std::snprintf(text, sizeof text, format, price);
  if (g_PopupCtrl)
    g_PopupCtrl->Create(id, 0, text, "", kPopupYesNo, APP_WC, APP_HC, 600, 100, 80, 60, 100, 38, value);
}

// An owned skin is put to use at once without a popup. Otherwise this ends in a notice or a
// question, and no gems are spent here.
void CShopCtrl::EvtSkin(int ruleSet, int skin) {
  if (ruleSet < 0 || ruleSet >= kShopRuleSets || skin < 0 || skin >= kShopSkins) return;
  if (Owned(ruleSet, skin)) {
    ChooseSkin(ruleSet + 1, skin);
    Trace("shop", "\"skin\": %d, \"rule\": %d, \"chosen\": 1", skin, ruleSet + 1);
    return;
  }
  // The order matters: skins 0 and 1 cost 0 in the table, so the gem test alone would let them
  // through to a question with a price of 0.
  if (skin == kNotSoldSkin) Notice(kNotAvailable);
  else if (skin == 0 || Gems() < g_SkinCost[skin]) Notice(kNotEnough);
  else Ask(kShopPopupSkin, kAskSkin, g_SkinCost[skin], kShopSkins * ruleSet + skin);
}

// Checks the gems just to pick the popup. The purchase itself depends on what BuyItem answers
// later.
void CShopCtrl::EvtItem(int item) {
  if (item < 0 || item >= kShopItems) return;
  if (Gems() < g_ShopItemBuyCost[item]) Notice(kNotEnough);
  else Ask(kShopPopupItem, kAskItem, g_ShopItemBuyCost[item], item);
}

int CShopCtrl::ExecuteBuy(int cell) {
  // Undoes the packing of EvtSkin, 6 * rule set + skin. A negative cell gives meaningless parts,
  // but the range test comes before they are used.
  const int rule = cell / kShopSkins, skin = cell % kShopSkins;
  // The answer may come long after the question: check it all again.
  if (cell < 0 || cell >= kShopRuleSets * kShopSkins || skin == kNotSoldSkin || skin == 0) return 0;
  // A refusal ends here, before the skin is chosen, the sound played or an achievement reported.
  if (!BuySkin(rule + 1, skin, g_SkinCost[skin])) return 0;
  // A skin just bought is the one the player wants to see.
  ChooseSkin(rule + 1, skin);
  if (g_Sound) g_Sound->Play(kBuySound, false);
  Trace("shop", "\"skin\": %d, \"rule\": %d, \"bought\": 1", skin, rule + 1);
  if (account.achieve) {
    account.achieve(kAchieveAnySkin);
    // Both start true and one skin not owned clears them: any of the 30 for all, one of this rule
    // set for ruleSet. The scan must follow BuySkin so that the new skin counts.
    bool ruleSet = true, all = true;
    for (int r = 0; r < kShopRuleSets; ++r)
      for (int s = 0; s < kShopSkins; ++s) {
        if (!Owned(r, s)) all = false;
        if (r == rule && !Owned(r, s)) ruleSet = false;
      }
    if (ruleSet) account.achieve(kAchieveRuleSetSkins);
    if (all) account.achieve(kAchieveAllSkins);
  }
  return 1;
}

int CShopCtrl::ExecuteBuyItem(int item) {
  if (item < 0 || item >= kShopItems) return 0;
  // Quantity and price come from the tables at this moment, not from the popup, which carries just
  // the item's row.
  if (!BuyItem(g_ShopItemId[item], g_ShopItemBuyCnt[item], g_ShopItemBuyCost[item])) return 0;
  if (g_Sound) g_Sound->Play(kBuySound, false);
  Trace("shop", "\"item\": %d, \"bought\": 1", item);
  return 1;
}

// ---------------------------------------------------------------------------
// Drawing

void CShopCtrl::Draw(float dx, float dy) {
  if (!open || !g_Grp) return;
  // The dimming ignores dx and dy, so it covers the whole screen while the window itself is
  // shifted.
  g_Grp->FillRectAlpha(0, 0, APP_WIDTH, APP_HEIGHT, 0, 0, 0, 120);
  if (Land()) g_Grp->SpriteBlt(kSheetShop, 1, 890 + dx, 380 + dy, 0);
  else g_Grp->SpriteBlt(kSheetShop, 0, APP_WC + dx, APP_HC + 170 + dy, 0);

  // Gem balance near the top right of the window.
  // Landscape has room only beside the ribbon, at a smaller size.
  const float gx = Land() ? 1125.0f : 560.0f, gy = Land() ? 100.0f : 470.0f;
  const float gs = Land() ? 0.8f : 1.0f;
  g_Grp->SpriteBlt3(kSheetShop, 2, gx + dx, gy + dy, gs, gs);
  g_Grp->DrawImageNumber(kGemNumber, std::max<int64_t>(0, Gems()), gx - 40 * gs + dx, gy + dy, 255, 0, 0,
                         gs, gs, 0);

  // Tabs.
  for (int t = 0; t < 3; ++t) {
    const bool on = t == tab;
    if (Land()) {
      // The lit frames are not consecutive: 32, 44 and 45. Tab 0 needs its own case because 43 + 0
      // is the price tag that DrawSkins and DrawItems use.
      const int frame = on ? (t == 0 ? 32 : 43 + t) : 29 + t;
      g_Grp->SpriteBlt(kSheetShop, frame, 1232 + dx, (kTabLandY[t].a + kTabLandY[t].b) / 2.0f + dy, 0);
    } else {
      g_Grp->SpriteBlt(kSheetShop, (on ? 17 : 14) + t, (kTabX[t].a + kTabX[t].b) / 2.0f + dx,
                       (kTabY.a + kTabY.b) / 2.0f + dy, 0);
    }
  }

  // The gem tab does not scroll and its row would be cut by the clip.
  if (tab == kShopTabGems) {
    DrawGems(dx, dy);
    DrawFocus(dx, dy, true);
  } else {
    int x, y, w, h;
    ListRect(&x, &y, &w, &h);
    // The clip shifts with the window, or a moved list would be cut at its old edges. EndClip must
    // come before the close button, which lies outside this area.
    g_Grp->SetClip(x + static_cast<int>(dx), y + static_cast<int>(dy), w, h);
    if (tab == kShopTabSkins) DrawSkins(dx, dy);
    else DrawItems(dx, dy);
    DrawFocus(dx, dy, true);
    g_Grp->EndClip();
  }
  ctrl.Draw(kShopClose, 1.0f);
  // DrawFocus is called twice with opposite flags, and the focused item's kind decides which call
  // draws the frame.
  DrawFocus(dx, dy, false);
}

void CShopCtrl::DrawGems(float dx, float dy) {
  const float cy = Land() ? 196.0f : 683.0f;
  const float cx = ContentX();
  // Row 0 is the video button, the one row of this tab.
  const float s = 1.0f - 0.02f * pressCount[0];
  g_Grp->SpriteBlt(kSheetShop, 20, cx + dx, cy + dy, 0);
  g_Grp->SpriteBlt(kSheetShop, 8, cx - 230 + dx, cy + dy, 0);
  g_Grp->SpriteBlt3(kSheetShop, 28, (Land() ? 1030.0f : 500.0f) + dx, cy + dy, s, s);
}

void CShopCtrl::DrawSkins(float dx, float dy) {
  const float p = ScrollPos();
  const int r0 = Land() ? kSkinRow0Land : kSkinRow0, r1 = Land() ? kSkinRow1Land : kSkinRow1;
  for (int i = 0; i < kShopRuleSets; ++i) {
    const float base = p + kSkinRuleStep * i + dy;
    // Centres of the two price strips. The card's centre lies 62 above its strip, an offset that
    // ScrollTo and DrawFocus repeat.
    const float rowY[2] = {base + r0 + kSkinRowH / 2.0f, base + r1 + kSkinRowH / 2.0f};
    // Landscape leaves less room above the first row: a smaller header.
    if (Land()) g_Grp->SpriteBlt3(kSheetShop, 3 + i, ContentX() + dx, rowY[0] - 62 - 112 - 24, 0.8f, 0.8f);
    else g_Grp->SpriteBlt(kSheetShop, 3 + i, ContentX() + dx, rowY[0] - 62 - 112 - 38, 0);
    for (int row = 0; row < 2; ++row)
      for (int c = 0; c < 3; ++c) {
        const int skin = 3 * row + c, cell = kShopSkins * i + skin;
        const Span col = Land() ? kSkinColLand[c] : kSkinCol[c];
        const float cx = (col.a + col.b) / 2.0f + dx, tagY = rowY[row], cellY = tagY - 62;
        const bool owned = Owned(i, skin);
        const bool chosen = owned && g_SelectSkin[i] == skin;
        const float s = 1.0f - 0.02f * pressCount[cell];
        g_Grp->SpriteBlt3(kSheetShop, chosen ? 25 : 24, cx, cellY, s, s);
        if (skin == 0) {
          // The rule set's own blocks, fitted into the preview well.
          const int sheet = kSheetBlocksFirst + 2 * i;
          const int fw = g_Grp->GetSpriteSizeX(sheet, 0);
          // Scales the block to 80 wide whatever the sheet's frame size; a sheet that reports no
          // width is drawn unscaled instead of dividing by zero.
          const float k = fw > 0 ? 80.0f / fw : 1.0f;
          g_Grp->SpriteBlt3(sheet, 0, cx, cellY - 48, k * s, k * s);
        } else {
          // The list sheet has no picture for skin 0, so its frames start at skin 1.
          g_Grp->SpriteBlt3(kSheetSkinList, skin - 1, cx, cellY - 48, s, s);
        }
        if (owned) {
          g_Grp->SpriteBlt3(kSheetShop, chosen ? 23 : 22, cx, tagY, s, s);
        } else if (skin == kNotSoldSkin) {
          g_Grp->SpriteBlt3(kSheetShop, 21, cx, tagY, s, s);
        } else {
          g_Grp->SpriteBlt3(kSheetShop, 43, cx, tagY, s, s);
          g_Grp->DrawImageNumber(kPriceNumber, g_SkinCost[skin], cx - 20 * s, tagY, 0);
        }
        // A pressed card lights up, so a tap anywhere on it shows.
        if (rowState[cell] == kRowPressed || pressCount[cell] > 0)
          g_Grp->FillRectAlpha(static_cast<int>(cx - 74 * s), static_cast<int>(cellY - 110 * s),
                               static_cast<int>(148 * s), static_cast<int>(214 * s), 255, 255, 255,
                               25 * std::max(1, pressCount[cell]));
      }
  }
}

void CShopCtrl::DrawItems(float dx, float dy) {
  const float p = ScrollPos();
  const int r0 = Land() ? kItemRow0Land : kItemRow0;
  const Span tagX = Land() ? kItemXLand : kItemX;
  for (int r = 0; r < kShopItemRows; ++r) {
    const float cy = p + r0 + kItemRowStep * r + kItemRowH / 2.0f + dy;
    const float cx = ContentX() + dx;
    const float s = 1.0f - 0.02f * pressCount[r];
    g_Grp->SpriteBlt3(kSheetShop, 9 + r, cx, cy, s, s);
    // The item tables have four entries and this loop runs five times, so the test keeps the last
    // row from reading past their end.
    const int owned = r < kShopItems ? ItemCount(g_ShopItemId[r]) : 0;
    const int quantity = r < kShopItems ? g_ShopItemBuyCnt[r] : kFifthRowCount;
    const float sy = cy + 32, left = cx - 290;
    if (r < kShopItems) {
      const float tx = (tagX.a + tagX.b) / 2.0f + dx;
      g_Grp->SpriteBlt3(kSheetShop, 43, tx, cy, s, s);
      g_Grp->DrawImageNumber(kPriceNumber, g_ShopItemBuyCost[r], tx - 20, cy, 0);
      // The count sits on the plate right of its "HAVE", three digits.
      g_Grp->SpriteBlt(kSheetShop, 26, left + 178, sy, 0);
      g_Grp->SetFillZeroNumber(3);
      g_Grp->DrawImageNumber(kCountNumber, std::min(owned, 999), left + 184, sy, 255, 0, 0, 0.7f, 0.7f, 0);
    }
    g_Grp->SpriteBlt(kSheetShop, 27, left + 268, sy, 0);
    g_Grp->DrawImageNumber(kCountNumber, quantity, left + 286, sy, 255, 0, 0, 0.8f, 0.8f, 0);
  }
}

// ---------------------------------------------------------------------------
// Keys

// Focus items: tabs 100..102, the current tab's rows and cells 0..29, and
// the close button -1.
int CShopCtrl::FocusList(int* items, int max) const {
  // The position in this list is what keyFocus stores. The tabs must stay first, in order, because
  // KeyDown sets the index of a chosen tab to its number.
  int n = 0;
  auto add = [&](int v) {
    if (n < max) items[n++] = v;
  };
  for (int t = 0; t < 3; ++t) add(100 + t);
  // The fifth item row is left out, so keys cannot reach it. The longest list is the skin tab's, 3
  // + 30 + 1 = 34 entries, within the 40 the callers provide.
  const int rows = tab == kShopTabGems ? 1 : tab == kShopTabSkins ? kShopRuleSets * kShopSkins : kShopItems;
  for (int r = 0; r < rows; ++r) add(r);
  add(-1);
  return n;
}

void CShopCtrl::ScrollTo(int cell) {
  // Tabs, the close button and the item tab leave the scroll alone; the close button is caught by
  // its negative number.
  if (tab != kShopTabSkins || cell < 0) return;
  int x, y, w, h;
  ListRect(&x, &y, &w, &h);
  const int rule = cell / kShopSkins, row = (cell % kShopSkins) / 3;
  const int top = (row ? (Land() ? kSkinRow1Land : kSkinRow1) : (Land() ? kSkinRow0Land : kSkinRow0)) +
                  kSkinRuleStep * rule;
  // Centre the cell's row in the list.
  float pos = static_cast<float>(y + h / 2 - (top - 62 + kSkinRowH / 2));
  // Kept within the scroll range, as the first and last rows cannot be centred. In landscape cell
  // 7 gives 415 - 828 = -413, while cell 0 gives 113 and becomes 0, and cell 29 gives -2222 and
  // becomes -2104.
  pos = std::max(-static_cast<float>(kShopSkinScroll), std::min(0.0f, pos));
  ctrl.SetSlingPos(kShopScroll, kUIAxisY, pos);
}

void CShopCtrl::Activate(int item) {
  if (item >= 100) {
    if (g_Sound) g_Sound->Play(kClickSound, false);
    SetTab(item - 100);
  } else if (item == -1) {
    if (g_Sound) g_Sound->Play(kClickSound, false);
    // Raises the button's click event instead of calling Destroy here, so closing is left to
    // whoever handles that click.
    ctrl.ExeEvent(kShopClose, kUIEventClicked);
  } else {
    rowState[item] = kRowFired;
    // Starts at the full count, as if held, so the press shows and fades over three calls of
    // Process.
    pressCount[item] = kPressFrames;
    Fire(item);
  }
}

bool CShopCtrl::KeyDown(const char* name) {
  if (!open || !name) return false;
  int items[40];
  const int n = FocusList(items, 40);
  int at = -1;
  const FocusKey k = keyFocus.Handle(name, n, &at);
  if (k == kFocusKeyNone) return false;
  if (k != kFocusKeyPress) {
    // Moving the focus scrolls the skin list to bring the focused cell into view.
    ScrollTo(items[keyFocus.index]);
    return true;
  }
  // Read before Activate, which may change the tab and with it the list that the index refers to.
  const int item = items[at];
  Activate(item);
  // The new tab's list: keep the focus on the tab just chosen.
  if (item >= 100) keyFocus.index = item - 100;
  return true;
}

void CShopCtrl::DrawFocus(float dx, float dy, bool inList) {
  int items[40];
  const int n = FocusList(items, 40);
  const int at = keyFocus.Current(n);
  if (at < 0) return;
  const int item = items[at];
  // Rows and cells are drawn inside the list's clip, tabs and close outside.
  if (inList != (item >= 0 && item < 100)) return;
  int x = 0, y = 0, w = 0, h = 0;
  const int p = static_cast<int>(ScrollPos());
  if (item >= 100) {
    const int t = item - 100;
    if (Land()) x = kTabLandX.a, y = kTabLandY[t].a, w = kTabLandX.b - x, h = kTabLandY[t].b - y;
    else x = kTabX[t].a, y = kTabY.a, w = kTabX[t].b - x, h = kTabY.b - y;
  } else if (item == -1) {
    const Point2D c = ctrl.GetPos(kShopClose);
    x = static_cast<int>(c.x) - 40, y = static_cast<int>(c.y) - 40, w = h = 80;
  } else if (tab == kShopTabGems) {
    if (Land()) x = 931, y = 154, w = 198, h = 84;
    else x = 401, y = 641, w = 198, h = 84;
  } else if (tab == kShopTabSkins) {
    const int rule = item / kShopSkins, row = (item % kShopSkins) / 3, c = item % 3;
    const Span col = Land() ? kSkinColLand[c] : kSkinCol[c];
    const int top = (row ? (Land() ? kSkinRow1Land : kSkinRow1) : (Land() ? kSkinRow0Land : kSkinRow0)) +
                    kSkinRuleStep * rule;
    // The frame covers the whole card: 224 high around its centre, 62 above the price strip's, and
    // 10 wider than the touch column on either side.
    x = col.a - 10, w = col.b - col.a + 20, y = top + kSkinRowH / 2 - 62 - 112 + p, h = 224;
  } else {
    const int top = (Land() ? kItemRow0Land : kItemRow0) + kItemRowStep * item + p;
    x = static_cast<int>(ContentX()) - 290, w = 580, y = top + kItemRowH / 2 - 60, h = 120;
  }
  x += static_cast<int>(dx), y += static_cast<int>(dy);
  DrawFocusFrame(x, y, w, h, 3);
}
