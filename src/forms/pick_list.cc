#include "forms/pick_list.h"

#include <algorithm>

#include "console/keys.h"
#include "console/primitives.h"

namespace morvale {
namespace {

constexpr uint8_t kShadow = 0x08;
constexpr uint8_t kThumb = 8;       // ◘
constexpr uint8_t kArrowUp = 24;    // ↑
constexpr uint8_t kArrowDown = 25;  // ↓
constexpr uint8_t kTrack = 0xB2;    // ▓
constexpr uint8_t kLine = 196;      // ─
// Double-click window and auto-repeat pacing, in timer ticks of about 55 ms.
constexpr uint32_t kDoubleClickTicks = 10;
constexpr uint32_t kRepeatTicks = 1;
constexpr uint32_t kFirstRepeatExtra = 4;

std::string Fit(const std::string& s, int width) {
  std::string out = s.substr(0, static_cast<size_t>(std::max(0, width)));
  out.resize(static_cast<size_t>(std::max(0, width)), ' ');
  return out;
}

}  // namespace

bool PickList::IsSeparator(int item) const {
  return item >= 1 && item <= n_ && separator_[static_cast<size_t>(item)];
}

void PickList::FreeMouse() { console_.mouse().ConfineMouse(1, 1, kScreenRows, kScreenCols); }

void PickList::Run(std::vector<std::string>& items, int& selection, int width, int& lowest_row,
                   std::string& key, int& mode, const ColorScheme& colors) {
  frame_attr_ = static_cast<uint8_t>(colors.Attribute(2));
  item_attr_ = static_cast<uint8_t>(colors.Attribute(3));
  bar_attr_ = static_cast<uint8_t>(colors.Attribute(5));
  scroll_attr_ = static_cast<uint8_t>(((frame_attr_ & 7) * 16) + (frame_attr_ / 16));

  if (mode == kPickClose) {
    Close();
    return;
  }
  if (mode == kPickModal || mode == kPickOpen || mode == kPickChosen || !open_) {
    if (open_) Close();
    Draw(items, selection, width, lowest_row);
    if (!open_) {  // nothing to show
      key.clear();
      if (mode != kPickModal) mode = kPickChosen;
      return;
    }
  } else if (mode == kPickRedraw) {
    Redraw(selection);
  }
  if (mode == kPickModal) {
    while (!Poll(selection, key)) {
    }
    Close();
    console_.screen().Cursor().visible = true;
    return;
  }
  mode = Poll(selection, key) ? kPickChosen : kPickPoll;
  if (mode == kPickChosen) console_.screen().Cursor().visible = true;
}

void PickList::Draw(std::vector<std::string>& items, int& selection, int width, int& lowest_row) {
  Screen& screen = console_.screen();
  const int last_row = kScreenRows;
  if (lowest_row == 0 || lowest_row > last_row - 1) lowest_row = last_row - 1;
  n_ = 0;
  for (int i = static_cast<int>(items.size()) - 1; i >= 1; --i) {
    if (!items[static_cast<size_t>(i)].empty()) {
      n_ = i;
      break;
    }
  }
  if (n_ < 1) return;
  width_ = std::max(1, width);
  separator_.assign(static_cast<size_t>(n_) + 1, false);
  for (int i = 1; i <= n_; ++i) {
    std::string& item = items[static_cast<size_t>(i)];
    if (item == "-" || item == std::string(static_cast<size_t>(width_), static_cast<char>(kLine))) {
      separator_[static_cast<size_t>(i)] = true;
      item.assign(static_cast<size_t>(width_), static_cast<char>(kLine));
    }
  }
  items_ = items;
  items_.resize(static_cast<size_t>(n_) + 1);

  // Keep the box on the screen whatever the cursor and the caller passed.
  t0_ = std::clamp(screen.Cursor().row, 1, last_row - 2);
  c_ = std::clamp(screen.Cursor().col, 1, std::max(1, kScreenCols - width_ - 5));
  t_ = t0_ + 1;
  b_ = t_ + n_ - 1;
  scrolling_ = false;
  if (lowest_row <= b_) {
    scrolling_ = true;
    b_ = std::max(t_, lowest_row - 1);
  }
  if (b_ + 2 > last_row) b_ = std::max(t_, last_row - 2);
  if (b_ - t_ + 1 < n_) scrolling_ = true;
  v_ = b_ - t_ + 1;
  r_ = c_ + width_ + 3;

  if (selection < 1 || selection > n_) selection = 1;
  offset_ = 0;
  if (v_ + offset_ < selection) offset_ = selection - v_;
  highlight_row_ = 0;
  thumb_row_ = 0;

  saved_top_ = t0_;
  saved_left_ = c_;
  saved_bottom_ = std::min(last_row, b_ + 2);
  saved_right_ = std::min(kScreenCols, r_ + 2);
  saved_.assign(
      static_cast<size_t>((saved_bottom_ - saved_top_ + 1) * (saved_right_ - saved_left_ + 1)),
      ScreenCell{});
  SaveBlock(console_, saved_top_, saved_left_, saved_bottom_, saved_right_, saved_);
  open_ = true;

  MouseDriver& mouse = console_.mouse();
  FreeMouse();
  mouse.HideMouse();
  const std::string rule(static_cast<size_t>(width_ + 2), static_cast<char>(0xCD));
  PrintAt(console_.screen(), "\xC9" + rule + "\xBB", t0_, c_, frame_attr_);
  for (int row = t_; row <= b_; ++row) {
    const int i = ItemAtRow(row);
    PrintAt(console_.screen(), "\xBA ", row, c_, frame_attr_);
    PrintAt(console_.screen(), Fit(items_[static_cast<size_t>(i)], width_ + 1), row, c_ + 2,
            item_attr_);
    if (scrolling_) {
      const uint8_t ch = row == t_ ? kArrowUp : row == b_ ? kArrowDown : kTrack;
      PrintAt(console_.screen(), std::string(1, static_cast<char>(ch)), row, r_, scroll_attr_);
    } else {
      PrintAt(console_.screen(), "\xBA", row, r_, frame_attr_);
    }
  }
  PrintAt(console_.screen(), "\xC8" + rule + "\xBC", b_ + 1, c_, frame_attr_);
  if (r_ + 1 <= kScreenCols)
    PaintAttributes(console_, t_, r_ + 1, b_ + 1, std::min(kScreenCols, r_ + 2), kShadow);
  if (b_ + 2 <= last_row)
    PaintAttributes(console_, b_ + 2, c_ + 2, b_ + 2, std::min(kScreenCols, r_ + 2), kShadow);
  mouse.ShowMouse();
  Highlight(selection);
}

void PickList::Close() {
  if (!open_) return;
  RestoreBlock(console_, saved_top_, saved_left_, saved_bottom_, saved_right_, saved_);
  saved_.clear();
  open_ = false;
  press_inside_ = on_bar_ = dragging_ = false;
  have_cell_ = false;
  FreeMouse();
}

void PickList::Highlight(int selection) {
  Screen& screen = console_.screen();
  const int row = selection + t_ - offset_ - 1;
  if (highlight_row_ != 0 && highlight_row_ != row)
    PaintAttributes(console_, highlight_row_, c_ + 1, highlight_row_, c_ + width_ + 2, item_attr_);
  if (row >= t_ && row <= b_) {
    PaintAttributes(console_, row, c_ + 1, row, c_ + width_ + 2, bar_attr_);
    highlight_row_ = row;
  } else {
    highlight_row_ = 0;
  }
  if (scrolling_ && n_ > 1) {
    const int thumb = t_ + 1 + ((v_ - 3) * selection) / (n_ - 1);
    if (thumb != thumb_row_ && thumb > t_ && thumb < b_) {
      if (thumb_row_ != 0)
        PrintAt(console_.screen(), std::string(1, static_cast<char>(kTrack)), thumb_row_, r_,
                scroll_attr_);
      PrintAt(console_.screen(), std::string(1, static_cast<char>(kThumb)), thumb, r_, frame_attr_);
      thumb_row_ = thumb;
    }
  }
  screen.SetCursor(std::clamp(row, t_, b_), c_ + 2);
}

void PickList::NormaliseOffset(int selection) {
  if (selection <= offset_) offset_ = selection - 1;
  if (v_ + offset_ < selection) offset_ = selection - v_;
  offset_ = std::clamp(offset_, 0, std::max(0, n_ - v_));
}

void PickList::Redraw(int selection) {
  NormaliseOffset(selection);
  for (int row = t_; row <= b_; ++row) {
    const int i = ItemAtRow(row);
    const std::string text = i >= 1 && i <= n_ ? items_[static_cast<size_t>(i)] : std::string();
    PrintAt(console_.screen(), Fit(text, width_), row, c_ + 2, kKeepAttribute);
  }
  Highlight(selection);
}

bool PickList::Poll(int& selection, std::string& key) {
  key = console_.PollKey();
  press_left_to_caller_ = false;
  if (console_.mouse().Present()) Mouse(selection, key);
  if (const KeyCode code = KeyCodeOf(key); code == kEnter || code == kEsc) {
    FreeMouse();
    return true;
  }
  HandleKey(selection, key);
  Highlight(selection);
  return false;
}

void PickList::HandleKey(int& selection, const std::string& key) {
  if (key.empty()) return;
  const KeyCode code = KeyCodeOf(key);
  if (!IsExtended(code)) {
    if (code < 33 || code > 122) return;
    const auto upper = [](int c) { return c >= 'a' && c <= 'z' ? c - 32 : c; };
    for (int step = 1; step <= n_; ++step) {
      const int i = (selection - 1 + step) % n_ + 1;
      if (IsSeparator(i)) continue;
      const std::string& text = items_[static_cast<size_t>(i)];
      int letter = text.empty() ? -1 : static_cast<uint8_t>(text[0]);
      if (letter == '[') letter = text.size() >= 3 ? static_cast<uint8_t>(text[2]) : -1;
      if (letter >= 0 && upper(letter) == upper(code)) {
        selection = i;
        Redraw(selection);
        return;
      }
    }
    return;
  }
  switch (code) {
    case kUp: {
      if (selection > 1) {
        int s = selection - 1;
        while (s > 1 && IsSeparator(s)) --s;
        if (!IsSeparator(s)) selection = s;
      } else if (!scrolling_) {
        selection = n_;
      }
      Redraw(selection);
      break;
    }
    case kDown: {
      if (selection < n_) {
        int s = selection + 1;
        while (s < n_ && IsSeparator(s)) ++s;
        if (!IsSeparator(s)) selection = s;
      } else if (!scrolling_) {
        selection = 1;
      }
      Redraw(selection);
      break;
    }
    case kPgUp:
    case kPgDn: {
      if (code == kPgUp) {
        if (offset_ == 0) return;
        offset_ = offset_ - v_ > 0 ? offset_ - v_ : 0;
      } else {
        offset_ = 2 * v_ + offset_ < n_ ? offset_ + v_ : n_ - v_;
        offset_ = std::max(0, offset_);
      }
      const int row = highlight_row_ != 0 ? highlight_row_ : t_;
      int s = std::clamp(ItemAtRow(row), 1, n_);
      // The bar never rests on a separator: take the next item, else the one before.
      int down = s;
      while (down < n_ && IsSeparator(down)) ++down;
      if (IsSeparator(down)) {
        while (s > 1 && IsSeparator(s)) --s;
        down = s;
      }
      selection = down;
      Redraw(selection);
      break;
    }
    case kHome:
      selection = 1;
      offset_ = 0;
      Redraw(selection);
      break;
    case kEnd:
      selection = n_;
      offset_ = std::max(0, n_ - v_);
      Redraw(selection);
      break;
    default:
      break;
  }
}

void PickList::Mouse(int& selection, std::string& key) {
  MouseDriver& mouse = console_.mouse();
  std::string state(static_cast<size_t>(mouse.MouseStateSize()), '\0');
  mouse.SaveMouseState(state);

  int status = 0, count = 0, x = 0, y = 0;
  mouse.ReadMousePresses(1, status, count, x, y);
  if (count > 0 && ignore_press_ && x == ignore_x_ && y == ignore_y_) count = 0;
  ignore_press_ = false;
  if (count == 0) {
    int buttons = 0;
    mouse.ReadMouse(x, y, buttons);
    status = buttons;
  }
  int right_status = 0, right_count = 0, rx = 0, ry = 0;
  mouse.ReadMousePresses(2, right_status, right_count, rx, ry);
  const int mrow = y / 8 + 1;
  const int mcol = x / 8 + 1;
  const bool new_press = count > 0;
  const bool held = (status & 1) != 0;
  const uint32_t now = console_.clock().TickCount();

  // 1. The right button ends the list like Esc.
  if ((status & 2) != 0 || right_count > 0) {
    key = KeyString(kEsc);
    return;
  }

  const int area_right = scrolling_ ? r_ : r_ - 1;
  const bool inside = mrow >= t_ - 1 && mrow <= b_ + 1 && mcol >= c_ + 1 && mcol <= area_right;
  if (new_press && !inside) {
    // 2. Hand the press back: the caller reads it from the driver as if we had not.
    mouse.RestoreMouseState(state);
    ignore_press_ = true;
    ignore_x_ = x;
    ignore_y_ = y;
    press_left_to_caller_ = true;
    press_inside_ = false;
    have_cell_ = false;
    return;
  }
  if (new_press) {
    // 3. A press inside: keep the pointer in the box until the button is released.
    mouse.ConfineMouse(t_ - 1, c_ + 1, b_ + 1, area_right);
    press_inside_ = true;
    on_bar_ = dragging_ = false;
    if (scrolling_ && mcol == r_ && mrow > t_ && mrow < b_) {
      on_bar_ = true;
      if (mrow == thumb_row_) {
        dragging_ = true;
        mouse.ConfineMouse(t_ + 1, r_, b_ - 1, r_);
      }
    }
  }

  if (press_inside_) {
    const auto repeat_due = [&] { return now > last_repeat_ + kRepeatTicks || new_press; };
    const auto repeated = [&] { last_repeat_ = new_press ? now + kFirstRepeatExtra : now; };
    if (on_bar_) {
      // 4. The scroll bar: a click pages towards the release row, a drag moves the thumb.
      if (!held) {
        if (!dragging_) {
          if (thumb_row_ != 0 && thumb_row_ < mrow)
            key = KeyString(kPgDn);
          else if (thumb_row_ > mrow)
            key = KeyString(kPgUp);
        }
        on_bar_ = dragging_ = false;
        press_inside_ = false;
        FreeMouse();
      } else if (dragging_ && (!have_cell_ || mrow != prev_row_) && v_ > 3) {
        const int r = std::clamp(mrow, t_ + 1, b_ - 1);
        selection = ((n_ - 1) * (r - t_ - 1)) / (v_ - 3) + 1;
        selection = std::clamp(selection, 1, n_);
        while (selection < n_ && IsSeparator(selection)) ++selection;
        offset_ = selection - 1;
        if (offset_ + v_ > n_) offset_ = std::max(0, n_ - v_);
        Redraw(selection);
      }
    } else if ((status & 3) != 0 && scrolling_ && mcol == r_ && (mrow == t_ || mrow == b_)) {
      // 5. The arrows repeat while held: the first repeat waits a little longer.
      if (repeat_due()) {
        if (mrow == t_) {
          if (offset_ + 1 < selection) selection = offset_ + 2;
          key = KeyString(kUp);
        } else {
          if (selection < v_ + offset_ - 1) selection = v_ + offset_ - 1;
          key = KeyString(kDown);
        }
        repeated();
      }
    } else if (status == 1 && scrolling_ && (mrow < t_ || mrow > b_)) {
      // 6. Dragging past the top or the bottom scrolls at the same pace.
      if (repeat_due()) {
        key = KeyString(mrow < t_ ? kUp : kDown);
        repeated();
      }
    } else {
      const auto pick_under_pointer = [&] {
        if (mrow < t_ || mrow > b_ || mcol <= c_ || mcol >= r_) return;
        const int item = ItemAtRow(mrow);
        if (item >= 1 && item <= n_ && !IsSeparator(item)) selection = item;
      };
      if (held) {
        // 7. Follow the pointer with the bar.
        if (!have_cell_ || mrow != prev_row_ || mcol != prev_col_ || new_press)
          pick_under_pointer();
      } else {
        // 8. Released: a press and release that came together still choose the item.
        if (new_press) pick_under_pointer();
        if (mrow >= t_ && mrow <= b_ && mcol > c_ && mcol < r_) {
          if (have_release_ && now - last_release_ < kDoubleClickTicks &&
              !IsSeparator(release_selection_) && release_selection_ >= 1 &&
              release_selection_ <= n_) {
            selection = release_selection_;
            key = KeyString(kEnter);
            have_release_ = false;
          } else {
            have_release_ = true;
            last_release_ = now;
            release_selection_ = selection;
          }
        }
        press_inside_ = false;
        FreeMouse();
      }
    }
  }
  // 9. The pointer cell of the previous poll, while a button is held.
  if ((status & 7) != 0) {
    have_cell_ = true;
    prev_row_ = mrow;
    prev_col_ = mcol;
  } else {
    have_cell_ = false;
  }
}

}  // namespace morvale
