// The loan entry texts of loan 7 (100,000.00 at 10.5 % for 30 years from 11/92), as the
// schedule reads them, for tests that save and load that loan's file.
#pragma once

#include <string>
#include <string_view>

#include "schedule/extra_payment_schedule.h"

namespace morvale::testing_support {

class Loan7Fields : public LoanEntryFields {
 public:
  std::string Text(LoanField f) const override {
    switch (f) {
      case LoanField::kLoanNumber:
        return " 7";
      case LoanField::kDescription:
        return "MAIN STREET HOUSE   ";
      case LoanField::kAmount:
        return "  100,000.00";
      case LoanField::kRate:
        return "10.500";
      case LoanField::kYears:
        return "30";
      case LoanField::kMonths:
        return "   ";
      case LoanField::kDisplayBy:
        return "1";
      case LoanField::kStartMonth:
        return "11";
      case LoanField::kStartYear:
        return "92";
    }
    return "";
  }
  void SetText(LoanField, std::string_view) override {}
  void Redraw(LoanField, LoanField) override {}
};

}  // namespace morvale::testing_support
