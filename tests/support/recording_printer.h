// The line printer of the tests: the real channel (console/printer.h, with its
// 80-column rule) writing into a record instead of a device. It can be told to fail.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/printer.h"

namespace morvale {

// Keeps the bytes it is sent, and counts the jobs handed over and given up.
class RecordingOutput : public PrinterOutput {
 public:
  ErrorCode Write(std::string_view bytes) override;
  ErrorCode EndJob() override;
  void DropJob() override;

  // The lines received so far (line breaks taken away), the unfinished line last.
  std::vector<std::string> Lines() const;
  const std::string& Bytes() const { return bytes_; }
  // The bytes of each job handed over, in order.
  const std::vector<std::string>& Jobs() const { return jobs_; }
  int JobsDropped() const { return dropped_; }

  // The next `count` writes fail with `code` (then the printer works again).
  void FailNext(ErrorCode code, int count = 1) {
    fail_code_ = code;
    fail_count_ = count;
  }
  // The next `count` hand-overs fail with `code`.
  void FailJobs(ErrorCode code, int count = 1) {
    job_fail_code_ = code;
    job_fail_count_ = count;
  }

 private:
  std::string bytes_;
  size_t job_start_ = 0;  // where the current job begins in bytes_
  std::vector<std::string> jobs_;
  int dropped_ = 0;
  ErrorCode fail_code_ = kNoError;
  int fail_count_ = 0;
  ErrorCode job_fail_code_ = kNoError;
  int job_fail_count_ = 0;
};

// A channel with its own record; assigning another takes over its record (a fresh
// one starts the record again).
class RecordingPrinter : public RecordingOutput, public PrinterChannel {
 public:
  RecordingPrinter() : PrinterChannel(static_cast<RecordingOutput&>(*this)) {}
  RecordingPrinter(const RecordingPrinter&) = delete;
  RecordingPrinter& operator=(const RecordingPrinter& other) {
    static_cast<RecordingOutput&>(*this) = other;
    TakeLineState(other);
    return *this;
  }
};

}  // namespace morvale
