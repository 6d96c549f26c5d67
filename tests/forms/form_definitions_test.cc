#include "forms/form_definitions.h"

#include <gtest/gtest.h>

#include <string>

#include "console/entry_limits.h"

namespace morvale {
namespace {

// The loan fields keep the entry limits that the calculation, the loan files and the
// command line keep too.
TEST(FormDefinitionsTest, LoanFieldsTakeTheEntryLimits) {
  struct Case {
    BuiltInForm form;
    const char* name;
    EntryLimit limit;
  } cases[] = {
      {BuiltInForm::kCompareV, "LOANNBR", kLoanNumberLimit},
      {BuiltInForm::kCompareV, "MORTAMT", kLoanAmountLimit},
      {BuiltInForm::kCompareV, "INTRATE", kRateLimit},
      {BuiltInForm::kCompareV, "YEARS", kYearsLimit},
      {BuiltInForm::kCompareV, "MONTHS", kMonthsLimit},
      {BuiltInForm::kCompareV, "SMONTH", kStartMonthLimit},
      {BuiltInForm::kCompareV, "SYEAR", kStartYearLimit},
      {BuiltInForm::kCompareV, "AMTEXTRA", kExtraLimit},
      {BuiltInForm::kVariabl, "MMFR1", kStartMonthLimit},
      {BuiltInForm::kVariabl, "YYTO9", kStartYearLimit},
      {BuiltInForm::kVariabl, "AMT9", kExtraLimit},
  };
  for (const Case& c : cases) {
    const FormDef form = ReadDefinition(DefinitionText(c.form));
    bool found = false;
    for (const FieldDef& field : form.fields) {
      if (field.name.Trimmed() != c.name) continue;
      found = true;
      EXPECT_EQ(field.minValue, c.limit.min) << c.name;
      EXPECT_EQ(field.maxValue, c.limit.max) << c.name;
    }
    EXPECT_TRUE(found) << c.name;
  }
  EXPECT_EQ(LimitText(kRateLimit), ".001 to 35");
  EXPECT_EQ(LimitText(kLoanAmountLimit), "1 to 9999999.99");
  EXPECT_EQ(LimitText(kExtraLimit), "0 to 99999.99");
}

}  // namespace
}  // namespace morvale
