// The explore view driven by keys on the virtual terminal: what it shows is what
// `morvale report summary` says for the options each choice stands for.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "amortization/computation_count.h"
#include "app/shell.h"
#include "console/console.h"
#include "console/cp437.h"
#include "explore/explore_command.h"
#include "explore/explore_view.h"
#include "schedule/loan_file.h"
#include "support/command_runner.h"
#include "support/memory_files.h"
#include "support/recording_printer.h"
#include "support/virtual_terminal.h"

namespace morvale {
namespace {

using testing::RunMorvale;

const std::vector<std::string> kLoan = {"--amount", "100000", "--rate",  "10",
                                        "--years",  "30",     "--start", "11/92"};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string TrimRight(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

constexpr DisplayInfo kColourMouse{16, false, true, true};
const ExploreLayout kLayout80x25 = ExploreLayout::Of({});

class ExploreTest : public ::testing::Test {
 protected:
  ExploreTest() : ExploreTest(kColourMouse) {}
  explicit ExploreTest(DisplayInfo display, ScreenSize window = {})
      : vt_(clock_, display, window) {}

  // Runs `morvale explore ARGS` until the script is used up (-1) or it ends (status).
  int Explore(const std::vector<std::string>& args) {
    std::vector<std::string_view> words(args.begin(), args.end());
    std::ostringstream out;
    const auto full_screen = [this](const std::function<int(Console&)>& body) {
      try {
        return body(console_);
      } catch (const ScriptExhausted&) {
        return -1;
      }
    };
    return RunExploreCommand(words, files_, "/home/owner", out, err_, full_screen);
  }

  // The lines of `morvale report summary ARGS`.
  std::vector<std::string> Summary(const std::vector<std::string>& args) {
    const testing::CommandOutcome outcome =
        RunMorvale(testing::Join({"report", "summary"}, args), files_);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    return Lines(outcome.out);
  }

  // Runs the full-screen program on the same files along `keys`.
  std::string ShellScreen(const std::vector<std::string>& keys) {
    RecordingPrinter printer;
    Shell shell({console_, files_, printer, "", {}});
    for (const std::string& k : keys) vt_.Type(k);
    EXPECT_THROW(shell.Run(), ScriptExhausted);
    return console_.screen().Text();
  }

  // What the terminal shows (explore gives the console's screen its first size back
  // when it ends).
  const Screen& Shown() const { return vt_.Shown(); }
  ExploreLayout Layout() const { return ExploreLayout::Of(Shown().Size(), summary_rows_); }
  std::string Row(int row) const { return TrimRight(Shown().RowText(row)); }
  std::string Message() const { return Row(Layout().message_row); }
  // The screen's first rows, as many as `lines`, in their first 80 columns (where the
  // summary stands) without trailing blanks.
  std::vector<std::string> Rows(std::size_t count) const {
    std::vector<std::string> rows;
    for (std::size_t r = 1; r <= count; ++r) {
      const std::string bytes = Shown().RowBytes(static_cast<int>(r)).substr(0, kScreenCols);
      rows.push_back(TrimRight(Cp437ToUtf8(bytes)));
    }
    return rows;
  }
  // The last chart column (1-based within the chart) drawn with extras.
  int LastColumnWithExtras() const {
    const ExploreLayout layout = Layout();
    int last = 0;
    for (int c = 1; c <= layout.chart_width; ++c) {
      const uint8_t ch =
          Shown().At(layout.chart_top + layout.chart_rows - 1, kChartLeft - 1 + c).ch;
      if (ch == kWithExtrasFull || ch == kWithExtrasHalf) last = c;
    }
    return last;
  }

  int summary_rows_ = kSummaryRows;  // of the loan explored, for Layout()
  FakeClock clock_;
  VirtualTerminal vt_;
  Console console_{vt_, clock_};
  MemoryFileStore files_;
  std::ostringstream err_;
};

struct KeysCase {
  const char* name;
  std::vector<std::string> explore;  // beyond the loan
  const char* keys;
  std::vector<std::string> report;  // the options they stand for, beyond the loan
};

// Cents by default, as report's --cents; --classic as report without it.
const KeysCase kKeysCases[] = {
    {"NothingTyped", {}, "", {"--cents"}},
    {"FirstExtra", {"--extra", "100"}, "", {"--extra", "100", "--cents"}},
    {"UpTenTimesTwo", {}, "{Up}{Up}", {"--extra", "20", "--cents"}},
    {"PgUpThenDown", {}, "{PgUp}{Down}", {"--extra", "90", "--cents"}},
    {"DownStopsAtZero", {"--extra", "5"}, "{Down}", {"--cents"}},
    {"Typed", {}, "250.5{Enter}", {"--extra", "250.50", "--cents"}},
    {"TypedWithBackspace", {}, "2509{BS}{Enter}", {"--extra", "250", "--cents"}},
    {"TypingUndone", {"--extra", "100"}, "555{Esc}", {"--extra", "100", "--cents"}},
    {"TypedThenPgDn", {}, "300{Enter}{PgDn}", {"--extra", "200", "--cents"}},
    {"LumpAlone", {}, "l06/95{Enter}20000{Enter}", {"--lump", "06/95=20000", "--cents"}},
    {"LumpWithExtra",
     {"--extra", "100"},
     "l06/95{Enter}20000{Enter}",
     {"--period", "11/92-05/95=100", "--period", "06/95-06/95=20100", "--period", "07/95-end=100",
      "--cents"}},
    {"LumpRemoved", {}, "l06/95{Enter}20000{Enter}l{Enter}{Up}", {"--extra", "10", "--cents"}},
    {"Classic", {"--classic"}, "{PgUp}", {"--extra", "100", "--classic"}},
    {"ClassicLump",
     {"--classic"},
     "l11/93{Enter}5000{Enter}",
     {"--lump", "11/93=5000", "--classic"}},
    // Mortgage insurance: what it costs and the month it ends, with and without extras.
    {"Insured",
     {"--home-value", "110000", "--pmi", "0.5"},
     "",
     {"--home-value", "110000", "--pmi", "0.5", "--cents"}},
    {"InsuredWithExtra",
     {"--home-value", "110000", "--pmi", "0.5"},
     "{PgUp}",
     {"--home-value", "110000", "--pmi", "0.5", "--extra", "100", "--cents"}},
    {"InsuredFirstExtraThenDown",
     {"--home-value", "110000", "--pmi", "0.5", "--extra", "10"},
     "{Down}",
     {"--home-value", "110000", "--pmi", "0.5", "--cents"}},
    {"InsuredUntil78",
     {"--home-value", "125000", "--pmi", "0.75", "--pmi-until", "78"},
     "1250{Enter}",
     {"--home-value", "125000", "--pmi", "0.75", "--pmi-until", "78", "--extra", "1250",
      "--cents"}},
    {"InsuredLump",
     {"--home-value", "110000", "--pmi", "0.5"},
     "l06/95{Enter}20000{Enter}",
     {"--home-value", "110000", "--pmi", "0.5", "--lump", "06/95=20000", "--cents"}},
    {"InsuredLumpWithExtra",
     {"--home-value", "110000", "--pmi", "0.5"},
     "{PgUp}l06/95{Enter}20000{Enter}",
     {"--home-value", "110000", "--pmi", "0.5", "--period", "11/92-05/95=100", "--period",
      "06/95-06/95=20100", "--period", "07/95-end=100", "--cents"}},
    // Every two weeks, half the monthly payment, from the first of the start month or
    // the day --start names; the extra is then paid with each payment.
    {"EveryTwoWeeks", {}, "w", {"--start", "1992-11-01", "--every", "2-weeks", "--half-payment"}},
    {"EveryTwoWeeksFromTheDayOfStart",
     {"--start", "1992-11-15"},
     "W",
     {"--start", "1992-11-15", "--every", "2-weeks", "--half-payment"}},
    {"EveryTwoWeeksWithExtra",
     {},
     "w{PgUp}{Up}",
     {"--start", "1992-11-01", "--every", "2-weeks", "--half-payment", "--extra", "110"}},
    {"EveryTwoWeeksWithLump",
     {},
     "l06/95{Enter}20000{Enter}w",
     {"--start", "1992-11-01", "--every", "2-weeks", "--half-payment", "--lump", "06/95=20000"}},
    {"EveryTwoWeeksWithExtraAndLump",
     {"--extra", "100"},
     "wl06/95{Enter}20000{Enter}",
     {"--start", "1992-11-01", "--every", "2-weeks", "--half-payment", "--period",
      "11/92-05/95=100", "--period", "06/95-06/95=20100", "--period", "07/95-end=100"}},
    {"EveryTwoWeeksOffAgain", {}, "w{Up}w", {"--extra", "10", "--cents"}},
    // A recast after the lump: the payment of the schedule with extras lowered from the
    // next month on.
    {"Recast",
     {},
     "l06/95{Enter}20000{Enter}r",
     {"--lump", "06/95=20000", "--recast", "06/95", "--cents"}},
    {"RecastWithExtra",
     {"--extra", "100"},
     "l06/95{Enter}20000{Enter}R",
     {"--period", "11/92-05/95=100", "--period", "06/95-06/95=20100", "--period", "07/95-end=100",
      "--recast", "06/95", "--cents"}},
    {"RecastMovesWithTheLump",
     {},
     "l06/95{Enter}20000{Enter}rl11/93{Enter}5000{Enter}",
     {"--lump", "11/93=5000", "--recast", "11/93", "--cents"}},
    {"RecastOffAgain", {}, "l06/95{Enter}20000{Enter}rr", {"--lump", "06/95=20000", "--cents"}},
    {"RecastGoesWithTheLump", {}, "l06/95{Enter}20000{Enter}rl{Enter}{Up}", {"--extra", "10"}},
    {"RecastInsured",
     {"--home-value", "110000", "--pmi", "0.5"},
     "l06/95{Enter}20000{Enter}r",
     {"--home-value", "110000", "--pmi", "0.5", "--lump", "06/95=20000", "--recast", "06/95"}},
};

// The windows the view is tried in: 80x25, one that gives the chart and the bars more
// room with the pins under the choice, and one with the pins beside the summary.
const ScreenSize kWindows[] = {{25, 80}, {40, 120}, {60, 200}};

std::string SizeName(ScreenSize size) {
  return std::to_string(size.cols) + "x" + std::to_string(size.rows);
}

class ExploreKeysTest : public ExploreTest,
                        public ::testing::WithParamInterface<std::tuple<KeysCase, ScreenSize>> {
 protected:
  ExploreKeysTest() : ExploreTest(kColourMouse, std::get<1>(GetParam())) {}
};

TEST_P(ExploreKeysTest, FiguresAreTheReportSummary) {
  const KeysCase& c = std::get<0>(GetParam());
  vt_.Type(c.keys);
  ASSERT_EQ(Explore(testing::Join(kLoan, c.explore)), -1) << err_.str();
  EXPECT_EQ(Shown().Size(), std::get<1>(GetParam()));
  const std::vector<std::string> expected = Summary(testing::Join(kLoan, c.report));
  ASSERT_GE(expected.size(), 6u);
  EXPECT_EQ(Rows(expected.size()), expected) << Shown().Text();
}

INSTANTIATE_TEST_SUITE_P(Keys, ExploreKeysTest,
                         ::testing::Combine(::testing::ValuesIn(kKeysCases),
                                            ::testing::ValuesIn(kWindows)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  SizeName(std::get<1>(info.param));
                         });

// The first screen's summary and chart read one computed loan, its two schedules; paid
// every two weeks ("w"), one more: the payments' table with the monthly loan without
// extras that the summary sets against them, which is also the chart's line without extras.
TEST_F(ExploreTest, EachScreenComputesItsLoansOnce) {
  struct Case {
    std::vector<std::string> options;  // beyond the loan
    const char* keys;
    ComputationCount expected;
  } cases[] = {
      {{"--extra", "100"}, "", {1, 2}},
      {{"--extra", "100", "--classic"}, "", {1, 2}},
      {{"--extra", "100"}, "w", {1 + 1, 2 + 3}},
  };
  for (const Case& c : cases) {
    vt_.Type(c.keys);
    const ComputationCount before = ComputationsSoFar();
    ASSERT_EQ(Explore(testing::Join(kLoan, c.options)), -1) << err_.str();
    const ComputationCount computed = ComputationsSoFar() - before;
    EXPECT_EQ(computed.loans, c.expected.loans) << c.options.back() << c.keys;
    EXPECT_EQ(computed.schedules, c.expected.schedules) << c.options.back() << c.keys;
  }
}

TEST_F(ExploreTest, GoalSetsPlansExtra) {
  vt_.Type("p12/12{Enter}");
  ASSERT_EQ(Explore(kLoan), -1);
  const testing::CommandOutcome plan = RunMorvale(
      testing::Join(testing::Join({"plan"}, kLoan), {"--payoff-by", "12/12", "--cents"}), files_);
  ASSERT_EQ(plan.status, 0) << plan.err;
  // The plan's answer, then the summary with it, as report writes it.
  std::vector<std::string> lines = Lines(plan.out);
  while (!lines.empty() && !lines.front().starts_with("Loan ")) lines.erase(lines.begin());
  ASSERT_GE(lines.size(), 9u) << plan.out;
  EXPECT_EQ(Rows(9), std::vector<std::string>(lines.begin(), lines.begin() + 9));
  EXPECT_NE(Message().find("The smallest extra that reaches the goal"), std::string::npos);
}

// Paid every two weeks, the goal's extra is plan's extra per payment.
TEST_F(ExploreTest, GoalEveryTwoWeeksSetsPlansExtraPerPayment) {
  vt_.Type("wp12/03{Enter}");
  ASSERT_EQ(Explore(kLoan), -1);
  summary_rows_ = 12;
  const testing::CommandOutcome plan = RunMorvale(
      testing::Join(testing::Join({"plan"}, kLoan), {"--start", "1992-11-01", "--every", "2-weeks",
                                                     "--half-payment", "--payoff-by", "12/03"}),
      files_);
  ASSERT_EQ(plan.status, 0) << plan.err;
  std::vector<std::string> lines = Lines(plan.out);
  while (!lines.empty() && !lines.front().starts_with("Loan ")) lines.erase(lines.begin());
  ASSERT_EQ(lines.size(), 12u) << plan.out;
  EXPECT_EQ(Rows(12), lines) << Shown().Text();
  EXPECT_EQ(Message(), "The smallest extra that reaches the goal: 131.84 a payment.");
}

TEST_F(ExploreTest, GoalOutOfReachIsTold) {
  vt_.Type("{PgUp}p2000000{Enter}");
  ASSERT_EQ(Explore(kLoan), -1);
  EXPECT_EQ(Message(), "That is more than the loan's whole interest.");
  EXPECT_EQ(Rows(9), Summary(testing::Join(kLoan, {"--extra", "100", "--cents"})));
}

// How the view uses a window: the chart's rows (the axis under them) and columns (one
// a month at most, up to the window's edge), the bars' width, where the pins stand.
struct WindowCase {
  ScreenSize window;
  int axis_row;  // the chart above it, from its top row with the loan amount
  int chart_top;
  int chart_columns;          // for the 360 months of kLoan
  int click_column;           // with 100.00 extra, the column of the payoff (month 231)
  const char* before_payoff;  // the month the column before it ends with
  int bar_width;              // of each of a year's two bars, for kLoan's 31 calendar years
  bool pins_beside;
};
const WindowCase kWindowCases[] = {
    {{25, 80}, 20, 16, 72, 47, "12/2011", 1, false},
    {{40, 120}, 32, 16, 112, 72, "10/2011", 1, false},
    {{60, 200}, 46, 12, 192, 124, "12/2011", 3, true},
};

class ExploreWindowTest : public ExploreTest, public ::testing::WithParamInterface<WindowCase> {
 protected:
  ExploreWindowTest() : ExploreTest(kColourMouse, GetParam().window) {}
};

TEST_P(ExploreWindowTest, LaysItselfOutInTheWholeWindow) {
  const WindowCase& c = GetParam();
  vt_.Type("{Wait:1}");
  ASSERT_EQ(Explore(testing::Join(kLoan, {"--extra", "100"})), -1);
  ASSERT_EQ(Shown().Size(), c.window);
  EXPECT_TRUE(Row(c.window.rows).starts_with("↑↓:10 PgUp/Dn:100 ")) << Row(c.window.rows);
  EXPECT_EQ(Row(c.chart_top), " 100,000" + Row(c.chart_top).substr(8)) << Shown().Text();
  // The axis: one cell a column of the chart, its last the regular payoff's mark.
  std::string axis;
  for (int i = 0; i < c.chart_columns; ++i) axis += "─";
  axis.replace(axis.size() - std::string("─").size(), std::string::npos, "▲");
  const std::string axis_row = Row(c.axis_row);
  ASSERT_TRUE(axis_row.starts_with("      0 ")) << Shown().Text();
  std::string drawn = axis_row.substr(8);
  const std::size_t mark = drawn.find("▲");
  ASSERT_NE(mark, std::string::npos);
  drawn.replace(mark, std::string("▲").size(), "─");  // the payoff with extras
  EXPECT_EQ(drawn, axis) << axis_row;
  // Nothing of the chart above its top row, and its bottom row drawn across.
  EXPECT_EQ(Row(c.chart_top - 1), "");
  EXPECT_NE(Row(c.axis_row - 1).find("█"), std::string::npos);
  // The first year's interest bar (the loan's two 1992 payments: a low one) and its
  // principal bar beside it, each bar_width columns.
  const int bars_bottom = c.window.rows - 2;
  const ScreenCell first = Shown().At(bars_bottom, kChartLeft);
  for (int w = 0; w < c.bar_width; ++w) {
    EXPECT_EQ(Shown().At(bars_bottom, kChartLeft + w), first) << w;
  }
  EXPECT_NE(Shown().At(bars_bottom, kChartLeft + c.bar_width).attr, first.attr);
  EXPECT_EQ(Layout().pins_beside, c.pins_beside);
  const int hint_row = c.pins_beside ? 1 : 11;
  EXPECT_NE(Row(hint_row).find("Ins pins this choice"), std::string::npos) << Shown().Text();
}

// The chart ends with the payoff month: its last column with extras is the one that
// holds the month the report pays off in, and the mark under the axis stands there.
TEST_P(ExploreWindowTest, ChartEndsInThePayoffMonth) {
  const int width = GetParam().chart_columns;
  for (const char* extra : {"100", "700", "2500"}) {
    SCOPED_TRACE(extra);
    vt_.Type(std::string(extra) + "{Enter}");
    ASSERT_EQ(Explore(kLoan), -1);
    const std::vector<std::string> report =
        Summary(testing::Join(kLoan, {"--extra", extra, "--cents"}));
    int regular = 0, with = 0;
    ASSERT_EQ(std::sscanf(report[3].c_str(), "Payments %d %d", &regular, &with), 2) << report[3];
    const int column = (with * width + regular - 1) / regular;
    EXPECT_EQ(LastColumnWithExtras(), column) << Shown().Text();
    EXPECT_EQ(Shown().At(Layout().axis_row, kChartLeft - 1 + column).ch, 0x1E);
  }
}

TEST_P(ExploreWindowTest, ClickOnTheChartShowsThatMonthsBalances) {
  const WindowCase& c = GetParam();
  const int row = c.chart_top + 2;
  // 231 payments of 360: the column before the payoff's ends one payment or more
  // before it, and shows a balance left with the extras.
  vt_.Type("100{Enter}");
  vt_.Click(row, kChartLeft - 1 + c.click_column - 1);
  vt_.Type("{Wait:1}");
  ASSERT_EQ(Explore(kLoan), -1);
  EXPECT_TRUE(Message().starts_with(std::string(c.before_payoff) + ": balance ")) << Message();
  EXPECT_FALSE(Message().ends_with(", 0.00 with them")) << Message();
  vt_.Type("100{Enter}");
  vt_.Click(row, kChartLeft - 1 + c.click_column);
  vt_.Type("{Wait:1}");
  ASSERT_EQ(Explore(kLoan), -1);
  EXPECT_TRUE(Message().ends_with(", 0.00 with them")) << Message();
  // The last column holds the last month; a click beyond the chart shows nothing.
  vt_.Type("100{Enter}");
  vt_.Click(row, kChartLeft - 1 + c.chart_columns);
  vt_.Type("{Wait:1}");
  ASSERT_EQ(Explore(kLoan), -1);
  EXPECT_TRUE(Message().starts_with("10/2022: balance 0.00 without extras")) << Message();
  if (kChartLeft + c.chart_columns <= c.window.cols) {
    vt_.Type("100{Enter}");
    vt_.Click(row, kChartLeft + c.chart_columns);
    vt_.Type("{Wait:1}");
    ASSERT_EQ(Explore(kLoan), -1);
    EXPECT_EQ(Message(), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, ExploreWindowTest, ::testing::ValuesIn(kWindowCases),
                         [](const auto& info) { return SizeName(info.param.window); });

// Mortgage insurance makes the summary two lines longer: the choice and the pins move
// down, and the chart gives up the rows (the axis, the bars and the keys stay).
struct InsuredCase {
  ScreenSize window;
  int choice_row;
  int chart_top;
  int axis_row;
};
const InsuredCase kInsuredCases[] = {
    {{25, 80}, 12, 18, 20},
    {{40, 120}, 12, 18, 32},
    {{60, 200}, 12, 14, 46},
};

class ExploreInsuredTest : public ExploreTest, public ::testing::WithParamInterface<InsuredCase> {
 protected:
  ExploreInsuredTest() : ExploreTest(kColourMouse, GetParam().window) { summary_rows_ = 11; }
};

const std::vector<std::string> kInsured = {"--home-value", "110000", "--pmi", "0.5"};

TEST_P(ExploreInsuredTest, SummaryTakesTwoRowsFromTheChart) {
  const InsuredCase& c = GetParam();
  vt_.Type("100{Enter}{Ins}12");
  ASSERT_EQ(Explore(testing::Join(kLoan, kInsured)), -1);
  ASSERT_EQ(Shown().Size(), c.window);
  const std::vector<std::string> report =
      Summary(testing::Join(kLoan, testing::Join(kInsured, {"--extra", "100", "--cents"})));
  ASSERT_EQ(report.size(), 11u);
  EXPECT_TRUE(report[10].starts_with("PMI ends ")) << report[10];
  EXPECT_EQ(Rows(11), report) << Shown().Text();
  EXPECT_EQ(Layout().choice_row, c.choice_row);
  EXPECT_EQ(Layout().chart_top, c.chart_top);
  EXPECT_EQ(Layout().axis_row, c.axis_row);
  EXPECT_TRUE(Row(c.choice_row).starts_with("Extra a month [12 ")) << Shown().Text();
  // The extra being typed has the cursor in its field, on the choice's row.
  EXPECT_EQ(Shown().Cursor().row, c.choice_row);
  EXPECT_EQ(Shown().Cursor().col, kExtraFieldLeft + 2);
  // The pinned choice under the choice, or beside the summary.
  const int pin_row = Layout().pins_beside ? 2 : c.choice_row + 2;
  EXPECT_NE(Row(pin_row).find("100.00"), std::string::npos) << Shown().Text();
  EXPECT_EQ(Row(c.chart_top), " 100,000" + Row(c.chart_top).substr(8)) << Shown().Text();
  EXPECT_EQ(Row(c.chart_top - 1), "") << Shown().Text();
  EXPECT_TRUE(Row(c.axis_row).starts_with("      0 ─")) << Shown().Text();
  EXPECT_TRUE(Row(c.window.rows).starts_with("↑↓:10 PgUp/Dn:100 ")) << Shown().Text();
  // The chart still ends in the payoff month with the extras.
  int regular = 0, with = 0;
  ASSERT_EQ(std::sscanf(report[3].c_str(), "Payments %d %d", &regular, &with), 2) << report[3];
  const int width = Layout().ChartColumns(regular);
  EXPECT_EQ(LastColumnWithExtras(), (with * width + regular - 1) / regular) << Shown().Text();
}

// A typed extra out of range is refused in its field's box on the moved choice row.
TEST_P(ExploreInsuredTest, TypedExtraRefusedOnTheChoiceRow) {
  vt_.Type("123456{Enter}");
  ASSERT_EQ(Explore(testing::Join(kLoan, kInsured)), -1);
  const std::string text = Shown().Text();
  EXPECT_NE(text.find("Value out of range!  ───►(123456   )"), std::string::npos) << text;
  EXPECT_EQ(Rows(8), Summary(testing::Join(kLoan, testing::Join(kInsured, {"--cents"}))));
}

INSTANTIATE_TEST_SUITE_P(Windows, ExploreInsuredTest, ::testing::ValuesIn(kInsuredCases),
                         [](const auto& info) { return SizeName(info.param.window); });

// A loan under way with the amount insured at first: the insurance ends as report says.
TEST_F(ExploreTest, InsuredLoanUnderWay) {
  const std::vector<std::string> loan = {
      "--balance", "80000", "--as-of",      "01/00", "--months-left",     "200",   "--rate", "10",
      "--pmi",     "0.5",   "--home-value", "95000", "--original-amount", "100000"};
  summary_rows_ = 11;
  vt_.Type("{PgUp}{PgUp}");
  ASSERT_EQ(Explore(loan), -1);
  const std::vector<std::string> report =
      Summary(testing::Join(loan, {"--extra", "200", "--cents"}));
  ASSERT_EQ(report.size(), 11u);
  EXPECT_EQ(Rows(11), report) << Shown().Text();
}

TEST_F(ExploreTest, WheelChangesTheExtra) {
  vt_.Wheel(kLayout80x25.chart_top, 40, 3);
  vt_.Type("{Wait:1}");
  vt_.Wheel(kLayout80x25.chart_top, 40, -1);
  vt_.Type("{Wait:1}");
  ASSERT_EQ(Explore(kLoan), -1);
  EXPECT_EQ(Rows(9), Summary(testing::Join(kLoan, {"--extra", "20", "--cents"})));
}

// The figures of a pinned line: payments, paid off, interest paid and saved, and what
// each 1.00 saves, as the report gives them.
std::string PinFigures(const std::vector<std::string>& report) {
  std::istringstream payments(report[3].substr(8)), paid(report[4].substr(8)),
      interest(report[6].substr(13)), saved(report[8].substr(14));
  std::string r, w, pr, pw, ir, iw, s, per;
  payments >> r >> w;
  paid >> pr >> pw;
  interest >> ir >> iw;
  saved >> s >> per;
  return w + "  " + pw + "  " + iw + "  " + s + "  " + per.substr(1);
}
std::string Squeezed(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out += c;
  }
  return out;
}

TEST_F(ExploreTest, PinsStandSideBySideAndDrop) {
  vt_.Type("100{Enter}{Ins}200{Enter}{Ins}{Ins}");
  ASSERT_EQ(Explore(kLoan), -1);
  const std::string hundred =
      PinFigures(Summary(testing::Join(kLoan, {"--extra", "100", "--cents"})));
  const std::string two_hundred =
      PinFigures(Summary(testing::Join(kLoan, {"--extra", "200", "--cents"})));
  EXPECT_EQ(Squeezed(Row(Layout().pins_row + 1)), Squeezed("1 100.00 - " + hundred));
  EXPECT_EQ(Squeezed(Row(Layout().pins_row + 2)), Squeezed("2 200.00 - " + two_hundred));
  EXPECT_EQ(Message(), "This choice is pinned already.");

  vt_.Type("{Del}1");
  ASSERT_EQ(Explore(kLoan), -1);  // a new run: the pins start empty
  EXPECT_EQ(Row(Layout().pins_row),
            "Ins pins this choice to set it beside others (up to 4); Del drops one.");
}

// A pin's column beside the summary, its cells trimmed: the heading, then the extra, the
// lump and its month, payments, paid off, interest paid and saved, and what 1.00 saves.
std::vector<std::string> PinColumn(const Screen& screen, int pin) {
  std::vector<std::string> cells;
  const int left = kPinsBesideLeft + kPinLabelWidth + kPinColumnWidth * (pin - 1);
  for (int row = 1; row <= 9; ++row) {
    std::string cell = screen.RowBytes(row).substr(static_cast<std::size_t>(left - 1),
                                                   static_cast<std::size_t>(kPinColumnWidth));
    cell.erase(0, cell.find_first_not_of(' '));
    cells.push_back(TrimRight(cell));
  }
  return cells;
}
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

class ExploreWideTest : public ExploreTest {
 protected:
  ExploreWideTest() : ExploreTest(kColourMouse, {60, 200}) {}
};

TEST_F(ExploreWideTest, PinsStandBesideTheSummaryAColumnEach) {
  vt_.Type("100{Enter}{Ins}l06/95{Enter}20000{Enter}{Ins}{Ins}");
  ASSERT_EQ(Explore(kLoan), -1);
  EXPECT_EQ(Message(), "This choice is pinned already.");
  // The labels, and the summary still whole beside them.
  const std::vector<std::string> labels = {"",         "extra",    "lump",  "lump in", "payments",
                                           "paid off", "interest", "saved", "per 1.00"};
  for (int row = 1; row <= 9; ++row) {
    std::string label = Shown().RowBytes(row).substr(kPinsBesideLeft - 1, kPinLabelWidth);
    EXPECT_EQ(TrimRight(label), labels[static_cast<std::size_t>(row - 1)]) << row;
  }
  const std::vector<std::string> lump = {
      "--period", "11/92-05/95=100", "--period", "06/95-06/95=20100",
      "--period", "07/95-end=100",   "--cents"};
  EXPECT_EQ(Rows(9), Summary(testing::Join(kLoan, lump)));
  struct Pin {
    int number;
    std::vector<std::string> choice;  // heading, extra, lump, its month
    std::vector<std::string> report;
  };
  const Pin pins[] = {
      {1, {"pin 1", "100.00", "-", "-"}, {"--extra", "100", "--cents"}},
      {2, {"pin 2", "100.00", "20,000.00", "06/1995"}, lump},
  };
  for (const Pin& pin : pins) {
    SCOPED_TRACE(pin.number);
    std::vector<std::string> expected = pin.choice;
    for (const std::string& figure : Words(PinFigures(Summary(testing::Join(kLoan, pin.report))))) {
      expected.push_back(figure);
    }
    EXPECT_EQ(PinColumn(Shown(), pin.number), expected) << Shown().Text();
  }
  EXPECT_EQ(PinColumn(Shown(), 3), std::vector<std::string>(9, ""));

  vt_.Type("{Del}1");
  ASSERT_EQ(Explore(kLoan), -1);  // a new run: the pins start empty
  EXPECT_EQ(Row(1).substr(kPinsBesideLeft - 1),
            "Ins pins this choice to set it beside others (up to 4); Del drops one.");
}

TEST_F(ExploreWideTest, FourPinsFitAndDelDropsTheOneNamed) {
  vt_.Type("{Ins}{Up}{Ins}{Up}{Ins}{Up}{Ins}{Up}{Ins}");
  ASSERT_EQ(Explore(kLoan), -1);
  EXPECT_EQ(Message(), "Four choices are pinned: Del drops one first.");
  for (int pin = 1; pin <= 4; ++pin) {
    EXPECT_EQ(PinColumn(Shown(), pin)[0], "pin " + std::to_string(pin));
    EXPECT_EQ(PinColumn(Shown(), pin)[1], CentsText(10 * 100 * (pin - 1))) << pin;
  }
  EXPECT_EQ(TrimRight(Row(2)).size(), static_cast<std::size_t>(kPinsBesideCols));
  vt_.Type("{Ins}{Up}{Ins}{Up}{Ins}{Up}{Ins}{Del}2");
  ASSERT_EQ(Explore(kLoan), -1);
  EXPECT_EQ(PinColumn(Shown(), 1)[1], "0.00");
  EXPECT_EQ(PinColumn(Shown(), 2)[1], "20.00");
  EXPECT_EQ(PinColumn(Shown(), 3)[1], "30.00");
  EXPECT_EQ(PinColumn(Shown(), 4), std::vector<std::string>(9, ""));
}

// A resize lays the view out again at once for the window it now has, with no key
// after it; the figures stay the report's.
TEST_F(ExploreTest, ResizeLaysItOutAgainAtOnce) {
  vt_.Type("{Up}").Resize({40, 120});
  ASSERT_EQ(Explore(kLoan), -1);
  ASSERT_EQ(Shown().Size(), (ScreenSize{40, 120}));
  EXPECT_EQ(Rows(9), Summary(testing::Join(kLoan, {"--extra", "10", "--cents"})));
  EXPECT_TRUE(Row(40).starts_with("↑↓:10 PgUp/Dn:100 ")) << Shown().Text();
  EXPECT_TRUE(Row(32).starts_with("      0 ─")) << Shown().Text();

  vt_.Type("{PgUp}").Resize({60, 200}).Type("{Ins}").Resize({25, 80});
  ASSERT_EQ(Explore(kLoan), -1);  // a new run, in the window of 120x40 it was left in
  ASSERT_EQ(Shown().Size(), (ScreenSize{25, 80}));
  EXPECT_EQ(Rows(9), Summary(testing::Join(kLoan, {"--extra", "100", "--cents"})));
  EXPECT_TRUE(Row(25).starts_with("↑↓:10 PgUp/Dn:100 ")) << Shown().Text();
  EXPECT_TRUE(Row(20).starts_with("      0 ─")) << Shown().Text();
  EXPECT_TRUE(Row(12).starts_with("1    100.00  -")) << Shown().Text();
}

// Waiting for an answer or a key, the view follows the window too.
TEST_F(ExploreTest, ResizeWhileAskingKeepsTheQuestion) {
  vt_.Type("l").Resize({60, 200});
  ASSERT_EQ(Explore(kLoan), -1);
  ASSERT_EQ(Shown().Size(), (ScreenSize{60, 200}));
  EXPECT_EQ(Message(), "Lump in month (MM/YY, empty for none):");
  EXPECT_EQ(Layout().message_row, 59);
  EXPECT_EQ(Shown().Cursor().row, 59);
  EXPECT_EQ(Shown().Cursor().col, 40);
  EXPECT_TRUE(Shown().Cursor().visible);

  vt_.Type("l06/95{Enter}").Resize({40, 120}).Type("20000{Enter}");
  ASSERT_EQ(Explore(kLoan), -1);
  ASSERT_EQ(Shown().Size(), (ScreenSize{40, 120}));
  EXPECT_EQ(Rows(9), Summary(testing::Join(kLoan, {"--lump", "06/95=20000", "--cents"})));

  vt_.Type("{F1}").Resize({60, 200});
  ASSERT_EQ(Explore(kLoan), -1);
  ASSERT_EQ(Shown().Size(), (ScreenSize{60, 200}));
  // The list of keys stands as far from the middle as on 80x25: 17 rows and 60 columns
  // further in.
  EXPECT_EQ(Shown().At(20, 66).ch, 0xDA);
  EXPECT_EQ(Shown().At(20, 135).ch, 0xBF);
  EXPECT_NE(Row(21).find("Up/Down: the monthly extra 10.00 more or less"), std::string::npos)
      << Shown().Text();
}

// Leaving, the view gives the console's screen back at 80x25, for what runs next.
TEST_F(ExploreWideTest, LeavesTheConsoleScreenAt80x25) {
  vt_.Type("{PgUp}{Esc}");
  EXPECT_EQ(Explore(kLoan), 0);
  EXPECT_EQ(console_.screen().Size(), (ScreenSize{25, 80}));
  vt_.Type("{PgUp}");
  ASSERT_EQ(Explore(kLoan), -1);
  EXPECT_EQ(Shown().Size(), (ScreenSize{60, 200}));
  EXPECT_EQ(console_.screen().Size(), (ScreenSize{25, 80}));
  const std::string title = ShellScreen({"{Wait:10}"});
  EXPECT_EQ(Lines(title).size(), 25u);
  EXPECT_NE(title.find("Welcome to the"), std::string::npos) << title;
}

TEST_F(ExploreTest, AtMostFourPinsAndDelDropsTheOneNamed) {
  vt_.Type("{Ins}{Up}{Ins}{Up}{Ins}{Up}{Ins}{Up}{Ins}");
  vt_.Type("{Del}2");
  ASSERT_EQ(Explore(kLoan), -1);
  EXPECT_TRUE(Row(Layout().pins_row + 1).starts_with("1      0.00")) << Row(Layout().pins_row + 1);
  EXPECT_TRUE(Row(Layout().pins_row + 2).starts_with("2     20.00")) << Row(Layout().pins_row + 2);
  EXPECT_TRUE(Row(Layout().pins_row + 3).starts_with("3     30.00")) << Row(Layout().pins_row + 3);
  EXPECT_EQ(Row(Layout().pins_row + 4), "");
}

TEST_F(ExploreTest, FifthPinIsRefused) {
  vt_.Type("{Ins}{Up}{Ins}{Up}{Ins}{Up}{Ins}{Up}{Ins}");
  ASSERT_EQ(Explore(kLoan), -1);
  EXPECT_EQ(Message(), "Four choices are pinned: Del drops one first.");
  EXPECT_TRUE(Row(Layout().pins_row + 4).starts_with("4     30.00")) << Row(Layout().pins_row + 4);
}

// A typed extra outside the AMTEXTRA field's limits gets that field's own message box,
// and the extra stays as it was.
TEST_F(ExploreTest, TypedExtraOutOfRangeIsRefusedByTheFieldsMessage) {
  vt_.Type("100{Enter}123456{Enter}");
  ASSERT_EQ(Explore(kLoan), -1);
  const std::string text = Shown().Text();
  EXPECT_NE(text.find("Value out of range!  ───►(123456   )"), std::string::npos) << text;
  EXPECT_NE(text.find(" 0 ..  99999.99"), std::string::npos) << text;
  EXPECT_EQ(Rows(9), Summary(testing::Join(kLoan, {"--extra", "100", "--cents"})));
  // The next key closes the box.
  vt_.Type("{Up}");
  ASSERT_EQ(Explore(kLoan), -1);
  EXPECT_EQ(Shown().Text().find("Value out of range!"), std::string::npos);
}

TEST_F(ExploreTest, LumpRefusalsAreTold) {
  struct Case {
    const char* keys;
    const char* message;
    std::vector<std::string> kept;  // the options of the choice that stays
  };
  const Case cases[] = {
      {"l13/95{Enter}", "month", {}},
      {"l06/95{Enter}100000{Enter}", "amount", {}},
      {"l06/30{Enter}100{Enter}", "the lump's month is not one of the loan's payments", {}},
      {"100{Enter}l06/95{Enter}99950{Enter}",
       "the lump and the extra of its month together are at most 99,999.99",
       {"--extra", "100"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    vt_.Type(c.keys);
    ASSERT_EQ(Explore(kLoan), -1);
    EXPECT_NE(Message().find(c.message), std::string::npos) << Message();
    const std::vector<std::string> kept =
        Summary(testing::Join(kLoan, testing::Join(c.kept, {"--cents"})));
    EXPECT_EQ(Rows(kept.size()), kept);
  }
}

// What the schedules refuse of a choice is said on the message row; the choice stays.
TEST_F(ExploreTest, RefusedCombinationsAreTold) {
  struct Case {
    std::vector<std::string> args;  // beyond the loan
    const char* keys;
    const char* message;
    std::vector<std::string> kept;  // the options of the choice that stays
  };
  const std::vector<std::string> every = {"--start", "1992-11-01", "--every", "2-weeks",
                                          "--half-payment"};
  const Case cases[] = {
      {{}, "r", "a recast follows a lump: l sets one first", {}},
      {{"--extra", "100"},
       "{Up}r",
       "a recast follows a lump: l sets one first",
       {"--extra", "110"}},
      {{},
       "l06/95{Enter}20000{Enter}rw",
       "rate changes and recasts are monthly; payments every 2 weeks are not",
       {"--lump", "06/95=20000", "--recast", "06/95"}},
      {{},
       "wl06/95{Enter}20000{Enter}r",
       "rate changes and recasts are monthly; payments every 2 weeks are not",
       testing::Join(every, {"--lump", "06/95=20000"})},
      {{"--home-value", "110000", "--pmi", "0.5"},
       "{PgUp}w",
       "mortgage insurance is paid monthly; payments every 2 weeks are not",
       {"--home-value", "110000", "--pmi", "0.5", "--extra", "100"}},
      {{"--classic"}, "w", "payments every 2 weeks need the cents arithmetic", {"--classic"}},
      {{"--classic"},
       "l06/95{Enter}20000{Enter}r",
       "rate changes and recasts need the cents arithmetic",
       {"--lump", "06/95=20000", "--classic"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    vt_.Type(c.keys);
    ASSERT_EQ(Explore(testing::Join(kLoan, c.args)), -1);
    EXPECT_EQ(Message(), c.message);
    const std::vector<std::string> kept = Summary(testing::Join(kLoan, c.kept));
    EXPECT_EQ(Rows(kept.size()), kept) << Shown().Text();
  }
}

// The choice row names what is on: every two weeks (the extra then paid with each
// payment) and the recast after the lump; a pin is marked by its number.
TEST_F(ExploreTest, ChoiceRowAndPinsTellTheToggles) {
  vt_.Type("{PgUp}w{Ins}");
  ASSERT_EQ(Explore(kLoan), -1);
  EXPECT_EQ(Row(kChoiceRow + 3), "Extra/2 weeks [   100.00]  No lump") << Shown().Text();
  EXPECT_TRUE(Row(kChoiceRow + 5).starts_with("1w   100.00  -")) << Shown().Text();
  vt_.Type("l06/95{Enter}20000{Enter}r{Ins}");
  ASSERT_EQ(Explore(kLoan), -1);
  EXPECT_EQ(Row(kChoiceRow + 3),
            "Extra a month [     0.00]  Lump 20,000.00 in 06/1995, then recast")
      << Shown().Text();
  EXPECT_TRUE(Row(kChoiceRow + 5).starts_with("1r     0.00  20,000.00 06/1995")) << Shown().Text();
}

// Mortgage insurance and a recast make a summary of 14 lines: on 80x25 the chart and
// the bars keep a row each, the dates stay whole, and three pins fit under the choice.
TEST_F(ExploreTest, LongSummaryKeepsTheDatesAndRoomForThreePins) {
  summary_rows_ = 14;
  vt_.Type("l06/95{Enter}20000{Enter}r{Ins}{Up}{Ins}{Up}{Ins}{Up}{Ins}");
  ASSERT_EQ(Explore(testing::Join(kLoan, kInsured)), -1);
  const ExploreLayout layout = Layout();
  EXPECT_EQ(layout.choice_row, 15);
  EXPECT_EQ(layout.pin_lines, 3);
  EXPECT_EQ(layout.chart_rows, 1);
  EXPECT_EQ(layout.bar_rows, 1);
  EXPECT_EQ(layout.key_row, 25);
  const std::vector<std::string> report = Summary(testing::Join(
      kLoan, testing::Join(kInsured, {"--period", "11/92-05/95=30", "--period", "06/95-06/95=20030",
                                      "--period", "07/95-end=30", "--recast", "06/95"})));
  ASSERT_EQ(report.size(), 14u);
  EXPECT_EQ(Rows(14), report) << Shown().Text();
  EXPECT_TRUE(Row(layout.date_row).starts_with("        11/1992 ")) << Shown().Text();
  EXPECT_TRUE(Row(layout.bars_top).starts_with("int prin")) << Shown().Text();
  EXPECT_TRUE(Row(layout.pins_row + 3).starts_with("3r    20.00")) << Shown().Text();
  EXPECT_EQ(Message(), "This window has room for 3 pinned choices: Del drops one first.");
}

TEST_F(ExploreTest, KeyLineAndF1NameTheToggles) {
  vt_.Type("{F1}");
  ASSERT_EQ(Explore(kLoan), -1);
  const std::string text = Shown().Text();
  for (const char* help : {"w: every two weeks, half the monthly payment (on/off)",
                           "r: recast the payment after the lump (on/off)"}) {
    EXPECT_NE(text.find(help), std::string::npos) << help;
  }
  const std::string keys = Row(25);
  EXPECT_EQ(keys,
            "↑↓:10 PgUp/Dn:100 l:lump r:recast w:2wk p:goal Ins/Del:pin s:save x:PDF F1:keys");
  EXPECT_LE(Shown().RowBytes(25).find_last_not_of(' ') + 1, 80u);
}

// With payments every two weeks the chart is by calendar month: its last column with
// extras holds the month the summary pays off in.
TEST_F(ExploreTest, EveryTwoWeeksChartEndsInThePayoffMonth) {
  vt_.Type("w{PgUp}");
  ASSERT_EQ(Explore(kLoan), -1);
  summary_rows_ = 12;
  const std::vector<std::string> report = Summary(testing::Join(
      kLoan, {"--start", "1992-11-01", "--every", "2-weeks", "--half-payment", "--extra", "100"}));
  ASSERT_EQ(Rows(report.size()), report);
  int month = 0, year = 0;
  ASSERT_EQ(std::sscanf(report[5].c_str(), "Paid off %*s %d/%d", &month, &year), 2) << report[5];
  const int months = (year - 1992) * 12 + month - 11 + 1;
  const int width = Layout().ChartColumns(360);
  EXPECT_EQ(LastColumnWithExtras(), (months * width + 360 - 1) / 360) << Shown().Text();
}

TEST_F(ExploreTest, EscAndQLeave) {
  for (const char* key : {"{Esc}", "q"}) {
    vt_.Type(key);
    EXPECT_EQ(Explore(kLoan), 0) << key;
    EXPECT_TRUE(vt_.ScriptDone());
  }
}

TEST_F(ExploreTest, BreakAsksBeforeLeaving) {
  vt_.Type("{Break}").Type("n").Type("{Up}");
  ASSERT_EQ(Explore(kLoan), -1);
  EXPECT_EQ(Rows(9), Summary(testing::Join(kLoan, {"--extra", "10", "--cents"})));
  vt_.Type("{Break}").Type("y");
  EXPECT_EQ(Explore(kLoan), 0);
}

// A question waits with the cursor after it, wherever an earlier question left it; the
// list of keys waits with no cursor.
TEST_F(ExploreTest, CursorStandsAfterTheQuestionAsked) {
  struct Case {
    const char* keys;
    const char* question;  // empty: no question, no cursor
  };
  for (const Case& c : std::vector<Case>{
           {"{Break}", "Leave explore? (Y/N)"},
           {"l{Esc}{Break}", "Leave explore? (Y/N)"},
           {"{Ins}{Up}{Ins}l{Esc}{Del}", "Drop which pinned choice? (1-2)"},
           {"l06/95", "Lump in month (MM/YY, empty for none): 06/95"},
           // A break answered no gives the question back as it was.
           {"l06{Break}n", "Lump in month (MM/YY, empty for none): 06"},
           {"{Ins}{Up}{Ins}{Del}{Break}n", "Drop which pinned choice? (1-2)"},
           {"l{Esc}{F1}", ""},
       }) {
    vt_.Type(c.keys);
    ASSERT_EQ(Explore(kLoan), -1) << c.keys;
    const std::string question = c.question;
    EXPECT_EQ(Shown().Cursor().visible, !question.empty()) << c.keys;
    if (question.empty()) continue;
    EXPECT_EQ(Message(), question) << c.keys;
    EXPECT_EQ(Shown().Cursor().row, Layout().message_row) << c.keys;
    EXPECT_EQ(Shown().Cursor().col, static_cast<int>(question.size()) + 1) << c.keys;
  }
}

TEST_F(ExploreTest, F1ShowsTheKeys) {
  vt_.Type("{F1}");
  ASSERT_EQ(Explore(kLoan), -1);
  const std::string text = Shown().Text();
  for (const char* help : {"Up/Down: the monthly extra 10.00 more or less", "Esc or q: leave",
                           "s: save the extra into LOANnn.DAT"}) {
    EXPECT_NE(text.find(help), std::string::npos) << help;
  }
}

// A break answered no while the list of keys shows leaves the list there: the next key
// closes it, as it says.
TEST_F(ExploreTest, BreakAnsweredNoKeepsTheListOfKeys) {
  vt_.Type("{F1}{Break}n");
  ASSERT_EQ(Explore(kLoan), -1);
  EXPECT_NE(Shown().Text().find("Any key closes this list."), std::string::npos) << Shown().Text();
  EXPECT_FALSE(Shown().Cursor().visible);

  vt_.Type("{F1}{Break}n{Up}");
  ASSERT_EQ(Explore(kLoan), -1);
  EXPECT_EQ(Shown().Text().find("Any key closes this list."), std::string::npos);
  // The key that closed the list did nothing else.
  const std::vector<std::string> summary = Summary(testing::Join(kLoan, {"--cents"}));
  EXPECT_EQ(Rows(summary.size()), summary);
}

TEST_F(ExploreTest, RefusesWhatItCannotExplore) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"--amount", "100000", "--rate", "10", "--years", "30"},
       "morvale: explore: --start is required (or a --loan file with a start date)\n"},
      {testing::Join(kLoan, {"--by", "year"}),
       "morvale: explore: --by does not apply to explore\n"},
      {testing::Join(kLoan, {"--cents", "--classic"}),
       "morvale: explore: --cents and --classic cannot be combined\n"},
      {testing::Join(kLoan, {"--pmi", "0.5", "--home-value", "110000", "--classic"}),
       "morvale: explore: --pmi: mortgage insurance is computed in cents only; --classic is "
       "the tables' arithmetic of a new loan\n"},
      {testing::Join(kLoan, {"--pmi", "0.5"}),
       "morvale: explore: --pmi needs --home-value V, the home's value\n"},
  };
  for (const Case& c : cases) {
    err_.str("");
    EXPECT_EQ(Explore(c.args), 2);
    EXPECT_EQ(err_.str(), c.message);
  }
}

// The colours are the console's scheme; --mono, NO_COLOR and a terminal without
// colours give its monochrome look.
TEST_F(ExploreTest, ColoursOfTheScheme) {
  vt_.Type("{Wait:1}");
  ASSERT_EQ(Explore(kLoan), -1);
  EXPECT_EQ(Shown().At(1, 1).attr, 0x1F);
  EXPECT_EQ(Shown().At(Layout().key_row, 1).attr, 0x30);
  EXPECT_EQ(Shown().At(kChoiceRow, kExtraFieldLeft).attr, 0x1E);
}

struct MonoCase {
  const char* name;
  DisplayInfo display;
  std::vector<std::string> args;
};
class ExploreMonoTest : public ExploreTest, public ::testing::WithParamInterface<MonoCase> {
 protected:
  ExploreMonoTest() : ExploreTest(GetParam().display) {}
};
TEST_P(ExploreMonoTest, MonochromeLook) {
  vt_.Type("{Wait:1}");
  ASSERT_EQ(Explore(testing::Join(kLoan, GetParam().args)), -1);
  EXPECT_EQ(Shown().At(1, 1).attr, 0x07);
  EXPECT_EQ(Shown().At(Layout().key_row, 1).attr, 0x70);
  EXPECT_EQ(Shown().At(kChoiceRow, kExtraFieldLeft).attr, 0x0F);
}
const MonoCase kMonoCases[] = {
    {"MonoOption", DisplayInfo{16, false, true, true}, {"--mono"}},
    {"NoColor", DisplayInfo{16, true, true, true}, {}},
    {"NoColours", DisplayInfo{0, false, true, true}, {}},
};
INSTANTIATE_TEST_SUITE_P(Look, ExploreMonoTest, ::testing::ValuesIn(kMonoCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The loan file fixture: LOAN07.DAT of the app tests (30 years from 11/92, 10.5 %, three
// periods), which explore starts without.
class ExploreLoanFileTest : public ExploreTest {
 protected:
  void SetUp() override {
    files_.files()["LOAN07.DAT"] = testing::ReadTestFile("LOAN07.DAT");
    ASSERT_FALSE(files_.files()["LOAN07.DAT"].empty());
  }
};

TEST_F(ExploreLoanFileTest, SavesTheExtraAndTheLoanEntryScreenReadsItBack) {
  vt_.Type("150{Enter}s").Type("y");
  ASSERT_EQ(Explore({"--loan", "07"}), -1);
  EXPECT_EQ(Message(), "Saved the extra into LOAN07.DAT.");
  const DecodedLoanFile saved = DecodeLoanFile(files_.files()["LOAN07.DAT"]);
  ASSERT_TRUE(saved.header);
  EXPECT_EQ(saved.header->description, "MAIN STREET HOUSE   ");
  ASSERT_EQ(saved.periods.size(), 1u);
  EXPECT_EQ(saved.periods[0].dates, "199211202211");
  EXPECT_EQ(saved.periods[0].amount, "   150.00");

  // The comparison's loan entry screen takes the loan back, and F4 lists its period.
  const std::string entry = ShellScreen({"x", "1", "07{Enter}", "{Wait:10}"});
  EXPECT_NE(entry.find("100,000.00"), std::string::npos) << entry;
  EXPECT_NE(entry.find("MAIN STREET HOUSE"), std::string::npos) << entry;
  const std::string periods = ShellScreen({"x", "1", "07{Enter}", "{F4}", "{Wait:10}"});
  EXPECT_NE(periods.find("150.00"), std::string::npos) << periods;
  EXPECT_EQ(periods.find("1,500.00"), std::string::npos) << periods;

  // And explore starts from it again.
  ASSERT_EQ(Explore({"--loan", "07"}), -1);
  EXPECT_EQ(Rows(9), Summary({"--loan", "07", "--extra", "150", "--cents"}));
}

TEST_F(ExploreLoanFileTest, SaveAsksFirstAndNoKeepsTheFile) {
  const std::string before = files_.files()["LOAN07.DAT"];
  vt_.Type("{Wait:1}");
  ASSERT_EQ(Explore({"--loan", "07"}), -1);
  EXPECT_EQ(Message(),
            "LOAN07.DAT's extra payment periods are left out: explore starts without them.");
  vt_.Type("150{Enter}s").Type("n");
  ASSERT_EQ(Explore({"--loan", "07"}), -1);
  EXPECT_EQ(files_.files()["LOAN07.DAT"], before);
}

TEST_F(ExploreLoanFileTest, FailedSaveKeepsTheFileAndSaysWhy) {
  const std::string before = files_.files()["LOAN07.DAT"];
  files_.FailWrites(kDiskFull);
  vt_.Type("150{Enter}s").Type("y");
  ASSERT_EQ(Explore({"--loan", "07"}), -1);
  EXPECT_EQ(files_.files()["LOAN07.DAT"], before);
  EXPECT_TRUE(Message().starts_with("LOAN07.DAT was not saved: ")) << Message();
}

TEST_F(ExploreTest, SavesANewLoanFileByNumber) {
  vt_.Type("{PgUp}s").Type("12{Enter}");
  ASSERT_EQ(Explore(kLoan), -1);
  EXPECT_EQ(Message(), "Saved the extra into LOAN12.DAT.");
  // The new file gives report the same loan and extra.
  EXPECT_EQ(Summary({"--loan", "12", "--cents"}),
            Summary(testing::Join(kLoan, {"--extra", "100", "--cents"})));
  // And the loan entry screen takes its loan line whole.
  const std::string entry = ShellScreen({"x", "1", "12{Enter}", "{Wait:10}"});
  EXPECT_NE(entry.find("100,000.00"), std::string::npos) << entry;
  EXPECT_NE(entry.find("10.000"), std::string::npos) << entry;
  EXPECT_EQ(entry.find("Value out of range"), std::string::npos) << entry;
}

// Saved by number into the file of another loan, the choice's months would become that
// loan's extras under its terms: the file is left as it was. The same loan's file (its
// description kept) is replaced after the question.
TEST_F(ExploreLoanFileTest, SaveByNumberLeavesAnotherLoansFile) {
  const std::string before = files_.files()["LOAN07.DAT"];  // 100,000.00 at 10.5 % from 11/92
  struct Case {
    const char* differs;  // "" for the file's own loan
    std::vector<std::string> loan;
  };
  const std::vector<Case> cases = {
      {"everything", {"--amount", "90000", "--rate", "4", "--years", "15", "--start", "2030-05"}},
      {"amount", {"--amount", "100001", "--rate", "10.5", "--years", "30", "--start", "1992-11"}},
      {"rate", {"--amount", "100000", "--rate", "10", "--years", "30", "--start", "1992-11"}},
      {"term", {"--amount", "100000", "--rate", "10.5", "--years", "20", "--start", "1992-11"}},
      {"start", {"--amount", "100000", "--rate", "10.5", "--years", "30", "--start", "1993-11"}},
      {"", {"--amount", "100000", "--rate", "10.5", "--years", "30", "--start", "1992-11"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.differs);
    files_.files()["LOAN07.DAT"] = before;
    vt_.Type("100{Enter}s").Type("7{Enter}y");
    ASSERT_EQ(Explore(c.loan), -1);
    const std::string& after = files_.files()["LOAN07.DAT"];
    if (*c.differs != '\0') {
      EXPECT_EQ(Message(),
                "LOAN07.DAT holds another loan: explore it with --loan to change its extra.");
      EXPECT_EQ(after, before);
    } else {
      EXPECT_EQ(Message(), "Saved the extra into LOAN07.DAT.");
      EXPECT_NE(after.find("MAIN STREET HOUSE"), std::string::npos) << after;
      EXPECT_NE(after.find("\"199211202211\",\"   100.00\""), std::string::npos) << after;
    }
  }
}

TEST_F(ExploreTest, SaveRefusesWhatALoanFileCannotKeep) {
  for (const char* keys : {"{PgUp}ws", "l06/95{Enter}20000{Enter}rs"}) {
    SCOPED_TRACE(keys);
    vt_.Type(keys);
    ASSERT_EQ(Explore(kLoan), -1);
    EXPECT_EQ(Message(), "A loan file keeps monthly extras only: turn w and r off to save.");
    EXPECT_TRUE(files_.files().empty());
  }
}

TEST_F(ExploreTest, WritesThePdfOfEveryTwoWeeksAndOfARecast) {
  for (const char* keys : {"{PgUp}wx", "l06/95{Enter}20000{Enter}rx"}) {
    SCOPED_TRACE(keys);
    vt_.Type(keys);
    ASSERT_EQ(Explore(kLoan), -1);
    EXPECT_EQ(Message(), "The report is in /home/owner/loan-100000.00-10.000-360.pdf");
    const std::string& pdf = files_.files()["loan-100000.00-10.000-360.pdf"];
    EXPECT_TRUE(pdf.starts_with("%PDF-")) << pdf.substr(0, 10);
    files_.files().clear();
  }
}

TEST_F(ExploreTest, WritesThePdfAndSaysWhere) {
  vt_.Type("{PgUp}x");
  ASSERT_EQ(Explore(kLoan), -1);
  EXPECT_EQ(Message(), "The report is in /home/owner/loan-100000.00-10.000-360.pdf");
  const std::string& pdf = files_.files()["loan-100000.00-10.000-360.pdf"];
  EXPECT_TRUE(pdf.starts_with("%PDF-")) << pdf.substr(0, 10);
}

}  // namespace
}  // namespace morvale
