// A loan under way (--balance, --as-of, --payment, --months-left) through the
// commands: the schedule of a statement is the loan's own from that month on.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/command_runner.h"

namespace morvale {
namespace {

using testing::CommandTest;
using testing::Join;
using Args = std::vector<std::string>;

// The month rows of a CSV without quoted fields, each by its header's names.
std::vector<std::map<std::string, std::string>> CsvRows(const std::string& text) {
  std::vector<std::vector<std::string>> records;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields;
    std::istringstream fields_in(line);
    for (std::string field; std::getline(fields_in, field, ',');) fields.push_back(field);
    records.push_back(fields);
  }
  std::vector<std::map<std::string, std::string>> rows;
  for (std::size_t r = 1; r < records.size(); ++r) {
    std::map<std::string, std::string> row;
    for (std::size_t k = 0; k < records[0].size() && k < records[r].size(); ++k) {
      row[records[0][k]] = records[r][k];
    }
    rows.push_back(row);
  }
  return rows;
}

class UnderWayTest : public CommandTest {
 protected:
  std::vector<std::map<std::string, std::string>> Csv(const Args& args) {
    const testing::CommandOutcome o = Run(Join(args, {"--csv"}));
    EXPECT_EQ(o.status, 0) << o.err;
    return CsvRows(o.out);
  }
};

// The statement of payment k of a loan typed from its first day: the balance before
// it, its month, and the payment and/or the months left; its rows are the loan's rows
// k, k+1, ... to the cent, and so are its payoff month and interest.
TEST_F(UnderWayTest, StatementScheduleIsTheLoanFromThatMonthOn) {
  struct Case {
    Args loan;         // from the first day, starting 01/26
    std::size_t k;     // the payment of the statement
    bool payment;      // --payment given
    bool months_left;  // --months-left given
    Args extras;       // paid from the statement's month on, as in the loan
  };
  const Args loan_300k = {"--amount", "300000", "--rate", "6.5", "--years", "30"};
  const Args loan_200k = {"--amount", "200000", "--rate", "5", "--years", "15"};
  const std::vector<Case> cases = {
      {loan_300k, 15, true, true, {}},
      {loan_300k, 200, true, true, {}},
      {loan_200k, 61, true, false, {}},  // its last payment is not above the level one
      {loan_300k, 30, false, true, {}},  // the level payment of what is left is the loan's
      {loan_300k, 15, true, true, {"--period", "03/27-end=250"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.loan) + " at payment " + std::to_string(c.k));
    const std::string kind = c.extras.empty() ? "plain" : "accelerated";
    Args original = Join({"report", kind, "--start", "01/26"}, c.loan);
    const auto from_day_one = Csv(Join(original, c.extras));
    const auto level = Csv(Join({"report", "plain", "--start", "01/26"}, c.loan));
    ASSERT_GT(from_day_one.size(), c.k);
    const std::string balance = c.k == 1 ? "300000" : from_day_one[c.k - 2].at("balance");
    const std::string date = from_day_one[c.k - 1].at("date");  // YYYY-MM
    Args statement = {"report", kind, "--balance", balance, "--as-of", date, "--rate", c.loan[3]};
    if (c.payment) statement = Join(statement, {"--payment", level[0].at("payment")});
    if (c.months_left) {
      statement = Join(statement, {"--months-left", std::to_string(level.size() - c.k + 1)});
    }
    const auto later = Csv(Join(statement, c.extras));
    ASSERT_EQ(later.size(), from_day_one.size() - c.k + 1);
    for (std::size_t m = 0; m < later.size(); ++m) {
      for (const char* column : {"date", "payment", "interest", "principal", "extra", "balance"}) {
        ASSERT_EQ(later[m].at(column), from_day_one[c.k - 1 + m].at(column))
            << "row " << m + 1 << " " << column;
      }
    }
  }
}

TEST_F(UnderWayTest, SummarySaysTheBalanceThePaymentAndThePaymentsLeft) {
  const testing::CommandOutcome o =
      Run({"report", "summary", "--balance", "241,512.33", "--as-of", "03/2027", "--payment",
           "1896.20", "--rate", "6.5", "--extra", "200"});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out.substr(0, o.out.find('\n')),
            "Balance 241,512.33 on 03/2027, payment 1,896.20, 217 payments left (cents)");
  const testing::JsonValue json =
      Json({"report", "summary", "--balance", "241512.33", "--as-of", "03/27", "--payment",
            "1896.20", "--rate", "6.5", "--json"});
  EXPECT_EQ(json["arithmetic"].text, "cents");
  EXPECT_EQ(json["start"].text, "2027-03");
  EXPECT_EQ(json["payment"].text, "1896.20");
  EXPECT_EQ(json["regular"]["payments"].text, "217");
}

TEST_F(UnderWayTest, RefusalsAreOneLineAndStatusTwo) {
  const Args loan = {"--balance", "10000", "--as-of", "03/27", "--rate", "6"};
  const std::vector<std::pair<Args, std::string>> cases = {
      {Join(loan, {"--payment", "50"}),
       "--payment 50.00 does not cover the first month's interest 50.00: it never pays the loan "
       "off"},
      {Join(loan, {"--payment", "49.99"}),
       "--payment 49.99 does not cover the first month's interest 50.00: it never pays the loan "
       "off"},
      {Join(loan, {"--payment", "50.01"}),
       "--payment 50.01 repays the balance in more than 371 months"},
      {Join(loan, {"--payment", "500", "--classic"}),
       "--balance: a loan under way is computed in cents only; --classic is the tables' "
       "arithmetic of a new loan"},
      {loan, "--balance needs --payment P, --months-left N or both"},
      {{"--balance", "10000", "--rate", "6", "--payment", "500"},
       "--balance needs --as-of MM/YY, the month of the next payment"},
      {Join(loan, {"--months-left", "12", "--years", "1"}),
       "--months-left and --years/--months cannot be combined: both are the time left"},
      {Join(loan, {"--payment", "500", "--amount", "20000"}),
       "--amount and --balance cannot be combined (--original-amount gives the loan's first "
       "amount)"},
      {Join(loan, {"--payment", "500", "--start", "01/27"}),
       "--start and --balance cannot be combined: the loan starts at --as-of"},
      {{"--amount", "10000", "--rate", "6", "--years", "1", "--payment", "500"},
       "--payment applies to a loan under way: give its --balance B --as-of MM/YY"},
      {Join(loan, {"--payment", "500", "--loan", "7"}),
       "--balance and --loan cannot be combined: a loan under way is typed with its options"},
  };
  for (const auto& [args, message] : cases) {
    SCOPED_TRACE(message);
    for (const char* command : {"report", "chart"}) {
      Args words = {command};
      if (std::string(command) == "report") words.push_back("summary");
      const testing::CommandOutcome o = Run(Join(words, args));
      EXPECT_EQ(o.status, 2);
      EXPECT_EQ(o.out, "");
      EXPECT_EQ(o.err, "morvale: " + std::string(command) + ": " + message + "\n");
    }
  }
}

}  // namespace
}  // namespace morvale
