// Helpers of the shell's one-key prompts and fixed text screens. Everything is written
// at the cursor in the current text colours; the prompts wait with WaitForKey
// (console/keys.h).
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"
#include "console/keys.h"

namespace morvale {

// The first character of a key in capitals; 0 for an extended key.
char AnswerOf(std::string_view key);

// Moves the cursor to (row, col) and writes the text there without a line end.
void WriteAt(Screen& screen, int row, int col, std::string_view text);

// Writes `count` spaces at (row, col): how prompts are erased.
void BlankAt(Screen& screen, int row, int col, int count);

// Writes each line at the cursor followed by a line end, except the last when
// `end_last_line` is false.
void WriteLines(Screen& screen, const std::string_view* lines, size_t count, bool end_last_line);

}  // namespace morvale
