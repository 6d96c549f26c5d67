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
// either, answers and data (the summary, CSV, JSON, the chart and every command built
// on them) are in cents, and a table listed as the printed report (and its PDF) in the
// syntax's arithmetic, classic unless the command says otherwise.
//
// A loan under way: --balance B --as-of MM/YY with --payment P and/or --months-left N
// (or --years/--months as the time left); mortgage insurance: --home-value V --pmi
// RATE [--pmi-until PERCENT] [--original-amount A]. Both are computed in cents only
// (refused with --classic, and a cents request without --cents), and a payment that
// does not cover the first month's interest is refused.
//
// --loan NN reads LOANnn.DAT through the schedule (the same reading as the loan entry
// screen: a loan line with a text outside its field's limits is refused, naming the
// text and the limit; period lines that cannot be read are dropped and noted; a name
// that is no regular file is refused as what it is). Options override its terms:
// --years or --months replace its whole term, --start its start, --extra or --period
// its periods.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "amortization/calculation.h"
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
};

struct ReportParse {
  enum class Status { kJob, kHelp, kVersion, kError };
  Status status = Status::kError;
  ReportJob job;
  std::string error;  // one line, without the program name; set for kError
  // Lines for standard error, without the program name: each line of the --loan file
  // that was not read, with why (whatever the status), and for a listed job its
  // warnings (a rate that looks like a fraction).
  std::vector<std::string> notes;
};

// Options a command adds to those of report (report's --pdf, the chart's output
// files). The parser asks about every option name it does not know itself.
class MoreOptions {
 public:
  enum class Arity { kUnknown, kFlag, kValued };
  virtual ~MoreOptions() = default;
  virtual Arity Knows(std::string_view name) const = 0;
  // Takes the option (a flag gets an empty value); returns the one-line message
  // when its value is refused.
  virtual std::optional<std::string> Take(std::string_view name, std::string_view value) = 0;
};

// How a command uses the report's options.
struct ReportSyntax {
  // Set: the command takes no KIND word and lists this kind (chart).
  std::optional<TableKind> kind;
  // What the messages call the request ("the chart"); empty: "the KIND table".
  std::string_view subject;
  // Only the loan and extra options (--amount, --rate, --years, --months, --start,
  // --extra, --period, --loan), the arithmetic (--cents) and the command's own are
  // taken.
  bool terms_only = false;
  // The request is read as `report summary` reads it: the extras may be left out.
  bool summary = false;
  // The arithmetic of a printed table without --cents or --classic.
  Arithmetic arithmetic = Arithmetic::kClassic;
  MoreOptions* more = nullptr;
};

// `args` are the words after "report". Never throws for any input.
ReportParse ParseReport(std::span<const std::string_view> args, FileStore& files);
// The same for a command with its own syntax; `args` are the words after its name.
ReportParse ParseReport(std::span<const std::string_view> args, FileStore& files,
                        const ReportSyntax& syntax);

}  // namespace morvale
