// Rate changes and recasts in the cents arithmetic.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "amortization/cents_schedule.h"
#include "amortization/computed_loan.h"
#include "support/loan_request.h"
#include "support/repaid_exactly.h"

namespace morvale {
namespace {

// Checks how rate changes and recasts reshape cents schedules. The tests build a request with
// RequestOf, set events on it and read the outcome from ComparisonScheduleOf, AmortizationSchedule
// or ComputeLoan, usually beside the same loan without events or a payment worked out by
// CentsMonthlyPayment. Four of them run over the shared kLoans; the lump and refusal tests build
// their own 300,000 loan. Money read from rows is turned back into whole cents by rounding, so
// that payments and balances compare exactly rather than as floating-point values.
std::int64_t C(double money) { return std::llround(money * 100.0); }

// A cents comparison loan, its floats filled as the command line fills them.
struct Loan {
  std::int64_t cents;
  // Thousandths of a percent a year: 6500 is 6.5 %, which RequestOf passes on as 6500 / 1000.0.
  std::int32_t rate;
  std::int16_t months;
  std::int64_t extra_cents;
};

TableRequest RequestOf(const Loan& loan, TableKind kind = TableKind::ComparisonTable) {
  return testing::LoanRequest(loan.cents / 100.0, loan.rate / 1000.0, loan.months)
      .Extra(loan.extra_cents / 100.0)
      .Kind(kind)
      .Start(1, 26)
      .Years(0)
      .Cents();
}

const Loan kLoans[] = {
    {30'000'000, 6500, 360, 0},        // 300,000 at 6.5 % for 30 years
    {30'000'000, 6500, 360, 20'000},   // with 200.00 extra
    {10'000'000, 10000, 360, 10'000},  // 100,000 at 10 %
    {2'500'000, 3250, 120, 5'000},     // 25,000 at 3.25 % for 10 years
    {999'999'999, 35000, 371, 0},      // the largest loan at the highest rate
    {100'000, 1, 12, 1'000},           // 1,000 at .001 %
};

// The payment a schedule pays in month m before its extra: interest + principal − extra.
std::int64_t PaymentIn(const ScheduleRow& row) {
  // The row's principal already contains the extra, so it is taken off again. For 300,000 at 6.5 %
  // with 200.00 extra, month 1 gives 162500 + 47120 - 20000 = 189620 cents.
  return C(row.interest) + C(row.principal) - C(row.extra);
}

TEST(RateChangeTest, ToTheSameRateChangesNothing) {
  for (const Loan& loan : kLoans) {
    for (const std::int16_t from : {std::int16_t{2}, std::int16_t{61}, loan.months}) {
      // The 12-month loan has no payment 61; an event past the term would be refused.
      if (from > loan.months) continue;
      const TableRequest plain = RequestOf(loan);
      TableRequest changed = plain;
      changed.events.rate_changes = {{from, loan.rate}};
      ASSERT_EQ(CheckRequest(changed), std::nullopt);
      // Whole rows are compared, so a payment reworked from the rounded balance and off by even
      // one cent would show here.
      EXPECT_EQ(ComparisonScheduleOf(changed).regular, ComparisonScheduleOf(plain).regular)
          << loan.cents << " from " << from;
      EXPECT_EQ(ComparisonScheduleOf(changed).accelerated, ComparisonScheduleOf(plain).accelerated)
          << loan.cents << " from " << from;
    }
  }
}

TEST(RateChangeTest, NewPaymentIsThatOfANewLoanOfTheBalanceRateAndMonthsLeft) {
  const std::int32_t new_rates[] = {8000, 2000, 35000, 1};
  for (const Loan& loan : kLoans) {
    // From the first payment the whole loan is re-amortized: its level payment is never paid.
    for (const std::int16_t from :
         {std::int16_t{1}, static_cast<std::int16_t>(loan.months / 3 + 1)}) {
      for (const std::int32_t new_rate : new_rates) {
        if (new_rate == loan.rate) continue;  // no change (the test above)
        TableRequest request = RequestOf(loan);
        request.events.rate_changes = {{from, new_rate}};
        const ComparisonSchedule schedule = ComparisonScheduleOf(request);
        const auto at = static_cast<std::size_t>(from);
        // Payment `from` is itself made at the new rate, hence the + 1: a change from payment 121
        // of 360 leaves 240 payments.
        const int left = loan.months - from + 1;
        // Rows are indexed by payment number, so the balance before payment `at` is the end
        // balance of row at - 1. Before payment 1 it is the loan itself.
        const auto balance_before = [&](const ScheduleRows& rows) {
          return at == 1 ? loan.cents : C(rows[at - 1].end_balance);
        };
        const std::int64_t regular =
            *CentsMonthlyPayment(balance_before(schedule.regular), new_rate, left);
        EXPECT_EQ(PaymentIn(schedule.regular[at]), regular) << loan.cents << " to " << new_rate;
        EXPECT_EQ(C(schedule.regular[at].interest),
                  CentsInterest(balance_before(schedule.regular), new_rate));
        // A schedule that extras have already paid off has no balance left to re-amortize, and no
        // payment to compare.
        if (balance_before(schedule.accelerated) > 0) {
          const std::int64_t accelerated =
              *CentsMonthlyPayment(balance_before(schedule.accelerated), new_rate, left);
          EXPECT_EQ(PaymentIn(schedule.accelerated[at]), accelerated) << loan.cents;
          // Extras paid before leave less to re-amortize.
          if (loan.extra_cents > 0 && from > 1) {
            // Strictly less only once an extra has been paid. At payment 1 both schedules still
            // owe the full loan, so their payments are equal.
            EXPECT_LT(accelerated, regular) << loan.cents;
          }
        }
        const ComputedLoan computed = ComputeLoan(request);
        ASSERT_FALSE(computed.payment_changes.empty()) << loan.cents << " to " << new_rate;
        EXPECT_EQ(computed.payment_changes.front().from_payment, from);
        EXPECT_EQ(computed.payment_changes.front().regular_cents, regular);
      }
    }
  }
}

TEST(RecastTest, InTheLastMonthChangesNothing) {
  for (const Loan& loan : kLoans) {
    const TableRequest plain = RequestOf(loan);
    TableRequest recast = plain;
    // A recast takes effect after the payment it names, so one at the last payment has no later
    // payment to lower.
    recast.events.recasts = {loan.months};
    ASSERT_EQ(CheckRequest(recast), std::nullopt);
    EXPECT_EQ(ComparisonScheduleOf(recast).accelerated, ComparisonScheduleOf(plain).accelerated)
        << loan.cents;
    EXPECT_TRUE(ComputeLoan(recast).payment_changes.empty()) << loan.cents;
  }
}

TEST(RecastTest, LowersOnlyThePaymentWithExtrasAfterALump) {
  // 300,000 at 6.5 % from 01/26 with 20,000 paid in 06/26 (payment 6), recast after it.
  TableRequest lump = RequestOf({30'000'000, 6500, 360, 0});
  lump.variable_schedule = true;
  lump.fixed_extra = 0;
  lump.periods = {{202606, 202606, 20000.0f, 2'000'000}};
  TableRequest recast = lump;
  recast.events.recasts = {6};
  const ComparisonSchedule kept = ComparisonScheduleOf(lump);
  const ComparisonSchedule lowered = ComparisonScheduleOf(recast);
  EXPECT_EQ(lowered.regular, kept.regular);
  // The two accelerated schedules are the same through payment 6, so the balance can be read from
  // the one without the recast. 360 - 6 leaves 354 payments.
  const std::int64_t expected = *CentsMonthlyPayment(C(kept.accelerated[6].end_balance), 6500, 354);
  EXPECT_EQ(PaymentIn(lowered.accelerated[7]), expected);
  EXPECT_LT(expected, PaymentIn(kept.accelerated[7]));
  // Lowering the payment gives back the shorter term: paid off later, less interest saved.
  const ComputedLoan kept_loan = ComputeLoan(lump);
  const ComputedLoan recast_loan = ComputeLoan(recast);
  EXPECT_GT(recast_loan.payoff_month, kept_loan.payoff_month);
  EXPECT_LT(recast_loan.totals.interest_saved, kept_loan.totals.interest_saved);
  ASSERT_EQ(recast_loan.payment_changes.size(), 1u);
  // The new payment starts at 7, the one after the recast. The regular payment stays at its
  // original level because that schedule received no lump.
  EXPECT_EQ(recast_loan.payment_changes[0], (PaymentChange{7, C(lump.monthly_payment), expected}));
}

// Every schedule with events keeps each balance the previous one less the principal,
// and its principal adds up to the loan, exactly.
TEST(LoanEventsTest, EveryScheduleRepaysTheLoanExactly) {
  for (const Loan& loan : kLoans) {
    for (const TableKind kind :
         {TableKind::ComparisonTable, TableKind::AcceleratedTable, TableKind::PlainTable}) {
      TableRequest request = RequestOf(loan, kind);
      const auto third = static_cast<std::int16_t>(loan.months / 3 + 1);
      // Adding 1.5 points to the 35 % loan would pass the highest rate, so that loan drops to 1 %
      // instead. For 360 months the changes fall at payments 121 and 242.
      request.events.rate_changes = {{third, loan.rate + 1500 > 35000 ? 1000 : loan.rate + 1500},
                                     {static_cast<std::int16_t>(2 * third), 2500}};
      // One payment after the first rate change, so the recast works on a payment that has just
      // been reworked.
      request.events.recasts = {static_cast<std::int16_t>(third + 1)};
      ASSERT_EQ(CheckRequest(request), std::nullopt);
      // Generic because the comparison and amortization schedules have different row types.
      const auto check = [&](const auto& rows, const char* which) {
        testing::ExpectRepaidExactly(rows, loan.cents, which);
      };
      if (kind == TableKind::ComparisonTable) {
        const ComparisonSchedule schedule = ComparisonScheduleOf(request);
        check(schedule.regular, "regular");
        check(schedule.accelerated, "accelerated");
      } else {
        check(AmortizationSchedule(request), "amortization");
      }
    }
  }
}

TEST(LoanEventsTest, RefusedOutsideTheCentsArithmeticAndTheTerm) {
  const TableRequest base = RequestOf({30'000'000, 6500, 360, 0});
  struct Case {
    const char* what;
    LoanEvents events;
    bool classic;
  };
  // Each events value lists rate changes first, then recasts. The classic cases hold events that
  // fit the term and the rate limit, so the arithmetic alone must cause the refusal; 361 and 35001
  // lie just one past their limits.
  const Case cases[] = {
      {"classic rate change", {{{12, 7000}}, {}}, true},
      {"classic recast", {{}, {12}}, true},
      {"rate change past the term", {{{361, 7000}}, {}}, false},
      {"rate changes out of order", {{{24, 7000}, {12, 5000}}, {}}, false},
      {"rate above the limit", {{{12, 35001}}, {}}, false},
      {"zero rate", {{{12, 0}}, {}}, false},
      {"recast at 0", {{}, {0}}, false},
      {"recasts twice in a month", {{}, {12, 12}}, false},
  };
  for (const Case& c : cases) {
    TableRequest request = base;
    request.events = c.events;
    if (c.classic) request.arithmetic = Arithmetic::kClassic;
    EXPECT_NE(CheckRequest(request), std::nullopt) << c.what;
    // ComputeLoan must refuse by itself, so a caller that skips CheckRequest gets an exception
    // instead of a schedule.
    EXPECT_THROW(ComputeLoan(request), RequestRefused) << c.what;
  }
}

}  // namespace
}  // namespace morvale
