#include "platform/printer_device.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <utility>

extern char** environ;

namespace morvale {
namespace {

constexpr const char* kDefaultFile = "MORVALE.PRN";

ErrorCode CodeOfWriteError(int err) {
  switch (err) {
    case ENOSPC:
    case EDQUOT:
      return kOutOfPaper;
    default:
      return kDeviceFault;
  }
}

// Keeps SIGPIPE from killing the program while it writes to a command that may have
// died: the signal is blocked for the write and a signal the write raised is taken
// off the pending set before the old mask comes back, so EPIPE is all that remains.
class SigpipeGuard {
 public:
  SigpipeGuard() {
    sigset_t pipe_set;
    sigemptyset(&pipe_set);
    sigaddset(&pipe_set, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    already_pending_ = sigismember(&pending, SIGPIPE) == 1;
    sigprocmask(SIG_BLOCK, &pipe_set, &old_);
  }
  ~SigpipeGuard() {
    if (!already_pending_) {
      sigset_t pipe_set;
      sigemptyset(&pipe_set);
      sigaddset(&pipe_set, SIGPIPE);
      sigset_t pending;
      sigpending(&pending);
      if (sigismember(&pending, SIGPIPE) == 1) {
        const timespec zero{0, 0};
        while (sigtimedwait(&pipe_set, nullptr, &zero) == -1 && errno == EINTR) {
        }
      }
    }
    sigprocmask(SIG_SETMASK, &old_, nullptr);
  }
  SigpipeGuard(const SigpipeGuard&) = delete;
  SigpipeGuard& operator=(const SigpipeGuard&) = delete;

 private:
  sigset_t old_{};
  bool already_pending_ = false;
};

}  // namespace

PrinterDevice::PrinterDevice(std::optional<std::string> destination) {
  if (!destination || destination->empty()) {
    target_ = kDefaultFile;
  } else if ((*destination)[0] == '|') {
    is_pipe_ = true;
    target_ = destination->substr(1);
  } else {
    target_ = *destination;
  }
}

PrinterDevice PrinterDevice::FromEnvironment() {
  const char* value = std::getenv("MORVALE_PRINTER");
  return PrinterDevice(value ? std::optional<std::string>(value) : std::nullopt);
}

PrinterDevice::PrinterDevice(PrinterDevice&& other) noexcept
    : target_(std::move(other.target_)),
      is_pipe_(other.is_pipe_),
      fd_(std::exchange(other.fd_, -1)),
      child_(std::exchange(other.child_, -1)),
      column_(other.column_),
      resume_chunk_(std::move(other.resume_chunk_)),
      resume_offset_(other.resume_offset_) {}

PrinterDevice::~PrinterDevice() { Finish(); }

ErrorCode PrinterDevice::Open() {
  if (fd_ >= 0) return kNoError;
  if (!is_pipe_) {
    fd_ = ::open(target_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    return fd_ >= 0 ? kNoError : kDeviceUnavailable;
  }
  if (target_.find_first_not_of(" \t") == std::string::npos) return kDeviceUnavailable;
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return kDeviceUnavailable;

  // The command reads the report on its standard input; what it says itself would
  // land on the full-screen display, so its output goes to /dev/null.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  sigset_t empty;
  sigemptyset(&empty);
  posix_spawnattr_setsigmask(&attr, &empty);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  const std::string command = target_;
  char sh[] = "/bin/sh";
  char dash_c[] = "-c";
  char* argv[] = {sh, dash_c, const_cast<char*>(command.c_str()), nullptr};
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, "/bin/sh", &actions, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  ::close(ends[0]);
  if (rc != 0) {
    ::close(ends[1]);
    return kDeviceUnavailable;
  }
  fd_ = ends[1];
  child_ = pid;
  return kNoError;
}

ErrorCode PrinterDevice::WriteAll(const char* data, size_t size, size_t& written) {
  SigpipeGuard guard;
  while (written < size) {
    const ssize_t n = ::write(fd_, data + written, size - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return CodeOfWriteError(errno);
    }
    if (n == 0) return kDeviceFault;
    written += static_cast<size_t>(n);
  }
  return kNoError;
}

ErrorCode PrinterDevice::Send(const std::string& bytes) {
  if (bytes.empty()) return kNoError;
  if (const ErrorCode open = Open(); open != kNoError) return open;
  size_t written = 0;
  if (!resume_chunk_.empty() && resume_chunk_ == bytes) written = resume_offset_;
  resume_chunk_.clear();
  resume_offset_ = 0;
  const ErrorCode code = WriteAll(bytes.data(), bytes.size(), written);
  if (code == kNoError) return kNoError;
  if (is_pipe_) {
    // The command is gone; a retry starts it afresh with the whole chunk.
    ClosePipe();
  } else if (written > 0) {
    resume_chunk_ = bytes;
    resume_offset_ = written;
  }
  return code;
}

ErrorCode PrinterDevice::Print(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size() + 2);
  int column = column_;
  for (char c : text) {
    if (column > kColumns) {
      bytes += '\n';
      column = 1;
    }
    bytes += c;
    ++column;
  }
  const ErrorCode code = Send(bytes);
  if (code == kNoError) column_ = column;
  return code;
}

ErrorCode PrinterDevice::EndLine() {
  const ErrorCode code = Send(column_ == 1 ? " \n" : "\n");
  if (code == kNoError) column_ = 1;
  return code;
}

ErrorCode PrinterDevice::ClosePipe() {
  ErrorCode code = kNoError;
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (child_ > 0) {
    int status = 0;
    pid_t got;
    while ((got = ::waitpid(child_, &status, 0)) < 0 && errno == EINTR) {
    }
    if (got != child_ || !WIFEXITED(status) || WEXITSTATUS(status) != 0) code = kDeviceFault;
    child_ = -1;
  }
  return code;
}

ErrorCode PrinterDevice::Finish() {
  // Rows that fill their 80 columns carry no line break of their own; the job still
  // ends with a complete line.
  if (fd_ >= 0 && column_ > 1) {
    if (const ErrorCode code = EndLine(); code != kNoError) return code;
  }
  column_ = 1;
  resume_chunk_.clear();
  resume_offset_ = 0;
  if (is_pipe_) return ClosePipe();
  if (fd_ >= 0) {
    const int rc = ::close(fd_);
    fd_ = -1;
    if (rc != 0 && errno != EINTR) return CodeOfWriteError(errno);
  }
  return kNoError;
}

}  // namespace morvale
