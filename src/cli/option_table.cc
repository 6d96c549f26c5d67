/*
 * Holds the options and commands as two constant tables, with the parser and the help writer that
 * both read them. Each option has a bit mask of the commands that take it: `ParseArguments`
 * refuses an option without the command's bit, and `CommandHelp` lists options by the same test,
 * so the two agree. The parser checks names and whether a value is present, and leaves values as
 * text for the callers to read. Markers such as @RATE@ in the help are filled from the entry
 * limits when it is written. Pointers and spans into the tables stay valid for the whole run.
 */
#include "cli/option_table.h"

#include <optional>
#include <utility>

#include "cli/option_values.h"
#include "console/entry_limits.h"

namespace morvale {
namespace {

// One bit per command, so that a set of commands is written with | and some are taken out of it
// with & ~.
constexpr std::uint32_t kReport = CommandBit(Command::kReport);
constexpr std::uint32_t kChart = CommandBit(Command::kChart);
constexpr std::uint32_t kExplore = CommandBit(Command::kExplore);
constexpr std::uint32_t kPlan = CommandBit(Command::kPlan);
constexpr std::uint32_t kCompare = CommandBit(Command::kCompare);
constexpr std::uint32_t kBatch = CommandBit(Command::kBatch);
constexpr std::uint32_t kLoans = CommandBit(Command::kLoans);
// Not a command to type: the words inside one --scenario text are parsed under it.
constexpr std::uint32_t kScenario = CommandBit(Command::kScenario);
// The options of one loan in a batch, apart from `kBatch`, which marks those of the batch command
// line itself, such as --jobs.
constexpr std::uint32_t kLine = CommandBit(Command::kBatchLine);
constexpr std::uint32_t kReconcile = CommandBit(Command::kReconcile);
// The loan itself, taken by every command that computes one.
constexpr std::uint32_t kLoanTerms =
    kReport | kChart | kExplore | kPlan | kCompare | kLine | kReconcile;
// The extras, which plan finds itself and compare takes per scenario.
constexpr std::uint32_t kExtras = kReport | kChart | kExplore | kScenario | kLine | kReconcile;
// Rate changes and recasts: the loan's, or in compare each scenario's (explore and
// reconcile have none).
constexpr std::uint32_t kLoanEvents =
    (kLoanTerms & ~(kExplore | kCompare | kReconcile)) | kScenario;
// Payments every 2 weeks or every week: not drawn by the chart nor explored.
constexpr std::uint32_t kPaymentPlan =
    (kLoanTerms & ~(kChart | kExplore | kCompare | kReconcile)) | kScenario;

// Each row is the option's name, the placeholder of its value, the commands that take it and its
// help. An empty placeholder makes the option a flag, which the parser then refuses to give a
// value. The order of the rows is the order of the lines in the help. A name may stand here only
// once, because `FindOption` stops at the first match; an option that means the same to several
// commands widens its mask instead, as --statement does for report and reconcile.
constexpr OptionEntry kOptions[] = {
    {"--amount", "N", kLoanTerms, "loan amount, @AMOUNT@ (\"$\" allowed: $200,000)"},
    {"--rate", "PERCENT", kLoanTerms, "annual interest rate in percent, @RATE@ (6.5 or 6.5%)"},
    {"--years", "Y", kLoanTerms, "term in years, @YEARS@"},
    {"--months", "M", kLoanTerms, "term in months, @MONTHS@; with --years, below 12"},
    {"--start", "MONTH", kLoanTerms, "the first payment's month (YYYY-MM-DD with --every)"},
    {"--by", "GROUPING", kReport, "list by month (the default), year or payment (number)"},
    {"--extra", "AMOUNT", kExtras, "the extra paid with every payment, @EXTRA@"},
    {"--period", "FROM-TO=AMOUNT", kExtras,
     "the extra of months FROM to TO ('end': the last); up to @PERIODS@, not "
     "overlapping, AMOUNT @EXTRA@"},
    {"--lump", "MONTH=AMOUNT", kExtras, "one extra in that month, up to the loan (repeatable)"},
    {"--rate-change", "MONTH=RATE", kLoanEvents, "RATE % from MONTH, payments re-amortized"},
    {"--recast", "MONTH", kLoanEvents, "after MONTH the payment with extras re-amortized"},
    {"--every", "PERIOD", kPaymentPlan, "2-weeks or week (14 or 7 days) from --start YYYY-MM-DD"},
    {"--half-payment", "", kPaymentPlan, "half the monthly payment (with --every 2-weeks)"},
    {"--quarter-payment", "", kPaymentPlan, "a quarter of it (with --every week)"},
    {"--name", "TEXT", kScenario, "the scenario's name (default: scenario N)"},
    {"--loan", "NN", kLoanTerms & ~kLine,
     "the terms of LOANnn.DAT (NN @LOAN@), the options over them"},
    {"--balance", "B", kLoanTerms, "a loan under way: the balance owed before --as-of's payment"},
    {"--as-of", "MONTH", kLoanTerms, "that payment's month: the schedule starts there"},
    {"--payment", "P", kLoanTerms, "its monthly payment; alone, paid until the balance is"},
    {"--months-left", "N", kLoanTerms, "its months left, 1 to 371; alone, the level payment"},
    {"--home-value", "V", kLoanTerms, "the home's value, for mortgage insurance (--pmi)"},
    {"--pmi", "RATE", kLoanTerms, "insurance, % a year of the amount, until 80 % of V"},
    {"--pmi-until", "N", kLoanTerms, "its end at N % of V instead (78: the automatic end)"},
    {"--original-amount", "A", kLoanTerms, "the amount insured of a loan under way"},
    {"--payoff-by", "MONTH", kPlan, "paid off with the payment of that month or earlier"},
    {"--payments", "N", kPlan, "at most N payments"},
    {"--save", "AMOUNT", kPlan, "at least AMOUNT of interest saved"},
    {"--pmi-off-by", "MONTH", kPlan,
     "the last mortgage insurance premium in that month or earlier (the loan needs --pmi and "
     "--home-value)"},
    {"--from", "MONTH", kPlan,
     "the extra is paid from that month to the end of the loan (a period, so at most the loan "
     "amount), not from the first payment"},
    {"--scenario", "OPTIONS", kCompare,
     "one scenario: --extra, --period, --lump, --rate-change, --recast (repeatable), "
     "--every, --half-payment, --quarter-payment, --name TEXT; quote a word with spaces: "
     "--name 'after the raise'"},
    {"--csv", "", kReport | kPlan | kCompare | kReconcile | kLoans,
     "write CSV (RFC 4180): a header line, then the rows"},
    {"--json", "", kReport | kPlan | kCompare | kReconcile | kLoans, "write one JSON object"},
    {"--pdf", "FILE", kReport, "the printed report as a PDF, then a page with the chart"},
    {"--paper", "SIZE", kReport, "the PDF's paper: letter (the default) or a4"},
    {"--ledger", "", kReport, "write the table as a ledger journal, in cents"},
    {"--hledger", "", kReport, "the same for hledger"},
    {"--beancount", "", kReport, "the same for beancount"},
    {"--currency", "CODE", kReport, "the journal's currency (default USD)"},
    {"--account-loan", "NAME", kReport, "the loan's account (default liabilities:mortgage)"},
    {"--account-interest", "NAME", kReport, "the interest (default expenses:interest:mortgage)"},
    {"--account-from", "NAME", kReport, "the paying account (default assets:checking)"},
    {"--payee", "TEXT", kReport, "the entries' payee (default Mortgage payment)"},
    {"--statement", "MM/YY=BALANCE", kReport | kReconcile,
     "check the balance after that month (repeatable)"},
    {"--actual", "FILE", kReconcile,
     "the payments really made ('-': standard input): a bank's CSV (date,amount), or "
     "that of hledger register or bean-query"},
    {"--date-order", "ORDER", kReconcile,
     "mdy or dmy: how slash and dot dates are read where the file leaves it open"},
    {"--svg", "FILE", kChart, "the chart as SVG (its text selectable)"},
    {"--png", "FILE", kChart, "the chart as PNG"},
    {"--size", "WxH", kChart, "the size of both, 320x200 to 4096x4096 (default 1200x800)"},
    {"--jobs", "N", kBatch, "summarise on N threads (default: the cores it may run on)"},
    {"--cents", "", kLoanTerms | kBatch | kLoans, "compute in whole cents (the default)"},
    {"--classic", "", kLoanTerms | kBatch | kLoans,
     "single precision (the default of report's text and PDF)"},
    {"--mono", "", kExplore, "the monochrome look (as NO_COLOR does)"},
};

// Added to the help as it stands: its line breaks are set by hand, unlike an option's help, which
// is wrapped.
constexpr std::string_view kMonthsAndNumbers =
    "A MONTH is MM/YY, MM/YYYY or YYYY-MM. Numbers take a point for decimals; a\n"
    "comma only separates thousands (1,234,567.89).\n";

// After the typed name come the subject used in error messages, the usage, a one-line description,
// the long text, the text printed after the options, then the redirected options with the reason
// given for them. The last field is filled for the two rows that cannot be typed as commands. When
// it is not empty, the parser takes no plain words, does not look for --help, and answers anything
// it does not take with that text. Line breaks in the long texts are set by hand, within 79
// columns or so.
constexpr CommandEntry kCommands[] = {
    {Command::kReport, "report", "report", "report KIND [OPTION]...",
     "a loan summary or one table, as text, CSV, JSON or PDF",
     "Write a loan summary or one table to standard output, computed and listed\n"
     "exactly as the full-screen program lists them. KIND is one of\n"
     "  summary       payoff, payments and interest with and without the extras\n"
     "  comparison    regular and accelerated amortization side by side\n"
     "  accelerated   amortization table with the extra payments\n"
     "  plain         amortization table without extra payments\n"
     "A table is the printed report; comparison and accelerated need an extra.\n",
     "  morvale report summary --amount 100000 --rate 10 --years 30 --extra 100\n", "", "", ""},
    {Command::kChart, "chart", "the chart", "chart [OPTION]...",
     "the balance with and without the extras, as text, SVG or PNG",
     "Draw the balance month by month with and without the extras, the payoff month\n"
     "of each, and the interest and principal paid per year: with --svg or --png to\n"
     "files, otherwise as a text chart of 80 columns on standard output (block\n"
     "characters in a UTF-8 locale, ASCII otherwise). The chart needs --start and an\n"
     "extra (--extra above 0, --period, --lump or a --loan file with periods).\n"
     "Both files are headed by the loan and what the extras change (paid off,\n"
     "payments sooner, interest saved). An output file is replaced whole or not at\n"
     "all (through a symlink, the file it leads to); '-' (standard output, not a\n"
     "terminal), a FIFO or a device is written to.\n",
     "", "", "", ""},
    {Command::kExplore, "explore", "explore", "explore [OPTION]...",
     "one loan full screen, to try extras on and watch the payoff",
     "Show one loan full screen to try extras on: the summary (line for line as\n"
     "'report summary' writes it; with --pmi, the month the insurance ends), the\n"
     "balance chart with and without the extras, the interest and principal paid\n"
     "per year, and up to four pinned choices side by side. The loan needs a start\n"
     "month; a --loan file's periods are taken when they are one period from the\n"
     "first payment to the end. The keys:\n"
     "  Up/Down         the monthly extra 10.00 more or less (the mouse wheel too)\n"
     "  PgUp/PgDn       100.00 more or less\n"
     "  0-9 . Enter     type the extra; Esc undoes the typing\n"
     "  l               a lump in one month: MM/YY, then the amount\n"
     "  r               recast the payment after the lump (on/off)\n"
     "  w               every two weeks, half the monthly payment (on/off); the first\n"
     "                  payment on the day of a --start YYYY-MM-DD, else the 1st\n"
     "  p               the smallest extra that pays off by MM/YY or saves an amount\n"
     "  Ins, Del        pin this choice (up to 4), drop a pinned one\n"
     "  s               save the extra into LOANnn.DAT (after a Y/N question)\n"
     "  x               write the PDF report of this choice in the current directory\n"
     "  F1              the keys; a click on the chart shows that month's balances\n"
     "  Esc, q          leave\n",
     "", "", "", ""},
    {Command::kPlan, "plan", "plan", "plan GOAL [--from MONTH] [OPTION]...",
     "the smallest monthly extra that reaches a goal",
     "Find the smallest fixed monthly extra, to the cent, that reaches one goal (one\n"
     "cent less does not), then write the loan summary with it. GOAL is exactly one\n"
     "of --payoff-by, --payments, --save and --pmi-off-by. The extra replaces the\n"
     "periods of a loan file. A goal met without extra gives 0.00; a goal that no\n"
     "extra up to 99999.99 reaches gives one line and exit status 1. With --json:\n"
     "{\"goal\": {\"kind\", \"value\"}, \"from\", \"extra\", \"summary\": {...}}.\n",
     "  morvale plan --amount 100000 --rate 10 --years 30 --start 11/92 \\\n"
     "      --payoff-by 12/12\n"
     "    Goal          paid off by 12/2012\n"
     "    Extra needed  84.95 every month (84.94 does not reach the goal)\n"
     "    (then the loan summary with that extra, as 'report summary' writes it)\n",
     "--extra --period --lump", "plan finds the extra itself (compare extras with morvale compare)",
     ""},
    {Command::kCompare, "compare", "compare", "compare --scenario \"OPTIONS\"... [OPTION]...",
     "2 to 20 choices of extras side by side",
     "List 2 to 20 scenarios side by side after the loan without extra: extra paid,\n"
     "payments, paid off, months saved, interest paid and saved, and interest saved\n"
     "per 1.00 extra. Every row is what 'morvale report summary' gives for that\n"
     "scenario alone; a * marks the soonest payoff and the most interest saved per\n"
     "1.00 extra (the exact ratio), each only where a scenario does better than no\n"
     "extra. Scenario names are distinct, and every scenario has an extra. With\n"
     "--json: {\"arithmetic\", \"scenarios\": [{\"name\", \"options\", \"extra_paid\",\n"
     "\"payments\", \"last_date\", \"months_saved\", \"interest\", \"interest_saved\",\n"
     "\"saved_per_extra\"}, ...], \"most_saved_per_extra\": INDEX, \"soonest\": INDEX},\n"
     "the loan without extra first, a mark no scenario earns null.\n",
     "  morvale compare --amount 100000 --rate 10 --years 30 --start 11/92 \\\n"
     "      --scenario \"--name '100 a month' --extra 100\" \\\n"
     "      --scenario \"--name 'lump 20,000' --lump 11/93=20000\"\n"
     "  Loan 100,000.00 at 10.000 % for 30 years, first payment 11/1992 (cents)\n"
     "  Monthly payment             877.57\n"
     "\n"
     "                   extra  pay-    paid  months   interest   interest    saved\n"
     "  scenario          paid ments     off   saved       paid      saved per 1.00\n"
     "  no extra          0.00   360 10/2022       0 215,929.17       0.00        -\n"
     "  100 a month  23,000.00   231 01/2012     129 125,418.04  90,511.13     3.94\n"
     "  lump 20,000  20,000.00   182 12/2007*    178  79,680.40 136,248.77     6.81*\n"
     "\n"
     "  * paid off soonest: lump 20,000\n"
     "  * most interest saved per 1.00 extra: lump 20,000\n",
     "--extra --period --lump --name", "belongs inside a --scenario \"OPTIONS\"", ""},
    {Command::kBatch, "batch", "batch", "batch [FILE] [OPTION]...",
     "one summary per loan of a JSON Lines file",
     "Summarise many loans. Each line of FILE (standard input without FILE or with\n"
     "-) is one JSON object whose keys are the long option names of the loan and its\n"
     "extras: {\"amount\": 250000, \"rate\": 6.25, \"years\": 30, \"start\": \"2026-01\",\n"
     "\"extra\": 150} (\"period\", \"lump\", \"rate-change\" and \"recast\" also take a\n"
     "list, \"cents\" and \"classic\" true or false). Each line gives one line out, in\n"
     "the order of the input: the summary of 'report summary --json' with \"line\": N\n"
     "first, or {\"line\": N, \"error\": \"...\"} for a line that cannot be summarised;\n"
     "the exit status is then 1 at the end. --cents or --classic is the arithmetic of\n"
     "every line that names none.\n",
     "", "", "", ""},
    {Command::kLoans, "loans", "loans", "loans [--csv | --json] [--classic | --cents]",
     "every saved loan (LOANnn.DAT) with what its extras save",
     "List every LOANnn.DAT of the current directory, one row each: number,\n"
     "description, amount, rate, term, first payment, extras (its periods), paid off\n"
     "with them, payments saved and interest saved, as 'report summary --loan NN'\n"
     "gives them. A file that cannot be read is listed with the reason.\n",
     "", "", "", ""},
    {Command::kReconcile, "reconcile", "reconcile", "reconcile --actual FILE [OPTION]...",
     "the payments really made against the schedule",
     "Set the payments really made against the schedule of the loan the options\n"
     "describe (extras included; --start is required), in cents. Each payment pays\n"
     "its month's interest on the actual balance and the rest goes to principal; a\n"
     "month without one adds its interest to the balance. Each month lists what was\n"
     "paid, the interest, the scheduled and the actual balance, their difference and\n"
     "how many regular payments ahead or behind the actual balance is; then the\n"
     "payoff and interest of paying on as scheduled, against the plan. Dates are\n"
     "YYYY-MM-DD, MM/DD/YYYY or DD.MM.YYYY. A file that cannot be read is named with\n"
     "its line number (exit status 2).\n",
     "  morvale reconcile --amount 100000 --rate 10 --years 30 --start 11/92 \\\n"
     "      --actual payments.csv --statement 02/93=99,688.97\n",
     "", "", ""},
    {Command::kScenario, "", "a scenario", "", "", "", "", "", "",
     " is not a scenario option: --extra, --period, --lump, --rate-change, --recast, "
     "--every, --half-payment, --quarter-payment or --name"},
    {Command::kBatchLine, "", "a batch line", "", "", "", "", "", "", " is not a loan option"},
};

// Marked as not returning, so that the parser can go on after a failed check without an else, for
// instance using `option` once the null case has been refused.
[[noreturn]] void Fail(const std::string& message) { throw UsageError(message); }

// Compares whole words of the list, so --per does not match --period. The list must have single
// spaces between its words. For "--extra --period --lump", the third pass finds no space, and
// `substr` with npos then takes the rest, --lump.
bool Redirected(const CommandEntry& entry, std::string_view name) {
  std::string_view list = entry.redirected;
  while (!list.empty()) {
    const std::size_t space = list.find(' ');
    if (list.substr(0, space) == name) return true;
    if (space == std::string_view::npos) break;
    list.remove_prefix(space + 1);
  }
  return false;
}

// One option's lines in --help: its name and value from column 3, its text from
// column 21 (two spaces after a long name), wrapped at column 79 back to column 21.
std::string OptionLines(const OptionEntry& option) {
  // Counts characters already on the line, so 20 means that the text starts in column 21.
  constexpr std::size_t kTextColumn = 20;
  constexpr std::size_t kWidth = 79;
  std::string head = "  " + std::string(option.name);
  if (!option.value.empty()) head += " " + std::string(option.value);
  if (option.help.empty()) return head + "\n";
  const std::string indent(kTextColumn, ' ');
  std::string out = head;
  // "  --amount N" has 12 characters and gets 8 spaces. "  --account-interest NAME" has 25, past
  // the text column, and gets two, so its text starts after 27 characters. `column` below follows
  // the same rule and must change with it.
  out += head.size() + 2 > kTextColumn ? std::string(2, ' ')
                                       : std::string(kTextColumn - head.size(), ' ');
  std::size_t column = std::max(kTextColumn, head.size() + 2);
  bool line_start = true;
  // Filled before the wrapping, since a limit's text can be longer or shorter than its marker and
  // would upset the count.
  const std::string text = WithLimits(option.help);
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string_view word = std::string_view(text).substr(at, end - at);
    // The 1 is the space before the word: at column 75 a word of 3 characters still fits, ending
    // at 79, and one of 4 moves down. The first word of a line is never moved, so a word wider
    // than the line is written whole instead of leaving an empty line above it.
    if (!line_start && column + 1 + word.size() > kWidth) {
      out += "\n" + indent;
      column = kTextColumn;
      line_start = true;
    }
    if (!line_start) {
      out += ' ';
      ++column;
    }
    out += word;
    column += word.size();
    line_start = false;
    // Steps over the space. After the last word this is one past the end of the text, which ends
    // the loop.
    at = end + 1;
  }
  return out + "\n";
}

}  // namespace

// The name is compared whole and with its dashes, as in `Has("--cents")`. A flag and an option
// with a value count alike, and the value is not looked at.
bool ParsedArguments::Has(std::string_view name) const {
  for (const GivenOption& option : options) {
    if (option.name == name) return true;
  }
  return false;
}

std::span<const OptionEntry> OptionTable() { return kOptions; }
std::span<const CommandEntry> CommandTable() { return kCommands; }

const CommandEntry* FindCommand(std::string_view name) {
  // The rows for a scenario and a batch line have empty names, so without this test an empty word
  // would find the first of them.
  if (name.empty()) return nullptr;
  for (const CommandEntry& entry : kCommands) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

// A command needs its row in `kCommands`: one without it gets the first row, and would be parsed
// and described as report. The fallback lets the function return a reference in every case.
const CommandEntry& CommandOf(Command command) {
  for (const CommandEntry& entry : kCommands) {
    if (entry.command == command) return entry;
  }
  return kCommands[0];
}

// Exact names only, with no abbreviations: --year does not find --years. The result says nothing
// about the command; a caller must ask `Takes` as well, and must expect null for an unknown name.
const OptionEntry* FindOption(std::string_view name) {
  for (const OptionEntry& option : kOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

// --by has only report's bit, so this is true of it for `kReport` and false for `kChart`.
bool Takes(Command command, const OptionEntry& option) {
  return (option.commands & CommandBit(command)) != 0;
}

// Makes a first pass for --help and --version alone, then a second that sorts the arguments, left
// to right, into options and plain words. The first fault throws `UsageError`, so a result that is
// returned holds only options the command takes. Repeated options are all kept in the order typed,
// which --period and --lump need; what a repeat means is left to the caller. Names and values are
// copied, so the result does not depend on `args` afterwards.
ParsedArguments ParseArguments(Command command, std::span<const std::string_view> args) {
  const CommandEntry& entry = CommandOf(command);
  ParsedArguments out;
  // --help and --version are answered wherever they stand, whatever else is wrong.
  if (entry.not_an_option.empty()) {
    // Looks at each argument by itself, without asking whether it is the value of the option
    // before it, and stops at "--", after which --help is a plain word.
    for (std::string_view arg : args) {
      if (arg == "--") break;
      if (arg == "--help" || arg == "-h" || arg == "--version") {
        (arg == "--version" ? out.version : out.help) = true;
        // Nothing else has been parsed at this point: options and words are empty, so callers must
        // test `help` and `version` before they use the rest.
        return out;
      }
    }
  }
  // Never returns, because `Fail` throws. The checks that follow its calls are therefore reached
  // only for commands whose `not_an_option` is empty.
  const auto not_an_option = [&](std::string_view word) {
    Fail(Quoted(word) + std::string(entry.not_an_option));
  };
  bool options_end = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // Only the first "--" is the marker; a second one falls through to the next test and is kept
    // as a word.
    if (!options_end && arg == "--") {
      options_end = true;
      continue;
    }
    // A lone "-" is a word, as batch uses it for standard input. An empty argument is one too, and
    // must be tested before `front()`, which needs at least one character.
    if (options_end || arg.empty() || arg.front() != '-' || arg == "-") {
      if (!entry.not_an_option.empty()) not_an_option(arg);
      out.words.emplace_back(arg);
      continue;
    }
    std::string_view name = arg;
    std::optional<std::string_view> value;
    // Splits at the first = only, because a value may hold another: --lump=11/93=20000 gives the
    // name --lump and the value 11/93=20000. Arguments with a single dash are not split.
    if (const std::size_t eq = arg.find('=');
        arg.starts_with("--") && eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    // --help and --version are answered above, but only when typed bare.
    if (entry.not_an_option.empty() && value && (name == "--help" || name == "--version")) {
      Fail(std::string(name) + " takes no value");
    }
    // The table has only names with two dashes, so a short option other than the -h answered above
    // ends as unrecognized.
    const OptionEntry* option = arg.starts_with("--") ? FindOption(name) : nullptr;
    if (option == nullptr || !Takes(command, *option)) {
      // The order of these refusals decides which message is told. A scenario or a batch line has
      // one text for everything it does not take. Otherwise an unknown name comes first, then a
      // redirected one: plan answers --extra by saying that it finds the extra itself. What
      // remains is a known option of other commands, as in "--every does not apply to explore".
      if (!entry.not_an_option.empty()) not_an_option(arg);
      if (option == nullptr) Fail("unrecognized option " + Quoted(name));
      if (Redirected(entry, name)) Fail(std::string(name) + ": " + std::string(entry.redirect_why));
      Fail(std::string(name) + " does not apply to " + std::string(entry.subject));
    }
    const bool flag = option->value.empty();
    // An empty value counts as given: --json= is refused here, while --name= passes the next check
    // and hands on an empty name.
    if (flag && value) Fail(std::string(name) + " takes no value");
    if (!flag && !value) {
      if (i + 1 >= args.size()) Fail(std::string(name) + " needs a value");
      // The next argument is the value whatever it looks like, even with a leading dash, so a
      // negative number reaches the reader of that option. Moving `i` keeps it from being parsed
      // again as an option or a word.
      value = args[++i];
    }
    // Only a flag gets here without a value, and it is stored with an empty one.
    out.options.push_back({std::string(name), std::string(value.value_or(""))});
  }
  return out;
}

// The help takes its figures from the limits themselves, so a changed limit needs no change in the
// option table. A new marker needs a line in `values`; one that is not listed stays in the text as
// typed.
std::string WithLimits(std::string_view text) {
  const std::pair<std::string_view, std::string> values[] = {
      {"@AMOUNT@", LimitText(kLoanAmountLimit)},
      {"@RATE@", LimitText(kRateLimit)},
      {"@YEARS@", LimitText(kYearsLimit)},
      {"@MONTHS@", LimitText(kMonthsLimit)},
      {"@EXTRA@", LimitText(kExtraLimit)},
      {"@LOAN@", LimitText(kLoanNumberLimit)},
      {"@PERIODS@", std::to_string(kMaxExtraPeriods)},
  };
  std::string out(text);
  for (const auto& [marker, value] : values) {
    // Goes on behind the text just put in, so a marker may occur several times and the inserted
    // value is not searched again for the same marker.
    for (std::size_t at = out.find(marker); at != std::string::npos;
         at = out.find(marker, at + value.size())) {
      out.replace(at, marker.size(), value);
    }
  }
  return out;
}

// Joins the command's own texts with the lines of the options it takes, in table order. The long
// text and the text after the options are copied as they are; only the option lines are wrapped
// and have their markers filled.
std::string CommandHelp(Command command) {
  const CommandEntry& entry = CommandOf(command);
  std::string help = "Usage: morvale " + std::string(entry.usage) + "\n" + std::string(entry.about);
  help += "\nOptions (a value may also follow as --option=VALUE):\n";
  for (const OptionEntry& option : kOptions) {
    if (Takes(command, option)) help += OptionLines(option);
  }
  // Written by hand because these two are not in the option table: the parser answers them before
  // it looks there. Their spaces put the text in the same column as `OptionLines` does, so they
  // must follow a change of `kTextColumn`.
  help += "  -h, --help        show this help and exit\n";
  help += "      --version     show the version and exit\n";
  if (command != Command::kBatch) help += "\n" + std::string(kMonthsAndNumbers);
  if (!entry.after.empty()) help += "\n" + std::string(entry.after);
  help += "\nSee 'morvale --help' for the other commands, and man morvale.\n";
  return help;
}

// Lists what report and chart both take: --amount and --extra are in, while --by, which is
// report's alone, and --every, which the chart does not take, are left out. Both bits are needed,
// so narrowing either mask in the table also removes the line here.
std::string CommonOptionsHelp() {
  std::string lines;
  for (const OptionEntry& option : kOptions) {
    if (Takes(Command::kReport, option) && Takes(Command::kChart, option)) {
      lines += OptionLines(option);
    }
  }
  return lines;
}

}  // namespace morvale
