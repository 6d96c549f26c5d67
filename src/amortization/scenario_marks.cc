/*
 * Picks the two marked scenarios in a single pass, keeping the index of the best one so far for
 * each mark. Amounts are compared in whole cents, so differences too small to show in a table do
 * not decide.
 */
#include "amortization/scenario_marks.h"

#include <cmath>
#include <cstdint>

namespace morvale {
namespace {}  // namespace

int PaymentsOf(const LoanSummary& summary) {
  return summary.accelerated ? summary.accelerated->payments : summary.regular.payments;
}

double ExtraPaidOf(const LoanSummary& summary) {
  return summary.accelerated ? summary.accelerated->extra : 0.0;
}

ScenarioMarks MarkScenarios(std::span<const LoanSummary> summaries) {
  ScenarioMarks marks;
  for (std::size_t i = 0; i < summaries.size(); ++i) {
    const LoanSummary& s = summaries[i];
    // Scenarios without a ratio cannot take this mark; the first one that has a ratio takes it
    // unopposed.
    if (s.saved_per_extra) {
      if (!marks.most_saved_per_extra) {
        marks.most_saved_per_extra = i;
      } else {
        const LoanSummary& best = summaries[*marks.most_saved_per_extra];
        const std::int64_t ratio = MoneyToCents(*s.saved_per_extra);
        const std::int64_t best_ratio = MoneyToCents(*best.saved_per_extra);
        if (ratio > best_ratio ||
            (ratio == best_ratio && MoneyToCents(s.interest_saved.value_or(0)) >
                                        MoneyToCents(best.interest_saved.value_or(0)))) {
          marks.most_saved_per_extra = i;
        }
      }
    }
    // Starts as scenario 0, which is first compared with itself. The strict comparisons leave a
    // full tie with the earlier scenario.
    const LoanSummary& soonest = summaries[marks.soonest];
    if (PaymentsOf(s) < PaymentsOf(soonest) ||
        (PaymentsOf(s) == PaymentsOf(soonest) &&
         MoneyToCents(ExtraPaidOf(s)) < MoneyToCents(ExtraPaidOf(soonest)))) {
      marks.soonest = i;
    }
  }
  return marks;
}

}  // namespace morvale
