// The world of a whole-program test: a virtual terminal with a fake clock, a console,
// memory files and a recording printer, and the Shell run on them.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "app/shell.h"
#include "console/console.h"
#include "support/memory_files.h"
#include "support/recording_printer.h"
#include "support/virtual_terminal.h"

namespace morvale {

class ShellTest : public ::testing::Test {
 protected:
  ShellTest() = default;
  // A terminal with other traits, one that reports the mouse for example.
  explicit ShellTest(DisplayInfo display) : vt_{clock_, display} {}

  // Runs the program until it ends (its status) or the script runs out (-1).
  int RunShell(const std::string& command_line = {}) {
    shell_.reset();
    shell_.emplace(ShellWorld{console_, files_, printer_, command_line, {}});
    ctx_ = &shell_->Context();
    try {
      return shell_->Run();
    } catch (const ScriptExhausted&) {
      return -1;
    }
  }

  std::string Row(int row) const { return console_.screen().RowText(row); }
  // Columns first..last of a row, as CP437 bytes.
  std::string Cols(int row, int first, int last) const {
    return console_.screen().RowBytes(row).substr(static_cast<size_t>(first - 1),
                                                  static_cast<size_t>(last - first + 1));
  }
  std::string Text() const { return console_.screen().Text(); }
  bool Shows(std::string_view text) const { return Text().find(text) != std::string::npos; }

  FakeClock clock_;
  VirtualTerminal vt_{clock_};
  Console console_{vt_, clock_};
  MemoryFileStore files_;
  RecordingPrinter printer_;
  std::optional<Shell> shell_;
  ShellContext* ctx_ = nullptr;
};

}  // namespace morvale
