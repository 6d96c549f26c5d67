/*
 * Small string helpers that look only at single bytes, with no locale involved.
 */
#include "console/text_helpers.h"

#include <algorithm>

namespace morvale {

// An empty text counts as blank and gives -1.
int IsBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\0'; }) ? -1
                                                                                             : 0;
}

void CapitalizeWords(std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    // Only a space starts a new word, so "o'neil-smith" becomes "O'neil-smith".
    if ((i == 0 || text[i - 1] == ' ') && text[i] >= 'a' && text[i] <= 'z') {
      text[i] = static_cast<char>(text[i] - 'a' + 'A');
    }
  }
}

std::string TrimRight(std::string_view text) {
  // A text of nothing but spaces and NULs shrinks to an empty string.
  size_t end = text.size();
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\0')) --end;
  return std::string(text.substr(0, end));
}

}  // namespace morvale
