#include "drawing/chart_scale.h"

#include <cmath>

namespace morvale {

double RoundTop(double amount) {
  if (!(amount > 0)) return 1;
  static constexpr double kSteps[] = {1, 1.2, 1.6, 2, 2.4, 3, 4, 6, 8, 10};
  const double power = std::pow(10.0, std::floor(std::log10(amount)));
  for (double step : kSteps) {
    // A little slack: 100000 is its own top even after float rounding.
    if (step * power >= amount * (1 - 1e-9)) return step * power;
  }
  return 10 * power;
}

std::vector<YearTick> YearTicks(const ChartData& chart, double month_width, double min_gap) {
  std::vector<YearTick> ticks;
  const int n = chart.term_months;
  for (int months = 0; months <= n; ++months) {
    // A tick where a calendar year (or a loan year) begins: before the payment of
    // a January, or every twelve payments from the start.
    const int m = months + 1;
    if (chart.has_start ? chart.MonthOf(m) == 1 : months % 12 == 0) {
      ticks.push_back(YearTick{months, chart.has_start ? chart.YearOf(m) : months / 12, false});
    }
  }
  static constexpr int kEvery[] = {1, 2, 5, 10, 20, 50};
  int every = 50;
  for (int k : kEvery) {
    if (k * 12 * month_width >= min_gap) {
      every = k;
      break;
    }
  }
  for (YearTick& tick : ticks) tick.labelled = tick.label % every == 0;
  return ticks;
}

}  // namespace morvale
