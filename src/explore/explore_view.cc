/*
 * Draws the explore screen into a grid of character cells, from the model's current choice, its
 * pins and its chart. DrawExplore asks LayoutOf for the rows, blanks the screen above the key row
 * and then lets one helper per part write its own cells. The helpers share nothing but the layout,
 * model and look passed to them, and a later one overwrites what an earlier one put in the same
 * cell. The layout is worked out anew on each draw from the screen's size and the summary's
 * length, so code that turns a screen position back into a month must use the same LayoutOf,
 * ChartColumns and LastMonthOfColumn. Rows and columns count from 1.
 */
#include "explore/explore_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

#include "console/primitives.h"
#include "explore/explore_keys.h"
#include "export/formats.h"
#include "export/summary_text.h"

namespace morvale {
namespace {

constexpr uint8_t kAxis = 0xC4;        // ─
constexpr uint8_t kPayoffMark = 0x1E;  // ▲

// Writes text from a column on, cut at the screen's edge.
void PutText(Screen& screen, int row, int col, std::string_view text, int attr) {
  for (char c : text) {
    if (col > screen.Cols()) return;
    // Characters left of column 1 are skipped but still advance the column, so a text that starts
    // off the screen keeps its place. The cast gives bytes from 0x80 up their glyph number even
    // where char is signed.
    if (col >= 1) screen.Put(row, col, static_cast<uint8_t>(c), attr);
    ++col;
  }
}

void ClearRow(Screen& screen, int row, int attr) {
  for (int col = 1; col <= screen.Cols(); ++col) screen.Put(row, col, ' ', attr);
}

// The words of a text in lines of at most `width` characters (a longer word is cut).
std::vector<std::string> WrapWords(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    // Without another space find gives npos, and min turns that into the end of the text; the step
    // to end + 1 then ends the loop.
    const std::size_t end = std::min(text.find(' ', at), text.size());
    const std::string_view word = text.substr(at, std::min(end - at, width));
    // The 1 is the space before the word. At width 10, "Ins pins" (8) and "this" (4) would need
    // 13, so "this" starts a new line.
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
    at = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// A longer text comes back whole, not cut: in PinLine it pushes the columns after it to the right.
std::string RightAligned(std::string_view text, std::size_t width) {
  std::string out(text);
  if (out.size() < width) out.insert(0, width - out.size(), ' ');
  return out;
}
std::string LeftAligned(std::string_view text, std::size_t width) {
  std::string out(text);
  // The max keeps resize from cutting a text that is already wider than the column.
  out.resize(std::max(out.size(), width), ' ');
  return out;
}

std::string DateText(const TableRequest& request, int payment) {
  return MonthYearText(PaymentMonth(request, payment));
}

void DrawSummary(Screen& screen, const ExploreLayout& layout, const ExploreModel& model,
                 const ExploreLook& look) {
  const std::string text = SummaryText(model.current().summary);
  int row = 1;
  // Stops at the choice row even if the text has more lines, so the summary cannot run into the
  // choice.
  for (std::size_t at = 0; at < text.size() && row < layout.choice_row; ++row) {
    const std::size_t end = text.find('\n', at);
    // On a last line without a newline, end is npos and the count is huge, which substr takes as
    // the rest of the text.
    PutText(screen, row, 1, std::string_view(text).substr(at, end - at), look.body);
    at = end == std::string::npos ? text.size() : end + 1;
  }
}

void DrawChoice(Screen& screen, const ExploreLayout& layout, const ExploreModel& model,
                const ExploreLook& look, const ExploreOverlay& overlay) {
  const ExploreChoice& choice = model.current().choice;
  const int row = layout.choice_row;
  // The extra is paid with every payment: every month, or every two weeks.
  PutText(screen, row, 1, choice.every_two_weeks ? "Extra/2 weeks [" : "Extra a month [",
          look.body);
  // Typed text stands at the left so that it grows to the right under the user's fingers; a taken
  // amount stands at the right like other figures. Both captions above are 15 characters long, so
  // the field follows directly at column 16, the bracket at 25 and the lump at 28.
  const std::string field = overlay.typed
                                ? LeftAligned(*overlay.typed, kExtraFieldWidth)
                                : RightAligned(CentsText(choice.extra_cents), kExtraFieldWidth);
  PutText(screen, row, kExtraFieldLeft, field, look.emphasis);
  PutText(screen, row, kExtraFieldLeft + kExtraFieldWidth, "]", look.body);
  std::string lump = choice.lump ? "Lump " + CentsText(choice.lump->cents) + " in " +
                                       DateText(model.base(), choice.lump->payment)
                                 : std::string("No lump");
  if (choice.recast) lump += ", then recast";
  PutText(screen, row, kExtraFieldLeft + kExtraFieldWidth + 3, lump, look.body);
}

// One line of the pins' table: the choice and what it gives, in fixed columns.
std::string PinLine(std::string_view index, std::string_view extra, std::string_view lump,
                    std::string_view payments, std::string_view paid_off, std::string_view interest,
                    std::string_view saved, std::string_view per) {
  // The widths add up to 77, which fits the narrowest screen of 80 columns. The heading goes
  // through here too, so changing a width moves headings and figures together.
  return LeftAligned(index, 2) + RightAligned(extra, 9) + "  " + LeftAligned(lump, 18) +
         RightAligned(payments, 5) + "  " + LeftAligned(paid_off, 7) + RightAligned(interest, 12) +
         RightAligned(saved, 11) + RightAligned(per, 9);
}

constexpr std::string_view kPinHint =
    "Ins pins this choice to set it beside others (up to 4); Del drops one.";

// What a pin's line or column shows.
struct PinTexts {
  // Both ways of showing the pins take their strings from here, so a figure reads the same in a
  // line and in a column.
  std::string extra, lump, lump_month, payments, paid_off, interest, saved, per;
};

PinTexts TextsOf(const TableRequest& base, const ExploreFigures& pin) {
  const LoanSummary& s = pin.summary;
  // The schedule with extras if the choice has one, else the regular one, so a pin without extras
  // still shows its payments and interest.
  const ScheduleSummary& paid = s.accelerated ? *s.accelerated : s.regular;
  PinTexts t;
  t.extra = CentsText(pin.choice.extra_cents);
  t.lump = pin.choice.lump ? CentsText(pin.choice.lump->cents) : "-";
  t.lump_month = pin.choice.lump ? DateText(base, pin.choice.lump->payment) : "-";
  t.payments = std::to_string(paid.payments);
  t.paid_off = paid.last_date ? MonthYearText(*paid.last_date) : "";
  t.interest = GroupedMoney(paid.interest);
  // Without a saving the figure is 0, while the ratio below shows "-", as there is then nothing to
  // divide.
  t.saved = GroupedMoney(s.interest_saved.value_or(0));
  t.per = s.saved_per_extra ? GroupedMoney(*s.saved_per_extra) : "-";
  return t;
}

// Under the choice: a heading and a line a pin.
void DrawPinLines(Screen& screen, const ExploreLayout& layout, const ExploreModel& model,
                  const ExploreLook& look) {
  const std::vector<ExploreFigures>& pins = model.pins();
  if (pins.empty()) {
    PutText(screen, layout.pins_row, 1, kPinHint, look.body);
    return;
  }
  PutText(screen, layout.pins_row, 1,
          PinLine("", "extra", "lump", "pays", "paid off", "interest", "saved", "per 1.00"),
          look.emphasis);
  // A long summary can leave fewer lines than there are pins. The pins beyond them stay in the
  // model and are only not drawn.
  const std::size_t shown = std::min(pins.size(), static_cast<std::size_t>(layout.pin_lines));
  for (std::size_t i = 0; i < shown; ++i) {
    const PinTexts t = TextsOf(model.base(), pins[i]);
    const std::string lump = pins[i].choice.lump ? t.lump + " " + t.lump_month : t.lump;
    // w or r after the number: paid every two weeks, or recast after the lump.
    const ExploreChoice& choice = pins[i].choice;
    // When a choice is both, the w wins and the r is not shown; DrawPinColumns names its pins in
    // the same order of preference.
    const std::string name = std::to_string(i + 1) + (choice.every_two_weeks ? "w"
                                                      : choice.recast        ? "r"
                                                                             : "");
    PutText(screen, layout.pins_row + 1 + static_cast<int>(i), 1,
            PinLine(name, t.extra, lump, t.payments, t.paid_off, t.interest, t.saved, t.per),
            look.body);
  }
}

// Beside the summary: a column of labels and a column a pin, one figure a row.
void DrawPinColumns(Screen& screen, const ExploreLayout& layout, const ExploreModel& model,
                    const ExploreLook& look) {
  const std::vector<ExploreFigures>& pins = model.pins();
  const int left = kPinsBesideLeft;
  if (pins.empty()) {
    // The columns from the pins' left edge to the screen's edge. At 147 columns that is 147 - 83 +
    // 1 = 65, so the hint of 70 characters wraps to a second line.
    const auto width = static_cast<std::size_t>(screen.Cols() - left + 1);
    int row = layout.pins_row;
    for (const std::string& line : WrapWords(kPinHint, width)) {
      PutText(screen, row++, left, line, look.body);
    }
    return;
  }
  using Field = std::string PinTexts::*;
  // One table gives both the labels and the figures, so a row cannot get another row's label. With
  // the heading on row 1 the eight entries end on row 9; one more would reach the row of the
  // choice under a summary of nine rows.
  static constexpr std::pair<std::string_view, Field> kRows[] = {
      {"extra", &PinTexts::extra},        {"lump", &PinTexts::lump},
      {"lump in", &PinTexts::lump_month}, {"payments", &PinTexts::payments},
      {"paid off", &PinTexts::paid_off},  {"interest", &PinTexts::interest},
      {"saved", &PinTexts::saved},        {"per 1.00", &PinTexts::per},
  };
  for (std::size_t k = 0; k < std::size(kRows); ++k) {
    PutText(screen, layout.pins_row + 1 + static_cast<int>(k), left, kRows[k].first, look.body);
  }
  for (std::size_t i = 0; i < pins.size(); ++i) {
    // Pins start at columns 92, 106, 120 and 134, and the fourth ends at 147, which is
    // kPinsBesideCols.
    const int col = left + kPinLabelWidth + kPinColumnWidth * static_cast<int>(i);
    const ExploreChoice& choice = pins[i].choice;
    const std::string name = "pin " + std::to_string(i + 1) +
                             (choice.every_two_weeks ? " 2wk"
                              : choice.recast        ? " recast"
                                                     : "");
    PutText(screen, layout.pins_row, col, RightAligned(name, kPinColumnWidth), look.emphasis);
    const PinTexts t = TextsOf(model.base(), pins[i]);
    for (std::size_t k = 0; k < std::size(kRows); ++k) {
      PutText(screen, layout.pins_row + 1 + static_cast<int>(k), col,
              RightAligned(t.*kRows[k].second, kPinColumnWidth), look.body);
    }
  }
}

// Halves of a cell, 0 to 2, of a bar `halves` high whose cell `from_top` (0 is the
// top one) lies in a stack of `rows` cells.
int CellHalves(int halves, int from_top, int rows) {
  // Takes off two halves for each cell below this one. A bar of 5 halves in 4 rows gives, from the
  // bottom up, 5, 3, 1 and -1, clamped to 2, 2, 1 and 0: two full cells, a half and an empty one.
  return std::clamp(halves - (rows - 1 - from_top) * 2, 0, 2);
}

int Halves(double value, double full, int rows) {
  // Also keeps a zero `full` out of the division below, as when there are no years to draw.
  if (value <= 0 || full <= 0) return 0;
  // Rounds up and gives at least one half, so a small balance is still seen: 150,000 of 200,000 in
  // 4 rows is 6 halves, and 1.00 is one. The clamp needs at least one row, which ExploreLayout::Of
  // keeps for both the chart and the bars.
  return std::clamp(static_cast<int>(std::ceil(value / full * rows * 2)), 1, rows * 2);
}

double BalanceAt(const BalanceSeries& series, int month) {
  const auto m = static_cast<std::size_t>(month);
  // Beyond the end of a series the balance is 0. The series with extras may be the shorter one,
  // yet it is read over all the months of the regular one.
  return m < series.balance.size() ? series.balance[m] : 0.0;
}

void DrawChart(Screen& screen, const ExploreLayout& layout, const ExploreModel& model,
               const ExploreLook& look) {
  const ChartData& chart = model.chart();
  // The regular payoff sets the scale for both series, so the axis stays put while the extra
  // changes and only the blocks in front move.
  const int months = chart.regular.payoff_month;
  const int columns = layout.ChartColumns(months);
  const int rows = layout.chart_rows;
  PutText(screen, layout.chart_top, 1,
          RightAligned(MoneyLabel(chart.loan_amount, true), kChartLeft - 1), look.body);
  PutText(screen, layout.axis_row, 1, RightAligned("0 ", kChartLeft - 1), look.body);
  for (int c = 1; c <= columns; ++c) {
    // A column shows the balance at the start of its months: it is drawn while the
    // loan is not yet paid off, up to the column that holds the payoff month.
    const int first = (c - 1) * months / columns;
    // The month read is the last one of the column before. With 360 months in 72 columns, column 2
    // reads index 5, the balance left after the five months of column 1.
    const int regular = Halves(BalanceAt(chart.regular, first), chart.loan_amount, rows);
    const int extras = chart.accelerated
                           ? Halves(BalanceAt(*chart.accelerated, first), chart.loan_amount, rows)
                           : 0;
    for (int r = 0; r < rows; ++r) {
      const int with = CellHalves(extras, r, rows);
      const int without = CellHalves(regular, r, rows);
      uint8_t glyph = ' ';
      int attr = look.body;
      // A cell holds one glyph, so the blocks with extras win it even when they fill only half;
      // the shade shows just in the cells above them.
      if (with > 0) {
        glyph = with == 2 ? kWithExtrasFull : kWithExtrasHalf;
        attr = look.accelerated;
      } else if (without > 0) {
        glyph = without == 2 ? kRegularFull : kRegularHalf;
        attr = look.regular;
      }
      screen.Put(layout.chart_top + r, kChartLeft - 1 + c, glyph, attr);
    }
    screen.Put(layout.axis_row, kChartLeft - 1 + c, kAxis, look.body);
  }
  // The payoff months, and their dates under the axis (which may reach beyond a chart
  // of few months).
  const int width = layout.chart_width;
  // The labels are laid into one string and written in a single go; where two overlap, the one set
  // later is seen.
  std::string dates(static_cast<std::size_t>(width), ' ');
  const auto label = [&](int column, const std::string& text, bool right) {
    // `at` counts from 0 and `column` from 1. A right label ends in its column: 7 characters at
    // column 72 start at offset 65. The clamp then moves a label that would stick out at either
    // side back inside.
    int at = right ? column - static_cast<int>(text.size()) : column - 1;
    at = std::clamp(at, 0, std::max(width - static_cast<int>(text.size()), 0));
    dates.replace(static_cast<std::size_t>(at), text.size(), text);
  };
  label(1, chart.DateOf(1), false);
  const int end_column = ChartColumnOf(chart.regular.payoff_month, months, columns);
  screen.Put(layout.axis_row, kChartLeft - 1 + end_column, kPayoffMark, look.body);
  label(end_column, chart.DateOf(chart.regular.payoff_month), true);
  if (chart.accelerated) {
    const int column = ChartColumnOf(chart.accelerated->payoff_month, months, columns);
    // Drawn after the regular mark, so this one shows when both payoffs fall in the same column.
    screen.Put(layout.axis_row, kChartLeft - 1 + column, kPayoffMark, look.accelerated);
    const std::string text = chart.DateOf(chart.accelerated->payoff_month);
    // Beside the first date and the end date, where it does not cover them.
    if (column > 9 && column < end_column - 8) label(column - 3, text, false);
  }
  PutText(screen, layout.date_row, kChartLeft, dates, look.body);
}

void DrawBars(Screen& screen, const ExploreLayout& layout, const ExploreModel& model,
              const ExploreLook& look) {
  const std::vector<YearBar>& years = model.chart().years;
  const int rows = layout.bar_rows;
  const int bottom = layout.bars_top + rows - 1;
  // A bar of one row (under a long summary) leaves the row above to the dates.
  if (rows > 1) PutText(screen, bottom - 1, 1, "Per year", look.body);
  PutText(screen, bottom, 1, "int prin", look.body);
  // Interest and principal share one scale, the largest figure of any year, so that heights
  // compare within a year and between years.
  double full = 0;
  for (const YearBar& y : years) full = std::max({full, y.interest, y.principal});
  // A year's two bars share what the chart's width gives each calendar year the loan
  // spans without extras, a column each at the least (the years that do not fit then
  // are left out): the bars keep their width while the extra changes.
  const int months = model.chart().regular.payoff_month;
  const int first_year =
      years.empty() ? 12 : years.front().last_month - years.front().first_month + 1;
  // The first year may be a partial one, and the rest is rounded up to whole years. For 360 months
  // with 3 in the first year: 1 + (357 + 11) / 12 = 31 calendar years.
  const int span = 1 + std::max(0, months - first_year + 11) / 12;
  // At 72 columns, 31 years give 72 / 31 / 2 = 1 column a bar and 15 years give 2.
  const int bar_width = std::max(1, layout.chart_width / span / 2);
  for (std::size_t i = 0; i < years.size(); ++i) {
    const int col = kChartLeft + 2 * bar_width * static_cast<int>(i);
    // Stops before a year whose pair would not fit whole, so no interest bar stands without its
    // principal. On 80 columns with bars of one column there is room for 36 years.
    if (col + 2 * bar_width - 1 > screen.Cols()) break;
    const int halves[2] = {Halves(years[i].interest, full, rows),
                           Halves(years[i].principal, full, rows)};
    const int attrs[2] = {look.regular, look.accelerated};
    for (int k = 0; k < 2; ++k) {
      for (int r = 0; r < rows; ++r) {
        const int h = CellHalves(halves[k], r, rows);
        // Empty cells are left as they are and rely on DrawExplore having blanked the rows.
        if (h == 0) continue;
        for (int w = 0; w < bar_width; ++w) {
          screen.Put(layout.bars_top + r, col + k * bar_width + w,
                     h == 2 ? kWithExtrasFull : kWithExtrasHalf, attrs[k]);
        }
      }
    }
  }
}

void DrawKeyLine(Screen& screen, const ExploreLayout& layout, const ExploreLook& look) {
  std::string line;
  for (const ExploreKey& key : ExploreKeys()) {
    // A key without a label works on this row as if it were absent; DrawExploreKeys chooses by the
    // help text instead, so a key can be in one list and not in the other.
    if (key.label.empty()) continue;
    if (!line.empty()) line += ' ';
    line += key.label;
  }
  ClearRow(screen, layout.key_row, look.keys);
  PutText(screen, layout.key_row, 1, line, look.keys);
}

}  // namespace

ScreenSize ExploreScreenSize(ScreenSize window) {
  return {std::clamp(window.rows, kScreenRows, kMaxScreenRows),
          std::clamp(window.cols, kScreenCols, kMaxScreenCols)};
}

ExploreLayout ExploreLayout::Of(ScreenSize size, int summary_rows) {
  ExploreLayout layout;
  // Clamped here too, so a raw window size and a screen size give the same layout.
  layout.size = ExploreScreenSize(size);
  // The members' default values are the 80x25 layout; what follows is worked out as a difference
  // from them.
  const ExploreLayout small;  // 80x25
  // A summary of fewer than nine rows counts as nine; one of 11 puts the choice on row 12.
  layout.choice_row = kChoiceRow + std::max(summary_rows, kSummaryRows) - kSummaryRows;
  layout.pins_beside = layout.size.cols >= kPinsBesideCols;
  if (layout.pins_beside) {
    layout.pins_row = 1;
    // One blank row stays between the choice and the chart.
    layout.chart_top = layout.choice_row + 2;
  } else {
    layout.pins_row = layout.choice_row + 1;
    layout.chart_top = layout.pins_row + 1 + small.pin_lines;
  }
  // The rows beyond 80x25's, and those the pins leave: a quarter to the bars, the rest
  // to the chart. Rows a longer summary takes come from the chart.
  const int more = layout.size.rows - kScreenRows + (small.chart_top - layout.chart_top);
  // A shortage is not shared: with `more` below 0 the bars keep their rows here and the chart
  // pays. At 80 columns and 33 rows with a plain summary `more` is 8, so the bars get 2 (now 4)
  // and the chart 6 (now 10).
  const int to_bars = std::max(more, 0) / 4;
  layout.bar_rows = small.bar_rows + to_bars;
  layout.chart_rows = small.chart_rows + more - to_bars;
  // A summary too long for that: the chart keeps a row, the bars one, and the lines of
  // the pinned choices give up the rest.
  int lacking = std::max(1 - layout.chart_rows, 0);
  // For example, 80x25 with a summary of 15 rows: the chart comes out at -2, so 3 rows are
  // lacking. The chart is set to 1, the bars give one, and the pins' lines give the other 2.
  layout.chart_rows = std::max(layout.chart_rows, 1);
  const int from_bars = std::min(lacking, layout.bar_rows - 1);
  layout.bar_rows -= from_bars;
  lacking -= from_bars;
  if (!layout.pins_beside) {
    layout.pin_lines = std::max(small.pin_lines - lacking, 0);
    // The chart moves up by the lines the pins gave up; without this the key row would fall below
    // the screen.
    layout.chart_top -= small.pin_lines - layout.pin_lines;
  }
  // From here each part stands directly under the one before, so a change to one height moves all
  // that follow.
  layout.axis_row = layout.chart_top + layout.chart_rows;
  layout.date_row = layout.axis_row + 1;
  layout.bars_top = layout.date_row + 1;
  layout.message_row = layout.bars_top + layout.bar_rows;
  layout.key_row = layout.message_row + 1;
  layout.chart_width = layout.size.cols - kChartLeft + 1;
  return layout;
}

int SummaryRows(const ExploreModel& model) {
  const std::string text = SummaryText(model.current().summary);
  const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  // Insurance is asked of the base loan and not of the current lines, because extras can change
  // the summary's text from one choice to the next.
  return std::max(kSummaryRows + (model.base().insurance.Active() ? 2 : 0), lines);
}

ExploreLayout LayoutOf(ScreenSize size, const ExploreModel& model) {
  return ExploreLayout::Of(size, SummaryRows(model));
}

// At least 1 even for no months, as DrawChart divides by the number of columns.
int ExploreLayout::ChartColumns(int months) const { return std::clamp(months, 1, chart_width); }

int ChartColumnOf(int month, int months, int columns) {
  if (months <= 0 || columns <= 0) return 1;
  // Rounds up, as months count from 1: with 360 months in 72 columns, month 5 is in column 1 and
  // month 6 in column 2. The last month falls in the last column.
  const int column = (month * columns + months - 1) / months;
  return std::clamp(column, 1, columns);
}

int LastMonthOfColumn(int column, int months, int columns) {
  if (columns <= 0) return 1;
  // Rounds down, the counterpart of ChartColumnOf: column 2 of 72 for 360 months ends with month
  // 10, and month 11 is in column 3. Change the two together.
  return std::clamp(column * months / columns, 1, std::max(months, 1));
}

ExploreLook ExploreLook::Of(const ColorScheme& scheme, bool mono) {
  const auto attr = [&scheme](int n) { return static_cast<uint8_t>(scheme.Attribute(n)); };
  if (mono) {
    // The values fill the members by position: body, emphasis, keys, message, regular,
    // accelerated. All have one type, so reordering the struct would swap colours without a
    // compile error.
    return ExploreLook{attr(7), attr(5), attr(1), attr(1), attr(7), attr(5)};
  }
  return ExploreLook{attr(5), attr(7), attr(1), attr(4), attr(5), attr(7)};
}

void DrawExplore(Screen& screen, const ExploreModel& model, const ExploreLook& look,
                 const ExploreOverlay& overlay) {
  const ExploreLayout layout = LayoutOf(screen.Size(), model);
  // Needed on every draw, because the parts write only their own text and bars and would leave
  // remains of a longer lump or a higher bar. The key row is cleared by DrawKeyLine in its own
  // colour.
  for (int row = 1; row < layout.key_row; ++row) ClearRow(screen, row, look.body);
  DrawSummary(screen, layout, model, look);
  DrawChoice(screen, layout, model, look, overlay);
  if (layout.pins_beside) {
    DrawPinColumns(screen, layout, model, look);
  } else {
    DrawPinLines(screen, layout, model, look);
  }
  DrawChart(screen, layout, model, look);
  DrawBars(screen, layout, model, look);
  // Without a message the row keeps the body's colour from the clearing above, so no empty strip
  // shows.
  if (!overlay.message.empty()) {
    ClearRow(screen, layout.message_row, look.message);
    PutText(screen, layout.message_row, 1, overlay.message, look.message);
  }
  DrawKeyLine(screen, layout, look);
}

void DrawExploreKeys(Screen& screen, const ExploreLook& look) {
  std::vector<std::string> lines;
  for (const ExploreKey& key : ExploreKeys()) {
    if (!key.help.empty()) lines.emplace_back(key.help);
  }
  lines.emplace_back("0-9 and .: type the monthly extra, Enter takes it, Esc undoes it");
  lines.emplace_back("Mouse: a click on the chart shows that month's balances;");
  lines.emplace_back("       the wheel changes the extra by 10.00");
  lines.emplace_back("");
  lines.emplace_back("Any key closes this list.");
  // Where it stands on the 80x25 screen, and as far from the middle on a larger one.
  const int top = 3 + (screen.Rows() - kScreenRows) / 2;
  // At 80 columns the box runs from 6 to 75, five columns from either edge; at 120 it runs from 26
  // to 95, with 25 on both sides.
  const int left = 6 + (screen.Cols() - kScreenCols) / 2;
  const int right = left + kScreenCols - 11;
  // A row for each line and one more for the lower edge, so the box grows with the list of keys.
  const int bottom = top + static_cast<int>(lines.size()) + 1;
  for (int row = top; row <= bottom; ++row) {
    for (int col = left; col <= right; ++col) screen.Put(row, col, ' ', look.keys);
  }
  DrawBox(screen, top, left, bottom, right, kBoxSingle, look.keys);
  // Written after the box, since it replaces part of the upper edge.
  PutText(screen, top, left + 2, " Keys of explore ", look.keys);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    PutText(screen, top + 1 + static_cast<int>(i), left + 2, lines[i], look.keys);
  }
}

}  // namespace morvale
