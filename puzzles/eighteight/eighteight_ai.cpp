// The 8x8 computer player. It plans the offered pieces together: a beam
// search over the order and the places of the pieces (and the quarter turns
// where turning is allowed), each step on a bit board that clears its full
// lines as the real one does, each board rated for how open it stays and how
// far the stage's missions get. Then it carries the first piece of the best
// plan over, as a finger would, and plans again after the placement.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "puzzles/eighteight/eighteight.h"
#include "util/frame_values.h"

namespace {

using Bits = uint64_t;

constexpr Bits kColA = 0x0101010101010101ull;  // column 0 of every row
constexpr Bits kColH = kColA << 7;              // column 7
constexpr Bits kRow0 = 0xFFull, kRow7 = kRow0 << 56;
constexpr int kDefaultThink = 6;
constexpr int kBeamWide = 16;   // boards kept at each step of the search
constexpr int kBeamNarrow = 8;  // the fewest kept on an open board
constexpr int kEvalBudget = 4000;  // placements rated in one step, roughly
// Children of one step: every turn of every piece on every cell.
constexpr int kMaxChildren = kBeamWide * kEightSlots * kEightRows * kEightCols;
constexpr float kCarryCells = 0.55f;  // cells the carried piece moves a frame

inline int Pop(Bits b) { return __builtin_popcountll(b); }

// The colour a mission counts for a cell code (10 for stones).
int ColourOf(int code) { return code == kEightStone ? 10 : code >= 1 ? (code - 1) % 8 + 1 : 0; }

// Columns 0 .. 7 - i: where a cell i to the right still lies in the row.
constexpr Bits ColumnsBelow(int i) {
  Bits keep = 0;
  for (int c = 0; c + i < kEightCols; ++c) keep |= kColA << c;
  return keep;
}
constexpr Bits kKeep[kEightMask] = {ColumnsBelow(0), ColumnsBelow(1), ColumnsBelow(2), ColumnsBelow(3),
                                    ColumnsBelow(4)};

// Cells that start a run of `k` empty cells to the right (or downwards).
Bits RunH(Bits e, int k) {
  Bits r = e;
  for (int i = 1; i < k; ++i) r &= (e >> i) & kKeep[i];
  return r;
}
Bits RunV(Bits e, int k) {
  Bits r = e;
  for (int i = 1; i < k; ++i) r &= e >> (8 * i);
  return r;
}

// A shape's cells as bits with its top left on cell (0, 0).
struct PieceBits {
  Bits cells = 0;
  int width = 0, height = 0, count = 0;
};

PieceBits ShapeBits(int id, int turn) {
  PieceBits p;
  const _EIGHTSHAPE& s = EightShape(id, turn);
  p.width = s.width;
  p.height = s.height;
  for (int i = 0; i < s.height; ++i)
    for (int j = 0; j < s.width; ++j)
      if (s.mask[i * kEightMask + j]) {
        p.cells |= Bits{1} << (i * 8 + j);
        ++p.count;
      }
  return p;
}

// The board as the planner sees it: blocks, armour of at least one and two,
// and the cells of the colour a mission asks for.
struct Sim {
  Bits filled = 0, armour1 = 0, armour2 = 0, colour = 0;
};

// What the stage's missions want from a placement.
struct Goals {
  int atOnce = 0;       // lines a single clear must reach (a "lines" mission above 1)
  int colour = -1;      // colour index a colour mission counts
  int comboLength = 0;  // a combo mission's length
};

// Clears the full lines of `b`; the number of lines, and in `*colourCells`
// the cleared cells of the mission's colour (crossings count twice).
int ClearLines(Sim& b, int* colourCells) {
  // A row is full when its eight bits are; folding the row onto its first
  // bit finds every full row at once, and folding the rows onto the first
  // row every full column.
  Bits r = b.filled;
  r &= r >> 1;
  r &= r >> 2;
  r &= r >> 4;
  const Bits rowStarts = r & kColA;
  Bits c = b.filled;
  c &= c >> 8;
  c &= c >> 16;
  c &= c >> 32;
  const Bits colStarts = c & kRow0;
  const int lines = Pop(rowStarts) + Pop(colStarts);
  if (lines == 0) {
    *colourCells = 0;
    return 0;
  }
  const Bits rows = rowStarts * kRow0, colCells = colStarts * kColA;
  const Bits line = rows | colCells, both = rows & colCells;
  // Armour survives a line, except a single armour at a crossing.
  const Bits stays = line & b.armour1 & ~(both & ~b.armour2);
  const Bits cleared = line & ~stays;
  *colourCells = Pop(cleared & b.colour) + Pop(cleared & both & b.colour);
  b.armour1 = (b.armour1 & ~line) | (b.armour2 & line & ~both);
  b.armour2 &= ~line;
  b.filled &= ~cleared;
  b.colour &= ~cleared;
  return lines;
}

// How open a board stays for the pieces still to come: room, no lone holes,
// few ragged edges, and space for the big shapes.
// Weights of the board rating, tuned by letting the planner play thousands
// of games with all twenty shapes and keeping what lasted longest.
constexpr float kWeightEmpty = 1.3f, kWeightLone = 4.5f, kWeightEdge = 4.0f;
constexpr float kWeightSquare = 10.0f, kWeightSquareEach = 1.5f, kWeightNoSquare = 40.0f;
constexpr float kWeightBar5 = 9.0f, kWeightNoBar5 = 14.0f, kWeightBar4 = 4.0f, kWeightNoBar4 = 1.5f;
constexpr float kWeightArmour = 8.0f;
constexpr float kWeightLine = 14.0f, kWeightLineSquared = 4.0f, kWeightCombo = 8.0f;

inline __attribute__((always_inline)) float RateBoardBody(const Sim& b) {
  const Bits f = b.filled, e = ~f;
  const Bits near = ((e << 1) & ~kColA) | ((e >> 1) & ~kColH) | (e << 8) | (e >> 8);
  const int lone = Pop(e & ~near);
  // Edges between a block and an empty cell; the walls count as blocks.
  const int edges = Pop((f ^ (f >> 1)) & ~kColH) + Pop((f ^ (f >> 8)) & ~kRow7) + Pop(e & kColA) +
                    Pop(e & kColH) + Pop(e & kRow0) + Pop(e & kRow7);
  const int square = Pop(RunV(RunH(e, 3), 3));
  const bool barH = RunH(e, 5) != 0, barV = RunV(e, 5) != 0;
  const bool bar4H = RunH(e, 4) != 0, bar4V = RunV(e, 4) != 0;
  float v = kWeightEmpty * Pop(e) - kWeightLone * lone - kWeightEdge * edges;
  v += square > 0 ? kWeightSquare + kWeightSquareEach * std::min(square, 6) : -kWeightNoSquare;
  v += (barH ? kWeightBar5 : -kWeightNoBar5) + (barV ? kWeightBar5 : -kWeightNoBar5);
  v += (bar4H ? kWeightBar4 : -kWeightNoBar4) + (bar4V ? kWeightBar4 : -kWeightNoBar4);
  v -= kWeightArmour * Pop(b.armour1 & f);
  return v;
}

// The rating counts bits a dozen times; on x86 processors that have the
// popcount instruction (the usual case) it runs twice as fast with it, but
// the baseline build may not assume it, so the processor is asked once.
float RateBoardPlain(const Sim& b) { return RateBoardBody(b); }
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(__ANDROID__)
__attribute__((target("popcnt"))) float RateBoardPopcnt(const Sim& b) { return RateBoardBody(b); }
float (*PickRateBoard())(const Sim&) {
  __builtin_cpu_init();
  return __builtin_cpu_supports("popcnt") ? RateBoardPopcnt : RateBoardPlain;
}
#else
float (*PickRateBoard())(const Sim&) { return RateBoardPlain; }
#endif
float RateBoard(const Sim& b) {
  static float (*const rate)(const Sim&) = PickRateBoard();
  return rate(b);
}

// Worth of one placement that cleared `lines` with `combo` clears before it.
float RateClear(int lines, int combo, int colourCells, const Goals& g) {
  if (lines == 0) return combo >= 1 && g.comboLength >= 1 ? -6.0f : 0.0f;
  float v = kWeightLine * lines + kWeightLineSquared * lines * lines;
  if (combo >= 1) v += kWeightCombo + (g.comboLength >= 1 ? 12.0f : 0.0f);
  if (g.atOnce >= 2 && lines >= g.atOnce) v += 45.0f;
  v += 6.0f * colourCells;
  return v;
}

// A plan under way: the board after its placements, kept small because the
// search copies thousands of them.
struct Node {
  Sim board;
  float gained = 0, rating = 0;
  int8_t combo = 0, used = 0, count = 0, turns = 0;
  int8_t slot[kEightSlots] = {}, row[kEightSlots] = {}, col[kEightSlots] = {};
};

Goals ReadGoals(const _STAGEDATA* st) {
  Goals g;
  if (!st) return g;
  for (int slot = 0; slot < 2; ++slot) {
    const int k = st->missionKind[slot], a = st->missionA[slot];
    if (k == 1 && a >= 2) g.atOnce = a;
    if (k == 3 && a >= 1) g.comboLength = a;
    if (k == 4 && a >= 1) g.colour = a;
  }
  return g;
}

}  // namespace

bool CEightEight::MakeAIInfo() {
  aiPlanCount = 0;
  const Goals goals = ReadGoals(RulesStage());
  // Turning is free outside versus play; in versus the player has no turn
  // button, so the computer does not turn either.
  const int turnChoices = RulesVersusMode() ? 1 : kEightTurns;
  // A weak computer plays one piece at a time; everyone else looks ahead.
  // The player's own board is weak only at a level the match chose for it
  // (in versus either board plays its level, so that a pairing does not
  // depend on the side).
  const bool chosen = boardIndex == 1 || aiLevel >= 0;
  const bool weak = chosen && RulesAiLevel() < 2;
  const int beam = weak ? 1 : kBeamWide;
  // A deliberate mistake puts one piece anywhere it fits: planning one
  // piece at a time alone costs the weak player nothing.
  const bool mistake = RulesAiMistake();
  StartAiReaction();

  Node root;
  for (int r = 0; r < kEightRows; ++r)
    for (int c = 0; c < kEightCols; ++c) {
      const Bits bit = Bits{1} << (r * 8 + c);
      const int code = board[r][c];
      if (code != 0) root.board.filled |= bit;
      if (armour[r][c] >= 1) root.board.armour1 |= bit;
      if (armour[r][c] >= 2) root.board.armour2 |= bit;
      if (code != 0 && ColourOf(code) == goals.colour) root.board.colour |= bit;
    }
  root.combo = static_cast<int8_t>(std::min(values.combo(), 100));
  int pieces = 0;
  for (int s = 0; s < kEightSlots; ++s) pieces += slotPiece[s] >= 1;
  if (pieces == 0) return false;
  PieceBits shape[kEightTurns][kEightSlots];
  for (int t = 0; t < turnChoices; ++t)
    for (int s = 0; s < kEightSlots; ++s)
      if (slotPiece[s] >= 1) shape[t][s] = ShapeBits(slotPiece[s], (slotTurn[s] + t) % kEightTurns);

  // One beam over the turns, the order and the places: the first step tries
  // every turn, the later ones keep the turn their plan started with.
  static Node frontier[kBeamWide], next[kMaxChildren];
  frontier[0] = root;
  int width = 1;
  // Every placement of a piece still on offer after `from`, handed to `take`.
  auto expand = [&](const Node& from, bool firstStep, auto&& take) {
    const int firstTurn = firstStep ? 0 : from.turns, lastTurn = firstStep ? turnChoices - 1 : from.turns;
    for (int t = firstTurn; t <= lastTurn; ++t)
      for (int s = 0; s < kEightSlots; ++s) {
        if (slotPiece[s] < 1 || (from.used >> s & 1)) continue;
        const PieceBits& p = shape[t][s];
        const bool wanted = ColourOf(slotPiece[s]) == goals.colour;
        for (int r = 0; r + p.height <= kEightRows; ++r)
          for (int c = 0; c + p.width <= kEightCols; ++c) {
            const Bits at = p.cells << (r * 8 + c);
            if (at & from.board.filled) continue;
            Sim b = from.board;
            b.filled |= at;
            if (wanted) b.colour |= at;
            int colourCells = 0;
            const int lines = ClearLines(b, &colourCells);
            const float gained = from.gained + RateClear(lines, from.combo, colourCells, goals) + 0.5f * p.count;
            const float rating = gained + RateBoard(b) - 0.5f * t;
            take(from, b, gained, rating, lines, t, s, r, c);
          }
      }
  };
  auto make = [](Node& to, const Node& from, const Sim& b, float gained, float rating, int lines, int t,
                 int s, int r, int c) {
    to = from;
    to.board = b;
    to.gained = gained;
    to.rating = rating;
    to.turns = static_cast<int8_t>(t);
    to.combo = static_cast<int8_t>(lines >= 1 ? from.combo + 1 : 0);
    to.used = static_cast<int8_t>(from.used | 1 << s);
    to.slot[to.count] = static_cast<int8_t>(s);
    to.row[to.count] = static_cast<int8_t>(r);
    to.col[to.count] = static_cast<int8_t>(c);
    to.count++;
  };
  if (mistake) {
    Node pick;
    int seen = 0;
    expand(root, true, [&](const Node& from, const Sim& b, float gained, float rating, int lines, int t, int s,
                           int r, int c) {
      if (rand() % ++seen == 0) make(pick, from, b, gained, rating, lines, t, s, r, c);
    });
    if (seen == 0) return false;
    aiPlanCount = 1;
    aiPlan[0] = {pick.slot[0], pick.turns, pick.row[0], pick.col[0]};
    return true;
  }
  for (int depth = 0; depth + 1 < pieces; ++depth) {
    int n = 0;
    for (int i = 0; i < width; ++i)
      expand(frontier[i], depth == 0,
             [&](const Node& from, const Sim& b, float gained, float rating, int lines, int t, int s, int r,
                 int c) { make(next[n++], from, b, gained, rating, lines, t, s, r, c); });
    if (n == 0) break;  // none of the rest fits after these: keep the plans so far
    // An open board has many places and little danger: the beam narrows so
    // that the next step stays within the budget. Two orders of the same
    // placements make the same board: the beam keeps one of them.
    const int keep = std::clamp(kEvalBudget * width / n, std::min(beam, kBeamNarrow), beam);
    const int sorted = std::min(n, 4 * keep);
    std::partial_sort(next, next + sorted, next + n,
                      [](const Node& a, const Node& b) { return a.rating > b.rating; });
    width = 0;
    for (int i = 0; i < sorted && width < keep; ++i) {
      bool same = false;
      for (int j = 0; j < width && !same; ++j)
        same = frontier[j].board.filled == next[i].board.filled && frontier[j].used == next[i].used;
      if (!same) frontier[width++] = next[i];
    }
  }
  // The last piece of each plan only needs its best place.
  if (frontier[0].count + 1 == pieces) {
    for (int i = 0; i < width; ++i) {
      Node done;
      bool found = false;
      expand(frontier[i], pieces == 1,
             [&](const Node& from, const Sim& b, float gained, float rating, int lines, int t, int s, int r,
                 int c) {
               if (found && rating <= done.rating) return;
               make(done, from, b, gained, rating, lines, t, s, r, c);
               found = true;
             });
      if (found) frontier[i] = done;
    }
  }
  // A plan that strands a piece ends the game: the most pieces placed wins,
  // then the rating.
  const Node* best = nullptr;
  for (int i = 0; i < width; ++i) {
    const Node& cand = frontier[i];
    if (cand.count == 0) continue;
    if (!best || cand.count > best->count || (cand.count == best->count && cand.rating > best->rating))
      best = &cand;
  }
  if (!best) return false;
  aiPlanCount = best->count;
  for (int i = 0; i < best->count; ++i) aiPlan[i] = {best->slot[i], best->turns, best->row[i], best->col[i]};
  return true;
}

void CEightEight::ProcessAI() {
  if (!RulesDropTime() || AiReacting()) return;
  int think = RulesAiInterval();
  if (think <= 0) think = kDefaultThink;
  const bool tick = g_ProcTimer % think == 0;
  switch (aiPhase) {
    case 0:
      if (!tick) return;
      if (!MakeAIInfo()) {
        if (CheckGameOver()) SetGameOver();
        return;
      }
      aiPhase = aiPlan[0].turns > 0 ? 1 : 2;
      return;
    case 1:
      if (!tick) return;
      // One press of the turn button a tick, as a player would.
      TurnPieces();
      PlayBoardSound(4);
      if (--aiPlan[0].turns <= 0) aiPhase = 2;
      return;
    case 2: {
      if (!tick) return;
      const _EIGHTAIMOVE& m = aiPlan[0];
      if (m.slot < 0 || m.slot >= kEightSlots || slotPiece[m.slot] < 1) {
        aiPhase = 0;
        return;
      }
      const _EIGHTSHAPE& s = EightShape(slotPiece[m.slot], slotTurn[m.slot]);
      const int* rect = slotRect[m.slot];
      dragSlot = m.slot;
      keyDrag = true;
      pieceX = rect[0] + rect[2] / 2.0f;
      pieceY = rect[1] + rect[3] / 2.0f;
      aiTargetX = shakeBaseX + Pitch() * (m.col + s.width / 2.0f);
      aiTargetY = boardOffsetY + Pitch() * (m.row + s.height / 2.0f);
      PlayBoardSound(5);
      CheckMoveBlockInfo();
      aiPhase = 3;
      return;
    }
    default: {
      const float dx = aiTargetX - pieceX, dy = aiTargetY - pieceY;
      const float dist = std::sqrt(dx * dx + dy * dy), step = kCarryCells * Pitch();
      if (dist > step) {
        pieceX += dx * step / dist;
        pieceY += dy * step / dist;
        CheckMoveBlockInfo();
        return;
      }
      pieceX = aiTargetX;
      pieceY = aiTargetY;
      CheckMoveBlockInfo();
      aiPhase = 0;
      // The board may have changed under the plan (a stage event): plan again.
      if (fitResult != kFitOk || !BoardSetCheck()) CancelDrag();
      return;
    }
  }
}
