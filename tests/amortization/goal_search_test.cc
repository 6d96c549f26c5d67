// The goal search against the real schedules: for a table of goals the extra found
// reaches the goal and one cent less does not; on small loans no smaller extra at
// all reaches it; and the properties the search stands on.
#include "amortization/goal_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "support/loan_request.h"

namespace morvale {
namespace {

TableRequest PlainLoan(double amount, double annual_rate, int months, int start_month = 11,
                       int start_year = 92) {
  return testing::LoanRequest(amount, annual_rate, months).Start(start_month, start_year);
}

Goal PayoffBy(int year, int month) {
  Goal goal;
  goal.kind = GoalKind::kPayoffBy;
  goal.payoff_by = {year, month};
  return goal;
}

Goal Payments(int n) {
  Goal goal;
  goal.kind = GoalKind::kPayments;
  goal.payments = n;
  return goal;
}

Goal Save(std::int64_t cents) {
  Goal goal;
  goal.kind = GoalKind::kSave;
  goal.save_cents = cents;
  return goal;
}

bool Reaches(const TableRequest& base, const Goal& goal, const std::optional<CalendarMonth>& from,
             std::int64_t cents) {
  return GoalReached(goal, base, SummarizeLoan(WithMonthlyExtra(base, cents, from), true));
}

struct GoalCase {
  std::string name;
  TableRequest loan;
  Goal goal;
  std::optional<CalendarMonth> from;
  std::int64_t max_cents = 9999999;
};

std::vector<GoalCase> GoalTable() {
  const TableRequest classic = PlainLoan(100000, 10, 360);
  const TableRequest big = PlainLoan(750000, 6.875, 360, 3, 24);
  const TableRequest short_loan = PlainLoan(5000, 12, 10, 1, 25);
  const TableRequest steep = PlainLoan(208516.83, 34.902, 263, 5, 10);
  return {
      {"payoff_by_2012", classic, PayoffBy(2012, 12), {}},
      {"payoff_by_first_year", classic, PayoffBy(1993, 10), {}},
      {"payoff_by_from_2000", classic, PayoffBy(2010, 1), CalendarMonth{2000, 6}},
      {"payments_200", classic, Payments(200), {}},
      {"payments_1", classic, Payments(1), {}},
      {"payments_359", classic, Payments(359), {}},
      {"payments_from_last_years", classic, Payments(300), CalendarMonth{2015, 1}},
      {"save_50000", classic, Save(5000000), {}},
      {"save_one_cent", classic, Save(1), {}},
      {"save_from", classic, Save(3000000), CalendarMonth{2005, 3}},
      {"big_payoff_by", big, PayoffBy(2039, 12), {}},
      {"big_save", big, Save(25000000), {}},
      {"short_payments_9", short_loan, Payments(9), {}},
      {"short_payments_5", short_loan, Payments(5), {}},
      {"short_save", short_loan, Save(10000), {}},
      // Sub-cent remainders make this loan's payment count rise with some extras.
      {"steep_payments", steep, Payments(196), {}},
      {"steep_payoff_by_from", steep, Payments(150), CalendarMonth{2012, 1}},
      {"with_a_low_limit", classic, Payments(300), {}, 5000},
  };
}

TEST(GoalSearch, FoundExtraReachesTheGoalAndOneCentLessDoesNot) {
  for (const GoalCase& c : GoalTable()) {
    SCOPED_TRACE(c.name);
    const GoalResult result = FindSmallestExtra(c.loan, true, c.goal, c.from, c.max_cents);
    ASSERT_EQ(result.outcome, GoalOutcome::kFound);
    ASSERT_GT(result.extra_cents, 0);
    EXPECT_LE(result.extra_cents, c.max_cents);
    EXPECT_TRUE(Reaches(c.loan, c.goal, c.from, result.extra_cents));
    EXPECT_FALSE(Reaches(c.loan, c.goal, c.from, result.extra_cents - 1));
    // The summary handed back is that of the extra found.
    EXPECT_EQ(
        result.summary.accelerated,
        SummarizeLoan(WithMonthlyExtra(c.loan, result.extra_cents, c.from), true).accelerated);
  }
}

// Loans whose payment count alternates below the answer, the month of the last payment
// of a cent or more moving later too: a search on that month stopped above the
// smallest extra (123.21, 345.63 and 3,712.59).
TEST(GoalSearch, ClassicSmallestExtraWhereThePaymentsAlternate) {
  struct Case {
    std::string name;
    TableRequest loan;
    Goal goal;
    std::optional<CalendarMonth> from;
    std::int64_t smallest;
  };
  const std::vector<Case> cases = {
      {"payoff_by_2008", PlainLoan(4032122.08, 33.995, 216, 1, 92), PayoffBy(2008, 11), {}, 12055},
      {"payments_from_2023", PlainLoan(4473896.62, 31.112, 312, 1, 10), Payments(307),
       CalendarMonth{2023, 4}, 32172},
      {"payoff_by_2016",
       PlainLoan(9999999.99, 14.964, 371, 12, 94),
       PayoffBy(2016, 10),
       {},
       371257},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const GoalResult result = FindSmallestExtra(c.loan, true, c.goal, c.from, 9999999);
    ASSERT_EQ(result.outcome, GoalOutcome::kFound);
    EXPECT_EQ(result.extra_cents, c.smallest);
    EXPECT_TRUE(Reaches(c.loan, c.goal, c.from, c.smallest));
    EXPECT_FALSE(Reaches(c.loan, c.goal, c.from, c.smallest - 1));
  }
}

// The month the classic schedule starts to wind down, on which the search bisects,
// never moves later as the extra grows and never comes after the payoff: over runs of
// one-cent steps around the answers of the loans whose payment count alternates (where
// the payoff month does move later) and on random large loans, often from a later month.
TEST(GoalSearch, WindingDownNeverLaterAsTheExtraGrows) {
  struct Run {
    TableRequest loan;
    std::optional<CalendarMonth> from;
    std::int64_t first;
  };
  std::vector<Run> runs = {
      {PlainLoan(4032122.08, 33.995, 216, 1, 92), {}, 12055 - 1500},
      {PlainLoan(4473896.62, 31.112, 312, 1, 10), CalendarMonth{2023, 4}, 32172 - 1500},
      {PlainLoan(9999999.99, 14.964, 371, 12, 94), {}, 371257 - 1500},
  };
  std::mt19937 random(26);
  for (int i = 0; i < 20; ++i) {
    const double amount = std::uniform_int_distribution<int>(100000000, 999999999)(random) / 100.0;
    const double rate = std::uniform_int_distribution<int>(500, 35000)(random) / 1000.0;
    const int months = std::uniform_int_distribution<int>(12, 371)(random);
    const TableRequest loan = PlainLoan(amount, rate, months);
    std::optional<CalendarMonth> from;
    if (i % 2 == 0)
      from = PaymentMonth(loan, std::uniform_int_distribution<int>(2, months - 4)(random));
    runs.push_back({loan, from, std::uniform_int_distribution<int>(1, 2000000)(random)});
  }
  int later_payoffs = 0;
  for (const Run& run : runs) {
    SCOPED_TRACE(std::to_string(run.loan.loan_amount) + " for " +
                 std::to_string(run.loan.term_months) + " from " + std::to_string(run.first));
    AcceleratedEnd last;
    for (std::int64_t cents = run.first; cents < run.first + 2000; ++cents) {
      const AcceleratedEnd end =
          AcceleratedEndOf(WithMonthlyExtra(run.loan, cents, run.from), run.loan.term_months);
      if (end.payoff != 0) {
        ASSERT_NE(end.winding_down, 0) << cents;
      }
      ASSERT_LE(end.winding_down, end.payoff == 0 ? run.loan.term_months : end.payoff) << cents;
      if (cents > run.first && last.winding_down != 0) {
        ASSERT_NE(end.winding_down, 0) << cents;
        ASSERT_LE(end.winding_down, last.winding_down) << cents;
      }
      if (cents > run.first && end.payoff > last.payoff && last.payoff != 0) ++later_payoffs;
      last = end;
    }
  }
  EXPECT_GT(later_payoffs, 100);
}

// Large loans, whose float balances carry errors of many cents, with goals a few
// payments short of the term, often from a later month: none of the thousand cents
// below the answer, where the payments alternate, reaches the goal.
TEST(GoalSearch, ClassicAnswerOnLargeLoansHasNoSmallerExtraNearIt) {
  std::mt19937 random(4473);
  int checked = 0;
  for (int i = 0; i < 24; ++i) {
    const double amount = std::uniform_int_distribution<int>(100000000, 999999999)(random) / 100.0;
    const double rate = std::uniform_int_distribution<int>(500, 35000)(random) / 1000.0;
    const int months = std::uniform_int_distribution<int>(12, 120)(random);
    const TableRequest loan = PlainLoan(amount, rate, months);
    std::optional<CalendarMonth> from;
    if (i % 2 == 0)
      from = PaymentMonth(loan, std::uniform_int_distribution<int>(2, months - 4)(random));
    const Goal goal = Payments(months - std::uniform_int_distribution<int>(1, 3)(random));
    const GoalResult result = FindSmallestExtra(loan, true, goal, from, 9999999);
    if (result.outcome != GoalOutcome::kFound) continue;
    SCOPED_TRACE(std::to_string(amount) + " at " + std::to_string(rate) + " for " +
                 std::to_string(months));
    EXPECT_TRUE(Reaches(loan, goal, from, result.extra_cents));
    for (std::int64_t below = std::max<std::int64_t>(0, result.extra_cents - 1000);
         below < result.extra_cents; ++below)
      ASSERT_FALSE(Reaches(loan, goal, from, below)) << below << " cents";
    ++checked;
  }
  EXPECT_GE(checked, 12);
}

// In cents the payments never grow with the extra, so the answer is exact there too:
// no cent below it reaches the goal.
TEST(GoalSearch, CentsSmallestExtraIsExact) {
  std::mt19937 random(29);
  int checked = 0;
  for (int i = 0; i < 40; ++i) {
    const std::int64_t cents = std::uniform_int_distribution<int>(50000, 300000)(random);
    const int rate = std::uniform_int_distribution<int>(500, 35000)(random);
    const int months = std::uniform_int_distribution<int>(4, 48)(random);
    TableRequest loan = PlainLoan(cents / 100.0, rate / 1000.0, months);
    loan.arithmetic = Arithmetic::kCents;
    loan.exact = {cents, rate, 0};
    const Goal goal = Payments(std::uniform_int_distribution<int>(1, months - 1)(random));
    const GoalResult result = FindSmallestExtra(loan, true, goal, std::nullopt, 9999999);
    if (result.outcome != GoalOutcome::kFound || result.extra_cents > 1500) continue;
    SCOPED_TRACE(std::to_string(cents) + " at " + std::to_string(rate) + " for " +
                 std::to_string(months));
    EXPECT_TRUE(Reaches(loan, goal, std::nullopt, result.extra_cents));
    for (std::int64_t below = 0; below < result.extra_cents; ++below)
      ASSERT_FALSE(Reaches(loan, goal, std::nullopt, below)) << below << " cents";
    ++checked;
  }
  EXPECT_GE(checked, 5);
}

// On loans small enough to try every cent: nothing below the extra found reaches the
// goal. On loans this small the payment count no longer rises as the extra grows: the
// remainders below half a cent that once took a month of their own are paid in the
// month that leaves them.
TEST(GoalSearch, NoSmallerExtraReachesTheGoal) {
  std::mt19937 random(18);
  int checked = 0;
  int with_count_rises = 0;
  for (int i = 0; i < 120; ++i) {
    const double amount = std::uniform_int_distribution<int>(50000, 300000)(random) / 100.0;
    const double rate = std::uniform_int_distribution<int>(500, 35000)(random) / 1000.0;
    const int months = std::uniform_int_distribution<int>(4, 48)(random);
    const TableRequest loan = PlainLoan(amount, rate, months);
    const Goal goal = i % 4 == 3
                          ? Save(std::uniform_int_distribution<int>(1, 20000)(random))
                          : Payments(std::uniform_int_distribution<int>(1, months - 1)(random));
    const GoalResult result = FindSmallestExtra(loan, true, goal, std::nullopt, 9999999);
    if (result.outcome != GoalOutcome::kFound || result.extra_cents > 1500) continue;
    SCOPED_TRACE(std::to_string(amount) + " at " + std::to_string(rate) + " for " +
                 std::to_string(months));
    int last_count = months;
    bool rises = false;
    for (std::int64_t cents = 0; cents < result.extra_cents; ++cents) {
      const LoanSummary summary = SummarizeLoan(WithMonthlyExtra(loan, cents, std::nullopt), true);
      ASSERT_FALSE(GoalReached(goal, loan, summary)) << cents << " cents";
      const int count = summary.accelerated ? summary.accelerated->payments : months;
      rises = rises || count > last_count;
      last_count = count;
    }
    ++checked;
    if (rises) ++with_count_rises;
  }
  EXPECT_GE(checked, 15);
  EXPECT_EQ(with_count_rises, 0);
}

// Over these random loans and runs of one-cent steps the month of the last payment of
// a cent or more does not move later as the extra grows (on some loans it does, see
// ClassicSmallestExtraWhereThePaymentsAlternate, so the search does not stand on it
// alone), and the interest saved never shrinks. The payment count can still rise on a
// large balance (a leftover of a cent paid in a month of its own), which is why the
// search does not run on it; a month that pays less than half a cent is never the payoff.
TEST(GoalSearch, PayoffMonthNeverLaterAndSavingNeverLessAsTheExtraGrows) {
  std::mt19937 random(7);
  for (int i = 0; i < 60; ++i) {
    const double amount = std::uniform_int_distribution<int>(1000, 50000000)(random) / 100.0;
    const double rate = std::uniform_int_distribution<int>(1, 35000)(random) / 1000.0;
    const int months = std::uniform_int_distribution<int>(2, 360)(random);
    const TableRequest loan = PlainLoan(amount, rate, months);
    std::optional<CalendarMonth> from;
    if (i % 3 == 0)
      from = PaymentMonth(loan, std::uniform_int_distribution<int>(1, months)(random));
    const std::int64_t first = std::uniform_int_distribution<int>(1, 500000)(random);
    const bool with_summary = i % 10 == 0;  // the summary costs 50 times a schedule
    int last_month = 0;
    std::int64_t last_saved = 0;
    for (std::int64_t cents = first; cents < first + (with_summary ? 200 : 2000); ++cents) {
      const TableRequest rq = WithMonthlyExtra(loan, cents, from);
      const int month = LastPaymentOfACent(rq);
      const AcceleratedSchedule schedule = AcceleratedScheduleOf(rq);
      const int count = schedule.payoff.years * 12 + schedule.payoff.months;
      if (count > 0) {
        ASSERT_GE(PaymentMade(schedule.rows[static_cast<std::size_t>(count)]), 0.005)
            << amount << " " << rate << " " << months << " " << cents;
      }
      if (cents > first) {
        ASSERT_LE(month, last_month) << amount << " " << rate << " " << months << " " << cents;
      }
      last_month = month;
      if (with_summary) {
        const std::int64_t saved = std::llround(*SummarizeLoan(rq, true).interest_saved * 100);
        if (cents > first) {
          ASSERT_GE(saved, last_saved) << amount << " " << rate << " " << cents;
        }
        last_saved = saved;
      }
    }
  }
}

// The payment count of the summary is the schedule's: a remainder below half a cent,
// which once took a month of its own shown as a last payment of 0.00, is paid with the
// month that leaves it.
TEST(GoalSearch, ARemainderBelowHalfACentAddsNoMonth) {
  const TableRequest loan = PlainLoan(100000, 10, 360);
  const LoanSummary summary = SummarizeLoan(WithMonthlyExtra(loan, 3795, std::nullopt), true);
  ASSERT_TRUE(summary.accelerated.has_value());
  EXPECT_EQ(summary.accelerated->payments, 291);
  EXPECT_GE(summary.accelerated->last_payment, 0.01);
  EXPECT_EQ(LastPaymentOfACent(WithMonthlyExtra(loan, 3795, std::nullopt)), 291);
}

TEST(GoalSearch, GoalsMetWithoutExtraOrOutOfReach) {
  const TableRequest loan = PlainLoan(100000, 10, 360);  // 360 payments to 10/2022
  struct Case {
    std::string name;
    Goal goal;
    std::optional<CalendarMonth> from;
    std::int64_t max_cents;
    GoalOutcome outcome;
  };
  const std::vector<Case> cases = {
      {"payoff_at_the_end", PayoffBy(2022, 10), {}, 9999999, GoalOutcome::kAlreadyMet},
      {"payoff_after_the_end", PayoffBy(2030, 1), {}, 9999999, GoalOutcome::kAlreadyMet},
      {"all_payments", Payments(360), {}, 9999999, GoalOutcome::kAlreadyMet},
      {"save_nothing", Save(0), {}, 9999999, GoalOutcome::kAlreadyMet},
      {"payoff_before_the_first",
       PayoffBy(1992, 10),
       {},
       9999999,
       GoalOutcome::kBeforeFirstPayment},
      {"no_payments", Payments(0), {}, 9999999, GoalOutcome::kBeforeFirstPayment},
      {"before_the_extra_starts", PayoffBy(2000, 1), CalendarMonth{2001, 1}, 9999999,
       GoalOutcome::kBeforeFrom},
      {"more_than_the_interest", Save(21592840), {}, 9999999, GoalOutcome::kMoreThanInterest},
      {"all_the_interest", Save(21592839), {}, 9999999, GoalOutcome::kBeyondLimit},
      {"one_payment_with_a_low_limit", Payments(1), {}, 100000, GoalOutcome::kBeyondLimit},
      {"no_extra_allowed", Payments(300), {}, 0, GoalOutcome::kBeyondLimit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const GoalResult result = FindSmallestExtra(loan, true, c.goal, c.from, c.max_cents);
    EXPECT_EQ(result.outcome, c.outcome);
    if (c.outcome == GoalOutcome::kAlreadyMet) {
      EXPECT_EQ(result.extra_cents, 0);
      EXPECT_FALSE(result.summary.accelerated.has_value());
    }
  }
}

TEST(GoalSearch, ExtraFromAMonthIsAPeriodToTheEndOfTheLoan) {
  const TableRequest loan = PlainLoan(100000, 10, 360);
  const TableRequest rq = WithMonthlyExtra(loan, 12345, CalendarMonth{2000, 6});
  ASSERT_TRUE(rq.variable_schedule);
  ASSERT_EQ(rq.periods.size(), 1u);
  EXPECT_EQ(rq.periods[0], (ExtraPeriod{200006, 202211, 123.45f, 12345}));
  const TableRequest fixed = WithMonthlyExtra(loan, 12345, std::nullopt);
  EXPECT_FALSE(fixed.variable_schedule);
  EXPECT_EQ(fixed.fixed_extra, 123.45f);
  EXPECT_EQ(fixed.exact.fixed_extra_cents, 12345);
  EXPECT_EQ(fixed.kind, TableKind::ComparisonTable);
  EXPECT_EQ(WithMonthlyExtra(loan, 0, std::nullopt).kind, TableKind::PlainTable);
  EXPECT_EQ(PaymentNumberOf(loan, {1992, 11}), 1);
  EXPECT_EQ(PaymentNumberOf(loan, {2022, 10}), 360);
  EXPECT_EQ(PaymentNumberOf(loan, {1992, 10}), 0);
}

}  // namespace
}  // namespace morvale
