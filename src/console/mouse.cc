/*
 * Keeps the state a polled mouse driver would report, fed by terminal events. Apply folds each
 * event into position, held buttons, press counts and wheel steps, and reading presses or wheel
 * steps uses them up. Until ResetMouse finds an installed mouse, events are dropped and reads give
 * zeros.
 */
#include "console/mouse.h"

#include <algorithm>
#include <cstring>

namespace morvale {

int MouseDriver::ResetMouse() {
  present_ = installed_;
  state_ = State{};
  // Column 41, row 13: 320 / 8 + 1 and 96 / 8 + 1.
  state_.x = 40 * 8;
  state_.y = 12 * 8;
  show_count_ = 0;
  return present_ ? -1 : 0;
}

void MouseDriver::ReadMouse(int& x, int& y, int& buttons) const {
  if (!present_) {
    x = y = buttons = 0;
    return;
  }
  x = state_.x;
  y = state_.y;
  buttons = state_.buttons;
}

void MouseDriver::ReadMousePresses(int button, int& status, int& count, int& x, int& y) {
  status = count = x = y = 0;
  if (!present_ || button < 1 || button > 3) return;
  // The driver numbers buttons left, right, middle; so do the bits.
  const int i = button - 1;
  status = state_.buttons;
  count = state_.press_count[i];
  x = state_.press_x[i];
  y = state_.press_y[i];
  // Only this button's count restarts; its last press position stays, so a later call may return
  // count 0 with old coordinates.
  state_.press_count[i] = 0;
}

int MouseDriver::TakeWheelSteps() {
  const int steps = wheel_steps_;
  wheel_steps_ = 0;
  return present_ ? steps : 0;
}

void MouseDriver::ConfineMouse(int top, int left, int bottom, int right) {
  if (!present_) return;
  // Cells count from 1, pixels from 0: columns 10 to 20 become 72 to 152.
  state_.min_x = (std::min(left, right) - 1) * 8;
  state_.max_x = (std::max(left, right) - 1) * 8;
  state_.min_y = (std::min(top, bottom) - 1) * 8;
  state_.max_y = (std::max(top, bottom) - 1) * 8;
  Clamp();
}

int MouseDriver::MouseStateSize() const { return present_ ? static_cast<int>(sizeof(State)) : 0; }

int MouseDriver::SaveMouseState(std::string& buffer) const {
  // The caller sizes the buffer beforehand, using MouseStateSize; it is never grown here.
  if (!present_ || buffer.size() < sizeof(State)) return -1;
  std::memcpy(buffer.data(), &state_, sizeof(State));
  return 0;
}

int MouseDriver::RestoreMouseState(const std::string& buffer) {
  if (!present_ || buffer.size() < sizeof(State)) return -1;
  std::memcpy(&state_, buffer.data(), sizeof(State));
  Clamp();
  return 0;
}

void MouseDriver::Apply(const MouseEvent& event) {
  if (!present_) return;
  state_.x = (event.col - 1) * 8;
  state_.y = (event.row - 1) * 8;
  // Clamping comes first so that a press is recorded inside the confined rectangle.
  Clamp();
  if (event.kind == MouseEvent::Kind::kPress && event.button == MouseEvent::kWheelUp)
    ++wheel_steps_;
  if (event.kind == MouseEvent::Kind::kPress && event.button == MouseEvent::kWheelDown)
    --wheel_steps_;
  // Other button numbers have no bit or counter, but have already moved the pointer.
  if (event.button < 0 || event.button > 2) return;
  const int bit = 1 << event.button;
  switch (event.kind) {
    case MouseEvent::Kind::kPress:
      state_.buttons |= bit;
      ++state_.press_count[event.button];
      state_.press_x[event.button] = state_.x;
      state_.press_y[event.button] = state_.y;
      break;
    case MouseEvent::Kind::kRelease:
      state_.buttons &= ~bit;
      break;
    case MouseEvent::Kind::kMove:
      break;
  }
}

void MouseDriver::Clamp() {
  // std::clamp needs min <= max, which ConfineMouse ensures by ordering its corners.
  state_.x = std::clamp(state_.x, state_.min_x, state_.max_x);
  state_.y = std::clamp(state_.y, state_.min_y, state_.max_y);
}

}  // namespace morvale
