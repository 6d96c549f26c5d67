// The line printer: a text channel of 80 columns. Before a character would land in
// column 81 the channel sends a line break itself.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/errors.h"

namespace morvale {

class PrinterChannel {
 public:
  virtual ~PrinterChannel() = default;
  // Sends text (CP437) without a line end; returns kNoError or a printer code
  // (kDeviceUnavailable, kDeviceFault, kOutOfPaper). A failed call sent nothing of
  // its text, so a retry sends the same text again.
  virtual ErrorCode Print(std::string_view text) = 0;
  // Ends the current line.
  virtual ErrorCode EndLine() = 0;
  // Column the next character would land in, 1-based.
  virtual int Column() const = 0;
  // Ends a printout: a device that spools (a pipe to a print command) hands the job
  // over here. The next Print starts a new job. Returns a printer code when the job
  // could not be completed.
  virtual ErrorCode Finish() { return kNoError; }
  // A page of the printout is complete (its trailing blank lines sent); a channel
  // that sets sheets (a PDF) begins the next one here. Paper that runs on ignores it.
  virtual void PageEnded() {}
};

// A printer that keeps what it was sent, for tests; it can be told to fail.
class RecordingPrinter : public PrinterChannel {
 public:
  ErrorCode Print(std::string_view text) override;
  ErrorCode EndLine() override;
  int Column() const override { return column_; }

  // The lines received so far, the current unfinished line last.
  std::vector<std::string> Lines() const;
  // The next `count` calls fail with `code` (then the printer works again).
  void FailNext(ErrorCode code, int count = 1) {
    fail_code_ = code;
    fail_count_ = count;
  }

 private:
  bool Failing();
  std::string done_;
  std::string current_;
  int column_ = 1;
  ErrorCode fail_code_ = kNoError;
  int fail_count_ = 0;
};

}  // namespace morvale
