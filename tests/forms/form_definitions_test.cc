#include "forms/form_definitions.h"

#include <gtest/gtest.h>

#include <string>

namespace morvale {
namespace {

TEST(FormDefinitionTest, ReadsNumbersStringsAndLineBreaks) {
  const FormDef form = ReadDefinition(
      "1, 4, 0, 0, 0, 0, \"\", 0, 0, \"\", 0, 0, 0, 0, 0, 0, \"\",\n"
      "1,3,5,8,4,4,\"N Y\",0,0,\"A LONG NAME\",-1,0,-1,-62,.001,5.,\"EUR\",\n"
      "\"\", \"Help, with a comma\",\n\"\",\"s\"");
  ASSERT_EQ(form.fields.size(), 2u);
  const FieldDef& f = form.fields[1];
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

}  // namespace
}  // namespace morvale
