// What a chart shows, taken from the schedules of one table request: the balance
// month by month of the regular schedule and, when the request has extras, of the
// accelerated one, with their payoff months, and the interest and principal paid in
// each year.
//
// The schedules are those the table of the request lists: the comparison schedules
// for a comparison request, the amortization schedule (with and without the extras)
// for the amortization tables. Nothing here computes a schedule of its own.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "amortization/calculation.h"
#include "amortization/computed_loan.h"

namespace morvale {

struct BalanceSeries {
  // balance[0] is the loan amount, balance[m] the end balance of month m; the
  // series ends with its payoff month (or the last month of the term).
  std::vector<double> balance;
  int payoff_month = 0;   // 1..n: the month whose end balance is 0, or n
  bool paid_off = false;  // false when the term ends with a balance left
};

// The sums of one year of the schedule the bars show.
struct YearBar {
  int year = 0;         // four-digit calendar year, or 1, 2, ... counted from the start
  int first_month = 0;  // the payments of the year
  int last_month = 0;
  double interest = 0;
  double principal = 0;  // extras included
};

struct ChartData {
  double loan_amount = 0;
  int term_months = 0;
  // With a start month the axis and the labels show calendar dates; without one
  // (a listing by payment number) loan years and payment numbers.
  bool has_start = false;
  int start_month = 1;  // of the first payment
  int start_year = 0;   // four digits
  // Paid every 2 weeks or every week, the regular balance is the monthly loan without
  // extras, as the summary's regular side and the headline compare against; the lines'
  // names say so.
  BalanceSeries regular;
  std::optional<BalanceSeries> accelerated;
  std::string regular_name = "regular";
  std::string accelerated_name = "with the extras";
  // Per year of the accelerated schedule, or of the regular one without extras.
  std::vector<YearBar> years;
  // The words over the chart: the loan with its extra ("300,000.00 at 6.500 % for 30
  // years, 200.00 extra a month"), and what the extra changes, the loan summary's
  // figures to the cent ("paid off 01/2049, 83 payments sooner; interest saved
  // 103,450.19"; paid every 2 weeks or every week months sooner "than paying monthly";
  // without extras the payoff and the interest paid).
  std::string title;
  std::string headline;

  // The calendar year (four digits) and month of payment m.
  int YearOf(int m) const;
  int MonthOf(int m) const;
  // "MM/YYYY" of payment m with a start, "at payment m" without.
  std::string DateOf(int m) const;
};

// Throws RequestRefused as the schedule functions do.
ChartData ChartDataOf(const TableRequest& request, bool has_start);
// The chart of a loan computed already, for every face (LoanFaces::kEvery): an
// accelerated table then holds its table without extras, the chart's regular balance.
ChartData ChartDataOf(const ComputedLoan& loan, bool has_start);

// The balance of the loan's schedule without extras, as a chart draws it: the regular
// schedule of a comparison, the one schedule of an amortization table.
BalanceSeries RegularBalanceOf(const ComputedLoan& loan);

// Money as the chart labels write it: "$1,234" (whole dollars), "$1.2M" when
// `compact` and the amount is a million or more.
std::string MoneyLabel(double amount, bool compact);

}  // namespace morvale
