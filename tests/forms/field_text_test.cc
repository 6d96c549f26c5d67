// Characterisation of today's readers (temporary: becomes the field_text test).
#include <gtest/gtest.h>

#include "app/loan_terms.h"
#include "forms/field_editor.h"
#include "schedule/text_number.h"

namespace morvale {
namespace {

TEST(FieldTextTest, ReachableTextsReadTheSameByEveryReader) {
  struct Case {
    const char* text;
    double number;  // loan entry and file reading
    int whole;
  } cases[] = {
      {"", 0, 0},          {"   ", 0, 0},          {"  7", 7, 7},
      {"10.500", 10.5, 10}, {" 10.500", 10.5, 10}, {"2.5", 2.5, 2},
      {"3.5", 3.5, 4},      {" .5", 0.5, 0},       {"-1.5", -1.5, -2},
      {"+2", 2, 2},         {"1 2", 1, 1},         {"99999", 99999, 32767},
      {"-99999", -99999, -32768}, {"1,5", 1, 1},   {"1.2.3", 1.2, 1},
      {"+-5", 0, 0},        {"- 5", 0, 0},         {".", 0, 0},
      {"+", 0, 0},          {"-", 0, 0},           {"0012", 12, 12},
      {"12-3", 12, 12},     {"5.", 5, 5},          {"  100000.00", 100000, 32767},
      {"9999999.99", 9999999.99, 32767},           {"  0.001", 0.001, 0},
      {" 1,000", 1, 1},     {"12 ", 12, 12},       {"1+2", 1, 1},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.number) << "loan entry '" << c.text << "'";
    EXPECT_DOUBLE_EQ(schedule_text::LeadingNumber(c.text), c.number) << "file '" << c.text << "'";
    EXPECT_EQ(WholeNumber(c.text), c.whole) << "loan entry '" << c.text << "'";
    EXPECT_EQ(schedule_text::IntegerOf(c.text), c.whole) << "file '" << c.text << "'";
  }
}

TEST(FieldTextTest, CommasAreDroppedByTheCallerWhereTheyMayStand) {
  for (const char* text : {"  100,000.00", "1,234,567.89", "1,0", ",", ""}) {
    EXPECT_EQ(StripCommas(text, 12), schedule_text::WithoutCommas(text)) << text;
  }
}

}  // namespace
}  // namespace morvale
