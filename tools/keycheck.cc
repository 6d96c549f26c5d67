// keycheck: checks what this terminal shows and sends. It draws the 16 x 8 grid of
// foreground and background colours and the CP437 box characters, and names every key
// pressed with its key string and KeyCode; a sequence the terminal sends that Morvale
// does not know is shown as its bytes in hex. Esc twice in a row quits.
//
//   keycheck [--no-mouse]
#include <cstdio>
#include <cstring>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "console/keys.h"
#include "console/primitives.h"
#include "platform/ncurses_terminal.h"
#include "platform/steady_clock.h"

namespace morvale {
namespace {

// Names a key by going from the exact to the general: the table, the function-key rows, then
// ranges of codes. The table has to come first because Tab, at ASCII code 9, would otherwise be
// caught by the control-letter range and come out as Ctrl+I.
std::string KeyName(const std::string& key) {
  static const std::map<int, const char*> kNames = {
      {kBackspace, "Backspace"},
      {kTab, "Tab"},
      {kEnter, "Enter"},
      {kEsc, "Esc"},
      {kSpace, "Space"},
      {kShiftTab, "Shift+Tab"},
      {kHome, "Home"},
      {kUp, "Up"},
      {kPgUp, "PgUp"},
      {kLeft, "Left"},
      {kCentre, "Centre"},
      {kRight, "Right"},
      {kEnd, "End"},
      {kDown, "Down"},
      {kPgDn, "PgDn"},
      {kIns, "Ins"},
      {kDel, "Del"},
      {kCtrlEnd, "Ctrl+End"},
      {kCtrlHome, "Ctrl+Home"},
      {kF11, "F11"},
      {kF12, "F12"},
      {kNulKey, "Ctrl+@"},
  };
  // The rows of ten function keys: F1-F10 and the same with Shift, Ctrl and Alt.
  static constexpr struct {
    // The code of the row's lowest key. The other nine follow downwards, so each row covers first
    // - 9 to first.
    KeyCode first;
    const char* prefix;
  } kFunctionRows[] = {{kF1, "F"}, {kShiftF1, "Shift+F"}, {kCtrlF1, "Ctrl+F"}, {kAltF1, "Alt+F"}};
  const KeyCode code = KeyCodeOf(key);
  if (auto it = kNames.find(code); it != kNames.end()) return it->second;
  for (const auto& row : kFunctionRows) {
    // Codes fall as the key number rises: kF1 - 2 lies in the first row and gives kF1 - (kF1 - 2)
    // + 1 = 3, so "F3".
    if (code <= row.first && code > row.first - 10)
      return row.prefix + std::to_string(row.first - code + 1);
  }
  // Code 1 is Ctrl+A and code 26 is Ctrl+Z; code 3 gives 'A' + 2, "Ctrl+C".
  if (code > 0 && code < kEsc) return std::string("Ctrl+") + static_cast<char>('A' + code - 1);
  if (code > kSpace) return "'" + key + "'";
  if (code < 0) return "Alt/extended";
  // The codes strictly between Esc and Space, such as 28, have no name in any step above.
  return "?";
}

// Lists the bytes in decimal, each followed by a space. The leading zero of a two-byte key is
// spelled out, so NUL + 59 reads "NUL 59 ", while a zero byte on its own reads "0 ".
std::string KeyBytes(const std::string& key) {
  std::string out;
  for (size_t i = 0; i < key.size(); ++i) {
    char buf[16];
    const auto b = static_cast<uint8_t>(key[i]);
    if (i == 0 && b == 0 && key.size() == 2) {
      std::snprintf(buf, sizeof buf, "NUL ");
    } else {
      std::snprintf(buf, sizeof buf, "%d ", b);
    }
    out += buf;
  }
  return out;
}

// "1b 5b 32 35 7e  (ESC [ 2 5 ~)".
std::string HexBytes(const std::string& bytes) {
  std::string hex;
  std::string shown;
  for (char c : bytes) {
    // The unsigned cast keeps bytes from 0x80 up positive; a signed char would be widened to a
    // negative int, and %02x would print it with leading f digits.
    const auto b = static_cast<unsigned char>(c);
    char buf[8];
    std::snprintf(buf, sizeof buf, "%s%02x", hex.empty() ? "" : " ", b);
    hex += buf;
    if (!shown.empty()) shown += ' ';
    if (b == 0x1b) {
      shown += "ESC";
    } else if (b >= 0x20 && b < 0x7f) {
      shown += static_cast<char>(b);
    } else {
      shown += '.';
    }
  }
  return hex + "  (" + shown + ")";
}

// Paints everything that stays put. Run fills row 13 once and then rewrites only rows 16, 18 to 20
// and 22 through ShowLine, so text added here must keep off those rows.
void DrawStatic(Console& console) {
  Screen& s = console.screen();
  s.SetColor(7, 0);
  s.Clear();
  DrawBox(s, 1, 1, 25, 80, kBoxDouble, 0x1F);
  PaintAttributes(s, 2, 2, 24, 79, 0x17);
  // 78 blanks from column 2 end at column 79, which leaves the frame in columns 1 and 80 intact.
  for (int r = 2; r <= 24; ++r) PrintAt(s, std::string(78, ' '), r, 2, 0x17);
  PrintAt(s, " Morvale keycheck: colours, characters and keys ", 1, 16, 0x1E);
  PrintAt(s, "Colours: background 0-7 down, foreground 0-F across", 3, 4, 0x17);
  for (int bg = 0; bg < 8; ++bg) {
    PrintAt(s, std::to_string(bg), 4 + bg, 4, 0x17);
    for (int fg = 0; fg < 16; ++fg) {
      const char digit = "0123456789ABCDEF"[fg];
      // An attribute is background * 16 + foreground: background 1 with foreground 14 is 30, or
      // 0x1E, drawn on row 5 at column 48. Each sample is three cells wide, hence the step of 3.
      PrintAt(s, std::string{' ', digit, 'x'}, 4 + bg, 6 + fg * 3, bg * 16 + fg);
    }
  }
  // Bit 7 of the attribute asks for blinking, which is why the grid above stops at background 7.
  PrintAt(s, " blink ", 12, 6, 0x8E);
  PrintAt(s, " blink ", 12, 14, 0xF1);

  PrintAt(s, "Boxes and symbols:", 3, 56, 0x17);
  DrawBox(s, 4, 56, 6, 60, kBoxSingle, 0x17);
  DrawBox(s, 4, 62, 6, 66, kBoxDouble, 0x17);
  DrawBox(s, 4, 68, 6, 72, kBoxDoubleHorizontal, 0x17);
  DrawBox(s, 4, 74, 6, 78, kBoxDoubleVertical, 0x17);
  // The literals are UTF-8, several bytes to a symbol; they are converted because the screen takes
  // one CP437 byte per cell.
  PrintAt(s, Utf8ToCp437("░▒▓█▄▀▌▐ ■"), 8, 56, 0x17);
  PrintAt(s, Utf8ToCp437("├┼┤ ╠╬╣ ╞╪╡ ╟╫╢"), 9, 56, 0x17);
  std::string symbols = Utf8ToCp437("↑↓→← ►◄ ◘ ☺ ♥ ≥≤ ½");
  PrintAt(s, symbols, 10, 56, 0x17);
  PrintAt(s, Utf8ToCp437("Çüé äàå ñÑ £¥ αßπΣ"), 11, 56, 0x17);

  PrintAt(
      s,
      Utf8ToCp437("────────────────────────────────────────────────────────────────────────────"),
      14, 3, 0x17);
  PrintAt(s, "Press keys. Ctrl+C = break, Ctrl+Alt+Del or Ctrl+Alt+End = reset.", 15, 4, 0x17);
  PrintAt(s, "Press Esc twice to quit.", 16, 4, 0x17);
  PrintAt(s, "Last key:", 18, 4, 0x17);
  PrintAt(s, "Events:", 22, 4, 0x17);
}

void ShowLine(Console& console, int row, const std::string& text, int attr, int col = 14) {
  std::string line = text;
  // Pads or cuts the text to end at column 75, so a short value wipes out a longer one before it:
  // from column 14 that is 62 characters. The column must not exceed 76, or the width turns
  // negative and the cast makes it huge.
  line.resize(static_cast<size_t>(76 - col), ' ');
  PrintAt(console.screen(), line, row, col, attr);
}

int Run(bool mouse) {
  SteadyClock clock;
  NcursesTerminal::Options options;
  options.mouse = mouse;
  // Filled by the callback and emptied in the loop below. It is declared before the terminal, so
  // it outlives the object that holds a callback referring to it.
  std::vector<std::string> unrecognised;
  options.unrecognised = [&unrecognised](const std::string& bytes) {
    unrecognised.push_back(bytes);
  };
  NcursesTerminal terminal(options);
  Console console(terminal, clock);
  console.mouse().SetInstalled(terminal.Display().mouse);
  // A reset answers -1 when a mouse is there, as the DOS mouse driver did.
  const bool has_mouse = console.mouse().ResetMouse() == -1;
  console.screen().Cursor().visible = false;
  DrawStatic(console);

  const DisplayInfo info = terminal.Display();
  char display[120];
  std::snprintf(display, sizeof display, "Display: %d colours%s, %s, adapter code %d, mouse %s",
                info.colors, info.no_color ? " (NO_COLOR set)" : "",
                info.unicode ? "UTF-8" : "line drawing", QueryAdapter(console),
                has_mouse ? "yes" : "no");
  PrintAt(console.screen(), display, 13, 4, 0x17);

  int count = 0;
  int events = 0;
  // Traps and mouse presses share this counter and row 22, so their numbers form one sequence and
  // the newest event replaces the last.
  console.SetTrapHandler([&](Trap trap) {
    ++events;
    ShowLine(console, 22,
             "#" + std::to_string(events) + " " +
                 (trap == Trap::kBreak ? "break (Ctrl+C)" : "reset (Ctrl+Alt+Del)"),
             0x1E);
  });
  bool last_was_esc = false;
  for (;;) {
    const std::string key = console.PollKey();
    if (has_mouse) {
      int status = 0, presses = 0, x = 0, y = 0;
      // Buttons count from 1 here. Several presses of one button since the last pass show up as a
      // single event.
      for (int button = 1; button <= 3; ++button) {
        console.mouse().ReadMousePresses(button, status, presses, x, y);
        if (presses > 0) {
          ++events;
          // Mouse positions are in units of an eighth of a cell, counted from 0: x = 80 is column
          // 11.
          ShowLine(console, 22,
                   "#" + std::to_string(events) + " mouse button " + std::to_string(button) +
                       " at row " + std::to_string(y / 8 + 1) + " column " +
                       std::to_string(x / 8 + 1),
                   0x1E);
        }
      }
    }
    // Handled before the empty-key test, since an unknown sequence may come without any key. It
    // also breaks an Esc pair: Esc, unknown sequence, Esc does not quit.
    for (const std::string& bytes : unrecognised) {
      ++count;
      ShowLine(console, 18, "#" + std::to_string(count) + " not a key Morvale knows (ignored)",
               0x1E);
      ShowLine(console, 19, "name: ?", 0x17);
      ShowLine(console, 20, "bytes: " + HexBytes(bytes), 0x17);
      last_was_esc = false;
    }
    unrecognised.clear();
    if (key.empty()) continue;
    ++count;
    const KeyCode code = KeyCodeOf(key);
    ShowLine(console, 18, "#" + std::to_string(count) + " KeyCode: " + std::to_string(code) + " ",
             0x1F);
    ShowLine(console, 19, "name: " + KeyName(key), 0x17);
    ShowLine(console, 20, "key string: " + KeyBytes(key), 0x17);
    if (code == kEsc) {
      // Only a second Esc with no other key between them ends the loop; mouse presses and traps do
      // not reset the flag.
      if (last_was_esc) break;
      last_was_esc = true;
      ShowLine(console, 16, "Press Esc again to quit.", 0x17, 4);
    } else {
      if (last_was_esc) ShowLine(console, 16, "Press Esc twice to quit.", 0x17, 4);
      last_was_esc = false;
    }
  }
  return 0;
}

}  // namespace
}  // namespace morvale

int main(int argc, char** argv) {
  bool mouse = true;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--no-mouse") == 0) mouse = false;
  }
  // By the time a handler runs, Run's terminal and console have been destroyed by unwinding, so
  // the message is not printed while they are still alive. Exit status 1 means the terminal
  // closed, 2 any other error.
  try {
    return morvale::Run(mouse);
  } catch (const morvale::TerminalClosed&) {
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "keycheck: %s\n", e.what());
    return 2;
  }
}
