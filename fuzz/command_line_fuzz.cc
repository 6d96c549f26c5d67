// Fuzzes the `morvale report ...` command line with arbitrary argument lists, against a
// current directory holding LOAN07.DAT (a loan with periods), LOAN12.DAT (damaged) and
// nothing else.
//
// Input layout: the arguments separated by NUL bytes (an empty input is no arguments).
// Checks the command line's contract:
//  - nullopt exactly when the first argument is neither "report" nor starts with "-",
//    and then nothing was written to either stream;
//  - otherwise the status is 0, 1 or 2; status 2 writes exactly one line to the error
//    stream and nothing to the output; status 0 writes something to the output;
//  - the directory is never changed.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "console/files.h"

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

constexpr const char* kLoan07 =
    "\"  100,000.00\",\"10.500\",\"30\",\"199211\",\"MAIN STREET HOUSE   \",\"1\",\"   \"\r\n"
    "\"199211199303\",\"    25.00\"\r\n"
    "\"199306199312\",\" 1,500.00\"\r\n"
    "\"200101200412\",\"   100.00\"\r\n";
constexpr const char* kLoan12 = "\"  5,000.00\",\"12.000\",\"1\r\n\"19921\",\"x\"\r\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  std::vector<std::string> args = {"morvale"};
  if (size > 0) {
    args.emplace_back();
    for (size_t i = 0; i < size; ++i) {
      if (data[i] == 0) {
        args.emplace_back();
      } else {
        args.back().push_back(static_cast<char>(data[i]));
      }
    }
  }
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);

  morvale::MemoryFileStore files;
  files.files()["LOAN07.DAT"] = kLoan07;
  files.files()["LOAN12.DAT"] = kLoan12;
  const auto before = files.files();

  std::ostringstream out, err;
  const std::optional<int> status =
      morvale::RunCommandLine(static_cast<int>(args.size()), argv.data(), files, out, err);

  const bool ours = args.size() > 1 && (args[1] == "report" || (!args[1].empty() && args[1][0] == '-'));
  Check(status.has_value() == ours, "which command lines belong to the report mode");
  Check(files.files() == before, "the directory changed");
  if (!status) {
    Check(out.str().empty() && err.str().empty(), "the full-screen case wrote something");
    return 0;
  }
  Check(*status == morvale::kExitOk || *status == morvale::kExitOutputFailed ||
            *status == morvale::kExitUsage,
        "exit status");
  if (*status == morvale::kExitUsage) {
    const std::string e = err.str();
    Check(!e.empty() && e.back() == '\n' && e.find('\n') == e.size() - 1,
          "status 2 writes exactly one line");
    Check(out.str().empty(), "status 2 wrote output");
  }
  if (*status == morvale::kExitOk) Check(!out.str().empty(), "status 0 with no output");
  return 0;
}
