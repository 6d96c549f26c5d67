/*
 * Breaks a message into a few short lines and pops them up in a framed, shadowed box near the
 * cursor row. Show first puts back what the previous box covered, then breaks the text, works out
 * the rectangle, saves the block there and draws over it. The saved block and its four edges must
 * stay untouched until the next Show, which uses them to undo the box.
 */
#include "forms/message_box.h"

#include <algorithm>

#include "console/primitives.h"

namespace morvale {

std::vector<std::string> MessageBoxWindow::BreakLines(const std::string& text) {
  std::vector<std::string> lines;
  const int len = static_cast<int>(text.size());
  const int w = std::min(len, kMaxWidth);
  if (w == 0) return lines;
  // Positions are 1-based as in the layout rules; at(p) is the character at p.
  const auto at = [&](int p) { return text[static_cast<size_t>(p - 1)]; };
  int p = 1;
  while (p <= len && static_cast<int>(lines.size()) < kMaxLines) {
    int e = p + w;
    int next = -1;
    for (int q = p; q < e && q <= len; ++q) {
      if (at(q) == '\r') {
        e = q;
        next = q + 1;
        break;
      }
    }
    if (next < 0) {
      // Searching back starts at e, one past a full line, so a space there still allows w
      // characters. With 70 characters and the last usable space at 60, the lines are 1-59 and
      // 61-70.
      if (len - p + 1 > w) {
        int s = e;
        while (s > p && at(s) != ' ') --s;
        if (at(s) == ' ' && s > p) {
          e = s;
          next = s + 1;
        } else {
          // No space to break at: cut the word rather than lose a character.
          next = e;
        }
      } else {
        e = len + 1;
        next = e;
      }
    }
    lines.push_back(text.substr(static_cast<size_t>(p - 1), static_cast<size_t>(e - p)));
    if (e > len) break;
    p = next;
  }
  return lines;
}

void MessageBoxWindow::Show(const std::string& text) {
  if (shown_) {
    RestoreBlock(console_, top_, left_, bottom_, right_, saved_);
    shown_ = false;
  }
  if (text.empty()) return;
  std::vector<std::string> lines = BreakLines(text);
  if (lines.empty()) return;
  const int count = static_cast<int>(lines.size());
  size_t longest = 1;
  for (const std::string& l : lines) longest = std::max(longest, l.size());

  const int frame = mono_ ? 0x70 : 0x31;
  const int body = mono_ ? 0x70 : 0x30;
  Screen& screen = console_.screen();
  int top = screen.Cursor().row + 1;
  int bottom = top + count + 1;
  if (bottom >= kScreenRows) {
    // Above the cursor, bottom becomes the cursor row minus 2 and the shadow takes the next row,
    // so the cursor row stays uncovered.
    top = top - count - 4;
    bottom = top + count + 1;
  }
  // Keep the box and its shadow row on the screen whatever the cursor row.
  if (top < 1) {
    top = 1;
    bottom = top + count + 1;
  }
  const int width = static_cast<int>(longest) + 2;
  const int left = 40 - width / 2;
  const int right = left + width - 1;

  top_ = top;
  left_ = left;
  bottom_ = std::min(kScreenRows, bottom + 1);
  right_ = std::min(kScreenCols, right + 2);
  // The block includes the shadow and must be read before anything is drawn.
  saved_ = SaveBlock(console_, top_, left_, bottom_, right_);
  shown_ = true;

  MouseDriver& mouse = console_.mouse();
  mouse.HideMouse();
  DrawBox(screen, top, left, bottom, right, kBoxSingle, frame);
  for (std::string& l : lines) l.resize(longest, ' ');
  // Printing starts from the cursor, so the form's own cursor is kept and put back.
  const CursorState cursor = screen.Cursor();
  screen.SetCursor(top + 1, left + 1);
  PrintColumn(screen, lines, count, 1, static_cast<int>(longest), body, 0);
  screen.Cursor() = cursor;
  mouse.ShowMouse();
  PaintAttributes(console_, top + 1, right + 1, bottom, std::min(kScreenCols, right + 2), 0x08);
  if (bottom + 1 <= kScreenRows)
    PaintAttributes(console_, bottom + 1, left + 2, bottom + 1, std::min(kScreenCols, right + 2),
                    0x08);
}

}  // namespace morvale
