#include "platform/printer_device.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "console/clock.h"
#include "console/console.h"
#include "listing/screen_table.h"
#include "platform/steady_clock.h"
#include "support/loan_request.h"
#include "support/scratch_dir.h"
#include "support/virtual_terminal.h"

namespace morvale {
namespace {

namespace fs = std::filesystem;

class PrinterDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("morvale_printer_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path dir_;
  SteadyClock real_clock_;
};

// The device behind the channel, as the program has them.
struct RealPrinter {
  RealPrinter(std::optional<std::string> destination, Clock& clock)
      : device(std::move(destination), clock), channel(device) {}
  PrinterDevice device;
  PrinterChannel channel;
};

TEST_F(PrinterDeviceTest, BreaksBeforeColumn81AndSendsBlankLinesAsASpace) {
  const fs::path out = dir_ / "report.txt";
  {
    RealPrinter real(out.string(), real_clock_);
    PrinterChannel& printer = real.channel;
    EXPECT_FALSE(real.device.IsPipe());
    ASSERT_EQ(printer.EndLine(), kNoError);  // blank line
    const std::string row(80, 'x');
    ASSERT_EQ(printer.Print(row), kNoError);  // fills the line, no break of its own
    EXPECT_EQ(printer.Column(), 81);
    ASSERT_EQ(printer.Print("ab"), kNoError);  // lands on the next line
    EXPECT_EQ(printer.Column(), 3);
    ASSERT_EQ(printer.EndLine(), kNoError);
    ASSERT_EQ(printer.Print(row), kNoError);
    ASSERT_EQ(printer.EndLine(), kNoError);  // exactly one break after 80 columns
    ASSERT_EQ(printer.Print(std::string(83, 'y')), kNoError);
    ASSERT_EQ(printer.Finish(), kNoError);  // ends the unfinished line
  }
  EXPECT_EQ(Read(out), " \n" + std::string(80, 'x') + "\nab\n" + std::string(80, 'x') + "\n" +
                           std::string(80, 'y') + "\nyyy\n");
}

TEST_F(PrinterDeviceTest, AppendsToTheFileAcrossPrintouts) {
  const fs::path out = dir_ / "report.txt";
  { std::ofstream(out) << "earlier\n"; }
  RealPrinter real(out.string(), real_clock_);
  PrinterChannel& printer = real.channel;
  ASSERT_EQ(printer.Print("one"), kNoError);
  ASSERT_EQ(printer.Finish(), kNoError);
  ASSERT_EQ(printer.Print("two"), kNoError);
  ASSERT_EQ(printer.EndLine(), kNoError);
  ASSERT_EQ(printer.Finish(), kNoError);
  EXPECT_EQ(Read(out), "earlier\none\ntwo\n");
  // A named file is the user's own choice: nothing to tell at exit.
  EXPECT_TRUE(real.device.Shutdown().empty());
}

TEST_F(PrinterDeviceTest, DefaultsToMorvalePrnInTheCurrentDirectoryAndSaysSoAtExit) {
  const fs::path old = fs::current_path();
  fs::current_path(dir_);
  std::vector<std::string> told;
  {
    RealPrinter real(std::nullopt, real_clock_);
    EXPECT_EQ(real.device.Target(), "MORVALE.PRN");
    EXPECT_EQ(real.channel.Print("hello"), kNoError);
    EXPECT_EQ(real.channel.Finish(), kNoError);
    told = real.device.Shutdown();
    EXPECT_TRUE(real.device.Shutdown().empty());  // told once
  }
  PrinterDevice empty(std::string{}, real_clock_);
  EXPECT_EQ(empty.Target(), "MORVALE.PRN");
  EXPECT_TRUE(empty.Shutdown().empty());  // nothing printed, nothing to tell
  fs::current_path(old);
  EXPECT_EQ(Read(dir_ / "MORVALE.PRN"), "hello\n");
  EXPECT_EQ(told, std::vector<std::string>{"printed output appended to ./MORVALE.PRN"});
}

TEST_F(PrinterDeviceTest, PipesToTheCommand) {
  const fs::path out = dir_ / "piped.txt";
  RealPrinter real("|tr a-z A-Z > '" + out.string() + "'", real_clock_);
  PrinterChannel& printer = real.channel;
  EXPECT_TRUE(real.device.IsPipe());
  ASSERT_EQ(printer.Print("page one"), kNoError);
  ASSERT_EQ(printer.EndLine(), kNoError);
  ASSERT_EQ(printer.Finish(), kNoError);  // the command has finished when this returns
  EXPECT_EQ(Read(out), "PAGE ONE\n");
  // A second printout is a second job.
  ASSERT_EQ(printer.Print("two"), kNoError);
  ASSERT_EQ(printer.Finish(), kNoError);
  EXPECT_EQ(Read(out), "TWO\n");
  EXPECT_TRUE(real.device.Shutdown().empty());
}

TEST_F(PrinterDeviceTest, ReportsFailuresWithPrinterCodes) {
  // No such directory: the printer cannot be opened.
  RealPrinter missing((dir_ / "no" / "such" / "file").string(), real_clock_);
  EXPECT_EQ(missing.channel.Print("x"), kDeviceUnavailable);
  EXPECT_EQ(missing.channel.Column(), 1);

  // A full device: out of paper.
  if (fs::exists("/dev/full")) {
    RealPrinter full(std::string("/dev/full"), real_clock_);
    EXPECT_EQ(full.channel.Print("x"), kOutOfPaper);
    EXPECT_EQ(full.channel.Column(), 1);
  }

  // A command that fails: the job is reported as a device fault.
  RealPrinter failing(std::string("|cat >/dev/null; exit 3"), real_clock_);
  EXPECT_EQ(failing.channel.Print("x"), kNoError);
  EXPECT_EQ(failing.channel.Finish(), kDeviceFault);
  failing.channel.Abandon();

  RealPrinter blank(std::string("|  "), real_clock_);
  EXPECT_EQ(blank.channel.Print("x"), kDeviceUnavailable);
}

TEST_F(PrinterDeviceTest, ADyingCommandIsADeviceFaultNotACrash) {
  RealPrinter real(std::string("|exit 0"), real_clock_);
  const std::string row(80, 'z');
  ErrorCode code = kNoError;
  // The command exits without reading; writing on must fail with EPIPE, which would
  // kill the process if SIGPIPE were delivered.
  for (int i = 0; i < 2000 && code == kNoError; ++i) code = real.channel.Print(row);
  EXPECT_EQ(code, kDeviceFault);
  real.channel.Abandon();
  EXPECT_EQ(
      real.device.Shutdown(),
      std::vector<std::string>{"printer command 'exit 0' stopped reading its input (exit 0)"});
}

// A command that fails on its first run and works on the next, writing what it reads
// to `out` each time.
std::string FailsOnce(const fs::path& dir, const std::string& how) {
  const fs::path out = dir / "out";
  const fs::path flag = dir / "failed-once";
  return "|cat >> '" + out.string() + "'; " + "if [ ! -e '" + flag.string() + "' ]; then touch '" +
         flag.string() + "'; " + how + "; fi";
}

TEST_F(PrinterDeviceTest, ARetryAfterAFailedHandOverSendsTheWholeJobToANewCommand) {
  RealPrinter real(FailsOnce(dir_, "echo 'lp: No default destination' >&2; exit 1"), real_clock_);
  ASSERT_EQ(real.channel.Print("line one"), kNoError);
  ASSERT_EQ(real.channel.EndLine(), kNoError);
  ASSERT_EQ(real.channel.Print("line two"), kNoError);
  ASSERT_EQ(real.channel.Finish(), kDeviceFault);
  EXPECT_TRUE(real.channel.Failed());
  ASSERT_EQ(real.channel.Finish(), kNoError);  // the retry
  EXPECT_EQ(Read(dir_ / "out"), "line one\nline two\nline one\nline two\n");
  // The next printout is a job of its own.
  ASSERT_EQ(real.channel.Print("next"), kNoError);
  ASSERT_EQ(real.channel.Finish(), kNoError);
  EXPECT_EQ(Read(dir_ / "out"), "line one\nline two\nline one\nline two\nnext\n");
  const std::string command = FailsOnce(dir_, "echo 'lp: No default destination' >&2; exit 1");
  EXPECT_EQ(real.device.Shutdown(),
            std::vector<std::string>{"printer command '" + command.substr(1) +
                                     "' failed (exit 1): lp: No default destination"});
}

TEST_F(PrinterDeviceTest, ARetryAfterTheCommandDiedMidJobStartsTheJobAfresh) {
  // The first command takes one line and is gone; the retried write starts a new
  // command that gets the job from its first line.
  const fs::path out = dir_ / "out";
  const fs::path flag = dir_ / "died-once";
  RealPrinter real("|if [ -e '" + flag.string() + "' ]; then cat >> '" + out.string() +
                       "'; else touch '" + flag.string() + "'; head -c 3 >/dev/null; fi",
                   real_clock_);
  ASSERT_EQ(real.channel.Print("first"), kNoError);
  ASSERT_EQ(real.channel.EndLine(), kNoError);
  const std::string row(80, 'r');
  ErrorCode code = kNoError;
  int rows = 0;
  while (code == kNoError && rows < 5000) {
    code = real.channel.Print(row);
    if (code == kNoError) ++rows;
  }
  ASSERT_EQ(code, kDeviceFault);
  ASSERT_EQ(real.channel.Print(row), kNoError);  // the retry of the failed row
  ++rows;
  ASSERT_EQ(real.channel.Finish(), kNoError);
  std::string expected = "first\n";
  for (int i = 0; i < rows; ++i) expected += row + "\n";
  EXPECT_EQ(Read(out), expected);
}

TEST_F(PrinterDeviceTest, AGivenUpJobIsDroppedAndTheNextStartsClean) {
  const fs::path out = dir_ / "out";
  RealPrinter real(FailsOnce(dir_, "exit 2"), real_clock_);
  ASSERT_EQ(real.channel.Print("lost"), kNoError);
  ASSERT_EQ(real.channel.Finish(), kDeviceFault);
  real.channel.Abandon();
  EXPECT_FALSE(real.channel.Failed());
  ASSERT_EQ(real.channel.Print("kept"), kNoError);
  ASSERT_EQ(real.channel.Finish(), kNoError);
  EXPECT_EQ(Read(out), "lost\nkept\n");  // the first run's copy, then only the new job
}

TEST_F(PrinterDeviceTest, KeepsOnlyTheLastErrorLinesAsPrintableText) {
  RealPrinter real(std::string("|cat >/dev/null; i=0; while [ $i -lt 500 ]; do "
                               "echo \"noise $i\" >&2; i=$((i+1)); done; "
                               "printf 'last \\033[31mred\\n' >&2; exit 4"),
                   real_clock_);
  ASSERT_EQ(real.channel.Print("x"), kNoError);
  ASSERT_EQ(real.channel.Finish(), kDeviceFault);
  real.channel.Abandon();
  const std::vector<std::string> told = real.device.Shutdown();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("failed (exit 4): noise 498; noise 499; last ?[31mred"), std::string::npos)
      << told[0];
  EXPECT_EQ(told[0].find('\033'), std::string::npos);
}

TEST_F(PrinterDeviceTest, AFifoNobodyReadsIsNotReadyAtOnce) {
  const fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  RealPrinter real(fifo.string(), real_clock_);
  EXPECT_EQ(real.channel.Print("x"), kDeviceUnavailable);  // without blocking in the open
  // Once somebody reads it, the retry prints.
  std::string got;
  std::thread reader([&] { got = Read(fifo); });
  ErrorCode code = kDeviceUnavailable;
  for (int i = 0; i < 2000 && code != kNoError; ++i) {
    code = real.channel.Print("x");
    if (code != kNoError) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(code, kNoError);
  EXPECT_EQ(real.channel.Finish(), kNoError);
  reader.join();
  EXPECT_EQ(got, "x\n");
}

// The waits are measured on the program's clock: with a fake one, a command that
// takes nothing is given up after the clock's 10 seconds, not the wall clock's.
TEST_F(PrinterDeviceTest, ACommandThatTakesNothingIsNotReadyAfterTenSeconds) {
  FakeClock clock;
  const auto wall_start = std::chrono::steady_clock::now();
  RealPrinter real(std::string("|sleep 20"), clock);
  const std::string row(80, 's');
  ErrorCode code = kNoError;
  int rows = 0;
  for (; rows < 100000 && code == kNoError; ++rows) {
    const Clock::Duration before = clock.Now();
    code = real.channel.Print(row);
    if (code == kNoError) {
      EXPECT_LT(clock.Now() - before, PrinterDevice::kStallLimit);
    }
  }
  EXPECT_EQ(code, kDeviceTimeout);
  real.channel.Abandon();  // R: the half job is not printed, and its command is ended
  EXPECT_EQ(real.device.Shutdown(),
            std::vector<std::string>{"printer command 'sleep 20' was ended before it finished "
                                     "(the printout was given up)"});
  EXPECT_LT(std::chrono::steady_clock::now() - wall_start, std::chrono::seconds(8));
}

// The retry (Enter at the prompt) of a job whose command stalled does not wait on that
// command again: it is ended, and a new one gets the whole job. The stall is made by
// the interruption check (a stall limit's end as far as the device can tell), so the
// real clock can wait for the real commands.
TEST_F(PrinterDeviceTest, ARetryAfterAStallEndsTheCommandAndSendsTheWholeJobToANewOne) {
  const fs::path out = dir_ / "out";
  const fs::path flag = dir_ / "stalled-once";
  for (const bool in_the_hand_over : {false, true}) {
    fs::remove(out);
    fs::remove(flag);
    // The first run takes nothing (or takes the job and does not end), later runs print.
    const std::string stall = in_the_hand_over ? "cat >/dev/null; sleep 20" : "sleep 20";
    RealPrinter real("|if [ -e '" + flag.string() + "' ]; then cat >> '" + out.string() +
                         "'; else touch '" + flag.string() + "'; " + stall + "; fi",
                     real_clock_);
    bool stalled = false;
    real.device.SetInterruption([&stalled] { return stalled; });
    const std::string row(80, 'q');
    std::string expected;
    ErrorCode code = kNoError;
    stalled = true;
    for (int rows = 0; rows < (in_the_hand_over ? 3 : 100000) && code == kNoError; ++rows) {
      code = real.channel.Print(row);
      if (code == kNoError) expected += row + "\n";
    }
    // The first command has started (and marked it) before the retry looks.
    for (int i = 0; i < 2000 && !fs::exists(flag); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!in_the_hand_over) {
      ASSERT_EQ(code, kDeviceTimeout);
      stalled = false;
      ASSERT_EQ(real.channel.Print(row), kNoError) << "the retry, to a new command";
      expected += row + "\n";
      ASSERT_EQ(real.channel.Print(row), kNoError);
      expected += row + "\n";
    } else {
      ASSERT_EQ(real.channel.Finish(), kDeviceTimeout);
      stalled = false;
    }
    const auto retried = std::chrono::steady_clock::now();
    ASSERT_EQ(real.channel.Finish(), kNoError) << in_the_hand_over;
    EXPECT_LT(std::chrono::steady_clock::now() - retried, PrinterDevice::kStallLimit)
        << "no second wait on the stalled command";
    EXPECT_EQ(Read(out), expected) << "the whole job, once";
    EXPECT_TRUE(real.device.Shutdown().empty()) << "the ended command is not told";
  }
}

// Leaving with a command still running: it gets the exit grace when the user leaves,
// none when the program is ended; either way it is ended and said so.
TEST_F(PrinterDeviceTest, ACommandStillRunningAtExitIsEndedAndTold) {
  const auto wall_start = std::chrono::steady_clock::now();
  const struct {
    PrinterDevice::Leaving leaving;
    const char* told;
  } cases[] = {
      {PrinterDevice::Leaving::kGrace, "had not finished after 3 seconds; ended it"},
      {PrinterDevice::Leaving::kAtOnce, "had not finished when the program was ended; ended it"},
  };
  for (const auto& c : cases) {
    FakeClock clock;
    RealPrinter real(std::string("|cat >/dev/null; sleep 20"), clock);
    ASSERT_EQ(real.channel.Print("x"), kNoError);
    const Clock::Duration leaving = clock.Now();
    EXPECT_EQ(real.device.Shutdown(c.leaving),
              std::vector<std::string>{"printer command 'cat >/dev/null; sleep 20' " +
                                       std::string(c.told)});
    if (c.leaving == PrinterDevice::Leaving::kGrace) {
      EXPECT_GE(clock.Now() - leaving, PrinterDevice::kExitGrace);
    } else {
      EXPECT_LT(clock.Now() - leaving, PrinterDevice::kExitGrace);
    }
  }
  EXPECT_LT(std::chrono::steady_clock::now() - wall_start, std::chrono::seconds(8));
}

// Leaving a printout for another screen (a break answered Y) hands it over without
// waiting on the printer: a command that has its whole job is left to end and waited
// for at exit; one that has not taken it is ended with it.
TEST_F(PrinterDeviceTest, AHandOverWithoutWaitingKeepsAWholeJobAndEndsAStalledOne) {
  using namespace std::chrono_literals;
  const auto wall_start = std::chrono::steady_clock::now();
  {
    FakeClock clock;
    RealPrinter real(std::string("|cat >/dev/null; sleep 20"), clock);
    ASSERT_EQ(real.channel.Print("x"), kNoError);
    const Clock::Duration leaving = clock.Now();
    real.channel.HandOverNow();
    EXPECT_LT(clock.Now() - leaving, 100ms);
    EXPECT_EQ(real.device.Shutdown(),
              std::vector<std::string>{"printer command 'cat >/dev/null; sleep 20' had not "
                                       "finished after 3 seconds; ended it"});
  }
  {
    FakeClock clock;
    RealPrinter real(std::string("|sleep 20"), clock);
    const std::string row(80, 'h');
    ErrorCode code = kNoError;
    for (int rows = 0; rows < 100000 && code == kNoError; ++rows) code = real.channel.Print(row);
    ASSERT_EQ(code, kDeviceTimeout);
    const Clock::Duration leaving = clock.Now();
    real.channel.HandOverNow();  // a job the command has not taken
    EXPECT_LT(clock.Now() - leaving, 100ms);
    EXPECT_EQ(real.device.Shutdown(),
              std::vector<std::string>{"printer command 'sleep 20' was ended before it finished "
                                       "(the printout was given up)"});
  }
  EXPECT_LT(std::chrono::steady_clock::now() - wall_start, std::chrono::seconds(8));
}

// Every wait for the destination ends at once when the interruption check says so
// (a break typed, the program to end): the write that stalls and the hand-over.
TEST_F(PrinterDeviceTest, AnInterruptionEndsEveryWaitAtOnce) {
  using namespace std::chrono_literals;
  const auto wall_start = std::chrono::steady_clock::now();
  for (const char* command : {"|sleep 20", "|cat >/dev/null; sleep 20"}) {
    FakeClock clock;
    RealPrinter real(std::string(command), clock);
    Clock::Duration interrupt_at = Clock::Duration::max();
    real.device.SetInterruption([&] { return clock.Now() >= interrupt_at; });
    const std::string row(80, 'i');
    ErrorCode code = real.channel.Print(row);
    ASSERT_EQ(code, kNoError) << command;
    interrupt_at = clock.Now() + 1s;
    for (int rows = 0; rows < 100000 && code == kNoError; ++rows) code = real.channel.Print(row);
    if (code == kNoError) code = real.channel.Finish();
    EXPECT_EQ(code, kDeviceTimeout) << command;
    EXPECT_LT(clock.Now() - interrupt_at, 100ms) << command << ": ended when asked";
    real.channel.Abandon();
    real.device.Shutdown();
  }
  EXPECT_LT(std::chrono::steady_clock::now() - wall_start, std::chrono::seconds(8));
}

class AbandonAll : public ErrorHandler {
 public:
  Outcome Handle(ErrorCode code, ErrorPlace) override {
    codes.push_back(code);
    return Outcome::kAbandon;
  }
  std::vector<ErrorCode> codes;
};

// The printed 360-month comparison as it lands in the printer file matches the
// report's golden copy.
TEST_F(PrinterDeviceTest, PrintedReportFileMatchesTheGoldenCopy) {
  const TableRequest rq =
      testing::LoanRequest(100000, 10, 360).Extra(100).By(DisplayBy::ByPaymentNumber).Print();

  const fs::path out = dir_ / "MORVALE.PRN";
  FakeClock clock;
  VirtualTerminal vt(clock);
  Console console(vt, clock);
  RealPrinter printer(out.string(), clock);
  AbandonAll errors;
  std::string keys;
  for (int i = 0; i < 21; ++i) keys += "{Enter}";
  vt.Type(keys);
  ASSERT_EQ(ProduceTable(rq, console, printer.channel, errors), TableReply("M"));
  EXPECT_TRUE(errors.codes.empty());

  const char* src = std::getenv("MORVALE_SOURCE_DIR");
  const std::string golden =
      Read(fs::path(src ? src : ".") / "tests/amortization/golden/comparison_360_printed.txt");
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(Read(out), golden);
}

}  // namespace
}  // namespace morvale
