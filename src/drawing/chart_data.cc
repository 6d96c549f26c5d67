/*
 * Turns a table request into the numbers a chart plots. ChartDataOf runs the schedule functions
 * for the request's effective kind, cuts the rows at a last month and reduces them to balance
 * series and yearly sums. Schedule rows are read from index 1, which leaves slot 0 of a series for
 * the loan amount. The start fields are filled before the yearly sums are made, because the
 * grouping reads them.
 */
#include "drawing/chart_data.h"

#include <cmath>
#include <cstdio>

namespace morvale {
namespace {

// The balance of a schedule up to the month the table's listing ends with.
template <typename Rows>
BalanceSeries SeriesOf(double loan_amount, const Rows& rows, int last_month) {
  BalanceSeries series;
  series.balance.push_back(loan_amount);
  for (int m = 1; m <= last_month; ++m) {
    series.balance.push_back(rows[static_cast<std::size_t>(m)].end_balance);
  }
  series.payoff_month = last_month;
  // A remainder of half a cent or less counts as paid off: 0.004 does, 0.01 does not.
  series.paid_off = rows[static_cast<std::size_t>(last_month)].end_balance <= 0.005f;
  return series;
}

// A new bar opens whenever the year changes. With a start in November 2020, payments 1-2 form 2020
// and 3-14 form 2021; without a start, payments 1-12 form year 1.
template <typename Rows>
std::vector<YearBar> YearsOf(const ChartData& chart, const Rows& rows, int last_month) {
  std::vector<YearBar> years;
  for (int m = 1; m <= last_month; ++m) {
    const int year = chart.has_start ? chart.YearOf(m) : (m - 1) / 12 + 1;
    if (years.empty() || years.back().year != year) years.push_back(YearBar{year, m, m, 0, 0});
    years.back().last_month = m;
    const auto& row = rows[static_cast<std::size_t>(m)];
    years.back().interest += row.interest;
    years.back().principal += row.principal;
  }
  return years;
}

// The accelerated schedule's last month: its payoff, or the whole term.
int AcceleratedLastMonth(const ComparisonSchedule& schedule, int n) {
  // A payoff of 2 years 5 months gives 29; when both are zero the term n is used.
  const int paid = schedule.payoff.years * 12 + schedule.payoff.months;
  return paid > 0 ? paid : n;
}

}  // namespace

// Both count from a zero-based month: from 11/2020, payment 3 gives 10 + 2 = 12, so one year later
// and month 12 % 12 + 1 = 1, January 2021.
int ChartData::YearOf(int m) const { return start_year + (start_month - 1 + m - 1) / 12; }
int ChartData::MonthOf(int m) const { return (start_month - 1 + m - 1) % 12 + 1; }

std::string ChartData::DateOf(int m) const {
  char text[32];
  if (has_start) {
    std::snprintf(text, sizeof text, "%02d/%04d", MonthOf(m), YearOf(m));
  } else {
    std::snprintf(text, sizeof text, "at payment %d", m);
  }
  return text;
}

ChartData ChartDataOf(const TableRequest& request, bool has_start) {
  ChartData chart;
  chart.loan_amount = request.loan_amount;
  chart.term_months = request.term_months;
  chart.has_start = has_start;
  chart.start_month = request.start_month;
  chart.start_year = FourDigitYear(request.start_year);
  const int n = request.term_months;
  switch (EffectiveKind(request)) {
    case TableKind::ComparisonTable: {
      const ComparisonSchedule schedule = ComparisonScheduleOf(request);
      chart.regular = SeriesOf(chart.loan_amount, schedule.regular,
                               ComparisonLastMonth(schedule, DisplayBy::ByMonth));
      const int last = AcceleratedLastMonth(schedule, n);
      chart.accelerated = SeriesOf(chart.loan_amount, schedule.accelerated, last);
      chart.years = YearsOf(chart, schedule.accelerated, last);
      break;
    }
    case TableKind::AcceleratedTable: {
      const AmortizationRows rows = AmortizationSchedule(request);
      // The regular series comes from a second run on a copy with the extras switched off, so the
      // caller's request stays unchanged.
      TableRequest plain = request;
      plain.kind = TableKind::PlainTable;
      plain.fixed_extra = kPlainExtraMarker;
      plain.variable_schedule = false;
      const AmortizationRows regular = AmortizationSchedule(plain);
      chart.regular = SeriesOf(chart.loan_amount, regular, AmortizationLastMonth(regular));
      const int last = AmortizationLastMonth(rows);
      chart.accelerated = SeriesOf(chart.loan_amount, rows, last);
      chart.years = YearsOf(chart, rows, last);
      break;
    }
    case TableKind::PlainTable: {
      const AmortizationRows rows = AmortizationSchedule(request);
      const int last = AmortizationLastMonth(rows);
      chart.regular = SeriesOf(chart.loan_amount, rows, last);
      chart.years = YearsOf(chart, rows, last);
      break;
    }
  }
  return chart;
}

std::string MoneyLabel(double amount, bool compact) {
  char text[48];
  if (compact && std::fabs(amount) >= 1e6) {
    std::snprintf(text, sizeof text, "%.1fM", amount / 1e6);
    return text;
  }
  std::snprintf(text, sizeof text, "%.0f", std::round(amount));
  std::string digits = text;
  std::string out;
  const std::size_t lead = digits.front() == '-' ? 1 : 0;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where a multiple of three digits remains: 1234567 becomes 1,234,567. The
    // lead check keeps -123456 from becoming -,123,456.
    if (i > lead && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

}  // namespace morvale
