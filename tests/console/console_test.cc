#include "console/console.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/keys.h"
#include "support/console_fixture.h"
#include "support/virtual_terminal.h"

namespace morvale {
namespace {

class ConsoleTest : public ConsoleFixture {
 protected:
};

// WaitKey hands out one character at a time, so F1 takes two calls, 0 and then 59. PollKey returns
// a whole key.
TEST_F(ConsoleTest, ExtendedKeyReadsAsTwoHalves) {
  vt_.Type("{F1}a");
  EXPECT_EQ(console_.WaitKey(), '\0');
  EXPECT_EQ(console_.WaitKey(), static_cast<char>(59));
  EXPECT_EQ(console_.PollKey(), "a");
}

TEST_F(ConsoleTest, PushKeysReplacesTheQueue) {
  vt_.TypeAhead("xyz");
  console_.PollKey();  // takes "x", queues "y" and "z"
  // The explicit length 3 keeps the embedded zero, at which a plain literal would end. 'P' is 80,
  // hence the key code -80.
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
  // Of twenty keys fifteen fit; reading "a" leaves 14 queued, and "p" to "t" wait in the terminal
  // until there is room.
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
    // The handler reads from inside the outer WaitKey, so reads must allow nesting: the inner one
    // takes "n", the outer goes on to "q".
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
  // "a" and "b" fill columns 79 and 80; "c" needs a new line, so row 25 scrolls up to 24 and the
  // cursor ends after "c" in column 2.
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
  // Nine bytes are three characters, as each of these takes three bytes in UTF-8.
  EXPECT_EQ(s.RowText(1).substr(0, 9), "╔═↑");
}

// The waits of an empty PollKey: none has a timeout, a mouse button held or not, so an
// idle program is never woken by a clock; what repeats while a button is held (the
// pick-list's arrows) asks for its next wake-up with WakeBy, for one wait.
class RecordingTerminal : public VirtualTerminal {
 public:
  using VirtualTerminal::VirtualTerminal;
  void WaitForInput(std::chrono::milliseconds timeout) override {
    timeouts.push_back(timeout);
    VirtualTerminal::WaitForInput(timeout);
  }
  std::vector<std::chrono::milliseconds> timeouts;
};

TEST(ConsoleWaitTest, OnlyWakeByGivesTheWaitATimeoutAndOnlyOnce) {
  using namespace std::chrono_literals;
  using Waits = std::vector<std::chrono::milliseconds>;
  FakeClock clock;
  RecordingTerminal vt(clock, DisplayInfo{16, false, true, true});
  Console console(vt, clock);
  console.mouse().SetInstalled(true);
  ASSERT_EQ(console.mouse().ResetMouse(), -1);
  const auto waits_of = [&] {
    vt.timeouts.clear();
    while (!vt.ScriptDone()) console.PollKey();
    return vt.timeouts;
  };

  vt.Type("a").Wait(5s);
  EXPECT_EQ(waits_of(), (Waits{Terminal::kNoTimeout, Terminal::kNoTimeout})) << "idle";
  EXPECT_GE(clock.Now(), 5s) << "the pause passed in one wait";

  // A held button with nothing to repeat: the press, then one wait for the pause.
  vt.Press(3, 3).Wait(400ms);
  EXPECT_EQ(waits_of(), (Waits{Terminal::kNoTimeout, Terminal::kNoTimeout})) << "held";

  // A deadline 55 ms ahead: the next wait ends there, the one after has none again.
  vt.Wait(400ms);
  console.WakeBy(clock.Now() + 55ms);
  EXPECT_EQ(waits_of(), (Waits{55ms, Terminal::kNoTimeout})) << "woken once";

  // A deadline already passed does not wait at all; a key read consumes it too.
  console.WakeBy(clock.Now() - 1ms);
  vt.Wait(100ms);
  EXPECT_EQ(waits_of().front(), 0ms);
  while (!vt.ScriptDone()) console.PollKey();
  console.WakeBy(clock.Now() + 55ms);
  vt.TypeAhead("b").Wait(100ms);
  EXPECT_EQ(console.PollKey(), "b");
  EXPECT_EQ(waits_of(), (Waits{Terminal::kNoTimeout})) << "the key took the deadline";
  vt.Release(3, 3);
}

// A terminal that already holds a break when the program first looks, and records what
// it showed when the program began to wait.
class BreakWaitingTerminal : public Terminal {
 public:
  void Present(const Screen& screen) override { shown = screen; }
  bool Poll(InputEvent& event) override {
    if (delivered) return false;
    delivered = true;
    event.kind = InputEvent::Kind::kBreak;
    return true;
  }
  // Throwing ends the PollKey, which would otherwise wait again and again for a key that never
  // comes.
  void WaitForInput(std::chrono::milliseconds) override {
    shown_at_wait = shown;
    throw ScriptExhausted();
  }
  DisplayInfo Display() const override { return {}; }
  bool delivered = false;
  Screen shown, shown_at_wait;
};

TEST(ConsoleWaitTest, WhatATrapDrewIsShownBeforeTheWait) {
  FakeClock clock;
  BreakWaitingTerminal terminal;
  Console console(terminal, clock);
  // The break arrives during the poll, after any earlier Present; the console must present again
  // before it waits, or the "Y" is missing from shown_at_wait.
  console.SetTrapHandler([&](Trap) { console.screen().Put(23, 5, 'Y', 0x1F); });
  EXPECT_THROW(console.PollKey(), ScriptExhausted);
  EXPECT_EQ(terminal.shown_at_wait.At(23, 5), (ScreenCell{'Y', 0x1F}))
      << "the wait after the trap began with the trap's drawing unshown";
}

}  // namespace
}  // namespace morvale
