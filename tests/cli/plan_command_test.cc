// `morvale plan`: for a table of goals the extra found reaches the goal in the summary
// of `morvale report summary` with that extra, and one cent less does not; the text,
// JSON and CSV; goals out of reach and bad usage with their messages and statuses.
#include "cli/plan_command.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/command_runner.h"
#include "support/json_reader.h"
#include "support/memory_files.h"

namespace morvale {
namespace {

using testing::CommandOutcome;
using testing::Join;
using testing::JsonValue;
using Args = std::vector<std::string>;

// Writes whole cents as the amount the options take: 8495 becomes "84.95" and 5 becomes "0.05",
// since the remainder is padded to two digits. The amount must not be negative, because the
// remainder would then carry a sign of its own after the point.
std::string Cents(long long cents) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%02lld", cents / 100, cents % 100);
  return text;
}

// Compares two values recursively, down to the text of their numbers, so 84.9 and 84.90 count as
// different. Members are matched by position, so the same names in another order are a difference
// too.
bool SameJson(const JsonValue& a, const JsonValue& b) {
  if (a.type != b.type || a.text != b.text || a.boolean != b.boolean) return false;
  // The sizes must agree before the loops run, since both index b by a's positions.
  if (a.items.size() != b.items.size() || a.members.size() != b.members.size()) return false;
  for (std::size_t i = 0; i < a.items.size(); ++i) {
    if (!SameJson(a.items[i], b.items[i])) return false;
  }
  for (std::size_t i = 0; i < a.members.size(); ++i) {
    if (a.members[i].first != b.members[i].first) return false;
    if (!SameJson(a.members[i].second, b.members[i].second)) return false;
  }
  return true;
}

using PlanCommandTest = testing::CommandTest;

// The loan most tests here share. Its 360 payments run from 11/1992 to 10/2022 and its whole
// interest is 215,929.17; the goals, limits and messages expected below are chosen around these
// figures, so a change here changes them all.
const Args kClassic = {"--amount", "100000", "--rate", "10", "--years", "30", "--start", "11/92"};

// One row of the goal table. The loan options go to both plan and report; the goal goes to plan
// alone, and report gets the extra that plan found. With a from month, the extra is given to
// report as a period, which also needs an end, and loan_end supplies it.
struct GoalCase {
  std::string name;
  Args loan;
  Args goal;             // the goal option and its value
  std::string from;      // --from, or empty
  std::string loan_end;  // the month after the last payment, MM/YY, with --from
};

// Whether report's summary object keeps the plan's goal.
bool Keeps(const JsonValue& summary, const JsonValue& goal) {
  // With no extra the accelerated part is null, so the loan as it stands is judged instead. This
  // matters when the extra found is one cent and the run with one cent less has none.
  const JsonValue& with =
      summary["accelerated"].IsNull() ? summary["regular"] : summary["accelerated"];
  const std::string kind = goal["kind"].text;
  // Both are YYYY-MM text of equal width, so comparing them as strings orders them by date:
  // "2012-12" keeps a goal of "2012-12", "2013-01" does not.
  if (kind == "payoff_by") return with["last_date"].text <= goal["value"].text;
  if (kind == "payments") return with["payments"].Number() <= goal["value"].Number();
  // A summary without savings counts as zero saved, which still keeps a goal of 0.
  const double saved = summary["interest_saved"].IsNull() ? 0 : summary["interest_saved"].Number();
  // Compared as whole cents: a goal of 12345.67 becomes 1234567 on both sides, so binary fractions
  // cannot decide a case that is met to the cent.
  return std::llround(saved * 100) >= std::llround(goal["value"].Number() * 100);
}

// Checks plan against report rather than against fixed figures: the extra from plan's JSON is fed
// to report summary, whose result must equal the summary plan printed and keep the goal. A second
// report with one cent less must miss it, which shows that the extra is not larger than needed.
TEST_F(PlanCommandTest, ExtraReachesTheGoalInReportsSummaryAndOneCentLessDoesNot) {
  // This loan has no first payment month, so its rows use goals of payments and savings; goals by
  // month are refused without --start.
  const Args small = {"--amount", "5000", "--rate", "12", "--months", "10"};
  const Args file = {"--loan", "7"};
  const Args big = {"--amount", "750,000", "--rate", "6.875", "--years", "30", "--start", "03/24"};
  // In the rows with a from month, loan_end is 11/22, one month past the last payment of 10/2022,
  // so the period covers the loan to its end.
  const std::vector<GoalCase> cases = {
      {"payoff_by", kClassic, {"--payoff-by", "12/12"}, "", ""},
      {"payoff_by_four_digits", kClassic, {"--payoff-by", "12/2012"}, "", ""},
      {"payoff_by_iso", kClassic, {"--payoff-by=2012-12"}, "", ""},
      {"payments", kClassic, {"--payments", "200"}, "", ""},
      {"one_payment", kClassic, {"--payments", "1"}, "", ""},
      {"save", kClassic, {"--save", "50,000"}, "", ""},
      {"save_cents", kClassic, {"--save", "12345.67"}, "", ""},
      {"payments_from", kClassic, {"--payments", "200"}, "06/00", "11/22"},
      {"payoff_by_from", kClassic, {"--payoff-by", "01/10"}, "2000-06", "11/22"},
      {"save_from", kClassic, {"--save", "30000"}, "03/05", "11/22"},
      {"loan_file", file, {"--payoff-by", "01/15"}, "", ""},
      {"loan_file_from", file, {"--payments", "250"}, "01/01", "11/22"},
      {"without_start", small, {"--payments", "7"}, "", ""},
      {"without_start_save", small, {"--save", "100"}, "", ""},
      {"big_loan", big, {"--payoff-by", "12/39"}, "", ""},
      // The cents arithmetic searches its own schedules.
      {"cents_payoff_by", Join(kClassic, {"--cents"}), {"--payoff-by", "12/12"}, "", ""},
      {"cents_save_from", Join(kClassic, {"--cents"}), {"--save", "30000"}, "03/05", "11/22"},
      {"cents_big_loan", Join(big, {"--cents"}), {"--payments", "250"}, "", ""},
  };
  for (const GoalCase& c : cases) {
    SCOPED_TRACE(c.name);
    Args plan = Join(Join({"plan"}, c.loan), c.goal);
    // The from month is written both as MM/YY and as YYYY-MM in the table; the report below takes
    // it from plan's JSON instead, where it has one form.
    if (!c.from.empty()) plan = Join(plan, {"--from", c.from});
    const JsonValue result = Json(Join(plan, {"--json"}));
    // The keys are compared as a list, so their order is part of the expectation. It is an
    // assertion that stops the test because the lines below read these members.
    ASSERT_EQ(result.Keys(), (std::vector<std::string>{"goal", "from", "extra", "summary"}));
    // Rounded, not cut off: 84.95 times 100 may land just below 8495 in binary, and cutting it
    // would test the wrong cent.
    const long long extra = std::llround(result["extra"].Number() * 100);
    // An extra of zero would leave no smaller amount to try, and the run with one cent less would
    // ask for a negative one.
    ASSERT_GT(extra, 0);
    // Runs report summary on the same loan with the given extra, in cents, and returns its JSON.
    // Without a from month the extra is a plain --extra; with one it is a --period, left out
    // altogether at zero cents.
    const auto report = [&](long long cents) {
      Args args = Join({"report", "summary"}, c.loan);
      if (c.from.empty()) {
        args = Join(args, {"--extra", Cents(cents)});
      } else if (cents > 0) {
        // Turns the JSON month into the period's MM/YY: "2000-06" gives "06" and "00", so an extra
        // of 438.50 becomes "06/00-11/22=438.50".
        args = Join(args, {"--period", result["from"].text.substr(5, 2) + "/" +
                                           result["from"].text.substr(2, 2) + "-" + c.loan_end +
                                           "=" + Cents(cents)});
      }
      return Json(Join(args, {"--json"}));
    };
    const JsonValue with = report(extra);
    EXPECT_TRUE(SameJson(with, result["summary"])) << "plan's summary is report's";
    EXPECT_TRUE(Keeps(with, result["goal"]));
    // For the payoff goal of 12/12, for example, 84.95 passes the check above and 84.94 must fail
    // here.
    EXPECT_FALSE(Keeps(report(extra - 1), result["goal"]));
  }
}

// Pins the whole text, whose figures agree with each other: 360 - 242 = 118 payments fewer,
// 215,929.17 - 132,928.38 = 83,000.79 saved, and 83,000.79 / 20,556.44 rounds to 4.04. The last
// payment holds just 961.06 - 877.57 = 83.49 of extra, so the extra paid is 241 x 84.95 + 83.49 =
// 20,556.44.
TEST_F(PlanCommandTest, TextIsTheExtraThenTheSummary) {
  const CommandOutcome o = Run(Join({"plan"}, Join(kClassic, {"--payoff-by", "12/12"})));
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.out,
            "Goal          paid off by 12/2012\n"
            "Extra needed  84.95 every month (84.94 does not reach the goal)\n"
            "\n"
            "Loan 100,000.00 at 10.000 % for 30 years, first payment 11/1992 (cents)\n"
            "Monthly payment             877.57\n"
            "                           regular    with extras\n"
            "Payments                       360            242   (118 fewer)\n"
            "Paid off                   10/2022        12/2012\n"
            "Last payment                881.54         961.06\n"
            "Interest paid           215,929.17     132,928.38\n"
            "Extra paid                              20,556.44\n"
            "Interest saved                          83,000.79   (4.04 for every 1.00 extra)\n");
  const CommandOutcome from =
      Run(Join({"plan"}, Join(kClassic, {"--payments", "200", "--from", "06/00"})));
  // Compares the text before the first blank line, so the goal and the month the extra starts are
  // checked here and the summary below them is not.
  EXPECT_EQ(from.out.substr(0, from.out.find("\n\n")),
            "Goal          at most 200 payments\n"
            "Extra needed  438.50 every month from 06/2000 (438.49 does not reach the goal)");
}

// In cents the regular loan's last payment is 881.54 and its interest 215,929.17, and
// 84.95 a month pays it off with the payment of 12/2012 (961.06): the figures of an
// independent computation of the cents rules.
TEST_F(PlanCommandTest, CentsPlanIsComputedInCents) {
  // The expected text is the same as in the test above, which runs without --cents: for this loan
  // the option changes nothing in the output.
  const CommandOutcome o = Run(Join({"plan"}, Join(kClassic, {"--payoff-by", "12/12", "--cents"})));
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.out,
            "Goal          paid off by 12/2012\n"
            "Extra needed  84.95 every month (84.94 does not reach the goal)\n"
            "\n"
            "Loan 100,000.00 at 10.000 % for 30 years, first payment 11/1992 (cents)\n"
            "Monthly payment             877.57\n"
            "                           regular    with extras\n"
            "Payments                       360            242   (118 fewer)\n"
            "Paid off                   10/2022        12/2012\n"
            "Last payment                881.54         961.06\n"
            "Interest paid           215,929.17     132,928.38\n"
            "Extra paid                              20,556.44\n"
            "Interest saved                          83,000.79   (4.04 for every 1.00 extra)\n");
  const JsonValue json =
      Json(Join({"plan"}, Join(kClassic, {"--payoff-by", "12/12", "--cents", "--json"})));
  EXPECT_EQ(json["summary"]["arithmetic"].text, "cents");
}

// Goals the loan keeps as it is, two of them exactly at the limit: 10/22 is the month of its last
// payment and 360 its number of payments. Saving 0 and a month long after the end are met as well.
// Plan then succeeds with an extra of 0.00.
TEST_F(PlanCommandTest, GoalAlreadyMetIsExtraZero) {
  for (const Args& goal : {Args{"--payoff-by", "10/22"}, Args{"--payments", "360"},
                           Args{"--save", "0"}, Args{"--payoff-by", "01/2040"}}) {
    SCOPED_TRACE(goal[0] + " " + goal[1]);
    const CommandOutcome o = Run(Join({"plan"}, Join(kClassic, goal)));
    EXPECT_EQ(o.status, 0);
    EXPECT_NE(o.out.find("Extra needed  0.00: the goal is met without any extra\n"),
              std::string::npos)
        << o.out;
    const JsonValue json = Json(Join({"plan"}, Join(kClassic, Join(goal, {"--json"}))));
    EXPECT_EQ(json["extra"].text, "0.00");
    // No extra means no accelerated loan to describe, so the member is null rather than a copy of
    // the regular one.
    EXPECT_TRUE(json["summary"]["accelerated"].IsNull());
  }
}

// Each kind of goal has its own form of value: a month is a string in YYYY-MM whatever form was
// typed, a count of payments is a number, and an amount keeps two decimals, so 50000 reads
// 50000.00.
TEST_F(PlanCommandTest, JsonNamesTheGoalAndTheStartOfTheExtra) {
  const JsonValue payoff = Json(Join({"plan"}, Join(kClassic, {"--payoff-by", "12/12", "--json"})));
  EXPECT_EQ(payoff["goal"]["kind"].text, "payoff_by");
  EXPECT_EQ(payoff["goal"]["value"].text, "2012-12");
  EXPECT_EQ(payoff["goal"]["value"].type, JsonValue::Type::kString);
  EXPECT_TRUE(payoff["from"].IsNull());
  EXPECT_EQ(payoff["extra"].text, "84.95");
  // The month may be typed with one digit; 6/00 still comes out as 2000-06.
  const JsonValue payments =
      Json(Join({"plan"}, Join(kClassic, {"--payments", "200", "--from", "6/00", "--json"})));
  EXPECT_EQ(payments["goal"]["kind"].text, "payments");
  EXPECT_EQ(payments["goal"]["value"].type, JsonValue::Type::kNumber);
  EXPECT_EQ(payments["goal"]["value"].text, "200");
  EXPECT_EQ(payments["from"].text, "2000-06");
  const JsonValue save = Json(Join({"plan"}, Join(kClassic, {"--save", "50000", "--json"})));
  EXPECT_EQ(save["goal"]["kind"].text, "save");
  EXPECT_EQ(save["goal"]["value"].text, "50000.00");
}

// Without --from its field stays empty, hence the two commas after 2012-12. Amounts have no
// thousands separators, which would split a field, and both lines end in CR LF.
TEST_F(PlanCommandTest, CsvIsAHeaderAndOneRow) {
  const CommandOutcome o = Run(Join({"plan"}, Join(kClassic, {"--payoff-by", "12/12", "--csv"})));
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out,
            "goal,value,from,extra,regular_payments,regular_last_date,regular_interest,payments,"
            "last_date,last_payment,interest,extra_paid,months_saved,interest_saved,"
            "saved_per_extra\r\n"
            "payoff_by,2012-12,,84.95,360,2022-10,215929.17,242,2012-12,961.06,132928.38,"
            "20556.44,118,83000.79,4.04\r\n");
}

TEST_F(PlanCommandTest, GoalsOutOfReachAreOneLineAndStatusOne) {
  const std::vector<std::pair<Args, std::string>> cases = {
      {{"--payoff-by", "10/92"}, "plan: --payoff-by 10/92: before the first payment 11/1992"},
      {{"--payoff-by", "1990-01"}, "plan: --payoff-by 1990-01: before the first payment 11/1992"},
      {{"--save", "215929.18"},
       "plan: --save 215929.18: more than the loan's whole interest 215929.17"},
      {{"--payoff-by", "05/00", "--from", "06/00"},
       "plan: --payoff-by 05/00: the loan would end before the extra starts (--from 06/00)"},
      {{"--payments", "1", "--from", "12/92"},
       "plan: --payments 1: the loan would end before the extra starts (--from 12/92)"},
  };
  for (const auto& [goal, message] : cases) {
    SCOPED_TRACE(message);
    const CommandOutcome o = Run(Join({"plan"}, Join(kClassic, goal)));
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "");
    // The message repeats the goal as it was typed, such as 05/00 or 1990-01, while the loan's own
    // months are written MM/YYYY.
    EXPECT_EQ(o.err, "morvale: " + message + "\n");
  }
  // The monthly extra is at most 99999.99.
  const CommandOutcome big = Run({"plan", "--amount", "500000", "--rate", "10", "--years", "30",
                                  "--start", "11/92", "--payments", "3"});
  // Paying 500,000 in 3 payments takes over 166,000 each, beyond the largest extra. The message
  // then tells how near that extra comes: 5 payments from 11/1992 end in 03/1993.
  EXPECT_EQ(big.status, 1);
  EXPECT_EQ(big.err,
            "morvale: plan: --payments 3: no extra up to 99999.99 a month reaches it (with "
            "99999.99: 5 payments, paid off 03/1993, 1067213.74 saved)\n");
}

// Each row is refused with status 2, nothing on the output and exactly one line of error. The
// whole error text is compared, so a further note or warning would fail the row.
TEST_F(PlanCommandTest, BadUsageIsOneLineAndStatusTwo) {
  // Without --start the loan has no calendar, so the rows with --payoff-by or --from on it must
  // name the missing option.
  const Args start_less = {"--amount", "5000", "--rate", "12", "--months", "10"};
  const std::vector<std::pair<Args, std::string>> cases = {
      {kClassic,
       "plan: a goal is required: --payoff-by MM/YY, --payments N, --save AMOUNT or --pmi-off-by "
       "MM/YY"},
      {Join(kClassic, {"--payments", "10", "--save", "5"}),
       "plan: one goal at a time: --payments and --save"},
      {Join(kClassic, {"--payments", "10", "--extra", "5"}),
       "plan: --extra: plan finds the extra itself (compare extras with morvale compare)"},
      {Join(kClassic, {"--payments", "10", "--lump=11/93=5"}),
       "plan: --lump: plan finds the extra itself (compare extras with morvale compare)"},
      {Join(kClassic, {"--payments", "10", "--from", "1/93", "--from", "2/93"}),
       "plan: --from: one month only"},
      {Join(kClassic, {"--payments", "10", "--json", "--csv"}),
       "plan: --csv and --json cannot be combined"},
      {Join(kClassic, {"--payments"}), "plan: --payments needs a value"},
      {Join(kClassic, {"--json=yes", "--payments", "3"}), "plan: --json takes no value"},
      {Join(kClassic, {"--payments", "ten"}), "plan: --payments: 'ten' is not a whole number"},
      {Join(kClassic, {"--payments", "0"}), "plan: --payments: 0 is outside 1 to 9999"},
      {Join(kClassic, {"--payments", "10000"}), "plan: --payments: 10000 is outside 1 to 9999"},
      {Join(kClassic, {"--save", "1.234"}), "plan: --save: at most 2 decimals in '1.234'"},
      {Join(kClassic, {"--save", "-5"}), "plan: --save: -5 is negative: give 0 to 999999999.99"},
      {Join(kClassic, {"--payoff-by", "13/12"}), "plan: --payoff-by: month 13 is outside 01 to 12"},
      {Join(kClassic, {"--payoff-by", "12-12"}),
       "plan: --payoff-by: '12-12' is not a month MM/YY, MM/YYYY or YYYY-MM"},
      {Join(kClassic, {"--payments", "10", "--from", "10/92"}),
       "plan: --from 10/92: not within the loan's payments 11/1992 to 10/2022"},
      {Join(kClassic, {"--payments", "10", "--from", "11/22"}),
       "plan: --from 11/22: not within the loan's payments 11/1992 to 10/2022"},
      {Join(start_less, {"--payoff-by", "12/30"}),
       "plan: --payoff-by needs the loan's first payment: --start MM/YY"},
      {Join(start_less, {"--payments", "5", "--from", "1/30"}),
       "plan: --from needs the loan's first payment: --start MM/YY"},
      // The loan's own options are report's, with its messages.
      {{"--rate", "10", "--years", "30", "--payments", "5"}, "plan: --amount is required"},
      {Join(kClassic, {"--rate", "40", "--payments", "5"}),
       "plan: --rate: 40 is outside .001 to 35"},
      {Join(kClassic, {"--payments", "5", "--colour"}),
       "plan: unrecognized option '--colour' (see 'morvale --help')"},
      {Join(kClassic, {"--payments", "5", "extra"}), "plan: unexpected argument 'extra'"},
      // Options of the other commands are refused, not ignored.
      {Join(kClassic, {"--payments", "5", "--by", "year"}), "plan: --by does not apply to plan"},
      {Join(kClassic, {"--payments", "5", "--scenario", "--extra 5"}),
       "plan: --scenario does not apply to plan"},
      {Join(kClassic, {"--payments", "5", "--png", "x.png"}), "plan: --png does not apply to plan"},
      // A warning does not come with a refusal: one line.
      {Join({"--amount", "5000", "--rate", ".001", "--months", "10"}, {"--payments", "x"}),
       "plan: --payments: 'x' is not a whole number"},
  };
  for (const auto& [args, message] : cases) {
    SCOPED_TRACE(message);
    const CommandOutcome o = Run(Join({"plan"}, args));
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "morvale: " + message + "\n");
  }
}

// A loan file's lines that are not read are named as report names them, also when
// the plan is refused.
TEST_F(PlanCommandTest, DroppedLinesOfTheLoanFileAreNamed) {
  files_.files()["LOAN07.DAT"] += "\"199213199303\",\"    25.00\"\r\n";
  const std::string note =
      "morvale: plan: LOAN07.DAT line 5 not read: month 13 is outside 01 to 12\n";
  // A line that is not read does not stop the plan: the note goes to the error output and the
  // status stays 0.
  const CommandOutcome o = Run({"plan", "--loan", "7", "--payments", "200"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.err, note);
  // With a bad goal the same file gives status 2, and the note about the line must not appear
  // beside the refusal.
  const CommandOutcome refused = Run({"plan", "--loan", "7", "--payments", "x"});
  EXPECT_EQ(refused.status, 2);
  // A refusal is its one line.
  EXPECT_EQ(refused.err, "morvale: plan: --payments: 'x' is not a whole number\n");
}

// The example of --help is the command's real output (its first lines).
TEST_F(PlanCommandTest, HelpShowsTheRealOutputOfItsExample) {
  const CommandOutcome o = Run(Join({"plan"}, Join(kClassic, {"--payoff-by", "12/12"})));
  ASSERT_EQ(o.status, 0);
  // The position of the second line end: the search starts one past the first, which would
  // otherwise be found again.
  const std::size_t second = o.out.find('\n', o.out.find('\n') + 1);
  // Builds the first two lines of output, each indented by four spaces as the help shows them. The
  // second part starts after the first line end and has the length between the two ends, so it
  // keeps its own line end.
  const std::string first_lines = "    " + o.out.substr(0, o.out.find('\n') + 1) + "    " +
                                  o.out.substr(o.out.find('\n') + 1, second - o.out.find('\n'));
  // The two lines must follow the example's last option directly, so a change to the wording or
  // figures of plan's output needs the same change in the help text.
  EXPECT_NE(CommandHelp(Command::kPlan).find("      --payoff-by 12/12\n" + first_lines),
            std::string::npos)
      << first_lines;
}

// Help and version come before the checks of the other arguments: neither call gives a loan, and
// the second gives no goal, yet both end with status 0 and print their text.
TEST_F(PlanCommandTest, HelpAndVersionAnywhere) {
  const CommandOutcome help = Run({"plan", "--payments", "3", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out, CommandHelp(Command::kPlan));
  const CommandOutcome version = Run({"plan", "--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, VersionText());
}

}  // namespace
}  // namespace morvale
