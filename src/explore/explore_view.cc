#include "explore/explore_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>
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
    if (col > kScreenCols) return;
    if (col >= 1) screen.Put(row, col, static_cast<uint8_t>(c), attr);
    ++col;
  }
}

void ClearRow(Screen& screen, int row, int attr) {
  for (int col = 1; col <= kScreenCols; ++col) screen.Put(row, col, ' ', attr);
}

std::string RightAligned(std::string_view text, std::size_t width) {
  std::string out(text);
  if (out.size() < width) out.insert(0, width - out.size(), ' ');
  return out;
}
std::string LeftAligned(std::string_view text, std::size_t width) {
  std::string out(text);
  out.resize(std::max(out.size(), width), ' ');
  return out;
}

std::string DateText(const TableRequest& request, int payment) {
  return MonthYearText(PaymentMonth(request, payment));
}

std::string LumpText(const TableRequest& request, const ExploreChoice& choice) {
  if (!choice.lump) return "-";
  return CentsText(choice.lump->cents) + " " + DateText(request, choice.lump->payment);
}

void DrawSummary(Screen& screen, const ExploreModel& model, const ExploreLook& look) {
  const std::string text = SummaryText(model.current().summary);
  int row = 1;
  for (std::size_t at = 0; at < text.size() && row < kChoiceRow; ++row) {
    const std::size_t end = text.find('\n', at);
    PutText(screen, row, 1, std::string_view(text).substr(at, end - at), look.body);
    at = end == std::string::npos ? text.size() : end + 1;
  }
}

void DrawChoice(Screen& screen, const ExploreModel& model, const ExploreLook& look,
                const ExploreOverlay& overlay) {
  const ExploreChoice& choice = model.current().choice;
  PutText(screen, kChoiceRow, 1, "Extra a month [", look.body);
  const std::string field = overlay.typed
                                ? LeftAligned(*overlay.typed, kExtraFieldWidth)
                                : RightAligned(CentsText(choice.extra_cents), kExtraFieldWidth);
  PutText(screen, kChoiceRow, kExtraFieldLeft, field, look.emphasis);
  PutText(screen, kChoiceRow, kExtraFieldLeft + kExtraFieldWidth, "]", look.body);
  const std::string lump = choice.lump ? "Lump " + CentsText(choice.lump->cents) + " in " +
                                             DateText(model.base(), choice.lump->payment)
                                       : std::string("No lump");
  PutText(screen, kChoiceRow, kExtraFieldLeft + kExtraFieldWidth + 3, lump, look.body);
}

// One line of the pins' table: the choice and what it gives, in fixed columns.
std::string PinLine(std::string_view index, std::string_view extra, std::string_view lump,
                    std::string_view payments, std::string_view paid_off, std::string_view interest,
                    std::string_view saved, std::string_view per) {
  return LeftAligned(index, 2) + RightAligned(extra, 9) + "  " + LeftAligned(lump, 18) +
         RightAligned(payments, 5) + "  " + LeftAligned(paid_off, 7) + RightAligned(interest, 12) +
         RightAligned(saved, 11) + RightAligned(per, 9);
}

void DrawPins(Screen& screen, const ExploreModel& model, const ExploreLook& look) {
  const std::vector<ExploreFigures>& pins = model.pins();
  if (pins.empty()) {
    PutText(screen, kPinsRow, 1,
            "Ins pins this choice to set it beside others (up to 4); Del drops one.", look.body);
    return;
  }
  PutText(screen, kPinsRow, 1,
          PinLine("", "extra", "lump", "pays", "paid off", "interest", "saved", "per 1.00"),
          look.emphasis);
  for (std::size_t i = 0; i < pins.size(); ++i) {
    const ExploreFigures& pin = pins[i];
    const LoanSummary& s = pin.summary;
    const ScheduleSummary& paid = s.accelerated ? *s.accelerated : s.regular;
    const std::string per = s.saved_per_extra ? GroupedMoney(*s.saved_per_extra) : "-";
    PutText(screen, kPinsRow + 1 + static_cast<int>(i), 1,
            PinLine(std::to_string(i + 1), CentsText(pin.choice.extra_cents),
                    LumpText(model.base(), pin.choice), std::to_string(paid.payments),
                    paid.last_date ? MonthYearText(*paid.last_date) : "",
                    GroupedMoney(paid.interest), GroupedMoney(s.interest_saved.value_or(0)), per),
            look.body);
  }
}

// Halves of a cell, 0 to 2, of a bar `halves` high whose cell `from_top` (0 is the
// top one) lies in a stack of `rows` cells.
int CellHalves(int halves, int from_top, int rows) {
  return std::clamp(halves - (rows - 1 - from_top) * 2, 0, 2);
}

int Halves(double value, double full, int rows) {
  if (value <= 0 || full <= 0) return 0;
  return std::clamp(static_cast<int>(std::ceil(value / full * rows * 2)), 1, rows * 2);
}

double BalanceAt(const BalanceSeries& series, int month) {
  const auto m = static_cast<std::size_t>(month);
  return m < series.balance.size() ? series.balance[m] : 0.0;
}

void DrawChart(Screen& screen, const ExploreModel& model, const ExploreLook& look) {
  const ChartData& chart = model.chart();
  const int months = chart.regular.payoff_month;
  PutText(screen, kChartTop, 1, RightAligned(MoneyLabel(chart.loan_amount, true), kChartLeft - 1),
          look.body);
  PutText(screen, kAxisRow, 1, RightAligned("0 ", kChartLeft - 1), look.body);
  for (int c = 1; c <= kChartColumns; ++c) {
    // A column shows the balance at the start of its months: it is drawn while the
    // loan is not yet paid off, up to the column that holds the payoff month.
    const int first = (c - 1) * months / kChartColumns;
    const int regular = Halves(BalanceAt(chart.regular, first), chart.loan_amount, kChartRows);
    const int extras = chart.accelerated ? Halves(BalanceAt(*chart.accelerated, first),
                                                  chart.loan_amount, kChartRows)
                                         : 0;
    for (int r = 0; r < kChartRows; ++r) {
      const int with = CellHalves(extras, r, kChartRows);
      const int without = CellHalves(regular, r, kChartRows);
      uint8_t glyph = ' ';
      int attr = look.body;
      if (with > 0) {
        glyph = with == 2 ? kWithExtrasFull : kWithExtrasHalf;
        attr = look.accelerated;
      } else if (without > 0) {
        glyph = without == 2 ? kRegularFull : kRegularHalf;
        attr = look.regular;
      }
      screen.Put(kChartTop + r, kChartLeft - 1 + c, glyph, attr);
    }
    screen.Put(kAxisRow, kChartLeft - 1 + c, kAxis, look.body);
  }
  // The payoff months, and their dates under the axis.
  std::string dates(kChartColumns, ' ');
  const auto label = [&](int column, const std::string& text, bool right) {
    int at = right ? column - static_cast<int>(text.size()) : column - 1;
    at = std::clamp(at, 0, kChartColumns - static_cast<int>(text.size()));
    dates.replace(static_cast<std::size_t>(at), text.size(), text);
  };
  label(1, chart.DateOf(1), false);
  const int end_column = ChartColumnOf(chart.regular.payoff_month, months);
  screen.Put(kAxisRow, kChartLeft - 1 + end_column, kPayoffMark, look.body);
  label(end_column, chart.DateOf(chart.regular.payoff_month), true);
  if (chart.accelerated) {
    const int column = ChartColumnOf(chart.accelerated->payoff_month, months);
    screen.Put(kAxisRow, kChartLeft - 1 + column, kPayoffMark, look.accelerated);
    const std::string text = chart.DateOf(chart.accelerated->payoff_month);
    // Beside the first date and the end date, where it does not cover them.
    if (column > 9 && column < end_column - 8) label(column - 3, text, false);
  }
  PutText(screen, kDateRow, kChartLeft, dates, look.body);
}

void DrawBars(Screen& screen, const ExploreModel& model, const ExploreLook& look) {
  const std::vector<YearBar>& years = model.chart().years;
  PutText(screen, kBarsTop, 1, "Per year", look.body);
  PutText(screen, kBarsTop + 1, 1, "int prin", look.body);
  double full = 0;
  for (const YearBar& y : years) full = std::max({full, y.interest, y.principal});
  for (std::size_t i = 0; i < years.size(); ++i) {
    const int col = kChartLeft + 2 * static_cast<int>(i);
    if (col + 1 > kScreenCols) break;
    const int halves[2] = {Halves(years[i].interest, full, kBarRows),
                           Halves(years[i].principal, full, kBarRows)};
    const int attrs[2] = {look.regular, look.accelerated};
    for (int k = 0; k < 2; ++k) {
      for (int r = 0; r < kBarRows; ++r) {
        const int h = CellHalves(halves[k], r, kBarRows);
        if (h == 0) continue;
        screen.Put(kBarsTop + r, col + k, h == 2 ? kWithExtrasFull : kWithExtrasHalf, attrs[k]);
      }
    }
  }
}

void DrawKeyLine(Screen& screen, const ExploreLook& look) {
  std::string line;
  for (const ExploreKey& key : ExploreKeys()) {
    if (key.label.empty()) continue;
    if (!line.empty()) line += ' ';
    line += key.label;
  }
  ClearRow(screen, kKeyRow, look.keys);
  PutText(screen, kKeyRow, 1, line, look.keys);
}

}  // namespace

int ChartColumnOf(int month, int months) {
  if (months <= 0) return 1;
  const int column = (month * kChartColumns + months - 1) / months;
  return std::clamp(column, 1, kChartColumns);
}

int LastMonthOfColumn(int column, int months) {
  return std::clamp(column * months / kChartColumns, 1, std::max(months, 1));
}

ExploreLook ExploreLook::Of(const ColorScheme& scheme, bool mono) {
  const auto attr = [&scheme](int n) { return static_cast<uint8_t>(scheme.Attribute(n)); };
  if (mono) {
    return ExploreLook{attr(7), attr(5), attr(1), attr(1), attr(7), attr(5)};
  }
  return ExploreLook{attr(5), attr(7), attr(1), attr(4), attr(5), attr(7)};
}

void DrawExplore(Screen& screen, const ExploreModel& model, const ExploreLook& look,
                 const ExploreOverlay& overlay) {
  for (int row = 1; row < kKeyRow; ++row) ClearRow(screen, row, look.body);
  DrawSummary(screen, model, look);
  DrawChoice(screen, model, look, overlay);
  DrawPins(screen, model, look);
  DrawChart(screen, model, look);
  DrawBars(screen, model, look);
  if (!overlay.message.empty()) {
    ClearRow(screen, kMessageRow, look.message);
    PutText(screen, kMessageRow, 1, overlay.message, look.message);
  }
  DrawKeyLine(screen, look);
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
  const int top = 3;
  const int left = 6;
  const int right = kScreenCols - 5;
  const int bottom = top + static_cast<int>(lines.size()) + 1;
  for (int row = top; row <= bottom; ++row) {
    for (int col = left; col <= right; ++col) screen.Put(row, col, ' ', look.keys);
  }
  DrawBox(screen, top, left, bottom, right, kBoxSingle, look.keys);
  PutText(screen, top, left + 2, " Keys of explore ", look.keys);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    PutText(screen, top + 1 + static_cast<int>(i), left + 2, lines[i], look.keys);
  }
}

}  // namespace morvale
