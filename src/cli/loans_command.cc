/*
 * Lists the numbered loan files in number order, one row each. Of the command line only --cents
 * and --classic reach the calculation; `ReadLoans` joins them to a --loan option it makes up for
 * each file, so the files go through the same loan reader as options that were typed. Bad usage
 * ends the command before a file is read, while a file that is refused later keeps its row with
 * the reason in it.
 */
#include "cli/loans_command.h"

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "cli/command_arguments.h"
#include "cli/command_line.h"
#include "cli/goal_values.h"
#include "console/entry_limits.h"
#include "export/loans_export.h"

namespace morvale {
namespace {

// Pads to two digits: 7 gives LOAN07.DAT, ten characters and the terminator in a buffer of 16.
std::string FileName(int number) {
  char name[16];
  std::snprintf(name, sizeof name, "LOAN%02d.DAT", number);
  return name;
}

// Report's refusal names the option ("--loan 9: LOAN09.DAT: ..."); the row names the
// file already.
std::string Reason(const std::string& message, const std::string& file) {
  std::string reason = message;
  // "--loan 9: LOAN09.DAT: text" loses everything through its first ": " here, and the file's name
  // just below, which leaves "text".
  if (const std::size_t colon = reason.find(": "); reason.starts_with("--loan ")) {
    reason.erase(0, colon + 2);
  }
  if (reason.starts_with(file + ": ")) reason.erase(0, file.size() + 2);
  return reason;
}

// The lines of the files that were not read go to `notes`, as report tells them.
std::vector<SavedLoanRow> ReadLoans(const std::vector<GivenOption>& arithmetic, FileStore& files,
                                    std::vector<std::string>& notes) {
  std::vector<SavedLoanRow> loans;
  for (int number = static_cast<int>(kLoanNumberLimit.min);
       number <= static_cast<int>(kLoanNumberLimit.max); ++number) {
    SavedLoanRow loan;
    loan.number = number;
    loan.file = FileName(number);
    std::string contents;
    // This read only tells whether the file is there; `ReadSummaryLoan` is given `files` to read
    // the loan itself. Any result but not found goes on, so that the file gets a row.
    const ErrorCode read = files.Read(loan.file, contents);
    if (read == kFileNotFound) continue;
    try {
      ParsedArguments words;
      words.options = {{"--loan", std::to_string(number)}};
      words.options.insert(words.options.end(), arithmetic.begin(), arithmetic.end());
      const SummaryLoan saved = ReadSummaryLoan(words, files);
      // Taken before the job is made, so the notes are told even when a later step refuses the
      // loan.
      notes.insert(notes.end(), saved.notes.begin(), saved.notes.end());
      const ReportJob job = SummaryJob(saved, {}, files);
      loan.description = job.description;
      loan.periods =
          job.request.variable_schedule ? static_cast<int>(job.request.periods.size()) : 0;
      loan.summary = SummarizeLoan(job.request, job.has_start);
    } catch (const UsageError& error) {
      // What was set before the throw stays in the row: a loan refused by `SummarizeLoan` still
      // has its description and periods.
      loan.error = Reason(error.what(), loan.file);
    } catch (const RequestRefused& refused) {
      loan.error = refused.what();
    }
    loans.push_back(std::move(loan));
  }
  return loans;
}

}  // namespace

int RunLoansCommand(std::span<const std::string_view> args, FileStore& files, std::ostream& out,
                    std::ostream& err) {
  OutputFormat format = OutputFormat::kText;
  std::vector<GivenOption> arithmetic;
  try {
    const ParsedArguments parsed = ParseArguments(Command::kLoans, args);
    if (parsed.help || parsed.version) {
      return AnswerHelpOrVersion(parsed, Command::kLoans, out, err);
    }
    if (!parsed.words.empty()) {
      throw UsageError("unexpected argument " + Quoted(parsed.words.front()));
    }
    format = OutputFormatOf(parsed);
    // Checked here because a `UsageError` inside `ReadLoans` becomes one row's reason instead of
    // ending the command.
    if (parsed.Has("--cents") && parsed.Has("--classic")) {
      throw UsageError("--cents and --classic cannot be combined");
    }
    for (const GivenOption& option : parsed.options) {
      if (option.name == "--cents" || option.name == "--classic") arithmetic.push_back(option);
    }
  } catch (const UsageError& error) {
    return Refuse(err, "loans: " + std::string(error.what()));
  }
  std::vector<std::string> notes;
  const std::vector<SavedLoanRow> loans = ReadLoans(arithmetic, files, notes);
  for (const std::string& note : notes) Tell(err, "loans: " + note);
  return WriteInFormat(format,
                       {.text = [&](std::ostream& text) { text << LoansText(loans); },
                        .json = [&](std::ostream& text) { WriteLoansJson(text, loans); },
                        .csv = [&](std::ostream& text) { WriteLoansCsv(text, loans); }},
                       out, err, "loans");
}

}  // namespace morvale
