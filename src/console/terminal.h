// The seam between the program and a real or virtual terminal. The program draws into
// a Screen; Present() shows it. Input arrives as InputEvents: key strings (a byte,
// or NUL + scan code), mouse events and the break/reset combinations.
#pragma once

#include <chrono>
#include <string>

#include "console/attributes.h"
#include "console/screen.h"

namespace morvale {

struct MouseEvent {
  static constexpr int kWheelUp = 3;
  static constexpr int kWheelDown = 4;
  enum class Kind { kPress, kRelease, kMove };
  Kind kind = Kind::kMove;
  // 0 left, 1 right, 2 middle (press and release); a wheel step is a press of
  // kWheelUp or kWheelDown.
  int button = 0;
  int row = 1;  // cell position, 1-based
  int col = 1;
};

struct InputEvent {
  enum class Kind {
    kKey,     // key: "a", "\r", or "\0;" (NUL + scan code) for an extended key
    kMouse,   // mouse
    kBreak,   // the break combination (Ctrl+C)
    kReset,   // the reset combination (Ctrl+Alt+Del or its alternative)
    kHangUp,  // the terminal went away: the program should end
  };
  Kind kind = Kind::kKey;
  std::string key;
  MouseEvent mouse;
};

// What the terminal can show; start-up turns it into an AdapterCode.
struct DisplayInfo {
  int colors = 16;        // 0 (monochrome), 8 or 16
  bool no_color = false;  // NO_COLOR is set: start-up treats it like "/B"
  bool unicode = true;    // glyphs are shown through UTF-8 (else line drawing / ASCII)
  bool mouse = false;     // the terminal reports mouse events

  // A terminal without colours is a monochrome display adapter on the monochrome
  // controller (code 1); any colour terminal is a colour VGA (code 7).
  AdapterCode Adapter() const { return colors == 0 ? kMonochromeAdapter : kVgaColor; }
  bool MonoController() const { return colors == 0; }
};

class Terminal {
 public:
  // The timeout of a wait that only input or a signal ends.
  static constexpr std::chrono::milliseconds kNoTimeout{-1};

  virtual ~Terminal() = default;

  // Shows the screen model: changed cells and the cursor. A screen smaller than the
  // window stands centred in it; of one larger, what fits is shown.
  virtual void Present(const Screen& screen) = 0;
  // Takes the next input event that has arrived, without waiting.
  virtual bool Poll(InputEvent& event) = 0;
  // Blocks until input may be available, a signal the terminal handles (resize, stop and
  // continue, hang-up, termination) has arrived, or the timeout passes; kNoTimeout waits
  // without a clock. It may return early with nothing new.
  virtual void WaitForInput(std::chrono::milliseconds timeout) = 0;
  virtual DisplayInfo Display() const = 0;
  // The window's size in cells, as of the last input taken in: a resize is known once
  // Poll or WaitForInput has returned after it. A terminal that cannot tell is 80x25.
  virtual ScreenSize WindowSize() const { return {}; }
};

}  // namespace morvale
