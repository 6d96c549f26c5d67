/*
 * Feeds input from one terminal to the program and shows the screen before waiting for more. Pump
 * is the single intake: keys go to a bounded queue, mouse events to the driver, break and reset to
 * the trap handler. PollKey takes whole key strings from the queue, while WaitKey splits an
 * extended key over two calls through pending_scan_.
 */
#include "console/console.h"

namespace morvale {

Console::Console(Terminal& terminal, Clock& clock) : terminal_(terminal), clock_(clock) {}

void Console::Present() { terminal_.Present(screen_); }

void Console::Pump() {
  InputEvent event;
  // Keys beyond the queue's capacity stay with the terminal, as a full keyboard
  // buffer would hold them back.
  while (static_cast<int>(queue_.size()) < kQueueCapacity && terminal_.Poll(event)) {
    switch (event.kind) {
      case InputEvent::Kind::kKey:
        if (!event.key.empty()) queue_.push_back(event.key);
        break;
      case InputEvent::Kind::kMouse:
        mouse_.Apply(event.mouse);
        break;
      case InputEvent::Kind::kBreak:
        RunTrap(Trap::kBreak);
        break;
      case InputEvent::Kind::kReset:
        RunTrap(Trap::kReset);
        break;
      case InputEvent::Kind::kHangUp:
        throw TerminalClosed();
    }
  }
}

// The handler may read keys and so get back here through Pump; in_trap_ makes that nested trap a
// no-op.
void Console::RunTrap(Trap trap) {
  if (in_trap_ || !trap_handler_) return;
  in_trap_ = true;
  // Cleared by destructor, so a handler that leaves by exception does not disable later traps.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{in_trap_};
  trap_handler_(trap);
}

std::string Console::PollKey() {
  if (pending_scan_ >= 0) {
    std::string key(1, static_cast<char>(pending_scan_));
    pending_scan_ = -1;
    return key;
  }
  Present();
  Pump();
  if (queue_.empty()) {
    // A trap answered while pumping may have drawn: the wait may be long, so what the
    // screen holds goes out first.
    Present();
    terminal_.WaitForInput(IdleTimeout());
    Pump();
  }
  // The deadline is spent even when a key was already queued, so it cannot cut short a later wait.
  wake_by_.reset();
  if (queue_.empty()) return {};
  std::string key = std::move(queue_.front());
  queue_.pop_front();
  return key;
}

std::chrono::milliseconds Console::IdleTimeout() const {
  if (!wake_by_) return Terminal::kNoTimeout;
  const Clock::Duration left = *wake_by_ - clock_.Now();
  if (left <= Clock::Duration::zero()) return std::chrono::milliseconds::zero();
  // Rounded up: waking before the deadline would only find nothing due yet.
  return std::chrono::ceil<std::chrono::milliseconds>(left);
}

char Console::WaitKey() {
  if (pending_scan_ >= 0) {
    const char c = static_cast<char>(pending_scan_);
    pending_scan_ = -1;
    return c;
  }
  for (;;) {
    std::string key = PollKey();
    if (key.empty()) continue;
    // Through uint8_t, scan codes above 127 stay positive and never look like -1, the mark for
    // none pending.
    if (key.size() >= 2) pending_scan_ = static_cast<uint8_t>(key[1]);
    return key[0];
  }
}

void Console::FlushKeys() {
  pending_scan_ = -1;
  // Emptying the queue makes room for keys the terminal held back, so it pumps until none arrive.
  for (;;) {
    Pump();
    if (queue_.empty()) return;
    queue_.clear();
  }
}

void Console::PushKeys(std::string_view keys) {
  queue_.clear();
  pending_scan_ = -1;
  for (size_t i = 0; i < keys.size() && static_cast<int>(queue_.size()) < kQueueCapacity; ++i) {
    // NUL plus 'H' takes one queue slot; a NUL at the very end is queued as a one-byte key.
    if (keys[i] == '\0' && i + 1 < keys.size()) {
      queue_.push_back(std::string{'\0', keys[i + 1]});
      ++i;
    } else {
      queue_.push_back(std::string(1, keys[i]));
    }
  }
}

void Console::Delay(Clock::Duration d) {
  Present();
  clock_.SleepFor(d);
}

void Console::AwaitInput(std::chrono::milliseconds timeout) {
  Present();
  if (static_cast<int>(queue_.size()) < kQueueCapacity) terminal_.WaitForInput(timeout);
  Pump();
}

AdapterCode Console::QueryAdapter() {
  if (adapter_ == 0) {
    const DisplayInfo display = terminal_.Display();
    adapter_ = display.Adapter();
    screen_.SetMonoController(display.MonoController());
  }
  return adapter_;
}

}  // namespace morvale
