// The period list in the form the calculation consumes for a variable schedule.
#pragma once

#include <optional>
#include <string_view>

#include "amortization/calculation.h"
#include "schedule/period_list.h"

namespace morvale {

// The periods of the list in slot order up to the end marker, as yyyymm numbers and
// amounts; cleared entries are left out. The list is expected sorted and checked for
// overlaps (the extra payment screen does both before a request).
ExtraPeriods VariableSchedule(const PeriodList& list);

// Builds a period from the extra payment file's texts: a dates text of twelve
// digits (from yyyymm, to yyyymm) and an amount text read by the one number reader
// with its thousands separators left out ("1,500.00" is 1500). Nothing for a dates
// text that is not twelve digits (a cleared entry or the "999999" end marker).
std::optional<ExtraPeriod> ExtraPeriodFromTexts(std::string_view dates, std::string_view amount);

}  // namespace morvale
