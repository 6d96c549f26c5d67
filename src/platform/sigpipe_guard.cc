/*
 * Blocks SIGPIPE in the calling thread for the guard's lifetime, then restores the mask the
 * constructor saved.
 */
#include "platform/sigpipe_guard.h"

#include <cerrno>
#include <ctime>

namespace morvale {

SigpipeGuard::SigpipeGuard() {
  sigset_t pipe_set;
  sigemptyset(&pipe_set);
  sigaddset(&pipe_set, SIGPIPE);
  sigset_t pending;
  sigpending(&pending);
  already_pending_ = sigismember(&pending, SIGPIPE) == 1;
  pthread_sigmask(SIG_BLOCK, &pipe_set, &old_);
}

SigpipeGuard::~SigpipeGuard() {
  // A SIGPIPE pending before the guard is not consumed here; it stays pending for its owner.
  if (!already_pending_) {
    sigset_t pipe_set;
    sigemptyset(&pipe_set);
    sigaddset(&pipe_set, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    if (sigismember(&pending, SIGPIPE) == 1) {
      const timespec zero{0, 0};
      // A zero timeout polls without waiting; only EINTR repeats the call.
      while (sigtimedwait(&pipe_set, nullptr, &zero) == -1 && errno == EINTR) {
      }
    }
  }
  pthread_sigmask(SIG_SETMASK, &old_, nullptr);
}

}  // namespace morvale
