#include "amortization/computed_loan.h"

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

std::vector<PaymentChange> PaymentChangesOf(const TableRequest& request) {
  if (request.arithmetic != Arithmetic::kCents) return {};
  return CentsPaymentChanges(request);
}

}  // namespace

ComputedLoan ComputedLoanOf(const TableRequest& request, ComparisonSchedule schedule) {
  ComputedLoan loan;
  loan.request = request;
  loan.payment_changes = PaymentChangesOf(request);
  loan.kind = TableKind::ComparisonTable;
  loan.comparison = std::move(schedule);
  loan.last_month = ComparisonLastMonth(loan.comparison, DisplayBy::ByMonth);
  loan.payoff_month = PayoffMonthOf(loan.comparison.payoff, loan.last_month);
  loan.totals.arithmetic = request.arithmetic;
  const ScheduleRows& regular = loan.comparison.regular;
  const ScheduleRows& accelerated = loan.comparison.accelerated;
  loan.years = YearsOf(loan, [&](LoanYear& year, std::size_t m) {
    year.comparison.Add(regular[m], accelerated[m]);
    loan.totals.Add(regular[m], accelerated[m]);
  });
  loan.totals.Finish();
  loan.regular_insurance = InsuranceOf(regular, loan.last_month);
  loan.accelerated_insurance = InsuranceOf(accelerated, loan.payoff_month);
  return loan;
}

ComputedLoan ComputedLoanOf(const TableRequest& request, AmortizationRows rows) {
  ComputedLoan loan;
  loan.request = request;
  loan.payment_changes = PaymentChangesOf(request);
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

int PayoffMonthOf(const PayoffTime& payoff, int last_month) {
  const int paid = payoff.years * 12 + payoff.months;
  return paid > 0 && paid <= last_month ? paid : last_month;
}

ComparisonTotals TotalsThrough(const ComputedLoan& loan, int last) {
  ComparisonTotals totals{loan.request.arithmetic};
  for (int m = 1; m <= last && m <= loan.last_month; ++m) {
    const auto k = static_cast<std::size_t>(m);
    totals.Add(loan.comparison.regular[k], loan.comparison.accelerated[k]);
  }
  totals.Finish();
  return totals;
}

TableRequest SummaryRequestOf(const TableRequest& request) {
  if (!request.frequency.Monthly()) {
    TableRequest monthly = WithoutExtras(request, TableKind::PlainTable);
    monthly.frequency = PaymentFrequency{};
    return SummaryRequestOf(monthly);
  }
  TableRequest comparison =
      HasExtras(request) ? request : WithoutExtras(request, TableKind::ComparisonTable);
  comparison.kind = TableKind::ComparisonTable;
  comparison.display_by = DisplayBy::ByMonth;
  comparison.print = false;
  return comparison;
}

TableRequest PlanRequestOf(const TableRequest& request) {
  TableRequest plan =
      HasExtras(request) ? request : WithoutExtras(request, TableKind::AcceleratedTable);
  plan.kind = TableKind::AcceleratedTable;
  plan.display_by = DisplayBy::ByPaymentNumber;
  plan.print = false;
  return plan;
}

namespace {

// The schedules of `request` alone.
ComputedLoan ListedLoanOf(const TableRequest& request,
                          const std::function<void(ComputeStep)>& on_step) {
  const auto step = [&](ComputeStep s) {
    if (on_step) on_step(s);
  };
  if (request.kind != TableKind::ComparisonTable) {
    step(ComputeStep::kAmortization);
    return ComputedLoanOf(request, AmortizationSchedule(request));
  }
  ComparisonSchedule schedule;
  step(ComputeStep::kRegular);
  schedule.regular = RegularSchedule(request);
  step(ComputeStep::kAccelerated);
  AcceleratedSchedule accelerated = AcceleratedScheduleOf(request);
  schedule.accelerated = std::move(accelerated.rows);
  schedule.payoff = accelerated.payoff;
  return ComputedLoanOf(request, std::move(schedule));
}

std::shared_ptr<const ComputedLoan> CompanionOf(const TableRequest& request) {
  return std::make_shared<const ComputedLoan>(ListedLoanOf(request, {}));
}

}  // namespace

ComputedLoan ComputeLoan(const TableRequest& request, LoanFaces faces,
                         const std::function<void(ComputeStep)>& on_step) {
  CountLoanComputed();
  ComputedLoan loan = ListedLoanOf(request, on_step);
  if (faces == LoanFaces::kListing) return loan;
  const bool periodic = !request.frequency.Monthly();
  if (periodic || !loan.IsComparison()) loan.summary = CompanionOf(SummaryRequestOf(request));
  // An accelerated table with extras is its own plan.
  if (periodic && !(loan.kind == TableKind::AcceleratedTable && HasExtras(request))) {
    loan.plan = CompanionOf(PlanRequestOf(request));
  }
  if (faces == LoanFaces::kEvery && loan.kind == TableKind::AcceleratedTable) {
    loan.without_extras = CompanionOf(WithoutExtras(request, TableKind::PlainTable));
  }
  return loan;
}

}  // namespace morvale
