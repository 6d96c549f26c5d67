#include "platform/printer_device.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <utility>

#include "platform/sigpipe_guard.h"

extern char** environ;

namespace morvale {
namespace {

constexpr const char* kDefaultFile = "MORVALE.PRN";
// How often a wait looks again: short beside the stall limit, long enough not to spin.
constexpr std::chrono::milliseconds kWaitStep{5};
// What is kept of a command's standard error, and how much of it is told.
constexpr size_t kErrorsKept = 2048;
constexpr int kErrorLinesTold = 3;
constexpr size_t kErrorLineWidth = 200;
constexpr size_t kCommandWidth = 400;
constexpr std::chrono::seconds kKillGrace{1};

ErrorCode CodeOfWriteError(int err) {
  switch (err) {
    case ENOSPC:
    case EDQUOT:
      return kOutOfPaper;
    default:
      return kDeviceFault;
  }
}

bool SetNonBlocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// Text from outside (a command's own words, the command itself) as one line of
// printable text for the user's terminal: control characters, which could move the
// cursor or change colours, become '?'.
std::string Printable(std::string_view text, size_t width) {
  std::string line;
  for (char c : text) {
    if (line.size() == width) {
      line += "...";
      break;
    }
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\t') {
      c = ' ';
    } else if (byte < 0x20 || byte == 0x7f) {
      c = '?';
    }
    line += c;
  }
  return line;
}

// The last lines a command wrote on its standard error, joined into one line.
std::string LastLines(std::string_view errors) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= errors.size()) {
    size_t end = errors.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = errors.size();
    const std::string_view line = errors.substr(start, end - start);
    if (line.find_first_not_of(" \t") != std::string_view::npos) {
      lines.push_back(Printable(line, kErrorLineWidth));
    }
    start = end + 1;
  }
  std::string told;
  const size_t first = lines.size() > kErrorLinesTold ? lines.size() - kErrorLinesTold : 0;
  for (size_t i = first; i < lines.size(); ++i) {
    if (!told.empty()) told += "; ";
    told += lines[i];
  }
  return told;
}

std::string StatusText(int status) {
  if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  return "status " + std::to_string(status);
}

// Ends a command and whatever its shell started.
void Signal(pid_t pid, int signal) {
  if (::kill(-pid, signal) != 0) ::kill(pid, signal);
}

bool Succeeded(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

}  // namespace

PrinterDevice::PrinterDevice(std::optional<std::string> destination, Clock& clock) : clock_(clock) {
  if (!destination || destination->empty()) {
    target_ = kDefaultFile;
    is_default_ = true;
  } else if ((*destination)[0] == '|') {
    is_pipe_ = true;
    target_ = destination->substr(1);
  } else {
    target_ = *destination;
  }
}

std::optional<std::string> PrinterDevice::DestinationFromEnvironment() {
  const char* value = std::getenv("MORVALE_PRINTER");
  return value ? std::optional<std::string>(value) : std::nullopt;
}

PrinterDevice::~PrinterDevice() { Shutdown(); }

ErrorCode PrinterDevice::OpenFile() {
  if (fd_ >= 0) return kNoError;
  // Without O_NONBLOCK a FIFO that nobody reads would block the open for good.
  fd_ = ::open(target_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
  return fd_ >= 0 ? kNoError : kDeviceUnavailable;
}

ErrorCode PrinterDevice::Spawn() {
  if (target_.find_first_not_of(" \t") == std::string::npos) return kDeviceUnavailable;
  ReapLingering();
  int input[2];
  if (::pipe2(input, O_CLOEXEC) != 0) return kDeviceUnavailable;
  int errors[2];
  if (::pipe2(errors, O_CLOEXEC) != 0) {
    ::close(input[0]);
    ::close(input[1]);
    return kDeviceUnavailable;
  }

  // The command reads the report on its standard input; what it prints would land on
  // the full-screen display, so its output goes to /dev/null and its standard error
  // is kept for the report at exit.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  sigaddset(&defaults, SIGTERM);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  sigset_t empty;
  sigemptyset(&empty);
  posix_spawnattr_setsigmask(&attr, &empty);
  // Its own process group: ending the command ends everything its shell started.
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr,
                           POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

  const std::string command = target_;
  char sh[] = "/bin/sh";
  char dash_c[] = "-c";
  char* argv[] = {sh, dash_c, const_cast<char*>(command.c_str()), nullptr};
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, "/bin/sh", &actions, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  ::close(input[0]);
  ::close(errors[1]);
  if (rc != 0 || !SetNonBlocking(input[1]) || !SetNonBlocking(errors[0])) {
    ::close(input[1]);
    ::close(errors[0]);
    if (rc == 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    return kDeviceUnavailable;
  }
  fd_ = input[1];
  current_ = Command{pid, errors[0], {}, false};
  sent_ = 0;
  return kNoError;
}

void PrinterDevice::Drain(Command& command) {
  if (command.errors_fd < 0) return;
  char buffer[512];
  for (;;) {
    const ssize_t n = ::read(command.errors_fd, buffer, sizeof buffer);
    if (n > 0) {
      command.errors.append(buffer, static_cast<size_t>(n));
      if (command.errors.size() > kErrorsKept) {
        command.errors.erase(0, command.errors.size() - kErrorsKept);
      }
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) CloseErrors(command);  // the command and its children are done with it
    return;
  }
}

void PrinterDevice::CloseErrors(Command& command) {
  if (command.errors_fd >= 0) ::close(command.errors_fd);
  command.errors_fd = -1;
}

ErrorCode PrinterDevice::WriteOut() {
  SigpipeGuard guard;
  Clock::Duration last_progress = clock_.Now();
  while (sent_ < job_.size()) {
    const ssize_t n = ::write(fd_, job_.data() + sent_, job_.size() - sent_);
    if (n > 0) {
      sent_ += static_cast<size_t>(n);
      if (is_default_) printed_to_default_ = true;
      last_progress = clock_.Now();
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // A command that fills its standard error must not stall its own input.
      Drain(current_);
      if (clock_.Now() - last_progress >= stall_limit_ || Interrupted()) return kDeviceTimeout;
      clock_.SleepFor(kWaitStep);
      continue;
    }
    return n == 0 ? kDeviceFault : CodeOfWriteError(errno);
  }
  return kNoError;
}

std::optional<int> PrinterDevice::WaitForEnd(Command& command, Clock::Duration limit,
                                             bool interruptible) {
  const Clock::Duration deadline = clock_.Now() + limit;
  for (;;) {
    Drain(command);
    int status = 0;
    const pid_t got = ::waitpid(command.pid, &status, WNOHANG);
    if (got == command.pid) {
      Drain(command);
      CloseErrors(command);
      command.pid = -1;
      return status;
    }
    if (got < 0 && errno != EINTR) {
      // Not our child any more (someone else reaped it): its end is unknown.
      CloseErrors(command);
      command.pid = -1;
      return -1;
    }
    if (clock_.Now() >= deadline || (interruptible && Interrupted())) return std::nullopt;
    clock_.SleepFor(kWaitStep);
  }
}

std::string PrinterDevice::Named() const {
  return "printer command '" + Printable(target_, kCommandWidth) + "'";
}

void PrinterDevice::Tell(std::string line) {
  if (std::find(reports_.begin(), reports_.end(), line) != reports_.end()) return;
  constexpr size_t kReportsKept = 5;
  if (reports_.size() == kReportsKept) reports_.erase(reports_.begin());
  reports_.push_back(std::move(line));
}

void PrinterDevice::Report(const Command& command, int status, bool input_refused) {
  if (command.dropped || (Succeeded(status) && !input_refused)) return;
  std::string line = Named() + " ";
  line += input_refused ? "stopped reading its input" : "failed";
  if (status != -1) line += " (" + StatusText(status) + ")";
  if (const std::string said = LastLines(command.errors); !said.empty()) line += ": " + said;
  Tell(std::move(line));
}

void PrinterDevice::EndCurrent(const std::string& why) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (current_.pid > 0) {
    Signal(current_.pid, SIGTERM);
    current_.dropped = true;
    if (!why.empty()) Tell(Named() + " " + why);
    lingering_.push_back(current_);
  }
  current_ = Command{};
  input_closed_ = false;
  stalled_ = false;
  sent_ = 0;
}

void PrinterDevice::CommandEnded() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (current_.pid > 0) {
    // The input is gone; a command that lives on after that is ended.
    if (const std::optional<int> status = WaitForEnd(current_, stall_limit_, true)) {
      Report(current_, *status, true);
    } else {
      Signal(current_.pid, SIGTERM);
      current_.dropped = true;
      lingering_.push_back(current_);
    }
  }
  current_ = Command{};
  sent_ = 0;
}

ErrorCode PrinterDevice::Deliver() {
  if (!is_pipe_) {
    if (const ErrorCode open = OpenFile(); open != kNoError) return open;
    const ErrorCode code = WriteOut();
    if (code == kNoError) {
      job_.clear();
      sent_ = 0;
    }
    return code;
  }
  // A new command (the first of the job, or one after a failure) gets the whole job.
  if (current_.pid < 0) {
    if (const ErrorCode spawned = Spawn(); spawned != kNoError) return spawned;
  }
  const ErrorCode code = WriteOut();
  if (code == kNoError) return code;
  if (code == kDeviceTimeout) {
    stalled_ = true;  // the retry ends this command and starts the job afresh
    return code;
  }
  CommandEnded();
  return code;
}

ErrorCode PrinterDevice::Write(std::string_view bytes) {
  if (bytes.empty()) return kNoError;
  // A new job while the last one's command was still being waited for: that one
  // has its whole job and is left to end.
  if (input_closed_) LeaveToEnd();
  // A command that took nothing for the stall limit is not waited for again: the
  // retry gives the whole job to a new one.
  if (stalled_) EndCurrent("");
  const bool retry = retry_tail_ == bytes.size() && job_.size() >= retry_tail_ &&
                     std::string_view(job_).substr(job_.size() - retry_tail_) == bytes;
  if (!retry) job_ += bytes;
  retry_tail_ = 0;
  const ErrorCode code = Deliver();
  if (code != kNoError) retry_tail_ = bytes.size();
  return code;
}

ErrorCode PrinterDevice::EndJob() {
  retry_tail_ = 0;
  if (!is_pipe_) {
    job_.clear();
    sent_ = 0;
    if (fd_ < 0) return kNoError;
    const int rc = ::close(fd_);
    fd_ = -1;
    return rc != 0 && errno != EINTR ? CodeOfWriteError(errno) : kNoError;
  }
  if (stalled_) EndCurrent("");  // the retry of a stalled job: a new command
  if (!input_closed_) {
    if (job_.empty() && current_.pid < 0) return kNoError;  // nothing printed
    if (const ErrorCode code = Deliver(); code != kNoError) return code;
    ::close(fd_);
    fd_ = -1;
    input_closed_ = true;
  }
  const std::optional<int> status = WaitForEnd(current_, stall_limit_, true);
  if (!status) {
    stalled_ = true;
    return kDeviceTimeout;
  }
  input_closed_ = false;
  Report(current_, *status, false);
  current_ = Command{};
  sent_ = 0;
  if (!Succeeded(*status)) return kDeviceFault;  // the job is kept for the retry
  job_.clear();
  return kNoError;
}

void PrinterDevice::DropJob() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  // A command cut off in the middle of its job must not print half of it, and one
  // that has its job but does not end is given up with it.
  if (current_.pid > 0) {
    if (const std::optional<int> status = WaitForEnd(current_, Clock::Duration::zero())) {
      Report(current_, *status, false);
    } else {
      EndCurrent("was ended before it finished (the printout was given up)");
    }
  }
  StartAfresh();
}

void PrinterDevice::HandOverNow(std::string_view tail) {
  stall_limit_ = Clock::Duration::zero();
  ErrorCode code = tail.empty() ? kNoError : Write(tail);
  if (code == kNoError) code = EndJob();
  stall_limit_ = kStallLimit;
  if (code == kDeviceTimeout && input_closed_) {
    LeaveToEnd();  // it has its whole job
  } else if (code != kNoError) {
    DropJob();
  }
}

void PrinterDevice::LeaveToEnd() {
  lingering_.push_back(current_);
  StartAfresh();
}

void PrinterDevice::StartAfresh() {
  current_ = Command{};
  input_closed_ = false;
  stalled_ = false;
  job_.clear();
  sent_ = 0;
  retry_tail_ = 0;
}

void PrinterDevice::ReapLingering() {
  for (auto it = lingering_.begin(); it != lingering_.end();) {
    if (const std::optional<int> status = WaitForEnd(*it, Clock::Duration::zero())) {
      Report(*it, *status, false);
      it = lingering_.erase(it);
    } else {
      ++it;
    }
  }
}

std::vector<std::string> PrinterDevice::Shutdown(Leaving leaving) {
  if (shut_down_) return {};
  shut_down_ = true;
  // A job still open (the program was ended in the middle of a printout) is handed
  // over as far as it went.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (current_.pid > 0) lingering_.push_back(current_);
  current_ = Command{};

  const Clock::Duration grace =
      leaving == Leaving::kGrace ? Clock::Duration(kExitGrace) : Clock::Duration::zero();
  const Clock::Duration deadline = clock_.Now() + grace;
  for (;;) {
    ReapLingering();
    if (lingering_.empty() || clock_.Now() >= deadline) break;
    clock_.SleepFor(kWaitStep);
  }
  std::vector<std::string> lines = reports_;
  for (Command& command : lingering_) {
    Signal(command.pid, SIGTERM);
    std::optional<int> status = WaitForEnd(command, kKillGrace);
    if (!status) {
      Signal(command.pid, SIGKILL);
      int ignored = 0;
      while (::waitpid(command.pid, &ignored, 0) < 0 && errno == EINTR) {
      }
      CloseErrors(command);
    }
    if (!command.dropped) {
      lines.push_back(Named() + " had not finished " +
                      (leaving == Leaving::kGrace
                           ? "after " + std::to_string(kExitGrace.count()) + " seconds"
                           : std::string("when the program was ended")) +
                      "; ended it");
    }
  }
  lingering_.clear();
  if (printed_to_default_)
    lines.push_back(std::string("printed output appended to ./") + kDefaultFile);
  return lines;
}

}  // namespace morvale
