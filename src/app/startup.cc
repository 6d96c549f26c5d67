/*
 * Reduces the command line and the display class to the switches and the look that start-up stores
 * in the shell state.
 */
#include "app/startup.h"

#include <cctype>

namespace morvale {

std::string JoinCommandLine(int argc, const char* const* argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return line;
}

namespace {

// The letter must be a capital, since only the command line's side is raised. The bound i + 1 also
// covers an empty text, where size() - 1 would wrap around.
bool HasSwitch(std::string_view command_line, char letter) {
  for (size_t i = 0; i + 1 < command_line.size(); ++i) {
    if (command_line[i] == '/' &&
        std::toupper(static_cast<unsigned char>(command_line[i + 1])) == letter) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool HasMonochromeSwitch(std::string_view command_line) { return HasSwitch(command_line, 'B'); }

bool HasCentsSwitch(std::string_view command_line) { return HasSwitch(command_line, 'C'); }

Look ChooseLook(const DisplayClass& display, bool mono_switch) {
  Look look;
  look.color_flag = IsColorAdapter(display.adapter) && !mono_switch;
  // The controller affects only the filter: a colour adapter on it without "/B" gets filter 3 and
  // still the colour scheme.
  look.image_filter = (mono_switch || display.mono_controller) ? 3 : 0;
  look.scheme = look.color_flag ? ColorScheme::Color(display.adapter)
                                : ColorScheme::Monochrome(display.adapter);
  return look;
}

}  // namespace morvale
