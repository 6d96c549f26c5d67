// The long soak of the whole program: `soak [--keys N] [--seed S] [--doc PATH]`.
// Runs in a scratch directory under $TMPDIR (removed afterwards), prints what it did
// and how fast, and exits 1 with the screen when an invariant breaks. The
// documentation defaults to ./MORVAL.DOC (run it from the source tree).
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "soak_engine.h"

int main(int argc, char** argv) {
  morvale::soak::Options options;
  std::string doc_path = "MORVAL.DOC";
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--keys") == 0) {
      options.keys = std::atol(argv[i + 1]);
    } else if (std::strcmp(argv[i], "--seed") == 0) {
      options.seed = static_cast<uint32_t>(std::strtoul(argv[i + 1], nullptr, 10));
    } else if (std::strcmp(argv[i], "--doc") == 0) {
      doc_path = argv[i + 1];
    } else {
      std::fprintf(stderr, "usage: soak [--keys N] [--seed S] [--doc PATH]\n");
      return 2;
    }
  }
  std::ifstream doc(doc_path, std::ios::binary);
  options.documentation.assign(std::istreambuf_iterator<char>(doc),
                               std::istreambuf_iterator<char>());
  if (options.documentation.empty())
    std::fprintf(stderr, "soak: no %s, running without it\n", doc_path.c_str());

  const char* tmp = std::getenv("TMPDIR");
  std::string pattern =
      std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/morvale-soak-XXXXXX";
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
    std::printf("soak: steps by screen (FormIndex):");
    for (const auto& [form, count] : r.screens) std::printf(" %d:%ld", form, count);
    std::printf("\n");
  } catch (const morvale::soak::SoakFailure& failure) {
    std::fprintf(stderr, "soak: FAILED: %s\n", failure.what());
    status = 1;
  }
  std::error_code ignored;
  std::filesystem::remove_all(options.directory, ignored);
  return status;
}
