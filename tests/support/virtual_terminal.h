// A scripted terminal for tests, fuzzing and soak runs. Keys are typed one at a time:
// each scripted step is handed over only when the program waits for input, the way a
// person types after looking at the screen. When the script is used up and the
// program waits again, WaitForInput throws ScriptExhausted, so a test never hangs.
#pragma once

#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/terminal.h"
#include "support/fake_clock.h"

namespace morvale {

struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("the key script ran out while the program waited") {}
};

class VirtualTerminal : public Terminal {
 public:
  explicit VirtualTerminal(FakeClock& clock, DisplayInfo display = {}, ScreenSize window = {});

  // Types keys, one step each. Plain characters stand for themselves; names in braces
  // are keys and actions: {Enter} {Esc} {Tab} {ShiftTab} {BS} {Up} {Down} {Left}
  // {Right} {Home} {End} {PgUp} {PgDn} {Ins} {Del} {CtrlHome} {CtrlEnd} {F1}..{F10}
  // {Break} {Reset} {HangUp} {Wait:N} (N milliseconds pass) {{} (a brace).
  // Unknown names throw std::invalid_argument.
  VirtualTerminal& Type(std::string_view script);
  // Queues the keys of a script as one step: all arrive together (typed ahead).
  VirtualTerminal& TypeAhead(std::string_view script);
  // One key string (byte, or NUL + scan code) as its own step.
  VirtualTerminal& Key(std::string key);
  // Mouse: a press and a release of a button (0 left, 1 right) at a cell, one step.
  VirtualTerminal& Click(int row, int col, int button = 0);
  VirtualTerminal& Press(int row, int col, int button = 0);
  VirtualTerminal& Release(int row, int col, int button = 0);
  VirtualTerminal& Move(int row, int col);
  // One step of the wheel at a cell: up (steps > 0) or down, |steps| notches.
  VirtualTerminal& Wheel(int row, int col, int steps);
  // Lets time pass while the program waits.
  VirtualTerminal& Wait(std::chrono::milliseconds d);
  // The window takes a new size, one step: the wait it ends returns with no input, as a
  // real terminal's wait does after a resize.
  VirtualTerminal& Resize(ScreenSize window);

  bool ScriptDone() const { return steps_.empty() && ready_.empty(); }

  // What the terminal shows: the screen as last presented.
  const Screen& Shown() const { return shown_; }
  int PresentCount() const { return present_count_; }

  void Present(const Screen& screen) override;
  bool Poll(InputEvent& event) override;
  void WaitForInput(std::chrono::milliseconds timeout) override;
  DisplayInfo Display() const override { return display_; }
  ScreenSize WindowSize() const override { return window_; }

 private:
  struct Step {
    std::vector<InputEvent> events;
    std::chrono::milliseconds wait{0};  // a pause instead of events when events is empty
    std::optional<ScreenSize> resize = std::nullopt;  // a resize instead of either
  };
  std::vector<InputEvent> Parse(std::string_view script) const;

  FakeClock& clock_;
  DisplayInfo display_;
  ScreenSize window_;
  std::deque<Step> steps_;
  std::deque<InputEvent> ready_;
  Screen shown_;
  int present_count_ = 0;
};

}  // namespace morvale
