// `morvale plan GOAL [--from MM/YY] LOAN OPTIONS [--json|--csv]`: the smallest fixed
// monthly extra, to the cent, that reaches one goal, and the loan summary with it.
//
// GOAL is exactly one of --payoff-by MONTH (the last payment in that month or
// earlier), --payments N (at most N payments) or --save AMOUNT (interest saved at
// least AMOUNT). The loan options are report's (amount, rate, years or months, start,
// --loan NN), read by report's parser; the extra replaces a loan file's periods, as
// report's --extra does. --from MONTH pays the extra from that month to the end of the
// loan (an extra payment period, so at most the loan amount) instead of every month;
// the extra is at most 99999.99 either way.
//
// Exit status: 0 the extra found, or 0.00 for a goal already met; 1 a goal no extra
// within the limits reaches (one line saying why) or output that could not be
// written; 2 bad usage.
#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

#include "console/files.h"

namespace morvale {

// `args` are the words after "plan".
int RunPlanCommand(std::span<const std::string_view> args, FileStore& files, std::ostream& out,
                   std::ostream& err);

}  // namespace morvale
