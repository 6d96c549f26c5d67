// The one error handler of the program. Every failed file, printer or calculation
// operation reaches it with its ErrorCode and ErrorPlace (through WithErrorHandler,
// console/errors.h). It tells the user at row 23, column 5 (or on the general error
// screen) and then retries, gives the operation up, or leaves to a safe screen by
// throwing a NavigationRequest.
//
// ErrorPlace: each module numbers its own fallible operations (the tables in the
// 5000s, the documentation viewer in the 6000s, the loan file in the 8000s). The
// number is only shown, never interpreted.
#pragma once

#include "app/shell_state.h"
#include "console/console.h"
#include "console/errors.h"
#include "schedule/extra_payment_schedule.h"

namespace morvale {

class ShellErrorHandler : public ErrorHandler {
 public:
  // The schedule holds the state of the loan file (and the documentation request);
  // it is only used once an error arrives, so it may be constructed after this.
  ShellErrorHandler(Console& console, ShellState& state, ExtraPaymentSchedule& schedule)
      : console_(console), state_(state), schedule_(schedule) {}

  // Printer not ready (24, 25, 27, 68): Enter retries, "R" returns to the entry screen.
  // Disk full (61): the save is abandoned, back to the entry screen's editing loop.
  // File not found (53): the missing documentation screen when the documentation was
  //   asked for; otherwise the loan file does not exist: kAbandon, no message.
  // File already open (55): retry. End of file (62): message, then the main menu.
  // Disk not ready (71, 72) and device I/O error (57): Enter retries, "R" leaves.
  // Anything else: the general error screen, then ReturnToScreen.
  Outcome Handle(ErrorCode code, ErrorPlace place) override;

 private:
  Outcome PrinterNotReady();
  Outcome DiskFull();
  Outcome FileNotFound();
  Outcome EndOfFile();
  Outcome DiskNotReady();
  Outcome DeviceIoError();
  [[noreturn]] void GeneralError(ErrorCode code, ErrorPlace place);
  Console& console_;
  ShellState& state_;
  ExtraPaymentSchedule& schedule_;
};

}  // namespace morvale
