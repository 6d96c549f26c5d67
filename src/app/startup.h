// Start-up decisions: the "/B" switch and the choice between the colour and the
// monochrome look. Pure functions of their inputs, so every display can be tested.
#pragma once

#include <string>
#include <string_view>

#include "console/attributes.h"
#include "console/terminal.h"

namespace morvale {

// The command line as one text: the arguments after the program name joined by
// single spaces.
std::string JoinCommandLine(int argc, const char* const* argv);

// True when the command line, in capitals, contains "/B" anywhere.
bool HasMonochromeSwitch(std::string_view command_line);
// True when the command line, in capitals, contains "/C" anywhere: the tables are
// computed in cents (Arithmetic::kCents).
bool HasCentsSwitch(std::string_view command_line);

// The display as start-up sees it: the AdapterCode and whether the monochrome
// controller is in use (a terminal without colours, see DisplayInfo).
struct DisplayClass {
  AdapterCode adapter = kVgaColor;
  bool mono_controller = false;
};

// The look chosen from the display and the switch:
//   ColorFlag   = colour adapter code and no "/B";
//   ImageFilter = 3 with "/B" or on the monochrome controller, else 0 (independent
//                 of ColorFlag: a code 6 VGA on the monochrome controller keeps its
//                 colour scheme but has its stored screens filtered).
struct Look {
  bool color_flag = true;
  int image_filter = 0;
  ColorScheme scheme;
};
Look ChooseLook(const DisplayClass& display, bool mono_switch);

}  // namespace morvale
