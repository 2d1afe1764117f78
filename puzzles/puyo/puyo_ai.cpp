// The chain-pair computer player: at each new pair it lists every place the
// pair reaches by turning it and sliding it sideways, examines on a scratch
// grid what each would clear at once, picks one through a chain of filters
// that grows stricter with the level, and steers the pair there one action
// per think tick. The weaker levels sometimes pass up a clear or turn the
// pair the wrong way.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "puzzles/puyo/puyo.h"
#include "util/frame_values.h"

namespace {

constexpr int kDefaultThink = 50;
constexpr int EDGE_CHECKX[4] = {0, 1, 0, -1};
constexpr int EDGE_CHECKY[4] = {-1, 0, 1, 0};
constexpr int kCells = kPuyoRows * kPuyoCols;

bool Inside(int r, int c) { return r >= 0 && r < kPuyoRows && c >= 0 && c < kPuyoCols; }

// One pass of the examination: flood fills from every block in row-major
// order; groups of four or more are emptied at once with the transparent
// blocks beside them. Returns the cells cleared.
int ClearPass(PuyoGrid g, int* groups, int* joins) {
  uint8_t mark[kPuyoRows][kPuyoCols] = {};
  int queue[kCells];
  int cleared = 0;
  for (int r0 = 0; r0 < kPuyoRows; r0++)
    for (int c0 = 0; c0 < kPuyoCols; c0++) {
      const int code = g[r0][c0];
      if (code < 1 || code == kPuyoClear || mark[r0][c0]) continue;
      int head = 0, tail = 0;
      queue[tail++] = r0 * kPuyoCols + c0;
      mark[r0][c0] = 1;
      while (head < tail) {
        const int r = queue[head] / kPuyoCols, c = queue[head] % kPuyoCols;
        head++;
        for (int e = 0; e < 4; e++) {
          const int nr = r + EDGE_CHECKY[e], nc = c + EDGE_CHECKX[e];
          if (!Inside(nr, nc) || mark[nr][nc] || g[nr][nc] != code) continue;
          mark[nr][nc] = 1;
          queue[tail++] = nr * kPuyoCols + nc;
          ++*joins;
        }
      }
      if (tail < 4) {
        // Each cell of a small group would start a fill of its own and find
        // the same group: k - 1 joins from each of its k cells.
        *joins += (tail - 1) * (tail - 1);
        continue;
      }
      for (int i = 0; i < tail; i++) {
        const int r = queue[i] / kPuyoCols, c = queue[i] % kPuyoCols;
        g[r][c] = 0;
        for (int e = 0; e < 4; e++) {
          const int nr = r + EDGE_CHECKY[e], nc = c + EDGE_CHECKX[e];
          if (Inside(nr, nc) && g[nr][nc] == kPuyoClear) g[nr][nc] = 0;
        }
      }
      ++*groups;
      cleared += tail;
    }
  return cleared;
}

template <class F>
int Keep(const _PUYOAICAND* c, const int* in, int n, int* out, F keep) {
  int m = 0;
  for (int i = 0; i < n; i++)
    if (keep(c[in[i]])) out[m++] = in[i];
  return m;
}

template <class F>
int MaxOf(const _PUYOAICAND* c, const int* list, int n, F field) {
  int best = field(c[list[0]]);
  for (int i = 1; i < n; i++) best = std::max(best, field(c[list[i]]));
  return best;
}

}  // namespace

// ---------------------------------------------------------------------------
// Helpers on a grid

int CPuyo::CheckRotate(int x, int y, const PuyoGrid grid, int fromState, int* outX, int* outY) const {
  if (fromState < kPuyoPairUp || fromState > kPuyoPairLeft) return 0;
  int32_t lay[3][3];
  Layout((fromState + 1) % 4, pivotColor, childColor, lay);
  const int tries[2][2] = {{x, y}, {x + g_PuyoTurnKick[fromState][0], y + g_PuyoTurnKick[fromState][1]}};
  for (const auto& t : tries)
    if (PairFits(lay, t[0], t[1], grid)) {
      *outX = t[0];
      *outY = t[1];
      return 1;
    }
  return 0;
}

// The double turn as the engine makes it after a refused turn of a vertical
// pair: the flipped layout in place, at the old state's kick, or a row up.
int CPuyo::CheckDoubleTurn(int x, int y, const PuyoGrid grid, int fromState, int* outX, int* outY) const {
  if (fromState != kPuyoPairUp && fromState != kPuyoPairDown) return 0;
  int32_t lay[3][3];
  Layout((fromState + 2) % 4, pivotColor, childColor, lay);
  const int tries[3][2] = {
      {x, y}, {x + g_PuyoTurnKick[fromState][0], y + g_PuyoTurnKick[fromState][1]}, {x, y - 1}};
  for (const auto& t : tries)
    if (PairFits(lay, t[0], t[1], grid)) {
      *outX = t[0];
      *outY = t[1];
      return 1;
    }
  return 0;
}

// Blocks come to rest as the engine lands them: each down its own column,
// the lower one first, whatever the layout.
_PUYOLANDING CPuyo::CheckBottom(int x, int y, int state, const PuyoGrid grid) const {
  int32_t lay[3][3];
  Layout(state, pivotColor, childColor, lay);
  return DropPair(lay, x, y, grid);
}

int CPuyo::CheckMoveLeft(int x, int y, int state, const PuyoGrid grid) const {
  int32_t lay[3][3];
  Layout(state, pivotColor, childColor, lay);
  return PairFits(lay, x - 1, y, grid) ? 1 : 0;
}

int CPuyo::CheckMoveRight(int x, int y, int state, const PuyoGrid grid) const {
  int32_t lay[3][3];
  Layout(state, pivotColor, childColor, lay);
  return PairFits(lay, x + 1, y, grid) ? 1 : 0;
}

int CPuyo::CheckLineClearInfo(PuyoGrid grid, int* groups, int* peakRow, int* joins) {
  *groups = 0;
  *joins = 0;
  const int cleared = ClearPass(grid, groups, joins);
  // Nothing falls in between: the second pass only adds the joins left.
  if (cleared > 0) {
    int more = 0;
    ClearPass(grid, &more, joins);
  }
  // The free row above each stack; a column full to the top counts -1, so a
  // placement that fills one is never the best.
  int peak = kPuyoRows;
  for (int c = 0; c < kPuyoCols; c++) {
    int top = kPuyoRows;
    for (int r = 0; r < kPuyoRows; r++)
      if (grid[r][c] >= 1) {
        top = r;
        break;
      }
    peak = std::min(peak, top - 1);
  }
  *peakRow = peak;
  return cleared;
}

// ---------------------------------------------------------------------------
// Planning

int CPuyo::EnumerateAI(_PUYOAICAND* out) const {
  if (moveState < kPuyoPairUp || moveState > kPuyoPairLeft) return 0;
  int n = 0;
  PuyoGrid scratch;
  auto add = [&](int state, int x, int y) {
    if (n >= kPuyoAiCandidates) return;
    _PUYOLANDING land = CheckBottom(x, y, state, board);
    if (land.column[0] < 0 || land.column[1] < 0 || land.row[0] < 0) return;
    _PUYOAICAND& e = out[n++];
    e.state = state;
    e.x = x;
    e.land = land;
    memcpy(scratch, board, sizeof(scratch));
    for (int k = 0; k < 2; k++) scratch[land.row[k]][land.column[k]] = land.color[k];
    e.cleared = CheckLineClearInfo(scratch, &e.groups, &e.peakRow, &e.joins);
  };
  // Turns are made one after another from where the pair is, so each layout
  // is tried from the place the turns before it lead to. A vertical pair
  // whose turn is refused can still flip by the double turn (a second press
  // in the window the refusal opens); otherwise a refused turn ends the
  // list, as the layouts after it cannot be reached.
  int x = moveX, y = moveY, state = moveState;
  int32_t lay[3][3];
  Layout(state, pivotColor, childColor, lay);
  if (!PairFits(lay, x, y, board)) return 0;
  bool listed[4] = {};
  for (int t = 0; t < 4; t++) {
    if (t > 0) {
      int nx, ny, next = (state + 1) % 4;
      if (!CheckRotate(x, y, board, state, &nx, &ny)) {
        next = (state + 2) % 4;
        if (!CheckDoubleTurn(x, y, board, state, &nx, &ny)) break;
      }
      if (listed[next]) break;
      x = nx;
      y = ny;
      state = next;
    }
    listed[state] = true;
    add(state, x, y);
    // Sideways only as far as the pair can slide: a column behind a wall
    // would be chosen, refused and chosen again.
    for (int cx = x; CheckMoveLeft(cx, y, state, board); cx--) add(state, cx - 1, y);
    for (int cx = x; CheckMoveRight(cx, y, state, board); cx++) add(state, cx + 1, y);
  }
  return n;
}

void CPuyo::MakeAIInfo() {
  _PUYOAICAND cand[kPuyoAiCandidates];
  const int n = EnumerateAI(cand);
  const int level = std::max(0, RulesAiLevel());
  const int combo = values.combo();

  int all[kPuyoAiCandidates];
  bool anyClear = false;
  for (int i = 0; i < n; i++) {
    all[i] = i;
    anyClear = anyClear || cand[i].cleared > 3;
  }
  const int d = rand() % 100;
  const bool miss = level <= 2 && anyClear && combo >= 1 && d < 5 * combo + 20;

  const _PUYOAICAND* pick = nullptr;
  int list1[kPuyoAiCandidates], list2[kPuyoAiCandidates], list3[kPuyoAiCandidates];
  if (n > 0 && anyClear && !miss) {
    // Clearing: the most groups, then the most cells, then the lowest stacks,
    // each filter only from the levels that use it.
    const int g = MaxOf(cand, all, n, [](const _PUYOAICAND& e) { return e.groups; });
    const int n1 = level < 2 ? Keep(cand, all, n, list1, [](const _PUYOAICAND&) { return true; })
                             : Keep(cand, all, n, list1, [&](const _PUYOAICAND& e) { return e.groups == g; });
    const int most = MaxOf(cand, list1, n1, [](const _PUYOAICAND& e) { return e.cleared; });
    const int threshold = level < 2 && most > 4 ? 4 : most;
    const int n2 = Keep(cand, list1, n1, list2, [&](const _PUYOAICAND& e) { return e.cleared >= threshold; });
    const int p = MaxOf(cand, list2, n2, [](const _PUYOAICAND& e) { return e.peakRow; });
    const int n3 = level == 0 ? Keep(cand, list2, n2, list3, [](const _PUYOAICAND&) { return true; })
                              : Keep(cand, list2, n2, list3, [&](const _PUYOAICAND& e) { return e.peakRow == p; });
    pick = &cand[list3[rand() % n3]];
  } else if (n > 0) {
    // Building: the most joins, preferring the two blocks in different
    // columns, then the lowest stacks.
    const int j = MaxOf(cand, all, n, [](const _PUYOAICAND& e) { return e.joins; });
    int n1 = Keep(cand, all, n, list1, [&](const _PUYOAICAND& e) {
      return e.joins == j && e.land.column[0] != e.land.column[1];
    });
    if (n1 == 0) n1 = Keep(cand, all, n, list1, [&](const _PUYOAICAND& e) { return e.joins == j; });
    const int p = MaxOf(cand, list1, n1, [](const _PUYOAICAND& e) { return e.peakRow; });
    const int n2 = Keep(cand, list1, n1, list2, [&](const _PUYOAICAND& e) { return e.peakRow == p; });
    pick = &cand[list2[rand() % n2]];
  }
  if (n > 0 && RulesAiMistake()) pick = &cand[rand() % n];
  StartAiReaction();
  if (pick) {
    aiTargetState = pick->state;
    aiTargetX = pick->x;
  } else {
    aiTargetState = moveState;
    aiTargetX = moveX;
  }

  // The weaker levels sometimes land the pair the other way round, more
  // often as the match goes on.
  const int seconds = FIXFRAME > 0 ? RulesGameTimer() / FIXFRAME : 0;
  if (level == 1 || level == 2) {
    const int chance = seconds / 10 + (level == 2 ? 10 : 30);
    if (rand() % 100 < chance) aiTargetState = (aiTargetState + 2) % 4;
  }
  // The player's own board plans too but its soft drop belongs to the player.
  if (isComputer) keyDown = false;
  aiTurnsDone = 0;
}

// ---------------------------------------------------------------------------
// Steering

int CPuyo::ProcessAI() {
  if (AiReacting()) return 1;
  // The second press of a planned double turn cannot wait for a think tick:
  // the window a refused turn opens is shorter than most think intervals.
  if (quickTurn > 0 && moveState != kPuyoPairBig && (aiTargetState - moveState + 4) % 4 == 2) {
    const int before = moveState;
    SetMoveBlock(kPuyoCmdTurn);
    aiTurnsDone++;
    if (moveState == before) MakeAIInfo();
    return 1;
  }
  int think = RulesAiInterval();
  if (think <= 0) think = kDefaultThink;
  if (g_ProcTimer % think != 0) return 1;
  if (moveState == kPuyoPairBig) {
    keyDown = true;
    return 1;
  }
  if (moveState != aiTargetState) {
    const int left = (aiTargetState - moveState + 4) % 4;
    // While the double-turn window is open a press turns twice; when one
    // more turn is wanted the press waits for the window to close.
    if (!(quickTurn > 0 && left == 1)) {
      const int before = moveState;
      SetMoveBlock(kPuyoCmdTurn);
      aiTurnsDone++;
      // A refused turn would be retried for ever; plan from here, unless it
      // opened the window for the planned double turn.
      if (moveState == before && !(quickTurn > 0 && left == 2)) MakeAIInfo();
      return 1;
    }
    if (aiTargetX == moveX) return 1;
  }
  if (aiTargetX != moveX) {
    if (!SetMoveBlock(aiTargetX > moveX ? kPuyoCmdRight : kPuyoCmdLeft)) MakeAIInfo();
    return 1;
  }
  keyDown = true;
  return 1;
}
