#include "cli/command_line.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/report_output.h"
#include "cli/report_request.h"
#include "console/clock.h"
#include "console/console.h"
#include "console/entry_limits.h"
#include "export/csv_sink.h"
#include "export/formats.h"
#include "listing/screen_table.h"
#include "platform/disk_files.h"
#include "support/command_runner.h"
#include "support/json_reader.h"
#include "support/memory_files.h"
#include "support/recording_printer.h"
#include "support/scratch_dir.h"
#include "support/virtual_terminal.h"
#include "version.h"

namespace morvale {
namespace {

using Args = std::vector<std::string>;

std::string SourcePath(const std::string& relative) {
  const char* src = std::getenv("MORVALE_SOURCE_DIR");
  return std::string(src ? src : ".") + "/tests/cli/" + relative;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      lines.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  lines.push_back(text.substr(start));
  return lines;
}

using Outcome = testing::CommandOutcome;

// The loan files of the current directory: LOAN07.DAT (30 years from 11/92 with three
// periods) and LOAN12.DAT (120 months from 03/24, no periods).
class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    files_.files()["LOAN07.DAT"] = ReadBytes(SourcePath("LOAN07.DAT"));
    files_.files()["LOAN12.DAT"] = ReadBytes(SourcePath("LOAN12.DAT"));
    ASSERT_FALSE(files_.files()["LOAN07.DAT"].empty());
    ASSERT_FALSE(files_.files()["LOAN12.DAT"].empty());
  }

  Outcome Run(const Args& args) { return testing::RunMorvale(args, files_); }

  // The job the command line makes of the arguments after "report".
  ReportJob Job(const Args& args) {
    std::vector<std::string_view> words(args.begin() + 1, args.end());
    const ReportParse parsed = ParseReport(words, files_);
    EXPECT_EQ(parsed.status, ReportParse::Status::kJob) << parsed.error;
    return parsed.job;
  }

  MemoryFileStore files_;
};

Args Report(std::initializer_list<const char*> words) {
  Args args{"report"};
  args.insert(args.end(), words.begin(), words.end());
  return args;
}

struct Refusal {
  Args args;
  std::string message;  // the whole line after "morvale: "
};

// Each refused with its one line, exit status 2 and nothing on stdout.
void ExpectRefused(const std::vector<Refusal>& refusals, FileStore& files) {
  for (const Refusal& r : refusals) {
    const Outcome o = testing::RunMorvale(r.args, files);
    EXPECT_EQ(o.status, kExitUsage) << ::testing::PrintToString(r.args);
    EXPECT_EQ(o.out, "") << ::testing::PrintToString(r.args);
    EXPECT_EQ(o.err, std::string("morvale: ") + r.message + "\n")
        << ::testing::PrintToString(r.args);
  }
}

// ---- Front door, help, version ----------------------------------------------------

TEST_F(CommandLineTest, FullScreenArgumentsAreLeftAlone) {
  for (const Args& args :
       {Args{}, Args{"/B"}, Args{"/b"}, Args{"x", "/B"}, Args{"/c"}, Args{"summary", "/C"}}) {
    const Outcome o = Run(args);
    EXPECT_FALSE(o.status.has_value()) << ::testing::PrintToString(args);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "");
  }
}

// Any other first word is refused, with the command it most likely meant.
TEST_F(CommandLineTest, UnknownFirstWordsAreRefusedWithTheNearestCommand) {
  ExpectRefused(
      {
          {{"summary"}, "unknown command 'summary': did you mean 'morvale report summary'?"},
          {{"reports", "plain"}, "unknown command 'reports': did you mean 'morvale report'?"},
          {{"Plna"}, "unknown command 'Plna': did you mean 'morvale plan'?"},
          {{"comprae"}, "unknown command 'comprae': did you mean 'morvale compare'?"},
          {{"x"}, "unknown command 'x' (see 'morvale --help')"},
          {{"graph", "--amount", "5"}, "unknown command 'graph' (see 'morvale --help')"},
          {{""}, "unknown command '' (see 'morvale --help')"},
          {{"help", "sumary"},
           "help: unknown command 'sumary': did you mean 'morvale report "
           "summary'?"},
          {{"help", "report", "plan"}, "help: one command at a time"},
      },
      files_);
}

TEST(EditDistance, CountsInsertionsRemovalsAndReplacements) {
  EXPECT_EQ(EditDistance("", ""), 0u);
  EXPECT_EQ(EditDistance("plan", "plan"), 0u);
  EXPECT_EQ(EditDistance("plan", ""), 4u);
  EXPECT_EQ(EditDistance("reports", "report"), 1u);
  EXPECT_EQ(EditDistance("comprae", "compare"), 2u);
  EXPECT_EQ(EditDistance("kitten", "sitting"), 3u);
}

// `morvale --help` (and `morvale help`) is the modes, the commands and the loan's
// options; `morvale COMMAND --help` (and `morvale help COMMAND`) that command's usage
// and options only.
TEST_F(CommandLineTest, HelpCoversBothModesKeysAndEnvironment) {
  for (const Args& args : {Args{"--help"}, Args{"-h"}, Args{"help"}}) {
    const Outcome o = Run(args);
    EXPECT_EQ(o.status, kExitOk);
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.out, HelpText());
  }
  const std::string help = HelpText();
  EXPECT_EQ(help.rfind("Usage: morvale [/B] [/C]\n  or:  morvale COMMAND [OPTION]...", 0), 0u);
  for (const char* word : {"report",       "chart",
                           "plan",         "compare",
                           "batch",        "help",
                           "--amount",     "--rate",
                           "--years",      "--months",
                           "--start",      "--extra",
                           "--period",     "--lump",
                           "--loan",       "--cents",
                           "/C",           "--version",
                           "F1",           "F2",
                           "F3",           "F4",
                           "Esc",          "Ctrl+C",
                           "Ctrl+Alt+Del", "MORVALE_PRINTER",
                           "NO_COLOR",     "Exit status"}) {
    EXPECT_NE(help.find(word), std::string::npos) << word;
  }
  // A command's own options are in its help, not in the common one.
  for (const char* word : {"--by", "--csv", "--pdf", "--svg", "--payoff-by", "--scenario"}) {
    EXPECT_EQ(help.find(word), std::string::npos) << word;
  }
  // Every line fits an 80-column terminal without wrapping, and the limits are the
  // entry limits.
  for (const std::string& line : SplitLines(help)) EXPECT_LE(line.size(), 79u) << line;
  EXPECT_EQ(help.find('@'), std::string::npos);
  for (const EntryLimit& limit :
       {kLoanAmountLimit, kRateLimit, kYearsLimit, kMonthsLimit, kExtraLimit, kLoanNumberLimit}) {
    EXPECT_NE(help.find(LimitText(limit)), std::string::npos) << LimitText(limit);
  }
}

TEST_F(CommandLineTest, EachCommandsHelpIsItsUsageAndItsOptionsOnly) {
  for (const CommandEntry& entry : CommandTable()) {
    if (entry.name.empty()) continue;
    const std::string name(entry.name);
    SCOPED_TRACE(name);
    const std::string help = CommandHelp(entry.command);
    // explore needs the terminal: main runs it (tests/explore checks its answers).
    const std::vector<Args> runs =
        entry.command == Command::kExplore
            ? std::vector<Args>{Args{"help", name}}
            : std::vector<Args>{Args{name, "--help"}, Args{name, "-h"}, Args{"help", name},
                                Args{name, "--bogus", "--help"}};
    for (const Args& args : runs) {
      const Outcome o = Run(args);
      EXPECT_EQ(o.status, kExitOk);
      EXPECT_EQ(o.err, "");
      EXPECT_EQ(o.out, help);
    }
    EXPECT_EQ(help.rfind("Usage: morvale " + name, 0), 0u);
    const std::vector<std::string> lines = SplitLines(help);
    // Its own options only: well short of the general help's hundred lines and more,
    // with the loan under way and the insurance among the loan's options.
    EXPECT_LT(lines.size(), 60u);
    for (const std::string& line : lines) EXPECT_LE(line.size(), 79u) << line;
    EXPECT_EQ(help.find('@'), std::string::npos);
    // The options listed are those the command takes, each at the start of its line.
    for (const OptionEntry& option : OptionTable()) {
      const bool listed =
          help.find("\n  " + std::string(option.name) +
                    (option.value.empty() ? "" : " " + std::string(option.value))) !=
          std::string::npos;
      EXPECT_EQ(listed, Takes(entry.command, option)) << option.name;
    }
  }
  EXPECT_EQ(Run(Report({"plain", "--amount", "x", "--help"})).out, CommandHelp(Command::kReport));
}

// The version line, GNU style, then the licence; the version is the build's, the
// one the welcome screen (info_screens_test) and the guide show.
TEST_F(CommandLineTest, VersionNamesTheBuildsVersionAndTheLicence) {
  const Outcome o = Run({"--version"});
  EXPECT_EQ(o.status, kExitOk);
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.out, VersionText());
  EXPECT_EQ(Run(Report({"plain", "--version"})).out, VersionText());
  const std::vector<std::string> lines = SplitLines(o.out);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], std::string("morvale ") + MORVALE_VERSION);
  EXPECT_EQ(lines[2], "License MIT: the LICENSE file that comes with the program.");
  EXPECT_EQ(o.out.back(), '\n');

  const std::string source =
      std::getenv("MORVALE_SOURCE_DIR") ? std::getenv("MORVALE_SOURCE_DIR") : ".";
  EXPECT_EQ(ReadBytes(source + "/LICENSE").rfind("MIT License\n", 0), 0u);
  // The guide says the same version on its title and where it asks for it in reports.
  const std::string guide = ReadBytes(source + "/MORVAL.DOC");
  EXPECT_NE(guide.find(std::string("Version ") + MORVALE_VERSION + "\n"), std::string::npos);
  EXPECT_NE(guide.find(std::string("its version (") + MORVALE_VERSION + ")"), std::string::npos);
}

// ---- Golden reports ----------------------------------------------------------------

struct GoldenCase {
  const char* name;
  Args args;
};

const std::vector<GoldenCase>& GoldenCases() {
  static const std::vector<GoldenCase> cases = {
      // 30 years by year: seven pages of four year rows.
      {"comparison_by_year.txt",
       Report({"comparison", "--amount", "100000", "--rate", "10", "--years", "30", "--start",
               "11/92", "--extra", "100", "--by", "year"})},
      // A variable schedule by month, and a term in years and months.
      {"comparison_periods_by_month.txt",
       Report({"comparison", "--amount=20,000", "--rate=9.5", "--years=2", "--months=6",
               "--start=06/99", "--period=08/99-12/99=150", "--period=03/00-04/00=1,000.50"})},
      {"accelerated_loan07_by_month.txt", Report({"accelerated", "--loan", "7", "--years", "15"})},
      // The 83-character loan line of a term in years and months wraps at column 80.
      {"accelerated_by_payment.txt",
       Report({"accelerated", "--amount", "5000", "--rate", "12", "--years", "1", "--months", "3",
               "--extra", "100", "--by", "payment"})},
      {"plain_by_month.txt",
       Report({"plain", "--amount", "5000", "--rate", "12", "--months", "14", "--start", "11/92"})},
      {"plain_loan12_by_year.txt", Report({"plain", "--loan", "12", "--by", "year"})},
      {"comparison.csv", Report({"comparison", "--amount", "100000", "--rate", "10", "--years", "2",
                                 "--start", "11/92", "--extra", "100", "--csv"})},
      {"accelerated_loan07.csv", Report({"accelerated", "--loan", "7", "--csv"})},
      {"plain_by_payment.csv", Report({"plain", "--amount", "5000", "--rate", "12", "--months",
                                       "10", "--by", "payment", "--csv"})},
      // One row a year, the last, unfinished year included.
      {"comparison_by_year.csv",
       Report({"comparison", "--amount", "100000", "--rate", "10", "--years", "30", "--start",
               "11/92", "--extra", "100", "--by", "year", "--csv"})},
      {"summary.txt", Report({"summary", "--amount", "100000", "--rate", "10", "--years", "30",
                              "--start", "11/92", "--extra", "100"})},
      // Without extras and without a start date.
      {"summary_plain.txt",
       Report({"summary", "--amount", "5000", "--rate", "12", "--years", "1", "--months", "2"})},
      {"summary_loan07.json", Report({"summary", "--loan", "7", "--json"})},
      {"summary_plain.json",
       Report({"summary", "--amount", "5000", "--rate", "12", "--months", "10", "--json"})},
      // Month rows, the year's TOTAL lines and the totals line.
      {"comparison_by_month.json",
       Report({"comparison", "--amount", "5000", "--rate", "12", "--months", "14", "--start",
               "11/92", "--extra", "300", "--json"})},
      {"accelerated_by_year.json",
       Report({"accelerated", "--amount", "5000", "--rate", "12", "--years", "1", "--months", "3",
               "--start", "11/92", "--extra", "100", "--by", "year", "--json"})},
      {"plain_by_payment.json", Report({"plain", "--amount", "5000", "--rate", "12", "--months",
                                        "10", "--by", "payment", "--json"})},
  };
  return cases;
}

TEST_F(CommandLineTest, GoldenReports) {
  for (const GoldenCase& c : GoldenCases()) {
    const Outcome o = Run(c.args);
    ASSERT_EQ(o.status, kExitOk) << c.name << ": " << o.err;
    EXPECT_EQ(o.err, "");
    const std::string path = SourcePath(std::string("golden/") + c.name);
    if (std::getenv("MORVALE_WRITE_GOLDEN")) {
      std::ofstream(path, std::ios::binary) << o.out;
      continue;
    }
    const std::string want = ReadBytes(path);
    ASSERT_FALSE(want.empty()) << "missing fixture " << path;
    const std::vector<std::string> got_lines = SplitLines(o.out);
    const std::vector<std::string> want_lines = SplitLines(want);
    ASSERT_EQ(got_lines.size(), want_lines.size()) << c.name;
    for (std::size_t i = 0; i < want_lines.size(); ++i) {
      EXPECT_EQ(got_lines[i], want_lines[i]) << c.name << " line " << i + 1;
    }
  }
}

// The fixture of the table listing's own printed-report test is the same bytes.
TEST_F(CommandLineTest, LongComparisonIsTheListingsPrinterFixture) {
  const Outcome o = Run(Report({"comparison", "--amount", "100000", "--rate", "10", "--years", "30",
                                "--start", "11/92", "--extra", "100", "--by", "payment"}));
  ASSERT_EQ(o.status, kExitOk) << o.err;
  const char* src = std::getenv("MORVALE_SOURCE_DIR");
  const std::string fixture = ReadBytes(std::string(src ? src : ".") +
                                        "/tests/amortization/golden/comparison_360_printed.txt");
  ASSERT_FALSE(fixture.empty());
  EXPECT_EQ(o.out, fixture);
}

// ---- The same as the full-screen program's printout ------------------------------

// The printer lines of the full-screen table for the job's request: the table is
// listed on the virtual screen with printing on and left with Enter at every prompt.
std::vector<std::string> FullScreenPrintout(const TableRequest& cli_request) {
  TableRequest request = cli_request;
  request.print = true;
  FakeClock clock;
  VirtualTerminal terminal(clock);
  Console console(terminal, clock);
  RecordingPrinter printer;
  struct NoErrors : ErrorHandler {
    Outcome Handle(ErrorCode code, ErrorPlace) override {
      ADD_FAILURE() << "printer error " << code;
      return Outcome::kAbandon;
    }
  } errors;
  std::string keys;
  for (int i = 0; i < 40; ++i) keys += "{Enter}";
  terminal.Type(keys);
  EXPECT_EQ(ProduceTable(request, console, printer, errors), TableReply("M"));
  std::vector<std::string> lines = printer.Lines();
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

TEST_F(CommandLineTest, ReportIsWhatThePrinterGetsFromTheFullScreenTable) {
  const std::vector<Args> cases = {
      Report({"comparison", "--amount", "100000", "--rate", "10", "--years", "30", "--start",
              "11/92", "--extra", "100"}),
      Report({"comparison", "--amount", "100000", "--rate", "10.5", "--years", "30", "--start",
              "11/92", "--extra", "250", "--by", "payment"}),
      Report({"comparison", "--loan", "7", "--by", "year"}),
      Report({"accelerated", "--loan", "7"}),
      Report({"accelerated", "--amount", "5000", "--rate", "12", "--years", "1", "--months", "3",
              "--extra", "100", "--by", "payment"}),
      Report({"accelerated", "--amount", "250000", "--rate", "7.125", "--years", "15", "--start",
              "01/60", "--period", "02/60-12/63=500", "--by", "year"}),
      Report({"plain", "--amount", "5000", "--rate", "12", "--months", "14", "--start", "11/92"}),
      Report({"plain", "--loan", "12", "--by", "payment"}),
      Report({"plain", "--amount", "9999999.99", "--rate", "35", "--years", "30", "--months", "11",
              "--start", "12/99", "--by", "year"}),
  };
  for (const Args& args : cases) {
    const Outcome o = Run(args);
    ASSERT_EQ(o.status, kExitOk) << o.err;
    std::vector<std::string> lines = SplitLines(o.out);
    ASSERT_EQ(lines.back(), "");  // the report ends with its line break
    lines.pop_back();
    const std::vector<std::string> printout = FullScreenPrintout(Job(args).request);
    ASSERT_EQ(lines.size(), printout.size()) << ::testing::PrintToString(args);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      ASSERT_EQ(lines[i], printout[i]) << ::testing::PrintToString(args) << " line " << i + 1;
    }
  }
}

// The request is the one the loan entry screen builds from the same entries.
TEST_F(CommandLineTest, RequestMatchesTheLoanEntryScreen) {
  const ReportJob job = Job(Report({"comparison", "--amount", "100,000.00", "--rate", "10.5",
                                    "--years", "30", "--start", "11/92", "--extra", "100"}));
  const TableRequest& rq = job.request;
  EXPECT_EQ(rq.kind, TableKind::ComparisonTable);
  EXPECT_EQ(rq.loan_amount, 100000.0f);
  EXPECT_EQ(rq.monthly_rate, static_cast<float>(10.5 / 1200.0));
  EXPECT_EQ(rq.years, 30);
  EXPECT_EQ(rq.term_months, 360);
  EXPECT_EQ(rq.fixed_extra, 100.0f);
  EXPECT_EQ(rq.display_by, DisplayBy::ByMonth);
  EXPECT_EQ(rq.start_month, 11);
  EXPECT_EQ(rq.start_year, 92);
  EXPECT_FALSE(rq.variable_schedule);
  EXPECT_FLOAT_EQ(rq.monthly_payment, 914.74f);

  // LOAN07.DAT: its terms and its three periods, sorted; the options override.
  const TableRequest loan = Job(Report({"accelerated", "--loan", "07", "--years", "20"})).request;
  EXPECT_EQ(loan.loan_amount, 100000.0f);
  EXPECT_EQ(loan.years, 20);
  EXPECT_EQ(loan.term_months, 240);
  EXPECT_TRUE(loan.variable_schedule);
  EXPECT_EQ(loan.periods, (ExtraPeriods{{199211, 199303, 25.0f, 2500},
                                        {199306, 199312, 1500.0f, 150000},
                                        {200101, 200412, 100.0f, 10000}}));
  const TableRequest fixed = Job(Report({"accelerated", "--loan", "7", "--extra", "50"})).request;
  EXPECT_FALSE(fixed.variable_schedule);
  EXPECT_EQ(fixed.fixed_extra, 50.0f);
  const TableRequest plain = Job(Report({"plain", "--loan", "7"})).request;
  EXPECT_EQ(plain.kind, TableKind::PlainTable);
  EXPECT_EQ(plain.fixed_extra, 0.0f);
  EXPECT_FALSE(plain.variable_schedule);

  // Periods given out of order are sorted as the extra payment screen sorts them.
  const TableRequest sorted =
      Job(Report({"comparison", "--amount", "9000", "--rate", "8", "--years", "5", "--start",
                  "01/95", "--period", "06/96-06/96=10", "--period", "02/95-03/95=20.5"}))
          .request;
  EXPECT_EQ(sorted.periods,
            (ExtraPeriods{{199502, 199503, 20.5f, 2050}, {199606, 199606, 10.0f, 1000}}));
}

// ---- CSV ------------------------------------------------------------------------

// RFC 4180: records end with CR LF, fields are separated by commas, a quoted field
// may hold commas, CR, LF and doubled quotes. Nothing for text that breaks the rules.
std::optional<std::vector<std::vector<std::string>>> ReadCsv(const std::string& text) {
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> record;
  std::string field;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '"') {
      ++i;
      for (;;) {
        if (i >= text.size()) return std::nullopt;
        if (text[i] == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field += text[i++];
      }
    } else {
      while (i < text.size() && text[i] != ',' && text[i] != '\r') {
        if (text[i] == '"' || text[i] == '\n') return std::nullopt;
        field += text[i++];
      }
    }
    if (i < text.size() && text[i] == ',') {
      record.push_back(std::move(field));
      field.clear();
      ++i;
    } else if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') {
      record.push_back(std::move(field));
      field.clear();
      records.push_back(std::move(record));
      record.clear();
      i += 2;
    } else {
      return std::nullopt;  // a record must end with CR LF
    }
  }
  return records;
}

TEST(CsvField, QuotesOnlyWhatNeedsIt) {
  EXPECT_EQ(CsvField("1234.50"), "1234.50");
  EXPECT_EQ(CsvField(""), "");
  EXPECT_EQ(CsvField("a,b"), "\"a,b\"");
  EXPECT_EQ(CsvField("say \"hi\""), "\"say \"\"hi\"\"\"");
  EXPECT_EQ(CsvField("two\r\nlines"), "\"two\r\nlines\"");
  const std::string record = CsvField("x,\"y\"") + "," + CsvField("z\n") + "\r\n";
  EXPECT_EQ(ReadCsv(record), (std::vector<std::vector<std::string>>{{"x,\"y\"", "z\n"}}));
}

TEST(MoneyText, TwoDecimalsRoundedLikeTheTable) {
  EXPECT_EQ(MoneyText(0), "0.00");
  EXPECT_EQ(MoneyText(1234567.891), "1234567.89");
  EXPECT_EQ(MoneyText(99955.76f), "99955.76");
  // An exact binary half rounds away from zero, as the pictures do.
  EXPECT_EQ(MoneyText(0.125), "0.13");
  EXPECT_EQ(MoneyText(2.5), "2.50");
}

// The figures of each month row of a printed report by month: the words after the
// row's MM/YY (columns 1-5, or 6-10 behind the plain table's payment number; a month
// or year below 10 shows with a leading space) with the thousands separators taken out.
std::vector<std::vector<std::string>> MonthRowFigures(const std::string& report, bool plain) {
  const auto digit_or_space = [](char c) { return c == ' ' || (c >= '0' && c <= '9'); };
  const std::size_t at = plain ? 5 : 0;
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : SplitLines(report)) {
    if (line.size() < at + 6) continue;
    const std::string date = line.substr(at, 5);
    if (!digit_or_space(date[0]) || date[1] < '0' || date[1] > '9' || date[2] != '/' ||
        !digit_or_space(date[3]) || date[4] < '0' || date[4] > '9') {
      continue;
    }
    std::istringstream words(line.substr(at + 5));
    std::vector<std::string> row;
    for (std::string w; words >> w;) {
      std::string bare;
      for (char c : w) {
        if (c != ',') bare += c;
      }
      row.push_back(bare);
    }
    rows.push_back(row);
  }
  return rows;
}

// The table's columns as the CSV names them, in the order the printed rows show them
// after their date (months) or two-digit year (years).
struct CsvCase {
  Args table;
  std::vector<std::string> month_columns;
  std::vector<std::string> year_columns;
  bool plain;
};

const std::vector<CsvCase>& CsvCases() {
  static const std::vector<CsvCase> cases = {
      {Report({"comparison", "--amount", "150000", "--rate", "8.25", "--years", "25", "--start",
               "07/98", "--period", "08/98-12/05=300", "--period", "01/06-06/10=75.25"}),
       {"regular_interest", "regular_principal", "regular_balance", "accelerated_extra",
        "accelerated_interest", "accelerated_principal", "accelerated_balance"},
       {"regular_interest", "regular_principal", "regular_balance", "accelerated_extra",
        "accelerated_interest", "accelerated_principal", "accelerated_balance"},
       false},
      {Report({"accelerated", "--loan", "7"}),
       {"interest", "cumulative_interest", "extra", "principal", "cumulative_principal", "balance"},
       {"interest", "extra", "principal", "balance"},
       false},
      {Report({"plain", "--amount", "40000", "--rate", "6", "--years", "4", "--months", "7",
               "--start", "02/63"}),
       {"interest", "cumulative_interest", "principal", "cumulative_principal", "balance"},
       {"interest", "principal", "balance"},
       true},
  };
  return cases;
}

using CsvRecords = std::vector<std::vector<std::string>>;

// The records of a CSV as maps from the header's names.
std::vector<std::map<std::string, std::string>> CsvRows(const CsvRecords& records) {
  std::vector<std::map<std::string, std::string>> rows;
  for (std::size_t i = 1; i < records.size(); ++i) {
    std::map<std::string, std::string> row;
    EXPECT_EQ(records[i].size(), records[0].size()) << "record " << i;
    for (std::size_t c = 0; c < records[0].size() && c < records[i].size(); ++c) {
      row[records[0][c]] = records[i][c];
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

double Figure(const std::map<std::string, std::string>& row, const std::string& column) {
  const auto it = row.find(column);
  EXPECT_NE(it, row.end()) << "no column " << column;
  return it == row.end() ? 0 : std::strtod(it->second.c_str(), nullptr);
}

// The money columns of the kind: once, or prefixed for both schedules of the comparison.
std::vector<std::string> MoneyColumns(const std::map<std::string, std::string>& row) {
  std::vector<std::string> prefixes;
  if (row.count("payment")) prefixes.push_back("");
  if (row.count("regular_payment")) prefixes = {"regular_", "accelerated_"};
  return prefixes;
}

TEST_F(CommandLineTest, CsvMonthRowsHoldTheTablesFigures) {
  for (const CsvCase& c : CsvCases()) {
    SCOPED_TRACE(::testing::PrintToString(c.table));
    const Outcome table = Run(c.table);
    ASSERT_EQ(table.status, kExitOk) << table.err;
    Args csv_args = c.table;
    csv_args.push_back("--csv");
    csv_args.push_back("--classic");  // the printed table's arithmetic
    const Outcome csv = Run(csv_args);
    ASSERT_EQ(csv.status, kExitOk) << csv.err;
    const auto records = ReadCsv(csv.out);
    ASSERT_TRUE(records.has_value());
    const std::vector<std::vector<std::string>> figures = MonthRowFigures(table.out, c.plain);
    ASSERT_EQ(records->size(), figures.size() + 1);  // the header row and one per month
    const auto rows = CsvRows(*records);
    const ReportJob job = Job(c.table);
    const double level = job.request.monthly_payment;
    for (std::size_t m = 1; m <= rows.size(); ++m) {
      const auto& row = rows[m - 1];
      EXPECT_EQ(row.at("number"), std::to_string(m));
      // The date counts on from the start month: YYYY-MM.
      const int months = job.request.start_month - 1 + static_cast<int>(m) - 1;
      char date[16];
      std::snprintf(date, sizeof date, "%04d-%02d",
                    FourDigitYear(job.request.start_year) + months / 12, months % 12 + 1);
      EXPECT_EQ(row.at("date"), date);
      // The plain table's words start with its payment number.
      const std::vector<std::string>& shown = figures[m - 1];
      const std::size_t skip = shown.size() - c.month_columns.size();
      for (std::size_t k = 0; k < c.month_columns.size(); ++k) {
        EXPECT_EQ(row.at(c.month_columns[k]), shown[skip + k])
            << "month " << m << " " << c.month_columns[k];
      }
      // The payment is everything paid; the extra what it holds above the level payment.
      for (const std::string& p : MoneyColumns(row)) {
        const double payment = Figure(row, p + "payment");
        EXPECT_NEAR(payment, Figure(row, p + "interest") + Figure(row, p + "principal"), 0.0101)
            << "month " << m;
        EXPECT_NEAR(Figure(row, p + "extra"), std::max(0.0, payment - level), 0.0101)
            << "month " << m;
        if (p == "regular_" || c.plain) {
          EXPECT_EQ(row.at(p + "extra"), "0.00");
        }
      }
    }
    // The cumulative columns run from the first month; the comparison's end at the
    // figures of its totals line.
    for (const std::string& p : MoneyColumns(rows.front())) {
      double interest = 0, principal = 0;
      for (const auto& row : rows) {
        interest += Figure(row, p + "interest");
        principal += Figure(row, p + "principal");
        EXPECT_NEAR(Figure(row, p + "cumulative_interest"), interest, 0.02 + 1e-6 * interest);
        EXPECT_NEAR(Figure(row, p + "cumulative_principal"), principal, 0.02 + 1e-6 * principal);
      }
    }
    if (!c.plain && rows.front().count("regular_payment")) {
      const std::size_t at = table.out.rfind("\nTOT");
      ASSERT_NE(at, std::string::npos);
      std::istringstream words(table.out.substr(at + 4));
      std::string regular, pd, off, years, yrs, months, mths, accelerated;
      words >> regular >> pd >> off >> years >> yrs >> months >> mths >> accelerated;
      const auto bare = [](std::string t) {
        std::erase(t, ',');
        return t;
      };
      EXPECT_EQ(rows.back().at("regular_cumulative_interest"), bare(regular));
      EXPECT_EQ(rows.back().at("accelerated_cumulative_interest"), bare(accelerated));
    }
  }
}

// The words of each year row of a printed report listed by year: lines of numbers
// only, the first the two-digit year; thousands separators taken out.
std::vector<std::vector<std::string>> YearRowFigures(const std::string& report, std::size_t count) {
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : SplitLines(report)) {
    std::istringstream words(line);
    std::vector<std::string> row;
    bool numbers = true;
    for (std::string w; words >> w;) {
      std::erase(w, ',');
      numbers = numbers && w.find_first_not_of("0123456789.") == std::string::npos;
      row.push_back(w);
    }
    if (numbers && row.size() == count && row[0].size() <= 2) rows.push_back(row);
  }
  return rows;
}

TEST_F(CommandLineTest, CsvYearRowsAreTheTablesYearRowsAndTheLastYear) {
  for (const CsvCase& c : CsvCases()) {
    SCOPED_TRACE(::testing::PrintToString(c.table));
    Args by_year = c.table;
    by_year.insert(by_year.end(), {"--by", "year", "--classic"});  // the printed table's
    const Outcome table = Run(by_year);
    ASSERT_EQ(table.status, kExitOk) << table.err;
    by_year.push_back("--csv");
    const Outcome csv = Run(by_year);
    ASSERT_EQ(csv.status, kExitOk) << csv.err;
    Args by_month = c.table;
    by_month.insert(by_month.end(), {"--csv", "--classic"});
    const auto year_records = ReadCsv(csv.out);
    const auto month_records = ReadCsv(Run(by_month).out);
    ASSERT_TRUE(year_records && month_records);
    EXPECT_EQ((*year_records)[0][0], "year");
    EXPECT_EQ((*year_records)[0][1], "months");
    const auto years = CsvRows(*year_records);
    const auto months = CsvRows(*month_records);
    const auto shown = YearRowFigures(table.out, c.year_columns.size() + 1);
    ASSERT_FALSE(shown.empty());

    // Every calendar year of the loan once, in order, its months counted.
    std::vector<std::pair<std::string, int>> calendar;
    for (const auto& month : months) {
      const std::string year = month.at("date").substr(0, 4);
      if (calendar.empty() || calendar.back().first != year) calendar.emplace_back(year, 0);
      ++calendar.back().second;
    }
    ASSERT_EQ(years.size(), calendar.size());
    for (std::size_t i = 0; i < years.size(); ++i) {
      EXPECT_EQ(years[i].at("year"), calendar[i].first);
      EXPECT_EQ(years[i].at("months"), std::to_string(calendar[i].second));
    }
    // The years the table lists hold its figures; the loan ends within its last year,
    // which only the CSV has.
    ASSERT_EQ(years.size(), shown.size() + 1);
    for (std::size_t i = 0; i < shown.size(); ++i) {
      EXPECT_EQ(years[i].at("year").substr(2),
                std::string(2 - shown[i][0].size(), '0') + shown[i][0]);
      for (std::size_t k = 0; k < c.year_columns.size(); ++k) {
        EXPECT_EQ(years[i].at(c.year_columns[k]), shown[i][k + 1])
            << years[i].at("year") << " " << c.year_columns[k];
      }
    }
    // The last year: its months' sums, and the state after its last month.
    const auto& last = years.back();
    const auto& final_month = months.back();
    for (const std::string& p : MoneyColumns(last)) {
      for (const char* sum : {"payment", "interest", "principal", "extra"}) {
        double total = 0;
        for (std::size_t m = months.size() - calendar.back().second; m < months.size(); ++m) {
          total += Figure(months[m], p + sum);
        }
        EXPECT_NEAR(Figure(last, p + sum), total, 0.0101 * calendar.back().second) << p + sum;
      }
      for (const char* state : {"balance", "cumulative_interest", "cumulative_principal"}) {
        EXPECT_EQ(last.at(p + state), final_month.at(p + state)) << p + state;
      }
    }
  }
}

// A standard reader, python3's csv module in strict mode, reads every CSV with the
// header names of the documentation.
TEST_F(CommandLineTest, CsvReadsWithPythonsCsvModule) {
  if (std::system("python3 -c 'import csv' >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "python3 is not available";
  }
  const std::string money =
      "payment,interest,principal,extra,balance,cumulative_interest,cumulative_principal";
  const auto prefixed = [&](const std::string& first) {
    std::string header = first;
    for (const char* prefix : {"regular_", "accelerated_"}) {
      std::istringstream columns(money);
      for (std::string column; std::getline(columns, column, ',');) {
        header += std::string(",") + prefix + column;
      }
    }
    return header;
  };
  struct Case {
    Args args;
    std::string header;
  };
  const std::vector<Case> cases = {
      {Report({"comparison", "--loan", "7", "--csv"}), prefixed("number,date")},
      {Report({"comparison", "--loan", "7", "--by", "year", "--csv"}), prefixed("year,months")},
      {Report({"accelerated", "--loan", "7", "--csv"}), "number,date," + money},
      {Report({"plain", "--loan", "12", "--by", "year", "--csv"}), "year,months," + money},
      {Report({"plain", "--amount", "5000", "--rate", "12", "--months", "10", "--by", "payment",
               "--csv"}),
       "number,date," + money},
  };
  const std::filesystem::path dir = std::filesystem::temp_directory_path();
  const std::filesystem::path file = dir / ("morvale_csv_" + std::to_string(::getpid()) + ".csv");
  const std::filesystem::path summary = file.string() + ".out";
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const Outcome csv = Run(c.args);
    ASSERT_EQ(csv.status, kExitOk) << csv.err;
    const auto records = ReadCsv(csv.out);
    ASSERT_TRUE(records.has_value());
    std::ofstream(file, std::ios::binary) << csv.out;
    const std::string command =
        "python3 -c \"import csv,sys\n"
        "rows = list(csv.reader(open(sys.argv[1], newline=''), strict=True))\n"
        "floats = sum(1 for r in rows[1:] for f in r[2:] if float(f) >= 0)\n"
        "print(','.join(rows[0]))\n"
        "print(len(rows), len(set(map(len, rows))), floats, rows[-1][0], rows[-1][-1])\" " +
        file.string() + " > " + summary.string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(summary);
    std::string header;
    std::getline(in, header);
    std::size_t rows = 0, widths = 0, floats = 0;
    std::string last_first, last_field;
    in >> rows >> widths >> floats >> last_first >> last_field;
    EXPECT_EQ(header, c.header);
    EXPECT_EQ(rows, records->size());
    EXPECT_EQ(widths, 1u);
    EXPECT_EQ(floats, (records->size() - 1) * ((*records)[0].size() - 2));
    EXPECT_EQ(last_first, records->back()[0]);
    EXPECT_EQ(last_field, records->back().back());
  }
  std::filesystem::remove(file);
  std::filesystem::remove(summary);
}

// ---- Summary and JSON -------------------------------------------------------------

using testing::JsonReader;
using testing::JsonValue;

// The figures of the comparison report's totals line, without separators.
struct TotalsLine {
  std::string regular_interest, accelerated_interest, saved;
  int payoff_months = -1;  // years × 12 + months
};

TotalsLine TotalsOf(const std::string& report) {
  TotalsLine totals;
  const std::size_t at = report.rfind("\nTOT");
  if (at == std::string::npos) return totals;
  std::string bare;
  // The line ends the report; a figure too wide for its field shows after a "%",
  // touches "Saved:" and makes the printer break the line at column 80.
  for (char c : report.substr(at + 4)) {
    if (c != ',' && c != '%' && c != '\n') bare += c;
    if (c == ':') bare += ' ';
  }
  std::istringstream words(bare);
  std::string pd, off, yrs, mths, saved;
  int years = 0, months = 0;
  words >> totals.regular_interest >> pd >> off >> years >> yrs >> months >> mths >>
      totals.accelerated_interest >> saved >> totals.saved;
  if (words) totals.payoff_months = years * 12 + months;
  return totals;
}

bool IsMoney(const JsonValue& v) {
  const std::string& t = v.text;
  return v.type == JsonValue::Type::kNumber && t.size() >= 4 && t[t.size() - 3] == '.' &&
         t.find_first_not_of("-0123456789.") == std::string::npos;
}

bool IsDateOrNull(const JsonValue& v) {
  if (v.IsNull()) return true;
  const std::string& t = v.text;
  return v.type == JsonValue::Type::kString && t.size() == 7 && t[4] == '-' &&
         t.find_first_not_of("0123456789-") == std::string::npos;
}

// The summary object's exact keys and the form of each value.
void ExpectSummaryShape(const JsonValue& s, bool extras, bool start) {
  EXPECT_EQ(s.Keys(),
            (std::vector<std::string>{"arithmetic", "amount", "rate", "term_months", "start",
                                      "payment", "regular", "accelerated", "months_saved",
                                      "interest_saved", "saved_per_extra", "under_way", "pmi"}));
  EXPECT_TRUE(s["arithmetic"].text == "classic" || s["arithmetic"].text == "cents");
  EXPECT_TRUE(IsMoney(s["amount"]));
  EXPECT_TRUE(IsMoney(s["payment"]));
  EXPECT_EQ(s["term_months"].type, JsonValue::Type::kNumber);
  EXPECT_TRUE(IsDateOrNull(s["start"]));
  EXPECT_EQ(s["start"].IsNull(), !start);
  EXPECT_EQ(s["regular"].Keys(),
            (std::vector<std::string>{"payments", "last_date", "last_payment", "interest"}));
  EXPECT_EQ(s["regular"]["last_date"].IsNull(), !start);
  EXPECT_TRUE(IsDateOrNull(s["regular"]["last_date"]));
  EXPECT_TRUE(IsMoney(s["regular"]["last_payment"]));
  EXPECT_TRUE(IsMoney(s["regular"]["interest"]));
  if (!extras) {
    for (const char* key : {"accelerated", "months_saved", "interest_saved", "saved_per_extra"}) {
      EXPECT_TRUE(s[key].IsNull()) << key;
    }
    return;
  }
  EXPECT_EQ(
      s["accelerated"].Keys(),
      (std::vector<std::string>{"payments", "last_date", "last_payment", "interest", "extra"}));
  EXPECT_EQ(s["accelerated"]["last_date"].IsNull(), !start);
  EXPECT_TRUE(IsDateOrNull(s["accelerated"]["last_date"]));
  for (const char* key : {"last_payment", "interest", "extra"}) {
    EXPECT_TRUE(IsMoney(s["accelerated"][key])) << key;
  }
  EXPECT_TRUE(IsMoney(s["interest_saved"]));
  EXPECT_TRUE(s["saved_per_extra"].IsNull() || IsMoney(s["saved_per_extra"]));
}

std::optional<JsonValue> JsonOf(const Outcome& o) {
  EXPECT_EQ(o.status, kExitOk) << o.err;
  EXPECT_EQ(o.err, "");
  return JsonReader::Parse(o.out);
}

// The summary's interest, interest saved and payoff time are the comparison table's
// totals line for the same loan, whatever the table's grouping.
// A month whose regular interest is 0.00 (a tiny balance at a low rate) ended the
// comparison listed by payment number after its first row: CSV, JSON and the cents
// text go on until the loan is paid, as listed by month; only the classic printed
// text keeps the table's own end.
TEST_F(CommandLineTest, ComparisonByPaymentListsUntilTheLoanIsPaid) {
  const Args tiny = {"--amount", "1.00", "--rate", "0.333", "--years", "9", "--extra", "0.01"};
  const auto with = [&](std::initializer_list<const char*> words) {
    Args args = Report({"comparison"});
    args.insert(args.end(), words.begin(), words.end());
    args.insert(args.end(), tiny.begin(), tiny.end());
    return args;
  };
  struct Case {
    Args by_payment;
    Args by_month;
    std::size_t rows;
  };
  for (const Case& c :
       {Case{with({"--cents", "--csv", "--by", "payment"}),
             with({"--cents", "--csv", "--by", "month", "--start", "01/26"}), 100},
        // Classic leaves the regular balance a few millionths above 0
        // after month 100: shown 0.00, it is paid there too.
        Case{with({"--classic", "--csv", "--by", "payment"}),
             with({"--classic", "--csv", "--by", "month", "--start", "01/26"}), 100}}) {
    SCOPED_TRACE(::testing::PrintToString(c.by_payment));
    const auto records = ReadCsv(Run(c.by_payment).out);
    ASSERT_TRUE(records.has_value());
    const auto rows = CsvRows(*records);
    ASSERT_EQ(rows.size(), c.rows);
    EXPECT_EQ(rows.size(), CsvRows(*ReadCsv(Run(c.by_month).out)).size());
    EXPECT_EQ(rows.back().at("regular_balance"), "0.00");
    EXPECT_EQ(rows.back().at("accelerated_balance"), "0.00");
  }
  for (const Args& args : {with({"--cents", "--json", "--by", "payment"}),
                           with({"--classic", "--json", "--by", "payment"})}) {
    SCOPED_TRACE(::testing::PrintToString(args));
    const auto json = JsonOf(Run(args));
    ASSERT_TRUE(json.has_value());
    const auto& rows = (*json)["rows"].items;
    std::vector<const JsonValue*> months;
    for (const JsonValue& row : rows)
      if (row["kind"].text == "month") months.push_back(&row);
    ASSERT_GE(months.size(), 100u);
    EXPECT_EQ((*months.back())["regular_balance"].text, "0.00");
  }
  // The cents text lists every month too; the classic text stops after the first.
  const auto months_listed = [&](const Args& args) {
    const Outcome o = Run(args);
    EXPECT_EQ(o.status, kExitOk) << o.err;
    int months = 0;
    for (const std::string& line : SplitLines(o.out)) {
      const std::size_t digits = line.find_first_not_of(' ');
      if (line.size() > 60 && digits < 3 && std::isdigit(static_cast<unsigned char>(line[digits])))
        ++months;
    }
    return months;
  };
  EXPECT_EQ(months_listed(with({"--cents", "--by", "payment"})), 100);
  EXPECT_EQ(months_listed(with({"--by", "payment"})), 1);
}

TEST_F(CommandLineTest, SummaryIsTheComparisonTotalsLine) {
  struct Case {
    const char* label;
    Args loan;  // the options after the kind
    bool start;
  };
  const std::vector<Case> cases = {
      {"fixed extra",
       {"--amount", "100000", "--rate", "10", "--years", "30", "--start", "11/92", "--extra",
        "100"},
       true},
      {"periods",
       {"--amount", "150000", "--rate", "8.25", "--years", "25", "--start", "07/98", "--period",
        "08/98-12/05=300", "--period", "01/06-06/10=75.25"},
       true},
      {"the periods of LOAN07.DAT", {"--loan", "7"}, true},
      {"paid off in its first month",
       {"--amount", "5000", "--rate", "12", "--months", "1", "--start", "01/20", "--extra", "100"},
       true},
      {"an extra larger than the balance",
       {"--amount", "1000", "--rate", "6", "--months", "12", "--start", "01/20", "--extra", "5000"},
       true},
      {"no start date",
       {"--amount", "5000", "--rate", "12", "--months", "10", "--extra", "300"},
       false},
      {"figures wider than the table's fields",
       {"--amount", "9999999.99", "--rate", "35", "--years", "30", "--months", "11", "--start",
        "12/99", "--extra", "99999.99"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Args summary_args = Report({"summary", "--classic"});  // the comparison table's figures
    summary_args.insert(summary_args.end(), c.loan.begin(), c.loan.end());
    Args json_args = summary_args;
    json_args.push_back("--json");
    const auto json = JsonOf(Run(json_args));
    ASSERT_TRUE(json) << Run(json_args).out;
    const JsonValue& s = *json;
    ExpectSummaryShape(s, true, c.start);
    const JsonValue& regular = s["regular"];
    const JsonValue& accelerated = s["accelerated"];

    std::vector<const char*> groupings = {"payment"};
    if (c.start) groupings = {"month", "year", "payment"};
    for (const char* by : groupings) {
      Args table = Report({"comparison"});
      table.insert(table.end(), c.loan.begin(), c.loan.end());
      table.insert(table.end(), {"--by", by});
      const Outcome report = Run(table);
      ASSERT_EQ(report.status, kExitOk) << report.err;
      const TotalsLine totals = TotalsOf(report.out);
      ASSERT_GE(totals.payoff_months, 0) << by;
      EXPECT_EQ(regular["interest"].text, totals.regular_interest) << by;
      EXPECT_EQ(accelerated["interest"].text, totals.accelerated_interest) << by;
      EXPECT_EQ(s["interest_saved"].text, totals.saved) << by;
      EXPECT_EQ(std::stoi(accelerated["payments"].text), totals.payoff_months) << by;
    }
    EXPECT_EQ(std::stoi(s["months_saved"].text),
              std::stoi(regular["payments"].text) - std::stoi(accelerated["payments"].text));

    // The text says the same.
    const Outcome text = Run(summary_args);
    ASSERT_EQ(text.status, kExitOk) << text.err;
    const auto line_of = [&](const std::string& label) {
      for (std::string line : SplitLines(text.out)) {
        if (line.rfind(label, 0) == 0) {
          std::erase(line, ',');
          return line;
        }
      }
      return std::string();
    };
    EXPECT_NE(line_of("Interest saved").find(" " + s["interest_saved"].text), std::string::npos);
    EXPECT_NE(line_of("Interest paid").find(" " + regular["interest"].text + " "),
              std::string::npos);
    EXPECT_NE(line_of("Payments").find(" " + accelerated["payments"].text + " "),
              std::string::npos);
    EXPECT_EQ(line_of("Paid off").empty(), !c.start);
    if (!s["saved_per_extra"].IsNull()) {
      EXPECT_NE(line_of("Interest saved").find("(" + s["saved_per_extra"].text + " for every"),
                std::string::npos);
    }
  }
}

TEST_F(CommandLineTest, SummaryWithoutExtrasIsThePlainLoan) {
  for (const Args& args :
       {Report({"summary", "--amount", "5000", "--rate", "12", "--months", "10", "--json"}),
        Report({"summary", "--amount", "5000", "--rate", "12", "--months", "10", "--extra", "0",
                "--json"}),
        Report({"summary", "--loan", "12", "--json"})}) {
    SCOPED_TRACE(::testing::PrintToString(args));
    const auto json = JsonOf(Run(args));
    ASSERT_TRUE(json);
    ExpectSummaryShape(*json, false, args[2] == "--loan");
  }
  // The plain table's JSON carries the same summary.
  const auto summary = JsonOf(
      Run(Report({"summary", "--amount", "5000", "--rate", "12", "--months", "10", "--json"})));
  const auto plain = JsonOf(Run(Report({"plain", "--amount", "5000", "--rate", "12", "--months",
                                        "10", "--by", "payment", "--json"})));
  ASSERT_TRUE(summary && plain);
  EXPECT_EQ((*plain)["summary"]["regular"]["interest"].text,
            (*summary)["regular"]["interest"].text);
  EXPECT_EQ((*plain)["summary"].Keys(), summary->Keys());
}

// Every kind's JSON: the summary of its loan and one object per row it lists, with the
// figures the table shows.
TEST_F(CommandLineTest, TableJsonHoldsTheSummaryAndTheListedRows) {
  struct Case {
    Args table;
    std::vector<std::string> month_columns;  // as in the printed month rows
    bool plain;
    bool extras;
  };
  const std::vector<Case> cases = {
      {Report({"comparison", "--amount", "150000", "--rate", "8.25", "--years", "25", "--start",
               "07/98", "--period", "08/98-12/05=300", "--period", "01/06-06/10=75.25"}),
       {"regular_interest", "regular_principal", "regular_balance", "extra", "accelerated_interest",
        "accelerated_principal", "accelerated_balance"},
       false,
       true},
      {Report({"accelerated", "--loan", "7"}),
       {"interest", "cumulative_interest", "extra", "principal", "cumulative_principal", "balance"},
       false,
       true},
      {Report({"plain", "--amount", "40000", "--rate", "6", "--years", "4", "--months", "7",
               "--start", "02/63"}),
       {"interest", "cumulative_interest", "principal", "cumulative_principal", "balance"},
       true,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.table));
    const Outcome table = Run(c.table);
    Args json_args = c.table;
    json_args.insert(json_args.end(), {"--json", "--classic"});  // the printed table's
    const auto json = JsonOf(Run(json_args));
    ASSERT_TRUE(json);
    EXPECT_EQ(json->Keys(), (std::vector<std::string>{"summary", "rows"}));
    ExpectSummaryShape((*json)["summary"], c.extras, true);
    // The same object as the summary's own for these options.
    Args summary_args = json_args;
    summary_args[1] = "summary";
    const auto summary = JsonOf(Run(summary_args));
    ASSERT_TRUE(summary);
    for (const char* key : {"payment", "interest_saved", "saved_per_extra", "months_saved"}) {
      EXPECT_EQ((*json)["summary"][key].text, (*summary)[key].text) << key;
    }
    EXPECT_EQ((*json)["summary"]["regular"]["interest"].text,
              (*summary)["regular"]["interest"].text);

    const std::vector<std::vector<std::string>> figures = MonthRowFigures(table.out, c.plain);
    std::size_t month = 0, years = 0, totals = 0;
    for (const JsonValue& row : (*json)["rows"].items) {
      const std::string& kind = row["kind"].text;
      if (kind == "year_total") {
        ++years;
        continue;
      }
      if (kind == "totals") {
        ++totals;
        const TotalsLine line = TotalsOf(table.out);
        EXPECT_EQ(row["regular_interest"].text, line.regular_interest);
        EXPECT_EQ(row["interest_saved"].text, line.saved);
        EXPECT_EQ(std::stoi(row["payoff_years"].text) * 12 + std::stoi(row["payoff_months"].text),
                  line.payoff_months);
        continue;
      }
      ASSERT_EQ(kind, "month");
      ASSERT_LT(month, figures.size());
      const std::vector<std::string>& shown = figures[month];
      ++month;
      EXPECT_EQ(row["number"].text, std::to_string(month));
      EXPECT_TRUE(IsDateOrNull(row["date"]) && !row["date"].IsNull());
      std::vector<std::string> keys = {"kind", "number", "date"};
      keys.insert(keys.end(), c.month_columns.begin(), c.month_columns.end());
      EXPECT_EQ(row.Keys(), keys);
      const std::size_t skip = shown.size() - c.month_columns.size();
      for (std::size_t k = 0; k < c.month_columns.size(); ++k) {
        EXPECT_EQ(row[c.month_columns[k]].text, shown[skip + k]) << "month " << month;
      }
    }
    EXPECT_EQ(month, figures.size());
    EXPECT_GT(years, 0u);
    EXPECT_EQ(totals, c.table[1] == "comparison" ? 1u : 0u);
  }
}

// ---- Cents ----------------------------------------------------------------------

// A CSV figure ("-12.34", "5.00") in whole cents.
std::int64_t CentsOf(const std::string& figure) {
  const std::size_t point = figure.find('.');
  EXPECT_EQ(figure.size() - point, 3u) << figure;
  const bool negative = figure.front() == '-';
  const std::int64_t whole = std::stoll(figure.substr(negative ? 1 : 0, point));
  const std::int64_t cents = whole * 100 + std::stoll(figure.substr(point + 1));
  return negative ? -cents : cents;
}

TEST_F(CommandLineTest, CentsTakesTheValuesAsTheFieldsShowThem) {
  const TableRequest rq =
      Job(Report({"accelerated", "--amount", "9,999,999.99", "--rate", "10.5", "--years", "30",
                  "--start", "01/26", "--extra", "0.29", "--cents"}))
          .request;
  EXPECT_EQ(rq.arithmetic, Arithmetic::kCents);
  EXPECT_EQ(rq.loan_amount, 10'000'000.0f);  // what the float holds
  EXPECT_EQ(rq.exact.loan_cents, 999'999'999);
  EXPECT_EQ(rq.exact.rate_thousandths, 10'500);
  EXPECT_EQ(rq.exact.fixed_extra_cents, 29);
  EXPECT_EQ(
      Job(Report({"plain", "--amount", "5", "--rate", "1", "--months", "3", "--by", "payment"}))
          .request.arithmetic,
      Arithmetic::kClassic);
  // A loan file's texts and periods.
  const TableRequest loan = Job(Report({"comparison", "--loan", "7", "--cents"})).request;
  EXPECT_EQ(loan.exact.loan_cents, 10'000'000);
  EXPECT_EQ(loan.exact.rate_thousandths, 10'500);
  ASSERT_EQ(loan.periods.size(), 3u);
  EXPECT_EQ(loan.periods[1].amount_cents, 150'000);
}

// The loan of the complaint: 300,000.00 at 6.5 % over 30 years. In single precision
// 139 of its balances are not the previous balance less the principal and the
// principal adds up to 300,000.02; in cents every row and sum is exact.
TEST_F(CommandLineTest, CentsReportsAddUpToTheCent) {
  const Args loan = {"--amount", "300000", "--rate", "6.5", "--years", "30", "--start", "01/26"};
  struct Case {
    const char* kind;
    std::vector<const char*> more;
    const char* principal;  // the CSV columns of the schedule
    const char* balance;
  };
  const Case cases[] = {
      {"plain", {}, "principal", "balance"},
      {"accelerated", {"--extra", "123.45"}, "principal", "balance"},
      {"accelerated",
       {"--period", "03/26-02/30=1000", "--period", "01/31-12/31=0.01"},
       "principal",
       "balance"},
      {"comparison", {"--extra", "99999.99"}, "accelerated_principal", "accelerated_balance"},
  };
  for (const Case& c : cases) {
    for (const bool cents : {false, true}) {
      Args args = {"report", c.kind};
      args.insert(args.end(), loan.begin(), loan.end());
      args.insert(args.end(), c.more.begin(), c.more.end());
      args.push_back("--csv");
      if (!cents) args.push_back("--classic");  // cents is the data's own arithmetic
      const Outcome o = Run(args);
      ASSERT_EQ(o.status, kExitOk) << o.err;
      const auto records = ReadCsv(o.out);
      ASSERT_TRUE(records.has_value());
      const std::vector<std::string>& header = records->front();
      const auto column = [&](const char* name) {
        const auto at = std::find(header.begin(), header.end(), name);
        EXPECT_NE(at, header.end()) << name;
        return static_cast<std::size_t>(at - header.begin());
      };
      const std::size_t principal_column = column(c.principal);
      const std::size_t balance_column = column(c.balance);
      std::int64_t balance = 30'000'000;
      std::int64_t principal_sum = 0;
      int unequal = 0;
      for (std::size_t m = 1; m < records->size(); ++m) {
        const std::int64_t principal = CentsOf((*records)[m][principal_column]);
        const std::int64_t end = CentsOf((*records)[m][balance_column]);
        if (end != balance - principal) ++unequal;
        principal_sum += principal;
        balance = end;
      }
      SCOPED_TRACE(std::string(c.kind) + (cents ? "" : " --classic"));
      if (cents) {
        EXPECT_EQ(unequal, 0);
        EXPECT_EQ(principal_sum, 30'000'000);
        EXPECT_EQ(balance, 0);
      } else if (std::string(c.kind) == "plain") {
        EXPECT_EQ(unequal, 139);
        EXPECT_EQ(principal_sum, 30'000'002);
      }
    }
  }
  // The printed report of the same loan: same layout, the figures in cents.
  Args printed = {"report", "plain"};
  printed.insert(printed.end(), loan.begin(), loan.end());
  const Outcome classic = Run(printed);
  printed.push_back("--cents");
  const Outcome exact = Run(printed);
  ASSERT_EQ(exact.status, kExitOk) << exact.err;
  const std::vector<std::string> a = SplitLines(classic.out);
  const std::vector<std::string> b = SplitLines(exact.out);
  ASSERT_EQ(a.size(), b.size());
  int differing = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    ASSERT_EQ(a[i].size(), b[i].size()) << i;
    if (a[i] != b[i]) ++differing;
  }
  EXPECT_GT(differing, 100);
  EXPECT_NE(exact.out.find("360  12/55        10.24   382,636.71          1,890.67   300,000.00"
                           "         0.00"),
            std::string::npos)
      << exact.out;
}

// The summary and JSON say which arithmetic ran and carry its figures: the largest
// loan keeps its cents, and its regular schedule ends with 291,235.99 (interest
// 8,253.65 and the balance 282,982.34 left).
TEST_F(CommandLineTest, CentsSummaryAndJsonNameTheArithmetic) {
  const Args loan = Report({"summary", "--amount", "9999999.99", "--rate", "35", "--years", "30",
                            "--start", "01/26", "--extra", "100", "--json"});
  Args classic_args = loan;
  classic_args.push_back("--classic");
  const auto classic = JsonOf(Run(classic_args));
  ASSERT_TRUE(classic.has_value());
  EXPECT_EQ((*classic)["arithmetic"].text, "classic");
  EXPECT_EQ((*classic)["amount"].text, "10000000.00");
  // Cents without asking, and the same when asked.
  Args cents_args = loan;
  EXPECT_EQ(Run(cents_args).out, [&] {
    Args asked = loan;
    asked.push_back("--cents");
    return Run(asked).out;
  }());
  const auto cents = JsonOf(Run(cents_args));
  ASSERT_TRUE(cents.has_value());
  EXPECT_EQ((*cents)["arithmetic"].text, "cents");
  EXPECT_EQ((*cents)["amount"].text, "9999999.99");
  EXPECT_EQ((*cents)["rate"].text, "35.000");
  EXPECT_EQ((*cents)["payment"].text, "291676.00");
  EXPECT_EQ((*cents)["regular"]["last_payment"].text, "291235.99");
  EXPECT_EQ((*cents)["accelerated"]["extra"].text, "27400.00");

  Args text = cents_args;
  text.pop_back();  // the summary as text: its first line names the arithmetic
  EXPECT_EQ(Run(text).out.rfind("Loan 9,999,999.99 at 35.000 % for 30 years, first payment "
                                "01/2026 (cents)\n",
                                0),
            0u)
      << Run(text).out;
  classic_args = text;
  classic_args.push_back("--classic");
  EXPECT_EQ(Run(classic_args)
                .out.rfind("Loan 10,000,000.00 at 35.000 % for 30 years, first "
                           "payment 01/2026 (classic)\n",
                           0),
            0u);

  // A table's JSON: the rows' balances follow each other to the cent.
  const auto table =
      JsonOf(Run(Report({"accelerated", "--amount", "300000", "--rate", "6.5", "--years", "30",
                         "--start", "01/26", "--extra", "0.01", "--json", "--cents"})));
  ASSERT_TRUE(table.has_value());
  EXPECT_EQ((*table)["summary"]["arithmetic"].text, "cents");
  std::int64_t balance = 30'000'000;
  std::int64_t principal_sum = 0;
  std::vector<std::int64_t> extras;
  for (const JsonValue& row : (*table)["rows"].items) {
    if (row["kind"].text != "month") continue;
    const std::int64_t principal = CentsOf(row["principal"].text);
    EXPECT_EQ(CentsOf(row["balance"].text), balance - principal) << row["number"].text;
    extras.push_back(CentsOf(row["extra"].text));
    balance -= principal;
    principal_sum += principal;
  }
  // The cent is paid every month but the last, which pays only what is left.
  ASSERT_GT(extras.size(), 300u);
  EXPECT_EQ(std::count(extras.begin(), extras.end() - 1, 1),
            static_cast<std::ptrdiff_t>(extras.size()) - 1);
  EXPECT_LE(extras.back(), 1);
  EXPECT_EQ(balance, 0);
  EXPECT_EQ(principal_sum, 30'000'000);
}

// ---- Limits and refusals --------------------------------------------------------

TEST_F(CommandLineTest, EveryLimitAndMissingValueIsRefusedWithStatusTwo) {
  const Args base = Report({"comparison", "--amount", "100000", "--rate", "10", "--years", "30",
                            "--start", "11/92", "--extra", "100"});
  const auto with = [&](std::initializer_list<const char*> words) {
    Args args = base;
    args.insert(args.end(), words.begin(), words.end());
    return args;
  };
  const auto loan = [](std::initializer_list<const char*> words) {
    Args args = Report({"comparison", "--rate", "10", "--years", "30", "--start", "11/92"});
    args.insert(args.end(), words.begin(), words.end());
    return args;
  };
  const std::vector<Refusal> refusals = {
      {with({"--amount", "0"}), "report: --amount: 0 is outside 1 to 9999999.99"},
      {with({"--amount", "10000000"}), "report: --amount: 10000000 is outside 1 to 9999999.99"},
      {with({"--amount", "0.99"}), "report: --amount: 0.99 is outside 1 to 9999999.99"},
      {with({"--amount", "1.234"}), "report: --amount: at most 2 decimals in '1.234'"},
      {with({"--amount", "-5"}), "report: --amount: -5 is negative: give 1 to 9999999.99"},
      {with({"--amount", "1e5"}), "report: --amount: '1e5' is not a number"},
      {with({"--amount="}), "report: --amount: '' is not a number"},
      {with({"--rate", "0"}), "report: --rate: 0 is outside .001 to 35"},
      {with({"--rate", "0.0009"}), "report: --rate: at most 3 decimals in '0.0009'"},
      {with({"--rate", "35.001"}), "report: --rate: 35.001 is outside .001 to 35"},
      {with({"--years", "0"}), "report: --years: 0 is outside 1 to 30"},
      {with({"--years", "31"}), "report: --years: 31 is outside 1 to 30"},
      {with({"--years", "2.5"}), "report: --years: '2.5' is not a whole number"},
      {with({"--months", "0"}), "report: --months: 0 is outside 1 to 360"},
      {with({"--months", "361"}), "report: --months: 361 is outside 1 to 360"},
      {with({"--months", "12"}), "report: --months: below 12 when --years is given"},
      {with({"--start", "13/92"}), "report: --start: month 13 is outside 01 to 12"},
      {with({"--start", "0/92"}), "report: --start: month 0 is outside 01 to 12"},
      {with({"--start", "1192"}),
       "report: --start: '1192' is not a month MM/YY, MM/YYYY or YYYY-MM"},
      {with({"--by", "week"}), "report: --by: 'week' is not month, year or payment"},
      {with({"--extra", "100000"}), "report: --extra: 100000 is outside 0 to 99999.99"},
      {with({"--extra", "1.005"}), "report: --extra: at most 2 decimals in '1.005'"},
      {with({"--loan", "100"}), "report: --loan: 100 is outside 0 to 99"},
      {with({"--loan", "3"}), "report: --loan 3: LOAN03.DAT is not in the current directory"},
      {with({"--csv=yes"}), "report: --csv takes no value"},
      {with({"--cents=yes"}), "report: --cents takes no value"},
      {with({"--json=yes"}), "report: --json takes no value"},
      {with({"--csv", "--json"}), "report: --csv and --json cannot be combined"},
      {with({"--cents", "--classic"}), "report: --cents and --classic cannot be combined"},
      {with({"--classic=yes"}), "report: --classic takes no value"},
      {with({"--help=yes"}), "report: --help takes no value"},
      {with({"--version=1"}), "report: --version takes no value"},
      {Report({"summary", "--amount", "5000", "--rate", "10", "--years", "3", "--csv"}),
       "report: --csv: the summary has no CSV; use --json"},
      {Report({"summary", "--amount", "5000", "--rate", "10", "--years", "3", "--period",
               "01/93-02/93=5"}),
       "report: --start is required with extra payment periods"},
      {Report({"summary", "--amount", "5000", "--rate", "40", "--years", "3"}),
       "report: --rate: 40 is outside .001 to 35"},
      {with({"--amount"}), "report: --amount needs a value"},
      {with({"--amout", "5"}), "report: unrecognized option '--amout' (see 'morvale --help')"},
      {with({"-x"}), "report: unrecognized option '-x' (see 'morvale --help')"},
      {with({"plain"}), "report: unexpected argument 'plain'"},
      {Report({"table"}),
       "report: unknown table 'table': summary, comparison, accelerated or plain (see 'morvale "
       "--help')"},
      {Report({"--amount", "5"}),
       "report: KIND is missing: summary, comparison, accelerated or plain"},
      {Args{"--frobnicate"}, "unrecognized option '--frobnicate' (see 'morvale --help')"},
      // The user's words are quoted with their control characters made visible.
      {with({"--amount", "1\n2"}), "report: --amount: '1\\x0a2' is not a number"},
      {Report({"\x1b[2J"}),
       "report: unknown table '\\x1b[2J': summary, comparison, accelerated or plain (see 'morvale "
       "--help')"},
      // Values that must be given, in the order of the loan entry screen's checks.
      {Report({"comparison", "--rate", "10"}), "report: --amount is required"},
      {Report({"comparison", "--amount", "5000"}), "report: --rate is required"},
      {Report({"comparison", "--amount", "5000", "--rate", "10"}),
       "report: --years or --months is required"},
      {Report({"plain", "--amount", "5000", "--rate", "10", "--years", "3"}),
       "report: --start is required unless --by payment"},
      // The missing-extra rule, and extras where they do not belong.
      {Report(
           {"comparison", "--amount", "5000", "--rate", "10", "--years", "3", "--start", "01/93"}),
       "report: the comparison table needs --extra, --period or a --loan file with extra "
       "payment periods"},
      {Report(
           {"accelerated", "--amount", "5000", "--rate", "10", "--years", "3", "--by", "payment"}),
       "report: the accelerated table needs --extra, --period or a --loan file with extra "
       "payment periods"},
      {with({"--extra", "0"}), "report: --extra: the comparison table needs an extra above 0"},
      {Report({"accelerated", "--loan", "12"}),
       "report: the accelerated table needs --extra, --period or a --loan file with extra "
       "payment periods"},
      {Report({"plain", "--amount", "5000", "--rate", "10", "--years", "3", "--by", "payment",
               "--extra", "5"}),
       "report: --extra and --period do not apply to the plain table"},
      {with({"--period", "01/93-02/93=5"}), "report: --extra and --period cannot be combined"},
      {Report({"comparison", "--amount", "5000", "--rate", "10", "--years", "3", "--by", "payment",
               "--period", "01/93-02/93=5"}),
       "report: --start is required with extra payment periods"},
      // Period checks as on the extra payment screen.
      {loan({"--amount", "90000", "--period", "12/92-01/93=90000.01"}),
       "report: --period 12/92-01/93=90000.01: amount above the loan amount 90000.00"},
      {loan({"--amount", "90000", "--period", "10/92-03/93=25"}),
       "report: --period 10/92-03/93=25: not within the loan's start date 11/92 and end date "
       "11/22"},
      {loan({"--amount", "90000", "--period", "11/92-12/22=25"}),
       "report: --period 11/92-12/22=25: not within the loan's start date 11/92 and end date "
       "11/22"},
      {loan({"--amount", "90000", "--period", "03/93-02/93=25"}),
       "report: --period 03/93-02/93=25: from date after to date"},
      {loan({"--amount", "90000", "--period", "03/93-04/93=0"}),
       "report: --period 03/93-04/93=0: amount must be above 0"},
      {loan({"--amount", "90000", "--period", "04/93-05/93=10", "--period", "12/92-04/93=25"}),
       "report: --period 04/93-05/93=10: overlaps --period 12/92-04/93=25"},
      {loan({"--amount", "90000", "--period", "12/92=25"}),
       "report: --period: '12/92=25' is not FROM-TO=AMOUNT (for example 03/26-12/27=100)"},
      {loan({"--amount", "90000", "--period", "12/92-1/9=25"}),
       "report: --period: '1/9' is not a month MM/YY, MM/YYYY or YYYY-MM"},
      {loan({"--amount", "90000", "--period", "12/92-04/93=100000"}),
       "report: --period: 100000 is outside 0 to 99999.99"},
      // A term cut short by an option puts the file's periods outside the loan.
      {Report({"comparison", "--loan", "7", "--years", "5"}),
       "report: LOAN07.DAT period 01/01-12/04=100.00: not within the loan's start date 11/92 "
       "and end date 11/97"},
  };
  ExpectRefused(refusals, files_);
}

// ---- Spellings of numbers and months ---------------------------------------------

struct Spelling {
  Args spelled;
  Args plain;           // what the spelling must list exactly as
  const char* warning;  // the one line on stderr after "morvale: ", or ""
};

TEST_F(CommandLineTest, EverySpellingListsWhatItsPlainFormLists) {
  const auto loan = [](std::initializer_list<const char*> words) {
    Args args = Report({"accelerated", "--amount", "200000", "--rate", "6.5", "--years", "30",
                        "--start", "01/26"});
    args.insert(args.end(), words.begin(), words.end());
    return args;
  };
  const auto span = [](std::initializer_list<const char*> words) {
    Args args = Report({"accelerated", "--amount", "200000", "--rate", "6.5", "--years", "30",
                        "--start", "01/55"});
    args.insert(args.end(), words.begin(), words.end());
    return args;
  };
  const std::vector<Spelling> spellings = {
      // Amounts: thousands separators in groups of three, a leading "$".
      {loan({"--amount", "$200,000", "--extra", "100"}),
       loan({"--amount", "200000", "--extra", "100"}), ""},
      {loan({"--amount=1,234,567.89", "--extra", "100"}),
       loan({"--amount", "1234567.89", "--extra", "100"}), ""},
      {loan({"--amount", "$1,000", "--extra", "$1,000.50"}),
       loan({"--amount", "1000", "--extra", "1000.50"}), ""},
      {loan({"--extra", "$25"}), loan({"--extra", "25"}), ""},
      // The rate with a "%".
      {loan({"--rate", "6.5%", "--extra", "100"}), loan({"--rate", "6.5", "--extra", "100"}), ""},
      // Start months: MM/YY, M/YY, MM/YYYY, YYYY-MM.
      {loan({"--start", "2026-01", "--extra", "100"}), loan({"--extra", "100"}), ""},
      {loan({"--start", "01/2026", "--extra", "100"}), loan({"--extra", "100"}), ""},
      {loan({"--start", "1/26", "--extra", "100"}), loan({"--extra", "100"}), ""},
      {loan({"--start=1965-11", "--extra", "100"}), loan({"--start", "11/65", "--extra", "100"}),
       ""},
      // Periods in every month form, amounts with "$" and separators, and "end", the month
      // after the last payment (01/56 for 360 payments from 01/26).
      {loan({"--period", "2026-03-2027-12=100"}), loan({"--period", "03/26-12/27=100"}), ""},
      {loan({"--period", "03/2026-12/2027=$1,000"}), loan({"--period", "03/26-12/27=1000"}), ""},
      {loan({"--period", "03/26-end=100"}), loan({"--period", "03/26-01/56=100"}), ""},
      {loan({"--period", "2026-03-end=100"}), loan({"--period", "03/26-01/56=100"}), ""},
      // A two-digit year in a period lies within the loan: from 01/55 (2055) to 01/85 the
      // 65 of 12/65 is 2065, not 1965.
      {span({"--period", "01/60-12/65=100"}), span({"--period", "01/2060-12/2065=100"}), ""},
      {span({"--period", "12/84-end=100"}), span({"--period", "2084-12-2085-01=100"}), ""},
      // Overrides of a loan file take the same spellings.
      {Report({"accelerated", "--loan", "7", "--start", "1992-11"}),
       Report({"accelerated", "--loan", "7", "--start", "11/92"}), ""},
      {Report({"accelerated", "--loan", "7", "--period", "1993-01-end=$50"}),
       Report({"accelerated", "--loan", "7", "--period", "01/93-11/22=50"}), ""},
      // A rate below 0.1 is listed as given, with a word on how 6.5 % is written.
      {loan({"--rate", "0.065", "--extra", "100"}), loan({"--rate", ".065", "--extra", "100"}),
       "report: --rate: 0.065 is taken as 0.065 %; for 6.5 % write --rate 6.5"},
      {loan({"--rate", "0.05%", "--extra", "100"}), loan({"--rate", ".05", "--extra", "100"}),
       "report: --rate: 0.05% is taken as 0.05 %; for 5 % write --rate 5"},
  };
  for (const Spelling& c : spellings) {
    const Outcome spelled = Run(c.spelled);
    const Outcome plain = Run(c.plain);
    const std::string name = ::testing::PrintToString(c.spelled);
    EXPECT_EQ(spelled.status, kExitOk) << name << spelled.err;
    EXPECT_EQ(spelled.err, *c.warning ? std::string("morvale: ") + c.warning + "\n" : "") << name;
    EXPECT_NE(spelled.out, "") << name;
    EXPECT_EQ(spelled.out, plain.out) << name;
  }
}

TEST_F(CommandLineTest, MisreadableValuesAreRefusedWithAHint) {
  const auto with = [](std::initializer_list<const char*> words) {
    Args args = Report(
        {"comparison", "--amount", "100000", "--rate", "10", "--years", "30", "--start", "11/92"});
    args.insert(args.end(), words.begin(), words.end());
    return args;
  };
  const auto span = [](std::initializer_list<const char*> words) {
    Args args = Report(
        {"accelerated", "--amount", "200000", "--rate", "6.5", "--years", "5", "--start", "01/55"});
    args.insert(args.end(), words.begin(), words.end());
    return args;
  };
  const char* const kGroups =
      " is not a number: a comma only separates thousands, in groups of three before the "
      "point (1,234,567.89)";
  const std::vector<Refusal> refusals = {
      // A decimal comma is never read as a thousands separator.
      {with({"--rate", "3,5", "--extra", "100"}),
       "report: --rate: 3,5: use a point for decimals: 3.5"},
      {with({"--rate", "6,5", "--extra", "100"}),
       "report: --rate: 6,5: use a point for decimals: 6.5"},
      {with({"--amount", "1,5", "--extra", "100"}),
       "report: --amount: 1,5: use a point for decimals: 1.5"},
      {with({"--extra", "2,5"}), "report: --extra: 2,5: use a point for decimals: 2.5"},
      {with({"--extra", "$2,50"}), "report: --extra: $2,50: use a point for decimals: 2.50"},
      {with({"--period", "01/93-02/93=1,2,3"}), std::string("report: --period: '1,2,3'") + kGroups},
      {with({"--amount", "1,00,000", "--extra", "100"}),
       std::string("report: --amount: '1,00,000'") + kGroups},
      {with({"--amount", "1,000.5,0", "--extra", "100"}),
       std::string("report: --amount: '1,000.5,0'") + kGroups},
      {with({"--amount", ",500", "--extra", "100"}),
       "report: --amount: ,500: use a point for decimals: .500"},
      {with({"--rate", "6,500", "--extra", "100"}),
       "report: --rate: 6,500 is outside .001 to 35; use a point for decimals: 6.500"},
      // Negative numbers are negative, not "not a number".
      {with({"--extra", "-5"}), "report: --extra: -5 is negative: give 0 to 99999.99"},
      {with({"--amount", "-$5", "--extra", "100"}),
       "report: --amount: -$5 is negative: give 1 to 9999999.99"},
      {with({"--amount", "$-5", "--extra", "100"}),
       "report: --amount: $-5 is negative: give 1 to 9999999.99"},
      {with({"--rate", "-6.5", "--extra", "100"}),
       "report: --rate: -6.5 is negative: give .001 to 35"},
      {with({"--years", "-5", "--extra", "100"}), "report: --years: -5 is negative: give 1 to 30"},
      {with({"--period", "01/93-02/93=-5"}),
       "report: --period: -5 is negative: give 0 to 99999.99"},
      // Each mark only where it belongs.
      {with({"--amount", "5%", "--extra", "100"}), "report: --amount: '5%' is not a number"},
      {with({"--rate", "$5", "--extra", "100"}), "report: --rate: '$5' is not a number"},
      {with({"--rate", "5%%", "--extra", "100"}), "report: --rate: '5%%' is not a number"},
      {with({"--amount", "$", "--extra", "100"}), "report: --amount: '$' is not a number"},
      {with({"--amount", ",", "--extra", "100"}), "report: --amount: ',' is not a number"},
      {with({"--amount", ".", "--extra", "100"}), "report: --amount: '.' is not a number"},
      {with({"--amount", "+5", "--extra", "100"}), "report: --amount: '+5' is not a number"},
      // Months.
      {with({"--start", "2026-13", "--extra", "100"}),
       "report: --start: month 13 is outside 01 to 12"},
      {with({"--start", "2070-01", "--extra", "100"}),
       "report: --start: year 2070 is outside 1965 to 2064"},
      {with({"--start", "01/1964", "--extra", "100"}),
       "report: --start: year 1964 is outside 1965 to 2064"},
      {with({"--start", "11/992", "--extra", "100"}),
       "report: --start: '11/992' is not a month MM/YY, MM/YYYY or YYYY-MM"},
      {with({"--start", "92-11", "--extra", "100"}),
       "report: --start: '92-11' is not a month MM/YY, MM/YYYY or YYYY-MM"},
      {with({"--period", "end-12/92=5"}),
       "report: --period: 'end' is not a month MM/YY, MM/YYYY or YYYY-MM"},
      {with({"--period", "11/92-2022-13=5"}), "report: --period: month 13 is outside 01 to 12"},
      // Outside the loan's span a two-digit year still names the nearest century.
      {span({"--period", "01/70-12/70=100"}),
       "report: --period 01/70-12/70=100: not within the loan's start date 01/55 and end date "
       "01/60"},
      {span({"--period", "01/1955-12/1955=100"}),
       "report: --period 01/1955-12/1955=100: not within the loan's start date 01/55 and end "
       "date 01/60"},
  };
  ExpectRefused(refusals, files_);
}

// A lump is one extra payment in one month: a period of that month, checked as every
// period is (not above the loan, within it, no overlap), its amount not held to the
// monthly extra's 99999.99.
TEST_F(CommandLineTest, LumpIsAOneMonthPeriod) {
  const Args loan = {"--amount", "200000", "--rate", "7", "--years", "15", "--start", "03/24"};
  const auto job = [&](const Args& extras) {
    Args args{"report", "comparison"};
    args.insert(args.end(), loan.begin(), loan.end());
    args.insert(args.end(), extras.begin(), extras.end());
    return Job(args).request;
  };
  EXPECT_EQ(job({"--lump", "06/25=2500"}).periods, job({"--period", "06/25-06/25=2500"}).periods);
  const TableRequest big = job({"--lump=06/25=150,000.50", "--period", "01/26-12/26=100"});
  EXPECT_TRUE(big.variable_schedule);
  EXPECT_EQ(big.periods,
            (ExtraPeriods{{202506, 202506, 150000.5f, 15000050}, {202601, 202612, 100.0f, 10000}}));

  const auto refused = [&](const Args& extras, const std::string& message) {
    Args args{"report", "summary"};
    args.insert(args.end(), loan.begin(), loan.end());
    args.insert(args.end(), extras.begin(), extras.end());
    const Outcome o = Run(args);
    EXPECT_EQ(o.status, kExitUsage) << message;
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "morvale: report: " + message + "\n");
  };
  refused({"--lump", "06/25=200000.01"},
          "--lump 06/25=200000.01: amount above the loan amount 200000.00");
  refused({"--lump", "02/24=5"},
          "--lump 02/24=5: not within the loan's start date 03/24 and end date 03/39");
  refused({"--lump", "06/25=5", "--period", "01/25-12/25=10"},
          "--lump 06/25=5: overlaps --period 01/25-12/25=10");
  refused({"--lump", "06/25=5", "--extra", "10"}, "--extra and --lump cannot be combined");
  refused({"--lump", "06/25"}, "--lump: '06/25' is not MONTH=AMOUNT (for example 06/25=2500)");
  // Its month and amount take every spelling.
  EXPECT_EQ(job({"--lump", "2025-06=$2,500"}).periods, job({"--lump", "06/25=2500"}).periods);
  refused({"--lump", "06/25=0"}, "--lump 06/25=0: amount must be above 0");
  refused({"--lump", "06/25=10000000"}, "--lump: 10000000 is outside 0 to 9999999.99");
  const Outcome plain = Run(Report({"plain", "--amount", "5000", "--rate", "10", "--years", "3",
                                    "--start", "01/25", "--lump", "02/25=5"}));
  EXPECT_EQ(plain.status, kExitUsage);
  EXPECT_EQ(plain.err, "morvale: report: --lump does not apply to the plain table\n");
}

TEST_F(CommandLineTest, UnreadableLoanFileAndTooManyPeriodsAreRefused) {
  files_.FailNext(kPermissionDenied);
  Outcome o = Run(Report({"accelerated", "--loan", "7"}));
  EXPECT_EQ(o.status, kExitUsage);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err, "morvale: report: --loan 7: LOAN07.DAT: Permission denied\n");

  // One period more than the list holds is refused before any period is checked.
  Args args = Report(
      {"accelerated", "--amount", "90000", "--rate", "10", "--years", "30", "--start", "11/92"});
  for (int i = 0; i <= 361; ++i) args.insert(args.end(), {"--period", "12/92-12/92=5"});
  o = Run(args);
  EXPECT_EQ(o.status, kExitUsage);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err, "morvale: report: --period: at most 361 periods\n");
}

// A refused value of the file is named with its limit, not taken for a missing one.
TEST_F(CommandLineTest, RefusedValuesOfTheLoanFileAreNamedWithTheirLimits) {
  const auto file = [](std::string amount, std::string rate, std::string start) {
    return "\"" + amount + "\",\"" + rate + "\",\"30\",\"" + start +
           "\",\"HOUSE\",\"1\",\"   \"\r\n" + "\"199301199312\",\"    25.00\"\r\n";
  };
  struct Case {
    std::string bytes;
    std::string message;
  } const cases[] = {
      {file("-100,000.00", "10.500", "199211"),
       "LOAN07.DAT: amount '-100,000.00' is outside 1 to 9999999.99"},
      {file("nan", "10.500", "199211"), "LOAN07.DAT: amount 'nan' is not a number"},
      {file("  100,000.00", "1000", "199211"), "LOAN07.DAT: rate '1000' is outside .001 to 35"},
      {file("  100,000.00", "10.500", "199213"),
       "LOAN07.DAT: start month '13' is outside 01 to 12"},
      // Not another century's loan: 2100 and 1964 were read as 2000 and 2064.
      {file("  100,000.00", "10.500", "210001"),
       "LOAN07.DAT: start year 2100 is outside 1965 to 2064"},
      {file("  100,000.00", "10.500", "196412"),
       "LOAN07.DAT: start year 1964 is outside 1965 to 2064"},
      {"\"  100,000.00\",\"10.500\"\r\n", "LOAN07.DAT: the loan line has 2 of its 7 texts"},
      // Read as C text this amount was 1.00.
      {file(std::string("  1\0\0,\0"
                        "00.00",
                        12),
            "10.500", "199211"),
       "LOAN07.DAT: the loan line holds a NUL byte"},
      {file("  100,000.00", std::string("10\0.5", 5), "199211"),
       "LOAN07.DAT: the loan line holds a NUL byte"},
      {file("  100,000.00", "10.500",
            std::string("1992\0"
                        "1",
                        6)),
       "LOAN07.DAT: the loan line holds a NUL byte"},
  };
  for (const Case& c : cases) {
    files_.files()["LOAN07.DAT"] = c.bytes;
    const Outcome o = Run(Report({"accelerated", "--loan", "7"}));
    EXPECT_EQ(o.status, kExitUsage) << c.bytes;
    EXPECT_EQ(o.out, "") << c.bytes;
    EXPECT_EQ(o.err, "morvale: report: --loan 7: " + c.message + "\n") << c.bytes;
  }
}

// Each period line that is dropped is named on standard error; the table is listed
// from the rest.
TEST_F(CommandLineTest, DroppedLinesOfTheLoanFileAreNamed) {
  std::string bytes = ReadBytes(SourcePath("LOAN07.DAT"));
  bytes += "\"199213199303\",\"    25.00\"\r\n\"199301199303\",\"200,000.00\"\r\n";
  bytes += "\"199301199303\",\"1e400\"\r\n";
  bytes += "\"199301199303\",\"    1" + std::string(1, '\0') + "00.00\"\r\n";
  files_.files()["LOAN07.DAT"] = bytes;
  const Outcome o = Run(Report({"accelerated", "--loan", "7"}));
  EXPECT_EQ(o.status, kExitOk) << o.err;
  EXPECT_EQ(o.err,
            "morvale: report: LOAN07.DAT line 5 not read: month 13 is outside 01 to 12\n"
            "morvale: report: LOAN07.DAT line 6 not read: amount '200,000.00' is wider than its 9 "
            "characters\n"
            "morvale: report: LOAN07.DAT line 7 not read: amount '1e400' is not a number\n"
            "morvale: report: LOAN07.DAT line 8 not read: the line holds a NUL byte\n");
  files_.files()["LOAN07.DAT"] = ReadBytes(SourcePath("LOAN07.DAT"));
  const Outcome whole = Run(Report({"accelerated", "--loan", "7"}));
  EXPECT_EQ(whole.err, "");
  EXPECT_EQ(o.out, whole.out);
}

// A directory or a FIFO under the loan file's name is said to be one; the FIFO is
// never waited on.
TEST(CommandLineOnDiskTest, ALoanFileThatIsNoFileIsNamedAsWhatItIs) {
  testing_support::ScratchDir dir;
  std::filesystem::create_directory(dir.path() / "LOAN07.DAT");
  ASSERT_EQ(::mkfifo(dir.File("LOAN08.DAT").c_str(), 0600), 0);
  DiskFileStore files(dir.path().string());
  struct Case {
    const char* number;
    std::string message;
  } const cases[] = {
      {"7", "morvale: report: --loan 7: LOAN07.DAT: Is a directory\n"},
      {"8", "morvale: report: --loan 8: LOAN08.DAT: Is a FIFO (named pipe), not a regular file\n"},
  };
  for (const Case& c : cases) {
    const char* argv[] = {"morvale", "report", "accelerated", "--loan", c.number};
    std::ostringstream out, err;
    EXPECT_EQ(RunCommandLine(5, argv, files, out, err), kExitUsage) << c.number;
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), c.message);
  }
}

TEST_F(CommandLineTest, ValuesAtTheirLimitsAreAccepted) {
  // The lowest rate is listed, with the warning every rate below 0.1 gets.
  const Outcome lowest =
      Run(Report({"plain", "--amount", "1", "--rate", ".001", "--months", "1", "--by", "payment"}));
  EXPECT_EQ(lowest.status, kExitOk);
  EXPECT_NE(lowest.out, "");
  EXPECT_EQ(lowest.err,
            "morvale: report: --rate: .001 is taken as 0.001 %; for 0.1 % write --rate 0.1\n");
  const std::vector<Args> accepted = {
      Report({"plain", "--amount", "9999999.99", "--rate", "35", "--years", "30", "--months", "11",
              "--start", "12/99"}),
      Report({"plain", "--amount", "5000", "--rate", "10", "--months", "360", "--start", "01/00"}),
      Report({"comparison", "--amount", "200000", "--rate", "10", "--years", "1", "--start",
              "01/64", "--extra", "99999.99", "--by", "payment"}),
      // Periods may reach the month after the last payment and lie end to end.
      Report({"accelerated", "--amount", "90000", "--rate", "10", "--years", "30", "--start",
              "11/92", "--period", "11/92-12/92=90000", "--period", "01/93-11/22=1"}),
      // Options may come before the table, and "--" ends them.
      Report({"--amount=5000", "--rate=12", "--months=10", "--by=payment", "--", "plain"}),
  };
  for (const Args& args : accepted) {
    const Outcome o = Run(args);
    EXPECT_EQ(o.status, kExitOk) << ::testing::PrintToString(args) << o.err;
    EXPECT_EQ(o.err, "");
    EXPECT_NE(o.out, "");
  }
}

TEST_F(CommandLineTest, FailedOutputIsStatusOne) {
  const auto loan = [](const char* kind, std::initializer_list<const char*> format) {
    Args args =
        Report({kind, "--amount", "5000", "--rate", "12", "--months", "10", "--by", "payment"});
    args.insert(args.end(), format.begin(), format.end());
    return args;
  };
  for (const Args& args : {loan("plain", {}), loan("plain", {"--csv"}), loan("plain", {"--json"}),
                           loan("summary", {}), loan("summary", {"--json"})}) {
    std::vector<const char*> argv{"morvale"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    out.setstate(std::ios::badbit);
    EXPECT_EQ(RunCommandLine(static_cast<int>(argv.size()), argv.data(), files_, out, err),
              kExitOutputFailed);
    EXPECT_EQ(err.str(), "morvale: report: the output could not be written\n");
  }
  // Every command tells its own name.
  const Args terms = {"--amount", "100000", "--rate", "10", "--years", "30", "--start", "11/92"};
  const auto with = [&](std::initializer_list<const char*> first, Args more) {
    Args args(first.begin(), first.end());
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  const struct {
    Args args;
    std::string err;
  } cases[] = {
      {with({"plan", "--payments", "300"}, terms),
       "morvale: plan: the output could not be written\n"},
      {with({"plan", "--payments", "300", "--json"}, terms),
       "morvale: plan: the output could not be written\n"},
      {with({"compare", "--scenario", "--extra 50", "--scenario", "--extra 100"}, terms),
       "morvale: compare: the output could not be written\n"},
      {with({"compare", "--csv", "--scenario", "--extra 50", "--scenario", "--extra 100"}, terms),
       "morvale: compare: the output could not be written\n"},
      {with({"plan", "--payments", "300", "--csv"}, terms),
       "morvale: plan: the output could not be written\n"},
      {{"loans"}, "morvale: loans: the output could not be written\n"},
      {{"loans", "--json"}, "morvale: loans: the output could not be written\n"},
      {with({"chart", "--extra", "100"}, terms),
       "morvale: chart: the output could not be written\n"},
      // The help and the version say so like every other answer.
      {{"--help"}, "morvale: the output could not be written\n"},
      {{"--version"}, "morvale: the output could not be written\n"},
      {{"help"}, "morvale: help: the output could not be written\n"},
      {{"help", "plan"}, "morvale: help: the output could not be written\n"},
      {{"report", "--help"}, "morvale: report: the output could not be written\n"},
      {{"chart", "--version"}, "morvale: chart: the output could not be written\n"},
      {{"plan", "--help"}, "morvale: plan: the output could not be written\n"},
      {{"compare", "--version"}, "morvale: compare: the output could not be written\n"},
      {{"batch", "--help"}, "morvale: batch: the output could not be written\n"},
  };
  for (const auto& c : cases) {
    std::vector<const char*> argv{"morvale"};
    for (const std::string& a : c.args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    out.setstate(std::ios::badbit);
    EXPECT_EQ(RunCommandLine(static_cast<int>(argv.size()), argv.data(), files_, out, err),
              kExitOutputFailed)
        << ::testing::PrintToString(c.args);
    EXPECT_EQ(err.str(), c.err) << ::testing::PrintToString(c.args);
  }
}

}  // namespace
}  // namespace morvale

namespace morvale {
namespace {

// --classic names the arithmetic of a table printed without it, --cents that of the
// data: the CSV of the same table.
TEST(ReportArithmetic, EachFaceDefaultSpelledOut) {
  MemoryFileStore files;
  const std::vector<std::string> loan = {"report",  "comparison", "--amount", "100000",
                                         "--rate",  "10",         "--years",  "30",
                                         "--start", "11/92",      "--extra",  "100"};
  for (const bool csv : {false, true}) {
    const std::vector<std::string> args = csv ? testing::Join(loan, {"--csv"}) : loan;
    const auto plain = testing::RunMorvale(args, files);
    const auto classic = testing::RunMorvale(testing::Join(args, {"--classic"}), files);
    const auto cents = testing::RunMorvale(testing::Join(args, {"--cents"}), files);
    ASSERT_EQ(classic.status, 0) << classic.err;
    ASSERT_EQ(cents.status, 0) << cents.err;
    EXPECT_EQ(plain.out, csv ? cents.out : classic.out) << (csv ? "csv" : "printed");
    EXPECT_NE(cents.out, classic.out);
  }
  const auto both = testing::RunMorvale(testing::Join(loan, {"--cents", "--classic"}), files);
  EXPECT_EQ(both.status, 2);
  EXPECT_EQ(both.err, "morvale: report: --cents and --classic cannot be combined\n");
}

// The manual page goes with the program: its version and every option of --help.
TEST(ManualPage, MatchesTheProgram) {
  // The page as the build makes it from doc/morvale.1.in.
  const char* src = std::getenv("MORVALE_SOURCE_DIR");
  const char* build = std::getenv("MORVALE_BUILD_DIR");
  const std::string page = ReadBytes(std::string(build ? build : "..") + "/doc/morvale.1");
  ASSERT_FALSE(page.empty());
  const std::string version = std::string("morvale ") + MORVALE_VERSION;
  EXPECT_NE(page.find(".TH MORVALE 1 "), std::string::npos);
  EXPECT_NE(page.find("\"" + version + "\""), std::string::npos) << version;
  for (const char* option :
       {"amount",  "rate",          "years",  "months", "start",          "by",
        "extra",   "period",        "loan",   "csv",    "json",           "pdf",
        "paper",   "svg",           "png",    "size",   "cents",          "help",
        "version", "rate\\-change", "recast", "every",  "half\\-payment", "quarter\\-payment"}) {
    EXPECT_NE(page.find(std::string("\\-\\-") + option), std::string::npos) << option;
  }
  // Its limits are the entry limits.
  for (const EntryLimit& limit :
       {kLoanAmountLimit, kRateLimit, kYearsLimit, kMonthsLimit, kExtraLimit, kLoanNumberLimit}) {
    EXPECT_NE(page.find(LimitText(limit)), std::string::npos) << LimitText(limit);
  }
  // The export's names, in the manual page and in the README.
  const std::string readme = ReadBytes(std::string(src ? src : ".") + "/README.md");
  ASSERT_FALSE(readme.empty());
  std::vector<std::string> names = CsvHeader(TableKind::PlainTable, DisplayBy::ByMonth);
  for (const std::string& name : CsvHeader(TableKind::PlainTable, DisplayBy::ByYear)) {
    names.push_back(name);
  }
  for (const char* name :
       {"regular_", "accelerated_", "summary", "arithmetic", "term_months", "last_date",
        "last_payment", "months_saved", "interest_saved", "saved_per_extra"}) {
    names.push_back(name);
  }
  for (const std::string& name : names) {
    EXPECT_NE(page.find(name), std::string::npos) << name;
    EXPECT_NE(readme.find(name), std::string::npos) << name;
  }
  for (const char* word : {"MORVALE_PRINTER", "NO_COLOR", "MORVAL.DOC", "EXIT STATUS", "KEYS"}) {
    EXPECT_NE(page.find(word), std::string::npos) << word;
  }
}

}  // namespace
}  // namespace morvale
