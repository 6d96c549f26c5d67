// The line printer: a text channel of 80 columns. Before a character would land in
// column 81 the channel sends a line break itself; an empty line is sent as one space
// and a line break, so that a printer that drops empty lines still feeds the paper.
// This is the one place of that rule: where the bytes go (a file, a print command,
// a stream, a test's record) is a PrinterOutput.
#pragma once

#include <exception>
#include <string_view>

#include "console/errors.h"

namespace morvale {

// Where the bytes of a printout go. One printout is one job: the first Write after
// EndJob (or DropJob) begins the next.
class PrinterOutput {
 public:
  virtual ~PrinterOutput() = default;
  // Sends bytes of the current job; returns kNoError or a printer code
  // (kDeviceTimeout, kDeviceFault, kOutOfPaper, kDeviceUnavailable). After a failure
  // the caller either retries with the same bytes, or gives the job up.
  virtual ErrorCode Write(std::string_view bytes) = 0;
  // Hands the job over (a print command sees the end of its input). A failure keeps
  // the job, so that calling it again delivers it again.
  virtual ErrorCode EndJob() { return kNoError; }
  // Gives the job up after a failure the user did not retry.
  virtual void DropJob() {}
  // Sends `tail` and hands the job over without waiting on the printer (the program
  // is leaving the printout for another screen); what cannot be handed over at once
  // is given up. An output that never waits hands over as EndJob does.
  virtual void HandOverNow(std::string_view tail) {
    if ((!tail.empty() && Write(tail) != kNoError) || EndJob() != kNoError) DropJob();
  }
  // A page of the printout is complete (its trailing blank lines sent); an output
  // that sets sheets (a PDF) begins the next one here. Paper that runs on ignores it.
  virtual void PageEnded() {}
};

class PrinterChannel {
 public:
  static constexpr int kColumns = 80;

  explicit PrinterChannel(PrinterOutput& output) : output_(&output) {}
  PrinterChannel(const PrinterChannel&) = delete;
  PrinterChannel& operator=(const PrinterChannel&) = delete;
  virtual ~PrinterChannel() = default;

  // Sends text (CP437) without a line end. A failed call counts as sending nothing
  // of its text: the retry sends the same text again.
  ErrorCode Print(std::string_view text);
  // Ends the current line.
  ErrorCode EndLine();
  // Column the next character would land in, 1-based.
  int Column() const { return column_; }
  // Ends the printout: an unfinished line is ended, then the job is handed over. The
  // next Print starts a new job. On failure, calling Finish again retries the hand-over.
  ErrorCode Finish();
  // Gives the printout up (after a failure the user chose not to retry).
  void Abandon();
  // Ends the printout without waiting on the printer: a printout whose last operation
  // failed is given up, any other is handed over as far as it can be at once.
  void HandOverNow();
  // True when the last operation failed and was neither retried nor given up.
  bool Failed() const { return failed_; }
  // Tells the output that a page of the printout is complete.
  void PageEnded() { output_->PageEnded(); }

 protected:
  // For a double that owns its output: takes over the line position of another.
  void TakeLineState(const PrinterChannel& other) {
    column_ = other.column_;
    failed_ = other.failed_;
  }

 private:
  ErrorCode Track(ErrorCode code) {
    failed_ = code != kNoError;
    return code;
  }

  PrinterOutput* output_;
  int column_ = 1;
  bool failed_ = false;
};

// Hands the printout over, retried through the error handler; a printout the handler
// gives up is dropped, never handed over in part. True when it was handed over.
bool FinishPrintout(PrinterChannel& printer, ErrorHandler& errors, ErrorPlace place);

// Ends a printout that a navigation exception (an error or trap handler leaving for
// another screen) carries its printer away from: a printout whose last operation
// failed is given up, any other is handed over (and given up when that fails), so a
// print command is never left waiting for more.
class PrintoutGuard {
 public:
  PrintoutGuard(PrinterChannel& printer, bool armed)
      : printer_(printer), armed_(armed), exceptions_(std::uncaught_exceptions()) {}
  ~PrintoutGuard() {
    if (!armed_ || std::uncaught_exceptions() <= exceptions_) return;
    // Nobody is left to tell about a failed hand-over, and the user, leaving, is not
    // kept waiting for the printer: what cannot be handed over at once is given up,
    // so that it does not become the start of the next printout.
    printer_.HandOverNow();
  }
  PrintoutGuard(const PrintoutGuard&) = delete;
  PrintoutGuard& operator=(const PrintoutGuard&) = delete;

 private:
  PrinterChannel& printer_;
  bool armed_;
  int exceptions_;
};

}  // namespace morvale
