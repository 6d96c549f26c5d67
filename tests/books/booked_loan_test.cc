/*
 * Checks how a loan is laid out on calendar days: payment days cut to the length of their month,
 * the step to the next day, and the dated payments with their balances in cents that BookLoan
 * makes from a request.
 */
#include "books/booked_loan.h"

#include <gtest/gtest.h>

namespace morvale {
namespace {

TEST(BookedLoanDays, APaymentDayBeyondTheMonthFallsOnItsLastDay) {
  struct Case {
    CalendarMonth month;
    int day;
    std::string expected;
  };
  // 2100 divides by 100 but not by 400, so its February has 28 days, while 2000 has 29.
  const Case cases[] = {
      {{2024, 2}, 31, "2024-02-29"}, {{2023, 2}, 30, "2023-02-28"},  {{2100, 2}, 29, "2100-02-28"},
      {{2000, 2}, 29, "2000-02-29"}, {{1992, 11}, 31, "1992-11-30"}, {{1992, 12}, 31, "1992-12-31"},
      {{1993, 1}, 1, "1993-01-01"},
  };
  for (const Case& c : cases) EXPECT_EQ(IsoDay(DayInMonth(c.month, c.day)), c.expected);
}

TEST(BookedLoanDays, TheDayAfterCrossesMonthsAndYears) {
  EXPECT_EQ(IsoDay(NextDay({1992, 12, 31})), "1993-01-01");
  EXPECT_EQ(IsoDay(NextDay({2024, 2, 28})), "2024-02-29");
  EXPECT_EQ(IsoDay(NextDay({2023, 2, 28})), "2023-03-01");
  EXPECT_EQ(IsoDay(NextDay({1992, 11, 30})), "1992-12-01");
}

TEST(BookedLoanDays, TheLoanIsTakenOutAMonthBeforeTheFirstPayment) {
  TableRequest request;
  request.kind = TableKind::PlainTable;
  request.fixed_extra = 0;
  request.loan_amount = 1200.0f;
  request.monthly_rate = static_cast<float>(12.0 / 1200);
  request.term_months = 12;
  request.start_month = 3;
  request.start_year = 24;
  request.exact = ExactTerms{120'000, 12'000, 0};
  request.monthly_payment =
      MonthlyPayment(request.loan_amount, request.monthly_rate, request.term_months).value_or(0);
  const BookedLoan loan = BookLoan(request, 31);
  // A month before March 2024 is February, where day 31 is cut to the 29th. The cut does not carry
  // over: March still gets its 31st and April its 30th.
  EXPECT_EQ(IsoDay(loan.opened), "2024-02-29");
  ASSERT_EQ(loan.payments.size(), 12u);
  EXPECT_EQ(IsoDay(loan.payments[0].day), "2024-03-31");
  EXPECT_EQ(IsoDay(loan.payments[1].day), "2024-04-30");
  EXPECT_EQ(loan.payments.back().balance, 0);
  // The key is the year times 100 plus the month. Before the first payment the whole loan is owed;
  // long after the last, nothing.
  EXPECT_EQ(loan.BalanceAfter(202402), 120'000);
  EXPECT_EQ(loan.BalanceAfter(202403), loan.payments[0].balance);
  EXPECT_EQ(loan.BalanceAfter(203001), 0);
  std::int64_t principal = 0;
  for (const BookedPayment& p : loan.payments) principal += p.principal + p.extra;
  EXPECT_EQ(principal, 120'000);  // the principal adds up to the loan, to the cent
}

}  // namespace
}  // namespace morvale
