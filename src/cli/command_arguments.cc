/*
 * Turns parsed options into summary jobs and writes a command's result in one chosen format.
 * ReadSummaryLoan runs first; its SummaryLoan then serves any number of PlainSummaryJob and
 * SummaryJob calls, which work on copies and leave it unchanged.
 */
#include "cli/command_arguments.h"

#include <ostream>
#include <sstream>

#include "cli/command_line.h"
#include "cli/option_values.h"

namespace morvale {

SummaryLoan ReadSummaryLoan(const ParsedArguments& parsed, FileStore& files) {
  if (!parsed.words.empty()) throw UsageError("unexpected argument " + Quoted(parsed.words[0]));
  SummaryLoan loan;
  ReadLoanOptions(parsed.options, loan.arguments);
  // The command's format is its own, not the summary's.
  loan.arguments.csv = false;
  loan.arguments.json = false;
  loan.arguments.kind = TableKind::ComparisonTable;
  loan.arguments.summary = true;
  // Comes after the options, which it takes as input. The file's notes stay ahead of the warnings
  // appended below.
  loan.file = ReadLoanFile(loan.arguments, files, loan.notes);
  loan.notes.insert(loan.notes.end(), loan.arguments.warnings.begin(),
                    loan.arguments.warnings.end());
  return loan;
}

ReportJob PlainSummaryJob(const SummaryLoan& loan, FileStore& files) {
  ReportArguments arguments = loan.arguments;
  // An explicit zero, not an absent value: absent would let the loan file's periods in.
  arguments.given.extra = 0.0;
  return BuildJob(arguments, loan.file, files);
}

ReportJob SummaryJob(const SummaryLoan& loan, std::span<const GivenOption> extras,
                     FileStore& files) {
  // A fresh copy for each choice, so the extras of one do not leak into the next.
  ReportArguments arguments = loan.arguments;
  ReadLoanOptions(extras, arguments);
  return BuildJob(arguments, loan.file, files);
}

OutputFormat OutputFormatOf(const ParsedArguments& parsed) {
  const bool json = parsed.Has("--json");
  const bool csv = parsed.Has("--csv");
  if (json && csv) throw UsageError("--csv and --json cannot be combined");
  return json ? OutputFormat::kJson : csv ? OutputFormat::kCsv : OutputFormat::kText;
}

int WriteInFormat(OutputFormat format, const FormatWriters& writers, std::ostream& out,
                  std::ostream& err, std::string_view command) {
  // Collected here first, so a writer that throws leaves `out` untouched. Only the chosen format's
  // writer is called, and it must be set.
  std::ostringstream text;
  switch (format) {
    case OutputFormat::kText:
      writers.text(text);
      break;
    case OutputFormat::kJson:
      writers.json(text);
      break;
    case OutputFormat::kCsv:
      writers.csv(text);
      break;
  }
  out << text.str() << std::flush;
  return OutputStatus(out, out.good(), err, command);
}

}  // namespace morvale
