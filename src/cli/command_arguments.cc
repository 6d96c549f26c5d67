#include "cli/command_arguments.h"

#include <optional>

#include "cli/goal_values.h"

namespace morvale {

CommandArguments SplitCommandArguments(std::span<const std::string_view> args,
                                       std::span<const CommandOption> own,
                                       std::span<const std::string_view> refused,
                                       std::string_view why) {
  CommandArguments out;
  bool options_end = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // After "--" every word is report's: the same refusal as report gives.
    if (options_end || arg == "--") {
      options_end = true;
      out.loan.emplace_back(arg);
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      out.help = true;
      continue;
    }
    if (arg == "--version") {
      out.version = true;
      continue;
    }
    std::string_view name = arg;
    std::optional<std::string_view> value;
    if (arg.starts_with("--")) {
      if (const std::size_t eq = arg.find('='); eq != std::string_view::npos) {
        name = arg.substr(0, eq);
        value = arg.substr(eq + 1);
      }
    }
    for (std::string_view r : refused) {
      if (name == r) throw UsageError(std::string(name) + ": " + std::string(why));
    }
    const CommandOption* option = nullptr;
    for (const CommandOption& o : own) {
      if (o.name == name) option = &o;
    }
    if (option == nullptr) {
      out.loan.emplace_back(arg);
      continue;
    }
    if (!option->takes_value && value) {
      throw UsageError(std::string(name) + " takes no value");
    }
    if (option->takes_value && !value) {
      if (i + 1 >= args.size()) throw UsageError(std::string(name) + " needs a value");
      value = args[++i];
    }
    out.own.push_back({std::string(name), std::string(value.value_or(""))});
  }
  return out;
}

ReportJob SummaryJob(const std::vector<std::string>& loan, const std::vector<std::string>& extras,
                     FileStore& files, std::vector<std::string>* notes) {
  std::vector<std::string_view> words{"summary"};
  // Options first: a "--" among the loan words must not swallow the extras.
  for (const std::string& word : extras) words.emplace_back(word);
  for (const std::string& word : loan) words.emplace_back(word);
  const ReportParse parsed = ParseReport(words, files);
  if (notes != nullptr) notes->insert(notes->end(), parsed.notes.begin(), parsed.notes.end());
  if (parsed.status != ReportParse::Status::kJob) {
    throw UsageError(parsed.status == ReportParse::Status::kError
                         ? parsed.error
                         : std::string("--help is not a scenario option"));
  }
  return parsed.job;
}

bool IsFormatOption(const GivenOption& option) {
  return option.name == "--json" || option.name == "--csv";
}

OutputFormat OutputFormatOf(const std::vector<GivenOption>& own) {
  bool json = false;
  bool csv = false;
  for (const GivenOption& option : own) {
    json = json || option.name == "--json";
    csv = csv || option.name == "--csv";
  }
  if (json && csv) throw UsageError("--csv and --json cannot be combined");
  return json ? OutputFormat::kJson : csv ? OutputFormat::kCsv : OutputFormat::kText;
}

}  // namespace morvale
