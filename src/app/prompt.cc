/*
 * Small helpers that reduce a key to one capital letter and write or blank text at a place on the
 * screen.
 */
#include "app/prompt.h"

#include <cctype>

namespace morvale {

char AnswerOf(std::string_view key) {
  if (key.empty() || key[0] == '\0') return 0;
  // toupper is defined only for unsigned char values and EOF, hence the cast.
  return static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
}

void WriteAt(Screen& screen, int row, int col, std::string_view text) {
  screen.SetCursor(row, col);
  screen.Write(text);
}

void BlankAt(Screen& screen, int row, int col, int count) {
  // `count` must not be negative: the cast would make it a huge length.
  WriteAt(screen, row, col, std::string(static_cast<size_t>(count), ' '));
}

void WriteLines(Screen& screen, const std::string_view* lines, size_t count, bool end_last_line) {
  for (size_t i = 0; i < count; ++i) {
    screen.Write(lines[i]);
    if (i + 1 < count || end_last_line) screen.NewLine();
  }
}

}  // namespace morvale
