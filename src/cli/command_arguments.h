// What the commands built on the loan summary (plan, compare) share: the loan read
// once from their options, the summary job of that loan with the extras of one
// choice, and their output format, which loans and reconcile take and write the same
// way.
#pragma once

#include <functional>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/option_table.h"
#include "cli/report_request.h"
#include "console/files.h"

namespace morvale {

// The loan of a summary command: its options read once, its file read once.
struct SummaryLoan {
  ReportArguments arguments;  // the loan's options, without extras
  LoanFile file;
  std::vector<std::string> notes;  // the lines of the file not read, the warnings
};

// Throws UsageError for a value refused or a loan file that cannot be used; a command
// with no words of its own refuses the first as unexpected.
SummaryLoan ReadSummaryLoan(const ParsedArguments& parsed, FileStore& files);

// The job of `report summary` for the loan without any extra (a loan file's periods
// left out, as `--extra 0` leaves them). Throws UsageError with report's message.
ReportJob PlainSummaryJob(const SummaryLoan& loan, FileStore& files);
// The same with `extras` (report's --extra, --period and --lump, already read); with
// none, the loan file's periods, as report's summary takes them.
ReportJob SummaryJob(const SummaryLoan& loan, std::span<const GivenOption> extras,
                     FileStore& files);

// The output forms of plan, compare, loans and reconcile: text, --json or --csv.
enum class OutputFormat { kText, kJson, kCsv };

// The format the options ask for; throws UsageError when --json and --csv are both
// given.
OutputFormat OutputFormatOf(const ParsedArguments& parsed);

// A command's output in each format, each writing all of it to the stream it is given.
struct FormatWriters {
  std::function<void(std::ostream&)> text;
  std::function<void(std::ostream&)> json;
  std::function<void(std::ostream&)> csv;
};

// The output in `format` written to `out` whole or not at all (a failing stream gets no
// half of it); the status is OutputStatus's for `command`.
int WriteInFormat(OutputFormat format, const FormatWriters& writers, std::ostream& out,
                  std::ostream& err, std::string_view command);

}  // namespace morvale
