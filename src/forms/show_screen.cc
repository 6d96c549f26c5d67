/*
 * Puts an image of screen cells on the live screen, either at once or through one of ten animated
 * transitions. For a transition ShowScreen takes two snapshots, the screen as it is and the screen
 * as it will be, and the chosen effect writes the live screen from them, pausing through a Pacer
 * between steps. Both snapshots must exist before the first write, because the effects overwrite
 * the cells they were copied from. ShowStoredScreen unpacks a stored picture into a full-screen
 * buffer and sends it down the same path.
 */
#include "forms/show_screen.h"

#include <algorithm>
#include <vector>

#include "console/console.h"
#include "forms/screen_image.h"

namespace morvale {
namespace {

// Rows 1..rows of the screen as a screen-shaped cell area.
class Picture {
 public:
  // CellIndex(rows + 1, 1) is the index just past the last wanted row, so it serves as the number
  // of cells to allocate.
  Picture(const Screen& screen, int rows) : rows_(rows), cells_(CellIndex(rows + 1, 1)) {
    for (int r = 1; r <= rows; ++r) {
      for (int c = 1; c <= kScreenCols; ++c) cells_[CellIndex(r, c)] = CellWord(screen.At(r, c));
    }
  }
  int rows() const { return rows_; }
  ScreenCell At(int row, int col) const { return CellOfWord(cells_[CellIndex(row, col)]); }
  std::span<uint16_t> cells() { return cells_; }

 private:
  int rows_;
  std::vector<uint16_t> cells_;
};

// Paces a transition by deadlines rather than fixed sleeps, so drawing time does not
// add up over the steps.
class Pacer {
 public:
  explicit Pacer(Console& console) : console_(console), next_(console.clock().Now()) {}
  void Step(Clock::Duration d = kTransitionStep) {
    // The deadline advances from the previous deadline, not from the current time. With a step of
    // 11.25 ms and 4 ms spent drawing, Delay gets 7.25 ms; after an overrun it gets zero and the
    // next steps catch up.
    next_ += d;
    const Clock::Duration left = next_ - console_.clock().Now();
    console_.Delay(std::max(left, Clock::Duration::zero()));
  }
  // Waits until the timer tick count has changed once.
  void WaitTick() {
    Clock& clock = console_.clock();
    const uint32_t tick = clock.TickCount();
    while (clock.TickCount() == tick) {
      const auto boundary =
          std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<long double>(
              (static_cast<long double>(tick) + 1) / kTicksPerSecond));
      // The floor of 100 microseconds keeps the loop moving when rounding puts the boundary at or
      // before Now() while TickCount() still gives the old tick.
      console_.Delay(
          std::max(boundary - clock.Now(), Clock::Duration(std::chrono::microseconds(100))));
    }
    next_ = clock.Now();
  }

 private:
  Console& console_;
  Clock::Duration next_;
};

void CopyColumn(Screen& screen, int to_col, const Picture& from, int from_col) {
  for (int r = 1; r <= from.rows(); ++r) screen.At(r, to_col) = from.At(r, from_col);
}

// Columns left..right of rows top..bottom move left by n; the vacated columns become
// spaces in their own attributes.
void ScrollLeft(Screen& screen, int top, int left, int bottom, int right, int n) {
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) {
      // Going left to right reads column c + n before it is overwritten. With columns 75..78 and n
      // = 2, columns 75 and 76 take 77 and 78, then 77 and 78 become blank.
      if (c + n <= right) {
        screen.At(r, c) = screen.At(r, c + n);
      } else {
        screen.At(r, c).ch = ' ';
      }
    }
  }
}

// The edge moves left one column per step and new columns appear at their final place. A band of
// old columns beside the edge is scrolled by two, which squeezes the old picture. The last pass, c
// = 1, redraws every column, so nothing old remains.
void PushFromRight(Console& console, const Picture& old_picture, const Picture& new_picture) {
  Screen& screen = console.screen();
  const int rows = new_picture.rows();
  Pacer pacer(console);
  for (int c = kScreenCols - 1; c >= 1; --c) {
    CopyColumn(screen, c, old_picture, c + 1);
    pacer.Step();
    if (c > 2) {
      // The band widens with the distance from the right edge: c = 79 gives 2 and scrolls columns
      // 77..79, c = 71 gives 10 and scrolls 61..71. The max keeps it on the screen once c is 10 or
      // less.
      const int n = std::clamp(81 - c, 1, 10);
      ScrollLeft(screen, 1, std::max(1, c - n), rows, c, 2);
    }
    for (int col = c; col <= kScreenCols; ++col) CopyColumn(screen, col, new_picture, col);
  }
}

// The old halves move outwards by k columns while the new picture is uncovered in place between
// them. At k = 1, columns 1..39 show old 2..40, columns 42..80 show old 41..79, and 40 and 41 are
// new. At k = 40 no old column is left.
void SplitFromMiddle(Console& console, const Picture& old_picture, const Picture& new_picture) {
  Screen& screen = console.screen();
  Pacer pacer(console);
  for (int k = 1; k <= 40; ++k) {
    for (int c = 1; c <= kScreenCols; ++c) {
      if (c <= 40 - k) {
        CopyColumn(screen, c, old_picture, c + k);
      } else if (c > 40 + k) {
        CopyColumn(screen, c, old_picture, c - k);
      } else {
        CopyColumn(screen, c, new_picture, c);
      }
    }
    pacer.Step();
  }
}

void Dissolve(Console& console, const Picture& new_picture) {
  Screen& screen = console.screen();
  Pacer pacer(console);
  for (int pass = 0; pass < 4; ++pass) {
    for (int r = 1; r <= new_picture.rows(); ++r) {
      // The starting column shifts by one per row and per pass, modulo 4. Row 1 starts at column
      // 2, then 3, 4 and 1, so the four passes draw each cell exactly once.
      for (int c = 1 + (pass + r) % 4; c <= kScreenCols; c += 4)
        screen.At(r, c) = new_picture.At(r, c);
    }
    pacer.Step();
  }
}

void GrowRectangle(Console& console, const ImageRect& rect, const Picture& new_picture) {
  Screen& screen = console.screen();
  Pacer pacer(console);
  const int bottom = std::min(rect.bottom, new_picture.rows());
  const double centre_row = (rect.top + bottom) / 2.0;
  const double centre_col = (rect.left + rect.right) / 2.0;
  const double rows_per_col = static_cast<double>(bottom - rect.top + 1) / rect.Cols();
  for (int width = 2;; width += 2) {
    const double half_w = width / 2.0;
    // The floor of half a row keeps the rectangle at least one row high while the scaled height is
    // still smaller than that.
    const double half_h = std::max(0.5, half_w * rows_per_col);
    // For an image of 25 rows by 80 columns the centre is row 13, column 40.5. Width 2 then gives
    // row 13, columns 40..41, and width 80 gives the whole image, which ends the loop.
    const int top = std::max(rect.top, static_cast<int>(centre_row - half_h + 0.5));
    const int bot = std::min(bottom, static_cast<int>(centre_row + half_h));
    const int left = std::max(rect.left, static_cast<int>(centre_col - half_w + 0.5));
    const int right = std::min(rect.right, static_cast<int>(centre_col + half_w));
    for (int r = top; r <= bot; ++r) {
      for (int c = left; c <= right; ++c) screen.At(r, c) = new_picture.At(r, c);
    }
    pacer.Step();
    if (top <= rect.top && bot >= bottom && left <= rect.left && right >= rect.right) return;
  }
}

// Effects 5 and 8: the new picture enters from the top (down) or the bottom (up),
// pushing the old one out one row per step.
void SlideVertical(Console& console, const Picture& old_picture, const Picture& new_picture,
                   bool down) {
  Screen& screen = console.screen();
  const int rows = new_picture.rows();
  Pacer pacer(console);
  // With 25 rows and k = 1, down puts new row 25 in row 1 and old row 1 in row 2; up puts new row
  // 1 in row 25 and old row 2 in row 1.
  for (int k = 1; k <= rows; ++k) {
    for (int r = 1; r <= rows; ++r) {
      for (int c = 1; c <= kScreenCols; ++c) {
        if (down) {
          screen.At(r, c) = r <= k ? new_picture.At(rows - k + r, c) : old_picture.At(r - k, c);
        } else {
          screen.At(r, c) =
              r > rows - k ? new_picture.At(r - (rows - k), c) : old_picture.At(r + k, c);
        }
      }
    }
    pacer.Step();
  }
}

// Effects 6, 7 and 11: the new picture enters from one side two columns per step; the
// old picture is pushed one column per step (6, 7) or stays where it is (11).
void SlideHorizontal(Console& console, const Picture& old_picture, const Picture& new_picture,
                     bool from_left, bool push_old) {
  Screen& screen = console.screen();
  Pacer pacer(console);
  // At k = 1 from the left, columns 1 and 2 show new columns 79 and 80, and column 3 shows old
  // column 2 if the old picture is pushed. The shift is half the covered width, so the old column
  // index stays in range.
  for (int k = 1; 2 * k <= kScreenCols; ++k) {
    const int width = 2 * k;
    const int shift = push_old ? k : 0;
    for (int c = 1; c <= kScreenCols; ++c) {
      if (from_left) {
        if (c <= width) {
          CopyColumn(screen, c, new_picture, kScreenCols - width + c);
        } else {
          CopyColumn(screen, c, old_picture, c - shift);
        }
      } else if (c > kScreenCols - width) {
        CopyColumn(screen, c, new_picture, c - (kScreenCols - width));
      } else {
        CopyColumn(screen, c, old_picture, c + shift);
      }
    }
    pacer.Step();
  }
}

void Blinds(Console& console, const Picture& new_picture) {
  Screen& screen = console.screen();
  Pacer pacer(console);
  for (int pass = 0; pass < 10; ++pass) {
    // Pass 0 draws columns 1, 11 and so on up to 71, pass 9 draws 10 to 80, so ten passes cover
    // the screen.
    for (int strip = 1 + pass; strip <= kScreenCols; strip += 10)
      CopyColumn(screen, strip, new_picture, strip);
    pacer.WaitTick();
  }
}

}  // namespace

void ShowScreen(Console& console, std::span<const uint16_t> buffer, std::size_t start, int filter,
                int effect) {
  Screen& screen = console.screen();
  MouseDriver& mouse = console.mouse();
  if (start + kHeaderWords > buffer.size()) return;
  const ImageRect rect = RectOfHeader(buffer[start], buffer[start + 1]);
  if (effect < 2 || effect >= 12) {
    mouse.HideMouse();
    if (effect == 1 || effect >= 12) screen.Clear();
    PaintImage(console, buffer, start, filter);
    mouse.ShowMouse();
    return;
  }
  // The snapshots are sized from rect.bottom, so a rectangle off the screen must stop here.
  // Returning before HideMouse also keeps the hide and show calls paired.
  if (!rect.OnScreen()) return;

  const int rows = rect.bottom;
  const Picture old_picture(screen, rows);
  // Starts as a copy of the screen so that cells the image does not cover end the transition with
  // their present contents.
  Picture new_picture(screen, rows);
  PaintImageInto(buffer, start, new_picture.cells(), filter);

  mouse.HideMouse();
  switch (effect) {
    case 2:
      SplitFromMiddle(console, old_picture, new_picture);
      break;
    case 3:
      Dissolve(console, new_picture);
      break;
    case 4:
      GrowRectangle(console, rect, new_picture);
      break;
    case 5:
      SlideVertical(console, old_picture, new_picture, /*down=*/true);
      break;
    case 6:
      SlideHorizontal(console, old_picture, new_picture, /*from_left=*/true, /*push_old=*/true);
      break;
    case 7:
      SlideHorizontal(console, old_picture, new_picture, /*from_left=*/false, /*push_old=*/true);
      break;
    case 8:
      SlideVertical(console, old_picture, new_picture, /*down=*/false);
      break;
    case 9:
      PushFromRight(console, old_picture, new_picture);
      break;
    case 10:
      Blinds(console, new_picture);
      break;
    case 11:
      SlideHorizontal(console, old_picture, new_picture, /*from_left=*/true, /*push_old=*/false);
      break;
    default:
      break;
  }
  mouse.ShowMouse();
}

void ShowStoredScreen(Console& console, StoredScreen which, int filter) {
  Screen& screen = console.screen();
  // Cleared first, so the old picture that ShowScreen snapshots is the blank screen and not the
  // previous form.
  screen.Clear();
  std::vector<uint16_t> buffer(kScreenBufferWords);
  const std::span<uint16_t> cells = std::span(buffer).subspan(kHeaderWords);
  for (int r = 1; r <= kScreenRows; ++r) {
    for (int c = 1; c <= kScreenCols; ++c) cells[CellIndex(r, c)] = CellWord(screen.At(r, c));
  }
  const int effect = UnpackStoredScreen(which, cells);
  const ImageRect full;
  buffer[0] = HeaderWord0(full);
  buffer[1] = HeaderWord1(full);
  ShowScreen(console, buffer, 0, filter, effect);
}

}  // namespace morvale
