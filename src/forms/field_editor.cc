/*
 * Edits and checks the fields of a data entry form. EnterField sets up a FieldEntry for a field,
 * TypeCharacter and DeleteCharacter change its text key by key while keeping mask literals in
 * place, and ValidateField then accepts the text or returns a refusal code, which RefusalText
 * words for the user. An accepted value is normalised in the field's text and stored in the form's
 * record buffer, strings[0].text, which the fields share. Positions in texts, masks and the buffer
 * count from 1, so indexing subtracts 1.
 */
#include "forms/field_editor.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <span>
#include <string_view>

#include "console/dates.h"
#include "console/picture.h"
#include "console/text_helpers.h"

namespace morvale {
namespace {

// The order matters: TypeCharacter drops the first two characters with substr(2) to refuse signs
// in masked fields.
constexpr std::string_view kDigitChars = "+- 1234567890";
constexpr std::string_view kMoneyChars = " $+-,.1234567890";

bool IsWholeNumberType(FieldType t) { return t == FieldType::kInteger || t == FieldType::kLong; }
bool IsNumberType(FieldType t) {
  return t == FieldType::kInteger || t == FieldType::kLong || t == FieldType::kSingle ||
         t == FieldType::kDouble || t == FieldType::kCurrency;
}
bool IsDateType(FieldType t) { return t == FieldType::kUsDate || t == FieldType::kEuroDate; }

// Cuts or pads with blanks to exactly `width` characters; a negative width gives an empty text.
std::string Fit(const std::string& s, int width) {
  std::string out = s.substr(0, static_cast<size_t>(std::max(0, width)));
  out.resize(static_cast<size_t>(std::max(0, width)), ' ');
  return out;
}

// Changes a to z alone, so characters above 127 stay as they are whatever the locale.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// Stores through `store` into a scratch copy of the buffer and takes back only the
// field's own bytes, so that a definition whose length is smaller than its encoding
// can never touch its neighbours.
template <typename Store>
void StoreWithinField(FormBuffer& buffer, const FieldDef& field, Store store) {
  // A field without a length or a position has no bytes of its own, so nothing is stored.
  if (field.length <= 0 || field.start < 1) return;
  FormBuffer scratch = buffer;
  store(scratch);
  // A field with start 5 and length 4 owns indexes 4 to 7. The end is also held to the buffer's
  // size, for a definition that reaches past it.
  const int first = field.start - 1;
  const int end = std::min<int>(static_cast<int>(buffer.size()), first + field.length);
  for (int i = first; i < end; ++i)
    buffer[static_cast<size_t>(i)] = scratch[static_cast<size_t>(i)];
}

void StoreFieldText(FormBuffer& buffer, const FieldDef& field, std::string_view text) {
  StoreWithinField(buffer, field, [&](FormBuffer& b) {
    // The length is raised to at least 0 before the cast, since a negative one would become a huge
    // size and let the whole text through.
    StoreText(b, field.start, text.substr(0, static_cast<size_t>(std::max<int>(0, field.length))));
  });
}

// The next literal position at or after pos, or one past the text's end.
int NextLiteral(const std::string& mask, int pos, int width) {
  for (int p = pos; p <= width; ++p)
    if (IsMaskLiteral(mask, p)) return p;
  // One past the end lets callers treat the end of the text like a literal: the section being
  // edited always ends at the returned position minus 1.
  return width + 1;
}

}  // namespace

// Decides which keys TypeCharacter accepts. Dates, phone numbers and the like count as digits
// because their separators come from the mask and are not typed.
InputClass InputClassOf(FieldType type) {
  switch (type) {
    case FieldType::kText:
      return InputClass::kAny;
    case FieldType::kUpperText:
      return InputClass::kCapitals;
    case FieldType::kInteger:
    case FieldType::kDigitText:
    case FieldType::kLong:
    case FieldType::kUsDate:
    case FieldType::kEuroDate:
    case FieldType::kPhone:
    case FieldType::kSsn:
    case FieldType::kZip:
      return InputClass::kDigits;
    case FieldType::kSingle:
    case FieldType::kDouble:
      return InputClass::kNumbers;
    case FieldType::kCurrency:
      return InputClass::kMoney;
    case FieldType::kPick:
      return InputClass::kPick;
    case FieldType::kProperText:
      return InputClass::kProper;
    case FieldType::kChoice:
      return InputClass::kChoice;
    default:
      return InputClass::kButton;  // KeyButton, Memo and unknown codes take nothing
  }
}

namespace {

// The masked types: where their literals stand ('L') and their text when blank.
struct MaskedType {
  // Mask and blank must have the same length, since PutMaskLiterals reads the blank at each 'L' of
  // the mask. A literal may itself be a space, as the one after the phone's closing bracket.
  FieldType type;
  std::string_view mask;
  std::string_view blank;
};
constexpr MaskedType kMaskedTypes[] = {
    {FieldType::kUsDate, "  L  L    ", "  -  -19  "},
    {FieldType::kEuroDate, "  L  L    ", "  -  -19  "},
    {FieldType::kPhone, "L   LL   L    ", "(   )    -    "},
    {FieldType::kSsn, "   L  L    ", "   -  -    "},
    {FieldType::kZip, "     L    ", "     -    "},
};

// Null for a type without a mask; EntryMaskOf and BlankMaskedText turn that into an empty string.
const MaskedType* MaskedTypeOf(FieldType type) {
  for (const MaskedType& masked : kMaskedTypes) {
    if (masked.type == type) return &masked;
  }
  return nullptr;
}

}  // namespace

std::string EntryMaskOf(FieldType type) {
  const MaskedType* masked = MaskedTypeOf(type);
  return masked != nullptr ? std::string(masked->mask) : std::string();
}

std::string BlankMaskedText(FieldType type) {
  const MaskedType* masked = MaskedTypeOf(type);
  return masked != nullptr ? std::string(masked->blank) : std::string();
}

// False for a position outside the mask, so with the empty mask of an unmasked type no position is
// a literal.
bool IsMaskLiteral(const std::string& mask, int pos) {
  return pos >= 1 && pos <= static_cast<int>(mask.size()) &&
         mask[static_cast<size_t>(pos - 1)] == 'L';
}

// Restores the separators from the blank text and leaves the other positions alone. The loop stops
// at the shorter of mask and text.
void PutMaskLiterals(FieldType type, std::string& text) {
  const std::string mask = EntryMaskOf(type);
  const std::string blank = BlankMaskedText(type);
  for (size_t i = 0; i < mask.size() && i < text.size(); ++i)
    if (mask[i] == 'L') text[i] = blank[i];
  // A date whose two century digits are both blank gets its default "19" back; if either is filled
  // in, they stay as typed.
  if (IsDateType(type) && text.size() >= 8 && text[6] == ' ' && text[7] == ' ') {
    text[6] = '1';
    text[7] = '9';
  }
}

FieldEntry EnterField(const FieldDef& field, const std::string& text) {
  FieldEntry e;
  e.type = field.EffectiveType();
  e.input_class = InputClassOf(e.type);
  e.mask = EntryMaskOf(e.type);
  // The choices stand at positions 1 and 3 of the definition. They are put in capitals because
  // TypeCharacter compares them with a capitalised key.
  e.choice1 = Upper(field.choices.At(1));
  e.choice2 = Upper(field.choices.At(3));
  e.entry_text = text;
  e.first_key_pending = true;
  e.left = field.left;
  return e;
}

// Returns false for a refused key, with text and cursor untouched, because the tests come before
// the first change. The text keeps its length, which is the field's width.
bool TypeCharacter(FieldEntry& entry, std::string& text, int& cursor_pos, bool insert, uint8_t ch) {
  const int width = static_cast<int>(text.size());
  if (cursor_pos < 1 || cursor_pos > width) return false;
  // Literals cannot be overwritten. The cursor may come to rest on one after a character is typed
  // before it, and moving it on is left to the caller.
  if (IsMaskLiteral(entry.mask, cursor_pos)) return false;
  char c = static_cast<char>(ch);
  bool switched = false;
  const auto in = [&](std::string_view set) { return set.find(c) != std::string_view::npos; };
  switch (entry.input_class) {
    case InputClass::kAny:
      if (ch < 32 || ch > 254) return false;
      break;
    case InputClass::kCapitals:
      c = Upper(c);
      break;
    case InputClass::kDigits:
      // A masked field takes digits and blanks; an unmasked one takes + and - as well.
      if (!entry.mask.empty() ? !in(kDigitChars.substr(2)) : !in(kDigitChars)) return false;
      break;
    case InputClass::kNumbers:
      if (!in(kNumberCharacters)) return false;
      break;
    case InputClass::kMoney:
      if (!in(kMoneyChars)) return false;
      break;
    case InputClass::kProper:
      // The character before the cursor has index cursor_pos - 2, which exists only from position
      // 2 on, hence the test for position 1 first.
      if (cursor_pos == 1 || text[static_cast<size_t>(cursor_pos - 2)] == ' ') c = Upper(c);
      break;
    case InputClass::kChoice:
      c = Upper(c);
      // The space bar toggles: on choice2 it gives choice1, and on anything else, a blank
      // included, it gives choice2.
      if (c == ' ') {
        c = Upper(text[static_cast<size_t>(cursor_pos - 1)]) == entry.choice2 ? entry.choice1
                                                                              : entry.choice2;
        switched = true;
      }
      if (c != entry.choice1 && c != entry.choice2) return false;
      break;
    case InputClass::kPick:
    case InputClass::kButton:
      return false;
  }
  // The first accepted character replaces the old number instead of editing it. This stands after
  // the switch so that a refused key does not wipe the field. The flag is not cleared here.
  if (entry.first_key_pending && IsNumberType(entry.type)) {
    text.assign(static_cast<size_t>(width), ' ');
    cursor_pos = 1;
  }
  if (insert) {
    const int stop = NextLiteral(entry.mask, cursor_pos, width);  // first position not shifted into
    // Runs from right to left so that no character is copied over before it has moved. The last
    // one of the section drops out: inserting 0 before "12" in a date's first part gives "01", and
    // the separator stays.
    for (int p = stop - 1; p > cursor_pos; --p)
      text[static_cast<size_t>(p - 1)] = text[static_cast<size_t>(p - 2)];
  }
  text[static_cast<size_t>(cursor_pos - 1)] = c;
  // After a toggle the cursor stays put, so pressing space again switches back.
  if (!switched) ++cursor_pos;
  return true;
}

void DeleteCharacter(const FieldEntry& entry, std::string& text, int pos) {
  const int width = static_cast<int>(text.size());
  if (pos < 1 || pos > width || IsMaskLiteral(entry.mask, pos)) return;
  // Only the section up to the next literal closes up. Deleting position 1 of "123-45-6789" gives
  // "23 -45-6789".
  const int stop = NextLiteral(entry.mask, pos, width);
  for (int p = pos; p < stop - 1; ++p)
    text[static_cast<size_t>(p - 1)] = text[static_cast<size_t>(p)];
  text[static_cast<size_t>(stop - 2)] = ' ';
}

// The width of the result is the current length of `text`; its contents are not used otherwise.
std::string FormatFieldValue(const std::string& text, const FieldDef& field, double value) {
  const int width = static_cast<int>(text.size());
  if (width <= 0) return text;
  const FieldType type = field.EffectiveType();
  std::string number = NumberText(value);
  // Negative decimals mean no fixed number of places: the plain number, right-aligned, without the
  // blank that stands for a plus sign, and cut on the right if too long.
  if (field.decimals < 0) {
    if (!number.empty() && number[0] == ' ') number.erase(0, 1);
    if (static_cast<int>(number.size()) >= width)
      return number.substr(0, static_cast<size_t>(width));
    return std::string(static_cast<size_t>(width) - number.size(), ' ') + number;
  }
  // The picture is as wide as the field. Width 10 with 2 decimals gives m = 7 and "######,.##", or
  // "$$####,.##" for currency.
  std::string picture(static_cast<size_t>(width), '#');
  if (field.decimals == 0) {
    picture.back() = ',';
  } else {
    const int m = width - field.decimals - 1;
    // Without room for a digit position before the point the picture stays all "#", which also
    // keeps the index m - 1 from going below 0.
    if (m > 0) {
      picture[static_cast<size_t>(m - 1)] = ',';
      picture[static_cast<size_t>(m)] = '.';
    }
  }
  if (type == FieldType::kCurrency && width >= 2) picture[0] = picture[1] = '$';
  std::optional<std::string> formatted = FormatNumber(number, picture);
  if (!formatted) {  // a width too small for its picture: the plain number, cut to fit
    if (!number.empty() && number[0] == ' ') number.erase(0, 1);
    formatted = Fit(number, width);
  }
  std::string out = *formatted;
  out.resize(static_cast<size_t>(width), ' ');
  const std::string symbol = TrimRight(field.symbol.Str());
  // Puts the field's own symbol where the "$" was printed. A symbol that contains "$" needs no
  // replacing.
  if (type == FieldType::kCurrency && !symbol.empty() && symbol.find('$') == std::string::npos) {
    const size_t dollar = out.find('$');
    if (dollar != std::string::npos) {
      const std::string sign = symbol.size() > 1 ? " " + symbol : symbol;
      // Ends where the "$" stands; starts no further left than position 1.
      const int end = static_cast<int>(dollar);
      // With " DM" and the "$" at index 3, begin is 1 and the sign fills indexes 1 to 3. With the
      // "$" at index 1, begin is held at 0 and only the last two characters, "DM", are used, so
      // the digits after it are not overwritten.
      const int begin = std::max(0, end - static_cast<int>(sign.size()) + 1);
      const std::string shown = sign.substr(sign.size() - static_cast<size_t>(end - begin + 1));
      out.replace(static_cast<size_t>(begin), shown.size(), shown);
    }
  }
  return out;
}

// The limits are shown as their shortest decimal text: 99999.99 reads as written,
// not as the 16 digits of the double nearest to it.
std::string RefusalText(const FieldDef& field, FieldType type, int result,
                        const std::string& rejected) {
  constexpr char kArrowHead = 16;       // ► in code page 437
  constexpr char kHorizontal = '\xC4';  // ─
  const std::string arrow = std::string(3, kHorizontal) + kArrowHead;
  // Any code other than kFieldOutOfRange is worded as a bad date, since ValidateField refuses for
  // no third reason.
  if (result != kFieldOutOfRange) return "Invalid Date!  " + arrow + "(" + rejected + ")";
  std::string low, high;
  if (type == FieldType::kUsDate || type == FieldType::kEuroDate) {
    const bool us = type == FieldType::kUsDate;
    // Limits are doubles and may lie far outside the 16-bit day numbers. They are clamped before
    // the cast, because converting a double that does not fit an int is undefined.
    const int lo = static_cast<int>(std::clamp(field.minValue, -32768.0, 32767.0));
    const int hi = static_cast<int>(std::clamp(field.maxValue, -32768.0, 32767.0));
    low = us ? FormatDate(lo) : FormatEuroDate(lo);
    high = us ? FormatDate(hi) : FormatEuroDate(hi);
  } else {
    low = BoundText(field.minValue);
    high = BoundText(field.maxValue);
  }
  return "Value out of range!  " + arrow + "(" + rejected + ")\r" + low + " .. " + high;
}

// Writes the limit from its shortest round-trip digits and places the decimal point itself. A
// leading blank stands for the plus sign, and zero or a value that is not finite gives " 0".
std::string BoundText(double value) {
  if (!std::isfinite(value) || value == 0) return " 0";
  std::array<char, 64> buf{};
  const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(value),
                                 std::chars_format::scientific);
  const std::string sci(buf.data(), res.ptr);  // d[.ddd]e±XX, shortest round trip
  const size_t e = sci.find('e');
  std::string digits = sci.substr(0, e);
  // From here `digits` holds the significant digits alone and `point` says how many of them stand
  // before the decimal point. 99999.99 is 9.999999e+04, so digits is "9999999" and point is 5.
  digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
  digits.erase(digits.find_last_not_of('0') + 1);
  const int point = std::atoi(sci.c_str() + e + 1) + 1;  // digits before the point
  const int count = static_cast<int>(digits.size());
  constexpr int kLimit = 16;
  std::string out = value < 0 ? "-" : " ";
  // A whole number: 1500 has digits "15" and point 4, so two zeros are added.
  if (point >= count && point <= kLimit) {
    out += digits + std::string(static_cast<size_t>(point - count), '0');
  } else if (point > 0 && point < count) {
    // The point falls among the digits: 5 of "9999999" go before it, giving "99999.99".
    out += digits.substr(0, static_cast<size_t>(point)) + "." +
           digits.substr(static_cast<size_t>(point));
  } else if (point <= 0 && count - point <= kLimit) {
    // Below 1 there is no zero before the point: 0.05 has digits "5" and point -1, which gives
    // ".05".
    out += "." + std::string(static_cast<size_t>(-point), '0') + digits;
  } else {
    // Too long to write out, so it gets an exponent of at least two digits: 1e20 becomes "1D+20".
    out += digits.substr(0, 1);
    if (count > 1) out += "." + digits.substr(1);
    const int exponent = point - 1;
    out += exponent < 0 ? "D-" : "D+";
    const int mag = std::abs(exponent);
    out += (mag < 10 ? "0" : "") + std::to_string(mag);
  }
  return out;
}

namespace {

// Normalises a date text of the US or European layout in place: one-digit parts get
// a leading 0, the separators are "-", a year without its century gets "19".
void NormaliseDate(std::string& text) {
  // The fixed positions below hold for ten-character texts alone; others are left for the parser
  // to judge.
  if (text.size() != 10) return;
  // Handles a two-character part with its digit on either side: "5 " and " 5" both become "05". A
  // blank part stays blank.
  const auto pad = [&](size_t at) {
    std::string part = text.substr(at, 2);
    const auto first = part.find_first_not_of(' ');
    if (first == std::string::npos) return;
    const auto last = part.find_last_not_of(' ');
    std::string digits = part.substr(first, last - first + 1);
    if (digits.size() == 1) digits = "0" + digits;
    text.replace(at, 2, digits.substr(0, 2));
  };
  pad(0);
  pad(3);
  text[2] = '-';
  text[5] = '-';
  std::string year;
  for (size_t i = 6; i < 10; ++i)
    if (text[i] != ' ') year += text[i];
  if (year.empty() || year.size() >= 4) return;
  // A lone century is the mask's default with no year typed. Leaving it alone keeps an empty date
  // equal to its blank text, which ValidateField relies on.
  if (year == "19" || year == "20") return;
  // The steps feed each other: "5" becomes "05" and then "1905", while "95" becomes "1995".
  if (year.size() == 1) year = "0" + year;
  if (year.size() == 2) year = "19" + year;
  // One digit typed after a century: "195" becomes "1905" and "201" becomes "2001".
  if (year.size() == 3 && (year.rfind("19", 0) == 0 || year.rfind("20", 0) == 0))
    year = year.substr(0, 2) + "0" + year.substr(2);
  else if (year.size() == 3)
    return;  // no reading of three digits is sure; ParseDate refuses it
  text.replace(6, 4, year);
}

}  // namespace

// Checks field f and, if it is accepted, writes its text and its bytes in the shared buffer. A
// refusal changes neither, so the user can correct what was typed. An index without a field, and a
// header, count as accepted.
int ValidateField(const std::vector<FieldDef>& fields, FormStrings& strings, int f) {
  if (f < 1 || f >= static_cast<int>(fields.size()) || f >= static_cast<int>(strings.size()))
    return kFieldAccepted;
  const FieldDef& field = fields[static_cast<size_t>(f)];
  if (field.IsHeader()) return kFieldAccepted;
  std::string& text = strings[static_cast<size_t>(f)].text;
  FormBuffer& buffer = strings[0].text;
  const FieldType type = field.EffectiveType();

  if (IsNumberType(type)) {
    // An empty number is accepted whatever the limits are, and is stored as a blank and not as 0.
    if (IsBlank(text)) {
      StoreWithinField(buffer, field, [&](FormBuffer& b) { StoreBlank(b, field); });
      return kFieldAccepted;
    }
    const ParsedNumber parsed = ParseNumber(text);
    // Text that is no number gets the same code as one beyond the limits. The limits are applied
    // to the number as typed, before rounding.
    if (parsed.error || parsed.value < field.minValue || parsed.value > field.maxValue)
      return kFieldOutOfRange;
    double value = parsed.value;
    if (IsWholeNumberType(type)) {
      // In the default rounding mode halves go to the even neighbour, so 2.5 becomes 2 and 3.5
      // becomes 4. Rounding comes before the width test, as the rounded value is the one stored.
      value = std::nearbyint(value);
      // A whole number must fit its stored width; limits wider than that are refused here.
      const double lo = type == FieldType::kInteger ? -32768.0 : -2147483648.0;
      const double hi = type == FieldType::kInteger ? 32767.0 : 2147483647.0;
      if (value < lo || value > hi) return kFieldOutOfRange;
    } else if (type == FieldType::kSingle) {
      if (std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
        return kFieldOutOfRange;
    }
    // The text may show fewer decimals than were typed, but the buffer gets the value itself and
    // not the number read back from the text.
    text = FormatFieldValue(text, field, value);
    StoreWithinField(buffer, field, [&](FormBuffer& b) { StoreNumber(b, field, value); });
    return kFieldAccepted;
  }
  if (IsDateType(type)) {
    // Works on a copy, so a refused date stays on the screen as it was typed.
    std::string normal = text;
    NormaliseDate(normal);
    int day = kBlankInteger;
    int result = kFieldAccepted;
    // An empty date skips both parsing and limits, and `day` keeps kBlankInteger as the value to
    // store.
    if (normal != BlankMaskedText(type) && text != BlankMaskedText(type)) {
      day = type == FieldType::kUsDate ? ParseDate(normal) : ParseEuroDate(normal);
      const std::string back = type == FieldType::kUsDate ? FormatDate(day) : FormatEuroDate(day);
      // The day must format back to the very text it was read from; a date that the parser could
      // not read, or read as a different one, fails here.
      if (back != normal) result = kFieldInvalidDate;
      // Tested last so that a real day outside the limits is reported as such. The first condition
      // keeps the blank value from being compared with them.
      if (day > kBlankInteger && (day < field.minValue || day > field.maxValue))
        result = kFieldOutOfRange;
    } else {
      normal = BlankMaskedText(type);
    }
    if (result != kFieldAccepted) return result;
    if (normal.size() == text.size()) text = normal;
    StoreWithinField(buffer, field, [&](FormBuffer& b) {
      StoreInteger(b, field.start, static_cast<int16_t>(day));
    });
    return kFieldAccepted;
  }
  switch (type) {
    case FieldType::kPhone:
    case FieldType::kSsn:
    case FieldType::kZip: {
      // The places of the digits, counted from 1, which are the non-literal positions in
      // kMaskedTypes; a change to a mask has to be made here too.
      static constexpr int kPhone[] = {2, 3, 4, 7, 8, 9, 11, 12, 13, 14};
      static constexpr int kSsn[] = {1, 2, 3, 5, 6, 8, 9, 10, 11};
      static constexpr int kZip[] = {1, 2, 3, 4, 5, 7, 8, 9, 10};
      std::span<const int> positions = type == FieldType::kPhone ? std::span<const int>(kPhone)
                                       : type == FieldType::kSsn ? std::span<const int>(kSsn)
                                                                 : std::span<const int>(kZip);
      std::string digits;
      // The buffer gets the characters without separators: "12345-6789" is stored as "123456789".
      // A blank or absent position is stored as a blank, so later digits keep their places, and an
      // incomplete number is accepted.
      for (int p : positions)
        digits += p <= static_cast<int>(text.size()) ? text[static_cast<size_t>(p - 1)] : ' ';
      StoreFieldText(buffer, field, digits);
      return kFieldAccepted;
    }
    case FieldType::kProperText:
      // Changes the field's text in place before storing, so that the screen and the buffer agree.
      CapitalizeWords(text);
      StoreFieldText(buffer, field, text);
      return kFieldAccepted;
    case FieldType::kUpperText:
      for (char& c : text) c = Upper(c);
      StoreFieldText(buffer, field, text);
      return kFieldAccepted;
    case FieldType::kText:
    case FieldType::kDigitText:
    case FieldType::kChoice:
    case FieldType::kPick:
      StoreFieldText(buffer, field, text);
      return kFieldAccepted;
    // The remaining types have no text to store and are accepted as they are.
    default:
      return kFieldAccepted;
  }
}

}  // namespace morvale
