// The magic-drop computer player: it reads the run of colour at the bottom
// of every column, tries on a scratch grid each colour pulled from its other
// columns and thrown into one of them, keeps the plan that clears most
// (chains, special blocks and the stage's own mission weigh in, a deep
// column weighs against), then walks, pulls and throws one action per think
// tick.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "util/frame_values.h"
#include "puzzles/magicdrop/magicdrop.h"

namespace {

using Grid = int32_t[kMagicRows][kMagicCols];

constexpr int kDefaultThink = 5;
constexpr int kDangerRow = 6;       // a column deeper than this calls for care
constexpr int kBlocked = 32;        // scratch code of a cell that cannot move or match
constexpr int kArmoured = 16;       // added to the code of an armoured block
constexpr int kMaxChainSteps = 8;
constexpr int kNoValue = -1000000;

constexpr int EDGE_CHECKX[4] = {0, 1, 0, -1};
constexpr int EDGE_CHECKY[4] = {-1, 0, 1, 0};

bool InGrid(int r, int c) { return r >= 1 && r < kMagicRows && c >= 0 && c < kMagicCols; }

// An armoured block lines up with its colour (it only survives the clear).
bool Match(int code, int colour) { return code < kBlocked && (code & (kArmoured - 1)) == colour; }

int Lowest(const Grid g, int c) {
  for (int r = kMagicLastRow; r >= 1; r--)
    if (g[r][c] != 0) return r;
  return 0;
}

int Deepest(const Grid g) {
  int d = 0;
  for (int c = 0; c < kMagicCols; c++) d = std::max(d, Lowest(g, c));
  return d;
}

// The largest number of blocks of one colour that the columns' bottom runs
// offer a pull: three or more make a clear.
// An armoured bottom run counts as well (once, the longest): blocks thrown
// under it line up with it and take its armour.
int BestTotal(const Grid g) {
  int total[kMagicColours + 1] = {}, armoured[kMagicColours + 1] = {};
  for (int c = 0; c < kMagicCols; c++) {
    const int low = Lowest(g, c);
    if (low < 1) continue;
    const int colour = g[low][c] & (kArmoured - 1);
    if (g[low][c] >= kBlocked || colour < 1 || colour > kMagicColours) continue;
    int n = 0;
    for (int r = low; r >= 1 && Match(g[r][c], colour); r--) n++;
    if (g[low][c] & kArmoured) armoured[colour] = std::max(armoured[colour], n);
    else total[colour] += n;
  }
  int best = 0;
  for (int colour = 1; colour <= kMagicColours; colour++)
    best = std::max(best, total[colour] + (total[colour] >= 2 ? armoured[colour] : 0));
  return best;
}

// What the stage asks for, so the plans can lean toward it.
struct Goals {
  int colour = 0;     // a colour to clear
  bool specials = false;
  bool locks = false;
  bool chains = false;
  int atOnce = 0;     // blocks to clear in one go
};

}  // namespace

int CMagicDrop::AI_CheckDestroy(Grid grid, int column, int row, int overflow, int colour,
                                int counts[kMagicCodes]) {
  if (column < 0 || column >= kMagicCols || colour < 1 || colour > kMagicColours) return 0;
  int run = std::max(0, overflow), top = -1;
  for (int r = row; r >= 1 && r <= kMagicLastRow && Match(grid[r][column], colour); r++) {
    if (top < 0) top = r;
    run++;
  }
  if (top == row || row > kMagicLastRow)
    for (int r = std::min(row, kMagicRows) - 1; r >= 1 && Match(grid[r][column], colour); r--) {
      top = r;
      run++;
    }
  if (run < 3 || top < 1) return 0;
  int cleared = std::max(0, overflow);
  if (counts) counts[colour] += cleared;
  bool gone[kMagicRows][kMagicCols] = {};
  int stack[kMagicRows * kMagicCols][2], n = 0;
  stack[n][0] = top, stack[n][1] = column, n++;
  gone[top][column] = true;
  while (n > 0) {
    n--;
    const int r = stack[n][0], c = stack[n][1];
    for (int d = 0; d < 4; d++) {
      const int nr = r + EDGE_CHECKY[d], nc = c + EDGE_CHECKX[d];
      if (!InGrid(nr, nc) || gone[nr][nc] || !Match(grid[nr][nc], colour)) continue;
      gone[nr][nc] = true;
      stack[n][0] = nr, stack[n][1] = nc, n++;
    }
  }
  // Items above the run, roughly: the wipe takes the colour everywhere, a
  // bomb its line.
  if (top >= 2) {
    const int item = grid[top - 1][column];
    if (item == kMagicPaint) {
      for (int r = 1; r < kMagicRows; r++)
        for (int c = 0; c < kMagicCols; c++)
          if (grid[r][c] == kMagicPaint) grid[r][c] = colour;
    } else if (item == kMagicWipe) {
      gone[top - 1][column] = true;
      for (int r = 1; r < kMagicRows; r++)
        for (int c = 0; c < kMagicCols; c++)
          if (Match(grid[r][c], colour)) gone[r][c] = true;
    } else if (item == kMagicRowBomb) {
      for (int c = 0; c < kMagicCols; c++)
        if (grid[top - 1][c] != 0 && grid[top - 1][c] < kBlocked) gone[top - 1][c] = true;
    } else if (item == kMagicColumnBomb) {
      for (int r = 1; r < kMagicRows; r++)
        if (grid[r][column] != 0 && grid[r][column] < kBlocked) gone[r][column] = true;
    }
  }
  bool hit[kMagicRows][kMagicCols] = {};
  for (int r = 1; r < kMagicRows; r++)
    for (int c = 0; c < kMagicCols; c++) {
      if (!gone[r][c]) continue;
      for (int d = 0; d < 4; d++) {
        const int nr = r + EDGE_CHECKY[d], nc = c + EDGE_CHECKX[d];
        if (InGrid(nr, nc) && !gone[nr][nc] && Match(grid[nr][nc], kMagicSpecial)) hit[nr][nc] = true;
      }
    }
  for (int r = 1; r < kMagicRows; r++)
    for (int c = 0; c < kMagicCols; c++) {
      if (gone[r][c] && (grid[r][c] & kArmoured)) {
        grid[r][c] &= kArmoured - 1;  // the armour goes, the block stays
        if (counts) counts[0]++;
      } else if (gone[r][c]) {
        const int code = grid[r][c];
        if (counts && code >= 0 && code < kMagicCodes) counts[code]++;
        cleared++;
        grid[r][c] = 0;
      } else if (hit[r][c] && (grid[r][c] & kArmoured)) {
        grid[r][c] &= kArmoured - 1;
        if (counts) counts[0]++;
      } else if (hit[r][c]) {
        if (counts) counts[kMagicSpecial]++;
        grid[r][c] = 0;
      }
    }
  return cleared;
}

int CMagicDrop::AI_CheckCombo(Grid grid, int counts[kMagicCodes]) {
  // Every column closes its gaps upward; the top of each group that moved
  // meets the blocks above it, where a new run can form.
  int tops[kMagicRows * kMagicCols][2], n = 0;
  for (int c = 0; c < kMagicCols; c++) {
    int write = 1;
    bool gap = false;
    for (int r = 1; r < kMagicRows; r++) {
      const int code = grid[r][c];
      if (code == 0) {
        gap = true;
        continue;
      }
      if (code == kBlocked) {
        // A cell on the move stays where it is; the next gap starts below it.
        write = r + 1;
        gap = false;
        continue;
      }
      if (gap) {
        tops[n][0] = write, tops[n][1] = c, n++;
        gap = false;
      }
      if (write != r) {
        grid[write][c] = code;
        grid[r][c] = 0;
      }
      write++;
    }
  }
  int cleared = 0;
  for (int i = 0; i < n; i++) {
    const int r = tops[i][0], c = tops[i][1];
    cleared += AI_CheckDestroy(grid, c, r, 0, grid[r][c], counts);
  }
  return cleared;
}

void CMagicDrop::ScratchGrid(int32_t g[kMagicRows][kMagicCols]) const {
  // Armoured blocks line up but stay; moving cells stay put.
  for (int r = 0; r < kMagicRows; r++)
    for (int c = 0; c < kMagicCols; c++) {
      const int code = board[r][c];
      const int st = cellState[r][c];
      if (code != 0 && (st == kCellClearing || st == kCellRising)) g[r][c] = kBlocked;
      else g[r][c] = code != 0 && armour[r][c] > 0 ? code + kArmoured : code;
    }
}

namespace {

// The run each column offers a pull: its lowest block when that is a plain
// colour (0 otherwise), and how deep the column reaches.
struct Bottoms {
  int colour[kMagicCols];
  int depth[kMagicCols];
};

void ReadBottoms(const Grid g, Bottoms* b) {
  for (int c = 0; c < kMagicCols; c++) {
    const int low = Lowest(g, c);
    b->depth[c] = low;
    const int code = low >= 1 ? g[low][c] : 0;
    b->colour[c] = code >= 1 && code <= kMagicColours ? code : 0;
  }
}

// Pulls the runs of `colour` from `pulls` on a copy of `base`, adds the hand,
// throws it all into `column` and lets the board settle. False when a pull
// finds another colour, nothing would be thrown (the plan would repeat for
// ever) or a throw that clears nothing would reach the bottom row.
bool Simulate(const Grid base, int handColour, int handCount, int colour, int column,
              const int* pulls, int pullCount, _MAGICAIPLAN* out, Grid after) {
  if (colour < 1 || colour > kMagicColours || column < 0 || column >= kMagicCols) return false;
  Grid local;
  int32_t(*g)[kMagicCols] = after ? after : local;
  memcpy(g, base, sizeof local);
  int k = handCount > 0 && handColour == colour ? handCount : 0;
  for (int i = 0; i < pullCount; i++) {
    const int c = pulls[i];
    const int low = Lowest(g, c);
    if (low < 1 || g[low][c] != colour) return false;
    for (int r = low; r >= 1 && g[r][c] == colour; r--) {
      g[r][c] = 0;
      k++;
    }
  }
  if (k == 0) return false;
  const int land = Lowest(g, column) + 1;
  const bool wasBlocked = land > 1 && g[land - 1][column] != 0 &&
                          !(g[land - 1][column] >= 1 && g[land - 1][column] <= kMagicColours);
  int above = 0;
  for (int r = land - 1; r >= 1 && Match(g[r][column], colour); r--) above++;
  const bool match = above + k >= 3;
  if (!match && land + k - 1 >= kMagicLastRow) return false;
  int counts[kMagicCodes] = {};
  int overflow = 0;
  for (int i = 0; i < k; i++) {
    if (land + i <= kMagicLastRow) g[land + i][column] = colour;
    else overflow++;
  }
  // Locks above the landing break.
  bool gap = false;
  for (int r = land - 1; r >= 1; r--)
    if (g[r][column] == kMagicLock) {
      g[r][column] = 0;
      counts[kMagicLock]++;
      gap = true;
    }
  int cleared = 0, chains = 0;
  out->firstClear = 0;
  if (match) {
    cleared = CMagicDrop::AI_CheckDestroy(g, column, land, overflow, colour, counts);
    out->firstClear = cleared;
  }
  for (int step = 0; (cleared > 0 || gap) && step < kMaxChainSteps; step++) {
    const int more = CMagicDrop::AI_CheckCombo(g, counts);
    gap = false;
    if (more <= 2) break;
    cleared += more;
    chains++;
  }
  out->colour = colour;
  out->cleared = cleared;
  out->chains = chains;
  out->specials = counts[kMagicSpecial];
  out->cracks = counts[0];
  out->colourHits = counts[colour];
  out->locks = counts[kMagicLock];
  out->throwColumn = column;
  out->pullCount = pullCount;
  for (int i = 0; i < pullCount; i++) out->pulls[i] = pulls[i];
  out->deepest = Deepest(g);
  const int low = Lowest(g, column);
  out->unblocked = wasBlocked && (low < 1 || (g[low][column] >= 1 && g[low][column] <= kMagicColours));
  return true;
}

// Whether a throw of `colour` into `column` after those pulls can clear:
// three of it must line up there, or a lock above the landing must break
// and let the column move. Anything else clears nothing and would only be
// simulated to be dropped.
bool MayClear(const Grid base, int handColour, int handCount, int colour, int column,
              const int* pulls, int pullCount) {
  int k = handCount > 0 && handColour == colour ? handCount : 0;
  for (int i = 0; i < pullCount; i++) {
    const int c = pulls[i];
    const int low = Lowest(base, c);
    if (low < 1 || base[low][c] != colour) return false;  // the pull finds another colour
    for (int r = low; r >= 1 && base[r][c] == colour; r--) k++;
  }
  if (k == 0) return false;
  const int land = Lowest(base, column) + 1;
  int above = 0;
  for (int r = land - 1; r >= 1 && Match(base[r][column], colour); r--) above++;
  if (above + k >= 3) return true;
  for (int r = land - 1; r >= 1; r--)
    if (base[r][column] == kMagicLock) return true;
  return false;
}

// Every clearing plan on `base`: each colour (only the hand's while the hand
// holds blocks) pulled from all the columns that offer it but the throw
// column, thrown into each column. The pulls are listed nearest first.
int ListClears(const Grid base, int handColour, int handCount, int from, _MAGICAIPLAN* out,
               int max, Grid* afters) {
  Bottoms b;
  ReadBottoms(base, &b);
  int n = 0;
  for (int colour = 1; colour <= kMagicColours; colour++) {
    if (handCount > 0 && colour != handColour) continue;
    int sources[kMagicCols], ns = 0;
    for (int c = 0; c < kMagicCols; c++)
      if (b.colour[c] == colour) sources[ns++] = c;
    if (ns == 0 && handCount == 0) continue;
    for (int t = 0; t < kMagicCols && n < max; t++) {
      int pulls[kMagicCols], np = 0;
      for (int i = 0; i < ns; i++)
        if (sources[i] != t) pulls[np++] = sources[i];
      for (int i = 1; i < np; i++)
        for (int j = i; j > 0 && std::abs(pulls[j] - from) < std::abs(pulls[j - 1] - from); j--)
          std::swap(pulls[j], pulls[j - 1]);
      // A run of three may clear fewer when armour takes some of it.
      if (MayClear(base, handColour, handCount, colour, t, pulls, np) &&
          Simulate(base, handColour, handCount, colour, t, pulls, np, &out[n],
                   afters ? afters[n] : nullptr) &&
          out[n].cleared + out[n].cracks >= 3)
        n++;
    }
  }
  return n;
}

// Every move of one run (or of the hand alone) onto another column that
// clears nothing.
int ListMoves(const Grid base, int handColour, int handCount, _MAGICAIPLAN* out, int max,
              Grid* afters) {
  Bottoms b;
  ReadBottoms(base, &b);
  int n = 0;
  for (int from = -1; from < kMagicCols; from++) {
    int colour, pulls[1], np = 0;
    if (from < 0) {
      if (handCount == 0) continue;  // -1 stands for the hand alone
      colour = handColour;
    } else {
      if (b.colour[from] == 0 || (handCount > 0 && b.colour[from] != handColour)) continue;
      colour = b.colour[from];
      pulls[np++] = from;
    }
    for (int to = 0; to < kMagicCols && n < max; to++) {
      if (to == from) continue;
      if (Simulate(base, handColour, handCount, colour, to, pulls, np, &out[n],
                   afters ? afters[n] : nullptr) &&
          out[n].cleared + out[n].cracks == 0)
        n++;
    }
  }
  return n;
}

int WalkLength(const _MAGICAIPLAN& p, int from) {
  int d = 0, at = from;
  for (int i = 0; i < p.pullCount; i++) {
    d += std::abs(p.pulls[i] - at);
    at = p.pulls[i];
  }
  return d + std::abs(p.throwColumn - at);
}

}  // namespace

bool CMagicDrop::AI_CheckGetFire(int colour, int throwColumn, const int* pulls, int pullCount,
                                 _MAGICAIPLAN* out) const {
  Grid g;
  ScratchGrid(g);
  return Simulate(g, handColour, handCount, colour, throwColumn, pulls, pullCount, out, nullptr);
}

void CMagicDrop::MakeAIInfo() {
  const int level = RulesAiLevel();
  Grid base;
  ScratchGrid(base);
  const int deepest = Deepest(base);
  const bool danger = deepest > kDangerRow && level > 1;

  Goals goals;
  if (const _STAGEDATA* st = RulesStage())
    for (int s = 0; s < 2; s++) {
      const int kind = st->missionKind[s], a = st->missionA[s];
      if (kind == 4 && a >= 1 && a <= kMagicColours) goals.colour = a;
      if (kind == 4 && a == kMagicSpecial) goals.specials = true;
      if (kind == 4 && a == kMagicLock) goals.locks = true;
      if (kind == 3) goals.chains = true;
      if (kind == 1) goals.atOnce = a;
    }
  // What a plan is worth: blocks cleared, chains, special blocks, what the
  // stage asks for; walking costs a little, a deep well a lot.
  auto worth = [&](const _MAGICAIPLAN& p) {
    int v = p.cleared * 10 + p.cracks * 12 + p.chains * 40 + p.specials * 30 + p.locks * 10;
    v -= WalkLength(p, playerColumn) * 2 + p.pullCount * 4;
    if (goals.colour == p.colour) v += p.colourHits * 12;
    if (goals.specials) v += p.specials * 40;
    if (goals.locks) v += p.locks * 40;
    if (goals.chains) v += p.chains * 80;
    if (goals.atOnce > 0 && p.firstClear == goals.atOnce) v += 30;
    if (p.unblocked) v += 25;
    if (p.deepest > kDangerRow + 2) v -= (p.deepest - kDangerRow - 2) * (danger ? 40 : 15);
    return v;
  };

  _MAGICAIPLAN cand[kMagicAiCandidates];
  Grid after[kMagicAiCandidates];
  int value[kMagicAiCandidates];
  const int n = ListClears(base, handColour, handCount, playerColumn, cand, kMagicAiCandidates,
                           goals.chains ? after : nullptr);
  int best = kNoValue, bestChains = 0;
  for (int i = 0; i < n; i++) {
    value[i] = worth(cand[i]);
    best = std::max(best, value[i]);
    bestChains = std::max(bestChains, cand[i].chains);
  }

  // A chain mission looks one move further: a throw (clearing or not) that
  // leaves a chain for the next one is worth that chain now.
  if (goals.chains && bestChains == 0 && deepest <= kDangerRow + 3) {
    _MAGICAIPLAN moves[kMagicAiCandidates];
    Grid moveAfter[kMagicAiCandidates];
    const int nm = ListMoves(base, handColour, handCount, moves, kMagicAiCandidates, moveAfter);
    int bestSetup = kNoValue;
    _MAGICAIPLAN setup = {};
    auto consider = [&](const _MAGICAIPLAN& first, const Grid g) {
      _MAGICAIPLAN next[kMagicAiCandidates];
      const int m = ListClears(g, 0, 0, first.throwColumn, next, kMagicAiCandidates, nullptr);
      int chains = 0;
      for (int j = 0; j < m; j++) chains = std::max(chains, next[j].chains);
      if (chains == 0) return;
      const int v = worth(first) + chains * 80;
      if (v > bestSetup) bestSetup = v, setup = first;
    };
    for (int i = 0; i < n; i++) consider(cand[i], after[i]);
    for (int i = 0; i < nm; i++) consider(moves[i], moveAfter[i]);
    if (bestSetup > best) {
      aiPlan = setup;
      aiStep = 0;
      aiState = aiPlan.pullCount > 0 ? kAiWalkToPull : kAiWalkToThrow;
      return;
    }
  }

  StartAiReaction();
  // A deliberate mistake passes up the clears and only moves a run.
  if (n > 0 && !RulesAiMistake()) {
    int bestCleared = 0;
    for (int i = 0; i < n; i++) bestCleared = std::max(bestCleared, cand[i].cleared);
    int keep[kMagicAiCandidates], nk = 0;
    for (int i = 0; i < n; i++) {
      // A weak player takes any clear of four or more once one exists.
      const bool ok = level < 2 && bestCleared > 3 ? cand[i].cleared >= 4 : value[i] == best;
      if (ok) keep[nk++] = i;
    }
    int low = kMagicRows;
    for (int i = 0; i < nk; i++) low = std::min(low, cand[keep[i]].deepest);
    int pick[kMagicAiCandidates], np = 0;
    for (int i = 0; i < nk; i++)
      if (cand[keep[i]].deepest == low) pick[np++] = keep[i];
    aiPlan = cand[pick[rand() % np]];
    aiStep = 0;
    aiState = aiPlan.pullCount > 0 ? kAiWalkToPull : kAiWalkToThrow;
    return;
  }

  // Nothing clears: move one run (or the hand) onto another column, so that
  // the bottoms it leaves offer a clear next time. Each move is judged by
  // the best colour total it leaves, then by how deep the well gets;
  // undoing the last such move is avoided, or two columns would trade the
  // same run for ever.
  _MAGICAIPLAN moves[kMagicAiCandidates];
  Grid moveAfter[kMagicAiCandidates];
  const int nm = ListMoves(base, handColour, handCount, moves, kMagicAiCandidates, moveAfter);
  int bestScore = 0, bestMove = -1;
  for (int i = 0; i < nm; i++) {
    const _MAGICAIPLAN& p = moves[i];
    const int from = p.pullCount > 0 ? p.pulls[0] : -1;
    int score = BestTotal(moveAfter[i]) >= 3 ? 1000 : BestTotal(moveAfter[i]) * 50;
    score -= p.deepest * (danger ? 40 : 10);
    if (p.unblocked || p.locks > 0) score += 60;
    if (from == aiLastTo && p.throwColumn == aiLastFrom) score -= 600;
    score += rand() % 8;
    if (bestMove < 0 || score > bestScore) {
      bestScore = score;
      bestMove = i;
    }
  }
  if (bestMove >= 0) {
    aiPlan = moves[bestMove];
    aiLastFrom = aiPlan.pullCount > 0 ? aiPlan.pulls[0] : -1;
    aiLastTo = aiPlan.throwColumn;
    aiStep = 0;
    aiState = aiPlan.pullCount > 0 ? kAiWalkToPull : kAiWalkToThrow;
    return;
  }
  aiState = kAiIdle;
  // With nothing to do a stronger player fetches a new row itself, while one
  // more row is safe.
  if (level > 1 && PushAllowed() && !RowHasBlock(kMagicLastRow - 1) && ActionsAllowed())
    MakeNewLineBoard();
}

void CMagicDrop::AiStepToward(int target) {
  if (engineState == kMagicDamage) return;  // moves wait for the damage rows
  const int d = std::abs(target - playerColumn);
  bool right = target > playerColumn;
  // Four or more columns away, the way round the edge is shorter.
  if (RulesAiLevel() >= 2 && d >= 4) right = !right;
  SendMess(kPuzzleAction, right ? kMagicRight : kMagicLeft, 0, 0);
}

void CMagicDrop::ProcessAI() {
  if (aiState == kAiThrown && !ShotFlying() && !Pulling() && deferFlag == 0 && BoardSettled())
    aiState = kAiReplan;
  if (AiReacting()) return;
  int think = RulesAiInterval();
  if (think <= 0) think = kDefaultThink;
  if (g_ProcTimer % think != 0) return;
  if (engineState == kMagicOpening || engineState == kMagicGameOver ||
      engineState == kMagicMissionMet)
    return;
  switch (aiState) {
    case kAiReplan:
      MakeAIInfo();
      return;
    case kAiWalkToThrow: {
      const int t = aiPlan.throwColumn;
      if (playerColumn != t) {
        AiStepToward(t);
        return;
      }
      if (engineState == kMagicDamage || ShotFlying() || Pulling()) return;
      if (handCount == 0) {
        aiState = kAiReplan;
        return;
      }
      // The board may have moved since the plan: a throw that should clear
      // and no longer does is planned again.
      int above = 0;
      for (int r = LandingRow(t) - 1; r >= 1 && board[r][t] == handColour &&
                                      cellState[r][t] != kCellClearing;
           r--)
        above++;
      const bool clears = above + handCount >= 3;
      if ((aiPlan.cleared > 0 && !clears) ||
          (!clears && LandingRow(t) + handCount - 1 >= kMagicLastRow)) {
        aiState = kAiReplan;
        return;
      }
      SendMess(kPuzzleAction, kMagicThrow, 0, 0);
      aiState = kAiThrown;
      return;
    }
    case kAiWalkToPull:
    case kAiPulling: {
      if (aiStep >= aiPlan.pullCount) {
        aiState = handCount > 0 ? kAiWalkToThrow : kAiReplan;
        return;
      }
      const int target = aiPlan.pulls[aiStep];
      if (playerColumn != target) {
        AiStepToward(target);
        return;
      }
      if (aiState == kAiWalkToPull) {
        SendMess(kPuzzleAction, kMagicPull, 0, 0);
        // Nothing came: the column changed under the plan.
        aiState = Pulling() ? kAiPulling : kAiReplan;
        return;
      }
      if (Pulling()) return;
      aiStep++;
      aiState = aiStep >= aiPlan.pullCount ? kAiWalkToThrow : kAiWalkToPull;
      return;
    }
    default:
      return;
  }
}
