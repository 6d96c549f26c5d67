/*
 * Runs the report command from its words to its exit status. The words are parsed, then the PDF
 * and books' options are read against the parsed job, and whatever is not a job is answered at
 * once. The statements are checked before anything is written, one output is chosen (PDF, journal
 * or the job's format), and the results of the checks follow it. A failed output decides the
 * status ahead of a statement that differs.
 */
#include "cli/report_command.h"

#include <ostream>
#include <string>
#include <vector>

#include "cli/report_books.h"
#include "cli/report_output.h"
#include "cli/report_pdf.h"

namespace morvale {

std::optional<int> AnswerUnlessJob(const ReportParse& parsed, Command command, std::ostream& out,
                                   std::ostream& err) {
  const std::string name(CommandOf(command).name);
  TellNotes(err, command, parsed.notes);
  switch (parsed.status) {
    case ReportParse::Status::kHelp:
      return WriteAnswer(out, err, CommandHelp(command), name);
    case ReportParse::Status::kVersion:
      return WriteAnswer(out, err, VersionText(), name);
    case ReportParse::Status::kError:
      return Refuse(err, name + ": " + parsed.error);
    // Falls through to the empty result, which tells the caller to carry on with the job.
    case ReportParse::Status::kJob:
      break;
  }
  return std::nullopt;
}

int RunReportCommand(std::span<const std::string_view> args, FileStore& files, std::ostream& out,
                     std::ostream& err, const CommandOutputs& outputs) {
  ReportParse parsed = ParseReport(args, files, AsksForJournal);
  std::optional<PdfRequest> pdf;
  BooksRequest books;
  if (parsed.status == ReportParse::Status::kJob) {
    try {
      pdf = ReadPdfOptions(parsed.arguments, parsed.job);
      books = ReadBooksOptions(parsed.arguments, parsed.job);
    } catch (const UsageError& error) {
      // A refusal found here becomes a parse error, so AnswerUnlessJob answers it like one from
      // ParseReport. The notes are dropped because they would otherwise be told ahead of the
      // refusal.
      parsed.status = ReportParse::Status::kError;
      parsed.error = error.what();
      parsed.notes.clear();
    }
  }
  if (const std::optional<int> answered = AnswerUnlessJob(parsed, Command::kReport, out, err)) {
    return *answered;
  }
  const ReportJob& job = parsed.job;
  // The statements are checked in cents, as the journals are, on the same booked loan,
  // and on the table written when it is that loan.
  const std::optional<ComputedLoan> listed =
      TableOfStatements(job, books, pdf.has_value(), TableFacesOf(job));
  const std::optional<BookedLoan> booked = BookedLoanOf(job, books, listed);
  const std::vector<StatementCheck> checks =
      booked ? CheckScheduleStatements(*booked, books.statements) : std::vector<StatementCheck>{};
  if (!checks.empty() && job.classic) {
    Tell(err, "report: the statements are checked in cents; --classic is not used for them");
  }
  const bool text_output = job.format == ReportFormat::kPrinted && !pdf && !books.journal;
  int status = kExitOk;
  if (pdf) {
    status = WritePdfReport(job, *pdf, outputs.files, err);
  } else if (books.journal) {
    // booked holds a loan here, since BookedLoanOf returns one whenever a journal is asked for.
    status = WriteJournal(job, books, *booked, out, err);
  } else {
    bool written = false;
    switch (job.format) {
      case ReportFormat::kCsv:
        written = listed ? WriteCsv(job, out, *listed) : WriteCsv(job, out);
        break;
      case ReportFormat::kJson:
        written = listed ? WriteJson(job, out, *listed) : WriteJson(job, out);
        break;
      case ReportFormat::kPrinted:
        // The summary is tested first; TableOfStatements gives no table for it, so listed is empty
        // in that case.
        written = job.summary ? WriteSummary(job, out)
                  : listed    ? WriteReport(job, out, *listed)
                              : WriteReport(job, out);
        break;
    }
    // The checks are added only below a report that was written whole. The stream is tested again
    // afterwards, so a failure while writing them also reaches OutputStatus.
    if (written && text_output && !checks.empty()) {
      out << '\n' << StatementChecksText(checks, "computed") << std::flush;
      written = out.good();
    }
    status = OutputStatus(out, written, err, "report");
  }
  // After a failed output the checks are neither told nor allowed to change the status.
  if (status != kExitOk || checks.empty()) return status;
  if (!text_output) {
    for (const std::string& line : StatementLines(checks)) Tell(err, "report: " + line);
  }
  if (StatementsAgree(checks)) return kExitOk;
  Tell(err, "report: a statement's balance differs from the schedule's");
  return kExitNotPossible;
}

}  // namespace morvale
