/*
 * Turns the books' options of a report into a BooksRequest and answers it from a loan booked in
 * cents. ReadBooksOptions comes first and raises its refusals as UsageError, so the functions
 * after it work on a request that already fits its job. TableOfStatements decides whether the
 * table about to be written can also serve as the loan checked, and BookedLoanOf books that table
 * or computes the loan itself. The statement checks and the journal then read the same booked
 * loan.
 */
#include "cli/report_books.h"

#include <ostream>

#include "amortization/cents_schedule.h"
#include "books/booked_loan.h"
#include "cli/command_line.h"
#include "cli/goal_values.h"
#include "cli/option_values.h"
#include "export/formats.h"

namespace morvale {
namespace {

// Ties an option to the JournalNames member it fills through a pointer to member, so one loop
// stores whichever name was given.
struct NameOption {
  std::string_view name;
  std::string JournalNames::*field;
};

constexpr NameOption kNameOptions[] = {
    {"--currency", &JournalNames::currency},
    {"--account-loan", &JournalNames::loan},
    {"--account-interest", &JournalNames::interest},
    {"--account-from", &JournalNames::from},
    {"--payee", &JournalNames::payee},
};

constexpr std::pair<std::string_view, JournalFormat> kJournalOptions[] = {
    {"--ledger", JournalFormat::kLedger},
    {"--hledger", JournalFormat::kHledger},
    {"--beancount", JournalFormat::kBeancount},
};

std::string Money(std::int64_t cents) { return GroupedMoney(CentsToMoney(cents)); }

}  // namespace

bool AsksForJournal(const ParsedArguments& parsed) {
  for (const auto& [name, format] : kJournalOptions) {
    if (parsed.Has(name)) return true;
  }
  return false;
}

BooksRequest ReadBooksOptions(const ParsedArguments& parsed, const ReportJob& job) {
  BooksRequest books;
  std::string journal_option;
  // Name options are set aside until the words are all read, because the format that supplies
  // their defaults may come later, as in "--payee X --ledger". The pointers refer into
  // parsed.options, which must outlive them.
  std::vector<const GivenOption*> names;
  for (const GivenOption& given : parsed.options) {
    for (const auto& [option, format] : kJournalOptions) {
      if (option != given.name) continue;
      // Repeating one format is accepted; "--ledger --beancount" is refused with both names in the
      // order given.
      if (books.journal && *books.journal != format) {
        throw UsageError(journal_option + " and " + given.name + " cannot be combined");
      }
      books.journal = format;
      journal_option = given.name;
    }
    for (const NameOption& option : kNameOptions) {
      if (option.name == given.name) names.push_back(&given);
    }
    if (given.name == "--statement") {
      books.statements.push_back(
          ReadStatement(given.name, given.value, job.request, job.has_start));
    }
  }
  // Statements alone are a complete request. A name option has nothing to apply to here, and the
  // first one given is named in the refusal.
  if (!books.journal) {
    if (!names.empty()) {
      throw UsageError(names.front()->name +
                       " applies to a journal: --ledger, --hledger or --beancount");
    }
    return books;
  }
  // Defaults go in before the given names, which overwrite them in the order of the words, so the
  // last of a repeated option wins.
  books.names = DefaultJournalNames(*books.journal);
  for (const GivenOption* given : names) {
    for (const NameOption& rule : kNameOptions) {
      if (rule.name == given->name) books.names.*rule.field = given->value;
    }
  }
  const std::string& option = journal_option;
  if (job.format != ReportFormat::kPrinted) {
    throw UsageError(option + " cannot be combined with --csv or --json");
  }
  if (parsed.Has("--pdf")) throw UsageError("--pdf and a journal cannot be combined");
  if (job.summary || job.request.kind == TableKind::ComparisonTable) {
    throw UsageError(option + ": a journal is of the accelerated or the plain table");
  }
  // One entry a payment, whatever the listing's grouping (payments every 2 weeks are
  // listed by payment unless told otherwise).
  if (parsed.Has("--by") && job.request.display_by != DisplayBy::ByMonth) {
    throw UsageError(option + ": a journal has one entry per payment; --by does not apply");
  }
  // Checked after the merge, so the fault is looked for in the names the journal will really use,
  // defaults included.
  if (auto fault = JournalNamesFault(*books.journal, books.names)) throw UsageError(*fault);
  return books;
}

StatementPoint ReadStatement(std::string_view option, std::string_view text,
                             const TableRequest& request, bool has_start) {
  const std::string given = std::string(option) + " " + std::string(text);
  if (!has_start) throw UsageError(given + ": needs the loan's first payment: --start MM/YY");
  // A statement's month is a payment of a monthly loan.
  if (!request.frequency.Monthly()) {
    throw UsageError(given + ": a statement is checked by month; --every does not apply");
  }
  // Split at the first '=': "03/25=182,450.17" gives the month "03/25" and the balance
  // "182,450.17". A second '=' would stay in the balance text.
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) {
    throw UsageError(given + ": not MM/YY=BALANCE (for example 03/25=182,450.17)");
  }
  StatementPoint point;
  point.month = MonthInLoan(ReadMonthDate(option, text.substr(0, equals)), request);
  const CalendarMonth first = PaymentMonth(request, 1);
  // The month of the first payment itself is accepted: with a first payment in 03/25, 02/25 is
  // refused and 03/25 passes.
  if (MonthNumber(point.month) < MonthNumber(first)) {
    throw UsageError(given + ": before the loan's first payment " + MonthYearText(first));
  }
  point.balance = ReadCents(option, text.substr(equals + 1), kMaxLoanCents);
  return point;
}

std::optional<ComputedLoan> TableOfStatements(const ReportJob& job, const BooksRequest& books,
                                              bool pdf, LoanFaces faces) {
  const TableRequest& request = job.request;
  // A journal, a PDF and a summary are not written from this table, so computing it here would
  // serve no output.
  if (books.statements.empty() || books.journal || pdf || job.summary) return std::nullopt;
  // The statements need balances in cents. When the job's arithmetic is another, or CentsRequestOf
  // changes the kind, the listed table is a different loan from the one checked, and BookedLoanOf
  // computes its own.
  if (request.arithmetic != Arithmetic::kCents || CentsRequestOf(request).kind != request.kind) {
    return std::nullopt;
  }
  return ComputeLoan(request, faces);
}

std::optional<BookedLoan> BookedLoanOf(const ReportJob& job, const BooksRequest& books,
                                       const std::optional<ComputedLoan>& listed) {
  // A journal or at least one statement yields a loan; RunReportCommand relies on this when it
  // dereferences the result for WriteJournal.
  if (books.statements.empty() && !books.journal) return std::nullopt;
  if (listed) return BookLoan(*listed, job.payment_day);
  return BookLoan(job.request, job.payment_day);
}

std::vector<StatementCheck> CheckScheduleStatements(const BookedLoan& loan,
                                                    const std::vector<StatementPoint>& points) {
  return CheckStatements(
      points, [&loan](CalendarMonth month) { return loan.BalanceAfter(MonthNumber(month)); });
}

std::vector<std::string> StatementLines(const std::vector<StatementCheck>& checks) {
  std::vector<std::string> lines;
  for (const StatementCheck& check : checks) {
    // The lines carry no command name; RunReportCommand puts "report: " in front of each.
    lines.push_back("statement " + MonthYearText(check.month) + ": computed " +
                    Money(check.computed) + ", statement " + Money(check.statement) +
                    ", difference " + Money(check.Difference()));
  }
  return lines;
}

// books.journal must be set, as it is dereferenced unchecked.
int WriteJournal(const ReportJob& job, const BooksRequest& books, const BookedLoan& loan,
                 std::ostream& out, std::ostream& err) {
  if (job.classic) Tell(err, "report: a journal is always in cents; --classic is not used");
  out << JournalText(*books.journal, books.names, loan) << std::flush;
  return OutputStatus(out, out.good(), err, "report");
}

}  // namespace morvale
