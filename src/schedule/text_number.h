// Small text rules of the loan screens' files and fields: the two-digit year rule,
// character sets, blank texts and widths. Numbers are read by forms/field_text.h.
#pragma once

#include <string>
#include <string_view>

namespace morvale::schedule_text {

// 0..64 are 2000..2064, 65..99 are 1965..1999.
int FourDigitYear(int two_digit_year);

// True when every character is one of `allowed`.
bool OnlyCharacters(std::string_view text, std::string_view allowed);

// True when the text holds only spaces and NULs (an empty text is blank).
bool IsBlankText(std::string_view text);

// The text cut or padded with spaces to `width` characters.
std::string FitToWidth(std::string_view text, std::size_t width);

}  // namespace morvale::schedule_text
