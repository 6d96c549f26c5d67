// The break trap (Ctrl+C) and the reset trap (Ctrl+Alt+Del or its alternative chord,
// see the terminal). Each asks at row 23, column 5 whether to abandon what the user is
// doing. "Y" leaves to a safe screen by throwing a NavigationRequest; any other key puts
// row 23 back as it was and lets the interrupted step go on with the screen, cursor and
// keyboard exactly as they were.
#pragma once

#include "console/console.h"
#include "schedule/extra_payment_schedule.h"

namespace morvale {

// Answers one trap. Break "Y": ReturnToScreen. Reset "Y": the screen FormIndex names
// starts again from its definition (or the program ends when FormIndex is above 4).
void AnswerTrap(Console& console, ExtraPaymentSchedule& schedule, Trap trap);

// Installs AnswerTrap as the console's trap handler for the rest of the run.
void InstallTraps(Console& console, ExtraPaymentSchedule& schedule);

}  // namespace morvale
