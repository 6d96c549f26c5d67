// Morvale: builds the real platform objects and hands them to the shell.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "app/command_line.h"
#include "app/shell.h"
#include "app/startup.h"
#include "platform/disk_files.h"
#include "platform/ncurses_terminal.h"
#include "platform/printer_device.h"
#include "platform/steady_clock.h"

namespace {

using namespace morvale;

// The documentation viewer asks for "<installed dir>/MORVAL.DOC" when the current
// directory has none; the current-directory store refuses names with a directory
// part, so those go to a store of that directory.
class FilesWithInstalledCopy : public FileStore {
 public:
  FilesWithInstalledCopy(FileStore& current, std::string installed_dir)
      : current_(current), installed_dir_(std::move(installed_dir)), installed_(installed_dir_) {}

  ErrorCode Read(std::string_view name, std::string& contents) override {
    const std::string prefix = installed_dir_ + "/";
    if (!installed_dir_.empty() && name.substr(0, prefix.size()) == prefix) {
      return installed_.Read(name.substr(prefix.size()), contents);
    }
    return current_.Read(name, contents);
  }
  ErrorCode Write(std::string_view name, std::string_view contents) override {
    return current_.Write(name, contents);
  }
  ErrorCode Remove(std::string_view name) override { return current_.Remove(name); }

 private:
  FileStore& current_;
  std::string installed_dir_;
  DiskFileStore installed_;
};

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
  // "report", "--help", "--version": answered on the standard streams, no terminal.
  if (DiskFileStore here;
      const auto status = RunCommandLine(argc, argv, here, std::cout, std::cerr)) {
    return *status;
  }
  try {
    NcursesTerminal terminal;
    SteadyClock clock;
    Console console(terminal, clock);
    DiskFileStore current_dir;
    const std::string installed_dir = InstalledDocumentationDir();
    FilesWithInstalledCopy files(current_dir, installed_dir);
    PrinterDevice printer = PrinterDevice::FromEnvironment();
    Shell shell({console, files, printer, JoinCommandLine(argc, argv), installed_dir});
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
