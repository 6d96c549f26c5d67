// The long soak of the whole program: `soak [--keys N] [--seed S] [--doc PATH]` (`--help`
// prints the usage).
// Runs in a scratch directory under $TMPDIR (removed afterwards), prints what it did
// and how fast, and exits 1 with the screen when an invariant breaks. The
// documentation defaults to ./MORVAL.DOC (run it from the source tree).
#include <stdlib.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "soak_engine.h"

namespace {

constexpr const char* kUsage =
    "usage: soak [--keys N] [--seed S] [--doc PATH]\n"
    "Drives the whole program with N random keys (default 200000) from seed S (default 1)\n"
    "in a scratch directory, checking the screen and the loan files after every step.\n"
    "PATH is the documentation to put there (default ./MORVAL.DOC).\n";

// A whole number of at least `least`, or nullopt.
std::optional<long> NumberOf(const char* text, long least) {
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so a value left by an earlier
  // call would reject a good number.
  errno = 0;
  const long n = std::strtol(text, &end, 10);
  // Turns down text with no digits, trailing characters as in "12k", values too big for a long,
  // and numbers below the minimum.
  if (end == text || *end != '\0' || errno != 0 || n < least) return std::nullopt;
  return n;
}

}  // namespace

// Exit status 2 stands for bad arguments or no scratch directory, which keeps it apart from 1, a
// failed soak.
int main(int argc, char** argv) {
  morvale::soak::Options options;
  std::string doc_path = "MORVAL.DOC";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    // --name VALUE and --name=VALUE
    std::string_view name = arg, value;
    bool has_value = false;
    // Splits at the first equals sign only, so a path after --doc= may contain more of them.
    // "--seed=7" gives the name "--seed" and the value "7"; otherwise the next argument is taken
    // as the value for now.
    if (const size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      has_value = true;
    } else if (i + 1 < argc) {
      value = argv[i + 1];
    }
    // The name is checked before the value, so a misspelt last option is reported as unknown and
    // not as lacking a value.
    if (name != "--keys" && name != "--seed" && name != "--doc") {
      std::fprintf(stderr, "soak: unknown option %.*s\n%s", static_cast<int>(arg.size()),
                   arg.data(), kUsage);
      return 2;
    }
    if (!has_value && i + 1 >= argc) {
      std::fprintf(stderr, "soak: %.*s needs a value\n", static_cast<int>(name.size()),
                   name.data());
      return 2;
    }
    // Steps over the value only when it was an argument of its own.
    if (!has_value) ++i;
    const std::string text(value);
    if (name == "--doc") {
      doc_path = text;
      continue;
    }
    // Zero keys is allowed: the engine then takes no random step and goes straight to leaving the
    // program.
    const std::optional<long> n = NumberOf(text.c_str(), 0);
    // The seed is stored in 32 bits; without this limit 4294967296 would quietly become seed 0.
    if (!n || (name == "--seed" && *n > 0xFFFFFFFFL)) {
      std::fprintf(stderr, "soak: %.*s takes a whole number, not \"%s\"\n",
                   static_cast<int>(name.size()), name.data(), text.c_str());
      return 2;
    }
    if (name == "--keys") {
      options.keys = *n;
    } else {
      options.seed = static_cast<uint32_t>(*n);
    }
  }
  std::ifstream doc(doc_path, std::ios::binary);
  // A file that cannot be opened reads as empty, so a missing and an empty document both end in
  // the warning, and the soak runs without one.
  options.documentation.assign(std::istreambuf_iterator<char>(doc),
                               std::istreambuf_iterator<char>());
  if (options.documentation.empty())
    std::fprintf(stderr, "soak: no %s, running without it\n", doc_path.c_str());

  const char* tmp = std::getenv("TMPDIR");
  std::string pattern =
      std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/morvale-soak-XXXXXX";
  // mkdtemp writes the final name over the X characters in place, so it needs the string's own
  // buffer, and the pattern holds the real path afterwards. The new directory is empty, as the
  // engine requires: a stray file there fails its check.
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("soak: mkdtemp");
    return 2;
  }
  options.directory = pattern;

  const auto start = std::chrono::steady_clock::now();
  int status = 0;
  try {
    const morvale::soak::Results r = morvale::soak::Run(options);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "soak: %ld random keys (%ld clicks, %ld Ctrl+C/reset), %ld checked steps, %ld program "
        "runs, "
        "%ld trips to the main menu, %ld whole loans typed, %ld keys at a table, %ld saves failed "
        "on purpose, %ld LOANnn.DAT "
        "versions read back; %.1f s, %.0f keys/s; seed %u\n",
        r.keys, r.clicks, r.traps, r.steps, r.runs, r.homes, r.loans, r.table_steps, r.disk_faults,
        r.loan_files, seconds, static_cast<double>(r.keys) / seconds, options.seed);
    // The counts sit in an ordered map, so the screens print in rising FormIndex order.
    std::printf("soak: steps by screen (FormIndex):");
    for (const auto& [form, count] : r.screens) std::printf(" %d:%ld", form, count);
    std::printf("\n");
  } catch (const morvale::soak::SoakFailure& failure) {
    std::fprintf(stderr, "soak: FAILED: %s\n", failure.what());
    // The status is kept instead of returned here, so that a failed soak also reaches the cleanup
    // below.
    status = 1;
  }
  std::error_code ignored;
  // The error_code form reports a failure without throwing, so trouble with the cleanup cannot
  // change the exit status.
  std::filesystem::remove_all(options.directory, ignored);
  return status;
}
