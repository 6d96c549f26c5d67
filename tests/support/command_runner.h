// Runs the command line as main does, on streams of the test's own, for the tests of
// the commands.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "console/files.h"
#include "support/json_reader.h"
#include "support/memory_files.h"

namespace morvale::testing {

struct CommandOutcome {
  std::optional<int> status;
  std::string out;
  std::string err;
};

// `args` are the words after the program's name.
inline CommandOutcome RunMorvale(const std::vector<std::string>& args, FileStore& files,
                                 CommandOutputs outputs = {}) {
  std::vector<const char*> argv{"morvale"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  std::ostringstream out, err;
  CommandOutcome outcome;
  outcome.status =
      RunCommandLine(static_cast<int>(argv.size()), argv.data(), files, out, err, outputs);
  outcome.out = out.str();
  outcome.err = err.str();
  return outcome;
}

// A file of tests/cli in the source tree (MORVALE_SOURCE_DIR), or "" when it is missing.
inline std::string ReadTestFile(const std::string& relative) {
  const char* src = std::getenv("MORVALE_SOURCE_DIR");
  std::ifstream in(std::string(src ? src : ".") + "/tests/cli/" + relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::vector<std::string> Join(std::vector<std::string> a,
                                     const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The commands run on in-memory files holding the test loan LOAN07.DAT.
class CommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    files_.files()["LOAN07.DAT"] = ReadTestFile("LOAN07.DAT");
    ASSERT_FALSE(files_.files()["LOAN07.DAT"].empty());
  }

  CommandOutcome Run(const std::vector<std::string>& args) { return RunMorvale(args, files_); }

  // The JSON a successful run writes.
  JsonValue Json(const std::vector<std::string>& args) {
    const CommandOutcome o = Run(args);
    EXPECT_EQ(o.status, 0) << o.err;
    const std::optional<JsonValue> value = JsonReader::Parse(o.out);
    EXPECT_TRUE(value.has_value()) << o.out;
    return value.value_or(JsonValue{});
  }

  MemoryFileStore files_;
};

}  // namespace morvale::testing
