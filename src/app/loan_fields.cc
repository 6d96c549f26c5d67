/*
 * Field numbers index the form's own texts directly; SetText changes only the stored string, and
 * Redraw has the editor display a range of them.
 */
#include "app/loan_fields.h"

namespace morvale {

std::string LoanFormFields::Text(LoanField field) const {
  return form_.strings[static_cast<size_t>(field)].text;
}

void LoanFormFields::SetText(LoanField field, std::string_view text) {
  form_.strings[static_cast<size_t>(field)].text = std::string(text);
}

void LoanFormFields::Redraw(LoanField first, LoanField last) {
  editor_.DisplayFields(static_cast<int>(first), static_cast<int>(last), form_.strings, form_.fields);
}

}  // namespace morvale
