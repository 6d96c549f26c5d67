/*
 * Sets the payments really made beside the schedule, month by month, and projects how the rest of
 * the loan will go. Payments are first summed by calendar month, counted from the loan's first
 * payment month. The balance is then replayed from the full loan amount through the last of those
 * months, and whatever is still owed is paid down with the regular payment and the scheduled
 * extras. The booked schedule is summed up in the same form, so that the two outcomes can be
 * compared.
 */
#include "books/reconciliation.h"

#include <algorithm>

#include "amortization/cents_schedule.h"
#include "amortization/loan_summary.h"

namespace morvale {
namespace {

// Also bounds the monthly sums, so that a mistyped year in the file cannot make them grow without
// end.
constexpr int kLongestMonths = 1200;

int MonthsBetween(CalendarMonth from, CalendarMonth to) {
  // Negative when `to` is the earlier one. From March 2024 to February 2025 it is 12 + (2 - 3) =
  // 11.
  return (to.year - from.year) * 12 + (to.month - from.month);
}

// The extra the schedule pays in each payment month (1-based), as the cents schedule
// takes it.
std::vector<std::int64_t> ScheduledExtras(const TableRequest& request, int months) {
  // One slot more than there are months, so that the month number is the index; slot 0 stays 0 and
  // belongs to no payment.
  std::vector<std::int64_t> extras(static_cast<std::size_t>(months) + 1, 0);
  if (request.kind == TableKind::PlainTable) return extras;
  if (request.variable_schedule) {
    PeriodCursor cursor = PeriodCursor::Start(request.start_month, request.start_year);
    for (int m = 1; m <= months; ++m) {
      const ExtraPeriod* period = PeriodForMonth(cursor, request.periods);
      extras[static_cast<std::size_t>(m)] = period != nullptr ? period->amount_cents : 0;
    }
  } else if (UsesFixedExtra(request)) {
    std::fill(extras.begin() + 1, extras.end(), request.exact.fixed_extra_cents);
  }
  return extras;
}

}  // namespace

const ReconciledMonth* Reconciliation::MonthOf(CalendarMonth month) const {
  if (months.empty()) return nullptr;
  // The months have no gaps, so the distance from the first one is the index.
  const int index = MonthsBetween(months.front().month, month);
  if (index < 0 || static_cast<std::size_t>(index) >= months.size()) return nullptr;
  return &months[static_cast<std::size_t>(index)];
}

Reconciliation Reconcile(const TableRequest& cents_request, const BookedLoan& loan,
                         const ActualPayments& actual) {
  // Past this point there is at least one month to replay, which the search for the clearing month
  // below depends on.
  if (actual.payments.empty()) throw PaymentOutsideLoan(1, "no payments in the file");
  const CalendarMonth first = loan.FirstMonth();
  std::vector<std::int64_t> paid;
  for (const ActualPayment& payment : actual.payments) {
    const int index = MonthsBetween(first, CalendarMonth{payment.day.year, payment.day.month});
    if (index < 0) {
      throw PaymentOutsideLoan(payment.line, IsoDay(payment.day) +
                                                 " is before the loan's first payment in " +
                                                 IsoDay(DayInMonth(first, 1)).substr(0, 7));
    }
    if (index >= kLongestMonths) {
      throw PaymentOutsideLoan(payment.line,
                               IsoDay(payment.day) + " is 100 years after the first payment");
    }
    // The file need not be in date order: the sums grow to the latest month seen, and months
    // without a payment stay at 0. Several payments in one month add up.
    if (static_cast<std::size_t>(index) >= paid.size()) paid.resize(index + 1, 0);
    paid[static_cast<std::size_t>(index)] += payment.cents;
  }

  Reconciliation result;
  result.monthly_payment = loan.payment;
  result.with_extras = HasExtras(cents_request);
  const std::int32_t rate = loan.rate_thousandths;
  std::int64_t balance = loan.loan;
  std::int64_t interest_paid = 0;
  for (std::size_t i = 0; i < paid.size(); ++i) {
    ReconciledMonth month;
    month.month = PaymentMonth(cents_request, static_cast<int>(i) + 1);
    month.paid = paid[i];
    // A balance paid beyond 0 is the borrower's credit: kept, so that no payment is
    // lost, and it earns no interest.
    month.interest = balance > 0 ? CentsInterest(balance, rate) : 0;
    // Interest of 100000 cents and 120000 paid take 20000 off the balance; a month with nothing
    // paid adds its 100000 to it.
    balance += month.interest - month.paid;
    interest_paid += month.interest;
    month.actual = balance;
    month.scheduled = loan.BalanceAfter(MonthNumber(month.month));
    // Whole regular payments, toward zero.
    month.payments_ahead =
        loan.payment > 0 ? static_cast<int>(-month.Difference() / loan.payment) : 0;
    result.months.push_back(month);
  }

  // The rest of the loan as the schedule pays it.
  const int term = cents_request.term_months;
  const std::vector<std::int64_t> extras = ScheduledExtras(cents_request, kLongestMonths);
  Projection& projected = result.projected;
  projected.interest = interest_paid;
  int m = static_cast<int>(paid.size());
  if (balance <= 0) {
    // Paid off in the last month with a payment: its last payment is what cleared it.
    const auto cleared = std::find_if(result.months.begin(), result.months.end(),
                                      [](const ReconciledMonth& r) { return r.actual <= 0; });
    // The search always finds a month, since the last one holds this same balance of 0 or less.
    projected.payments = static_cast<int>(cleared - result.months.begin()) + 1;
    projected.paid_off = cleared->month;
    projected.last_payment = cleared->paid;
  }
  while (balance > 0 && m < kLongestMonths) {
    ++m;
    const std::int64_t interest = CentsInterest(balance, rate);
    // Payment 120000, interest 100000 and extra 5000 give a principal of 25000, or the whole
    // balance if that is smaller, so the projection never goes below 0.
    std::int64_t principal =
        std::min(loan.payment - interest + extras[static_cast<std::size_t>(m)], balance);
    // From the last month of the term on, everything still owed falls due at once. A borrower who
    // is behind therefore gets a large last payment, not a longer loan.
    if (m >= term) principal = balance;
    balance -= principal;
    projected.interest += interest;
    if (balance <= 0) {
      projected.payments = m;
      projected.paid_off = PaymentMonth(cents_request, m);
      projected.last_payment = interest + principal;
    }
  }

  Projection& planned = result.planned;
  planned.interest = loan.Interest();
  // back() needs a payment; without one the other planned fields keep their defaults.
  if (!loan.payments.empty()) {
    planned.payments = loan.payments.back().number;
    planned.paid_off = loan.payments.back().month;
    planned.last_payment = loan.payments.back().Paid();
  }
  return result;
}

}  // namespace morvale
