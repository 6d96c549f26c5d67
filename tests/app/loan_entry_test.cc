#include "app/loan_entry.h"

#include <gtest/gtest.h>

#include "app/shell_fixture.h"

// The loan entry screen filled from a loan's file: the figures the keys compute must
// come from the values on the screen, also when the cursor has not visited them.

namespace morvale {
namespace {

// The whole program run on the loan entry screen.
using LoanEntryScreenTest = ShellTest;

constexpr const char* kLoan07 =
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
    files_.files()["LOAN07.DAT"] = kLoan07;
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
  files_.files()["LOAN07.DAT"] = kLoan07;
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

}  // namespace
}  // namespace morvale
