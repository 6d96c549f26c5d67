// Morvale: builds the real platform objects and hands them to the shell.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/shell.h"
#include "app/startup.h"
#include "cli/command_line.h"
#include "explore/explore_command.h"
#include "platform/descriptor_output.h"
#include "platform/disk_files.h"
#include "platform/disk_output_files.h"
#include "platform/installed_files.h"
#include "platform/locale.h"
#include "platform/ncurses_terminal.h"
#include "platform/printer_device.h"
#include "platform/steady_clock.h"

using namespace morvale;

namespace {

// `morvale explore`: the what-if view, on the real terminal.
int Explore(int argc, char** argv) {
  std::vector<std::string_view> args;
  for (int i = 2; i < argc; ++i) args.emplace_back(argv[i]);
  DiskFileStore here;
  std::error_code error;
  const std::string folder = std::filesystem::current_path(error).string();
  const auto full_screen = [](const std::function<int(Console&)>& body) {
    SteadyClock clock;
    try {
      NcursesTerminal terminal;
      Console console(terminal, clock);
      try {
        return body(console);
      } catch (const TerminalClosed&) {
        return 1;  // hang-up or termination signal: the terminal object restores the tty
      }
    } catch (const TerminalUnavailable& unavailable) {
      std::fprintf(stderr, "morvale: %s\n", unavailable.what());
      return 2;
    }
  };
  // Its --help and --version, like every command's answer, keep a failed write's cause.
  DescriptorOutput standard_output_buffer(STDOUT_FILENO);
  std::ostream standard_output(&standard_output_buffer);
  return RunExploreCommand(args, here, folder, standard_output, std::cerr, full_screen);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string_view(argv[1]) == "explore") return Explore(argc, argv);
  // "report", "chart", "--help", "--version": answered on the standard streams and
  // in the files they name, no terminal.
  if (argc > 1) {
    DiskFileStore here;
    DiskOutputFiles outputs;
    DiskInputFiles inputs;
    const CommandOutputs world{&outputs, LocaleIsUtf8(), &std::cin, &inputs};
    // Not std::cout: a failed write must keep its errno for the message.
    DescriptorOutput standard_output_buffer(STDOUT_FILENO);
    std::ostream standard_output(&standard_output_buffer);
    if (const auto status = RunCommandLine(argc, argv, here, standard_output, std::cerr, world)) {
      return *status;
    }
  }
  // The printer outlives the terminal: what it has to tell comes after the terminal
  // is restored, and leaving waits for a print command only so long.
  SteadyClock clock;
  PrinterDevice printer_device(PrinterDevice::DestinationFromEnvironment(), clock);
  int status = 0;
  PrinterDevice::Leaving leaving = PrinterDevice::Leaving::kGrace;
  try {
    NcursesTerminal terminal;
    // A printer that is not ready never holds the program: its waits give way to a
    // break typed and to a signal that ends the program, for as long as the terminal is.
    printer_device.SetInterruption([&terminal] { return terminal.InterruptPending(); });
    const struct Unwatch {
      PrinterDevice& device;
      ~Unwatch() { device.SetInterruption({}); }
    } unwatch{printer_device};
    Console console(terminal, clock);
    DiskFileStore current_dir;
    const std::string installed_dir = InstalledDocumentationDir();
    FilesWithInstalledCopy files(current_dir, installed_dir);
    PrinterChannel printer(printer_device);
    Shell shell({console, files, printer, JoinCommandLine(argc, argv), installed_dir});
    try {
      status = shell.Run();
    } catch (const TerminalClosed&) {
      // Hang-up or termination signal: the terminal object restores the tty, and print
      // commands still running are ended without the grace a user's leaving gives.
      status = 1;
      leaving = PrinterDevice::Leaving::kAtOnce;
    }
  } catch (const TerminalUnavailable& error) {
    std::fprintf(stderr, "morvale: %s\n", error.what());
    return 2;
  }
  for (const std::string& line : printer_device.Shutdown(leaving)) {
    std::fprintf(stderr, "morvale: %s\n", line.c_str());
  }
  return status;
}
