#include "forms/pick_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/clock.h"
#include "console/console.h"
#include "support/console_fixture.h"
#include "support/virtual_terminal.h"

namespace morvale {
namespace {

using namespace std::chrono_literals;

const std::vector<std::string> kPeriodItems = {"", "1  BY MONTH", "2  BY YEAR",
                                               "3  BY PAYMENT NUMBER"};

// A pick-list over a screen of letters, so that restores and shadows can be checked.
class PickListTest : public ConsoleFixture {
 protected:
  PickListTest() {
    console_.mouse().SetInstalled(true);
    console_.mouse().ResetMouse();
    for (int r = 1; r <= kScreenRows; ++r)
      for (int c = 1; c <= kScreenCols; ++c)
        console_.screen().At(r, c) = ScreenCell{static_cast<uint8_t>('a' + (r + c) % 26), 0x17};
  }

  void Open3() {
    items = {"", "1  BY MONTH", "2  BY YEAR", "3  BY PAYMENT NUMBER"};
    console_.screen().SetCursor(14, 31);
    selection = 1;
    mode = kPickOpen;
    vt_.Wait(1ms);
    Call();
  }
  void Open30(int cursor_row = 5) {
    items.assign(1, "");
    for (int i = 1; i <= 30; ++i) items.push_back("Item " + std::to_string(i));
    console_.screen().SetCursor(cursor_row, 10);
    selection = 1;
    lowest = 24;
    mode = kPickOpen;
    vt_.Wait(1ms);
    Call();
  }
  // Opens items with the cursor at (row, col), the given lowest row and selection.
  void Open(std::vector<std::string> entries, int row, int col, int low, int sel = 1) {
    items = std::move(entries);
    console_.screen().SetCursor(row, col);
    selection = sel;
    lowest = low;
    mode = kPickOpen;
    vt_.Wait(1ms);
    Call();
  }
  void Call() { list.Run(items, selection, width(), lowest, key, mode, colors); }
  int width() const {
    size_t w = 0;
    for (const auto& s : items) w = std::max(w, s.size());
    return static_cast<int>(w);
  }
  // Feeds the script one poll per step.
  void Drive(std::string_view script) {
    vt_.Type(script);
    while (!vt_.ScriptDone()) Call();
  }
  std::string Row(int r) const { return console_.screen().RowText(r); }
  std::string Cut(int r, int from, int to) const {
    return console_.screen().RowBytes(r).substr(static_cast<size_t>(from - 1),
                                                static_cast<size_t>(to - from + 1));
  }
  // n characters of a row from column col.
  std::string At(int r, int col, int n) const {
    return console_.screen().RowBytes(r).substr(static_cast<size_t>(col - 1),
                                                static_cast<size_t>(n));
  }
  // Item 0 empty, then "Item 1" .. "Item n".
  static std::vector<std::string> Numbered(int n) {
    std::vector<std::string> v(1);
    for (int i = 1; i <= n; ++i) v.push_back("Item " + std::to_string(i));
    return v;
  }

  PickList list{console_};
  ColorScheme colors = ColorScheme::Color(kVgaColor);
  std::vector<std::string> items;
  int selection = 1, lowest = 0, mode = 0;
  std::string key;
};

TEST_F(PickListTest, ThreeItemsDrawAFramedBoxWithShadowAndNoScrollBar) {
  const Screen before = console_.screen();
  Open3();
  EXPECT_EQ(mode, kPickPoll);
  const Screen& s = console_.screen();
  EXPECT_EQ(Cut(14, 31, 54), "\xC9" + std::string(22, '\xCD') + "\xBB");
  EXPECT_EQ(Cut(15, 31, 54), "\xBA 1  BY MONTH          \xBA");
  EXPECT_EQ(Cut(17, 31, 54), "\xBA 3  BY PAYMENT NUMBER \xBA");
  EXPECT_EQ(Cut(18, 31, 54), "\xC8" + std::string(22, '\xCD') + "\xBC");
  EXPECT_EQ(s.At(14, 31).attr, 0x31);
  EXPECT_EQ(s.At(16, 40).attr, 0x30);
  // The bar covers columns 32-53 of the selected row.
  EXPECT_EQ(s.At(15, 32).attr, colors.Attribute(5));
  EXPECT_EQ(s.At(15, 53).attr, colors.Attribute(5));
  EXPECT_EQ(s.At(15, 54).attr, 0x31);
  // Shadow: columns 55-56 of rows 15-18, row 19 from column 33 to 56; characters kept.
  for (int r = 15; r <= 18; ++r) {
    EXPECT_EQ(s.At(r, 55).attr, 0x08);
    EXPECT_EQ(s.At(r, 56).attr, 0x08);
    EXPECT_EQ(s.At(r, 55).ch, before.At(r, 55).ch);
  }
  EXPECT_EQ(s.At(14, 55).attr, 0x17);
  EXPECT_EQ(s.At(19, 32).attr, 0x17);
  EXPECT_EQ(s.At(19, 33).attr, 0x08);
  EXPECT_EQ(s.At(19, 56).attr, 0x08);
  EXPECT_EQ(s.At(19, 57).attr, 0x17);
  EXPECT_EQ(s.Cursor().row, 15);
  EXPECT_EQ(s.Cursor().col, 33);
  EXPECT_FALSE(list.Scrolling());
}

TEST_F(PickListTest, CloseRestoresTheScreenExactly) {
  const Screen before = console_.screen();
  Open3();
  Drive("{Down}{Down}");
  mode = kPickClose;
  Call();
  EXPECT_EQ(mode, kPickClose);
  EXPECT_FALSE(list.IsOpen());
  for (int r = 1; r <= kScreenRows; ++r)
    for (int c = 1; c <= kScreenCols; ++c)
      ASSERT_EQ(console_.screen().At(r, c), before.At(r, c)) << r << "," << c;
}

TEST_F(PickListTest, KeysMoveTheSelection) {
  struct Case {
    const char* script;
    int selection;
  };
  const Case cases[] = {
      {"{Up}", 3},         // wraps to the last in a list that does not scroll
      {"{Down}", 2},       //
      {"{End}{Down}", 1},  // and from the last to the first
      {"2", 2},            // digits count as first letters
      {"3", 3},            //
      {"b", 1},            // no item starts with B
      {"{End}3", 3},       // the same letter again stays
      {"{PgDn}", 1},       // one window: the highlighted row shows item 1
  };
  for (const Case& c : cases) {
    Open3();
    Drive(c.script);
    EXPECT_EQ(selection, c.selection) << c.script;
    EXPECT_EQ(console_.screen().At(14 + c.selection, 40).attr, colors.Attribute(5)) << c.script;
    mode = kPickClose;
    Call();
  }
}

TEST_F(PickListTest, EnterAndEscEndTheChoiceAndLeaveTheBoxShown) {
  Open3();
  Drive("{Down}{Enter}");
  EXPECT_EQ(mode, kPickChosen);
  EXPECT_EQ(key, "\r");
  EXPECT_EQ(selection, 2);
  EXPECT_TRUE(list.IsOpen());
  mode = kPickClose;
  Call();
  Open3();
  Drive("{Esc}");
  EXPECT_EQ(key, "\x1b");
  EXPECT_EQ(mode, kPickChosen);
}

// Modal mode runs until Enter or Esc in one call and puts back every cell it covered; a
// selection beyond the items starts at the first.
TEST_F(PickListTest, ModalModeRunsUntilEnterOrEscAndPutsTheScreenBack) {
  struct Case {
    std::vector<std::string> items;
    int selection;
    const char* script;
    const char* key;
    int chosen;
  };
  const Case cases[] = {
      {kPeriodItems, 1, "{Down}{Down}{Enter}", "\r", 3},
      {Numbered(3), 9, "{Down}{Esc}", "\x1b", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const Screen before = console_.screen();
    items = c.items;
    console_.screen().SetCursor(14, 31);
    selection = c.selection;
    mode = kPickModal;
    vt_.Type(c.script);
    Call();
    EXPECT_EQ(selection, c.chosen);
    EXPECT_EQ(mode, kPickModal);
    EXPECT_EQ(key, c.key);
    EXPECT_EQ(console_.screen().Text(), before.Text());
    for (int r = 1; r <= kScreenRows; ++r)
      for (int col = 1; col <= kScreenCols; ++col)
        ASSERT_EQ(console_.screen().At(r, col), before.At(r, col)) << r << "," << col;
  }
}

TEST_F(PickListTest, ThirtyItemsScrollWithArrowsTrackAndThumb) {
  Open30();
  EXPECT_TRUE(list.Scrolling());
  EXPECT_EQ(lowest, 24);
  const Screen& s = console_.screen();
  EXPECT_EQ(Cut(6, 12, 17), "Item 1");
  EXPECT_EQ(Cut(23, 12, 18), "Item 18");
  const int r = list.RightColumn();
  EXPECT_EQ(r, 10 + 7 + 3);
  EXPECT_EQ(s.At(6, r).ch, 24);
  EXPECT_EQ(s.At(23, r).ch, 25);
  EXPECT_EQ(s.At(7, r).ch, 8);  // thumb at the top
  EXPECT_EQ(s.At(7, r).attr, 0x31);
  EXPECT_EQ(s.At(8, r).ch, 0xB2);
  EXPECT_EQ(s.At(8, r).attr, 0x13);
  EXPECT_EQ(Cut(24, 10, 20), "\xC8" + std::string(9, '\xCD') + "\xBC");

  Drive("{PgDn}");
  EXPECT_EQ(list.Offset(), 12);  // N - V, since 2 x 18 is not less than 30
  EXPECT_EQ(Cut(6, 12, 18), "Item 13");
  EXPECT_EQ(Cut(23, 12, 18), "Item 30");
  EXPECT_EQ(selection, 13);
  Drive("{End}");
  EXPECT_EQ(selection, 30);
  EXPECT_EQ(s.At(22, r).ch, 8);  // thumb at the bottom of the track
  Drive("{Down}");
  EXPECT_EQ(selection, 30);  // a scrolling list does not wrap
  Drive("{Home}{Up}");
  EXPECT_EQ(selection, 1);
  EXPECT_EQ(list.Offset(), 0);
  // Down past the last visible row moves the window by one.
  for (int i = 0; i < 18; ++i) vt_.Type("{Down}");
  while (!vt_.ScriptDone()) Call();
  EXPECT_EQ(selection, 19);
  EXPECT_EQ(list.Offset(), 1);
  EXPECT_EQ(Cut(23, 12, 18), "Item 19");
}

TEST_F(PickListTest, SeparatorsAreDrawnAsLinesAndSkipped) {
  items = {"", "Alpha", "-", "Beta"};
  console_.screen().SetCursor(3, 3);
  mode = kPickOpen;
  vt_.Wait(1ms);
  Call();
  EXPECT_EQ(Cut(5, 5, 9), std::string(5, '\xC4'));
  Drive("{Down}");
  EXPECT_EQ(selection, 3) << "the separator is item 2";
}

TEST_F(PickListTest, MouseClickDoubleClickAndRightButton) {
  Open3();
  vt_.Click(17, 40);
  vt_.Wait(1ms);
  while (!vt_.ScriptDone()) Call();
  EXPECT_EQ(selection, 3);
  EXPECT_EQ(mode, kPickPoll);
  // A second click on the same item soon after is a double click.
  vt_.Click(17, 40);
  Call();
  EXPECT_EQ(key, "\r");
  EXPECT_EQ(mode, kPickChosen);
  mode = kPickClose;
  Call();

  // Slow clicks are two single clicks.
  Open3();
  vt_.Click(16, 40).Wait(700ms).Click(16, 40).Wait(1ms);
  while (!vt_.ScriptDone()) Call();
  EXPECT_EQ(mode, kPickPoll);
  EXPECT_EQ(selection, 2);
  mode = kPickClose;
  Call();

  Open3();
  vt_.Click(16, 40, 1);
  Call();
  EXPECT_EQ(key, "\x1b");
  EXPECT_EQ(mode, kPickChosen);
}

// Only a right button pressed or held while the list is open ends it.
TEST_F(PickListTest, RightButtonBeforeTheListOpensDoesNotEndIt) {
  vt_.Click(3, 3, 1);
  console_.AwaitInput(1ms);  // the click reaches the driver while no list is open
  Open3();
  EXPECT_EQ(mode, kPickPoll);
  EXPECT_EQ(key, "");
  EXPECT_TRUE(list.IsOpen());
  vt_.Click(3, 3, 1);
  Call();
  EXPECT_EQ(key, "\x1b") << "a right click while the list is open still ends it";
  mode = kPickClose;
  Call();

  vt_.Press(3, 3, 1);
  console_.AwaitInput(1ms);
  Open3();
  EXPECT_EQ(key, "\x1b") << "a right button still held when the list opens ends it";
  EXPECT_EQ(mode, kPickChosen);
}

TEST_F(PickListTest, DragFollowsThePointer) {
  Open3();
  vt_.Press(15, 40).Move(16, 40).Move(17, 41);
  while (!vt_.ScriptDone()) Call();
  EXPECT_EQ(selection, 3);
  vt_.Release(17, 41);
  Call();
  EXPECT_EQ(mode, kPickPoll);
}

TEST_F(PickListTest, ClickOutsideIsLeftForTheCaller) {
  Open3();
  vt_.Click(3, 3);
  Call();
  EXPECT_TRUE(list.PressLeftToCaller());
  EXPECT_EQ(mode, kPickPoll);
  int status = 0, count = 0, x = 0, y = 0;
  console_.mouse().ReadMousePresses(1, status, count, x, y);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(y / 8 + 1, 3);
  EXPECT_EQ(x / 8 + 1, 3);
}

TEST_F(PickListTest, TrackClickPagesAndThumbDragJumps) {
  Open30();
  const int r = list.RightColumn();
  vt_.Click(20, r);  // below the thumb: a page down
  while (!vt_.ScriptDone()) Call();
  EXPECT_EQ(list.Offset(), 12);
  EXPECT_EQ(selection, 13);
  vt_.Click(7, r);  // above the thumb: a page up
  while (!vt_.ScriptDone()) Call();
  EXPECT_EQ(list.Offset(), 0);

  Drive("{Home}");
  vt_.Press(7, r).Move(15, r);  // drag the thumb from row 7 to row 15
  while (!vt_.ScriptDone()) Call();
  // selection = (29 x (15 - 6 - 1)) div 15 + 1 = 16; the window starts at it
  EXPECT_EQ(selection, 16);
  EXPECT_EQ(list.Offset(), 12);  // 15 reduced to N - V
  vt_.Release(15, r);
  Call();
  EXPECT_EQ(selection, 16);  // releasing after a drag does not page
}

TEST_F(PickListTest, HeldArrowRepeatsAfterAPauseThenEveryTwoTicks) {
  Open30();
  const int r = list.RightColumn();
  Drive("{End}");
  ASSERT_EQ(list.Offset(), 12);
  vt_.Press(6, r);  // the up arrow
  Call();
  EXPECT_EQ(key, std::string("\0H", 2)) << "the press itself moves at once";
  // A second with the button held, polled whenever the list wakes; note when Up is
  // produced.
  std::vector<int> repeats_ms;
  const Clock::Duration pressed = clock_.Now();
  vt_.Wait(1000ms);
  while (!vt_.ScriptDone()) {
    Call();
    if (key == std::string("\0H", 2)) {
      repeats_ms.push_back(static_cast<int>(
          std::chrono::duration_cast<std::chrono::milliseconds>(clock_.Now() - pressed).count()));
    }
  }
  ASSERT_FALSE(repeats_ms.empty());
  EXPECT_GE(repeats_ms.front(), 280) << "the first repeat waits about a third of a second";
  EXPECT_LE(repeats_ms.front(), 400);
  for (size_t i = 1; i < repeats_ms.size(); ++i) {
    EXPECT_GE(repeats_ms[i] - repeats_ms[i - 1], 80);
    EXPECT_LE(repeats_ms[i] - repeats_ms[i - 1], 160);
  }
  EXPECT_LT(list.Offset(), 12);
  vt_.Release(6, r);
  Call();
  const int stopped = list.Offset();
  vt_.Wait(300ms);
  Call();
  EXPECT_EQ(list.Offset(), stopped);
}

TEST_F(PickListTest, HeldArrowRepeatsThroughOneLongPause) {
  // Nothing but time passes while the button is held: the wait for input must still come
  // back at the repeat pace (an idle wait has no timeout), so the list keeps scrolling.
  Open30();
  const int r = list.RightColumn();
  Drive("{End}");
  ASSERT_EQ(list.Offset(), 12);
  vt_.Press(6, r).Wait(1000ms);
  int ups = 0;
  while (!vt_.ScriptDone()) {
    Call();
    if (key == std::string("\0H", 2)) ++ups;
  }
  EXPECT_GE(ups, 6) << "the press, then a repeat every two ticks after the first pause";
  EXPECT_LE(ups, 10);
  EXPECT_LE(list.Offset(), 12 - 5);
  vt_.Release(6, r).Wait(1000ms);
  while (!vt_.ScriptDone()) Call();
  const int stopped = list.Offset();
  vt_.Wait(1000ms);
  Call();
  EXPECT_EQ(list.Offset(), stopped) << "released: no more repeats";
}

// A held button wakes the program only for a repeat that is due: held on an item (of
// a list with or without scroll arrows) a second passes in one poll, held on an arrow
// every poll after the press brings a repeat.
TEST_F(PickListTest, AHeldButtonWakesOnlyForARepeat) {
  const auto polls_of = [this](int& ups) {
    int polls = 0;
    ups = 0;
    while (!vt_.ScriptDone()) {
      Call();
      ++polls;
      if (key == std::string("\0H", 2)) ++ups;
    }
    return polls;
  };
  int ups = 0;
  Open3();
  vt_.Press(15, 40).Wait(1000ms);
  EXPECT_EQ(polls_of(ups), 2) << "the press, then the whole second in one wait";
  vt_.Release(15, 40);
  Call();
  mode = kPickClose;
  Call();

  Open30();
  const int r = list.RightColumn();
  vt_.Press(10, r - 3).Wait(1000ms);
  EXPECT_EQ(polls_of(ups), 2) << "held on an item of a scrolling list";
  vt_.Release(10, r - 3);
  Call();

  Drive("{End}");
  vt_.Press(6, r).Wait(1000ms);  // the up arrow
  const int polls = polls_of(ups);
  EXPECT_GE(ups, 6);
  EXPECT_EQ(polls, ups + 1) << "the press, one poll per repeat, and the end of the pause";
  vt_.Release(6, r);
  Call();
}

TEST_F(PickListTest, LowestRowIsReducedAndDecidesScrolling) {
  Open(Numbered(3), 14, 31, 40);
  EXPECT_EQ(lowest, 24) << "reduced to the last row minus one and written back";
  EXPECT_FALSE(list.Scrolling());
  mode = kPickClose;
  Call();
  Open(Numbered(3), 14, 31, 18);  // B = 17 < 18
  EXPECT_FALSE(list.Scrolling());
  mode = kPickClose;
  Call();
  Open(Numbered(5), 14, 31, 18);  // B would be 19
  EXPECT_TRUE(list.Scrolling());
  EXPECT_EQ(list.BottomItemRow(), 17);
  EXPECT_EQ(At(18, 31, 1), "\xC8");
}

TEST_F(PickListTest, PagingByTheWindow) {
  // 40 items, rows 4-21: V = 18.
  Open(Numbered(40), 3, 10, 22);
  ASSERT_TRUE(list.Scrolling());
  struct Step {
    const char* key;
    int offset, selection;
  };
  const Step steps[] = {
      {"{PgUp}", 0, 1}, {"{PgDn}", 18, 19},     {"{PgDn}", 22, 23}, {"{PgDn}", 22, 23},
      {"{PgUp}", 4, 5}, {"{PgUp}", 0, 1},       {"{End}", 22, 40},  {"{Up}", 22, 39},
      {"{Home}", 0, 1}, {"{Down}{Down}", 0, 3}, {"{PgDn}", 18, 21},
  };
  for (const Step& s : steps) {
    Drive(s.key);
    EXPECT_EQ(list.Offset(), s.offset) << s.key;
    EXPECT_EQ(selection, s.selection) << s.key;
    const int row = 4 + selection - list.Offset() - 1;
    EXPECT_EQ(console_.screen().At(row, 15).attr, colors.Attribute(5)) << s.key;
    EXPECT_EQ(At(row, 12, 8), ("Item " + std::to_string(selection) + "   ").substr(0, 8));
    EXPECT_EQ(console_.screen().Cursor().row, row);
    EXPECT_EQ(console_.screen().Cursor().col, 12);
    // The thumb: T + 1 + ((V - 3) x selection) div (N - 1).
    const int thumb = 5 + (15 * selection) / 39;
    EXPECT_EQ(console_.screen().At(thumb, list.RightColumn()).ch, 8) << s.key;
  }
}

TEST_F(PickListTest, FirstLetterChoiceWrapsAndMovesTheWindow) {
  std::vector<std::string> entries(1);
  for (int i = 0; i < 26; ++i)
    entries.push_back(std::string(1, static_cast<char>('A' + i)) + " item");
  entries.push_back("[ Q ]uit");
  entries.push_back("{curly");
  entries.push_back("a again");
  Open(entries, 3, 10, 22);  // V = 18, N = 29
  struct Step {
    const char* key;
    int selection, offset;
  };
  const Step steps[] = {
      {"z", 26, 8},    // below the window: selection - V
      {"a", 29, 11},   // the next "a" after the selection
      {"a", 1, 0},     // wraps; above the window: selection - 1
      {"q", 17, 0},    // "Q item"
      {"q", 27, 9},    // "[ Q ]uit": third character after "["
      {"{{}", 27, 9},  // code 123 is not a letter key
      {" ", 27, 9},   {"c", 3, 2},
  };
  for (const Step& s : steps) {
    Drive(s.key);
    EXPECT_EQ(selection, s.selection) << s.key;
    EXPECT_EQ(list.Offset(), s.offset) << s.key;
  }
}

TEST_F(PickListTest, SeparatorsScrolledInAreLinesAndPassed) {
  std::vector<std::string> entries = Numbered(30);
  entries[20] = "-";
  Open(entries, 3, 10, 22);  // rows 4-21
  for (int i = 0; i < 19; ++i) Drive("{Down}");
  EXPECT_EQ(selection, 21) << "item 20 is passed";
  EXPECT_EQ(list.Offset(), 3) << "the window moved by both items passed on the last row";
  EXPECT_EQ(At(20, 12, 7), std::string(7, '\xC4'));
  EXPECT_EQ(At(21, 12, 7), "Item 21");
  Drive("{Up}");
  EXPECT_EQ(selection, 19);
}

TEST_F(PickListTest, MonochromeScrollBar) {
  colors = ColorScheme::Monochrome(kMonochromeAdapter);
  Open(Numbered(30), 3, 10, 22);
  const int r = list.RightColumn();
  EXPECT_EQ(console_.screen().At(4, r).attr, 0x07);
  EXPECT_EQ(console_.screen().At(10, r).attr, 0x07);
  EXPECT_EQ(console_.screen().At(3, 10).attr, 0x70);
}

TEST_F(PickListTest, RedrawAndReopenModes) {
  Open(Numbered(3), 14, 31, 0);
  Drive("{Down}");
  // Something paints over the items; mode 2 draws them again.
  console_.screen().Put(16, 33, 'Z');
  mode = kPickRedraw;
  vt_.Wait(1ms);
  Call();
  EXPECT_EQ(At(16, 33, 6), "Item 2");
  EXPECT_EQ(mode, kPickPoll);
  Drive("{Enter}");
  EXPECT_EQ(mode, kPickChosen);
  mode = kPickClose;
  Call();
  EXPECT_EQ(mode, kPickClose);
  const Screen before = console_.screen();
  mode = kPickChosen;  // 4 is treated as 1
  console_.screen().SetCursor(14, 31);
  vt_.Wait(1ms);
  Call();
  EXPECT_EQ(At(14, 31, 1), "\xC9");
  EXPECT_EQ(mode, kPickPoll);
  mode = kPickClose;
  Call();
  for (int row = 1; row <= kScreenRows; ++row)
    for (int col = 1; col <= kScreenCols; ++col)
      ASSERT_EQ(console_.screen().At(row, col), before.At(row, col)) << row << "," << col;
}

TEST_F(PickListTest, InitialSelectionBelowTheWindowMovesIt) {
  Open(Numbered(30), 3, 10, 22, 25);
  EXPECT_EQ(list.Offset(), 7);
  EXPECT_EQ(At(21, 12, 7), "Item 25");
  EXPECT_EQ(console_.screen().At(21, 15).attr, colors.Attribute(5));
}

TEST_F(PickListTest, HoldingTheDownArrowScrolls) {
  Open(Numbered(30), 3, 10, 22);  // rows 4-21, R is the arrow column
  const int r = list.RightColumn();
  vt_.Press(21, r);
  Call();
  EXPECT_EQ(key, std::string("\0P", 2));
  EXPECT_EQ(selection, 18) << "to the last visible but one, then Down";
  vt_.Wait(1000ms);
  while (!vt_.ScriptDone()) Call();
  EXPECT_GT(list.Offset(), 0);
  vt_.Release(21, r);
  Call();
  const int stopped = list.Offset();
  vt_.Wait(500ms);
  Call();
  EXPECT_EQ(list.Offset(), stopped);
}

TEST_F(PickListTest, DraggingBelowTheItemsScrollsDown) {
  Open(Numbered(30), 3, 10, 22);
  vt_.Press(20, 14).Move(22, 14);  // onto the bottom border, inside the box area
  while (!vt_.ScriptDone()) Call();
  vt_.Wait(1000ms);
  while (!vt_.ScriptDone()) Call();
  EXPECT_GT(list.Offset(), 0);
  EXPECT_GT(selection, 18);
  vt_.Release(22, 14);
  Call();
  EXPECT_EQ(mode, kPickPoll) << "a release on the border is no choice";
}

// The box area is the frame rows and the columns inside the side borders (the right
// border too when it is a scroll bar); a press elsewhere is the caller's.
TEST_F(PickListTest, PressesInsideAndOutsideTheBoxArea) {
  struct Case {
    int row, col;
    bool outside;
  };
  // Three items at (14, 31): rows 14-18, borders at columns 31 and 54.
  const Case cases[] = {{15, 31, true}, {15, 32, false}, {15, 53, false},
                        {15, 54, true}, {14, 40, false}, {18, 40, false},
                        {13, 40, true}, {19, 40, true},  {16, 55, true}};
  for (const Case& c : cases) {
    Open(kPeriodItems, 14, 31, 0);
    vt_.Click(c.row, c.col);
    Call();
    EXPECT_EQ(list.PressLeftToCaller(), c.outside) << c.row << "," << c.col;
    EXPECT_EQ(mode, kPickPoll);
    mode = kPickClose;
    Call();
    int status = 0, count = 0, x = 0, y = 0;
    console_.mouse().ReadMousePresses(1, status, count, x, y);  // forget what was left
    clock_.Advance(1s);                                         // no double click across the cases
  }
}

TEST_F(PickListTest, DoubleClickWindowIsTenTicks) {
  struct Case {
    std::chrono::milliseconds gap;
    bool chosen;
  };
  const Case cases[] = {{100ms, true}, {450ms, true}, {600ms, false}};
  for (const Case& c : cases) {
    Open(kPeriodItems, 14, 31, 0);
    vt_.Click(16, 40).Wait(c.gap).Click(16, 40);
    while (!vt_.ScriptDone()) Call();
    EXPECT_EQ(mode == kPickChosen, c.chosen) << c.gap.count();
    EXPECT_EQ(selection, 2);
    mode = kPickClose;
    Call();
  }
}

TEST_F(PickListTest, PointerOverASeparatorDoesNotSelectIt) {
  Open({"", "Alpha", "-", "Beta"}, 3, 3, 0);
  vt_.Press(4, 6).Move(5, 6);
  while (!vt_.ScriptDone()) Call();
  EXPECT_EQ(selection, 1);
  vt_.Move(6, 6);
  Call();
  EXPECT_EQ(selection, 3);
  vt_.Release(6, 6);
  Call();
}

// A scrolling entries of three rows has a one-row track: the thumb cannot be dragged
// anywhere, and nothing divides by the empty travel.
TEST_F(PickListTest, ThreeRowWindowThumbPressIsHarmless) {
  Open(Numbered(5), 3, 10, 7);  // rows 4-6
  ASSERT_TRUE(list.Scrolling());
  const int r = list.RightColumn();
  EXPECT_EQ(console_.screen().At(5, r).ch, 8);
  vt_.Press(5, r).Move(6, r).Move(4, r).Release(4, r);
  while (!vt_.ScriptDone()) Call();
  EXPECT_EQ(mode, kPickPoll);
  EXPECT_GE(selection, 1);
  EXPECT_LE(selection, 5);
}

}  // namespace
}  // namespace morvale
