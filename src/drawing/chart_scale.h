// The scales the text and the drawn charts share: a round top for the money axis and
// which years the time axis labels.
#pragma once

#include <vector>

#include "drawing/chart_data.h"

namespace morvale {

// The smallest round amount (1, 1.2, 1.6, 2, 2.4, 3, 4, 6 or 8 times a power of ten)
// that is not below `amount`; a quarter of it is a round step as well. 1 for an
// amount not above 0.
double RoundTop(double amount);

// One tick of the time axis: the months before it (its x position, 0..n) and its
// label, the calendar year (or loan year) that starts there.
struct YearTick {
  int months = 0;
  int label = 0;
  bool labelled = false;
};

// The year boundaries within months 0..n; every `LabelEvery(...)`-th is labelled,
// so that labels stay at least `min_gap` apart when one month is `month_width` wide.
std::vector<YearTick> YearTicks(const ChartData& chart, double month_width, double min_gap);

}  // namespace morvale
