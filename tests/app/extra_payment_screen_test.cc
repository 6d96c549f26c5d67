// The extra payment screen driven through the whole program: the loan entry screen,
// F4, keys typed into the period rows, read off the virtual terminal.
#include "app/extra_payment_screen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/shell.h"
#include "app/shell_fixture.h"
#include "console/files.h"
#include "console/printer.h"
#include "support/virtual_terminal.h"

namespace morvale {
namespace {

constexpr const char* kHeader =
    "\"  100,000.00\",\"10.500\",\"30\",\"199201\",\"HOME\",\"1\",\"   \"\r\n";

class ExtraPaymentScreenTest : public ShellTest {
 protected:
  // Runs the program until the script runs out.
  void RunShell() { EXPECT_EQ(ShellTest::RunShell(), -1) << "the program ended"; }

  // Loan 5 of `amount` at 10.5% for 30 years from `start_month`/92, by month, then F4.
  void OpenScreen(std::string_view start_month = "01", std::string_view amount = "100000") {
    vt_.Type("x").Type("1").Type("5{Enter}").Type("{Enter}");
    vt_.Type(amount).Type("{Enter}").Type("10.5{Enter}").Type("30").Type("{Enter}");
    vt_.Type("1").Type("{Enter}").Type(start_month).Type("92").Type("N").Type("{F4}");
  }
  // The keys of OpenScreen from 01/92 as a route.
  std::vector<std::string> OpenRoute(const std::string& amount = "100000") {
    return {"x",           "1",  "5{Enter}", "{Enter}", amount + "{Enter}",
            "10.5{Enter}", "30", "{Enter}",  "1",       "{Enter}",
            "01",          "92", "N",        "{F4}"};
  }
  // Loan 5 read from its file (terms 01/92, 30 years), then F4.
  void OpenScreenFromFile() { vt_.Type("x").Type("1").Type("5{Enter}").Type("{F4}"); }

  // One period row from its first field on: "mmyy" from and to texts (empty: the
  // fields are passed over), the amount, then Enter to the next row.
  void TypeRow(std::string_view from, std::string_view to, std::string_view amount) {
    vt_.Type(from.empty() ? "{Tab}{Tab}" : from);
    vt_.Type(to.empty() ? "{Tab}{Tab}" : to);
    if (!amount.empty()) vt_.Type(amount);
    vt_.Type("{Enter}");
  }
  void BlankRow() { vt_.Type("{Tab}{Tab}{Tab}{Tab}{Enter}"); }

  std::string Screen() const { return Text(); }
  // Period row r (1-9) as shown: "mm/yy-mm/yy amount".
  std::string Shown(int r) const {
    const int row = 4 + 2 * r;
    return Cols(row, 10, 11) + "/" + Cols(row, 17, 18) + "-" + Cols(row, 27, 28) + "/" +
           Cols(row, 33, 34) + " " + Cols(row, 43, 51);
  }
  std::string SlotNumber(int r) const { return Cols(4 + 2 * r, 3, 7); }
  std::string ScreenNumber() const { return Cols(2, 54, 66); }
  // The list's periods as "dates amount".
  std::vector<std::string> Periods() const {
    std::vector<std::string> out;
    for (const ExtraPaymentPeriod& p : ctx_->loan_schedule.periods().Periods())
      out.push_back(p.dates + " " + p.amount);
    return out;
  }
};

constexpr std::string_view kBlankRow = "  /  -  /            ";

TEST_F(ExtraPaymentScreenTest, OpensOnPageOneWithSlotNumbers) {
  OpenScreen();
  RunShell();
  EXPECT_TRUE(Shows("EXTRA PAYMENT ENTRY")) << Screen();
  EXPECT_EQ(ScreenNumber(), "SCREEN NBR  1");
  for (int r = 1; r <= 9; ++r) {
    EXPECT_EQ(SlotNumber(r), " " + std::to_string(r) + "   ") << r;
    EXPECT_EQ(Shown(r), kBlankRow) << r;
  }
  EXPECT_EQ(ctx_->form_state.currentField, 1);
  EXPECT_EQ(ctx_->state.form_index, kExtraPaymentEntry);
}

// Row 2 of each case is refused on F10; row 1 is stored, the page stays, the cursor
// goes to row 2 and the box opens three rows below it (the message on row 13).
TEST_F(ExtraPaymentScreenTest, RowChecksTheLastFailingOneDecides) {
  struct Case {
    std::string_view start_month, loan_amount, from, to, amount, message;
  } cases[] = {
      {"01", "100000", "1092", "0393", "", "FROM OR TO DATE ENTERED WITHOUT AN AMOUNT"},
      // from-date above the to-date 0 fails too, but the amount check comes last
      {"01", "100000", "1092", "", "25", "AMOUNT EXTRA ENTERED WITHOUT A FROM DATE"},
      {"01", "100000", "0393", "1092", "25", "FROM DATE GREATER THAN TO DATE"},
      {"01", "90000", "1092", "0393", "95000", "AMOUNT EXTRA GREATER THAN PRINCIPAL"},
      // 360 months from 11/92: the end date is the month after the last payment
      {"11", "100000", "1092", "0393", "25",
       "FROM/DATE NOT WITHIN START DATE 11/92 AND END DATE 11/22 \xE2\x94\x82"},
  };
  for (const Case& c : cases) {
    OpenScreen(c.start_month, c.loan_amount);
    TypeRow("1192", "1292", "25");
    TypeRow(c.from, c.to, c.amount);
    vt_.Type("{F10}");
    RunShell();
    EXPECT_NE(Row(13).find(c.message), std::string::npos) << c.message << "\n" << Screen();
    EXPECT_EQ(ctx_->form_state.currentField, 6) << c.message;
    EXPECT_EQ(ScreenNumber(), "SCREEN NBR  1") << c.message;
    EXPECT_EQ(Periods(), std::vector<std::string>{"199211199212     25.00"}) << c.message;
  }
}

TEST_F(ExtraPaymentScreenTest, RowsBelowABlankRowCloseUpAndTheNextPageFollowsThem) {
  OpenScreen();
  TypeRow("0192", "0692", "25");
  BlankRow();
  TypeRow("0792", "1292", "50");
  TypeRow("", "0393", "");  // a to-date alone is a blank row
  vt_.Type("{F10}");
  RunShell();
  EXPECT_EQ(Periods(),
            (std::vector<std::string>{"199201199206     25.00", "199207199212     50.00"}));
  EXPECT_EQ(ctx_->loan_schedule.periods().end_index(), 3);
  EXPECT_EQ(ScreenNumber(), "SCREEN NBR  2");
  EXPECT_EQ(SlotNumber(1), " 3   ");
  EXPECT_EQ(SlotNumber(9), " 11  ");
  EXPECT_EQ(Shown(1), kBlankRow);

  OpenScreen();
  TypeRow("0192", "0692", "25");
  BlankRow();
  TypeRow("0792", "1292", "50");
  vt_.Type("{F10}").Type("{F9}");
  RunShell();
  EXPECT_EQ(ScreenNumber(), "SCREEN NBR  1");
  EXPECT_EQ(Shown(1), "01/92-06/92     25.00");
  EXPECT_EQ(Shown(2), "07/92-12/92     50.00");
  EXPECT_EQ(Shown(3), kBlankRow);
  EXPECT_EQ(SlotNumber(1), " 1   ");
}

TEST_F(ExtraPaymentScreenTest, PagingMessagesAtRow24) {
  // F10 on a page of blank rows after the end of the list.
  OpenScreen();
  vt_.Type("{F10}");
  RunShell();
  EXPECT_EQ(Cols(24, 5, 28), "NO VALUES ENTERED       ");
  EXPECT_EQ(ScreenNumber(), "SCREEN NBR  1");
  EXPECT_EQ(ctx_->form_state.currentField, 1);

  // F9 on page 1: the message and nothing else.
  OpenScreen();
  TypeRow("0192", "0692", "25");
  vt_.Type("{Wait:10}");
  RunShell();
  const std::string before = Screen();
  OpenScreen();
  TypeRow("0192", "0692", "25");
  vt_.Type("{F9}");
  RunShell();
  EXPECT_EQ(Cols(24, 5, 23), "ALREADY AT SCREEN 1");
  std::string expected = before;
  const std::string after = Screen();
  const size_t at = after.find("ALREADY AT SCREEN 1");
  ASSERT_NE(at, std::string::npos);
  expected.replace(at, 19, "ALREADY AT SCREEN 1");
  EXPECT_EQ(after, expected);
  EXPECT_TRUE(Periods().empty());  // F9 on page 1 stores nothing
}

// A file of one-month periods from 01/92 on, each 10.00.
std::string FileOfPeriods(int count) {
  std::string file = kHeader;
  for (int i = 0; i < count; ++i) {
    const int date = (1992 + i / 12) * 100 + i % 12 + 1;
    file += "\"" + std::to_string(date) + std::to_string(date) + "\",\"    10.00\"\r\n";
  }
  return file;
}

TEST_F(ExtraPaymentScreenTest, ThirtySixPagesAtMost) {
  files_.files()["LOAN05.DAT"] = FileOfPeriods(330);
  OpenScreenFromFile();
  for (int i = 0; i < 35; ++i) vt_.Type("{F10}");
  RunShell();
  EXPECT_EQ(ScreenNumber(), "SCREEN NBR 36") << Screen();
  EXPECT_EQ(SlotNumber(1), " 316 ");
  EXPECT_EQ(Shown(1), "04/18-04/18     10.00");  // slot 316: the 316th month from 01/92

  OpenScreenFromFile();
  for (int i = 0; i < 36; ++i) vt_.Type("{F10}");
  RunShell();
  EXPECT_EQ(Cols(24, 5, 28), "AT MAXIMUM SCREEN NUMBER");
  EXPECT_EQ(ScreenNumber(), "SCREEN NBR 36");
  EXPECT_EQ(SlotNumber(1), " 316 ");
  EXPECT_EQ(Periods().size(), 330u);
}

TEST_F(ExtraPaymentScreenTest, NoPageStartsAfterSlot351) {
  // 361 periods, the last two overlapping: the overlap shows slots 360 and 361 as
  // rows 1 and 2; F10 from there goes on at slot 351, not 362.
  std::string file = FileOfPeriods(360);
  file += "\"202112202201\",\"    10.00\"\r\n";
  files_.files()["LOAN05.DAT"] = file;
  OpenScreenFromFile();
  vt_.Type("{F2}");
  RunShell();
  EXPECT_EQ(SlotNumber(1), " 360 ") << Screen();
  EXPECT_EQ(Shown(1), "12/21-12/21     10.00");
  EXPECT_EQ(Shown(2), "12/21-01/22     10.00");

  OpenScreenFromFile();
  vt_.Type("{F2}").Type("{F10}");
  RunShell();
  EXPECT_EQ(ScreenNumber(), "SCREEN NBR  2");
  EXPECT_EQ(SlotNumber(1), " 351 ");
  EXPECT_EQ(SlotNumber(9), " 359 ");
  EXPECT_EQ(Shown(1), "03/21-03/21     10.00");  // slot 351
  EXPECT_EQ(Periods().size(), 361u);

  // F6 sorts and goes back to page 1; no digit of " 360 " is left beside slot 1.
  OpenScreenFromFile();
  vt_.Type("{F2}").Type("{F6}");
  RunShell();
  EXPECT_EQ(ScreenNumber(), "SCREEN NBR  1");
  EXPECT_EQ(SlotNumber(1), " 1   ");
  EXPECT_EQ(SlotNumber(9), " 9   ");
  EXPECT_EQ(Shown(1), "01/92-01/92     10.00");
}

TEST_F(ExtraPaymentScreenTest, OverlapAfterSortingShowsBothPeriodsCursorOnRow2) {
  files_.files()["LOAN05.DAT"] = kHeader;
  OpenScreen();
  TypeRow("0393", "0593", "30");
  TypeRow("0192", "0692", "20");
  TypeRow("1092", "0393", "25");
  vt_.Type("{F2}");
  RunShell();
  // Sorted: 01/92-06/92, 10/92-03/93, 03/93-05/93; slot 3 overlaps slot 2. The box
  // opens below row 9, the row rule of field 1 where the page puts the cursor first.
  EXPECT_EQ(ScreenNumber(), "SCREEN NBR  1");
  EXPECT_EQ(SlotNumber(1), " 2   ");
  EXPECT_EQ(Shown(1), "10/92-03/93     25.00");
  EXPECT_EQ(Shown(2), "03/93-05/93     30.00");
  EXPECT_NE(Row(11).find("FROM/TO DATE OVERLAPS PREVIOUS FROM/TO DATE"), std::string::npos)
      << Screen();
  EXPECT_EQ(ctx_->form_state.currentField, 6);
  EXPECT_EQ(files_.files()["LOAN05.DAT"], kHeader);  // nothing saved
  EXPECT_EQ(ctx_->state.form_index, kExtraPaymentEntry);

  // F3 on the same overlap: the cursor goes to the second field of row 1.
  OpenScreen();
  TypeRow("0393", "0593", "30");
  TypeRow("1092", "0393", "25");
  vt_.Type("{F3}");
  RunShell();
  EXPECT_EQ(Shown(1), "10/92-03/93     25.00");
  EXPECT_EQ(ctx_->form_state.currentField, 2);
  EXPECT_TRUE(Shows("FROM/TO DATE OVERLAPS PREVIOUS FROM/TO DATE"));
}

TEST_F(ExtraPaymentScreenTest, ConfirmationOfF5) {
  // "n": nothing is cleared and both prompt lines go.
  OpenScreen();
  TypeRow("0192", "0692", "25");
  vt_.Type("{F10}").Type("{F9}").Type("{F5}");
  RunShell();
  EXPECT_EQ(Cols(23, 5, 38), "Extra payment values will be lost ");
  EXPECT_EQ(Cols(24, 5, 67), "PRESS Y to CLEAR VALUES   or  Enter to continue entering values");

  OpenScreen();
  TypeRow("0192", "0692", "25");
  vt_.Type("{F10}").Type("{F9}").Type("{F5}").Type("n");
  RunShell();
  EXPECT_EQ(Cols(23, 5, 69), std::string(65, ' '));
  EXPECT_EQ(Cols(24, 5, 69), std::string(65, ' '));
  EXPECT_EQ(Shown(1), "01/92-06/92     25.00");
  EXPECT_EQ(Periods().size(), 1u);

  // "y" on page 2: the list is emptied, the page blanked, back to page 1; the file
  // stays.
  files_.files()["LOAN05.DAT"] = kHeader;
  OpenScreen();
  TypeRow("0192", "0692", "25");
  vt_.Type("{F10}");
  TypeRow("0792", "1292", "50");
  vt_.Type("{F5}").Type("y");
  RunShell();
  EXPECT_TRUE(Periods().empty());
  EXPECT_EQ(ScreenNumber(), "SCREEN NBR  1");
  EXPECT_EQ(SlotNumber(1), " 1   ");
  EXPECT_EQ(Shown(1), kBlankRow);
  EXPECT_EQ(Shown(2), kBlankRow);
  EXPECT_EQ(ctx_->form_state.currentField, 1);
  EXPECT_EQ(files_.files()["LOAN05.DAT"], kHeader);
}

TEST_F(ExtraPaymentScreenTest, F4ConfirmedDeletesTheFileAndReturnsToTheLoan) {
  files_.files()["LOAN05.DAT"] = std::string(kHeader) + "\"199201199206\",\"    25.00\"\r\n";
  OpenScreenFromFile();
  vt_.Type("{F4}").Type("Y");
  RunShell();
  EXPECT_EQ(files_.files().count("LOAN05.DAT"), 0u);
  EXPECT_TRUE(Periods().empty());
  EXPECT_TRUE(Shows("ACCELERATED LOAN COMPARISON TABLE")) << Screen();
  EXPECT_EQ(Cols(7, 24, 25), " 5");
  EXPECT_EQ(ctx_->state.form_index, kComparisonEntry);
}

// The cursor taken back to the loan number makes the file "not looked for"; F4 then
// deleted nothing. Confirmed, the loan's file goes whatever its state.
TEST_F(ExtraPaymentScreenTest, F4DeletesTheFileAlsoAfterGoingBackToTheLoanNumber) {
  const std::string file = std::string(kHeader) + "\"199201199206\",\"    25.00\"\r\n";
  files_.files()["LOAN08.DAT"] = file;
  vt_.Type("x").Type("1").Type("08").Type("{Enter}").Type("{ShiftTab}").Type("{ShiftTab}");
  vt_.Type("{F4}").Type("{F4}").Type("y");
  RunShell();
  EXPECT_EQ(files_.files().count("LOAN08.DAT"), 0u) << Screen();
  EXPECT_TRUE(Shows("ACCELERATED LOAN COMPARISON TABLE")) << Screen();

  // Typing 08 again brings no periods back.
  vt_.Type("x").Type("1").Type("08").Type("{Enter}").Type("{ShiftTab}").Type("{ShiftTab}");
  vt_.Type("{F4}").Type("{F4}").Type("y").Type("{ShiftTab}").Type("08").Type("{F4}");
  files_.files()["LOAN08.DAT"] = file;  // deleted by the keys above
  RunShell();
  EXPECT_TRUE(Shows("EXTRA PAYMENT ENTRY")) << Screen();
  EXPECT_TRUE(Periods().empty());
  EXPECT_EQ(files_.files().count("LOAN08.DAT"), 0u);

  // After a save that failed (the error screen, any key: back to the loan).
  files_.files()["LOAN08.DAT"] = file;
  files_.FailWrites(kPermissionDenied, 1);
  vt_.Type("x").Type("1").Type("08").Type("{F4}").Type("{F3}").Type("z");
  vt_.Type("{F4}").Type("{F4}").Type("y");
  RunShell();
  EXPECT_EQ(files_.files().count("LOAN08.DAT"), 0u) << Screen();
  EXPECT_TRUE(Shows("ACCELERATED LOAN COMPARISON TABLE")) << Screen();
}

// A store whose removals fail as a protected directory makes them fail.
class UndeletableStore : public MemoryFileStore {
 public:
  ErrorCode Remove(std::string_view) override {
    failure_reason_ = "Permission denied";
    return kPermissionDenied;
  }
};

TEST_F(ExtraPaymentScreenTest, AFailedDeleteIsReportedWithTheSystemsReason) {
  UndeletableStore store;
  store.files()["LOAN08.DAT"] = std::string(kHeader) + "\"199201199206\",\"    25.00\"\r\n";
  vt_.Type("x").Type("1").Type("08").Type("{F4}").Type("{F4}").Type("y");
  Shell shell(ShellWorld{console_, store, printer_, "", {}});
  EXPECT_THROW(shell.Run(), ScriptExhausted);
  EXPECT_EQ(Row(1).substr(0, 45), " ERROR  70 AT LINE NUMBER  8300 HAS OCCURRED ") << Screen();
  EXPECT_EQ(Row(5).substr(0, 43), " Press any key to return to the Main Menu  ");
  EXPECT_EQ(Row(7).substr(0, 31), " LOAN08.DAT: Permission denied ");
  EXPECT_EQ(store.files().count("LOAN08.DAT"), 1u);
}

// Lines of the file that could not be read are counted once on the message line, so
// that the save which follows (writing what the screen holds) drops nothing unsaid.
TEST_F(ExtraPaymentScreenTest, DroppedFileLinesAreToldOnceThenTheSaveWritesTheScreen) {
  const std::string good = "\"199201199206\",\"    25.00\"\r\n";
  const std::string file = std::string(kHeader) + "\"199201199206\",\"200,000.00\"\r\n" +
                           "\"199213199303\",\"    25.00\"\r\n" +
                           "\"199201199206\",\"   abc   \"\r\n" + good +
                           "\"199301199306\",\"1e400\"\r\n";
  files_.files()["LOAN07.DAT"] = file;
  vt_.Type("x").Type("1").Type("07").Type("{F4}");
  RunShell();
  EXPECT_EQ(Cols(24, 5, 44), "4 LINES OF LOAN07.DAT COULD NOT BE READ ") << Screen();
  EXPECT_EQ(Shown(1), " 1/92- 6/92     25.00");

  // The first key the screen acts on takes it away; F7 and back do not show it again.
  vt_.Type("x").Type("1").Type("07").Type("{F4}").Type("{F8}");
  RunShell();
  EXPECT_EQ(Cols(24, 5, 44), std::string(40, ' ')) << Screen();
  vt_.Type("x").Type("1").Type("07").Type("{F4}").Type("{F7}").Type("x").Type("x").Type("x");
  RunShell();
  EXPECT_TRUE(Shows("EXTRA PAYMENT ENTRY")) << Screen();
  EXPECT_FALSE(Shows("COULD NOT BE READ")) << Screen();

  // F3 writes what the screen holds.
  vt_.Type("x").Type("1").Type("07").Type("{F4}").Type("{F3}");
  RunShell();
  EXPECT_EQ(
      files_.files()["LOAN07.DAT"],
      "\"  100,000.00\",\"10.500\",\"30\",\"199201\",\"HOME                \",\"1\",\"   \"\r\n" +
          good);

  // One line: said so.
  files_.files()["LOAN07.DAT"] = std::string(kHeader) + good + "\"199201199213\",\"1.00\"\r\n";
  vt_.Type("x").Type("1").Type("07").Type("{F4}");
  RunShell();
  EXPECT_EQ(Cols(24, 5, 43), "1 LINE OF LOAN07.DAT COULD NOT BE READ ") << Screen();
}

// A period whose years the two-digit fields cannot hold is not shown as another
// century's (1900 as " 0"), so the save that follows cannot turn it into 2000.
TEST_F(ExtraPaymentScreenTest, APeriodYearOutsideTheFieldsIsALineNotRead) {
  const std::string good = "\"199201199206\",\"    25.00\"\r\n";
  files_.files()["LOAN07.DAT"] = std::string(kHeader) + "\"190001190012\",\"    50.00\"\r\n" + good;
  vt_.Type("x").Type("1").Type("07").Type("{F4}");
  RunShell();
  EXPECT_EQ(Cols(24, 5, 43), "1 LINE OF LOAN07.DAT COULD NOT BE READ ") << Screen();
  EXPECT_EQ(Shown(1), " 1/92- 6/92     25.00") << Screen();
  EXPECT_EQ(Shown(2), "  /  -  /            ") << Screen();

  vt_.Type("x").Type("1").Type("07").Type("{F4}").Type("{F3}");
  RunShell();
  EXPECT_EQ(files_.files()["LOAN07.DAT"].find("2000"), std::string::npos)
      << files_.files()["LOAN07.DAT"];
}

TEST_F(ExtraPaymentScreenTest, F3SavesAndKeepsTheEntriesForTheNextVisit) {
  OpenScreen();
  TypeRow("1092", "0393", "25");
  TypeRow("0192", "0692", "20");
  vt_.Type("{F3}");
  RunShell();
  EXPECT_TRUE(Shows("ACCELERATED LOAN COMPARISON TABLE")) << Screen();
  EXPECT_TRUE(Shows("100,000.00"));  // the loan's values are back
  EXPECT_EQ(
      files_.files()["LOAN05.DAT"],
      "\"  100,000.00\",\"10.500\",\"30\",\"199201\",\"                    \",\"1\",\"   \"\r\n"
      "\"199201199206\",\"    20.00\"\r\n\"199210199303\",\"    25.00\"\r\n");

  // F4 again: the periods come back sorted, read from the file just written.
  OpenScreen();
  TypeRow("1092", "0393", "25");
  TypeRow("0192", "0692", "20");
  vt_.Type("{F3}").Type("{F4}");
  RunShell();
  // (the editor shows the months of an opened form as numbers)
  EXPECT_EQ(Shown(1), " 1/92- 6/92     20.00") << Screen();
  EXPECT_EQ(Shown(2), "10/92- 3/93     25.00");
}

TEST_F(ExtraPaymentScreenTest, F7ShowsTheHelpAndOpensTheScreenAgain) {
  OpenScreen();
  TypeRow("0192", "0692", "25");
  vt_.Type("{F10}").Type("{F7}");
  RunShell();
  EXPECT_FALSE(Shows("EXTRA PAYMENT ENTRY")) << Screen();

  OpenScreen();
  TypeRow("0192", "0692", "25");
  vt_.Type("{F10}").Type("{F7}").Type("x").Type("x").Type("x");
  RunShell();
  EXPECT_TRUE(Shows("EXTRA PAYMENT ENTRY")) << Screen();
  EXPECT_EQ(ScreenNumber(), "SCREEN NBR  1");
  EXPECT_EQ(Shown(1), " 1/92- 6/92     25.00");
}

// Esc asks on row 23 from column 8 with the cursor after the question. Any answer but
// "y" takes the question away and the screen goes on where it was (the editor formats
// the months it validated as numbers).
TEST_F(ExtraPaymentScreenTest, EscAsksTheMenuQuestion) {
  Reach(Join(OpenRoute(), {"0192", "{Esc}"}));
  EXPECT_EQ(Cols(23, 8, 40), "Do you want to Return to Menu Y/N") << Text();
  EXPECT_EQ(console_.screen().Cursor().row, 23);
  EXPECT_EQ(console_.screen().Cursor().col, 41);
  struct Case {
    const char* name;
    std::vector<std::string> keys;  // after the screen opened
  } cases[] = {
      {"n after a whole row", {"0192", "0692", "25{Enter}", "{Esc}", "n"}},
      {"n", {"0192", "{Esc}", "n", "0692", "25{Enter}"}},
      {"Enter", {"0192", "{Esc}", "{Enter}", "0692", "25{Enter}"}},
      {"Esc", {"0192", "{Esc}", "{Esc}", "0692", "25{Enter}"}},
  };
  for (const Case& c : cases) {
    Reach(Join(OpenRoute(), c.keys));
    EXPECT_EQ(Cols(23, 8, 77), std::string(70, ' ')) << c.name;
    EXPECT_EQ(Shown(1), " 1/92- 6/92     25.00") << c.name << "\n" << Text();
    EXPECT_EQ(ctx_->state.form_index, kExtraPaymentEntry) << c.name;
  }

  // "y": the main menu; the page was not stored, earlier pages stay in memory.
  OpenScreen();
  TypeRow("0192", "0692", "25");
  vt_.Type("{F10}");
  TypeRow("0792", "1292", "50");
  vt_.Type("{Esc}").Type("y");
  RunShell();
  EXPECT_TRUE(Shows("SELECT 1 - 4 ==>")) << Screen();
  EXPECT_EQ(Periods(), std::vector<std::string>{"199201199206     25.00"});
  EXPECT_EQ(files_.files().count("LOAN05.DAT"), 0u);
}

TEST_F(ExtraPaymentScreenTest, F8ShowsTheLoanInformation) {
  OpenScreen();
  vt_.Type("{F8}");
  RunShell();
  EXPECT_TRUE(Shows("AMT=  100,000.00   RATE=10.500  MTHS= 360 FROM  1/92 TO 01/22")) << Screen();
  EXPECT_EQ(ctx_->state.message_shown, true);
}

TEST_F(ExtraPaymentScreenTest, AFailedSaveComesBackToTheEditingLoop) {
  const std::string old_file = std::string(kHeader) + "\"199201199206\",\"    25.00\"\r\n";
  // Disk full: any key, then this screen again with the sorted page; the old file
  // is intact and F2 afterwards saves and lists the table.
  files_.files()["LOAN05.DAT"] = old_file;
  files_.FailWrites(kDiskFull, 1);
  OpenScreenFromFile();
  TypeRow("1092", "0393", "25");  // over the loaded period of row 1
  TypeRow("0192", "0692", "30");
  vt_.Type("{F2}");
  RunShell();
  EXPECT_EQ(Cols(23, 5, 55), "DISK FULL  Load new formatted disk and press Enter ") << Screen();

  files_.files()["LOAN05.DAT"] = old_file;
  files_.FailWrites(kDiskFull, 1);
  OpenScreenFromFile();
  TypeRow("1092", "0393", "25");
  TypeRow("0192", "0692", "30");
  vt_.Type("{F2}").Type("x").Type("{Wait:10}");
  RunShell();
  // Cleared inside the frame only: its right side stays.
  EXPECT_EQ(Cols(23, 5, 80), std::string(75, ' ') + "\xBA");
  EXPECT_TRUE(Shows("EXTRA PAYMENT ENTRY")) << Screen();
  EXPECT_EQ(ScreenNumber(), "SCREEN NBR  1");
  EXPECT_EQ(Shown(1), "01/92-06/92     30.00");
  EXPECT_EQ(Shown(2), "10/92-03/93     25.00");
  EXPECT_EQ(files_.files()["LOAN05.DAT"], old_file);
  EXPECT_EQ(ctx_->state.form_index, kExtraPaymentEntry);

  files_.files()["LOAN05.DAT"] = old_file;
  files_.FailWrites(kDiskFull, 1);
  OpenScreenFromFile();
  TypeRow("1092", "0393", "25");
  TypeRow("0192", "0692", "30");
  vt_.Type("{F2}").Type("x").Type("{F2}");
  RunShell();
  EXPECT_TRUE(Shows("Press ENTER to continue")) << Screen();
  EXPECT_NE(files_.files()["LOAN05.DAT"].find("\"199210199303\",\"    25.00\""), std::string::npos);

  // Disk not ready, "R": the editing loop, the page as it was.
  files_.files()["LOAN05.DAT"] = old_file;
  files_.FailWrites(kDiskNotReady, 1);
  OpenScreenFromFile();
  vt_.Type("{Tab}").Type("{F3}").Type("r").Type("{Wait:10}");
  RunShell();
  EXPECT_TRUE(Shows("EXTRA PAYMENT ENTRY")) << Screen();
  EXPECT_EQ(Cols(23, 5, 69), std::string(65, ' '));
  EXPECT_EQ(Shown(1), "01/92-06/92     25.00");
  EXPECT_EQ(files_.files()["LOAN05.DAT"], old_file);

  // File I/O error, a key other than Enter or R: the editing loop, cursor on field 1.
  files_.files()["LOAN05.DAT"] = old_file;
  files_.FailWrites(kDeviceIoError, 1);
  OpenScreenFromFile();
  vt_.Type("{Tab}").Type("{F3}").Type("x").Type("{Wait:10}");
  RunShell();
  EXPECT_TRUE(Shows("EXTRA PAYMENT ENTRY")) << Screen();
  EXPECT_EQ(Cols(23, 5, 73), std::string(69, ' '));
  EXPECT_EQ(ctx_->form_state.currentField, 1);
  EXPECT_EQ(Shown(1), "01/92-06/92     25.00");
}

TEST_F(ExtraPaymentScreenTest, TrapsAnsweredYes) {
  // Break: back to the loan entry screen with its values.
  OpenScreen();
  TypeRow("0192", "0692", "25");
  vt_.Type("{Break}").Type("y");
  RunShell();
  EXPECT_TRUE(Shows("ACCELERATED LOAN COMPARISON TABLE")) << Screen();
  EXPECT_TRUE(Shows("100,000.00"));
  EXPECT_EQ(ctx_->state.form_index, kComparisonEntry);

  // Reset: this screen again from its definition, page 1 of the stored periods.
  OpenScreen();
  TypeRow("0192", "0692", "25");
  vt_.Type("{F10}");
  TypeRow("0792", "1292", "50");
  vt_.Type("{Reset}").Type("y");
  RunShell();
  EXPECT_TRUE(Shows("EXTRA PAYMENT ENTRY")) << Screen();
  EXPECT_EQ(ScreenNumber(), "SCREEN NBR  1");
  EXPECT_EQ(Shown(1), " 1/92- 6/92     25.00");
  EXPECT_EQ(Shown(2), std::string(kBlankRow));
}

// The whole road: the loan entry screen, F4, a full first page and a second page of
// periods, F2, and the comparison table with the extras month by month.
TEST_F(ExtraPaymentScreenTest, TwoPagesOfPeriodsThenTheTableShowsTheExtras) {
  OpenScreen();
  for (int month = 1; month <= 9; ++month) {
    const std::string mmyy = "0" + std::to_string(month) + "92";
    TypeRow(mmyy, mmyy, std::to_string(10 * month));
  }
  vt_.Type("{F10}");
  TypeRow("1092", "1292", "1000");
  vt_.Type("{F2}");
  RunShell();
  const std::string& file = files_.files()["LOAN05.DAT"];
  EXPECT_NE(file.find("\"199209199209\",\"    90.00\"\r\n\"199210199212\",\" 1,000.00\"\r\n"),
            std::string::npos)
      << file;
  ASSERT_TRUE(Shows("Accelerated Loan Comparison")) << Screen();
  // Rows 7.. hold 1/92 on: the extra paid is in columns 38-46.
  for (int month = 1; month <= 9; ++month) {
    const std::string date = (month < 10 ? " " : "") + std::to_string(month) + "/92";
    EXPECT_EQ(Cols(6 + month, 1, 5), date) << Screen();
    char extra[16];
    std::snprintf(extra, sizeof extra, "%9.2f", 10.0 * month);
    EXPECT_EQ(Cols(6 + month, 38, 46), extra) << month;
  }
  EXPECT_EQ(Cols(16, 1, 5), "10/92");
  EXPECT_EQ(Cols(16, 38, 46), " 1,000.00");
  EXPECT_EQ(Cols(18, 38, 46), " 1,000.00");
  EXPECT_EQ(Cols(20, 1, 5), " 1/93");  // after the year's TOT line
  EXPECT_EQ(Cols(20, 38, 46), "     0.00");
  EXPECT_EQ(ctx_->state.form_index, kComparisonEntry);
}

}  // namespace
}  // namespace morvale

// Edge cases of the extra payment screen driven through the whole program: the row
// checks at their boundaries, the century pivot, the confirmations, sorting, paging
// messages and the menu question.

namespace morvale {
namespace {

// Row 1 of each case, then F10. Keys are typed field by field from row 1's from month.
TEST_F(ExtraPaymentScreenTest, RowChecksAtTheirBoundaries) {
  struct Case {
    const char* name;
    std::string loan_amount;
    std::vector<std::string> row;
    std::string message;  // "" when the row is stored
    std::string stored;
  } cases[] = {
      {"an amount and no dates",
       "100000",
       {"{Tab}{Tab}{Tab}{Tab}", "25{Enter}"},
       "AMOUNT EXTRA ENTERED WITHOUT A FROM DATE",
       ""},
      {"the amount equal to the loan",
       "90000",
       {"0192", "0692", "90000{Enter}"},
       "",
       "199201199206 90,000.00"},
      {"just above the loan",
       "90000",
       {"0192", "0692", "90000.01{Enter}"},
       "AMOUNT EXTRA GREATER THAN PRINCIPAL",
       ""},
      {"the first payment to the end date",
       "100000",
       {"0192", "0122", "25{Enter}"},
       "",
       "199201202201     25.00"},
      {"one month past the end date",
       "100000",
       {"0192", "0222", "25{Enter}"},
       "FROM/DATE NOT WITHIN START DATE 01/92 AND END DATE 01/22 ",
       ""},
      {"one month before the start",
       "100000",
       {"1291", "0692", "25{Enter}"},
       "FROM/DATE NOT WITHIN START DATE 01/92 AND END DATE 01/22 ",
       ""},
      {"across the century", "100000", {"1299", "0100", "25{Enter}"}, "", "199912200001     25.00"},
      {"back across the century",
       "100000",
       {"0100", "1299", "25{Enter}"},
       "FROM DATE GREATER THAN TO DATE",
       ""},
      // a year without its month is taken as it stands, far before the start
      {"a from year without its month",
       "100000",
       {"{Tab}93", "0693", "25{Enter}"},
       "FROM/DATE NOT WITHIN START DATE 01/92 AND END DATE 01/22 ",
       ""},
      // a month without its year is in 2000
      {"a from month without its year",
       "100000",
       {"03{Tab}", "0693", "25{Enter}"},
       "FROM DATE GREATER THAN TO DATE",
       ""},
  };
  for (const Case& c : cases) {
    Reach(Join(Join(OpenRoute(c.loan_amount), c.row), {"{F10}"}));
    if (c.message.empty()) {
      EXPECT_EQ(Periods(), std::vector<std::string>{c.stored}) << c.name << "\n" << Text();
      EXPECT_EQ(Cols(2, 54, 66), "SCREEN NBR  2") << c.name;
    } else {
      EXPECT_NE(Row(11).find(c.message), std::string::npos) << c.name << "\n" << Text();
      EXPECT_TRUE(Periods().empty()) << c.name;
      EXPECT_EQ(Cols(2, 54, 66), "SCREEN NBR  1") << c.name;
      EXPECT_EQ(ctx_->form_state.currentField, 1) << c.name;
    }
  }
}

TEST_F(ExtraPaymentScreenTest, RefusedLastRowOfThePage) {
  std::vector<std::string> keys = OpenRoute();
  for (int r = 1; r <= 8; ++r) {
    const std::string mm = (r < 10 ? "0" : "") + std::to_string(r);
    keys = Join(keys, {mm + "92", mm + "92", "10{Enter}"});
  }
  keys = Join(keys, {"0993", "0993", "{Enter}", "{F10}"});
  Reach(keys);
  EXPECT_TRUE(Shows("FROM OR TO DATE ENTERED WITHOUT AN AMOUNT")) << Text();
  EXPECT_EQ(ctx_->form_state.currentField, 41);
  EXPECT_EQ(Periods().size(), 8u);
  EXPECT_EQ(Cols(2, 54, 66), "SCREEN NBR  1");
}

TEST_F(ExtraPaymentScreenTest, F4AnsweredOtherThanYesKeepsEverything) {
  const std::string file =
      "\"  100,000.00\",\"10.500\",\"30\",\"199201\",\"HOME\",\"1\",\"   \"\r\n"
      "\"199201199206\",\"    25.00\"\r\n";
  for (const char* answer : {"n", "{Enter}", "{Esc}", "Q"}) {
    files_.files()["LOAN05.DAT"] = file;
    Reach({"x", "1", "5{Enter}", "{F4}", "{Tab}{Tab}{Tab}{Tab}{Tab}", "0792", "1292", "50", "{F4}",
           answer});
    EXPECT_EQ(Cols(23, 5, 69), std::string(65, ' ')) << answer << "\n" << Text();
    EXPECT_EQ(Cols(24, 5, 69), std::string(65, ' ')) << answer;
    EXPECT_EQ(files_.files()["LOAN05.DAT"], file) << answer;
    EXPECT_EQ(Shown(1), " 1/92- 6/92     25.00") << answer;
    // F4 first validated the amount being left; the row itself was not stored.
    EXPECT_EQ(Shown(2), " 7/92-12/92     50.00") << answer;
    EXPECT_EQ(Periods(), std::vector<std::string>{"199201199206     25.00"}) << answer;
    EXPECT_EQ(ctx_->state.form_index, kExtraPaymentEntry) << answer;
  }
  files_.files()["LOAN05.DAT"] = file;
  Reach({"x", "1", "5{Enter}", "{F4}", "{F4}", "y"});
  EXPECT_EQ(files_.files().count("LOAN05.DAT"), 0u);
  EXPECT_TRUE(Shows("ACCELERATED LOAN COMPARISON TABLE")) << Text();
  EXPECT_TRUE(Periods().empty());
}

TEST_F(ExtraPaymentScreenTest, F6SortsThePageInDateOrder) {
  Reach(Join(OpenRoute(), {"0393", "0593", "30{Enter}", "0192", "0692", "20{Enter}", "1092", "1292",
                           "25{Enter}", "{F6}"}));
  EXPECT_EQ(Shown(1), "01/92-06/92     20.00") << Text();
  EXPECT_EQ(Shown(2), "10/92-12/92     25.00");
  EXPECT_EQ(Shown(3), "03/93-05/93     30.00");
  EXPECT_EQ(Shown(4), kBlankRow);
  EXPECT_EQ(Cols(2, 54, 66), "SCREEN NBR  1");
  EXPECT_EQ(ctx_->form_state.currentField, 1);
  EXPECT_EQ(files_.files().count("LOAN05.DAT"), 0u);  // sorting does not save
}

TEST_F(ExtraPaymentScreenTest, PagingMessagesAreClearedByTheNextPageKey) {
  // "ALREADY AT SCREEN 1", then F10 with a period: the message goes, page 2 opens.
  Reach(Join(OpenRoute(), {"0192", "0692", "25{Enter}", "{F9}", "{F10}"}));
  EXPECT_EQ(Cols(24, 5, 28), std::string(24, ' ')) << Text();
  EXPECT_EQ(Cols(2, 54, 66), "SCREEN NBR  2");

  // On page 2, F9 with a refused row: the message, and page 2 stays.
  Reach(
      Join(OpenRoute(), {"0192", "0692", "25{Enter}", "{F10}", "0792", "1292", "{Enter}", "{F9}"}));
  EXPECT_TRUE(Shows("FROM OR TO DATE ENTERED WITHOUT AN AMOUNT")) << Text();
  EXPECT_EQ(Cols(2, 54, 66), "SCREEN NBR  2");
  EXPECT_EQ(Cols(4 + 2, 3, 7), " 2   ");
  EXPECT_EQ(Periods(), std::vector<std::string>{"199201199206     25.00"});

  // "AT MAXIMUM SCREEN NUMBER" stays off the screen before page 36; "NO VALUES
  // ENTERED" is written over the cleared area.
  Reach(Join(OpenRoute(), {"{F9}", "{F10}"}));
  EXPECT_EQ(Cols(24, 5, 28), "NO VALUES ENTERED       ") << Text();
}

TEST_F(ExtraPaymentScreenTest, F2OnAnEmptyListListsTheTableWithoutExtras) {
  Reach(Join(OpenRoute(), {"{F2}"}));
  EXPECT_TRUE(Shows("Accelerated Loan Comparison")) << Text();
  EXPECT_EQ(Cols(7, 38, 46), "     0.00");
  EXPECT_EQ(
      files_.files()["LOAN05.DAT"],
      "\"  100,000.00\",\"10.500\",\"30\",\"199201\",\"                    \",\"1\",\"   \"\r\n");
}

TEST_F(ExtraPaymentScreenTest, F3WithARefusedRowStaysAndSavesNothing) {
  Reach(Join(OpenRoute(), {"0192", "0692", "{Enter}", "{F3}"}));
  EXPECT_TRUE(Shows("FROM OR TO DATE ENTERED WITHOUT AN AMOUNT")) << Text();
  EXPECT_EQ(ctx_->state.form_index, kExtraPaymentEntry);
  EXPECT_EQ(files_.files().count("LOAN05.DAT"), 0u);
}

TEST_F(ExtraPaymentScreenTest, LoanInformationMessageGoesOnEnter) {
  Reach(Join(OpenRoute(), {"{F8}"}));
  ASSERT_TRUE(Shows("AMT=  100,000.00   RATE=10.500  MTHS= 360 FROM  1/92 TO 01/22")) << Text();
  Reach(Join(OpenRoute(), {"{F8}", "{Enter}"}));
  EXPECT_FALSE(Shows("AMT=")) << Text();
  EXPECT_FALSE(ctx_->state.message_shown);
}

}  // namespace
}  // namespace morvale

namespace morvale {
namespace {

// After an overlap the page starts at the slot before it while the screen number
// stays 1: F9 then goes back to slot 1 instead of refusing.
TEST_F(ExtraPaymentScreenTest, PreviousPageFromAnOverlapShownOnScreenOne) {
  const std::vector<std::string> overlap =
      Join(OpenRoute(), {"0393", "0593", "30{Enter}", "0192", "0692", "20{Enter}", "1092", "0393",
                         "25{Enter}", "{F2}"});
  Reach(overlap);
  ASSERT_EQ(Cols(6, 3, 7), " 2   ") << Text();
  // Row 2 corrected so the periods no longer overlap, then F9.
  Reach(Join(overlap, {"0493", "0593", "30{Enter}", "{F9}"}));
  EXPECT_EQ(Cols(24, 5, 23), std::string(19, ' ')) << Text();
  EXPECT_EQ(Cols(2, 54, 66), "SCREEN NBR  1");
  EXPECT_EQ(Cols(6, 3, 7), " 1   ");
  EXPECT_EQ(Shown(1), "01/92-06/92     20.00");
  EXPECT_EQ(Shown(2), "10/92-03/93     25.00");
  EXPECT_EQ(Shown(3), "04/93-05/93     30.00");
}

// From menu option 2 the extra payment screen's F2 lists the accelerated amortization
// table, and "1" there returns to that loan entry screen.
TEST_F(ExtraPaymentScreenTest, AcceleratedTableFromTheSecondLoanScreen) {
  std::vector<std::string> keys = OpenRoute();
  keys[1] = "2";
  keys = Join(keys, {"0192", "0692", "25{Enter}", "{F2}"});
  Reach(keys);
  EXPECT_FALSE(Shows("Accelerated Loan Comparison")) << Text();
  EXPECT_TRUE(Shows("Press ENTER to continue")) << Text();
  EXPECT_EQ(ctx_->state.form_index, 2);
  Reach(Join(keys, {"1"}));
  EXPECT_EQ(Cols(5, 25, 60), "  ACCELERATED AMORTIZATION TABLE    ") << Text();
  EXPECT_EQ(Cols(7, 24, 25), " 5");
  Reach(Join(keys, {"M"}));
  EXPECT_TRUE(Shows("SELECT 1 - 4 ==>")) << Text();
}

}  // namespace
}  // namespace morvale
