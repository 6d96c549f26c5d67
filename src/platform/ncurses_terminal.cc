#include "platform/ncurses_terminal.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "platform/key_decoder.h"

// ncurses defines these as macros; they collide with our own names.
#undef Delay
#undef lines
#undef columns

namespace morvale {
namespace {

// ---- Signal-side state ----------------------------------------------------------------
// Signal handlers cannot reach an object, so the little they need lives here: a flag
// for the orderly way out and a prepared byte string plus the saved tty modes for the
// crash path. Nothing else in the program is global.
volatile sig_atomic_t g_exit_signal = 0;
struct CrashRestore {
  int fd = -1;
  std::array<char, 512> bytes{};
  size_t length = 0;
  termios modes{};
  bool active = false;
};
CrashRestore g_restore;

constexpr std::array<int, 4> kExitSignals = {SIGTERM, SIGHUP, SIGQUIT, SIGINT};
constexpr std::array<int, 5> kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void RestoreFromSignal() {
  if (!g_restore.active) return;
  g_restore.active = false;
  size_t done = 0;
  while (done < g_restore.length) {
    const ssize_t n = write(g_restore.fd, g_restore.bytes.data() + done, g_restore.length - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  tcsetattr(g_restore.fd, TCSAFLUSH, &g_restore.modes);
}

void OnCrashSignal(int sig) {
  RestoreFromSignal();
  // SA_RESETHAND put the default action back; re-raising ends the program with the
  // signal (and its core dump) once this handler returns.
  raise(sig);
}

void OnExitSignal(int sig) {
  if (g_exit_signal != 0) {
    // A second request while the first is being handled: the program may be stuck,
    // so restore now and end with the signal's default action.
    RestoreFromSignal();
    signal(sig, SIG_DFL);
    raise(sig);
    return;
  }
  g_exit_signal = sig;
}

[[noreturn]] void OnTerminate() {
  RestoreFromSignal();
  std::abort();
}

// ---- Colours and glyphs ---------------------------------------------------------------

// PC colour order is blue-green-red from bit 0; ANSI is red-green-blue.
int AnsiColor(int pc) { return (pc & 2) | ((pc & 1) << 2) | ((pc & 4) >> 2) | (pc & 8); }

// ASCII stand-ins for a locale that cannot show the CP437 glyphs; box characters go
// through the terminal's line-drawing set instead (see FallbackGlyph).
char AsciiFold(char32_t cp) {
  switch (cp) {
    case U'Ç':
      return 'C';
    case U'ü':
    case U'ú':
    case U'ù':
    case U'û':
      return 'u';
    case U'é':
    case U'ê':
    case U'ë':
    case U'è':
      return 'e';
    case U'â':
    case U'ä':
    case U'à':
    case U'å':
    case U'á':
    case U'ª':
      return 'a';
    case U'ç':
      return 'c';
    case U'ï':
    case U'î':
    case U'ì':
    case U'í':
      return 'i';
    case U'Ä':
    case U'Å':
      return 'A';
    case U'É':
      return 'E';
    case U'æ':
      return 'e';
    case U'Æ':
      return 'E';
    case U'ô':
    case U'ö':
    case U'ò':
    case U'ó':
    case U'º':
      return 'o';
    case U'ÿ':
      return 'y';
    case U'Ö':
      return 'O';
    case U'Ü':
      return 'U';
    case U'ñ':
      return 'n';
    case U'Ñ':
      return 'N';
    case U'¢':
      return 'c';
    case U'£':
      return 'L';
    case U'¥':
      return 'Y';
    case U'ƒ':
      return 'f';
    case U'¿':
      return '?';
    case U'¡':
      return '!';
    case U'«':
      return '<';
    case U'»':
      return '>';
    case U'•':
    case U'∙':
    case U'·':
      return '.';
    case U'☺':
    case U'☻':
      return 'o';
    case U'♥':
    case U'♦':
    case U'♣':
    case U'♠':
      return '*';
    case U'→':
      return '>';
    case U'←':
      return '<';
    case U'↑':
      return '^';
    case U'↓':
      return 'v';
    case U'►':
      return '>';
    case U'◄':
      return '<';
    case U'▲':
      return '^';
    case U'▼':
      return 'v';
    case U'±':
      return '+';
    case U'÷':
      return '/';
    case U'≥':
      return '>';
    case U'≤':
      return '<';
    case U'½':
    case U'¼':
      return '/';
    case U'ß':
      return 'B';
    case U'µ':
      return 'u';
    case U'°':
      return 'o';
    case U'²':
      return '2';
    case U'ⁿ':
      return 'n';
    case U'\u00A0':
      return ' ';
    case U'α':
      return 'a';
    case U'Γ':
      return 'G';
    case U'π':
      return 'p';
    case U'Σ':
      return 'S';
    case U'σ':
      return 's';
    case U'τ':
      return 't';
    case U'Φ':
    case U'φ':
      return 'f';
    case U'Θ':
      return 'O';
    case U'Ω':
      return 'O';
    case U'δ':
      return 'd';
    case U'ε':
      return 'e';
    case U'∞':
      return '8';
    case U'∩':
      return 'n';
    case U'≡':
      return '=';
    case U'≈':
      return '~';
    case U'√':
      return 'v';
    case U'⌠':
    case U'⌡':
    case U'↕':
    case U'↨':
      return '|';
    case U'⌐':
    case U'¬':
    case U'▬':
    case U'↔':
      return '-';
    case U'♪':
    case U'♫':
      return 'd';
    case U'☼':
      return '*';
    case U'‼':
      return '!';
    case U'¶':
      return 'P';
    case U'§':
      return 'S';
    case U'∟':
      return 'L';
    case U'⌂':
      return '^';
    case U'₧':
      return 'P';
    case U'♂':
    case U'♀':
    case U'○':
    case U'◙':
      return 'o';
    default:
      return '?';
  }
}

chtype FallbackGlyph(uint8_t code) {
  if (code >= 0x20 && code < 0x7F) return code;
  if (code == 0) return ' ';
  const char32_t cp = Cp437ToUnicode(code);
  switch (cp) {
    case U'─':
    case U'═':
      return ACS_HLINE;
    case U'│':
    case U'║':
      return ACS_VLINE;
    case U'┌':
    case U'╔':
    case U'╒':
    case U'╓':
      return ACS_ULCORNER;
    case U'┐':
    case U'╗':
    case U'╕':
    case U'╖':
      return ACS_URCORNER;
    case U'└':
    case U'╚':
    case U'╘':
    case U'╙':
      return ACS_LLCORNER;
    case U'┘':
    case U'╝':
    case U'╛':
    case U'╜':
      return ACS_LRCORNER;
    case U'├':
    case U'╠':
    case U'╞':
    case U'╟':
      return ACS_LTEE;
    case U'┤':
    case U'╣':
    case U'╡':
    case U'╢':
      return ACS_RTEE;
    case U'┬':
    case U'╦':
    case U'╤':
    case U'╥':
      return ACS_TTEE;
    case U'┴':
    case U'╩':
    case U'╧':
    case U'╨':
      return ACS_BTEE;
    case U'┼':
    case U'╬':
    case U'╪':
    case U'╫':
      return ACS_PLUS;
    case U'░':
    case U'▒':
    case U'▓':
      return ACS_CKBOARD;
    case U'█':
    case U'▄':
    case U'▀':
    case U'▌':
    case U'▐':
    case U'■':
    case U'◘':
    case U'◙':
      return ACS_BLOCK;
    case U'↑':
      return ACS_UARROW;
    case U'↓':
      return ACS_DARROW;
    case U'►':
    case U'→':
      return ACS_RARROW;
    case U'◄':
    case U'←':
      return ACS_LARROW;
    case U'°':
      return ACS_DEGREE;
    case U'±':
      return ACS_PLMINUS;
    case U'·':
    case U'∙':
    case U'•':
      return ACS_BULLET;
    case U'≤':
      return ACS_LEQUAL;
    case U'≥':
      return ACS_GEQUAL;
    case U'π':
      return ACS_PI;
    case U'£':
      return ACS_STERLING;
    default:
      return static_cast<chtype>(static_cast<unsigned char>(AsciiFold(cp)));
  }
}

// Refuses, before anything is written to it, a terminal type that cannot show a
// screen: unknown to terminfo, a hardcopy terminal, or one that cannot move its
// cursor (TERM=dumb). Looking the type up writes nothing.
void RequireScreenTerminal(const char* term_option, int fd) {
  const char* term = term_option != nullptr ? term_option : std::getenv("TERM");
  const std::string name = term != nullptr ? term : "";
  const std::string no_cursor = "terminal type \"" + name +
                                "\" cannot move the cursor: Morvale needs a terminal such as "
                                "xterm (or use 'morvale report')";
  // The description setupterm reads is let go again, whether it was taken or not
  // (a hardcopy one is read and refused); whatever was current before stays current.
  TERMINAL* const before = cur_term;
  int status = 0;
  const bool found = setupterm(term_option, fd, &status) == OK;
  bool hardcopy = !found && status == 1;
  bool addressable = false;
  if (found) {
    hardcopy = tigetflag(const_cast<char*>("hc")) > 0;
    const char* cup = tigetstr(const_cast<char*>("cup"));
    addressable = cup != nullptr && cup != reinterpret_cast<char*>(-1);
  }
  if (cur_term != before) {
    del_curterm(cur_term);
    set_curterm(before);
  }
  if (!found && !hardcopy) {
    throw TerminalUnavailable("unknown terminal type \"" + name +
                              "\": set TERM to the name of your terminal (for example "
                              "xterm-256color)");
  }
  if (hardcopy || !addressable) throw TerminalUnavailable(no_cursor);
}

}  // namespace

struct NcursesTerminal::Impl {
  Options options;
  SCREEN* screen = nullptr;
  FILE* in = nullptr;
  FILE* out = nullptr;
  termios saved_modes{};
  bool utf8 = false;
  bool mono_render = false;  // no colours, or NO_COLOR
  bool bright_colors = false;
  std::map<int, KeyMeaning> custom_keys;  // key codes bound by us or found in terminfo
  int next_custom = KEY_MAX + 1;
  Screen shown;  // what stdscr holds now
  bool full_redraw = true;
  std::string cursor_shape_on;  // Ss with the last shape sent, or empty
  int cursor_shape = -1;
  std::vector<std::pair<int, struct sigaction>> old_actions;
  void (*old_terminate)() = nullptr;

  attr_t Attributes(uint8_t attr, short& pair) const;
};

attr_t NcursesTerminal::Impl::Attributes(uint8_t attr, short& pair) const {
  const int fg = attr & 15;
  const int bg = (attr >> 4) & 7;
  attr_t a = A_NORMAL;
  if (attr & 0x80) a |= A_BLINK;
  pair = 0;
  if (mono_render) {
    // The monochrome display's reading of attributes: dark on light is reverse video,
    // foreground 1 on black is underlined, the intensity bit is bold.
    if (bg != 0 && (fg & 7) == 0) a |= A_REVERSE;
    if ((fg & 7) == 1 && bg == 0) a |= A_UNDERLINE;
    if (fg & 8) a |= A_BOLD;
    return a;
  }
  if (bright_colors) {
    pair = static_cast<short>(1 + bg * 16 + fg);
  } else {
    if (fg & 8) a |= A_BOLD;
    // Pair 0 is light grey on black (assume_default_colors); its slot 7 holds black on
    // black, so 64 pairs suffice.
    const int n = bg * 8 + (fg & 7);
    pair = static_cast<short>(n == 7 ? 0 : (n == 0 ? 7 : n));
  }
  return a;
}

NcursesTerminal::NcursesTerminal() : NcursesTerminal(Options{}) {}

NcursesTerminal::NcursesTerminal(const Options& options) : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  m.options = options;
  if (!isatty(options.in_fd) || !isatty(options.out_fd)) {
    throw TerminalUnavailable("Morvale must be run in a terminal");
  }
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  m.utf8 = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
  tcgetattr(options.in_fd, &m.saved_modes);

  if (options.install_signal_handlers) {
    // Installed before ncurses starts, so ncurses leaves these signals to us.
    g_exit_signal = 0;
    struct sigaction sa {};
    sigemptyset(&sa.sa_mask);
    sa.sa_handler = OnExitSignal;
    for (int sig : kExitSignals) {
      struct sigaction old {};
      sigaction(sig, &sa, &old);
      m.old_actions.emplace_back(sig, old);
    }
    sa.sa_handler = OnCrashSignal;
    sa.sa_flags = SA_RESETHAND | SA_NODEFER;
    for (int sig : kCrashSignals) {
      struct sigaction old {};
      sigaction(sig, &sa, &old);
      m.old_actions.emplace_back(sig, old);
    }
    m.old_terminate = std::set_terminate(OnTerminate);
  }

  // From here on a failure must undo what was done so far, signal handlers included.
  try {
    m.in = fdopen(dup(options.in_fd), "r");
    m.out = fdopen(dup(options.out_fd), "w");
    if (m.in == nullptr || m.out == nullptr) throw TerminalUnavailable("cannot open the terminal");
    RequireScreenTerminal(options.term, options.out_fd);
    m.screen = newterm(options.term, m.out, m.in);
    if (m.screen == nullptr) {
      const char* term = options.term != nullptr ? options.term : std::getenv("TERM");
      throw TerminalUnavailable(
          std::string("unknown terminal type \"") + (term ? term : "") +
          "\": set TERM to the name of your terminal (for example xterm-256color)");
    }
    set_term(m.screen);
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    meta(stdscr, TRUE);
    intrflush(stdscr, FALSE);
    set_escdelay(static_cast<int>(kSequenceWait.count()));
    leaveok(stdscr, FALSE);
    idlok(stdscr, FALSE);

    const char* no_color = std::getenv("NO_COLOR");
    display_.no_color = no_color != nullptr && no_color[0] != '\0';
    display_.unicode = m.utf8;
    if (has_colors()) {
      start_color();
      assume_default_colors(COLOR_WHITE, COLOR_BLACK);
      if (COLORS >= 16 && COLOR_PAIRS >= 129) {
        // Every colour is drawn with a pair of its own, so pair 0 can be the terminal's
        // defaults: ncurses ends each update by going back to pair 0, and the defaults
        // cost no colour codes there.
        use_default_colors();
        m.bright_colors = true;
        for (int bg = 0; bg < 8; ++bg) {
          for (int fg = 0; fg < 16; ++fg) {
            init_pair(static_cast<short>(1 + bg * 16 + fg), static_cast<short>(AnsiColor(fg)),
                      static_cast<short>(AnsiColor(bg)));
          }
        }
        display_.colors = 16;
      } else {
        for (int n = 0; n < 64; ++n) {
          const int fg = n & 7, bg = n >> 3;
          const int pair = n == 7 ? 0 : (n == 0 ? 7 : n);
          if (pair != 0 && pair < COLOR_PAIRS) {
            init_pair(static_cast<short>(pair), static_cast<short>(AnsiColor(fg)),
                      static_cast<short>(AnsiColor(bg)));
          }
        }
        display_.colors = 8;
      }
    } else {
      display_.colors = 0;
    }
    m.mono_render = display_.colors == 0 || display_.no_color;

    for (const KnownSequence& s : KnownSequences()) {
      int code = key_defined(s.bytes);
      if (code < 0) continue;  // a prefix of another key: leave that one alone
      if (code == 0) {
        // ncurses numbers the extended keys of terminfo above KEY_MAX too: take a code
        // that nothing is bound to yet.
        for (char* bound = nullptr; (bound = keybound(m.next_custom, 0)) != nullptr;
             ++m.next_custom) {
          std::free(bound);
        }
        code = m.next_custom++;
        if (define_key(s.bytes, code) != OK) continue;
      } else if (code < KEY_MAX && ScanOfCursesKey(code) != 0 && !s.meaning.reset) {
        continue;  // ncurses' own name for it already decodes
      }
      m.custom_keys[code] = s.meaning;
    }

    if (options.mouse) {
      mouseinterval(0);
      const mmask_t want = BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON2_PRESSED | BUTTON2_RELEASED |
                           BUTTON3_PRESSED | BUTTON3_RELEASED;
      display_.mouse = mousemask(want, nullptr) != 0;
    }

    const char* ss = tigetstr("Ss");
    if (ss != nullptr && ss != reinterpret_cast<char*>(-1)) m.cursor_shape_on = ss;

    // The bytes the crash path writes: leave the alternate screen, normal cursor and
    // attributes, keypad and mouse reporting off.
    std::string restore;
    auto add = [&restore](const char* cap) {
      const char* s = tigetstr(cap);
      if (s != nullptr && s != reinterpret_cast<char*>(-1)) restore += s;
    };
    add("sgr0");
    add("cnorm");
    add("rmkx");
    add("Se");
    if (display_.mouse) restore += "\033[?1006l\033[?1002l\033[?1000l";
    add("rmcup");
    add("sgr0");
    g_restore.fd = options.out_fd;
    g_restore.length = std::min(restore.size(), g_restore.bytes.size());
    std::memcpy(g_restore.bytes.data(), restore.data(), g_restore.length);
    g_restore.modes = m.saved_modes;
    g_restore.active = true;

    HandleResize();
  } catch (...) {
    Shutdown();
    throw;
  }
}

NcursesTerminal::~NcursesTerminal() { Shutdown(); }

void NcursesTerminal::Shutdown() {
  Impl& m = *impl_;
  g_restore.active = false;
  if (m.screen != nullptr) {
    if (display_.mouse) mousemask(0, nullptr);
    curs_set(1);
    if (const char* se = tigetstr("Se"); se != nullptr && se != reinterpret_cast<char*>(-1)) {
      std::fputs(se, m.out);
      std::fflush(m.out);
    }
    attrset(A_NORMAL);
    endwin();
    delscreen(m.screen);
    m.screen = nullptr;
  }
  if (m.in != nullptr) std::fclose(m.in);
  if (m.out != nullptr) std::fclose(m.out);
  m.in = m.out = nullptr;
  tcsetattr(m.options.in_fd, TCSAFLUSH, &m.saved_modes);
  for (auto it = m.old_actions.rbegin(); it != m.old_actions.rend(); ++it) {
    sigaction(it->first, &it->second, nullptr);
  }
  m.old_actions.clear();
  if (m.options.install_signal_handlers) std::set_terminate(m.old_terminate);
}

void NcursesTerminal::Emit(InputEvent event) { events_.push_back(std::move(event)); }

// The decoder's side of the terminal: wget_wch for more input, our own handlers for what
// only the terminal can do.
struct NcursesTerminal::DecoderHost : KeyDecoderHost {
  explicit DecoderHost(NcursesTerminal& t) : terminal(t) {}
  bool NextInput(KeyInput& input, std::chrono::milliseconds wait) override {
    wint_t ch = 0;
    wtimeout(stdscr, static_cast<int>(wait.count()));
    const int r = wget_wch(stdscr, &ch);
    nodelay(stdscr, TRUE);
    if (r == ERR) return false;
    input.is_code = r == KEY_CODE_YES;
    input.value = static_cast<int>(ch);
    return true;
  }
  void Deliver(InputEvent event) override { terminal.Deliver(std::move(event)); }
  void Resize() override { terminal.HandleResize(); }
  void MouseReport() override { terminal.HandleMouse(); }
  void Suspend() override { terminal.Suspend(); }
  void Unrecognised(const std::string& bytes) override {
    if (terminal.impl_->options.unrecognised) terminal.impl_->options.unrecognised(bytes);
  }
  NcursesTerminal& terminal;
};

void NcursesTerminal::Deliver(InputEvent event) {
  if (too_small_) {
    // Nobody can see what a key would do; Ctrl+C leaves the program instead.
    if (event.kind == InputEvent::Kind::kKey) return;
    if (event.kind == InputEvent::Kind::kBreak) event.kind = InputEvent::Kind::kHangUp;
  }
  Emit(std::move(event));
}

void NcursesTerminal::HandleMouse() {
  // ncurses may hold several reports (a quick click arrives as press and release in
  // one read) and hands out the newest first: collect them all, then emit oldest first.
  std::vector<MEVENT> reports;
  for (MEVENT me{}; reports.size() < 16 && getmouse(&me) == OK; me = MEVENT{}) {
    reports.push_back(me);
  }
  if (too_small_) return;
  for (auto it = reports.rbegin(); it != reports.rend(); ++it) {
    const MEVENT& me = *it;
    InputEvent e;
    e.kind = InputEvent::Kind::kMouse;
    e.mouse.row = std::clamp(me.y + 1, 1, kScreenRows);
    e.mouse.col = std::clamp(me.x + 1, 1, kScreenCols);
    struct {
      mmask_t mask;
      MouseEvent::Kind kind;
      int button;
    } const kMap[] = {
        {BUTTON1_PRESSED, MouseEvent::Kind::kPress, 0},
        {BUTTON1_RELEASED, MouseEvent::Kind::kRelease, 0},
        {BUTTON3_PRESSED, MouseEvent::Kind::kPress, 1},
        {BUTTON3_RELEASED, MouseEvent::Kind::kRelease, 1},
        {BUTTON2_PRESSED, MouseEvent::Kind::kPress, 2},
        {BUTTON2_RELEASED, MouseEvent::Kind::kRelease, 2},
    };
    bool any = false;
    for (const auto& k : kMap) {
      if (me.bstate & k.mask) {
        e.mouse.kind = k.kind;
        e.mouse.button = k.button;
        Emit(e);
        any = true;
      }
    }
    if (!any) {
      e.mouse.kind = MouseEvent::Kind::kMove;
      Emit(e);
    }
  }
}

void NcursesTerminal::ReadAvailable() {
  if (g_exit_signal != 0) hung_up_ = true;
  if (hung_up_) return;
  const KeyDecoder decoder(impl_->custom_keys);
  DecoderHost host(*this);
  for (int guard = 0; guard < 4096; ++guard) {
    KeyInput input;
    if (!host.NextInput(input, std::chrono::milliseconds(0))) break;
    decoder.Decode(input, host);
  }
}

bool NcursesTerminal::Poll(InputEvent& event) {
  if (events_.empty()) ReadAvailable();
  if (events_.empty() && hung_up_) {
    // Reported on every poll from now on: the program is expected to end.
    event = InputEvent{};
    event.kind = InputEvent::Kind::kHangUp;
    reported_hang_up_ = true;
    return true;
  }
  if (events_.empty()) return false;
  event = std::move(events_.front());
  events_.pop_front();
  return true;
}

void NcursesTerminal::WaitForInput(std::chrono::milliseconds timeout) {
  if (!events_.empty() || hung_up_ || g_exit_signal != 0) return;
  pollfd p{impl_->options.in_fd, POLLIN, 0};
  const int n = poll(&p, 1, static_cast<int>(std::max<int64_t>(0, timeout.count())));
  if (n < 0) return;  // EINTR: a signal (resize, exit request) to look at now
  if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) {
    hung_up_ = true;
    return;
  }
  if (p.revents & POLLIN) {
    int pending = 0;
    // Readable with nothing to read is end of file: the terminal has gone.
    if (ioctl(impl_->options.in_fd, FIONREAD, &pending) == 0 && pending == 0) hung_up_ = true;
  }
}

void NcursesTerminal::Suspend() {
  Impl& m = *impl_;
  def_prog_mode();
  endwin();
  struct sigaction dfl {
  }, old{};
  sigemptyset(&dfl.sa_mask);
  dfl.sa_handler = SIG_DFL;
  sigaction(SIGTSTP, &dfl, &old);
  kill(0, SIGTSTP);  // the whole job stops, as the shell expects; we continue on fg
  sigaction(SIGTSTP, &old, nullptr);
  reset_prog_mode();
  m.full_redraw = true;
  m.cursor_shape = -1;
  HandleResize();
}

void NcursesTerminal::HandleResize() {
  Impl& m = *impl_;
  int rows = 0, cols = 0;
  getmaxyx(stdscr, rows, cols);
  too_small_ = rows < kScreenRows || cols < kScreenCols;
  m.full_redraw = true;
  if (too_small_) {
    DrawNotice();
  } else {
    Redraw();
  }
}

void NcursesTerminal::DrawNotice() {
  int rows = 0, cols = 0;
  getmaxyx(stdscr, rows, cols);
  werase(stdscr);
  attrset(A_NORMAL);
  curs_set(0);
  char size[96];
  std::snprintf(size, sizeof size, "This window has %d columns and %d rows.", cols, rows);
  const std::string lines[] = {
      kSizeNotice,
      size,
      "Make the window larger (or the font smaller); the program comes back as soon as it fits.",
      "Press Ctrl+C to quit.",
  };
  // Word-wrapped to the window, so even a very small window shows the whole notice.
  int y = 0;
  for (const std::string& text : lines) {
    size_t pos = 0;
    while (pos < text.size() && y < rows) {
      size_t len = std::min(text.size() - pos, static_cast<size_t>(std::max(cols, 1)));
      if (pos + len < text.size()) {
        const size_t space = text.rfind(' ', pos + len);
        if (space != std::string::npos && space > pos) len = space - pos;
      }
      mvaddnstr(y++, 0, text.c_str() + pos, static_cast<int>(len));
      pos += len;
      while (pos < text.size() && text[pos] == ' ') ++pos;
    }
    if (y < rows && &text == &lines[0]) ++y;
  }
  wnoutrefresh(stdscr);
  doupdate();
}

void NcursesTerminal::Redraw() {
  Impl& m = *impl_;
  werase(stdscr);
  clearok(curscr, TRUE);
  m.full_redraw = true;
  Present(m.shown);
}

void NcursesTerminal::Present(const Screen& screen) {
  Impl& m = *impl_;
  if (m.screen == nullptr || hung_up_) return;
  if (too_small_) {
    m.shown = screen;  // shown again once the window is large enough
    return;
  }
  bool changed = m.full_redraw;
  for (int r = 1; r <= kScreenRows; ++r) {
    for (int c = 1; c <= kScreenCols; ++c) {
      const ScreenCell cell = screen.At(r, c);
      if (!m.full_redraw && cell == m.shown.At(r, c)) continue;
      changed = true;
      short pair = 0;
      const attr_t a = m.Attributes(cell.attr, pair);
      if (m.utf8) {
        wchar_t wch[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.ch)), 0};
        cchar_t cc;
        setcchar(&cc, wch, a, pair, nullptr);
        mvadd_wch(r - 1, c - 1, &cc);
      } else {
        mvaddch(r - 1, c - 1, FallbackGlyph(cell.ch) | a | COLOR_PAIR(pair));
      }
    }
  }
  const CursorState& cur = screen.Cursor();
  if (m.full_redraw || !(cur == m.shown.Cursor())) changed = true;
  m.full_redraw = false;
  m.shown = screen;
  if (!changed) return;
  move(std::clamp(cur.row, 1, kScreenRows) - 1, std::clamp(cur.col, 1, kScreenCols) - 1);
  curs_set(cur.visible ? 1 : 0);
  wnoutrefresh(stdscr);
  doupdate();
  if (!m.cursor_shape_on.empty() && cur.visible) {
    // The half block reads as a block cursor, the underline as an underline (both blink).
    const int shape = cur.first_line <= (screen.LastScanLine() / 2) ? 1 : 3;
    if (shape != m.cursor_shape) {
      m.cursor_shape = shape;
      const char* s = tiparm(m.cursor_shape_on.c_str(), shape);
      if (s != nullptr) {
        std::fputs(s, m.out);
        std::fflush(m.out);
      }
    }
  }
}

}  // namespace morvale
