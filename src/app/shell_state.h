// The shell state shared by the start-up, the dispatcher, the entry screens, the
// error handler and the traps. One object owned by the Shell, passed by reference.
#pragma once

#include <string>

#include "amortization/calculation.h"
#include "app/message_table.h"
#include "console/attributes.h"

namespace morvale {

// FormIndex values.
inline constexpr int kMainMenu = 0;
inline constexpr int kComparisonEntry = 1;
inline constexpr int kAmortizationEntry = 2;
inline constexpr int kExtraPaymentEntry = 3;
inline constexpr int kProgramDescription = 4;
inline constexpr int kEndOfProgram = 5;

struct ShellState {
  // Start-up results, fixed for the run.
  bool mouse_present = false;
  bool color_flag = true;
  bool mono_switch = false;                      // "/B" (or NO_COLOR) was given
  Arithmetic arithmetic = Arithmetic::kClassic;  // kCents with "/C"
  int image_filter = 0;
  ColorScheme scheme;
  MessageTable messages;

  // Navigation state.
  int form_index = kMainMenu;
  int loan_screen = kComparisonEntry;  // the loan entry screen in use, 1 or 2
  std::string plain_marker;            // "2" after menu option 3
  std::string table_reply;             // "1": back to the loan entry screen with its values

  // The validation message of the entry screens.
  int message_number = 0;
  bool message_shown = false;
};

}  // namespace morvale
