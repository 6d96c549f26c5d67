// The in-memory model of a data-entry form: the field table (FieldDef records 0..N,
// record 0 the header), the per-field strings (FormStrings), and the value record
// (FormBuffer) with the binary encodings the fields store their values in.
//
// A form is data: where each field sits, how wide it is, what it accepts, its limits
// and its help text all come from the built-in definitions (form_definitions.h).
// The editor works on these tables; the application reads the field texts.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvale {

// The type codes of FieldDef::type. 0 marks a header record. Codes 12, 13, 15, 20
// and 21 are not used.
enum class FieldType : int16_t {
  kHeader = 0,
  kText = 1,
  kUpperText = 2,
  kInteger = 3,
  kSingle = 4,
  kDouble = 5,
  kUsDate = 6,
  kPhone = 7,
  kSsn = 8,
  kZip = 9,
  kCurrency = 10,
  kIndirect = 11,
  kChoice = 14,
  kDigitText = 16,
  kMemo = 17,
  kLong = 18,
  kEuroDate = 19,
  kPick = 22,
  kProperText = 23,
  kKeyButton = 24,
};

// An 8-character member, space padded; a longer text is cut to 8 when stored.
class Text8 {
 public:
  static constexpr std::size_t kSize = 8;

  constexpr Text8() { chars_.fill(' '); }
  // Implicit so that tables can be written with string literals.
  constexpr Text8(std::string_view text) {  // NOLINT(google-explicit-constructor)
    chars_.fill(' ');
    const std::size_t n = std::min(text.size(), kSize);
    for (std::size_t i = 0; i < n; ++i) chars_[i] = text[i];
  }

  // All 8 characters, padding included.
  std::string_view View() const { return {chars_.data(), kSize}; }
  std::string Str() const { return std::string(View()); }
  // Without the trailing spaces of the padding.
  std::string Trimmed() const {
    std::string_view v = View();
    const auto end = v.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(v.substr(0, end + 1));
  }
  // The character at 1-based position i (1-8).
  char At(int i) const { return chars_[static_cast<std::size_t>(i - 1)]; }
  bool Empty() const { return View().find_first_not_of(' ') == std::string_view::npos; }

  friend bool operator==(const Text8&, const Text8&) = default;

 private:
  std::array<char, kSize> chars_{};
};

// One record of the field table, members in the order of the definition text. In a
// field record: where the field is and what it accepts. In a header record (type 0):
// start = N, the number of fields; row = the FormBuffer length in bytes; left = a
// third number that is kept and not used; everything else 0 or empty.
struct FieldDef {
  int16_t start = 0;   // 1-based position of the value in the FormBuffer
  int16_t row = 0;     // screen row 1-25
  int16_t left = 0;    // first screen column
  int16_t right = 0;   // last screen column; display width = right - left + 1
  int16_t length = 0;  // FormBuffer bytes the value occupies
  int16_t type = 0;    // a FieldType code; 0 only in header records
  Text8 choices;       // Choice: the 1st and 3rd characters are the two allowed
  int16_t spare1 = 0;
  int16_t spare2 = 0;
  Text8 name;            // field name, upper case
  int16_t decimals = 0;  // digits after the point when shown; negative: plain number
  int16_t spare3 = 0;
  int16_t skip = 0;     // nonzero: the cursor never stops here (the application uses -1)
  int16_t keyCode = 0;  // KeyButton: its KeyCode; Indirect: its effective type; Memo: last row
  double minValue = 0;  // smallest accepted value (a day number for dates)
  double maxValue = 0;  // largest accepted value
  Text8 symbol;         // Currency: the sign that replaces "$"

  FieldType Type() const { return static_cast<FieldType>(type); }
  // The type the field behaves as: for Indirect the type held in keyCode.
  FieldType EffectiveType() const {
    return Type() == FieldType::kIndirect ? static_cast<FieldType>(keyCode) : Type();
  }
  bool IsHeader() const { return type == 0; }
  int Width() const { return right - left + 1; }

  friend bool operator==(const FieldDef&, const FieldDef&) = default;
};

// The number of members of a FieldDef record in the definition text.
inline constexpr int kFieldDefMembers = 17;

// One row of FormStrings. Row 0's text is the FormBuffer; row i's text is field i's
// text exactly as the screen shows it (as wide as the field once the form started);
// help is shown by F1 (empty in row 0); spare is read and never used.
struct FormStringRow {
  std::string text;
  std::string help;
  std::string spare;
  friend bool operator==(const FormStringRow&, const FormStringRow&) = default;
};
using FormStrings = std::vector<FormStringRow>;

// A loaded form: field records 0..N and string rows 0..N. Both tables always have the
// same number of rows.
struct FormDef {
  std::vector<FieldDef> fields;
  FormStrings strings;

  // N, the number of fields of the first page (the header's start member); 0 when empty.
  int FieldCount() const { return fields.empty() ? 0 : fields[0].start; }
  // The FormBuffer length of the first page (the header's row member).
  int BufferLength() const { return fields.empty() ? 0 : fields[0].row; }
};

// The value record: a byte string of the header's row length, held in row 0 of the
// text column. Positions are 1-based. Numbers are stored in binary, least significant
// byte first; a numeric field whose text is blank stores its type's blank marker.
using FormBuffer = std::string;

inline constexpr int16_t kBlankInteger = -32767;       // Integer, UsDate, EuroDate: 01 80
inline constexpr int32_t kBlankLong = -2147483647;     // Long: 01 00 00 80
inline constexpr float kBlankSingle = -3.402823E+38f;  // Single: FD FF 7F FF
inline constexpr double kBlankDouble =
    -1.79769313486231E+308;  // Double, Currency: E2 FF FF FF FF FF EF FF

// Writes bytes into the buffer from 1-based position start. Like a fixed-length
// record, the buffer never grows: bytes that would land past its end (or before
// position 1) are dropped, so a value with start or length outside the record writes
// nothing there.
void StoreBytes(FormBuffer& buffer, int start, std::string_view bytes);
// Reads size bytes from position start; positions outside the buffer read as 0.
std::string LoadBytes(const FormBuffer& buffer, int start, int size);

void StoreInteger(FormBuffer& buffer, int start, int16_t value);  // 2 bytes
void StoreLong(FormBuffer& buffer, int start, int32_t value);     // 4 bytes
void StoreSingle(FormBuffer& buffer, int start, float value);     // 4 bytes, IEEE single
void StoreDouble(FormBuffer& buffer, int start, double value);    // 8 bytes, IEEE double
// Text-like values: as many bytes as the text is long.
void StoreText(FormBuffer& buffer, int start, std::string_view text);

int16_t LoadInteger(const FormBuffer& buffer, int start);
int32_t LoadLong(const FormBuffer& buffer, int start);
float LoadSingle(const FormBuffer& buffer, int start);
double LoadDouble(const FormBuffer& buffer, int start);
std::string LoadText(const FormBuffer& buffer, int start, int length);

// The encoding of a field's value by its effective type.
enum class ValueEncoding { kNone, kText, kInteger, kLong, kSingle, kDouble };
ValueEncoding EncodingOf(FieldType type);

// Stores a number in the field's encoding (Integer/date types as int16_t, Long as
// int32_t, Single rounded to float, Double/Currency as double). The caller has checked
// the field's limits. Does nothing for types that do not hold a number.
void StoreNumber(FormBuffer& buffer, const FieldDef& field, double value);
// Stores the blank marker of the field's encoding; nothing for non-numeric types.
void StoreBlank(FormBuffer& buffer, const FieldDef& field);
// The field's number, or nullopt when it holds the blank marker or is not numeric.
std::optional<double> LoadNumber(const FormBuffer& buffer, const FieldDef& field);

}  // namespace morvale
