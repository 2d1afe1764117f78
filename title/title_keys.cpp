// The title by keys and gamepad: whatever takes the touches takes the keys
// (a dialog, the mission popup over the map, the options, the overlays, the
// offer, the shop, then the scene), its items take the focus and a press
// does what a tap on the item does. Only that owner's frame is drawn.
#include <cstdlib>

#include "app/process.h"
#include "match/game.h"
#include "match/game_main_ui.h"
#include "match/match_globals.h"
#include "media/graphics.h"
#include "media/sheets.h"
#include "media/sound.h"
#include "save/file_manager.h"
#include "title/title.h"
#include "title/title_globals.h"
#include "title/title_rules.h"
#include "ui/option_ctrl.h"
#include "ui/popup_ctrl.h"
#include "ui/shop_ctrl.h"

// One thing the focus can stand on.
struct TitleFocusItem {
  // The kind decides what `value` means, where the frame goes and what a press does. FocusRect and
  // PressFocusItem both switch over it, so a new kind needs a case in each.
  enum Kind { kButton, kOverlay, kGridStage, kGridReplay, kStoryNode, kVersusIcon, kPartner, kOffer };
  Kind kind;
  int value;  // control id, stage, 0-based node, icon, partner or offer card
};

namespace {

// kFocusScene has to stay last: scene owners are kFocusScene plus the title state, and `owner >=
// kFocusScene` tells a scene from a window. Here it is 9, so the main menu (state 3) is owner 12
// and the story map (state 17) is owner 26.
enum {
  kFocusNobody = -1,
  kFocusDialogs = 1,
  kFocusMission,
  kFocusOptions,
  kFocusExit,
  kFocusReward,
  kFocusLevel,
  kFocusOffer,
  kFocusShop,
  kFocusScene,  // + state
};

// FocusItems silently drops whatever exceeds this, so it must cover the longest list.
constexpr int kMaxItems = 320;  // the story map's 300 nodes and its back button

// These tables hold control ids in the order the focus visits them. FocusItems passes their
// lengths as plain numbers, so adding an id means changing the count there too.
const int kMenuOrder[] = {24, 25, 26, 27, 28, 29, 30, 31, 32};
const int kStageMenuOrder[] = {34, 35, 36, 37, 38, 39, 40};
const int kClassicOrder[] = {41, 42, 43, 44, 45, 46};
const int kExitOrder[] = {73, 72, 33};  // stay first: a stray press keeps the game
const int kRewardOrder[] = {79, 80};  // close first: the other one asks for a video
const int kLevelOrder[] = {74, 75, 76, 77, kVersusTwoPlayersButton, 78};

// Null when another process is running, which lets the key hook be called at any time.
CTitle* Current() { return g_ProcState == kProcTitle ? dynamic_cast<CTitle*>(g_Proc) : nullptr; }

// A control that is missing, hidden or disabled gets no place in the focus list.
bool Pressable(const CUICtrl& c, int id) { return c.GetSlotIndex(id) >= 0 && c.GetShow(id) && c.GetEnable(id); }

}  // namespace

// The order of the tests is the priority. With the exit dialog open over the main menu the state
// is still kTitleMenu, but the dialog is found first and takes the keys.
int CTitle::FocusOwner() const {
  if (MissionWindowOpen()) return kFocusMission;
  if (dialogs.IsOpen()) return kFocusDialogs;
  if (OptionsOpen()) return kFocusOptions;
  // Tested after the dialogs and options, so those still take keys while the offer moves, while
  // everything below waits.
  if (offerMoving) return kFocusNobody;
  if (exitShown) return kFocusExit;
  // The reward may already be marked as shown during the start animation, partner choice or the
  // menu's slide-in; it takes no keys until the menu state is reached.
  if (rewardShown && state >= kTitleMenu) return kFocusReward;
  if (levelSelectShown) return kFocusLevel;
  if (offerShown) return kFocusOffer;
  if (state == kTitleShop) return kFocusShop;
  switch (state) {
    case kTitlePartner:
      return timer >= kPartnerInFrames ? kFocusScene + state : kFocusNobody;
    case kTitleMenu:
    case kTitleStageMenu:
    case kTitleStageList:
    case kTitleClassic:
    case kTitleStory:
    case kTitleVersus:
      return kFocusScene + state;
    default:
      return kFocusNobody;  // a slide or the start animation
  }
}

// Builds the list afresh from the current state, in focus order, and returns its length. A focus
// index means something only against this list, so KeyDown and DrawKeyFocus both call it rather
// than keep a copy.
int CTitle::FocusItems(TitleFocusItem* items, int max) const {
  int n = 0;
  auto add = [&](TitleFocusItem::Kind kind, int value) {
    if (n < max) items[n++] = {kind, value};
  };
  auto buttons = [&](const CUICtrl& c, TitleFocusItem::Kind kind, const int* ids, int count) {
    for (int i = 0; i < count; ++i)
      if (Pressable(c, ids[i])) add(kind, ids[i]);
  };
  const int owner = FocusOwner();
  switch (owner) {
    case kFocusExit: buttons(overlay, TitleFocusItem::kOverlay, kExitOrder, 3); return n;
    case kFocusReward: buttons(overlay, TitleFocusItem::kOverlay, kRewardOrder, 2); return n;
    case kFocusLevel: buttons(overlay, TitleFocusItem::kOverlay, kLevelOrder, 6); return n;
    case kFocusOffer:
      for (int j = 0; j < offerCount; ++j) add(TitleFocusItem::kOffer, j);
      return n;
    default: break;
  }
  // For a window owner the difference is negative (the shop gives 8 - 9 = -1), so no case matches
  // and the list stays empty.
  switch (owner - kFocusScene) {
    case kTitleMenu: buttons(controls, TitleFocusItem::kButton, kMenuOrder, 9); break;
    case kTitlePartner: {
      for (int p = 0; p < kPartners; ++p) add(TitleFocusItem::kPartner, p);
      const int order[] = {53, 81};  // GO, then the welcome text
      buttons(controls, TitleFocusItem::kButton, order, 2);
      break;
    }
    case kTitleStageMenu: buttons(controls, TitleFocusItem::kButton, kStageMenuOrder, 7); break;
    case kTitleClassic: buttons(controls, TitleFocusItem::kButton, kClassicOrder, 6); break;
    // A replay badge comes right after its stage and carries the same stage number, so the kind is
    // what tells the two apart.
    case kTitleStageList: {
      for (int s = 1; s <= kGridStages; ++s)
        if (IsStageModeOpen(stagePuzzle, s)) {
          add(TitleFocusItem::kGridStage, s);
          if (StageReplayBadge(s, nullptr, nullptr, nullptr, nullptr)) add(TitleFocusItem::kGridReplay, s);
        }
      const int back = 50;
      buttons(controls, TitleFocusItem::kButton, &back, 1);
      break;
    }
    case kTitleStory: {
      // The clear table counts stages from 1 while the items hold nodes from 0: stage 1 becomes
      // node 0. Stages whose entry is zero are left out.
      for (int t = 1; t <= kStoryStages; ++t)
        if (g_ClearAdventureStage[t] != 0) add(TitleFocusItem::kStoryNode, t - 1);
      const int back = 48;
      buttons(controls, TitleFocusItem::kButton, &back, 1);
      break;
    }
    case kTitleVersus: {
      for (int i = 0; i < kVersusPuzzles; ++i)
        if (VersusPuzzleAllowed(g_SelectStage, i, g_GetGame)) add(TitleFocusItem::kVersusIcon, i);
      const int order[] = {52, 51};
      buttons(controls, TitleFocusItem::kButton, order, 2);
      break;
    }
    default: break;
  }
  return n;
}

// The rectangle is to be used when this returns true; controls, icons and badges may have none.
bool CTitle::FocusRect(const TitleFocusItem& item, int* x, int* y, int* w, int* h) const {
  switch (item.kind) {
    case TitleFocusItem::kButton: return ControlRect(controls, item.value, x, y, w, h);
    case TitleFocusItem::kOverlay: return ControlRect(overlay, item.value, x, y, w, h);
    case TitleFocusItem::kGridStage: {
      // Where the grid draws and taps its cells.
      const int col = (item.value - 1) % kGridColumns, row = (item.value - 1) / kGridColumns;
      const int left = g_bLandsCape ? kGridLeftLandscape : kGridLeftPortrait, top = g_bLandsCape ? 130 : 296;
      // Before scroll area 49 exists the grid counts as unscrolled. Stages start at 1, hence the
      // item.value - 1 above: stage 1 is column 0 of row 0. The frame is inset by 6 on each side,
      // which takes 12 off the width and height.
      const float scroll = controls.GetSlotIndex(49) >= 0 ? controls.GetSlingPos(49, kUIAxisY) : 0;
      *x = left + kGridCellW * col + 6, *y = top + static_cast<int>(scroll) + kGridCellH * row + 6;
      *w = kGridCellW - 12, *h = kGridCellH - 12;
      return true;
    }
    case TitleFocusItem::kGridReplay: return StageReplayBadge(item.value, x, y, w, h);
    case TitleFocusItem::kStoryNode:
      *x = StoryNodeX(item.value, APP_WC) - kStoryNodeBox / 2;
      *y = StoryNodeY(item.value, StoryScroll()) - kStoryNodeBox / 2;
      *w = *h = kStoryNodeBox;
      return true;
    case TitleFocusItem::kVersusIcon:
      // The icon boxes the taps use.
      return VersusIconBox(item.value, g_bLandsCape, x, y, w, h);
    case TitleFocusItem::kPartner: return PartnerBox(item.value, g_bLandsCape, x, y, w, h);
    case TitleFocusItem::kOffer: OfferBox(item.value, x, y, w, h); return true;
  }
  return false;
}

// Controls go through SendMess as a click, so keys and taps share one handler. The other kinds
// call their action directly, and this method plays no sound for them.
void CTitle::PressFocusItem(const TitleFocusItem& item) {
  switch (item.kind) {
    case TitleFocusItem::kButton:
    case TitleFocusItem::kOverlay:
      if (g_Sound) g_Sound->Play(1, false);
      SendMess(kMsgControl, item.value, kUIEventClicked, 0);
      break;
    case TitleFocusItem::kGridStage: SelectStageModeStage(item.value); break;
    case TitleFocusItem::kGridReplay: WatchStageReplay(item.value); break;
    // Turns the 0-based node back into its 1-based stage.
    case TitleFocusItem::kStoryNode: SelectStoryStage(item.value + 1); break;
    case TitleFocusItem::kVersusIcon: PickVersusPuzzle(item.value); break;
    case TitleFocusItem::kPartner: PickPartner(item.value); break;
    case TitleFocusItem::kOffer: PickOffer(item.value); break;
  }
}

void CTitle::ShowFocusItem(const TitleFocusItem& item) {
  if ((item.kind == TitleFocusItem::kGridStage || item.kind == TitleFocusItem::kGridReplay) &&
      controls.GetSlotIndex(49) >= 0) {
    // Keep the focused row inside the grid's clip.
    int x, y, w, h, ax, ay, aw, ah;
    FocusRect(item, &x, &y, &w, &h);
    if (g_bLandsCape) ax = APP_WC - 300, ay = 100, aw = 600, ah = APP_HEIGHT - 130;
    else ax = 70, ay = 296, aw = APP_WIDTH - 140, ah = 710;
    // The scroll position is zero at the top and negative further down. In portrait the clip runs
    // from 296 to 1006: a row at y 250 raises the scroll by 52 and lands at 302, while a row
    // ending at 1040 lowers it by 40 and then ends at 1000.
    float s = controls.GetSlingPos(49, kUIAxisY);
    if (y < ay) s += ay - y + 6;
    else if (y + h > ay + ah) s -= y + h - (ay + ah) + 6;
    const float maxScroll = g_bLandsCape ? kGridScrollMaxLandscape : kGridScrollMaxPortrait;
    // The margin of 6 could push the first or last row past the end of the scroll range, so the
    // result is clamped.
    s = s > 0 ? 0 : s < -maxScroll ? -maxScroll : s;
    controls.SetSlingPos(49, kUIAxisY, s);
  } else if (item.kind == TitleFocusItem::kStoryNode) {
    const int y = StoryNodeY(item.value, StoryScroll());
    // y is the node's centre. Nodes at least one box from the top and bottom edges leave the map
    // still; for others the map jumps to the start position for that stage.
    if (y < kStoryNodeBox || y > APP_HEIGHT - kStoryNodeBox)
      controls.SetSlingPos(47, kUIAxisY, StoryScrollStart(item.value + 1, APP_HC, g_bLandsCape));
  }
}

void CTitle::SyncFocus() {
  // The scene keeps its focus under a window, so closing one comes back to
  // the button that opened it; a window's focus starts afresh each time.
  const int owner = FocusOwner();
  if (owner >= kFocusScene) {
    // Forgetting the window here makes opening the same one again count as a change, which resets
    // its focus.
    overlayOwner = kFocusNobody;
    overlayFocus.Reset();
    // Opening the exit dialog over the main menu moves the owner from 12 to 4, but sceneOwner
    // stays 12, so closing it finds no change and keeps the focus. Sliding on to the stage menu
    // gives 14, which does reset it.
    if (owner != sceneOwner) {
      sceneOwner = owner;
      sceneFocus.Reset();
    }
  } else if (owner != overlayOwner) {
    overlayOwner = owner;
    overlayFocus.Reset();
  }
}

bool CTitle::KeyDown(const char* name) {
  // FocusOwner ranks the mission popup above the dialogs, so the popup layer is asked first to get
  // the keys when both are open.
  if (g_PopupCtrl && g_PopupCtrl->isPopCtrl()) return g_PopupCtrl->KeyDown(name);
  // The state may have changed since the last frame's sync; without this, the key could act on an
  // index from the previous owner's list.
  SyncFocus();
  const int owner = FocusOwner();
  CKeyFocus& keyFocus = owner >= kFocusScene ? sceneFocus : overlayFocus;
  switch (owner) {
    case kFocusNobody: return false;
    case kFocusMission: return g_MainGameUICtrl->KeyDown(name);
    case kFocusDialogs: return dialogs.KeyDown(name);
    case kFocusOptions: return g_OptionCtrl->KeyDown(name);
    case kFocusShop: return g_ShopCtrl && g_ShopCtrl->KeyDown(name);
    default: break;
  }
  TitleFocusItem items[kMaxItems];
  const int n = FocusItems(items, kMaxItems);
  // The map and the grid open their focus on the stage last played, not on
  // their first stage.
  if (keyFocus.index < 0 && FocusKeyOf(name) != kFocusKeyNone &&
      (owner == kFocusScene + kTitleStory || owner == kFocusScene + kTitleStageList)) {
    const bool story = owner == kFocusScene + kTitleStory;
    // Without a file manager, stage 1 is looked for.
    const int last = g_FileManager ? g_FileManager->GetLastPlayStage(story ? 1 : 2, story ? 0 : stagePuzzle) : 1;
    // Node values are raised by one to compare as stages, and buttons are skipped because their
    // value is a control id. If nothing matches, the index stays negative and Handle deals with
    // the key as in other scenes.
    for (int i = 0; i < n; ++i)
      if (items[i].kind != TitleFocusItem::kButton && (story ? items[i].value + 1 : items[i].value) == last)
        keyFocus.index = i;
    // The first direction key just reveals the focus and is used up by that. A press goes on to
    // Handle with the index already set.
    if (keyFocus.index >= 0 && FocusKeyOf(name) != kFocusKeyPress) {
      ShowFocusItem(items[keyFocus.index]);
      return true;
    }
  }
  int at = -1;
  const FocusKey k = keyFocus.Handle(name, n, &at);
  if (k == kFocusKeyNone) return false;
  // A press acts on the item reported in `at`; other focus keys bring the item now in focus into
  // view.
  if (k == kFocusKeyPress) PressFocusItem(items[at]);
  else ShowFocusItem(items[keyFocus.index]);
  return true;
}

void CTitle::DrawKeyFocus() {
  // The owner that drew last is the one on top; the popup layer, the
  // options and the shop draw their own frames.
  const int owner = FocusOwner();
  if (!g_Grp || (g_PopupCtrl && g_PopupCtrl->isPopCtrl())) return;
  // If the owner changed after the last SyncFocus, the stored index belongs to another list, so no
  // frame is drawn until the two agree again.
  if (owner != (owner >= kFocusScene ? sceneOwner : overlayOwner)) return;
  const CKeyFocus& keyFocus = owner >= kFocusScene ? sceneFocus : overlayFocus;
  switch (owner) {
    case kFocusNobody:
    case kFocusDialogs:
    case kFocusOptions:
    case kFocusShop: return;
    case kFocusMission: g_MainGameUICtrl->DrawKeyFocus(); return;
    default: break;
  }
  TitleFocusItem items[kMaxItems];
  const int n = FocusItems(items, kMaxItems);
  const int at = keyFocus.Current(n);
  int x, y, w, h;
  // An item may have no rectangle at the moment; the frame is then left out, since x, y, w and h
  // would not be set.
  if (at >= 0 && FocusRect(items[at], &x, &y, &w, &h)) DrawFocusFrame(x, y, w, h);
}

namespace {
#if defined(__EMSCRIPTEN__) || defined(__ANDROID__)
// On these hosts two-player play in portrait waits until a named key event or SetKeysAtHand turns
// this on.
bool keysAtHand = false;
#else
bool keysAtHand = true;
#endif
}  // namespace

bool KeysAtHand() { return keysAtHand; }
void SetKeysAtHand(bool on) { keysAtHand = on; }

void TitleKeyEvent(const char* name, bool down) {
  // Comes before the title is looked up, so releases count as well as presses, and so do keys that
  // arrive while no title is running.
  if (name) keysAtHand = true;
  CTitle* t = Current();
  // Player 2 is offered the key first; if it is not theirs, its name passes through
  // TwoPlayerMenuKey and steers the shared focus. Releases do nothing here.
  if (t && down && !t->SecondPlayerKey(name)) t->KeyDown(TwoPlayerMenuKey(name));
}
