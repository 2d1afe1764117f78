// The capsule computer player: when a capsule enters the bottle it lists
// every place the capsule reaches by turning and sliding from where it is,
// plays each out on a scratch bottle (runs, hits, gravity and chains) and
// values the result: viruses cleared first, then runs building on viruses,
// viruses left uncovered by other colours and the spawn columns kept free.
// The best landings are weighed again with the next capsule dropped after
// them, and the best few of those with the one after it, drawn from the
// stage's colours. Then it steers the capsule there one action per think
// step and drops it.
#include <algorithm>
#include <climits>
#include <cstring>

#include "puzzles/doctor/doctor.h"

namespace {

constexpr int kThinkFrames = 2;
constexpr int kDeepCandidates = kDoctorAiDeep;
constexpr int kThirdCandidates = 4;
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
void Offset(int orientation, int* dr, int* dc) {
  for (int k = 0; k < 9; k++)
    if (g_DoctorPattern[orientation & 3][k] == 1) {
      *dr = k / 3 - 1;
      *dc = k % 3 - 1;
      return;
    }
  *dr = -1, *dc = 0;
}
int Opposite(int pair) { return pair == 1 ? 2 : pair == 2 ? 1 : pair == 3 ? 4 : pair == 4 ? 3 : 0; }

// Empties (r, c). A half's partner forgets it first: a half left pointing at
// a cell that went (a bomb's blast, a run) would fall alone and, in the
// bottom row, point below the bottle.
void Take(Bottle& b, int r, int c) {
  const int pair = b[r][c].pair;
  const int pr = r + kPairDr[pair], pc = c + kPairDc[pair];
  if (pair != kNoPair && pr >= 0 && pr < kDoctorRows && pc >= 0 && pc < kDoctorCols &&
      b[pr][pc].pair == Opposite(pair))
    b[pr][pc].pair = kNoPair;
  b[r][c] = {};
}

struct Outcome {
  int kills = 0, spawners = 0, hits = 0, stones = 0, capsules = 0, chains = 0;
};

constexpr int kSpawner = 3;  // scratch kind of a spawning virus (a stage cell too)
bool Stage(const Cell& e) { return e.kind == kDocKindStage || e.kind == kSpawner; }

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
        Take(b, r, c);
        continue;
      }
      if (!mark[r][c]) continue;
      if (e.hits > 0) {
        e.hits--;
        out->hits++;
        continue;
      }
      if (e.kind == kSpawner) out->spawners++;
      else if (e.kind == kDocKindStage) out->kills++;
      else out->capsules++;
      Take(b, r, c);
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

// What the valuation weighs, found by playing the stages with many seeds.
struct Weights {
  // Gains of one landing and everything it sets off.
  int kill = 700, spawnerKill = 2800, hit = 300, stone = 64, halfCleared = 31, chainStep = 51;
  // Per capsule half a virus still needs (a spawning one has its own).
  int virusDistance = 24, spawnerDistance = 48;
  // Every half in the bottle, and how it sits on the cell below or beside.
  int half = -64, hanging = -12, onItsColour = 120, besideItsColour = -5, onOtherColour = -100;
  // The top of a stack two or three of a colour deep.
  int topTwo = 11, topThree = 160;
  // Upper rows filled beside the neck, and the neck's height (linear and squared).
  int side = 20, sideSquared = -120, neck = -40, neckSquared = -960;
  // The distance of the last virus, of the last three and of the last six
  // is multiplied by these.
  int lastVirus = 5, fewViruses = 3, someViruses = 1;
  // A cell of a run above the entry row: the capsule enters below it, so it
  // is reached only once the neck is nearly full.
  int aboveEntry = 28;
  // Set for each plan from the viruses the bottle holds when the capsule
  // enters: the same for every landing, so a kill never raises what the
  // viruses left behind weigh.
  int urgency = 1;
};
constexpr Weights kW;

// While spawning viruses live, every fifth capsule brings a virus from each:
// killing them is worth a higher neck.
constexpr Weights SpawnerRace() {
  Weights w;
  w.spawnerKill = 5600;
  w.hanging = -17;
  w.side = 14;
  w.neckSquared = -384;
  w.fewViruses = 2;
  w.someViruses = 2;
  return w;
}
constexpr Weights kWS = SpawnerRace();

// Capsule halves still wanted to clear the virus at (r, c): the cheapest
// line of four through it, up or down its column or across its row. A cell
// of another colour in the line has to go first; an empty one needs its
// column filled up to it (viruses float, so under one is room too); cells
// above the entry row are all but out of reach. `need` holds what each cell
// costs a virus of another colour; a cell of its own colour costs nothing.
using Costs = int8_t[kDoctorRows][kDoctorCols];

int VirusCost(const Bottle& b, const Costs& need, int r, int c) {
  const int colour = b[r][c].colour;
  // The seven cells each way, then the four windows over them.
  int best = 99;
  int line[7];
  const int r0 = std::max(0, r - 3), r1 = std::min(kDoctorRows - 1, r + 3);
  for (int y = r0; y <= r1; y++) line[y - r0] = b[y][c].colour == colour ? 0 : need[y][c];
  for (int s = 0; s + 3 <= r1 - r0; s++)
    best = std::min(best, line[s] + line[s + 1] + line[s + 2] + line[s + 3]);
  const int c0 = std::max(0, c - 3), c1 = std::min(kDoctorCols - 1, c + 3);
  for (int x = c0; x <= c1; x++) line[x - c0] = b[r][x].colour == colour ? 0 : need[r][x];
  for (int s = 0; s + 3 <= c1 - c0; s++)
    best = std::min(best, line[s] + line[s + 1] + line[s + 2] + line[s + 3]);
  return best + 3 * b[r][c].hits;
}

int Gains(const Weights& w, const Outcome& o) {
  return w.kill * o.kills + w.spawnerKill * o.spawners + w.hit * o.hits + w.stone * o.stones +
         w.halfCleared * o.capsules + w.chainStep * o.chains;
}

// The empty cells under each cell of column c, bottom up, then what the
// cell costs a run of another colour.
void ColumnNeed(const Weights& w, const Bottle& b, int c, Costs& need) {
  int run = 0;
  for (int r = kDoctorRows - 1; r >= 0; r--) {
    const Cell& e = b[r][c];
    if (e.colour == 0) {
      need[r][c] = static_cast<int8_t>(std::min(99, 1 + run + (r < 2 ? w.aboveEntry : 0)));
      run++;
    } else {
      need[r][c] = Stage(e) || e.colour == kStoneColour ? 6 : 4;
      run = 0;
    }
  }
}

// Column c's share of a bottle's value: its height and every capsule half
// in it (a half looks at the cell beside it in column c + 1 too).
int ColumnValue(const Weights& w, const Bottle& b, int c) {
  int top = 0;
  while (top < kDoctorRows && b[top][c].colour == 0) top++;
  int v = 0;
  // The two spawn columns are the bottle's neck: filling them ends the game,
  // and the danger grows with every row.
  if (c == 2 || c == 3) {
    // Up to row 2 the next capsules still enter, one row higher.
    if (top <= 1) v -= 1000000;
    else if (top <= 2) v -= 6000;
    else if (top <= 3) v -= 3000;
    const int d = std::max(0, 9 - top);
    v += w.neck * d + w.neckSquared * d * d / 16;
  } else {
    // Beside the neck a full column also bars the way out of it.
    if (top <= 2) v -= c == 1 || c == 4 ? 1500 : 400;
    // What fills the upper rows, not how high the top is: a virus spawned
    // high up is no danger by itself.
    int d = 0;
    for (int r = top; r <= 6; r++) d += b[r][c].colour != 0;
    v += w.side * d + w.sideSquared * d * d / 9;
  }
  for (int r = top; r < kDoctorRows; r++) {
    const Cell& e = b[r][c];
    if (e.kind != kDocKindCapsule || e.colour == 0) continue;
    // Every half in the bottle takes room; halves of a colour together
    // are the next runs.
    v += w.half;
    const int under = r + 1 < kDoctorRows ? b[r + 1][c].colour : -1;
    if (under == 0) v += w.hanging;  // held up by its partner beside it
    else if (under == e.colour) v += w.onItsColour;
    else if (under > 0) v += w.onOtherColour;
    if (c + 1 < kDoctorCols && b[r][c + 1].colour == e.colour) v += w.besideItsColour;
    if (r == top) {
      int len = 1;
      while (r + len < kDoctorRows && b[r + len][c].colour == e.colour) len++;
      if (len == 2) v += w.topTwo;
      else if (len >= 3) v += w.topThree;
    }
  }
  return v;
}

bool IsVirus(const Cell& e) { return Stage(e) && e.colour != kStoneColour; }

int VirusPenalty(const Weights& w, const Bottle& b, const Costs& need, int r, int c) {
  return w.urgency * (b[r][c].kind == kSpawner ? w.spawnerDistance : w.virusDistance) *
         VirusCost(b, need, r, c);
}

}  // namespace

namespace {

// While spawning viruses live the bottle is a race against them; the last
// few viruses are worth the risk of a higher stack.
Weights WeightsFor(const Bottle& b) {
  bool race = false;
  int viruses = 0;
  for (int r = 0; r < kDoctorRows; r++)
    for (int c = 0; c < kDoctorCols; c++) {
      race |= b[r][c].kind == kSpawner;
      viruses += Stage(b[r][c]) && b[r][c].colour != kStoneColour;
    }
  Weights w = race ? kWS : kW;
  w.urgency = viruses <= 1 ? w.lastVirus : viruses <= 3 ? w.fewViruses : viruses <= 6 ? w.someViruses : 1;
  return w;
}

// Search commands: the capsule commands plus one row down.
constexpr int kAiDown = 7;

Bottle* ScratchOf(const CDoctor& d, Bottle* base) {
  memset(base, 0, sizeof *base);
  for (int r = 0; r < kDoctorRows; r++)
    for (int c = 0; c < kDoctorCols; c++) {
      const _DOCTORCELL& e = d.board[r][c];
      if (e.code == kDocEmpty) continue;
      Cell& s = (*base)[r][c];
      s.colour = static_cast<int8_t>(e.code == kDocStone ? kStoneColour : CDoctor::Colour(e.code));
      s.kind = static_cast<int8_t>(e.kind == kDocKindStage && e.code > kDocSpawnBase ? kSpawner : e.kind);
      s.hits = static_cast<int8_t>(std::min(e.hits, 100));
      if (e.link == 0) continue;
      static const int nb[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
      for (const auto& n : nb) {
        const int pr = r + n[0], pc = c + n[1];
        if (pr >= 0 && pr < kDoctorRows && pc >= 0 && pc < kDoctorCols &&
            d.board[pr][pc].link == e.link && d.board[pr][pc].code != kDocEmpty) {
          s.pair = static_cast<int8_t>(PairOf(n[0], n[1]));
          break;
        }
      }
    }
  // Only halves that name each other stay a pair (three halves sharing a
  // link could pick partners one way only).
  for (int r = 0; r < kDoctorRows; r++)
    for (int c = 0; c < kDoctorCols; c++) {
      Cell& s = (*base)[r][c];
      if (s.pair != kNoPair && (*base)[r + kPairDr[s.pair]][c + kPairDc[s.pair]].pair != Opposite(s.pair))
        s.pair = kNoPair;
    }
  return base;
}

int StateOf(const _DOCTORCAPSULE& c) {
  return ((c.orientation & 3) * kDoctorRows + c.row[1]) * kDoctorCols + c.col[1];
}

// Whether the cell at (r, c) lies in a line of four of its colour.
bool RunThrough(const Bottle& b, int r, int c) {
  const int colour = b[r][c].colour;
  int across = 1, up = 1;
  for (int k = c - 1; k >= 0 && b[r][k].colour == colour; k--) across++;
  for (int k = c + 1; k < kDoctorCols && b[r][k].colour == colour; k++) across++;
  for (int k = r - 1; k >= 0 && b[k][c].colour == colour; k--) up++;
  for (int k = r + 1; k < kDoctorRows && b[k][c].colour == colour; k++) up++;
  return across >= 4 || up >= 4;
}

// The capsule lands with its pivot at (row, col): every run and fall it
// causes, tallied in `o`.
void Resolve(Bottle& b, int orientation, int row, int col, const int32_t code[2], bool bomb,
             Outcome* o) {
  if (bomb) {
    for (int k = 0; k < 9; k++) {
      const int r = row + k / 3 - 1, c = col + k % 3 - 1;
      if (r < 0 || r >= kDoctorRows || c < 0 || c >= kDoctorCols || b[r][c].colour == 0) continue;
      Cell& e = b[r][c];
      if (e.hits > 0) {
        e.hits--;
        o->hits++;
        continue;
      }
      if (e.kind == kSpawner) o->spawners++;
      else if (e.kind == kDocKindStage && e.colour != kStoneColour) o->kills++;
      Take(b, r, c);
    }
    Settle(b);
  } else {
    int dr, dc;
    Offset(orientation, &dr, &dc);
    b[row + dr][col + dc] = {static_cast<int8_t>(code[0]), kDocKindCapsule, 0,
                             static_cast<int8_t>(PairOf(-dr, -dc))};
    b[row][col] = {static_cast<int8_t>(code[1]), kDocKindCapsule, 0,
                   static_cast<int8_t>(PairOf(dr, dc))};
    // Most landings make no run; only a run through a new half can start one.
    if (!RunThrough(b, row, col) && !RunThrough(b, row + dr, col + dc)) return;
  }
  while (ClearRuns(b, o)) {
    o->chains++;
    Settle(b);
  }
}

constexpr int kCells = kDoctorRows * kDoctorCols;

// A bottle with its value kept by column and by virus, so that a landing is
// valued by what it changes: a capsule that clears nothing touches one or
// two columns near their tops, and a virus is valued again only when a
// changed cell lies in its lines.
class Valued {
 public:
  Valued(const Weights& w, const Bottle& b) : w_(w) {
    memcpy(base_, b, sizeof base_);
    memcpy(work_, b, sizeof work_);
    for (int c = 0; c < kDoctorCols; c++) ColumnNeed(w, b, c, need_);
    for (int c = 0; c < kDoctorCols; c++) value_ += column_[c] = ColumnValue(w, b, c);
    for (int r = 0; r < kDoctorRows; r++)
      for (int c = 0; c < kDoctorCols; c++) {
        if (!IsVirus(b[r][c])) continue;
        virusRow_[viruses_] = static_cast<int8_t>(r);
        virusCol_[viruses_] = static_cast<int8_t>(c);
        value_ -= penalty_[viruses_++] = VirusPenalty(w, b, need_, r, c);
      }
  }
  Valued(const Valued&) = delete;
  Valued& operator=(const Valued&) = delete;

  const Bottle& Board() const { return base_; }

  // The capsule lands with its pivot at (row, col): every run and fall it
  // causes is tallied in `o`, `*after` shows the bottle it leaves (until
  // the next landing) and the result is that bottle's value.
  int Land(int orientation, int row, int col, const int32_t code[2], bool bomb, Outcome* o,
           const Bottle** after) {
    Undo();
    if (bomb) {
      memcpy(chain_, base_, sizeof chain_);
      Resolve(chain_, orientation, row, col, code, bomb, o);
      *after = &chain_;
      return ValueOfChanged(chain_);
    }
    int dr, dc;
    Offset(orientation, &dr, &dc);
    placed_[0][0] = row + dr, placed_[0][1] = col + dc;
    placed_[1][0] = row, placed_[1][1] = col;
    work_[row + dr][col + dc] = {static_cast<int8_t>(code[0]), kDocKindCapsule, 0,
                                 static_cast<int8_t>(PairOf(-dr, -dc))};
    work_[row][col] = {static_cast<int8_t>(code[1]), kDocKindCapsule, 0, static_cast<int8_t>(PairOf(dr, dc))};
    placed_live_ = true;
    // Most landings make no run; only a run through a new half can start one.
    if (!RunThrough(work_, row, col) && !RunThrough(work_, row + dr, col + dc)) {
      int lowest[kDoctorCols];
      for (int& k : lowest) k = -1;
      lowest[col] = row;
      lowest[col + dc] = std::max(lowest[col + dc], row + dr);
      *after = &work_;
      return ValueOf(work_, lowest);
    }
    memcpy(chain_, work_, sizeof chain_);
    while (ClearRuns(chain_, o)) {
      o->chains++;
      Settle(chain_);
    }
    *after = &chain_;
    return ValueOfChanged(chain_);
  }

 private:
  void Undo() {
    if (!placed_live_) return;
    for (const auto& p : placed_) work_[p[0]][p[1]] = base_[p[0]][p[1]];
    placed_live_ = false;
  }

  int ValueOfChanged(const Bottle& b) const {
    int lowest[kDoctorCols];
    for (int c = 0; c < kDoctorCols; c++) {
      lowest[c] = -1;
      for (int r = kDoctorRows - 1; r >= 0; r--)
        if (memcmp(&b[r][c], &base_[r][c], sizeof(Cell)) != 0) {
          lowest[c] = r;
          break;
        }
    }
    return ValueOf(b, lowest);
  }

  // `lowest` holds the lowest changed row of each column (-1 for none): a
  // cell's need depends only on the cells at and below it.
  int ValueOf(const Bottle& b, const int* lowest) const {
    int v = value_;
    for (int c = 0; c < kDoctorCols; c++)
      if (lowest[c] >= 0 || (c + 1 < kDoctorCols && lowest[c + 1] >= 0))
        v += ColumnValue(w_, b, c) - column_[c];
    Costs need;
    bool needed = false;
    for (int i = 0; i < viruses_; i++) {
      const int r = virusRow_[i], c = virusCol_[i];
      bool touched = false;
      for (int k = std::max(0, c - 3); k <= std::min(kDoctorCols - 1, c + 3) && !touched; k++)
        touched = lowest[k] >= (k == c ? r - 3 : r);
      if (!touched) continue;
      v += penalty_[i];
      if (!IsVirus(b[r][c])) continue;
      if (!needed) {
        memcpy(need, need_, sizeof need);
        for (int k = 0; k < kDoctorCols; k++)
          if (lowest[k] >= 0) ColumnNeed(w_, b, k, need);
        needed = true;
      }
      v -= VirusPenalty(w_, b, need, r, c);
    }
    return v;
  }

  const Weights& w_;
  Bottle base_, work_, chain_;
  Costs need_;
  int column_[kDoctorCols] = {};
  int8_t virusRow_[kCells] = {}, virusCol_[kCells] = {};
  int penalty_[kCells] = {};
  int viruses_ = 0, value_ = 0;
  int placed_[2][2] = {};
  bool placed_live_ = false;
};

bool Free(const Bottle& b, int r, int c) {
  return r >= 0 && r < kDoctorRows && c >= 0 && c < kDoctorCols && b[r][c].colour == 0;
}

// Every straight drop of a capsule on `b`: it enters lying in the neck,
// turns there and slides, then falls (tucks are left to its own plan).
// `visit(board, gains)` sees each landing played out; returns false when the
// capsule cannot enter.
template <typename Visit>
bool ForEachDrop(const Weights& w, Valued& vb, const int32_t code[2], bool bomb, Visit visit) {
  const Bottle& b = vb.Board();
  int row = 2;
  if (!Free(b, 2, 2) || !Free(b, 2, 3)) row = 1;
  if (!Free(b, 1, 2) || !Free(b, 1, 3)) row = 0;
  if (!Free(b, row, 3) || (!bomb && !Free(b, row, 2))) return false;
  for (int o = 3, turns = 0; turns < 4; turns++, o = (o + 1) & 3) {
    if (bomb && turns > 0) break;
    int dr, dc;
    Offset(o, &dr, &dc);
    if (!bomb && !Free(b, row + dr, 3 + dc)) continue;
    for (int dir = -1; dir <= 1; dir += 2)
      for (int c = 3; c >= 0 && c < kDoctorCols; c += dir) {
        if (dir == 1 && c == 3) continue;
        if (!Free(b, row, c) || (!bomb && !Free(b, row + dr, c + dc))) break;
        int r = row;
        auto down = [&](int at) {
          const bool pivot = (dr == 1 && dc == 0) || Free(b, at + 1, c);
          const bool half = bomb || (dr == -1 && dc == 0) || Free(b, at + dr + 1, c + dc);
          return pivot && half && at + 1 + std::max(dr, 0) < kDoctorRows;
        };
        while (down(r)) r++;
        Outcome out;
        const Bottle* after = nullptr;
        const int value = vb.Land(o, r, c, code, bomb, &out, &after);
        visit(*after, Gains(w, out), value);
      }
  }
  return true;
}

constexpr int kBlocked = -1000000;

// The best the following capsule can do on `b`; `bestBoard` (when given)
// receives the bottle it leaves and `bestGains` what it gained.
int BestNext(const Weights& w, Valued& vb, const _DOCTORCAPSULE& next, Bottle* bestBoard = nullptr,
             int* bestGains = nullptr) {
  int best = 2 * kBlocked;
  const bool entered = ForEachDrop(w, vb, next.code, next.bomb, [&](const Bottle& nb, int gains, int value) {
    const int v = gains + value;
    if (v <= best) return;
    best = v;
    if (bestBoard) memcpy(*bestBoard, nb, sizeof nb);
    if (bestGains) *bestGains = gains;
  });
  return entered ? best : kBlocked;
}

// What the capsule after the next one can be expected to make of `b`: the
// mean, over every pair of the stage's colours, of its best drop.
int ExpectedNext(const Weights& w, Valued& vb, const int* colours, int count) {
  long sum = 0, weight = 0;
  for (int i = 0; i < count; i++)
    for (int j = i; j < count; j++) {
      const int32_t code[2] = {colours[i], colours[j]};
      int best = 2 * kBlocked;
      const bool entered = ForEachDrop(w, vb, code, false, [&](const Bottle&, int gains, int value) {
        best = std::max(best, gains + value);
      });
      const int share = i == j ? 1 : 2;  // a mixed pair comes either way round
      sum += static_cast<long>(share) * (entered ? best : kBlocked);
      weight += share;
    }
  return weight ? static_cast<int>(sum / weight) : 0;
}

}  // namespace

int CDoctor::EnumerateAI(_DOCTORAICAND* out, int* parent, int* command) const {
  if (!moveBlock.live) return 0;
  Bottle base;
  ScratchOf(*this, &base);
  const Weights w = WeightsFor(base);
  Valued root(w, base);
  // Breadth first over (orientation, pivot cell): turns and slides are
  // tried before the row down, so a path moves as early as it can.
  int from[kDoctorAiStates], how[kDoctorAiStates];
  bool seen[kDoctorAiStates] = {};
  _DOCTORCAPSULE queue[kDoctorAiStates];
  int head = 0, tail = 0, n = 0;
  _DOCTORCAPSULE start = moveBlock;
  if (gliding)
    for (int h = 0; h < 2; h++) start.row[h]++;
  const int s0 = StateOf(start);
  if (s0 < 0 || s0 >= kDoctorAiStates) return 0;
  seen[s0] = true;
  from[s0] = -1;
  how[s0] = -1;
  queue[tail++] = start;
  const int first = start.bomb ? 1 : 0;
  while (head < tail) {
    const _DOCTORCAPSULE cur = queue[head++];
    const int at = StateOf(cur);
    auto visit = [&](const _DOCTORCAPSULE& next, int cmd) {
      const int k = StateOf(next);
      if (k < 0 || k >= kDoctorAiStates || seen[k]) return;
      seen[k] = true;
      from[k] = at;
      how[k] = cmd;
      queue[tail++] = next;
    };
    _DOCTORCAPSULE next = cur;
    if (TurnCapsule(&next, false)) visit(next, kDocCmdTurn);
    next = cur;
    if (MoveCapsule(&next, -1, false)) visit(next, kDocCmdLeft);
    next = cur;
    if (MoveCapsule(&next, 1, false)) visit(next, kDocCmdRight);
    bool down = true;
    for (int h = first; h < 2; h++)
      down &= cur.row[h] + 1 < kDoctorRows && !Occupied(cur.row[h] + 1, cur.col[h]);
    if (down) {
      next = cur;
      for (int h = 0; h < 2; h++) next.row[h]++;
      visit(next, kAiDown);
    } else {
      Outcome o;
      const Bottle* after = nullptr;
      const int value = root.Land(cur.orientation, cur.row[1], cur.col[1], cur.code, cur.bomb, &o, &after);
      out[n++] = {cur.orientation, cur.row[1], cur.col[1], at, Gains(w, o) + value};
    }
  }
  if (parent) memcpy(parent, from, sizeof from);
  if (command) memcpy(command, how, sizeof how);
  return n;
}

namespace {

// Landings weighed in one frame while a plan is made: the plan of a bottle
// full of viruses takes a few frames, none of them long.
constexpr int kSliceLandings = 440;
// The most landings one capsule can have in the neck (four turns, seven columns).
constexpr int kDropsPerCapsule = 4 * kDoctorCols;

static_assert(sizeof(Bottle) == sizeof(_DOCTORAIDEEP::after), "scratch cells");

// How far the plan looks: a level the match chose for this board, else the
// full search (stage records made in code carry no strength).
constexpr int kDoctorFullLook = 3;
int LookLevel(const CDoctor& d) { return d.aiLevel >= 0 ? d.aiLevel : kDoctorFullLook; }

// The capsule the search starts from: its cell and turn, and the row it
// glides into.
int SearchState(const _DOCTORCAPSULE& m, bool gliding) {
  _DOCTORCAPSULE start = m;
  if (gliding)
    for (int h = 0; h < 2; h++) start.row[h]++;
  return StateOf(start);
}

}  // namespace

void CDoctor::MakeAIInfo() {
  aiPlanned = false;
  aiSearching = true;
  aiSearchFrom = SearchState(moveBlock, gliding);
  aiPlanLength = aiPlanStep = 0;
  aiTimer = 0;
  aiDeepCount = aiDeepDone = aiThirdCount = aiThirdDone = 0;
  const int n = aiCandCount = EnumerateAI(aiCand, aiParent, aiCommand);
  if (n == 0) {
    aiSearching = false;
    aiPlanned = true;
    return;
  }
  // The most promising few are weighed again with the next capsule played
  // after them.
  for (int i = 0; i < n; i++) aiOrder[i] = i;
  // A weaker level looks less far: level 1 takes the best landing of this
  // capsule alone, level 2 adds the next capsule, the rest the one after.
  const int level = LookLevel(*this);
  aiDeepCount = level <= 1 ? 1 : std::min(n, kDeepCandidates);
  const _DOCTORAICAND* cand = aiCand;
  std::partial_sort(aiOrder, aiOrder + aiDeepCount, aiOrder + n,
                    [cand](int a, int b) { return cand[a].value > cand[b].value; });
  StepAIPlan();
}

bool CDoctor::StepAIPlan() {
  if (!aiSearching) return aiPlanned;
  Bottle base;
  ScratchOf(*this, &base);
  const Weights w = WeightsFor(base);
  // The landings listed when the plan started count toward its first frame.
  int used = aiDeepDone == 0 && aiThirdDone == 0 ? aiCandCount : 0;
  if (aiDeepDone < aiDeepCount) {
    Valued root(w, base);
    while (aiDeepDone < aiDeepCount && used + kDropsPerCapsule <= kSliceLandings) {
      const int i = aiDeepDone++;
      const _DOCTORAICAND& k = aiCand[aiOrder[i]];
      Outcome o;
      const Bottle* b = nullptr;
      root.Land(k.orientation, k.row, k.column, moveBlock.code, moveBlock.bomb, &o, &b);
      _DOCTORAIDEEP& d = aiDeep[i];
      d.candidate = aiOrder[i];
      int next = 0;
      Bottle after;
      memcpy(after, *b, sizeof after);
      Valued vb(w, *b);
      d.value = Gains(w, o) + BestNext(w, vb, nextBlock, &after, &next);
      d.gains = Gains(w, o) + next;
      memcpy(d.after, after, sizeof after);
      used += kDropsPerCapsule;
    }
    if (aiDeepDone < aiDeepCount) return false;
    std::sort(aiDeep, aiDeep + aiDeepCount,
              [](const _DOCTORAIDEEP& x, const _DOCTORAIDEEP& y) { return x.value > y.value; });
    aiBest = aiDeep[0].candidate;
    aiBestValue = INT32_MIN;
    // The best few once more, with the capsule after the next one drawn
    // from the stage's colours.
    const int third = std::min(aiDeepCount, kThirdCandidates);
    aiThirdCount = third > 1 && LookLevel(*this) >= kDoctorFullLook ? third : 0;
  }
  int colours[6], count = 0;
  for (int i = 0; i < CapsuleColours() && count < 6; i++) colours[count++] = CapsuleColour(i);
  const int cost = std::max(1, count * (count + 1) / 2) * kDropsPerCapsule;
  while (aiThirdDone < aiThirdCount && (used == 0 || used + cost <= kSliceLandings)) {
    const _DOCTORAIDEEP& d = aiDeep[aiThirdDone++];
    int v = d.value;
    if (d.value > kBlocked / 2) {
      Bottle b;
      memcpy(b, d.after, sizeof b);
      Valued after(w, b);
      v = d.gains + ExpectedNext(w, after, colours, count);
      used += cost;
    }
    if (v > aiBestValue) aiBestValue = v, aiBest = d.candidate;
  }
  if (aiThirdDone < aiThirdCount) return false;
  aiSearching = false;
  aiPlanned = true;

  if (RulesAiMistake()) aiBest = rand() % aiCandCount;
  StartAiReaction();
  const int best = aiBest;
  const int* parent = aiParent;
  const int* command = aiCommand;
  aiOrientation = aiCand[best].orientation;
  aiRow = aiCand[best].row;
  aiColumn = aiCand[best].column;
  // The path back to the start, then forward: each turn or slide with the
  // row it is made in; rows down are the soft drop between them, and the
  // last straight fall is the hard drop.
  int path[kDoctorAiStates], len = 0;
  for (int k = aiCand[best].node; k >= 0 && command[k] >= 0 && len < kDoctorAiStates; k = parent[k])
    path[len++] = k;
  for (int i = len - 1; i >= 0 && aiPlanLength < kDoctorAiPlan; i--) {
    const int k = path[i];
    if (command[k] == kAiDown) continue;
    const int row = (parent[k] / kDoctorCols) % kDoctorRows;
    aiPlan[aiPlanLength++] = {command[k], row};
  }
  return true;
}

int CDoctor::ProcessAI() {
  if (!moveBlock.live) return 0;
  if (aiPlanned && AiReacting()) return 1;
  if (!aiPlanned) {
    // A search begun for another capsule, or for this one before it moved,
    // starts again from here.
    if (!aiSearching || aiSearchFrom != SearchState(moveBlock, gliding)) MakeAIInfo();
    else StepAIPlan();
    if (!aiPlanned) {
      keyDown = false;
      return 1;
    }
  }
  // A versus level paces the steps; elsewhere the player steps at once.
  const int think = RulesVersusMode() ? std::max(kThinkFrames, RulesAiInterval()) : kThinkFrames;
  const int row = moveBlock.row[1] + (gliding ? 1 : 0);
  if (aiPlanStep >= aiPlanLength) {
    keyDown = false;
    if (++aiTimer >= think) SetMoveBlock(kDocCmdHardDrop);
    return 1;
  }
  const _DOCTORAISTEP& step = aiPlan[aiPlanStep];
  if (row < step.row) {
    keyDown = true;  // down to the row of the next slide
    return 1;
  }
  keyDown = false;
  if (row > step.row) {
    MakeAIInfo();  // fell past it: from here
    return 1;
  }
  if (++aiTimer < think) return 1;
  aiTimer = 0;
  if (SetMoveBlock(step.command)) aiPlanStep++;
  else MakeAIInfo();
  return 1;
}
