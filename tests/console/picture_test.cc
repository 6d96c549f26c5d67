/*
 * Checks how numbers become text through "#" pictures. FormatReport fills the fields of a whole
 * template and lets a value that is too wide push the text out. FormatNumber fills one field from
 * a number already in text form, which NumberText produces, and holds the result to the picture's
 * length. FieldPicture builds such a picture from a width and a number of decimals, so the last
 * three chain together, as the final check does.
 */
#include "console/picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morvale {
namespace {

// A minus sign takes a position of the field, so -2.5 rounds to "-3" and just fits "##". A value
// that does not fit keeps its digits behind a "%" and widens the text: 1,234,567.50 needs 12
// positions, the picture has 10, and the result is 13 characters long.
TEST(FormatReportTest, SingleFields) {
  struct Case {
    double value;
    const char* picture;
    const char* expected;
  };
  const Case cases[] = {
      {1234.5, "###,###.##", "  1,234.50"},
      {-0.5, "###,###.##", "     -0.50"},
      {1234567.5, "###,###.##", "%1,234,567.50"},
      {7, "##", " 7"},
      {123, "##", "%123"},
      {0, "#####.##", "    0.00"},
      {0.125, "#.##", "0.13"},  // an exact tie rounds away from zero
      {2.5, "##", " 3"},
      {-2.5, "##", "-3"},
      {0.5, ".##", ".50"},  // no position before the point: no "0"
      {12345, "SCREEN NBR ##", "SCREEN NBR %12345"},
      {9999999.99f, "##,###,###.##", "10,000,000.00"},   // held as ten million
      {1234567.875f, "##,###,###.##", " 1,234,567.88"},  // not cut to 7 digits
      {0.00875f * 1200, "Interest Rate ##.###", "Interest Rate 10.500"},
      {5, "Total ##.", "Total  5."},  // a point without "#" after it is text
      {123456.784, "##,###,###.##", "   123,456.78"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatReport(c.picture, {c.value}), c.expected) << c.picture << " " << c.value;
}

// A comma anywhere before the point switches on grouping by thousands and counts as one position.
// The three pictures are ten characters wide, and so is the result.
TEST(FormatReportTest, CommaPositionDoesNotMatter) {
  for (const char* picture : {"##,####.##", "#####,#.##", "######,.##"})
    EXPECT_EQ(FormatReport(picture, {12345.5}), " 12,345.50") << picture;
}

TEST(FormatReportTest, TemplatesWithSeveralFields) {
  EXPECT_EQ(FormatReport("##/##", {3, 1992}), " 3/%1992");
  EXPECT_EQ(FormatReport(" ERROR ### AT LINE NUMBER ##### HAS OCCURRED",
                         {std::int16_t{53}, std::int32_t{1200}}),
            " ERROR  53 AT LINE NUMBER  1200 HAS OCCURRED");
  EXPECT_EQ(FormatReport("TOT#####,###.##    Pd off: ## Yrs ## Mths    #####,###.##   "
                         "Saved:#####,###.##  ",
                         {215928.39f, 21, 4, 150000.5f, 65927.89f}),
            "TOT  215,928.39    Pd off: 21 Yrs  4 Mths      150,000.50   Saved:   65,927.89  ");
  EXPECT_EQ(FormatReport("##/## ##,###.## ###,###.##", {11, 92, 833.33f, 1234567.89}),
            "11/92    833.33 %1,234,567.89");
}

// Literal text is copied up to the first field that has no value; that field and what follows it
// are dropped. Surplus values are ignored.
TEST(FormatReportTest, StopsBeforeAFieldWithoutValue) {
  EXPECT_EQ(FormatReport("## / ## end", {5}), " 5 / ");
  EXPECT_EQ(FormatReport("Page ####", {}), "Page ");
  EXPECT_EQ(FormatReport("no fields", {1}), "no fields");
}

// Only the overflow mark and the exponent are pinned, so the digits between them may change
// without failing the test.
TEST(FormatReportTest, FarTooWideValueUsesTheExponentForm) {
  const std::string text = FormatReport("##", {1e30});
  EXPECT_EQ(text.substr(0, 1), "%");
  EXPECT_NE(text.find("E+30"), std::string::npos) << text;
}

// The first character is the sign or a blank, and no zero stands before the point. Up to 16 digits
// are written out, which is why 1e15 stays plain and 1e16 gets a D exponent. After the point the
// same limit holds: 0.01 / 3 would need two zeros plus 16 digits, so it turns to D-03.
TEST(NumberTextTest, GeneralTextForm) {
  struct Case {
    double value;
    const char* expected;
  };
  const Case cases[] = {
      {0, " 0"},
      {0.5, " .5"},
      {-0.5, "-.5"},
      {1234.5, " 1234.5"},
      {-1234.5, "-1234.5"},
      {0.1, " .1"},
      {1.0 / 3, " .3333333333333333"},
      {2.0 / 3, " .6666666666666666"},  // 0.666666666666666629… exactly
      {0.7, " .7"},
      {877.57f, " 877.5700073242188"},  // a float widens exactly
      {1e15, " 1000000000000000"},
      {1e16, " 1D+16"},
      {1234567890123456.5, " 1234567890123457"},  // exact tie: half up
      {-12345678901234567.0, "-1.234567890123457D+16"},
      {1e-16, " .0000000000000001"},
      {1.5e-17, " 1.5D-17"},
      {0.01 / 3, " 3.333333333333334D-03"},
      {1e300, " 1D+300"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberText(c.value), c.expected) << c.value;
}

// The comma stands at the end of the whole part and is a position too. Overflow cuts digits from
// the left instead of widening: 123,456,789 in the seven positions of "######," keeps its last six
// characters behind the mark, giving "%56,789".
TEST(FormatNumberTest, FieldPictures) {
  struct Case {
    const char* number;
    const char* picture;
    const char* expected;
  };
  const Case cases[] = {
      {" 1234.5", "$$#####,.##", "  $1,234.50"},
      {"-1234.5", "######,.##", " -1,234.50"},
      {" .5", "####,.##", "    0.50"},
      {"1D-03", "#,.###", " 0.001"},
      {" 9.995", "#####,.##", "    10.00"},
      {" 1234567", "#########,", " 1,234,567"},
      {" .995", "#,.##", " 1.00"},
      {"-.5", "#,.##", "-0.50"},
      {" 12", "$$###,", "   $12"},
      {" 999.996", "######,.##", "  1,000.00"},  // the carry's new digit is grouped
      {" 999999.996", "##########,.##", "  1,000,000.00"},
      {" 123456789", "######,", "%56,789"},
      {"-1234.5", "$$#####,.##", " -$1,234.50"},
      {" 5", "+##,.##", "  +5.00"},
      {"-5", "+##,.##", "  -5.00"},
      {" 12.5", "**####,.##", "*****12.50"},
      {" 12.5", "**$###,.##", "****$12.50"},
      {" 12345", "$$###,", "%2,345"},  // no room left for the "$"
      {" 1.5D+03", "######,.##", "  1,500.00"},
      {" 1.23456E+02", "###,.##", " 123.46"},
      {" 12.5E-3", "#,.####", " 0.0125"},
      {" 0", "#####,.##", "     0.00"},
      {" 7.5", "####,", "    8"},
  };
  for (const Case& c : cases) {
    const auto text = FormatNumber(c.number, c.picture);
    ASSERT_TRUE(text.has_value()) << c.picture;
    EXPECT_EQ(*text, c.expected) << c.number << " with " << c.picture;
  }
}

// The values include ones that NumberText writes with a D exponent, such as -1e16 and 1e-20, and
// ones far too wide for the pictures, so the length has to hold on overflow as well.
TEST(FormatNumberTest, ResultAlwaysHasThePicturesLength) {
  const std::vector<double> values = {0,    0.004,      0.5,         -0.5, 9.995, 999.995,
                                      -1e6, 12345678.9, 9999999.99f, 1e15, -1e16, 1e-20};
  const std::vector<std::string> pictures = {"#,",        "##,.##",      "$$###,.##", "**$#,.#",
                                             "+#####,.#", "##########,", "$$,",       "+,"};
  for (double value : values) {
    for (const std::string& picture : pictures) {
      const auto text = FormatNumber(NumberText(value), picture);
      ASSERT_TRUE(text.has_value());
      EXPECT_EQ(text->size(), picture.size()) << value << " " << picture << " " << *text;
    }
  }
}

TEST(FormatNumberTest, RefusesPicturesOutsideTheGrammar) {
  for (const char* picture : {"##x#", "#.#.#", "$#", "##+", "#.##,"})
    EXPECT_FALSE(FormatNumber(" 1", picture).has_value()) << picture;
}

// The width counts the comma, the point and the decimals: 12 with 2 decimals leaves 12 - 4 = 8
// digit positions. A dollar picture gives two of them to "$$".
TEST(FieldPictureTest, BuiltFromWidthAndDecimals) {
  EXPECT_EQ(FieldPicture(12, 2, false), "########,.##");
  EXPECT_EQ(FieldPicture(12, 2, true), "$$######,.##");
  EXPECT_EQ(FieldPicture(6, 0, false), "#####,");
  EXPECT_EQ(FieldPicture(5, 2, false), "#,.##");
  EXPECT_EQ(*FormatNumber(NumberText(1500), FieldPicture(12, 2, false)), "    1,500.00");
}

}  // namespace
}  // namespace morvale
