// Small string helpers of the form editor. Texts are CP437 byte strings. Truth values
// are -1 (true) and 0 (false).
#pragma once

#include <string>
#include <string_view>

namespace morvale {

// -1 when the text is empty or holds only spaces and NUL characters, else 0.
int IsBlank(std::string_view text);

// Every letter a-z that is the first character or follows a space becomes A-Z.
void CapitalizeWords(std::string& text);

// The text without trailing spaces and NUL characters.
std::string TrimRight(std::string_view text);

}  // namespace morvale
