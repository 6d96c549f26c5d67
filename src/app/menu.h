// The main menu: the one-field form MENU run by the form editor until the user picks
// 1-4 or presses Esc. The choice goes into FormIndex (and PlainMarker for option 3);
// the returned Leave starts the screen FormIndex names.
#pragma once

#include "app/navigation.h"
#include "app/shell_context.h"

namespace morvale {

Leave MenuLoop(ShellContext& ctx);

}  // namespace morvale
