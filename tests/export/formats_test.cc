/*
 * Checks the report text functions on fixed examples, then checks MoneyText against the table
 * picture: PictureMoney formats the same value through FormatReport and strips the leading blanks,
 * and the two texts must be equal. Fixed values come first, then 200,000 rounds of four generated
 * numbers each, from a generator with a fixed seed so that a failing round can be run again.
 */
#include "export/formats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "console/picture.h"

namespace morvale {
namespace {

TEST(Formats, ReportTextsOfMoneyMonthsAndCsvRecords) {
  EXPECT_EQ(GroupedMoney(215928.39), "215,928.39");
  EXPECT_EQ(GroupedMoney(0), "0.00");
  EXPECT_EQ(GroupedMoney(1067213.25), "1,067,213.25");
  // Rounding carries into the whole part: 99.999 becomes 100.00.
  EXPECT_EQ(GroupedMoney(99.999), "100.00");
  EXPECT_EQ(MonthYearText({2012, 1}), "01/2012");
  EXPECT_EQ(MonthYearText({1992, 11}), "11/1992");
  EXPECT_EQ(DateText({987, 3}), "0987-03");
  EXPECT_EQ(DateText({12345, 1}), "12345-01");
  // A comma or a quote puts the item in quotes and doubles the quotes inside; an empty item stays
  // bare.
  EXPECT_EQ(CsvRecord({"a", "b, c", "", "say \"hi\""}), "a,\"b, c\",,\"say \"\"hi\"\"\"\r\n");
  EXPECT_EQ(CsvRecord({}), "\r\n");
}

// MoneyText's figure is the table picture's, without its leading blanks.
std::string PictureMoney(double value) {
  std::string text = FormatReport("#################.##", {value});
  text.erase(0, text.find_first_not_of(' '));
  return text;
}

TEST(Formats, MoneyTextRoundsAsTheTablePicture) {
  // Exact ties (odd eighths) go away from zero, not to the even cent.
  EXPECT_EQ(MoneyText(0.125), "0.13");
  EXPECT_EQ(MoneyText(-2.375), "-2.38");
  EXPECT_EQ(MoneyText(9.995), PictureMoney(9.995));
  EXPECT_EQ(MoneyText(99.875), "99.88");
  EXPECT_EQ(MoneyText(999.995), PictureMoney(999.995));
  EXPECT_EQ(MoneyText(0.0), "0.00");
  EXPECT_EQ(MoneyText(-0.001), "-0.00");
  EXPECT_EQ(MoneyText(1e15), PictureMoney(1e15));
  EXPECT_EQ(MoneyText(-3e18), PictureMoney(-3e18));
  std::mt19937_64 random(2026);
  std::uniform_int_distribution<long long> thousandths(-2000000000000LL, 2000000000000LL);
  std::uniform_int_distribution<int> exponent(-12, 48);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int i = 0; i < 200000; ++i) {
    const double near_a_cent = static_cast<double>(thousandths(random)) / 1000.0;
    ASSERT_EQ(MoneyText(near_a_cent), PictureMoney(near_a_cent)) << near_a_cent;
    // Dividing by 8 is exact here, so odd counts give true ties: 1 becomes 0.125, halfway between
    // two cents.
    const double eighths = std::ldexp(static_cast<double>(thousandths(random)), -3);
    ASSERT_EQ(MoneyText(eighths), PictureMoney(eighths)) << eighths;
    const double any = std::ldexp(unit(random), exponent(random));
    ASSERT_EQ(MoneyText(any), PictureMoney(any)) << any;
    const float stored = static_cast<float>(near_a_cent);
    ASSERT_EQ(MoneyText(stored), PictureMoney(stored)) << stored;
  }
}

}  // namespace
}  // namespace morvale
