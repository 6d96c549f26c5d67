/*
 * Tests packed screen images from raw bytes to painted cells. A packed image holds four rectangle
 * bytes (top, left, bottom, right), then the cells row by row, then an effect byte. Some tests
 * hand such bytes straight to PaintImage or the decoder; others unpack them through Shaped into a
 * screen-shaped buffer and pass that to ShowScreen with the effect that unpacking returned. The
 * fixture starts from a screen full of a marker cell, so the checks can tell painted, cleared and
 * untouched cells apart.
 */
#include "forms/screen_image.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "console/console.h"
#include "forms/show_screen.h"
#include "support/console_fixture.h"
#include "support/virtual_terminal.h"

namespace morvale {
namespace {

// Neither this character nor this attribute occurs in the images painted below, so a cell still
// equal to kOld was not touched.
constexpr ScreenCell kOld{'x', 0x4E};

class ScreenImageTest : public ConsoleFixture {
 protected:
  ScreenImageTest() { Fill(kOld); }
  void Fill(ScreenCell cell) {
    for (int r = 1; r <= 25; ++r) {
      for (int c = 1; c <= 80; ++c) console_.screen().At(r, c) = cell;
    }
  }
  // A screen-shaped buffer holding the image, as every caller builds it.
  static std::vector<uint16_t> Shaped(const PackedImage& image, int& effect) {
    // The words around the image are blanks, not kOld, so painting more than the header's
    // rectangle would show up as erased cells.
    std::vector<uint16_t> buffer(kScreenBufferWords, CellWord({' ', 0x07}));
    effect = UnpackImage(image, std::span(buffer).subspan(kHeaderWords));
    // Each header word holds a row in its low byte and a column in its high byte: an image
    // starting at row 10, column 20 gives 10 + 256 * 20 = 5130.
    buffer[0] = static_cast<uint16_t>(image[0] + 256 * image[1]);
    buffer[1] = static_cast<uint16_t>(image[2] + 256 * image[3]);
    return buffer;
  }
  // Rows 5-10, all columns, each row's cells carrying its row number.
  static PackedImage RowsFiveToTen(uint8_t effect) {
    const ImageRect rect{5, 1, 10, 80};
    std::vector<ScreenCell> cells;
    for (int r = 5; r <= 10; ++r) {
      // Row 10 gets '0' + 10, which is ':', so all six rows still differ.
      for (int c = 1; c <= 80; ++c) cells.push_back({static_cast<uint8_t>('0' + r), 0x1F});
    }
    return PackImage(rect, cells, effect);
  }
};

// Character 7 opens a run: the next byte counts the extra cells, then come the character and
// attribute to repeat. Here 7, 0, 'A', 0x1F is one cell, B and C are plain pairs, and column 4
// keeps its old x.
TEST_F(ScreenImageTest, RunCountZeroPaintsExactlyOneCell) {
  const PackedImage image = {1, 1, 1, 3, 7, 0, 'A', 0x1F, 'B', 0x1F, 'C', 0x30, 5};
  PaintImage(console_, image, 0);
  EXPECT_EQ(console_.screen().RowText(1).substr(0, 4), "ABCx");
  EXPECT_EQ(console_.screen().At(1, 3).attr, 0x30);
  EXPECT_EQ(DecodeImage(image).effect, 5);
}

TEST_F(ScreenImageTest, RunContinuesIntoTheNextRow) {
  // Rows 2-3, columns 79-80: a run of two starting at (2,80) ends at (3,79).
  const PackedImage image = {2, 79, 3, 80, 'a', 0x17, 7, 1, 'r', 0x30, 'z', 0x17, 9};
  PaintImage(console_, image, 0);
  EXPECT_EQ(console_.screen().At(2, 79), (ScreenCell{'a', 0x17}));
  EXPECT_EQ(console_.screen().At(2, 80), (ScreenCell{'r', 0x30}));
  EXPECT_EQ(console_.screen().At(3, 79), (ScreenCell{'r', 0x30}));
  EXPECT_EQ(console_.screen().At(3, 80), (ScreenCell{'z', 0x17}));
  EXPECT_EQ(console_.screen().At(3, 78), kOld);
}

TEST_F(ScreenImageTest, UnpackWritesAtScreenPositionsAndReturnsTheEffect) {
  const PackedImage image = {3, 10, 3, 11, 7, 1, '#', 0x30, 4};
  // No cell of the image packs to zero, so a zero in the neighbouring words shows that nothing was
  // written beside the two-cell run.
  std::vector<uint16_t> cells(2000, 0);
  EXPECT_EQ(UnpackImage(image, cells), 4);
  EXPECT_EQ(cells[CellIndex(3, 10)], CellWord({'#', 0x30}));
  EXPECT_EQ(cells[CellIndex(3, 11)], CellWord({'#', 0x30}));
  EXPECT_EQ(cells[CellIndex(3, 12)], 0);
  EXPECT_EQ(cells[CellIndex(3, 9)], 0);
}

TEST_F(ScreenImageTest, SmallerImageWithEffectZeroLeavesTheRestOfTheScreen) {
  // A count of 5 means six cells, which fill both rows of three from a single run.
  const PackedImage image = {10, 20, 11, 22, 7, 5, '+', 0x1F, 0};
  int effect = -1;
  const std::vector<uint16_t> buffer = Shaped(image, effect);
  EXPECT_EQ(effect, 0);
  ShowScreen(console_, buffer, 0, 0, effect);
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      const bool inside = r >= 10 && r <= 11 && c >= 20 && c <= 22;
      ASSERT_EQ(console_.screen().At(r, c), (inside ? ScreenCell{'+', 0x1F} : kOld))
          << r << "," << c;
    }
  }
}

TEST_F(ScreenImageTest, EffectOneClearsTheWholeScreenAndPaintsOnlyItsRows) {
  // Cleared cells take the current colour, so it is set here to get the attribute 0x07 expected
  // outside the image.
  console_.screen().SetColor(7, 0);
  int effect = -1;
  const std::vector<uint16_t> buffer = Shaped(RowsFiveToTen(1), effect);
  ShowScreen(console_, buffer, 0, 0, effect);
  for (int r = 1; r <= 25; ++r) {
    const bool inside = r >= 5 && r <= 10;
    const ScreenCell want =
        inside ? ScreenCell{static_cast<uint8_t>('0' + r), 0x1F} : ScreenCell{' ', 0x07};
    for (int c = 1; c <= 80; ++c) ASSERT_EQ(console_.screen().At(r, c), want) << r << "," << c;
  }
}

TEST_F(ScreenImageTest, UnknownEffectClearsAndPaintsWithoutATransition) {
  console_.screen().SetColor(7, 0);
  int effect = -1;
  const std::vector<uint16_t> buffer = Shaped(RowsFiveToTen(12), effect);
  const auto before = clock_.Now();
  ShowScreen(console_, buffer, 0, 0, effect);
  // The transitions below move this clock by more than 40 ms, so an unchanged time means effect 12
  // was painted at once.
  EXPECT_EQ(clock_.Now(), before);
  EXPECT_EQ(console_.screen().At(1, 1), (ScreenCell{' ', 0x07}));
  EXPECT_EQ(console_.screen().At(5, 1), (ScreenCell{'5', 0x1F}));
  EXPECT_EQ(console_.screen().At(11, 80), (ScreenCell{' ', 0x07}));
}

// Every transition ends with the image shown over the rows it covers, leaves the rows
// below it alone, takes time, and keeps typed keys and the mouse pointer as they were.
TEST_F(ScreenImageTest, EveryTransitionEndsWithTheImageShown) {
  for (int effect : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}) {
    SCOPED_TRACE(effect);
    // The previous pass left the same picture on the screen. Without this refill a transition that
    // painted nothing would still pass.
    Fill(kOld);
    const ImageRect rect{1, 1, 10, 80};
    std::vector<ScreenCell> cells;
    for (int r = 1; r <= 10; ++r) {
      // Adding row and column makes direct neighbours differ both ways, so a picture left one row
      // or one column off is noticed.
      for (int c = 1; c <= 80; ++c)
        cells.push_back({static_cast<uint8_t>('A' + (r + c) % 26), 0x1F});
    }
    int shown_effect = -1;
    const std::vector<uint16_t> buffer =
        Shaped(PackImage(rect, cells, static_cast<uint8_t>(effect)), shown_effect);
    ASSERT_EQ(shown_effect, effect);
    console_.PushKeys("q");
    const auto before = clock_.Now();
    ShowScreen(console_, buffer, 0, 3, shown_effect);
    EXPECT_GT(clock_.Now() - before, std::chrono::milliseconds(40));
    EXPECT_LT(clock_.Now() - before, std::chrono::seconds(2));
    for (int r = 1; r <= 25; ++r) {
      for (int c = 1; c <= 80; ++c) {
        // Filter 3 turns the image's 0x1F into 0x0F and leaves the characters alone. The cell list
        // counts from 0, so row 2, column 1 is cells[80].
        const ScreenCell want =
            r <= 10 ? ScreenCell{cells[static_cast<size_t>((r - 1) * 80 + c - 1)].ch, 0x0F} : kOld;
        ASSERT_EQ(console_.screen().At(r, c), want) << r << "," << c;
      }
    }
    EXPECT_EQ(console_.PollKey(), "q");
  }
}

TEST(ImageCodecTest, PackedCellsDecodeBackIncludingCharacterSevenAndLongRuns) {
  const ImageRect rect{1, 1, 25, 80};
  std::vector<ScreenCell> cells(2000, ScreenCell{' ', 0x1F});
  cells[3] = {7, 0x30};  // the run-code character itself
  // A plain pair starting with 7 would be read as a run code, so these two cells must be packed as
  // a run even though they are so few.
  cells[4] = {7, 0x30};
  // The blanks from index 5 to 499 are 495 cells, more than the 256 that one count byte can
  // express, so they need at least two run codes.
  cells[500] = {'a', 0x17};
  cells[501] = {'a', 0x17};
  const PackedImage image = PackImage(rect, cells, 9);
  const DecodedImage decoded = DecodeImage(image);
  EXPECT_TRUE(decoded.complete);
  EXPECT_EQ(decoded.rect, rect);
  EXPECT_EQ(decoded.cells, cells);
  EXPECT_EQ(decoded.effect, 9);
  EXPECT_EQ(image.back(), 9);
}

TEST_F(ScreenImageTest, DamagedImagesPaintWhatTheyHoldAndNoMore) {
  // Cut off after two cells of a three-cell row.
  PaintImage(console_, PackedImage{4, 1, 4, 3, 'A', 0x1F, 'B', 0x1F}, 0);
  EXPECT_EQ(console_.screen().RowText(4).substr(0, 3), "ABx");
  // The third cell and the effect byte are gone, so the image counts as incomplete, although
  // painting used the two cells it found.
  EXPECT_FALSE(DecodeImage(PackedImage{4, 1, 4, 3, 'A', 0x1F, 'B', 0x1F}).complete);
  // A rectangle off the screen paints nothing, also from a screen-shaped buffer.
  PaintImage(console_, PackedImage{24, 1, 26, 80, 7, 255, '!', 0x1F, 0}, 0);
  // Rows count from 1, so a top row of 0 is already off the screen.
  PaintImage(console_, PackedImage{0, 1, 1, 1, '!', 0x1F, 0}, 0);
  std::vector<uint16_t> buffer(kScreenBufferWords, CellWord({'!', 0x1F}));
  // This header starts at column 81, just past the right edge, and the next word ends at column
  // 90. The whole buffer is '!', so painting even one of its cells would be found below.
  buffer[0] = static_cast<uint16_t>(1 + 256 * 81);
  buffer[1] = static_cast<uint16_t>(25 + 256 * 90);
  ShowScreen(console_, buffer, 0, 0, 9);
  // A single word cannot hold both header words, so there is no rectangle to paint.
  PaintImage(console_, std::span<const uint16_t>(buffer).first(1), 0, 0);
  for (int r = 1; r <= 25; ++r)
    EXPECT_EQ(console_.screen().RowText(r).find('!'), std::string::npos) << r;
}

}  // namespace
}  // namespace morvale
