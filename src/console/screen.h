// The cell screen that every part of the program draws on: 80x25, as every screen of the
// full-screen program is; the explore view alone sizes it to the window (Resize). Rows
// and columns count from 1. The model is pure memory: a Terminal shows it (see
// terminal.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace morvale {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCols = 80;
// The largest screen Resize makes; a window beyond it shows that much of it.
inline constexpr int kMaxScreenRows = 500;
inline constexpr int kMaxScreenCols = 1000;

struct ScreenSize {
  int rows = kScreenRows;
  int cols = kScreenCols;
  friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

// Attribute -1 (255) passed to an operation means: keep each cell's attribute.
// The same value as an attribute byte, 255, means keep too.
inline constexpr int kKeepAttribute = -1;
inline constexpr int kKeepAttributeByte = 255;

struct ScreenCell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  friend bool operator==(const ScreenCell&, const ScreenCell&) = default;
};

struct CursorState {
  int row = 1;
  int col = 1;
  bool visible = true;
  int first_line = 6;  // scan lines of the cell, 0 at the top
  int last_line = 7;
  friend bool operator==(const CursorState&, const CursorState&) = default;
};

class Screen {
 public:
  Screen();

  int Rows() const { return size_.rows; }
  int Cols() const { return size_.cols; }
  ScreenSize Size() const { return size_; }
  // A new size, clamped to 1..kMaxScreenRows by 1..kMaxScreenCols: when it differs, every
  // cell becomes a space in the current colours and the cursor is kept inside.
  void Resize(ScreenSize size);

  // Cells, 1-based. Callers keep inside the screen; out-of-range access is a bug
  // and is caught by an assertion in debug builds, clamped otherwise.
  ScreenCell& At(int row, int col);
  const ScreenCell& At(int row, int col) const;

  // Writes a character; attr kKeepAttribute (or 255) leaves the cell's attribute. Use
  // At() to store a cell whose attribute byte really is 0xFF.
  void Put(int row, int col, uint8_t ch, int attr = kKeepAttribute);
  void PutAttr(int row, int col, uint8_t attr);

  // Every cell becomes a space in the current colours; the cursor goes to 1,1.
  void Clear();

  // The current colour pair of the text output: foreground 0-31 (16-31 blink),
  // background 0-7. CurrentAttribute() is the attribute byte they make.
  void SetColor(int foreground, int background);
  int Foreground() const { return foreground_; }
  int Background() const { return background_; }
  uint8_t CurrentAttribute() const;

  // Text output at the cursor in the current colours, advancing the cursor; past the
  // last column (80) it continues on the next row, and past the last row (25) the screen
  // scrolls up. A text ending in the last column leaves the cursor one column beyond it
  // until the next write.
  void Write(std::string_view cp437);
  // Moves the cursor to column 1 of the next row, scrolling at the bottom.
  void NewLine();

  CursorState& Cursor() { return cursor_; }
  const CursorState& Cursor() const { return cursor_; }
  void SetCursor(int row, int col);

  // Last scan line of a character cell: 12 on the monochrome controller, else 7.
  int LastScanLine() const { return mono_controller_ ? 12 : 7; }
  void SetMonoController(bool mono) { mono_controller_ = mono; }

  // Readable dumps for tests: a row's characters as UTF-8 (every column, trailing
  // blanks kept), the whole screen as such lines joined by '\n'.
  std::string RowText(int row) const;
  std::string Text() const;
  // A row's characters as CP437 bytes.
  std::string RowBytes(int row) const;

  friend bool operator==(const Screen&, const Screen&) = default;

 private:
  int Index(int row, int col) const;

  ScreenSize size_{};
  std::vector<ScreenCell> cells_;
  CursorState cursor_{};
  int foreground_ = 7;
  int background_ = 0;
  bool mono_controller_ = false;
};

}  // namespace morvale
