// The loans the chart tests draw: 100,000.00 at 10 % for 30 years from 11/92, with
// 100.00 extra a month (paid off 01/2012) or without.
#pragma once

#include "amortization/calculation.h"
#include "support/loan_request.h"

namespace morvale::testing_support {

inline TableRequest ChartLoan(TableKind kind = TableKind::ComparisonTable, float extra = 100) {
  return testing::LoanRequest(100000, 10, 360).Extra(extra).Kind(kind).Start(11, 92);
}

}  // namespace morvale::testing_support
