// Reader of the stage design text and the per-rule-set record checks.
#include "stage_text.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

namespace stagegen {
namespace {

// Turns stage design text into checked records. ParseStageText hands the text to a Reader, whose
// Run collects named boards, keeps a running set of defaults, and for each numbered line copies
// those defaults, lets Apply lay the KEY=VALUE tokens over them and passes the result to
// CheckRecord before storing it. Order matters in the text: a board must be defined above the line
// that uses it, and the rule set must be known before a board token is applied. The first failure
// ends the reading with a file and line message. Placement and checks share the grid table of
// GridOf.
struct Board {
  // The two lists run in parallel; a row written without extras has an empty string in the second.
  std::vector<std::string> rows, extras;
};

// Cell area of each rule set in stage-file coordinates, and the first row a
// pre-placed cell may use so that the spawn area stays free.
struct Grid {
  // firstRow is the lowest row number a cell may use, and specialKind is the cell kind that
  // special-block missions look for. Kinds run from 1 to maxKind, so a specialKind of 0 matches no
  // valid cell.
  int columns, rows, firstRow, specialKind, maxKind;
};

// Returns null for type 6 as well, although CheckRecord accepts that type, so callers must test
// the pointer before using it.
const Grid* GridOf(int type) {
  static const Grid kGrids[] = {
      {10, 20, 6, 8, 9},    // 1: rows 0..19 land on the visible 4..23
      {6, 14, 4, 8, 8},     // 2: rows land two lower
      {7, 14, 4, 10, 10},   // 3: rows land three lower
      {7, 64, 0, 11, 11},   // 4: rows are the feed order of the stage map
      {8, 8, 0, 0, 20},     // 5
  };
  return type >= 1 && type <= 5 ? &kGrids[type - 1] : nullptr;
}

// Reads a comma-separated list whose values must fit 16 signed bits, the width the stage file
// stores. An empty text or an empty item as in "3,,4" fails.
bool ParseInts(const std::string& s, std::vector<int>& out) {
  out.clear();
  std::stringstream ss(s);
  std::string item;
  while (std::getline(ss, item, ',')) {
    if (item.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(item.c_str(), &end, 10);
    // A leftover character such as the x in "12x" leaves end short of the terminator. Numbers too
    // long for strtol come back clamped to the limits of long, so the range test refuses them too.
    if (*end != '\0' || v < -32768 || v > 32767) return false;
    out.push_back(static_cast<int>(v));
  }
  return !out.empty();
}

// One character per cell, with letters carrying on after 9: '7' is 7, 'B' is 11 and 'K' is 20.
// Lower case gives -1.
int CellCode(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return 10 + (c - 'A');
  return -1;
}

struct Reader {
  std::string file;
  int lineNo = 0;
  std::string error;
  std::map<std::string, Board> boards;

  // Always returns false, so a caller can record the message and leave in one statement.
  bool Fail(const std::string& what) {
    error = file + ":" + std::to_string(lineNo) + ": " + what;
    return false;
  }

  bool Need(const std::vector<int>& v, size_t lo, size_t hi, const std::string& key) {
    if (v.size() < lo || v.size() > hi) return Fail("wrong number of values for '" + key + "'");
    return true;
  }

  // Missions fill the slots in the order they stand on the line; slot belongs to the caller and
  // starts at 0 for each line.
  bool AddMission(StageRecord& r, int& slot, int kind, int a, int b) {
    if (slot >= 2) return Fail("more than two missions");
    r.missionKind[slot] = kind;
    r.missionA[slot] = a;
    r.missionB[slot] = b;
    ++slot;
    return true;
  }

  // Uses the puzzle type the record has at this moment, so a type token must come before the board
  // token unless the defaults already set it. Cells are appended, so boards and single cells add
  // up.
  bool PlaceBoard(StageRecord& r, const Board& b) {
    const Grid* g = GridOf(r.puzzleType);
    if (!g) return Fail("this rule set takes no pre-placed cells");
    // A three-line board in rule set 1 gets base 20 - 3 = 17 and fills rows 17..19. A board that
    // is too tall gets a negative base, which CheckRecord then reports as off the grid.
    int n = static_cast<int>(b.rows.size());
    // Type 4 boards are read as feed rows from the top; the others sit on
    // the floor of the well.
    int base = r.puzzleType == 4 ? 0 : g->rows - n;
    for (int i = 0; i < n; ++i) {
      const std::string& row = b.rows[i];
      const std::string& ex = b.extras[i];
      for (size_t c = 0; c < row.size(); ++c) {
        if (row[c] == '.') continue;
        Cell cell;
        cell.column = static_cast<int>(c);
        cell.row = base + i;
        cell.kind = CellCode(row[c]);
        cell.extra = c < ex.size() && ex[c] != '.' ? CellCode(ex[c]) : 0;
        r.cells.push_back(cell);
      }
    }
    return true;
  }

  // Applies one KEY=VALUE to a record; missions only on stage lines.
  bool Apply(StageRecord& r, int& slot, const std::string& tok, bool stageLine) {
    // Without '=' the whole token becomes the key and the value stays empty. Only "special" is
    // valid in that form; other keys fail at the board lookup or the number parse.
    size_t eq = tok.find('=');
    std::string key = tok.substr(0, eq);
    std::string val = eq == std::string::npos ? "" : tok.substr(eq + 1);
    std::vector<int> v;
    if (key == "special") {
      if (!stageLine) return Fail("missions belong on stage lines");
      return AddMission(r, slot, 7, 0, 0);
    }
    if (key == "board") {
      auto it = boards.find(val);
      if (it == boards.end()) return Fail("unknown board '" + val + "'");
      return PlaceBoard(r, it->second);
    }
    if (eq == std::string::npos || !ParseInts(val, v)) return Fail("bad value in '" + tok + "'");
    // Values are the mission kinds stored in the record. The key "m" bypasses the table and gives
    // kind, A and B directly.
    static const std::map<std::string, int> kMissionKeys = {
        {"lines", 1}, {"score", 2}, {"combo", 3}, {"color", 4},
        {"vs", 6},    {"spin", 8},  {"total", 10}};
    auto mk = kMissionKeys.find(key);
    if (mk != kMissionKeys.end() || key == "m") {
      if (!stageLine) return Fail("missions belong on stage lines");
      if (key == "m") return Need(v, 3, 3, key) && AddMission(r, slot, v[0], v[1], v[2]);
      // These kinds take one number, stored in A. The others take an index and a target:
      // lines=3,10 becomes kind 1 with A = 3 and B = 10.
      bool single = mk->second == 2 || mk->second == 6 || mk->second == 10;
      if (!Need(v, single ? 1 : 2, single ? 1 : 2, key)) return false;
      return AddMission(r, slot, mk->second, v[0], single ? 0 : v[1]);
    }
    // The comma expression assigns and then yields true. Without it a value of 0 would count as a
    // failure with no message.
    if (key == "type") return Need(v, 1, 1, key) && (r.puzzleType = v[0], true);
    if (key == "no") return Need(v, 1, 1, key) && (r.stageNo = v[0], true);
    if (key == "sub") return Need(v, 1, 1, key) && (r.stageSubNo = v[0], true);
    if (key == "time") return Need(v, 1, 1, key) && (r.timeLimit = v[0], true);
    if (key == "engine") return Need(v, 1, 1, key) && (r.engineParam = v[0], true);
    if (key == "fall") {
      if (!Need(v, 1, 4, key)) return false;
      // Omitted trailing values become 0 and replace whatever the defaults held: fall=30 also
      // switches the three speed-up fields to 0.
      v.resize(4, 0);
      r.fallInterval = v[0], r.speedUpPeriod = v[1], r.speedUpStep = v[2], r.speedUpFloor = v[3];
      return true;
    }
    if (key == "ai") {
      if (!Need(v, 2, 2, key)) return false;
      r.aiLevel = v[0], r.aiInterval = v[1];
      return true;
    }
    if (key == "star") {
      if (!Need(v, 2, 2, key)) return false;
      r.starKind[0] = v[0], r.starKind[1] = v[1];
      return true;
    }
    if (key == "attack") {
      if (!Need(v, 4, 4, key)) return false;
      r.attackFirst = v[0], r.attackPeriod = v[1], r.attackMin = v[2], r.attackMax = v[3];
      return true;
    }
    if (key == "rise") {
      if (!Need(v, 4, 5, key)) return false;
      v.resize(5, 0);
      r.riseFirst = v[0], r.risePeriod = v[1], r.riseMin = v[2], r.riseMax = v[3];
      r.riseParam = v[4];
      return true;
    }
    if (key == "event") {
      if (!Need(v, 5, 5, key)) return false;
      // The first value picks the slot and is used as an array index below, so it must be checked
      // first.
      if (v[0] < 0 || v[0] >= kEvents) return Fail("event slot out of 0..4");
      r.eventFirst[v[0]] = v[1], r.eventPeriod[v[0]] = v[2];
      r.eventMin[v[0]] = v[3], r.eventMax[v[0]] = v[4];
      return true;
    }
    if (key == "cell") {
      if (!Need(v, 3, 4, key)) return false;
      v.resize(4, 0);
      // Coordinates are taken as grid positions, with no shift to the floor as boards get.
      // CheckRecord tests them later.
      r.cells.push_back({v[0], v[1], v[2], v[3]});
      return true;
    }
    return Fail("unknown key '" + key + "'");
  }

  bool Run(const std::string& text, std::vector<StageRecord>& out) {
    std::stringstream in(text);
    std::string line;
    StageRecord defaults;
    std::string boardName;
    Board board;
    bool inBoard = false;
    while (std::getline(in, line)) {
      ++lineNo;
      size_t hash = line.find('#');
      // Comments are cut before anything else is looked at, so '#' cannot appear in a name or
      // value.
      if (hash != std::string::npos) line.resize(hash);
      std::stringstream ls(line);
      std::vector<std::string> toks;
      for (std::string t; ls >> t;) toks.push_back(t);
      if (toks.empty()) continue;
      // Until "end", each line that is not blank is a board row, even one that looks like a
      // record. Blank lines are dropped here too, so an empty row has to be written as dots.
      if (inBoard) {
        if (toks[0] == "end") {
          if (board.rows.empty()) return Fail("empty board '" + boardName + "'");
          boards[boardName] = board;
          inBoard = false;
          continue;
        }
        if (toks.size() > 2) return Fail("a board row is CELLS [EXTRAS]");
        for (char c : toks[0])
          if (c != '.' && CellCode(c) < 0) return Fail("bad cell '" + std::string(1, c) + "'");
        std::string ex = toks.size() == 2 ? toks[1] : "";
        if (!ex.empty() && ex.size() != toks[0].size()) return Fail("extras differ in length");
        // Extras are single digits, which matches the 0..9 range CheckRecord demands.
        for (char c : ex)
          if (c != '.' && (c < '0' || c > '9')) return Fail("bad extra '" + std::string(1, c) + "'");
        board.rows.push_back(toks[0]);
        board.extras.push_back(ex);
        continue;
      }
      if (toks[0] == "board") {
        if (toks.size() != 2) return Fail("board NAME");
        if (boards.count(toks[1])) return Fail("board '" + toks[1] + "' defined twice");
        boardName = toks[1];
        board = Board();
        inBoard = true;
        continue;
      }
      if (toks[0] == "defaults") {
        // Only there to satisfy Apply, which refuses missions on a defaults line and so never
        // advances it.
        int slot = 0;
        for (size_t i = 1; i < toks.size(); ++i)
          if (!Apply(defaults, slot, toks[i], false)) return false;
        // Cells are not inherited. Other fields stay, so a later defaults line changes only what
        // it names, and records already read keep their values.
        defaults.cells.clear();
        continue;
      }
      char* end = nullptr;
      long n = std::strtol(toks[0].c_str(), &end, 10);
      if (*end != '\0') return Fail("expected a record number, 'board' or 'defaults'");
      // Numbers must run 1, 2, 3 without a gap or repeat, so the number in the text is also the
      // record's place in the file.
      if (n != static_cast<long>(out.size()) + 1)
        return Fail("record " + toks[0] + " out of order (expected " +
                    std::to_string(out.size() + 1) + ")");
      StageRecord r = defaults;
      // The record number serves as stage number unless the defaults gave one. This runs before
      // the tokens, so a "no" token still wins.
      if (r.stageNo == 0) r.stageNo = static_cast<int>(n);
      int slot = 0;
      for (size_t i = 1; i < toks.size(); ++i)
        if (!Apply(r, slot, toks[i], true)) return false;
      // Checked only after the last token, since many rules compare fields that may be given in
      // any order.
      std::string bad = CheckRecord(r);
      if (!bad.empty()) return Fail("record " + toks[0] + ": " + bad);
      out.push_back(r);
    }
    if (inBoard) return Fail("board '" + boardName + "' has no 'end'");
    return true;
  }
};

// Kind 0 is an empty slot and fits everywhere. Kind 6 is refused here because CheckRecord handles
// a versus mission in slot 0 before calling this.
bool MissionAllowed(int type, int kind) {
  switch (kind) {
    case 0: case 1: case 2: case 3: return true;
    case 4: return type >= 2 && type <= 5;
    case 7: case 8: return type == 1;
    case 10: return type == 6;
    default: return false;
  }
}

// Chain pairs: four joined blocks of one colour would vanish at the first
// landing, and a mission for more transparent blocks than the board holds
// can only be met when attacks bring more.
std::string CheckPairBoard(const StageRecord& r, const Grid& g) {
  // Cells are stored row by row: with six columns, column 3 of row 12 is index 75, and 75 % 6 and
  // 75 / 6 give them back. The writes are unchecked, so CheckRecord must have tested the positions
  // before calling.
  std::vector<int> code(g.columns * g.rows, 0);
  for (const Cell& c : r.cells) code[c.row * g.columns + c.column] = c.kind;
  std::vector<bool> seen(code.size(), false);
  for (size_t start = 0; start < code.size(); ++start) {
    // Only kinds 1..6 form groups; empty places, transparent blocks and the special kind are
    // passed over.
    if (code[start] < 1 || code[start] > 6 || seen[start]) continue;
    std::vector<size_t> group = {start};
    seen[start] = true;
    // The group is also the work queue: the loop bound is read afresh, so neighbours pushed below
    // get their turn. Marking them as seen when pushed keeps a cell from being counted twice.
    for (size_t i = 0; i < group.size(); ++i) {
      const int row = static_cast<int>(group[i]) / g.columns, col = static_cast<int>(group[i]) % g.columns;
      const int next[4][2] = {{row - 1, col}, {row + 1, col}, {row, col - 1}, {row, col + 1}};
      for (const auto& n : next) {
        if (n[0] < 0 || n[0] >= g.rows || n[1] < 0 || n[1] >= g.columns) continue;
        const size_t k = static_cast<size_t>(n[0] * g.columns + n[1]);
        if (seen[k] || code[k] != code[start]) continue;
        seen[k] = true;
        group.push_back(k);
      }
    }
    if (group.size() >= 4)
      return "a pre-placed group of four at (" + std::to_string(start % g.columns) + "," +
             std::to_string(start / g.columns) + ") would clear at the first landing";
  }
  const int clear = static_cast<int>(std::count(code.begin(), code.end(), 7));
  for (int s = 0; s < 2; ++s)
    if (r.missionKind[s] == 4 && r.missionA[s] == 7 && r.attackFirst == 0 && r.missionB[s] > clear)
      return "more transparent blocks asked for than the board holds";
  return "";
}

}  // namespace

// Returns the text of the first broken rule, or an empty string when the record passes. The order
// is part of the logic: cell positions are proved to lie on the grid before the rule-set sections
// use them as indexes.
std::string CheckRecord(const StageRecord& r) {
  if (r.puzzleType < 1 || r.puzzleType > 6) return "puzzle type out of 1..6";
  const Grid* g = GridOf(r.puzzleType);
  bool versus = r.missionKind[0] == 6;
  if (r.missionKind[0] == 0 && r.missionKind[1] == 0) return "no mission";
  for (int s = 0; s < 2; ++s) {
    int k = r.missionKind[s], a = r.missionA[s], b = r.missionB[s];
    // In a versus mission A is the opponent's type, not a counter index, so the general checks
    // below are skipped. Slot 1 still gets them.
    if (s == 0 && versus) {
      // The opponent needs a computer player: rule sets 1 to 4 have one.
      if (a < 1 || a > 4) return "versus opponent type out of 1..4";
      continue;
    }
    if (!MissionAllowed(r.puzzleType, k)) return "mission kind " + std::to_string(k) + " does not fit";
    // Each index must stay inside its counter group of the 100 counters.
    if (k == 1 && (a < 0 || a > 19)) return "line-clear index out of 0..19";
    if (k == 3 && (a < 0 || a > 49)) return "combo index out of 0..49";
    if (k == 4 && (a < 0 || a > 11)) return "colour index out of 0..11";
    if (k == 8 && (a < 0 || a > 16)) return "spin index out of 0..16";
    // A colour mission on the rule set's special kind, for example colour 8 in rule set 2, needs
    // no target in B. It needs at least one such cell on the board instead.
    bool specialColour = k == 4 && g && a == g->specialKind;
    if ((k == 1 || k == 3 || k == 8 || (k == 4 && !specialColour)) && b < 1) return "target below 1";
    if ((k == 2 || k == 10) && a < 1) return "target below 1";
    if (k == 7 || specialColour) {
      bool any = std::any_of(r.cells.begin(), r.cells.end(),
                             [&](const Cell& c) { return c.kind == (g ? g->specialKind : -1); });
      if (!any) return "special-block mission without special cells";
    }
  }
  if (r.missionKind[1] == 6) return "versus belongs in slot 0";
  if (versus && r.puzzleType > 5) return "this rule set has no versus play";
  if (!r.cells.empty() && !g) return "this rule set takes no pre-placed cells";
  if (r.cells.size() > 1000) return "too many cells";
  std::set<std::pair<int, int>> seen;
  // Stays empty when there is no grid; cells were already refused in that case, so the loop never
  // indexes it.
  std::vector<int> rowFill(g ? g->rows : 0, 0);
  for (const Cell& c : r.cells) {
    // Must come before the count at the end of the loop, which uses the row as an index.
    if (c.column < 0 || c.column >= g->columns || c.row < 0 || c.row >= g->rows)
      return "cell (" + std::to_string(c.column) + "," + std::to_string(c.row) + ") off the grid";
    if (c.row < g->firstRow) return "cell in row " + std::to_string(c.row) + " is too close to the spawn";
    if (c.kind < 1 || c.kind > g->maxKind) return "cell kind out of range";
    if (c.extra < 0 || c.extra > 9) return "cell extra out of 0..9";
    // With duplicates ruled out, a row count equal to the grid width means that the row really is
    // full.
    if (!seen.insert({c.column, c.row}).second) return "two cells on one place";
    ++rowFill[c.row];
  }
  if (r.puzzleType == 1) {
    for (int row = 0; row < g->rows; ++row)
      if (rowFill[row] >= g->columns) return "row " + std::to_string(row) + " is full";
    // A gap under a filled cell waits for the rows above it, and the stack the
    // computer player builds meanwhile buries the special blocks for good.
    bool special = std::any_of(r.cells.begin(), r.cells.end(),
                               [&](const Cell& c) { return c.kind == g->specialKind; });
    if (special) {
      // An empty column keeps the grid height as its top, so the scan below has nothing to visit.
      // A column whose highest cell is in row 17 must also have rows 18 and 19 filled.
      std::vector<int> top(g->columns, g->rows);
      for (const Cell& c : r.cells) top[c.column] = std::min(top[c.column], c.row);
      for (int col = 0; col < g->columns; ++col)
        for (int row = top[col] + 1; row < g->rows; ++row)
          if (!seen.count({col, row}))
            return "special blocks on a board with a covered gap at (" + std::to_string(col) +
                   "," + std::to_string(row) + ")";
    }
  }
  if (r.puzzleType == 4) {
    // The start board fills rows 0..engine of a 15-row well whose bottom
    // row ends the game.
    if (r.engineParam < 0 || r.engineParam > 10) return "start rows (engine) out of 0..10";
    // Rows feed in from the top and blocks only rise into a gap after a
    // clear in their column: a hole above a block would stay in the well.
    // Rows left wholly empty stand for random rows and do not count.
    std::vector<int> firstHole(g->columns, -1);
    // Scans downwards and remembers the first gap in each column. With column 2 filled in row 0,
    // open in row 1 and filled in row 2, the gap at row 1 is reported. Gaps with nothing beneath
    // them are fine.
    for (int row = 0; row < g->rows; ++row) {
      if (rowFill[row] == 0) continue;
      for (int col = 0; col < g->columns; ++col) {
        const bool filled = seen.count({col, row}) > 0;
        if (!filled && firstHole[col] < 0) firstHole[col] = row;
        if (filled && firstHole[col] >= 0)
          return "hole above a block in column " + std::to_string(col) + " (row " +
                 std::to_string(firstHole[col]) + ")";
      }
    }
    for (int i = 0; i < kEvents; ++i)
      if (r.eventFirst[i] > 0 && (r.eventPeriod[i] < 1 || r.eventMin[i] < 1))
        return "item event " + std::to_string(i) + " needs a period and a count";
    // Either bound being positive is enough here, unlike the item events above, which need a
    // positive minimum.
    if (r.riseFirst > 0 && r.riseMin < 1 && r.riseMax < 1) return "armour event needs a count";
  }
  if (r.puzzleType == 2) {
    std::string bad = CheckPairBoard(r, *g);
    if (!bad.empty()) return bad;
  }
  if (r.puzzleType == 3) {
    // Three equal jewels in a line would vanish at the first landing, and
    // colours 7 and 8 are dealt only on versus boards.
    std::map<std::pair<int, int>, int> code;
    // Keys are row first, then column, the reverse of the seen set. Special cells are left out and
    // so break a line.
    for (const Cell& c : r.cells)
      if (c.kind != g->specialKind) code[{c.row, c.column}] = c.kind;
    // Down, right, down-right and down-left are enough, because each line is found from its first
    // cell in scan order. Equal cells at rows 11, 12, 13 and columns 4, 3, 2 are caught from row
    // 11 by the last pair.
    const int dirs[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    for (const auto& [at, k] : code) {
      // Glass may lie three in a line.
      if (k == 9) continue;
      for (const auto& d : dirs) {
        auto a = code.find({at.first + d[0], at.second + d[1]});
        auto b = code.find({at.first + 2 * d[0], at.second + 2 * d[1]});
        if (a != code.end() && b != code.end() && a->second == k && b->second == k)
          return "three equal cells in a line at (" + std::to_string(at.second) + "," +
                 std::to_string(at.first) + ")";
      }
    }
    // Glass comes from the board or from attacks; without attacks a glass
    // mission cannot ask for more than the board holds.
    const int glass = static_cast<int>(
        std::count_if(r.cells.begin(), r.cells.end(), [](const Cell& c) { return c.kind == 9; }));
    for (int s = versus ? 1 : 0; s < 2; ++s) {
      if (r.missionKind[s] != 4) continue;
      const int a = r.missionA[s];
      // Leaves colours 1 to 6, glass (9) and the special kind (10).
      if (a == 0 || a == 7 || a == 8 || a > 10) return "hexa colour mission on a code no piece deals";
      if (a == 9 && r.attackFirst == 0 && r.missionB[s] > glass)
        return "glass mission asks for more glass than the board holds";
    }
  }
  // Lines count both ways in this rule set, so columns are tallied as well as rows.
  if (r.puzzleType == 5) {
    // A full line at the start would vanish with the first placement.
    std::vector<int> colFill(g->columns, 0);
    for (const Cell& c : r.cells) ++colFill[c.column];
    for (int i = 0; i < g->rows; ++i)
      if (rowFill[i] >= g->columns) return "row " + std::to_string(i) + " is full";
    for (int i = 0; i < g->columns; ++i)
      if (colFill[i] >= g->rows) return "column " + std::to_string(i) + " is full";
  }
  // From here on the rules apply to all rule sets. A first time of 0 means the event is off, and
  // its amounts are then not examined.
  if (r.attackFirst < 0 || r.attackPeriod < 0 || r.riseFirst < 0 || r.risePeriod < 0)
    return "negative event timing";
  // A maximum of 0 is accepted; only a negative one is refused.
  if (r.attackFirst > 0 && (r.attackPeriod < 1 || r.attackMin < 1 || r.attackMax < 0))
    return "attack needs a period and an amount";
  if (r.riseFirst > 0 && r.risePeriod < 1) return "rise needs a period";
  for (int i = 0; i < kEvents; ++i)
    if (r.eventFirst[i] != 0 && r.puzzleType != 4) return "timed item events need rule set 4";
  return "";
}

// The file name is used only in messages. On failure out still holds the records read before the
// bad line, so callers must go by the return value; on success error is empty.
bool ParseStageText(const std::string& text, const std::string& fileName,
                    std::vector<StageRecord>& out, std::string& error) {
  // A fresh Reader for each call keeps boards and line numbers from carrying over between files.
  Reader reader;
  reader.file = fileName;
  out.clear();
  bool ok = reader.Run(text, out);
  error = reader.error;
  return ok;
}

}  // namespace stagegen
