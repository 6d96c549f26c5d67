// The loans the chart tests draw: 100,000.00 at 10 % for 30 years from 11/92, with
// 100.00 extra a month (paid off 01/2012) or without.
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

}  // namespace morvale::testing_support
