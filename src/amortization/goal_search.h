// The smallest fixed monthly extra, to the cent, that reaches a goal: paid off by a
// month, in at most a number of payments, or a least amount of interest saved.
//
// The search runs the real schedules (the loan summary, amortization/loan_summary.h)
// for whole cents, never a closed formula, so the single-precision arithmetic decides
// exactly as the tables would: the extra found reaches the goal and one cent less does
// not, and no smaller extra does.
//
// The number of payments is not monotonic in the extra in the classic arithmetic: one
// cent more can leave a leftover of a cent on a large balance that takes a month of its
// own (a last payment of 0.01), so a plain binary search on it could stop above the
// smallest extra. There the binary search runs on the month the schedule starts to wind
// down (AcceleratedEndOf), which never moves later and never comes after the payoff,
// and from the first extra winding down in time every cent is tried until one pays the
// loan off in time. In cents the payments never grow
// with the extra and a bisection is exact. The interest saved never shrinks as the
// extra grows and is searched directly, and so is the month of the last insurance
// premium, which never moves later (every balance is lower with more extra).
#pragma once

#include <cstdint>
#include <optional>

#include "amortization/calculation.h"
#include "amortization/loan_summary.h"

namespace morvale {

enum class GoalKind {
  kPayoffBy,  // the last payment in `payoff_by` or earlier
  kPayments,  // at most `payments` payments
  kSave,      // interest saved at least `save_cents`
  kPmiOffBy,  // the last mortgage insurance premium in `payoff_by` or earlier
};

struct Goal {
  GoalKind kind = GoalKind::kPayments;
  CalendarMonth payoff_by;  // kPayoffBy and kPmiOffBy
  int payments = 0;
  std::int64_t save_cents = 0;
};

enum class GoalOutcome {
  kFound,               // `extra_cents` is the smallest extra that reaches the goal
  kAlreadyMet,          // no extra is needed: `extra_cents` is 0
  kBeforeFirstPayment,  // the goal asks for no payment at all (a date before the first)
  kBeforeFrom,          // the goal ends before the month the extra starts
  kMoreThanInterest,    // more interest saved than the loan's whole interest
  kBeyondLimit,         // not even the largest extra allowed reaches it
};

struct GoalResult {
  GoalOutcome outcome = GoalOutcome::kBeyondLimit;
  std::int64_t extra_cents = 0;
  // With the extra found (kFound), with the largest extra allowed (kBeyondLimit),
  // without any extra otherwise.
  LoanSummary summary;
  int schedules_run = 0;
};

// The payment number whose month is `month` (1 is the request's start month); below 1
// for a month before the first payment. Paid every 2 weeks or every week: the last
// payment dated in `month` or before.
int PaymentNumberOf(const TableRequest& request, const CalendarMonth& month);

// `base` with a monthly extra of `cents` paid every month, or from the payment month
// `from` to the end of the loan as one extra payment period, as report --extra and
// report --period FROM-END=AMOUNT build it. `base` itself with no cents.
TableRequest WithMonthlyExtra(const TableRequest& base, std::int64_t cents,
                              const std::optional<CalendarMonth>& from);

// The month of the last payment of at least half a cent in the schedule with extras of
// `request` (the payoff month, less the months that only pay a remainder of less).
int LastPaymentOfACent(const TableRequest& request);

// Whether `summary` keeps the goal.
bool GoalReached(const Goal& goal, const TableRequest& request, const LoanSummary& summary);

// The smallest extra from 0 to `max_cents` reaching `goal` on the loan of `base` (a
// request without extras, payment computed). A payoff date needs a start date
// (`has_start`); `from` is a payment month of the loan. Throws RequestRefused like the
// schedules.
GoalResult FindSmallestExtra(const TableRequest& base, bool has_start, const Goal& goal,
                             const std::optional<CalendarMonth>& from, std::int64_t max_cents);

}  // namespace morvale
