// A loan computed for every face: the loans its summary and chart read come with it,
// each the same as its own schedule functions compute it, and none is computed twice.
#include "amortization/computed_loan.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "amortization/computation_count.h"
#include "amortization/loan_summary.h"
#include "support/loan_request.h"

namespace morvale {
namespace {

using testing::LoanRequest;

// Holds a computed loan against the schedule functions run directly on the request. Only the part
// that the request's kind fills is compared, and since the checks are EXPECTs, one mismatch does
// not hide the others.
void ExpectSchedulesOf(const ComputedLoan& loan, const TableRequest& request) {
  EXPECT_EQ(loan.request.kind, request.kind);
  // The branch follows the kind asked for, not the one the loan reports, so a wrong kind fails
  // above and the schedules are still compared with those requested.
  if (request.kind == TableKind::ComparisonTable) {
    const ComparisonSchedule schedule = ComparisonScheduleOf(request);
    EXPECT_EQ(loan.comparison.regular, schedule.regular);
    EXPECT_EQ(loan.comparison.accelerated, schedule.accelerated);
    EXPECT_EQ(loan.comparison.payoff, schedule.payoff);
  } else {
    EXPECT_EQ(loan.amortization, AmortizationSchedule(request));
  }
  // Payment changes are compared for cents arithmetic alone; a classic loan passes whatever its
  // list holds.
  if (request.arithmetic == Arithmetic::kCents) {
    EXPECT_EQ(loan.payment_changes, CentsPaymentChanges(request));
  }
}

struct LoanCase {
  std::string name;
  TableRequest request;
};

// The request is taken by value, so the shared constants below stay as they are and each case
// starts from the same base.
TableRequest With(TableRequest request, const std::function<void(TableRequest&)>& change) {
  change(request);
  return request;
}

// This and kPlain have to stay above kCases, which copies them while the file's globals are
// initialized in order of definition.
const TableRequest kAccelerated = LoanRequest(250000, 6.25, 360)
                                      .Extra(150)
                                      .Kind(TableKind::AcceleratedTable)
                                      .Start(1, 27)
                                      .Cents();
const TableRequest kPlain = LoanRequest(250000, 6.25, 360).Start(1, 27).Cents();

void AddEvents(TableRequest& r) {
  r.events.rate_changes = {RateChange{13, 7000}};
  r.events.recasts = {24};
}
// No recast here, unlike AddEvents: a recast's summary computes one more loan, which would break
// the count of 2 expected below.
void AddRateChange(TableRequest& r) { r.events.rate_changes = {RateChange{13, 7000}}; }
// Reads the loan amount from the request's exact cents, so those must be set before this is
// applied.
void AddInsurance(TableRequest& r) { r.insurance = {r.exact.loan_cents, 550, 30'000'000, 80}; }
// Each extra is given twice, in dollars and in cents, and the two must agree: 500.00 is 50,000
// cents. The first period runs from March 2027 to December 2030, the second covers January 2035
// alone.
void AddPeriods(TableRequest& r) {
  r.variable_schedule = true;
  r.periods = {ExtraPeriod{202703, 203012, 500.0f, 50'000},
               ExtraPeriod{203501, 203501, 20000.0f, 2'000'000}};
}

const LoanCase kCases[] = {
    {"accelerated", kAccelerated},
    {"accelerated, periods", With(kAccelerated, AddPeriods)},
    {"accelerated, events", With(kAccelerated, AddEvents)},
    {"accelerated, insurance", With(kAccelerated, AddInsurance)},
    {"accelerated, classic",
     LoanRequest(250000, 6.25, 360).Extra(150).Kind(TableKind::AcceleratedTable).Start(1, 27)},
    {"plain", kPlain},
    {"plain, events", With(kPlain, AddEvents)},
    {"plain, insurance", With(kPlain, AddInsurance)},
    {"plain, classic", LoanRequest(250000, 6.25, 360).Start(1, 27)},
    {"comparison, events",
     With(LoanRequest(250000, 6.25, 360).Extra(150).Start(1, 27).Cents(), AddEvents)},
};

TEST(ComputedLoanTest, TheLoansItsSummaryAndChartReadAreTheirSchedulesOwn) {
  for (const LoanCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const TableRequest& rq = c.request;
    const ComputedLoan loan = ComputeLoan(rq);
    ExpectSchedulesOf(loan, rq);
    if (rq.kind == TableKind::ComparisonTable) {
      EXPECT_EQ(loan.summary, nullptr);  // the summary reads the loan itself
    } else {
      // ASSERT, because the next line dereferences the pointer; a failure ends the test and leaves
      // the remaining cases unchecked.
      ASSERT_NE(loan.summary, nullptr);
      ExpectSchedulesOf(*loan.summary, SummaryRequestOf(rq));
    }
    if (rq.kind == TableKind::AcceleratedTable) {
      ASSERT_NE(loan.without_extras, nullptr);
      ExpectSchedulesOf(*loan.without_extras, WithoutExtras(rq, TableKind::PlainTable));
    } else {
      EXPECT_EQ(loan.without_extras, nullptr);
    }
    // A listing reads the loan alone.
    const ComputedLoan listed = ComputeLoan(rq, LoanFaces::kListing);
    ExpectSchedulesOf(listed, rq);
    EXPECT_EQ(listed.summary, nullptr);
    EXPECT_EQ(listed.without_extras, nullptr);
  }
}

// The passes over the term each kind of loan makes for each kind of face.
TEST(ComputedLoanTest, EachScheduleIsComputedOnce) {
  struct Case {
    std::string name;
    TableRequest request;
    LoanFaces faces;
    // Expected passes over the term. The classic accelerated loan takes 1 for its table, 2 for the
    // sides of its comparison and 1 without extras, 4 in all; in cents, 2 are enough for every
    // face.
    int schedules;
  } cases[] = {
      {"comparison", LoanRequest(250000, 6.25, 360).Extra(150).Cents(), LoanFaces::kEvery, 2},
      // (A recast's summary also computes the loan that keeps its payment.)
      {"comparison, rate change",
       With(LoanRequest(250000, 6.25, 360).Extra(150).Cents(), AddRateChange), LoanFaces::kEvery,
       2},
      {"accelerated, listing", kAccelerated, LoanFaces::kListing, 1},
      {"accelerated, summary", kAccelerated, LoanFaces::kSummary, 2},
      {"accelerated, every face", kAccelerated, LoanFaces::kEvery, 2},
      {"plain, every face", kPlain, LoanFaces::kEvery, 2},
      // Classic tables are an arithmetic of their own: the table, its comparison and, for
      // the chart, the table without extras.
      {"accelerated, classic",
       LoanRequest(250000, 6.25, 360).Extra(150).Kind(TableKind::AcceleratedTable),
       LoanFaces::kEvery, 4},
      {"plain, classic", LoanRequest(250000, 6.25, 360), LoanFaces::kEvery, 3},
  };
  for (const Case& c : cases) {
    // The counts are running totals that other tests add to as well, so only the difference across
    // the call tells what this loan cost.
    const ComputationCount before = ComputationsSoFar();
    const ComputedLoan loan = ComputeLoan(c.request, c.faces);
    const ComputationCount computed = ComputationsSoFar() - before;
    // The loans that come with it must not count as loans of their own.
    EXPECT_EQ(computed.loans, 1) << c.name;
    EXPECT_EQ(computed.schedules, c.schedules) << c.name;
    // What the summary reads is there already.
    const ComputationCount summarized = ComputationsSoFar();
    // The result is dropped; the call matters only for the schedules it may add to the count.
    SummarizeLoan(loan, true);
    // A listing carries no summary loan, so summarizing it is not held to zero further passes.
    if (c.faces != LoanFaces::kListing) {
      EXPECT_EQ(ComputationsSoFar().schedules, summarized.schedules) << c.name;
    }
  }
}

}  // namespace
}  // namespace morvale
