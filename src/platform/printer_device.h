// The real line printer. The destination comes from MORVALE_PRINTER:
//   unset or empty  append to MORVALE.PRN in the current directory;
//   "|command"      pipe to the command, run by /bin/sh -c (for example "|lp");
//   anything else   a file path to append to.
// The channel holds 80 columns: before a character would land in column 81 a line
// break is sent first. An empty line is sent as one space and a line break.
// The destination is opened on the first output of a printout and closed by Finish
// (an unfinished line is ended first; a pipe's command then sees the end of its input
// and is waited for).
// Failures: cannot open 68 (kDeviceUnavailable), write failure or a printer command
// that died or failed 25 (kDeviceFault), no space left 27 (kOutOfPaper). A broken
// pipe is reported as a failure, never delivered as SIGPIPE.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "console/printer.h"

namespace morvale {

class PrinterDevice : public PrinterChannel {
 public:
  static constexpr int kColumns = 80;

  // destination: the value of MORVALE_PRINTER, nullopt when it is not set.
  explicit PrinterDevice(std::optional<std::string> destination);
  // Reads MORVALE_PRINTER.
  static PrinterDevice FromEnvironment();
  ~PrinterDevice() override;
  PrinterDevice(PrinterDevice&& other) noexcept;
  PrinterDevice(const PrinterDevice&) = delete;
  PrinterDevice& operator=(const PrinterDevice&) = delete;
  PrinterDevice& operator=(PrinterDevice&&) = delete;

  ErrorCode Print(std::string_view text) override;
  ErrorCode EndLine() override;
  int Column() const override { return column_; }
  ErrorCode Finish() override;

  // What the destination was understood as, for messages and tests.
  bool IsPipe() const { return is_pipe_; }
  const std::string& Target() const { return target_; }

 private:
  ErrorCode Open();
  // Writes bytes whole; a chunk that failed part-way is resumed, not repeated, when
  // the same chunk is sent again (the error handler's retry).
  ErrorCode Send(const std::string& bytes);
  ErrorCode WriteAll(const char* data, size_t size, size_t& written);
  ErrorCode ClosePipe();

  std::string target_;
  bool is_pipe_ = false;
  int fd_ = -1;
  pid_t child_ = -1;
  int column_ = 1;
  std::string resume_chunk_;
  size_t resume_offset_ = 0;
};

}  // namespace morvale
