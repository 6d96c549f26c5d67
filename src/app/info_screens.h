// The fixed text screens: the welcome screen, the two-page program description and
// the three-page help of the extra payment screen. Each page is written line by line
// at the cursor on a cleared screen in the current text colours and ends with a wait
// for one key.
#pragma once

#include "console/console.h"

namespace morvale {

// Sets the text colours for the rest of the run (15 on 1 with image filter 0, else
// 2 on 0), shows the welcome page and returns after any key.
void ShowWelcome(Console& console, int image_filter);

// Shows both description pages. Returns true when the key on page 2 was "D" or "d"
// (the user asks for the documentation), false for any other key.
bool ShowDescription(Console& console);

// Shows the three help pages of the extra payment screen; returns after the last key.
void ShowExtraPaymentHelp(Console& console);

}  // namespace morvale
