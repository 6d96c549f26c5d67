#include "amortization/scenario_marks.h"

#include <compare>
#include <cstdint>

namespace morvale {
namespace {

// a/b against c/d, all above 0, exactly: the whole parts, then the fractions by
// their reciprocals (the continued fraction), so no product can overflow.
std::strong_ordering CompareRatios(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d) {
  bool flipped = false;
  while (true) {
    const std::int64_t whole_ab = a / b;
    const std::int64_t whole_cd = c / d;
    if (whole_ab != whole_cd) {
      const std::strong_ordering order = whole_ab <=> whole_cd;
      return flipped ? 0 <=> order : order;
    }
    a %= b;
    c %= d;
    if (a == 0 || c == 0) {
      const std::strong_ordering order = (a != 0) <=> (c != 0);
      return flipped ? 0 <=> order : order;
    }
    // a/b < c/d exactly when b/a > d/c.
    std::int64_t next_a = b;
    std::int64_t next_c = d;
    b = a;
    d = c;
    a = next_a;
    c = next_c;
    flipped = !flipped;
  }
}

// The interest saved and the extra paid in cents, when the scenario saves interest
// with an extra of a cent or more.
struct Saving {
  std::int64_t saved_cents = 0;
  std::int64_t extra_cents = 0;
};
std::optional<Saving> SavingOf(const LoanSummary& summary) {
  if (!summary.accelerated || !summary.interest_saved) return std::nullopt;
  const Saving saving{MoneyToCents(*summary.interest_saved), MoneyToCents(ExtraPaidOf(summary))};
  if (saving.saved_cents <= 0 || saving.extra_cents <= 0) return std::nullopt;
  return saving;
}

// A higher exact ratio, or the same with more interest saved.
bool SavesMorePerExtra(const Saving& s, const Saving& best) {
  const std::strong_ordering order =
      CompareRatios(s.saved_cents, s.extra_cents, best.saved_cents, best.extra_cents);
  return order > 0 || (order == 0 && s.saved_cents > best.saved_cents);
}

bool SoonerThanWithoutExtra(const LoanSummary& summary) {
  return summary.accelerated && MonthsToPayoff(summary) < summary.regular.payments;
}

}  // namespace

int PaymentsOf(const LoanSummary& summary) {
  return summary.accelerated ? summary.accelerated->payments : summary.regular.payments;
}

int MonthsToPayoff(const LoanSummary& summary) {
  if (summary.periodic && summary.months_saved) {
    return summary.regular.payments - *summary.months_saved;
  }
  return PaymentsOf(summary);
}

double ExtraPaidOf(const LoanSummary& summary) {
  return summary.accelerated ? summary.accelerated->extra : 0.0;
}

ScenarioMarks MarkScenarios(std::span<const LoanSummary> summaries) {
  ScenarioMarks marks;
  std::optional<Saving> best_saving;
  for (std::size_t i = 0; i < summaries.size(); ++i) {
    const LoanSummary& s = summaries[i];
    const std::optional<Saving> saving = SavingOf(s);
    if (saving && (!best_saving || SavesMorePerExtra(*saving, *best_saving))) {
      marks.most_saved_per_extra = i;
      best_saving = saving;
    }
    if (!SoonerThanWithoutExtra(s)) continue;
    if (!marks.soonest) {
      marks.soonest = i;
      continue;
    }
    const LoanSummary& soonest = summaries[*marks.soonest];
    if (MonthsToPayoff(s) < MonthsToPayoff(soonest) ||
        (MonthsToPayoff(s) == MonthsToPayoff(soonest) &&
         MoneyToCents(ExtraPaidOf(s)) < MoneyToCents(ExtraPaidOf(soonest)))) {
      marks.soonest = i;
    }
  }
  return marks;
}

}  // namespace morvale
