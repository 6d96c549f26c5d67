/*
 * Checks the reader of form definitions and the definitions built into the program. A definition
 * is one comma-separated list: a header record, the field records, then the help texts of all
 * records followed by their spare texts. Malformed lists must throw DefinitionError, and the loan
 * fields must carry the shared entry limits.
 */
#include "forms/form_definitions.h"

#include <gtest/gtest.h>

#include <string>

#include "console/entry_limits.h"

namespace morvale {
namespace {

TEST(FormDefinitionTest, ReadsNumbersStringsAndLineBreaks) {
  // Each record has 17 items, and the header's first item gives the number of fields, here 1. Line
  // breaks between items do not matter. The four closing strings are two help texts, for the
  // header and field 1, and then two spare texts in the same order.
  const FormDef form = ReadDefinition(
      "1, 4, 0, 0, 0, 0, \"\", 0, 0, \"\", 0, 0, 0, 0, 0, 0, \"\",\n"
      "1,3,5,8,4,4,\"N Y\",0,0,\"A LONG NAME\",-1,0,-1,-62,.001,5.,\"EUR\",\n"
      "\"\", \"Help, with a comma\",\n\"\",\"s\"");
  ASSERT_EQ(form.fields.size(), 2u);
  const FieldDef& f = form.fields[1];
  // Names are cut to eight characters.
  EXPECT_EQ(f.name.View(), "A LONG N");
  EXPECT_EQ(f.decimals, -1);
  EXPECT_EQ(f.skip, -1);
  EXPECT_EQ(f.keyCode, -62);
  EXPECT_EQ(f.minValue, 0.001);
  EXPECT_EQ(f.maxValue, 5.0);
  EXPECT_EQ(f.symbol.Trimmed(), "EUR");
  EXPECT_EQ(form.strings[1].help, "Help, with a comma");
  EXPECT_EQ(form.strings[1].spare, "s");
}

TEST(FormDefinitionTest, RefusesMalformedDefinitions) {
  // The first item announces one field record, so the header on its own ends too early.
  const char* header = "1, 2, 0, 0, 0, 0, \"\", 0, 0, \"\", 0, 0, 0, 0, 0, 0, \"\",\n";
  for (const std::string& bad : {
           std::string(header),  // ends early
           std::string(header) +
               "1,1,1,1,1,1,\"\",0,0,\"X\",0,0,0,0,1e5,0,\"\"",                // not a plain number
           std::string(header) + "1,1,1,1,1,1,\"\",0,0,\"X,0,0,0,0,0,0,\"\"",  // string left open
           std::string(header) + "1,1,1,1,1,1,\"\",0,0,X,0,0,0,0,0,0,\"\"",    // name not quoted
           std::string(header) + "1,1,1,1,1,1.5,\"\",0,0,\"X\",0,0,0,0,0,0,\"\"",  // type not whole
           std::string(header) + "1,1,,1,1,1,\"\",0,0,\"X\",0,0,0,0,0,0,\"\"",     // empty item
           std::string("40000"),
       }) {
    EXPECT_THROW(ReadDefinition(bad), DefinitionError) << bad;
  }
}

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
    // Without this flag a misspelt or renamed field would pass, because the loop would compare
    // nothing.
    bool found = false;
    for (const FieldDef& field : form.fields) {
      // The loop does not stop at a match, so if a name occurs twice both fields are checked.
      if (field.name.Trimmed() != c.name) continue;
      found = true;
      EXPECT_EQ(field.minValue, c.limit.min) << c.name;
      EXPECT_EQ(field.maxValue, c.limit.max) << c.name;
    }
    EXPECT_TRUE(found) << c.name;
  }
  // Unlike the bounds in the editor's messages, these texts have no blank in front of a positive
  // number.
  EXPECT_EQ(LimitText(kRateLimit), ".001 to 35");
  EXPECT_EQ(LimitText(kLoanAmountLimit), "1 to 9999999.99");
  EXPECT_EQ(LimitText(kExtraLimit), "0 to 99999.99");
}

}  // namespace
}  // namespace morvale
