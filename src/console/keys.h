// The keys of the keyboard as the program names them. A key is read as a key string
// (one byte, or NUL and a scan code for an extended key) and handed around as its
// KeyCode: 0 for none, the character code of a one-byte key, minus the scan code of an
// extended key (F1 is -59).
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"

namespace morvale {

// A plain enum: the form editor keeps the key in a 16-bit member of FormState and a key
// button's code is a number of the form definitions, so KeyCode values compare with
// integers as they are. Any other character code is a KeyCode too (KeyCode{'a'}).
enum KeyCode : int {
  kNoKey = 0,
  kCtrlC = 3,
  kBackspace = 8,
  kTab = 9,
  kEnter = 13,
  kCtrlR = 18,
  kCtrlZ = 26,
  kEsc = 27,
  kSpace = 32,
  kNulKey = -3,  // Ctrl+@ (Ctrl+2)
  kShiftTab = -15,
  kAltQ = -16,  // the top row of letters to Alt+P, -25
  kAltA = -30,  // to Alt+L, -38
  kAltZ = -44,  // to Alt+M, -50
  kF1 = -59,
  kF2 = -60,
  kF3 = -61,
  kF4 = -62,
  kF5 = -63,
  kF6 = -64,
  kF7 = -65,
  kF8 = -66,
  kF9 = -67,
  kF10 = -68,
  kHome = -71,
  kUp = -72,
  kPgUp = -73,
  kLeft = -75,
  kCentre = -76,  // keypad 5 without Num Lock
  kRight = -77,
  kEnd = -79,
  kDown = -80,
  kPgDn = -81,
  kIns = -82,
  kDel = -83,
  kShiftF1 = -84,  // to Shift+F10, -93
  kCtrlF1 = -94,   // to Ctrl+F10, -103
  kAltF1 = -104,   // to Alt+F10, -113
  kCtrlEnd = -117,
  kCtrlHome = -119,
  kAlt1 = -120,  // to Alt+9, -128
  kAlt0 = -129,
  kF11 = -133,
  kF12 = -134,
};

// F1 to F10 by number (n 1-10); the Shift, Ctrl and Alt rows follow the same order.
constexpr KeyCode FunctionKey(int n) { return static_cast<KeyCode>(kF1 - (n - 1)); }
// Whether the code is an extended key (one that reads as NUL and a scan code).
constexpr bool IsExtended(int code) { return code < 0; }
// The scan code of an extended key, the second byte of its key string.
constexpr int ScanCode(KeyCode code) { return -code; }
constexpr KeyCode ExtendedKey(int scan) { return static_cast<KeyCode>(-scan); }

// The KeyCode of a key string: kNoKey for "", the character code for one byte, minus
// the second byte for two.
KeyCode KeyCodeOf(std::string_view key);
// The key string of a KeyCode, the inverse of KeyCodeOf (kNoKey gives "").
std::string KeyString(KeyCode code);

// Waits for the one key that answers a prompt and returns its whole key string: an
// extended key comes back as its two bytes, so no half of it is left behind for the
// next reader. The cursor is shown where the prompt left it, whatever hid it before
// (the form editor hides it while it redraws a field), so every prompt that waits
// looks the same.
std::string WaitForKey(Console& console);

}  // namespace morvale
