#include "forms/field_editor.h"

#include <gtest/gtest.h>

#include <string>

namespace morvale {
namespace {

TEST(ParseNumberTest, Cases) {
  struct Case {
    const char* text;
    double value;
    bool error;
  };
  const Case cases[] = {
      {"1E5", 100000, false},      {"E5", 5, false},
      {"  12  ", 12, false},       {"1,234.5", 1234.5, false},
      {"-.5", -0.5, false},        {"1D3", 1000, false},
      {"1E400", 0, true},          {"12..5", 12, false},
      {"+-+5", 0, false},          {"", 0, false},
      {"$12", 12, false},          {"1.79769313486232E308", 0, true},
      {"1.7E308", 1.7e308, false}, {"1E-400", 0, true},
  };
  for (const Case& c : cases) {
    const ParsedNumber p = ParseNumber(c.text);
    EXPECT_EQ(p.error, c.error) << c.text;
    if (!c.error) {
      EXPECT_DOUBLE_EQ(p.value, c.value) << c.text;
    }
  }
  EXPECT_TRUE(ParseNumber(std::string(400, '9')).error) << "too large for a double";
}

// The shortest decimal text, a blank for the sign of a positive bound, no leading zero
// and a D exponent for very large or small bounds.
TEST(BoundTextTest, ShortestDecimalText) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {{1, " 1"},
                        {30, " 30"},
                        {99999.99, " 99999.99"},
                        {9999999.99, " 9999999.99"},
                        {.001, " .001"},
                        {360, " 360"},
                        {0, " 0"},
                        {-5, "-5"},
                        {-0.25, "-.25"},
                        {-0.001, "-.001"},
                        {123.456, " 123.456"},
                        {1e300, " 1D+300"},
                        {-1e-20, "-1D-20"},
                        {0.1, " .1"}};
  for (const Case& c : cases) EXPECT_EQ(BoundText(c.value), c.text) << c.value;
}

}  // namespace
}  // namespace morvale
