#include "amortization/loan_summary.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "amortization/table_listing.h"

namespace morvale {
namespace {

// Cents as the table's pictures round: half away from zero from the exact value.
// A float widened to double times 100 is exact, so llround sees the true value.
// Collects the summary's figures from the comparison listing's own rows.
class SummarySink : public ListingSink {
 public:
  SummarySink(const TableRequest& request, bool has_start)
      : request_(request), has_start_(has_start) {}

  void Record(const ListingRow& row) override {
    if (row.kind == RowKind::kTotals) {
      regular_.interest = row.figures.interest;
      accelerated_.interest = row.accelerated.interest;
      interest_saved_ = row.interest_saved;
      return;
    }
    if (row.kind != RowKind::kMonth) return;
    // The listing ends with the regular schedule; the accelerated one ends in the
    // month its balance reaches 0, the month of the totals line's payoff time.
    Take(regular_, row.month, row.figures);
    if (!accelerated_done_) {
      Take(accelerated_, row.month, row.accelerated);
      extra_cents_ += MoneyToCents(row.accelerated.extra);
      accelerated_done_ = row.accelerated.balance == 0;
    }
  }

  ScheduleSummary Regular() const { return regular_; }
  ScheduleSummary Accelerated() const {
    ScheduleSummary summary = accelerated_;
    summary.extra = static_cast<double>(extra_cents_) / 100.0;
    return summary;
  }
  double InterestSaved() const { return interest_saved_; }

 private:
  void Take(ScheduleSummary& summary, int month, const RowFigures& figures) const {
    summary.payments = month;
    summary.last_payment = figures.payment;
    if (has_start_) summary.last_date = PaymentMonth(request_, month);
  }

  const TableRequest& request_;
  bool has_start_;
  ScheduleSummary regular_;
  ScheduleSummary accelerated_;
  bool accelerated_done_ = false;
  std::int64_t extra_cents_ = 0;
  double interest_saved_ = 0;
};

// saved ÷ extra in cents, rounded half up; extra_cents above 0.
std::int64_t RatioCents(std::int64_t saved_cents, std::int64_t extra_cents) {
  const std::int64_t numerator = 200 * saved_cents + extra_cents;
  const std::int64_t denominator = 2 * extra_cents;
  std::int64_t quotient = numerator / denominator;
  if (numerator % denominator != 0 && numerator < 0) --quotient;  // floor
  return quotient;
}

}  // namespace

std::optional<double> SavedPerExtra(double interest_saved, double extra_paid) {
  const std::int64_t extra = MoneyToCents(extra_paid);
  if (extra <= 0) return std::nullopt;
  return static_cast<double>(RatioCents(MoneyToCents(interest_saved), extra)) / 100.0;
}

CalendarMonth PaymentMonth(const TableRequest& request, int m) {
  const int months = request.start_month - 1 + (m - 1);
  return CalendarMonth{FourDigitYear(request.start_year) + months / 12, months % 12 + 1};
}

std::string_view ArithmeticName(const TableRequest& request) {
  return request.arithmetic == Arithmetic::kCents ? "cents" : "classic";
}

bool HasExtras(const TableRequest& request) {
  if (EffectiveKind(request) == TableKind::PlainTable) return false;
  return request.variable_schedule || EffectiveFixedExtra(request) > 0.0f;
}

LoanSummary SummarizeLoan(const TableRequest& request, bool has_start) {
  const bool extras = HasExtras(request);
  TableRequest comparison = request;
  comparison.kind = TableKind::ComparisonTable;
  comparison.display_by = DisplayBy::ByMonth;
  comparison.print = false;
  if (!extras) {
    comparison.fixed_extra = 0.0f;
    comparison.exact.fixed_extra_cents = 0;
    comparison.variable_schedule = false;
    comparison.periods.clear();
  }
  TableListing listing = ComputeTableListing(comparison);
  SummarySink sink(comparison, has_start);
  const std::array<ListingSink*, 1> sinks{&sink};
  listing.Run(sinks);

  LoanSummary summary;
  summary.arithmetic = ArithmeticName(request);
  const HeaderFigures terms = HeaderFiguresOf(request);
  summary.amount = terms.loan_amount;
  // The rate as entered: a float of at most five significant digits, so three
  // decimals give it back exactly.
  summary.rate = std::round(terms.annual_rate * 1000.0) / 1000.0;
  summary.term_months = request.term_months;
  if (has_start) summary.start = PaymentMonth(request, 1);
  summary.payment = terms.monthly_payment;
  summary.regular = sink.Regular();
  if (!extras) return summary;
  summary.accelerated = sink.Accelerated();
  summary.months_saved = summary.regular.payments - summary.accelerated->payments;
  summary.interest_saved = sink.InterestSaved();
  summary.payoff = listing.Payoff();
  summary.saved_per_extra = SavedPerExtra(sink.InterestSaved(), summary.accelerated->extra);
  return summary;
}

}  // namespace morvale
