// The saved loans of `morvale loans`, one row each, as text, CSV and JSON. A row holds
// the summary of its loan file (report summary --loan NN) or why it could not be read.
//
// Text: NN, description, amount, rate, term, first payment, extras (its periods), paid
// off with them, payments saved, interest saved; a damaged file as "NN FILE not read:
// REASON"; "No loan files ..." for none.
// CSV: number,file,description,amount,rate,term_months,start,periods,paid_off,
//      payments_saved,interest_saved,arithmetic,error (only number, file and error for a
//      damaged file).
// JSON: {"loans": [{"number", "file", "error": null, "description", "arithmetic",
//        "amount", "rate", "term_months", "start", "periods", "paid_off",
//        "payments_saved", "interest_saved"} or {"number", "file", "error"}, ...]}
#pragma once

#include <iosfwd>
#include <span>
#include <string>

#include "amortization/loan_summary.h"

namespace morvale {

struct SavedLoanRow {
  int number = 0;
  std::string file;         // "LOAN07.DAT"
  std::string error;        // why it was not read; empty when listed
  std::string description;  // the loan file's
  int periods = 0;          // its extra payment periods
  LoanSummary summary;
};

std::string LoansText(std::span<const SavedLoanRow> loans);
void WriteLoansCsv(std::ostream& out, std::span<const SavedLoanRow> loans);
void WriteLoansJson(std::ostream& out, std::span<const SavedLoanRow> loans);

}  // namespace morvale
