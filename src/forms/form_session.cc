#include "forms/form_session.h"

#include <algorithm>
#include <cstddef>

#include "console/console.h"
#include "forms/show_screen.h"
#include "forms/stored_screens.h"

namespace morvale {

void FormSession::LoadForm(int form_index, Console& console, int image_filter, FormState& state) {
  const BuiltInForm next = BuiltInFormOf(form_index);
  // Only the loan entry form's texts are worth keeping; the extra payment form loaded
  // over itself (after its help screen or a reset) must not overwrite them.
  if (form_.FieldCount() == kLoanEntryFieldCount) {
    keep_count_ = kKeptLoanTexts;
    if (next != BuiltInForm::kCompareV) {
      for (int i = 1; i <= kKeptLoanTexts && i < static_cast<int>(form_.strings.size()); ++i) {
        saved_loan_texts_[static_cast<std::size_t>(i - 1)] =
            form_.strings[static_cast<std::size_t>(i)].text;
      }
    }
  }

  form_ = ReadDefinition(DefinitionText(next));

  if (next == BuiltInForm::kCompareV && keep_count_ > 0) {
    const int n = std::min(keep_count_, form_.FieldCount());
    for (int i = 1; i <= n; ++i) {
      form_.strings[static_cast<std::size_t>(i)].text =
          saved_loan_texts_[static_cast<std::size_t>(i - 1)];
    }
  }

  ShowFormScreen(form_index, console, image_filter, state);
}

void FormSession::ShowFormScreen(int form_index, Console& console, int image_filter,
                                 FormState& state) {
  ShowStoredScreen(console, StoredScreenOfForm(form_index), image_filter);
  state.currentField = 1;
}

}  // namespace morvale
