// Small number and string helpers of the screens and the form editor. Texts are CP437
// byte strings. Truth values are -1 (true) and 0 (false).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace morvale {

// The larger / the smaller of two signed 16-bit values.
int16_t MaxOf(int16_t a, int16_t b);
int16_t MinOf(int16_t a, int16_t b);
// lo when v < lo, else hi when v > hi, else v (lo is tested first).
int ClampTo(int v, int lo, int hi);

// Code of the first character (0-255); -1 for an empty text.
int FirstCharCode(std::string_view text);

// The highest index i in 1..n whose list[i] is not empty; 0 when all are empty. The list
// is indexed from 1 (list[0] is not looked at); indices past the list's end count as
// empty.
int LastNonEmpty(std::span<const std::string> list, int n);

// -1 when the text is empty or holds only spaces and NUL characters, else 0.
int IsBlank(std::string_view text);

// Every letter a-z that is the first character or follows a space becomes A-Z.
void CapitalizeWords(std::string& text);

// The text without trailing spaces and NUL characters.
std::string TrimRight(std::string_view text);

}  // namespace morvale
