// Whole-program journeys: the shell on a virtual terminal, memory files and a
// recording printer, driven by keys and read off the screen.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "app/review_fixture.h"
#include "app/shell.h"
#include "platform/printer_device.h"
#include "platform/steady_clock.h"
#include "shell_fixture.h"
#include "support/memory_files.h"
#include "support/recording_printer.h"
#include "support/scratch_dir.h"
#include "support/virtual_terminal.h"

namespace morvale {
namespace {

class ShellScenarioTest : public ShellTest {};

TEST_F(ShellScenarioTest, WelcomeThenMenuThenEscEndsInLightGreyOnBlack) {
  vt_.Type("x");
  EXPECT_EQ(RunShell(), -1);
  EXPECT_NE(Row(19).find("SELECT 1 - 4 ==>"), std::string::npos) << console_.screen().Text();

  vt_.Type("x").Type("{Esc}");
  EXPECT_EQ(RunShell(), 0);
  EXPECT_EQ(console_.screen().Text(), Screen().Text());
  EXPECT_EQ(console_.screen().At(1, 1).attr, 0x07);
  EXPECT_EQ(console_.screen().At(25, 80).attr, 0x07);
}

// Keys of a whole loan typed from the loan number on: amount, rate, 30 years, by
// month from 01/92, no printing, 100.00 extra a month. The cursor ends on the F4 key.
constexpr const char* kLoanKeys[] = {"{Enter}",   "100000{Enter}", "10.5{Enter}", "30", "{Enter}",
                                     "1",         "{Enter}",       "01",          "92", "N",
                                     "100{Enter}"};

void TypeLoan(VirtualTerminal& vt) {
  for (const char* keys : kLoanKeys) vt.Type(keys);
}

bool ScreenShows(const Screen& screen, std::string_view text) {
  return screen.Text().find(text) != std::string::npos;
}

TEST_F(ShellScenarioTest, MonthlyPaymentOnF3) {
  vt_.Type("x")
      .Type("1")
      .Type("{F3}")
      .Type("{Enter}")
      .Type("100000{Enter}")
      .Type("10.5{Enter}")
      .Type("30")
      .Type("{F3}");
  RunShell();
  EXPECT_EQ(Cols(11, 66, 75), "    914.74") << console_.screen().Text();
}

TEST_F(ShellScenarioTest, PaymentBeforeAnyAmountIsZero) {
  vt_.Type("x").Type("1").Type("{F3}");
  RunShell();
  EXPECT_EQ(Cols(11, 66, 75), "      0.00");
}

TEST_F(ShellScenarioTest, YearsWithTwelveMonthsIsRefusedAndThePaymentStays) {
  vt_.Type("x")
      .Type("1")
      .Type("{Enter}")
      .Type("100000{Enter}")
      .Type("10.5{Enter}")
      .Type("30")
      .Type("{F3}");
  vt_.Type("{ShiftTab}").Type("2{Enter}").Type("12").Type("{F3}");
  RunShell();
  const Screen& screen = console_.screen();
  EXPECT_TRUE(ScreenShows(screen, "IF YEARS ENTERED MONTHS MUST BE < 12")) << screen.Text();
  EXPECT_EQ(Cols(11, 66, 75), "    914.74");
  ASSERT_NE(ctx_, nullptr);
  EXPECT_EQ(ctx_->form_state.currentField, 6);
  EXPECT_EQ(ctx_->state.message_number, 16);
}

TEST_F(ShellScenarioTest, TheSevenChecksOfF2InTheirOrder) {
  struct Case {
    int typed;  // how many groups of kLoanKeys are typed before F2
    std::string message;
  } cases[] = {
      {1, "MORTGAGE AMOUNT MUST BE ENTERED"},    {3, "YEARS OR MONTHS MUST BE ENTERED"},
      {5, "DISPLAY BY MUST BE MUST BE ENTERED"}, {7, "START MONTH MUST BE ENTERED"},
      {8, "START YEAR MUST BE ENTERED"},         {10, "AMOUNT EXTRA PER MONTH MUST BE ENTERED"},
  };
  for (const auto& c : cases) {
    vt_.Type("x").Type("1");
    for (int i = 0; i < c.typed; ++i) vt_.Type(kLoanKeys[i]);
    vt_.Type("{F2}");
    RunShell();
    EXPECT_TRUE(ScreenShows(console_.screen(), c.message)) << c.typed << "\n"
                                                           << console_.screen().Text();
  }
}

TEST_F(ShellScenarioTest, RateMissingWhenTheCursorReachesTheYears) {
  vt_.Type("x")
      .Type("1")
      .Type("{Enter}")
      .Type("100000{Enter}")
      .Type("10.5{Enter}")
      .Type("{ShiftTab}");
  vt_.Type("{Del}{Del}{Del}{Del}{Del}{Del}").Type("{Tab}");
  RunShell();
  EXPECT_TRUE(ScreenShows(console_.screen(), "INTEREST RATE MUST BE ENTERED"))
      << console_.screen().Text();
  EXPECT_EQ(ctx_->form_state.currentField, 4);
  EXPECT_EQ(ctx_->state.message_number, 2);
}

TEST_F(ShellScenarioTest, AmountMissingWhenTheCursorReachesTheRate) {
  vt_.Type("x").Type("1").Type("{Enter}").Type("{Tab}");
  RunShell();
  EXPECT_TRUE(ScreenShows(console_.screen(), "MORTGAGE AMOUNT MUST BE ENTERED"));
  EXPECT_EQ(ctx_->form_state.currentField, 3);
}

TEST_F(ShellScenarioTest, ByPaymentNumberNeedsNoStartDates) {
  vt_.Type("x").Type("2");
  for (int i = 0; i < 5; ++i) vt_.Type(kLoanKeys[i]);
  vt_.Type("3")
      .Type("{Enter}")
      .Type("{Tab}")
      .Type("{Tab}")
      .Type("N")
      .Type("100{Enter}")
      .Type("{F2}");
  RunShell();
  EXPECT_FALSE(ScreenShows(console_.screen(), "MUST BE ENTERED")) << console_.screen().Text();
  EXPECT_FALSE(ScreenShows(console_.screen(), "ERROR")) << console_.screen().Text();
  EXPECT_EQ(ctx_->terms.display_by, 3);
  EXPECT_TRUE(ScreenShows(console_.screen(), "Press ENTER to continue"))
      << console_.screen().Text();
}

TEST_F(ShellScenarioTest, TableLeftWithOneComesBackWithTheValues) {
  vt_.Type("x").Type("1");
  TypeLoan(vt_);
  vt_.Type("{F2}").Type("1");
  RunShell();
  const Screen& screen = console_.screen();
  EXPECT_TRUE(ScreenShows(screen, "ACCELERATED LOAN COMPARISON TABLE")) << screen.Text();
  EXPECT_EQ(Cols(9, 28, 39), "  100,000.00");
  EXPECT_EQ(Cols(11, 66, 75), std::string(10, ' '));  // the payment waits for F2 or F3
  EXPECT_EQ(ctx_->state.table_reply, "1");
}

TEST_F(ShellScenarioTest, ValuesAreKeptAcrossTheMenu) {
  vt_.Type("x").Type("1");
  TypeLoan(vt_);
  vt_.Type("{Esc}").Type("y").Type("3").Type("{Esc}").Type("n");
  RunShell();
  const Screen& screen = console_.screen();
  EXPECT_TRUE(ScreenShows(screen, "AMORTIZATION TABLE")) << screen.Text();
  EXPECT_EQ(Cols(9, 28, 39), "  100,000.00");
  EXPECT_EQ(Cols(11, 19, 20), "30");
  EXPECT_EQ(Cols(23, 8, 77), std::string(70, ' '));  // the question was erased
}

TEST_F(ShellScenarioTest, PlainTableScreenHidesTheExtraPaymentParts) {
  vt_.Type("x").Type("3");
  RunShell();
  const Screen& screen = console_.screen();
  EXPECT_EQ(Cols(5, 25, 60), "       AMORTIZATION TABLE           ");
  for (int row : {7, 16, 18})
    EXPECT_EQ(Cols(row, 12, 71), std::string(60, ' ')) << row << "\n" << screen.Text();
  EXPECT_EQ(ctx_->terms.fixed_extra, -1.0f);
  EXPECT_EQ(ctx_->form_state.currentField, 3);  // loan number and description skipped
}

// An extra typed on another loan entry screen stands on row 18 of the plain-table
// screen without its label unless it is hidden with it.
TEST_F(ShellScenarioTest, PlainTableScreenHidesAnExtraTypedElsewhere) {
  vt_.Type("x").Type("1");
  TypeLoan(vt_);
  vt_.Type("{Esc}").Type("y").Type("3");
  RunShell();
  EXPECT_EQ(Cols(18, 12, 71), std::string(60, ' ')) << Text();
  EXPECT_EQ(Cols(9, 28, 39), "  100,000.00");  // the loan itself stays

  // Back on an extra payment screen, F2 asks for the extra again.
  vt_.Type("x").Type("1");
  TypeLoan(vt_);
  vt_.Type("{Esc}").Type("y").Type("3").Type("{Esc}").Type("y").Type("1").Type("{F2}");
  RunShell();
  EXPECT_TRUE(Shows("AMOUNT EXTRA PER MONTH MUST BE ENTERED")) << Text();
}

TEST_F(ShellScenarioTest, PlainTableNeedsNoExtraAndF4AsksForTheLoanNumber) {
  vt_.Type("x").Type("3");
  for (int i = 1; i < 9; ++i) vt_.Type(kLoanKeys[i]);
  vt_.Type("{F4}");
  RunShell();
  EXPECT_TRUE(ScreenShows(console_.screen(), "LOAN NUMBER MUST BE ENTERED"))
      << console_.screen().Text();

  vt_.Type("x").Type("3");
  for (int i = 1; i < 9; ++i) vt_.Type(kLoanKeys[i]);
  vt_.Type("{F2}");
  RunShell();
  EXPECT_TRUE(ScreenShows(console_.screen(), "Press ENTER to continue"))
      << console_.screen().Text();
}

TEST_F(ShellScenarioTest, OptionThreeThenTwoShowsTheAcceleratedFormAgain) {
  vt_.Type("x").Type("3").Type("{Esc}").Type("y").Type("2");
  RunShell();
  EXPECT_EQ(Cols(5, 25, 60), "  ACCELERATED AMORTIZATION TABLE    ") << console_.screen().Text();
  EXPECT_EQ(ctx_->state.plain_marker, "");
  EXPECT_EQ(ctx_->form_state.currentField, 1);
  EXPECT_GE(ctx_->terms.fixed_extra, 0.0f);
}

TEST_F(ShellScenarioTest, MenuRefusesFive) {
  vt_.Type("x").Type("5");
  RunShell();
  const Screen& screen = console_.screen();
  EXPECT_TRUE(ScreenShows(screen, "Value out of range!")) << screen.Text();
  EXPECT_TRUE(ScreenShows(screen, "(5)"));
  EXPECT_TRUE(ScreenShows(screen, " 1 ..  4"));
  EXPECT_TRUE(ScreenShows(screen, "SELECT 1 - 4 ==>"));
}

TEST_F(ShellScenarioTest, MonochromeSwitchInAnyCase) {
  for (const char* line : {"/b", "loan /B"}) {
    vt_.Type("x");
    RunShell(line);
    const Screen& screen = console_.screen();
    EXPECT_EQ(ctx_->state.image_filter, 3) << line;
    EXPECT_FALSE(ctx_->state.color_flag);
    EXPECT_EQ(ctx_->state.scheme.Attribute(5), 0x0F);
    EXPECT_EQ(screen.Foreground(), 2);
    EXPECT_EQ(screen.Background(), 0);
    // The stored menu screen is painted through the monochrome filter.
    EXPECT_EQ(screen.At(1, 1).attr & 0x70, 0);
  }
  vt_.Type("x");
  RunShell();
  EXPECT_EQ(console_.screen().At(1, 1).attr, 0x1F);
}

TEST_F(ShellScenarioTest, DescriptionThenAnyKeyReturnsToTheMenu) {
  vt_.Type("x").Type("4").Type("a").Type("M");
  RunShell();
  EXPECT_TRUE(ScreenShows(console_.screen(), "SELECT 1 - 4 ==>")) << console_.screen().Text();
}

TEST_F(ShellScenarioTest, DocumentationMissingFromTheDescription) {
  vt_.Type("x").Type("4").Type("a").Type("d").Type("{Enter}").Type("{Enter}");
  RunShell();
  EXPECT_TRUE(ScreenShows(console_.screen(), "You do not have the MORVAL.DOC on this disk."))
      << console_.screen().Text();
  vt_.Type("x").Type("4").Type("a").Type("d").Type("{Enter}").Type("{Enter}").Type("q");
  RunShell();
  EXPECT_TRUE(ScreenShows(console_.screen(), "SELECT 1 - 4 ==>")) << console_.screen().Text();
}

TEST_F(ShellScenarioTest, MessageStaysUntilEnterAndF2MeanwhileOnlyRewritesThePayment) {
  vt_.Type("x").Type("1");
  for (int i = 0; i < 10; ++i) vt_.Type(kLoanKeys[i]);
  vt_.Type("{F2}").Type("{F2}");
  RunShell();
  EXPECT_EQ(ctx_->state.message_number, 4);
  EXPECT_EQ(Cols(11, 66, 75), "    914.74");
  EXPECT_FALSE(ScreenShows(console_.screen(), "Press ENTER to continue"));

  vt_.Type("x").Type("1");
  for (int i = 0; i < 10; ++i) vt_.Type(kLoanKeys[i]);
  vt_.Type("{F2}").Type("{Enter}");
  RunShell();
  EXPECT_EQ(ctx_->state.message_number, 0);
  EXPECT_FALSE(ctx_->state.message_shown);
}

// Keys of a loan that is printed: PRINT "Y", SINGLE SHEET "N".
void TypePrintedLoan(VirtualTerminal& vt) {
  for (int i = 0; i < 9; ++i) vt.Type(kLoanKeys[i]);
  vt.Type("Y").Type("N").Type("100{Enter}");
}

// The plain-table screen hides and skips the print options, so a choice made on another
// loan entry screen must neither show through there nor print the plain table.
TEST_F(ShellScenarioTest, PlainTableScreenNeitherShowsNorUsesEarlierPrintChoices) {
  vt_.Type("x").Type("1");
  for (int i = 0; i < 9; ++i) vt_.Type(kLoanKeys[i]);
  vt_.Type("Y").Type("Y").Type("100{Enter}");
  vt_.Type("{Esc}").Type("y").Type("3");
  RunShell();
  EXPECT_TRUE(ScreenShows(console_.screen(), "AMORTIZATION TABLE")) << console_.screen().Text();
  EXPECT_EQ(Cols(16, 12, 71), std::string(60, ' ')) << console_.screen().Text();

  vt_.Type("x").Type("1");
  for (int i = 0; i < 9; ++i) vt_.Type(kLoanKeys[i]);
  vt_.Type("Y").Type("Y").Type("100{Enter}");
  vt_.Type("{Esc}").Type("y").Type("3").Type("{F2}");
  RunShell();
  EXPECT_EQ(Row(1).substr(25, 26), "Loan Amortization Schedule") << console_.screen().Text();
  EXPECT_TRUE(ScreenShows(console_.screen(), "Press ENTER to continue"))
      << console_.screen().Text();
  EXPECT_EQ(printer_.Lines(), std::vector<std::string>{""});  // nothing was sent
}

TEST_F(ShellScenarioTest, SingleSheetIsEnteredOnlyWhenPrinting) {
  for (const char* answer : {"N", "Y"}) {
    vt_.Type("x").Type("1");
    for (int i = 0; i < 9; ++i) vt_.Type(kLoanKeys[i]);
    vt_.Type(answer).Type("{Wait:10}");
    RunShell();
    const bool printing = std::string(answer) == "Y";
    EXPECT_EQ(ctx_->terms.print, printing ? 1 : 0) << answer;
    EXPECT_EQ(ctx_->form_state.enteredField, printing ? 11 : 12) << answer;
  }
}

TEST_F(ShellScenarioTest, LoanNumberLoadsItsFileWhenTheCursorReachesTheDescription) {
  files_.files()["LOAN07.DAT"] =
      "\"  100,000.00\",\"10.500\",\"30\",\"199201\",\"HOME\",\"1\",\"   \"\r\n"
      "\"199202199212\",\"    25.00\"\r\n";
  vt_.Type("x").Type("1").Type("7{Enter}").Type("{Wait:10}");
  RunShell();
  EXPECT_EQ(Cols(9, 28, 39), "  100,000.00") << console_.screen().Text();
  EXPECT_EQ(Cols(7, 52, 55), "HOME");
  EXPECT_EQ(Cols(14, 47, 48), "01");
  EXPECT_EQ(Cols(14, 55, 56), "92");
  EXPECT_FALSE(ctx_->loan_schedule.periods().empty());
  EXPECT_EQ(ctx_->form_state.currentField, 2);

  // A number without a file: no message, an empty list.
  vt_.Type("x").Type("1").Type("8{Enter}").Type("{Wait:10}");
  RunShell();
  EXPECT_TRUE(ctx_->loan_schedule.periods().empty());
  EXPECT_EQ(ctx_->loan_schedule.file_state(), ScheduleFileState::kNotFound);
  EXPECT_FALSE(ctx_->state.message_shown);
}

// Loan 51 has a term in months only, loan 08 one in years only: each file sets both
// term fields, blank where it has blank, so 08 is not "30 years 6 months".
TEST_F(ShellScenarioTest, ALoanReadFromItsFileSetsBothTermFields) {
  files_.files()["LOAN51.DAT"] =
      "\"   50,000.00\",\" 8.000\",\"  \",\"199501\",\"BOAT\",\"1\",\"  6\"\r\n";
  files_.files()["LOAN08.DAT"] =
      "\"  100,000.00\",\"10.500\",\"30\",\"199306\",\"HOUSE\",\"1\",\"   \"\r\n";
  vt_.Type("x").Type("1").Type("51").Type("{Wait:10}");
  RunShell();
  EXPECT_EQ(Cols(11, 19, 20), "  ") << Text();
  EXPECT_EQ(Cols(11, 36, 38), "  6");

  vt_.Type("x").Type("1").Type("51").Type("{ShiftTab}").Type("08").Type("{Wait:10}");
  RunShell();
  EXPECT_EQ(Cols(7, 52, 56), "HOUSE") << Text();
  EXPECT_EQ(Cols(11, 19, 20), "30");
  EXPECT_EQ(Cols(11, 36, 38), "   ");

  // The term the extra payment screen gets and the months F3 writes back.
  vt_.Type("x").Type("1").Type("51").Type("{ShiftTab}").Type("08").Type("{F4}").Type("{F8}");
  RunShell();
  EXPECT_TRUE(Shows("MTHS= 360 FROM 06/93 TO 06/23")) << Text();
  vt_.Type("x").Type("1").Type("51").Type("{ShiftTab}").Type("08").Type("{F4}").Type("{F3}");
  RunShell();
  EXPECT_EQ(files_.files()["LOAN08.DAT"],
            "\"  100,000.00\",\"10.500\",\"30\",\"199306\",\"HOUSE               \",\"1\","
            "\"   \"\r\n");
}

// A loan line that cannot be read whole is an end of file: the prompt, the main menu,
// and none of the loan shown before under the new number.
TEST_F(ShellScenarioTest, ADamagedLoanLineShowsTheEndOfFilePromptAndLeavesTheFieldsBlank) {
  files_.files()["LOAN51.DAT"] =
      "\"   50,000.00\",\" 8.000\",\"15\",\"199501\",\"BOAT\",\"2\",\"   \"\r\n";
  const std::string damaged[] = {
      "\"  100,000.00\",\"10.500\"\r\n",                                           // truncated
      "\"  100,000.00\",\"10.500\",\"30\",\"199306\",\"HOUSE\",\"1\",\"   \r\n",   // open quote
      "\"99999999999\",\"10.500\",\"30\",\"199306\",\"HOUSE\",\"1\",\"   \"\r\n",  // huge
      "\"  100,000.00\",\"1000\",\"30\",\"199306\",\"HOUSE\",\"1\",\"   \"\r\n",
  };
  for (const std::string& bytes : damaged) {
    files_.files()["LOAN08.DAT"] = bytes + "\"199307199312\",\"    25.00\"\r\n";
    vt_.Type("x").Type("1").Type("51").Type("{ShiftTab}").Type("08").Type("{Wait:10}");
    RunShell();
    EXPECT_EQ(Cols(23, 5, 46), " Press any key to return to the Main Menu ") << bytes << Text();

    vt_.Type("x").Type("1").Type("51").Type("{ShiftTab}").Type("08").Type("x").Type("1");
    RunShell();
    EXPECT_TRUE(Shows("ACCELERATED LOAN COMPARISON TABLE")) << bytes << Text();
    EXPECT_EQ(Cols(7, 24, 25), " 8") << bytes;
    EXPECT_EQ(Cols(7, 52, 71), std::string(20, ' ')) << bytes;  // description
    EXPECT_EQ(Cols(9, 28, 39), std::string(12, ' ')) << bytes;  // amount
    EXPECT_EQ(Cols(9, 65, 70), std::string(6, ' ')) << bytes;   // rate
    EXPECT_EQ(Cols(11, 19, 20), "  ") << bytes;                 // years
    EXPECT_EQ(Cols(14, 30, 30), " ") << bytes;                  // display by
    EXPECT_EQ(Cols(14, 47, 48), "  ") << bytes;                 // start month
    EXPECT_TRUE(ctx_->loan_schedule.periods().empty()) << bytes;
  }
}

TEST_F(ShellScenarioTest, F4ChecksTheLoanNumberAndTheEntriesThenOpensTheExtraPaymentScreen) {
  vt_.Type("x").Type("1");
  TypeLoan(vt_);
  vt_.Type("{F4}");
  RunShell();
  EXPECT_TRUE(ScreenShows(console_.screen(), "LOAN NUMBER MUST BE ENTERED"))
      << console_.screen().Text();
  EXPECT_EQ(ctx_->form_state.currentField, 1);

  // Loan 5 without a start month: message 14, and F2 afterwards lists the table.
  vt_.Type("x").Type("1").Type("5{Enter}").Type("{Enter}");
  for (int i = 1; i < 7; ++i) vt_.Type(kLoanKeys[i]);
  vt_.Type("{Tab}").Type("92").Type("N").Type("100{Enter}").Type("{F4}");
  RunShell();
  EXPECT_TRUE(ScreenShows(console_.screen(), "START MONTH MUST BE ENTERED"))
      << console_.screen().Text();
  EXPECT_EQ(ctx_->state.form_index, 1);

  bool opened = false;
  vt_.Type("x").Type("1").Type("5{Enter}").Type("{Enter}");
  for (int i = 1; i < 11; ++i) vt_.Type(kLoanKeys[i]);
  vt_.Type("{F4}");
  shell_.reset();
  shell_.emplace(ShellWorld{console_, files_, printer_, "", {}});
  ctx_ = &shell_->Context();
  ctx_->extra_payment_screen = [&](ShellContext& ctx, bool resume, int) {
    opened = !resume;
    EXPECT_EQ(ctx.forms.Form().FieldCount(), 45);
    EXPECT_EQ(ctx.state.loan_screen, 1);
    EXPECT_EQ(ctx.loan_schedule.start_date(), 199201);
    EXPECT_EQ(ctx.loan_schedule.end_date(), 202201);
    EXPECT_EQ(ctx.state.messages.Text(11),
              "FROM/DATE NOT WITHIN START DATE 01/92 AND END DATE 01/22 ");
    ctx.state.form_index = kMainMenu;
    return Leave::ReturnToScreen();
  };
  EXPECT_THROW(shell_->Run(), ScriptExhausted);
  EXPECT_TRUE(opened);
  EXPECT_TRUE(ScreenShows(console_.screen(), "SELECT 1 - 4 ==>"));
}

TEST_F(ShellScenarioTest, LoanFileErrorsGoBackToTheLoanEntryScreen) {
  files_.files()["LOAN07.DAT"] =
      "\"  100,000.00\",\"10.500\",\"30\",\"199201\",\"HOME\",\"1\",\"   \"\r\n";
  // Disk not ready, "R": the editing loop again, the form as it was.
  files_.FailNext(kDiskNotReady, 5);
  vt_.Type("x").Type("1").Type("7{Enter}").Type("r").Type("{Wait:10}");
  RunShell();
  EXPECT_TRUE(ScreenShows(console_.screen(), "ACCELERATED LOAN COMPARISON TABLE"))
      << console_.screen().Text();
  EXPECT_EQ(Cols(7, 24, 25), " 7");
  EXPECT_EQ(Cols(23, 5, 69), std::string(65, ' '));
  EXPECT_EQ(ctx_->state.form_index, 1);

  // Device I/O error, any other key: the editing loop with the cursor on field 1.
  files_.FailNext(kDeviceIoError, 5);
  vt_.Type("x").Type("1").Type("7{Enter}").Type("x").Type("{Wait:10}");
  RunShell();
  EXPECT_TRUE(ScreenShows(console_.screen(), "ACCELERATED LOAN COMPARISON TABLE"))
      << console_.screen().Text();
  EXPECT_EQ(ctx_->form_state.currentField, 1);

  // Enter retries the read, which then works.
  files_.FailNext(kDeviceIoError, 1);
  vt_.Type("x").Type("1").Type("7{Enter}").Type("{Enter}").Type("{Wait:10}");
  RunShell();
  EXPECT_EQ(Cols(7, 52, 55), "HOME") << console_.screen().Text();
}

TEST_F(ShellScenarioTest, EscAnsweredNoGoesOnInTheSameField) {
  vt_.Type("x")
      .Type("1")
      .Type("{Enter}")
      .Type("100000{Enter}")
      .Type("{Esc}")
      .Type("n")
      .Type("{Wait:10}");
  RunShell();
  EXPECT_EQ(ctx_->form_state.currentField, 4);
  EXPECT_EQ(Cols(23, 8, 77), std::string(70, ' '));
  EXPECT_EQ(ctx_->state.table_reply, "");
}

TEST_F(ShellScenarioTest, ResetOnATable) {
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
  EXPECT_EQ(ctx_->form_state.currentField, 1);
}

TEST_F(ShellScenarioTest, ResetOnTheDescriptionShowsItAgain) {
  vt_.Type("x").Type("4").Type("{Reset}").Type("y");
  RunShell();
  EXPECT_TRUE(ScreenShows(console_.screen(), "The MORVALE is a program that will help"))
      << console_.screen().Text();
}

TEST_F(ShellScenarioTest, ExtraPaymentScreenRequestsTheTableWithTheVariableSchedule) {
  vt_.Type("x").Type("1").Type("5{Enter}").Type("{Enter}");
  for (int i = 1; i < 11; ++i) vt_.Type(kLoanKeys[i]);
  vt_.Type("{F4}");
  shell_.reset();
  shell_.emplace(ShellWorld{console_, files_, printer_, "", {}});
  ctx_ = &shell_->Context();
  ctx_->extra_payment_screen = [](ShellContext& ctx, bool, int) {
    ctx.loan_schedule.periods().slot(1) = {"199201199212", "    25.00"};
    ctx.loan_schedule.periods().PlaceEndMarker(2);
    ctx.state.table_reply = "3";
    return Leave::RequestTable(true);
  };
  EXPECT_THROW(shell_->Run(), ScriptExhausted);
  const Screen& screen = console_.screen();
  ASSERT_TRUE(ScreenShows(screen, "Press ENTER to continue")) << screen.Text();
  EXPECT_EQ(Cols(7, 1, 5), " 1/92") << screen.Text();
  EXPECT_NE(console_.screen().RowBytes(7).find("25.00"), std::string::npos) << screen.Text();
  EXPECT_EQ(console_.screen().RowBytes(7).find("100.00"), std::string::npos) << screen.Text();
  EXPECT_EQ(ctx_->state.form_index, 1);
}

TEST_F(ShellScenarioTest, PrinterNotReadyThenEnterPrintsTheSameLine) {
  vt_.Type("x").Type("1");
  TypePrintedLoan(vt_);
  vt_.Type("{F2}");
  RunShell();
  const std::vector<std::string> expected = printer_.Lines();
  ASSERT_FALSE(expected.empty());

  printer_ = RecordingPrinter();
  printer_.FailNext(kDeviceUnavailable, 2);
  vt_.Type("x").Type("1");
  TypePrintedLoan(vt_);
  vt_.Type("{F2}");
  RunShell();
  EXPECT_EQ(Cols(23, 5, 80),
            "**  PRINTER NOT READY **  Press Enter when ready   R to Return to Entry Scrn");

  printer_ = RecordingPrinter();
  printer_.FailNext(kDeviceUnavailable, 2);
  vt_.Type("x").Type("1");
  TypePrintedLoan(vt_);
  vt_.Type("{F2}").Type("q").Type("{Enter}").Type("{Enter}");
  RunShell();
  EXPECT_EQ(printer_.Lines(), expected);
}

TEST_F(ShellScenarioTest, PrinterNotReadyThenRReturnsToTheLoanWithItsValues) {
  printer_.FailNext(kOutOfPaper, 100);
  vt_.Type("x").Type("1");
  TypePrintedLoan(vt_);
  vt_.Type("{F2}").Type("r");
  RunShell();
  EXPECT_TRUE(ScreenShows(console_.screen(), "ACCELERATED LOAN COMPARISON TABLE"))
      << console_.screen().Text();
  EXPECT_EQ(Cols(9, 28, 39), "  100,000.00");
  EXPECT_EQ(ctx_->state.table_reply, "1");
}

// The shell on the real printer device, for what print commands and printer files do
// themselves: the virtual terminal stays, the device waits on the given clock.
class RealPrinterScenarioTest : public ShellScenarioTest {
 protected:
  struct Outcome {
    int status = -1;
    std::vector<std::string> told;  // what the device tells on stderr at exit
  };
  Outcome RunOn(const std::string& destination, Clock& device_clock) {
    shell_.reset();
    ctx_ = nullptr;
    PrinterDevice device(destination, device_clock);
    PrinterChannel printer(device);
    Outcome outcome;
    {
      Shell shell({console_, files_, printer, "", {}});
      try {
        outcome.status = shell.Run();
      } catch (const ScriptExhausted&) {
      }
    }
    outcome.told = device.Shutdown();
    return outcome;
  }
  // A command that writes its input to `out` and fails the first time it runs.
  std::string FailsOnce() const {
    return "|cat >> '" + dir_.File("out") + "'; [ -e '" + dir_.File("flag") + "' ] || { touch '" +
           dir_.File("flag") + "'; echo 'lp: No default destination' >&2; exit 1; }";
  }
  void TypeTableLeftAtOnce() {
    vt_.Type("x").Type("1");
    TypePrintedLoan(vt_);
    vt_.Type("{F2}").Type("M");
  }
  bool ShowsPrinterPrompt() const {
    return Cols(23, 5, 80) ==
           "**  PRINTER NOT READY **  Press Enter when ready   R to Return to Entry Scrn";
  }

  testing_support::ScratchDir dir_;
  SteadyClock wall_;  // for commands that run as they will
};

TEST_F(RealPrinterScenarioTest, ACommandFailingAtTheEndOfTheJobIsRetriedWithTheWholeJob) {
  TypeTableLeftAtOnce();
  RunShell();
  ASSERT_EQ(printer_.Jobs().size(), 1u);
  const std::string job = printer_.Jobs()[0];

  // The command took the whole job and failed: the prompt comes after the table.
  TypeTableLeftAtOnce();
  RunOn(FailsOnce(), wall_);
  EXPECT_TRUE(ShowsPrinterPrompt()) << Text();
  EXPECT_EQ(dir_.Contents("out"), job);

  // Enter sends the whole job again to a new command, which prints it.
  std::filesystem::remove(dir_.File("out"));
  std::filesystem::remove(dir_.File("flag"));
  TypeTableLeftAtOnce();
  vt_.Type("{Enter}");
  const Outcome retried = RunOn(FailsOnce(), wall_);
  EXPECT_FALSE(ShowsPrinterPrompt()) << Text();
  EXPECT_TRUE(Shows("SELECT 1 - 4 ==>")) << Text();
  EXPECT_EQ(dir_.Contents("out"), job + job);
  ASSERT_EQ(retried.told.size(), 1u);
  EXPECT_NE(retried.told[0].find("' failed (exit 1): lp: No default destination"),
            std::string::npos)
      << retried.told[0];

  // A command that always fails: the prompt comes back after each retry; R returns
  // to the loan with its values.
  std::filesystem::remove(dir_.File("out"));
  const std::string failing = "|cat >> '" + dir_.File("out") + "'; exit 1";
  TypeTableLeftAtOnce();
  vt_.Type("{Enter}");
  RunOn(failing, wall_);
  EXPECT_TRUE(ShowsPrinterPrompt()) << Text();
  EXPECT_EQ(dir_.Contents("out"), job + job);
  std::filesystem::remove(dir_.File("out"));
  TypeTableLeftAtOnce();
  vt_.Type("{Enter}").Type("r");
  RunOn(failing, wall_);
  EXPECT_TRUE(ScreenShows(console_.screen(), "ACCELERATED LOAN COMPARISON TABLE")) << Text();
  EXPECT_EQ(Cols(9, 28, 39), "  100,000.00");
}

// Printing the documentation into a long-document command that reads nothing, or a
// FIFO that nobody reads: the prompt comes (on the program's clock, so the test does
// not wait the ten seconds), Enter tries again, R returns.
TEST_F(RealPrinterScenarioTest, APrinterThatTakesNothingIsNotReady) {
  const std::vector<std::string> print_docs = {"x", "4", "a", "d", "{Enter}", "1", "{Enter}"};
  // Lines far wider than the page: page 1 alone is more than a pipe holds.
  std::string doc;
  for (int i = 0; i < 30; ++i) doc += std::string(8000, 'w') + "\r\n";
  files_.files()["MORVAL.DOC"] = doc + "END\r\n";
  const auto wall_start = std::chrono::steady_clock::now();

  for (const std::string& key : print_docs) vt_.Type(key);
  Clock::Duration start = clock_.Now();
  RunOn("|sleep 20", clock_);
  EXPECT_TRUE(ShowsPrinterPrompt()) << Text();
  EXPECT_GE(clock_.Now() - start, PrinterDevice::kStallLimit);

  for (const std::string& key : print_docs) vt_.Type(key);
  vt_.Type("{Enter}").Type("r");
  start = clock_.Now();
  RunOn("|sleep 20", clock_);
  EXPECT_FALSE(ShowsPrinterPrompt()) << Text();
  EXPECT_GE(clock_.Now() - start, 2 * PrinterDevice::kStallLimit);

  // A FIFO without a reader cannot be opened at once.
  const std::string fifo = dir_.File("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& key : print_docs) vt_.Type(key);
  RunOn(fifo, clock_);
  EXPECT_TRUE(ShowsPrinterPrompt()) << Text();
  for (const std::string& key : print_docs) vt_.Type(key);
  vt_.Type("{Enter}").Type("r");
  RunOn(fifo, clock_);
  EXPECT_FALSE(ShowsPrinterPrompt()) << Text();
  EXPECT_LT(std::chrono::steady_clock::now() - wall_start, std::chrono::seconds(8));
}

// A table printed into a command that takes its job but does not end: not ready after
// ten seconds; R leaves the command to end, and leaving the program ends it.
TEST_F(RealPrinterScenarioTest, ACommandThatDoesNotEndIsNotReadyAndIsEndedAtExit) {
  const auto wall_start = std::chrono::steady_clock::now();
  TypeTableLeftAtOnce();
  vt_.Type("{Enter}").Type("r");
  const Outcome outcome = RunOn("|cat > /dev/null; sleep 20", clock_);
  EXPECT_TRUE(ScreenShows(console_.screen(), "ACCELERATED LOAN COMPARISON TABLE")) << Text();
  EXPECT_EQ(outcome.told,
            std::vector<std::string>{"printer command 'cat > /dev/null; sleep 20' had "
                                     "not finished after 3 seconds; ended it"});
  EXPECT_LT(std::chrono::steady_clock::now() - wall_start, std::chrono::seconds(8));
}

TEST_F(ShellScenarioTest, BreakOnTheMenuTableAndLoanEntry) {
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
  const std::string table_row = Cols(23, 1, 80);
  vt_.Type("x").Type("1");
  TypeLoan(vt_);
  vt_.Type("{F2}").Type("{Break}").Type("n");
  RunShell();
  EXPECT_TRUE(ScreenShows(console_.screen(), "Press ENTER to continue"))
      << console_.screen().Text();
  EXPECT_EQ(Cols(23, 1, 80), table_row);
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
  vt_.Type("{F2}").Type("1").Type("{Break}").Type("y");
  RunShell();
  EXPECT_TRUE(ScreenShows(console_.screen(), "ACCELERATED LOAN COMPARISON TABLE"))
      << console_.screen().Text();
  EXPECT_EQ(Cols(9, 28, 39), "  100,000.00");
}

TEST_F(ShellScenarioTest, ResetOnTheLoanEntryScreenStartsItFromItsDefinition) {
  vt_.Type("x").Type("1");
  TypeLoan(vt_);
  // Kept by the menu; then the amount is changed and the reset drops the change.
  vt_.Type("{Esc}").Type("y").Type("1").Type("{Enter}").Type("5{Enter}").Type("{Reset}").Type("y");
  RunShell();
  EXPECT_EQ(Cols(9, 28, 39), "  100,000.00") << console_.screen().Text();
  EXPECT_EQ(ctx_->form_state.currentField, 1);

  vt_.Type("x").Type("{Reset}").Type("n").Type("{Esc}");
  EXPECT_EQ(RunShell(), 0);
  vt_.Type("x").Type("{Reset}").Type("y").Type("{Esc}");
  EXPECT_EQ(RunShell(), 0);
}

TEST_F(ShellScenarioTest, TrapsOnTheWelcomeScreenLeadToTheMenu) {
  for (const char* trap : {"{Break}", "{Reset}"}) {
    vt_.Type(trap).Type("y");
    RunShell();
    EXPECT_TRUE(ScreenShows(console_.screen(), "SELECT 1 - 4 ==>")) << trap << "\n"
                                                                    << console_.screen().Text();
  }
}

// A terminal without colours, and one with NO_COLOR set, give the monochrome look.
TEST(ShellDisplayTest, MonochromeTerminalAndNoColor) {
  struct Case {
    DisplayInfo display;
    int adapter;
    int filter;
  } cases[] = {{{0, false, true, false}, 1, 3},
               {{16, true, true, false}, 7, 3},
               {{16, false, true, false}, 7, 0}};
  for (const auto& c : cases) {
    FakeClock clock;
    VirtualTerminal vt(clock, c.display);
    Console console(vt, clock);
    MemoryFileStore files;
    RecordingPrinter printer;
    Shell shell({console, files, printer, "", {}});
    vt.Type("x");
    EXPECT_THROW(shell.Run(), ScriptExhausted);
    const ShellState& state = shell.Context().state;
    EXPECT_EQ(state.scheme.adapter, c.adapter);
    EXPECT_EQ(state.image_filter, c.filter);
    EXPECT_EQ(state.color_flag, c.filter == 0);
    EXPECT_EQ(console.screen().Foreground(), c.filter == 0 ? 15 : 2);
  }
}

}  // namespace
}  // namespace morvale

namespace morvale {
namespace {

// Wherever the program waits for the key that answers a prompt, the cursor shows after
// the prompt, whatever the user did just before (a field changed and left with F2 or
// Esc hides it while the field is redrawn).
TEST_F(ShellScenarioTest, TheCursorShowsAfterEveryPromptThatWaits) {
  const std::vector<std::string> typed = {"x", "1", "{Enter}", "100000{Enter}", "10.5"};
  const std::vector<std::string> loan = Join(Join({"x", "1", "{Enter}"}, LoanKeys(false)), {"100"});
  const struct {
    const char* name;
    std::vector<std::string> keys;
    int row, col;
  } cases[] = {
      {"table prompt, F2 from a changed field", Join(loan, {"{F2}"}), 25, 70},
      {"table prompt, Enter first", Join(loan, {"{Enter}", "{F2}"}), 25, 70},
      {"amortization table prompt, F2 from a changed field",
       Join(Join({"x", "2", "{Enter}"}, LoanKeys(false)), {"100", "{F2}"}), 25, 70},
      {"return to menu, Esc from a changed field", Join(typed, {"{Esc}"}), 23, 41},
      {"return to menu, Enter first", Join(typed, {"{Enter}", "{Esc}"}), 23, 41},
      {"description page 1", {"x", "4"}, 23, 28},
      {"description page 2", {"x", "4", "a"}, 15, 1},
      {"extra payment confirmation", Join(ToEmptyExtraPayment(), {"{F5}"}), 24, 68},
      {"extra payment help", Join(ToEmptyExtraPayment(), {"{F7}"}), 25, 39},
  };
  for (const auto& c : cases) {
    for (const std::string& keys : c.keys) vt_.Type(keys);
    vt_.Type("{Wait:10}");
    RunShell();
    const CursorState& cursor = vt_.Shown().Cursor();
    EXPECT_TRUE(cursor.visible) << c.name << "\n" << Text();
    EXPECT_EQ(cursor.row, c.row) << c.name;
    EXPECT_EQ(cursor.col, c.col) << c.name;
  }
}

}  // namespace
}  // namespace morvale
