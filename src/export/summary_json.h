// The summary of a loan as a JSON object, with exactly these keys:
//   {"arithmetic", "amount", "rate", "term_months", "start", "payment",
//    "regular": {"payments", "last_date", "last_payment", "interest"},
//    "accelerated": {"payments", "last_date", "last_payment", "interest", "extra"},
//    "months_saved", "interest_saved", "saved_per_extra"}
// Money has two decimals, the rate three; dates are "YYYY-MM". "start" and the last
// dates are null without a start date; "accelerated", "months_saved",
// "interest_saved" and "saved_per_extra" are null without extras, and
// "saved_per_extra" also when no extra was actually paid.
// A loan with rate changes or recasts adds
//   "events": {"rate_changes": [{"from", "payment", "rate"}], "recasts": [{"after", "payment"}]},
//   "payments_changed": [{"from", "payment", "regular", "accelerated"}], "recast_cost"
// (null without a recast, else {"months_later", "interest_saved_less"}); a loan paid every
// 2 weeks or every week adds "every": {"every", "payment", "part_of_monthly", "first_payment"}.
#pragma once

#include "amortization/loan_summary.h"
#include "export/json_writer.h"

namespace morvale {

// The month as "YYYY-MM", or null when there is none.
void DateOrNull(JsonWriter& json, const std::optional<CalendarMonth>& month);

// Writes the object as the next value of `json`.
void WriteSummaryJson(JsonWriter& json, const LoanSummary& summary);
// The same members into an object the caller has begun (and ends).
void WriteSummaryMembers(JsonWriter& json, const LoanSummary& summary);
// Its first members alone, the loan's terms: "arithmetic", "amount", "rate",
// "term_months" and "start".
void WriteLoanTermsMembers(JsonWriter& json, const LoanSummary& summary);

}  // namespace morvale
