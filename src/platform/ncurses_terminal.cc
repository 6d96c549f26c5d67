#include "platform/ncurses_terminal.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <fcntl.h>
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
#include <climits>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "console/cp437.h"
#include "platform/key_decoder.h"
#include "platform/locale.h"

// ncurses defines these as macros; they collide with our own names.
#undef Delay
#undef lines
#undef columns

namespace morvale {
namespace {

// ---- Signal-side state ----------------------------------------------------------------
// Signal handlers cannot reach an object, so the little they need lives here: a flag
// for the orderly way out, the wake pipe and ncurses' resize handler for the wait, and a
// prepared byte string plus the saved tty modes for the crash path. Nothing else in the
// program is global.
volatile sig_atomic_t g_exit_signal = 0;
struct CrashRestore {
  int fd = -1;
  std::array<char, 512> bytes{};
  size_t length = 0;
  termios modes{};
  bool active = false;
};
CrashRestore g_restore;
// The write end of the pipe that wakes a wait for input when a signal arrives (-1 for
// none), and the handler ncurses installed for SIGWINCH, which ours passes it on to.
volatile sig_atomic_t g_wake_fd = -1;
void (*g_curses_resize_handler)(int) = nullptr;

// Every signal whose default action ends the program and that can be caught is one of
// these: the exit signals unwind the program in order (the terminal restored by its
// destructor), the crash signals restore it from the handler and end with the signal.
constexpr int kExitSignals[] = {SIGTERM, SIGHUP,  SIGQUIT, SIGINT,    SIGPIPE,
                                SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
                                SIGIO,   SIGPWR,  SIGXCPU, SIGXFSZ,   SIGSTKFLT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP};

// The exit signals and the real-time signals (whose number is only known at run time).
std::vector<int> ExitSignals() {
  std::vector<int> signals(std::begin(kExitSignals), std::end(kExitSignals));
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) signals.push_back(sig);
  return signals;
}

// A wait for input blocks in poll() without a timeout; a signal that the next read must
// look at writes a byte to the wake pipe, so it cannot slip in between the last read and
// the poll and leave the program asleep.
void WakeFromSignal() {
  const int fd = g_wake_fd;
  if (fd < 0) return;
  const int saved = errno;
  const char byte = 1;
  // A full pipe already holds a wake-up.
  [[maybe_unused]] const ssize_t n = write(fd, &byte, 1);
  errno = saved;
}

void OnResizeSignal(int sig) {
  if (g_curses_resize_handler != nullptr) g_curses_resize_handler(sig);
  WakeFromSignal();
}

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
  WakeFromSignal();
}

[[noreturn]] void OnTerminate() {
  RestoreFromSignal();
  std::abort();
}

// ---- Colours and glyphs ---------------------------------------------------------------

// PC colour order is blue-green-red from bit 0; ANSI is red-green-blue.
int AnsiColor(int pc) { return (pc & 2) | ((pc & 1) << 2) | ((pc & 4) >> 2) | (pc & 8); }

// ASCII stand-ins for what a locale without UTF-8 cannot show: each row names the
// characters that fold to one ASCII character. Box characters go through the terminal's
// line-drawing set instead (FallbackGlyphs).
struct AsciiFold {
  std::u32string_view from;
  char to;
};
constexpr AsciiFold kAsciiFolds[] = {
    {U"Ç", 'C'},       {U"üúùûµ", 'u'}, {U"éêëèæε", 'e'},
    {U"âäàåáªα", 'a'}, {U"ç¢", 'c'},    {U"ïîìí", 'i'},
    {U"ÄÅ", 'A'},      {U"ÉÆ", 'E'},    {U"ôöòóº☺☻°♂♀○◙", 'o'},
    {U"ÿ", 'y'},       {U"ÖΘΩ", 'O'},   {U"Ü", 'U'},
    {U"ñⁿ∩", 'n'},     {U"Ñ", 'N'},     {U"£∟", 'L'},
    {U"¥", 'Y'},       {U"ƒΦφ", 'f'},   {U"¿", '?'},
    {U"¡‼", '!'},      {U"«←◄≤", '<'},  {U"»→►≥", '>'},
    {U"•∙·", '.'},     {U"♥♦♣♠☼", '*'}, {U"↑▲⌂", '^'},
    {U"↓▼√", 'v'},     {U"±", '+'},     {U"÷½¼", '/'},
    {U"ß", 'B'},       {U"²", '2'},     {U"\u00A0", ' '},
    {U"Γ", 'G'},       {U"π", 'p'},     {U"Σ§", 'S'},
    {U"σ", 's'},       {U"τ", 't'},     {U"δ♪♫", 'd'},
    {U"∞", '8'},       {U"≡", '='},     {U"≈", '~'},
    {U"⌠⌡↕↨", '|'},    {U"⌐¬▬↔", '-'},  {U"¶₧", 'P'},
};

char AsciiFoldOf(char32_t cp) {
  for (const AsciiFold& row : kAsciiFolds) {
    if (row.from.find(cp) != std::u32string_view::npos) return row.to;
  }
  return '?';
}

// What each CP437 code is drawn as without UTF-8: printable ASCII as itself, box
// drawing and a few symbols from the line-drawing set, the rest folded to ASCII. Built
// once ncurses has filled its line-drawing map (after newterm).
std::array<chtype, 256> FallbackGlyphs() {
  struct LineDrawing {
    std::u32string_view from;
    chtype glyph;
  };
  const LineDrawing kLineDrawing[] = {
      {U"─═", ACS_HLINE},       {U"│║", ACS_VLINE},      {U"┌╔╒╓", ACS_ULCORNER},
      {U"┐╗╕╖", ACS_URCORNER},  {U"└╚╘╙", ACS_LLCORNER}, {U"┘╝╛╜", ACS_LRCORNER},
      {U"├╠╞╟", ACS_LTEE},      {U"┤╣╡╢", ACS_RTEE},     {U"┬╦╤╥", ACS_TTEE},
      {U"┴╩╧╨", ACS_BTEE},      {U"┼╬╪╫", ACS_PLUS},     {U"░▒▓", ACS_CKBOARD},
      {U"█▄▀▌▐■◘◙", ACS_BLOCK}, {U"↑", ACS_UARROW},      {U"↓", ACS_DARROW},
      {U"►→", ACS_RARROW},      {U"◄←", ACS_LARROW},     {U"°", ACS_DEGREE},
      {U"±", ACS_PLMINUS},      {U"·∙•", ACS_BULLET},    {U"≤", ACS_LEQUAL},
      {U"≥", ACS_GEQUAL},       {U"π", ACS_PI},          {U"£", ACS_STERLING},
  };
  std::array<chtype, 256> glyphs{};
  for (int code = 0; code < 256; ++code) {
    chtype& glyph = glyphs[static_cast<size_t>(code)];
    if (code >= 0x20 && code < 0x7F) {
      glyph = static_cast<chtype>(code);
      continue;
    }
    if (code == 0) {
      glyph = ' ';
      continue;
    }
    const char32_t cp = Cp437ToUnicode(static_cast<uint8_t>(code));
    glyph = static_cast<chtype>(static_cast<unsigned char>(AsciiFoldOf(cp)));
    for (const LineDrawing& row : kLineDrawing) {
      if (row.from.find(cp) != std::u32string_view::npos) {
        glyph = row.glyph;
        break;
      }
    }
  }
  return glyphs;
}

// The notice lines word-wrapped to the window's width.
std::vector<std::string> WrapNotice(const std::vector<std::string>& paragraphs, int cols) {
  std::vector<std::string> lines;
  const size_t width = static_cast<size_t>(std::max(cols, 1));
  for (const std::string& text : paragraphs) {
    size_t pos = 0;
    while (pos < text.size()) {
      size_t len = std::min(text.size() - pos, width);
      if (pos + len < text.size()) {
        const size_t space = text.rfind(' ', pos + len);
        if (space != std::string::npos && space > pos) len = space - pos;
      }
      lines.push_back(text.substr(pos, len));
      pos += len;
      while (pos < text.size() && text[pos] == ' ') ++pos;
    }
    if (&text == &paragraphs.front()) lines.emplace_back();
  }
  return lines;
}

const char* TermCap(const char* name) {
  const char* s = tigetstr(name);
  return s == nullptr || s == reinterpret_cast<char*>(-1) ? nullptr : s;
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
  bool sgr_mouse_asked = false;               // SGR reports asked for by us (SpeaksSgrMouseUnsaid)
  std::array<chtype, 256> fallback_glyphs{};  // without UTF-8
  std::map<int, KeyMeaning> custom_keys;      // key codes bound by us or found in terminfo
  int next_custom = KEY_MAX + 1;
  Screen shown;  // what stdscr holds now
  bool full_redraw = true;
  ScreenSize window;            // the window's size in cells
  int top = 0, left = 0;        // where the shown screen stands in a larger window
  std::string cursor_shape_on;  // Ss with the last shape sent, or empty
  int cursor_shape = -1;
  int wake_read = -1, wake_write = -1;  // the wake pipe of WakeFromSignal
  std::vector<std::pair<int, struct sigaction>> old_actions;
  void (*old_terminate)() = nullptr;

  attr_t Attributes(uint8_t attr, short& pair) const;

  // The steps of setting up, in their order.
  void InstallSignalHandlers();
  void OpenWakePipe();
  void StartCurses();
  int SetUpColors();  // the number of colours drawn: 0, 8 or 16
  void BindKeys();
  bool EnableMouse();
  void AskSgrMouse(bool on) const;  // SGR mouse reports on or off, where ncurses did not ask
  void PrepareCrashRestore(bool mouse);
  void WatchResizes();
  void BufferWholeUpdates();

  void DrainWakePipe() const;
  void Place(ScreenSize size);  // top and left for a screen of that size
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

// Installed before ncurses starts, so ncurses leaves these signals to us.
void NcursesTerminal::Impl::InstallSignalHandlers() {
  g_exit_signal = 0;
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = OnExitSignal;
  for (int sig : ExitSignals()) {
    struct sigaction old {};
    sigaction(sig, &sa, &old);
    old_actions.emplace_back(sig, old);
  }
  sa.sa_handler = OnCrashSignal;
  sa.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (int sig : kCrashSignals) {
    struct sigaction old {};
    sigaction(sig, &sa, &old);
    old_actions.emplace_back(sig, old);
  }
  old_terminate = std::set_terminate(OnTerminate);
}

void NcursesTerminal::Impl::OpenWakePipe() {
  int fds[2];
  if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return;  // waits then rely on EINTR alone
  wake_read = fds[0];
  wake_write = fds[1];
  g_wake_fd = wake_write;
}

void NcursesTerminal::Impl::DrainWakePipe() const {
  if (wake_read < 0) return;
  char bytes[64];
  while (read(wake_read, bytes, sizeof bytes) > 0) {
  }
}

void NcursesTerminal::Impl::StartCurses() {
  in = fdopen(dup(options.in_fd), "r");
  out = fdopen(dup(options.out_fd), "w");
  if (in == nullptr || out == nullptr) throw TerminalUnavailable("cannot open the terminal");
  RequireScreenTerminal(options.term, options.out_fd);
  screen = newterm(options.term, out, in);
  if (screen == nullptr) {
    const char* term = options.term != nullptr ? options.term : std::getenv("TERM");
    throw TerminalUnavailable(
        std::string("unknown terminal type \"") + (term ? term : "") +
        "\": set TERM to the name of your terminal (for example xterm-256color)");
  }
  set_term(screen);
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
  fallback_glyphs = FallbackGlyphs();
}

int NcursesTerminal::Impl::SetUpColors() {
  if (!has_colors()) return 0;
  start_color();
  assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  if (COLORS >= 16 && COLOR_PAIRS >= 129) {
    // Every colour is drawn with a pair of its own, so pair 0 can be the terminal's
    // defaults: ncurses ends each update by going back to pair 0, and the defaults cost
    // no colour codes there.
    use_default_colors();
    bright_colors = true;
    for (int bg = 0; bg < 8; ++bg) {
      for (int fg = 0; fg < 16; ++fg) {
        init_pair(static_cast<short>(1 + bg * 16 + fg), static_cast<short>(AnsiColor(fg)),
                  static_cast<short>(AnsiColor(bg)));
      }
    }
    return 16;
  }
  for (int n = 0; n < 64; ++n) {
    const int fg = n & 7, bg = n >> 3;
    const int pair = n == 7 ? 0 : (n == 0 ? 7 : n);
    if (pair != 0 && pair < COLOR_PAIRS) {
      init_pair(static_cast<short>(pair), static_cast<short>(AnsiColor(fg)),
                static_cast<short>(AnsiColor(bg)));
    }
  }
  return 8;
}

void NcursesTerminal::Impl::BindKeys() {
  for (const KnownSequence& s : KnownSequences()) {
    int code = key_defined(s.bytes);
    if (code < 0) continue;  // a prefix of another key: leave that one alone
    if (code == 0) {
      // ncurses numbers the extended keys of terminfo above KEY_MAX too: take a code
      // that nothing is bound to yet.
      for (char* bound = nullptr; (bound = keybound(next_custom, 0)) != nullptr; ++next_custom) {
        std::free(bound);
      }
      code = next_custom++;
      if (define_key(s.bytes, code) != OK) continue;
    } else if (code < KEY_MAX && ScanOfCursesKey(code) != 0 && !s.meaning.reset) {
      continue;  // ncurses' own name for it already decodes
    }
    custom_keys[code] = s.meaning;
  }
}

// ncurses reads SGR mouse reports itself only where the terminal's description says
// so (kmous ESC [ <, or an XM string with mode 1006). tmux and GNU screen speak SGR too,
// but their descriptions ask for the older X10 form, which cannot tell a column past
// 223 nor which button was let go. Their X10 reports stay ncurses' to read; the SGR
// ones the decoder reads. A terminal that does not know the mode ignores it and goes on
// with X10, so nothing is lost where the guess is wrong.
namespace {

bool SpeaksSgrMouseUnsaid() {
  const char* kmous = TermCap("kmous");
  if (kmous == nullptr || std::string_view(kmous) != "\033[M") return false;
  if (const char* xm = TermCap("XM"); xm != nullptr && std::strstr(xm, "1006") != nullptr) {
    return false;
  }
  const char* term = termname();
  const std::string_view name = term != nullptr ? term : "";
  return name.starts_with("tmux") || name.starts_with("screen");
}

}  // namespace

bool NcursesTerminal::Impl::EnableMouse() {
  mouseinterval(0);
  const mmask_t want = BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON2_PRESSED | BUTTON2_RELEASED |
                       BUTTON3_PRESSED | BUTTON3_RELEASED | BUTTON4_PRESSED | BUTTON5_PRESSED;
  if (mousemask(want, nullptr) == 0) return false;
  sgr_mouse_asked = SpeaksSgrMouseUnsaid();
  AskSgrMouse(true);
  return true;
}

// Straight to the terminal: the mode is independent of the tracking mode ncurses sets
// and clears (it stays across endwin), and nothing of ncurses' own output is reordered.
void NcursesTerminal::Impl::AskSgrMouse(bool on) const {
  if (!sgr_mouse_asked) return;
  const std::string_view mode = on ? "\033[?1006h" : "\033[?1006l";
  std::fflush(out);
  [[maybe_unused]] const ssize_t written = ::write(options.out_fd, mode.data(), mode.size());
}

// The bytes the crash path writes: leave the alternate screen, normal cursor and
// attributes, keypad and mouse reporting off.
void NcursesTerminal::Impl::PrepareCrashRestore(bool mouse) {
  std::string restore;
  for (const char* cap : {"sgr0", "cnorm", "rmkx", "Se"}) {
    if (const char* s = TermCap(cap)) restore += s;
  }
  if (mouse) restore += "\033[?1006l\033[?1002l\033[?1000l";
  for (const char* cap : {"rmcup", "sgr0"}) {
    if (const char* s = TermCap(cap)) restore += s;
  }
  g_restore.fd = options.out_fd;
  g_restore.length = std::min(restore.size(), g_restore.bytes.size());
  std::memcpy(g_restore.bytes.data(), restore.data(), g_restore.length);
  g_restore.modes = saved_modes;
  g_restore.active = true;
}

// ncurses catches SIGWINCH itself (newterm installs its handler) and reports the resize
// as KEY_RESIZE on the next read; ours passes the signal on and wakes the wait.
void NcursesTerminal::Impl::WatchResizes() {
  struct sigaction current {};
  sigaction(SIGWINCH, nullptr, &current);
  // Ignored, or a handler that is not ncurses' kind: left as it is.
  if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler == SIG_IGN) return;
  if (current.sa_handler != SIG_DFL) g_curses_resize_handler = current.sa_handler;
  struct sigaction sa = current;
  sa.sa_handler = OnResizeSignal;
  sigaction(SIGWINCH, &sa, nullptr);
  old_actions.emplace_back(SIGWINCH, current);
}

// Until the screen has once been left with endwin and come back, ncurses flushes its
// output after every cursor move, so an update reaches the terminal as one write a row.
// Leaving once here, with the output sent nowhere, makes it keep an update in its buffer
// and write it at the end of doupdate. The first presentation then resumes the screen:
// the set-up strings again, and the paint, on the terminal.
void NcursesTerminal::Impl::BufferWholeUpdates() {
  const int curses_fd = fileno(out);
  const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
  const int tty = dup(curses_fd);
  if (nowhere >= 0 && tty >= 0) {
    std::fflush(out);
    if (dup2(nowhere, curses_fd) >= 0) {
      endwin();
      dup2(tty, curses_fd);
    }
  }
  if (nowhere >= 0) close(nowhere);
  if (tty >= 0) close(tty);
  // endwin wrote the terminal's modes to /dev/null, where they did not apply: the tty
  // keeps the program's modes, which the first update sets again anyway.
}

NcursesTerminal::NcursesTerminal() : NcursesTerminal(Options{}) {}

NcursesTerminal::NcursesTerminal(const Options& options) : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  m.options = options;
  if (!isatty(options.in_fd) || !isatty(options.out_fd)) {
    throw TerminalUnavailable("Morvale must be run in a terminal");
  }
  m.utf8 = LocaleIsUtf8();
  tcgetattr(options.in_fd, &m.saved_modes);
  if (options.install_signal_handlers) m.InstallSignalHandlers();

  // From here on a failure must undo what was done so far, signal handlers included.
  try {
    m.OpenWakePipe();
    m.StartCurses();
    const char* no_color = std::getenv("NO_COLOR");
    display_.no_color = no_color != nullptr && no_color[0] != '\0';
    display_.unicode = m.utf8;
    display_.colors = m.SetUpColors();
    m.mono_render = display_.colors == 0 || display_.no_color;
    m.BindKeys();
    if (options.mouse) display_.mouse = m.EnableMouse();
    if (const char* ss = TermCap("Ss")) m.cursor_shape_on = ss;
    m.PrepareCrashRestore(display_.mouse);
    if (options.install_signal_handlers) m.WatchResizes();
    m.BufferWholeUpdates();
    // Nothing is painted yet: the first Present draws the program's first screen (or the
    // notice, when the window is too small).
    MeasureWindow();
    if (too_small_) DrawNotice();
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
    if (display_.mouse) {
      m.AskSgrMouse(false);
      mousemask(0, nullptr);
    }
    curs_set(1);
    if (const char* se = TermCap("Se")) {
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
  g_curses_resize_handler = nullptr;
  g_wake_fd = -1;
  for (int* fd : {&m.wake_read, &m.wake_write}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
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
  void SgrMouse(const SgrMouseReport& report) override { terminal.HandleSgrMouse(report); }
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
  struct ButtonReport {
    mmask_t mask;
    MouseEvent::Kind kind;
    int button;
  };
  static constexpr ButtonReport kButtons[] = {
      {BUTTON1_PRESSED, MouseEvent::Kind::kPress, 0},
      {BUTTON1_RELEASED, MouseEvent::Kind::kRelease, 0},
      {BUTTON3_PRESSED, MouseEvent::Kind::kPress, 1},
      {BUTTON3_RELEASED, MouseEvent::Kind::kRelease, 1},
      {BUTTON2_PRESSED, MouseEvent::Kind::kPress, 2},
      {BUTTON2_RELEASED, MouseEvent::Kind::kRelease, 2},
      {BUTTON4_PRESSED, MouseEvent::Kind::kPress, MouseEvent::kWheelUp},
      {BUTTON5_PRESSED, MouseEvent::Kind::kPress, MouseEvent::kWheelDown},
  };
  for (auto it = reports.rbegin(); it != reports.rend(); ++it) {
    const MEVENT& me = *it;
    bool reported = false;
    for (const ButtonReport& b : kButtons) {
      if ((me.bstate & b.mask) == 0) continue;
      reported = true;
      EmitMouse(me.y, me.x, b.kind, b.button);
    }
    if (!reported) EmitMouse(me.y, me.x, MouseEvent::Kind::kMove, 0);
  }
}

// The SGR code: buttons 0 left, 1 middle, 2 right; +4, +8, +16 the Shift, Meta and Ctrl
// held; +32 a move; +64 the wheel (0 up, 1 down), which has no release.
void NcursesTerminal::HandleSgrMouse(const SgrMouseReport& report) {
  if (too_small_ || !display_.mouse) return;
  const int code = report.code & ~(4 | 8 | 16);
  const int y = report.row - 1, x = report.col - 1;
  if ((code & 32) != 0) {
    EmitMouse(y, x, MouseEvent::Kind::kMove, 0);
  } else if ((code & 64) != 0) {
    if (!report.release && (code & 3) < 2) {
      EmitMouse(y, x, MouseEvent::Kind::kPress,
                (code & 3) == 0 ? MouseEvent::kWheelUp : MouseEvent::kWheelDown);
    }
  } else if ((code & 3) != 3) {
    static constexpr int kButtonOfCode[] = {0, 2, 1};  // ours: 0 left, 1 right, 2 middle
    EmitMouse(y, x, report.release ? MouseEvent::Kind::kRelease : MouseEvent::Kind::kPress,
              kButtonOfCode[code & 3]);
  }
}

// Window cell (y, x), counted from 0, to a screen cell. A press beside the centred
// screen presses nothing; a release or a move there counts at the nearest edge, so a
// button held while the pointer leaves the screen is still let go.
void NcursesTerminal::EmitMouse(int y, int x, MouseEvent::Kind kind, int button) {
  const Impl& m = *impl_;
  const int rows = m.shown.Rows(), cols = m.shown.Cols();
  const int row = y - m.top + 1;
  const int col = x - m.left + 1;
  const bool on_screen = row >= 1 && row <= rows && col >= 1 && col <= cols;
  if (kind == MouseEvent::Kind::kPress && !on_screen) return;
  InputEvent e;
  e.kind = InputEvent::Kind::kMouse;
  e.mouse.row = std::clamp(row, 1, rows);
  e.mouse.col = std::clamp(col, 1, cols);
  e.mouse.kind = kind;
  e.mouse.button = button;
  Emit(e);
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
    return true;
  }
  if (events_.empty()) return false;
  event = std::move(events_.front());
  events_.pop_front();
  return true;
}

bool NcursesTerminal::InterruptPending() {
  ReadAvailable();
  if (hung_up_) return true;
  return std::any_of(events_.begin(), events_.end(), [](const InputEvent& e) {
    return e.kind == InputEvent::Kind::kBreak || e.kind == InputEvent::Kind::kReset ||
           e.kind == InputEvent::Kind::kHangUp;
  });
}

void NcursesTerminal::WaitForInput(std::chrono::milliseconds timeout) {
  if (!events_.empty() || hung_up_ || g_exit_signal != 0) return;
  const Impl& m = *impl_;
  pollfd fds[2] = {{m.options.in_fd, POLLIN, 0}, {m.wake_read, POLLIN, 0}};
  const int wait_ms = timeout < std::chrono::milliseconds::zero()
                          ? -1
                          : static_cast<int>(std::min<int64_t>(timeout.count(), INT_MAX));
  const int n = poll(fds, m.wake_read >= 0 ? 2 : 1, wait_ms);
  // A wake-up only says "look now": the next read takes in what the signal left.
  m.DrainWakePipe();
  if (n < 0) return;  // EINTR: a signal (resize, exit request) to look at now
  const pollfd& tty = fds[0];
  if (tty.revents & (POLLHUP | POLLERR | POLLNVAL)) {
    hung_up_ = true;
    return;
  }
  if (tty.revents & POLLIN) {
    int pending = 0;
    // Readable with nothing to read is end of file: the terminal has gone.
    if (ioctl(m.options.in_fd, FIONREAD, &pending) == 0 && pending == 0) hung_up_ = true;
  }
}

void NcursesTerminal::Suspend() {
  Impl& m = *impl_;
  def_prog_mode();
  m.AskSgrMouse(false);
  endwin();
  struct sigaction dfl {
  }, old{};
  sigemptyset(&dfl.sa_mask);
  dfl.sa_handler = SIG_DFL;
  sigaction(SIGTSTP, &dfl, &old);
  kill(0, SIGTSTP);  // the whole job stops, as the shell expects; we continue on fg
  sigaction(SIGTSTP, &old, nullptr);
  reset_prog_mode();
  m.AskSgrMouse(true);
  m.full_redraw = true;
  m.cursor_shape = -1;
  HandleResize();
}

void NcursesTerminal::MeasureWindow() {
  Impl& m = *impl_;
  getmaxyx(stdscr, m.window.rows, m.window.cols);
  too_small_ = m.window.rows < kScreenRows || m.window.cols < kScreenCols;
  m.Place(m.shown.Size());
}

// Centred in a larger window; a screen larger than the window (the window has just
// shrunk, and the program has not yet drawn for it) from the top left, cut at the edges.
void NcursesTerminal::Impl::Place(ScreenSize size) {
  top = std::max(0, (window.rows - size.rows) / 2);
  left = std::max(0, (window.cols - size.cols) / 2);
}

ScreenSize NcursesTerminal::WindowSize() const { return impl_->window; }

void NcursesTerminal::HandleResize() {
  MeasureWindow();
  impl_->full_redraw = true;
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
  // Word-wrapped to the window, so even a very small window shows the whole notice, and
  // centred in it like the screen it stands for.
  const std::vector<std::string> lines = WrapNotice(
      {kSizeNotice, size,
       "Make the window larger (or the font smaller); the program comes back as soon as it "
       "fits.",
       "Press Ctrl+C to quit."},
      cols);
  const int height = static_cast<int>(lines.size());
  int y = std::max(0, (rows - height) / 2);
  for (const std::string& line : lines) {
    if (y >= rows) break;
    const int x = std::max(0, (cols - static_cast<int>(line.size())) / 2);
    mvaddnstr(y++, x, line.c_str(), static_cast<int>(line.size()));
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
  if (screen.Size() != m.shown.Size()) {
    // A screen of another size stands elsewhere: nothing of the old one may stay.
    werase(stdscr);
    m.full_redraw = true;
  }
  m.Place(screen.Size());
  const int rows = std::min(screen.Rows(), m.window.rows - m.top);
  const int cols = std::min(screen.Cols(), m.window.cols - m.left);
  bool changed = m.full_redraw;
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= cols; ++c) {
      const ScreenCell cell = screen.At(r, c);
      if (!m.full_redraw && cell == m.shown.At(r, c)) continue;
      changed = true;
      short pair = 0;
      const attr_t a = m.Attributes(cell.attr, pair);
      const int y = m.top + r - 1, x = m.left + c - 1;
      if (m.utf8) {
        wchar_t wch[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.ch)), 0};
        cchar_t cc;
        setcchar(&cc, wch, a, pair, nullptr);
        mvadd_wch(y, x, &cc);
      } else {
        mvaddch(y, x, m.fallback_glyphs[cell.ch] | a | COLOR_PAIR(pair));
      }
    }
  }
  const CursorState& cur = screen.Cursor();
  if (m.full_redraw || !(cur == m.shown.Cursor())) changed = true;
  m.full_redraw = false;
  m.shown = screen;
  if (!changed) return;
  move(m.top + std::clamp(cur.row, 1, std::max(rows, 1)) - 1,
       m.left + std::clamp(cur.col, 1, std::max(cols, 1)) - 1);
  curs_set(cur.visible ? 1 : 0);
  wnoutrefresh(stdscr);
  doupdate();
  if (!m.cursor_shape_on.empty() && cur.visible) {
    // The half block reads as a block cursor, the underline as an underline (both blink).
    // Sent only when it changes, after the update (putp would write to stdout).
    const int shape = cur.first_line <= (screen.LastScanLine() / 2) ? 1 : 3;
    if (shape != m.cursor_shape) {
      m.cursor_shape = shape;
      if (const char* s = tiparm(m.cursor_shape_on.c_str(), shape)) {
        std::fputs(s, m.out);
        std::fflush(m.out);
      }
    }
  }
}

}  // namespace morvale
