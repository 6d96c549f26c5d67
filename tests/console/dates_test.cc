/*
 * Checks the conversion between date texts and day numbers, where 01-01-1980 is day 1. Fixed pairs
 * pin the accepted spellings, the refusals and both ends of the range; a loop then sends each day
 * through the formatters and back through the parsers, month first and day first.
 */
#include "console/dates.h"

#include <gtest/gtest.h>

namespace morvale {
namespace {

// Day 0 is a real date, so a failed parse has to be recognised by kInvalidDate and not by zero.
// 01/01/1900 lies 80 * 365 + 20 = 29220 days before day 1, a count that takes 1900 as a leap year.
TEST(DatesTest, ParseDateTable) {
  struct {
    const char* text;
    int day;
  } cases[] = {
      {"02/29/1996", 5904},
      {"12/31/79", 0},
      {"01/01/80", 1},
      {"01-01-1980", 1},
      {"010180", 1},
      {"01.01.80", 1},
      {"01/01/1900", -29219},
      {"11/17/2065", 31368},
      {"03-01-1980", 61},
      {"01/01/1981", 367},
      {"01/01/1976", -1460},
      {"03/01/1972", -2861},
      {"02-29-1996  ", 5904},
      {"13/01/90", kInvalidDate},
      {"00/01/90", kInvalidDate},
      {"01/32/90", kInvalidDate},
      {"01/00/90", kInvalidDate},
      {"", kInvalidDate},
      {"  ", kInvalidDate},
      {"01/01/1899", kInvalidDate},
      {"01/01/2066", kInvalidDate},
      {"1/1/90", kInvalidDate},
      {"01/01", kInvalidDate},
      {"01/01/199", kInvalidDate},
      {"01/01/1990x", kInvalidDate},
      {"ab/cd/ef", kInvalidDate},
      {"01/01/19901", kInvalidDate},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseDate(c.text), c.day) << '"' << c.text << '"';
}

// 12/31/1979 fails because the 31 lands in the month. Trailing blanks, which ParseDate accepts,
// are refused here.
TEST(DatesTest, ParseEuroDateSwapsDayAndMonth) {
  EXPECT_EQ(ParseEuroDate("31.12.1979"), 0);
  EXPECT_EQ(ParseEuroDate("29-02-1996"), 5904);
  EXPECT_EQ(ParseEuroDate("290296"), 5904);
  EXPECT_EQ(ParseEuroDate("12/31/1979"), kInvalidDate);
  EXPECT_EQ(ParseEuroDate(""), kInvalidDate);
  EXPECT_EQ(ParseEuroDate("1"), kInvalidDate);
  EXPECT_EQ(ParseEuroDate("31.12.1979 "), kInvalidDate) << "longer than ten characters";
}

TEST(DatesTest, FormatDateAtBothEndsAndInBetween) {
  EXPECT_EQ(FormatDate(1), "01-01-1980");
  EXPECT_EQ(FormatDate(5904), "02-29-1996");
  EXPECT_EQ(FormatDate(0), "12-31-1979");
  EXPECT_EQ(FormatDate(-29219), "01-01-1900");
  EXPECT_EQ(FormatDate(31368), "11-17-2065");
  EXPECT_EQ(FormatDate(-29220), "%%%%%%%%%%");
  EXPECT_EQ(FormatDate(31369), "%%%%%%%%%%");
  EXPECT_EQ(FormatDate(-32768), "%%%%%%%%%%");
  EXPECT_EQ(FormatEuroDate(5904), "29-02-1996");
  EXPECT_EQ(FormatEuroDate(40000), "%%%%%%%%%%");
}

// Only four-digit years survive this round trip, since "65" could not tell 1965 from 2065. ASSERT
// stops at the first bad day.
TEST(DatesTest, FormatIsTheInverseOfParseOverTheWholeRange) {
  for (int day = kFirstDayNumber; day <= kLastDayNumber; ++day) {
    const std::string text = FormatDate(day);
    ASSERT_EQ(ParseDate(text), day) << text;
    ASSERT_EQ(ParseEuroDate(FormatEuroDate(day)), day) << FormatEuroDate(day);
  }
}

}  // namespace
}  // namespace morvale
