/*
 * Turns form field values into bytes at a 1-based position in the record and back again. Numbers
 * pass through an unsigned integer of the same width, are split low byte first, and reach the
 * buffer through one bounds-checked copy; loading runs the same steps in reverse. The field-level
 * functions pick the encoding from the field's effective type, so storing and loading agree as
 * long as the field record is unchanged between them. Nothing is kept between calls: the buffer is
 * the caller's.
 */
#include "forms/form_def.h"

#include <bit>

namespace morvale {
namespace {

// Little-endian byte images, independent of the host's byte order.
template <typename Unsigned>
std::string LittleEndian(Unsigned value) {
  std::string bytes(sizeof(Unsigned), '\0');
  for (std::size_t i = 0; i < sizeof(Unsigned); ++i) {
    // Shifting by 8 * i brings byte i to the bottom, so 258 (0x0102) becomes 02 01 on any host.
    bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  }
  return bytes;
}

template <typename Unsigned>
Unsigned FromLittleEndian(const std::string& bytes) {
  // Needs at least sizeof(Unsigned) bytes; the loaders below ask for exactly that many.
  Unsigned value = 0;
  for (std::size_t i = 0; i < sizeof(Unsigned); ++i) {
    // The uint8_t cast comes first because a plain char may be signed: byte 80 would otherwise
    // widen to a negative number and set the bits of the higher bytes too.
    value |= static_cast<Unsigned>(static_cast<uint8_t>(bytes[i])) << (8 * i);
  }
  return value;
}

}  // namespace

void StoreBytes(FormBuffer& buffer, int start, std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const long pos = static_cast<long>(start) - 1 + static_cast<long>(i);
    // Each byte is tested by itself, so a value straddling the end is stored in part: in a 10-byte
    // buffer, 4 bytes at start 9 fill positions 9 and 10 and the other two are dropped.
    if (pos >= 0 && pos < static_cast<long>(buffer.size())) {
      buffer[static_cast<std::size_t>(pos)] = bytes[i];
    }
  }
}

std::string LoadBytes(const FormBuffer& buffer, int start, int size) {
  // A negative size counts as 0 and gives an empty string. The zero fill is what positions outside
  // the buffer keep.
  std::string bytes(static_cast<std::size_t>(std::max(size, 0)), '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const long pos = static_cast<long>(start) - 1 + static_cast<long>(i);
    if (pos >= 0 && pos < static_cast<long>(buffer.size())) {
      bytes[i] = buffer[static_cast<std::size_t>(pos)];
    }
  }
  return bytes;
}

void StoreInteger(FormBuffer& buffer, int start, int16_t value) {
  // The unsigned cast keeps the two's-complement bits, so -2 becomes 0xFFFE and is stored as FE
  // FF.
  StoreBytes(buffer, start, LittleEndian(static_cast<uint16_t>(value)));
}
void StoreLong(FormBuffer& buffer, int start, int32_t value) {
  StoreBytes(buffer, start, LittleEndian(static_cast<uint32_t>(value)));
}
void StoreSingle(FormBuffer& buffer, int start, float value) {
  StoreBytes(buffer, start, LittleEndian(std::bit_cast<uint32_t>(value)));
}
void StoreDouble(FormBuffer& buffer, int start, double value) {
  StoreBytes(buffer, start, LittleEndian(std::bit_cast<uint64_t>(value)));
}
void StoreText(FormBuffer& buffer, int start, std::string_view text) {
  StoreBytes(buffer, start, text);
}

int16_t LoadInteger(const FormBuffer& buffer, int start) {
  return static_cast<int16_t>(FromLittleEndian<uint16_t>(LoadBytes(buffer, start, 2)));
}
int32_t LoadLong(const FormBuffer& buffer, int start) {
  return static_cast<int32_t>(FromLittleEndian<uint32_t>(LoadBytes(buffer, start, 4)));
}
float LoadSingle(const FormBuffer& buffer, int start) {
  return std::bit_cast<float>(FromLittleEndian<uint32_t>(LoadBytes(buffer, start, 4)));
}
double LoadDouble(const FormBuffer& buffer, int start) {
  return std::bit_cast<double>(FromLittleEndian<uint64_t>(LoadBytes(buffer, start, 8)));
}
std::string LoadText(const FormBuffer& buffer, int start, int length) {
  return LoadBytes(buffer, start, length);
}

ValueEncoding EncodingOf(FieldType type) {
  switch (type) {
    case FieldType::kInteger:
    case FieldType::kUsDate:
    case FieldType::kEuroDate:
      return ValueEncoding::kInteger;
    case FieldType::kLong:
      return ValueEncoding::kLong;
    case FieldType::kSingle:
      return ValueEncoding::kSingle;
    case FieldType::kDouble:
    case FieldType::kCurrency:
      return ValueEncoding::kDouble;
    case FieldType::kText:
    case FieldType::kUpperText:
    case FieldType::kPhone:
    case FieldType::kSsn:
    case FieldType::kZip:
    case FieldType::kChoice:
    case FieldType::kDigitText:
    case FieldType::kPick:
    case FieldType::kProperText:
      return ValueEncoding::kText;
    default:
      // Header, Memo and KeyButton end here, as does an Indirect field whose keyCode names no
      // value type.
      return ValueEncoding::kNone;
  }
}

void StoreNumber(FormBuffer& buffer, const FieldDef& field, double value) {
  switch (EncodingOf(field.EffectiveType())) {
    case ValueEncoding::kInteger:
      // Clamping comes before the cast because converting an out-of-range double to an integer is
      // undefined: 40000 is stored as 32767. The cast drops a fraction toward zero, so 2.9 is
      // stored as 2.
      StoreInteger(buffer, field.start, static_cast<int16_t>(std::clamp(value, -32768.0, 32767.0)));
      break;
    case ValueEncoding::kLong:
      StoreLong(buffer, field.start,
                static_cast<int32_t>(std::clamp(value, -2147483648.0, 2147483647.0)));
      break;
    case ValueEncoding::kSingle:
      StoreSingle(buffer, field.start, static_cast<float>(value));
      break;
    case ValueEncoding::kDouble:
      StoreDouble(buffer, field.start, value);
      break;
    case ValueEncoding::kText:
    case ValueEncoding::kNone:
      break;
  }
}

void StoreBlank(FormBuffer& buffer, const FieldDef& field) {
  // Each blank value lies within its encoding's range and is exact as a double, so it
  // is stored as any number of that encoding is.
  static constexpr struct {
    ValueEncoding encoding;
    double blank;
  } kBlanks[] = {
      {ValueEncoding::kInteger, kBlankInteger},
      {ValueEncoding::kLong, kBlankLong},
      {ValueEncoding::kSingle, kBlankSingle},
      {ValueEncoding::kDouble, kBlankDouble},
  };
  const ValueEncoding encoding = EncodingOf(field.EffectiveType());
  for (const auto& b : kBlanks) {
    // Text and non-value encodings have no row in the table, so for them the buffer stays
    // untouched.
    if (b.encoding == encoding) StoreNumber(buffer, field, b.blank);
  }
}

namespace {

// A stored number, or nothing for the blank value of its encoding.
template <typename T>
std::optional<double> UnlessBlank(T value, T blank) {
  // The comparison is exact, so an Integer field holding -32767 reads as blank, not as a number.
  if (value == blank) return std::nullopt;
  return value;
}

}  // namespace

// A numeric field lying wholly outside the buffer gives 0, not nullopt, since its bytes read as
// zeros and no blank marker is zero.
std::optional<double> LoadNumber(const FormBuffer& buffer, const FieldDef& field) {
  switch (EncodingOf(field.EffectiveType())) {
    case ValueEncoding::kInteger:
      return UnlessBlank(LoadInteger(buffer, field.start), kBlankInteger);
    case ValueEncoding::kLong:
      return UnlessBlank(LoadLong(buffer, field.start), kBlankLong);
    case ValueEncoding::kSingle:
      return UnlessBlank(LoadSingle(buffer, field.start), kBlankSingle);
    case ValueEncoding::kDouble:
      return UnlessBlank(LoadDouble(buffer, field.start), kBlankDouble);
    case ValueEncoding::kText:
    case ValueEncoding::kNone:
      break;
  }
  return std::nullopt;
}

}  // namespace morvale
