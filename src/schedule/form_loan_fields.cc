/*
 * Maps a loan field to the form row whose index is the field's enum value and passes redraw
 * requests to the callback.
 */
#include "schedule/form_loan_fields.h"

#include <utility>

namespace morvale {

FormLoanFields::FormLoanFields(FormStrings& strings, std::function<void(int, int)> redraw)
    : strings_(strings), redraw_(std::move(redraw)) {}

std::string FormLoanFields::Text(LoanField field) const {
  const auto row = static_cast<std::size_t>(field);
  return row < strings_.size() ? strings_[row].text : std::string();
}

void FormLoanFields::SetText(LoanField field, std::string_view text) {
  const auto row = static_cast<std::size_t>(field);
  if (row < strings_.size()) strings_[row].text = std::string(text);
}

void FormLoanFields::Redraw(LoanField first, LoanField last) {
  // Calling an empty std::function would throw, so without a callback the request does nothing.
  if (redraw_) redraw_(static_cast<int>(first), static_cast<int>(last));
}

}  // namespace morvale
