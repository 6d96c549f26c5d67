// The cents arithmetic: every figure of a schedule in whole cents, computed exactly,
// so that each balance is the previous one less that month's principal and the
// principal paid adds up to the loan, as on a lender's statement. The schedule
// functions of calculation.h hand a request with Arithmetic::kCents over to these;
// they produce the same row types as the classic arithmetic.
//
// The rules (A the loan in cents, R the rate in thousandths of a percent, n the term
// in months, all from the request's ExactTerms; r = R / 1,200,000):
//   payment   P = A·r / (1 − (1+r)^−n), rounded half up to the cent (long double
//             before the rounding), unless the request gives its payment (a loan
//             under way: A is then the balance owed at the start month);
//   interest  I = B·R / 1,200,000 on the balance B, rounded half up, in integers;
//   regular   months m = 1..n while B > 0: when m = n or P − I ≥ B the month pays
//             the whole balance (principal B), otherwise principal P − I;
//   accelerated  X is the month's extra (the fixed extra, or the amount of the
//             period that holds the month, PeriodForMonth); principal =
//             min(P − I + X, B), and B when m = n; the extra paid is
//             min(X, max(0, principal − (P − I)));
//   B := B − principal after every month.
//   insurance  while it lasts, each month pays the premium with its payment; it
//             lasts through the first month whose B is at or below the home value's
//             end percentage (MortgageInsurance), in each schedule on its own.
//   events  a rate change at month m sets R from m on and both schedules' P to the
//           payment of their balance at R over the n − m + 1 months left; a recast
//           after month m does the same for the accelerated schedule alone from
//           month m + 1 (nothing after the last month).
// Payments every 2 weeks (week): the same with n = PaymentCount periods, R / 2,600,000
// (5,200,000) the period rate, P = CentsLevelPayment, X the extra of each payment: the
// fixed extra, or the amount of the period holding the payment's month (a one-month
// period, as a lump is, only with the first payment dated in its month).
// The plain table lists the regular schedule, the accelerated table the accelerated
// one, with cumulative sums of the listed cents.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "amortization/calculation.h"

namespace morvale {

inline constexpr std::int64_t kMaxLoanCents = 999'999'999;   // 9,999,999.99
inline constexpr std::int32_t kMaxRateThousandths = 35'000;  // 35 %

// The level payment P in cents, or nothing unless loan_cents > 0,
// rate_thousandths > 0 and months > 0.
std::optional<std::int64_t> CentsMonthlyPayment(std::int64_t loan_cents,
                                                std::int32_t rate_thousandths, int months);

// The payment P of the request's cents schedules: the given payment, or the level
// payment of its terms (CentsLevelPayment; 0 when there is none).
std::int64_t CentsPaymentOf(const TableRequest& request);

// The number of months in which `payment_cents` a month repays `balance_cents` at
// the rate (the last payment the rest, at most the payment), or nothing when it does
// not within `max_months` (a payment not above the first month's interest never does).
std::optional<int> CentsMonthsToRepay(std::int64_t balance_cents, std::int32_t rate_thousandths,
                                      std::int64_t payment_cents, int max_months);

// The level payment of the request's schedules, in cents: the monthly payment, or with
// payments every 2 weeks (week) the payment of the loan over PaymentCount periods at
// the rate ÷ 26 (52), or with a fraction payment the monthly payment ÷ 2 (4) rounded
// half up. 0 when there is none.
std::int64_t CentsLevelPayment(const TableRequest& request);

// The interest I of a month on `balance_cents` (not negative).
std::int64_t CentsInterest(std::int64_t balance_cents, std::int32_t rate_thousandths);

// A value as an entry field with `decimals` decimals shows it (the field formatter's
// own rounding), in units of its last decimal: 1234.5 with 2 decimals is 123450.
// Nothing for a value too large for a field.
std::optional<std::int64_t> ShownUnits(double value, int decimals);

// A payment number from which the scheduled payment of either schedule differs from
// the month before (a rate change or a recast), with the payments then in force.
struct PaymentChange {
  int from_payment = 0;
  std::int64_t regular_cents = 0;
  // Nothing once the schedule with extras is paid off.
  std::optional<std::int64_t> accelerated_cents;

  friend bool operator==(const PaymentChange&, const PaymentChange&) = default;
};

// The payment changes of a request with events, in payment order (none without
// events); the request must pass CheckRequest.
std::vector<PaymentChange> CentsPaymentChanges(const TableRequest& request);

// The schedules of calculation.h in cents; the request must pass CheckRequest.
ScheduleRows CentsRegularSchedule(const TableRequest& request);
AcceleratedSchedule CentsAcceleratedSchedule(const TableRequest& request);
AmortizationRows CentsAmortizationSchedule(const TableRequest& request);

// The amortization table of one cents schedule (the regular one for the plain table,
// the accelerated one for the accelerated table): its months through the payoff with
// their cumulative sums, all zero after it.
AmortizationRows CentsTableOf(const ScheduleRows& schedule);

// Both comparison schedules and the payment changes of the request's events, from one
// pass of each schedule; the request must pass CheckRequest.
struct CentsComparison {
  ComparisonSchedule schedule;
  std::vector<PaymentChange> payment_changes;
};
CentsComparison CentsComparisonOf(const TableRequest& request);

}  // namespace morvale
