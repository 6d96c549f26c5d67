#include "schedule/variable_schedule.h"

namespace morvale {

ExtraPeriods VariableSchedule(const PeriodList& list) {
  ExtraPeriods periods;
  for (const ExtraPaymentPeriod& period : list.Periods()) {
    if (std::optional<ExtraPeriod> p = ExtraPeriodFromTexts(period.dates, period.amount)) {
      periods.push_back(*p);
    }
  }
  return periods;
}

}  // namespace morvale
