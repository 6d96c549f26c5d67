// The result of `morvale plan` as text, JSON and CSV.
//
// Text: the goal, the extra found (and that one cent less does not reach the goal),
// then the loan summary with that extra (export/summary_text.h).
// JSON: {"goal": {"kind": "payoff_by"|"payments"|"save", "value": "YYYY-MM"|N|AMOUNT},
//        "from": "YYYY-MM"|null, "extra": AMOUNT, "summary": {the summary object}}
// CSV: a header and one row:
//   goal,value,from,extra,regular_payments,regular_last_date,regular_interest,
//   payments,last_date,last_payment,interest,extra_paid,months_saved,interest_saved,
//   saved_per_extra
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "amortization/goal_search.h"
#include "amortization/loan_summary.h"

namespace morvale {

struct PlanReport {
  Goal goal;
  std::optional<CalendarMonth> from;  // nothing: from the first payment
  std::int64_t extra_cents = 0;
  LoanSummary summary;  // with that extra
};

// "payoff_by", "payments" or "save".
std::string_view GoalKindName(GoalKind kind);

std::string PlanText(const PlanReport& plan);
void WritePlanJson(std::ostream& out, const PlanReport& plan);
void WritePlanCsv(std::ostream& out, const PlanReport& plan);

}  // namespace morvale
