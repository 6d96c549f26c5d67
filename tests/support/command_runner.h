// Runs the command line as main does, on streams of the test's own, for the tests of
// the commands.
#pragma once

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "console/files.h"

namespace morvale::testing {

struct CommandOutcome {
  std::optional<int> status;
  std::string out;
  std::string err;
};

// `args` are the words after the program's name.
inline CommandOutcome RunMorvale(const std::vector<std::string>& args, FileStore& files) {
  std::vector<const char*> argv{"morvale"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  std::ostringstream out, err;
  CommandOutcome outcome;
  outcome.status = RunCommandLine(static_cast<int>(argv.size()), argv.data(), files, out, err);
  outcome.out = out.str();
  outcome.err = err.str();
  return outcome;
}

}  // namespace morvale::testing
