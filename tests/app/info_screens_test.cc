#include "app/info_screens.h"

#include "app/app_fixture.h"
#include "app/command_line.h"

namespace morvale {
namespace {

using InfoScreensTest = AppTest;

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
  vt_.Type("x");
  ShowWelcome(console_, 0);
  const std::string version_line = VersionText();
  const std::string version = version_line.substr(0, version_line.find('\n'));
  ASSERT_EQ(version.rfind("morvale ", 0), 0u);
  const std::string shown = "     Version " + version.substr(8) + "  ";
  EXPECT_EQ(Row(18).substr(0, shown.size()), shown);
}

TEST_F(InfoScreensTest, WelcomeThroughTheMonochromeFilterIsGreenOnBlack) {
  vt_.Type("x");
  ShowWelcome(console_, 3);
  EXPECT_EQ(console_.screen().At(2, 3).attr, 0x02);
  EXPECT_EQ(console_.screen().Foreground(), 2);
  EXPECT_EQ(console_.screen().Background(), 0);
}

TEST_F(InfoScreensTest, DescriptionAsksForTheDocumentationWithEitherCase) {
  for (const char* key : {"D", "d"}) {
    vt_.Type(" ").Type(key);
    EXPECT_TRUE(ShowDescription(console_)) << key;
  }
  for (const char* key : {"M", "{Esc}", "x", "{F2}"}) {
    vt_.Type("{Enter}").Type(key);
    EXPECT_FALSE(ShowDescription(console_)) << key;
  }
}

TEST_F(InfoScreensTest, DescriptionPages) {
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
  console_.screen().Clear();
  EXPECT_THROW(ShowDescription(console_), ScriptExhausted);  // waiting on page 1
  EXPECT_ROW_STARTS(2, "       The MORVALE is a program that will help ");
  EXPECT_ROW_STARTS(12, "  Option 1 will produce a Loan Comparison Table.  It will show how ");
  EXPECT_ROW_STARTS(21, "  ending balance using the amount(s) extra per month. ");
  EXPECT_ROW_STARTS(23, "  Press any key to continue");
  EXPECT_EQ(console_.screen().Cursor().row, 23);  // no line end after the last line
  EXPECT_EQ(console_.screen().Cursor().col, 28);
}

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

  vt_.Type("a").Type("b").Type("c");
  ShowExtraPaymentHelp(console_);
  EXPECT_TRUE(vt_.ScriptDone());
}

}  // namespace
}  // namespace morvale
