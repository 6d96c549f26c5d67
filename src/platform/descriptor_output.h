// The commands' standard output: a stream buffer over a file descriptor that keeps
// why a write failed ("No space left on device", "Bad file descriptor"; "Broken pipe"
// where SIGPIPE is ignored), taken from the write itself, as its failure_reason(). A
// stream's own state says only that it failed, and errno read later has been
// overwritten by then.
#pragma once

#include <array>
#include <cstddef>
#include <streambuf>

#include "console/files.h"

namespace morvale {

class DescriptorOutput final : public std::streambuf, public FailureReason {
 public:
  explicit DescriptorOutput(int fd) : fd_(fd) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
  }
  // What is still buffered is written; a failure then has no one left to tell.
  ~DescriptorOutput() override { Drain(); }
  DescriptorOutput(const DescriptorOutput&) = delete;
  DescriptorOutput& operator=(const DescriptorOutput&) = delete;

  // failure_reason(): the system's words for the first write that failed, or "".
  // After it every write fails, so the stream's state and the reason agree.

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* data, std::streamsize size) override;
  int sync() override;

 private:
  bool Drain();
  bool WriteAll(const char* data, std::size_t size);

  int fd_;
  bool failed_ = false;
  std::array<char, 64 * 1024> buffer_{};
};

}  // namespace morvale
