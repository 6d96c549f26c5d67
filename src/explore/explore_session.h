// The explore view's loop: a key (or a click, or the wheel) changes the choice, the
// figures are computed again and the screen is drawn and shown in one write before the
// next key is read. Waiting for a key costs nothing: the console blocks until input.
//
// Ends on Esc or q (status 0), or on a Y answer after the break or reset combination;
// a hang-up or termination comes through as the console's TerminalClosed.
#pragma once

#include <optional>
#include <string>

#include "amortization/calculation.h"
#include "console/console.h"
#include "console/files.h"
#include "explore/explore_choice.h"

namespace morvale {

struct ExploreSetup {
  TableRequest base;  // the loan without extras, payment computed, start month a date
  ExploreChoice first;
  std::optional<int> loan_number;  // --loan: what `s` saves into and `x` is named after
  bool mono = false;               // --mono or NO_COLOR
  FileStore* files = nullptr;      // the current directory
  std::string folder;              // its path, for telling where the PDF went
  std::string first_message;       // for the message row until the first key
};

int RunExplore(Console& console, const ExploreSetup& setup);

}  // namespace morvale
