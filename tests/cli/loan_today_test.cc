// The loan as it stands today through the commands: a loan under way (--balance,
// --as-of, --payment, --months-left), whose statement's schedule is the loan's own
// from that month on, and mortgage insurance (--home-value, --pmi, --pmi-until).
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

class LoanTodayTest : public CommandTest {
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
TEST_F(LoanTodayTest, StatementScheduleIsTheLoanFromThatMonthOn) {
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

TEST_F(LoanTodayTest, SummarySaysTheBalanceThePaymentAndThePaymentsLeft) {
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

TEST_F(LoanTodayTest, RefusalsAreOneLineAndStatusTwo) {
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

// "123456.78" from cents.
std::string Money(long long cents) {
  return std::to_string(cents / 100) + "." + (cents % 100 < 10 ? "0" : "") +
         std::to_string(cents % 100);
}

long long CentsOf(const std::string& money) {
  const std::size_t point = money.find('.');
  return std::stoll(money.substr(0, point)) * 100 + std::stoll(money.substr(point + 1));
}

// A home value whose 80 % (or 78 %) is exactly a month's end balance ends the
// insurance with that month; a cent less of value ends it a month later.
TEST_F(LoanTodayTest, InsuranceEndsInTheFirstMonthAtOrBelowThePercentage) {
  const Args loan = {"--amount", "300000", "--rate", "6.5", "--years", "30", "--start", "01/26"};
  const auto rows = Csv(Join({"report", "plain"}, loan));
  for (const int until : {80, 78}) {
    std::size_t month = 12;  // the first month from 12 whose balance is `until` % of whole cents
    while ((CentsOf(rows[month - 1].at("balance")) * 100) % until != 0) ++month;
    const long long value = CentsOf(rows[month - 1].at("balance")) * 100 / until;
    SCOPED_TRACE(std::to_string(until) + " % of " + Money(value));
    for (const auto& [home_value, last] :
         {std::pair{value, month}, std::pair{value + 1, month}, std::pair{value - 1, month + 1}}) {
      Args insured = Join(loan, {"--home-value", Money(home_value), "--pmi", "0.55"});
      if (until == 78) insured = Join(insured, {"--pmi-until", "78"});
      const testing::JsonValue json = Json(Join({"report", "summary"}, Join(insured, {"--json"})));
      const testing::JsonValue& pmi = json["pmi"]["regular"];
      EXPECT_EQ(pmi["payments"].text, std::to_string(last)) << Money(home_value);
      EXPECT_EQ(pmi["last_date"].text, rows[last - 1].at("date"));
      EXPECT_EQ(CentsOf(pmi["paid"].text), 13750LL * static_cast<long long>(last));
      // The CSV's premiums: 137.50 through that month, none after.
      const auto insured_rows = Csv(Join({"report", "plain"}, insured));
      for (std::size_t m = 1; m <= insured_rows.size(); ++m) {
        ASSERT_EQ(insured_rows[m - 1].at("pmi"), m <= last ? "137.50" : "0.00") << m;
      }
    }
  }
}

TEST_F(LoanTodayTest, SummarySaysWhatTheExtrasSaveOfTheInsurance) {
  const testing::CommandOutcome o =
      Run({"report", "summary", "--amount", "300000", "--rate", "6.5", "--years", "30", "--start",
           "01/26", "--home-value", "333333", "--pmi", "0.55", "--extra", "500"});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.out.find("PMI paid                 13,062.50       5,362.50\n"
                       "PMI ends 03/2029 with the extras, 11/2033 without; PMI saved 7,700.00\n"),
            std::string::npos)
      << o.out;
  // Of a loan under way the premium is a rate of the original amount.
  const testing::JsonValue json =
      Json({"report", "summary", "--balance", "241512.33", "--as-of", "03/27", "--payment",
            "1896.20", "--rate", "6.5", "--home-value", "300000", "--pmi", "0.5",
            "--original-amount", "300000", "--extra", "100", "--json"});
  EXPECT_EQ(json["pmi"]["premium"].text, "125.00");
  EXPECT_EQ(CentsOf(json["pmi"]["saved"].text),
            CentsOf(json["pmi"]["regular"]["paid"].text) -
                CentsOf(json["pmi"]["accelerated"]["paid"].text));
}

// plan --pmi-off-by: the smallest extra whose last premium is in that month or
// earlier, as report's summary has it; a cent less ends it later.
TEST_F(LoanTodayTest, PlanFindsTheExtraThatEndsTheInsuranceByAMonth) {
  const Args loan = {"--amount", "300000", "--rate",       "6.5",    "--years", "30",
                     "--start",  "01/26",  "--home-value", "333333", "--pmi",   "0.55"};
  for (const char* by : {"12/29", "06/2031"}) {
    SCOPED_TRACE(by);
    const testing::JsonValue plan =
        Json(Join(Join({"plan"}, loan), {"--pmi-off-by", by, "--json"}));
    EXPECT_EQ(plan["goal"]["kind"].text, "pmi_off_by");
    const long long extra = CentsOf(plan["extra"].text);
    ASSERT_GT(extra, 0);
    const auto last_premium = [&](long long cents) {
      const testing::JsonValue summary =
          Json(Join(Join({"report", "summary"}, loan), {"--extra", Money(cents), "--json"}));
      return summary["pmi"]["accelerated"]["last_date"].text;
    };
    EXPECT_LE(last_premium(extra), plan["goal"]["value"].text);
    EXPECT_GT(last_premium(extra - 1), plan["goal"]["value"].text);
  }
  const testing::CommandOutcome uninsured =
      Run({"plan", "--amount", "300000", "--rate", "6.5", "--years", "30", "--start", "01/26",
           "--pmi-off-by", "12/29"});
  EXPECT_EQ(uninsured.status, 2);
  EXPECT_EQ(uninsured.err,
            "morvale: plan: --pmi-off-by needs the loan's mortgage insurance: --pmi RATE "
            "--home-value V\n");
}

// Every schedule CSV a command writes without an arithmetic option: each balance is
// the previous one less the principal, and the principal adds up to the loan, on
// each side of a comparison, by month and by year, for new loans and loans under way.
TEST_F(LoanTodayTest, EveryDefaultCsvAddsUpExactly) {
  const Args loan = {"--amount", "287345.67", "--rate", "6.5", "--years", "30", "--start", "01/26"};
  const Args under_way = {"--balance", "241512.33", "--as-of", "03/27",
                          "--payment", "1896.20",   "--rate",  "6.5"};
  struct Case {
    Args args;
    long long loan_cents;
  };
  std::vector<Case> cases;
  for (const char* by : {"month", "year", "payment"}) {
    for (const auto& [terms, cents] :
         {std::pair{loan, 28'734'567LL}, std::pair{under_way, 24'151'233LL}}) {
      cases.push_back({Join(Join({"report", "plain", "--by", by}, terms), {}), cents});
      cases.push_back(
          {Join(Join({"report", "accelerated", "--by", by}, terms), {"--extra", "123.45"}), cents});
      cases.push_back({Join(Join({"report", "comparison", "--by", by}, terms),
                            {"--period", "03/27-02/30=1000", "--lump", "06/31=20000"}),
                       cents});
    }
  }
  cases.push_back({Join({"report", "comparison"},
                        Join(loan, {"--extra", "500", "--home-value", "333333", "--pmi", "0.55"})),
                   28'734'567LL});
  cases.push_back({{"report", "accelerated", "--loan", "7"}, 10'000'000LL});
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const auto rows = Csv(c.args);
    ASSERT_FALSE(rows.empty());
    std::vector<std::string> sides = {""};
    if (rows[0].count("regular_balance")) sides = {"regular_", "accelerated_"};
    for (const std::string& side : sides) {
      long long balance = c.loan_cents;
      long long principal_sum = 0;
      for (std::size_t r = 0; r < rows.size(); ++r) {
        const long long principal = CentsOf(rows[r].at(side + "principal"));
        ASSERT_EQ(CentsOf(rows[r].at(side + "balance")), balance - principal) << side << r + 1;
        balance -= principal;
        principal_sum += principal;
      }
      EXPECT_EQ(principal_sum, c.loan_cents) << side;
      EXPECT_EQ(balance, 0) << side;
    }
  }
}

TEST_F(LoanTodayTest, InsuranceRefusalsAreOneLineAndStatusTwo) {
  const Args loan = {"--amount", "300000", "--rate", "6.5", "--years", "30", "--start", "01/26"};
  const std::vector<std::pair<Args, std::string>> cases = {
      {{"--pmi", "0.5"}, "--pmi needs --home-value V, the home's value"},
      {{"--home-value", "350000"}, "--home-value needs --pmi RATE, the insurance's annual rate"},
      {{"--pmi-until", "78"}, "--pmi-until applies with --pmi RATE --home-value V"},
      {{"--pmi", "0.5", "--home-value", "350000", "--pmi-until", "101"},
       "--pmi-until: 101 is outside 1 to 100"},
      {{"--pmi", "0.5", "--home-value", "350000", "--classic"},
       "--pmi: mortgage insurance is computed in cents only; --classic is the tables' arithmetic "
       "of a new loan"},
      {{"--original-amount", "350000"},
       "--original-amount applies to a loan under way: give its --balance B --as-of MM/YY"},
  };
  for (const auto& [args, message] : cases) {
    const testing::CommandOutcome o = Run(Join(Join({"report", "summary"}, loan), args));
    EXPECT_EQ(o.status, 2) << message;
    EXPECT_EQ(o.err, "morvale: report: " + message + "\n");
  }
  // Of a loan under way, the amount insured without the insurance.
  const testing::CommandOutcome o =
      Run({"report", "summary", "--balance", "90000", "--as-of", "01/26", "--rate", "6", "--years",
           "25", "--original-amount", "120000"});
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.err, "morvale: report: --original-amount applies with --pmi RATE --home-value V\n");
}

}  // namespace
}  // namespace morvale
