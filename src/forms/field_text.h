// Reading a number out of a field text or a loan file item: one grammar for every
// reader of the program.
//
// A number is an optional sign, digits, an optional point with digits, and an
// optional exponent (E, e, D or d, an optional sign and digits) after at least one
// digit. LeadingNumber reads the number a text starts with; ParseNumber, the reading
// of a field's validation, first leaves out every character that cannot be part of
// a number (spaces, commas, "$") and then reads the same grammar. Commas are
// thousands separators only where a caller says so (WithoutCommas).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace morvale {

// The number the text starts with, after leading blanks (spaces or NULs). Reading
// stops at the first character that cannot continue the number; a text without a
// number, or one whose number does not fit a double, reads as 0.
double LeadingNumber(std::string_view text);

// LeadingNumber rounded to the nearest whole number, halves to even, and held to the
// 16-bit range.
int16_t WholeNumber(std::string_view text);

// The text without its commas.
std::string WithoutCommas(std::string_view text);

// The characters a Single or Double field takes while typing: those ParseNumber keeps.
inline constexpr std::string_view kNumberCharacters = " +-.1234567890EeDd";

struct ParsedNumber {
  double value = 0;
  bool error = true;
};
// A field's validation reading: the leading number of the text once the characters
// that cannot be part of a number are left out (also an exponent letter before the
// first digit; reading ends at a third sign, a second point or a second exponent).
// Refuses (error) a number whose size does not fit a double.
ParsedNumber ParseNumber(std::string_view text);

}  // namespace morvale
