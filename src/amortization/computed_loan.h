// A loan computed once: the schedules of one request in its arithmetic with what
// every face reads from them (the screen and printed tables, the exports, the
// summary, plan, compare, the chart and the PDF). Nothing in it is text; the faces
// format what they show.
//
// The rules that each face used to apply on its own live here, once:
// - where a listing ends (ListedLastMonth): after the month whose regular (or, for
//   the amortization tables, only) balance is 0, or at the end of the term;
// - the payoff of the schedule with extras (payoff_month);
// - the calendar month of a payment (MonthOf, PaymentMonth);
// - the sums of a calendar year (years), added as the arithmetic adds;
// - the payments that the loan's events change (payment_changes).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "amortization/calculation.h"
#include "amortization/cents_schedule.h"

namespace morvale {

// The sums of one calendar year of a computed loan over its listed months.
struct LoanYear {
  int year = 0;         // four digits
  int first_month = 0;  // payment numbers of the year's first and last listed months
  int last_month = 0;
  ComparisonYearTotals comparison;  // a comparison loan: both schedules
  YearTotals amortization;          // an amortization table: its one schedule
};

// The mortgage insurance of one schedule: the month of its last premium (0 without
// insurance) and the premiums paid, to the cent.
struct InsurancePaid {
  int last_month = 0;
  double paid = 0.0;

  friend bool operator==(const InsurancePaid&, const InsurancePaid&) = default;
};

struct ComputedLoan {
  TableRequest request;                         // the request as computed
  TableKind kind = TableKind::ComparisonTable;  // the request's (an accelerated or plain table for
                                                // a listing of rows)
  // A comparison loan: both schedules (term_months + 1 rows each, row 0 empty).
  ComparisonSchedule comparison;
  // An accelerated or plain table: its one schedule.
  AmortizationRows amortization;
  // The last month a listing shows: the month whose regular (or only) balance is 0,
  // or the last month of the term.
  int last_month = 0;
  // A comparison loan: the month in which the schedule with extras is paid off, or
  // last_month when it is not paid off by then. An amortization table: last_month.
  int payoff_month = 0;
  // The calendar years of months 1..last_month, in order.
  std::vector<LoanYear> years;
  // A comparison loan: the totals line over months 1..last_month.
  ComparisonTotals totals;
  // The insurance of the regular (or only) schedule over months 1..last_month, and of
  // the comparison's accelerated schedule over months 1..payoff_month.
  InsurancePaid regular_insurance;
  InsurancePaid accelerated_insurance;
  // Where a rate change or a recast changes a scheduled payment (cents only).
  std::vector<PaymentChange> payment_changes;
  // The loans the summary and the chart read besides this one, computed with it for
  // the faces that read them (LoanFaces); empty where they read this loan itself:
  // - summary: the comparison the summary's figures come from (SummaryRequestOf), for
  //   an amortization table or a loan paid every 2 weeks or every week;
  // - plan: paid every 2 weeks or every week, the payments' accelerated table
  //   (PlanRequestOf), unless this loan is that table;
  // - without_extras: a monthly accelerated table's plain table, the chart's line
  //   without extras (paid every 2 weeks or every week, that line is summary's).
  std::shared_ptr<const ComputedLoan> summary;
  std::shared_ptr<const ComputedLoan> plan;
  std::shared_ptr<const ComputedLoan> without_extras;

  bool IsComparison() const { return kind == TableKind::ComparisonTable; }
  // The calendar month of payment m.
  CalendarMonth MonthOf(int m) const { return PaymentMonth(request, m); }
  // Whether payment m is the last of its calendar year (a monthly loan's December).
  bool EndsYear(int m) const { return MonthOf(m + 1).year != MonthOf(m).year; }
  // A comparison loan: the payoff time of its totals line, years and months from the
  // first payment's month through the payoff month by the loan's calendar ({0, 0} when
  // not paid off within the term).
  PayoffTime PayoffTimeShown() const;
};

// The payoff month of a schedule with extras whose payoff time is `payoff`, in a
// listing that ends with `last_month`: that month, or last_month when it is not paid
// off by then.
int PayoffMonthOf(const PayoffTime& payoff, int last_month);

// The totals line of a comparison loan over months 1..last only.
ComparisonTotals TotalsThrough(const ComputedLoan& loan, int last);

// The comparison request whose schedules the summary of `request` reads: the request
// itself (without extras, the loan without any) as a comparison listed by month; paid
// every 2 weeks or every week, the monthly loan without extras.
TableRequest SummaryRequestOf(const TableRequest& request);
// Paid every 2 weeks or every week: the accelerated table of the payments (with the
// request's extras, if any), which the summary sets against the monthly loan.
TableRequest PlanRequestOf(const TableRequest& request);
// Whether the loan of `request` is itself that table: an accelerated table with extras.
bool IsItsOwnPlan(const TableRequest& request);

// A loan computed with another for a face (ComputedLoan::summary, plan, without_extras):
// `companion`, or when that loan was computed for its listing only, `of` computed now.
std::shared_ptr<const ComputedLoan> CompanionOr(
    const std::shared_ptr<const ComputedLoan>& companion, const TableRequest& of);

// What a loan is computed for: the summary's figures of a comparison read its own
// schedules without the year sums (they are most of such a loan's cost); a listing its
// own schedules with them; the summary also the loans of ComputedLoan::summary and plan;
// the chart (and so every face) those and without_extras.
enum class LoanFaces : std::int8_t { kFigures, kListing, kSummary, kEvery };

// The steps of ComputeLoan, for a screen that shows its progress.
enum class ComputeStep { kRegular, kAccelerated, kAmortization };

// Computes `request` (any kind) with what `faces` read. Throws RequestRefused like the
// schedule functions. `on_step` is told before each of the listed schedules is computed.
ComputedLoan ComputeLoan(const TableRequest& request, LoanFaces faces = LoanFaces::kEvery,
                         const std::function<void(ComputeStep)>& on_step = {});
// The same from schedules computed elsewhere (tests hand in schedules of their own).
ComputedLoan ComputedLoanOf(const TableRequest& request, ComparisonSchedule schedule);
ComputedLoan ComputedLoanOf(const TableRequest& request, AmortizationRows rows);

}  // namespace morvale
