// The message box: a framed pop-up of at most four lines, centred on column 40 just
// below the cursor row (above it near the bottom of the screen), with a drop shadow.
// Showing a text saves the block it covers; an empty text puts that block back exactly.
#pragma once

#include <string>
#include <vector>

#include "console/console.h"
#include "console/screen.h"

namespace morvale {

class MessageBoxWindow {
 public:
  static constexpr int kMaxLines = 4;
  static constexpr int kMaxWidth = 64;

  explicit MessageBoxWindow(Console& console) : console_(console) {}

  // Monochrome colours (frame and text 0x70) instead of frame 0x31 and text 0x30.
  void SetMonochrome(bool mono) { mono_ = mono; }

  // A non-empty text shows it (replacing a box already shown); an empty one removes
  // the box shown, restoring what it covered.
  void Show(const std::string& text);
  bool Shown() const { return shown_; }
  // Forgets a shown box without restoring (the screen under it was repainted).
  void Forget() { shown_ = false; }

  // The lines a text breaks into: at most kMaxWidth characters each, at a carriage
  // return or else at the last space that keeps the line short enough; at most
  // kMaxLines lines (the rest is not shown).
  static std::vector<std::string> BreakLines(const std::string& text);

 private:
  Console& console_;
  bool mono_ = false;
  bool shown_ = false;
  int top_ = 0, left_ = 0, bottom_ = 0, right_ = 0;  // the saved block
  std::vector<ScreenCell> saved_;
};

}  // namespace morvale
