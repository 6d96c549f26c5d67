// Journeys across the screens that Shell::Dispatch starts, on a virtual terminal, memory
// files and a recording printer (and the real printer device), driven by keys and read
// off the screen.
#include "app/shell.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/shell_fixture.h"
#include "platform/printer_device.h"
#include "platform/steady_clock.h"
#include "support/memory_files.h"
#include "support/recording_printer.h"
#include "support/scratch_dir.h"
#include "support/virtual_terminal.h"

namespace morvale {
namespace {

// The whole program, for journeys from screen to screen.
class ShellJourneyTest : public ShellTest {};

TEST_F(ShellJourneyTest, WelcomeThenMenuThenEscEndsInLightGreyOnBlack) {
  vt_.Type("x");
  EXPECT_EQ(RunShell(), -1);
  EXPECT_NE(Row(19).find("SELECT 1 - 4 ==>"), std::string::npos) << console_.screen().Text();

  vt_.Type("x").Type("{Esc}");
  EXPECT_EQ(RunShell(), 0);
  EXPECT_EQ(console_.screen().Text(), Screen().Text());
  EXPECT_EQ(console_.screen().At(1, 1).attr, 0x07);
  EXPECT_EQ(console_.screen().At(25, 80).attr, 0x07);
}

TEST_F(ShellJourneyTest, TableLeftWithOneComesBackWithTheValues) {
  vt_.Type("x").Type("1");
  TypeLoan(vt_);
  vt_.Type("{F2}").Type("1");
  RunShell();
  const Screen& screen = console_.screen();
  EXPECT_TRUE(ScreenShows(screen, "ACCELERATED LOAN COMPARISON TABLE")) << screen.Text();
  EXPECT_EQ(Cols(9, 28, 39), "  100,000.00");
  EXPECT_EQ(Cols(11, 66, 75), std::string(10, ' '));  // the payment waits for F2 or F3
  EXPECT_EQ(ctx_->state.table_reply, "1");
}

TEST_F(ShellJourneyTest, ValuesAreKeptAcrossTheMenu) {
  vt_.Type("x").Type("1");
  TypeLoan(vt_);
  vt_.Type("{Esc}").Type("y").Type("3").Type("{Esc}").Type("n");
  RunShell();
  const Screen& screen = console_.screen();
  EXPECT_TRUE(ScreenShows(screen, "AMORTIZATION TABLE")) << screen.Text();
  EXPECT_EQ(Cols(9, 28, 39), "  100,000.00");
  EXPECT_EQ(Cols(11, 19, 20), "30");
  EXPECT_EQ(Cols(23, 8, 77), std::string(70, ' '));  // the question was erased
}

TEST_F(ShellJourneyTest, ExtraPaymentScreenRequestsTheTableWithTheVariableSchedule) {
  vt_.Type("x").Type("1").Type("5{Enter}").Type("{Enter}");
  for (int i = 1; i < 11; ++i) vt_.Type(kLoanKeysFromNumber[static_cast<size_t>(i)]);
  vt_.Type("{F4}");
  shell_.reset();
  shell_.emplace(ShellWorld{console_, files_, printer_, "", {}});
  ctx_ = &shell_->Context();
  ctx_->extra_payment_screen = [](ShellContext& ctx, bool, int) {
    ctx.loan_schedule.periods().slot(1) = {"199201199212", "    25.00"};
    ctx.loan_schedule.periods().PlaceEndMarker(2);
    ctx.state.table_reply = "3";
    return Leave::RequestTable(true);
  };
  EXPECT_THROW(shell_->Run(), ScriptExhausted);
  const Screen& screen = console_.screen();
  ASSERT_TRUE(ScreenShows(screen, "Press ENTER to continue")) << screen.Text();
  EXPECT_EQ(Cols(7, 1, 5), " 1/92") << screen.Text();
  EXPECT_NE(console_.screen().RowBytes(7).find("25.00"), std::string::npos) << screen.Text();
  EXPECT_EQ(console_.screen().RowBytes(7).find("100.00"), std::string::npos) << screen.Text();
  EXPECT_EQ(ctx_->state.form_index, 1);
}

// The shell on the real printer device, for what print commands and printer files do
// themselves: the virtual terminal stays, the device waits on the given clock.
class RealPrinterScenarioTest : public ShellJourneyTest {
 protected:
  struct Outcome {
    int status = -1;
    std::vector<std::string> told;  // what the device tells on stderr at exit
  };
  Outcome RunOn(const std::string& destination, Clock& device_clock) {
    shell_.reset();
    ctx_ = nullptr;
    PrinterDevice device(destination, device_clock);
    PrinterChannel printer(device);
    Outcome outcome;
    {
      Shell shell({console_, files_, printer, "", {}});
      try {
        outcome.status = shell.Run();
      } catch (const ScriptExhausted&) {
      }
    }
    outcome.told = device.Shutdown();
    return outcome;
  }
  // A command that writes its input to `out` and fails the first time it runs.
  std::string FailsOnce() const {
    return "|cat >> '" + dir_.File("out") + "'; [ -e '" + dir_.File("flag") + "' ] || { touch '" +
           dir_.File("flag") + "'; echo 'lp: No default destination' >&2; exit 1; }";
  }
  void TypeTableLeftAtOnce() {
    vt_.Type("x").Type("1");
    TypePrintedLoan(vt_);
    vt_.Type("{F2}").Type("M");
  }
  bool ShowsPrinterPrompt() const {
    return Cols(23, 5, 80) ==
           "**  PRINTER NOT READY **  Press Enter when ready   R to Return to Entry Scrn";
  }

  testing_support::ScratchDir dir_;
  SteadyClock wall_;  // for commands that run as they will
};

TEST_F(RealPrinterScenarioTest, ACommandFailingAtTheEndOfTheJobIsRetriedWithTheWholeJob) {
  TypeTableLeftAtOnce();
  RunShell();
  ASSERT_EQ(printer_.Jobs().size(), 1u);
  const std::string job = printer_.Jobs()[0];

  // The command took the whole job and failed: the prompt comes after the table.
  TypeTableLeftAtOnce();
  RunOn(FailsOnce(), wall_);
  EXPECT_TRUE(ShowsPrinterPrompt()) << Text();
  EXPECT_EQ(dir_.Contents("out"), job);

  // Enter sends the whole job again to a new command, which prints it.
  std::filesystem::remove(dir_.File("out"));
  std::filesystem::remove(dir_.File("flag"));
  TypeTableLeftAtOnce();
  vt_.Type("{Enter}");
  const Outcome retried = RunOn(FailsOnce(), wall_);
  EXPECT_FALSE(ShowsPrinterPrompt()) << Text();
  EXPECT_TRUE(Shows("SELECT 1 - 4 ==>")) << Text();
  EXPECT_EQ(dir_.Contents("out"), job + job);
  ASSERT_EQ(retried.told.size(), 1u);
  EXPECT_NE(retried.told[0].find("' failed (exit 1): lp: No default destination"),
            std::string::npos)
      << retried.told[0];

  // A command that always fails: the prompt comes back after each retry; R returns
  // to the loan with its values.
  std::filesystem::remove(dir_.File("out"));
  const std::string failing = "|cat >> '" + dir_.File("out") + "'; exit 1";
  TypeTableLeftAtOnce();
  vt_.Type("{Enter}");
  RunOn(failing, wall_);
  EXPECT_TRUE(ShowsPrinterPrompt()) << Text();
  EXPECT_EQ(dir_.Contents("out"), job + job);
  std::filesystem::remove(dir_.File("out"));
  TypeTableLeftAtOnce();
  vt_.Type("{Enter}").Type("r");
  RunOn(failing, wall_);
  EXPECT_TRUE(ScreenShows(console_.screen(), "ACCELERATED LOAN COMPARISON TABLE")) << Text();
  EXPECT_EQ(Cols(9, 28, 39), "  100,000.00");
}

// Printing the documentation into a long-document command that reads nothing, or a
// FIFO that nobody reads: the prompt comes (on the program's clock, so the test does
// not wait the ten seconds), Enter tries again, R returns.
TEST_F(RealPrinterScenarioTest, APrinterThatTakesNothingIsNotReady) {
  const std::vector<std::string> print_docs = {"x", "4", "a", "d", "{Enter}", "1", "{Enter}"};
  // Lines far wider than the page: page 1 alone is more than a pipe holds.
  std::string doc;
  for (int i = 0; i < 30; ++i) doc += std::string(8000, 'w') + "\r\n";
  files_.files()["MORVAL.DOC"] = doc + "END\r\n";
  const auto wall_start = std::chrono::steady_clock::now();

  for (const std::string& key : print_docs) vt_.Type(key);
  Clock::Duration start = clock_.Now();
  RunOn("|sleep 20", clock_);
  EXPECT_TRUE(ShowsPrinterPrompt()) << Text();
  EXPECT_GE(clock_.Now() - start, PrinterDevice::kStallLimit);

  for (const std::string& key : print_docs) vt_.Type(key);
  vt_.Type("{Enter}").Type("r");
  start = clock_.Now();
  RunOn("|sleep 20", clock_);
  EXPECT_FALSE(ShowsPrinterPrompt()) << Text();
  EXPECT_GE(clock_.Now() - start, 2 * PrinterDevice::kStallLimit);

  // A FIFO without a reader cannot be opened at once.
  const std::string fifo = dir_.File("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& key : print_docs) vt_.Type(key);
  RunOn(fifo, clock_);
  EXPECT_TRUE(ShowsPrinterPrompt()) << Text();
  for (const std::string& key : print_docs) vt_.Type(key);
  vt_.Type("{Enter}").Type("r");
  RunOn(fifo, clock_);
  EXPECT_FALSE(ShowsPrinterPrompt()) << Text();
  EXPECT_LT(std::chrono::steady_clock::now() - wall_start, std::chrono::seconds(8));
}

// A table printed into a command that takes its job but does not end: not ready after
// ten seconds; R gives the printout up and ends the command, which the user is told
// once the program has ended.
TEST_F(RealPrinterScenarioTest, ACommandThatDoesNotEndIsNotReadyAndIsEndedByR) {
  const auto wall_start = std::chrono::steady_clock::now();
  TypeTableLeftAtOnce();
  vt_.Type("{Enter}").Type("r");
  const Outcome outcome = RunOn("|cat > /dev/null; sleep 20", clock_);
  EXPECT_TRUE(ScreenShows(console_.screen(), "ACCELERATED LOAN COMPARISON TABLE")) << Text();
  EXPECT_EQ(outcome.told,
            std::vector<std::string>{"printer command 'cat > /dev/null; sleep 20' was ended "
                                     "before it finished (the printout was given up)"});
  EXPECT_LT(std::chrono::steady_clock::now() - wall_start, std::chrono::seconds(8));
}

// A terminal without colours, and one with NO_COLOR set, give the monochrome look.
TEST(ShellDisplayTest, MonochromeTerminalAndNoColor) {
  struct Case {
    DisplayInfo display;
    int adapter;
    int filter;
  } cases[] = {{{0, false, true, false}, 1, 3},
               {{16, true, true, false}, 7, 3},
               {{16, false, true, false}, 7, 0}};
  for (const auto& c : cases) {
    FakeClock clock;
    VirtualTerminal vt(clock, c.display);
    Console console(vt, clock);
    MemoryFileStore files;
    RecordingPrinter printer;
    Shell shell({console, files, printer, "", {}});
    vt.Type("x");
    EXPECT_THROW(shell.Run(), ScriptExhausted);
    const ShellState& state = shell.Context().state;
    EXPECT_EQ(state.scheme.adapter, c.adapter);
    EXPECT_EQ(state.image_filter, c.filter);
    EXPECT_EQ(state.color_flag, c.filter == 0);
    EXPECT_EQ(console.screen().Foreground(), c.filter == 0 ? 15 : 2);
  }
}

}  // namespace
}  // namespace morvale

namespace morvale {
namespace {

// Wherever the program waits for the key that answers a prompt, the cursor shows after
// the prompt, whatever the user did just before (a field changed and left with F2 or
// Esc hides it while the field is redrawn).
TEST_F(ShellJourneyTest, TheCursorShowsAfterEveryPromptThatWaits) {
  const std::vector<std::string> typed = {"x", "1", "{Enter}", "100000{Enter}", "10.5"};
  const std::vector<std::string> loan = Join(Join({"x", "1", "{Enter}"}, LoanKeys(false)), {"100"});
  const struct {
    const char* name;
    std::vector<std::string> keys;
    int row, col;
  } cases[] = {
      {"table prompt, F2 from a changed field", Join(loan, {"{F2}"}), 25, 70},
      {"table prompt, Enter first", Join(loan, {"{Enter}", "{F2}"}), 25, 70},
      {"amortization table prompt, F2 from a changed field",
       Join(Join({"x", "2", "{Enter}"}, LoanKeys(false)), {"100", "{F2}"}), 25, 70},
      {"return to menu, Esc from a changed field", Join(typed, {"{Esc}"}), 23, 41},
      {"return to menu, Enter first", Join(typed, {"{Enter}", "{Esc}"}), 23, 41},
      {"description page 1", {"x", "4"}, 23, 28},
      {"description page 2", {"x", "4", "a"}, 15, 1},
      {"extra payment confirmation", Join(ToEmptyExtraPayment(), {"{F5}"}), 24, 68},
      {"extra payment help", Join(ToEmptyExtraPayment(), {"{F7}"}), 25, 39},
  };
  for (const auto& c : cases) {
    for (const std::string& keys : c.keys) vt_.Type(keys);
    vt_.Type("{Wait:10}");
    RunShell();
    const CursorState& cursor = vt_.Shown().Cursor();
    EXPECT_TRUE(cursor.visible) << c.name << "\n" << Text();
    EXPECT_EQ(cursor.row, c.row) << c.name;
    EXPECT_EQ(cursor.col, c.col) << c.name;
  }
}

// The payment F3 shows is the one the table will use: 9,999,999.50 is 10,000,000 in
// single precision, which pays a cent more.
TEST_F(ShellJourneyTest, CentsSwitchShowsTheCentsPaymentOnF3) {
  for (const auto& [command_line, payment] :
       {std::pair{"", " 87,757.16"}, std::pair{"/C", " 87,757.15"}}) {
    vt_.Type("x").Type("1").Type("{Enter}").Type("9999999.50{Enter}").Type("10{Enter}").Type("30");
    vt_.Type("{F3}");
    RunShell(command_line);
    EXPECT_EQ(Cols(11, 66, 75), payment) << command_line << "\n" << Text();
  }
}

// 999,999.99 at 6.5 % over 30 years from 01/26, listed by month on the plain table:
// single precision cannot hold the cents of this loan's balances, whole cents can.
TEST_F(ShellJourneyTest, CentsSwitchListsTheTableInWholeCents) {
  struct Case {
    std::string command_line;
    const char* loan_amount;
    const char* first_month;
    const char* fourth_month;
  };
  const Case cases[] = {
      {"", "Loan Amount    1,000,000.00",
       "  1   1/26     5,416.67     5,416.67            904.01       904.01   999,096.00",
       "  4   4/26     5,401.90    21,637.19            918.78     3,645.53   996,354.50"},
      {"x /c", "Loan Amount      999,999.99",
       "  1   1/26     5,416.67     5,416.67            904.01       904.01   999,095.98",
       "  4   4/26     5,401.90    21,637.19            918.78     3,645.53   996,354.46"},
      {"/B/C", "Loan Amount      999,999.99",
       "  1   1/26     5,416.67     5,416.67            904.01       904.01   999,095.98",
       "  4   4/26     5,401.90    21,637.19            918.78     3,645.53   996,354.46"},
  };
  for (const Case& c : cases) {
    vt_.Type("x").Type("3");
    for (const char* keys :
         {"999999.99{Enter}", "6.5{Enter}", "30", "{Enter}", "1", "{Enter}", "01", "26", "{F2}"})
      vt_.Type(keys);
    EXPECT_EQ(RunShell(c.command_line), -1);
    const std::string screen = Text();
    EXPECT_EQ(Row(2).substr(4, 27), c.loan_amount) << c.command_line << "\n" << screen;
    EXPECT_EQ(Row(3).substr(4, 27), "Monthly Payment    6,320.68") << screen;
    EXPECT_EQ(Row(7), c.first_month) << c.command_line << "\n" << screen;
    EXPECT_EQ(Row(10), c.fourth_month) << c.command_line;
    EXPECT_EQ(ctx_->state.mono_switch, c.command_line == "/B/C");
  }
}

}  // namespace
}  // namespace morvale
