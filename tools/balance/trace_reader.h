// Reads the game's trace (one flat JSON object a line) into what the balance
// tables need from one run: when play started (the GO window), how and when
// the match ended, the stars, the attacks that landed and the classic level
// changes. Lines that do not parse (a run killed mid-line) are skipped.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace balance {

// One trace line: its members as text (strings unquoted and unescaped,
// numbers and literals as written).
struct TraceEvent {
  std::map<std::string, std::string> fields;
  std::string Text(const std::string& key) const;
  // The member as an integer; `fallback` when missing or not a number.
  long long Number(const std::string& key, long long fallback = -1) const;
};

// Parses one line; false for anything but a flat JSON object with an
// "event" member.
bool ParseTraceLine(const std::string& line, TraceEvent* out);

// The window types of the match's result sequence.
enum WindowType { kGoWindow = 3, kClearWindow = 4, kGameOverWindow = 5, kWinWindow = 6, kLoseWindow = 7 };

struct LevelChange {
  int frame, level, speed;
};

struct RunSummary {
  bool matchStarted = false;   // a "match" event
  int goFrame = -1;            // first GO window
  int endFrame = -1;           // first result window (clear, game over, win, lose)
  int endWindow = 0;           // its type, 0 when the run ended undecided
  int stars = -1;              // first "result" event
  int lastFrame = 0;           // last frame seen in the trace
  long long attackSent[2] = {0, 0};      // points landing on the other board, by sender
  long long attackCancelled[2] = {0, 0};  // points a board spent on its own damage
  int attackOrbs[2] = {0, 0};            // orbs landing on the other board, by sender
  std::vector<LevelChange> levels;
  int errors = 0;
  std::string firstError;
};

// Summarises a whole trace given as text.
RunSummary SummariseTrace(const std::string& text);
// Reads and summarises a trace file; an empty summary when it cannot be read.
RunSummary SummariseTraceFile(const std::string& path);

}  // namespace balance
