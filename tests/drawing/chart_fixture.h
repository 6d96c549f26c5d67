// The loans the chart tests draw: 100,000.00 at 10 % for 30 years from 11/92, with
// 100.00 extra a month (paid off 01/2012) or without, and a short one.
#pragma once

#include "amortization/calculation.h"

namespace morvale::testing_support {

inline TableRequest ChartLoan(TableKind kind = TableKind::ComparisonTable, float extra = 100) {
  TableRequest rq;
  rq.kind = kind;
  rq.loan_amount = 100000;
  rq.monthly_rate = static_cast<float>(10.0 / 1200);
  rq.years = 30;
  rq.term_months = 360;
  rq.fixed_extra = kind == TableKind::PlainTable ? kPlainExtraMarker : extra;
  rq.start_month = 11;
  rq.start_year = 92;
  rq.monthly_payment = MonthlyPayment(rq.loan_amount, rq.monthly_rate, rq.term_months).value();
  return rq;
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
