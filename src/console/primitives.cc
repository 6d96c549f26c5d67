/*
 * These functions read and write Screen cells directly, and the Console forms hide the pointer
 * around the same work or reach the clock and adapter. Text goes out through one running-position
 * helper, so wrapping and dropping at the bottom are decided in one place. Block copies walk a
 * rectangle row by row against a flat buffer, and scrolls copy cells within the screen itself,
 * which makes their loop direction matter. The waiting functions present the screen before they
 * sleep, so finished drawing is visible during the pause.
 */
#include "console/primitives.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace morvale {
namespace {

// Hides the mouse pointer for the lifetime of a copy, so it never leaves traces in
// saved blocks; nests like the driver's own show/hide calls.
class PointerHidden {
 public:
  explicit PointerHidden(MouseDriver& mouse) : mouse_(mouse) {
    if (mouse_.Present()) mouse_.HideMouse();
  }
  ~PointerHidden() {
    if (mouse_.Present()) mouse_.ShowMouse();
  }
  // A copied guard would run the destructor twice and show the pointer once more than it was
  // hidden.
  PointerHidden(const PointerHidden&) = delete;
  PointerHidden& operator=(const PointerHidden&) = delete;

 private:
  MouseDriver& mouse_;
};

// Writes one byte at a running position, continuing on the next row after column 80.
// Returns false once the position has run off the bottom of the screen.
bool PutRunning(Screen& screen, int& row, int& col, uint8_t ch, int attr) {
  // The wrap is tested before the write, so a text ending in column 80 uses no further row. Three
  // bytes from row 25, column 79 fill columns 79 and 80; the third wraps to row 26 and is refused.
  if (col > kScreenCols) {
    col = 1;
    ++row;
  }
  if (row > kScreenRows) return false;
  screen.Put(row, col, ch, attr);
  ++col;
  return true;
}

void Blank(ScreenCell& cell) { cell.ch = ' '; }

}  // namespace

int BlockCells(int top, int left, int bottom, int right) {
  // Each side is floored at 0 before multiplying. Otherwise a rectangle inverted both ways, with
  // sides of -1 and -1, would count as one cell.
  return std::max(0, bottom - top + 1) * std::max(0, right - left + 1);
}

void SaveBlock(Screen& screen, int top, int left, int bottom, int right,
               std::span<ScreenCell> buffer) {
  assert(static_cast<int>(buffer.size()) >= BlockCells(top, left, bottom, right));
  size_t i = 0;
  for (int r = top; r <= bottom; ++r) {
    // The buffer bound repeats the assertion for builds without asserts: a short buffer then
    // receives only the leading cells instead of being overrun.
    for (int c = left; c <= right && i < buffer.size(); ++c) buffer[i++] = screen.At(r, c);
  }
}

void SaveBlock(Console& console, int top, int left, int bottom, int right,
               std::span<ScreenCell> buffer) {
  PointerHidden hidden(console.mouse());
  SaveBlock(console.screen(), top, left, bottom, right, buffer);
}

std::vector<ScreenCell> SaveBlock(Console& console, int top, int left, int bottom, int right) {
  std::vector<ScreenCell> buffer(BlockCells(top, left, bottom, right));
  SaveBlock(console, top, left, bottom, right, buffer);
  return buffer;
}

void RestoreBlockFrom(Screen& screen, int top, int left, int bottom, int right, int row_width,
                      std::span<const ScreenCell> buffer) {
  // Each row restarts from row_start, not from where the last one stopped, so the cells between
  // rows are skipped. With a row width of 80 and three columns to restore, rows read from 0, 80
  // and 160.
  size_t row_start = 0;
  for (int r = top; r <= bottom; ++r) {
    size_t i = row_start;
    for (int c = left; c <= right; ++c) {
      assert(i < buffer.size());
      // With asserts off, a short buffer ends the copy here and the remaining cells keep what they
      // showed.
      if (i >= buffer.size()) return;
      screen.At(r, c) = buffer[i++];
    }
    row_start += static_cast<size_t>(std::max(row_width, 0));
  }
}

void RestoreBlockFrom(Console& console, int top, int left, int bottom, int right, int row_width,
                      std::span<const ScreenCell> buffer) {
  PointerHidden hidden(console.mouse());
  RestoreBlockFrom(console.screen(), top, left, bottom, right, row_width, buffer);
}

void RestoreBlock(Screen& screen, int top, int left, int bottom, int right,
                  std::span<const ScreenCell> buffer) {
  // Passing the rectangle's own width as the row width makes the rows adjoin: columns 10 to 14
  // give 5.
  RestoreBlockFrom(screen, top, left, bottom, right, right - left + 1, buffer);
}

void RestoreBlock(Console& console, int top, int left, int bottom, int right,
                  std::span<const ScreenCell> buffer) {
  PointerHidden hidden(console.mouse());
  RestoreBlock(console.screen(), top, left, bottom, right, buffer);
}

void PrintAt(Screen& screen, std::string_view cp437, int row, int col, int attr) {
  for (char ch : cp437) {
    // The helper advances this function's own copies of row and col, which is why the screen's
    // cursor stays put.
    if (!PutRunning(screen, row, col, static_cast<uint8_t>(ch), attr)) return;
  }
}

void PrintAtCursor(Screen& screen, std::string_view cp437, int attr) {
  // After a Screen::Write that filled a row, the cursor column is 81; the helper then wraps before
  // placing the first byte.
  PrintAt(screen, cp437, screen.Cursor().row, screen.Cursor().col, attr);
}

void PrintAtCursor(Console& console, std::string_view cp437, int attr) {
  PointerHidden hidden(console.mouse());
  PrintAtCursor(console.screen(), cp437, attr);
}

void PrintColumn(Screen& screen, std::span<const std::string> items, int rows, int first_char,
                 int width, int attr, int /*page*/) {
  const int row0 = screen.Cursor().row;
  const int col0 = screen.Cursor().col;
  // Converts the 1-based start to an index, treating values below 1 as 1. With first_char 3 and
  // width 4, indices 2 to 5 are shown.
  const size_t from = static_cast<size_t>(std::max(first_char, 1) - 1);
  for (int k = 0; k < rows && row0 + k <= kScreenRows; ++k) {
    const std::string_view item =
        static_cast<size_t>(k) < items.size() ? std::string_view(items[k]) : std::string_view();
    // Columns past 80 are cut off, not wrapped. Without this bound Screen::At would clamp them,
    // piling the extra characters onto column 80.
    for (int j = 0; j < width && col0 + j <= kScreenCols; ++j) {
      const size_t pos = from + static_cast<size_t>(j);
      const char ch = pos < item.size() ? item[pos] : ' ';
      screen.Put(row0 + k, col0 + j, static_cast<uint8_t>(ch), attr);
    }
  }
}

void PaintAttributes(Screen& screen, int top, int left, int bottom, int right, int attr) {
  // PutAttr stores any byte as it is, so both keep values must be caught here or the cells would
  // get attribute 255.
  if (attr == kKeepAttribute || attr == kKeepAttributeByte) return;
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) screen.PutAttr(r, c, static_cast<uint8_t>(attr));
  }
}

void PaintAttributes(Console& console, int top, int left, int bottom, int right, int attr) {
  PointerHidden hidden(console.mouse());
  PaintAttributes(console.screen(), top, left, bottom, right, attr);
}

void DrawBox(Screen& screen, int top, int left, int bottom, int right, int style, int attr) {
  struct Frame {
    uint8_t horizontal, vertical, top_left, top_right, bottom_left, bottom_right;
  };
  // CP437 codes: ─ 196, │ 179, ═ 205, ║ 186 and the matching corners, by style 1-4.
  static constexpr Frame kFrames[] = {
      {196, 179, 218, 191, 192, 217},  // kBoxSingle
      {205, 186, 201, 187, 200, 188},  // kBoxDouble
      {205, 179, 213, 184, 212, 190},  // kBoxDoubleHorizontal
      {196, 186, 214, 183, 211, 189},  // kBoxDoubleVertical
  };
  Frame f;
  if (style >= kBoxSingle && style <= kBoxDoubleVertical) {
    f = kFrames[style - kBoxSingle];
  } else {
    // Any other style draws the whole frame with that character code.
    const auto v = static_cast<uint8_t>(style);
    // Only the low eight bits of the style survive the cast; style 219 draws every edge and corner
    // with character 219.
    f = {v, v, v, v, v, v};
  }
  screen.Put(top, left, f.top_left, attr);
  screen.Put(top, right, f.top_right, attr);
  screen.Put(bottom, left, f.bottom_left, attr);
  screen.Put(bottom, right, f.bottom_right, attr);
  // Both edge loops run strictly between the corners, so the corner characters written above are
  // not overwritten.
  for (int c = left + 1; c < right; ++c) {
    screen.Put(top, c, f.horizontal, attr);
    screen.Put(bottom, c, f.horizontal, attr);
  }
  for (int r = top + 1; r < bottom; ++r) {
    screen.Put(r, left, f.vertical, attr);
    screen.Put(r, right, f.vertical, attr);
  }
}

// Each scroll copies cells (character and attribute) towards the moving edge, then
// blanks the characters it vacated, so the vacated cells keep their old attributes.
void ScrollBlockUp(Screen& screen, int top, int left, int bottom, int right, int n, int) {
  // A negative n would pass the range test below and read rows above the rectangle.
  if (n <= 0) return;
  // Going from the top down reads each source row before it is overwritten. For rows 5 to 8 and n
  // = 2, row 5 takes 7, row 6 takes 8, and 7 and 8 are blanked.
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) {
      if (r + n <= bottom) {
        screen.At(r, c) = screen.At(r + n, c);
      } else {
        Blank(screen.At(r, c));
      }
    }
  }
}

void ScrollBlockDown(Screen& screen, int top, int left, int bottom, int right, int n, int) {
  if (n <= 0) return;
  // The order is reversed here: from the top down, row 5 would be copied into row 6 and then on
  // into 7 and 8, repeating one row throughout.
  for (int r = bottom; r >= top; --r) {
    for (int c = left; c <= right; ++c) {
      if (r - n >= top) {
        screen.At(r, c) = screen.At(r - n, c);
      } else {
        Blank(screen.At(r, c));
      }
    }
  }
}

void ScrollBlockLeft(Screen& screen, int top, int left, int bottom, int right, int n, int) {
  if (n <= 0) return;
  for (int r = top; r <= bottom; ++r) {
    // Left to right, so the source column c + n is still unchanged when it is read.
    for (int c = left; c <= right; ++c) {
      if (c + n <= right) {
        screen.At(r, c) = screen.At(r, c + n);
      } else {
        Blank(screen.At(r, c));
      }
    }
  }
}

void ScrollBlockRight(Screen& screen, int top, int left, int bottom, int right, int n, int) {
  if (n <= 0) return;
  for (int r = top; r <= bottom; ++r) {
    // Right to left for the same reason: the source now lies on the left and must be read before
    // it is replaced.
    for (int c = right; c >= left; --c) {
      if (c - n >= left) {
        screen.At(r, c) = screen.At(r, c - n);
      } else {
        Blank(screen.At(r, c));
      }
    }
  }
}

void SplitAttribute(int attr, int& foreground, int& background) {
  // Attribute 0x9E gives 14 plus 16 for blink, so foreground 30, and background 1.
  // Screen::SetColor with that pair produces 0x9E again.
  foreground = attr & 15;
  if (attr & 0x80) foreground += 16;
  background = (attr & 0x70) / 16;
}

VideoState QueryVideoState(Console& console) {
  VideoState state;
  if (console.QueryAdapter() == kMonochromeAdapter) state.mode = 7;
  return state;
}

void QueryVideoState(Console& console, int& mode, int& page, int& page_size, int& rows, int& cols) {
  const VideoState s = QueryVideoState(console);
  mode = s.mode;
  page = s.page;
  page_size = s.page_size;
  rows = s.rows;
  cols = s.cols;
}

AdapterCode QueryAdapter(Console& console) { return console.QueryAdapter(); }

uint32_t TickCount(Console& console) { return console.clock().TickCount(); }

namespace {

// Sleeps until the clock's tick count moves on from `from`.
void SleepPastTick(Clock& clock, uint32_t from) {
  // The count is checked again after every sleep, so waking early only causes another sleep.
  // Testing for equality also accepts the count wrapping to 0.
  while (clock.TickCount() == from) {
    // The time of the next tick boundary, computed from the tick number so rounding
    // cannot leave the loop one nanosecond short forever.
    const long double next_ns =
        std::ceil((static_cast<long double>(from) + 1) * 1e9L / kTicksPerSecond);
    const long double now_ns = static_cast<long double>(clock.Now().count());
    // The floor of 1 ns keeps the sleep positive even when the computed boundary has already been
    // reached.
    const auto wait = static_cast<int64_t>(std::max<long double>(next_ns - now_ns, 1));
    clock.SleepFor(Clock::Duration(wait));
  }
}

}  // namespace

void WaitTicks(Console& console, int n) {
  if (n <= 0) return;
  console.Present();
  Clock& clock = console.clock();
  // The count is read afresh for each round. The first round covers only what is left of the
  // current tick, so n = 1 can last much less than a full tick.
  for (int i = 0; i < n; ++i) SleepPastTick(clock, clock.TickCount());
}

uint32_t CalibrateDelay(Console& console) {
  console.Present();
  SleepPastTick(console.clock(), console.clock().TickCount());
  return kNominalCalibration;
}

void Delay(Console& console, int n, uint32_t /*calibration*/) {
  if (n <= 0) return;
  // Four units make 5 ms.
  console.Delay(std::chrono::duration_cast<Clock::Duration>(kDelayUnit * n));
}

}  // namespace morvale
