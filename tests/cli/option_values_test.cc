#include "cli/option_values.h"

#include <gtest/gtest.h>

namespace morvale {
namespace {

// A two-digit year goes to the century that puts the month within the loan, or
// nearest to it; a four-digit year is taken as written.
TEST(OptionValuesTest, ResolveInSpan) {
  struct Case {
    MonthDate date;
    int start;
    int end;
    int yyyymm;
  } cases[] = {
      {{12, 65, false}, 205501, 208501, 206512},  // past the fixed pivot of 65
      {{1, 60, false}, 205501, 208501, 206001},  {{3, 93, false}, 199211, 202211, 199303},
      {{3, 5, false}, 199211, 202211, 200503},    // over the turn of the century
      {{11, 22, false}, 199211, 202211, 202211},  // the month after the last payment
      {{1, 70, false}, 205501, 206001, 207001},   // outside: the nearest century
      {{1, 40, false}, 205501, 206001, 204001},  {{6, 1965, true}, 205501, 208501, 196506},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ResolveInSpan(c.date, c.start, c.end), c.yyyymm)
        << c.date.month << "/" << c.date.year;
  }
}

TEST(OptionValuesTest, NumbersReadByTheOneReader) {
  EXPECT_EQ(ReadNumber("--amount", "$1,234,567.89", kLoanAmountLimit, NumberMark::kDollar),
            1234567.89);
  EXPECT_EQ(ReadNumber("--rate", "6.5%", kRateLimit, NumberMark::kPercent), 6.5);
  EXPECT_EQ(ReadNumber("--extra", "0", kExtraLimit, NumberMark::kNone), 0);
  EXPECT_EQ(ReadNumber("--extra", "5.", kExtraLimit, NumberMark::kNone), 5);
  EXPECT_EQ(ReadNumber("--extra", ".5", kExtraLimit, NumberMark::kNone), .5);
  EXPECT_THROW(ReadNumber("--amount", "1e5", kLoanAmountLimit, NumberMark::kDollar), UsageError);
  EXPECT_THROW(ReadNumber("--amount", std::string(400, '9'), kLoanAmountLimit, NumberMark::kNone),
               UsageError);
  EXPECT_EQ(ReadWholeNumber("--years", "030", kYearsLimit), 30);
  EXPECT_THROW(ReadWholeNumber("--years", "99999999999999999999", kYearsLimit), UsageError);
  EXPECT_FALSE(LowRateWarning("--rate", "0.1", 0.1).has_value());
  EXPECT_TRUE(LowRateWarning("--rate", "0.099", 0.099).has_value());
}

}  // namespace
}  // namespace morvale
