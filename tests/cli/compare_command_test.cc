// `morvale compare`: every row is `morvale report summary` of that scenario alone; the
// marks, the text, JSON and CSV; bad scenarios with their messages and statuses.
#include "cli/compare_command.h"

#include <gtest/gtest.h>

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

using CompareCommandTest = testing::CommandTest;

// A loan of 360 payments, 11/1992 to 10/2022; the counts, dates and refusal messages below depend
// on these values. The value of --amount has to stay at index 1, because the first test overwrites
// it there.
const Args kClassic = {"--amount", "100000", "--rate", "10", "--years", "30", "--start", "11/92"};

// Each text becomes two words, --scenario and the whole text, so two texts give four words. Quotes
// inside a text are left in place for the command itself to split, as they would be once a shell
// has removed the outer ones.
Args Scenarios(const std::vector<std::string>& texts) {
  Args args;
  for (const std::string& text : texts) args = Join(args, {"--scenario", text});
  return args;
}

// One compare run per case is set against a separate report summary run for each of its rows, with
// the same loan options. Cells are compared as text, not as numbers, so the two commands have to
// agree on rounding and format too.
TEST_F(CompareCommandTest, EveryRowIsReportsSummaryOfThatScenarioAlone) {
  struct Case {
    std::string name;
    Args loan;
    std::vector<std::string> scenarios;
    std::vector<Args> report_words;  // report's extra options for each scenario
  };
  // The third classic scenario writes --period once with a space and once with '=', while report
  // gets both with a space: the two spellings must give the same row.
  const std::vector<Case> cases = {
      {"classic",
       kClassic,
       {"--name '100 a month' --extra 100", "--lump 11/93=20000",
        "--period 11/92-10/97=100 --period=11/97-10/22=400 --name=raise", "--lump 06/95=150000.5"},
       {{"--extra", "100"},
        {"--lump", "11/93=20000"},
        {"--period", "11/92-10/97=100", "--period", "11/97-10/22=400"},
        {"--lump", "06/95=150000.5"}}},
      // The file's periods where a scenario gives no extra, as report does.
      {"loan_file",
       {"--loan", "7"},
       {"--name 'as filed'", "--extra 250"},
       {{}, {"--extra", "250"}}},
      {"without_start",
       {"--amount", "5000", "--rate", "12", "--months", "10"},
       {"--extra 100", "--extra 50.5"},
       {{"--extra", "100"}, {"--extra", "50.5"}}},
      // Every scenario in the cents arithmetic, also when asked for.
      {"cents",
       Join(kClassic, {"--cents"}),
       {"--extra 100", "--lump 11/93=20000"},
       {{"--extra", "100"}, {"--lump", "11/93=20000"}}},
  };
  // The amount of the third classic lump is above the loan amount: a smaller loan.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Args loan = c.loan;
    // Index 1 is the value of --amount. A lump above the loan amount is refused and this case has
    // one of 150,000.50, so the loan is raised from 100,000 to 200,000. --classic is added to the
    // shared options, so compare and report both get it.
    if (c.name == "classic") {
      loan[1] = "200000";
      loan.push_back("--classic");
    }
    const JsonValue compare =
        Json(Join(Join({"compare"}, loan), Join(Scenarios(c.scenarios), {"--json"})));
    const JsonValue& rows = compare["scenarios"];
    // The row without extra comes first, so four scenarios give five rows. A wrong count has to
    // stop the test here, because the loop indexes the case's lists with i - 1.
    ASSERT_EQ(rows.items.size(), c.scenarios.size() + 1);
    EXPECT_EQ(compare.Keys(), (std::vector<std::string>{"arithmetic", "scenarios",
                                                        "most_saved_per_extra", "soonest"}));
    EXPECT_EQ(compare["arithmetic"].text, c.name == "classic" ? "classic" : "cents");
    for (std::size_t i = 0; i < rows.items.size(); ++i) {
      SCOPED_TRACE("row " + std::to_string(i));
      const JsonValue& row = rows.items[i];
      EXPECT_EQ(row.Keys(), (std::vector<std::string>{"name", "options", "extra_paid", "payments",
                                                      "last_date", "months_saved", "interest",
                                                      "interest_saved", "saved_per_extra"}));
      // Row 0 is asked for with an explicit --extra 0. Leaving the option out would let a loan
      // file's own periods in, and the summary would no longer be that of the loan without extra.
      const Args extras = i == 0 ? Args{"--extra", "0"} : c.report_words[i - 1];
      const JsonValue summary =
          Json(Join(Join({"report", "summary"}, loan), Join(extras, {"--json"})));
      const JsonValue& regular = summary["regular"];
      // The accelerated part is null when nothing extra is paid. The row then takes its figures
      // from the regular schedule, its savings are zero, and the ratio is null rather than 0.00,
      // as there is no extra to divide by.
      if (summary["accelerated"].IsNull()) {
        EXPECT_EQ(row["extra_paid"].text, "0.00");
        EXPECT_EQ(row["payments"].text, regular["payments"].text);
        EXPECT_EQ(row["last_date"].text, regular["last_date"].text);
        // The type is checked beside the text so that a null date, as in the case without a start,
        // cannot pass for a string.
        EXPECT_EQ(row["last_date"].type, regular["last_date"].type);
        EXPECT_EQ(row["months_saved"].text, "0");
        EXPECT_EQ(row["interest"].text, regular["interest"].text);
        EXPECT_EQ(row["interest_saved"].text, "0.00");
        EXPECT_TRUE(row["saved_per_extra"].IsNull());
      } else {
        const JsonValue& with = summary["accelerated"];
        EXPECT_EQ(row["extra_paid"].text, with["extra"].text);
        EXPECT_EQ(row["payments"].text, with["payments"].text);
        EXPECT_EQ(row["last_date"].text, with["last_date"].text);
        EXPECT_EQ(row["last_date"].type, with["last_date"].type);
        EXPECT_EQ(row["months_saved"].text, summary["months_saved"].text);
        EXPECT_EQ(row["interest"].text, with["interest"].text);
        EXPECT_EQ(row["interest_saved"].text, summary["interest_saved"].text);
        EXPECT_EQ(row["saved_per_extra"].text, summary["saved_per_extra"].text);
        EXPECT_EQ(row["saved_per_extra"].type, summary["saved_per_extra"].type);
      }
      // The options are echoed as typed, quotes and --name included; the row without extra has an
      // empty string here.
      EXPECT_EQ(row["options"].text, i == 0 ? "" : c.scenarios[i - 1]);
    }
  }
}

// The two marks fall on different rows here. 'after the raise' ends first, after 165 payments: 60
// with 100 extra and 104 with 400 make 6,000 + 41,600 = 47,600, the last payment having none. The
// lump saves more per 1.00: 136,248.77 / 20,000 = 6.81, against 123,935.77 / 47,600 = 2.60.
TEST_F(CompareCommandTest, TextMarksTheBestRowsWithFootnotes) {
  const CommandOutcome o = Run(Join(
      Join({"compare"}, kClassic),
      Scenarios({"--name '100 a month' --extra 100", "--name 'lump 20,000' --lump 11/93=20000",
                 "--name 'after the raise' --period 11/92-10/97=100 --period 11/97-10/22=400"})));
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.out,
            "Loan 100,000.00 at 10.000 % for 30 years, first payment 11/1992 (cents)\n"
            "Monthly payment             877.57\n"
            "\n"
            "                     extra  pay-    paid  months   interest   interest    saved\n"
            "scenario              paid ments     off   saved       paid      saved per 1.00\n"
            "no extra              0.00   360 10/2022       0 215,929.17       0.00        -\n"
            "100 a month      23,000.00   231 01/2012     129 125,418.04  90,511.13     3.94\n"
            "lump 20,000      20,000.00   182 12/2007     178  79,680.40 136,248.77     6.81*\n"
            "after the raise  47,600.00   165 07/2006*    195  91,993.40 123,935.77     2.60\n"
            "\n"
            "* paid off soonest: after the raise\n"
            "* most interest saved per 1.00 extra: lump 20,000\n");
  const JsonValue json =
      Json(Join(Join({"compare"}, kClassic),
                Join(Scenarios({"--extra 100", "--lump 11/93=20000",
                                "--period 11/92-10/97=100 --period 11/97-10/22=400"}),
                     {"--json"})));
  // In JSON a mark is the index of its row. Row 0 is the loan without extra, so the index equals
  // the scenario's number: 2 is the lump, 3 the two periods. The scenarios have no --name in this
  // run, which brings out the default names.
  EXPECT_EQ(json["most_saved_per_extra"].text, "2");
  EXPECT_EQ(json["soonest"].text, "3");
  EXPECT_EQ(json["scenarios"].items[0]["name"].text, "no extra");
  EXPECT_EQ(json["scenarios"].items[1]["name"].text, "scenario 1");
}

// The example of --help is the command's real output.
TEST_F(CompareCommandTest, HelpShowsTheRealOutputOfItsExample) {
  const CommandOutcome o = Run(Join(
      Join({"compare"}, kClassic),
      Scenarios({"--name '100 a month' --extra 100", "--name 'lump 20,000' --lump 11/93=20000"})));
  // A refused run prints nothing on standard output, which would leave the text to look for empty
  // and let the search below succeed on the command line alone.
  ASSERT_EQ(o.status, 0);
  std::string indented;
  std::size_t start = 0;
  for (std::size_t end; (end = o.out.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = o.out.substr(start, end - start);
    // The help indents its example by two spaces but leaves blank lines bare, so an empty line
    // gets no trailing spaces here.
    indented += line.empty() ? "\n" : "  " + line + "\n";
  }
  // The search text begins with the last typed option of the example, so the output has to follow
  // the command directly and in full.
  EXPECT_NE(CommandHelp(Command::kCompare)
                .find("--scenario \"--name 'lump 20,000' --lump 11/93=20000\"\n" + indented),
            std::string::npos)
      << o.out;
}

TEST_F(CompareCommandTest, WithoutStartTheSoonestIsMarkedOnThePayments) {
  const CommandOutcome o =
      Run(Join({"compare", "--amount", "5000", "--rate", "12", "--months", "10"},
               Scenarios({"--extra 100", "--extra 50"})));
  EXPECT_EQ(o.status, 0);
  // Without dates there is no 'paid off' column, so the star moves to the payments: 9*. Both
  // ratios print as 0.05, yet one is marked: 42.08 / 800 is 0.0526 and 23.12 / 450 is 0.0514.
  // Scenario 2 saves interest but no month.
  EXPECT_EQ(o.out,
            "Loan 5,000.00 at 12.000 % for 10 months (cents)\n"
            "Monthly payment             527.91\n"
            "\n"
            "             extra  pay-  months interest interest    saved\n"
            "scenario      paid ments   saved     paid    saved per 1.00\n"
            "no extra      0.00    10       0   279.10     0.00        -\n"
            "scenario 1  800.00     9*      1   237.02    42.08     0.05*\n"
            "scenario 2  450.00    10       0   255.98    23.12     0.05\n"
            "\n"
            "* paid off soonest: scenario 1\n"
            "* most interest saved per 1.00 extra: scenario 1\n");
}

// A mark goes only to a scenario that does better than no extra; the ratio is
// compared exactly, not as shown.
TEST_F(CompareCommandTest, MarksOnlyWhatBeatsNoExtraAndTheExactRatio) {
  // Two payments stay two with an extra of 1 or 2, so neither scenario ends before 02/2026 and the
  // soonest mark has no row to go to, although interest is still saved.
  const Args short_loan = {"--amount", "1000", "--rate",  "5",
                           "--months", "2",    "--start", "01/2026"};
  const Args none_sooner =
      Join(Join({"compare"}, short_loan), Scenarios({"--extra 1", "--extra 2"}));
  const CommandOutcome text = Run(none_sooner);
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(text.out.find("soonest"), std::string::npos) << text.out;
  EXPECT_EQ(text.out.find("02/2026*"), std::string::npos) << text.out;
  const JsonValue json = Json(Join(none_sooner, {"--json"}));
  EXPECT_TRUE(json["soonest"].IsNull());
  EXPECT_EQ(json["most_saved_per_extra"].text, "1");
  const CommandOutcome csv = Run(Join(none_sooner, {"--csv"}));
  for (const char* row : {"\r\nno extra,", "\r\nscenario 1,", "\r\nscenario 2,"}) {
    const std::size_t at = csv.out.find(row);
    ASSERT_NE(at, std::string::npos) << csv.out;
    // The soonest flag is the last CSV column. Searching from at + 2 skips the line break that the
    // row's search text begins with, so the next one found ends the row, and the two characters
    // before it are the flag and its comma.
    EXPECT_EQ(csv.out.substr(csv.out.find("\r\n", at + 2) - 2, 2), ",0") << row;
  }

  // 90,042.48 saved by 22,869.00 (3.9373) against 90,510.45 by 23,000.00 (3.9352).
  const JsonValue close = Json(Join(Join({"compare"}, kClassic),
                                    Join(Scenarios({"--extra 99", "--extra 100"}), {"--json"})));
  EXPECT_EQ(close["scenarios"].items[1]["saved_per_extra"].text, "3.94");
  EXPECT_EQ(close["scenarios"].items[2]["saved_per_extra"].text, "3.94");
  EXPECT_EQ(close["most_saved_per_extra"].text, "1");
  // The marks part ways: 99 is paid 231 times and 100 only 230 times, so the larger extra ends
  // sooner while the smaller one has the slightly better ratio.
  EXPECT_EQ(close["soonest"].text, "2");
}

// The first name holds a comma and quotes, so its field is quoted with the inner quotes doubled;
// fields without either stay bare. Amounts have no thousands separators, a missing ratio is an
// empty field, and the marks are two columns of 0 or 1 in place of stars and footnotes.
TEST_F(CompareCommandTest, CsvHasTheJsonColumnsAndTheMarks) {
  const CommandOutcome o = Run(
      Join(Join({"compare"}, kClassic),
           Join(Scenarios({"--name 'a, \"b\"' --extra 100", "--lump 11/93=20000"}), {"--csv"})));
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(
      o.out,
      "name,options,extra_paid,payments,last_date,months_saved,interest,interest_saved,"
      "saved_per_extra,most_saved_per_extra,soonest\r\n"
      "no extra,,0.00,360,2022-10,0,215929.17,0.00,,0,0\r\n"
      "\"a, \"\"b\"\"\",\"--name 'a, \"\"b\"\"' --extra 100\",23000.00,231,2012-01,129,"
      "125418.04,90511.13,3.94,0,0\r\n"
      "scenario 2,--lump 11/93=20000,20000.00,182,2007-12,178,79680.40,136248.77,6.81,1,1\r\n");
}

TEST_F(CompareCommandTest, BadScenariosAreOneLineAndStatusTwo) {
  std::vector<std::string> twenty_one(21, "--extra 1");
  // The words follow the classic loan on the command line, and each message is given without the
  // leading 'morvale: ' and the line break, which the loop adds. Several cases sit just past a
  // limit: 21 scenarios, a lump one cent above the loan, and months 10/92 and 11/22 on either side
  // of the loan's payments.
  const std::vector<std::pair<Args, std::string>> cases = {
      {Scenarios({"--extra 100"}), "compare: --scenario: 2 to 20 scenarios, not 1"},
      {{}, "compare: --scenario: 2 to 20 scenarios, not 0"},
      {Scenarios(twenty_one), "compare: --scenario: 2 to 20 scenarios, not 21"},
      {Scenarios({"--extra 100", "--name 'open"}),
       "compare: --scenario 2 '--name 'open': a quote is not closed"},
      {Scenarios({"--extra 100", "--amount 5"}),
       "compare: --scenario 2 '--amount 5': '--amount' is not a scenario option: --extra, "
       "--period, --lump, --rate-change, --recast, --every, --half-payment, --quarter-payment or "
       "--name"},
      {Scenarios({"--extra 100", "100"}),
       "compare: --scenario 2 '100': '100' is not a scenario option: --extra, --period, --lump, "
       "--rate-change, --recast, --every, --half-payment, --quarter-payment or --name"},
      {Scenarios({"--extra", "--extra 5"}),
       "compare: --scenario 1 '--extra': --extra needs a value"},
      {Scenarios({"--extra 1.005", "--extra 5"}),
       "compare: --scenario 1 '--extra 1.005': --extra: at most 2 decimals in '1.005'"},
      {Scenarios({"--extra 5", "--extra 100000"}),
       "compare: --scenario 2 '--extra 100000': --extra: 100000 is outside 0 to 99999.99"},
      {Scenarios({"--extra 5", "--lump 11/93=100000.01"}),
       "compare: --scenario 2 '--lump 11/93=100000.01': --lump 11/93=100000.01: amount above the "
       "loan amount 100000.00"},
      {Scenarios({"--extra 5", "--lump 10/92=5"}),
       "compare: --scenario 2 '--lump 10/92=5': --lump 10/92=5: not within the loan's "
       "payments 11/92 to 10/22"},
      {Scenarios({"--extra 5", "--lump 11/22=5"}),
       "compare: --scenario 2 '--lump 11/22=5': --lump 11/22=5: not within the loan's "
       "payments 11/92 to 10/22"},
      {Scenarios({"--extra 5", "--lump 12/93=5 --period 11/93-01/94=5"}),
       "compare: --scenario 2 '--lump 12/93=5 --period 11/93-01/94=5': --lump 12/93=5: overlaps "
       "--period 11/93-01/94=5"},
      {Scenarios({"--extra 5 --lump 12/93=5", "--extra 5"}),
       "compare: --scenario 1 '--extra 5 --lump 12/93=5': --extra and --lump cannot be combined"},
      {Join(Scenarios({"--extra 5", "--extra 6"}), {"--extra", "5"}),
       "compare: --extra: belongs inside a --scenario \"OPTIONS\""},
      {Join(Scenarios({"--extra 5", "--extra 6"}), {"--name=x"}),
       "compare: --name: belongs inside a --scenario \"OPTIONS\""},
      {Join(Scenarios({"--extra 5", "--extra 6"}), {"--csv", "--json"}),
       "compare: --csv and --json cannot be combined"},
      {{"--scenario"}, "compare: --scenario needs a value"},
      // Rows that could not be told apart, or that repeat the row without extra.
      {Scenarios({"--name a --extra 5", "--name a --extra 6"}),
       "compare: --scenario 2 '--name a --extra 6': the name 'a' is taken by scenario 1"},
      {Scenarios({"--extra 5", "--name 'scenario 1' --extra 6"}),
       "compare: --scenario 2 '--name 'scenario 1' --extra 6': the name 'scenario 1' is taken "
       "by scenario 1"},
      {Scenarios({"--extra 5", "--name 'no extra' --extra 6"}),
       "compare: --scenario 2 '--name 'no extra' --extra 6': the name 'no extra' is taken by the "
       "row without extra"},
      {Scenarios({"--extra 5", "--name plain"}),
       "compare: --scenario 2 '--name plain': no extra: give --extra above 0, --period or --lump"},
      {Scenarios({"--extra 0", "--extra 5"}),
       "compare: --scenario 1 '--extra 0': no extra: give --extra above 0, --period or --lump"},
      // Options that belong to other commands.
      {Join(Scenarios({"--extra 5", "--extra 6"}), {"--by", "year"}),
       "compare: --by does not apply to compare"},
      {Join(Scenarios({"--extra 5", "--extra 6"}), {"--payments", "5"}),
       "compare: --payments does not apply to compare"},
  };
  for (const auto& [args, message] : cases) {
    SCOPED_TRACE(message);
    const CommandOutcome o = Run(Join(Join({"compare"}, kClassic), args));
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "morvale: " + message + "\n");
  }
  // The loan's faults are the loan's, told once.
  const CommandOutcome no_rate = Run(
      Join({"compare", "--amount", "5", "--years", "3"}, Scenarios({"--extra 5", "--extra 6"})));
  EXPECT_EQ(no_rate.status, 2);
  // Two scenarios share the faulty loan. Comparing the whole of standard error shows that the
  // message comes once and names no scenario.
  EXPECT_EQ(no_rate.err, "morvale: compare: --rate is required\n");
  // A control character in a scenario stays on the one line of the message.
  const CommandOutcome control =
      Run(Join(Join({"compare"}, kClassic), Scenarios({"--extra 5", "--extra \x1b[2J"})));
  EXPECT_EQ(control.status, 2);
  // The ESC byte starts a terminal control sequence, here one that clears the screen, so it must
  // not be printed raw when the scenario is quoted back.
  EXPECT_EQ(control.err.find('\x1b'), std::string::npos);
}

TEST_F(CompareCommandTest, TwentyScenariosAreListed) {
  std::vector<std::string> texts;
  // Extras of 10, 20 and so on up to 200, at the upper limit of 20 scenarios; row 20 is therefore
  // the extra of 200.
  for (int i = 1; i <= 20; ++i) texts.push_back("--extra " + std::to_string(i * 10));
  const JsonValue json =
      Json(Join(Join({"compare"}, kClassic), Join(Scenarios(texts), {"--json"})));
  EXPECT_EQ(json["scenarios"].items.size(), 21u);
  // The largest extra pays off soonest; the smallest saves the most per 1.00.
  EXPECT_EQ(json["soonest"].text, "20");
  EXPECT_EQ(json["most_saved_per_extra"].text, "1");
}

// A loan file's lines that are not read are named once, not once a scenario.
TEST_F(CompareCommandTest, DroppedLinesOfTheLoanFileAreNamedOnce) {
  files_.files()["LOAN07.DAT"] += "\"199213199303\",\"    25.00\"\r\n";
  const CommandOutcome o =
      Run(Join({"compare", "--loan", "7"}, Scenarios({"--extra 5", "--extra 6", "--extra 7"})));
  EXPECT_EQ(o.status, 0);
  // The run still succeeds, and the exact comparison rules out a second copy of the note for the
  // other scenarios or the row without extra.
  EXPECT_EQ(o.err, "morvale: compare: LOAN07.DAT line 5 not read: month 13 is outside 01 to 12\n");
}

TEST(ScenarioWords, SplitsAtSpacesAndKeepsQuotedParts) {
  using Words = std::vector<std::string>;
  EXPECT_EQ(ScenarioWords("--extra 100"), (Words{"--extra", "100"}));
  // Runs of spaces and tabs count as one separator, and those at either end make no empty words.
  EXPECT_EQ(ScenarioWords("  --name  'after the raise'\t--extra=5 "),
            (Words{"--name", "after the raise", "--extra=5"}));
  // Inside one kind of quote the other kind is an ordinary character.
  EXPECT_EQ(ScenarioWords("--name \"it's\" --extra 1"), (Words{"--name", "it's", "--extra", "1"}));
  // An empty pair of quotes still makes a word, so --name gets an empty value rather than none.
  EXPECT_EQ(ScenarioWords("--name ''"), (Words{"--name", ""}));
  // Quotes may open and close inside a word: the quoted part joins the letters around it.
  EXPECT_EQ(ScenarioWords("--name a'b c'd"), (Words{"--name", "ab cd"}));
  // An empty text is an empty list; nullopt is kept for a quote left open, which the command
  // reports as an error.
  EXPECT_EQ(ScenarioWords(""), Words{});
  EXPECT_EQ(ScenarioWords("--name 'open"), std::nullopt);
}

}  // namespace
}  // namespace morvale
