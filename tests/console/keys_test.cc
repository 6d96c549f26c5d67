/*
 * Checks the mapping between key strings and KeyCodes in both directions, and the blocking read
 * that delivers a keystroke. The mapping tests need no terminal; the last test runs WaitForKey on
 * a Console over a scripted terminal and a fake clock.
 */
#include "console/keys.h"

#include <gtest/gtest.h>

#include <string>

#include "console/clock.h"
#include "support/virtual_terminal.h"

namespace morvale {
namespace {

using std::string_literals::operator""s;

// The keys the program reacts to: their key strings and KeyCodes as the keyboard
// table has them.
TEST(KeysTest, EveryNamedKeyHasTheKeyStringAndCodeOfTheKeyboardTable) {
  // An extended key is a zero byte followed by its scan code, and its KeyCode is the negated scan
  // code: ';' is 59, so F1 is -59. The s suffix keeps the zero byte, which would otherwise end the
  // string at once and leave it empty.
  const struct {
    KeyCode code;
    std::string key;
    int value;
  } cases[] = {
      {kBackspace, "\b", 8},     {kTab, "\t", 9},      {kEnter, "\r", 13},
      {kEsc, "\x1b", 27},        {kSpace, " ", 32},    {kShiftTab, "\0\x0f"s, -15},
      {kF1, "\0;"s, -59},        {kF2, "\0<"s, -60},   {kF3, "\0="s, -61},
      {kF4, "\0>"s, -62},        {kF5, "\0?"s, -63},   {kF6, "\0@"s, -64},
      {kF7, "\0A"s, -65},        {kF8, "\0B"s, -66},   {kF9, "\0C"s, -67},
      {kF10, "\0D"s, -68},       {kHome, "\0G"s, -71}, {kUp, "\0H"s, -72},
      {kPgUp, "\0I"s, -73},      {kLeft, "\0K"s, -75}, {kRight, "\0M"s, -77},
      {kEnd, "\0O"s, -79},       {kDown, "\0P"s, -80}, {kPgDn, "\0Q"s, -81},
      {kIns, "\0R"s, -82},       {kDel, "\0S"s, -83},  {kCtrlEnd, "\0u"s, -117},
      {kCtrlHome, "\0w"s, -119},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<int>(c.code), c.value);
    EXPECT_EQ(KeyString(c.code), c.key) << c.value;
    EXPECT_EQ(KeyCodeOf(c.key), c.code) << c.value;
  }
}

// Bytes have to count as unsigned: a signed 0xFF would become -1 and fall among the negated scan
// codes.
TEST(KeysTest, AnyKeyStringHasACodeAndBack) {
  EXPECT_EQ(KeyCodeOf(""), kNoKey);
  EXPECT_EQ(KeyString(kNoKey), "");
  EXPECT_EQ(KeyCodeOf("a"), 'a');
  EXPECT_EQ(KeyCodeOf("\xFF"), 255);  // code page 437 bytes count from 0 to 255
  EXPECT_EQ(KeyString(KeyCodeOf("\xFF")), "\xFF");
  EXPECT_EQ(KeyCodeOf("\0\xC8"s), -200);
  EXPECT_EQ(KeyString(ExtendedKey(200)), "\0\xC8"s);
}

TEST(KeysTest, FunctionKeysByNumber) {
  EXPECT_EQ(FunctionKey(1), kF1);
  EXPECT_EQ(FunctionKey(10), kF10);
  EXPECT_EQ(ScanCode(kF10), 68);
}

TEST(KeysTest, WaitForKeyShowsTheCursorAndReturnsWholeKeys) {
  FakeClock clock;
  VirtualTerminal vt(clock);
  Console console(vt, clock);
  console.screen().SetCursor(23, 41);
  console.screen().Cursor().visible = false;
  // The pause makes the first WaitForKey really wait. The y typed behind F2 must stay queued for
  // the second call.
  vt.Wait(std::chrono::milliseconds(100)).Type("{F2}").Type("y");
  EXPECT_EQ(WaitForKey(console), KeyString(kF2));
  EXPECT_TRUE(vt.Shown().Cursor().visible) << "shown while the program waited";
  EXPECT_EQ(vt.Shown().Cursor().row, 23);
  EXPECT_EQ(vt.Shown().Cursor().col, 41);
  EXPECT_EQ(WaitForKey(console), "y");
}

}  // namespace
}  // namespace morvale
