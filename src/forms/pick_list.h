// The pick-list (module VERTMENU): a framed list of choices with a drop shadow, opened at
// the cursor, that the user walks with the cursor keys, first letters or the mouse.
//
// One PickList object holds the one open box: its geometry, window offset, highlight,
// thumb, the screen block it covers and the mouse gesture state. It runs modally
// (mode 0: until Enter or Esc, then the screen is put back) or one poll per call
// (modes 1-4, see PickMode), so that the form editor can keep its own loop running.
//
// Contract (the caller keeps the arguments consistent; nothing is reported):
//  - items[0] is unused; N is the highest index whose text is not empty. An item that is
//    exactly "-" is a separator: drawn as a line of width x 196 (the list entry is
//    replaced by that line) and never highlighted.
//  - N >= 1, the first and last items are not separators, the box fits on the screen
//    (cursor column + width + 5 <= 80), a scrolling list shows at least 3 rows, and
//    modes 2, 3 and 5 are used only while a box drawn by mode 1 is open.
//  - key receives the key string of the last key read or produced by the mouse.
//  - A left press outside the box is left in the mouse driver for the caller (see
//    PressLeftToCaller); the list does nothing else with it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/attributes.h"
#include "console/console.h"
#include "console/screen.h"

namespace morvale {

// Modes on entry: 0 modal; 1 draw and poll once; 2 redraw items and poll once; 3 poll
// once; 4 like 1; 5 close (put the covered block back). On return: 0 (modal), 3 (still
// open), 4 (Enter or Esc was read; the box is still shown) or 5 (closed).
enum PickMode : int {
  kPickModal = 0,
  kPickOpen = 1,
  kPickRedraw = 2,
  kPickPoll = 3,
  kPickChosen = 4,
  kPickClose = 5,
};

class PickList {
 public:
  explicit PickList(Console& console) : console_(console) {}

  void Run(std::vector<std::string>& items, int& selection, int width, int& lowest_row,
           std::string& key, int& mode, const ColorScheme& colors);

  bool IsOpen() const { return open_; }
  // Forgets an open box without restoring (the screen under it was repainted).
  void Forget() {
    open_ = false;
    saved_.clear();
    press_inside_ = on_bar_ = dragging_ = false;
  }
  // True after a poll that saw a new left press outside the box; the press is still in
  // the mouse driver for the caller to read. Cleared by the next poll.
  bool PressLeftToCaller() const { return press_left_to_caller_; }

  // Geometry of the open box, for tests and callers that place things beside it.
  int TopRow() const { return top_row_; }
  int LeftColumn() const { return left_col_; }
  int RightColumn() const { return right_col_; }
  int BottomItemRow() const { return last_item_row_; }
  int Offset() const { return offset_; }
  bool Scrolling() const { return scrolling_; }

 private:
  void Draw(std::vector<std::string>& items, int& selection, int width, int& lowest_row);
  void Close();
  // One poll: read a key (and the mouse), act on it. Returns true on Enter or Esc.
  bool Poll(int& selection, std::string& key);

  // The mouse in one poll (pick_list.cc numbers its steps).
  struct MouseReading {
    int x = 0, y = 0;        // where the new press was, else where the pointer is
    int row = 1, col = 1;    // the same as a cell
    int buttons = 0;         // held now: bit 0 left, bit 1 right, bit 2 middle
    bool new_press = false;  // a left press since the last poll, not one handed back
    bool right = false;      // the right button pressed or held
    uint32_t now = 0;        // timer ticks
    bool held() const { return (buttons & 1) != 0; }
  };
  void Mouse(int& selection, std::string& key);
  MouseReading ReadPointer();
  int PressAreaRight() const;
  bool InPressArea(const MouseReading& m) const;
  bool OnItemText(const MouseReading& m) const;
  void HandPressBack(const std::string& state, const MouseReading& m);
  void StartPress(const MouseReading& m);
  void FollowPress(int& selection, std::string& key, const MouseReading& m);
  void ScrollBar(int& selection, std::string& key, const MouseReading& m);
  void RepeatArrow(int& selection, std::string& key, const MouseReading& m);
  bool RepeatDue(const MouseReading& m) const;
  void Repeated(const MouseReading& m);
  void PickUnderPointer(int& selection, const MouseReading& m) const;
  void Release(int& selection, std::string& key, const MouseReading& m);
  void RememberPointerCell(const MouseReading& m);

  void HandleKey(int& selection, const std::string& key);
  void Highlight(int selection);
  void Redraw(int selection);
  void NormaliseOffset(int selection);
  bool IsSeparator(int item) const;
  int ItemAtRow(int row) const { return offset_ + row - first_item_row_ + 1; }
  void FreeMouse();
  void ForgetRightPresses();

  Console& console_;
  uint8_t frame_attr_ = 0x31, item_attr_ = 0x30, bar_attr_ = 0x40, scroll_attr_ = 0x13;

  bool open_ = false;
  std::vector<std::string> items_;  // 1-based copy of the shown texts
  std::vector<bool> separator_;
  int n_ = 0, width_ = 0;
  // The box: the frame's top row and its left and right columns (the right one carries the
  // scroll bar), the rows of the items shown and how many of them there are.
  int top_row_ = 0, left_col_ = 0, right_col_ = 0;
  int first_item_row_ = 0, last_item_row_ = 0, visible_items_ = 0;
  bool scrolling_ = false;
  int offset_ = 0;
  int highlight_row_ = 0;  // 0: none painted
  int thumb_row_ = 0;      // 0: none shown
  std::vector<ScreenCell> saved_;
  int saved_top_ = 0, saved_left_ = 0, saved_bottom_ = 0, saved_right_ = 0;

  // Mouse gesture state.
  bool press_left_to_caller_ = false;
  bool ignore_press_ = false;
  int ignore_x_ = 0, ignore_y_ = 0;
  bool press_inside_ = false;
  bool on_bar_ = false;
  bool dragging_ = false;
  uint32_t last_repeat_ = 0;
  bool repeat_pending_ = false;  // the last poll saw a held arrow or a drag past the box
  bool have_release_ = false;
  uint32_t last_release_ = 0;
  int release_selection_ = 0;
  bool have_cell_ = false;
  int prev_row_ = 0, prev_col_ = 0;
};

}  // namespace morvale
