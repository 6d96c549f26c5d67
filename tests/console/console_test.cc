#include "console/console.h"

#include <gtest/gtest.h>

#include "console/keys.h"
#include "support/virtual_terminal.h"

namespace morvale {
namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  FakeClock clock_;
  VirtualTerminal vt_{clock_};
  Console console_{vt_, clock_};
};

TEST_F(ConsoleTest, ExtendedKeyReadsAsTwoHalves) {
  vt_.Type("{F1}a");
  EXPECT_EQ(console_.WaitKey(), '\0');
  EXPECT_EQ(console_.WaitKey(), static_cast<char>(59));
  EXPECT_EQ(console_.PollKey(), "a");
}

TEST_F(ConsoleTest, PushKeysReplacesTheQueue) {
  vt_.TypeAhead("xyz");
  console_.PollKey();  // takes "x", queues "y" and "z"
  console_.PushKeys(std::string("1\0P", 3));
  EXPECT_EQ(console_.PollKey(), "1");
  EXPECT_EQ(KeyCodeOf(console_.PollKey()), -80);
}

TEST_F(ConsoleTest, FlushDiscardsTypeAheadAndPollReportsNothing) {
  vt_.TypeAhead("abc").Type("d");
  console_.PollKey();
  console_.FlushKeys();
  EXPECT_EQ(console_.PollKey(), "d");
  EXPECT_THROW(console_.PollKey(), ScriptExhausted);
}

TEST_F(ConsoleTest, QueueHoldsFifteenKeysAndKeepsTheRestWaiting) {
  vt_.TypeAhead("abcdefghijklmnopqrst");
  EXPECT_EQ(console_.PollKey(), "a");
  EXPECT_EQ(console_.QueuedKeys(), 14);
  std::string rest;
  for (int i = 0; i < 19; ++i) rest += console_.PollKey();
  EXPECT_EQ(rest, "bcdefghijklmnopqrst");
}

TEST_F(ConsoleTest, TrapRunsOnReadAndCanReadKeys) {
  int traps = 0;
  char answer = 0;
  console_.SetTrapHandler([&](Trap t) {
    EXPECT_EQ(t, Trap::kBreak);
    ++traps;
    answer = console_.WaitKey();
  });
  vt_.Type("{Break}nq");
  EXPECT_EQ(console_.WaitKey(), 'q');
  EXPECT_EQ(traps, 1);
  EXPECT_EQ(answer, 'n');
}

TEST_F(ConsoleTest, DrawingReachesTheTerminalOnRead) {
  console_.screen().Put(1, 1, 'A', 0x1F);
  vt_.Type("x");
  EXPECT_NE(vt_.Shown().At(1, 1).ch, 'A');
  console_.PollKey();
  EXPECT_EQ(vt_.Shown().At(1, 1), (ScreenCell{'A', 0x1F}));
}

TEST(ScreenTest, WriteWrapsAndScrolls) {
  Screen s;
  s.SetColor(15, 1);
  s.SetCursor(25, 79);
  s.Write("abc");
  EXPECT_EQ(s.RowText(24).substr(78), "ab");
  EXPECT_EQ(s.RowText(25).substr(0, 1), "c");
  EXPECT_EQ(s.At(25, 1).attr, 0x1F);
  EXPECT_EQ(s.Cursor().col, 2);
}

TEST(ScreenTest, TextDumpShowsBoxCharacters) {
  Screen s;
  s.Put(1, 1, 0xC9);
  s.Put(1, 2, 0xCD);
  s.Put(1, 3, 24);
  EXPECT_EQ(s.RowText(1).substr(0, 9), "╔═↑");
}

}  // namespace
}  // namespace morvale
