// --rate-change and --recast on the command line: every face takes them, the summary
// lists them with the payments they change, and the classic arithmetic refuses them.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "amortization/cents_schedule.h"
#include "amortization/computed_loan.h"
#include "cli/command_line.h"
#include "cli/report_request.h"
#include "support/command_runner.h"
#include "support/json_reader.h"
#include "support/memory_files.h"

namespace morvale {
namespace {

using Args = std::vector<std::string>;
using testing::JsonReader;
using testing::JsonValue;

// 300,000 at 6.5 % for 30 years from 01/26 in cents, then `more`.
Args Loan(const std::string& command, Args more) {
  // The kind of a report has to stand directly after the command, so it is taken from the front of
  // `more` before the loan's options go in. With "report", `more` must therefore not be empty.
  // {"summary", "--recast", "06/26"} becomes report summary, the loan, then --recast 06/26.
  Args args{command};
  if (command == "report") args.push_back(more.front()), more.erase(more.begin());
  for (const char* word :
       {"--amount", "300000", "--rate", "6.5", "--years", "30", "--start", "01/26", "--cents"})
    args.emplace_back(word);
  // `more` goes last so that an option repeated there replaces the loan's own: a later test gives
  // --start 2026-01-15 after the 01/26 above.
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// Googletest builds a new fixture for each test, so files_ starts afresh every time, while the
// runs within one test share it.
class LoanEventsCliTest : public ::testing::Test {
 protected:
  // The message is a part of the expected line, not the whole of it, so a case may give just the
  // words that matter.
  struct Refusal {
    Args args;
    std::string message;
  };

  testing::CommandOutcome Run(const Args& args) { return testing::RunMorvale(args, files_); }
  // Each refused with bad usage: one line that holds its message, nothing on stdout.
  void ExpectRefused(std::span<const Refusal> refusals) {
    for (const Refusal& c : refusals) {
      const testing::CommandOutcome o = Run(c.args);
      EXPECT_EQ(o.status, 2) << c.message;
      EXPECT_TRUE(o.out.empty()) << c.message;
      EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
      EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    }
  }
  MemoryFileStore files_;
};

TEST_F(LoanEventsCliTest, RefusedWithOneLine) {
  // The advice depends on where the classic arithmetic came from. A summary is in cents by
  // default, so --classic is to be dropped; the printed accelerated table is classic by default,
  // so --cents is to be added, or given instead of a typed --classic. The loan's last payment is
  // 12/55, which puts 01/57 outside it, and 01/31 and 01/2031 are one month in two spellings.
  const Refusal cases[] = {
      {{"report", "summary", "--amount", "300000", "--rate", "6.5", "--years", "30", "--start",
        "01/26", "--classic", "--rate-change", "01/31=5"},
       "--rate-change needs the cents arithmetic: drop --classic"},
      {{"report", "summary", "--amount", "300000", "--rate", "6.5", "--years", "30", "--start",
        "01/26", "--classic", "--extra", "100", "--recast", "06/26"},
       "--recast needs the cents arithmetic: drop --classic"},
      // The printed table's own arithmetic is the classic one, --classic typed or not.
      {{"report", "accelerated", "--amount", "300000", "--rate", "6.5", "--years", "30", "--start",
        "01/26", "--extra", "100", "--recast", "06/26"},
       "--recast needs the cents arithmetic: add --cents"},
      {{"report", "accelerated", "--amount", "300000", "--rate", "6.5", "--years", "30", "--start",
        "01/26", "--classic", "--extra", "100", "--recast", "06/26"},
       "--recast needs the cents arithmetic: give --cents instead of --classic"},
      {Loan("report", {"summary", "--rate-change", "01/57=5"}), "not within the loan's payments"},
      {Loan("report", {"summary", "--rate-change", "01/31"}), "is not MONTH=RATE"},
      {Loan("report", {"summary", "--rate-change", "01/31=36"}), "--rate-change"},
      {Loan("report", {"summary", "--rate-change", "01/31=5", "--rate-change", "01/2031=4"}),
       "the same month as"},
      {Loan("report", {"plain", "--recast", "06/26"}),
       "--recast does not apply to the plain table"},
      {{"report", "summary", "--amount", "300000", "--rate", "6.5", "--years", "30", "--cents",
        "--rate-change", "01/31=5"},
       "--start is required with --rate-change"},
  };
  ExpectRefused(cases);
}

TEST_F(LoanEventsCliTest, EveryReportKindAndFormatShowsTheEvents) {
  const Args kinds[] = {
      {"comparison", "--extra", "200"},
      {"comparison", "--extra", "200", "--csv"},
      {"comparison", "--extra", "200", "--json"},
      {"accelerated", "--extra", "200"},
      {"accelerated", "--extra", "200", "--csv"},
      {"plain"},
      {"plain", "--json"},
      {"summary", "--extra", "200"},
      {"summary", "--extra", "200", "--json"},
  };
  // Each kind runs twice, with and without 8 % from 01/31, and the two outputs must differ. This
  // shows that the event reaches the face; the figures themselves are checked in other tests.
  for (const Args& kind : kinds) {
    const testing::CommandOutcome kept = Run(Loan("report", kind));
    Args changed_args = kind;
    changed_args.insert(changed_args.end(), {"--rate-change", "01/31=8"});
    const testing::CommandOutcome changed = Run(Loan("report", changed_args));
    // Both runs have to succeed before they are compared: a refusal leaves standard output empty,
    // which would count as a difference too.
    ASSERT_EQ(kept.status, 0) << kind.front() << kept.err;
    ASSERT_EQ(changed.status, 0) << kind.front() << changed.err;
    EXPECT_NE(changed.out, kept.out) << kind.front();
  }
}

// The chart draws the changed schedules too (its text form, on standard output), and a
// batch line takes the events, repeatable ones as lists.
TEST_F(LoanEventsCliTest, ChartAndBatchTakeTheEvents) {
  const testing::CommandOutcome kept = Run(Loan("chart", {"--extra", "200"}));
  const testing::CommandOutcome changed =
      Run(Loan("chart", {"--extra", "200", "--rate-change", "01/31=8", "--recast", "12/40"}));
  ASSERT_EQ(kept.status, 0) << kept.err;
  ASSERT_EQ(changed.status, 0) << changed.err;
  EXPECT_NE(changed.out, kept.out);

  // The two raw strings join into a single line, since a batch request is one line of JSON.
  // Options that can be repeated are lists here, while --recast, given once, is a plain string.
  const std::string line =
      R"({"amount": 300000, "rate": 6.5, "years": 30, "start": "2026-01", "extra": 200,)"
      R"( "cents": true, "rate-change": ["01/31=8", "01/36=5.25"], "recast": "12/40"})";
  std::istringstream input(line + "\n");
  CommandOutputs outputs;
  // The batch reads its requests through this pointer, so the stream has to outlive the run.
  outputs.input = &input;
  const testing::CommandOutcome batch =
      testing::RunMorvale({"batch", "--jobs", "1"}, files_, outputs);
  ASSERT_EQ(batch.status, 0) << batch.err;
  const std::optional<JsonValue> json = JsonReader::Parse(batch.out);
  ASSERT_TRUE(json) << batch.out;
  EXPECT_EQ((*json)["events"]["rate_changes"].items.size(), 2u) << batch.out;
  // Two rate changes and one recast make three payment changes, although the request lists the
  // events under two separate options.
  EXPECT_EQ((*json)["payments_changed"].items.size(), 3u) << batch.out;
}

TEST_F(LoanEventsCliTest, JsonSummaryListsTheEventsAndEveryPaymentChange) {
  const Args args = Loan("report", {"summary", "--extra", "200", "--rate-change", "01/31=8",
                                    "--rate-change", "01/36=5.25", "--recast", "12/40", "--json"});
  const testing::CommandOutcome o = Run(args);
  ASSERT_EQ(o.status, 0) << o.err;
  const std::optional<JsonValue> json = JsonReader::Parse(o.out);
  ASSERT_TRUE(json) << o.out;
  const JsonValue& events = (*json)["events"];
  ASSERT_EQ(events["rate_changes"].items.size(), 2u);
  // A rate change is listed by the first month it applies to, a recast by the month it follows.
  // The recast after 12/40 therefore changes the payment from 2041-01, the third month expected
  // below.
  EXPECT_EQ(events["rate_changes"].items[0]["from"].text, "2031-01");
  EXPECT_EQ(events["rate_changes"].items[0]["rate"].text, "8.000");
  EXPECT_EQ(events["rate_changes"].items[1]["from"].text, "2036-01");
  ASSERT_EQ(events["recasts"].items.size(), 1u);
  EXPECT_EQ(events["recasts"].items[0]["after"].text, "2040-12");

  // The payments as the computed loan of the same request has them.
  std::vector<std::string_view> words(args.begin() + 1, args.end());
  const ReportParse parsed = ParseReport(words, files_);
  ASSERT_EQ(parsed.status, ReportParse::Status::kJob) << parsed.error;
  // The same request is computed directly, without the command's output in between, so the JSON is
  // checked against the schedules and not against figures typed in here.
  const ComputedLoan loan = ComputeLoan(parsed.job.request);
  const std::vector<JsonValue>& changes = (*json)["payments_changed"].items;
  ASSERT_EQ(changes.size(), 3u) << o.out;
  ASSERT_EQ(loan.payment_changes.size(), 3u);
  const char* froms[] = {"2031-01", "2036-01", "2041-01"};
  for (std::size_t i = 0; i < changes.size(); ++i) {
    EXPECT_EQ(changes[i]["from"].text, froms[i]);
    // Amounts are compared as whole cents, which keeps binary fractions out of the comparison.
    EXPECT_EQ(MoneyToCents(changes[i]["regular"].Number()), loan.payment_changes[i].regular_cents);
    // An absent payment becomes -1, an amount no payment has, so a missing value fails the
    // comparison instead of being read from an empty optional.
    EXPECT_EQ(MoneyToCents(changes[i]["accelerated"].Number()),
              loan.payment_changes[i].accelerated_cents.value_or(-1));
  }
  // The recast changes only the payment with extras.
  EXPECT_EQ(changes[2]["regular"].text, changes[1]["regular"].text);
  // A recast spreads what is still owed over the payments left. With extras the balance is below
  // schedule and the payment falls; without them it is on schedule and the payment stays as it
  // was.
  EXPECT_LT(changes[2]["accelerated"].Number(), changes[1]["accelerated"].Number());
  // Paying less a month after the recast means ending later than with the old payment kept; that
  // difference is the cost reported.
  EXPECT_TRUE((*json)["recast_cost"]["months_later"].Number() > 0) << o.out;
}

TEST_F(LoanEventsCliTest, RecastAfterALumpCostsAgainstKeepingThePayment) {
  const testing::CommandOutcome o =
      Run(Loan("report", {"summary", "--lump", "06/26=20000", "--recast", "06/26"}));
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.out.find("Recast after 06/2026"), std::string::npos) << o.out;
  // The lump comes with the sixth payment and the recast follows it, so the new payment starts in
  // 07/2026. The 20,000 is about 6.7 % of the balance, and the payment falls by that same share:
  // 1,896.20 to 1,769.09. The regular payment stands in the first column and does not change.
  EXPECT_NE(o.out.find("Payment from 07/2026      1,896.20       1,769.09"), std::string::npos)
      << o.out;
  EXPECT_NE(o.out.find(
                "Recast costs                            69,760.56   (paid off 60 months later)\n"),
            std::string::npos)
      << o.out;

  // The same trade-off seen through compare: row 1 keeps the payment after the lump and row 2
  // recasts, so row 1 must have fewer payments and save more interest. Row 0 is the loan without
  // extra.
  const testing::CommandOutcome compare =
      Run(Loan("compare", {"--scenario", "--lump 06/26=20000", "--scenario",
                           "--lump 06/26=20000 --recast 06/26", "--json"}));
  ASSERT_EQ(compare.status, 0) << compare.err;
  const std::optional<JsonValue> json = JsonReader::Parse(compare.out);
  ASSERT_TRUE(json) << compare.out;
  const std::vector<JsonValue>& rows = (*json)["scenarios"].items;
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_LT(rows[1]["payments"].Number(), rows[2]["payments"].Number());
  EXPECT_GT(rows[1]["interest_saved"].Number(), rows[2]["interest_saved"].Number());
}

// Both plans have the same goal of 12/45. At 8 % from 01/31 more interest falls due, so the extra
// needed on top has to be larger than at the fixed rate.
TEST_F(LoanEventsCliTest, PlanFindsTheExtraOnTopOfTheEvents) {
  const testing::CommandOutcome kept = Run(Loan("plan", {"--payoff-by", "12/45", "--json"}));
  const testing::CommandOutcome raised =
      Run(Loan("plan", {"--payoff-by", "12/45", "--rate-change", "01/31=8", "--json"}));
  ASSERT_EQ(kept.status, 0) << kept.err;
  ASSERT_EQ(raised.status, 0) << raised.err;
  const std::optional<JsonValue> a = JsonReader::Parse(kept.out);
  const std::optional<JsonValue> b = JsonReader::Parse(raised.out);
  ASSERT_TRUE(a && b) << kept.out << raised.out;
  EXPECT_GT((*b)["extra"].Number(), (*a)["extra"].Number()) << raised.out;
}

// ---- Payments every 2 weeks or every week -------------------------------------------

// 300,000 at 6.5 % for 30 years in cents, first paid on 2026-01-15 every 2 weeks.
Args Every(const std::string& command, Args more) {
  // Built like Loan, with a full day as the start, since payments counted in weeks need a day to
  // count from. As there, `more` comes last and can replace an option: the cases below give
  // another --every or --start that way.
  Args args{command};
  if (command == "report") args.push_back(more.front()), more.erase(more.begin());
  for (const char* word : {"--amount", "300000", "--rate", "6.5", "--years", "30", "--start",
                           "2026-01-15", "--cents", "--every", "2-weeks"})
    args.emplace_back(word);
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

TEST_F(LoanEventsCliTest, EveryIsRefusedWithOneLine) {
  struct Case {
    Args args;
    int status;
    std::string message;
  };
  const Args classic{"report", "summary", "--amount",   "300000",  "--rate",  "6.5",      "--years",
                     "30",     "--start", "2026-01-15", "--every", "2-weeks", "--classic"};
  // The shorter payments are tied to their interval: half a payment to 2-weeks, a quarter to week.
  // For compare, --every is refused as an option of the whole loan; a later test gives it inside a
  // scenario, where it is accepted. 2026-02-30 has the right form but is no day of the calendar.
  const Case cases[] = {
      {classic, 2, "--every needs the cents arithmetic: drop --classic"},
      {{"report", "plain", "--amount", "300000", "--rate", "6.5", "--years", "30", "--start",
        "2026-01-15", "--every", "2-weeks"},
       2,
       "--every needs the cents arithmetic: add --cents"},
      {Loan("report", {"summary", "--half-payment"}), 2, "--half-payment needs --every 2-weeks"},
      {Every("report", {"summary", "--quarter-payment"}), 2,
       "--quarter-payment needs --every week"},
      {Every("report", {"summary", "--start", "01/26"}), 2, "--every needs --start YYYY-MM-DD"},
      {Every("report", {"accelerated", "--extra", "10", "--by", "month"}), 2,
       "listed by payment or by year"},
      {Every("report", {"summary", "--start", "2026-02-30"}), 2,
       "--start: the first payment's day"},
      {Every("report", {"summary", "--every", "fortnight"}), 2, "is not month, 2-weeks or week"},
      {Every("report", {"summary", "--rate-change", "01/31=5"}), 2,
       "--every cannot be combined with --rate-change or --recast"},
      {Every("compare", {"--scenario", "--extra 1", "--scenario", "--extra 2"}), 2,
       "--every does not apply to compare"},
      {Every("chart", {"--svg", "x.svg"}), 2, "--every does not apply to the chart"},
      {Every("report", {"plain", "--hledger", "--by", "year"}), 2,
       "--hledger: a journal has one entry per payment; --by does not apply"},
      {Every("report", {"plain", "--statement", "06/26=290000"}), 2,
       "a statement is checked by month; --every does not apply"},
  };
  for (const Case& c : cases) {
    const testing::CommandOutcome o = Run(c.args);
    EXPECT_EQ(o.status, c.status) << c.message;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
  }
}

TEST_F(LoanEventsCliTest, EveryExportsDateEachPayment14DaysApart) {
  const testing::CommandOutcome csv =
      Run(Every("report", {"accelerated", "--half-payment", "--csv"}));
  ASSERT_EQ(csv.status, 0) << csv.err;
  std::vector<std::string> lines;
  for (std::size_t start = 0, end; (end = csv.out.find('\n', start)) != std::string::npos;
       start = end + 1)
    lines.push_back(csv.out.substr(start, end - start));
  ASSERT_GT(lines.size(), 30u);
  const char* dates[] = {"2026-01-15", "2026-01-29", "2026-02-12", "2026-02-26", "2026-03-12"};
  for (std::size_t i = 0; i < std::size(dates); ++i) {
    EXPECT_EQ(lines[i + 1].substr(0, lines[i + 1].find(',', lines[i + 1].find(',') + 1)),
              std::to_string(i + 1) + "," + dates[i]);
  }
  EXPECT_NE(lines[1].find(",948.10,"), std::string::npos) << lines[1];  // 1,896.20 / 2

  const testing::CommandOutcome json =
      Run(Every("report", {"comparison", "--extra", "50", "--json"}));
  ASSERT_EQ(json.status, 0) << json.err;
  const std::optional<JsonValue> value = JsonReader::Parse(json.out);
  ASSERT_TRUE(value);
  // Rows have no header in JSON, so index 1 is the second payment, 14 days after the first.
  EXPECT_EQ((*value)["rows"].items[1]["date"].text, "2026-01-29");
  EXPECT_EQ((*value)["summary"]["every"]["first_payment"].text, "2026-01-15");
}

// The printed table's header names the payment of the plan, not a monthly one.
TEST_F(LoanEventsCliTest, EveryTableHeaderNamesItsPayment) {
  struct Case {
    Args args;
    std::string line;
  };
  // The first payment is amortized over its own interval: 300,000 at 6.5 / 26 = 0.25 % over 780
  // payments gives 874.76, less than the 948.10 of half a monthly payment. The second is a quarter
  // of the monthly one, 1,896.20 / 4 = 474.05, and its --every week replaces the 2-weeks set by
  // Every.
  const Case cases[] = {
      {Every("report", {"comparison", "--extra", "50"}),
       "     Payment/2 weeks     874.76          50.00 Extra Per Payment"},
      {Every("report", {"accelerated", "--every", "week", "--quarter-payment"}),
       "     Payment/week         474.05"},
  };
  for (const Case& c : cases) {
    const testing::CommandOutcome o = Run(c.args);
    ASSERT_EQ(o.status, 0) << o.err;
    // The line break before the text ties it to the start of a line, so the header's indentation
    // is checked as well.
    EXPECT_NE(o.out.find("\n" + c.line), std::string::npos) << o.out.substr(0, 600);
    EXPECT_EQ(o.out.find("Monthly Payment"), std::string::npos);
  }
}

TEST_F(LoanEventsCliTest, HalfPaymentSummaryShowsThePlansOwnSaving) {
  const testing::CommandOutcome o = Run(Every("report", {"summary", "--half-payment"}));
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.out.find("Payment every 2 weeks       948.10\n"), std::string::npos) << o.out;
  // The saving comes from the plan alone, with no --extra: 26 halves a year make 13 monthly
  // payments instead of 12. The monthly loan would end in 12/2055, and 01/2050 is 71 months before
  // that.
  EXPECT_NE(o.out.find("every 2 weeks, half the monthly payment:\n  paid off 01/2050, 71 months "
                       "sooner, interest saved 88,123.26\n"),
            std::string::npos)
      << o.out;
}

TEST_F(LoanEventsCliTest, PlanWithEveryFindsTheExtraPerPayment) {
  const testing::CommandOutcome o = Run(Every("plan", {"--payoff-by", "12/45", "--json"}));
  ASSERT_EQ(o.status, 0) << o.err;
  const std::optional<JsonValue> json = JsonReader::Parse(o.out);
  ASSERT_TRUE(json) << o.out;
  const std::string last = (*json)["summary"]["accelerated"]["last_date"].text;
  // Dates written as year and month sort as text in the order of time, so plain string comparison
  // is enough here and below.
  EXPECT_LE(last, "2045-12") << o.out;
  // One cent less per payment misses the goal.
  char less[32];
  // Printing with two decimals turns the difference back into a whole number of cents that --extra
  // accepts; more than two decimals would be refused.
  std::snprintf(less, sizeof less, "%.2f", (*json)["extra"].Number() - 0.01);
  const testing::CommandOutcome missed =
      Run(Every("report", {"summary", "--extra", less, "--json"}));
  const std::optional<JsonValue> missed_json = JsonReader::Parse(missed.out);
  ASSERT_TRUE(missed_json) << missed.out << missed.err;
  // Together with the goal met above, this shows that the plan's extra is the smallest one to the
  // cent, not merely one that is large enough.
  EXPECT_GT((*missed_json)["accelerated"]["last_date"].text, "2045-12") << missed.out;
  const testing::CommandOutcome text = Run(Every("plan", {"--payoff-by", "12/45"}));
  EXPECT_NE(text.out.find(" every payment ("), std::string::npos) << text.out;
}

// A scenario paid every 2 weeks is set against monthly ones by the month it is paid off,
// not by its count of payments; one with only a rate change is a scenario of its own.
TEST_F(LoanEventsCliTest, CompareSetsPlansOfPaymentsSideBySideByTheirPayoffMonth) {
  // The later --start replaces the loan's 01/26, because the scenarios with --every need a day.
  // Here --every stands inside the scenarios, so rows paid monthly and every 2 weeks share one
  // table.
  const testing::CommandOutcome o = Run(
      Loan("compare", {"--start", "2026-01-15", "--scenario", "--every 2-weeks --half-payment",
                       "--scenario", "--extra 158.03", "--scenario", "--every 2-weeks --extra 100",
                       "--scenario", "--rate-change 01/31=8", "--json"}));
  ASSERT_EQ(o.status, 0) << o.err;
  const std::optional<JsonValue> json = JsonReader::Parse(o.out);
  ASSERT_TRUE(json) << o.out;
  const std::vector<JsonValue>& rows = (*json)["scenarios"].items;
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[1]["last_date"].text, "2050-01");
  // 628 payments 14 days apart span 627 x 14 = 8,778 days from 2026-01-15, which ends in January
  // 2050. The count alone would look worse than the monthly loan's 360.
  EXPECT_EQ(rows[1]["payments"].text, "628");
  EXPECT_EQ(rows[3]["last_date"].text, "2048-07");  // more payments than row 2, paid off sooner
  EXPECT_EQ((*json)["soonest"].text, "3");
  // The scenario with just a rate change is accepted although it has no extra, and at 8 % it costs
  // more interest than the loan left alone.
  EXPECT_GT(rows[4]["interest"].Number(), rows[0]["interest"].Number());
}

// The CSV rows of a run, each split at its commas, without the header.
std::vector<std::vector<std::string>> CsvRows(const std::string& csv) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(csv);
  std::string line;
  // Reads the header and drops it, so index 0 is the first payment.
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    std::vector<std::string> cells;
    // The split knows nothing of quotes, so it suits rows whose fields hold no commas, such as
    // these dates and plain amounts. A line that ends right after a comma yields no empty last
    // cell.
    std::istringstream cell_text(line);
    std::string cell;
    while (std::getline(cell_text, cell, ',')) cells.push_back(cell);
    rows.push_back(cells);
  }
  return rows;
}

TEST_F(LoanEventsCliTest, ALoanUnderWayWithARateChangeIsTheLoanFromItsFirstDay) {
  // 300,000 at 6.5 % from 01/26 owes 296,066.59 before its payment of 03/27 (its 15th),
  // 346 payments left; with and without mortgage insurance on the first amount.
  const Args insured{"--home-value", "350000", "--pmi", "0.5"};
  for (const bool with_pmi : {false, true}) {
    SCOPED_TRACE(with_pmi);
    Args whole{"report", "plain",   "--amount", "300000", "--rate",        "6.5",      "--years",
               "30",     "--start", "01/26",    "--csv",  "--rate-change", "01/31=5.5"};
    // Fourteen payments, 01/26 to 02/27, are behind this loan, which leaves 360 - 14 = 346. It is
    // described by its balance and its payment instead of by amount and years.
    Args under_way{"report", "plain",     "--balance", "296066.59",     "--as-of",
                   "03/27",  "--payment", "1896.20",   "--months-left", "346",
                   "--rate", "6.5",       "--csv",     "--rate-change", "01/31=5.5"};
    if (with_pmi) {
      whole.insert(whole.end(), insured.begin(), insured.end());
      under_way.insert(under_way.end(), insured.begin(), insured.end());
      // The balance alone does not tell what was first borrowed, and the insurance is figured on
      // that amount, so it has to be given separately.
      under_way.insert(under_way.end(), {"--original-amount", "300000"});
    }
    const testing::CommandOutcome from_day_one = Run(whole);
    const testing::CommandOutcome today = Run(under_way);
    ASSERT_EQ(from_day_one.status, 0) << from_day_one.err;
    ASSERT_EQ(today.status, 0) << today.err;
    const auto all = CsvRows(from_day_one.out);
    const auto left = CsvRows(today.out);
    // Both counts must be exact before the rows are paired: the last pair is row 345 of the loan
    // under way and row 359 of the whole one.
    ASSERT_EQ(all.size(), 360u);
    ASSERT_EQ(left.size(), 346u);
    for (std::size_t i = 0; i < left.size(); ++i) {
      // Row 0 of the loan under way is the 15th payment, index 14 of the whole loan. The rate
      // change of 01/31 is the whole loan's 61st payment and so the 47th here, and the rows have
      // to agree on both sides of it.
      const std::vector<std::string>& a = all[i + 14];
      const std::vector<std::string>& b = left[i];
      ASSERT_EQ(a.size(), b.size());
      // Date, payment, interest, principal, extra and balance, and the premium.
      for (std::size_t column : {1u, 2u, 3u, 4u, 5u, 6u}) {
        EXPECT_EQ(a[column], b[column]) << "row " << i + 1 << " column " << column;
      }
      // The premium's column is there to compare only when the loan is insured.
      if (with_pmi) {
        EXPECT_EQ(a[9], b[9]) << "row " << i + 1;
      }
    }
    // The payment re-amortized in 01/31 (the whole loan's 61st payment) is the same.
    EXPECT_NE(all[60][2], all[59][2]);
  }
}

TEST_F(LoanEventsCliTest, PaymentsEveryTwoWeeksRefuseALoanUnderWayAndInsurance) {
  // The insured loan is given a full day as its start, so the refusal is about the insurance and
  // not about a missing day.
  const Refusal cases[] = {
      {{"report", "summary", "--balance", "241512.33", "--as-of", "03/27", "--payment", "1896.20",
        "--rate", "6.5", "--every", "2-weeks"},
       "--every cannot be combined with --balance: a loan under way is monthly"},
      {{"report", "summary", "--amount", "300000", "--rate", "6.5", "--years", "30", "--start",
        "2026-01-05", "--home-value", "350000", "--pmi", "0.5", "--every", "2-weeks"},
       "--every cannot be combined with --pmi: mortgage insurance is paid monthly"},
  };
  ExpectRefused(cases);
}

TEST_F(LoanEventsCliTest, ARateChangeMovesTheInsurancesEnd) {
  // A higher rate from 01/28 pays the principal down more slowly: the premium lasts longer.
  const Args loan{"report",  "summary", "--amount",     "300000", "--rate", "6.5", "--years", "30",
                  "--start", "01/26",   "--home-value", "350000", "--pmi",  "0.5", "--json"};
  Args changed = loan;
  // The change comes after 24 payments, while the premium is still being paid; one made after the
  // insurance had ended could not move its end.
  changed.insert(changed.end(), {"--rate-change", "01/28=7.5"});
  const testing::CommandOutcome fixed = Run(loan);
  const testing::CommandOutcome adjusted = Run(changed);
  ASSERT_EQ(fixed.status, 0) << fixed.err;
  ASSERT_EQ(adjusted.status, 0) << adjusted.err;
  const std::optional<JsonValue> a = JsonReader::Parse(fixed.out);
  const std::optional<JsonValue> b = JsonReader::Parse(adjusted.out);
  ASSERT_TRUE(a && b);
  const JsonValue& before = (*a)["pmi"]["regular"];
  const JsonValue& after = (*b)["pmi"]["regular"];
  // Both the number of premiums and their sum must grow, since a later end means more of them. The
  // loan has no extras, so the regular schedule is the one to look at.
  EXPECT_GT(after["payments"].Number(), before["payments"].Number());
  EXPECT_GT(after["paid"].Number(), before["paid"].Number());
  EXPECT_EQ((*b)["payments_changed"].items.size(), 1u);
}

}  // namespace
}  // namespace morvale
