// `morvale loans [--csv|--json] [--classic|--cents]`: every saved loan of the current
// directory (LOAN00.DAT to LOAN99.DAT), one row each: its number, description, amount,
// rate, term, first payment, extras (its periods), and with them the payoff month, the
// payments saved and the interest saved, as `morvale report summary --loan NN` gives
// them. A file that cannot be read or computed is listed with the reason, never left
// out. The command-line view of what the full-screen program has saved.
//
// Exit status: 0 listed (also when there is no loan file); 1 output that could not be
// written; 2 bad usage.
#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

#include "console/files.h"

namespace morvale {

// `args` are the words after "loans".
int RunLoansCommand(std::span<const std::string_view> args, FileStore& files, std::ostream& out,
                    std::ostream& err);

}  // namespace morvale
