// A mouse driver emulation fed by the terminal's mouse events. Positions are virtual
// pixels, 8 per column and 8 per row: column = x / 8 + 1, row = y / 8 + 1.
#pragma once

#include <array>
#include <string>

#include "console/terminal.h"

namespace morvale {

class MouseDriver {
 public:
  // Whether the terminal reports a mouse at all; set by the platform before ResetMouse.
  void SetInstalled(bool installed) { installed_ = installed; }

  // Resets the driver state; returns -1 when a mouse is present, else 0. Every other
  // call does nothing and reports zeros until this has found a mouse.
  int ResetMouse();
  bool Present() const { return present_; }

  void ShowMouse() { ++show_count_; }
  void HideMouse() { --show_count_; }
  bool PointerShown() const { return present_ && show_count_ > 0; }

  // Position and buttons held: bit 0 left, bit 1 right, bit 2 middle.
  void ReadMouse(int& x, int& y, int& buttons) const;
  // button 1 left, 2 right, 3 middle: status = buttons held now, count = presses since
  // the previous call for that button (then restarted), x/y = where the last one was.
  void ReadMousePresses(int button, int& status, int& count, int& x, int& y);
  // Wheel steps since the previous call (then restarted): up counts +1, down -1.
  int TakeWheelSteps();
  // Restricts the pointer to a cell rectangle.
  void ConfineMouse(int top, int left, int bottom, int right);

  int MouseStateSize() const;
  // 0, or -1 without a mouse or when the buffer is too small.
  int SaveMouseState(std::string& buffer) const;
  int RestoreMouseState(const std::string& buffer);

  // Applies one event from the terminal.
  void Apply(const MouseEvent& event);

 private:
  struct State {
    int x = 0, y = 0;
    int buttons = 0;
    std::array<int, 3> press_count{};
    std::array<int, 3> press_x{};
    std::array<int, 3> press_y{};
    int min_x = 0, min_y = 0, max_x = 79 * 8, max_y = 24 * 8;
  };
  void Clamp();

  bool installed_ = false;
  int wheel_steps_ = 0;  // not part of the saved state: a wheel step is used at once
  bool present_ = false;
  int show_count_ = 0;
  State state_;
};

}  // namespace morvale
