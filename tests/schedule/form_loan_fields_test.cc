/*
 * Ties the loan field numbers to the built-in entry form, whose fields they index directly, then
 * checks that reading, writing and redrawing use those same numbers.
 */
#include "schedule/form_loan_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "forms/form_definitions.h"

namespace morvale {
namespace {

TEST(FormLoanFieldsTest, FieldNumbersAndWidthsAreThoseOfTheLoanEntryForm) {
  const FormDef form = ReadDefinition(DefinitionText(BuiltInForm::kCompareV));
  // Names are blank-padded to eight characters because the comparison covers the whole stored
  // name.
  const std::pair<LoanField, std::string> names[] = {
      {LoanField::kLoanNumber, "LOANNBR "}, {LoanField::kDescription, "DESC    "},
      {LoanField::kAmount, "MORTAMT "},     {LoanField::kRate, "INTRATE "},
      {LoanField::kYears, "YEARS   "},      {LoanField::kMonths, "MONTHS  "},
      {LoanField::kDisplayBy, "SEL2    "},  {LoanField::kStartMonth, "SMONTH  "},
      {LoanField::kStartYear, "SYEAR   "},
  };
  for (const auto& [field, name] : names) {
    // A number beyond the form's last field makes at() throw, failing the test.
    const FieldDef& def = form.fields.at(static_cast<std::size_t>(field));
    EXPECT_EQ(std::string(def.name.View()), name);
    EXPECT_EQ(def.Width(), LoanFieldWidth(field)) << name;
  }
}

TEST(FormLoanFieldsTest, ReadsAndWritesTheFormTextsAndRedrawsThroughTheEditor) {
  FormStrings strings(18);
  strings[1].text = " 7";
  std::vector<std::pair<int, int>> redraws;
  FormLoanFields fields(strings, [&](int first, int last) { redraws.emplace_back(first, last); });
  EXPECT_EQ(fields.Text(LoanField::kLoanNumber), " 7");
  fields.SetText(LoanField::kStartYear, "92");
  EXPECT_EQ(strings[9].text, "92");
  fields.Redraw(LoanField::kDescription, LoanField::kStartYear);
  // One call carries both end fields, 2 and 9, rather than one call per field.
  EXPECT_EQ(redraws, (std::vector<std::pair<int, int>>{{2, 9}}));

  // With no strings and a null callback, reads give empty text, redraws do nothing, and writes
  // must not grow the list.
  FormStrings none;
  FormLoanFields empty(none, nullptr);
  EXPECT_EQ(empty.Text(LoanField::kDescription), "");
  empty.SetText(LoanField::kDescription, "x");
  empty.Redraw(LoanField::kDescription, LoanField::kStartYear);
  EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace morvale
