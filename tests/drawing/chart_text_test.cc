/*
 * Checks the text chart of a loan in two ways: byte for byte against stored golden files, and by
 * layout rules over a set of very small, very large and short loans. Both ways run from ChartLoan
 * through ChartDataOf to TextChart, whose last argument chooses between block characters and plain
 * ASCII. When MORVALE_WRITE_GOLDEN is set, the golden tests write their files instead of
 * comparing.
 */
#include "drawing/chart_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/chart_fixture.h"

namespace morvale {
namespace {

using testing_support::ChartLoan;

std::string GoldenPath(const std::string& name) {
  const char* src = std::getenv("MORVALE_SOURCE_DIR");
  return std::string(src ? src : ".") + "/tests/drawing/golden/" + name;
}

// A file that cannot be opened gives an empty string, which ExpectGolden turns into a failure that
// names the path.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Code points of UTF-8 text.
std::size_t Columns(const std::string& line) {
  std::size_t n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so a three-byte block
  // character adds one column.
  for (unsigned char c : line) n += (c & 0xC0) != 0x80;
  return n;
}

void ExpectGolden(const std::string& text, const std::string& name) {
  const std::string path = GoldenPath(name);
  if (std::getenv("MORVALE_WRITE_GOLDEN")) {
    std::ofstream(path, std::ios::binary) << text;
    return;
  }
  const std::string golden = ReadBytes(path);
  // A fatal failure here returns from this helper only; the test goes on to its next golden file.
  ASSERT_FALSE(golden.empty()) << path;
  EXPECT_EQ(text, golden) << name;
}

TEST(ChartTextTest, KnownLoanInBlocksAndInAscii) {
  const ChartData chart = ChartDataOf(ChartLoan(), true);
  ExpectGolden(TextChart(chart, true), "chart_comparison.txt");
  ExpectGolden(TextChart(chart, false), "chart_comparison_ascii.txt");
}

TEST(ChartTextTest, PlainLoanWithoutStartShowsLoanYears) {
  ExpectGolden(TextChart(ChartDataOf(ChartLoan(TableKind::PlainTable), false), false),
               "chart_plain_no_start_ascii.txt");
}

// Whatever the loan, the chart keeps to 80 columns without trailing blanks, and the
// ASCII form is ASCII.
TEST(ChartTextTest, EveryLoanFitsEightyColumns) {
  struct Case {
    float amount;
    float percent;
    int months;
    float extra;
    bool start;
  };
  for (const Case& c :
       {Case{100000, 10, 360, 100, true}, Case{9999999.99f, 35, 371, 99999.99f, true},
        Case{1, .001f, 1, 1, true}, Case{5000, 12, 14, 0, true},
        Case{250000, 6.5f, 180, 2500, false}, Case{80000, 7, 24, 50000, true}}) {
    TableRequest rq =
        ChartLoan(c.extra > 0 ? TableKind::ComparisonTable : TableKind::PlainTable, c.extra);
    rq.loan_amount = c.amount;
    rq.monthly_rate = static_cast<float>(c.percent / 1200.0);
    rq.term_months = static_cast<std::int16_t>(c.months);
    rq.years = 0;
    // ChartLoan worked out the payment for its own 100,000.00 loan, so it must be worked out again
    // once amount, rate and term have been replaced.
    rq.monthly_payment = MonthlyPayment(rq.loan_amount, rq.monthly_rate, rq.term_months).value();
    const ChartData chart = ChartDataOf(rq, c.start);
    for (bool unicode : {true, false}) {
      const std::string text = TextChart(chart, unicode);
      ASSERT_FALSE(text.empty());
      EXPECT_EQ(text.back(), '\n');
      for (const std::string& line : Lines(text)) {
        // The limit is in characters, not bytes: a line of 80 block characters is far longer than
        // 80 bytes.
        EXPECT_LE(Columns(line), 80u) << c.amount << ": " << line;
        EXPECT_TRUE(line.empty() || line.back() != ' ') << line;
        if (!unicode) {
          for (unsigned char ch : line) EXPECT_LT(ch, 0x80) << line;
        }
      }
    }
  }
}

}  // namespace
}  // namespace morvale
