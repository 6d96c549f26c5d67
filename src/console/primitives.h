// The screen primitives: block copies, text with attributes, boxes, scrolls, timing,
// small string helpers and the display queries. They work directly on the cells of
// the Screen; none clips or reports an error, so callers keep rectangles on the
// screen (rows 1-25, columns 1-80). Out-of-range cells are clamped by Screen::At
// rather than written outside the model.
//
// Attribute arguments take kKeepAttribute (-1, also 255) to change characters only.
// Page arguments accept -1 (the page shown) and 0; the model has a single page.
//
// Operations that hide the mouse pointer while they work have a Console& form that
// does so; the Screen& form is the same copy without the pointer bookkeeping.
//
// Integer truth values follow the program's convention: -1 true, 0 false.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/attributes.h"
#include "console/console.h"
#include "console/dates.h"
#include "console/screen.h"
#include "console/text_helpers.h"

namespace morvale {

inline constexpr int kTrue = -1;
inline constexpr int kFalse = 0;

// ---- Blocks -------------------------------------------------------------------------
// A cell buffer holds rectangles row after row with no gaps. The span given is the
// buffer from the buffer position on; it must hold the rectangle's cells (asserted).

// Copies the rectangle (top,left)-(bottom,right) into the buffer, contiguous.
void SaveBlock(Screen& screen, int top, int left, int bottom, int right,
               std::span<ScreenCell> buffer);
void SaveBlock(Console& console, int top, int left, int bottom, int right,
               std::span<ScreenCell> buffer);
// The same into a new buffer of exactly the rectangle's size.
std::vector<ScreenCell> SaveBlock(Console& console, int top, int left, int bottom, int right);

// Copies a contiguous buffer back onto the rectangle.
void RestoreBlock(Screen& screen, int top, int left, int bottom, int right,
                  std::span<const ScreenCell> buffer);
void RestoreBlock(Console& console, int top, int left, int bottom, int right,
                  std::span<const ScreenCell> buffer);

// Copies onto the rectangle from a buffer whose rows are row_width cells apart; the
// first cell of the span lands on (top, left). A screen-shaped buffer has row width 80.
void RestoreBlockFrom(Screen& screen, int top, int left, int bottom, int right, int row_width,
                      std::span<const ScreenCell> buffer);
void RestoreBlockFrom(Console& console, int top, int left, int bottom, int right, int row_width,
                      std::span<const ScreenCell> buffer);

// Number of cells of a rectangle's buffer.
int BlockCells(int top, int left, int bottom, int right);

// ---- Text and attributes ------------------------------------------------------------

// Writes the text at the cursor; the cursor does not move. Past column 80 the text
// continues at column 1 of the next row; past the end of row 25 the rest is dropped.
void PrintAtCursor(Screen& screen, std::string_view cp437, int attr);
void PrintAtCursor(Console& console, std::string_view cp437, int attr);

// Writes the text at (row, col) with the same wrapping; the cursor does not move and
// the mouse pointer is not hidden.
void PrintAt(Screen& screen, std::string_view cp437, int row, int col, int attr);

// Writes `rows` consecutive elements of `items`, from items[0] on, one per row from the
// cursor position down: characters first_char .. first_char + width - 1 (1-based) of
// each element, padded with spaces where the element is shorter (or where the list has
// no more elements). The cursor does not move.
void PrintColumn(Screen& screen, std::span<const std::string> items, int rows, int first_char,
                 int width, int attr, int page = -1);

// Sets the attribute of every cell of the rectangle; characters unchanged.
void PaintAttributes(Screen& screen, int top, int left, int bottom, int right, int attr);
void PaintAttributes(Console& console, int top, int left, int bottom, int right, int attr);

// Box styles: 1 single, 2 double, 3 double horizontals with single verticals, 4 single
// horizontals with double verticals; any other value v draws the whole frame with
// character v. The inside is untouched. Requires bottom >= top + 2, right >= left + 2.
inline constexpr int kBoxSingle = 1;
inline constexpr int kBoxDouble = 2;
inline constexpr int kBoxDoubleHorizontal = 3;
inline constexpr int kBoxDoubleVertical = 4;
void DrawBox(Screen& screen, int top, int left, int bottom, int right, int style, int attr);

// ---- Scrolling ----------------------------------------------------------------------
// The rectangle's contents move n rows or columns; the vacated cells become spaces and
// keep their attributes. n <= 0 does nothing; n at least the rectangle's size blanks it.
void ScrollBlockUp(Screen& screen, int top, int left, int bottom, int right, int n, int page = -1);
void ScrollBlockDown(Screen& screen, int top, int left, int bottom, int right, int n,
                     int page = -1);
void ScrollBlockLeft(Screen& screen, int top, int left, int bottom, int right, int n,
                     int page = -1);
void ScrollBlockRight(Screen& screen, int top, int left, int bottom, int right, int n,
                      int page = -1);

// ---- Attributes ---------------------------------------------------------------------

// The colour pair of an attribute: foreground = (attr AND 15), plus 16 when the blink
// bit is set; background = (attr AND 0x70) / 16.
void SplitAttribute(int attr, int& foreground, int& background);

// ---- Display queries ----------------------------------------------------------------

struct VideoState {
  int mode = 3;          // 3 colour text, 7 monochrome text
  int page = 0;          // the page shown
  int page_size = 4096;  // bytes of one page (80 x 25 cells of two bytes, rounded up)
  int rows = kScreenRows;
  int cols = kScreenCols;
};
VideoState QueryVideoState(Console& console);
void QueryVideoState(Console& console, int& mode, int& page, int& page_size, int& rows, int& cols);

// The AdapterCode of the console's display; classified on the first call, the same
// value afterwards (see Console::QueryAdapter).
AdapterCode QueryAdapter(Console& console);

// The operating system version as major x 100 + minor. The program only compares it
// with 1000 for the mouse cell height of tall text modes, which the model never has.
inline constexpr int kReportedDosVersion = 500;
inline int DosVersion() { return kReportedDosVersion; }

// ---- Timing -------------------------------------------------------------------------

// The 32-bit timer tick count (about 18.2 per second).
uint32_t TickCount(Console& console);
// Shows the screen, then waits until the tick count has changed n times; n <= 0 returns
// at once. Typed keys stay queued.
void WaitTicks(Console& console, int n);
// Waits for a tick change and returns the calibration count of one tick. Delay sleeps
// instead of busy-waiting, so the count is the nominal one: 44 delay units of 1.25 ms
// per 55 ms tick, times 44 rounds per unit (the unit is count / 44 rounds).
inline constexpr uint32_t kNominalCalibration = 44 * 44;
uint32_t CalibrateDelay(Console& console);
// Shows the screen, then sleeps n delay units of 1.25 ms; n <= 0 returns at once. The
// calibration count is accepted for callers' sake and does not change the length.
inline constexpr std::chrono::microseconds kDelayUnit{1250};
void Delay(Console& console, int n, uint32_t calibration);

}  // namespace morvale
