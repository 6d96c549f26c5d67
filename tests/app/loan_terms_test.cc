#include "app/loan_terms.h"

#include <gtest/gtest.h>

namespace morvale {
namespace {

// 100,000.00 at 10.5 % for 360 months, as the loan entry screen reads them.
LoanTerms Terms() {
  LoanTerms terms;
  terms.loan_amount = 100000;
  terms.monthly_rate = static_cast<float>(10.5 / 1200);
  terms.months = 360;
  terms.exact = {10000000, 10500, 0};
  terms.monthly_payment = 914.74f;
  return terms;
}

TEST(LoanTermsTest, TableKindAndRequest) {
  EXPECT_EQ(KindOf(1, ""), TableKind::ComparisonTable);
  EXPECT_EQ(KindOf(2, ""), TableKind::AcceleratedTable);
  EXPECT_EQ(KindOf(2, "2"), TableKind::PlainTable);

  LoanTerms terms = Terms();
  terms.years = 30;
  terms.display_by = 3;
  terms.start_month = 0;
  terms.start_year = 0;
  terms.print = 1;
  terms.fixed_extra = -1;
  const TableRequest request =
      MakeTableRequest(terms, TableKind::PlainTable, false, Arithmetic::kClassic);
  EXPECT_EQ(request.term_months, 360);
  EXPECT_EQ(request.display_by, DisplayBy::ByPaymentNumber);
  EXPECT_EQ(request.start_month, 1);  // blank start month listed by payment number
  EXPECT_TRUE(request.print);
  EXPECT_FALSE(request.single_sheet);
  EXPECT_EQ(request.kind, TableKind::PlainTable);
  EXPECT_FALSE(CheckRequest(request).has_value());
}

// The screen's plain marker stays on the screen: the request is a plain table (from
// the accelerated table's screen) or one without a fixed extra, in either arithmetic.
TEST(LoanTermsTest, PlainMarkerIsHandedOverAsNoExtra) {
  struct Case {
    TableKind screen;
    TableKind kind;
  };
  for (const Case& c : {Case{TableKind::AcceleratedTable, TableKind::PlainTable},
                        Case{TableKind::PlainTable, TableKind::PlainTable},
                        Case{TableKind::ComparisonTable, TableKind::ComparisonTable}}) {
    SCOPED_TRACE(static_cast<int>(c.screen));
    LoanTerms terms = Terms();
    terms.display_by = 1;
    terms.start_month = 1;
    terms.fixed_extra = kPlainExtraMarker;
    for (Arithmetic arithmetic : {Arithmetic::kClassic, Arithmetic::kCents}) {
      const TableRequest request = MakeTableRequest(terms, c.screen, false, arithmetic);
      EXPECT_EQ(request.kind, c.kind);
      EXPECT_EQ(request.fixed_extra, 0.0f);
      EXPECT_EQ(request.exact.fixed_extra_cents, 0);
      EXPECT_FALSE(CheckRequest(request).has_value()) << *CheckRequest(request);
    }
  }
}

}  // namespace
}  // namespace morvale
