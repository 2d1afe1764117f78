// Partner choice (title state 1), the story map (states 16 to 18) with its
// nodes, stars, partner figure and effects, the choice of a story stage and
// the new-puzzle offer that opens a chapter.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "util/frame_values.h"
#include "match/game_main_ui.h"
#include "match/match_globals.h"
#include "match/match_setup.h"
#include "match/puzzle_data_ctrl.h"
#include "media/font.h"
#include "media/graphics.h"
#include "media/sound.h"
#include "media/sheets.h"
#include "puzzles/registry.h"
#include "save/file_manager.h"
#include "title/title.h"
#include "title/title_globals.h"
#include "title/title_rules.h"
#include "util/util.h"

namespace {
constexpr int kOfferSteps = 10;
constexpr int kOfferInPlace = 1000;
constexpr int kMapEffectFrames = 40;

// Centre of partner p's card: the centre of its touch box.
void PartnerCard(int p, float* x, float* y) {
  int left = 0, top = 0, w = 0, h = 0;
  PartnerBox(p, g_bLandsCape, &left, &top, &w, &h);
  *x = left + w / 2.0f;
  *y = top + h / 2.0f;
}

// The welcome the partner screen opens with: one line on the screen, the
// whole text behind its "?" button.
constexpr int kPartnerMore = 81;
constexpr int kPartnerMoreFrame = 83;
constexpr int kTintWhite = 0x111;  // colour program: add c to every channel
const char kPartnerLine[] = "Pick a partner: its puzzle opens first.";
const char* const kWelcomeText[] = {"Welcome!<R>Please select a character!",
                                    "The Puzzle that your chosen character in possession,",
                                    "activate first.", "so please choose carefully!"};

// Where the line sits: under the cards (in portrait above GO).
void PartnerLineAt(float* x, float* y) {
  *x = static_cast<float>(APP_WC);
  *y = g_bLandsCape ? APP_HC + 170.0f : APP_HC + 236.0f;
}

// Left edge of offer icon j's box (of m offers).
int OfferLeft(int j, int m) { return APP_WC - 60 * m + 120 * j + 10; }
}  // namespace

// ---- Partner choice -------------------------------------------------------------

void CTitle::CreatePartnerButton() {
  const float x = APP_WC + (g_bLandsCape ? 480 : 0), y = APP_HC + (g_bLandsCape ? 260 : 300);
  controls.Create(kUIKindButton, 53, x, y, 0, 0);
  controls.SetImage(53, kSheetPop, 49);
  float lx, ly;
  PartnerLineAt(&lx, &ly);
  controls.Create(kUIKindButton, kPartnerMore, lx + (g_bLandsCape ? 300 : 292), ly - 9, 0, 0);
  controls.SetImage(kPartnerMore, kSheetPop, kPartnerMoreFrame);
}

void CTitle::OpenWelcomeText() {
  // Stacked, so the last one opens first.
  // Read again on request, they leave the partner the player has picked.
  for (int i = 3; i >= 0; --i) dialogs.OpenSpeech(1, kWelcomeText[i]);
}

void CTitle::ProcSelectPartner() {
  if (timer < 1 << 20) ++timer;
  if (timer == kPartnerInFrames - 1) {
    CreatePartnerButton();
    controls.SetEnable(53, false);
    // The first partner stands picked, so GO is lit from the start: one
    // line and one highlighted button, no boxes to tap through.
    if (partnerChoice == -1) partnerChoice = 0;
  }
  if (timer < kPartnerInFrames) return;
  // SetEnable also resets the press, so only on a change.
  const bool want = partnerChoice != -1;
  if (controls.GetEnable(53) != want) controls.SetEnable(53, want);
  if (timer % 10 == 0) subTimer = subTimer >= 10 ? 0 : subTimer + 1;
}

void CTitle::PickPartner(int p) {
  if (p < 0 || p >= kPartners) return;
  if (!IsPuzzleAvailable(p + 1)) {
    // The partner's puzzle would be the only one unlocked, leaving story
    // and versus with nothing playable: refused until its engine lands.
    notice = "This puzzle is coming soon";
    noticeTimer = FIXFRAME * 2;
    return;
  }
  partnerChoice = p;
  subTimer = 0;
  if (g_Sound) g_Sound->Play(1, false);
}

void CTitle::CommitPartner() {
  if (partnerChoice < 0 || partnerChoice >= kPartners) return;
  g_UserSelectPuzzleIdx = partnerChoice;
  if (g_Grp) {
    char name[16];
    std::snprintf(name, sizeof name, "chara%d", partnerChoice + 1);
    if (g_Image[9]) g_Grp->UnloadImage(g_Image[9]);
    g_Image[9] = g_Grp->LoadImage(name);
  }
  ChoosePartner(partnerChoice);
  controls.Destroy(53);
  controls.Destroy(81);
  CreateMainMenuButton();
  SetState(kTitleMenu);
}

void CTitle::DrawSelectPartner(float dx) {
  if (!g_Grp) return;
  if (timer < kPartnerInFrames) dx += (kPartnerInFrames - timer) * APP_WIDTH / float(kPartnerInFrames);
  g_Grp->SpriteBlt(kSheetHome, 31, APP_WC + dx, g_bLandsCape ? 110 : 130, 0);
  for (int p = 0; p < kPartners; ++p) {
    float x, y;
    PartnerCard(p, &x, &y);
    x += dx;
    const bool picked = p == partnerChoice;
    // The picked card bobs with the blink counter.
    const float lift = picked ? std::fabs(5.0f - subTimer) - 5.0f : 0;
    g_Grp->SpriteBlt(kSheetHome, picked ? 33 : 32, x, y + lift, 0);
    g_Grp->SpriteBlt3(kSheetSelect, p + 1, x, y - 28 + lift, 0.9f, 0.9f);
    g_Grp->SpriteBlt(kSheetTitleParts, 12 + p, x, y + 100 + lift, 0);
    // In the card's top corner: on the plate it would cover the puzzle's name.
    if (!IsPuzzleAvailable(p + 1)) g_Grp->SpriteBlt(kSheetHome, 34, x + 82, y - 112 + lift, 0);
  }
  if (timer >= kPartnerInFrames - 1) {
    float lx, ly;
    PartnerLineAt(&lx, &ly);
    if (g_Font) {
      g_Font->SetSize(26);
      g_Font->DrawText(kPartnerLine, lx + dx, ly, 1, 70, 50, 110, 255);
    }
    // GO glows once a partner is picked: the one thing left to press.
    if (partnerChoice != -1) {
      const Point2D go = controls.GetPos(53);
      const float pulse = 1.14f + 0.05f * std::sin(timer * 0.15f);
      g_Grp->SpriteBlt3(kSheetPop, 49, go.x + dx, go.y, pulse, pulse, 150, kTintWhite, 255, 0);
    }
    controls.Draw();
  }
}

// ---- Story map -------------------------------------------------------------------

float CTitle::StoryScroll() const { return controls.GetSlingPos(47, kUIAxisY); }

void CTitle::EnterStoryMode() {
  menuMode = 1;
  CrateStoryModeScroll();
  offerShown = offerMoving = false;
  offerCount = 0;
  // The story file is read again each time the map opens.
  g_TitleLoadedMap = 0;
  EnsureMap(kMapStory);
}

void CTitle::CrateStoryModeScroll() {
  const float maxScroll = g_bLandsCape ? kStoryScrollMaxLandscape : kStoryScrollMaxPortrait;
  const int last = g_FileManager ? g_FileManager->GetLastPlayStage(1, 0) : 1;
  // The back button first, so it sees a touch before the map does.
  controls.Create(kUIKindButton, 48, APP_WC + (g_bLandsCape ? 580 : 280),
                  APP_HC + (g_bLandsCape ? -200 : -480), 0, 0);
  controls.SetImage(48, kSheetPop, 65);
  const bool fresh = controls.GetSlotIndex(47) < 0;
  const float keep = fresh ? 0 : StoryScroll();
  controls.Create(kUIKindSling, 47, 0, 0, APP_WIDTH, APP_HEIGHT);
  controls.SetSlingDir(47, kUIAxisY);
  controls.SetSlingMin(47, kUIAxisY, 0);
  controls.SetSlingMax(47, kUIAxisY, maxScroll);
  controls.SetSlingAccelSpeed(47, 20);
  float start = fresh ? StoryScrollStart(last, APP_HC, g_bLandsCape) : keep;
  if (start < -maxScroll) start = -maxScroll;
  controls.SetSlingPos(47, kUIAxisY, start);
}

void CTitle::DestroyStoryModeScroll() {
  controls.Destroy(47);
  controls.Destroy(48);
}

void CTitle::ProcSelectStoryMode() {
  if (timer < kSceneWait) {
    ++timer;
    return;
  }
  if (++anim[5] >= kSlideSteps) {
    anim[5] = kSlideSteps;
    SetState(kTitleStory);
  }
}

void CTitle::ProcStoryMode() {
  ++timer;
  if (timer % 40 == 0) CreateMapEffect();
  ProcessMapEffect();
  if (offerShown) ProcPuzzleOffer();
}

void CTitle::ProcBackStoryMode() {
  ProcessMapEffect();
  if (--anim[5] > 0) return;
  anim[5] = 0;
  DestroyStoryModeScroll();
  menuMode = 0;
  CreateMainMenuButton();
  SetState(kTitleMenu);
}

void CTitle::CreateMapEffect() {
  const float scroll = StoryScroll();
  for (_MAPEFFECT& e : mapEffect) {
    if (e.frame >= 0) continue;
    e.frame = 0;
    e.kind = 9 + rand() % 8;
    e.x = static_cast<float>(APP_WC - 300 + rand() % 600);
    e.y = static_cast<float>(rand() % (APP_HEIGHT > 0 ? APP_HEIGHT : 1)) - scroll;
    return;
  }
}

void CTitle::ProcessMapEffect() {
  for (_MAPEFFECT& e : mapEffect)
    if (e.frame >= 0 && ++e.frame >= kMapEffectFrames) e.frame = -1;
}

void CTitle::DrawMapEffect(float scroll, float dy) {
  for (const _MAPEFFECT& e : mapEffect) {
    if (e.frame < 0) continue;
    const float k = static_cast<float>(e.frame) / kMapEffectFrames;
    g_Grp->SpriteBlt3(kSheetStoryObj, e.kind, e.x, e.y + scroll + dy, 0.4f + k, 0.4f + k,
                      static_cast<int>(220 * (1 - k)), 0, 0, 0);
  }
}

void CTitle::DrawStoryObject(float scroll, float dy) {
  // Decorations every 320 map pixels, alternating sides of the path.
  const int top = static_cast<int>(-(scroll + dy)) - 300;
  const int first = top > 0 ? top / 320 : 0;
  for (int j = first; j < first + APP_HEIGHT / 320 + 4; ++j) {
    const float y = j * 320.0f + scroll + dy;
    const int frameNo = (j * 5) % 8;
    const int side = j % 2 ? 1 : -1;
    const int off = (g_bLandsCape ? 420 : 300) + (j * 53) % 60;
    g_Grp->SpriteBlt(kSheetStoryObj, frameNo, APP_WC + side * off, y, 0);
  }
}

void CTitle::DrawStoryScene(float dy) {
  const float scroll = StoryScroll();
  // While the map slides in or out it covers only the part of the screen it
  // has reached; its repeating background would otherwise hide the menu.
  const bool sliding = dy > 0.5f;
  if (sliding) g_Grp->SetClip(0, static_cast<int>(dy), APP_WIDTH, APP_HEIGHT - static_cast<int>(dy));
  // The background repeats; its first tile starts at the map top.
  if (storyBg) {
    const float base = scroll + dy;
    int k = static_cast<int>(std::floor(-base / kStoryBgRepeat));
    for (float y = base + k * kStoryBgRepeat; y < APP_HEIGHT; y += kStoryBgRepeat)
      g_Grp->DrawImage(storyBg, APP_WC, y, 0, 1);
  } else {
    g_Grp->FillRect(0, static_cast<int>(dy), APP_WIDTH, APP_HEIGHT, 120, 200, 150, 255);
  }
  DrawStoryObject(scroll, dy);

  // Path dots, then the nodes over them.
  for (int i = 0; i + 1 < kStoryDrawnStages; ++i) {
    const float y0 = StoryNodeY(i, scroll) + dy;
    if (y0 < -120 || y0 - kStoryNodeStep > APP_HEIGHT + 120) continue;
    const float x0 = StoryNodeX(i, APP_WC), x1 = StoryNodeX(i + 1, APP_WC);
    for (int d = 1; d <= 2; ++d)
      g_Grp->SpriteBlt(kSheetStoryObj, 8, x0 + (x1 - x0) * d / 3, y0 - kStoryNodeStep * d / 3.0f, 0);
  }
  const bool blink = !g_Util || g_Util->GetDelay(2, 15, false) == 0;
  for (int i = 0; i < kStoryDrawnStages; ++i) {
    const float y = StoryNodeY(i, scroll) + dy;
    if (y < -80 || y > APP_HEIGHT + 80) continue;
    const float x = StoryNodeX(i, APP_WC);
    int st = i < kStoryStages ? g_ClearAdventureStage[i + 1] : 0;
    if (st > kMaxStageState) st = kMaxStageState;
    if (st == 0) {
      g_Grp->SpriteBlt(kSheetHome, 46, x, y, 0);
    } else if (st == 1) {
      g_Grp->SpriteBlt2(kSheetHome, 47, x, y, blink ? 255 : 150, 0, 0, 0);
    } else {
      for (int f = 47; f <= 47 + st - 2; ++f) g_Grp->SpriteBlt(kSheetHome, f, x, y, 0);
    }
    g_Grp->DrawImageNumber(5, i + 1, x + 18, y - 20, 1);
  }
  const int last = g_FileManager ? g_FileManager->GetLastPlayStage(1, 0) : 0;
  if (last >= 1 && g_SelectPlayer >= 0 && g_SelectPlayer < kPartners)
    g_Grp->SpriteBlt(kSheetHome, 61 + g_SelectPlayer, StoryNodeX(last - 1, APP_WC),
                     StoryNodeY(last - 1, scroll) + dy, 0);
  DrawMapEffect(scroll, dy);
  if (sliding) g_Grp->EndClip();
  // The header keeps to the top-left corner, smaller than on the other
  // menus: centred it would hide nodes of the first screen, whose path
  // zigzags across the middle. Left of the path nothing starts under it.
  const float headK = g_bLandsCape ? 0.8f : 0.7f;
  g_Grp->SpriteBlt3(kSheetHome, 27, g_bLandsCape ? 190.0f : 165.0f, 60 + dy, headK, headK);
  if (state == kTitleStory) controls.Draw();
}

void CTitle::DrawStoryMode(float dy) {
  if (!g_Grp) return;
  DrawStoryScene(dy);
}

void CTitle::SelectStoryStage(int t) {
  if (t < 1 || t > kStoryStages) return;
  if (g_ClearAdventureStage[t] == 0) {
    // Locked entries answer alike in every menu.
    ShowNotice("This stage is locked");
    return;
  }
  // The map is a scroll area, not buttons: the click is played here.
  if (g_Sound) g_Sound->Play(1, false);
  const StoryPick pick = PickStoryStage(t);
  if (pick.kind == kStoryPickOffer) {
    OpenPuzzleOffer();
    return;
  }
  if (pick.kind != kStoryPickStage) return;
  if (!EnsureMap(kMapStory) || pick.selectStage > g_LoadMapCnt) {
    notice = "This stage is not available";
    noticeTimer = FIXFRAME * 2;
    return;
  }
  const _STAGEDATA& rec = g_LoadMapData[pick.selectStage - 1];
  if (!IsPuzzleAvailable(rec.puzzleType)) {
    notice = "This puzzle is coming soon";
    noticeTimer = FIXFRAME * 2;
    return;
  }
  g_SelectGameMode = kModeStory;
  g_SelectStage = pick.selectStage;
  g_ShowStoryStage = pick.showStage;
  if (g_MainGameUICtrl && g_PuzzleDataCtrl) {
    g_PuzzleDataCtrl->FreePuzzleData(&g_MainGameUICtrl->stage);
    g_PuzzleDataCtrl->CopyData(&g_MainGameUICtrl->stage, &rec);
  }
  g_SelectGameType = rec.puzzleType;
  // The match rules' mission popup, with its tip pages and star times, over
  // the map: its start button starts the match, its close button closes it.
  if (g_MainGameUICtrl) g_MainGameUICtrl->Create(kWindowMission, 0);
}

bool CTitle::MissionWindowOpen() const {
  return state == kTitleStory && g_MainGameUICtrl && g_MainGameUICtrl->isWindow();
}

void CTitle::CloseMissionWindow() {
  if (g_MainGameUICtrl) g_MainGameUICtrl->Destroy();
}

void CTitle::StartStoryStage() {
  if (g_SelectGameMode != kModeStory || g_SelectStage < 1) return;
  CloseMissionWindow();
  // The missions were shown over the map: the match starts at its ready.
  g_PassShowMission = 1;
  NextMusicVariant();
  StartMatch(StorySetup(g_ShowStoryStage, g_StoryModePuzzleSet, LoadedStages()));
}

// ---- New-puzzle offer -------------------------------------------------------------

void CTitle::OpenPuzzleOffer() {
  offerCount = 0;
  // The rule sets story play offers and the player lacks, as many as the
  // offer has cards for.
  constexpr int kCards = static_cast<int>(sizeof offerList / sizeof offerList[0]);
  int offered[kGetGameSize];
  const int n = RuleSetsOffered(kModeStory, offered, kGetGameSize);
  for (int i = 0; i < n && offerCount < kCards; ++i)
    if (offered[i] < kGetGameSize && !g_GetGame[offered[i]]) offerList[offerCount++] = offered[i];
  if (offerCount == 0) return;  // every puzzle is already unlocked
  offerShown = true;
  offerAnim = APP_WIDTH;
  offerPicked = -1;
  offerMoving = false;
  offerStep = 0;
  dialogs.OpenSpeech(1, "Congratulations! Now you can<R>enjoy a new puzzle!",
                     5 + (g_SelectPlayer >= 0 && g_SelectPlayer < kPartners ? g_SelectPlayer : 0));
}

void CTitle::ProcPuzzleOffer() {
  if (offerAnim != kOfferInPlace) {
    offerAnim -= 40;
    if (offerAnim <= 0) offerAnim = kOfferInPlace;
  }
  if (!offerMoving || ++offerStep < kOfferSteps) return;
  offerMoving = false;
  offerShown = false;
  if (offerPicked < 0 || offerPicked >= offerCount) return;
  const int type = offerList[offerPicked];
  UnlockStoryPuzzle(type);
  // Through the match rules, so each one completes at its goal with its
  // banner and save.
  if (g_MainGameUICtrl)
    for (int a = 14; a <= 17; ++a) g_MainGameUICtrl->AchieveSet(a);
  SaveRecord(kRecordItems);
}

int CTitle::OfferTouch(int x, int y) {
  for (int j = 0; j < offerCount; ++j) {
    int left, top, w, h;
    OfferBox(j, &left, &top, &w, &h);
    if (x > left && x < left + w && y > top && y < top + h) return PickOffer(j);
  }
  return 0;
}

void CTitle::OfferBox(int j, int* left, int* top, int* w, int* h) const {
  *left = OfferLeft(j, offerCount), *top = APP_HC - 14, *w = *h = 98;
}

int CTitle::PickOffer(int j) {
  if (offerAnim != kOfferInPlace || offerMoving || j < 0 || j >= offerCount) return 0;
  if (!IsPuzzleAvailable(offerList[j])) {
    notice = "This puzzle is coming soon";
    noticeTimer = FIXFRAME * 2;
    return 1;
  }
  offerPicked = j;
  offerMoving = true;
  offerStep = 0;
  if (g_Sound) g_Sound->Play(1, false);
  return 1;
}

void CTitle::DrawPuzzleOffer() {
  if (!g_Grp) return;
  const float off = offerAnim == kOfferInPlace ? 0 : static_cast<float>(offerAnim);
  g_Grp->FillRectAlpha(0, 0, APP_WIDTH, APP_HEIGHT, 0, 0, 0, 120);
  g_Grp->SpriteBlt(kSheetPvp, 1, APP_WC + off, APP_HC + 35, 0);
  g_Grp->SpriteBlt(kSheetPvp, 15, APP_WC + off, APP_HC - 95, 0);
  for (int j = 0; j < offerCount; ++j) {
    // Icons are drawn centred on their touch boxes.
    float x = OfferLeft(j, offerCount) + 49.0f + off, y = APP_HC + 35.0f;
    float scale = 1;
    if (j == offerPicked && offerMoving) {
      // Flies to the top of the screen, shrinking to 0.8.
      const float k = static_cast<float>(offerStep) / kOfferSteps;
      x += (APP_WC - x) * k;
      y += ((g_bLandsCape ? 120.0f : 200.0f) - y) * k;
      scale = 1 - 0.02f * offerStep;
      if (scale < 0.8f) scale = 0.8f;
    }
    const bool on = IsPuzzleAvailable(offerList[j]);
    g_Grp->SpriteBlt3(kSheetPzIcon, offerList[j] - 1, x, y, scale, scale, on ? 255 : 255, on ? 0 : 0x1000, 0,
                      0);
  }
}
