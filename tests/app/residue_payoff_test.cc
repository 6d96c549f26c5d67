// A loan whose accelerated balance the single-precision arithmetic leaves a few
// millionths above 0 in 04/2047: 150,000.00 at 5 % for 30 years from 01/26 with 150.00
// extra. Every face shows it paid off in that month, after 256 payments, where each
// once said it was never paid off (360 payments, a last payment of 0.00).
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "app/shell_fixture.h"
#include "support/command_runner.h"
#include "support/json_reader.h"

namespace morvale {
namespace {

using testing::Join;
using testing::RunMorvale;

const std::vector<std::string> kResidueLoan = {"--amount", "150000", "--rate",  "5",
                                               "--years",  "30",     "--start", "01/26"};
constexpr const char* kPaidOff = "Pd off: 21 Yrs  4 Mths";

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(ResiduePayoffTest, EveryCommandShowsThePayoffMonth) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> shown;
  };
  const std::vector<Case> cases = {
      {"summary",
       Join({"report", "summary", "--extra", "150"}, kResidueLoan),
       {"Payments                       360            256   (104 fewer)",
        "Paid off                   12/2055        04/2047",
        "Last payment                807.82         430.16"}},
      {"comparison",
       Join({"report", "comparison", "--by", "year", "--extra", "150"}, kResidueLoan),
       {kPaidOff}},
      {"plan",
       Join({"plan", "--save", "45871.57"}, kResidueLoan),
       {"Extra needed  150.00 every month",
        "Payments                       360            256   (104 fewer)"}},
      {"compare",
       Join({"compare", "--scenario", "--extra 150", "--scenario", "--extra 151"}, kResidueLoan),
       {"scenario 1  38,250.00   256 04/2047     104", "scenario 2  38,480.19   255 03/2047*"}},
      {"chart",
       Join({"chart", "--extra", "150"}, kResidueLoan),
       {"with the extras paid off 04/2047"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileStore files;
    const testing::CommandOutcome o = RunMorvale(c.args, files);
    ASSERT_EQ(o.status, 0) << o.err;
    for (const std::string& part : c.shown) EXPECT_TRUE(Has(o.out, part)) << part << "\n" << o.out;
  }

  MemoryFileStore files;
  const testing::CommandOutcome json =
      RunMorvale(Join({"report", "summary", "--json", "--extra", "150"}, kResidueLoan), files);
  ASSERT_EQ(json.status, 0) << json.err;
  const std::optional<testing::JsonValue> value = testing::JsonReader::Parse(json.out);
  ASSERT_TRUE(value.has_value()) << json.out;
  const testing::JsonValue& accelerated = (*value)["accelerated"];
  EXPECT_EQ(accelerated["payments"].Number(), 256);
  EXPECT_EQ(accelerated["last_date"].text, "2047-04");
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Numbered(int number) {
  char text[16];
  std::snprintf(text, sizeof text, "%4d ", number);
  return text;
}

// Amortization tables whose balance the float stores leave a few millionths from 0
// in their last month: above 0 the next month used to pay 0.00, below it the month
// showed -0.00 (or -0.01) and an all-zero month followed. Each table now ends in
// the month it shows the balance 0.00, in every format, as the summary says.
TEST(ResiduePayoffTest, AmortizationTablesEndInTheMonthShownPaidOff) {
  struct Case {
    const char* kind;
    std::vector<std::string> loan;
    int last_month;
  };
  const std::vector<Case> cases = {
      {"accelerated",
       {"--amount", "100000", "--rate", "4.5", "--years", "30", "--start", "01/92", "--extra",
        "293"},
       170},
      {"accelerated",
       {"--amount", "100000", "--rate", "3", "--years", "30", "--start", "01/92", "--extra", "256"},
       185},
      {"accelerated",
       {"--amount", "813000", "--rate", "26.535", "--years", "1", "--months", "5", "--start",
        "04/49", "--extra", "90604.35"},
       6},
      {"accelerated",
       {"--amount", "31.88", "--rate", "7.442", "--years", "30", "--months", "2", "--start",
        "01/69", "--extra", "256"},
       1},
      {"plain",
       {"--amount", "2.60", "--rate", "9.742", "--years", "19", "--months", "1", "--start",
        "03/08"},
       158},
      {"plain", {"--amount", "206.26", "--rate", "24.154", "--years", "3", "--start", "12/28"}, 36},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.loan[1] + " last month " +
                 std::to_string(c.last_month));
    MemoryFileStore files;
    const testing::CommandOutcome text =
        RunMorvale(Join({"report", c.kind, "--by", "payment"}, c.loan), files);
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_FALSE(Has(text.out, "-0.0")) << text.out;
    bool last_listed = false;
    for (const std::string& line : Lines(text.out)) {
      if (line.starts_with(Numbered(c.last_month))) {
        last_listed = true;
        EXPECT_TRUE(line.ends_with(" 0.00")) << line;
      }
      EXPECT_FALSE(line.starts_with(Numbered(c.last_month + 1))) << line;
    }
    EXPECT_TRUE(last_listed) << text.out;

    const testing::CommandOutcome csv =
        RunMorvale(Join({"report", c.kind, "--csv"}, c.loan), files);
    ASSERT_EQ(csv.status, 0) << csv.err;
    const std::vector<std::string> rows = Lines(csv.out);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.last_month) + 1) << csv.out;
    // number,date,payment,interest,principal,extra,balance,...
    std::vector<std::string> fields;
    std::istringstream row(rows.back());
    for (std::string field; std::getline(row, field, ',');) fields.push_back(field);
    ASSERT_GE(fields.size(), 7u) << rows.back();
    EXPECT_EQ(fields[0], std::to_string(c.last_month));
    EXPECT_NE(fields[2], "0.00") << rows.back();
    EXPECT_EQ(fields[6], "0.00") << rows.back();

    const testing::CommandOutcome json =
        RunMorvale(Join({"report", c.kind, "--json"}, c.loan), files);
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_FALSE(Has(json.out, "-0.0")) << json.out;
    const std::optional<testing::JsonValue> value = testing::JsonReader::Parse(json.out);
    ASSERT_TRUE(value.has_value()) << json.out;
    std::vector<const testing::JsonValue*> months;
    for (const testing::JsonValue& item : (*value)["rows"].items)
      if (item["kind"].text == "month") months.push_back(&item);
    ASSERT_EQ(months.size(), static_cast<std::size_t>(c.last_month));
    EXPECT_EQ((*months.back())["number"].Number(), c.last_month);
    EXPECT_EQ((*months.back())["balance"].Number(), 0);
    EXPECT_GT((*months.back())["principal"].Number(), 0);
    const testing::JsonValue& summary = (*value)["summary"];
    const char* side = std::string(c.kind) == "plain" ? "regular" : "accelerated";
    EXPECT_EQ(summary[side]["payments"].Number(), c.last_month);
    EXPECT_NE(summary[side]["last_payment"].Number(), 0);
  }
}

class ResiduePayoffScreenTest : public ShellTest {};

// The comparison table on the screen and on the printer, by year: the totals line.
TEST_F(ResiduePayoffScreenTest, TheTablesTotalsLineShowsThePayoff) {
  Reach({"x", "1", "{Enter}", "150000{Enter}", "5{Enter}", "30", "{Enter}", "2", "{Enter}", "01",
         "26", "Y", "N", "150{Enter}", "{F2}", "{Enter}"});
  EXPECT_TRUE(Shows(kPaidOff)) << Text();
  bool printed = false;
  for (const std::string& line : printer_.Lines()) printed = printed || Has(line, kPaidOff);
  EXPECT_TRUE(printed) << printer_.Bytes();
}

// The amortization tables on the screen and on the printer. 813,000.00 at 26.535 %
// for 1 year 5 months from 04/49 with 90,604.35 extra ends in 09/49 at 0.00, where it
// showed -0.01 and then an all-zero 10/49; the plain table of 40.54 at 33.06 % for a
// year from 05/58 ends in 04/59 at 0.00, where it showed -0.00 (`report plain` is
// its printed report).
TEST_F(ResiduePayoffScreenTest, TheAmortizationTablesEndInTheMonthShownPaidOff) {
  struct Case {
    std::vector<std::string> keys;
    std::string last_row;
    std::string next_month;
    bool printed;  // the plain table's screen has no PRINT field
  };
  const std::vector<Case> cases = {
      {{"x", "2", "{Enter}", "813000{Enter}", "26.535", "1{Enter}", "5{Enter}", "1", "{Enter}",
        "04", "49", "Y", "N", "90604.35{Enter}", "{F2}"},
       " 9/49     2,894.18    63,274.59 75,883.83   130,884.48   813,000.00         0.00",
       "10/49",
       true},
      {{"x", "3", "{Enter}", "40.54{Enter}", "33.06{Enter}", "1{Enter}", "{Enter}", "1", "{Enter}",
        "05", "58", "{F2}"},
       " 4/59         0.11         7.63              3.95        40.54         0.00",
       " 5/59",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys[3]);
    printer_ = RecordingPrinter();
    Reach(c.keys);
    EXPECT_TRUE(Shows("Enter 1 to Calc new values")) << Text();
    EXPECT_TRUE(Shows(c.last_row)) << Text();
    EXPECT_FALSE(Shows(c.next_month)) << Text();
    EXPECT_FALSE(Shows("-0.0")) << Text();
    bool printed = false;
    for (const std::string& line : printer_.Lines()) {
      printed = printed || Has(line, c.last_row);
      EXPECT_FALSE(Has(line, c.next_month)) << line;
      EXPECT_FALSE(Has(line, "-0.0")) << line;
    }
    EXPECT_EQ(printed, c.printed) << printer_.Bytes();
  }
}

}  // namespace
}  // namespace morvale
