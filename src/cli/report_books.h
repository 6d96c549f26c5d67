// The report's options for the books: `--ledger`, `--hledger` or `--beancount` (the
// accelerated or plain table as a journal, books/journal.h) with `--currency`,
// `--account-loan`, `--account-interest`, `--account-from` and `--payee`; and
// `--statement MM/YY=BALANCE` (repeatable; report and summary), the balance a lender's
// statement shows after that month's payment, checked against the schedule.
//
// Journals and check-points are computed in cents whatever the arithmetic of the
// report: a journal asked for with --classic says so once on standard error. The
// check-points follow a text report on standard output as a small table; with CSV,
// JSON, a PDF or a journal they go to standard error, one line each, so the data stays
// whole. Any difference of a cent or more gives exit status 1.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "books/journal.h"
#include "books/statement_check.h"
#include "cli/report_request.h"

namespace morvale {

class BooksOptions : public MoreOptions {
 public:
  Arity Knows(std::string_view name) const override;
  std::optional<std::string> Take(std::string_view name, std::string_view value) override;

  const std::optional<JournalFormat>& journal() const { return journal_; }
  bool has_statements() const { return !statements_.empty(); }
  // Why these options do not go with the job, or nothing.
  std::optional<std::string> Conflict(const ReportJob& job) const;
  // The journal's names: each format's defaults with the options given.
  JournalNames Names() const;
  // The check-points of the job, each month placed within the loan. Throws UsageError.
  std::vector<StatementPoint> Statements(const ReportJob& job) const;

 private:
  std::optional<JournalFormat> journal_;
  std::string journal_option_;
  std::vector<std::pair<std::string, std::string>> names_;  // option, value
  std::vector<std::string> statements_;
};

// --statement MM/YY=BALANCE for the loan of `request`: the month within the loan (not
// before its first payment), the balance in cents. Throws UsageError.
StatementPoint ReadStatement(std::string_view option, std::string_view text,
                             const TableRequest& request, bool has_start);

// The check-points against the schedule's balances.
std::vector<StatementCheck> CheckScheduleStatements(const ReportJob& job,
                                                    const std::vector<StatementPoint>& points);

// Each check-point as one line ("statement 03/2024: computed ..., statement ...,
// difference ..."), for standard error.
std::vector<std::string> StatementLines(const std::vector<StatementCheck>& checks);

// Writes the journal of the job; returns the exit status (1 when the output failed).
int WriteJournal(const ReportJob& job, const BooksOptions& options, std::ostream& out,
                 std::ostream& err);

}  // namespace morvale
