// The arguments of the commands built on the loan summary (plan, compare): their own
// options are taken out, the extra payment options refused, and every other word is a
// loan option that goes, in its order, to report's parser as `report summary` reads
// it. So the loan is read, checked and computed exactly as the summary computes it.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/report_request.h"
#include "console/files.h"

namespace morvale {

struct CommandOption {
  std::string_view name;
  bool takes_value = false;
};

struct GivenOption {
  std::string name;
  std::string value;  // empty for a flag
};

struct CommandArguments {
  std::vector<GivenOption> own;   // in the order given
  std::vector<std::string> loan;  // the words for report's parser
  bool help = false;
  bool version = false;
};

// Throws UsageError (cli/goal_values.h) for an own option without its value, a
// flag given one, or a `refused` option (`why` says where it belongs instead).
CommandArguments SplitCommandArguments(std::span<const std::string_view> args,
                                       std::span<const CommandOption> own,
                                       std::span<const std::string_view> refused,
                                       std::string_view why);

// The output forms of plan and compare: text, --json or --csv.
enum class OutputFormat { kText, kJson, kCsv };

// True for --json and --csv, which OutputFormatOf reads.
bool IsFormatOption(const GivenOption& option);
// The format the own options ask for; throws UsageError when --json and --csv
// are both given.
OutputFormat OutputFormatOf(const std::vector<GivenOption>& own);

// The job of `report summary` with the loan words and then `extras`; report's notes
// (the lines of a --loan file not read) are added to `notes` when it is given. Throws
// UsageError with report's message when the words are refused.
ReportJob SummaryJob(const std::vector<std::string>& loan, const std::vector<std::string>& extras,
                     FileStore& files, std::vector<std::string>* notes = nullptr);

}  // namespace morvale
