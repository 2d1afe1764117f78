// The 8x8 computer player. It plans the offered pieces together: a beam
// search over the order and the places of the pieces (and the quarter turns
// where turning is allowed), each step on a bit board that clears its full
// lines as the real one does, each board rated for how open it stays and how
// far the stage's missions get. Then it carries the first piece of the best
// plan over, as a finger would, and plans again after the placement.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "match/match_globals.h"
#include "puzzles/eighteight/eighteight.h"
#include "util/frame_values.h"

namespace {

using Bits = uint64_t;

constexpr Bits kColA = 0x0101010101010101ull;  // column 0 of every row
constexpr Bits kColH = kColA << 7;              // column 7
constexpr Bits kRow0 = 0xFFull, kRow7 = kRow0 << 56;
constexpr int kDefaultThink = 6;
constexpr int kBeamWide = 8;  // boards kept at each step of the search
constexpr int kMaxChildren = kBeamWide * kEightSlots * kEightRows * kEightCols;
constexpr float kCarryCells = 0.55f;  // cells the carried piece moves a frame

inline int Pop(Bits b) { return __builtin_popcountll(b); }

// Cells that start a run of `k` empty cells to the right (or downwards).
Bits RunH(Bits e, int k) {
  Bits r = e;
  for (int i = 1; i < k; ++i) {
    Bits keep = 0;
    for (int c = 0; c + i < kEightCols; ++c) keep |= kColA << c;
    r &= (e >> i) & keep;
  }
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
  Bits rows = 0, cols = ~Bits{0};
  int lines = 0;
  for (int r = 0; r < kEightRows; ++r) {
    const Bits row = (b.filled >> (8 * r)) & kRow0;
    cols &= row;
    if (row == kRow0) {
      rows |= kRow0 << (8 * r);
      ++lines;
    }
  }
  cols &= kRow0;
  Bits colCells = 0;
  for (int c = 0; c < kEightCols; ++c)
    if (cols >> c & 1) {
      colCells |= kColA << c;
      ++lines;
    }
  if (lines == 0) {
    *colourCells = 0;
    return 0;
  }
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
float RateBoard(const Sim& b) {
  const Bits f = b.filled, e = ~f;
  const Bits near = ((e << 1) & ~kColA) | ((e >> 1) & ~kColH) | (e << 8) | (e >> 8);
  const int lone = Pop(e & ~near);
  const int edges = Pop((f ^ (f >> 1)) & ~kColH) + Pop((f ^ (f >> 8)) & ~kRow7) +
                    Pop(e & kColA) + Pop(e & kColH) + Pop(e & kRow0) + Pop(e & kRow7);
  const int square = Pop(RunV(RunH(e, 3), 3));
  const bool barH = RunH(e, 5) != 0, barV = RunV(e, 5) != 0;
  const bool bar4H = RunH(e, 4) != 0, bar4V = RunV(e, 4) != 0;
  float v = 2.0f * Pop(e) - 9.0f * lone - 1.6f * edges;
  v += square > 0 ? 10.0f + 1.5f * std::min(square, 6) : -40.0f;
  v += (barH ? 6.0f : -14.0f) + (barV ? 6.0f : -14.0f);
  v += (bar4H ? 2.0f : -6.0f) + (bar4V ? 2.0f : -6.0f);
  v -= 3.0f * Pop(b.armour1 & f);
  return v;
}

// Worth of one placement that cleared `lines` with `combo` clears before it.
float RateClear(int lines, int combo, int colourCells, const Goals& g) {
  if (lines == 0) return combo >= 1 && g.comboLength >= 1 ? -6.0f : 0.0f;
  float v = 14.0f * lines + 4.0f * lines * lines;
  if (combo >= 1) v += 8.0f + (g.comboLength >= 1 ? 12.0f : 0.0f);
  if (g.atOnce >= 2 && lines >= g.atOnce) v += 45.0f;
  v += 6.0f * colourCells;
  return v;
}

struct Node {
  Sim board;
  float gained = 0, rating = 0;
  int combo = 0, used = 0, count = 0;
  _EIGHTAIMOVE moves[kEightSlots] = {};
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
  aiPlanCount = aiPlanStep = 0;
  const Goals goals = ReadGoals(RulesStage());
  // Turning is free outside versus play; in versus the player has no turn
  // button, so the computer does not turn either.
  const int turnChoices = RulesGameMode() == kModeVersus ? 1 : kEightTurns;
  // A weak opponent plays one piece at a time; everyone else looks ahead.
  const int beam = boardIndex == 1 && RulesAiLevel() < 2 ? 1 : kBeamWide;

  Sim start;
  for (int r = 0; r < kEightRows; ++r)
    for (int c = 0; c < kEightCols; ++c) {
      const Bits bit = Bits{1} << (r * 8 + c);
      if (board[r][c] != 0) start.filled |= bit;
      if (armour[r][c] >= 1) start.armour1 |= bit;
      if (armour[r][c] >= 2) start.armour2 |= bit;
      const int code = board[r][c];
      const int colour = code == kEightStone ? 10 : code >= 1 ? (code - 1) % 8 + 1 : 0;
      if (code != 0 && colour == goals.colour) start.colour |= bit;
    }
  int pieces = 0;
  for (int s = 0; s < kEightSlots; ++s) pieces += slotPiece[s] >= 1;
  if (pieces == 0) return false;

  static Node frontier[kBeamWide], next[kMaxChildren];
  Node best;
  bool haveBest = false;
  float bestValue = -1e30f;
  for (int turns = 0; turns < turnChoices; ++turns) {
    PieceBits shape[kEightSlots];
    int colourOf[kEightSlots];
    for (int s = 0; s < kEightSlots; ++s) {
      if (slotPiece[s] >= 1) shape[s] = ShapeBits(slotPiece[s], (slotTurn[s] + turns) % kEightTurns);
      colourOf[s] = slotPiece[s] >= 1 ? (slotPiece[s] - 1) % 8 + 1 : 0;
    }
    int width = 1;
    frontier[0] = Node();
    frontier[0].board = start;
    frontier[0].combo = values.combo();
    for (int depth = 0; depth < pieces; ++depth) {
      int n = 0;
      for (int i = 0; i < width; ++i) {
        const Node& from = frontier[i];
        for (int s = 0; s < kEightSlots; ++s) {
          if (slotPiece[s] < 1 || (from.used >> s & 1)) continue;
          const PieceBits& p = shape[s];
          for (int r = 0; r + p.height <= kEightRows; ++r)
            for (int c = 0; c + p.width <= kEightCols; ++c) {
              const Bits at = p.cells << (r * 8 + c);
              if (at & from.board.filled) continue;
              Node& to = next[n++];
              to = from;
              to.board.filled |= at;
              if (colourOf[s] == goals.colour) to.board.colour |= at;
              int colourCells = 0;
              const int lines = ClearLines(to.board, &colourCells);
              to.gained += RateClear(lines, to.combo, colourCells, goals) + 0.5f * p.count;
              to.combo = lines >= 1 ? to.combo + 1 : 0;
              to.used |= 1 << s;
              to.moves[to.count++] = {s, turns, r, c};
              to.rating = to.gained + RateBoard(to.board);
            }
        }
      }
      if (n == 0) break;  // none of the rest fits after these: keep the boards so far
      const int keep = std::min(n, depth + 1 == pieces ? 1 : beam);
      std::partial_sort(next, next + keep, next + n,
                        [](const Node& a, const Node& b) { return a.rating > b.rating; });
      for (int i = 0; i < keep; ++i) frontier[i] = next[i];
      width = keep;
    }
    for (int i = 0; i < width; ++i) {
      const Node& cand = frontier[i];
      if (cand.count == 0) continue;
      // A plan that strands a piece ends the game: it goes last.
      const float value = cand.rating - 1000.0f * (pieces - cand.count) - 0.5f * turns;
      if (value > bestValue) {
        bestValue = value;
        best = cand;
        haveBest = true;
      }
    }
  }
  if (!haveBest) return false;
  aiPlanCount = best.count;
  for (int i = 0; i < best.count; ++i) aiPlan[i] = best.moves[i];
  return true;
}

void CEightEight::ProcessAI() {
  if (!RulesDropTime()) return;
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
