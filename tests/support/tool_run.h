// A shell command of a test run to its end: the real tools the tests check the program
// against (pdftotext, pdfinfo, man, hledger, ledger, bean-check). The command is the
// test's own words, never user input.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace morvale::testing {

struct ToolRun {
  int status = -1;     // its exit status; -1 when it did not exit (or could not start)
  std::string output;  // its standard output (with 2>&1 in the command, its errors too)
};

inline ToolRun RunTool(const std::string& command) {
  ToolRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 4096> buffer;
  for (std::size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
    run.output.append(buffer.data(), got);
  }
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// What the command prints on its standard output.
inline std::string Capture(const std::string& command) { return RunTool(command).output; }

}  // namespace morvale::testing
