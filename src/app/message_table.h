// The 20 numbered texts of the entry screens' validation messages. Filled once at
// start-up; only the loan information templates 10 and 11 are written into later.
#pragma once

#include <array>
#include <string>

namespace morvale {

class MessageTable {
 public:
  static constexpr int kCount = 20;
  static constexpr int kLoanInformation = 10;  // template filled by CaptureLoanHeader
  static constexpr int kDateRange = 11;        // template filled by CaptureLoanHeader

  // Fills all 20 texts.
  MessageTable();

  // Text n, 1-20. Out-of-range numbers are a caller bug (asserted).
  const std::string& Text(int n) const;
  std::string& Text(int n);

 private:
  std::array<std::string, kCount + 1> texts_;  // index 0 unused
};

}  // namespace morvale
