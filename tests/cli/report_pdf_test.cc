/*
 * Checks the report command's --pdf option from the outside: a test runs the command, which writes
 * a real file into a scratch directory, then reads that file back through pdftotext or pdfinfo.
 * The same report without --pdf is the reference for the table pages, so both texts are cut into
 * pages and stripped of margins before they are compared. Loan files come from memory, while the
 * PDF has to be on disk for the tools to open it. The failure tests look at the directory
 * afterwards to see that a refused run left no file.
 */
#include "cli/report_pdf.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "console/files.h"
#include "platform/disk_output_files.h"
#include "support/command_runner.h"
#include "support/memory_files.h"
#include "support/scratch_dir.h"
#include "support/tool_run.h"
#include "version.h"

namespace morvale {
namespace {

using Args = std::vector<std::string>;
using testing::Capture;
using Page = std::vector<std::string>;

// Binary mode keeps the bytes of a data file as they are. A file that cannot be opened gives an
// empty string and no error, so a wrong path shows up later, in the test that uses the bytes.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The newline that ends the text adds no empty last line, but blank lines inside it are kept:
// "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A page's lines without trailing blanks, without the blank lines above and below its
// text, and without the indentation all of its lines share (the PDF's margin).
Page Normalized(Page lines) {
  // For a line of blanks find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole line
  // is erased. The loops below rely on this to see blank lines as empty.
  for (std::string& line : lines) line.erase(line.find_last_not_of(' ') + 1);
  while (!lines.empty() && lines.front().empty()) lines.erase(lines.begin());
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  // Starts at the largest value so that the first line with text sets it. Trailing blanks are gone
  // by now, so a line that is not empty has a non-blank character and the minimum stays within its
  // length.
  std::size_t indent = std::string::npos;
  for (const std::string& line : lines) {
    if (!line.empty()) indent = std::min(indent, line.find_first_not_of(' '));
  }
  // Empty lines inside the page are left out of the indent and of this erase; otherwise one blank
  // line would bring the common indent down to 0.
  for (std::string& line : lines) {
    if (!line.empty()) line.erase(0, indent);
  }
  return lines;
}

// The printed pages of a text report: each page but the first begins three blank
// lines above its title line, the line that ends with its page number.
std::vector<Page> PrintedPagesOf(const std::string& text) {
  const std::vector<std::string> lines = SplitLines(text);
  // regex_match has to cover the whole line, so a line that mentions a page number in the middle
  // is not taken for a title.
  const std::regex title(".*Page +[0-9]+ *$");
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The index is unsigned, so a title in the first three lines starts its page at 0 instead of
    // wrapping. A title at index 60 starts its page at 57.
    if (std::regex_match(lines[i], title)) starts.push_back(i < 3 ? 0 : i - 3);
  }
  std::vector<Page> pages;
  for (std::size_t k = 0; k < starts.size(); ++k) {
    // A page ends where the next one starts, and the last one runs to the end of the text. The
    // three blank lines above a title thus belong to the page they open, and Normalized drops
    // them.
    const std::size_t end = k + 1 < starts.size() ? starts[k + 1] : lines.size();
    pages.emplace_back(lines.begin() + static_cast<long>(starts[k]),
                       lines.begin() + static_cast<long>(end));
  }
  return pages;
}

// The PDF's text by pdftotext's fixed-pitch layout, one entry a page.
std::vector<Page> PdfPages(const std::string& path) {
  // The pitch comes from the report writer itself, so pdftotext puts the characters back into the
  // columns they were printed in. The final "-" sends the text to standard output.
  const std::string text =
      Capture("pdftotext -layout -fixed " + std::to_string(ReportPitch()) + " '" + path + "' -");
  std::vector<Page> pages;
  std::size_t start = 0;
  // pdftotext ends a page with a form feed, so counting form feeds counts pages: an empty page
  // still gives an entry, and what follows the last form feed is not a page.
  for (std::size_t ff; (ff = text.find('\f', start)) != std::string::npos; start = ff + 1) {
    pages.push_back(SplitLines(text.substr(start, ff - start)));
  }
  return pages;
}

using Outcome = testing::CommandOutcome;

// GoogleTest builds a new fixture for each test, so files written by one test are not seen by the
// next. Runs within one test share the loan store and the directory.
class ReportPdfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without the variable the loan file is looked for below the current directory. It is stored
    // under the name that the "--loan 7" case below needs.
    const char* src = std::getenv("MORVALE_SOURCE_DIR");
    loans_.files()["LOAN07.DAT"] =
        ReadBytes(std::string(src ? src : ".") + "/tests/cli/LOAN07.DAT");
  }

  Outcome Run(const Args& args) {
    return testing::RunMorvale(args, loans_, CommandOutputs{&outputs_, true});
  }

  MemoryFileStore loans_;
  DiskOutputFiles outputs_;
  testing_support::ScratchDir dir_;
};

// Takes the list by value and returns the longer copy, so a base command line can be extended
// several times without one case's options leaking into the next.
Args With(Args args, std::initializer_list<std::string> more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

TEST_F(ReportPdfTest, PdfTextIsTheTextReportPageForPageThenTheChart) {
  const std::vector<Args> cases = {
      // Eight pages of 52 counted lines, month rows and year totals.
      {"report", "comparison", "--amount", "100000", "--rate", "10", "--years", "30", "--start",
       "11/92", "--extra", "100"},
      // Seven pages of four year rows each.
      {"report", "comparison", "--amount", "100000", "--rate", "10", "--years", "30", "--start",
       "11/92", "--extra", "100", "--by", "year"},
      // Periods from a loan file, listed by year.
      {"report", "accelerated", "--loan", "7", "--by", "year"},
      // No start; the 83-character loan line wraps at column 80 as on the printer.
      {"report", "accelerated", "--amount", "5000", "--rate", "12", "--years", "1", "--months", "3",
       "--extra", "100", "--by", "payment"},
      {"report", "plain", "--amount", "5000", "--rate", "12", "--months", "14", "--start", "11/92"},
      // The cents arithmetic.
      {"report", "comparison", "--amount", "9999999.99", "--rate", "35", "--years", "2", "--start",
       "01/26", "--extra", "100", "--cents"},
  };
  for (const Args& report : cases) {
    const std::string label = ::testing::PrintToString(report);
    const Outcome text = Run(report);
    ASSERT_EQ(text.status, kExitOk) << label << text.err;
    // The cases write to the same name, so from the second case on the run also has to replace an
    // existing file.
    const std::string pdf = dir_.File("report.pdf");
    const Outcome written = Run(With(report, {"--pdf", pdf}));
    ASSERT_EQ(written.status, kExitOk) << label << written.err;
    EXPECT_EQ(written.out, "");
    EXPECT_EQ(written.err, "");

    const std::vector<Page> printed = PrintedPagesOf(text.out);
    const std::vector<Page> pages = PdfPages(pdf);
    // Without this check an empty list of printed pages would match a PDF that holds nothing but
    // the chart.
    ASSERT_FALSE(printed.empty()) << label;
    // The extra page is the chart, which the text report does not have. Stopping here on a
    // mismatch also keeps pages[k] below within range.
    ASSERT_EQ(pages.size(), printed.size() + 1) << label;
    for (std::size_t k = 0; k < printed.size(); ++k) {
      EXPECT_EQ(Normalized(pages[k]), Normalized(printed[k])) << label << " page " << k + 1;
    }
    std::string chart;
    for (const std::string& line : pages.back()) chart += line + "\n";
    EXPECT_NE(chart.find("paid off"), std::string::npos) << label << chart;
    EXPECT_NE(chart.find("Paid per year"), std::string::npos) << label;
    // Exactly one name in the directory means that the writer left no temporary file beside the
    // PDF.
    EXPECT_EQ(dir_.Names(), std::vector<std::string>{"report.pdf"}) << label;
  }
}

// The chart page carries the chart's title, headline and axis titles as text. A loan
// paid every 2 weeks or every week has its extra with each payment, and saves months
// against the monthly loan (the figures of its summary), not payments.
TEST_F(ReportPdfTest, ChartPageHasTheLoanTheHeadlineAndTheAxisTitles) {
  const Args loan = {"--amount", "300000", "--rate", "6.5", "--years", "30", "--cents"};
  struct Case {
    Args options;
    std::vector<std::string> words;
  };
  // The dates and the months saved can be checked against each other: 360 monthly payments from
  // 01/2026 end in 12/2055, and 83 fewer end in 01/2049. In the same way 89, 71 and 85 months
  // before 12/2055 are 07/2048, 01/2050 and 11/2048. The newline after "half payments every 2
  // weeks" proves that no extra is named when none was given.
  const Case cases[] = {
      {{"report", "comparison", "--start", "01/26", "--extra", "200"},
       {"300,000.00 at 6.500 % for 30 years, 200.00 extra a month",
        "paid off 01/2049, 83 payments sooner; interest saved 103,450.19", "amount owed",
        "paid in the year"}},
      {{"report", "accelerated", "--start", "2026-01-15", "--every", "2-weeks", "--extra", "100"},
       {"300,000.00 at 6.500 % for 30 years, paid every 2 weeks, 100.00 extra each",
        "paid off 07/2048, 89 months sooner than paying monthly; interest saved 109,871.13"}},
      {{"report", "comparison", "--start", "2026-01-15", "--every", "2-weeks", "--half-payment"},
       {"300,000.00 at 6.500 % for 30 years, half payments every 2 weeks\n",
        "paid off 01/2050, 71 months sooner than paying monthly; interest saved 88,123.26"}},
      {{"report", "comparison", "--start", "2026-01-15", "--every", "week", "--quarter-payment",
        "--extra", "10"},
       {"300,000.00 at 6.500 % for 30 years, quarter payments every week, 10.00 extra each",
        "paid off 11/2048, 85 months sooner than paying monthly; interest saved 105,140.12"}},
  };
  for (const Case& c : cases) {
    Args report = c.options;
    report.insert(report.end(), loan.begin(), loan.end());
    report = With(report, {"--pdf", dir_.File("r.pdf")});
    ASSERT_EQ(Run(report).status, kExitOk) << ::testing::PrintToString(report);
    const std::string text = Capture("pdftotext -l 1000 '" + dir_.File("r.pdf") + "' -");
    // The text ends with a form feed, so the search starts one character before it and finds the
    // one that closes the page before the chart. In "A\fB\f" it starts at index 2, finds index 1
    // and leaves "B\f".
    const std::string chart = text.substr(text.rfind('\f', text.size() - 2) + 1);
    for (const std::string& words : c.words) {
      EXPECT_NE(chart.find(words), std::string::npos) << words << "\n" << chart;
    }
  }
}

TEST_F(ReportPdfTest, TitleCreatorAndPaper) {
  const Args report = {"report",  "comparison", "--amount", "100000", "--rate",  "10",
                       "--years", "2",          "--start",  "11/92",  "--extra", "100"};
  struct Case {
    std::vector<std::string> options;
    const char* size;
  };
  // Letter is expected both by default and when asked for. The a4 case also covers the form with
  // "=" between the option and its value.
  for (const Case& c :
       {Case{{}, "612 x 792 pts (letter)"}, Case{{"--paper", "letter"}, "612 x 792 pts (letter)"},
        Case{{"--paper=a4"}, "595.276 x 841.89 pts (A4)"}}) {
    Args args = With(report, {"--pdf", dir_.File("r.pdf")});
    args.insert(args.end(), c.options.begin(), c.options.end());
    ASSERT_EQ(Run(args).status, kExitOk);
    const std::string info = Capture("pdfinfo '" + dir_.File("r.pdf") + "'");
    EXPECT_NE(info.find("Title:           Accelerated Loan Comparison, 100,000.00 at 10.000%"),
              std::string::npos)
        << info;
    // The newline after the version makes the match cover the end of the field, so a longer
    // version text would fail.
    EXPECT_NE(info.find("Creator:         morvale " MORVALE_VERSION "\n"), std::string::npos)
        << info;
    EXPECT_NE(info.find("Page size:       " + std::string(c.size)), std::string::npos) << info;
    // Two years of monthly rows fit on one table page, and the chart is the second.
    EXPECT_NE(info.find("Pages:           2\n"), std::string::npos) << info;
  }
}

TEST_F(ReportPdfTest, CentsTitleHasTheAmountAsEntered) {
  const Args report = {"report",  "plain", "--amount", "9999999.99", "--rate", "35",
                       "--years", "2",     "--start",  "01/26",      "--pdf",  dir_.File("c.pdf")};
  // The float of the classic arithmetic holds 10,000,000, which the title shows whole.
  ASSERT_EQ(Run(report).status, kExitOk);
  // Between 2^23 and 2^24 neighbouring floats are 1 apart, so 9,999,999.99 is stored as
  // 10,000,000.
  EXPECT_NE(Capture("pdfinfo '" + dir_.File("c.pdf") + "'")
                .find("Title:           Loan Amortization Schedule, 10,000,000.00 at 35.000%\n"),
            std::string::npos);
  // Writes over the same file, so the title read next has to come from this run.
  ASSERT_EQ(Run(With(report, {"--cents"})).status, kExitOk);
  EXPECT_NE(Capture("pdfinfo '" + dir_.File("c.pdf") + "'")
                .find("Title:           Loan Amortization Schedule, 9,999,999.99 at 35.000%"),
            std::string::npos);
}

// The subject names the arithmetic: classic for the printed report unless asked, cents
// with --cents and for a loan under way, which is computed in cents only.
TEST_F(ReportPdfTest, SubjectNamesTheArithmetic) {
  // Holds what the three cases share. The amount and the start are left out because the loan under
  // way gives a balance and a month instead.
  const Args loan = {"report", "plain", "--rate", "6.5", "--pdf", dir_.File("s.pdf")};
  const Args new_loan = With(loan, {"--amount", "300000", "--years", "30", "--start", "01/26"});
  struct Case {
    Args args;
    const char* arithmetic;
  };
  // The last case expects cents although --cents is not among its options.
  for (const Case& c :
       {Case{new_loan, "classic"}, Case{With(new_loan, {"--cents"}), "cents"},
        Case{With(loan, {"--balance", "241512.33", "--as-of", "03/27", "--payment", "1896.20"}),
             "cents"}}) {
    ASSERT_EQ(Run(c.args).status, kExitOk);
    EXPECT_NE(Capture("pdfinfo '" + dir_.File("s.pdf") + "'")
                  .find("Subject:         Computed in the " + std::string(c.arithmetic) +
                        " arithmetic\n"),
              std::string::npos)
        << c.arithmetic;
  }
}

TEST_F(ReportPdfTest, UnwritablePathIsOneLineStatusOneAndNoFile) {
  std::filesystem::create_directory(dir_.File("taken"));
  const Args report = {"report", "plain",    "--amount", "5000",    "--rate",
                       "12",     "--months", "14",       "--start", "11/92"};
  // The three ways to fail are a parent directory that does not exist, a name already taken by a
  // directory, and that same name with a slash at its end.
  for (const std::string& path :
       {dir_.File("missing/r.pdf"), dir_.File("taken"), dir_.File("taken/")}) {
    const Outcome o = Run(With(report, {"--pdf", path}));
    EXPECT_EQ(o.status, kExitOutputFailed) << path;
    EXPECT_EQ(o.out, "");
    // rfind with position 0 can match at the start alone, so this tests a prefix. The reason after
    // the colon is left open.
    EXPECT_EQ(o.err.rfind("morvale: report: --pdf: cannot write '" + path + "': ", 0), 0u) << o.err;
    // The first newline must be the last character, which makes the message a single line. An
    // empty message would pass here, as both sides become npos, but it fails the prefix check
    // above.
    EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << o.err;
    // Nothing left behind: no temporary file, the directory still a directory.
    EXPECT_EQ(dir_.Names(), std::vector<std::string>{"taken"}) << path;
    EXPECT_TRUE(std::filesystem::is_empty(dir_.File("taken")));
  }
}

TEST_F(ReportPdfTest, PdfOptionsThatDoNotGoTogetherAreUsageErrors) {
  // The summary is no table: it has no printed pages.
  const Outcome summary = Run({"report", "summary", "--amount", "5000", "--rate", "12", "--months",
                               "14", "--pdf", dir_.File("s.pdf")});
  EXPECT_EQ(summary.status, kExitUsage);
  EXPECT_EQ(summary.err,
            "morvale: report: --pdf holds the printed report of a table, not the summary\n");

  const Args report = {"report", "plain",    "--amount", "5000",    "--rate",
                       "12",     "--months", "14",       "--start", "11/92"};
  struct Case {
    std::vector<std::string> options;
    const char* message;
  };
  const std::string pdf = dir_.File("r.pdf");
  // The first five cases give a complete option list that is refused for its meaning or its value;
  // in the last one --pdf ends the command line and has no value to take.
  for (const Case& c : {
           Case{{"--pdf", pdf, "--csv"}, "--pdf holds the printed report"},
           Case{{"--pdf", pdf, "--json"}, "--pdf holds the printed report"},
           Case{{"--paper", "a4"}, "--paper applies only with --pdf"},
           Case{{"--pdf", pdf, "--paper", "legal"}, "--paper: 'legal' is not letter or a4"},
           Case{{"--pdf="}, "--pdf needs a file name"},
           Case{{"--pdf"}, "--pdf needs a value"},
       }) {
    Args args = report;
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Outcome o = Run(args);
    EXPECT_EQ(o.status, kExitUsage) << c.message;
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err.rfind("morvale: report: " + std::string(c.message), 0), 0u) << o.err;
    // Also covers the summary run above, whose PDF would still be in the directory. Options have
    // to be refused before an output file is created.
    EXPECT_TRUE(dir_.Names().empty());
  }
}

}  // namespace
}  // namespace morvale
