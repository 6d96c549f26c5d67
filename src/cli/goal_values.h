// The values that `morvale plan` and `morvale compare` read themselves: months and
// money. The loan's own options are read by report's parser (cli/report_request.h).
//
// Months are typed MM/YY, MM/YYYY or YYYY-MM; a two-digit year is put in the century
// that places the month within the loan (its first payment to the month after its
// last), or the nearest one.
//
// Each is the command line's one reader (cli/option_values.h) with the limit of the
// value.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "amortization/calculation.h"
#include "amortization/loan_summary.h"
#include "cli/option_values.h"

namespace morvale {

// The month with its century, within the loan of `request` where a century puts it
// there.
CalendarMonth MonthInLoan(const MonthDate& month, const TableRequest& request);

// An amount with at most two decimals (a leading "$", thousands separators in groups
// of three), from 0 to `max_cents`, in cents.
std::int64_t ReadCents(std::string_view option, std::string_view text, std::int64_t max_cents);

}  // namespace morvale
