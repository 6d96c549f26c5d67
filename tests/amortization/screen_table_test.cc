/*
 * Runs loan tables against a virtual terminal and checks what the user sees, what reaches the
 * printer and which reply comes back. A test types its keys in advance, calls ProduceTable through
 * the fixture's Run, then reads screen rows, recorded printer lines or the error codes kept by the
 * handler. When the keys run out while the table waits, Run gives nullopt and the screen stays as
 * it was at that moment, which is how prompts in the middle of a table are examined. Printer and
 * error handler live as long as the test and keep their records across runs, so a test that
 * compares reports replaces the printer between them.
 */
#include "listing/screen_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "amortization/computation_count.h"
#include "console/clock.h"
#include "console/console.h"
#include "support/console_fixture.h"
#include "support/loan_request.h"
#include "support/recording_printer.h"
#include "support/virtual_terminal.h"

namespace morvale {
namespace {

// Answers every failure the same way and keeps what it was told.
class ScriptedErrors : public ErrorHandler {
 public:
  // By default a failure is abandoned; a test that needs the failed operation repeated passes
  // kRetry.
  explicit ScriptedErrors(Outcome outcome = Outcome::kAbandon) : outcome_(outcome) {}
  Outcome Handle(ErrorCode code, ErrorPlace place) override {
    // The failure is recorded before the answer is given, so under kRetry every failed attempt
    // leaves its own entry.
    codes.push_back(code);
    places.push_back(place);
    return outcome_;
  }
  std::vector<ErrorCode> codes;
  std::vector<ErrorPlace> places;

 private:
  Outcome outcome_;
};

TableRequest Loan(TableKind kind, DisplayBy by, float amount, float annual_rate, int years,
                  int months, float extra) {
  // The term is the sum in months, but the years are also passed on their own because the header
  // shows the term as entered: 1 year and 6 months reads "1 Yrs  6 Mths", while 0 years and 18
  // months reads "18 Months".
  return testing::LoanRequest(amount, annual_rate, months + 12 * years)
      .Extra(extra)
      .Kind(kind)
      .By(by)
      .Years(years);
}

// 100,000 at 10 % over 30 years with 100 extra: the 360-month comparison.
TableRequest LongLoan(DisplayBy by = DisplayBy::ByPaymentNumber) {
  return Loan(TableKind::ComparisonTable, by, 100000.0f, 10.0f, 30, 0, 100.0f);
}

TableRequest ShortLoan(TableKind kind, DisplayBy by) {
  // Ten months make a table that ends on its first screen, so a single key answers the
  // end-of-table prompt. The plain table gets no extra.
  return Loan(kind, by, 5000.0f, 12.0f, 0, 10, kind == TableKind::PlainTable ? 0.0f : 100.0f);
}

// Joins the console of the base fixture with a recording printer and a scripted error handler,
// both new for each test.
class ProduceTableTest : public ConsoleFixture {
 protected:
  // Runs the request with the keys; the reply, or nullopt when the script ran out
  // while the table waited (the screen then shows that moment).
  std::optional<TableReply> Run(const TableRequest& rq, std::string_view keys) {
    // All keys are queued before the table starts, so the script must hold one for every prompt on
    // the way to the reply.
    vt_.Type(keys);
    try {
      return ProduceTable(rq, console_, printer_, errors_);
    } catch (const ScriptExhausted&) {
      // Running out of keys is an expected result and not a failure: tests use it to stop at a
      // chosen prompt and look at the screen.
      return std::nullopt;
    }
  }
  // Rows count from 1: the title is row 1, the list fills rows 7 to 24, and the prompts appear on
  // row 25.
  std::string Row(int row) { return console_.screen().RowText(row); }

  RecordingPrinter printer_;
  ScriptedErrors errors_;
};

// Screen rows are compared at their full 80 columns, so text left over to the right of the
// expected words makes a test fail. A longer string would be cut at 80.
std::string Pad(std::string s) {
  s.resize(80, ' ');
  return s;
}

TEST_F(ProduceTableTest, ComparisonHeaderAndFirstScreen) {
  EXPECT_FALSE(Run(LongLoan(), "").has_value());
  EXPECT_EQ(Row(1), Pad("                        Accelerated Loan Comparison"));
  EXPECT_EQ(Row(2),
            Pad("    Loan Amount     100,000.00         Interest Rate 10.000  Term 30 Years"));
  EXPECT_EQ(Row(3), Pad("    Monthly Payment     877.57          100.00 Extra Per Month"));
  EXPECT_EQ(Row(4), Pad(""));
  EXPECT_EQ(Row(5),
            "       **** Regular Amortization ****          *** Accelerated Amortization ****");
  EXPECT_EQ(Row(6),
            "Pmt #  Interest  Principal    End Bal Xtra Pmt   Interest  Principal     End Bal");
  EXPECT_EQ(Row(7),
            "  1      833.33      44.24  99,955.76   100.00     833.33     144.24   99,855.76");
  EXPECT_EQ(Row(24).substr(0, 5), " 18  ");
  EXPECT_EQ(Row(25), Pad(std::string(kScreenFullPrompt)));
}

// A table on the screen computes the schedules it lists, once, and nothing for faces it
// does not show.
TEST_F(ProduceTableTest, ComputesTheSchedulesItListsOnce) {
  struct Case {
    TableKind kind;
    std::int64_t schedules;
  } cases[] = {{TableKind::ComparisonTable, 2},
               {TableKind::AcceleratedTable, 1},
               {TableKind::PlainTable, 1}};
  for (const Case& c : cases) {
    // The counters run on through the whole process, so only the difference between two readings
    // tells what this table cost.
    const ComputationCount before = ComputationsSoFar();
    EXPECT_FALSE(Run(Loan(c.kind, DisplayBy::ByMonth, 100000.0f, 10.0f, 30, 0,
                          c.kind == TableKind::PlainTable ? 0.0f : 100.0f),
                     "")
                     .has_value());
    const ComputationCount computed = ComputationsSoFar() - before;
    EXPECT_EQ(computed.loans, 1) << static_cast<int>(c.kind);
    EXPECT_EQ(computed.schedules, c.schedules) << static_cast<int>(c.kind);
  }
}

TEST_F(ProduceTableTest, AmortizationHeadersAndTermForms) {
  struct Case {
    TableKind kind;
    int years, months;
    float extra;
    std::vector<std::string> rows;  // rows 1-3
  } cases[] = {
      {TableKind::AcceleratedTable,
       1,
       6,
       50.0f,
       {"                   Accelerated Loan Amortization Schedule",
        "    Loan Amount        5,000.00        Interest Rate 12.000  Term  1 Yrs  6 Mths",
        "    Monthly Payment      304.91           50.00 Extra Per Month"}},
      {TableKind::AcceleratedTable,
       2,
       0,
       0.0f,
       {"                   Accelerated Loan Amortization Schedule",
        "    Loan Amount        5,000.00        Interest Rate 12.000  Term   2 Years",
        "    Monthly Payment      235.37"}},
      {TableKind::PlainTable,
       0,
       18,
       0.0f,
       {"                         Loan Amortization Schedule",
        "    Loan Amount        5,000.00        Interest Rate 12.000  Term  18 Months",
        "    Monthly Payment      304.91"}},
  };
  for (const Case& c : cases) {
    // The second case has an extra of 0 in an accelerated table: its payment line must then end
    // after the payment, with no "Extra Per Month".
    TableRequest rq = Loan(c.kind, DisplayBy::ByMonth, 5000.0f, 12.0f, c.years, c.months, c.extra);
    EXPECT_FALSE(Run(rq, "").has_value());
    for (int r = 0; r < 3; ++r) EXPECT_EQ(Row(r + 1), Pad(c.rows[static_cast<size_t>(r)]));
  }
  EXPECT_EQ(Row(5),
            "             ******** Interest *****      ********* Principal *****          End");
  EXPECT_EQ(Row(6),
            "Pmt#  Date         Paid   Cumulative              Paid   Cumulative      Balance");
  // The comparison writes whole years with one space.
  EXPECT_FALSE(
      Run(Loan(TableKind::ComparisonTable, DisplayBy::ByMonth, 5000.0f, 12.0f, 0, 18, 0.0f), "")
          .has_value());
  // Compares only the last 19 columns, 62 to 80, where the term stands.
  EXPECT_EQ(Row(2).substr(61), Pad("Term  18 Months").substr(0, 19));
  EXPECT_EQ(Row(3), Pad("    Monthly Payment     304.91"));
}

TEST_F(ProduceTableTest, ScreensOfEighteenRowsThenTheTotalsLine) {
  // 360 rows: 20 full screens, the totals line alone on the 21st.
  std::string keys;
  // Nineteen keys leave 19 full screens behind and stop at the prompt of the 20th, whose first row
  // is 19 × 18 + 1 = 343.
  for (int i = 0; i < 19; ++i) keys += "{Enter}";
  EXPECT_FALSE(Run(LongLoan(), keys).has_value());
  EXPECT_EQ(Row(7).substr(0, 5), "343  ");
  EXPECT_EQ(Row(24).substr(0, 5), "360  ");
  EXPECT_EQ(Row(25), Pad(std::string(kScreenFullPrompt)));
  // Of the two further keys, the first brings up the totals line and the second answers the
  // end-of-table prompt, where Enter means M.
  EXPECT_EQ(Run(LongLoan(), keys + "{Enter}{Enter}"), TableReply("M"));
  EXPECT_EQ(Row(7).substr(0, 12), "TOT  215,928");
  // The 20th screen had a payment on this row, so a blank here shows that the old rows were
  // cleared.
  EXPECT_EQ(Row(8), Pad(""));
  EXPECT_EQ(Row(25), Pad(std::string(kEndOfTablePrompt)));
}

TEST_F(ProduceTableTest, ScreenFullKeys) {
  const TableRequest rq = LongLoan();
  EXPECT_EQ(Run(rq, "1"), TableReply("1"));
  // The reply keeps the case of the key as typed.
  EXPECT_EQ(Run(rq, "m"), TableReply("m"));
  // The first letter decides; the rest of the word does not get into the reply.
  EXPECT_EQ(Run(rq, "Menu"), TableReply("M"));
  EXPECT_EQ(Run(rq, "{Esc}"), TableReply("\x1b"));
  // Any other key, F1 included, shows the next screen on blank rows.
  EXPECT_FALSE(Run(rq, "{F1}").has_value());
  EXPECT_EQ(Row(7).substr(0, 5), " 19  ");
  EXPECT_FALSE(Run(rq, "x").has_value());
  EXPECT_EQ(Row(7).substr(0, 5), " 19  ");
}

TEST_F(ProduceTableTest, EndOfTableKeys) {
  const TableRequest rq = ShortLoan(TableKind::ComparisonTable, DisplayBy::ByPaymentNumber);
  EXPECT_EQ(Run(rq, "{Enter}"), TableReply("M"));
  EXPECT_EQ(Run(rq, "1"), TableReply("1"));
  EXPECT_EQ(Run(rq, "M"), TableReply("M"));
  EXPECT_EQ(Run(rq, "{Esc}"), TableReply("\x1b"));
  // F1 arrives as two characters, NUL and a semicolon. The length is given because a string made
  // from the bare literal would end at the NUL.
  EXPECT_EQ(Run(rq, "{F1}"), TableReply(std::string("\0;", 2)));
  // Unlike at the screen-full prompt, where such a key turns to the next screen, any key ends the
  // table here and is handed back.
  EXPECT_EQ(Run(rq, "x"), TableReply("x"));
  // The prompt is gone from row 25 once the reply is given.
  EXPECT_EQ(Row(25), Pad(std::string(79, ' ')));
}

TEST_F(ProduceTableTest, ViewSameValuesRelistsUnderTheHeader) {
  const TableRequest rq = ShortLoan(TableKind::ComparisonTable, DisplayBy::ByMonth);
  ASSERT_FALSE(Run(rq, "").has_value());
  const std::string first_screen = console_.screen().Text();
  // The comparison lists again under its header; the old rows are overwritten.
  ASSERT_FALSE(Run(rq, "2").has_value());
  EXPECT_EQ(console_.screen().Text(), first_screen);

  // The amortization tables redraw the whole screen.
  const TableRequest amort = ShortLoan(TableKind::AcceleratedTable, DisplayBy::ByYear);
  // The 92 row sums the payments of 11/92 and 12/92: interest 50.00 + 44.22 = 94.22, principal
  // 577.91 + 583.69 = 1,161.60 with 200.00 of extras in it, and 5,000.00 - 1,161.60 leaves
  // 3,838.40.
  ASSERT_FALSE(Run(amort, "").has_value());
  // Only one year is complete; the progress text stays where no row covers it.
  EXPECT_EQ(Row(7),
            "     92           94.22            200.00     1,161.60                  3,838.40");
  EXPECT_EQ(Row(8), Pad("                   ** Building Amortization Table **"));
  std::vector<std::string> amort_rows;
  // The rows are copied out because the next run draws over the same screen. Row r lands at index
  // r - 1, so index 7 below is row 8, the progress text.
  for (int r = 1; r <= 25; ++r) amort_rows.push_back(Row(r));
  ASSERT_FALSE(Run(amort, "2").has_value());
  // Redrawn: the same screen without the progress text.
  amort_rows[7] = Pad("");
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(Row(r), amort_rows[static_cast<size_t>(r - 1)]) << r;
  EXPECT_EQ(Run(amort, "2{Enter}"), TableReply("M"));
}

TEST_F(ProduceTableTest, YearTotalFollowsDecember) {
  // Starts in 11/92: the first year total follows 12/92, the second 12/93.
  const TableRequest rq =
      Loan(TableKind::ComparisonTable, DisplayBy::ByMonth, 5000.0f, 12.0f, 1, 6, 100.0f);
  ASSERT_FALSE(Run(rq, "").has_value());
  EXPECT_EQ(Row(8).substr(0, 5), "12/92");
  EXPECT_EQ(Row(9).substr(0, 3), "TOT");
  // Row 9 holds the total of 1992, so the twelve months of 1993 fill rows 10 to 21 and their total
  // follows on row 22.
  EXPECT_EQ(Row(21).substr(0, 5), "12/93");
  EXPECT_EQ(Row(22).substr(0, 3), "TOT");
}

TEST_F(ProduceTableTest, RefusedRequestGoesToTheErrorHandler) {
  TableRequest rq = ShortLoan(TableKind::ComparisonTable, DisplayBy::ByMonth);
  rq.term_months = 0;
  // The refusal does not escape as an exception: the handler is told once and the caller gets M,
  // as if the user had asked for the menu.
  EXPECT_EQ(Run(rq, ""), TableReply("M"));
  EXPECT_EQ(errors_.codes, std::vector<ErrorCode>{kIllegalFunctionCall});
}

// ---- Printed reports -------------------------------------------------------------

std::string GoldenPath(const std::string& name) {
  // Without the variable the path is taken from the current directory, so the test must then be
  // started at the top of the source tree.
  const char* src = std::getenv("MORVALE_SOURCE_DIR");
  return std::string(src ? src : ".") + "/tests/amortization/golden/" + name + ".txt";
}

// Compares the lines with a stored file, one by one. With MORVALE_WRITE_GOLDEN set it overwrites
// that file and checks nothing, so such a run passes here whatever the output is.
void ExpectGoldenText(const std::string& name, const std::vector<std::string>& lines) {
  const std::string path = GoldenPath(name);
  if (std::getenv("MORVALE_WRITE_GOLDEN")) {
    std::ofstream out(path);
    for (const std::string& line : lines) out << line << "\n";
    return;
  }
  std::ifstream in(path);
  std::vector<std::string> want;
  for (std::string line; std::getline(in, line);) want.push_back(line);
  // A file that cannot be opened yields no lines, so this also catches a wrong path.
  ASSERT_FALSE(want.empty()) << "missing fixture " << path;
  // Must stop here on a mismatch, because the loop below indexes both lists up to the same size.
  // An ASSERT returns from this helper only; the calling test goes on.
  ASSERT_EQ(lines.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i)
    EXPECT_EQ(lines[i], want[i]) << name << " line " << i + 1;
}

std::string Enters(int n) {
  std::string keys;
  for (int i = 0; i < n; ++i) keys += "{Enter}";
  return keys;
}

TEST_F(ProduceTableTest, LongComparisonOnContinuousPaper) {
  TableRequest rq = LongLoan();
  rq.print = true;
  // 20 screen-full prompts and the end-of-table prompt.
  ASSERT_EQ(Run(rq, Enters(21)), TableReply("M"));
  // Lines() leaves an empty string after the final line end. It is checked here and then cut off,
  // since getline gives no such entry when the stored file is read.
  const std::vector<std::string> lines = printer_.Lines();
  // The fixture is the printer file: every line ended, nothing after the last.
  ASSERT_EQ(lines.back(), "");
  ExpectGoldenText("comparison_360_printed",
                   std::vector<std::string>(lines.begin(), lines.end() - 1));

  // Page 1: three blank lines, the header, rows 1-52; then three blank lines.
  ASSERT_GT(lines.size(), 70u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(lines[static_cast<size_t>(i)], " ");
  EXPECT_EQ(lines[3], std::string(25, ' ') + "Accelerated Loan Comparison" + std::string(18, ' ') +
                          "Page    1");
  EXPECT_EQ(lines[4],
            "     Loan Amount     100,000.00        Interest Rate 10.000    Term  30 Years");
  EXPECT_EQ(lines[5], "     Monthly Payment     877.57         100.00 Extra Per Month");
  EXPECT_EQ(lines[6], " ");
  EXPECT_EQ(lines[7],
            "       **** Regular Amortization ****          *** Accelerated Amortization ****");
  EXPECT_EQ(lines[8],
            "Pmt #  Interest  Principal    End Bal Xtra Pmt   Interest  Principal     End Bal");
  EXPECT_EQ(lines[9].substr(0, 5), "  1  ");
  // The nine lines before it are three blanks and six of header, so rows 1 to 52 take indexes 9 to
  // 60. Three blanks end the page and three open the next, which puts the second title at 67 and
  // row 53 at 73.
  EXPECT_EQ(lines[60].substr(0, 5), " 52  ");
  for (int i = 61; i < 67; ++i) EXPECT_EQ(lines[static_cast<size_t>(i)], " ");
  EXPECT_EQ(lines[67].substr(70), "Page    2");
  EXPECT_EQ(lines[73].substr(0, 5), " 53  ");
  // Seven pages; the totals line follows row 360 and ends the report.
  int pages = 0;
  // Adds 1 for each line with a page number. 360 rows at 52 a page fill six pages with 312 and
  // leave 48 for the seventh.
  for (const std::string& line : lines) pages += line.find("Page ") != std::string::npos;
  EXPECT_EQ(pages, 7);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[lines.size() - 3].substr(0, 5), "360  ");
  EXPECT_EQ(lines[lines.size() - 2].substr(0, 3), "TOT");
  EXPECT_EQ(lines.back(), "");
  EXPECT_TRUE(errors_.codes.empty());
}

TEST_F(ProduceTableTest, LongComparisonOnSingleSheets) {
  TableRequest rq = LongLoan();
  rq.print = true;
  ASSERT_EQ(Run(rq, Enters(21)), TableReply("M"));
  const std::vector<std::string> continuous = printer_.Lines();

  rq.single_sheet = true;
  // Stays empty as a blank recording: assigning it to printer_ drops the lines of the run before.
  RecordingPrinter sheets;
  printer_ = sheets;
  // Before each of the seven pages the single-sheet prompt waits for a key.
  EXPECT_FALSE(Run(rq, "").has_value());
  EXPECT_EQ(Row(25), Pad("Load single sheet to LINE 1 on printer and Press Enter to continue  "));
  printer_ = sheets;
  // Single sheets need 21 + 7 = 28 keys, one more for each page. With 27 the table must still be
  // waiting, which proves that no sheet prompt is skipped.
  EXPECT_FALSE(Run(rq, Enters(27)).has_value());
  printer_ = sheets;
  ASSERT_EQ(Run(rq, Enters(28)), TableReply("M"));
  EXPECT_EQ(printer_.Lines(), continuous);
}

TEST_F(ProduceTableTest, RelistingPrintsANewReportFromPageOne) {
  TableRequest rq = ShortLoan(TableKind::AcceleratedTable, DisplayBy::ByMonth);
  rq.print = true;
  // "2" asks to advance the paper first.
  EXPECT_FALSE(Run(rq, "2").has_value());
  EXPECT_EQ(Row(25), Pad("Advance Paper to Head of Form and press Enter"));
  // The run above has already recorded a report, which would add a third title to those counted
  // below.
  printer_ = RecordingPrinter();
  // The 2 asks for the same table again, Enter answers the advance-paper prompt, and M leaves
  // after the second listing.
  ASSERT_EQ(Run(rq, "2{Enter}M"), TableReply("M"));
  const std::vector<std::string> lines = printer_.Lines();
  std::vector<size_t> title_lines;
  for (size_t i = 0; i < lines.size(); ++i) {
    // The word occurs only in the title, so each hit marks the start of a report.
    if (lines[i].find("Schedule") != std::string::npos) title_lines.push_back(i);
  }
  ASSERT_EQ(title_lines.size(), 2u);
  EXPECT_EQ(lines[title_lines[0]], lines[title_lines[1]]);
  EXPECT_EQ(lines[title_lines[0]].substr(68), "Page   1");
  // Both reports are the same lines.
  const size_t report = title_lines[1] - title_lines[0];
  // Walks the second report to its end and compares it with the first. The bound leaves out the
  // empty entry after the final line end, which has no counterpart in the first report.
  for (size_t i = 0; i + title_lines[1] < lines.size() - 1; ++i) {
    EXPECT_EQ(lines[title_lines[0] + i], lines[title_lines[1] + i]);
  }
  EXPECT_GT(report, 12u);
}

TEST_F(ProduceTableTest, AdvancePaperOnlyWhenLeavingWithOne) {
  TableRequest rq = LongLoan();
  rq.print = true;
  EXPECT_FALSE(Run(rq, "1").has_value());  // waits at the advance-paper prompt
  EXPECT_EQ(Row(25), Pad("Advance Paper to Head of Form and press Enter"));
  EXPECT_EQ(Run(rq, "1{Enter}"), TableReply("1"));
  EXPECT_EQ(Run(rq, "M"), TableReply("M"));  // no prompt: no key needed after M
  const TableRequest small = [] {
    // Asking for the plain kind gives a loan without an extra; the kind is then changed, so the
    // result is an accelerated table with an extra of 0.
    TableRequest r = ShortLoan(TableKind::PlainTable, DisplayBy::ByPaymentNumber);
    r.kind = TableKind::AcceleratedTable;
    r.print = true;
    return r;
  }();
  // The x answers the advance-paper prompt, so that prompt takes other keys than Enter, and the
  // reply is still the 1 typed before it.
  EXPECT_EQ(Run(small, "1x"), TableReply("1"));
  EXPECT_EQ(Run(small, "{Esc}"), TableReply("\x1b"));
}

TEST_F(ProduceTableTest, AmortizationReportPagesAndHeader) {
  TableRequest rq =
      Loan(TableKind::AcceleratedTable, DisplayBy::ByMonth, 5000.0f, 12.0f, 0, 18, 0.0f);
  rq.print = true;
  ASSERT_EQ(Run(rq, "M"), TableReply("M"));
  const std::vector<std::string> lines = printer_.Lines();
  ASSERT_GT(lines.size(), 12u);
  EXPECT_EQ(lines[3], std::string(20, ' ') + "Accelerated Loan Amortization Schedule" +
                          std::string(10, ' ') + "Page   1");
  EXPECT_EQ(lines[4],
            "     Loan Amount        5,000.00        Interest Rate 12.000    Term  18 Months");
  // A fixed extra of 0: the payment line holds only the payment.
  EXPECT_EQ(lines[5], "     Monthly Payment      304.91        ");
  EXPECT_EQ(lines[6],
            "        ******** Interest *****           ********* Principal *****          End");
  EXPECT_EQ(lines[7],
            "Date          Paid   Cumulative     Extra         Paid   Cumulative      Balance");
  EXPECT_EQ(lines[8].substr(0, 5), "11/92");
  // The loan starts in 11/92, so the first year has two rows, at 8 and 9, and its total comes at
  // 10.
  EXPECT_EQ(lines[10].substr(0, 5), "TOTAL");

  // Whole years as on the screen; years and months make an 83-character loan line,
  // which the channel breaks before column 81.
  for (int months : {0, 6}) {
    // A new printer for each term, because the checks below count lines from the start of the
    // report.
    printer_ = RecordingPrinter();
    TableRequest years =
        Loan(TableKind::AcceleratedTable, DisplayBy::ByYear, 5000.0f, 12.0f, 2, months, 50.0f);
    years.print = true;
    ASSERT_EQ(Run(years, "M"), TableReply("M"));
    const std::vector<std::string> out = printer_.Lines();
    ASSERT_GT(out.size(), 8u);
    if (months == 0) {
      EXPECT_EQ(out[4],
                "     Loan Amount        5,000.00        Interest Rate 12.000    Term   2 Years");
      EXPECT_EQ(out[5], "     Monthly Payment      235.37          50.00 Extra Per Month");
    } else {
      EXPECT_EQ(out[4],
                "     Loan Amount        5,000.00        Interest Rate 12.000    Term  2 Yrs  6 M");
      // The three characters past column 80 take a line of their own, so every later line of this
      // header moves down by one.
      EXPECT_EQ(out[5], "ths");
    }
  }
}

TEST_F(ProduceTableTest, ByYearCountsEveryMonth) {
  // Listing by year prints only year rows, but every month counts: with 52 lines a
  // page, four year rows (4 × 13 lines) fill it.
  TableRequest rq = LongLoan(DisplayBy::ByYear);
  // Starting in January makes every year a full one of 12 months and a total, the 13 lines on
  // which the page count rests.
  rq.start_month = 1;
  rq.print = true;
  ASSERT_EQ(Run(rq, Enters(3)), TableReply("M"));
  const std::vector<std::string> lines = printer_.Lines();
  // Header (9 lines), four year rows, six blank lines, the next header.
  ASSERT_GT(lines.size(), 30u);
  EXPECT_EQ(lines[9].substr(0, 2), "92");
  EXPECT_EQ(lines[12].substr(0, 2), "95");
  EXPECT_EQ(lines[13], " ");
  EXPECT_EQ(lines[19].substr(70), "Page    2");
  EXPECT_EQ(lines[25].substr(0, 2), "96");
}

TEST_F(ProduceTableTest, PrinterFailureEndsThePrintoutNotTheTable) {
  TableRequest rq = ShortLoan(TableKind::ComparisonTable, DisplayBy::ByPaymentNumber);
  rq.print = true;
  // A thousand failures are more than this short report has lines, so any further attempt to print
  // would fail and be recorded too. The single code below shows that the printer is left alone
  // after the first.
  printer_.FailNext(kDeviceUnavailable, 1000);
  EXPECT_EQ(Run(rq, "M"), TableReply("M"));
  EXPECT_EQ(errors_.codes, std::vector<ErrorCode>{kDeviceUnavailable});
  EXPECT_EQ(Row(7).substr(0, 5), "  1  ");
  EXPECT_EQ(Row(25), Pad(std::string(kEndOfTablePrompt)));
}

TEST_F(ProduceTableTest, PrinterRetrySendsTheLineOnce) {
  // This handler asks for a retry each time, unlike the fixture's own, which abandons.
  ScriptedErrors retry(ErrorHandler::Outcome::kRetry);
  TableRequest rq = ShortLoan(TableKind::ComparisonTable, DisplayBy::ByPaymentNumber);
  rq.print = true;
  RecordingPrinter clean;
  vt_.Type("M");
  // Calls ProduceTable directly because Run is tied to the fixture's printer and handler. This run
  // without failures gives the lines to compare with.
  ASSERT_EQ(ProduceTable(rq, console_, clean, errors_), TableReply("M"));
  printer_.FailNext(kOutOfPaper, 3);
  vt_.Type("M");
  ASSERT_EQ(ProduceTable(rq, console_, printer_, retry), TableReply("M"));
  EXPECT_EQ(retry.codes, (std::vector<ErrorCode>{kOutOfPaper, kOutOfPaper, kOutOfPaper}));
  // Three failures and three retries must leave no trace on paper: a line sent twice or lost would
  // make the two recordings differ.
  EXPECT_EQ(printer_.Lines(), clean.Lines());
}

}  // namespace
}  // namespace morvale
