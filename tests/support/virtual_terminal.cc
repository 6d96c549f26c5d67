/*
 * Plays a scripted user to the console under test. The script methods append steps, each holding
 * events, a pause or a new window size, and return the terminal so that calls can be chained.
 * WaitForInput works off the front step: it moves its events to the ready queue, advances the fake
 * clock or changes the window. Poll then hands out the ready events one at a time. Time here
 * passes only through pause steps, and waiting after the last step throws ScriptExhausted.
 */
#include "support/virtual_terminal.h"

#include <map>

#include "console/cp437.h"
#include "console/keys.h"

namespace morvale {
namespace {

InputEvent KeyEvent(std::string key) {
  InputEvent e;
  e.kind = InputEvent::Kind::kKey;
  e.key = std::move(key);
  return e;
}

InputEvent KeyEvent(KeyCode code) { return KeyEvent(KeyString(code)); }

const std::map<std::string, InputEvent, std::less<>>& Names() {
  // Built on the first call and never deleted, so the map stays usable until the program ends.
  static const auto* names = [] {
    auto* m = new std::map<std::string, InputEvent, std::less<>>{
        {"Enter", KeyEvent(kEnter)},
        {"Esc", KeyEvent(kEsc)},
        {"Tab", KeyEvent(kTab)},
        {"BS", KeyEvent(kBackspace)},
        {"ShiftTab", KeyEvent(kShiftTab)},
        {"Home", KeyEvent(kHome)},
        {"Up", KeyEvent(kUp)},
        {"PgUp", KeyEvent(kPgUp)},
        {"Left", KeyEvent(kLeft)},
        {"Right", KeyEvent(kRight)},
        {"End", KeyEvent(kEnd)},
        {"Down", KeyEvent(kDown)},
        {"PgDn", KeyEvent(kPgDn)},
        {"Ins", KeyEvent(kIns)},
        {"Del", KeyEvent(kDel)},
        {"CtrlEnd", KeyEvent(kCtrlEnd)},
        {"CtrlHome", KeyEvent(kCtrlHome)},
        {"{", KeyEvent("{")},
    };
    for (int f = 1; f <= 10; ++f) (*m)["F" + std::to_string(f)] = KeyEvent(FunctionKey(f));
    InputEvent e;
    e.kind = InputEvent::Kind::kBreak;
    (*m)["Break"] = e;
    e.kind = InputEvent::Kind::kReset;
    (*m)["Reset"] = e;
    e.kind = InputEvent::Kind::kHangUp;
    (*m)["HangUp"] = e;
    return m;
  }();
  return *names;
}

}  // namespace

VirtualTerminal::VirtualTerminal(FakeClock& clock, DisplayInfo display, ScreenSize window)
    : clock_(clock), display_(display), window_(window) {}

std::vector<InputEvent> VirtualTerminal::Parse(std::string_view script) const {
  std::vector<InputEvent> out;
  // The loop below makes one key of each plain byte, so the conversion has to come first: a
  // two-byte UTF-8 character would otherwise arrive as two keys.
  const std::string bytes = Utf8ToCp437(script);
  size_t i = 0;
  while (i < bytes.size()) {
    if (bytes[i] != '{') {
      out.push_back(KeyEvent(std::string(1, bytes[i])));
      ++i;
      continue;
    }
    // The search skips the first character of the name, so a name is at least one character long.
    const size_t close = bytes.find('}', i + 2);
    if (close == std::string::npos) throw std::invalid_argument("unclosed { in key script");
    const std::string name = bytes.substr(i + 1, close - i - 1);
    i = close + 1;
    if (name.rfind("Wait:", 0) == 0) {
      InputEvent wait;  // marked by an empty key; turned into a pause step by the caller
      wait.kind = InputEvent::Kind::kKey;
      wait.key = "";
      // The row field carries the milliseconds: {Wait:250} gives an event with an empty key and
      // row 250.
      wait.mouse.row = std::stoi(name.substr(5));
      out.push_back(wait);
      continue;
    }
    auto it = Names().find(name);
    if (it == Names().end()) throw std::invalid_argument("unknown key name {" + name + "}");
    out.push_back(it->second);
  }
  return out;
}

VirtualTerminal& VirtualTerminal::Type(std::string_view script) {
  // Each key becomes a step of its own, so the next one is ready only after the program has used
  // up the queue and waits again.
  for (InputEvent& e : Parse(script)) {
    if (e.kind == InputEvent::Kind::kKey && e.key.empty()) {
      steps_.push_back(Step{{}, std::chrono::milliseconds(e.mouse.row)});
    } else {
      steps_.push_back(Step{{std::move(e)}, {}});
    }
  }
  return *this;
}

// Puts all the keys in a single step, so they become ready together, as if typed before the
// program looked. Waits in the script are dropped, since a step with events has no pause.
VirtualTerminal& VirtualTerminal::TypeAhead(std::string_view script) {
  Step step;
  for (InputEvent& e : Parse(script)) {
    if (e.kind == InputEvent::Kind::kKey && e.key.empty()) continue;
    step.events.push_back(std::move(e));
  }
  steps_.push_back(std::move(step));
  return *this;
}

VirtualTerminal& VirtualTerminal::Key(std::string key) {
  steps_.push_back(Step{{KeyEvent(std::move(key))}, {}});
  return *this;
}

namespace {
InputEvent MouseAt(MouseEvent::Kind kind, int row, int col, int button) {
  InputEvent e;
  e.kind = InputEvent::Kind::kMouse;
  e.mouse = MouseEvent{kind, button, row, col};
  return e;
}
}  // namespace

VirtualTerminal& VirtualTerminal::Click(int row, int col, int button) {
  // Press and release share a step, so one wait makes both ready, in this order.
  steps_.push_back(Step{{MouseAt(MouseEvent::Kind::kPress, row, col, button),
                         MouseAt(MouseEvent::Kind::kRelease, row, col, button)},
                        {}});
  return *this;
}

VirtualTerminal& VirtualTerminal::Press(int row, int col, int button) {
  steps_.push_back(Step{{MouseAt(MouseEvent::Kind::kPress, row, col, button)}, {}});
  return *this;
}

VirtualTerminal& VirtualTerminal::Release(int row, int col, int button) {
  steps_.push_back(Step{{MouseAt(MouseEvent::Kind::kRelease, row, col, button)}, {}});
  return *this;
}

VirtualTerminal& VirtualTerminal::Wheel(int row, int col, int steps) {
  Step step;
  // The sign picks the direction and the size gives the number of presses: -3 queues three
  // kWheelDown presses in one step.
  const int button = steps > 0 ? MouseEvent::kWheelUp : MouseEvent::kWheelDown;
  for (int i = 0; i < (steps > 0 ? steps : -steps); ++i) {
    step.events.push_back(MouseAt(MouseEvent::Kind::kPress, row, col, button));
  }
  steps_.push_back(step);
  return *this;
}

VirtualTerminal& VirtualTerminal::Move(int row, int col) {
  steps_.push_back(Step{{MouseAt(MouseEvent::Kind::kMove, row, col, 0)}, {}});
  return *this;
}

VirtualTerminal& VirtualTerminal::Wait(std::chrono::milliseconds d) {
  steps_.push_back(Step{{}, d});
  return *this;
}

VirtualTerminal& VirtualTerminal::Resize(ScreenSize window) {
  steps_.push_back(Step{{}, {}, window});
  return *this;
}

void VirtualTerminal::Present(const Screen& screen) {
  shown_ = screen;
  ++present_count_;
}

bool VirtualTerminal::Poll(InputEvent& event) {
  // Looks only at events already made ready; it never starts the next step, which is left to
  // WaitForInput.
  if (ready_.empty()) return false;
  event = std::move(ready_.front());
  ready_.pop_front();
  return true;
}

void VirtualTerminal::WaitForInput(std::chrono::milliseconds timeout) {
  // Events not yet polled end the wait at once, with no time passing and no step used.
  if (!ready_.empty()) return;
  if (steps_.empty()) throw ScriptExhausted();
  Step& step = steps_.front();
  // Tested before the pause, because a resize step has no events either and would be taken for
  // one. The wait returns with no event queued.
  if (step.resize) {
    window_ = *step.resize;
    steps_.pop_front();
    return;
  }
  if (step.events.empty()) {
    // A pause: time passes in slices of the caller's timeout, all at once for a wait
    // without one.
    const auto slice = timeout < std::chrono::milliseconds::zero()
                           ? step.wait
                           : std::max(std::chrono::milliseconds(1), std::min(step.wait, timeout));
    // A 250 ms pause waited on with a 100 ms timeout takes three calls, of 100, 100 and 50 ms. The
    // 1 ms minimum lets the pause run out even when the timeout is zero.
    clock_.Advance(slice);
    step.wait -= slice;
    if (step.wait.count() <= 0) steps_.pop_front();
    return;
  }
  // The events move out before the pop, which destroys the step that the reference names.
  for (InputEvent& e : step.events) ready_.push_back(std::move(e));
  steps_.pop_front();
}

}  // namespace morvale
