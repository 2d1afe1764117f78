// The hexa-columns computer player: at each new piece it lists every column
// the piece can slide to with each of its three colour orders, measures each
// placement on a scratch grid and picks one through filters set by the
// stage's strength; then it cycles and steers the piece there one action per
// think tick and drops it.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "puzzles/hexa/hexa.h"
#include "util/frame_values.h"
#include "util/trace.h"

namespace {

constexpr int kDefaultThink = 50;
constexpr int kCarefulLevel = 3;
constexpr int kLastRow = kHexaRows - 1;
constexpr int kRunDir[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};

// Keeps the entries of `list` whose `field` is the largest among them.
template <class F>
void KeepMax(const _HEXAAICAND* c, int* list, int* n, F field) {
  if (*n == 0) return;
  int best = field(c[list[0]]);
  for (int i = 1; i < *n; i++) best = std::max(best, field(c[list[i]]));
  int m = 0;
  for (int i = 0; i < *n; i++)
    if (field(c[list[i]]) == best) list[m++] = list[i];
  *n = m;
}

}  // namespace

int CHexa::CheckLineClearInfo(Grid grid, const uint8_t (*fixed)[kHexaCols], int* passes,
                              int* freeHeight, bool (*firstMarks)[kHexaCols]) {
  int score = 0;
  *passes = 0;
  for (;;) {
    bool marked[kHexaRows][kHexaCols] = {};
    bool any = false;
    // No visited maps: every cell starts its own runs, so a run of four
    // scores 4 + 3 and longer runs weigh more.
    for (int r = 0; r < kHexaRows; r++)
      for (int c = 0; c < kHexaCols; c++) {
        const int code = grid[r][c];
        if (code < 1 || code == kHexaClear) continue;
        for (const auto& d : kRunDir) {
          int len = 1;
          for (;;) {
            const int nr = r + d[0] * len, nc = c + d[1] * len;
            if (nr < 0 || nr >= kHexaRows || nc < 0 || nc >= kHexaCols || grid[nr][nc] != code) break;
            len++;
          }
          if (len < 3) continue;
          score += len;
          any = true;
          for (int k = 0; k < len; k++) marked[r + d[0] * k][c + d[1] * k] = true;
        }
      }
    if (!any) break;
    if (firstMarks && *passes == 0) memcpy(firstMarks, marked, sizeof(marked));
    for (int r = 0; r < kHexaRows; r++)
      for (int c = 0; c < kHexaCols; c++)
        if (marked[r][c]) grid[r][c] = 0;
    (*passes)++;
  }
  // Each column's free height is the row above its stack once the blocks
  // that would fall have settled (a full column counts 0); the smallest is
  // the tallest stack's. Read from the floor up instead, a hole under a
  // fixed block would look like an empty column for ever, and the player
  // would pile into it until it topped out.
  int height = kLastRow;
  for (int c = 0; c < kHexaCols; c++) {
    int top = kHexaRows, free = kLastRow;
    for (int r = kLastRow; r >= 0; r--) {
      if (grid[r][c] < 1) continue;
      if (fixed && fixed[r][c]) {
        top = r;
        free = r - 1;
      } else {
        top = free--;
      }
    }
    height = std::min(height, std::max(top - 1, 0));
  }
  *freeHeight = height;
  return score;
}

int CHexa::EnumerateAI(_HEXAAICAND* out) const {
  int n = 0;
  Grid scratch;
  bool marks[kHexaRows][kHexaCols];
  auto add = [&](int column) {
    int32_t piece[kHexaPiece];
    memcpy(piece, moveBlock, sizeof(piece));
    for (int cycles = 0; cycles < 3 && n < kHexaAiCandidates; cycles++) {
      _HEXAAICAND& e = out[n++];
      e.cycles = cycles;
      e.column = column;
      e.row = std::max(0, CheckBottom(column, moveY, piece, board));
      memcpy(scratch, board, sizeof(scratch));
      // Written as the landing writes it: the dead row keeps nothing.
      for (int i = 0; i < kHexaPiece; i++)
        if (e.row + i >= 1 && e.row + i <= kLastRow) scratch[e.row + i][column] = piece[i];
      e.pairs = 0;
      for (int i = 0; i < kHexaPiece; i++) {
        const int r = e.row + i;
        if (r < 1 || r > kLastRow) continue;
        for (int dr = -1; dr <= 1; dr++)
          for (int dc = -1; dc <= 1; dc++) {
            const int nr = r + dr, nc = column + dc;
            if ((dr || dc) && nr >= 0 && nr < kHexaRows && nc >= 0 && nc < kHexaCols &&
                scratch[nr][nc] == piece[i])
              e.pairs += 1 + targetFlag[nr][nc] + targetFlag[r][column];  // pairs on targets count more
          }
      }
      memset(marks, 0, sizeof(marks));
      e.score = CheckLineClearInfo(scratch, fixedFlag, &e.passes, &e.freeHeight, marks);
      e.mission = 0;
      if (e.passes > 0)
        for (int r = 0; r < kHexaRows; r++)
          for (int c = 0; c < kHexaCols; c++) {
            if (!marks[r][c]) continue;
            e.mission += targetFlag[r][c];
            for (int below = r + 1; below <= kLastRow; below++)
              if (targetFlag[below][c]) {
                e.mission++;
                break;
              }
            for (int k = 0; k < 4; k++) {
              const int nr = r + (k == 0) - (k == 1), nc = c + (k == 2) - (k == 3);
              if (nr >= 0 && nr < kHexaRows && nc >= 0 && nc < kHexaCols && board[nr][nc] == kHexaClear)
                e.mission++;
            }
          }
      const int32_t top = piece[0];
      piece[0] = piece[1];
      piece[1] = piece[2];
      piece[2] = top;
    }
  };
  add(moveX);
  for (int x = moveX; CheckMoveLeft(x, moveY); x--) add(x - 1);
  for (int x = moveX; CheckMoveRight(x, moveY); x++) add(x + 1);
  return n;
}

void CHexa::MakeAIInfo() {
  _HEXAAICAND cand[kHexaAiCandidates];
  const int n = EnumerateAI(cand);
  // The stage's strength is the opponent's; the player's own board, when
  // the computer plays it, plays its best unless the match chose its level.
  const int level = boardIndex == 0 && aiLevel < 0 ? kCarefulLevel : std::max(0, RulesAiLevel());
  const int combo = values.combo();
  int list[kHexaAiCandidates], m = 0;
  bool scores = false;
  for (int i = 0; i < n; i++) scores |= cand[i].score > 0;

  int pick = -1;
  if (scores && !(level <= 2 && combo >= 1 && rand() % 100 < 5 * combo + 20)) {
    for (int i = 0; i < n; i++) list[m++] = i;
    if (level >= 2) KeepMax(cand, list, &m, [](const _HEXAAICAND& e) { return e.passes; });
    // The careful level also goes for what the stage asks: target cells
    // and glass come before a longer run.
    if (level >= 3) KeepMax(cand, list, &m, [](const _HEXAAICAND& e) { return e.mission; });
    if (level < 2) {
      int k = 0;
      for (int i = 0; i < m; i++)
        if (cand[list[i]].score > 2) list[k++] = list[i];
      m = k;
    } else {
      KeepMax(cand, list, &m, [](const _HEXAAICAND& e) { return e.score; });
    }
    if (level >= 1) KeepMax(cand, list, &m, [](const _HEXAAICAND& e) { return e.freeHeight; });
    if (level >= 3) KeepMax(cand, list, &m, [](const _HEXAAICAND& e) { return e.pairs; });
    if (m > 0) {
      pick = list[rand() % m];
      aiCycles = cand[pick].cycles;
      if (level <= 2 && combo > 1 && rand() % 100 > 10 * level + 50) aiCycles = (aiCycles + 1) % 3;
    }
  } else {
    if (scores) Trace("ai", "\"what\": \"no scoring drop\", \"board\": %d", boardIndex);
    for (int i = 0; i < n; i++) list[m++] = i;
    if (level >= 3) {
      // The careful level allows a row of slack on the tallest stack to set
      // up its next run: jewels beside their own colour, on target cells
      // rather than over them.
      int best = 0;
      for (int i = 0; i < m; i++) best = std::max(best, cand[list[i]].freeHeight);
      int k = 0;
      for (int i = 0; i < m; i++)
        if (cand[list[i]].freeHeight >= best - 1) list[k++] = list[i];
      m = k;
      KeepMax(cand, list, &m, [this](const _HEXAAICAND& e) {
        int buried = 0;
        for (int r = e.row + kHexaPiece; r <= kLastRow; r++) buried += targetFlag[r][e.column];
        return e.pairs - buried;
      });
    } else if (level >= 2) {
      KeepMax(cand, list, &m, [](const _HEXAAICAND& e) { return e.freeHeight; });
    }
    if (m > 0) {
      pick = list[rand() % m];
      aiCycles = cand[pick].cycles;
    }
  }
  if (n > 0 && RulesAiMistake()) {
    pick = rand() % n;
    aiCycles = cand[pick].cycles;
  }
  StartAiReaction();
  if (pick >= 0) {
    const _HEXAAICAND& e = cand[pick];
    aiTargetX = e.column;
    aiTargetY = e.row;
    aiScore = e.score;
    aiPasses = e.passes;
    aiFreeHeight = e.freeHeight;
  } else {
    aiCycles = 0;
    aiTargetX = moveX;
    aiTargetY = moveY;
    aiScore = aiPasses = aiFreeHeight = 0;
  }

  // The weaker levels turn the piece wrong more often as the match goes on.
  const int late = level == 2 ? 10 : level == 1 ? 20 : -1;
  if (late >= 0 && rand() % 100 < (RulesGameTimer() / FIXFRAME) / 10 + late) {
    // Three cycles bring the colours back, so the wanted count stays in
    // 0..2: a 3 would never be reached by the steering and the piece would
    // cycle until it landed.
    aiCycles = (aiCycles + 2) % 4 % 3;
    Trace("ai", "\"what\": \"wrong turn\", \"board\": %d", boardIndex);
  }
  // A re-plan starts from the colours the piece shows now.
  aiCyclesDone = 0;
  if (isComputer) keyDown = false;
}

int CHexa::ProcessAI() {
  if (AiReacting()) return 1;
  int think = RulesAiInterval();
  if (think <= 0) think = kDefaultThink;
  if (g_ProcTimer % think != 0) return 1;
  if (aiCyclesDone != aiCycles) {
    SetMoveBlock(kHexaCmdCycle);
    aiCyclesDone = (aiCyclesDone + 1) % 3;
    return 1;
  }
  if (moveX != aiTargetX) {
    // The way is blocked: plan again from where the piece is now.
    if (!SetMoveBlock(aiTargetX > moveX ? kHexaCmdRight : kHexaCmdLeft)) {
      MakeAIInfo();
      return 0;
    }
    return 1;
  }
  keyDown = true;
  return 1;
}
