/*
 * Moves rectangles of character cells between a packed byte form, screen-shaped word buffers and
 * the live screen. Packed input is first decoded in full by DecodeImage; word buffers are read in
 * place. Two walkers then hand each cell with its screen position to a callback, so the unpacking
 * and painting functions differ only in where they store a cell and whether its attribute is
 * filtered. No state is kept between calls.
 */
#include "forms/screen_image.h"

#include "console/attributes.h"
#include "console/console.h"

namespace morvale {
namespace {

// Calls put(row, col, cell) for every decoded cell of the image at its screen place;
// returns the effect code.
template <typename Put>
int ForEachImageCell(std::span<const uint8_t> image, Put put) {
  const DecodedImage decoded = DecodeImage(image);
  std::size_t i = 0;
  for (int row = decoded.rect.top; row <= decoded.rect.bottom; ++row) {
    for (int col = decoded.rect.left; col <= decoded.rect.right; ++col) {
      // Truncated data gives fewer cells than the rectangle holds, and an off-screen rectangle
      // gives none, so the walk must stop here rather than trust the rectangle.
      if (i >= decoded.cells.size()) return decoded.effect;
      put(row, col, decoded.cells[i++]);
    }
  }
  return decoded.effect;
}

// Calls put(row, col, cell) for every cell of the rectangle named by the header of a
// screen-shaped buffer. A buffer too short for its rectangle is read as far as it goes.
template <typename Put>
void ForEachBufferCell(std::span<const uint16_t> buffer, std::size_t start, Put put) {
  if (start + kHeaderWords > buffer.size()) return;
  const ImageRect rect = RectOfHeader(buffer[start], buffer[start + 1]);
  // Keeps row and col within the screen for both CellIndex and the callbacks, which do not check
  // them again.
  if (!rect.OnScreen()) return;
  const std::span<const uint16_t> cells = buffer.subspan(start + kHeaderWords);
  for (int row = rect.top; row <= rect.bottom; ++row) {
    for (int col = rect.left; col <= rect.right; ++col) {
      // The index follows the screen position, not a running count: a rectangle starting at row 2,
      // column 3 begins at index 82.
      const std::size_t index = CellIndex(row, col);
      if (index >= cells.size()) return;
      put(row, col, CellOfWord(cells[index]));
    }
  }
}

ScreenCell Filtered(ScreenCell cell, int filter) {
  cell.attr = ApplyAttributeFilter(filter, cell.attr);
  return cell;
}

}  // namespace

bool ImageRect::OnScreen() const {
  return top >= 1 && left >= 1 && bottom <= kScreenRows && right <= kScreenCols && top <= bottom &&
         left <= right;
}

// Top 2 and left 3 give 770 (0x0302). Each edge must fit in a byte for RectOfHeader to recover it.
uint16_t HeaderWord0(const ImageRect& rect) {
  return static_cast<uint16_t>(rect.top + 256 * rect.left);
}
uint16_t HeaderWord1(const ImageRect& rect) {
  return static_cast<uint16_t>(rect.bottom + 256 * rect.right);
}
ImageRect RectOfHeader(uint16_t word0, uint16_t word1) {
  return ImageRect{word0 & 0xFF, word0 >> 8, word1 & 0xFF, word1 >> 8};
}

PackedImage PackImage(const ImageRect& rect, std::span<const ScreenCell> cells, uint8_t effect) {
  PackedImage out = {static_cast<uint8_t>(rect.top), static_cast<uint8_t>(rect.left),
                     static_cast<uint8_t>(rect.bottom), static_cast<uint8_t>(rect.right)};
  std::size_t i = 0;
  while (i < cells.size()) {
    // The run stops at 256 because its length is stored less one in a single byte.
    std::size_t run = 1;
    while (i + run < cells.size() && run < 256 && cells[i + run] == cells[i]) ++run;
    // A run of two costs as much as two plain cells; character 7 cannot stand alone.
    if (run >= 3 || cells[i].ch == kRunCode) {
      // Five equal cells (65, 31) become the bytes 7, 4, 65, 31.
      out.push_back(kRunCode);
      out.push_back(static_cast<uint8_t>(run - 1));
    } else {
      // Only the first cell of a pair is written now; the second is examined afresh in the next
      // round.
      run = 1;
    }
    out.push_back(cells[i].ch);
    out.push_back(cells[i].attr);
    i += run;
  }
  out.push_back(effect);
  return out;
}

DecodedImage DecodeImage(std::span<const uint8_t> image) {
  DecodedImage decoded;
  if (image.size() < 4) return decoded;
  decoded.rect = ImageRect{image[0], image[1], image[2], image[3]};
  if (!decoded.rect.OnScreen()) return decoded;
  const std::size_t total = static_cast<std::size_t>(decoded.rect.Cells());
  decoded.cells.reserve(total);
  std::size_t pos = 4;
  while (decoded.cells.size() < total) {
    // Cells decoded so far are kept, while effect stays 0 and complete stays false.
    if (pos + 2 > image.size()) return decoded;
    std::size_t count = 1;
    if (image[pos] == kRunCode) {
      count = std::size_t{image[pos + 1]} + 1;
      pos += 2;
      // The run code moved pos, so the pair it repeats needs its own bounds check.
      if (pos + 2 > image.size()) return decoded;
    }
    const ScreenCell cell{image[pos], image[pos + 1]};
    pos += 2;
    // A run that overshoots the rectangle stops at its last cell.
    for (std::size_t k = 0; k < count && decoded.cells.size() < total; ++k)
      decoded.cells.push_back(cell);
  }
  // Reached with all cells present but no effect byte; bytes after the effect are ignored.
  if (pos >= image.size()) return decoded;
  decoded.effect = image[pos];
  decoded.complete = true;
  return decoded;
}

int UnpackImage(std::span<const uint8_t> image, std::span<uint16_t> cells, std::size_t position) {
  return ForEachImageCell(image, [&](int row, int col, ScreenCell cell) {
    // A position of 2 skips the header words, which are not written here.
    const std::size_t index = position + CellIndex(row, col);
    if (index < cells.size()) cells[index] = CellWord(cell);
  });
}

void PaintImage(Console& console, std::span<const uint8_t> image, int filter) {
  // Hidden before any cell is written and shown again after the walk, even when nothing was
  // painted.
  console.mouse().HideMouse();
  Screen& screen = console.screen();
  ForEachImageCell(image, [&](int row, int col, ScreenCell cell) {
    screen.At(row, col) = Filtered(cell, filter);
  });
  console.mouse().ShowMouse();
}

void PaintImage(Console& console, std::span<const uint16_t> buffer, std::size_t start, int filter) {
  console.mouse().HideMouse();
  Screen& screen = console.screen();
  ForEachBufferCell(buffer, start, [&](int row, int col, ScreenCell cell) {
    screen.At(row, col) = Filtered(cell, filter);
  });
  console.mouse().ShowMouse();
}

void PaintImageInto(std::span<const uint8_t> image, std::span<uint16_t> cells, int filter) {
  ForEachImageCell(image, [&](int row, int col, ScreenCell cell) {
    const std::size_t index = CellIndex(row, col);
    if (index < cells.size()) cells[index] = CellWord(Filtered(cell, filter));
  });
}

void PaintImageInto(std::span<const uint16_t> buffer, std::size_t start, std::span<uint16_t> cells,
                    int filter) {
  ForEachBufferCell(buffer, start, [&](int row, int col, ScreenCell cell) {
    const std::size_t index = CellIndex(row, col);
    if (index < cells.size()) cells[index] = CellWord(Filtered(cell, filter));
  });
}

}  // namespace morvale
