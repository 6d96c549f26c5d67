// Morvale: builds the real platform objects and hands them to the shell.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/shell.h"
#include "app/startup.h"
#include "platform/disk_files.h"
#include "platform/ncurses_terminal.h"
#include "platform/printer_device.h"
#include "platform/steady_clock.h"

namespace {

// The copy of MORVAL.DOC installed with the program lives in share/morvale beside
// the bin directory of the executable.
std::string InstalledDocumentationDir() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return (exe.parent_path().parent_path() / "share" / "morvale").string();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace morvale;
  try {
    NcursesTerminal terminal;
    SteadyClock clock;
    Console console(terminal, clock);
    DiskFileStore files;
    PrinterDevice printer = PrinterDevice::FromEnvironment();
    Shell shell(
        {console, files, printer, JoinCommandLine(argc, argv), InstalledDocumentationDir()});
    try {
      return shell.Run();
    } catch (const TerminalClosed&) {
      return 1;  // hang-up or termination signal: the terminal object restores the tty
    }
  } catch (const TerminalUnavailable& error) {
    std::fprintf(stderr, "morvale: %s\n", error.what());
    return 2;
  }
}
