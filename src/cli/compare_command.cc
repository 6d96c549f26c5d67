/*
 * Runs one loan through several sets of extras and writes the results side by side. The loan is
 * read first; each --scenario text is then split into words, parsed by the shared option parser
 * under `Command::kScenario`, and its extras are laid over that loan. Row 0 is the loan without
 * extra and row i is scenario i, a numbering the error messages rely on. The rows are held back
 * until every scenario has passed, so a refusal leaves no partial table.
 */
#include "cli/compare_command.h"

#include <ostream>

#include "amortization/loan_summary.h"
#include "amortization/scenario_marks.h"
#include "cli/command_arguments.h"
#include "cli/command_line.h"
#include "cli/goal_values.h"
#include "cli/option_table.h"
#include "cli/option_values.h"
#include "export/compare_export.h"

namespace morvale {
namespace {

// One scenario: its name and its extras, read by the option table.
struct Scenario {
  std::string name;
  std::vector<GivenOption> extras;
};

// --name sets the title, the last one winning when it is repeated; the other options go on as
// extras in the order typed. Without --name, number 2 is titled "scenario 2". An unclosed quote or
// a bad option throws `UsageError`.
Scenario ReadScenario(std::string_view text, int number) {
  const std::optional<std::vector<std::string>> words = ScenarioWords(text);
  if (!words) throw UsageError("a quote is not closed");
  // The views point into `words`, which must outlive the parse; the result holds its own copies of
  // names and values.
  const std::vector<std::string_view> views(words->begin(), words->end());
  const ParsedArguments parsed = ParseArguments(Command::kScenario, views);
  Scenario scenario;
  scenario.name = "scenario " + std::to_string(number);
  for (const GivenOption& option : parsed.options) {
    if (option.name == "--name") {
      scenario.name = option.value;
    } else {
      scenario.extras.push_back(option);
    }
  }
  return scenario;
}

}  // namespace

// Walks the text once, with `quote` holding the quote character now open, or 0. Quotes may start
// inside a word: a'b c'd is the one word "ab cd". Inside one kind of quote the other kind is plain
// text, and a backslash has no special meaning.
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
      // Set at the quote itself, so that '' counts as an empty word; blanks alone never make one.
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
  try {
    const ParsedArguments parsed = ParseArguments(Command::kCompare, args);
    if (parsed.help || parsed.version) {
      return AnswerHelpOrVersion(parsed, Command::kCompare, out, err);
    }
    std::vector<std::string> texts;
    for (const GivenOption& option : parsed.options) {
      if (option.name == "--scenario") texts.push_back(option.value);
    }
    format = OutputFormatOf(parsed);
    if (texts.size() < kMinScenarios || texts.size() > kMaxScenarios) {
      throw UsageError("--scenario: " + std::to_string(kMinScenarios) + " to " +
                       std::to_string(kMaxScenarios) + " scenarios, not " +
                       std::to_string(texts.size()));
    }
    // The loan first, so that its faults are told as the loan's; its file is read once.
    const SummaryLoan loan = ReadSummaryLoan(parsed, files);
    notes = loan.notes;
    const ReportJob plain = PlainSummaryJob(loan, files);
    rows.push_back({"no extra", "", SummarizeLoan(plain.request, plain.has_start)});
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const int number = static_cast<int>(i) + 1;
      try {
        const Scenario scenario = ReadScenario(texts[i], number);
        // `rows` holds row 0 and the scenarios accepted so far, so `other` is also the number of
        // the scenario that has the name. Row 0 takes part too: a scenario cannot be named "no
        // extra".
        for (std::size_t other = 0; other < rows.size(); ++other) {
          if (rows[other].name != scenario.name) continue;
          throw UsageError("the name " + Quoted(scenario.name) + " is taken by " +
                           (other == 0 ? std::string("the row without extra")
                                       : "scenario " + std::to_string(other)));
        }
        const ReportJob job = SummaryJob(loan, scenario.extras, files);
        // A copy of the row without extra compares nothing; a rate change or payments
        // every 2 weeks without extras are not one.
        if (job.request.kind == TableKind::PlainTable && job.request.events.empty() &&
            job.request.frequency.Monthly()) {
          throw UsageError("no extra: give --extra above 0, --period or --lump");
        }
        rows.push_back({scenario.name, texts[i], SummarizeLoan(job.request, job.has_start)});
      } catch (const UsageError& error) {
        // Caught inside the loop, where the number and text are known, and thrown on to the outer
        // handler, which puts "compare: " in front.
        throw UsageError("--scenario " + std::to_string(number) + " " + Quoted(texts[i]) + ": " +
                         error.what());
      }
    }
  } catch (const UsageError& error) {
    // A refusal is its one line.
    return Refuse(err, "compare: " + std::string(error.what()));
  }
  TellNotes(err, Command::kCompare, notes);

  std::vector<LoanSummary> summaries;
  for (const ScenarioRow& row : rows) summaries.push_back(row.summary);
  const ScenarioMarks marks = MarkScenarios(summaries);
  return WriteInFormat(format,
                       {.text = [&](std::ostream& text) { text << CompareText(rows, marks); },
                        .json = [&](std::ostream& text) { WriteCompareJson(text, rows, marks); },
                        .csv = [&](std::ostream& text) { WriteCompareCsv(text, rows, marks); }},
                       out, err, "compare");
}

}  // namespace morvale
