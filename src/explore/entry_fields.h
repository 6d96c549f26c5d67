// The loan entry form's fields as explore uses them: the AMTEXTRA field checks a typed
// extra (its limits and its own refusal text), and the terms' fields give the texts
// of a new loan file's loan line as the loan entry screen would keep them.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "amortization/calculation.h"
#include "schedule/loan_file.h"

namespace morvale {

// A typed extra: its cents, or the message box text the field refuses it with.
struct TypedExtra {
  std::int64_t cents = 0;
  std::string refusal;  // "" when accepted
};
TypedExtra CheckTypedExtra(const std::string& typed);

// The loan line of a loan file for the terms of `request` (a start month is a date),
// with a blank description.
LoanFileHeader LoanLineOf(const TableRequest& request);

// The AMT text of a period amount ("   100.00").
std::string PeriodAmountText(std::int64_t cents);

}  // namespace morvale
