/*
 * Holds the screen as one flat array of cells, with a cursor and a current colour pair beside it.
 * Cell access goes through one index function that turns 1-based positions into offsets, while
 * clearing and scrolling work on the array as a whole. Write takes its attribute from the colour
 * pair once per call and leaves row changes to NewLine.
 */
#include "console/screen.h"

#include <algorithm>
#include <cassert>

#include "console/cp437.h"

namespace morvale {
namespace {

int Index(int row, int col) {
  assert(row >= 1 && row <= kScreenRows && col >= 1 && col <= kScreenCols);
  row = std::clamp(row, 1, kScreenRows);
  col = std::clamp(col, 1, kScreenCols);
  // Row 2, column 1 is offset 80, and row 25, column 80 is 1999, the last cell.
  return (row - 1) * kScreenCols + (col - 1);
}

}  // namespace

Screen::Screen() = default;

ScreenCell& Screen::At(int row, int col) { return cells_[Index(row, col)]; }
const ScreenCell& Screen::At(int row, int col) const { return cells_[Index(row, col)]; }

void Screen::Put(int row, int col, uint8_t ch, int attr) {
  ScreenCell& cell = At(row, col);
  cell.ch = ch;
  if (attr != kKeepAttribute && attr != kKeepAttributeByte) cell.attr = static_cast<uint8_t>(attr);
}

void Screen::PutAttr(int row, int col, uint8_t attr) { At(row, col).attr = attr; }

void Screen::Clear() {
  const ScreenCell blank{' ', CurrentAttribute()};
  cells_.fill(blank);
  cursor_.row = 1;
  cursor_.col = 1;
}

void Screen::SetColor(int foreground, int background) {
  foreground_ = std::clamp(foreground, 0, 31);
  // A background of 8 or more would spill into the blink bit when CurrentAttribute shifts it left
  // by four.
  background_ = std::clamp(background, 0, 7);
}

uint8_t Screen::CurrentAttribute() const {
  // Foreground 20 on background 1 gives 4 | 0x10, and the blink bit makes it 0x94.
  int attr = (foreground_ & 15) | (background_ << 4);
  if (foreground_ >= 16) attr |= 0x80;
  return static_cast<uint8_t>(attr);
}

void Screen::NewLine() {
  cursor_.col = 1;
  if (cursor_.row < kScreenRows) {
    ++cursor_.row;
    return;
  }
  // The ranges overlap, which a forward copy allows because the destination starts before the
  // source. The cursor stays on the bottom row.
  std::copy(cells_.begin() + kScreenCols, cells_.end(), cells_.begin());
  const ScreenCell blank{' ', CurrentAttribute()};
  std::fill(cells_.end() - kScreenCols, cells_.end(), blank);
}

void Screen::Write(std::string_view cp437) {
  const uint8_t attr = CurrentAttribute();
  for (char c : cp437) {
    if (cursor_.col > kScreenCols) NewLine();
    Put(cursor_.row, cursor_.col, static_cast<uint8_t>(c), attr);
    ++cursor_.col;
  }
  // A text that ends in column 80 leaves the cursor at column 81: the next write,
  // not this one, moves on to the next row (and scrolls at the bottom).
}

void Screen::SetCursor(int row, int col) {
  // Unlike Write, this cannot leave the column at 81; it becomes 80.
  cursor_.row = std::clamp(row, 1, kScreenRows);
  cursor_.col = std::clamp(col, 1, kScreenCols);
}

std::string Screen::RowBytes(int row) const {
  std::string out;
  out.reserve(kScreenCols);
  for (int col = 1; col <= kScreenCols; ++col) out += static_cast<char>(At(row, col).ch);
  return out;
}

std::string Screen::RowText(int row) const { return Cp437ToUtf8(RowBytes(row)); }

std::string Screen::Text() const {
  std::string out;
  for (int row = 1; row <= kScreenRows; ++row) {
    if (row > 1) out += '\n';
    out += RowText(row);
  }
  return out;
}

}  // namespace morvale
