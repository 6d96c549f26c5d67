// The loan entry screen's loan number: however the cursor leaves it, or a key acts on
// it, the loan's file is the one of the number on the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell.h"
#include "console/files.h"
#include "shell_fixture.h"

namespace morvale {
namespace {

class LoanEntryTest : public ShellTest {
 protected:
  // A mouse, for the clicks that leave the loan number.
  LoanEntryTest() : ShellTest(DisplayInfo{.mouse = true}) {}

  void Route(const std::vector<std::string>& steps) {
    for (const std::string& step : steps) vt_.Type(step);
  }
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

TEST_F(LoanEntryTest, LeavingTheLoanNumberAnyWayReadsTheFileOfTheNewNumber) {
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
TEST_F(LoanEntryTest, ANewNumberWithoutAFileStartsAnEmptyList) {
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
TEST_F(LoanEntryTest, F3AndF2OnAChangedNumberUseTheNewLoansTerms) {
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
TEST_F(LoanEntryTest, TheNumberChangedBackOrBlanked) {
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
TEST_F(LoanEntryTest, F4ReadsTheFileWhenTheListIsNotTheLoanOnTheScreen) {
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
TEST_F(LoanEntryTest, MessagesNameTheFileOfTheNumberOnTheScreen) {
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
