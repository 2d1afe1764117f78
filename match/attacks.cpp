// Effects, attack orbs and damage gauges of CGameMainUI: the 200-record
// effect table, orb flights on Bezier paths in the ten g_MoveNode slots
// (landing as an attack message through g_Proc), the damage gauge animation
// and the damage cut-in.
#include <cstring>

#include "app/process.h"
#include "util/frame_values.h"
#include "match/match_globals.h"
#include "match/game_main_ui.h"
#include "media/sound.h"
#include "puzzles/registry.h"
#include "util/trace.h"
#include "util/util.h"

namespace {

constexpr int kOrbPathLength = 40;
constexpr int kOrbMaxHeight = 522;  // 20 or more attack points
constexpr float kGaugeGatherSpeed = 30;

// A wide player board takes the middle: the opponent's gauge and the orbs
// aimed at it sit further right and closer together.
bool PlayerBoardWide() {
  const PuzzleRuleSet* r = FindRuleSet(g_PuzzleIdx[0]);
  return r && r->wideBoard;
}

float GatherPoint(int board) {
  if (board == 0) return 140;
  return PlayerBoardWide() ? 568 : 552;
}

float SpreadPoint(int board, int k, bool spreading) {
  if (board == 0) return 140 + (g_bLandsCape && spreading ? 0.8f : 1.0f) * 72 * k;
  return PlayerBoardWide() ? 568 + 0.26f * 72 * k : 552 + 0.35f * 72 * k;
}

// Moves *x toward `to` by `step` without passing it; true once there.
bool StepToward(float* x, float to, float step) {
  if (*x < to) *x = *x + step < to ? *x + step : to;
  else if (*x > to) *x = *x - step > to ? *x - step : to;
  // Exact float comparison works here because the last step assigns `to` itself.
  return *x == to;
}

}  // namespace

void CGameMainUI::InitEffect() { memset(effect, 0, sizeof effect); }

// Takes the first free record and returns its index, or -1 when the table is full or `kind` would
// mark the record as free.
int CGameMainUI::CreateEffect(int kind, int x, int y, int target, int amount, int a, int b,
                              int source) {
  if (kind <= 0) return -1;
  for (int i = 0; i < kEffectRecords; ++i) {
    _EFFECTDATA& e = effect[i];
    if (e.kind != 0) continue;
    e = {kind, 0, 0, x, y, target, amount, a, b, source};
    if (kind == kEffectAttack) SetAttackEffect(i);
    return i;
  }
  return -1;
}

void CGameMainUI::SetAttackEffect(int slot) {
  if (slot < 0 || slot >= kEffectRecords) return;
  _EFFECTDATA& e = effect[slot];
  int h = e.amount * kOrbMaxHeight / 20;
  h = h < 0 ? 0 : h > kOrbMaxHeight ? kOrbMaxHeight : h;
  e.pathLength = kOrbPathLength;
  int sx, sy, ex, ey;
  const bool toSmall = e.target == 1 && PlayerBoardWide();
  if (SideOrbEnds(e.source, e.target, h, &sx, &sy, &ex, &ey)) {
    // Side by side: from the sender's attack bar to the receiver's gauge.
  } else if (!g_bLandsCape) {
    if (e.source == 1) {
      sx = APP_WC + 250, sy = APP_HC - 74;
      if (e.target == 1) ex = sx, ey = sy;
      else ex = 140, ey = 70;
    } else {
      sx = APP_WC - 260, sy = APP_HC - h + 142;
      if (e.target == 0) ex = 140, ey = 70;
      else if (toSmall) ex = 568, ey = 82;
      else ex = APP_WC + 250, ey = APP_HC - 74;
    }
  } else {
    if (e.source == 1) {
      sx = APP_WC + 250, sy = APP_HC - 74;
      if (e.target == 1) ex = APP_WC + 386, ey = APP_HC - 340;
      else ex = 482, ey = 20;
    } else {
      sx = APP_WC - 210, sy = APP_HC - h + 322;
      if (e.target == 0) ex = 482, ey = 20;
      else if (toSmall) ex = 568, ey = 82;
      else ex = APP_WC + 386, ey = APP_HC - 340;
    }
  }
  const int m = (sy + ey) / 3;
  Point2D control[4] = {
      {static_cast<float>(sx), static_cast<float>(sy)},
      {static_cast<float>((sx + ex) / 3), static_cast<float>(ey - m)},
      {static_cast<float>(2 * (sx + ex) / 3), static_cast<float>(ey + m)},
      {static_cast<float>(ex), static_cast<float>(ey)},
  };
  if (g_MoveNodeSlot < 0 || g_MoveNodeSlot >= kMovePathSlots) g_MoveNodeSlot = 0;
  const int path = g_MoveNodeSlot;
  CUtil paths;  // stateless; tests run without g_Util
  paths.ComputeBezier(control, kOrbPathLength, g_MoveNode[path], nullptr);
  e.path = path;
  e.x = sx;
  e.y = sy;
  // An eleventh orb in flight reuses the oldest path.
  g_MoveNodeSlot = (path + 1) % kMovePathSlots;
}

void CGameMainUI::ProcessEffect() {
  for (int i = 0; i < kEffectRecords; ++i) {
    _EFFECTDATA& e = effect[i];
    if (e.kind == 0) continue;
    if (e.kind != kEffectAttack) {
      if (++e.step >= FIXFRAME) e.kind = 0;
      continue;
    }
    const int last = e.pathLength < kMovePathPoints ? e.pathLength - 1 : kMovePathPoints - 1;
    if (e.step < last && e.path >= 0 && e.path < kMovePathSlots) {
      ++e.step;
      e.x = static_cast<int>(g_MoveNode[e.path][e.step].x);
      e.y = static_cast<int>(g_MoveNode[e.path][e.step].y);
      ++e.frames;
      continue;
    }
    // Freed before the landing so the receiver may launch a new orb here.
    const int target = e.target, amount = e.amount, source = e.source;
    e.kind = 0;
    Trace("attack", "\"from\": %d, \"to\": %d, \"amount\": %d", source, target, amount);
    if (g_Proc) g_Proc->SendMess(kMatchAttack, target, amount, source);
  }
}

void CGameMainUI::DemageValueInit() {
  memset(gaugeState, 0, sizeof gaugeState);
  memset(gaugeFrom, 0, sizeof gaugeFrom);
  memset(gaugeTo, 0, sizeof gaugeTo);
}

// A `from` within 1..kGaugeMaxIcons starts spread out and gathers first; any other value starts
// stacked and spreads to `to` icons.
void CGameMainUI::SetDemageValue(int board, int from, int to) {
  if (board != 0 && board != 1) return;
  gaugeTo[board] = to < 0 ? 0 : to > kGaugeMaxIcons ? kGaugeMaxIcons : to;
  gaugeFrom[board] = from;
  const bool gather = from >= 1 && from <= kGaugeMaxIcons;
  gaugeState[board] = gather ? 1 : 2;
  for (int k = 0; k < kGaugeIcons; ++k) {
    gaugeX[board][k] = gather ? SpreadPoint(board, k, false) : GatherPoint(board);
  }
}

void CGameMainUI::DemageBlockProc() {
  for (int board = 0; board < 2; ++board) {
    const int from = gaugeFrom[board];
    if (gaugeState[board] == 1) {
      const int n = from < kGaugeMaxIcons ? from : kGaugeMaxIcons;
      bool done = true;
      for (int k = 0; k < n; ++k) {
        done &= StepToward(&gaugeX[board][k], GatherPoint(board), kGaugeGatherSpeed);
      }
      if (done) gaugeState[board] = from > 5 ? 0 : 2;
    } else if (gaugeState[board] == 2) {
      const float speed = board == 0 ? 30.0f : PlayerBoardWide() ? 7.8f : 10.5f;
      bool done = true;
      for (int k = 0; k < gaugeTo[board]; ++k) {
        done &= StepToward(&gaugeX[board][k], SpreadPoint(board, k, true), speed);
      }
      if (done) gaugeState[board] = from >= 7 ? 1 : 0;
    }
  }
}

void CGameMainUI::SetDemageAction(int board) {
  if (g_Sound) g_Sound->Play(14, false);
  // The cut-in shows the character of the side opposite `board`; DrawEffect reads it from the
  // target field and works out the position itself.
  const int character = board == 1 ? g_SelectPlayer : g_OppSelectPlayer;
  CreateEffect(kEffectCutIn, 0, 0, character, board == 0 ? 1 : 0, 0, 0, board);
}
