// The falling-tetromino computer player: at each new piece it lists every
// place the piece reaches by one rotation from the spawn and a straight
// slide, measures each on a scratch grid and picks one through a fixed chain
// of filters; then it steers the piece there one action per think tick.
#include "puzzles/tetris/tetris.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "util/frame_values.h"

namespace {

using Grid = int32_t[kTetrisRows][kTetrisCols];

// Neighbour offsets; entries 1 to 3 (right, below, left) count as contacts.
constexpr int EDGE_CHECKX[4] = {0, 1, 0, -1};
constexpr int EDGE_CHECKY[4] = {-1, 0, 1, 0};
constexpr int kDefaultThink = 50;
constexpr int kDeepRow = 11;

bool Inside(int r, int c) { return r >= 0 && r < kTetrisRows && c >= 0 && c < kTetrisCols; }

bool ShapeFits(const uint8_t* shape, int x, int y, const int32_t g[kTetrisRows][kTetrisCols]) {
  for (int k = 0; k < 16; k++) {
    if (!shape[k]) continue;
    int r = y + k / 4, c = x + k % 4;
    if (!Inside(r, c) || g[r][c] >= 1) return false;
  }
  return true;
}

// Rotation states a flat-bottomed placement prefers, for I, T, J and L.
bool PreferredState(int type, int state) {
  switch (type) {
    case 1: return state == 0 || state == 2;
    case 2: return state == 0;
    case 3: return state == 0 || state == 3;
    case 4: return state == 0 || state == 1;
    default: return false;
  }
}

// Keeps the entries of `list` that pass `keep`; when none would, the list is
// left as it was.
template <class F>
void NarrowIfAny(const _TETRISAICAND* c, int* list, int* n, F keep) {
  int out[kTetrisAiCandidates], m = 0;
  for (int i = 0; i < *n; i++)
    if (keep(c[list[i]])) out[m++] = list[i];
  if (m == 0) return;
  memcpy(list, out, sizeof(int) * m);
  *n = m;
}

// Keeps the entries with the largest value of `field`.
template <class F>
void KeepMax(const _TETRISAICAND* c, int* list, int* n, F field) {
  if (*n == 0) return;
  int best = field(c[list[0]]);
  for (int i = 1; i < *n; i++) best = std::max(best, field(c[list[i]]));
  NarrowIfAny(c, list, n, [&](const _TETRISAICAND& e) { return field(e) == best; });
}

bool DeepClean(const _TETRISAICAND& e, int type) {
  return e.depth >= kDeepRow && e.gaps == 0 && (type == 3 || type == 4 || type == 6 || type == 7);
}

}  // namespace

// ---------------------------------------------------------------------------
// Helpers on a grid and a shape

int CTetris::CheckRotate(int x, int y, int type, const Grid grid, int fromState, int* outX,
                         int* outY) const {
  if (type < 1 || type > kTetrisTypes || fromState < 0 || fromState > 3) return 0;
  int next = (fromState + 1) % 4;
  const uint8_t* shape = g_TetrisBlockShape[type - 1][next];
  const int32_t(*kicks)[2] = g_TetrisKickTable[type == 1 ? 0 : 1][0][fromState];
  for (int t = 0; t < kTetrisKickTests; t++) {
    int nx = x + kicks[t][0], ny = y - kicks[t][1];
    if (ShapeFits(shape, nx, ny, grid)) {
      *outX = nx;
      *outY = ny;
      return 1;
    }
  }
  return 0;
}

int CTetris::CheckBottom(int x, int y, const uint8_t* shape, const Grid grid) {
  for (int k = 0; k < 16; k++)
    if (shape[k] && x + k % 4 > kTetrisCols - 1) return 0;
  for (int yy = y; yy < kTetrisRows; yy++)
    for (int k = 0; k < 16; k++) {
      if (!shape[k]) continue;
      int r = yy + k / 4, c = x + k % 4;
      if (r >= kTetrisRows - 1 || (Inside(r + 1, c) && grid[r + 1][c] >= 1)) return yy;
    }
  return y;
}

int CTetris::CheckMoveLeft(int x, int y, const uint8_t* shape, const Grid grid) {
  return ShapeFits(shape, x - 1, y, grid) ? 1 : 0;
}

int CTetris::CheckMoveRight(int x, int y, const uint8_t* shape, const Grid grid) {
  return ShapeFits(shape, x + 1, y, grid) ? 1 : 0;
}

namespace {
// The shape can slide one column by `dx` at its landing place and at least
// one moved cell ends under a block: a slot only a slide reaches.
int TuckCheck(int x, int y, int dx, const uint8_t* shape, const int32_t grid[kTetrisRows][kTetrisCols]) {
  if (!ShapeFits(shape, x + dx, y, grid)) return 0;
  for (int k = 0; k < 16; k++) {
    if (!shape[k]) continue;
    int r = y + k / 4, c = x + dx + k % 4;
    if (r >= 1 && grid[r - 1][c] >= 1) return 1;
  }
  return 0;
}
}  // namespace

int CTetris::CheckBottomLeftMove(int x, int y, const uint8_t* shape, const Grid grid) {
  return TuckCheck(x, y, -1, shape, grid);
}

int CTetris::CheckBottomRightMove(int x, int y, const uint8_t* shape, const Grid grid) {
  return TuckCheck(x, y, 1, shape, grid);
}

int CTetris::CheckLineClearInfo(const Grid grid) {
  int lines = 0;
  for (int r = 0; r < kTetrisRows; r++) {
    bool full = true;
    for (int c = 0; c < kTetrisCols && full; c++) full = grid[r][c] != 0;
    lines += full;
  }
  return lines;
}

int CTetris::CheckHeightInfo(const Grid grid) {
  for (int r = kTetrisRows - 1; r >= 0; r--)
    for (int c = 0; c < kTetrisCols; c++)
      if (grid[r][c] == kCellAiPiece) return r;
  return 0;
}

int CTetris::CheckGetBlankInfo(const Grid grid) {
  int n = 0;
  for (int r = 0; r < kTetrisRows; r++)
    for (int c = 0; c < kTetrisCols; c++) {
      if (grid[r][c] != kCellAiPiece) continue;
      for (int e = 1; e <= 3; e++) {
        int nr = r + EDGE_CHECKY[e], nc = c + EDGE_CHECKX[e];
        if (Inside(nr, nc) && grid[nr][nc] >= 1 && grid[nr][nc] != kCellAiPiece) n++;
      }
    }
  return n;
}

int CTetris::CheckGetEdgeInfo(const Grid grid) {
  int n = 0;
  for (int r = 0; r < kTetrisRows; r++)
    for (int c = 0; c < kTetrisCols; c++) {
      if (grid[r][c] != kCellAiPiece) continue;
      n += (c + 1 > kTetrisCols - 1) + (c - 1 < 0);
    }
  return n;
}

int CTetris::CheckGetBottomInfo(const Grid grid) {
  int n = 0;
  for (int r = 0; r < kTetrisRows - 1; r++)
    for (int c = 0; c < kTetrisCols; c++)
      if (grid[r][c] == kCellAiPiece && grid[r + 1][c] == 0) n++;
  return n;
}

// ---------------------------------------------------------------------------
// Planning

int CTetris::EnumerateAI(int type, bool withTuck, _TETRISAICAND* out) const {
  if (type < 1 || type > kTetrisTypes) return 0;
  int n = 0;
  Grid scratch;
  auto add = [&](int state, int x, int startY) {
    if (n >= kTetrisAiCandidates) return;
    const uint8_t* shape = g_TetrisBlockShape[type - 1][state];
    _TETRISAICAND& e = out[n++];
    e.state = state;
    e.x = x;
    e.y = CheckBottom(x, startY, shape, board);
    e.tuckLeft = e.tuckRight = 0;
    if (withTuck) {
      if (x >= 1) e.tuckLeft = CheckBottomLeftMove(x, e.y, shape, board);
      if (x <= 8) e.tuckRight = CheckBottomRightMove(x, e.y, shape, board);
    }
    memcpy(scratch, board, sizeof(scratch));
    for (int k = 0; k < 16; k++) {
      int r = e.y + k / 4, c = x + k % 4;
      if (shape[k] && Inside(r, c)) scratch[r][c] = kCellAiPiece;
    }
    e.lines = CheckLineClearInfo(scratch);
    e.depth = CheckHeightInfo(scratch);
    e.contacts = CheckGetBlankInfo(scratch);
    e.walls = CheckGetEdgeInfo(scratch);
    e.gaps = CheckGetBottomInfo(scratch);
  };
  for (int r = 0; r < 4; r++) {
    int sx = moveX, sy = moveY;
    const uint8_t* shape = g_TetrisBlockShape[type - 1][r];
    if (r == 0) {
      // A state-0 shape that does not fit where the piece is has no place.
      if (!ShapeFits(shape, sx, sy, board)) continue;
    } else if (!CheckRotate(moveX, moveY, type, board, r - 1, &sx, &sy)) {
      continue;
    }
    add(r, sx, sy);
    for (int x = sx; x >= -2; x--)
      if (CheckMoveLeft(x, sy, shape, board)) add(r, x - 1, sy);
    if (sx <= kTetrisCols - 1)
      for (int x = sx; x <= kTetrisCols - 1; x++)
        if (CheckMoveRight(x, sy, shape, board)) add(r, x + 1, sy);
  }
  return n;
}

void CTetris::MakeAIInfo() {
  _TETRISAICAND cand[kTetrisAiCandidates];
  const int level = std::max(0, RulesAiLevel());
  const int type = moveType;
  const int n = EnumerateAI(type, level >= 2, cand);

  int work[kTetrisAiCandidates], wn = 0;
  int clearing[kTetrisAiCandidates], cn = 0;
  int deep[kTetrisAiCandidates], dn = 0;
  int tuck[kTetrisAiCandidates], tn = 0;
  for (int i = 0; i < n; i++) {
    work[wn++] = i;
    if (cand[i].lines >= 1) clearing[cn++] = i;
    if (DeepClean(cand[i], type)) deep[dn++] = i;
    if (cand[i].tuckLeft || cand[i].tuckRight) tuck[tn++] = i;
  }

  // A J, L, Z or S that can rest low without a gap keeps building rather
  // than clearing.
  if (cn > 0 && dn > 0) {
    memcpy(work, deep, sizeof(int) * dn);
    wn = dn;
    cn = 0;
  } else if (cn > 0) {
    memcpy(work, clearing, sizeof(int) * cn);
    wn = cn;
    KeepMax(cand, work, &wn, [](const _TETRISAICAND& e) { return e.lines; });
  }

  if (wn > 0) {
    int deepest = cand[work[0]].depth;
    for (int i = 1; i < wn; i++) deepest = std::max(deepest, cand[work[i]].depth);
    if (deepest == kTetrisRows - 1 && type <= 4)
      NarrowIfAny(cand, work, &wn, [&](const _TETRISAICAND& e) {
        return e.depth == kTetrisRows - 1 && PreferredState(type, e.state);
      });
    if (level == 0)
      NarrowIfAny(cand, work, &wn, [&](const _TETRISAICAND& e) { return e.depth == deepest; });
    KeepMax(cand, work, &wn, [](const _TETRISAICAND& e) { return e.contacts; });
    if (type <= 4)
      NarrowIfAny(cand, work, &wn, [&](const _TETRISAICAND& e) { return PreferredState(type, e.state); });
    KeepMax(cand, work, &wn, [](const _TETRISAICAND& e) { return e.walls; });
  }

  bool fromBest = false;
  const _TETRISAICAND* pick = nullptr;
  if (tn == 0 && wn > 0) {
    pick = &cand[work[rand() % wn]];
    fromBest = true;
  } else if (level >= 2 && tn > 0) {
    pick = &cand[tuck[rand() % tn]];
  }
  if (n > 0 && RulesAiMistake()) pick = &cand[rand() % n], fromBest = true;
  StartAiReaction();
  if (pick) {
    aiTargetState = pick->state;
    aiTargetX = pick->x;
    aiTargetY = pick->y;
    aiTuckLeft = fromBest ? 0 : pick->tuckLeft;
    aiTuckRight = fromBest ? 0 : pick->tuckRight;
  } else {
    aiTargetState = moveState;
    aiTargetX = moveX;
    GetBottomPos(moveX);
    aiTargetY = bottomY;
    aiTuckLeft = aiTuckRight = 0;
  }
  // The player's own board plans too but its soft drop belongs to the player.
  if (isComputer) keyDown = false;

  // Weigh a hold only for the piece a hold would really bring in, and only
  // while a hold is still allowed for this piece.
  if (level >= 3 && fromBest && cn == 0 && !holdUsed)
    MakeAIInfo2(holdBlock >= 1 ? holdBlock : nextBlock[0]);
}

void CTetris::MakeAIInfo2(int type) {
  _TETRISAICAND cand[kTetrisAiCandidates];
  int n = EnumerateAI(type, false, cand);
  int cn = 0, dn = 0;
  for (int i = 0; i < n; i++) {
    cn += cand[i].lines >= 1;
    dn += DeepClean(cand[i], type);
  }
  aiHoldDelay = (cn > 0 && dn == 0) ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Steering

int CTetris::ProcessAI() {
  // The tuck slide does not wait for a think tick; once made, the slid
  // column is the target so the steering does not slide the piece back out.
  auto tuck = [this]() {
    int cmd = aiTuckLeft ? kCmdLeft : aiTuckRight ? kCmdRight : -1;
    if (cmd < 0 || !SetMoveBlock(cmd)) return;
    aiTargetX = moveX;
    aiTuckLeft = aiTuckRight = 0;
  };
  if (AiReacting()) return 1;
  if (moveX == aiTargetX && moveY == aiTargetY) tuck();

  int think = RulesAiInterval();
  if (think <= 0) think = kDefaultThink;
  if (g_ProcTimer % think != 0) return 1;

  if (aiHoldDelay >= 1) {
    if (aiHoldDelay >= 2) {
      aiHoldDelay = 0;
      if (engineState != kTetrisRise && !holdUsed && SetMoveBlock(kCmdHold) &&
          engineState == kTetrisPlay)
        MakeAIInfo();
    } else {
      aiHoldDelay++;
    }
    return 1;
  }

  if (moveState != aiTargetState) {
    bool ccw = RulesAiLevel() >= 1 && (aiTargetState - moveState + 4) % 4 == 3;
    int before = moveState;
    SetMoveBlock(ccw ? kCmdRotateCcw : kCmdRotateCw);
    // A turn the walls refuse would be retried for ever; plan from here.
    if (moveState == before) MakeAIInfo();
    return 1;
  }
  if (aiTargetX != moveX) {
    if (!SetMoveBlock(aiTargetX > moveX ? kCmdRight : kCmdLeft)) MakeAIInfo();
    return 1;
  }
  if ((aiTuckLeft || aiTuckRight) && moveY == aiTargetY) tuck();
  else keyDown = true;
  return 1;
}
