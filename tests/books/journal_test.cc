/*
 * Runs the report command with its journal options and checks what it writes in two ways. The
 * parameterized test hands each loan's journal to the real hledger, ledger and beancount tools and
 * compares their interest total with the one in the program's own summary. The other tests compare
 * the opening entries word for word, the alignment of the amounts, and the messages for options
 * that are refused. Journals pass through the fixture's scratch folder, so each must be put there
 * before a tool is run on it.
 */
#include "books/journal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "books_fixture.h"
#include "export/formats.h"

namespace morvale::testing {
namespace {

// The payment of this loan is 877.57 a month. The first month's interest is 100000 x 10% / 12 =
// 833.33, which leaves 44.24 for the principal; the expected journals below rest on these numbers.
const std::vector<std::string> kLoan = {"--amount", "100000", "--rate",  "10",
                                        "--years",  "30",     "--start", "11/92"};

// One loan and the table its journal is made from. A case that names only its extras gets the
// accelerated table of kLoan; a plain journal or other terms must be given in full, since the
// terms replace kLoan and are not added to it.
struct JournalCase {
  std::string name;
  std::vector<std::string> extras;  // after the loan's terms
  std::string table = "accelerated";
  std::vector<std::string> terms = kLoan;
};

// A loan under way, from a statement: the balance owed before the payment of 03/2027.
const std::vector<std::string> kUnderWay = {"--balance", "241512.33", "--as-of", "03/27",
                                            "--payment", "1896.20",   "--rate",  "6.5"};

// Fixed extra, periods, a lump, a payoff in the first month, no extra, a day of the
// month near the end, a rate change, a recast after a lump, a loan under way with and
// without an extra and with a rate change, and payments every 2 weeks and every week.
const JournalCase kCases[] = {
    {"fixed_extra", {"--extra", "100"}},
    {"periods", {"--period", "01/93-12/95=250", "--period", "01/96-end=75.50"}},
    {"lump", {"--lump", "11/93=20000"}},
    {"paid_in_first_month", {"--lump", "11/92=100000"}},
    {"plain", {}, "plain"},
    {"day_31", {"--start", "1992-11-31", "--extra", "10"}},
    {"under_way", {"--extra", "100"}, "accelerated", kUnderWay},
    {"rate_change", {"--extra", "100", "--rate-change", "11/97=8"}},
    {"recast", {"--lump", "11/93=20000", "--recast", "11/93"}},
    {"under_way_rate_change", {"--rate-change", "01/30=5.5"}, "plain", kUnderWay},
    {"every_2_weeks",
     {"--start", "1992-11-06", "--every", "2-weeks", "--half-payment", "--extra", "10"}},
    {"every_week",
     {"--start", "1992-11-02", "--every", "week", "--quarter-payment", "--extra", "5"}},
    {"under_way_plain", {}, "plain", kUnderWay},
};

// The extras come after the terms because a later --start replaces an earlier one: day_31 gives
// 1992-11-31 on top of the 11/92 in kLoan.
std::vector<std::string> Args(const JournalCase& c, const std::string& format) {
  std::vector<std::string> args = {"report", c.table};
  args.insert(args.end(), c.terms.begin(), c.terms.end());
  args.insert(args.end(), c.extras.begin(), c.extras.end());
  args.push_back(format);
  return args;
}

// The summary's interest in cents for the same loan, as "215929.17".
std::string SummaryInterest(BooksTest& test, const JournalCase& c) {
  // The same terms and extras go to the summary, so its interest is the total the journal's
  // postings must add up to.
  std::vector<std::string> args = {"report", "summary", "--cents", "--json"};
  args.insert(args.end(), c.terms.begin(), c.terms.end());
  args.insert(args.end(), c.extras.begin(), c.extras.end());
  const CommandOutcome o = test.Run(args);
  const std::optional<JsonValue> json = JsonReader::Parse(o.out);
  // A string goes back in place of a failed assertion. The caller looks for it in the tool's
  // output, does not find it, and prints it with the error text.
  if (!json) return "no JSON: " + o.err;
  // The summary holds both schedules, so the one that matches the journal's table is picked.
  const JsonValue& schedule = c.table == "plain" ? (*json)["regular"] : (*json)["accelerated"];
  // The JSON number is a double, and 215929.17 times 100 may land just beside a whole number.
  // Rounding gives the exact cents before they are written out again.
  return MoneyText(CentsToMoney(std::llround(schedule["interest"].Number() * 100)));
}

// BooksTest is already a gtest fixture, so the parameter comes in through WithParamInterface and
// not through TestWithParam, which would bring in a second Test base. SummaryInterest can call Run
// on it from outside because Run is public in BooksTest.
class JournalToolsTest : public BooksTest, public ::testing::WithParamInterface<JournalCase> {};

TEST_P(JournalToolsTest, TheRealCheckersAcceptItAndTheLoanEndsAtZero) {
  const JournalCase& c = GetParam();
  // Worked out once, since the interest must be the same in whichever format the journal is
  // written.
  const std::string interest = SummaryInterest(*this, c);
  for (const std::string format : {"--hledger", "--ledger"}) {
    const CommandOutcome o = Run(Args(c, format));
    ASSERT_EQ(o.status, 0) << o.err;
    dir_.Put("loan.journal", o.out);
    // The strict and pedantic modes also reject accounts and commodities that were not declared,
    // so the directives at the top of the journal are tested along with its entries. The balance
    // asserted in each entry is checked as the journal is read.
    const ToolRun check = Tool(format == "--hledger" ? "hledger -f loan.journal check --strict"
                                                     : "ledger --pedantic -f loan.journal bal");
    EXPECT_EQ(check.status, 0) << format << "\n" << check.output;
    // A paid-off loan has a zero balance, and both tools leave such accounts out unless -E is
    // given. A balance other than zero would print its currency before the account name, so a bare
    // 0 followed by two spaces and the account means that nothing is owed.
    const ToolRun end =
        Tool(format == "--hledger" ? "hledger -f loan.journal bal liabilities:mortgage -N --flat -E"
                                   : "ledger -f loan.journal bal liabilities:mortgage -E");
    EXPECT_EQ(end.status, 0) << end.output;
    EXPECT_NE(end.output.find("0  liabilities:mortgage"), std::string::npos) << format << "\n"
                                                                             << end.output;
    // The tool adds up the interest postings itself, which makes its total a check on the
    // journal's entries that does not lean on the program's own sum.
    const ToolRun paid =
        Tool(format == "--hledger" ? "hledger -f loan.journal bal expenses:interest:mortgage -N"
                                   : "ledger -f loan.journal bal expenses:interest:mortgage");
    EXPECT_NE(paid.output.find(interest + " USD"), std::string::npos)
        << format << " interest " << interest << "\n"
        << paid.output;
  }
  // Beancount stands outside the loop because it has its own checker, a query language in place of
  // a balance command, and capitalized account names.
  const CommandOutcome o = Run(Args(c, "--beancount"));
  ASSERT_EQ(o.status, 0) << o.err;
  dir_.Put("loan.beancount", o.out);
  const ToolRun check = Tool("bean-check loan.beancount");
  EXPECT_EQ(check.status, 0) << check.output;
  // bean-check prints nothing when it accepts a file. Tool joins standard error to the output, so
  // a complaint on either stream shows up here.
  EXPECT_EQ(check.output, "");
  // The double quotes are for the shell and keep the query one word; the single quotes inside them
  // reach bean-query as its string quotes.
  const ToolRun paid = Tool(
      "bean-query -q -f csv loan.beancount "
      "\"SELECT sum(number) WHERE account = 'Expenses:Interest:Mortgage'\"");
  EXPECT_NE(paid.output.find(interest), std::string::npos) << interest << "\n" << paid.output;
  const ToolRun end = Tool(
      "bean-query -q -f csv loan.beancount "
      "\"SELECT sum(number) WHERE account = 'Liabilities:Mortgage'\"");
  EXPECT_NE(end.output.find("0.00"), std::string::npos) << end.output;
}

// The names of the cases become part of the test names, so gtest needs them to be unique and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Loans, JournalToolsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

// The output is compared up to the date of the second payment, which covers the declarations, the
// opening and one payment. The money leaving the bank is 833.33 interest + 44.24 principal +
// 100.00 extra = 977.57. The loan is a liability and so negative: -100000.00 + 144.24 = -99855.76.
// That balance is asserted on the second of the loan's two postings, because after the first one
// the principal has not been counted yet.
TEST_F(BooksTest, AJournalEntryIsOnePaymentWithItsPartsAndTheBalanceAsserted) {
  std::vector<std::string> args = {"report", "accelerated"};
  args.insert(args.end(), kLoan.begin(), kLoan.end());
  args.insert(args.end(), {"--extra", "100", "--hledger", "--payee", "Bank of Lisbon", "--currency",
                           "EUR", "--account-from", "assets:bank:current"});
  const CommandOutcome o = Run(args);
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out.substr(0, o.out.find("1992-12-01")),
            "; hledger journal of the loan, projected in cents by morvale\n"
            "\n"
            "account liabilities:mortgage\n"
            "account expenses:interest:mortgage\n"
            "account assets:bank:current\n"
            "account equity:opening-balances\n"
            "commodity EUR\n"
            "\n"
            "1992-10-01 Bank of Lisbon  ; the loan\n"
            "    liabilities:mortgage                -100000.00 EUR = -100000.00 EUR\n"
            "    equity:opening-balances              100000.00 EUR\n"
            "\n"
            "1992-11-01 ! Bank of Lisbon  ; payment 1 of 231\n"
            "    liabilities:mortgage                    100.00 EUR  ; extra\n"
            "    liabilities:mortgage                     44.24 EUR = -99855.76 EUR\n"
            "    expenses:interest:mortgage              833.33 EUR\n"
            "    assets:bank:current                    -977.57 EUR\n"
            "\n");
}

// Beancount checks a balance at the start of its day, before that day's entries. An assertion
// dated 1992-11-15 would miss the payment of that day, so it is dated the 16th, where -100000.00 +
// 44.24 = -99955.76 holds. The accounts are opened on the day the loan is taken out, a month
// before the first payment, as they must be open before they are posted to.
TEST_F(BooksTest, ABeancountJournalAssertsEachBalanceTheNextDay) {
  std::vector<std::string> args = {"report", "plain"};
  args.insert(args.end(), kLoan.begin(), kLoan.end());
  args.insert(args.end(), {"--start", "1992-11-15", "--beancount"});
  const CommandOutcome o = Run(args);
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out.substr(0, o.out.find("1992-12-15")),
            "; beancount journal of the loan, projected in cents by morvale\n"
            "option \"operating_currency\" \"USD\"\n"
            "\n"
            "1992-10-15 open Liabilities:Mortgage USD\n"
            "1992-10-15 open Expenses:Interest:Mortgage USD\n"
            "1992-10-15 open Assets:Checking USD\n"
            "1992-10-15 open Equity:Opening-Balances USD\n"
            "\n"
            "1992-10-15 * \"Mortgage payment\" \"the loan\"\n"
            "  Liabilities:Mortgage                  -100000.00 USD\n"
            "  Equity:Opening-Balances                100000.00 USD\n"
            "1992-10-16 balance Liabilities:Mortgage  -100000.00 USD\n"
            "\n"
            "1992-11-15 ! \"Mortgage payment\" \"payment 1 of 360\"\n"
            "  Liabilities:Mortgage                       44.24 USD\n"
            "  Expenses:Interest:Mortgage                833.33 USD\n"
            "  Assets:Checking                          -877.57 USD\n"
            "1992-11-16 balance Liabilities:Mortgage  -99955.76 USD\n"
            "\n");
}

// The decimal points of every posting line up on screen, whatever letters the
// accounts are written in: columns are counted in characters, not bytes.
TEST_F(BooksTest, PostingsLineUpWithAccountsBeyondAscii) {
  // In UTF-8 each accented letter here takes two bytes: "Hypothèque" has 10 characters but 11
  // bytes, so padding by bytes would shift its amount one column to the left of the others.
  const struct {
    std::string format;
    std::string loan_account;
    std::string from_account;
  } cases[] = {
      {"--beancount", "Liabilities:Hypothèque", "Assets:Épargne-Öl"},
      {"--hledger", "passif:hypothèque", "actif:épargne"},
      {"--ledger", "Liabilities:Mortgage", "Assets:Checking"},  // ASCII: the control row
  };
  for (const auto& c : cases) {
    const std::vector<std::string> args = {"report",       "plain",
                                           "--amount",     "1000",
                                           "--rate",       "6",
                                           "--months",     "2",
                                           "--start",      "01/26",
                                           c.format,       "--account-loan",
                                           c.loan_account, "--account-from",
                                           c.from_account};
    const CommandOutcome o = Run(args);
    ASSERT_EQ(o.status, 0) << o.err;
    std::vector<std::size_t> columns;
    std::size_t start = 0;
    for (std::size_t end; (end = o.out.find('\n', start)) != std::string::npos; start = end + 1) {
      const std::string line = o.out.substr(start, end - start);
      // Postings are the indented lines that carry an amount. Beancount's balance lines start with
      // their date and are passed over, as they have a layout of their own.
      if (!line.starts_with("  ") || line.find(" USD") == std::string::npos) continue;
      std::size_t column = 0;  // the characters before the decimal point
      for (std::size_t i = 0; i < line.find('.'); ++i) {
        // The bytes of a character after its first have the form 10xxxxxx and are not counted. For
        // "è", bytes c3 a8, the first adds one and the second nothing.
        if ((static_cast<unsigned char>(line[i]) & 0xc0) != 0x80) ++column;
      }
      columns.push_back(column);
    }
    // The opening has two postings and each of the two payments three. Without this line an output
    // with no postings would pass, as the loop below would have nothing to compare.
    ASSERT_GE(columns.size(), 6u) << o.out;
    for (const std::size_t column : columns)
      EXPECT_EQ(column, columns.front()) << c.format << "\n" << o.out;
  }
}

// The request is carried out with a notice on standard error and status 0. The whole of standard
// error is compared, so a notice given twice would fail.
TEST_F(BooksTest, AJournalAskedInClassicIsInCentsAndSaysSoOnce) {
  std::vector<std::string> args = {"report", "plain", "--classic", "--ledger"};
  args.insert(args.end(), kLoan.begin(), kLoan.end());
  const CommandOutcome o = Run(args);
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.err, "morvale: report: a journal is always in cents; --classic is not used\n");
}

TEST_F(BooksTest, AStartWithItsDayNamesThePaymentDayAndTheTablesStillListMonths) {
  std::vector<std::string> plain = {"report", "plain",   "--amount", "100000", "--rate",
                                    "10",     "--years", "30",       "--csv"};
  const CommandOutcome month = Run(Join(plain, {"--start", "1992-11"}));
  const CommandOutcome day = Run(Join(plain, {"--start", "1992-11-15"}));
  ASSERT_EQ(day.status, 0) << day.err;
  // The day matters to a journal's dates but not to a table, which lists months, so both forms of
  // the start must give the same bytes.
  EXPECT_EQ(day.out, month.out);
  EXPECT_EQ(Run(Join(plain, {"--start", "1992-11-32"})).err,
            "morvale: report: --start: '1992-11-32': the day is 1 to 31 (YYYY-MM-DD)\n");
  // Naming both modes is an error, unlike --classic with a journal, which gets only a notice.
  EXPECT_EQ(Run(Join(plain, {"--start", "1992-11", "--cents", "--classic"})).err,
            "morvale: report: --cents and --classic cannot be combined\n");
  // A CSV is in cents unless --classic is given.
  EXPECT_EQ(Run(Join(plain, {"--start", "1992-11", "--cents"})).out, month.out);
}

// The words are added to a plain report of kLoan. The message leaves out the "morvale: report: "
// before it, and an empty message marks a row that must be accepted.
struct Refusal {
  std::vector<std::string> words;
  std::string message;
};

// Each rule guards something the format would read differently: two spaces end an account name in
// hledger, and a semicolon starts a comment. The line break in a payee is shown as \x0a, which
// keeps the message on one line. The byte e9 on its own is not a complete UTF-8 character, so that
// name is refused where the same letter in UTF-8 is taken.
TEST_F(BooksTest, NamesOutsideTheFormatsGrammarAreRefusedWithTheReason) {
  const Refusal cases[] = {
      {{"--hledger", "--account-loan", "liabilities:  mortgage"},
       "--account-loan: 'liabilities:  mortgage' is no account name for hledger: no two spaces in "
       "a row"},
      {{"--ledger", "--account-interest", "expenses::interest"},
       "--account-interest: 'expenses::interest' is no account name for ledger: an empty part "
       "between colons"},
      {{"--ledger", "--account-from", "(assets:checking)"},
       "--account-from: '(assets:checking)' is no account name for ledger: no '(' or '[' first "
       "(a virtual posting)"},
      {{"--beancount", "--account-loan", "liabilities:mortgage"},
       "--account-loan: 'liabilities:mortgage' is no account name for beancount: a beancount "
       "account starts with Assets, Liabilities, Equity, Income or Expenses"},
      {{"--beancount", "--account-from", "Assets:my_bank"},
       "--account-from: 'Assets:my_bank' is no account name for beancount: each part starts with "
       "a capital letter or a digit: 'my_bank'"},
      {{"--beancount", "--account-loan", "Liabilities"},
       "--account-loan: 'Liabilities' is no account name for beancount: a beancount account needs "
       "a part after Liabilities:"},
      {{"--hledger", "--payee", "Bank ; comment"},
       "--payee: 'Bank ; comment' is no payee for hledger: no ';' (it starts a comment)"},
      {{"--hledger", "--payee", "Bank|note"},
       "--payee: 'Bank|note' is no payee for hledger: no '|' (it separates payee and note)"},
      {{"--beancount", "--payee", "The \"Bank\""},
       "--payee: 'The \"Bank\"' is no payee for beancount: no '\"' or '\\' in a beancount string"},
      {{"--ledger", "--payee", "line\nbreak"},
       "--payee: 'line\\x0abreak' is no payee for ledger: no control characters or tabs"},
      {{"--ledger", "--currency", "US$"},
       "--currency: 'US$' is no currency for ledger: letters only (A to Z)"},
      {{"--beancount", "--currency", "usd"},
       "--currency: 'usd' is no currency for beancount: a beancount currency starts with A to Z"},
      {{"--beancount", "--account-from", "Liabilities:Mortgage"},
       "--account-from: 'Liabilities:Mortgage' is already the --account-loan account"},
      {{"--hledger", "--account-interest", "equity:opening-balances"},
       "--account-interest: 'equity:opening-balances' is already the opening's equity account"},
      {{"--ledger", "--payee", "Bank"}, ""},  // accepted: the table's control row
      // Beancount takes letters beyond ASCII in UTF-8, anywhere in a part.
      {{"--beancount", "--account-from", "Assets:Chéquing"}, ""},
      {{"--beancount", "--account-from", "Assets:Épargne-Öl"}, ""},
      {{"--beancount", "--account-from", "Assets:Caf\xe9"},
       "--account-from: 'Assets:Caf\xe9' is no account name for beancount: not UTF-8 text"},
      {{"--currency", "EUR"},
       "--currency applies to a journal: --ledger, --hledger or --beancount"},
      {{"--ledger", "--beancount"}, "--ledger and --beancount cannot be combined"},
      {{"--ledger", "--csv"}, "--ledger cannot be combined with --csv or --json"},
      {{"--ledger", "--by", "year"},
       "--ledger: a journal has one entry per payment; --by does not apply"},
  };
  for (const Refusal& c : cases) {
    std::vector<std::string> args = {"report", "plain"};
    args.insert(args.end(), kLoan.begin(), kLoan.end());
    args.insert(args.end(), c.words.begin(), c.words.end());
    const CommandOutcome o = Run(args);
    if (c.message.empty()) {
      EXPECT_EQ(o.status, 0) << o.err;
      continue;
    }
    // A refusal has status 2 and one line on standard error, and leaves standard output empty, so
    // no part of a journal is written.
    EXPECT_EQ(o.status, 2) << c.message;
    EXPECT_EQ(o.out, "") << c.message;
    EXPECT_EQ(o.err, "morvale: report: " + c.message + "\n");
  }
  // The summary needs a run of its own, since the loop above asks for the plain table in each row.
  std::vector<std::string> summary = {"report", "summary", "--ledger"};
  summary.insert(summary.end(), kLoan.begin(), kLoan.end());
  EXPECT_EQ(Run(summary).err,
            "morvale: report: --ledger: a journal is of the accelerated or the plain table\n");
}

}  // namespace
}  // namespace morvale::testing
