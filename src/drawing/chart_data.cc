/*
 * Turns a computed loan into the figures and words of a chart: balances month by month, bars by
 * year, a title and a headline. ChartDataOf for a request computes the loan and hands it to
 * ChartDataOf for a computed loan, which copies the terms, picks the schedules by table kind, and
 * then derives the bars and the words from them. Schedule rows are indexed by payment number from
 * 1, while a balance series is indexed by month number with the loan amount at 0; MonthNumberOf
 * converts from one to the other, which matters as soon as payments are not monthly.
 */
#include "drawing/chart_data.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "amortization/loan_summary.h"
#include "export/formats.h"

namespace morvale {
namespace {

// The month of payment m counted from the loan's first (1), so that the chart is drawn
// month by month whatever the payments.
int MonthNumberOf(const ComputedLoan& loan, int m) { return MonthsThrough(loan.request, m); }

// The balance of a schedule up to the month the table's listing ends with: at the end
// of each month, after its last payment.
template <typename Rows>
BalanceSeries SeriesOf(const ComputedLoan& loan, double loan_amount, const Rows& rows,
                       int last_month) {
  BalanceSeries series;
  // One slot for each month plus slot 0 for the loan amount: a last payment in month 360 gives 361
  // balances.
  series.balance.assign(static_cast<std::size_t>(MonthNumberOf(loan, last_month)) + 1, 0.0);
  series.balance[0] = loan_amount;
  for (int m = 1; m <= last_month; ++m) {
    // Payments are taken in rising order, so when two fall in the same month the second overwrites
    // the first and the slot keeps the month's closing balance. Reversing the loop would keep the
    // opening payment's balance instead.
    series.balance[static_cast<std::size_t>(MonthNumberOf(loan, m))] =
        rows[static_cast<std::size_t>(m)].end_balance;
  }
  series.payoff_month = MonthNumberOf(loan, last_month);
  // Half a cent is the tolerance: a remainder of 0.004 counts as paid off, one of 0.01 does not.
  series.paid_off = rows[static_cast<std::size_t>(last_month)].end_balance <= 0.005f;
  return series;
}

// The bars of months 1..last: the loan's calendar years with a start, else years of
// twelve payments from the first, summed as the tables sum their year rows.
std::vector<YearBar> YearsOf(const ChartData& chart, const ComputedLoan& loan, int last) {
  std::vector<YearBar> years;
  const auto bar = [&](int year, int first, int last_month, double interest, double principal) {
    years.push_back(YearBar{year, first, last_month, interest, principal});
  };
  if (chart.has_start) {
    for (const LoanYear& year : loan.years) {
      if (year.first_month > last) break;
      // The last bar is cut at the payment the listing ends with: for a year of payments 25 to 36
      // and last = 30, the bar ends in the month of payment 30. Only the span is cut; the sums are
      // the year's own totals.
      const int to = MonthNumberOf(loan, std::min(year.last_month, last));
      const int from = MonthNumberOf(loan, year.first_month);
      if (loan.IsComparison()) {
        bar(year.year, from, to, year.comparison.accelerated.interest,
            year.comparison.accelerated.principal);
      } else {
        bar(year.year, from, to, year.amortization.interest, year.amortization.principal);
      }
    }
    return years;
  }
  // Blocks of twelve, the last one possibly shorter: last = 30 gives 1 to 12, 13 to 24 and 25 to
  // 30, and the third is numbered (25 - 1) / 12 + 1 = 3.
  for (int first = 1; first <= last; first += 12) {
    const int to = std::min(first + 11, last);
    YearTotals sums{loan.request.arithmetic};
    for (int m = first; m <= to; ++m) {
      const auto k = static_cast<std::size_t>(m);
      if (loan.IsComparison()) {
        const ScheduleRow& row = loan.comparison.accelerated[k];
        sums.interest = AddFigure(sums.arithmetic, sums.interest, row.interest);
        sums.principal = AddFigure(sums.arithmetic, sums.principal, row.principal);
      } else {
        sums.Add(loan.amortization[k]);
      }
    }
    bar((first - 1) / 12 + 1, first, to, sums.interest, sums.principal);
  }
  return years;
}

// Builds the title from left to right and returns as soon as nothing more applies: amount, rate
// and term first, then the payment frequency, then the extra. A loan without an accelerated side
// stops after the term.
std::string TitleOf(const TableRequest& request, const LoanSummary& summary) {
  char rate[32];
  std::snprintf(rate, sizeof rate, "%.3f", summary.rate);
  std::string title =
      GroupedMoney(summary.amount) + " at " + rate + " % for " + TermWords(summary.term_months);
  if (!summary.accelerated) return title;
  const PaymentFrequency& frequency = request.frequency;
  const double extra = summary.accelerated->extra;
  if (!frequency.Monthly()) {
    // Saved by the payments alone when no extra is paid; a fixed extra goes with each.
    const std::string every = EveryWords(frequency.every);
    if (!frequency.fraction_payment) {
      title += ", paid " + every;
    } else {
      title += frequency.every == PaymentEvery::kWeek ? ", quarter payments " + every
                                                      : ", half payments " + every;
    }
    // A loan not paid monthly can have an accelerated side with no extra at all, so the title ends
    // with the frequency here.
    if (extra <= 0) return title;
    if (UsesFixedExtra(request)) {
      return title + ", " + GroupedMoney(HeaderFiguresOf(request).fixed_extra) + " extra each";
    }
  } else if (UsesFixedExtra(request)) {
    return title + ", " + GroupedMoney(HeaderFiguresOf(request).fixed_extra) + " extra a month";
  }
  // Reached when the extra is not a fixed one, for monthly and other frequencies alike; no single
  // amount describes it, so the total is given.
  return title + ", extra by periods, " + GroupedMoney(extra) + " in all";
}

std::string HeadlineOf(const LoanSummary& summary) {
  // The payoff date, payment count and interest come from the accelerated side when there is one,
  // otherwise from the regular side.
  const ScheduleSummary& schedule = summary.accelerated ? *summary.accelerated : summary.regular;
  const std::string when = schedule.last_date ? MonthYearText(*schedule.last_date)
                                              : "with payment " + std::to_string(schedule.payments);
  if (!summary.accelerated) {
    return "paid off " + when + " after " + Plural(schedule.payments, "payment") +
           "; interest paid " + GroupedMoney(schedule.interest);
  }
  // A payoff that is absent or equal to a default PayoffTime means the balance does not reach its
  // end within the term.
  const bool paid_off = summary.payoff && *summary.payoff != PayoffTime{};
  std::string headline = paid_off ? "paid off " + when : "not paid off within the term";
  // Saved against the monthly loan: months, which are payments only when it is monthly.
  const std::string_view unit = summary.periodic ? "month" : "payment";
  const int saved = summary.months_saved.value_or(0);
  // The sign picks the wording: 83 gives ", 83 payments sooner", -2 gives ", 2 payments later" and
  // 0, also used when no figure is present, gives ", as many payments".
  headline += saved > 0   ? ", " + Plural(saved, unit) + " sooner"
              : saved < 0 ? ", " + Plural(-saved, unit) + " later"
                          : ", as many " + std::string(unit) + "s";
  // The chart's regular line and the summary's regular side are then the monthly loan.
  if (summary.periodic) headline += " than paying monthly";
  return headline + "; interest saved " + GroupedMoney(summary.interest_saved.value_or(0));
}

}  // namespace

int ChartData::YearOf(int m) const {
  return PaymentMonth(CalendarMonth{start_year, start_month}, m).year;
}
int ChartData::MonthOf(int m) const {
  return PaymentMonth(CalendarMonth{start_year, start_month}, m).month;
}

std::string ChartData::DateOf(int m) const {
  char text[32];
  if (has_start) {
    std::snprintf(text, sizeof text, "%02d/%04d", MonthOf(m), YearOf(m));
  } else {
    std::snprintf(text, sizeof text, "at payment %d", m);
  }
  return text;
}

BalanceSeries RegularBalanceOf(const ComputedLoan& loan) {
  const double amount = HeaderFiguresOf(loan.request).loan_amount;
  if (loan.IsComparison()) return SeriesOf(loan, amount, loan.comparison.regular, loan.last_month);
  return SeriesOf(loan, amount, loan.amortization, loan.last_month);
}

ChartData ChartDataOf(const ComputedLoan& loan, bool has_start) {
  const TableRequest& request = loan.request;
  ChartData chart;
  chart.loan_amount = HeaderFiguresOf(request).loan_amount;  // as the arithmetic takes it
  chart.term_months = request.term_months;
  chart.has_start = has_start;
  chart.start_month = request.start_month;
  chart.start_year = FourDigitYear(request.start_year);
  const bool monthly = request.frequency.Monthly();
  // Monthly requests get their regular line inside the switch. For other frequencies with an
  // accelerated line it is left empty here and filled after the switch, so the schedule is not
  // taken twice.
  switch (loan.kind) {
    case TableKind::ComparisonTable:
      if (monthly) chart.regular = RegularBalanceOf(loan);
      // The accelerated side of a comparison stops at its own payoff month, whereas the regular
      // side runs to the last month listed.
      chart.accelerated =
          SeriesOf(loan, chart.loan_amount, loan.comparison.accelerated, loan.payoff_month);
      break;
    case TableKind::AcceleratedTable:
      if (monthly) {
        chart.regular = RegularBalanceOf(
            *CompanionOr(loan.without_extras, WithoutExtras(request, TableKind::PlainTable)));
      }
      chart.accelerated = SeriesOf(loan, chart.loan_amount, loan.amortization, loan.last_month);
      break;
    case TableKind::PlainTable:
      chart.regular = RegularBalanceOf(loan);
      break;
  }
  if (!monthly) {
    if (chart.accelerated) {
      // RegularBalanceOf returns its series by value, so the chart keeps no reference into the
      // companion loan.
      chart.regular = RegularBalanceOf(*CompanionOr(loan.summary, SummaryRequestOf(request)));
      chart.regular_name = "monthly";
      chart.accelerated_name = EveryWords(request.frequency.every);
    } else {
      // With no accelerated line, the single line is the loan as it is paid, so it is named by its
      // frequency.
      chart.regular_name = EveryWords(request.frequency.every);
    }
  }
  // YearsOf reads chart.has_start to choose between calendar years and blocks of twelve, so that
  // field must be set before this call.
  chart.years = YearsOf(chart, loan, loan.payoff_month);
  const LoanSummary summary = SummarizeLoan(loan, has_start);
  chart.title = TitleOf(request, summary);
  chart.headline = HeadlineOf(summary);
  return chart;
}

ChartData ChartDataOf(const TableRequest& request, bool has_start) {
  return ChartDataOf(ComputeLoan(request), has_start);
}

std::string MoneyLabel(double amount, bool compact) {
  char text[48];
  // The limit is tested before rounding: 2,400,000 becomes "2.4M", while 999,999.60 stays below it
  // and is written out as "1,000,000".
  if (compact && std::fabs(amount) >= 1e6) {
    std::snprintf(text, sizeof text, "%.1fM", amount / 1e6);
    return text;
  }
  // std::round takes halves away from zero, so 2.5 becomes 3; printf alone would usually round it
  // to the even 2.
  std::snprintf(text, sizeof text, "%.0f", std::round(amount));
  std::string digits = text;
  std::string out;
  const std::size_t lead = digits.front() == '-' ? 1 : 0;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three, but never before the first
    // digit. For "-123456" the lead is 1, so no comma follows the minus sign although six digits
    // remain, and the result is "-123,456".
    if (i > lead && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

}  // namespace morvale
