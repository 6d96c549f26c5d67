// Reading numbers out of field texts and file items the way the loan screens do:
// the leading decimal number of a text, whole numbers rounded halves to even, and the
// two-digit year rule.
#pragma once

#include <string>
#include <string_view>

namespace morvale::schedule_text {

// The number a text starts with, after leading blanks (space or NUL): an optional
// sign, digits, an optional point with digits, an optional exponent (E or D). Reading
// stops at the first character that cannot continue the number; a text without a
// number reads as 0. Commas are not skipped: strip them first where they may occur.
double LeadingNumber(std::string_view text);

// The text without its commas.
std::string WithoutCommas(std::string_view text);

// LeadingNumber rounded to the nearest whole number, halves to even, and held to the
// 16-bit range.
int IntegerOf(std::string_view text);

// 0..64 are 2000..2064, 65..99 are 1965..1999.
int FourDigitYear(int two_digit_year);

// True when every character is one of `allowed`.
bool OnlyCharacters(std::string_view text, std::string_view allowed);

// True when the text holds only spaces and NULs (an empty text is blank).
bool IsBlankText(std::string_view text);

// The text cut or padded with spaces to `width` characters.
std::string FitToWidth(std::string_view text, std::size_t width);

}  // namespace morvale::schedule_text
