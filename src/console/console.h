// The console: the screen model, the keyboard queue, the mouse driver and the clock,
// tied to one Terminal. Every screen of the program takes a Console& and nothing else
// of the world. What is drawn reaches the terminal before the program next reads a
// key, waits or delays.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/clock.h"
#include "console/mouse.h"
#include "console/screen.h"
#include "console/terminal.h"

namespace morvale {

// Thrown out of a key read when the terminal has gone away (hang-up, closed window).
struct TerminalClosed : std::runtime_error {
  TerminalClosed() : std::runtime_error("the terminal has gone away") {}
};

enum class Trap { kBreak, kReset };

class Console {
 public:
  static constexpr int kQueueCapacity = 15;

  Console(Terminal& terminal, Clock& clock);

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }
  MouseDriver& mouse() { return mouse_; }
  Clock& clock() { return clock_; }
  Terminal& terminal() { return terminal_; }

  // The next key string from the queue: "" when none, one byte for an ordinary key,
  // NUL + scan code for an extended key. When nothing is waiting it blocks until input
  // arrives (a mouse event or a resize returns "" too), or until the deadline of
  // WakeBy, so a polling loop neither spins nor wakes idly: a button held with nothing
  // to repeat wakes nobody.
  std::string PollKey();
  // The next PollKey that has to wait comes back, empty, by this time on the clock at
  // the latest; for what moves on by itself while a button is held (the pick-list's
  // arrows). It holds for that one PollKey.
  void WakeBy(Clock::Duration deadline) { wake_by_ = deadline; }
  // Waits for a key and returns one character; an extended key comes as NUL on one
  // call and its scan code on the next.
  char WaitKey();
  // Discards everything typed ahead (without waiting).
  void FlushKeys();
  // Replaces the queue by the keystrokes of the text (NUL + c is one extended key).
  void PushKeys(std::string_view keys);

  // Shows the screen model on the terminal now.
  void Present();
  // Shows the screen, then sleeps; typed keys stay queued.
  void Delay(Clock::Duration d);
  // Shows the screen and waits at most timeout for input, then takes in what arrived:
  // keys join the queue, mouse events reach the driver. For waits that watch the mouse.
  void AwaitInput(std::chrono::milliseconds timeout);

  // Called on a key read when the break or reset combination arrives. The handler may
  // read keys itself (a second combination meanwhile is ignored) and may throw to leave.
  void SetTrapHandler(std::function<void(Trap)> handler) { trap_handler_ = std::move(handler); }

  // The AdapterCode of the terminal's display: classified on the first call and kept
  // for the run. The screen's cursor shape follows the controller it implies.
  AdapterCode QueryAdapter();

  // Number of keystrokes waiting in the queue (not counting a pending scan code).
  int QueuedKeys() const { return static_cast<int>(queue_.size()); }

 private:
  // Moves arrived input into the queue and the mouse driver, while the queue has room.
  void Pump();
  // How long an empty PollKey may wait: the one deadline a key wait needs.
  std::chrono::milliseconds IdleTimeout() const;
  void RunTrap(Trap trap);

  Terminal& terminal_;
  Clock& clock_;
  Screen screen_;
  MouseDriver mouse_;
  std::deque<std::string> queue_;
  int pending_scan_ = -1;  // second half of an extended key read by WaitKey
  std::function<void(Trap)> trap_handler_;
  bool in_trap_ = false;
  AdapterCode adapter_ = 0;  // 0 until classified
  std::optional<Clock::Duration> wake_by_;
};

}  // namespace morvale
