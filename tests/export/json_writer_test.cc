/*
 * Writes small documents through JsonWriter into a string stream and compares the exact text. The
 * results also go through JsonReader, the parser from the test support code, so that they are
 * checked as JSON and not just as expected characters. The last test turns to the reader itself,
 * because a reader that took malformed text would make those checks worthless.
 */
#include "export/json_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "export/formats.h"
#include "support/json_reader.h"

namespace morvale {
namespace {

using testing::JsonReader;

TEST(JsonWriter, LaysOutOpenLevelsOneMemberALine) {
  std::ostringstream out;
  // With one open level the outermost object puts each member on its own line, while everything
  // nested in it stays on one line. The next test passes 0 and gets a single line.
  JsonWriter json(out, 1);
  json.BeginObject();
  json.Key("name").String("loan");
  json.Key("inner").BeginObject();
  json.Key("a").Integer(1);
  json.Key("b").BeginArray().Integer(2).Null().EndArray();
  json.EndObject();
  json.Key("empty").BeginArray().EndArray();
  json.Key("none").BeginObject().EndObject();
  json.EndObject();
  json.Finish();
  EXPECT_EQ(out.str(),
            "{\n"
            "  \"name\": \"loan\",\n"
            "  \"inner\": {\"a\": 1, \"b\": [2, null]},\n"
            "  \"empty\": [],\n"
            "  \"none\": {}\n"
            "}\n");
  EXPECT_TRUE(JsonReader::Parse(out.str()));
}

TEST(JsonWriter, MoneyHasTwoDecimalsRoundedLikeTheTables) {
  std::ostringstream out;
  // The float 99955.76f is really 99955.7578125 and still comes out as 99955.76. NaN and infinity
  // have no JSON form, so they are written as null.
  JsonWriter json(out, 0);
  json.BeginArray()
      .Money(0)
      .Money(1234567.891)
      .Money(99955.76f)
      .Money(0.125)  // an exact binary half rounds away from zero
      .Money(2.5)
      .Money(std::numeric_limits<double>::quiet_NaN())
      .Money(std::numeric_limits<double>::infinity())
      .MoneyOrNull(std::nullopt)
      .MoneyOrNull(7.0)
      .Decimal(10.5, 3)
      .Decimal(7.125f, 3)
      .IntegerOrNull(std::nullopt)
      .StringOrNull(std::nullopt)
      .EndArray();
  json.Finish();
  EXPECT_EQ(out.str(),
            "[0.00, 1234567.89, 99955.76, 0.13, 2.50, null, null, null, 7.00, 10.500, 7.125, "
            "null, null]\n");
  EXPECT_TRUE(JsonReader::Parse(out.str()));
}

TEST(JsonWriter, StringsAreEscaped) {
  using namespace std::string_literals;
  // The s suffix keeps the text going past the embedded NUL; a plain literal would end there. The
  // last two bytes are one UTF-8 character and must pass through unescaped.
  const std::string nasty = "say \"hi\"\\ \n\r\t\x01\x1f\x7f nul \0 end \xc3\xa9"s;
  EXPECT_EQ(JsonString(nasty),
            "\"say \\\"hi\\\"\\\\ \\n\\r\\t\\u0001\\u001f\\u007f nul \\u0000 end \xc3\xa9\"");
  std::ostringstream out;
  JsonWriter json(out);
  json.BeginObject().Key(nasty).String(nasty).EndObject();
  json.Finish();
  const auto value = JsonReader::Parse(out.str());
  // Both this check and the next must stop the test, since the lines below dereference the value
  // and index its first member.
  ASSERT_TRUE(value);
  ASSERT_EQ(value->members.size(), 1u);
  EXPECT_EQ(value->members[0].first, nasty);
  EXPECT_EQ(value->members[0].second.text, nasty);
}

TEST(JsonReader, RefusesWhatIsNotOneValue) {
  for (const char* text : {"", "{", "{\"a\" 1}", "[1,]", "{\"a\": 1,}", "01", "1.", "\"\x01\"",
                           "nul", "{} {}", "[1] x", "'a'"}) {
    EXPECT_FALSE(JsonReader::Parse(text)) << text;
  }
  for (const char* text : {"{}", "[]", "0", "-1.5e3", "\"\\u0041\"", " [true, false, null] "}) {
    EXPECT_TRUE(JsonReader::Parse(text)) << text;
  }
}

}  // namespace
}  // namespace morvale
