/*
 * Checks the text, colours, cursor positions and keys of the welcome screen, the two-page program
 * description and the three-page extra payment help. The first half calls each screen function
 * directly on a scripted console; the second half runs the whole program and compares the pages
 * with row tables. Keys are queued before the call or run, because the screens read them while
 * they execute. When the script runs dry at a wait for a key, the run stops there and the page
 * last drawn stays on the console for the checks, so the number of queued keys decides which page
 * is examined.
 */
#include "app/info_screens.h"

#include "app/app_fixture.h"
#include "app/shell_fixture.h"
#include "cli/command_line.h"

namespace morvale {
namespace {

using InfoScreensTest = AppTest;

// The function keeps waiting until it has read a key, so F1 is queued first. The two attribute
// checks sample opposite corners of the screen; 0x1F is background 1 (blue) with foreground 15
// (bright white).
TEST_F(InfoScreensTest, WelcomeInColourIsWhiteOnBlueAndEndsOnAnyKey) {
  vt_.Type("{F1}");
  ShowWelcome(console_, 0);
  EXPECT_ROW_STARTS(2, "  Welcome to the");
  EXPECT_EQ(Row(5).find("M O R V A L E"), 16u);  // column 17
  EXPECT_ROW_STARTS(10, "  The Morvale is program that can show you how to");
  EXPECT_ROW_STARTS(13, "  make. ");
  EXPECT_ROW_STARTS(18, "     Version 1.0   ");
  EXPECT_ROW_STARTS(17, "     ");
  EXPECT_NE(Row(17).find("Morvale"), std::string::npos);
  EXPECT_NE(Row(19).find("issue tracker"), std::string::npos);
  EXPECT_ROW_STARTS(21, "    Press any key to continue.. ");
  EXPECT_EQ(console_.screen().At(1, 1).attr, 0x1F);
  EXPECT_EQ(console_.screen().At(25, 80).attr, 0x1F);
  // The whole extended key was taken: nothing is left for the next reader.
  EXPECT_THROW(console_.PollKey(), ScriptExhausted);
}

// The welcome screen shows the version --version prints.
TEST_F(InfoScreensTest, WelcomeShowsTheVersionOfVersion) {
  // The expected text is built from VersionText() instead of a fixed number, so a new version does
  // not break this test. With a first line of "morvale 1.0", substr(8) gives "1.0" and row 18 must
  // start with "     Version 1.0  ".
  vt_.Type("x");
  ShowWelcome(console_, 0);
  const std::string version_line = VersionText();
  // Without a line end, find returns npos and substr takes the whole text.
  const std::string version = version_line.substr(0, version_line.find('\n'));
  // rfind with position 0 is a prefix test. It has to be an ASSERT: on a text shorter than the
  // eight characters of "morvale ", the substr(8) below would throw std::out_of_range.
  ASSERT_EQ(version.rfind("morvale ", 0), 0u);
  const std::string shown = "     Version " + version.substr(8) + "  ";
  EXPECT_EQ(Row(18).substr(0, shown.size()), shown);
}

// The second argument picks the colours: 0 gave white on blue above, 3 gives green on black here.
TEST_F(InfoScreensTest, WelcomeThroughTheMonochromeFilterIsGreenOnBlack) {
  vt_.Type("x");
  ShowWelcome(console_, 3);
  // Row 2, column 3 is the W of "Welcome", after two leading blanks. The two checks after it look
  // at the current colours the call leaves set on the screen, not at a cell.
  EXPECT_EQ(console_.screen().At(2, 3).attr, 0x02);
  EXPECT_EQ(console_.screen().Foreground(), 2);
  EXPECT_EQ(console_.screen().Background(), 0);
}

TEST_F(InfoScreensTest, DescriptionAsksForTheDocumentationWithEitherCase) {
  // The first key turns page 1, whatever it is; the second is the answer on page 2, and the return
  // value depends on that one.
  for (const char* key : {"D", "d"}) {
    vt_.Type(" ").Type(key);
    EXPECT_TRUE(ShowDescription(console_)) << key;
  }
  // Every other answer tried, plain or extended, must return false, including the M that the page
  // itself offers.
  for (const char* key : {"M", "{Esc}", "x", "{F2}"}) {
    vt_.Type("{Enter}").Type(key);
    EXPECT_FALSE(ShowDescription(console_)) << key;
  }
}

TEST_F(InfoScreensTest, DescriptionPages) {
  // One key passes page 1, and the wait on page 2 then finds the script empty. The exception
  // leaves page 2 on the screen to be read.
  vt_.Type("a");
  EXPECT_THROW(ShowDescription(console_), ScriptExhausted);  // waiting on page 2
  EXPECT_ROW_STARTS(2, "  Option 3 will produce an Amortization Table.  It will show the same");
  EXPECT_ROW_STARTS(7, "  program.  ");
  EXPECT_ROW_STARTS(9, "     Press   M   to return to the Main Menu ...");
  EXPECT_ROW_STARTS(11, "     Press   D   to read the Documentation File for this Program");
  EXPECT_ROW_STARTS(13,
                    " The Documentation File contains instructions on how to use this program.");
  EXPECT_EQ(console_.screen().Cursor().row, 15);

  vt_.Type("");
  // Wipes page 2, so that the rows and the cursor checked next come from the new call.
  console_.screen().Clear();
  EXPECT_THROW(ShowDescription(console_), ScriptExhausted);  // waiting on page 1
  EXPECT_ROW_STARTS(2, "       The MORVALE is a program that will help ");
  EXPECT_ROW_STARTS(12, "  Option 1 will produce a Loan Comparison Table.  It will show how ");
  EXPECT_ROW_STARTS(21, "  ending balance using the amount(s) extra per month. ");
  EXPECT_ROW_STARTS(23, "  Press any key to continue");
  EXPECT_EQ(console_.screen().Cursor().row, 23);  // no line end after the last line
  // The prompt is 2 blanks and 25 characters, 27 in all, which leaves the cursor in column 28 of
  // the same row.
  EXPECT_EQ(console_.screen().Cursor().col, 28);
}

// Each call starts again at page 1, so zero, one and two queued keys stop on pages 1, 2 and 3, and
// a third key lets the call return.
TEST_F(InfoScreensTest, ExtraPaymentHelpHasThreePages) {
  EXPECT_THROW(ShowExtraPaymentHelp(console_), ScriptExhausted);
  EXPECT_ROW_STARTS(1, "                      HOW TO USE THIS SCREEN");
  EXPECT_ROW_STARTS(23, "  All entries on the screen will be saved.  ");
  EXPECT_ROW_STARTS(25, "             Press any key to continue");
  EXPECT_EQ(console_.screen().Cursor().row, 25);
  EXPECT_EQ(Row(24), std::string(80, ' '));

  vt_.Type("a");
  EXPECT_THROW(ShowExtraPaymentHelp(console_), ScriptExhausted);
  EXPECT_ROW_STARTS(17, "       The F7 key displayed this information.                     ");
  EXPECT_ROW_STARTS(23, "             Press any key to continue");

  vt_.Type("a").Type("b");
  EXPECT_THROW(ShowExtraPaymentHelp(console_), ScriptExhausted);
  EXPECT_ROW_STARTS(3, "  on Screen #1, a message ALREADY ON SCREEN 1 will display.");
  EXPECT_ROW_STARTS(10, "  Press any key to return to Extra Payment Entry screen.     ");

  // No exception is expected this time. ScriptDone then shows that the help took all three keys,
  // one for each page.
  vt_.Type("a").Type("b").Type("c");
  ShowExtraPaymentHelp(console_);
  EXPECT_TRUE(vt_.ScriptDone());
}

}  // namespace
}  // namespace morvale

// Every line of the welcome screen, the program description and the extra payment
// help, reached through the program, with their colours and where each page's key
// leads.

namespace morvale {
namespace {

using Page = std::vector<std::pair<int, std::string>>;  // row, text ("" for blank)

// Row numbers count from 1. ExpectPage pads each text to 80 columns, so blanks at the end of an
// entry make no difference, and an entry of "" demands a wholly blank row. A row that is not
// listed is not compared.
const Page kDescription1 = {
    {1, ""},
    {2, "       The MORVALE is a program that will help"},
    {3, "  you evaluate how much interest you can save by adding variable"},
    {4, "  extra amounts to your regular monthly payment.  By paying extra"},
    {5, "  amounts each month you can pay off your mortgage faster and,"},
    {6, "  depending on how much extra you pay, save thousands in interest"},
    {7, "  costs."},
    {8, ""},
    {9, "       This program has 4 Menu options which are described briefly"},
    {10, "  below."},
    {11, ""},
    {12, "  Option 1 will produce a Loan Comparison Table.  It will show how "},
    {13, "  much of each payment will be applied to interest and principal "},
    {14, "  using either a fixed or variable amount extra per month, the payment"},
    {15, "  distribution of the same mortgage if no accelerated payments are"},
    {16, "  made and ending balances."},
    {17, ""},
    {18, "  Option 2 will produce an Accelerated Amortization Table.  It will"},
    {19, "  show how much of each payment will be applied to interest and"},
    {20, "  principal, cumulative amounts paid to interest and principal and an"},
    {21, "  ending balance using the amount(s) extra per month."},
    {22, ""},
    {23, "  Press any key to continue"},
    {24, ""},
    {25, ""},
};

// Rows 14 and 15 carry text on page 1, so their blank entries also show that the earlier page was
// cleared. Rows 16 to 24 are not listed.
const Page kDescription2 = {
    {1, ""},
    {2, "  Option 3 will produce an Amortization Table.  It will show the same"},
    {3, "  information as Option 2 but will not apply any extra amounts per"},
    {4, "  month."},
    {5, ""},
    {6, "  Option 4 will allow you to read the documentation about this"},
    {7, "  program.  "},
    {8, ""},
    {9, "     Press   M   to return to the Main Menu ..."},
    {10, ""},
    {11, "     Press   D   to read the Documentation File for this Program"},
    {12, ""},
    {13, " The Documentation File contains instructions on how to use this program."},
    {14, ""},
    {15, ""},
    {25, ""},
};

// All 25 rows are listed, with the prompt on the very last one.
const Page kHelp1 = {
    {1, "                      HOW TO USE THIS SCREEN"},
    {2, "       This screen allows you to enter any combination of extra   "},
    {3, "  payments for any range of months.  For example, you can pay $25 "},
    {4, "  extra from 10/92 to 03/93 and then pay $425 on 06/93 and then enter"},
    {5, "  $35 from 09/93 to 12/93 and so on.  You can enter any combination"},
    {6, "  of dates and amounts provided it is within the constraints of the"},
    {7, "  loan amount and payment dates.                                  "},
    {8, ""},
    {9, "       There are several Function keys that are active for this   "},
    {10, "  screen.  You can enter up to 9 payment periods per screen.  If  "},
    {11, "  there are more, you can scroll down to a blank screen using the F10"},
    {12, "  key.  If you are on Screen page 2 or beyond you can scroll up using"},
    {13, "  the F9 key.                                                     "},
    {14, ""},
    {15, "       The F1 key is a help key which, when pressed, gives brief  "},
    {16, "  information about what should be entered in that field.         "},
    {17, ""},
    {18, "       The F2 key will produce the Loan Comparison or Accelerated "},
    {19, "  Amortization table using the values that have been entered.     "},
    {20, ""},
    {21, "       The F3 key will return you to the previous entry screen to "},
    {22, "  allow changing of loan amounts, interest rates, start dates, etc."},
    {23, "  All entries on the screen will be saved. "},
    {24, ""},
    {25, "             Press any key to continue"},
};

// The prompt has moved up to row 23. The blank entry for row 25 fails if the prompt of the first
// help page is still there.
const Page kHelp2 = {
    {1, ""},
    {2, "       The F4 key will clear all extra payment entries on the Extra"},
    {3, "  Payment Screen and physically remove the corresponding file     "},
    {4, "  associated with that loan number on disk.  Thus, when re-entering"},
    {5, "  this program and entering the corresponding loan number, a new file"},
    {6, "  will be created.                                                "},
    {7, ""},
    {8, "       The F5 Key will clear all extra payment entries on the Extra"},
    {9, "  Payment Screen.  The corresponding file for this loan number will"},
    {10, "  still be on disk and will be recalled if you enter this loan number"},
    {11, "  on the previous screen.                                         "},
    {12, ""},
    {13, "       The F6 key will sort the dates on this entry screen in     "},
    {14, "  numerical order.  You need not enter them in numerical order but"},
    {15, "  they will be stored on disk in numerical order.                 "},
    {16, ""},
    {17, "       The F7 key displayed this information.                     "},
    {18, ""},
    {19, "       The F8 will display the loan amount, interest rate, term in"},
    {20, "  months and the from and to dates of the loan. This will assist you"},
    {21, "  to determine start and end dates of accelerated payments.       "},
    {22, ""},
    {23, "             Press any key to continue"},
    {24, ""},
    {25, ""},
};

// The three blanks of row 8 count the same as an empty entry once padded. Rows 12 to 24 are not
// listed.
const Page kHelp3 = {
    {1, ""},
    {2, "       The F9 key will scroll up 1 screen page.   If you are already"},
    {3, "  on Screen #1, a message ALREADY ON SCREEN 1 will display."},
    {4, ""},
    {5, "       The F10 key will scroll down 1 screen page provided some data"},
    {6, "  has been entered.  If you press F10 and no data has been entered, "},
    {7, "  a message NO VALUES ENTERED will display."},
    {8, "   "},
    {9, ""},
    {10, "  Press any key to return to Extra Payment Entry screen.     "},
    {11, ""},
    {25, ""},
};

// Runs the program up to a chosen page and then inspects the screen it stopped on. Reach comes
// first; the Expect helpers read the console it leaves behind and take a name that labels the
// failure.
class InfoScreensInTheProgramTest : public ShellTest {
 protected:
  // RunShell gives -1 when the keys run out while the program is still waiting, and 0 when the
  // program ends by itself. Demanding -1 therefore proves that the run stopped on a screen. The
  // check is not fatal, so the page checks after it still report what was shown.
  void Reach(const std::vector<std::string>& keys, const std::string& command_line = {}) {
    Route(keys);
    EXPECT_EQ(RunShell(command_line), -1);
  }
  // Each listed row is the text followed by blanks to column 80.
  void ExpectPage(const Page& page, const char* name) {
    // A text may have at most 80 characters. Beyond that the unsigned subtraction wraps round and
    // the std::string constructor throws std::length_error.
    for (const auto& [row, text] : page) {
      EXPECT_EQ(Row(row), text + std::string(80 - text.size(), ' '))
          << name << " row " << row << "\n"
          << Text();
    }
  }
  // Every cell in one attribute (the current text colours on a cleared screen).
  void ExpectAttribute(uint8_t attr, const char* name) {
    // Differing cells are counted so that a wrong colour gives one failure, not up to 2000 on a 25
    // by 80 screen.
    int other = 0;
    for (int row = 1; row <= kScreenRows; ++row)
      for (int col = 1; col <= kScreenCols; ++col)
        if (console_.screen().At(row, col).attr != attr) ++other;
    EXPECT_EQ(other, 0) << name;
  }
  // Both positions count from 1, and the column is the one after the last character written.
  void ExpectCursor(int row, int col, const char* name) {
    EXPECT_EQ(console_.screen().Cursor().row, row) << name;
    EXPECT_EQ(console_.screen().Cursor().col, col) << name;
  }
};

TEST_F(InfoScreensInTheProgramTest, WelcomeScreenLines) {
  // With no keys at all the program stops at its first wait, the welcome screen.
  Reach({});
  // Rows 5, 17 and 19 are left out because they are checked separately below; rows 22 and 24 are
  // not compared.
  const Page fixed = {{1, ""},
                      {2, "  Welcome to the"},
                      {3, ""},
                      {4, ""},
                      {6, ""},
                      {7, ""},
                      {8, ""},
                      {9, ""},
                      {10, "  The Morvale is program that can show you how to"},
                      {11, "  pay off a mortgage faster and save interest costs by paying extra"},
                      {12, "  amounts per month.  It will keep track of any amount extra you"},
                      {13, "  make."},
                      {14, ""},
                      {15, ""},
                      {16, ""},
                      {18, "     Version 1.0  "},
                      {20, ""},
                      {21, "    Press any key to continue.."},
                      {23, ""},
                      {25, ""}};
  ExpectPage(fixed, "welcome");
  // 16 blanks, 13 characters of spaced letters and 51 blanks make up the 80 columns.
  EXPECT_EQ(Row(5), std::string(16, ' ') + "M O R V A L E" + std::string(51, ' '));
  // For these two rows the indent alone is tested: five blanks, then something in column 6. Part
  // of their wording is looked for in the first test of the file.
  for (int row : {17, 19}) {
    EXPECT_EQ(Cols(row, 1, 5), "     ") << row;
    EXPECT_NE(Cols(row, 6, 6), " ") << row << "\n" << Text();
  }
  ExpectAttribute(0x1F, "welcome");
}

TEST_F(InfoScreensInTheProgramTest, WelcomeEndsOnAnyKey) {
  // Each key gets a run of its own. For Esc, the -1 that Reach demands also shows that the key was
  // used up here, since Esc on the main menu would end the program with 0.
  for (const char* key : {"x", "{Enter}", "{Esc}", "{F1}", "{Up}", " "}) {
    Reach({key});
    EXPECT_TRUE(Shows("SELECT 1 - 4 ==>")) << key << "\n" << Text();
  }
}

TEST_F(InfoScreensInTheProgramTest, DescriptionPagesLineByLine) {
  Reach(kToDescription1);
  ExpectPage(kDescription1, "description 1");
  ExpectCursor(23, 28, "description 1");  // no line end after the last line
  ExpectAttribute(0x1F, "description 1");

  // M and d are answers on page 2, but on page 1 they must turn the page like any other key.
  for (const char* key : {"a", "{Enter}", "{Esc}", "M", "d", "{F10}"}) {
    Reach({"x", "4", key});
    ExpectPage(kDescription2, key);
    // Column 1, two rows below the last text, shows that page 2 ends with line ends, unlike page
    // 1.
    ExpectCursor(15, 1, key);
  }
}

TEST_F(InfoScreensInTheProgramTest, MonochromeDescriptionIsGreenOnBlack) {
  // The switch is tried in both cases, once on each page, and must colour the blank cells as well
  // as the text.
  Reach(kToDescription1, "/B");
  ExpectAttribute(0x02, "description 1 with /B");
  Reach(kToDescription2, "/b");
  ExpectAttribute(0x02, "description 2 with /b");
}

TEST_F(InfoScreensInTheProgramTest, SecondDescriptionPageKeys) {
  // The file has to be in the store before the run, because D opens it. Put there once, it serves
  // both passes of the loop.
  files_.files()["MORVAL.DOC"] = NumberedDoc(30);
  for (const char* key : {"D", "d"}) {
    Reach({"x", "4", "a", key});
    EXPECT_EQ(Row(1).substr(0, 58), "  This module will show the instructions on how to use the")
        << key << "\n"
        << Text();
    // Besides showing the text, D leaves its mark in the loan schedule's file state. The keys in
    // the next loop must leave that state at kUntried.
    EXPECT_EQ(ctx_->loan_schedule.file_state(), ScheduleFileState::kDocumentationRequested) << key;
  }
  // The "1" checks that the answer is not passed on: the main menu would take it as option 1 and
  // open a loan entry screen, and form_index would no longer be 0.
  for (const char* key : {"M", "m", "{Esc}", "{Enter}", "x", "{F2}", "1"}) {
    Reach({"x", "4", "a", key});
    EXPECT_TRUE(Shows("SELECT 1 - 4 ==>")) << key << "\n" << Text();
    EXPECT_EQ(ctx_->state.form_index, 0) << key;
    EXPECT_EQ(ctx_->loan_schedule.file_state(), ScheduleFileState::kUntried) << key;
  }
}

TEST_F(InfoScreensInTheProgramTest, ExtraPaymentHelpPagesLineByLine) {
  Reach(ToHelp());
  ExpectPage(kHelp1, "help 1");
  // 13 blanks and the 25 characters of the prompt put the cursor in column 39.
  ExpectCursor(25, 39, "help 1");
  ExpectAttribute(0x1F, "help 1");

  // F1 has a meaning of its own on the entry screen, but inside the help it turns the page as a
  // letter does.
  for (const char* key : {"{Esc}", "{F1}", "{Down}", "q"}) {
    Reach(Join(ToHelp(), {key}));
    ExpectPage(kHelp2, key);
    ExpectCursor(23, 39, key);
  }

  for (const char* key : {"{Enter}", "{F10}", "{PgDn}"}) {
    // ToHelp() already ends on help page 1, so this F7 turns that page and does not open the help
    // anew; the key after it turns page 2.
    Reach(Join(ToHelp(), {"{F7}", key}));
    ExpectPage(kHelp3, key);
    ExpectAttribute(0x1F, key);
  }

  // The third key returns to the extra payment screen, opened again on page 1; what
  // was typed on the page was stored by F7.
  Reach(Join(ToHelp(), {"{F7}", "{Enter}", "{Esc}"}));
  // The final Esc was taken by the help, so the entry screen is up and still the current form.
  EXPECT_TRUE(Shows("EXTRA PAYMENT ENTRY")) << Text();
  EXPECT_EQ(ctx_->state.form_index, kExtraPaymentEntry);
}

TEST_F(InfoScreensInTheProgramTest, DescriptionThenAnyKeyReturnsToTheMenu) {
  // The keys in turn leave the welcome screen, choose option 4, turn page 1 and answer page 2.
  vt_.Type("x").Type("4").Type("a").Type("M");
  RunShell();
  EXPECT_TRUE(ScreenShows(console_.screen(), "SELECT 1 - 4 ==>")) << console_.screen().Text();
}

TEST_F(InfoScreensInTheProgramTest, DocumentationMissingFromTheDescription) {
  // No MORVAL.DOC is put in the store here, so D leads to the message. After both Enters the
  // message is still displayed.
  vt_.Type("x").Type("4").Type("a").Type("d").Type("{Enter}").Type("{Enter}");
  RunShell();
  EXPECT_TRUE(ScreenShows(console_.screen(), "You do not have the MORVAL.DOC on this disk."))
      << console_.screen().Text();
  // The same keys plus one more: the message waits for a key, and "q" brings back the main menu.
  vt_.Type("x").Type("4").Type("a").Type("d").Type("{Enter}").Type("{Enter}").Type("q");
  RunShell();
  EXPECT_TRUE(ScreenShows(console_.screen(), "SELECT 1 - 4 ==>")) << console_.screen().Text();
}

}  // namespace
}  // namespace morvale
