// The match display of CGameMainUI, drawn around the boards every frame:
// the background with its drifting and popping decorations, board frames and
// grid overlays, portraits, item counters, the mission boards, score and
// play clock, the attack gauge and damage icons, the effects on top, the
// block sheets per skin and the user panel of the menus.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "util/frame_values.h"
#include "match/match_globals.h"
#include "match/game_main_ui.h"
#include "media/font.h"
#include "media/graphics.h"
#include "media/sheets.h"
#include "puzzles/registry.h"
#include "ui/tip_page.h"
#include "util/util.h"

namespace {

constexpr int kBarLength = 122;
constexpr int kGaugeHeight = 522;
constexpr int kGaugeFullAttack = 20;
constexpr int kPopFrames = 60;

void Text(const char* text, float x, float y, int size, int r, int g, int b, int align = 1,
          int alpha = 255) {
  if (!g_Font || !text || !text[0]) return;
  g_Font->SetSize(size);
  g_Font->DrawText(text, x, y, align, r, g, b, alpha);
}

int Delay(int count, int step) { return g_Util ? g_Util->GetDelay(count, step, false) : 0; }

// The decorations draw their own random numbers: taking them from rand()
// would make the pieces of a seeded run depend on how often it is drawn.
uint32_t decoSeed = 12345;
int DecoRand() {
  decoSeed = decoSeed * 1103515245u + 12345u;
  return static_cast<int>((decoSeed >> 16) & 0x7FFF);
}

// A panel behind display elements: a soft shadow under a translucent plate.
void Plate(int x, int y, int w, int h) {
  g_Grp->FillRectAlpha(x + 3, y + 4, w, h, 20, 10, 40, 70);
  g_Grp->FillRectAlpha(x, y, w, h, 40, 30, 80, 150);
  g_Grp->FillRectAlpha(x, y, w, 3, 255, 255, 255, 60);
}

// One line describing mission slot `slot` of `s`, empty for an empty slot.
void MissionText(const _STAGEDATA& s, int slot, char* out, int size) {
  const int a = s.missionA[slot], b = s.missionB[slot];
  const PuzzleRuleSet* rules = FindRuleSet(s.puzzleType);
  const char* unit = rules && rules->clearUnit ? rules->clearUnit : "block";
  const char* times = b == 1 ? "time" : "times";
  switch (s.missionKind[slot]) {
    case 1:
      snprintf(out, size, "Clear %d %s%s at once, %d %s", a, unit, a == 1 ? "" : "s", b, times);
      break;
    case 2: snprintf(out, size, "Reach %d points", a); break;
    case 3: snprintf(out, size, "Make a %d-combo %d %s", a, b, times); break;
    case 4: snprintf(out, size, "Clear %d blocks of this colour", b); break;
    case 6: snprintf(out, size, "Beat your opponent"); break;
    case 7: snprintf(out, size, "Clear %d special blocks", a); break;
    case 8: snprintf(out, size, "Spin %d rows last, %d times", a, b); break;
    case 10: snprintf(out, size, "Clear %d viruses", a); break;
    case 12: snprintf(out, size, "Reach the final level"); break;
    default: out[0] = 0; break;
  }
}

constexpr float kCountDigitAdvance = 36;  // one digit of number image 1 at scale 1

int DigitCount(int v) {
  int n = 1;
  for (v = v < 0 ? -v : v; v >= 10; v /= 10) ++n;
  return n;
}

// Cell size of a rule set's block sheet.
int CellSize(int puzzleType) {
  const PuzzleRuleSet* r = FindRuleSet(puzzleType);
  return r ? r->cellSize : 40;
}

// Whether the player's board is a wide one that pushes the opponent aside.
bool PlayerBoardWide() {
  const PuzzleRuleSet* r = FindRuleSet(g_PuzzleIdx[0]);
  return r && r->wideBoard;
}

// The counter of an item the display shows, -1 for none.
int ItemCount(int item) {
  switch (item) {
    case kRuleItemPairs: return g_PuyoItemCnt;
    case kRuleItemHexa: return g_HexaItemCnt;
    case kRuleItemPieces: return g_EightItemCnt[1];
    case kRuleItemHammer: return g_EightItemCnt[2];
  }
  return -1;
}

}  // namespace

// ---------------------------------------------------------------------------
// Layout

bool CGameMainUI::WellRect(int puzzleType, int board, float* x, float* y, float* scale) {
  const bool land = g_bLandsCape;
  float s = 1, ox = 0, oy = 0;
  bool compact = false;
  // Side by side both boards keep the player's place; the view moves them.
  if (board == 1 && SideBySideBoards()) board = 0;
  if (board == 0) {
    if (land) s = 0.8f, ox = 320, oy = -94;
  } else if (board == 1) {
    // Beside a wide board the opponent is drawn small above it in portrait
    // (in landscape it keeps its usual place).
    compact = PlayerBoardWide() && !land;
    if (land) s = 0.48f, ox = 862, oy = -106;
    else if (compact) s = 0.25f, ox = 430, oy = -34;
    else s = 0.35f, ox = 412, oy = 468;
  } else {
    return false;
  }
  const PuzzleRuleSet* r = FindRuleSet(puzzleType);
  float wx = ox, wy = oy;
  if (!r || !r->wellRect || !r->wellRect(board, land, compact, &wx, &wy, &s)) return false;
  *x = wx, *y = wy, *scale = s;
  return true;
}

void CGameMainUI::DrawBar(int slot, int frame, float x, float y, int len, int h, float sx, float sy,
                          int alpha) {
  if (!g_Grp || len <= 0 || h <= 0) return;
  // The scaled crop grows around its own centre: shift it back so that it
  // starts at (x, y).
  g_Grp->SpriteBlt4(slot, frame, x + len * (sx - 1) / 2, y + h * (sy - 1) / 2, 0, 0, len, h, alpha, 0,
                    0, sx, sy);
}

// ---------------------------------------------------------------------------
// Side by side

namespace {

// Each board's landscape layout keeps to the left kSideWidth pixels of the
// screen: a column of panels, then the board with its queue and hold. That
// part is drawn at kSideScale into its half, under the pause row; the band
// below is left to the board's buttons.
constexpr float kSideWidth = 1010;
constexpr float kSideHeight = 720;
constexpr float kSideScale = 0.6f;
constexpr float kSideTop = 110;

// The panels in the layout's own pixels, before the view.
using SidePanel = CGameMainUI::SidePanel;
constexpr SidePanel kSideBoard = {"board", 262, 0, kSideWidth - 262, kSideHeight};
constexpr SidePanel kSideCounters = {"counters", 22, 16, 236, 150};
constexpr SidePanel kSideMission = {"mission", 22, 182, 236, 222};
constexpr SidePanel kSideGauge = {"gauge", 22, 414, 236, 48};
constexpr SidePanel kSideItems = {"items", 22, 472, 236, 64};
constexpr SidePanel kSidePortrait = {"portrait", 40, 548, 200, 164};
// The landscape places the shared drawing code uses for those panels.
constexpr float kScorePlateTop = 112, kVsPlateTop = 120, kItemsTop = 262;
constexpr float kGaugeIconStep = 36, kGaugeIconScale = 0.5f;

}  // namespace

bool CGameMainUI::SideView(int board, float* scale, float* dx, float* dy) {
  if (!SideBySideBoards() || (board != 0 && board != 1)) return false;
  const float half = APP_WIDTH / 2.0f;
  *scale = kSideScale;
  *dx = board * half + (half - kSideWidth * kSideScale) / 2;
  *dy = kSideTop;
  return true;
}

void CGameMainUI::BeginSideView(int board, float shiftY) {
  float s, dx, dy;
  if (g_Grp && SideView(board, &s, &dx, &dy)) g_Grp->SetView(s, dx, dy + shiftY * s);
}

void CGameMainUI::SideToLayout(int board, float x, float y, float* lx, float* ly) {
  float s, dx, dy;
  if (!SideView(board, &s, &dx, &dy)) s = 1, dx = dy = 0;
  *lx = (x - dx) / s;
  *ly = (y - dy) / s;
}

void CGameMainUI::EndSideView() {
  if (g_Grp && SideBySideBoards()) g_Grp->EndView();
}

int CGameMainUI::SideBySidePanels(int board, int type, SidePanel* out, int cap) {
  float s, dx, dy;
  if (!out || !SideView(board, &s, &dx, &dy)) return 0;
  const PuzzleRuleSet* r = FindRuleSet(type);
  const bool items = r && (r->items[0].item != kRuleItemNone || r->items[1].item != kRuleItemNone);
  const SidePanel all[] = {kSideBoard, kSideCounters, kSideMission, kSideGauge, kSideItems, kSidePortrait};
  int n = 0;
  for (const SidePanel& p : all) {
    if (n >= cap) break;
    if (&p == &all[4] && !items) continue;
    out[n++] = {p.name, p.x * s + dx, p.y * s + dy, p.w * s, p.h * s};
  }
  return n;
}

bool CGameMainUI::SideOrbEnds(int source, int target, int h, int* sx, int* sy, int* ex, int* ey) {
  float s0, x0, y0, s1, x1, y1;
  if (!SideView(source, &s0, &x0, &y0) || !SideView(target, &s1, &x1, &y1)) return false;
  // The top of the sender's attack bar, the first icon of the receiver's gauge.
  *sx = static_cast<int>((APP_WC - 210) * s0 + x0);
  *sy = static_cast<int>((APP_HC - h + 322) * s0 + y0);
  *ex = static_cast<int>((kSideGauge.x + 24) * s1 + x1);
  *ey = static_cast<int>((kSideGauge.y + kSideGauge.h / 2) * s1 + y1);
  return true;
}

void CGameMainUI::DrawSideBoard(int board, _GAMEVALUE* v, _GAMEVALUE* other) {
  const int type = g_PuzzleIdx[board];
  const PuzzleRuleSet* r = FindRuleSet(type);
  BeginSideView(board);
  float x, y, s;
  if (WellRect(type, board, &x, &y, &s)) {
    DrawFrameAt(r ? r->wellSheet : kSheetMain, 0, x, y, s);
    if (r && r->gridFrame >= 0) DrawFrameAt(kSheetGrid, r->gridFrame, x, y, s, 200);
  }
  DrawAttackBar(v, r && r->wideBoard);
  DrawSideGauge(board, v);
  // The partner beside the player's board, the opponent character beside
  // the other.
  if (engine::Sprite* face = g_Image[board == 0 ? kImagePartner : kImageOpponent]) {
    const float bob = board == 0 ? 3 * std::sin(backFrame * 0.06f) : 0;
    g_Grp->DrawImage3(face, kSidePortrait.x + kSidePortrait.w / 2, kSidePortrait.y + kSidePortrait.h / 2 + bob,
                      0.35f, 0.35f, 255, 0, 0, 0, 4);
  }
  EndSideView();
  // The shared panels keep their landscape places: each is drawn through
  // a view shifted down to its row of the column.
  BeginSideView(board, kSideCounters.y - kScorePlateTop);
  DrawScore(v);
  EndSideView();
  BeginSideView(board, kSideMission.y - kVsPlateTop);
  DrawVsMissionBoard(v, other, board);
  EndSideView();
  BeginSideView(board, kSideItems.y - kItemsTop);
  DrawItems(board);
  EndSideView();
}

void CGameMainUI::DrawSideGauge(int board, const _GAMEVALUE* v) {
  if (!v) return;
  const int pending = v->v[kGvDamagePending];
  if (pending <= 0 && gaugeState[board] == 0) return;
  Plate(static_cast<int>(kSideGauge.x), static_cast<int>(kSideGauge.y), static_cast<int>(kSideGauge.w),
        static_cast<int>(kSideGauge.h));
  int icons = pending > kGaugeMaxIcons ? 1 : pending;
  if (gaugeState[board] != 0) icons = gaugeTo[board] > icons ? gaugeTo[board] : icons;
  if (icons > kGaugeMaxIcons) icons = kGaugeMaxIcons;
  // The icons gather and spread along the gauge as they do on the usual
  // boards: their place there, as a step of the row, is kept.
  const float from = board == 0 ? 140.0f : PlayerBoardWide() ? 568.0f : 552.0f;
  const float step = board == 0 ? 72.0f : PlayerBoardWide() ? 0.26f * 72 : 0.35f * 72;
  const float left = kSideGauge.x + 24, cy = kSideGauge.y + kSideGauge.h / 2;
  for (int k = 0; k < icons && k < kGaugeIcons; ++k) {
    float at = (gaugeX[board][k] - from) / step;
    at = at < 0 ? 0 : at > kGaugeMaxIcons - 1 ? kGaugeMaxIcons - 1 : at;
    const float pulse = 1.0f + 0.06f * std::sin((backFrame + 7 * k) * 0.25f);
    g_Grp->SpriteBlt3(kSheetMain, 96, left + kGaugeIconStep * at, cy, kGaugeIconScale * pulse,
                      kGaugeIconScale * pulse, 255, 0, 0, 0);
  }
  if (pending > kGaugeMaxIcons) {
    Text("x", left + 18, cy + 10, 24, 255, 240, 200, 0);
    g_Grp->DrawImageNumber(1, pending, left + 36, cy - 12, 255, 0, 0, 0.5f, 0.5f, 0);
  }
}

// ---------------------------------------------------------------------------
// Block sheets

void CGameMainUI::LoadBlockImage(int puzzleType, int skin, bool reload, int board) {
  const PuzzleRuleSet* r = FindRuleSet(puzzleType);
  if (!r || !r->blockSheet || (board != 0 && board != 1)) return;
  (void)reload;  // the sheet is loaded afresh either way
  if (board == 1) skin = rand() % kSkinsPerPuzzle;
  if (skin < 0 || skin >= kSkinsPerPuzzle) skin = 0;
  const char* base = r->blockSheet;
  char name[32];
  if (skin == 0) snprintf(name, sizeof name, "%s", base);
  else snprintf(name, sizeof name, "%s_0%d", base, skin);
  // The second slot is a copy for the coloured clear flashes, so the colour
  // program they leave on their sprites never reaches the board's own cells.
  const int slot = BlockSheetSlot(puzzleType, board);
  if (g_Grp) {
    g_Grp->LoadSprite(slot, name, base);
    g_Grp->LoadSprite(slot + 1, name, base);
  }
}

// ---------------------------------------------------------------------------
// Background

void CGameMainUI::DrawBackGround() {
  if (!g_Grp) return;
  ++backFrame;
  const float W = static_cast<float>(APP_WIDTH), H = static_cast<float>(APP_HEIGHT);
  g_Grp->FillRect(0, 0, APP_WIDTH, APP_HEIGHT, 70, 80, 150, 255);
  if (engine::Sprite* back = g_Image[kImageBack]) {
    // Cover the whole screen: scale by the larger of the two ratios.
    const float sx = W / 720.0f, sy = H / 1280.0f;
    const float s = sx > sy ? sx : sy;
    g_Grp->DrawImage3(back, W / 2, H / 2, s, s, 255, 0, 0, 0, 4);
  }
  const float t = static_cast<float>(backFrame);
  // Drifting layers: clouds crossing, a glow breathing, blocks and balloons
  // rising slowly; each wraps around the screen.
  const float cloud1 = std::fmod(t * 0.35f, W + 240) - 120;
  const float cloud2 = W + 80 - std::fmod(t * 0.55f + W * 0.4f, W + 160);
  g_Grp->SpriteBlt3(kSheetBackObj, 0, cloud1, H * 0.16f, 1, 1, 150, 0, 0, 0);
  g_Grp->SpriteBlt3(kSheetBackObj, 1, cloud2, H * 0.46f, 1, 1, 120, 0, 0, 0);
  const float glow = 0.5f + 0.5f * std::sin(t * 0.03f);
  g_Grp->SpriteBlt3(kSheetBackObj, 7, W * 0.82f, H * 0.72f, 1.4f + 0.2f * glow, 1.4f + 0.2f * glow,
                    static_cast<int>(60 + 70 * glow), 0, 0, 0);
  const float rise1 = H + 60 - std::fmod(t * 0.4f, H + 120);
  const float rise2 = H + 60 - std::fmod(t * 0.6f + H * 0.5f, H + 120);
  // Faint, so the rising blocks never read as pieces in play.
  g_Grp->SpriteBlt3(kSheetBackObj, 5, W * 0.93f + 14 * std::sin(t * 0.02f), rise1, 0.8f, 0.8f, 70, 0, 0, 0);
  g_Grp->SpriteBlt3(kSheetBackObj, 9, W * 0.07f + 10 * std::sin(t * 0.025f), rise2, 1, 1, 170, 0, 0, 0);
  // Popping layers: each shows for a second at a random place, then waits
  // 200 to 380 frames before it shows again.
  static const int kPopping[] = {2, 3, 4, 6, 8, 10};
  for (int f : kPopping) {
    if (decoAge[f] == 0) {
      if (--decoWait[f] > 0) continue;
      decoAge[f] = 1;
      decoX[f] = static_cast<float>(DecoRand() % (APP_WIDTH > 80 ? APP_WIDTH - 80 : 1) + 40);
      decoY[f] = static_cast<float>(DecoRand() % (APP_HEIGHT > 160 ? APP_HEIGHT - 160 : 1) + 80);
    }
    const int age = decoAge[f];
    float s = age < 8 ? age * 0.15f : age < 12 ? 1.2f - (age - 8) * 0.05f : 1.0f;
    const int alpha = age > kPopFrames - 20 ? (kPopFrames - age) * 200 / 20 : 200;
    g_Grp->SpriteBlt3(kSheetBackObj, f, decoX[f], decoY[f] - age * 0.3f, s, s, alpha, 0, 0, 0);
    if (++decoAge[f] > kPopFrames) {
      decoAge[f] = 0;
      decoWait[f] = 200 + DecoRand() % 181;
    }
  }
}

// ---------------------------------------------------------------------------
// Mission boards

void CGameMainUI::DrawMissionSlot(int slot, _GAMEVALUE* v, float x, float y, bool withBar) {
  if (slot < 0 || slot >= kMissionSlots) return;
  const int kind = stage.missionKind[slot];
  const int a = stage.missionA[slot];
  const int type = stage.puzzleType >= 1 ? stage.puzzleType : g_PuzzleIdx[0];
  // In the popup the icon leads a line of text; on the board it sits above
  // the numbers and the bar.
  const float ix = x, iy = withBar ? y - 38 : y;
  switch (kind) {
    case 0:
      if (g_SelectGameMode == kModeClassic && withBar) {
        // The classic level gauge stands in for the mission bar.
        char line[24];
        snprintf(line, sizeof line, "LEVEL %d", classicLevel);
        Text(line, x, iy + 8, 24, 255, 255, 255);
        const int len = static_cast<int>(GetMissionPlayDisplayInfo(slot, v) >> 32) * 200 / kBarLength;
        DrawBar(kSheetPop, 73, x - 55, y + 30, 200, 30, 0.55f, 0.8f);
        DrawBar(kSheetPop, 74, x - 55, y + 30, len, 30, 0.55f, 0.8f);
      }
      return;
    case 1:
      g_Grp->SpriteBlt(kSheetPop, 42, ix, iy, 0);
      g_Grp->DrawImageNumber(6, a, ix + 26, iy + 18, 255, 0, 0, 0.7f, 0.7f, 1);
      break;
    case 2: g_Grp->SpriteBlt(kSheetPop, 43, ix, iy, 0); break;
    case 3:
      {
        // The label (200 px, pivot at its left end) scales about its centre,
        // so drawn at d its left edge is d + 100 - 100 s. It must end inside
        // the board's panel, and in the popup before the mission's text.
        const float s = withBar ? 0.32f : 0.34f, left = withBar ? ix - 16 : ix - 12;
        g_Grp->DrawImageNumber(3, a, withBar ? ix - 34 : ix - 36, iy, 255, 0, 0, 0.5f, 0.5f, 1);
        g_Grp->SpriteBlt3(kSheetPop, 40, left - 100 + 100 * s, iy, s, s, 255, 0, 0, 0);
      }
      break;
    case 4: {
      // A cell of the asked colour, 52 px wide, in the rule set's own art.
      const PuzzleRuleSet* r = FindRuleSet(type);
      if (r && r->drawColour) r->drawColour(a, ix, iy, 52.0f / CellSize(type));
      break;
    }
    case 7: {
      const PuzzleRuleSet* r = FindRuleSet(type);
      const int frame = r && r->specialFrame >= 0 ? r->specialFrame : 63 + Delay(4, 6);
      DrawFrameAt(kSheetMain, frame, ix - 26, iy - 26, 1.3f);
      break;
    }
    case 8:
      g_Grp->SpriteBlt(kSheetPop, 78, ix, iy, 0);
      if (a >= 0 && a <= 3)
        g_Grp->SpriteBlt3(kSheetPop, 34 + a, ix, iy + 30, 0.28f, 0.28f, 255, 0, 0, 0);
      break;
    case 10:
      for (int i = 0; i < 3; ++i)
        g_Grp->SpriteBlt3(kSheetDoctorBlocks, i, ix - 30 + 30 * i, iy + (Delay(3, 10) == i ? -4 : 0), 0.7f,
                          0.7f, 255, 0, 0, 0);
      break;
    case 6:
      g_Grp->SpriteBlt(kSheetPop, 45, ix, iy, 0);
      if (FindRuleSet(g_PuzzleIdx[1]))
        g_Grp->SpriteBlt3(kSheetPzIcon, g_PuzzleIdx[1] - 1, ix + 34, iy + 22, 0.4f, 0.4f, 255, 0, 0, 0);
      break;
  }
  if (!withBar) {
    char line[64];
    MissionText(stage, slot, line, sizeof line);
    Text(line, x + 60, y + 10, 26, 70, 50, 90, 0);
    return;
  }
  if (kind == 6) return;  // versus: the icon is the mission
  const int64_t info = GetMissionPlayDisplayInfo(slot, v);
  const int cur = static_cast<int32_t>(info);
  int len = static_cast<int>(info >> 32);
  len = len < 0 ? 0 : len > kBarLength ? kBarLength : len;
  {
    // "count / target" on the slash, each side shrunk to fit its half of
    // the panel, so long targets ("1500") stay off the board frame and the
    // screen edge.
    const int target = MissionTarget(slot);
    const int shownCur = cur < target ? cur : target;
    const int longest = std::max(DigitCount(shownCur), DigitCount(target));
    const float half = (g_bLandsCape ? 140.0f : 114.0f) / 2 - 10;
    if (longest * kCountDigitAdvance * 0.6f <= half) {
      g_Grp->DrawImageNumber(1, shownCur, x - 8, y + 8, 255, 0, 0, 0.6f, 0.6f, 2);
      Text("/", x, y + 20, 22, 255, 255, 255);
      g_Grp->DrawImageNumber(1, target, x + 8, y + 8, 255, 0, 0, 0.6f, 0.6f, 0);
    } else {
      // Too long for the digit images: one line of text sized to the panel.
      char line[32];
      snprintf(line, sizeof line, "%d/%d", shownCur, target);
      const int len = static_cast<int>(strlen(line));
      const int size = std::min(26, static_cast<int>(2 * half / (0.62f * len)));
      Text(line, x, y + 20, size, 255, 240, 170);
    }
  }
  // The portrait column is narrower than the bar: it is drawn at 0.9 there.
  const float bs = g_bLandsCape ? 1.0f : 0.9f;
  const int bw = static_cast<int>(kBarLength * bs);
  const int bx = static_cast<int>(x) - bw / 2, by = static_cast<int>(y) + 34;
  g_Grp->FillRectAlpha(bx - 2, by - 2, bw + 4, 25, 20, 10, 40, 200);
  DrawBar(kSheetMain, 5, static_cast<float>(bx), static_cast<float>(by), len, 21, bs, 1.0f);
  if (!isVersusStage() && GetMissionState(v, slot)) {
    const float pop = 0.8f + 0.06f * (Delay(2, 20) == 0 ? 1 : 0);
    g_Grp->SpriteBlt3(kSheetPop, 66, x + 36, y - 60, pop, pop, 255, 0, 0, 0);
  }
}

void CGameMainUI::DrawMissionBoard(_GAMEVALUE* v) {
  // Portrait: the slots stack in the column left of the well.
  int row = 0;
  for (int slot = 0; slot < kMissionSlots; ++slot) {
    const int kind = stage.missionKind[slot];
    if (kind == 0 && !(g_SelectGameMode == kModeClassic && slot == 0)) continue;
    const float y = 340 + 160.0f * row;
    // A margin from the screen edge; the well's frame starts at 128.
    Plate(7, static_cast<int>(y) - 82, 114, kind == 6 ? 96 : 150);
    DrawMissionSlot(slot, v, 64, kind == 6 ? y - 14 : y, true);
    ++row;
  }
  // The stage number closes the column.
  if (g_SelectGameMode == kModeStory || g_SelectGameMode == kModeStage) {
    const int shown = g_SelectGameMode == kModeStory && g_ShowStoryStage >= 1 ? g_ShowStoryStage
                                                                             : stage.stageNo;
    const float y = 340 + 160.0f * row;
    Plate(7, static_cast<int>(y) - 82, 114, 86);
    Text("STAGE", 64, y - 44, 20, 255, 230, 160);
    g_Grp->DrawImageNumber(7, shown, 64, y - 14, 255, 0, 0, 0.7f, 0.7f, 1);
  }
}

void CGameMainUI::DrawMissionBoard2(_GAMEVALUE* v) {
  // Landscape: the right-hand panel, or the left one when the opponent's
  // board takes the right.
  const bool left = isVersusStage();
  int row = 0;
  for (int slot = 0; slot < kMissionSlots; ++slot) {
    const int kind = stage.missionKind[slot];
    if (kind == 0 && !(g_SelectGameMode == kModeClassic && slot == 0)) continue;
    if (left) {
      DrawMissionSlot(slot, v, 140, 412, true);
      continue;
    }
    const float y = 110 + 165.0f * row;
    Plate(1070, static_cast<int>(y) - 82, 140, 150);
    DrawMissionSlot(slot, v, 1140, y, true);
    ++row;
  }
}

void CGameMainUI::DrawVsMissionBoard(_GAMEVALUE* player, _GAMEVALUE* opponent, int sideBoard) {
  // Side by side each board's plate names its own player first.
  static const char* const kSideNames[2] = {"P1", "P2"};
  const char* own = sideBoard == 0 || sideBoard == 1 ? kSideNames[sideBoard] : "YOU";
  const char* other = sideBoard == 0 || sideBoard == 1 ? kSideNames[1 - sideBoard] : "CPU";
  // The race: slot 1's mission with both boards' progress.
  const float x = g_bLandsCape ? 140.0f : 61.0f;
  const float y = g_bLandsCape ? 200.0f : 340.0f;
  const int kind = stage.missionKind[1];
  if (kind == 6 || kind == 0) {
    // Nothing to race for: survival only, the versus mark alone.
    Plate(static_cast<int>(x) - 59, static_cast<int>(y) - 80, 118, 96);
    DrawMissionSlot(kind == 6 ? 1 : 0, player, x, y - 14, true);
    return;
  }
  const int half = g_bLandsCape ? 70 : 59;
  Plate(static_cast<int>(x) - half, static_cast<int>(y) - 80, 2 * half, 220);
  DrawMissionSlot(1, player, x, y, true);
  Text(own, x - half + 4, y + 30, 16, 255, 230, 160, 0);
  if (!opponent) return;
  const int64_t info = GetMissionPlayDisplayInfo(1, opponent);
  int len = static_cast<int>(info >> 32);
  len = len < 0 ? 0 : len > kBarLength ? kBarLength : len;
  const float bs = g_bLandsCape ? 1.0f : 0.9f;
  const int bw = static_cast<int>(kBarLength * bs);
  const int bx = static_cast<int>(x) - bw / 2, by = static_cast<int>(y) + 96;
  Text(other, x - half + 4, y + 88, 18, 255, 210, 210, 0);
  const int target = MissionTarget(1), cur = static_cast<int32_t>(info);
  g_Grp->DrawImageNumber(1, cur < target ? cur : target, x + half - 10, y + 76, 255, 0, 0, 0.5f, 0.5f, 2);
  g_Grp->FillRectAlpha(bx - 2, by - 2, bw + 4, 25, 20, 10, 40, 200);
  DrawBar(kSheetMain, 5, static_cast<float>(bx), static_cast<float>(by), len, 21, bs, 1.0f);
}

// ---------------------------------------------------------------------------
// Score, portraits, items, gauges

void CGameMainUI::DrawScore(_GAMEVALUE* v) {
  const int secs = g_GameTimer / FIXFRAME;
  const int parts[3] = {secs / 3600 % 100, secs / 60 % 60, secs % 60};
  float sx, sy, cx, cy, step;
  int align;
  if (g_bLandsCape) {
    Plate(22, 112, 236, 150);
    Text("SCORE", 140, 140, 20, 255, 230, 160);
    sx = 140, sy = 170, align = 1;
    cx = 140 - 84, cy = 232, step = 84;
  } else {
    Plate(4, 4, 404, 64);
    sx = 22, sy = 36, align = 0;
    cx = 238, cy = 36, step = 66;
  }
  g_Grp->SetFillZeroNumber(6);
  g_Grp->DrawImageNumber(7, v ? v->score() : 0, sx, sy, 255, 0, 0, 0.8f, 0.8f, align);
  for (int i = 0; i < 3; ++i) {
    g_Grp->SetFillZeroNumber(2);
    g_Grp->DrawImageNumber(7, parts[i], cx + step * i, cy, 255, 0, 0, 0.6f, 0.6f, 1);
    // Centred digits lean half a digit left; the colon follows them.
    if (i < 2) Text(":", cx + step * i + step / 2 - 11, cy + 12, 28, 255, 240, 200);
  }
}

void CGameMainUI::DrawPortraits() {
  const bool versus = g_PuzzleIdx[1] >= 1;
  // The partner loaded for two players shows side by side only: a portrait
  // two-player match keeps the usual display.
  if (engine::Sprite* me = SideBySideChosen() ? nullptr : g_Image[kImagePartner]) {
    const float s = g_bLandsCape && versus ? 0.4f : 0.5f;
    const float x = g_bLandsCape ? 140.0f : 71.0f;
    const float y = g_bLandsCape ? (versus ? 400.0f : 330.0f) : 870.0f;
    // A gentle bob keeps the partner alive while play runs.
    const float bob = 3 * std::sin(backFrame * 0.06f);
    g_Grp->DrawImage3(me, x, y + bob, s, s, 255, 0, 0, 0, 4);
  }
  if (versus) {
    if (engine::Sprite* opp = g_Image[kImageOpponent]) {
      // Beside the opponent's board, clear of the control buttons (and of
      // the 8x8 board and its pieces, which take the middle of the screen).
      const bool eight = PlayerBoardWide();
      const float x = g_bLandsCape ? (eight ? 968.0f : 945.0f) : (eight ? 510.0f : 634.0f);
      const float y = g_bLandsCape ? (eight ? 470.0f : 400.0f) : (eight ? 230.0f : 955.0f);
      const float s = g_bLandsCape ? 0.4f : 0.3f;
      g_Grp->DrawImage3(opp, x, y, s, s, 255, 0, 0, 0, 4);
    }
  }
}

void CGameMainUI::DrawItems(int board) {
  const PuzzleRuleSet* r = FindRuleSet(g_PuzzleIdx[board]);
  if (!r) return;
  for (int i = 0; i < 2; ++i) {
    const int count = ItemCount(r->items[i].item);
    if (count < 0) continue;
    const float x = g_bLandsCape ? 60.0f + 80 * i : 40.0f + 64 * i;
    const float y = g_bLandsCape ? 290.0f : 720.0f;
    g_Grp->SpriteBlt3(kSheetMain, r->items[i].frame, x, y, 0.4f, 0.4f, 255, 0, 0, 0);
    g_Grp->DrawImageNumber(1, count, x + 20, y + 22, 255, 0, 0, 0.5f, 0.5f, 1);
  }
}

void CGameMainUI::DrawAttackCount(_GAMEVALUE* player, _GAMEVALUE* opponent) {
  for (int board = 0; board < 2; ++board) {
    const _GAMEVALUE* v = board == 0 ? player : opponent;
    if (!v) continue;
    const int pending = v->v[kGvDamagePending];
    if (pending <= 0 && gaugeState[board] == 0) continue;
    float y;
    if (board == 0) y = g_bLandsCape ? 24.0f : 86.0f;
    else if (PlayerBoardWide() && !g_bLandsCape) y = 82.0f;  // where its orbs land
    else y = g_bLandsCape ? static_cast<float>(APP_HC - 336) : static_cast<float>(APP_HC - 70);
    const float s = board == 0 ? 0.9f : 0.55f;
    // The gauge keeps its positions in portrait terms; in landscape the
    // icons sit where the orbs land, over each well.
    const float dx = g_bLandsCape ? (board == 0 ? 342.0f : 474.0f) : 0.0f;
    int icons = pending > kGaugeMaxIcons ? 1 : pending;
    if (gaugeState[board] != 0) icons = gaugeTo[board] > icons ? gaugeTo[board] : icons;
    if (icons > kGaugeMaxIcons) icons = kGaugeMaxIcons;
    for (int k = 0; k < icons && k < kGaugeIcons; ++k) {
      const float pulse = 1.0f + 0.06f * std::sin((backFrame + 7 * k) * 0.25f);
      g_Grp->SpriteBlt3(kSheetMain, 96, gaugeX[board][k] + dx, y, s * pulse, s * pulse, 255, 0, 0, 0);
    }
    if (pending > kGaugeMaxIcons) {
      Text("x", gaugeX[board][0] + dx + 26 * s, y + 10, 24, 255, 240, 200, 0);
      g_Grp->DrawImageNumber(1, pending, gaugeX[board][0] + dx + 44 * s, y, 255, 0, 0, s, s, 0);
    }
  }
}

void CGameMainUI::Draw(_GAMEVALUE* player, _GAMEVALUE* opponent) {
  if (!g_Grp || !player) return;
  shownScore = player->score();
  DrawBackGround();
  if (SideBySideBoards()) {
    DrawSideBoard(0, player, opponent);
    if (opponent) DrawSideBoard(1, opponent, player);
    return;
  }
  // Frames and grid overlays of both boards.
  for (int board = 0; board < 2; ++board) {
    if (board == 1 && !opponent) continue;
    const int type = g_PuzzleIdx[board];
    float x, y, s;
    if (!WellRect(type, board, &x, &y, &s)) continue;
    const PuzzleRuleSet* r = FindRuleSet(type);
    DrawFrameAt(r ? r->wellSheet : kSheetMain, 0, x, y, s);
    if (r && r->gridFrame >= 0) DrawFrameAt(kSheetGrid, r->gridFrame, x, y, s, 200);
  }
  DrawPortraits();
  DrawItems();
  if (isRaceStage()) DrawVsMissionBoard(player, opponent);
  else if (g_bLandsCape) DrawMissionBoard2(player);
  else DrawMissionBoard(player);
  if (!isRaceStage()) DrawScore(player);
  // The attack being built: a bar rising beside the well (a column of marks
  // on the 8x8 board).
  DrawAttackBar(player, PlayerBoardWide());
  DrawAttackCount(player, opponent);
}

void CGameMainUI::DrawAttackBar(const _GAMEVALUE* v, bool wide) {
  const int attack = v->v[kGvAttackPending];
  if (attack > 0) {
    // Portrait: on the frame's left rail, clear of the mission column.
    const float bx = static_cast<float>(g_bLandsCape ? APP_WC - 222 : APP_WC - 241);
    const float bottom = static_cast<float>(g_bLandsCape ? APP_HC + 322 : APP_HC + 142);
    if (wide) {
      const int marks = attack > kGaugeFullAttack ? kGaugeFullAttack : attack;
      for (int i = 0; i < marks; ++i)
        g_Grp->SpriteBlt3(kSheetMain, 96, bx + 12, bottom - 14 - 26 * i, 0.45f, 0.45f, 255, 0, 0, 0);
    } else {
      int h = attack * kGaugeHeight / kGaugeFullAttack;
      h = h > kGaugeHeight ? kGaugeHeight : h;
      if (g_bLandsCape)
        g_Grp->FillRectAlpha(static_cast<int>(bx) - 3, static_cast<int>(bottom) - kGaugeHeight - 3, 30,
                             kGaugeHeight + 6, 20, 10, 40, 150);
      g_Grp->SpriteBlt4(kSheetMain, 48, bx, bottom - h, 0, kGaugeHeight - h, 24, h, 255, 0, 0, 0);
    }
  }
}

// ---------------------------------------------------------------------------
// Effects

void CGameMainUI::DrawEffect() {
  if (!g_Grp) return;
  const bool sideBySide = SideBySideBoards();
  for (const _EFFECTDATA& e : effect) {
    if (e.kind == 0) continue;
    // Banners of the opponent's board show small over its well; side by
    // side each board's show as the player's, through that board's view.
    float ox = static_cast<float>(e.x), oy = static_cast<float>(e.y) - 140;
    float side = 1.0f;
    const bool viewed = sideBySide && e.kind != kEffectAttack && e.kind != kEffectCutIn;
    if (viewed) {
      BeginSideView(e.source == 1 ? 1 : 0);
    } else if (e.source == 1) {
      float x, y, s;
      if (WellRect(g_PuzzleIdx[1], 1, &x, &y, &s)) ox = x + 200 * s, oy = y + 300 * s;
      side = 0.6f;
      // A banner of the small board stays on the screen.
      const float half = 190 * side;
      if (ox > APP_WIDTH - half) ox = APP_WIDTH - half;
    }
    const int fade = e.step > FIXFRAME - 15 ? (FIXFRAME - e.step) * 255 / 15 : 255;
    switch (e.kind) {
      case kEffectClearText: {
        float s = 0.8f + 0.01f * e.step;
        s = (s > 1 ? 1 : s) * side;
        if (e.target == 4) {
          g_Grp->SpriteBlt3(kSheetPop, 38, ox, oy, s, s, fade, 0, 0, 0);
        } else {
          g_Grp->DrawImageNumber(3, e.target, ox - 60 * s, oy, fade, 0, 0, s, s, 1);
          g_Grp->SpriteBlt3(kSheetPop, 41, ox - 30 * s, oy, s, s, fade, 0, 0, 0);
        }
        break;
      }
      case kEffectComboText: {
        float s = (0.8f + 0.01f * (e.step < 20 ? e.step : 20)) * side;
        const float y = oy + 90 * side;
        g_Grp->DrawImageNumber(3, e.target, ox - 60 * s, y, fade, 0, 0, s, s, 1);
        g_Grp->SpriteBlt3(kSheetPop, 40, ox - 30 * s, y, s, s, fade, 0, 0, 0);
        break;
      }
      case kEffectSpecialText: {
        const int frame = 33 + e.target;
        if (frame < 34 || frame > 39) break;
        const int alpha = e.step * 10 < 255 ? e.step * 10 : 255;
        const float slide = e.step * 5 < 100 ? e.step * 5.0f : 100.0f;
        g_Grp->SpriteBlt3(kSheetPop, frame, ox - 100 + slide, oy - 100 * side, side, side,
                          alpha < fade ? alpha : fade, 0, 0, 0);
        break;
      }
      case kEffectAttack: {
        // Side by side the orb flies across the screen at the boards' size.
        const float pulse = (sideBySide ? kSideScale : 1.0f) * (1.0f + 0.18f * std::sin(e.frames * 0.6f));
        const int glow = 150 + static_cast<int>(80 * std::sin(e.frames * 0.6f));
        g_Grp->SpriteBlt3(kSheetBackObj, 7, static_cast<float>(e.x), static_cast<float>(e.y), 0.6f * pulse,
                          0.6f * pulse, glow, 0, 0, 0);
        g_Grp->SpriteBlt3(kSheetMain, 96, static_cast<float>(e.x), static_cast<float>(e.y), pulse, pulse,
                          255, 0, 0, 0);
        break;
      }
      case kEffectLevelUp: {
        const int n = e.step < 20 ? e.step : 20;
        const int alpha = n * 20 < 255 ? n * 20 : 255;
        const float y = static_cast<float>(e.y) - 60 - n * 10;
        g_Grp->SpriteBlt3(kSheetPop, 71, static_cast<float>(e.x), y, 1, 1, alpha < fade ? alpha : fade, 0, 0, 0);
        break;
      }
      case kEffectCutIn: {
        const int character = e.target;
        if (character < 0 || kImageCutIn + character >= kImageCount) break;
        // Once a result or game-over window is up the match is decided: a
        // cut-in would only slide behind it.
        if (windowType >= kWindowClear) break;
        engine::Sprite* img = g_Image[kImageCutIn + character];
        // Slides in over ten frames, holds, and leaves over the last ten.
        const float W = static_cast<float>(APP_WIDTH);
        float x = APP_WC;
        if (e.step < 10) x = -W / 2 + (APP_WC + W / 2) * e.step / 10.0f;
        else if (e.step > FIXFRAME - 10) x = APP_WC + (W / 2 + 360) * (e.step - (FIXFRAME - 10)) / 10.0f;
        const float y = static_cast<float>(APP_HC - 200);
        if (img) g_Grp->DrawImage3(img, x, y, 1, 1, 255, 0, 0, 0, 4);
        if (character <= 4) g_Grp->SpriteBlt3(kSheetAttack, character, x + 120, y + 150, 1, 1, 255, 0, 0, 0);
        break;
      }
    }
    if (viewed) EndSideView();
  }
}

// ---------------------------------------------------------------------------
// User panel of the menus

void CGameMainUI::DrawUserInfo(int dx, int dy) {
  if (!g_Grp) return;
  const int lv = g_UserLv < 1 ? 1 : g_UserLv > kMaxUserLv ? kMaxUserLv : g_UserLv;
  const int len = LevelProgress(lv, g_UserExp, kBarLength);
  Plate(dx, dy, 300, 96);
  char line[32];
  snprintf(line, sizeof line, "Lv %d", lv);
  Text(line, dx + 16.0f, dy + 40.0f, 28, 255, 255, 255, 0);
  g_Grp->FillRectAlpha(dx + 110, dy + 16, 183, 25, 20, 10, 40, 200);
  DrawBar(kSheetMain, 5, dx + 113.0f, dy + 18.0f, len, 21, 1.45f, 1.0f);
  Text("GEM", dx + 16.0f, dy + 84.0f, 24, 160, 230, 255, 0);
  g_Grp->DrawImageNumber(1, g_Gem, dx + 284.0f, dy + 66.0f, 255, 0, 0, 0.7f, 0.7f, 2);
}

void CGameMainUI::DrawUserInfoSmall(int dx, int dy) {
  if (!g_Grp) return;
  const int lv = g_UserLv < 1 ? 1 : g_UserLv > kMaxUserLv ? kMaxUserLv : g_UserLv;
  const int len = LevelProgress(lv, g_UserExp, kBarLength);
  Plate(dx, dy, 220, 60);
  char line[32];
  snprintf(line, sizeof line, "Lv %d", lv);
  Text(line, dx + 10.0f, dy + 28.0f, 20, 255, 255, 255, 0);
  g_Grp->SpriteBlt4(kSheetMain, 5, dx + 84.0f, dy + 10.0f, 0, 0, len, 21, 255, 0, 0, 0);
  snprintf(line, sizeof line, "GEM %lld", static_cast<long long>(g_Gem));
  Text(line, dx + 10.0f, dy + 54.0f, 18, 160, 230, 255, 0);
}
