// The command line on arbitrary arguments: the input is split at NUL bytes into the
// words after the program name. Whatever the words, RunCommandLine returns nothing
// (full screen) or a status of 0, 1 or 2; status 2 writes one line to standard error
// and nothing to standard output, and so does status 1 for a plan's goal out of
// reach; status 0 writes something, and every file it names (--pdf, --png, --svg,
// drawn into memory here) is a PDF, PNG or SVG; otherwise status 1 only for an output
// file, with one line to standard error, for batch, whose standard input holds a
// bad line, for reconcile, which has no payments file here, and for a --statement
// that differs. No answer comes for explore, which main runs on the terminal, and for
// the full screen: exactly when the first word is neither a command, "help" nor an
// option and /B or /C stands among the words. The
// directory is never changed. LOAN07.DAT exists, with two periods; LOAN12.DAT is
// damaged. batch with a FILE word is left out: it would read the machine's files.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/option_table.h"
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

  const std::string& first = words[1];
  if (first == "batch") {
    for (std::size_t i = 2; i < words.size(); ++i) {
      // After "--" every word is a FILE, as with any GNU command.
      if (words[i].empty() || words[i][0] != '-' || words[i] == "-" || words[i] == "--") return 0;
    }
  }
  MemoryFileStore files;
  files.files()["LOAN07.DAT"] =
      "\"  100,000.00\",\"10.500\",\"30\",\"199211\",\"MAIN STREET HOUSE   \",\"1\",\"   \"\r\n"
      "\"199211199303\",\"    25.00\"\r\n\"199306199312\",\" 1,500.00\"\r\n";
  files.files()["LOAN12.DAT"] = "\"  5,000.00\",\"12.000\",\"1\r\n\"19921\",\"x\"\r\n";
  const auto before = files.files();
  std::ostringstream out, err;
  std::istringstream in("{\"amount\": 5000, \"rate\": 12, \"months\": 10}\n{\"rate\": 99}\n");
  MemoryOutputFiles outputs;
  CommandOutputs command_outputs{&outputs, true, &in};
  const auto status =
      RunCommandLine(static_cast<int>(argv.size()), argv.data(), files, out, err, command_outputs);
  // explore is a command that main runs on the terminal: no status from here either.
  const bool explore = first == "explore";
  const bool command = (FindCommand(first) != nullptr && !explore) || first == "help";
  bool statement = false;
  for (const std::string& w : words) statement = statement || w.rfind("--statement", 0) == 0;
  std::string line;
  for (std::size_t i = 1; i < words.size(); ++i) line += words[i] + " ";
  bool full_screen_switch = false;
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    const char letter = static_cast<char>(line[i + 1] & ~0x20);
    full_screen_switch = full_screen_switch || (line[i] == '/' && (letter == 'B' || letter == 'C'));
  }
  const bool full_screen = !command && (first.empty() || first[0] != '-') && full_screen_switch;
  if (status.has_value() == (full_screen || explore)) std::abort();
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
  } else if (*status == kExitNotPossible && first == "batch") {
    if (out.str().find("\"error\"") == std::string::npos) std::abort();
  } else if (*status == kExitNotPossible && (first == "reconcile" || statement)) {
    // No payments file can be read here; a statement that differs is said on stderr.
    if (err.str().empty() || err.str().back() != '\n') std::abort();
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
