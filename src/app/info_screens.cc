/*
 * Shows fixed pages of text, each replacing the whole screen and waiting for a key. The pages are
 * arrays of lines that ShowPage clears the screen for and writes; the three public functions
 * choose their order and read the keys. Nothing here saves or restores what was on the screen, so
 * a caller that needs its form again has to paint it afresh. The welcome page joins
 * MORVALE_VERSION to its neighbours at compile time, so that macro must be a string literal.
 */
#include "app/info_screens.h"

#include <string_view>

#include "app/prompt.h"
#include "version.h"

namespace morvale {
namespace {

// Taking the array by reference lets the compiler deduce N, so lines can be added to or removed
// from a page without keeping a count. A pointer parameter would lose that length.
template <size_t N>
void ShowPage(Console& console, const std::string_view (&lines)[N], bool end_last_line) {
  console.screen().Clear();
  WriteLines(console.screen(), lines, N, end_last_line);
}

// The maker's notice names the project, not a person, and says where problems go.
constexpr std::string_view kWelcome[] = {
    "",
    "  Welcome to the",
    "",
    "",
    "                M O R V A L E",
    "",
    "",
    "",
    "",
    "  The Morvale is program that can show you how to",
    "  pay off a mortgage faster and save interest costs by paying extra",
    "  amounts per month.  It will keep track of any amount extra you",
    "  make.",
    "",
    "",
    "",
    "     Morvale - free software for home owners",
    "     Version " MORVALE_VERSION "  ",
    "     Report problems in the Morvale project's issue tracker",
    "",
    "    Press any key to continue..",
};

// Page one of the description, covering menu options 1 and 2. Its 23 lines are shown without
// ending the last one, and any key goes on to kDescription2.
constexpr std::string_view kDescription1[] = {
    "",
    "       The MORVALE is a program that will help",
    "  you evaluate how much interest you can save by adding variable",
    "  extra amounts to your regular monthly payment.  By paying extra",
    "  amounts each month you can pay off your mortgage faster and,",
    "  depending on how much extra you pay, save thousands in interest",
    "  costs.",
    "",
    "       This program has 4 Menu options which are described briefly",
    "  below.",
    "",
    "  Option 1 will produce a Loan Comparison Table.  It will show how ",
    "  much of each payment will be applied to interest and principal ",
    "  using either a fixed or variable amount extra per month, the payment",
    "  distribution of the same mortgage if no accelerated payments are",
    "  made and ending balances.",
    "",
    "  Option 2 will produce an Accelerated Amortization Table.  It will",
    "  show how much of each payment will be applied to interest and",
    "  principal, cumulative amounts paid to interest and principal and an",
    "  ending balance using the amount(s) extra per month.",
    "",
    "  Press any key to continue",
};

// The letters offered here are interpreted in ShowDescription, which compares the answer with D
// alone. Another choice would need a test there and a wider result than its bool.
constexpr std::string_view kDescription2[] = {
    "",
    "  Option 3 will produce an Amortization Table.  It will show the same",
    "  information as Option 2 but will not apply any extra amounts per",
    "  month.",
    "",
    "  Option 4 will allow you to read the documentation about this",
    "  program.  ",
    "",
    "     Press   M   to return to the Main Menu ...",
    "",
    "     Press   D   to read the Documentation File for this Program",
    "",
    " The Documentation File contains instructions on how to use this program.",
    "",
};

// At 25 lines this is the longest page, which is why its last line is not ended: that would call
// for a 26th row. The nine periods per screen it promises are kPeriodRowsPerPage, and the F2 and
// F3 texts follow ExtraPaymentEntry::Act, so a change there has to be made here as well.
constexpr std::string_view kHelp1[] = {
    "                      HOW TO USE THIS SCREEN",
    "       This screen allows you to enter any combination of extra   ",
    "  payments for any range of months.  For example, you can pay $25 ",
    "  extra from 10/92 to 03/93 and then pay $425 on 06/93 and then enter",
    "  $35 from 09/93 to 12/93 and so on.  You can enter any combination",
    "  of dates and amounts provided it is within the constraints of the",
    "  loan amount and payment dates.                                  ",
    "",
    "       There are several Function keys that are active for this   ",
    "  screen.  You can enter up to 9 payment periods per screen.  If  ",
    "  there are more, you can scroll down to a blank screen using the F10",
    "  key.  If you are on Screen page 2 or beyond you can scroll up using",
    "  the F9 key.                                                     ",
    "",
    "       The F1 key is a help key which, when pressed, gives brief  ",
    "  information about what should be entered in that field.         ",
    "",
    "       The F2 key will produce the Loan Comparison or Accelerated ",
    "  Amortization table using the values that have been entered.     ",
    "",
    "       The F3 key will return you to the previous entry screen to ",
    "  allow changing of loan amounts, interest rates, start dates, etc.",
    "  All entries on the screen will be saved. ",
    "",
    "             Press any key to continue",
};

// The difference it explains between F4 and F5 rests on ExtraPaymentEntry::Act: F4 calls
// DeleteSchedule as well as ClearSchedule, while F5 calls ClearSchedule alone and leaves the file
// on disk.
constexpr std::string_view kHelp2[] = {
    "",
    "       The F4 key will clear all extra payment entries on the Extra",
    "  Payment Screen and physically remove the corresponding file     ",
    "  associated with that loan number on disk.  Thus, when re-entering",
    "  this program and entering the corresponding loan number, a new file",
    "  will be created.                                                ",
    "",
    "       The F5 Key will clear all extra payment entries on the Extra",
    "  Payment Screen.  The corresponding file for this loan number will",
    "  still be on disk and will be recalled if you enter this loan number",
    "  on the previous screen.                                         ",
    "",
    "       The F6 key will sort the dates on this entry screen in     ",
    "  numerical order.  You need not enter them in numerical order but",
    "  they will be stored on disk in numerical order.                 ",
    "",
    "       The F7 key displayed this information.                     ",
    "",
    "       The F8 will display the loan amount, interest rate, term in",
    "  months and the from and to dates of the loan. This will assist you",
    "  to determine start and end dates of accelerated payments.       ",
    "",
    "             Press any key to continue",
};

// The condition given for F10 is decided in ExtraPaymentEntry::Act, which moves on only when
// storing the page yields a next slot beyond the page's first one.
constexpr std::string_view kHelp3[] = {
    "",
    "       The F9 key will scroll up 1 screen page.   If you are already",
    "  on Screen #1, a message ALREADY ON SCREEN 1 will display.",
    "",
    "       The F10 key will scroll down 1 screen page provided some data",
    "  has been entered.  If you press F10 and no data has been entered, ",
    "  a message NO VALUES ENTERED will display.",
    "   ",
    "",
    "  Press any key to return to Extra Payment Entry screen.     ",
};

}  // namespace

// Zero selects the first colour pair and any other image_filter, negative ones included, the
// second. The colour is set before the page is cleared and written, and it is not set back
// afterwards; the other pages here choose none of their own.
void ShowWelcome(Console& console, int image_filter) {
  if (image_filter == 0) {
    console.screen().SetColor(15, 1);
  } else {
    console.screen().SetColor(2, 0);
  }
  ShowPage(console, kWelcome, true);
  WaitForKey(console);
}

// The key that ends the first page is discarded; only the one pressed on the second decides. True
// asks for the documentation, and every answer other than D, M among them, returns false.
bool ShowDescription(Console& console) {
  ShowPage(console, kDescription1, false);
  WaitForKey(console);
  ShowPage(console, kDescription2, true);
  return AnswerOf(WaitForKey(console)) == 'D';
}

// Shows three pages in a row, with no key that leaves early. The form underneath is overwritten,
// so the F7 action stores the typed rows before calling this and then has the entry screen loaded
// and opened again; without that store the typing would be lost.
void ShowExtraPaymentHelp(Console& console) {
  ShowPage(console, kHelp1, false);
  WaitForKey(console);
  ShowPage(console, kHelp2, false);
  WaitForKey(console);
  ShowPage(console, kHelp3, true);
  WaitForKey(console);
}

}  // namespace morvale
