// The loans the chart tests draw: 100,000.00 at 10 % for 30 years from 11/92, with
// 100.00 extra a month (paid off 01/2012) or without, and a short one.
#pragma once

#include "amortization/calculation.h"
#include "support/loan_request.h"

namespace morvale::testing_support {

inline TableRequest ChartLoan(TableKind kind = TableKind::ComparisonTable, float extra = 100) {
  return testing::LoanRequest(100000, 10, 360).Extra(extra).Kind(kind).Start(11, 92);
}

// 5,000.00 at 12 % for 10 months from 11/92 with 600.00 extra a month: paid off with
// payment 5, months wide enough to tell one from the next in a picture.
inline TableRequest ShortChartLoan() {
  TableRequest rq = ChartLoan(TableKind::ComparisonTable, 600);
  rq.loan_amount = 5000;
  rq.monthly_rate = static_cast<float>(12.0 / 1200);
  rq.years = 0;
  rq.term_months = 10;
  rq.monthly_payment = MonthlyPayment(rq.loan_amount, rq.monthly_rate, rq.term_months).value();
  return rq;
}

}  // namespace morvale::testing_support
