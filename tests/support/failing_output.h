// An output that takes nothing and says why, as the program's standard output does
// (platform/descriptor_output.h): the message of a failed write names the cause.
#pragma once

#include <streambuf>
#include <string>
#include <utility>

#include "console/files.h"

namespace morvale::testing {

class FailingOutput : public std::streambuf, public FailureReason {
 public:
  explicit FailingOutput(std::string cause) : cause_(std::move(cause)) {}

 protected:
  int_type overflow(int_type) override { return Fail(); }
  std::streamsize xsputn(const char*, std::streamsize) override {
    Fail();
    return 0;
  }

 private:
  int_type Fail() {
    failure_reason_ = cause_;
    return traits_type::eof();
  }

  std::string cause_;
};

}  // namespace morvale::testing
