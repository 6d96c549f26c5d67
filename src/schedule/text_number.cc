/*
 * Character and width helpers for the texts of fields and files; the blank test rests on the
 * character-set test, which an empty text passes.
 */
#include "schedule/text_number.h"

namespace morvale::schedule_text {

int FourDigitYear(int two_digit_year) {
  return two_digit_year < 65 ? two_digit_year + 2000 : two_digit_year + 1900;
}

bool OnlyCharacters(std::string_view text, std::string_view allowed) {
  return text.find_first_not_of(allowed) == std::string_view::npos;
}

// The length 2 keeps the NUL in the set; without it the literal would end after the space.
bool IsBlankText(std::string_view text) { return OnlyCharacters(text, std::string_view(" \0", 2)); }

std::string FitToWidth(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

}  // namespace morvale::schedule_text
