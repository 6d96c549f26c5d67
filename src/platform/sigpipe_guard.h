// Keeps SIGPIPE from killing the program while it writes to a reader that may have
// gone (a print command that died, a pipe whose reader closed it): the signal is
// blocked for the write and a signal the write raised is taken off the pending set
// before the old mask comes back, so EPIPE is all that remains.
#pragma once

#include <signal.h>

namespace morvale {

class SigpipeGuard {
 public:
  SigpipeGuard();
  ~SigpipeGuard();
  SigpipeGuard(const SigpipeGuard&) = delete;
  SigpipeGuard& operator=(const SigpipeGuard&) = delete;

 private:
  sigset_t old_{};
  bool already_pending_ = false;
};

}  // namespace morvale
