#include "forms/message_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/clock.h"
#include "console/console.h"
#include "forms/form_session.h"
#include "forms/form_state.h"
#include "support/console_fixture.h"
#include "support/virtual_terminal.h"

namespace morvale {
namespace {

// A message box over the painted loan entry form, so that what it covers is not blank.
class MessageBoxOverLoanFormTest : public ConsoleFixture {
 protected:
  void PaintLoanForm() { session.LoadForm(1, console_, 0, state); }
  const Screen& S() const { return console_.screen(); }
  std::string At(int row, int col, int n) const {
    return S().RowBytes(row).substr(static_cast<size_t>(col - 1), static_cast<size_t>(n));
  }

  FormSession session;
  FormState state;
  MessageBoxWindow box{console_};
};

TEST_F(MessageBoxOverLoanFormTest, Geometry) {
  struct Case {
    int cursor_row;
    std::string text;
    int top, left, width;  // frame rows top..top+lines+1, columns left..left+width-1
    int lines;
  };
  const Case cases[] = {
      {5, "x", 6, 39, 3, 1},
      {5, "abcd", 6, 37, 6, 1},
      {21, "x", 22, 39, 3, 1},          // bottom 24: still below
      {22, "x", 18, 39, 3, 1},          // bottom would be 25: above the cursor
      {24, "one line", 20, 35, 10, 1},  // on the last row: above it, top = 25 - 1 - 4
      {21, "a\rb", 16, 39, 3, 2},
      {1, "1\r2\r3\r4", 2, 39, 3, 4},
      {1, "1\r2\r3\r4\r5", 2, 39, 3, 4},  // four lines at most
      {5, std::string(64, 'w'), 6, 7, 66, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    PaintLoanForm();
    console_.screen().SetCursor(c.cursor_row, 10);
    const Screen before = S();
    box.Show(c.text);
    const int bottom = c.top + c.lines + 1;
    const int right = c.left + c.width - 1;
    EXPECT_EQ(At(c.top, c.left, 1), "\xDA");
    EXPECT_EQ(At(c.top, right, 1), "\xBF");
    EXPECT_EQ(At(bottom, c.left, 1), "\xC0");
    EXPECT_EQ(At(bottom, right, 1), "\xD9");
    EXPECT_EQ(At(c.top, c.left + 1, c.width - 2),
              std::string(static_cast<size_t>(c.width - 2), '\xC4'));
    EXPECT_EQ(At(c.top + 1, c.left, 1), "\xB3");
    const std::string first_line = c.text.substr(0, c.text.find('\r'));
    EXPECT_EQ(At(c.top + 1, c.left + 1, static_cast<int>(first_line.size())), first_line);
    // Shadow on the two columns right of the frame and the row below it.
    for (int r = c.top + 1; r <= bottom; ++r) {
      EXPECT_EQ(S().At(r, right + 1).attr, 0x08) << r;
      EXPECT_EQ(S().At(r, right + 2).attr, 0x08) << r;
      EXPECT_EQ(S().At(r, right + 1).ch, before.At(r, right + 1).ch);
    }
    EXPECT_EQ(S().At(c.top, right + 1), before.At(c.top, right + 1));
    EXPECT_EQ(S().At(bottom + 1, c.left + 1), before.At(bottom + 1, c.left + 1));
    EXPECT_EQ(S().At(bottom + 1, c.left + 2).attr, 0x08);
    EXPECT_EQ(S().At(bottom + 1, right + 2).attr, 0x08);
    EXPECT_EQ(S().At(bottom + 1, right + 3), before.At(bottom + 1, right + 3));
    box.Show("");
    EXPECT_EQ(S(), before);
  }
}

TEST_F(MessageBoxOverLoanFormTest, LinesArePaddedToTheLongest) {
  PaintLoanForm();
  console_.screen().SetCursor(5, 10);
  box.Show("ab\rcdef");
  // width 6, left 37: text from column 38
  EXPECT_EQ(At(7, 37, 6),
            "\xB3"
            "ab  \xB3");
  EXPECT_EQ(At(8, 37, 6),
            "\xB3"
            "cdef\xB3");
  EXPECT_EQ(S().At(7, 40).attr, 0x30);
  EXPECT_EQ(S().At(7, 37).attr, 0x31);
}

TEST_F(MessageBoxOverLoanFormTest, ABoxReplacedByAnotherStillRestoresTheFirstScreen) {
  PaintLoanForm();
  console_.screen().SetCursor(5, 10);
  const Screen before = S();
  box.Show("first");
  box.Show("a second message that is much wider than the first one");
  box.Show("");
  EXPECT_EQ(S(), before);
  box.Show("");  // nothing shown: nothing changes
  EXPECT_EQ(S(), before);
}

// At a carriage return, else at the last space that keeps a line within 64 characters,
// else after 64 characters; four lines at most.
TEST(MessageBreakTest, Lines) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  const std::string w60(60, 'w');
  std::string space_at_60(65, 'x');
  space_at_60[59] = ' ';
  const Case cases[] = {
      {"abc", {"abc"}},
      {"ab cd", {"ab cd"}},
      {w60 + " abc defgh", {w60 + " abc", "defgh"}},  // 70 characters: the space at 65
      {w60 + "abcd efgh", {w60 + "abcd", "efgh"}},
      {space_at_60, {std::string(59, 'x'), std::string(5, 'x')}},
      {std::string(70, 'y'), {std::string(64, 'y'), std::string(6, 'y')}},
      {"ab\rcd", {"ab", "cd"}},
      {"one\r\rthree", {"one", "", "three"}},
      {"1\r2\r3\r4\r5\r6", {"1", "2", "3", "4"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MessageBoxWindow::BreakLines(c.text), c.lines) << c.text;
  }
}

}  // namespace
}  // namespace morvale
