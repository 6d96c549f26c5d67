/*
 * Draws the chart as rows of 80 one-glyph cells and joins them into one string. Render runs the
 * parts from top to bottom, because each part appends finished lines to lines_ and none goes back
 * to an earlier one. Both plots use the same row loop, which asks a callback for the glyph of a
 * column at a money value. MonthAt and ColumnOf translate between months and columns on one scale,
 * so areas, year ticks and payoff markers line up.
 */
#include "drawing/chart_text.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "drawing/chart_scale.h"

namespace morvale {
namespace {

constexpr int kLabelWidth = 7;                             // "999,999"
constexpr int kAxisColumn = kLabelWidth + 1;               // after a blank
constexpr int kPlotLeft = kAxisColumn + 1;                 // first plot column
constexpr int kPlotWidth = kTextChartColumns - kPlotLeft;  // 71
// Both row counts are multiples of the label spacing given to Plot (3 here, 4 for the bars), so
// the top row carries the label of the full scale.
constexpr int kBalanceRows = 12;
constexpr int kBarRows = 8;

// A glyph is a string rather than a char because the block characters take three bytes in UTF-8
// but fill one cell.
struct Glyphs {
  std::string_view front;      // the accelerated balance, and the interest of a bar
  std::string_view back;       // the regular balance
  std::string_view principal;  // the principal of a bar
  std::string_view axis;       // vertical axis
  std::string_view axis_tick;  // vertical axis at a money label
  std::string_view origin;
  std::string_view rule;       // horizontal axis
  std::string_view rule_tick;  // horizontal axis at a year label
  std::string_view marker;     // payoff month
};

constexpr Glyphs kUnicode{"\u2588", "\u2591", "\u2592", "\u2502", "\u2524",
                          "\u253c", "\u2500", "\u252c", "\u25b2"};
constexpr Glyphs kAscii{"#", ":", "=", "|", "+", "+", "-", "+", "^"};

// A line of 80 cells, each one glyph.
class Line {
 public:
  Line() : cells_(kTextChartColumns, " ") {}
  // A column outside the line is ignored, so callers can write over either edge without checking.
  void Put(int column, std::string_view glyph) {
    if (column >= 0 && column < kTextChartColumns) {
      cells_[static_cast<std::size_t>(column)] = std::string(glyph);
    }
  }
  // Plain ASCII text from `column` on; what does not fit is cut.
  void Write(int column, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      Put(column + static_cast<int>(i), text.substr(i, 1));
    }
  }
  bool Free(int from, int to) const {
    // The range is clamped to the line, so the blank wanted beside a label is not missed at the
    // edges.
    for (int c = std::max(0, from); c < std::min(to, kTextChartColumns); ++c) {
      if (cells_[static_cast<std::size_t>(c)] != " ") return false;
    }
    return true;
  }
  std::string Text() const {
    std::string text;
    for (const std::string& cell : cells_) text += cell;
    // On a line of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0: everything
    // is erased and just the line end remains.
    text.erase(text.find_last_not_of(' ') + 1);
    return text + "\n";
  }

 private:
  std::vector<std::string> cells_;
};

std::string RightAligned(const std::string& text, int width) {
  // Text already as wide as the column or wider comes back whole, not cut.
  return text.size() >= static_cast<std::size_t>(width)
             ? text
             : std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

class Renderer {
 public:
  // n_ is at least 1 because ColumnOf divides by it. The chart is held by reference and must
  // outlive the renderer, which serves one Render call: a second would append to the same lines_.
  Renderer(const ChartData& chart, bool unicode)
      : chart_(chart), g_(unicode ? kUnicode : kAscii), n_(std::max(1, chart.term_months)) {}

  std::string Render() {
    BalanceArea();
    TimeAxis();
    PayoffMarks();
    lines_.emplace_back();
    Bars();
    TimeAxis();
    std::string text;
    for (const Line& line : lines_) text += line.Text();
    return text;
  }

 private:
  // The month shown at plot column c: month 0 at the left, month n at the right.
  int MonthAt(int c) const {
    // The divisor is 70, one less than the 71 columns, so that both ends are hit exactly. With 360
    // months, column 35 shows month 180 and column 70 month 360.
    return static_cast<int>(std::lround(static_cast<double>(c) * n_ / (kPlotWidth - 1)));
  }
  // The inverse of MonthAt, but as a column of the whole line: month 180 of 360 lands on 9 + 35 =
  // 44, month 360 on 79, the last cell.
  int ColumnOf(int months) const {
    return kPlotLeft +
           static_cast<int>(std::lround(static_cast<double>(months) * (kPlotWidth - 1) / n_));
  }
  // Months past the end of a series count as a balance of 0, so a series shorter than the term can
  // be read at every column.
  static double BalanceAt(const BalanceSeries& series, int m) {
    return m < static_cast<int>(series.balance.size()) ? series.balance[static_cast<std::size_t>(m)]
                                                       : 0.0;
  }

  void Legend(std::string_view title, std::string_view first_glyph, std::string_view first,
              std::string_view second_glyph, std::string_view second) {
    Line line;
    line.Write(0, title);
    // The legend ends at the right edge, so its width is needed first: 2 for a glyph and its
    // blank, and 2 more between entries. "interest" and "principal" take 2 + 8 + 2 + 2 + 9 = 23
    // cells and start at column 57.
    std::size_t width = 2 + first.size();
    if (!second.empty()) width += 2 + 2 + second.size();
    int c = kTextChartColumns - static_cast<int>(width);
    line.Put(c, first_glyph);
    line.Write(c + 2, first);
    if (!second.empty()) {
      c += 2 + static_cast<int>(first.size()) + 2;
      line.Put(c, second_glyph);
      line.Write(c + 2, second);
    }
    lines_.push_back(line);
  }

  // Rows of a plot of `rows` rows over 0..top, the money labelled every `every`
  // rows; `cell(c, low)` gives the glyph of column c for the band whose middle
  // value is `low`.
  template <typename Cell>
  void Plot(int rows, int every, double top, Cell cell) {
    for (int r = 0; r < rows; ++r) {
      Line line;
      const int from_bottom = rows - r;  // the row's top edge in rows above 0
      if (from_bottom % every == 0) {
        line.Write(0, RightAligned(MoneyLabel(top * from_bottom / rows, true), kLabelWidth));
        line.Put(kAxisColumn, g_.axis_tick);
      } else {
        line.Put(kAxisColumn, g_.axis);
      }
      // A cell is filled when the value reaches the middle of its band, which rounds to the
      // nearest row. With a top of 240,000 over 12 rows the lowest band is 0 to 20,000 and fills
      // from 10,000 on.
      const double middle = top * (from_bottom - 0.5) / rows;
      for (int c = 0; c < kPlotWidth; ++c) line.Put(kPlotLeft + c, cell(c, middle));
      lines_.push_back(line);
    }
  }

  void BalanceArea() {
    if (chart_.accelerated) {
      Legend("Balance", g_.front, chart_.accelerated_name, g_.back, chart_.regular_name);
    } else {
      Legend("Balance", g_.back, chart_.regular_name, "", "");
    }
    const double top = RoundTop(chart_.loan_amount);
    Plot(kBalanceRows, 3, top, [&](int c, double middle) -> std::string_view {
      const int m = MonthAt(c);
      // The accelerated balance is tested first so that it covers the regular one, which shows
      // only in the bands above it.
      if (chart_.accelerated && BalanceAt(*chart_.accelerated, m) >= middle) return g_.front;
      if (BalanceAt(chart_.regular, m) >= middle) return g_.back;
      return " ";
    });
  }

  void TimeAxis() {
    // A gap of 6 columns holds a four-digit year and two blanks. Over 360 months a year is 70 / 30
    // = 2.33 columns wide, so steps of 1 and 2 years are too narrow and every fifth year is
    // labelled.
    const std::vector<YearTick> ticks =
        YearTicks(chart_, static_cast<double>(kPlotWidth - 1) / n_, 6);
    Line axis;
    axis.Write(0, RightAligned("0", kLabelWidth));
    axis.Put(kAxisColumn, g_.origin);
    for (int c = kPlotLeft; c < kTextChartColumns; ++c) axis.Put(c, g_.rule);
    Line labels;
    for (const YearTick& tick : ticks) {
      if (!tick.labelled) continue;
      const int c = ColumnOf(tick.months);
      const std::string text = std::to_string(tick.label);
      if (c + static_cast<int>(text.size()) > kTextChartColumns) continue;
      // A label that would pass the right edge or touch an earlier one is dropped, and its tick
      // with it, since the tick is set only after both tests.
      if (!labels.Free(c - 1, c + static_cast<int>(text.size()) + 1)) continue;
      if (c > kPlotLeft) axis.Put(c, g_.rule_tick);
      labels.Write(c, text);
    }
    if (!chart_.has_start) labels.Write(0, "  years");
    lines_.push_back(axis);
    lines_.push_back(labels);
  }

  // One line a schedule: the marker under its payoff month and the date.
  void PayoffMarks() {
    if (chart_.accelerated) PayoffMark(*chart_.accelerated, chart_.accelerated_name);
    PayoffMark(chart_.regular, chart_.regular_name);
  }

  void PayoffMark(const BalanceSeries& series, std::string_view name) {
    const int m = series.payoff_month;
    std::string text = std::string(name);
    if (series.paid_off) {
      text += " paid off " + chart_.DateOf(m);
    } else {
      text += ": " + MoneyLabel(BalanceAt(series, m), false) + " left after " + chart_.DateOf(m);
    }
    const int c = ColumnOf(m);
    Line line;
    line.Put(c, g_.marker);
    // The text goes to the right of the marker if it fits, otherwise to the left with one blank
    // between: for a marker at 79, a text of 20 characters fills columns 58 to 77.
    if (c + 2 + static_cast<int>(text.size()) <= kTextChartColumns) {
      line.Write(c + 2, text);
    } else {
      line.Write(c - 1 - static_cast<int>(text.size()), text);
    }
    lines_.push_back(line);
  }

  const YearBar* BarAt(int c) const {
    // Column 0 is month 0, before any payment, so it borrows the year of payment 1. Without a
    // start date payments 1 to 12 are year 1 and payment 13 opens year 2.
    const int p = std::max(1, MonthAt(c));
    const int year = chart_.has_start ? chart_.YearOf(p) : (p - 1) / 12 + 1;
    for (const YearBar& bar : chart_.years) {
      if (bar.year == year) return &bar;
    }
    return nullptr;
  }

  void Bars() {
    Legend(chart_.accelerated ? "Paid per year with the extras" : "Paid per year", g_.front,
           "interest", g_.principal, "principal");
    double highest = 0;
    for (const YearBar& bar : chart_.years)
      highest = std::max(highest, bar.interest + bar.principal);
    // RoundTop gives 1 when nothing was paid, so the scale never has a top of 0.
    const double top = RoundTop(highest);
    Plot(kBarRows, 4, top, [&](int c, double middle) -> std::string_view {
      const YearBar* bar = BarAt(c);
      if (bar == nullptr || bar->interest + bar->principal < middle) return " ";
      // Interest stands at the foot and principal on top of it. For 9,000 and 3,000 under a top of
      // 12,000, the 8 bands are 1,500 high: the six with middles up to 8,250 show interest, the
      // two above principal.
      return bar->interest >= middle ? g_.front : g_.principal;
    });
  }

  const ChartData& chart_;
  const Glyphs& g_;
  const int n_;
  std::vector<Line> lines_;
};

}  // namespace

std::string TextChart(const ChartData& chart, bool unicode) {
  return Renderer(chart, unicode).Render();
}

}  // namespace morvale
