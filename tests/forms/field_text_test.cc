#include "forms/field_text.h"

#include <gtest/gtest.h>

#include <string>

#include "forms/field_editor.h"
#include "forms/form_definitions.h"

namespace morvale {
namespace {

// The texts a loan entry field or a loan file item can hold (digits, blanks, signs,
// points and commas: the field filters and the file reader keep everything else
// out) read the same on every path, as they did before the readers became one.
TEST(FieldTextTest, LeadingNumberOfTheTextsFieldsAndFilesHold) {
  struct Case {
    std::string text;
    double number;
    int whole;
  };
  const Case cases[] = {
      {"", 0, 0},
      {"   ", 0, 0},
      {"  7", 7, 7},
      {"10.500", 10.5, 10},
      {" 10.500", 10.5, 10},
      {"2.5", 2.5, 2},
      {"3.5", 3.5, 4},
      {" .5", 0.5, 0},
      {"-1.5", -1.5, -2},
      {"+2", 2, 2},
      {"1 2", 1, 1},
      {"99999", 99999, 32767},
      {"-99999", -99999, -32768},
      {"1,5", 1, 1},  // a comma ends the number: callers drop thousands separators first
      {"1.2.3", 1.2, 1},
      {"+-5", 0, 0},
      {"- 5", 0, 0},
      {".", 0, 0},
      {"+", 0, 0},
      {"-", 0, 0},
      {"0012", 12, 12},
      {"12-3", 12, 12},
      {"5.", 5, 5},
      {"  100000.00", 100000, 32767},
      {"9999999.99", 9999999.99, 32767},
      {"  0.001", 0.001, 0},
      {" 1,000", 1, 1},
      {"12 ", 12, 12},
      {"1+2", 1, 1},
      {"12abc", 12, 12},
      {"abc", 0, 0},
      // Where the readers disagreed (no field or file can hold these texts): the one
      // rule reads an exponent and skips leading NULs.
      {"1e3", 1000, 1000},
      {"1D2", 100, 100},
      {std::string("\0"
                   "5",
                   2),
       5, 5},
      {"1E", 1, 1},
      {"E5", 0, 0},
      {"1e999", 0, 0},  // beyond a double
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.number) << "'" << c.text << "'";
    EXPECT_EQ(WholeNumber(c.text), c.whole) << "'" << c.text << "'";
  }
}

TEST(FieldTextTest, WithoutCommas) {
  EXPECT_EQ(WithoutCommas("  100,000.00"), "  100000.00");
  EXPECT_EQ(WithoutCommas("1,0"), "10");
  EXPECT_EQ(WithoutCommas(",,"), "");
  EXPECT_EQ(LeadingNumber(WithoutCommas("9,999,999.99")), 9999999.99);
}

TEST(FieldTextTest, ParseNumberLeavesOutWhatCannotBePartOfANumber) {
  struct Case {
    const char* text;
    double value;
    bool error;
  };
  const Case cases[] = {
      {"1E5", 100000, false},       {"E5", 5, false},
      {"  12  ", 12, false},        {"1,234.5", 1234.5, false},
      {"-.5", -0.5, false},         {"1D3", 1000, false},
      {"1E400", 0, true},           {"12..5", 12, false},
      {"+-+5", 0, false},           {"", 0, false},
      {"$12", 12, false},           {"1.79769313486232E308", 0, true},
      {"1.7E308", 1.7e308, false},  {"1E-400", 0, true},
      {"1 2", 12, false},           {"1,5", 15, false},
      {"$1,000.50", 1000.5, false},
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

// What a user types into a number field of the loan entry screen (its filter takes
// exponents) is validated into its display form before any reader sees it, so the
// loan entry's reading of the field equals the validation's.
TEST(FieldTextTest, ValidatedLoanEntryTextsReadAsTheirValue) {
  FormDef form = ReadDefinition(DefinitionText(BuiltInForm::kCompareV));
  struct Case {
    const char* name;
    const char* typed;
    double value;
  } cases[] = {
      {"MORTAMT", "1E5", 100000}, {"MORTAMT", "100,000.5", 100000.5},
      {"INTRATE", "1E1", 10},     {"INTRATE", "6.5", 6.5},
      {"INTRATE", "1D1", 10},     {"YEARS", "3", 3},
      {"AMTEXTRA", "1,5", 15},    {"AMTEXTRA", "$25", 25},
  };
  for (const Case& c : cases) {
    int f = 1;
    while (f < static_cast<int>(form.fields.size()) &&
           form.fields[static_cast<std::size_t>(f)].name.Trimmed() != c.name) {
      ++f;
    }
    ASSERT_LT(f, static_cast<int>(form.fields.size())) << c.name;
    const FieldDef& field = form.fields[static_cast<std::size_t>(f)];
    std::string& text = form.strings[static_cast<std::size_t>(f)].text;
    text = c.typed;
    text.resize(static_cast<std::size_t>(field.right - field.left + 1), ' ');
    ASSERT_EQ(ValidateField(form, f), kFieldAccepted) << c.name << " " << c.typed;
    EXPECT_DOUBLE_EQ(LeadingNumber(WithoutCommas(text)), c.value) << c.name << " '" << text << "'";
    EXPECT_EQ(text.find_first_of("EeDd$"), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace morvale
