// `morvale batch [FILE] [--jobs N] [--cents|--classic]`: the summary of every loan
// of a JSON Lines input, a filter on the standard streams. --cents or --classic is
// the arithmetic of every line that names none.
//
// Each input line is one JSON object whose keys are the long option names of the loan
// and its extras (amount, rate, years, months, start, extra, period, lump, cents,
// classic): a number or a string for a value, a list of them for the repeatable
// period and lump, true or false for the flags cents and classic. Each line gives one line out, in
// the order of the input: the object of `report summary --json` with "line": N (the input's line
// number) first, or {"line": N, "error": "..."} for a line that cannot be read or
// summarised, with report's message; the rest goes on. The lines are summarised on
// --jobs threads (default: DefaultBatchJobs) in blocks, while one thread splits the input
// into blocks and another writes the finished blocks in the input's order; the blocks
// under way are few, so that memory stays small however long the input.
//
// Exit status: 0 every line summarised; 1 a line failed, the input could not be read
// or the output could not be written; 2 bad usage.
#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

#include "amortization/calculation.h"
#include "console/files.h"

namespace morvale {

// Writes the output line of one input line (without its line break); false for an
// error line.
bool WriteBatchLine(std::ostream& out, std::string_view line, long long number,
                    Arithmetic arithmetic, FileStore& files);

// The threads --jobs gives by default: the cores this process may run on, 1 to 64.
int DefaultBatchJobs();

// `args` are the words after "batch"; `in` is standard input.
int RunBatchCommand(std::span<const std::string_view> args, FileStore& files, std::istream* in,
                    std::ostream& out, std::ostream& err);

}  // namespace morvale
