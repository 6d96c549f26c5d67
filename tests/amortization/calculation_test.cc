#include "amortization/calculation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "amortization/computed_loan.h"
#include "support/loan_request.h"

namespace morvale {
namespace {

// Percent per year to a fraction per month: 100 for the percent times 12 months. The division is
// done wide and narrowed once, so 10.5 gives exactly the float 0.00875.
float MonthlyRate(float annual_percent) {
  return static_cast<float>(static_cast<long double>(annual_percent) / 1200);
}

// The 100000 at 10 % over 360 months loan used throughout.
TableRequest ThirtyYearLoan() {
  // Fields not set here keep their defaults. The payment is a fixed figure and does not follow the
  // amount, rate or term, so a test that changes those must set a payment too or accept the
  // mismatch.
  TableRequest request;
  request.loan_amount = 100000.0f;
  request.monthly_rate = MonthlyRate(10.0f);
  request.years = 30;
  request.term_months = 360;
  request.start_month = 1;
  request.start_year = 92;
  request.monthly_payment = 877.57f;
  return request;
}

TEST(RoundToCentsTest, RoundsHalfUpFromTheWideProduct) {
  struct Case {
    float x;
    float expected;
  };
  // 0.125 is exact in binary, so it is a true half: 12.5 + 0.5 gives 13 cents. The other decimal
  // halves are not exact as floats and fall on whichever side their stored value lies.
  const Case cases[] = {
      {0.0f, 0.0f},           {0.125f, 0.13f},
      {833.333374f, 833.33f}, {1.005f, 1.0f},  // 1.005f is 1.00499999523
      {2.675f, 2.67f},    // 267.4999952 + 0.5 stays below 268 in wide precision
      {99.995f, 100.0f},  // 99.9950027: rounds up across the whole unit
  };
  for (const Case& c : cases) EXPECT_EQ(RoundToCents(c.x), c.expected) << c.x;
}

TEST(MonthlyPaymentTest, LevelPaymentsRoundedToCents) {
  struct Case {
    float amount;
    float annual_percent;
    std::int16_t months;
    float expected;
  };
  const Case cases[] = {
      {100000.0f, 10.0f, 360, 877.57f}, {100000.0f, 10.5f, 360, 914.74f},
      {200000.0f, 6.0f, 360, 1199.10f}, {50000.0f, 8.0f, 180, 477.83f},
      {1000.0f, 1.0f, 12, 83.79f},
  };
  for (const Case& c : cases) {
    const auto payment = MonthlyPayment(c.amount, MonthlyRate(c.annual_percent), c.months);
    // Stops the test here, since reading an empty optional below would be undefined.
    ASSERT_TRUE(payment.has_value());
    EXPECT_EQ(*payment, c.expected) << c.amount << " " << c.annual_percent;
  }
  EXPECT_EQ(MonthlyRate(10.5f), 0.00875f);
}

// A zero rate also gives no result rather than the amount divided by the months, so callers must
// test the optional before using it.
TEST(MonthlyPaymentTest, NoResultWithoutAmountRateOrTerm) {
  EXPECT_FALSE(MonthlyPayment(0.0f, 0.01f, 12).has_value());
  EXPECT_FALSE(MonthlyPayment(-5.0f, 0.01f, 12).has_value());
  EXPECT_FALSE(MonthlyPayment(1000.0f, 0.0f, 12).has_value());
  EXPECT_FALSE(MonthlyPayment(1000.0f, 0.01f, 0).has_value());
}

TEST(RegularScheduleTest, ThirtyYearLoanEndsExactlyAtZero) {
  const ScheduleRows rows = RegularSchedule(ThirtyYearLoan());
  ASSERT_EQ(rows.size(), 361u);
  EXPECT_EQ(rows[0], ScheduleRow{});
  EXPECT_EQ(rows[1].interest, 833.33f);
  EXPECT_EQ(rows[1].principal, 877.57f - 833.33f);
  // Floats near 100000 lie 1/128 apart, so 100000 - 44.24 is held as 99955.7578125. Rounding the
  // balance to cents each month would change the later rows.
  EXPECT_EQ(rows[1].end_balance, 99955.7578125f);  // not rounded to cents
  for (int m = 1; m < 360; ++m) {
    // The sum is taken in double, so the tolerance covers just the rounding of the stored
    // principal. The loop stops at 359 because the last payment is a different one.
    EXPECT_NEAR(static_cast<double>(rows[m].interest) + rows[m].principal, 877.57f, 1e-4) << m;
    EXPECT_GT(rows[m].end_balance, 0.0f) << m;
  }
  // The single-precision balances drift, so the last payment is enlarged to
  // clear the balance: balance + interest, a few units above the payment.
  EXPECT_EQ(rows[359].end_balance, 873.321594f);
  EXPECT_EQ(rows[360].interest, 7.28f);
  EXPECT_EQ(rows[360].principal, rows[359].end_balance);
  EXPECT_EQ(rows[360].end_balance, 0.0f);
  // 873.32 + 7.28 is about 880.60, some 3.03 above the regular payment.
  const float last_payment = rows[360].interest + rows[360].principal;
  EXPECT_GT(last_payment, 877.57f + 1.0f);
  EXPECT_LT(last_payment, 877.57f + 10.0f);
}

// The payment of 877.57 is far too large for this loan of 1000. Month 1 takes 869.24 off the
// balance, month 2 owes the remaining 130.76 and its interest, and the rows after it must be blank
// instead of running into negative balances.
TEST(RegularScheduleTest, AdjustedPaymentStaysInForceAfterPayoff) {
  TableRequest request = ThirtyYearLoan();
  request.term_months = 12;  // paid off in the second month
  request.loan_amount = 1000.0f;
  const ScheduleRows rows = RegularSchedule(request);
  EXPECT_EQ(rows[1].principal, 877.57f - 8.33f);
  EXPECT_EQ(rows[2].end_balance, 0.0f);
  for (int m = 3; m <= 12; ++m) EXPECT_EQ(rows[m], ScheduleRow{}) << m;
}

TEST(RegularScheduleTest, InterestProductIsStoredAsSingleBeforeRounding) {
  // 1000.57141 × 0.00875 is 8.75499988… wide, but 8.75500011 once stored.
  TableRequest request = ThirtyYearLoan();
  request.loan_amount = 1000.57141f;
  request.monthly_rate = 0.00875f;
  request.term_months = 1;
  // The wide product would round down to 8.75, so 8.76 proves that it was narrowed to a float
  // before the rounding.
  EXPECT_EQ(RegularSchedule(request)[1].interest, 8.76f);
}

TEST(AcceleratedScheduleTest, NoExtraMatchesRegularExceptTheFinalMonth) {
  TableRequest fixed = ThirtyYearLoan();
  TableRequest variable = ThirtyYearLoan();
  variable.variable_schedule = true;  // and no periods
  // A leftover fixed extra must not leak in: with the variable flag set and an empty period list,
  // the extra is 0 in every month.
  variable.fixed_extra = 50.0f;       // not used with the variable schedule
  const ScheduleRows regular = RegularSchedule(fixed);
  for (const TableRequest& request : {fixed, variable}) {
    const AcceleratedSchedule accelerated = AcceleratedScheduleOf(request);
    // The figures; the extra paid is the accelerated rows' own.
    const auto figures = [](const ScheduleRow& row) {
      return std::tuple(row.interest, row.principal, row.end_balance);
    };
    for (int m = 0; m < 360; ++m) EXPECT_EQ(figures(accelerated.rows[m]), figures(regular[m])) << m;
    // The regular table enlarges its last payment to clear the balance. The accelerated one does
    // not, so a balance is left after month 360, and a payoff time of 0 years 0 months stands for
    // a loan not paid off within its term.
    EXPECT_NE(figures(accelerated.rows[360]), figures(regular[360]));
    EXPECT_GT(accelerated.rows[360].end_balance, 0.0f);
    EXPECT_EQ(accelerated.payoff, (PayoffTime{0, 0}));
  }
}

// Month 1 pays 82.96 of principal plus the extra 850, which leaves about 67.04. With 0.06 of
// interest month 2 needs just 67.10, less than the regular payment of 83.79, so the extra has to
// shrink below zero for the balance to end at exactly 0.
TEST(AcceleratedScheduleTest, FinalExtraGoesNegativeWhenThePaymentAloneIsEnough) {
  TableRequest request;
  request.loan_amount = 1000.0f;
  request.monthly_rate = MonthlyRate(1.0f);
  request.term_months = 12;
  request.monthly_payment = 83.79f;
  request.fixed_extra = 850.0f;
  const AcceleratedSchedule schedule = AcceleratedScheduleOf(request);
  EXPECT_EQ(schedule.rows[1].interest, 0.83f);
  EXPECT_EQ(schedule.rows[1].principal, 83.79f - 0.83f + 850.0f);
  const float remaining = schedule.rows[1].end_balance;
  // The case depends on this: if more than one payment were left, the final extra would not have
  // to go negative.
  ASSERT_LT(remaining, 83.79f);
  EXPECT_EQ(schedule.rows[2].interest, 0.06f);
  EXPECT_EQ(schedule.rows[2].principal, remaining);
  EXPECT_EQ(schedule.rows[2].end_balance, 0.0f);
  EXPECT_EQ(schedule.payoff, (PayoffTime{0, 2}));
  EXPECT_EQ(ExtraPaid(schedule.rows[1], 83.79f), 850.0f);
  // Month 2 pays 16.69 less than the regular payment, yet the extra paid is reported as 0 and not
  // as a negative amount.
  EXPECT_EQ(ExtraPaid(schedule.rows[2], 83.79f), 0.0f);
  for (int m = 3; m <= 12; ++m) EXPECT_EQ(schedule.rows[m], ScheduleRow{}) << m;
}

// A loan as the loan entry screen hands it over: the amounts and the rate as typed,
// the monthly rate worked out in double precision.
TableRequest EnteredLoan(double amount, double annual_percent, int months, double extra,
                         int start_month, int start_year) {
  TableRequest request;
  request.loan_amount = static_cast<float>(amount);
  request.monthly_rate = static_cast<float>(annual_percent / 1200.0);
  request.term_months = static_cast<std::int16_t>(months);
  request.fixed_extra = static_cast<float>(extra);
  request.start_month = static_cast<std::int16_t>(start_month);
  request.start_year = static_cast<std::int16_t>(start_year);
  request.monthly_payment =
      MonthlyPayment(request.loan_amount, request.monthly_rate, request.term_months).value();
  return request;
}

// Loans of the entry screen's range whose accelerated balance is left a few
// millionths above 0 by the float stores. Such a residue used to stay for good (the
// loan never paid off) or to take a month of its own (paid off a month late).
TEST(AcceleratedScheduleTest, ABalanceLeftBelowHalfACentIsThePayoff) {
  struct Case {
    TableRequest request;
    int payoff_month;
  };
  const Case cases[] = {
      {EnteredLoan(150000, 5, 360, 150, 1, 26), 256},              // was never paid off
      {EnteredLoan(102363.80, 9.961, 140, 194.78, 10, 77), 109},   // was never paid off
      {EnteredLoan(90030.11, 2.931, 285, 379.53, 1, 2), 129},      // was never paid off
      {EnteredLoan(32988.55, 13.24, 36, 18.40, 10, 69), 36},       // the term's last month
      {EnteredLoan(100000, 10, 360, 3, 1, 92), 353},               // was a month late
      {EnteredLoan(100000, 10, 360, 37.95, 11, 92), 291},          // was a month late
      {EnteredLoan(72266.34, 9.164, 270, 421.85, 2, 3), 98},       // was a month late
      {EnteredLoan(3786951.69, 3.272, 288, 60364.56, 4, 25), 52},  // a residue of 0.00098
      {EnteredLoan(5.36, 11.19, 19, 261.29, 7, 26), 1},            // in the first month
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.request.loan_amount) + " extra " +
                 std::to_string(c.request.fixed_extra));
    const AcceleratedSchedule schedule = AcceleratedScheduleOf(c.request);
    const auto m = static_cast<std::size_t>(c.payoff_month);
    EXPECT_EQ(schedule.payoff, PayoffTimeOf(static_cast<std::int16_t>(c.payoff_month)));
    EXPECT_EQ(schedule.rows[m].end_balance, 0.0);
    // The month's principal stays as computed: short of the balance by the residue.
    const double before = m == 1 ? c.request.loan_amount : schedule.rows[m - 1].end_balance;
    const double residue = before - schedule.rows[m].principal;
    EXPECT_GT(residue, 0.0);
    EXPECT_LT(residue, 0.005);
    for (std::size_t later = m + 1; later < schedule.rows.size(); ++later) {
      ASSERT_EQ(PaymentMade(schedule.rows[later]), 0.0) << later;
    }
  }
}

// The run without rows that the goal searches use ends as the schedule it stands for,
// over random loans up to the largest (whose float balances leave leftovers of a cent
// that take a month of their own), with a fixed extra or extras from later months, cut
// at random months: the same payoff month, and winding down in the first month whose
// extra the schedule cuts to the balance it starts from, or that pays the loan off.
TEST(AcceleratedEndTest, RunWithoutRowsEndsAsItsSchedule) {
  std::mt19937 random(2027);
  const auto uniform = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  int paid_off = 0;
  int leftovers = 0;  // cut before the month that pays off
  for (int i = 0; i < 4000; ++i) {
    const double amount = uniform(100000, 999999999) / 100.0;
    const int months = uniform(1, 371);
    TableRequest rq =
        EnteredLoan(amount, uniform(1, 35000) / 1000.0, months, 0, uniform(1, 12), uniform(0, 99));
    // From a thousandth of the payment to ten times it, in whole cents.
    const double scale = std::pow(10.0, uniform(-300, 100) / 100.0);
    const double extra = std::max(0.01, std::round(rq.monthly_payment * scale * 100) / 100);
    rq.fixed_extra = static_cast<float>(extra);
    if (i % 2 == 1) {
      // One or two periods from a later month; the months between pay no extra.
      const auto yyyymm = [&](int m) {
        const CalendarMonth month = PaymentMonth(rq, m);
        return month.year * 100 + month.month;
      };
      rq.variable_schedule = true;
      const int from = uniform(1, months);
      const int to = uniform(from, months + 1);
      rq.periods = {ExtraPeriod{yyyymm(from), yyyymm(to), rq.fixed_extra}};
      if (to + 1 < months)
        rq.periods.push_back(ExtraPeriod{yyyymm(to + 2), yyyymm(months + 1), rq.fixed_extra * 3});
    }
    const int last = i % 3 == 0 ? uniform(1, months) : months;
    SCOPED_TRACE(std::to_string(amount) + " for " + std::to_string(months) + " extra " +
                 std::to_string(extra) + " to " + std::to_string(last) +
                 (i % 2 ? " (periods)" : ""));
    const AcceleratedSchedule schedule = AcceleratedScheduleOf(rq);
    const int payoff = schedule.payoff.years * 12 + schedule.payoff.months;
    int winding_down = 0;
    float month_extra = EffectiveFixedExtra(rq);
    PeriodCursor cursor = PeriodCursor::Start(rq.start_month, rq.start_year);
    for (int m = 1; m <= std::min(last, months) && winding_down == 0; ++m) {
      if (rq.variable_schedule) month_extra = ExtraForMonth(cursor, rq.periods);
      const ScheduleRow& row = schedule.rows[static_cast<std::size_t>(m)];
      const double before = m == 1 ? rq.loan_amount : schedule.rows[m - 1].end_balance;
      const long double due =
          (static_cast<long double>(rq.monthly_payment) - row.interest) + month_extra;
      if (due > before || row.end_balance == 0.0) winding_down = m;
    }
    const AcceleratedEnd end = AcceleratedEndOf(rq, last);
    ASSERT_EQ(end.payoff, payoff <= last ? payoff : 0);
    ASSERT_EQ(end.winding_down, winding_down);
    if (end.payoff != 0) ++paid_off;
    if (end.payoff > end.winding_down) ++leftovers;
  }
  EXPECT_GT(paid_off, 2000);
  EXPECT_GT(leftovers, 20);
}

// In cents the run computes the schedule: its payoff month is both figures, 0 past `last`.
TEST(AcceleratedEndTest, CentsGivesTheSchedulesPayoff) {
  const TableRequest rq = testing::LoanRequest(100000, 10, 360).Extra(250).Cents().Start(1, 25);
  const PayoffTime payoff = AcceleratedScheduleOf(rq).payoff;
  const int paid = payoff.years * 12 + payoff.months;
  ASSERT_GT(paid, 0);
  ASSERT_LT(paid, 360);
  struct Case {
    int last;
    AcceleratedEnd end;
  };
  for (const Case& c :
       {Case{360, {paid, paid}}, Case{paid, {paid, paid}}, Case{paid - 1, {0, 0}}}) {
    SCOPED_TRACE(c.last);
    const AcceleratedEnd end = AcceleratedEndOf(rq, c.last);
    EXPECT_EQ(end.winding_down, c.end.winding_down);
    EXPECT_EQ(end.payoff, c.end.payoff);
  }
}

TEST(AcceleratedScheduleTest, TheTwoTableFamiliesCanEndAMonthApart) {
  TableRequest request = ThirtyYearLoan();
  request.monthly_rate = MonthlyRate(3.0f);
  request.monthly_payment = 421.60f;
  request.kind = TableKind::AcceleratedTable;
  request.fixed_extra = 73.0f;
  const AcceleratedSchedule comparison = AcceleratedScheduleOf(request);
  const AmortizationRows amortization = AmortizationSchedule(request);
  // Both reach 494.464111 after month 281. The amortization table pays it off when
  // interest and payment exceed it; the comparison side only when the principal with
  // the extra does, and leaves 1.10 for month 283.
  ASSERT_EQ(comparison.rows[281].end_balance, 494.464111f);
  ASSERT_EQ(amortization[281].end_balance, 494.464111f);
  EXPECT_EQ(comparison.rows[282].end_balance, 1.10409546f);
  EXPECT_EQ(comparison.rows[283].end_balance, 0.0f);
  EXPECT_EQ(comparison.payoff, (PayoffTime{23, 7}));
  EXPECT_EQ(amortization[282].principal, 494.464111f);
  EXPECT_EQ(amortization[282].end_balance, 0.0f);
  EXPECT_EQ(AmortizationLastMonth(amortization), 282);
  EXPECT_EQ(amortization[283], AmortizationRow{});
}

// An amortization table's request as the entry screen hands it over.
TableRequest EnteredTable(double amount, double annual_percent, int months, double extra,
                          int start_month, int start_year) {
  TableRequest request =
      EnteredLoan(amount, annual_percent, months, extra, start_month, start_year);
  request.kind = TableKind::AcceleratedTable;
  return request;
}
TableRequest EnteredPlainTable(double amount, double annual_percent, int months, int start_month,
                               int start_year) {
  TableRequest request = EnteredLoan(amount, annual_percent, months, 0, start_month, start_year);
  request.kind = TableKind::PlainTable;
  return request;
}

// Loans of the entry screen's range whose amortization table the float stores leave
// a few millionths from 0. A residue above 0 used to take a month of its own that
// paid 0.00; one below 0 was listed as -0.00 (or -0.01), followed by an all-zero month
// whose cumulative columns read 0 unless the term ended there.
TEST(AmortizationScheduleTest, ABalanceShownAsZeroEndsTheTable) {
  struct Case {
    TableRequest request;
    int last_month;
  };
  const Case cases[] = {
      {EnteredTable(100000, 4.5, 360, 293, 1, 92), 170},         // was a month of 0.00
      {EnteredTable(31.88, 7.442, 362, 256, 1, 69), 1},          // was a month of 0.00
      {EnteredTable(66199.16, 18.564, 283, 173, 3, 37), 122},    // was a month of 0.00
      {EnteredTable(5375868.53, 26.938, 359, 467, 2, 72), 247},  // was a month of 0.00
      {EnteredTable(24776.09, 26.036, 14, 401.74, 4, 36), 12},   // was a month of 0.00
      {EnteredTable(100000, 3, 360, 256, 1, 92), 185},           // was -0.00, then zeros
      {EnteredTable(813000, 26.535, 17, 90604.35, 4, 49), 6},    // was -0.01, then zeros
      {EnteredTable(21184.43, 2.227, 19, 55, 10, 41), 19},       // was -0.00 in the last month
      {EnteredPlainTable(2.60, 9.742, 229, 3, 8), 158},          // was a month of 0.00
      {EnteredPlainTable(1.44, 21.016, 46, 11, 77), 40},         // was a month of 0.00
      {EnteredPlainTable(206.26, 24.154, 36, 12, 28), 36},       // was -0.00 in the last month
      {EnteredPlainTable(151929.21, 32.927, 204, 2, 64), 204},   // was -0.00 in the last month
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.request.loan_amount) + " extra " +
                 std::to_string(c.request.fixed_extra));
    const AmortizationRows rows = AmortizationSchedule(c.request);
    const auto m = static_cast<std::size_t>(c.last_month);
    EXPECT_EQ(AmortizationLastMonth(rows), c.last_month);
    EXPECT_EQ(rows[m].end_balance, 0.0);
    EXPECT_FALSE(std::signbit(rows[m].end_balance));
    // The month's principal stays as computed: it misses the balance by the residue.
    const double before = m == 1 ? c.request.loan_amount : rows[m - 1].end_balance;
    const double residue = before - rows[m].principal;
    EXPECT_NE(residue, 0.0);
    EXPECT_LE(std::fabs(residue), 0.01);
    for (std::size_t listed = 1; listed <= m; ++listed)
      ASSERT_GE(MoneyToCents(PaymentMade(rows[listed])), 1) << listed;
    for (std::size_t later = m + 1; later < rows.size(); ++later)
      ASSERT_EQ(rows[later], AmortizationRow{}) << later;
  }
}

// The comparison's regular schedule keeps the same rule: a residue used to take a
// month of its own (a payment of 0.00, or of -0.00 below 0), and the comparison
// listing and the plain loan's summary ran a month long.
TEST(RegularScheduleTest, ABalanceShownAsZeroIsPaid) {
  struct Case {
    TableRequest request;
    int last_month;
  };
  const Case cases[] = {
      {EnteredLoan(3.07, 2.493, 195, 0, 1, 0), 187},
      {EnteredLoan(3.72, 4.496, 173, 0, 1, 0), 164},
      {EnteredLoan(1.15, 15.508, 303, 0, 1, 0), 96},
      {EnteredLoan(2.60, 9.742, 229, 0, 3, 8), 158},
      {EnteredLoan(1638.03, 34.578, 226, 0, 1, 0), 225},  // was -0.00
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.request.loan_amount));
    ComparisonSchedule schedule;
    schedule.regular = RegularSchedule(c.request);
    schedule.accelerated = schedule.regular;
    const auto m = static_cast<std::size_t>(c.last_month);
    EXPECT_EQ(ComparisonLastMonth(schedule, DisplayBy::ByMonth), c.last_month);
    EXPECT_EQ(schedule.regular[m].end_balance, 0.0);
    EXPECT_FALSE(std::signbit(schedule.regular[m].end_balance));
    for (std::size_t listed = 1; listed <= m; ++listed)
      ASSERT_GE(MoneyToCents(PaymentMade(schedule.regular[listed])), 1) << listed;
    for (std::size_t later = m + 1; later < schedule.regular.size(); ++later)
      ASSERT_EQ(schedule.regular[later], ScheduleRow{}) << later;
  }
}

TEST(AmortizationScheduleTest, NoExtraAndPlainKindHaveNoExtra) {
  TableRequest marked = ThirtyYearLoan();
  marked.kind = TableKind::AcceleratedTable;
  marked.fixed_extra = 0.0f;
  TableRequest plain = ThirtyYearLoan();
  plain.kind = TableKind::PlainTable;
  plain.fixed_extra = 200.0f;
  EXPECT_EQ(EffectiveFixedExtra(marked), 0.0f);
  EXPECT_EQ(EffectiveFixedExtra(plain), 0.0f);
  const AmortizationRows rows = AmortizationSchedule(marked);
  EXPECT_EQ(rows, AmortizationSchedule(plain));
  ASSERT_EQ(rows.size(), 361u);
  EXPECT_EQ(rows[1].interest, 833.33f);
  EXPECT_EQ(rows[1].principal, 877.57f - 833.33f);
  EXPECT_EQ(rows[2].cumulative_interest, 833.33f + 832.96f);
  EXPECT_EQ(rows[360].principal, 873.321594f);
  EXPECT_EQ(rows[360].end_balance, 0.0f);
  EXPECT_EQ(AmortizationLastMonth(rows), 360);
  EXPECT_NEAR(rows[360].cumulative_principal, 100000.0f, 1.0f);
  // Single-precision principals leave slivers below a cent in the extra paid;
  // only the enlarged last payment shows as extra.
  for (int m = 1; m < 360; ++m) EXPECT_LT(ExtraPaid(rows[m], 877.57f), 0.005f) << m;
  EXPECT_NEAR(ExtraPaid(rows[360], 877.57f), 3.03f, 0.005f);
}

TEST(AmortizationScheduleTest, FixedExtraRaisesEveryPayment) {
  TableRequest request = ThirtyYearLoan();
  request.kind = TableKind::AcceleratedTable;
  request.fixed_extra = 100.0f;
  const AmortizationRows rows = AmortizationSchedule(request);
  // The extra goes wholly to principal: 977.57 less 833.33 of interest is 144.24.
  EXPECT_EQ(rows[1].principal, 877.57f + 100.0f - 833.33f);
  EXPECT_EQ(ExtraPaid(rows[1], 877.57f), 100.0f);
  const std::int16_t last = AmortizationLastMonth(rows);
  EXPECT_LT(last, 360);
  EXPECT_EQ(rows[last].end_balance, 0.0f);
  // With the zero balance above, this shows that the last month is the first one at zero, not a
  // blank row after it.
  EXPECT_GT(rows[last - 1].end_balance, 0.0f);
}

TEST(ExtraForMonthTest, PeriodFromOctoberToMarch) {
  const ExtraPeriods periods = {{199210, 199303, 25.0f}};
  // The cursor starts on the loan's first month, and the two-digit year gets its century here
  // because the periods hold yyyymm dates.
  PeriodCursor cursor = PeriodCursor::Start(9, 92);
  EXPECT_EQ(cursor.year, 1992);
  std::vector<float> extras;
  for (int m = 1; m <= 9; ++m) extras.push_back(ExtraForMonth(cursor, periods));
  // September has no extra, October to March are months 2 to 7 with both ends included, and April
  // and May have none again.
  EXPECT_EQ(extras, (std::vector<float>{0, 25, 25, 25, 25, 25, 25, 0, 0}));
  EXPECT_EQ(cursor.year, 1993);
  // Each call also moves the cursor on one month, so nine calls from September 1992 end on June
  // 1993. Calls must therefore be made once per month and in order.
  EXPECT_EQ(cursor.month, 6);
}

TEST(ExtraForMonthTest, WalksSeveralPeriodsAndStopsAtTheEndMarker) {
  // The periods cover the turn of the century, a single-month period, and gaps of one month
  // between periods. The entry after the marker would pay in July and August 2000 if the walk went
  // past it.
  const ExtraPeriods periods = {{199911, 199912, 10.0f},
                                {200002, 200002, 20.0f},
                                {200004, 200005, 30.0f},
                                {0, 0, 99.0f},  // end marker
                                {200007, 200008, 40.0f}};
  PeriodCursor cursor = PeriodCursor::Start(10, 99);
  std::vector<float> extras;
  for (int m = 1; m <= 11; ++m) extras.push_back(ExtraForMonth(cursor, periods));
  EXPECT_EQ(extras, (std::vector<float>{0, 10, 10, 0, 20, 0, 30, 30, 0, 0, 0}));
  // Counting entries from 1, the cursor rests on the marker, with three periods behind it.
  EXPECT_EQ(cursor.index, 4);
}

TEST(ExtraForMonthTest, VariableScheduleFeedsBothTableFamilies) {
  TableRequest request = ThirtyYearLoan();
  request.kind = TableKind::AcceleratedTable;
  request.start_month = 9;
  request.variable_schedule = true;
  request.periods = {ExtraPeriod{199210, 199303, 25.0f}};
  const AcceleratedSchedule comparison = AcceleratedScheduleOf(request);
  const AmortizationRows amortization = AmortizationSchedule(request);
  for (int m = 1; m <= 9; ++m) {
    // Month 1 is September 1992, so October to March are months 2 to 7, as in the cursor test
    // above.
    const float expected = (m >= 2 && m <= 7) ? 25.0f : 0.0f;
    EXPECT_EQ(ExtraPaid(comparison.rows[m], 877.57f), expected) << m;
    EXPECT_EQ(ExtraPaid(amortization[m], 877.57f), expected) << m;
  }
}

TEST(CalendarTest, PayoffTimesAndYears) {
  EXPECT_EQ(PayoffTimeOf(12), (PayoffTime{1, 0}));
  EXPECT_EQ(PayoffTimeOf(5), (PayoffTime{0, 5}));
  EXPECT_EQ(PayoffTimeOf(30), (PayoffTime{2, 6}));
  EXPECT_EQ(FourDigitYear(64), 2064);
  EXPECT_EQ(FourDigitYear(65), 1965);
  EXPECT_EQ(FourDigitYear(0), 2000);
  EXPECT_EQ(FourDigitYear(99), 1999);
  EXPECT_EQ(NextTwoDigitYear(98), 99);
  // The two-digit year wraps to 0 instead of reaching 100, which FourDigitYear would turn into
  // 2000 and the request check refuses as a start year.
  EXPECT_EQ(NextTwoDigitYear(99), 0);
}

TEST(CalendarTest, PaymentMonthsRollOverTheCentury) {
  TableRequest request = ThirtyYearLoan();
  request.start_month = 11;
  request.start_year = 98;
  std::vector<int> ended;
  for (int m = 1; m <= 26; ++m) {
    const CalendarMonth month = PaymentMonth(request, m);
    if (month.month == 12) ended.push_back(month.year % 100);
  }
  EXPECT_EQ(ended, (std::vector<int>{98, 99, 0}));
  EXPECT_EQ(PaymentMonth(request, 27), (CalendarMonth{2001, 1}));
  // A loan running past 2064 keeps its century.
  request.start_year = 64;
  EXPECT_EQ(PaymentMonth(request, 15), (CalendarMonth{2066, 1}));
}

TEST(YearTotalsTest, LoanEndingInJuneLeavesItsLastYearUnfinished) {
  TableRequest request = ThirtyYearLoan();
  request.kind = TableKind::AcceleratedTable;
  request.loan_amount = 15000.0f;
  request.term_months = 18;
  request.start_month = 1;
  request.start_year = 99;
  request.monthly_payment = *MonthlyPayment(15000.0f, request.monthly_rate, 18);
  const ComputedLoan loan = ComputeLoan(request);
  const AmortizationRows& rows = loan.amortization;
  ASSERT_EQ(loan.last_month, 18);  // June of the second year
  ASSERT_EQ(loan.years.size(), 2u);
  EXPECT_EQ(loan.years[0].year, 1999);
  EXPECT_EQ(loan.years[0].last_month, 12);
  EXPECT_EQ(loan.years[0].amortization.interest, rows[12].cumulative_interest);
  EXPECT_EQ(loan.years[0].amortization.months, 12);
  // The six months of 2000, in no year row.
  EXPECT_EQ(loan.years[1].year, 2000);
  EXPECT_EQ(loan.years[1].first_month, 13);
  EXPECT_EQ(loan.years[1].amortization.months, 6);
  EXPECT_GT(loan.years[1].amortization.interest, 0.0f);
  EXPECT_EQ(loan.MonthOf(loan.last_month), (CalendarMonth{2000, 6}));
}

TEST(ComparisonTotalsTest, InterestSavedOverTheListedMonths) {
  TableRequest request = ThirtyYearLoan();
  request.fixed_extra = 100.0f;
  const ComparisonSchedule schedule = ComparisonScheduleOf(request);
  EXPECT_EQ(ComparisonLastMonth(schedule, DisplayBy::ByMonth), 360);
  const ComparisonTotals totals =
      ComparisonTotalsOf(schedule, DisplayBy::ByMonth, Arithmetic::kClassic);
  EXPECT_NEAR(totals.regular_interest, 877.57 * 360 - 100000, 5.0);
  EXPECT_LT(totals.accelerated_interest, totals.regular_interest);
  EXPECT_EQ(totals.interest_saved, totals.regular_interest - totals.accelerated_interest);
  const int paid_off = schedule.payoff.years * 12 + schedule.payoff.months;
  EXPECT_GT(paid_off, 0);
  EXPECT_LT(paid_off, 360);
  EXPECT_EQ(schedule.accelerated[paid_off].end_balance, 0.0f);

  ComparisonYearTotals year;
  year.Add(schedule.regular[1], schedule.accelerated[1]);
  EXPECT_EQ(year.accelerated.extra, 100.0f);
  EXPECT_EQ(year.accelerated.principal, 877.57f - 833.33f + 100.0f);
}

TEST(ComparisonTotalsTest, ByPaymentNumberAlsoEndsOnZeroInterest) {
  // At this rate the interest of 1000 rounds to 0 every month.
  TableRequest request;
  request.loan_amount = 1000.0f;
  request.monthly_rate = MonthlyRate(0.0001f);
  request.term_months = 12;
  request.monthly_payment = *MonthlyPayment(1000.0f, request.monthly_rate, 12);
  request.fixed_extra = 10.0f;
  const ComparisonSchedule schedule = ComparisonScheduleOf(request);
  ASSERT_EQ(schedule.regular[1].interest, 0.0f);
  // A listing by payment number ends where the interest is 0, here already at month 1. The
  // listings by month and by year go on to month 12, so the same schedule can give different
  // totals for each display.
  EXPECT_EQ(ComparisonLastMonth(schedule, DisplayBy::ByPaymentNumber), 1);
  EXPECT_EQ(ComparisonLastMonth(schedule, DisplayBy::ByMonth), 12);
  EXPECT_EQ(ComparisonLastMonth(schedule, DisplayBy::ByYear), 12);
  const ComparisonTotals by_number =
      ComparisonTotalsOf(schedule, DisplayBy::ByPaymentNumber, Arithmetic::kClassic);
  EXPECT_EQ(by_number.regular_interest, 0.0f);
  EXPECT_EQ(by_number.interest_saved, 0.0f);
}

// The cents of a figure round half away from 0, as llround does, also where the
// product by 100 lands just beside a half.
TEST(MoneyToCentsTest, RoundsAsLlround) {
  const double cases[] = {0.0,   -0.0,  0.005,  -0.005, 0.015,   -0.015,
                          1.005, 2.675, -2.675, 0.125,  -0.125,  0.135,
                          1e-9,  -1e-9, 0.0049, 1e13,   -1e13,   4.6e16,
                          1e17,  -1e17, 1e300,  -1e300, 877.575, 0.49999999999999994 / 100};
  for (const double money : cases) {
    EXPECT_EQ(MoneyToCents(money), std::llround(money * 100.0)) << money;
  }
  for (const double cents : {0.49999999999999994, 0.5, 1.5, 2.5, -0.5, -1.5, 4503599627370495.5,
                             std::nextafter(0.5, 0.0), std::nextafter(-0.5, 0.0)}) {
    EXPECT_EQ(MoneyToCents(cents / 100.0), std::llround(cents / 100.0 * 100.0)) << cents;
  }
  std::mt19937_64 random(26);
  std::uniform_real_distribution<double> money(-1e7, 1e7);
  for (int i = 0; i < 100000; ++i) {
    const double figure = i % 2 == 0 ? money(random) : std::round(money(random)) / 100 + 0.005;
    ASSERT_EQ(MoneyToCents(figure), std::llround(figure * 100.0)) << figure;
  }
}

// The loan without its year sums is the same loan in every other figure.
TEST(ComputedLoanTest, WithoutYearsLeavesOnlyTheYearsOut) {
  const TableRequest cases[] = {
      testing::LoanRequest(100000, 10, 360).Extra(100).Start(11, 92),
      testing::LoanRequest(100000, 10, 360).Extra(100).Start(11, 92).Cents(),
      testing::LoanRequest(250000, 6.25, 360).Kind(TableKind::ComparisonTable).Cents(),
      testing::LoanRequest(15000, 7.5, 18).Extra(35.5).Start(6, 99).Cents(),
  };
  for (const TableRequest& request : cases) {
    SCOPED_TRACE(request.loan_amount);
    const ComputedLoan full = ComputeLoan(request);
    const ComputedLoan lean = ComputeLoan(request, LoanFaces::kFigures);
    ASSERT_FALSE(full.years.empty());
    EXPECT_TRUE(lean.years.empty());
    EXPECT_EQ(lean.comparison.regular, full.comparison.regular);
    EXPECT_EQ(lean.comparison.accelerated, full.comparison.accelerated);
    EXPECT_EQ(lean.last_month, full.last_month);
    EXPECT_EQ(lean.payoff_month, full.payoff_month);
    EXPECT_EQ(lean.totals.regular_interest, full.totals.regular_interest);
    EXPECT_EQ(lean.totals.accelerated_interest, full.totals.accelerated_interest);
    EXPECT_EQ(lean.totals.interest_saved, full.totals.interest_saved);
    EXPECT_EQ(lean.regular_insurance, full.regular_insurance);
    EXPECT_EQ(lean.accelerated_insurance, full.accelerated_insurance);
    EXPECT_EQ(lean.payment_changes, full.payment_changes);
  }
}

// The totals of a cents loan, summed in whole cents, are the totals line's, which adds
// figure by figure as the arithmetic adds.
TEST(ComputedLoanTest, CentsTotalsAreTheTotalsLines) {
  std::mt19937 random(26);
  std::uniform_int_distribution<int> cents(100000, 999999999);
  std::uniform_int_distribution<int> thousandths(1, 35000);
  std::uniform_int_distribution<int> months(1, 360);
  std::uniform_int_distribution<int> extra(0, 300000);
  for (int i = 0; i < 300; ++i) {
    const TableRequest request =
        testing::LoanRequest(cents(random) / 100.0, thousandths(random) / 1000.0, months(random))
            .Extra(extra(random) / 100.0)
            .Kind(TableKind::ComparisonTable)
            .Cents();
    const ComputedLoan loan = ComputeLoan(request);
    const ComparisonTotals line =
        ComparisonTotalsOf(loan.comparison, DisplayBy::ByMonth, Arithmetic::kCents);
    SCOPED_TRACE(i);
    EXPECT_EQ(loan.totals.regular_interest, line.regular_interest);
    EXPECT_EQ(loan.totals.accelerated_interest, line.accelerated_interest);
    EXPECT_EQ(loan.totals.interest_saved, line.interest_saved);
    const ComparisonTotals part = TotalsThrough(loan, loan.last_month / 2);
    ComparisonTotals added{Arithmetic::kCents};
    for (int m = 1; m <= loan.last_month / 2; ++m) {
      added.Add(loan.comparison.regular[m], loan.comparison.accelerated[m]);
    }
    added.Finish();
    EXPECT_EQ(part.regular_interest, added.regular_interest);
    EXPECT_EQ(part.interest_saved, added.interest_saved);
  }
}

TEST(RequestTest, RefusesRequestsOutsideTheEntryLimits) {
  struct Case {
    const char* what;
    void (*change)(TableRequest&);
  };
  // Each entry spoils one thing in an otherwise valid loan, so a refusal can be blamed on that
  // alone. NaN needs its own entry because comparisons such as x < min and x > max are both false
  // for it.
  const Case refused[] = {
      {"term 0", [](TableRequest& r) { r.term_months = 0; }},
      {"term 372", [](TableRequest& r) { r.term_months = 372; }},
      {"negative term", [](TableRequest& r) { r.term_months = -5; }},
      {"amount 0", [](TableRequest& r) { r.loan_amount = 0.0f; }},
      {"negative amount", [](TableRequest& r) { r.loan_amount = -100.0f; }},
      {"amount NaN", [](TableRequest& r) { r.loan_amount = std::nanf(""); }},
      {"amount above 9,999,999.99", [](TableRequest& r) { r.loan_amount = 10000001.0f; }},
      {"rate above 35 %", [](TableRequest& r) { r.monthly_rate = MonthlyRate(35.01f); }},
      {"negative rate", [](TableRequest& r) { r.monthly_rate = -0.001f; }},
      {"month 13", [](TableRequest& r) { r.start_month = 13; }},
      {"year 100", [](TableRequest& r) { r.start_year = 100; }},
      {"kind 7", [](TableRequest& r) { r.kind = static_cast<TableKind>(7); }},
      {"display 0", [](TableRequest& r) { r.display_by = static_cast<DisplayBy>(0); }},
      {"infinite rate", [](TableRequest& r) { r.monthly_rate = INFINITY; }},
      {"too many periods",
       [](TableRequest& r) {
         r.variable_schedule = true;
         r.periods.resize(362);
       }},
  };
  for (const Case& c : refused) {
    TableRequest request = ThirtyYearLoan();
    c.change(request);
    EXPECT_TRUE(CheckRequest(request).has_value()) << c.what;
    // The calculations check the request themselves and throw, so a caller who skipped
    // CheckRequest still gets no table.
    EXPECT_THROW(RegularSchedule(request), RequestRefused) << c.what;
    EXPECT_THROW(AcceleratedScheduleOf(request), RequestRefused) << c.what;
    EXPECT_THROW(AmortizationSchedule(request), RequestRefused) << c.what;
  }
  TableRequest largest = ThirtyYearLoan();
  largest.term_months = kMaxTermMonths;
  // Floats of this size are 1 apart, so this is held as 10000000 and must still pass. That is why
  // the refused amount above is 10000001, the next float.
  largest.loan_amount = 9999999.99f;
  largest.monthly_rate = MonthlyRate(35.0f);
  // The shared payment would not even cover the first month's interest of about 291667, and the
  // balance would grow.
  largest.monthly_payment = *MonthlyPayment(largest.loan_amount, largest.monthly_rate, 371);
  EXPECT_FALSE(CheckRequest(largest).has_value());
  const ComparisonSchedule schedule = ComparisonScheduleOf(largest);
  // 371 payments plus the blank row 0.
  EXPECT_EQ(schedule.regular.size(), 372u);
  EXPECT_EQ(schedule.regular[371].end_balance, 0.0f);
  try {
    TableRequest request = ThirtyYearLoan();
    request.term_months = 400;
    RegularSchedule(request);
    // Reached only when nothing was thrown; without it a missing refusal would pass unnoticed.
    FAIL() << "not refused";
  } catch (const RequestRefused& e) {
    EXPECT_STREQ(e.what(), "term of 400 months is outside 1 to 371 months");
  }
}

}  // namespace
}  // namespace morvale
