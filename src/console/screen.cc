/*
 * Keeps the cells row after row in one vector, and Index turns 1-based positions into offsets in
 * it. Write places each byte with Put and calls NewLine when the cursor stands beyond the last
 * column, so wrapping and explicit line ends share the same scrolling. Clear, Resize and scrolling
 * fill with CurrentAttribute, so the colours set beforehand decide how new blanks look.
 */
#include "console/screen.h"

#include <algorithm>
#include <cassert>

#include "console/cp437.h"

namespace morvale {

Screen::Screen() : cells_(static_cast<std::size_t>(kScreenRows * kScreenCols)) {}

int Screen::Index(int row, int col) const {
  assert(row >= 1 && row <= size_.rows && col >= 1 && col <= size_.cols);
  row = std::clamp(row, 1, size_.rows);
  col = std::clamp(col, 1, size_.cols);
  // With 80 columns, row 2, column 1 gives offset 80.
  return (row - 1) * size_.cols + (col - 1);
}

void Screen::Resize(ScreenSize size) {
  size.rows = std::clamp(size.rows, 1, kMaxScreenRows);
  size.cols = std::clamp(size.cols, 1, kMaxScreenCols);
  // The comparison follows the clamping, so an oversized request on a screen already at the
  // maximum keeps its contents.
  if (size == size_) return;
  size_ = size;
  cells_.assign(static_cast<std::size_t>(size.rows * size.cols),
                ScreenCell{' ', CurrentAttribute()});
  cursor_.row = std::min(cursor_.row, size.rows);
  cursor_.col = std::min(cursor_.col, size.cols);
}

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
  std::fill(cells_.begin(), cells_.end(), blank);
  cursor_.row = 1;
  cursor_.col = 1;
}

void Screen::SetColor(int foreground, int background) {
  foreground_ = std::clamp(foreground, 0, 31);
  background_ = std::clamp(background, 0, 7);
}

// Foreground 20 on background 1 gives 4 | 0x10, and the blink bit makes it 0x94.
uint8_t Screen::CurrentAttribute() const {
  int attr = (foreground_ & 15) | (background_ << 4);
  if (foreground_ >= 16) attr |= 0x80;
  return static_cast<uint8_t>(attr);
}

void Screen::NewLine() {
  cursor_.col = 1;
  if (cursor_.row < size_.rows) {
    ++cursor_.row;
    return;
  }
  // Moves rows 2 and below up by one; the forward copy suits the overlap because the destination
  // lies before the source. With a single row nothing is copied and the fill blanks it.
  std::copy(cells_.begin() + size_.cols, cells_.end(), cells_.begin());
  const ScreenCell blank{' ', CurrentAttribute()};
  std::fill(cells_.end() - size_.cols, cells_.end(), blank);
}

void Screen::Write(std::string_view cp437) {
  const uint8_t attr = CurrentAttribute();
  for (char c : cp437) {
    if (cursor_.col > size_.cols) NewLine();
    Put(cursor_.row, cursor_.col, static_cast<uint8_t>(c), attr);
    ++cursor_.col;
  }
  // A text that ends in the last column leaves the cursor beyond it: the next write,
  // not this one, moves on to the next row (and scrolls at the bottom).
}

void Screen::SetCursor(int row, int col) {
  // Unlike Write, this cannot leave the cursor beyond the last column.
  cursor_.row = std::clamp(row, 1, size_.rows);
  cursor_.col = std::clamp(col, 1, size_.cols);
}

std::string Screen::RowBytes(int row) const {
  std::string out;
  out.reserve(static_cast<std::size_t>(size_.cols));
  for (int col = 1; col <= size_.cols; ++col) out += static_cast<char>(At(row, col).ch);
  return out;
}

std::string Screen::RowText(int row) const { return Cp437ToUtf8(RowBytes(row)); }

std::string Screen::Text() const {
  std::string out;
  for (int row = 1; row <= size_.rows; ++row) {
    if (row > 1) out += '\n';
    out += RowText(row);
  }
  return out;
}

}  // namespace morvale
