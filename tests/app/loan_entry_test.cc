#include "app/loan_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell.h"
#include "app/shell_fixture.h"
#include "console/files.h"

// The loan entry screen's loan number: however the cursor leaves it, or a key acts on
// it, the loan's file is the one of the number on the screen.
namespace morvale {
namespace {

class LoanEntryWithMouseTest : public ShellTest {
 protected:
  // A terminal that reports the mouse, for the clicks that leave the loan number.
  LoanEntryWithMouseTest() : ShellTest(DisplayInfo{.mouse = true}) {}

  std::vector<std::string> Periods() const {
    std::vector<std::string> out;
    for (const ExtraPaymentPeriod& p : ctx_->loan_schedule.periods().Periods())
      out.push_back(p.dates + " " + p.amount);
    return out;
  }
};

constexpr const char* kLoan07 =
    "\"  100,000.00\",\"10.500\",\"30\",\"199201\",\"HOME\",\"1\",\"   \"\r\n"
    "\"199202199212\",\"    25.00\"\r\n";
constexpr const char* kLoan08 =
    "\"   50,000.00\",\" 8.000\",\"15\",\"199501\",\"BOAT\",\"1\",\"   \"\r\n"
    "\"199503199512\",\"    40.00\"\r\n";
// Loan 08 as F3 on the extra payment screen writes it back.
constexpr const char* kLoan08Saved =
    "\"   50,000.00\",\" 8.000\",\"15\",\"199501\",\"BOAT                \",\"1\",\"   \"\r\n"
    "\"199503199512\",\"    40.00\"\r\n";

// The ways of leaving the loan number after "8" was typed over the 7 read before, and
// of pressing F4 there: each must bring loan 8's file, not keep loan 7's.
struct Leaving {
  const char* name;
  std::vector<std::string> keys;  // after the "8"
  int click_row = 0;              // then a click there (0: none)
  int click_col = 0;
  std::vector<std::string> after_click = {};
};

const std::vector<Leaving>& Leavings() {
  static const std::vector<Leaving> cases = {
      {"Enter", {"{Enter}", "{F4}"}},
      {"Tab", {"{Tab}", "{F4}"}},
      {"F4 in the field", {"{F4}"}},
      {"Down", {"{Down}", "{F4}"}},
      {"Up", {"{Up}", "{F4}"}},
      {"ShiftTab", {"{ShiftTab}", "{F4}"}},
      {"CtrlEnd", {"{CtrlEnd}", "{F4}"}},
      {"F3 then F4", {"{F3}", "{F4}"}},
      {"F1 then F4", {"{F1}", "{F4}"}},
      {"click on the amount", {}, 9, 30, {"{F4}"}},
      {"click on the on-screen F4 key", {}, 20, 44},
  };
  return cases;
}

void TypeSwitch(VirtualTerminal& vt, const Leaving& c) {
  vt.Type("x").Type("1").Type("7{Enter}").Type("{ShiftTab}").Type("8");
  for (const std::string& key : c.keys) vt.Type(key);
  if (c.click_row != 0) vt.Click(c.click_row, c.click_col);
  for (const std::string& key : c.after_click) vt.Type(key);
  vt.Type("{Wait:10}");
}

TEST_F(LoanEntryWithMouseTest, LeavingTheLoanNumberAnyWayReadsTheFileOfTheNewNumber) {
  for (const Leaving& c : Leavings()) {
    files_.files().clear();
    files_.files()["LOAN07.DAT"] = kLoan07;
    files_.files()["LOAN08.DAT"] = kLoan08;
    TypeSwitch(vt_, c);
    RunShell();
    EXPECT_TRUE(Shows("EXTRA PAYMENT ENTRY")) << c.name << "\n" << Text();
    EXPECT_EQ(Periods(), std::vector<std::string>{"199503199512     40.00"}) << c.name;
    EXPECT_EQ(ctx_->loan_schedule.file_name(), "LOAN08.DAT") << c.name;
    // The loan line comes from 08's terms, read into the loan entry fields first.
    EXPECT_EQ(ctx_->state.messages.Text(10).substr(0, 16), "AMT=   50,000.00") << c.name;

    // F3 saves into loan 8's file; loan 7's is left as it was.
    files_.files().clear();
    files_.files()["LOAN07.DAT"] = kLoan07;
    files_.files()["LOAN08.DAT"] = kLoan08;
    TypeSwitch(vt_, c);
    vt_.Type("{F3}").Type("{Wait:10}");
    RunShell();
    EXPECT_EQ(files_.files()["LOAN07.DAT"], kLoan07) << c.name;
    EXPECT_EQ(files_.files()["LOAN08.DAT"], kLoan08Saved) << c.name;
    EXPECT_TRUE(Shows("ACCELERATED LOAN COMPARISON TABLE")) << c.name << "\n" << Text();
    EXPECT_EQ(Cols(7, 52, 55), "BOAT") << c.name;
  }
}

// A number without a file: the periods of the loan before are not offered under it,
// and the save makes the new loan's file.
TEST_F(LoanEntryWithMouseTest, ANewNumberWithoutAFileStartsAnEmptyList) {
  files_.files()["LOAN07.DAT"] = kLoan07;
  Route({"x", "1", "7{Enter}", "{ShiftTab}", "9", "{F4}", "{Wait:10}"});
  RunShell();
  EXPECT_TRUE(Shows("EXTRA PAYMENT ENTRY")) << Text();
  EXPECT_TRUE(Periods().empty());
  EXPECT_EQ(ctx_->loan_schedule.file_name(), "LOAN09.DAT");

  files_.files().clear();
  files_.files()["LOAN07.DAT"] = kLoan07;
  Route({"x", "1", "7{Enter}", "{ShiftTab}", "9", "{F4}", "0392", "0692", "30{Enter}", "{F3}",
         "{Wait:10}"});
  RunShell();
  EXPECT_EQ(files_.files()["LOAN07.DAT"], kLoan07);
  EXPECT_EQ(
      files_.files()["LOAN09.DAT"],
      "\"  100,000.00\",\"10.500\",\"30\",\"199201\",\"HOME                \",\"1\",\"   \"\r\n"
      "\"199203199206\",\"    30.00\"\r\n");
}

// F2 and F3 with the cursor still on a changed number act on that loan's terms.
TEST_F(LoanEntryWithMouseTest, F3AndF2OnAChangedNumberUseTheNewLoansTerms) {
  files_.files()["LOAN07.DAT"] = kLoan07;
  files_.files()["LOAN08.DAT"] = kLoan08;
  Route({"x", "1", "7{Enter}", "{ShiftTab}", "8", "{F3}", "{Wait:10}"});
  RunShell();
  EXPECT_EQ(Cols(7, 52, 55), "BOAT") << Text();
  EXPECT_EQ(Cols(9, 28, 39), "   50,000.00");
  EXPECT_EQ(Cols(11, 66, 75), "    477.83");

  // F2 checks the loan read, which has no extra amount yet.
  Route({"x", "1", "7{Enter}", "{ShiftTab}", "8", "{F2}", "{Wait:10}"});
  RunShell();
  EXPECT_TRUE(Shows("AMOUNT EXTRA PER MONTH MUST BE ENTERED")) << Text();
  EXPECT_EQ(Cols(11, 66, 75), "    477.83");
}

// Back to a number read before, or to no number: the list follows the screen again.
TEST_F(LoanEntryWithMouseTest, TheNumberChangedBackOrBlanked) {
  files_.files()["LOAN07.DAT"] = kLoan07;
  files_.files()["LOAN08.DAT"] = kLoan08;
  // 7, then 8 left by Down, then 7 again pressed F4 on.
  Route({"x", "1", "7{Enter}", "{ShiftTab}", "8", "{Down}", "{Up}", "7", "{F4}", "{F3}",
         "{Wait:10}"});
  RunShell();
  EXPECT_EQ(files_.files()["LOAN08.DAT"], kLoan08) << Text();
  EXPECT_EQ(
      files_.files()["LOAN07.DAT"],
      "\"  100,000.00\",\"10.500\",\"30\",\"199201\",\"HOME                \",\"1\",\"   \"\r\n"
      "\"199202199212\",\"    25.00\"\r\n");
  EXPECT_EQ(Cols(7, 52, 55), "HOME") << Text();

  // Typed over and back before leaving: the periods in memory stay (nothing re-read).
  files_.files()["LOAN07.DAT"] = kLoan07;
  Route({"x", "1", "7{Enter}", "{F4}", "0392", "0692", "30{Enter}", "{F6}", "{Esc}", "y", "1", "8",
         "{Left}", "7", "{F4}", "{Wait:10}"});
  RunShell();
  EXPECT_TRUE(Shows("EXTRA PAYMENT ENTRY")) << Text();
  EXPECT_EQ(Periods(), std::vector<std::string>{"199203199206     30.00"});

  // Blanked: F4 asks for the number and no file is touched; typed again, its file.
  files_.files()["LOAN07.DAT"] = kLoan07;
  files_.files()["LOAN08.DAT"] = kLoan08;
  Route({"x", "1", "7{Enter}", "{ShiftTab}", " ", "{F4}", "{Wait:10}"});
  RunShell();
  EXPECT_TRUE(Shows("LOAN NUMBER MUST BE ENTERED")) << Text();
  EXPECT_EQ(ctx_->form_state.currentField, 1);
  Route({"x", "1", "7{Enter}", "{ShiftTab}", " ", "{Down}", "{Up}", "8", "{F4}", "{F3}",
         "{Wait:10}"});
  RunShell();
  EXPECT_EQ(files_.files()["LOAN07.DAT"], kLoan07);
  EXPECT_EQ(files_.files()["LOAN08.DAT"], kLoan08Saved);
}

// The number on the screen can differ from the loan in memory without being typed:
// the reset trap starts the form again from the texts kept before, and a read that
// failed leaves the list empty. F4 in the loan number then reads the file first.
TEST_F(LoanEntryWithMouseTest, F4ReadsTheFileWhenTheListIsNotTheLoanOnTheScreen) {
  files_.files()["LOAN07.DAT"] = kLoan07;
  files_.files()["LOAN08.DAT"] = kLoan08;
  // Loan 7 kept by the menu; 8 read; the reset brings 7 back on the screen.
  Route({"x", "1", "7{Enter}", "{Esc}", "y", "1", "8{Enter}", "{Reset}", "y", "{F4}", "{Wait:10}"});
  RunShell();
  EXPECT_EQ(Periods(), std::vector<std::string>{"199202199212     25.00"}) << Text();
  EXPECT_EQ(ctx_->loan_schedule.file_name(), "LOAN07.DAT");
  Route({"x", "1", "7{Enter}", "{Esc}", "y", "1", "8{Enter}", "{Reset}", "y", "{F4}", "{F3}",
         "{Wait:10}"});
  RunShell();
  EXPECT_EQ(files_.files()["LOAN08.DAT"], kLoan08) << Text();
  EXPECT_EQ(Cols(7, 24, 25), " 7");

  // A read that failed, given up: back on the loan number, F4 reads it again rather
  // than open an empty list that F3 would write over the file.
  files_.files()["LOAN07.DAT"] = kLoan07;
  files_.FailNext(kDeviceIoError, 1);
  Route({"x", "1", "7{Enter}", "x", "{F4}", "{Wait:10}"});
  RunShell();
  EXPECT_TRUE(Shows("EXTRA PAYMENT ENTRY")) << Text();
  EXPECT_EQ(Periods(), std::vector<std::string>{"199202199212     25.00"});

  // The same loan read whole is not read again: its terms changed on the screen stay.
  files_.files()["LOAN07.DAT"] =
      "\"  100,000.00\",\"10.500\",\"30\",\"199201\",\"HOME\",\"1\",\"   \"\r\n";
  Route({"x", "1", "7{Enter}", "{Enter}", "90000{Enter}", "{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}",
         "100{Enter}", "{F2}", "1", "{F3}", "{Wait:10}"});
  RunShell();
  EXPECT_EQ(ctx_->form_state.currentField, 1) << Text();
  EXPECT_EQ(Cols(9, 28, 39), "   90,000.00") << Text();
  EXPECT_EQ(Cols(11, 66, 75), "    823.27");
}

// What the screen says about the loan's file names the new number's file.
TEST_F(LoanEntryWithMouseTest, MessagesNameTheFileOfTheNumberOnTheScreen) {
  files_.files()["LOAN07.DAT"] = kLoan07;
  files_.files()["LOAN08.DAT"] = std::string(kLoan08) + "\"199601199613\",\"1.00\"\r\n";
  Route({"x", "1", "7{Enter}", "{ShiftTab}", "8", "{F4}", "{Wait:10}"});
  RunShell();
  EXPECT_EQ(Cols(24, 5, 43), "1 LINE OF LOAN08.DAT COULD NOT BE READ ") << Text();

  // A save refused by the system names LOAN08.DAT.
  class Unwritable : public MemoryFileStore {
   public:
    ErrorCode Write(std::string_view name, std::string_view bytes) override {
      if (name == "LOAN08.DAT") {
        failure_reason_ = "Permission denied";
        return kPermissionDenied;
      }
      return MemoryFileStore::Write(name, bytes);
    }
  } store;
  store.files()["LOAN07.DAT"] = kLoan07;
  store.files()["LOAN08.DAT"] = kLoan08;
  Route({"x", "1", "7{Enter}", "{ShiftTab}", "8", "{F4}", "{F3}", "{Wait:10}"});
  Shell shell(ShellWorld{console_, store, printer_, "", {}});
  EXPECT_THROW(shell.Run(), ScriptExhausted);
  EXPECT_TRUE(Shows("LOAN08.DAT: Permission denied")) << Text();
  EXPECT_EQ(store.files()["LOAN07.DAT"], kLoan07);
}

}  // namespace
}  // namespace morvale

// The loan entry screen filled from a loan's file: the figures the keys compute must
// come from the values on the screen, also when the cursor has not visited them.

namespace morvale {
namespace {

// The whole program run on the loan entry screen.
using LoanEntryScreenTest = ShellTest;

constexpr const char* kLoan07ExtrasAllYear =
    "\"  100,000.00\",\"10.500\",\"30\",\"199201\",\"HOME\",\"1\",\"   \"\r\n"
    "\"199201199212\",\"    25.00\"\r\n";

TEST_F(LoanEntryScreenTest, PaymentOfALoanReadFromItsFile) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;  // after the loan number
    int row, col;                   // where the monthly payment stands
  } cases[] = {
      {"F3", {"{F3}"}, 11, 66},
      {"F4 then F2", {"{F4}", "{F2}"}, 3, 21},
      // the cursor only passes over the amount on its way to the extra
      {"F2 with an extra",
       {"{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}", "100{Enter}", "{F2}"},
       3,
       21},
  };
  for (const Case& c : cases) {
    files_.files()["LOAN07.DAT"] = kLoan07ExtrasAllYear;
    Route(Join({"x", "1", "7{Enter}"}, c.keys));
    vt_.Type("{Wait:10}");
    RunShell();
    EXPECT_EQ(Cols(c.row, c.col, c.col + 9), "    914.74") << c.name << "\n" << Text();
    if (c.row == 3) {
      EXPECT_EQ(Cols(7, 1, 5), " 1/92") << c.name;
    }
  }
}

// A second loan read over the first: its own amount counts, not the one typed before.
TEST_F(LoanEntryScreenTest, PaymentAfterAnotherLoanWasTyped) {
  files_.files()["LOAN07.DAT"] = kLoan07ExtrasAllYear;
  Route({"x", "1", "{Enter}", "50000{Enter}", "{Esc}", "y", "1", "7{Enter}", "{F3}"});
  vt_.Type("{Wait:10}");
  RunShell();
  EXPECT_EQ(Cols(9, 28, 39), "  100,000.00") << Text();
  EXPECT_EQ(Cols(11, 66, 75), "    914.74") << Text();
}

}  // namespace
}  // namespace morvale

namespace morvale {
namespace {

// After the reset trap the screen starts from its definition: what was typed before
// and is no longer on the screen must not reach the table.
TEST_F(LoanEntryScreenTest, ValuesDroppedByTheResetDoNotReachTheTable) {
  const std::vector<std::string> typed = {
      "{Enter}", "100000{Enter}", "10.5{Enter}", "30", "{Enter}", "1", "{Enter}", "01", "92", "Y",
      "N",       "100{Enter}"};
  std::vector<std::string> without_extra(typed.begin(), typed.end() - 3);
  // Reset, then the same loan without printing and without an extra: message 4.
  Route(Join(Join(Join({"x", "1"}, typed), {"{Reset}", "y"}), Join(without_extra, {"N"})));
  vt_.Type("{F2}").Type("{Wait:10}");
  RunShell();
  EXPECT_TRUE(Shows("AMOUNT EXTRA PER MONTH MUST BE ENTERED")) << Text();
  EXPECT_TRUE(printer_.Lines().empty() || printer_.Lines() == std::vector<std::string>{""});

  // F2 before the cursor reaches the extra amount: the empty field, not the 100.00
  // typed before the reset.
  Route(Join(Join(Join({"x", "1"}, typed), {"{Reset}", "y"}), without_extra));
  vt_.Type("{F2}").Type("{Wait:10}");
  RunShell();
  EXPECT_TRUE(Shows("AMOUNT EXTRA PER MONTH MUST BE ENTERED")) << Text();
}

TEST_F(LoanEntryScreenTest, MonthlyPaymentOnF3) {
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

TEST_F(LoanEntryScreenTest, PaymentBeforeAnyAmountIsZero) {
  vt_.Type("x").Type("1").Type("{F3}");
  RunShell();
  EXPECT_EQ(Cols(11, 66, 75), "      0.00");
}

TEST_F(LoanEntryScreenTest, YearsWithTwelveMonthsIsRefusedAndThePaymentStays) {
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

TEST_F(LoanEntryScreenTest, TheSevenChecksOfF2InTheirOrder) {
  struct Case {
    int typed;  // how many groups of kLoanKeysFromNumber are typed before F2
    std::string message;
  } cases[] = {
      {1, "MORTGAGE AMOUNT MUST BE ENTERED"},    {3, "YEARS OR MONTHS MUST BE ENTERED"},
      {5, "DISPLAY BY MUST BE MUST BE ENTERED"}, {7, "START MONTH MUST BE ENTERED"},
      {8, "START YEAR MUST BE ENTERED"},         {10, "AMOUNT EXTRA PER MONTH MUST BE ENTERED"},
  };
  for (const auto& c : cases) {
    vt_.Type("x").Type("1");
    for (int i = 0; i < c.typed; ++i) vt_.Type(kLoanKeysFromNumber[static_cast<size_t>(i)]);
    vt_.Type("{F2}");
    RunShell();
    EXPECT_TRUE(ScreenShows(console_.screen(), c.message)) << c.typed << "\n"
                                                           << console_.screen().Text();
  }
}

TEST_F(LoanEntryScreenTest, RateMissingWhenTheCursorReachesTheYears) {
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

TEST_F(LoanEntryScreenTest, AmountMissingWhenTheCursorReachesTheRate) {
  vt_.Type("x").Type("1").Type("{Enter}").Type("{Tab}");
  RunShell();
  EXPECT_TRUE(ScreenShows(console_.screen(), "MORTGAGE AMOUNT MUST BE ENTERED"));
  EXPECT_EQ(ctx_->form_state.currentField, 3);
}

TEST_F(LoanEntryScreenTest, ByPaymentNumberNeedsNoStartDates) {
  vt_.Type("x").Type("2");
  for (int i = 0; i < 5; ++i) vt_.Type(kLoanKeysFromNumber[static_cast<size_t>(i)]);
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

TEST_F(LoanEntryScreenTest, PlainTableScreenHidesTheExtraPaymentParts) {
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
TEST_F(LoanEntryScreenTest, PlainTableScreenHidesAnExtraTypedElsewhere) {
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

TEST_F(LoanEntryScreenTest, PlainTableNeedsNoExtraAndF4AsksForTheLoanNumber) {
  vt_.Type("x").Type("3");
  for (int i = 1; i < 9; ++i) vt_.Type(kLoanKeysFromNumber[static_cast<size_t>(i)]);
  vt_.Type("{F4}");
  RunShell();
  EXPECT_TRUE(ScreenShows(console_.screen(), "LOAN NUMBER MUST BE ENTERED"))
      << console_.screen().Text();

  vt_.Type("x").Type("3");
  for (int i = 1; i < 9; ++i) vt_.Type(kLoanKeysFromNumber[static_cast<size_t>(i)]);
  vt_.Type("{F2}");
  RunShell();
  EXPECT_TRUE(ScreenShows(console_.screen(), "Press ENTER to continue"))
      << console_.screen().Text();
}

TEST_F(LoanEntryScreenTest, MessageStaysUntilEnterAndF2MeanwhileOnlyRewritesThePayment) {
  vt_.Type("x").Type("1");
  for (int i = 0; i < 10; ++i) vt_.Type(kLoanKeysFromNumber[static_cast<size_t>(i)]);
  vt_.Type("{F2}").Type("{F2}");
  RunShell();
  EXPECT_EQ(ctx_->state.message_number, 4);
  EXPECT_EQ(Cols(11, 66, 75), "    914.74");
  EXPECT_FALSE(ScreenShows(console_.screen(), "Press ENTER to continue"));

  vt_.Type("x").Type("1");
  for (int i = 0; i < 10; ++i) vt_.Type(kLoanKeysFromNumber[static_cast<size_t>(i)]);
  vt_.Type("{F2}").Type("{Enter}");
  RunShell();
  EXPECT_EQ(ctx_->state.message_number, 0);
  EXPECT_FALSE(ctx_->state.message_shown);
}

// The plain-table screen hides and skips the print options, so a choice made on another
// loan entry screen must neither show through there nor print the plain table.
TEST_F(LoanEntryScreenTest, PlainTableScreenNeitherShowsNorUsesEarlierPrintChoices) {
  vt_.Type("x").Type("1");
  for (int i = 0; i < 9; ++i) vt_.Type(kLoanKeysFromNumber[static_cast<size_t>(i)]);
  vt_.Type("Y").Type("Y").Type("100{Enter}");
  vt_.Type("{Esc}").Type("y").Type("3");
  RunShell();
  EXPECT_TRUE(ScreenShows(console_.screen(), "AMORTIZATION TABLE")) << console_.screen().Text();
  EXPECT_EQ(Cols(16, 12, 71), std::string(60, ' ')) << console_.screen().Text();

  vt_.Type("x").Type("1");
  for (int i = 0; i < 9; ++i) vt_.Type(kLoanKeysFromNumber[static_cast<size_t>(i)]);
  vt_.Type("Y").Type("Y").Type("100{Enter}");
  vt_.Type("{Esc}").Type("y").Type("3").Type("{F2}");
  RunShell();
  EXPECT_EQ(Row(1).substr(25, 26), "Loan Amortization Schedule") << console_.screen().Text();
  EXPECT_TRUE(ScreenShows(console_.screen(), "Press ENTER to continue"))
      << console_.screen().Text();
  EXPECT_EQ(printer_.Lines(), std::vector<std::string>{""});  // nothing was sent
}

TEST_F(LoanEntryScreenTest, SingleSheetIsEnteredOnlyWhenPrinting) {
  for (const char* answer : {"N", "Y"}) {
    vt_.Type("x").Type("1");
    for (int i = 0; i < 9; ++i) vt_.Type(kLoanKeysFromNumber[static_cast<size_t>(i)]);
    vt_.Type(answer).Type("{Wait:10}");
    RunShell();
    const bool printing = std::string(answer) == "Y";
    EXPECT_EQ(ctx_->terms.print, printing ? 1 : 0) << answer;
    EXPECT_EQ(ctx_->form_state.enteredField, printing ? 11 : 12) << answer;
  }
}

TEST_F(LoanEntryScreenTest, LoanNumberLoadsItsFileWhenTheCursorReachesTheDescription) {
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
TEST_F(LoanEntryScreenTest, ALoanReadFromItsFileSetsBothTermFields) {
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
TEST_F(LoanEntryScreenTest, ADamagedLoanLineShowsTheEndOfFilePromptAndLeavesTheFieldsBlank) {
  files_.files()["LOAN51.DAT"] =
      "\"   50,000.00\",\" 8.000\",\"15\",\"199501\",\"BOAT\",\"2\",\"   \"\r\n";
  const std::string damaged[] = {
      "\"  100,000.00\",\"10.500\"\r\n",                                           // truncated
      "\"  100,000.00\",\"10.500\",\"30\",\"199306\",\"HOUSE\",\"1\",\"   \r\n",   // open quote
      "\"99999999999\",\"10.500\",\"30\",\"199306\",\"HOUSE\",\"1\",\"   \"\r\n",  // huge
      "\"  100,000.00\",\"1000\",\"30\",\"199306\",\"HOUSE\",\"1\",\"   \"\r\n",
      "\"  100,000.00\",\"10.500\",\"30\",\"210006\",\"HOUSE\",\"1\",\"   \"\r\n",  // 2100: 00
      "\"  100,000.00\",\"10.500\",\"30\",\"196406\",\"HOUSE\",\"1\",\"   \"\r\n",  // 1964: 64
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

TEST_F(LoanEntryScreenTest, F4ChecksTheLoanNumberAndTheEntriesThenOpensTheExtraPaymentScreen) {
  vt_.Type("x").Type("1");
  TypeLoan(vt_);
  vt_.Type("{F4}");
  RunShell();
  EXPECT_TRUE(ScreenShows(console_.screen(), "LOAN NUMBER MUST BE ENTERED"))
      << console_.screen().Text();
  EXPECT_EQ(ctx_->form_state.currentField, 1);

  // Loan 5 without a start month: message 14, and F2 afterwards lists the table.
  vt_.Type("x").Type("1").Type("5{Enter}").Type("{Enter}");
  for (int i = 1; i < 7; ++i) vt_.Type(kLoanKeysFromNumber[static_cast<size_t>(i)]);
  vt_.Type("{Tab}").Type("92").Type("N").Type("100{Enter}").Type("{F4}");
  RunShell();
  EXPECT_TRUE(ScreenShows(console_.screen(), "START MONTH MUST BE ENTERED"))
      << console_.screen().Text();
  EXPECT_EQ(ctx_->state.form_index, 1);

  bool opened = false;
  vt_.Type("x").Type("1").Type("5{Enter}").Type("{Enter}");
  for (int i = 1; i < 11; ++i) vt_.Type(kLoanKeysFromNumber[static_cast<size_t>(i)]);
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

TEST_F(LoanEntryScreenTest, LoanFileErrorsGoBackToTheLoanEntryScreen) {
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

TEST_F(LoanEntryScreenTest, EscAnsweredNoGoesOnInTheSameField) {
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

TEST_F(LoanEntryScreenTest, ResetOnTheLoanEntryScreenStartsItFromItsDefinition) {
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

}  // namespace
}  // namespace morvale

namespace morvale {
namespace {

class HelpKeyClickTest : public ShellTest {
 protected:
  HelpKeyClickTest() : ShellTest(DisplayInfo{.mouse = true}) {}
};

// A click on the on-screen "F1 Help" key does what the F1 key does: the help of the
// field the cursor is in, with the cursor left there.
TEST_F(HelpKeyClickTest, ClickingTheHelpKeyExplainsTheFieldTheCursorIsIn) {
  constexpr int kHelpKeyRow = 24, kHelpKeyCol = 71;
  const struct {
    const char* field;
    std::vector<std::string> route;
    const char* help;
  } cases[] = {
      {"loan number", {"x", "1"}, nullptr},
      {"interest rate", kToLoanEntry, "Enter the interest rate of your loan."},
      {"years", Join(kToLoanEntry, {"10.5{Enter}"}), nullptr},
  };
  for (const auto& c : cases) {
    Reach(Join(c.route, {"{F1}"}));
    const std::string by_key = Text();
    const CursorState cursor_by_key = console_.screen().Cursor();
    if (c.help != nullptr) {
      EXPECT_TRUE(Shows(c.help)) << c.field << "\n" << by_key;
    }

    Route(c.route);
    vt_.Click(kHelpKeyRow, kHelpKeyCol);
    vt_.Type("{Wait:10}");
    EXPECT_EQ(RunShell(), -1);
    EXPECT_EQ(Text(), by_key) << c.field;
    EXPECT_EQ(console_.screen().Cursor().row, cursor_by_key.row) << c.field;
    EXPECT_EQ(console_.screen().Cursor().col, cursor_by_key.col) << c.field;
  }
}

}  // namespace
}  // namespace morvale
