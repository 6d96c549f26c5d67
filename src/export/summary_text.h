// The summary of a loan as plain text: one screenful of aligned lines, the regular
// schedule's figures right-aligned in column 34 and those with extras in column 49.
//
//   Loan 100,000.00 at 10.000 % for 30 years, first payment 11/1992
//   Monthly payment                877.57
//                              regular    with extras
//   Payments                       360            231   (129 fewer)
//   Paid off                   10/2022        01/2012
//   Last payment                877.32         537.21
//   Interest paid           215,925.13     125,414.68
//   Extra paid                              23,000.00
//   Interest saved                          90,510.45   (3.94 for every 1.00 extra)
//
// Without a start date the "Paid off" line and the first payment are left out;
// without extras only the regular column is written, without its heading.
#pragma once

#include <string>

#include "amortization/loan_summary.h"

namespace morvale {

// The lines, each ended by "\n".
std::string SummaryText(const LoanSummary& summary);
// Its first two lines: the loan and its monthly payment.
std::string SummaryHeadText(const LoanSummary& summary);

}  // namespace morvale
