// What one run counts as in the tables, and the number lists of the command
// line ("1..6", "1-100", "1,3,5").
#pragma once
#include <string>
#include <vector>

#include "runner.h"

namespace balance {

constexpr int kFramesPerSecond = 60;  // the headless clock's default

enum class Outcome {
  kWon,       // stage cleared, or the player's board won the match
  kLost,      // game over, or the opponent won
  kUndecided, // ran to the frame limit without a result
  kFailed,    // crashed, hung past the wall time, or never started a match
  kRefused    // the game refused the command line
};

struct RunFigures {
  Outcome outcome = Outcome::kFailed;
  double seconds = -1;      // GO to the result, -1 when undecided
  double playMinutes = 0;   // GO to the result (or to the last traced frame)
  int stars = -1;
  std::string why;          // for failed and refused runs
};

RunFigures Classify(const JobResult& r);

const char* OutcomeName(Outcome o);

// Parses a list of integers within [lo, hi]: items separated by commas, each
// a number or a range "a..b" / "a-b". False with `error` for anything else,
// for an empty list and for lists longer than `maxCount`.
bool ParseList(const std::string& text, int lo, int hi, std::vector<int>* out, std::string* error,
               size_t maxCount = 1000);

}  // namespace balance
