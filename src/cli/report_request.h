// The arguments of `morvale report KIND [options]`, checked and turned into the
// table request the calculation takes.
//
// Every value keeps the limits of the loan entry form (console/entry_limits.h) and is
// read as cli/option_values.h says: amounts with an optional "$", the rate with an
// optional "%" (below 0.1 with a warning), months MM/YY, MM/YYYY or YYYY-MM (a start
// year 1965 to 2064, the loan's calendar). A period is FROM-TO=AMOUNT; a two-digit
// year in it is read in the century that puts it within the loan, and TO may be "end",
// the month after the last payment. Periods are checked as the extra payment screen
// checks a stored row (amount not above the loan, both dates within the loan's start
// date and end date, from not after to, an amount above 0), then sorted and checked
// for overlaps. The comparison and accelerated tables need an extra: --extra above 0,
// --period, or a --loan file with periods; the summary takes them when given and is
// that of the plain loan otherwise, and needs --start only with periods. --csv and
// --json exclude each other, and the summary has no CSV.
//
// --cents computes the table in the cents arithmetic (cents_schedule.h) from the
// values as the fields would show them; --classic in the classic arithmetic. Without
// either, the syntax's arithmetic (ReportSyntax) decides. --start also takes
// YYYY-MM-DD, whose day is the payments' day of the month (for the journals; the
// tables list months).
//
// A loan under way: --balance B --as-of MM/YY with --payment P and/or --months-left N
// (or --years/--months as the time left); mortgage insurance: --home-value V --pmi
// RATE [--pmi-until N] [--original-amount A]. Both are computed in cents only
// (refused with --classic), and a payment that does not cover the first month's
// interest is refused.
//
// --loan NN reads LOANnn.DAT through the schedule (the same reading as the loan entry
// screen: a loan line with a text outside its field's limits is refused, naming the
// text and the limit; period lines that cannot be read are dropped and noted; a name
// that is no regular file is refused as what it is). Options override its terms:
// --years or --months replace its whole term, --start its start, --extra or --period
// its periods.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "amortization/calculation.h"
#include "cli/option_table.h"
#include "cli/option_values.h"
#include "console/files.h"

namespace morvale {

enum class ReportFormat {
  kPrinted,  // the printed report on continuous paper (the summary: its text)
  kCsv,      // one header row and one row per listed month or year
  kJson,     // one JSON object: the summary, and for a table its rows
};

struct ReportJob {
  TableRequest request;  // complete: payment computed, periods sorted
  ReportFormat format = ReportFormat::kPrinted;
  // `morvale report summary`: the request is a comparison with the extras given, or
  // a plain table without any.
  bool summary = false;
  // False without a start month (a listing by payment number, or a summary); the
  // exports then leave their dates empty.
  bool has_start = false;
  // The NN of --loan NN, when the terms came from a loan file, and its description
  // without the field's trailing spaces.
  std::optional<int> loan;
  std::string description;
  // --classic was given (the default arithmetic, asked for by name).
  bool classic = false;
  // The day of the month of every payment: the DD of --start YYYY-MM-DD, else 1.
  int payment_day = 1;
};

// One extra payment period as given: its dates (the TO month nothing for "end") and
// amount, and how messages name it.
struct PeriodArg {
  std::string label;
  MonthDate from;
  std::optional<MonthDate> to;
  double amount = 0;
  bool lump = false;  // given as --lump
};

// --rate-change MONTH=RATE or --recast MONTH, as given.
struct EventArg {
  std::string label;
  MonthDate month;
  std::optional<double> rate;  // nothing for a recast
};

// What the options or the loan's file give; nothing where they are silent.
struct Terms {
  std::optional<double> amount;
  std::optional<double> rate;  // annual percent
  std::optional<int> years;
  std::optional<int> months;
  std::optional<DisplayBy> by;
  std::optional<MonthDate> start;  // two-digit year
  std::optional<double> extra;
  std::vector<PeriodArg> periods;
  // A loan under way: the balance owed just before the payment of `as_of`.
  std::optional<double> balance;
  std::optional<MonthDate> as_of;
  std::optional<double> payment;
  std::optional<int> months_left;
  // Mortgage insurance.
  std::optional<double> home_value;
  std::optional<double> pmi;  // annual percent
  std::optional<int> pmi_until;
  std::optional<double> original_amount;
  std::string description;             // a loan file's, without its trailing spaces
  std::vector<EventArg> rate_changes;  // in the order given
  std::vector<EventArg> recasts;
  std::optional<int> start_day;  // --start YYYY-MM-DD
  std::optional<PaymentEvery> every;
  std::optional<std::string> fraction;  // --half-payment or --quarter-payment
};

// The loan and table options of a command, each value read once.
struct ReportArguments {
  std::optional<TableKind> kind;
  bool summary = false;
  bool csv = false;
  bool json = false;
  // --cents or --classic, when given; otherwise the command's (ReportSyntax).
  std::optional<Arithmetic> arithmetic;
  std::optional<int> loan;
  int payment_day = 1;  // the DD of --start YYYY-MM-DD
  Terms given;
  std::vector<std::string> warnings;  // a rate that looks like a fraction
};

// Reads the loan, extra and table options among `options` into `args`; the others
// (a command's own) are left alone. Throws UsageError for a value outside its limit.
void ReadLoanOptions(std::span<const GivenOption> options, ReportArguments& args);

// The terms and periods of the --loan file, read once for every job of a command.
struct LoanFile {
  Terms terms;
  std::string name;  // "LOAN07.DAT"; empty without --loan
};

// Reads LOANnn.DAT when `args` name one; the lines it drops are added to `notes`.
// Throws UsageError for a file that cannot be used.
LoanFile ReadLoanFile(const ReportArguments& args, FileStore& files,
                      std::vector<std::string>& notes);

// How a command uses the report's options.
struct ReportSyntax {
  // What the messages call the request ("the chart"); empty: "the KIND table".
  std::string_view subject;
  // The command lists by payment number too (--by), so it can do without a start.
  bool by_payment = true;
  // The arithmetic without --cents or --classic: the one place that chooses it.
  // Answers and data are in cents; a table the command writes as the printed report
  // (`printed_report`: report's text and PDF) is classic, as the printer has it.
  Arithmetic arithmetic = Arithmetic::kCents;
  bool printed_report = false;
  // Whether the options ask a printed-report command for data instead (a journal), which
  // is computed in cents like every answer.
  bool (*writes_data)(const ParsedArguments&) = nullptr;
};

// The job of the arguments on the loan of `file`. Throws UsageError.
ReportJob BuildJob(const ReportArguments& args, const LoanFile& file, FileStore& files,
                   const ReportSyntax& syntax = {});

// KIND, the one word of `morvale report`, into `args`. Throws UsageError.
void ReadKind(std::span<const std::string> words, ReportArguments& args);

struct ReportParse {
  enum class Status { kJob, kHelp, kVersion, kError };
  Status status = Status::kError;
  ParsedArguments arguments;  // the command's words as read, for its own options
  ReportJob job;
  std::string error;  // one line, without the program name; set for kError
  // Lines for standard error, without the program name, for a job that is listed:
  // each line of the --loan file that was not read, with why, and its warnings (a
  // rate that looks like a fraction). A refusal is its one line alone.
  std::vector<std::string> notes;
};

// A command built on one job (report, chart, explore): `args` read by the table into
// `arguments` (KIND from the words when it has no kind yet, otherwise no words), the
// loan file read once, the job built, then `check` (when set) may refuse it with a
// UsageError. Never throws for any input.
ReportParse ParseJob(Command command, std::span<const std::string_view> args, FileStore& files,
                     ReportArguments arguments, const ReportSyntax& syntax,
                     const std::function<void(const ParsedArguments&, ReportJob&)>& check);

// `args` are the words after "report".
ReportParse ParseReport(std::span<const std::string_view> args, FileStore& files,
                        bool (*writes_data)(const ParsedArguments&) = nullptr);

}  // namespace morvale
