/*
 * Turns a computed amortization table into payments that each have a calendar day and whole-cent
 * parts. A request is first switched to cents arithmetic shown by month, then computed, and its
 * rows are walked from month 1 until a balance of 0. The lookups on the finished loan rely on its
 * payments standing in date order.
 */
#include "books/booked_loan.h"

#include <chrono>
#include <cstdio>

#include "amortization/cents_schedule.h"

namespace morvale {
namespace {

// Checks nothing: a day past the end of its month is carried as given until a conversion to
// sys_days rolls it over.
std::chrono::year_month_day Civil(const Day& day) {
  return std::chrono::year{day.year} / std::chrono::month{static_cast<unsigned>(day.month)} /
         std::chrono::day{static_cast<unsigned>(day.day)};
}

Day FromCivil(const std::chrono::year_month_day& date) {
  return Day{static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
             static_cast<int>(static_cast<unsigned>(date.day()))};
}

// January steps back into the year before: month 1 of 2024 gives month 12 of 2023.
CalendarMonth MonthBefore(CalendarMonth month) {
  return month.month == 1 ? CalendarMonth{month.year - 1, 12}
                          : CalendarMonth{month.year, month.month - 1};
}

}  // namespace

std::string IsoDay(const Day& day) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year, day.month, day.day);
  return text;
}

Day NextDay(const Day& day) {
  // Counting in sys_days carries over the ends of months and years: 2024-02-28 gives 2024-02-29,
  // and 2023-12-31 gives 2024-01-01.
  return FromCivil(
      std::chrono::year_month_day{std::chrono::sys_days{Civil(day)} + std::chrono::days{1}});
}

Day DayInMonth(CalendarMonth month, int day_of_month) {
  const auto last = std::chrono::year_month_day_last{
      std::chrono::year{month.year} / std::chrono::month{static_cast<unsigned>(month.month)} /
      std::chrono::last};
  const int last_day = static_cast<int>(static_cast<unsigned>(last.day()));
  return Day{month.year, month.month, day_of_month < last_day ? day_of_month : last_day};
}

std::int64_t BookedLoan::Interest() const {
  std::int64_t sum = 0;
  for (const BookedPayment& payment : payments) sum += payment.interest;
  return sum;
}

std::int64_t BookedLoan::BalanceAfter(int month) const {
  std::int64_t balance = loan;
  for (const BookedPayment& payment : payments) {
    // Stops only at a later month, so when several payments fall in one month the last of them
    // gives the balance.
    if (MonthNumber(payment.month) > month) break;
    balance = payment.balance;
  }
  return balance;
}

CalendarMonth BookedLoan::FirstMonth() const {
  if (!payments.empty()) return payments.front().month;
  return CalendarMonth{opened.year, opened.month};
}

TableRequest CentsRequestOf(const TableRequest& request) {
  TableRequest cents = request;
  cents.arithmetic = Arithmetic::kCents;
  cents.display_by = DisplayBy::ByMonth;
  // The kind follows from whether extras are paid, whatever kind the request came with.
  if (HasExtras(request)) {
    cents.kind = TableKind::AcceleratedTable;
    return cents;
  }
  return WithoutExtras(cents, TableKind::PlainTable);
}

BookedLoan BookLoan(const ComputedLoan& cents_loan, int day_of_month) {
  const TableRequest& request = cents_loan.request;
  BookedLoan loan;
  loan.loan = request.exact.loan_cents;
  loan.rate_thousandths = request.exact.rate_thousandths;
  // A loan under way pays what its lender charges, not the level payment of its balance.
  loan.payment = request.exact.payment_cents > 0
                     ? request.exact.payment_cents
                     : CentsMonthlyPayment(request.exact.loan_cents, request.exact.rate_thousandths,
                                           request.term_months)
                           .value_or(0);
  loan.day_of_month = day_of_month;
  // Payments every 2 weeks (week) are dated by the schedule itself; the loan is taken
  // out one payment period before the first.
  const bool monthly = request.frequency.Monthly();
  const auto dated = [&](int m) {
    const PaymentDay date = PaymentDate(request, m);
    return Day{date.year, date.month, date.day};
  };
  loan.opened = monthly ? DayInMonth(MonthBefore(cents_loan.MonthOf(1)), day_of_month) : dated(0);
  for (int m = 1; m <= cents_loan.last_month; ++m) {
    const AmortizationRow& row = cents_loan.amortization[static_cast<std::size_t>(m)];
    BookedPayment payment;
    payment.number = m;
    payment.month = cents_loan.MonthOf(m);
    // Shortened afresh from day_of_month each time, so a short month does not move the later ones:
    // day 31 gives 2023-02-28 and then 2023-03-31.
    payment.day = monthly ? DayInMonth(payment.month, day_of_month) : dated(m);
    payment.interest = MoneyToCents(row.interest);
    payment.extra = MoneyToCents(row.extra);
    // The row's principal includes the extra, so it is taken out here; otherwise Paid() would
    // count it twice. A principal of 350.00 with an extra of 100.00 is kept as 25000 and 10000
    // cents.
    payment.principal = MoneyToCents(row.principal) - payment.extra;
    payment.balance = MoneyToCents(row.end_balance);
    loan.payments.push_back(payment);
    if (payment.balance == 0) break;  // a listing may go on past the payoff
  }
  return loan;
}

BookedLoan BookLoan(const TableRequest& request, int day_of_month) {
  return BookLoan(ComputeLoan(CentsRequestOf(request), LoanFaces::kListing), day_of_month);
}

}  // namespace morvale
