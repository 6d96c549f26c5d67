/*
 * Checks the packed record in which a form keeps its values, and the eight-character text type.
 * Values are stored at a field's start, which counts from 1, with the low byte first, and blank
 * fields hold a marker that reads back as no value. Stores must stay inside the record, whose size
 * is fixed by the form.
 */
#include "forms/form_def.h"

#include <gtest/gtest.h>

#include <string>

#include "support/form_fixtures.h"

namespace morvale {
namespace {

using testing_support::Hex;

FieldDef FieldOf(FieldType type, int start, int length) {
  FieldDef f;
  f.type = static_cast<int16_t>(type);
  f.start = static_cast<int16_t>(start);
  f.length = static_cast<int16_t>(length);
  return f;
}

TEST(FormBufferTest, BlankMarkersHaveTheirByteImages) {
  struct Case {
    FieldType type;
    int length;
    const char* bytes;
  };
  const Case cases[] = {
      {FieldType::kInteger, 2, "01 80"},
      {FieldType::kUsDate, 2, "01 80"},
      {FieldType::kEuroDate, 2, "01 80"},
      {FieldType::kLong, 4, "01 00 00 80"},
      {FieldType::kSingle, 4, "FD FF 7F FF"},
      {FieldType::kDouble, 8, "E2 FF FF FF FF FF EF FF"},
      {FieldType::kCurrency, 8, "E2 FF FF FF FF FF EF FF"},
  };
  for (const Case& c : cases) {
    // The field starts at byte 3 of 12, so two blanks before it and 10 minus length blanks after
    // it must survive the store.
    FormBuffer buffer(12, ' ');
    const FieldDef field = FieldOf(c.type, 3, c.length);
    StoreBlank(buffer, field);
    EXPECT_EQ(Hex(LoadBytes(buffer, 3, c.length)), c.bytes) << static_cast<int>(c.type);
    EXPECT_EQ(buffer.substr(0, 2), "  ");
    EXPECT_EQ(buffer.substr(2 + static_cast<size_t>(c.length)), std::string(10 - c.length, ' '));
    // The marker keeps an empty field apart from one that holds 0.
    EXPECT_FALSE(LoadNumber(buffer, field).has_value());
  }
}

TEST(FormBufferTest, NumbersRoundTripLeastSignificantByteFirst) {
  FormBuffer buffer(20, ' ');
  // 300 is 0x012C, stored as 2C 01. The four values lie end to end: bytes 1-2, 3-6, 7-10 and
  // 11-18.
  StoreInteger(buffer, 1, 300);
  StoreSingle(buffer, 3, 2.0f);
  StoreLong(buffer, 7, -2);
  StoreDouble(buffer, 11, 0.1);
  EXPECT_EQ(Hex(buffer.substr(0, 2)), "2C 01");
  EXPECT_EQ(Hex(buffer.substr(2, 4)), "00 00 00 40");
  EXPECT_EQ(Hex(buffer.substr(6, 4)), "FE FF FF FF");
  EXPECT_EQ(LoadInteger(buffer, 1), 300);
  EXPECT_EQ(LoadSingle(buffer, 3), 2.0f);
  EXPECT_EQ(LoadLong(buffer, 7), -2);
  EXPECT_EQ(LoadDouble(buffer, 11), 0.1);
  EXPECT_EQ(LoadNumber(buffer, FieldOf(FieldType::kSingle, 3, 4)), 2.0);
  // Indirect stores as the type held in keyCode.
  FieldDef indirect = FieldOf(FieldType::kIndirect, 1, 2);
  indirect.keyCode = static_cast<int16_t>(FieldType::kInteger);
  StoreNumber(buffer, indirect, 12);
  EXPECT_EQ(LoadInteger(buffer, 1), 12);
}

TEST(FormBufferTest, StoresNeverGrowTheRecord) {
  FormBuffer buffer(45, ' ');
  // A goes to byte 44 and B to byte 45, the last one; C is dropped.
  StoreText(buffer, 44, "ABC");  // one byte too many
  StoreInteger(buffer, 46, 7);   // a key button's start lies past the record
  EXPECT_EQ(buffer.size(), 45u);
  EXPECT_EQ(buffer.substr(43), "AB");
  // The byte past the end reads as NUL, so the result still has the length asked for.
  EXPECT_EQ(LoadText(buffer, 44, 3), std::string("AB\0", 3));
}

TEST(Text8Test, PadsAndCutsToEightCharacters) {
  EXPECT_EQ(Text8("N Y").View(), "N Y     ");
  EXPECT_EQ(Text8("AMTEXTRAX").View(), "AMTEXTRA");
  // At counts from 1, like the starts in the record.
  EXPECT_EQ(Text8("N Y").At(3), 'Y');
  EXPECT_EQ(Text8("CHOICES").Trimmed(), "CHOICES");
  EXPECT_TRUE(Text8().Empty());
}

}  // namespace
}  // namespace morvale
