#include "amortization/computed_loan.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "amortization/computation_count.h"
#include "amortization/loan_summary.h"

namespace morvale {
namespace {

// The calendar years of months 1..last, each with the sums `add` makes of its months.
template <typename Add>
std::vector<LoanYear> YearsOf(const ComputedLoan& loan, const Add& add) {
  std::vector<LoanYear> years;
  const Arithmetic arithmetic = loan.request.arithmetic;
  for (int m = 1; m <= loan.last_month; ++m) {
    const int year = loan.MonthOf(m).year;
    if (years.empty() || years.back().year != year) {
      LoanYear next;
      next.year = year;
      next.first_month = m;
      next.comparison.regular.arithmetic = arithmetic;
      next.comparison.accelerated.arithmetic = arithmetic;
      next.amortization.arithmetic = arithmetic;
      years.push_back(next);
    }
    years.back().last_month = m;
    add(years.back(), static_cast<std::size_t>(m));
  }
  // The sums counted payments; a year's months are the calendar months its payments fall in.
  if (!loan.request.frequency.Monthly()) {
    for (LoanYear& year : years) {
      const int months = MonthsThrough(loan.request, year.last_month) -
                         MonthsThrough(loan.request, year.first_month) + 1;
      year.comparison.regular.months = year.comparison.accelerated.months =
          year.amortization.months = months;
    }
  }
  return years;
}

// The premiums of months 1..last of `rows`, summed in cents.
template <typename Rows>
InsurancePaid InsuranceOf(const Rows& rows, int last) {
  InsurancePaid insurance;
  std::int64_t cents = 0;
  for (int m = 1; m <= last && m < static_cast<int>(rows.size()); ++m) {
    const std::int64_t premium = MoneyToCents(rows[static_cast<std::size_t>(m)].pmi);
    if (premium == 0) continue;
    cents += premium;
    insurance.last_month = m;
  }
  insurance.paid = CentsToMoney(cents);
  return insurance;
}

// `request`, or RequestRefused as the schedule functions throw it.
const TableRequest& Checked(const TableRequest& request) {
  if (std::optional<std::string> refused = CheckRequest(request)) throw RequestRefused(*refused);
  return request;
}

std::vector<PaymentChange> PaymentChangesOf(const TableRequest& request) {
  if (request.arithmetic != Arithmetic::kCents) return {};
  return CentsPaymentChanges(request);
}

// A comparison loan; its year sums only when `years` (they cost more than the rest).
ComputedLoan LoanOf(const TableRequest& request, ComparisonSchedule schedule,
                    std::vector<PaymentChange> payment_changes, bool years = true) {
  ComputedLoan loan;
  loan.request = request;
  loan.payment_changes = std::move(payment_changes);
  loan.kind = TableKind::ComparisonTable;
  loan.comparison = std::move(schedule);
  loan.last_month = ComparisonLastMonth(loan.comparison, DisplayBy::ByMonth);
  loan.payoff_month = PayoffMonthOf(loan.comparison.payoff, loan.last_month);
  loan.totals = TotalsThrough(loan, loan.last_month);
  const ScheduleRows& regular = loan.comparison.regular;
  const ScheduleRows& accelerated = loan.comparison.accelerated;
  if (years) {
    loan.years = YearsOf(loan, [&](LoanYear& year, std::size_t m) {
      year.comparison.Add(regular[m], accelerated[m]);
    });
  }
  loan.regular_insurance = InsuranceOf(regular, loan.last_month);
  loan.accelerated_insurance = InsuranceOf(accelerated, loan.payoff_month);
  return loan;
}

ComputedLoan LoanOf(const TableRequest& request, AmortizationRows rows,
                    std::vector<PaymentChange> payment_changes) {
  ComputedLoan loan;
  loan.request = request;
  loan.payment_changes = std::move(payment_changes);
  loan.kind =
      request.kind == TableKind::PlainTable ? TableKind::PlainTable : TableKind::AcceleratedTable;
  loan.amortization = std::move(rows);
  loan.last_month = AmortizationLastMonth(loan.amortization);
  loan.payoff_month = loan.last_month;
  loan.totals.arithmetic = request.arithmetic;
  loan.years = YearsOf(
      loan, [&](LoanYear& year, std::size_t m) { year.amortization.Add(loan.amortization[m]); });
  loan.regular_insurance = InsuranceOf(loan.amortization, loan.last_month);
  return loan;
}

}  // namespace

ComputedLoan ComputedLoanOf(const TableRequest& request, ComparisonSchedule schedule) {
  return LoanOf(request, std::move(schedule), PaymentChangesOf(request));
}

ComputedLoan ComputedLoanOf(const TableRequest& request, AmortizationRows rows) {
  return LoanOf(request, std::move(rows), PaymentChangesOf(request));
}

PayoffTime ComputedLoan::PayoffTimeShown() const {
  // The schedule's payoff counts payments as months: its payment number.
  return PayoffTimeOf(request, comparison.payoff.years * 12 + comparison.payoff.months);
}

std::shared_ptr<const ComputedLoan> CompanionOr(
    const std::shared_ptr<const ComputedLoan>& companion, const TableRequest& of) {
  return companion ? companion
                   : std::make_shared<const ComputedLoan>(ComputeLoan(of, LoanFaces::kListing));
}

int PayoffMonthOf(const PayoffTime& payoff, int last_month) {
  const int paid = payoff.years * 12 + payoff.months;
  return paid > 0 && paid <= last_month ? paid : last_month;
}

ComparisonTotals TotalsThrough(const ComputedLoan& loan, int last) {
  const Arithmetic arithmetic = loan.request.arithmetic;
  const int end = std::min(last, loan.last_month);
  const ScheduleRows& regular = loan.comparison.regular;
  const ScheduleRows& accelerated = loan.comparison.accelerated;
  if (arithmetic == Arithmetic::kCents) {
    // Whole cents add exactly: their sum is AddFigure's, month by month, without its
    // rounding and division at every month (most of the cost of a summary's totals).
    std::int64_t regular_cents = 0;
    std::int64_t accelerated_cents = 0;
    for (int m = 1; m <= end; ++m) {
      const auto k = static_cast<std::size_t>(m);
      regular_cents += MoneyToCents(regular[k].interest);
      accelerated_cents += MoneyToCents(accelerated[k].interest);
    }
    ComparisonTotals totals{arithmetic, CentsToMoney(regular_cents),
                            CentsToMoney(accelerated_cents)};
    totals.Finish();
    return totals;
  }
  ComparisonTotals totals{arithmetic};
  for (int m = 1; m <= end; ++m) {
    const auto k = static_cast<std::size_t>(m);
    totals.Add(regular[k], accelerated[k]);
  }
  totals.Finish();
  return totals;
}

namespace {

// `request` as a `kind` table listed `by`, not printed: with its extras, or without any
// when it pays none.
TableRequest AsTable(const TableRequest& request, TableKind kind, DisplayBy by) {
  TableRequest table = HasExtras(request) ? request : WithoutExtras(request, kind);
  table.kind = kind;
  table.display_by = by;
  table.print = false;
  return table;
}

}  // namespace

TableRequest SummaryRequestOf(const TableRequest& request) {
  if (!request.frequency.Monthly()) {
    TableRequest monthly = WithoutExtras(request, TableKind::PlainTable);
    monthly.frequency = PaymentFrequency{};
    return SummaryRequestOf(monthly);
  }
  return AsTable(request, TableKind::ComparisonTable, DisplayBy::ByMonth);
}

TableRequest PlanRequestOf(const TableRequest& request) {
  return AsTable(request, TableKind::AcceleratedTable, DisplayBy::ByPaymentNumber);
}

bool IsItsOwnPlan(const TableRequest& request) {
  return request.kind == TableKind::AcceleratedTable && HasExtras(request);
}

namespace {

// The schedules of `request` alone.
ComputedLoan ListedLoanOf(const TableRequest& request,
                          const std::function<void(ComputeStep)>& on_step, bool years = true) {
  const auto step = [&](ComputeStep s) {
    if (on_step) on_step(s);
  };
  if (request.kind != TableKind::ComparisonTable) {
    step(ComputeStep::kAmortization);
    return ComputedLoanOf(request, AmortizationSchedule(request));
  }
  if (request.arithmetic == Arithmetic::kCents) {
    // The payment changes from the same passes.
    step(ComputeStep::kRegular);
    step(ComputeStep::kAccelerated);
    CentsComparison cents = CentsComparisonOf(Checked(request));
    return LoanOf(request, std::move(cents.schedule), std::move(cents.payment_changes), years);
  }
  ComparisonSchedule schedule;
  step(ComputeStep::kRegular);
  schedule.regular = RegularSchedule(request);
  step(ComputeStep::kAccelerated);
  AcceleratedSchedule accelerated = AcceleratedScheduleOf(request);
  schedule.accelerated = std::move(accelerated.rows);
  schedule.payoff = accelerated.payoff;
  return LoanOf(request, std::move(schedule), PaymentChangesOf(request), years);
}

std::shared_ptr<const ComputedLoan> CompanionOf(const TableRequest& request) {
  return std::make_shared<const ComputedLoan>(ListedLoanOf(request, {}));
}

// A monthly amortization table in cents with the loans its summary and chart read, from
// one pass of each schedule: the table lists one schedule of the comparison its summary
// reads (the plain table the regular one, the accelerated table the accelerated one),
// and the chart's line without extras is the regular one. Nothing when that comparison
// is not of the table's own schedules: an accelerated table without extras (the summary
// is of the loan without any) or a plain table that keeps a variable schedule.
std::optional<ComputedLoan> CentsTableLoan(const TableRequest& request, LoanFaces faces,
                                           const std::function<void(ComputeStep)>& on_step) {
  const bool accelerated = request.kind == TableKind::AcceleratedTable;
  if (accelerated ? !HasExtras(request) : request.variable_schedule) return std::nullopt;
  const TableRequest summary_request = SummaryRequestOf(Checked(request));
  if (on_step) on_step(ComputeStep::kAmortization);
  CentsComparison cents = CentsComparisonOf(Checked(summary_request));
  const ComparisonSchedule& schedule = cents.schedule;
  ComputedLoan loan =
      LoanOf(request, CentsTableOf(accelerated ? schedule.accelerated : schedule.regular),
             cents.payment_changes);
  if (faces == LoanFaces::kEvery && accelerated) {
    const TableRequest plain = WithoutExtras(request, TableKind::PlainTable);
    loan.without_extras = std::make_shared<const ComputedLoan>(
        LoanOf(plain, CentsTableOf(schedule.regular), PaymentChangesOf(plain)));
  }
  loan.summary = std::make_shared<const ComputedLoan>(
      LoanOf(summary_request, std::move(cents.schedule), std::move(cents.payment_changes)));
  return loan;
}

}  // namespace

ComputedLoan ComputeLoan(const TableRequest& request, LoanFaces faces,
                         const std::function<void(ComputeStep)>& on_step) {
  CountLoanComputed();
  const bool periodic = !request.frequency.Monthly();
  const bool own_schedules = faces == LoanFaces::kFigures || faces == LoanFaces::kListing;
  if (!own_schedules && request.arithmetic == Arithmetic::kCents && !periodic &&
      request.kind != TableKind::ComparisonTable) {
    if (std::optional<ComputedLoan> loan = CentsTableLoan(request, faces, on_step)) {
      return *std::move(loan);
    }
  }
  ComputedLoan loan = ListedLoanOf(request, on_step, faces != LoanFaces::kFigures);
  if (own_schedules) return loan;
  if (periodic || !loan.IsComparison()) loan.summary = CompanionOf(SummaryRequestOf(request));
  if (periodic && !IsItsOwnPlan(request)) {
    loan.plan = CompanionOf(PlanRequestOf(request));
  }
  // Paid every 2 weeks or every week, the chart's line without extras is the summary's.
  if (faces == LoanFaces::kEvery && loan.kind == TableKind::AcceleratedTable && !periodic) {
    loan.without_extras = CompanionOf(WithoutExtras(request, TableKind::PlainTable));
  }
  return loan;
}

}  // namespace morvale
