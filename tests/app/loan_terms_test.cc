/*
 * Checks which kind of table a menu option and a marker select, and how loan terms become a table
 * request that passes its checks.
 */
#include "app/loan_terms.h"

#include <gtest/gtest.h>

namespace morvale {
namespace {

TEST(LoanTermsTest, TableKindAndRequest) {
  EXPECT_EQ(KindOf(1, ""), TableKind::ComparisonTable);
  EXPECT_EQ(KindOf(2, ""), TableKind::AcceleratedTable);
  EXPECT_EQ(KindOf(2, "2"), TableKind::PlainTable);

  LoanTerms terms;
  terms.loan_amount = 100000;
  // Yearly percent over 1200 is the monthly fraction: 10.5 / 1200 = 0.00875.
  terms.monthly_rate = static_cast<float>(10.5 / 1200);
  terms.years = 30;
  terms.months = 360;
  terms.display_by = 3;
  // A zero month and year stand for a start date left blank.
  terms.start_month = 0;
  terms.start_year = 0;
  terms.print = 1;
  terms.fixed_extra = -1;
  terms.monthly_payment = 914.74f;
  const TableRequest request =
      MakeTableRequest(terms, TableKind::PlainTable, false, Arithmetic::kClassic);
  EXPECT_EQ(request.term_months, 360);
  EXPECT_EQ(request.display_by, DisplayBy::ByPaymentNumber);
  EXPECT_EQ(request.start_month, 1);  // blank start month listed by payment number
  EXPECT_TRUE(request.print);
  EXPECT_FALSE(request.single_sheet);
  EXPECT_EQ(EffectiveKind(request), TableKind::PlainTable);
  EXPECT_FALSE(CheckRequest(request).has_value());
}

}  // namespace
}  // namespace morvale
