#include "platform/key_decoder.h"

// Only for the KEY_* constants; nothing here calls ncurses.
#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <charconv>
#include <cstring>
#include <optional>
#include <string>

#include "console/cp437.h"
#include "console/keys.h"

namespace morvale {
namespace {

constexpr KeyMeaning Scan(KeyCode key) { return KeyMeaning{ScanCode(key), false}; }
constexpr KeyMeaning kResetKey{0, true};
constexpr KeyMeaning Char(char c) { return KeyMeaning{0, false, c}; }
constexpr KnownSequence kSequences[] = {
    // Ctrl+Home, Ctrl+End: xterm, rxvt, older and VT-style forms.
    {"\033[1;5H", Scan(kCtrlHome)},
    {"\033[7^", Scan(kCtrlHome)},
    {"\033[1;5~", Scan(kCtrlHome)},
    {"\033O5H", Scan(kCtrlHome)},
    {"\033[1;5F", Scan(kCtrlEnd)},
    {"\033[8^", Scan(kCtrlEnd)},
    {"\033[4;5~", Scan(kCtrlEnd)},
    {"\033O5F", Scan(kCtrlEnd)},
    // The reset chords: Ctrl+Alt+Del and the alternative Ctrl+Alt+End.
    {"\033[3;7~", kResetKey},
    {"\033[1;7F", kResetKey},
    {"\033[4;7~", kResetKey},
    {"\033[8;7~", kResetKey},
    // Plain keys in the forms of xterm, VT220, tmux/screen and the Linux console.
    {"\033[A", Scan(kUp)},
    {"\033[B", Scan(kDown)},
    {"\033[C", Scan(kRight)},
    {"\033[D", Scan(kLeft)},
    {"\033OA", Scan(kUp)},
    {"\033OB", Scan(kDown)},
    {"\033OC", Scan(kRight)},
    {"\033OD", Scan(kLeft)},
    {"\033[H", Scan(kHome)},
    {"\033[F", Scan(kEnd)},
    {"\033OH", Scan(kHome)},
    {"\033OF", Scan(kEnd)},
    {"\033[1~", Scan(kHome)},
    {"\033[4~", Scan(kEnd)},
    {"\033[7~", Scan(kHome)},
    {"\033[8~", Scan(kEnd)},
    {"\033[2~", Scan(kIns)},
    {"\033[3~", Scan(kDel)},
    {"\033[5~", Scan(kPgUp)},
    {"\033[6~", Scan(kPgDn)},
    {"\033[Z", Scan(kShiftTab)},
    {"\033OP", Scan(kF1)},
    {"\033OQ", Scan(kF2)},
    {"\033OR", Scan(kF3)},
    {"\033OS", Scan(kF4)},
    {"\033[11~", Scan(kF1)},
    {"\033[12~", Scan(kF2)},
    {"\033[13~", Scan(kF3)},
    {"\033[14~", Scan(kF4)},
    {"\033[[A", Scan(kF1)},
    {"\033[[B", Scan(kF2)},
    {"\033[[C", Scan(kF3)},
    {"\033[[D", Scan(kF4)},
    {"\033[[E", Scan(kF5)},
    {"\033[15~", Scan(kF5)},
    {"\033[17~", Scan(kF6)},
    {"\033[18~", Scan(kF7)},
    {"\033[19~", Scan(kF8)},
    {"\033[20~", Scan(kF9)},
    {"\033[21~", Scan(kF10)},
    {"\033[23~", Scan(kF11)},
    {"\033[24~", Scan(kF12)},
    // The numeric keypad in application mode (smkx sets it on xterm-like terminals): a
    // terminal that sends digits while Num Lock is on sends these only while it is off,
    // so the keys mean what a PC keypad means without Num Lock; the operators and Enter
    // keep their characters.
    {"\033Ow", Scan(kHome)},
    {"\033Ox", Scan(kUp)},
    {"\033Oy", Scan(kPgUp)},
    {"\033Ot", Scan(kLeft)},
    {"\033Ou", Scan(kCentre)},
    {"\033Ov", Scan(kRight)},
    {"\033Oq", Scan(kEnd)},
    {"\033Or", Scan(kDown)},
    {"\033Os", Scan(kPgDn)},
    {"\033Op", Scan(kIns)},
    {"\033On", Scan(kDel)},
    {"\033OM", Char('\r')},
    {"\033Ok", Char('+')},
    {"\033Om", Char('-')},
    {"\033Oj", Char('*')},
    {"\033Oo", Char('/')},
    {"\033Ol", Char(',')},
};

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

std::optional<SgrMouseReport> SgrMouseOf(std::string_view bytes) {
  constexpr std::string_view kStart = "\x1b[<";
  if (!bytes.starts_with(kStart) || bytes.size() < kStart.size() + 6) return std::nullopt;
  const char final = bytes.back();
  if (final != 'M' && final != 'm') return std::nullopt;
  const char* at = bytes.data() + kStart.size();
  const char* const end = bytes.data() + bytes.size() - 1;
  int numbers[3] = {};
  for (int k = 0; k < 3; ++k) {
    if (k > 0 && (at == end || *at++ != ';')) return std::nullopt;
    const auto [next, error] = std::from_chars(at, end, numbers[k]);
    if (error != std::errc{} || next == at || numbers[k] < 0) return std::nullopt;
    at = next;
  }
  if (at != end || numbers[1] < 1 || numbers[2] < 1) return std::nullopt;
  return SgrMouseReport{numbers[0], numbers[1], numbers[2], final == 'm'};
}

// The PC scan codes of ncurses' own key codes.
int ScanOfCursesKey(int code) {
  struct CursesKey {
    int code;
    KeyCode key;
  };
  // The keypad's corners and centre (A1 ... C3) and the editing keypad's Find and
  // Select mean what they stand in place of.
  static constexpr CursesKey kCursesKeys[] = {
      {KEY_HOME, kHome},   {KEY_A1, kHome},       {KEY_FIND, kHome}, {KEY_UP, kUp},
      {KEY_PPAGE, kPgUp},  {KEY_A3, kPgUp},       {KEY_LEFT, kLeft}, {KEY_B2, kCentre},
      {KEY_RIGHT, kRight}, {KEY_END, kEnd},       {KEY_C1, kEnd},    {KEY_SELECT, kEnd},
      {KEY_DOWN, kDown},   {KEY_NPAGE, kPgDn},    {KEY_C3, kPgDn},   {KEY_IC, kIns},
      {KEY_DC, kDel},      {KEY_BTAB, kShiftTab},
  };
  for (const CursesKey& k : kCursesKeys) {
    if (k.code == code) return ScanCode(k.key);
  }
  if (code >= KEY_F(1) && code <= KEY_F(10)) return ScanCode(FunctionKey(code - KEY_F(0)));
  if (code == KEY_F(11)) return ScanCode(kF11);
  if (code == KEY_F(12)) return ScanCode(kF12);
  // xterm numbers Shift+F1.. as F13.., Ctrl+F1.. as F25.., Alt+F1.. as F49...
  if (code >= KEY_F(13) && code <= KEY_F(22)) return ScanCode(kShiftF1) + (code - KEY_F(13));
  if (code >= KEY_F(25) && code <= KEY_F(34)) return ScanCode(kCtrlF1) + (code - KEY_F(25));
  if (code >= KEY_F(49) && code <= KEY_F(58)) return ScanCode(kAltF1) + (code - KEY_F(49));
  return 0;
}

// PC scan codes of Alt+letter and Alt+digit.
int AltScan(int ch) {
  static constexpr const char* kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static constexpr int kStarts[] = {ScanCode(kAltQ), ScanCode(kAltA), ScanCode(kAltZ)};
  // strchr looks at the low byte only: a wide character must not pass for a letter.
  if (ch <= 0 || ch >= 0x80) return 0;
  if (ch >= 'A' && ch <= 'Z') ch = ch - 'A' + 'a';
  for (int r = 0; r < 3; ++r) {
    if (const char* p = std::strchr(kRows[r], ch); p != nullptr) {
      return kStarts[r] + static_cast<int>(p - kRows[r]);
    }
  }
  if (ch >= '1' && ch <= '9') return ScanCode(kAlt1) + (ch - '1');
  if (ch == '0') return ScanCode(kAlt0);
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
  if (ch == 127) ch = kBackspace;  // most terminals send DEL for Backspace
  if (ch == 0) {
    DeliverExtended(host, ScanCode(kNulKey));  // Ctrl+2 / Ctrl+@: the PC's NUL key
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
    DeliverKey(host, KeyString(kBackspace));
    return;
  }
  if (code == KEY_ENTER) {
    DeliverKey(host, KeyString(kEnter));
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
      DeliverKey(host, KeyString(kEsc));
      return;
    }
    if (next.is_code) {
      // Esc followed by a decoded key (Alt+arrow on some terminals): the key alone.
      DecodeCode(next.value, host);
      return;
    }
    const int ch = next.value;
    if (ch == kEsc) {
      DeliverKey(host, KeyString(kEsc));
      continue;
    }
    if (ch == kCtrlR) {
      DeliverKind(host, InputEvent::Kind::kReset);
      return;
    }
    std::string bytes = "\x1b";
    AppendUtf8(bytes, static_cast<char32_t>(ch));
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
        AppendUtf8(bytes, static_cast<char32_t>(c.value));
        if (ch == 'O') break;
        if (first && c.value == '[') {
          KeyInput last;
          if (host.NextInput(last, kSequenceWait)) {
            if (last.is_code) {
              host.Unrecognised(bytes);
              DecodeCode(last.value, host);
              return;
            }
            AppendUtf8(bytes, static_cast<char32_t>(last.value));
          }
          break;
        }
        first = false;
        if (c.value >= 0x40 && c.value <= 0x7E) break;
        if (c.value < 0x20 || c.value > 0x7E) break;  // not part of a sequence: give up quietly
      }
      if (const std::optional<SgrMouseReport> report = SgrMouseOf(bytes)) {
        host.SgrMouse(*report);
      } else {
        host.Unrecognised(bytes);
      }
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
