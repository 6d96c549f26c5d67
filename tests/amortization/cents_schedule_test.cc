#include "amortization/cents_schedule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "amortization/computed_loan.h"
#include "listing/table_listing.h"
#include "support/loan_request.h"

namespace morvale {
namespace {

// Whole cents of a figure; fails the test when the figure is not whole cents.
std::int64_t C(double money) {
  const double scaled = money * 100.0;
  const auto cents = static_cast<std::int64_t>(std::llround(scaled));
  EXPECT_LT(std::fabs(scaled - static_cast<double>(cents)), 1e-6) << money;
  return cents;
}

// A cents request of `cents` at `rate` thousandths of a percent over `months`,
// its floats filled as the entry paths fill them.
TableRequest CentsLoan(std::int64_t cents, std::int32_t rate, std::int16_t months,
                       TableKind kind = TableKind::ComparisonTable, std::int64_t extra_cents = 0) {
  return testing::LoanRequest(cents / 100.0, rate / 1000.0, months)
      .Extra(extra_cents / 100.0)
      .Kind(kind)
      .Years(0)
      .Start(1, 26)
      .Cents();
}

TEST(CentsInterestTest, RoundsHalfUpExactlyInIntegers) {
  struct Case {
    std::int64_t balance;
    std::int32_t rate;
    std::int64_t interest;
  };
  const Case cases[] = {
      {50, 12000, 1},   // 0.5 cent: up
      {49, 12000, 0},   // 0.49
      {150, 12000, 2},  // 1.5: up, not to even
      {250, 12000, 3},  // 2.5: up, not to even
      {100, 6000, 1},   // 0.5
      {1, 1, 0},
      {30'000'000, 6500, 162'500},  // 300,000.00 at 6.5 %: 1,625.00
      // 29,166,666.6375 cents: a double product would be off in the last places.
      {999'999'999, 35000, 29'166'667},
      {0, 35000, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CentsInterest(c.balance, c.rate), c.interest) << c.balance << " at " << c.rate;
  }
}

TEST(CentsPaymentTest, LevelPaymentRoundedHalfUpToTheCent) {
  struct Case {
    std::int64_t cents;
    std::int32_t rate;
    int months;
    std::int64_t payment;
  };
  const Case cases[] = {
      {10'000'000, 10000, 360, 87'757},       // 100,000.00 at 10 %: 877.57
      {100'000, 12000, 12, 8'885},            // 88.8488 rounds up
      {999'999'999, 35000, 360, 29'167'600},  // the largest loan at the highest rate
      {999'999'999, 35000, 1, 1'029'166'666},
      {100, 1, 12, 8},   // 1.00 at .001 %: 8.33 cents
      {100, 1, 360, 0},  // 0.28 cents a month rounds to nothing
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CentsMonthlyPayment(c.cents, c.rate, c.months), c.payment) << c.cents;
  }
  EXPECT_FALSE(CentsMonthlyPayment(0, 1000, 12).has_value());
  EXPECT_FALSE(CentsMonthlyPayment(100, 0, 12).has_value());
  EXPECT_FALSE(CentsMonthlyPayment(100, 1000, 0).has_value());
}

TEST(CentsScheduleTest, LastPaymentSmallerThanTheLevelPayment) {
  // P = 88.85 rounded up, so the twelfth month needs one cent less.
  const ScheduleRows rows = RegularSchedule(CentsLoan(100'000, 12000, 12));
  ASSERT_EQ(rows.size(), 13u);
  EXPECT_EQ(C(rows[1].interest), 1000);
  EXPECT_EQ(C(rows[1].principal), 7885);
  EXPECT_EQ(C(rows[11].end_balance), 8796);
  EXPECT_EQ(C(rows[12].interest), 88);
  EXPECT_EQ(C(rows[12].principal), 8796);
  EXPECT_EQ(C(rows[12].interest + rows[12].principal), 8884);
  EXPECT_EQ(C(rows[12].end_balance), 0);
}

TEST(CentsScheduleTest, LastPaymentLargerThanTheLevelPayment) {
  // 1.00 at .001 %: no interest ever, 8 cents a month, the rest in month 12.
  const TableRequest request = CentsLoan(100, 1, 12, TableKind::PlainTable);
  const AmortizationRows rows = AmortizationSchedule(request);
  for (int m = 1; m <= 11; ++m) {
    EXPECT_EQ(C(rows[m].interest), 0) << m;
    EXPECT_EQ(C(rows[m].principal), 8) << m;
  }
  EXPECT_EQ(C(rows[12].principal), 12);
  EXPECT_EQ(C(rows[12].cumulative_principal), 100);
  EXPECT_EQ(C(rows[12].end_balance), 0);
  // Over 360 months the payment is 0 and month 360 pays the whole loan.
  const AmortizationRows long_rows =
      AmortizationSchedule(CentsLoan(100, 1, 360, TableKind::PlainTable));
  EXPECT_EQ(C(long_rows[359].end_balance), 100);
  EXPECT_EQ(C(long_rows[360].principal), 100);
  EXPECT_EQ(AmortizationLastMonth(long_rows), 360);
}

TEST(CentsScheduleTest, ExtraThatOverpaysTheBalanceIsCutToWhatIsOwed) {
  // 1,000.00 at 12 % with 500.00 extra: month 2 owes 421.15 and pays only that.
  const AcceleratedSchedule schedule =
      AcceleratedScheduleOf(CentsLoan(100'000, 12000, 12, TableKind::ComparisonTable, 50'000));
  EXPECT_EQ(C(schedule.rows[1].principal), 57'885);
  EXPECT_EQ(C(schedule.rows[1].extra), 50'000);
  EXPECT_EQ(C(schedule.rows[2].interest), 421);
  EXPECT_EQ(C(schedule.rows[2].principal), 42'115);
  EXPECT_EQ(C(schedule.rows[2].extra), 42'115 - (8885 - 421));  // 336.51 of the 500.00
  EXPECT_EQ(C(schedule.rows[2].end_balance), 0);
  EXPECT_EQ(schedule.payoff, (PayoffTime{0, 2}));
  EXPECT_EQ(schedule.rows[3], ScheduleRow{});

  // When the payment alone clears the balance nothing of the extra is paid.
  TableRequest small = CentsLoan(100'000, 12000, 12, TableKind::AcceleratedTable, 1);
  const AmortizationRows rows = AmortizationSchedule(small);
  const int last = AmortizationLastMonth(rows);
  EXPECT_EQ(C(rows[last].extra), 0);
  for (int m = 1; m < last; ++m) EXPECT_EQ(C(rows[m].extra), 1) << m;
}

TEST(CentsScheduleTest, LargestLoanAtTheHighestRateKeepsItsCents) {
  // 9,999,999.99 is 10,000,000 as a float; the cents arithmetic takes the field's value.
  const TableRequest request = CentsLoan(999'999'999, 35000, 360);
  ASSERT_EQ(request.loan_amount, 10'000'000.0f);
  ASSERT_FALSE(CheckRequest(request).has_value());
  const ScheduleRows rows = RegularSchedule(request);
  EXPECT_EQ(C(rows[1].interest), 29'166'667);
  EXPECT_EQ(C(rows[1].principal), 933);
  EXPECT_EQ(C(rows[1].end_balance), 999'999'066);
  EXPECT_EQ(C(rows[360].interest), 825'365);
  EXPECT_EQ(C(rows[360].principal), 28'298'234);  // the last payment is smaller than P
  EXPECT_EQ(C(rows[360].end_balance), 0);
  const HeaderFigures header = HeaderFiguresOf(request);
  EXPECT_EQ(C(header.loan_amount), 999'999'999);
  EXPECT_EQ(C(header.monthly_payment), 29'167'600);
  EXPECT_EQ(header.annual_rate, 35.0);
  // The classic header of the same request shows the float.
  TableRequest classic = request;
  classic.arithmetic = Arithmetic::kClassic;
  EXPECT_EQ(HeaderFiguresOf(classic).loan_amount, 10'000'000.0);
}

TEST(CentsScheduleTest, VariablePeriodsFollowTheDateRules) {
  TableRequest request = CentsLoan(10'000'000, 10000, 360, TableKind::AcceleratedTable);
  request.variable_schedule = true;
  request.fixed_extra = 0;
  request.exact.fixed_extra_cents = 0;
  // February to April 2026 at 25.01, and June 2026 at 1,000.00.
  request.periods = {{202602, 202604, 25.01f, 2501}, {202606, 202606, 1000.0f, 100'000}};
  const AmortizationRows rows = AmortizationSchedule(request);
  const std::int64_t expected[] = {0, 0, 2501, 2501, 2501, 0, 100'000, 0};
  for (int m = 1; m <= 7; ++m) EXPECT_EQ(C(rows[m].extra), expected[m]) << m;
  EXPECT_EQ(C(rows[2].principal), 87'757 - C(rows[2].interest) + 2501);
}

TEST(CentsScheduleTest, RefusesExactTermsThatAreNotTheRequestsOwn) {
  const TableRequest good = CentsLoan(12'345'678, 6500, 360, TableKind::ComparisonTable, 10'000);
  ASSERT_FALSE(CheckRequest(good).has_value());
  TableRequest unfilled = good;
  unfilled.exact = {};
  EXPECT_TRUE(CheckRequest(unfilled).has_value());
  TableRequest other_extra = good;
  other_extra.exact.fixed_extra_cents = 0;
  EXPECT_TRUE(CheckRequest(other_extra).has_value());
  TableRequest other_rate = good;
  other_rate.exact.rate_thousandths = 6501;
  EXPECT_TRUE(CheckRequest(other_rate).has_value());
  TableRequest period = good;
  period.variable_schedule = true;
  period.periods = {{202601, 202612, 50.0f, 0}};
  EXPECT_TRUE(CheckRequest(period).has_value());
  EXPECT_THROW(RegularSchedule(unfilled), RequestRefused);
}

// The loan of `from_day_one` as it stands before payment `k`: its balance then, its
// start that month, and the payment and/or the months left as the statement gives them.
TableRequest UnderWayAt(const TableRequest& from_day_one, const ScheduleRows& rows, int k,
                        bool payment, bool term) {
  TableRequest request = from_day_one;
  const std::int64_t balance = k == 1 ? from_day_one.exact.loan_cents : C(rows[k - 1].end_balance);
  request.under_way.active = true;
  request.exact.loan_cents = balance;
  request.loan_amount = static_cast<float>(balance / 100.0);
  const CalendarMonth start = PaymentMonth(from_day_one, k);
  request.start_month = static_cast<std::int16_t>(start.month);
  request.start_year = static_cast<std::int16_t>(start.year % 100);
  const std::int64_t p = CentsPaymentOf(from_day_one);
  if (payment) request.exact.payment_cents = p;
  request.term_months = static_cast<std::int16_t>(
      term ? from_day_one.term_months - k + 1
           : CentsMonthsToRepay(balance, request.exact.rate_thousandths, p, 371).value());
  return request;
}

TEST(CentsUnderWayTest, SameScheduleAsTheLoanFromItsFirstDayListedFromThatMonth) {
  struct Case {
    std::int64_t cents;
    std::int32_t rate;
    std::int16_t months;
    int k;  // the payment the statement is for
    bool payment;
    bool term;
  };
  const Case cases[] = {
      {30'000'000, 6500, 360, 1, true, true},
      {30'000'000, 6500, 360, 37, true, true},
      {30'000'000, 6500, 360, 360, true, true},
      {28'734'567, 7125, 360, 123, true, true},
      {100'000, 12000, 12, 5, true, true},
      // The payment alone: loans whose last payment is not above the level one (a
      // larger last payment is a month more of the payment given alone).
      {20'000'000, 5000, 180, 61, true, false},
      {20'000'000, 5000, 180, 180, true, false},
      {100'000, 12000, 12, 5, true, false},
      // The time alone: months in which the level payment of the balance over the
      // time left is the loan's own (later the balance's rounding moves it a cent).
      {30'000'000, 6500, 360, 30, false, true},
      {10'000'000, 10000, 360, 125, false, true},
      {30'000'000, 6500, 360, 1, false, true},
      {100'000, 12000, 12, 1, false, true},
  };
  for (const Case& c : cases) {
    const TableRequest original = CentsLoan(c.cents, c.rate, c.months);
    const ScheduleRows rows = RegularSchedule(original);
    const TableRequest under_way = UnderWayAt(original, rows, c.k, c.payment, c.term);
    SCOPED_TRACE(::testing::Message() << c.cents << " at " << c.rate << " from payment " << c.k
                                      << (c.payment ? " payment" : "") << (c.term ? " term" : ""));
    ASSERT_FALSE(CheckRequest(under_way).has_value()) << *CheckRequest(under_way);
    EXPECT_EQ(CentsPaymentOf(under_way), CentsPaymentOf(original));
    const ScheduleRows later = RegularSchedule(under_way);
    ASSERT_EQ(static_cast<int>(later.size()), c.months - c.k + 2);
    for (int m = c.k; m <= c.months; ++m) EXPECT_EQ(later[m - c.k + 1], rows[m]) << m;
    EXPECT_EQ(PaymentMonth(under_way, 1), PaymentMonth(original, c.k));
  }
}

TEST(CentsUnderWayTest, PaymentAloneRunsUntilTheBalanceIsPaid) {
  // 10,000.00 at 6 % paying 1,000.00: ten months of 1,000.00 and a smaller eleventh.
  EXPECT_EQ(CentsMonthsToRepay(1'000'000, 6000, 100'000, 371), 11);
  TableRequest request = CentsLoan(1'000'000, 6000, 11, TableKind::PlainTable);
  request.under_way.active = true;
  request.exact.payment_cents = 100'000;
  const AmortizationRows rows = AmortizationSchedule(request);
  for (int m = 1; m <= 10; ++m) EXPECT_EQ(C(rows[m].interest + rows[m].principal), 100'000) << m;
  EXPECT_LT(C(rows[11].interest + rows[11].principal), 100'000);
  EXPECT_EQ(C(rows[11].end_balance), 0);
  EXPECT_EQ(C(rows[11].cumulative_principal), 1'000'000);
  // Given with a term too short for it, the last month pays the rest: a larger payment.
  request.term_months = 6;
  const AmortizationRows short_rows = AmortizationSchedule(request);
  EXPECT_GT(C(short_rows[6].interest + short_rows[6].principal), 100'000);
  EXPECT_EQ(C(short_rows[6].end_balance), 0);
  // A payment that is only the interest, or less, never repays it.
  EXPECT_EQ(CentsMonthsToRepay(1'000'000, 6000, 5'000, 371), std::nullopt);
  EXPECT_EQ(CentsMonthsToRepay(1'000'000, 6000, 4'999, 371), std::nullopt);
  EXPECT_EQ(CentsMonthsToRepay(1'000'000, 6000, 5'001, 371), std::nullopt);  // too many months
}

TEST(CentsUnderWayTest, RefusesAPaymentBelowTheFirstInterestAndTheClassicArithmetic) {
  TableRequest request = CentsLoan(1'000'000, 6000, 120);
  request.under_way.active = true;
  request.exact.payment_cents = 5'000;  // exactly the first month's interest
  EXPECT_TRUE(CheckRequest(request).has_value());
  request.exact.payment_cents = 5'001;
  EXPECT_FALSE(CheckRequest(request).has_value());
  TableRequest classic = request;
  classic.arithmetic = Arithmetic::kClassic;
  EXPECT_TRUE(CheckRequest(classic).has_value());
  EXPECT_THROW(RegularSchedule(classic), RequestRefused);
  TableRequest insured = CentsLoan(1'000'000, 6000, 120);
  insured.insurance = {1'000'000, 500, 1'250'000, 80};
  insured.arithmetic = Arithmetic::kClassic;
  EXPECT_TRUE(CheckRequest(insured).has_value());
}

TableRequest Insured(const TableRequest& loan, std::int64_t home_value, int until) {
  TableRequest request = loan;
  request.insurance = {loan.exact.loan_cents, 550, home_value, until};  // .55 % a year
  return request;
}

int LastPremiumMonth(const ScheduleRows& rows) {
  int last = 0;
  for (std::size_t m = 1; m < rows.size(); ++m)
    if (rows[m].pmi != 0) last = static_cast<int>(m);
  return last;
}

// A home value whose `until` % is exactly a month's end balance ends the insurance
// with that month; a cent more of value ends it there too, a cent less a month later.
TEST(CentsInsuranceTest, EndsWithTheFirstMonthWhoseBalanceIsAtOrBelowThePercentage) {
  const TableRequest loan = CentsLoan(30'000'000, 6500, 360, TableKind::ComparisonTable, 50'000);
  const ScheduleRows regular = RegularSchedule(loan);
  const std::int64_t premium = (30'000'000LL * 550 + 600'000) / 1'200'000;  // 137.50
  for (const int until : {80, 78}) {
    // The first month from 12 on whose end balance × 100 is a whole multiple of
    // `until`: that balance is exactly `until` % of a home value in cents.
    int month = 12;
    while ((C(regular[month].end_balance) * 100) % until != 0) ++month;
    const std::int64_t value = C(regular[month].end_balance) * 100 / until;
    SCOPED_TRACE(::testing::Message() << until << " % of " << value << " in month " << month);
    struct Case {
      std::int64_t home_value;
      int last_month;
    };
    for (const Case& c : {Case{value, month}, Case{value + 1, month}, Case{value - 1, month + 1}}) {
      const ScheduleRows rows = RegularSchedule(Insured(loan, c.home_value, until));
      EXPECT_EQ(LastPremiumMonth(rows), c.last_month) << c.home_value;
      for (int m = 1; m <= c.last_month; ++m) ASSERT_EQ(C(rows[m].pmi), premium) << m;
      // The schedule itself is the uninsured one.
      for (std::size_t m = 1; m < rows.size(); ++m) {
        ASSERT_EQ(rows[m].end_balance, regular[m].end_balance) << m;
      }
    }
  }
}

// A loan that starts at or below the percentage owes no premium at all.
TEST(CentsInsuranceTest, NoneOwedWhenTheLoanStartsAtOrBelowThePercentage) {
  const TableRequest loan = CentsLoan(30'000'000, 6500, 360, TableKind::ComparisonTable, 50'000);
  struct Case {
    std::int64_t home_value;
    int until;
    int last_month;
  };
  const Case cases[] = {
      {37'500'000, 80, 0},   // 300,000 is exactly 80 % of 375,000
      {37'499'999, 80, 1},   // a cent less: above it until the first payment
      {100'000'000, 80, 0},  // far below
      {30'000'000, 100, 0},  // 100 %: the loan is the home's value
      {38'461'539, 78, 0},   // 78 % of it is 300,000.00 and a fraction
  };
  for (const Case& c : cases) {
    const ComputedLoan computed = ComputeLoan(Insured(loan, c.home_value, c.until));
    EXPECT_EQ(LastPremiumMonth(computed.comparison.regular), c.last_month) << c.home_value;
    EXPECT_EQ(LastPremiumMonth(computed.comparison.accelerated), c.last_month) << c.home_value;
    EXPECT_EQ(computed.regular_insurance.last_month, c.last_month) << c.home_value;
    EXPECT_EQ(C(computed.regular_insurance.paid), 13'750 * c.last_month) << c.home_value;
  }
}

TEST(CentsInsuranceTest, ExtrasEndItSoonerAndTheLoanSumsTheSavedPremiums) {
  const TableRequest loan =
      Insured(CentsLoan(30'000'000, 6500, 360, TableKind::ComparisonTable, 50'000), 33'333'300, 80);
  const ComputedLoan computed = ComputeLoan(loan);
  const int regular_end = LastPremiumMonth(computed.comparison.regular);
  const int accelerated_end = LastPremiumMonth(computed.comparison.accelerated);
  EXPECT_EQ(computed.regular_insurance.last_month, regular_end);
  EXPECT_EQ(computed.accelerated_insurance.last_month, accelerated_end);
  EXPECT_LT(accelerated_end, regular_end);
  EXPECT_EQ(C(computed.regular_insurance.paid), 13'750 * regular_end);
  EXPECT_EQ(C(computed.accelerated_insurance.paid), 13'750 * accelerated_end);
  // The first month at or below 80 % of 333,333.00 (266,666.40) in each schedule.
  EXPECT_LE(C(computed.comparison.regular[regular_end].end_balance), 26'666'640);
  EXPECT_GT(C(computed.comparison.regular[regular_end - 1].end_balance), 26'666'640);
  EXPECT_LE(C(computed.comparison.accelerated[accelerated_end].end_balance), 26'666'640);
  EXPECT_GT(C(computed.comparison.accelerated[accelerated_end - 1].end_balance), 26'666'640);
}

TEST(ShownUnitsTest, TheValueAsTheFieldShowsIt) {
  EXPECT_EQ(ShownUnits(9999999.99, 2), 999'999'999);
  EXPECT_EQ(ShownUnits(10.5, 3), 10'500);
  EXPECT_EQ(ShownUnits(.001, 3), 1);
  EXPECT_EQ(ShownUnits(0.285, 2), 29);  // shown 0.29, though the double is below 0.285
  EXPECT_EQ(ShownUnits(1000.004, 2), 100'000);
  EXPECT_EQ(ShownUnits(0, 2), 0);
  EXPECT_FALSE(ShownUnits(1e300, 2).has_value());
}

// Whole-listing sums of one kind of row, in cents.
struct ListedSums {
  std::vector<std::vector<std::int64_t>> months;  // the figures of each month row
  std::vector<std::vector<std::int64_t>> years;   // the figures of each year row
  std::vector<std::int64_t> totals;
};

class SumsRecorder : public ListingSink {
 public:
  explicit SumsRecorder(std::size_t leading) : leading_(leading) {}
  void Record(const ListingRow& row) override {
    std::vector<std::int64_t> figures;
    const std::size_t skip = row.kind == RowKind::kMonth ? leading_ : 0;
    for (std::size_t i = skip; i < row.values.size(); ++i) figures.push_back(C(row.values[i]));
    if (row.kind == RowKind::kMonth) sums.months.push_back(figures);
    if (row.kind == RowKind::kYearTotal) sums.years.push_back(figures);
    if (row.kind == RowKind::kTotals) sums.totals = figures;
  }
  ListedSums sums;

 private:
  std::size_t leading_;  // the payment number, month and year of a month row
};

// How many calendar years end within the first n months from `start_month`.
std::size_t YearsEnded(std::size_t n, int start_month) {
  const auto first = static_cast<std::size_t>(13 - start_month);
  return n < first ? 0 : 1 + (n - first) / 12;
}

// The sum of column `col` of the month rows [first, last).
std::int64_t Sum(const ListedSums& s, std::size_t first, std::size_t last, std::size_t col) {
  std::int64_t sum = 0;
  for (std::size_t m = first; m < last; ++m) sum += s.months[m][col];
  return sum;
}

// Random loans over the whole entry range: every invariant holds to the cent.
TEST(CentsPropertyTest, InvariantsHoldExactlyForRandomLoans) {
  std::mt19937_64 random(20261220);
  const auto uniform = [&](std::int64_t lo, std::int64_t hi) {
    return std::uniform_int_distribution<std::int64_t>(lo, hi)(random);
  };
  for (int trial = 0; trial < 400; ++trial) {
    // Amounts spread over every order of magnitude up to the limit.
    const std::int64_t cents = std::min<std::int64_t>(
        kMaxLoanCents, uniform(100, 999) * static_cast<std::int64_t>(std::pow(10, uniform(0, 6))) +
                           uniform(0, 99));
    const auto rate = static_cast<std::int32_t>(uniform(1, kMaxRateThousandths));
    const auto months = static_cast<std::int16_t>(uniform(1, kMaxTermMonths));
    const std::int64_t extra = uniform(0, 3) == 0 ? 0 : uniform(0, cents / 10 + 1);
    TableRequest request = CentsLoan(cents, rate, months, TableKind::ComparisonTable,
                                     std::min<std::int64_t>(extra, 9'999'999));
    request.start_month = static_cast<std::int16_t>(uniform(1, 12));
    if (uniform(0, 2) == 0) {
      request.variable_schedule = true;
      const int from = 202600 + request.start_month;
      request.periods = {{from, from + 3, 12.34f, 1234}, {202801, 203012, 500.0f, 50'000}};
    }
    ASSERT_FALSE(CheckRequest(request).has_value()) << trial;
    const std::int64_t payment = *CentsMonthlyPayment(cents, rate, months);
    SCOPED_TRACE(std::to_string(cents) + " at " + std::to_string(rate) + " over " +
                 std::to_string(months));

    // Both schedules of the comparison, month by month.
    const ComparisonSchedule comparison = ComparisonScheduleOf(request);
    for (const ScheduleRows* rows : {&comparison.regular, &comparison.accelerated}) {
      std::int64_t balance = cents;
      std::int64_t principal_sum = 0;
      for (int m = 1; m <= months; ++m) {
        const ScheduleRow& row = (*rows)[static_cast<std::size_t>(m)];
        if (balance == 0) {
          EXPECT_EQ(row, ScheduleRow{}) << m;
          continue;
        }
        EXPECT_EQ(C(row.interest), CentsInterest(balance, rate)) << m;
        EXPECT_GE(C(row.principal), 0) << m;
        EXPECT_EQ(C(row.end_balance), balance - C(row.principal)) << m;
        EXPECT_GE(C(row.extra), 0) << m;
        EXPECT_LE(C(row.extra),
                  std::max<std::int64_t>(0, C(row.principal) - (payment - C(row.interest))));
        balance = C(row.end_balance);
        principal_sum += C(row.principal);
      }
      EXPECT_EQ(balance, 0);
      EXPECT_EQ(principal_sum, cents);
    }

    // The listings by month: years and totals are the sums of their months.
    request.display_by = DisplayBy::ByMonth;
    {
      SumsRecorder recorder(2);
      ListingSink* sinks[] = {&recorder};
      TableListing listing(request, ComparisonScheduleOf(request));
      ASSERT_FALSE(listing.Run(sinks).has_value());
      const ListedSums& s = recorder.sums;
      // Month figures: regular interest, principal, balance, extra, accelerated
      // interest, principal, balance. Year totals: 0 1 3 4 5 of those.
      const std::size_t n = s.months.size();
      ASSERT_GT(n, 0u);
      ASSERT_EQ(s.years.size(), YearsEnded(n, request.start_month));
      std::size_t first = 0;
      std::size_t year = 0;
      for (std::size_t end = static_cast<std::size_t>(13 - request.start_month); end <= n;
           end += 12, ++year) {
        EXPECT_EQ(s.years[year],
                  (std::vector<std::int64_t>{Sum(s, first, end, 0), Sum(s, first, end, 1),
                                             Sum(s, first, end, 3), Sum(s, first, end, 4),
                                             Sum(s, first, end, 5)}))
            << "year " << year;
        first = end;
      }
      EXPECT_EQ(Sum(s, 0, n, 1), cents);
      ASSERT_EQ(s.totals.size(), 5u);
      EXPECT_EQ(s.totals[0], Sum(s, 0, n, 0));
      EXPECT_EQ(s.totals[3], Sum(s, 0, n, 4));
      EXPECT_EQ(s.totals[4], s.totals[0] - s.totals[3]);
    }
    for (const TableKind kind : {TableKind::AcceleratedTable, TableKind::PlainTable}) {
      TableRequest table = request;
      table.kind = kind;
      if (kind == TableKind::PlainTable) {
        table.fixed_extra = 0.0f;
        table.exact.fixed_extra_cents = 0;
      }
      const AmortizationRows rows = AmortizationSchedule(table);
      const bool plain = kind == TableKind::PlainTable;
      SumsRecorder recorder(plain ? 3 : 2);  // the plain rows begin with the payment number
      ListingSink* sinks[] = {&recorder};
      TableListing listing(table, rows);
      ASSERT_FALSE(listing.Run(sinks).has_value());
      const ListedSums& s = recorder.sums;
      // Month figures: interest, cumulative interest, [extra,] principal,
      // cumulative principal, balance.
      const std::size_t p = plain ? 2 : 3;
      const std::size_t n = s.months.size();
      std::int64_t balance = cents;
      for (std::size_t m = 0; m < n; ++m) {
        EXPECT_EQ(s.months[m][1], Sum(s, 0, m + 1, 0)) << m;
        EXPECT_EQ(s.months[m][p + 1], Sum(s, 0, m + 1, p)) << m;
        EXPECT_EQ(s.months[m][p + 2], balance - s.months[m][p]) << m;
        balance = s.months[m][p + 2];
      }
      EXPECT_EQ(balance, 0);
      EXPECT_EQ(Sum(s, 0, n, p), cents);
      ASSERT_EQ(s.years.size(), YearsEnded(n, table.start_month));
      std::size_t first = 0;
      std::size_t year = 0;
      for (std::size_t end = static_cast<std::size_t>(13 - table.start_month); end <= n;
           end += 12, ++year) {
        std::vector<std::int64_t> expected{Sum(s, first, end, 0)};
        if (!plain) expected.push_back(Sum(s, first, end, 2));
        expected.push_back(Sum(s, first, end, p));
        EXPECT_EQ(s.years[year], expected) << "year " << year;
        first = end;
      }
    }
  }
}

}  // namespace
}  // namespace morvale
