// Check-points from a lender's statements: the balance a statement shows after a
// month's payment, set against the computed one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "amortization/loan_summary.h"

namespace morvale {

struct StatementPoint {
  CalendarMonth month;
  std::int64_t balance = 0;  // cents
};

struct StatementCheck {
  CalendarMonth month;
  std::int64_t computed = 0;
  std::int64_t statement = 0;
  std::int64_t Difference() const { return computed - statement; }
};

// Each point with `balance_after(month)`, the computed balance after that month's
// payment, in the points' order.
template <typename BalanceAfter>
std::vector<StatementCheck> CheckStatements(const std::vector<StatementPoint>& points,
                                            BalanceAfter balance_after) {
  std::vector<StatementCheck> checks;
  for (const StatementPoint& point : points) {
    checks.push_back(StatementCheck{point.month, balance_after(point.month), point.balance});
  }
  return checks;
}

// True when every computed balance is the statement's to the cent.
bool StatementsAgree(const std::vector<StatementCheck>& checks);

// The check-points as a small table, then whether they agree:
//   Statement    month     computed    statement  difference
// `what` names the computed balance ("scheduled", "actual").
std::string StatementChecksText(const std::vector<StatementCheck>& checks, std::string_view what);

}  // namespace morvale
