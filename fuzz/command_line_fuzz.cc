// The command line on arbitrary arguments: the input is split at NUL bytes into the
// words after the program name. Whatever the words, RunCommandLine returns nothing
// (full screen) or a status of 0, 1 or 2; status 2 writes one line to standard error
// and nothing to standard output, and so does status 1 for a plan's goal out of
// reach; status 0 writes something, and every file it names (--pdf, --png, --svg,
// drawn into memory here) is a PDF, PNG or SVG; otherwise status 1 only for an output
// file, with one line to standard error. The full-screen answer comes exactly when
// the first word is neither a command (report, chart, plan, compare) nor an option,
// and the directory is never changed. LOAN07.DAT exists, with two periods; LOAN12.DAT
// is damaged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "support/memory_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace morvale;
  std::vector<std::string> words(1, "morvale");
  words.emplace_back();
  for (std::size_t i = 0; i < size && words.size() < 400; ++i) {
    if (data[i] == 0) {
      words.emplace_back();
    } else {
      words.back() += static_cast<char>(data[i]);
    }
  }
  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());

  MemoryFileStore files;
  files.files()["LOAN07.DAT"] =
      "\"  100,000.00\",\"10.500\",\"30\",\"199211\",\"MAIN STREET HOUSE   \",\"1\",\"   \"\r\n"
      "\"199211199303\",\"    25.00\"\r\n\"199306199312\",\" 1,500.00\"\r\n";
  files.files()["LOAN12.DAT"] = "\"  5,000.00\",\"12.000\",\"1\r\n\"19921\",\"x\"\r\n";
  const auto before = files.files();
  std::ostringstream out, err;
  MemoryOutputFiles outputs;
  const auto status = RunCommandLine(static_cast<int>(argv.size()), argv.data(), files, out, err,
                                     CommandOutputs{&outputs, true});
  const std::string& first = words[1];
  const bool command =
      first == "report" || first == "chart" || first == "plan" || first == "compare";
  if (status.has_value() != (command || (!first.empty() && first[0] == '-'))) std::abort();
  if (files.files() != before) std::abort();
  if (status == kExitOk && out.str().empty() && outputs.files().empty()) std::abort();
  for (const auto& [path, bytes] : outputs.files()) {
    if (status != kExitOk) break;  // a later file refused: the earlier may stay written
    if (bytes.rfind("%PDF-", 0) != 0 && bytes.rfind("\x89PNG\r\n\x1a\n", 0) != 0 &&
        bytes.rfind("<?xml", 0) != 0) {
      std::abort();
    }
  }
  if (!status) {
    if (!out.str().empty() || !err.str().empty()) std::abort();
    return 0;
  }
  if (*status == kExitUsage || (*status == kExitNotPossible && first == "plan")) {
    const std::string e = err.str();
    if (!out.str().empty() || e.empty() || e.back() != '\n' || e.find('\n') != e.size() - 1) {
      std::abort();
    }
  } else if (*status == kExitOutputFailed) {
    bool file_option = false;
    for (const std::string& w : words) {
      for (const char* option : {"--pdf", "--png", "--svg"}) {
        file_option = file_option || w.rfind(option, 0) == 0;
      }
    }
    const std::string e = err.str();
    if (!file_option || e.empty() || e.find('\n') != e.size() - 1) std::abort();
  } else if (*status != kExitOk) {
    std::abort();  // a string stream never fails
  }
  return 0;
}
