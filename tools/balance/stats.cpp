// Wilson interval, median and their text forms for the tables.
#include "stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace balance {

namespace {
// Computes rates and medians and formats them as table cells. RateText prints the bounds from
// Wilson as rounded percents, and the NaN that Median returns for no values becomes "-" in
// NumberText.
constexpr double kZ95 = 1.959963984540054;
}

Interval Wilson(int successes, int trials) {
  Interval r{0, 1};
  if (trials <= 0) return r;
  // Needs trials > 0, as clamp requires its bounds in order; the return above ensures that.
  const int k = std::clamp(successes, 0, trials);
  const double n = trials, p = k / n, z2 = kZ95 * kZ95;
  const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
  const double half = kZ95 * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n)) / (1 + z2 / n);
  // Rounding can push a bound just past 0 or 1. For 8 of 10 the interval is about 0.490 to 0.943,
  // printed as "80% [49-94]".
  r.low = std::max(0.0, centre - half);
  r.high = std::min(1.0, centre + half);
  return r;
}

// Takes a copy because nth_element reorders it.
double Median(std::vector<double> values) {
  if (values.empty()) return NAN;
  const size_t mid = values.size() / 2;
  std::nth_element(values.begin(), values.begin() + mid, values.end());
  const double upper = values[mid];
  if (values.size() % 2) return upper;
  // nth_element leaves nothing larger than `upper` before mid, so the largest there is the other
  // middle value: 4,1,3,2 gives 3 and 2, hence 2.5.
  const double lower = *std::max_element(values.begin(), values.begin() + mid);
  return (lower + upper) / 2;
}

std::string RateText(int successes, int trials) {
  if (trials <= 0) return "-";
  const Interval ci = Wilson(successes, trials);
  char text[48];
  snprintf(text, sizeof text, "%d%% [%d-%d]",
           static_cast<int>(std::lround(100.0 * successes / trials)),
           static_cast<int>(std::lround(100 * ci.low)), static_cast<int>(std::lround(100 * ci.high)));
  return text;
}

std::string NumberText(double value, int decimals) {
  if (std::isnan(value)) return "-";
  char text[48];
  snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace balance
