// Payments every 2 weeks or every week in the cents arithmetic.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "amortization/cents_schedule.h"
#include "amortization/computed_loan.h"
#include "amortization/loan_summary.h"
#include "support/loan_request.h"
#include "support/repaid_exactly.h"

namespace morvale {
namespace {

// Rounds to the nearest cent instead of truncating, because a double seldom holds a cent amount
// exactly: 0.29 * 100.0 comes out just under 29, and a plain cast would give 28.
std::int64_t C(double money) { return std::llround(money * 100.0); }

// One loan in whole units: money in cents and the rate in thousandths of a percent, so 30'000'000
// at 6500 is 300,000.00 at 6.5 %. The term is in years and RequestOf turns it into months.
struct Loan {
  std::int64_t cents;
  std::int32_t rate;
  std::int16_t years;
  PaymentEvery every;
  // True makes each payment a fraction of the monthly one; with two weeks between payments that is
  // half of it, rounded up to the cent.
  bool fraction;
  std::int64_t extra_cents;
};

// An accelerated cents table (or, with kind, another) first paid on 2026-01-15.
TableRequest RequestOf(const Loan& loan, TableKind kind = TableKind::AcceleratedTable) {
  // The builder takes money, percent and months, so the whole units are divided back here: 6500 /
  // 1000.0 is 6.5, and 30 years become 360 months even when payments are weekly.
  TableRequest request =
      testing::LoanRequest(loan.cents / 100.0, loan.rate / 1000.0, 12 * loan.years)
          .Extra(loan.extra_cents / 100.0)
          .Kind(kind)
          .By(DisplayBy::ByPaymentNumber)
          .Start(1, 26)
          .Cents();
  // The last value is the day of the month of the first payment. Together with Start(1, 26) it
  // gives 2026-01-15, the date on which the dated tests below rely.
  request.frequency = {loan.every, loan.fraction, 15};
  return request;
}

// Every loan here runs through all three table kinds in EveryScheduleRepaysTheLoanExactly. The
// list mixes both intervals, whole and fractional payments, and loans with and without an extra,
// and it reaches from 1,000.00 at .001 % over one year to 9,999,999.99 at 35 %.
const Loan kLoans[] = {
    {30'000'000, 6500, 30, PaymentEvery::kTwoWeeks, false, 0},
    {30'000'000, 6500, 30, PaymentEvery::kTwoWeeks, true, 0},
    {30'000'000, 6500, 30, PaymentEvery::kWeek, true, 2'500},
    {30'000'000, 6500, 30, PaymentEvery::kWeek, false, 0},
    {2'500'000, 3250, 10, PaymentEvery::kTwoWeeks, false, 5'000},
    {999'999'999, 35000, 30, PaymentEvery::kWeek, false, 0},
    {100'000, 1, 1, PaymentEvery::kTwoWeeks, true, 0},
};

// The lowest rate the entry limits take is .001 % (a zero rate is refused), so the
// level plan at that rate stands for the loan without interest: it pays in exactly 26
// (52) × years payments, each the level payment but the last, which clears the rest.
TEST(PeriodicPaymentsTest, LevelPlanAtTheLowestRatePaysInExactlyItsPayments) {
  const Loan loans[] = {
      {7'800'000, 1, 30, PaymentEvery::kTwoWeeks, false, 0},
      {30'000'000, 1, 30, PaymentEvery::kTwoWeeks, false, 0},
      {100'000, 1, 1, PaymentEvery::kTwoWeeks, false, 0},
      {999'999'999, 1, 25, PaymentEvery::kWeek, false, 0},
      {1'234'567, 1, 7, PaymentEvery::kWeek, false, 0},
  };
  for (const Loan& loan : loans) {
    TableRequest request = RequestOf(loan, TableKind::PlainTable);
    ASSERT_EQ(CheckRequest(request), std::nullopt);
    const int per_year = loan.every == PaymentEvery::kWeek ? 52 : 26;
    const ComputedLoan computed = ComputeLoan(request);
    // last_month counts payments here, not months: 30 years of payments every two weeks must end
    // at 26 × 30 = 780.
    EXPECT_EQ(computed.last_month, per_year * loan.years) << loan.cents;
    const std::int64_t level = CentsLevelPayment(request);
    // Rows are indexed by payment number, so the loop starts at 1. It stops before the last
    // payment, which need not equal the level one.
    for (int m = 1; m < computed.last_month; ++m) {
      const AmortizationRow& row = computed.amortization[static_cast<std::size_t>(m)];
      ASSERT_EQ(C(row.interest) + C(row.principal), level) << loan.cents << " payment " << m;
    }
    // The last payment differs from the others by the rounding of the level payment only.
    const AmortizationRow& last =
        computed.amortization[static_cast<std::size_t>(computed.last_month)];
    // The level payment is a whole number of cents, and each payment carries its rounding into the
    // last one. For 100,000 cents in 26 payments, a level of 3,846 leaves 100,000 - 25 × 3,846 =
    // 3,850 for the last, 4 cents off and well within the limit of 26.
    EXPECT_LE(std::llabs(C(last.interest) + C(last.principal) - level), computed.last_month)
        << loan.cents;
  }
}

TEST(PeriodicPaymentsTest, HalfPaymentPaysOffSoonerWithLessInterestThanMonthly) {
  const Loan loan{30'000'000, 6500, 30, PaymentEvery::kTwoWeeks, true, 0};
  TableRequest request = RequestOf(loan, TableKind::ComparisonTable);
  // With no extra, whatever the accelerated side saves comes from the half payments alone.
  request.fixed_extra = 0;
  const LoanSummary summary = SummarizeLoan(request, true);
  // Both optionals are dereferenced below, so the test has to stop here if either is empty.
  ASSERT_TRUE(summary.accelerated && summary.periodic);
  EXPECT_EQ(summary.regular.payments, 360);  // the monthly loan
  // Half of an odd number of cents rounds up: 189,620 gives 94,810, and 189,621 gives 94,811.
  EXPECT_EQ(C(summary.periodic->payment), (C(summary.payment) + 1) / 2);
  // A missing value counts as 0 and so fails the comparison, instead of being read from an empty
  // optional.
  EXPECT_GT(summary.months_saved.value_or(0), 0);
  // Puts year and month on one scale, so that dates compare across a year's end: 12/2026 is 24,324
  // and 01/2027 is 24,325.
  const auto index = [](const CalendarMonth& m) { return m.year * 12 + m.month; };
  EXPECT_LT(index(*summary.accelerated->last_date), index(*summary.regular.last_date));
  EXPECT_LT(summary.accelerated->interest, summary.regular.interest);
  EXPECT_GT(summary.interest_saved.value_or(0), 0);
  EXPECT_EQ(summary.accelerated->extra, 0);
}

TEST(PeriodicPaymentsTest, EveryScheduleRepaysTheLoanExactly) {
  for (const Loan& loan : kLoans) {
    for (const TableKind kind :
         {TableKind::ComparisonTable, TableKind::AcceleratedTable, TableKind::PlainTable}) {
      const TableRequest request = RequestOf(loan, kind);
      ASSERT_EQ(CheckRequest(request), std::nullopt) << loan.cents;
      const auto check = [&](const auto& rows, const char* which) {
        testing::ExpectRepaidExactly(rows, loan.cents, which);
      };
      if (kind == TableKind::ComparisonTable) {
        const ComparisonSchedule schedule = ComparisonScheduleOf(request);
        // Row 0 is not a payment, hence one row more than there are payments.
        ASSERT_EQ(schedule.regular.size(), static_cast<std::size_t>(PaymentCount(request)) + 1);
        check(schedule.regular, "regular");
        check(schedule.accelerated, "accelerated");
      } else {
        check(AmortizationSchedule(request), "amortization");
      }
    }
  }
}

TEST(PeriodicPaymentsTest, InterestIsTheYearsRateOverThePaymentsOfAYear) {
  struct Case {
    std::int64_t balance;
    std::int32_t rate;
    PaymentEvery every;
    std::int64_t interest;
  };
  const Case cases[] = {
      {30'000'000, 6500, PaymentEvery::kTwoWeeks, 75'000},  // 300,000 × 6.5 % / 26
      {30'000'000, 6500, PaymentEvery::kWeek, 37'500},
      {10'000'000, 10000, PaymentEvery::kTwoWeeks, 38'462},  // 38,461.54 rounds up
      {10'000'000, 10000, PaymentEvery::kWeek, 19'231},      // 19,230.77 rounds up
  };
  for (const Case& c : cases) {
    const Loan loan{c.balance, c.rate, 30, c.every, false, 0};
    const AmortizationRows rows = AmortizationSchedule(RequestOf(loan, TableKind::PlainTable));
    // Only the first payment is checked, because its interest is due on the whole loan and can be
    // worked out by hand, without the balances that follow.
    EXPECT_EQ(C(rows[1].interest), c.interest) << c.balance << " at " << c.rate;
  }
}

TEST(PeriodicPaymentsTest, PaymentsAreDatedEvery14Or7DaysFromTheFirst) {
  using namespace std::chrono;
  for (const PaymentEvery every : {PaymentEvery::kTwoWeeks, PaymentEvery::kWeek}) {
    const TableRequest request = RequestOf({30'000'000, 6500, 30, every, false, 0});
    const int step = every == PaymentEvery::kWeek ? 7 : 14;
    EXPECT_EQ(PaymentDate(request, 1), (PaymentDay{2026, 1, 15}));
    for (int m = 2; m <= PaymentCount(request); ++m) {
      const PaymentDay before = PaymentDate(request, m - 1);
      const PaymentDay date = PaymentDate(request, m);
      // Calendar dates become day counts, so the difference is right across the ends of months and
      // years.
      const sys_days a{year{before.year} / before.month / before.day};
      const sys_days b{year{date.year} / date.month / date.day};
      ASSERT_EQ((b - a).count(), step) << m;
      ASSERT_EQ(PaymentMonth(request, m), (CalendarMonth{date.year, date.month}));
    }
  }
  // Across February of a leap year: 14 days after 02/24 is 03/09.
  const TableRequest two_weeks =
      RequestOf({30'000'000, 6500, 30, PaymentEvery::kTwoWeeks, false, 0});
  // Payment 56 comes 55 × 14 = 770 days after 2026-01-15: two years of 365 days reach 2028-01-15,
  // and 40 more reach February 24.
  EXPECT_EQ(PaymentDate(two_weeks, 56), (PaymentDay{2028, 2, 24}));
  EXPECT_EQ(PaymentDate(two_weeks, 57), (PaymentDay{2028, 3, 9}));
}

TEST(PeriodicPaymentsTest, ALumpGoesOnceAPeriodWithEveryPaymentOfItsMonths) {
  TableRequest request = RequestOf({30'000'000, 6500, 30, PaymentEvery::kTwoWeeks, false, 0});
  request.variable_schedule = true;
  // The extras must come from the periods alone. Each period holds its first and last month as
  // yyyymm, then the same amount twice, in money and in cents, and the two have to agree.
  request.fixed_extra = 0;
  // A lump in 06/26 and 100.00 from 01/27 to 03/27.
  request.periods = {{202606, 202606, 2000.0f, 200'000}, {202701, 202703, 100.0f, 10'000}};
  const AmortizationRows rows = AmortizationSchedule(request);
  std::int64_t lump = 0;
  std::int64_t period = 0;
  int lump_payments = 0;
  int period_payments = 0;
  for (int m = 1; m <= PaymentCount(request); ++m) {
    const CalendarMonth month = PaymentMonth(request, m);
    const std::int64_t extra = C(rows[static_cast<std::size_t>(m)].extra);
    if (month.year == 2026 && month.month == 6) {
      lump += extra;
      // Adds 1 for each payment that carries an extra. June 2026 has payments on the 4th and the
      // 18th, so a lump charged with every payment would count 2 and total 400,000 cents.
      lump_payments += extra > 0;
    } else if (month.year == 2027 && month.month <= 3) {
      period += extra;
      period_payments += 1;
      EXPECT_EQ(extra, 10'000) << m;
    } else {
      EXPECT_EQ(extra, 0) << m;
    }
  }
  EXPECT_EQ(lump, 200'000);
  EXPECT_EQ(lump_payments, 1);
  EXPECT_EQ(period, 10'000 * period_payments);
  // From January to March 2027 the payments fall on 01/14, 01/28, 02/11, 02/25, 03/11 and 03/25.
  // The lower limit also keeps the equality above from holding trivially with no payments at all.
  EXPECT_GE(period_payments, 6);
}

TEST(PeriodicPaymentsTest, RefusedWhereItCannotBeComputed) {
  struct Case {
    const char* what;
    PaymentFrequency frequency;
    bool classic;
    bool events;
  };
  const Case cases[] = {
      {"classic", {PaymentEvery::kTwoWeeks, false, 15}, true, false},
      {"a half payment monthly", {PaymentEvery::kMonth, true, 1}, false, false},
      {"February 30", {PaymentEvery::kTwoWeeks, false, 30}, false, false},
      {"day 0", {PaymentEvery::kWeek, false, 0}, false, false},
      {"with a rate change", {PaymentEvery::kTwoWeeks, false, 15}, false, true},
  };
  for (const Case& c : cases) {
    // Each case starts from a request that differs from an accepted one only in what the case
    // sets, so the refusal can be put down to that.
    TableRequest request = RequestOf({30'000'000, 6500, 30, PaymentEvery::kTwoWeeks, false, 0});
    request.frequency = c.frequency;
    // Day 30 is refused only in a month without one, so the first payment moves to February. The
    // name is wrapped in a std::string because comparing two char pointers would compare
    // addresses.
    if (std::string(c.what) == "February 30") request.start_month = 2;
    if (c.classic) request.arithmetic = Arithmetic::kClassic;
    if (c.events) request.events.rate_changes = {{12, 7000}};
    EXPECT_NE(CheckRequest(request), std::nullopt) << c.what;
    // Computing must refuse as well, since a caller may reach ComputeLoan without having called
    // CheckRequest.
    EXPECT_THROW(ComputeLoan(request), RequestRefused) << c.what;
  }
}

}  // namespace
}  // namespace morvale
