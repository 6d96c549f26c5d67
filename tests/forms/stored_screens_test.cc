/*
 * Checks the stored form screens against expected text and attributes, and follows one transition
 * frame by frame. The text comes from files read by Fixture; Cases gives each screen's background
 * and highlighted ranges, which ExpectedAttributes expands to one attribute per cell. Those are
 * compared with the console after ShowStoredScreen. The transition test instead unpacks a screen
 * into its own buffer, calls ShowScreen and examines the copies that RecordingTerminal collected.
 * Screen rows and columns count from 1, while the vectors count from 0.
 */
#include "forms/stored_screens.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "forms/show_screen.h"
#include "support/console_fixture.h"
#include "support/virtual_terminal.h"

namespace morvale {
namespace {

// The expected pictures are kept as plain text beside the tests: 25 lines, trailing
// blanks left out.
std::vector<std::string> Fixture(const std::string& name) {
  // Without this variable the path is relative, so the tests then have to run from the source
  // root.
  const char* source = std::getenv("MORVALE_SOURCE_DIR");
  const std::string dir = source ? std::string(source) + "/tests/forms/" : "tests/forms/";
  std::ifstream in(dir + name + ".txt");
  // A failed EXPECT does not stop the function. It goes on to return an empty list, which the
  // caller's check for 25 lines catches.
  EXPECT_TRUE(in) << "missing fixture " << dir << name << ".txt";
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Screen rows come back with their trailing blanks, which the fixture lines lack, so both sides
// compare equal only after trimming.
std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Both ends are included: {9, 17, 19} covers three cells of row 9.
struct Range {
  int row, left, right;
};

// The attribute every cell must have: the background, or 0x30 in the highlighted ranges.
std::vector<uint8_t> ExpectedAttributes(uint8_t background, const std::vector<Range>& highlights) {
  std::vector<uint8_t> attrs(kScreenRows * kScreenCols, background);
  for (const Range& h : highlights) {
    // Row 9, column 17 lands at index 8 * 80 + 16 = 656.
    for (int c = h.left; c <= h.right; ++c)
      attrs[static_cast<size_t>((h.row - 1) * 80 + c - 1)] = 0x30;
  }
  return attrs;
}

struct ScreenCase {
  StoredScreen which;
  const char* name;
  uint8_t background;
  std::vector<Range> highlights;
};

std::vector<ScreenCase> Cases() {
  std::vector<Range> variabl;
  // Nine rows, 6 to 22 in steps of two, share the same five ranges. A separate column of
  // highlights follows on rows 7 to 16, one cell wider on its last row.
  for (int row = 6; row <= 22; row += 2) {
    for (Range r :
         {Range{row, 10, 11}, {row, 17, 18}, {row, 27, 28}, {row, 33, 34}, {row, 43, 51}}) {
      variabl.push_back(r);
    }
  }
  for (int row = 7; row <= 15; ++row) variabl.push_back({row, 57, 58});
  variabl.push_back({16, 57, 59});
  return {
      {StoredScreen::kMenu,
       "MENU",
       0x1F,
       {{9, 17, 19}, {11, 17, 19}, {13, 17, 19}, {15, 17, 19}, {17, 17, 19}, {19, 39, 41}}},
      {StoredScreen::kCompareV,
       "COMPAREV",
       0x1F,
       {{7, 24, 25},
        {7, 52, 71},
        {9, 28, 39},
        {9, 65, 70},
        {11, 19, 20},
        {11, 36, 38},
        {14, 30, 30},
        {14, 47, 48},
        {14, 55, 56},
        {16, 24, 24},
        {16, 48, 48},
        {18, 35, 43},
        {20, 42, 44},
        {24, 4, 6},
        {24, 33, 35},
        {24, 59, 61},
        {24, 70, 72}}},
      {StoredScreen::kVariabl, "VARIABL", 0x17, variabl},
  };
}

class StoredScreenTest : public ConsoleFixture {
 protected:
};

TEST_F(StoredScreenTest, EachScreenLooksAsDrawnWithItsAttributes) {
  for (const ScreenCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    console_.screen().SetColor(7, 0);
    ShowStoredScreen(console_, c.which, 0);
    const std::vector<std::string> expected = Fixture(c.name);
    // This has to be an ASSERT, because the loop below indexes expected for every screen row and a
    // short fixture would be read past its end.
    ASSERT_EQ(expected.size(), 25u);
    for (int row = 1; row <= kScreenRows; ++row) {
      EXPECT_EQ(TrimRight(console_.screen().RowText(row)), expected[static_cast<size_t>(row - 1)])
          << "row " << row;
    }
    const std::vector<uint8_t> attrs = ExpectedAttributes(c.background, c.highlights);
    int wrong = 0;
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int col = 1; col <= kScreenCols; ++col) {
        const uint8_t want = attrs[static_cast<size_t>((row - 1) * 80 + col - 1)];
        // The && keeps the counter still for matching cells. The first five mismatches are
        // reported one by one, and wrong still ends as the full total.
        if (console_.screen().At(row, col).attr != want && wrong++ < 5) {
          ADD_FAILURE() << "attribute at " << row << "," << col << " is "
                        << int{console_.screen().At(row, col).attr} << ", want " << int{want};
        }
      }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(DecodeImage(StoredImage(c.which)).effect, 9);
    EXPECT_TRUE(DecodeImage(StoredImage(c.which)).complete);
  }
}

TEST_F(StoredScreenTest, MenuNoticeNamesTheProjectAndWhereToReportProblems) {
  ShowStoredScreen(console_, StoredScreen::kMenu, 0);
  const std::string row = console_.screen().RowBytes(23);
  EXPECT_EQ(row.substr(10, 7), "Morvale");
  EXPECT_NE(row.find("issue tracker"), std::string::npos);
}

TEST_F(StoredScreenTest, MonochromeFilterGivesWhiteOnBlackWithGreyKeys) {
  ShowStoredScreen(console_, StoredScreen::kMenu, 3);
  // The menu has to stay first in Cases. The entry is copied because the returned vector is gone
  // after this statement.
  const ScreenCase menu = Cases()[0];
  const std::vector<uint8_t> colour = ExpectedAttributes(menu.background, menu.highlights);
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      // Filter 3 maps the highlight 0x30 to 0x70 and the menu's background 0x1F to 0x0F. The 0x17
      // background of the other screen checked below becomes 0x07 instead.
      const uint8_t want =
          colour[static_cast<size_t>((row - 1) * 80 + col - 1)] == 0x30 ? 0x70 : 0x0F;
      ASSERT_EQ(console_.screen().At(row, col).attr, want) << row << "," << col;
    }
  }
  EXPECT_EQ(console_.screen().At(9, 17).attr, 0x70);
  ShowStoredScreen(console_, StoredScreen::kVariabl, 3);
  EXPECT_EQ(console_.screen().At(1, 1).attr, 0x07);
  EXPECT_EQ(console_.screen().At(6, 10).attr, 0x70);
}

// The extra payment screen packs to 1151 bytes: runs of three or more equal cells
// as run codes, every other cell as a plain pair.
TEST(StoredImageTest, ExtraPaymentImagePacksToItsKnownSize) {
  EXPECT_EQ(StoredImage(StoredScreen::kVariabl).size(), 1151u);
  // As plain pairs the 2000 cells alone would take 4000 bytes, so staying below that shows the run
  // codes save space.
  EXPECT_LT(StoredImage(StoredScreen::kMenu).size(), 2u * 2000u);
}

// Several forms can share a screen: 1 and 2 give the same one, and so do 3 and 7.
TEST(StoredImageTest, FormIndexSelectsItsScreen) {
  EXPECT_EQ(StoredScreenOfForm(0), StoredScreen::kMenu);
  EXPECT_EQ(StoredScreenOfForm(1), StoredScreen::kCompareV);
  EXPECT_EQ(StoredScreenOfForm(2), StoredScreen::kCompareV);
  EXPECT_EQ(StoredScreenOfForm(3), StoredScreen::kVariabl);
  EXPECT_EQ(StoredScreenOfForm(7), StoredScreen::kVariabl);
}

// Keeps every frame the program presents, to look inside a transition.
class RecordingTerminal : public VirtualTerminal {
 public:
  using VirtualTerminal::VirtualTerminal;
  // The base class still does its own work first. The screen is then stored as a copy, since the
  // console goes on changing the same object between steps.
  void Present(const Screen& screen) override {
    VirtualTerminal::Present(screen);
    frames.push_back(screen);
  }
  std::vector<Screen> frames;
};

TEST(PushFromRightTest, UncoversTheNewPictureOneColumnPerStepInAboutASecond) {
  FakeClock clock;
  RecordingTerminal vt{clock};
  Console console{vt, clock};
  // An old picture whose columns can be told apart.
  for (int r = 1; r <= 25; ++r) {
    // Characters 33 to 112 give each column its own character, the same in every row, so a cell's
    // character tells which column it came from.
    for (int c = 1; c <= 80; ++c)
      console.screen().At(r, c) = ScreenCell{static_cast<uint8_t>(32 + c), 0x07};
  }
  const Screen old_screen = console.screen();
  std::vector<uint16_t> buffer(kScreenBufferWords);
  const int effect = UnpackStoredScreen(StoredScreen::kCompareV, std::span(buffer).subspan(2));
  // 257 is row 1 + 256 * column 1, and 0x5019 is row 25 + 256 * column 80, so the header covers
  // the whole screen.
  buffer[0] = 257;
  buffer[1] = 0x5019;
  ASSERT_EQ(effect, 9);
  console.PushKeys("12");
  const auto before = clock.Now();

  ShowScreen(console, buffer, 0, 0, effect);

  // The fake clock allows an exact comparison: one step of waiting for each edge position from
  // column 79 down to 1.
  EXPECT_EQ(clock.Now() - before, 79 * kTransitionStep);
  ASSERT_EQ(vt.frames.size(), 79u);
  // The finished picture is taken from the console, not from the last frame, where column 1 still
  // shows an old cell.
  const Screen final_screen = console.screen();
  for (size_t k = 0; k < vt.frames.size(); ++k) {
    // Frame 0 has its edge at column 79 and frame 78 at column 1. At the edge the old picture
    // appears pushed left by one column, so column c shows what stood at c + 1.
    const int c = 79 - static_cast<int>(k);
    const Screen& frame = vt.frames[k];
    for (int r = 1; r <= 25; ++r) {
      ASSERT_EQ(frame.At(r, c), old_screen.At(r, c + 1)) << "edge, step " << c;
      // The first step has not uncovered anything yet.
      const Screen& right_of_edge = k == 0 ? old_screen : final_screen;
      for (int col = c + 1; col <= 80; ++col)
        ASSERT_EQ(frame.At(r, col), right_of_edge.At(r, col)) << c;
      // Left of the squeezed band the old picture has not moved yet.
      for (int col = 1; col <= c - 11; ++col)
        ASSERT_EQ(frame.At(r, col), old_screen.At(r, col)) << c;
    }
  }
  // The old picture is squeezed before the edge: at step 70 the band holds columns
  // that came from further right.
  EXPECT_NE(vt.frames[9].At(1, 65), old_screen.At(1, 65));
  // Nothing typed meanwhile was lost.
  EXPECT_EQ(console.PollKey(), "1");
  EXPECT_EQ(console.PollKey(), "2");
}

}  // namespace
}  // namespace morvale
