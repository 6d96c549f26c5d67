// ScreenImage: a run-length packed picture of a rectangle of screen cells, and the
// screen-shaped buffer it is expanded into.
//
// Packed form, bytes in order:
//   top, left, bottom, right      the rectangle covered, 1-based, inclusive
//   cell data                     (bottom-top+1) x (right-left+1) cells, row by row
//   effect                        the ScreenEffect code used to show the image
// Cell data is a sequence of two-byte pairs. (ch, attr) is one cell. (7, n) is a run
// code: the pair after it is used for n+1 consecutive cells, and runs continue across
// the end of a row. A reader stops after the rectangle's cell count; the next byte is
// the effect. The pair after a run code is taken literally, so our packer stores a
// cell of character 7 as a run of one.
//
// Screen-shaped buffer: 16-bit words. Word 0 is top + 256 * left, word 1 is
// bottom + 256 * right, then the cells laid out as the screen, 80 per row, each the
// character in the low byte and the attribute in the high byte. Cells are read and
// written at their screen positions, whatever rectangle the header names.
//
// Damaged packed data never reads or writes out of bounds: an image with a rectangle
// off the screen paints nothing, and truncated cell data paints the cells it has.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "console/screen.h"

namespace morvale {

class Console;

struct ImageRect {
  int top = 1;
  int left = 1;
  int bottom = kScreenRows;
  int right = kScreenCols;

  int Rows() const { return bottom - top + 1; }
  int Cols() const { return right - left + 1; }
  int Cells() const { return Rows() * Cols(); }
  // Inside rows 1-25 and columns 1-80, not empty.
  bool OnScreen() const;
  friend bool operator==(const ImageRect&, const ImageRect&) = default;
};

using PackedImage = std::vector<uint8_t>;
using ImageWords = std::vector<uint16_t>;

inline constexpr uint8_t kRunCode = 7;
// Header words plus a full screen of cells plus one spare word, as every caller
// allocates it.
inline constexpr std::size_t kScreenBufferWords = 2003;
inline constexpr std::size_t kHeaderWords = 2;

inline uint16_t CellWord(ScreenCell cell) {
  return static_cast<uint16_t>(cell.ch | (cell.attr << 8));
}
inline ScreenCell CellOfWord(uint16_t word) {
  return ScreenCell{static_cast<uint8_t>(word & 0xFF), static_cast<uint8_t>(word >> 8)};
}
// Index of the cell of (row, col) in a screen-shaped cell area.
inline std::size_t CellIndex(int row, int col) {
  return static_cast<std::size_t>((row - 1) * kScreenCols + (col - 1));
}
// The two header words of a rectangle.
uint16_t HeaderWord0(const ImageRect& rect);
uint16_t HeaderWord1(const ImageRect& rect);
ImageRect RectOfHeader(uint16_t word0, uint16_t word1);

// Packs cells (the rectangle's cells row by row) into the packed form. Runs of three
// or more equal cells become run codes (at most 256 cells each); character 7 always
// goes into a run code. Requires cells.size() == rect.Cells().
PackedImage PackImage(const ImageRect& rect, std::span<const ScreenCell> cells, uint8_t effect);

// A packed image read back: its rectangle, its cells row by row, its effect code.
// complete is false when the data ran out before the last cell or the effect byte
// (missing cells are not listed; the effect then reads 0).
struct DecodedImage {
  ImageRect rect;
  std::vector<ScreenCell> cells;
  int effect = 0;
  bool complete = false;
};
// An image whose rectangle is not on the screen decodes to no cells.
DecodedImage DecodeImage(std::span<const uint8_t> image);

// Expands a packed image into a screen-shaped cell area (cell of row 1, column 1 at
// cells[position]); cells outside the image's rectangle are left as they are. Returns
// the image's effect code.
int UnpackImage(std::span<const uint8_t> image, std::span<uint16_t> cells,
                std::size_t position = 0);

// Paints a packed image onto its own rectangle of the screen, each attribute through
// the AttributeFilter; the mouse pointer is hidden meanwhile.
void PaintImage(Console& console, std::span<const uint8_t> image, int filter);
// The same for a screen-shaped buffer whose header is at word start.
void PaintImage(Console& console, std::span<const uint16_t> buffer, std::size_t start, int filter);
// The same into a screen-shaped cell area (cell of row 1, column 1 at cells[0]).
void PaintImageInto(std::span<const uint8_t> image, std::span<uint16_t> cells, int filter);
void PaintImageInto(std::span<const uint16_t> buffer, std::size_t start, std::span<uint16_t> cells,
                    int filter);

}  // namespace morvale
