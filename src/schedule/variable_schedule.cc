/*
 * Turns the text periods of the list into numbers for the calculation, skipping each entry whose
 * dates text the parser refuses, so the result can be shorter than the list.
 */
#include "schedule/variable_schedule.h"

#include <cmath>
#include <string>

#include "amortization/cents_schedule.h"
#include "forms/field_text.h"

namespace morvale {

std::optional<ExtraPeriod> ExtraPeriodFromTexts(std::string_view dates, std::string_view amount) {
  if (dates.size() != 12) return std::nullopt;
  for (char c : dates) {
    // With digits alone, stoi below cannot throw, and six of them fit an int.
    if (c < '0' || c > '9') return std::nullopt;
  }
  ExtraPeriod period;
  period.from_date = std::stoi(std::string(dates.substr(0, 6)));
  period.to_date = std::stoi(std::string(dates.substr(6, 6)));
  const double value = LeadingNumber(WithoutCommas(amount));
  period.amount = std::isfinite(value) ? static_cast<float>(value) : 0.0f;
  // The cents come from the double, not from the float above, which may already have lost them.
  period.amount_cents = std::isfinite(value) ? ShownUnits(value, 2).value_or(0) : 0;
  return period;
}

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
