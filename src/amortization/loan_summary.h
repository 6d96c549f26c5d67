// The summary of a loan: what paying extra changes, in a few figures. Its figures
// are those of the comparison table for the same loan: the regular and accelerated
// schedules as the comparison listing lists them (by month; the listing's totals do
// not depend on its grouping), so the interest and the interest saved are the ones
// its totals line shows and the accelerated payments its payoff time.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "amortization/calculation.h"
#include "amortization/computed_loan.h"

namespace morvale {

// The name of the request's arithmetic, as exports write it.
std::string_view ArithmeticName(const TableRequest& request);

// True when the request pays extra: a comparison or accelerated request with a fixed
// extra above 0 or a variable schedule.
bool HasExtras(const TableRequest& request);

// One schedule of the summary.
struct ScheduleSummary {
  // The number of the month in which the balance reaches 0 (for the regular schedule
  // the last month the comparison lists, whose balance is 0 unless the term ends
  // first; for the accelerated one the month of the payoff time, or the last month
  // listed when it is not paid off within the term).
  int payments = 0;
  std::optional<CalendarMonth> last_date;  // that month; nothing without a start date
  double last_payment = 0;                 // everything paid in that month (interest + principal)
  double interest = 0;                     // the comparison table's totals line
  double extra = 0;                        // the extra actually paid, summed to the cent as listed

  friend bool operator==(const ScheduleSummary&, const ScheduleSummary&) = default;
};

// The mortgage insurance of one schedule: the payment with its last premium, its
// month, and the premiums paid.
struct InsuranceEnd {
  int payment = 0;
  std::optional<CalendarMonth> date;  // nothing without a start date
  double paid = 0;

  friend bool operator==(const InsuranceEnd&, const InsuranceEnd&) = default;
};

struct InsuranceSummary {
  double premium = 0;  // each month's
  InsuranceEnd regular;
  std::optional<InsuranceEnd> accelerated;  // when the request pays extra
  std::optional<double> saved;              // regular paid − accelerated paid
};

// The loan's events and the payments they change, by payment number and, with a start
// date, calendar month.
struct SummaryRateChange {
  int from_payment = 0;
  std::optional<CalendarMonth> from;
  double rate = 0;  // annual percent, three decimals
};
struct SummaryRecast {
  int after_payment = 0;
  std::optional<CalendarMonth> after;
};
struct SummaryPaymentChange {
  int from_payment = 0;
  std::optional<CalendarMonth> from;
  double regular = 0;
  // Nothing without extras, or once the schedule with extras is paid off.
  std::optional<double> accelerated;
};
// What the recasts cost against keeping the payment: the schedule with extras paid
// off that many months later, and that much less interest saved.
struct RecastCost {
  int months_later = 0;
  double interest_saved_less = 0;
};

// A loan paid every 2 weeks or every week: its payment, and whether that is a part of
// the monthly payment (--half-payment, --quarter-payment).
struct PeriodicPlan {
  PaymentEvery every = PaymentEvery::kTwoWeeks;
  bool fraction_payment = false;
  double payment = 0;
  std::optional<PaymentDay> first;  // the first payment's date
};

struct LoanSummary {
  std::string_view arithmetic;
  // A loan under way: the amount is the balance owed at the start, the payment the
  // one given.
  bool under_way = false;
  double amount = 0;
  double rate = 0;  // annual percent, three decimals
  int term_months = 0;
  std::optional<CalendarMonth> start;  // nothing without a start date
  double payment = 0;                  // the level monthly payment
  ScheduleSummary regular;
  // The rest only when the request pays extra.
  std::optional<ScheduleSummary> accelerated;
  std::optional<int> months_saved;       // regular payments − accelerated payments
  std::optional<double> interest_saved;  // the totals line's "Saved"
  std::optional<PayoffTime> payoff;      // the totals line's "Pd off"
  // interest saved ÷ extra paid, both to the cent, rounded half up to the cent;
  // nothing when no extra was actually paid.
  std::optional<double> saved_per_extra;
  std::optional<InsuranceSummary> insurance;  // with mortgage insurance only
  // Empty, and no recast cost, for a loan without events.
  std::vector<SummaryRateChange> rate_changes;
  std::vector<SummaryRecast> recasts;
  std::vector<SummaryPaymentChange> payments_changed;
  std::optional<RecastCost> recast_cost;  // with extras and a recast only
  // Paid every 2 weeks or every week: the regular schedule is then the monthly loan
  // without extras, the accelerated one the payments of the plan (with its extras), so
  // that the saving of the plan itself shows; months_saved counts calendar months.
  std::optional<PeriodicPlan> periodic;
};

// Interest saved ÷ extra paid, both taken to the cent as the tables round them, the
// quotient rounded half up to the cent; nothing unless the extra is at least a cent.
std::optional<double> SavedPerExtra(double interest_saved, double extra_paid);

// The summary of `request` (any kind: a plain request, or one without extras, gives
// the regular schedule alone). `has_start` says whether the request's start month is
// a real date. Throws RequestRefused like the schedule functions.
LoanSummary SummarizeLoan(const TableRequest& request, bool has_start);
// The summary of the request of a loan computed already: read from it when it is a
// comparison loan, computed for its request otherwise.
LoanSummary SummarizeLoan(const ComputedLoan& loan, bool has_start);

}  // namespace morvale
