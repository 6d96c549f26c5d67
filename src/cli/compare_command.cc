#include "cli/compare_command.h"

#include <ostream>
#include <sstream>

#include "amortization/loan_summary.h"
#include "amortization/scenario_marks.h"
#include "cli/command_arguments.h"
#include "cli/command_line.h"
#include "cli/goal_values.h"
#include "cli/option_values.h"
#include "export/compare_export.h"

namespace morvale {
namespace {

constexpr CommandOption kCompareOptions[] = {
    {"--scenario", true},
    {"--json", false},
    {"--csv", false},
};
// The extras belong to a scenario; the loan's events may be a scenario's or, given
// outside every scenario, the loan's in all of them.
constexpr std::string_view kScenarioExtras[] = {"--extra", "--period", "--lump", "--name"};
constexpr std::string_view kScenarioOptions[] = {"--extra",       "--period", "--lump",
                                                 "--rate-change", "--recast", "--name"};

// One scenario: its name and report's words for its extras.
struct Scenario {
  std::string name;
  std::vector<std::string> extras;
};

Scenario ReadScenario(std::string_view text, int number) {
  const std::optional<std::vector<std::string>> words = ScenarioWords(text);
  if (!words) throw UsageError("a quote is not closed");
  Scenario scenario;
  scenario.name = "scenario " + std::to_string(number);
  for (std::size_t i = 0; i < words->size(); ++i) {
    const std::string& word = (*words)[i];
    const std::size_t eq = word.find('=');
    const std::string name = word.starts_with("--") ? word.substr(0, eq) : word;
    bool known = false;
    for (std::string_view option : kScenarioOptions) known = known || option == name;
    if (!known) {
      throw UsageError(Quoted(word) +
                       " is not a scenario option: --extra, --period, --lump, --rate-change, "
                       "--recast or --name");
    }
    std::string value;
    if (eq != std::string::npos) {
      value = word.substr(eq + 1);
    } else {
      if (i + 1 >= words->size()) throw UsageError(name + " needs a value");
      value = (*words)[++i];
    }
    if (name == "--name") {
      scenario.name = value;
    } else {
      // Joined, so that a value starting with "-" stays this option's value.
      scenario.extras.push_back(name + "=" + value);
    }
  }
  return scenario;
}

}  // namespace

std::optional<std::vector<std::string>> ScenarioWords(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false;
  char quote = 0;
  for (char c : text) {
    if (quote != 0) {
      if (c == quote) {
        quote = 0;
      } else {
        word += c;
      }
    } else if (c == '\'' || c == '"') {
      quote = c;
      in_word = true;
    } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      if (in_word) words.push_back(word);
      word.clear();
      in_word = false;
    } else {
      word += c;
      in_word = true;
    }
  }
  if (quote != 0) return std::nullopt;
  if (in_word) words.push_back(word);
  return words;
}

int RunCompareCommand(std::span<const std::string_view> args, FileStore& files, std::ostream& out,
                      std::ostream& err) {
  std::vector<ScenarioRow> rows;
  OutputFormat format = OutputFormat::kText;
  // Report's notes on the loan file, told once: every scenario reads the same file.
  std::vector<std::string> notes;
  const auto tell_notes = [&] {
    for (const std::string& note : notes) Tell(err, "compare: " + note);
  };
  try {
    const CommandArguments split = SplitCommandArguments(args, kCompareOptions, kScenarioExtras,
                                                         "belongs inside a --scenario \"OPTIONS\"");
    if (split.help) return WriteAnswer(out, HelpText());
    if (split.version) return WriteAnswer(out, VersionText());
    std::vector<std::string> texts;
    for (const GivenOption& option : split.own) {
      if (!IsFormatOption(option)) texts.push_back(option.value);
    }
    format = OutputFormatOf(split.own);
    if (texts.size() < kMinScenarios || texts.size() > kMaxScenarios) {
      throw UsageError("--scenario: " + std::to_string(kMinScenarios) + " to " +
                       std::to_string(kMaxScenarios) + " scenarios, not " +
                       std::to_string(texts.size()));
    }
    // The loan first, so that its faults are told as the loan's.
    const ReportJob plain = SummaryJob(split.loan, {"--extra", "0"}, files, &notes);
    rows.push_back({"no extra", "", SummarizeLoan(plain.request, plain.has_start)});
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const int number = static_cast<int>(i) + 1;
      try {
        const Scenario scenario = ReadScenario(texts[i], number);
        const ReportJob job = SummaryJob(split.loan, scenario.extras, files);
        rows.push_back({scenario.name, texts[i], SummarizeLoan(job.request, job.has_start)});
      } catch (const UsageError& error) {
        throw UsageError("--scenario " + std::to_string(number) + " " + Quoted(texts[i]) + ": " +
                         error.what());
      }
    }
  } catch (const UsageError& error) {
    tell_notes();
    return Refuse(err, "compare: " + std::string(error.what()));
  }
  tell_notes();

  std::vector<LoanSummary> summaries;
  for (const ScenarioRow& row : rows) summaries.push_back(row.summary);
  const ScenarioMarks marks = MarkScenarios(summaries);
  std::ostringstream text;
  switch (format) {
    case OutputFormat::kText:
      text << CompareText(rows, marks);
      break;
    case OutputFormat::kJson:
      WriteCompareJson(text, rows, marks);
      break;
    case OutputFormat::kCsv:
      WriteCompareCsv(text, rows, marks);
      break;
  }
  out << text.str() << std::flush;
  return OutputStatus(out.good(), err, "compare");
}

}  // namespace morvale
