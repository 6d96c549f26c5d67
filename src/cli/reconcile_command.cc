/*
 * Sets the payments recorded in a file against the loan's own schedule, month by month, and checks
 * the balances of the statements given. The options are read first, then the file; the loan is
 * computed in cents and booked before Reconcile brings the two together. Statements are read along
 * with the options but compared only after that, because they need the months it yields. The
 * report is written whether or not the statements agree, and the exit status tells the difference.
 */
#include "cli/reconcile_command.h"

#include <ostream>
#include <string>
#include <vector>

#include "amortization/computed_loan.h"
#include "books/actual_payments.h"
#include "books/booked_loan.h"
#include "books/reconciliation.h"
#include "books/reconciliation_output.h"
#include "cli/command_arguments.h"
#include "cli/command_line.h"
#include "cli/option_values.h"
#include "cli/report_books.h"
#include "export/formats.h"

namespace morvale {
namespace {

struct ReconcileRequest {
  ReportJob job;
  std::string actual;
  DateOrder order = DateOrder::kFromFile;
  OutputFormat format = OutputFormat::kText;
};

ReconcileRequest ReadReconcile(const ParsedArguments& parsed, FileStore& files,
                               std::vector<std::string>& notes) {
  ReconcileRequest request;
  const SummaryLoan loan = ReadSummaryLoan(parsed, files);
  // Set before the checks that can throw, so that the caller can still tell the notes beside a
  // refusal.
  notes = loan.notes;
  request.job = BuildJob(loan.arguments, loan.file, files);
  if (!request.job.has_start) {
    throw UsageError("the payments are set in the loan's months: --start MM/YY is required");
  }
  // An empty file name would look the same as none given, hence a flag of its own.
  bool actual_given = false;
  for (const GivenOption& option : parsed.options) {
    if (option.name == "--actual") {
      if (actual_given) throw UsageError("--actual: one file only");
      actual_given = true;
      request.actual = option.value;
    } else if (option.name == "--date-order") {
      if (option.value == "mdy") {
        request.order = DateOrder::kMonthFirst;
      } else if (option.value == "dmy") {
        request.order = DateOrder::kDayFirst;
      } else {
        throw UsageError("--date-order: " + Quoted(option.value) + " is not mdy or dmy");
      }
    }
  }
  if (!actual_given) throw UsageError("--actual FILE is required (the payments really made)");
  request.format = OutputFormatOf(parsed);
  return request;
}

}  // namespace

int RunReconcileCommand(std::span<const std::string_view> args, FileStore& files,
                        InputFiles* inputs, std::ostream& out, std::ostream& err) {
  ReconcileRequest request;
  std::vector<StatementPoint> points;
  std::vector<std::string> notes;
  // Used on both ways out of the reading. It prints nothing when the parsing itself was refused,
  // as `notes` is still empty then.
  const auto tell_notes = [&] {
    for (const std::string& note : notes) Tell(err, "reconcile: " + note);
  };
  try {
    const ParsedArguments parsed = ParseArguments(Command::kReconcile, args);
    if (parsed.help || parsed.version) {
      return AnswerHelpOrVersion(parsed, Command::kReconcile, out, err);
    }
    request = ReadReconcile(parsed, files, notes);
    for (const GivenOption& option : parsed.options) {
      if (option.name != "--statement") continue;
      // A statement is read against the loan, so this has to wait until ReadReconcile has filled
      // `request`.
      points.push_back(ReadStatement(option.name, option.value, request.job.request, true));
    }
  } catch (const UsageError& error) {
    tell_notes();
    return Refuse(err, "reconcile: " + std::string(error.what()));
  }
  tell_notes();
  if (request.job.classic) Tell(err, "reconcile: always in cents; --classic is not used");

  std::string contents;
  std::string reason;
  // Null `inputs` counts as a file not found. A file that cannot be read ends with
  // kExitNotPossible, while one with bad content is refused further down.
  const ErrorCode code =
      inputs != nullptr ? inputs->ReadFile(request.actual, contents, reason) : kFileNotFound;
  if (code != kNoError) {
    Tell(err, "reconcile: " + request.actual + ": " +
                  (reason.empty() ? std::string(ErrorText(code)) : reason));
    return kExitNotPossible;
  }

  const TableRequest cents = CentsRequestOf(request.job.request);
  const BookedLoan loan = BookLoan(ComputeLoan(cents, LoanFaces::kListing), 1);
  Reconciliation reconciliation;
  try {
    reconciliation = Reconcile(cents, loan, ReadActualPayments(contents, request.order));
  } catch (const BadActualFile& bad) {
    return Refuse(err, "reconcile: " + request.actual + " " + bad.what());
  }
  for (const StatementPoint& point : points) {
    // Has to come before CheckStatements, whose callback dereferences what MonthOf returns.
    if (reconciliation.MonthOf(point.month) == nullptr) {
      return Refuse(err, "reconcile: --statement " + MonthYearText(point.month) +
                             ": after the file's last month " +
                             MonthYearText(reconciliation.months.back().month));
    }
  }
  const std::vector<StatementCheck> checks = CheckStatements(
      points, [&](CalendarMonth month) { return reconciliation.MonthOf(month)->actual; });

  const int status = WriteInFormat(
      request.format,
      {.text =
           [&](std::ostream& text) {
             text << ReconciliationText(reconciliation, request.actual, checks);
           },
       .json = [&](std::ostream& text) { WriteReconciliationJson(text, reconciliation, checks); },
       .csv = [&](std::ostream& text) { text << ReconciliationCsv(reconciliation); }},
      out, err, "reconcile");
  // A failed write decides the status before the statements are looked at.
  if (status != kExitOk) return status;
  // The CSV holds the reconciliation alone, so the statement lines go to `err`; the text and JSON
  // writers are given the checks themselves.
  if (request.format == OutputFormat::kCsv) {
    for (const std::string& line : StatementLines(checks)) Tell(err, "reconcile: " + line);
  }
  if (StatementsAgree(checks)) return kExitOk;
  Tell(err, "reconcile: a statement's balance differs from the actual balance");
  return kExitNotPossible;
}

}  // namespace morvale
