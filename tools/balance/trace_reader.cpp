// A reader for the flat JSON lines of the game's trace: strings, numbers and
// literals, no nesting (the trace writes none).
#include "trace_reader.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace balance {

namespace {

// Reads a trace line by line and folds it into one summary per run. ParseTraceLine walks a line
// with a shared index that the small readers advance, and stores every value as text; TraceEvent
// converts to a number only on request. A line that fails to parse is skipped, so a last line cut
// short by a killed run does no harm to the ones before it. SummariseTrace depends on the order of
// the lines, because the first GO, the first result window and the first stars are the ones kept.
void SkipSpace(const std::string& s, size_t& i) {
  while (i < s.size() && isspace(static_cast<unsigned char>(s[i]))) ++i;
}

// Expects i on the opening quote and leaves it just past the closing one. False when the text ends
// first.
bool ReadString(const std::string& s, size_t& i, std::string* out) {
  if (i >= s.size() || s[i] != '"') return false;
  out->clear();
  for (++i; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '"') {
      ++i;
      return true;
    }
    if (c != '\\') {
      out->push_back(c);
      continue;
    }
    if (++i >= s.size()) return false;
    switch (s[i]) {
      case 'n': out->push_back('\n'); break;
      case 't': out->push_back('\t'); break;
      case 'r': out->push_back('\r'); break;
      case 'b': out->push_back('\b'); break;
      case 'f': out->push_back('\f'); break;
      // \uXXXX: kept as written; the tables never read such text.
      case 'u': out->append("\\u"); break;
      // Covers the quote, backslash and slash, which stand for themselves.
      default: out->push_back(s[i]); break;
    }
  }
  return false;
}

// A number or a literal: the run of characters up to the next ',' or '}'.
bool ReadBare(const std::string& s, size_t& i, std::string* out) {
  const size_t start = i;
  while (i < s.size() && s[i] != ',' && s[i] != '}' && !isspace(static_cast<unsigned char>(s[i]))) ++i;
  *out = s.substr(start, i - start);
  if (out->empty()) return false;
  if (*out == "true" || *out == "false" || *out == "null") return true;
  char* end = nullptr;
  // The whole run must be consumed: "12" passes, while "12x" or the start of a nested object or
  // array fails and rejects the line.
  strtod(out->c_str(), &end);
  return end && *end == '\0';
}

}  // namespace

// A missing key and an empty value both give an empty string.
std::string TraceEvent::Text(const std::string& key) const {
  auto it = fields.find(key);
  return it == fields.end() ? std::string() : it->second;
}

long long TraceEvent::Number(const std::string& key, long long fallback) const {
  auto it = fields.find(key);
  if (it == fields.end() || it->second.empty()) return fallback;
  char* end = nullptr;
  const long long v = strtoll(it->second.c_str(), &end, 10);
  // Whole integers only: "1.5" or "true" leaves text after the digits, or has none, and gives the
  // fallback.
  return end && *end == '\0' ? v : fallback;
}

// On false, `out` may hold the fields read so far, so callers use it only on true.
bool ParseTraceLine(const std::string& line, TraceEvent* out) {
  out->fields.clear();
  size_t i = 0;
  SkipSpace(line, i);
  if (i >= line.size() || line[i] != '{') return false;
  ++i;
  SkipSpace(line, i);
  if (i < line.size() && line[i] == '}') return false;
  while (true) {
    std::string key, value;
    SkipSpace(line, i);
    if (!ReadString(line, i, &key)) return false;
    SkipSpace(line, i);
    if (i >= line.size() || line[i] != ':') return false;
    ++i;
    SkipSpace(line, i);
    if (i < line.size() && line[i] == '"') {
      if (!ReadString(line, i, &value)) return false;
    } else if (!ReadBare(line, i, &value)) {
      return false;
    }
    // A repeated key keeps its last value.
    out->fields[key] = value;
    SkipSpace(line, i);
    if (i >= line.size()) return false;
    if (line[i] == ',') {
      // Another key must follow, so a comma right before the closing brace fails in ReadString.
      ++i;
      continue;
    }
    if (line[i] != '}') return false;
    ++i;
    SkipSpace(line, i);
    // Anything after the object is a damaged line.
    if (i != line.size()) return false;
    break;
  }
  // Every consumer picks its action by the event name, so an object without one is rejected.
  return out->fields.count("event") > 0;
}

RunSummary SummariseTrace(const std::string& text) {
  RunSummary r;
  std::istringstream in(text);
  std::string line;
  TraceEvent e;
  while (std::getline(in, line)) {
    if (!ParseTraceLine(line, &e)) continue;
    const std::string event = e.Text("event");
    // An event without a usable frame is placed at the latest frame seen, and lastFrame never
    // moves back.
    const int frame = static_cast<int>(e.Number("frame", r.lastFrame));
    if (frame > r.lastFrame) r.lastFrame = frame;
    if (event == "match") {
      r.matchStarted = true;
    } else if (event == "window") {
      const long long type = e.Number("type");
      if (type == kGoWindow && r.goFrame < 0) r.goFrame = frame;
      const bool result = type == kClearWindow || type == kGameOverWindow || type == kWinWindow ||
                          type == kLoseWindow;
      // endWindow 0 means no result yet, so later result windows cannot change the outcome or its
      // frame.
      if (result && r.endWindow == 0) {
        r.endWindow = static_cast<int>(type);
        r.endFrame = frame;
      }
    } else if (event == "result") {
      if (r.stars < 0) r.stars = static_cast<int>(e.Number("stars", 0));
    } else if (event == "attack") {
      const long long from = e.Number("from"), to = e.Number("to"), amount = e.Number("amount", 0);
      // from and to index two-element tallies below, so other values must not get through.
      if (from < 0 || from > 1 || to < 0 || to > 1 || amount < 0) continue;
      // Only what lands before the result counts: orbs still in flight land
      // on a board that has already won or lost.
      if (r.endWindow != 0) continue;
      // An attack with the same side at both ends counts as cancelled, not sent. Amounts 4 and 3
      // from 0 to 1 give attackSent[0] = 7 and attackOrbs[0] = 2.
      if (from == to) {
        r.attackCancelled[from] += amount;
      } else {
        r.attackSent[from] += amount;
        ++r.attackOrbs[from];
      }
    } else if (event == "level") {
      r.levels.push_back({frame, static_cast<int>(e.Number("level", 0)),
                          static_cast<int>(e.Number("speed", 0))});
    } else if (event == "error") {
      // Counts every error but keeps the first text, which Classify shows when no match started.
      if (r.errors++ == 0) r.firstError = e.Text("what");
    }
  }
  return r;
}

RunSummary SummariseTraceFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A run that died before writing a trace gets the default summary.
  if (!in) return RunSummary();
  std::ostringstream text;
  text << in.rdbuf();
  return SummariseTrace(text.str());
}

}  // namespace balance
