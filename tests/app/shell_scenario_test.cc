// Whole-program journeys: the shell on a virtual terminal, memory files and a
// recording printer, driven by keys and read off the screen.
#include "app/shell.h"

#include <gtest/gtest.h>

#include "console/files.h"
#include "console/printer.h"
#include "console/virtual_terminal.h"

namespace morvale {
namespace {

class ShellScenarioTest : public ::testing::Test {
 protected:
  std::string Row(int row) const { return console_.screen().RowText(row); }
  std::string Cols(int row, int first, int last) const {
    return console_.screen().RowBytes(row).substr(static_cast<size_t>(first - 1), static_cast<size_t>(last - first + 1));
  }
  // Runs the program until it ends (returning its status) or the script runs out (-1).
  int RunShell(const std::string& command_line = {}) {
    Shell shell({console_, files_, printer_, command_line, {}});
    shell_ = &shell;
    int status = -1;
    try {
      status = shell.Run();
    } catch (const ScriptExhausted&) {
    }
    shell_ = nullptr;
    return status;
  }

  FakeClock clock_;
  VirtualTerminal vt_{clock_};
  Console console_{vt_, clock_};
  MemoryFileStore files_;
  RecordingPrinter printer_;
  Shell* shell_ = nullptr;
};

TEST_F(ShellScenarioTest, WelcomeThenMenuThenEscEndsInLightGreyOnBlack) {
  vt_.Type("x");
  EXPECT_EQ(RunShell(), -1);
  EXPECT_NE(Row(19).find("SELECT 1 - 4 ==>"), std::string::npos) << console_.screen().Text();

  vt_.Type("x").Type("{Esc}");
  EXPECT_EQ(RunShell(), 0);
  EXPECT_EQ(console_.screen().Text(), Screen().Text());
  EXPECT_EQ(console_.screen().At(1, 1).attr, 0x07);
  EXPECT_EQ(console_.screen().At(25, 80).attr, 0x07);
}

TEST_F(ShellScenarioTest, MonthlyPaymentOnF3) {
  vt_.Type("x").Type("1").Type("{Enter}").Type("100000{Enter}").Type("10.5{Enter}").Type("30").Type("{F3}");
  RunShell();
  EXPECT_EQ(Cols(11, 66, 75), "    914.74") << console_.screen().Text();
}

}  // namespace
}  // namespace morvale
