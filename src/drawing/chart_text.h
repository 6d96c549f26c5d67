// The chart as text, 80 columns wide, for a terminal or a pipe: the balance of both
// schedules as filled areas (the accelerated area in front of the regular one, as
// its balance is never above it), the payoff months marked under the axis and
// labelled with their dates, the axes with money and years, a legend; under it the
// interest and principal paid per year as stacked bars.
//
// `unicode`: block and box characters (U+2588 and friends) in UTF-8; otherwise
// ASCII only. Every line ends with "\n" and has no trailing blanks.
#pragma once

#include <string>

#include "drawing/chart_data.h"

namespace morvale {

inline constexpr int kTextChartColumns = 80;

std::string TextChart(const ChartData& chart, bool unicode);

}  // namespace morvale
