// Turns what ncurses reads from the terminal (characters and ncurses key codes) into the
// program's InputEvents: key strings (a byte, or NUL + PC scan code), the break and reset
// combinations, and the requests only the terminal can carry out (resize, mouse report,
// suspend). It calls no ncurses function, so it can be tested and fuzzed on its own;
// NcursesTerminal feeds it from wget_wch and binds the extra sequences it lists.
//
// Decoding rules: Ctrl+C is the break key; Ctrl+Z asks to suspend; Esc followed by
// nothing is Esc, by Ctrl+R the reset key, by a letter or digit its Alt key, by a key code
// that key alone, by another Esc an Esc and a new start; an escape sequence ncurses did
// not match (CSI/SS3) is read to its end and dropped (the host hears of it as
// Unrecognised, or as SgrMouse when it is an SGR mouse report), as is Esc before a character that
// makes no Alt key; DEL is Backspace; characters above 127 become their CP437 code or are refused;
// ncurses key codes without a PC key are dropped.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/terminal.h"

namespace morvale {

// One unit as wget_wch hands it out: a character, or (is_code) an ncurses key code.
struct KeyInput {
  bool is_code = false;
  int value = 0;
};

// What a decoded key code means beyond ncurses' own names.
struct KeyMeaning {
  int scan = 0;        // NUL + scan when > 0
  bool reset = false;  // the reset combination
  char ch = 0;         // an ordinary key of this character when not 0
};

// An escape sequence the terminal's description may not name, and its meaning.
struct KnownSequence {
  const char* bytes;
  KeyMeaning meaning;
};
// The sequences NcursesTerminal binds unless ncurses already knows them.
std::span<const KnownSequence> KnownSequences();

// The PC scan code of an ncurses key code (KEY_F(1) 59, KEY_HOME 71, ...), 0 for none.
int ScanOfCursesKey(int code);
// The PC scan code of Alt with a letter or digit, 0 for none.
int AltScan(int ch);

// An xterm SGR mouse report, ESC [ < code ; column ; row M (m for a release): the
// button code as sent (modifier and motion bits included) and the 1-based cell.
struct SgrMouseReport {
  int code = 0;
  int col = 0;
  int row = 0;
  bool release = false;

  bool operator==(const SgrMouseReport&) const = default;
};
// The report that `bytes` (a whole escape sequence) is, or nullopt.
std::optional<SgrMouseReport> SgrMouseOf(std::string_view bytes);

// How long the rest of an escape sequence may take to arrive.
inline constexpr std::chrono::milliseconds kSequenceWait{25};

// The decoder's view of the terminal.
class KeyDecoderHost {
 public:
  virtual ~KeyDecoderHost() = default;
  // The next unit: with wait 0 only one already read, else one arriving within wait.
  virtual bool NextInput(KeyInput& input, std::chrono::milliseconds wait) = 0;
  virtual void Deliver(InputEvent event) = 0;
  virtual void Resize() = 0;       // KEY_RESIZE
  virtual void MouseReport() = 0;  // KEY_MOUSE: the host fetches the reports
  // An SGR mouse report that ncurses left undecoded (the terminal's description names
  // another form of report).
  virtual void SgrMouse(const SgrMouseReport& /*report*/) {}
  virtual void Suspend() = 0;  // Ctrl+Z
  // An escape sequence that decodes to no key, as the bytes it came in (characters
  // above 127 in UTF-8); it is dropped. Only a diagnostic tool has a use for it.
  virtual void Unrecognised(const std::string& /*bytes*/) {}
};

class KeyDecoder {
 public:
  // custom: the key codes bound to KnownSequences (or found in terminfo) and their meaning.
  explicit KeyDecoder(const std::map<int, KeyMeaning>& custom) : custom_(custom) {}

  // Decodes one unit, reading the rest of an escape sequence from host when it starts one.
  void Decode(const KeyInput& input, KeyDecoderHost& host) const;

 private:
  void DecodeChar(int ch, KeyDecoderHost& host) const;
  void DecodeCode(int code, KeyDecoderHost& host) const;
  void DecodeEscape(KeyDecoderHost& host) const;

  const std::map<int, KeyMeaning>& custom_;
};

}  // namespace morvale
