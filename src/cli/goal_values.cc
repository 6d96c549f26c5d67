#include "cli/goal_values.h"

#include <cmath>

namespace morvale {

CalendarMonth MonthInLoan(const MonthDate& month, const TableRequest& request) {
  const CalendarMonth first = PaymentMonth(request, 1);
  const CalendarMonth after_last = PaymentMonth(request, request.term_months + 1);
  const int yyyymm = ResolveInSpan(month, first.year * 100 + first.month,
                                   after_last.year * 100 + after_last.month);
  return CalendarMonth{yyyymm / 100, yyyymm % 100};
}

std::int64_t ReadCents(std::string_view option, std::string_view text, std::int64_t max_cents) {
  const EntryLimit limit{0, static_cast<double>(max_cents) / 100, 2};
  // At most two decimals and twelve digits: the nearest cent is the one typed.
  return std::llround(ReadNumber(option, text, limit, NumberMark::kDollar) * 100);
}

}  // namespace morvale
