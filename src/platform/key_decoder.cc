#include "platform/key_decoder.h"

// Only for the KEY_* constants; nothing here calls ncurses.
#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <cstring>
#include <optional>
#include <string>

#include "console/cp437.h"

namespace morvale {
namespace {

// A character as the terminal sent it, for Unrecognised.
void AppendUtf8(std::string& out, int ch) {
  const auto c = static_cast<unsigned>(ch);
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | ((c >> 18) & 0x07));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

constexpr KeyMeaning Scan(int s) { return KeyMeaning{s, false}; }
constexpr KeyMeaning kResetKey{0, true};
constexpr KeyMeaning Char(char c) { return KeyMeaning{0, false, c}; }
constexpr KnownSequence kSequences[] = {
    // Ctrl+Home, Ctrl+End: xterm, rxvt, older and VT-style forms.
    {"\033[1;5H", Scan(119)},
    {"\033[7^", Scan(119)},
    {"\033[1;5~", Scan(119)},
    {"\033O5H", Scan(119)},
    {"\033[1;5F", Scan(117)},
    {"\033[8^", Scan(117)},
    {"\033[4;5~", Scan(117)},
    {"\033O5F", Scan(117)},
    // The reset chords: Ctrl+Alt+Del and the alternative Ctrl+Alt+End.
    {"\033[3;7~", kResetKey},
    {"\033[1;7F", kResetKey},
    {"\033[4;7~", kResetKey},
    {"\033[8;7~", kResetKey},
    // Plain keys in the forms of xterm, VT220, tmux/screen and the Linux console.
    {"\033[A", Scan(72)},
    {"\033[B", Scan(80)},
    {"\033[C", Scan(77)},
    {"\033[D", Scan(75)},
    {"\033OA", Scan(72)},
    {"\033OB", Scan(80)},
    {"\033OC", Scan(77)},
    {"\033OD", Scan(75)},
    {"\033[H", Scan(71)},
    {"\033[F", Scan(79)},
    {"\033OH", Scan(71)},
    {"\033OF", Scan(79)},
    {"\033[1~", Scan(71)},
    {"\033[4~", Scan(79)},
    {"\033[7~", Scan(71)},
    {"\033[8~", Scan(79)},
    {"\033[2~", Scan(82)},
    {"\033[3~", Scan(83)},
    {"\033[5~", Scan(73)},
    {"\033[6~", Scan(81)},
    {"\033[Z", Scan(15)},
    {"\033OP", Scan(59)},
    {"\033OQ", Scan(60)},
    {"\033OR", Scan(61)},
    {"\033OS", Scan(62)},
    {"\033[11~", Scan(59)},
    {"\033[12~", Scan(60)},
    {"\033[13~", Scan(61)},
    {"\033[14~", Scan(62)},
    {"\033[[A", Scan(59)},
    {"\033[[B", Scan(60)},
    {"\033[[C", Scan(61)},
    {"\033[[D", Scan(62)},
    {"\033[[E", Scan(63)},
    {"\033[15~", Scan(63)},
    {"\033[17~", Scan(64)},
    {"\033[18~", Scan(65)},
    {"\033[19~", Scan(66)},
    {"\033[20~", Scan(67)},
    {"\033[21~", Scan(68)},
    {"\033[23~", Scan(133)},
    {"\033[24~", Scan(134)},
    // The numeric keypad in application mode (smkx sets it on xterm-like terminals): a
    // terminal that sends digits while Num Lock is on sends these only while it is off,
    // so the keys mean what a PC keypad means without Num Lock; the operators and Enter
    // keep their characters.
    {"\033Ow", Scan(71)},
    {"\033Ox", Scan(72)},
    {"\033Oy", Scan(73)},
    {"\033Ot", Scan(75)},
    {"\033Ou", Scan(76)},
    {"\033Ov", Scan(77)},
    {"\033Oq", Scan(79)},
    {"\033Or", Scan(80)},
    {"\033Os", Scan(81)},
    {"\033Op", Scan(82)},
    {"\033On", Scan(83)},
    {"\033OM", Char('\r')},
    {"\033Ok", Char('+')},
    {"\033Om", Char('-')},
    {"\033Oj", Char('*')},
    {"\033Oo", Char('/')},
    {"\033Ol", Char(',')},
};

constexpr int kCtrlC = 3;
constexpr int kCtrlR = 18;
constexpr int kCtrlZ = 26;
constexpr int kEsc = 27;

void DeliverKey(KeyDecoderHost& host, std::string key) {
  InputEvent e;
  e.kind = InputEvent::Kind::kKey;
  e.key = std::move(key);
  host.Deliver(std::move(e));
}

void DeliverExtended(KeyDecoderHost& host, int scan) {
  DeliverKey(host, std::string{'\0', static_cast<char>(scan)});
}

void DeliverKind(KeyDecoderHost& host, InputEvent::Kind kind) {
  InputEvent e;
  e.kind = kind;
  host.Deliver(std::move(e));
}

}  // namespace

std::span<const KnownSequence> KnownSequences() { return kSequences; }

// The PC scan codes of ncurses' own key codes.
int ScanOfCursesKey(int code) {
  switch (code) {
    case KEY_HOME:
    case KEY_A1:
    case KEY_FIND:
      return 71;
    case KEY_UP:
      return 72;
    case KEY_PPAGE:
    case KEY_A3:
      return 73;
    case KEY_LEFT:
      return 75;
    case KEY_B2:
      return 76;
    case KEY_RIGHT:
      return 77;
    case KEY_END:
    case KEY_C1:
    case KEY_SELECT:
      return 79;
    case KEY_DOWN:
      return 80;
    case KEY_NPAGE:
    case KEY_C3:
      return 81;
    case KEY_IC:
      return 82;
    case KEY_DC:
      return 83;
    case KEY_BTAB:
      return 15;
    default:
      break;
  }
  if (code >= KEY_F(1) && code <= KEY_F(10)) return 58 + (code - KEY_F(0));
  if (code == KEY_F(11)) return 133;
  if (code == KEY_F(12)) return 134;
  // xterm numbers Shift+F1.. as F13.., Ctrl+F1.. as F25.., Alt+F1.. as F49...
  if (code >= KEY_F(13) && code <= KEY_F(22)) return 84 + (code - KEY_F(13));
  if (code >= KEY_F(25) && code <= KEY_F(34)) return 94 + (code - KEY_F(25));
  if (code >= KEY_F(49) && code <= KEY_F(58)) return 104 + (code - KEY_F(49));
  return 0;
}

// PC scan codes of Alt+letter and Alt+digit.
int AltScan(int ch) {
  static constexpr const char* kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static constexpr int kStarts[] = {16, 30, 44};
  // strchr looks at the low byte only: a wide character must not pass for a letter.
  if (ch <= 0 || ch >= 0x80) return 0;
  if (ch >= 'A' && ch <= 'Z') ch = ch - 'A' + 'a';
  for (int r = 0; r < 3; ++r) {
    if (const char* p = std::strchr(kRows[r], ch); p != nullptr) {
      return kStarts[r] + static_cast<int>(p - kRows[r]);
    }
  }
  if (ch >= '1' && ch <= '9') return 120 + (ch - '1');
  if (ch == '0') return 129;
  return 0;
}

void KeyDecoder::Decode(const KeyInput& input, KeyDecoderHost& host) const {
  if (input.is_code) {
    DecodeCode(input.value, host);
  } else {
    DecodeChar(input.value, host);
  }
}

void KeyDecoder::DecodeChar(int ch, KeyDecoderHost& host) const {
  if (ch == kCtrlC) {
    DeliverKind(host, InputEvent::Kind::kBreak);
    return;
  }
  if (ch == kCtrlZ) {
    host.Suspend();
    return;
  }
  if (ch == kEsc) {
    DecodeEscape(host);
    return;
  }
  if (ch == 127) ch = 8;  // most terminals send DEL for Backspace
  if (ch == 0) {
    DeliverExtended(host, 3);  // Ctrl+2 / Ctrl+@: the PC's NUL key
    return;
  }
  if (ch > 0 && ch < 0x80) {
    DeliverKey(host, std::string(1, static_cast<char>(ch)));
    return;
  }
  // Other characters as their CP437 code; those without one are refused here, as an
  // invalid character would be by any field.
  if (ch < 0) return;
  if (std::optional<uint8_t> code = UnicodeToCp437(static_cast<char32_t>(ch)); code && *code != 0) {
    DeliverKey(host, std::string(1, static_cast<char>(*code)));
  }
}

void KeyDecoder::DecodeCode(int code, KeyDecoderHost& host) const {
  if (code == KEY_RESIZE) {
    host.Resize();
    return;
  }
  if (code == KEY_MOUSE) {
    host.MouseReport();
    return;
  }
  if (code == KEY_BACKSPACE) {
    DeliverKey(host, "\b");
    return;
  }
  if (code == KEY_ENTER) {
    DeliverKey(host, "\r");
    return;
  }
  if (auto it = custom_.find(code); it != custom_.end()) {
    if (it->second.reset) {
      DeliverKind(host, InputEvent::Kind::kReset);
    } else if (it->second.ch != 0) {
      DeliverKey(host, std::string(1, it->second.ch));
    } else {
      DeliverExtended(host, it->second.scan);
    }
    return;
  }
  if (const int scan = ScanOfCursesKey(code); scan != 0) DeliverExtended(host, scan);
  // Any other key ncurses knows (KEY_SUSPEND, keypad extras, ...) is dropped.
}

// After an Esc that ncurses did not match to a key. A run of Esc keys is a loop, not a
// recursion, so a pasted flood of them cannot exhaust the stack.
void KeyDecoder::DecodeEscape(KeyDecoderHost& host) const {
  for (;;) {
    KeyInput next;
    if (!host.NextInput(next, std::chrono::milliseconds(0))) {
      DeliverKey(host, "\x1b");
      return;
    }
    if (next.is_code) {
      // Esc followed by a decoded key (Alt+arrow on some terminals): the key alone.
      DecodeCode(next.value, host);
      return;
    }
    const int ch = next.value;
    if (ch == kEsc) {
      DeliverKey(host, "\x1b");
      continue;
    }
    if (ch == kCtrlR) {
      DeliverKind(host, InputEvent::Kind::kReset);
      return;
    }
    std::string bytes = "\x1b";
    AppendUtf8(bytes, ch);
    if (ch == '[' || ch == 'O') {
      // CSI: parameters 0x30-0x3F, intermediates 0x20-0x2F, one final 0x40-0x7E. SS3:
      // one more character. The Linux console's "[[" function keys add one letter.
      bool first = true;
      for (;;) {
        KeyInput c;
        if (!host.NextInput(c, kSequenceWait)) break;
        if (c.is_code) {
          // A key code cannot be part of the sequence: the sequence ends, the key counts
          // (a resize arriving here must not be lost).
          host.Unrecognised(bytes);
          DecodeCode(c.value, host);
          return;
        }
        AppendUtf8(bytes, c.value);
        if (ch == 'O') break;
        if (first && c.value == '[') {
          KeyInput last;
          if (host.NextInput(last, kSequenceWait)) {
            if (last.is_code) {
              host.Unrecognised(bytes);
              DecodeCode(last.value, host);
              return;
            }
            AppendUtf8(bytes, last.value);
          }
          break;
        }
        first = false;
        if (c.value >= 0x40 && c.value <= 0x7E) break;
        if (c.value < 0x20 || c.value > 0x7E) break;  // not part of a sequence: give up quietly
      }
      host.Unrecognised(bytes);
      return;
    }
    if (const int scan = AltScan(ch); scan != 0) {
      DeliverExtended(host, scan);
    } else {
      host.Unrecognised(bytes);
    }
    return;
  }
}

}  // namespace morvale
