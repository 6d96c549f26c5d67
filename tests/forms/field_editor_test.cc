#include "forms/field_editor.h"

#include <gtest/gtest.h>

#include <string>

namespace morvale {
namespace {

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
