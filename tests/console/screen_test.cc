// The cell screen: 80x25 unless resized; text output wraps and scrolls at its own edges.
#include "console/screen.h"

#include <gtest/gtest.h>

#include <string>

namespace morvale {
namespace {

// Text() joins the 25 rows with one separator between neighbours and none after the last, hence 24
// extra characters.
TEST(ScreenTest, StartsAt80x25) {
  const Screen screen;
  EXPECT_EQ(screen.Size(), (ScreenSize{25, 80}));
  EXPECT_EQ(screen.RowText(25), std::string(80, ' '));
  EXPECT_EQ(screen.Text().size(), 25u * 80u + 24u);
}

TEST(ScreenTest, ResizeBlanksInTheCurrentColoursAndKeepsTheCursorInside) {
  Screen screen;
  screen.Put(1, 1, 'A', 0x1F);
  screen.SetCursor(25, 80);
  screen.SetColor(14, 1);
  screen.Resize({40, 120});
  EXPECT_EQ(screen.Size(), (ScreenSize{40, 120}));
  // The attribute is background times 16 plus foreground: SetColor(14, 1) gives 1 * 16 + 14 =
  // 0x1E. The 'A' at (1, 1) is gone because a change of size blanks the old cells too.
  EXPECT_EQ(screen.At(1, 1), (ScreenCell{' ', 0x1E}));
  EXPECT_EQ(screen.At(40, 120), (ScreenCell{' ', 0x1E}));
  EXPECT_EQ(screen.Cursor().row, 25);
  EXPECT_EQ(screen.Cursor().col, 80);
  screen.SetCursor(40, 120);
  EXPECT_EQ(screen.Cursor().row, 40);
  EXPECT_EQ(screen.Cursor().col, 120);

  // An empty ScreenSize stands for 25x80, and the cursor, left at (40, 120), is pulled back to the
  // new last cell.
  screen.Resize({});
  EXPECT_EQ(screen.Size(), (ScreenSize{25, 80}));
  EXPECT_EQ(screen.Cursor().row, 25);
  EXPECT_EQ(screen.Cursor().col, 80);
}

TEST(ScreenTest, ResizeToTheSameSizeKeepsTheCells) {
  Screen screen;
  screen.Put(3, 4, 'x', 0x70);
  screen.Resize({25, 80});
  EXPECT_EQ(screen.At(3, 4), (ScreenCell{'x', 0x70}));
}

TEST(ScreenTest, ResizeStaysWithinTheLimits) {
  Screen screen;
  screen.Resize({0, -5});
  EXPECT_EQ(screen.Size(), (ScreenSize{1, 1}));
  screen.Resize({kMaxScreenRows + 1, kMaxScreenCols + 1});
  EXPECT_EQ(screen.Size(), (ScreenSize{kMaxScreenRows, kMaxScreenCols}));
}

TEST(ScreenTest, WriteWrapsAndScrollsAtTheScreensOwnEdges) {
  Screen screen;
  screen.Resize({3, 100});
  screen.SetCursor(1, 99);
  // From column 99, a and b fill the row and c wraps to (2, 1). The scroll below later lifts that
  // c to (1, 1) and y from (3, 100) to (2, 100).
  screen.Write("abc");
  EXPECT_EQ(screen.At(1, 100).ch, 'b');
  EXPECT_EQ(screen.At(2, 1).ch, 'c');
  screen.SetCursor(3, 100);
  screen.Write("yz");
  // z wrapped past the last row: everything moved up one row.
  EXPECT_EQ(screen.At(1, 100).ch, ' ');
  EXPECT_EQ(screen.At(1, 1).ch, 'c');
  EXPECT_EQ(screen.At(2, 100).ch, 'y');
  EXPECT_EQ(screen.At(3, 1).ch, 'z');
  EXPECT_EQ(screen.RowText(3).size(), 100u);
}

}  // namespace
}  // namespace morvale
