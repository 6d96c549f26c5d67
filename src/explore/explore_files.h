// What explore writes: the choice's extra into LOANnn.DAT, and the PDF report of the
// choice. Both go through the file store, which replaces a file whole or not at all.
#pragma once

#include <optional>
#include <string>

#include "console/files.h"
#include "explore/explore_model.h"

namespace morvale {

struct WriteOutcome {
  bool written = false;
  std::string message;  // one line for the message row, either way
};

// Whether the loan's file exists.
bool LoanFileExists(FileStore& files, int loan_number);

// Whether the loan's file holds a loan line of other terms than `rq`'s (amount, rate,
// first payment or term): the choice's periods would be another loan's extras there.
bool HoldsAnotherLoan(FileStore& files, int loan_number, const TableRequest& rq);

// Writes the loan file of `loan_number` with the choice's extra as its periods (a
// period from the first payment to the month after the last; with a lump, the months
// before it, its month and the months after it), replacing the periods the file had.
// The loan line is kept from the file when it has a whole one, else made from the
// loan's terms.
WriteOutcome SaveChoice(FileStore& files, int loan_number, const ExploreFigures& figures);

// The PDF file's name: LOANnn.pdf with a loan number, else one made of the terms
// ("loan-100000.00-10.500-360.pdf").
std::string ReportFileName(const TableRequest& base, std::optional<int> loan_number);

// Writes the PDF report of the choice (its comparison table, or the plain table
// without extras) as `name` in `files`; the message says where (`folder`).
WriteOutcome WriteChoiceReport(FileStore& files, const std::string& name, const std::string& folder,
                               const ExploreFigures& figures);

}  // namespace morvale
