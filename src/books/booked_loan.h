// A loan as the books keep it: the loan amount and every payment of its schedule in
// whole cents, each on its day. Journals, statement check-points and reconciliation
// all read this one value.
//
// A payment falls on the same day of every month (the 1st unless told otherwise); in
// a month too short for that day it falls on the month's last day. The loan is taken
// out one month before the first payment, on the same day. Payments every 2 weeks
// (week) fall on their own dates, the loan one payment period before the first.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "amortization/calculation.h"
#include "amortization/computed_loan.h"
#include "amortization/loan_summary.h"

namespace morvale {

// A calendar day.
struct Day {
  int year = 0;
  int month = 1;  // 1..12
  int day = 1;    // 1..31

  friend auto operator<=>(const Day&, const Day&) = default;
};

// YYYY-MM-DD.
std::string IsoDay(const Day& day);
// The day after.
Day NextDay(const Day& day);
// `day_of_month` (1..31) of the month, or its last day when the month is shorter.
Day DayInMonth(CalendarMonth month, int day_of_month);
// yyyymm of a calendar month.
inline int MonthNumber(CalendarMonth month) { return month.year * 100 + month.month; }

struct BookedPayment {
  int number = 0;  // 1 for the first payment
  CalendarMonth month;
  Day day;
  std::int64_t interest = 0;
  std::int64_t principal = 0;  // the regular principal, the extra not included
  std::int64_t extra = 0;
  std::int64_t balance = 0;  // after the payment

  std::int64_t Paid() const { return interest + principal + extra; }
};

struct BookedLoan {
  std::int64_t loan = 0;  // cents
  std::int32_t rate_thousandths = 0;
  std::int64_t payment = 0;  // the monthly payment (of a loan under way, its own), cents
  Day opened;                // one month before the first payment
  int day_of_month = 1;
  std::vector<BookedPayment> payments;  // until the balance is 0

  std::int64_t Interest() const;
  // The balance after the payment of `month` (yyyymm): the loan before the first
  // payment, 0 after the last.
  std::int64_t BalanceAfter(int month) const;
  CalendarMonth FirstMonth() const;
};

// The request for the loan's own schedule in cents: the accelerated table when it pays
// extra (HasExtras), the plain table otherwise.
TableRequest CentsRequestOf(const TableRequest& request);

// The loan computed from CentsRequestOf (an amortization table in cents), paid on
// `day_of_month`: its months 1..last_month.
BookedLoan BookLoan(const ComputedLoan& cents_loan, int day_of_month);
// The same, computing the loan of CentsRequestOf(request).
BookedLoan BookLoan(const TableRequest& request, int day_of_month);

}  // namespace morvale
