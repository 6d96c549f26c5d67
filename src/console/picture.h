// Number pictures: the report formatter of the screens and printed reports, and
// the field formatter of the form editor.
//
// Both right-align a number in its field, group thousands with commas and round
// half away from zero; they differ in how a number that does not fit is shown.
#pragma once

#include <concepts>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace morvale {

// Report formatter. `picture` is literal text with numeric fields: a run of "#"
// that may hold commas (any comma before the point groups the whole integer part)
// and one "." followed by "#" decimals; a field may also begin with ".#". Each
// field takes the next value, rounded half away from zero from its exact binary
// value (pass a float as it is: it widens to double exactly). A value that does
// not fit is shown whole after a "%" when it is at most four characters too long,
// else as "%" and an exponent form; the text then grows longer than the picture.
// Literal text is copied unchanged; a heading that holds "#" as text ("Pmt #")
// is no template and is written as it stands. When the values run out, the text stops
// before the first field left without a value; values beyond the last field are
// not used.
struct ReportValue {
  // 16- and 32-bit integers, floats and doubles widen to double exactly.
  template <typename T>
  requires std::integral<T> || std::floating_point<T> ReportValue(T v)
      : value(static_cast<double>(v)) {}  // NOLINT: implicit by design
  double value;
};
std::string FormatReport(std::string_view picture, std::span<const ReportValue> values);
std::string FormatReport(std::string_view picture, std::initializer_list<ReportValue> values);

// The general text form of a double, the input FormatNumber expects: " " or "-",
// at most 16 significant digits rounded half up from the exact value, no "0"
// before the point of a value below 1 (" .5"), and "D", a sign and two or three
// exponent digits when the plain form would need more than 16 digit positions
// (" 1D+16", " 1.5D-17"). Zero is " 0". A value that is not a finite number has
// no such form and gives " 0".
std::string NumberText(double value);

// Field formatter. `picture` is, in this order: an optional "+"; an optional
// "$$", or "**" optionally followed by "$"; "#" and "," integer positions; an
// optional "." and "#" decimals. The result is exactly as long as the picture;
// when the number needs more room, its leftmost position is "%" and the
// high-order part is dropped. `number_text` is a number as NumberText writes it
// (an "E" or "D" exponent is accepted; reading stops at the first character that
// cannot continue the number). Nothing is returned for a picture outside that
// grammar.
std::optional<std::string> FormatNumber(std::string_view number_text, std::string_view picture);

// The picture the form editor gives a numeric field of `width` characters with
// `decimals` decimals: "#" throughout, the two characters before the decimals
// ",." (or the last character "," without decimals), and "$$" first for a
// currency field. FieldPicture(12, 2, false) is "########,.##".
std::string FieldPicture(int width, int decimals, bool currency);

}  // namespace morvale
