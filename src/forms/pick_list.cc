/*
 * Draws a framed list over the screen, lets keys and the mouse move a highlight bar through it,
 * and puts the covered block back on closing. Run picks the path from the mode: Draw saves the
 * block and paints the box, then Poll runs in a loop or once. Inside Poll the mouse goes first and
 * may turn a gesture into a key string, so that HandleKey treats clicks on the scroll bar like
 * typed keys. Items map to rows through offset_, which must agree with selection before Highlight
 * paints the bar. Gesture state lives in members because one press can span several polls.
 */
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
// RepeatDue compares with a strict greater-than, so a value of 1 spaces repeats at least two ticks
// apart.
constexpr uint32_t kRepeatTicks = 1;
constexpr uint32_t kFirstRepeatExtra = 4;

// Cuts or pads to exactly width characters, so that printing over a longer old text leaves no
// remains; a negative width counts as 0.
std::string Fit(const std::string& s, int width) {
  std::string out = s.substr(0, static_cast<size_t>(std::max(0, width)));
  out.resize(static_cast<size_t>(std::max(0, width)), ' ');
  return out;
}

}  // namespace

// An index outside 1 to n_ is answered with false before separator_ is read, so callers may ask
// about it freely.
bool PickList::IsSeparator(int item) const {
  return item >= 1 && item <= n_ && separator_[static_cast<size_t>(item)];
}

// A right click made before the list opened (anywhere on the form) is not an answer to
// it; the driver would otherwise still count it at the first poll.
void PickList::ForgetRightPresses() {
  // Reading the count is what clears it; the values read are thrown away.
  int status = 0, count = 0, x = 0, y = 0;
  console_.mouse().ReadMousePresses(2, status, count, x, y);
}

// Undoes the confinement that StartPress sets, by allowing the whole screen again.
void PickList::FreeMouse() { console_.mouse().ConfineMouse(1, 1, kScreenRows, kScreenCols); }

void PickList::Run(std::vector<std::string>& items, int& selection, int width, int& lowest_row,
                   std::string& key, int& mode, const ColorScheme& colors) {
  frame_attr_ = static_cast<uint8_t>(colors.Attribute(2));
  item_attr_ = static_cast<uint8_t>(colors.Attribute(3));
  bar_attr_ = static_cast<uint8_t>(colors.Attribute(5));
  // Swaps the frame's foreground and background and drops the foreground's intensity bit: 0x31
  // gives 1 * 16 + 3 = 0x13.
  scroll_attr_ = static_cast<uint8_t>(((frame_attr_ & 7) * 16) + (frame_attr_ / 16));

  if (mode == kPickClose) {
    Close();
    return;
  }
  // A redraw or plain poll with no box open falls in here too and opens one. A box still open is
  // closed first, so that the new one saves the real screen and not the old box.
  if (mode == kPickModal || mode == kPickOpen || mode == kPickChosen || !open_) {
    const bool opening = !open_;
    if (open_) Close();
    Draw(items, selection, width, lowest_row);
    // An empty list counts as answered, with an empty key, so that a polling caller does not wait
    // for a box that never appeared.
    if (!open_) {  // nothing to show
      key.clear();
      if (mode != kPickModal) mode = kPickChosen;
      return;
    }
    if (opening) ForgetRightPresses();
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
  // On Enter or Esc the box stays on the screen; the caller takes it down with kPickClose. Calling
  // again with the returned kPickChosen would draw it anew.
  mode = Poll(selection, key) ? kPickChosen : kPickPoll;
  if (mode == kPickChosen) console_.screen().Cursor().visible = true;
}

void PickList::Draw(std::vector<std::string>& items, int& selection, int width, int& lowest_row) {
  Screen& screen = console_.screen();
  const int last_row = kScreenRows;
  // The caller's variable is corrected as well: 0 or anything past row 24 becomes 24, which leaves
  // row 25 for the shadow.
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
    // The second test recognises a line that an earlier Draw of the same width wrote into the
    // caller's list, so reopening keeps its separators.
    if (item == "-" || item == std::string(static_cast<size_t>(width_), static_cast<char>(kLine))) {
      separator_[static_cast<size_t>(i)] = true;
      item.assign(static_cast<size_t>(width_), static_cast<char>(kLine));
    }
  }
  items_ = items;
  items_.resize(static_cast<size_t>(n_) + 1);

  // Keep the box on the screen whatever the cursor and the caller passed.
  top_row_ = std::clamp(screen.Cursor().row, 1, last_row - 2);
  // Leaves room for the frame and the two shadow columns. With width 20 the left column is at most
  // 55, the right frame is then at 78 and the shadow ends at 80.
  left_col_ = std::clamp(screen.Cursor().col, 1, std::max(1, kScreenCols - width_ - 5));
  first_item_row_ = top_row_ + 1;
  last_item_row_ = first_item_row_ + n_ - 1;
  scrolling_ = false;
  // The bottom frame may not go below lowest_row. Top row 5, 30 items and lowest_row 24 give item
  // rows 6 to 23, 18 visible items and a scrolling list.
  if (lowest_row <= last_item_row_) {
    scrolling_ = true;
    last_item_row_ = std::max(first_item_row_, lowest_row - 1);
  }
  if (last_item_row_ + 2 > last_row) last_item_row_ = std::max(first_item_row_, last_row - 2);
  if (last_item_row_ - first_item_row_ + 1 < n_) scrolling_ = true;
  visible_items_ = last_item_row_ - first_item_row_ + 1;
  right_col_ = left_col_ + width_ + 3;

  if (selection < 1 || selection > n_) selection = 1;
  offset_ = 0;
  // Scrolls just far enough to put the selection on the last visible row: with 18 rows and
  // selection 20 the offset is 2 and items 3 to 20 show.
  if (visible_items_ + offset_ < selection) offset_ = selection - visible_items_;
  // Both rows belong to the previous box; left set, Highlight would repaint them inside the new
  // one.
  highlight_row_ = 0;
  thumb_row_ = 0;

  saved_top_ = top_row_;
  saved_left_ = left_col_;
  saved_bottom_ = std::min(last_row, last_item_row_ + 2);
  saved_right_ = std::min(kScreenCols, right_col_ + 2);
  saved_.assign(
      static_cast<size_t>((saved_bottom_ - saved_top_ + 1) * (saved_right_ - saved_left_ + 1)),
      ScreenCell{});
  // Must come before any painting below, and the block must include the shadow, since Close
  // restores exactly this rectangle.
  SaveBlock(console_, saved_top_, saved_left_, saved_bottom_, saved_right_, saved_);
  open_ = true;

  MouseDriver& mouse = console_.mouse();
  FreeMouse();
  mouse.HideMouse();
  const std::string rule(static_cast<size_t>(width_ + 2), static_cast<char>(0xCD));
  PrintAt(console_.screen(), "\xC9" + rule + "\xBB", top_row_, left_col_, frame_attr_);
  for (int row = first_item_row_; row <= last_item_row_; ++row) {
    const int i = ItemAtRow(row);
    PrintAt(console_.screen(), "\xBA ", row, left_col_, frame_attr_);
    // One column wider than the text, to fill the blank between the text and the right frame.
    PrintAt(console_.screen(), Fit(items_[static_cast<size_t>(i)], width_ + 1), row, left_col_ + 2,
            item_attr_);
    if (scrolling_) {
      const uint8_t ch = row == first_item_row_  ? kArrowUp
                         : row == last_item_row_ ? kArrowDown
                                                 : kTrack;
      PrintAt(console_.screen(), std::string(1, static_cast<char>(ch)), row, right_col_,
              scroll_attr_);
    } else {
      PrintAt(console_.screen(), "\xBA", row, right_col_, frame_attr_);
    }
  }
  PrintAt(console_.screen(), "\xC8" + rule + "\xBC", last_item_row_ + 1, left_col_, frame_attr_);
  if (right_col_ + 1 <= kScreenCols)
    PaintAttributes(console_, first_item_row_, right_col_ + 1, last_item_row_ + 1,
                    std::min(kScreenCols, right_col_ + 2), kShadow);
  if (last_item_row_ + 2 <= last_row)
    PaintAttributes(console_, last_item_row_ + 2, left_col_ + 2, last_item_row_ + 2,
                    std::min(kScreenCols, right_col_ + 2), kShadow);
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

// Moves the bar by repainting attributes alone, so the text must already be right for the current
// offset. The row is the inverse of ItemAtRow: first item row 6, offset 2 and selection 20 give
// row 23.
void PickList::Highlight(int selection) {
  Screen& screen = console_.screen();
  const int row = selection + first_item_row_ - offset_ - 1;
  if (highlight_row_ != 0 && highlight_row_ != row)
    PaintAttributes(console_, highlight_row_, left_col_ + 1, highlight_row_, left_col_ + width_ + 2,
                    item_attr_);
  if (row >= first_item_row_ && row <= last_item_row_) {
    PaintAttributes(console_, row, left_col_ + 1, row, left_col_ + width_ + 2, bar_attr_);
    highlight_row_ = row;
  } else {
    highlight_row_ = 0;
  }
  if (scrolling_ && n_ > 1) {
    // Spreads the selection over the rows between the arrows. With item rows 6 to 23 and 30 items,
    // item 1 gives row 7, item 15 gives 7 + 225 / 29 = 14 and item 30 gives row 22. With fewer
    // than three visible rows nothing lies between the arrows, and the test below paints no thumb.
    const int thumb = first_item_row_ + 1 + ((visible_items_ - 3) * selection) / (n_ - 1);
    if (thumb != thumb_row_ && thumb > first_item_row_ && thumb < last_item_row_) {
      if (thumb_row_ != 0)
        PrintAt(console_.screen(), std::string(1, static_cast<char>(kTrack)), thumb_row_,
                right_col_, scroll_attr_);
      PrintAt(console_.screen(), std::string(1, static_cast<char>(kThumb)), thumb, right_col_,
              frame_attr_);
      thumb_row_ = thumb;
    }
  }
  screen.SetCursor(std::clamp(row, first_item_row_, last_item_row_), left_col_ + 2);
}

// Scrolls by the least amount that brings the selection into view; the final clamp keeps blank
// rows from showing after the last item.
void PickList::NormaliseOffset(int selection) {
  if (selection <= offset_) offset_ = selection - 1;
  if (visible_items_ + offset_ < selection) offset_ = selection - visible_items_;
  offset_ = std::clamp(offset_, 0, std::max(0, n_ - visible_items_));
}

void PickList::Redraw(int selection) {
  NormaliseOffset(selection);
  for (int row = first_item_row_; row <= last_item_row_; ++row) {
    const int i = ItemAtRow(row);
    const std::string text = i >= 1 && i <= n_ ? items_[static_cast<size_t>(i)] : std::string();
    // The attributes stay as they are, so the bar remains on its old row until Highlight moves it.
    PrintAt(console_.screen(), Fit(text, width_), row, left_col_ + 2, kKeepAttribute);
  }
  Highlight(selection);
}

bool PickList::Poll(int& selection, std::string& key) {
  key = console_.PollKey();
  press_left_to_caller_ = false;
  repeat_pending_ = false;
  // May replace the key just read with one of its own, which is then handled below as if typed.
  if (console_.mouse().Present()) Mouse(selection, key);
  // Only a held arrow (or a drag past the box) moves on by itself; the next poll then
  // wakes when its repeat is due, and a button held anywhere else wakes nobody.
  if (repeat_pending_) {
    // The extra 1 matches the strict comparison in RepeatDue: after a repeat at tick 100 the next
    // is due at 102.
    console_.WakeBy(console_.clock().TimeOfTick(last_repeat_ + kRepeatTicks + 1));
  }
  // The selection is not put back on Esc, so the caller has to look at key before using it.
  if (const KeyCode code = KeyCodeOf(key); code == kEnter || code == kEsc) {
    FreeMouse();
    return true;
  }
  HandleKey(selection, key);
  // Needed even when no key was handled, because picking with the pointer changes the selection
  // without painting.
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
      // Starts after the selection and wraps, so typing a letter again walks through the items
      // that share it. With 5 items and selection 4 the order is 5, 1, 2, 3, 4.
      const int i = (selection - 1 + step) % n_ + 1;
      if (IsSeparator(i)) continue;
      const std::string& text = items_[static_cast<size_t>(i)];
      int letter = text.empty() ? -1 : static_cast<uint8_t>(text[0]);
      // An item that starts with a bracket is matched by its third character, so "[ Open ]"
      // answers to O; a shorter one has no letter.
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
        // If separators reach up to the first item, the selection stays where it was.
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
        offset_ = offset_ - visible_items_ > 0 ? offset_ - visible_items_ : 0;
      } else {
        // The last page is a full one: with 10 visible rows and 25 items the offset goes 0, 10,
        // 15.
        offset_ =
            2 * visible_items_ + offset_ < n_ ? offset_ + visible_items_ : n_ - visible_items_;
        offset_ = std::max(0, offset_);
      }
      // The bar keeps its screen row while the items move under it, so the new selection is
      // whatever item now lies there.
      const int row = highlight_row_ != 0 ? highlight_row_ : first_item_row_;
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
      offset_ = std::max(0, n_ - visible_items_);
      Redraw(selection);
      break;
    default:
      break;
  }
}

// The mouse steps of one poll, in the order they are tried; the first that applies ends
// the poll's mouse handling, except that 9 always runs.
void PickList::Mouse(int& selection, std::string& key) {
  MouseDriver& mouse = console_.mouse();
  std::string state(static_cast<size_t>(mouse.MouseStateSize()), '\0');
  // Taken before ReadPointer, which uses up the press counts; HandPressBack needs the state from
  // before that.
  mouse.SaveMouseState(state);
  const MouseReading m = ReadPointer();
  // 1. The right button ends the list like Esc.
  if (m.right) {
    key = KeyString(kEsc);
    return;
  }
  if (m.new_press && !InPressArea(m)) {
    HandPressBack(state, m);  // 2.
    return;
  }
  if (m.new_press) StartPress(m);  // 3.
  if (press_inside_) FollowPress(selection, key, m);
  RememberPointerCell(m);  // 9.
}

PickList::MouseReading PickList::ReadPointer() {
  MouseDriver& mouse = console_.mouse();
  MouseReading m;
  int count = 0;
  mouse.ReadMousePresses(1, m.buttons, count, m.x, m.y);
  // The press handed back at the last poll may still be in the driver; at the same position it is
  // not taken as new. The mark lasts for one poll.
  if (count > 0 && ignore_press_ && m.x == ignore_x_ && m.y == ignore_y_) count = 0;
  ignore_press_ = false;
  // Without a new press the position is where the pointer is now, which dragging and releasing
  // depend on.
  if (count == 0) mouse.ReadMouse(m.x, m.y, m.buttons);
  int right_status = 0, right_count = 0, rx = 0, ry = 0;
  mouse.ReadMousePresses(2, right_status, right_count, rx, ry);
  // The driver counts 8 units to a cell from 0, so x of 0 to 7 is column 1 and 639 is column 80.
  m.row = m.y / 8 + 1;
  m.col = m.x / 8 + 1;
  m.new_press = count > 0;
  // The count also catches a right click that was pressed and released between two polls.
  m.right = (m.buttons & 2) != 0 || right_count > 0;
  m.now = console_.clock().TickCount();
  return m;
}

int PickList::PressAreaRight() const { return scrolling_ ? right_col_ : right_col_ - 1; }

bool PickList::InPressArea(const MouseReading& m) const {
  // Takes in the top and bottom frame rows but not the left frame; the right column belongs to it
  // when it carries the scroll bar.
  return m.row >= first_item_row_ - 1 && m.row <= last_item_row_ + 1 && m.col >= left_col_ + 1 &&
         m.col <= PressAreaRight();
}

bool PickList::OnItemText(const MouseReading& m) const {
  return m.row >= first_item_row_ && m.row <= last_item_row_ && m.col > left_col_ &&
         m.col < right_col_;
}

// 2. A press outside the box: the caller reads it from the driver as if we had not.
void PickList::HandPressBack(const std::string& state, const MouseReading& m) {
  console_.mouse().RestoreMouseState(state);
  ignore_press_ = true;
  ignore_x_ = m.x;
  ignore_y_ = m.y;
  press_left_to_caller_ = true;
  press_inside_ = false;
  have_cell_ = false;
}

// 3. A press inside: the pointer stays in the box until the button is released, and on
// the thumb in the scroll bar while it is dragged.
void PickList::StartPress(const MouseReading& m) {
  MouseDriver& mouse = console_.mouse();
  // The frame rows above and below the items stay reachable, because FollowPress reads a pointer
  // there as a drag past the box.
  mouse.ConfineMouse(first_item_row_ - 1, left_col_ + 1, last_item_row_ + 1, PressAreaRight());
  press_inside_ = true;
  on_bar_ = dragging_ = false;
  if (scrolling_ && m.col == right_col_ && m.row > first_item_row_ && m.row < last_item_row_) {
    on_bar_ = true;
    if (m.row == thumb_row_) {
      dragging_ = true;
      mouse.ConfineMouse(first_item_row_ + 1, right_col_, last_item_row_ - 1, right_col_);
    }
  }
}

void PickList::FollowPress(int& selection, std::string& key, const MouseReading& m) {
  const bool on_arrow =
      scrolling_ && m.col == right_col_ && (m.row == first_item_row_ || m.row == last_item_row_);
  // Tested first, so a press that began on the bar stays a bar gesture until the button is up.
  if (on_bar_) {
    ScrollBar(selection, key, m);
  } else if ((m.buttons & 3) != 0 && on_arrow) {
    repeat_pending_ = true;
    RepeatArrow(selection, key, m);
  } else if (m.buttons == 1 && scrolling_ && (m.row < first_item_row_ || m.row > last_item_row_)) {
    // 6. Dragging past the top or the bottom scrolls at the arrows' pace.
    repeat_pending_ = true;
    // Produces a cursor key and leaves the move itself, with its separator skipping and scrolling,
    // to HandleKey.
    if (RepeatDue(m)) {
      key = KeyString(m.row < first_item_row_ ? kUp : kDown);
      Repeated(m);
    }
  } else if (m.held()) {
    // 7. The bar follows the pointer.
    if (!have_cell_ || m.row != prev_row_ || m.col != prev_col_ || m.new_press)
      PickUnderPointer(selection, m);
  } else {
    Release(selection, key, m);
  }
}

// 4. The scroll bar: a click pages towards the release row, a drag moves the thumb.
void PickList::ScrollBar(int& selection, std::string& key, const MouseReading& m) {
  if (!m.held()) {
    if (!dragging_) {
      if (thumb_row_ != 0 && thumb_row_ < m.row)
        key = KeyString(kPgDn);
      else if (thumb_row_ > m.row)
        key = KeyString(kPgUp);
    }
    on_bar_ = dragging_ = false;
    press_inside_ = false;
    FreeMouse();
  } else if (dragging_ && (!have_cell_ || m.row != prev_row_) && visible_items_ > 3) {
    const int row = std::clamp(m.row, first_item_row_ + 1, last_item_row_ - 1);
    // Reverses the thumb formula in Highlight: with item rows 6 to 23 and 30 items, row 14 gives
    // 29 * 7 / 15 + 1 = 14, and item 14 puts the thumb back on row 14. The test for more than 3
    // visible items keeps the divisor above zero.
    selection = ((n_ - 1) * (row - first_item_row_ - 1)) / (visible_items_ - 3) + 1;
    selection = std::clamp(selection, 1, n_);
    while (selection < n_ && IsSeparator(selection)) ++selection;
    // Puts the selected item at the top of the window unless that would run past the end: item 14
    // of 30 asks for offset 13, but 18 visible rows hold it at 12.
    offset_ = selection - 1;
    if (offset_ + visible_items_ > n_) offset_ = std::max(0, n_ - visible_items_);
    Redraw(selection);
  }
}

// 5. The arrows repeat while held; the first repeat waits a little longer.
void PickList::RepeatArrow(int& selection, std::string& key, const MouseReading& m) {
  if (!RepeatDue(m)) return;
  if (m.row == first_item_row_) {
    // Jumps to the second visible item so that the Up key lands on the first; further repeats then
    // scroll. With offset 5, selection 12 becomes 7 and the key makes it 6. The down arrow mirrors
    // this at the bottom.
    if (offset_ + 1 < selection) selection = offset_ + 2;
    key = KeyString(kUp);
  } else {
    if (selection < visible_items_ + offset_ - 1) selection = visible_items_ + offset_ - 1;
    key = KeyString(kDown);
  }
  Repeated(m);
}

bool PickList::RepeatDue(const MouseReading& m) const {
  return m.now > last_repeat_ + kRepeatTicks || m.new_press;
}

void PickList::Repeated(const MouseReading& m) {
  // A new press stamps a time in the future to lengthen the first wait: pressed at tick 100 it
  // stores 104, so the next repeat comes at 106 and later ones two ticks apart.
  last_repeat_ = m.new_press ? m.now + kFirstRepeatExtra : m.now;
}

void PickList::PickUnderPointer(int& selection, const MouseReading& m) const {
  // Over a separator or off the text the selection stays as it was.
  if (!OnItemText(m)) return;
  const int item = ItemAtRow(m.row);
  if (item >= 1 && item <= n_ && !IsSeparator(item)) selection = item;
}

// 8. Released: a press and release that came together still choose the item, and a
// second release on the same item soon after the first chooses it like Enter.
void PickList::Release(int& selection, std::string& key, const MouseReading& m) {
  // The button was already up when this press was first seen, so the held branch of FollowPress
  // never ran for it.
  if (m.new_press) PickUnderPointer(selection, m);
  if (OnItemText(m)) {
    if (have_release_ && m.now - last_release_ < kDoubleClickTicks &&
        !IsSeparator(release_selection_) && release_selection_ >= 1 && release_selection_ <= n_) {
      // Takes the item recorded at the first release, which is checked again above before it is
      // used as an index. Clearing the mark afterwards makes a third release start a new pair.
      selection = release_selection_;
      key = KeyString(kEnter);
      have_release_ = false;
    } else {
      have_release_ = true;
      last_release_ = m.now;
      release_selection_ = selection;
    }
  }
  press_inside_ = false;
  FreeMouse();
}

// 9. The pointer cell of this poll, kept while a button is held.
void PickList::RememberPointerCell(const MouseReading& m) {
  // Without a stored cell the next held poll counts as moved, so a new gesture is not compared
  // with an old position.
  have_cell_ = (m.buttons & 7) != 0;
  if (have_cell_) {
    prev_row_ = m.row;
    prev_col_ = m.col;
  }
}

}  // namespace morvale
