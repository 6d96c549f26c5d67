/*
 * Tests the reconcile command, which sets the payments actually made, read from a CSV file,
 * against a loan's schedule, and the --statement option, which compares single balances. Most
 * tests put a file in the scratch folder, run the command and read its CSV answer through Rows, or
 * look for lines in its text or JSON. They cover payments on schedule, ahead, behind and beyond
 * what is owed, the forms of dates and amounts, and the errors. The last test holds the help, the
 * manual page and the README to what the program does.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "books_fixture.h"
#include "cli/option_table.h"

namespace morvale::testing {
namespace {

// A plain loan of 877.57 a month, first payment 11/1992.
const std::vector<std::string> kLoan = {"--amount", "100000", "--rate",  "10",
                                        "--years",  "30",     "--start", "11/92"};

// The loan's terms come first and the test's own options after them; --actual is left to the
// caller.
std::vector<std::string> Reconcile(std::vector<std::string> more) {
  std::vector<std::string> args = {"reconcile"};
  args.insert(args.end(), kLoan.begin(), kLoan.end());
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// A bank's CSV of `months` payments of 877.57 from 11/1992, the ones in `skip` left
// out and `extra` added to the payment of month `extra_month` (1-based).
std::string BankFile(int months, std::vector<int> skip = {}, int extra_month = 0,
                     std::string extra = "") {
  std::string csv = "Date,Amount\r\n";
  for (int m = 1; m <= months; ++m) {
    // A month left out loses its extra payment too, since the rest of the loop is skipped.
    if (std::find(skip.begin(), skip.end(), m) != skip.end()) continue;
    // The loan starts in November, so m = 1 gives (10 % 12) + 1 = 11 in 1992, and m = 3 gives (12
    // % 12) + 1 = 1 with 12 / 12 = 1 year added, which is January 1993.
    const int month = (9 + m) % 12 + 1;
    const int year = 1992 + (9 + m) / 12;
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-01", year, month);
    csv += std::string(date) + ",-877.57\r\n";
    // The extra is a second row on the same date, so that month has two payments. Its text goes in
    // as given and must carry its own minus sign. The default month 0 matches none, as m starts at
    // 1.
    if (m == extra_month) csv += std::string(date) + "," + extra + "\r\n";
  }
  return csv;
}

// The rows of the CSV answer, without the header.
std::vector<std::vector<std::string>> Rows(const std::string& csv) {
  std::vector<std::vector<std::string>> rows;
  // For an empty answer find returns npos, which wraps round to 1 when 2 is added. That is past
  // the end, so the result has no rows and the size checks in the tests fail plainly.
  std::size_t start = csv.find("\r\n") + 2;
  // Each row, the last one too, is expected to end in CR LF, as the next start is two characters
  // past its end.
  while (start < csv.size()) {
    const std::size_t end = csv.find("\r\n", start);
    std::vector<std::string> fields;
    std::string line = csv.substr(start, end - start);
    std::size_t from = 0;
    for (std::size_t comma; (comma = line.find(',', from)) != std::string::npos; from = comma + 1) {
      fields.push_back(line.substr(from, comma - from));
    }
    // What follows the last comma is a field as well, even when it is empty.
    fields.push_back(line.substr(from));
    rows.push_back(fields);
    start = end + 2;
  }
  return rows;
}

// Positions in a row of the answer, counted from 0: the balance owed less the scheduled one, which
// is negative when less is owed than planned, and the number of payments ahead, negative when
// behind. The tests also read 0 for the month, 2 for the interest and 4 for the balance owed.
constexpr std::size_t kDifference = 5;
constexpr std::size_t kAhead = 6;

// The same 14 payments, 11/1992 to 12/1993, arrive as hledger's register, bean-query's answer and
// a bank's file. Each must give a difference of nothing in each month.
TEST_F(BooksTest, PaymentsExactlyAsScheduledDifferByNothingInEveryShape) {
  // The schedule's own payments, as the real tools list them from its journal.
  std::vector<std::string> plain = {"report", "plain"};
  plain.insert(plain.end(), kLoan.begin(), kLoan.end());
  const CommandOutcome hledger = Run(Join(plain, {"--hledger"}));
  ASSERT_EQ(hledger.status, 0) << hledger.err;
  dir_.Put("loan.journal", hledger.out);
  // The end date is not included, so the list stops with the payment of 12/1993. That makes 2 + 12
  // = 14 payments, as many as BankFile(14) writes.
  const ToolRun reg = Tool("hledger -f loan.journal register assets:checking -O csv -e 1994-01-01");
  ASSERT_EQ(reg.status, 0) << reg.output;
  // The header is checked before the file is used, so a tool that names its columns differently
  // fails here and not later as a puzzling reconciliation.
  ASSERT_EQ(reg.output.substr(0, reg.output.find('\n')),
            "\"txnidx\",\"date\",\"code\",\"description\",\"account\",\"amount\",\"total\"");
  dir_.Put("register.csv", reg.output);
  const CommandOutcome beancount = Run(Join(plain, {"--beancount"}));
  dir_.Put("loan.beancount", beancount.out);
  const ToolRun query = Tool(
      "bean-query -q -f csv loan.beancount \"SELECT date, position WHERE account = "
      "'Assets:Checking' AND date < 1994-01-01\"");
  ASSERT_EQ(query.status, 0) << query.output;
  ASSERT_EQ(query.output.substr(0, query.output.find('\r')), "date,position");  // CR LF
  dir_.Put("query.csv", query.output);
  dir_.Put("bank.csv", BankFile(14));

  for (const std::string file : {"register.csv", "query.csv", "bank.csv"}) {
    const CommandOutcome o = Run(Reconcile({"--actual", file, "--csv"}));
    ASSERT_EQ(o.status, 0) << file << ": " << o.err;
    const auto rows = Rows(o.out);
    ASSERT_EQ(rows.size(), 14u) << file << "\n" << o.out;
    for (const auto& row : rows) {
      EXPECT_EQ(row[kDifference], "0.00") << file << " " << row[0];
      EXPECT_EQ(row[kAhead], "0") << file << " " << row[0];
    }
    EXPECT_EQ(rows.front()[0], "1992-11");
    EXPECT_EQ(rows.back()[0], "1993-12");
  }
  // The figures fit together: 359 payments of 877.57 and a last one of 881.54 come to 315,929.17,
  // which is the loan of 100,000 and 215,929.17 of interest.
  const CommandOutcome text = Run(Reconcile({"--actual", "bank.csv"}));
  EXPECT_NE(text.out.find("12/1993     877.57    828.29    99,345.99    99,345.99        0.00  "
                          "on schedule\n"),
            std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find("  paid off       10/2022, 360 payments, as planned\n"
                          "  last payment   881.54\n"
                          "  interest       215,929.17, as planned\n"),
            std::string::npos)
      << text.out;
}

// The third month is paid twice in one file and the fourth not at all in the other. From then on
// the count stays at 1 or -1, although the difference in money goes on growing with interest; it
// is therefore compared only in the month where it arises, when it is exactly one payment.
TEST_F(BooksTest, OneExtraPaymentIsOneAheadAndAMissedOneIsOneBehind) {
  dir_.Put("extra.csv", BankFile(6, {}, 3, "-877.57"));
  const auto ahead = Rows(Run(Reconcile({"--actual", "extra.csv", "--csv"})).out);
  ASSERT_EQ(ahead.size(), 6u);
  EXPECT_EQ(ahead[1][kAhead], "0");
  EXPECT_EQ(ahead[2][kAhead], "1");
  EXPECT_EQ(ahead[5][kAhead], "1");
  EXPECT_EQ(ahead[2][kDifference], "-877.57");

  dir_.Put("missed.csv", BankFile(6, {4}));
  const auto behind = Rows(Run(Reconcile({"--actual", "missed.csv", "--csv"})).out);
  ASSERT_EQ(behind.size(), 6u);
  EXPECT_EQ(behind[2][kAhead], "0");
  EXPECT_EQ(behind[3][kAhead], "-1");
  EXPECT_EQ(behind[3][kDifference], "877.57");  // the month's interest added, nothing paid
  EXPECT_EQ(behind[5][kAhead], "-1");

  // Ahead saves interest and ends sooner; behind costs interest.
  const CommandOutcome saved = Run(Reconcile({"--actual", "extra.csv", "--json"}));
  const std::optional<JsonValue> json = JsonReader::Parse(saved.out);
  ASSERT_TRUE(json) << saved.out;
  EXPECT_LT((*json)["interest_change"].Number(), 0);
  EXPECT_EQ((*json)["planned"]["paid_off"].text, "2022-10");
  // Months are written as YYYY-MM, so comparing them as text puts them in the order of time.
  EXPECT_LT((*json)["projected"]["paid_off"].text, "2022-10");
  const CommandOutcome cost = Run(Reconcile({"--actual", "missed.csv"}));
  EXPECT_NE(cost.out.find(" more than planned (215,929.17)\n"), std::string::npos) << cost.out;
}

// A loan under way pays what its lender charges: paid as its schedule says, it is on
// schedule and ends as planned, whichever way its payment is given.
TEST_F(BooksTest, ALoanUnderWayIsReconciledAgainstItsOwnPayment) {
  const std::vector<std::string> under_way = {"--balance", "50000",  "--as-of",
                                              "06/26",     "--rate", "6"};
  struct Case {
    std::vector<std::string> payment;
    const char* paid;  // each month, as the schedule has it
    const char* regular;
    const char* ending;
  };
  // At 6% the first month's interest on 50,000 is 250.00. Paying 1,000 takes 57 full payments and
  // one of 680.66, together 57,680.66, so the interest is 7,680.66. When both a payment and the
  // months left are given, the payment decides: the loan ends after 58 payments, not 60. With the
  // months alone, the payment of 966.64 is worked out from them.
  const Case cases[] = {
      {{"--payment", "1000"},
       "1000.00",
       "Regular payment 1,000.00\n",
       "  paid off       03/2031, 58 payments, as planned\n"
       "  last payment   680.66\n"
       "  interest       7,680.66, as planned\n"},
      {{"--payment", "1000", "--months-left", "60"},
       "1000.00",
       "Regular payment 1,000.00\n",
       "  paid off       03/2031, 58 payments, as planned\n"},
      {{"--months-left", "60"},
       "966.64",
       "Regular payment 966.64\n",
       "  paid off       05/2031, 60 payments, as planned\n"},
  };
  for (const Case& c : cases) {
    // The loop runs three loans through the same checks, so the trace adds the payment options of
    // the failing one to its message.
    SCOPED_TRACE(c.payment.front() + " " + c.payment.back());
    // The payments are positive here and negative in BankFile; either sign is read as money paid.
    dir_.Put("paid.csv", std::string("date,amount\n2026-06-01,") + c.paid + "\n2026-07-01," +
                             c.paid + "\n2026-08-01," + c.paid + "\n");
    std::vector<std::string> args = {"reconcile", "--actual", "paid.csv"};
    args.insert(args.end(), under_way.begin(), under_way.end());
    args.insert(args.end(), c.payment.begin(), c.payment.end());
    const CommandOutcome csv = Run(Join(args, {"--csv"}));
    ASSERT_EQ(csv.status, 0) << csv.err;
    for (const auto& row : Rows(csv.out)) EXPECT_EQ(row[kDifference], "0.00") << row[0];
    const CommandOutcome text = Run(args);
    EXPECT_NE(text.out.find(c.regular), std::string::npos) << text.out;
    EXPECT_NE(text.out.find(c.ending), std::string::npos) << text.out;
  }
}

TEST_F(BooksTest, APaymentBeyondWhatIsOwedIsKeptAsACredit) {
  dir_.Put("paid.csv", "date,amount\n1992-11-01,100000\n1992-12-01,877.57\n1993-01-01,100\n");
  const CommandOutcome o = Run(Reconcile({"--actual", "paid.csv", "--csv"}));
  ASSERT_EQ(o.status, 0) << o.err;
  const auto rows = Rows(o.out);
  ASSERT_EQ(rows.size(), 3u);
  // After the first month 100,000 + 833.33 - 100,000 = 833.33 is owed. The next month's interest
  // on that is 6.94, and 833.33 + 6.94 - 877.57 = -37.30, a credit. The last 100 is added to the
  // credit, which makes -137.30.
  EXPECT_EQ(rows[0][4], "833.33");  // the first month's interest still owed
  EXPECT_EQ(rows[1][2], "6.94");
  EXPECT_EQ(rows[1][4], "-37.30");
  EXPECT_EQ(rows[2][2], "0.00");  // no interest on a credit
  EXPECT_EQ(rows[2][4], "-137.30");
  const CommandOutcome text = Run(Reconcile({"--actual", "paid.csv"}));
  // The loan counts as paid off in the month the balance falls below zero, the second of 360,
  // hence 358 months sooner. The later payment does not move that date.
  EXPECT_NE(text.out.find("  paid off       12/1992, 2 payments, 358 months sooner than planned"),
            std::string::npos)
      << text.out;
}

TEST_F(BooksTest, DatesAreReadInTheirThreeFormsAndTheOrderFromTheFileOrTheOption) {
  // A 13 cannot be a month, so one such date settles the order for the whole file, including the
  // dates before it. The last file has its columns the other way round, which the header tells,
  // and amounts in quotes or after a currency sign.
  const std::string payments[] = {
      "date,amount\n11/01/1992,877.57\n12/01/1992,877.57\n01/13/1993,877.57\n",  // month first
      "date,amount\n01/11/1992,877.57\n01/12/1992,877.57\n13/01/1993,877.57\n",  // day first
      "date,amount\n01.11.1992,877.57\n01.12.1992,877.57\n13.01.1993,877.57\n",
      "amount,date\n\"-877.57\",1992-11-01\n\"-877.57\",1992-12-01\n$-877.57,1993-01-13\n",
  };
  for (const std::string& file : payments) {
    dir_.Put("paid.csv", file);
    const CommandOutcome o = Run(Reconcile({"--actual", "paid.csv", "--csv"}));
    ASSERT_EQ(o.status, 0) << file << o.err;
    const auto rows = Rows(o.out);
    ASSERT_EQ(rows.size(), 3u) << file;
    EXPECT_EQ(rows[2][0], "1993-01");
    // The third payment is made on the 13th and not the 1st. Payments are set against the schedule
    // by month, so the day makes no difference.
    EXPECT_EQ(rows[2][kDifference], "0.00") << file;
  }
  // With no day above 12 both orders are possible, and the command refuses to choose. The option
  // settles it: read day first, these are the payments of November and December.
  dir_.Put("paid.csv", "date,amount\n01/11/1992,877.57\n01/12/1992,877.57\n");
  EXPECT_EQ(Run(Reconcile({"--actual", "paid.csv"})).status, 2);
  const CommandOutcome told = Run(Reconcile({"--actual", "paid.csv", "--date-order", "dmy"}));
  EXPECT_EQ(told.status, 0) << told.err;
}

TEST_F(BooksTest, EachBadFileIsOneLineWithItsLineNumberAndNothingOnStandardOutput) {
  struct BadFile {
    std::string contents;
    std::string message;
  };
  const BadFile cases[] = {
      {"when,paid\n1992-11-01,877.57\n",
       "line 1: unknown header 'when,paid': expected date,amount (a bank's CSV), the CSV of "
       "hledger "
       "register, or of bean-query SELECT date, position"},
      {"date,amount\n1992-11-01,877.57\n03/04/1993,877.57\n",
       "line 3: date '03/04/1993' could be month/day or day/month; give --date-order mdy or dmy"},
      {"date,amount\n1992-11-01,877.57\n1992-12-01,87x.57\n",
       "line 3: amount '87x.57' is not an amount of money (like -1,056.78 or 877.57 USD)"},
      {"date,amount\n1992-11-01,877.575\n",
       "line 2: amount '877.575' is not an amount of money (like -1,056.78 or 877.57 USD)"},
      {"date,amount\n1992-11-01,877.57\n1992-10-01,877.57\n",
       "line 3: 1992-10-01 is before the loan's first payment in 1992-11"},
      {"date,amount\n1992-11-01,877.57\n1992-12-32,877.57\n",
       "line 3: date '1992-12-32' is no day"},
      {"date,amount\n1992-11-01,-877.57\n1992-12-01,877.57\n",
       "line 3: amount of the other sign than line 2's: the payments of a file all have one sign"},
      {"date,amount\n13/01/1993,877.57\n01/13/1993,877.57\n",
       "line 3: date '01/13/1993' has its day where line 2's '13/01/1993' has its month"},
      {"date,amount\n1992-11-01\n", "line 2: expected 2 fields, found 1"},
      {"date,amount\n\"1992-11-01,877.57\n", "line 2: a quoted field is not closed on its line"},
      {"date,amount\n", "line 1: no payments in the file"},
      {"", "line 1: the file is empty: expected a header row"},
  };
  for (const BadFile& c : cases) {
    dir_.Put("bad.csv", c.contents);
    const CommandOutcome o = Run(Reconcile({"--actual", "bad.csv"}));
    EXPECT_EQ(o.status, 2) << c.message;
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "morvale: reconcile: bad.csv " + c.message + "\n");
  }
  // A file that cannot be found gives status 1, while one that is found but cannot be understood
  // gives 2.
  const CommandOutcome missing = Run(Reconcile({"--actual", "nowhere.csv"}));
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "");
  // The file bad.csv is still there, empty, from the last row of the table, yet the message is
  // about the missing --start: without it the payments have no months to be set against.
  const CommandOutcome no_start =
      Run({"reconcile", "--amount", "1000", "--rate", "5", "--years", "1", "--actual", "bad.csv"});
  EXPECT_EQ(no_start.status, 2);
  EXPECT_EQ(no_start.err,
            "morvale: reconcile: the payments are set in the loan's months: --start MM/YY is "
            "required\n");
}

TEST_F(BooksTest, StatementsAgreeOrTheStatusSaysOtherwise) {
  std::vector<std::string> summary = {"report", "summary"};
  summary.insert(summary.end(), kLoan.begin(), kLoan.end());
  // The cents schedule's balances after 11/1992 and 12/1993.
  const CommandOutcome agree =
      Run(Join(summary, {"--statement", "11/92=99,955.76", "--statement", "12/93=99345.99"}));
  EXPECT_EQ(agree.status, 0) << agree.err;
  EXPECT_NE(agree.out.find("Statement    month     computed    statement  difference\n"
                           "             11/1992    99,955.76    99,955.76        0.00\n"
                           "             12/1993    99,345.99    99,345.99        0.00\n"
                           "All 2 statements agree to the cent.\n"),
            std::string::npos)
      << agree.out;
  // One cent is enough to differ: 99,345.99 computed less 99,345.98 stated is 0.01. The report is
  // still written in full, and status 1 with a line on standard error tells a script about it.
  const CommandOutcome differ = Run(Join(summary, {"--statement", "12/93=99345.98"}));
  EXPECT_EQ(differ.status, 1);
  EXPECT_NE(differ.out.find("0.01\n1 of 1 statement differs by a cent or more.\n"),
            std::string::npos)
      << differ.out;
  EXPECT_EQ(differ.err, "morvale: report: a statement's balance differs from the schedule's\n");

  // With data on standard output the check-points go to standard error.
  std::vector<std::string> plain = {"report", "plain", "--csv"};
  plain.insert(plain.end(), kLoan.begin(), kLoan.end());
  const CommandOutcome csv = Run(Join(plain, {"--statement", "11/92=99955.76"}));
  EXPECT_EQ(csv.status, 0);
  EXPECT_EQ(csv.err,
            "morvale: report: statement 11/1992: computed 99,955.76, statement 99,955.76, "
            "difference 0.00\n");
  // The schedule has no balance for a month before its first payment, so the check-point is
  // refused and not compared with the loan amount.
  EXPECT_EQ(Run(Join(summary, {"--statement", "10/92=100000"})).err,
            "morvale: report: --statement 10/92=100000: before the loan's first payment 11/1992\n");

  // With reconcile the statement is compared with the balance from the actual payments. After
  // 11/1992 it is 99,955.76; December adds 832.96 of interest and no payment, giving 100,788.72;
  // January adds 839.91 and takes 877.57 off, which leaves 100,751.06.
  dir_.Put("bank.csv", BankFile(3, {2}));
  const CommandOutcome actual =
      Run(Reconcile({"--actual", "bank.csv", "--statement", "01/93=100,751.06"}));
  EXPECT_EQ(actual.status, 0) << actual.err << actual.out;
  // The payments in the file end in 01/1993, so there is no actual balance for February. The
  // request is refused before anything is written to standard output.
  const CommandOutcome after = Run(Reconcile({"--actual", "bank.csv", "--statement", "02/93=1"}));
  EXPECT_EQ(after.status, 2);
  EXPECT_EQ(after.out, "");
}

}  // namespace
}  // namespace morvale::testing

namespace morvale::testing {
namespace {

// The amount with a thousands separator is quoted because a comma outside quotes would start a new
// field. It pays 1,000 more than the schedule asks, and the interest to that month is as planned,
// so the difference is exactly -1000.00.
TEST_F(BooksTest, AmountsTakeACurrencyBeforeOrAfterAndThousandsSeparators) {
  dir_.Put("paid.csv",
           "date,amount\n1992-11-01,877.57 USD\n1992-12-01,USD 877.57\n1993-01-01,$877.57\n"
           "1993-02-01,+877.57\n1993-03-01,\"1,877.57\"\n");
  const auto rows = Rows(Run(Reconcile({"--actual", "paid.csv", "--csv"})).out);
  ASSERT_EQ(rows.size(), 5u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(rows[i][kDifference], "0.00") << i;
  EXPECT_EQ(rows[4][kDifference], "-1000.00");
  // The malformed ones are a currency with no space before it, separators in the wrong places, a
  // point with no cents after it, an exponent, two signs, and a currency without a number.
  for (const std::string amount :
       {"877.57USD", "\"1,87,7.57\"", "877.", "8e2", "--877.57", "USD"}) {
    dir_.Put("paid.csv", "date,amount\n1992-11-01," + amount + "\n");
    EXPECT_EQ(Run(Reconcile({"--actual", "paid.csv"})).status, 2) << amount;
  }
}

TEST_F(BooksTest, HelpAndManualPageNameTheBooksOptions) {
  const char* build = std::getenv("MORVALE_BUILD_DIR");
  std::ifstream in(std::string(build ? build : "..") + "/doc/morvale.1");
  const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A page that could not be opened reads as empty, so a wrong build directory is reported here
  // and not once for each option below.
  ASSERT_FALSE(page.empty());
  const std::string help = CommandHelp(Command::kReport) + CommandHelp(Command::kReconcile);
  for (const std::string option :
       {"ledger", "hledger", "beancount", "currency", "account-loan", "account-interest",
        "account-from", "payee", "statement", "classic", "actual", "date-order"}) {
    EXPECT_NE(help.find("--" + option), std::string::npos) << option;
    std::string escaped;  // roff writes each hyphen as \-
    // The option --date-order is thus looked for in the page as \-\-date\-order.
    for (char c : "--" + option) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
    EXPECT_NE(page.find(escaped), std::string::npos) << option;
  }
  EXPECT_NE(help.find("Usage: morvale reconcile --actual FILE"), std::string::npos);
  EXPECT_NE(std::string(HelpText()).find("  reconcile "), std::string::npos);
  // The README's worked example is what the program writes.
  const char* src = std::getenv("MORVALE_SOURCE_DIR");
  std::ifstream readme_in(std::string(src ? src : ".") + "/README.md");
  const std::string readme((std::istreambuf_iterator<char>(readme_in)),
                           std::istreambuf_iterator<char>());
  // The 15 in the first date shows that the month comes first. December has two payments and
  // January none. The balance goes from 99,955.76 to 98,911.15 after December, 99,735.41 after
  // January's interest, and 99,688.97 after February, which is the statement given below; status 0
  // depends on it.
  dir_.Put("payments.csv",
           "Date,Amount\n11/15/1992,-877.57\n12/15/1992,-877.57\n12/20/1992,-1000.00\n"
           "02/15/1993,-877.57\n");
  const CommandOutcome o =
      Run(Reconcile({"--actual", "payments.csv", "--statement", "02/93=99,688.97"}));
  ASSERT_EQ(o.status, 0) << o.err;
  std::string indented;
  for (std::size_t at = 0; at < o.out.size();) {
    const std::size_t end = o.out.find('\n', at);
    const std::string line = o.out.substr(at, end - at);
    // The README shows the output indented by four spaces. Empty lines get none, so the text must
    // match it without trailing spaces.
    indented += (line.empty() ? "" : "    " + line) + "\n";
    at = end + 1;
  }
  EXPECT_NE(readme.find(indented), std::string::npos) << indented;
  EXPECT_NE(page.find("hledger \\-f loan.journal check"), std::string::npos);
}

}  // namespace
}  // namespace morvale::testing
