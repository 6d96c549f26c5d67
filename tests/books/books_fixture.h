// The books' commands run on in-memory loan files, their journals and payment files
// written to a scratch folder where the real ledger, hledger and beancount tools read
// them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/command_runner.h"
#include "support/scratch_dir.h"
#include "support/tool_run.h"

namespace morvale::testing {

// Files read from where the test put them, as the program reads --actual.
class ScratchInputs : public InputFiles {
 public:
  explicit ScratchInputs(const testing_support::ScratchDir& dir) : dir_(dir) {}
  ErrorCode ReadFile(std::string_view path, std::string& contents, std::string&) override {
    const std::string name(path);
    if (!std::filesystem::exists(dir_.File(name))) return kFileNotFound;
    contents = dir_.Contents(name);
    return kNoError;
  }

 private:
  const testing_support::ScratchDir& dir_;
};

class BooksTest : public ::testing::Test {
 public:
  CommandOutcome Run(const std::vector<std::string>& args) {
    CommandOutputs outputs;
    outputs.inputs = &inputs_;
    return RunMorvale(args, files_, outputs);
  }

 protected:
  // A tool run in the scratch folder (the words are the test's own, not user input).
  ToolRun Tool(const std::string& command) {
    const std::string line = "cd '" + dir_.path().string() + "' && " + command + " 2>&1";
    return RunTool(line);
  }

  MemoryFileStore files_;
  testing_support::ScratchDir dir_;
  ScratchInputs inputs_{dir_};
};

}  // namespace morvale::testing
