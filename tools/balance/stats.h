// The figures behind the balance tables: win and clear rates with their 95%
// Wilson interval (sound at small counts and at 0% or 100%, where the normal
// approximation collapses to a zero-width interval), and medians.
#pragma once
#include <string>
#include <vector>

namespace balance {

struct Interval {
  double low = 0, high = 0;
};

// The 95% Wilson score interval of `successes` out of `trials`; [0, 1] when
// there are no trials, so an empty cell never reads as certain.
Interval Wilson(int successes, int trials);

// The median; the mean of the two middle values for an even count. NaN when
// empty.
double Median(std::vector<double> values);

// "62% [41-79]" (rounded percents); "-" without trials.
std::string RateText(int successes, int trials);
// A number with `decimals` decimals, "-" for NaN.
std::string NumberText(double value, int decimals);

}  // namespace balance
