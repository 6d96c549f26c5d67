// The period list in the form the calculation consumes for a variable schedule.
#pragma once

#include "amortization/calculation.h"
#include "schedule/period_list.h"

namespace morvale {

// The periods of the list in slot order up to the end marker, as yyyymm numbers and
// amounts; cleared entries are left out. The list is expected sorted and checked for
// overlaps (the extra payment screen does both before a request).
ExtraPeriods VariableSchedule(const PeriodList& list);

}  // namespace morvale
