/*
 * Feeds scripted characters and curses key codes to the key decoder and compares the calls it
 * makes with a list of words. The decoder is handed the first unit of a key and pulls the rest of
 * an escape sequence from the same host itself. The host answers from a queue and reports an empty
 * queue as a wait that ran out, so no test depends on real time. Words are collected in call
 * order, which makes the order of events part of what is checked.
 */
#include "platform/key_decoder.h"

// Has to stand before curses.h, which decides by it whether to declare the wide-character
// functions.
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

namespace morvale {
namespace {

// Plays a list of units to the decoder and writes down what comes out, one word each.
class ScriptedHost : public KeyDecoderHost {
 public:
  explicit ScriptedHost(std::deque<KeyInput> input) : input_(std::move(input)) {}
  // Ignores the timeout: false at the end of the script means that nothing more came, which is how
  // a lone Esc is told from the start of a sequence.
  bool NextInput(KeyInput& input, std::chrono::milliseconds) override {
    if (input_.empty()) return false;
    input = input_.front();
    input_.pop_front();
    return true;
  }
  // A key of two bytes led by NUL is an extended key and is named by its second byte, so NUL and
  // 16 give "scan16"; others are named by their first byte. The casts keep codes above 127
  // positive, as in "key130".
  void Deliver(InputEvent e) override {
    switch (e.kind) {
      case InputEvent::Kind::kKey:
        out.push_back(e.key.size() == 2 && e.key[0] == '\0'
                          ? "scan" + std::to_string(static_cast<unsigned char>(e.key[1]))
                          : "key" + std::to_string(static_cast<unsigned char>(e.key[0])));
        break;
      case InputEvent::Kind::kBreak:
        out.push_back("break");
        break;
      case InputEvent::Kind::kReset:
        out.push_back("reset");
        break;
      default:
        out.push_back("other");
    }
  }
  void Resize() override { out.push_back("resize"); }
  void MouseReport() override { out.push_back("mouse"); }
  void Suspend() override { out.push_back("suspend"); }
  void SgrMouse(const SgrMouseReport& r) override {
    out.push_back("sgr " + std::to_string(r.code) + " " + std::to_string(r.col) + " " +
                  std::to_string(r.row) + (r.release ? " up" : " down"));
  }
  void Unrecognised(const std::string& bytes) override {
    std::string word = "unknown";
    for (char c : bytes) {
      // Room for a blank, two hex digits and the closing NUL. The cast below keeps a byte such as
      // 0xc5 from being widened as a negative number, which would not fit.
      char hex[4];
      std::snprintf(hex, sizeof hex, " %02x", static_cast<unsigned char>(c));
      word += hex;
    }
    out.push_back(word);
  }

  // One pass may use up several units, since Decode takes further input from this same queue.
  std::vector<std::string> Run(const KeyDecoder& decoder) {
    KeyInput in;
    while (NextInput(in, std::chrono::milliseconds(0))) decoder.Decode(in, *this);
    return out;
  }
  std::vector<std::string> out;

 private:
  std::deque<KeyInput> input_;
};

// Makes one unit per code point, not per byte, marked false as a character rather than a key code.
std::deque<KeyInput> Chars(std::u32string_view text) {
  std::deque<KeyInput> units;
  for (char32_t c : text) units.push_back(KeyInput{false, static_cast<int>(c)});
  return units;
}

using Words = std::vector<std::string>;

TEST(KeyDecoderTest, CharactersEscapesAndCodes) {
  const std::map<int, KeyMeaning> custom = {{KEY_MAX + 1, KeyMeaning{119, false}},
                                            {KEY_MAX + 2, KeyMeaning{0, true}}};
  const KeyDecoder decoder(custom);
  // The literal with Alt+0 is split in two because a hex escape takes in all hex digits that
  // follow, so the 0 would join the escape. Some units yield no word at all: the euro sign, and
  // KEY_SUSPEND, although the character 0x1a does suspend.
  struct Case {
    std::deque<KeyInput> input;
    Words want;
  } const cases[] = {
      {Chars(U"a\x7f\r"), {"key97", "key8", "key13"}},
      {Chars(U"\x03\x1a"), {"break", "suspend"}},
      {Chars(U"\x1b"), {"key27"}},
      {Chars(U"\x1bq\x1b"
             U"0"),
       {"scan16", "scan129"}},
      {Chars(U"\x1b\x12"), {"reset"}},
      {Chars(U"\x1b\x1b\x1b"), {"key27", "key27", "key27"}},
      // Unknown sequences are swallowed whole, told to the host as their bytes; the next
      // key stands on its own.
      {Chars(U"\x1b[99;5zx\x1bOzy\x1b[[Zw"),
       {"unknown 1b 5b 39 39 3b 35 7a", "key120", "unknown 1b 4f 7a", "key121",
        "unknown 1b 5b 5b 5a", "key119"}},
      {Chars(U"\x1b!\x1b[1"), {"unknown 1b 21", "unknown 1b 5b 31"}},
      {Chars(U"é€"), {"key130"}},  // € has no CP437 code
      {Chars(std::u32string(1, U'\0')), {"scan3"}},
      {{{true, KEY_F(1)}, {true, KEY_F(12)}, {true, KEY_BACKSPACE}, {true, KEY_SUSPEND}},
       {"scan59", "scan134", "key8"}},
      {{{true, KEY_MAX + 1}, {true, KEY_MAX + 2}, {true, KEY_MOUSE}, {true, KEY_RESIZE}},
       {"scan119", "reset", "mouse", "resize"}},
  };
  for (const Case& c : cases) {
    ScriptedHost host(c.input);
    EXPECT_EQ(host.Run(decoder), c.want) << c.want.size();
  }
}

TEST(KeyDecoderTest, WideCharacterAfterEscIsNoAltKey) {
  // U+0171 has the low byte of 'q'; it used to decode as Alt+Q.
  const std::map<int, KeyMeaning> none;
  ScriptedHost host(Chars(U"\x1b\u0171"));
  // The character is told as its UTF-8 bytes: 0x171 splits into 5 and 0x31, giving c5 b1.
  EXPECT_EQ(host.Run(KeyDecoder(none)), Words{"unknown 1b c5 b1"});
}

TEST(KeyDecoderTest, KeyCodeInsideAnUnknownSequenceIsKept) {
  // A resize arriving in the middle of a sequence used to be dropped with it.
  const std::map<int, KeyMeaning> none;
  std::deque<KeyInput> input = Chars(U"\x1b[1");
  input.push_back({true, KEY_RESIZE});
  input.push_back({false, 'a'});
  ScriptedHost host(input);
  // The unfinished sequence is told first, then the resize that cut it short, then the next key.
  // The extra parentheses keep the macro from splitting its argument at the commas.
  EXPECT_EQ(host.Run(KeyDecoder(none)), (Words{"unknown 1b 5b 31", "resize", "key97"}));
}

// SGR mouse reports that ncurses did not decode go to the host whole; anything else of
// that start stays an unknown sequence.
TEST(KeyDecoderTest, SgrMouseReportsAreReadToTheHost) {
  const std::map<int, KeyMeaning> none;
  struct Case {
    std::u32string_view input;
    Words want;
  };
  // The fields are code, column and row, with M for down and m for up. Refused are a missing,
  // empty or fourth field, a column of 0, as positions count from 1, a number too large for an
  // int, and a report without the "<".
  const Case cases[] = {
      {U"\x1b[<0;10;5M", {"sgr 0 10 5 down"}},
      {U"\x1b[<0;10;5m", {"sgr 0 10 5 up"}},
      {U"\x1b[<2;300;40M\x1b[<2;300;40m", {"sgr 2 300 40 down", "sgr 2 300 40 up"}},
      {U"\x1b[<65;1;1Mx", {"sgr 65 1 1 down", "key120"}},
      {U"\x1b[<0;10M", {"unknown 1b 5b 3c 30 3b 31 30 4d"}},
      {U"\x1b[<0;0;5M", {"unknown 1b 5b 3c 30 3b 30 3b 35 4d"}},
      {U"\x1b[<0;10;5;1M", {"unknown 1b 5b 3c 30 3b 31 30 3b 35 3b 31 4d"}},
      {U"\x1b[<0;;5M", {"unknown 1b 5b 3c 30 3b 3b 35 4d"}},
      {U"\x1b[<0;99999999999;5M",
       {"unknown 1b 5b 3c 30 3b 39 39 39 39 39 39 39 39 39 39 39 3b 35 4d"}},
      {U"\x1b[0;10;5M", {"unknown 1b 5b 30 3b 31 30 3b 35 4d"}},
  };
  for (const Case& c : cases) {
    ScriptedHost host(Chars(c.input));
    EXPECT_EQ(host.Run(KeyDecoder(none)), c.want) << c.want.front();
  }
}

TEST(KeyDecoderTest, EscFloodDoesNotRecurse) {
  const std::map<int, KeyMeaning> none;
  // Each Esc is followed by another, so a decoder that called itself for the next one would go a
  // million calls deep and run out of stack.
  ScriptedHost host(Chars(std::u32string(1'000'000, U'\x1b')));
  EXPECT_EQ(host.Run(KeyDecoder(none)).size(), 1'000'000u);
}

}  // namespace
}  // namespace morvale
