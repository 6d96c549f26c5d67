// The application shell: start-up and the screen dispatcher.
//
// Run() resets the mouse, classifies the display, chooses the colour or monochrome
// look, installs the error handler and the two traps, shows the welcome screen and
// then dispatches: every screen returns (or throws) a Leave, and Dispatch alone turns
// it into the next screen. Run returns the exit status when the user leaves the menu
// with Esc: the screen is then cleared in light grey on black.
#pragma once

#include <optional>
#include <string>

#include "app/navigation.h"
#include "app/shell_context.h"
#include "docview/doc_viewer.h"

namespace morvale {

struct ShellWorld {
  Console& console;
  FileStore& files;
  PrinterChannel& printer;
  std::string command_line;   // the arguments, joined by spaces
  std::string installed_dir;  // where the program's own MORVAL.DOC is; may be empty
};

class Shell {
 public:
  explicit Shell(const ShellWorld& world);

  // Start-up, the welcome screen, then screens until the program ends. Returns 0.
  int Run();

  // For tests and the schedule: the shared context.
  ShellContext& Context() { return ctx_; }

 private:
  void StartUp();
  std::optional<Leave> Dispatch(Leave leave);
  std::optional<Leave> ReturnToScreen();
  std::optional<Leave> EnterByFormIndex();
  Leave EnterScreen(bool resume, int field);
  std::optional<Leave> RequestTable(bool variable_schedule);

  std::string command_line_;
  ShellContext ctx_;
  DocViewer docs_;
};

}  // namespace morvale
