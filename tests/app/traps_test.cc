/*
 * Checks the break and reset traps at two levels. The first fixture installs them on a bare
 * console and polls for keys directly, so a test sees the prompt, the kept type-ahead and the jump
 * thrown by "Y". The second runs the whole shell on a script of keys: a route leads to a screen,
 * the trap and its answer follow, and the test reads the console's screen and the program's state
 * once the script is used up. Tests of an answer other than "Y" compare such a run with one that
 * had no trap.
 */
#include "app/traps.h"

#include <cstdio>

#include "app/app_fixture.h"
#include "app/prompt.h"
#include "app/shell_fixture.h"
#include "console/keys.h"

namespace morvale {
namespace {

class TrapsTest : public AppTest {
 protected:
  // Tests that try both traps call this again between them, so the second trap also starts from
  // the full pattern and not from what the first one left.
  void SetUp() override {
    InstallTraps(console_, schedule_);
    Screen& screen = console_.screen();
    // A busy screen: every cell a character and an attribute of its own.
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int col = 1; col <= kScreenCols; ++col) {
        // Neighbouring cells differ in character or attribute, so a restore shifted by one cell is
        // noticed. Row 1, column 1 holds 'C' with attribute 4; the largest attribute, 25 * 3 + 80
        // = 155, still fits the byte.
        screen.At(row, col) = {static_cast<uint8_t>('A' + (row + col) % 26),
                               static_cast<uint8_t>(row * 3 + col)};
      }
    }
    screen.SetCursor(9, 28);
    screen.Cursor().visible = true;
    screen.SetColor(15, 1);
  }
};

TEST_F(TrapsTest, AnyOtherAnswerGivesBackTheScreenAsItWas) {
  for (const char* trap : {"{Break}", "{Reset}"}) {
    SetUp();
    // A copy, not a reference: the trap draws on the console's own screen, and a reference would
    // compare that screen with itself.
    const Screen before = console_.screen();
    // "n" is used up by the trap's prompt and "k" by the WaitForKey that the trap interrupted,
    // which shows that the same wait goes on afterwards.
    vt_.Type(trap).Type("n").Type("k");
    EXPECT_EQ(WaitForKey(console_), "k") << trap;
    const Screen& after = console_.screen();
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int col = 1; col <= kScreenCols; ++col)
        EXPECT_EQ(after.At(row, col), before.At(row, col)) << trap << " " << row << "," << col;
    }
    EXPECT_EQ(after.Cursor(), before.Cursor());
  }
}

TEST_F(TrapsTest, KeysTypedBeforeTheCombinationDoNotAnswerItAndAreKept) {
  // The "y" is already queued when the break arrives. Were it taken as the answer, the program
  // would leave; instead the trap waits for the later "n", and the queue still yields "y", F2
  // (code -60) and then "z".
  vt_.TypeAhead("y{F2}{Break}").Type("n").Type("z");
  EXPECT_EQ(WaitForKey(console_), "y");
  EXPECT_EQ(KeyCodeOf(WaitForKey(console_)), -60);
  EXPECT_EQ(WaitForKey(console_), "z");
}

TEST_F(TrapsTest, PromptsAreExact) {
  // With no answer in the script the trap's own wait throws ScriptExhausted, which leaves the
  // prompt standing on the screen to be read.
  vt_.Type("{Break}");
  EXPECT_THROW(console_.PollKey(), ScriptExhausted);
  EXPECT_EQ(Cols(23, 5, 72),
            "You've pressed CNTRL BREAK  - Some Data may be lostReset anyway  Y/N");

  SetUp();
  vt_.Type("{Reset}");
  EXPECT_THROW(console_.PollKey(), ScriptExhausted);
  EXPECT_EQ(Cols(23, 5, 78),
            "You've requested a system reset - Some Data may be lost Reset anyway  Y/N ");
}

// "Y" does not return to the interrupted read: the trap throws a jump, and its destination tells
// the two traps apart. Break goes through the return rules, reset enters again by form index. The
// schedule file must be closed on the way, since the code that had it open is not resumed.
TEST_F(TrapsTest, YesLeavesAndClosesAnOpenFile) {
  schedule_.set_file_state(ScheduleFileState::kOpen);
  vt_.Type("{Break}").Type("y");
  EXPECT_EQ(Thrown([&] { console_.PollKey(); }).to, Destination::kReturnToScreen);
  EXPECT_EQ(schedule_.file_state(), ScheduleFileState::kClosed);

  vt_.Type("{Reset}").Type("Y");
  EXPECT_EQ(Thrown([&] { console_.PollKey(); }).to, Destination::kEnterByFormIndex);
}

}  // namespace
}  // namespace morvale

// The two traps on every screen of the program: answered other than "Y" the program
// goes on exactly where it was, with the screen as it was; answered "Y" it lands on the
// screen its rules name.

namespace morvale {
namespace {

class TrapsOnEveryScreenTest : public ShellTest {
 protected:
  // Cells, attributes and cursor after the keys, the script then used up. The printer
  // fails that many times from the start.
  Screen After(const std::vector<std::string>& keys, int printer_failures = 0) {
    // The document is put in place only when absent, so a test may supply its own. A test that
    // needs it missing can't use this helper.
    if (files_.files().count("MORVAL.DOC") == 0) files_.files()["MORVAL.DOC"] = NumberedDoc(30);
    // A new printer for each run drops failures left over from the run before, which would
    // otherwise put the next run on a different screen.
    printer_ = RecordingPrinter();
    if (printer_failures > 0) printer_.FailNext(kDeviceFault, printer_failures);
    Route(keys);
    vt_.Type("{Wait:10}");
    EXPECT_EQ(RunShell(), -1);
    return console_.screen();
  }
};

// One spot where a trap can strike. The plain run types route and then; the trapped run puts the
// trap and its answer between the two, so the same keys reach the program itself in both.
struct Place {
  const char* name;
  std::vector<std::string> route;
  std::vector<std::string> then;  // keys typed after the trap's answer
  int printer_failures = 0;
};

// A printed table from menu option 2.
std::vector<std::string> ToPrintedTable() {
  return {"x",  "2",       "{Enter}", "100000{Enter}", "10.5{Enter}",
          "30", "{Enter}", "1",       "{Enter}",       "01",
          "92", "Y",       "N",       "100{Enter}",    "{F2}"};
}

// The rows that type more keys afterwards show that input goes on as well as the picture: "loan
// entry" still takes a rate, and the menu question still takes its "n". The printer rows need
// failures queued before the run, because the screen they test appears when printing fails.
std::vector<Place> Places() {
  return {
      {"welcome", {}, {}},
      {"menu", kToMenu, {}},
      {"loan entry", kToLoanEntry, {"10.5{Enter}"}},
      {"table", ToTable(), {}},
      {"extra payment", ToExtraPayment(), {"93{Enter}"}},
      {"description 1", kToDescription1, {}},
      {"description 2", kToDescription2, {}},
      {"extra payment help", ToHelp(), {}},
      {"extra payment help 3", Join(ToHelp(), {"a", "b"}), {}},
      {"viewer first screen", kToViewerFirst, {}},
      {"viewer page", kToViewerPage, {"{Enter}"}},
      // Prompts that wait for their answer: the question stays while they wait.
      {"menu question", Join(kToLoanEntry, {"{Esc}"}), {}},
      {"menu question answered", Join(kToLoanEntry, {"{Esc}"}), {"n"}},
      {"extra payment menu question", Join(ToExtraPayment(), {"{Esc}"}), {}},
      {"F5 confirmation", Join(ToExtraPayment(), {"{F5}"}), {"{Enter}"}},
      {"F4 confirmation", Join(ToExtraPayment(), {"{F4}"}), {}},
      {"printer not ready", ToPrintedTable(), {}, 50},
      {"printer not ready, another key", ToPrintedTable(), {"x"}, 50},
  };
}

TEST_F(TrapsOnEveryScreenTest, AnsweredNoTheProgramGoesOnWithTheScreenAsItWas) {
  for (const char* trap : {"{Break}", "{Reset}"}) {
    // Enter and Esc count as "no" just as "n" does; a trap must not take an unclear key for
    // consent to lose data.
    for (const char* answer : {"n", "{Enter}", "{Esc}"}) {
      for (const Place& place : Places()) {
        const int failures = place.printer_failures;
        // The reference run uses the same printer failures as the trapped one, so the trap is the
        // sole difference between the two.
        const Screen plain = After(Join(place.route, place.then), failures);
        const Screen trapped = After(Join(Join(place.route, {trap, answer}), place.then), failures);
        const std::string label = std::string(trap) + " " + answer + " on the " + place.name;
        // Differing cells are counted first and reported once with both screens, instead of one
        // failure for each cell, of which a wrong screen could give hundreds.
        int differing = 0;
        for (int row = 1; row <= kScreenRows; ++row) {
          for (int col = 1; col <= kScreenCols; ++col) {
            if (!(trapped.At(row, col) == plain.At(row, col))) ++differing;
          }
        }
        EXPECT_EQ(differing, 0) << label << "\n" << trapped.Text() << "\n" << plain.Text();
        EXPECT_EQ(trapped.Cursor(), plain.Cursor()) << label;
      }
    }
  }
}

TEST_F(TrapsOnEveryScreenTest, PromptStandsOnRowTwentyThreeFromColumnFiveOnEveryScreen) {
  for (const Place& place : Places()) {
    // The script stops at the unanswered trap, so the prompt is still up when the shell returns.
    // The dialogs and printer screens among the places show that the prompt also covers a question
    // already waiting.
    After(Join(place.route, {"{Break}"}), place.printer_failures);
    EXPECT_EQ(Cols(23, 5, 72),
              "You've pressed CNTRL BREAK  - Some Data may be lostReset anyway  Y/N")
        << place.name << "\n"
        << Text();
    After(Join(place.route, {"{Reset}"}), place.printer_failures);
    EXPECT_EQ(Cols(23, 5, 78),
              "You've requested a system reset - Some Data may be lost Reset anyway  Y/N ")
        << place.name << "\n"
        << Text();
  }
}

// Where "Y" (or "y") leads: the break trap through the return rules, the reset trap
// back to the start of the screen in use.
TEST_F(TrapsOnEveryScreenTest, AnsweredYesLandsOnTheScreenItsRulesName) {
  const std::string menu = "SELECT 1 - 4 ==>";
  const std::string comparison = "ACCELERATED LOAN COMPARISON TABLE";
  const std::string extra = "EXTRA PAYMENT ENTRY";
  const std::string description1 = "       The MORVALE is a program that will help";
  // The expected text and form index are checked together: the index is 0 for the menu, 1 for loan
  // entry, 3 for extra payment and 4 for the description. Reset from the second description page
  // or the viewer goes to the first description page, and from the help to extra payment entry.
  struct Case {
    const char* name;
    std::vector<std::string> route;
    const char* trap;
    std::string shown;
    int form_index;
  } cases[] = {
      {"welcome", {}, "{Break}", menu, 0},
      {"welcome", {}, "{Reset}", menu, 0},
      {"menu", kToMenu, "{Break}", menu, 0},
      {"menu", kToMenu, "{Reset}", menu, 0},
      {"loan entry", kToLoanEntry, "{Break}", menu, 0},
      {"table", ToTable(), "{Break}", menu, 0},
      // Right after a table left with "1" the reply is still "1" on the next table.
      {"second table", Join(ToTable(), {"1", "{F2}"}), "{Break}", comparison, 1},
      {"extra payment", ToExtraPayment(), "{Break}", comparison, 1},
      {"description 1", kToDescription1, "{Break}", menu, 0},
      {"description 1", kToDescription1, "{Reset}", description1, 4},
      {"description 2", kToDescription2, "{Break}", menu, 0},
      {"description 2", kToDescription2, "{Reset}", description1, 4},
      {"extra payment help", ToHelp(), "{Break}", comparison, 1},
      {"extra payment help", ToHelp(), "{Reset}", extra, 3},
      {"viewer first screen", kToViewerFirst, "{Break}", menu, 0},
      {"viewer page", kToViewerPage, "{Break}", menu, 0},
      {"viewer page", kToViewerPage, "{Reset}", description1, 4},
  };
  for (const Case& c : cases) {
    for (const char* yes : {"Y", "y"}) {
      After(Join(c.route, {c.trap, yes}));
      const std::string label = std::string(c.trap) + " " + yes + " on the " + c.name;
      EXPECT_TRUE(Shows(c.shown)) << label << "\n" << Text();
      EXPECT_EQ(ctx_->state.form_index, c.form_index) << label;
    }
  }
}

// The jump back to loan entry must redraw the fields from the loan in memory; a form begun afresh
// would show them blank.
TEST_F(TrapsOnEveryScreenTest, BreakYesFromTheExtraPaymentScreenKeepsTheLoanValues) {
  After(Join(ToExtraPayment(), {"{Break}", "y"}));
  EXPECT_EQ(Cols(7, 24, 25), " 5") << Text();
  EXPECT_EQ(Cols(9, 28, 39), "  100,000.00");
}

// Menu option 3 uses the loan entry form in a plain variant, told by the marker "2" and a fixed
// extra of -1. Reset must leave both alone. Comparing the float exactly is sound here, as -1 has
// an exact representation.
TEST_F(TrapsOnEveryScreenTest, ResetYesOnThePlainTableScreenKeepsThePlainForm) {
  After({"x", "3", "{Reset}", "y"});
  EXPECT_EQ(Cols(5, 25, 60), "       AMORTIZATION TABLE           ") << Text();
  EXPECT_EQ(ctx_->state.plain_marker, "2");
  EXPECT_EQ(ctx_->terms.fixed_extra, -1.0f);
}

TEST_F(TrapsOnEveryScreenTest, ResetYesOnTheMissingDocumentationScreenShowsTheDescription) {
  // The run is put together by hand because After would supply the missing document. The first
  // pass, without a trap, proves that these keys do reach the notice; the next two add reset and
  // break to the same route.
  Route({"x", "4", "a", "d", "{Enter}", "{Enter}"});
  vt_.Type("{Wait:10}");
  RunShell();
  ASSERT_TRUE(Shows("You do not have the MORVAL.DOC on this disk.")) << Text();
  Route({"x", "4", "a", "d", "{Enter}", "{Enter}", "{Reset}", "y"});
  vt_.Type("{Wait:10}");
  RunShell();
  EXPECT_TRUE(Shows("       The MORVALE is a program that will help")) << Text();
  Route({"x", "4", "a", "d", "{Enter}", "{Enter}", "{Break}", "y"});
  vt_.Type("{Wait:10}");
  RunShell();
  EXPECT_TRUE(Shows("SELECT 1 - 4 ==>")) << Text();
}

}  // namespace
}  // namespace morvale

namespace morvale {
namespace {

// A trap that comes while a prompt waits for its key: after "n" the prompt still takes
// the next key.
TEST_F(TrapsOnEveryScreenTest, TrapWhileAPromptWaits) {
  // The first key after the trap belongs to the trap, the second to the older prompt. In the first
  // row "n" dismisses the break and "y" then confirms the way to the menu; had the "n" reached the
  // menu question too, loan entry would have stayed.
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    std::string shown;
    int form_index;
  } cases[] = {
      {"menu question, then y", Join(kToLoanEntry, {"{Esc}", "{Break}", "n", "y"}),
       "SELECT 1 - 4 ==>", 0},
      {"menu question, then n", Join(kToLoanEntry, {"{Esc}", "{Reset}", "n", "n"}),
       "ACCELERATED LOAN COMPARISON TABLE", 1},
      {"F5 question, then y", Join(ToExtraPayment(), {"{F5}", "{Break}", "n", "y"}),
       "EXTRA PAYMENT ENTRY", 3},
      {"table prompt, then 1", Join(ToTable(), {"{Break}", "n", "1"}),
       "ACCELERATED LOAN COMPARISON TABLE", 1},
      {"table prompt, then M", Join(ToTable(), {"{Reset}", "n", "M"}), "SELECT 1 - 4 ==>", 0},
  };
  for (const Case& c : cases) {
    After(c.keys);
    EXPECT_TRUE(Shows(c.shown)) << c.name << "\n" << Text();
    EXPECT_EQ(ctx_->state.form_index, c.form_index) << c.name;
  }
  // The F5 question answered "y" after the trap still clears the page.
  After(Join(ToExtraPayment(), {"0692", "25{Enter}", "{F10}", "{F9}"}));
  // Proves that the keys really store one period; without it the empty list after F5 could mean
  // that nothing had ever been entered.
  ASSERT_EQ(ctx_->loan_schedule.periods().Periods().size(), 1u) << Text();
  After(
      Join(ToExtraPayment(), {"0692", "25{Enter}", "{F10}", "{F9}", "{F5}", "{Break}", "n", "y"}));
  EXPECT_EQ(Cols(6, 10, 11), "  ") << Text();
  EXPECT_TRUE(ctx_->loan_schedule.periods().Periods().empty());
}

TEST_F(TrapsOnEveryScreenTest, AnsweredNoAMessageBoxStaysAsItWas) {
  const std::vector<std::string> with_box = {"x", "1", "{Enter}", "{Tab}"};
  const Screen plain = After(with_box);
  // Makes sure the box is up before the comparison, since two screens without one would match just
  // as well.
  ASSERT_TRUE(Shows("MORTGAGE AMOUNT MUST BE ENTERED")) << Text();
  const Screen trapped = After(Join(with_box, {"{Break}", "n"}));
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col)
      EXPECT_EQ(trapped.At(row, col), plain.At(row, col)) << row << "," << col;
  }
}

// Each RunShell here starts again at the welcome screen, which is why every script begins with
// "x".
TEST_F(TrapsOnEveryScreenTest, ResetOnATable) {
  vt_.Type("x").Type("1");
  TypeLoan(vt_);
  vt_.Type("{F2}").Type("{Reset}").Type("n");
  RunShell();
  EXPECT_TRUE(ScreenShows(console_.screen(), "Press ENTER to continue"))
      << console_.screen().Text();

  // "Y": the loan entry screen starts again from its definition.
  vt_.Type("x").Type("1");
  TypeLoan(vt_);
  vt_.Type("{F2}").Type("{Reset}").Type("y");
  RunShell();
  EXPECT_TRUE(ScreenShows(console_.screen(), "ACCELERATED LOAN COMPARISON TABLE"))
      << console_.screen().Text();
  // Field 1 shows that the form was entered anew and not resumed at the field where the loan's
  // typing ended.
  EXPECT_EQ(ctx_->form_state.currentField, 1);
}

TEST_F(TrapsOnEveryScreenTest, BreakOnTheMenuTableAndLoanEntry) {
  // Menu, "n": the menu as it was, the notice under the prompt included.
  vt_.Type("x");
  RunShell();
  const Screen menu = console_.screen();
  vt_.Type("x").Type("{Break}").Type("n");
  RunShell();
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(console_.screen().RowText(row), menu.RowText(row)) << row;
  }

  // Table, "n" keeps the table, its row under the prompt too; "y" leads to the menu.
  vt_.Type("x").Type("1");
  TypeLoan(vt_);
  vt_.Type("{F2}");
  RunShell();
  // Kept from a run without a trap; the prompt is drawn on this very row, so it is the one a poor
  // restore would spoil.
  const std::string table_row = Cols(23, 1, 80);
  vt_.Type("x").Type("1");
  TypeLoan(vt_);
  vt_.Type("{F2}").Type("{Break}").Type("n");
  RunShell();
  EXPECT_TRUE(ScreenShows(console_.screen(), "Press ENTER to continue"))
      << console_.screen().Text();
  EXPECT_EQ(Cols(23, 1, 80), table_row);
  // Guards the comparison above: two blank rows would be equal even if the trap had wiped the
  // table's line.
  EXPECT_NE(table_row, std::string(80, ' '));
  vt_.Type("x").Type("1");
  TypeLoan(vt_);
  vt_.Type("{F2}").Type("{Break}").Type("y");
  RunShell();
  EXPECT_TRUE(ScreenShows(console_.screen(), "SELECT 1 - 4 ==>")) << console_.screen().Text();

  // Loan entry, "y": the menu, or the loan entry screen right after a table left with "1".
  vt_.Type("x").Type("2").Type("{Break}").Type("Y");
  RunShell();
  EXPECT_TRUE(ScreenShows(console_.screen(), "SELECT 1 - 4 ==>"));
  vt_.Type("x").Type("1");
  TypeLoan(vt_);
  // The "1" given at the table is still the current reply, so break returns to loan entry with the
  // amount kept, whereas the run before it, with no table behind it, ends at the menu.
  vt_.Type("{F2}").Type("1").Type("{Break}").Type("y");
  RunShell();
  EXPECT_TRUE(ScreenShows(console_.screen(), "ACCELERATED LOAN COMPARISON TABLE"))
      << console_.screen().Text();
  EXPECT_EQ(Cols(9, 28, 39), "  100,000.00");
}

}  // namespace
}  // namespace morvale
