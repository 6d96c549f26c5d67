#include "amortization/computed_loan.h"

#include <algorithm>
#include <cstdint>
#include <utility>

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

// A comparison loan; its year sums only when `years` (they cost more than the rest).
ComputedLoan ComparisonLoanOf(const TableRequest& request, ComparisonSchedule schedule,
                              bool years) {
  ComputedLoan loan;
  loan.request = request;
  loan.payment_changes = PaymentChangesOf(request);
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

}  // namespace

ComputedLoan ComputedLoanOf(const TableRequest& request, ComparisonSchedule schedule) {
  return ComparisonLoanOf(request, std::move(schedule), true);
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

ComputedLoan ComputeLoan(const TableRequest& request,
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

ComputedLoan ComputeLoanWithoutYears(const TableRequest& request) {
  if (request.kind != TableKind::ComparisonTable) return ComputeLoan(request);
  return ComparisonLoanOf(request, ComparisonScheduleOf(request), false);
}

}  // namespace morvale
