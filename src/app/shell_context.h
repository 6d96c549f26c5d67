// Everything the shell's screens share for the run, owned by the Shell and passed to
// each screen by reference: the console and the other platform seams, the shell state,
// the current form with the editor's control record, the loan values, the error
// handler, the loan's extra payment schedule and the hand-over point to the extra
// payment screen.
#pragma once

#include <cstdint>
#include <functional>

#include "amortization/calculation.h"
#include "app/error_handler.h"
#include "app/loan_terms.h"
#include "app/navigation.h"
#include "app/shell_state.h"
#include "console/console.h"
#include "console/files.h"
#include "console/printer.h"
#include "forms/form_editor.h"
#include "forms/form_session.h"
#include "forms/form_state.h"
#include "schedule/extra_payment_schedule.h"

namespace morvale {

struct ShellContext;

// Where the shell hands over to the extra payment screen (form VARIABL, already
// loaded and painted), which runs until it hands over; `resume` re-enters its editing
// loop after an error, the cursor on `field` when that is not 0. Unset: the shell
// goes back to the loan entry screen with its values, as that screen's F3 would.
using ExtraPaymentScreen = std::function<Leave(ShellContext&, bool resume, int field)>;

struct ShellContext {
  ShellContext(Console& c, FileStore& f, PrinterChannel& p)
      : console(c),
        files(f),
        printer(p),
        errors(c, state, loan_schedule),
        editor(c),
        loan_schedule(f, errors) {}

  Console& console;
  FileStore& files;
  PrinterChannel& printer;
  ShellState state;
  ShellErrorHandler errors;
  FormEditor editor;
  FormSession forms;
  FormState form_state;
  EditPhase edit_phase = kPhaseStart;
  LoanTerms terms;
  ExtraPaymentSchedule loan_schedule;
  ExtraPaymentScreen extra_payment_screen;
};

}  // namespace morvale
