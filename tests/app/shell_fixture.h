// The world of a whole-program test: a virtual terminal with a fake clock, a console,
// memory files and a recording printer, and the Shell run on them; routes of keys that
// lead to each screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/shell.h"
#include "console/console.h"
#include "support/console_fixture.h"
#include "support/memory_files.h"
#include "support/recording_printer.h"
#include "support/virtual_terminal.h"

namespace morvale {

class ShellTest : public ConsoleFixture {
 protected:
  ShellTest() = default;
  // A terminal with other traits, one that reports the mouse for example.
  explicit ShellTest(DisplayInfo display) : ConsoleFixture(display) {}

  // Runs the program until it ends (its status) or the script runs out (-1).
  int RunShell(const std::string& command_line = {}) {
    shell_.reset();
    shell_.emplace(ShellWorld{console_, files_, printer_, command_line, {}});
    ctx_ = &shell_->Context();
    try {
      return shell_->Run();
    } catch (const ScriptExhausted&) {
      return -1;
    }
  }

  // Types each step of a route.
  void Route(const std::vector<std::string>& steps) {
    for (const std::string& step : steps) vt_.Type(step);
  }
  // Runs the program along a route, then ten idle ticks, until the script is used up.
  void Reach(const std::vector<std::string>& keys) {
    Route(keys);
    vt_.Type("{Wait:10}");
    EXPECT_EQ(RunShell(), -1);
  }

  std::string Row(int row) const { return console_.screen().RowText(row); }
  // Columns first..last of a row, as CP437 bytes.
  std::string Cols(int row, int first, int last) const {
    return console_.screen().RowBytes(row).substr(static_cast<size_t>(first - 1),
                                                  static_cast<size_t>(last - first + 1));
  }
  std::string Text() const { return console_.screen().Text(); }
  bool Shows(std::string_view text) const { return Text().find(text) != std::string::npos; }

  MemoryFileStore files_;
  RecordingPrinter printer_;
  std::optional<Shell> shell_;
  ShellContext* ctx_ = nullptr;
};

// Routes from the start of the program. The loan: amount 100,000.00, 10.5 %, 30 years,
// by month from 01/92, no printing, 100.00 extra a month.
inline std::vector<std::string> LoanKeys(bool with_extra = true) {
  std::vector<std::string> keys = {"100000{Enter}", "10.5{Enter}", "30", "{Enter}", "1",
                                   "{Enter}",       "01",          "92", "N"};
  if (with_extra) keys.push_back("100{Enter}");
  return keys;
}
inline std::vector<std::string> Join(std::vector<std::string> a,
                                     const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
inline const std::vector<std::string> kToMenu = {"x"};
// Comparison loan entry with the amount typed; the cursor in INTEREST RATE.
inline const std::vector<std::string> kToLoanEntry = {"x", "1", "{Enter}", "100000{Enter}"};
inline std::vector<std::string> ToTable() {
  return Join(Join({"x", "1", "{Enter}"}, LoanKeys()), {"{F2}"});
}
// Loan 5 on the comparison screen, then F4.
inline std::vector<std::string> ToEmptyExtraPayment() {
  return Join(Join({"x", "1", "5{Enter}", "{Enter}"}, LoanKeys(false)), {"{F4}"});
}
// The same, with 01/92 typed into row 1.
inline std::vector<std::string> ToExtraPayment() { return Join(ToEmptyExtraPayment(), {"0192"}); }
inline const std::vector<std::string> kToDescription1 = {"x", "4"};
inline const std::vector<std::string> kToDescription2 = {"x", "4", "a"};
inline std::vector<std::string> ToHelp() { return Join(ToEmptyExtraPayment(), {"{F7}"}); }
inline const std::vector<std::string> kToViewerFirst = {"x", "4", "a", "d"};
inline const std::vector<std::string> kToViewerPage = {"x", "4", "a", "d", "{Enter}", "{Enter}"};

// "Line 001" ... with the END line as line end_line.
inline std::string NumberedDoc(int end_line) {
  std::string text;
  for (int i = 1; i < end_line; ++i) {
    char line[16];
    std::snprintf(line, sizeof line, "Line %03d", i);
    text += std::string(line) + "\r\n";
  }
  return text + "END of the guide\r\n";
}

// The keys of LoanKeys() typed from the loan number on (Enter leaves the number first).
// The cursor ends on the F4 key.
inline const std::vector<std::string> kLoanKeysFromNumber = Join({"{Enter}"}, LoanKeys());
inline void TypeLoan(VirtualTerminal& vt) {
  for (const std::string& keys : kLoanKeysFromNumber) vt.Type(keys);
}
// The same loan printed: PRINT "Y", SINGLE SHEET "N".
inline void TypePrintedLoan(VirtualTerminal& vt) {
  for (int i = 0; i < 9; ++i) vt.Type(kLoanKeysFromNumber[static_cast<size_t>(i)]);
  vt.Type("Y").Type("N").Type("100{Enter}");
}
inline bool ScreenShows(const Screen& screen, std::string_view text) {
  return screen.Text().find(text) != std::string::npos;
}

}  // namespace morvale
