/*
 * Judges computed balances against a lender's statements and prints them as a table with a closing
 * verdict. Both functions rest on StatementCheck::Difference being exactly zero in whole cents, so
 * there is no tolerance and they agree on what counts as a match.
 */
#include "books/statement_check.h"

#include <algorithm>
#include <cstdio>

#include "amortization/calculation.h"
#include "export/formats.h"

namespace morvale {
namespace {

// At least one space always precedes the text, even when it is wider than the column.
std::string Right(std::string_view text, std::size_t width) {
  std::string out(width > text.size() ? width - text.size() : 1, ' ');
  return out + std::string(text);
}

}  // namespace

// True for an empty list as well, since all_of finds nothing that differs.
bool StatementsAgree(const std::vector<StatementCheck>& checks) {
  return std::all_of(checks.begin(), checks.end(),
                     [](const StatementCheck& check) { return check.Difference() == 0; });
}

std::string StatementChecksText(const std::vector<StatementCheck>& checks, std::string_view what) {
  std::string text = "Statement    month" + Right(what, 13) + Right("statement", 13) +
                     Right("difference", 12) + "\n";
  int differ = 0;
  for (const StatementCheck& check : checks) {
    text += "             " + MonthYearText(check.month) +
            Right(GroupedMoney(CentsToMoney(check.computed)), 13) +
            Right(GroupedMoney(CentsToMoney(check.statement)), 13) +
            Right(GroupedMoney(CentsToMoney(check.Difference())), 12) + "\n";
    // Either sign counts, so opposite differences cannot cancel out.
    if (check.Difference() != 0) ++differ;
  }
  if (differ == 0) {
    text += checks.size() == 1
                ? "The statement agrees to the cent.\n"
                : "All " + std::to_string(checks.size()) + " statements agree to the cent.\n";
  } else {
    text += std::to_string(differ) + " of " + std::to_string(checks.size()) +
            (checks.size() == 1 ? " statement differs" : " statements differ") +
            " by a cent or more.\n";
  }
  return text;
}

}  // namespace morvale
