// The real terminal, on ncursesw. It shows the cell model centred in the window
// (CP437 glyphs through UTF-8, or line drawing and ASCII in other locales; PC colours as
// ANSI colours), decodes keys into key strings (a byte, or NUL + PC scan code) and mouse
// reports into MouseEvents (window cells taken back to screen cells), and waits for input
// in poll() on the tty.
//
// Costs: nothing is drawn before the program's first Present, and an update goes to the
// terminal in one write (a few for a whole screen). An idle wait has no timeout: it ends
// on input, or on a signal it must look at (resize, exit request), which also writes to a
// wake pipe, so a signal that comes between the last read and the wait still ends it.
//
// Special keys: Ctrl+C is the break combination (InputEvent kBreak). The reset
// combination (kReset) is Ctrl+Alt+Del where the terminal passes it on (CSI 3;7~), or
// the alternative chord Ctrl+Alt+End (CSI 1;7F / CSI 4;7~), or Alt+Ctrl+R (Esc then
// Ctrl+R) for terminals such as the Linux console that send neither. Ctrl+Z suspends
// the program; `fg` redraws it.
//
// A terminal smaller than 80x25 shows a notice saying how to enlarge it until it fits;
// keys typed meanwhile are dropped (they would act on a screen nobody can see), and
// Ctrl+C leaves the program (kHangUp).
//
// The notice and a screen centred in a larger window follow every resize. WindowSize is
// the window's size, for a screen that fills it (explore); a screen larger than the
// window, shown before the program has drawn for a smaller one, is cut at its edges.
//
// Terminal restore: the object owns every mode change and undoes it in its destructor.
// SIGTERM, SIGHUP, SIGQUIT, an outside SIGINT and every other catchable signal that
// would end the program (SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM, the real-time signals, ...)
// only set a flag: the next Poll reports kHangUp so the program unwinds and this
// destructor restores the terminal. A second such signal, a crash signal (SIGSEGV,
// SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP) or std::terminate restores the
// terminal from the signal handler (async-signal-safe writes only) and ends the
// program with that signal.
//
// Only one NcursesTerminal may exist at a time (ncurses and signals are process-wide).
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "console/terminal.h"

namespace morvale {

struct SgrMouseReport;

// The terminal could not be set up (not a terminal, an unknown TERM, a terminal that
// cannot move its cursor, ...); nothing was written to it.
struct TerminalUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class NcursesTerminal : public Terminal {
 public:
  struct Options {
    int in_fd = 0;  // the tty to read and write; both must be terminals
    int out_fd = 1;
    const char* term = nullptr;  // terminfo name; nullptr takes $TERM
    bool mouse = true;
    bool install_signal_handlers = true;
    // Told the bytes of every escape sequence that decodes to no key (keycheck shows
    // them); such sequences are dropped either way.
    std::function<void(const std::string& bytes)> unrecognised;
  };

  // The notice shown while the terminal is too small (first line).
  static constexpr const char* kSizeNotice =
      "Morvale needs a terminal of at least 80 columns and 25 rows";

  NcursesTerminal();
  explicit NcursesTerminal(const Options& options);
  ~NcursesTerminal() override;
  NcursesTerminal(const NcursesTerminal&) = delete;
  NcursesTerminal& operator=(const NcursesTerminal&) = delete;

  void Present(const Screen& screen) override;
  bool Poll(InputEvent& event) override;
  void WaitForInput(std::chrono::milliseconds timeout) override;
  DisplayInfo Display() const override { return display_; }
  ScreenSize WindowSize() const override;
  // Takes in the input that has arrived, without waiting, and tells whether a wait of
  // the program must end at once: the break or reset combination was typed, or the
  // terminal has gone (a hang-up, a termination signal). The input stays for Poll.
  bool InterruptPending();

  // Whether the notice is showing because the terminal is smaller than 80x25.
  bool TooSmall() const { return too_small_; }

 private:
  struct Impl;
  struct DecoderHost;
  void ReadAvailable();
  void Deliver(InputEvent event);  // a decoded event, filtered while the window is too small
  void HandleMouse();
  void HandleSgrMouse(const SgrMouseReport& report);
  void EmitMouse(int y, int x, MouseEvent::Kind kind, int button);
  void MeasureWindow();  // the window's size, and too_small_
  void HandleResize();
  void Suspend();
  void Emit(InputEvent event);
  void DrawNotice();
  void Redraw();
  // Undoes every change to the terminal and the process; safe to call twice.
  void Shutdown();

  std::unique_ptr<Impl> impl_;
  DisplayInfo display_;
  std::deque<InputEvent> events_;
  bool too_small_ = false;
  bool hung_up_ = false;
};

}  // namespace morvale
