// FormSession: the current form and what survives from one LoadForm to the next.
//
// LoadForm(index) makes a built-in form current (0 MENU, 1 and 2 COMPAREV, any other
// VARIABL), rebuilding its field table and strings from the definition, and shows its
// stored screen. The thirteen loan entry texts (fields 1-13 of COMPAREV) are kept when
// the loan entry form is left for the menu or the extra payment screen and put back
// when the loan entry form is loaded again, so the user finds the values last entered.
// A reload of the loan entry form while it is current also puts back the kept texts:
// entries made since they were kept are dropped (the reset answer "Y" relies on this).
//
// On return FormState::currentField is 1 and the caller enters the form's screen; the
// editor pads, validates and draws the field texts when it starts the form.
#pragma once

#include <array>
#include <string>

#include "forms/form_def.h"
#include "forms/form_definitions.h"
#include "forms/form_state.h"

namespace morvale {

class Console;

inline constexpr int kKeptLoanTexts = 13;
// The field count of the loan entry form, by which LoadForm recognises it.
inline constexpr int kLoanEntryFieldCount = 17;

class FormSession {
 public:
  // The seven steps: keep the loan texts when leaving the loan entry form, rebuild
  // the tables, put the kept texts back into the loan entry form, clear the screen and
  // show the form's stored screen through image_filter (0 colour, 3 monochrome), and
  // set currentField to 1.
  void LoadForm(int form_index, Console& console, int image_filter, FormState& state);

  // Steps 6 and 7 alone, for a form that stays loaded with the values typed: clears
  // the screen, shows the stored screen of form_index and sets currentField to 1.
  static void ShowFormScreen(int form_index, Console& console, int image_filter, FormState& state);

  // The current form; empty (no records) before the first LoadForm. The application
  // reads and writes its field texts and skip members.
  FormDef& Form() { return form_; }
  const FormDef& Form() const { return form_; }

  // SavedLoanTexts 1 to 13 (element 0 is text 1) and KeepCount (0 until the loan
  // entry form was first replaced, then 13).
  const std::array<std::string, kKeptLoanTexts>& SavedLoanTexts() const {
    return saved_loan_texts_;
  }
  int KeepCount() const { return keep_count_; }

 private:
  FormDef form_;
  std::array<std::string, kKeptLoanTexts> saved_loan_texts_{};
  int keep_count_ = 0;
};

}  // namespace morvale
