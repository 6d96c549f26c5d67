// The faces of a reconciliation: text, CSV and JSON. Money in cents, shown with two
// decimals; "ahead" counts whole regular payments, negative when behind.
//
// Text:
//   Payments of FILE against the schedule, in cents
//   Regular payment 877.57
//
//     month       paid  interest    scheduled       actual  difference  payments
//   11/1992     877.57    833.33    99,955.76    99,955.76        0.00  on schedule
//   ...
//   Paid as scheduled after 02/1993 (the regular payment):
//     paid off       08/2022, 358 payments, 2 months sooner than planned (10/2022)
//     last payment   126.19
//     interest       213,541.11, 2,388.06 less than planned (215,929.17)
// ("as planned" when they are the plan's).
// CSV (RFC 4180, CR LF): month,paid,interest,scheduled_balance,actual_balance,difference,
//   payments_ahead; months are YYYY-MM.
// JSON: {"arithmetic": "cents", "monthly_payment", "months": [{"month", "paid",
//   "interest", "scheduled_balance", "actual_balance", "difference", "payments_ahead"}],
//   "projected": {"paid_off", "payments", "last_payment", "interest"}, "planned": {...},
//   "interest_change", "statements": [{"month", "computed", "statement", "difference"}]}
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "books/reconciliation.h"
#include "books/statement_check.h"

namespace morvale {

std::string ReconciliationText(const Reconciliation& reconciliation, std::string_view source,
                               const std::vector<StatementCheck>& statements);
std::string ReconciliationCsv(const Reconciliation& reconciliation);
void WriteReconciliationJson(std::ostream& out, const Reconciliation& reconciliation,
                             const std::vector<StatementCheck>& statements);

}  // namespace morvale
