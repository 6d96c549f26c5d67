// The 80x25 cell screen that every part of the program draws on. Rows and columns count
// from 1. The model is pure memory: a Terminal shows it (see terminal.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace morvale {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCols = 80;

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

  // Text output at the cursor in the current colours, advancing the cursor; past
  // column 80 it continues on the next row, and past row 25 the screen scrolls up.
  // A text ending in column 80 leaves the cursor's column at 81 until the next write.
  void Write(std::string_view cp437);
  // Moves the cursor to column 1 of the next row, scrolling at the bottom.
  void NewLine();

  CursorState& Cursor() { return cursor_; }
  const CursorState& Cursor() const { return cursor_; }
  void SetCursor(int row, int col);

  // Last scan line of a character cell: 12 on the monochrome controller, else 7.
  int LastScanLine() const { return mono_controller_ ? 12 : 7; }
  void SetMonoController(bool mono) { mono_controller_ = mono; }

  // Readable dumps for tests: a row's characters as UTF-8 (80 columns, trailing
  // blanks kept), the whole screen as 25 such lines joined by '\n'.
  std::string RowText(int row) const;
  std::string Text() const;
  // A row's characters as CP437 bytes.
  std::string RowBytes(int row) const;

  friend bool operator==(const Screen&, const Screen&) = default;

 private:
  std::array<ScreenCell, kScreenRows * kScreenCols> cells_{};
  CursorState cursor_{};
  int foreground_ = 7;
  int background_ = 0;
  bool mono_controller_ = false;
};

}  // namespace morvale
