#include "platform/printer_device.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "amortization/screen_table.h"
#include "console/clock.h"
#include "console/console.h"
#include "console/virtual_terminal.h"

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
};

TEST_F(PrinterDeviceTest, BreaksBeforeColumn81AndSendsBlankLinesAsASpace) {
  const fs::path out = dir_ / "report.txt";
  {
    PrinterDevice printer(out.string());
    EXPECT_FALSE(printer.IsPipe());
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
  PrinterDevice printer(out.string());
  ASSERT_EQ(printer.Print("one"), kNoError);
  ASSERT_EQ(printer.Finish(), kNoError);
  ASSERT_EQ(printer.Print("two"), kNoError);
  ASSERT_EQ(printer.EndLine(), kNoError);
  ASSERT_EQ(printer.Finish(), kNoError);
  EXPECT_EQ(Read(out), "earlier\none\ntwo\n");
}

TEST_F(PrinterDeviceTest, DefaultsToMorvalePrnInTheCurrentDirectory) {
  const fs::path old = fs::current_path();
  fs::current_path(dir_);
  {
    PrinterDevice printer(std::nullopt);
    EXPECT_EQ(printer.Target(), "MORVALE.PRN");
    EXPECT_EQ(printer.Print("hello"), kNoError);
    EXPECT_EQ(printer.Finish(), kNoError);
  }
  PrinterDevice empty(std::string{});
  EXPECT_EQ(empty.Target(), "MORVALE.PRN");
  fs::current_path(old);
  EXPECT_EQ(Read(dir_ / "MORVALE.PRN"), "hello\n");
}

TEST_F(PrinterDeviceTest, PipesToTheCommand) {
  const fs::path out = dir_ / "piped.txt";
  PrinterDevice printer("|tr a-z A-Z > '" + out.string() + "'");
  EXPECT_TRUE(printer.IsPipe());
  ASSERT_EQ(printer.Print("page one"), kNoError);
  ASSERT_EQ(printer.EndLine(), kNoError);
  ASSERT_EQ(printer.Finish(), kNoError);  // the command has finished when this returns
  EXPECT_EQ(Read(out), "PAGE ONE\n");
  // A second printout is a second job.
  ASSERT_EQ(printer.Print("two"), kNoError);
  ASSERT_EQ(printer.Finish(), kNoError);
  EXPECT_EQ(Read(out), "TWO\n");
}

TEST_F(PrinterDeviceTest, ReportsFailuresWithPrinterCodes) {
  // No such directory: the printer cannot be opened.
  PrinterDevice missing((dir_ / "no" / "such" / "file").string());
  EXPECT_EQ(missing.Print("x"), kDeviceUnavailable);
  EXPECT_EQ(missing.Column(), 1);

  // A full device: out of paper.
  if (fs::exists("/dev/full")) {
    PrinterDevice full(std::string("/dev/full"));
    EXPECT_EQ(full.Print("x"), kOutOfPaper);
    EXPECT_EQ(full.Column(), 1);
  }

  // A command that fails: the job is reported as a device fault.
  PrinterDevice failing(std::string("|cat >/dev/null; exit 3"));
  EXPECT_EQ(failing.Print("x"), kNoError);
  EXPECT_EQ(failing.Finish(), kDeviceFault);

  PrinterDevice blank(std::string("|  "));
  EXPECT_EQ(blank.Print("x"), kDeviceUnavailable);
}

TEST_F(PrinterDeviceTest, ADyingCommandIsADeviceFaultNotACrash) {
  PrinterDevice printer(std::string("|exit 0"));
  const std::string row(80, 'z');
  ErrorCode code = kNoError;
  // The command exits without reading; writing on must fail with EPIPE, which would
  // kill the process if SIGPIPE were delivered.
  for (int i = 0; i < 2000 && code == kNoError; ++i) code = printer.Print(row);
  EXPECT_EQ(code, kDeviceFault);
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
  TableRequest rq;
  rq.loan_amount = 100000.0f;
  rq.monthly_rate = 10.0f / 1200.0f;
  rq.years = 30;
  rq.term_months = 360;
  rq.fixed_extra = 100.0f;
  rq.display_by = DisplayBy::ByPaymentNumber;
  rq.start_month = 11;
  rq.start_year = 92;
  rq.print = true;
  rq.kind = TableKind::ComparisonTable;
  rq.monthly_payment = *MonthlyPayment(rq.loan_amount, rq.monthly_rate, rq.term_months);

  const fs::path out = dir_ / "MORVALE.PRN";
  FakeClock clock;
  VirtualTerminal vt(clock);
  Console console(vt, clock);
  PrinterDevice printer(out.string());
  AbandonAll errors;
  std::string keys;
  for (int i = 0; i < 21; ++i) keys += "{Enter}";
  vt.Type(keys);
  ASSERT_EQ(ProduceTable(rq, console, printer, errors), TableReply("M"));
  EXPECT_TRUE(errors.codes.empty());

  const char* src = std::getenv("MORVALE_SOURCE_DIR");
  const std::string golden =
      Read(fs::path(src ? src : ".") / "tests/amortization/golden/comparison_360_printed.txt");
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(Read(out), golden);
}

}  // namespace
}  // namespace morvale
