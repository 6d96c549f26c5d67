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
#include "cli/option_table.h"
#include "cli/report_request.h"

namespace morvale {

struct BooksRequest {
  std::optional<JournalFormat> journal;
  JournalNames names;  // each format's defaults with the options given
  std::vector<StatementPoint> statements;
};

// The books' options of the job's words. Throws UsageError for a name outside the
// format's grammar, a name option without a journal, two journals, a journal of a
// summary or comparison, with --csv, --json, --by or --pdf, and a statement outside
// the loan.
BooksRequest ReadBooksOptions(const ParsedArguments& parsed, const ReportJob& job);

// Whether the words ask for a journal (--ledger, --hledger or --beancount).
bool AsksForJournal(const ParsedArguments& parsed);

// --statement MM/YY=BALANCE for the loan of `request`: the month within the loan (not
// before its first payment), the balance in cents. Throws UsageError.
StatementPoint ReadStatement(std::string_view option, std::string_view text,
                             const TableRequest& request, bool has_start);

// The table a job writes on standard output when it is the loan its statements are
// checked on (a table in cents of CentsRequestOf's kind), computed once for both with
// what the output reads (`faces`); nothing otherwise.
std::optional<ComputedLoan> TableOfStatements(const ReportJob& job, const BooksRequest& books,
                                              bool pdf, LoanFaces faces);

// The loan of the job in cents, booked once for its statements and its journal (from
// `listed`, TableOfStatements, when there is one); nothing when it asks for neither.
std::optional<BookedLoan> BookedLoanOf(const ReportJob& job, const BooksRequest& books,
                                       const std::optional<ComputedLoan>& listed);

// The check-points against the booked loan's balances.
std::vector<StatementCheck> CheckScheduleStatements(const BookedLoan& loan,
                                                    const std::vector<StatementPoint>& points);

// Each check-point as one line ("statement 03/2024: computed ..., statement ...,
// difference ..."), for standard error.
std::vector<std::string> StatementLines(const std::vector<StatementCheck>& checks);

// Writes the journal of the job; returns the exit status (1 when the output failed).
int WriteJournal(const ReportJob& job, const BooksRequest& books, const BookedLoan& loan,
                 std::ostream& out, std::ostream& err);

}  // namespace morvale
