// The payments really made set against the loan's schedule.
//
// Each actual payment is applied in its calendar month, from the month of the first
// scheduled payment to the month of the last actual one: the month's interest on the
// actual balance as the schedule computes it (CentsInterest), the rest of what was paid
// (several payments in one month add up) to principal; a month without a payment pays
// nothing and its interest is added to the balance. A balance paid beyond 0 goes on
// below 0, the borrower's credit, without interest.
//
// Per month: what was paid, the interest, the scheduled balance (the loan the options
// describe, extras included), the actual balance and the difference actual −
// scheduled, and how many payments ahead (positive) or behind (negative) the actual
// balance is: the difference in regular monthly payments, whole ones, toward zero (a
// missed payment leaves the balance one payment above the schedule's).
//
// Then from the last actual month on the loan is paid as its schedule pays it, the
// months after it by the schedule's rule (the regular payment, with the extras of the
// loan's schedule when it has them; the last month of the term pays what is left),
// giving the payoff month, the last payment and the interest of the whole loan against
// the plan's.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

#include "amortization/calculation.h"
#include "books/actual_payments.h"
#include "books/booked_loan.h"

namespace morvale {

struct ReconciledMonth {
  CalendarMonth month;
  std::int64_t paid = 0;
  std::int64_t interest = 0;
  std::int64_t scheduled = 0;  // balances after the month's payment
  std::int64_t actual = 0;
  std::int64_t Difference() const { return actual - scheduled; }
  int payments_ahead = 0;
};

struct Projection {
  std::optional<CalendarMonth> paid_off;  // nothing when the payments never clear it
  int payments = 0;                       // from the first scheduled payment
  std::int64_t last_payment = 0;
  std::int64_t interest = 0;  // of the whole loan: paid so far, then projected
};

struct Reconciliation {
  std::vector<ReconciledMonth> months;
  std::int64_t monthly_payment = 0;
  bool with_extras = false;  // the projection pays the schedule's extras
  Projection projected;
  Projection planned;  // the schedule's own
  // The month of `month`, or nothing outside the months reconciled.
  const ReconciledMonth* MonthOf(CalendarMonth month) const;
  // projected interest − planned: above 0 it costs, below 0 it saves.
  std::int64_t InterestChange() const { return projected.interest - planned.interest; }
};

// A payment that does not fit the loan, with its line of the file.
class PaymentOutsideLoan : public BadActualFile {
 public:
  using BadActualFile::BadActualFile;
};

// `cents_request` and `loan` as BookLoan takes and gives them. Throws
// PaymentOutsideLoan for a payment before the month of the first scheduled payment
// (or more than 100 years after it), and for a file without any payment (line 1).
Reconciliation Reconcile(const TableRequest& cents_request, const BookedLoan& loan,
                         const ActualPayments& actual);

}  // namespace morvale
