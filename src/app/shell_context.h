// Everything the shell's screens share for the run, owned by the Shell and passed to
// each screen by reference: the console and the other platform seams, the shell state,
// the current form with the editor's control record, the loan values, the error
// handler, and the hand-over points to the extra payment schedule.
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

namespace morvale {

struct ShellContext;

// Where the shell hands over to the extra payment schedule. Each is optional; an
// unset point is skipped as described.
struct ScheduleHandOver {
  // LoadSchedule: called while the cursor is on the loan entry screen's description
  // field (the loan number has just been left). Unset: no loan file is read.
  std::function<void(ShellContext&)> load_schedule;
  // CaptureLoanHeader: called when F4 is accepted, before the extra payment screen.
  std::function<void(ShellContext&)> capture_loan_header;
  // The periods of the loaded schedule for a variable-schedule table request.
  std::function<ExtraPeriods(ShellContext&)> periods;
  // Runs the extra payment screen (form VARIABL, already loaded and painted) until it
  // hands over; `resume` re-enters its editing loop after an error, the cursor on
  // `field` when that is not 0. Unset: the shell goes back to the loan entry screen
  // with its values, as the screen's F3 would.
  std::function<Leave(ShellContext&, bool resume, int field)> extra_payment_screen;
};

struct ShellContext {
  ShellContext(Console& c, FileStore& f, PrinterChannel& p)
      : console(c), files(f), printer(p), errors(c, state), editor(c) {}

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
  ScheduleHandOver schedule;
};

}  // namespace morvale
