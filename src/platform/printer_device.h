// Where the real printer's bytes go. The destination comes from MORVALE_PRINTER:
//   unset or empty  append to MORVALE.PRN in the current directory;
//   "|command"      pipe to the command, run by /bin/sh -c (for example "|lp");
//   anything else   a file path to append to.
// The 80-column rule is the channel's (console/printer.h); this only delivers bytes.
//
// A job is opened by its first bytes and handed over by EndJob. A print command gets
// one job: its input is closed at EndJob and it is waited for. Its job is kept until
// it has ended well, so that a retry after any failure sends the whole job again to a
// new command. A file gets each write at once (a retry resumes a write that stopped
// part-way, it never appends a part twice).
//
// Nothing waits without bound: opening never blocks (a FIFO that nobody reads cannot
// be opened), and a destination that accepts nothing, or a command that does not
// end, for kStallLimit on the clock is not ready (kDeviceTimeout). A retry after that
// ends the stalled command and sends the whole job to a new one (a file waits again).
// A wait also ends at once, as not ready, when the interruption check says so (the
// user pressed the break combination, the program must end): the program is never
// held by a printer it cannot leave. Giving a job up (DropJob) ends its command.
// Failures: cannot open 68 (kDeviceUnavailable), write failure or a printer command
// that died or failed 25 (kDeviceFault), no space left 27 (kOutOfPaper), stalled 24
// (kDeviceTimeout). A broken pipe is reported as a failure, never delivered as SIGPIPE.
//
// A command's standard error is kept (its last lines) and reported by Shutdown with
// the exit status when it failed; a command the program ended is reported too.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/clock.h"
#include "console/printer.h"

namespace morvale {

class PrinterDevice : public PrinterOutput {
 public:
  static constexpr std::chrono::seconds kStallLimit{10};
  // How long leaving the program waits for print commands still running.
  static constexpr std::chrono::seconds kExitGrace{3};

  // destination: the value of MORVALE_PRINTER, nullopt when it is not set. Every wait
  // is measured and slept on the clock.
  PrinterDevice(std::optional<std::string> destination, Clock& clock);
  // The value of MORVALE_PRINTER.
  static std::optional<std::string> DestinationFromEnvironment();
  ~PrinterDevice() override;
  PrinterDevice(const PrinterDevice&) = delete;
  PrinterDevice& operator=(const PrinterDevice&) = delete;

  ErrorCode Write(std::string_view bytes) override;
  ErrorCode EndJob() override;
  void DropJob() override;
  // A print command that has taken its whole job is left to end (and waited for at
  // exit, as a command handed over); one that has not is ended with its job.
  void HandOverNow(std::string_view tail) override;

  // Asked at every step of a wait for the destination (nothing when empty); true
  // ends the wait at once as not ready. It must not block.
  void SetInterruption(std::function<bool()> interrupted) { interrupted_ = std::move(interrupted); }

  // How leaving treats print commands still running.
  enum class Leaving {
    kGrace,   // the user left: they get kExitGrace to end
    kAtOnce,  // the program was ended (a signal, the terminal gone): ended now
  };
  // At exit, after the terminal is restored: an open job is handed over as it is,
  // print commands still running are ended (after kExitGrace, or at once). Returns
  // the lines to tell the user (without the program's name): each failed command
  // with its exit status and its last error lines, each command that had to be
  // ended, and where printout to the default file went. Later calls return nothing.
  std::vector<std::string> Shutdown(Leaving leaving = Leaving::kGrace);

  // What the destination was understood as, for messages and tests.
  bool IsPipe() const { return is_pipe_; }
  const std::string& Target() const { return target_; }

 private:
  // A print command and what it said on its standard error.
  struct Command {
    pid_t pid = -1;
    int errors_fd = -1;
    std::string errors;    // the last bytes of its standard error
    bool dropped = false;  // given up by the user: its end is not reported
  };

  ErrorCode Deliver();
  ErrorCode OpenFile();
  ErrorCode Spawn();
  ErrorCode WriteOut();
  // Waits up to `limit` for the command to end; its wait status, or nullopt. An
  // interruptible wait also ends (nullopt) when the interruption check says so.
  std::optional<int> WaitForEnd(Command& command, Clock::Duration limit,
                                bool interruptible = false);
  bool Interrupted() const { return interrupted_ && interrupted_(); }
  // Ends the current command (still running) and forgets it; `why` is told at exit
  // unless empty. The job stays for a new command.
  void EndCurrent(const std::string& why);
  std::string Named() const;  // "printer command '...'"
  // The current command has its whole job (its input closed): it is left to end, waited
  // for and reported like one handed over, and the device starts afresh.
  void LeaveToEnd();
  // No command and no job: what both giving a job up and leaving it to end come to.
  void StartAfresh();
  // The command's input is gone: waits a little for its end and reports a failure.
  void CommandEnded();
  void Drain(Command& command);
  void CloseErrors(Command& command);
  // Keeps the failure of an ended command for Shutdown; input_refused: it stopped
  // reading before the job was written.
  void Report(const Command& command, int status, bool input_refused);
  void Tell(std::string line);  // a line for Shutdown, each said once
  void ReapLingering();

  Clock& clock_;
  std::string target_;
  bool is_pipe_ = false;
  bool is_default_ = false;
  bool printed_to_default_ = false;
  bool shut_down_ = false;

  int fd_ = -1;
  Command current_;
  bool input_closed_ = false;  // EndJob closed the command's input and waits for its end
  bool stalled_ = false;       // the last Write or EndJob of a pipe timed out
  Clock::Duration stall_limit_ = kStallLimit;  // zero while handing over without waiting
  std::function<bool()> interrupted_;

  // Pipe: the whole job so far. File: what is still to be written.
  std::string job_;
  size_t sent_ = 0;        // bytes of job_ the destination has taken
  size_t retry_tail_ = 0;  // bytes at the end of job_ of a failed Write, awaiting its retry

  std::vector<Command> lingering_;  // commands handed over or given up, not yet ended
  std::vector<std::string> reports_;
};

}  // namespace morvale
