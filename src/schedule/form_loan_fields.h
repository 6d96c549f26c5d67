// LoanEntryFields over the loan entry form's texts (COMPAREV's FormStrings), for the
// loan entry screen to hand to LoadSchedule and CaptureLoanHeader.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "forms/form_def.h"
#include "schedule/extra_payment_schedule.h"

namespace morvale {

class FormLoanFields : public LoanEntryFields {
 public:
  // `redraw(first, last)` draws the texts of fields first..last (the editor's
  // DisplayFields). `strings` must hold the loan entry form's rows 0..9 at least and
  // outlive this object.
  FormLoanFields(FormStrings& strings, std::function<void(int first, int last)> redraw);

  // A missing row reads as an empty text.
  std::string Text(LoanField field) const override;
  void SetText(LoanField field, std::string_view text) override;
  void Redraw(LoanField first, LoanField last) override;

 private:
  FormStrings& strings_;
  std::function<void(int, int)> redraw_;
};

}  // namespace morvale
