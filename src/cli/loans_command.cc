#include "cli/loans_command.h"

#include <cstdio>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "amortization/loan_summary.h"
#include "cli/command_arguments.h"
#include "cli/command_line.h"
#include "cli/goal_values.h"
#include "console/entry_limits.h"
#include "export/formats.h"
#include "export/json_writer.h"

namespace morvale {
namespace {

// One saved loan: its summary, or why it could not be listed.
struct SavedLoan {
  int number = 0;
  std::string file;
  std::string error;  // empty when listed
  ReportJob job;
  LoanSummary summary;
};

std::string FileName(int number) {
  char name[16];
  std::snprintf(name, sizeof name, "LOAN%02d.DAT", number);
  return name;
}

// Report's refusal names the option ("--loan 9: LOAN09.DAT: ..."); the row names the
// file already.
std::string Reason(const std::string& message, const std::string& file) {
  std::string reason = message;
  if (const std::size_t colon = reason.find(": "); reason.starts_with("--loan ")) {
    reason.erase(0, colon + 2);
  }
  if (reason.starts_with(file + ": ")) reason.erase(0, file.size() + 2);
  return reason;
}

// The lines of the files that were not read go to `notes`, as report tells them.
std::vector<SavedLoan> ReadLoans(const std::vector<GivenOption>& arithmetic, FileStore& files,
                                 std::vector<std::string>& notes) {
  std::vector<SavedLoan> loans;
  for (int number = static_cast<int>(kLoanNumberLimit.min);
       number <= static_cast<int>(kLoanNumberLimit.max); ++number) {
    SavedLoan loan;
    loan.number = number;
    loan.file = FileName(number);
    std::string contents;
    const ErrorCode read = files.Read(loan.file, contents);
    if (read == kFileNotFound) continue;
    try {
      ParsedArguments words;
      words.options = {{"--loan", std::to_string(number)}};
      words.options.insert(words.options.end(), arithmetic.begin(), arithmetic.end());
      const SummaryLoan saved = ReadSummaryLoan(words, files);
      notes.insert(notes.end(), saved.notes.begin(), saved.notes.end());
      loan.job = SummaryJob(saved, {}, files);
      loan.summary = SummarizeLoan(loan.job.request, loan.job.has_start);
    } catch (const UsageError& error) {
      loan.error = Reason(error.what(), loan.file);
    } catch (const RequestRefused& refused) {
      loan.error = refused.what();
    }
    loans.push_back(std::move(loan));
  }
  return loans;
}

int Periods(const SavedLoan& loan) {
  return loan.job.request.variable_schedule ? static_cast<int>(loan.job.request.periods.size()) : 0;
}

std::string ExtrasText(const SavedLoan& loan) {
  const int periods = Periods(loan);
  if (periods == 0) return "none";
  return std::to_string(periods) + (periods == 1 ? " period" : " periods");
}

std::string RateText(double rate) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", rate);
  return text;
}

std::optional<CalendarMonth> PaidOff(const LoanSummary& s) {
  return s.accelerated ? s.accelerated->last_date : s.regular.last_date;
}

std::string Padded(std::string text, std::size_t width, bool right) {
  if (text.size() >= width) return text;
  const std::string fill(width - text.size(), ' ');
  return right ? fill + text : text + fill;
}

std::string LoansText(const std::vector<SavedLoan>& loans) {
  if (loans.empty()) return "No loan files (LOANnn.DAT) in the current directory\n";
  std::string text = "NN " + Padded("description", 20, false) + " " + Padded("amount", 13, true) +
                     " " + Padded("rate", 7, true) + " " + Padded("term", 4, true) + " " +
                     Padded("first", 7, true) + " " + Padded("extras", 10, false) + " " +
                     Padded("paid off", 8, true) + " " + Padded("saved", 5, true) + " " +
                     Padded("interest saved", 17, true) + "\n";
  for (const SavedLoan& loan : loans) {
    char number[8];
    std::snprintf(number, sizeof number, "%02d", loan.number);
    if (!loan.error.empty()) {
      text += std::string(number) + " " + loan.file + " not read: " + loan.error + "\n";
      continue;
    }
    const LoanSummary& s = loan.summary;
    const std::optional<CalendarMonth> paid_off = PaidOff(s);
    text += std::string(number) + " " + Padded(loan.job.description, 20, false) + " " +
            Padded(GroupedMoney(s.amount), 13, true) + " " + Padded(RateText(s.rate), 7, true) +
            " " + Padded(std::to_string(s.term_months), 4, true) + " " +
            Padded(s.start ? MonthYearText(*s.start) : "-", 7, true) + " " +
            Padded(ExtrasText(loan), 10, false) + " " +
            Padded(paid_off ? MonthYearText(*paid_off) : "-", 8, true) + " " +
            Padded(std::to_string(s.months_saved.value_or(0)), 5, true) + " " +
            Padded(GroupedMoney(s.interest_saved.value_or(0)), 17, true) + "\n";
  }
  return text;
}

void WriteLoansCsv(std::ostream& out, const std::vector<SavedLoan>& loans) {
  out << CsvRecord({"number", "file", "description", "amount", "rate", "term_months", "start",
                    "periods", "paid_off", "payments_saved", "interest_saved", "arithmetic",
                    "error"});
  for (const SavedLoan& loan : loans) {
    if (!loan.error.empty()) {
      out << CsvRecord({std::to_string(loan.number), loan.file, "", "", "", "", "", "", "", "", "",
                        "", loan.error});
      continue;
    }
    const LoanSummary& s = loan.summary;
    const std::optional<CalendarMonth> paid_off = PaidOff(s);
    out << CsvRecord({std::to_string(loan.number), loan.file, loan.job.description,
                      MoneyText(s.amount), RateText(s.rate), std::to_string(s.term_months),
                      s.start ? DateText(*s.start) : "", std::to_string(Periods(loan)),
                      paid_off ? DateText(*paid_off) : "",
                      std::to_string(s.months_saved.value_or(0)),
                      MoneyText(s.interest_saved.value_or(0)), std::string(s.arithmetic), ""});
  }
}

void WriteLoansJson(std::ostream& out, const std::vector<SavedLoan>& loans) {
  JsonWriter json(out, 2);
  json.BeginObject();
  json.Key("loans").BeginArray();
  for (const SavedLoan& loan : loans) {
    json.BeginObject();
    json.Key("number").Integer(loan.number);
    json.Key("file").String(loan.file);
    if (!loan.error.empty()) {
      json.Key("error").String(loan.error);
      json.EndObject();
      continue;
    }
    const LoanSummary& s = loan.summary;
    const std::optional<CalendarMonth> paid_off = PaidOff(s);
    json.Key("error").Null();
    json.Key("description").String(loan.job.description);
    json.Key("arithmetic").String(s.arithmetic);
    json.Key("amount").Money(s.amount);
    json.Key("rate").Decimal(s.rate, 3);
    json.Key("term_months").Integer(s.term_months);
    json.Key("start");
    if (s.start) {
      json.String(DateText(*s.start));
    } else {
      json.Null();
    }
    json.Key("periods").Integer(Periods(loan));
    json.Key("paid_off");
    if (paid_off) {
      json.String(DateText(*paid_off));
    } else {
      json.Null();
    }
    json.Key("payments_saved").Integer(s.months_saved.value_or(0));
    json.Key("interest_saved").Money(s.interest_saved.value_or(0));
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
  json.Finish();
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
  const std::vector<SavedLoan> loans = ReadLoans(arithmetic, files, notes);
  for (const std::string& note : notes) Tell(err, "loans: " + note);
  // Written whole or not at all: a failing stream gets no half of it.
  std::ostringstream text;
  switch (format) {
    case OutputFormat::kText:
      text << LoansText(loans);
      break;
    case OutputFormat::kJson:
      WriteLoansJson(text, loans);
      break;
    case OutputFormat::kCsv:
      WriteLoansCsv(text, loans);
      break;
  }
  out << text.str() << std::flush;
  return OutputStatus(out.good(), err, "loans");
}

}  // namespace morvale
