// The whole program on a virtual terminal, memory files and a recording printer, for
// the review scenarios: routes of keys that lead to each screen, and screen compares.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/shell.h"
#include "console/files.h"
#include "console/printer.h"
#include "shell_fixture.h"
#include "support/virtual_terminal.h"

namespace morvale {

class ReviewTest : public ShellTest {
 protected:
  // Types each step of a route.
  void Route(const std::vector<std::string>& steps) {
    for (const std::string& step : steps) vt_.Type(step);
  }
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

}  // namespace morvale
