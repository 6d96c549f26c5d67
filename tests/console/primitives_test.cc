/*
 * Tests the drawing primitives on a fake clock and a virtual terminal, so no real screen or
 * waiting is involved. Most tests draw into the console's screen and then read single cells or row
 * texts back; the block and scroll tests first fill the screen with a known pattern and keep a
 * copy to compare with. Rows and columns count from 1 and both corners of a block belong to it,
 * which the expected sizes and positions depend on.
 */
#include "console/primitives.h"

#include <gtest/gtest.h>

#include "console/cp437.h"
#include "support/console_fixture.h"
#include "support/virtual_terminal.h"

namespace morvale {
namespace {

class PrimitivesTest : public ConsoleFixture {
 protected:
  PrimitivesTest() : ConsoleFixture(DisplayInfo{.colors = 16, .mouse = true}) {}
  // A screen whose every cell differs: letters by column, attributes by row and column.
  void Fill() {
    // The attribute runs from 8 at (1, 1) to 25 * 7 + 80 = 255 at (25, 80), so it fits a byte
    // without wrapping. Two cells with equal attributes are a multiple of 7 columns apart, and
    // equal letters need a multiple of 26; both together need 182, more than a row has. A cell
    // copied from the wrong place is therefore noticed.
    for (int r = 1; r <= kScreenRows; ++r) {
      for (int c = 1; c <= kScreenCols; ++c) {
        screen().At(r, c) =
            ScreenCell{static_cast<uint8_t>('A' + (c - 1) % 26), static_cast<uint8_t>(r * 7 + c)};
      }
    }
  }
  Screen& screen() { return console_.screen(); }
  // The column counts from 1, but the length counts bytes of the row's UTF-8 text, so this suits
  // rows of plain ASCII. Box characters take three bytes each.
  std::string Row(int r, int from, int len) { return screen().RowText(r).substr(from - 1, len); }
};

TEST_F(PrimitivesTest, SaveThenRestoreLeavesTheScreenUnchanged) {
  Fill();
  const Screen before = screen();
  std::vector<ScreenCell> saved = SaveBlock(console_, 3, 10, 7, 30);
  // Rows 3 to 7 and columns 10 to 30, both ends included, make 5 by 21 cells. They are stored row
  // by row, so index 21 is the first cell of row 4.
  ASSERT_EQ(saved.size(), 5u * 21u);
  EXPECT_EQ(saved[0], before.At(3, 10));
  EXPECT_EQ(saved[21], before.At(4, 10));
  // Spoils the block in two ways, by colour and by characters, so that the restore has to bring
  // back both parts of a cell.
  PaintAttributes(console_, 1, 1, 25, 80, 0x4E);
  DrawBox(screen(), 2, 5, 9, 40, kBoxDouble, 0x1F);
  RestoreBlock(console_, 3, 10, 7, 30, saved);
  for (int r = 3; r <= 7; ++r) {
    for (int c = 10; c <= 30; ++c) ASSERT_EQ(screen().At(r, c), before.At(r, c)) << r << "," << c;
  }
  // Row 8 lies below the block and inside the box, whose interior is not drawn, so it must keep
  // the painted colour.
  EXPECT_EQ(screen().At(8, 10).attr, 0x4E);
}

TEST_F(PrimitivesTest, RestoreBlockFromReadsRowsOfAWiderBuffer) {
  Fill();
  std::vector<ScreenCell> whole(kScreenRows * kScreenCols);
  SaveBlock(screen(), 1, 1, 25, 80, whole);
  const Screen before = screen();
  screen().Clear();
  // The cell of (4, 11) in a screen-shaped buffer lands on (2, 3).
  RestoreBlockFrom(console_, 2, 3, 3, 5, kScreenCols,
                   std::span<const ScreenCell>(whole).subspan(3 * 80 + 10));
  EXPECT_EQ(screen().At(2, 3), before.At(4, 11));
  EXPECT_EQ(screen().At(2, 5), before.At(4, 13));
  // The next row is found a full screen width further on: index 250 is (4, 11), and 250 + 80 is
  // (5, 11). Stepping by the block's own width of 3 would read the wrong cells.
  EXPECT_EQ(screen().At(3, 3), before.At(5, 11));
  EXPECT_EQ(screen().At(3, 6).ch, ' ');
}

TEST_F(PrimitivesTest, BlockCopiesHideThePointerOnlyWhileTheyWork) {
  console_.mouse().SetInstalled(true);
  // The reset reports -1 when a mouse is there, which needs SetInstalled first.
  ASSERT_EQ(console_.mouse().ResetMouse(), -1);
  console_.mouse().ShowMouse();
  std::vector<ScreenCell> saved = SaveBlock(console_, 1, 1, 2, 2);
  RestoreBlock(console_, 1, 1, 2, 2, saved);
  PrintAtCursor(console_, "x", kKeepAttribute);
  // Checked after three calls, so one that hid the pointer and did not bring it back would fail
  // here.
  EXPECT_TRUE(console_.mouse().PointerShown());
}

TEST_F(PrimitivesTest, PrintAtCursorWrapsAndKeepsTheCursor) {
  screen().SetCursor(1, 78);
  PrintAtCursor(console_, "abcde", 0x1F);
  EXPECT_EQ(Row(1, 78, 3), "abc");
  EXPECT_EQ(Row(2, 1, 2), "de");
  EXPECT_EQ(screen().At(2, 2).attr, 0x1F);
  EXPECT_EQ(screen().Cursor().row, 1);
  EXPECT_EQ(screen().Cursor().col, 78);
  // The end of the screen drops the rest instead of writing outside it.
  PrintAt(screen(), "xyz", 25, 79, 0x70);
  EXPECT_EQ(Row(25, 79, 2), "xy");
  // The "z" that did not fit must not come round to the top of the screen either.
  EXPECT_EQ(screen().At(1, 1).ch, ' ');
}

TEST_F(PrimitivesTest, KeepAttributeChangesCharactersOnly) {
  PaintAttributes(screen(), 1, 1, 25, 80, 0x30);
  PrintAt(screen(), "hello", 5, 5, kKeepAttribute);
  // The plain number 255 must keep the attribute just as the named constant does.
  PrintAt(screen(), "x", 6, 5, 255);
  DrawBox(screen(), 10, 10, 12, 12, kBoxSingle, kKeepAttribute);
  // PrintColumn takes its position from the cursor, not from its arguments.
  screen().SetCursor(20, 1);
  PrintColumn(screen(), std::vector<std::string>{"abc"}, 1, 1, 3, kKeepAttribute);
  PaintAttributes(screen(), 1, 1, 25, 80, kKeepAttribute);
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) ASSERT_EQ(screen().At(r, c).attr, 0x30) << r << "," << c;
  }
  EXPECT_EQ(Row(5, 5, 5), "hello");
  EXPECT_EQ(Row(20, 1, 3), "abc");
}

TEST_F(PrimitivesTest, PrintColumnSlicesAndPadsEachElement) {
  const std::vector<std::string> items = {"apple", "ab", "", "grapefruit"};
  screen().SetCursor(3, 10);
  // Prints 4 rows of 4 characters, starting at the third character of each item. "apple" gives
  // "ple" and one blank, "ab" and "" are too short and give blanks, and "grapefruit" gives "apef".
  PrintColumn(screen(), items, 4, 3, 4, 0x31);
  EXPECT_EQ(Row(3, 9, 6), " ple  ");
  EXPECT_EQ(Row(4, 10, 4), "    ");
  EXPECT_EQ(Row(5, 10, 4), "    ");
  EXPECT_EQ(Row(6, 10, 5), "apef ");
  EXPECT_EQ(screen().At(4, 13).attr, 0x31);
  // Column 14 is the first one past the field and keeps the default attribute.
  EXPECT_EQ(screen().At(4, 14).attr, 0x07);
  EXPECT_EQ(screen().Cursor().row, 3);
  EXPECT_EQ(screen().Cursor().col, 10);
  // Rows past the end of the list are padded, not read out of bounds.
  screen().SetCursor(10, 1);
  PrintColumn(screen(), std::span(items).subspan(3), 2, 1, 3, 0x07);
  EXPECT_EQ(Row(10, 1, 3), "gra");
  EXPECT_EQ(Row(11, 1, 3), "   ");
}

TEST_F(PrimitivesTest, DrawBoxStyles) {
  struct Case {
    // Either one of the box constants or a character code; a character such as '*' is then used
    // for the sides and the corners alike.
    int style;
    const char* top;
    const char* middle;
    const char* bottom;
  } cases[] = {
      {kBoxSingle, "┌─┐", "│.│", "└─┘"},
      {kBoxDouble, "╔═╗", "║.║", "╚═╝"},
      {kBoxDoubleHorizontal, "╒═╕", "│.╡", "╘═╛"},
      {kBoxDoubleVertical, "╓─╖", "║.║", "╙─╜"},
      {'*', "***", "*.*", "***"},
  };
  for (const Case& c : cases) {
    Screen s;
    s.Put(2, 2, '.');
    s.Put(2, 3, Utf8ToCp437("╡")[0]);  // overwritten by the right-hand vertical
    DrawBox(s, 1, 1, 3, 3, c.style, 0x1E);
    std::string middle = c.middle;
    // The expected right side is the same single vertical as the left one, in place of the text in
    // the table.
    if (c.style == kBoxDoubleHorizontal) middle = "│.│";
    // The length is that of the expected text in bytes, 9 for three box characters and 3 for
    // "***".
    EXPECT_EQ(s.RowText(1).substr(0, std::string(c.top).size()), c.top) << c.style;
    EXPECT_EQ(s.RowText(2).substr(0, middle.size()), middle) << c.style;
    EXPECT_EQ(s.RowText(3).substr(0, std::string(c.bottom).size()), c.bottom) << c.style;
    EXPECT_EQ(s.At(2, 2).attr, 0x07) << "inside untouched";
    EXPECT_EQ(s.At(3, 3).attr, 0x1E);
  }
}

TEST_F(PrimitivesTest, ScrollsMoveCellsAndBlankWithTheOldAttributes) {
  Fill();
  const Screen before = screen();
  // Cells move with their attributes, while the row left free at the bottom becomes blanks in the
  // colours it had before.
  ScrollBlockUp(screen(), 1, 1, 3, 80, 1);
  EXPECT_EQ(screen().At(1, 5), before.At(2, 5));
  EXPECT_EQ(screen().At(2, 5), before.At(3, 5));
  EXPECT_EQ(screen().At(3, 5), (ScreenCell{' ', before.At(3, 5).attr}));
  EXPECT_EQ(screen().At(4, 5), before.At(4, 5));

  // Starting again from the filled screen keeps the expected cells independent of the scroll
  // before.
  screen() = before;
  ScrollBlockDown(screen(), 5, 10, 8, 20, 2);
  EXPECT_EQ(screen().At(8, 10), before.At(6, 10));
  EXPECT_EQ(screen().At(6, 10).ch, ' ');
  EXPECT_EQ(screen().At(6, 10).attr, before.At(6, 10).attr);
  EXPECT_EQ(screen().At(5, 21), before.At(5, 21));

  screen() = before;
  ScrollBlockLeft(screen(), 1, 1, 1, 10, 2);
  // Columns 1 to 10 hold A to J: two letters leave on the left and two blanks enter on the right.
  // The K in column 11 is outside the block and stays.
  EXPECT_EQ(Row(1, 1, 11), "CDEFGHIJ  K");
  EXPECT_EQ(screen().At(1, 10).attr, before.At(1, 10).attr);

  screen() = before;
  ScrollBlockRight(screen(), 1, 1, 1, 10, 3);
  EXPECT_EQ(Row(1, 1, 11), "   ABCDEFGK");

  screen() = before;
  // A count of zero or less must change nothing.
  ScrollBlockLeft(screen(), 1, 1, 2, 10, 0);
  ScrollBlockUp(screen(), 1, 1, 2, 10, -1);
  EXPECT_EQ(screen(), before);
  // A count larger than the block's two rows blanks the block and must not reach beyond it.
  ScrollBlockUp(screen(), 1, 1, 2, 10, 30);
  EXPECT_EQ(Row(1, 1, 11), "          K");
  EXPECT_EQ(screen().At(2, 1).attr, before.At(2, 1).attr);
}

TEST(SplitAttributeTest, ForegroundCarriesBlinkAsSixteen) {
  struct {
    int attr, fg, bg;
  } cases[] = {{0x1F, 15, 1}, {0x30, 0, 3}, {0x9E, 30, 1}, {0xFF, 31, 7}, {0x08, 8, 0}};
  // In 0x9E the low four bits give 14 and the top bit adds 16, which makes 30; the three bits
  // between give background 1.
  for (const auto& c : cases) {
    // No case expects -9, so an output that was left unset fails the comparison.
    int fg = -9, bg = -9;
    SplitAttribute(c.attr, fg, bg);
    EXPECT_EQ(fg, c.fg) << c.attr;
    EXPECT_EQ(bg, c.bg) << c.attr;
  }
}

TEST(TextHelpersTest, BlankAndTrimmedTexts) {
  EXPECT_EQ(IsBlank(""), -1);
  // The length is given because a string built from the bare literal would end at the NUL. A NUL
  // counts as blank here, and the answers are -1 for yes and 0 for no.
  EXPECT_EQ(IsBlank(std::string(" \0 ", 3)), -1);
  EXPECT_EQ(IsBlank("  .  "), 0);
  EXPECT_EQ(TrimRight(std::string("ab c \0 ", 7)), "ab c");
  EXPECT_EQ(TrimRight("   "), "");
}

TEST(TextHelpersTest, CapitalizeWordsOnlyAtWordStarts) {
  std::string s = "one two three";
  CapitalizeWords(s);
  EXPECT_EQ(s, "One Two Three");
  // A hyphen does not start a new word, and the double blank is kept.
  s = "well-known  fact";
  CapitalizeWords(s);
  EXPECT_EQ(s, "Well-known  Fact");
}

TEST_F(PrimitivesTest, AdapterFollowsTheTerminalAndIsKept) {
  EXPECT_EQ(QueryAdapter(console_), kVgaColor);
  EXPECT_EQ(QueryVideoState(console_).mode, 3);
  FakeClock clock;
  VirtualTerminal mono(clock, DisplayInfo{.colors = 0});
  Console console(mono, clock);
  EXPECT_EQ(QueryAdapter(console), kMonochromeAdapter);
  // Asking again must give the same adapter as the first query.
  EXPECT_EQ(QueryAdapter(console), kMonochromeAdapter);
  EXPECT_EQ(console.screen().LastScanLine(), 12);
  int mode, page, size, rows, cols;
  QueryVideoState(console, mode, page, size, rows, cols);
  // The monochrome terminal reports mode 7, where the colour one above reports 3.
  EXPECT_EQ(mode, 7);
  EXPECT_EQ(page, 0);
  EXPECT_EQ(rows, 25);
  EXPECT_EQ(cols, 80);
}

TEST_F(PrimitivesTest, WaitTicksPresentsAndLetsTicksPass) {
  screen().Put(1, 1, 'W', 0x1F);
  const uint32_t start = TickCount(console_);
  WaitTicks(console_, 2);
  EXPECT_EQ(TickCount(console_), start + 2);
  // Nothing reads a key here, so the wait itself has to present the drawing.
  EXPECT_EQ(vt_.Shown().At(1, 1).ch, 'W');
  const auto before = clock_.Now();
  WaitTicks(console_, 0);
  WaitTicks(console_, -3);
  EXPECT_EQ(clock_.Now(), before);
}

TEST_F(PrimitivesTest, DelaySleepsInUnitsOfOneAndAQuarterMilliseconds) {
  const uint32_t calibration = CalibrateDelay(console_);
  EXPECT_GT(calibration, 0u);
  // Read after the calibration, so that any time the calibration takes is not counted.
  const auto before = clock_.Now();
  Delay(console_, 9, calibration);
  // Nine units of 1.25 ms are 11.25 ms. The exact comparison is possible because the clock is a
  // fake one.
  EXPECT_EQ(clock_.Now() - before, std::chrono::microseconds(11250));
}

}  // namespace
}  // namespace morvale
