// The loan entry form as the schedule sees it: field texts read and written by field
// number, and redrawn through the editor.
#pragma once

#include "forms/form_def.h"
#include "forms/form_editor.h"
#include "schedule/schedule.h"

namespace morvale {

class LoanFormFields : public LoanEntryFields {
 public:
  LoanFormFields(FormDef& form, FormEditor& editor) : form_(form), editor_(editor) {}

  std::string Text(LoanField field) const override;
  void SetText(LoanField field, std::string_view text) override;
  void Redraw(LoanField first, LoanField last) override;

 private:
  FormDef& form_;
  FormEditor& editor_;
};

}  // namespace morvale
