#include "console/text_helpers.h"

#include <algorithm>

namespace morvale {

int16_t MaxOf(int16_t a, int16_t b) { return std::max(a, b); }
int16_t MinOf(int16_t a, int16_t b) { return std::min(a, b); }

int ClampTo(int v, int lo, int hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

int FirstCharCode(std::string_view text) {
  return text.empty() ? -1 : static_cast<uint8_t>(text.front());
}

int LastNonEmpty(std::span<const std::string> list, int n) {
  const int last = std::min(n, static_cast<int>(list.size()) - 1);
  for (int i = last; i >= 1; --i) {
    if (!list[i].empty()) return i;
  }
  return 0;
}

int IsBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\0'; }) ? -1
                                                                                             : 0;
}

void CapitalizeWords(std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if ((i == 0 || text[i - 1] == ' ') && text[i] >= 'a' && text[i] <= 'z') {
      text[i] = static_cast<char>(text[i] - 'a' + 'A');
    }
  }
}

std::string TrimRight(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\0')) --end;
  return std::string(text.substr(0, end));
}

}  // namespace morvale
