/*
 * Condenses a computed loan into the figures that show what paying extra changes. Both
 * SummarizeLoan overloads lead to SummaryOfComparison, which sets the regular schedule against the
 * accelerated one, or to SummaryOfPeriodic, which takes that result for the monthly loan and puts
 * the plan's payments in the accelerated place. The optional fields stay empty unless the request
 * has what they describe, so callers must test them first. Sums of extras and the saved-per-extra
 * ratio are worked in whole cents and become money again only at the end.
 */
#include "amortization/loan_summary.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

#include "amortization/computed_loan.h"

namespace morvale {
namespace {

// saved ÷ extra in cents, rounded half up; extra_cents above 0.
std::int64_t RatioCents(std::int64_t saved_cents, std::int64_t extra_cents) {
  // The quotient in cents is 100 * saved / extra; adding half and doubling both sides keeps it in
  // integers. Saved 1 and extra 8 is 12.5 cents: (200 + 8) / 16 = 13.
  const std::int64_t numerator = 200 * saved_cents + extra_cents;
  const std::int64_t denominator = 2 * extra_cents;
  std::int64_t quotient = numerator / denominator;
  // Integer division truncates toward zero, which would round a negative ratio up. Saved -1000 and
  // extra 300 gives -199700 / 600 = -332, lowered here to -333. The denominator is positive, so
  // the numerator alone decides the sign.
  if (numerator % denominator != 0 && numerator < 0) --quotient;  // floor
  return quotient;
}

}  // namespace

std::optional<double> SavedPerExtra(double interest_saved, double extra_paid) {
  const std::int64_t extra = MoneyToCents(extra_paid);
  // Tested after the conversion to cents, so an extra that comes to zero cents gives no ratio and
  // RatioCents never divides by zero.
  if (extra <= 0) return std::nullopt;
  return static_cast<double>(RatioCents(MoneyToCents(interest_saved), extra)) / 100.0;
}

std::string_view ArithmeticName(const TableRequest& request) {
  return request.arithmetic == Arithmetic::kCents ? "cents" : "classic";
}

bool HasExtras(const TableRequest& request) {
  if (request.kind == TableKind::PlainTable) return false;
  // A variable schedule counts even if it ends up paying nothing, so a summary with extras can
  // still lack saved_per_extra.
  return request.variable_schedule || EffectiveFixedExtra(request) > 0.0f;
}

namespace {

ScheduleSummary ScheduleSummaryOf(const ComputedLoan& loan, const ScheduleRows& rows, int month,
                                  double interest, bool has_start) {
  ScheduleSummary summary;
  summary.payments = month;
  // Rows are indexed by payment number itself, without subtracting 1, so month must be a valid
  // index into rows.
  summary.last_payment = PaymentMade(rows[static_cast<std::size_t>(month)]);
  if (has_start) summary.last_date = loan.MonthOf(month);
  summary.interest = interest;
  return summary;
}

InsuranceEnd InsuranceEndOf(const ComputedLoan& loan, const InsurancePaid& paid, bool has_start) {
  InsuranceEnd end;
  end.payment = paid.last_month;
  // A last month of 0 means there is no premium month to date, so the date stays empty even with a
  // start date.
  if (has_start && paid.last_month > 0) end.date = loan.MonthOf(paid.last_month);
  end.paid = paid.paid;
  return end;
}

std::optional<InsuranceSummary> InsuranceSummaryOf(const ComputedLoan& loan, bool extras,
                                                   bool has_start) {
  const MortgageInsurance& insurance = loan.request.insurance;
  if (!insurance.Active()) return std::nullopt;
  InsuranceSummary summary;
  summary.premium = CentsToMoney(insurance.PremiumCents());
  summary.regular = InsuranceEndOf(loan, loan.regular_insurance, has_start);
  if (!extras) return summary;
  summary.accelerated = InsuranceEndOf(loan, loan.accelerated_insurance, has_start);
  // Subtracted in cents, so the difference agrees to the cent with the two paid amounts.
  summary.saved = CentsToMoney(MoneyToCents(loan.regular_insurance.paid) -
                               MoneyToCents(loan.accelerated_insurance.paid));
  return summary;
}

// The events of the summary's loan and the payments they change.
void AddEvents(LoanSummary& summary, const ComputedLoan& loan, bool has_start, bool extras) {
  const LoanEvents& events = loan.request.events;
  const auto month = [&](int m) -> std::optional<CalendarMonth> {
    if (!has_start) return std::nullopt;
    return loan.MonthOf(m);
  };
  for (const RateChange& change : events.rate_changes) {
    // The rate is held in thousandths of a percent: 6125 becomes 6.125.
    summary.rate_changes.push_back(
        {change.from_payment, month(change.from_payment), change.rate_thousandths / 1000.0});
  }
  for (const std::int16_t recast : events.recasts) {
    summary.recasts.push_back({recast, month(recast)});
  }
  // Without extras the summary shows only the regular schedule, so only its changes.
  std::int64_t regular = MoneyToCents(summary.payment);
  for (const PaymentChange& change : loan.payment_changes) {
    // Compared with the last change listed, not with the first payment. From 1000.00, changes to
    // 950.00, 950.00 and 1000.00 list the first and the third. With extras nothing is skipped,
    // since the accelerated payment may change while the regular one does not.
    if (!extras && change.regular_cents == regular) continue;
    regular = change.regular_cents;
    SummaryPaymentChange shown{change.from_payment, month(change.from_payment),
                               CentsToMoney(change.regular_cents), std::nullopt};
    if (extras && change.accelerated_cents) {
      shown.accelerated = CentsToMoney(*change.accelerated_cents);
    }
    summary.payments_changed.push_back(shown);
  }
}

// The summary of a comparison loan (loan.request a comparison request).
LoanSummary SummaryOfComparison(const ComputedLoan& loan, bool has_start) {
  const TableRequest& request = loan.request;
  const bool extras = HasExtras(request);
  LoanSummary summary;
  summary.arithmetic = ArithmeticName(request);
  summary.under_way = request.under_way.active;
  const HeaderFigures terms = HeaderFiguresOf(request);
  summary.amount = terms.loan_amount;
  // The rate as entered: a float of at most five significant digits, so three
  // decimals give it back exactly.
  summary.rate = std::round(terms.annual_rate * 1000.0) / 1000.0;
  summary.term_months = request.term_months;
  if (has_start) summary.start = loan.MonthOf(1);
  summary.payment = terms.monthly_payment;
  const ComparisonSchedule& schedule = loan.comparison;
  summary.regular = ScheduleSummaryOf(loan, schedule.regular, loan.last_month,
                                      loan.totals.regular_interest, has_start);
  summary.insurance = InsuranceSummaryOf(loan, extras, has_start);
  AddEvents(summary, loan, has_start, extras);
  // What follows reads the accelerated schedule; returning here leaves those optionals empty,
  // which is how a reader tells that no extra is paid.
  if (!extras) return summary;
  summary.accelerated = ScheduleSummaryOf(loan, schedule.accelerated, loan.payoff_month,
                                          loan.totals.accelerated_interest, has_start);
  // The extra actually paid, summed to the cent as listed.
  std::int64_t extra_cents = 0;
  // Starts at payment 1 and stops at the payoff month, so no row after the payoff is counted.
  for (int m = 1; m <= loan.payoff_month; ++m)
    extra_cents += MoneyToCents(schedule.accelerated[static_cast<std::size_t>(m)].extra);
  summary.accelerated->extra = CentsToMoney(extra_cents);
  summary.months_saved = summary.regular.payments - summary.accelerated->payments;
  summary.interest_saved = loan.totals.interest_saved;
  summary.payoff = schedule.payoff;
  summary.saved_per_extra = SavedPerExtra(loan.totals.interest_saved, summary.accelerated->extra);
  if (!request.events.recasts.empty()) {
    // The same loan is computed again with its extras but without recasts, to price the recasts.
    // If it pays off in month 240 saving 50000.00, and the recast loan in month 250 saving
    // 47000.00, the cost is 10 months and 3000.00.
    TableRequest kept = request;
    kept.events.recasts.clear();
    const ComputedLoan kept_loan = ComputeLoan(kept, LoanFaces::kFigures);
    summary.recast_cost = RecastCost{loan.payoff_month - kept_loan.payoff_month,
                                     AddFigure(request.arithmetic, kept_loan.totals.interest_saved,
                                               -loan.totals.interest_saved)};
  }
  return summary;
}

// The summary of a loan paid every 2 weeks or every week: the monthly loan without
// extras (`monthly`, of SummaryRequestOf) against the plan's payments with its extras
// (`paid`, of PlanRequestOf).
LoanSummary SummaryOfPeriodic(const TableRequest& request, const ComputedLoan& monthly,
                              const ComputedLoan& paid, bool has_start) {
  // The monthly loan has no extras, so this returns with the accelerated fields empty and the
  // lines below fill them.
  LoanSummary summary = SummaryOfComparison(monthly, has_start);
  ScheduleSummary accelerated;
  // Counts the plan's own payments, weekly or every 2 weeks, so it must not be subtracted from the
  // regular count of months.
  accelerated.payments = paid.last_month;
  const AmortizationRow& last = paid.amortization[static_cast<std::size_t>(paid.last_month)];
  accelerated.last_payment = PaymentMade(last);
  if (has_start) accelerated.last_date = paid.MonthOf(paid.last_month);
  std::int64_t extra_cents = 0;
  for (int m = 1; m <= paid.last_month; ++m)
    extra_cents += MoneyToCents(paid.amortization[static_cast<std::size_t>(m)].extra);
  // The interest is cumulative, so the last row already holds the total.
  accelerated.interest = last.cumulative_interest;
  accelerated.extra = CentsToMoney(extra_cents);
  // Converts the last payment's number to calendar months, the unit of the regular schedule. A
  // plan ending in month 300 against 360 regular payments saves 60.
  const int months = MonthsThrough(request, paid.last_month);
  summary.accelerated = accelerated;
  summary.months_saved = summary.regular.payments - months;
  summary.interest_saved =
      AddFigure(request.arithmetic, summary.regular.interest, -accelerated.interest);
  summary.payoff = PayoffTimeOf(request, paid.last_month);
  summary.saved_per_extra = SavedPerExtra(*summary.interest_saved, accelerated.extra);
  PeriodicPlan periodic;
  periodic.every = request.frequency.every;
  periodic.fraction_payment = request.frequency.fraction_payment;
  // Taken from the plan's request; summary.payment keeps the monthly loan's payment.
  periodic.payment = HeaderFiguresOf(paid.request).monthly_payment;
  if (has_start) periodic.first = PaymentDate(request, 1);
  summary.periodic = periodic;
  return summary;
}

}  // namespace

LoanSummary SummarizeLoan(const TableRequest& request, bool has_start) {
  const ComputedLoan monthly = ComputeLoan(SummaryRequestOf(request), LoanFaces::kFigures);
  if (request.frequency.Monthly()) return SummaryOfComparison(monthly, has_start);
  // The plan is computed as a listing because SummaryOfPeriodic walks its amortization rows, while
  // the monthly loan is read through its comparison schedules.
  return SummaryOfPeriodic(request, monthly,
                           ComputeLoan(PlanRequestOf(request), LoanFaces::kListing), has_start);
}

LoanSummary SummarizeLoan(const ComputedLoan& loan, bool has_start) {
  const TableRequest& request = loan.request;
  if (!request.frequency.Monthly()) {
    const auto monthly = CompanionOr(loan.summary, SummaryRequestOf(request));
    // Here the loan's own rows are already the plan's payments, so no separate plan loan is
    // needed.
    if (IsItsOwnPlan(request)) {
      return SummaryOfPeriodic(request, *monthly, loan, has_start);
    }
    return SummaryOfPeriodic(request, *monthly, *CompanionOr(loan.plan, PlanRequestOf(request)),
                             has_start);
  }
  // SummaryOfComparison needs both schedules, which a comparison loan carries itself; another kind
  // goes through the loan for its summary request.
  if (loan.IsComparison()) return SummaryOfComparison(loan, has_start);
  return SummaryOfComparison(*CompanionOr(loan.summary, SummaryRequestOf(request)), has_start);
}

}  // namespace morvale
