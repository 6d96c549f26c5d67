// `morvale reconcile [loan options | --loan NN] --actual FILE [--date-order mdy|dmy]
// [--statement MM/YY=BALANCE]... [--csv | --json]`: the payments really made (FILE,
// "-" for standard input; books/actual_payments.h) against the schedule of the loan
// the options describe, extras included (books/reconciliation.h), in cents.
//
// The loan options are report's, read as `report summary` reads them, and --start is
// required. --statement sets the lender's balance after a month against the actual
// balance of that month, which must lie within the file's months.
//
// Exit status: 0 done; 1 the output could not be written, the file could not be read,
// or a statement differs by a cent or more; 2 bad usage or a bad file (one line naming
// its line number, nothing on standard output).
#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

#include "console/files.h"

namespace morvale {

int RunReconcileCommand(std::span<const std::string_view> args, FileStore& files,
                        InputFiles* inputs, std::ostream& out, std::ostream& err);

}  // namespace morvale
