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

MoreOptions::Arity BooksOptions::Knows(std::string_view name) const {
  for (const auto& [option, format] : kJournalOptions) {
    if (option == name) return Arity::kFlag;
  }
  for (const NameOption& option : kNameOptions) {
    if (option.name == name) return Arity::kValued;
  }
  return name == "--statement" ? Arity::kValued : Arity::kUnknown;
}

std::optional<std::string> BooksOptions::Take(std::string_view name, std::string_view value) {
  for (const auto& [option, format] : kJournalOptions) {
    if (option != name) continue;
    if (journal_ && *journal_ != format) {
      return journal_option_ + " and " + std::string(name) + " cannot be combined";
    }
    journal_ = format;
    journal_option_ = name;
    return std::nullopt;
  }
  if (name == "--statement") {
    statements_.emplace_back(value);
    return std::nullopt;
  }
  names_.emplace_back(std::string(name), std::string(value));
  return std::nullopt;
}

std::optional<std::string> BooksOptions::Conflict(const ReportJob& job) const {
  if (!journal_) {
    if (!names_.empty()) {
      return names_.front().first + " applies to a journal: --ledger, --hledger or --beancount";
    }
    return std::nullopt;
  }
  const std::string& option = journal_option_;
  if (job.format != ReportFormat::kPrinted)
    return option + " cannot be combined with --csv or --json";
  if (job.summary || job.request.kind == TableKind::ComparisonTable) {
    return option + ": a journal is of the accelerated or the plain table";
  }
  if (job.request.display_by != DisplayBy::ByMonth) {
    return option + ": a journal has one entry per payment; --by does not apply";
  }
  if (auto fault = JournalNamesFault(*journal_, Names())) return fault;
  return std::nullopt;
}

JournalNames BooksOptions::Names() const {
  JournalNames names = DefaultJournalNames(journal_.value_or(JournalFormat::kHledger));
  for (const auto& [option, value] : names_) {
    for (const NameOption& rule : kNameOptions) {
      if (rule.name == option) names.*rule.field = value;
    }
  }
  return names;
}

std::vector<StatementPoint> BooksOptions::Statements(const ReportJob& job) const {
  std::vector<StatementPoint> points;
  for (const std::string& text : statements_) {
    points.push_back(ReadStatement("--statement", text, job.request, job.has_start));
  }
  return points;
}

StatementPoint ReadStatement(std::string_view option, std::string_view text,
                             const TableRequest& request, bool has_start) {
  const std::string given = std::string(option) + " " + std::string(text);
  if (!has_start) throw UsageError(given + ": needs the loan's first payment: --start MM/YY");
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) {
    throw UsageError(given + ": not MM/YY=BALANCE (for example 03/25=182,450.17)");
  }
  StatementPoint point;
  point.month = MonthInLoan(ReadMonthDate(option, text.substr(0, equals)), request);
  const CalendarMonth first = PaymentMonth(request, 1);
  if (MonthNumber(point.month) < MonthNumber(first)) {
    throw UsageError(given + ": before the loan's first payment " + MonthYearText(first));
  }
  point.balance = ReadCents(option, text.substr(equals + 1), kMaxLoanCents);
  return point;
}

std::vector<StatementCheck> CheckScheduleStatements(const ReportJob& job,
                                                    const std::vector<StatementPoint>& points) {
  if (points.empty()) return {};  // no schedule of its own to compute
  const BookedLoan loan = BookLoan(job.request, job.payment_day);
  return CheckStatements(
      points, [&loan](CalendarMonth month) { return loan.BalanceAfter(MonthNumber(month)); });
}

std::vector<std::string> StatementLines(const std::vector<StatementCheck>& checks) {
  std::vector<std::string> lines;
  for (const StatementCheck& check : checks) {
    lines.push_back("statement " + MonthYearText(check.month) + ": computed " +
                    Money(check.computed) + ", statement " + Money(check.statement) +
                    ", difference " + Money(check.Difference()));
  }
  return lines;
}

int WriteJournal(const ReportJob& job, const BooksOptions& options, std::ostream& out,
                 std::ostream& err) {
  if (job.classic) Tell(err, "report: a journal is always in cents; --classic is not used");
  const BookedLoan loan = BookLoan(job.request, job.payment_day);
  out << JournalText(*options.journal(), options.Names(), loan) << std::flush;
  return OutputStatus(out.good(), err, "report");
}

}  // namespace morvale
