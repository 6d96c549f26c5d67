/*
 * Pins the text forms of money, months and CSV records.
 */
#include "export/formats.h"

#include <gtest/gtest.h>

namespace morvale {
namespace {

TEST(Formats, ReportTextsOfMoneyMonthsAndCsvRecords) {
  EXPECT_EQ(GroupedMoney(215928.39), "215,928.39");
  EXPECT_EQ(GroupedMoney(0), "0.00");
  EXPECT_EQ(GroupedMoney(1067213.25), "1,067,213.25");
  // Rounding carries through the nines into a new digit.
  EXPECT_EQ(GroupedMoney(99.999), "100.00");
  EXPECT_EQ(MonthYearText({2012, 1}), "01/2012");
  EXPECT_EQ(MonthYearText({1992, 11}), "11/1992");
  // Only items with a comma or quote are quoted, and inner quotes are doubled.
  EXPECT_EQ(CsvRecord({"a", "b, c", "", "say \"hi\""}), "a,\"b, c\",,\"say \"\"hi\"\"\"\r\n");
  EXPECT_EQ(CsvRecord({}), "\r\n");
}

}  // namespace
}  // namespace morvale
