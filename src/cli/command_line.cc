#include "cli/command_line.h"

#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/chart_command.h"
#include "cli/compare_command.h"
#include "cli/plan_command.h"
#include "cli/report_output.h"
#include "cli/report_pdf.h"
#include "cli/report_request.h"
#include "console/entry_limits.h"
#include "version.h"

namespace morvale {
namespace {

constexpr std::string_view kHelpTemplate =
    R"(Usage: morvale [/B] [/C]
  or:  morvale report KIND [OPTION]...
  or:  morvale chart [OPTION]...
  or:  morvale explore [OPTION]...
  or:  morvale plan GOAL [--from MM/YY] [OPTION]...
  or:  morvale compare --scenario "OPTIONS"... [OPTION]...
  or:  morvale --help | --version
Show how paying extra each month shortens a loan and the interest that saves.

Without arguments Morvale runs full screen in the terminal, which must be at
least 80 columns by 25 rows. /B (in any case, anywhere on the line) selects the
monochrome look; /C (the same way) computes the tables in cents, as --cents
does.

'morvale report' writes a loan summary or one table to standard output
instead, computed and listed exactly as the full-screen program lists them.
KIND is one of
  summary       what the extras change: payments, paid-off months, last
                payments, interest paid, extra paid, interest saved and what
                each 1.00 of extra saves (the comparison table's figures);
                without any extra, the summary of the plain loan
  comparison    regular and accelerated amortization side by side
  accelerated   amortization table with the extra payments
  plain         amortization table without extra payments
A table is the printed report as the printer receives it on continuous paper,
or CSV with --csv; --json gives one JSON object for every kind.

  morvale report summary --amount 100000 --rate 10 --years 30 --start 11/92 \
      --extra 100

Report options (a value may also follow as --option=VALUE):
  --amount N        loan amount, @AMOUNT@ ("$" allowed: $200,000)
  --rate PERCENT    annual interest rate in percent, @RATE@ (6.5 or 6.5%)
  --years Y         term in years, @YEARS@
  --months M        term in months, @MONTHS@; with --years, below 12
  --start MONTH     month of the first payment; required unless --by payment
                    (the summary needs it only with periods)
  --by GROUPING     list by month (the default), year or payment (number)
  --extra AMOUNT    the extra paid every month, @EXTRA@
  --period FROM-TO=AMOUNT
                    the extra paid in every month from FROM to TO (TO may be
                    'end', the month after the last payment); repeat for more
                    periods, up to @PERIODS@. Periods lie within the loan, do not
                    overlap, and their AMOUNT (@EXTRA@) is not above
                    the loan
  --lump MONTH=AMOUNT
                    one extra payment in that month: a period of one month
                    (repeatable), its AMOUNT up to the loan amount
  --rate-change MONTH=RATE
                    from that month the interest is at RATE and each schedule's
                    payment is re-amortized on its balance over the months left
                    (repeatable; --cents only)
  --recast MONTH    from the month after, the payment with extras is
                    re-amortized on its balance over the months left: a lump
                    lowers the payment instead of the term (repeatable; --cents)
  --every PERIOD    month (the default), 2-weeks or week: a payment every 14 (7)
                    days from --start YYYY-MM-DD, interest at the rate / 26 (52);
                    --extra is then per payment; tables list by payment or year,
                    exports date each payment YYYY-MM-DD (--cents only)
  --half-payment    with --every 2-weeks: half the monthly payment (13 monthly
                    payments a year); --quarter-payment likewise with week
  --loan NN         the terms and periods of LOANnn.DAT in the current
                    directory (NN @LOAN@); the options above override them:
                    --years or --months its term, --start its start, --extra or
                    --period its periods; lines of the file that cannot be
                    read are named on standard error
  --csv             write a table as CSV (RFC 4180): a header row, then one
                    row per month: number,date, then payment,interest,
                    principal,extra,balance,cumulative_interest,
                    cumulative_principal (for the comparison these twice,
                    prefixed regular_ and accelerated_); with --by year one
                    row per year, the last, unfinished one included:
                    year,months, then the same money columns
  --json            write one JSON object: the summary's figures, and for a
                    table {"summary": {...}, "rows": [one per listed row]}
  --pdf FILE        write the printed report of a table to FILE as a PDF
                    instead, page for page, then a page with the chart
  --paper SIZE      the PDF's paper: letter (the default) or a4
  --cents           compute in whole cents, exactly, as a lender's statement
                    does: every balance is the previous one less the principal,
                    and the principal adds up to the loan. Without it the
                    classic single-precision arithmetic of the screens is used
  --classic         the classic arithmetic, explicitly
  -h, --help        show this help and exit
      --version     show the version and exit

A MONTH (--start, FROM, TO) is MM/YY, MM/YYYY or YYYY-MM; a two-digit year of a
period is read in the century that puts it within the loan. Numbers take a
point for decimals; a comma only separates thousands (1,234,567.89). The
comparison and accelerated tables need an extra: --extra above 0, --period, or
a --loan file with extra payment periods.

'morvale chart' draws the balance month by month with and without the extras,
the payoff month of each, and the interest and principal paid per year. It
takes the loan and extra options above (--amount, --rate, --years, --months,
--start, --extra, --period, --loan, and --cents) and an extra, and writes
  --svg FILE        the chart as SVG (its text selectable)
  --png FILE        the chart as PNG
  --size WxH        the size of both, 320x200 to 4096x4096 (default 1200x800)
both headed by the loan and what the extras change (paid off, payments sooner,
interest saved),
or without a file a text chart, 80 columns, to standard output (block
characters in a UTF-8 locale, ASCII otherwise). Output files are replaced
whole or not at all.

'morvale explore' shows one loan full screen to try extras on: the summary
(line for line as 'report summary' writes it), the balance chart with and
without the extras, the interest and principal paid per year, and up to four
pinned choices side by side. It takes --amount, --rate, --years, --months,
--start, --extra and --loan NN (a start month is needed), computes in cents
unless --classic is given, and --mono gives the monochrome look.
  Up/Down         the monthly extra 10.00 more or less (the mouse wheel too)
  PgUp/PgDn       100.00 more or less
  0-9 . Enter     type the extra; Esc undoes the typing
  l               a lump in one month: MM/YY, then the amount
  p               the smallest extra that pays off by MM/YY or saves an amount
  Ins, Del        pin this choice (up to 4), drop a pinned one
  s               save the extra into LOANnn.DAT (after a Y/N question)
  x               write the PDF report of this choice in the current directory
  F1              the keys; a click on the chart shows that month's balances
  Esc, q          leave

'morvale plan' finds the smallest fixed monthly extra, to the cent, that
reaches one goal (one cent less does not), then writes the loan summary with
it.
GOAL is one of
  --payoff-by MM/YY paid off with the payment of that month or earlier
  --payments N      at most N payments
  --save AMOUNT     at least AMOUNT of interest saved
  --from MM/YY      the extra is paid from that month to the end of the loan
                    (a period, so at most the loan amount), not from the first
                    payment
Months may also be typed MM/YYYY or YYYY-MM. The loan options are report's
(--amount, --rate, --years, --months, --start, --loan); the extra replaces the
periods of a loan file. A goal met without extra gives 0.00; a goal that no
extra up to 99999.99 reaches gives one line and exit status 1.

  morvale plan --amount 100000 --rate 10 --years 30 --start 11/92 \
      --payoff-by 12/12
    Goal          paid off by 12/2012
    Extra needed  84.95 every month (84.94 does not reach the goal)
    (then the loan summary with that extra, as 'report summary' writes it)

'morvale compare' lists 2 to 20 scenarios side by side after the loan without
extra: extra paid, payments, paid off, months saved, interest paid and saved,
and interest saved per 1.00 extra. Every row is what 'morvale report summary'
gives for that scenario alone; a * marks the soonest payoff and the most
interest saved per 1.00 extra (the exact ratio), each only where a scenario
does better than no extra.
  --scenario "OPTIONS"
                    one scenario: --extra AMOUNT, --period MM/YY-MM/YY=AMOUNT
                    and --lump MM/YY=AMOUNT (both repeatable), --name TEXT;
                    quote a word with spaces: --name 'after the raise'

  morvale compare --amount 100000 --rate 10 --years 30 --start 11/92 \
      --scenario "--name '100 a month' --extra 100" \
      --scenario "--name 'lump 20,000' --lump 11/93=20000"
  Loan 100,000.00 at 10.000 % for 30 years, first payment 11/1992
  Monthly payment             877.57

                   extra  pay-    paid  months   interest   interest    saved
  scenario          paid ments     off   saved       paid      saved per 1.00
  no extra          0.00   360 10/2022       0 215,928.39       0.00        -
  100 a month  23,000.00   231 01/2012     129 125,417.95  90,510.45     3.94
  lump 20,000  20,000.00   182 12/2007*    178  79,680.37 136,248.03     6.81*

  * paid off soonest: lump 20,000
  * most interest saved per 1.00 extra: lump 20,000

Both take report's loan options and --json or --csv: a plan is
{"goal": {"kind", "value"}, "from", "extra", "summary": {...}}, a comparison
{"arithmetic", "scenarios": [{"name", "options", "extra_paid", "payments",
"last_date", "months_saved", "interest", "interest_saved", "saved_per_extra"},
...],
"most_saved_per_extra": INDEX, "soonest": INDEX}, the loan without extra first,
a mark no scenario earns null.

Keys of the full-screen program:
  Main menu: 1 comparison, 2 accelerated, 3 plain table, 4 program description
  F1              help for the field under the cursor
  F2              process: list the table (with the entries checked first)
  F3              compute the monthly payment
  F4              the extra payment periods of the loan (loan number needed)
  Esc             back to the main menu (asks Y/N); at the menu, ends Morvale
  Enter, Tab, Shift+Tab, arrows, Home, End, Ins, Del   move and edit in a form
  Extra payment periods: F2 list the table, F3 save and go back, F4 clear all
    and delete the file, F5 clear all, F6 sort, F7 help, F8 loan information,
    F9 previous page, F10 next page
  Tables: Enter next screen, 1 new values, 2 the same values again, M the menu
  Ctrl+C          break (asks Y/N)
  Ctrl+Alt+Del    reset (asks Y/N); also Ctrl+Alt+End, or Esc then Ctrl+R

Environment:
  MORVALE_PRINTER where printed tables and the documentation go: unset or
                  empty, appended to MORVALE.PRN in the current directory;
                  '|command', piped to the command (for example '|lp');
                  anything else, the path of a file to append to
  NO_COLOR        when set, the full-screen program uses the monochrome look,
                  as with /B

Files: LOANnn.DAT (the terms and extra payment periods of loan nn) in the
current directory; MORVAL.DOC, the documentation, in the current directory or
as installed in share/morvale.

Exit status: 0 done; 1 the output or an output file could not be written, or a
plan's goal is out of reach; 2 a bad argument, a value outside its limit or an
unusable loan file (with a message on standard error and nothing on standard
output).

See also: man morvale.
)";

constexpr const char* kVersion =
    "morvale " MORVALE_VERSION
    "\n"
    "Copyright (c) 2026 The Morvale developers.\n"
    "License MIT: the LICENSE file that comes with the program.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

constexpr std::string_view kTryHelp = " (see 'morvale --help')";

// Messages quote the user's words; control characters in them (a line break, a
// terminal escape) are written as \xNN so that a message stays one harmless line.
std::string Printable(std::string_view text) {
  std::string out;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

int Refuse(std::ostream& err, std::string_view message) {
  err << "morvale: " << Printable(message);
  // A mistyped word is best answered with where the right ones are.
  if (message.find("unrecognized option") != std::string_view::npos ||
      message.find("unknown table") != std::string_view::npos) {
    err << kTryHelp;
  }
  err << '\n';
  return kExitUsage;
}

void Tell(std::ostream& err, std::string_view message) {
  err << "morvale: " << Printable(message) << '\n';
}

int WriteAnswer(std::ostream& out, std::string_view text) {
  out << text << std::flush;
  return out.good() ? kExitOk : kExitOutputFailed;
}

int OutputStatus(bool written, std::ostream& err, std::string_view command) {
  if (written) return kExitOk;
  Tell(err, std::string(command) + ": the output could not be written");
  return kExitOutputFailed;
}

// The help with the entry limits written in where it names them.
std::string MakeHelp() {
  const std::pair<std::string_view, std::string> values[] = {
      {"@AMOUNT@", LimitText(kLoanAmountLimit)},
      {"@RATE@", LimitText(kRateLimit)},
      {"@YEARS@", LimitText(kYearsLimit)},
      {"@MONTHS@", LimitText(kMonthsLimit)},
      {"@EXTRA@", LimitText(kExtraLimit)},
      {"@LOAN@", LimitText(kLoanNumberLimit)},
      {"@PERIODS@", std::to_string(kMaxExtraPeriods)},
  };
  std::string help(kHelpTemplate);
  for (const auto& [marker, value] : values) {
    for (std::size_t at = help.find(marker); at != std::string::npos;
         at = help.find(marker, at + value.size())) {
      help.replace(at, marker.size(), value);
    }
  }
  return help;
}

namespace {

// Tells the parse's notes; then, for any parse but a job, answers it (the help, the
// version or the refusal) and gives its status.
std::optional<int> AnswerUnlessJob(const ReportParse& parsed, std::string_view command,
                                   std::ostream& out, std::ostream& err) {
  for (const std::string& note : parsed.notes) Tell(err, std::string(command) + ": " + note);
  switch (parsed.status) {
    case ReportParse::Status::kHelp:
      return WriteAnswer(out, HelpText());
    case ReportParse::Status::kVersion:
      return WriteAnswer(out, kVersion);
    case ReportParse::Status::kError:
      return Refuse(err, std::string(command) + ": " + parsed.error);
    case ReportParse::Status::kJob:
      break;
  }
  return std::nullopt;
}

}  // namespace

const char* HelpText() {
  static const std::string help = MakeHelp();
  return help.c_str();
}
const char* VersionText() { return kVersion; }

std::optional<int> RunCommandLine(int argc, const char* const* argv, FileStore& files,
                                  std::ostream& out, std::ostream& err,
                                  const CommandOutputs& outputs) {
  if (argc < 2 || argv[1] == nullptr) return std::nullopt;
  const std::string_view first = argv[1];
  if (first != "report" && first != "chart" && first != "plan" && first != "compare" &&
      !first.starts_with("-")) {
    return std::nullopt;
  }

  if (first == "--help" || first == "-h") return WriteAnswer(out, HelpText());
  if (first == "--version") return WriteAnswer(out, kVersion);
  if (first != "report" && first != "chart" && first != "plan" && first != "compare") {
    return Refuse(err, "unrecognized option '" + std::string(first) + "'");
  }

  std::vector<std::string_view> args;
  for (int i = 2; i < argc; ++i) args.emplace_back(argv[i] != nullptr ? argv[i] : "");
  if (first == "plan") return RunPlanCommand(args, files, out, err);
  if (first == "compare") return RunCompareCommand(args, files, out, err);
  if (first == "chart") {
    const ChartParse chart = ParseChart(args, files);
    if (const std::optional<int> answered = AnswerUnlessJob(chart.report, "chart", out, err)) {
      return *answered;
    }
    return WriteChart(chart, outputs.unicode, outputs.files, out, err);
  }
  PdfOptions pdf;
  ReportSyntax syntax;
  syntax.more = &pdf;
  ReportParse parsed = ParseReport(args, files, syntax);
  if (parsed.status == ReportParse::Status::kJob) {
    if (const std::optional<std::string> conflict = pdf.Conflict(parsed.job)) {
      parsed.status = ReportParse::Status::kError;
      parsed.error = *conflict;
    }
  }
  if (const std::optional<int> answered = AnswerUnlessJob(parsed, "report", out, err)) {
    return *answered;
  }
  if (pdf.path()) return WritePdfReport(parsed.job, pdf, outputs.files, err);
  const ReportJob& job = parsed.job;
  bool written = false;
  switch (job.format) {
    case ReportFormat::kCsv:
      written = WriteCsv(job, out);
      break;
    case ReportFormat::kJson:
      written = WriteJson(job, out);
      break;
    case ReportFormat::kPrinted:
      written = job.summary ? WriteSummary(job, out) : WriteReport(job, out);
      break;
  }
  return OutputStatus(written, err, "report");
}

}  // namespace morvale
