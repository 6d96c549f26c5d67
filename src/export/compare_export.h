// The scenarios of `morvale compare` side by side, as text, JSON and CSV. Row 0 is the
// loan without any extra; every row's figures are those of its loan summary.
//
// Text: the loan, then one row per scenario (name, extra paid, payments, paid off when
// there is a start date, months saved, interest paid, interest saved, saved per 1.00
// extra); the soonest payoff and the most saved per 1.00 extra carry a `*`, explained
// by a footnote each.
// JSON: {"scenarios": [{"name", "options", "extra_paid", "payments", "last_date",
//        "months_saved", "interest", "interest_saved", "saved_per_extra"}, ...],
//        "most_saved_per_extra": INDEX|null, "soonest": INDEX}
// CSV: name,options,extra_paid,payments,last_date,months_saved,interest,
//      interest_saved,saved_per_extra,most_saved_per_extra,soonest (the last two 1 or 0).
#pragma once

#include <iosfwd>
#include <span>
#include <string>

#include "amortization/loan_summary.h"
#include "amortization/scenario_marks.h"

namespace morvale {

struct ScenarioRow {
  std::string name;
  std::string options;  // as given, empty for the loan without extras
  LoanSummary summary;
};

std::string CompareText(std::span<const ScenarioRow> rows, const ScenarioMarks& marks);
void WriteCompareJson(std::ostream& out, std::span<const ScenarioRow> rows,
                      const ScenarioMarks& marks);
void WriteCompareCsv(std::ostream& out, std::span<const ScenarioRow> rows,
                     const ScenarioMarks& marks);

}  // namespace morvale
