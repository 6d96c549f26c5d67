// The two scenarios a comparison points out: the one whose extra saves the most
// interest per 1.00 paid extra, and the one paid off soonest. A mark goes only to a
// scenario that does better than paying no extra.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "amortization/loan_summary.h"

namespace morvale {

struct ScenarioMarks {
  // The highest interest saved per 1.00 extra, the exact quotient of the two (more
  // interest saved, then the earlier scenario, on a tie); nothing when no scenario
  // pays an extra of a cent or more and saves interest with it.
  std::optional<std::size_t> most_saved_per_extra;
  // The fewest payments, counted in months (MonthsToPayoff: less extra paid, then the
  // earlier scenario, on a tie); nothing when no scenario is paid off sooner than
  // without extra.
  std::optional<std::size_t> soonest;
};

// The payments of the summary's schedule with extras, or of the regular one.
int PaymentsOf(const LoanSummary& summary);
// The months from the first payment to the payoff: the payments of a monthly loan, and
// for one paid every 2 weeks or every week the monthly loan's less the months saved.
int MonthsToPayoff(const LoanSummary& summary);
// The extra actually paid: 0 without extras.
double ExtraPaidOf(const LoanSummary& summary);

// Over the summaries of the scenarios, in their order; at least one.
ScenarioMarks MarkScenarios(std::span<const LoanSummary> summaries);

}  // namespace morvale
