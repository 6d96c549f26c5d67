#include "app/loan_terms.h"

#include <gtest/gtest.h>

namespace morvale {
namespace {

TEST(LoanTermsTest, FieldTextsReadAsTheirLeadingNumber) {
  struct Case {
    const char* text;
    double number;
    int whole;
  } cases[] = {
      {"", 0, 0},        {"   ", 0, 0},   {"  7", 7, 7},   {"10.500", 10.5, 10},
      {"2.5", 2.5, 2},   {"3.5", 3.5, 4}, {" .5", 0.5, 0}, {"-1.5", -1.5, -2},
      {"12abc", 12, 12}, {"abc", 0, 0},   {"1 2", 1, 1},   {"99999", 99999, 32767},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.number) << c.text;
    EXPECT_EQ(WholeNumber(c.text), c.whole) << c.text;
  }
}

TEST(LoanTermsTest, StripCommasWithinTheLength) {
  EXPECT_EQ(StripCommas("  100,000.00", 12), "  100000.00");
  EXPECT_EQ(StripCommas("1,234,567.89", 5), "1234");
  EXPECT_EQ(StripCommas("1,0", 10), "10");
  EXPECT_EQ(LeadingNumber(StripCommas("9,999,999.99", 12)), 9999999.99);
}

TEST(LoanTermsTest, TableKindAndRequest) {
  EXPECT_EQ(KindOf(1, ""), TableKind::ComparisonTable);
  EXPECT_EQ(KindOf(2, ""), TableKind::AcceleratedTable);
  EXPECT_EQ(KindOf(2, "2"), TableKind::PlainTable);

  LoanTerms terms;
  terms.loan_amount = 100000;
  terms.monthly_rate = static_cast<float>(10.5 / 1200);
  terms.years = 30;
  terms.months = 360;
  terms.display_by = 3;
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
