/*
 * Runs the loans command against in-memory files and checks its text, JSON and CSV output. The
 * fixture supplies one good loan file; a helper adds another good one and three damaged ones, and
 * a test changes the file map before running the command, since the listing is built from it.
 * Figures for a good loan are compared with what the report command says of the same loan, so the
 * two commands must agree. Damaged files must appear as rows with a reason, while bad options must
 * end the command with status 2.
 */
#include "cli/loans_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/command_runner.h"

namespace morvale {
namespace {

using testing::CommandTest;
using testing::Join;
using Args = std::vector<std::string>;

class LoansCommandTest : public CommandTest {
 protected:
  // LOAN07.DAT (the fixture's), LOAN12.DAT, and three files that cannot be listed.
  void AddFiles() {
    files_.files()["LOAN12.DAT"] = testing::ReadTestFile("LOAN12.DAT");
    // A single text where the loan line needs seven, so the count is what gets reported.
    files_.files()["LOAN03.DAT"] = "garbage\r\n";
    // All seven texts are present here, so the reading gets as far as the rate, and 99.500 is
    // above the limit of 35.
    files_.files()["LOAN08.DAT"] =
        "\"  100,000.00\",\"99.500\",\"30\",\"199211\",\"X\",\"1\",\"   \"\r\n";
    files_.files()["LOAN09.DAT"] = "";
  }
};

// Every file, in number order; a damaged one with its reason; the good ones with
// report's summary of them.
TEST_F(LoansCommandTest, EveryFileIsListedTheDamagedOnesWithTheirReason) {
  AddFiles();
  const testing::JsonValue json = Json({"loans", "--json"});
  const auto& loans = json["loans"].items;
  // An assertion that stops the test, because the lines below index loans[0] to loans[4].
  ASSERT_EQ(loans.size(), 5u);
  // By number, 12 comes last; sorted as the texts shown here it would come first.
  const std::vector<std::string> numbers = {"3", "7", "8", "9", "12"};
  for (std::size_t i = 0; i < loans.size(); ++i) EXPECT_EQ(loans[i]["number"].text, numbers[i]);
  EXPECT_EQ(loans[0]["error"].text, "the loan line has 1 of its 7 texts");
  EXPECT_EQ(loans[2]["error"].text, "rate '99.500' is outside .001 to 35");
  // For the empty file only the presence of a reason is checked, so its wording can change freely.
  EXPECT_FALSE(loans[3]["error"].text.empty());
  const testing::JsonValue& main_street = loans[1];
  EXPECT_EQ(main_street["description"].text, "MAIN STREET HOUSE");
  EXPECT_EQ(main_street["periods"].text, "3");
  // Neither command is given an arithmetic option, so both use the default, cents; the fields can
  // then be compared as exact texts.
  const testing::JsonValue summary = Json({"report", "summary", "--loan", "7", "--json"});
  EXPECT_EQ(main_street["amount"].text, summary["amount"].text);
  EXPECT_EQ(main_street["rate"].text, summary["rate"].text);
  EXPECT_EQ(main_street["start"].text, summary["start"].text);
  EXPECT_EQ(main_street["paid_off"].text, summary["accelerated"]["last_date"].text);
  EXPECT_EQ(main_street["payments_saved"].text, summary["months_saved"].text);
  EXPECT_EQ(main_street["interest_saved"].text, summary["interest_saved"].text);
  EXPECT_EQ(main_street["arithmetic"].text, "cents");
  // This loan has no periods of extra payments, so nothing is paid off early and the saving is 0,
  // not an empty text.
  EXPECT_EQ(loans[4]["periods"].text, "0");
  EXPECT_EQ(loans[4]["payments_saved"].text, "0");

  // Damaged files do not make the command fail: the status stays 0 and the reason takes the place
  // of the figures.
  const testing::CommandOutcome text = Run({"loans"});
  EXPECT_EQ(text.status, 0);
  EXPECT_NE(text.out.find("\n03 LOAN03.DAT not read: the loan line has 1 of its 7 texts\n"),
            std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find("\n07 MAIN STREET HOUSE       100,000.00  10.500  360 11/1992 3 periods"
                          "    11/2010   143        115,929.72\n"),
            std::string::npos)
      << text.out;
  // The classic arithmetic gives 115931.27 of interest saved where cents gives 115,929.72, so this
  // also shows that the option reaches the listing.
  const testing::CommandOutcome csv = Run({"loans", "--csv", "--classic"});
  EXPECT_EQ(csv.status, 0);
  // The reason is the last field: a damaged row leaves the fields between file name and reason
  // empty, and a good row ends in a comma because its reason is empty.
  EXPECT_NE(csv.out.find("\r\n3,LOAN03.DAT,,,,,,,,,,,the loan line has 1 of its 7 texts\r\n"),
            std::string::npos)
      << csv.out;
  EXPECT_NE(csv.out.find("\r\n7,LOAN07.DAT,MAIN STREET HOUSE,100000.00,10.500,360,1992-11,3,"
                         "2010-11,143,115931.27,classic,\r\n"),
            std::string::npos)
      << csv.out;
}

// The columns stay in line for the most periods a file holds (36 pages of 9).
TEST_F(LoansCommandTest, TheColumnsHoldTheMostPeriods) {
  std::string file =
      "\"  100,000.00\",\"10.500\",\"30\",\"199211\",\"MANY PERIODS        \",\"1\",\"   \"\r\n";
  // One-month periods without gaps or overlaps: i = 0 gives 199301 and i = 323 gives 201912, each
  // written twice as first and last month.
  for (int i = 0; i < 324; ++i) {
    const int year = 1993 + i / 12, month = i % 12 + 1;
    const std::string from = std::to_string(year * 100 + month);
    file += "\"" + from + from + "\",\"    10.00\"\r\n";
  }
  files_.files()["LOAN05.DAT"] = file;
  const testing::CommandOutcome text = Run({"loans"});
  ASSERT_EQ(text.status, 0) << text.err;
  const std::size_t header_end = text.out.find('\n');
  const std::string header = text.out.substr(0, header_end);
  const std::string row =
      text.out.substr(header_end + 1, text.out.find('\n', header_end + 1) - header_end - 1);
  EXPECT_NE(row.find("324 periods"), std::string::npos) << row;
  EXPECT_EQ(row.size(), header.size()) << header << "\n" << row;
  // The date has seven characters under an eight-character heading, hence the leading space; a
  // shifted column would cut it differently.
  EXPECT_EQ(row.substr(header.find("paid off"), 8), " 10/2020") << header << "\n" << row;
}

TEST_F(LoansCommandTest, NoFilesIsAnEmptyListAndStatusZero) {
  files_.files().clear();
  const testing::CommandOutcome text = Run({"loans"});
  EXPECT_EQ(text.status, 0);
  EXPECT_EQ(text.out, "No loan files (LOANnn.DAT) in the current directory\n");
  EXPECT_EQ(Json({"loans", "--json"})["loans"].items.size(), 0u);
  const testing::CommandOutcome csv = Run({"loans", "--csv"});
  // The first line end is also the last two characters, so exactly one line was written.
  EXPECT_EQ(csv.out.find("\r\n"), csv.out.size() - 2);  // the header alone
}

TEST_F(LoansCommandTest, BadUsageIsOneLineAndStatusTwo) {
  const std::vector<std::pair<Args, std::string>> cases = {
      {{"--amount", "5"}, "loans: --amount does not apply to loans"},
      {{"--extra", "5"}, "loans: --extra does not apply to loans"},
      {{"7"}, "loans: unexpected argument '7'"},
      {{"--csv", "--json"}, "loans: --csv and --json cannot be combined"},
      {{"--cents", "--classic"}, "loans: --cents and --classic cannot be combined"},
  };
  // Comparing the whole error text, not a part of it, proves that one line is printed and nothing
  // follows it.
  for (const auto& [args, message] : cases) {
    const testing::CommandOutcome o = Run(Join({"loans"}, args));
    EXPECT_EQ(o.status, 2) << message;
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "morvale: " + message + "\n");
  }
}

}  // namespace
}  // namespace morvale
