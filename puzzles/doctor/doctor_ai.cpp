// The capsule computer player: when a capsule enters the bottle it lists
// every place the capsule reaches by turning and sliding from where it is,
// plays each out on a scratch bottle (runs, hits, gravity and chains) and
// values the result: viruses cleared first, then runs building on viruses,
// viruses left uncovered by other colours and the spawn columns kept free.
// Then it steers the capsule there one action per think step and drops it.
#include <algorithm>
#include <cstring>

#include "puzzles/doctor/doctor.h"

namespace {

constexpr int kThinkFrames = 2;
constexpr int kStoneColour = 7;  // never matches
constexpr int kNoPair = 0;

// Scratch cell: colour 0 empty, 1..6, 7 stone; kind 1 capsule half, 2 stage
// cell; the partner's direction of a capsule half (dr, dc packed in pair).
struct Cell {
  int8_t colour, kind, hits, pair;
};
using Bottle = Cell[kDoctorRows][kDoctorCols];

// pair: 0 none, 1 right, 2 left, 3 below, 4 above.
constexpr int kPairDr[5] = {0, 0, 0, 1, -1};
constexpr int kPairDc[5] = {0, 1, -1, 0, 0};
int PairOf(int dr, int dc) { return dc == 1 ? 1 : dc == -1 ? 2 : dr == 1 ? 3 : dr == -1 ? 4 : 0; }
int Opposite(int pair) { return pair == 1 ? 2 : pair == 2 ? 1 : pair == 3 ? 4 : pair == 4 ? 3 : 0; }

struct Outcome {
  int kills = 0, hits = 0, stones = 0, capsules = 0, chains = 0;
};

// Runs of four and more with a capsule half in them, and the stones beside
// them, are taken out (strong viruses lose a hit instead); returns whether
// anything went.
bool ClearRuns(Bottle& b, Outcome* out) {
  bool mark[kDoctorRows][kDoctorCols] = {};
  bool any = false;
  for (int r = 0; r < kDoctorRows; r++)
    for (int c = 0; c < kDoctorCols;) {
      const int colour = b[r][c].colour;
      int e = c + 1;
      while (e < kDoctorCols && colour >= 1 && colour <= 6 && b[r][e].colour == colour) e++;
      if (colour >= 1 && colour <= 6 && e - c >= 4) {
        bool capsule = false;
        for (int i = c; i < e; i++) capsule |= b[r][i].kind == kDocKindCapsule;
        if (capsule)
          for (int i = c; i < e; i++) mark[r][i] = any = true;
      }
      c = e;
    }
  for (int c = 0; c < kDoctorCols; c++)
    for (int r = 0; r < kDoctorRows;) {
      const int colour = b[r][c].colour;
      int e = r + 1;
      while (e < kDoctorRows && colour >= 1 && colour <= 6 && b[e][c].colour == colour) e++;
      if (colour >= 1 && colour <= 6 && e - r >= 4) {
        bool capsule = false;
        for (int i = r; i < e; i++) capsule |= b[i][c].kind == kDocKindCapsule;
        if (capsule)
          for (int i = r; i < e; i++) mark[i][c] = any = true;
      }
      r = e;
    }
  if (!any) return false;
  bool stone[kDoctorRows][kDoctorCols] = {};
  for (int r = 0; r < kDoctorRows; r++)
    for (int c = 0; c < kDoctorCols; c++) {
      if (!mark[r][c]) continue;
      if (c + 1 < kDoctorCols && b[r][c + 1].colour == kStoneColour) stone[r][c + 1] = true;
      if (c > 0 && b[r][c - 1].colour == kStoneColour) stone[r][c - 1] = true;
      if (r + 1 < kDoctorRows && b[r + 1][c].colour == kStoneColour) stone[r + 1][c] = true;
    }
  for (int r = 0; r < kDoctorRows; r++)
    for (int c = 0; c < kDoctorCols; c++) {
      Cell& e = b[r][c];
      if (stone[r][c]) {
        out->stones++;
        e = {};
        continue;
      }
      if (!mark[r][c]) continue;
      if (e.hits > 0) {
        e.hits--;
        out->hits++;
        continue;
      }
      if (e.kind == kDocKindStage) out->kills++;
      else out->capsules++;
      if (e.pair != kNoPair) {
        Cell& p = b[r + kPairDr[e.pair]][c + kPairDc[e.pair]];
        if (p.pair == Opposite(e.pair)) p.pair = kNoPair;
      }
      e = {};
    }
  return true;
}

// Capsule halves without support fall; a pair lying side by side falls as
// one, by the shorter drop of its two columns.
void Settle(Bottle& b) {
  for (int r = kDoctorRows - 2; r >= 0; r--)
    for (int c = 0; c < kDoctorCols; c++) {
      Cell& e = b[r][c];
      if (e.colour == 0 || e.kind != kDocKindCapsule) continue;
      if (e.pair == 2) continue;  // the left half moves the pair
      const int c2 = e.pair == 1 ? c + 1 : -1;
      int drop = kDoctorRows;
      for (int k : {c, c2}) {
        if (k < 0) continue;
        int d = 0;
        while (r + d + 1 < kDoctorRows && b[r + d + 1][k].colour == 0) d++;
        drop = std::min(drop, d);
      }
      if (drop == 0) continue;
      for (int k : {c, c2}) {
        if (k < 0) continue;
        b[r + drop][k] = b[r][k];
        b[r][k] = {};
      }
    }
}

// Weights of a segment of L same-colour cells (L = 1..3) with a free cell to
// grow into, vertical and horizontal.
constexpr int kOpenV[4] = {0, 6, 30, 80};
constexpr int kOpenH[4] = {0, 0, 14, 40};

int Value(const Bottle& b, const Outcome& o) {
  int v = 1000 * o.kills + 600 * o.hits + 80 * o.stones + 25 * o.capsules + 40 * o.chains;
  for (int c = 0; c < kDoctorCols; c++) {
    int top = kDoctorRows;
    for (int r = 0; r < kDoctorRows; r++)
      if (b[r][c].colour != 0) {
        top = r;
        break;
      }
    // The two spawn columns are the bottle's neck: filling them ends the game.
    if (c == 2 || c == 3) {
      if (top <= 2) v -= 1000000;
      else if (top <= 3) v -= 20000;
      else if (top <= 5) v -= 1500;
      else if (top <= 7) v -= 200;
    } else if (top <= 1) {
      v -= 5000;
    } else if (top <= 3) {
      v -= 600;
    } else if (top <= 5) {
      v -= 100;
    }
    // Vertical segments, from the top of each stack down.
    int above = 0;  // occupied cells over the segment
    for (int r = top; r < kDoctorRows;) {
      const int colour = b[r][c].colour;
      if (colour == 0) {
        above = 0;
        r++;
        continue;
      }
      int e = r, viruses = 0;
      while (e < kDoctorRows && b[e][c].colour == colour) {
        if (b[e][c].kind == kDocKindStage) viruses += 1 + b[e][c].hits;
        e++;
      }
      const int len = std::min(e - r, 3);
      const bool open = r == 0 || b[r - 1][c].colour == 0;
      if (colour != kStoneColour) {
        if (open) v += kOpenV[len] * (viruses ? 4 : 1);
        else if (viruses) v -= 70 * viruses * above;
      } else if (!open) {
        v -= 10 * above;
      }
      above += e - r;
      r = e;
    }
    for (int r = 0; r + 1 < kDoctorRows; r++)
      if (b[r][c].kind == kDocKindCapsule) {
        v -= 3;
        if (b[r + 1][c].colour == 0) v -= 25;  // hanging over a hole beside its partner
      }
  }
  // Horizontal segments with room at an end.
  for (int r = 0; r < kDoctorRows; r++)
    for (int c = 0; c < kDoctorCols;) {
      const int colour = b[r][c].colour;
      int e = c + 1;
      while (e < kDoctorCols && colour != 0 && b[r][e].colour == colour) e++;
      if (colour >= 1 && colour <= 6 && e - c >= 2) {
        int viruses = 0;
        for (int i = c; i < e; i++)
          if (b[r][i].kind == kDocKindStage) viruses += 1 + b[r][i].hits;
        const bool room = (c > 0 && b[r][c - 1].colour == 0) || (e < kDoctorCols && b[r][e].colour == 0);
        if (room) v += kOpenH[std::min(e - c, 3)] * (viruses ? 4 : 1);
      }
      c = e;
    }
  return v;
}

}  // namespace

int CDoctor::EnumerateAI(_DOCTORAICAND* out) const {
  if (!moveBlock.live) return 0;
  Bottle base = {};
  for (int r = 0; r < kDoctorRows; r++)
    for (int c = 0; c < kDoctorCols; c++) {
      const _DOCTORCELL& e = board[r][c];
      if (e.code == kDocEmpty) continue;
      Cell& s = base[r][c];
      s.colour = static_cast<int8_t>(e.code == kDocStone ? kStoneColour : Colour(e.code));
      s.kind = static_cast<int8_t>(e.kind);
      s.hits = static_cast<int8_t>(std::min(e.hits, 100));
      if (e.link != 0) {
        static const int nb[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
        for (const auto& d : nb) {
          const int pr = r + d[0], pc = c + d[1];
          if (pr >= 0 && pr < kDoctorRows && pc >= 0 && pc < kDoctorCols &&
              board[pr][pc].link == e.link && board[pr][pc].code != kDocEmpty) {
            s.pair = static_cast<int8_t>(PairOf(d[0], d[1]));
            break;
          }
        }
      }
    }
  int n = 0;
  _DOCTORCAPSULE turned = moveBlock;
  for (int turns = 0; turns < 4 && n < kDoctorAiPlacements; turns++) {
    if (turns > 0 && !TurnCapsule(&turned, gliding)) break;
    // Every column the turned capsule slides to, nearest first.
    for (int dir = -1; dir <= 1; dir += 2) {
      _DOCTORCAPSULE slid = turned;
      for (int step = 0; n < kDoctorAiPlacements; step++) {
        if (step > 0 && !MoveCapsule(&slid, dir, gliding)) break;
        if (step == 0 && dir == 1) continue;  // the start column is listed once
        _DOCTORCAPSULE d = slid;
        const int first = d.bomb ? 1 : 0;
        if (gliding)
          for (int h = first; h < 2; h++) d.row[h]++;
        for (;;) {
          bool down = true;
          for (int h = first; h < 2; h++)
            down &= d.row[h] + 1 < kDoctorRows && base[d.row[h] + 1][d.col[h]].colour == 0;
          if (!down) break;
          for (int h = first; h < 2; h++) d.row[h]++;
        }
        Bottle b;
        memcpy(b, base, sizeof b);
        Outcome o;
        if (d.bomb) {
          for (int k = 0; k < 9; k++) {
            const int r = d.row[1] + k / 3 - 1, c = d.col[1] + k % 3 - 1;
            if (r < 0 || r >= kDoctorRows || c < 0 || c >= kDoctorCols || b[r][c].colour == 0) continue;
            Cell& e = b[r][c];
            if (e.hits > 0) e.hits--, o.hits++;
            else {
              if (e.kind == kDocKindStage && e.colour != kStoneColour) o.kills++;
              e = {};
            }
          }
          Settle(b);
        } else {
          const int dr = d.row[0] - d.row[1], dc = d.col[0] - d.col[1];
          b[d.row[0]][d.col[0]] = {static_cast<int8_t>(d.code[0]), kDocKindCapsule, 0,
                                   static_cast<int8_t>(PairOf(-dr, -dc))};
          b[d.row[1]][d.col[1]] = {static_cast<int8_t>(d.code[1]), kDocKindCapsule, 0,
                                   static_cast<int8_t>(PairOf(dr, dc))};
        }
        while (ClearRuns(b, &o)) {
          o.chains++;
          Settle(b);
        }
        out[n++] = {slid.orientation, slid.col[1], Value(b, o)};
      }
    }
  }
  return n;
}

void CDoctor::MakeAIInfo() {
  _DOCTORAICAND cand[kDoctorAiPlacements];
  const int n = EnumerateAI(cand);
  aiPlanned = n > 0;
  if (n == 0) {
    aiOrientation = moveBlock.orientation;
    aiColumn = moveBlock.col[1];
    return;
  }
  int best = 0;
  for (int i = 1; i < n; i++)
    if (cand[i].value > cand[best].value) best = i;
  aiOrientation = cand[best].orientation;
  aiColumn = cand[best].column;
  aiTimer = 0;
}

int CDoctor::ProcessAI() {
  if (!moveBlock.live) return 0;
  if (!aiPlanned) MakeAIInfo();
  if (++aiTimer < kThinkFrames) return 1;
  aiTimer = 0;
  if (moveBlock.orientation != aiOrientation) {
    // A turn refused now (the capsule fell a row) is planned again.
    if (!SetMoveBlock(kDocCmdTurn)) MakeAIInfo();
    return 1;
  }
  if (moveBlock.col[1] != aiColumn) {
    if (!SetMoveBlock(moveBlock.col[1] < aiColumn ? kDocCmdRight : kDocCmdLeft)) MakeAIInfo();
    return 1;
  }
  SetMoveBlock(kDocCmdHardDrop);
  return 1;
}
